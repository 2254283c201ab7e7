// Module Global: start-up, the database error box and the find prompt.

#include "shell/global.h"

#include "ado/connection.h"
#include "automation/factory.h"
#include "kit/find/frmFind.h"
#include "kit/grid/GridShell.h"
#include "kit/progbar/cprogbar32.h"
#include "kit/toolbar/ctoolbar.h"
#include "shell/frmmain.h"
#include "shell/frmsplash.h"
#include "ui/msgbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>

namespace {
QString& ProgramFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder()
{
    return ProgramFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolderOverride();
}

void SetProgramFolder(const QString& folder)
{
    ProgramFolderOverride() = folder;
}

QString ProgramConnectionString(const QString& programFolder)
{
    return ado::JetConnectionString(QDir(programFolder).filePath(QStringLiteral("DATA.mdb")));
}

CaughtError ErrorOf(std::exception_ptr error)
{
    CaughtError caught;
    if (!error)
        return caught;
    try {
        std::rethrow_exception(error);
    } catch (const ado::Error& e) {
        caught = {e.number(), e.description(), true};
    } catch (const variant::VbError& e) {
        caught = {e.number(), e.description(), false};
    } catch (const std::exception& e) {
        caught = {440, QString::fromLocal8Bit(e.what()), false};
    } catch (...) {
        caught = {440, QStringLiteral("Automation error"), false};
    }
    return caught;
}

void Main()
{
    try {
        {
            frmSplash splash;
            splash.exec();
        }
        const QString connectString = ProgramConnectionString(ProgramFolder());
        gConnect = automation::CreateObjectAs<rekamor::Connect>(QStringLiteral("Rekamor.Connect"));
        gConnect->Connect(connectString, 2);
        gMainForm = new frmMain;
        gMainForm->Load();
        gMainForm->show();
        gToolbar = new cToolbar(gMainForm->tlBar);
        gToolbar->Attach(gMainForm, gMainForm->objectName());
    } catch (...) {
        const CaughtError e = ErrorOf(std::current_exception());
        ReportError(e.number, e.description, QStringLiteral("Main"), QStringLiteral("Global"));
    }
}

void ReportDatabaseError(const QString& Source)
{
    const CaughtError pending = ErrorOf(std::current_exception());
    if (pending.number == 0)
        return;
    const QChar lf = QLatin1Char('\n');

    // The provider's list is shown only when it belongs to the failure being handled: the
    // connection keeps the errors of its latest failed operation, which may be an older
    // one than the failure in hand.
    std::vector<ado::ErrorEntry> provider;
    if (pending.fromProvider && gConnect) {
        if (const auto connection = gConnect->ConnnectionObject()) {
            bool matches = false;
            for (const ado::ErrorEntry& entry : connection->Errors()) {
                provider.push_back(entry);
                matches = matches || (entry.number == pending.number && entry.description == pending.description);
            }
            if (!matches)
                provider.clear();
        }
    }

    QString text;
    if (!provider.empty()) {
        text = lf + QStringLiteral("Database Errors: ") + lf + QString(40, QLatin1Char('-')) + lf;
        for (const ado::ErrorEntry& entry : provider)
            text += QLatin1Char('[') + QString::number(entry.number) + QStringLiteral("]-") + entry.source + lf +
                    entry.description + lf + lf;
    } else {
        text = QStringLiteral("This program has error: ") + lf + QString(34, QLatin1Char('-')) + lf +
               QLatin1Char('[') + QString::number(pending.number) + QLatin1Char(']') + lf + pending.description + lf;
    }
    text += QStringLiteral("Module: ") + Source + lf;
    ui::MsgBox(text, ui::vbExclamation);
}

QString GetFindText()
{
    QString result;
    try {
        frmFind dialog(gMainForm);
        dialog.exec();
        if (dialog.m_OK)
            result = dialog.Text1->text();
    } catch (...) {
        result.clear();
    }
    return result;
}

namespace {

// The grid's progress bar: a CProgBar32 in the main window's status bar.
class StatusProgress : public grid::LoadProgress {
public:
    StatusProgress() { ShowStatusProgress(m_bar); }
    void SetProgBarPos(int16_t& ProgPos) override { m_bar.SetProgBarPos(ProgPos); }
    void DestroyProgBar() override { m_bar.DestroyProgBar(); }

private:
    CProgBar32 m_bar;
};

} // namespace

void WireGridToShell()
{
    grid::ShellHooks& hooks = grid::Shell();
    hooks.showStatusProgress = []() -> std::unique_ptr<grid::LoadProgress> {
        return std::make_unique<StatusProgress>();
    };
    hooks.setStatus = [](const QString& text) {
        if (gMainForm)
            gMainForm->SetStatus(text);
    };
    hooks.reportError = [](int32_t number, const QString& description, const QString& procedure,
                           const QString& module) { ReportError(number, description, procedure, module); };
}
