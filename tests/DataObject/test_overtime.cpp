// Overtime orders with their lines: the order's save of its lines, the line lookup of the
// time-card generator, the child lists, and the lookups of the order screen.

#include "fixture.h"
#include "test_payroll_codes.h"
#include "worked_cards.h"

#include "Leaves.h"
#include "LeavesCalendar.h"
#include "Overtime.h"
#include "OvertimeDetail.h"

using rekamor::Variant;
using variant::Date;

namespace {

Date At(int y, int m, int d, int h = 0, int n = 0)
{
    return Date{variant::DateSerial(y, m, d).value + variant::TimeSerial(h, n, 0).value};
}

class OvertimeTest : public RekamorTest {
protected:
    // The employees the lines are for: a line's NIP names an employee.
    void SetUp() override
    {
        RekamorTest::SetUp();
        for (const char* nip : {"A001", "A002", "A003", "A004", "A005", "A009", "B001", "O'Neil", "Z", "BAD"})
            Exec("INSERT INTO Employee (NIP) VALUES (?)", {Variant(nip)});
    }
    void InsertLine(const QString& headerId, const QString& nip, const QString& tanggal, const QString& timeIn = "2005-03-07 17:00:00")
    {
        Exec("INSERT INTO OvertimeDetail (HeaderId, Tanggal, NIP, TimeIn, TimeOut, TimeTotal, Supervisor, Keterangan)"
             " VALUES (?, ?, ?, ?, '2005-03-07 19:00:00', 2, 'Budi', '')",
             {Variant(headerId), Variant(tanggal), Variant(nip), Variant(timeIn)});
    }
    // An order O1 of 7 March 2005 with lines of A001 and A002, stored and loaded.
    std::shared_ptr<Overtime> StoredOrder()
    {
        Exec("INSERT INTO OvertimeHeader (HeaderId, Tanggal, PeriodId, Dept, Keterangan)"
             " VALUES ('O1', '2005-03-07 00:00:00', '200503', 'PRD', 'lembur')");
        InsertLine("O1", "A001", "2005-03-07 00:00:00");
        InsertLine("O1", "A002", "2005-03-01 00:00:00");
        auto order = std::make_shared<Overtime>();
        EXPECT_TRUE(order->Load(Variant("O1")));
        return order;
    }
    // Refuses to store a line of employee BAD.
    void RefuseBadLines()
    {
        Exec("CREATE TRIGGER refuse_bad BEFORE INSERT ON OvertimeDetail WHEN NEW.NIP = 'BAD'"
             " BEGIN SELECT RAISE(ABORT, 'line refused'); END");
    }
    std::shared_ptr<OvertimeDetail> NewLine(const QString& nip, Date tanggal = Date{0.5})
    {
        auto line = std::make_shared<OvertimeDetail>();
        line->SetNIP(nip);
        line->SetTanggal(tanggal);
        line->SetTimeIn(Variant("17:00").toDate());   // a line of an employee is a window of time
        line->SetTimeOut(Variant("19:00").toDate());
        line->SetHeaderId("elsewhere");
        return line;
    }
};

} // namespace

TEST_F(OvertimeTest, NewOrderWritesItselfAndItsLinesWithItsNumberAndDay)
{
    Overtime order;
    order.SetHeaderId("O20050307");
    order.SetTanggal(At(2005, 3, 7, 8));
    order.SetPeriodId("200503");
    order.SetDept("PRD");
    order.OvertimeDetailList()->AddExisting(NewLine("A001", At(2001, 1, 1)));
    order.OvertimeDetailList()->SetData(4, 2, Variant("A002"));   // the grid's new row
    order.OvertimeDetailList()->SetData(5, 2, Variant("17:00"));
    order.OvertimeDetailList()->SetData(6, 2, Variant("19:00"));
    int saved = 0;
    order.OnRecordSaved().Connect([&](rekamor::BusinessBase&) { ++saved; });

    ASSERT_TRUE(order.Save());
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(order.IsDirty());
    EXPECT_EQ(Count("OvertimeHeader"), 1);
    EXPECT_EQ(Value("select count(*) from OvertimeDetail where HeaderId='O20050307' and Tanggal='2005-03-07 08:00:00'").toLong(), 2);
    for (const auto& line : order.OvertimeDetailList()->NewEnum()) {
        EXPECT_FALSE(line->IsDirty());
        EXPECT_GT(line->id(), 0);
        EXPECT_EQ(line->HeaderId(), QStringLiteral("O20050307"));
    }
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(OvertimeTest, UnchangedOrderStillWritesItsChangedLinesAndEveryLineTakesItsDay)
{
    auto order = StoredOrder();
    ASSERT_EQ(order->OvertimeDetailList()->Count(), 2);
    Exec("UPDATE OvertimeHeader SET Keterangan='changed elsewhere'");
    auto second = order->OvertimeDetailList()->Item(Variant(int32_t(2)));
    order->OvertimeDetailList()->Item(Variant(int32_t(1)))->SetSupervisor("Ani");
    int saved = 0;
    order->OnRecordSaved().Connect([&](rekamor::BusinessBase&) { ++saved; });

    ASSERT_TRUE(order->Save());
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Value("select Keterangan from OvertimeHeader").toString(), QStringLiteral("changed elsewhere"));
    EXPECT_EQ(Value("select Supervisor from OvertimeDetail where NIP='A001'").toString(), QStringLiteral("Ani"));
    // A line's day is its order's: the unchanged line stored on another day takes it too.
    EXPECT_EQ(Value("select Tanggal from OvertimeDetail where NIP='A002'").toString(), QStringLiteral("3/7/2005"));
    EXPECT_EQ(second->Tanggal(), At(2005, 3, 7));
    EXPECT_FALSE(second->IsDirty());
}

