#include "kit/grid/GridShell.h"

#include "ui/msgbox.h"

#include <QCoreApplication>
#include <QThread>

namespace grid {

namespace {

int g_pause = 50;

class PauseOnly : public LoadProgress {
public:
    void SetProgBarPos(int16_t&) override { QCoreApplication::processEvents(); }
    void DelayProgBar(int16_t& itime) override
    {
        QCoreApplication::processEvents();
        if (itime > 0)
            QThread::msleep(static_cast<unsigned long>(itime));
        QCoreApplication::processEvents();
    }
    void DestroyProgBar() override {}
};

} // namespace

ShellHooks& Shell()
{
    static ShellHooks hooks;
    return hooks;
}

int LoadPause() { return g_pause; }
void SetLoadPause(int milliseconds) { g_pause = milliseconds < 0 ? 0 : milliseconds; }

std::unique_ptr<LoadProgress> PauseOnlyProgress() { return std::make_unique<PauseOnly>(); }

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
