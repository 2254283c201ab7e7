// The screens inside the real main window as a clerk meets them: each paints its own
// grid whatever was maximised before it, opens at its design size when restored or
// cascaded, the menu tree answers the keyboard, and every detail screen opens with the
// focus in its first field.

#include "kit/pick/frmPilihan.h"
#include "test_screens_support.h"
#include "kit/base/library.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

using screentest::ScreenFixture;

// A list screen restored is 7560 x 5190 twips inside: 504 x 346 pixels at 15 twips a pixel.
const QSize ListDesign(504, 346);

class ShellWindows : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Room for a design-size screen and the cascade's offsets beside the menu pane.
        gMainForm->resize(1200, 900);
        QApplication::processEvents();
    }

    ListScreen* OpenList(const QString& key)
    {
        ClickMenu(key);
        return Active<ListScreen>();
    }
    static QMdiSubWindow* Frame(QWidget* screen) { return qobject_cast<QMdiSubWindow*>(screen->parentWidget()); }
    static QString FirstHeader(ListScreen* list) { return list->grid()->TextMatrix(0, 1); }
    void Expand(const QString& key)
    {
        for (QTreeWidgetItem* n = gMainForm->mtMenus->MenuTreeView()->Node(key); n; n = n->parent())
            n->setExpanded(true);
    }
};

TEST_F(ShellWindows, EachListOpenedOverAMaximisedOnePaintsItsOwnGrid)
{
    // One after the other, each over the one before, which is maximised. The first column
    // is the screen's own (the Division list never shows the department columns).
    struct Case { const char* key; const char* firstColumn; };
    const Case cases[] = {{"Departments", "DeptCode"}, {"Division", "DivKode"}, {"EmployeeMaster", "NIP"},
                          {"PeriodID", "PeriodID"}, {"AbsenTipe", "Kode"}, {"agama", "AgamaID"}};
    for (const Case& c : cases) {
        ListScreen* list = OpenList(c.key);
        ASSERT_NE(list, nullptr) << c.key;
        QApplication::processEvents();
        EXPECT_TRUE(Frame(list)->isMaximized()) << c.key;
        EXPECT_EQ(list->objectName(), QStringLiteral("frm%1List").arg(c.key)) << c.key;
        EXPECT_TRUE(list->grid()->FlexGrid()->updatesEnabled()) << c.key;
        EXPECT_TRUE(list->grid()->FlexGrid()->viewport()->updatesEnabled()) << c.key;
        EXPECT_EQ(FirstHeader(list), c.firstColumn) << c.key;
    }
    // Refresh on a list keeps it painting.
    ListScreen* last = Active<ListScreen>();
    Click(QStringLiteral("Refresh"));
    EXPECT_TRUE(last->grid()->FlexGrid()->updatesEnabled());
    // and every list that was opened still paints
    for (QMdiSubWindow* sub : gMainForm->MdiArea()->subWindowList()) {
        if (auto* list = qobject_cast<ListScreen*>(sub->widget())) {
            EXPECT_TRUE(list->grid()->FlexGrid()->updatesEnabled()) << list->objectName().toStdString();
        }
    }
}

TEST_F(ShellWindows, ScreensRestoreAndCascadeAtTheirDesignSize)
{
    ListScreen* first = OpenList("AbsenTipe");
    ListScreen* second = OpenList("agama");
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(Frame(second)->isMaximized());
    Frame(second)->showNormal();
    EXPECT_EQ(second->size(), ListDesign);

    // A new detail screen: 7470 x 5490 twips = 498 x 366 pixels.
    DetailScreen* detail = OpenDetail(second, 0);
    ASSERT_NE(detail, nullptr);
    Frame(detail)->showNormal();
    EXPECT_EQ(detail->size(), QSize(498, 366));

    // Cascade: every screen at its own size, each a step lower and further right.
    gMainForm->mnuWindowCascade->trigger();
    const QList<QMdiSubWindow*> subs = gMainForm->MdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 3);
    EXPECT_EQ(first->size(), ListDesign);
    EXPECT_EQ(second->size(), ListDesign);
    EXPECT_EQ(detail->size(), QSize(498, 366));
    for (int i = 1; i < subs.size(); ++i) {
        EXPECT_FALSE(subs[i]->isMaximized());
        EXPECT_GT(subs[i]->x(), subs[i - 1]->x());
        EXPECT_GT(subs[i]->y(), subs[i - 1]->y());
    }

    // Tile gives each window a share of the frame, never a title bar alone.
    gMainForm->mnuWindowTileHorizontal->trigger();
    for (QMdiSubWindow* sub : subs)
        EXPECT_GT(sub->widget()->height(), 100) << sub->windowTitle().toStdString();
}

