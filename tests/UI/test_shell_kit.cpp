// The painted and placed kit pieces the main window hosts: the progress bar, the caption
// band and the menu-tree pane.

#include "test_shell_support.h"

#include "kit/captionbar/captionbar.h"
#include "kit/menutree/menutree.h"
#include "kit/progbar/cprogbar32.h"
#include "shell/statusbar.h"
#include "kit/base/drawing.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTimer>

namespace {

// ---- CProgBar32 -------------------------------------------------------------------------

TEST(ProgBar, CreateNeedsAParent)
{
    // Create has no parent to put a window in, so it returns false and the handle stays null. The
    // calls after it must cope with that null handle.
    CProgBar32 bar;
    EXPECT_FALSE(bar.Create(0, 0, 100, 20));
    EXPECT_EQ(bar.ProgBarHwnd(), nullptr);
    bar.SetProgBarPos(50);   // no window: nothing happens
    bar.DestroyProgBar();
}

TEST(ProgBar, DefaultsFillTheParentsWidthTwentyPixelsHigh)
{
    QWidget parent;
    parent.resize(300, 100);
    CProgBar32 bar;
    bar.SetParent(&parent);
    // Without arguments the bar starts at the parent's top-left corner and takes its width, 300
    // here, with a fixed height of 20.
    ASSERT_TRUE(bar.Create());
    EXPECT_EQ(bar.ProgBarHwnd()->geometry(), QRect(0, 0, 300, 20));
    EXPECT_EQ(bar.ProgBarHwnd()->parentWidget(), &parent);
    // 10.5 goes down to 10 while 99.5 goes up to 100 and 11.5 to 12; rounding halves upwards would
    // give a left edge of 11.
    ASSERT_TRUE(bar.Create(10.5, 2, 99.5, 11.5));   // halves round to even
    EXPECT_EQ(bar.ProgBarHwnd()->geometry(), QRect(10, 2, 100, 12));
    // The test runs no events between the two Create calls, so the earlier bar has to be gone as
    // soon as the second one returns.
    EXPECT_EQ(parent.findChildren<QProgressBar*>().size(), 1);   // the second bar replaced the first
}

TEST(ProgBar, PositionsAreHeldToTheRangeAndTheBarGoesWithItsObject)
{
    QWidget parent;
    // A QPointer turns null when its widget is destroyed, so it can still be read after the block.
    // The parent outlives the block, so only the end of `bar` can account for the deletion.
    QPointer<QProgressBar> window;
    {
        CProgBar32 bar;
        bar.SetParent(&parent);
        ASSERT_TRUE(bar.Create(0, 0, 100, 10));
        window = bar.ProgBarHwnd();
        // QProgressBar ignores a value outside its range, so the position has to be clamped before
        // it is set. Starting with 40 shows this: unclamped, -5 would leave 40 on the bar instead
        // of 0.
        for (auto [pos, shown] : {std::pair<qint16, int>{40, 40}, {-5, 0}, {250, 100}}) {
            bar.SetProgBarPos(pos);
            EXPECT_EQ(window->value(), shown) << pos;
        }
        bar.DelayProgBar(0);
    }
    EXPECT_TRUE(window.isNull());
}

TEST(ProgBar, DelayLetsPendingEventsRun)
{
    bool ran = false;
    // A zero timer fires only when events are processed, so `ran` turns true only if DelayProgBar
    // runs them, even for a delay of 0 and with no bar created.
    QTimer::singleShot(0, [&] { ran = true; });
    CProgBar32 bar;
    bar.DelayProgBar(0);
    EXPECT_TRUE(ran);
}

class StatusProgressTest : public ShellFixture {};

TEST_F(StatusProgressTest, ShowStatusProgressLiesOverPanelOneFromItsHundredthPixel)
{
    gMainForm->resize(900, 500);
    // Lets the status bar lay out its panels for the new size before ShowStatusProgress places the
    // bar by panel one's width.
    QApplication::processEvents();
    StatusBar* status = gMainForm->sbStatusBar;
    CProgBar32 bar;
    ShowStatusProgress(bar);
    ASSERT_NE(bar.ProgBarHwnd(), nullptr);
    EXPECT_EQ(bar.ProgBarHwnd()->parentWidget(), status);
    // Starting 100 pixels in and 100 narrower than the panel, the bar leaves the panel's first
    // part free. Top 2 and height less 3 leave one pixel row below it.
    EXPECT_EQ(bar.ProgBarHwnd()->geometry(),
              QRect(100, 2, status->Panel(1)->width() - 100, status->height() - 3));
    EXPECT_EQ(bar.ProgBarHwnd()->value(), 0);
}

// ---- CaptionBar ---------------------------------------------------------------------------

QColor Ole(uint32_t c) { return OleColorToQColor(c); }

// One flat colour makes each painted icon pixel recognisable, so the tests can find the icon's
// edges by sampling.
QIcon SolidIcon(int size, const QColor& colour)
{
    QPixmap pm(size, size);
    pm.fill(colour);
    return QIcon(pm);
}

TEST(CaptionBar, MarginFrameAndInnerArea)
{
    CaptionBar band;
    band.resize(200, 30);
    // No caption, so no text can cover the pixel sampled in the middle.
    band.SetCaption(QString());
    band.SetBorder(4);
    const QImage image = band.Compose();
    EXPECT_EQ(image.pixelColor(0, 0), Ole(0x80000014));     // raised frame: highlight top-left
    EXPECT_EQ(image.pixelColor(199, 29), Ole(0x80000010));  // shadow bottom-right
    EXPECT_EQ(image.pixelColor(2, 2), Ole(0x8000000F));     // margin in button face
    EXPECT_EQ(image.pixelColor(100, 15), Ole(0x80000010));  // inner area in button shadow

    band.SetBorder(0);   // the inner colour covers the whole band, frame included
    EXPECT_EQ(band.Compose().pixelColor(0, 0), Ole(0x80000010));
}

TEST(CaptionBar, IconRestsOnTheRightEdgeSqueezedToTheBandsHeight)
{
    CaptionBar band;
    band.ApplyDetailScreenSettings();
    band.resize(300, 30);
    band.SetCaption(QString());
    band.SetPicture(SolidIcon(32, Qt::green));
    QImage image = band.Compose();
    // 300 - 32 = 268 is the icon's first column, so 267 must stay free. The 32 rows are squeezed
    // into 28, rows 1 to 28, while the width stays 32.
    EXPECT_EQ(image.pixelColor(268, 1), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(299, 28), QColor(Qt::green));
    EXPECT_NE(image.pixelColor(267, 10), QColor(Qt::green));
    EXPECT_NE(image.pixelColor(280, 29), QColor(Qt::green));   // 28 pixels high from y = 1

    band.SetPicture(SolidIcon(16, Qt::green));
    image = band.Compose();
    // A 16 pixel icon fits and is not stretched: it starts at column 300 - 16 = 284 and ends at
    // row 16, leaving row 18 free.
    EXPECT_EQ(image.pixelColor(284, 16), QColor(Qt::green));
    EXPECT_NE(image.pixelColor(283, 16), QColor(Qt::green));
    EXPECT_NE(image.pixelColor(290, 18), QColor(Qt::green));

    band.SetPicture(QIcon());
    EXPECT_NE(band.Compose().pixelColor(290, 10), QColor(Qt::green));
}

TEST(CaptionBar, CaptionStartsBesideTheBorderInTheForeColour)
{
    CaptionBar band;
    band.ApplyListScreenSettings();
    band.resize(400, 29);
    EXPECT_EQ(band.height(), 29);
    EXPECT_EQ(band.Border(), 3);
    band.SetCaption("Record list of AbsenTipe");
    const QImage image = band.Compose();
    const QColor fore = Ole(0x80000005);
    int firstX = -1;
    // Looks column by column for the leftmost pixel in the text colour. The 3 pixel border is left
    // out so that a frame pixel of the same colour is not taken for text.
    for (int x = 3; x < 397 && firstX < 0; ++x)   // inside the margin
        for (int y = 3; y < 26; ++y)
            if (image.pixelColor(x, y) == fore) {
                firstX = x;
                break;
            }
    // The text starts 6 pixels inside the border, at 9; up to 14 is accepted because a glyph may
    // not ink its first columns. If no pixel was found, firstX is still -1 and fails here.
    EXPECT_GE(firstX, 3 + 6);
    EXPECT_LT(firstX, 3 + 6 + 6);
    // the sub-caption draws beside the caption once it has a text
    band.SetSubCaption("Sub");
    EXPECT_NE(band.Compose(), image);
}

// ---- MenuTree -------------------------------------------------------------------------------

TEST(MenuTreePane, LayoutAtTheDesignSize)
{
    MenuTree pane;
    pane.resize(320, 240);   // 4800 x 3600 twips
    QApplication::processEvents();
    EXPECT_EQ(pane.CloseButton()->geometry(), QRect(300, 4, 13, 13));
    EXPECT_EQ(pane.MenuTreeView()->geometry(), QRect(4, 19, 310, 216));
    // The 5 pixel strip ends at the pane's right edge, 315 + 5 = 320, and runs its full height;
    // the tree ends one pixel before it, at 4 + 310 = 314.
    EXPECT_EQ(pane.Splitter()->geometry(), QRect(315, 0, 5, 240));
}

TEST(MenuTreePane, CloseAndNodeClicksAreRaisedToTheHost)
{
    MenuTree pane;
    pane.resize(320, 240);
    pane.show();
    int closes = 0;
    QTreeWidgetItem* clicked = nullptr;
    QObject::connect(&pane, &MenuTree::CloseClick, [&] { ++closes; });
    QObject::connect(&pane, &MenuTree::NodeClick, [&](QTreeWidgetItem* node) { clicked = node; });
    // An empty parent key makes a top-level node. Keys must be unique and a named parent must
    // exist already, or AddNode throws, as the next two calls show.
    QTreeWidgetItem* node = pane.MenuTreeView()->AddNode(QString(), "a0", "Root", "Menus");
    EXPECT_THROW(pane.MenuTreeView()->AddNode(QString(), "a0", "Again", "Menus"), variant::VbError);
    EXPECT_THROW(pane.MenuTreeView()->AddNode("none", "b", "Orphan", "New"), variant::VbError);
    QTest::mouseClick(pane.CloseButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(pane.isVisible());   // the host hides it, not the pane
    // The click goes to the viewport, which receives an item view's mouse events and whose
    // coordinates visualItemRect uses.
    QTest::mouseClick(pane.MenuTreeView()->viewport(), Qt::LeftButton, {},
                      pane.MenuTreeView()->visualItemRect(node).center());
    EXPECT_EQ(clicked, node);
}

TEST(MenuTreePane, SplitterDragSetsThePanesWidth)
{
    QWidget host;
    host.resize(600, 300);
    auto* layout = new QHBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pane = new MenuTree;
    pane->setFixedWidth(172);
    layout->addWidget(pane);
    // The stretching neighbour takes up the rest of the host, so the pane's width is free to
    // change with the drag.
    layout->addWidget(new QWidget, 1);
    host.show();
    QApplication::processEvents();
    QWidget* strip = pane->Splitter();
    const QPoint grip(2, 50);

    QTest::mousePress(strip, Qt::LeftButton, {}, grip);
    EXPECT_TRUE(pane->DragBar()->isVisible());
    QTest::mouseRelease(strip, Qt::LeftButton, {}, grip);
    EXPECT_EQ(pane->width(), 172);   // no move: no change

    QTest::mousePress(strip, Qt::LeftButton, {}, grip);
    QTest::mouseMove(strip, grip + QPoint(80, 0));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, grip + QPoint(80, 0));
    QApplication::processEvents();
    // The strip starts at 172 - 5 = 167; dragged by 80 it stands at 247, and with its own 5 pixels
    // the pane is 252 wide.
    EXPECT_EQ(pane->width(), 252);
    EXPECT_FALSE(pane->DragBar()->isVisible());

    // past the pane's left edge the bar stops there: only the strip is left
    QTest::mousePress(strip, Qt::LeftButton, {}, grip);
    // From 247, a move of -400 would put the bar at -153; it is held at 0, which leaves a pane of
    // 0 + 5 pixels.
    QTest::mouseMove(strip, grip - QPoint(400, 0));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, grip - QPoint(400, 0));
    QApplication::processEvents();
    EXPECT_EQ(pane->width(), 5);

    // towards the host's right edge the bar stops 240 twips (16 pixels) short of it
    QTest::mousePress(pane->Splitter(), Qt::LeftButton, {}, grip);
    QTest::mouseMove(pane->Splitter(), grip + QPoint(2000, 0));
    // Read while the button is still down, since the release ends the drag and hides the bar. The
    // limit is taken from the host's frame width, window borders included.
    EXPECT_EQ(pane->DragBar()->x(), host.frameGeometry().width() - 16);
    QTest::mouseRelease(pane->Splitter(), Qt::LeftButton, {}, grip + QPoint(2000, 0));
}

} // namespace
