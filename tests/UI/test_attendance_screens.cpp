// The attendance table screens from the menu to the database and back: what the ten
// pairs share as one table of cases (new record, save, reload, open, delete), then what
// each has of its own; and the generation wizard driven through its two steps.

#include "test_screens_support.h"

#include "ado/recordset.h"
#include "attendance/attendancescreens.h"
#include "attendance/cabsen.h"
#include "attendance/frmAbsenGen.h"
#include "cardfigures.h"
#include "cardrule.h"
#include "cardstore.h"
#include "paycheckmatch.h"
#include "Employee.h"
#include "kit/screens/fieldcontrols.h"
#include "kit/screens/masterscreen.h"
#include "kit/toolbar/findsubtools.h"
#include "payroll/cpaycheck.h"
#include "runlock.h"

#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QDate>
#include <QDateTimeEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QPointer>
#include <QScopeGuard>
#include <tuple>
#include <vector>

using namespace screentest;
using variant::Variant;

namespace {

using Fields = std::vector<std::pair<QString, QString>>;

class AttendanceScreens : public ScreenFixture {
protected:
    ListScreen* OpenList(const QString& key)
    {
        ClickMenu(key);
        return Active<ListScreen>();
    }
    // The first card's clock-out typed whole on the Time Card Detail screen (`typed` as
    // "7:00 PM"), then Save.
    void SaveClockOut(const char* typed, const QTime& reads)
    {
        DetailScreen* d = OpenDetail(OpenList("TimeCardDetail"), 1);
        ASSERT_NE(d, nullptr);
        auto* out = qobject_cast<QDateTimeEdit*>(d->FieldControl("TimeOut"));
        ASSERT_NE(out, nullptr);
        out->setFocus();
        out->setSelectedSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(out, QString::fromLatin1(typed));
        EXPECT_EQ(out->time(), reads);
        Click("Save");
    }
    static void Fill(DetailScreen* d, const Fields& fields)
    {
        for (const auto& [field, value] : fields) {
            QWidget* box = d->FieldControl(field);
            ASSERT_NE(box, nullptr) << field.toStdString();
            if (auto* combo = qobject_cast<QComboBox*>(box)) {
                combo->lineEdit()->selectAll();
                QTest::keyClicks(combo->lineEdit(), value);
            } else if (qobject_cast<MaskEdBox*>(box)) {
                Type(box, value);
            } else if (auto* time = qobject_cast<QDateTimeEdit*>(box)) {
                time->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(time, value);
                QTest::keyClick(time, Qt::Key_Tab);
            } else {
                Retype(box, value);
            }
        }
    }
    static QString Shown(DetailScreen* d, const QString& field)
    {
        QWidget* box = d->FieldControl(field);
        if (auto* m = qobject_cast<MaskEdBox*>(box))
            return m->Text();
        if (auto* l = qobject_cast<QLineEdit*>(box))
            return l->text();
        if (auto* c = qobject_cast<QComboBox*>(box))
            return c->currentText();
        return QStringLiteral("<%1>").arg(field);
    }
    int Where(const QString& table, const QString& condition, const ado::Parameters& params = {})
    {
        ado::Recordset rs;
        rs.Open(QStringLiteral("select count(*) from [%1] where %2").arg(table, condition),
                *gConnect->ConnnectionObject(), ado::adOpenStatic, ado::adLockReadOnly, -1, params);
        return rs[0].Value().toLong();
    }
    // Types into a cell of a grid (row and column from 1, hidden columns counted).
    static void TypeCell(DataEditGrid* grid, int row, int col, const QString& text)
    {
        QTableView* view = grid->FlexGrid();
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row - 1, col - 1));
        QTest::keyClicks(view, text.left(1));
        if (auto* editor = qobject_cast<QLineEdit*>(grid->ActiveEditor()))
            QTest::keyClicks(editor, text.mid(1));
    }
    // Replaces what a cell holds: a click opens its editor, Ctrl+A selects the text.
    static void RetypeCell(DataEditGrid* grid, int row, int col, const QString& text)
    {
        QTableView* view = grid->FlexGrid();
        const QModelIndex cell = view->model()->index(row - 1, col - 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        auto* editor = qobject_cast<QLineEdit*>(grid->ActiveEditor());
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
    }
    void Employee(const QString& nip, const QString& dept = {}, const QString& type = {}, const QString& level = {})
    {
        Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Dept, EmpType, EmpLevel, GP) VALUES (?, ?, ?, ?, ?, 3100)"),
                {nip, QStringLiteral("Karyawan ") + nip, dept, type, level});
    }
};

struct Pair {
    const char* key;          // menu node
    const char* listForm;
    const char* listCaption;
    const char* detailCaption;
    const char* table;
    Fields fields;            // typed into a new record; the first is looked up after the save
};

class AttendancePairs : public AttendanceScreens, public ::testing::WithParamInterface<Pair> {};

TEST_P(AttendancePairs, NewSaveReloadOpenAndDelete)
{
    const Pair& p = GetParam();
    // The codes the lookup boxes take: an employee, and the shift of the shift plan.
    Employee(QStringLiteral("E1"));
    if (std::string(p.key) == "ShiftEmployee")
        Execute("INSERT INTO Shift (Code) VALUES ('P')");
    // A clock-time row lives beside its card.
    if (std::string(p.key) == "TimeCardDetail")
        Execute("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20240101E1', 'E1', 'A')");
    ui::ScopedMsgBoxResponder boxes;
    ListScreen* list = OpenList(QString::fromLatin1(p.key));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), p.listForm);
    EXPECT_EQ(list->windowTitle(), p.listCaption);
    EXPECT_EQ(list->grid()->Rows() - 1, list->Spec().allowAddNew ? 1 : 0);

    DetailScreen* d = OpenDetail(list, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), p.detailCaption);
    Fill(d, p.fields);
    ASSERT_TRUE(Enabled("Save"));
    Click("Save");
    EXPECT_FALSE(Enabled("Save"));
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : "");
    const auto& [field, value] = p.fields.front();
    EXPECT_EQ(Where(p.table, QStringLiteral("[%1] = ?").arg(field), {value}), 1);
    EXPECT_EQ(Shown(d, field), value);

    // the list shows the new row after its own refresh, and opens it
    gMainForm->BringToFront(list);
    Click("Refresh");
    EXPECT_EQ(list->grid()->Rows() - 1, list->Spec().allowAddNew ? 2 : 1);
    DetailScreen* again = OpenDetail(list, 1);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, d);
    EXPECT_EQ(Shown(again, field), value);

    // delete: mark, save
    gMainForm->BringToFront(list);
    SelectRows(list->grid(), 1, 1);
    Click("Delete");
    Click("Save");
    EXPECT_EQ(Count(QString::fromLatin1(p.table)), 0);
}

std::string PairName(const ::testing::TestParamInfo<Pair>& info)
{
    return info.param.key;
}

INSTANTIATE_TEST_SUITE_P(
    FromTheMenu, AttendancePairs,
    ::testing::Values(
        Pair{"TimeCardMaster", "frmTimeCardMasterList", "Record list of TimeCardMaster", "TimeCardMaster",
             "TimeCardMaster", {{"TCID", "T20240101"}, {"Status", "0"}}},
        Pair{"TimeCardManager", "frmTimeCardManagerList", "Record list of TimeCardManager", "TimeCardManager",
             "TimeCardMaster", {{"TCID", "T20240102"}, {"Status", "1"}}},
        Pair{"TimeCardHeader", "frmTimeCardHeaderList", "Record list of TimeCardHeader", "TimeCardHeader",
             "TimeCardHeader", {{"TCID", "T20240101E1"}, {"NIP", "E1"}, {"Status", "OUT"}, {"Keterangan", "hadir"}}},
        Pair{"TimeCardDetail", "frmTimeCardDetailList", "Record list of TimeCardDetail", "TimeCardDetail",
             "TimeCardDetail", {{"TCID", "T20240101E1"}}},
        Pair{"Absen", "frmAbsenList", "Record list of Absen", "Absen", "Absen", {{"Employee", "E1"}, {"Total", "8"}}},
        Pair{"Shift", "frmShiftList", "Record list of Shift", "Shift", "Shift",
             {{"Code", "P"}, {"TimeIn", "7:00"}, {"TimeOut", "15:00"}}},
        Pair{"ShiftEmployee", "frmShiftEmployeeList", "Record list of ShiftEmployee", "ShiftEmployee",
             "ShiftEmployee", {{"Keterangan", "pagi"}, {"NIP", "E1"}, {"ShiftCode", "P"}, {"TcID", "T20240101E1"}}},
        Pair{"Leaves", "frmLeavesList", "Record list of Leaves", "Leaves", "Leaves",
             {{"NIP", "E1"}, {"LeaveType", "X"}, {"LeaveDay", "Half Day"}}},
        Pair{"OverTime", "frmOvertimeList", "Record list of Overtime", "Overtime", "OvertimeHeader",
             {{"Keterangan", "lembur"}}},
        Pair{"LeavesCalendar", "frmLeavesCalendarList", "Record list of LeavesCalendar", "LeavesCalendar",
             "LeavesCalendar", {{"Keterangan", "Lebaran"}, {"Tahun", "2024"}, {"ApplyTo", "D - Only for Dept"}}}),
    PairName);

// 12:00 typed into a new record's time box, by keys, is noon: stored as noon (a time of day
// alone on 30 December 1899, a card's clock time on the card's day), shown as 12:00 after the
// save and when the record is opened again from its list; the record's other time box, never
// touched, stays empty and is stored Null.
TEST_F(AttendanceScreens, A12TypedInANewRecordsTimeBoxIsNoonAndAnUntouchedOneIsNull)
{
    Employee(QStringLiteral("E1"));
    Execute("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20240101E1', 'E1', 'IN')");
    const struct {
        const char* key;
        Fields fields;
        const char* noon;        // the time box 12:00 is typed into
        const char* untouched;   // the time box left as it opened
        const char* stored;      // the 12:00 as the table holds it
    } cases[] = {
        {"Shift", {{"Code", "N"}, {"TimeIn", "12:00"}, {"TimeOut", "20:00"}}, "TimeIn", nullptr, "1899-12-30 12:00:00"},
        {"Leaves", {{"NIP", "E1"}, {"LeaveType", "X"}, {"LeaveDay", "Half Day"}, {"TimeStart", "12:00"}}, "TimeStart", "TimeEnd",
         "1899-12-30 12:00:00"},
        {"TimeCardDetail", {{"TCID", "T20240101E1"}, {"TimeIn", "12:00"}}, "TimeIn", "TimeOut", "2024-01-01 12:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ui::ScopedMsgBoxResponder boxes;
        ListScreen* list = OpenList(QString::fromLatin1(c.key));
        ASSERT_NE(list, nullptr);
        DetailScreen* d = OpenDetail(list, 0);
        ASSERT_NE(d, nullptr);
        Fill(d, c.fields);
        const QString timeField = QString::fromLatin1(c.noon);
        Click("Save");
        EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : "");
        const QString table = QString::fromLatin1(c.key);
        EXPECT_EQ(Where(table, QStringLiteral("[%1] = ?").arg(timeField), {QString::fromLatin1(c.stored)}), 1);
        if (c.untouched) {
            EXPECT_EQ(Where(table, QStringLiteral("[%1] is null").arg(QString::fromLatin1(c.untouched))), 1);
            auto* empty = qobject_cast<QDateTimeEdit*>(d->FieldControl(QString::fromLatin1(c.untouched)));
            ASSERT_NE(empty, nullptr);
            EXPECT_EQ(empty->text(), "");
        }
        for (DetailScreen* shown : {d, [&] {
                 gMainForm->BringToFront(list);
                 Click("Refresh");
                 return OpenDetail(list, 1);
             }()}) {
            ASSERT_NE(shown, nullptr);
            auto* box = qobject_cast<QDateTimeEdit*>(shown->FieldControl(timeField));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->time(), QTime(12, 0));
            EXPECT_NE(box->text(), "");
        }
        CloseAll();
    }
}

TEST_F(AttendanceScreens, ListColumnsFollowTheirDeclarations)
{
    Execute("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, BeriUangMakan) VALUES "
            "('T20240101E1', '2024-01-01 00:00:00', '2024-01-01 08:05:00', '2024-01-01 17:30:00', -1)");
    ListScreen* list = OpenList("TimeCardDetail");
    DataEditGrid* g = list->grid();
    ASSERT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(1, 1), "True");      // the meal flag as text
    EXPECT_EQ(g->TextMatrix(1, 6), "08:05");     // time columns
    EXPECT_EQ(g->TextMatrix(1, 8), "17:30");
    EXPECT_TRUE(g->Columns()[1].Hidden);         // id
    EXPECT_FALSE(g->AllowUpdate());

    ListScreen* cards = OpenList("TimeCardHeader");
    ASSERT_NE(cards->FindSubTools(), nullptr);
    EXPECT_EQ(cards->FindSubTools()->Count(), 2);
    EXPECT_EQ(cards->FindSubTools()->Item(1).csCaption, "Search by TCID");
    EXPECT_EQ(cards->FindSubTools()->Item(2).csCaption, "Search by NIP");
}

TEST_F(AttendanceScreens, DetailCombosOfferTheLookupListsAndTypedTextsAreKept)
{
    Employee("E1");
    Employee("E2");
    Execute("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('P', '1899-12-30 07:00:00', '1899-12-30 15:00:00')");
    ui::ScopedMsgBoxResponder boxes;
    DetailScreen* plan = OpenDetail(OpenList("ShiftEmployee"), 0);
    auto* nip = qobject_cast<QComboBox*>(plan->FieldControl("NIP"));
    auto* shift = qobject_cast<QComboBox*>(plan->FieldControl("ShiftCode"));
    ASSERT_TRUE(nip && shift);
    EXPECT_EQ(nip->count(), 2);
    EXPECT_EQ(nip->itemText(1), "E2");
    EXPECT_EQ(shift->count(), 1);
    EXPECT_EQ(nip->currentText(), "");
    EXPECT_FALSE(Enabled("Save"));
    nip->setCurrentIndex(1);
    emit nip->activated(1);                     // picked from the list
    Fill(plan, {{"ShiftCode", "ZZ"}});          // a code that names no shift is refused by name
    Click("Save");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith("ShiftCode: kode \"ZZ\" tidak terdaftar."));
    EXPECT_EQ(Count("ShiftEmployee"), 0);
    Fill(plan, {{"ShiftCode", "p"}});           // a shift's code in any letter case is its code
    Click("Save");
    EXPECT_EQ(Where("ShiftEmployee", "NIP = 'E2' and ShiftCode = 'P'"), 1);

    DetailScreen* leave = OpenDetail(OpenList("Leaves"), 0);
    auto* kind = qobject_cast<QComboBox*>(leave->FieldControl("LeaveType"));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->count(), 6);
    EXPECT_EQ(kind->itemText(2), "C - Cuti Tahunan");
    EXPECT_EQ(kind->currentText(), "");
    auto* from = qobject_cast<QDateTimeEdit*>(leave->FieldControl("DateStart"));
    EXPECT_EQ(from->date(), QDate(1899, 12, 30));
}

TEST_F(AttendanceScreens, NewOvertimeOrderProposesTodayAndSavesItsLines)
{
    const QDate today = QDate::currentDate();
    Execute("INSERT INTO PeriodID (PeriodID, Ket) VALUES (1, '202401'), (2, ?)", {today.toString("yyyyMM")});
    ui::ScopedMsgBoxResponder boxes;
    ListScreen* list = OpenList("OverTime");
    DetailScreen* d = OpenDetail(list, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Shown(d, "HeaderId"), "O" + today.toString("yyyyMMdd"));
    EXPECT_EQ(Shown(d, "PeriodId"), today.toString("yyyyMM"));
    EXPECT_EQ(qobject_cast<QComboBox*>(d->FieldControl("PeriodId"))->itemText(0), "202401");
    EXPECT_TRUE(Enabled("Save"));   // the proposals are edits
    auto* tab = d->findChild<QTabWidget*>("tabListview");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->tabText(0), "OvertimeDetail");
    DataEditGrid* lines = qobject_cast<MasterScreen*>(d)->ChildGrid(0);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->Rows() - 1, 1);   // only the append row

    TypeCell(lines, 1, 8, "Budi");     // a line without NIP, the supervisor typed
    EXPECT_EQ(lines->Rows() - 1, 2);
    // A line is a window of time, with its NIP or without one yet: refused until its times
    // are typed, nothing stored.
    Click("Save");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Baris lembur tanpa NIP: jam mulai (TimeIn) dan jam selesai (TimeOut) harus diisi.");
    EXPECT_EQ(Count("OvertimeDetail"), 0);
    MainWindowInFront();
    QTableView* view = lines->FlexGrid();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 4)).center());
    for (const QChar ch : QStringLiteral("17:00"))
        Keys(QString(ch));
    Press(Qt::Key_Tab);
    for (const QChar ch : QStringLiteral("19:00"))
        Keys(QString(ch));
    Press(Qt::Key_Tab);
    Click("Save");
    EXPECT_EQ(boxes.Count(), 1) << boxes.Last().prompt.toStdString();
    const QString key = "O" + today.toString("yyyyMMdd");
    EXPECT_EQ(Where("OvertimeDetail", "HeaderId = ? and Supervisor = 'Budi'", {key}), 1);
    EXPECT_EQ(lines->Rows() - 1, 2);   // reloaded: the stored line and the append row

    // Cancel drops appended lines; nothing is written.
    TypeCell(lines, 2, 9, "x");
    CancelChanges();
    EXPECT_EQ(lines->Rows() - 1, 2);
    EXPECT_EQ(Count("OvertimeDetail"), 1);
}

TEST_F(AttendanceScreens, AnOrderDeletedFromItsListTakesItsLines)
{
    Execute("INSERT INTO OvertimeHeader (HeaderId, Tanggal) VALUES ('O1', '2024-01-05 00:00:00'), ('O2', '2024-01-06 00:00:00')");
    Execute("INSERT INTO OvertimeDetail (HeaderId, NIP, TimeIn, TimeOut) VALUES "
            "('O1', 'E1', '2024-01-05 23:00:00', '2024-01-06 02:00:00'), ('O1', 'E2', '2024-01-05 17:00:00', '2024-01-05 19:00:00'), "
            "('O2', 'E1', '2024-01-06 17:00:00', '2024-01-06 19:00:00')");
    ui::ScopedMsgBoxResponder boxes;
    ListScreen* list = OpenList("OverTime");
    ASSERT_EQ(list->grid()->TextMatrix(1, 1), "O1");
    SelectRows(list->grid(), 1, 1);
    Click("Delete");
    Click("Save");
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(Where("OvertimeHeader", "HeaderId = 'O1'"), 0);
    EXPECT_EQ(Where("OvertimeDetail", "HeaderId = 'O1'"), 0);   // the generator finds no order to pay
    EXPECT_EQ(Where("OvertimeDetail", "HeaderId = 'O2'"), 1);
}

TEST_F(AttendanceScreens, SheetScreenStoresAppendedCardsUnderSheetAndNip)
{
    Employee(QStringLiteral("E1"));
    Employee(QStringLiteral("E7"));
    Execute("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20240105', '0')");
    Execute("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20240105E1', 'E1', 'OUT')");
    ui::ScopedMsgBoxResponder boxes;
    DetailScreen* d = OpenDetail(OpenList("TimeCardManager"), 1);
    ASSERT_NE(d, nullptr);
    DataEditGrid* cards = qobject_cast<MasterScreen*>(d)->ChildGrid(0);
    ASSERT_EQ(cards->Rows() - 1, 2);
    EXPECT_EQ(cards->TextMatrix(1, 3), "E1");
    EXPECT_EQ(cards->TextMatrix(1, 2), "T20240105E1");   // each row shows its card's id
    TypeCell(cards, 2, 3, "E7");
    EXPECT_TRUE(Enabled("Save"));
    Click("Save");
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20240105E7' and NIP = 'E7'"), 1);
    EXPECT_EQ(cards->TextMatrix(2, 2), "T20240105E7");
    // The new card has its clock-time row, on the sheet's day.
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20240105E7' and Tanggal = '2024-01-05 00:00:00'"), 1);
    EXPECT_EQ(cards->Rows() - 1, 3);
}

