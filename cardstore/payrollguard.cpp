/*
 * Tests a change to a card, a plan record or a hire date against the runs that hold pay periods
 * and against pay checks already made. PeriodsOf turns a day into period codes, and RunLock is
 * asked about each code for the connection's data source. The two Guard functions stop the caller
 * by throwing ErrCardRefused, while HireDateRefusal and RunHoldingPeriod hand back words that the
 * caller must test for empty. The SQL here only reads, so the caller's transaction decides what is
 * kept.
 */
#include "payrollguard.h"

#include "paycheckmatch.h"
#include "runlock.h"

#include "ado/recordset.h"
#include "variant/variant.h"

namespace cardstore {

namespace {

using variant::Variant;

QString Text(const Variant& v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// The codes of the pay periods whose days hold `day`.
QStringList PeriodsOf(ado::Connection& db, const QDate& day)
{
    // Both ends of a period count as its days. The first ten characters of the stored dates are
    // compared as yyyy-MM-dd text, whose order is date order, so a time of day behind the date has
    // no effect: 2026-03-31 is still inside a period ending that day.
    const QString text = day.toString(QStringLiteral("yyyy-MM-dd"));
    ado::Recordset rs;
    rs.Open(QStringLiteral("select Ket from PeriodID where left(DateStart,10)<=? and left(DateEnd,10)>=? "
                           "order by Ket"),
            db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(text), Variant(text)});
    QStringList codes;
    // A period row with a blank code is passed over, since locks and pay checks are looked up by
    // code.
    for (; !rs.Eof(); rs.MoveNext())
        if (const QString code = Text(rs[0].Value()).trimmed(); !code.isEmpty())
            codes << code;
    return codes;
}

// Whether period `code` had its payroll run (HadItsRun: a hand-made pay check, an advance,
// is no run) while employee `nip`, who has no pay check of it, names an employee: his cards
// of it are not paid until the next run, which pays an employee with cards (UnpaidEmployees).
bool PaidWithout(ado::Connection& db, const QString& nip, const QString& code)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("select count(*) from Employee where NIP=?"), db, ado::adOpenForwardOnly,
            ado::adLockReadOnly, -1, {Variant(nip)});
    // An NIP that table Employee doesn't hold gives a count of 0, so nobody is told to remake a
    // pay check for it.
    const bool known = !rs.Eof() && rs[0].Value().toLong() != 0;
    rs.Close();
    return known && HadItsRun(db, code);
}

} // namespace

QString GuardDayAgainstPayroll(Inputs& inputs, const QString& tcid, const QString& nip, const QDate& day)
{
    if (!day.isValid())
        return QString();
    ado::Connection& db = inputs.Db();
    const QStringList codes = PeriodsOf(db, day);
    // This comes before the test for a blank NIP, so a card without an employee is refused too
    // while the payroll runs. Where periods overlap, one running period is enough to refuse.
    for (const QString& code : codes)
        if (RunLock::Running(db.DataSource(), code, RunLock::Job::Payroll))
            throw variant::VbError(ErrCardRefused, RunLock::RunningMessage(code, RunLock::Job::Payroll)
                                                       + QStringLiteral("\nKartu %1 tidak disimpan.").arg(tcid));
    if (nip.trimmed().isEmpty())
        return QString();
    QStringList told;
    // A pay check holding the day settles the matter with one message. Only without one are the
    // day's periods asked one by one, and each that had its run adds its own text.
    if (const PaidDay paid = PaidDayOf(db, nip.trimmed(), day); !paid.number.isEmpty())
        told << QStringLiteral("Perubahan kartu %1 (NIP %2, %3) disimpan, tetapi slip gaji %4 periode %5 sudah dibuat dan "
                               "tidak memuat perubahan ini.\nSupaya terbayar: %6")
                    .arg(tcid, nip.trimmed(), day.toString(QStringLiteral("dd/MM/yyyy")), paid.number, paid.period,
                         RemakeAdvice(paid.period));
    else
        for (const QString& code : codes)
            if (PaidWithout(db, nip.trimmed(), code))
                told << QStringLiteral("Kartu %1 (NIP %2, %3) disimpan, tetapi slip gaji periode %4 sudah dibuat dan NIP %2 "
                                       "belum punya slip gaji (belum dibayar).\nSupaya terbayar: %5")
                            .arg(tcid, nip.trimmed(), day.toString(QStringLiteral("dd/MM/yyyy")), code, RemakeAdvice(code));
    return told.join(QLatin1Char('\n'));
}

