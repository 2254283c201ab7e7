// When an employee's day is paid: a pay check of his holds it by its own dates and no run
// that has not ended made it. One table of cases, read both ways the programs read it: the
// condition in the programs' own statements, and day_paid in the engine's SQL (the upgrade's
// steps).
#include "cardrule.h"
#include "cardstore.h"
#include "testdb.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "variant/variant.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// March 2026 paid by the run for 1001 and 0042; 1003's pay check is of a run killed part
// way; 1004 has an advance made by hand for March; 1005's February pay check was made
// before February's dates moved to end on the 25th; 2001 was hired after March and has none.
const char* const kPayChecks =
    "INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, RunUnfinished) VALUES "
    "('202603-0001', '1001', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 0),"
    "('202603-0002', '0042', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 0),"
    "('202603-0003', '1003', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', -1),"
    "('202603151230', '1004', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 0),"
    "('202602-0007', '1005', '202602', '2026-02-01 00:00:00', '2026-02-25 00:00:00', NULL),"
    "('202612-0001', '1001', '202612', '2026-12-01 00:00:00', '2026-12-31 00:00:00', 0);";

struct PaidCase {
    const char* nip;
    const char* day;
    bool paid;
};

const PaidCase kCases[] = {
    {"1001", "2026-03-01", true},  {"1001", "2026-03-31", true},  {"1001", "2026-04-01", false},
    {"1001", "2026-02-28", false}, {"0042", "2026-03-15", true},  {"42", "2026-03-15", false},
    {"1003", "2026-03-15", false}, {"1004", "2026-03-15", true},  {"1005", "2026-02-25", true},
    {"1005", "2026-02-26", false}, {"2001", "2026-03-15", false}, {"1001", "1899-12-30", false},
    // The year's last day and the next year's first, across the change of year.
    {"1001", "2026-12-31", true},  {"1001", "2027-01-01", false}, {"1001", "2026-11-30", false},
};

class PaidDay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_file.isValid());
        m_db.Open(ado::JetConnectionString(m_file.path()));
        m_db.Execute(QString::fromLatin1(kPayChecks));
    }
    TempDatabase m_file;
    ado::Connection m_db;
};

TEST_F(PaidDay, IsHisOwnFinishedPayCheckHoldingTheDayReadAlikeByTheProgramsAndTheEngine)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(m_file.path()).constData(), &raw), SQLITE_OK);
    ASSERT_EQ(cardrule::RegisterIdFunctions(raw), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT day_paid(?1, ?2)", -1, &stmt, nullptr), SQLITE_OK);
    for (const PaidCase& c : kCases) {
        SCOPED_TRACE(std::string(c.nip) + " " + c.day);
        const QDate day = QDate::fromString(QString::fromLatin1(c.day), QStringLiteral("yyyy-MM-dd"));
        // The condition alone, on one row of the table.
        ado::Recordset rs;
        rs.Open(QStringLiteral("select count(*) from Paycheck where SalaryNo=1 and ")
                    + cardrule::PaidDaySql(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")),
                m_db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
                {variant::Variant(QString::fromLatin1(c.nip)), variant::Variant::fromDate(day),
                 variant::Variant::fromDate(day.addDays(1))});
        EXPECT_EQ(rs[0].Value().toLong() != 0, c.paid) << "the programs' reading";
        rs.Close();
        // The card store's form for a day a statement reads (its next day worked out in SQL).
        rs.Open(QStringLiteral("select count(*) from Paycheck where SalaryNo=1 and ")
                    + cardstore::PaidDaysSql(QStringLiteral("?"), QStringLiteral("?")),
                m_db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
                {variant::Variant(QString::fromLatin1(c.nip)), variant::Variant::fromDate(day), variant::Variant::fromDate(day),
                 variant::Variant::fromDate(day), variant::Variant::fromDate(day)});   // the day, each time it is read
        EXPECT_EQ(rs[0].Value().toLong() != 0, c.paid) << "the card store's reading of a day in SQL";
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, c.nip, -1, SQLITE_STATIC);
        const std::string stored = std::string(c.day) + " 00:00:00";
        sqlite3_bind_text(stmt, 2, stored.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(stmt, 0) != 0, c.paid) << "day_paid";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
}

} // namespace
