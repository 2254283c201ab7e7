#include "ui/launch.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QProcess>

namespace ui {

namespace {

Launcher& launcher()
{
    static Launcher current;
    return current;
}

bool startForReal(const LaunchCall& call)
{
    return QProcess::startDetached(call.program, call.arguments);
}

// The viewer: a read-only plain-text window with a fixed-width font, closed by the user.
bool showViewer(const QString& fileName)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    auto* viewer = new QPlainTextEdit;
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setReadOnly(true);
    viewer->setLineWrapMode(QPlainTextEdit::NoWrap);
    viewer->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    viewer->setWindowTitle(QFileInfo(fileName).fileName());
    viewer->setPlainText(text);
    viewer->resize(800, 600);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}

} // namespace

bool StartProcess(const QString& commandLine)
{
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return false;
    LaunchCall call;
    call.kind = LaunchCall::Process;
    call.program = words.takeFirst();
    call.arguments = words;
    if (launcher())
        return launcher()(call);
    return startForReal(call);
}

bool OpenTextViewer(const QString& fileName)
{
    LaunchCall call;
    call.kind = LaunchCall::TextViewer;
    call.program = fileName;
    if (launcher())
        return launcher()(call);
    return showViewer(fileName);
}

Launcher SetLauncher(Launcher newLauncher)
{
    Launcher previous = std::move(launcher());
    launcher() = std::move(newLauncher);
    return previous;
}

ScopedLaunchRecorder::ScopedLaunchRecorder(bool result)
{
    m_previous = SetLauncher([this, result](const LaunchCall& call) {
        m_calls.push_back(call);
        return result;
    });
}

ScopedLaunchRecorder::~ScopedLaunchRecorder()
{
    SetLauncher(std::move(m_previous));
}

} // namespace ui
