// Start-up, the main window (menu tree and dispatch, placement, status bar, menus) and
// the About box, driven through their widgets.

#include "badfiles.h"
#include "test_shell_support.h"
#include "testdb.h"

#include "ado/connection.h"
#include "ado/layout.h"
#include "ado/recordset.h"
#include "runlock.h"
#include "test_payroll_program.h"
#include "automation/factory.h"
#include "kit/menutree/menutree.h"
#include "shell/filecheck.h"
#include "shell/frmabout.h"
#include "shell/frmsplash.h"
#include "shell/menudispatch.h"
#include "shell/menuentries.h"
#include "shell/statusbar.h"
#include "ui/launch.h"
#include "ui/registry.h"
#include "ui/twips.h"
#include "kit/base/connection.h"
#include "kit/base/forms.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs `act` on the first visible top-level widget of type T once the event loop runs
// (a modal dialog shown by the code under test).
template <class T>
void WhenShown(std::function<void(T*)> act)
{
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    // The stored poll holds itself until it is done; the copy that runs keeps it alive.
    *poll = [act, tries, poll] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
                *poll = nullptr;
                act(t);
                return;
            }
        if (++*tries < 200)
            QTimer::singleShot(10, *poll);
        else
            *poll = nullptr;
    };
    QTimer::singleShot(0, *poll);
}

void ClickNode(const QString& key)
{
    TreeView* tree = gMainForm->mtMenus->MenuTreeView();
    QTreeWidgetItem* node = tree->Node(key);
    ASSERT_NE(node, nullptr) << key.toStdString();
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        p->setExpanded(true);
    tree->scrollToItem(node);
    const QRect r = tree->visualItemRect(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
}

// ---- start-up ---------------------------------------------------------------------

// The prompts of the boxes shown while it lives, each answered OK.
struct ToldBoxes {
    std::vector<QString> prompts;
    const ui::MsgBoxResponder before = ui::SetMsgBoxResponder([this](const ui::MsgBoxCall& call) {
        prompts.push_back(call.prompt);
        return int(ui::vbOK);
    });
    ~ToldBoxes() { ui::SetMsgBoxResponder(before); }
};

// A box of Salvora's start, with whether a transaction was open and whether another program
// could write the file at that moment.
struct StartBox {
    QString prompt;
    int buttons;
    bool inTransaction, fileFree;
};

class StartUp : public ::testing::Test {
protected:
    // Records every box from here on in `told`, the file `path` tried for another program's
    // write at each; gives back the responder it replaced.
    static ui::MsgBoxResponder RecordBoxes(std::vector<StartBox>& told, const QString& path)
    {
        return ui::SetMsgBoxResponder([&told, path](const ui::MsgBoxCall& call) {
            const bool open = gConnect && gConnect->ConnnectionObject()->TransactionLevel() > 0;
            told.push_back({call.prompt, call.buttons, open, HeldWriteLock(path).held()});
            return int(ui::vbOK);
        });
    }
    // Salvora's start on `db`, its boxes recorded in `told` (RecordBoxes): it shows one, with no
    // transaction open and the file free for another program's write.
    void StartTellingOnce(const TempDatabase& db, const std::vector<StartBox>& told)
    {
        SetProgramFolder(db.folder());
        RunMain();
        ASSERT_TRUE(gConnect->IsConnected());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_FALSE(told[0].inTransaction);
        EXPECT_TRUE(told[0].fileFree);
    }
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        ui::SetSettingsDirectory(settingsDir.path());
    }
    // The desktop program closed: its window, toolbar and connection gone.
    static void CloseProgram()
    {
        delete gToolbar;
        gToolbar = nullptr;
        delete gMainForm;
        gMainForm = nullptr;
        gConnect.reset();
    }
    void TearDown() override
    {
        CloseProgram();
        SetProgramFolder(QString());
        ui::SetSettingsDirectory(QString());
    }
    // Runs Main, pressing "&Continue" on the splash; notes what existed at that moment.
    void RunMain()
    {
        WhenShown<frmSplash>([this](frmSplash* splash) {
            splashSeen = true;
            connectedBeforeContinue = gConnect != nullptr || gMainForm != nullptr;
            splash->Command1->click();
        });
        Main();
    }

    QTemporaryDir settingsDir;
    ui::ScopedMsgBoxResponder boxes;
    bool splashSeen = false;
    bool connectedBeforeContinue = true;
};

TEST_F(StartUp, SplashThenConnectionThenMainWindowWithItsOwnButtons)
{
    TempDatabase db;
    SetProgramFolder(db.folder());
    RunMain();

    EXPECT_TRUE(splashSeen);
    EXPECT_FALSE(connectedBeforeContinue);
    EXPECT_EQ(boxes.Count(), 0);
    ASSERT_NE(gMainForm, nullptr);
    EXPECT_TRUE(gMainForm->isVisible());
    ASSERT_NE(gConnect, nullptr);
    EXPECT_TRUE(gConnect->IsConnected());
    EXPECT_EQ(QFileInfo(gConnect->ConnnectionObject()->DataSource()).canonicalFilePath(),
              QFileInfo(db.path()).canonicalFilePath());
    ASSERT_NE(gToolbar, nullptr);
    EXPECT_EQ(gToolbar->ActiveKey(), "frmMain");
    QStringList visible;
    for (const QString& key : gMainForm->tlBar->Keys())
        if (gMainForm->tlBar->Button(key)->isVisible())
            visible << key;
    EXPECT_EQ(visible, (QStringList{"Main", "Open", "Close", "CLOSEBar", "Help"}));
    EXPECT_EQ(gMainForm->mtMenus->MenuTreeView()->NodeCount(), int(menuentries::Entries().size()));
    // The keyboard starts in the menu tree.
    EXPECT_TRUE(QTest::qWaitForWindowActive(gMainForm));
    EXPECT_EQ(QApplication::focusWidget(), gMainForm->mtMenus->MenuTreeView());
}

TEST_F(StartUp, MissingDatabaseShowsTheLibrarysBoxOnceAndStillOpensTheMainWindow)
{
    QTemporaryDir empty;
    SetProgramFolder(empty.path());
    RunMain();

    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().buttons & 0x70, ui::vbCritical);
    EXPECT_TRUE(boxes.Last().prompt.contains("DOConnect"));
    EXPECT_FALSE(QFile::exists(empty.filePath("DATA.mdb")));
    ASSERT_NE(gMainForm, nullptr);
    EXPECT_TRUE(gMainForm->isVisible());
    EXPECT_EQ(gConnect->ConnnectionObject()->State(), ado::adStateClosed);
    EXPECT_EQ(gToolbar->ActiveKey(), "frmMain");
}

