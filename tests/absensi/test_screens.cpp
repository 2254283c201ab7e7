// The main window, the card editor, the shift plan, the attendance browser and the text
// reports, driven through their controls on a real database.
#include "terminal_fixture.h"

#include "browser.h"
#include "cardstore.h"
#include "cardeditor.h"
#include "cardfigures.h"
#include "mainwindow.h"
#include "reports.h"
#include "runlock.h"
#include "shiftplan.h"
#include "gridcelleditor.h"
#include "selekta.h"
#include "ui/launch.h"
#include "ui/msgbox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QHeaderView>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTest>

using namespace pindalo;
using namespace pindalo::test;

class ScreenTest : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        m_checkCardTables = true;
        SetClockForTests([this] { return m_now; });
        AddEmployee(QStringLiteral("E02"), QStringLiteral("Citra"), QStringLiteral("ADM"), QStringLiteral("V2"));
        AddEmployee(QStringLiteral("E01"), QStringLiteral("Budi"), QStringLiteral("PRD"), QStringLiteral("V1"));
        AddUser(QStringLiteral("boss"), QStringLiteral("Rahasia"), true);
    }
    void Card(const char* tcid, const char* nip, const char* status, const char* day, const char* in, const char* out,
              const char* remark = "")
    {
        Exec(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, Keterangan) VALUES (?,?,?,?)"),
             {Variant(tcid), Variant(nip), Variant(status), Variant(remark)});
        Exec(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIN, TimeOUT) VALUES (?,?,?,?)"),
             {Variant(tcid), Variant(day).toDate(), *in ? Variant(in).toDate() : Variant::null(),
              *out ? Variant(out).toDate() : Variant::null()});
    }
    QDateTime m_now{QDate(2024, 5, 14), QTime(10, 0, 0)};
};

TEST_F(ScreenTest, MainWindowShowsTheDaysSheetAndClosesItForSupervisors)
{
    Card("T20240514E01", "E01", "IN", "5/14/2024", "5/14/2024 9:59:15", "");
    MainWindow w;
    ASSERT_TRUE(w.Load());
    w.timer()->stop();
    w.RefreshDayGrid();   // the next even tick's work
    QTableWidget* grid = w.grid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("Budi"));   // by name
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("PRD/V1"));
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("IN"));
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("09:59:15"));
    EXPECT_EQ(grid->item(0, 6)->text(), QStringLiteral("0:00"));   // 45 seconds: H:MM from the first second
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("A"));
    EXPECT_EQ(Child<QLineEdit>(&w, "txtTCID")->text(), QStringLiteral("T20240514"));

    // Tab 5 with extension 2 builds T20240505-2 (the period is always the current month).
    Child<QLineEdit>(&w, "txtExt")->setEnabled(true);
    w.TabClicked(4);
    EXPECT_EQ(Child<QLineEdit>(&w, "txtTCID")->text(), QStringLiteral("T20240505"));
    Child<QLineEdit>(&w, "txtExt")->setText(QStringLiteral(" 2 "));
    EXPECT_EQ(Child<QLineEdit>(&w, "txtTCID")->text(), QStringLiteral("T20240505-2"));
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("A"));
    w.UpDownClicked(true);
    EXPECT_EQ(Child<QLineEdit>(&w, "txtTCID")->text(), QStringLiteral("T20240506"));
    EXPECT_EQ(Child<QLineEdit>(&w, "txtExt")->text(), QString());
    w.TabClicked(13);

    // Closing the sheet needs a supervisor; then F2 opens no dialog and the notice shows.
    ui::ScopedMsgBoxResponder boxes;
    AnswerLogin(nullptr);
    w.CloseSheet();
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardMaster")), QStringLiteral("0"));
    AnswerLogin("boss", "Rahasia");
    w.CloseSheet();
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardMaster where TCID='T20240514'")), QStringLiteral("1"));
    w.show();
    KeyClick(&w, Qt::Key_F2);
    EXPECT_FALSE(Child<QLabel>(&w, "picCloseTcid")->isHidden());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    AnswerLogin("boss", "Rahasia");
    w.ReopenSheet();
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardMaster where TCID='T20240514'")), QStringLiteral("0"));
    w.RefreshDayGrid();
    EXPECT_TRUE(Child<QLabel>(&w, "picCloseTcid")->isHidden());
    EXPECT_EQ(boxes.Count(), 0);
}

// Every department and NIP reads whole, the longest on the last row too.
TEST_F(ScreenTest, MainWindowShowsEveryDepartmentAndNipWhole)
{
    AddEmployee(QStringLiteral("E1234567890"), QStringLiteral("Zainal"), QStringLiteral("GUDANG-TIMUR-WWW"), QStringLiteral("V3"));
    MainWindow w;
    ASSERT_TRUE(w.Load());
    w.timer()->stop();
    QTableWidget* grid = w.grid();
    ASSERT_EQ(grid->rowCount(), 3);
    ASSERT_EQ(grid->item(2, 1)->text(), QStringLiteral("GUDANG-TIMUR-WWW/V3"));
    for (int c : {1, 2})
        EXPECT_GE(grid->columnWidth(c), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c)) << c;
}

TEST_F(ScreenTest, MainWindowRefreshShowsEveryCardStateOnItsRow)
{
    m_checkCardTables = false;   // E06's clock-time row without its card is a broken state shown on purpose
    AddEmployee(QStringLiteral("E03"), QStringLiteral("Dewi"), QStringLiteral("PRD"), QStringLiteral("V1"));
    AddEmployee(QStringLiteral("E04"), QStringLiteral("Eka"), QStringLiteral("PRD"), QStringLiteral("V2"));
    AddEmployee(QStringLiteral("E05"), QStringLiteral("Fajar"), QStringLiteral("ADM"), QStringLiteral("V1"));
    AddEmployee(QStringLiteral("E06"), QStringLiteral("Gita"), QStringLiteral("ADM"), QStringLiteral("V2"));
    Card("T20240514E01", "E01", "IN", "5/14/2024", "5/14/2024 8:30", "");
    Card("t20240514e03", "E03", "OUT", "5/14/2024", "5/14/2024 7:45", "5/14/2024 16:15:30");   // codes match without case
    // worked out without overtime: the stamps of no overtime show nothing
    Exec(QStringLiteral("UPDATE TimeCardDetail SET TimeInOT=?, TimeOutOT=? WHERE TCID='t20240514e03'"),
         {Variant("1/1/1900").toDate(), Variant("1/1/1900").toDate()});
    Card("T20240514E04", "E04", "OUT", "5/14/2024", "5/14/2024 8:00", "5/14/2024 17:00");
    Exec(QStringLiteral("UPDATE TimeCardDetail SET TimeInOT=?, TimeOutOT=? WHERE TCID='T20240514E04'"),
         {Variant("5/14/2024 18:00").toDate(), Variant("5/14/2024 20:45").toDate()});
    Card("T20240513E05", "E05", "OUT", "5/13/2024", "5/13/2024 8:00", "5/13/2024 17:00");   // another day's sheet
    Exec(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIN) VALUES (?,?,?)"),   // a card without its header
         {Variant("T20240514E06"), Variant("5/14/2024").toDate(), Variant("5/14/2024 8:00").toDate()});
    MainWindow w;
    ASSERT_TRUE(w.Load());
    w.timer()->stop();
    w.RefreshDayGrid();
    static const char* expected[6][10] = {
        {"IN", "PRD/V1", "E01", "Budi", "08:30:00", "", "1:30", "", "", "0:00"},
        {"A", "ADM/V2", "E02", "Citra", "", "", "", "", "", ""},
        {"OUT", "PRD/V1", "E03", "Dewi", "07:45:00", "16:15:30", "8:30", "", "", "0:00"},
        {"OUT", "PRD/V2", "E04", "Eka", "08:00:00", "17:00:00", "9:00", "18:00:00", "20:45:00", "2:45"},
        {"A", "ADM/V1", "E05", "Fajar", "", "", "", "", "", ""},
        {"A", "ADM/V2", "E06", "Gita", "", "", "", "", "", ""},   // a clock-time row without its card is nobody's card
    };
    QTableWidget* grid = w.grid();
    ASSERT_EQ(grid->rowCount(), 6);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 10; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << ", column " << c);
            // a cell without an item shows as empty
            const QTableWidgetItem* item = grid->item(r, c);
            EXPECT_EQ(item ? item->text() : QString(), QString::fromLatin1(expected[r][c]));
        }
    // The timer's refresh keeps the row the user is on.
    grid->setCurrentCell(2, 3);
    w.RefreshDayGrid();
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(w.vTanggal, QDate(2024, 5, 14));
}

