// The saves of the records the card rule reads at a site's size, with the terminal punching
// meanwhile: an open month of every employee's cards (31 days, a card each day), shift S2
// planned for everyone from the 20th to the 31st, and the years before it paid. Timed, each
// from the record's Save to its return (what the clerk waits for): S2's clock-out moved,
// which queues the days planned on it; the pricing of that queue in batches (as the desktop
// program runs it after the save, with its progress); a new shift no day names; the working
// day's JamAwal; one employee's wage. Beside them the bare engine's UPDATE of the same days
// as S2's (one statement over the cards of the 20th to the 31st, one commit). The terminal's
// punches during the saves and the pricing: how many, how many refused, their latency.
// Then a wage, a hire date, a new employee, a new shift, a new period and ten grid rows, each
// beside its bare write, in every state of the kept verdicts of the paid periods: every one
// kept, after a leaver's delete, just after an update (none found yet) and with one trigger
// that keeps them missing (then made again by the start's mending, and found again).
// Last, March paid, its pay checks deleted at once to run it again (DeleteList, the freed
// days queued) and the queue priced, beside the bare engine's DELETE of the same pay checks
// and one INSERT ... SELECT of their days into the queue, one commit.
//
//   bench_rule_input_save [employees = 10000] [--years Y = 1] [--rounds N = 1]

#include "Connect.h"
#include "Employee.h"
#include "Globals.h"
#include "Paycheck.h"
#include "PeriodId.h"
#include "Shift.h"
#include "history.h"
#include "interleave.h"
#include "support.h"
#include "system_variable.h"
#include "terminal_punches.h"

#include "cardstore.h"

#include "ado/recordset.h"

#include "ui/msgbox.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>

using rekamor::Variant;

