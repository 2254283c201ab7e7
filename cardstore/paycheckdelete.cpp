// A pay check's delete as a door: the days it paid and no other pay check of the employee
// pays are priced again on today's records.
#include "payrollguard.h"
#include "storeinternal.h"

#include "variant/variant.h"

#include <QSet>
#include <algorithm>

namespace cardstore {

using variant::Variant;
using namespace detail;

namespace {

// The days of employee `nip`'s cards from `first` to `last` that no pay check of his holds.
std::vector<QDate> UnpaidCardDays(ado::Connection& db, const QString& nip, const QDate& first, const QDate& last)
{
    QSet<qint64> seen;
    std::vector<QDate> days;
    for (const auto& row : Rows(db, QStringLiteral("select TCID from TimeCardHeader where NIP=? and TCID>=? and TCID<? "
                                                   "order by TCID"),
                                {Variant(nip), Variant(cardrule::SheetId(first)), Variant(cardrule::SheetId(last.addDays(1)))})) {
        const QDate day = cardrule::DayOfId(TextOf(row[0]));
        if (day.isValid() && first <= day && day <= last && !seen.contains(day.toJulianDay())) {
            seen.insert(day.toJulianDay());
            days.push_back(day);
        }
    }
    std::erase_if(days, [&](const QDate& day) { return DayPaid(db, nip, day); });
    return days;
}

// A leaver's pay check that alone pays cards of his stays: no run pays a NIP table Employee
// no longer holds.
void RefuseLeaversLastPay(ado::Connection& db, const PayCheckDays& pay)
{
    const QString nip = pay.nip.trimmed();
    if (nip.isEmpty())
        return;
    QStringList cards;
    for (const QDate& day : UnpaidCardDays(db, nip, pay.first, pay.last))
        for (const auto& row : Rows(db, QStringLiteral("select TCID from TimeCardHeader where NIP=? and TCID>=? and TCID<? "
                                                       "order by TCID"),
                                    {Variant(nip), Variant(cardrule::SheetId(day)), Variant(cardrule::SheetId(day.addDays(1)))}))
            cards << TextOf(row[0]);
    if (cards.isEmpty())
        return;
    QString named = cards.mid(0, 3).join(QStringLiteral(", "));
    if (cards.size() > 3)
        named += QStringLiteral(" dan %1 lagi").arg(cards.size() - 3);
    throw variant::VbError(ErrCardRefused, QStringLiteral("Slip gaji %1 (NIP %2) tidak bisa dihapus: NIP %2 sudah tidak ada "
                                                          "di Daftar Karyawan, dan kartu absennya %3 hanya dibayar slip "
                                                          "gaji ini.")
                                               .arg(pay.number.trimmed(), nip, named));
}

} // namespace

Pricing PayChecksDeleted(Inputs& inputs, const std::vector<PayCheckDays>& deleted)
{
    ado::Connection& db = inputs.Db();
    std::vector<OrderedDay> freed;
    QSet<std::pair<QString, qint64>> seen;
    for (const PayCheckDays& pay : deleted) {
        if (!pay.first.isValid() || !pay.last.isValid() || pay.last < pay.first)
            continue;
        const Employee& employee = inputs.EmployeeOf(pay.nip);
        if (!employee.known) {
            RefuseLeaversLastPay(db, pay);
            continue;
        }
        for (const QDate& day : UnpaidCardDays(db, employee.nip, pay.first, pay.last))
            if (!seen.contains({employee.nip.toUpper(), day.toJulianDay()})) {
                seen.insert({employee.nip.toUpper(), day.toJulianDay()});
                freed.push_back(OrderedDay{employee.nip, day});
            }
    }
    // No job that prices or sums these days goes on meanwhile: each calendar day asked once.
    QSet<qint64> guarded;
    for (const OrderedDay& d : freed)
        if (!guarded.contains(d.day.toJulianDay())) {
            guarded.insert(d.day.toJulianDay());
            GuardDayAgainstJobs(db, d.day, QStringLiteral("Hapus slip gaji NIP %1").arg(d.nip));
        }
    Pricing result;
    if (int(freed.size()) > QueuedAbove) {
        QueueDays(db, freed);
        result.queued = int(freed.size());
        return result;
    }
    for (const OrderedDay& d : freed) {
        const Pricing day = PriceDay(inputs, d.nip, d.day);
        result.written += day.written;
        result.problems << day.problems;
        result.notes << day.notes;
    }
    return result;
}

} // namespace cardstore