TEST_F(OvertimeTest, ALineThatFailsUndoesAChangedOrderWholeAndTheNextSaveWritesEverything)
{
    RefuseBadLines();
    auto order = StoredOrder();
    order->SetKeterangan("diubah");
    auto lines = order->OvertimeDetailList();
    lines->Item(Variant(int32_t(2)))->Delete();
    lines->AddExisting(NewLine("A003"));
    auto bad = NewLine("BAD");
    lines->AddExisting(bad);

    EXPECT_FALSE(order->Save());
    ExpectErrorBox("OvertimeDetail", "Save");   // the line's box; the order shows none
    EXPECT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(order->IsDirty());
    EXPECT_EQ(Value("select Keterangan from OvertimeHeader").toString(), QStringLiteral("lembur"));
    EXPECT_EQ(Count("OvertimeDetail"), 2);
    // The lines are as before the save: nothing written stands in for what was undone.
    ASSERT_EQ(lines->Count(), 4);
    EXPECT_TRUE(lines->Item(Variant(int32_t(2)))->IsDeleted());
    EXPECT_TRUE(lines->Item(Variant(int32_t(3)))->IsDirty());
    EXPECT_EQ(lines->Item(Variant(int32_t(3)))->id(), 0);
    EXPECT_TRUE(lines->Item(Variant(QStringLiteral(":%1").arg(lines->Item(Variant(int32_t(1)))->id()))));

    bad->SetNIP("A004");
    ASSERT_TRUE(order->Save());
    EXPECT_EQ(Value("select Keterangan from OvertimeHeader").toString(), QStringLiteral("diubah"));
    EXPECT_EQ(Value("select count(*) from OvertimeDetail where NIP in ('A001','A003','A004')").toLong(), 3);
    EXPECT_EQ(Count("OvertimeDetail"), 3);
    EXPECT_EQ(lines->Count(), 3);
}

TEST_F(OvertimeTest, UnchangedOrderWritesItsLinesAllOrNothing)
{
    RefuseBadLines();
    auto order = StoredOrder();
    auto lines = order->OvertimeDetailList();
    lines->Item(Variant(int32_t(1)))->Delete();
    lines->AddExisting(NewLine("A003"));
    auto bad = NewLine("BAD");
    lines->AddExisting(bad);
    EXPECT_FALSE(order->Save());
    ExpectErrorBox("OvertimeDetail", "Save");
    EXPECT_EQ(Count("OvertimeDetail"), 2);
    EXPECT_EQ(Value("select count(*) from OvertimeDetail where NIP='A001'").toLong(), 1);
    ASSERT_EQ(lines->Count(), 4);
    EXPECT_TRUE(lines->Item(Variant(int32_t(1)))->IsDeleted());
    EXPECT_TRUE(lines->Item(Variant(int32_t(3)))->IsDirty());
    EXPECT_EQ(lines->Item(Variant(int32_t(3)))->id(), 0);

    bad->SetNIP("A004");
    ASSERT_TRUE(order->Save());
    EXPECT_EQ(Value("select count(*) from OvertimeDetail where HeaderId='O1' and NIP in ('A002','A003','A004')").toLong(), 3);
    EXPECT_EQ(Count("OvertimeDetail"), 3);
}

TEST_F(OvertimeTest, StoredKeyStaysAndEveryLineTakesTheOrdersNewDay)
{
    auto order = StoredOrder();
    order->SetHeaderId("O9");
    order->SetTanggal(At(2005, 3, 8));
    order->OvertimeDetailList()->Item(Variant(int32_t(2)))->SetKeterangan("x");
    ASSERT_TRUE(order->Save());
    EXPECT_EQ(order->HeaderId(), QStringLiteral("O1"));
    EXPECT_EQ(Value("select count(*) from OvertimeHeader where HeaderId='O1' and Tanggal='2005-03-08'").toLong(), 1);
    EXPECT_EQ(Value("select HeaderId from OvertimeDetail where NIP='A002'").toString(), QStringLiteral("O1"));
    EXPECT_EQ(Value("select count(*) from OvertimeDetail where HeaderId='O1' and Tanggal='2005-03-08 00:00:00'").toLong(), 2);
}

TEST_F(OvertimeTest, DeletingLinesOfAnOrder)
{
    auto order = StoredOrder();
    auto lines = order->OvertimeDetailList();
    lines->Item(Variant(int32_t(1)))->Delete();
    auto unsaved = NewLine("A009");
    lines->AddExisting(unsaved);
    unsaved->Delete();
    ASSERT_TRUE(order->Save());
    EXPECT_EQ(lines->Count(), 1);
    EXPECT_EQ(lines->Item(Variant(int32_t(1)))->NIP(), QStringLiteral("A002"));
    EXPECT_EQ(Count("OvertimeDetail"), 1);
}

