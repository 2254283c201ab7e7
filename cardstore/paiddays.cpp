/*
 * Writes and reads back what a pay check paid for single days, kept in table PaycheckDay.
 * KeepPaidDays replaces the kept rows of the pay checks a condition picks. KeptPaidOf asks the
 * database about one day of one employee, while PaidDaysOf loads a range of days into a PaidDays,
 * whose Holds and On then answer from memory. Both readings take their pay checks from
 * cardrule::PaidChecksSql in SalaryNo order, so a day held by two of them is named by the lower
 * number.
 */
#include "storeinternal.h"

#include "payrollguard.h"

#include "ado/layout.h"
#include "variant/variant.h"

#include <sqlite3.h>

namespace cardstore {

using variant::Variant;
using namespace detail;

// ---- what each pay check paid for each of its days -------------------------------------

namespace {

// Runs `sql` in the engine's own words, `texts` bound as ?1, ?2, ...; the rows it changed.
long long RunNative(ado::Connection& db, const QString& sql, const QStringList& texts)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (const int rc = sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &st, nullptr); rc != SQLITE_OK)
        db.raiseEngine(rc, sql);
    // SQLITE_STATIC makes SQLite keep the pointers without copying, so the UTF-8 bytes must live
    // here until the statement is finalized.
    std::vector<QByteArray> values;
    values.reserve(size_t(texts.size()));
    for (const QString& t : texts)
        values.push_back(t.toUtf8());
    for (size_t i = 0; i < values.size(); ++i)
        sqlite3_bind_text(st, int(i) + 1, values[i].constData(), int(values[i].size()), SQLITE_STATIC);
    // One step runs a whole insert or delete; a statement that gives back a row ends as an error,
    // since only SQLITE_DONE passes.
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        db.raiseEngine(rc, sql);
    return sqlite3_changes64(db.handle());
}

// The leading zeros make text order the same as date order ("09" before "10"), which the Tanggal
// range in PaidDaysOf relies on.
QString DayKey(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// A kept record's figures (TCID, NormalAmount, TotalUangMakan, OTHours, OTAmount from `at`).
void TakeKept(PaidFigures& into, const std::vector<Variant>& row, size_t at)
{
    // The five columns must follow each other in this order: `at` is 0 in KeptPaidOf and 2 in
    // PaidDaysOf, where SalaryNo and Tanggal come first.
    into.kept = true;
    into.carrier = TextOf(row[at]);
    into.price = NumberOf(row[at + 1]);
    into.meal = NumberOf(row[at + 2]);
    into.otHours = NumberOf(row[at + 3]);
    into.otAmount = NumberOf(row[at + 4]);
}

// The pay check's name as the clerk reads it.
QString NumberText(const Variant& v)
{
    const QString number = TextOf(v).trimmed();
    return number.isEmpty() ? QStringLiteral("(tanpa nomor)") : number;
}

} // namespace

// `where` is a condition on Paycheck under the alias p, its ?1, ?2 filled from `texts` in both
// statements. The old rows go first, so a second run replaces them. The count returned is of rows
// inserted, not deleted. No transaction is opened here, so the two statements stand or fall
// together only inside the caller's.
long long KeepPaidDays(ado::Connection& db, const QString& where, const QStringList& texts)
{
    RunNative(db, QStringLiteral("DELETE FROM PaycheckDay WHERE SalaryNo IN (SELECT p.SalaryNo FROM Paycheck p WHERE %1)").arg(where),
              texts);
    return RunNative(db, ado::KeepPaidDaysSql(where), texts);
}

