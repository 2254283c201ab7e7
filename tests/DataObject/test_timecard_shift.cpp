// The shift codes, the shift plan and the attendance log.

#include "fixture.h"
#include "test_payroll_codes.h"

#include "Absen.h"
#include "Shift.h"
#include "ShiftEmployee.h"

using rekamor::Variant;

namespace {

class ShiftTest : public RekamorTest {
protected:
    void AddShift(const QString& code, const QString& timeIn = QStringLiteral("1899-12-30 08:00:00"))
    {
        Exec("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES (?, ?, '1899-12-30 17:00:00')",
             {Variant(code), Variant::fromStorageDateText(timeIn)});
    }
    int32_t AddPlan(const QString& nip, const QString& tgl, const QString& shiftCode)
    {
        Exec("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES (?, ?, ?)",
             {Variant(nip), tgl.isEmpty() ? Variant::null() : Variant::fromStorageDateText(tgl), Variant(shiftCode)});
        return Value("select max(LineNumber) from ShiftEmployee").toLong();
    }
};

const QString kNoDate = QStringLiteral("1899-12-30 12:00:00");

} // namespace

// --- shift codes ---

TEST_F(ShiftTest, LoadFindsAShiftByTheBeginningOfItsCode)
{
    Shift shift;
    EXPECT_FALSE(shift.Load(QString()));
    EXPECT_TRUE(shift.IsNew());

    AddShift("P2");
    AddShift("P");
    AddShift("S");
    ASSERT_TRUE(shift.Load("P"));
    EXPECT_TRUE(shift.Code() == "P" || shift.Code() == "P2");
    ASSERT_TRUE(shift.Load("P2"));
    EXPECT_EQ(shift.Code(), QStringLiteral("P2"));
    ASSERT_TRUE(shift.Load("p_"));
    EXPECT_EQ(shift.Code(), QStringLiteral("P2"));
    EXPECT_TRUE(shift.Load(QString()));
    EXPECT_FALSE(shift.Load("X"));
    // An apostrophe is part of the code looked for.
    EXPECT_FALSE(shift.Load("P'"));
    EXPECT_TRUE(shift.IsNew());

    // Late bound, as the screens and the generator reach it.
    auto byName = automation::CreateObject("Rekamor.Shift");
    EXPECT_TRUE(byName->Call("Load", {Variant("S")}).toBool());
    EXPECT_EQ(byName->GetProperty("TimeIn").toDate(), variant::TimeSerial(8, 0, 0));
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(ShiftTest, ShiftTimesAreTimesOfDayAndTheCodeOfAStoredShiftStays)
{
    Shift shift;
    EXPECT_EQ(shift.GetFieldCount(), 3);
    shift.SetDataByName("timein", Variant("08:00"));
    EXPECT_FALSE(shift.IsDirty());
    shift.SetDataByName("Code", Variant("P"));
    shift.SetDataByName("TimeIn", Variant("08:00"));
    EXPECT_EQ(shift.TimeIn(), variant::TimeSerial(8, 0, 0));
    ExpectVbError(variant::ErrTypeMismatch, [&] { shift.SetDataByName("TimeIn", Variant("abc")); });
    EXPECT_EQ(shift.TimeIn(), variant::TimeSerial(8, 0, 0));
    ASSERT_TRUE(shift.Save());
    EXPECT_EQ(Value("select TimeOut from Shift").toStorageDateText(), kNoDate);

    shift.SetCode("Q");
    shift.SetDataByName("TimeOut", Variant("17:30"));
    ASSERT_TRUE(shift.Save());
    EXPECT_EQ(shift.Code(), QStringLiteral("P"));
    EXPECT_EQ(Value("select TimeOut from Shift where Code = 'P'").toStorageDateText(), QStringLiteral("1899-12-30 17:30:00"));
    EXPECT_EQ(Count("Shift"), 1);

    auto list = shift.LoadList();
    ASSERT_EQ(list->Count(), 1);
    EXPECT_TRUE(list->Item(Variant(":p")));
}

// --- the shift plan ---

TEST_F(ShiftTest, APlanRowIsNumberedByTheDatabaseAndKeepsItsNumber)
{
    Exec("INSERT INTO Employee (NIP) VALUES ('E01')");   // a plan row's NIP names an employee
    AddShift("P");
    ShiftEmployee plan;
    EXPECT_EQ(plan.GetFieldName(6), QStringLiteral("TcID"));
    plan.SetNIP("E01");
    plan.SetDataByName("TCID", Variant("ignored"));
    plan.SetDataByName("TcID", Variant("T20240101E01"));
    EXPECT_EQ(plan.TCID(), QStringLiteral("T20240101E01"));
    EXPECT_EQ(plan.GetDataByName("TCID").toString(), QStringLiteral("T20240101E01"));
    ASSERT_TRUE(plan.Save());
    const int32_t number = plan.LineNumber();
    EXPECT_GT(number, 0);
    EXPECT_EQ(Value("select TcID from ShiftEmployee").toString(), QStringLiteral("T20240101E01"));
    EXPECT_EQ(Value("select Tgl from ShiftEmployee").toStorageDateText(), kNoDate);

    plan.SetLineNumber(number + 10);
    plan.SetShiftCode("P");
    ASSERT_TRUE(plan.Save());
    EXPECT_EQ(plan.LineNumber(), number);
    EXPECT_EQ(Count("ShiftEmployee"), 1);
    EXPECT_EQ(Value("select ShiftCode from ShiftEmployee").toString(), QStringLiteral("P"));
}

TEST_F(ShiftTest, LoadNipTanggalFindsAnEmployeesRowOfACalendarDay)
{
    const int32_t first = AddPlan("E01", "2024-03-07 00:00:00", "P");
    AddPlan("E01", "2024-03-07 09:00:00", "S");
    AddPlan("E01", "", "M");
    AddPlan("O'Neil", "2024-03-08 00:00:00", "S");
    ShiftEmployee plan;
    ASSERT_TRUE(plan.LoadNipTanggal("E01", variant::Date{variant::DateSerial(2024, 3, 7).value + 0.6}));
    EXPECT_EQ(plan.LineNumber(), first);
    EXPECT_EQ(plan.ShiftCode(), QStringLiteral("P"));
    EXPECT_FALSE(plan.IsNew());

    // No row: False, the object as it was.
    EXPECT_FALSE(plan.LoadNipTanggal("E01", variant::DateSerial(2024, 3, 8)));
    EXPECT_EQ(plan.ShiftCode(), QStringLiteral("P"));
    EXPECT_FALSE(plan.LoadNipTanggal("E01", variant::Date{0.0}));
    ASSERT_TRUE(plan.LoadNipTanggal("O'Neil", variant::DateSerial(2024, 3, 8)));
    EXPECT_EQ(plan.ShiftCode(), QStringLiteral("S"));

    std::vector<Variant> args{Variant("E01"), Variant(variant::DateSerial(2024, 3, 7))};
    EXPECT_TRUE(plan.Invoke("LoadNipTanggal", args).toBool());
    EXPECT_EQ(m_boxes.Count(), 0);

    EXPECT_EQ(plan.LoadByNIP("e0%")->Count(), 3);
    EXPECT_EQ(plan.LoadByNIP("E01", "ORDER BY a.Tgl DESC")->Item(Variant(int32_t(1)))->ShiftCode(), QStringLiteral("S"));
}

// The day's first and last second belong to it, midnight after it to the next day, and of
// two rows of a day the earlier time comes first whatever order they were added in.
TEST_F(ShiftTest, LoadNipTanggalTakesTheWholeDayAndNothingOfItsNeighbours)
{
    AddPlan("E02", "2024-03-09 23:59:59", "M");
    AddPlan("E02", "2024-03-10 00:00:00", "P");
    AddPlan("E02", "2024-03-11 22:00:00", "M");
    AddPlan("e02", "2024-03-11 06:00:00", "P");
    AddPlan("E02", "2024-03-13 00:00:00", "S");
    struct Case {
        int day;
        const char* code;   // empty: no row
    } cases[] = {{8, ""}, {9, "M"}, {10, "P"}, {11, "P"}, {12, ""}, {13, "S"}};
    for (const Case& c : cases) {
        ShiftEmployee plan;
        EXPECT_EQ(plan.LoadNipTanggal("E02", variant::DateSerial(2024, 3, c.day)), *c.code != 0) << c.day;
        EXPECT_EQ(plan.ShiftCode(), QString::fromLatin1(c.code)) << c.day;
    }
}

// A NIP is typed text: a "%2" or a NUL in it is part of the number and loads that
// employee's own plan, never another one's.
TEST_F(ShiftTest, LoadNipTanggalTakesTheNipAsTyped)
{
    const QString nul = QStringLiteral("E") + QChar(0) + QStringLiteral("9");
    AddPlan("E2024", "2024-03-07 00:00:00", "X");   // what "E%2" became with the year put in
    AddPlan("E", "2024-03-07 00:00:00", "Y");       // the NIP cut at the NUL
    AddPlan("E%2", "2024-03-07 00:00:00", "P");
    AddPlan(nul, "2024-03-07 00:00:00", "S");
    const struct {
        QString nip;
        QString shift;
    } cases[] = {{"E%2", "P"}, {"e%2", "P"}, {nul, "S"}, {"E%1%2%3%4", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nip.toStdString());
        ShiftEmployee plan;
        EXPECT_EQ(plan.LoadNipTanggal(c.nip, variant::DateSerial(2024, 3, 7)), !c.shift.isEmpty());
        EXPECT_EQ(plan.ShiftCode(), c.shift);
    }
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(ShiftTest, PlanLookupTexts)
{
    ShiftEmployee plan;
    EXPECT_EQ(plan.LoadListEmployee(), QString());
    EXPECT_EQ(plan.LoadListShift(), QString());
    Exec("INSERT INTO Employee (NIP) VALUES ('E01')");
    AddShift("P");
    AddShift("S");
    EXPECT_EQ(plan.GetDataByName("LoadListEmployee").toString(), QStringLiteral("E01|"));
    const QString shifts = plan.GetDataByName("LoadListShift").toString();
    EXPECT_TRUE(shifts == "P|S|" || shifts == "S|P|") << shifts;

    Exec("DROP TABLE Shift");
    ExpectVbError(91, [&] { plan.LoadListShift(); });
    ExpectErrorBox("Shift", "LoadList");
}

// --- the attendance log ---

TEST_F(ShiftTest, AttendanceLogEntries)
{
    Absen entry;
    const QStringList fields = {"No", "Tgl", "TimeIn", "TimeOut", "Total", "Employee"};
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(entry.GetFieldName(i + 1), fields[i]);
    EXPECT_EQ(entry.GetFieldName(7), QString());
    auto empty = entry.LoadList();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Count(), 0);

    entry.SetNo(55);
    entry.SetEmployee("Budi");
    entry.SetDataByName("employee", Variant("ignored"));
    ASSERT_TRUE(entry.Save());
    const int32_t number = entry.No();
    EXPECT_NE(number, 55);
    EXPECT_EQ(Value("select Tgl from Absen").toStorageDateText(), kNoDate);
    EXPECT_EQ(Value("select Employee from Absen").toString(), QStringLiteral("Budi"));

    entry.SetNo(number + 1);
    entry.SetDataByName("Tgl", Variant("3/1/2024"));
    entry.SetDataByName("Total", Variant("7.5"));
    ASSERT_TRUE(entry.Save());
    EXPECT_EQ(entry.No(), number);
    EXPECT_EQ(Value("select Total from Absen").toDouble(), 7.5);

    Absen earlier;
    earlier.SetTgl(variant::DateSerial(2024, 2, 1));
    ASSERT_TRUE(earlier.Save());
    auto byDate = entry.LoadList("ORDER BY a.Tgl");
    ASSERT_EQ(byDate->Count(), 2);
    EXPECT_EQ(byDate->Item(Variant(int32_t(1)))->No(), earlier.No());
    EXPECT_TRUE(byDate->Item(Variant(QStringLiteral(":%1").arg(number))));

    entry.Delete();
    ASSERT_TRUE(entry.Save());
    EXPECT_EQ(entry.No(), number);
    EXPECT_EQ(Count("Absen"), 1);
    EXPECT_TRUE(entry.DeleteList(QString()));
    EXPECT_EQ(Count("Absen"), 0);
    EXPECT_EQ(m_boxes.Count(), 0);
}
