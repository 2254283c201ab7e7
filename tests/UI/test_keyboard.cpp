// The program by keyboard alone, inside the real main window: the toolbar's commands on
// their keys, Enter on a list row, the lookup boxes that keep a typed code and refuse any
// other, the list that shows a detail screen's save at once, and the Tab order of every
// detail screen.

#include "test_screens_support.h"

#include "attendance/cabsen.h"
#include "attendance/frmAbsenGen.h"
#include "ado/transaction.h"
#include "Employee.h"
#include "payroll/cpaycheck.h"
#include "cardstore.h"
#include "paycheckmatch.h"
#include "kit/find/frmFind.h"
#include "kit/pick/frmPilihan.h"
#include "kit/toolbar/commandkeys.h"
#include "kit/screens/masterscreen.h"
#include "payroll/frmPaycheck.h"
#include "payroll/frmRinciPph21.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QListWidget>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <QRegularExpression>
#include <functional>
#include <memory>

namespace {

using screentest::ScreenFixture;

class Keyboard : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        MainWindowInFront();
    }

    // The menu tree reached by F6, walked down by the arrow keys (Right opens a group) to the
    // node of the key, and Enter on it.
    static void OpenFromTree(const QString& key)
    {
        TreeView* tree = gMainForm->mtMenus->MenuTreeView();
        Press(Qt::Key_F6);
        ASSERT_TRUE(tree->hasFocus());
        Press(Qt::Key_Home);
        for (int i = 0; i < 200 && TreeView::NodeKey(tree->currentItem()) != key; ++i) {
            QTreeWidgetItem* node = tree->currentItem();
            Press(node->childCount() > 0 && !node->isExpanded() ? Qt::Key_Right : Qt::Key_Down);
        }
        ASSERT_EQ(TreeView::NodeKey(tree->currentItem()), key);
        Press(Qt::Key_Return);
    }
    // A new record's first two fields typed by keys: its code, Tab, its name.
    static void TypeCodeAndName(const QString& code, const QString& name)
    {
        Keys(code);
        Press(Qt::Key_Tab);
        Keys(name);
    }
    static bool TreeHasFocus()
    {
        return QApplication::focusWidget() == gMainForm->mtMenus->MenuTreeView();
    }
    // The fields the Tab key visits from the one that has the focus, until one comes round
    // again (a date box takes a Tab for each of its parts).
    static QStringList TabWalk(DetailScreen* d)
    {
        QStringList walk;
        for (int presses = 0; presses < 200; ++presses) {
            const QString field = FocusedField(d);
            if (field.isEmpty())
                break;
            if (walk.isEmpty() || walk.back() != field) {
                if (walk.contains(field))
                    break;
                walk << field;
            }
            Press(Qt::Key_Tab);
        }
        return walk;
    }
    // Tab until the focus is in the field.
    static void TabTo(DetailScreen* d, const QString& field)
    {
        for (int i = 0; i < 60 && FocusedField(d) != field; ++i)
            Press(Qt::Key_Tab);
        ASSERT_EQ(FocusedField(d), field);
    }
    // Period 202612 (December 2026) and a pay check of it for each of `employees`.
    void DecemberPaidTo(const QString& employees)
    {
        Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES "
                               "(1, '202612', '2026-12-01 00:00:00', '2026-12-31 00:00:00')"));
        for (const QString& nip : employees.split(QLatin1Char(' ')))
            Execute(QStringLiteral("INSERT INTO Paycheck (EmployeeID, PayPeriod) VALUES (?, '202612')"), {nip});
    }
    // Budi (1001, daily 203,000, 20,000 an overtime hour, no meal) and his card of 1 December
    // 2026 from 08:00 to 17:00 and `overtime` whole hours more (from 17:00 on the card when he
    // has any), opened by keys: the tree's Time Card Detail list, Enter on its row. Null when
    // no form opens.
    DetailScreen* BudisCardOpened(int overtime)
    {
        using rekamor::Variant;
        Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, GP, RateOT, EmpType, TMakan) VALUES "
                               "('1001', 'Budi', 203000, 20000, 'HRN', 0)"));
        Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, "
                               "Status, TotalUangMakan, Origin) VALUES ('T202612011001', '1001', 9, ?, 203000, ?, "
                               "'OUT', 0, 'Punched')"),
                {Variant(overtime), Variant(overtime * 20000.0)});
        const Variant out(QStringLiteral("2026-12-01 %1:00:00").arg(17 + overtime));
        Execute(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeINOT, TimeOutOT, "
                               "BeriUangMakan) VALUES ('T202612011001', '2026-12-01 00:00:00', '2026-12-01 08:00:00', ?, "
                               "?, ?, 0)"),
                {out, overtime ? Variant(QStringLiteral("2026-12-01 17:00:00")) : Variant::null(),
                 overtime ? out : Variant::null()});
        OpenFromTree(QStringLiteral("TimeCardDetail"));
        auto* list = Active<ListScreen>();
        if (!list)
            return nullptr;
        list->grid()->FlexGrid()->setFocus();
        Press(Qt::Key_Return);
        return Active<DetailScreen>();
    }
    // Shift S1 (08:00-17:00), period 202603 and the daily employee `nip` (150,000 a day,
    // 20,000 an overtime hour, meal 15,000), when `hire` is set.
    void S1March(const QStringList& hire)
    {
        Execute(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('S1', '1899-12-30 08:00:00', "
                               "'1899-12-30 17:00:00')"));
        Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES "
                               "(1, '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00')"));
        for (const QString& nip : hire)
            Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan) VALUES "
                                   "(?, ?, 'HRN', 150000, 20000, 15000)"),
                    {nip, QStringLiteral("Karyawan ") + nip});
    }
    // Employee `nip` planned on S1 on `day` and punched 07:55-20:05, priced on S1's 17:00 end:
    // 3 hours of overtime, 60,000.
    void S1Day(const QString& nip, const QDate& day)
    {
        const QString date = day.toString(Qt::ISODate);
        const QString tcid = QStringLiteral("T") + day.toString(QStringLiteral("yyyyMMdd")) + nip;
        Execute(QStringLiteral("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES (?, ?, 'S1')"),
                {nip, date + QStringLiteral(" 00:00:00")});
        Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, "
                               "OTAmount, TotalUangMakan, Origin) VALUES (?, ?, 'OUT', 9.0833, 3, 150000, 60000, 15000, "
                               "'Punched')"),
                {tcid, nip});
        Execute(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeINOT, TimeOutOT, "
                               "ShiftCode, BeriUangMakan) VALUES (?, ?, ?, ?, ?, ?, 'S1', -1)"),
                {tcid, date + QStringLiteral(" 00:00:00"), date + QStringLiteral(" 07:55:00"),
                 date + QStringLiteral(" 20:05:00"), date + QStringLiteral(" 17:00:00"), date + QStringLiteral(" 20:05:00")});
    }
    // 11 employees planned on S1 and punched every day of March: 341 days, more than a save
    // prices in its transaction.
    void ElevenOnS1EveryDayOfMarch()
    {
        QStringList staff;
        for (int e = 1; e <= 11; ++e)
            staff << QString::number(4000 + e);
        S1March(staff);
        for (const QString& nip : staff)
            for (int day = 1; day <= 31; ++day)
                S1Day(nip, QDate(2026, 3, day));
    }
    // Master Data > Shift, the first shift opened by Return, its TimeOut typed 7:00 PM, Ctrl+S.
    void S1EndsAt7PmByKeys()
    {
        menudispatch::Dispatch(QStringLiteral("Shift"));
        auto* list = Active<ListScreen>();
        ASSERT_NE(list, nullptr);
        list->grid()->FlexGrid()->setFocus();
        ASSERT_EQ(CurrentCell(list, 1), "S1");
        Press(Qt::Key_Return);
        auto* d = Active<DetailScreen>();
        ASSERT_NE(d, nullptr);
        TabTo(d, QStringLiteral("TimeOut"));
        Press(Qt::Key_End);
        Keys(QStringLiteral("7:00 PM"));
        Press(Qt::Key_Tab);
        Press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(Where(QStringLiteral("Shift"), QStringLiteral("Code = 'S1' AND Mid(TimeOut, 12) = '19:00:00'")), 1);
    }
    static QString Shown(DetailScreen* d, const char* field)
    {
        QWidget* c = d->FieldControl(QString::fromLatin1(field));
        if (auto* box = qobject_cast<QComboBox*>(c))
            return box->currentText();
        if (auto* box = qobject_cast<MaskEdBox*>(c))
            return box->Text();
        if (auto* box = qobject_cast<QLineEdit*>(c))
            return box->text();
        return QStringLiteral("<%1>").arg(QString::fromLatin1(field));
    }
    // The texts of a grid column (1 = first), and the current row's text in it.
    static QStringList Column(ListScreen* list, int col)
    {
        QStringList texts;
        for (int r = 1; r < list->grid()->Rows(); ++r)
            texts << list->grid()->TextMatrix(r, col);
        return texts;
    }
    // The screen of a menu entry, opened with no other screen open; nullptr for a group, for
    // the wizard (a dialog of its own) and for a command that had nothing to show.
    QMdiSubWindow* OpenAlone(const menuentries::MenuEntry& e)
    {
        if (e.IsGroup() || e.key == QLatin1String("GenerateAbsensi"))
            return nullptr;
        CloseAll();
        QApplication::processEvents();
        menudispatch::Dispatch(e.key);
        QApplication::processEvents();
        return gMainForm->MdiArea()->activeSubWindow();
    }
    // The wizard opened from the tree, its steps worked as WhenWizardShows was told.
    static void RunWizard()
    {
        OpenFromTree(QStringLiteral("GenerateAbsensi"));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    static QString HoursMinutes(const QDateTimeEdit* box) { return box->time().toString(QStringLiteral("HH:mm")); }
    // Generate Data Absen of period `code` for the whole staff, 08:00-17:00 OUT.
    static void PresenceRun(const QString& code)
    {
        CAbsen presence;
        presence.SetTimeIn(variant::TimeSerial(8, 0, 0));
        presence.SetTimeOut(variant::TimeSerial(17, 0, 0));
        presence.SetStatus(QStringLiteral("OUT"));
        presence.AutoGenerated(code);
    }
    // The wizard by keys for one employee's days: step 1 `nip` typed, step 2 the days `first`
    // to `last` (M/d/yyyy) and, when given, the clock-out `out` (HH:mm), then Proses. Gives
    // back the period step 2 chose and the clock-out it showed.
    struct WizardRun {
        QString period, out;
    };
    static WizardRun RunWizardForOne(const QString& nip, const QString& first, const QString& last,
                                     const QString& out = QString());
    // A button pressed by keys: the focus put on it, then Space.
    static void ClickByKeys(QAbstractButton* button)
    {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
    }
    // The wizard's fixture: a period of three days, two employees, and the general shift G
    // that the wizard proposes.
    void SeedThreeDaysOfTwo()
    {
        Execute(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES "
                               "('G', '1899-12-30 08:00:00', '1899-12-30 17:00:00')"));
        Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES "
                               "(1, '202612', '2026-12-01 00:00:00', '2026-12-03 00:00:00')"));
        Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, EmpType, GP) VALUES "
                               "('E001', 'Budi', 'HRN', 100000), ('E002', 'Sari', 'HRN', 100000)"));
    }
    // A month to generate and pay: the general shift G (08:00-17:00), period `code` from `first`
    // to `last` (yyyy-MM-dd), PTKP TK 54,000,000 (no tax at these wages), 5 % above it.
    void SeedMonthToPay(const QString& code, const QString& first, const QString& last)
    {
        Execute(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('G', '1899-12-30 08:00:00', "
                               "'1899-12-30 17:00:00')"));
        Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES (1, ?, ?, ?)"),
                {code, first + QStringLiteral(" 00:00:00"), last + QStringLiteral(" 00:00:00")});
        Execute(QStringLiteral("INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 54000000)"));
        Execute(QStringLiteral("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 1e12, 0.05)"));
    }
    // The cards from `in` to `out` (hh:mm) of their own day.
    int CardsFromTo(const QString& in, const QString& out)
    {
        return Where(QStringLiteral("TimeCardDetail"),
                     QStringLiteral("Mid(TimeIn, 12) = '%1:00' AND Mid(TimeOut, 12) = '%2:00' "
                                    "AND Left(TimeOut, 10) = Left(Tanggal, 10)")
                         .arg(in, out));
    }
    static QString CurrentCell(ListScreen* list, int col)
    {
        const int r = list->grid()->FlexGrid()->currentIndex().row() + 1;
        return list->grid()->TextMatrix(r, col);
    }
};

TEST_F(Keyboard, CodeTableRowIsCreatedSavedFoundEditedAndDeletedWithoutAMouse)
{
    Execute(QStringLiteral("INSERT INTO Departments (DeptCode, DeptName) VALUES ('ADM', 'Administrasi')"));

    // The menu tree: down to Master Data, open it, down to Perusahaan, open it, down to
    // Departments, Enter.
    TreeView* tree = gMainForm->mtMenus->MenuTreeView();
    tree->setFocus();
    tree->setCurrentItem(tree->Node(QStringLiteral("a0")));
    for (int key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down,
                    Qt::Key_Down, Qt::Key_Return})
        Press(key);
    auto* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->objectName(), "frmDepartmentsList");
    EXPECT_FALSE(gMainForm->tlBar->Button(QStringLiteral("Print"))->isEnabled());   // nothing to print here

    // Ctrl+N: a new department, typed and saved with Ctrl+S.
    Press(Qt::Key_N, Qt::ControlModifier);
    auto* d = Active<DetailScreen>();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->objectName(), "frmDepartments");
    TypeCodeAndName(QStringLiteral("PRD"), QStringLiteral("Produksi"));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Where(QStringLiteral("Departments"), QStringLiteral("DeptCode = 'PRD' AND DeptName = 'Produksi'")), 1);
    EXPECT_EQ(d->EnableAttributes(), screentest::DetailClean);
    // The list shows it at once, its row current.
    EXPECT_TRUE(Column(list, 1).contains(QStringLiteral("PRD")));
    EXPECT_EQ(CurrentCell(list, 1), "PRD");

    // Ctrl+W closes the detail screen; the list is in front again, its grid taking the keys.
    Press(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(Active<ListScreen>(), list);
    EXPECT_EQ(OpenWindows(), 1);
    EXPECT_TRUE(list->grid()->isAncestorOf(QApplication::focusWidget()) || list->grid() == QApplication::focusWidget());

    // Ctrl+F drops down the search fields; Enter takes the first, the find dialog takes the
    // text, Tab reaches OK and Space presses it.
    screentest::WhenDialogShows([](QWidget* w) {
        auto* dialog = qobject_cast<frmFind*>(w);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->Text1, QStringLiteral("prd"));
        QTest::keyClick(dialog->Text1, Qt::Key_Tab);
        EXPECT_EQ(dialog->focusWidget(), dialog->cmdOK);
        QTest::keyClick(dialog->cmdOK, Qt::Key_Space);
    });
    Press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    Press(Qt::Key_Return);
    EXPECT_EQ(Column(list, 1), QStringList{"PRD"});
    // The dialog gone, the main window is the active one again.
    gMainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(gMainForm));

    // Enter on the row opens it; the name is edited and saved, and the list shows it.
    list->grid()->FlexGrid()->setFocus();
    Press(Qt::Key_Return);
    d = Active<DetailScreen>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Shown(d, "DeptCode"), "PRD");
    TabTo(d, QStringLiteral("DeptName"));
    Press(Qt::Key_A, Qt::ControlModifier);
    Keys(QStringLiteral("Produksi Dua"));
    // Escape asks, and Yes goes back to the stored name; typed again and saved.
    DroppingChanges([] { Press(Qt::Key_Escape); });
    EXPECT_EQ(Shown(d, "DeptName"), "Produksi");
    EXPECT_EQ(d->EnableAttributes(), screentest::DetailClean);
    TabTo(d, QStringLiteral("DeptName"));
    Press(Qt::Key_A, Qt::ControlModifier);
    Keys(QStringLiteral("Produksi Dua"));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Where(QStringLiteral("Departments"), QStringLiteral("DeptName = 'Produksi Dua'")), 1);
    EXPECT_EQ(CurrentCell(list, 2), "Produksi Dua");
    Press(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(Active<ListScreen>(), list);

    // F5 shows the whole table again; Delete asks, then Ctrl+S stores the deletion.
    Press(Qt::Key_F5);
    EXPECT_EQ(Column(list, 1).size(), 2);
    list->grid()->FlexGrid()->setFocus();
    if (CurrentCell(list, 1) != "PRD")
        Press(Qt::Key_Down);
    ASSERT_EQ(CurrentCell(list, 1), "PRD");
    boxes.Queue(ui::vbNo);
    Press(Qt::Key_Delete);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Hapus 1 baris yang dipilih: PRD?\r\n")))
        << boxes.Last().prompt.toStdString();
    EXPECT_EQ(list->EnableAttributes(), screentest::ListClean);   // No: nothing marked
    boxes.Queue(ui::vbYes);
    Press(Qt::Key_Delete);
    EXPECT_EQ(list->EnableAttributes(), screentest::ListDirty);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Where(QStringLiteral("Departments"), QStringLiteral("DeptCode = 'PRD'")), 0);
    EXPECT_EQ(Column(list, 1), QStringList{"ADM"});
    EXPECT_EQ(boxes.Count(), 2);
}

