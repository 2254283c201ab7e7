// The kept verdicts of the paid periods (table PaidPeriod): a save reads them and judges no
// period; a delete that cannot make a paid period unpaid keeps its verdict; and a verdict is
// trusted only while every trigger that keeps it stands as the newest layout declares it,
// and stood all the while since it was found.

#include "fixture.h"
#include "worked_cards.h"

#include "Employee.h"
#include "Paycheck.h"
#include "PricedDays.h"
#include "Shift.h"
#include "system_variable.h"

#include "ado/busywait.h"
#include "ado/layout.h"
#include "ado/transaction.h"
#include "cardstore.h"
#include "paycheckmatch.h"

#include <QRegularExpression>
#include <functional>
#include <utility>
#include <sqlite3.h>

using rekamor::Variant;

namespace {

// Two years of a site's paid months: April 2024 to March 2026 in Daftar Periode, each paid
// by its run (a finished pay check per employee), and April 2026 open. H01, H02 and the
// leaver L09 are daily (HRN 150,000 a day, workedcards): each worked the 2nd and 3rd of every
// month; H01 and H02 worked every day of March 2026 (31 cards, 31 x 150,000 = 4,650,000), and
// H01 the 1st and 2nd of April 2026. The desktop program's start has found every paid month
// wholly paid (24 verdicts, KeepPaidVerdicts); April, which holds his unpaid days, is open.
class PaidVerdicts : public RekamorTest {
protected:
    void SetUp() override
    {
        RekamorTest::SetUp();
        workedcards::Staff({"H01", "H02", "L09"});
        int id = 0;
        for (QDate month(2024, 4, 1); month <= QDate(2026, 4, 1); month = month.addMonths(1)) {
            const QString code = month.toString(QStringLiteral("yyyyMM"));
            const QString first = month.toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
            const QString last = month.addMonths(1).addDays(-1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
            Exec("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES (?, ?, ?, ?)",
                 {Variant(++id), Variant(code), Variant(first), Variant(last)});
            if (month == QDate(2026, 4, 1))
                break;
            for (const char* nip : {"H01", "H02", "L09"}) {
                const bool everyDay = month == QDate(2026, 3, 1) && QLatin1String(nip) != QLatin1String("L09");
                for (QDate day = month; day.month() == month.month(); day = day.addDays(1))
                    if (everyDay || day.day() == 2 || day.day() == 3)
                        workedcards::WorkedCard(nip, day.toString(Qt::ISODate));
                Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES (?, ?, ?, ?, ?)",
                     {Variant(code + "-" + nip), Variant(nip), Variant(code), Variant(first), Variant(last)});
            }
        }
        for (const char* day : {"2026-04-01", "2026-04-02"})
            workedcards::WorkedCard("H01", day);
        ASSERT_EQ(cardstore::KeepPaidVerdicts(*rekamor::SharedConnection()), 25);
        ASSERT_EQ(Verdicts(), 24);
        m_boxes.ClearCalls();
    }
    // The verdicts kept that say "wholly paid".
    long long Verdicts() { return Value("select count(*) from PaidPeriod where Closed <> 0").toLong(); }
    // Every verdict as kept, with its row id: a verdict found again is a new row.
    QString VerdictRows()
    {
        return ToolValue("select group_concat(r, ' ') from (select rowid || ':' || DayFirst || ':' || Closed as r from "
                         "PaidPeriod order by rowid)");
    }
    // What the payroll run sums of an employee's cards of a month: his wage of the days.
    static double Wage(const QString& nip, const QDate& month)
    {
        return cardstore::EmployeeCardSums(*rekamor::SharedConnection(), nip, "T" + month.toString("yyyyMM") + "01",
                                           "T" + month.addMonths(1).addDays(-1).toString("yyyyMMdd"))
            .salary;
    }
    void SaveGP(const QString& nip, double gp)
    {
        Employee e;
        ASSERT_TRUE(e.Load(Variant(nip)));
        e.SetGP(gp);
        ASSERT_TRUE(e.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
        m_boxes.ClearCalls();
    }
    // A trigger's statement as db/schema.sql declares it.
    static QString DeclaredTrigger(const QString& name)
    {
        const QString schema = QString::fromUtf8(ado::NewestSchema());
        const QRegularExpression statement(QStringLiteral("CREATE TRIGGER %1 .*?\\bEND;").arg(name),
                                           QRegularExpression::DotMatchesEverythingOption);
        return statement.match(schema).captured(0);
    }
    // The triggers of the file, by name and text.
    QString Triggers()
    {
        return ToolValue("select group_concat(name || ': ' || sql, ' | ') from (select name, sql from sqlite_master where "
                         "type = 'trigger' order by name)");
    }
    // A statement the trace shows as it begins, as run (values bound).
    static QString Bound(void* statement)
    {
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        const QString text = QString::fromUtf8(sql).simplified();
        sqlite3_free(sql);
        return text;
    }
    // The statements the connection runs inside each of its transactions while `work` runs,
    // as run (values bound).
    static std::vector<QStringList> TransactionsOf(const std::function<void()>& work)
    {
        struct Traced {
            sqlite3* db;
            std::vector<QStringList> transactions;
        } traced{rekamor::SharedConnection()->handle(), {}};
        sqlite3_trace_v2(
            traced.db, SQLITE_TRACE_STMT,
            [](unsigned, void* context, void* statement, void*) {
                auto* t = static_cast<Traced*>(context);
                const QString text = Bound(statement);
                if (text.startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive))
                    t->transactions.emplace_back();
                else if (!sqlite3_get_autocommit(t->db) && !t->transactions.empty())
                    t->transactions.back() << text;
                return 0;
            },
            &traced);
        work();
        sqlite3_trace_v2(traced.db, 0, nullptr, nullptr);
        return traced.transactions;
    }
    // `change` (a save, or a list's delete) made with the verdicts emptied: it is kept; the
    // `verdicts` paid months holding days it reaches are judged before it, each in a short
    // transaction of its own, and found wholly paid; its own transaction reads none
    // of their history: every statement in it naming a card or a day of `months` (the card
    // ids and dates they begin with) stops at its first row. Every paid card keeps its
    // figures, and H01's 1 and 2 April have `april` of overtime (AprilOvertime).
    void ExpectJudgedFirst(const std::function<bool()>& change, int verdicts, const QString& months, const QString& april)
    {
        bool kept = false;
        const std::vector<QStringList> transactions = TransactionsOf([&] { kept = change(); });
        ASSERT_TRUE(kept) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
        EXPECT_EQ(Verdicts(), verdicts);
        ASSERT_GT(transactions.size(), size_t(verdicts));
        const QRegularExpression paidMonth(QStringLiteral("'(%1)").arg(months));
        QStringList reading;
        // Its own transaction: the first that writes a row other than a verdict's (the judging
        // before it writes only those; the words and the pricing of its days come after it).
        static const QRegularExpression writes(QStringLiteral("^(insert|update|delete) (?!.*PaidPeriod)"),
                                               QRegularExpression::CaseInsensitiveOption);
        const auto own = std::find_if(transactions.begin(), transactions.end(),
                                      [](const QStringList& t) { return !t.filter(writes).isEmpty(); });
        ASSERT_NE(own, transactions.end());
        for (const QString& sql : *own)
            if (paidMonth.match(sql).hasMatch() && !sql.endsWith(QLatin1String("limit 1"), Qt::CaseInsensitive))
                reading << sql;
        EXPECT_TRUE(reading.isEmpty()) << reading.size() << " statements, the first: " << reading.value(0).toStdString();
        EXPECT_EQ(PaidCards(), "202 30300000 606 12120000");
        EXPECT_EQ(AprilOvertime(), april);
        m_boxes.ClearCalls();
    }
    // The paid months' cards as the tool reads them: how many, their normal pay, their
    // overtime hours and its pay (202 cards, 30,300,000, 606 h and 12,120,000: see below).
    QString PaidCards()
    {
        return ToolValue("select count(*) || ' ' || cast(sum(NormalAmount) as integer) || ' ' || cast(sum(OTHours) as "
                         "integer) || ' ' || cast(sum(OTAmount) as integer) from TimeCardHeader where TCID < 'T20260401'");
    }
    // Twelve more daily employees, 2001 to 2012, worked 1 to 26 April 2026 (312 cards, each 3 h
    // / 60,000 of overtime on the working day 08:00-17:00); 2001's advance pays his 1 to 15 April.
    void TwelveWorkedAprilAndAnAdvance()
    {
        QStringList staff;
        for (int i = 1; i <= 12; ++i)
            staff << QString::number(2000 + i);
        workedcards::Staff(staff);
        for (const QString& nip : staff)
            for (int day = 1; day <= 26; ++day)
                workedcards::WorkedCard(nip, QDate(2026, 4, day).toString(Qt::ISODate));
        Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES ('K2604-2001', "
             "'2001', '202604', '2026-04-01 00:00:00', '2026-04-15 00:00:00')");
    }
    // H01's 1 and 2 April: hours and pay of overtime.
    QString AprilOvertime()
    {
        return ToolValue("select cast(sum(OTHours) as integer) || ' ' || cast(sum(OTAmount) as integer) from "
                         "TimeCardHeader where TCID in ('T20260401H01', 'T20260402H01')");
    }
    // Employees `first` to `last` (numeric NIPs), each with a card of 2 March 2026 that his
    // March pay check pays, in one transaction.
    void HireMarchPaid(int first, int last)
    {
        ado::Transaction transaction(*rekamor::SharedConnection());
        QStringList nips;
        for (int n = first; n <= last; ++n)
            nips << QString::number(n);
        workedcards::Staff(nips);
        for (const QString& nip : nips) {
            workedcards::WorkedCard(nip, "2026-03-02");
            Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES (?, ?, '202603', "
                 "'2026-03-01 00:00:00', '2026-03-31 00:00:00')",
                 {Variant("202603-" + nip), Variant(nip)});
        }
        transaction.Commit();
    }
    void SaveEndOfDay(const QString& end)
    {
        system_variable row;
        ASSERT_TRUE(row.LoadByVarName("JamAkhir"));
        row.SetVarValue(end);
        ASSERT_TRUE(row.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
        m_boxes.ClearCalls();
    }
};

} // namespace

// The leaver L09 is deleted (every pay check of his made): no paid month holds an unpaid day
// more than before, and all 24 verdicts stay. Another program then adds H01's card of
// 10 June 2025, which his June pay check pays (1 to 30 June): June's verdict is taken out. H01's
// wage is saved (150,000 -> 160,000): the save judges no period, so the verdicts are as they
// were, row for row, and June is still without one (the next start finds it). June is open
// to the save, yet his card of 10 June keeps 150,000 (his own pay check holds it), every paid
// month keeps 2 x 150,000 = 300,000, and April's two unpaid days take 2 x 160,000 = 320,000.
TEST_F(PaidVerdicts, ALeaversDeleteKeepsTheVerdictsAndTheNextWageJudgesNoPeriod)
{
    Exec("DELETE FROM Employee WHERE NIP='L09'");
    EXPECT_EQ(Verdicts(), 24);
    workedcards::WorkedCard("H01", "2025-06-10");
    EXPECT_EQ(Verdicts(), 23);
    const QString kept = VerdictRows();

    SaveGP("H01", 160000);
    EXPECT_EQ(VerdictRows(), kept);
    EXPECT_EQ(Value("select NormalAmount from TimeCardHeader where TCID='T20250610H01'").toDouble(), 150000);
    EXPECT_EQ(Wage("H01", QDate(2025, 6, 1)), 3 * 150000);
    EXPECT_EQ(Wage("H01", QDate(2025, 11, 1)), 300000);
    EXPECT_EQ(Wage("H01", QDate(2026, 3, 1)), 4650000);
    EXPECT_EQ(Wage("H01", QDate(2026, 4, 1)), 320000);
}

// April's run makes its three pay checks unfinished (the insert takes out April's verdict)
// and the start finds April open again: a run killed here leaves it so, and true. The run's
// end marks them paid: April's open verdict goes with the mark, in its transaction, and is
// found wholly paid (25). H01's March pay check set unfinished again by another tool takes out
// March's wholly paid verdict; March is found open, and H01's GP saved 150,000 -> 160,000
// prices his 31 March days afresh: 31 x 160,000 = 4,960,000 (H02, still paid, keeps
// 31 x 150,000 = 4,650,000).
TEST_F(PaidVerdicts, TheRunsMarkAndAPayCheckSetUnfinishedLeaveEveryVerdictTrue)
{
    ado::Connection& db = *rekamor::SharedConnection();
    for (const char* nip : {"H01", "H02", "L09"})
        Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, RunUnfinished) VALUES (?, ?, "
             "'202604', '2026-04-01 00:00:00', '2026-04-30 00:00:00', 1)",
             {Variant(QStringLiteral("202604-") + nip), Variant(nip)});
    EXPECT_EQ(cardstore::KeepPaidVerdicts(db), 1);
    EXPECT_EQ(Value("select Closed from PaidPeriod where DayFirst = '2026-04-01'").toLong(), 0);