TEST_F(AttendanceScreens, AStatusCorrectedOnTheSheetScreenIsPricedAndPaidAsCorrected)
{
    // 12 October 2027 in a period of that one day. H1 (HRN, 203,000 a day) punched
    // 08:00-17:00, paid 203,000; the clerk corrects him to A. M1 (MGN, 1,414,000 a week:
    // 202,000 a day) has the generator's absent card; the clerk corrects it to OUT. H2 (HRN)
    // has an absent card without clock times; the clerk makes it OUT and types 150,000.
    Execute("INSERT INTO PeriodID (PeriodID, Tanggal, DateStart, DateEnd, Status, Ket) VALUES "
            "(1, '2027-10-12 00:00:00', '2027-10-12 00:00:00', '2027-10-12 00:00:00', '1', '202710')");
    Execute("INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 0)");
    Execute("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 1000000000000, 0)");
    const std::tuple<const char*, const char*, double> staff[] = {{"H1", "HRN", 203000}, {"M1", "MGN", 1414000}, {"H2", "HRN", 203000}};
    for (const auto& [nip, type, gp] : staff)
        ScreenFixture::Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, GP, EmpType, TMakan) VALUES (?,?,'TK',?,?,0)"),
                               {QString::fromLatin1(nip), QString::fromLatin1(nip), gp, QString::fromLatin1(type)});
    Execute("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20271012', '0')");
    Execute("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, Status, TotalUangMakan, "
            "Origin) VALUES ('T20271012H1', 'H1', 8, 0, 203000, 0, 'OUT', 0, 'Punched'), "
            "('T20271012M1', 'M1', 0, 0, 0, 0, 'A', 0, 'Generated'), ('T20271012H2', 'H2', 0, 0, 0, 0, 'A', 0, 'Punched')");
    Execute("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, BeriUangMakan) VALUES "
            "('T20271012H1', '2027-10-12 00:00:00', '2027-10-12 08:00:00', '2027-10-12 17:00:00', 1), "
            "('T20271012M1', '2027-10-12 00:00:00', '2027-10-12 08:00:00', '2027-10-12 17:00:00', 0)");
    ui::ScopedMsgBoxResponder boxes;
    DetailScreen* d = OpenDetail(OpenList("TimeCardManager"), 1);
    ASSERT_NE(d, nullptr);
    DataEditGrid* cards = qobject_cast<MasterScreen*>(d)->ChildGrid(0);
    ASSERT_EQ(cards->Rows() - 1, 4);
    const auto rowOf = [cards](const char* nip) {
        for (int r = 1; r < cards->Rows(); ++r)
            if (cards->TextMatrix(r, 3) == QLatin1String(nip))
                return r;
        return -1;
    };
    RetypeCell(cards, rowOf("H1"), 8, "A");
    RetypeCell(cards, rowOf("M1"), 8, "OUT");
    RetypeCell(cards, rowOf("H2"), 8, "OUT");
    RetypeCell(cards, rowOf("H2"), 6, "150000");
    Click("Save");
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20271012H1' and Status = 'A' and NormalAmount = 0 and NormalHours = 0"), 1);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20271012M1' and Status = 'OUT' and NormalAmount = 202000"), 1);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20271012H2' and Status = 'OUT' and NormalAmount = 150000"), 1);
    EXPECT_EQ(Where("TimeCardHeader", "Origin = 'Corrected'"), 2);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20271012H2' and Origin = 'Typed'"), 1);   // its 150,000 stands
    // The screen shows what is stored, and saves again without a word.
    EXPECT_EQ(cards->TextMatrix(rowOf("M1"), 6).remove(',').toDouble(), 202000);
    RetypeCell(cards, rowOf("M1"), 10, "dikoreksi");
    Click("Save");
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20271012M1' and Keterangan = 'dikoreksi' and NormalAmount = 202000"), 1);

    CPayCheck().AutoGenerated(QStringLiteral("202710"));
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H1' and Salary = 0 and DayIN = 0 and DayAlpha = 1"), 1);
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'M1' and Salary = 202000 and DayIN = 1 and DayAlpha = 0"), 1);
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H2' and Salary = 150000 and DayIN = 1"), 1);
}

TEST_F(AttendanceScreens, TheSystemMenusCardScreensPriceTheDayTheySave)
{
    // H1 (HRN, 203,000 a day, 20,000 an overtime hour) punched 08:00-17:00 on 12 October
    // 2027, paid 203,000. The clerk sets the clock-out to 19:00 on the Time Card Detail
    // screen: 17:00-19:00 is 2 overtime hours, 40,000. Then the status to A on the Time
    // Card Header screen: nothing paid.
    Execute("INSERT INTO Employee (NIP, Nama, GP, RateOT, EmpType, TMakan) VALUES ('H1', 'H1', 203000, 20000, 'HRN', 0)");
    Execute("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, Status, TotalUangMakan, "
            "Origin) VALUES ('T20271012H1', 'H1', 9, 0, 203000, 0, 'OUT', 0, 'Punched')");
    Execute("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, BeriUangMakan) VALUES "
            "('T20271012H1', '2027-10-12 00:00:00', '2027-10-12 08:00:00', '2027-10-12 17:00:00', 0)");
    ui::ScopedMsgBoxResponder boxes;
    SaveClockOut("7:00 PM", QTime(19, 0));   // the box showed 5:00:00 PM; the time is typed whole
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20271012H1' and Status = 'OUT' and NormalAmount = 203000 and OTHours = 2 "
                                      "and OTAmount = 40000 and Origin = 'Corrected'"), 1);

    DetailScreen* d = OpenDetail(OpenList("TimeCardHeader"), 1);
    ASSERT_NE(d, nullptr);
    Retype(d->FieldControl("Status"), "A");
    Click("Save");
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20271012H1' and Status = 'A' and NormalAmount = 0 and OTAmount = 0"), 1);
}

// E1 (HRN, 150,000 a day, 20,000 an overtime hour, meal 15,000) punched 08:00-17:00 on 12
// April 2026 (150,000 + 15,000), paid by April's pay check; then raised to 200,000 and 25,000 an
// hour. The clerk sets the clock-out to 18:45 on the Time Card Detail screen: the day keeps
// 150,000 and the meal as paid, and 17:00-18:45 adds one whole overtime hour at today's
// 25,000; the box names the pay check and the day's figures. Then status S on the day sheet's
// grid: a paid sick day keeps 150,000 and the meal, and works no overtime.
TEST_F(AttendanceScreens, APaidDayCorrectedOnTheCardScreensKeepsThePricePaid)
{
    Execute("INSERT INTO PeriodID (PeriodID, Tanggal, DateStart, DateEnd, Status, Ket) VALUES "
            "(1, '2026-04-30 00:00:00', '2026-04-01 00:00:00', '2026-04-30 00:00:00', '1', '202604')");
    Execute("INSERT INTO Employee (NIP, Nama, GP, RateOT, EmpType, TMakan) VALUES ('E1', 'E1', 150000, 20000, 'HRN', 15000)");
    Execute("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20260412', '0')");
    Execute("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, Status, TotalUangMakan, "
            "Origin) VALUES ('T20260412E1', 'E1', 9, 0, 150000, 0, 'OUT', 15000, 'Punched')");
    Execute("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, BeriUangMakan) VALUES "
            "('T20260412E1', '2026-04-12 00:00:00', '2026-04-12 08:00:00', '2026-04-12 17:00:00', 1)");
    Execute("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PayType, PeriodStart, PeriodEnd, Salary, TMakan, "
            "WageOverTime, DayIN, OTHour, RunUnfinished) VALUES ('202604-0001', 'E1', '202604', 'HRN', "
            "'2026-04-01 00:00:00', '2026-04-30 00:00:00', 150000, 15000, 0, 1, 0, 0)");
    Execute("UPDATE Employee SET GP=200000, RateOT=25000 WHERE NIP='E1'");
    ui::ScopedMsgBoxResponder boxes;
    SaveClockOut("6:45 PM", QTime(18, 45));
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20260412E1' and Status = 'OUT' and NormalAmount = 150000 and OTHours = 1 "
                                      "and OTAmount = 25000 and TotalUangMakan = 15000"), 1);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.contains("Slip gaji 202604-0001 periode 202604 membayar NIP E1 tanggal 12/04/2026: upah "
                                             "150,000, lembur 0, uang makan 15,000 -> upah 150,000, lembur 25,000, uang makan "
                                             "15,000. Slip gaji yang dibuat lagi membayar hari itu 190,000 (+25,000)."))
        << boxes.Last().prompt.toStdString();
    CloseAll();

    DetailScreen* d = OpenDetail(OpenList("TimeCardManager"), 1);
    ASSERT_NE(d, nullptr);
    DataEditGrid* cards = qobject_cast<MasterScreen*>(d)->ChildGrid(0);
    ASSERT_EQ(cards->TextMatrix(1, 3), "E1");
    RetypeCell(cards, 1, 8, "S");
    Click("Save");
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20260412E1' and Status = 'S' and NormalAmount = 150000 and OTAmount = 0 "
                                      "and TotalUangMakan = 15000"), 1);
}

// E1 (HRN, 150,000 a day, meal 15,000) punched 08:00-17:00 on 12 April 2026; Generate Slip
// Gaji pays April: 150,000 + 15,000, kept as what the pay check paid for the day. He is raised
// to 200,000. On the day sheet's grid the clerk types S and saves (a paid sick day keeps
// 150,000 + 15,000), then A (nothing: -165,000), then S again: the day ends where it was paid,
// 150,000 + 15,000 (not 0 + 0, nor today's 200,000), the last box names the pay check with
// the figure it pays, and April's cards sum to what the pay check paid.
TEST_F(AttendanceScreens, AStatusSetBackOnTheDaySheetGridEndsAtThePaidPrice)
{
    Execute("INSERT INTO PeriodID (PeriodID, Tanggal, DateStart, DateEnd, Status, Ket) VALUES "
            "(1, '2026-04-30 00:00:00', '2026-04-01 00:00:00', '2026-04-30 00:00:00', '1', '202604')");
    Execute("INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 0)");
    Execute("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 1000000000000, 0)");
    Execute("INSERT INTO Employee (NIP, Nama, Status, GP, RateOT, EmpType, TMakan) VALUES "
            "('E1', 'E1', 'TK', 150000, 20000, 'HRN', 15000)");
    Execute("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20260412', '0')");
    Execute("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, Status, TotalUangMakan, "
            "Origin) VALUES ('T20260412E1', 'E1', 9, 0, 150000, 0, 'OUT', 15000, 'Punched')");
    Execute("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, BeriUangMakan) VALUES "
            "('T20260412E1', '2026-04-12 00:00:00', '2026-04-12 08:00:00', '2026-04-12 17:00:00', 1)");
    ui::ScopedMsgBoxResponder boxes;
    CPayCheck().AutoGenerated(QStringLiteral("202604"));
    ASSERT_EQ(Where("Paycheck", "EmployeeID = 'E1' and Salary = 150000 and TMakan = 15000"), 1);
    ASSERT_EQ(Where("PaycheckDay", "Tanggal = '2026-04-12' and TCID = 'T20260412E1' and NormalAmount = 150000 and "
                                   "TotalUangMakan = 15000"),
              1);
    Execute("UPDATE Employee SET GP=200000, RateOT=25000 WHERE NIP='E1'");
    boxes.ClearCalls();

    const struct {
        const char* status;
        double price, meal;
    } steps[] = {{"S", 150000, 15000}, {"A", 0, 0}, {"S", 150000, 15000}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.status);
        DetailScreen* d = OpenDetail(OpenList("TimeCardManager"), 1);
        ASSERT_NE(d, nullptr);
        DataEditGrid* cards = qobject_cast<MasterScreen*>(d)->ChildGrid(0);
        ASSERT_EQ(cards->TextMatrix(1, 3), "E1");
        RetypeCell(cards, 1, 8, step.status);
        Click("Save");
        EXPECT_EQ(Where("TimeCardHeader", QStringLiteral("TCID = 'T20260412E1' and Status = '%1' and NormalAmount = %2 and "
                                                         "OTAmount = 0 and TotalUangMakan = %3")
                                              .arg(QLatin1String(step.status))
                                              .arg(step.price)
                                              .arg(step.meal)),
                  1);
        CloseAll();
    }
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.contains("Slip gaji 202604-0001 periode 202604 membayar NIP E1 tanggal 12/04/2026: upah "
                                             "150,000, lembur 0, uang makan 15,000; kartunya sekarang sama. Slip gaji yang "
                                             "dibuat lagi membayar hari itu 165,000, sama dengan yang dibayar."))
        << boxes.Last().prompt.toStdString();
    // What Generate Slip Gaji made again would pay: the day as paid.
    const cardstore::CardSums sums = cardstore::EmployeeCardSums(*rekamor::SharedConnection(), "E1", "T20260401", "T20260430");
    EXPECT_EQ(sums.salary + sums.meal + sums.overtimePay, 165000);
}

TEST_F(AttendanceScreens, ACardTheDayCannotBePricedWithIsRefusedAfterTheSheetsTransaction)
{
    // H1's card of 12 October holds a clock-out before its clock-in; the clerk makes it OUT.
    Execute("INSERT INTO Employee (NIP, Nama, GP, EmpType) VALUES ('H1', 'H1', 203000, 'HRN')");
    Execute("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20271012', '0')");
    Execute("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalAmount) VALUES ('T20271012H1', 'H1', 'A', 0)");
    Execute("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut) VALUES "
            "('T20271012H1', '2027-10-12 00:00:00', '2027-10-12 17:00:00', '2027-10-12 08:00:00')");
    QStringList boxes;
    int levelAtBox = -1;
    const ui::MsgBoxResponder before = ui::SetMsgBoxResponder([&](const ui::MsgBoxCall& call) {
        boxes << call.prompt;
        levelAtBox = gConnect->ConnnectionObject()->TransactionLevel();
        return int(ui::vbOK);
    });
    const auto restore = qScopeGuard([&] { ui::SetMsgBoxResponder(before); });
    DetailScreen* d = OpenDetail(OpenList("TimeCardManager"), 1);
    ASSERT_NE(d, nullptr);
    DataEditGrid* cards = qobject_cast<MasterScreen*>(d)->ChildGrid(0);
    RetypeCell(cards, 1, 8, "OUT");
    Click("Save");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "H1, 12/10/2027: jam keluar (12/10/2027 08:00) sebelum jam masuk (12/10/2027 17:00)");
    EXPECT_EQ(levelAtBox, 0);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20271012H1' and Status = 'A' and NormalAmount = 0"), 1);
    EXPECT_TRUE(Enabled("Save"));   // the edit stays on screen
}

TEST_F(AttendanceScreens, SheetScreenSavesAllOrNothingAndARenamedCardKeepsItsClockTimes)
{
    for (const char* nip : {"E1", "E2", "E3"})
        Employee(QString::fromLatin1(nip));
    Execute("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20240105', '0')");
    Execute("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20240105E1', 'E1', 'OUT')");
    Execute("INSERT INTO TimeCardDetail (TCID, TimeIn, TimeOut, ShiftCode) VALUES "
            "('T20240105E1', '2024-01-05 08:00:00', '2024-01-05 17:00:00', 'P')");
    Execute("CREATE TRIGGER refuse_bad BEFORE INSERT ON TimeCardHeader WHEN NEW.NIP = 'BAD' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ui::ScopedMsgBoxResponder boxes;
    DetailScreen* d = OpenDetail(OpenList("TimeCardManager"), 1);
    ASSERT_NE(d, nullptr);
    DataEditGrid* cards = qobject_cast<MasterScreen*>(d)->ChildGrid(0);
    ASSERT_EQ(cards->Rows() - 1, 2);

    // The clerk puts E1's card on E2 and appends a card the database refuses.
    RetypeCell(cards, 1, 3, "E2");
    TypeCell(cards, 2, 3, "BAD");
    Click("Save");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20240105E1' and NIP = 'E1'"), 1);
    EXPECT_EQ(Count("TimeCardHeader"), 1);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20240105E1'"), 1);
    // The edits stay on screen, still to be saved.
    EXPECT_TRUE(Enabled("Save"));
    EXPECT_EQ(cards->TextMatrix(1, 3), "E2");
    EXPECT_EQ(cards->TextMatrix(2, 3), "BAD");

    // Mended, one Save writes the renamed card with its clock times and the new card.
    RetypeCell(cards, 2, 3, "E3");
    Click("Save");
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20240105E2' and NIP = 'E2'"), 1);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20240105E3' and NIP = 'E3'"), 1);
    EXPECT_EQ(Count("TimeCardHeader"), 2);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20240105E2' and TimeIn = '2024-01-05 08:00:00' and TimeOut = '2024-01-05 17:00:00'"), 1);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20240105E3'"), 1);
    EXPECT_EQ(Count("TimeCardDetail"), 2);
    EXPECT_FALSE(Enabled("Save"));
}

// Master Data > Shift: S1 (07:00-15:00), named by a plan row, its code typed over as S9 with a
// new start on its record: refused in words, as a NIP typed over is; S1 stays as it was, the
// plan row names it still, and what the clerk typed stays on screen. The list's grid edits no
// cell: a key typed on S1's code there types nothing.
TEST_F(AttendanceScreens, AShiftsCodeTypedOverIsRefusedInWordsAndNothingChanges)
{
    Execute("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('S1', '1899-12-30 07:00:00', '1899-12-30 15:00:00'), "
            "('S2', '1899-12-30 15:00:00', '1899-12-30 23:00:00')");
    Employee(QStringLiteral("H05"));
    Execute("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('H05', '2026-03-02 00:00:00', 'S1')");
    ui::ScopedMsgBoxResponder boxes;
    ListScreen* list = OpenList(QStringLiteral("Shift"));
    ASSERT_NE(list, nullptr);
    DataEditGrid* grid = list->grid();
    ASSERT_EQ(grid->TextMatrix(1, 1), "S1");
    QTableView* view = grid->FlexGrid();
    const QModelIndex cell = view->model()->index(0, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    QTest::keyClicks(view, "S9");
    EXPECT_EQ(grid->ActiveEditor(), nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 1), "S1");

    DetailScreen* d = OpenDetail(list, 1);
    ASSERT_NE(d, nullptr);
    Retype(d->FieldControl("Code"), QStringLiteral("S9"));
    auto* start = qobject_cast<QDateTimeEdit*>(d->FieldControl("TimeIn"));
    ASSERT_NE(start, nullptr);
    start->setFocus();
    start->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(start, "06:00");
    Click("Save");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Kode shift S1 tidak bisa diubah. Buat shift baru dengan kode shift S9.");
    EXPECT_EQ(Count("Shift"), 2);
    EXPECT_EQ(Where("Shift", "Code = 'S9'"), 0);
    EXPECT_EQ(Where("Shift", "Code = 'S1' and TimeIn = '1899-12-30 07:00:00' and TimeOut = '1899-12-30 15:00:00'"), 1);
    EXPECT_EQ(Where("ShiftEmployee", "ShiftCode = 'S1'"), 1);
    EXPECT_EQ(Shown(d, "Code"), "S9");
    EXPECT_EQ(start->time(), QTime(6, 0));
}

// A stored card on Time Card Detail, E1 (a day's wage 3,100, meal 15,000) 08:00-17:00 on 5
// January 2024 without the meal. Its id is its sheet's and his: no stop of the Tab key, and
// keys typed while it shows go nowhere into it. The meal flag is a check box: "ya" typed on
// it is no text to be read (no box), Space ticks it and Ctrl+S saves it; the day's meal is
// then paid, 15,000.
TEST_F(AttendanceScreens, AStoredCardsIdIsNoTabStopAndItsMealFlagIsTickedByKeys)
{
    Execute("INSERT INTO Employee (NIP, Nama, EmpType, GP, TMakan) VALUES ('1001', 'Sari', 'HRN', 3100, 15000)");
    Execute("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20240105', '0')");
    Execute("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, Status, TotalUangMakan, "
            "Origin) VALUES ('T202401051001', '1001', 9, 0, 3100, 0, 'OUT', 0, 'Punched')");
    Execute("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, BeriUangMakan) VALUES "
            "('T202401051001', '2024-01-05 00:00:00', '2024-01-05 08:00:00', '2024-01-05 17:00:00', 0)");
    ui::ScopedMsgBoxResponder boxes;
    MainWindowInFront();
    DetailScreen* d = OpenDetail(OpenList("TimeCardDetail"), 1);
    ASSERT_NE(d, nullptr);
    auto* id = qobject_cast<QLineEdit*>(d->FieldControl("TCID"));
    ASSERT_NE(id, nullptr);
    EXPECT_TRUE(id->isReadOnly());
    EXPECT_EQ(id->text(), "T202401051001");
    auto* meal = qobject_cast<QCheckBox*>(d->FieldControl("BeriUangMakan"));
    ASSERT_NE(meal, nullptr);
    EXPECT_FALSE(meal->isChecked());

    QStringList walk;
    for (int presses = 0; presses < 40 && FocusedField(d) != "BeriUangMakan"; ++presses) {
        if (walk.isEmpty() || walk.back() != FocusedField(d))
            walk << FocusedField(d);
        PressInMainWindow(Qt::Key_Tab);
    }
    ASSERT_EQ(FocusedField(d), "BeriUangMakan") << walk.join(", ").toStdString();
    for (int presses = 0; presses < 20; ++presses) {   // once round the whole chain
        walk << FocusedField(d);
        PressInMainWindow(Qt::Key_Tab);
    }
    EXPECT_FALSE(walk.contains("TCID")) << walk.join(", ").toStdString();
    while (FocusedField(d) != "BeriUangMakan")
        PressInMainWindow(Qt::Key_Tab);
    Keys("ya");
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_FALSE(meal->isChecked());
    PressInMainWindow(Qt::Key_Space);
    EXPECT_TRUE(meal->isChecked());
    PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(id->text(), "T202401051001");
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T202401051001' and BeriUangMakan <> 0"), 1);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T202401051001' and NormalAmount = 3100 and TotalUangMakan = 15000"), 1);
}

TEST_F(AttendanceScreens, AHolidayEndingBeforeItStartsIsRefusedAndStaysOnScreen)
{
    ui::ScopedMsgBoxResponder boxes;
    DetailScreen* d = OpenDetail(OpenList("LeavesCalendar"), 0);
    ASSERT_NE(d, nullptr);
    const auto typeDate = [d](const char* field, const char* date) {
        QApplication::setActiveWindow(gMainForm);
        d->FieldControl(field)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), date);
    };
    Fill(d, {{"Keterangan", "Idul Fitri"}, {"Tahun", "2024"}});
    typeDate("DateStart", "4/10/2024");
    typeDate("DateEnd", "4/9/2024");
    const QString refusal =
        "DateEnd (4/9/2024) tidak boleh sebelum DateStart (4/10/2024).\nPerbaiki tanggalnya lalu simpan lagi.";
    Click("Save");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, refusal);
    EXPECT_EQ(boxes.Last().buttons & 0x70, ui::vbExclamation);
    EXPECT_EQ(Count("LeavesCalendar"), 0);
    EXPECT_TRUE(Enabled("Save"));
    QWidget* end = d->FieldControl("DateEnd");
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && (focus == end || end->isAncestorOf(focus)));

    // The close question's Yes is refused the same way: the window and its entry stay.
    boxes.Queue(ui::vbYes);
    Click("Close");
    EXPECT_EQ(boxes.Last().prompt, refusal);
    EXPECT_EQ(Active<DetailScreen>(), d);
    EXPECT_EQ(Shown(d, "Keterangan"), "Idul Fitri");

    // A one-day holiday ends on the day it starts.
    typeDate("DateEnd", "4/10/2024");
    Click("Save");
    EXPECT_EQ(boxes.Count(), 3) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Where("LeavesCalendar", "Keterangan = 'Idul Fitri' and DateStart like '2024-04-10 %' "
                                      "and DateEnd like '2024-04-10 %'"), 1);
    EXPECT_FALSE(Enabled("Save"));
}

