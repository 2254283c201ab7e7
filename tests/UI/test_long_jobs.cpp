// Long jobs keep the program answering: while a list of 10,000 employees loads into its
// screen, a timer that is due and a click the user made are served in the middle of the
// load, and the load still ends whole.

#include "test_screens_support.h"

#include "kit/menutree/menutree.h"
#include "kit/progbar/cprogbar32.h"
#include "shell/statusbar.h"

#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace screentest;

namespace {

class LongJobs : public ScreenFixture {};

DataEditGrid* LoadingGrid()
{
    for (DataEditGrid* grid : gMainForm->findChildren<DataEditGrid*>())
        if (grid->IsLoading())
            return grid;
    return nullptr;
}

TEST_F(LongJobs, ATimerAndAClickAreServedWhileTenThousandEmployeesLoad)
{
    constexpr int employees = 10000;
    {
        auto c = gConnect->ConnnectionObject();
        c->BeginTrans();
        for (int i = 1; i <= employees; ++i)
            c->Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Dept, GP) VALUES (?, ?, 'PRD', ?)"),
                       {QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Karyawan %1").arg(i),
                        1000000.0 + i});
        c->CommitTrans();
    }

    // What the user sees at each moment the program answers during the load.
    int ticksWhileLoading = 0;
    bool barShown = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (LoadingGrid()) {
            ++ticksWhileLoading;
            barShown = barShown || gMainForm->sbStatusBar->findChild<QProgressBar*>() != nullptr;
        }
    });
    ticker.start(0);

    // The user closes the menu pane as the screen starts to load.
    bool clickedWhileLoading = false;
    QObject::connect(gMainForm->mtMenus, &MenuTree::CloseClick, [&] { clickedWhileLoading = LoadingGrid() != nullptr; });
    QMetaObject::invokeMethod(gMainForm->mtMenus->CloseButton(), "click", Qt::QueuedConnection);

    ClickMenu(QStringLiteral("Employee"));
    ticker.stop();

    EXPECT_TRUE(clickedWhileLoading);
    EXPECT_FALSE(gMainForm->mtMenus->isVisible());
    EXPECT_GE(ticksWhileLoading, 1);
    EXPECT_TRUE(barShown);
    ListScreen* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->grid()->IsLoading());
    EXPECT_EQ(list->grid()->Rows(), employees + 1);   // the header and every employee
    EXPECT_EQ(gMainForm->sbStatusBar->findChild<QProgressBar*>(), nullptr);
}

// A position change lets what is waiting run at once the first time, and the bar shows
// every position it is given.
TEST(ProgressPace, TheFirstPositionLetsWaitingEventsRun)
{
    QWidget parent;
    CProgBar32 bar;
    bar.SetParent(&parent);
    ASSERT_TRUE(bar.Create(0, 0, 100, 10));
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    bar.SetProgBarPos(10);
    EXPECT_TRUE(ran);
    bar.SetProgBarPos(20);
    EXPECT_EQ(bar.ProgBarHwnd()->value(), 20);
}

// The bar paints at most every PaintIntervalMs: a position given sooner waits, and the
// last one of a run is painted all the same once the loop turns after that time.
TEST(ProgressPace, APositionGivenTooSoonIsPaintedLater)
{
    QWidget parent;
    parent.show();
    CProgBar32 bar;
    bar.SetParent(&parent);
    ASSERT_TRUE(bar.Create(0, 0, 100, 10));
    QProgressBar* shown = bar.ProgBarHwnd();
    bar.SetProgBarPos(10);
    EXPECT_TRUE(shown->updatesEnabled());   // the first position paints at once
    bar.SetProgBarPos(20);
    bar.SetProgBarPos(30);
    EXPECT_EQ(shown->value(), 30);
    EXPECT_FALSE(shown->updatesEnabled());   // not painted yet
    QTest::qWait(CProgBar32::PaintIntervalMs + 100);
    EXPECT_TRUE(shown->updatesEnabled());
    EXPECT_EQ(shown->value(), 30);
}

} // namespace