TEST_F(OvertimeTest, ADeletedOrderTakesItsLinesWithItInOneSave)
{
    // The order screen deletes an order loaded with its lines (one of them just edited);
    // the order list deletes a listed order, whose lines are not loaded.
    enum class Way { Loaded, Listed };
    for (const Way way : {Way::Loaded, Way::Listed}) {
        SCOPED_TRACE(way == Way::Loaded ? "loaded" : "listed");
        Exec("DELETE FROM OvertimeHeader");
        Exec("DELETE FROM OvertimeDetail");
        Exec("INSERT INTO OvertimeHeader (HeaderId, Tanggal) VALUES ('O2', '2005-03-09 00:00:00')");
        InsertLine("O2", "B001", "2005-03-09 00:00:00");
        auto order = StoredOrder();
        std::shared_ptr<OvertimeList> listed;
        if (way == Way::Loaded) {
            order->OvertimeDetailList()->Item(Variant(int32_t(1)))->SetSupervisor("Ani");
            order->Delete();
            ASSERT_TRUE(order->Save());
            EXPECT_EQ(order->OvertimeDetailList()->Count(), 0);
        } else {
            listed = Overtime().LoadList("WHERE a.HeaderId = 'O1'");
            ASSERT_EQ(listed->Count(), 1);
            EXPECT_EQ(listed->Item(Variant(int32_t(1)))->OvertimeDetailList()->Count(), 0);
            listed->Delete(1);
            ASSERT_TRUE(listed->Save());
        }
        EXPECT_EQ(Value("select count(*) from OvertimeHeader where HeaderId = 'O1'").toLong(), 0);
        EXPECT_EQ(Value("select count(*) from OvertimeDetail where HeaderId = 'O1'").toLong(), 0);
        // Another order keeps its own.
        EXPECT_EQ(Value("select count(*) from OvertimeDetail where HeaderId = 'O2'").toLong(), 1);
        EXPECT_EQ(m_boxes.Count(), 0);
    }

    // A delete that cannot take the lines deletes nothing: the order and its lines stay
    // stored, and the order is still marked for the next try.
    Exec("CREATE TRIGGER keep_lines BEFORE DELETE ON OvertimeDetail BEGIN SELECT RAISE(ABORT, 'kept'); END");
    auto order = StoredOrder();
    order->Delete();
    EXPECT_FALSE(order->Save());
    ExpectErrorBox("Overtime", "Save");
    EXPECT_EQ(Value("select count(*) from OvertimeHeader where HeaderId = 'O1'").toLong(), 1);
    EXPECT_EQ(Value("select count(*) from OvertimeDetail where HeaderId = 'O1'").toLong(), 2);
    EXPECT_TRUE(order->IsDeleted());
    ASSERT_EQ(order->OvertimeDetailList()->Count(), 2);
    EXPECT_FALSE(order->OvertimeDetailList()->Item(Variant(int32_t(1)))->IsDeleted());
    Exec("DROP TRIGGER keep_lines");
    ASSERT_TRUE(order->Save());
    EXPECT_EQ(Value("select count(*) from OvertimeDetail where HeaderId = 'O1'").toLong(), 0);
}

TEST_F(OvertimeTest, NewOrderUnderAStoredNumberIsRefusedWhole)
{
    StoredOrder();
    Overtime order;
    order.SetHeaderId("o1");
    order.OvertimeDetailList()->AddExisting(NewLine("A005"));
    EXPECT_FALSE(order.Save());
    ExpectRefusal("HeaderId o1 sudah ada.");
    EXPECT_EQ(Count("OvertimeDetail"), 2);
    EXPECT_TRUE(order.IsNew());
}

TEST_F(OvertimeTest, LoadingOrdersWithAndWithoutTheirLines)
{
    StoredOrder();
    Exec("INSERT INTO OvertimeHeader (HeaderId, Tanggal) VALUES ('O2', NULL)");
    InsertLine("O2", "B001", "2005-03-09 00:00:00");

    auto withLines = Overtime().LoadList("ORDER BY a.HeaderId", true);
    ASSERT_TRUE(withLines);
    ASSERT_EQ(withLines->Count(), 2);
    EXPECT_EQ(withLines->Item(Variant(":O1"))->OvertimeDetailList()->Count(), 2);
    EXPECT_EQ(withLines->Item(Variant(":O2"))->OvertimeDetailList()->Count(), 1);
    EXPECT_EQ(withLines->Item(Variant(":O2"))->Tanggal(), Date{0.0});
    auto bare = Overtime().LoadList();
    EXPECT_EQ(bare->Item(Variant(int32_t(1)))->OvertimeDetailList()->Count(), 0);

    auto order = std::make_shared<Overtime>();
    ASSERT_TRUE(order->Load(Variant("O1"), false));
    EXPECT_EQ(order->OvertimeDetailList()->Count(), 0);
    ASSERT_TRUE(order->Load(Variant("O1")));
    auto before = order->OvertimeDetailList();
    EXPECT_EQ(before->Count(), 2);
    EXPECT_FALSE(order->Load(Variant("O7")));
    EXPECT_EQ(order->OvertimeDetailList()->Count(), 0);
    EXPECT_EQ(before->Count(), 2);   // a caller's old list keeps its lines
    EXPECT_TRUE(order->IsNew());

    OvertimeList related;
    ASSERT_TRUE(related.LoadRelated("o2"));
    ASSERT_EQ(related.Count(), 1);
    EXPECT_TRUE(related.Item(Variant(":O2"))->IsNew());
    EXPECT_EQ(related.Item(Variant(":O2"))->OvertimeDetailList()->Count(), 1);
    related.DeleteAll();
    EXPECT_TRUE(related.Item(Variant(int32_t(1)))->IsDeleted());
}