// ---- the generation wizard ------------------------------------------------------------

class Wizard : public AttendanceScreens {
protected:
    void SetUp() override
    {
        AttendanceScreens::SetUp();
        Execute("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
                "(1, '2006-05-01 00:00:00', '2006-05-02 00:00:00', '200605')");
        Execute("INSERT INTO Departments (DeptCode) VALUES ('PRD')");
        Execute("INSERT INTO Departments (DeptCode) VALUES ('ADM')");
        Execute("INSERT INTO employee_type (Kode) VALUES ('HRN')");
        Execute("INSERT INTO employee_level (LevelKode) VALUES ('L1')");
        Employee("E1", "PRD", "HRN", "L1");
        Employee("E2", "ADM", "HRN", "L1");
        Employee("E3", "PRD", "BLN", "L2");
        // The site's general shift, the wizard's first code: the working day's hours.
        Execute("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('G', '1899-12-30 08:00:00', '1899-12-30 17:00:00')");
    }
    // Runs the wizard from the menu; `step1` acts on step 1 (the last thing it does is
    // a click), `step2` on step 2 when Next turned to it. The wizard still open after them
    // is closed.
    void RunWizard(std::function<void(frmAbsenGenStep1*)> step1, std::function<void(frmAbsenGenStep2*)> step2)
    {
        WhenDialogShows([step1, step2](QWidget* w) {
            QPointer<frmAbsenGen> wizard = qobject_cast<frmAbsenGen*>(w);
            ASSERT_NE(wizard, nullptr);
            step1(wizard->Step1());
            if (step2 && wizard && wizard->isVisible() && wizard->CurrentStep() == 2)
                step2(wizard->Step2());
            if (wizard && wizard->isVisible())
                wizard->close();
        });
        ClickMenu("GenerateAbsensi");
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    static void ChooseMay2006(frmAbsenGenStep2* s2)
    {
        s2->txtTahun->setEditText("2006");
        s2->txtBulan->setCurrentIndex(4);
    }
};

TEST_F(Wizard, StraightToProsesGeneratesForEveryEmployee)
{
    ui::ScopedMsgBoxResponder boxes;
    int shown = 0;
    RunWizard(
        [&](frmAbsenGenStep1* s1) {
            EXPECT_EQ(s1->windowTitle(), "Generate Data Absensi Otomatis - Step 1");
            EXPECT_EQ(s1->txtDept->count(), 2);
            EXPECT_EQ(s1->txtDept->currentText(), "");
            shown = s1->DataGrid1->model()->rowCount();
            s1->cmdNext->click();
        },
        [](frmAbsenGenStep2* s2) {
            EXPECT_EQ(s2->windowTitle(), "Generate Data Absensi Otomatis - Step 2");
            EXPECT_EQ(s2->txtTahun->count(), 21);
            EXPECT_EQ(s2->txtTahun->itemText(10), QString::number(QDate::currentDate().year()));
            // It opens on the latest registered period, May 2006.
            EXPECT_EQ(s2->txtTahun->currentText(), "2006");
            EXPECT_EQ(s2->txtBulan->currentText(), "Mei");
            EXPECT_EQ(s2->txtBulan->itemText(0), "Januari");
            EXPECT_EQ(s2->txtBulan->itemText(11), "Desember");
            EXPECT_EQ(s2->txtAbsenType->currentText(), "Masuk");
            EXPECT_EQ(s2->txtAbsenShift->text(), "G");
            EXPECT_EQ(s2->txtAbsenJamAwal->time(), QTime(8, 0));
            EXPECT_EQ(s2->txtAbsenJamAkhir->time(), QTime(18, 0));
            EXPECT_EQ(s2->PeriodCode(), "200605");
            s2->cmdNext->click();
        });
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(Count("TimeCardMaster"), 2);
    EXPECT_EQ(Count("TimeCardHeader"), 6);
    // 08:00-18:00 against the working day 08:00-17:00: 9 normal hours and 1 of overtime
    EXPECT_EQ(Where("TimeCardHeader", "Status = 'OUT' and NormalHours = 9 and OTHours = 1"), 6);
    // worked on the working day: no shift code (no shift "G" exists)
    EXPECT_EQ(Where("TimeCardDetail", "ShiftCode = '' and TimeIn = '2006-05-01 08:00:00'"), 3);
    EXPECT_EQ(Where("TimeCardDetail", "ShiftCode = '' and TimeIn = '2006-05-02 08:00:00'"), 3);
    EXPECT_EQ(AbsenGenStep1(), nullptr);   // both steps unloaded
    EXPECT_EQ(AbsenGenStep2(), nullptr);
}

TEST_F(Wizard, TheBoxesShownWhenProsesIsPressedSelectTheEmployees)
{
    struct Case {
        const char* dept; const char* type; const char* level; bool refresh;
        const char* filter; int cards;
    };
    const std::vector<Case> cases = {
        {"PRD", "", "L1", true, " Dept='PRD' and  EmpLevel='L1'", 2},
        {"", "HRN", "", true, " EmpType='HRN'", 4},
        {"ADM", "", "", false, "", 2},                 // shown, not refreshed: still ADM
        {"O'Neil", "", "", true, " Dept='O''Neil'", 0},  // a quote is a quote, not SQL
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        Execute("DELETE FROM TimeCardHeader");
        Execute("DELETE FROM TimeCardDetail");
        ui::ScopedMsgBoxResponder boxes;
        QString applied = "<none>";
        RunWizard(
            [&](frmAbsenGenStep1* s1) {
                s1->txtDept->setEditText(c.dept);
                s1->txtType->setEditText(c.type);
                s1->txtLevel->setEditText(c.level);
                if (c.refresh)
                    s1->cmdRefresh->click();
                applied = s1->Filter();
                s1->cmdNext->click();
            },
            [](frmAbsenGenStep2* s2) {
                ChooseMay2006(s2);
                s2->txtAbsenType->setEditText("Tidak Masuk");
                s2->cmdNext->click();
            });
        EXPECT_EQ(applied, c.filter);
        EXPECT_EQ(Count("TimeCardHeader"), c.cards);
        EXPECT_EQ(Where("TimeCardHeader", "Status <> 'A'"), 0);
        // A run that matches nobody says so instead of "Selesai".
        EXPECT_EQ(boxes.Last().prompt.left(10), c.cards ? "Selesai di" : "Tidak ada ");
    }
}

TEST_F(Wizard, ARunningGenerationTakesNoSecondStart)
{
    ui::ScopedMsgBoxResponder boxes;
    bool proses = true, back = true, menu = true, reopened = false;
    RunWizard(
        [](frmAbsenGenStep1* s1) {
            // typed, never refreshed: the run takes what the box shows
            QTest::keyClicks(s1->txtDept->lineEdit(), "ADM");
            QTest::mouseClick(s1->cmdNext, Qt::LeftButton);
        },
        [&](frmAbsenGenStep2* s2) {
            ChooseMay2006(s2);
            QTimer::singleShot(0, [&, s2] {
                // inside the run, while the message loop turns between employees
                proses = s2->cmdNext->isEnabled();
                back = s2->cmdBack->isEnabled();
                QTreeWidgetItem* node = gMainForm->mtMenus->MenuTreeView()->Node("GenerateAbsensi");
                menu = !node->isDisabled();
                QTest::mouseClick(s2->cmdNext, Qt::LeftButton);
                QPointer<frmAbsenGenStep1> step1 = AbsenGenStep1();
                emit gMainForm->mtMenus->NodeClick(node);
                reopened = AbsenGenStep1() != step1;
                CAbsen second;
                second.AutoGenerated("200605");
            });
            QTest::mouseClick(s2->cmdNext, Qt::LeftButton);
        });
    EXPECT_FALSE(proses);
    EXPECT_FALSE(back);
    EXPECT_FALSE(menu);
    EXPECT_FALSE(reopened);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Calls()[0].prompt, "Generate data absensi sedang berjalan, tunggu sampai selesai.");
    EXPECT_EQ(boxes.Calls()[1].prompt.left(10), "Selesai di");
    EXPECT_EQ(Count("TimeCardHeader"), 2);   // E2 of ADM on both days
    EXPECT_EQ(Where("TimeCardHeader", "NIP = 'E2'"), 2);
    EXPECT_FALSE(gMainForm->mtMenus->MenuTreeView()->Node("GenerateAbsensi")->isDisabled());
    EXPECT_FALSE(CAbsen::IsRunning());
}

// Back turns to step 1 with what was typed there, Next to step 2 with what was typed there;
// Cancel on either step closes the wizard, nothing made, and the next one opens anew.
TEST_F(Wizard, BackAndNextKeepBothStepsValuesAndCancelClosesTheWizard)
{
    ui::ScopedMsgBoxResponder boxes;
    QString deptAfterBack, shiftAfterNext, title;
    bool step1Shown = false;
    RunWizard(
        [](frmAbsenGenStep1* s1) {
            s1->txtDept->setEditText("ADM");
            s1->cmdNext->click();
        },
        [&](frmAbsenGenStep2* s2) {
            s2->txtAbsenShift->setText("N");
            s2->cmdBack->click();
            frmAbsenGenStep1* s1 = AbsenGenStep1();
            step1Shown = s1->isVisible() && !s2->isVisible();
            title = s1->window()->windowTitle();
            deptAfterBack = s1->txtDept->currentText();
            s1->cmdNext->click();
            shiftAfterNext = s2->txtAbsenShift->text();
            s2->cmdCancel->click();
        });
    EXPECT_TRUE(step1Shown);
    EXPECT_EQ(title, "Generate Data Absensi Otomatis - Step 1");
    EXPECT_EQ(deptAfterBack, "ADM");
    EXPECT_EQ(shiftAfterNext, "N");
    EXPECT_EQ(AbsenGenStep1(), nullptr);
    EXPECT_EQ(AbsenGenStep2(), nullptr);

    RunWizard([](frmAbsenGenStep1* s1) {
                  EXPECT_EQ(s1->txtDept->currentText(), "");
                  s1->cmdCancel->click();
              },
              {});
    EXPECT_EQ(Count("TimeCardMaster"), 0);
    EXPECT_EQ(AbsenGenStep1(), nullptr);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(Wizard, AMonthWithoutAPeriodIsRefusedAndTheWizardStaysOpenWithItsChoices)
{
    // Registered later but older, and codes that are no month: May 2006 stays the latest.
    Execute("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
            "(2, '2006-04-01 00:00:00', '2006-04-01 00:00:00', '200604'), (3, NULL, NULL, '200613'), "
            "(4, NULL, NULL, 'Juni')");
    ui::ScopedMsgBoxResponder boxes;
    struct Typed {
        const char* year;
        const char* month;
        const char* message;   // empty: the run goes
    };
    const Typed typed[] = {
        {"2006", "Juni",
         "Periode 200606 (Juni 2006) belum terdaftar.\n"
         "Daftarkan dulu di Proses Transaksi > Daftar Periode, atau pilih periode lain."},
        {"2007", "Mei",
         "Periode 200705 (Mei 2007) belum terdaftar.\n"
         "Daftarkan dulu di Proses Transaksi > Daftar Periode, atau pilih periode lain."},
        {"2006", "May", "Bulan \"May\" tidak dikenal. Pilih bulan dari daftar."},
        {"2006", "april", ""},   // any letter case
    };
    QStringList shown;
    bool stayedOpen = true;
    RunWizard(
        [](frmAbsenGenStep1* s1) {
            s1->cmdNext->setFocus();
            QTest::keyClick(s1->cmdNext, Qt::Key_Space);
        },
        [&](frmAbsenGenStep2* s2) {
            shown << s2->txtTahun->currentText() << s2->txtBulan->currentText();
            s2->txtAbsenShift->selectAll();
            QTest::keyClicks(s2->txtAbsenShift, " g");   // a choice the refusals must keep
            for (const Typed& t : typed) {
                SCOPED_TRACE(t.month);
                const int before = boxes.Count();
                for (auto [box, text] : {std::pair{s2->txtTahun, t.year}, std::pair{s2->txtBulan, t.month}}) {
                    box->lineEdit()->selectAll();
                    QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
                    QTest::keyClicks(box->lineEdit(), text);
                }
                s2->cmdNext->setFocus();
                QTest::keyClick(s2->cmdNext, Qt::Key_Space);
                ASSERT_EQ(boxes.Count(), before + 1);
                if (*t.message) {
                    EXPECT_EQ(boxes.Last().prompt, t.message);
                    EXPECT_EQ(boxes.Last().buttons & 0x70, ui::vbExclamation);
                    stayedOpen = stayedOpen && s2->isVisible() && AbsenGenStep2() == s2 && AbsenGenStep1()
                                 && s2->txtAbsenShift->text() == " g" && s2->txtTahun->currentText() == t.year;
                    EXPECT_EQ(Count("TimeCardMaster"), 0);
                } else {
                    EXPECT_EQ(boxes.Last().prompt.left(10), "Selesai di");
                }
            }
        });
    EXPECT_EQ(shown, (QStringList{"2006", "Mei"}));
    EXPECT_TRUE(stayedOpen);
    // April 2006 is one day: a sheet and three cards, then the wizard closed. " g" names
    // shift G; the cards are worked on the working day, so they carry no shift code.
    EXPECT_EQ(Count("TimeCardMaster"), 1);
    EXPECT_EQ(Where("TimeCardDetail", "ShiftCode = '' and TimeIn = '2006-04-01 08:00:00'"), 3);
    EXPECT_EQ(AbsenGenStep1(), nullptr);
    EXPECT_EQ(AbsenGenStep2(), nullptr);
}

// Every caption of the wizard's two steps reads whole in its place: one line that holds its
// text, or lines that wrap within its height ("Hanya tanggal (kosong: seluruh periode)" beside
// the day pickers).
TEST_F(Wizard, EveryCaptionOfBothStepsReadsWhole)
{
    ui::ScopedMsgBoxResponder boxes;
    QStringList cut;
    int steps = 0;
    const auto whole = [&cut, &steps](QWidget* step) {
        ++steps;
        for (const QLabel* label : step->findChildren<QLabel*>()) {
            if (label->text().isEmpty() || !label->isVisibleTo(step))
                continue;
            const QRect room = label->contentsRect();
            const QRect needs = label->fontMetrics().boundingRect(room, int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0),
                                                                  label->text());
            if (needs.width() > room.width() || needs.height() > room.height())
                cut << label->objectName() + ": " + label->text();
        }
    };
    RunWizard(
        [&](frmAbsenGenStep1* s1) {
            whole(s1);
            s1->cmdNext->click();
        },
        [&](frmAbsenGenStep2* s2) { whole(s2); });
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(cut.join(" | ").toStdString(), "");
}

TEST_F(Wizard, APeriodTheGeneratorRefusesKeepsTheWizardOpenWithTheClerksChoices)
{
    ui::ScopedMsgBoxResponder boxes;
    // The payroll run of May 2006 goes on in another program.
    auto payroll = std::make_unique<RunLock>(rekamor::SharedConnection()->DataSource(), QStringLiteral("200605"),
                                             RunLock::Job::Payroll);
    ASSERT_TRUE(payroll->Held());
    QStringList said;
    bool stayedOpen = true;
    RunWizard(
        [](frmAbsenGenStep1* s1) {
            QTest::keyClicks(s1->txtDept->lineEdit(), "ADM");
            s1->cmdNext->setFocus();
            QTest::keyClick(s1->cmdNext, Qt::Key_Space);
        },
        [&](frmAbsenGenStep2* s2) {
            s2->txtAbsenShift->selectAll();
            QTest::keyClicks(s2->txtAbsenShift, "N");
            const auto proses = [&] {
                s2->cmdNext->setFocus();
                QTest::keyClick(s2->cmdNext, Qt::Key_Space);
                said << boxes.Last().prompt;
            };
            const auto open = [&] {
                return s2->isVisible() && AbsenGenStep2() == s2 && AbsenGenStep1()
                       && AbsenGenStep1()->txtDept->currentText() == "ADM" && s2->txtAbsenShift->text() == "N"
                       && s2->PeriodCode() == "200605" && Count("TimeCardMaster") == 0;
            };
            // "N" names no shift yet: refused before anything is written.
            proses();
            stayedOpen = open();
            Execute("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('N', '1899-12-30 22:00:00', '1899-12-30 06:00:00')");
            proses();
            stayedOpen = stayedOpen && open();
            // The payroll is over, but the period's end is stored before its start.
            payroll.reset();
            Execute("UPDATE PeriodID SET DateEnd = '2006-04-30 00:00:00' WHERE PeriodID = 1");
            proses();
            stayedOpen = stayedOpen && open();
            // Mended: the run goes with the choices the clerk made before the refusals.
            Execute("UPDATE PeriodID SET DateEnd = '2006-05-02 00:00:00' WHERE PeriodID = 1");
            proses();
        });
    ASSERT_EQ(said.size(), 4);
    EXPECT_EQ(said[0], "Kode shift N tidak ada di Daftar Shift.");
    EXPECT_EQ(said[1], "Generate slip gaji periode 200605 sedang berjalan di program lain. Tunggu sampai selesai.");
    EXPECT_TRUE(said[2].startsWith("DateEnd periode 200605 (4/30/2006) sebelum DateStart (5/1/2006).")) << said[2].toStdString();
    EXPECT_EQ(said[3].left(10), "Selesai di");
    EXPECT_TRUE(stayedOpen);
    // E2 of ADM on both days, as the clerk chose; then the wizard closed.
    EXPECT_EQ(Count("TimeCardHeader"), 2);
    EXPECT_EQ(Where("TimeCardHeader", "NIP = 'E2'"), 2);
    EXPECT_EQ(AbsenGenStep1(), nullptr);
    EXPECT_EQ(AbsenGenStep2(), nullptr);
}

} // namespace