TEST_F(StartUp, ADataFileInABadStateIsToldByItsOwnMessageAndNotOpened)
{
    for (const BadFile& state : BadFiles()) {
        SCOPED_TRACE(state.name);
        TempDatabase db;
        const int shown = boxes.Count();
        FileAndLog before;
        {
            FailingFiles files;
            state.make(db.path(), files);
            before = BytesWithLog(db.path());
            SetProgramFolder(db.folder());
            RunMain();
        }
        // The file stays as it was, with the data a -wal beside it holds.
        EXPECT_EQ(BytesWithLog(db.path()), before);
        // The library's box names the state; the program goes on without the file, as it
        // does when the file is missing.
        ASSERT_EQ(boxes.Count(), shown + 1);
        const QString prompt = boxes.Last().prompt;
        EXPECT_TRUE(prompt.contains(state.phrase)) << prompt.toStdString();
        EXPECT_TRUE(prompt.endsWith("\r\nModule:DOConnect\r\nFunction:Connect")) << prompt.toStdString();
        ASSERT_NE(gConnect, nullptr);
        EXPECT_EQ(gConnect->ConnnectionObject()->State(), ado::adStateClosed);
        ASSERT_NE(gMainForm, nullptr);
        EXPECT_TRUE(gMainForm->isVisible());
        delete gToolbar;
        gToolbar = nullptr;
        delete gMainForm;
        gMainForm = nullptr;
        gConnect.reset();
    }
}

// A file too large to be read whole before the first screen: the window shows with the file
// open and the engine's check of the whole file running behind it, its bar in the status bar;
// the damage it finds deep inside is told once, in its own words, and never while a
// transaction is open. The file stays in use.
TEST_F(StartUp, DamageDeepInsideALargeFileIsFoundBehindTheFirstScreenAndToldOnceAfterTheTransaction)
{
    TempDatabase db;
    ASSERT_TRUE(DamageDeepInside(db.path()));
    SetProgramFolder(db.folder());
    RunMain();

    EXPECT_EQ(boxes.Count(), 0);
    ASSERT_NE(gMainForm, nullptr);
    EXPECT_TRUE(gMainForm->isVisible());
    ASSERT_TRUE(gConnect->IsConnected());
    QProgressBar* bar = FileCheckBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), gMainForm->sbStatusBar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->text().startsWith("Checking the data file ")) << bar->text().toStdString();

    // A save's transaction is open when the check ends: the box waits for its end.
    const auto conn = gConnect->ConnnectionObject();
    conn->BeginTrans();
    conn->Execute("INSERT INTO Division (DivKode, DivName) VALUES ('D1', 'Produksi')");
    EXPECT_TRUE(QTest::qWaitFor([] { return FileCheckBar() == nullptr; }, 300000));
    QTest::qWait(600);
    EXPECT_EQ(boxes.Count(), 0);
    conn->CommitTrans();
    EXPECT_TRUE(QTest::qWaitFor([this] { return boxes.Count() > 0; }, 5000));
    QTest::qWait(600);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().buttons & 0x70, ui::vbCritical);
    const QString prompt = boxes.Last().prompt;
    EXPECT_TRUE(prompt.startsWith(QString("The check of the database file '%1' found it damaged. The check found: Employee: ")
                                      .arg(QDir::toNativeSeparators(db.path()))))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.contains("The check only read the file: nothing was lost or written by it.")) << prompt.toStdString();
    // The file stays in use: the save is there, and what is not damaged is read.
    ado::Recordset rs;
    rs.Open("SELECT (SELECT COUNT(*) FROM Division WHERE DivKode = 'D1') + (SELECT COUNT(*) FROM Employee)", *conn,
            ado::adOpenForwardOnly, ado::adLockReadOnly);
    EXPECT_EQ(rs[0].Value().toLong(), 2);
}

// A file the engine read whole at the open (up to 32 MB) is not checked again.
TEST_F(StartUp, ASmallFileReadWholeAtTheOpenGetsNoSecondCheck)
{
    TempDatabase db;
    SetProgramFolder(db.folder());
    RunMain();
    ASSERT_TRUE(gConnect->IsConnected());
    EXPECT_EQ(FileCheckBar(), nullptr);
    EXPECT_EQ(gMainForm->sbStatusBar->findChild<QProgressBar*>(), nullptr);
}

// A file of the layout before the card rename, holding cards an earlier program gave another
// employee under the old employee's id: the upgrade renames those whose new id is free, not
// H01's card of 11 March, which is M02's where M02 has his own card. Salvora's start upgrades the file and then, with no transaction open,
// names that card to the clerk with what to do; a second start on the upgraded file says
// nothing more.
TEST_F(StartUp, CardsAnUpgradeCouldNotRenameAreNamedToTheClerkOnceAfterTheTransaction)
{
    TempDatabase db;
    // Layout 3, the last before the card rename, has the tables of 1a36731.
    const QString layout3 = QFileInfo(TempDatabase::schemaPath()).absolutePath() + "/../tests/platform/ado/layouts/schema-1a36731.sql";
    ASSERT_EQ(WriteEarlierFile(db.path(), layout3, kMovedCardRows, 3).toStdString(), "");
    std::vector<StartBox> told;
    const ui::MsgBoxResponder before = RecordBoxes(told, db.path());
    ASSERT_NO_FATAL_FAILURE(StartTellingOnce(db, told));
    EXPECT_EQ(told[0].buttons & 0x70, ui::vbExclamation);
    const QString& prompt = told[0].prompt;
    EXPECT_TRUE(prompt.contains("\r\nT20260311H01 (NIP M02)\r\n")) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains("System > Time Card Header")) << prompt.toStdString();
    // The cards renamed by the upgrade and the employee's own card are not named.
    EXPECT_FALSE(prompt.contains("T20260310")) << prompt.toStdString();
    EXPECT_FALSE(prompt.contains("T20260312")) << prompt.toStdString();
    EXPECT_FALSE(prompt.contains("T20260311M02")) << prompt.toStdString();

    // The next start finds the file at the newest layout: no box.
    CloseProgram();
    RunMain();
    ASSERT_TRUE(gConnect->IsConnected());
    EXPECT_EQ(told.size(), 1u);
    ui::SetMsgBoxResponder(before);
}

