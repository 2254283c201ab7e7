// What a save of a record the card rule reads reaches: every card whose figures the rule
// reads it for. A shift's new times reach the unplanned cards the rule now places on it (the
// start nearest the clock-in), not only the days planned on it or whose cards name it; and
// whatever the order of the saves of shifts, the working day's hours, plan rows and wages,
// every open card is as the rule gives it on the records as saved.

#include "fixture.h"

#include "cardfigures.h"

#include "Employee.h"
#include "Shift.h"
#include "ShiftEmployee.h"
#include "system_variable.h"

#include "ado/transaction.h"
#include "cardstore.h"

#include <map>
#include <random>
#include <set>

using rekamor::Variant;

namespace {

// April 2024 open (its period in Daftar Periode, nothing paid), no plan rows, the working
// day 07:00-17:00 (JamAwal 07:00), shifts G 08:00-17:00 and P 06:00-14:00. Daily staff (HRN,
// 120,000 a day, 5,000 an hour of overtime, 15,000 meal) whose cards the generator made and
// priced as the rule gives them.
class RuleInputReach : public RekamorTest {
protected:
    void SetUp() override
    {
        RekamorTest::SetUp();
        Exec("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES (1, '202404', '2024-04-01 00:00:00', "
             "'2024-04-30 00:00:00')");
        Exec("UPDATE system_variable SET VarValue = '07:00' WHERE VarName = 'JamAwal'");
        Exec("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('G', '1899-12-30 08:00:00', '1899-12-30 17:00:00'), "
             "('P', '1899-12-30 06:00:00', '1899-12-30 14:00:00')");
    }
    // Employee `nip` worked every day of April from `in` to `out` (hh:mm), on cards the
    // generator made.
    void WorkedApril(const QString& nip, const QString& in, const QString& out)
    {
        Exec("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan) VALUES (?, ?, 'HRN', 120000, 5000, 15000)",
             {Variant(nip), Variant("Karyawan " + nip)});
        for (QDate day(2024, 4, 1); day.month() == 4; day = day.addDays(1)) {
            const QString date = day.toString(Qt::ISODate), tcid = "T" + day.toString("yyyyMMdd") + nip;
            Exec("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, "
                 "TotalUangMakan, Origin) VALUES (?, ?, 'OUT', 0, 0, 0, 0, 0, 'Generated')",
                 {Variant(tcid), Variant(nip)});
            Exec("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, ShiftCode, BeriUangMakan) VALUES (?, ?, ?, ?, '', "
                 "-1)",
                 {Variant(tcid), Variant(date + " 00:00:00"), Variant(date + " " + in + ":00"), Variant(date + " " + out + ":00")});
            m_cards.emplace_back(nip, day);
        }
    }
    // Every card priced by the rule, as the generator leaves them.
    void PriceAll()
    {
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        for (const auto& [nip, day] : m_cards)
            cardstore::PriceDay(inputs, nip, day);
    }
    // How many cards the rule, on the records as they stand, gives other figures than they
    // hold: each priced again in a transaction that is undone.
    int Differing()
    {
        ado::Connection& db = *rekamor::SharedConnection();
        cardstore::Inputs inputs(db);
        int differ = 0;
        for (const auto& [nip, day] : m_cards) {
            const ado::Transaction undone(db);
            if (cardstore::PriceDay(inputs, nip, day).written > 0)
                ++differ;
        }
        return differ;
    }
    // What the desktop program does once a save is over: the days it queued priced.
    static void PricingAfterSave() { cardstore::PriceUpgradedDays(*rekamor::SharedConnection()); }
    static variant::Date TimeOfDay(int minutes)
    {
        return Variant::fromStorageDateText(QStringLiteral("1899-12-30 %1:%2:00")
                                                .arg(minutes / 60 % 24, 2, 10, QLatin1Char('0'))
                                                .arg(minutes % 60, 2, 10, QLatin1Char('0')))
            .toDate();
    }
    QString SavedWords() const { return m_boxes.Count() ? m_boxes.Last().prompt : QString(); }

