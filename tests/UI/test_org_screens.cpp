// The organisation code-table screens (religions, banks, departments, divisions, employee
// levels, statuses and types, sexes, positions, marital statuses) from the menu tree to
// the database and back: what all ten pairs share as one table of cases, then what each
// pair has of its own.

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

using Fields = std::vector<std::pair<QString, QString>>;

class OrgScreens : public ScreenFixture {
protected:
    ListScreen* OpenList(const QString& key)
    {
        ClickMenu(key);
        return Active<ListScreen>();
    }
    DetailScreen* OpenNew(ListScreen* list)
    {
        gMainForm->BringToFront(list);
        Click(QStringLiteral("New"));
        return Active<DetailScreen>();
    }
    DetailScreen* OpenRow(ListScreen* list, int row)
    {
        gMainForm->BringToFront(list);
        list->grid()->GotoRow(row);
        Click(QStringLiteral("Form"));
        return Active<DetailScreen>();
    }
    static QString Text(DetailScreen* d, const QString& field)
    {
        auto* box = qobject_cast<QLineEdit*>(d->FieldControl(field));
        return box ? box->text() : QStringLiteral("<no text box %1>").arg(field);
    }
    static void Fill(DetailScreen* d, const Fields& fields)
    {
        for (const auto& [field, value] : fields)
            Retype(d->FieldControl(field), value);
    }
    // The grid row (1 = first data row) with a cell of exactly this text; 0 when none.
    static int RowWith(DataEditGrid* grid, const QString& text)
    {
        for (int r = 1; r < grid->Rows(); ++r)
            for (int c = 1; c < int(grid->Columns().size()); ++c)
                if (grid->TextMatrix(r, c) == text)
                    return r;
        return 0;
    }
    // The captions of the grid's visible columns, left to right.
    static QString VisibleColumns(DataEditGrid* grid)
    {
        QStringList captions;
        for (int c = 1; c < int(grid->Columns().size()); ++c)
            if (!grid->Columns()[size_t(c - 1)].Hidden)
                captions << grid->TextMatrix(0, c);
        return captions.join(QLatin1Char('|'));
    }
    static QStringList VisibleLabels(DetailScreen* d)
    {
        QStringList texts;
        for (int i = 1; d->Label(i); ++i)
            if (d->Label(i)->isVisibleTo(d))
                texts << d->Label(i)->text();
        return texts;
    }
    // The field controls in the order the Tab key visits them from the window on.
    static QStringList TabOrder(DetailScreen* d)
    {
        QStringList fields;
        for (QWidget* w = d->nextInFocusChain(); w && w != d; w = w->nextInFocusChain()) {
            if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(d) || !w->isEnabled())
                continue;
            QWidget* owner = w;
            while (owner->parentWidget() && owner->parentWidget() != d)
                owner = owner->parentWidget();
            if (d->FieldControl(owner->objectName()) == owner && !fields.contains(owner->objectName()))
                fields << owner->objectName();
        }
        return fields;
    }
    QStringList FindOptions()
    {
        QStringList texts;
        for (QAction* a : gMainForm->tlBar->ButtonMenu(QStringLiteral("Find"))->actions())
            texts << a->text();
        return texts;
    }
};

// --- what every pair shares -------------------------------------------------------------

struct PairCase {
    QString key;          // menu node key = library class = table
    QString seed;         // SQL that stores one row
    Fields typed;         // a new record, typed into its detail screen
    QString stored;       // the condition that finds the new row in the table
    QString keyField;     // the typed code, retyped on the stored row (empty: a counter key)
    Fields edit;          // then these are retyped on the stored row
    QString edited;       // the condition that finds the row after that save
    QString shownAfter;   // a cell text of the edited row in the reloaded grid
    QStringList findOptions = {};
};

