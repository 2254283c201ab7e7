// The administration screens (log, stored grid rows, stored control properties, system
// variables, number sequences, users, group rights, user groups) from the menu to the
// database and back: what the eight pairs share as one table of cases, then what each
// has of its own.

#include "test_screens_support.h"

#include "User.h"
#include "kit/find/frmFind.h"
#include "payroll/cpaycheck.h"
#include "shell/statusbar.h"

#include "cardfigures.h"

#include <QClipboard>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace screentest;
using variant::Variant;

namespace {

class AdminScreens : public TableScreens {
protected:
    // Sys Variable's row named `name`, opened from its list as a clerk opens it; none when the
    // list does not show it.
    DetailScreen* OpenVariable(const QString& name)
    {
        ListScreen* list = OpenList(QStringLiteral("system_variable"));
        for (int r = 1; r < list->grid()->Rows(); ++r)
            if (list->grid()->TextMatrix(r, 3) == name)
                return OpenDetail(list, r);
        return nullptr;
    }
};

// --- what every pair shares ---------------------------------------------------------------

// sys_Grid's fields in the record's order (the numbers' names sort as text).
QStringList GridFields()
{
    QStringList numbers;
    for (int i = 1; i <= 20; ++i)
        numbers << QStringLiteral("ColNum%1").arg(i);
    numbers.sort();
    QStringList fields{"ColDate1", "ColDate2", "ColDate3", "ColDate4", "ColDate5"};
    fields << numbers << QStringList{"ColStr1", "ColStr2", "ColStr3", "ColStr4", "ColStr5"}
           << QStringList{"Date_Time", "ID", "SelectionIndex"};
    return fields;
}

QStringList GridHeaders()
{
    QStringList shown = GridFields();
    shown.removeAll(QStringLiteral("ID"));
    return shown;
}

QStringList GridLabels()
{
    QStringList labels = GridFields();
    labels.replace(labels.indexOf(QStringLiteral("ID")), QStringLiteral("ID (Auto)"));
    return labels;
}

// Tab visits the fields in their order, but ColDate2 last.
QStringList GridTabOrder()
{
    QStringList order = GridFields();
    order.removeAll(QStringLiteral("ID"));   // the box the database fills
    return order;
}

const std::vector<PairCase>& Pairs()
{
    static const std::vector<PairCase> cases{
        {"SysLog", true,
         "INSERT INTO SysLog (Computer, LogText, TglJam, UserID) VALUES ('PC1', 'Login', '2024-03-01 08:00:00', 'admin')",
         {"Computer", "LogText", "TglJam", "UserID"}, {"Computer", "id (Auto)", "LogText", "TglJam", "UserID"},
         {"Computer", "LogText", "TglJam", "UserID"},
         {{"Computer", "PC2"}, {"LogText", "Logout"}, {"UserID", "budi"}},
         "id = 2 AND Computer = 'PC2' AND LogText = 'Logout' AND UserID = 'budi'",
         "id", {{"LogText", "Logout 'paksa'"}}, "id = 2 AND LogText = 'Logout ''paksa'''"},
        {"sys_Grid", true, "INSERT INTO sys_Grid (SelectionIndex, ColStr1) VALUES (1, 'satu')",
         GridHeaders(), GridLabels(), GridTabOrder(),
         {{"SelectionIndex", "7"}, {"ColNum1", "1.5"}, {"ColNum20", "3.25"}, {"ID", "x-7"}, {"ColStr1", "tujuh"}},
         "SelectionIndex = 7 AND ColNum1 = 1.5 AND ColNum20 = 3.25 AND ID = 'x-7' AND ColStr1 = 'tujuh'",
         "SelectionIndex", {{"ColStr2", "dua"}, {"Date_Time", "bukan tanggal"}},
         "SelectionIndex = 7 AND ColStr2 = 'dua' AND Date_Time = 'bukan tanggal'"},
        {"sys_objects", true,
         "INSERT INTO sys_objects (obj_form, obj_name, obj_index, prop_name, prop_value, user_id) "
         "VALUES ('frmMain', 'tlBar', 0, 'Visible', 'True', 'admin')",
         {"Obj_child", "Obj_form", "Obj_index", "Obj_name", "Prop_name", "Prop_value", "User_id"},
         {"id (Auto)", "obj_child", "obj_form", "obj_index", "obj_name", "prop_name", "prop_value", "user_id"},
         {"obj_child", "obj_form", "obj_index", "obj_name", "prop_name", "prop_value", "user_id"},
         {{"obj_form", "frmUser"}, {"obj_index", "3"}, {"obj_child", "Panel1"}, {"prop_value", "Lebar 'x'"}},
         "id = 2 AND obj_form = 'frmUser' AND obj_index = 3 AND obj_child = 'Panel1' AND prop_value = 'Lebar ''x'''",
         "id", {{"user_id", "budi"}}, "id = 2 AND user_id = 'budi'"},
        // Two settings come with a new database.
        {"system_variable", true,
         "INSERT INTO system_variable (Keterangan, VarName, VarValue) VALUES ('Batas lembur', 'MaxOT', '3')",
         {"Keterangan", "VarName", "VarValue"}, {"id", "Keterangan", "VarName", "VarValue"},
         {"id", "Keterangan", "VarName", "VarValue"},
         {{"VarName", "Libur"}, {"Keterangan", "Hari libur"}, {"VarValue", "Minggu"}},
         "id = 4 AND VarName = 'Libur' AND VarValue = 'Minggu' AND Keterangan = 'Hari libur'",
         "id", {{"VarValue", "Sabtu"}}, "id = 4 AND VarName = 'Libur' AND VarValue = 'Sabtu'",
         {"Search by VarValue"}},
        {"SystemID", true, "INSERT INTO SystemID (Code, [Next Number]) VALUES ('INV', 10)",
         {"Code", "Next Number"}, {"id (Auto)", "Code", "NextNumber"}, {"Code", "NextNumber"},
         {{"Code", "SLP"}, {"NextNumber", "25"}}, "Code = 'SLP' AND [Next Number] = 25",
         "Code", {{"NextNumber", "26"}}, "Code = 'SLP' AND [Next Number] = 26"},
        {"User", true, "INSERT INTO [User] (Password, UserID, UserName, UserLevel) VALUES ('x', 'admin', 'Admin', '1')",
         {"Path_Image", "UserID", "UserLevel", "UserName"},
         {"UserID", "UserLevel", "UserName", "Password", "Path_Image"},
         {"UserID", "UserLevel", "UserName", "Password", "Path_Image"},
         {{"Password", "Rahasia1"}, {"UserID", "budi"}, {"UserName", "Budi Santoso"}},
         "UserID = 'budi' AND UserName = 'Budi Santoso' AND Password NOT IN ('', 'Rahasia1', 'RAHASIA1')",
         "UserID", {{"UserLevel", "2"}, {"Path_Image", "C:\\foto\\budi.jpg"}},
         "UserID = 'budi' AND UserLevel = '2' AND Path_Image = 'C:\\foto\\budi.jpg'"},
        {"user_group_modules", true,
         "INSERT INTO user_group_modules (GroupID, ModuleID, Permission) VALUES ('ADM', 'Payroll', 7)",
         {"GroupID", "ModuleID", "Permission"}, {"GroupID", "ModuleID", "Permission"},
         {"GroupID", "ModuleID", "Permission"},
         {{"GroupID", "SPV"}, {"Permission", "3"}, {"ModuleID", "Absensi"}},
         "GroupID = 'SPV' AND ModuleID = 'Absensi' AND Permission = 3",
         "GroupID", {{"ModuleID", "Lembur"}}, "GroupID = 'SPV' AND ModuleID = 'Lembur' AND Permission = 3"},
        {"user_job", true, "INSERT INTO user_job (GroupID, UserID) VALUES ('ADM', 'admin')",
         {"GroupID", "UserID"}, {"id (Auto)", "UserID", "GroupID"}, {"UserID", "GroupID"},
         {{"GroupID", "SPV"}, {"UserID", "budi"}}, "GroupID = 'SPV' AND UserID = 'budi'",
         "UserID", {{"GroupID", "OPR"}}, "GroupID = 'OPR' AND UserID = 'budi'"},
    };
    return cases;
}

TEST_F(AdminScreens, EveryPairListsAddsEditsAndDeletes)
{
    for (const PairCase& c : Pairs()) {
        SCOPED_TRACE(c.table.toStdString());
        CheckPair(c);
    }
}

// --- what each pair has of its own -----------------------------------------------------

TEST_F(AdminScreens, LogEntryDateIsPickedAndItsNumberComesFromTheDatabase)
{
    Execute(QStringLiteral("INSERT INTO SysLog (Computer, TglJam) VALUES ('PC1', '2024-03-01 08:15:00')"));
    DetailScreen* stored = OpenStored(QStringLiteral("SysLog"));
    auto* stamp = qobject_cast<QDateTimeEdit*>(stored->FieldControl(QStringLiteral("TglJam")));
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->date(), QDate(2024, 3, 1));
    EXPECT_EQ(stamp->text(), "3/1/2024");