TEST_F(Keyboard, EveryToolbarKeyHasOneOwnerAndIsNamedInItsTooltipAndTheRecordMenu)
{
    QStringList items;
    for (QAction* a : gMainForm->mnuRecord->actions())
        items << a->text();
    EXPECT_EQ(items.join(QLatin1Char('|')).toStdString(),
              "&New\tCtrl+N|&Save\tCtrl+S|&Cancel\tEsc|&Delete\tDel|&Refresh\tF5|&Find...\tCtrl+F|&Print\tCtrl+P|"
              "F&orm\tEnter|C&lose\tCtrl+W");
    const std::pair<const char*, const char*> tips[] = {
        {"New", "New (Ctrl+N)"}, {"Save", "Save (Ctrl+S)"}, {"Cancel", "Cancel (Esc)"},
        {"Delete", "Delete (Del)"}, {"Refresh", "Refresh (F5)"}, {"Find", "Find (Ctrl+F)"},
        {"Print", "Print (Ctrl+P)"}, {"Form", "Show In a Form View (Enter)"}, {"Close", "Close (Ctrl+W)"}};
    for (const auto& [key, tip] : tips)
        EXPECT_EQ(gMainForm->tlBar->Button(QLatin1String(key))->toolTip(), tip) << key;

    // With a list and a detail screen open, each key has one enabled holder in the main window:
    // among the shortcuts of the window and of its screens, and every action's.
    Execute(QStringLiteral("INSERT INTO Departments (DeptCode, DeptName) VALUES ('ADM', 'Administrasi')"));
    menudispatch::Dispatch(QStringLiteral("Departments"));
    Click(QStringLiteral("New"));
    for (const commandkeys::CommandKey& k : commandkeys::Keys) {
        int holders = 0;
        for (QShortcut* s : gMainForm->findChildren<QShortcut*>())
            holders += s->isEnabled() && s->key() == k.Sequence()
                               && qobject_cast<QWidget*>(s->parent())->window() == gMainForm
                           ? 1
                           : 0;
        for (QAction* a : gMainForm->findChildren<QAction*>())
            holders += a->isEnabled() && a->shortcuts().contains(k.Sequence()) ? 1 : 0;
        // Enter is the list grid's own key; Ctrl+W each child window's own Close; Escape
        // each screen's own, the list's and the detail screen's.
        if (k.owner == commandkeys::Owner::Screen) {
            EXPECT_EQ(holders, 2) << k.button;
        } else if (k.owner != commandkeys::Owner::ChildWindow && std::string(k.button) != "Form") {
            EXPECT_EQ(holders, 1) << k.button;
        }
    }
}

// The employee master's lookup boxes: a code typed in any letter case is kept as the table
// writes it; any other text is refused by name and keeps the focus; Save stores nothing
// while a box holds it.
TEST_F(Keyboard, LookupBoxKeepsATypedCodeAndRefusesAnyOther)
{
    Execute(QStringLiteral("INSERT INTO Departments (DeptCode, DeptName) VALUES ('PRD', 'Produksi'), ('ADM', 'Adm')"));
    Execute(QStringLiteral("INSERT INTO Division (DivKode, DivName) VALUES ('D1', 'Satu')"));
    menudispatch::Dispatch(QStringLiteral("EmployeeMaster"));
    auto* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    Press(Qt::Key_N, Qt::ControlModifier);
    auto* d = Active<DetailScreen>();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(FocusedField(d), "NIP");
    TypeCodeAndName(QStringLiteral("E01"), QStringLiteral("Ani"));

    TabTo(d, QStringLiteral("Dept"));
    Keys(QStringLiteral("prd"));
    Press(Qt::Key_Tab);

    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(FocusedField(d), "Divisi");
    EXPECT_EQ(Shown(d, "Dept"), "PRD");

    Keys(QStringLiteral("XYZ"));
    Press(Qt::Key_Tab);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Divisi: kode \"XYZ\" tidak terdaftar.")))
        << boxes.Last().prompt.toStdString();
    EXPECT_EQ(FocusedField(d), "Divisi");
    EXPECT_EQ(Shown(d, "Divisi"), "XYZ");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(Count(QStringLiteral("Employee")), 0);

    // Emptied, the box is left empty on purpose; the employee is stored with his department.
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_Delete);
    Press(Qt::Key_Tab);
    EXPECT_EQ(boxes.Count(), 2);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Where(QStringLiteral("Employee"), QStringLiteral("NIP = 'E01' AND Dept = 'PRD' AND Divisi = ''")), 1);
    // The list shows him at once.
    EXPECT_EQ(CurrentCell(list, 1), "E01");
    EXPECT_EQ(boxes.Count(), 2);
}

// F6 goes from a detail screen to the menu tree and back to the field the clerk left; a
// second table opens from the tree while the first screen keeps what was typed, and
// Ctrl+Tab goes between the open screens.
TEST_F(Keyboard, F6ReachesTheMenuTreeFromADetailScreenAndCtrlTabGoesBetweenScreens)
{
    OpenFromTree(QStringLiteral("Departments"));
    auto* departments = Active<ListScreen>();
    ASSERT_NE(departments, nullptr);
    ASSERT_EQ(departments->objectName(), "frmDepartmentsList");
    Press(Qt::Key_N, Qt::ControlModifier);
    auto* d = Active<DetailScreen>();
    ASSERT_NE(d, nullptr);
    TypeCodeAndName(QStringLiteral("PRD"), QStringLiteral("Produksi"));

    // The tree marks its current node as focused only while it has the focus.
    TreeView* tree = gMainForm->mtMenus->MenuTreeView();
    EXPECT_FALSE(tree->HasFocusMark());
    Press(Qt::Key_F6);
    EXPECT_TRUE(TreeHasFocus());
    EXPECT_TRUE(tree->HasFocusMark());
    EXPECT_EQ(TreeView::NodeKey(tree->currentItem()), "Departments");
    Press(Qt::Key_F6);
    EXPECT_EQ(Active<DetailScreen>(), d);
    EXPECT_EQ(FocusedField(d), "DeptName");
    EXPECT_FALSE(tree->HasFocusMark());

    // The next node down is Division: its list opens, the department stays as typed.
    Press(Qt::Key_F6);
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    auto* divisions = Active<ListScreen>();
    ASSERT_NE(divisions, nullptr);
    EXPECT_EQ(divisions->objectName(), "frmDivisionList");
    EXPECT_EQ(OpenWindows(), 3);
    EXPECT_EQ(Shown(d, "DeptCode"), "PRD");
    EXPECT_EQ(Shown(d, "DeptName"), "Produksi");
    EXPECT_EQ(d->EnableAttributes(), screentest::DetailDirty);
    EXPECT_EQ(Count(QStringLiteral("Departments")), 0);

    // Ctrl+Tab: back to the screen active before, at the field left; Ctrl+S stores it.
    divisions->grid()->FlexGrid()->setFocus();
    Press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(Active<DetailScreen>(), d);
    EXPECT_EQ(FocusedField(d), "DeptName");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Where(QStringLiteral("Departments"), QStringLiteral("DeptCode = 'PRD' AND DeptName = 'Produksi'")), 1);
    // And again to the division list; Ctrl+Shift+Tab the other way round.
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Active<ListScreen>(), divisions);
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Active<DetailScreen>(), d);
    EXPECT_EQ(boxes.Count(), 0);
}

// Closing a screen brings back the one active before it, not the first one opened: the
// department typed after Ctrl+W lands in Departments, not in the PTKP list opened first.
TEST_F(Keyboard, ClosingADetailScreenBringsBackTheListItWasOpenedFrom)
{
    OpenFromTree(QStringLiteral("PTKP"));
    auto* ptkp = Active<ListScreen>();
    ASSERT_NE(ptkp, nullptr);
    OpenFromTree(QStringLiteral("Departments"));
    auto* departments = Active<ListScreen>();
    ASSERT_NE(departments, nullptr);
    ASSERT_EQ(departments->objectName(), "frmDepartmentsList");

    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_NE(Active<DetailScreen>(), nullptr);
    TypeCodeAndName(QStringLiteral("PRD"), QStringLiteral("Produksi"));
    Press(Qt::Key_S, Qt::ControlModifier);
    Press(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(Active<ListScreen>(), departments);
    EXPECT_EQ(gToolbar->ActiveForm(), static_cast<iForm*>(departments));

    Press(Qt::Key_N, Qt::ControlModifier);
    auto* d = Active<DetailScreen>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), "frmDepartments");
    TypeCodeAndName(QStringLiteral("ADM"), QStringLiteral("Administrasi"));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Where(QStringLiteral("Departments"), QStringLiteral("DeptCode = 'ADM' AND DeptName = 'Administrasi'")), 1);
    EXPECT_EQ(Count(QStringLiteral("PTKP")), 0);

    // Closed again, and the departments list after it: the PTKP list is back in front.
    Press(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(Active<ListScreen>(), departments);
    Press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Active<ListScreen>(), ptkp);
    EXPECT_EQ(gToolbar->ActiveForm(), static_cast<iForm*>(ptkp));
    EXPECT_EQ(boxes.Count(), 0);
}

// F6 to the tree and back leaves the cursor where it was: the next letters go after the
// text typed before, not over it.
TEST_F(Keyboard, F6BackIntoAScreenKeepsWhatWasTypedAndTheNextLetterAppends)
{
    // A text box, and a number box, which shows its number formatted while the focus is away.
    const struct {
        const char* screen;
        const char* field;
        const char* typed;
        const char* more;
        const char* shown;
    } cases[] = {{"Departments", "DeptName", "Produk", "si", "Produksi"},
                 {"PPH", "HighValue", "25000", "0000", "250000000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        OpenFromTree(QLatin1String(c.screen));
        Press(Qt::Key_N, Qt::ControlModifier);
        auto* d = Active<DetailScreen>();
        ASSERT_NE(d, nullptr);
        TabTo(d, QLatin1String(c.field));
        Keys(QLatin1String(c.typed));
        Press(Qt::Key_F6);
        ASSERT_TRUE(TreeHasFocus());
        Press(Qt::Key_F6);
        ASSERT_EQ(FocusedField(d), c.field);
        Keys(QLatin1String(c.more));
        EXPECT_EQ(Shown(d, c.field), c.shown);
        // Once more with the cursor moved inside the text: it stays there too.
        Press(Qt::Key_Home);
        Press(Qt::Key_F6);
        Press(Qt::Key_F6);
        Keys(QStringLiteral("1"));
        EXPECT_EQ(Shown(d, c.field), QStringLiteral("1") + QLatin1String(c.shown));
    }
}

// A new site's code lists are empty: Enter on the Bank list and on the Division list opens
// nothing and says nothing; Ctrl+N then opens the new record's form.
TEST_F(Keyboard, EnterOnAnEmptyCodeListOpensNothingWithoutABox)
{
    for (const char* table : {"bank", "Division"}) {
        SCOPED_TRACE(table);
        OpenFromTree(QString::fromLatin1(table));
        auto* list = Active<ListScreen>();
        ASSERT_NE(list, nullptr);
        Press(Qt::Key_Return);
        EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
        EXPECT_EQ(Active<ListScreen>(), list);
        Press(Qt::Key_N, Qt::ControlModifier);
        EXPECT_NE(Active<DetailScreen>(), nullptr);
        Press(Qt::Key_W, Qt::ControlModifier);
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// On a list, by keys only: back from a detail screen Del asks about the current row; Record >
// Delete asks the same question; Esc drops a marked deletion, and only then.
TEST_F(Keyboard, DelAndRecordDeleteAskTheSameQuestionAndEscCancelsAMarkedDeletion)
{
    Execute(QStringLiteral("INSERT INTO Departments (DeptCode, DeptName) VALUES ('ADM', 'Administrasi'), "
                           "('PRD', 'Produksi')"));
    OpenFromTree(QStringLiteral("Departments"));
    auto* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Column(list, 1).size(), 2);

    // Opened again from the tree, the list in front takes the keys: Del asks.
    OpenFromTree(QStringLiteral("Departments"));
    ASSERT_EQ(Active<ListScreen>(), list);
    boxes.Queue(ui::vbNo);
    Press(Qt::Key_Delete);
    ASSERT_EQ(boxes.Count(), 1);
    boxes.ClearCalls();

    // Enter opens the current row, Ctrl+W closes it; Del asks about that row.
    Press(Qt::Key_Return);
    ASSERT_NE(Active<DetailScreen>(), nullptr);
    Press(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(Active<ListScreen>(), list);
    const QString current = CurrentCell(list, 1);
    boxes.Queue(ui::vbYes);
    Press(Qt::Key_Delete);
    ASSERT_EQ(boxes.Count(), 1);
    const QString question = boxes.Last().prompt;
    EXPECT_TRUE(question.startsWith(QStringLiteral("Hapus 1 baris yang dipilih: %1?").arg(current))) << question.toStdString();
    EXPECT_EQ(ui::DefaultAnswer(boxes.Last().buttons), ui::vbNo);   // Enter on the question keeps the row
    EXPECT_EQ(list->EnableAttributes(), screentest::ListDirty);

    // Esc asks, and Yes drops the mark: nothing is deleted; Esc on a clean list does nothing more.
    DroppingChanges([] { Press(Qt::Key_Escape); });
    EXPECT_EQ(list->EnableAttributes(), screentest::ListClean);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Count(QStringLiteral("Departments")), 2);
    Press(Qt::Key_Escape);
    EXPECT_EQ(OpenWindows(), 1);

    // Record > Delete: the same question; No marks nothing, Yes marks the row, Ctrl+S stores.
    const auto recordDelete = [] {
        emit gMainForm->mnuRecord->aboutToShow();
        QAction* item = gMainForm->findChild<QAction*>(QStringLiteral("mnuRecordDelete"));
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QApplication::processEvents();
    };
    boxes.Queue(ui::vbNo);
    recordDelete();
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().prompt, question);
    EXPECT_EQ(list->EnableAttributes(), screentest::ListClean);
    boxes.Queue(ui::vbYes);
    recordDelete();
    EXPECT_EQ(boxes.Count(), 3);
    EXPECT_EQ(list->EnableAttributes(), screentest::ListDirty);
    const QString marked = CurrentCell(list, 1);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Count(QStringLiteral("Departments")), 1);
    EXPECT_EQ(Where(QStringLiteral("Departments"), QStringLiteral("DeptCode = '%1'").arg(marked)), 0);
    EXPECT_FALSE(current.isEmpty());
}

// Employee Master opened from the tree by Enter opens on its rows, with no cell editor open:
// Down moves to the second row, Del asks about that row by its NIP; Enter opens the row's
// form; a list's own save keeps the row the clerk was on current, so the next Del asks
// about him again.
TEST_F(Keyboard, AListOpensOnItsRowsWhereDownAndDelAreTheRowsKeys)
{
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, EmpType, GP) VALUES ('1031', 'Ani', 'HRN', 120000), "
                           "('1033', 'Budi', 'HRN', 150000), ('1035', 'Cici', 'HRN', 160000)"));
    OpenFromTree(QStringLiteral("EmployeeMaster"));
    auto* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    DataEditGrid* grid = list->grid();
    QWidget* editor = grid->ActiveEditor();
    EXPECT_FALSE(editor && editor->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid->FlexGrid());
    ASSERT_EQ(CurrentCell(list, 1), "1031");

    Press(Qt::Key_Down);
    ASSERT_EQ(CurrentCell(list, 1), "1033");
    boxes.Queue(ui::vbNo);
    Press(Qt::Key_Delete);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Hapus 1 baris yang dipilih: 1033?")))
        << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Column(list, 1), (QStringList{"1031", "1033", "1035", ""}));
    EXPECT_EQ(list->EnableAttributes() & tbSave, 0);

    // Enter opens his form; closed, the list is on his row still.
    Press(Qt::Key_Return);
    auto* d = Active<DetailScreen>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Shown(d, "NIP"), "1033");
    Press(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(Active<ListScreen>(), list);
    EXPECT_EQ(CurrentCell(list, 1), "1033");

    // His name typed in the grid and saved: the list stays on his row.
    Press(Qt::Key_Right);
    Keys(QStringLiteral("B"));
    Keys(QStringLiteral("udiman"));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Where(QStringLiteral("Employee"), QStringLiteral("NIP = '1033' AND Nama = 'Budiman'")), 1);
    EXPECT_EQ(CurrentCell(list, 1), "1033");
    grid->FlexGrid()->setFocus();
    boxes.Queue(ui::vbNo);
    Press(Qt::Key_Delete);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Hapus 1 baris yang dipilih: 1033?")))
        << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Count(QStringLiteral("Employee")), 3);
}

