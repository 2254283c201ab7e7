#include "paycheckmatch.h"
#include "storeinternal.h"

#include "variant/variant.h"

namespace cardstore {

using variant::Variant;
using namespace detail;

// ---- the working day's hours: one row each --------------------------------------------

QString WorkingDaySecondRowRefusal(ado::Connection& db, const QString& name, const Variant& ownId)
{
    if (!IsWorkingDayVariable(name))
        return QString();
    const QString bare = name.trimmed();
    // The rule reads the first row by id: a row before this one (any, for a new one) has the name.
    const bool made = ownId.isNull() || ownId.isEmpty();
    const auto rows = Rows(db,
                           made ? QStringLiteral("select id, VarValue from system_variable where VarName=? order by id")
                                : QStringLiteral("select id, VarValue from system_variable where VarName=? and id<? "
                                                 "order by id"),
                           made ? ado::Parameters{Variant(bare)} : ado::Parameters{Variant(bare), ownId});
    if (rows.empty())
        return QString();
    return QStringLiteral("%1 sudah ada di Sys Variable (id %2, nilai %3). Ubah baris itu; satu nama satu baris.")
        .arg(bare, TextOf(rows[0][0]), TextOf(rows[0][1]));
}

// ---- the employee's pay type ------------------------------------------------------------

namespace {

// The pay types the card rule prices by, as their codes are spelt.
const QStringList& RulePayTypes()
{
    static const QStringList codes = {QStringLiteral("HRN"), QStringLiteral("MGN"), QStringLiteral("BLN")};
    return codes;
}

} // namespace

QString PayTypeNamed(ado::Connection& db, const QString& typed)
{
    const QString bare = typed.trimmed();
    if (bare.isEmpty())
        return QString();
    const auto rows = Rows(db, QStringLiteral("select Kode from employee_type where Kode=?"), {Variant(bare)});
    if (!rows.empty())
        return TextOf(rows[0][0]);
    for (const QString& code : RulePayTypes())
        if (code.compare(bare, Qt::CaseInsensitive) == 0)
            return code;
    return QString();
}

QString PayTypeRefusal(ado::Connection& db, const QString& typed)
{
    if (typed.trimmed().isEmpty() || !PayTypeNamed(db, typed).isEmpty())
        return QString();
    return QStringLiteral("Tipe karyawan (EmpType) '%1' tidak ada di Daftar Employee Type. Pilih kodenya dari daftar "
                          "(HRN harian, MGN mingguan, BLN bulanan).")
        .arg(typed.trimmed());
}

// ---- the hire date ------------------------------------------------------------------------

Pricing HireDateSaved(Inputs& inputs, const QString& nip)
{
    Pricing priced;
    const Employee& employee = inputs.EmployeeOf(nip);
    if (!employee.known || !employee.hired.isValid())
        return priced;
    const QString own = employee.nip;
    const QDate hired = employee.hired;
    ado::Connection& db = inputs.Db();
    // His cards of the days before it, through his NIP and the ids of those days.
    const auto cards = Rows(db,
                            QStringLiteral("select TCID, Origin from TimeCardHeader where NIP=? and TCID>=? and TCID<? "
                                           "order by TCID"),
                            {Variant(own), Variant(QStringLiteral("T")), Variant(cardrule::SheetId(hired))});
    int removed = 0;
    QStringList kept;
    for (const auto& row : cards) {
        const QString tcid = TextOf(row[0]);
        const QDate day = cardrule::DayOfId(tcid);
        if (!day.isValid() || day >= hired)
            continue;
        // A day his pay check holds stays as it was paid.
        if (DayPaid(db, own, day))
            continue;
        if (cardrule::OriginOf(TextOf(row[1])) != cardrule::Origin::Generated) {
            kept << tcid;
            continue;
        }
        const Pricing gone = DeleteCard(inputs, tcid);
        ++removed;
        priced.written += gone.written;
        priced.problems << gone.problems;
        priced.notes << gone.notes;
        priced.told << gone.told;
    }
    const QString hiredText = DayText(hired);
    if (removed > 0)
        priced.told << QStringLiteral("Tanggal masuk NIP %1 %2 disimpan: %3 kartu buatan Generate Data Absen sebelum "
                                      "tanggal itu dihapus.")
                           .arg(own, hiredText)
                           .arg(removed);
    if (!kept.isEmpty()) {
        QString named = kept.mid(0, 3).join(QStringLiteral(", "));
        if (kept.size() > 3)
            named += QStringLiteral(" dan %1 lagi").arg(kept.size() - 3);
        priced.told << QStringLiteral("NIP %1 punya kartu absen sebelum tanggal masuknya (%2) yang bukan buatan Generate "
                                      "Data Absen: %3. Kartu itu tidak dihapus; periksa di Daftar Absensi Karyawan.")
                           .arg(own, hiredText, named);
    }
    return priced;
}

} // namespace cardstore
