// The main window through the night and the month: the sheet follows the clock, only days
// the month has can be chosen, and a supervisor's punch on another day's sheet takes the
// time he types. Driven with keys and clicks on the real window, under a clock the test sets.
#include "terminal_fixture.h"

#include "clockdialog.h"
#include "cardeditor.h"
#include "mainwindow.h"
#include "ui/msgbox.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace pindalo;
using namespace pindalo::test;

namespace {

const QString kNoSuchDay = QStringLiteral("Tanggal tidak ada di bulan ini !");

QDateTime At(int y, int m, int d, int h, int min, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, min, s)); }

} // namespace

class NightAndMonthTest : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        m_checkCardTables = true;
        SetClockForTests([this] { return m_now; });
        AddEmployee(QStringLiteral("E01"), QStringLiteral("Budi"));
        AddEmployee(QStringLiteral("E02"), QStringLiteral("Citra"));
        AddUser(QStringLiteral("E01"), QStringLiteral("budi1"), false);
        AddUser(QStringLiteral("boss"), QStringLiteral("Rahasia"), true);
    }

    // The terminal as started at `m_now`, shown, its timer left to the test.
    std::unique_ptr<MainWindow> Start()
    {
        auto w = std::make_unique<MainWindow>();
        EXPECT_TRUE(w->Load());
        w->timer()->stop();
        w->show();
        return w;
    }

    QString Sheet(MainWindow& w) { return Child<QLineEdit>(&w, "txtTCID")->text(); }

    void ClickTab(MainWindow& w, int day)
    {
        QTabBar* tabs = Child<QTabBar>(&w, "tabTgl");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(day - 1).center());
    }

    // F2 or F8 on the window; in the clock dialog the employee types, into whatever box has
    // the cursor, `typed` (each piece ended by Enter). The dialog's object name is returned
    // ("" when none opened).
    QString Punch(MainWindow& w, int key, const QStringList& typed)
    {
        QString opened;
        WhenModal([&opened, typed](QWidget* dialog) {
            opened = dialog->objectName();
            if (opened == QStringLiteral("frmAED_Absen"))
                for (const QString& piece : typed) {
                    TypeText(dialog->focusWidget(), piece);
                    KeyClick(dialog->focusWidget(), Qt::Key_Return);
                }
            static_cast<QDialog*>(dialog)->reject();
        });
        KeyClick(&w, key);
        QApplication::processEvents();
        return opened;
    }

    QString Card(const char* column, const QString& tcid)
    {
        return Value(QStringLiteral("select ") + QString::fromLatin1(column) + QStringLiteral(" from TimeCardDetail where TCID=?"),
                     {Variant(tcid)});
    }

    QDateTime m_now = At(2026, 12, 14, 10, 0);
};

