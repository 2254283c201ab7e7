// One employee's wage saved while the kept verdicts of the paid periods are emptied: his reach
// is kept whole by the save and priced after it, a few hundred of his cards a step. Whatever
// his pay type, the way the site's periods fall on the calendar or where the steps cut his
// years of cards, each unpaid day takes the new figure once and each paid day keeps the price
// it was paid; a program ending inside a step loses nothing and leaves the rest for the next
// start.

#include "fixture.h"
#include "worked_cards.h"

#include "Employee.h"

#include "ado/transaction.h"
#include "cardstore.h"

#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <sqlite3.h>

using rekamor::Variant;

namespace {

// How a site's pay periods fall: calendar months, or the 21st to the 20th of the next month
// (the period of January 2026 then runs 21 December 2025 to 20 January 2026).
enum class Periods { CalendarMonths, TwentyFirstToTwentieth };

// Two years and two months of paid periods, November 2023 to December 2025 (29 February 2024
// among them), and the period of January 2026 open: each employee worked every day from his first day to 20
// January 2026 (07:55-20:05 on the working day 08:00-17:00: 3 h of overtime, 60,000, and meal
// 15,000), and each paid period pays every employee by a finished pay check over its dates.
// The desktop program's start found the 24 paid periods wholly paid; another tool then
// emptied the verdicts.
class KeptReach : public RekamorTest {
protected:
    struct Period {
        QString code;
        QDate first, last;
    };