// Clock times typed as a time of day alone are on the sheet's day, as the card rule reads
// them when it prices the card: the row shows them and the hours between them.
TEST_F(ScreenTest, MainWindowShowsTimesOfDayStoredAloneOnTheSheetsDay)
{
    Card("T20240514E01", "E01", "OUT", "5/14/2024", "7:50", "17:10");
    MainWindow w;
    ASSERT_TRUE(w.Load());
    w.timer()->stop();
    w.RefreshDayGrid();
    QTableWidget* grid = w.grid();
    ASSERT_EQ(grid->item(0, 2)->text(), QStringLiteral("E01"));
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("07:50:00"));
    EXPECT_EQ(grid->item(0, 5)->text(), QStringLiteral("17:10:00"));
    EXPECT_EQ(grid->item(0, 6)->text(), QStringLiteral("9:20"));
}

// Each refresh leaves unchanged rows alone: whatever changed between two refreshes must
// still reach its row.
TEST_F(ScreenTest, MainWindowRefreshFollowsWhatChangedSinceTheLastOne)
{
    m_checkCardTables = false;   // Budi leaves the employee table and his card stays, on purpose
    Card("T20240514E01", "E01", "IN", "5/14/2024", "5/14/2024 8:30", "");
    MainWindow w;
    ASSERT_TRUE(w.Load());
    w.timer()->stop();
    w.show();
    QTableWidget* grid = w.grid();
    const auto row = [grid](int r) {
        QStringList texts;
        for (int c = 0; c < 10; ++c)
            texts << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return texts.join(QLatin1Char('|')).toStdString();   // readable when it fails
    };
    w.RefreshDayGrid();
    EXPECT_EQ(row(0), "IN|PRD/V1|E01|Budi|08:30:00||1:30|||0:00");
    EXPECT_EQ(row(1), "A|ADM/V2|E02|Citra||||||");

    // An open card's hours follow the clock: 8:30 to 10:45:30 is 2:15.
    m_now = QDateTime(QDate(2024, 5, 14), QTime(10, 45, 30));
    w.RefreshDayGrid();
    EXPECT_EQ(row(0), "IN|PRD/V1|E01|Budi|08:30:00||2:15|||0:00");

    // Clocked out by another terminal at 16:15 (8:30 to 16:15 is 7:45); a closed card's
    // hours stay when the clock moves on. Citra clocks in at 9:00 (2:30 by 11:30).
    Exec(QStringLiteral("UPDATE TimeCardHeader SET Status='OUT' WHERE TCID='T20240514E01'"));
    Exec(QStringLiteral("UPDATE TimeCardDetail SET TimeOUT=? WHERE TCID='T20240514E01'"), {Variant("5/14/2024 16:15").toDate()});
    Card("T20240514E02", "E02", "IN", "5/14/2024", "5/14/2024 9:00", "");
    w.RefreshDayGrid();
    m_now = QDateTime(QDate(2024, 5, 14), QTime(11, 30));
    w.RefreshDayGrid();
    EXPECT_EQ(row(0), "OUT|PRD/V1|E01|Budi|08:30:00|16:15:00|7:45|||0:00");
    EXPECT_EQ(row(1), "IN|ADM/V2|E02|Citra|09:00:00||2:30|||0:00");

    // Sorting by NIP fills the grid again in the same order, status "A" first; the next
    // refresh puts every status back.
    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2));
    ASSERT_EQ(w.OrderBy(), QStringLiteral(" ORDER BY [NIP]"));
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("A"));
    w.RefreshDayGrid();
    EXPECT_EQ(row(0), "OUT|PRD/V1|E01|Budi|08:30:00|16:15:00|7:45|||0:00");
    EXPECT_EQ(row(1), "IN|ADM/V2|E02|Citra|09:00:00||2:30|||0:00");

    // The employees change under the grid: Budi leaves the table (his row reads his card on
    // its own, now corrected to 17:00, 8:30 hours) and Dewi joins (no row until the grid is
    // filled again).
    AddEmployee(QStringLiteral("E03"), QStringLiteral("Dewi"), QStringLiteral("PRD"), QStringLiteral("V1"));
    Exec(QStringLiteral("DELETE FROM Employee WHERE NIP='E01'"));
    Exec(QStringLiteral("UPDATE TimeCardDetail SET TimeOUT=? WHERE TCID='T20240514E01'"), {Variant("5/14/2024 17:00").toDate()});
    w.RefreshDayGrid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(row(0), "OUT|PRD/V1|E01|Budi|08:30:00|17:00:00|8:30|||0:00");
    EXPECT_EQ(row(1), "IN|ADM/V2|E02|Citra|09:00:00||2:30|||0:00");

    // Another day's sheet and back.
    w.TabClicked(12);
    EXPECT_EQ(row(1), "A|ADM/V2|E02|Citra||||||");
    w.TabClicked(13);
    EXPECT_EQ(row(0), "OUT|PRD/V1|E01|Budi|08:30:00|17:00:00|8:30|||0:00");
    EXPECT_EQ(row(1), "IN|ADM/V2|E02|Citra|09:00:00||2:30|||0:00");
}