TEST_F(NightAndMonthTest, LeftRunningOverNightItClocksInOnTheNewDaysSheetWithoutTheSupervisor)
{
    struct Case {
        QDateTime started, punch;
        bool tickFirst;   // the timer ticked after midnight, or the first key came before it
        const char* sheet;
        const char* period;
        const char* tanggal;
        const char* timeIn;
    };
    const Case cases[] = {
        {At(2026, 12, 13, 22, 0), At(2026, 12, 14, 8, 0), true, "T20261214", "T202612", "12/14/2026", "12/14/2026 8:00:00 AM"},
        {At(2026, 12, 31, 22, 0), At(2027, 1, 1, 7, 58), false, "T20270101", "T202701", "1/1/2027", "1/1/2027 7:58:00 AM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        m_now = c.started;
        auto w = Start();
        w->grid()->setCurrentCell(0, 2);   // Budi
        m_now = c.punch;
        if (c.tickFirst) {
            w->ClockTick();
            EXPECT_EQ(Sheet(*w), QString::fromLatin1(c.sheet));
            EXPECT_EQ(w->vTanggal, c.punch.date());
        }
        ui::ScopedMsgBoxResponder boxes;
        EXPECT_EQ(Punch(*w, Qt::Key_F2, {QStringLiteral("budi1")}), QStringLiteral("frmAED_Absen"));   // no login first
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_EQ(Sheet(*w), QString::fromLatin1(c.sheet));
        EXPECT_EQ(Child<QLineEdit>(w.get(), "txtTcIDLeft")->text(), QString::fromLatin1(c.period));
        const QString card = QString::fromLatin1(c.sheet) + QStringLiteral("E01");
        EXPECT_EQ(Card("Tanggal", card), QString::fromLatin1(c.tanggal));
        EXPECT_EQ(Card("TimeIN", card), QString::fromLatin1(c.timeIn));
        EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader")), QStringLiteral("1"));
        Exec(QStringLiteral("DELETE FROM TimeCardHeader"));
        Exec(QStringLiteral("DELETE FROM TimeCardDetail"));
    }
}

TEST_F(NightAndMonthTest, AnotherDaysSheetStaysAWhileOrForTheAdminSessionThenTodayReturns)
{
    auto w = Start();
    ClickTab(*w, 12);
    EXPECT_EQ(Sheet(*w), QStringLiteral("T20261212"));
    m_now = At(2026, 12, 14, 10, 4);
    w->ClockTick();
    EXPECT_EQ(Sheet(*w), QStringLiteral("T20261212"));   // still being looked at
    m_now = At(2026, 12, 14, 10, 6);
    w->ClockTick();
    EXPECT_EQ(Sheet(*w), QStringLiteral("T20261214"));

    // In admin mode the chosen sheet stays until the mode is switched off.
    QAction* adminMode = w->editMenu()->findChild<QAction*>(QStringLiteral("mnAdminMode"));
    ASSERT_NE(adminMode, nullptr);
    AnswerLogin("boss", "Rahasia");
    adminMode->trigger();
    ASSERT_TRUE(w->vAdminMode);
    ClickTab(*w, 12);
    m_now = At(2026, 12, 14, 11, 30);
    w->ClockTick();
    EXPECT_EQ(Sheet(*w), QStringLiteral("T20261212"));
    adminMode->trigger();
    EXPECT_FALSE(w->vAdminMode);
    EXPECT_EQ(Sheet(*w), QStringLiteral("T20261214"));

    // Admin mode left on over night, on the day's sheet: the next day's sheet comes all the same.
    AnswerLogin("boss", "Rahasia");
    adminMode->trigger();
    m_now = At(2026, 12, 15, 0, 0, 2);
    w->ClockTick();
    EXPECT_EQ(Sheet(*w), QStringLiteral("T20261215"));
}

TEST_F(NightAndMonthTest, TheTabsAreTheDaysOfTodaysMonth)
{
    m_now = At(2026, 11, 30, 23, 59, 50);
    auto w = Start();
    QTabBar* tabs = Child<QTabBar>(w.get(), "tabTgl");
    EXPECT_TRUE(tabs->isTabEnabled(29));
    EXPECT_FALSE(tabs->isTabEnabled(30));   // no 31 November

    // The first click after midnight on day 1 opens 1 December, not 1 November.
    m_now = At(2026, 12, 1, 0, 0, 5);
    ClickTab(*w, 1);
    EXPECT_EQ(Sheet(*w), QStringLiteral("T20261201"));
    EXPECT_EQ(Child<QLineEdit>(w.get(), "txtTcIDLeft")->text(), QStringLiteral("T202612"));
    EXPECT_TRUE(tabs->isTabEnabled(30));
}

TEST_F(NightAndMonthTest, ADayTheMonthLacksIsRefusedWhereverItIsTypedOrComposed)
{
    m_now = At(2026, 11, 10, 9, 0);
    auto w = Start();
    ui::ScopedMsgBoxResponder boxes;

    // The up arrow stops at the month's last day.
    ClickTab(*w, 30);
    QTest::mouseClick(Child<QToolButton>(w.get(), "UpDown1Up"), Qt::LeftButton);
    EXPECT_EQ(Sheet(*w), QStringLiteral("T20261130"));

    // The supervisor unlocks the code boxes; 31 typed into the day box is refused.
    AnswerLogin("boss", "Rahasia");
    QTest::mouseClick(Child<QPushButton>(w.get(), "cmdTCID"), Qt::LeftButton);
    QLineEdit* day = Child<QLineEdit>(w.get(), "txtTcIDRight");
    ASSERT_TRUE(day->isEnabled());
    day->setFocus();
    day->selectAll();
    TypeText(day, QStringLiteral("31"));
    KeyClick(day, Qt::Key_Return);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, kNoSuchDay);
    EXPECT_EQ(Sheet(*w), QStringLiteral("T20261130"));
    EXPECT_EQ(day->text(), QStringLiteral("30"));

    // The whole code typed: F2 on it opens nothing and writes nothing; leaving the box goes
    // back to today's sheet.
    QLineEdit* code = Child<QLineEdit>(w.get(), "txtTCID");
    code->setFocus();
    code->selectAll();
    TypeText(code, QStringLiteral("T20261131"));
    KeyClick(w.get(), Qt::Key_F2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(boxes.Last().prompt, kNoSuchDay);
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader")), QStringLiteral("0"));
    KeyClick(code, Qt::Key_Return);
    EXPECT_EQ(boxes.Count(), 3);
    EXPECT_EQ(Sheet(*w), QStringLiteral("T20261110"));

    // Nor does the clock dialog or the card editor write a card on such a day.
    ClockDialog dialog;
    dialog.txtNIK()->setText(QStringLiteral("E01"));
    dialog.m_TCID = QStringLiteral("T20261131");
    dialog.m_Type = QStringLiteral("IN");
    dialog.show();
    dialog.txtPassword()->setText(QStringLiteral("budi1"));
    KeyClick(dialog.txtPassword(), Qt::Key_Return);
    EXPECT_EQ(boxes.Last().prompt, kNoSuchDay);
    CardEditor editor;
    editor.txtTCID->setText(QStringLiteral("T20261131E01"));
    editor.txtNIK->setText(QStringLiteral("E01"));
    for (QLineEdit* amount : {editor.txtNAmount, editor.txtOTAmount})   // as the browser fills them
        amount->setText(QStringLiteral("0"));
    editor.cmdSimpan->click();
    EXPECT_EQ(boxes.Count(), 5);
    EXPECT_EQ(boxes.Last().prompt, kNoSuchDay);
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader")), QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardDetail")), QStringLiteral("0"));
}

