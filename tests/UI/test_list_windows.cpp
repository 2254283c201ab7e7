// The list screens over the tables that grow with the years, in the real main window: the
// list holds the rows it shows and no more, yet counts, reaches, finds and sorts every row
// of the table, and a save shows the new value without reading the table again.

#include "test_screens_support.h"

#include "kit/find/frmFind.h"
#include "kit/grid/DataEditGrid.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <sqlite3.h>

namespace {

using screentest::ScreenFixture;

// The rows the grid reads for a screenful or two, with a page either side: far fewer than
// the tables below hold.
constexpr int64_t FewRows = 4 * 64;

class ListWindows : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        MainWindowInFront();
    }

    // Inserts `rows` rows by `statement` with the values `row(i)` gives, in one transaction.
    void Insert(const QString& statement, int rows, const std::function<ado::Parameters(int)>& row)
    {
        auto c = gConnect->ConnnectionObject();
        c->BeginTrans();
        for (int i = 0; i < rows; ++i)
            c->Execute(statement, row(i));
        c->CommitTrans();
    }
    // A site's NIP: numbers from 10001 on.
    static QString Nip(int i) { return QString::number(10001 + i); }

    ListScreen* Open(const QString& key)
    {
        ClickMenu(key);
        QApplication::processEvents();
        ListScreen* list = Active<ListScreen>();
        if (list)
            list->grid()->FlexGrid()->setFocus();
        return list;
    }
    // Text typed on the grid's current cell: the first key opens the cell's editor, the
    // rest go to the editor.
    static void TypeOnGrid(const QString& text)
    {
        Keys(text.left(1));
        Keys(text.mid(1));
    }
    static rekamor::ZIDUDDataWindow* Window(ListScreen* list) { return list->grid()->Window(); }
    static int CurrentRow(ListScreen* list) { return list->grid()->Row(); }
    static void DoubleClickHeader(ListScreen* list, int col)
    {
        QHeaderView* h = list->grid()->FlexGrid()->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(col - 1) + h->sectionSize(col - 1) / 2, h->height() / 2);
        QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }
    // Ctrl+F, the find option `option` (from 0) by Down and Return, and `text` in the dialog.
    static void FindBy(int option, const QString& text)
    {
        screentest::WhenDialogShows([text](QWidget* w) {
            auto* dialog = qobject_cast<frmFind*>(w);
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(dialog->Text1, text);
            dialog->cmdOK->click();
        });
        Press(Qt::Key_F, Qt::ControlModifier);
        for (int i = 0; i < option; ++i)
            Press(Qt::Key_Down);
        Press(Qt::Key_Return);
        // The dialog gone, the main window is the active one again.
        gMainForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(gMainForm));
    }
};

