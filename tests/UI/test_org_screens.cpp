// The organisation code-table screens (religions, banks, departments, divisions, employee
// levels, statuses and types, sexes, positions, marital statuses) from the menu tree to
// the database and back: what all ten pairs share as one table of cases on the screen tests'
// harness (test_screens_support.h), then what each pair has of its own.

#include "test_screens_support.h"

#include "kit/captionbar/captionbar.h"
#include "kit/find/frmFind.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <vector>

using namespace screentest;
using variant::Variant;

namespace {

// Drives the code-table screens as a user would and checks each step against the database. A test
// seeds rows with Execute, opens a table's list from its menu key with OpenList, opens a record
// with OpenDetail, types and clicks Save, then reads the result back through Where, Count or Value
// as well as from the controls. The cases are tables of data run in loops, so the cases of one
// test share a database and the record of message boxes in boxes. Those loops end each case with
// CloseAll or work on a table of its own, which is why a count of one row can be expected after a
// save.
class OrgScreens : public TableScreens {};

// --- what every pair shares: from its menu node through add, edit and delete, with its
// labels, grid columns and Tab order ---------------------------------------------------------

const std::vector<PairCase>& Pairs()
{
    // Built once on the first call and kept for the whole run, so the reference returned stays
    // valid. Field names and column names can differ: the bank name is typed into BankName but
    // stored in Name, so the typed pairs use the first and the SQL conditions the second. A quote
    // is typed once and doubled only in SQL: H'R is looked for as 'H''R'.
    static const std::vector<PairCase> cases{
        {"agama", true, "INSERT INTO agama (AgamaDes) VALUES ('Hindu')",
         {"AgamaDes"}, {"Agama"}, {"AgamaDes"},
         {{"AgamaDes", "Islam"}}, "AgamaDes = 'Islam'",
         "", {{"AgamaDes", "Kristen"}}, "AgamaDes = 'Kristen'"},
        {"bank", true, "INSERT INTO bank (Code, Address, Name) VALUES ('BCA', 'Jakarta', 'Bank Central Asia')",
         {"Code", "Address", "Name"},
         {"Code", "Address", "Bank Name"},
         {"Code", "Address", "BankName"},
         {{"Code", "BNI"}, {"Address", "Jl. O'Brien 1"}, {"BankName", "Bank Negara"}},
         "Code = 'BNI' AND Address = 'Jl. O''Brien 1' AND Name = 'Bank Negara'",
         "Code", {{"BankName", "BNI 46"}}, "Code = 'BNI' AND Name = 'BNI 46'"},
        {"Departments", true, "INSERT INTO Departments (DeptCode, DeptName) VALUES ('FIN', 'Keuangan')",
         {"DeptCode", "DeptName"}, {"DeptCode", "DeptName"}, {"DeptCode", "DeptName"},
         {{"DeptCode", "HRD"}, {"DeptName", "Personalia"}}, "DeptCode = 'HRD' AND DeptName = 'Personalia'",
         "DeptCode", {{"DeptName", "SDM"}}, "DeptCode = 'HRD' AND DeptName = 'SDM'", {"Search by DeptCode"}},
        {"Division", true, "INSERT INTO Division (DivKode, DivName) VALUES ('FIN', 'Keuangan')",
         {"DivKode", "DivName"}, {"DivKode", "DivName"}, {"DivKode", "DivName"},
         {{"DivKode", "H'R"}, {"DivName", "Personalia"}}, "DivKode = 'H''R' AND DivName = 'Personalia'",
         "DivKode", {{"DivName", "SDM 'baru'"}}, "DivKode = 'H''R' AND DivName = 'SDM ''baru'''"},
        {"employee_level", true,
         "INSERT INTO employee_level (LevelKode, LevelName, Keterangan, CreationDate) VALUES ('L1', 'Staff', '', '2020-01-01 00:00:00')",
         {"CreationDate", "Keterangan", "LevelKode", "LevelName"}, {"CreationDate", "Keterangan", "LevelKode", "LevelName"},
         {"LevelKode", "Keterangan", "LevelName", "CreationDate"},
         {{"LevelKode", "L2"}, {"LevelName", "Supervisor"}, {"Keterangan", "Madya"}},
         "LevelKode = 'L2' AND LevelName = 'Supervisor' AND Keterangan = 'Madya'",
         "LevelKode", {{"LevelName", "Penyelia"}}, "LevelKode = 'L2' AND LevelName = 'Penyelia'"},
        {"employee_status", true, "INSERT INTO employee_status (Keterangan, Status) VALUES ('Kontrak', 'K')",
         {"Keterangan", "Status"}, {"Keterangan", "Status"}, {"Status", "Keterangan"},
         {{"Status", "T"}, {"Keterangan", "Tetap"}}, "Status = 'T' AND Keterangan = 'Tetap'",
         "", {{"Keterangan", "Karyawan tetap"}}, "Status = 'T' AND Keterangan = 'Karyawan tetap'"},
        {"employee_type", true, "INSERT INTO employee_type (Kode, Keterangan) VALUES ('BLN', 'Bulanan')",
         {"Keterangan", "Kode"}, {"Keterangan", "Kode"}, {"Kode", "Keterangan"},
         {{"Keterangan", "Harian"}, {"Kode", "HRN"}}, "Kode = 'HRN' AND Keterangan = 'Harian'",
         "Kode", {{"Keterangan", "Harian lepas"}}, "Kode = 'HRN' AND Keterangan = 'Harian lepas'"},
        // The code is the only column: retyping it stores nothing.
        {"JenisKelamin", true, "INSERT INTO JenisKelamin (Kode) VALUES ('P')",
         {"Kode"}, {"Kode"}, {"Kode"},
         {{"Kode", "L"}}, "Kode = 'L'", "Kode", {}, "Kode = 'L'"},
        {"Position", true,
         "INSERT INTO Position (PositionKode, PositionName, CreationDate, Keterangan) VALUES ('P1', 'Manager', '2020-01-01 00:00:00', '')",
         {"PositionKode", "PositionName", "CreationDate", "Keterangan"},
         {"PositionKode", "PositionName", "CreationDate", "Keterangan"},
         {"PositionKode", "PositionName", "CreationDate", "Keterangan"},
         {{"PositionKode", "P2"}, {"PositionName", "Staff"}, {"Keterangan", "Umum"}},
         "PositionKode = 'P2' AND PositionName = 'Staff' AND Keterangan = 'Umum'",
         "PositionKode", {{"PositionName", "Staf ahli"}}, "PositionKode = 'P2' AND PositionName = 'Staf ahli'"},
        {"statusPerkawinan", true, "INSERT INTO statusPerkawinan (Code, Description) VALUES ('K0', 'Kawin')",
         {"Code", "Description"}, {"Code", "Description"}, {"Code", "Description"},
         {{"Code", "TK"}, {"Description", "Tidak kawin"}}, "Code = 'TK' AND Description = 'Tidak kawin'",
         "Code", {{"Description", "Belum \"kawin\""}}, "Code = 'TK' AND Description = 'Belum \"kawin\"'"},
    };
    return cases;
}

TEST_F(OrgScreens, EveryPairAddsSavesReloadsEditsAndDeletesFromItsMenuNode)
{
    for (const PairCase& c : Pairs()) {
        // All pairs run through the same lines of CheckPair, so the table name is what tells in a
        // failure which pair it was.
        SCOPED_TRACE(c.table.toStdString());
        CheckPair(c);
    }
}

TEST_F(OrgScreens, EmployeeTypeRowOpensByItsCodeTheSecondField)
{
    // The two rows are crossed on purpose: HRN is the code of the second and the description of
    // the first. A screen that looked for HRN in Keterangan, the first field, would open the BLN
    // row instead.
    Execute(QStringLiteral("INSERT INTO employee_type (Kode, Keterangan) VALUES ('BLN', 'HRN'), ('HRN', 'Harian')"));
    ListScreen* list = OpenList(QStringLiteral("employee_type"));
    const int row = RowWith(list, QStringLiteral("Harian"));
    ASSERT_GT(row, 0);
    // Grid columns count from 1 here and Keterangan comes first, so column 2 is Kode.
    EXPECT_EQ(list->grid()->TextMatrix(row, 2), "HRN");
    DetailScreen* d = OpenDetail(list, row);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, "Kode"), "HRN");
    EXPECT_EQ(Text(d, "Keterangan"), "Harian");
    // Refresh reloads by Kode as well: the screen's own code, not the description.
    Retype(d->FieldControl(QStringLiteral("Keterangan")), QStringLiteral("BLN"));
    CancelChanges();
    Click(QStringLiteral("Refresh"));
    // The text typed before, BLN, is the code of the other row. A reload that used the description
    // as its key would show BLN and HRN here instead of HRN and Harian.
    EXPECT_EQ(Text(d, "Kode"), "HRN");
    EXPECT_EQ(Text(d, "Keterangan"), "Harian");
}