    // A new entry: cleared values, id 0, and a letter in the id box is refused: it stays
    // as typed, the record keeps 0, and the save is refused until it is mended.
    DetailScreen* d = OpenDetail(OpenList(QStringLiteral("SysLog")), 0);
    stamp = qobject_cast<QDateTimeEdit*>(d->FieldControl(QStringLiteral("TglJam")));
    EXPECT_EQ(stamp->date(), QDate(1899, 12, 30));
    EXPECT_EQ(Text(d, "id"), "0");
    Type(d->FieldControl(QStringLiteral("id")), QStringLiteral("a"));
    EXPECT_EQ(Text(d, "id"), "a");
    EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("id")).toLong(), 0);
    EXPECT_EQ(d->EnableAttributes(), DetailDirty);

    stamp->setDate(QDate(2024, 5, 2));
    Fill(d, {{"Computer", "PC7"}});
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("id: \"a\" bukan angka."))) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Where("SysLog", "Computer = 'PC7'"), 0);
    boxes.ClearCalls();
    Type(d->FieldControl(QStringLiteral("id")), QStringLiteral("0"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Where("SysLog", "id = 2 AND Computer = 'PC7' AND TglJam LIKE '2024-05-02 %'"), 1);
    EXPECT_EQ(Text(d, "id"), "2");
    EXPECT_EQ(stamp->date(), QDate(2024, 5, 2));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(AdminScreens, StoredGridRowConvertsEveryKeystrokeAndKeepsItsKey)
{
    Execute(QStringLiteral("INSERT INTO sys_Grid (SelectionIndex, ColNum1, ColStr1) VALUES (5, 12, 'lima')"));
    Execute(QStringLiteral("INSERT INTO sys_Grid (SelectionIndex, ColStr1) VALUES (9, 'sembilan')"));
    DetailScreen* d = OpenStored(QStringLiteral("sys_Grid"));
    ASSERT_NE(d, nullptr);
    QWidget* num = d->FieldControl(QStringLiteral("ColNum1"));
    QWidget* key = d->FieldControl(QStringLiteral("SelectionIndex"));

    // A letter, a lone minus sign or an emptied box stays as typed; the record keeps its number.
    for (const QString& typed : {QStringLiteral("x"), QStringLiteral("-"), QStringLiteral(".")}) {
        Type(num, typed);
        EXPECT_EQ(Text(d, "ColNum1"), typed) << typed.toStdString();
        EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("ColNum1")).toDouble(), 12.0);
    }
    Retype(num, QString());
    EXPECT_EQ(Text(d, "ColNum1"), "");
    EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("ColNum1")).toDouble(), 12.0);
    EXPECT_EQ(d->EnableAttributes(), DetailDirty);
    // 1e3 is stored as 1000, and shown so once the box is left.
    Focus(num);
    qobject_cast<QLineEdit*>(num)->selectAll();
    qobject_cast<QLineEdit*>(num)->insert(QStringLiteral("1e3"));
    Focus(d->FieldControl(QStringLiteral("ColStr1")));
    EXPECT_EQ(Text(d, "ColNum1"), "1000");

    // The key is a whole number: a fraction, and a number beyond the key's range, stay in
    // the box as typed (the save refuses them until they are mended), never rounded.
    const struct { const char* typed; const char* shown; } keys[] = {{"2.5", "2.5"}, {"3.5", "3.5"}, {"3000000000", "3000000000"}};
    for (const auto& k : keys) {
        Focus(key);
        Type(key, QString::fromLatin1(k.typed));
        Focus(num);
        EXPECT_EQ(Text(d, "SelectionIndex").toStdString(), k.shown) << k.typed;
    }

    // A typed key of a stored row is not stored; the other fields are.
    Focus(key);
    Type(key, QStringLiteral("9"));
    Retype(d->FieldControl(QStringLiteral("ColStr1")), QStringLiteral("lima lagi"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Where("sys_Grid", "SelectionIndex = 5 AND ColNum1 = 1000 AND ColStr1 = 'lima lagi'"), 1);
    EXPECT_EQ(Where("sys_Grid", "SelectionIndex = 9 AND ColStr1 = 'sembilan'"), 1);
    EXPECT_EQ(Text(d, "SelectionIndex"), "5");

    // Refresh under a key another row has shows that row; under a key none has, the
    // cleared record. (The button is off while the screen has changes.)
    Type(key, QStringLiteral("9"));
    d->Refresh();
    EXPECT_EQ(Text(d, "ColStr1"), "sembilan");
    Type(key, QStringLiteral("33"));
    d->Refresh();
    EXPECT_EQ(Text(d, "ColStr1"), "");
    EXPECT_EQ(Text(d, "ColNum1"), "0");
    EXPECT_EQ(Text(d, "SelectionIndex"), "0");
    EXPECT_EQ(qobject_cast<QDateTimeEdit*>(d->FieldControl(QStringLiteral("ColDate1")))->date(), QDate(1899, 12, 30));

    // The grid: 32 columns shown, ID hidden and not edited.
    ListScreen* list = OpenList(QStringLiteral("sys_Grid"));
    EXPECT_EQ(Headers(list).size(), 32);
    const int idColumn = GridFields().indexOf(QStringLiteral("ID"));
    EXPECT_TRUE(list->grid()->Columns()[size_t(idColumn)].Hidden);
    EXPECT_TRUE(list->grid()->Columns()[size_t(idColumn)].AutoNumber);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(AdminScreens, ControlPropertyIndexIsAWholeNumberCentredInTheGrid)
{
    Execute(QStringLiteral("INSERT INTO sys_objects (obj_form, obj_index) VALUES ('frmMain', 1234)"));
    DetailScreen* d = OpenStored(QStringLiteral("sys_objects"));
    MaskEdBox* index = Masked(d, "obj_index");
    ASSERT_NE(index, nullptr);
    Focus(d->FieldControl(QStringLiteral("obj_form")));
    EXPECT_EQ(index->text(), "1,234");
    Focus(index);
    // What the field cannot hold stays in the box as typed, never cut, and the save is
    // refused with a message; a number that fits is taken. A letter stays as typed too.
    const struct { const char* typed; const char* shown; long held; } cases[] = {
        {"abc", "abc", 1234}, {"40000", "40000", 4000}, {"", "", 4000}, {"4321", "4321", 4321}};
    for (const auto& c : cases) {
        Retype(index, QString::fromLatin1(c.typed));
        EXPECT_EQ(index->Text().toStdString(), c.shown);
        EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("obj_index")).toLong(), c.held) << c.typed;
    }
    Retype(index, QStringLiteral("40000"));
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "obj_index: jumlah 40,000 terlalu besar.\r\nTidak bisa disimpan.");
    EXPECT_EQ(Where("sys_objects", "obj_index = 1234"), 1);
    EXPECT_EQ(index->Text(), "40000");
    boxes.ClearCalls();

    ListScreen* list = OpenList(QStringLiteral("sys_objects"));
    DataEditGrid* grid = list->grid();
    EXPECT_EQ(grid->Columns()[3].ControlType, DataEditGrid::ctMask);
    EXPECT_EQ(grid->TextMatrix(1, 4), "1,234");   // as its declared "#,##0" shows it
    const QModelIndex cell = grid->FlexGrid()->model()->index(0, 3);
    EXPECT_EQ(cell.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(grid->Columns()[0].Hidden);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(AdminScreens, SystemVariableSearchFindsTheRowsOfAValue)
{
    Execute(QStringLiteral("INSERT INTO system_variable (VarName, VarValue) VALUES ('Kota', 'O''Brien')"));
    ListScreen* list = OpenList(QStringLiteral("system_variable"));
    ASSERT_EQ(list->grid()->Rows(), 4);
    // The remark column is wider than the others.
    QTableView* view = list->grid()->FlexGrid();
    EXPECT_GT(view->columnWidth(1), view->columnWidth(2));
    EXPECT_EQ(view->columnWidth(0), 0);

    // A text with a quote is a value, nothing more.
    WhenDialogShows([](QWidget* w) {
        auto* dialog = qobject_cast<frmFind*>(w);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->Text1, QStringLiteral("O'Brien"));
        dialog->cmdOK->click();
    });
    gMainForm->tlBar->ButtonMenu(QStringLiteral("Find"))->actions()[0]->trigger();
    ASSERT_EQ(list->grid()->Rows(), 2);
    EXPECT_EQ(list->grid()->TextMatrix(1, 3), "Kota");
    EXPECT_EQ(list->EnableAttributes(), ListClean);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(AdminScreens, NumberSequenceRefusesWhatIsNoInteger)
{
    Execute(QStringLiteral("INSERT INTO SystemID (Code, [Next Number]) VALUES ('INV', 10)"));
    DetailScreen* d = OpenStored(QStringLiteral("SystemID"));
    // What is typed stays in the box; the record takes each keystroke only while it is a
    // number that fits (the id's last digit overflows, and Save refuses the box below).
    const struct { const char* field; const char* typed; long held; } cases[] = {
        {"NextNumber", "a", 10}, {"NextNumber", "99999", 99999}, {"id", "b", 1}, {"id", "3000000000", 300000000}};
    for (const auto& c : cases) {
        Type(d->FieldControl(QString::fromLatin1(c.field)), QString::fromLatin1(c.typed));
        EXPECT_EQ(Text(d, c.field).toStdString(), c.typed) << c.field;
        EXPECT_EQ(d->Record()->GetDataByName(QString::fromLatin1(c.field)).toLong(), c.held) << c.field << " " << c.typed;
    }
    // A save while a box holds what its field refused is refused with a message.
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.contains(QStringLiteral("Overflow: id = 3000000000"))) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Where("SystemID", "Code = 'INV' AND [Next Number] = 10"), 1);
    boxes.ClearCalls();
    Type(d->FieldControl(QStringLiteral("id")), QStringLiteral("1"));
    Type(d->FieldControl(QStringLiteral("NextNumber")), QStringLiteral("11"));
    Retype(d->FieldControl(QStringLiteral("Code")), QStringLiteral("Faktur #1"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Where("SystemID", "Code = 'INV' AND [Next Number] = 11"), 1);
    EXPECT_EQ(Text(d, "Code"), "INV");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(AdminScreens, PasswordIsTypedOnlyAndStoredAsAHash)
{
    ListScreen* list = OpenList(QStringLiteral("User"));
    DetailScreen* d = OpenDetail(list, 0);
    auto* box = qobject_cast<QLineEdit*>(d->FieldControl(QStringLiteral("Password")));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    box->setFocus();

    // Typed, left and come back to: the typed password stays in the box.
    QTest::keyClicks(box, QStringLiteral("Rahasia1"));
    Fill(d, {{"UserID", "budi"}});
    EXPECT_EQ(box->text(), "Rahasia1");
    // Nothing of it reaches the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("kosong"));
    Focus(box);
    box->selectAll();
    QTest::keySequence(box, QKeySequence::Copy);
    EXPECT_EQ(box->text(), "Rahasia1");
    QTest::keySequence(box, QKeySequence::Cut);   // only deletes
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kosong");
    QTest::keyClicks(box, QStringLiteral("Rahasia1"));

    Click(QStringLiteral("Save"));
    const QString stored = Value(QStringLiteral("select Password from [User] where UserID = 'budi'")).toString();
    EXPECT_TRUE(User::PasswordMatches(QStringLiteral("rahasia1"), stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("ahasia"), Qt::CaseInsensitive));
    // After the save and on reopening, the box is empty: the hash is never shown.
    EXPECT_EQ(box->text(), "");
    Reload(list);
    DetailScreen* e = OpenDetail(list, RowWith(list, QStringLiteral("budi")));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Text(e, "Password"), "");
    for (int r = 1; r < list->grid()->Rows(); ++r)
        for (int col = 1; col <= list->List()->GetFieldCount(); ++col)
            EXPECT_NE(list->grid()->TextMatrix(r, col), stored);
    EXPECT_TRUE(list->grid()->Columns()[0].Hidden);

    // Other changes keep the password; a new one replaces it.
    Fill(e, {{"UserName", "Budi S."}});
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Value(QStringLiteral("select Password from [User] where UserID = 'budi'")).toString(), stored);
    Fill(e, {{"Password", "Baru2"}});
    Click(QStringLiteral("Save"));
    const QString changed = Value(QStringLiteral("select Password from [User] where UserID = 'budi'")).toString();
    EXPECT_TRUE(User::PasswordMatches(QStringLiteral("BARU2"), changed));
    EXPECT_FALSE(User::PasswordMatches(QStringLiteral("Rahasia1"), changed));
    EXPECT_EQ(Where("User", "UserName = 'Budi S.'"), 1);

    // Cancel drops a typed password with the other edits.
    Fill(e, {{"Password", "Lain3"}});
    CancelChanges();
    EXPECT_EQ(Text(e, "Password"), "");
    EXPECT_EQ(e->EnableAttributes(), DetailClean);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(AdminScreens, UserWithoutAPasswordIsRefusedWithTheEditsKept)
{
    DetailScreen* d = OpenDetail(OpenList(QStringLiteral("User")), 0);
    Fill(d, {{"UserID", "tanpa"}, {"UserName", "Tanpa Sandi"}});
    Click(QStringLiteral("Save"));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Count("[User]"), 0);
    EXPECT_EQ(Text(d, "UserName"), "Tanpa Sandi");
    EXPECT_EQ(d->EnableAttributes(), DetailDirty);
    Fill(d, {{"Password", "ada"}});
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Where("User", "UserID = 'tanpa'"), 1);
}