TEST_F(OvertimeTest, CopyMeCopiesTheLinesByPosition)
{
    auto order = StoredOrder();
    order->OvertimeDetailList()->AddExisting(NewLine("A003"));
    auto copy = order->Copy();
    auto lines = copy->OvertimeDetailList();
    ASSERT_EQ(lines->Count(), 3);
    EXPECT_NE(lines.get(), order->OvertimeDetailList().get());
    for (int32_t i = 1; i <= 3; ++i) {
        auto mine = order->OvertimeDetailList()->Item(Variant(i));
        auto theirs = lines->Item(Variant(i));
        EXPECT_NE(mine.get(), theirs.get());
        EXPECT_EQ(theirs->NIP(), mine->NIP());
        EXPECT_EQ(theirs->IsDirty(), mine->IsDirty());
    }
    EXPECT_EQ(lines->KeyAt(1), QString());
    lines->Item(Variant(int32_t(1)))->SetNIP("Z");
    EXPECT_EQ(order->OvertimeDetailList()->Item(Variant(int32_t(1)))->NIP(), QStringLiteral("A001"));
    // The copy saves into the same rows.
    ASSERT_TRUE(copy->Save());
    EXPECT_EQ(Count("OvertimeDetail"), 3);
    EXPECT_EQ(Value("select count(*) from OvertimeDetail where NIP='Z'").toLong(), 1);
}

TEST_F(OvertimeTest, PeriodAndDepartmentCodesForTheCombos)
{
    Overtime order;
    EXPECT_EQ(order.GetProperty("LoadListPeriodID").toString(), QString());
    Exec("INSERT INTO PeriodID (PeriodID, Ket) VALUES (1, NULL)");
    EXPECT_EQ(order.LoadListPeriodID(), QStringLiteral("|"));
    Exec("INSERT INTO PeriodID (PeriodID, Ket) VALUES (2, '200503')");
    EXPECT_EQ(order.LoadListPeriodID(), QStringLiteral("|200503|"));
    Exec("INSERT INTO Departments (DeptCode, DeptName) VALUES ('A', 'Satu')");
    Exec("INSERT INTO Departments (DeptCode, DeptName) VALUES ('B', 'Dua')");
    EXPECT_EQ(order.GetProperty("LoadListDepartments").toString(), QStringLiteral("A|B|"));
    EXPECT_FALSE(order.IsDirty());
}

TEST_F(OvertimeTest, OrderFieldsByNameAndThroughLateBinding)
{
    Overtime order;
    order.SetDataByName("tanggal", Variant("3/7/2005"));
    EXPECT_FALSE(order.IsDirty());
    ExpectVbError(variant::ErrTypeMismatch, [&] { order.SetDataByName("Tanggal", Variant("")); });
    ExpectVbError(variant::ErrInvalidUseOfNull, [&] { order.SetData(1, Variant::null()); });
    EXPECT_FALSE(order.IsDirty());
    order.SetData(2, Variant("3/7/2005"));
    EXPECT_EQ(order.Tanggal(), At(2005, 3, 7));

    auto created = std::dynamic_pointer_cast<Overtime>(automation::CreateObject("Rekamor.Overtime"));
    ASSERT_TRUE(created);
    auto lines = std::make_shared<OvertimeDetailList>();
    created->SetProperty("OvertimeDetailList", Variant(std::static_pointer_cast<automation::Dispatch>(lines)));
    EXPECT_EQ(created->OvertimeDetailList().get(), lines.get());
    EXPECT_FALSE(created->IsDirty());
    EXPECT_EQ(created->GetFieldName(5), QStringLiteral("Keterangan"));
}

TEST_F(OvertimeTest, LineOfAnEmployeeOnADay)
{
    InsertLine("O1", "A001", "2005-03-07 00:00:00", "2005-03-07 17:00:00");
    InsertLine("O1", "A001", "2005-03-08 00:00:00", "2005-03-08 18:00:00");
    InsertLine("O2", "A002", "2005-03-07 18:00:00", "2005-03-07 20:00:00");
    InsertLine("O3", "A002", "2005-03-07 06:00:00", "2005-03-07 06:00:00");
    InsertLine("O4", "O'Neil", "2005-03-07 00:00:00", "2005-03-07 21:00:00");

    OvertimeDetail line;
    int loaded = 0;
    line.OnRecordLoad().Connect([&](rekamor::BusinessBase&) { ++loaded; });
    ASSERT_TRUE(line.LoadNipTanggal("a001", At(2005, 3, 7, 14, 30)));
    EXPECT_EQ(line.TimeIn(), At(2005, 3, 7, 17));
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(line.IsNew());
    ASSERT_TRUE(line.LoadNipTanggal("A002", At(2005, 3, 7, 23, 59)));   // either line of the day, one of them
    EXPECT_EQ(line.HeaderId(), QStringLiteral("O2"));
    ASSERT_TRUE(line.LoadNipTanggal("O'Neil", At(2005, 3, 7)));
    EXPECT_EQ(line.TimeIn(), At(2005, 3, 7, 21));

    EXPECT_FALSE(line.LoadNipTanggal("A002", At(2005, 3, 8)));
    EXPECT_EQ(line.TimeIn(), At(2005, 3, 7, 21));   // left as it was
    EXPECT_EQ(line.NIP(), QStringLiteral("O'Neil"));
    EXPECT_EQ(m_boxes.Count(), 0);

    m_connect->Disconnect();
    ExpectVbError(91, [&] { line.LoadNipTanggal("A001", At(2005, 3, 7)); });
    ExpectErrorBox("OvertimeDetail", "LoadList");
    EXPECT_EQ(line.NIP(), QStringLiteral("O'Neil"));
}