// ---- every door of a card prices the day it leaves -------------------------------------

class CardDoors : public AttendanceScreens {
protected:
    void SetUp() override
    {
        AttendanceScreens::SetUp();
        // Period 202801: 24 and 25 January 2028.
        Execute("INSERT INTO PeriodID (PeriodID, Tanggal, DateStart, DateEnd, Status, Ket) VALUES "
                "(1, '2028-01-25 00:00:00', '2028-01-24 00:00:00', '2028-01-25 00:00:00', '1', '202801')");
        Execute("INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 0)");
        Execute("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 1000000000000, 0)");
    }
    void TearDown() override
    {
        // The card tables' rules hold after every door.
        EXPECT_EQ(cardstore::CheckCardTables(*gConnect->ConnnectionObject()).join(QLatin1Char('\n')).toStdString(), "");
        AttendanceScreens::TearDown();
    }
    void Person(const char* nip, const char* type, double gp, double meal, double rateOT = 0)
    {
        ScreenFixture::Execute(
            QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, GP, EmpType, TMakan, RateOT) VALUES (?,?,'TK',?,?,?,?)"),
            {QString::fromLatin1(nip), QString::fromLatin1(nip), gp, QString::fromLatin1(type), meal, rateOT});
    }
    // A card with its clock-time row; times "HH:mm" on its day, or none.
    void Card(const char* tcid, const char* nip, const char* status, double amount, double meal, const char* in,
              const char* out, const char* origin = "Punched")
    {
        const QString id = QString::fromLatin1(tcid);
        const QString day = cardrule::DayOfId(id).toString(QStringLiteral("yyyy-MM-dd"));
        ScreenFixture::Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, "
                                              "Status, TotalUangMakan, Origin) VALUES (?,?,0,0,?,0,?,?,?)"),
                               {id, QString::fromLatin1(nip), amount, QString::fromLatin1(status), meal, QString::fromLatin1(origin)});
        const auto at = [&day](const char* t) {
            return t ? Variant(day + QLatin1Char(' ') + QString::fromLatin1(t) + QStringLiteral(":00")) : Variant::null();
        };
        ScreenFixture::Execute(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, BeriUangMakan) "
                                              "VALUES (?,?,?,?,-1)"),
                               {id, Variant(day + QStringLiteral(" 00:00:00")), at(in), at(out)});
    }
    // Daftar Over Time by keys: a new order (Ctrl+N), its date typed, then Tab from the
    // remark into the line grid. The grid of its lines, the focus in it; none when it failed.
    DataEditGrid* NewOrderByKeys(const char* day)
    {
        gMainForm->activateWindow();
        if (!QTest::qWaitForWindowActive(gMainForm))
            return nullptr;
        ClickMenu("OverTime");
        Press(Qt::Key_N, Qt::ControlModifier);
        auto* d = Active<DetailScreen>();
        if (!d)
            return nullptr;
        d->FieldControl("Tanggal")->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_A, Qt::ControlModifier);
        Keys(QString::fromLatin1(day));
        DataEditGrid* lines = qobject_cast<MasterScreen*>(d)->ChildGrid(0);
        if (!lines)
            return nullptr;
        QTableView* view = lines->FlexGrid();
        d->FieldControl("Keterangan")->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 10 && !view->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != view; ++i)
            Press(Qt::Key_Tab);
        return lines;
    }
    void Sheet(const char* tcid) { ScreenFixture::Execute(QStringLiteral("INSERT INTO TimeCardMaster (TCID, Status) VALUES (?, '0')"), {QString::fromLatin1(tcid)}); }
    // A punch of the terminal, through the card store it calls.
    cardstore::PunchVerdict Punch(const char* nip, bool in, const char* sheet, const char* at)
    {
        cardstore::Inputs inputs(*gConnect->ConnnectionObject());
        const QDate day = cardrule::DayOfId(QString::fromLatin1(sheet));
        const cardstore::Punch p{QString::fromLatin1(nip), QString::fromLatin1(sheet),
                                 cardrule::MomentOf(QDateTime(day, QTime::fromString(QString::fromLatin1(at), "HH:mm")))};
        return in ? cardstore::ClockIn(inputs, p) : cardstore::ClockOut(inputs, p);
    }
    QString Stored(const QString& sql)
    {
        ado::Recordset rs;
        rs.Open(sql, *gConnect->ConnnectionObject(), ado::adOpenStatic, ado::adLockReadOnly);
        return rs.Eof() ? QStringLiteral("<none>") : rs[0].Value().toString();
    }
    // The row of a list or grid showing `text` in some column; -1 when none.
    static int RowShowing(DataEditGrid* grid, const QString& text)
    {
        for (int r = 1; r < grid->Rows(); ++r)
            for (int c = 1; c <= int(grid->Columns().size()); ++c)
                if (grid->TextMatrix(r, c) == text)
                    return r;
        return -1;
    }
    DetailScreen* OpenCard(const char* table, const char* tcid)
    {
        ListScreen* list = OpenList(QString::fromLatin1(table));
        const int row = RowShowing(list->grid(), QString::fromLatin1(tcid));
        EXPECT_GT(row, 0) << tcid;
        return row > 0 ? OpenDetail(list, row) : nullptr;
    }
    DataEditGrid* OpenSheet(const char* tcid)
    {
        ListScreen* list = OpenList("TimeCardManager");
        const int row = RowShowing(list->grid(), QString::fromLatin1(tcid));
        EXPECT_GT(row, 0) << tcid;
        DetailScreen* d = row > 0 ? OpenDetail(list, row) : nullptr;
        return d ? qobject_cast<MasterScreen*>(d)->ChildGrid(0) : nullptr;
    }
    // Types over a field of a card's screen: a clock time from its hour on, any other text whole.
    static void TypeOnCard(DetailScreen* d, const char* field, const char* typed)
    {
        QWidget* box = d->FieldControl(QString::fromLatin1(field));
        ASSERT_NE(box, nullptr) << field;
        if (auto* time = qobject_cast<QDateTimeEdit*>(box)) {
            time->setFocus();
            time->setSelectedSection(QDateTimeEdit::HourSection);
            QTest::keyClicks(time, QString::fromLatin1(typed));
        } else {
            Retype(box, QString::fromLatin1(typed));
        }
    }
    static int SheetRow(DataEditGrid* cards, const char* nip)
    {
        for (int r = 1; r < cards->Rows(); ++r)
            if (cards->TextMatrix(r, 3) == QLatin1String(nip))
                return r;
        return -1;
    }
    QString Pay(const char* nip, const char* column)
    {
        return Stored(QStringLiteral("select %1 from Paycheck where EmployeeID='%2' and PayPeriod='202801'")
                          .arg(QString::fromLatin1(column), QString::fromLatin1(nip)));
    }
    static std::string Said(const ui::ScopedMsgBoxResponder& boxes)
    {
        std::string all;
        for (const auto& call : boxes.Calls())
            all += call.prompt.toStdString() + " | ";
        return all;
    }
};

TEST_F(CardDoors, ACardDeletedGoesWithItsClockTimesAndItsDayIsPaidFromTheRest)
{
    // H1 (HRN, 150,000 a day, meal 15,000) worked 24 January on the main sheet (PC
    // 07:50-12:05, carrying the day) and on a further sheet (13:00-17:10, 0). The clerk
    // deletes the main card on System > Time Card Header: Del, Yes, Save.
    Person("H1", "HRN", 150000, 15000);
    Person("H3", "HRN", 120000, 10000);
    Person("H4", "HRN", 100000, 0);
    Card("T20280124H1", "H1", "PC", 150000, 15000, "07:50", "12:05");
    Card("T20280124-1H1", "H1", "OUT", 0, 0, "13:00", "17:10");
    // Clock-time rows an older version left behind without their cards.
    Execute("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn) VALUES ('T20280124H3', '2028-01-24 00:00:00', "
            "'2028-01-24 06:00:00'), ('T20280125H4', '2028-01-25 00:00:00', '2028-01-25 06:00:00')");
    ui::ScopedMsgBoxResponder boxes;
    ListScreen* list = OpenList("TimeCardHeader");
    const int row = RowShowing(list->grid(), "T20280124H1");
    ASSERT_GT(row, 0);
    SelectRows(list->grid(), row, row);
    list->grid()->FlexGrid()->setFocus();
    boxes.Queue(ui::vbYes);
    Press(Qt::Key_Delete);
    ASSERT_EQ(boxes.Count(), 1);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 1) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H1'"), 0);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280124H1'"), 0);
    // The further sheet's card now carries the day: 13:00-17:10 is 4 normal hours.
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124-1H1' and NormalAmount = 150000 and TotalUangMakan = 15000"), 1);

    // The same day H1 is punched again (a card on the main sheet takes the day back), H3
    // punches where a lone clock-time row lay, and the generator runs: no engine box.
    EXPECT_TRUE(Punch("H1", true, "T20280124", "18:00").written);
    EXPECT_TRUE(Punch("H1", false, "T20280124", "19:00").written);
    const cardstore::PunchVerdict in = Punch("H3", true, "T20280124", "07:55");
    EXPECT_TRUE(in.written) << in.message.toStdString();
    EXPECT_TRUE(Punch("H3", false, "T20280124", "17:05").written);
    CAbsen().AutoGenerated(QStringLiteral("202801"));
    ASSERT_EQ(boxes.Count(), 2) << Said(boxes);
    EXPECT_TRUE(boxes.Last().prompt.startsWith("Selesai di generate")) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280125H4' and Status = 'A'"), 1);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280125H4'"), 1);

    CPayCheck().AutoGenerated(QStringLiteral("202801"));
    // H1: the day once (150,000 and one meal) whatever sheets its cards are on; the 25th
    // absent. H3: 07:55-17:05, 120,000 and 10,000. H4: two absent days.
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H1' and Salary = 150000 and TMakan = 15000 and DayIN = 1 and DayAlpha = 1"), 1);
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H3' and Salary = 120000 and TMakan = 10000 and DayIN = 1 and DayAlpha = 1"), 1);
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H4' and Salary = 0 and DayIN = 0 and DayAlpha = 2"), 1);
}

TEST_F(CardDoors, ACardMovedToAnotherEmployeeIsPricedForHimAndTheDayItLeftAgain)
{
    // 24 January: H1 (HRN 100,000) worked 07:50-12:05 on the main sheet (PC, carrying the
    // day) and 13:00-17:10 on a further sheet (0). On the sheet screen the clerk retypes the
    // NIP of the main card: it was H2's (HRN 187,500). 25 January: the generator's absent
    // card of H3 was H2's day; the clerk puts it on H2 and makes it OUT in the same save.
    Person("H1", "HRN", 100000, 0);
    Person("H2", "HRN", 187500, 0);
    Person("H3", "HRN", 120000, 0);
    Sheet("T20280124");
    Sheet("T20280125");
    Card("T20280124H1", "H1", "PC", 100000, 0, "07:50", "12:05");
    Card("T20280124-1H1", "H1", "OUT", 0, 0, "13:00", "17:10");
    Card("T20280125H3", "H3", "A", 0, 0, "08:00", "17:00", "Generated");
    // A clock-time row an older version left under H2's id of the 24th, without its card.
    Execute("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn) VALUES ('T20280124H2', '2028-01-24 00:00:00', "
            "'2028-01-24 06:00:00')");
    ui::ScopedMsgBoxResponder boxes;
    DataEditGrid* cards = OpenSheet("T20280124");
    ASSERT_NE(cards, nullptr);
    RetypeCell(cards, SheetRow(cards, "H1"), 3, "H2");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H2' and NIP = 'H2' and NormalAmount = 187500"), 1);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280124H2' and TimeIn = '2028-01-24 07:50:00'"), 1);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280124H1'"), 0);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124-1H1' and NormalAmount = 100000"), 1);

    cards = OpenSheet("T20280125");
    ASSERT_NE(cards, nullptr);
    const int row = SheetRow(cards, "H3");
    RetypeCell(cards, row, 3, "H2");
    RetypeCell(cards, row, 8, "OUT");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280125H2' and NIP = 'H2' and Status = 'OUT' and NormalAmount = 187500 "
                                      "and NormalHours = 9"), 1);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280125H2' and TimeOut = '2028-01-25 17:00:00'"), 1);

    // A move onto an employee whose card is on the sheet, and a new row for him, are
    // refused with the card named; nothing is written.
    Card("T20280125H1", "H1", "OUT", 100000, 0, "08:00", "17:00");
    Reload(OpenList("TimeCardManager"));
    cards = OpenSheet("T20280125");
    ASSERT_NE(cards, nullptr);
    RetypeCell(cards, SheetRow(cards, "H1"), 3, "H2");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Kartu T20280125H2 untuk NIP H2 sudah ada di lembar ini.");
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280125H1' and NIP = 'H1' and NormalAmount = 100000"), 1);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280125H1'"), 1);
    cards = OpenSheet("T20280124");
    ASSERT_NE(cards, nullptr);
    TypeCell(cards, cards->Rows() - 1, 3, "H2");
    RetypeCell(cards, cards->Rows() - 1, 10, "lupa");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().prompt, "Kartu T20280124H2 untuk NIP H2 sudah ada di lembar ini.");
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H2' and Status = 'PC' and NormalAmount = 187500 and "
                                      "Keterangan is null"), 1);
    EXPECT_EQ(Count("TimeCardHeader"), 4);

    CPayCheck().AutoGenerated(QStringLiteral("202801"));
    // H1: the further sheet's 24th at his own 100,000, and the 25th: 200,000. H2: both days
    // at 187,500.
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H1' and Salary = 200000 and DayIN = 2"), 1);
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H2' and Salary = 375000 and DayIN = 2"), 1);
}

TEST_F(CardDoors, TypedAmountsAndALeaveOnAPricedCardKeepTheDayPaidOnce)
{
    // H5 (HRN 150,000): a card OUT without clock times; the clerk types 75,000 on System >
    // Time Card Header, then the generator runs. H6 (HRN 150,000, meal 15,000) worked the
    // 24th PC 07:50-12:05 on the main sheet (priced) and 13:00-17:10 on a further one (0);
    // the clerk sets the main card to SDSK on the sheet screen. A PC typed on H7's full day
    // (08:00-17:00) is refused, the card as it was.
    Person("H5", "HRN", 150000, 0);
    Person("H6", "HRN", 150000, 15000);
    Person("H7", "HRN", 150000, 0);
    Sheet("T20280124");
    Card("T20280124H5", "H5", "OUT", 150000, 0, nullptr, nullptr);
    Card("T20280124H6", "H6", "PC", 150000, 15000, "07:50", "12:05");
    Card("T20280124-1H6", "H6", "OUT", 0, 0, "13:00", "17:10");
    Card("T20280124H7", "H7", "OUT", 150000, 0, "08:00", "17:00");
    ui::ScopedMsgBoxResponder boxes;
    DetailScreen* d = OpenCard("TimeCardHeader", "T20280124H5");
    ASSERT_NE(d, nullptr);
    Retype(d->FieldControl("NormalAmount"), "75000");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H5' and NormalAmount = 75000"), 1);

    DataEditGrid* cards = OpenSheet("T20280124");
    ASSERT_NE(cards, nullptr);
    RetypeCell(cards, SheetRow(cards, "H6"), 8, "SDSK");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H6' and Status = 'SDSK' and NormalAmount = 150000"), 1);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124-1H6' and NormalAmount = 0 and TotalUangMakan = 0"), 1);

    d = OpenCard("TimeCardHeader", "T20280124H7");
    ASSERT_NE(d, nullptr);
    Retype(d->FieldControl("Status"), "PC");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Kartu T20280124H7: status PC tidak sesuai jam kartu (24/01/2028 08:00 - 24/01/2028 17:00 "
                                   "memberi OUT). Ubah jamnya atau statusnya.");
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H7' and Status = 'OUT' and Origin = 'Punched'"), 1);

    // H5's clock-in on the day the supervisor typed is refused; the generator keeps the 75,000.
    const cardstore::PunchVerdict refused = Punch("H5", true, "T20280124", "07:55");
    EXPECT_FALSE(refused.written);
    EXPECT_EQ(refused.message, "Kartu T20280124H5 sudah dikoreksi supervisor, tidak bisa absen.");
    CAbsen().AutoGenerated(QStringLiteral("202801"));
    EXPECT_TRUE(boxes.Last().prompt.startsWith("Selesai di generate")) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H5' and NormalAmount = 75000"), 1);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124-1H6' and NormalAmount = 0"), 1);
    CPayCheck().AutoGenerated(QStringLiteral("202801"));
    // H5: 75,000 as typed, the 25th absent. H6: the 24th once, 150,000 and one meal.
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H5' and Salary = 75000 and DayIN = 1 and DayAlpha = 1"), 1);
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H6' and Salary = 150000 and TMakan = 15000 and DayIN = 1"), 1);
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H7' and Salary = 150000 and DayIN = 1"), 1);
}

TEST_F(CardDoors, ASaveCountsOnlyWhatTheClerkChangedSinceHeOpenedTheCard)
{
    // H8 and H9 (HRN 150,000, meal 15,000, 25,000 an overtime hour) clock in at 07:50 on the
    // 24th. The clerk opens H8's card on System > Time Card Header and H9's clock times on
    // System > Time Card Detail; both clock out at 12:00 (PC). The clerk types a remark on
    // H8's card and unticks H9's meal, and saves: neither is his correction. At 19:00 both
    // clock out again: taken, 2 overtime hours (17:00-19:00).
    Person("H8", "HRN", 150000, 15000, 25000);
    Person("H9", "HRN", 150000, 15000, 25000);
    ASSERT_TRUE(Punch("H8", true, "T20280124", "07:50").written);
    ASSERT_TRUE(Punch("H9", true, "T20280124", "07:50").written);
    ui::ScopedMsgBoxResponder boxes;
    DetailScreen* header = OpenCard("TimeCardHeader", "T20280124H8");
    DetailScreen* detail = OpenCard("TimeCardDetail", "T20280124H9");
    ASSERT_NE(header, nullptr);
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(Punch("H8", false, "T20280124", "12:00").written);
    ASSERT_TRUE(Punch("H9", false, "T20280124", "12:00").written);
    EXPECT_EQ(Where("TimeCardHeader", "Status = 'PC' and NormalAmount = 150000 and TotalUangMakan = 15000"), 2);

    gMainForm->BringToFront(header);
    Retype(header->FieldControl("Keterangan"), "izin pulang");
    Press(Qt::Key_S, Qt::ControlModifier);
    gMainForm->BringToFront(detail);
    auto* meal = qobject_cast<QCheckBox*>(detail->FieldControl("BeriUangMakan"));
    ASSERT_TRUE(meal && meal->isChecked());
    meal->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);   // unticked
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H8' and Status = 'PC' and Keterangan = 'izin pulang' and "
                                      "Origin = 'Punched' and NormalAmount = 150000"), 1);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H9' and Status = 'PC' and Origin = 'Punched' and TotalUangMakan = 0"), 1);
    EXPECT_EQ(Where("TimeCardDetail", "TimeOut = '2028-01-24 12:00:00'"), 2);

    // A status the clerk changes on a card another program changed since he opened it is
    // refused as stale, nothing written.
    ASSERT_TRUE(Punch("H8", false, "T20280124", "19:00").written);
    gMainForm->BringToFront(header);
    Retype(header->FieldControl("Status"), "A");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Kartu T20280124H8 sudah diubah program lain; buka lagi.");
    const cardstore::PunchVerdict late = Punch("H9", false, "T20280124", "19:00");
    EXPECT_TRUE(late.written) << late.message.toStdString();
    // 07:50-19:00: 9 h 10 normal less nothing, 2 overtime hours at 25,000.
    EXPECT_EQ(Where("TimeCardHeader", "Status = 'OUT' and OTHours = 2 and OTAmount = 50000 and NormalAmount = 150000"), 2);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H8' and TotalUangMakan = 15000 and Keterangan = 'izin pulang'"), 1);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H9' and TotalUangMakan = 0"), 1);
}