    {
        ado::Transaction transaction(db);
        EXPECT_EQ(cardstore::MarkRunPaid(db, QStringLiteral("202604")), 3);
        EXPECT_EQ(Value("select count(*) from PaidPeriod where DayFirst = '2026-04-01'").toLong(), 0);
        transaction.Commit();
    }
    EXPECT_EQ(Verdicts(), 24);
    EXPECT_EQ(cardstore::KeepPaidVerdicts(db), 1);
    EXPECT_EQ(Verdicts(), 25);

    Tool("UPDATE Paycheck SET RunUnfinished = 1 WHERE PaycheckNo = '202603-H01'");
    EXPECT_EQ(Verdicts(), 24);
    EXPECT_EQ(Value("select count(*) from PaidPeriod where DayFirst = '2026-03-01'").toLong(), 0);
    EXPECT_EQ(cardstore::KeepPaidVerdicts(db), 1);
    EXPECT_EQ(Value("select Closed from PaidPeriod where DayFirst = '2026-03-01'").toLong(), 0);
    SaveGP("H01", 160000);
    EXPECT_EQ(Wage("H01", QDate(2026, 3, 1)), 4960000);
    EXPECT_EQ(Wage("H02", QDate(2026, 3, 1)), 4650000);
}

// March is paid and kept wholly paid. Another tool drops PaidPeriod_PayCheckDeleted; H02's
// March pay check is deleted in Daftar Slip Gaji (the verdict stays: nothing took it out);
// the tool makes the trigger again from db/schema.sql. The verdict was kept while the
// trigger was missing, so it is not trusted: H02's GP saved 150,000 -> 180,000 prices his 31
// freed March days at 180,000, and the next run pays him 31 x 180,000 = 5,580,000 (not the
// old 4,650,000); H01, still paid by his pay check, keeps 4,650,000.
TEST_F(PaidVerdicts, AVerdictKeptWhileATriggerWasMissingIsNotTrustedOnceItIsMadeAgain)
{
    Tool("DROP TRIGGER PaidPeriod_PayCheckDeleted");
    EXPECT_TRUE(Paycheck().DeleteList("WHERE PaycheckNo='202603-H02'"));
    ASSERT_EQ(Value("select count(*) from Paycheck where EmployeeID='H02' and PayPeriod='202603'").toLong(), 0);
    ASSERT_FALSE(DeclaredTrigger("PaidPeriod_PayCheckDeleted").isEmpty());
    Tool(DeclaredTrigger("PaidPeriod_PayCheckDeleted"));

    SaveGP("H02", 180000);
    EXPECT_EQ(Wage("H02", QDate(2026, 3, 1)), 5580000);
    EXPECT_EQ(Wage("H01", QDate(2026, 3, 1)), 4650000);
}

