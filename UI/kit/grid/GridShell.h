#pragma once
// What DataEditGrid needs of the main window while it loads, as hooks the shell sets at
// start-up, so that the grid works (and is tested) without a main window: the status-bar
// progress bar (a CProgBar32 placed by ShowStatusProgress), the status text (SetStatus)
// and the error box (ReportError). A hook left empty does nothing, except the error box,
// which then shows the program's error box text through ui::MsgBox.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace grid {

// The progress bar of one load: the members of CProgBar32 the loader calls.
class LoadProgress {
public:
    virtual ~LoadProgress() = default;
    // Moves the bar to ProgPos (0..100) and lets the message loop run when it is due
    // (EventPace).
    virtual void SetProgBarPos(int16_t& ProgPos) = 0;
    virtual void DestroyProgBar() = 0;
};

struct ShellHooks {
    // A new progress bar shown in the main window's status bar.
    std::function<std::unique_ptr<LoadProgress>()> showStatusProgress;
    // The main window's SetStatus (the empty text brings back its idle text).
    std::function<void(const QString&)> setStatus;
    // ReportError(number, description, procedure, module).
    std::function<void(int32_t, const QString&, const QString&, const QString&)> reportError;
};

// The hooks every grid uses; the shell fills them once.
ShellHooks& Shell();

// A progress bar with no window: it only lets the message loop run when it is due; the
// grid uses it when the shell gives none.
std::unique_ptr<LoadProgress> EventsOnlyProgress();

void ReportGridError(int32_t number, const QString& description, const QString& procedure);

} // namespace grid
