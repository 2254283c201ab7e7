// The saves of the records the card rule reads at a site's size, with the terminal punching
// meanwhile: an open month of every employee's cards (31 days, a card each day), shift S2
// planned for everyone from the 20th to the 31st, and the years before it paid. Timed, each
// from the record's Save to its return (what the clerk waits for): S2's clock-out moved,
// which queues the days planned on it; the pricing of that queue in batches (as the desktop
// program runs it after the save, with its progress); a new shift no day names; the working
// day's JamAwal; one employee's wage. Beside them the bare engine's UPDATE of the same days
// as S2's (one statement over the cards of the 20th to the 31st, one commit). The terminal's
// punches during the saves and the pricing: how many, how many refused, their latency.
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
        && sqlite3_prepare_v2(db, "INSERT INTO Employee (NIP, Nama, Status, GP, RateOT, TMakan, EmpType, Dept) VALUES "
                                  "(?, ?, 'TK', 150000, 20000, 15000, 'HRN', 'PRD')",
                              -1, &employee, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES (?, ?, 'S2')", -1, &plan, nullptr)
            == SQLITE_OK;
    for (const QString& n : nips) {
        const QByteArray nip = n.toUtf8(), name = "Karyawan " + nip;
        ok = ok && bench::history::Step(db, employee, {nip, name});
        for (int day = 20; ok && day <= 31; ++day)
            ok = bench::history::Step(db, plan, {nip, bench::history::Stored(QDate(2026, 3, day))});
    }
    sqlite3_finalize(employee);
    sqlite3_finalize(plan);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

double Timed(const std::function<bool()>& save, bool* saved)
{
    bench::Clock clock;
    *saved = save();
    return clock.Elapsed().wall;
}

long long Count(const QString& sql)
{
    ado::Recordset rs;
    rs.Open(sql, *rekamor::SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    return rs.Eof() ? 0 : rs[0].Value().toLong();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (bench::IsTerminalChild(argc, argv))
        return bench::RunTerminal(argv);
    const auto [employees, years, rounds] = bench::ParseSiteArguments(argc, argv, {10000, 1, 1});
    bench::PrintLoad();
    QStringList nips;
    for (int i = 0; i < employees; ++i)
        nips << Nip(i);
    for (int round = 1; round <= rounds; ++round) {
        QTemporaryDir dir;
        const QString path = bench::FreshDatabase(dir, "bench_rule_input_save");
        const QDate march(2026, 3, 1);
        // The years before March paid, March's cards made and not yet paid.
        if (path.isEmpty() || !AddSite(path, nips) || !bench::AddHistory(path, nips, march.addYears(-years), march.addMonths(1))
            || !Bare(path, "DELETE FROM Paycheck WHERE PayPeriod='202603'"))
            return 1;
        rekamor::Connect connect;
        if (!connect.Connect(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Mode=Share Deny None;").arg(path)))
            return 1;
        QStringList told;
        ui::SetMsgBoxResponder([&told](const ui::MsgBoxCall& call) {
            told << call.prompt;
            return int(ui::vbOK);
        });
        std::printf("round %d: %d employees, March 2026 open (%d cards), %d year(s) paid before it, %.0f MB in %s\n", round,
                    employees, employees * 31, years, QFileInfo(path).size() / 1048576.0, qPrintable(dir.path()));

        bench::TerminalPunches terminal(path, nips.mid(0, 4));
        bool saved = false;
        const auto line = [&](const char* what, double seconds, long long queued) {
            std::printf("  %-58s %7.3f s  %s, %lld days queued\n", what, seconds, saved ? "saved" : "NOT SAVED", queued);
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

        seconds = Timed(
            [] {
                Shift n9;
                n9.SetCode(QStringLiteral("N9"));
                n9.SetTimeIn(Variant::fromStorageDateText(QStringLiteral("1899-12-30 22:00:00")).toDate());
                n9.SetTimeOut(Variant::fromStorageDateText(QStringLiteral("1899-12-30 06:00:00")).toDate());
                return n9.Save();
            },
            &saved);
        line("a new shift N9 saved (no day names it)", seconds, Count(queue));

        seconds = Timed(
            [] {
                system_variable start;
                return start.LoadByVarName(QStringLiteral("JamAwal"))
                    && (start.SetVarValue(QStringLiteral("07:30")), start.Save());
            },
            &saved);
        line("JamAwal 08:00 -> 07:30 saved (the unplanned days queued)", seconds, Count(queue));
        cardstore::PriceUpgradedDays(*rekamor::SharedConnection());

        seconds = Timed(
            [] {
                Employee e;
                return e.Load(Variant(QStringLiteral("E00007"))) && (e.SetGP(160000), e.Save());
            },
            &saved);
        line("employee E00007's wage raised (his 31 days priced)", seconds, Count(queue));

        const bench::PunchLatency punches = terminal.Finish();
        bench::PrintLatency("the saves and the pricing", punches);

        // The bare engine: one UPDATE of the same days as S2's save, one commit.
        double bare = 0;
        if (!Bare(path,
                  "BEGIN IMMEDIATE; UPDATE TimeCardHeader SET OTAmount = OTAmount + 0 WHERE TCID >= 'T20260320' AND "
                  "TCID < 'T20260401'; COMMIT",
                  &bare))
            return 1;
        std::printf("  %-58s %7.3f s  (bare reference)\n", "bare UPDATE of the cards of 20-31 March", bare);
        if (!Bare(path,
                  "BEGIN IMMEDIATE; UPDATE Shift SET TimeOut = TimeOut WHERE Code = 'S2'; INSERT INTO UpgradeReprice (NIP, "
                  "Tanggal) SELECT NIP, Tgl FROM ShiftEmployee WHERE ShiftCode = 'S2'; DELETE FROM UpgradeReprice; COMMIT",
                  &bare))
            return 1;
        std::printf("  %-58s %7.3f s  (bare reference)\n", "bare S2 UPDATE + INSERT of its 120,000 days into the queue", bare);

        // March paid for all but a late joiner (hired 20 March, his cards from then on) and
        // one employee saved without a hire date, who is paid; everyone else hired in 2020.
        const QByteArray late = nips.last().toUtf8(), undated = nips.first().toUtf8();
        if (!Bare(path, QByteArray("BEGIN IMMEDIATE; UPDATE Employee SET HiredDate = '2020-01-06 00:00:00' WHERE NIP <> '"
                                   + undated + "'; UPDATE Employee SET HiredDate = '2026-03-20 00:00:00' WHERE NIP = '" + late
                                   + "'; DELETE FROM TimeCardDetail WHERE TCID >= 'T20260301' AND TCID < 'T20260320' AND "
                                     "TCID LIKE '%" + late + "'; DELETE FROM TimeCardHeader WHERE TCID >= 'T20260301' AND "
                                     "TCID < 'T20260320' AND NIP = '" + late + "'; INSERT INTO Paycheck (PaycheckNo, "
                                     "EmployeeID, PayPeriod, PeriodStart, PeriodEnd, RunUnfinished) SELECT '202603-' || NIP, "
                                     "NIP, '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 0 FROM Employee WHERE NIP "
                                     "<> '" + late + "'; COMMIT").constData()))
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
        double reference = 0;
        if (!Bare(path, QByteArray("BEGIN IMMEDIATE; UPDATE Shift SET TimeOut = TimeOut WHERE Code = 'S2'; INSERT INTO "
                                   "UpgradeReprice (NIP, Tanggal) SELECT NIP, Tgl FROM ShiftEmployee WHERE ShiftCode = 'S2' "
                                   "AND NIP = '" + late + "'; DELETE FROM UpgradeReprice; COMMIT").constData(),
                  &reference))
            return 1;
        std::printf("  %-58s %7.3f s  (bare reference)\n", "bare S2 UPDATE + INSERT of the same days", reference);

        seconds = Timed(
            [] {
                system_variable end;
                return end.LoadByVarName(QStringLiteral("JamAkhir"))
                    && (end.SetVarValue(QStringLiteral("16:00")), end.Save());
            },
            &saved);
        line("JamAkhir 17:00 -> 16:00 saved (no unpaid unplanned day)", seconds, Count(queue));
        if (!Bare(path, "BEGIN IMMEDIATE; UPDATE system_variable SET VarValue = VarValue WHERE VarName = 'JamAkhir'; COMMIT",
                  &reference))
            return 1;
        std::printf("  %-58s %7.3f s  (bare reference)\n", "bare JamAkhir UPDATE (no day to queue)", reference);

        seconds = Timed(
            [] {
                PeriodId june;
                june.SetPeriodID(june.NextId());
                june.SetKet(QStringLiteral("202606"));
                june.SetDateStart(variant::DateSerial(2026, 6, 1));
                june.SetDateEnd(variant::DateSerial(2026, 6, 30));
                return june.Save();
            },
            &saved);
        line("a new period 202606 saved (no card in its days)", seconds, Count(queue));
        if (!Bare(path, "BEGIN IMMEDIATE; INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) SELECT max(PeriodID) + 1, "
                        "'202607', '2026-07-01 00:00:00', '2026-07-31 00:00:00' FROM PeriodID; COMMIT",
                  &reference))
            return 1;
        std::printf("  %-58s %7.3f s  (bare reference)\n", "bare INSERT of a period (no day to queue)", reference);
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
                                   "'2026-03-31 00:00:00', 0 FROM Employee WHERE NIP <> '" + late + "'").constData())
            || !Bare(path,
                     "BEGIN IMMEDIATE; DELETE FROM Paycheck WHERE PayPeriod = '202603'; INSERT INTO UpgradeReprice (NIP, "
                     "Tanggal) SELECT DISTINCT h.NIP, d.Tanggal FROM TimeCardHeader h JOIN TimeCardDetail d ON d.TCID = "
                     "h.TCID WHERE h.TCID >= 'T20260301' AND h.TCID < 'T20260401'; DELETE FROM UpgradeReprice; COMMIT",
                     &reference))
            return 1;
        std::printf("  %-58s %7.3f s  (bare reference)\n", "bare DELETE + INSERT of the freed days into the queue", reference);
        ui::SetMsgBoxResponder(nullptr);
    }
    return 0;
}
