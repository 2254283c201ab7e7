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

// How the part `label` ("gaji pokok", "tunjangan jabatan") of the days `first` to `last` is
// worked out from a month's `amount` for the clerk: "3,100,000 x 22/31 hari sejak tanggal
// masuk 10/03/2026", or the whole month.
QString HowWorkedOut(const QString& label, double amount, const QDate& hired, const QDate& first, const QDate& last,
                     const std::vector<QDate>& kept)
{
    const QString words = EmployedDaysWords(amount, hired, first, last, kept);
    return words.isEmpty() ? QStringLiteral("%1 sebulan penuh %2").arg(label, RupiahText(amount)) : words;
}

// The month's amount of a part a pay check of the days `first` to `last` paid `paid` by the
// hire date `was`, where his record's amount of today (`today`) does not give that: the
// amount the paid figure gives back whole (1,100,000 for 11 of 30 days: 3,000,000), when it is
// whole rupiah and gives the figure again; else `today`.
double PeriodAmount(double paid, double today, const QDate& was, const QDate& first, const QDate& last, int kept)
{
    const int employed = EmployedDays(was, first, last, kept);
    if (employed <= 0)
        return today;
    const double month = paid * double(cardrule::DaysOf(first, last)) / double(employed);
    if (std::fabs(month - std::nearbyint(month)) < 0.0005
        && Same(EmployedShare(std::nearbyint(month), was, first, last, kept), paid))
        return std::nearbyint(month);
    return today;
}

} // namespace

QString EmployedDaysWords(double baseWage, const QDate& hired, const QDate& first, const QDate& last,
                          const std::vector<QDate>& kept)
{
    const int days = cardrule::DaysOf(first, last);
    const int employed = EmployedDays(hired, first, last, int(kept.size()));
    if (employed >= days)
        return QString();
    if (kept.empty())
        return QStringLiteral("%1 x %2/%3 hari sejak tanggal masuk %4")
            .arg(RupiahText(baseWage))
            .arg(employed)
            .arg(days)
            .arg(DayText(hired));
    return QStringLiteral("%1 x %2/%3 hari (%4 hari sejak tanggal masuk %5 dan %6 hari kartu sebelumnya: %7)")
        .arg(RupiahText(baseWage))
        .arg(employed)
        .arg(days)
        .arg(EmployedDays(hired, first, last))
        .arg(DayText(hired))
        .arg(kept.size())
        .arg(DayRuns(kept));
}

std::vector<QDate> KeptDaysBeforeHire(ado::Connection& db, const QString& nip, const QDate& hired, const QDate& first,
                                      const QDate& last)
{
    std::vector<QDate> kept;
    if (!hired.isValid() || hired.year() <= 1899 || hired <= first || !first.isValid() || !last.isValid() || last < first)
        return kept;
    const QDate before = std::min(last, hired.addDays(-1));
    for (const auto& row : Rows(db,
                                QStringLiteral("select TCID, Status from TimeCardHeader where NIP=? and TCID>=? and TCID<? "
                                               "order by TCID"),
                                {Variant(nip.trimmed()), Variant(cardrule::SheetId(first)),
                                 Variant(cardrule::SheetId(before.addDays(1)))})) {
        const QDate day = cardrule::DayOfId(TextOf(row[0]));
        const QString status = TextOf(row[1]);
        if (!day.isValid() || day < first || day > before || !(cardrule::IsWorked(status) || cardrule::IsLeave(status)))
            continue;
        if (kept.empty() || kept.back() != day)
            kept.push_back(day);
    }
    return kept;
}