// ---- a row another program deleted while the clerk held it open -------------------------

namespace {

// This test program started again as another program on the file
// (OtherProgramOnTheFile.DISABLED_Deletes): it deletes card `card` with its clock-time row
// through the card store, as another desktop does, or gives it to employee `giveTo` when
// one is named, or runs `sql`; true when it did.
bool OtherProgramDeletes(const QString& path, const QString& card, const QString& sql = QString(),
                         const QString& giveTo = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OTHER_PROGRAM_DB"), path);
    env.insert(QStringLiteral("OTHER_PROGRAM_CARD"), card);
    env.insert(QStringLiteral("OTHER_PROGRAM_SQL"), sql);
    env.insert(QStringLiteral("OTHER_PROGRAM_GIVE_TO"), giveTo);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                       QStringLiteral("--gtest_filter=OtherProgramOnTheFile.DISABLED_Deletes")});
    const bool ended = p.waitForFinished(60000);
    const QByteArray said = p.readAllStandardOutput();
    const bool done = ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && said.contains("DELETED");
    if (!done)
        ADD_FAILURE() << said.toStdString();
    return done;
}

} // namespace

TEST(OtherProgramOnTheFile, DISABLED_Deletes)
{
    const QString path = qEnvironmentVariable("OTHER_PROGRAM_DB");
    ASSERT_FALSE(path.isEmpty());
    ado::Connection conn;
    conn.Open(ado::JetConnectionString(path));
    const QString card = qEnvironmentVariable("OTHER_PROGRAM_CARD");
    const QString giveTo = qEnvironmentVariable("OTHER_PROGRAM_GIVE_TO");
    if (!card.isEmpty()) {
        cardstore::Inputs inputs(conn);
        conn.BeginTrans();
        cardstore::Pricing priced;
        if (giveTo.isEmpty()) {
            priced = cardstore::DeleteCard(inputs, card);
        } else {
            // As a desktop's save of the card with the other NIP: the row takes it, the store moves the card.
            const std::optional<cardstore::StoredCard> was = cardstore::CardOf(inputs, card);
            ASSERT_TRUE(was.has_value());
            conn.Execute(QStringLiteral("UPDATE TimeCardHeader SET NIP = ? WHERE TCID = ?"), {giveTo, card});
            priced = cardstore::MoveCard(inputs, card, was->nip, cardstore::CardIdOf(card, was->nip, giveTo));
        }
        ASSERT_TRUE(priced.problems.isEmpty()) << priced.problems.join(QLatin1Char(' ')).toStdString();
        conn.CommitTrans();
    } else {
        conn.Execute(qEnvironmentVariable("OTHER_PROGRAM_SQL"));
    }
    conn.Close();
    std::printf("DELETED\n");
    std::fflush(stdout);
}

TEST_F(CardDoors, ACardAnotherProgramDeletedStaysDeletedWhateverDoorTheClerkSavesIt)
{
    // G1 to G5 (HRN, 3,100,000 a day, meal 12,000) have generated cards, OUT 08:00-17:00, on
    // the 24th and the 25th. Each 24th card is open on a door when another program deletes
    // it (card and clock-time row); the clerk changes it there and saves: refused, nothing
    // written, and each is paid for the 25th alone.
    enum class Door { Header, Sheet, Detail };
    struct Case {
        const char* nip;
        Door door;
        const char* field;   // the field, or the sheet's column
        int column;
        const char* typed;
    };
    const Case cases[] = {
        {"G1", Door::Header, "Keterangan", 0, "izin"},
        {"G2", Door::Header, "Status", 0, "PC"},
        {"G3", Door::Sheet, nullptr, 10, "izin"},
        {"G4", Door::Sheet, nullptr, 8, "A"},
        {"G5", Door::Detail, "TimeOut", 0, "7:00 PM"},
    };
    Sheet("T20280124");
    for (const Case& c : cases) {
        Person(c.nip, "HRN", 3100000, 12000);
        for (const char* day : {"T20280124", "T20280125"})
            Card(QByteArray(day).append(c.nip).constData(), c.nip, "OUT", 3100000, 12000, "08:00", "17:00", "Generated");
    }
    ui::ScopedMsgBoxResponder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nip);
        const QByteArray tcid = QByteArray("T20280124").append(c.nip);
        CloseAll();
        DetailScreen* d = nullptr;
        DataEditGrid* cards = nullptr;
        if (c.door == Door::Sheet) {
            cards = OpenSheet("T20280124");
            ASSERT_NE(cards, nullptr);
        } else {
            d = OpenCard(c.door == Door::Header ? "TimeCardHeader" : "TimeCardDetail", tcid.constData());
            ASSERT_NE(d, nullptr);
        }
        ASSERT_TRUE(OtherProgramDeletes(db.path(), QString::fromLatin1(tcid)));
        const int before = boxes.Count();
        if (cards) {
            RetypeCell(cards, SheetRow(cards, c.nip), c.column, c.typed);
        } else {
            TypeOnCard(d, c.field, c.typed);
        }
        Press(Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(boxes.Count(), before + 1) << Said(boxes);
        EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Data kartu %1 sudah dihapus program lain; buka lagi.").arg(QString::fromLatin1(tcid)));
        EXPECT_EQ(Where("TimeCardHeader", QStringLiteral("TCID = '%1'").arg(QString::fromLatin1(tcid))), 0);
        EXPECT_EQ(Where("TimeCardDetail", QStringLiteral("TCID = '%1'").arg(QString::fromLatin1(tcid))), 0);
    }
    CloseAll();
    CPayCheck().AutoGenerated(QStringLiteral("202801"));
    EXPECT_EQ(Where("Paycheck", "EmployeeID like 'G%' and Salary = 3100000 and TMakan = 12000 and DayIN = 1"), 5) << Said(boxes);
}

TEST_F(CardDoors, ARefusedMoveOnTheSheetLeavesTheOtherCardAsItWasForTheRetry)
{
    // H02 and H03 (HRN 150,000, meal 15,000) punched 08:00-17:00 on the 24th. On the day
    // sheet the clerk types A on H02's card and, by mistake, H02 in H03's NIP: refused. He
    // types H03 and OUT back and saves: H02's card is as it was, punched and paid.
    Person("H02", "HRN", 150000, 15000);
    Person("H03", "HRN", 150000, 15000);
    Sheet("T20280124");
    Card("T20280124H02", "H02", "OUT", 150000, 15000, "08:00", "17:00");
    Card("T20280124H03", "H03", "OUT", 150000, 15000, "08:00", "17:00");
    Execute("UPDATE TimeCardHeader SET NormalHours = 9.0");
    const auto card = [this](const char* tcid) {
        return Stored(QStringLiteral("select NIP || ' ' || Status || ' ' || Origin || ' ' || NormalHours || ' ' || NormalAmount "
                                     "|| ' ' || OTAmount || ' ' || TotalUangMakan from TimeCardHeader where TCID = '%1'")
                          .arg(QString::fromLatin1(tcid)))
            .toStdString();
    };
    EXPECT_EQ(card("T20280124H02"), "H02 OUT Punched 9 150000.0 0.0 15000.0");
    ui::ScopedMsgBoxResponder boxes;
    DataEditGrid* cards = OpenSheet("T20280124");
    ASSERT_NE(cards, nullptr);
    const int h02 = SheetRow(cards, "H02");
    const int h03 = SheetRow(cards, "H03");
    ASSERT_LT(h02, h03);
    RetypeCell(cards, h02, 8, "A");
    RetypeCell(cards, h03, 3, "H02");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Kartu T20280124H02 untuk NIP H02 sudah ada di lembar ini.");
    EXPECT_EQ(card("T20280124H02"), "H02 OUT Punched 9 150000.0 0.0 15000.0");

    RetypeCell(cards, h03, 3, "H03");
    RetypeCell(cards, h02, 8, "OUT");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 1) << Said(boxes);
    EXPECT_EQ(card("T20280124H02"), "H02 OUT Punched 9 150000.0 0.0 15000.0");
    EXPECT_EQ(card("T20280124H03"), "H03 OUT Punched 9 150000.0 0.0 15000.0");
}

TEST_F(AttendanceScreens, ADepartmentAnotherProgramDeletedStaysDeleted)
{
    // HRD is open on its screen when another program deletes it; the clerk renames it and
    // saves: refused, and it does not come back.
    Execute(QStringLiteral("INSERT INTO Departments (DeptCode, DeptName) VALUES ('HRD', 'Personalia'), ('PRD', 'Produksi')"));
    ui::ScopedMsgBoxResponder boxes;
    ListScreen* list = OpenList(QStringLiteral("Departments"));
    DetailScreen* d = OpenDetail(list, 1);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(OtherProgramDeletes(db.path(), QString(), QStringLiteral("DELETE FROM Departments")));
    Retype(d->FieldControl("DeptName"), "SDM");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Data Departments HRD sudah dihapus program lain; buka lagi.");
    EXPECT_EQ(Count("Departments"), 0);
}

// ---- a card is always its employee's, and every door keeps the payroll's guard ----------

class CardIdentity : public CardDoors {
protected:
    // Del, Yes and Save on the card of `tcid` in the list of `table`.
    void DeleteFromList(const char* table, const char* tcid, ui::ScopedMsgBoxResponder& boxes)
    {
        ListScreen* list = OpenList(QString::fromLatin1(table));
        const int row = RowShowing(list->grid(), QString::fromLatin1(tcid));
        ASSERT_GT(row, 0) << tcid;
        SelectRows(list->grid(), row, row);
        list->grid()->FlexGrid()->setFocus();
        boxes.Queue(ui::vbYes);
        Press(Qt::Key_Delete);
        Press(Qt::Key_S, Qt::ControlModifier);
    }
};

TEST_F(CardIdentity, ACardGivenToAnotherEmployeeOnTimeCardHeaderTakesHisIdAndTheOldEmployeeHisDay)
{
    // H724 (HRN 150,000, meal 15,000) has the 24th's card 08:00-17:00; it was M736's day
    // (HRN 100,000, meal 10,000). The clerk types M736 over the NIP on System > Time Card
    // Header: the card is T20280124M736, paid 100,000 + 10,000. The generator then makes
    // H724's cards (absent), and H724 clocks in 07:55 and out 17:05 on the 24th: taken.
    Person("H724", "HRN", 150000, 15000);
    Person("M736", "HRN", 100000, 10000);
    Card("T20280124H724", "H724", "OUT", 150000, 15000, "08:00", "17:00");
    ui::ScopedMsgBoxResponder boxes;
    DetailScreen* d = OpenCard("TimeCardHeader", "T20280124H724");
    ASSERT_NE(d, nullptr);
    auto* nip = qobject_cast<QComboBox*>(d->FieldControl("NIP"));
    ASSERT_NE(nip, nullptr);
    nip->lineEdit()->selectAll();
    QTest::keyClicks(nip->lineEdit(), "M736");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Shown(d, "TCID"), "T20280124M736");
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124M736' and NIP = 'M736' and NormalAmount = 100000 and "
                                      "TotalUangMakan = 10000"), 1);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280124M736' and TimeIn = '2028-01-24 08:00:00'"), 1);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H724'"), 0);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280124H724'"), 0);

    CAbsen().AutoGenerated(QStringLiteral("202801"));
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H724' and NIP = 'H724' and Origin = 'Generated'"), 1);
    const cardstore::PunchVerdict in = Punch("H724", true, "T20280124", "07:55");
    EXPECT_TRUE(in.written) << in.message.toStdString();
    const cardstore::PunchVerdict out = Punch("H724", false, "T20280124", "17:05");
    EXPECT_TRUE(out.written) << out.message.toStdString();
    CPayCheck().AutoGenerated(QStringLiteral("202801"));
    // H724: the 24th worked (150,000 + 15,000), the 25th absent. M736: the 24th (100,000 +
    // 10,000), the 25th absent.
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H724' and Salary = 150000 and TMakan = 15000 and DayIN = 1 and DayAlpha = 1"), 1);
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'M736' and Salary = 100000 and TMakan = 10000 and DayIN = 1 and DayAlpha = 1"), 1);
}

TEST_F(CardIdentity, OnTheDaySheetAMovedCardFreesTheOldEmployeesRowAndANewRowHasItsClockTimesAndMeal)
{
    // On the 24th's sheet H1's card (HRN 150,000, meal 15,000) is given to H2 (HRN 120,000,
    // meal 12,000). Then a new row for H1, OUT: accepted, with its clock-time row and his
    // meal, 150,000 + 15,000 as a day present without clock times. A row for X99, or for
    // "H1" mistyped "h01", names no employee: refused, nothing written.
    Person("H1", "HRN", 150000, 15000);
    Person("H2", "HRN", 120000, 12000);
    Sheet("T20280124");
    Card("T20280124H1", "H1", "OUT", 150000, 15000, "08:00", "17:00");
    ui::ScopedMsgBoxResponder boxes;
    DataEditGrid* cards = OpenSheet("T20280124");
    ASSERT_NE(cards, nullptr);
    RetypeCell(cards, SheetRow(cards, "H1"), 3, "H2");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H2' and NIP = 'H2' and NormalAmount = 120000 and TotalUangMakan = 12000"), 1);

    CloseAll();
    cards = OpenSheet("T20280124");
    ASSERT_NE(cards, nullptr);
    const int added = cards->Rows() - 1;
    TypeCell(cards, added, 3, "H1");
    RetypeCell(cards, added, 8, "OUT");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H1' and NIP = 'H1' and Status = 'OUT' and NormalAmount = 150000 "
                                      "and TotalUangMakan = 15000"), 1);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280124H1' and BeriUangMakan <> 0"), 1);

    for (const char* unknown : {"X99", "H01"}) {
        cards = OpenSheet("T20280124");
        ASSERT_NE(cards, nullptr);
        const int row = cards->Rows() - 1;
        TypeCell(cards, row, 3, QString::fromLatin1(unknown));
        RetypeCell(cards, row, 8, "OUT");
        const int before = boxes.Count();
        Press(Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(boxes.Count(), before + 1) << unknown;
        EXPECT_EQ(boxes.Last().prompt, QStringLiteral("NIP %1 tidak ada di Daftar Karyawan.").arg(QString::fromLatin1(unknown)));
        EXPECT_EQ(Count("TimeCardHeader"), 2);
        EXPECT_EQ(Count("TimeCardDetail"), 2);
        CloseAll();
    }
}

TEST_F(CardIdentity, AStatusTypedWithANewNipIsStoredAsTypedOrRefused)
{
    // H1 worked 08:00-17:00 on the 24th (a full day: OUT). The clerk gives the card to H2
    // and types PC in the same save: the clock times give OUT, so the save is refused and
    // nothing is written. A, with H2: stored A, H2 paid nothing that day; back to OUT on H2's
    // card: his day and his meal paid again.
    Person("H1", "HRN", 150000, 15000);
    Person("H2", "HRN", 120000, 12000);
    Sheet("T20280124");
    Card("T20280124H1", "H1", "OUT", 150000, 15000, "08:00", "17:00");
    ui::ScopedMsgBoxResponder boxes;
    DataEditGrid* cards = OpenSheet("T20280124");
    ASSERT_NE(cards, nullptr);
    RetypeCell(cards, SheetRow(cards, "H1"), 3, "H2");
    RetypeCell(cards, SheetRow(cards, "H2"), 8, "PC");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1) << Said(boxes);
    EXPECT_TRUE(boxes.Last().prompt.contains("status PC tidak sesuai jam kartu")) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H1' and NIP = 'H1' and Status = 'OUT' and NormalAmount = 150000"), 1);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280124H1'"), 1);

    CloseAll();
    cards = OpenSheet("T20280124");
    ASSERT_NE(cards, nullptr);
    RetypeCell(cards, SheetRow(cards, "H1"), 3, "H2");
    RetypeCell(cards, SheetRow(cards, "H2"), 8, "A");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 1) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H2' and Status = 'A' and NormalAmount = 0 and TotalUangMakan = 0"), 1);
    RetypeCell(cards, SheetRow(cards, "H2"), 8, "OUT");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 1) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H2' and Status = 'OUT' and NormalAmount = 120000 and "
                                      "TotalUangMakan = 12000"), 1);
}

TEST_F(CardIdentity, ADeleteOrAMoveKeepsThePayrollsGuardForEveryDayItTouches)
{
    // Period 202801 is the 24th and 25th; 202802 the 26th and 27th. H1 (HRN 150,000) worked
    // the 24th and 25th, H2 (HRN 120,000) nothing.
    Execute("INSERT INTO PeriodID (PeriodID, Tanggal, DateStart, DateEnd, Status, Ket) VALUES "
            "(2, '2028-01-27 00:00:00', '2028-01-26 00:00:00', '2028-01-27 00:00:00', '1', '202802')");
    Person("H1", "HRN", 150000, 0);
    Person("H2", "HRN", 120000, 0);
    Card("T20280124H1", "H1", "OUT", 150000, 0, "08:00", "17:00");
    Card("T20280125H1", "H1", "OUT", 150000, 0, "08:00", "17:00");
    ui::ScopedMsgBoxResponder boxes;
    {
        // While 202801's payroll runs: a delete on Time Card Detail and a move of the 25th to
        // the 26th (TCID typed over on Time Card Header) are refused, nothing written.
        const RunLock payroll(rekamor::SharedConnection()->DataSource(), QStringLiteral("202801"), RunLock::Job::Payroll);
        ASSERT_TRUE(payroll.Held());
        DeleteFromList("TimeCardDetail", "T20280124H1", boxes);
        ASSERT_EQ(boxes.Count(), 2) << Said(boxes);
        EXPECT_TRUE(boxes.Last().prompt.contains("Kartu T20280124H1 tidak disimpan.")) << Said(boxes);
        EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H1'"), 1);
        EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280124H1'"), 1);
        CloseAll();
        DetailScreen* d = OpenCard("TimeCardHeader", "T20280125H1");
        ASSERT_NE(d, nullptr);
        Retype(d->FieldControl("TCID"), "T20280126H1");
        Press(Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(boxes.Count(), 3) << Said(boxes);
        EXPECT_TRUE(boxes.Last().prompt.contains("Kartu T20280125H1 tidak disimpan.")) << Said(boxes);
        EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280125H1' and NormalAmount = 150000"), 1);
        CloseAll();
    }
    CPayCheck().AutoGenerated(QStringLiteral("202801"));
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H1' and Salary = 300000 and DayIN = 2"), 1);
    const QString h1 = Pay("H1", "PaycheckNo");
    const int before = boxes.Count();

    // After it: the 25th moved to the 26th is kept, and the clerk is told H1's pay check
    // does not hold it; so is the 24th given to H2, and its delete on Time Card Detail.
    DetailScreen* d = OpenCard("TimeCardHeader", "T20280125H1");
    ASSERT_NE(d, nullptr);
    Retype(d->FieldControl("TCID"), "T20280126H1");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), before + 1) << Said(boxes);
    EXPECT_TRUE(boxes.Last().prompt.contains(QStringLiteral("slip gaji %1 periode 202801").arg(h1))) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280126H1'"), 1);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280126H1' and Tanggal = '2028-01-26 00:00:00'"), 1);
    CloseAll();

    d = OpenCard("TimeCardHeader", "T20280124H1");
    ASSERT_NE(d, nullptr);
    auto* nip = qobject_cast<QComboBox*>(d->FieldControl("NIP"));
    ASSERT_NE(nip, nullptr);
    nip->lineEdit()->selectAll();
    QTest::keyClicks(nip->lineEdit(), "H2");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), before + 2) << Said(boxes);
    EXPECT_TRUE(boxes.Last().prompt.contains(QStringLiteral("(NIP H1, 24/01/2028) disimpan, tetapi slip gaji %1").arg(h1)))
        << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H2' and NormalAmount = 120000"), 1);
    CloseAll();

    DeleteFromList("TimeCardDetail", "T20280124H2", boxes);
    ASSERT_EQ(boxes.Count(), before + 4) << Said(boxes);
    EXPECT_TRUE(boxes.Last().prompt.contains("(NIP H2, 24/01/2028) disimpan, tetapi slip gaji")) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H2'"), 0);
}