    std::vector<std::pair<QString, QDate>> m_cards;
};

} // namespace

TEST_F(RuleInputReach, AShiftMovedNearTheClockInsPricesEveryUnplannedCardTheRuleNowPlacesOnIt)
{
    // Twelve employees, 1001 to 1012, 07:50-17:05 every day of April: 360 cards. 07:50 is 10
    // minutes from G's 08:00, 50 from the working day's 07:00 and 110 from P's 06:00: each is
    // on G, 07:50-17:00 = 9 h 10 = 9.1667 normal hours and 17:00-17:05 no whole hour of
    // overtime.
    for (int i = 1; i <= 12; ++i)
        WorkedApril(QString::number(1000 + i), "07:50", "17:05");
    PriceAll();
    ASSERT_EQ(CardFigures(*rekamor::SharedConnection(), "T202404011001"), "9.1667 h, 0 h 0, 120000 15000");
    ASSERT_EQ(Differing(), 0);

    // P is saved as 07:45-15:00: 07:50 is 5 minutes from it, nearer than G. T202404011001 is
    // 07:50-15:00 = 7 h 10 = 7.1667 normal hours and 15:00-17:05 2 hours of overtime,
    // 2 x 5,000 = 10,000.
    Shift p;
    ASSERT_TRUE(p.LoadCode("P"));
    p.SetTimeIn(TimeOfDay(7 * 60 + 45));
    p.SetTimeOut(TimeOfDay(15 * 60));
    ASSERT_TRUE(p.Save()) << SavedWords().toStdString();
    PricingAfterSave();
    EXPECT_EQ(CardFigures(*rekamor::SharedConnection(), "T202404011001"), "7.1667 h, 2 h 10000, 120000 15000");
    EXPECT_EQ(CardFigures(*rekamor::SharedConnection(), "T202404301012"), "7.1667 h, 2 h 10000, 120000 15000");
    EXPECT_EQ(Differing(), 0);

    // Moved back out of reach (05:00-13:00: 170 minutes from 07:50): every card is on G again.
    p.SetTimeIn(TimeOfDay(5 * 60));
    p.SetTimeOut(TimeOfDay(13 * 60));
    ASSERT_TRUE(p.Save()) << SavedWords().toStdString();
    PricingAfterSave();
    EXPECT_EQ(CardFigures(*rekamor::SharedConnection(), "T202404011001"), "9.1667 h, 0 h 0, 120000 15000");
    EXPECT_EQ(Differing(), 0);

    // A new shift E at 07:48 takes them (2 minutes away), and its delete gives them back to G.
    Shift e;
    e.SetCode("E");
    e.SetTimeIn(TimeOfDay(7 * 60 + 48));
    e.SetTimeOut(TimeOfDay(16 * 60));
    ASSERT_TRUE(e.Save()) << SavedWords().toStdString();
    PricingAfterSave();
    // 07:50-16:00 = 8 h 10 = 8.1667 normal hours, 16:00-17:05 1 hour of overtime, 5,000.
    EXPECT_EQ(CardFigures(*rekamor::SharedConnection(), "T202404151006"), "8.1667 h, 1 h 5000, 120000 15000");
    EXPECT_EQ(Differing(), 0);
}