TEST_F(ScreenTest, MainWindowOpensTheClockDialogOnTheCurrentRow)
{
    AddUser(QStringLiteral("E01"), QStringLiteral("budi1"), false);
    MainWindow w;
    ASSERT_TRUE(w.Load());
    w.timer()->stop();
    w.grid()->setCurrentCell(0, 2);
    WhenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txtNIK"))->text(), QStringLiteral("E01"));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("budi1"));
        KeyClick(dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword")), Qt::Key_Return);
        static_cast<QDialog*>(dialog)->accept();
    });
    w.show();
    KeyClick(&w, Qt::Key_F2);
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where TCID='T20240514E01'")), QStringLiteral("IN"));
    w.RefreshDayGrid();
    EXPECT_EQ(w.grid()->item(0, 0)->text(), QStringLiteral("IN"));

    // Another day's sheet: browsing is free, a clock-in there needs the supervisor.
    w.TabClicked(12);
    EXPECT_EQ(w.vTanggal, QDate(2024, 5, 13));
    ui::ScopedMsgBoxResponder boxes;
    AnswerLogin(nullptr);
    KeyClick(&w, Qt::Key_F2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader where TCID='T20240513E01'")), QStringLiteral("0"));
    WhenModal([](QWidget* login) {
        login->findChild<QLineEdit*>(QStringLiteral("txtUsername"))->setText(QStringLiteral("boss"));
        login->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("Rahasia"));
        // The clock dialog comes once the login has gone.
        WhenModal([](QWidget* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("budi1"));
            KeyClick(dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword")), Qt::Key_Return);
            static_cast<QDialog*>(dialog)->accept();
        }, login);
        KeyClick(login, Qt::Key_F6);
    });
    KeyClick(&w, Qt::Key_F2);
    // The card is the 13th's, clocked in at the time offered on that day (the shift's start),
    // never the present time of the 14th.
    EXPECT_EQ(Value(QStringLiteral("select Tanggal from TimeCardDetail where TCID='T20240513E01'")), QStringLiteral("5/13/2024"));
    EXPECT_EQ(Value(QStringLiteral("select TimeIN from TimeCardDetail where TCID='T20240513E01'")),
              QStringLiteral("5/13/2024 8:00:00 AM"));
    EXPECT_EQ(boxes.Count(), 2);   // each time the reason for the login
}

TEST_F(ScreenTest, CardEditorSavesDecimalNormalHoursAndOnlyTickedTimes)
{
    Card("T20240514E01", "E01", "OUT", "5/14/2024", "5/14/2024 8:00", "5/14/2024 17:00");
    CardEditor editor;
    editor.txtTCID->setText(QStringLiteral("T20240514E01"));
    editor.txtNIK->setText(QStringLiteral("E01"));
    editor.LoadCard();
    EXPECT_EQ(editor.txtTIN->dateTime(), QDateTime(QDate(2024, 5, 14), QTime(8, 0)));
    editor.txtStatus->setEditText(QStringLiteral("XYZ"));   // saved as typed
    editor.txtNAmount->setText(QStringLiteral("1,500,000"));
    editor.cmdSimpan->click();
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader")), QStringLiteral("XYZ"));
    EXPECT_EQ(Value(QStringLiteral("select NormalHours from TimeCardHeader")), QString());   // unticked: untouched
    EXPECT_EQ(Value(QStringLiteral("select NormalAmount from TimeCardHeader")), QStringLiteral("1500000"));
    EXPECT_EQ(Value(QStringLiteral("select TimeIN from TimeCardDetail")), QStringLiteral("5/14/2024 8:00:00 AM"));

    // A new card gets both rows; 7 h 20 is 7.3333 hours.
    CardEditor fresh;
    fresh.txtTCID->setText(QStringLiteral("T20240515E02"));
    fresh.txtNIK->setText(QStringLiteral("E02"));
    fresh.txtTanggal->setDate(QDate(2024, 5, 15));
    for (QLineEdit* amount : {fresh.txtNAmount, fresh.txtOTAmount})   // as the browser fills a new card's
        amount->setText(QStringLiteral("0"));
    fresh.chkTimeIO->setChecked(true);
    fresh.txtTIN->setDateTime(QDateTime(QDate(2024, 5, 15), QTime(8, 0)));
    fresh.txtTOUT->setDateTime(QDateTime(QDate(2024, 5, 15), QTime(15, 20)));
    fresh.cmdSimpan->click();
    EXPECT_EQ(Value(QStringLiteral("select NormalHours from TimeCardHeader where TCID='T20240515E02'")), QStringLiteral("7.3333"));
    EXPECT_EQ(Value(QStringLiteral("select Tanggal from TimeCardDetail where TCID='T20240515E02'")), QStringLiteral("5/15/2024"));

    // Opened again, the hours read as the day grid shows them (H:MM) from the decimal hours
    // stored: 7.3333 is 7:20.
    fresh.LoadCard();
    EXPECT_EQ(fresh.txtNHrs->text(), QStringLiteral("7:20"));
    editor.LoadCard();
    EXPECT_EQ(editor.txtNHrs->text(), QString());
}

// The card editor against the payroll of the card's period: refused while it runs in
// another program, nothing written; kept and told once the employee's pay check is made.
TEST_F(ScreenTest, CardEditorIsRefusedWhileThePayrollRunsAndToldAfterThePayCheckIsMade)
{
    Exec(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
                        "(1, #2024-05-01#, #2024-05-31#, '202405')"));
    Card("T20240514E01", "E01", "OUT", "5/14/2024", "5/14/2024 8:00", "5/14/2024 17:00");
    ui::ScopedMsgBoxResponder boxes;
    const auto markAbsent = [] {
        CardEditor editor;
        editor.txtTCID->setText(QStringLiteral("T20240514E01"));
        editor.txtNIK->setText(QStringLiteral("E01"));
        editor.LoadCard();
        editor.txtStatus->setEditText(QStringLiteral("A"));
        editor.cmdSimpan->click();
    };
    const auto status = [this] { return Value(QStringLiteral("select Status from TimeCardHeader")); };
    {
        const RunLock payroll(m_db.path(), QStringLiteral("202405"), RunLock::Job::Payroll);
        ASSERT_TRUE(payroll.Held());
        markAbsent();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Generate slip gaji periode 202405 sedang berjalan di program lain. "
                                                      "Tunggu sampai selesai.\nKartu T20240514E01 tidak disimpan."));
        EXPECT_EQ(status(), QStringLiteral("OUT"));
    }
    Exec(QStringLiteral("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES "
                        "('202405-0001', 'E01', '202405', #2024-05-01#, #2024-05-31#)"));
    boxes.ClearCalls();
    markAbsent();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt,
              QStringLiteral("Perubahan kartu T20240514E01 (NIP E01, 14/05/2024) disimpan, tetapi slip gaji 202405-0001 periode 202405 "
                             "sudah dibuat dan tidak memuat perubahan ini.\nSupaya terbayar: Generate Slip Gaji periode 202405 lagi. Hanya slip gaji yang tidak sama dengan kartunya yang "
                             "dibuat ulang (hanya angka dari kartu absen dan totalnya yang berubah; nilai lain yang ada di slip "
                             "gaji tetap), dan karyawan yang belum punya slip gaji dibuatkan."));
    EXPECT_EQ(status(), QStringLiteral("A"));
}