TEST_F(NightAndMonthTest, F2AndF8PutTheCursorInTheNikBoxUntilANikIsThere)
{
    auto w = Start();
    QString focused;
    const auto cursorOnly = [&focused](int key, MainWindow& window) {
        WhenModal([&focused](QWidget* dialog) {
            focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
            static_cast<QDialog*>(dialog)->reject();
        });
        KeyClick(&window, key);
    };
    for (int key : {Qt::Key_F2, Qt::Key_F8}) {
        w->grid()->setCurrentCell(0, 2);
        cursorOnly(key, *w);
        EXPECT_EQ(focused, QStringLiteral("txtPassword")) << key;
        w->grid()->setCurrentCell(-1, -1);
        cursorOnly(key, *w);
        EXPECT_EQ(focused, QStringLiteral("txtNIK")) << key;
    }

    // No row chosen: the employee types his NIK, Enter, his password, Enter.
    ui::ScopedMsgBoxResponder boxes;
    EXPECT_EQ(Punch(*w, Qt::Key_F2, {QStringLiteral("E01"), QStringLiteral("budi1")}), QStringLiteral("frmAED_Absen"));
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where TCID='T20261214E01'")), QStringLiteral("IN"));
    m_now = At(2026, 12, 14, 17, 5);
    w->grid()->setCurrentCell(-1, -1);
    EXPECT_EQ(Punch(*w, Qt::Key_F8, {QStringLiteral("E01"), QStringLiteral("budi1")}), QStringLiteral("frmAED_Absen"));
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where TCID='T20261214E01'")), QStringLiteral("OUT"));
    EXPECT_EQ(Card("TimeOUT", QStringLiteral("T20261214E01")), QStringLiteral("12/14/2026 5:05:00 PM"));
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
}

