// The attendance-type list and detail screens end to end through the menu tree and the
// toolbar, on a real database: the base instance of the two screen templates.

#include "test_screens_support.h"

#include "kit/captionbar/captionbar.h"
#include "kit/find/frmFind.h"
#include "kit/pick/picklist.h"
#include "kit/screens/fieldcontrols.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

using namespace screentest;
using variant::Variant;

namespace {

class AttendanceTypeScreens : public ScreenFixture {
protected:
    void SetUp() override
    {
        // The base part comes first because it makes the connection that AddType writes through.
        ScreenFixture::SetUp();
        AddType(QStringLiteral("A"), QStringLiteral("Alpa"));
        AddType(QStringLiteral("I"), QStringLiteral("Ijin"));
        AddType(QStringLiteral("S"), QStringLiteral("Sakit"));
    }

    ListScreen* OpenList()
    {
        ClickMenu(QStringLiteral("AbsenTipe"));
        return Active<ListScreen>();
    }
    // Toolbar clicks go to the active screen, so the list must already be in front. This helper
    // does not bring it forward; a test that has another screen open calls Activate first.
    DetailScreen* OpenRow(ListScreen* list, int row)
    {
        // Grid row 0 holds the headings, so row 1 is the first record.
        list->grid()->GotoRow(row);
        Click(QStringLiteral("Form"));
        return Active<DetailScreen>();
    }
    static QLineEdit* Box(DetailScreen* d, const char* name)
    {
        // The cast gives null when the field's control is not a line edit, so this helper fits
        // text fields only; combo, date and check controls are cast to their own types.
        return qobject_cast<QLineEdit*>(d->FieldControl(QString::fromLatin1(name)));
    }
    static void Activate(ScreenBase* s) { gMainForm->BringToFront(s); }
    QString Stored(const QString& kode)
    {
        return Value(QStringLiteral("select Keterangan from AbsenTipe where Kode = '%1'").arg(kode)).toString();
    }
    void BlockWrites(const char* action)
    {
        // The trigger makes the database itself reject the statement, so a save fails after the
        // screen has done its part. The action fills both the trigger's name and its event:
        // "DELETE" gives block_DELETE BEFORE DELETE. AllowWrites must get the same word to find it
        // again.
        Execute(QStringLiteral("CREATE TRIGGER block_%1 BEFORE %1 ON AbsenTipe BEGIN SELECT RAISE(ABORT, 'row is locked'); END")
                    .arg(QString::fromLatin1(action)));
    }
    void AllowWrites(const char* action)
    {
        Execute(QStringLiteral("DROP TRIGGER block_%1").arg(QString::fromLatin1(action)));
    }
};

TEST_F(AttendanceTypeScreens, MenuOpensOneListWithEveryRowClean)
{
    ListScreen* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), "frmAbsenTipeList");
    EXPECT_EQ(gToolbar->ActiveKey(), "frmAbsenTipeList");
    EXPECT_EQ(list->captionBar()->Caption(), "Record list of AbsenTipe");
    // Rows counts the heading row too: three records and one heading make 4.
    EXPECT_EQ(list->grid()->Rows(), 4);
    EXPECT_EQ(list->grid()->TextMatrix(0, 1), "Kode");
    EXPECT_EQ(list->grid()->TextMatrix(2, 2), "Ijin");
    // ListClean works out as 4588 - 4096 = 492, the mask without the print command. The Enabled
    // checks below confirm parts of it on the real buttons.
    EXPECT_EQ(list->EnableAttributes(), ListClean);
    EXPECT_FALSE(Enabled("Save"));
    EXPECT_FALSE(Enabled("Cancel"));
    EXPECT_TRUE(Enabled("Form"));
    // The base list offers no find option: the Find button's menu is empty.
    EXPECT_TRUE(gMainForm->tlBar->ButtonMenu(QStringLiteral("Find"))->actions().isEmpty());
    // Cells cannot be edited and there is no new-record row.
    list->grid()->GotoRow(1);
    EXPECT_EQ(list->grid()->ActiveEditor(), nullptr);

    // A second click on the node must bring the open list forward instead of making another one:
    // still one window, and the same pointer.
    ClickMenu(QStringLiteral("AbsenTipe"));
    EXPECT_EQ(OpenWindows(), 1);
    EXPECT_EQ(Active<ListScreen>(), list);
}