// Budi (E01, 150,000 a day) worked 08:00-17:00 on 14 May 2024, his card stored at 150,000
// for 9 hours; May's pay check is made. The supervisor marks the day A and presses Simpan:
// the box that says the pay check does not hold the change is read beside the card as
// saved, nothing paid for the day (0), never beside the 150,000 it opened with.
TEST_F(ScreenTest, CardEditorShowsTheCardAsSavedBeforeItsWordsAboutIt)
{
    Exec(QStringLiteral("UPDATE Employee SET GP = 150000, EmpType = 'HRN' WHERE NIP = 'E01'"));
    Exec(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
                        "(1, #2024-05-01#, #2024-05-31#, '202405')"));
    Card("T20240514E01", "E01", "OUT", "5/14/2024", "5/14/2024 8:00", "5/14/2024 17:00");
    Exec(QStringLiteral("UPDATE TimeCardHeader SET NormalAmount = 150000, NormalHours = 9"));
    Exec(QStringLiteral("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES "
                        "('202405-0001', 'E01', '202405', #2024-05-01#, #2024-05-31#)"));
    CardEditor editor;
    editor.txtTCID->setText(QStringLiteral("T20240514E01"));
    editor.txtNIK->setText(QStringLiteral("E01"));
    editor.LoadCard();
    ASSERT_EQ(editor.txtNAmount->text(), QStringLiteral("150000"));
    QStringList shownAtTheBox;
    const ui::MsgBoxResponder before = ui::SetMsgBoxResponder([&](const ui::MsgBoxCall& call) {
        shownAtTheBox << call.prompt.section(QLatin1Char('('), 0, 0) + QStringLiteral("| ") + editor.txtNAmount->text();
        return ui::vbOK;
    });
    const auto restore = qScopeGuard([&] { ui::SetMsgBoxResponder(before); });
    editor.show();
    editor.txtStatus->setFocus();
    editor.txtStatus->lineEdit()->selectAll();
    QTest::keyClicks(editor.txtStatus->lineEdit(), QStringLiteral("A"));
    editor.cmdSimpan->setFocus();
    KeyClick(editor.cmdSimpan, Qt::Key_Space);
    EXPECT_EQ(shownAtTheBox.join(QLatin1Char('\n')),
              QStringLiteral("Perubahan kartu T20240514E01 | 0"));
    EXPECT_EQ(Value(QStringLiteral("select NormalAmount from TimeCardHeader")), QStringLiteral("0"));
}

// At its start the day's grid has a current row, shown selected: Budi's, the first by name.
// Down goes on to Citra's, the next.
TEST_F(ScreenTest, TheDaysGridOpensWithItsCurrentRowShown)
{
    MainWindow w;
    ASSERT_TRUE(w.Load());
    w.timer()->stop();
    w.show();
    QTableWidget* grid = w.grid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("E01"));
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    grid->setFocus();
    KeyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(1, QModelIndex()));
    EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("E02"));
}

TEST_F(ScreenTest, CardEditorKeepsTheMealAllowanceOfTheCard)
{
    // Opened from the browser and from the main window, a save of a remark keeps the card's
    // meal flag: the box opens with the stored flag.
    m_now = QDateTime(QDate(2024, 5, 14), QTime(18, 0));
    Card("T20240514E01", "E01", "OUT", "5/14/2024", "5/14/2024 8:00", "5/14/2024 17:00");
    Exec(QStringLiteral("UPDATE TimeCardDetail SET BeriUangMakan=-1"));
    const auto editAndSave = [](const char* remark) {
        WhenModal([remark](QWidget* dialog) {
            auto* editor = static_cast<CardEditor*>(dialog);
            EXPECT_TRUE(editor->chkUangMakan->isChecked());
            editor->txtKeterangan->setFocus();
            editor->txtKeterangan->clear();
            TypeText(editor->txtKeterangan, QString::fromLatin1(remark));
            editor->cmdSimpan->click();
        });
    };
    AttendanceBrowser b;
    b.show();
    b.RefreshRecord();
    ASSERT_EQ(b.grid->item(0, 1)->text(), QStringLiteral("E01"));
    editAndSave("lembur");
    DoubleClickCell(b.grid, 0, 0);
    EXPECT_EQ(Value(QStringLiteral("select Keterangan from TimeCardHeader")), QStringLiteral("lembur"));
    EXPECT_EQ(Value(QStringLiteral("select BeriUangMakan from TimeCardDetail")), QStringLiteral("True"));

    MainWindow w;
    ASSERT_TRUE(w.Load());
    w.timer()->stop();
    w.vAdminMode = true;
    w.RefreshDayGrid();
    ASSERT_EQ(w.grid()->item(0, 2)->text(), QStringLiteral("E01"));
    editAndSave("ok");
    DoubleClickCell(w.grid(), 0, 3);
    EXPECT_EQ(Value(QStringLiteral("select Keterangan from TimeCardHeader")), QStringLiteral("ok"));
    EXPECT_EQ(Value(QStringLiteral("select BeriUangMakan from TimeCardDetail")), QStringLiteral("True"));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader")), QStringLiteral("1"));
}

// The terminal by keys: F3, the key the admin button's label names, asks the supervisor's
// login and then opens the admin panel; in admin mode Enter on a row of the day's grid opens
// that employee's card, as a double click does.
TEST_F(ScreenTest, F3OpensTheAdminLoginAndEnterOpensTheCardOfTheRow)
{
    m_now = QDateTime(QDate(2024, 5, 14), QTime(18, 0));
    Card("T20240514E01", "E01", "OUT", "5/14/2024", "5/14/2024 8:00", "5/14/2024 17:00");
    MainWindow w;
    ASSERT_TRUE(w.Load());
    w.timer()->stop();
    w.RefreshDayGrid();
    w.show();
    ASSERT_TRUE(Child<QPushButton>(&w, "cmdButtons_2")->text().contains(QStringLiteral("F3")));
    QStringList opened;
    WhenModal([&opened](QWidget* login) {
        opened << login->objectName();
        login->findChild<QLineEdit*>(QStringLiteral("txtUsername"))->setText(QStringLiteral("boss"));
        login->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("Rahasia"));
        WhenModal([&opened](QWidget* panel) {
            opened << panel->objectName();
            static_cast<QDialog*>(panel)->reject();
        }, login);
        KeyClick(login, Qt::Key_F6);
    });
    KeyClick(&w, Qt::Key_F3);
    EXPECT_EQ(opened.join(QLatin1Char(' ')), QStringLiteral("frmLogin frmSetting"));

    w.vAdminMode = true;
    ASSERT_EQ(w.grid()->item(0, 2)->text(), QStringLiteral("E01"));
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    w.grid()->setFocus();
    w.grid()->setCurrentCell(0, 3);
    ASSERT_EQ(QApplication::focusWidget(), w.grid());
    QString card;
    WhenModal([&card](QWidget* dialog) {
        auto* editor = qobject_cast<CardEditor*>(dialog);
        card = editor ? editor->txtTCID->text() : dialog->objectName();
        static_cast<QDialog*>(dialog)->reject();
    });
    KeyClick(&w, Qt::Key_Return);
    EXPECT_EQ(card, QStringLiteral("T20240514E01"));
}

