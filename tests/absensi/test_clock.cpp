// Clock-in and clock-out with NIK and password on the day's sheet.
#include "terminal_fixture.h"

#include "cardstore.h"
#include "clockdialog.h"
#include "paycheckmatch.h"
#include "timecard.h"
#include "ui/msgbox.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <sqlite3.h>

using namespace pindalo;
using namespace pindalo::test;

class ClockTest : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        m_checkCardTables = true;
        AddEmployee(QStringLiteral("E01"), QStringLiteral("Budi"), QStringLiteral("PRD"), QStringLiteral("LINE1"));
        AddUser(QStringLiteral("E01"), QStringLiteral("budi1"), false);
        SetClockForTests([this] { return m_now; });
    }

    // One punch with Enter in the password box; the dialog as it was left.
    std::unique_ptr<ClockDialog> Punch(const char* type, const QString& password, const QString& nik = QStringLiteral("E01"),
                                       const QDate& sheet = QDate(2024, 5, 14), const QString& extension = QString())
    {
        auto dialog = std::make_unique<ClockDialog>();
        dialog->txtNIK()->setText(nik);
        dialog->m_TCID = cardrule::SheetId(sheet, extension);
        dialog->m_Tgl = sheet;
        dialog->m_Type = QString::fromLatin1(type);
        dialog->show();   // activation takes the punch time
        dialog->txtPassword()->setText(password);
        KeyClick(dialog->txtPassword(), Qt::Key_Return);
        return dialog;
    }

    QString Detail(const char* column)
    {
        return Value(QStringLiteral("select ") + QString::fromLatin1(column) + QStringLiteral(" from TimeCardDetail where TCID='T20240514E01'"));
    }
    QString HeaderStatus() { return Value(QStringLiteral("select Status from TimeCardHeader where TCID='T20240514E01'")); }
    QString Count(const char* table) { return Value(QStringLiteral("select count(1) from ") + QString::fromLatin1(table)); }
    // A card as the desktop program leaves it: a header with `status`, a detail row whose
    // clock-in is `timeIn` (Null when empty).
    void DesktopCard(const QString& status, const Variant& timeIn)
    {
        Exec(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20240514E01','E01',?)"), {Variant(status)});
        Exec(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIN) VALUES ('T20240514E01', #2024-05-14#, ?)"), {timeIn});
    }

    QDateTime m_now{QDate(2024, 5, 14), QTime(7, 55, 12)};
};

TEST_F(ClockTest, ClockInCreatesTheCardAndShowsTheEmployee)
{
    ui::ScopedMsgBoxResponder boxes;
    auto dialog = Punch("IN", QStringLiteral("BUDI1"));   // letter case does not count
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(HeaderStatus(), QStringLiteral("IN"));
    EXPECT_EQ(Value(QStringLiteral("select NIP from TimeCardHeader where TCID='T20240514E01'")), QStringLiteral("E01"));
    EXPECT_EQ(Detail("TimeIN"), QStringLiteral("5/14/2024 7:55:12 AM"));
    EXPECT_EQ(Detail("Tanggal"), QStringLiteral("5/14/2024"));
    EXPECT_EQ(Detail("BeriUangMakan"), QStringLiteral("True"));
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txtNama"))->text(), QStringLiteral("Budi"));
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txtDept"))->text(), QStringLiteral("PRD"));
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("imgEmp"))->property("photoPath").toString().endsWith(
        QStringLiteral("/NoImage.gif")));
    EXPECT_TRUE(dialog->closeTimer()->isActive());
    EXPECT_EQ(dialog->closeTimer()->interval(), 2000);
}

TEST_F(ClockTest, RefusalsWriteNothing)
{
    ui::ScopedMsgBoxResponder boxes;
    Punch("N", QStringLiteral("budi1"));
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Belum isi absen masuk.\nAtau beda lembaran.\nHubungi petugas absen sekarang.!!!"));
    Punch("IN", QStringLiteral("wrong"));
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Password salah !"));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader")), QStringLiteral("0"));
    const int before = boxes.Count();
    Punch("IN", QString());   // Enter in an empty password box does nothing
    EXPECT_EQ(boxes.Count(), before);
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardDetail")), QStringLiteral("0"));
}

