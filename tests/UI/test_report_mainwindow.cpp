// The list reports in the running program: picked in the pick dialog, read through the
// program's shared connection string, previewed in one child window of the main window.

#include "kit/pick/frmPilihan.h"
#include "kit/report/blaporan.h"
#include "kit/report/frmpreview.h"
#include "shell/statusbar.h"
#include "test_screens_support.h"

#include "ui/system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

namespace {

class ReportsInMainWindow : public screentest::ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        const QString target = QCoreApplication::applicationDirPath() + QStringLiteral("/SlipGajiAll.Rpt");
        ASSERT_TRUE(InstallFile(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../reports/SlipGajiAll.Rpt"),
                                target));
        Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, Ket) VALUES (1, '200605'), (2, '200606')"));
        Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Employee (NIP TEXT COLLATE NOCASE PRIMARY KEY, Nama TEXT)"));
        Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS PayCheck (SalaryNo INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "EmployeeID TEXT, Dept TEXT, Position TEXT, PayPeriod TEXT COLLATE NOCASE, Salary REAL, "
                               "TJabatan REAL, TMakan REAL, WageOverTime REAL, GrossIncome REAL, PPH21Dibayar REAL, "
                               "TotalPotongan REAL, NetIncome REAL)"));
        Execute(QStringLiteral("INSERT INTO PayCheck (EmployeeID, Dept, PayPeriod, Salary) VALUES "
                               "('E01','PRD','200605',1234567), ('E01','PRD','200606',7654321)"));
    }
    void TearDown() override
    {
        delete frmPreview::loaded();
        ScreenFixture::TearDown();
    }

    // Runs the pay-slip list, picking the line `row` of the period codes.
    void runPicking(int row)
    {
        QPointer<QTimer> watch = screentest::WhenDialogShows([row](QWidget* w) {
            auto* dialog = qobject_cast<frmPilihan*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->List1->setCurrentRow(row);
            dialog->cmdButtons[0]->click();
        });
        ReportLaporanSlipGaji();
        delete watch.data();
    }

    QMdiSubWindow* previewWindow() const
    {
        for (QMdiSubWindow* sub : gMainForm->MdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmPreview"))
                return sub;
        return nullptr;
    }
    int rows() const { return frmPreview::loaded()->viewer()->reportSource()->rowCount(); }
    // Whether the toolbar offers the button `key`.
    static bool shown(const char* key)
    {
        QAction* button = gMainForm->tlBar->Button(QLatin1String(key));
        return button->isVisible() && button->isEnabled();
    }
};

TEST_F(ReportsInMainWindow, PickedPeriodShowsInOneChildWindow)
{
    runPicking(1);
    ASSERT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    QMdiSubWindow* sub = previewWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(frmPreview::loaded()->viewer()->reportSource()->title(), QStringLiteral("Daftar Slip Gaji"));

    // A second run replaces the report in the same window.
    runPicking(0);
    EXPECT_EQ(previewWindow(), sub);
    EXPECT_EQ(gMainForm->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(rows(), 1);

    // Close takes the child window with it.
    frmPreview::loaded()->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmPreview::loaded(), nullptr);
    EXPECT_EQ(previewWindow(), nullptr);
    EXPECT_EQ(boxes.Count(), 0);
}

// The preview in front is the toolbar's screen: it offers Print and Close, Ctrl+N reaches
// no screen behind it, Ctrl+W closes it and the list behind is the toolbar's again. The
// status bar no longer says what was running before the report showed.
TEST_F(ReportsInMainWindow, PreviewInFrontTakesTheToolbarAndItsKeys)
{
    gMainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(gMainForm));
    menudispatch::Dispatch(QStringLiteral("Departments"));
    auto* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(shown("New"));

    gMainForm->SetStatus(QStringLiteral("Loading Data..."));
    runPicking(1);
    ASSERT_NE(previewWindow(), nullptr);
    EXPECT_EQ(gMainForm->MdiArea()->activeSubWindow(), previewWindow());
    EXPECT_EQ(gMainForm->sbStatusBar->Panel(1)->text(), "Ready");
    EXPECT_TRUE(shown("Print"));
    EXPECT_TRUE(shown("Close"));
    for (const char* key : {"New", "Save", "Delete", "Cancel", "Refresh", "Find", "Form"})
        EXPECT_FALSE(shown(key)) << key;

    PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(OpenWindows(), 2);
    EXPECT_EQ(gMainForm->MdiArea()->activeSubWindow(), previewWindow());

    PressInMainWindow(Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(previewWindow(), nullptr);
    EXPECT_EQ(Active<ListScreen>(), list);
    EXPECT_TRUE(shown("New"));
    EXPECT_FALSE(gMainForm->tlBar->Button(QStringLiteral("Print"))->isEnabled());
    EXPECT_EQ(boxes.Count(), 0);
}