    void MakePeriods(Periods layout)
    {
        for (int i = 0; i < 27; ++i) {
            const QDate month = QDate(2023, 11, 1).addMonths(i);
            const QDate first = layout == Periods::CalendarMonths ? month : month.addMonths(-1).addDays(20);
            const QDate last = layout == Periods::CalendarMonths ? month.addMonths(1).addDays(-1) : month.addDays(19);
            m_periods.push_back({month.toString("yyyyMM"), first, last});
            Exec("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES (?, ?, ?, ?)",
                 {Variant(i + 1), Variant(m_periods.back().code), Variant(Stored(first)), Variant(Stored(last))});
        }
    }
    // An employee of pay type `type` (HRN daily, MGN weekly, BLN monthly) on `gp`, 20,000 an hour
    // of overtime and 15,000 meal, who worked every day from `from` to 20 January 2026; each of
    // his days priced as the rule priced it then (a monthly employee's day is his GP over the
    // days of its period, a weekly's a seventh of it), and each paid period paid.
    void Hire(const QString& nip, const char* type, double gp, const QDate& from)
    {
        ado::Transaction transaction(*rekamor::SharedConnection());
        Exec("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP, RateOT, TMakan, HiredDate) VALUES "
             "(?, ?, 'TK/0', ?, ?, 20000, 15000, ?)",
             {Variant(nip), Variant("Karyawan " + nip), Variant(type), Variant(gp), Variant(Stored(from))});
        for (QDate day = from; day <= QDate(2026, 1, 20); day = day.addDays(1))
            workedcards::WorkedCard(nip, day.toString(Qt::ISODate));
        for (const Period& p : m_periods) {
            const double price = QLatin1String(type) == QLatin1String("HRN") ? gp
                : QLatin1String(type) == QLatin1String("MGN")                ? std::nearbyint(gp / 7)
                                                                             : std::nearbyint(gp / (p.first.daysTo(p.last) + 1));
            Exec("UPDATE TimeCardHeader SET NormalAmount=? WHERE NIP=? AND TCID>=? AND TCID<?",
                 {Variant(price), Variant(nip), Variant("T" + p.first.toString("yyyyMMdd")),
                  Variant("T" + p.last.addDays(1).toString("yyyyMMdd"))});
            if (p.code != QLatin1String("202601") && from <= p.last)
                Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES (?, ?, ?, ?, ?)",
                     {Variant(p.code + "-" + nip), Variant(nip), Variant(p.code), Variant(Stored(p.first)),
                      Variant(Stored(p.last))});
        }
        transaction.Commit();
    }
    // The start's finding (26 paid periods wholly paid), then another tool's `sql` empties it.
    void EmptyTheVerdicts(const QString& sql)
    {
        ado::Connection& db = *rekamor::SharedConnection();
        ASSERT_EQ(cardstore::KeepPaidVerdicts(db), 27);
        ASSERT_EQ(Value("select count(*) from PaidPeriod where Closed <> 0").toLong(), 26);
        Tool(sql);
        m_boxes.ClearCalls();
    }
    // The clerk's save of `nip`'s new GP, with the statements it ran (values bound); each is
    // shown to `before` as it begins (another program may act there).
    QStringList SaveGP(const QString& nip, double gp, const std::function<void(const QString&)>& before = {})
    {
        struct Ran {
            QStringList sql;
            const std::function<void(const QString&)>& before;
        } ran{{}, before};
        sqlite3* handle = rekamor::SharedConnection()->handle();
        sqlite3_trace_v2(
            handle, SQLITE_TRACE_STMT,
            [](unsigned, void* context, void* statement, void*) {
                auto* r = static_cast<Ran*>(context);
                char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
                r->sql << QString::fromUtf8(sql).simplified();
                sqlite3_free(sql);
                if (r->before)
                    r->before(r->sql.back());
                return 0;
            },
            &ran);
        Employee e;
        const bool saved = e.Load(Variant(nip)) && (e.SetGP(gp), e.Save());
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        EXPECT_TRUE(saved) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
        return ran.sql;
    }
    // The statements of the transactions among `ran` that were committed (a savepoint's undoing
    // is not followed: its statements count as written).
    static QStringList Committed(const QStringList& ran)
    {
        QStringList committed, open;
        for (const QString& sql : ran) {
            if (sql.startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive))
                open.clear();
            else if (sql.startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive))
                committed << std::exchange(open, QStringList());
            else if (sql.compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0)
                open.clear();
            else
                open << sql;
        }
        return committed;
    }
    // His cards from `first` to `last`: how many, and the sum of their day prices.
    QString Cards(const QString& nip, const QDate& first, const QDate& last)
    {
        return ToolValue(QStringLiteral("select count(*) || ' ' || cast(sum(NormalAmount) as integer) from TimeCardHeader where "
                                    "NIP='%1' and TCID>='T%2' and TCID<'T%3'")
                         .arg(nip, first.toString("yyyyMMdd"), last.addDays(1).toString("yyyyMMdd")));
    }
    // Every figure of his cards before `before`, card by card.
    QString FiguresBefore(const QString& nip, const QDate& before)
    {
        return ToolValue(QStringLiteral("select group_concat(TCID || ':' || NormalAmount || ':' || OTHours || ':' || OTAmount || ':' "
                                    "|| TotalUangMakan, ' ') from (select * from TimeCardHeader where NIP='%1' and TCID<'T%2' "
                                    "order by TCID)")
                         .arg(nip, before.toString("yyyyMMdd")));
    }
    double DayPrice(const QString& nip, const QDate& day)
    {
        return Value(QStringLiteral("select NormalAmount from TimeCardHeader where TCID='T%1%2'").arg(day.toString("yyyyMMdd"), nip))
            .toDouble();
    }
    QString Refusal(const Period& open)
    {
        return cardstore::QueuedDaysRefusal(*rekamor::SharedConnection(), open.code, open.first, open.last);
    }
    static QString Stored(const QDate& day) { return day.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"); }

    std::vector<Period> m_periods;
};

