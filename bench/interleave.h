#pragma once
// What the benches that take turns with their bare reference share: the wall and processor
// time of a stretch of work, and a follower of a long job's progress bar that lets the bare
// engine work between the job's steps, as far as the job has come.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QProgressBar>
#include <QSet>
#include <ctime>
#include <functional>

namespace bench {

// Wall time and processor time of a stretch of work, in seconds.
struct Span {
    double wall = 0, cpu = 0;
};

// The processor time of the calling thread (both sides run in the main thread).
inline double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

class Clock {
public:
    Clock() : m_cpu(CpuSeconds()) { m_wall.start(); }
    Span Elapsed() const { return {m_wall.nsecsElapsed() / 1e9, CpuSeconds() - m_cpu}; }

private:
    QElapsedTimer m_wall;
    double m_cpu;
};

// Adds the wall and processor time of its life to `into`.
class Timed {
public:
    explicit Timed(Span& into) : m_into(into) {}
    ~Timed()
    {
        const Span s = m_clock.Elapsed();
        m_into.wall += s.wall;
        m_into.cpu += s.cpu;
    }
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

private:
    Span& m_into;
    const Clock m_clock;
};

// Follows a long job's progress bar (the percentage of `perPass` items made, from 0 again
// at each pass: a day of the generator, the one pass of the payroll) and calls `at` with
// the items made so far each time it moves.
class ProgressFollower : public QObject {
public:
    ProgressFollower(long perPass, std::function<void(long)> at) : m_perPass(perPass), m_at(std::move(at))
    {
        qApp->installEventFilter(this);
    }
    ~ProgressFollower() override { qApp->removeEventFilter(this); }
    bool Followed() const { return !m_bars.isEmpty(); }

protected:
    // The job's bar is made when the job starts: it is followed from its first event.
    bool eventFilter(QObject* watched, QEvent*) override
    {
        auto* bar = qobject_cast<QProgressBar*>(watched);
        if (bar && !m_bars.contains(bar)) {
            m_bars.insert(bar);
            connect(bar, &QProgressBar::valueChanged, this, [this](int value) { Moved(value); });
        }
        return false;
    }

private:
    void Moved(int value)
    {
        if (value < m_last)
            ++m_passes;
        m_last = value;
        m_at(m_passes * m_perPass + long(value) * m_perPass / 100);
    }

    const long m_perPass;
    const std::function<void(long)> m_at;
    QSet<QProgressBar*> m_bars;
    long m_passes = 0;
    int m_last = 0;
};

} // namespace bench