void GuardDayAgainstJobs(ado::Connection& db, const QDate& day, const QString& what)
{
    if (!day.isValid())
        return;
    // Unlike the card guard, this stops for the generator and the pricing job as well as the
    // payroll run.
    for (const QString& code : PeriodsOf(db, day))
        if (const QString run = RunHoldingPeriod(db, code); !run.isEmpty())
            throw variant::VbError(ErrCardRefused, run + QStringLiteral("\n%1 tidak disimpan.").arg(what));
}

QString HireDateRefusal(ado::Connection& db, const QString& nip, const QDate& before, const QDate& hired)
{
    // A save that leaves the hire date as it was is never held up by a run.
    if (before == hired)
        return QString();
    const auto text = [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    const QString from = before.isValid() && hired.isValid() ? text(std::min(before, hired)) : QString();
    // With both dates valid this is the later one; with one missing, it is the one that is there.
    // Both missing has already returned above as no change.
    const QString to = text(!before.isValid() ? hired : !hired.isValid() ? before : std::max(before, hired));
    ado::Recordset rs;
    // A period is reached when it ends on or after `from` and starts on or before `to`. A move
    // from 20 to 5 March gives 2026-03-05 and 2026-03-20: the period of 1-31 March is asked, one
    // starting on 1 April is not.
    rs.Open(QStringLiteral("select Ket from PeriodID where left(DateEnd,10)>=? and left(DateStart,10)<=? order by Ket"), db,
            ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(from), Variant(to)});
    for (; !rs.Eof(); rs.MoveNext())
        if (const QString code = Text(rs[0].Value()).trimmed();
            !code.isEmpty() && RunLock::Running(db.DataSource(), code, RunLock::Job::Payroll))
            return RunLock::RunningMessage(code, RunLock::Job::Payroll)
                + QStringLiteral("\nTanggal masuk NIP %1 tidak disimpan.").arg(nip.trimmed());
    return QString();
}

QString RunHoldingPeriod(ado::Connection& db, const QString& code)
{
    // The order decides whose words are given when several jobs hold the period: payroll first,
    // then the generator, then pricing.
    for (const RunLock::Job job : {RunLock::Job::Payroll, RunLock::Job::Generator, RunLock::Job::Pricing})
        if (RunLock::Running(db.DataSource(), code, job))
            return RunLock::RunningMessage(code, job);
    return QString();
}

PaidDay PaidDayOf(ado::Connection& db, const QString& nip, const QDate& day)
{
    // DayPaid alone decides whether the day is paid; the query below only finds the name to show
    // for it.
    if (!DayPaid(db, nip, day))
        return PaidDay{};
    // Named by the first of his finished pay checks holding the day.
    ado::Recordset rs;
    // The upper bound is the start of the next day, so a PeriodStart stored with a time of day
    // still counts. For 31 March the pay check must end at or after 31 March 00:00 and start
    // before 1 April.
    rs.Open(QStringLiteral("select PaycheckNo, PayPeriod from Paycheck p where p.EmployeeID=? and p.PeriodEnd>=? and "
                           "p.PeriodStart<? and %1 order by SalaryNo")
                .arg(cardrule::FinishedPayCheckSql(QStringLiteral("p"))),
            db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
            {Variant(nip.trimmed()), Variant::fromDate(day), Variant::fromDate(day.addDays(1))});
    if (rs.Eof())
        return PaidDay{};
    const QString number = Text(rs[0].Value()).trimmed();
    // Callers read an empty number as a day not paid, so a pay check without a number must be
    // given a text in its place.
    return PaidDay{number.isEmpty() ? QStringLiteral("(tanpa nomor)") : number, Text(rs[1].Value()).trimmed()};
}

} // namespace cardstore