TEST_F(ScreenTest, ShiftPlanStoresTypedCodesAndRefusesWhatIsNoPlan)
{
    m_now = QDateTime(QDate(2024, 4, 10), QTime(9, 0));
    Exec(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('M1', #1899-12-30 07:00:00#, #1899-12-30 15:00:00#)"));
    Exec(QStringLiteral("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('E01', #2024-04-03#, 'S2')"));
    ShiftPlan plan;
    plan.show();
    EXPECT_EQ(plan.txtPeriode()->text(), QStringLiteral("202404"));
    QTableWidget* grid = plan.grid();
    const int budi = grid->item(0, 1)->text() == QStringLiteral("E01") ? 0 : 1;
    EXPECT_EQ(grid->item(budi, 5), nullptr);   // plans appear only after Refresh
    plan.LoadPlans();
    EXPECT_EQ(grid->item(budi, 5)->text(), QStringLiteral("S2"));

    // Typing on day 3 opens the box with the letter; Enter stores it over the old plan, as
    // the shift's code: "m1" names shift M1.
    grid->setCurrentCell(budi, 5);
    grid->setFocus();
    KeyClick(grid, 'M', QStringLiteral("m"));
    ASSERT_TRUE(plan.editor()->isVisible());
    EXPECT_EQ(plan.editor()->text(), QStringLiteral("m"));
    KeyClick(plan.editor(), '1', QStringLiteral("1"));
    KeyClick(plan.editor(), Qt::Key_Return);
    EXPECT_EQ(grid->item(budi, 5)->text(), QStringLiteral("M1"));
    EXPECT_EQ(Value(QStringLiteral("select ShiftCode from ShiftEmployee where NIP='E01'")), QStringLiteral("M1"));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from ShiftEmployee")), QStringLiteral("1"));

    ui::ScopedMsgBoxResponder boxes;
    // The NIP and the name are no plan: typing or a double click there opens nothing.
    for (int column : {1, 2}) {
        grid->setCurrentCell(budi, column);
        KeyClick(grid, 'X', QStringLiteral("x"));
        EXPECT_FALSE(plan.editor()->isVisible()) << column;
        DoubleClickCell(grid, budi, column);
        EXPECT_FALSE(plan.editor()->isVisible()) << column;
    }
    EXPECT_EQ(grid->item(budi, 1)->text(), QStringLiteral("E01"));

    // A code that names no shift is refused; the cell keeps its plan.
    grid->setCurrentCell(budi, 5);
    KeyClick(grid, 'Z', QStringLiteral("Z"));
    KeyClick(plan.editor(), 'Z', QStringLiteral("Z"));
    KeyClick(plan.editor(), Qt::Key_Return);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Kode shift tidak ada !"));
    EXPECT_EQ(grid->item(budi, 5)->text(), QStringLiteral("M1"));
    EXPECT_EQ(Value(QStringLiteral("select ShiftCode from ShiftEmployee where NIP='E01'")), QStringLiteral("M1"));

    // Day 31 of April cannot be edited: typing there is refused with a message.
    grid->setCurrentCell(budi, 33);
    KeyClick(grid, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(plan.editor()->isVisible());
    KeyClick(grid, 'M', QStringLiteral("M"));
    EXPECT_FALSE(plan.editor()->isVisible());
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Tanggal tidak ada di bulan ini !"));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from ShiftEmployee")), QStringLiteral("1"));
}

TEST_F(ScreenTest, ACodeTypedInTheShiftPlanPricesTheDayAtOnce)
{
    // E03 (HRN 150,000 a day, overtime 20,000 an hour, meal 15,000) worked 3 April 2024
    // 07:55-20:05, priced on the working day 08:00-17:00: 07:55-17:00 is 9.0833 normal hours,
    // 17:00-20:05 3 whole hours of overtime, 60,000. The supervisor types s1 (shift S1,
    // 07:00-15:00) on his 3 April: at Enter his card holds 07:55-15:00, 7.0833 normal hours,
    // and 15:00-20:05, 5 whole hours of overtime, 100,000; the day's price and meal stay.
    m_now = QDateTime(QDate(2024, 4, 10), QTime(9, 0));
    AddEmployee(QStringLiteral("E03"), QStringLiteral("Dewi"), QStringLiteral("PRD"), QStringLiteral("V1"), 150000, 20000,
                15000, QStringLiteral("HRN"));
    Exec(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('S1', #1899-12-30 07:00:00#, #1899-12-30 15:00:00#)"));
    Card("T20240403E03", "E03", "OUT", "4/3/2024", "4/3/2024 7:55", "4/3/2024 20:05");
    Exec(QStringLiteral("UPDATE TimeCardDetail SET BeriUangMakan=-1"));   // his meal is paid
    {
        cardstore::Inputs inputs(Db());
        cardstore::PriceDay(inputs, QStringLiteral("E03"), QDate(2024, 4, 3));
    }
    const auto figures = [this] { return CardFigures(Db(), QStringLiteral("T20240403E03")); };
    ASSERT_EQ(figures(), QStringLiteral("9.0833 h, 3 h 60000, 150000 15000"));

    ShiftPlan plan;
    plan.show();
    QTableWidget* grid = plan.grid();
    int dewi = 0;
    while (dewi < grid->rowCount() && grid->item(dewi, 1)->text() != QStringLiteral("E03"))
        ++dewi;
    ASSERT_LT(dewi, grid->rowCount());
    ui::ScopedMsgBoxResponder boxes;
    grid->setCurrentCell(dewi, 5);
    grid->setFocus();
    KeyClick(grid, 'S', QStringLiteral("s"));
    KeyClick(plan.editor(), '1', QStringLiteral("1"));
    KeyClick(plan.editor(), Qt::Key_Return);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(grid->item(dewi, 5)->text(), QStringLiteral("S1"));
    EXPECT_EQ(Value(QStringLiteral("select ShiftCode from ShiftEmployee where NIP='E03'")), QStringLiteral("S1"));
    EXPECT_EQ(figures(), QStringLiteral("7.0833 h, 5 h 100000, 150000 15000"));
}

TEST_F(ScreenTest, BrowserListsEveryEmployeeAndDayAndCorrectsStatuses)
{
    m_now = QDateTime(QDate(2024, 5, 15), QTime(9, 0));
    Card("T20240514E01", "E01", "OUT", "5/14/2024", "5/14/2024 8:05", "5/14/2024 17:00", "ok");
    AttendanceBrowser b;
    b.show();
    b.txtDate1->setDate(QDate(2024, 5, 14));
    b.txtDate2->setDate(QDate(2024, 5, 15));
    b.RefreshRecord();
    ASSERT_EQ(b.grid->rowCount(), 4);   // two days x two employees, by name
    EXPECT_EQ(b.grid->item(0, 1)->text(), QStringLiteral("E01"));
    EXPECT_EQ(b.grid->item(0, 5)->text(), QStringLiteral("5/14/2024"));
    EXPECT_EQ(b.grid->item(0, 6)->text(), QStringLiteral("08:05:00"));   // the day grid's 24-hour clock
    EXPECT_EQ(b.grid->item(0, 7)->text(), QStringLiteral("17:00:00"));
    EXPECT_EQ(b.grid->item(0, 8)->text(), QStringLiteral("OUT"));
    EXPECT_EQ(b.grid->item(1, 8)->text(), QStringLiteral("A"));

    // Typing "pc" on the status of Citra's row writes a new card with the table's capitals.
    b.grid->setCurrentCell(1, 8);
    b.grid->setFocus();
    KeyClick(b.grid, 'P', QStringLiteral("p"));
    KeyClick(b.Text1, 'C', QStringLiteral("c"));
    KeyClick(b.Text1, Qt::Key_Return);
    EXPECT_EQ(b.grid->item(1, 8)->text(), QStringLiteral("PC"));
    EXPECT_EQ(b.grid->item(1, 10)->text(), QStringLiteral("T20240514E02"));
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where TCID='T20240514E02'")), QStringLiteral("PC"));
    EXPECT_EQ(Value(QStringLiteral("select Tanggal from TimeCardDetail where TCID='T20240514E02'")), QStringLiteral("5/14/2024"));

    // An unknown status opens the picker; its choice is written.
    Selekta::SetResponder([](const QString&, const QStringList& columns, const QList<QStringList>& rows) {
        EXPECT_EQ(columns, (QStringList{QStringLiteral("ID"), QStringLiteral("Status"), QStringLiteral("Description")}));
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i][1] == QStringLiteral("A"))
                return i;
        return -1;
    });
    b.grid->setCurrentCell(0, 8);
    KeyClick(b.grid, 'Z', QStringLiteral("z"));
    KeyClick(b.Text1, Qt::Key_Return);
    Selekta::SetResponder({});
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where TCID='T20240514E01'")), QStringLiteral("A"));

    // Delete asks first, No by default: nothing goes. Yes removes the card whole, its clock
    // times and its header; the row stays Budi's day, without a card, and the cursor on it,
    // so a second Delete deletes nothing more.
    ui::ScopedMsgBoxResponder boxes;
    b.grid->setCurrentCell(0, 1);
    KeyClick(b.grid, Qt::Key_Delete);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Hapus kartu T20240514E01 (E01, 5/14/2024) ?"));
    EXPECT_EQ(boxes.Last().buttons, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader where TCID='T20240514E01'")), QStringLiteral("1"));
    boxes.Queue(ui::vbYes);
    KeyClick(b.grid, Qt::Key_Delete);
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardDetail where TCID='T20240514E01'")), QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader where TCID='T20240514E01'")), QStringLiteral("0"));
    EXPECT_EQ(b.grid->currentRow(), 0);
    EXPECT_EQ(b.grid->item(0, 1)->text(), QStringLiteral("E01"));
    EXPECT_EQ(b.grid->item(0, 8)->text(), QStringLiteral("A"));
    EXPECT_EQ(b.grid->item(0, 10)->text(), QString());
    KeyClick(b.grid, Qt::Key_Delete);
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader where TCID='T20240514E02'")), QStringLiteral("1"));

    // The print-out lists the rows of the last refresh.
    ui::ScopedLaunchRecorder launches;
    const QStringList printed = b.PrintGrid();
    ASSERT_EQ(printed.size(), 4 + 5 + 1);
    EXPECT_EQ(printed[5], QStringLiteral("|E01     |Budi                |PRD     |V1      |08:05  |17:00  |OUT    |ok") + QString(28, QLatin1Char(' ')) + QLatin1Char('|'));
    ASSERT_EQ(launches.Calls().size(), 1u);
    EXPECT_EQ(launches.Calls()[0].program, PrintFilePath());
}