namespace {

QString Nip(int i)
{
    return QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0'));
}

bool Bare(const QString& path, const char* sql, double* seconds = nullptr)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK;
    sqlite3_busy_timeout(db, 10000);
    bench::Clock clock;
    ok = ok && sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (seconds)
        *seconds = clock.Elapsed().wall;
    if (!ok)
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

// The bare reference of a save: the record's statement `sql` plus one INSERT ... SELECT of the
// same days (`days`, a select of NIP and day; none when empty) into the queue, one commit;
// the queue emptied after, untimed.
double BareWithDays(const QString& path, const QByteArray& sql, const QByteArray& days)
{
    double seconds = -1;
    QByteArray all = "BEGIN IMMEDIATE; " + sql + "; ";
    if (!days.isEmpty())
        all += "INSERT INTO UpgradeReprice (NIP, Tanggal) " + days + "; ";
    all += "COMMIT";
    if (!Bare(path, all.constData(), &seconds) || !Bare(path, "DELETE FROM UpgradeReprice"))
        return -1;
    return seconds;
}

// March's cards (h, d) of the employees `which` keeps that no finished pay check of theirs pays.
QByteArray MarchDaysWhere(const QByteArray& which)
{
    return "SELECT h.NIP, d.Tanggal FROM TimeCardHeader h JOIN TimeCardDetail d ON d.TCID = h.TCID WHERE h.TCID >= "
           "'T20260301' AND h.TCID < 'T20260401' AND " + which + " AND NOT EXISTS (SELECT 1 FROM Paycheck k WHERE "
           "k.EmployeeID = h.NIP AND k.PeriodEnd >= d.Tanggal AND k.PeriodStart <= d.Tanggal AND (k.RunUnfinished = 0 OR "
           "k.RunUnfinished IS NULL))";
}

// The employees, the shifts, and S2 planned for everyone from 20 to 31 March.
bool AddSite(const QString& path, const QStringList& nips)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db,
                        "INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('G', '1899-12-30 08:00:00', '1899-12-30 17:00:00'), "
                        "('S2', '1899-12-30 07:00:00', '1899-12-30 15:00:00')",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* employee = nullptr;
    sqlite3_stmt* plan = nullptr;
    ok = ok
        && sqlite3_prepare_v2(db, "INSERT INTO Employee (NIP, Nama, Status, GP, RateOT, TMakan, EmpType, Dept, HiredDate) "
                                  "VALUES (?, ?, 'TK', 150000, 20000, 15000, 'HRN', 'PRD', NULLIF(?, ''))",
                              -1, &employee, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES (?, ?, 'S2')", -1, &plan, nullptr)
            == SQLITE_OK;
    for (const QString& n : nips) {
        // The first employee saved without a hire date, the last hired on 20 March 2026, the
        // others years ago.
        const QByteArray nip = n.toUtf8(), name = "Karyawan " + nip;
        const QByteArray hired = n == nips.first() ? QByteArray()
            : n == nips.last()                     ? QByteArray("2026-03-20 00:00:00")
                                                   : QByteArray("2018-01-08 00:00:00");
        ok = ok && bench::history::Step(db, employee, {nip, name, hired});
        for (int day = 20; ok && day <= 31; ++day)
            ok = bench::history::Step(db, plan, {nip, bench::history::Stored(QDate(2026, 3, day))});
    }
    sqlite3_finalize(employee);
    sqlite3_finalize(plan);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The processor time of the last save Timed, beside its wall time.
double g_cpu = 0;

double Timed(const std::function<bool()>& save, bool* saved)
{
    bench::Clock clock;
    *saved = save();
    const bench::Span spent = clock.Elapsed();
    g_cpu = spent.cpu;
    return spent.wall;
}

long long Count(const QString& sql)
{
    ado::Recordset rs;
    rs.Open(sql, *rekamor::SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    return rs.Eof() ? 0 : rs[0].Value().toLong();
}

// The saves as the screens make them: a new employee (hired 1 April 2026, no day of his yet),
// a new night shift no day names, a new period of 2027 with no card in its days, and ten
// wages raised in Daftar Karyawan's grid, saved at once.
bool NewEmployee(const QString& nip)
{
    Employee e;
    e.SetNIP(nip);
    e.SetNama(QStringLiteral("Karyawan Baru"));
    e.SetEmpType(QStringLiteral("HRN"));
    e.SetGP(150000);
    e.SetHiredDate(variant::DateSerial(2026, 4, 1));
    return e.Save();
}

bool NewShift(const QString& code)
{
    Shift shift;
    shift.SetCode(code);
    shift.SetTimeIn(Variant::fromStorageDateText(QStringLiteral("1899-12-30 22:00:00")).toDate());
    shift.SetTimeOut(Variant::fromStorageDateText(QStringLiteral("1899-12-30 06:00:00")).toDate());
    return shift.Save();
}

bool NewPeriod(int year, int month)
{
    PeriodId period;
    period.SetPeriodID(period.NextId());
    period.SetKet(QStringLiteral("%1%2").arg(year).arg(month, 2, 10, QLatin1Char('0')));
    period.SetDateStart(variant::DateSerial(year, month, 1));
    period.SetDateEnd(variant::DateSerial(year, month, QDate(year, month, 1).daysInMonth()));
    return period.Save();
}

bool TenWages(const QStringList& ten, double gp)
{
    const auto list = Employee().LoadList(QStringLiteral("WHERE NIP IN ('%1')").arg(ten.join(QStringLiteral("', '"))));
    if (!list || list->Count() != ten.size())
        return false;
    const int column = Employee::Definition().IndexOf(QStringLiteral("GP"));
    for (int row = 1; row <= list->Count(); ++row)
        list->SetData(column + 1, row, Variant(gp));   // the grid's columns count from 1
    return list->Save();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (bench::IsTerminalChild(argc, argv))
        return bench::RunTerminal(argv);
    const auto [employees, years, rounds] = bench::ParseSiteArguments(argc, argv, {10000, 7, 1});
    bench::PrintLoad();
    QStringList nips;
    for (int i = 0; i < employees; ++i)
        nips << Nip(i);
    for (int round = 1; round <= rounds; ++round) {
        QTemporaryDir dir;
        const QString path = bench::FreshDatabase(dir, "bench_rule_input_save");
        const QDate march(2026, 3, 1);
        // The years before March paid, March's cards made and not yet paid.
        bench::Clock made;
        if (path.isEmpty() || !AddSite(path, nips) || !bench::AddHistory(path, nips, march.addYears(-years), march.addMonths(1))
            || !Bare(path, "DELETE FROM Paycheck WHERE PayPeriod='202603'"))
            return 1;
        std::printf("the file made in %.0f s\n", made.Elapsed().wall);
        // The late joiner's cards from his hire date on only.
        const QByteArray late = nips.last().toUtf8(), undated = nips.first().toUtf8();
        if (!Bare(path, QByteArray("BEGIN IMMEDIATE; DELETE FROM TimeCardDetail WHERE TCID >= 'T20260301' AND TCID < "
                                   "'T20260320' AND TCID LIKE '%" + late + "'; DELETE FROM TimeCardHeader WHERE TCID >= "
                                   "'T20260301' AND TCID < 'T20260320' AND NIP = '" + late + "'; COMMIT").constData()))
            return 1;
        rekamor::Connect connect;
        if (!connect.Connect(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Mode=Share Deny None;").arg(path)))
            return 1;
        QStringList told;
        ui::SetMsgBoxResponder([&told](const ui::MsgBoxCall& call) {
            told << call.prompt;
            return int(ui::vbOK);
        });
        std::printf("round %d: %d employees, March 2026 open (%lld cards), %d year(s) paid before it (%lld periods in all), "
                    "%s hired 20 March, %s without a hire date, %.0f MB in %s\n",
                    round, employees, Count(QStringLiteral("SELECT count(*) FROM TimeCardHeader WHERE TCID >= 'T20260301'")),
                    years, Count(QStringLiteral("SELECT count(*) FROM PeriodID")), late.constData(), undated.constData(),
                    QFileInfo(path).size() / 1048576.0, qPrintable(dir.path()));

        bench::TerminalPunches terminal(path, nips.mid(0, 4));
        bool saved = false;
        const auto line = [&](const char* what, double seconds, long long queued) {
            std::printf("  %-58s %7.3f s  (processor %.3f s) %s, %lld days queued\n", what, seconds, g_cpu,
                        saved ? "saved" : "NOT SAVED", queued);
            for (const QString& box : told)
                std::printf("    box: %s\n", qPrintable(QString(box).replace(QLatin1Char('\n'), QLatin1Char(' '))));
            told.clear();
            std::fflush(stdout);
        };
        const QString queue = QStringLiteral("SELECT count(*) FROM UpgradeReprice");

        // S2's clock-out 15:00 -> 20:00: its 12 planned days of every employee are queued.
        double seconds = Timed(
            [] {
                Shift s2;
                return s2.LoadCode(QStringLiteral("S2"))
                    && (s2.SetTimeOut(Variant::fromStorageDateText(QStringLiteral("1899-12-30 20:00:00")).toDate()), s2.Save());
            },
            &saved);
        line("Shift S2 TimeOut saved (its days queued)", seconds, Count(queue));

        // The queue priced in batches, as the desktop program does after the save.
        bench::Clock pricing;
        const cardstore::UpgradePricing priced = cardstore::PriceUpgradedDays(*rekamor::SharedConnection());
        std::printf("  %-58s %7.3f s  %d left, %lld cards of 20-31 March without overtime\n",
                    "the queued days priced in batches", pricing.Elapsed().wall, priced.left,
                    Count(QStringLiteral("SELECT count(*) FROM TimeCardHeader WHERE TCID >= 'T20260320' AND "
                                         "TCID < 'T20260401' AND OTHours = 0")));

        // The bare engine: one UPDATE of the same days as S2's save, one commit.
        double bare = 0;
        if (!Bare(path,
                  "BEGIN IMMEDIATE; UPDATE TimeCardHeader SET OTAmount = OTAmount + 0 WHERE TCID >= 'T20260320' AND "
                  "TCID < 'T20260401'; COMMIT",
                  &bare))
            return 1;
        std::printf("  %-58s %7.3f s  (bare reference)\n", "bare UPDATE of the cards of 20-31 March", bare);
        const auto reference = [&](const char* what, double seconds) {
            std::printf("  %-58s %7.3f s  (bare reference)\n", what, seconds);
            std::fflush(stdout);
            return seconds >= 0;
        };
        if (!reference("bare S2 UPDATE + INSERT of its 120,000 days into the queue",
                       BareWithDays(path, "UPDATE Shift SET TimeOut = TimeOut WHERE Code = 'S2'",
                                    "SELECT p.NIP, p.Tgl FROM ShiftEmployee p WHERE p.ShiftCode = 'S2' AND p.Tgl >= "
                                    "'2026-03-01' AND NOT EXISTS (SELECT 1 FROM Paycheck k WHERE k.EmployeeID = p.NIP AND "
                                    "k.PeriodEnd >= p.Tgl AND k.PeriodStart <= p.Tgl AND (k.RunUnfinished = 0 OR "
                                    "k.RunUnfinished IS NULL))")))
            return 1;

        seconds = Timed([] { return NewShift(QStringLiteral("N9")); }, &saved);
        line("a new shift N9 saved (no day names it)", seconds, Count(queue));
        if (!reference("bare INSERT of a shift (no day to queue)",
                       BareWithDays(path, "INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('N8', '1899-12-30 22:00:00', "
                                          "'1899-12-30 06:00:00')", QByteArray())))
            return 1;

        // The desktop program's start finds whether each period is wholly paid, one transaction
        // a period, kept from then on until a pay check, card, plan row or employee of its days
        // is written.
        {
            bench::Clock found;
            const int periods = cardstore::KeepPaidVerdicts(*rekamor::SharedConnection());
            std::printf("  %-58s %7.3f s  (processor %.3f s) %d periods\n", "the start finds each period wholly paid or not",
                        found.Elapsed().wall, found.Elapsed().cpu, periods);
        }
        seconds = Timed(
            [] {
                system_variable start;
                return start.LoadByVarName(QStringLiteral("JamAwal"))
                    && (start.SetVarValue(QStringLiteral("07:30")), start.Save());
            },
            &saved);
        line("JamAwal 08:00 -> 07:30 saved (the unplanned days queued)", seconds, Count(queue));
        Bare(path, "DELETE FROM UpgradeReprice");

        seconds = Timed(
            [] {
                system_variable end;
                return end.LoadByVarName(QStringLiteral("JamAkhir"))
                    && (end.SetVarValue(QStringLiteral("16:00")), end.Save());
            },
            &saved);
        line("JamAkhir 17:00 -> 16:00 saved (the unplanned days queued)", seconds, Count(queue));
        Bare(path, "DELETE FROM UpgradeReprice");
        if (!reference("bare JamAkhir UPDATE + INSERT of the same days",
                       BareWithDays(path, "UPDATE system_variable SET VarValue = VarValue WHERE VarName = 'JamAkhir'",
                                    MarchDaysWhere("NOT EXISTS (SELECT 1 FROM ShiftEmployee p JOIN Shift s ON s.Code = "
                                                   "p.ShiftCode WHERE p.NIP = h.NIP AND p.Tgl = d.Tanggal)"))))
            return 1;

        seconds = Timed(
            [] {
                Employee e;
                return e.Load(Variant(QStringLiteral("E00007"))) && (e.SetGP(160000), e.Save());
            },
            &saved);
        line("employee E00007's wage raised (his 31 days priced)", seconds, Count(queue));
        if (!reference("bare wage UPDATE + INSERT of his 31 days",
                       BareWithDays(path, "UPDATE Employee SET GP = 160000 WHERE NIP = 'E00007'",
                                    MarchDaysWhere("h.NIP = 'E00007'"))))
            return 1;

        seconds = Timed([] { return NewEmployee(QStringLiteral("N0001")); }, &saved);
        line("a new employee N0001 saved (no day of his yet)", seconds, Count(queue));
        if (!reference("bare INSERT of an employee (no day to queue)",
                       BareWithDays(path, "INSERT INTO Employee (NIP, Nama, EmpType, GP, HiredDate) VALUES ('N0002', "
                                          "'Karyawan Baru', 'HRN', 150000, '2026-04-01 00:00:00')", QByteArray())))
            return 1;

        seconds = Timed([] { return NewPeriod(2026, 6); }, &saved);
        line("a new period 202606 saved (no card in its days)", seconds, Count(queue));
        if (!reference("bare INSERT of a period (no day to queue)",
                       BareWithDays(path, "INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) SELECT max(PeriodID) + 1, "
                                          "'202607', '2026-07-01 00:00:00', '2026-07-31 00:00:00' FROM PeriodID", QByteArray())))
            return 1;

        // Ten rows of Daftar Karyawan's grid: ten wages raised, saved at once as the grid saves.
        QStringList ten;
        for (int i = 10; i < 20 && i < nips.size(); ++i)
            ten << nips[i];
        seconds = Timed([&ten] { return TenWages(ten, 170000); }, &saved);
        line("ten wages raised in the employees' grid, saved at once", seconds, Count(queue));
        const QByteArray tenIn = "('" + ten.join(QStringLiteral("', '")).toUtf8() + "')";
        if (!reference("bare ten wage UPDATEs + INSERT of their 310 days",
                       BareWithDays(path, "UPDATE Employee SET GP = 170000 WHERE NIP IN " + tenIn,
                                    MarchDaysWhere("h.NIP IN " + tenIn))))
            return 1;


        bench::PrintLatency("the saves and the pricing", terminal.Finish());

        // The saves beside their bare writes in every state of the kept verdicts: every one
        // kept; after a leaver's delete; just after an update (none found yet); one trigger
        // that keeps them missing. No save judges a period: the verdicts' rows after each
        // state's saves are as before them.
        const QString verdicts = QStringLiteral("SELECT count(*) FROM PaidPeriod");
        const auto states = [&](int k, const char* state) {
            std::printf(" %s: %lld verdicts kept\n", state, Count(verdicts));
            const QByteArray wageNip = Nip(20 + k).toUtf8(), hiredNip = Nip(30 + k).toUtf8();
            const long long before = Count(verdicts);
            // One employee's column saved (`set` on his record), beside the bare UPDATE of it
            // and the INSERT of his March days.
            const auto employeeSave = [&](const char* what, const char* bareWhat, const QByteArray& nip, const char* column,
                                          const std::function<void(Employee&)>& set) {
                seconds = Timed(
                    [&] {
                        Employee e;
                        return e.Load(Variant(QString::fromUtf8(nip))) && (set(e), e.Save());
                    },
                    &saved);
                line(what, seconds, Count(queue));
                return reference(bareWhat, BareWithDays(path,
                                                        QByteArray("UPDATE Employee SET ") + column + " = " + column
                                                            + " WHERE NIP = '" + nip + "'",
                                                        MarchDaysWhere("h.NIP = '" + nip + "'")));
            };
            if (!employeeSave("  a wage raised (his 31 days priced)", "  bare wage UPDATE + INSERT of his 31 days", wageNip,
                              "GP", [k](Employee& e) { e.SetGP(160000 + 1000 * k); })
                || !employeeSave("  a hire date moved (his 31 days priced)", "  bare hire date UPDATE + INSERT of his 31 days",
                                 hiredNip, "HiredDate",
                                 [k](Employee& e) { e.SetHiredDate(variant::DateSerial(2018, 1, 1 + k)); }))
                return false;
            seconds = Timed([k] { return NewEmployee(QStringLiteral("N1%1").arg(k, 3, 10, QLatin1Char('0'))); }, &saved);
            line("  a new employee saved (no day of his yet)", seconds, Count(queue));
            if (!reference("  bare INSERT of an employee",
                           BareWithDays(path, QStringLiteral("INSERT INTO Employee (NIP, Nama, EmpType, GP, HiredDate) VALUES "
                                                             "('N2%1', 'Karyawan Baru', 'HRN', 150000, '2026-04-01 00:00:00')")
                                                  .arg(k, 3, 10, QLatin1Char('0'))
                                                  .toUtf8(),
                                        QByteArray())))
                return false;
            seconds = Timed([k] { return NewShift(QStringLiteral("M%1").arg(k)); }, &saved);
            line("  a new shift saved (no day names it)", seconds, Count(queue));
            if (!reference("  bare INSERT of a shift",
                           BareWithDays(path, QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('B%1', "
                                                             "'1899-12-30 22:00:00', '1899-12-30 06:00:00')")
                                                  .arg(k)
                                                  .toUtf8(),
                                        QByteArray())))
                return false;
            seconds = Timed([k] { return NewPeriod(2027, 2 * k + 1); }, &saved);
            line("  a new period saved (no card in its days)", seconds, Count(queue));
            if (!reference("  bare INSERT of a period",
                           BareWithDays(path, QStringLiteral("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) SELECT "
                                                             "max(PeriodID) + 1, '20270%1', '2027-0%1-01 00:00:00', "
                                                             "'2027-0%1-28 00:00:00' FROM PeriodID")
                                                  .arg(2 * k + 2)
                                                  .toUtf8(),
                                        QByteArray())))
                return false;
            QStringList rows;
            for (int i = 40 + 10 * k; i < 50 + 10 * k && i < nips.size(); ++i)
                rows << nips[i];
            seconds = Timed([&rows, k] { return TenWages(rows, 170000 + 1000 * k); }, &saved);
            line("  ten wages raised in the employees' grid, saved at once", seconds, Count(queue));
            const QByteArray in = "('" + rows.join(QStringLiteral("', '")).toUtf8() + "')";
            if (!reference("  bare ten wage UPDATEs + INSERT of their 310 days",
                           BareWithDays(path, "UPDATE Employee SET GP = GP WHERE NIP IN " + in, MarchDaysWhere("h.NIP IN " + in))))
                return false;
            std::printf("  verdicts kept before the saves %lld, after them %lld\n", before, Count(verdicts));
            return true;
        };
        bench::TerminalPunches statesTerminal(path, nips.mid(12, 4));
        {
            bench::Clock found;
            const int periods = cardstore::KeepPaidVerdicts(*rekamor::SharedConnection());
            std::printf("  %-58s %7.3f s  %d periods\n", "the start finds the periods not kept", found.Elapsed().wall, periods);
        }
        if (!states(0, "every verdict kept"))
            return 1;
        // A leaver (every pay check of his made) deleted, as Daftar Karyawan deletes him.
        const QByteArray leaver = nips[employees - 2].toUtf8();
        if (!Bare(path, "DELETE FROM UpgradeReprice") || !Bare(path, QByteArray("DELETE FROM Employee WHERE NIP = '" + leaver + "'").constData(), &seconds))
            return 1;
        std::printf("  %-58s %7.3f s\n", "the leaver's employee row deleted", seconds);
        if (!states(1, "after the leaver's delete"))
            return 1;
        // Just after an update: the verdicts not yet found again.
        if (!Bare(path, "DELETE FROM PaidPeriod") || !states(2, "just after an update (no verdict found yet)"))
            return 1;
        // One trigger missing (another tool dropped it): the saves keep none, and the start
        // makes it again and finds every period from none.
        {
            cardstore::KeepPaidVerdicts(*rekamor::SharedConnection());
            if (!Bare(path, "DROP TRIGGER PaidPeriod_PlanMade") || !states(3, "one trigger missing (PaidPeriod_PlanMade)"))
                return 1;
            bench::Clock mended;
            const QString words = cardstore::MendPaidVerdictTriggers(*rekamor::SharedConnection());
            const int periods = cardstore::KeepPaidVerdicts(*rekamor::SharedConnection());
            std::printf("  %-58s %7.3f s  %d periods (%s)\n", "the start makes it again and finds the periods",
                        mended.Elapsed().wall, periods, words.isEmpty() ? "nothing told" : "told");
        }
        Bare(path, "DELETE FROM UpgradeReprice");
        bench::PrintLatency("the saves in every state of the verdicts", statesTerminal.Finish());

        // March paid for all but the late joiner; the employee without a hire date is paid.
        if (!Bare(path, QByteArray("BEGIN IMMEDIATE; INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, "
                                   "PeriodEnd, RunUnfinished) SELECT '202603-' || NIP, NIP, '202603', '2026-03-01 00:00:00', "
                                   "'2026-03-31 00:00:00', 0 FROM Employee WHERE NIP <> '" + late + "' AND NIP LIKE 'E%'; "
                                   "COMMIT").constData()))
            return 1;
        std::printf("March paid for all but %s (hired 20 March), %s without a hire date\n", late.constData(),
                    undated.constData());
        bench::TerminalPunches paidTerminal(path, nips.mid(4, 4));   // others than before: no second clock-in
        seconds = Timed(
            [] {
                Shift s2;
                return s2.LoadCode(QStringLiteral("S2"))
                    && (s2.SetTimeOut(Variant::fromStorageDateText(QStringLiteral("1899-12-30 15:00:00")).toDate()), s2.Save());
            },
            &saved);
        line("Shift S2 TimeOut saved (the late joiner's days priced)", seconds, Count(queue));
        cardstore::PriceUpgradedDays(*rekamor::SharedConnection());
        double bareSeconds = 0;
        if (!Bare(path, QByteArray("BEGIN IMMEDIATE; UPDATE Shift SET TimeOut = TimeOut WHERE Code = 'S2'; INSERT INTO "
                                   "UpgradeReprice (NIP, Tanggal) SELECT NIP, Tgl FROM ShiftEmployee WHERE ShiftCode = 'S2' "
                                   "AND NIP = '" + late + "'; DELETE FROM UpgradeReprice; COMMIT").constData(),
                  &bareSeconds))
            return 1;
        std::printf("  %-58s %7.3f s  (bare reference)\n", "bare S2 UPDATE + INSERT of the same days", bareSeconds);

        seconds = Timed(
            [] {
                system_variable end;
                return end.LoadByVarName(QStringLiteral("JamAkhir"))
                    && (end.SetVarValue(QStringLiteral("17:00")), end.Save());
            },
            &saved);
        line("JamAkhir 16:00 -> 17:00 saved (no unpaid unplanned day)", seconds, Count(queue));
        if (!Bare(path, "BEGIN IMMEDIATE; UPDATE system_variable SET VarValue = VarValue WHERE VarName = 'JamAkhir'; COMMIT",
                  &bareSeconds))
            return 1;
        std::printf("  %-58s %7.3f s  (bare reference)\n", "bare JamAkhir UPDATE (no day to queue)", bareSeconds);

        seconds = Timed([] { return NewPeriod(2026, 8); }, &saved);
        line("a new period 202608 saved (no card in its days)", seconds, Count(queue));
        if (!Bare(path, "BEGIN IMMEDIATE; INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) SELECT max(PeriodID) + 1, "
                        "'202609', '2026-09-01 00:00:00', '2026-09-30 00:00:00' FROM PeriodID; COMMIT",
                  &bareSeconds))
            return 1;
        std::printf("  %-58s %7.3f s  (bare reference)\n", "bare INSERT of a period (no day to queue)", bareSeconds);
        bench::PrintLatency("the saves of the paid month", paidTerminal.Finish());

        // March's pay checks deleted to run it again: every paid day of March freed.
        bench::TerminalPunches deleteTerminal(path, nips.mid(8, 4));
        seconds = Timed([] { return Paycheck().DeleteList(QStringLiteral("WHERE PayPeriod='202603'")); }, &saved);
        line("March's pay checks deleted at once (freed days queued)", seconds, Count(queue));
        bench::PrintLatency("the delete of March's pay checks", deleteTerminal.Finish());
        bench::Clock freed;
        const cardstore::UpgradePricing repriced = cardstore::PriceUpgradedDays(*rekamor::SharedConnection());
        std::printf("  %-58s %7.3f s  %d left\n", "the freed days priced in batches", freed.Elapsed().wall, repriced.left);
        if (!Bare(path, QByteArray("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, "
                                   "RunUnfinished) SELECT '202603-' || NIP, NIP, '202603', '2026-03-01 00:00:00', "
                                   "'2026-03-31 00:00:00', 0 FROM Employee WHERE NIP <> '" + late + "' AND NIP LIKE 'E%'").constData())
            || !Bare(path,
                     "BEGIN IMMEDIATE; DELETE FROM Paycheck WHERE PayPeriod = '202603'; INSERT INTO UpgradeReprice (NIP, "
                     "Tanggal) SELECT DISTINCT h.NIP, d.Tanggal FROM TimeCardHeader h JOIN TimeCardDetail d ON d.TCID = "
                     "h.TCID WHERE h.TCID >= 'T20260301' AND h.TCID < 'T20260401'; DELETE FROM UpgradeReprice; COMMIT",
                     &bareSeconds))
            return 1;
        std::printf("  %-58s %7.3f s  (bare reference)\n", "bare DELETE + INSERT of the freed days into the queue", bareSeconds);
        ui::SetMsgBoxResponder(nullptr);
    }
    return 0;
}
