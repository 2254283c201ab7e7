// The pricing of the days an upgrade queued, killed half way as a clerk kills a start that
// seems frozen: each batch is written whole or not at all, every day either priced and
// forgotten or left queued as it was, and the next start prices the rest.
#include "asuser.h"
#include "badfiles.h"
#include "cardstore.h"
#include "testdb.h"

#include "ado/connection.h"
#include "ado/recordset.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Forty daily-paid employees (NIP 2001..2040, 100,000 a day) with a card of each working day
// of March 2025 (08:00-17:00), their NIPs just mended by an upgrade: the cards unpriced and
// every employee-day queued, 840 days.
constexpr int Staff = 40;
constexpr int WorkDays = 21;

QString MendedMonth()
{
    QString rows = QStringLiteral("BEGIN;\nINSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
                                  "(1, '2025-03-01 00:00:00', '2025-03-31 00:00:00', '202503');\n");
    for (int e = 1; e <= Staff; ++e) {
        const QString nip = QString::number(2000 + e);
        rows += QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP, RateOT, TMakan) VALUES "
                               "('%1', 'Karyawan %1', 'TK', 'HRN', 100000, 0, 0);\n")
                    .arg(nip);
        for (QDate day(2025, 3, 1); day.month() == 3; day = day.addDays(1)) {
            if (day.dayOfWeek() > 5)
                continue;
            const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
            const QString tcid = QStringLiteral("T") + day.toString(QStringLiteral("yyyyMMdd")) + nip;
            rows += QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, "
                                   "OTAmount, TotalUangMakan, Origin) VALUES ('%1', '%2', 'OUT', 9, 0, 0, 0, 0, 'Punched');\n"
                                   "INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, ShiftCode) VALUES "
                                   "('%1', '%3 00:00:00', '%3 08:00:00', '%3 17:00:00', '');\n"
                                   "INSERT INTO UpgradeReprice (NIP, Tanggal) VALUES ('%2', '%3 00:00:00');\n")
                        .arg(tcid, nip, date);
        }
    }
    return rows + QStringLiteral("COMMIT;\n");
}

QString Value(ado::Connection& db, const QString& sql)
{
    ado::Recordset rs;
    rs.Open(sql, db, ado::adOpenForwardOnly, ado::adLockReadOnly);
    return rs.Eof() ? QStringLiteral("no row") : rs[0].Value().toString();
}

// Each employee-day as it stands: priced (100,000) and no longer queued, or unpriced and
// still queued; "<priced> <queued> <neither>".
QString DaysAsTheyStand(ado::Connection& db)
{
    return Value(db, QStringLiteral(
                         "select sum(case when h.NormalAmount = 100000 and r.id is null then 1 else 0 end) || ' ' || "
                         "sum(case when h.NormalAmount = 0 and r.id is not null then 1 else 0 end) || ' ' || "
                         "sum(case when (h.NormalAmount = 100000) = (r.id is not null) then 1 else 0 end) "
                         "from TimeCardHeader h left join UpgradeReprice r on r.NIP = h.NIP and "
                         "left(r.Tanggal, 10) = mid(h.TCID, 2, 4) || '-' || mid(h.TCID, 6, 2) || '-' || "
                         "mid(h.TCID, 8, 2)"));
}

TEST(UpgradePricing, AKillInTheMiddleOfABatchLeavesEveryDayWholeAndTheNextStartPricesTheRest)
{
    TempDatabase db;
    ASSERT_TRUE(RunSql(db.path(), MendedMonth()));
    constexpr int Days = Staff * WorkDays;

    // The start is killed as its second batch commits: the first is written, the second not.
    const std::string killed = AsUser(geteuid(), {}, [&] {
        ado::Connection conn;
        conn.Open(ado::JetConnectionString(db.path()));
        static int commits = 0;
        sqlite3_commit_hook(
            conn.handle(),
            [](void*) {
                if (++commits == 2)
                    ::kill(::getpid(), SIGKILL);
                return 0;
            },
            nullptr);
        cardstore::PriceUpgradedDays(conn);
        return std::string("not killed");
    });
    ASSERT_EQ(killed, "killed");

    ado::Connection conn;
    conn.Open(ado::JetConnectionString(db.path()));
    const QStringList stood = DaysAsTheyStand(conn).split(QLatin1Char(' '));
    ASSERT_EQ(stood.size(), 3);
    EXPECT_GT(stood[0].toInt(), 0);            // the first batch: priced and forgotten
    EXPECT_GT(stood[1].toInt(), 0);            // the rest: unpriced and still queued
    EXPECT_EQ(stood[0].toInt() + stood[1].toInt(), Days);
    EXPECT_EQ(stood[2], QStringLiteral("0"));   // no day half done

    // The next start prices the rest: every day of the month at 100,000, nothing queued.
    const cardstore::UpgradePricing priced = cardstore::PriceUpgradedDays(conn);
    EXPECT_EQ(priced.problems, QStringList());
    EXPECT_EQ(priced.left, 0);
    EXPECT_EQ(DaysAsTheyStand(conn), QStringLiteral("%1 0 0").arg(Days));
}

} // namespace