// Two years of monthly pay checks of 125 employees: 3,000 rows, their numbers the month and
// the NIP ("202401-10001" ... "202512-10125").
TEST_F(ListWindows, DaftarSlipGajiHoldsWhatItShowsAndReachesSortsEveryPayCheck)
{
    Insert(QStringLiteral("INSERT INTO Paycheck (PaycheckNo, EmployeeID, Dept, PayPeriod, PayType, LoanInstallment) "
                          "VALUES (?, ?, 'PRD', ?, 'BLN', ?)"),
           3000, [](int i) {
               const QString month = QDate(2024, 1, 1).addMonths(i / 125).toString(QStringLiteral("yyyyMM"));
               return ado::Parameters{month + QLatin1Char('-') + Nip(i % 125), Nip(i % 125), month, 25000.0 * (i % 4)};
           });
    ListScreen* list = Open(QStringLiteral("DaftarSlipGaji"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(Window(list), nullptr);
    DataEditGrid* grid = list->grid();
    EXPECT_EQ(grid->Rows(), 3001);   // the header and every pay check
    EXPECT_EQ(grid->TextMatrix(1, 1), "202401-10001");
    EXPECT_LE(Window(list)->RowsRead(), FewRows);

    // Ctrl+End: the last pay check at once; Ctrl+Home: the first again.
    Press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(CurrentRow(list), 3000);
    EXPECT_EQ(grid->TextMatrix(3000, 1), "202512-10125");
    Press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(CurrentRow(list), 1);
    EXPECT_EQ(grid->TextMatrix(1, 1), "202401-10001");

    // A double click on EmployeeID's caption sorts the whole table by it: the 24 pay checks of
    // 10001 first, then 10002's; a second one, the other way round.
    DoubleClickHeader(list, 2);
    EXPECT_EQ(grid->SortType(), 1);
    EXPECT_EQ(grid->TextMatrix(1, 2), "10001");
    EXPECT_EQ(grid->TextMatrix(24, 2), "10001");
    EXPECT_EQ(grid->TextMatrix(25, 2), "10002");
    EXPECT_EQ(grid->Rows(), 3001);
    DoubleClickHeader(list, 2);
    EXPECT_EQ(grid->TextMatrix(1, 2), "10125");
    Press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->TextMatrix(3000, 2), "10001");

    // All of it read a few pages of the 3,000 rows; it holds no more than it keeps.
    EXPECT_LE(Window(list)->RowsRead(), 3 * FewRows);
    EXPECT_LE(Window(list)->RowsHeld(), 16 * 64);
    EXPECT_EQ(boxes.Count(), 0);
}

// 30 employees' cards of 150 days: 4,500 cards. Find selects through the engine, by TCID
// or NIP, a card far down the table.
TEST_F(ListWindows, TimeCardHeaderFindsACardFarDownTheTable)
{
    Insert(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, NormalAmount, Status, Origin) "
                          "VALUES (?, ?, 7, 150000, 'OUT', 'Generated')"),
           4500, [](int i) {
               const QString day = QDate(2025, 1, 1).addDays(i / 30).toString(QStringLiteral("yyyyMMdd"));
               return ado::Parameters{QStringLiteral("T") + day + Nip(i % 30), Nip(i % 30)};
           });
    ListScreen* list = Open(QStringLiteral("TimeCardHeader"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(Window(list), nullptr);
    DataEditGrid* grid = list->grid();
    EXPECT_EQ(grid->Rows(), 4501);

    // The card of 10029 on 30 May 2025, the 4,499th of the table.
    FindBy(0, QStringLiteral("T2025053010029"));
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 2), "T2025053010029");
    EXPECT_EQ(grid->TextMatrix(1, 3), "10029");
    // Every card of 10030: 150 of them, his last one last.
    grid->FlexGrid()->setFocus();
    FindBy(1, QStringLiteral("10030"));
    ASSERT_EQ(grid->Rows(), 151);
    grid->FlexGrid()->setFocus();
    Press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->TextMatrix(CurrentRow(list), 2), "T2025053010030");
    EXPECT_LE(Window(list)->RowsRead(), FewRows);
    EXPECT_EQ(boxes.Count(), 0);
}