TEST_F(OvertimeTest, LineFieldsByNumberAndByName)
{
    OvertimeDetail line;
    // An emptied time is no time, not midnight (17:00 to a midnight would order the whole evening).
    line.SetData(6, Variant::null());
    EXPECT_TRUE(line.GetData(6).isNull());
    EXPECT_TRUE(line.IsDirty());

    OvertimeDetail other;
    ExpectVbError(variant::ErrInvalidUseOfNull, [&] { other.SetDataByName("TimeOut", Variant::null()); });
    ExpectVbError(variant::ErrTypeMismatch, [&] { other.SetData(5, Variant("")); });
    other.SetDataByName("HeaderID", Variant("X"));
    EXPECT_FALSE(other.IsDirty());
    EXPECT_EQ(other.TimeOut(), Date{0.5});
    other.SetData(3, Variant("3/7/2005"));
    EXPECT_EQ(other.Tanggal(), At(2005, 3, 7));
    other.SetData(7, Variant("1.5"));
    EXPECT_EQ(other.TimeTotal(), 1.5f);

    // A line without a NIP yet is a window of time too: refused without its times, nothing
    // stored (its empty start would read as 12:00 once a NIP is typed on it).
    EXPECT_FALSE(other.Save());
    ExpectRefusal("Baris lembur tanpa NIP: jam mulai (TimeIn) dan jam selesai (TimeOut) harus diisi.");
    EXPECT_EQ(Value("select count(*) from OvertimeDetail").toLong(), 0);
    other.SetData(5, Variant("17:00"));
    other.SetData(6, Variant("18:30"));

    // The caller's id never reaches the row.
    other.Setid(7);
    ASSERT_TRUE(other.Save());
    EXPECT_EQ(other.id(), 1);
    EXPECT_EQ(Value("select TimeTotal from OvertimeDetail where id=1").toDouble(), 1.5);
}

TEST_F(OvertimeTest, LinesOfAnOrderAndTheGridsNewRow)
{
    for (const char* nip : {"A1", "A2", "A3"})
        InsertLine("O1", nip, "2005-03-07 00:00:00");
    OvertimeDetailList lines;
    ASSERT_TRUE(lines.LoadRelated("O7"));
    EXPECT_EQ(lines.Count(), 0);
    ASSERT_TRUE(lines.LoadRelated("o1"));
    ASSERT_EQ(lines.Count(), 3);
    for (const auto& line : lines.NewEnum()) {
        EXPECT_FALSE(line->IsDirty());
        EXPECT_TRUE(line->IsNew());
    }
    EXPECT_EQ(lines.Key(*lines.Item(Variant(":2"))), QStringLiteral(":2"));

    lines.SetData(4, 4, Variant("A4"));
    EXPECT_EQ(lines.Count(), 4);
    EXPECT_EQ(lines.Item(Variant(int32_t(4)))->NIP(), QStringLiteral("A4"));
    EXPECT_FALSE(lines.Item(Variant(":0")));
    EXPECT_EQ(lines.GetFieldName(9), QStringLiteral("Keterangan"));
}

namespace {

using workedcards::CardOf;
using workedcards::Staff;
using workedcards::WorkedCard;

// Orders on a site's cards: daily-paid staff (HRN, 150,000 a day, 20,000 an hour of
// overtime, 15,000 meal) who worked 07:55-20:05 on a working day of 08:00-17:00. Without an
// order 17:00-20:05 is 3 hours of overtime (60,000), with an order of 17:00-18:00 1 hour
// (20,000), of 17:00-19:00 2 hours (40,000); the normal hours, the day and the meal stay.
class OrderedCards : public OvertimeTest {
protected:
    // The overtime on the card of `nip` on `day`, as "2 h 40000".
    QString OvertimeOn(const QString& nip, const QString& day)
    {
        const QString where = QStringLiteral(" from TimeCardHeader where TCID='%1'").arg(CardOf(nip, day));
        return QStringLiteral("%1 h %2")
            .arg(Value("select OTHours" + where).toDouble())
            .arg(Value("select OTAmount" + where).toDouble());
    }
    // What the rule leaves alone on the card: the day's normal hours, price and meal.
    void ExpectTheDayPaid(const QString& nip, const QString& day)
    {
        const QString where = QStringLiteral(" from TimeCardHeader where TCID='%1'").arg(CardOf(nip, day));
        EXPECT_NEAR(Value("select NormalHours" + where).toDouble(), 9.0833, 1e-4) << nip;
        EXPECT_EQ(Value("select NormalAmount" + where).toDouble(), 150000.0) << nip;
        EXPECT_EQ(Value("select TotalUangMakan" + where).toDouble(), 15000.0) << nip;
    }
    // A line typed on the order screen's grid at record `row`: its NIP and times as typed.
    static void TypeLine(Overtime& order, int32_t row, const QString& nip, const char* from, const char* to)
    {
        const auto lines = order.OvertimeDetailList();
        lines->SetData(4, row, Variant(nip));
        lines->SetData(5, row, Variant(from));
        lines->SetData(6, row, Variant(to));
    }
};

} // namespace