TEST_F(CardIdentity, ACardAnotherProgramGaveAwayWhileAScreenHeldItIsRefusedThereWhateverTheClerkChanged)
{
    // 1001 to 1005 (HRN 150,000, meal 15,000) worked 08:00-17:00 on the 24th. Each card is
    // open on a door when another desktop gives it to 2001 to 2005 (HRN 120,000, meal
    // 12,000), whose day it was. The clerk then changes it where he holds it and saves:
    // refused, nothing written; each 20xx keeps his card as given, each 10xx has none.
    enum class Door { Header, Sheet, List, Detail };
    struct Case {
        const char* nip;
        const char* to;
        Door door;
        const char* field;   // the field, or the sheet's column
        int column;
        const char* typed;
        const char* refusal;
    };
    const Case cases[] = {
        {"1001", "2001", Door::Header, "Status", 0, "A", "Kartu T202801241001 sudah diubah program lain; buka lagi."},
        {"1002", "2002", Door::Sheet, nullptr, 8, "A", "Kartu T202801241002 sudah diubah program lain; buka lagi."},
        {"1003", "2003", Door::Sheet, nullptr, 10, "izin", "Kartu T202801241003 sudah diubah program lain; buka lagi."},
        {"1004", "2004", Door::List, nullptr, 0, nullptr, "Kartu T202801241004 sudah diubah program lain; buka lagi."},
        {"1005", "2005", Door::Detail, "TimeOut", 0, "7:00 PM",
         "Data kartu T202801241005 sudah dihapus program lain; buka lagi."},
    };
    Sheet("T20280124");
    for (const Case& c : cases) {
        Person(c.nip, "HRN", 150000, 15000);
        Person(c.to, "HRN", 120000, 12000);
        Card(QByteArray("T20280124").append(c.nip).constData(), c.nip, "OUT", 150000, 15000, "08:00", "17:00");
    }
    const auto card = [this](const QString& tcid) {
        return Stored(QStringLiteral("select h.NIP || ' ' || h.Status || ' ' || h.Origin || ' ' || h.NormalAmount || ' ' || "
                                     "h.TotalUangMakan || ' ' || Nz(h.Keterangan, '') || ' ' || d.TimeOut from "
                                     "TimeCardHeader h join TimeCardDetail d on d.TCID = h.TCID where h.TCID = '%1'")
                          .arg(tcid))
            .toStdString();
    };
    ui::ScopedMsgBoxResponder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nip);
        const QString tcid = QStringLiteral("T20280124") + QString::fromLatin1(c.nip);
        const QString given = QStringLiteral("T20280124") + QString::fromLatin1(c.to);
        const std::string givenCard = std::string(c.to) + " OUT Punched 120000.0 12000.0  2028-01-24 17:00:00";
        CloseAll();
        DetailScreen* d = nullptr;
        DataEditGrid* grid = nullptr;
        if (c.door == Door::Sheet) {
            grid = OpenSheet("T20280124");
        } else if (c.door == Door::List) {
            grid = OpenList("TimeCardHeader")->grid();
        } else {
            d = OpenCard(c.door == Door::Header ? "TimeCardHeader" : "TimeCardDetail", tcid.toLatin1().constData());
            ASSERT_NE(d, nullptr);
        }
        ASSERT_TRUE(OtherProgramDeletes(db.path(), tcid, QString(), QString::fromLatin1(c.to)));
        ASSERT_EQ(card(given), givenCard);
        const int before = boxes.Count();
        if (c.door == Door::Sheet) {
            ASSERT_NE(grid, nullptr);
            RetypeCell(grid, SheetRow(grid, c.nip), c.column, QString::fromLatin1(c.typed));
        } else if (c.door == Door::List) {
            const int row = RowShowing(grid, tcid);
            ASSERT_GT(row, 0);
            SelectRows(grid, row, row);
            grid->FlexGrid()->setFocus();
            boxes.Queue(ui::vbYes);
            Press(Qt::Key_Delete);
        } else {
            TypeOnCard(d, c.field, c.typed);
        }
        const int asked = c.door == Door::List ? 1 : 0;
        Press(Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(boxes.Count(), before + asked + 1) << Said(boxes);
        EXPECT_EQ(boxes.Last().prompt, QString::fromLatin1(c.refusal));
        EXPECT_EQ(card(given), givenCard);
        EXPECT_EQ(Where("TimeCardHeader", QStringLiteral("TCID = '%1' or NIP = '%2'").arg(tcid, QString::fromLatin1(c.nip))), 0);
        if (c.door == Door::Header) {
            // The screen still holds the card as it read it: a second save is refused as well.
            Press(Qt::Key_S, Qt::ControlModifier);
            ASSERT_EQ(boxes.Count(), before + 2) << Said(boxes);
            EXPECT_EQ(boxes.Last().prompt, QString::fromLatin1(c.refusal));
            EXPECT_EQ(card(given), givenCard);
        }
    }
    CloseAll();
    CAbsen().AutoGenerated(QStringLiteral("202801"));
    CPayCheck().AutoGenerated(QStringLiteral("202801"));
    // Each 20xx: the 24th worked (120,000 + 12,000) and the 25th absent; each 10xx nothing paid.
    EXPECT_EQ(Where("Paycheck", "EmployeeID like '2%' and Salary = 120000 and TMakan = 12000 and DayIN = 1"), 5) << Said(boxes);
    EXPECT_EQ(Where("Paycheck", "EmployeeID like '1%' and Salary = 0 and TMakan = 0 and DayIN = 0"), 5) << Said(boxes);
}

TEST_F(CardIdentity, AKeyASaveCannotChangeIsRefused)
{
    // The TCID of a clock-time row on System > Time Card Detail takes no key (read only);
    // its date, and an employee's NIP on System > Employee: refused with a box, nothing changed.
    Person("H1", "HRN", 150000, 0);
    Card("T20280124H1", "H1", "OUT", 150000, 0, "08:00", "17:00");
    ui::ScopedMsgBoxResponder boxes;
    DetailScreen* d = OpenCard("TimeCardDetail", "T20280124H1");
    ASSERT_NE(d, nullptr);
    auto* id = qobject_cast<QLineEdit*>(d->FieldControl("TCID"));
    ASSERT_NE(id, nullptr);
    EXPECT_TRUE(id->isReadOnly());
    QTest::keyClicks(id, "T20280125H1");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(id->text(), "T20280124H1");
    ASSERT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280124H1'"), 1);
    CloseAll();

    d = OpenCard("TimeCardDetail", "T20280124H1");
    ASSERT_NE(d, nullptr);
    QApplication::setActiveWindow(gMainForm);
    d->FieldControl("Tanggal")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "1/25/2028");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1) << Said(boxes);
    EXPECT_EQ(boxes.Last().prompt, "Kartu T20280124H1: tanggal 25/01/2028 bukan hari kartunya (24/01/2028).");
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280124H1' and Tanggal = '2028-01-24 00:00:00'"), 1);
    CloseAll();

    d = OpenCard("Employee", "H1");
    ASSERT_NE(d, nullptr);
    Retype(d->FieldControl("NIP"), "H9");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 2) << Said(boxes);
    EXPECT_EQ(boxes.Last().prompt, "NIP H1 tidak bisa diubah. Buat karyawan baru dengan NIP H9.");
    EXPECT_EQ(Where("Employee", "NIP = 'H1'"), 1);
    EXPECT_EQ(Where("Employee", "NIP = 'H9'"), 0);
}

// Numeric NIPs on a further sheet of the day: 1001's card on T20260302-1 is T20260302-11001
// (the extension 1, the NIP 1001); every door reads it with its NIP. 1001 and 2A01 punch in at
// 07:55 at the terminal, 1001 out at 17:05; the clerk saves a remark on 1001's card twice on
// System > Time Card Header, then a remark on 2A01's row and a new row 1002 OUT on the day
// sheet's grid; the next morning the supervisor types 2A01's clock-out 17:05 on that sheet.
// Every card keeps its id and its clock-time row, and each is paid 150,000 + 15,000 (HRN
// 150,000, meal 15,000): the worked cards by their times, 1002's as a day present.
TEST_F(CardIdentity, NumericNipsOnAFurtherSheetKeepTheirIdsAtEveryDoorAndArePaid)
{
    Execute("INSERT INTO PeriodID (PeriodID, Tanggal, DateStart, DateEnd, Status, Ket) VALUES "
            "(2, '2026-03-03 00:00:00', '2026-03-02 00:00:00', '2026-03-03 00:00:00', '1', '202603')");
    for (const char* nip : {"1001", "1002", "2A01"})
        Person(nip, "HRN", 150000, 15000);
    Sheet("T20260302-1");
    for (const char* nip : {"1001", "2A01"}) {
        const cardstore::PunchVerdict in = Punch(nip, true, "T20260302-1", "07:55");
        EXPECT_TRUE(in.written) << in.message.toStdString();
    }
    const cardstore::PunchVerdict out = Punch("1001", false, "T20260302-1", "17:05");
    EXPECT_TRUE(out.written) << out.message.toStdString();
    EXPECT_EQ(out.card, "T20260302-11001");

    ui::ScopedMsgBoxResponder boxes;
    DetailScreen* d = OpenCard("TimeCardHeader", "T20260302-11001");
    ASSERT_NE(d, nullptr);
    for (const char* remark : {"lembur pagi", "lembur pagi, dicek"}) {
        Retype(d->FieldControl("Keterangan"), QString::fromLatin1(remark));
        Press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
        EXPECT_EQ(Shown(d, "TCID"), "T20260302-11001");
    }
    CloseAll();

    DataEditGrid* cards = OpenSheet("T20260302-1");
    ASSERT_NE(cards, nullptr);
    RetypeCell(cards, SheetRow(cards, "2A01"), 10, "pulang larut");
    const int added = cards->Rows() - 1;
    TypeCell(cards, added, 3, "1002");
    RetypeCell(cards, added, 8, "OUT");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    CloseAll();

    // The next morning: 2A01's clock-out typed on the sheet, as the supervisor does.
    cardstore::Inputs inputs(*gConnect->ConnnectionObject());
    const cardstore::PunchVerdict typed = cardstore::ClockOut(
        inputs, cardstore::Punch{"2A01", "T20260302-1", cardrule::MomentOf(QDateTime(QDate(2026, 3, 2), QTime(17, 5))), true});
    EXPECT_TRUE(typed.written) << typed.message.toStdString();

    EXPECT_EQ(Count("TimeCardHeader"), 3);
    EXPECT_EQ(Count("TimeCardDetail"), 3);
    for (const char* nip : {"1001", "1002", "2A01"})
        EXPECT_EQ(Where("TimeCardHeader", QStringLiteral("TCID = 'T20260302-1%1' and NIP = '%1' and Status = 'OUT' and "
                                                         "NormalAmount = 150000 and TotalUangMakan = 15000").arg(QLatin1String(nip))),
                  1) << nip;
    for (const char* nip : {"1001", "2A01"})
        EXPECT_EQ(Where("TimeCardDetail", QStringLiteral("TCID = 'T20260302-1%1' and TimeIn = '2026-03-02 07:55:00' and "
                                                         "TimeOut = '2026-03-02 17:05:00'").arg(QLatin1String(nip))),
                  1) << nip;
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20260302-11002' and TimeIn is null and BeriUangMakan <> 0"), 1);
    EXPECT_EQ(Stored("select Keterangan from TimeCardHeader where TCID='T20260302-11001'"), "lembur pagi, dicek");
    EXPECT_EQ(Stored("select Keterangan from TimeCardHeader where TCID='T20260302-12A01'"), "pulang larut");

    CPayCheck().AutoGenerated(QStringLiteral("202603"));
    for (const char* nip : {"1001", "1002", "2A01"})
        EXPECT_EQ(Where("Paycheck", QStringLiteral("EmployeeID = '%1' and PayPeriod = '202603' and Salary = 150000 and "
                                                   "TMakan = 15000 and DayIN = 1").arg(QLatin1String(nip))),
                  1) << nip;
}

TEST_F(CardDoors, AClockTimeRowIsSavedOnlyBesideItsStoredCard)
{
    // System > Time Card Detail, New: a clock-time row T20280124E01 08:00-17:00 for a card
    // nobody made is refused, nothing written, the screen still holding what was typed. Once
    // the card is made (with its row), a second new row under its id is refused in the card
    // store's words, the card's own row as it was.
    Person("E01", "HRN", 150000, 15000);
    ui::ScopedMsgBoxResponder boxes;
    DetailScreen* d = OpenDetail(OpenList("TimeCardDetail"), 0);
    ASSERT_NE(d, nullptr);
    const auto typeRow = [&d] {
        Retype(d->FieldControl("TCID"), "T20280124E01");
        TypeOnCard(d, "TimeIn", "08:00");
        TypeOnCard(d, "TimeOut", "17:00");
        Press(Qt::Key_S, Qt::ControlModifier);
    };
    typeRow();
    ASSERT_EQ(boxes.Count(), 1) << Said(boxes);
    EXPECT_EQ(boxes.Last().prompt, "Kartu T20280124E01 belum ada: buat kartunya di Time Card Header dulu.");
    EXPECT_EQ(Count("TimeCardDetail"), 0);
    EXPECT_EQ(Count("TimeCardHeader"), 0);
    EXPECT_TRUE(Enabled("Save"));
    CloseAll();

    Card("T20280124E01", "E01", "OUT", 150000, 15000, "07:55", "17:05");
    d = OpenDetail(OpenList("TimeCardDetail"), 0);
    ASSERT_NE(d, nullptr);
    typeRow();
    ASSERT_EQ(boxes.Count(), 2) << Said(boxes);
    EXPECT_EQ(boxes.Last().prompt, "Kartu T20280124E01 untuk NIP E01 sudah ada di lembar ini.");
    EXPECT_EQ(Count("TimeCardDetail"), 1);
    EXPECT_EQ(Stored("select TimeIn from TimeCardDetail"), "1/24/2028 7:55:00 AM");
}

// H5 (HRN 150,000 a day, meal 15,000, 20,000 an overtime hour) has a card OUT made on the
// 24th's sheet without clock times. On System > Time Card Detail the clerk types TimeIn
// 12:00 PM and TimeOut 11:00 PM and saves: the times stand on the card's day as typed, the box
// shows 12:00 PM again, and the card is priced on the working day 08:00-17:00 (no shift): out
// 6 h after its end, so 17:00-23:00 is 6 whole overtime hours x 20,000 = 120,000 beside the
// day's 150,000 and the meal; 12:00-17:00 is 5 normal hours.
TEST_F(CardDoors, A12TypedOnTheCardsClockTimesIsNoonOnTheCardsDayAndPriced)
{
    Person("H5", "HRN", 150000, 15000, 20000);
    Sheet("T20280124");
    ui::ScopedMsgBoxResponder boxes;
    DataEditGrid* cards = OpenSheet("T20280124");
    ASSERT_NE(cards, nullptr);
    const int added = cards->Rows() - 1;
    TypeCell(cards, added, 3, "H5");
    RetypeCell(cards, added, 8, "OUT");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 0) << Said(boxes);
    ASSERT_EQ(Where("TimeCardDetail", "TCID = 'T20280124H5' and TimeIn is null and TimeOut is null"), 1);
    CloseAll();

    DetailScreen* d = OpenCard("TimeCardDetail", "T20280124H5");
    ASSERT_NE(d, nullptr);
    auto* in = qobject_cast<QDateTimeEdit*>(d->FieldControl("TimeIn"));
    auto* out = qobject_cast<QDateTimeEdit*>(d->FieldControl("TimeOut"));
    ASSERT_TRUE(in && out);
    EXPECT_EQ(in->text(), "");
    TypeOnCard(d, "TimeIn", "12:00:00 PM");
    TypeOnCard(d, "TimeOut", "11:00:00 PM");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280124H5' and TimeIn = '2028-01-24 12:00:00' and "
                                      "TimeOut = '2028-01-24 23:00:00'"), 1);
    EXPECT_EQ(in->time(), QTime(12, 0));
    EXPECT_NE(in->text(), "");
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H5' and Status = 'OUT' and NormalHours = 5 and OTHours = 6 and "
                                      "NormalAmount = 150000 and OTAmount = 120000 and TotalUangMakan = 15000 and "
                                      "Origin = 'Corrected'"), 1)
        << Stored("select Status || ' ' || NormalHours || ' ' || OTHours || ' ' || OTAmount || ' ' || Origin "
                  "from TimeCardHeader where TCID = 'T20280124H5'").toStdString();

    // Read again from the file, the card's times are 12:00 and 23:00.
    CloseAll();
    d = OpenCard("TimeCardDetail", "T20280124H5");
    ASSERT_NE(d, nullptr);
    in = qobject_cast<QDateTimeEdit*>(d->FieldControl("TimeIn"));
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->time(), QTime(12, 0));
    EXPECT_NE(in->text(), "");
}

// H6 (HRN 150,000 a day, meal 15,000) works Saturday 29 January 2028 on his plan's shift SB
// 07:00-12:00; he clocked in at 07:00 and forgot to clock out. The clerk types TimeOut 12:00 PM
// on System > Time Card Detail: a correction, stored at 12:00 on the card's day. Status OUT on
// System > Time Card Header is priced from it: 07:00-12:00 is his whole shift, 5 normal
// hours, the day's 150,000 and the meal 15,000, no overtime.
TEST_F(CardDoors, AForgottenClockOutTyped12IsACorrectionAndOutIsPricedFromIt)
{
    Person("H6", "HRN", 150000, 15000, 20000);
    Execute("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('SB', '1899-12-30 07:00:00', '1899-12-30 12:00:00')");
    Execute("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('H6', '2028-01-29 00:00:00', 'SB')");
    Sheet("T20280129");
    ASSERT_TRUE(Punch("H6", true, "T20280129", "07:00").written);
    ui::ScopedMsgBoxResponder boxes;
    DetailScreen* d = OpenCard("TimeCardDetail", "T20280129H6");
    ASSERT_NE(d, nullptr);
    auto* out = qobject_cast<QDateTimeEdit*>(d->FieldControl("TimeOut"));
    ASSERT_NE(out, nullptr);
    TypeOnCard(d, "TimeOut", "12:00:00 PM");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280129H6' and TimeIn = '2028-01-29 07:00:00' and "
                                      "TimeOut = '2028-01-29 12:00:00'"), 1);
    EXPECT_EQ(out->time(), QTime(12, 0));
    EXPECT_NE(out->text(), "");
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280129H6' and Origin = 'Corrected'"), 1);
    CloseAll();

    DetailScreen* header = OpenCard("TimeCardHeader", "T20280129H6");
    ASSERT_NE(header, nullptr);
    Retype(header->FieldControl("Status"), "OUT");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280129H6' and Status = 'OUT' and NormalHours = 5 and OTHours = 0 and "
                                      "NormalAmount = 150000 and OTAmount = 0 and TotalUangMakan = 15000"), 1)
        << Stored("select Status || ' ' || NormalHours || ' ' || NormalAmount || ' ' || TotalUangMakan "
                  "from TimeCardHeader where TCID = 'T20280129H6'").toStdString();
}

