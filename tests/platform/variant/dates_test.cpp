// Dates: US text forms both ways, the storage text, negative dates and QDateTime.
#include "variant/variant.h"

#include <gtest/gtest.h>

using namespace variant;

TEST(Dates, TextToDateAndBack)
{
    // The whole part counts days from 12/30/1899 and the fraction is the time of day: 8:05 is
    // 29100 of 86400 seconds. In the text form a time of midnight is left out, and so is day zero.
    // When both are zero the time is shown, so "12/30/1899" comes back as "12:00:00 AM".
    const struct { const char* text; double value; const char* cstr; } cases[] = {
        {"1/31/2024 8:05:00 AM", 45322 + (8 * 3600 + 5 * 60) / 86400.0, "1/31/2024 8:05:00 AM"},
        {"1/31/2024", 45322, "1/31/2024"},
        {"2024-01-31", 45322, "1/31/2024"},
        {"2024-01-31 08:05:00", 45322 + (8 * 3600 + 5 * 60) / 86400.0, "1/31/2024 8:05:00 AM"},
        {"8:05:00 AM", (8 * 3600 + 5 * 60) / 86400.0, "8:05:00 AM"},
        {"08:05", (8 * 3600 + 5 * 60) / 86400.0, "8:05:00 AM"},
        {"13:45:00", (13 * 3600 + 45 * 60) / 86400.0, "1:45:00 PM"},
        {"12:00:00 PM", NoDate, "12:00:00 PM"},
        {"12:00:00 AM", 0, "12:00:00 AM"},
        {"12/31/2023 11:59:59 PM", 45291 + 86399 / 86400.0, "12/31/2023 11:59:59 PM"},
        {"2/29/2024 12:30 pm", 45351 + 0.5 + 1800 / 86400.0, "2/29/2024 12:30:00 PM"},
        {"12/30/1899", 0, "12:00:00 AM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Date d = Variant(c.text).toDate();
        // The tolerance of 1e-9 day is about 0.09 milliseconds, far below the one second the texts
        // resolve.
        EXPECT_NEAR(d.value, c.value, 1e-9);
        EXPECT_EQ(Variant(d).toString().toStdString(), c.cstr);
    }
}

// NoDate is an ordinary date, noon of day zero, and not Null. Typing just "12:00:00 PM" gives the
// same value, so the two cannot be told apart.
TEST(Dates, NoDateValue)
{
    EXPECT_EQ(Variant(Date{NoDate}).toString(), "12:00:00 PM");
    EXPECT_EQ(Variant(Date{NoDate}).toStorageDateText(), "1899-12-30 12:00:00");
    EXPECT_EQ(Variant::fromStorageDateText("1899-12-30 12:00:00").toDate().value, NoDate);
    EXPECT_EQ(Variant("12:00:00 PM").toDate().value, NoDate);
}

TEST(Dates, StorageTextRoundTrips)
{
    // Before day zero the whole part counts days back, but the fraction still counts forward from
    // midnight. -1.25 is therefore 6:00 AM on 12/29/1899 and not 6:00 PM on the 28th, and -1 -
    // 86399/86400 is the last second of the 29th. The rows for the years 100 and 9999 are the ends
    // of the range.
    const struct { const char* storage; double value; const char* cstr; } cases[] = {
        {"2024-01-31 08:05:00", 45322 + 29100 / 86400.0, "1/31/2024 8:05:00 AM"},
        {"2024-01-31 23:59:59", 45322 + 86399 / 86400.0, "1/31/2024 11:59:59 PM"},
        {"2024-01-31 00:00:00", 45322, "1/31/2024"},
        {"1899-12-30 00:00:00", 0, "12:00:00 AM"},
        {"1899-12-29 06:00:00", -1.25, "12/29/1899 6:00:00 AM"},
        {"1899-12-29 00:00:00", -1, "12/29/1899"},
        {"1899-12-29 23:59:59", -1 - 86399 / 86400.0, "12/29/1899 11:59:59 PM"},
        {"1800-03-01 18:00:00", -36463.75, "3/1/1800 6:00:00 PM"},
        {"0100-01-01 00:00:00", -657434, "1/1/100"},
        {"9999-12-31 23:59:59", 2958465 + 86399 / 86400.0, "12/31/9999 11:59:59 PM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storage);
        const Variant v = Variant::fromStorageDateText(c.storage);
        // Unreadable storage text comes back as Null, and toDate on Null raises an error, so the
        // test stops here with the row named.
        ASSERT_EQ(v.type(), Variant::Type::Date);
        EXPECT_NEAR(v.toDate().value, c.value, 1e-9);
        EXPECT_EQ(v.toStorageDateText().toStdString(), c.storage);
        EXPECT_EQ(v.toString().toStdString(), c.cstr);
        // Written from the table's number as well, so that a reader and a writer sharing one
        // mistake cannot cancel each other out.
        EXPECT_EQ(Variant(Date{c.value}).toStorageDateText().toStdString(), c.storage);
        // Through QDateTime and back, exactly.
        const QDateTime dt = v.toDateTime();
        EXPECT_EQ(dt.toString("yyyy-MM-dd HH:mm:ss").toStdString(), c.storage);
        EXPECT_EQ(Variant::fromDateTime(dt).toStorageDateText().toStdString(), c.storage);
    }
}

TEST(Dates, StorageTextReading)
{
    EXPECT_EQ(Variant::fromStorageDateText("2024-01-31").toStorageDateText(), "2024-01-31 00:00:00");
    // The storage form is strict: two-digit months and days, seconds required, hours to 23 and
    // seconds to 59. Anything else reads as Null and raises no error.
    for (const char* bad : {"", "   ", "2024-02-30", "2024-01-31 24:00:00", "31/01/2024", "2024-1-31", "abc",
                            "2024-01-31 08:05", "2024-01-31 08:05:60"})
        EXPECT_TRUE(Variant::fromStorageDateText(bad).isNull()) << bad;
}

TEST(Dates, RoundsToTheNearestSecond)
{
    // 86399.6 seconds round to 86400, a full day, so the date moves on as well and the time, now
    // midnight, drops out of the text.
    const double justBeforeMidnight = 45322 + 86399.6 / 86400.0;
    EXPECT_EQ(Variant(Date{justBeforeMidnight}).toStorageDateText(), "2024-02-01 00:00:00");
    EXPECT_EQ(Variant(Date{justBeforeMidnight}).toString(), "2/1/2024");
    // The carry runs forward in time here too: late on 12/29/1899 becomes day zero, although the
    // number itself is close to -2.
    EXPECT_EQ(Variant(Date{-1 - 86399.6 / 86400.0}).toStorageDateText(), "1899-12-30 00:00:00");
    EXPECT_EQ(Variant(Date{45322 + 10.4 / 86400.0}).toString(), "1/31/2024 12:00:10 AM");
    // The last representable moment has no next day to round into: it stays in 9999.
    const double lastMoment = 2958465 + 86399.998 / 86400.0;   // 12/31/9999 23:59:59.998
    EXPECT_EQ(Variant(Date{lastMoment}).toStorageDateText(), "9999-12-31 23:59:59");
    EXPECT_EQ(Variant(Date{lastMoment}).toString(), "12/31/9999 11:59:59 PM");
    EXPECT_EQ(Variant(Date{lastMoment}).toDateTime().toString("yyyy-MM-dd HH:mm:ss"), "9999-12-31 23:59:59");
}

TEST(Dates, SerialsAndRange)
{
    EXPECT_EQ(DateSerial(2024, 1, 31).value, 45322);
    // Parts out of range carry over: month 13 is January of the next year, and day 0 is the last
    // day of the month before, here the 29th of a leap February.
    EXPECT_EQ(DateSerial(2024, 13, 1).value, DateSerial(2025, 1, 1).value);
    EXPECT_EQ(DateSerial(2024, 3, 0).value, DateSerial(2024, 2, 29).value);
    EXPECT_NEAR(TimeSerial(8, 5, 0).value, 29100 / 86400.0, 1e-12);
    // Adding the time to the day works from day zero on; before it the fraction would have to be
    // subtracted.
    EXPECT_EQ(Variant(Date{DateSerial(2024, 1, 31).value + TimeSerial(13, 45, 0).value}).toString(),
              "1/31/2024 1:45:00 PM");
    // The last day of 9999 is 2958465, so 3e6 lies outside the range and raises an error.
    EXPECT_THROW(Variant(Date{3e6}).toString(), VbError);
    EXPECT_EQ(Variant(45322).toDate().value, 45322);
    EXPECT_TRUE(Variant::fromDateTime(QDateTime()).isNull());
    EXPECT_EQ(Variant::fromDate(QDate(2024, 1, 31)).toDate().value, 45322);
}