// The terminal restarts after an update before the clerk's desktop: it upgrades the file of
// the layout before the card rename and shows nothing. The desktop's next start names the card
// the upgrade could not rename, with the copy made before it, once: the file keeps the duty to
// tell until a desktop start has shown it.
// A file of layout 9 whose March holds B50's pay check and one typed for "b50 ": the upgrade
// keeps both, and the desktop's start names the second, with its NIP as stored and what to
// do, once; "b51 " alone is B51's and named nowhere.
TEST_F(StartUp, PayChecksAnUpgradeCouldNotGiveTheirEmployeesNipAreNamedToTheClerk)
{
    TempDatabase db;
    const QString layout9 = QFileInfo(TempDatabase::schemaPath()).absolutePath() + "/../tests/platform/ado/layouts/schema-c89d9ac.sql";
    ASSERT_EQ(WriteEarlierFile(db.path(), layout9,
                               "INSERT INTO Employee (NIP, Nama) VALUES ('B50', 'Bagus'), ('B51', 'Bima');\n"
                               "INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod) VALUES ('202603-0001', 'B50', "
                               "'202603'), ('2603101415', 'b50 ', '202603'), ('2603101416', 'b51 ', '202603');\n",
                               9)
                  .toStdString(),
              "");
    ToldBoxes boxesTold;
    std::vector<QString>& told = boxesTold.prompts;
    SetProgramFolder(db.folder());
    RunMain();
    ASSERT_TRUE(gConnect->IsConnected());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].contains("\r\n2603101415 periode 202603 (NIP b50 )\r\n")) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("Daftar Slip Gaji")) << told[0].toStdString();
    EXPECT_FALSE(told[0].contains("2603101416")) << told[0].toStdString();
    CloseProgram();
    RunMain();
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(StartUp, CardsAnUpgradeByTheTerminalCouldNotRenameAreNamedAtTheDesktopsNextStart)
{
    TempDatabase db;
    const QString layout3 = QFileInfo(TempDatabase::schemaPath()).absolutePath() + "/../tests/platform/ado/layouts/schema-1a36731.sql";
    ASSERT_EQ(WriteEarlierFile(db.path(), layout3, kMovedCardRows, 3).toStdString(), "");
    QString backup;
    {
        // The terminal's open.
        ado::Connection terminal;
        terminal.Open(db.connectionString());
        backup = terminal.UpgradeBackup();
    }
    ASSERT_FALSE(backup.isEmpty());
    ToldBoxes boxesTold;
    std::vector<QString>& told = boxesTold.prompts;
    SetProgramFolder(db.folder());
    RunMain();
    ASSERT_TRUE(gConnect->IsConnected());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].contains("\r\nT20260311H01 (NIP M02)\r\n")) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(backup))) << told[0].toStdString();

    CloseProgram();
    RunMain();
    ASSERT_TRUE(gConnect->IsConnected());
    EXPECT_EQ(told.size(), 1u);
}

// March 2026 paid and kept wholly paid, then the trigger that takes the verdict out when a pay
// check is deleted dropped with another tool, and Sari's pay check deleted meanwhile: the
// verdict outlived it. Salvora's start makes the trigger again from the newest layout, the
// verdict kept beside it gone, and tells the clerk once, with no transaction open and the
// file free, that the paid periods are worked out again; the next start says nothing.
TEST_F(StartUp, AVerdictsTriggerMissingIsMadeAgainAtTheStartAndTheClerkToldOnce)
{
    TempDatabase db;
    ASSERT_EQ(WriteEarlierFile(db.path(), TempDatabase::schemaPath(), R"(
INSERT INTO Employee (NIP, Nama, GP) VALUES ('1001', 'Budi Santoso', 4500000), ('1002', 'Sari', 4650000);
INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES (1, '2026-03-01 00:00:00', '2026-03-31 00:00:00', '202603');
INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, NetIncome, RunUnfinished) VALUES
    ('202603-0001', '1001', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 4500000, 0),
    ('202603-0002', '1002', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 4650000, 0);
INSERT INTO PaidPeriod (DayFirst, DayAfter, IdFirst, IdAfter, Closed) VALUES ('2026-03-01', '2026-04-01', 'T20260301', 'T20260401', -1);
DROP TRIGGER PaidPeriod_PayCheckDeleted;
DELETE FROM Paycheck WHERE EmployeeID = '1002';
)",
                               ado::NewestLayout())
                  .toStdString(),
              "");
    std::vector<StartBox> told;
    const ui::MsgBoxResponder before = RecordBoxes(told, db.path());
    ASSERT_NO_FATAL_FAILURE(StartTellingOnce(db, told));
    EXPECT_TRUE(told[0].prompt.contains("Pemicu PaidPeriod_PayCheckDeleted di file data hilang atau berubah, jadi dibuat "
                                        "lagi; status periode yang sudah dibayar akan dihitung ulang."))
        << told[0].prompt.toStdString();
    ado::Recordset rs;
    rs.Open("select count(*) from sqlite_master where type = 'trigger' and name = 'PaidPeriod_PayCheckDeleted'",
            *gConnect->ConnnectionObject(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    EXPECT_EQ(rs[0].Value().toString(), "1");
    rs.Close();

    CloseProgram();
    RunMain();
    ASSERT_TRUE(gConnect->IsConnected());
    EXPECT_EQ(told.size(), 1u);
    ui::SetMsgBoxResponder(before);
}

// ---- the days an upgrade queued, priced at the start ----------------------------------

// A file of layout 7 as the previous programs left it, paid for the period of 1-10 May 2006
// (200605): daily-paid staff from NIP 1003 on at 100,000 a day (08:00-17:00), no overtime
// rate, no meal. Their cards of `days` days from 1 May, the NIP typed with a blank (" 1003",
// "1003 "), were left unpriced (amounts 0) and the earlier payroll did not count them.
QByteArray PaidPeriodRows(int staff, int days, bool paid)
{
    QByteArray rows = "INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
                      "(1, '2006-05-01 00:00:00', '2006-05-10 00:00:00', '200605');\n"
                      "INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 1100000);\n"
                      "INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 1e12, 0.05);\n";
    for (int e = 1; e <= staff; ++e) {
        const QString nip = QString::number(1002 + e);
        rows += QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP, RateOT, TMakan) VALUES "
                               "('%1', 'Karyawan %1', 'TK', 'HRN', 100000, 0, 0);\n")
                    .arg(nip)
                    .toUtf8();
        for (int d = 1; d <= days; ++d) {
            const QString date = QStringLiteral("2006-05-%1").arg(d, 2, 10, QLatin1Char('0'));
            const QString tcid = QStringLiteral("T200605%1%2").arg(d, 2, 10, QLatin1Char('0')).arg(nip);
            // Every other day typed with the blank before the NIP, the others after it.
            const QString typed = d % 2 ? nip + QLatin1Char(' ') : QLatin1Char(' ') + nip;
            rows += QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, "
                                   "OTAmount, TotalUangMakan, Origin) VALUES ('%1', '%2', 'OUT', 9, 0, 0, 0, 0, 'Punched');\n"
                                   "INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, ShiftCode) VALUES "
                                   "('%1', '%3 00:00:00', '%3 08:00:00', '%3 17:00:00', '');\n")
                        .arg(tcid, typed, date)
                        .toUtf8();
        }
    }
    if (paid)
        // The pay checks the earlier payroll made: 1003's without his cards (an allowance of
        // 350,000 typed), 1004's with his one day, which the pricing does not change.
        rows += "INSERT INTO Employee (NIP, Nama, Status, EmpType, GP, RateOT, TMakan) VALUES "
                "('1004', 'Karyawan 1004', 'TK', 'HRN', 100000, 0, 0);\n"
                "INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, TotalUangMakan, "
                "Origin) VALUES ('T200605041004', '1004', 'OUT', 9, 0, 100000, 0, 0, 'Punched');\n"
                "INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, ShiftCode) VALUES "
                "('T200605041004', '2006-05-04 00:00:00', '2006-05-04 08:00:00', '2006-05-04 17:00:00', '');\n"
                "INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, PayType, Marital, DayIN, "
                "DayAlpha, DayIjinK, DayIjinP, DaySDSK, DaySTSK, OTHour, Salary, TMakan, WageOverTime, TLain, GrossIncome, "
                "NetIncome) VALUES "
                "('200605-0001', '1003', '200605', '2006-05-01 00:00:00', '2006-05-10 00:00:00', 'HRN', 'TK', 0, 0, 0, 0, "
                "0, 0, 0, 0, 0, 0, 350000, 350000, 350000), "
                "('200605-0002', '1004', '200605', '2006-05-01 00:00:00', '2006-05-10 00:00:00', 'HRN', 'TK', 1, 0, 0, 0, "
                "0, 0, 0, 100000, 0, 0, 0, 100000, 100000);\n";
    return rows;
}