TEST_F(OrderedCards, ALinesNipTypedWithBlanksOrATabIsTheEmployeesAndTheOrderPaysHisDay)
{
    // An order of 2 March 2026, 17:00-19:00, its NIPs typed with a blank before, a blank
    // after and a tab before: each line stores the employee's NIP, and his card takes the
    // order's 2 hours at the save.
    const QString day = "2026-03-02";
    const QStringList typed = {" 1002", "1003 ", "\t1008"}, stored = {"1002", "1003", "1008"};
    Staff(stored);
    for (const QString& nip : stored)
        WorkedCard(nip, day);
    Overtime order;
    order.SetHeaderId("O20260302");
    order.SetTanggal(At(2026, 3, 2));
    order.SetPeriodId("202603");
    for (int32_t i = 0; i < typed.size(); ++i)
        TypeLine(order, i + 1, typed[i], "17:00", "19:00");

    ASSERT_TRUE(order.Save());
    EXPECT_EQ(m_boxes.Count(), 0);
    for (int32_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(stored[i].toStdString());
        EXPECT_EQ(Value(QStringLiteral("select count(*) from OvertimeDetail where NIP='%1' and NIP='%1' collate binary")
                            .arg(stored[i])).toLong(), 1);
        EXPECT_EQ(order.OvertimeDetailList()->Item(Variant(i + 1))->NIP(), stored[i]);
        EXPECT_EQ(OvertimeOn(stored[i], day), "2 h 40000");
        ExpectTheDayPaid(stored[i], day);
    }
    EXPECT_EQ(Value("select TimeOutOT from TimeCardDetail where TCID='T202603021008'").toString(), "3/2/2026 7:00:00 PM");
}

TEST_F(OrderedCards, ALineWithoutItsTimesOrWithEqualTimesIsRefusedByNameAndNothingIsPriced)
{
    // 1001 worked 2 March 2026 07:55-20:05, priced without an order: 3 h, 60,000. A new
    // order of that day with one line of his, its times as the grid left them: refused in
    // words naming the line, no order or line stored, his card as it was (an order of no
    // length was priced as 24 hours: 12:00-20:05, 8 h, 160,000).
    const QString day = "2026-03-02";
    Staff({"1001"});
    WorkedCard("1001", day);
    const QString missing = "Baris lembur NIP 1001: jam mulai (TimeIn) dan jam selesai (TimeOut) harus diisi.";
    const auto equal = [](const char* at) {
        return QStringLiteral("Baris lembur NIP 1001: jam mulai dan jam selesai sama (%1); lembur harus punya lama.")
            .arg(QLatin1String(at));
    };
    struct C { const char* name; const char* from; const char* to; QString words; };
    const C cases[] = {
        {"both times left as the line was made", nullptr, nullptr, missing},
        {"TimeIn left, TimeOut 18:00", nullptr, "18:00", missing},
        {"TimeIn 17:00, TimeOut left", "17:00", nullptr, missing},
        {"00:00-00:00", "00:00", "00:00", equal("00:00")},
        {"12:00-12:00 typed", "12:00", "12:00", equal("12:00")},
        {"17:30 both", "17:30", "17:30", equal("17:30")},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = m_boxes.Count();
        Overtime order;
        order.SetHeaderId("O20260302");
        order.SetTanggal(At(2026, 3, 2));
        const auto lines = order.OvertimeDetailList();
        lines->SetData(4, 1, Variant("1001"));
        if (c.from)
            lines->SetData(5, 1, Variant(c.from));
        if (c.to)
            lines->SetData(6, 1, Variant(c.to));
        EXPECT_FALSE(order.Save());
        ASSERT_EQ(m_boxes.Count(), before + 1);
        ExpectRefusal(c.words);
        EXPECT_EQ(Count("OvertimeHeader"), 0);
        EXPECT_EQ(Count("OvertimeDetail"), 0);
        EXPECT_EQ(OvertimeOn("1001", day), "3 h 60000");
        ExpectTheDayPaid("1001", day);
    }

    // A noon typed is a time: 12:00-16:00 is 4 hours of his day, 80,000; 07:55-17:00 less
    // those 4 hours is 5 h 05 normal (5.0833); the day's 150,000 and meal stay.
    const int refused = m_boxes.Count();
    Overtime noon;
    noon.SetHeaderId("O20260302");
    noon.SetTanggal(At(2026, 3, 2));
    TypeLine(noon, 1, "1001", "12:00", "16:00");
    ASSERT_TRUE(noon.Save());
    EXPECT_EQ(m_boxes.Count(), refused) << m_boxes.Last().prompt;
    EXPECT_EQ(OvertimeOn("1001", day), "4 h 80000");
    EXPECT_NEAR(Value("select NormalHours from TimeCardHeader where TCID='T202603021001'").toDouble(), 5.0833, 1e-4);

    // Its stored line given equal times is refused too, and the day keeps the order's hours.
    Overtime stored;
    ASSERT_TRUE(stored.Load(Variant("O20260302")));
    stored.OvertimeDetailList()->SetData(6, 1, Variant("12:00"));
    EXPECT_FALSE(stored.Save());
    ExpectRefusal(equal("12:00"));
    EXPECT_TRUE(Value("select TimeOut from OvertimeDetail").toStorageDateText().endsWith("16:00:00"));
    EXPECT_EQ(OvertimeOn("1001", day), "4 h 80000");

    // Its stored line's end emptied in the grid is refused in words, not stored as a midnight
    // (12:00 to 00:00 would order his whole evening: 12:00-20:05, 8 h, 160,000).
    Overtime emptied;
    ASSERT_TRUE(emptied.Load(Variant("O20260302")));
    emptied.OvertimeDetailList()->SetData(6, 1, Variant::null());
    EXPECT_FALSE(emptied.Save());
    ExpectRefusal(missing);
    EXPECT_TRUE(Value("select TimeOut from OvertimeDetail").toStorageDateText().endsWith("16:00:00"));
    EXPECT_EQ(OvertimeOn("1001", day), "4 h 80000");
}

