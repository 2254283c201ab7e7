// The card rule on its own: ids, statuses, the day's price, the clock-out limit, the
// working window, and the hand-worked cards.
#include "cardrule.h"
#include "cases.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>
#include <algorithm>
#include <optional>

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

TEST(CardIds, AnIdIsReadWithItsNip)
{
    // The sheet is the id without the card's NIP, whatever characters the extension and the
    // NIP hold; an id that does not end with its NIP names the day's sheet, or none on a
    // further sheet.
    struct C { const char* id; const char* nip; const char* sheet; };
    for (const C& c : {C{"T20260302-11001", "1001", "T20260302-1"}, C{"T20260302-11001", "1", "T20260302-1100"},
                       C{"T20260302-12A01", "2A01", "T20260302-1"}, C{"T2026030211001", "1001", "T20260302"},
                       C{"T202603021001", "1001", "T20260302"}, C{"T20260302-1e01", "E01", "T20260302-1"},
                       C{"t20260311h01", "H01", "t20260311"}, C{"T20261110-2123", "123", "T20261110-2"},
                       C{"T20260311H01", "M02", "T20260311"}, C{"T20260312-1H01", "M02", ""},
                       C{"T20260302-1", "1", ""}, C{"T20260302", "", ""}, C{"T20261331E01", "E01", ""},
                       C{"E01", "E01", ""}}) {
        EXPECT_EQ(SheetOfCard(QString::fromLatin1(c.id), QString::fromLatin1(c.nip)), QString::fromLatin1(c.sheet))
            << c.id << " " << c.nip;
        EXPECT_EQ(IsCardOf(QString::fromLatin1(c.id), QString::fromLatin1(c.nip)),
                  *c.sheet
                      && (QString::fromLatin1(c.sheet) + QString::fromLatin1(c.nip)).compare(QString::fromLatin1(c.id), Qt::CaseInsensitive) == 0)
            << c.id << " " << c.nip;
    }
    // A card without its NIP column is read on the day's sheet alone: on a further sheet the
    // extension and a NIP cannot be told apart.
    struct N { const char* id; const char* column; const char* nip; };
    for (const N& n : {N{"T20271012E001", "", "E001"}, N{"T2027101242", " ", "42"}, N{"T20271012-1E001", "", ""},
                       N{"T20271012-12", "", ""}, N{"T20271012", "", ""}, N{"T20271332E001", "", ""},
                       N{"T20271012-11001", " 1001 ", "1001"}}) {
        EXPECT_EQ(NipOfCard(QString::fromLatin1(n.id), QString::fromLatin1(n.column)), QString::fromLatin1(n.nip)) << n.id;
    }
}

TEST(CardIds, OneOrderOfADaysCards)
{
    // The main sheet's card first, then the further sheets by their number (not their text:
    // -10 after -2), each card read with its own NIP; a numeric NIP does not move a card.
    struct C { const char* id; const char* nip; };
    const std::vector<C> inOrder = {C{"T20260305H05", "H05"}, C{"T20260305-1H05", "H05"}, C{"T20260305-2H05", "H05"},
                                    C{"T20260305-10H05", "H05"}};
    for (size_t i = 0; i < inOrder.size(); ++i)
        for (size_t j = 0; j < inOrder.size(); ++j)
            EXPECT_EQ(ComesFirstInDay(QString::fromLatin1(inOrder[i].id), QString::fromLatin1(inOrder[i].nip),
                                      QString::fromLatin1(inOrder[j].id), QString::fromLatin1(inOrder[j].nip)),
                      i < j)
                << inOrder[i].id << " " << inOrder[j].id;
    struct R { const char* id; const char* nip; long long rank; };
    for (const R& r : {R{"T202603021", "1", 0}, R{"T20260302-11", "1", 1}, R{"T20260302-1011", "1", 101},
                       R{"T20260302-1011", "11", 10}, R{"T20260302-1011", "011", 1}, R{"T20260302-X1", "1", kNoNumberRank},
                       R{"T20260312-1H01", "M02", kNoNumberRank}, R{"T20260311H01", "M02", 0}}) {
        EXPECT_EQ(SheetRank(QString::fromLatin1(r.id), QString::fromLatin1(r.nip)), r.rank) << r.id << " " << r.nip;
    }
}