// Under a window system the main window is activated again when the period picker closes,
// after the preview has shown; every screen behind the preview is told so. The preview
// keeps the toolbar and Ctrl+N opens no record on the list behind it.
TEST_F(ReportsInMainWindow, PreviewKeepsTheToolbarWhenTheMainWindowIsActivatedAgain)
{
    gMainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(gMainForm));
    menudispatch::Dispatch(QStringLiteral("Departments"));
    auto* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    runPicking(1);
    ASSERT_NE(previewWindow(), nullptr);

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.close();
    gMainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(gMainForm));
    QApplication::processEvents();

    EXPECT_EQ(gMainForm->MdiArea()->activeSubWindow(), previewWindow());
    EXPECT_TRUE(shown("Print"));
    EXPECT_FALSE(shown("New"));
    PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(OpenWindows(), 2);
    EXPECT_EQ(gMainForm->MdiArea()->activeSubWindow(), previewWindow());
    ASSERT_EQ(boxes.Count(), 1);   // the preview makes no record, and the key says so
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Layar ini tidak membuat record baru")));
}

TEST_F(ReportsInMainWindow, PreviewOpensLargeEnoughToReadAPage)
{
    gMainForm->resize(1200, 900);
    QApplication::processEvents();
    runPicking(1);
    QMdiSubWindow* sub = previewWindow();
    ASSERT_NE(sub, nullptr);
    // It takes the whole frame beside the menu pane.
    EXPECT_TRUE(sub->isMaximized());
    const QSize room = gMainForm->MdiArea()->viewport()->size();
    EXPECT_EQ(sub->size(), room);
    EXPECT_GT(frmPreview::loaded()->height(), room.height() - 60);
    // Restored it keeps its design size, 14400 x 11400 twips = 960 x 760 pixels, as far
    // as the frame has room.
    sub->showNormal();
    EXPECT_EQ(frmPreview::loaded()->width(), std::min(960, room.width() - (sub->width() - frmPreview::loaded()->width())));
    EXPECT_GT(frmPreview::loaded()->height(), 400);
}

TEST_F(ReportsInMainWindow, ExportStartsInTheUsersDocumentsFolder)
{
    runPicking(1);
    ASSERT_NE(frmPreview::loaded(), nullptr);
    QString startFolder;
    QString startName;
    QPointer<QTimer> watch = screentest::WhenDialogShows([&](QWidget* w) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
            startFolder = dialog->directory().absolutePath();
            const QStringList chosen = dialog->selectedFiles();
            startName = chosen.isEmpty() ? QString() : chosen.first();
        }
        w->close();
    });
    frmPreview::loaded()->findChild<QToolButton*>(QStringLiteral("cmdExport"))->click();
    delete watch.data();
    EXPECT_EQ(startFolder, QDir(ui::DocumentsFolder()).absolutePath());
    EXPECT_NE(startFolder, QDir(QCoreApplication::applicationDirPath()).absolutePath());
    EXPECT_TRUE(startName.endsWith(QStringLiteral("/SlipGajiAll.pdf"))) << startName.toStdString();
}

TEST_F(ReportsInMainWindow, ANameTypedWithoutExtensionIsExportedAsPdf)
{
    runPicking(1);
    ASSERT_NE(frmPreview::loaded(), nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"slip mei", "slip mei.pdf"}, {"juni.pdf", "juni.pdf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QPointer<QTimer> watch = screentest::WhenDialogShows([&](QWidget* w) {
            auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->selectAll();
            QTest::keyClicks(name, folder.filePath(QString::fromLatin1(c.typed)));
            // Enter in the name box (its completer may take the first), then on the dialog.
            QTest::keyClick(name, Qt::Key_Return);
            if (w->isVisible())
                QTest::keyClick(w, Qt::Key_Return);
            if (w->isVisible())
                w->close();   // refused: the test fails rather than waits
        });
        frmPreview::loaded()->findChild<QToolButton*>(QStringLiteral("cmdExport"))->click();
        delete watch.data();
        EXPECT_TRUE(QFile::exists(folder.filePath(QString::fromLatin1(c.written))));
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