// A number cell reads what the clerk typed whole, as the forms do: a text that is no amount
// ("15O.000" with a letter O, "1e6") is refused in words at Enter, and the cell and the file
// keep the stored value, never the part typed before the letter; a whole-number column refuses
// a fraction; a cell emptied (5 typed, then Backspace) and an amount beyond the column (13
// nines for UMR) are refused in words too, never as "Type mismatch" or "Overflow". A text that
// reads is stored as the amount it names. A rate shows as a percent (0.05 as "5.00%").
TEST_F(Keyboard, AGridNumberCellRefusesATextThatIsNoAmountAndKeepsTheStoredValue)
{
    const struct {
        const char* screen;
        const char* rows;
        const char* keyColumn;
        const char* key;
        const char* column;
        std::vector<std::pair<const char*, const char*>> refused;   // typed, the words' start
        const char* typed;    // a text that reads
        const char* kept;     // the row as stored, before and after every refusal
        const char* stored;   // the row once the text that reads is saved
        const char* shownAs = nullptr;   // the stored amount as its cell shows it, where checked
    } cases[] = {
        {"EmployeeMaster",
         "INSERT INTO Employee (NIP, Nama, EmpType, GP) VALUES ('H04', 'Ani', 'HRN', 120000), "
         "('H05', 'Budi', 'HRN', 150000), ('H06', 'Cici', 'HRN', 160000)",
         "NIP", "H05", "GP",
         {{"15O.000", "GP: \"15O.000\" bukan jumlah rupiah."}, {"1e6", "GP: \"1e6\" bukan jumlah rupiah."},
          {"5\b", "GP: kosong.\r\nKetik angkanya; 0 bila tidak ada."}},
         "4.500.000", "NIP = 'H05' AND GP = 150000", "NIP = 'H05' AND GP = 4500000"},
        {"PTKP", "INSERT INTO PTKP (marital, ptkp) VALUES ('K/0', 58500000), ('TK/0', 54000000)", "Marital", "TK/0",
         "Ptkp",
         {{"4.5OO.000", "Ptkp: \"4.5OO.000\" bukan jumlah rupiah."}, {"1e6", "Ptkp: \"1e6\" bukan jumlah rupiah."}},
         "4.500.000", "marital = 'TK/0' AND ptkp = 54000000", "marital = 'TK/0' AND ptkp = 4500000"},
        {"UMR", "INSERT INTO UMR (Amount, Code, Description) VALUES (4901798, 'JKT', 'Jakarta'), (5067381, 'BKS', 'Bekasi')",
         "Code", "JKT", "Amount",
         {{"15O.000", "Amount: \"15O.000\" bukan jumlah rupiah."},
          {"1e6", "Amount: \"1e6\" bukan jumlah rupiah."},
          {"300.7", "Amount: 300.7 bukan bilangan bulat; kolom ini hanya menyimpan bilangan bulat."},
          {"5\b", "Amount: kosong.\r\nKetik angkanya; 0 bila tidak ada."},
          {"9999999999999", "Amount: jumlah 9,999,999,999,999 terlalu besar."}},
         "5.396.761", "Code = 'JKT' AND Amount = 4901798", "Code = 'JKT' AND Amount = 5396761"},
        // A rate's cell reads "15%" as its form's box does: 0.15.
        {"PPH", "INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 50000000, 0.05), "
                "('2', 50000000, 250000000, 0.15)",
         "Kode", "1", "PercentValue",
         {{"5O%", "PercentValue: \"5O%\" bukan jumlah rupiah."}, {"1e6", "PercentValue: \"1e6\" bukan jumlah rupiah."}},
         "15%", "Kode = '1' AND PercentValue = 0.05", "Kode = '1' AND PercentValue = 0.15", "5.00%"},
    };
    const auto column = [](ListScreen* list, const char* caption) {
        for (int c = 1; c <= list->grid()->FlexGrid()->model()->columnCount(); ++c)
            if (list->grid()->TextMatrix(0, c) == QLatin1String(caption))
                return c;
        return 0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        Execute(QLatin1String(c.rows));
        OpenFromTree(QLatin1String(c.screen));
        auto* list = Active<ListScreen>();
        ASSERT_NE(list, nullptr);
        DataEditGrid* grid = list->grid();
        const int keyCol = column(list, c.keyColumn), amountCol = column(list, c.column);
        ASSERT_GT(keyCol, 0);
        ASSERT_GT(amountCol, 0);
        // The arrow keys to the row's amount cell.
        const auto toTheCell = [&] {
            grid->FlexGrid()->setFocus();
            for (int i = 0; i < 10 && CurrentCell(list, keyCol) != QLatin1String(c.key); ++i)
                Press(Qt::Key_Down);
            ASSERT_EQ(CurrentCell(list, keyCol), c.key);
            for (int i = 0; i < 40 && grid->FlexGrid()->currentIndex().column() != amountCol - 1; ++i)
                Press(grid->FlexGrid()->currentIndex().column() < amountCol - 1 ? Qt::Key_Right : Qt::Key_Left);
            ASSERT_EQ(grid->FlexGrid()->currentIndex().column(), amountCol - 1);
        };
        toTheCell();
        const QString shown = CurrentCell(list, amountCol);
        if (c.shownAs) {
            EXPECT_EQ(shown, c.shownAs);
        }

        for (const auto& [typed, words] : c.refused) {
            SCOPED_TRACE(typed);
            toTheCell();
            boxes.ClearCalls();
            // Typed on the cell: the first key opens its editor, the others go into it ("\b"
            // is Backspace).
            QString left;
            for (const QChar ch : QString::fromUtf8(typed)) {
                if (ch == QLatin1Char('\b')) {
                    Press(Qt::Key_Backspace);
                    left.chop(1);
                } else {
                    Keys(QString(ch));
                    left += ch;
                }
            }
            ASSERT_TRUE(grid->ActiveEditor() && grid->ActiveEditor()->isVisible());
            EXPECT_EQ(CurrentCell(list, amountCol), shown);
            Press(Qt::Key_Return);
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_TRUE(boxes.Last().prompt.startsWith(QString::fromUtf8(words))) << boxes.Last().prompt.toStdString();
            // The clerk stays in the cell with what he typed; the cell shows what is stored.
            EXPECT_EQ(qobject_cast<QLineEdit*>(grid->ActiveEditor())->text(), left);
            EXPECT_EQ(CurrentCell(list, amountCol), shown);
            // Save waits too, with the same words, and writes nothing.
            Press(Qt::Key_S, Qt::ControlModifier);
            ASSERT_EQ(boxes.Count(), 2);
            EXPECT_TRUE(boxes.Last().prompt.startsWith(QString::fromUtf8(words))) << boxes.Last().prompt.toStdString();
            EXPECT_TRUE(grid->ActiveEditor()->isVisible());
            Press(Qt::Key_Escape);
            EXPECT_EQ(CurrentCell(list, amountCol), shown);
            Press(Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(Where(QLatin1String(c.screen == std::string("EmployeeMaster") ? "Employee" : c.screen),
                            QLatin1String(c.kept)),
                      1);
        }
        toTheCell();
        boxes.ClearCalls();
        for (const QChar ch : QString::fromUtf8(c.typed))
            Keys(QString(ch));
        Press(Qt::Key_Return);
        Press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
        EXPECT_EQ(Where(QLatin1String(c.screen == std::string("EmployeeMaster") ? "Employee" : c.screen),
                        QLatin1String(c.stored)),
                  1);
    }
}

// Letters typed into Sys Variable's id box are refused in the system's words when the box is
// left, never as an error number.
TEST_F(Keyboard, LettersInANumberBoxAreRefusedInWords)
{
    OpenFromTree(QStringLiteral("system_variable"));
    Press(Qt::Key_N, Qt::ControlModifier);
    auto* d = Active<DetailScreen>();
    ASSERT_NE(d, nullptr);
    TabTo(d, QStringLiteral("id"));
    Press(Qt::Key_A, Qt::ControlModifier);
    Keys(QStringLiteral("abc"));
    Press(Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt,
              "id: \"abc\" bukan angka.\r\nKetik bilangan bulat saja, tanpa huruf (misalnya 300). Tidak bisa disimpan.");
    EXPECT_EQ(FocusedField(d), "id");
}

// In a list that edits in place, Esc first puts back the cell being typed in; the next Esc
// asks, and Yes drops the list's changes.
TEST_F(Keyboard, EscInACellBeingEditedPutsTheCellBackBeforeTheListIsCancelled)
{
    Execute(QStringLiteral("INSERT INTO user_job (GroupID, UserID) VALUES ('G1', 'U1')"));
    menudispatch::Dispatch(QStringLiteral("user_job"));
    auto* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    list->grid()->FlexGrid()->setFocus();
    const int col = list->grid()->FlexGrid()->currentIndex().column() + 1;
    const QString before = CurrentCell(list, col);
    ASSERT_FALSE(before.isEmpty());
    Press(Qt::Key_End);
    Keys(QStringLiteral("X"));
    EXPECT_EQ(CurrentCell(list, col), before + QStringLiteral("X"));
    EXPECT_EQ(list->EnableAttributes(), screentest::ListDirty);

    Press(Qt::Key_Escape);
    EXPECT_EQ(CurrentCell(list, col), before);
    EXPECT_EQ(list->EnableAttributes(), screentest::ListDirty);
    DroppingChanges([] { Press(Qt::Key_Escape); });
    EXPECT_EQ(list->EnableAttributes(), screentest::ListClean);
    EXPECT_EQ(Where(QStringLiteral("user_job"), QStringLiteral("GroupID = 'G1' AND UserID = 'U1'")), 1);
    EXPECT_EQ(boxes.Count(), 0);
}

// A minimum wage's amount typed over in its list's grid, Ctrl+S: the row takes the new
// amount, its code and description with it, as on its form.
TEST_F(Keyboard, AMinimumWageRetypedInItsGridIsTheRowsNewAmount)
{
    Execute(QStringLiteral("INSERT INTO UMR (Amount, Code, Description) VALUES (3000000, 'BDG', 'Bandung')"));
    menudispatch::Dispatch(QStringLiteral("UMR"));
    auto* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    list->grid()->FlexGrid()->setFocus();
    ASSERT_EQ(list->grid()->FlexGrid()->currentIndex().column() + 1, 1);
    Press(Qt::Key_End);
    for (int i = 0; i < 12; ++i)
        Press(Qt::Key_Backspace);
    Keys(QStringLiteral("3.500.000"));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Where(QStringLiteral("UMR"), QStringLiteral("Amount = 3500000 AND Code = 'BDG' AND Description = 'Bandung'")), 1);
    EXPECT_EQ(Count(QStringLiteral("UMR")), 1);
}

// Find and Ctrl+F are off on a list without search fields; Ctrl+N does what the toolbar's
// New does and says so where New is off; the last screen closed leaves the focus on the tree.
TEST_F(Keyboard, CommandsThatCannotActAreOffAndTheLastScreenClosedLeavesTheFocusOnTheTree)
{
    const auto recordItem = [](const char* key) {
        emit gMainForm->mnuRecord->aboutToShow();
        return gMainForm->findChild<QAction*>(QStringLiteral("mnuRecord") + QLatin1String(key))->isEnabled();
    };
    OpenFromTree(QStringLiteral("Division"));
    auto* divisions = Active<ListScreen>();
    ASSERT_NE(divisions, nullptr);
    ASSERT_EQ(divisions->objectName(), "frmDivisionList");
    EXPECT_FALSE(Enabled(QStringLiteral("Find")));
    EXPECT_FALSE(recordItem("Find"));
    Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(gMainForm->mnuFileNew->isEnabled());
    EXPECT_TRUE(recordItem("New"));

    // A list with a search field offers Find.
    OpenFromTree(QStringLiteral("Departments"));
    ASSERT_EQ(Active<ListScreen>()->objectName(), "frmDepartmentsList");
    EXPECT_TRUE(Enabled(QStringLiteral("Find")));
    EXPECT_TRUE(recordItem("Find"));

    // In a detail screen New is not offered: Ctrl+N says so and opens nothing.
    Press(Qt::Key_N, Qt::ControlModifier);
    auto* d = Active<DetailScreen>();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(gMainForm->mnuFileNew->isEnabled());
    EXPECT_FALSE(recordItem("New"));
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(OpenWindows(), 3);
    EXPECT_EQ(Active<DetailScreen>(), d);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Layar ini tidak membuat record baru")));
    boxes.ClearCalls();

    // Ctrl+W on each: with the last one gone the tree has the focus.
    for (int open = 3; open > 0; --open) {
        EXPECT_FALSE(TreeHasFocus());
        Press(Qt::Key_W, Qt::ControlModifier);
        ASSERT_EQ(OpenWindows(), open - 1);
    }
    EXPECT_TRUE(TreeHasFocus());
    EXPECT_FALSE(gMainForm->mnuFileNew->isEnabled());   // the main window offers no New
    EXPECT_EQ(boxes.Count(), 0);
}

namespace {

// Works the wizard about to be opened once its window is the active one: step 1 by `next`
// on its Next button, step 2, once Next turned to it, by `onStep2`; a window that is not the
// wizard is closed, so the test fails rather than waits, and the wizard still open afterwards
// is closed.
void WhenWizardShows(const std::function<void(QAbstractButton*)>& next, const std::function<void(frmAbsenGenStep2*)>& onStep2)
{
    screentest::WhenDialogShows([=](QWidget* w) {
        QPointer<frmAbsenGen> wizard = qobject_cast<frmAbsenGen*>(w);
        if (!wizard || (wizard->activateWindow(), !QTest::qWaitForWindowActive(wizard))) {
            w->close();
            return;
        }
        next(wizard->Step1()->cmdNext);
        if (wizard && wizard->isVisible() && wizard->CurrentStep() == 2)
            onStep2(wizard->Step2());
        if (wizard && wizard->isVisible())
            wizard->close();
    });
}

} // namespace

Keyboard::WizardRun Keyboard::RunWizardForOne(const QString& nip, const QString& first, const QString& last, const QString& out)
{
    WizardRun run;
    WhenWizardShows(
        [nip](QAbstractButton* next) {
            frmAbsenGenStep1* step1 = AbsenGenStep1();
            step1->txtNIP->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(step1->txtNIP, nip);
            ClickByKeys(next);
        },
        [&](frmAbsenGenStep2* s2) {
            run.period = s2->PeriodCode();
            const auto type = [](QWidget* box, const QString& text) {
                box->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(box, text);
                QTest::keyClick(box, Qt::Key_Tab);
            };
            type(s2->txtTglAwal, first);
            type(s2->txtTglAkhir, last);
            if (!out.isEmpty())
                type(s2->txtAbsenJamAkhir, out);
            run.out = HoursMinutes(s2->txtAbsenJamAkhir);
            ClickByKeys(s2->cmdNext);   // &Proses
        });
    RunWizard();
    return run;
}

// The wizard, opened from the tree: after "belum terdaftar" the month box has the focus, so
// the clerk's Up picks the month before and leaves the year.
TEST_F(Keyboard, TheWizardsMonthBoxHasTheFocusAfterAMonthWithoutAPeriodIsRefused)
{
    QString focused, yearAfterUp, year;
    int month = -1, monthAfterUp = -1;
    int boxesSeen = 0;
    // Tab until the button has the focus, then Space.
    const auto press = [](QAbstractButton* button) {
        for (int i = 0; i < 40 && QApplication::focusWidget() != button; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : button->window(), Qt::Key_Tab);
        if (QApplication::focusWidget() == button)
            QTest::keyClick(button, Qt::Key_Space);
    };
    WhenWizardShows(press, [&](frmAbsenGenStep2* s2) {
        year = s2->txtTahun->currentText();
        month = s2->txtBulan->currentIndex();
        press(s2->cmdNext);   // &Proses
        boxesSeen = boxes.Count();
        QWidget* focus = QApplication::focusWidget();
        focused = focus ? focus->objectName() : QString();
        QTest::keyClick(focus ? focus : s2, Qt::Key_Up);
        monthAfterUp = s2->txtBulan->currentIndex();
        yearAfterUp = s2->txtTahun->currentText();
        press(s2->cmdCancel);
    });
    RunWizard();

    ASSERT_EQ(boxesSeen, 1);
    EXPECT_TRUE(boxes.Last().prompt.contains(QStringLiteral("belum terdaftar"))) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(focused, "txtBulan");
    EXPECT_EQ(monthAfterUp, std::max(month - 1, 0));   // January stays January
    EXPECT_EQ(yearAfterUp, year);
    EXPECT_EQ(AbsenGenStep2(), nullptr);
    EXPECT_EQ(Count(QStringLiteral("TimeCardMaster")), 0);
}

namespace {

// A key or a look at the modal window in front, taken once the window's title ends with
// `step` ("Step 1", "Step 2", "P i l i h a n: ..."): keys go through the window system, as
// a clerk's do, to whatever has the focus in that window.
struct WizardKey {
    QString step;
    int key = 0;                                          // 0: `look` instead
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    std::function<void(QWidget*)> look = {};
};

// Works the keys one by one on the modal windows as they come, then waits for the last
// modal window to close; gives up (ending every dialog, so the test fails rather than hangs)
// when a window awaited does not come, or does not close, within 10 seconds. True when every
// key was taken and the windows closed by themselves.
bool KeysToModalWindows(const std::vector<WizardKey>& keys)
{
    size_t next = 0;
    bool over = false, gaveUp = false;
    QElapsedTimer waited;
    waited.start();
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (over)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (waited.elapsed() > 10000) {
            // Every dialog ends, a hidden one whose loop still runs too.
            gaveUp = over = true;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(w))
                    dialog->done(QDialog::Rejected);
            return;
        }
        if (next >= keys.size()) {
            over = !modal;
            return;
        }
        if (!modal || !modal->isVisible() || !modal->windowTitle().endsWith(keys[next].step) || !modal->windowHandle())
            return;
        const WizardKey& k = keys[next++];
        waited.restart();
        if (k.key == 0)
            k.look(modal);
        else
            QTest::keyClick(modal->windowHandle(), Qt::Key(k.key), k.modifiers);
    });
    driver.start();
    QTest::qWaitFor([&] { return over; }, 15000);
    return over && !gaveUp && next >= keys.size();
}