// A step of a kept reach among a save's statements: its row moved on or taken out.
const QRegularExpression& Stepped()
{
    static const QRegularExpression stepped(QStringLiteral("^(update QueuedReach set DayFrom|delete from QueuedReach where id)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return stepped;
}

class KeptReachOfAPayType : public KeptReach, public ::testing::WithParamInterface<Periods> {};

} // namespace

// Three employees of two years' daily cards (1 November 2023 to 20 January 2026: 30 + 31 + 366 +
// 365 + 20 = 812 cards each, two steps' 400 and more: the first step ends before his 401st
// card, 5 December 2024, inside a paid period; the second before his 801st, 9 January 2026,
// inside the open one), each raised after another tool emptied the verdicts:
//   HRN  150,000 -> 160,000 a day;
//   MGN  1,050,000 -> 1,120,000, a seventh: 150,000 -> 160,000 a day;
//   BLN  4,650,000 -> 4,960,000 over the period's days; the open period has 31 days in both
//        layouts (January 2026; 21 December 2025 to 20 January 2026): 4,960,000 / 31 =
//        160,000 a day. His paid days keep 4,650,000 over their period's: 150,000 (31 days),
//        155,000 (30), 160,345 (29: February 2024, or 21 February to 20 March 2024, holding
//        29 February) and 166,071 (28).
// The open period's days take 160,000 each: calendar months 1 to 20 January, 20 x 160,000 =
// 3,200,000; from the 21st, 21 December 2025 to 20 January 2026 across the year's change, 31 x
// 160,000 = 4,960,000. Every paid card keeps each of its figures; nothing is left kept or
// queued, and his reach was priced in three steps.
TEST_P(KeptReachOfAPayType, AWageRaisedWithTheVerdictsEmptiedPricesEachUnpaidDayOnceAndKeepsEveryPaidOne)
{
    const Periods layout = GetParam();
    MakePeriods(layout);
    const struct {
        const char* nip;
        const char* type;
        double gp, raised;
        double leapDay, lastPaidDay;   // 29 February 2024 and the paid period's last day, as paid
        const char* tool;              // how another tool empties the verdicts before his save
    } cases[] = {
        {"1001", "HRN", 150000, 160000, 150000, 150000, "VACUUM"},
        {"1002", "MGN", 1050000, 1120000, 150000, 150000, "DELETE FROM PaidPeriod"},
        // The last paid period: December 2025 (31 days), or 21 November to 20 December (30).
        {"1003", "BLN", 4650000, 4960000, 160345, layout == Periods::CalendarMonths ? 150000.0 : 155000.0,
         "CREATE INDEX zz_card_nip ON TimeCardHeader (NIP)"},
    };
    for (const auto& c : cases)
        Hire(c.nip, c.type, c.gp, QDate(2023, 11, 1));
    const Period& open = m_periods.back();
    const QDate lastPaid = open.first.addDays(-1);
    const int unpaidDays = layout == Periods::CalendarMonths ? 20 : 31;
    const QString unpaid = layout == Periods::CalendarMonths ? "20 3200000" : "31 4960000";

    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " after " + c.tool);
        const QString paid = FiguresBefore(c.nip, open.first);
        ASSERT_EQ(DayPrice(c.nip, QDate(2024, 2, 29)), c.leapDay);
        EmptyTheVerdicts(QString::fromUtf8(c.tool));

        const QStringList ran = SaveGP(c.nip, c.raised);
        static const QRegularExpression kept(QStringLiteral("^insert into QueuedReach"), QRegularExpression::CaseInsensitiveOption);
        EXPECT_EQ(ran.filter(kept).size(), 1);
        EXPECT_EQ(ran.filter(Stepped()).size(), 3);   // 400 cards, 400, then the other 12
        // The words name his two newest paid periods the save tried and the 24 older ones he
        // was paid for as "periode sebelumnya": every one keeps its price.
        ASSERT_GE(m_boxes.Count(), 1);
        EXPECT_TRUE(m_boxes.Last().prompt.contains(
            QStringLiteral("Slip gaji periode 202512, 202511 dan periode sebelumnya NIP %1 sudah dibuat").arg(c.nip)))
            << m_boxes.Last().prompt.toStdString();
        // Each unpaid card written once, and no other (the words' trial of a paid day is undone).
        static const QRegularExpression written(QStringLiteral("^update TimeCardHeader "), QRegularExpression::CaseInsensitiveOption);
        EXPECT_EQ(Committed(ran).filter(written).size(), unpaidDays);

        EXPECT_EQ(Cards(c.nip, open.first, QDate(2026, 1, 20)), unpaid);
        EXPECT_EQ(DayPrice(c.nip, open.first), 160000);
        EXPECT_EQ(DayPrice(c.nip, QDate(2026, 1, 1)), 160000);
        EXPECT_EQ(DayPrice(c.nip, QDate(2026, 1, 8)), 160000);   // the second step's last
        EXPECT_EQ(DayPrice(c.nip, QDate(2026, 1, 9)), 160000);   // the third step's first
        EXPECT_EQ(DayPrice(c.nip, QDate(2026, 1, 20)), 160000);
        EXPECT_EQ(DayPrice(c.nip, lastPaid), c.lastPaidDay);
        EXPECT_EQ(DayPrice(c.nip, QDate(2024, 2, 29)), c.leapDay);
        EXPECT_EQ(FiguresBefore(c.nip, open.first), paid);
        EXPECT_EQ(Count("QueuedReach"), 0);
        EXPECT_EQ(Count("UpgradeReprice"), 0);
        EXPECT_EQ(Refusal(open), QString());
    }
}