class UpgradePricingAtStart : public StartUp {
protected:
    // Writes the layout-7 file and records every box of the start.
    void SetUpFile(int staff, int days, bool paid)
    {
        ASSERT_EQ(WriteEarlierFile(db.path(), TempDatabase::schemaPath(), PaidPeriodRows(staff, days, paid), 7).toStdString(),
                  "");
        before = RecordBoxes(told, db.path());
        SetProgramFolder(db.folder());
    }
    void TearDown() override
    {
        if (before)
            ui::SetMsgBoxResponder(before);
        StartUp::TearDown();
    }
    QString Value(const QString& sql)
    {
        ado::Recordset rs;
        rs.Open(sql, *gConnect->ConnnectionObject(), ado::adOpenForwardOnly, ado::adLockReadOnly);
        return rs.Eof() ? QStringLiteral("no row") : rs[0].Value().toString();
    }
    QString CardsOf1003()
    {
        return Value("select count(*) || ' ' || min(NormalAmount) || ' ' || max(NormalAmount) from TimeCardHeader "
                     "where NIP = '1003'");
    }

    TempDatabase db;
    std::vector<StartBox> told;
    ui::MsgBoxResponder before;
};

// 200605 was paid before the update; 1003's pay check did not hold his two days, whose cards
// the upgrade gives his NIP and the start prices (100,000 each). The clerk is told once the
// pricing's transactions are over and the file free: his pay check by number, and the run
// that pays it; the pay check itself stays as paid until that run. 1004's pay check, which
// his cards still match, is not named.
TEST_F(UpgradePricingAtStart, APaidPayCheckTheUpgradedDaysNoLongerMatchIsNamedWithTheRunToMake)
{
    SetUpFile(1, 2, true);
    RunMain();
    ASSERT_TRUE(gConnect->IsConnected());

    EXPECT_EQ(CardsOf1003(), "2 100000.0 100000.0");
    EXPECT_EQ(Value("select count(*) from UpgradeReprice"), "0");
    EXPECT_EQ(Value("select NetIncome from Paycheck where PaycheckNo = '200605-0001'"), "350000");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].inTransaction);
    EXPECT_TRUE(told[0].fileFree);
    const QString& prompt = told[0].prompt;
    EXPECT_TRUE(prompt.contains("200605-0001 (NIP 1003)")) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains("Generate Slip Gaji periode 200605 lagi")) << prompt.toStdString();
    EXPECT_FALSE(prompt.contains("200605-0002")) << prompt.toStdString();

    // Told once: the next start says nothing.
    CloseProgram();
    RunMain();
    ASSERT_TRUE(gConnect->IsConnected());
    EXPECT_EQ(told.size(), 1u);
}

// The payroll of 200605 runs when Salvora starts: the days of its period wait for it, the
// window taking clicks meanwhile, and are priced after it; its pay check that then no longer
// matches is named. Here the run is another holder of the period in this program, which lets
// go 0.6 s after the window shows.
TEST_F(UpgradePricingAtStart, DaysOfAPeriodWhosePayrollRunsArePricedAfterItAndItsPayCheckNamed)
{
    SetUpFile(1, 2, true);
    auto payroll = std::make_unique<RunLock>(db.path(), QStringLiteral("200605"), RunLock::Job::Payroll);
    ASSERT_TRUE(payroll->Held());
    QString queuedAtItsEnd;
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, [&] {
        queuedAtItsEnd = Value("select count(*) from UpgradeReprice");
        payroll.reset();
    });
    WhenShown<frmMain>([&](frmMain*) { end.start(600); });
    RunMain();
    ASSERT_TRUE(gConnect->IsConnected());
    EXPECT_EQ(queuedAtItsEnd, "2");
    EXPECT_EQ(Value("select count(*) from UpgradeReprice"), "0");
    EXPECT_EQ(CardsOf1003(), "2 100000.0 100000.0");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].prompt.contains("200605-0001 (NIP 1003)")) << told[0].prompt.toStdString();
}