TEST_F(ShellWindows, EnterOrSpaceOnAMenuNodeOpensItAsAClickDoes)
{
    TreeView* tree = gMainForm->mtMenus->MenuTreeView();
    struct Case { const char* key; Qt::Key press; const char* opens; };
    const Case cases[] = {{"AbsenTipe", Qt::Key_Return, "frmAbsenTipeList"},
                          {"agama", Qt::Key_Space, "frmagamaList"},
                          {"Division", Qt::Key_Enter, "frmDivisionList"},
                          {"System", Qt::Key_Return, nullptr}};   // a group opens nothing
    for (const Case& c : cases) {
        const int before = OpenWindows();
        Expand(c.key);
        tree->setCurrentItem(tree->Node(c.key));
        tree->setFocus();
        QTest::keyClick(tree, c.press);
        QApplication::processEvents();
        if (c.opens) {
            EXPECT_EQ(OpenWindows(), before + 1) << c.key;
            ASSERT_NE(Active(), nullptr) << c.key;
            EXPECT_EQ(Active()->objectName(), c.opens);
        } else {
            EXPECT_EQ(OpenWindows(), before) << c.key;
        }
    }
    // The same key again brings the open screen forward; no second copy.
    tree->setCurrentItem(tree->Node("AbsenTipe"));
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(OpenWindows(), 3);
    EXPECT_EQ(Active()->objectName(), "frmAbsenTipeList");
}

// The focus widget's field control (a combo box's line edit belongs to its combo box).
QWidget* FocusedControl(DetailScreen* d)
{
    for (QWidget* w = QApplication::focusWidget(); w && w != d; w = w->parentWidget())
        if (!w->objectName().isEmpty() && d->FieldControl(w->objectName()) == w)
            return w;
    return nullptr;
}

// The field a user types into first: the top one of the leftmost column of the boxes he
// can see and type into (a box the database fills, "(Auto)", is not one).
QString FirstVisibleField(DetailScreen* d)
{
    std::vector<QWidget*> boxes;
    for (int i = 1; d->Label(i); ++i) {
        QWidget* control = d->FieldControl(StripSpecialChars(variant::Variant(d->Spec().fields[size_t(i - 1)].name)));
        if (control && control->isVisibleTo(d) && control->isEnabled()
            && !d->Label(i)->text().endsWith(QLatin1String("(Auto)")))
            boxes.push_back(control);
    }
    if (boxes.empty())
        return QString();
    const auto at = [d](QWidget* w) { return w->mapTo(d, QPoint(0, 0)); };
    int left = at(boxes.front()).x();
    for (QWidget* w : boxes)
        left = std::min(left, at(w).x());
    QWidget* first = nullptr;
    for (QWidget* w : boxes)
        if (at(w).x() < left + 40 && (!first || at(w).y() < at(first).y()))
            first = w;
    return first->objectName();
}

TEST_F(ShellWindows, EveryDetailScreenOpensWithTheFocusInItsFirstVisibleField)
{
    int screens = 0;
    for (const QString& key : menuentries::ListScreenKeys()) {
        SCOPED_TRACE(key.toStdString());
        CloseAll();
        QApplication::processEvents();
        menudispatch::Dispatch(key);
        ListScreen* list = Active<ListScreen>();
        ASSERT_NE(list, nullptr);
        QAction* newButton = gMainForm->tlBar->Button(QStringLiteral("New"));
        if (!newButton->isVisible() || !newButton->isEnabled())
            continue;
        DetailScreen* d = OpenDetail(list, 0);
        ASSERT_NE(d, nullptr);
        ++screens;

        QWidget* focused = FocusedControl(d);
        ASSERT_NE(focused, nullptr) << "focus nowhere: "
                                    << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        EXPECT_EQ(focused->objectName(), FirstVisibleField(d));
        EXPECT_TRUE(focused->isVisible());

        // Hidden boxes are never a stop of the Tab key.
        for (const screens::FieldSpec& f : d->Spec().fields) {
            QWidget* control = d->FieldControl(StripSpecialChars(variant::Variant(f.name)));
            if (control && control->isHidden()) {
                EXPECT_EQ(control->focusPolicy(), Qt::NoFocus) << f.name.toStdString();
            }
        }

        // A label beside its box shows its text on the box's line: their middles within a
        // pixel for a one-line box.
        for (int i = 1; d->Label(i); ++i) {
            QLabel* label = d->Label(i);
            QWidget* control = d->FieldControl(StripSpecialChars(variant::Variant(d->Spec().fields[size_t(i - 1)].name)));
            if (!control || !label->isVisibleTo(d) || control->height() > 30 || label->parentWidget() != control->parentWidget())
                continue;
            const bool beside = label->y() < control->y() + control->height() && control->y() < label->y() + label->height();
            if (!beside)
                continue;
            const int labelMiddle = label->y() + label->height() / 2;
            const int boxMiddle = control->y() + control->height() / 2;
            EXPECT_LE(std::abs(labelMiddle - boxMiddle), 1) << label->text().toStdString();
        }

        // What the clerk types lands in that field.
        if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QComboBox*>(focused) || qobject_cast<QPlainTextEdit*>(focused)) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
            EXPECT_EQ(d->EnableAttributes() & tbSave, tbSave) << focused->objectName().toStdString();
        }
    }
    EXPECT_GE(screens, 30);
}

TEST_F(ShellWindows, PickDialogShowsItsInstructionWhole)
{
    frmPilihan dialog;
    QLabel* label = dialog.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->heightForWidth(label->width()), label->height());
    EXPECT_LE(label->geometry().bottom(), dialog.List1->y());
    EXPECT_GT(dialog.List1->height(), 100);
}

} // namespace
