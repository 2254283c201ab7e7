#include "paycheckparts.h"
#include "storeinternal.h"

#include "cardrule.h"
#include "variant/variant.h"

#include <algorithm>
#include <cmath>

namespace cardstore {

using variant::Variant;
using namespace detail;

namespace {

// The day a stored date holds; invalid for none (Null, the base day, not a date).
QDate StoredDay(const Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return {};
    try {
        return variant::IsNoDay(v.toDate()) ? QDate() : variant::WallDateTimeFromDate(v.toDate()).date();
    } catch (const std::exception&) {
        return {};
    }
}

// How the salary of the days `first` to `last` is worked out for the clerk: "3,100,000 x
// 22/31 hari sejak tanggal masuk 10/03/2026", or the whole month.
QString HowWorkedOut(double baseWage, const QDate& hired, const QDate& first, const QDate& last)
{
    const QString words = EmployedDaysWords(baseWage, hired, first, last);
    return words.isEmpty() ? QStringLiteral("gaji pokok sebulan penuh %1").arg(RupiahText(baseWage)) : words;
}

} // namespace

QString EmployedDaysWords(double baseWage, const QDate& hired, const QDate& first, const QDate& last)
{
    const int days = cardrule::DaysOf(first, last);
    const int employed = EmployedDays(hired, first, last);
    if (employed >= days)
        return QString();
    return QStringLiteral("%1 x %2/%3 hari sejak tanggal masuk %4")
        .arg(RupiahText(baseWage))
        .arg(employed)
        .arg(days)
        .arg(DayText(hired));
}

std::vector<SalaryOfAHireDate> SalariesAHireDateMoves(ado::Connection& db, const QString& nip, const QDate& before,
                                                      const QDate& hired)
{
    std::vector<SalaryOfAHireDate> moved;
    const auto known = [](const QDate& d) { return d.isValid() && d.year() > 1899; };
    const QDate was = known(before) ? before : QDate(), now = known(hired) ? hired : QDate();
    if (was == now || (!was.isValid() && !now.isValid()))
        return moved;
    // His base wage is a month's only while he is paid by the month.
    const auto employee =
        Rows(db, QStringLiteral("select NIP, GP, EmpType from Employee where NIP=?"), {Variant(nip.trimmed())});
    if (employee.empty() || employee[0][1].isNull() || employee[0][1].isEmpty() || cardrule::PaidByCards(TextOf(employee[0][2])))
        return moved;
    const QString own = TextOf(employee[0][0]);
    const double baseWage = employee[0][1].toDouble();
    // Only a pay check whose own days hold a hire date, the old or the new, pays some of its
    // days by it; his pay checks are found through his NIP and their last day.
    const QDate from = !was.isValid() ? now : !now.isValid() ? was : std::min(was, now);
    const QDate to = !was.isValid() ? now : !now.isValid() ? was : std::max(was, now);
    const auto rows = Rows(db,
                           QStringLiteral("select SalaryNo, PaycheckNo, PayPeriod, PayType, PeriodStart, PeriodEnd, Salary "
                                          "from Paycheck p where p.EmployeeID=? and p.PeriodEnd>=? and p.PeriodStart<? and ")
                               + cardrule::FinishedPayCheckSql(QStringLiteral("p")) + QStringLiteral(" order by PeriodStart"),
                           {Variant(own), Variant::fromDate(from), Variant::fromDate(to.addDays(1))});
    for (const auto& row : rows) {
        if (cardrule::PaidByCards(TextOf(row[3])))
            continue;
        const QDate first = StoredDay(row[4]), last = StoredDay(row[5]);
        if (!first.isValid() || !last.isValid() || last < first)
            continue;
        const auto holds = [&](const QDate& d) { return d.isValid() && first <= d && d <= last; };
        if (!holds(was) && !holds(now))
            continue;
        // A hire date moved past the pay check's days (a typo corrected after the month was
        // paid) leaves it as paid: it is no salary of his days but a pay check he should not
        // have, which the hire date's door names for the clerk to delete (HireDateSaved).
        if (now.isValid() && now > last)
            continue;
        SalaryOfAHireDate s;
        s.salaryNo = int32_t(row[0].toLong());
        s.number = TextOf(row[1]).trimmed();
        s.period = TextOf(row[2]).trimmed();
        s.salary = row[6].isNull() || row[6].isEmpty() ? 0.0 : row[6].toDouble();
        const double given = MonthlySalary(baseWage, was, first, last);
        s.anew = MonthlySalary(baseWage, now, first, last);
        if (Same(given, s.anew))
            continue;
        // What the old hire date gave it is the run's (or the copy's) figure: it follows the
        // new one. Any other the clerk typed (or it was paid on another base wage): it stays.
        s.made = std::fabs(s.salary - given) < 0.005;
        const QString name = QStringLiteral("Slip gaji %1 (NIP %2) periode %3").arg(s.number, own, s.period);
        const QString how = HowWorkedOut(baseWage, now, first, last);
        s.words = s.made ? QStringLiteral("%1: gaji pokok %2 menjadi %3 (%4).").arg(name, RupiahText(s.salary), RupiahText(s.anew), how)
                         : QStringLiteral("%1: gaji pokok %2 tidak diubah (diketik di slip gaji, atau dibayar dengan gaji "
                                          "pokok lain); menurut tanggal masuk %3 gaji pokoknya %4 (%5). Koreksi di slip "
                                          "gajinya bila perlu.")
                                  .arg(name, RupiahText(s.salary), now.isValid() ? DayText(now) : QStringLiteral("(kosong)"),
                                       RupiahText(s.anew), how);
        moved.push_back(s);
    }
    return moved;
}

} // namespace cardstore