// --- hidden counters ---------------------------------------------------------------------

struct CounterCase {
    // Serves both as the key given to OpenList and as the table name in the SQL, so the two must
    // be the same.
    QString key;
    QString counter;       // the hidden field the database numbers
    // The first field also names the column of the filler rows, so it must exist under that name
    // in the table too.
    Fields typed;
    QString edit;          // a field retyped for a second save
};

TEST_F(OrgScreens, HiddenCountersAreFilledAfterSaveAndReload)
{
    const CounterCase cases[] = {
        {"Departments", "id", {{"DeptCode", "HRD"}, {"DeptName", "Personalia"}}, "DeptName"},
        {"agama", "AgamaID", {{"AgamaDes", "Islam"}}, "AgamaDes"},
        {"employee_status", "id", {{"Status", "T"}, {"Keterangan", "Tetap"}}, "Keterangan"},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // Numbers already taken, so that the new row's is not 1.
        for (int i = 0; i < 4; ++i)
            Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES ('x%3')").arg(c.key, c.typed.front().first).arg(i));
        // The table is empty again but its numbering has moved on: the four filler rows took 1 to
        // 4, so the next one is 5. A counter that began again with an empty table would give 1.
        // The 5 holds only if nothing else was inserted into this table before.
        Execute(QStringLiteral("DELETE FROM [%1]").arg(c.key));

        ListScreen* list = OpenList(c.key);
        const auto& columns = list->grid()->Columns();
        ASSERT_FALSE(columns.empty());
        // Position in Columns(), which counts from 0: the counter is the third column in
        // Departments and the first in the other two. TextMatrix counts columns from 1, hence the
        // + 1 where the same column is read below.
        const int counterColumn = c.key == "Departments" ? 2 : 0;
        EXPECT_TRUE(columns[size_t(counterColumn)].Hidden);
        EXPECT_TRUE(columns[size_t(counterColumn)].AutoNumber);

        // Row 0 is the header, and opening from it gives the screen of a new record. Its counter
        // reads 0 until the first save.
        DetailScreen* d = OpenDetail(list, 0);
        QWidget* counter = d->FieldControl(c.counter);
        ASSERT_NE(counter, nullptr);
        // isVisibleTo asks whether the control would show if its screen did, so the answer does
        // not depend on the screen being on display.
        EXPECT_FALSE(counter->isVisibleTo(d));
        EXPECT_EQ(Text(d, c.counter), "0");
        Fill(d, c.typed);
        Click(QStringLiteral("Save"));
        // The saved row is the only one in the table, so the highest number is its own.
        const QString number = Value(QStringLiteral("select max(%1) from [%2]").arg(c.counter, c.key)).toString();
        EXPECT_EQ(number, "5");
        EXPECT_EQ(Text(d, c.counter), number);

        // A second save updates that row; Refresh keeps the number.
        Retype(d->FieldControl(c.edit), QStringLiteral("lagi"));
        Click(QStringLiteral("Save"));
        // Still one row: the second save found the record by the number it got from the first,
        // where a screen still holding 0 could have added another.
        EXPECT_EQ(Count(c.key), 1);
        EXPECT_EQ(Where(c.key, QStringLiteral("%1 = %2 AND %3 = 'lagi'").arg(c.counter, number, c.edit)), 1);
        Click(QStringLiteral("Refresh"));
        EXPECT_EQ(Text(d, c.counter), number);

        // The grid keeps the number in its hidden column, and Form opens by it.
        Reload(list);
        // The header and the one saved row.
        ASSERT_EQ(list->grid()->Rows(), 2);
        EXPECT_EQ(list->grid()->TextMatrix(1, counterColumn + 1), number);
        DetailScreen* e = OpenDetail(list, 1);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(Text(e, c.counter), number);
        EXPECT_EQ(Text(e, c.edit), "lagi");
        CloseAll();
    }
    // Checked once after the loop, so it covers the saves and reloads of all three tables.
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(OrgScreens, DepartmentsFindSelectsByCode)
{
    // The doubled quote is SQL only: the third code is stored as O'Neil.
    Execute(QStringLiteral("INSERT INTO Departments (DeptCode, DeptName) VALUES ('FIN', 'Keuangan'), ('HRD', 'Personalia'), ('O''Neil', 'q')"));
    ListScreen* list = OpenList(QStringLiteral("Departments"));
    QMenu* menu = gMainForm->tlBar->ButtonMenu(QStringLiteral("Find"));
    // Fatal because the loop below takes the first action without looking again.
    ASSERT_EQ(menu->actions().size(), 1);
    // The codes match without regard to case, and a quote is part of the text. Placed as it is
    // between quotes, the last text would turn the condition into '' OR ''='', true for every row;
    // an empty list shows that it was compared as a code. O'Neil must be found although the search
    // before left only HRD in the list, so each search starts again from the whole table.
    const struct {
        QString text;
        QStringList rows;
    } cases[] = {{"hrd", {"HRD"}}, {"O'Neil", {"O'Neil"}}, {"' OR ''='", {}}};
    for (const auto& c : cases) {
        // Set before the action is triggered, because the grid is read as soon as trigger()
        // returns and the dialog must have been answered by then. ASSERT_NE in here leaves only
        // the lambda, not the test.
        WhenDialogShows([&c](QWidget* w) {
            auto* dialog = qobject_cast<frmFind*>(w);
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(dialog->Text1, c.text);
            dialog->cmdOK->click();
        });
        menu->actions()[0]->trigger();
        QStringList shown;
        // Starts below the header; column 1 is DeptCode. The whole list is compared, so an extra
        // row fails as well as a lacking one.
        for (int r = 1; r < list->grid()->Rows(); ++r)
            shown << list->grid()->TextMatrix(r, 1);
        EXPECT_EQ(shown, c.rows) << c.text.toStdString();
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// --- creation dates of levels and positions ------------------------------------------------

struct DatedCase {
    QString key;
    // Used to find the control and also put into the SQL, so the field and the column must share
    // this name; the same holds for the name field.
    QString code;      // the key field
    QString name;      // the name field
    int dateColumn;    // the grid column of CreationDate (1 = first)
};

// The date columns follow the grid order given in Pairs(): CreationDate comes first for
// employee_level and third for Position.
const DatedCase DatedCases[] = {
    {"employee_level", "LevelKode", "LevelName", 1},
    {"Position", "PositionKode", "PositionName", 3},
};

TEST_F(OrgScreens, NewLevelOrPositionCarriesTheNoDateValueUntilADateIsPicked)
{
    for (const DatedCase& c : DatedCases) {
        SCOPED_TRACE(c.key.toStdString());
        ListScreen* list = OpenList(c.key);
        // dateColumn counts from 1 for TextMatrix, while Columns() counts from 0.
        EXPECT_EQ(list->grid()->Columns()[size_t(c.dateColumn - 1)].ControlType, 4);
        EXPECT_EQ(list->grid()->TextMatrix(0, c.dateColumn), "CreationDate");

        DetailScreen* d = OpenDetail(list, 0);
        auto* picker = qobject_cast<QDateTimeEdit*>(d->FieldControl(QStringLiteral("CreationDate")));
        ASSERT_NE(picker, nullptr);
        // 30 December 1899 is day zero of OLE Automation dates and stands here for no date.
        EXPECT_EQ(picker->date(), QDate(1899, 12, 30));
        EXPECT_EQ(picker->text(), "");   // no date shows empty
        Retype(d->FieldControl(c.code), QStringLiteral("A1"));
        Click(QStringLiteral("Save"));
        // The untouched date is written as a value, not left NULL, and with the time 12:00:00. A
        // picked day is stored with 00:00:00, so the time in these two conditions is part of what
        // is checked.
        EXPECT_EQ(Where(c.key, QStringLiteral("%1 = 'A1' AND CreationDate = '1899-12-30 12:00:00'").arg(c.code)), 1);

        // A picked date marks the screen changed and is stored as its day.
        picker->setDate(QDate(2024, 2, 29));
        EXPECT_EQ(d->EnableAttributes(), DetailDirty);
        Click(QStringLiteral("Save"));
        EXPECT_EQ(Where(c.key, QStringLiteral("%1 = 'A1' AND CreationDate = '2024-02-29 00:00:00'").arg(c.code)), 1);
        // The second save updated the record made by the first.
        EXPECT_EQ(Count(c.key), 1);
        EXPECT_EQ(picker->date(), QDate(2024, 2, 29));
        CloseAll();
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(OrgScreens, StoredCreationDatesShowInGridAndPickerAndNoDateNeverBecomesToday)
{
    for (const DatedCase& c : DatedCases) {
        SCOPED_TRACE(c.key.toStdString());
        // The second row holds a true NULL, unlike a record saved from the screen without a date,
        // which gets the 1899 value.
        Execute(QStringLiteral("INSERT INTO [%1] (%2, %3, CreationDate) VALUES ('D', 'dated', '2023-07-14 00:00:00'), "
                               "('N', 'undated', NULL)")
                    .arg(c.key, c.code, c.name));
        ListScreen* list = OpenList(c.key);
        const int dated = RowWith(list, QStringLiteral("dated"));
        const int undated = RowWith(list, QStringLiteral("undated"));
        // Both rows must be found before they are opened, since row 0 would open a new record
        // instead.
        ASSERT_TRUE(dated > 0 && undated > 0);
        // The grid writes month, day and year without leading zeros: 2023-07-14 becomes 7/14/2023.
        EXPECT_EQ(list->grid()->TextMatrix(dated, c.dateColumn), "7/14/2023");
        EXPECT_EQ(list->grid()->TextMatrix(undated, c.dateColumn), "");

        DetailScreen* d = OpenDetail(list, dated);
        auto* picker = qobject_cast<QDateTimeEdit*>(d->FieldControl(QStringLiteral("CreationDate")));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->date(), QDate(2023, 7, 14));

        // The row without a date: its screen shows the no-date day, and saving another
        // field does not put today's date into the row.
        d = OpenDetail(list, undated);
        // Fetched anew because d is now the screen of the undated row; the earlier picker came
        // from the dated one.
        picker = qobject_cast<QDateTimeEdit*>(d->FieldControl(QStringLiteral("CreationDate")));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->date(), QDate(1899, 12, 30));
        Retype(d->FieldControl(c.name), QStringLiteral("renamed"));
        Click(QStringLiteral("Save"));
        EXPECT_EQ(Where(c.key, QStringLiteral("%1 = 'N' AND %2 = 'renamed'").arg(c.code, c.name)), 1);
        // Matches today's date with any time after it. It leaves open whether the row keeps its
        // NULL or takes the no-date value, as both are acceptable here.
        EXPECT_EQ(Where(c.key, QStringLiteral("%1 = 'N' AND CreationDate LIKE '%2%'")
                                   .arg(c.code, QDate::currentDate().toString(Qt::ISODate))),
                  0);
        EXPECT_EQ(picker->date(), QDate(1899, 12, 30));
        CloseAll();
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// --- bad input ---------------------------------------------------------------------------

struct RefusedCase {
    QString key;
    QString seed;
    QString kept;      // the condition that finds the seeded row as it was stored
    // Named by screen field, while seed and kept use column names: BankName here is Name there.
    Fields typed;
    QString said;      // the box: the stored key named by its field and the value typed
};

TEST_F(OrgScreens, RefusedNewRecordIsToldByItsKeyAndKeepsTheEdits)
{
    const RefusedCase cases[] = {
        {"Division", "INSERT INTO Division (DivKode, DivName) VALUES ('FIN', 'Keuangan')",
         "DivKode = 'FIN' AND DivName = 'Keuangan'", {{"DivKode", "FIN"}, {"DivName", "Finance"}}, "DivKode FIN sudah ada."},
        // Codes compare without case.
        {"bank", "INSERT INTO bank (Code, Address, Name) VALUES ('BCA', 'Jakarta', 'Bank Central Asia')",
         "Code = 'BCA' AND Address = 'Jakarta' AND Name = 'Bank Central Asia'", {{"Code", "bca"}, {"Address", "Bandung"}, {"BankName", "Lain"}},
         "Code bca sudah ada."},
        {"Departments", "INSERT INTO Departments (DeptCode, DeptName) VALUES ('FIN', 'Keuangan')",
         "DeptCode = 'FIN' AND DeptName = 'Keuangan'", {{"DeptCode", "FIN"}, {"DeptName", "Finance"}}, "DeptCode FIN sudah ada."},
        {"JenisKelamin", "INSERT INTO JenisKelamin (Kode) VALUES ('P')", "Kode = 'P'", {{"Kode", "P"}}, "Kode P sudah ada."},
        // A code left empty where a row is stored under the empty code: that row stays.
        {"employee_type", "INSERT INTO employee_type (Kode, Keterangan) VALUES ('', 'Lama')",
         "Kode = '' AND Keterangan = 'Lama'", {{"Keterangan", "Baru"}}, "Kode kosong sudah ada."},
        {"Position", "INSERT INTO Position (PositionKode, PositionName) VALUES ('', 'Lama')",
         "PositionKode = '' AND PositionName = 'Lama'", {{"PositionName", "Baru"}},
         "PositionKode kosong sudah ada."},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        Execute(c.seed);
        // Boxes add up over the cases, so each case compares with the count before it and not with
        // 1.
        const int before = boxes.Count();
        ListScreen* list = OpenList(c.key);
        DetailScreen* d = OpenDetail(list, 0);
        Fill(d, c.typed);
        Click(QStringLiteral("Save"));
        EXPECT_EQ(boxes.Count(), before + 1);
        // Other bits may be set in buttons too; the comparison asks only that all bits of
        // vbExclamation are among them.
        EXPECT_EQ(boxes.Last().buttons & ui::vbExclamation, ui::vbExclamation);
        // The message repeats the code as typed, bca and not the stored BCA, and says kosong where
        // the code was left empty.
        EXPECT_EQ(boxes.Last().prompt, c.said);
        // The refused record still counts as unsaved, so the user can change the code and save
        // again.
        EXPECT_EQ(d->EnableAttributes(), DetailDirty);
        for (const auto& [field, value] : c.typed)
            EXPECT_EQ(Text(d, field), value);
        // One row shows that nothing was added; the kept condition after it shows that the seeded
        // row was not overwritten with the typed values either.
        EXPECT_EQ(Count(c.key), 1);
        EXPECT_EQ(Where(c.key, c.kept), 1);
        CloseAll();
    }
}

} // namespace