TEST(CardOrigins, OnlyTheGeneratorsCardYieldsToAPunch)
{
    struct C { const char* text; Origin origin; bool yields; };
    for (const C& c : {C{"Generated", Origin::Generated, true}, C{" generated ", Origin::Generated, true},
                       C{"Punched", Origin::Punched, false}, C{"Corrected", Origin::Corrected, false},
                       C{"CORRECTED", Origin::Corrected, false}, C{"", Origin::Punched, false},
                       C{"Typed", Origin::Typed, false}, C{"AutoGenerated", Origin::Punched, false}}) {
        EXPECT_EQ(OriginOf(QString::fromLatin1(c.text)), c.origin) << c.text;
        EXPECT_EQ(YieldsToPunch(OriginOf(QString::fromLatin1(c.text))), c.yields) << c.text;
    }
    for (Origin o : {Origin::Generated, Origin::Punched, Origin::Corrected, Origin::Typed})
        EXPECT_EQ(OriginOf(OriginText(o)), o);
    EXPECT_TRUE(IsCorrection(Origin::Corrected));
    EXPECT_TRUE(IsCorrection(Origin::Typed));
    EXPECT_FALSE(IsCorrection(Origin::Punched));
    EXPECT_FALSE(IsCorrection(Origin::Generated));
}

TEST(CardDay, OneCardCarriesTheDaysPriceAndMeal)
{
    // The day's cards in order (main sheet first), what each holds as stored; which one
    // carries the day's price and meal.
    struct C {
        const char* what;
        std::vector<DayCard> cards;
        int carrier;
    };
    const C cases[] = {
        {"no card", {}, -1},
        {"one worked card", {{"OUT", false, 0, 0}}, 0},
        {"morning PC and afternoon OUT", {{"PC", false, 150000, 15000}, {"OUT", false, 0, 0}}, 0},
        {"absent main card, worked extension", {{"A", false, 0, 0}, {"OUT", false, 0, 0}}, 1},
        {"stale price on an absent card", {{"A", false, 150000, 0}, {" out", false, 0, 0}}, 1},
        {"clocked in only, worked extension", {{"IN", false, 0, 0}, {"OUT", false, 0, 0}}, 1},
        // The main card made SDSK after it was priced keeps the day; the extension does not
        // take it again.
        {"leave on the priced main card", {{"SDSK", false, 150000, 15000}, {"OUT", false, 0, 0}}, 0},
        {"leave holding the meal only", {{"IJINP", false, 0, 15000}, {"PC", false, 0, 0}}, 0},
        {"leave never priced", {{"SDSK", false, 0, 0}, {"OUT", false, 0, 0}}, 1},
        {"only a leave never priced", {{"STSK", false, 0, 0}}, -1},
        // A supervisor's typed day on the extension stands; the main card is priced without it.
        {"typed amounts on the extension", {{"OUT", false, 150000, 0}, {"OUT", true, 75000, 0}}, 1},
        {"typed zero is no carrier", {{"OUT", false, 0, 0}, {"OUT", true, 0, 0}}, 0},
        {"two worked cards", {{"OUT", false, 0, 0}, {"PC", false, 150000, 0}}, 0},
    };
    for (const C& c : cases)
        EXPECT_EQ(CarrierOf(c.cards), c.carrier) << c.what;
}