TEST_F(ScreenTest, DailyReportHasOneRowPerCardOrAbsence)
{
    m_checkCardTables = false;   // X9's card names no employee, to show the report leaves it out
    Card("T20240514E01", "E01", "OUT", "5/14/2024", "5/14/2024 8:05", "", "remark that is longer than thirty characters");
    Card("T20240514-2E01", "E01", "IN", "5/14/2024", "5/14/2024 0:00", "");
    Card("T20240514X9", "X9", "OUT", "5/14/2024", "5/14/2024 8:00", "");
    ui::ScopedLaunchRecorder launches;
    const QStringList lines = ReportAbsensiHarian(QDate(2024, 5, 14), QStringLiteral("Nama"));
    const QString rule(91, QLatin1Char('-'));
    const QStringList expected{
        QStringLiteral("ABSENSI HARIAN"),
        QStringLiteral("Tanggal: 14-May-2024"),
        QString(),
        rule,
        QStringLiteral("|No. |NIP     |Nama                |TimeIN |TimeOUT|Status |Keterangan                    |"),
        rule,
        QStringLiteral("|1   |E01     |Budi                | 08:05 |       |OUT    |remark that is longer than thi|"),
        QStringLiteral("|    |        |                    | 00:00 |       |IN     |                              |"),
        QStringLiteral("|2   |E02     |Citra               |       |       |A      |                              |"),
        rule};
    EXPECT_EQ(lines, expected);
    QFile file(PrintFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    ASSERT_EQ(launches.Calls().size(), 1u);
    EXPECT_EQ(launches.Calls()[0].kind, ui::LaunchCall::TextViewer);
}

TEST_F(ScreenTest, DetailAndDivisionReportsListEveryDay)
{
    Card("T20240514E01", "E01", "OUT", "5/14/2024", "5/14/2024 8:05", "5/14/2024 17:00");
    ui::ScopedLaunchRecorder launches;
    const QStringList detail = ReportAbsensiDetailKaryawan(QDate(2024, 5, 14), QDate(2024, 5, 15), QStringLiteral("E01"),
                                                           QStringLiteral("NIP"));
    const QString rule(72, QLatin1Char('-'));
    const QStringList expected{
        QStringLiteral("ABSENSI DETAIL KARYAWAN"),
        QStringLiteral("TANGGAL: 14-May-2024 s/d 15-May-2024"),
        QString(), QString(),
        QStringLiteral("NIP : E01"), QStringLiteral("Nama: Budi"), QString(), rule,
        QStringLiteral("|Tanggal    |TimeIN |TimeOUT|Status |Keterangan                        |"), rule,
        QStringLiteral("|14-May-2024| 08:05 | 17:00 |OUT    |                                  |"),
        QStringLiteral("|15-May-2024|       |       |A      |                                  |"), rule};
    EXPECT_EQ(detail, expected);
    EXPECT_EQ(ReportAbsensiDetailKaryawan(QDate(2024, 5, 14), QDate(2024, 5, 15), QString(), QStringLiteral("NIP")).size(), 2);

    const QStringList division = ReportAbsensiDivisi(QDate(2024, 5, 14), QDate(2024, 5, 14), QStringLiteral("ADM"),
                                                     QStringLiteral("<ALL>"), QStringLiteral("Nama"));
    EXPECT_EQ(division.mid(0, 8), (QStringList{QStringLiteral("ABSENSI KARYAWAN "), QStringLiteral("TANGGAL: 14-May-2024 s/d 14-May-2024"),
                                               QString(), QString(), QStringLiteral("NIP   : E02"), QStringLiteral("Nama  : Citra"),
                                               QStringLiteral("Dept  : ADM"), QStringLiteral("Divisi: V2")}));
    EXPECT_EQ(division.size(), 2 + 2 + 4 + 1 + 3 + 1 + 1);
}

TEST_F(ScreenTest, SummaryCountsOneCardPerDayAndDerivesAbsence)
{
    Exec(QStringLiteral("INSERT INTO Departments (DeptCode, DeptName) VALUES ('PRD', 'Produksi')"));
    for (int d = 1; d <= 6; ++d)
        Card(QStringLiteral("T202405%1E01").arg(d, 2, 10, QLatin1Char('0')).toLatin1().constData(), "E01", "OUT",
             QStringLiteral("5/%1/2024").arg(d).toLatin1().constData(), "", "");
    Card("T20240507E01", "E01", "PC", "5/7/2024", "", "");
    Card("T20240507-2E01", "E01", "OUT", "5/7/2024", "", "");   // same day: counted once
    Card("T20240508E01", "E01", "XX", "5/8/2024", "", "");      // no column: adds to the absence
    ui::ScopedLaunchRecorder launches;
    const QStringList lines = ReportAbsensiSumKary(QDate(2024, 5, 1), QDate(2024, 5, 10), QStringLiteral("PRD"),
                                                   QStringLiteral("<ALL>"), QStringLiteral("Nama"), QStringLiteral("Produksi"),
                                                   QStringLiteral("<ALL>"));
    const QString rule(36 + 7 * 4, QLatin1Char('-'));
    const QStringList expected{
        QStringLiteral("SUMMARY ABSENSI KARYAWAN "), QStringLiteral("TANGGAL: 01-May-2024 s/d 10-May-2024"),
        QStringLiteral("DEPT  : PRODUKSI"), QString(), rule,
        QStringLiteral("|No. |NIP     |Nama                |A     |IN    |OUT   |PC    |"), rule,
        QStringLiteral("|1   |E01     |Budi                |3     |0     |6     |1     |"), rule, QString(), QString(),
        QStringLiteral("CATATAN:"), QStringLiteral("A\t: Absen"), QStringLiteral("IN\t: Masuk, belum keluar"),
        QStringLiteral("OUT\t: Hadir"), QStringLiteral("PC\t: Pulang cepat")};
    EXPECT_EQ(lines, expected);

    const QStringList reversed = ReportAbsensiSumKary(QDate(2024, 5, 5), QDate(2024, 5, 2), QStringLiteral("<ALL>"),
                                                      QStringLiteral("<ALL>"), QStringLiteral("NIP"), QString(), QString());
    EXPECT_EQ(reversed[6], QStringLiteral("|1   |E01     |Budi                |-2    |0     |0     |0     |"));
}

TEST_F(ScreenTest, ACardHasOneHeaderWhicheverPathWritesIt)
{
    // The file itself refuses a second header or detail row under a card id, in any case.
    Card("T20240514E01", "E01", "OUT", "5/14/2024", "5/14/2024 8:00", "5/14/2024 17:00");
    for (const char* sql : {"INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('t20240514e01','E01','A')",
                            "INSERT INTO TimeCardDetail (TCID, Tanggal) VALUES ('T20240514E01', #2024-05-14#)"})
        EXPECT_THROW(Exec(QString::fromLatin1(sql)), variant::VbError) << sql;

    // The browser: Citra's row shows no card; meanwhile she clocks in. A status typed on the
    // stale row was meant for a day without a card: it is refused, neither a second card nor
    // her clock-in's card changed.
    m_now = QDateTime(QDate(2024, 5, 14), QTime(9, 0));
    AttendanceBrowser b;
    b.show();
    b.RefreshRecord();
    ASSERT_EQ(b.grid->item(1, 1)->text(), QStringLiteral("E02"));
    ASSERT_EQ(b.grid->item(1, 10)->text(), QString());
    Card("T20240514E02", "E02", "IN", "5/14/2024", "5/14/2024 8:00", "");
    ui::ScopedMsgBoxResponder boxes;
    b.grid->setCurrentCell(1, 8);
    b.grid->setFocus();
    KeyClick(b.grid, 'P', QStringLiteral("P"));
    KeyClick(b.Text1, 'C', QStringLiteral("C"));
    KeyClick(b.Text1, Qt::Key_Return);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Kartu T20240514E02 sudah diubah program lain; buka lagi."));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader where TCID='T20240514E02'")), QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardDetail where TCID='T20240514E02'")), QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where TCID='T20240514E02'")), QStringLiteral("IN"));
    EXPECT_EQ(Value(QStringLiteral("select TimeIN from TimeCardDetail where TCID='T20240514E02'")),
              QStringLiteral("5/14/2024 8:00:00 AM"));

    // The card editor saves over the card's rows.
    CardEditor editor;
    editor.txtTCID->setText(QStringLiteral("T20240514E02"));
    editor.txtNIK->setText(QStringLiteral("E02"));
    editor.txtTanggal->setDate(QDate(2024, 5, 14));
    for (QLineEdit* amount : {editor.txtNAmount, editor.txtOTAmount})   // as the browser fills a new card's
        amount->setText(QStringLiteral("0"));
    editor.txtStatus->setEditText(QStringLiteral("OUT"));
    editor.cmdSimpan->click();
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader where TCID='T20240514E02'")), QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardDetail where TCID='T20240514E02'")), QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader")), QStringLiteral("2"));
}

