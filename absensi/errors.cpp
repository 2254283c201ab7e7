/*
 * Turns errors into message boxes and log lines. ShowErrors tries its wordings in a fixed order
 * and shows exactly one box, ending with the provider's list or, when that is empty, the error
 * itself. Logged runs a body and hands what it catches to LogError, which folds the fields into
 * one line for WriteLogLine. The path and the open file sit in one shared state, and the file is
 * opened only when a line is to be written.
 */
#include "errors.h"

#include "payrollguard.h"

#include "common.h"
#include "programfolder.h"
#include "ui/msgbox.h"

#include <QFile>
#include <memory>

namespace pindalo {

namespace {

struct LogState {
    // Empty means the default file in the program folder.
    QString pathOverride;
    std::unique_ptr<QFile> file;   // open from the first logged error of the run
};

LogState& logState()
{
    static LogState state;
    return state;
}

// Truncate empties the file at each open, so lines add up only while the same QFile stays in the
// state. On failure the pointer is null again, and the next line retries the open.
bool openLogFile()
{
    LogState& s = logState();
    s.file = std::make_unique<QFile>(LogFilePath());
    if (!s.file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        s.file.reset();
        return false;
    }
    return true;
}

} // namespace

void ShowErrors(const variant::VbError& error, ado::Doing doing)
{
    // A change the card store refuses (a card of a period whose payroll runs) is told in its words alone.
    if (error.number() == cardstore::ErrCardRefused) {
        ui::MsgBox(error.description(), ui::vbExclamation);
        return;
    }
    ado::Connection* cn = TerminalConnection();
    if (!cn) {
        ui::MsgBox(error.description(), ui::vbOKOnly);
        return;
    }
    // The cast gives null for an error that did not come from the engine; that case and empty
    // words both go on to the general text below.
    if (const auto* engine = dynamic_cast<const ado::Error*>(&error))
        if (const QString words = ado::InProgramWords(engine->entry(), doing); !words.isEmpty()) {
            ui::MsgBox(words, ui::vbExclamation);
            return;
        }
    QString text;
    if (cn->Errors().Count() > 0) {
        text = QStringLiteral("\nDatabase Errors: \n") + QString(40, QLatin1Char('-')) + QLatin1Char('\n');
        for (const ado::ErrorEntry& e : cn->Errors())
            text += QLatin1Char('[') + QString::number(e.number) + QStringLiteral("]-") + e.source + QLatin1Char('\n')
                + e.description + QStringLiteral("\n\n");
    } else {
        text = QStringLiteral("This program has error: \n") + QString(34, QLatin1Char('-')) + QLatin1Char('\n')
            + QLatin1Char('[') + QString::number(error.number()) + QStringLiteral("]\n") + error.description()
            + QLatin1Char('\n');
    }
    ui::MsgBox(text, ui::vbExclamation);
}

void ShowErrors(const std::exception& error, ado::Doing doing)
{
    // Recovers the number and description of a VbError caught through its base; any other
    // exception gets the number -1.
    if (auto vb = dynamic_cast<const variant::VbError*>(&error)) {
        ShowErrors(*vb, doing);
        return;
    }
    ShowErrors(variant::VbError(-1, QString::fromLocal8Bit(error.what())), doing);
}

QString NoSuchDayMessage() { return QStringLiteral("Tanggal tidak ada di bulan ini !"); }

// ---- error log --------------------------------------------------------------

QString LogFilePath()
{
    if (!logState().pathOverride.isEmpty())
        return logState().pathOverride;
    return ProgramFolder() + QStringLiteral("/VOSKLOG.TXT");
}

void SetLogFilePath(const QString& path)
{
    logState().pathOverride = path;
    // Closing the old file makes the next line open the one at the new path.
    logState().file.reset();
}

void ResetLogForTests() { logState().file.reset(); }

void LogError(long number, const QString& description, const QString& procedure, const QString& module)
{
    QString line = QStringLiteral("Error Number: ") + QString::number(number) + QStringLiteral(".\r\n")
        + QStringLiteral("Error Description: ") + description + QStringLiteral("\r\n") + QStringLiteral("Module Name: ")
        + module + QStringLiteral("\r\n") + QStringLiteral("Sub/Function: ") + procedure + QStringLiteral("\r\n");
    // The pair goes first so that it becomes one mark: "a\r\nb" gives "a~b", where replacing the
    // single characters first would give "a~~b".
    line.replace(QStringLiteral("\r\n"), QStringLiteral("~"));
    // A lone break inside the description is a break all the same.
    line.replace(QLatin1Char('\n'), QLatin1Char('~'));
    line.replace(QLatin1Char('\r'), QLatin1Char('~'));
    WriteLogLine(line);
}

void WriteLogLine(const QString& line)
{
    LogState& s = logState();
    if (!s.file && !openLogFile())
        return;
    const QByteArray bytes = line.toUtf8() + "\r\n";
    // The flush after each line hands it to the system at once, so it does not wait in the buffer
    // if the program ends abruptly.
    if (s.file->write(bytes) != bytes.size() || !s.file->flush()) {
        s.file.reset();
        openLogFile();
    }
}

// An exception that is neither a VbError nor a std::exception passes through to the caller
// unlogged.
bool Logged(const QString& procedure, const QString& module, const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const variant::VbError& e) {
        LogError(e.number(), e.description(), procedure, module);
    } catch (const std::exception& e) {
        LogError(-1, QString::fromLocal8Bit(e.what()), procedure, module);
    }
    return false;
}

} // namespace pindalo