// A trigger that keeps the verdicts missing, changed, or a trigger named like them added
// beside them: the next save trusts no verdict and empties them, and none is kept while it
// stands (the start's finding keeps none). The start makes the triggers whole again, as the
// newest layout declares them, names what it did, and the paid months are found again (24).
TEST_F(PaidVerdicts, ATriggerMissingChangedOrAddedEmptiesTheVerdictsUntilTheStartMendsIt)
{
    const QString whole = Triggers();
    const struct {
        const char* tool;
        const char* told;
    } cases[] = {
        {"DROP TRIGGER PaidPeriod_PlanMade", "Pemicu PaidPeriod_PlanMade di file data hilang atau berubah, jadi dibuat lagi"},
        {"DROP TRIGGER PaidPeriod_CardMade; CREATE TRIGGER PaidPeriod_CardMade AFTER INSERT ON TimeCardHeader BEGIN "
         "SELECT 1; END;",
         "Pemicu PaidPeriod_CardMade di file data hilang atau berubah, jadi dibuat lagi"},
        {"CREATE TRIGGER PaidPeriod_X AFTER INSERT ON Absen BEGIN SELECT 1; END;",
         "Pemicu PaidPeriod_X tidak dikenal, jadi dihapus"},
        {"CREATE TRIGGER zz_log AFTER DELETE ON PaidPeriod BEGIN SELECT 1; END;", "Pemicu zz_log tidak dikenal, jadi dihapus"},
    };
    ado::Connection& db = *rekamor::SharedConnection();
    int raised = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        ASSERT_EQ(Verdicts(), 24);
        Tool(QString::fromUtf8(c.tool));
        SaveGP("H01", 160000 + 10000 * raised++);
        EXPECT_EQ(Count("PaidPeriod"), 0);
        cardstore::KeepPaidVerdicts(db);
        EXPECT_EQ(Count("PaidPeriod"), 0);

        const QString told = cardstore::MendPaidVerdictTriggers(db);
        EXPECT_EQ(told, QString::fromUtf8(c.told) + "; status periode yang sudah dibayar akan dihitung ulang.");
        EXPECT_EQ(Triggers(), whole);
        EXPECT_EQ(cardstore::MendPaidVerdictTriggers(db), QString());
        cardstore::KeepPaidVerdicts(db);
    }
    EXPECT_EQ(Verdicts(), 24);
}