// On Daftar Over Time the clerk types a line for 55 (HRN 150,000, 15,000 an overtime hour,
// worked 15 October 2026 08:00-18:00) from 12:00 to 14:00 by keys in the line grid: the start
// cell shows 12:00 and the line holds noon, a time of day alone. The card priced with the order:
// 12:00-14:00 lies within 08:00-18:00, 2 overtime hours x 15,000 = 30,000.
TEST_F(CardDoors, A12TypedInAnOvertimeLinesGridIsNoon)
{
    Person("55", "HRN", 150000, 15000, 15000);
    Card("T2026101555", "55", "OUT", 150000, 15000, "08:00", "18:00");
    ui::ScopedMsgBoxResponder boxes;
    DataEditGrid* lines = NewOrderByKeys("10/15/2026");
    ASSERT_NE(lines, nullptr);
    QTableView* view = lines->FlexGrid();
    const int nip = 4, timeIn = 5, timeOut = 6;   // grid columns from 1, the hidden ones counted
    ASSERT_EQ(view->currentIndex().column(), nip - 1);
    for (const char* text : {"55", "\t", "12:00", "\t", "14:00", "\t"}) {
        if (*text == '\t')
            Press(Qt::Key_Tab);
        else
            for (const char* c = text; *c; ++c)
                Keys(QString(QLatin1Char(*c)));
    }
    EXPECT_EQ(lines->TextMatrix(1, timeIn), "12:00");
    EXPECT_EQ(lines->TextMatrix(1, timeOut), "14:00");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("OvertimeDetail", "NIP = '55' and TimeIn = '1899-12-30 12:00:00' and TimeOut = '1899-12-30 14:00:00'"), 1)
        << Stored("select TimeIn || ' ' || TimeOut from OvertimeDetail").toStdString();
    EXPECT_EQ(lines->TextMatrix(1, timeIn), "12:00");
    {
        cardstore::Inputs inputs(*gConnect->ConnnectionObject());
        cardstore::PriceDay(inputs, QStringLiteral("55"), QDate(2026, 10, 15));
    }
    EXPECT_EQ(Stored("select OTHours || ' h ' || OTAmount from TimeCardHeader where TCID = 'T2026101555'"), "2 h 30000.0");
}

TEST_F(CardDoors, AnOvertimeLineTakesTheTypedNipAndTheGeneratorPaysItsWindow)
{
    // 1001 (HRN 150,000, overtime 20,000 an hour) worked 24 January 2028 08:00-20:00. The
    // clerk enters an order for that day on Daftar Over Time by keys: Ctrl+N, the date, the
    // line's NIP 1001 (Tab), 18:00 to 20:00, then 9999 on a second line, which is refused at
    // Save by name, nothing stored; retyped 1002, his line refused until its times are typed
    // (17:00 to 19:00), the order is saved with both lines. The
    // save gives his card the order's window at once, and the generator after it keeps it:
    // 2 hours from 18:00, 40,000 (without the order it would be 17:00-20:00, 3 hours).
    Person("1001", "HRN", 150000, 15000, 20000);
    Person("1002", "HRN", 150000, 15000, 20000);
    Card("T202801241001", "1001", "OUT", 150000, 15000, "08:00", "20:00");
    ui::ScopedMsgBoxResponder boxes;
    DataEditGrid* lines = NewOrderByKeys("1/24/2028");
    ASSERT_NE(lines, nullptr);
    QTableView* view = lines->FlexGrid();
    ASSERT_TRUE(QApplication::focusWidget() == view || view->isAncestorOf(QApplication::focusWidget()));
    const int nip = 4, timeIn = 5, timeOut = 6;   // grid columns from 1, the hidden ones counted
    ASSERT_EQ(view->currentIndex().column(), nip - 1);   // Tab lands on the line's first column shown
    // Each key to the widget that has the focus when it is pressed, as the clerk types.
    const auto type = [](const char* text) {
        for (const char* c = text; *c; ++c)
            Keys(QString(QLatin1Char(*c)));
    };
    type("1001");
    Press(Qt::Key_Tab);
    EXPECT_EQ(lines->TextMatrix(1, nip), "1001");
    ASSERT_EQ(view->currentIndex().column(), timeIn - 1);
    type("18:00");
    Press(Qt::Key_Tab);
    type("20:00");
    Press(Qt::Key_Tab);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, nip - 1)).center());
    type("9999");
    Press(Qt::Key_Tab);
    EXPECT_EQ(lines->TextMatrix(2, nip), "9999");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1) << Said(boxes);
    EXPECT_EQ(boxes.Last().prompt, "NIP 9999 tidak ada di Daftar Karyawan.");
    EXPECT_EQ(Count("OvertimeHeader"), 0);
    EXPECT_EQ(Count("OvertimeDetail"), 0);
    EXPECT_TRUE(Enabled("Save"));

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, nip - 1)).center());
    Press(Qt::Key_A, Qt::ControlModifier);
    type("1002");
    Press(Qt::Key_Tab);
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 2) << Said(boxes);
    EXPECT_EQ(boxes.Last().prompt, "Baris lembur NIP 1002: jam mulai (TimeIn) dan jam selesai (TimeOut) harus diisi.");
    EXPECT_EQ(Count("OvertimeDetail"), 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, timeIn - 1)).center());
    type("17:00");
    Press(Qt::Key_Tab);
    type("19:00");
    Press(Qt::Key_Tab);
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 2) << Said(boxes);
    EXPECT_EQ(Where("OvertimeDetail", "NIP = '1001' and Tanggal = '2028-01-24 00:00:00'"), 1);
    EXPECT_EQ(Where("OvertimeDetail", "NIP = '1002' and Tanggal = '2028-01-24 00:00:00'"), 1);
    EXPECT_EQ(Count("OvertimeDetail"), 2);
    // Reloaded, the line shows what was typed.
    EXPECT_EQ(lines->TextMatrix(1, nip), "1001");
    EXPECT_EQ(lines->TextMatrix(1, timeIn), "18:00");
    EXPECT_EQ(lines->TextMatrix(1, timeOut), "20:00");
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T202801241001' and OTHours = 2 and OTAmount = 40000"), 1)
        << Stored("select OTHours || ' ' || OTAmount from TimeCardHeader where TCID = 'T202801241001'").toStdString();

    CloseAll();
    CAbsen().AutoGenerated(QStringLiteral("202801"));
    EXPECT_TRUE(boxes.Last().prompt.startsWith("Selesai di generate")) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T202801241001' and OTHours = 2 and OTAmount = 40000"), 1)
        << Stored("select OTHours || ' ' || OTAmount from TimeCardHeader where TCID = 'T202801241001'").toStdString();
    EXPECT_EQ(Stored("select TimeInOT from TimeCardDetail where TCID = 'T202801241001'"), "1/24/2028 6:00:00 PM");
}

TEST_F(CardDoors, AnOvertimeLineWithItsTimeCellsLeftAsTheyOpenedIsRefusedAndNothingIsPriced)
{
    // H01 and H04 (HRN 100,000 a day, 20,000 an overtime hour) worked 24 January 2028,
    // H01 07:55-17:05 (no overtime), H04 07:55-20:05 (17:00-20:05, 3 h, 60,000); the 25th both
    // 08:00-17:00. On Daftar Over Time the clerk makes an order of the 24th with both NIPs and
    // leaves their time cells as they opened (empty), Ctrl+S: refused, naming H01's line;
    // nothing stored, the cards as they were (an order of no length was 24 hours: H01 5 h,
    // 100,000; H04 8 h, 160,000). Then he types 17:00-18:00 on both: H01 left at 17:05, 0 h;
    // H04 17:00-18:00, 1 h, 20,000. The payroll pays H01 200,000 and no overtime, H04
    // 200,000 and 20,000.
    Person("H01", "HRN", 100000, 0, 20000);
    Person("H04", "HRN", 100000, 0, 20000);
    Card("T20280124H01", "H01", "OUT", 100000, 0, "07:55", "17:05");
    Card("T20280124H04", "H04", "OUT", 100000, 0, "07:55", "20:05");
    Card("T20280125H01", "H01", "OUT", 100000, 0, "08:00", "17:00");
    Card("T20280125H04", "H04", "OUT", 100000, 0, "08:00", "17:00");
    {
        cardstore::Inputs inputs(*gConnect->ConnnectionObject());
        for (const char* nip : {"H01", "H04"})
            for (const int day : {24, 25})
                cardstore::PriceDay(inputs, QString::fromLatin1(nip), QDate(2028, 1, day));
    }
    const auto overtime = [this](const char* tcid) {
        return Stored(QStringLiteral("select OTHours || ' h ' || OTAmount from TimeCardHeader where TCID = '%1'")
                          .arg(QLatin1String(tcid)));
    };
    ASSERT_EQ(overtime("T20280124H01"), "0 h 0.0");
    ASSERT_EQ(overtime("T20280124H04"), "3 h 60000.0");
    ui::ScopedMsgBoxResponder boxes;
    DataEditGrid* lines = NewOrderByKeys("1/24/2028");
    ASSERT_NE(lines, nullptr);
    QTableView* view = lines->FlexGrid();
    const int nip = 4, timeIn = 5, timeOut = 6;   // grid columns from 1, the hidden ones counted
    ASSERT_EQ(view->currentIndex().column(), nip - 1);
    const auto type = [](const char* text) {
        for (const char* c = text; *c; ++c)
            Keys(QString(QLatin1Char(*c)));
    };
    const auto cell = [&](int row, int col) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row - 1, col - 1)).center());
    };
    // Each NIP typed, then Tab over the two time cells without a key typed in them.
    type("H01");
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    cell(2, nip);
    type("H04");
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    EXPECT_EQ(lines->TextMatrix(1, timeIn), "");
    EXPECT_EQ(lines->TextMatrix(2, timeOut), "");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1) << Said(boxes);
    EXPECT_EQ(boxes.Last().prompt, "Baris lembur NIP H01: jam mulai (TimeIn) dan jam selesai (TimeOut) harus diisi.");
    EXPECT_EQ(Count("OvertimeHeader"), 0);
    EXPECT_EQ(Count("OvertimeDetail"), 0);
    EXPECT_EQ(overtime("T20280124H01"), "0 h 0.0");
    EXPECT_EQ(overtime("T20280124H04"), "3 h 60000.0");
    EXPECT_TRUE(Enabled("Save"));

    for (const int row : {1, 2}) {
        cell(row, timeIn);
        type("17:00");
        Press(Qt::Key_Tab);
        type("18:00");
        Press(Qt::Key_Tab);
    }
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1) << Said(boxes);
    EXPECT_EQ(Count("OvertimeDetail"), 2);
    EXPECT_EQ(overtime("T20280124H01"), "0 h 0.0");
    EXPECT_EQ(overtime("T20280124H04"), "1 h 20000.0");
    CloseAll();

    CPayCheck().AutoGenerated(QStringLiteral("202801"));
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H01' and Salary = 200000 and Nz(WageOverTime, 0) = 0"), 1)
        << Stored("select Salary || ' ' || WageOverTime from Paycheck where EmployeeID = 'H01'").toStdString();
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H04' and Salary = 200000 and WageOverTime = 20000"), 1)
        << Stored("select Salary || ' ' || WageOverTime from Paycheck where EmployeeID = 'H04'").toStdString();
}

TEST_F(CardDoors, AnOvertimeLineWithoutItsStartIsRefusedWithOrWithoutItsNipAndNoNoonIsStored)
{
    // 55 (HRN 150,000, overtime 15,000 an hour) worked 15 October 2026 08:00-18:00, priced on
    // the working day 08:00-17:00: 1 hour of overtime, 15,000. On Daftar Over Time the clerk
    // types a line 55, no start, 18:00: refused naming 55. He clears the NIP and saves: the
    // line is refused all the same (stored, its empty start would read as 12:00 once 55 is
    // typed again: 12:00-18:00, 6 h, 90,000). 55 typed again: refused; nothing stored, the
    // card still 1 h, 15,000.
    Person("55", "HRN", 150000, 15000, 15000);
    Card("T2026101555", "55", "OUT", 150000, 15000, "08:00", "18:00");
    {
        cardstore::Inputs inputs(*gConnect->ConnnectionObject());
        cardstore::PriceDay(inputs, QStringLiteral("55"), QDate(2026, 10, 15));
    }
    const auto overtime = [this] {
        return Stored("select OTHours || ' h ' || OTAmount from TimeCardHeader where TCID = 'T2026101555'");
    };
    ASSERT_EQ(overtime(), "1 h 15000.0");
    ui::ScopedMsgBoxResponder boxes;
    DataEditGrid* lines = NewOrderByKeys("10/15/2026");
    ASSERT_NE(lines, nullptr);
    QTableView* view = lines->FlexGrid();
    const int nip = 4, timeIn = 5;   // grid columns from 1, the hidden ones counted
    ASSERT_EQ(view->currentIndex().column(), nip - 1);
    const auto type = [](const char* text) {
        for (const char* c = text; *c; ++c)
            Keys(QString(QLatin1Char(*c)));
    };
    const auto cell = [&](int col) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, col - 1)).center());
    };
    type("55");
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    type("18:00");
    Press(Qt::Key_Tab);
    EXPECT_EQ(lines->TextMatrix(1, timeIn), "");
    const QString missing = "Baris lembur %1: jam mulai (TimeIn) dan jam selesai (TimeOut) harus diisi.";
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1) << Said(boxes);
    EXPECT_EQ(boxes.Last().prompt, missing.arg("NIP 55"));

    cell(nip);
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Tab);
    ASSERT_EQ(lines->TextMatrix(1, nip), "");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 2) << Said(boxes);
    EXPECT_EQ(boxes.Last().prompt, missing.arg("tanpa NIP"));
    EXPECT_EQ(Count("OvertimeDetail"), 0);
    EXPECT_EQ(lines->TextMatrix(1, timeIn), "");

    cell(nip);
    type("55");
    Press(Qt::Key_Tab);
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 3) << Said(boxes);
    EXPECT_EQ(boxes.Last().prompt, missing.arg("NIP 55"));
    EXPECT_EQ(Count("OvertimeHeader"), 0);
    EXPECT_EQ(Count("OvertimeDetail"), 0);
    EXPECT_EQ(Where("OvertimeDetail", "TimeIn like '%12:00:00'"), 0);
    EXPECT_EQ(overtime(), "1 h 15000.0");
}

TEST_F(CardDoors, APlanRowTypedOnDaftarShiftKaryawanPricesTheDayAtItsSaveAndItsDeletePricesItBack)
{
    // 1001 (HRN 150,000, overtime 20,000 an hour, meal 15,000) worked 24 January 2028
    // 07:55-20:05, priced on the working day 08:00-17:00: 07:55-17:00 is 9.0833 normal hours,
    // 17:00-20:05 3 whole hours of overtime, 60,000. The clerk plans shift S1 (07:00-15:00)
    // for that day on Daftar Shift Karyawan by keys: 07:55-15:00 is 7.0833 normal hours and
    // 15:00-20:05 5 whole hours of overtime, 100,000, at the save, with no generator run. The
    // row deleted from the list: the working day's figures again. The day's price and meal
    // stay 150,000 and 15,000 throughout.
    Person("1001", "HRN", 150000, 15000, 20000);
    Card("T202801241001", "1001", "OUT", 150000, 15000, "07:55", "20:05");
    Execute("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('S1', '1899-12-30 07:00:00', '1899-12-30 15:00:00')");
    {
        cardstore::Inputs inputs(*gConnect->ConnnectionObject());
        cardstore::PriceDay(inputs, QStringLiteral("1001"), QDate(2028, 1, 24));
    }
    const auto figures = [] { return CardFigures(*gConnect->ConnnectionObject(), QStringLiteral("T202801241001")); };
    const QString workingDay = "9.0833 h, 3 h 60000, 150000 15000";
    ASSERT_EQ(figures(), workingDay);
    gMainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(gMainForm));
    ui::ScopedMsgBoxResponder boxes;
    ClickMenu("ShiftEmployee");
    auto* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    Press(Qt::Key_N, Qt::ControlModifier);
    auto* d = Active<DetailScreen>();
    ASSERT_NE(d, nullptr);
    d->FieldControl("NIP")->setFocus(Qt::TabFocusReason);
    Keys("1001");
    d->FieldControl("Tgl")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_A, Qt::ControlModifier);
    Keys("1/24/2028");
    d->FieldControl("ShiftCode")->setFocus(Qt::TabFocusReason);
    Keys("s1");
    Press(Qt::Key_Tab);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("ShiftEmployee", "NIP = '1001' and ShiftCode = 'S1' and Tgl like '2028-01-24 %'"), 1);
    EXPECT_EQ(figures(), "7.0833 h, 5 h 100000, 150000 15000");

    gMainForm->BringToFront(list);
    Click("Refresh");
    SelectRows(list->grid(), 1, 1);
    Click("Delete");
    Click("Save");
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Count("ShiftEmployee"), 0);
    EXPECT_EQ(figures(), workingDay);
}