// A group's rights on two modules are two rows of the list, and each row opens, saves
// and refreshes as its own row.
TEST_F(AdminScreens, GroupRightsListEveryModuleAndEachEditLandsOnItsRow)
{
    Execute(QStringLiteral("INSERT INTO user_group_modules (GroupID, ModuleID, Permission) VALUES ('ADM', 'Absensi', 7)"));
    Execute(QStringLiteral("INSERT INTO user_group_modules (GroupID, ModuleID, Permission) VALUES ('adm', 'Payroll', 1)"));
    ListScreen* list = OpenList(QStringLiteral("user_group_modules"));
    ASSERT_EQ(list->grid()->Rows(), 3);   // the title row and both modules
    EXPECT_EQ(list->grid()->TextMatrix(1, 2), "Absensi");
    EXPECT_EQ(list->grid()->TextMatrix(2, 2), "Payroll");
    EXPECT_EQ(list->grid()->Columns()[2].ControlType, DataEditGrid::ctMask);

    DetailScreen* d = OpenDetail(list, 2);
    EXPECT_EQ(Text(d, "ModuleID"), "Payroll");
    MaskEdBox* permission = Masked(d, "Permission");
    ASSERT_NE(permission, nullptr);
    Focus(permission);
    // A letter, or what is no permission number, stays as typed (the record keeps its
    // number), never dropped or cut.
    const struct { const char* typed; const char* kept; } cases[] = {{"x", "x"}, {"32768", "32768"}};
    for (const auto& c : cases) {
        Type(permission, QString::fromLatin1(c.typed));
        EXPECT_EQ(permission->Text().toStdString(), c.kept) << c.typed;
    }
    Type(permission, QStringLiteral("1500"));
    Focus(d->FieldControl(QStringLiteral("ModuleID")));
    EXPECT_EQ(permission->text(), "1,500");
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Where("user_group_modules", "ModuleID = 'Payroll' AND Permission = 1500"), 1);
    EXPECT_EQ(Where("user_group_modules", "ModuleID = 'Absensi' AND Permission = 7"), 1);
    // Refresh reads the same row again, not the group's first one.
    Execute(QStringLiteral("UPDATE user_group_modules SET Permission = 1600 WHERE ModuleID = 'Payroll'"));
    Click(QStringLiteral("Refresh"));
    EXPECT_EQ(Text(d, "ModuleID"), "Payroll");
    EXPECT_EQ(Masked(d, "Permission")->Text(), "1600");

    DetailScreen* n = OpenDetail(list, 0);
    EXPECT_EQ(Masked(n, "Permission")->Text(), "0");
    EXPECT_EQ(Text(n, "GroupID"), "");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(AdminScreens, UserGroupIdIsTheDatabasesNumber)
{
    Execute(QStringLiteral("INSERT INTO user_job (id, GroupID, UserID) VALUES (40, 'ADM', 'admin')"));
    DetailScreen* d = OpenStored(QStringLiteral("user_job"));
    EXPECT_EQ(Text(d, "id"), "40");
    Retype(d->FieldControl(QStringLiteral("id")), QString());
    EXPECT_EQ(Text(d, "id"), "");   // kept as typed; the record keeps 40
    Type(d->FieldControl(QStringLiteral("id")), QStringLiteral("7"));
    Retype(d->FieldControl(QStringLiteral("GroupID")), QStringLiteral("SPV"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Where("user_job", "id = 40 AND GroupID = 'SPV' AND UserID = 'admin'"), 1);
    EXPECT_EQ(Text(d, "id"), "40");
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace

TEST_F(AdminScreens, TheWorkingDaysEndTypedByKeysIsReadAsATimeAndPricesTheOpenPeriodBeforeThePayroll)
{
    // 20233 (HRN, 150,000 a day, 20,000 an hour of overtime, 15,000 meal) worked 07:55-20:05
    // on 3 March 2026 without a plan, priced on the working day 08:00-17:00: 9.0833 normal
    // hours and 17:00-20:05 3 hours of overtime, 60,000.
    Execute("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan, Status) VALUES "
            "('20233', 'Budi', 'HRN', 150000, 20000, 15000, 'TK')");
    Execute("INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 54000000)");
    Execute("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES "
            "(1, '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00')");
    Execute("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, TotalUangMakan, "
            "Origin) VALUES ('T2026030320233', '20233', 'OUT', 9.0833, 3, 150000, 60000, 15000, 'Punched')");
    Execute("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeINOT, TimeOutOT, ShiftCode, BeriUangMakan) "
            "VALUES ('T2026030320233', '2026-03-03 00:00:00', '2026-03-03 07:55:00', '2026-03-03 20:05:00', "
            "'2026-03-03 17:00:00', '2026-03-03 20:05:00', '', -1)");
    const auto figures = [] { return CardFigures(*rekamor::SharedConnection(), QStringLiteral("T2026030320233")); };
    const auto endOfDay = [this] { return Value("select VarValue from system_variable where VarName = 'JamAkhir'").toString(); };
    DetailScreen* d = OpenVariable("JamAkhir");
    ASSERT_NE(d, nullptr);

    // Text that is no time is refused in words, the day's hours stay.
    Fill(d, {{"VarValue", "abc"}});
    Click("Save");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "JamAkhir 'abc' bukan jam. Tulis jamnya seperti 17:00 atau 17.00.");
    EXPECT_EQ(endOfDay(), "17:00");
    EXPECT_EQ(figures(), "9.0833 h, 3 h 60000, 150000 15000");

    // 19.00, as an Indonesian clerk writes it, is 19:00: the day is 07:55-19:00, 11.0833 normal
    // hours, and 19:00-20:05 1 hour of overtime, 20,000, at the save.
    Fill(d, {{"VarValue", "19.00"}});
    Click("Save");
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(endOfDay(), "19:00");
    EXPECT_EQ(figures(), "11.0833 h, 1 h 20000, 150000 15000");

    // The payroll pays what the card holds: 150,000 and 20,000 of overtime. Another tool wrote
    // 1900 over the hour meanwhile: the run's box names it.
    Execute("UPDATE system_variable SET VarValue = '1900' WHERE VarName = 'JamAkhir'");
    boxes.ClearCalls();
    CPayCheck().AutoGenerated(QStringLiteral("202603"));
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.contains("Jam kerja JamAkhir di Sys Variable berisi '1900', bukan jam"))
        << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Value("select Salary from Paycheck where EmployeeID = '20233' and PayPeriod = '202603'").toDouble(), 150000);
    EXPECT_EQ(Value("select WageOverTime from Paycheck where EmployeeID = '20233' and PayPeriod = '202603'").toDouble(), 20000);
}