TEST_F(OrderedCards, AnOrdersDateChangedOnItsRecordTakesItsLinesAndPricesBothDays)
{
    // Order OT6 of 2 March 2026 has 1006's line 17:00-18:00; he worked 2 and 3 March
    // 07:55-20:05, so 2 March holds the order's hour (20,000) and 3 March the no-order
    // rule's 3 hours (60,000). The order's date set to 3 March on its record: its line
    // follows, 2 March pays 60,000 and 3 March 20,000, at the save. The same for the order
    // opened with its lines and for one loaded without them.
    Staff({"1006"});
    for (const bool withLines : {true, false}) {
        SCOPED_TRACE(withLines ? "opened with its lines" : "loaded without them");
        Exec("DELETE FROM OvertimeHeader");
        Exec("DELETE FROM OvertimeDetail");
        Exec("DELETE FROM TimeCardHeader");
        Exec("DELETE FROM TimeCardDetail");
        Exec("INSERT INTO OvertimeHeader (HeaderId, Tanggal, PeriodId) VALUES ('OT6', '2026-03-02 00:00:00', '202603')");
        Exec("INSERT INTO OvertimeDetail (HeaderId, Tanggal, NIP, TimeIn, TimeOut, TimeTotal) VALUES "
             "('OT6', '2026-03-02 00:00:00', '1006', '1899-12-30 17:00:00', '1899-12-30 18:00:00', 1)");
        WorkedCard("1006", "2026-03-02", 1);
        WorkedCard("1006", "2026-03-03");
        Overtime order;
        ASSERT_TRUE(order.Load(Variant("OT6"), withLines));
        order.SetDataByName("Tanggal", Variant(At(2026, 3, 3)));

        ASSERT_TRUE(order.Save());
        EXPECT_EQ(m_boxes.Count(), 0);
        EXPECT_EQ(Value("select count(*) from OvertimeDetail where Tanggal='2026-03-03 00:00:00'").toLong(), 1);
        EXPECT_EQ(OvertimeOn("1006", "2026-03-02"), "3 h 60000");
        EXPECT_EQ(OvertimeOn("1006", "2026-03-03"), "1 h 20000");
        ExpectTheDayPaid("1006", "2026-03-02");
        ExpectTheDayPaid("1006", "2026-03-03");
    }
}

TEST_F(OrderedCards, AnOrderTypedChangedOrDeletedAfterTheDayWasPricedReachesTheCardsAtItsSave)
{
    // 1004 and 1005 worked 2 March 2026, priced without an order. Each save of the order
    // screen prices the days its lines touched before and touch after: no generator run.
    const QString day = "2026-03-02";
    Staff({"1004", "1005"});
    WorkedCard("1004", day);
    WorkedCard("1005", day);
    const auto expect = [&](const char* step, const char* of1004, const char* of1005) {
        SCOPED_TRACE(step);
        EXPECT_EQ(m_boxes.Count(), 0);
        EXPECT_EQ(OvertimeOn("1004", day), of1004);
        EXPECT_EQ(OvertimeOn("1005", day), of1005);
        ExpectTheDayPaid("1004", day);
        ExpectTheDayPaid("1005", day);
    };

    Overtime typed;
    typed.SetHeaderId("O20260302");
    typed.SetTanggal(At(2026, 3, 2));
    TypeLine(typed, 1, "1004", "17:00", "18:00");
    ASSERT_TRUE(typed.Save());
    expect("typed for 1004, 17:00-18:00", "1 h 20000", "3 h 60000");

    Overtime order;
    ASSERT_TRUE(order.Load(Variant("O20260302")));
    order.OvertimeDetailList()->SetData(6, 1, Variant("19:00"));
    ASSERT_TRUE(order.Save());
    expect("its end set to 19:00", "2 h 40000", "3 h 60000");

    ASSERT_TRUE(order.Load(Variant("O20260302")));
    order.OvertimeDetailList()->SetData(4, 1, Variant("1005"));
    ASSERT_TRUE(order.Save());
    expect("the line given to 1005", "3 h 60000", "2 h 40000");

    ASSERT_TRUE(order.Load(Variant("O20260302")));
    order.OvertimeDetailList()->Item(Variant(int32_t(1)))->Delete();
    TypeLine(order, 2, "1004", "17:00", "18:00");
    ASSERT_TRUE(order.Save());
    expect("1005's line deleted, one of 1004 typed", "1 h 20000", "3 h 60000");

    // The order deleted from its list, its lines not loaded: they go, and so does their hour.
    const auto listed = Overtime().LoadList("WHERE a.HeaderId = 'O20260302'");
    ASSERT_EQ(listed->Count(), 1);
    listed->Delete(1);
    ASSERT_TRUE(listed->Save());
    EXPECT_EQ(Count("OvertimeDetail"), 0);
    expect("the order deleted", "3 h 60000", "3 h 60000");
}