const std::vector<PairCase>& Pairs()
{
    static const std::vector<PairCase> cases{
        {"agama", "INSERT INTO agama (AgamaDes) VALUES ('Hindu')",
         {{"AgamaDes", "Islam"}}, "AgamaDes = 'Islam'",
         "", {{"AgamaDes", "Kristen"}}, "AgamaDes = 'Kristen'", "Kristen"},
        {"bank", "INSERT INTO bank (Code, Address, Name) VALUES ('BCA', 'Jakarta', 'Bank Central Asia')",
         {{"Code", "BNI"}, {"Address", "Jl. O'Brien 1"}, {"BankName", "Bank Negara"}},
         "Code = 'BNI' AND Address = 'Jl. O''Brien 1' AND Name = 'Bank Negara'",
         "Code", {{"BankName", "BNI 46"}}, "Code = 'BNI' AND Name = 'BNI 46'", "BNI 46"},
        {"Departments", "INSERT INTO Departments (DeptCode, DeptName) VALUES ('FIN', 'Keuangan')",
         {{"DeptCode", "HRD"}, {"DeptName", "Personalia"}}, "DeptCode = 'HRD' AND DeptName = 'Personalia'",
         "DeptCode", {{"DeptName", "SDM"}}, "DeptCode = 'HRD' AND DeptName = 'SDM'", "SDM", {"Search by DeptCode"}},
        {"Division", "INSERT INTO Division (DivKode, DivName) VALUES ('FIN', 'Keuangan')",
         {{"DivKode", "H'R"}, {"DivName", "Personalia"}}, "DivKode = 'H''R' AND DivName = 'Personalia'",
         "DivKode", {{"DivName", "SDM 'baru'"}}, "DivKode = 'H''R' AND DivName = 'SDM ''baru'''", "SDM 'baru'"},
        {"employee_level",
         "INSERT INTO employee_level (LevelKode, LevelName, Keterangan, CreationDate) VALUES ('L1', 'Staff', '', '2020-01-01 00:00:00')",
         {{"LevelKode", "L2"}, {"LevelName", "Supervisor"}, {"Keterangan", "Madya"}},
         "LevelKode = 'L2' AND LevelName = 'Supervisor' AND Keterangan = 'Madya'",
         "LevelKode", {{"LevelName", "Penyelia"}}, "LevelKode = 'L2' AND LevelName = 'Penyelia'", "Penyelia"},
        {"employee_status", "INSERT INTO employee_status (Keterangan, Status) VALUES ('Kontrak', 'K')",
         {{"Status", "T"}, {"Keterangan", "Tetap"}}, "Status = 'T' AND Keterangan = 'Tetap'",
         "", {{"Keterangan", "Karyawan tetap"}}, "Status = 'T' AND Keterangan = 'Karyawan tetap'", "Karyawan tetap"},
        {"employee_type", "INSERT INTO employee_type (Kode, Keterangan) VALUES ('BLN', 'Bulanan')",
         {{"Keterangan", "Harian"}, {"Kode", "HRN"}}, "Kode = 'HRN' AND Keterangan = 'Harian'",
         "Kode", {{"Keterangan", "Harian lepas"}}, "Kode = 'HRN' AND Keterangan = 'Harian lepas'", "Harian lepas"},
        // The code is the only column: retyping it stores nothing.
        {"JenisKelamin", "INSERT INTO JenisKelamin (Kode) VALUES ('P')",
         {{"Kode", "L"}}, "Kode = 'L'", "Kode", {}, "Kode = 'L'", "L"},
        {"Position",
         "INSERT INTO Position (PositionKode, PositionName, CreationDate, Keterangan) VALUES ('P1', 'Manager', '2020-01-01 00:00:00', '')",
         {{"PositionKode", "P2"}, {"PositionName", "Staff"}, {"Keterangan", "Umum"}},
         "PositionKode = 'P2' AND PositionName = 'Staff' AND Keterangan = 'Umum'",
         "PositionKode", {{"PositionName", "Staf ahli"}}, "PositionKode = 'P2' AND PositionName = 'Staf ahli'", "Staf ahli"},
        {"statusPerkawinan", "INSERT INTO statusPerkawinan (Code, Description) VALUES ('K0', 'Kawin')",
         {{"Code", "TK"}, {"Description", "Tidak kawin"}}, "Code = 'TK' AND Description = 'Tidak kawin'",
         "Code", {{"Description", "Belum \"kawin\""}}, "Code = 'TK' AND Description = 'Belum \"kawin\"'",
         "Belum \"kawin\""},
    };
    return cases;
}

