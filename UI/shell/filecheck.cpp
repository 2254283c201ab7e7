#include "shell/filecheck.h"

#include "ado/connection.h"
#include "ado/datafile.h"
#include "ado/wholefilecheck.h"
#include "kit/base/connection.h"
#include "shell/frmmain.h"
#include "shell/global.h"
#include "shell/statusbar.h"
#include "ui/msgbox.h"
#include "ui/twips.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

namespace {

// The check with its bar, a child of the status bar.
class FileCheckDisplay : public QObject {
public:
    FileCheckDisplay(StatusBar* status, const QString& path)
        : QObject(status), m_check(path, QDir::toNativeSeparators(path)), m_status(status)
    {
        m_bar = new QProgressBar(status);
        m_bar->setObjectName(QStringLiteral("pbFileCheck"));
        m_bar->setRange(0, 1000);
        m_bar->setValue(0);
        m_bar->setFormat(QStringLiteral("Checking the data file %p%"));
        m_bar->setFixedWidth(ui::TwipsToPixelsX(3000));
        m_bar->setToolTip(QStringLiteral("The data file is checked for damage while you work."));
        status->addWidget(m_bar);   // after the status text, before the date and time
        m_bar->show();
        connect(&m_timer, &QTimer::timeout, this, &FileCheckDisplay::Tick);
        m_timer.start(250);
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_check.Stop(); });
    }

    QProgressBar* Bar() const { return m_bar; }

private:
    // Whether the clerk may be told now: no transaction open on the program's connection, no
    // dialog waiting for an answer, and no long run's bar in the status bar.
    bool MayTell() const
    {
        if (gConnect && gConnect->ConnnectionObject() && gConnect->ConnnectionObject()->TransactionLevel() > 0)
            return false;
        if (QApplication::activeModalWidget())
            return false;
        for (QProgressBar* bar : m_status->findChildren<QProgressBar*>())
            if (bar != m_bar && bar->isVisible())
                return false;
        return true;
    }

    void Tick()
    {
        if (m_check.State() == ado::WholeFileCheck::Verdict::Running) {
            m_bar->setValue(m_check.Permille());
            return;
        }
        delete m_bar;
        const auto damage = m_check.Damage();
        if (damage && !MayTell())
            return;
        m_timer.stop();
        if (damage)
            ui::MsgBox(damage->description, ui::vbCritical | ui::vbOKOnly);
    }

    ado::WholeFileCheck m_check;
    StatusBar* m_status;
    QPointer<QProgressBar> m_bar;   // gone once the check has ended
    QTimer m_timer;
};

QPointer<FileCheckDisplay>& TheDisplay()
{
    static QPointer<FileCheckDisplay> display;
    return display;
}

} // namespace

void StartFileCheck()
{
    if (!gMainForm || !gConnect || !gConnect->IsConnected())
        return;
    const QString path = gConnect->ConnnectionObject()->DataSource();
    if (path.isEmpty() || ado::CheckedWholeAtOpen(path))
        return;
    delete TheDisplay();
    TheDisplay() = new FileCheckDisplay(gMainForm->sbStatusBar, path);
}

QProgressBar* FileCheckBar()
{
    return TheDisplay() ? TheDisplay()->Bar() : nullptr;
}