// A key pressed on the main window through the window system: a window left modal in front
// of it keeps the key from it.
void KeyToMainWindow(int key)
{
    QTest::keyClick(gMainForm->windowHandle(), Qt::Key(key));
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace

// Generate Data Absen and Generate Slip Gaji by keys, along every path a clerk takes through
// them: Next, Back, Proses, Cancel, Escape, the window's close, a run refused for a choice
// that takes no one. After each the main window takes keys again: F6, the arrows and Enter
// on the tree open Daftar Slip Gaji. Three days of two employees: a run makes 6 cards.
TEST_F(Keyboard, EveryPathThroughTheGeneratorsGivesTheMainWindowBack)
{
    SeedThreeDaysOfTwo();
    Execute(QStringLiteral("UPDATE Employee SET Status = 'TK'"));
    Execute(QStringLiteral("INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 54000000)"));
    const auto alt = [](const char* step, int key) { return WizardKey{QString::fromLatin1(step), key, Qt::AltModifier}; };
    const auto press = [](const char* step, int key) { return WizardKey{QString::fromLatin1(step), key}; };
    const auto typed = [](const char* step, const QString& text) {
        std::vector<WizardKey> keys;
        for (const QChar c : text)
            keys.push_back({QString::fromLatin1(step), c.isDigit() ? Qt::Key_0 + c.digitValue() : int(c.toUpper().unicode())});
        return keys;
    };
    QString nipKept = QStringLiteral("(not seen)");
    const WizardKey lookAtNip{QStringLiteral("Step 1"), 0, Qt::NoModifier,
                              [&](QWidget*) { nipKept = AbsenGenStep1() ? AbsenGenStep1()->txtNIP->text() : QString(); }};
    const WizardKey closeStep2{QStringLiteral("Step 2"), 0, Qt::NoModifier, [](QWidget* w) { w->close(); }};
    std::vector<WizardKey> refused = typed("Step 1", QStringLiteral("9999"));
    for (const WizardKey& k : {alt("Step 1", Qt::Key_N), alt("Step 2", Qt::Key_P), alt("Step 2", Qt::Key_B), lookAtNip,
                               press("Step 1", Qt::Key_Escape)})
        refused.push_back(k);
    struct Path {
        const char* name;
        const char* menu;
        std::vector<WizardKey> keys;
        int cards;          // the cards it made
        const char* said;   // the start of the last box, empty: none
    };
    const std::vector<Path> paths = {
        {"Back, Next, Proses", "GenerateAbsensi",
         {alt("Step 1", Qt::Key_N), alt("Step 2", Qt::Key_B), alt("Step 1", Qt::Key_N), alt("Step 2", Qt::Key_P)}, 6,
         "Selesai di generate"},
        {"Back, Cancel", "GenerateAbsensi", {alt("Step 1", Qt::Key_N), alt("Step 2", Qt::Key_B), alt("Step 1", Qt::Key_C)}, 0,
         ""},
        {"Next, Cancel", "GenerateAbsensi", {alt("Step 1", Qt::Key_N), alt("Step 2", Qt::Key_C)}, 0, ""},
        {"Next, Escape", "GenerateAbsensi", {alt("Step 1", Qt::Key_N), press("Step 2", Qt::Key_Escape)}, 0, ""},
        {"Escape", "GenerateAbsensi", {press("Step 1", Qt::Key_Escape)}, 0, ""},
        {"Next, Back, Next, the window closed", "GenerateAbsensi",
         {alt("Step 1", Qt::Key_N), alt("Step 2", Qt::Key_B), alt("Step 1", Qt::Key_N), closeStep2}, 0, ""},
        {"a NIP nobody has, Proses refused, Back, Escape", "GenerateAbsensi", refused, 0,
         "Tidak ada kartu yang dibuat: tidak ada karyawan yang sesuai"},
        {"Generate Slip Gaji, Escape on the pick", "GenerateSlipGaji", {press("slip gajinya dibuat", Qt::Key_Escape)}, 0, ""},
        {"Generate Slip Gaji, its period picked by Enter: the run pays the cards made above", "GenerateSlipGaji",
         {press("slip gajinya dibuat", Qt::Key_Return)}, 0, ""},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        CloseAll();
        MainWindowInFront();
        ui::ScopedMsgBoxResponder boxes;
        const int cardsBefore = Count(QStringLiteral("TimeCardDetail"));
        nipKept = QStringLiteral("(not seen)");
        TreeView* tree = gMainForm->mtMenus->MenuTreeView();
        tree->setCurrentItem(tree->Node(QString::fromLatin1(path.menu)));
        tree->setFocus(Qt::OtherFocusReason);
        QTimer::singleShot(0, [] { KeyToMainWindow(Qt::Key_Return); });
        const bool allKeysTaken = KeysToModalWindows(path.keys);
        EXPECT_TRUE(allKeysTaken);
        // The window system gives the main window the keys again, as it does when a window in
        // front of it closes (a window still modal keeps them from it).
        gMainForm->activateWindow();
        (void)QTest::qWaitForWindowActive(gMainForm, 2000);
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 3000));
        EXPECT_EQ(AbsenGenStep1(), nullptr);
        EXPECT_EQ(Count(QStringLiteral("TimeCardDetail")) - cardsBefore, path.cards);
        if (*path.said) {
            ASSERT_GE(boxes.Count(), 1);
            EXPECT_TRUE(boxes.Last().prompt.startsWith(QString::fromUtf8(path.said))) << boxes.Last().prompt.toStdString();
        }
        if (path.keys.size() > 3 && path.keys[3].key == 0 && path.keys[3].step == QLatin1String("Step 1")) {
            EXPECT_EQ(nipKept, "9999");
        }

        // The tree by keys: F6, Home, down to Daftar Slip Gaji, Enter.
        KeyToMainWindow(Qt::Key_F6);
        EXPECT_TRUE(TreeHasFocus());
        KeyToMainWindow(Qt::Key_Home);
        for (int i = 0; i < 200 && TreeView::NodeKey(tree->currentItem()) != QLatin1String("DaftarSlipGaji"); ++i)
            KeyToMainWindow(tree->currentItem()->childCount() > 0 && !tree->currentItem()->isExpanded() ? Qt::Key_Right
                                                                                                      : Qt::Key_Down);
        KeyToMainWindow(Qt::Key_Return);
        EXPECT_NE(Active<frmPaycheckList>(), nullptr);
    }
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 2);
}

// Every detail screen: the Tab key goes down each column and the columns left to right,
// page by page, past no box the database fills; Tab leaves a multi-line box.
TEST_F(Keyboard, TabRunsDownEachColumnLeftToRightOnEveryDetailScreen)
{
    int screens = 0;
    for (const QString& key : menuentries::ListScreenKeys()) {
        SCOPED_TRACE(key.toStdString());
        CloseAll();
        QApplication::processEvents();
        menudispatch::Dispatch(key);
        if (!Enabled(QStringLiteral("New")))
            continue;
        Press(Qt::Key_N, Qt::ControlModifier);
        auto* d = Active<DetailScreen>();
        ASSERT_NE(d, nullptr);
        ++screens;
        const QStringList walk = TabWalk(d);
        std::vector<QWidget*> controls;
        for (const QString& field : walk)
            controls.push_back(d->FieldControl(field));
        // Each step goes down the same column, or on to a column further right or a later page.
        for (size_t i = 1; i < controls.size(); ++i) {
            QWidget* a = controls[i - 1];
            QWidget* b = controls[i];
            if (a->parentWidget() != b->parentWidget())
                continue;
            const QPoint pa = a->mapTo(d, QPoint(0, 0));
            const QPoint pb = b->mapTo(d, QPoint(0, 0));
            const bool down = std::abs(pb.x() - pa.x()) < 40 && pb.y() > pa.y();
            const bool right = pb.x() >= pa.x() + 40;
            EXPECT_TRUE(down || right) << walk[int(i - 1)].toStdString() << " -> " << walk[int(i)].toStdString();
        }
        // Every box a clerk types into on the page shown is on the walk; none the database
        // fills, none shown only (read only).
        for (int i = 1; d->Label(i); ++i) {
            const QString name = d->Spec().fields[size_t(i - 1)].name;
            QWidget* c = d->FieldControl(name);
            if (!c || !c->isVisible())
                continue;
            const bool automatic = d->Label(i)->text().endsWith(QLatin1String("(Auto)"));
            auto* line = qobject_cast<QLineEdit*>(c);
            auto* spin = qobject_cast<QAbstractSpinBox*>(c);
            const bool readOnly = (line && line->isReadOnly()) || (spin && spin->isReadOnly());
            EXPECT_EQ(walk.contains(name), !automatic && !readOnly) << name.toStdString();
        }
    }
    EXPECT_GE(screens, 30);
}

TEST_F(Keyboard, TabOrderOfThePeriodAndTaxBracketScreensAndTheAddressBox)
{
    const struct {
        const char* key;
        const char* walk;
    } cases[] = {
        {"PeriodID", "Ket|Tanggal|DateStart|DateEnd|Status"},
        {"PPH", "Kode|LowValue|HighValue|PercentValue"},
        {"PeriodSC", "PeriodEnd|PeriodID|PeriodMonth|PeriodStart|PeriodYear|SCAmount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        CloseAll();
        menudispatch::Dispatch(QLatin1String(c.key));
        Press(Qt::Key_N, Qt::ControlModifier);
        auto* d = Active<DetailScreen>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(TabWalk(d).join(QLatin1Char('|')).toStdString(), c.walk);
    }

    // The period's status is a number: a letter stays as typed (never dropped), digits are
    // taken.
    CloseAll();
    menudispatch::Dispatch(QStringLiteral("PeriodID"));
    Press(Qt::Key_N, Qt::ControlModifier);
    auto* d = Active<DetailScreen>();
    TabTo(d, QStringLiteral("Status"));
    Keys(QStringLiteral("A"));
    EXPECT_EQ(Shown(d, "Status"), "A");
    Press(Qt::Key_Backspace);
    Keys(QStringLiteral("2"));
    EXPECT_EQ(Shown(d, "Status"), "2");

    // The employee's address takes several lines, and Tab goes on to the postal code.
    CloseAll();
    menudispatch::Dispatch(QStringLiteral("EmployeeMaster"));
    Press(Qt::Key_N, Qt::ControlModifier);
    d = Active<DetailScreen>();
    TabTo(d, QStringLiteral("Alamat"));
    Keys(QStringLiteral("Jl. Mawar 1"));
    Press(Qt::Key_Return);
    Keys(QStringLiteral("Bandung"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedField(d), "KodePos");
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(d->FieldControl(QStringLiteral("Alamat")))->toPlainText(),
              "Jl. Mawar 1\nBandung");
}

// A stored employee opens with the cursor in Nama, above the pages: Ctrl+PgUp shows the
// page before and takes the cursor to its first field, so the salary typed lands in GP.
TEST_F(Keyboard, APageTurnedByCtrlPgUpTakesTheCursorToItsFirstField)
{
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, GP) VALUES ('E001', 'Budi', 0)"));
    OpenFromTree(QStringLiteral("EmployeeMaster"));
    auto* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    list->grid()->FlexGrid()->setFocus();
    Press(Qt::Key_Return);
    auto* d = Active<DetailScreen>();
    ASSERT_NE(d, nullptr);
    auto* pages = d->findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(FocusedField(d), "Nama");
    Press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Pendapatan");
    EXPECT_EQ(FocusedField(d), "GP");
    Keys(QStringLiteral("3500000"));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Where(QStringLiteral("Employee"), QStringLiteral("NIP = 'E001' AND Nama = 'Budi' AND GP = 3500000")), 1);

    // From the page bar too, and forward: Ctrl+PgDn goes on to the next page's first field.
    pages->tabBar()->setFocus();
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Potongan");
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && pages->currentWidget()->isAncestorOf(focus));
    EXPECT_EQ(boxes.Count(), 0);
}

// A period whose pay checks exist: Del, Yes, Ctrl+S is refused by a box naming them, and
// the period stays. With no period at all, the run says so.
TEST_F(Keyboard, APeriodWithPayChecksIsNotDeletedAndARunWithoutPeriodsSaysSo)
{
    OpenFromTree(QStringLiteral("GenerateSlipGaji"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Belum ada periode terdaftar."))) << boxes.Last().prompt.toStdString();
    EXPECT_TRUE(boxes.Last().prompt.contains(QStringLiteral("Proses Transaksi > Daftar Periode")));
    boxes.ClearCalls();

    DecemberPaidTo(QStringLiteral("E001 E002"));
    OpenFromTree(QStringLiteral("PeriodID"));
    auto* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    const int rows = list->grid()->Rows();
    list->grid()->FlexGrid()->setFocus();
    boxes.Queue(ui::vbYes);
    Press(Qt::Key_Delete);
    ASSERT_EQ(boxes.Count(), 1);
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().prompt, "Periode 202612 tidak dapat dihapus: masih ada 2 slip gaji (Paycheck) pada periode "
                                   "ini. Riwayat gaji tetap disimpan.");
    EXPECT_EQ(Where(QStringLiteral("PeriodID"), QStringLiteral("Ket = '202612'")), 1);
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 2);
    // Esc asks, and Yes drops the mark; the period is still on the list.
    DroppingChanges([] { Press(Qt::Key_Escape); });
    EXPECT_EQ(list->EnableAttributes(), screentest::ListClean);
    EXPECT_EQ(list->grid()->Rows(), rows);
}

// A refusal shown for real, its box closed by a key, gives the keys back to the screen in
// front: Escape drops what the refused save held, Ctrl+W closes the window, on the employee
// master's form (a new employee saved without his NIP) and on Daftar Periode (a period with
// pay checks marked for deletion).
TEST_F(Keyboard, EscapeAndCtrlWAfterARefusalBoxCloseWhatIsInFront)
{
    DecemberPaidTo(QStringLiteral("1021"));
    OpenFromTree(QStringLiteral("EmployeeMaster"));
    auto* employees = Active<ListScreen>();
    ASSERT_NE(employees, nullptr);
    Press(Qt::Key_N, Qt::ControlModifier);
    auto* form = Active<DetailScreen>();
    ASSERT_NE(form, nullptr);
    Press(Qt::Key_Tab);
    Keys(QStringLiteral("Wahyu Hidayat"));
    {
        // The refusal closed by Enter; Escape asks to drop the typing, Yes; Ctrl+W closes.
        screentest::RealBoxes shown({Qt::Key_Return});
        Press(Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(shown.Said().size(), 1);
        EXPECT_TRUE(shown.Said()[0].contains(QStringLiteral("NIP"))) << shown.Said()[0].toStdString();
        PressInMainWindow(Qt::Key_Escape);
        ASSERT_EQ(shown.Said().size(), 2);
        EXPECT_TRUE(shown.Said()[1].startsWith(QStringLiteral("Batalkan semua perubahan"))) << shown.Said()[1].toStdString();
        PressInMainWindow(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(Active<ListScreen>(), employees);
        EXPECT_EQ(shown.Said().size(), 2);
    }
    EXPECT_EQ(Count(QStringLiteral("Employee")), 0);

    OpenFromTree(QStringLiteral("PeriodID"));
    auto* periods = Active<ListScreen>();
    ASSERT_NE(periods, nullptr);
    periods->grid()->FlexGrid()->setFocus();
    {
        // Del asks (Yes), the save is refused (the box closed by Escape); Escape drops the mark.
        screentest::RealBoxes shown({0, Qt::Key_Escape});
        Press(Qt::Key_Delete);
        PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(shown.Said().size(), 2) << shown.Said().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(shown.Said()[1].startsWith(QStringLiteral("Periode 202612 tidak dapat dihapus"))) << shown.Said()[1].toStdString();
        PressInMainWindow(Qt::Key_Escape);
        ASSERT_EQ(shown.Said().size(), 3);
        EXPECT_EQ(periods->EnableAttributes(), screentest::ListClean);
        PressInMainWindow(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(Active<ListScreen>(), employees);
    }
    EXPECT_EQ(Where(QStringLiteral("PeriodID"), QStringLiteral("Ket = '202612'")), 1);
}

// Daftar Periode by keys: Del names a period by its code, the number the library gives it
// staying hidden in the question. A save that deletes a period whose days hold cards says
// how many cards and sheets stay and asks: No deletes nothing and keeps the mark, Yes
// deletes the period alone. A period without cards goes without that question.
// Daftar Periode: 202611's number (7, given by the program) typed over as 9 in its grid,
// Ctrl+S: refused in words naming both numbers; the period stays 7, nothing else stored.
TEST_F(Keyboard, APeriodsNumberTypedInItsGridIsRefusedInWords)
{
    Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES "
                           "(7, '202611', '2026-11-01 00:00:00', '2026-11-30 00:00:00')"));
    OpenFromTree(QStringLiteral("PeriodID"));
    auto* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    list->grid()->FlexGrid()->setFocus();
    ASSERT_EQ(list->grid()->FlexGrid()->currentIndex().column(), 0);
    ASSERT_EQ(CurrentCell(list, 1), "7");
    Keys(QStringLiteral("9"));
    Press(Qt::Key_Return);
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "PeriodID periode 202611 adalah 7, nomor yang diberikan program; nomor 9 yang diketik "
                                   "tidak disimpan.\nKembalikan ke 7 atau batalkan dengan Cancel (Esc).");
    EXPECT_EQ(Count(QStringLiteral("PeriodID")), 1);
    EXPECT_EQ(Where(QStringLiteral("PeriodID"), QStringLiteral("PeriodID = 7 AND Ket = '202611'")), 1);
    EXPECT_EQ(list->EnableAttributes(), screentest::ListDirty);
}