TEST_F(NightAndMonthTest, ASupervisorsPunchOnAPastSheetTakesTheTypedTimeOnThatDay)
{
    // 13 December, 09:30: the supervisor books Budi's forgotten 12 December, 08:00 to 17:30.
    m_now = At(2026, 12, 13, 9, 30);
    auto w = Start();
    w->grid()->setCurrentCell(0, 2);
    ClickTab(*w, 12);
    ASSERT_EQ(Sheet(*w), QStringLiteral("T20261212"));
    ui::ScopedMsgBoxResponder boxes;
    struct Step {
        int key;
        const char* offered;
        const char* typed;
    };
    for (const Step& step : {Step{Qt::Key_F2, "08:00", "0800"}, Step{Qt::Key_F8, "17:00", "1730"}}) {
        QString offered, cursor;
        bool timeShown = false;
        WhenModal([&](QWidget* login) {
            EXPECT_EQ(login->objectName(), QStringLiteral("frmLogin"));
            TypeText(login->findChild<QLineEdit*>(QStringLiteral("txtUsername")), QStringLiteral("boss"));
            TypeText(login->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("Rahasia"));
            WhenModal([&](QWidget* dialog) {
                auto* jam = dialog->findChild<QLineEdit*>(QStringLiteral("txtJam"));
                timeShown = jam->isVisibleTo(dialog);
                offered = jam->text();
                cursor = dialog->focusWidget()->objectName();
                jam->selectAll();
                TypeText(jam, QString::fromLatin1(step.typed));
                KeyClick(jam, Qt::Key_Return);
                QWidget* password = dialog->focusWidget();
                TypeText(password, QStringLiteral("budi1"));
                KeyClick(password, Qt::Key_Return);
                static_cast<QDialog*>(dialog)->reject();
            }, login);
            KeyClick(login, Qt::Key_F6);
        });
        KeyClick(w.get(), step.key);
        EXPECT_TRUE(timeShown);
        EXPECT_EQ(offered, QString::fromLatin1(step.offered));   // the day's shift, from the system day
        EXPECT_EQ(cursor, QStringLiteral("txtJam"));
    }
    // Each time the supervisor was told why he is asked.
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().prompt,
              QStringLiteral("Lembar T20261212 bukan lembar hari ini (12-Dec-2026).\nAbsen di lembar lain hanya oleh supervisor."));
    const QString card = QStringLiteral("T20261212E01");
    EXPECT_EQ(Card("Tanggal", card), QStringLiteral("12/12/2026"));
    EXPECT_EQ(Card("TimeIN", card), QStringLiteral("12/12/2026 8:00:00 AM"));
    EXPECT_EQ(Card("TimeOUT", card), QStringLiteral("12/12/2026 5:30:00 PM"));
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where TCID=?"), {Variant(card)}), QStringLiteral("OUT"));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader")), QStringLiteral("1"));
    // The sheet is still the 12th's: its row shows 9 hours 30 worked.
    w->RefreshDayGrid();
    EXPECT_EQ(Sheet(*w), QStringLiteral("T20261212"));
    EXPECT_EQ(w->grid()->item(0, 6)->text(), QStringLiteral("9:30"));
}