// Another program holds the write lock past the terminal's wait: the employee is told in
// one box that the data is busy and to punch again; nothing is written, and the next punch
// goes through.
TEST_F(ClockTest, APunchThatWaitsInVainForAnotherProgramsLockAsksToPunchAgain)
{
    ado::SetBusyTimeout(200);
    const auto restore = qScopeGuard([] { ado::SetBusyTimeout(10000); });
    CloseTerminalConnection();
    ASSERT_TRUE(OpenConnection());
    HeldWriteLock other(m_db.path());
    ASSERT_TRUE(other.held());
    ui::ScopedMsgBoxResponder boxes;
    auto dialog = Punch("IN", QStringLiteral("budi1"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Data sedang dipakai program lain. Silakan absen lagi."));
    EXPECT_FALSE(dialog->closeTimer()->isActive());
    other.release();
    EXPECT_EQ(Count("TimeCardHeader"), QStringLiteral("0"));
    EXPECT_EQ(Count("TimeCardDetail"), QStringLiteral("0"));
    Punch("IN", QStringLiteral("budi1"));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(HeaderStatus(), QStringLiteral("IN"));
}

TEST_F(ClockTest, SecondClockInRefusedSecondClockOutReplaces)
{
    ui::ScopedMsgBoxResponder boxes;
    Punch("IN", QStringLiteral("budi1"));
    m_now = QDateTime(QDate(2024, 5, 14), QTime(8, 30));
    Punch("IN", QStringLiteral("budi1"));
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Tidak bisa absen dua kali."));
    EXPECT_EQ(Detail("TimeIN"), QStringLiteral("5/14/2024 7:55:12 AM"));

    m_now = QDateTime(QDate(2024, 5, 14), QTime(17, 2, 3));
    Punch("N", QStringLiteral("budi1"));
    EXPECT_EQ(HeaderStatus(), QStringLiteral("OUT"));
    EXPECT_EQ(Detail("TimeOUT"), QStringLiteral("5/14/2024 5:02:03 PM"));
    m_now = QDateTime(QDate(2024, 5, 14), QTime(18, 0));
    Punch("N", QStringLiteral("budi1"));
    EXPECT_EQ(Detail("TimeOUT"), QStringLiteral("5/14/2024 6:00:00 PM"));
}

// Once the period's pay check of the employee is made, his punches are taken and he sees only
// his punch: which pay checks no longer match their cards is the clerk's to hear, at the desktop.
TEST_F(ClockTest, APunchInAPaidPeriodIsTakenAndShowsTheEmployeeNoBox)
{
    Exec(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES (1, #2024-05-01#, #2024-05-31#, '202405')"));
    Exec(QStringLiteral("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod) VALUES ('202405-0001', 'E01', '202405')"));
    ui::ScopedMsgBoxResponder boxes;
    Punch("IN", QStringLiteral("budi1"));
    m_now = QDateTime(QDate(2024, 5, 14), QTime(17, 2, 3));
    Punch("N", QStringLiteral("budi1"));
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(HeaderStatus(), QStringLiteral("OUT"));
    EXPECT_EQ(Detail("TimeOUT"), QStringLiteral("5/14/2024 5:02:03 PM"));
}

TEST_F(ClockTest, CardWithoutClockInTimeTakesTheClockIn)
{
    Exec(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20240514E01','E01','A')"));
    Exec(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIN) VALUES ('T20240514E01', #2024-05-14#, NULL)"));
    ui::ScopedMsgBoxResponder boxes;
    Punch("IN", QStringLiteral("budi1"));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(HeaderStatus(), QStringLiteral("IN"));
    EXPECT_EQ(Detail("TimeIN"), QStringLiteral("5/14/2024 7:55:12 AM"));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardDetail")), QStringLiteral("1"));
}

TEST_F(ClockTest, SimpanAsksForThePasswordToo)
{
    ui::ScopedMsgBoxResponder boxes;
    ClockDialog dialog;
    dialog.m_TCID = QStringLiteral("T20240514");
    dialog.m_Tgl = QDate(2024, 5, 14);
    dialog.m_Type = QStringLiteral("IN");
    dialog.show();
    dialog.txtNIK()->setText(QStringLiteral("E01"));
    dialog.findChild<QPushButton*>(QStringLiteral("cmdButtons_1"))->click();
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Calls()[0].prompt, QStringLiteral("Password salah !"));
    EXPECT_EQ(boxes.Calls()[1].prompt, QStringLiteral("Gagal Simpan Record ini."));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader")), QStringLiteral("0"));

    dialog.txtNIK()->setText(QStringLiteral("E01"));
    dialog.txtPassword()->setText(QStringLiteral("budi1"));
    dialog.findChild<QPushButton*>(QStringLiteral("cmdButtons_1"))->click();
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(HeaderStatus(), QStringLiteral("IN"));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ClockTest, UnknownNikIsToldWhenLeavingTheField)
{
    ui::ScopedMsgBoxResponder boxes;
    ClockDialog dialog;
    dialog.show();
    dialog.activateWindow();
    dialog.txtNIK()->setFocus();
    dialog.txtNIK()->setText(QStringLiteral("X99"));
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(dialog.txtNIK(), &leave);
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("NIK tidak ada !"));
}

TEST_F(ClockTest, ClockInIsRefusedOnlyOnACardClockedInThatDay)
{
    const Variant none = Variant::null();
    const Variant noon = Variant("1899-12-30 12:00:00").toDate();
    const Variant baseTime = Variant("1899-12-30 08:00:00").toDate();
    const Variant sameDay = Variant("5/14/2024 07:00:00").toDate();
    const Variant dayBefore = Variant("5/13/2024 07:00:00").toDate();
    struct Case {
        const char* status;
        Variant timeIn;
        const char* what;
        bool accepted;
    };
    const Case cases[] = {
        {"A", sameDay, "same day", false},      // the supervisor's A over a clock time of the day stands
        {"A", none, "null", true},              // his A before anyone came takes the late arrival
        {"OUT", none, "null", true},
        {"IN", noon, "noon", false},            // 12:00 is a time like any other, never none
        {"OUT", baseTime, "base day", false},    // a time of day alone is a clock-in on the card's day
        {"PC", dayBefore, "day before", true},
        {"IN", sameDay, "same day", false},
        {"OUT", sameDay, "same day", false},
        {"OU", sameDay, "same day", false},
        {"PC", sameDay, "same day", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.what);
        Exec(QStringLiteral("DELETE FROM TimeCardHeader"));
        Exec(QStringLiteral("DELETE FROM TimeCardDetail"));
        DesktopCard(QString::fromLatin1(c.status), c.timeIn);
        ui::ScopedMsgBoxResponder boxes;
        Punch("IN", QStringLiteral("budi1"));
        if (c.accepted) {
            EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
            EXPECT_EQ(HeaderStatus(), QStringLiteral("IN"));
            EXPECT_EQ(Detail("TimeIN"), QStringLiteral("5/14/2024 7:55:12 AM"));
        } else {
            // A card the desktop program wrote is a supervisor's.
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Kartu T20240514E01 sudah dikoreksi supervisor, tidak bisa absen."));
            EXPECT_EQ(HeaderStatus(), QString::fromLatin1(c.status));
        }
        EXPECT_EQ(Count("TimeCardHeader"), QStringLiteral("1"));
        EXPECT_EQ(Count("TimeCardDetail"), QStringLiteral("1"));
    }
}

TEST_F(ClockTest, DesktopCardClockedInAndOutGivesRealHours)
{
    // The generator's absent card of the desktop program with its clock-in left on the base
    // date: before, the clock-in was refused and the clock-out then counted from 1899 (over a
    // million overtime hours).
    Exec(QStringLiteral("UPDATE Employee SET RateOT=5000 WHERE NIP='E01'"));
    DesktopCard(QStringLiteral("A"), Variant("1899-12-30 08:00:00").toDate());
    Exec(QStringLiteral("UPDATE TimeCardHeader SET Origin='Generated'"));
    ui::ScopedMsgBoxResponder boxes;
    Punch("IN", QStringLiteral("budi1"));
    m_now = QDateTime(QDate(2024, 5, 14), QTime(18, 0, 0));
    Punch("N", QStringLiteral("budi1"));
    EXPECT_EQ(boxes.Count(), 0);
    CalcTimeCard(QStringLiteral("T20240514E01"));
    // 07:55:12 to 17:00 (the system day) = 9 h 4 min 48 s = 9.08 h; 17:00 to 18:00 = 1 h.
    EXPECT_NEAR(LeadingNumber(Value(QStringLiteral("select NormalHours from TimeCardHeader"))), 9.08, 1e-6);
    EXPECT_NEAR(LeadingNumber(Value(QStringLiteral("select OTHours from TimeCardHeader"))), 1, 1e-6);
    EXPECT_NEAR(LeadingNumber(Value(QStringLiteral("select OTAmount from TimeCardHeader"))), 5000, 1e-6);
}

TEST_F(ClockTest, NightShiftClocksOutNextMorningOnTheNewDaysSheet)
{
    ui::ScopedMsgBoxResponder boxes;
    m_now = QDateTime(QDate(2024, 5, 14), QTime(23, 50, 5));
    Punch("IN", QStringLiteral("budi1"));
    EXPECT_EQ(Detail("Tanggal"), QStringLiteral("5/14/2024"));
    EXPECT_EQ(Detail("TimeIN"), QStringLiteral("5/14/2024 11:50:05 PM"));

    // The next morning the terminal shows the new day's sheet: the clock-out finds the
    // open card of the day before.
    m_now = QDateTime(QDate(2024, 5, 15), QTime(7, 0, 0));
    Punch("N", QStringLiteral("budi1"), QStringLiteral("E01"), QDate(2024, 5, 15));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(HeaderStatus(), QStringLiteral("OUT"));
    EXPECT_EQ(Detail("TimeOUT"), QStringLiteral("5/15/2024 7:00:00 AM"));
    EXPECT_EQ(Count("TimeCardHeader"), QStringLiteral("1"));
}

TEST_F(ClockTest, NightShiftHoursAcrossMidnightArePositive)
{
    Exec(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('N1', #1899-12-30 22:00:00#, #1899-12-30 06:00:00#)"));
    Exec(QStringLiteral("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('E01', #2024-05-14#, 'N1')"));
    ui::ScopedMsgBoxResponder boxes;
    m_now = QDateTime(QDate(2024, 5, 14), QTime(21, 45));
    Punch("IN", QStringLiteral("budi1"));
    m_now = QDateTime(QDate(2024, 5, 15), QTime(6, 30));
    Punch("N", QStringLiteral("budi1"), QStringLiteral("E01"), QDate(2024, 5, 15));
    EXPECT_EQ(boxes.Count(), 0);
    CalcTimeCard(QStringLiteral("T20240514E01"));
    // Planned N1: 21:45 to 06:00 is 8 h 15 = 8.25; 06:00 to 06:30 is not past half an hour
    // after the end: no overtime.
    EXPECT_NEAR(LeadingNumber(Value(QStringLiteral("select NormalHours from TimeCardHeader"))), 8.25, 1e-6);
    EXPECT_NEAR(LeadingNumber(Value(QStringLiteral("select OTHours from TimeCardHeader"))), 0, 1e-6);
}

TEST_F(ClockTest, ClockOutWithoutAClockInWritesNothing)
{
    const QString message = QStringLiteral("Belum isi absen masuk.\nAtau beda lembaran.\nHubungi petugas absen sekarang.!!!");
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"no card", [] {}},
        {"desktop card without clock-in", [this] { DesktopCard(QStringLiteral("A"), Variant::null()); }},
        {"header without clock times",
         [this] { Exec(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20240514E01','E01','IN')")); }},
        {"open card three days old", [this] {
             Exec(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20240511E01','E01','IN')"));
             Exec(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIN) VALUES ('T20240511E01', #2024-05-11#, #2024-05-11 08:00:00#)"));
         }},
        {"open card of the day before on a further sheet, 23 h 55 ago", [this] {
             Exec(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20240513-1E01','E01','IN')"));
             Exec(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIN) VALUES ('T20240513-1E01', #2024-05-13#, #2024-05-13 08:00:00#)"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM TimeCardHeader"));
        Exec(QStringLiteral("DELETE FROM TimeCardDetail"));
        c.make();
        const QString before = Value(QStringLiteral("select TCID & '/' & Status from TimeCardHeader"));
        ui::ScopedMsgBoxResponder boxes;
        auto dialog = Punch("N", QStringLiteral("budi1"));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().prompt, message);
        EXPECT_FALSE(dialog->closeTimer()->isActive());   // no success shown
        EXPECT_EQ(Value(QStringLiteral("select TCID & '/' & Status from TimeCardHeader")), before);
        EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardDetail where TimeOUT is not null")), QStringLiteral("0"));
    }
}

TEST_F(ClockTest, AClockOutBelongsToTheSheetItIsPunchedOn)
{
    // 2 March 2026, further sheet T20260302-1: NIP 1 worked 07:55-17:05 there (his card
    // T20260302-11), NIP 11 clocked in (T20260302-111). NIP 1's clock-in on sheet T20260302-11
    // would take the id T20260302-111: refused. His clock-out at 19:05 on that sheet finds no
    // clock-in of his there: refused in the terminal's words, and his card of sheet -1 keeps
    // its 07:55-17:05 (no overtime he did not work).
    AddEmployee(QStringLiteral("1"), QStringLiteral("Satu"), QStringLiteral("PRD"), QStringLiteral("LINE1"), 150000, 20000,
                15000, QStringLiteral("HRN"));
    AddEmployee(QStringLiteral("11"), QStringLiteral("Sebelas"), QStringLiteral("PRD"), QStringLiteral("LINE1"), 150000, 20000,
                15000, QStringLiteral("HRN"));
    const QDate day(2026, 3, 2);
    cardstore::Inputs inputs(Db());
    const auto punch = [&](const char* nip, bool in, const char* sheet, int h, int m) {
        const cardstore::Punch p{QString::fromLatin1(nip), QString::fromLatin1(sheet),
                                 cardrule::MomentOf(QDateTime(day, QTime(h, m))), false};
        return in ? cardstore::ClockIn(inputs, p) : cardstore::ClockOut(inputs, p);
    };
    ASSERT_TRUE(punch("1", true, "T20260302-1", 7, 55).written);
    ASSERT_TRUE(punch("1", false, "T20260302-1", 17, 5).written);
    ASSERT_TRUE(punch("11", true, "T20260302-1", 7, 50).written);
    const auto card = [this] {
        return Value(QStringLiteral("select h.Status || ' ' || d.TimeOUT || ' ' || h.OTHours || ' ' || h.OTAmount || ' ' || "
                                    "h.NormalAmount from TimeCardHeader h join TimeCardDetail d on d.TCID=h.TCID "
                                    "where h.TCID='T20260302-11'"));
    };
    const QString worked = card();
    ASSERT_EQ(worked.toStdString(), "OUT 2026-03-02 17:05:00 0 0.0 150000.0");

    EXPECT_FALSE(punch("1", true, "T20260302-11", 18, 0).written);
    const cardstore::PunchVerdict out = punch("1", false, "T20260302-11", 19, 5);
    EXPECT_FALSE(out.written);
    EXPECT_EQ(out.message, QStringLiteral("Belum isi absen masuk.\nAtau beda lembaran.\nHubungi petugas absen sekarang.!!!"));
    EXPECT_EQ(card(), worked);
    EXPECT_EQ(Count("TimeCardHeader"), QStringLiteral("2"));
}

TEST_F(ClockTest, AClockOutOnTheMainSheetWaitsForTheClockInOpenOnAFurtherSheet)
{
    // 30112, weekly paid (GP 1,050,000: 150,000 a day; RateOT 21,500; meal 15,000), comes at
    // 13:00 on 5 March 2026 and clocks in on T20260305-1. At 21:30 he presses F8 on the main
    // sheet T20260305, where the day holds the generator's card (08:00-17:00), no card, or his
    // own morning 07:00-12:00. Refused, naming -1; the main sheet's card stays as it was and his
    // -1 card stays open. His clock-out on -1 at 21:35 closes it: 13:00-17:00 is 4 h normal,
    // 17:00-21:35 is 4 h 35 past the working day: 4 whole hours = 86,000; the day's 150,000 and
    // the meal go on the day's first worked card (the main sheet's when it has one).
    AddEmployee(QStringLiteral("30112"), QStringLiteral("Wahyuni"), QStringLiteral("GDG"), QStringLiteral("LINE3"), 1050000,
                21500, 15000, QStringLiteral("MGN"));
    AddUser(QStringLiteral("30112"), QStringLiteral("sore12"), false);
    const QDate day(2026, 3, 5);
    const QString nip = QStringLiteral("30112"), password = QStringLiteral("sore12");
    const QString main = QStringLiteral("T2026030530112"), further = QStringLiteral("T20260305-130112");
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* mainCard;   // status, times, amounts of the main sheet's card as made
        const char* furtherAmounts;   // NormalAmount and meal of the -1 card once closed
    };
    const Case cases[] = {
        {"generator's card",
         [&] {
             cardstore::Inputs inputs(Db());
             cardstore::MakeCard(inputs, cardstore::NewCard{nip, day, 8 * 3600, 17 * 3600, QStringLiteral("O"),
                                                            QStringLiteral("OUT")});
         },
         // 08:00-17:00: 9 h, the day and the meal, no overtime.
         "OUT 2026-03-05 08:00:00 2026-03-05 17:00:00 9 0 150000.0 0.0 15000.0 Generated", "0 0"},
        {"no card", [] {}, "", "150000 15000"},
        {"his own morning",
         [&] {
             m_now = QDateTime(day, QTime(7, 0));
             Punch("IN", password, nip, day);
             m_now = QDateTime(day, QTime(12, 0));
             Punch("N", password, nip, day);
         },
         // 07:00-12:00: 5 h, left more than an hour before 17:00 (PC); the day and the meal.
         "PC 2026-03-05 07:00:00 2026-03-05 12:00:00 5 0 150000.0 0.0 15000.0 Punched", "0 0"},
    };
    const auto mainCard = [&] {
        return Value(QStringLiteral("select h.Status || ' ' || d.TimeIN || ' ' || d.TimeOUT || ' ' || h.NormalHours || ' ' || "
                                    "h.OTHours || ' ' || h.NormalAmount || ' ' || h.OTAmount || ' ' || h.TotalUangMakan || ' ' || "
                                    "h.Origin from TimeCardHeader h join TimeCardDetail d on d.TCID=h.TCID where h.TCID=?"),
                     {Variant(main)});
    };
    const auto header = [this](const char* column, const QString& tcid) {
        return Value(QStringLiteral("select ") + QString::fromLatin1(column) + QStringLiteral(" from TimeCardHeader where TCID=?"),
                     {Variant(tcid)});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM TimeCardHeader"));
        Exec(QStringLiteral("DELETE FROM TimeCardDetail"));
        ui::ScopedMsgBoxResponder boxes;
        c.make();
        ASSERT_EQ(mainCard().toStdString(), c.mainCard);
        m_now = QDateTime(day, QTime(13, 0));
        Punch("IN", password, nip, day, QStringLiteral("1"));
        ASSERT_EQ(header("Status", further), QStringLiteral("IN"));

        m_now = QDateTime(day, QTime(21, 30));
        auto dialog = Punch("N", password, nip, day);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Belum isi absen masuk.\nAtau beda lembaran: absen masuk di lembar "
                                                      "T20260305-1.\nHubungi petugas absen sekarang.!!!"));
        EXPECT_FALSE(dialog->closeTimer()->isActive());
        EXPECT_EQ(mainCard().toStdString(), c.mainCard);
        EXPECT_EQ(header("Status", further), QStringLiteral("IN"));
        EXPECT_EQ(Value(QStringLiteral("select TimeOUT from TimeCardDetail where TCID=?"), {Variant(further)}), QString());

        m_now = QDateTime(day, QTime(21, 35));
        Punch("N", password, nip, day, QStringLiteral("1"));
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(header("Status", further), QStringLiteral("OUT"));
        EXPECT_EQ(Value(QStringLiteral("select TimeOUT from TimeCardDetail where TCID=?"), {Variant(further)}),
                  QStringLiteral("3/5/2026 9:35:00 PM"));
        EXPECT_EQ(header("NormalHours", further), QStringLiteral("4"));
        EXPECT_EQ(header("OTHours", further), QStringLiteral("4"));
        EXPECT_EQ(header("OTAmount", further), QStringLiteral("86000"));
        EXPECT_EQ(header("NormalAmount", further) + QLatin1Char(' ') + header("TotalUangMakan", further),
                  QString::fromLatin1(c.furtherAmounts));
        EXPECT_EQ(mainCard().toStdString(), c.mainCard);
    }
}

TEST_F(ClockTest, EnterInTheNikBoxMovesToThePassword)
{
    ClockDialog dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.txtNIK()->setFocus();
    TypeText(dialog.txtNIK(), QStringLiteral("E01"));
    KeyClick(dialog.txtNIK(), Qt::Key_Return);
    EXPECT_TRUE(dialog.txtPassword()->hasFocus());
}

TEST_F(ClockTest, AClockOutMoreThanSixteenHoursAfterTheClockInWritesNothing)
{
    struct Case {
        QDateTime in, out;
        bool booked;
    };
    const Case cases[] = {
        {QDateTime(QDate(2026, 12, 13), QTime(6, 0)), QDateTime(QDate(2026, 12, 14), QTime(8, 0)), false},   // 26 h: forgotten
        {QDateTime(QDate(2026, 12, 13), QTime(8, 0)), QDateTime(QDate(2026, 12, 14), QTime(0, 0)), true},    // 16 h: a double shift
        {QDateTime(QDate(2026, 12, 13), QTime(8, 0)), QDateTime(QDate(2026, 12, 14), QTime(0, 1)), false},
        {QDateTime(QDate(2026, 12, 13), QTime(8, 0)), QDateTime(QDate(2026, 12, 13), QTime(17, 0)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out.toString().toStdString());
        Exec(QStringLiteral("DELETE FROM TimeCardHeader"));
        Exec(QStringLiteral("DELETE FROM TimeCardDetail"));
        ui::ScopedMsgBoxResponder boxes;
        m_now = c.in;
        Punch("IN", QStringLiteral("budi1"), QStringLiteral("E01"), c.in.date());
        m_now = c.out;
        auto dialog = Punch("N", QStringLiteral("budi1"), QStringLiteral("E01"), c.out.date());
        const QString card = QStringLiteral("T20261213E01");
        const QString out = Value(QStringLiteral("select TimeOUT from TimeCardDetail where TCID=?"), {Variant(card)});
        const QString status = Value(QStringLiteral("select Status from TimeCardHeader where TCID=?"), {Variant(card)});
        if (c.booked) {
            EXPECT_EQ(boxes.Count(), 0);
            EXPECT_EQ(status, QStringLiteral("OUT"));
            EXPECT_EQ(FieldDateTime(Variant(out).toDate()), c.out);
        } else {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Kartu T20261213E01 (masuk 13-Dec-2026 ") + c.in.toString(QStringLiteral("HH:mm"))
                                               + QStringLiteral(") belum absen keluar.\nLebih dari 16 jam: hubungi petugas absen untuk koreksi."));
            EXPECT_FALSE(dialog->closeTimer()->isActive());
            EXPECT_EQ(status, QStringLiteral("IN"));
            EXPECT_EQ(out, QString());
        }
    }
}

TEST_F(ClockTest, OnAnotherDaysSheetThePunchTakesTheTypedTimeOfThatDay)
{
    // Budi's night shift of 12 December, booked on the 13th: the plan's shift is offered,
    // 22:00 in and 06:00 out, the clock-out on the morning after.
    Exec(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('N1', #1899-12-30 22:00:00#, #1899-12-30 06:00:00#)"));
    Exec(QStringLiteral("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('E01', #2026-12-12#, 'N1')"));
    m_now = QDateTime(QDate(2026, 12, 13), QTime(9, 30));
    ui::ScopedMsgBoxResponder boxes;
    const auto punch = [](const char* type, const char* typed) {
        auto dialog = std::make_unique<ClockDialog>();
        dialog->txtNIK()->setText(QStringLiteral("E01"));
        dialog->m_TCID = QStringLiteral("T20261212");
        dialog->m_Tgl = QDate(2026, 12, 12);
        dialog->m_Type = QString::fromLatin1(type);
        dialog->show();
        EXPECT_TRUE(dialog->TimeIsTyped());
        const QString offered = dialog->txtJam()->text();
        if (typed) {
            dialog->txtJam()->selectAll();
            TypeText(dialog->txtJam(), QString::fromLatin1(typed));
        }
        dialog->txtPassword()->setText(QStringLiteral("budi1"));
        KeyClick(dialog->txtPassword(), Qt::Key_Return);
        return offered;
    };
    const auto detail = [this](const char* column) {
        return Value(QStringLiteral("select ") + QString::fromLatin1(column) + QStringLiteral(" from TimeCardDetail where TCID='T20261212E01'"));
    };
    EXPECT_EQ(punch("IN", nullptr), QStringLiteral("22:00"));
    EXPECT_EQ(detail("TimeIN"), QStringLiteral("12/12/2026 10:00:00 PM"));
    EXPECT_EQ(detail("Tanggal"), QStringLiteral("12/12/2026"));

    // A time that is no time of day is refused and writes nothing.
    EXPECT_EQ(punch("N", "2599"), QStringLiteral("06:00"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Jam tidak valid ! Isi jam dengan format HH:MM (24 jam)."));
    EXPECT_EQ(detail("TimeOUT"), QString());

    EXPECT_EQ(punch("N", nullptr), QStringLiteral("06:00"));
    EXPECT_EQ(detail("TimeOUT"), QStringLiteral("12/13/2026 6:00:00 AM"));
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where TCID='T20261212E01'")), QStringLiteral("OUT"));
    EXPECT_EQ(boxes.Count(), 1);
}

// ---- the punch at the moment Enter is pressed -------------------------------------------

class PunchMomentTest : public ClockTest {
protected:
    // The dialog shown at `opened` on the sheet of `sheet`, the password typed, Enter pressed at `enter`.
    std::unique_ptr<ClockDialog> PunchLate(const char* type, const QDateTime& opened, const QDateTime& enter, const QDate& sheet,
                                           const QString& nik = QStringLiteral("E01"))
    {
        m_now = opened;
        auto dialog = std::make_unique<ClockDialog>();
        dialog->txtNIK()->setText(nik);
        dialog->m_TCID = cardrule::SheetId(sheet);
        dialog->m_Tgl = sheet;
        dialog->m_Type = QString::fromLatin1(type);
        dialog->show();
        TypeText(dialog->txtPassword(), QStringLiteral("budi1"));
        m_now = enter;
        KeyClick(dialog->txtPassword(), Qt::Key_Return);
        return dialog;
    }
    QString CardValue(const QString& tcid, const char* column, const char* table = "TimeCardHeader")
    {
        return Value(QStringLiteral("select %1 from %2 where TCID=?").arg(QString::fromLatin1(column), QString::fromLatin1(table)),
                     {Variant(tcid)});
    }
};

TEST_F(PunchMomentTest, ThePunchIsTheMomentEnterIsPressed)
{
    // Day 08:00-17:00, no plan, no order, RateOT 20,000.
    Exec(QStringLiteral("UPDATE Employee SET RateOT=20000, GP=174000, EmpType='HRN' WHERE NIP='E01'"));
    ui::ScopedMsgBoxResponder boxes;
    const QDate day(2024, 5, 14);
    PunchLate("IN", QDateTime(day, QTime(7, 50)), QDateTime(day, QTime(8, 20)), day);
    EXPECT_EQ(Detail("TimeIN"), QStringLiteral("5/14/2024 8:20:00 AM"));
    PunchLate("N", QDateTime(day, QTime(16, 59)), QDateTime(day, QTime(18, 30)), day);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(Detail("TimeOUT"), QStringLiteral("5/14/2024 6:30:00 PM"));
    // 08:20-17:00 is 8 h 40 = 8.6667; 18:30 is 90 minutes past 17:00: 1 whole hour.
    EXPECT_NEAR(LeadingNumber(CardValue(QStringLiteral("T20240514E01"), "NormalHours")), 8.6667, 1e-4);
    EXPECT_EQ(CardValue(QStringLiteral("T20240514E01"), "OTHours"), QStringLiteral("1"));
    EXPECT_EQ(CardValue(QStringLiteral("T20240514E01"), "OTAmount"), QStringLiteral("20000"));
    EXPECT_EQ(CardValue(QStringLiteral("T20240514E01"), "NormalAmount"), QStringLiteral("174000"));
}

TEST_F(PunchMomentTest, ADialogLeftOpenAcrossMidnightBooksOnTheNewDaysSheet)
{
    ui::ScopedMsgBoxResponder boxes;
    PunchLate("IN", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30)), QDateTime(QDate(2027, 1, 1), QTime(0, 0, 30)),
              QDate(2026, 12, 31));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(CardValue(QStringLiteral("T20270101E01"), "TimeIN", "TimeCardDetail"), QStringLiteral("1/1/2027 12:00:30 AM"));
    EXPECT_EQ(CardValue(QStringLiteral("T20270101E01"), "Tanggal", "TimeCardDetail"), QStringLiteral("1/1/2027"));
    EXPECT_EQ(CardValue(QStringLiteral("T20270101E01"), "Status"), QStringLiteral("IN"));
    EXPECT_EQ(Count("TimeCardHeader"), QStringLiteral("1"));

    // Its clock-out, the dialog opened before 09:00 and used after: the card of the new day.
    PunchLate("N", QDateTime(QDate(2027, 1, 1), QTime(8, 59, 50)), QDateTime(QDate(2027, 1, 1), QTime(9, 0, 10)),
              QDate(2027, 1, 1));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(CardValue(QStringLiteral("T20270101E01"), "TimeOUT", "TimeCardDetail"), QStringLiteral("1/1/2027 9:00:10 AM"));
}

TEST_F(PunchMomentTest, AGeneratedCardTakesTheRealClockInAndOut)
{
    // The month generated with presence: the card OUT 08:00-17:00, paid as the default times.
    Exec(QStringLiteral("UPDATE Employee SET GP=174000, EmpType='HRN', TMakan=15000 WHERE NIP='E01'"));
    const QDate day(2027, 10, 14);
    {
        cardstore::Inputs inputs(Db());
        cardstore::MakeCard(inputs, cardstore::NewCard{QStringLiteral("E01"), day, 8 * 3600, 17 * 3600, QStringLiteral("O"),
                                                       QStringLiteral("OUT")});
        cardstore::PriceDay(inputs, QStringLiteral("E01"), day);
    }
    const QString card = QStringLiteral("T20271014E01");
    ASSERT_EQ(CardValue(card, "NormalAmount"), QStringLiteral("174000"));
    ui::ScopedMsgBoxResponder boxes;
    PunchLate("IN", QDateTime(day, QTime(8, 19)), QDateTime(day, QTime(8, 20)), day);
    ASSERT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(CardValue(card, "Status"), QStringLiteral("IN"));
    EXPECT_EQ(CardValue(card, "TimeIN", "TimeCardDetail"), QStringLiteral("10/14/2027 8:20:00 AM"));
    EXPECT_EQ(CardValue(card, "TimeOUT", "TimeCardDetail"), QString());
    EXPECT_EQ(CardValue(card, "NormalAmount"), QStringLiteral("0"));   // nothing until clocked out
    EXPECT_EQ(CardValue(card, "Origin"), QStringLiteral("Punched"));    // now a real punch
    PunchLate("N", QDateTime(day, QTime(17, 29)), QDateTime(day, QTime(17, 30)), day);
    EXPECT_EQ(boxes.Count(), 0);
    // 08:20-17:00 is 8.6667; 17:30 is not more than 30 minutes past 17:00: no overtime.
    EXPECT_EQ(CardValue(card, "Status"), QStringLiteral("OUT"));
    EXPECT_NEAR(LeadingNumber(CardValue(card, "NormalHours")), 8.6667, 1e-4);
    EXPECT_EQ(CardValue(card, "OTHours"), QStringLiteral("0"));
    EXPECT_EQ(CardValue(card, "NormalAmount"), QStringLiteral("174000"));
    EXPECT_EQ(CardValue(card, "TotalUangMakan"), QStringLiteral("15000"));
    // A second clock-in on it is refused now.
    PunchLate("IN", QDateTime(day, QTime(17, 40)), QDateTime(day, QTime(17, 40)), day);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Tidak bisa absen dua kali."));
}

TEST_F(PunchMomentTest, ACardASupervisorCorrectedKeepsHisTimesAgainstLaterRealPunches)
{
    // The supervisor corrects a card in the card editor, times ticked: 07:30-16:30 on the
    // generator's card (its remark, typed by somebody, reads "AutoGenerated"), 07:55-16:00
    // on a card the employee punched 07:55-17:00. Later that day the employee presses F8 at
    // 19:00, and F7: both refused, the card named, and his times and figures stay.
    Exec(QStringLiteral("UPDATE Employee SET GP=174000, EmpType='HRN', RateOT=20000 WHERE NIP='E01'"));
    struct Case {
        const char* name;
        QDate day;
        bool generated;
        QTime in, out;
        const char* storedOut;
        double hours;
    };
    const Case cases[] = {
        {"generated", QDate(2027, 10, 15), true, QTime(7, 30), QTime(16, 30), "10/15/2027 4:30:00 PM", 9.0},
        {"punched", QDate(2027, 10, 18), false, QTime(7, 55), QTime(16, 0), "10/18/2027 4:00:00 PM", 8.0833},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString card = cardrule::CardId(c.day, QStringLiteral("E01"));
        ui::ScopedMsgBoxResponder boxes;
        if (c.generated) {
            cardstore::Inputs inputs(Db());
            cardstore::MakeCard(inputs, cardstore::NewCard{QStringLiteral("E01"), c.day, 8 * 3600, 17 * 3600, QStringLiteral("O"),
                                                           QStringLiteral("OUT")});
        } else {
            PunchLate("IN", QDateTime(c.day, QTime(7, 55)), QDateTime(c.day, QTime(7, 55)), c.day);
            PunchLate("N", QDateTime(c.day, QTime(17, 0)), QDateTime(c.day, QTime(17, 0)), c.day);
        }
        ASSERT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
        {
            cardstore::Inputs inputs(Db());
            cardstore::EditedCard edited;
            edited.tcid = card;
            edited.nip = QStringLiteral("E01");
            edited.status = QStringLiteral("OUT");
            edited.remark = QStringLiteral("AutoGenerated");
            edited.day = c.day;
            edited.in = cardrule::MomentOf(QDateTime(c.day, c.in));
            edited.out = cardrule::MomentOf(QDateTime(c.day, c.out));
            edited.normalAmount = 174000;
            cardstore::SaveEditedCard(inputs, edited);
        }
        EXPECT_EQ(CardValue(card, "Origin"), QStringLiteral("Corrected"));
        EXPECT_EQ(CardValue(card, "Keterangan"), QStringLiteral("AutoGenerated"));   // the remark as typed
        const QString refused = QStringLiteral("Kartu %1 sudah dikoreksi supervisor, tidak bisa absen.").arg(card);
        PunchLate("N", QDateTime(c.day, QTime(19, 0)), QDateTime(c.day, QTime(19, 0)), c.day);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().prompt, refused);
        PunchLate("IN", QDateTime(c.day, QTime(19, 5)), QDateTime(c.day, QTime(19, 5)), c.day);
        ASSERT_EQ(boxes.Count(), 2);
        EXPECT_EQ(boxes.Last().prompt, refused);
        EXPECT_EQ(CardValue(card, "TimeIN", "TimeCardDetail"), QDateTime(c.day, c.in).toString("M/d/yyyy h:mm:ss AP"));
        EXPECT_EQ(CardValue(card, "TimeOUT", "TimeCardDetail"), QString::fromLatin1(c.storedOut));
        EXPECT_EQ(CardValue(card, "Status"), QStringLiteral("OUT"));
        EXPECT_NEAR(LeadingNumber(CardValue(card, "NormalHours")), c.hours, 1e-4);
        EXPECT_EQ(CardValue(card, "OTAmount"), QStringLiteral("0"));   // no overtime nobody ordered
        EXPECT_EQ(CardValue(card, "NormalAmount"), QStringLiteral("174000"));
    }
}

TEST_F(PunchMomentTest, APunchedCardWhoseRemarkReadsAutoGeneratedRefusesASecondClockIn)
{
    // The remark is the user's text: it no longer lets a clock-in wipe a real day.
    Exec(QStringLiteral("UPDATE Employee SET GP=174000, EmpType='HRN' WHERE NIP='E01'"));
    const QDate day(2027, 10, 12);
    const QString card = QStringLiteral("T20271012E01");
    ui::ScopedMsgBoxResponder boxes;
    PunchLate("IN", QDateTime(day, QTime(7, 55)), QDateTime(day, QTime(7, 55)), day);
    PunchLate("N", QDateTime(day, QTime(17, 5)), QDateTime(day, QTime(17, 5)), day);
    ASSERT_EQ(boxes.Count(), 0);
    Exec(QStringLiteral("UPDATE TimeCardHeader SET Keterangan=' autogenerated ' WHERE TCID=?"), {Variant(card)});
    PunchLate("IN", QDateTime(day, QTime(17, 30)), QDateTime(day, QTime(17, 30)), day);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Tidak bisa absen dua kali."));
    EXPECT_EQ(CardValue(card, "Status"), QStringLiteral("OUT"));
    EXPECT_EQ(CardValue(card, "TimeIN", "TimeCardDetail"), QStringLiteral("10/12/2027 7:55:00 AM"));
    EXPECT_EQ(CardValue(card, "NormalAmount"), QStringLiteral("174000"));
}

TEST_F(PunchMomentTest, AnOldFilesMarkedPunchedCardIsKeptFromAClockInAfterItsUpgrade)
{
    // A file of the layout before the card's origin had a column: the earlier generator put
    // its remark "AutoGenerated" on E01's punched card of 12 October when it priced it again.
    Exec(QStringLiteral("UPDATE Employee SET GP=174000, EmpType='HRN' WHERE NIP='E01'"));
    CloseTerminalConnection();
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(m_db.path().toUtf8().constData(), &file), SQLITE_OK);
    const char* old =
        "ALTER TABLE TimeCardHeader DROP COLUMN Origin; PRAGMA user_version = 1;"
        "INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, Status, TotalUangMakan, "
        "Keterangan) VALUES ('T20271012E01', 'E01', 9.1667, 0, 174000, 0, 'OUT', 0, 'AutoGenerated');"
        "INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, BeriUangMakan) VALUES "
        "('T20271012E01', '2027-10-12 00:00:00', '2027-10-12 07:55:00', '2027-10-12 17:05:00', 1);";
    EXPECT_EQ(sqlite3_exec(file, old, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(file);
    sqlite3_close(file);
    ASSERT_TRUE(OpenConnection());   // upgrades the file
    const QString card = QStringLiteral("T20271012E01");
    EXPECT_EQ(CardValue(card, "Origin"), QStringLiteral("Corrected"));
    EXPECT_EQ(CardValue(card, "Keterangan"), QStringLiteral("AutoGenerated"));

    ui::ScopedMsgBoxResponder boxes;
    const QDate day(2027, 10, 12);
    PunchLate("IN", QDateTime(day, QTime(17, 30)), QDateTime(day, QTime(17, 30)), day);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Kartu T20271012E01 sudah dikoreksi supervisor, tidak bisa absen."));
    EXPECT_EQ(CardValue(card, "Status"), QStringLiteral("OUT"));
    EXPECT_EQ(CardValue(card, "TimeIN", "TimeCardDetail"), QStringLiteral("10/12/2027 7:55:00 AM"));
    EXPECT_EQ(CardValue(card, "NormalAmount"), QStringLiteral("174000"));
    // A card the generator makes from now on still takes the first real clock-in.
    const QDate next(2027, 10, 13);
    {
        cardstore::Inputs inputs(Db());
        cardstore::MakeCard(inputs, cardstore::NewCard{QStringLiteral("E01"), next, 8 * 3600, 17 * 3600, QStringLiteral("O"),
                                                       QStringLiteral("OUT")});
    }
    EXPECT_EQ(CardValue(QStringLiteral("T20271013E01"), "Origin"), QStringLiteral("Generated"));
    EXPECT_EQ(CardValue(QStringLiteral("T20271013E01"), "Keterangan"), QString());
    PunchLate("IN", QDateTime(next, QTime(8, 10)), QDateTime(next, QTime(8, 10)), next);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(CardValue(QStringLiteral("T20271013E01"), "TimeIN", "TimeCardDetail"), QStringLiteral("10/13/2027 8:10:00 AM"));
}

TEST_F(PunchMomentTest, TheNikTypedIsTheOnePunchedAlsoBeforeTheDialogIsActive)
{
    // The first keys can come before the window system has made the new dialog active:
    // the NIK box then never loses the focus, and the password must still be checked for
    // the NIK typed in it.
    ui::ScopedMsgBoxResponder boxes;
    const QDate day(2024, 5, 14);
    m_now = QDateTime(day, QTime(8, 0));
    ClockDialog dialog;
    dialog.m_TCID = cardrule::SheetId(day);
    dialog.m_Tgl = day;
    dialog.m_Type = QStringLiteral("IN");
    dialog.show();   // no event turn: not active yet
    TypeText(dialog.txtNIK(), QStringLiteral("E01"));
    KeyClick(dialog.txtNIK(), Qt::Key_Return);
    TypeText(dialog.txtPassword(), QStringLiteral("budi1"));
    KeyClick(dialog.txtPassword(), Qt::Key_Return);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Detail("TimeIN"), QStringLiteral("5/14/2024 8:00:00 AM"));
}

TEST_F(PunchMomentTest, AClockInOfATimeOfDayAloneIsClockedOut)
{
    // "No punch" is one test: a time of day alone (30/12/1899 07:55) is a clock-in on the card's day.
    Exec(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20271012E01','E01','IN')"));
    Exec(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIN) VALUES ('T20271012E01', #2027-10-12#, #1899-12-30 07:55:00#)"));
    ui::ScopedMsgBoxResponder boxes;
    const QDate day(2027, 10, 12);
    PunchLate("N", QDateTime(day, QTime(17, 5)), QDateTime(day, QTime(17, 5)), day);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    const QString card = QStringLiteral("T20271012E01");
    EXPECT_EQ(CardValue(card, "Status"), QStringLiteral("OUT"));
    EXPECT_EQ(CardValue(card, "TimeIN", "TimeCardDetail"), QStringLiteral("10/12/2027 7:55:00 AM"));
    EXPECT_EQ(CardValue(card, "TimeOUT", "TimeCardDetail"), QStringLiteral("10/12/2027 5:05:00 PM"));
    // 07:55-17:00 is 9 h 05 = 9.0833.
    EXPECT_NEAR(LeadingNumber(CardValue(card, "NormalHours")), 9.0833, 1e-4);
}

// A punch on a day his April pay check paid keeps the day's paid price. 1003 (daily, 150,000
// a day, meal 15,000, RateOT 20,000) was paid 10 April by its generated card 08:00-17:00
// (150,000 + meal 15,000); then his wage is raised to 200,000 and his overtime rate to 25,000.
// A clock-out at 18:30 on 10 April, alone or after a clock-in at 08:20: the card keeps
// 150,000 and the meal, and the overtime the punch adds (18:30 is 90 minutes past 17:00: one
// whole hour) is priced at the rate of today, 1 x 25,000; the pay check no longer matches its
// cards and the finder of stale pay checks names it.
TEST_F(PunchMomentTest, APunchOnAPaidDayKeepsItsPaidPriceAndPricesOnlyItsOvertime)
{
    AddEmployee(QStringLiteral("1003"), QStringLiteral("Dedi"), QStringLiteral("PRD"), QStringLiteral("V1"), 150000, 20000, 15000,
                QStringLiteral("HRN"));
    AddUser(QStringLiteral("1003"), QStringLiteral("budi1"), false);
    Exec(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
                        "(1, '2027-04-01 00:00:00', '2027-04-30 00:00:00', '202704')"));
    const QDate day(2027, 4, 10);
    const QString card = cardrule::CardId(day, QStringLiteral("1003"));
    struct Case {
        const char* name;
        bool clockIn;
    };
    for (const Case& c : {Case{"clock-out", false}, Case{"clock-in and clock-out", true}}) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM Paycheck"));
        Exec(QStringLiteral("DELETE FROM TimeCardDetail"));
        Exec(QStringLiteral("DELETE FROM TimeCardHeader"));
        Exec(QStringLiteral("UPDATE Employee SET GP=150000, RateOT=20000 WHERE NIP='1003'"));
        {
            cardstore::Inputs inputs(Db());
            cardstore::MakeCard(inputs, cardstore::NewCard{QStringLiteral("1003"), day, 8 * 3600, 17 * 3600, QStringLiteral("O"),
                                                           QStringLiteral("OUT")});
            cardstore::PriceDay(inputs, QStringLiteral("1003"), day);
        }
        ASSERT_EQ(CardValue(card, "NormalAmount"), QStringLiteral("150000"));
        // April paid: his pay check holds what the card gave it.
        Exec(QStringLiteral("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PayType, PeriodStart, PeriodEnd, Salary, "
                            "TMakan, WageOverTime, DayIN, OTHour, RunUnfinished) VALUES ('202704-0001', '1003', '202704', "
                            "'HRN', '2027-04-01 00:00:00', '2027-04-30 00:00:00', 150000, 15000, 0, 1, 0, 0)"));
        ASSERT_TRUE(cardstore::StalePayChecks(Db(), QStringLiteral("202704")).empty());
        Exec(QStringLiteral("UPDATE Employee SET GP=200000, RateOT=25000 WHERE NIP='1003'"));

        ui::ScopedMsgBoxResponder boxes;
        if (c.clockIn) {
            PunchLate("IN", QDateTime(day, QTime(8, 19)), QDateTime(day, QTime(8, 20)), day, QStringLiteral("1003"));
            EXPECT_EQ(CardValue(card, "Status"), QStringLiteral("IN"));
            EXPECT_EQ(CardValue(card, "NormalAmount"), QStringLiteral("150000"));   // the paid day's price stays
        }
        PunchLate("N", QDateTime(day, QTime(18, 29)), QDateTime(day, QTime(18, 30)), day, QStringLiteral("1003"));
        EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
        EXPECT_EQ(CardValue(card, "Status"), QStringLiteral("OUT"));
        EXPECT_EQ(CardValue(card, "TimeOUT", "TimeCardDetail"), QStringLiteral("4/10/2027 6:30:00 PM"));
        EXPECT_EQ(CardValue(card, "NormalAmount"), QStringLiteral("150000"));
        EXPECT_EQ(CardValue(card, "TotalUangMakan"), QStringLiteral("15000"));
        EXPECT_EQ(CardValue(card, "OTHours"), QStringLiteral("1"));
        EXPECT_EQ(CardValue(card, "OTAmount"), QStringLiteral("25000"));
        const std::vector<cardstore::StalePayCheck> stale = cardstore::StalePayChecks(Db(), QStringLiteral("202704"));
        ASSERT_EQ(stale.size(), 1u);
        EXPECT_EQ(stale[0].Name(), QStringLiteral("202704-0001 (NIP 1003)"));
    }
}

TEST_F(PunchMomentTest, ANikTypedWithBlanksIsTheEmployees)
{
    ui::ScopedMsgBoxResponder boxes;
    const QDate day(2024, 5, 14);
    PunchLate("IN", QDateTime(day, QTime(7, 55)), QDateTime(day, QTime(7, 55)), day, QStringLiteral(" E01 "));
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(HeaderStatus(), QStringLiteral("IN"));
    EXPECT_EQ(Value(QStringLiteral("select NIP from TimeCardHeader")), QStringLiteral("E01"));
}

TEST_F(PunchMomentTest, TheSupervisorsClockOutOffersTheEndOfTheClockInsWindow)
{
    // Shifts D 08:00-17:00 and N3 23:30-07:45, no plan; clocked in 31 Dec 23:30.
    Exec(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('D', #1899-12-30 08:00:00#, #1899-12-30 17:00:00#)"));
    Exec(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('N3', #1899-12-30 23:30:00#, #1899-12-30 07:45:00#)"));
    Exec(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20261231E01','E01','IN')"));
    Exec(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIN) VALUES ('T20261231E01', #2026-12-31#, #2026-12-31 23:30:00#)"));
    m_now = QDateTime(QDate(2027, 1, 2), QTime(9, 0));
    ClockDialog dialog;
    dialog.txtNIK()->setText(QStringLiteral("E01"));
    dialog.m_TCID = QStringLiteral("T20261231");
    dialog.m_Tgl = QDate(2026, 12, 31);
    dialog.m_Type = QStringLiteral("N");
    dialog.show();
    ASSERT_TRUE(dialog.TimeIsTyped());
    EXPECT_EQ(dialog.txtJam()->text(), QStringLiteral("07:45"));
}

TEST_F(PunchMomentTest, NoBoxIsShownWhileTheFileIsLocked)
{
    // Every refusal of a punch is shown once its transaction is over: another connection
    // writes at once while the box is open.
    const QDate day(2024, 5, 14);
    ui::ScopedMsgBoxResponder quiet;
    PunchLate("IN", QDateTime(day, QTime(7, 55)), QDateTime(day, QTime(7, 55)), day);
    QStringList shown;
    QStringList writes;
    const ui::MsgBoxResponder before = ui::SetMsgBoxResponder([&](const ui::MsgBoxCall& call) {
        shown << call.prompt;
        ado::Connection other;
        other.Open(ado::JetConnectionString(m_db.path()));
        try {
            other.Execute(QStringLiteral("INSERT INTO Departments (DeptCode, DeptName) VALUES (?, 'while the box is open')"),
                          {Variant(QStringLiteral("B%1").arg(shown.size()))});
            writes << QStringLiteral("ok");
        } catch (const std::exception& e) {
            writes << QString::fromUtf8(e.what());
        }
        other.Close();
        return int(ui::vbOK);
    });
    const auto restore = qScopeGuard([&] { ui::SetMsgBoxResponder(before); });
    PunchLate("IN", QDateTime(day, QTime(8, 0)), QDateTime(day, QTime(8, 0)), day);           // twice
    PunchLate("N", QDateTime(day, QTime(8, 0)), QDateTime(day.addDays(1), QTime(1, 0)), day); // over 16 hours
    PunchLate("N", QDateTime(day, QTime(8, 0)), QDateTime(day.addDays(5), QTime(8, 0)), day); // no open card
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], QStringLiteral("Tidak bisa absen dua kali."));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("Lebih dari 16 jam")));
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("Belum isi absen masuk.")));
    EXPECT_EQ(writes, QStringList({"ok", "ok", "ok"}));
}
