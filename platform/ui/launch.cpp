/*
 * Starts programs and opens text files in a read-only window that can print and save a copy.
 * StartProcess and OpenTextViewer both describe the request as a LaunchCall and hand it to the
 * installed launcher if there is one; otherwise they start the process or show the window
 * themselves. The launcher is one value for the whole process, which ScopedLaunchRecorder swaps
 * for a recording one during its lifetime.
 */
#include "ui/launch.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QFileDialog>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSaveFile>
#include <QVBoxLayout>

#include "ui/msgbox.h"

namespace ui {

namespace {

Launcher& launcher()
{
    // An empty function is the normal state and means the real actions run.
    static Launcher current;
    return current;
}

bool startForReal(const LaunchCall& call)
{
    return QProcess::startDetached(call.program, call.arguments);
}

bool showViewer(const QString& fileName)
{
    // Widgets need a QApplication; with no application object, or only a QCoreApplication, the
    // cast gives null and no window is built.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    auto* viewer = new TextWindow(fileName);
    if (!viewer->IsLoaded()) {
        // Never shown, so it can't be closed and would not delete itself.
        delete viewer;
        return false;
    }
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}

} // namespace

TextWindow::TextWindow(const QString& fileName, QWidget* parent) : QWidget(parent, Qt::Window), m_fileName(fileName)
{
    // A viewer opened without a parent has no other owner; closing the window frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QFileInfo(fileName).fileName());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    QAction* print = file->addAction(QStringLiteral("&Print..."), this, &TextWindow::PrintWithDialog);
    print->setObjectName(QStringLiteral("actPrint"));
    print->setShortcut(QKeySequence::Print);
    QAction* save = file->addAction(QStringLiteral("Save &As..."), this, &TextWindow::SaveWithDialog);
    save->setObjectName(QStringLiteral("actSaveAs"));
    save->setShortcut(QKeySequence::SaveAs);
    file->addSeparator();
    file->addAction(QStringLiteral("&Close"), this, &QWidget::close);
    layout->setMenuBar(bar);

    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(m_text);

    QFile in(fileName);
    if (in.open(QIODevice::ReadOnly)) {
        // The raw bytes are kept beside the displayed text, so saving writes back the original
        // line ends and any bytes that are not valid UTF-8. An empty file still counts as loaded.
        m_contents = in.readAll();
        m_loaded = true;
        QString text = QString::fromUtf8(m_contents);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_text->setPlainText(text);
    }
    resize(800, 600);
}

void TextWindow::PrintTo(QPrinter& printer) const { m_text->print(&printer); }

void TextWindow::PrintWithDialog()
{
    QPrinter printer;
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}

bool TextWindow::SaveTo(const QString& fileName) const
{
    QSaveFile out(fileName);
    // The target is replaced only by commit; if opening or writing fails before that, an existing
    // file stays as it was.
    return out.open(QIODevice::WriteOnly) && out.write(m_contents) == m_contents.size() && out.commit();
}

void TextWindow::SaveWithDialog()
{
    const QString target = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), QFileInfo(m_fileName).fileName(),
                                                        QStringLiteral("Text files (*.txt);;All files (*)"));
    if (target.isEmpty())
        return;
    if (!SaveTo(target))
        MsgBox(QStringLiteral("Cannot write ") + target, vbExclamation);
}

bool StartProcess(const QString& commandLine)
{
    // Double quotes group words: notepad "my file.txt" gives the program notepad and the single
    // argument my file.txt. A blank command line gives no words, and the launcher is not asked.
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
    // The old launcher is moved out and returned so the caller can put it back; passing an empty
    // one restores the real actions.
    Launcher previous = std::move(launcher());
    launcher() = std::move(newLauncher);
    return previous;
}

ScopedLaunchRecorder::ScopedLaunchRecorder(bool result)
{
    // The lambda holds this, so the recorder must stay at its address while installed. Calls are
    // only noted and answered with the fixed result; nothing is started.
    m_previous = SetLauncher([this, result](const LaunchCall& call) {
        m_calls.push_back(call);
        return result;
    });
}

ScopedLaunchRecorder::~ScopedLaunchRecorder()
{
    // Puts back what was there before, so nested recorders must end in reverse order of their
    // creation.
    SetLauncher(std::move(m_previous));
}

} // namespace ui
