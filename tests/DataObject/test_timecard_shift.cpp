// The shift codes, the shift plan and the attendance log.

#include "fixture.h"
#include "test_payroll_codes.h"
#include "worked_cards.h"

#include "cardfigures.h"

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
    // A shift is both its times: one never given is no time, refused in words, never noon.
    EXPECT_FALSE(shift.Save());
    ExpectRefusal("Shift P: jam keluar (TimeOut) harus diisi.");
    EXPECT_EQ(Count("Shift"), 0);
    m_boxes.ClearCalls();
    shift.SetDataByName("TimeOut", Variant("12:00"));   // a real noon
    ASSERT_TRUE(shift.Save());
    EXPECT_EQ(Value("select TimeOut from Shift").toStorageDateText(), kNoDate);

    // A stored shift's code typed over is refused in words, nothing written, the record as
    // typed; typed as stored (another case) it is the shift's own and the save goes.
    shift.SetCode("Q");
    shift.SetDataByName("TimeOut", Variant("17:30"));
    EXPECT_FALSE(shift.Save());
    ExpectRefusal("Kode shift P tidak bisa diubah. Buat shift baru dengan kode shift Q.");
    EXPECT_EQ(shift.Code(), QStringLiteral("Q"));
    EXPECT_EQ(Value("select TimeOut from Shift where Code = 'P'").toStorageDateText(), kNoDate);
    m_boxes.ClearCalls();
    shift.SetCode("p");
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

// --- the shift plan prices the days it names ---

namespace {

// 1002 worked 2 and 3 March 2026 (worked_cards.h): on the working day his cards hold
// 9.0833 normal hours and 3 hours of overtime, 60,000. On shift S1, 07:00-15:00: 07:55-15:00
// is 7 h 05 = 7.0833 normal hours and 15:00-20:05 5 whole hours of overtime, 5 x 20,000 =
// 100,000. The day's price and meal are the same on both. Without a plan his clock-in 07:55
// lies nearer the working day's start than S1's, so the working day is his window.
class PlannedCards : public ShiftTest {
protected:
    static inline const QString WorkingDay = QStringLiteral("9.0833 h, 3 h 60000, 150000 15000");
    static inline const QString OnS1 = QStringLiteral("7.0833 h, 5 h 100000, 150000 15000");

    void SetUp() override
    {
        ShiftTest::SetUp();
        Exec("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('S1', '1899-12-30 07:00:00', '1899-12-30 15:00:00')");
        workedcards::Staff({"1002"});
        workedcards::WorkedCard("1002", "2026-03-02");
        workedcards::WorkedCard("1002", "2026-03-03");
    }
    // His card of `day` (yyyy-MM-dd) as CardFigures gives it.
    static QString Figures(const QString& day)
    {
        return CardFigures(*rekamor::SharedConnection(), workedcards::CardOf("1002", day));
    }
    static Variant Day(int d) { return Variant(variant::DateSerial(2026, 3, d)); }
    // A plan row of March 2026 as the record's properties take it.
    static void Plan(ShiftEmployee& plan, const char* nip, int day, const char* code)
    {
        plan.SetNIP(nip);
        plan.SetTgl(variant::DateSerial(2026, 3, day));
        plan.SetShiftCode(code);
    }
};

} // namespace

TEST_F(PlannedCards, APlanTypedChangedOrDeletedAfterTheDayWasPricedReachesTheCardAtItsSave)
{
    // Typed on the detail screen with blanks around the NIP and the code in small letters:
    // the row is 1002's plan of shift S1, and his card of 2 March takes S1 at the save.
    ShiftEmployee plan;
    plan.SetDataByName("NIP", Variant(" 1002"));
    plan.SetDataByName("Tgl", Day(2));
    plan.SetDataByName("ShiftCode", Variant("s1 "));
    ASSERT_TRUE(plan.Save());
    EXPECT_EQ(m_boxes.Count(), 0);
    EXPECT_EQ(Value("select count(*) from ShiftEmployee where NIP='1002' collate binary and ShiftCode='S1' collate binary")
                  .toLong(), 1);
    EXPECT_EQ(plan.NIP(), QStringLiteral("1002"));
    EXPECT_EQ(plan.ShiftCode(), QStringLiteral("S1"));
    EXPECT_EQ(Figures("2026-03-02"), OnS1);
    EXPECT_EQ(Value("select ShiftCode from TimeCardDetail where TCID='T202603021002'").toString(), QStringLiteral("S1"));
    EXPECT_EQ(Figures("2026-03-03"), WorkingDay);

    // Each save prices the day the row named before and the day it names now.
    const auto saved = [&](const char* step, const QString& on2, const QString& on3) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(plan.Save());
        EXPECT_EQ(m_boxes.Count(), 0);
        EXPECT_EQ(Figures("2026-03-02"), on2);
        EXPECT_EQ(Figures("2026-03-03"), on3);
    };
    plan.SetDataByName("Tgl", Day(3));
    saved("moved to 3 March", WorkingDay, OnS1);
    plan.SetShiftCode(QString());
    saved("its code cleared: no planned shift", WorkingDay, WorkingDay);
    plan.SetShiftCode("S1");
    saved("S1 again", WorkingDay, OnS1);

    // Deleted from the list screen: the day is priced back.
    const auto listed = ShiftEmployee().LoadList();
    ASSERT_EQ(listed->Count(), 1);
    listed->Delete(1);
    ASSERT_TRUE(listed->Save());
    EXPECT_EQ(Count("ShiftEmployee"), 0);
    EXPECT_EQ(Figures("2026-03-03"), WorkingDay);

    // Rows removed by DeleteList are priced back too.
    ShiftEmployee again;
    Plan(again, "1002", 2, "S1");
    ASSERT_TRUE(again.Save());
    ASSERT_EQ(Figures("2026-03-02"), OnS1);
    EXPECT_TRUE(ShiftEmployee().DeleteList("WHERE NIP='1002'"));
    EXPECT_EQ(Count("ShiftEmployee"), 0);
    EXPECT_EQ(Figures("2026-03-02"), WorkingDay);
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(PlannedCards, ANipOrAShiftCodeThatNamesNothingIsRefusedInWordsAndNothingIsWritten)
{
    const auto refused = [&](const char* nip, const char* code, const char* refusal, const char* field) {
        SCOPED_TRACE(code);
        m_boxes.ClearCalls();
        ShiftEmployee plan;
        Plan(plan, nip, 2, code);
        EXPECT_FALSE(plan.Save());
        ExpectRefusal(refusal);
        EXPECT_EQ(rekamor::LastRefusedField(), QLatin1String(field));
        EXPECT_EQ(Count("ShiftEmployee"), 0);
        EXPECT_EQ(Figures("2026-03-02"), WorkingDay);
    };
    refused("9999", "S1", "NIP 9999 tidak ada di Daftar Karyawan.", "NIP");
    refused("1002", "S9", "Kode shift S9 tidak ada di Daftar Shift.", "ShiftCode");
    refused("1002", " s 1", "Kode shift s 1 tidak ada di Daftar Shift.", "ShiftCode");

    // A stored row given a code of no shift keeps its plan, and the card its figures.
    ShiftEmployee plan;
    Plan(plan, "1002", 2, "S1");
    ASSERT_TRUE(plan.Save());
    plan.SetShiftCode("S9");
    EXPECT_FALSE(plan.Save());
    ExpectRefusal("Kode shift S9 tidak ada di Daftar Shift.");
    EXPECT_EQ(Value("select ShiftCode from ShiftEmployee").toString(), QStringLiteral("S1"));
    EXPECT_EQ(Figures("2026-03-02"), OnS1);
}