namespace detail {

PaidBase KeptPaidOf(ado::Connection& db, const QString& nip, const QDate& day)
{
    PaidBase paid;
    if (!day.isValid() || nip.trimmed().isEmpty())
        return paid;
    // The first of his finished pay checks holding the day (as PaidDayOf names it), and
    // whether it keeps any day.
    const auto checks = Rows(db,
                             QStringLiteral("select paid.SalaryNo, paid.PaycheckNo, paid.PayPeriod, exists (select 1 from "
                                            "PaycheckDay a where a.SalaryNo=paid.SalaryNo) from ")
                                 + cardrule::PaidChecksSql(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"))
                                 + QStringLiteral(" order by paid.SalaryNo"),
                             {Variant(nip.trimmed()), Variant::fromDate(day), Variant::fromDate(day.addDays(1))});
    if (checks.empty())
        return paid;
    const auto& c = checks[0];
    paid.number = NumberText(c[1]);
    paid.period = TextOf(c[2]).trimmed();
    // A pay check without a single kept day gives its number and period only, so that "no record"
    // is not taken for "paid nothing".
    if (Same(NumberOf(c[3]), 0))
        return paid;
    // Its record of the day; none: the day had no card, and it paid nothing for it.
    paid.kept = true;
    paid.price = 0.0;
    paid.meal = 0.0;
    const auto kept = Rows(db,
                           QStringLiteral("select TCID, NormalAmount, TotalUangMakan, OTHours, OTAmount from PaycheckDay "
                                          "where SalaryNo=? and Tanggal=?"),
                           {c[0], Variant(DayKey(day))});
    if (!kept.empty())
        TakeKept(paid, kept[0], 0);
    return paid;
}

} // namespace detail

bool PaidDays::Holds(const QDate& day) const
{
    // QDate::daysTo gives 0 for an invalid date, which would pass for the first day without this
    // check.
    if (!m_first.isValid() || !day.isValid())
        return false;
    const qint64 i = m_first.daysTo(day);
    return i >= 0 && i < qint64(m_paid.size()) && m_paid[size_t(i)];
}

PaidFigures PaidDays::On(const QDate& day) const
{
    if (!Holds(day))
        return PaidFigures{};
    // Holds has already proved the index in range, and m_check is as long as m_paid.
    const int check = m_check[size_t(m_first.daysTo(day))];
    if (check < 0)
        return PaidFigures{};
    const Check& c = m_checks[size_t(check)];
    // A day with its own record gives that; another day of the pay check falls back on the figures
    // common to the whole check.
    if (const auto it = c.days.find(day); it != c.days.end())
        return it->second;
    return c.figures;
}

PaidDays PaidDaysOf(ado::Connection& db, const QString& nip, const QDate& first, const QDate& last)
{
    PaidDays paid;
    // The result returned here has no m_first, so Holds says no to whatever day it is asked.
    if (!first.isValid() || !last.isValid() || last < first || nip.trimmed().isEmpty())
        return paid;
    paid.m_first = first;
    // Both ends count: from the 1st to the 7th daysTo gives 6, so there are 7 slots.
    paid.m_paid.assign(size_t(first.daysTo(last) + 1), false);
    paid.m_check.assign(paid.m_paid.size(), -1);
    // His pay checks that hold any of the days, their dates as stored; each day then by the
    // reading's own comparisons of the stored texts with the day's and the next day's.
    const auto stored = [](const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd 00:00:00")); };
    const ado::Parameters bounds{Variant(nip.trimmed()), Variant::fromDate(first), Variant::fromDate(last.addDays(1))};
    const QString checks = cardrule::PaidChecksSql(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"));
    std::map<long long, int> bySalaryNo;
    for (const auto& check : Rows(db,
                                  QStringLiteral("select paid.PeriodStart & '', paid.PeriodEnd & '', paid.SalaryNo, "
                                                 "paid.PaycheckNo, paid.PayPeriod, exists (select 1 from "
                                                 "PaycheckDay a where a.SalaryNo=paid.SalaryNo) from ")
                                      + checks + QStringLiteral(" order by paid.SalaryNo"),
                                  bounds)) {
        const QString start = TextOf(check[0]), end = TextOf(check[1]);
        PaidDays::Check c;
        c.figures.number = NumberText(check[3]);
        c.figures.period = TextOf(check[4]).trimmed();
        if (!Same(NumberOf(check[5]), 0))
            c.figures.kept = true, c.figures.price = 0.0, c.figures.meal = 0.0;
        // Taken before the push_back, so it is the position the check is about to get.
        const int index = int(paid.m_checks.size());
        bySalaryNo[check[2].toLong()] = index;
        paid.m_checks.push_back(std::move(c));
        for (size_t i = 0; i < paid.m_paid.size(); ++i) {
            const QDate day = first.addDays(qint64(i));
            // Fixed-width texts compare as moments. A check stored from the 3rd 00:00:00 to the
            // 5th 00:00:00 holds the 5th, its end being equal to that midnight, but not the 2nd,
            // its start not being below the 3rd's.
            if (end >= stored(day) && start < stored(day.addDays(1))) {
                paid.m_paid[i] = true;
                if (paid.m_check[i] < 0)
                    paid.m_check[i] = index;   // named by the first, as PaidDayOf names it
            }
        }
    }
    if (paid.m_checks.empty())
        return paid;
    // What those pay checks kept for the days, in one more statement.
    for (const auto& row : Rows(db,
                                QStringLiteral("select k.SalaryNo, k.Tanggal, k.TCID, k.NormalAmount, k.TotalUangMakan, "
                                               "k.OTHours, k.OTAmount from PaycheckDay k where k.SalaryNo in (select "
                                               "paid.SalaryNo from ")
                                    + checks + QStringLiteral(") and k.Tanggal>=? and k.Tanggal<=?"),
                                {Variant(nip.trimmed()), Variant::fromDate(first), Variant::fromDate(last.addDays(1)),
                                 Variant(DayKey(first)), Variant(DayKey(last))})) {
        const auto it = bySalaryNo.find(row[0].toLong());
        if (it == bySalaryNo.end())
            continue;
        PaidDays::Check& c = paid.m_checks[size_t(it->second)];
        // Starting from the check's common figures carries its number and period into the day's
        // record; TakeKept then overwrites the rest.
        PaidFigures figures = c.figures;
        TakeKept(figures, row, 2);
        // Parsed back to a QDate because On looks the day up by date; the format must stay that of
        // DayKey.
        c.days[QDate::fromString(TextOf(row[1]), QStringLiteral("yyyy-MM-dd"))] = figures;
    }
    return paid;
}

} // namespace cardstore
