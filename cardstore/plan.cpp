/*
 * Checks the shift plan's rows and writes an employee's planned shift for a day. Typed NIPs and
 * shift codes are first replaced by the spelling on file, so rows are stored and looked up under
 * one form. SetPlannedShift runs the check, the write and the repricing of the day in one
 * transaction, so they are kept or dropped together.
 */
#include "storeinternal.h"

#include "payrollguard.h"

#include "ado/transaction.h"
#include "variant/variant.h"

namespace cardstore {

using variant::Variant;
using namespace detail;

// ---- the shift plan -----------------------------------------------------------------------

QString ShiftNamed(Inputs& inputs, const QString& typed)
{
    const QString code = typed.trimmed();
    if (code.isEmpty())
        return QString();
    // Case is ignored but the list's own spelling is returned: with a shift P1 on file, " p1 "
    // gives "P1".
    for (const cardrule::Shift& shift : inputs.Shifts())
        if (shift.code.compare(code, Qt::CaseInsensitive) == 0)
            return shift.code;
    return QString();
}

QString UnknownShiftRefusal(Inputs& inputs, const QString& typed)
{
    const QString code = typed.trimmed();
    // ShiftNamed gives an empty text for a blank code as well as an unknown one, so blank is
    // tested first: a plan row may have no shift.
    if (code.isEmpty() || !ShiftNamed(inputs, code).isEmpty())
        return QString();
    return QStringLiteral("Kode shift %1 tidak ada di Daftar Shift.").arg(code);
}

// Changes `row` in place, so the caller must store the row and not what was typed. Blank fields
// pass unchecked. `field` may be null and is set only on a refusal, to the column at fault.
QString PlanRowRefusal(Inputs& inputs, PlanRow& row, QString* field)
{
    const auto refused = [&](const char* name, const QString& why) {
        if (field)
            *field = QLatin1String(name);
        return why;
    };
    if (!row.nip.trimmed().isEmpty()) {
        const QString nip = NipNamed(inputs, row.nip);
        if (nip.isEmpty())
            return refused("NIP", UnknownNipRefusal(inputs, row.nip.trimmed()));
        row.nip = nip;
    }
    if (!row.shiftCode.trimmed().isEmpty()) {
        if (const QString why = UnknownShiftRefusal(inputs, row.shiftCode); !why.isEmpty())
            return refused("ShiftCode", why);
        row.shiftCode = ShiftNamed(inputs, row.shiftCode);
    }
    return QString();
}

QString SecondPlanRowRefusal(Inputs& inputs, const QString& nip, const QDate& day, long long ownLine)
{
    if (nip.trimmed().isEmpty() || !day.isValid())
        return QString();
    // The row being saved is left out by its LineNumber, or it would be refused as a duplicate of
    // itself.
    const auto rows = Rows(inputs.Db(),
                           QStringLiteral("select LineNumber, ShiftCode from ShiftEmployee where NIP=? and Tgl>=? and Tgl<? "
                                          "and LineNumber<>? order by Tgl, LineNumber limit 1"),
                           {Variant(nip), Variant::fromDate(day), Variant::fromDate(day.addDays(1)), Variant(double(ownLine))});
    if (rows.empty())
        return QString();
    const QString code = TextOf(rows[0][1]).trimmed();
    return QStringLiteral("NIP %1 sudah punya rencana shift %2 pada %3 (LineNumber %4). Ubah baris itu; satu karyawan "
                          "satu baris per hari.")
        .arg(nip.trimmed(), code.isEmpty() ? QStringLiteral("(kosong)") : code, DayText(day), TextOf(rows[0][0]));
}

PlanVerdict SetPlannedShift(Inputs& inputs, const QString& nip, const QDate& day, const QString& code)
{
    PlanVerdict verdict;
    PlanRow row{nip, code};
    ado::Connection& db = inputs.Db();
    try {
        ado::Transaction transaction(db);
        verdict.message = PlanRowRefusal(inputs, row);
        // Nothing has been written yet, so leaving without Commit loses nothing.
        if (!verdict.message.isEmpty())
            return verdict;
        // His day's first row is the plan the rule reads (Inputs::PlannedOf).
        const auto rows = Rows(db,
                               QStringLiteral("select LineNumber from ShiftEmployee where NIP=? and Tgl>=? and Tgl<? "
                                              "order by Tgl, LineNumber"),
                               {Variant(row.nip), Variant::fromDate(day), Variant::fromDate(day.addDays(1))});
        // Only the day's first row is updated; later rows of the same day stay as they are. A
        // blank code is written into the row, which is not deleted.
        if (rows.empty())
            db.Execute(QStringLiteral("insert into ShiftEmployee (NIP, Tgl, ShiftCode) values (?,?,?)"),
                       {Variant(row.nip), Variant::fromDate(day), Variant(row.shiftCode)});
        else
            db.Execute(QStringLiteral("update ShiftEmployee set ShiftCode=? where LineNumber=?"),
                       {Variant(row.shiftCode), rows[0][0]});
        // Must stay before Commit: if repricing throws, the plan row just written is undone with
        // it.
        const Pricing priced = OrderSaved(inputs, {OrderedDay{row.nip, day}});
        transaction.Commit();
        // Set only once Commit has returned, so a refused change is not reported as written.
        verdict.written = true;
        verdict.code = row.shiftCode;
        verdict.told = SavedWords(priced);
    } catch (const variant::VbError& e) {
        // A payroll run going on refuses the change whole; it was rolled back with the transaction.
        if (e.number() != ErrCardRefused)
            throw;
        verdict.message = e.description();
    }
    return verdict;
}

} // namespace cardstore