// The words name older paid periods only where he has them: 1201, hired 1 November 2025 (HRN
// 150,000), was paid for November and December, 30 + 31 = 61 days, more than the words try;
// his raise with the verdicts emptied names those two and no "periode sebelumnya".
TEST_F(KeptReach, TheWordsNameNoOlderPeriodForAManPaidOnlyInTheTwoTheyName)
{
    MakePeriods(Periods::CalendarMonths);
    Hire(QStringLiteral("1201"), "HRN", 150000, QDate(2025, 11, 1));
    EmptyTheVerdicts(QStringLiteral("VACUUM"));
    SaveGP(QStringLiteral("1201"), 160000);
    ASSERT_GE(m_boxes.Count(), 1);
    const QString words = m_boxes.Last().prompt;
    EXPECT_TRUE(words.contains(QStringLiteral("Slip gaji periode 202512, 202511 NIP 1201 sudah dibuat: kartunya pada hari slip "
                                              "gaji itu tetap dengan harga lama")))
        << words.toStdString();
    EXPECT_FALSE(words.contains(QStringLiteral("sebelumnya"))) << words.toStdString();
    // January's 20 days take the raise; his paid months keep theirs.
    EXPECT_EQ(Cards(QStringLiteral("1201"), QDate(2026, 1, 1), QDate(2026, 1, 20)), QStringLiteral("20 3200000"));
    EXPECT_EQ(Cards(QStringLiteral("1201"), QDate(2025, 11, 1), QDate(2025, 12, 31)), QStringLiteral("61 9150000"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, KeptReachOfAPayType,
                         ::testing::Values(Periods::CalendarMonths, Periods::TwentyFirstToTwentieth),
                         [](const ::testing::TestParamInfo<Periods>& info) {
                             return info.param == Periods::CalendarMonths ? "CalendarMonths" : "TwentyFirstToTwentieth";
                         });

// A late hire, 2417 (HRN 150,000 a day), worked every day from 6 December 2024 to 20 January
// 2026: 26 + 365 + 20 = 411 cards. His raise to 160,000, with the verdicts emptied by a
// VACUUM, is priced in two steps: the first up to his 401st card (10 January 2026), its
// unpaid days 1 to 9 January; the second the rest, 10 to 20 January. The program ends inside
// a step (the writing of his card of the kill's day fails): that step is undone whole, no day
// of it half priced; the steps before it stay; the save is kept and its box says the work
// after it stopped; his rest stays kept, and January's payroll is refused while its days wait.
// The next start's pricing gives every January day 160,000 (20 x 160,000 = 3,200,000), and
// his paid December 2024 and 2025 keep 150,000 a day.
TEST_F(KeptReach, AProgramEndingInsideAStepLosesNothingAndTheNextStartFinishesHisDays)
{
    MakePeriods(Periods::CalendarMonths);
    Hire("2417", "HRN", 150000, QDate(2024, 12, 6));
    const Period& open = m_periods.back();
    const QString paid = FiguresBefore("2417", open.first);
    ASSERT_EQ(paid.count(' ') + 1, 26 + 365);
    const struct {
        const char* kill;      // the day whose card's writing fails
        const char* from;      // the kept reach's first day left
        const char* january;   // January's cards after the kill
        int waiting;           // January's unpaid days still waiting
    } cases[] = {
        // Inside the first step: 1 to 4 January written, undone with it; the reach as saved
        // (from the first period's first day). 20 x 150,000.
        {"2026-01-05", "2023-11-01", "20 3000000", 20},
        // Inside the second: 10 to 14 January undone; 1 to 9 January, the first step's, keep
        // 160,000: 9 x 160,000 + 11 x 150,000 = 1,440,000 + 1,650,000.
        {"2026-01-15", "2026-01-10", "20 3090000", 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kill);
        EmptyTheVerdicts("VACUUM");
        Exec(QStringLiteral("CREATE TEMP TRIGGER killed BEFORE UPDATE OF NormalAmount ON main.TimeCardHeader WHEN new.NIP = "
                            "'2417' AND new.TCID >= 'T%1' BEGIN SELECT RAISE(ABORT, 'Program berhenti.'); END")
                 .arg(QDate::fromString(c.kill, Qt::ISODate).toString("yyyyMMdd")));
        SaveGP("2417", 160000);
        Exec("DROP TRIGGER temp.killed");

        EXPECT_EQ(Value("select GP from Employee where NIP='2417'").toDouble(), 160000);
        ASSERT_GE(m_boxes.Count(), 1);
        EXPECT_TRUE(m_boxes.Last().prompt.contains("Data sudah disimpan, tetapi pekerjaan sesudahnya terhenti"))
            << m_boxes.Last().prompt.toStdString();
        EXPECT_EQ(Cards("2417", open.first, QDate(2026, 1, 20)), QString::fromUtf8(c.january));
        EXPECT_EQ(ToolValue("select count(*) || ' ' || substr(DayFrom, 1, 10) from QueuedReach"),
                  QStringLiteral("1 %1").arg(QString::fromUtf8(c.from)));
        EXPECT_EQ(Count("UpgradeReprice"), 0);
        EXPECT_TRUE(Refusal(open).startsWith(
            QStringLiteral("Periode 202601 masih punya %1 hari kartu absen yang menunggu dihitung ulang").arg(c.waiting)))
            << Refusal(open).toStdString();

        // The next start.
        cardstore::PriceUpgradedDays(*rekamor::SharedConnection());
        EXPECT_EQ(Cards("2417", open.first, QDate(2026, 1, 20)), "20 3200000");
        EXPECT_EQ(FiguresBefore("2417", open.first), paid);
        EXPECT_EQ(Count("QueuedReach"), 0);
        EXPECT_EQ(Count("UpgradeReprice"), 0);
        EXPECT_EQ(Refusal(open), QString());

        // Back to 150,000 for the next case, January with it.
        SaveGP("2417", 150000);
        m_boxes.ClearCalls();
        ASSERT_EQ(Cards("2417", open.first, QDate(2026, 1, 20)), "20 3000000");
    }
}

// Between a man's save and the pricing of his reach after it, another program works: its
// pricing finishes his reach (his January priced: 20 x 160,000 = 3,200,000) and its save of
// the working day's hours keeps a reach of every employee's January, under an id of its own
// (the queue gives none twice, his row gone or not). His save's pricing then finds nothing of
// his left and leaves that reach whole to the pricing that owns it: it queues and prices none
// of its days, so 1002's January stays as it was (20 x 150,000 = 3,000,000) until then.
TEST_F(KeptReach, AMansSaveLeavesAReachAnotherProgramKeptMeanwhileToItsPricing)
{
    MakePeriods(Periods::CalendarMonths);
    Hire(QStringLiteral("1001"), "HRN", 150000, QDate(2025, 11, 1));
    Hire(QStringLiteral("1002"), "HRN", 150000, QDate(2025, 11, 1));
    EmptyTheVerdicts(QStringLiteral("VACUUM"));
    // The save is over and its pricing begins: the other program has its turn first.
    QString hisId, otherId;
    const QStringList ran = SaveGP(QStringLiteral("1001"), 160000, [&](const QString& sql) {
        if (!hisId.isEmpty() || !sql.startsWith(QLatin1String("select 1 from QueuedReach where id >"), Qt::CaseInsensitive))
            return;
        hisId = ToolValue(QStringLiteral("select id from QueuedReach where NIP = '1001'"));
        Tool(QStringLiteral("BEGIN IMMEDIATE; UPDATE TimeCardHeader SET NormalAmount = 160000 WHERE NIP = '1001' AND TCID >= "
                            "'T20260101'; DELETE FROM QueuedReach WHERE NIP = '1001'; INSERT INTO QueuedReach (Reach, NIP, "
                            "Shifts, DayFrom, DayTo) VALUES (2, NULL, '', '2026-01-01 00:00:00', '2026-01-21 00:00:00'); COMMIT"));
        otherId = ToolValue(QStringLiteral("select id from QueuedReach where Reach = 2"));
    });
    ASSERT_FALSE(hisId.isEmpty()) << "his reach was not kept whole by the save";
    ASSERT_GT(otherId.toLongLong(), hisId.toLongLong());

    EXPECT_EQ(ran.filter(Stepped()).size(), 0);
    EXPECT_EQ(ToolValue("select count(*) || ' ' || Reach || ' ' || substr(DayFrom, 1, 10) from QueuedReach"),
              QStringLiteral("1 2 2026-01-01"));
    EXPECT_EQ(Count("UpgradeReprice"), 0);
    EXPECT_EQ(Cards(QStringLiteral("1001"), QDate(2026, 1, 1), QDate(2026, 1, 20)), QStringLiteral("20 3200000"));
    EXPECT_EQ(Cards(QStringLiteral("1002"), QDate(2026, 1, 1), QDate(2026, 1, 20)), QStringLiteral("20 3000000"));
}