std::vector<SalaryOfAHireDate> SalariesAHireDateMoves(ado::Connection& db, const QString& nip, const QDate& before,
                                                      const QDate& hired)
{
    std::vector<SalaryOfAHireDate> moved;
    const auto known = [](const QDate& d) { return d.isValid() && d.year() > 1899; };
    const QDate was = known(before) ? before : QDate(), now = known(hired) ? hired : QDate();
    if (was == now || (!was.isValid() && !now.isValid()))
        return moved;
    // The parts paid for the days employed, with what his record gives each.
    std::vector<const PayCheckPart*> parts;
    QStringList employeeColumns, payColumns;
    for (const PayCheckPart& part : PayCheckParts())
        if (part.employedSince) {
            parts.push_back(&part);
            employeeColumns << QString::fromLatin1(part.employeeColumn);
            payColumns << part.Column();
        }
    const auto employee =
        Rows(db, QStringLiteral("select NIP, EmpType, %1 from Employee where NIP=?").arg(employeeColumns.join(QStringLiteral(", "))),
             {Variant(nip.trimmed())});
    if (employee.empty())
        return moved;
    const QString own = TextOf(employee[0][0]);
    const auto amount = [](const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); };
    // Only a pay check whose own days hold a hire date, the old or the new, pays some of its
    // days by it; his pay checks are found through his NIP and their last day.
    const QDate from = !was.isValid() ? now : !now.isValid() ? was : std::min(was, now);
    const QDate to = !was.isValid() ? now : !now.isValid() ? was : std::max(was, now);
    const auto rows = Rows(db,
                           QStringLiteral("select SalaryNo, PaycheckNo, PayPeriod, PayType, PeriodStart, PeriodEnd, %1 "
                                          "from Paycheck p where p.EmployeeID=? and p.PeriodEnd>=? and p.PeriodStart<? and ")
                                   .arg(payColumns.join(QStringLiteral(", ")))
                               + cardrule::FinishedPayCheckSql(QStringLiteral("p")) + QStringLiteral(" order by PeriodStart"),
                           {Variant(own), Variant::fromDate(from), Variant::fromDate(to.addDays(1))});
    for (const auto& row : rows) {
        const QDate first = StoredDay(row[4]), last = StoredDay(row[5]);
        if (!first.isValid() || !last.isValid() || last < first)
            continue;
        const auto holds = [&](const QDate& d) { return d.isValid() && first <= d && d <= last; };
        if (!holds(was) && !holds(now))
            continue;
        // A hire date moved past the pay check's days (a typo corrected after the month was
        // paid) leaves it as paid: it is no pay of his days but a pay check he should not
        // have, which the hire date's door names for the clerk to delete (HireDateSaved).
        if (now.isValid() && now > last)
            continue;
        SalaryOfAHireDate s;
        s.salaryNo = int32_t(row[0].toLong());
        s.number = TextOf(row[1]).trimmed();
        s.period = TextOf(row[2]).trimmed();
        const QString payType = TextOf(row[3]);
        const QString name = QStringLiteral("Slip gaji %1 (NIP %2) periode %3").arg(s.number, own, s.period);
        // The days before either hire date that his kept cards hold are employed days too.
        const std::vector<QDate> keptWas = KeptDaysBeforeHire(db, own, was, first, last),
                                 keptNow = KeptDaysBeforeHire(db, own, now, first, last);
        const int wasKept = int(keptWas.size()), nowKept = int(keptNow.size());
        QStringList follows, stays;
        for (size_t i = 0; i < parts.size(); ++i) {
            const PayCheckPart& part = *parts[i];
            // The salary of staff paid by their cards is their cards', as he is paid now or as
            // the pay check was made.
            if (part.FromCards(payType) || part.FromCards(TextOf(employee[0][1])))
                continue;
            const double paid = amount(row[6 + i]), today = amount(employee[0][2 + i]);
            const QString label = QString::fromLatin1(part.slipLabel).toLower();
            const double given = EmployedShare(today, was, first, last, wasKept);
            // What the old hire date gave it is the run's (or the copy's) figure: it follows
            // the new one. Any other the clerk typed, or it was paid on another amount: it stays.
            if (Same(paid, given)) {
                const double anew = EmployedShare(today, now, first, last, nowKept);
                if (Same(given, anew))
                    continue;
                s.takes.emplace_back(part.Column(), anew);
                follows << QStringLiteral("%1 %2 menjadi %3 (%4)")
                               .arg(label, RupiahText(paid), RupiahText(anew), HowWorkedOut(label, today, now, first, last, keptNow));
                continue;
            }
            const double month = PeriodAmount(paid, today, was, first, last, wasKept);
            const double anew = EmployedShare(month, now, first, last, nowKept);
            if (Same(paid, anew))
                continue;
            stays << QStringLiteral("%1: %2 %3 tidak diubah (diketik di slip gaji, atau dibayar dengan %2 lain); menurut "
                                    "tanggal masuk %4 %2nya %5 (%6). Koreksi di slip gajinya bila perlu.")
                         .arg(name, label, RupiahText(paid), now.isValid() ? DayText(now) : QStringLiteral("(kosong)"),
                              RupiahText(anew), HowWorkedOut(label, month, now, first, last, keptNow));
        }
        if (follows.isEmpty() && stays.isEmpty())
            continue;
        s.made = !s.takes.empty();
        if (!follows.isEmpty())
            stays.prepend(QStringLiteral("%1: %2.").arg(name, follows.join(QStringLiteral("; "))));
        s.words = stays.join(QLatin1Char('\n'));
        moved.push_back(s);
    }
    return moved;
}

} // namespace cardstore