TEST_F(ScreenTest, BrowserReachesEachCardOfADayTheMainSheetsFirst)
{
    // H05 worked 5 March 2026 in the morning on the day's sheet and in the afternoon on
    // T20260305-1; the afternoon card was made first. The browser lists both, each its own
    // row, the main sheet's first: the supervisor sets the main card to SDSK and deletes it
    // from its row, and the afternoon card stays as it was, now his day.
    Exec(QStringLiteral("INSERT INTO [Employee Status] (Status, Description) VALUES ('SDSK', 'Sakit dengan surat dokter')"));
    AddEmployee(QStringLiteral("H05"), QStringLiteral("Hadi"), QStringLiteral("PRD"), QStringLiteral("V1"));
    Card("T20260305-1H05", "H05", "OUT", "3/5/2026", "3/5/2026 13:00", "3/5/2026 17:00");
    Card("T20260305H05", "H05", "OUT", "3/5/2026", "3/5/2026 8:00", "3/5/2026 12:00");
    m_now = QDateTime(QDate(2026, 3, 5), QTime(18, 0));
    const auto status = [this](const char* tcid) {
        return Value(QStringLiteral("select Status from TimeCardHeader where TCID=?"), {Variant(tcid)});
    };
    AttendanceBrowser b;
    b.show();
    b.txtDate1->setDate(QDate(2026, 3, 5));
    b.txtDate2->setDate(QDate(2026, 3, 5));
    b.RefreshRecord();
    ASSERT_EQ(b.grid->rowCount(), 4);   // Budi, Citra, and H05's two cards
    const int row = BrowserRowOf(b, QStringLiteral("H05"));
    ASSERT_GE(row, 0);
    ASSERT_EQ(row + 1, b.grid->rowCount() - 1);
    EXPECT_EQ(b.grid->item(row, 10)->text(), QStringLiteral("T20260305H05"));
    EXPECT_EQ(b.grid->item(row, 6)->text(), QStringLiteral("08:00:00"));
    EXPECT_EQ(b.grid->item(row + 1, 1)->text(), QStringLiteral("H05"));
    EXPECT_EQ(b.grid->item(row + 1, 10)->text(), QStringLiteral("T20260305-1H05"));
    EXPECT_EQ(b.grid->item(row + 1, 6)->text(), QStringLiteral("13:00:00"));

    ui::ScopedMsgBoxResponder boxes;
    TypeBrowserStatus(b, row, QStringLiteral("sdsk"));
    ASSERT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(b.grid->item(row, 8)->text(), QStringLiteral("SDSK"));
    EXPECT_EQ(status("T20260305H05"), QStringLiteral("SDSK"));
    EXPECT_EQ(status("T20260305-1H05"), QStringLiteral("OUT"));

    boxes.Queue(ui::vbYes);
    b.grid->setCurrentCell(row, 1);
    KeyClick(b.grid, Qt::Key_Delete);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Hapus kartu T20260305H05 (H05, 3/5/2026) ?"));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader where TCID='T20260305H05'")), QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardDetail where TCID='T20260305H05'")), QStringLiteral("0"));
    EXPECT_EQ(status("T20260305-1H05"), QStringLiteral("OUT"));
    EXPECT_EQ(Value(QStringLiteral("select TimeIN from TimeCardDetail where TCID='T20260305-1H05'")),
              QStringLiteral("3/5/2026 1:00:00 PM"));
    // His row goes; the afternoon card's row is his day, in the grid and after a refresh.
    ASSERT_EQ(b.grid->rowCount(), 3);
    EXPECT_EQ(b.grid->item(row, 10)->text(), QStringLiteral("T20260305-1H05"));
    b.RefreshRecord();
    ASSERT_EQ(b.grid->rowCount(), 3);
    EXPECT_EQ(b.grid->item(BrowserRowOf(b, QStringLiteral("H05")), 10)->text(), QStringLiteral("T20260305-1H05"));
}