TEST_F(OrgScreens, EveryPairAddsSavesReloadsEditsAndDeletesFromItsMenuNode)
{
    for (const PairCase& c : Pairs()) {
        SCOPED_TRACE(c.key.toStdString());
        Execute(c.seed);

        // Opened from its node, once.
        ListScreen* list = OpenList(c.key);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->objectName(), "frm" + c.key + "List");
        EXPECT_EQ(gToolbar->ActiveKey(), list->objectName());
        EXPECT_EQ(list->captionBar()->Caption(), list->Spec().caption);   // the screen's own caption
        EXPECT_EQ(list->grid()->Rows(), 2);
        EXPECT_EQ(list->EnableAttributes(), ListClean);
        EXPECT_EQ(FindOptions().join(QLatin1Char('|')), c.findOptions.join(QLatin1Char('|')));
        ClickMenu(c.key);
        EXPECT_EQ(OpenWindows(), 1);
        EXPECT_EQ(Active<ListScreen>(), list);

        // Add and save.
        DetailScreen* d = OpenNew(list);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->objectName(), "frm" + c.key);
        EXPECT_EQ(d->captionBar()->Caption(), d->Spec().caption);
        EXPECT_EQ(list->Spec().caption, "Record list of " + d->Spec().caption);
        Fill(d, c.typed);
        EXPECT_EQ(d->EnableAttributes(), DetailDirty);
        Click(QStringLiteral("Save"));
        EXPECT_EQ(Where(c.key, c.stored), 1);
        EXPECT_EQ(d->EnableAttributes(), DetailClean);
        for (const auto& [field, value] : c.typed)
            EXPECT_EQ(Text(d, field), value);

        // The list shows it after its own reload; Form opens it by its key.
        Reload(list);
        ASSERT_EQ(list->grid()->Rows(), 3);
        const int row = RowWith(list->grid(), c.typed.front().second);
        ASSERT_GT(row, 0);
        DetailScreen* e = OpenRow(list, row);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e, d);
        for (const auto& [field, value] : c.typed)
            EXPECT_EQ(Text(e, field), value);

        // Edit: the other fields are stored under the code the row had; the code stays.
        QString code;
        if (!c.keyField.isEmpty()) {
            code = Text(e, c.keyField);
            Retype(e->FieldControl(c.keyField), QStringLiteral("ZZ"));
        }
        Fill(e, c.edit);
        Click(QStringLiteral("Save"));
        EXPECT_EQ(Where(c.key, c.edited), 1);
        EXPECT_EQ(Count(c.key), 2);
        if (!c.keyField.isEmpty()) {
            EXPECT_EQ(Text(e, c.keyField), code);
        }
        for (const auto& [field, value] : c.edit)
            EXPECT_EQ(Text(e, field), value);

        // Delete from the list.
        Reload(list);
        const int edited = RowWith(list->grid(), c.shownAfter);
        ASSERT_GT(edited, 0);
        SelectRows(list->grid(), edited, edited);
        Click(QStringLiteral("Delete"));
        Click(QStringLiteral("Save"));
        EXPECT_EQ(Count(c.key), 1);
        EXPECT_EQ(Where(c.key, c.edited), 0);
        EXPECT_EQ(list->grid()->Rows(), 2);
        EXPECT_EQ(boxes.Count(), 0);

        CloseAll();
    }
}

// --- what each pair shows: labels, grid columns, Tab order ------------------------------

struct FaceCase {
    QString key;
    QStringList labels;    // the visible labels of the detail screen, by field number
    QStringList columns;   // the visible grid columns, left to right
    QStringList tabOrder;  // the field controls in Tab order
};