// Another tool empties the verdicts while the desktop program is open (a VACUUM, an index of
// its own: the schema version moves, no verdict kept is trusted), then the working day's end
// is saved: 17:00 -> 19:00, then back. The periods its days reach are judged before the
// save's transaction (the 24 paid months found wholly paid again), so the transaction reads no
// paid month's cards: every statement in it naming a card or a day of the paid months
// (April 2024 to March 2026) stops at its first row (the words' "Periode 202603, 202602,
// 202601 dan periode sebelumnya sudah dibayar"). Every paid card keeps its figures: 202 of
// them (23 months x 3 employees x 2 days, and March's 31 + 31 + 2), 150,000 and 3 h of
// overtime, 60,000, each. H01's 1 and 2 April (no plan) are priced on the new end: 07:55-20:05
// is 1 h of overtime after 19:00, 20,000; back on 17:00, 3 h, 60,000.
TEST_F(PaidVerdicts, WithTheVerdictsEmptiedTheWorkingDaysHoursReadNoPaidMonthInTheSave)
{
    ASSERT_EQ(PaidCards(), "202 30300000 606 12120000");
    const struct {
        const char* tool;
        const char* end;
        const char* april;   // H01's 1 and 2 April: hours and amount of overtime
    } cases[] = {
        {"VACUUM", "19:00", "2 40000"},
        {"CREATE INDEX zz_card_nip ON TimeCardHeader (NIP)", "17:00", "6 120000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const QString version = ToolValue("PRAGMA schema_version");
        Tool(QString::fromUtf8(c.tool));
        ASSERT_NE(ToolValue("PRAGMA schema_version"), version);
        ExpectJudgedFirst(
            [&] {
                system_variable end;
                return end.LoadByVarName("JamAkhir") && (end.SetVarValue(QString::fromUtf8(c.end)), end.Save());
            },
            24, QStringLiteral("T2024|T2025|T20260[1-3]|2024-|2025-|2026-0[1-3]-"), QString::fromUtf8(c.april));
    }
}

// The same for a list's delete (several rows deleted in a list screen), the verdicts emptied
// by a VACUUM each time. The night shift S9, named on the leaver L09's cards of 2024 (18 of
// them, April to December) and in H02's plan of 2 January 2025, is retired: its delete
// judges those ten paid months first, and its own transaction reads none of them (the other
// paid months hold no day of S9: the delete asks its index of them). The working day's
// end, saved at 19:00 (H01's 1 and 2 April: 1 h of overtime, 20,000, each), is deleted: the
// rule reads its 17:00 again, the two April days are priced on it (3 h, 60,000, each) before
// the delete's transaction, judging every paid month first. The 202 paid cards keep their
// figures throughout.
TEST_F(PaidVerdicts, WithTheVerdictsEmptiedAListDeleteOfAShiftOrTheWorkingDaysEndReadsNoPaidMonth)
{
    Exec("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('S9', '1899-12-30 22:00:00', '1899-12-30 06:00:00')");
    Exec("UPDATE TimeCardDetail SET ShiftCode='S9' WHERE TCID LIKE 'T2024%L09'");
    ASSERT_EQ(Value("select count(*) from TimeCardDetail where ShiftCode='S9'").toLong(), 18);
    Exec("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('H02', '2025-01-02 00:00:00', 'S9')");
    SaveEndOfDay("19:00");
    ASSERT_EQ(AprilOvertime(), "2 40000");

    const struct {
        const char* what;
        std::function<bool()> remove;
        const char* left;     // the rows left of what was deleted
        int verdicts;         // the paid months judged before the delete
        const char* months;   // their card ids and dates
        const char* april;
    } cases[] = {
        {"Shift S9", [] { return Shift().DeleteList("WHERE Code='S9'"); }, "select count(*) from Shift where Code='S9'", 10,
         "T2024|2024-|T202501|2025-01-", "2 40000"},
        {"JamAkhir", [] { return system_variable().DeleteList("WHERE VarName='JamAkhir'"); },
         "select count(*) from system_variable where VarName='JamAkhir'", 24,
         "T2024|T2025|T20260[1-3]|2024-|2025-|2026-0[1-3]-", "6 120000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tool("VACUUM");
        ExpectJudgedFirst(c.remove, c.verdicts, QString::fromUtf8(c.months), QString::fromUtf8(c.april));
        EXPECT_EQ(Value(QString::fromUtf8(c.left)).toLong(), 0);
    }
}

// One employee's wage with the verdicts emptied, in each way another tool or an update empties
// them: the save's own transaction writes his row and keeps his reach whole (one row, his open
// days from April 2024 on), and reads no card, plan row or pay check of any period: the 25
// periods without a verdict are not asked of in it. Once it is over his cards are read and
// priced: April's two unpaid days take the new wage (2 x 160,000 = 320,000, then 340,000,
// ...); his 77 paid cards (23 months x 2 days, and March's 31) keep 150,000 each, as do every
// other paid card (202 in all, 30,300,000); nothing is left kept or queued.
TEST_F(PaidVerdicts, WithTheVerdictsEmptiedAWageSaveReadsNoPeriodInItsTransaction)
{
    const char* tools[] = {"VACUUM", "CREATE INDEX zz_emp_nama ON Employee (Nama)", "DELETE FROM PaidPeriod",
                           "DROP TRIGGER PaidPeriod_PlanMade"};
    static const QRegularExpression history(QStringLiteral("\\b(TimeCardHeader|TimeCardDetail|ShiftEmployee|Paycheck)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    double wage = 150000;
    for (const char* tool : tools) {
        SCOPED_TRACE(tool);
        Tool(QString::fromUtf8(tool));
        wage += 10000;
        bool saved = false;
        const std::vector<QStringList> transactions = TransactionsOf([&] {
            Employee e;
            saved = e.Load(Variant("H01")) && (e.SetGP(wage), e.Save());
        });
        ASSERT_TRUE(saved) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
        const auto own = std::find_if(transactions.begin(), transactions.end(), [](const QStringList& t) {
            return !t.filter(QRegularExpression(QStringLiteral("^update \"?Employee\\b"), QRegularExpression::CaseInsensitiveOption))
                        .isEmpty();
        });
        ASSERT_NE(own, transactions.end());
        QStringList reading;
        for (const QString& sql : *own)
            if (!sql.startsWith(QLatin1String("--")) && history.match(sql).hasMatch())
                reading << sql;
        EXPECT_TRUE(reading.isEmpty()) << reading.size() << " statements, the first: " << reading.value(0).toStdString();
        EXPECT_EQ(own->filter(QRegularExpression(QStringLiteral("^insert into QueuedReach"),
                                                 QRegularExpression::CaseInsensitiveOption))
                      .size(),
                  1);
        EXPECT_EQ(Verdicts(), 0);
        EXPECT_EQ(Wage("H01", QDate(2026, 4, 1)), 2 * wage);
        EXPECT_EQ(Wage("H01", QDate(2026, 3, 1)), 4650000);
        EXPECT_EQ(Wage("H01", QDate(2025, 11, 1)), 300000);
        EXPECT_EQ(PaidCards(), "202 30300000 606 12120000");
        EXPECT_EQ(Count("QueuedReach"), 0);
        EXPECT_EQ(Count("UpgradeReprice"), 0);
        m_boxes.ClearCalls();
    }
}

// Another program takes the file for itself just as H01's wage (150,000 -> 160,000) is saved
// with the verdicts emptied by a VACUUM, and holds it past the gate's wait (here 0.2 s), so
// the work after the save cannot read his cards. The save is kept, and its box says so, why
// the rest stopped and when his days are priced; his reach stays kept, April's payroll is
// refused for his 2 unpaid days meanwhile, and the next start's pricing gives them 2 x
// 160,000 = 320,000 while his March keeps 31 x 150,000 = 4,650,000.
TEST_F(PaidVerdicts, AWageSavedWhileAnotherProgramHoldsTheFileIsKeptAndItsDaysPricedLater)
{
    ado::Connection& db = *rekamor::SharedConnection();
    Tool("VACUUM");
    struct Holder {
        QString path;
        sqlite3* other = nullptr;
    } holder{m_db.path()};
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            auto* h = static_cast<Holder*>(context);
            if (!h->other && QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))).contains("from QueuedReach where id >")) {
                sqlite3_open(QFile::encodeName(h->path).constData(), &h->other);
                sqlite3_exec(h->other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            }
            return 0;
        },
        &holder);
    ado::WaitWhileBusy(db.handle(), 200);
    Employee e;
    ASSERT_TRUE(e.Load(Variant("H01")));
    e.SetGP(160000);
    const bool saved = e.Save();
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    ado::WaitWhileBusy(db.handle(), 10000);
    ASSERT_NE(holder.other, nullptr);
    sqlite3_exec(holder.other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder.other);

    EXPECT_TRUE(saved);
    EXPECT_EQ(Value("select GP from Employee where NIP='H01'").toDouble(), 160000);
    ASSERT_GE(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().prompt.contains("Data sudah disimpan, tetapi pekerjaan sesudahnya terhenti: Data sedang dipakai "
                                               "program lain."))
        << m_boxes.Last().prompt.toStdString();
    EXPECT_EQ(Count("QueuedReach"), 1);
    EXPECT_TRUE(cardstore::QueuedDaysRefusal(db, "202604", QDate(2026, 4, 1), QDate(2026, 4, 30))
                    .startsWith("Periode 202604 masih punya 2 hari"));

    cardstore::PriceUpgradedDays(db);
    EXPECT_EQ(Count("QueuedReach"), 0);
    EXPECT_EQ(Wage("H01", QDate(2026, 4, 1)), 320000);
    EXPECT_EQ(Wage("H01", QDate(2026, 3, 1)), 4650000);
    EXPECT_EQ(PaidCards(), "202 30300000 606 12120000");
}