TEST_F(ScreenTest, SummaryCountsTheCardThatComesFirstInTheDay)
{
    // 1001's cards were made in another order than the day's: on 7 May his card of
    // T20240507-2 before the main sheet's, on 8 May the card of -10 before the one of -2.
    // The main sheet's card counts for the 7th (PC), the one of -2 for the 8th (PC): two
    // days PC, none OUT.
    AddEmployee(QStringLiteral("1001"), QStringLiteral("Joko"), QStringLiteral("PRD"), QStringLiteral("V1"));
    Card("T20240507-21001", "1001", "OUT", "5/7/2024", "", "");
    Card("T202405071001", "1001", "PC", "5/7/2024", "", "");
    Card("T20240508-101001", "1001", "OUT", "5/8/2024", "", "");
    Card("T20240508-21001", "1001", "PC", "5/8/2024", "", "");
    ui::ScopedLaunchRecorder launches;
    const QStringList lines = ReportAbsensiSumKary(QDate(2024, 5, 7), QDate(2024, 5, 8), QStringLiteral("<ALL>"),
                                                   QStringLiteral("<ALL>"), QStringLiteral("NIP"), QString(), QString());
    ASSERT_GT(lines.size(), 6);
    EXPECT_EQ(lines[4], QStringLiteral("|No. |NIP     |Nama                |A     |IN    |OUT   |PC    |"));
    EXPECT_EQ(lines[6], QStringLiteral("|1   |1001    |Joko                |0     |0     |0     |2     |"));
}

TEST_F(ScreenTest, AnIdThatIsAnotherEmployeesCardIsRefusedAndEachRowShowsHisOwnCard)
{
    // 112 clocked in at 07:30 on T20260302-1: his card T20260302-1112 has the id 12's card on
    // T20260302-11 would have; 0042's card on -1 (T20260302-10042) that of 042's on -10. The
    // main window's grid of -11 shows 12 without a card, of -10 042 without one, and of -1
    // 112's and 0042's own. 12's clock-in on -11 is refused in words that name 112's card,
    // nothing written.
    m_now = QDateTime(QDate(2026, 3, 2), QTime(8, 0));
    for (const char* nip : {"12", "112", "042", "0042"})
        AddEmployee(QString::fromLatin1(nip), QStringLiteral("Karyawan ") + QString::fromLatin1(nip));
    AddUser(QStringLiteral("12"), QStringLiteral("dua12"), false);
    Card("T20260302-1112", "112", "IN", "3/2/2026", "3/2/2026 7:30", "");
    Card("T20260302-10042", "0042", "IN", "3/2/2026", "3/2/2026 7:40", "");
    MainWindow w;
    ASSERT_TRUE(w.Load());
    w.timer()->stop();
    QTableWidget* grid = w.grid();
    auto* ext = Child<QLineEdit>(&w, "txtExt");
    ext->setEnabled(true);
    const auto rowOf = [grid](const char* nip) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 2) && grid->item(r, 2)->text() == QLatin1String(nip))
                return r;
        return -1;
    };
    // The status and clock-in the row of `nip` shows on the sheet of extension `extension`.
    const auto shown = [&](const char* extension, const char* nip) {
        ext->setText(QString::fromLatin1(extension));
        w.RefreshDayGrid();
        const int r = rowOf(nip);
        const QTableWidgetItem* in = r >= 0 ? grid->item(r, 4) : nullptr;
        return r < 0 ? QStringLiteral("<none>") : grid->item(r, 0)->text() + QLatin1Char(' ') + (in ? in->text() : QString());
    };
    EXPECT_EQ(shown("11", "12"), QStringLiteral("A "));
    EXPECT_EQ(shown("11", "112"), QStringLiteral("A "));
    EXPECT_EQ(shown("10", "042"), QStringLiteral("A "));
    EXPECT_EQ(shown("1", "112"), QStringLiteral("IN 07:30:00"));
    EXPECT_EQ(shown("1", "0042"), QStringLiteral("IN 07:40:00"));
    EXPECT_EQ(shown("1", "12"), QStringLiteral("A "));

    ext->setText(QStringLiteral("11"));
    ASSERT_EQ(Child<QLineEdit>(&w, "txtTCID")->text(), QStringLiteral("T20260302-11"));
    grid->setCurrentCell(rowOf("12"), 2);
    ui::ScopedMsgBoxResponder boxes;
    WhenModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("dua12"));
        KeyClick(dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword")), Qt::Key_Return);
        static_cast<QDialog*>(dialog)->accept();
    });
    w.show();
    KeyClick(&w, Qt::Key_F2);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Id kartu T20260302-1112 sudah dipakai kartu NIP 112 di lembar T20260302-1: "
                                                  "kartu NIP 12 di lembar T20260302-11 tidak bisa memakai id itu."));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader")), QStringLiteral("2"));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardDetail")), QStringLiteral("2"));
    EXPECT_EQ(Value(QStringLiteral("select NIP from TimeCardHeader where TCID='T20260302-1112'")), QStringLiteral("112"));
    EXPECT_EQ(Value(QStringLiteral("select TimeIN from TimeCardDetail where TCID='T20260302-1112'")),
              QStringLiteral("3/2/2026 7:30:00 AM"));
}