TEST_F(Keyboard, DeletingAPeriodNamesItsCodeAndAsksWhenItsCardsStay)
{
    Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES "
                           "(7, '202611', '2026-11-01 00:00:00', '2026-11-30 00:00:00'), "
                           "(8, '202612', '2026-12-01 00:00:00', '2026-12-31 00:00:00')"));
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, EmpType, GP) VALUES "
                           "('1001', 'Budi', 'HRN', 100000), ('E002', 'Sari', 'HRN', 100000)"));
    // December: 1 and 2 December for both, and a further sheet of 2 December for 1001 (three
    // sheets, five cards); the sheet of 1 January 2027 is the next period's.
    Execute(QStringLiteral("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20261201', 'OPEN'), "
                           "('T20261202', 'OPEN'), ('T20261202-1', 'OPEN'), ('T20270101', 'OPEN')"));
    Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T202612011001', '1001', 'OUT'), "
                           "('T20261201E002', 'E002', 'OUT'), ('T202612021001', '1001', 'OUT'), "
                           "('T20261202E002', 'E002', 'A'), ('T20261202-11001', '1001', 'OUT'), "
                           "('T202701011001', '1001', 'OUT')"));
    OpenFromTree(QStringLiteral("PeriodID"));
    auto* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    list->grid()->FlexGrid()->setFocus();
    if (CurrentCell(list, 6) != "202612")
        Press(Qt::Key_Down);
    ASSERT_EQ(CurrentCell(list, 6), "202612");

    boxes.Queue(ui::vbYes);
    Press(Qt::Key_Delete);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Hapus 1 baris yang dipilih: 202612?\r\n")))
        << boxes.Last().prompt.toStdString();

    const QString asked = QStringLiteral("Periode 202612 masih punya 5 kartu absen di 3 lembar absen.\r\n"
                                         "Kartu dan lembar absen itu tetap tersimpan, tidak ikut dihapus. "
                                         "Hapus periode tetap dilanjutkan?");
    boxes.Queue(ui::vbNo);
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().prompt.toStdString(), asked.toStdString());
    EXPECT_EQ(ui::DefaultAnswer(boxes.Last().buttons), ui::vbNo);
    EXPECT_EQ(Count(QStringLiteral("PeriodID")), 2);
    EXPECT_EQ(list->EnableAttributes(), screentest::ListDirty);

    boxes.Queue(ui::vbYes);
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes.Last().prompt.toStdString(), asked.toStdString());
    EXPECT_EQ(Where(QStringLiteral("PeriodID"), QStringLiteral("Ket = '202612'")), 0);
    EXPECT_EQ(Count(QStringLiteral("TimeCardHeader")), 6);
    EXPECT_EQ(Count(QStringLiteral("TimeCardMaster")), 4);
    EXPECT_EQ(list->EnableAttributes(), screentest::ListClean);

    // November holds no card: Del asks, Ctrl+S deletes it without a further question.
    list->grid()->FlexGrid()->setFocus();
    ASSERT_EQ(CurrentCell(list, 6), "202611");
    boxes.Queue(ui::vbYes);
    Press(Qt::Key_Delete);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 4);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Hapus 1 baris yang dipilih: 202611?\r\n")))
        << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Count(QStringLiteral("PeriodID")), 0);
}

// Generate Slip Gaji by keys: its pick says it picks the period whose pay slips are made,
// and Esc there is Batal: the pick ends, nothing runs and no box follows.
TEST_F(Keyboard, ThePickOfGenerateSlipGajiSaysWhatItPicksAndEscIsBatal)
{
    Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES "
                           "(1, '202611', '2026-11-01 00:00:00', '2026-11-30 00:00:00'), "
                           "(2, '202612', '2026-12-01 00:00:00', '2026-12-31 00:00:00')"));
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, EmpType, GP) VALUES ('1001', 'Budi', 'BLN', 4500000)"));
    auto asked = std::make_shared<QStringList>();
    screentest::WhenDialogShows([asked](QWidget* w) {
        auto* pick = qobject_cast<frmPilihan*>(w);
        if (!pick) {
            w->close();
            return;
        }
        *asked << pick->windowTitle() + QLatin1Char('|') + pick->Label1->text();
        QTest::keyClick(pick->List1, Qt::Key_Down);   // 202612
        QTest::keyClick(pick->List1, Qt::Key_Escape);
        if (pick->isVisible()) {
            *asked << QStringLiteral("still open after Esc");
            pick->cmdButtons[1]->click();
        }
    });
    OpenFromTree(QStringLiteral("GenerateSlipGaji"));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();

    ASSERT_EQ(asked->size(), 1) << asked->join('\n').toStdString();
    EXPECT_EQ((*asked)[0].section('|', 0, 0), "P i l i h a n: periode gaji yang slip gajinya dibuat");
    EXPECT_TRUE((*asked)[0].section('|', 1).startsWith(QStringLiteral("Pilih periode gaji yang slip gajinya dibuat")));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 0);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
}

// The PPh 21 worksheet opened from the tree in the main window of a small screen: the
// window lies within the window area, every label of it shows whole, and the scroll bars
// reach the last cell of the sheet, which is not cut off.
TEST_F(Keyboard, TheWorksheetOpensWithinTheWindowAreaWithItsLabelsWhole)
{
    gMainForm->resize(800, 600);
    QApplication::processEvents();
    OpenFromTree(QStringLiteral("RinciPPh21"));
    auto* worksheet = Active<frmRinciPph21>();
    ASSERT_NE(worksheet, nullptr);
    QMdiSubWindow* sub = gMainForm->MdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    const QRect area = gMainForm->MdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(sub->geometry())) << sub->geometry().x() << "," << sub->geometry().y() << " "
                                                << sub->width() << "x" << sub->height() << " in " << area.width()
                                                << "x" << area.height();
    for (QLabel* label : worksheet->findChildren<QLabel*>(QStringLiteral("lbl"))) {
        const int room = label->contentsRect().width() - std::max(label->indent(), 0);
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), room) << label->text().toStdString();
    }
    auto* scroll = worksheet->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QLineEdit* last = worksheet->Cell(2, 25);
    QApplication::processEvents();
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const QRect shown(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " in "
        << scroll->viewport()->width() << "x" << scroll->viewport()->height();
    EXPECT_EQ(boxes.Count(), 0);
}

// Every screen the menu opens in the window area holds the toolbar while it is in front,
// and none of its buttons takes an Alt key of the main window's menus.
TEST_F(Keyboard, EveryScreenTheMenuOpensHoldsTheToolbarInFrontAndLeavesTheMenusAltKeys)
{
    QList<QKeySequence> menuKeys;
    for (QAction* menu : gMainForm->menuBar()->actions())
        if (!QKeySequence::mnemonic(menu->text()).isEmpty())
            menuKeys << QKeySequence::mnemonic(menu->text());
    ASSERT_GE(menuKeys.size(), 5);
    QStringList opened;
    for (const menuentries::MenuEntry& e : menuentries::Entries()) {
        SCOPED_TRACE(e.key.toStdString());
        QMdiSubWindow* sub = OpenAlone(e);
        if (!sub)
            continue;
        opened << e.key;
        auto* screen = dynamic_cast<iForm*>(sub->widget());
        ASSERT_NE(screen, nullptr) << sub->widget()->objectName().toStdString();
        EXPECT_EQ(gToolbar->ActiveForm(), screen);
        for (QAbstractButton* button : sub->widget()->findChildren<QAbstractButton*>())
            EXPECT_FALSE(menuKeys.contains(QKeySequence::mnemonic(button->text())))
                << button->objectName().toStdString() << " " << button->text().toStdString();
    }
    EXPECT_TRUE(opened.contains(QStringLiteral("RinciPPh21")));
    EXPECT_GE(opened.size(), 40) << opened.join('|').toStdString();
}

// The PPh 21 worksheet in front of the period list: the toolbar is the worksheet's, Ctrl+N
// makes no period and says so; Ctrl+Tab hands the toolbar to the list and back; Ctrl+W closes it.
TEST_F(Keyboard, WithTheWorksheetInFrontCtrlNCreatesNothing)
{
    OpenFromTree(QStringLiteral("PeriodID"));
    auto* periods = Active<ListScreen>();
    ASSERT_NE(periods, nullptr);
    OpenFromTree(QStringLiteral("RinciPPh21"));
    auto* worksheet = Active<frmRinciPph21>();
    ASSERT_NE(worksheet, nullptr);
    EXPECT_EQ(gToolbar->ActiveForm(), static_cast<iForm*>(worksheet));
    EXPECT_EQ(visibleKeys().join('|').toStdString(), "Refresh|Close|CLOSEBar");
    EXPECT_FALSE(gMainForm->mnuFileNew->isEnabled());

    PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(OpenWindows(), 2);
    EXPECT_EQ(Active<frmRinciPph21>(), worksheet);
    EXPECT_EQ(Count(QStringLiteral("PeriodID")), 0);
    ASSERT_EQ(boxes.Count(), 1);   // the key says it makes nothing here
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Layar ini tidak membuat record baru")));
    boxes.ClearCalls();

    worksheet->setFocus();
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Active<ListScreen>(), periods);
    EXPECT_EQ(gToolbar->ActiveForm(), static_cast<iForm*>(periods));
    Press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(Active<frmRinciPph21>(), worksheet);
    EXPECT_EQ(gToolbar->ActiveForm(), static_cast<iForm*>(worksheet));
    // The main window back in front after a dialog over it: the worksheet keeps the toolbar.
    QWidget dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.close();
    gMainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(gMainForm));
    EXPECT_EQ(gToolbar->ActiveForm(), static_cast<iForm*>(worksheet));

    PressInMainWindow(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(OpenWindows(), 1);
    EXPECT_EQ(gToolbar->ActiveForm(), static_cast<iForm*>(periods));
    EXPECT_EQ(boxes.Count(), 0);
}

// The wizard's step 2 by keys: Tab goes from box to box, never into a part of a time box,
// and a time typed wherever the cursor stands in its box is taken whole: every card the
// run makes carries it.
TEST_F(Keyboard, TheWizardsTimeBoxesAreLeftByTabAndTakeATypedTimeWhole)
{
    SeedThreeDaysOfTwo();
    QStringList walk;
    QString in, out;
    const auto tab = [](bool back = false) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    };
    const auto press = [](QAbstractButton* button) {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
    };
    WhenWizardShows(press, [&](frmAbsenGenStep2* s2) {
        s2->txtTahun->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 5; ++i) {
            tab();
            walk << QApplication::focusWidget()->objectName();
        }
        // Back into Jam Masuk, the cursor put in its minutes: 08:30 typed is 08:30.
        tab(true);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("08:30"));
        tab();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("17:00"));
        tab();
        in = HoursMinutes(s2->txtAbsenJamAwal);
        out = HoursMinutes(s2->txtAbsenJamAkhir);
        press(s2->cmdNext);   // &Proses
    });
    RunWizard();

    EXPECT_EQ(walk.join('|').toStdString(), "txtBulan|txtAbsenType|txtAbsenShift|txtAbsenJamAwal|txtAbsenJamAkhir");
    EXPECT_EQ(in, "08:30");
    EXPECT_EQ(out, "17:00");
    // Three days of two employees: six cards, each from 08:30 to 17:00 of its day.
    EXPECT_EQ(Count(QStringLiteral("TimeCardDetail")), 6);
    EXPECT_EQ(CardsFromTo(QStringLiteral("08:30"), QStringLiteral("17:00")), 6);
}

// A site whose shifts are P and M, no G: the wizard's shift box opens empty, and the month
// run by its defaults, by keys, goes through. Three days of two employees (HRN, 100,000 a
// day, no overtime rate), each 08:00-18:00 on the working day 08:00-17:00: 9 normal hours,
// 17:00-18:00 one hour of overtime, the day's 100,000, no shift code.
TEST_F(Keyboard, TheWizardsDefaultsRunAMonthAtASiteWithoutShiftG)
{
    SeedThreeDaysOfTwo();
    Execute(QStringLiteral("DELETE FROM Shift"));
    Execute(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('P', '1899-12-30 06:00:00', "
                           "'1899-12-30 14:00:00'), ('M', '1899-12-30 14:00:00', '1899-12-30 22:00:00')"));
    ui::ScopedMsgBoxResponder boxes;
    QString shift = QStringLiteral("(not shown)");
    WhenWizardShows(ClickByKeys, [&](frmAbsenGenStep2* s2) {
        shift = s2->txtAbsenShift->text();
        ClickByKeys(s2->cmdNext);   // &Proses
    });
    RunWizard();

    EXPECT_EQ(shift, QString());
    ASSERT_GE(boxes.Count(), 1);
    for (const auto& box : boxes.Calls())
        EXPECT_FALSE(box.prompt.contains(QStringLiteral("Kode shift"))) << box.prompt.toStdString();
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Selesai di generate"))) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Count(QStringLiteral("TimeCardDetail")), 6);
    EXPECT_EQ(CardsFromTo(QStringLiteral("08:00"), QStringLiteral("18:00")), 6);
    EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"),
                    QStringLiteral("Status = 'OUT' AND NormalHours = 9 AND OTHours = 1 AND NormalAmount = 100000")),
              6);
    EXPECT_EQ(Where(QStringLiteral("TimeCardDetail"), QStringLiteral("Nz(ShiftCode, '') = ''")), 6);
}

// April 2024 paid: 1003 and 1004 (daily, 150,000) worked its 30 days, 08:00-17:00, and
// April's run paid each 30 x 150,000 = 4,500,000. 1005 is monthly at 3,000,000 (April's 30
// days: 100,000 a day, his month 3,000,000) and 1006 weekly at 700,000 (700,000 / 7 = 100,000
// a day, 30 x 100,000 = 3,000,000). 1003 is raised to 200,000 after it, 1005 to 3,600,000 and
// 1006 to 840,000 (120,000 a day each; the paid month keeps its price). Generate Data Absen of
// April again, by keys in the wizard: the paid days keep the figures they were paid with, the
// cards stay at 150,000 and 100,000 and the pay checks still match them; the run says it
// changed nothing.
TEST_F(Keyboard, GenerateDataAbsenAgainOverAPaidMonthKeepsThePaidCards)
{
    SeedMonthToPay(QStringLiteral("202404"), QStringLiteral("2024-04-01"), QStringLiteral("2024-04-30"));
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP, RateOT, TMakan) VALUES "
                           "('1003', 'Budi', 'TK', 'HRN', 150000, 0, 0), ('1004', 'Sari', 'TK', 'HRN', 150000, 0, 0), "
                           "('1005', 'Dewi', 'TK', 'BLN', 3000000, 0, 0), ('1006', 'Agus', 'TK', 'MGN', 700000, 0, 0)"));
    ui::ScopedMsgBoxResponder boxes;
    QString chosen;
    // The wizard by keys: April 2024, its defaults (Masuk, shift G, 08:00-17:00), Proses.
    const auto generateApril = [&] {
        MainWindowInFront();
        WhenWizardShows(ClickByKeys, [&](frmAbsenGenStep2* s2) {
            QLineEdit* year = s2->txtTahun->lineEdit();
            year->setFocus(Qt::TabFocusReason);
            QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(year, QStringLiteral("2024"));
            s2->txtBulan->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < 12; ++i)
                QTest::keyClick(s2->txtBulan, Qt::Key_Up);
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(s2->txtBulan, Qt::Key_Down);
            chosen = s2->txtTahun->currentText() + QLatin1Char('/') + QString::number(s2->txtBulan->currentIndex() + 1);
            ClickByKeys(s2->cmdNext);   // &Proses
        });
        RunWizard();
    };
    const auto cardsAt = [this](const char* nip, double amount) {
        return Where(QStringLiteral("TimeCardHeader"),
                     QStringLiteral("NIP = '%1' AND Status = 'OUT' AND NormalAmount = %2").arg(QLatin1String(nip)).arg(amount));
    };
    const auto salary = [](const char* nip) {
        return rekamor::GetSQLValue("select Salary from Paycheck where EmployeeID=? and PayPeriod='202404'", {rekamor::Variant(nip)})
            .toDouble();
    };

    generateApril();
    ASSERT_EQ(chosen, "2024/4");
    ASSERT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Selesai di generate"))) << boxes.Last().prompt.toStdString();
    ASSERT_EQ(cardsAt("1003", 150000), 30);
    CPayCheck().AutoGenerated(QStringLiteral("202404"));
    ASSERT_EQ(salary("1003"), 4500000);
    ASSERT_EQ(salary("1004"), 4500000);
    ASSERT_EQ(cardsAt("1005", 100000), 30);
    ASSERT_EQ(cardsAt("1006", 100000), 30);
    ASSERT_EQ(salary("1005"), 3000000);
    ASSERT_EQ(salary("1006"), 3000000);

    for (const auto& [nip, gp] : {std::pair{"1003", 200000}, std::pair{"1005", 3600000}, std::pair{"1006", 840000}}) {
        Employee raised;
        ASSERT_TRUE(raised.Load(rekamor::Variant(QString::fromLatin1(nip))));
        raised.SetGP(gp);
        ASSERT_TRUE(raised.Save()) << nip;
    }
    boxes.ClearCalls();

    generateApril();
    ASSERT_EQ(chosen, "2024/4");
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Tidak ada kartu yang dibuat atau diubah: semua kartu periode 202404 sudah ada dan "
                                   "sudah dihitung.");
    EXPECT_EQ(cardsAt("1003", 150000), 30);
    EXPECT_EQ(cardsAt("1004", 150000), 30);
    EXPECT_TRUE(cardstore::MismatchedPayChecks(*rekamor::SharedConnection(), QStringLiteral("202404")).isEmpty());
    EXPECT_EQ(cardsAt("1005", 100000), 30);
    EXPECT_EQ(cardsAt("1006", 100000), 30);
    for (const auto& [nip, paid] : {std::pair{"1003", 4500000}, std::pair{"1005", 3000000}, std::pair{"1006", 3000000}}) {
        EXPECT_EQ(salary(nip), paid) << nip;
        EXPECT_EQ(cardstore::EmployeeCardSums(*rekamor::SharedConnection(), QString::fromLatin1(nip), QStringLiteral("T20240401"),
                                              QStringLiteral("T20240430"))
                      .salary,
                  paid)
            << nip;
    }
}