// Another tool adds a trigger on the verdicts (zz_log). The clerk's next save of the working
// day's end, or the delete of shift S1 in the list, mends the triggers before its transaction
// (the trigger dropped, committed), and is then refused: "25:99" is no time; S1 is planned
// for H01 on 1 April, a day not yet paid. The refusal comes first, then what the mend did:
// the trigger is gone, and the clerk is told so.
TEST_F(PaidVerdicts, AMendOfTheTriggersIsToldAfterTheRefusalOfTheSaveThatMadeIt)
{
    Exec("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('S1', '1899-12-30 08:00:00', '1899-12-30 17:00:00')");
    Exec("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('H01', '2026-04-01 00:00:00', 'S1')");
    const struct {
        const char* what;
        std::function<bool()> refused;
        const char* refusal;
    } cases[] = {
        {"JamAkhir 25:99",
         [] {
             system_variable end;
             return end.LoadByVarName("JamAkhir") && (end.SetVarValue("25:99"), end.Save());
         },
         "JamAkhir '25:99' bukan jam. Tulis jamnya seperti 17:00 atau 17.00."},
        {"Shift S1", [] { return Shift().DeleteList("WHERE Code='S1'"); },
         "Shift S1 tidak bisa dihapus: dipakai di rencana shift NIP H01 01/04/2026 pada periode yang belum dibayar. "
         "Ganti shift mereka dulu."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tool("CREATE TRIGGER zz_log AFTER DELETE ON PaidPeriod BEGIN SELECT 1; END;");
        m_boxes.ClearCalls();
        EXPECT_FALSE(c.refused());
        EXPECT_EQ(ToolValue("select count(*) from sqlite_master where name='zz_log'"), "0");
        ASSERT_EQ(m_boxes.Count(), 2);
        EXPECT_EQ(m_boxes.Calls()[0].prompt, QString::fromUtf8(c.refusal));
        EXPECT_EQ(m_boxes.Calls()[1].prompt,
                  "Pemicu zz_log tidak dikenal, jadi dihapus; status periode yang sudah dibayar akan dihitung ulang.");
    }
    EXPECT_EQ(Value("select VarValue from system_variable where VarName='JamAkhir'").toString(), "17:00");
    EXPECT_EQ(Count("Shift"), 1);
}

// A save whose reach is more than a moment's work. Twelve more daily employees, 2001 to 2012,
// worked 1 to 26 April 2026 (312 cards, each 3 h / 60,000 of overtime on the working day
// 08:00-17:00), beside H01's 1 and 2 April; 2001's advance pays his 1 to 15 April. JamAkhir
// 17:00 -> 19:00: the save writes its row and keeps its reach whole, no day queued or priced
// in it; April's payroll is refused while 299 unpaid days wait (314 - 2001's 15). The pricing
// after the save stops after its first step (the program closed): 1 April's 12 unpaid days
// (2002-2012 and H01) are priced, 287 still wait. The next start's pricing goes on: every
// unpaid day 1 h / 20,000 (299 h, 5,980,000); 2001's 15 paid days keep 3 h / 60,000 each
// (45 h, 900,000); the paid months keep theirs.
TEST_F(PaidVerdicts, AWideSavesReachIsPricedAfterItAndGoesOnAfterAStopWithThePayrollRefusedMeanwhile)
{
    ado::Connection& db = *rekamor::SharedConnection();
    TwelveWorkedAprilAndAnAdvance();
    const QString april = "select count(*) || ' ' || cast(sum(OTHours) as integer) || ' ' || cast(sum(OTAmount) as integer) "
                          "from TimeCardHeader where TCID >= 'T20260401' and TCID < 'T20260501' and not (NIP = '2001' and "
                          "TCID < 'T20260416')";
    const QString advance = "select count(*) || ' ' || cast(sum(OTHours) as integer) || ' ' || cast(sum(OTAmount) as integer) "
                            "from TimeCardHeader where NIP = '2001' and TCID >= 'T20260401' and TCID < 'T20260416'";
    const auto refusal = [&] {
        return cardstore::QueuedDaysRefusal(db, "202604", QDate(2026, 4, 1), QDate(2026, 4, 30));
    };
    const auto waiting = [](int days) {
        return QStringLiteral("Periode 202604 masih punya %1 hari kartu absen yang menunggu dihitung ulang").arg(days);
    };

    system_variable end;
    ASSERT_TRUE(end.LoadByVarName("JamAkhir"));
    end.SetVarValue("19:00");
    ASSERT_TRUE(end.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Count("UpgradeReprice"), 0);
    EXPECT_GT(Count("QueuedReach"), 0);
    EXPECT_EQ(ToolValue(april), "299 897 17940000");   // as before the save: 3 h each
    EXPECT_TRUE(refusal().startsWith(waiting(299))) << refusal().toStdString();

    // Stopped after the first step.
    int steps = 0;
    cardstore::PricingPace pace;
    pace.going = [&steps] { return steps++ < 1; };
    EXPECT_EQ(cardstore::PriceUpgradedDays(db, pace).left, 287);   // told as left for the next start
    EXPECT_EQ(ToolValue(april), "299 873 17460000");   // 12 days at 1 h, 287 at 3 h
    EXPECT_TRUE(refusal().startsWith(waiting(287))) << refusal().toStdString();

    // The next start.
    cardstore::PriceUpgradedDays(db);
    EXPECT_EQ(Count("QueuedReach"), 0);
    EXPECT_EQ(Count("UpgradeReprice"), 0);
    EXPECT_EQ(refusal(), QString());
    EXPECT_EQ(ToolValue(april), "299 299 5980000");
    EXPECT_EQ(ToolValue(advance), "15 45 900000");
    EXPECT_EQ(PaidCards(), "202 30300000 606 12120000");
}

// Two wide saves one after the other before their pricing (JamAkhir 17:00 -> 18:00, then
// 18:00 -> 19:00, on the twelve employees' April above): both reaches are kept whole over the
// same 299 unpaid days, and the pricing prices each of those days once, on the hours saved
// last: 1 h / 20,000 each (299 h, 5,980,000); 2001's 15 paid days keep 3 h / 60,000.
TEST_F(PaidVerdicts, TwoWideSavesOverTheSameDaysArePricedOnceEachDayOnTheLastHours)
{
    ado::Connection& db = *rekamor::SharedConnection();
    TwelveWorkedAprilAndAnAdvance();
    for (const char* hour : {"18:00", "19:00"}) {
        system_variable end;
        ASSERT_TRUE(end.LoadByVarName("JamAkhir"));
        end.SetVarValue(hour);
        ASSERT_TRUE(end.Save()) << hour;
    }
    EXPECT_EQ(Count("QueuedReach"), 2);
    EXPECT_EQ(Count("UpgradeReprice"), 0);

    int last = 0, total = 0;
    cardstore::PricingPace pace;
    pace.step = [&](int done, int of) {
        last = done;
        total = of;
        return true;
    };
    EXPECT_EQ(cardstore::PriceUpgradedDays(db, pace).left, 0);
    EXPECT_EQ(total, 299);
    EXPECT_EQ(last, 299);
    EXPECT_EQ(Count("QueuedReach"), 0);
    EXPECT_EQ(ToolValue("select count(*) || ' ' || cast(sum(OTHours) as integer) || ' ' || cast(sum(OTAmount) as integer) "
                        "from TimeCardHeader where TCID >= 'T20260401' and TCID < 'T20260501' and not (NIP = '2001' and "
                        "TCID < 'T20260416')"),
              "299 299 5980000");
    EXPECT_EQ(ToolValue("select count(*) || ' ' || cast(sum(OTHours) as integer) || ' ' || cast(sum(OTAmount) as integer) "
                        "from TimeCardHeader where NIP = '2001' and TCID >= 'T20260401' and TCID < 'T20260416'"),
              "15 45 900000");
}

// A shift's end saved over a month paid for all but a few, its reach kept whole: the twelve
// employees' April (07:55-20:05 each day, priced on the working day 08:00-17:00: 3 h / 60,000)
// planned on S2 (07:00-15:00) every worked day, 312 plan rows; 2002 to 2011 paid for all April
// and 2001 by his advance to the 15th. S2's end 15:00 -> 16:00 prices the days left unpaid:
// 2012's 26 and 2001's 16-26 April, 37 days on S2 with 4 whole hours of overtime (16:00-20:05)
// at 20,000 = 80,000 each (148 h, 2,960,000); the 275 paid days keep 3 h / 60,000 (825 h,
// 16,500,000).
TEST_F(PaidVerdicts, AShiftsReachKeptWholeOverAMonthPaidForAllButAFewPricesTheirDaysOnly)
{
    ado::Connection& db = *rekamor::SharedConnection();
    TwelveWorkedAprilAndAnAdvance();
    Exec("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('S2', '1899-12-30 07:00:00', '1899-12-30 15:00:00')");
    for (int n = 2001; n <= 2012; ++n) {
        for (int day = 1; day <= 26; ++day)
            Exec("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES (?, ?, 'S2')",
                 {Variant(QString::number(n)), Variant(QDate(2026, 4, day).toString(Qt::ISODate) + " 00:00:00")});
        if (n >= 2002 && n <= 2011)
            Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES (?, ?, '202604', "
                 "'2026-04-01 00:00:00', '2026-04-30 00:00:00')",
                 {Variant(QStringLiteral("202604-%1").arg(n)), Variant(QString::number(n))});
    }
    Shift s2;
    ASSERT_TRUE(s2.LoadCode("S2"));
    s2.SetTimeOut(Variant::fromStorageDateText("1899-12-30 16:00:00").toDate());
    ASSERT_TRUE(s2.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
    EXPECT_GT(Count("QueuedReach"), 0);
    EXPECT_EQ(cardstore::PriceUpgradedDays(db).left, 0);
    EXPECT_EQ(Count("QueuedReach"), 0);
    const QString sums = "select count(*) || ' ' || cast(sum(OTHours) as integer) || ' ' || cast(sum(OTAmount) as integer) "
                         "from TimeCardHeader where TCID >= 'T20260401' and TCID < 'T20260501' and NIP between '2001' and "
                         "'2012' and %1";
    EXPECT_EQ(ToolValue(sums.arg("(NIP = '2012' or (NIP = '2001' and TCID >= 'T20260416'))")), "37 148 2960000");
    EXPECT_EQ(ToolValue(sums.arg("not (NIP = '2012' or (NIP = '2001' and TCID >= 'T20260416'))")), "275 825 16500000");
}

// Another tool emptied the verdicts; the start judges the periods again, each on a snapshot
// of the file. While June 2025 is judged, the terminal punches H02's card of 15 April 2026
// (the open month): June is kept wholly paid as the snapshot found it, nothing judged under
// the write lock. Emptied again, and while June is judged another program writes H02's card
// of 10 June 2025, which his June pay check pays (1 to 30 June): June is judged again under the
// write lock and found wholly paid still; no other period is.
TEST_F(PaidVerdicts, APunchOfAnotherMonthWhileAMonthIsJudgedJudgesNothingAgainAndAWriteToItsDaysDoes)
{
    struct Watch {
        sqlite3* db;
        std::function<void()> duringJune;
        bool inWrite = false;
        int underLock = 0;       // judgings of a period inside a write transaction
        QStringList judgedAgain;
    } watch{rekamor::SharedConnection()->handle(), {}};
    sqlite3_trace_v2(
        watch.db, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            auto* w = static_cast<Watch*>(context);
            const QString sql = Bound(statement);
            if (sql.startsWith(QLatin1String("BEGIN IMMEDIATE"), Qt::CaseInsensitive))
                w->inWrite = true;
            else if (sql.startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive)
                     || sql.startsWith(QLatin1String("ROLLBACK"), Qt::CaseInsensitive))
                w->inWrite = false;
            if (!sql.startsWith(QLatin1String("select e.NIP from Employee e where not"), Qt::CaseInsensitive))
                return 0;
            if (w->inWrite) {
                ++w->underLock;
                static const QRegularExpression card(QStringLiteral("'(T\\d{6})01'"));
                w->judgedAgain << card.match(sql).captured(1);
            } else if (sql.contains(QLatin1String("'T20250601'")) && sql.contains(QLatin1String("'T20250701'")) && w->duringJune) {
                std::exchange(w->duringJune, {})();
            }
            return 0;
        },
        &watch);
    const auto card = [](const char* nip, const char* day) {
        return QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, "
                              "TotalUangMakan, Origin) VALUES ('T%1%2', '%2', 'OUT', 9.0833, 3, 150000, 60000, 15000, "
                              "'Punched'); INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, ShiftCode, "
                              "BeriUangMakan) VALUES ('T%1%2', '%3 00:00:00', '%3 07:55:00', '%3 20:05:00', '', -1);")
            .arg(QString::fromLatin1(day).remove('-'), QString::fromLatin1(nip), QString::fromLatin1(day));
    };

    Tool("DELETE FROM PaidPeriod");
    watch.duringJune = [&] { Tool(card("H02", "2026-04-15")); };
    EXPECT_EQ(cardstore::KeepPaidVerdicts(*rekamor::SharedConnection()), 25);
    EXPECT_FALSE(watch.duringJune);
    EXPECT_EQ(watch.underLock, 0);
    EXPECT_EQ(Verdicts(), 24);

    Tool("DELETE FROM PaidPeriod");
    watch.duringJune = [&] { Tool(card("H02", "2025-06-10")); };
    EXPECT_EQ(cardstore::KeepPaidVerdicts(*rekamor::SharedConnection()), 25);
    EXPECT_FALSE(watch.duringJune);
    EXPECT_EQ(watch.underLock, 1);
    EXPECT_EQ(watch.judgedAgain, QStringList{"T202506"});
    EXPECT_EQ(Verdicts(), 24);
    sqlite3_trace_v2(watch.db, 0, nullptr, nullptr);
}

