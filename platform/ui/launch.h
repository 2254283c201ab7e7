#pragma once
// Starting other programs: a command line as a separate process (split into program
// and arguments, never through a shell) and the text viewer for the programs' text
// reports. Tests install a recorder that records each call instead of running it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QPlainTextEdit;
class QPrinter;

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

// Shows a text file read-only in a window of its own (a TextWindow) and returns at once;
// false when the file cannot be read or there is no screen.
bool OpenTextViewer(const QString& fileName);

// A read-only window over a text file with a fixed-width font, whose File menu prints
// the text (the platform print dialog) and saves it under another name, as a text editor
// does. The window deletes itself when closed.
class TextWindow : public QWidget {
    Q_OBJECT
public:
    // Reads the file; IsLoaded() tells whether it could.
    explicit TextWindow(const QString& fileName, QWidget* parent = nullptr);
    bool IsLoaded() const { return m_loaded; }
    QPlainTextEdit* Text() const { return m_text; }

    // "Print...": the print dialog, then the text on the printer chosen.
    void PrintWithDialog();
    // "Save As...": asks for a file name, then SaveTo; a failure is told in a box.
    void SaveWithDialog();
    // The text on `printer`.
    void PrintTo(QPrinter& printer) const;
    // Writes the file's text, as read, to `fileName`; false when it cannot.
    bool SaveTo(const QString& fileName) const;

private:
    QString m_fileName;
    QByteArray m_contents;
    QPlainTextEdit* m_text;
    bool m_loaded = false;
};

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