TEST_F(AttendanceTypeScreens, NewRecordIsTypedSavedAndReloaded)
{
    ListScreen* list = OpenList();
    Click(QStringLiteral("New"));
    DetailScreen* d = Active<DetailScreen>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->captionBar()->Caption(), "AbsenTipe");
    // A list is known to the toolbar by its form name, but a detail screen by a key of its own,
    // because several detail screens of one form can be open together.
    EXPECT_EQ(gToolbar->ActiveKey(), d->ToolbarKey());
    EXPECT_EQ(d->ToolbarKey().size(), 32);
    EXPECT_EQ(d->Label(2)->text(), "Keterangan");
    EXPECT_TRUE(Box(d, "Kode")->text().isEmpty());
    EXPECT_EQ(d->EnableAttributes(), DetailClean);
    EXPECT_FALSE(gMainForm->tlBar->Button(QStringLiteral("New"))->isVisible());

    // A single typed character is enough to turn the mask from 192 (clean) to 146 (dirty), which
    // brings Save in and takes Refresh away.
    Type(Box(d, "Kode"), QStringLiteral("C"));
    EXPECT_EQ(d->EnableAttributes(), DetailDirty);
    EXPECT_TRUE(Enabled("Save"));
    EXPECT_FALSE(Enabled("Refresh"));
    Type(Box(d, "Keterangan"), QStringLiteral("Cuti"));
    Click(QStringLiteral("Save"));

    // The stored row is read back by SQL, so the check does not depend on what either screen
    // shows.
    EXPECT_EQ(Stored(QStringLiteral("C")), "Cuti");
    EXPECT_EQ(d->EnableAttributes(), DetailClean);
    EXPECT_EQ(Box(d, "Keterangan")->text(), "Cuti");
    // The list shows the new row at once, current.
    EXPECT_EQ(list->grid()->Rows(), 5);
    // The view's model counts records from 0 while TextMatrix counts them from 1 below the
    // heading, hence the + 1: model row 0 is grid row 1.
    EXPECT_EQ(list->grid()->TextMatrix(list->grid()->FlexGrid()->currentIndex().row() + 1, 1), "C");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(AttendanceTypeScreens, FormOpensStoredRowThatCancelsAndSaves)
{
    ListScreen* list = OpenList();
    DetailScreen* d = OpenRow(list, 2);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Box(d, "Kode")->text(), "I");
    EXPECT_EQ(Box(d, "Keterangan")->text(), "Ijin");

    Retype(Box(d, "Keterangan"), QStringLiteral("Izin keluar"));
    EXPECT_EQ(d->EnableAttributes(), DetailDirty);
    // CancelChanges answers the question about dropped changes with its own responder, so that
    // question never appears in the count of boxes.
    CancelChanges();
    EXPECT_EQ(Box(d, "Keterangan")->text(), "Ijin");
    EXPECT_EQ(d->EnableAttributes(), DetailClean);

    Retype(Box(d, "Keterangan"), QStringLiteral("Izin keluar"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Stored(QStringLiteral("I")), "Izin keluar");
    // Cancel now goes back to the saved values, not to those the screen opened with.
    Retype(Box(d, "Keterangan"), QStringLiteral("zzz"));
    CancelChanges();
    EXPECT_EQ(Box(d, "Keterangan")->text(), "Izin keluar");

    // A second Form on the same row opens a second, independent screen.
    Activate(list);
    // The list was brought forward first, since Form would otherwise go to the detail screen still
    // in front. The three windows expected below are the list and two detail screens.
    DetailScreen* d2 = OpenRow(list, 2);
    EXPECT_NE(d2, d);
    EXPECT_NE(d2->ToolbarKey(), d->ToolbarKey());
    EXPECT_EQ(OpenWindows(), 3);
}

