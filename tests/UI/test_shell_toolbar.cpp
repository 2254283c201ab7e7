// The toolbar router: which buttons each kind of screen shows and enables, where a click
// goes, and what happens as screens come and go.

#include "test_shell_support.h"

#include <QMenu>

namespace {

// These lists are compared as a whole, so they follow the order of the toolbar's Keys(): adding or
// moving a button there means editing them too.
const QStringList MainWindowKeys = {"Main", "Open", "Close", "CLOSEBar", "Help"};
const QStringList ListScreenKeys = {"New", "Delete", "Save", "Cancel", "Refresh", "DBBar", "Print", "Find",
                                    "FINDBar", "Form", "FORMBar", "Close", "CLOSEBar"};
const QStringList DetailScreenKeys = {"Save", "Cancel", "Refresh", "DBBar", "Close", "CLOSEBar"};

class RouterTest : public ShellFixture {};

// The seventeen keys are thirteen buttons and four separators. DeleteRow shares the caption
// "Delete" with another button, so tests address buttons by key.
TEST_F(RouterTest, ToolbarHasSeventeenButtonsWithTheirCaptionsAndTips)
{
    const QStringList keys = {"New", "Delete", "Save", "Cancel", "DeleteRow", "Refresh", "DBBar", "Print", "Find",
                              "FINDBar", "Form", "FORMBar", "Main", "Open", "Close", "CLOSEBar", "Help"};
    EXPECT_EQ(bar()->Keys(), keys);
    struct Case { const char* key; const char* caption; const char* tip; };
    // A button that runs on a key names it in its tip.
    const Case cases[] = {{"DeleteRow", "Delete", "Delete a Row"}, {"Form", "Form", "Show In a Form View (Enter)"},
                          {"Open", "Open", "Open a database"},     {"New", "New", "New (Ctrl+N)"}};
    for (const Case& c : cases) {
        EXPECT_EQ(bar()->Button(c.key)->text(), c.caption) << c.key;
        EXPECT_EQ(bar()->Button(c.key)->toolTip(), c.tip) << c.key;
        EXPECT_FALSE(bar()->Button(c.key)->icon().isNull()) << c.key;
    }
    for (const char* sep : {"DBBar", "FINDBar", "FORMBar", "CLOSEBar"})
        EXPECT_TRUE(bar()->Button(sep)->isSeparator()) << sep;
    // The Find menu exists before any screen has supplied options; the router later fills and
    // empties this same menu.
    ASSERT_NE(bar()->ButtonMenu("Find"), nullptr);
}

TEST_F(RouterTest, EachKindOfScreenShowsItsButtons)
{
    EXPECT_EQ(gToolbar->ActiveKey(), "frmMain");
    EXPECT_EQ(visibleKeys(), MainWindowKeys);

    // 4588 is 4096+256+128+64+32+8+4. It lacks 16 and 2, which the detail mask 146 (128+16+2) has,
    // and Save and Cancel are disabled here but enabled there: a button can be visible and still
    // disabled.
    FakeScreen list(ListScreenButtons, 4588);
    list.tools = std::make_unique<cFindSubTools>();
    list.tools->Add("Kode", "Search by Kode");
    gToolbar->Attach(&list, "frmAbsenTipeList");
    EXPECT_EQ(visibleKeys(), ListScreenKeys);
    EXPECT_FALSE(bar()->Button("Save")->isEnabled());
    EXPECT_FALSE(bar()->Button("Cancel")->isEnabled());
    EXPECT_TRUE(bar()->Button("Find")->isEnabled());
    EXPECT_TRUE(bar()->Button("Print")->isEnabled());
    // a list without a print command leaves Print out of its enabled mask
    list.setEnabledMask(4588 & ~0x1000);
    // Clearing 0x1000 (4096) turns 4588 into 492. Only the enabled mask changed, so Print is
    // greyed while the set of visible buttons stays as it was.
    gToolbar->RefreshEnabledState();
    EXPECT_FALSE(bar()->Button("Print")->isEnabled());

    FakeScreen detail(DetailScreenButtons, 146);
    // A freshly generated key can't match the list's key; a repeated key would leave the list
    // active and the checks below would look at the wrong screen.
    gToolbar->Attach(&detail, CreateGUID());
    EXPECT_EQ(visibleKeys(), DetailScreenKeys);
    // a detail screen's mask disables the list buttons it hides
    for (const char* key : {"Delete", "New", "Find", "Form", "Refresh"})
        EXPECT_FALSE(bar()->Button(key)->isEnabled()) << key;
    for (const char* key : {"Save", "Cancel", "Close"})
        EXPECT_TRUE(bar()->Button(key)->isEnabled()) << key;

    // 192 is 128+64, so compared with 146 the bits 16 and 2 go and 64 comes: Save turns off and
    // Refresh turns on.
    detail.setEnabledMask(192);
    gToolbar->RefreshEnabledState();
    EXPECT_FALSE(bar()->Button("Save")->isEnabled());
    EXPECT_TRUE(bar()->Button("Refresh")->isEnabled());

    // Print follows the active screen's mask like the other buttons: a detail screen's
    // leaves it disabled (and hidden)
    EXPECT_FALSE(bar()->Button("Print")->isEnabled());
}

TEST_F(RouterTest, ButtonsReachTheActiveScreensMembers)
{
    // 0x7FFE sets bits 1 to 14, so the masks hold back none of the buttons clicked below. Both
    // screens are attached to prove that clicks reach the later one alone.
    FakeScreen a(0x7FFE, 0x7FFE), b(0x7FFE, 0x7FFE);
    gToolbar->Attach(&a, "A");
    gToolbar->Attach(&b, "B");
    const QStringList keys = {"New", "Close", "Refresh", "Cancel", "Save", "Delete", "Form",
                              "DeleteRow", "Main", "Open", "Print", "Help", "Find"};
    for (const QString& key : keys)
        click(key);
    // Thirteen clicks give twelve calls: b has no options object, so the click on Find reaches no
    // member. The order of the entries also proves that each button is wired to its own member,
    // for instance New to AddNew and Form to ShowFormView.
    EXPECT_EQ(b.calls, (QStringList{"AddNew", "CloseMe", "Refresh", "Cancel", "Save", "delete", "ShowFormView",
                                    "DeleteRow", "MainMenu", "OpenDB", "PrintOut", "HelpAbout"}));
    EXPECT_TRUE(a.calls.isEmpty());

    gToolbar->Activate("a");   // keys compare without regard to case
    click("Refresh");
    EXPECT_EQ(a.calls, QStringList{"Refresh"});
}

TEST_F(RouterTest, FindMenuComesFromTheActiveScreensOptions)
{
    FakeScreen list(ListScreenButtons, 4588);
    list.tools = std::make_unique<cFindSubTools>();
    list.tools->Add("DeptCode", "Search by DeptCode");
    list.tools->Add("DeptName", "Search by DeptName");
    gToolbar->Attach(&list, "frmDepartmentsList");
    // The pointer is kept across the attaches below, so the test relies on the router refilling
    // one menu rather than replacing it.
    QMenu* menu = bar()->ButtonMenu("Find");
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Search by DeptCode");
    // The menu shows captions but passes on keys: the second entry reads "Search by DeptName" and
    // the screen receives "DeptName".
    menu->actions()[1]->trigger();
    EXPECT_EQ(list.calls, QStringList{"Find:DeptName"});

    // a screen without options object keeps the menu; an empty options list empties it
    FakeScreen detail(DetailScreenButtons, 192);
    gToolbar->Attach(&detail, "D");
    EXPECT_EQ(menu->actions().size(), 2);
    FakeScreen other(ListScreenButtons, 4588);
    other.tools = std::make_unique<cFindSubTools>();
    gToolbar->Attach(&other, "frmbankList");
    EXPECT_TRUE(menu->actions().isEmpty());
    // without a search field Find can do nothing: it is disabled, whatever the mask says
    EXPECT_FALSE(bar()->Button("Find")->isEnabled());
    click("Find");
    EXPECT_TRUE(other.calls.isEmpty());
    // Going back to a screen that has options must lift the block on Find that the empty list
    // caused.
    gToolbar->Activate("frmDepartmentsList");
    EXPECT_TRUE(bar()->Button("Find")->isEnabled());
}

// Keys differing only in case count as the same. The count of 2 is the main window plus first;
// second is dropped and doesn't become active, and activating an unknown key changes nothing
// either.
TEST_F(RouterTest, RegisteringAKeyTwiceKeepsTheFirstScreen)
{
    FakeScreen first(ListScreenButtons, 4588), second(DetailScreenButtons, 192);
    gToolbar->Attach(&first, "frmbankList");
    gToolbar->Attach(&second, "FRMBANKLIST");
    EXPECT_EQ(gToolbar->ActiveForm(), &first);
    EXPECT_EQ(gToolbar->Count(), 2);
    gToolbar->Activate("nobody");
    EXPECT_EQ(gToolbar->ActiveForm(), &first);
    EXPECT_EQ(visibleKeys(), ListScreenKeys);
}

// Screens fall back in the order they were attached: B gives way to A, and A to the main window
// that the fixture attached first. The visible buttons must follow at each step.
TEST_F(RouterTest, DetachingTheActiveScreenActivatesTheOneBeforeIt)
{
    FakeScreen a(ListScreenButtons, 4588), b(DetailScreenButtons, 192);
    gToolbar->Attach(&a, "A");
    gToolbar->Attach(&b, "B");
    gToolbar->Detach("B");
    EXPECT_EQ(gToolbar->ActiveForm(), &a);
    EXPECT_EQ(visibleKeys(), ListScreenKeys);
    gToolbar->Detach("A");
    EXPECT_EQ(gToolbar->ActiveForm(), gMainForm);
    EXPECT_EQ(visibleKeys(), MainWindowKeys);
    gToolbar->Detach("A");   // unknown key: nothing
    EXPECT_EQ(gToolbar->Count(), 1);
}

TEST_F(RouterTest, AClosedScreenNeverGetsAClick)
{
    FakeScreen a(0x7FFE, 0x7FFE);
    auto* b = new FakeScreen(0x7FFE, 0x7FFE);
    gToolbar->Attach(&a, "A");
    gToolbar->Attach(b, "B");
    // Deleting the widget has to remove its entry as Detach would: the count falls from 3 to 2 and
    // A becomes active. Tests depend on this too, since their local screens are destroyed before
    // TearDown deletes the router.
    delete b;   // gone without detaching
    EXPECT_EQ(gToolbar->Count(), 2);
    EXPECT_EQ(gToolbar->ActiveForm(), &a);
    click("Refresh");
    EXPECT_EQ(a.calls, QStringList{"Refresh"});
    // The key went with the screen, so activating it is the unknown-key case and A stays active.
    gToolbar->Activate("B");
    EXPECT_EQ(gToolbar->ActiveForm(), &a);
}

// The exception must not leave click(), or the test would end at Save. Cancel being recorded as
// well shows that the router still forwards clicks after a failure.
TEST_F(RouterTest, AFailingScreenMemberStopsOnlyThatClick)
{
    FakeScreen a(0x7FFE, 0x7FFE);
    a.throwOnCall = true;
    gToolbar->Attach(&a, "A");
    click("Save");
    click("Cancel");
    EXPECT_EQ(a.calls, (QStringList{"Save", "Cancel"}));
}

TEST_F(RouterTest, MainWindowButtons)
{
    EXPECT_EQ(gMainForm->EnableAttributes(), MainWindowButtons);
    click("Open");
    // The first click hides the menu tree and unchecks the button, the second brings both back, so
    // the checked state mirrors whether the tree is shown.
    click("Main");
    EXPECT_TRUE(gMainForm->mtMenus->isHidden());
    EXPECT_FALSE(bar()->Button("Main")->isChecked());
    click("Main");
    EXPECT_FALSE(gMainForm->mtMenus->isHidden());
    EXPECT_TRUE(bar()->Button("Main")->isChecked());
    EXPECT_EQ(boxes.Count(), 0);

    // Close on the main window ends the program at once, without storing the placement
    click("Close");
    // The fixture's handler only counts, so the window is still alive here. The settings folder is
    // new for this test, so an empty MainLeft means that nothing wrote it.
    EXPECT_EQ(programEnded, 1);
    EXPECT_TRUE(ui::GetSetting("Salvora", "Settings", "MainLeft").isEmpty());
}

// Positions count from 1, so Item(2) is the second option added, while a string looks an option up
// by key without regard to case.
TEST(FindSubTools, KeepsOptionsInOrderUnderUniqueKeys)
{
    cFindSubTools tools;
    tools.Add("Kode", "Search by Kode");
    tools.Add("Nama", "Search by Nama");
    EXPECT_EQ(tools.Count(), 2);
    EXPECT_EQ(tools.Item(2).csKey, "Nama");
    EXPECT_EQ(tools.Item(QString("kode")).csCaption, "Search by Kode");
    EXPECT_THROW(tools.Add("KODE", "again"), variant::VbError);
    // Two options are held, so 3 is just past the end. It also shows that the rejected "KODE" was
    // not added.
    EXPECT_THROW(tools.Item(3), variant::VbError);
    tools.Clear();
    EXPECT_EQ(tools.Count(), 0);
}

} // namespace