TEST(CardDay, ALeaveCarryingTheDayIsPaidAsTheEmployeeIsPaidNow)
{
    // What a leave card holds as stored, the employee as he is paid now (his pay type and GP
    // over a 31-day period, meal 15,000), and what the day then pays: a leave holding a price
    // takes today's day price (HRN GP itself, MGN a seventh, BLN GP over the period's days); one
    // holding none stays unpaid; the meal only where it holds one and its flag is ticked. A
    // leave works no overtime: a worked card of 2 h overtime at 27,500 (55,000) given a leave
    // status holds none.
    struct C {
        const char* what;
        DayCard held;
        bool mealFlag;
        const char* type;
        double gp;
        std::optional<std::pair<double, double>> pays;   // price, meal; none: not a leave
    };
    const C cases[] = {
        {"monthly's IJINP, now daily", {"IJINP", false, 100000, 0}, true, "HRN", 150000, std::pair{150000.0, 0.0}},
        {"typed-looking month on SKK, now daily", {"SKK", false, 3100000, 15000}, true, "HRN", 150000,
         std::pair{150000.0, 15000.0}},
        {"daily's SDSK, now monthly", {"SDSK", false, 150000, 15000}, true, "BLN", 3100000, std::pair{100000.0, 15000.0}},
        {"weekly", {" ijinp ", false, 150000, 0}, true, "MGN", 700000, std::pair{100000.0, 0.0}},
        {"unpaid leave stays unpaid", {"STSK", false, 0, 0}, true, "HRN", 150000, std::pair{0.0, 0.0}},
        {"meal flag unticked", {"IJINP", false, 150000, 15000}, false, "HRN", 160000, std::pair{160000.0, 0.0}},
        {"worked day with overtime given IJINP", {"IJINP", false, 150000, 15000, 2, 55000}, true, "HRN", 160000,
         std::pair{160000.0, 15000.0}},
        {"unpaid leave on a day with overtime", {"STSK", false, 0, 0, 2, 55000}, true, "HRN", 160000, std::pair{0.0, 0.0}},
        {"worked", {"OUT", false, 150000, 15000}, true, "HRN", 160000, std::nullopt},
        {"absent", {"A", false, 150000, 0}, true, "HRN", 160000, std::nullopt},
        {"still at work", {"IN", false, 150000, 0}, true, "HRN", 160000, std::nullopt},
        {"no status", {"", false, 150000, 0}, true, "HRN", 160000, std::nullopt},
    };
    for (const C& c : cases) {
        const std::optional<LeaveFigures> f =
            LeaveDay(c.held, c.mealFlag, Employee{QString::fromLatin1(c.type), c.gp, 20000, 15000, 31});
        ASSERT_EQ(f.has_value(), c.pays.has_value()) << c.what;
        if (f) {
            EXPECT_EQ(f->price, c.pays->first) << c.what;
            EXPECT_EQ(f->meal, c.pays->second) << c.what;
            EXPECT_EQ(f->otHours, 0) << c.what;
            EXPECT_EQ(f->otAmount, 0) << c.what;
        }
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
        {"T00000101", QDate(), false},                   // no year 0
        {"T2026 131", QDate(), false},
        {"T2026-1-3", QDate(), false},
        {"X20240503E01", QDate(), false},
        {"T2024", QDate(), false},
        {"", QDate(), false},
        // The ends of a month, of February and of a year, for the day after them below.
        {"T20240228E01", QDate(2024, 2, 28), false},
        {"T20230228E01", QDate(2023, 2, 28), false},
        {"T20260430E01", QDate(2026, 4, 30), false},
        {"T20261231-2E01", QDate(2026, 12, 31), true},
        {"T99991231", QDate(9999, 12, 31), true},
    };
    // The engine reads the same day of the same id (card_day: its midnight as a date is
    // stored, and the next day's), for a save's reach to name the days the pricing reads.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(RegisterIdFunctions(db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT card_day(?1, 0), card_day(?1, 1)", -1, &st, nullptr), SQLITE_OK);
    const auto stored = [st](int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
        return text ? QString::fromUtf8(text) : QStringLiteral("Null");
    };
    const auto midnight = [](const QDate& day) {
        return day.isValid() && day.year() <= 9999 ? day.toString(QStringLiteral("yyyy-MM-dd 00:00:00")) : QStringLiteral("Null");
    };
    for (const C& c : cases) {
        const QString id = QString::fromLatin1(c.id);
        EXPECT_EQ(DayOfId(id), c.day) << c.id;
        EXPECT_EQ(IsSheetId(id), c.sheet) << c.id;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, c.id, -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(stored(0), midnight(c.day)) << c.id;
        EXPECT_EQ(stored(1), midnight(c.day.isValid() ? c.day.addDays(1) : QDate())) << c.id;
    }
    // By hand: the days after the ends above, and an id that is no text.
    const auto after = [&](const char* id) {
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, id, -1, SQLITE_STATIC);
        return sqlite3_step(st) == SQLITE_ROW ? stored(1) : QString();
    };
    EXPECT_EQ(after("T20240228E01"), "2024-02-29 00:00:00");
    EXPECT_EQ(after("T20230228E01"), "2023-03-01 00:00:00");
    EXPECT_EQ(after("T20260430E01"), "2026-05-01 00:00:00");
    EXPECT_EQ(after("T20261231-2E01"), "2027-01-01 00:00:00");
    EXPECT_EQ(after("T99991231"), "Null");
    sqlite3_reset(st);
    sqlite3_bind_null(st, 1);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(stored(0), "Null");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(CardStatuses, WhatEachStatusMeans)
{
    struct C { const char* status; bool worked, atWork, absent; };
    for (const C& c : {C{"OUT", true, false, false}, C{" out ", true, false, false}, C{"OU", true, false, false},
                       C{"PC", true, false, false}, C{"IN", false, true, false}, C{"in", false, true, false},
                       C{"A", false, false, true}, C{"ALPHA", false, false, true}, C{"SDSK", false, false, false},
                       C{"", false, false, false}, C{"\talpha\n", false, false, true}, C{"OUTS", false, false, false},
                       // Longer than any status the programs write, and letters outside ASCII read
                       // in upper case as every other text is (a dotless i is an I).
                       C{"ABSENTEEISM", false, false, false}, C{"\u0131n", false, true, false},
                       C{"p\u00e7", false, false, false}}) {
        const QString s = QString::fromUtf8(c.status);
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

// A card's clock time is none only when it holds none (Null): a time of day alone, as an
// earlier build stored a typed one on 30 December 1899, is that time on the card's day,
// midnight and noon too; a full date-time is itself.
TEST(CardClockTimes, OnlyNullIsNoTime)
{
    const QDate day(2028, 1, 24);
    EXPECT_EQ(ClockTime(std::nullopt, day), std::nullopt);
    struct C { const char* stored; const char* reads; };
    for (const C& c : {C{"1899-12-30 12:00", "2028-01-24 12:00"}, C{"1899-12-30 00:00", "2028-01-24 00:00"},
                       C{"1899-12-30 07:55", "2028-01-24 07:55"}, C{"1899-12-30 23:59", "2028-01-24 23:59"},
                       C{"2028-01-24 12:00", "2028-01-24 12:00"}, C{"2028-01-25 02:00", "2028-01-25 02:00"}})
        EXPECT_EQ(ClockTime(At(c.stored), day), At(c.reads)) << c.stored;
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

// The clock-ins the rule may place on a start beside the others: up to the midpoint with the
// nearest start each side (a tie in both), two hours at most, over midnight as over any hour.
TEST(CardWindow, TheClockInsPlacedOnAStartReachTheMidpointsWithinTwoHours)
{
    const auto ranges = [](int start, const std::vector<int>& others) {
        QStringList text;
        for (const TimesOfDay& r : ClockInsPlacedNear(start, others))
            text << QStringLiteral("%1-%2").arg(r.from).arg(r.to);
        return text.join(QLatin1Char(' '));
    };
    struct C { const char* name; int start; std::vector<int> others; const char* ranges; };
    const C cases[] = {
        {"alone: 04:00 to 08:00", Clock("06:00"), {}, "14400-28800"},
        {"alone over midnight: 21:30 to 01:30", Clock("23:30"), {}, "77400-86399 0-5400"},
        {"alone over midnight: 23:00 to 03:00", Clock("01:00"), {}, "0-10800 82800-86399"},
        {"an hour before another: 05:00 to 07:30", Clock("07:00"), {Clock("08:00")}, "18000-27000"},
        {"an hour after another: 07:30 to 10:00", Clock("08:00"), {Clock("07:00")}, "27000-36000"},
        {"between two an hour off: 07:30 to 08:30", Clock("08:00"), {Clock("09:00"), Clock("07:00")}, "27000-30600"},
        {"23:30 beside 00:30: 21:30 to midnight", Clock("23:30"), {Clock("00:30")}, "77400-86399 0-0"},
        {"00:30 beside 23:30: midnight to 02:30", Clock("00:30"), {Clock("23:30")}, "0-9000"},
        {"midnight between 23:00 and 01:00", Clock("00:00"), {Clock("23:00"), Clock("01:00")}, "0-1800 84600-86399"},
        {"an equal start bounds nothing", Clock("07:00"), {Clock("07:00"), Clock("08:00")}, "18000-27000"},
        {"another 5 h away: the two hours bound it", Clock("08:00"), {Clock("13:00")}, "21600-36000"},
        {"3,601 s apart: 07:30:00 is nearer 07:00", Clock("07:00"), {Clock("08:00") + 1}, "18000-27000"},
        {"3,601 s apart: 07:30:01 is nearer 08:00:01", Clock("08:00") + 1, {Clock("07:00")}, "27001-36001"},
    };
    for (const C& c : cases)
        EXPECT_EQ(ranges(c.start, c.others).toStdString(), c.ranges) << c.name;
}

// A shift moved, added, deleted or given another end changes the window of an unplanned
// clock-in only within the ranges of its starts beside the other starts: what a shift's save
// prices again.
TEST(CardWindow, AShiftsChangeMovesOnlyTheClockInsNearItsStarts)
{
    const QDate day(2024, 4, 1);
    const Shift workingDay{QString(), Clock("07:00"), Clock("17:00")};
    const Shift g{"G", Clock("08:00"), Clock("17:00")}, n{"N", Clock("22:00"), Clock("06:00")};
    struct Change { const char* name; std::optional<Shift> before, after; };
    const Change changes[] = {
        {"P 06:00-14:00 moved to 07:45-15:00", Shift{"P", Clock("06:00"), Clock("14:00")}, Shift{"P", Clock("07:45"), Clock("15:00")}},
        {"P ends at 16:00", Shift{"P", Clock("06:00"), Clock("14:00")}, Shift{"P", Clock("06:00"), Clock("16:00")}},
        {"P added at 23:30", std::nullopt, Shift{"P", Clock("23:30"), Clock("07:30")}},
        {"P deleted from 00:15", Shift{"P", Clock("00:15"), Clock("08:00")}, std::nullopt},
        {"P moved over the working day", Shift{"P", Clock("05:00"), Clock("13:00")}, Shift{"P", Clock("10:00"), Clock("18:00")}},
        {"P moved onto G's start", Shift{"P", Clock("06:00"), Clock("14:00")}, Shift{"P", Clock("08:00"), Clock("16:00")}},
        {"P moved from the working day's start", Shift{"P", Clock("07:00"), Clock("15:00")}, Shift{"P", Clock("07:40"), Clock("15:40")}},
        {"P added between two starts at 07:30", std::nullopt, Shift{"P", Clock("07:30"), Clock("15:30")}},
        {"P deleted from between two starts at 07:20", Shift{"P", Clock("07:20"), Clock("15:20")}, std::nullopt},
        {"P added at 20:00: a clock-in at 21:00, as near N, is P's (the first)", std::nullopt, Shift{"P", Clock("20:00"), Clock("04:00")}},
    };
    // The other starts, as the save reads them beside P.
    const std::vector<int> others{workingDay.start, g.start, n.start};
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        std::vector<TimesOfDay> near;
        for (const std::optional<Shift>& s : {c.before, c.after})
            if (s)
                for (const TimesOfDay& r : ClockInsPlacedNear(s->start, others))
                    near.push_back(r);
        const auto shiftsWith = [&](const std::optional<Shift>& p) {
            std::vector<Shift> shifts{g};
            if (p)
                shifts.push_back(*p);
            shifts.push_back(n);
            return shifts;
        };
        int moved = 0;
        // Every clock-in of the day, a second apart.
        for (int second = 0; second < int(kDaySeconds); ++second) {
            const Moment in = MomentOf(day) + second;
            const Window before = WindowOf(day, nullptr, shiftsWith(c.before), workingDay, in);
            const Window after = WindowOf(day, nullptr, shiftsWith(c.after), workingDay, in);
            if (before.start == after.start && before.end == after.end && before.code == after.code)
                continue;
            ++moved;
            EXPECT_TRUE(std::any_of(near.begin(), near.end(), [&](const TimesOfDay& r) { return second >= r.from && second <= r.to; }))
                << "clock-in " << second << " s moved from " << before.code.toStdString() << " to " << after.code.toStdString();
        }
        EXPECT_GT(moved, 0);
    }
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