TEST_F(AttendanceTypeScreens, EditedKeyOfStoredRowStaysStoredAfterSave)
{
    DetailScreen* d = OpenRow(OpenList(), 1);
    // Key and description are changed together to show that one save treats them differently: the
    // description is stored, while the key box returns to A. The count of 3 shows that no extra
    // row Z was inserted.
    Retype(Box(d, "Kode"), QStringLiteral("Z"));
    Retype(Box(d, "Keterangan"), QStringLiteral("Alpha"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Box(d, "Kode")->text(), "A");
    EXPECT_EQ(Box(d, "Keterangan")->text(), "Alpha");
    EXPECT_EQ(Count(), 3);
}

TEST_F(AttendanceTypeScreens, FormOnEmptyListOpensNothingWithoutABox)
{
    // The rows go before the list is opened, so it loads with nothing but its heading and Form has
    // no record to open.
    Execute(QStringLiteral("DELETE FROM AbsenTipe"));
    OpenList();
    Click(QStringLiteral("Form"));
    // If a box did appear, its text is printed with the failure.
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(OpenWindows(), 1);
}

TEST_F(AttendanceTypeScreens, DeletedRowsAreCancelledOrSaved)
{
    ListScreen* list = OpenList();
    SelectRows(list->grid(), 1, 2);
    // Delete only marks the rows; the table is untouched until Save. That is why Cancel can bring
    // them back and IsDeleted(1) turns false again.
    Click(QStringLiteral("Delete"));
    EXPECT_EQ(list->EnableAttributes(), ListDirty);
    EXPECT_FALSE(Enabled("Form"));
    EXPECT_FALSE(Enabled("Find"));
    CancelChanges();
    EXPECT_EQ(list->EnableAttributes(), ListClean);
    EXPECT_FALSE(list->List()->IsDeleted(1));

    SelectRows(list->grid(), 1, 2);
    Click(QStringLiteral("Delete"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(list->grid()->Rows(), 2);
    EXPECT_EQ(list->grid()->TextMatrix(1, 1), "S");
    EXPECT_EQ(list->EnableAttributes(), ListClean);
}

TEST_F(AttendanceTypeScreens, ListSaveThatFailsKeepsTheDeletionsOnScreen)
{
    ListScreen* list = OpenList();
    SelectRows(list->grid(), 1, 1);
    Click(QStringLiteral("Delete"));
    // The mark set by Delete has not reached the database yet, so the trigger takes effect at the
    // Save that follows.
    BlockWrites("DELETE");
    Click(QStringLiteral("Save"));
    EXPECT_EQ(boxes.Count(), 1);   // the library's own error box
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(list->EnableAttributes(), ListDirty);
    EXPECT_TRUE(list->List()->IsDeleted(1));

    AllowWrites("DELETE");
    // The mark outlived the failed save, so the same deletion is tried again without selecting the
    // row anew: 3 rows become 2.
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(list->EnableAttributes(), ListClean);
}

TEST_F(AttendanceTypeScreens, CloseQuestionOnDetailScreen)
{
    ListScreen* list = OpenList();
    DetailScreen* d = OpenRow(list, 1);
    // A QPointer turns null when the screen is destroyed, so the test can ask whether it still
    // exists without touching a deleted object.
    QPointer<DetailScreen> alive(d);
    Retype(Box(d, "Keterangan"), QStringLiteral("Alpa 1"));

    // The answer is queued first because the question comes up and is answered inside the click on
    // Close.
    boxes.Queue(ui::vbCancel);
    Click(QStringLiteral("Close"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Data ini sudah diubah. Simpan perubahannya?\r\nYes menyimpan dan menutup; No menutup tanpa menyimpan; Cancel kembali ke layar.");
    EXPECT_EQ(boxes.Last().buttons, ui::vbYesNoCancel + ui::vbQuestion);
    ASSERT_TRUE(alive);
    EXPECT_EQ(d->EnableAttributes(), DetailDirty);

    // Yes with a save that fails: the library reports it and the edits stay on screen.
    BlockWrites("UPDATE");
    boxes.Queue(ui::vbYes);
    Click(QStringLiteral("Close"));
    // Pending events run first, so a close still under way would have finished before the screen
    // is checked.
    QApplication::processEvents();
    ASSERT_TRUE(alive);
    // Counted from the start of the test: the question answered Cancel, the question answered Yes
    // and the error box of the failed save.
    EXPECT_EQ(boxes.Count(), 3);
    EXPECT_EQ(Box(d, "Keterangan")->text(), "Alpa 1");
    EXPECT_EQ(Stored(QStringLiteral("A")), "Alpa");
    // The Yes at the end of the test needs updates to work again. The No in between writes
    // nothing.
    AllowWrites("UPDATE");

    boxes.Queue(ui::vbNo);
    Click(QStringLiteral("Close"));
    QApplication::processEvents();
    EXPECT_FALSE(alive);
    EXPECT_EQ(Stored(QStringLiteral("A")), "Alpa");
    EXPECT_EQ(gToolbar->Count(), 2);   // the main window and the list

    // The first detail screen is destroyed by now, so both d and the QPointer must be set to the
    // new one before they are used.
    d = OpenRow(list, 1);
    alive = d;
    Retype(Box(d, "Keterangan"), QStringLiteral("Alpa 2"));
    boxes.Queue(ui::vbYes);
    Click(QStringLiteral("Close"));
    QApplication::processEvents();
    EXPECT_FALSE(alive);
    EXPECT_EQ(Stored(QStringLiteral("A")), "Alpa 2");
}

TEST_F(AttendanceTypeScreens, CloseQuestionOnListScreen)
{
    ListScreen* list = OpenList();
    QPointer<ListScreen> alive(list);
    SelectRows(list->grid(), 3, 3);
    Click(QStringLiteral("Delete"));
    boxes.Queue(ui::vbCancel);
    Click(QStringLiteral("Close"));
    ASSERT_TRUE(alive);
    EXPECT_EQ(list->EnableAttributes(), ListDirty);

    // The deletion marked before the Cancel is still pending, so Yes stores it without another
    // selection: row S goes and two remain.
    boxes.Queue(ui::vbYes);
    Click(QStringLiteral("Close"));
    QApplication::processEvents();
    EXPECT_FALSE(alive);
    EXPECT_EQ(Count(), 2);
    // With no screen left open, the toolbar falls back to the main window's own key.
    EXPECT_EQ(gToolbar->ActiveKey(), "frmMain");
}

TEST_F(AttendanceTypeScreens, ProgramExitAsksEveryChangedScreen)
{
    DetailScreen* d = OpenRow(OpenList(), 2);
    QPointer<DetailScreen> alive(d);
    Retype(Box(d, "Keterangan"), QStringLiteral("Ijin pulang"));
    boxes.Queue(ui::vbCancel);
    // QWidget::close returns false when the window refuses to close, which is how one Cancel keeps
    // the whole program running.
    EXPECT_FALSE(gMainForm->close());
    EXPECT_TRUE(alive);
    BlockWrites("UPDATE");
    boxes.Queue(ui::vbYes);
    EXPECT_FALSE(gMainForm->close());   // a save that fails stops the exit too
    EXPECT_TRUE(alive);
    // The trigger is still in place, yet the exit succeeds: No skips the save altogether, and the
    // old text stays stored.
    boxes.Queue(ui::vbNo);
    EXPECT_TRUE(gMainForm->close());
    EXPECT_EQ(Stored(QStringLiteral("I")), "Ijin");
}

TEST_F(AttendanceTypeScreens, CommandsArrivingDuringALoadAreIgnored)
{
    ListScreen* list = OpenList();
    int asked = 0;
    // The handler is connected after the list has opened, so only the load started by Refresh
    // below is counted. The signal comes once for each column, in the middle of that load. A
    // nested load would raise the count above 2, and an obeyed CloseMe would take the window away.
    QObject::connect(list->grid(), &DataEditGrid::FetchColumnSetup, list,
                     [&](QString&, int32_t&, QString&, int32_t&, bool&, bool&, int16_t&) {
                         ++asked;
                         // A click that the load's message loop lets through.
                         list->Refresh();
                         list->CloseMe();
                         ClickMenu(QStringLiteral("AbsenTipe"));
                     });
    Click(QStringLiteral("Refresh"));
    EXPECT_EQ(asked, 2);   // one load of two columns, nothing nested
    EXPECT_EQ(OpenWindows(), 1);
    EXPECT_EQ(list->grid()->Rows(), 4);
}

// --- the templates with other declarations: numeric field, display format, find ---

const screens::DetailSpec& DepartmentsDetail()
{
    // Static, because the function returns a reference that must stay valid after it returns.
    static const screens::DetailSpec decl{
        .formName = "frmDepartments",
        .className = "Departments",
        .caption = "Departments",
        .keyProperty = "DeptCode",
        .fields = {
            {.name = "DeptCode", .control = {2070, 570, 2015, 255}},
            {.name = "DeptName", .control = {2070, 945, 2015, 255}},
            {.name = "id", .kind = screens::Editor::MaskEdBox, .control = {2100, 1320, 1500, 255},
             .label = "id (Auto)", .format = "#,##0"},
        },
    };
    return decl;
}

TEST_F(AttendanceTypeScreens, RefusedValueStaysAsTypedAndTheRecordKeepsItsOwn)
{
    Execute(QStringLiteral("INSERT INTO Departments (id, DeptCode, DeptName) VALUES (1234, 'D1', 'Umum')"));
    auto record = automation::CreateObject(QStringLiteral("Rekamor.Departments"));
    record->Call(QStringLiteral("Load"), {Variant("D1"), Variant(true)});
    // This screen is built by hand, without a list. The record is attached before ShowScreen, so
    // the screen opens on the values of D1.
    auto* d = new DetailScreen(DepartmentsDetail());
    d->Component(std::dynamic_pointer_cast<rekamor::ZIDUDDataSourceSingle>(record));
    ScreenBase::ShowScreen(d);

    auto* id = qobject_cast<MaskEdBox*>(d->FieldControl(QStringLiteral("id")));
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(d->Label(3)->text(), "id (Auto)");
    // Text gives the plain number, FormattedText the number in the declared format "#,##0".
    EXPECT_EQ(id->Text(), "1234");
    EXPECT_EQ(id->FormattedText(), "1,234");
    // A letter in a number box stays as typed, never dropped; a number the record refuses
    // too; the record keeps its number.
    QTest::keyClicks(id, QStringLiteral("x"));
    // Once the content is no longer a number, Text returns the characters as they stand, with the
    // separator that was on show.
    EXPECT_EQ(id->Text(), "1,234x");
    QTest::keyClick(id, Qt::Key_Backspace);
    QTest::keyClicks(id, QStringLiteral("-"));
    EXPECT_TRUE(id->Text().endsWith(QLatin1Char('-'))) << id->Text().toStdString();
    EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("id")).toLong(), 1234);
    EXPECT_EQ(boxes.Count(), 0);

    // Leaving a field shows the value as the record holds it; a fraction in a whole-number
    // box is refused in words as it is left and stays as typed, never rounded.
    QApplication::setActiveWindow(gMainForm);
    id->setFocus();
    // The checks that follow depend on the box losing the focus, which can only happen if it truly
    // had it.
    ASSERT_TRUE(id->hasFocus());
    id->selectAll();
    QTest::keyClicks(id, QStringLiteral("13"));
    d->FieldControl(QStringLiteral("DeptName"))->setFocus();
    EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("id")).toLong(), 13);
    // Below 1000 the format adds no separator, so the plain text and the displayed text are the
    // same here.
    EXPECT_EQ(id->Text(), "13");
    EXPECT_EQ(id->text(), "13");
    id->setFocus();
    id->selectAll();
    QTest::keyClicks(id, QStringLiteral("12.6"));
    d->FieldControl(QStringLiteral("DeptName"))->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(boxes.Count(), 1);
    // The message names the whole numbers on either side of 12.6 and leaves the choice to the
    // user.
    EXPECT_EQ(boxes.Last().prompt, "id: 12.6 bukan bilangan bulat; kolom ini hanya menyimpan bilangan bulat.\r\n"
                                   "Ketik 12 atau 13. Tidak bisa disimpan.");
    EXPECT_EQ(id->Text(), "12.6");
    id->setFocus();
    id->selectAll();
    QTest::keyClicks(id, QStringLiteral("1234"));
    // Save is clicked with the focus still in the box, so the number must reach the record without
    // the field being left. The record had held 13 in between, which was never saved.
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Value(QStringLiteral("select id from Departments where DeptCode = 'D1'")).toLong(), 1234);
}

