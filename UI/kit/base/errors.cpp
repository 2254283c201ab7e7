/*
 * Turns a caught exception into a number and a text and words the two error boxes.
 * ReportDatabaseError takes the exception now being handled through ErrorOf and may add the
 * provider's error list from gConnect. ReportError looks at no exception: it shows the values it
 * is given, such as those a caller got from ErrorOf.
 */
#include "kit/base/errors.h"

#include "ado/connection.h"
#include "ado/fileerrors.h"
#include "kit/base/connection.h"
#include "ui/msgbox.h"
#include "variant/variant.h"

#include <vector>

CaughtError ErrorOf(std::exception_ptr error)
{
    CaughtError caught;
    // No exception leaves the number at 0, which ReportDatabaseError takes as nothing to report.
    if (!error)
        return caught;
    // Throwing it again brings back its type. The handlers are tried in order, so the two types
    // with a number of their own must stand before std::exception.
    try {
        std::rethrow_exception(error);
    } catch (const ado::Error& e) {
        caught = {e.number(), e.description(), true, ado::InProgramWords(e.entry(), ado::Doing::Other)};
    } catch (const variant::VbError& e) {
        caught = {e.number(), e.description(), false, {}};
    } catch (const std::exception& e) {
        caught = {440, QString::fromLocal8Bit(e.what()), false, {}};
    } catch (...) {
        caught = {440, QStringLiteral("Automation error"), false, {}};
    }
    return caught;
}

void ReportError(int32_t ErrNumber, const QString& ErrDescription, const QString& ProcName,
                 const QString& ModuleName)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString text = QStringLiteral("Error Number: ") + QString::number(ErrNumber) + QStringLiteral(".") + crlf +
                         QStringLiteral("Error Description: ") + ErrDescription + crlf +
                         QStringLiteral("Module Name: ") + ModuleName + crlf +
                         QStringLiteral("Sub/Function: ") + ProcName + crlf;
    ui::MsgBox(text, ui::vbCritical);
}

void ReportDatabaseError(const QString& Source)
{
    // Outside a catch handler the current exception is null, so the number stays 0.
    const CaughtError pending = ErrorOf(std::current_exception());
    if (pending.number == 0)
        return;
    if (!pending.programWords.isEmpty()) {
        ui::MsgBox(pending.programWords, ui::vbExclamation);
        return;
    }
    const QChar lf = QLatin1Char('\n');

    // The provider's list is shown only when it belongs to the failure being handled: the
    // connection keeps the errors of its latest failed operation, which may be an older
    // one than the failure in hand.
    std::vector<ado::ErrorEntry> provider;
    if (pending.fromProvider && gConnect) {
        if (const auto connection = gConnect->ConnnectionObject()) {
            bool matches = false;
            // The whole list is copied while a match is looked for. One entry is enough, but its
            // number and description must both agree, since an older failure may share the number
            // alone.
            for (const ado::ErrorEntry& entry : connection->Errors()) {
                provider.push_back(entry);
                matches = matches || (entry.number == pending.number && entry.description == pending.description);
            }
            if (!matches)
                provider.clear();
        }
    }

    QString text;
    // The list is also empty for a runtime error, without a connection or when nothing matched;
    // the failure's own number and text are shown then.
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