// A day's sheet lists the cards of its further sheets too, each row showing its card's id,
// and its save keeps every row on its own sheet. 15 to 17 January 2030 (period 203001),
// every employee HRN: 1 (150,000 a day, meal 15,000), 11 (120,000, 12,000), 3001 (100,000,
// 10,000), 0042 (130,000, 13,000), H03 (90,000, 9,000). On the 17th's sheet the clerk sets
// 1's card of sheet -10 to A with a remark, types a remark on 3001's afternoon card of -1 and
// A on 0042's (each has his morning on the main sheet, PC, carrying the day). On the 16th's
// he gives 1's afternoon card of -10 to 11, whose afternoon it was (11's morning is on the
// main sheet; he has no card on -10). On the 15th's he gives 1's card of -1 to 11, who has
// his own there: refused, naming it. Sheet -1 of the 16th lists nothing of -10's. Then the
// generator and the payroll run.
TEST_F(CardIdentity, TheDaySheetKeepsEveryRowOnItsOwnSheetAndThePayIsTheHandFigure)
{
    Execute("INSERT INTO PeriodID (PeriodID, Tanggal, DateStart, DateEnd, Status, Ket) VALUES "
            "(3, '2030-01-17 00:00:00', '2030-01-15 00:00:00', '2030-01-17 00:00:00', '1', '203001')");
    Person("1", "HRN", 150000, 15000);
    Person("11", "HRN", 120000, 12000);
    Person("3001", "HRN", 100000, 10000);
    Person("0042", "HRN", 130000, 13000);
    Person("H03", "HRN", 90000, 9000);
    for (const char* sheet : {"T20300115", "T20300116", "T20300116-1", "T20300117"})
        Sheet(sheet);
    Card("T20300115-11", "1", "OUT", 150000, 15000, "08:00", "17:00");
    Card("T20300115-111", "11", "OUT", 120000, 12000, "08:00", "17:00");
    Card("T2030011611", "11", "PC", 120000, 12000, "08:00", "12:00");
    Card("T20300116-101", "1", "OUT", 150000, 15000, "13:00", "17:00");
    Card("T20300116-10H03", "H03", "OUT", 90000, 9000, "08:00", "17:00");
    Card("T20300117-101", "1", "OUT", 150000, 15000, "08:00", "17:00");
    Card("T203001173001", "3001", "PC", 100000, 10000, "07:00", "12:00");
    Card("T20300117-13001", "3001", "OUT", 0, 0, "13:00", "17:00");
    Card("T203001170042", "0042", "PC", 130000, 13000, "08:00", "12:00");
    Card("T20300117-10042", "0042", "OUT", 0, 0, "13:00", "17:00");
    const auto card = [this](const char* tcid) {
        return Stored(QStringLiteral("select NIP || ' ' || Status || ' ' || NormalAmount || ' ' || TotalUangMakan || ' ' || "
                                     "Nz(Keterangan, '') from TimeCardHeader where TCID = '%1'")
                          .arg(QString::fromLatin1(tcid)))
            .toStdString();
    };
    ui::ScopedMsgBoxResponder boxes;

    DataEditGrid* cards = OpenSheet("T20300117");
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->Rows() - 1, 6);   // five cards, and the row for a new one
    const int of1 = RowShowing(cards, "T20300117-101");
    const int of3001 = RowShowing(cards, "T20300117-13001");
    const int of0042 = RowShowing(cards, "T20300117-10042");
    ASSERT_GT(of1, 0);
    ASSERT_GT(of3001, 0);
    ASSERT_GT(of0042, 0);
    EXPECT_EQ(cards->TextMatrix(of3001, 3), "3001");   // the NIP beside the id tells nothing apart
    EXPECT_EQ(cards->TextMatrix(RowShowing(cards, "T203001173001"), 3), "3001");
    RetypeCell(cards, of1, 8, "A");
    RetypeCell(cards, of1, 10, "salah lembar");
    RetypeCell(cards, of3001, 10, "sore");
    RetypeCell(cards, of0042, 8, "A");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(card("T20300117-101"), "1 A 0.0 0.0 salah lembar");
    EXPECT_EQ(card("T20300117-13001"), "3001 OUT 0.0 0.0 sore");
    EXPECT_EQ(card("T20300117-10042"), "0042 A 0.0 0.0 ");
    EXPECT_EQ(card("T203001173001"), "3001 PC 100000.0 10000.0 ");
    EXPECT_EQ(card("T203001170042"), "0042 PC 130000.0 13000.0 ");
    EXPECT_EQ(Count("TimeCardHeader"), 10);
    EXPECT_EQ(cards->TextMatrix(RowShowing(cards, "T20300117-101"), 8), "A");

    cards = OpenSheet("T20300116");
    ASSERT_NE(cards, nullptr);
    RetypeCell(cards, RowShowing(cards, "T20300116-101"), 3, "11");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20300116-101' or NIP = '1' and TCID like 'T20300116%'"), 0);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20300116-1011' and NIP = '11'"), 1);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20300116-1011' and TimeIn = '2030-01-16 13:00:00'"), 1);
    EXPECT_EQ(card("T2030011611"), "11 PC 120000.0 12000.0 ");
    EXPECT_GT(RowShowing(cards, "T20300116-1011"), 0);

    cards = OpenSheet("T20300115");
    ASSERT_NE(cards, nullptr);
    RetypeCell(cards, RowShowing(cards, "T20300115-11"), 3, "11");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1) << Said(boxes);
    EXPECT_EQ(boxes.Last().prompt, "Kartu T20300115-111 untuk NIP 11 sudah ada di lembar ini.");
    EXPECT_EQ(card("T20300115-11"), "1 OUT 150000.0 15000.0 ");
    EXPECT_EQ(card("T20300115-111"), "11 OUT 120000.0 12000.0 ");
    CloseAll();

    // Sheet -1 of the 16th holds no card: H03's of -10 begins as its cards would, and is not one.
    cards = OpenSheet("T20300116-1");
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->Rows() - 1, 1);
    EXPECT_EQ(RowShowing(cards, "T20300116-10H03"), -1);
    EXPECT_EQ(card("T20300116-10H03"), "H03 OUT 90000.0 9000.0 ");
    EXPECT_EQ(Where("TimeCardHeader", "NIP = 'H03'"), 1);
    CloseAll();

    CAbsen().AutoGenerated(QStringLiteral("203001"));
    ASSERT_EQ(boxes.Count(), 2) << Said(boxes);
    EXPECT_TRUE(boxes.Last().prompt.startsWith("Selesai di generate")) << Said(boxes);
    CPayCheck().AutoGenerated(QStringLiteral("203001"));
    // 1: the 15th (150,000 + 15,000), the 16th absent (his afternoon was 11's), the 17th A.
    // 11: the 15th and the 16th, each once; the 17th absent. 3001 and 0042: the 17th once,
    // their mornings carrying it. H03: the 16th.
    const struct {
        const char* nip;
        double salary, meal;
        int in, alpha;
    } paid[] = {{"1", 150000, 15000, 1, 2},    {"11", 240000, 24000, 2, 1}, {"3001", 100000, 10000, 1, 2},
                {"0042", 130000, 13000, 1, 2}, {"H03", 90000, 9000, 1, 2}};
    for (const auto& p : paid)
        EXPECT_EQ(Stored(QStringLiteral("select Salary || ' ' || TMakan || ' ' || DayIN || ' ' || DayAlpha from Paycheck "
                                        "where EmployeeID = '%1' and PayPeriod = '203001'").arg(QLatin1String(p.nip))),
                  QStringLiteral("%1 %2 %3 %4").arg(QString::number(p.salary, 'f', 1), QString::number(p.meal, 'f', 1))
                      .arg(p.in).arg(p.alpha))
            << p.nip;
}

// How a card came to be is the program's own record: the day sheet shows it and lets nothing
// be typed over it. 11 worked 08:00-17:00 on 17 January 2030 and a supervisor set his day to
// A; on the sheet the clerk clicks the card's origin and types "Generated", Ctrl+S. 11's
// clock-in that morning is still refused: the correction stands.
TEST_F(CardIdentity, ANipTypedWithABlankIsTheEmployeeItNamesAtEveryDoorAndHisDayIsPaid)
{
    // Daily staff of period 202801: H09 150,000 + meal 15,000, H11 120,000 + 12,000, H12
    // 130,000 + 13,000, H14 140,000 + 14,000. On the 24th's sheet H11 worked 08:00-17:00. The
    // clerk adds a row "H09 " (a trailing blank the grid does not show) with status OUT, and
    // types "H12 " over H11's NIP; on System > Time Card Header he makes the 25th's card of
    // " H14", OUT. Each card is stored under the employee's NIP as the employee list holds it,
    // priced, and the payroll pays each his day: 150,000 + 15,000, 130,000 + 13,000 and
    // 140,000 + 14,000.
    Person("H09", "HRN", 150000, 15000);
    Person("H11", "HRN", 120000, 12000);
    Person("H12", "HRN", 130000, 13000);
    Person("H14", "HRN", 140000, 14000);
    Sheet("T20280124");
    Card("T20280124H11", "H11", "OUT", 120000, 12000, "08:00", "17:00");
    ui::ScopedMsgBoxResponder boxes;
    DataEditGrid* cards = OpenSheet("T20280124");
    ASSERT_NE(cards, nullptr);
    const int added = cards->Rows() - 1;
    TypeCell(cards, added, 3, "H09 ");
    RetypeCell(cards, added, 8, "OUT");
    RetypeCell(cards, SheetRow(cards, "H11"), 3, "H12 ");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H09' and NIP = 'H09' COLLATE BINARY and Status = 'OUT' and "
                                      "NormalAmount = 150000 and TotalUangMakan = 15000"), 1);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H12' and NIP = 'H12' COLLATE BINARY and NormalAmount = 130000 "
                                      "and TotalUangMakan = 13000"), 1);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20280124H12' and TimeIn = '2028-01-24 08:00:00'"), 1);
    CloseAll();

    DetailScreen* d = OpenDetail(OpenList("TimeCardHeader"), 0);
    ASSERT_NE(d, nullptr);
    Fill(d, {{"TCID", "T20280125"}, {"NIP", " H14"}, {"Status", "OUT"}});
    Click("Save");
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280125H14' and NIP = 'H14' COLLATE BINARY and NormalAmount = 140000 "
                                      "and TotalUangMakan = 14000"), 1);

    CPayCheck().AutoGenerated(QStringLiteral("202801"));
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H09' and Salary = 150000 and TMakan = 15000 and DayIN = 1"), 1);
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H12' and Salary = 130000 and TMakan = 13000 and DayIN = 1"), 1);
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H14' and Salary = 140000 and TMakan = 14000 and DayIN = 1"), 1);
    EXPECT_EQ(Where("Paycheck", "EmployeeID = 'H11' and Salary = 0 and TMakan = 0"), 1);
}

// A NIP typed with blanks on a further sheet's grid is the employee it names before his
// card's id is made. Daftar Absensi Karyawan, Ctrl+N, sheet T20261111-1, a row " 90 " OUT,
// Ctrl+S: his card is T20261111-190, paid his day (150,000 + 15,000). On the stored sheet
// T20261112-1 a row "b7 " OUT is b7's card T20261112-1b7; "b7" typed on a further row is
// refused as his second card there, and the sheet keeps one card of his.
TEST_F(CardIdentity, ANipTypedWithBlanksOnAFurtherSheetsGridGivesTheCardItsSheetAndNip)
{
    Person("90", "HRN", 150000, 15000);
    Person("b7", "HRN", 120000, 12000);
    Sheet("T20261112-1");
    ui::ScopedMsgBoxResponder boxes;
    gMainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(gMainForm));
    OpenList("TimeCardManager");
    Press(Qt::Key_N, Qt::ControlModifier);
    auto* d = Active<DetailScreen>();
    ASSERT_NE(d, nullptr);
    d->FieldControl("TCID")->setFocus(Qt::TabFocusReason);
    Keys("T20261111-1");
    DataEditGrid* cards = qobject_cast<MasterScreen*>(d)->ChildGrid(0);
    ASSERT_NE(cards, nullptr);
    const int first = cards->Rows() - 1;
    RetypeCell(cards, first, 3, " 90 ");
    RetypeCell(cards, first, 8, "OUT");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Count("TimeCardHeader"), 1);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20261111-190' and NIP = '90' COLLATE BINARY and NormalAmount = 150000 and "
                                      "TotalUangMakan = 15000"),
              1);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20261111-190'"), 1);
    CloseAll();

    cards = OpenSheet("T20261112-1");
    ASSERT_NE(cards, nullptr);
    int added = cards->Rows() - 1;
    TypeCell(cards, added, 3, "b7 ");
    RetypeCell(cards, added, 8, "OUT");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Stored("select TCID & '|' & NIP from TimeCardHeader where NIP = 'b7'"), "T20261112-1b7|b7");
    added = cards->Rows() - 1;
    TypeCell(cards, added, 3, "b7");
    RetypeCell(cards, added, 8, "OUT");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1) << Said(boxes);
    EXPECT_EQ(boxes.Last().prompt, "Kartu T20261112-1b7 untuk NIP b7 sudah ada di lembar ini.");
    EXPECT_EQ(Where("TimeCardHeader", "NIP = 'b7'"), 1);
}

// Daftar Absensi Karyawan on 2 March 2026 with its further sheets -1, -10 and -11, every
// employee HRN (1, 11, 0042 and 042): 11's card of -1 is T20260302-111 and 0042's is
// T20260302-10042, ids that begin as -11's and -10's cards do. Sheet -11 lists its own two
// cards, -10 its own two, and the clerk's remark on 0042's row of -10 lands on his card of
// -10, his card of -1 as it was; the day's sheet lists every card of the day.
TEST_F(CardIdentity, AFurtherSheetsGridListsAndEditsItsOwnCardsOnly)
{
    Execute("INSERT INTO PeriodID (PeriodID, Tanggal, DateStart, DateEnd, Status, Ket) VALUES "
            "(2, '2026-03-03 00:00:00', '2026-03-02 00:00:00', '2026-03-03 00:00:00', '1', '202603')");
    Person("1", "HRN", 150000, 15000);
    Person("11", "HRN", 120000, 12000);
    Person("0042", "HRN", 130000, 13000);
    Person("042", "HRN", 110000, 11000);
    for (const char* sheet : {"T20260302", "T20260302-1", "T20260302-10", "T20260302-11"})
        Sheet(sheet);
    Card("T20260302-111", "11", "PC", 120000, 12000, "07:00", "12:00");
    Card("T20260302-11", "1", "PC", 150000, 15000, "07:00", "12:00");
    Card("T20260302-10042", "0042", "PC", 130000, 13000, "07:00", "12:00");
    Card("T20260302-100042", "0042", "OUT", 0, 0, "13:00", "17:00");
    Card("T20260302-101", "1", "OUT", 0, 0, "13:00", "17:00");
    Card("T20260302-1111", "11", "OUT", 0, 0, "13:00", "17:00");
    Card("T20260302-11042", "042", "OUT", 110000, 11000, "08:00", "17:00");
    const auto listed = [](DataEditGrid* cards) {
        QStringList ids;
        for (int r = 1; r < cards->Rows() - 1; ++r)   // the last row is the one for a new card
            ids << cards->TextMatrix(r, 2);
        return ids.join(QLatin1Char(' ')).toStdString();
    };
    ui::ScopedMsgBoxResponder boxes;
    DataEditGrid* cards = OpenSheet("T20260302-11");
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(listed(cards), "T20260302-1111 T20260302-11042");
    CloseAll();

    cards = OpenSheet("T20260302-10");
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(listed(cards), "T20260302-100042 T20260302-101");
    RetypeCell(cards, SheetRow(cards, "0042"), 10, "pulang 17:00");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Stored("select Keterangan from TimeCardHeader where TCID = 'T20260302-100042'"), "pulang 17:00");
    EXPECT_EQ(Stored("select NIP || ' ' || Status || ' ' || NormalAmount || ' ' || Nz(Keterangan, '') from TimeCardHeader "
                     "where TCID = 'T20260302-10042'"),
              "0042 PC 130000.0 ");
    CloseAll();

    cards = OpenSheet("T20260302");
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(listed(cards), "T20260302-111 T20260302-11 T20260302-10042 T20260302-100042 T20260302-101 T20260302-1111 "
                             "T20260302-11042");
    EXPECT_EQ(Count("TimeCardHeader"), 7);
}

TEST_F(CardIdentity, TheHoursOnTheDaySheetAndTheOvertimeOnTimeCardDetailAreShownAndNeverTyped)
{
    // H1 (203,000 a day, 20,000 an overtime hour) worked 08:00-17:00 on the 24th, priced 9
    // hours and no overtime. The clerk types 2 into OTHours and 4 into NormalHours on the day
    // sheet, and 17:00-19:00 into the overtime times of Time Card Detail: nothing is taken,
    // the card stays as it is.
    Person("H1", "HRN", 203000, 0, 20000);
    Sheet("T20280124");
    Card("T20280124H1", "H1", "OUT", 203000, 0, "08:00", "17:00");
    ui::ScopedMsgBoxResponder boxes;
    DataEditGrid* cards = OpenSheet("T20280124");
    ASSERT_NE(cards, nullptr);
    const int row = SheetRow(cards, "H1");
    ASSERT_GT(row, 0);
    QTableView* view = cards->FlexGrid();
    for (const auto& [column, typed] : {std::pair{4, "4"}, std::pair{5, "2"}}) {
        const QModelIndex cell = view->model()->index(row - 1, column - 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        EXPECT_EQ(cards->ActiveEditor(), nullptr);
        Keys(QString::fromLatin1(typed));
    }
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H1' and NormalHours = 0 and OTHours = 0 and OTAmount = 0 and "
                                      "NormalAmount = 203000 and Origin = 'Punched'"), 1);
    CloseAll();

    DetailScreen* d = OpenCard("TimeCardDetail", "T20280124H1");
    ASSERT_NE(d, nullptr);
    for (const char* overtime : {"TimeInOT", "TimeOutOT"}) {
        auto* box = qobject_cast<QDateTimeEdit*>(d->FieldControl(QString::fromLatin1(overtime)));
        ASSERT_NE(box, nullptr);
        const QDateTime shown = box->dateTime();
        TypeOnCard(d, overtime, overtime == std::string("TimeInOT") ? "17:00" : "19:00");
        EXPECT_EQ(box->dateTime(), shown) << overtime;
    }
    EXPECT_TRUE(qobject_cast<QLineEdit*>(d->FieldControl("ShiftCode"))->isReadOnly());
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T20280124H1' and OTHours = 0 and OTAmount = 0"), 1);
}

TEST_F(CardIdentity, TheOriginOfACardIsShownOnTheDaySheetAndNeverTyped)
{
    Person("11", "HRN", 120000, 12000);
    Sheet("T20300117");
    Card("T2030011711", "11", "A", 0, 0, "08:00", "17:00", "Corrected");
    ui::ScopedMsgBoxResponder boxes;
    DataEditGrid* cards = OpenSheet("T20300117");
    ASSERT_NE(cards, nullptr);
    const int row = RowShowing(cards, "T2030011711");
    ASSERT_GT(row, 0);
    EXPECT_EQ(cards->TextMatrix(row, 11), "Corrected");
    QTableView* view = cards->FlexGrid();
    const QModelIndex origin = view->model()->index(row - 1, 10);
    view->scrollTo(origin);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(origin).center());
    EXPECT_EQ(cards->ActiveEditor(), nullptr);
    Keys(QStringLiteral("Generated"));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << Said(boxes);
    EXPECT_EQ(cards->TextMatrix(row, 11), "Corrected");
    EXPECT_EQ(Where("TimeCardHeader", "TCID = 'T2030011711' and Status = 'A' and Origin = 'Corrected'"), 1);

    const cardstore::PunchVerdict in = Punch("11", true, "T20300117", "07:55");
    EXPECT_FALSE(in.written);
    EXPECT_EQ(in.message, "Kartu T2030011711 sudah dikoreksi supervisor, tidak bisa absen.");
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T2030011711' and TimeIn = '2030-01-17 08:00:00'"), 1);
}

// March paid: L01 (HRN, 110,000 a day) worked 2 and 3 March, paid 220,000 by his March pay
// check; he is deleted as a leaver. On the day sheet of 2 March the clerk types ALPHA over
// his card's status and saves; on System > Time Card Header he deletes his 3 March card
// (Del, Yes, Save). Both refused in words; his cards stay as they were paid.
TEST_F(CardIdentity, ALeaversPaidCardIsRefusedOnTheDaySheetAndTimeCardHeader)
{
    Execute("INSERT INTO PeriodID (PeriodID, Tanggal, DateStart, DateEnd, Status, Ket) VALUES "
            "(2, '2026-03-31 00:00:00', '2026-03-01 00:00:00', '2026-03-31 00:00:00', '1', '202603')");
    Person("L01", "HRN", 110000, 0);
    Person("H1", "HRN", 150000, 0);
    Sheet("T20260302");
    Card("T20260302L01", "L01", "OUT", 110000, 0, "08:00", "17:00");
    Card("T20260302H1", "H1", "OUT", 150000, 0, "08:00", "17:00");
    Card("T20260303L01", "L01", "OUT", 110000, 0, "08:00", "17:00");
    Execute("UPDATE TimeCardDetail SET BeriUangMakan = 0");
    Execute("INSERT INTO Paycheck (PaycheckNo, EmployeeID, Nama, PayPeriod, PayType, Marital, PeriodStart, PeriodEnd, "
            "Salary, DayIN, GrossIncome, NetIncome) VALUES ('202603-0001', 'L01', 'L01', '202603', 'HRN', 'TK', "
            "'2026-03-01 00:00:00', '2026-03-31 00:00:00', 220000, 2, 220000, 220000)");
    ui::ScopedMsgBoxResponder boxes;
    {
        ::Employee leaver;
        ASSERT_TRUE(leaver.Load(Variant(QStringLiteral("L01"))));
        leaver.Delete();
        ASSERT_TRUE(leaver.Save()) << Said(boxes);
    }
    // His two cards as paid: OUT, 110,000, their clock-time rows.
    const auto asPaid = [this] {
        return Where("TimeCardHeader", "NIP = 'L01' and Status = 'OUT' and NormalAmount = 110000 and TCID in "
                                       "(select TCID from TimeCardDetail)");
    };
    const int paid = 2;
    ASSERT_EQ(asPaid(), paid);
    const auto refusal = [](const char* tcid) {
        return QStringLiteral("Kartu %1 milik NIP L01, yang sudah tidak ada di Daftar Karyawan: kartu karyawan yang sudah "
                              "dihapus tetap seperti saat dibayar, tidak bisa diubah, dipindah atau dihapus.")
            .arg(QLatin1String(tcid));
    };

    DataEditGrid* cards = OpenSheet("T20260302");
    ASSERT_NE(cards, nullptr);
    const int row = SheetRow(cards, "L01");
    ASSERT_GT(row, 0);
    RetypeCell(cards, row, 8, "ALPHA");
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_GE(boxes.Count(), 1) << Said(boxes);
    EXPECT_TRUE(boxes.Last().prompt.contains(refusal("T20260302L01"))) << Said(boxes);
    EXPECT_EQ(asPaid(), paid);
    CloseAll();

    const int before = boxes.Count();
    DeleteFromList("TimeCardHeader", "T20260303L01", boxes);
    ASSERT_GT(boxes.Count(), before + 1) << Said(boxes);
    EXPECT_TRUE(boxes.Last().prompt.contains(refusal("T20260303L01"))) << Said(boxes);
    EXPECT_EQ(asPaid(), paid);
    EXPECT_EQ(Where("TimeCardDetail", "TCID = 'T20260303L01'"), 1);
    CloseAll();
}