// A shift's end saved prices the cards the rule places on it: its planned days and the
// unplanned clock-ins nearer its start than the working day's (07:00) or P's (06:00), the
// midpoint 07:30 with them (a tie: either's, priced again though the working day keeps it); an
// unplanned clock-in nearer another start is neither queued nor written, however near G.
TEST_F(RuleInputReach, AShiftsEndSavedPricesTheCardsPlacedOnItAndLeavesThoseNearerAnotherStart)
{
    // 3001 in at 07:20 (20 minutes from 07:00, 40 from G's 08:00), planned on G on 10 April;
    // 3002 at 07:50 (G's); 3003 at 07:30, halfway; 3004 at 06:40 (20 minutes from 07:00, 40
    // from P, 80 from G). Each out at 17:05.
    WorkedApril("3001", "07:20", "17:05");
    WorkedApril("3002", "07:50", "17:05");
    WorkedApril("3003", "07:30", "17:05");
    WorkedApril("3004", "06:40", "17:05");
    Exec("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('3001', '2024-04-10 00:00:00', 'G')");
    PriceAll();
    ASSERT_EQ(Differing(), 0);
    // Every card marked with a day price of 1: a card priced again loses it.
    Exec("UPDATE TimeCardHeader SET NormalAmount = 1");

    Shift g;
    ASSERT_TRUE(g.LoadCode("G"));
    g.SetTimeOut(TimeOfDay(16 * 60));
    ASSERT_TRUE(g.Save()) << SavedWords().toStdString();
    PricingAfterSave();
    EXPECT_EQ(Value("select count(*) from UpgradeReprice").toLong(), 0);

    // By hand, on G 08:00-16:00: 07:50-16:00 = 8 h 10 = 8.1667 normal hours, 16:00-17:05 one
    // hour of overtime, 5,000; 3001's planned day 07:20-16:00 = 8 h 40 = 8.6667 hours and the
    // same hour. 3003's 07:30 stays on the working day, 07:00-17:00: 07:30-17:00 = 9.5 hours.
    auto& db = *rekamor::SharedConnection();
    EXPECT_EQ(CardFigures(db, "T202404013002"), "8.1667 h, 1 h 5000, 120000 15000");
    EXPECT_EQ(CardFigures(db, "T202404303002"), "8.1667 h, 1 h 5000, 120000 15000");
    EXPECT_EQ(CardFigures(db, "T202404103001"), "8.6667 h, 1 h 5000, 120000 15000");
    EXPECT_EQ(CardFigures(db, "T202404153003"), "9.5000 h, 0 h 0, 120000 15000");
    // Left as they were: 3001's 29 unplanned days and 3004's 30, and those alone.
    EXPECT_EQ(Value("select count(*) from TimeCardHeader where NormalAmount = 1 and NIP = '3001'").toLong(), 29);
    EXPECT_EQ(Value("select count(*) from TimeCardHeader where NormalAmount = 1 and NIP = '3004'").toLong(), 30);
    EXPECT_EQ(Value("select count(*) from TimeCardHeader where NormalAmount = 1").toLong(), 59);
    EXPECT_EQ(Differing(), 59);
}

// A shift's save reaching more days than a save prices in its own transaction keeps its reach
// whole; a day both planned on the shift and carded on it is one day of it, priced once.
TEST_F(RuleInputReach, ADayPlannedOnAShiftAndCardedOnItIsPricedOnceWhenItsReachIsKeptWhole)
{
    // Twelve employees, 07:50-17:05 every day of April, every day planned on G: 360 days, each
    // on G (its card's shift code G once priced).
    for (int i = 1; i <= 12; ++i) {
        const QString nip = QString::number(4000 + i);
        WorkedApril(nip, "07:50", "17:05");
        for (QDate day(2024, 4, 1); day.month() == 4; day = day.addDays(1))
            Exec("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES (?, ?, 'G')",
                 {Variant(nip), Variant(day.toString(Qt::ISODate) + " 00:00:00")});
    }
    PriceAll();
    ASSERT_EQ(Value("select count(*) from TimeCardDetail where ShiftCode = 'G'").toLong(), 360);

    Shift g;
    ASSERT_TRUE(g.LoadCode("G"));
    g.SetTimeOut(TimeOfDay(16 * 60));
    ASSERT_TRUE(g.Save()) << SavedWords().toStdString();
    ASSERT_GT(Value("select count(*) from QueuedReach").toLong(), 0);
    int total = 0, done = 0;
    cardstore::PricingPace pace;
    pace.step = [&](int d, int t) {
        done = d;
        total = t;
        return true;
    };
    const cardstore::UpgradePricing priced = cardstore::PriceUpgradedDays(*rekamor::SharedConnection(), pace);
    EXPECT_EQ(priced.left, 0);
    EXPECT_EQ(total, 360);
    EXPECT_EQ(done, 360);
    // On G 08:00-16:00: 07:50-16:00 = 8 h 10 = 8.1667 normal hours, 16:00-17:05 one hour of
    // overtime, 5,000.
    auto& db = *rekamor::SharedConnection();
    EXPECT_EQ(CardFigures(db, "T202404014001"), "8.1667 h, 1 h 5000, 120000 15000");
    EXPECT_EQ(CardFigures(db, "T202404304012"), "8.1667 h, 1 h 5000, 120000 15000");
    EXPECT_EQ(Value("select count(*) from QueuedReach").toLong(), 0);
    EXPECT_EQ(Differing(), 0);
}

