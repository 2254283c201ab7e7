// Clock-in and clock-out with NIK and password on the day's sheet.
#include "terminal_fixture.h"

#include "clockdialog.h"
#include "ui/msgbox.h"

#include <QLabel>
#include <QPushButton>

using namespace pindalo;
using namespace pindalo::test;

class ClockTest : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        AddEmployee(QStringLiteral("E01"), QStringLiteral("Budi"), QStringLiteral("PRD"), QStringLiteral("LINE1"));
        AddUser(QStringLiteral("E01"), QStringLiteral("budi1"), false);
        SetClockForTests([this] { return m_now; });
    }

    // One punch with Enter in the password box; the dialog as it was left.
    std::unique_ptr<ClockDialog> Punch(const char* type, const QString& password, const QString& nik = QStringLiteral("E01"))
    {
        auto dialog = std::make_unique<ClockDialog>();
        dialog->txtNIK()->setText(nik);
        dialog->m_TCID = QStringLiteral("T20240514");
        dialog->m_Tgl = QDate(2024, 5, 14);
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

TEST_F(ClockTest, CardWithoutClockInTimeTakesTheClockIn)
{
    Exec(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20240514E01','E01','A')"));
    Exec(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIN) VALUES ('T20240514E01', #2024-05-14#, #1899-12-30 00:00:00#)"));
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