TEST_F(OrderedCards, LinesRemovedByDeleteListTakeTheirHoursOffTheCards)
{
    // 1004 and 1005 worked 2 March 2026 and their cards hold the hours of their lines of
    // 17:00-19:00: 2 hours (40,000) each. DeleteList removes 1004's line: his day is priced
    // without an order again, 17:00-20:05, 3 hours (60,000); 1005 keeps his 2 hours.
    const QString day = "2026-03-02";
    Staff({"1004", "1005"});
    for (const char* nip : {"1004", "1005"}) {
        WorkedCard(nip, day, 2);
        InsertLine("O20260302", nip, day + " 00:00:00");
    }

    EXPECT_TRUE(OvertimeDetail().DeleteList("WHERE NIP='1004'"));
    EXPECT_EQ(m_boxes.Count(), 0);
    EXPECT_EQ(Count("OvertimeDetail"), 1);
    EXPECT_EQ(OvertimeOn("1004", day), "3 h 60000");
    EXPECT_EQ(OvertimeOn("1005", day), "2 h 40000");
    ExpectTheDayPaid("1004", day);
}

TEST_F(OrderedCards, ACardThatCannotBeWorkedOutIsNamedOnceTheOrderIsSavedAndLeftAsItIs)
{
    // 1007's card of 2 March 2026 holds a clock-out of the evening before its clock-in: the
    // order of his day is saved, and the box after the save names the card it could not
    // work out again; the card keeps what it holds.
    Staff({"1007"});
    WorkedCard("1007", "2026-03-02");
    Exec("UPDATE TimeCardDetail SET TimeOut='2026-03-01 20:05:00' WHERE TCID='T202603021007'");
    Overtime order;
    order.SetHeaderId("O20260302");
    order.SetTanggal(At(2026, 3, 2));
    TypeLine(order, 1, "1007", "17:00", "18:00");
    ASSERT_TRUE(order.Save());
    EXPECT_EQ(Count("OvertimeDetail"), 1);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().prompt, "1007, 02/03/2026: jam keluar (01/03/2026 20:05) sebelum jam masuk (02/03/2026 07:55); "
                                     "kartu tidak dihitung ulang");
    EXPECT_EQ(OvertimeOn("1007", "2026-03-02"), "3 h 60000");
}

TEST_F(OvertimeTest, LeaveAndCalendarEntriesStoreWhatTheyAreGiven)
{
    struct Case {
        std::shared_ptr<rekamor::BusinessBase> entry;
        QString table;
        std::vector<Variant> values;   // by field number from 2 (an end before the start: test_day_range.cpp)
    };
    const std::vector<Case> cases = {
        {std::make_shared<Leaves>(), "Leaves",
         {Variant("A001"), Variant("3/7/2005"), Variant("8:00:00 AM"), Variant("3/9/2005"), Variant("5:00:00 PM"),
          Variant(""), Variant("Half Day")}},
        {std::make_shared<LeavesCalendar>(), "LeavesCalendar",
         {Variant("2005"), Variant("Nyepi"), Variant("3/10/2005"), Variant("3/11/2005"), Variant("3"),
          Variant("D - Only for Dept"), Variant("")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        Exec(QStringLiteral("INSERT INTO [%1] (id) VALUES (40000)").arg(c.table));
        c.entry->SetData(1, Variant(int32_t(7)));   // never stored: the database numbers the row
        for (size_t i = 0; i < c.values.size(); ++i)
            c.entry->SetData(int32_t(i) + 2, c.values[i]);
        ASSERT_TRUE(c.entry->Save());
        EXPECT_EQ(c.entry->KeyValue().toLong(), 40001);

        auto loaded = c.entry->NewObject();
        ASSERT_TRUE(loaded->Load(Variant(int32_t(40001))));
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(loaded->GetData(int32_t(i) + 2).toString(), ConvertTo(loaded->Def().FieldAt(int(i) + 1).type, c.values[i]).toString());
        EXPECT_EQ(Value(QStringLiteral("select count(*) from [%1] where %2 = ''").arg(c.table, c.table == "Leaves" ? "LeaveType" : "ApplyValue")).toLong(), 1);

        // An id changed on a loaded entry stays in the object only.
        loaded->SetData(1, Variant(int32_t(5)));
        ASSERT_TRUE(loaded->Save());
        EXPECT_EQ(loaded->KeyValue().toLong(), 40001);
        EXPECT_EQ(Count(c.table), 2);

        auto list = loaded->LoadListBase("where a.id > 40000");
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->ItemBase(Variant(":40001")));
        EXPECT_FALSE(list->ItemBase(Variant(":40000")));
    }
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(OvertimeTest, CalendarDatesByNameTakeNullAsTheFirstOf1900)
{
    LeavesCalendar entry;
    entry.SetDataByName("DateEnd", Variant::null());
    entry.SetDataByName("DateStart", Variant::null());
    EXPECT_EQ(entry.DateEnd(), At(1900, 1, 1));
    EXPECT_EQ(entry.DateStart(), At(1900, 1, 1));
    ExpectVbError(variant::ErrTypeMismatch, [&] { entry.SetDataByName("DateEnd", Variant("")); });
    ExpectVbError(variant::ErrInvalidUseOfNull, [&] { entry.SetData(5, Variant::null()); });
    ExpectVbError(variant::ErrOverflow, [&] { entry.SetDataByName("Tahun", Variant(int32_t(40000))); });
    entry.SetDataByName("tahun", Variant(int32_t(2005)));
    EXPECT_EQ(entry.Tahun(), 0);
    EXPECT_EQ(entry.DateEnd(), At(1900, 1, 1));

    Leaves leave;
    ExpectVbError(variant::ErrInvalidUseOfNull, [&] { leave.SetDataByName("DateEnd", Variant::null()); });
    EXPECT_FALSE(leave.IsDirty());
}