TEST_F(PlannedCards, ASecondRowForAPlannedDayIsRefusedNamingTheFirstAndTheDayKeepsItsPlan)
{
    // 1002 is planned on S1 on 2 March (100,000 of overtime). A second row of his for that
    // day, on S2 (07:00-16:00, which would give 4 h, 80,000), would be read by nobody: the
    // rule reads his day's first row. It is refused, naming the first; the card keeps S1.
    Exec("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('S2', '1899-12-30 07:00:00', '1899-12-30 16:00:00')");
    ShiftEmployee first;
    Plan(first, "1002", 2, "S1");
    ASSERT_TRUE(first.Save());
    ASSERT_EQ(Figures("2026-03-02"), OnS1);
    const QString words = QStringLiteral("NIP 1002 sudah punya rencana shift S1 pada 02/03/2026 (LineNumber %1). Ubah "
                                         "baris itu; satu karyawan satu baris per hari.")
                              .arg(first.LineNumber());
    const auto refused = [&](const char* how, ShiftEmployee& plan) {
        SCOPED_TRACE(how);
        m_boxes.ClearCalls();
        EXPECT_FALSE(plan.Save());
        ExpectRefusal(words);
        EXPECT_EQ(rekamor::LastRefusedField(), QLatin1String("Tgl"));
        EXPECT_EQ(Value("select count(*) from ShiftEmployee where Tgl like '2026-03-02%'").toLong(), 1);
        EXPECT_EQ(Value("select ShiftCode from ShiftEmployee where Tgl like '2026-03-02%'").toString(), "S1");
        EXPECT_EQ(Figures("2026-03-02"), OnS1);
    };
    ShiftEmployee second;
    Plan(second, "1002", 2, "S2");
    refused("a new row", second);
    ShiftEmployee typed;
    typed.SetDataByName("NIP", Variant(" 1002"));
    typed.SetDataByName("Tgl", Variant(variant::DateSerial(2026, 3, 2).value + 14.0 / 24));   // 14:00 of that day
    typed.SetDataByName("ShiftCode", Variant("s2"));
    refused("typed with a blank, at 14:00 of the day", typed);
    ShiftEmployee moved;
    Plan(moved, "1002", 3, "S2");
    ASSERT_TRUE(moved.Save());
    moved.SetTgl(variant::DateSerial(2026, 3, 2));
    refused("his row of 3 March moved to 2 March", moved);
    EXPECT_EQ(Count("ShiftEmployee"), 2);

    // The first row itself changes as before: S2 on 2 March.
    first.SetShiftCode("S2");
    ASSERT_TRUE(first.Save());
    EXPECT_EQ(Figures("2026-03-02"), QStringLiteral("8.0833 h, 4 h 80000, 150000 15000"));

    // A pair an earlier program stored: its second row keeps a remark, but a plan typed on it
    // is refused naming the first.
    Exec("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('1002', '2026-03-02 00:00:00', 'S1')");
    auto stored = ShiftEmployee().LoadByNIP("1002", "order by LineNumber desc");
    auto pair = stored->Item(Variant(int32_t(1)));
    pair->SetKeterangan("dari mesin lama");
    ASSERT_TRUE(pair->Save());
    pair->SetShiftCode("S2");
    m_boxes.ClearCalls();
    EXPECT_FALSE(pair->Save());
    ExpectRefusal(QStringLiteral("NIP 1002 sudah punya rencana shift S2 pada 02/03/2026 (LineNumber %1). Ubah baris itu; "
                                 "satu karyawan satu baris per hari.")
                      .arg(first.LineNumber()));
}