// 5,000 lines of the system log. A line changed in the grid far down and saved: the file has
// it, the list shows it at its row, and the save read again only the rows shown.
TEST_F(ListWindows, SysLogSaveShowsTheNewValueWithoutReadingTheTableAgain)
{
    Insert(QStringLiteral("INSERT INTO SysLog (Computer, LogText, TglJam, UserID) VALUES ('KASIR-1', ?, ?, 'admin')"), 5000,
           [](int i) {
               return ado::Parameters{QStringLiteral("Login %1").arg(i + 1),
                                      QDateTime(QDate(2019, 1, 1).addDays(i / 3), QTime(8, 0)).toString(Qt::ISODate).replace(QLatin1Char('T'), QLatin1Char(' '))};
           });
    ListScreen* list = Open(QStringLiteral("SysLog"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(Window(list), nullptr);
    DataEditGrid* grid = list->grid();
    ASSERT_EQ(grid->Rows(), 5001);

    Press(Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(CurrentRow(list), 5000);
    EXPECT_EQ(grid->TextMatrix(5000, 3), "Login 5000");
    QTableView* view = grid->FlexGrid();
    const QModelIndex cell = view->model()->index(4999, 2);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    ASSERT_NE(grid->ActiveEditor(), nullptr);
    Press(Qt::Key_A, Qt::ControlModifier);
    Keys(QStringLiteral("Logout 5000"));
    Press(Qt::Key_Return);
    const int64_t before = Window(list)->RowsRead();
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Where(QStringLiteral("SysLog"), QStringLiteral("LogText = 'Logout 5000'")), 1);
    EXPECT_EQ(Count(QStringLiteral("SysLog")), 5000);
    EXPECT_EQ(list->EnableAttributes(), screentest::ListClean);
    ASSERT_EQ(grid->Rows(), 5001);
    view->setFocus();
    Press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->TextMatrix(5000, 3), "Logout 5000");
    EXPECT_EQ(grid->TextMatrix(4999, 3), "Login 4999");
    EXPECT_LE(Window(list)->RowsRead() - before, FewRows);
    EXPECT_EQ(boxes.Count(), 0);
}

// Ten thousand employees: Ctrl+End, forty pages back and Ctrl+Home read again pages the
// list had dropped. Every row is still in its place, once: the first employee first, none
// hidden, none shown twice, no blank row; an edit kept unsaved meanwhile stays on its row,
// and a second edit made after the scroll is saved with it.
TEST_F(ListWindows, EmployeeMasterShowsEveryRowOnceInItsPlaceAfterALongScroll)
{
    constexpr int Employees = 10000;
    Insert(QStringLiteral("INSERT INTO Employee (NIP, Nama, Dept, GP) VALUES (?, ?, 'PRD', 3500000)"), Employees,
           [](int i) { return ado::Parameters{Nip(i), QStringLiteral("Karyawan %1").arg(i + 1)}; });
    ListScreen* list = Open(QStringLiteral("EmployeeMaster"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(Window(list), nullptr);
    DataEditGrid* grid = list->grid();
    ASSERT_EQ(grid->Rows(), Employees + 2);   // the header, every employee and the new-record row
    QTableView* view = grid->FlexGrid();

    // A name typed by keys on row `row`: Ctrl+Home, Down to the row, Right to Nama.
    const auto typeName = [view](int row, const QString& name) {
        Press(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 1; i < row; ++i)
            Press(Qt::Key_Down);
        Press(Qt::Key_Right);
        TypeOnGrid(name);
        view->setFocus();
    };
    // "Edit Satu" typed on the fourth employee's name, not saved.
    typeName(4, QStringLiteral("Edit Satu"));
    ASSERT_EQ(list->EnableAttributes(), screentest::ListDirty);

    Press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(CurrentRow(list), Employees + 1);
    for (int i = 0; i < 40; ++i)
        Press(Qt::Key_PageUp);
    Press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(CurrentRow(list), 1);
    EXPECT_EQ(grid->TextMatrix(1, 1), Nip(0));
    Press(Qt::Key_Up);
    EXPECT_EQ(CurrentRow(list), 1);

    // Every row once, in the table's order; the new-record row empty after the last one.
    int misplaced = 0;
    QString first;
    for (int r = 1; r <= Employees; ++r) {
        const QString name = r == 4 ? QStringLiteral("Edit Satu") : QStringLiteral("Karyawan %1").arg(r);
        if (grid->TextMatrix(r, 1) != Nip(r - 1) || grid->TextMatrix(r, 2) != name) {
            if (!misplaced++)
                first = QStringLiteral("row %1: %2 %3").arg(r).arg(grid->TextMatrix(r, 1), grid->TextMatrix(r, 2));
        }
    }
    EXPECT_EQ(misplaced, 0) << first.toStdString();
    EXPECT_EQ(grid->TextMatrix(Employees + 1, 1), QString());

    // "Edit Dua" on the fifth employee, and Ctrl+S: both edits saved, on their employees.
    typeName(5, QStringLiteral("Edit Dua"));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Where(QStringLiteral("Employee"), QStringLiteral("NIP = '%1' AND Nama = 'Edit Satu'").arg(Nip(3))), 1);
    EXPECT_EQ(Where(QStringLiteral("Employee"), QStringLiteral("NIP = '%1' AND Nama = 'Edit Dua'").arg(Nip(4))), 1);
    EXPECT_EQ(Count(QStringLiteral("Employee")), Employees);
    EXPECT_EQ(list->EnableAttributes(), screentest::ListClean);
}

// Find reads a code as the card screens read a NIP: blanks around it and its case do not
// count. Every large list offers it: Employee Master, Daftar Slip Gaji, Time Card Header and
// Time Card Detail, each over a year of a small site's rows.
TEST_F(ListWindows, FindReadsACodeTypedWithBlanksOrInAnotherCaseOnEveryLargeList)
{
    constexpr int Staff = 40;
    constexpr int Days = 90;
    Insert(QStringLiteral("INSERT INTO Employee (NIP, Nama, Dept) VALUES (?, ?, 'PRD')"), Staff,
           [](int i) { return ado::Parameters{Nip(i), QStringLiteral("Karyawan %1").arg(i + 1)}; });
    const auto card = [](int i) {
        return QStringLiteral("T") + QDate(2025, 1, 1).addDays(i / Staff).toString(QStringLiteral("yyyyMMdd")) + Nip(i % Staff);
    };
    Insert(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, Status) VALUES (?, ?, 7, 'OUT')"),
           Staff * Days, [&](int i) { return ado::Parameters{card(i), Nip(i % Staff)}; });
    Insert(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal) VALUES (?, ?)"), Staff * Days, [&](int i) {
        return ado::Parameters{card(i), QDate(2025, 1, 1).addDays(i / Staff).toString(Qt::ISODate) + QStringLiteral(" 00:00:00")};
    });
    Insert(QStringLiteral("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PayType) VALUES (?, ?, ?, 'BLN')"),
           Staff * 12, [](int i) {
               const QString month = QDate(2024, 1, 1).addMonths(i / Staff).toString(QStringLiteral("yyyyMM"));
               return ado::Parameters{month + QLatin1Char('-') + Nip(i % Staff), Nip(i % Staff), month};
           });

    struct Case {
        const char* menu;
        int option;          // from 0, in the Find drop-down
        const char* typed;
        const char* field;   // the column searched, as the list names it
        const char* found;   // what it holds on every row found
        int rows;
    };
    const Case cases[] = {
        {"TimeCardHeader", 1, " 10002", "NIP", "10002", Days},
        {"TimeCardHeader", 0, "t2025010510003 ", "TCID", "T2025010510003", 1},
        {"EmployeeMaster", 0, "  10007 ", "NIP", "10007", 1},
        {"EmployeeMaster", 1, "KARYAWAN 8", "Nama", "Karyawan 8", 1},
        {"DaftarSlipGaji", 0, " 202403-10004", "PaycheckNo", "202403-10004", 1},
        {"DaftarSlipGaji", 1, "10005 ", "EmployeeID", "10005", 12},
        {"TimeCardDetail", 0, " t2025020110006", "TCID", "T2025020110006", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " '" + c.typed + "'");
        ListScreen* list = Open(QString::fromLatin1(c.menu));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(Enabled(QStringLiteral("Find")));
        FindBy(c.option, QString::fromLatin1(c.typed));
        rekamor::ZIDUDDataSource* found = list->List();
        ASSERT_NE(found, nullptr);
        ASSERT_EQ(found->GetRecordCount(), c.rows);
        int field = 1;
        while (field < found->GetFieldCount() && found->GetFieldName(field).compare(QLatin1String(c.field), Qt::CaseInsensitive))
            ++field;
        for (int r = 1; r <= c.rows; ++r)
            EXPECT_EQ(found->GetData(field, r).toString(), QString::fromLatin1(c.found)) << r;
        list->grid()->FlexGrid()->setFocus();
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// 6,000 cards of 40 employees, their amounts in no order, on a column with no index. The
// header sort sorts the table once; the pages read after it, PageDown by PageDown, sort
// nothing and scan no table.
TEST_F(ListWindows, TimeCardHeaderSortedByAnAmountIsSortedOnceNotForEveryPage)
{
    constexpr int Cards = 6000;
    // 7919 is prime to 6,000: every amount from 0 to 599,900 once, scattered over the table.
    const auto amount = [](int i) { return double((i * 7919) % Cards) * 100.0; };
    Insert(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, NormalAmount, Status) VALUES (?, ?, 7, ?, 'OUT')"),
           Cards, [&](int i) {
               const QString day = QDate(2025, 1, 1).addDays(i / 40).toString(QStringLiteral("yyyyMMdd"));
               return ado::Parameters{QStringLiteral("T") + day + Nip(i % 40), Nip(i % 40), amount(i)};
           });
    ListScreen* list = Open(QStringLiteral("TimeCardHeader"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(Window(list), nullptr);
    DataEditGrid* grid = list->grid();
    rekamor::ZIDUDDataSource* cards = list->List();
    int col = 1;
    while (col < cards->GetFieldCount() && cards->GetFieldName(col).compare(QLatin1String("NormalAmount"), Qt::CaseInsensitive))
        ++col;
    // Three double clicks: ascending, descending, then by number.
    for (int i = 0; i < 3; ++i)
        DoubleClickHeader(list, col);
    ASSERT_EQ(grid->SortType(), 3);
    grid->FlexGrid()->setFocus();
    Press(Qt::Key_Home, Qt::ControlModifier);

    // What the engine does for the statements run while the clerk pages down.
    struct Work {
        int sorts = 0;
        int scanSteps = 0;
        int statements = 0;
    } work;
    sqlite3* db = gConnect->ConnnectionObject()->handle();
    sqlite3_trace_v2(
        db, SQLITE_TRACE_PROFILE,
        [](unsigned, void* context, void* statement, void*) {
            auto* w = static_cast<Work*>(context);
            auto* stmt = static_cast<sqlite3_stmt*>(statement);
            w->sorts += sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_SORT, 1);
            w->scanSteps += sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
            ++w->statements;
            return 0;
        },
        &work);
    while (CurrentRow(list) <= 4 * 64) {
        const int before = CurrentRow(list);
        Press(Qt::Key_PageDown);
        if (CurrentRow(list) == before)
            break;
    }
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    ASSERT_GT(CurrentRow(list), 4 * 64);
    EXPECT_GE(work.statements, 3);   // three pages at least were read
    EXPECT_EQ(work.sorts, 0);
    EXPECT_EQ(work.scanSteps, 0);

    // The rows shown are the cards by amount, from the smallest.
    for (int r = 1; r <= CurrentRow(list) + 64; ++r)
        ASSERT_EQ(cards->GetData(col, r).toDouble(), (r - 1) * 100.0) << r;
    EXPECT_EQ(grid->Rows(), Cards + 1);
    EXPECT_EQ(boxes.Count(), 0);
}

// 120,000 lines of the system log, far more than any screen shows. The view is given a page
// of them, not a row for every line, yet the grid counts them all and reaches each by keys
// and by its scroll bar; an edit kept unsaved on the last line survives the scroll and is
// saved on its line.
TEST_F(ListWindows, SysLogOfFarMoreRowsThanShownGivesTheViewAPageAndReachesEveryRow)
{
    constexpr int Lines = 120000;
    // Written by the engine itself: a row at a time would take most of the test's time.
    const std::string fill = QStringLiteral(
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "INSERT INTO SysLog (Computer, LogText, TglJam, UserID) "
                                 "SELECT 'KASIR-1', 'Login ' || i, '2019-01-01 08:00:00', 'admin' FROM n")
                                 .arg(Lines)
                                 .toStdString();
    ASSERT_EQ(sqlite3_exec(gConnect->ConnnectionObject()->handle(), fill.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    ListScreen* list = Open(QStringLiteral("SysLog"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(Window(list), nullptr);
    DataEditGrid* grid = list->grid();
    QTableView* view = grid->FlexGrid();
    ASSERT_EQ(grid->Rows(), Lines + 1);
    // What the view holds of its rows: a page, one header section a row shown.
    EXPECT_LE(view->model()->rowCount(), 1024);
    EXPECT_LE(view->verticalHeader()->count(), 1024);

    // The text the clerk sees on the current row's log line, and on the view's top row.
    const auto shown = [view] { return view->currentIndex().siblingAtColumn(2).data().toString(); };
    const auto top = [view] { return view->indexAt(QPoint(2, 2)).siblingAtColumn(2).data().toString(); };

    Press(Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(CurrentRow(list), Lines);
    EXPECT_EQ(shown(), QStringLiteral("Login %1").arg(Lines));
    // "Logout" typed on the last line, kept unsaved.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->currentIndex().siblingAtColumn(2)).center());
    ASSERT_NE(grid->ActiveEditor(), nullptr);
    Press(Qt::Key_A, Qt::ControlModifier);
    Keys(QStringLiteral("Logout"));
    Press(Qt::Key_Return);
    view->setFocus();

    Press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(CurrentRow(list), 1);
    EXPECT_EQ(shown(), QStringLiteral("Login 1"));
    EXPECT_EQ(top(), QStringLiteral("Login 1"));
    Press(Qt::Key_Up);
    EXPECT_EQ(CurrentRow(list), 1);

    // Down and PageDown along the rows, past the page the view held: each row in its place.
    for (int i = 0; i < 700; ++i)
        Press(Qt::Key_Down);
    EXPECT_EQ(CurrentRow(list), 701);
    EXPECT_EQ(shown(), QStringLiteral("Login 701"));
    for (int i = 0; i < 30; ++i)
        Press(Qt::Key_PageDown);
    const int paged = CurrentRow(list);
    EXPECT_GT(paged, 701 + 30);
    EXPECT_EQ(shown(), QStringLiteral("Login %1").arg(paged));
    Press(Qt::Key_PageUp);
    Press(Qt::Key_Up);
    EXPECT_LT(CurrentRow(list), paged);
    EXPECT_EQ(shown(), QStringLiteral("Login %1").arg(CurrentRow(list)));

    // The grid's scroll bar dragged halfway: the rows from the 60,001st on.
    QScrollBar* bar = grid->findChild<QScrollBar*>(QStringLiteral("Pager"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_GE(bar->maximum(), Lines - 100);
    bar->setValue(60000);
    QApplication::processEvents();
    EXPECT_EQ(top(), QStringLiteral("Login 60001"));
    // And to its end: the last line, with the edit kept.
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_EQ(view->model()->index(view->model()->rowCount() - 1, 2).data().toString(), QStringLiteral("Logout"));
    EXPECT_EQ(grid->TextMatrix(Lines, 3), QStringLiteral("Logout"));
    EXPECT_EQ(grid->TextMatrix(Lines - 1, 3), QStringLiteral("Login %1").arg(Lines - 1));

    view->setFocus();
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Where(QStringLiteral("SysLog"), QStringLiteral("LogText = 'Logout'")), 1);
    EXPECT_EQ(Where(QStringLiteral("SysLog"), QStringLiteral("LogText = 'Login %1'").arg(Lines)), 0);
    EXPECT_EQ(Count(QStringLiteral("SysLog")), Lines);
    EXPECT_EQ(grid->Rows(), Lines + 1);
    EXPECT_LE(view->model()->rowCount(), 1024);
}

} // namespace