// Another program starts the payroll of 200605 while Salvora's start prices the days its
// upgrade queued (sixty employees, ten days each): the run never goes beside the pricing. It
// is refused in the pricing's words and writes nothing; the payroll after the pricing pays
// every employee his ten days, 10 x 100,000.
TEST_F(UpgradePricingAtStart, APayrollStartedInAnotherProgramWhileThePricingRunsNeverRunsBesideIt)
{
    constexpr int Staff = 60, Days = 10;
    SetUpFile(Staff, Days, false);
    const QString go = QDir(db.folder()).filePath(QStringLiteral("go"));
    QString queuedWhenStarted;
    QStringList refused;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!gMainForm || !gMainForm->isVisible() || !gConnect || !gConnect->IsConnected())
            return;
        const QString queued = Value("select count(*) from UpgradeReprice");
        if (queued.toInt() == Staff * Days)
            return;   // not begun
        poll.stop();
        queuedWhenStarted = queued;
        auto other = screentest::StartPayrollProgram(db.path(), go);
        ASSERT_TRUE(screentest::WaitUntilReady(*other));
        QFile(go).open(QIODevice::WriteOnly);
        ASSERT_TRUE(other->waitForFinished(60000));
        refused = screentest::ReadBoxes(*other);
    });
    poll.start(5);
    RunMain();
    poll.stop();
    ASSERT_TRUE(gConnect->IsConnected());

    // The window took the other program's start half way through the pricing.
    ASSERT_FALSE(queuedWhenStarted.isEmpty()) << "the start's pricing let no event through";
    EXPECT_GT(queuedWhenStarted.toInt(), 0);
    EXPECT_EQ(refused, QStringList{RunLock::RunningMessage(QStringLiteral("200605"), RunLock::Job::Pricing)});
    EXPECT_EQ(Value("select count(*) from Paycheck"), "0");
    EXPECT_EQ(Value("select count(*) from TimeCardHeader where NormalAmount = 100000"), QString::number(Staff * Days));
    EXPECT_TRUE(told.empty()) << told.front().prompt.toStdString();

    // The other program's run after the pricing pays every employee his ten days.
    QFile::remove(go);
    auto after = screentest::StartPayrollProgram(db.path(), go);
    ASSERT_TRUE(screentest::WaitUntilReady(*after));
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(after->waitForFinished(60000));
    const QStringList said = screentest::ReadBoxes(*after);
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_TRUE(said[0].startsWith("Selesai di generate")) << said[0].toStdString();
    EXPECT_EQ(Value("select count(*) || ' ' || min(Salary) || ' ' || max(Salary) from Paycheck"),
              QString::number(Staff) + " 1000000.0 1000000.0");
}

TEST_F(StartUp, ALibraryThatCannotBeCreatedIsReportedFromMainAndNoWindowOpens)
{
    automation::RegisterClass("Rekamor.Connect", []() -> std::shared_ptr<automation::Dispatch> {
        throw variant::VbError(429, "ActiveX component can't create object");
    });
    RunMain();
    automation::RegisterClass("Rekamor.Connect", [] { return std::make_shared<rekamor::Connect>(); });

    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Error Number: 429.\r\nError Description: ActiveX component can't create object\r\n"
                                   "Module Name: Global\r\nSub/Function: Main\r\n");
    EXPECT_EQ(gMainForm, nullptr);
    EXPECT_EQ(gToolbar, nullptr);
}

TEST(ConnectionString, IsDataMdbInTheProgramFolderWithTheJetOptions)
{
    EXPECT_EQ(ProgramConnectionString("/opt/salvora"),
              "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=/opt/salvora/DATA.mdb;"
              "Mode=Share Deny None;Extended Properties=\"\";Jet OLEDB:System database=\"\";"
              "Jet OLEDB:Registry Path=\"\";Jet OLEDB:Database Password=\"\";Jet OLEDB:Engine Type=4;"
              "Jet OLEDB:Database Locking Mode=0;Jet OLEDB:Global Partial Bulk Ops=2;"
              "Jet OLEDB:Global Bulk Transactions=1;Jet OLEDB:New Database Password=\"\";"
              "Jet OLEDB:Create System Database=False;Jet OLEDB:Encrypt Database=False;"
              "Jet OLEDB:Don't Copy Locale on Compact=False;Jet OLEDB:Compact Without Replica Repair=False;"
              "Jet OLEDB:SFP=False");
}

// ---- the menu tree and its dispatch ------------------------------------------------

class MainWindow : public ShellFixture {
protected:
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        ShellFixture::SetUp();
    }
    TreeView* tree() const { return gMainForm->mtMenus->MenuTreeView(); }
    QStringList childKeys(const QString& key) const
    {
        QStringList keys;
        QTreeWidgetItem* node = tree()->Node(key);
        for (int i = 0; node && i < node->childCount(); ++i)
            keys << TreeView::NodeKey(node->child(i));
        return keys;
    }
};