// Days named in step 2 are for one employee's days only (their missing cards are made even
// inside his paid pay check): without a NIP in step 1, Proses is refused in words, the
// wizard stays open with the day, and nothing is made.
TEST_F(Keyboard, TheWizardsDaysWithoutANipAreRefused)
{
    SeedThreeDaysOfTwo();
    ui::ScopedMsgBoxResponder boxes;
    QString focused;
    WhenWizardShows(ClickByKeys, [&](frmAbsenGenStep2* s2) {
        s2->txtTglAwal->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(s2->txtTglAwal, QStringLiteral("12/2/2026"));
        QTest::keyClick(s2->txtTglAwal, Qt::Key_Tab);
        ClickByKeys(s2->cmdNext);   // &Proses
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        ClickByKeys(s2->cmdCancel);
    });
    RunWizard();

    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Tanggal hanya untuk satu karyawan: isi NIP-nya di langkah 1 (Back), atau kosongkan "
                                   "tanggalnya untuk seluruh periode.");
    EXPECT_EQ(focused, "txtTglAwal");
    EXPECT_EQ(Count(QStringLiteral("TimeCardHeader")), 0);
}

// March 2026 paid: H07 and H08 (daily, 150,000) were present every day, and H07's card of
// 10 March was deleted (an absence): 30 x 150,000 = 4,500,000 paid to H07, 31 x 150,000 =
// 4,650,000 to H08. N30 (daily, 140,000) hired 16 March is entered; his words name the run for
// him alone over 16-31 March. The clerk follows them by keys: step 1 NIP "n30 " (blanks and
// case do not count), step 2 on March (the latest period), days 3/16/2026 to 3/31/2026,
// Proses. N30 gets his 16 cards; H07's 10 March stays without a card and every pay check
// still matches its cards. The run then pays N30 16 x 140,000 = 2,240,000; H07 keeps
// 4,500,000.
TEST_F(Keyboard, ALateHiresDaysAreMadeByTheWizardForHimAloneAndAPaidAbsenceStaysAbsent)
{
    SeedMonthToPay(QStringLiteral("202603"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"));
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP, RateOT, TMakan, HiredDate) VALUES "
                           "('H07', 'Budi', 'TK', 'HRN', 150000, 0, 0, '2020-01-06 00:00:00'), "
                           "('H08', 'Sari', 'TK', 'HRN', 150000, 0, 0, '2020-01-06 00:00:00')"));
    ui::ScopedMsgBoxResponder boxes;
    const QString march = QStringLiteral("202603");
    PresenceRun(march);
    {
        ado::Transaction transaction(*rekamor::SharedConnection());
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        ASSERT_FALSE(cardstore::DeleteCard(inputs, QStringLiteral("T20260310H07")).refused);
        transaction.Commit();
    }
    const auto paid = [](const char* nip) {
        return rekamor::GetSQLValue("select Salary from Paycheck where EmployeeID=? and PayPeriod='202603'",
                                    {rekamor::Variant(nip)})
            .toDouble();
    };
    const auto cards = [this](const char* nip) {
        return Where(QStringLiteral("TimeCardHeader"), QStringLiteral("NIP = '%1'").arg(QLatin1String(nip)));
    };
    CPayCheck().AutoGenerated(march);
    ASSERT_EQ(paid("H07"), 4500000);
    ASSERT_EQ(paid("H08"), 4650000);
    Employee n30;
    screentest::DailyEntered(n30, QStringLiteral("N30"), QStringLiteral("Dewi"), QStringLiteral("TK"), 140000,
                             QDate(2026, 3, 16));
    ASSERT_TRUE(n30.Save());
    ASSERT_TRUE(boxes.Last().prompt.contains(QStringLiteral("untuk NIP N30 saja (langkah 1: NIP N30; langkah 2: tanggal "
                                                            "16/03/2026 s/d 31/03/2026)")))
        << boxes.Last().prompt.toStdString();
    boxes.ClearCalls();

    MainWindowInFront();
    ASSERT_EQ(RunWizardForOne(QStringLiteral("n30 "), QStringLiteral("3/16/2026"), QStringLiteral("3/31/2026")).period, march);
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Selesai di generate"))) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(cards("N30"), 16);
    EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"), QStringLiteral("NIP = 'N30' AND TCID >= 'T20260316' AND Status = 'OUT' "
                                                                     "AND NormalAmount = 140000")),
              16);
    EXPECT_EQ(cards("H07"), 30);
    EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"), QStringLiteral("TCID = 'T20260310H07'")), 0);
    EXPECT_EQ(cards("H08"), 31);
    EXPECT_TRUE(cardstore::MismatchedPayChecks(*rekamor::SharedConnection(), march).isEmpty());

    boxes.ClearCalls();
    boxes.Queue(ui::vbYes);
    CPayCheck().AutoGenerated(march);
    EXPECT_EQ(paid("N30"), 2240000);
    EXPECT_EQ(paid("H07"), 4500000);
    EXPECT_EQ(paid("H08"), 4650000);
}

// November 2026 paid: 6 (daily, 150,000) was present every day, 30 x 150,000 = 4,500,000.
// His GP is raised to 160,000 and his card of 1 November deleted. The clerk makes it again by
// keys: step 1 NIP 6, step 2 on November, the day 11/1/2026 to 11/1/2026, Proses. The card is
// made at the 150,000 his pay check paid his other days (not today's 160,000): his cards sum
// to 4,500,000 again and the pay check matches them.
TEST_F(Keyboard, ADeletedPaidDayMadeAgainByTheWizardTakesThePricePaid)
{
    SeedMonthToPay(QStringLiteral("202611"), QStringLiteral("2026-11-01"), QStringLiteral("2026-11-30"));
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP, RateOT, TMakan, HiredDate) VALUES "
                           "('6', 'Budi', 'TK', 'HRN', 150000, 0, 0, '2020-01-06 00:00:00')"));
    ui::ScopedMsgBoxResponder boxes;
    const QString november = QStringLiteral("202611");
    PresenceRun(november);
    CPayCheck().AutoGenerated(november);
    const auto cardSums = [] {
        return cardstore::EmployeeCardSums(*rekamor::SharedConnection(), QStringLiteral("6"), QStringLiteral("T20261101"),
                                           QStringLiteral("T20261130"))
            .salary;
    };
    ASSERT_EQ(rekamor::GetSQLValue("select Salary from Paycheck where EmployeeID='6'").toDouble(), 4500000);
    Employee raised;
    ASSERT_TRUE(raised.Load(rekamor::Variant(QStringLiteral("6"))));
    raised.SetGP(160000);
    ASSERT_TRUE(raised.Save());
    {
        ado::Transaction transaction(*rekamor::SharedConnection());
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        ASSERT_FALSE(cardstore::DeleteCard(inputs, QStringLiteral("T202611016")).refused);
        transaction.Commit();
    }
    ASSERT_EQ(cardSums(), 4350000);
    boxes.ClearCalls();

    MainWindowInFront();
    // His day as the others: 08:00 to 17:00.
    const WizardRun run = RunWizardForOne(QStringLiteral("6"), QStringLiteral("11/1/2026"), QStringLiteral("11/1/2026"),
                                          QStringLiteral("17:00"));
    ASSERT_EQ(run.period, november);
    ASSERT_EQ(run.out, "17:00");
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Selesai di generate"))) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select NormalAmount from TimeCardHeader where TCID='T202611016'")).toDouble(), 150000);
    EXPECT_EQ(cardSums(), 4500000);
    EXPECT_TRUE(cardstore::MismatchedPayChecks(*rekamor::SharedConnection(), november).isEmpty());
}

// The day sheet's grid by keys: reached by Tab it shows its current cell on a visible
// column; a new card typed NIP, Enter, ... status, Ctrl+S is stored as typed; letters typed
// into a number column are refused in that cell.
TEST_F(Keyboard, TheDaySheetsGridShowsItsCellAndStoresANewCardAsTyped)
{
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama) VALUES ('E001', 'Budi'), ('E002', 'Sari')"));
    Execute(QStringLiteral("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20261201', '0')"));
    Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours) VALUES "
                           "('T20261201E001', 'E001', 'OUT', 8)"));
    OpenFromTree(QStringLiteral("TimeCardManager"));
    auto* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    list->grid()->FlexGrid()->setFocus();
    Press(Qt::Key_Return);
    auto* sheet = Active<MasterScreen>();
    ASSERT_NE(sheet, nullptr);
    DataEditGrid* grid = sheet->ChildGrid(0);
    ASSERT_NE(grid, nullptr);
    QTableView* view = grid->FlexGrid();
    for (int i = 0; i < 10 && QApplication::focusWidget() != view; ++i)
        Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), view);
    const auto column = [view] {
        return view->model()->headerData(view->currentIndex().column(), Qt::Horizontal).toString();
    };
    ASSERT_TRUE(view->currentIndex().isValid());
    EXPECT_FALSE(view->isColumnHidden(view->currentIndex().column()));
    EXPECT_EQ(column(), "NIP");
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->currentIndex())));

    // Down to the new row; each key to whatever has the focus, as the clerk types.
    const auto type = [](const QString& text) {
        for (const QChar c : text)
            Keys(QString(c));
    };
    Press(Qt::Key_Down);
    type(QStringLiteral("E002"));
    Press(Qt::Key_Return);
    ASSERT_EQ(column(), "NormalHours");
    const int row = view->currentIndex().row() + 1;
    const int hours = view->currentIndex().column() + 1;
    // The hours are the card rule's, shown and never typed; Tab goes on to the cells typed.
    type(QStringLiteral("OUT"));
    EXPECT_FALSE(grid->TextMatrix(row, hours).contains(QStringLiteral("OUT"))) << grid->TextMatrix(row, hours).toStdString();
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Tab);
    ASSERT_EQ(column(), "Status");
    type(QStringLiteral("OUT"));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"),
                    QStringLiteral("TCID = 'T20261201E002' AND NIP = 'E002' AND Status = 'OUT' "
                                   "AND Nz(NormalHours, 0) = 0")),
              1);
    EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"), QStringLiteral("NIP = 'E001' AND Status = 'OUT' AND NormalHours = 8")), 1);
}

// A time box of a detail screen takes a time typed whole wherever its cursor is, in the
// 24-hour form or with AM/PM; Tab leaves it; a text that is no time is refused by name and
// keeps the focus there.
TEST_F(Keyboard, ATimeBoxTakesATypedTimeWhereverItsCursorIs)
{
    const struct {
        const char* typed;
        const char* stored;   // empty: refused
    } cases[] = {{"17:00", "17:00:00"}, {"5:30 PM", "17:30:00"}, {"8:15:30", "08:15:30"}, {"12:05 am", "00:05:00"},
                 {"25:00", ""}, {"7", ""}};
    int code = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CloseAll();
        boxes.ClearCalls();
        menudispatch::Dispatch(QStringLiteral("Shift"));
        Press(Qt::Key_N, Qt::ControlModifier);
        auto* d = Active<DetailScreen>();
        ASSERT_NE(d, nullptr);
        Keys(QStringLiteral("S%1").arg(++code));
        TabTo(d, QStringLiteral("TimeIn"));
        Press(Qt::Key_End);   // the cursor in the AM/PM part
        Keys(QLatin1String(c.typed));
        Press(Qt::Key_Tab);
        if (QLatin1String(c.stored).isEmpty()) {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Jam tidak valid: ") + QLatin1String(c.typed)))
                << boxes.Last().prompt.toStdString();
            EXPECT_EQ(FocusedField(d), "TimeIn");
            continue;
        }
        EXPECT_EQ(FocusedField(d), "TimeOut");
        Keys(QStringLiteral("23:00"));   // a shift is both its times
        Press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(Where(QStringLiteral("Shift"), QStringLiteral("Code = 'S%1' AND Mid(TimeIn, 12) = '%2'")
                                                     .arg(code)
                                                     .arg(QLatin1String(c.stored))),
                  1);
        EXPECT_EQ(boxes.Count(), 0);
    }
}

// The wizard's time boxes show the 24-hour clock and take the 12-hour one whole: Jam Keluar
// "4:30 PM" is 16:30, and every card the run makes ends at 16:30; a text that is neither
// clock is refused by name and leaves the box at the time it held.
TEST_F(Keyboard, TheWizardsTimeBoxesTakeATimeTypedWithPM)
{
    SeedThreeDaysOfTwo();
    QString in, out, afterRefusal;
    int refusals = 0;
    const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
    };
    const auto type = [](const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); };
    const auto press = [](QAbstractButton* button) {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
    };
    WhenWizardShows(press, [&](frmAbsenGenStep2* s2) {
        s2->txtAbsenJamAwal->setFocus(Qt::TabFocusReason);
        type(QStringLiteral("7:30"));
        key(Qt::Key_Tab);
        // "13:30 PM" is no time: refused, and the box keeps 18:00, its time before.
        type(QStringLiteral("13:30 PM"));
        key(Qt::Key_Tab);
        refusals = boxes.Count();
        afterRefusal = HoursMinutes(s2->txtAbsenJamAkhir);
        type(QStringLiteral("4:30 PM"));
        key(Qt::Key_Tab);
        in = HoursMinutes(s2->txtAbsenJamAwal);
        out = HoursMinutes(s2->txtAbsenJamAkhir);
        press(s2->cmdNext);   // &Proses
    });
    RunWizard();

    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(boxes.Calls()[0].prompt.startsWith(QStringLiteral("Jam tidak valid: 13:30 PM"))) << boxes.Calls()[0].prompt.toStdString();
    EXPECT_EQ(afterRefusal, "18:00");
    EXPECT_EQ(in, "07:30");
    EXPECT_EQ(out, "16:30");
    // Three days of two employees: six cards, each from 07:30 to 16:30 of its day.
    EXPECT_EQ(Count(QStringLiteral("TimeCardDetail")), 6);
    EXPECT_EQ(CardsFromTo(QStringLiteral("07:30"), QStringLiteral("16:30")), 6);
}

// A slip of a finger in the wizard's time boxes ("4:30 XM" for "4:30 PM") makes no time of
// the text: refused by name, whether Tab ends it or "&Proses" reached by Alt+P, and the box
// keeps the time it held; no card is made from the part before the stray letter. "4:30 PM"
// typed after is 16:30, and every card the run makes ends then.
TEST_F(Keyboard, TheWizardsTimeBoxesRefuseATimeWithAStrayLetterAndKeepTheirTime)
{
    SeedThreeDaysOfTwo();
    const QStringList typos{QStringLiteral("4:30 XM"), QStringLiteral("4:30 OM"), QStringLiteral("7:3O")};
    QStringList said, kept;
    QString saidOnAltP, keptOnAltP, out;
    int cardsOnAltP = -1;
    const auto firstLine = [this] { return boxes.Count() ? boxes.Last().prompt.section(QStringLiteral("\r\n"), 0, 0) : QString(); };
    WhenWizardShows(ClickByKeys, [&](frmAbsenGenStep2* s2) {
        for (QDateTimeEdit* box : {s2->txtAbsenJamAwal, s2->txtAbsenJamAkhir})
            for (const QString& typo : typos) {
                box->setFocus(Qt::TabFocusReason);
                Keys(typo);
                Press(Qt::Key_Tab);
                said << firstLine();
                kept << box->objectName() + QLatin1Char(' ') + HoursMinutes(box)
                            + (box->hasFocus() ? QString() : QStringLiteral(" left"));
                boxes.ClearCalls();
            }
        // Alt+P with the stray letter still being typed: refused, nothing run.
        s2->txtAbsenJamAkhir->setFocus(Qt::TabFocusReason);
        Keys(QStringLiteral("4:30 XM"));
        Press(Qt::Key_P, Qt::AltModifier);
        QTest::qWait(300);   // the button's click follows its key
        saidOnAltP = firstLine();
        keptOnAltP = HoursMinutes(s2->txtAbsenJamAkhir);
        cardsOnAltP = Count(QStringLiteral("TimeCardDetail"));
        boxes.ClearCalls();
        s2->txtAbsenJamAkhir->setFocus(Qt::TabFocusReason);
        Keys(QStringLiteral("4:30 PM"));
        Press(Qt::Key_Tab);
        out = HoursMinutes(s2->txtAbsenJamAkhir);
        ClickByKeys(s2->cmdNext);   // &Proses
    });
    RunWizard();

    QStringList refusals, held;
    for (const char* box : {"txtAbsenJamAwal 08:00", "txtAbsenJamAkhir 18:00"})
        for (const QString& typo : typos) {
            refusals << QStringLiteral("Jam tidak valid: ") + typo;
            held << QLatin1String(box);
        }
    EXPECT_EQ(said.join('|').toStdString(), refusals.join('|').toStdString());
    EXPECT_EQ(kept.join('|').toStdString(), held.join('|').toStdString());
    EXPECT_EQ(saidOnAltP, "Jam tidak valid: 4:30 XM");
    EXPECT_EQ(keptOnAltP, "18:00");
    EXPECT_EQ(cardsOnAltP, 0);
    EXPECT_EQ(out, "16:30");
    // Three days of two employees: six cards, each from 08:00 to 16:30 of its day.
    EXPECT_EQ(Count(QStringLiteral("TimeCardDetail")), 6);
    EXPECT_EQ(CardsFromTo(QStringLiteral("08:00"), QStringLiteral("16:30")), 6);
}