TEST_F(AttendanceTypeScreens, FindSelectsExactlyTheTypedText)
{
    // AddType passes its values as parameters, so the quotes are stored as part of the key.
    AddType(QStringLiteral("O'Brien"), QStringLiteral("quote"));
    AddType(QStringLiteral("x' OR '1'='1"), QStringLiteral("sql"));
    // Unlike the list on the menu, this declaration names a find option, which becomes the one
    // entry of the Find menu. It is static so that it outlives the screen, which the test body
    // does not delete.
    static const screens::ListSpec decl{
        .formName = "frmAbsenTipeFind",
        .className = "AbsenTipe",
        .caption = "Record list of AbsenTipe",
        .keyProperty = "Kode",
        .findOptions = {"Kode"},
    };
    auto* list = new ListScreen(decl);
    ScreenBase::ShowScreen(list);
    QMenu* menu = gMainForm->tlBar->ButtonMenu(QStringLiteral("Find"));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Search by Kode");

    const auto find = [&](const QString& text, bool ok) {
        // The watcher is armed before the menu entry is triggered, because the modal dialog holds
        // up that call until it is closed; the timer fires inside the dialog's own loop. Text and
        // ok are captured by value, as the handler is copied and runs later.
        WhenDialogShows([text, ok](QWidget* w) {
            auto* dialog = qobject_cast<frmFind*>(w);
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(dialog->Text1, text);
            (ok ? dialog->cmdOK : dialog->cmdCancel)->click();
        });
        menu->actions()[0]->trigger();
    };
    // The quoted texts show that a search value is compared as a whole. Put straight between
    // quotes, ' OR ''=' would read Kode = '' OR ''='' and match all five rows, whereas no key
    // equals that text, so 0 is expected.
    const struct {
        QString text;
        int rows;
    } cases[] = {
        {"O'Brien", 1},
        {"x' OR '1'='1", 1},
        {"' OR ''='", 0},
        {"s", 1},   // text keys compare without case
    };
    for (const auto& c : cases) {
        find(c.text, true);
        // The heading row is taken off the count. Each search covers the whole table, not the rows
        // left by the one before: after the case with 0 rows, "s" still finds S.
        EXPECT_EQ(list->grid()->Rows() - 1, c.rows) << c.text.toStdString();
        EXPECT_EQ(list->EnableAttributes(), ListClean);
    }
    // Cancel leaves the list as it was.
    find(QStringLiteral("A"), false);
    EXPECT_EQ(list->grid()->Rows() - 1, 1);
    EXPECT_EQ(boxes.Count(), 0);
}

