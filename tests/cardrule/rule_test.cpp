// The card rule on its own: ids, statuses, the day's price, the clock-out limit, the
// working window, and the hand-worked cards.
#include "cardrule.h"
#include "cases.h"

#include <gtest/gtest.h>

using namespace cardrule;

namespace {

Moment At(const char* text)
{
    return MomentOf(QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm")));
}

int Clock(const char* hhmm)
{
    return QTime::fromString(QString::fromLatin1(hhmm), QStringLiteral("HH:mm")).msecsSinceStartOfDay() / 1000;
}

const Shift kWorkingDay{QString(), Clock("08:00"), Clock("17:00")};

} // namespace

TEST(CardIds, SheetAndCardOfADay)
{
    const QDate day(2024, 5, 3);
    EXPECT_EQ(SheetId(day), "T20240503");
    EXPECT_EQ(SheetId(day, "2"), "T20240503-2");
    EXPECT_EQ(SheetId(day, QString()), "T20240503");
    EXPECT_EQ(CardId(day, "E01"), "T20240503E01");
    EXPECT_EQ(CardId("T20240503-2", "E01"), "T20240503-2E01");
    EXPECT_TRUE(IsExtensionId("T20240503-2E01"));
    EXPECT_FALSE(IsExtensionId("T20240503E01"));

    struct C { const char* id; const char* nip; bool mine; };
    for (const C& c : {C{"T20240503E01", "E01", true}, C{"T20240503e01", "E01", true}, C{"T20240503-2E01", "E01", true},
                       C{"T20240503XE01", "E01", false}, C{"T20240503E011", "E01", false},
                       C{"T20240503E01", "E011", false}}) {
        EXPECT_EQ(IsCardOf(QString::fromLatin1(c.id), QString::fromLatin1(c.nip)), c.mine) << c.id << " " << c.nip;
    }
}

TEST(CardIds, TheDayAnIdNames)
{
    // The day read back from a sheet or card id, and whether the id is a sheet the terminal
    // can show.
    struct C { const char* id; QDate day; bool sheet; };
    const C cases[] = {
        {"T20240503", QDate(2024, 5, 3), true},
        {"t20240503", QDate(2024, 5, 3), true},
        {"T20240503-2", QDate(2024, 5, 3), true},
        {"T20240503-", QDate(2024, 5, 3), false},        // an extension needs a name
        {"T20240503E01", QDate(2024, 5, 3), false},      // a card, no sheet
        {"T20240503-2E01", QDate(2024, 5, 3), true},     // the extension is any text
        {"T20240229", QDate(2024, 2, 29), true},         // a leap year's
        {"T20230229", QDate(), false},                   // no 29 February in 2023
        {"T20261131", QDate(), false},                   // November has 30 days
        {"T20261300", QDate(), false},
        {"T2026 131", QDate(), false},
        {"T2026-1-3", QDate(), false},
        {"X20240503E01", QDate(), false},
        {"T2024", QDate(), false},
        {"", QDate(), false},
    };
    for (const C& c : cases) {
        const QString id = QString::fromLatin1(c.id);
        EXPECT_EQ(DayOfId(id), c.day) << c.id;
        EXPECT_EQ(IsSheetId(id), c.sheet) << c.id;
    }
}

TEST(CardStatuses, WhatEachStatusMeans)
{
    struct C { const char* status; bool worked, atWork, absent; };
    for (const C& c : {C{"OUT", true, false, false}, C{" out ", true, false, false}, C{"OU", true, false, false},
                       C{"PC", true, false, false}, C{"IN", false, true, false}, C{"in", false, true, false},
                       C{"A", false, false, true}, C{"ALPHA", false, false, true}, C{"SDSK", false, false, false},
                       C{"", false, false, false}}) {
        const QString s = QString::fromLatin1(c.status);
        EXPECT_EQ(IsWorked(s), c.worked) << c.status;
        EXPECT_EQ(IsAtWork(s), c.atWork) << c.status;
        EXPECT_EQ(IsAbsent(s), c.absent) << c.status;
    }
}

TEST(CardPrice, DayPriceByEmployeeType)
{
    struct C { const char* type; double gp; int days; double price; bool byCards; };
    for (const C& c : {C{"HRN", 172000, 31, 172000, true}, C{" hrn", 172000, 30, 172000, true},
                       C{"MGN", 1330000, 31, 190000, true}, C{"MGN", 70000, 31, 10000, true},
                       C{"BLN", 7850000, 31, 253226, false},   // 253,225.8
                       C{"BLN", 310, 31, 10, false}, C{"", 3000000, 30, 100000, false},
                       C{"BLN", 45, 2, 22, false},             // 22.5: a half goes to the even neighbour
                       C{"BLN", 1000, 0, 1000, false}}) {      // a period without days counts one
        EXPECT_EQ(DayPrice(QString::fromLatin1(c.type), c.gp, c.days), c.price) << c.type << " " << c.gp;
        EXPECT_EQ(PaidByCards(QString::fromLatin1(c.type)), c.byCards) << c.type;
    }
    EXPECT_EQ(DaysOf(QDate(2024, 3, 21), QDate(2024, 4, 20)), 31);
}

TEST(CardHours, DecimalAndWholeHours)
{
    EXPECT_DOUBLE_EQ(DecimalHours(5400), 1.5);
    EXPECT_DOUBLE_EQ(DecimalHours(4800), 1.3333);   // a single, read back as its decimal
    EXPECT_DOUBLE_EQ(DecimalHours(45), 0.0125);
    EXPECT_DOUBLE_EQ(DecimalHours(-600), 0.0);
    EXPECT_EQ(WholeHours(5700), 1);    // 1 h 35
    EXPECT_EQ(WholeHours(3599), 0);
    EXPECT_EQ(WholeHours(-7200), 0);
}

TEST(CardClockOut, AtMostSixteenHoursAfterTheClockIn)
{
    struct C { const char* in; const char* out; bool closes; };
    for (const C& c : {C{"2026-12-13 08:00", "2026-12-13 08:00", true},
                       C{"2026-12-13 08:00", "2026-12-13 17:00", true},
                       C{"2026-12-13 08:00", "2026-12-14 00:00", true},    // 16 h: a double shift
                       C{"2026-12-13 22:00", "2026-12-14 14:00", true},    // over midnight
                       C{"2026-12-13 08:00", "2026-12-14 00:01", false},
                       C{"2026-12-13 06:00", "2026-12-14 08:00", false},   // 26 h: a forgotten clock-out
                       C{"2026-12-31 20:00", "2027-01-01 06:00", true},    // over the year end
                       C{"2026-12-13 08:00", "2026-12-13 07:59", false}}) {
        EXPECT_EQ(WithinOneShift(At(c.in), At(c.out)), c.closes) << c.in << " - " << c.out;
    }
    EXPECT_FALSE(WithinOneShift(At("2026-12-13 08:00"), At("2026-12-14 00:00") + 1));   // one second over
}

TEST(CardWindow, PlannedShiftOrTheShiftNearestTheClockIn)
{
    const QDate day(2024, 5, 14);
    const std::vector<Shift> shifts{{"M", Clock("07:00"), Clock("15:00")}, {"M2", Clock("07:00"), Clock("16:00")},
                                    {"S", Clock("15:00"), Clock("23:00")}, {"Z", Clock("00:00"), Clock("08:00")}};
    const Shift night{"N", Clock("21:00"), Clock("06:00")};
    struct C { const char* name; const Shift* planned; const char* in; const char* start; const char* end; const char* code; };
    const C cases[] = {
        {"planned night shift ends the next morning", &night, "2024-05-14 07:50", "2024-05-14 21:00", "2024-05-15 06:00", "N"},
        // 07:50 is 10 minutes from the working day, 50 from the morning shift
        {"day worker early", nullptr, "2024-05-14 07:50", "2024-05-14 08:00", "2024-05-14 17:00", ""},
        {"morning worker", nullptr, "2024-05-14 06:55", "2024-05-14 07:00", "2024-05-14 15:00", "M"},
        {"a tie goes to the working day", nullptr, "2024-05-14 07:30", "2024-05-14 08:00", "2024-05-14 17:00", ""},
        {"same start: the first shift", nullptr, "2024-05-14 07:05", "2024-05-14 07:00", "2024-05-14 15:00", "M"},
        {"afternoon", nullptr, "2024-05-14 13:01", "2024-05-14 15:00", "2024-05-14 23:00", "S"},
        {"a midnight start the next day", nullptr, "2024-05-14 23:50", "2024-05-15 00:00", "2024-05-15 08:00", "Z"},
        {"nothing within two hours", nullptr, "2024-05-14 11:00", "2024-05-14 08:00", "2024-05-14 17:00", ""},
    };
    for (const C& c : cases) {
        const Window w = WindowOf(day, c.planned, shifts, kWorkingDay, At(c.in));
        EXPECT_EQ(w.start, At(c.start)) << c.name;
        EXPECT_EQ(w.end, At(c.end)) << c.name;
        EXPECT_EQ(w.code, QString::fromLatin1(c.code)) << c.name;
    }
    const Window noClockIn = WindowOf(day, nullptr, shifts, kWorkingDay, std::nullopt);
    EXPECT_EQ(noClockIn.start, At("2024-05-14 08:00"));
    EXPECT_EQ(noClockIn.code, QString());
}

// The hand-worked cards through the rule itself; the programs run the same cases.
TEST(CardRule, HandWorkedCards)
{
    const std::vector<Shift> shifts{{"NS", Clock("21:00"), Clock("06:00")}};
    for (const cardcases::HandCase& c : cardcases::kCases) {
        SCOPED_TRACE(c.name);
        const QDate day = QDate::fromString(QString::fromLatin1(c.day), QStringLiteral("yyyy-MM-dd"));
        Card card;
        card.status = QString::fromLatin1(c.status);
        if (*c.in)
            card.in = At(c.in);
        if (*c.out)
            card.out = At(c.out);
        card.mealFlag = c.meal;
        card.firstOfDay = !c.extension;
        std::optional<Order> order;
        if (c.order)
            order = Order{Clock(c.order->start), Clock(c.order->end)};
        const Window w = WindowOf(day, c.plan ? &shifts[0] : nullptr, shifts, kWorkingDay, card.in);
        const Priced p = PriceCard(card, w, order, Employee{QString::fromLatin1(c.type), c.gp, cardcases::kRateOT,
                                                             cardcases::kMealAllowance, 31});
        if (!c.xStatus) {
            EXPECT_EQ(p.outcome, Outcome::LeftAsIs);
            continue;
        }
        ASSERT_EQ(p.outcome, Outcome::Priced);
        EXPECT_EQ(p.status, QString::fromLatin1(c.xStatus));
        EXPECT_FLOAT_EQ(float(p.normalHours), float(c.xNormal));
        EXPECT_EQ(p.overtimeHours, c.xOT);
        EXPECT_DOUBLE_EQ(p.normalAmount, c.xAmount);
        EXPECT_DOUBLE_EQ(p.otAmount, c.xOT * cardcases::kRateOT);
        EXPECT_DOUBLE_EQ(p.meal, c.xMeal);
        EXPECT_EQ(p.mealFlag, c.xMealFlag);
        EXPECT_EQ(p.shiftCode, QString::fromLatin1(c.xShift));
        ASSERT_EQ(p.otStart.has_value(), c.xOTStart != nullptr);
        if (c.xOTStart) {
            EXPECT_EQ(*p.otStart, At(c.xOTStart));
            EXPECT_EQ(*p.otEnd, At(c.xOTEnd));
        }
    }
}

TEST(CardRule, CardsThatCannotBeWorkedOut)
{
    const Window w = WindowOf(QDate(2024, 5, 14), nullptr, {}, kWorkingDay, std::nullopt);
    const Employee emp{"HRN", 172000, 23500, 15000, 31};
    Card backwards{"OUT", At("2024-05-14 17:00"), At("2024-05-14 08:00"), true, true};
    EXPECT_EQ(PriceCard(backwards, w, std::nullopt, emp).outcome, Outcome::ClockOutBeforeClockIn);
    Card years{"OUT", At("2024-05-14 08:00"), At("2028-05-14 08:00"), true, true};
    EXPECT_EQ(PriceCard(years, w, std::nullopt, emp).outcome, Outcome::ClockTimesOutOfRange);
}
