/*
 * Keeps the one set of hooks that grids share, and supplies what stands in when a hook is empty: a
 * progress object without a bar, and a message box for errors.
 */
#include "kit/grid/GridShell.h"

#include "kit/progbar/eventpace.h"
#include "ui/msgbox.h"

namespace grid {

namespace {

class EventsOnly : public LoadProgress {
public:
    // The position is ignored; only the event pacing counts.
    void SetProgBarPos(int16_t&) override { m_events.Step(); }
    void DestroyProgBar() override {}

private:
    EventPace m_events;
};

} // namespace

ShellHooks& Shell()
{
    // Built on the first call; later calls return the same object, so hooks set once stay set.
    static ShellHooks hooks;
    return hooks;
}

std::unique_ptr<LoadProgress> EventsOnlyProgress() { return std::make_unique<EventsOnly>(); }

void ReportGridError(int32_t number, const QString& description, const QString& procedure)
{
    const QString module = QStringLiteral("DataEditGrid");
    if (Shell().reportError) {
        Shell().reportError(number, description, procedure, module);
        return;
    }
    ui::MsgBox(QStringLiteral("Error Number: %1.\r\nError Description: %2\r\nModule Name: %3\r\nSub/Function: %4\r\n")
                   .arg(number).arg(description, module, procedure),
               ui::vbCritical);
}

} // namespace grid