// The system's own menu, in the order of its parent's children: the root, the 9 groups
// (G), 40 list screens (L, the per-period amounts and the overtime orders among them) and
// 8 commands (C). A new table's node may stand anywhere among them.
struct SystemNode {
    const char* parent;
    const char* key;
    const char* caption;
    char kind;
};
const SystemNode SystemMenu[] = {
    {"", "a0", "DATA Verandil!", 'G'},
    {"a0", "Master Data", "Master Data", 'G'},
    {"Master Data", "Karyawan", "Karyawan", 'G'},
    {"Karyawan", "EmployeeMaster", "Employee Master", 'L'},
    {"Karyawan", "employee_level", "Employee Level", 'L'},
    {"Karyawan", "employee_status", "Employee Status", 'L'},
    {"Karyawan", "employee_type", "Employee Type", 'L'},
    {"Karyawan", "RiwayatJabatan", "Riwayat Jabatan", 'L'},
    {"Master Data", "Perusahaan", "Perusahaan", 'G'},
    {"Perusahaan", "bank", "Bank", 'L'},
    {"Perusahaan", "Departments", "Departments", 'L'},
    {"Perusahaan", "Division", "Division", 'L'},
    {"Perusahaan", "jenis_potongan", "Jenis Potongan", 'L'},
    {"Perusahaan", "jenis_tunjangan", "Jenis Tunjangan", 'L'},
    {"Perusahaan", "Position", "Position", 'L'},
    {"Perusahaan", "LeavesCalendar", "Hari Libur Nasional", 'L'},
    {"Master Data", "User", "User", 'L'},
    {"Master Data", "user_job", "User Job", 'L'},
    {"Master Data", "Shift", "Shift", 'L'},
    {"Master Data", "perusahaan", "Perusahaan", 'L'},   // added after PTKP, shown last here
    {"a0", "Proses Transaksi", "Proses Transaksi", 'G'},
    {"Proses Transaksi", "PeriodID", "Daftar Periode", 'L'},
    {"Proses Transaksi", "Paycheck", "Slip Gaji", 'G'},
    {"Paycheck", "GenerateSlipGaji", "Generate Slip Gaji", 'C'},
    {"Paycheck", "DaftarSlipGaji", "Daftar Slip Gaji", 'C'},
    {"Paycheck", "RinciPPh21", "Rincian Perhitungan PPH21", 'C'},
    {"Proses Transaksi", "Absensi", "A b s e n s i", 'G'},
    {"Absensi", "ShiftEmployee", "Daftar Shift Karyawan", 'L'},
    {"Absensi", "Leaves", "Daftar Cuti Karyawan", 'L'},
    {"Absensi", "OverTime", "Daftar Over Time", 'L'},
    {"Absensi", "GenerateAbsensi", "Generate Data Absen", 'C'},
    {"Absensi", "TimeCardManager", "Daftar Absensi Karyawan", 'L'},
    {"a0", "Master Setting", "Master Setting", 'G'},
    {"Master Setting", "PPH", "P P H", 'L'},
    {"Master Setting", "PTKP", "P T K P", 'L'},
    {"Master Setting", "PeriodSC", "Periode SC", 'L'},
    {"Master Setting", "System", "System", 'G'},
    {"System", "sys_Grid", "Sys Grid", 'L'},
    {"System", "sys_objects", "Sys Objects", 'L'},
    {"System", "SysLog", "Sys Log", 'L'},
    {"System", "system_variable", "Sys Variable", 'L'},
    {"System", "SystemID", "Sys ID", 'L'},
    {"System", "JenisKelamin", "Jenis Kelamin", 'L'},
    {"System", "AbsenTipe", "Absen Tipe", 'L'},
    {"System", "agama", "Agama", 'L'},
    {"System", "user_group_modules", "User Group Module", 'L'},
    {"System", "statusPerkawinan", "Status Perkawinan", 'L'},
    {"System", "UMR", "U M R", 'L'},
    {"System", "TimeCardMaster", "Time Card Master", 'L'},
    {"System", "TimeCardHeader", "Time Card Header", 'L'},
    {"System", "TimeCardDetail", "Time Card Detail", 'L'},
    {"System", "Absen", "Absensi", 'L'},
    {"System", "Employee", "Employee", 'L'},
    {"a0", "Laporan", "Laporan", 'G'},
    {"Laporan", "DaftarKaryawan", "Daftar Karyawan", 'C'},
    {"Laporan", "DaftarAbsensi", "Daftar Absensi", 'C'},
    {"Laporan", "LaporanSlipGaji", "Daftar Slip Gaji", 'C'},
    {"Laporan", "CetakSlipGaji", "Cetak Slip Gaji", 'C'},
};

TEST_F(MainWindow, MenuTreeIsTheMenuTableWithTheSystemsOwnNodesInTheirOrder)
{
    // The tree is the table: every entry a node under its parent, siblings in table order;
    // the root bold and open with its own picture, groups "Menu", leaves "New".
    const std::vector<menuentries::MenuEntry>& entries = menuentries::Entries();
    EXPECT_EQ(tree()->NodeCount(), int(entries.size()));
    EXPECT_EQ(tree()->topLevelItemCount(), 1);
    QMap<QString, QStringList> children;
    for (const menuentries::MenuEntry& e : entries) {
        SCOPED_TRACE(e.key.toStdString());
        children[e.parent] << e.key;
        QTreeWidgetItem* node = tree()->Node(e.key);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->parent() ? TreeView::NodeKey(node->parent()) : QString(), e.parent);
        EXPECT_EQ(node->text(0), e.caption);
        const bool root = e.parent.isEmpty();
        EXPECT_EQ(TreeView::IsBold(node), root);
        EXPECT_EQ(node->isExpanded(), root);
        EXPECT_EQ(TreeView::NodeImage(node), root ? "Menus" : e.IsGroup() ? "Menu" : "New");
    }
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (!it.key().isEmpty()) {
            EXPECT_EQ(childKeys(it.key()), it.value()) << it.key().toStdString();
        }
    }

    // The system's own nodes are all there, each of its kind, in their order.
    QMap<QString, QStringList> systemChildren;
    for (const SystemNode& n : SystemMenu) {
        SCOPED_TRACE(n.key);
        systemChildren[QLatin1String(n.parent)] << QLatin1String(n.key);
        const auto e = std::find_if(entries.begin(), entries.end(),
                                    [&](const menuentries::MenuEntry& m) { return m.key == QLatin1String(n.key); });
        ASSERT_NE(e, entries.end());
        EXPECT_EQ(e->parent, QLatin1String(n.parent));
        EXPECT_EQ(e->caption, QLatin1String(n.caption));
        EXPECT_EQ(e->IsGroup() ? 'G' : e->IsListScreen() ? 'L' : 'C', n.kind);
    }
    for (auto it = systemChildren.begin(); it != systemChildren.end(); ++it) {
        if (it.key().isEmpty())
            continue;
        QStringList kept = childKeys(it.key());
        kept.removeIf([&](const QString& key) { return !it.value().contains(key); });
        EXPECT_EQ(kept, it.value()) << it.key().toStdString();
    }
}

TEST_F(MainWindow, GroupNodesOpenNothingAndAListLeafOpensOneScreen)
{
    TempDatabase db;
    gConnect = std::make_shared<rekamor::Connect>();
    ASSERT_TRUE(gConnect->Connect(db.connectionString(), 2));

    for (const char* group : {"a0", "Master Data", "Perusahaan", "System", "Laporan"})
        ClickNode(group);
    EXPECT_TRUE(gMainForm->MdiArea()->subWindowList().isEmpty());

    ClickNode("AbsenTipe");
    ASSERT_EQ(gMainForm->MdiArea()->subWindowList().size(), 1);
    QWidget* list = menudispatch::OpenScreen("AbsenTipe");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsFormLoaded("frmAbsenTipeList"));
    EXPECT_EQ(gToolbar->ActiveKey(), "frmAbsenTipeList");

    ClickNode("Perusahaan");
    ClickNode("AbsenTipe");
    EXPECT_EQ(gMainForm->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(menudispatch::OpenScreen("AbsenTipe"), list);
    EXPECT_EQ(gMainForm->MdiArea()->activeSubWindow()->widget(), list);

    // closing the list screen hands the toolbar back to the main window
    gMainForm->MdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    EXPECT_FALSE(IsFormLoaded("frmAbsenTipeList"));
    EXPECT_EQ(gToolbar->ActiveKey(), "frmMain");
    EXPECT_EQ(boxes.Count(), 0);
    gConnect.reset();
}

