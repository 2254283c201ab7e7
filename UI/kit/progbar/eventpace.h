#pragma once
// The pace at which a long job (a grid load, the payroll run, the attendance generation)
// lets the message loop run, so the program repaints and takes clicks while it works:
// at the job's first step, then whenever RepaintIntervalMs of work has gone by since the
// loop last ran. The steps in between cost one clock read; nothing ever sleeps for the
// display.

#include <QElapsedTimer>

class EventPace {
public:
    // A tenth of a second: a click is taken and a window repainted before a person waits
    // for it, and a long job spends next to nothing on the loop.
    static constexpr int RepaintIntervalMs = 100;

    // Lets the message loop run when it is due.
    void Step();

private:
    QElapsedTimer m_sinceLoop;   // not started until the first step
};
