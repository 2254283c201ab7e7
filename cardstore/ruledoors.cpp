#include "paycheckmatch.h"
#include "storeinternal.h"

#include "variant/variant.h"

#include <QSet>
#include <algorithm>

namespace cardstore {

using variant::Variant;
using namespace detail;

// ---- the settings the rule reads: one row each --------------------------------------------

QString WorkingDaySecondRowRefusal(ado::Connection& db, const QString& name, const Variant& ownId)
{
    if (!IsDeclaredRow(QStringLiteral("system_variable"), name))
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

namespace {

// The days as the clerk reads them: each run of days that follow one another as "first -
// last", a lone day alone.
QString DayRuns(const std::vector<QDate>& days)
{
    QStringList runs;
    for (size_t i = 0; i < days.size();) {
        size_t j = i;
        while (j + 1 < days.size() && days[j + 1] == days[j].addDays(1))
            ++j;
        runs << (i == j ? DayText(days[i]) : QStringLiteral("%1 - %2").arg(DayText(days[i]), DayText(days[j])));
        i = j + 1;
    }
    return runs.join(QStringLiteral(", "));
}

// The words of the days from `hired` to the day before `before` that the presence run of their
// period would have given employee `nip` a card, and that hold none and are not paid.
QStringList DaysWithoutPresence(ado::Connection& db, const QString& nip, const QDate& hired, const QDate& before)
{
    QStringList words;
    static const QString paid = QStringLiteral("select count(*) from Employee e where e.NIP=? and ")
        + cardrule::PaidDaySql(QStringLiteral("e.NIP"), QStringLiteral("?"), QStringLiteral("?"));
    for (const auto& row : Rows(db, QStringLiteral("select Ket, DateStart, DateEnd from PeriodID where DateEnd>=? and "
                                                   "DateStart<? order by DateStart"),
                                {Variant::fromDate(hired), Variant::fromDate(before)})) {
        const std::optional<Moment> start = MomentOfField(row[1]), end = MomentOfField(row[2]);
        if (!start || !end)
            continue;
        const QDate first = cardrule::DayOf(*start), last = cardrule::DayOf(*end);
        const ado::Parameters sheets{Variant(cardrule::SheetId(first)), Variant(cardrule::SheetId(last.addDays(1)))};
        // The period's presence run was made: it holds a card the generator made.
        ado::Parameters generated = sheets;
        generated.push_back(OriginField(cardrule::Origin::Generated));
        if (Rows(db, QStringLiteral("select TCID from TimeCardHeader where TCID>=? and TCID<? and Origin=? limit 1"), generated)
                .empty())
            continue;
        ado::Parameters his = sheets;
        his.insert(his.begin(), Variant(nip));
        QSet<qint64> carded;
        for (const auto& card : Rows(db, QStringLiteral("select TCID from TimeCardHeader where NIP=? and TCID>=? and TCID<?"), his))
            carded.insert(cardrule::DayOfId(TextOf(card[0])).toJulianDay());
        std::vector<QDate> days;
        for (QDate day = std::max(first, hired); day <= last && day < before; day = day.addDays(1))
            if (!carded.contains(day.toJulianDay())
                && Rows(db, paid, {Variant(nip), Variant::fromDate(day), Variant::fromDate(day.addDays(1))})[0][0].toLong() == 0)
                days.push_back(day);
        if (days.empty())
            continue;
        const QString code = TextOf(row[0]).trimmed();
        words << QStringLiteral("Tanggal masuk NIP %1 %2 disimpan, lebih awal dari sebelumnya (%3): %4 hari periode %5 "
                                "belum punya kartu absen NIP %1, jadi belum dibayar: %6. Jalankan Generate Data Absen "
                                "periode %5 supaya kartunya dibuat (kartu yang sudah ada tidak diubah), sebelum Generate "
                                "Slip Gaji.")
                     .arg(nip, DayText(hired), DayText(before))
                     .arg(days.size())
                     .arg(code, DayRuns(days));
    }
    return words;
}

} // namespace

Pricing HireDateSaved(Inputs& inputs, const QString& nip, const QDate& before)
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
    if (before.isValid() && hired < before)
        priced.told << DaysWithoutPresence(db, own, hired, before);
    return priced;
}

} // namespace cardstore
