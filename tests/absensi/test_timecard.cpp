// The time-card calculation: shift lookup, decimal hours, overtime stamps and amounts.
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
        Exec(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('N2', #1899-12-30 22:00:00#, #1899-12-30 06:00:00#)"));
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

TEST(TimeCardHours, DecimalHoursRoundedToFourPlaces)
{
    EXPECT_DOUBLE_EQ(DecimalHours(5400), 1.5);       // 1 h 30
    EXPECT_DOUBLE_EQ(DecimalHours(4800), 1.3333);    // 1 h 20 = 1.33333...
    EXPECT_DOUBLE_EQ(DecimalHours(45), 0.0125);      // 45 / 3600
    EXPECT_DOUBLE_EQ(DecimalHours(32700), 9.0833);   // 9 h 05 = 9.08333...
    EXPECT_DOUBLE_EQ(DecimalHours(-600), 0.0);
}

TEST_F(TimeCardTest, RecalculatesByStatusShiftAndType)
{
    // Employee: base wage 100000, overtime rate 5000 an hour, meal allowance 15000.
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
        {"normal day", "OUT", "5/14/2024 08:00", "5/14/2024 17:00", "S1", "HRN", true, 9, 0, 100000, 0, 15000,
         "5/14/2024 5:00:00 PM", "S1"},
        // 17:00 to 18:30 is 1.5 hours: 1.5 x 5000 = 7500.
        {"1 h 30 overtime", "OUT", "5/14/2024 08:00", "5/14/2024 18:30", "S1", "BLN", true, 9, 1.5, 0, 7500, 15000,
         "5/14/2024 5:00:00 PM", "S1"},
        // 07:55 to 17:00 is 9 h 05 = 9.0833; 17:00 to 18:20 is 1.3333 h, x 5000 = 6666.5.
        {"1 h 20 overtime", "OUT", "5/14/2024 07:55", "5/14/2024 18:20", "S1", "BLN", true, 9.0833, 1.3333, 0, 6666.5, 15000,
         "5/14/2024 5:00:00 PM", "S1"},
        // Leaving at 15:00 from 08:00-17:00: 7 hours, no overtime.
        {"early leave", "PC", "5/14/2024 08:00", "5/14/2024 15:00", "S1", " hrn ", true, 7, 0, 100000, 0, 15000,
         "5/14/2024 5:00:00 PM", "S1"},
        // 07:58 lies in no shift: code P, which has no row: the system day 08:00-17:00.
        // 07:58 to 17:00 is 9 h 02 = 9.0333; no overtime.
        {"no shift: default day", "OUT", "5/14/2024 07:58", "5/14/2024 17:00", nullptr, "HRN", true, 9.0333, 0, 100000, 0,
         15000, "5/14/2024 5:00:00 PM", "P"},
        // Night shift 22:00-06:00: 21:50 to 06:00 is 8 h 10 = 8.1667; 06:00 to 07:00 is 1 h.
        {"night shift across midnight", "OUT", "5/14/2024 21:50", "5/15/2024 07:00", "N1", "BLN", true, 8.1667, 1, 0, 5000,
         15000, "5/15/2024 6:00:00 AM", "N1"},
        {"night shift kept on one base day", "OUT", "5/14/2024 21:50", "5/15/2024 07:00", "N2", "BLN", true, 8.1667, 1, 0,
         5000, 15000, "5/15/2024 6:00:00 AM", "N2"},
        // 17:00:00 to 17:00:45 is 45 seconds = 0.0125 h, x 5000 = 62.5.
        {"45 seconds", "OUT", "5/14/2024 08:00", "5/14/2024 17:00:45", "S1", "BLN", true, 9, 0.0125, 0, 62.5, 15000,
         "5/14/2024 5:00:00 PM", "S1"},
        {"status A carries no pay", "A", "5/14/2024 08:00", "5/14/2024 17:00", "S1", "HRN", true, 0, 0, 0, 0, 0, "", ""},
        {"clocked in only", "IN", "5/14/2024 08:00", "", "S1", "HRN", true, 0, 0, 0, 0, 0, "", ""},
        {"leave", "CUTI", "", "", "S1", "HRN", true, 0, 0, 0, 0, 0, "", ""},
        {"meal flag cleared", "OUT", "5/14/2024 08:00", "5/14/2024 17:00", "S1", "HRN", false, 9, 0, 100000, 0, 0,
         "5/14/2024 5:00:00 PM", "S1"},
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
        if (c.plan)
            Plan(c.plan);
        CalcTimeCard(QStringLiteral("T20240514E01"));
        EXPECT_NEAR(LeadingNumber(H("NormalHours")), c.normal, 1e-6);
        EXPECT_NEAR(LeadingNumber(H("OTHours")), c.ot, 1e-6);
        EXPECT_NEAR(LeadingNumber(H("NormalAmount")), c.normalAmount, 1e-6);
        EXPECT_NEAR(LeadingNumber(H("OTAmount")), c.otAmount, 1e-6);
        EXPECT_NEAR(LeadingNumber(H("TotalUangMakan")), c.mealAmount, 1e-6);
        EXPECT_EQ(D("TimeINOT"), QString::fromLatin1(c.otIn));
        EXPECT_EQ(D("ShiftCode"), QString::fromLatin1(c.shift));
    }
}

TEST_F(TimeCardTest, DefaultDayFollowsTheSystemVariables)
{
    Exec(QStringLiteral("UPDATE system_variable SET VarValue='07:00' WHERE VarName='JamAwal'"));
    Exec(QStringLiteral("UPDATE system_variable SET VarValue='15:00' WHERE VarName='JamAkhir'"));
    AddEmployee(QStringLiteral("E01"), QStringLiteral("Budi"), QStringLiteral("D"), QStringLiteral("V"), 0, 5000, 0);
    Card(QStringLiteral("OUT"), QStringLiteral("5/14/2024 06:58"), QStringLiteral("5/14/2024 16:00"));
    Plan("X9");   // a code without a shift row
    CalcTimeCard(QStringLiteral("T20240514E01"));
    EXPECT_NEAR(LeadingNumber(H("NormalHours")), 8.0333, 1e-6);   // 06:58 to 15:00 = 8 h 02
    EXPECT_NEAR(LeadingNumber(H("OTHours")), 1, 1e-6);            // 15:00 to 16:00
    EXPECT_NEAR(LeadingNumber(H("OTAmount")), 5000, 1e-6);
    EXPECT_EQ(D("TimeINOT"), QStringLiteral("5/14/2024 3:00:00 PM"));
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
