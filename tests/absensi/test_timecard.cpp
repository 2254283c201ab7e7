// The time-card calculation: shift lookup, H.MM hours, overtime stamps and amounts.
#include "terminal_fixture.h"

#include "timecard.h"
#include "ui/msgbox.h"

using namespace pindalo;
using namespace pindalo::test;

class TimeCardTest : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        Exec(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('S1', #1899-12-30 08:00:00#, #1899-12-30 17:00:00#)"));
        Exec(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('N1', #1899-12-30 22:00:00#, #1899-12-31 06:00:00#)"));
        Exec(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('O', #1899-12-30 00:00:00#, #1899-12-30 00:00:00#)"));
    }

    void Card(const QString& status, const QString& in, const QString& out, bool meal = true)
    {
        Exec(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20240514E01','E01',?)"), {Variant(status)});
        Exec(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIN, TimeOUT, BeriUangMakan) VALUES "
                            "('T20240514E01', #2024-05-14#, ?, ?, ?)"),
             {in.isEmpty() ? Variant::null() : Variant(in).toDate(), out.isEmpty() ? Variant::null() : Variant(out).toDate(),
              Variant(meal)});
    }
    void Plan(const char* code)
    {
        Exec(QStringLiteral("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('E01', #2024-05-14#, ?)"),
             {Variant(code)});
    }
    QString H(const char* c) { return Value(QStringLiteral("select ") + QString::fromLatin1(c) + QStringLiteral(" from TimeCardHeader")); }
    QString D(const char* c) { return Value(QStringLiteral("select ") + QString::fromLatin1(c) + QStringLiteral(" from TimeCardDetail")); }
};

TEST(TimeCardHours, HoursAndMinutesAsOneNumber)
{
    EXPECT_DOUBLE_EQ(HoursFromSeconds(32700, false), 9.05);   // 9:05:00
    EXPECT_DOUBLE_EQ(HoursFromSeconds(4800, true), 1.20);     // 1:20:00
    EXPECT_DOUBLE_EQ(HoursFromSeconds(1800, false), 0.30);    // 00:30:00 -> 0.30
    EXPECT_DOUBLE_EQ(HoursFromSeconds(45, true), 0.0);        // under a minute counts 0
    EXPECT_DOUBLE_EQ(HoursFromSeconds(-600, true), 0.0);
    EXPECT_DOUBLE_EQ(HoursFromSeconds(-600, false), 0.0);
}

TEST_F(TimeCardTest, RecalculatesByStatusShiftAndType)
{
    struct Case {
        const char* name;
        const char* status;
        const char* in;
        const char* out;
        const char* plan;       // nullptr: no plan
        const char* type;
        bool meal;
        double normal, ot, normalAmount, otAmount, mealAmount;
        const char* otIn;       // expected TimeINOT, "" when not stamped
        const char* shift;
    };
    const Case cases[] = {
        {"day with overtime", "OUT", "5/14/2024 07:55", "5/14/2024 18:20", "S1", "BLN", true, 9.05, 1.20, 0, 1.20 * 5000, 15000,
         "5/14/2024 5:00:00 PM", "S1"},
        {"out before shift end", "OUT", "5/14/2024 08:00", "5/14/2024 16:30", "S1", " hrn ", true, 9.00, 0, 100000, 0, 15000,
         "5/14/2024 5:00:00 PM", "S1"},
        {"no plan: shift by clock-in, lower case plan code upper-cased", "PC", "5/14/2024 09:00", "5/14/2024 17:30", "s1", "HRN",
         false, 8.00, 0.30, 100000, 0.30 * 5000, 0, "5/14/2024 5:00:00 PM", "S1"},
        {"night shift ends on the clock-out's day", "OUT", "5/14/2024 21:50", "5/15/2024 07:00", "N1", "BLN", true, 8.10, 1.00, 0,
         5000, 15000, "5/15/2024 6:00:00 AM", "N1"},
        {"clocked in only", "IN", "5/14/2024 08:00", "", "S1", "HRN", true, 0, 0, 100000, 0, 0, "", ""},
        {"shift O", "OUT", "5/14/2024 08:00", "5/14/2024 17:00", "O", "BLN", true, 0, 0, 0, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM Employee"));
        Exec(QStringLiteral("DELETE FROM TimeCardHeader"));
        Exec(QStringLiteral("DELETE FROM TimeCardDetail"));
        Exec(QStringLiteral("DELETE FROM ShiftEmployee"));
        AddEmployee(QStringLiteral("E01"), QStringLiteral("Budi"), QStringLiteral("D"), QStringLiteral("V"), 100000, 5000, 15000,
                    QString::fromLatin1(c.type));
        Card(QString::fromLatin1(c.status), QString::fromLatin1(c.in), QString::fromLatin1(c.out), c.meal);
        // The case "no plan" has none: its clock-in falls in S1's range.
        if (!QString::fromLatin1(c.name).startsWith(QStringLiteral("no plan")))
            Plan(c.plan);
        CalcTimeCard(QStringLiteral("T20240514E01"));
        EXPECT_NEAR(LeadingNumber(H("NormalHours")), c.normal, 1e-5);
        EXPECT_NEAR(LeadingNumber(H("OTHours")), c.ot, 1e-5);
        EXPECT_NEAR(LeadingNumber(H("NormalAmount")), c.normalAmount, 1e-6);
        EXPECT_NEAR(LeadingNumber(H("OTAmount")), c.otAmount, 1e-6);
        EXPECT_NEAR(LeadingNumber(H("TotalUangMakan")), c.mealAmount, 1e-6);
        EXPECT_EQ(D("TimeINOT"), QString::fromLatin1(c.otIn));
        EXPECT_EQ(D("ShiftCode"), QString::fromLatin1(c.shift));
    }
}

TEST_F(TimeCardTest, ShiftCodeFromPlanClockInOrDefault)
{
    Plan("s1");
    EXPECT_EQ(GetShiftCode(QStringLiteral("E01"), QDate(2024, 5, 14), QString()), QStringLiteral("s1"));
    EXPECT_EQ(GetShiftCode(QStringLiteral("E02"), QDate(2024, 5, 14), QStringLiteral("5/14/2024 8:00:00 AM")), QStringLiteral("S1"));
    EXPECT_EQ(GetShiftCode(QStringLiteral("E02"), QDate(2024, 5, 14), QStringLiteral("5/14/2024 17:00:00")), QStringLiteral("S1"));
    EXPECT_EQ(GetShiftCode(QStringLiteral("E02"), QDate(2024, 5, 14), QStringLiteral("5/14/2024 19:00:00")), QStringLiteral("P"));
    EXPECT_EQ(GetShiftCode(QStringLiteral("E02"), QDate(2024, 5, 14), QString()), QStringLiteral("P"));
}

TEST_F(TimeCardTest, MissingCardIsToldAndNothingWritten)
{
    ui::ScopedMsgBoxResponder boxes;
    CalcTimeCard(QString());
    EXPECT_EQ(boxes.Count(), 0);
    CalcTimeCard(QStringLiteral("T20240514X"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("No Data found TCID=T20240514X"));
    EXPECT_EQ(boxes.Last().buttons, ui::vbExclamation);
}