// System > Time Card Detail by keys: its 12-hour time boxes refuse a time with a stray
// letter anywhere, by name, keeping the time and the focus; "4:30 PM" is 16:30, stored so.
TEST_F(Keyboard, TheTimeCardDetailsTimeBoxesRefuseATimeWithAStrayLetter)
{
    auto* d = BudisCardOpened(0);
    ASSERT_NE(d, nullptr);
    auto* timeOut = qobject_cast<QDateTimeEdit*>(d->FieldControl(QStringLiteral("TimeOut")));
    ASSERT_NE(timeOut, nullptr);
    for (const char* typo : {"4:30 XM", "4:30 OM", "7:3O"}) {
        SCOPED_TRACE(typo);
        TabTo(d, QStringLiteral("TimeOut"));
        Keys(QLatin1String(typo));
        Press(Qt::Key_Tab);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Jam tidak valid: ") + QLatin1String(typo)))
            << boxes.Last().prompt.toStdString();
        EXPECT_EQ(FocusedField(d), "TimeOut");
        EXPECT_EQ(timeOut->time(), QTime(17, 0));
        EXPECT_EQ(timeOut->text(), "5:00:00 PM");
        boxes.ClearCalls();
    }
    Keys(QStringLiteral("4:30 PM"));
    Press(Qt::Key_Tab);
    EXPECT_NE(FocusedField(d), "TimeOut");
    EXPECT_EQ(timeOut->text(), "4:30:00 PM");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Where(QStringLiteral("TimeCardDetail"),
                    QStringLiteral("TCID = 'T202612011001' AND TimeOut = '2026-12-01 16:30:00'")),
              1);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
}

// The Time Card Detail form by keys: TimeInOT and TimeOutOT, worked out by the rule, take no
// key. Tab passes them by, a click does not put the cursor in them, and a time typed after
// the click goes nowhere: the card keeps its 17:00 overtime start.
TEST_F(Keyboard, TheTimeCardDetailsOvertimeTimesTakeNoTyping)
{
    auto* d = BudisCardOpened(1);
    ASSERT_NE(d, nullptr);
    TabTo(d, QStringLiteral("Tanggal"));
    const QStringList walk = TabWalk(d);
    EXPECT_TRUE(walk.contains(QStringLiteral("TimeIn")) && walk.contains(QStringLiteral("TimeOut"))) << walk.join('|').toStdString();
    EXPECT_FALSE(walk.contains(QStringLiteral("TCID"))) << walk.join('|').toStdString();   // a stored card's id
    EXPECT_FALSE(walk.contains(QStringLiteral("TimeInOT"))) << walk.join('|').toStdString();
    EXPECT_FALSE(walk.contains(QStringLiteral("TimeOutOT"))) << walk.join('|').toStdString();

    auto* otStart = qobject_cast<QDateTimeEdit*>(d->FieldControl(QStringLiteral("TimeInOT")));
    ASSERT_NE(otStart, nullptr);
    TabTo(d, QStringLiteral("TimeIn"));
    QTest::mouseClick(otStart->findChild<QLineEdit*>(), Qt::LeftButton);
    EXPECT_EQ(FocusedField(d), "TimeIn");
    Keys(QStringLiteral("9:00 PM"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(otStart->text(), "5:00:00 PM");
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Where(QStringLiteral("TimeCardDetail"), QStringLiteral("TimeINOT = '2026-12-01 17:00:00'")), 1);
}

// Master Data > Shift, a new shift by keys. Its time boxes open empty. S3 with only its
// TimeIn typed (07:00) is refused in words naming TimeOut, nothing stored, the cursor in
// TimeOut; 15:00 typed there, Ctrl+S stores 07:00-15:00. 66 (daily 120,000, 15,000 an hour of
// overtime) was planned on S3 on 2 March and punched 08:00-18:00: the save prices his day on
// the window 07:00-15:00: 08:00-15:00 is 7 normal hours, 15:00-18:00 three whole hours of
// overtime past its end, 3 x 15,000 = 45,000, his day 120,000 (on the noon an empty box
// stored it was 4 hours and 6 of overtime, 90,000). A real 12:00 typed is 12:00 (S4, 12:00-20:00).
TEST_F(Keyboard, ANewShiftsTimesAreOnlyWhatWasTyped)
{
    Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES "
                           "(1, '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00')"));
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan) VALUES "
                           "('66', 'Rahmat', 'HRN', 120000, 15000, 0)"));
    Execute(QStringLiteral("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('66', '2026-03-02 00:00:00', 'S3')"));
    Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, "
                           "TotalUangMakan, Origin) VALUES ('T2026030266', '66', 'OUT', 10, 0, 120000, 0, 0, 'Punched')"));
    Execute(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, ShiftCode, BeriUangMakan) VALUES "
                           "('T2026030266', '2026-03-02 00:00:00', '2026-03-02 08:00:00', '2026-03-02 18:00:00', 'S3', 0)"));
    const auto newShift = [this](const QString& code) -> DetailScreen* {
        menudispatch::Dispatch(QStringLiteral("Shift"));
        auto* list = Active<ListScreen>();
        if (!list)
            return nullptr;
        list->grid()->FlexGrid()->setFocus();
        Press(Qt::Key_N, Qt::ControlModifier);
        auto* d = Active<DetailScreen>();
        if (d && FocusedField(d) == QLatin1String("Code"))
            Keys(code);
        return d;
    };
    const auto timeShown = [](DetailScreen* d, const char* field) {
        auto* box = qobject_cast<QDateTimeEdit*>(d->FieldControl(QString::fromLatin1(field)));
        return box ? box->findChild<QLineEdit*>()->text() : QStringLiteral("<none>");
    };
    // The time typed into the field by keys, and Tab.
    const auto typed = [](DetailScreen* d, const QString& field, const QString& time) {
        TabTo(d, field);
        Keys(time);
        Press(Qt::Key_Tab);
    };
    // The shifts stored as `code` from `in` to `out`.
    const auto stored = [this](const QString& code, const QString& in, const QString& out) {
        return Where(QStringLiteral("Shift"), QStringLiteral("Code = '%1' AND TimeIn = '1899-12-30 %2:00' AND "
                                                             "TimeOut = '1899-12-30 %3:00'")
                                                  .arg(code, in, out));
    };
    DetailScreen* d = newShift(QStringLiteral("S3"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(timeShown(d, "TimeIn"), "");
    EXPECT_EQ(timeShown(d, "TimeOut"), "");
    typed(d, QStringLiteral("TimeIn"), QStringLiteral("07:00"));
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Shift S3: jam keluar (TimeOut) harus diisi.");
    EXPECT_EQ(Where(QStringLiteral("Shift"), QStringLiteral("Code = 'S3'")), 0);
    EXPECT_EQ(FocusedField(d), "TimeOut");
    EXPECT_EQ(timeShown(d, "TimeIn"), "7:00:00 AM");
    EXPECT_EQ(timeShown(d, "TimeOut"), "");
    boxes.ClearCalls();

    typed(d, QStringLiteral("TimeOut"), QStringLiteral("15:00"));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(stored(QStringLiteral("S3"), QStringLiteral("07:00"), QStringLiteral("15:00")), 1);
    EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"), QStringLiteral("NIP = '66' AND NormalHours = 7 AND OTHours = 3 AND "
                                                                     "OTAmount = 45000 AND NormalAmount = 120000")),
              1);
    const cardstore::CardSums sums = cardstore::EmployeeCardSums(*rekamor::SharedConnection(), QStringLiteral("66"),
                                                                 QStringLiteral("T20260301"), QStringLiteral("T20260331"));
    EXPECT_EQ(sums.overtimePay, 45000);
    EXPECT_EQ(sums.salary + sums.overtimePay, 165000);

    CloseAll();
    d = newShift(QStringLiteral("S4"));
    ASSERT_NE(d, nullptr);
    typed(d, QStringLiteral("TimeIn"), QStringLiteral("12:00"));
    typed(d, QStringLiteral("TimeOut"), QStringLiteral("20:00"));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(stored(QStringLiteral("S4"), QStringLiteral("12:00"), QStringLiteral("20:00")), 1);
}

// A list opened from the tree whose first column is hidden (System > Time Card Header)
// takes the arrows at once and again after Ctrl+S; Del asks about the current row by name.
TEST_F(Keyboard, AListOpenedFromTheTreeMovesByArrowsAndDelNamesTheRow)
{
    for (int n = 1; n <= 6; ++n)
        Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20261201E00%1', 'E00%1', 'OUT')")
                    .arg(n));
    OpenFromTree(QStringLiteral("TimeCardHeader"));
    auto* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->objectName(), "frmTimeCardHeaderList");
    QTableView* view = list->grid()->FlexGrid();
    const auto currentRow = [view] { return view->currentIndex().row() + 1; };
    ASSERT_EQ(currentRow(), 1);
    EXPECT_FALSE(view->isColumnHidden(view->currentIndex().column()));

    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Down);
    ASSERT_EQ(currentRow(), 4);
    ASSERT_EQ(list->grid()->TextMatrix(4, 2), "T20261201E004");
    boxes.Queue(ui::vbNo);
    Press(Qt::Key_Delete);
    ASSERT_EQ(boxes.Count(), 1);
    const QString question = boxes.Last().prompt;
    EXPECT_TRUE(question.startsWith(QStringLiteral("Hapus 1 baris yang dipilih: id 4 (T20261201E004, E004)?")))
        << question.toStdString();
    EXPECT_EQ(list->EnableAttributes(), screentest::ListClean);   // No: nothing marked
    // Two rows selected: the question names both.
    boxes.Queue(ui::vbNo);
    Press(Qt::Key_Down, Qt::ShiftModifier);
    Press(Qt::Key_Delete);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(
        QStringLiteral("Hapus 2 baris yang dipilih: id 4 (T20261201E004, E004), id 5 (T20261201E005, E005)?")))
        << boxes.Last().prompt.toStdString();
    Press(Qt::Key_Up);
    ASSERT_EQ(currentRow(), 4);

    // Yes marks it; Ctrl+S stores the deletion and shows the table again, its first row
    // current, and Down moves on at once.
    boxes.Queue(ui::vbYes);
    Press(Qt::Key_Delete);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Count(QStringLiteral("TimeCardHeader")), 5);
    EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"), QStringLiteral("NIP = 'E004'")), 0);
    ASSERT_EQ(currentRow(), 1);
    Press(Qt::Key_Down);
    EXPECT_EQ(currentRow(), 2);
    EXPECT_EQ(boxes.Count(), 3);
}

// Ctrl+N where New is not offered (a detail screen) says so in a box and leaves the record
// as it is: what the clerk types next, meaning a new record, lands in the box.
TEST_F(Keyboard, CtrlNOnADetailScreenSaysSoAndTheTypingAfterChangesNothing)
{
    Execute(QStringLiteral("INSERT INTO employee_type (Kode, Keterangan) VALUES ('HRN', 'Harian')"));
    OpenFromTree(QStringLiteral("employee_type"));
    ASSERT_NE(Active<ListScreen>(), nullptr);
    Active<ListScreen>()->grid()->FlexGrid()->setFocus();
    Press(Qt::Key_Return);
    auto* d = Active<DetailScreen>();
    ASSERT_NE(d, nullptr);
    TabTo(d, QStringLiteral("Keterangan"));

    // Boxes shown for real: the clerk types on after Ctrl+N into whatever has the focus,
    // then Enter closes the box.
    QString said;
    bool typed = false;
    const ui::MsgBoxResponder recorder = ui::SetMsgBoxResponder({});
    QTimer::singleShot(50, [&said, &typed] {
        // The box as the clerk sees it: shown and taking the keys (on a busy machine its window
        // is made active a moment after it is shown).
        if (QWidget* shown = QApplication::activeModalWidget())
            (void)QTest::qWaitForWindowActive(shown, 5000);
        if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            said = message->text();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Bulanan"));
        if (QWidget* box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Return);
        typed = true;
    });
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&typed] { return typed; }, 5000));
    ui::SetMsgBoxResponder(recorder);

    EXPECT_TRUE(said.startsWith(QStringLiteral("Layar ini tidak membuat record baru"))) << said.toStdString();
    EXPECT_EQ(Active<DetailScreen>(), d);
    EXPECT_EQ(OpenWindows(), 2);
    EXPECT_EQ(Shown(d, "Keterangan"), "Harian");
    EXPECT_EQ(d->EnableAttributes(), screentest::DetailClean);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Where(QStringLiteral("employee_type"), QStringLiteral("Kode = 'HRN' AND Keterangan = 'Harian'")), 1);

    // On the list, Ctrl+N is the toolbar's New: a new record's screen, nothing said.
    Press(Qt::Key_W, Qt::ControlModifier);
    ASSERT_NE(Active<ListScreen>(), nullptr);
    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_NE(Active<DetailScreen>(), nullptr);
    EXPECT_TRUE(Shown(Active<DetailScreen>(), "Kode").isEmpty());
    EXPECT_EQ(boxes.Count(), 0);
}

// The day sheet by Tab: from a new sheet's TCID to Status, then to the cards' grid, where
// the next key typed lands in a cell.
TEST_F(Keyboard, TabGoesFromTheDaySheetsFieldsToItsGrid)
{
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama) VALUES ('E001', 'Budi')"));
    OpenFromTree(QStringLiteral("TimeCardManager"));
    ASSERT_NE(Active<ListScreen>(), nullptr);
    Press(Qt::Key_N, Qt::ControlModifier);
    auto* sheet = Active<MasterScreen>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(FocusedField(sheet), "TCID");
    Keys(QStringLiteral("T20261201"));
    Press(Qt::Key_Tab);
    ASSERT_EQ(FocusedField(sheet), "Status");
    Press(Qt::Key_Tab);
    DataEditGrid* grid = sheet->ChildGrid(0);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), grid->FlexGrid());
    Keys(QStringLiteral("E"));
    ASSERT_NE(grid->ActiveEditor(), nullptr);
    EXPECT_TRUE(grid->ActiveEditor()->hasFocus());
    const QModelIndex cell = grid->FlexGrid()->currentIndex();
    EXPECT_EQ(grid->TextMatrix(cell.row() + 1, cell.column() + 1), "E");
    // Shift+Tab goes back to the fields.
    Press(Qt::Key_Escape);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedField(sheet), "Status");
}

// The day sheet of 1 December with the cards of 1001 and 1002, opened from the tree, the
// focus in its grid on 1001's NIP.
namespace {
struct DaySheet {
    MasterScreen* sheet = nullptr;
    DataEditGrid* grid = nullptr;
    QTableView* view = nullptr;
    QString Column() const { return view->model()->headerData(view->currentIndex().column(), Qt::Horizontal).toString(); }
    int Row() const { return view->currentIndex().row() + 1; }
    bool InGrid() const { return QApplication::focusWidget() && grid->isAncestorOf(QApplication::focusWidget()); }
    // The text of grid row `row` in the column captioned `caption`.
    QString Cell(int row, const QString& caption) const
    {
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (view->model()->headerData(c, Qt::Horizontal).toString() == caption)
                return grid->TextMatrix(row, c + 1);
        return QStringLiteral("<%1>").arg(caption);
    }
};
} // namespace

class DaySheetKeys : public Keyboard {
protected:
    void TearDown() override
    {
        // The card tables' rules hold after every save through the sheet.
        EXPECT_EQ(cardstore::CheckCardTables(*gConnect->ConnnectionObject()).join(QLatin1Char('\n')).toStdString(), "");
        Keyboard::TearDown();
    }
    DaySheet OpenSheet()
    {
        Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama) VALUES ('1001', 'Budi'), ('1002', 'Sari')"));
        Execute(QStringLiteral("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20261201', '0')"));
        Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours) VALUES "
                               "('T202612011001', '1001', 'OUT', 8), ('T202612011002', '1002', 'OUT', 8)"));
        Execute(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, BeriUangMakan) VALUES "
                               "('T202612011001', '2026-12-01 00:00:00', '2026-12-01 08:00:00', '2026-12-01 17:00:00', -1), "
                               "('T202612011002', '2026-12-01 00:00:00', '2026-12-01 08:00:00', '2026-12-01 17:00:00', -1)"));
        OpenFromTree(QStringLiteral("TimeCardManager"));
        DaySheet s;
        if (!Active<ListScreen>())
            return s;
        Active<ListScreen>()->grid()->FlexGrid()->setFocus();
        Press(Qt::Key_Return);
        s.sheet = Active<MasterScreen>();
        s.grid = s.sheet ? s.sheet->ChildGrid(0) : nullptr;
        if (!s.grid)
            return s;
        s.view = s.grid->FlexGrid();
        for (int i = 0; i < 10 && QApplication::focusWidget() != s.view; ++i)
            Press(Qt::Key_Tab);
        return s;
    }
};