TEST_F(OrgScreens, EachPairShowsItsFieldsColumnsAndTabOrder)
{
    const FaceCase cases[] = {
        {"agama", {"Agama"}, {"AgamaDes"}, {"AgamaDes"}},
        {"bank", {"Code", "Address", "Bank Name"}, {"Code", "Address", "Name"}, {"Code", "Address", "BankName"}},
        {"Departments", {"DeptCode", "DeptName"}, {"DeptCode", "DeptName"}, {"DeptCode", "DeptName"}},
        {"Division", {"DivKode", "DivName"}, {"DivKode", "DivName"}, {"DivKode", "DivName"}},
        {"employee_level", {"CreationDate", "Keterangan", "LevelKode", "LevelName"},
         {"CreationDate", "Keterangan", "LevelKode", "LevelName"}, {"LevelKode", "Keterangan", "LevelName", "CreationDate"}},
        {"employee_status", {"Keterangan", "Status"}, {"Keterangan", "Status"}, {"Status", "Keterangan"}},
        {"employee_type", {"Keterangan", "Kode"}, {"Keterangan", "Kode"}, {"Kode", "Keterangan"}},
        {"JenisKelamin", {"Kode"}, {"Kode"}, {"Kode"}},
        {"Position", {"PositionKode", "PositionName", "CreationDate", "Keterangan"},
         {"PositionKode", "PositionName", "CreationDate", "Keterangan"},
         {"PositionKode", "PositionName", "CreationDate", "Keterangan"}},
        {"statusPerkawinan", {"Code", "Description"}, {"Code", "Description"}, {"Code", "Description"}},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        ListScreen* list = OpenList(c.key);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(VisibleColumns(list->grid()), c.columns.join(QLatin1Char('|')));
        DetailScreen* d = OpenNew(list);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(VisibleLabels(d).join(QLatin1Char('|')), c.labels.join(QLatin1Char('|')));
        EXPECT_EQ(TabOrder(d).join(QLatin1Char('|')), c.tabOrder.join(QLatin1Char('|')));
        CloseAll();
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(OrgScreens, EmployeeTypeRowOpensByItsCodeTheSecondField)
{
    Execute(QStringLiteral("INSERT INTO employee_type (Kode, Keterangan) VALUES ('BLN', 'HRN'), ('HRN', 'Harian')"));
    ListScreen* list = OpenList(QStringLiteral("employee_type"));
    const int row = RowWith(list->grid(), QStringLiteral("Harian"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(list->grid()->TextMatrix(row, 2), "HRN");
    DetailScreen* d = OpenRow(list, row);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, "Kode"), "HRN");
    EXPECT_EQ(Text(d, "Keterangan"), "Harian");
    // Refresh reloads by Kode as well: the screen's own code, not the description.
    Retype(d->FieldControl(QStringLiteral("Keterangan")), QStringLiteral("BLN"));
    CancelChanges();
    Click(QStringLiteral("Refresh"));
    EXPECT_EQ(Text(d, "Kode"), "HRN");
    EXPECT_EQ(Text(d, "Keterangan"), "Harian");
}

// --- hidden counters ---------------------------------------------------------------------

struct CounterCase {
    QString key;
    QString counter;       // the hidden field the database numbers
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
        Execute(QStringLiteral("DELETE FROM [%1]").arg(c.key));

        ListScreen* list = OpenList(c.key);
        const auto& columns = list->grid()->Columns();
        ASSERT_FALSE(columns.empty());
        const int counterColumn = c.key == "Departments" ? 2 : 0;
        EXPECT_TRUE(columns[size_t(counterColumn)].Hidden);
        EXPECT_TRUE(columns[size_t(counterColumn)].AutoNumber);

        DetailScreen* d = OpenNew(list);
        QWidget* counter = d->FieldControl(c.counter);
        ASSERT_NE(counter, nullptr);
        EXPECT_FALSE(counter->isVisibleTo(d));
        EXPECT_EQ(Text(d, c.counter), "0");
        Fill(d, c.typed);
        Click(QStringLiteral("Save"));
        const QString number = Value(QStringLiteral("select max(%1) from [%2]").arg(c.counter, c.key)).toString();
        EXPECT_EQ(number, "5");
        EXPECT_EQ(Text(d, c.counter), number);

        // A second save updates that row; Refresh keeps the number.
        Retype(d->FieldControl(c.edit), QStringLiteral("lagi"));
        Click(QStringLiteral("Save"));
        EXPECT_EQ(Count(c.key), 1);
        EXPECT_EQ(Where(c.key, QStringLiteral("%1 = %2 AND %3 = 'lagi'").arg(c.counter, number, c.edit)), 1);
        Click(QStringLiteral("Refresh"));
        EXPECT_EQ(Text(d, c.counter), number);

        // The grid keeps the number in its hidden column, and Form opens by it.
        Reload(list);
        ASSERT_EQ(list->grid()->Rows(), 2);
        EXPECT_EQ(list->grid()->TextMatrix(1, counterColumn + 1), number);
        DetailScreen* e = OpenRow(list, 1);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(Text(e, c.counter), number);
        EXPECT_EQ(Text(e, c.edit), "lagi");
        CloseAll();
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(OrgScreens, DepartmentsFindSelectsByCode)
{
    Execute(QStringLiteral("INSERT INTO Departments (DeptCode, DeptName) VALUES ('FIN', 'Keuangan'), ('HRD', 'Personalia'), ('O''Neil', 'q')"));
    ListScreen* list = OpenList(QStringLiteral("Departments"));
    QMenu* menu = gMainForm->tlBar->ButtonMenu(QStringLiteral("Find"));
    ASSERT_EQ(menu->actions().size(), 1);
    const struct {
        QString text;
        QStringList rows;
    } cases[] = {{"hrd", {"HRD"}}, {"O'Neil", {"O'Neil"}}, {"' OR ''='", {}}};
    for (const auto& c : cases) {
        WhenDialogShows([&c](QWidget* w) {
            auto* dialog = qobject_cast<frmFind*>(w);
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(dialog->Text1, c.text);
            dialog->cmdOK->click();
        });
        menu->actions()[0]->trigger();
        QStringList shown;
        for (int r = 1; r < list->grid()->Rows(); ++r)
            shown << list->grid()->TextMatrix(r, 1);
        EXPECT_EQ(shown, c.rows) << c.text.toStdString();
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// --- creation dates of levels and positions ------------------------------------------------

struct DatedCase {
    QString key;
    QString code;      // the key field
    QString name;      // the name field
    int dateColumn;    // the grid column of CreationDate (1 = first)
};

const DatedCase DatedCases[] = {
    {"employee_level", "LevelKode", "LevelName", 1},
    {"Position", "PositionKode", "PositionName", 3},
};

TEST_F(OrgScreens, NewLevelOrPositionCarriesTheNoDateValueUntilADateIsPicked)
{
    for (const DatedCase& c : DatedCases) {
        SCOPED_TRACE(c.key.toStdString());
        ListScreen* list = OpenList(c.key);
        EXPECT_EQ(list->grid()->Columns()[size_t(c.dateColumn - 1)].ControlType, 4);
        EXPECT_EQ(list->grid()->TextMatrix(0, c.dateColumn), "CreationDate");

        DetailScreen* d = OpenNew(list);
        auto* picker = qobject_cast<QDateTimeEdit*>(d->FieldControl(QStringLiteral("CreationDate")));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->date(), QDate(1899, 12, 30));
        EXPECT_EQ(picker->text(), "");   // no date shows empty
        Retype(d->FieldControl(c.code), QStringLiteral("A1"));
        Click(QStringLiteral("Save"));
        EXPECT_EQ(Where(c.key, QStringLiteral("%1 = 'A1' AND CreationDate = '1899-12-30 12:00:00'").arg(c.code)), 1);

        // A picked date marks the screen changed and is stored as its day.
        picker->setDate(QDate(2024, 2, 29));
        EXPECT_EQ(d->EnableAttributes(), DetailDirty);
        Click(QStringLiteral("Save"));
        EXPECT_EQ(Where(c.key, QStringLiteral("%1 = 'A1' AND CreationDate = '2024-02-29 00:00:00'").arg(c.code)), 1);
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
        Execute(QStringLiteral("INSERT INTO [%1] (%2, %3, CreationDate) VALUES ('D', 'dated', '2023-07-14 00:00:00'), "
                               "('N', 'undated', NULL)")
                    .arg(c.key, c.code, c.name));
        ListScreen* list = OpenList(c.key);
        const int dated = RowWith(list->grid(), QStringLiteral("dated"));
        const int undated = RowWith(list->grid(), QStringLiteral("undated"));
        ASSERT_TRUE(dated > 0 && undated > 0);
        EXPECT_EQ(list->grid()->TextMatrix(dated, c.dateColumn), "7/14/2023");
        EXPECT_EQ(list->grid()->TextMatrix(undated, c.dateColumn), "");

        DetailScreen* d = OpenRow(list, dated);
        auto* picker = qobject_cast<QDateTimeEdit*>(d->FieldControl(QStringLiteral("CreationDate")));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->date(), QDate(2023, 7, 14));

        // The row without a date: its screen shows the no-date day, and saving another
        // field does not put today's date into the row.
        d = OpenRow(list, undated);
        picker = qobject_cast<QDateTimeEdit*>(d->FieldControl(QStringLiteral("CreationDate")));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->date(), QDate(1899, 12, 30));
        Retype(d->FieldControl(c.name), QStringLiteral("renamed"));
        Click(QStringLiteral("Save"));
        EXPECT_EQ(Where(c.key, QStringLiteral("%1 = 'N' AND %2 = 'renamed'").arg(c.code, c.name)), 1);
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
        const int before = boxes.Count();
        ListScreen* list = OpenList(c.key);
        DetailScreen* d = OpenNew(list);
        Fill(d, c.typed);
        Click(QStringLiteral("Save"));
        EXPECT_EQ(boxes.Count(), before + 1);
        EXPECT_EQ(boxes.Last().buttons & ui::vbExclamation, ui::vbExclamation);
        EXPECT_EQ(boxes.Last().prompt, c.said);
        EXPECT_EQ(d->EnableAttributes(), DetailDirty);
        for (const auto& [field, value] : c.typed)
            EXPECT_EQ(Text(d, field), value);
        EXPECT_EQ(Count(c.key), 1);
        EXPECT_EQ(Where(c.key, c.kept), 1);
        CloseAll();
    }
}

} // namespace