// A screen with pages of its own, a lookup list filled at load and something shown
// beside the fields, built as the master screens build theirs.
class PositionScreen : public DetailScreen {
public:
    // A static function, because the base constructor needs the declaration before the object
    // itself exists.
    static const screens::DetailSpec& Declaration()
    {
        using screens::Editor;
        static const screens::DetailSpec decl{
            .formName = "frmPosition",
            .className = "Position",
            .caption = "Position",
            .keyProperty = "PositionKode",
            .fields = {
                {.name = "PositionKode", .control = {2070, 500, 2015, 255}},
                {.name = "PositionName", .kind = Editor::ComboBox, .control = {2070, 800, 2015, 315}},
                {.name = "CreationDate", .kind = Editor::DTPicker, .control = {2070, 300, 2015, 315},
                 .container = "pageUmum"},
                {.name = "Keterangan", .kind = Editor::CheckBox, .control = {2070, 700, 2015, 255},
                 .text = "Aktif", .container = "pageUmum"},
            },
        };
        return decl;
    }
    PositionScreen() : DetailScreen(Declaration()) {}
    // Counts the calls of LoadExtras, so the test can tell how often the extra content was loaded.
    int extras = 0;

protected:
    // Builds the page that two of the fields name as their container. The object name set here
    // must match that "pageUmum" exactly, as it is what links the controls to the page.
    void DesignForm() override
    {
        auto* tabs = new QTabWidget(this);
        ui::PlaceWidget(tabs, 100, 1300, 6000, 2500);
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("pageUmum"));
        // addTab takes ownership of the page, which was created without a parent.
        tabs->addTab(page, QStringLiteral("Umum"));
    }
    void AfterFormLoad() override
    {
        // The query fills the list with DivKode values in order, and only then is the box made a
        // lookup on that list.
        FillList(FieldControl(QStringLiteral("PositionName")), QStringLiteral("select DivKode from Division order by DivKode"));
        MakeLookup(qobject_cast<QComboBox*>(FieldControl(QStringLiteral("PositionName"))));
    }
    void LoadExtras() override { ++extras; }
};