// A site of 250 employees: the 247 of NIP 1001 to 1247 beside H01, H02 and L09, each worked
// 2 March 2026 and paid for March by his pay check. Read by NIP (1001 ... 1247, H01, H02, L09)
// the judging reads them a hundred at a time: 1001-1100, 1101-1200, 1201-L09, the step asked
// after each. One pay check of March deleted by another program leaves its employee's days
// unpaid wherever he lies among them (the first, the last of a hundred, the first of the
// next, the very last): March is found open; the pay check made again, March is found wholly
// paid again, as a single reading of everyone finds it.
TEST_F(PaidVerdicts, APeriodOfManyEmployeesIsJudgedAHundredAtATimeAndOneUnpaidAnywhereKeepsItOpen)
{
    ado::Connection& db = *rekamor::SharedConnection();
    HireMarchPaid(1001, 1247);
    Tool("DELETE FROM PaidPeriod WHERE DayFirst = '2026-03-01'");
    int steps = 0;
    // Before March, after its mark and after each of its three hundreds; April's verdict stands.
    EXPECT_EQ(cardstore::KeepPaidVerdicts(db, [&](int, int) { return ++steps, true; }), 1);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(Verdicts(), 24);

    for (const char* nip : {"1001", "1100", "1101", "L09"}) {
        SCOPED_TRACE(nip);
        const QString check = QStringLiteral("202603-") + nip;
        Tool(QStringLiteral("DELETE FROM Paycheck WHERE PaycheckNo = '%1'").arg(check));
        EXPECT_EQ(cardstore::KeepPaidVerdicts(db), 1);
        EXPECT_EQ(Value("select Closed from PaidPeriod where DayFirst = '2026-03-01'").toLong(), 0);
        Tool(QStringLiteral("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES ('%1', "
                            "'%2', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00')")
                 .arg(check, QLatin1String(nip)));
        EXPECT_EQ(cardstore::KeepPaidVerdicts(db), 1);
        EXPECT_EQ(Verdicts(), 24);
    }
}