// Tab goes from cell to cell along the day sheet's rows, from the grid itself and from a
// cell being edited, and what is typed lands in the cell reached; Shift+Tab goes back; Tab
// on the last cell and Ctrl+Tab on any leave the grid for the sheet's fields, whose Status
// stays as it was.
TEST_F(DaySheetKeys, TabGoesFromCellToCellAndLeavesTheGridAfterItsLastCell)
{
    const DaySheet s = OpenSheet();
    ASSERT_NE(s.view, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), s.view);
    ASSERT_EQ(s.Column(), "NIP");
    ASSERT_EQ(s.Row(), 1);
    Press(Qt::Key_Tab);
    EXPECT_EQ(s.Column(), "NormalAmount");
    Keys(QStringLiteral("7"));
    EXPECT_EQ(s.Cell(1, QStringLiteral("NormalAmount")), "7");
    QStringList walk;
    for (int i = 0; i < 5; ++i) {
        Press(Qt::Key_Tab);
        walk << QStringLiteral("%1:%2").arg(s.Row()).arg(s.Column());
    }
    // The card's id, its hours and its origin are shown, never typed: no stops of Tab.
    EXPECT_EQ(walk.join('|').toStdString(), "1:OTAmount|1:Status|1:TotalUangMakan|1:Keterangan|2:NIP");
    EXPECT_TRUE(s.InGrid());
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QStringLiteral("%1:%2").arg(s.Row()).arg(s.Column()), "1:Status");
    Keys(QStringLiteral("A"));
    EXPECT_EQ(s.Cell(1, QStringLiteral("Status")), "A");

    // Ctrl+Tab leaves at once, for the sheet's Status; the sheet's status is untouched.
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(s.InGrid());
    EXPECT_EQ(Active<MasterScreen>(), s.sheet);
    EXPECT_EQ(FocusedField(s.sheet), "Status");
    EXPECT_EQ(qobject_cast<QLineEdit*>(s.sheet->FieldControl(QStringLiteral("Status")))->text(), "0");

    // Back into the grid; down to the row for a new card, along it to its last cell: Tab
    // there leaves the grid.
    Press(Qt::Key_Tab);
    ASSERT_TRUE(s.InGrid());
    while (s.Row() < s.grid->Rows() - 1)
        Press(Qt::Key_Down);
    for (int i = 0; i < 10 && s.Column() != QLatin1String("Keterangan"); ++i)
        Press(Qt::Key_Tab);
    ASSERT_EQ(s.Column(), "Keterangan");
    EXPECT_TRUE(s.InGrid());
    Press(Qt::Key_Tab);
    EXPECT_FALSE(s.InGrid());
    EXPECT_EQ(FocusedField(s.sheet), "Status");

    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"), QStringLiteral("NIP = '1001' AND Status = 'A'")), 1);
    EXPECT_EQ(Where(QStringLiteral("TimeCardMaster"), QStringLiteral("TCID = 'T20261201' AND Status = '0'")), 1);
    EXPECT_EQ(Count(QStringLiteral("TimeCardHeader")), 2);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
}

// Esc on the day sheet with the grid's edits unsaved asks first: an Esc that closes the cell
// being edited asks nothing and keeps what was typed; the next one asks, and No keeps every
// edit, which Ctrl+S then stores. Esc in a field of the sheet asks the same, and Yes drops
// the grid's edits.
TEST_F(DaySheetKeys, EscAsksBeforeDroppingTheGridsEditsAndNoKeepsThem)
{
    const DaySheet s = OpenSheet();
    ASSERT_NE(s.view, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), s.view);
    for (int i = 0; i < 10 && s.Column() != QLatin1String("Status"); ++i)
        Press(Qt::Key_Tab);
    ASSERT_EQ(s.Column(), "Status");
    Keys(QStringLiteral("A"));
    Press(Qt::Key_Return);
    ASSERT_EQ(s.Column(), "TotalUangMakan");
    ASSERT_NE(s.grid->ActiveEditor(), nullptr);
    EXPECT_TRUE(s.grid->ActiveEditor()->hasFocus());

    Press(Qt::Key_Escape);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(s.Cell(1, QStringLiteral("Status")), "A");
    boxes.Queue(ui::vbNo);
    Press(Qt::Key_Escape);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Batalkan semua perubahan yang belum disimpan?")))
        << boxes.Last().prompt.toStdString();
    EXPECT_EQ(s.Cell(1, QStringLiteral("Status")), "A");
    EXPECT_EQ(s.sheet->EnableAttributes(), screentest::DetailDirty);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"), QStringLiteral("NIP = '1001' AND Status = 'A'")), 1);

    // 1002's remark typed, the focus taken to the sheet's Status by Ctrl+Tab; Esc asks, Yes
    // drops the remark.
    boxes.ClearCalls();
    s.grid->FlexGrid()->setFocus();
    Press(Qt::Key_Down);
    for (int i = 0; i < 10 && s.Column() != QLatin1String("Keterangan"); ++i)
        Press(Qt::Key_Tab);
    ASSERT_EQ(QStringLiteral("%1:%2").arg(s.Row()).arg(s.Column()), "2:Keterangan");
    Keys(QStringLiteral("izin"));
    Press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(FocusedField(s.sheet), "Status");
    EXPECT_EQ(s.sheet->EnableAttributes(), screentest::DetailDirty);
    boxes.Queue(ui::vbYes);
    Press(Qt::Key_Escape);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(s.sheet->EnableAttributes(), screentest::DetailClean);
    EXPECT_EQ(s.Cell(2, QStringLiteral("Keterangan")), "");
    EXPECT_EQ(s.Cell(1, QStringLiteral("Status")), "A");
    EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"), QStringLiteral("NIP = '1002' AND Nz(Keterangan, '') = ''")), 1);
}

// Cetak Slip Gaji by keys: each pick dialog says what it picks, the department first.
TEST_F(Keyboard, ThePicksOfCetakSlipGajiSayWhatTheyPick)
{
    Execute(QStringLiteral("INSERT INTO Departments (DeptCode, DeptName) VALUES ('PRD', 'Produksi')"));
    Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES "
                           "(1, '202612', '2026-12-01 00:00:00', '2026-12-31 00:00:00')"));
    auto asked = std::make_shared<QStringList>();
    screentest::WhenDialogShows([asked](QWidget* w) {
        auto* first = qobject_cast<frmPilihan*>(w);
        if (!first) {
            w->close();
            return;
        }
        *asked << first->windowTitle() + QLatin1Char('|') + first->Label1->text();
        screentest::WhenDialogShows([asked](QWidget* w2) {
            auto* second = qobject_cast<frmPilihan*>(w2);
            if (!second) {
                w2->close();
                return;
            }
            *asked << second->windowTitle() + QLatin1Char('|') + second->Label1->text();
            second->cmdButtons[1]->setFocus(Qt::TabFocusReason);   // Batal
            QTest::keyClick(second->cmdButtons[1], Qt::Key_Space);
        });
        QTest::keyClick(first->List1, Qt::Key_Return);   // PRD
    });
    OpenFromTree(QStringLiteral("CetakSlipGaji"));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();

    ASSERT_EQ(asked->size(), 2) << asked->join('\n').toStdString();
    EXPECT_EQ((*asked)[0].section('|', 0, 0), "P i l i h a n: departemen yang slip gajinya dicetak");
    EXPECT_TRUE((*asked)[0].section('|', 1).startsWith(QStringLiteral("Pilih departemen yang slip gajinya dicetak")));
    EXPECT_EQ((*asked)[1].section('|', 0, 0), "P i l i h a n: periode gaji");
    EXPECT_TRUE((*asked)[1].section('|', 1).startsWith(QStringLiteral("Pilih periode gaji")));
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Calls()[0].prompt.toStdString() : std::string());
}

// Every screen the menu opens, and the new record's screen of each list that offers New:
// the Tab key stops only where keys are taken (a box, a list, a button, a grid), never on a
// caption, a window frame or a page bar that Ctrl+PgDn does the work of.
TEST_F(Keyboard, TabStopsOnlyWhereKeysAreTakenOnEveryScreen)
{
    // A page bar takes the arrows only where nothing else turns its pages: a screen of
    // pages and grids turns them by Ctrl+PgDn and Ctrl+PgUp, and Tab passes its bar by.
    const auto takesKeys = [](QWidget* w) {
        const bool pageBar = qobject_cast<QTabBar*>(w);
        QWidget* screen = w;
        while (screen && !qobject_cast<ScreenBase*>(screen))
            screen = screen->parentWidget();
        // A box read only takes no key: it is no stop either.
        if (auto* box = qobject_cast<QLineEdit*>(w); box && box->isReadOnly())
            return false;
        if (auto* box = qobject_cast<QAbstractSpinBox*>(w); box && box->isReadOnly())
            return false;
        return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)
               || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractButton*>(w)
               || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractScrollArea*>(w)   // a page scrolled by keys
               || (pageBar && !qobject_cast<MasterScreen*>(screen));
    };
    const auto walk = [&](const QString& where) {
        QStringList dead;
        for (int i = 0; i < 40; ++i) {
            Press(Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            if (!focus || !takesKeys(focus))
                dead << (focus ? QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(' ') + focus->objectName()
                               : QStringLiteral("nothing"));
        }
        dead.removeDuplicates();
        EXPECT_TRUE(dead.isEmpty()) << where.toStdString() << ": " << dead.join(", ").toStdString();
    };
    int screens = 0;
    for (const menuentries::MenuEntry& e : menuentries::Entries()) {
        QMdiSubWindow* sub = OpenAlone(e);
        if (!sub)
            continue;
        ++screens;
        walk(e.key);
        if (qobject_cast<ListScreen*>(sub->widget()) && gMainForm->mnuFileNew->isEnabled()) {
            Press(Qt::Key_N, Qt::ControlModifier);
            if (gMainForm->MdiArea()->activeSubWindow() != sub)
                walk(e.key + QStringLiteral(" (New)"));
        }
    }
    EXPECT_GE(screens, 40);
}

} // namespace

// The day sheet's grid by keys, its cards' ids shown: Tab from the sheet's Status lands on a
// cell that typing reaches (the NIP, past the id, which is never typed); Record > Cancel
// answered No keeps the status typed, and Ctrl+S stores exactly that; a new row typed, Esc
// closing its cell and Esc asking, Yes drops the row, and Ctrl+S stores no card for it.
TEST_F(DaySheetKeys, TheGridKeepsWhatTheClerkKeepsAndDropsWhatHeDrops)
{
    const DaySheet s = OpenSheet();
    ASSERT_NE(s.view, nullptr);
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama) VALUES ('0042', 'Tono')"));
    Press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(FocusedField(s.sheet), "Status");
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), s.view);
    ASSERT_EQ(QStringLiteral("%1:%2").arg(s.Row()).arg(s.Column()), "1:NIP");
    EXPECT_EQ(s.Cell(1, QStringLiteral("TCID")), "T202612011001");
    for (int i = 0; i < 10 && s.Column() != QLatin1String("Status"); ++i)
        Press(Qt::Key_Tab);
    ASSERT_EQ(s.Column(), "Status");
    Keys(QStringLiteral("A"));

    boxes.Queue(ui::vbNo);
    emit gMainForm->mnuRecord->aboutToShow();
    QAction* cancel = gMainForm->findChild<QAction*>(QStringLiteral("mnuRecordCancel"));
    ASSERT_TRUE(cancel->isEnabled());
    cancel->trigger();
    QApplication::processEvents();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Batalkan semua perubahan yang belum disimpan?")));
    EXPECT_EQ(s.Cell(1, QStringLiteral("Status")), "A");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"), QStringLiteral("TCID = 'T202612011001' AND Status = 'A'")), 1);
    EXPECT_EQ(boxes.Count(), 1) << boxes.Last().prompt.toStdString();

    s.view->setFocus(Qt::TabFocusReason);
    while (s.Row() < s.grid->Rows() - 1)
        Press(Qt::Key_Down);
    const int rows = s.grid->Rows();
    for (int i = 0; i < 10 && s.Column() != QLatin1String("NIP"); ++i)
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(s.Column(), "NIP");
    for (const QChar c : QStringLiteral("0042"))
        Keys(QString(c));
    Press(Qt::Key_Tab);
    ASSERT_EQ(s.grid->Rows(), rows + 1);   // the row taken, and a new one for the next card
    Press(Qt::Key_Escape);
    EXPECT_EQ(boxes.Count(), 1);
    boxes.Queue(ui::vbYes);
    Press(Qt::Key_Escape);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Batalkan semua perubahan yang belum disimpan?")));
    EXPECT_EQ(s.grid->Rows(), rows);
    EXPECT_EQ(s.sheet->EnableAttributes(), screentest::DetailClean);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"), QStringLiteral("NIP = '0042'")), 0);
    EXPECT_EQ(Count(QStringLiteral("TimeCardHeader")), 2);
}

// Master Data > Shift by keys in a month that holds one pay check only, made by hand for
// H01: S1's end moved from 17:00 to 7:00 PM prices H02's day (he worked 07:55-20:05 on S1:
// 19:00-20:05 is 1 hour of overtime, 20,000 where it was 3 hours, 60,000), so the run pays
// him 150,000 + 20,000 + meal 15,000 = 185,000; H01's day stays as his pay check paid it,
// and the box after the save says so.
TEST_F(Keyboard, AShiftsEndSavedByKeysPricesTheMonthButTheDaysOfItsOnePayCheck)
{
    S1March({QStringLiteral("H01"), QStringLiteral("H02")});
    for (const QString& nip : {QStringLiteral("H01"), QStringLiteral("H02")})
        S1Day(nip, QDate(2026, 3, 2));
    Execute(QStringLiteral("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, WageOverTime) "
                           "VALUES ('K2603-H01', 'H01', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 60000)"));
    S1EndsAt7PmByKeys();

    EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"), QStringLiteral("NIP = 'H02' AND OTHours = 1 AND OTAmount = 20000")), 1);
    const cardstore::CardSums h02 = cardstore::EmployeeCardSums(*rekamor::SharedConnection(), QStringLiteral("H02"),
                                                                QStringLiteral("T20260301"), QStringLiteral("T20260331"));
    EXPECT_EQ(h02.salary + h02.overtimePay + h02.meal, 185000);
    EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"), QStringLiteral("NIP = 'H01' AND OTHours = 3 AND OTAmount = 60000")), 1);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Shift S1 disimpan. Slip gaji periode 202603 NIP H01 sudah dibuat: kartunya pada hari slip "
                                   "gaji itu tetap dengan harga lama dan tidak dihitung ulang.");
}

// A shift's save that touches more days than a save prices in its transaction (11 employees
// planned on S1 every day of March, 341 days) stores the shift, queues the days and prices
// them right after the save, the main window showing the count: once Ctrl+S returns every
// day is on the saved end (07:55-20:05 on 08:00-19:00: 1 hour of overtime, 20,000) and
// nothing waits; no box.
TEST_F(Keyboard, AShiftSavedByKeysOverManyDaysPricesThemRightAfterTheSave)
{
    ElevenOnS1EveryDayOfMarch();
    S1EndsAt7PmByKeys();
    EXPECT_EQ(Count(QStringLiteral("UpgradeReprice")), 0);
    EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"), QStringLiteral("OTHours = 1 AND OTAmount = 20000")), 341);
    EXPECT_EQ(boxes.Count(), 0);
}

// The same save, and the program asked to close while its days wait to be priced after it,
// as the clerk asks (the window's close button or Alt+F4, which the window system hands the
// window as a close request; File > Exit): the pricing stops before its next step, the
// program closes once the save is over, and every day is either priced on 19:00 or still
// waiting on 17:00 (3 hours of overtime, 60,000), as the payroll of March reads them, for
// the next start to price.
TEST_F(Keyboard, AProgramAskedToCloseWhileASavesDaysArePricedStopsThePricingAndCloses)
{
    const struct {
        const char* how;
        std::function<void()> close;
    } ways[] = {
        {"Alt+F4", [] { gMainForm->windowHandle()->close(); }},
        {"File > Exit", [] { gMainForm->mnuFileExit->trigger(); }},
    };
    ElevenOnS1EveryDayOfMarch();
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        if (!gMainForm->isVisible()) {
            // The program started again on the same file, its end back at 17:00 and the queue
            // priced as its start prices it: every day on 17:00 again.
            gMainForm->show();
            MainWindowInFront();
            Execute(QStringLiteral("UPDATE Shift SET TimeOut = '1899-12-30 17:00:00' WHERE Code = 'S1'"));
            Execute(QStringLiteral("UPDATE TimeCardHeader SET OTHours = 3, OTAmount = 60000"));
            Execute(QStringLiteral("DELETE FROM UpgradeReprice"));
            Execute(QStringLiteral("DELETE FROM QueuedReach"));
            boxes.ClearCalls();
        }
        // The days of March waiting to be priced, as its payroll reads them.
        const auto waiting = [] {
            static const QRegularExpression days(QStringLiteral("masih punya (\\d+) hari"));
            return days
                .match(cardstore::QueuedDaysRefusal(*rekamor::SharedConnection(), QStringLiteral("202603"),
                                                    QDate(2026, 3, 1), QDate(2026, 3, 31)))
                .captured(1)
                .toInt();
        };
        // The close asked once the save is over and its days wait.
        int queuedWhenAsked = -1;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const int queued = waiting();
            if (queued == 0)
                return;
            poll.stop();
            queuedWhenAsked = queued;
            way.close();
        });
        poll.start(5);
        S1EndsAt7PmByKeys();
        poll.stop();
        ASSERT_GT(queuedWhenAsked, 0) << "the pricing let no event through";
        ASSERT_TRUE(QTest::qWaitFor([] { return !gMainForm->isVisible(); }, 5000)) << "the program did not close";

        const int queued = waiting();
        EXPECT_GT(queued, 0);
        EXPECT_LE(queued, queuedWhenAsked);
        EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"), QStringLiteral("OTHours = 3 AND OTAmount = 60000")), queued);
        EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"), QStringLiteral("OTHours = 1 AND OTAmount = 20000")), 341 - queued);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("%1 hari kartu absen belum dihitung ulang.").arg(queued)))
            << boxes.Last().prompt.toStdString();
        // What the next start prices: every day on the saved end, nothing waiting.
        EXPECT_EQ(cardstore::PriceUpgradedDays(*rekamor::SharedConnection()).left, 0);
        EXPECT_EQ(Where(QStringLiteral("TimeCardHeader"), QStringLiteral("OTHours = 1 AND OTAmount = 20000")), 341);
    }
}
