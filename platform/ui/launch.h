#pragma once
// Starting other programs: a command line as a separate process (split into program
// and arguments, never through a shell) and the text viewer for the programs' text
// reports. Tests install a recorder that records each call instead of running it.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ui {

struct LaunchCall {
    enum Kind { Process, TextViewer };
    Kind kind = Process;
    QString program;         // Process: the program; TextViewer: the file shown
    QStringList arguments;   // Process only
};

using Launcher = std::function<bool(const LaunchCall&)>;

// Starts the command line without waiting; false when it cannot be started (an empty
// command line, a missing program). Quotes group words as on a command line.
bool StartProcess(const QString& commandLine);

// Shows a text file read-only in a window of its own with a fixed-width font and
// returns at once; false when the file cannot be read or there is no screen.
bool OpenTextViewer(const QString& fileName);

// Installs a launcher that handles every call instead (empty: run for real); returns the
// one before.
Launcher SetLauncher(Launcher launcher);

// For tests: records every call and answers it with `result`.
class ScopedLaunchRecorder {
public:
    explicit ScopedLaunchRecorder(bool result = true);
    ~ScopedLaunchRecorder();
    ScopedLaunchRecorder(const ScopedLaunchRecorder&) = delete;
    ScopedLaunchRecorder& operator=(const ScopedLaunchRecorder&) = delete;
    const std::vector<LaunchCall>& Calls() const { return m_calls; }

private:
    std::vector<LaunchCall> m_calls;
    Launcher m_previous;
};

} // namespace ui