TEST_F(AdminScreens, TheWorkingDaysStartSavedByKeysShowsTheJudgingOfThePaidMonthsAndTakesTheWindowsEvents)
{
    // February 2026 paid for 20233 (his pay check over its dates) and March open; his card of
    // 3 February, 07:55-20:05 on the working day 08:00-17:00. No verdict is kept yet (the file
    // just updated): the save of JamAwal first judges the two periods, shown as the start
    // shows it, the window taking its events meanwhile.
    Execute("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan, Status) VALUES "
            "('20233', 'Budi', 'HRN', 150000, 20000, 15000, 'TK')");
    Execute("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES "
            "(1, '202602', '2026-02-01 00:00:00', '2026-02-28 00:00:00'), "
            "(2, '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00')");
    Execute("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES "
            "('P202602-20233', '20233', '202602', '2026-02-01 00:00:00', '2026-02-28 00:00:00')");
    Execute("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, TotalUangMakan, "
            "Origin) VALUES ('T2026020320233', '20233', 'OUT', 9.0833, 3, 150000, 60000, 15000, 'Punched')");
    Execute("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeINOT, TimeOutOT, ShiftCode, BeriUangMakan) "
            "VALUES ('T2026020320233', '2026-02-03 00:00:00', '2026-02-03 07:55:00', '2026-02-03 20:05:00', "
            "'2026-02-03 17:00:00', '2026-02-03 20:05:00', '', -1)");
    DetailScreen* d = OpenVariable("JamAwal");
    ASSERT_NE(d, nullptr);
    Fill(d, {{"VarValue", "07:00"}});
    // What the status bar says whenever the window takes its events during the save.
    QStringList shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { shown << gMainForm->sbStatusBar->Panel(1)->text(); });
    watch.start(0);
    Click("Save");
    watch.stop();
    EXPECT_EQ(Value("select VarValue from system_variable where VarName = 'JamAwal'").toString(), "07:00");
    EXPECT_TRUE(shown.contains("Memeriksa periode yang sudah dibayar: 0 dari 2...")) << shown.join(" | ").toStdString();
    // February is found wholly paid and keeps its price; 3 February stays 9.0833 h.
    EXPECT_EQ(Value("select count(*) from PaidPeriod where Closed = -1").toLong(), 1);
    EXPECT_EQ(CardFigures(*rekamor::SharedConnection(), QStringLiteral("T2026020320233")), "9.0833 h, 3 h 60000, 150000 15000");
}