TEST_F(MainWindow, ACommandStillRunningIsNotStartedAgainAndThePointerIsReset)
{
    int runs = 0;
    menudispatch::RegisterCommand("TestLongRun", [&] {
        ++runs;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        menudispatch::Dispatch("TestLongRun");   // a click that arrives while it runs
    });
    tree()->AddNode("Laporan", "TestLongRun", "Test", "New");
    ClickNode("TestLongRun");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ClickNode("TestLongRun");
    EXPECT_EQ(runs, 2);

    // a command that fails ends quietly
    menudispatch::RegisterCommand("TestLongRun", [] { throw variant::VbError(5, "boom"); });
    ClickNode("TestLongRun");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(MainWindow, MenuPaneCloseButtonHidesItAndReleasesMain)
{
    gMainForm->mtMenus->CloseButton()->click();
    EXPECT_TRUE(gMainForm->mtMenus->isHidden());
    EXPECT_FALSE(bar()->Button("Main")->isChecked());
    click("Main");
    EXPECT_TRUE(gMainForm->mtMenus->isVisible());
}

TEST_F(MainWindow, MenuPaneOpensWideEnoughForEveryCaptionWhole)
{
    TreeView* t = tree();
    // Every node opened, as "*" on the root does.
    QApplication::setActiveWindow(gMainForm);
    t->setFocus();
    t->setCurrentItem(t->Node("a0"));
    QTest::keyClick(t, Qt::Key_Asterisk);
    QApplication::processEvents();
    for (QTreeWidgetItem* node : t->Nodes()) {
        if (node->childCount() > 0) {
            EXPECT_TRUE(node->isExpanded()) << node->text(0).toStdString();
        }
        EXPECT_EQ(node->toolTip(0), node->text(0));
    }
    // The widest caption, at its depth, fits the tree: nothing to scroll sideways.
    EXPECT_GE(t->viewport()->width(), t->header()->sectionSize(0));
    EXPECT_EQ(t->horizontalScrollBar()->maximum(), 0);
    const QTreeWidgetItem* deepest = t->Node("RinciPPh21");
    const QRect row = t->visualItemRect(deepest);
    EXPECT_LE(row.left() + t->fontMetrics().horizontalAdvance(deepest->text(0)), t->viewport()->width());
    EXPECT_GT(gMainForm->mtMenus->width(), ui::TwipsToPixelsX(2580));

    // The per-period amounts open from their own node, beside the tax tables.
    TempDatabase db;
    gConnect = std::make_shared<rekamor::Connect>();
    ASSERT_TRUE(gConnect->Connect(db.connectionString(), 2));
    t->setCurrentItem(t->Node("PeriodSC"));
    QTest::keyClick(t, Qt::Key_Return);
    ASSERT_EQ(gMainForm->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(gMainForm->MdiArea()->activeSubWindow()->widget()->objectName(), "frmPeriodSCList");
    gMainForm->MdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    EXPECT_EQ(boxes.Count(), 0);
    gConnect.reset();
}

// ---- placement -----------------------------------------------------------------------

// A first start opens at the default place, at least at the design size (6500 twips = 433
// pixels) and large enough to show the status bar's texts and the menu tree's rows whole.
TEST_F(MainWindow, FirstStartUsesTheDefaultPlacement)
{
    EXPECT_EQ(gMainForm->pos(), QPoint(67, 67));
    EXPECT_GE(gMainForm->width(), 433);
    EXPECT_GE(gMainForm->height(), 433);
    gMainForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gMainForm));
    for (int i = 1; i <= 3; ++i) {
        const QLabel* panel = gMainForm->sbStatusBar->Panel(i);
        EXPECT_GE(panel->width(), panel->sizeHint().width()) << i << " " << panel->text().toStdString();
    }
    TreeView* tree = gMainForm->mtMenus->MenuTreeView();
    const QRect room = tree->viewport()->rect();
    for (QTreeWidgetItem* node : tree->Nodes()) {
        if (node->parent() && !node->parent()->isExpanded())
            continue;
        EXPECT_TRUE(room.contains(tree->visualItemRect(node))) << node->text(0).toStdString();
    }
}

TEST_F(MainWindow, PlacementIsStoredOnCloseAndRestoredAtTheNextStart)
{
    gMainForm->move(100, 120);
    gMainForm->resize(500, 400);
    ASSERT_TRUE(gMainForm->close());
    EXPECT_EQ(ui::GetSetting("Salvora", "Settings", "MainLeft"), "1500");
    EXPECT_EQ(ui::GetSetting("Salvora", "Settings", "MainTop"), "1800");
    EXPECT_EQ(ui::GetSetting("Salvora", "Settings", "MainWidth"), "7500");
    EXPECT_EQ(ui::GetSetting("Salvora", "Settings", "MainHeight"), "6000");

    frmMain next;
    next.Load();
    EXPECT_EQ(next.pos(), QPoint(100, 120));
    EXPECT_EQ(next.size(), QSize(500, 400));
}

// A placement in the settings store as texts, twips.
struct StoredPlacement {
    const char* left;
    const char* top;
    const char* width;
    const char* height;
    void store() const
    {
        ui::SaveSetting("Salvora", "Settings", "MainLeft", left);
        ui::SaveSetting("Salvora", "Settings", "MainTop", top);
        ui::SaveSetting("Salvora", "Settings", "MainWidth", width);
        ui::SaveSetting("Salvora", "Settings", "MainHeight", height);
    }
};