// The working day's end reaches a card on the day its id names, the day the pricing reads its
// cards by, whatever day its clock-time row was given (a tool wrote 11 April on 10 April's
// card of 1001). 1001 worked 07:00-18:05 every day of April, on the working day 07:00-17:00:
// 10 normal hours and 1 whole hour of overtime, 5,000. The end saved as 16:00: 9 normal hours,
// 16:00-18:05 2 whole hours, 10,000, on 10 April as on every other day.
TEST_F(RuleInputReach, TheWorkingDaysEndReachesACardOnTheDayItsIdNames)
{
    WorkedApril("1001", "07:00", "18:05");
    WorkedApril("1002", "07:00", "18:05");
    PriceAll();
    Exec("UPDATE TimeCardDetail SET Tanggal = '2024-04-11 00:00:00' WHERE TCID = 'T202404101001'");
    ASSERT_EQ(CardFigures(*rekamor::SharedConnection(), "T202404101001"), "10.0000 h, 1 h 5000, 120000 15000");

    system_variable end;
    ASSERT_TRUE(end.LoadByVarName("JamAkhir"));
    end.SetVarValue("16:00");
    ASSERT_TRUE(end.Save()) << SavedWords().toStdString();
    PricingAfterSave();
    for (const char* tcid : {"T202404101001", "T202404111001", "T202404101002"})
        EXPECT_EQ(CardFigures(*rekamor::SharedConnection(), tcid), "9.0000 h, 2 h 10000, 120000 15000") << tcid;
    EXPECT_EQ(Differing(), 0);
}