TEST_F(NightAndMonthTest, ANightWorkerOnAFurtherSheetClocksOutAfterTheMidnightRoll)
{
    // 20417, daily paid (GP 176,500, RateOT 20,000, meal 15,000), is planned on N1 (22:00-06:00)
    // on 2 March. The officer puts the terminal on Extend 1 for the night; 20417 clocks in at
    // 21:55 on T20260302-1. At midnight the terminal turns to T20260303 and clears Extend. The
    // generator has made his presence card of 3 March on the main sheet (08:00-17:00).
    AddEmployee(QStringLiteral("20417"), QStringLiteral("Slamet"), QStringLiteral("PRD"), QStringLiteral("LINE2"), 176500, 20000,
                15000, QStringLiteral("HRN"));
    AddUser(QStringLiteral("20417"), QStringLiteral("malam7"), false);
    Exec(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('N1', #1899-12-30 22:00:00#, #1899-12-30 06:00:00#)"));
    Exec(QStringLiteral("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('20417', #2026-03-02#, 'N1')"));
    {
        cardstore::Inputs inputs(Db());
        ASSERT_TRUE(cardstore::MakeCard(inputs, cardstore::NewCard{QStringLiteral("20417"), QDate(2026, 3, 3), 8 * 3600,
                                                                   17 * 3600, QStringLiteral("O"), QStringLiteral("OUT")}));
    }
    const QString generated = QStringLiteral("T2026030320417");
    const auto header = [this](const char* column, const QString& tcid) {
        return Value(QStringLiteral("select ") + QString::fromLatin1(column) + QStringLiteral(" from TimeCardHeader where TCID=?"),
                     {Variant(tcid)});
    };
    const QString generatedBefore = header("Status || ' ' || NormalAmount || ' ' || OTHours || ' ' || Origin", generated);
    // 08:00-17:00 on the working day: the day's 176,500, no overtime.
    ASSERT_EQ(generatedBefore.toStdString(), "OUT 176500.0 0 Generated");

    m_now = At(2026, 3, 2, 21, 50);
    auto w = Start();
    AnswerLogin("boss", "Rahasia");
    QTest::mouseClick(Child<QPushButton>(w.get(), "cmdTCID"), Qt::LeftButton);
    QLineEdit* ext = Child<QLineEdit>(w.get(), "txtExt");
    ASSERT_TRUE(ext->isEnabled());
    ext->setFocus();
    TypeText(ext, QStringLiteral("1"));
    QTest::mouseClick(Child<QPushButton>(w.get(), "cmdTCID"), Qt::LeftButton);   // locked again
    ASSERT_EQ(Sheet(*w), QStringLiteral("T20260302-1"));

    ui::ScopedMsgBoxResponder boxes;
    const QStringList typed{QStringLiteral("20417"), QStringLiteral("malam7")};
    m_now = At(2026, 3, 2, 21, 55);
    w->grid()->setCurrentCell(-1, -1);
    EXPECT_EQ(Punch(*w, Qt::Key_F2, typed), QStringLiteral("frmAED_Absen"));
    const QString card = QStringLiteral("T20260302-120417");
    EXPECT_EQ(Card("TimeIN", card), QStringLiteral("3/2/2026 9:55:00 PM"));

    m_now = At(2026, 3, 3, 0, 0, 2);
    w->ClockTick();
    EXPECT_EQ(Sheet(*w), QStringLiteral("T20260303"));
    EXPECT_EQ(ext->text(), QString());

    // 07:10, F8 on the main sheet: his -1 card of 2 March is closed.
    m_now = At(2026, 3, 3, 7, 10);
    w->grid()->setCurrentCell(-1, -1);
    EXPECT_EQ(Punch(*w, Qt::Key_F8, typed), QStringLiteral("frmAED_Absen"));
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Card("TimeOUT", card), QStringLiteral("3/3/2026 7:10:00 AM"));
    EXPECT_EQ(header("Status", card), QStringLiteral("OUT"));
    // N1 on 2 March: 21:55 to 06:00 is 8 h 05 = 8.0833 normal; 07:10 is 70 minutes past 06:00:
    // overtime 06:00-07:10, 1 whole hour = 20,000; the day 176,500, the meal 15,000.
    EXPECT_NEAR(LeadingNumber(header("NormalHours", card)), 8.0833, 1e-4);
    EXPECT_EQ(header("OTHours", card), QStringLiteral("1"));
    EXPECT_EQ(header("NormalAmount", card), QStringLiteral("176500"));
    EXPECT_EQ(header("OTAmount", card), QStringLiteral("20000"));
    EXPECT_EQ(header("TotalUangMakan", card), QStringLiteral("15000"));
    EXPECT_EQ(header("Status || ' ' || NormalAmount || ' ' || OTHours || ' ' || Origin", generated), generatedBefore);

    // 07:20, F8 again: his card of the night is closed and on another sheet; the generator's
    // card of the day starts at 08:00. Refused, nothing changed.
    m_now = At(2026, 3, 3, 7, 20);
    w->grid()->setCurrentCell(-1, -1);
    EXPECT_EQ(Punch(*w, Qt::Key_F8, typed), QStringLiteral("frmAED_Absen"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Belum isi absen masuk.\nAtau beda lembaran.\nHubungi petugas absen sekarang.!!!"));
    EXPECT_EQ(Card("TimeOUT", card), QStringLiteral("3/3/2026 7:10:00 AM"));
    EXPECT_EQ(Card("TimeIN", generated), QStringLiteral("3/3/2026 8:00:00 AM"));
    EXPECT_EQ(Card("TimeOUT", generated), QStringLiteral("3/3/2026 5:00:00 PM"));
    EXPECT_EQ(header("Status || ' ' || NormalAmount || ' ' || OTHours || ' ' || Origin", generated), generatedBefore);
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader")), QStringLiteral("2"));
}
