// The day grid's row: what a card shows in the attendance columns of the terminal's main
// window, worked out by hand.
#include "daygrid.h"

#include <gtest/gtest.h>

#include <optional>

using namespace pindalo;
using cardrule::Moment;

namespace {

const QDate kDay(2024, 5, 14);

// "HH:mm[:ss]" on the sheet's day, "+HH:mm" on the next day, "~HH:mm" a time of day stored
// alone (on 30 December 1899), "" none; "zero", "nodate" and "nostamp" the stored values that
// mean no clock time.
std::optional<Moment> At(const char* text)
{
    QString t = QString::fromLatin1(text);
    if (t.isEmpty())
        return std::nullopt;
    if (t == QLatin1String("zero"))
        return cardrule::MomentOf(QDate(1899, 12, 30));
    if (t == QLatin1String("nodate"))
        return cardrule::MomentOf(QDate(1899, 12, 30), 12 * 3600);
    if (t == QLatin1String("nostamp"))
        return cardrule::NoStamp();
    QDate day = kDay;
    if (t.startsWith(QLatin1Char('+')))
        day = kDay.addDays(1);
    else if (t.startsWith(QLatin1Char('~')))
        day = QDate(1899, 12, 30);
    if (!t[0].isDigit())
        t.remove(0, 1);
    QTime time = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("HH:mm"));
    return cardrule::MomentOf(day, time.msecsSinceStartOfDay() / 1000);
}

struct RowCase {
    const char* name;
    bool found;
    const char* status;
    const char* in;
    const char* out;
    const char* otIn;
    const char* otOut;
    // expected: status, in, out, hours, OT in, OT out, OT hours
    const char* x[7];
};

} // namespace

TEST(DayRowTexts, ShowsWhatAClerkReadsOfEachCard)
{
    // Now: 10:00 on the sheet's day.
    const Moment now = *At("10:00");
    const RowCase cases[] = {
        {"no card: absent", false, "", "", "", "", "", {"A", "", "", "", "", "", ""}},
        {"a day's work", true, "OUT", "07:50", "17:10", "nostamp", "nostamp",
         {"OUT", "07:50:00", "17:10:00", "9:20", "", "", "0:00"}},
        {"seconds count, hours show whole minutes", true, "OUT", "07:45", "16:15:30", "", "",
         {"OUT", "07:45:00", "16:15:30", "8:30", "", "", "0:00"}},
        {"overtime after the day", true, "OUT", "08:00", "17:00", "18:00", "20:45",
         {"OUT", "08:00:00", "17:00:00", "9:00", "18:00:00", "20:45:00", "2:45"}},
        {"still at work: hours up to now", true, "IN", "08:30", "", "", "",
         {"IN", "08:30:00", "", "1:30", "", "", "0:00"}},
        {"clocked in 45 seconds ago", true, "IN", "09:59:15", "", "nostamp", "nostamp",
         {"IN", "09:59:15", "", "0:00", "", "", "0:00"}},
        {"status read without case", true, " in", "06:00", "", "", "", {" in", "06:00:00", "", "4:00", "", "", "0:00"}},
        {"a night over midnight", true, "OUT", "22:00", "+06:15", "", "",
         {"OUT", "22:00:00", "06:15:00", "8:15", "", "", "0:00"}},
        {"times of day stored alone are on the sheet's day", true, "OUT", "~07:50", "~17:10", "~17:30", "~19:00",
         {"OUT", "07:50:00", "17:10:00", "9:20", "17:30:00", "19:00:00", "1:30"}},
        // 00:00 and 12:00 stored alone are times like any other: 00:00 to 12:00 is 12 hours.
        {"midnight and noon stored alone are times of the sheet's day", true, "OUT", "zero", "nodate", "", "",
         {"OUT", "00:00:00", "12:00:00", "12:00", "", "", "0:00"}},
        {"clock-out before the clock-in", true, "OUT", "08:00", "07:00", "", "",
         {"OUT", "08:00:00", "07:00:00", "0:00", "", "", "0:00"}},
        {"clocked in, not out, not IN", true, "PC", "08:00", "", "", "", {"PC", "08:00:00", "", "0:00", "", "", "0:00"}},
        {"no header: status A, times shown", true, "", "08:00", "", "", "", {"A", "08:00:00", "", "0:00", "", "", "0:00"}},
        {"absent card", true, "A", "", "", "", "", {"A", "", "", "0:00", "", "", "0:00"}},
        {"overtime of an open card counts nothing yet", true, "IN", "08:00", "", "17:00", "19:00",
         {"IN", "08:00:00", "", "2:00", "17:00:00", "19:00:00", "0:00"}},
        // 1,024 seconds after 08:00:00, and 1,024 minutes more than the 9:00 above: rows
        // share their texts, never another value's
        {"texts of values 1,024 apart", true, "OUT", "08:17:04", "+10:21:04", "", "",
         {"OUT", "08:17:04", "10:21:04", "26:04", "", "", "0:00"}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        GridCard card;
        card.found = c.found;
        card.status = QString::fromLatin1(c.status);
        card.in = At(c.in);
        card.out = At(c.out);
        card.otIn = At(c.otIn);
        card.otOut = At(c.otOut);
        const RowTexts t = DayRowTexts(card, kDay, now);
        const QString shown[7] = {t.status, t.in, t.out, t.hours, t.otIn, t.otOut, t.otHours};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(shown[i].toStdString(), c.x[i]) << "column " << i;
    }
}

TEST(DayRowTexts, AnOpenCardsHoursHoldUntilTheNextMinuteOfWork)
{
    GridCard card;
    card.found = true;
    card.status = QStringLiteral("IN");
    card.in = At("08:30:20");
    // 09:59:50 is 1 h 29 min 30 s of work: "1:29" from 09:59:20 until 10:00:20.
    const RowTexts t = DayRowTexts(card, kDay, *At("09:59:50"));
    EXPECT_EQ(t.hours, QStringLiteral("1:29"));
    EXPECT_EQ(t.from, *At("09:59:20"));
    EXPECT_EQ(t.until, *At("10:00:20"));
    EXPECT_EQ(DayRowTexts(card, kDay, t.until).hours, QStringLiteral("1:30"));
    EXPECT_EQ(DayRowTexts(card, kDay, t.from - 1).hours, QStringLiteral("1:28"));
    // Before the clock-in and in its first minute the hours are 0:00.
    const RowTexts early = DayRowTexts(card, kDay, *At("08:00"));
    EXPECT_EQ(early.hours, QStringLiteral("0:00"));
    EXPECT_EQ(early.until, *At("08:31:20"));
    // A closed card's texts hold at any time.
    card.status = QStringLiteral("OUT");
    card.out = At("17:00");
    const RowTexts closed = DayRowTexts(card, kDay, *At("09:59:50"));
    EXPECT_EQ(closed.hours, QStringLiteral("8:29"));
    EXPECT_EQ(closed.from, std::numeric_limits<Moment>::min());
    EXPECT_EQ(closed.until, std::numeric_limits<Moment>::max());
}