// The words after a save of the working day's end are read in the program's steps, as the
// judging before it is: with March open (the leaver L09 has no March pay check) and 247 more
// employees (1001 to 1247) each paid by his March pay check for his card of 2 March, the
// words name the 249 employees March's pay checks pay on days the change reaches (247, H01
// and H02; five by NIP, "dan 244 lagi"), read a hundred employees at a time with a step
// between: at least one a hundred, and none inside a transaction.
TEST_F(PaidVerdicts, TheWordsAfterAWideSaveAreReadInStepsAHundredEmployeesAtATime)
{
    ado::Connection& db = *rekamor::SharedConnection();
    HireMarchPaid(1001, 1247);
    Exec("DELETE FROM Paycheck WHERE PaycheckNo = '202603-L09'");
    ASSERT_EQ(cardstore::KeepPaidVerdicts(db), 1);
    ASSERT_EQ(Value("select Closed from PaidPeriod where DayFirst = '2026-03-01'").toLong(), 0);
    // Each showing the program is asked for: its steps, and those taken inside a transaction.
    struct Shown {
        int steps = 0, inTransaction = 0;
    };
    std::vector<Shown> shown;
    priceddays::SetJudgingShown([&](const std::function<QString(const priceddays::JudgeStep&)>& judge) {
        shown.emplace_back();
        return judge([&](int, int) {
            ++shown.back().steps;
            shown.back().inTransaction += db.TransactionLevel() > 0 ? 1 : 0;
            return true;
        });
    });
    system_variable end;
    ASSERT_TRUE(end.LoadByVarName("JamAkhir"));
    end.SetVarValue(QStringLiteral("19:00"));
    const bool saved = end.Save();
    priceddays::SetJudgingShown({});
    ASSERT_TRUE(saved);
    ASSERT_EQ(shown.size(), size_t(2));   // the judging before the save, the words after it
    EXPECT_GE(shown[1].steps, 3);
    EXPECT_EQ(shown[0].inTransaction + shown[1].inTransaction, 0);
    ASSERT_GE(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().prompt.contains(
        QStringLiteral("Slip gaji periode 202603 NIP 1001, 1002, 1003, 1004, 1005 dan 244 lagi sudah dibuat: kartunya pada "
                       "hari slip gaji itu tetap dengan harga lama dan tidak dihitung ulang.")))
        << m_boxes.Last().prompt.toStdString();
}