TEST_F(AttendanceTypeScreens, ComboDateAndCheckControlsOnPages)
{
    // Sorted by code, FIN is item 0 and HRD item 1. The position's stored name, Manager, is
    // deliberately neither of them.
    Execute(QStringLiteral("INSERT INTO Division (DivKode, DivName) VALUES ('FIN', 'Keuangan'), ('HRD', 'Personalia')"));
    Execute(QStringLiteral("INSERT INTO Position (PositionKode, PositionName, CreationDate, Keterangan) "
                           "VALUES ('P1', 'Manager', '2024-01-31 00:00:00', '1')"));
    auto record = automation::CreateObject(QStringLiteral("Rekamor.Position"));
    record->Call(QStringLiteral("Load"), {Variant("P1"), Variant(true)});
    auto* d = new PositionScreen;
    d->Component(std::dynamic_pointer_cast<rekamor::ZIDUDDataSourceSingle>(record));
    ScreenBase::ShowScreen(d);

    auto* name = qobject_cast<QComboBox*>(d->FieldControl(QStringLiteral("PositionName")));
    auto* date = qobject_cast<QDateTimeEdit*>(d->FieldControl(QStringLiteral("CreationDate")));
    auto* check = qobject_cast<QCheckBox*>(d->FieldControl(QStringLiteral("Keterangan")));
    ASSERT_TRUE(name && date && check);
    EXPECT_EQ(date->parentWidget()->objectName(), "pageUmum");
    // Showing Manager does not add it to the list, which keeps its two items.
    EXPECT_EQ(name->count(), 2);
    EXPECT_EQ(name->currentText(), "Manager");
    EXPECT_EQ(date->date(), QDate(2024, 1, 31));
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(d->extras, 1);

    // A lookup box passes none of a typed text that is no item of its list; the stored
    // value it showed stays with the record.
    QTest::keyClicks(name->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(name->currentText(), "Managerx");
    EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("PositionName")).toString(), "Manager");
    name->setCurrentIndex(1);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it to stand for the click.
    emit name->activated(1);
    EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("PositionName")).toString(), "HRD");
    EXPECT_EQ(d->EnableAttributes(), DetailDirty);

    date->setDate(QDate(2024, 2, 29));
    check->setChecked(false);
    EXPECT_EQ(variant::DateTimeFromDate(d->Record()->GetDataByName(QStringLiteral("CreationDate")).toDate()).date(),
              QDate(2024, 2, 29));
    // The check box and the stored text correspond as ticked "1" and cleared "0".
    EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("Keterangan")).toString(), "0");

    CancelChanges();
    EXPECT_EQ(name->currentText(), "Manager");
    EXPECT_EQ(date->date(), QDate(2024, 1, 31));
    EXPECT_TRUE(check->isChecked());
    // Cancel loads the extra content again along with the fields, so the counter goes from 1 to 2.
    EXPECT_EQ(d->extras, 2);
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
