// The time-card calculation: shift lookup, decimal hours, overtime stamps and amounts.
#include "terminal_fixture.h"

#include "cardstore.h"
#include "timecard.h"
#include "ui/msgbox.h"

using namespace pindalo;
using namespace pindalo::test;

class TimeCardTest : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        m_checkCardTables = true;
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

TEST_F(TimeCardTest, RecalculatesByStatusShiftAndType)
{
    // Employee: base wage 100000, overtime rate 5000 an hour, meal allowance 15000. No pay
    // period holds the day: a monthly employee's day is a 31st of the wage (3,225.8: 3,226).
    // Overtime counts in whole hours; without an order only past 30 minutes after the end.
    struct Case {
        const char* name;
        const char* status;
        const char* in;
        const char* out;
        const char* plan;       // nullptr: no plan
        const char* type;
        bool meal;
        double normal, ot, normalAmount, otAmount, mealAmount;
        const char* otIn;       // expected TimeINOT, "" when the card keeps its own
        const char* shift;
    };
    const char* none = "1/1/1900";   // the stamps of a card without overtime
    const Case cases[] = {
        {"normal day", "OUT", "5/14/2024 08:00", "5/14/2024 17:00", "S1", "HRN", true, 9, 0, 100000, 0, 15000, none, "S1"},
        // 17:00 to 18:30 is 1 h 30: 1 whole hour, 5000.
        {"1 h 30 overtime", "OUT", "5/14/2024 08:00", "5/14/2024 18:30", "S1", "BLN", true, 9, 1, 3226, 5000, 15000,
         "5/14/2024 5:00:00 PM", "S1"},
        // 07:55 to 17:00 is 9 h 05 = 9.0833; 17:00 to 18:20 is 1 h 20: 1 whole hour.
        {"1 h 20 overtime", "OUT", "5/14/2024 07:55", "5/14/2024 18:20", "S1", "BLN", true, 9.0833, 1, 3226, 5000, 15000,
         "5/14/2024 5:00:00 PM", "S1"},
        // Leaving at 15:00 from 08:00-17:00: 7 hours, no overtime, early leave; the day is paid.
        {"early leave", "PC", "5/14/2024 08:00", "5/14/2024 15:00", "S1", " hrn ", true, 7, 0, 100000, 0, 15000, none, "S1"},
        // No plan: 07:58 is as near the working day (08:00-17:00) as S1: the working day.
        {"no plan: working day", "OUT", "5/14/2024 07:58", "5/14/2024 17:00", nullptr, "HRN", true, 9.0333, 0, 100000, 0,
         15000, none, ""},
        // Night shift 22:00-06:00: 21:50 to 06:00 is 8 h 10 = 8.1667; 06:00 to 07:00 is 1 h.
        {"night shift across midnight", "OUT", "5/14/2024 21:50", "5/15/2024 07:00", "N1", "BLN", true, 8.1667, 1, 3226,
         5000, 15000, "5/15/2024 6:00:00 AM", "N1"},
        {"night shift kept on one base day", "OUT", "5/14/2024 21:50", "5/15/2024 07:00", "N2", "BLN", true, 8.1667, 1, 3226,
         5000, 15000, "5/15/2024 6:00:00 AM", "N2"},
        // 45 seconds past the end is no overtime.
        {"45 seconds", "OUT", "5/14/2024 08:00", "5/14/2024 17:00:45", "S1", "BLN", true, 9, 0, 3226, 0, 15000, none, "S1"},
        {"status A carries no pay", "A", "5/14/2024 08:00", "5/14/2024 17:00", "S1", "HRN", true, 0, 0, 0, 0, 0, none, "S1"},
        {"clocked in only: as it was", "IN", "5/14/2024 08:00", "", "S1", "HRN", true, 0, 0, 0, 0, 0, "", ""},
        {"leave: as it was", "CUTI", "", "", "S1", "HRN", true, 0, 0, 0, 0, 0, "", ""},
        {"meal flag cleared", "OUT", "5/14/2024 08:00", "5/14/2024 17:00", "S1", "HRN", false, 9, 0, 100000, 0, 0, none, "S1"},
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

TEST_F(TimeCardTest, WindowFromThePlanOrTheShiftNearestTheClockIn)
{
    using cardrule::MomentOf;
    const QDate day(2024, 5, 14);
    cardstore::Inputs inputs(Db());
    const auto CardWindow = [&inputs](const QString& nip, const QDate& on, std::optional<cardrule::Moment> clockIn) {
        return inputs.WindowOf(nip, on, clockIn);
    };
    Plan("s1");
    EXPECT_EQ(CardWindow(QStringLiteral("E01"), day, std::nullopt).code, QStringLiteral("S1"));
    struct C { int hour, minute; const char* code; int startHour; };
    for (const C& c : {C{8, 0, "", 8}, C{6, 55, "", 8}, C{19, 0, "", 8}, C{21, 30, "N1", 22}}) {
        const cardrule::Window w = CardWindow(QStringLiteral("E02"), day, MomentOf(day, c.hour * 3600 + c.minute * 60));
        EXPECT_EQ(w.code, QString::fromLatin1(c.code)) << c.hour << ":" << c.minute;
        EXPECT_EQ(w.start, MomentOf(day, c.startHour * 3600)) << c.hour << ":" << c.minute;
    }
    EXPECT_EQ(CardWindow(QStringLiteral("E02"), day, std::nullopt).code, QString());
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

TEST_F(TimeCardTest, HitungNamesACardItCannotPriceAndReadsTheNipOfADaysSheetId)
{
    m_checkCardTables = false;   // cards without a NIP or of an unknown one, on purpose
    // E01 (HRN, 174,000 a day) worked 08:00-17:00. A card whose NIP column is empty is read as
    // the card of the NIP that follows the day on the day's sheet; on a further sheet the
    // extension and a NIP cannot be told apart (T20240514-1E01 could be 1E's sheet), so it
    // has none: named, nothing written.
    AddEmployee(QStringLiteral("E01"), QStringLiteral("Budi"), QStringLiteral("D"), QStringLiteral("V"), 174000, 0, 0,
                QStringLiteral("HRN"));
    struct C {
        const char* tcid;
        const char* nip;
        const char* told;   // empty: priced
    };
    const C cases[] = {
        {"T20240514-1E01", "", "Kartu T20240514-1E01 tidak punya NIP, tidak bisa dihitung."},
        {"T20240514-2E01", "E01", ""},
        {"T20240515E01", " ", ""},
        {"T20240516-E01", "", "Kartu T20240516-E01 tidak punya NIP, tidak bisa dihitung."},
        {"T20240517E99", "E99", "Kartu T20240517E99: NIP E99 tidak terdaftar, tidak bisa dihitung."},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.tcid);
        const QString tcid = QString::fromLatin1(c.tcid);
        const QDate day = cardrule::DayOfId(tcid);
        Exec(QStringLiteral("DELETE FROM TimeCardHeader"));
        Exec(QStringLiteral("DELETE FROM TimeCardDetail"));
        Exec(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalAmount) VALUES (?,?,'OUT',0)"),
             {Variant(tcid), Variant(QString::fromLatin1(c.nip))});
        Exec(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIN, TimeOUT, BeriUangMakan) VALUES (?,?,?,?,0)"),
             {Variant(tcid), Variant::fromDate(day), Variant::fromDateTime(QDateTime(day, QTime(8, 0))),
              Variant::fromDateTime(QDateTime(day, QTime(17, 0)))});
        ui::ScopedMsgBoxResponder boxes;
        CalcTimeCard(tcid);
        if (*c.told) {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().prompt, QString::fromLatin1(c.told));
            EXPECT_EQ(H("NormalAmount"), QStringLiteral("0"));
        } else {
            EXPECT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
            EXPECT_EQ(H("NormalAmount"), QStringLiteral("174000"));
        }
    }
}