TEST_F(MainWindow, ADamagedPlacementGivesTheDefaultsAndTheMenuTreeIsStillBuilt)
{
    // A size that cannot be read is no stored size: the window opens as at a first start.
    const QSize firstStart = gMainForm->size();
    const struct {
        StoredPlacement stored;
        QSize size;
    } cases[] = {{{"abc", "1000", "6500", "6500"}, {433, 433}},   // not a number
                 {{"1000", "1000", "", "6500"}, firstStart},      // empty
                 {{"1000", "1000", "0", "-50"}, firstStart}};     // no size
    for (const auto& [c, size] : cases) {
        c.store();
        frmMain window;
        window.Load();
        EXPECT_EQ(window.pos(), QPoint(67, 67)) << c.left << " " << c.width;
        EXPECT_EQ(window.size(), size) << c.left << " " << c.width;
        EXPECT_EQ(window.mtMenus->MenuTreeView()->NodeCount(), int(menuentries::Entries().size()));
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(MainWindow, APlacementLargerThanTheScreenOrOffItIsBroughtOntoIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        StoredPlacement stored;
        QSize size;   // 6500 twips = 433 pixels; a larger one shrinks to the screen
    };
    const Case cases[] = {{{"900000", "900000", "6500", "6500"}, {433, 433}},   // off to the bottom right
                          {{"-90000", "1000", "6500", "6500"}, {433, 433}},     // off to the left
                          {{"-500", "-500", "6500", "6500"}, {433, 433}},       // partly off
                          {{"0", "0", "999999", "999999"}, screen.size()}};     // larger than the screen
    for (const Case& c : cases) {
        c.stored.store();
        frmMain window;
        window.Load();
        EXPECT_TRUE(screen.contains(QRect(window.pos(), window.size()))) << c.stored.left << " " << c.stored.width;
        EXPECT_EQ(window.size(), c.size) << c.stored.left << " " << c.stored.width;
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(MainWindow, AMinimisedWindowKeepsTheLastNormalPlacement)
{
    ui::SaveSetting("Salvora", "Settings", "MainLeft", "3000");
    gMainForm->showMinimized();
    ASSERT_TRUE(gMainForm->isMinimized());
    gMainForm->close();
    EXPECT_EQ(ui::GetSetting("Salvora", "Settings", "MainLeft"), "3000");
    EXPECT_TRUE(ui::GetSetting("Salvora", "Settings", "MainWidth").isEmpty());
}

// A screen whose close question was answered Cancel.
class StaysOpen : public QWidget {
protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

TEST_F(MainWindow, AScreenThatStaysOpenStopsTheExit)
{
    auto* screen = new StaysOpen;
    gMainForm->ShowChild(screen);
    gMainForm->mnuFileExit->trigger();
    EXPECT_TRUE(gMainForm->isVisible());
    EXPECT_TRUE(ui::GetSetting("Salvora", "Settings", "MainLeft").isEmpty());
    delete screen;
}

// ---- status bar and menus ----------------------------------------------------------------

TEST_F(MainWindow, StatusBarShowsTextDateAndTime)
{
    StatusBar* status = gMainForm->sbStatusBar;
    EXPECT_EQ(status->Panel(1)->text(), "Click -Form- on the toolbar to drill down");
    EXPECT_EQ(status->Panel(1)->toolTip(), "Click -Form- on the toolbar to drill down");
    gMainForm->SetStatus("Loading Data...");
    EXPECT_EQ(status->Panel(1)->text(), "Loading Data...");
    gMainForm->SetStatus("");
    EXPECT_EQ(status->Panel(1)->text(), "Ready");
    EXPECT_EQ(status->Panel(2)->text(), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    EXPECT_FALSE(status->Panel(3)->text().isEmpty());

    gMainForm->mnuViewStatusBar->trigger();
    EXPECT_TRUE(status->isHidden());
    EXPECT_FALSE(gMainForm->mnuViewStatusBar->isChecked());
    gMainForm->mnuViewStatusBar->trigger();
    EXPECT_FALSE(status->isHidden());
    EXPECT_EQ(status->Panel(1)->text(), "Ready");
}

TEST_F(MainWindow, MenuBarItemsAndHelpContents)
{
    EXPECT_EQ(gMainForm->mnuFileNew->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(gMainForm->mnuFileOpen->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(gMainForm->mnuHelpAbout->text(), "&About ");
    gMainForm->mnuHelpSearchForHelpOn->trigger();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt,
              "Bantuan tidak dapat ditampilkan: program ini tidak punya file bantuan.");
    EXPECT_EQ(boxes.Last().buttons, ui::vbInformation);
    EXPECT_EQ(boxes.Last().title, "DATA");
}

// ---- About box -------------------------------------------------------------------------

TEST_F(MainWindow, HelpOpensTheAboutBoxWhichEnterAndEscapeClose)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QString title, version;
        bool closed = false;
        WhenShown<frmAbout>([&](frmAbout* about) {
            title = about->lblTitle->text();
            version = about->lblVersion->text();
            QTest::keyClick(about, key);
            closed = !about->isVisible();
        });
        click("Help");
        EXPECT_EQ(title, "Salvora");
        EXPECT_EQ(version, "Version 1.0.0");
        EXPECT_TRUE(closed);
    }
}

class SysInfo : public ::testing::Test {
protected:
    void SetUp() override { ui::SetRegistryFile(dir.filePath("registry.ini")); }
    void TearDown() override { ui::SetRegistryFile(QString()); }
    void writeRegistry(const QString& text)
    {
        QFile f(dir.filePath("registry.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QTemporaryDir dir;
    ui::ScopedMsgBoxResponder boxes;
    ui::ScopedLaunchRecorder launches;
};

TEST_F(SysInfo, UnavailableWithoutARegistryPlace)
{
    frmAbout about;
    about.cmdSysInfo->click();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Informasi sistem tidak tersedia saat ini.");
    EXPECT_EQ(boxes.Last().buttons, ui::vbOKOnly);
    EXPECT_TRUE(boxes.Last().title.isEmpty());
    EXPECT_TRUE(launches.Calls().empty());
}

TEST_F(SysInfo, UnavailableWhenTheFolderLacksTheProgram)
{
    writeRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\nMSINFO=" + dir.path() + "\n");
    frmAbout about;
    about.StartSysInfo();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Informasi sistem tidak tersedia saat ini.");
}

TEST_F(SysInfo, StartsTheProgramTheRegistryNames)
{
    // the folder place, then the path place over an over-long value
    QFile exe(dir.filePath("MSINFO32.EXE"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    writeRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\nPATH=" + QString(1100, 'x') +
                  "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\nMSINFO=" + dir.path() + "\n");
    frmAbout about;
    about.StartSysInfo();
    ASSERT_EQ(launches.Calls().size(), 1u);
    EXPECT_EQ(launches.Calls()[0].program, dir.filePath("MSINFO32.EXE"));

    writeRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\nPATH=/usr/bin/sys info\n");
    about.StartSysInfo();
    ASSERT_EQ(launches.Calls().size(), 2u);
    EXPECT_EQ(launches.Calls()[1].program, "/usr/bin/sys info");
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