// Shifts moved, added and deleted, the working day's start and end, plan rows and wages saved
// in an order drawn at random (seeded: each run draws the same; RULE_INPUT_SEED draws
// another), over a month of cards whose clock-ins lie near several starts and on the midpoints
// between them; after each save every open card is as the rule gives it.
TEST_F(RuleInputReach, RuleInputsSavedInAnyOrderLeaveEveryOpenCardAsTheRuleGivesIt)
{
    Exec("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('S', '1899-12-30 14:00:00', '1899-12-30 22:00:00')");
    const std::vector<std::pair<const char*, const char*>> times = {{"05:50", "14:55"}, {"06:40", "15:45"},
                                                                    {"07:50", "17:05"}, {"08:10", "17:15"},
                                                                    {"11:30", "20:35"}, {"13:55", "23:00"},
                                                                    {"06:45", "15:50"}, {"07:15", "16:20"},
                                                                    {"07:30", "16:35"}};
    QStringList staff;
    for (size_t i = 0; i < times.size(); ++i) {
        staff << QString::number(2001 + int(i));
        WorkedApril(staff.back(), QString::fromLatin1(times[i].first), QString::fromLatin1(times[i].second));
    }
    PriceAll();
    ASSERT_EQ(Differing(), 0);

    std::mt19937 draw(qEnvironmentVariableIsSet("RULE_INPUT_SEED") ? qEnvironmentVariableIntValue("RULE_INPUT_SEED") : 20240401);
    const auto pick = [&draw](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(draw)); };
    const std::vector<int> starts = {5 * 60, 6 * 60, 6 * 60 + 30, 7 * 60, 7 * 60 + 45, 8 * 60, 9 * 60, 12 * 60, 14 * 60};
    QStringList codes = {"G", "P", "S"};
    std::set<std::pair<QString, int>> planned;
    for (int step = 0; step < 30; ++step) {
        QString what;
        bool saved = false;
        switch (pick(6)) {
        case 0:
        case 1: {
            // A shift's times, or a new shift X when there is none, or X deleted when no plan
            // row or card names it (a card the rule placed on it names it).
            Shift s;
            const int start = starts[size_t(pick(int(starts.size())))];
            if (codes.contains("X") && pick(3) == 0
                && Value("select (select count(*) from ShiftEmployee where ShiftCode = 'X') + (select count(*) from "
                         "TimeCardDetail where ShiftCode = 'X')")
                           .toLong()
                    == 0) {
                ASSERT_TRUE(s.LoadCode("X"));
                what = QStringLiteral("shift X deleted");
                s.Delete();
                saved = s.Save();
                codes.removeAll("X");
                break;
            }
            if (!codes.contains("X") && pick(2) == 0) {
                s.SetCode("X");
                codes << "X";
            } else {
                ASSERT_TRUE(s.LoadCode(codes[pick(int(codes.size()))]));
            }
            s.SetTimeIn(TimeOfDay(start));
            s.SetTimeOut(TimeOfDay(start + (8 + pick(2)) * 60));
            what = QStringLiteral("shift %1 from %2 min").arg(s.Code()).arg(start);
            saved = s.Save();
            break;
        }
        case 2:
        case 3: {
            const bool first = pick(2) == 0;
            system_variable v;
            ASSERT_TRUE(v.LoadByVarName(first ? "JamAwal" : "JamAkhir"));
            const QStringList values = first ? QStringList{"06:00", "07:00", "07:30", "08:00"}
                                             : QStringList{"15:00", "16:00", "17:00", "18:00"};
            v.SetVarValue(values[pick(int(values.size()))]);
            what = v.VarName() + " " + v.VarValue();
            saved = v.Save();
            break;
        }
        case 4: {
            // A plan row on a day without one.
            const QString nip = staff[pick(int(staff.size()))];
            const int day = 1 + pick(30);
            if (!planned.insert({nip, day}).second)
                continue;
            ShiftEmployee plan;
            plan.SetNIP(nip);
            plan.SetTgl(variant::DateSerial(2024, 4, day));
            plan.SetShiftCode(codes[pick(int(codes.size()))]);
            what = QStringLiteral("plan %1 %2 %3").arg(nip).arg(day).arg(plan.ShiftCode());
            saved = plan.Save();
            break;
        }
        default: {
            Employee emp;
            const QString nip = staff[pick(int(staff.size()))];
            ASSERT_TRUE(emp.Load(Variant(nip)));
            emp.SetGP(std::vector<double>{100000, 120000, 150000}[size_t(pick(3))]);
            emp.SetRateOT(std::vector<double>{5000, 7500}[size_t(pick(2))]);
            what = QStringLiteral("wage %1 %2").arg(nip).arg(emp.GP());
            saved = emp.Save();
            break;
        }
        }
        SCOPED_TRACE(QStringLiteral("save %1: %2").arg(step).arg(what).toStdString());
        ASSERT_TRUE(saved) << SavedWords().toStdString();
        m_boxes.ClearCalls();
        PricingAfterSave();
        EXPECT_EQ(Differing(), 0);
    }
}
