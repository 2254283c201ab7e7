// The card editor opened from the main window's day grid on a supervisor's double click: what
// Simpan stores is worked out by the card rule in its one transaction, Hitung works out what
// is typed without writing it, a change of status is the supervisor's correction as at every
// other door, and a save counts only what he changed since the editor read the card.
//
// Budi (E01) is a daily worker: 150,000 a day, 20,000 an hour of overtime, a meal of 15,000;
// no shift plan and no system variables, so his day is 08:00-17:00.
#include "terminal_fixture.h"

#include "browser.h"
#include "gridcelleditor.h"
#include "cardeditor.h"
#include "cardrule.h"
#include "cardstore.h"
#include "clockdialog.h"
#include "mainwindow.h"
#include "paycheckmatch.h"
#include "timecard.h"
#include "ui/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace pindalo;
using namespace pindalo::test;

// Another terminal on the file: employee `nip` clocks out at `at`; 0 when it was taken.
int RunClockOut(const QString& dataFile, const QString& nip, const QString& at)
{
    ado::Connection db;
    db.Open(ado::JetConnectionString(dataFile));
    cardstore::Inputs inputs(db);
    const QDateTime when = QDateTime::fromString(at, Qt::ISODate);
    const cardstore::PunchVerdict verdict =
        cardstore::ClockOut(inputs, cardstore::Punch{nip, cardrule::SheetId(when.date()), cardrule::MomentOf(when), false});
    return verdict.written ? 0 : 1;
}

namespace {

class CardEditorTest : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        m_checkCardTables = true;
        AddEmployee(QStringLiteral("E01"), QStringLiteral("Budi"), QStringLiteral("PRD"), QStringLiteral("V1"), 150000, 20000,
                    15000, QStringLiteral("HRN"));
        AddUser(QStringLiteral("E01"), QStringLiteral("budi1"), false);
        SetClockForTests([this] { return m_now; });
    }

    // Budi's punch through the clock dialog on the sheet of the day, Enter pressed at `at`.
    void Punch(const char* type, const QDateTime& at)
    {
        m_now = at;
        ClockDialog dialog;
        dialog.txtNIK()->setText(QStringLiteral("E01"));
        dialog.m_TCID = cardrule::SheetId(at.date());
        dialog.m_Tgl = at.date();
        dialog.m_Type = QString::fromLatin1(type);
        dialog.show();
        TypeText(dialog.txtPassword(), QStringLiteral("budi1"));
        KeyClick(dialog.txtPassword(), Qt::Key_Return);
    }

    // At `at` the supervisor double-clicks Budi's row on the main window (the day's sheet)
    // and works in the card editor; gives back whether the editor was still open afterwards.
    bool Edit(const QDateTime& at, const std::function<void(CardEditor&)>& work)
    {
        m_now = at;
        MainWindow w;
        EXPECT_TRUE(w.Load());
        w.timer()->stop();
        w.vAdminMode = true;
        w.RefreshDayGrid();
        EXPECT_EQ(w.grid()->item(0, 2)->text(), QStringLiteral("E01"));
        bool open = false;
        WhenModal([&](QWidget* dialog) {
            auto* editor = qobject_cast<CardEditor*>(dialog);
            ASSERT_NE(editor, nullptr);
            work(*editor);
            open = editor->isVisible();
            if (open)
                editor->cmdBatal->click();
        });
        DoubleClickCell(w.grid(), 0, 3);
        return open;
    }

    // Budi worked 08:00-17:00 on 10 November; it was Dewi's day (E03: 200,000 a day, meal
    // 15,000). At 18:00 the supervisor types `nik` over the NIK in the editor and presses
    // Simpan; gives back whether the editor was still open afterwards.
    bool GiveBudisDayToDewi(const QString& nik)
    {
        const QDate day(2027, 11, 10);
        AddEmployee(QStringLiteral("E03"), QStringLiteral("Dewi"), QStringLiteral("PRD"), QStringLiteral("V1"), 200000, 20000,
                    15000, QStringLiteral("HRN"));
        Punch("IN", QDateTime(day, QTime(8, 0)));
        Punch("N", QDateTime(day, QTime(17, 0)));
        return Edit(QDateTime(day, QTime(18, 0)), [&nik](CardEditor& e) {
            e.txtNIK->setFocus();
            e.txtNIK->selectAll();
            TypeText(e.txtNIK, nik);
            e.cmdSimpan->click();
        });
    }

    // Budi's clock-out at `at` on another terminal, a program of its own.
    void ClockOutElsewhere(const QDateTime& at)
    {
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--clock-out"), m_db.path(), QStringLiteral("E01"), at.toString(Qt::ISODate)});
        ASSERT_TRUE(other.waitForFinished(60000));
        EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    }

    QString Card(const QDate& day, const char* column, const char* table = "TimeCardHeader")
    {
        return Value(QStringLiteral("select %1 from %2 where TCID=?").arg(QString::fromLatin1(column), QString::fromLatin1(table)),
                     {Variant(cardrule::CardId(day, QStringLiteral("E01")))});
    }

    QDateTime m_now{QDate(2027, 11, 10), QTime(7, 0)};
};

// The status typed over, as at the keyboard.
void TypeStatus(CardEditor& e, const char* status)
{
    e.txtStatus->setFocus();
    e.txtStatus->lineEdit()->selectAll();
    TypeText(e.txtStatus, QString::fromLatin1(status));
}

// A time of day typed into a picker, hours then minutes.
void TypeTime(QDateTimeEdit* picker, const char* hours, const char* minutes)
{
    picker->setFocus();
    picker->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(picker, QString::fromLatin1(hours));
    picker->setSelectedSection(QDateTimeEdit::MinuteSection);
    QTest::keyClicks(picker, QString::fromLatin1(minutes));
}

void Tick(QCheckBox* box)
{
    box->setFocus();
    KeyClick(box, Qt::Key_Space);
}

} // namespace

TEST_F(CardEditorTest, SimpanWorksOutTheDayAsSaved)
{
    // Each on a day of its own, worked 08:00-17:00 by his punches (150,000 and the meal
    // 15,000), then changed in the editor that evening.
    struct Case {
        const char* name;
        QDate day;
        std::function<void(CardEditor&)> change;
        const char* status;
        const char* amount;
        const char* meal;
        const char* mealFlag;
        const char* origin;
    };
    const Case cases[] = {
        // Absent: no pay and no meal for the day; the meal flag stays his, for a day set back.
        {"status A", QDate(2027, 11, 10), [](CardEditor& e) { TypeStatus(e, "A"); }, "A", "0", "0", "True", "Corrected"},
        // Amounts typed with the meal unticked: the amounts stand, no meal.
        {"75,000 typed, meal unticked", QDate(2027, 11, 12),
         [](CardEditor& e) {
             Tick(e.chkUangMakan);
             e.txtNAmount->setFocus();
             e.txtNAmount->selectAll();
             TypeText(e.txtNAmount, QStringLiteral("75000"));
         },
         "OUT", "75000", "0", "False", "Typed"},
        // Absent with 0 typed and the meal unticked: nothing paid, no meal either.
        {"A, 0 typed, meal unticked", QDate(2027, 11, 13),
         [](CardEditor& e) {
             TypeStatus(e, "A");
             Tick(e.chkUangMakan);
             e.txtNAmount->setFocus();
             e.txtNAmount->selectAll();
             TypeText(e.txtNAmount, QStringLiteral("0"));
         },
         "A", "0", "0", "False", "Typed"},
        // No meal: the day's pay stays; a meal is not a correction of his punches.
        {"meal unticked", QDate(2027, 11, 11), [](CardEditor& e) { Tick(e.chkUangMakan); }, "OUT", "150000", "0", "False",
         "Punched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScopedMsgBoxResponder boxes;
        Punch("IN", QDateTime(c.day, QTime(8, 0)));
        Punch("N", QDateTime(c.day, QTime(17, 0)));
        ASSERT_EQ(Card(c.day, "NormalAmount"), QStringLiteral("150000"));
        ASSERT_EQ(Card(c.day, "TotalUangMakan"), QStringLiteral("15000"));
        EXPECT_FALSE(Edit(QDateTime(c.day, QTime(18, 0)), [&](CardEditor& e) {
            EXPECT_TRUE(e.chkUangMakan->isChecked());
            c.change(e);
            e.cmdSimpan->click();
        }));
        EXPECT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
        EXPECT_EQ(Card(c.day, "Status"), QString::fromLatin1(c.status));
        EXPECT_EQ(Card(c.day, "NormalAmount"), QString::fromLatin1(c.amount));
        EXPECT_EQ(Card(c.day, "TotalUangMakan"), QString::fromLatin1(c.meal));
        EXPECT_EQ(Card(c.day, "BeriUangMakan", "TimeCardDetail"), QString::fromLatin1(c.mealFlag));
        EXPECT_EQ(Card(c.day, "Origin"), QString::fromLatin1(c.origin));
        EXPECT_EQ(Card(c.day, "TimeOUT", "TimeCardDetail"), QDateTime(c.day, QTime(17, 0)).toString("M/d/yyyy h:mm:ss AP"));
    }
}

TEST_F(CardEditorTest, AForgottenClockOutMendedThereIsPricedAtSimpan)
{
    // In at 07:55, never out. That evening the supervisor mends it: times ticked, 08:00 to
    // 17:00, status OUT, Simpan; nobody presses Hitung. 9 hours on the day 08:00-17:00, no
    // overtime: 150,000 and the meal. Later Budi presses F8 at 20:05: his card is the
    // supervisor's and stays so.
    const QDate day(2027, 11, 10);
    ui::ScopedMsgBoxResponder boxes;
    Punch("IN", QDateTime(day, QTime(7, 55)));
    EXPECT_FALSE(Edit(QDateTime(day, QTime(20, 0)), [](CardEditor& e) {
        Tick(e.chkTimeIO);
        TypeTime(e.txtTIN, "08", "00");
        TypeTime(e.txtTOUT, "17", "00");
        TypeStatus(e, "OUT");
        EXPECT_EQ(e.txtTOUT->dateTime(), QDateTime(QDate(2027, 11, 10), QTime(17, 0)));
        e.cmdSimpan->click();
    }));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Card(day, "TimeIN", "TimeCardDetail"), QStringLiteral("11/10/2027 8:00:00 AM"));
    EXPECT_EQ(Card(day, "TimeOUT", "TimeCardDetail"), QStringLiteral("11/10/2027 5:00:00 PM"));
    EXPECT_EQ(Card(day, "Status"), QStringLiteral("OUT"));
    EXPECT_EQ(Card(day, "NormalHours"), QStringLiteral("9"));
    EXPECT_EQ(Card(day, "NormalAmount"), QStringLiteral("150000"));
    EXPECT_EQ(Card(day, "TotalUangMakan"), QStringLiteral("15000"));
    EXPECT_EQ(Card(day, "OTAmount"), QStringLiteral("0"));

    Punch("N", QDateTime(day, QTime(20, 5)));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Kartu T20271110E01 sudah dikoreksi supervisor, tidak bisa absen."));
    EXPECT_EQ(Card(day, "TimeOUT", "TimeCardDetail"), QStringLiteral("11/10/2027 5:00:00 PM"));
}

TEST_F(CardEditorTest, HitungWorksOutWhatIsTypedAndWritesNothing)
{
    // Worked 08:00-17:00. The supervisor types 19:00 as the clock-out and presses Hitung:
    // 19:00 stays in the box, and the figures are those of 08:00-19:00: 9 normal hours, 2
    // hours over 17:00 at 20,000 = 40,000, the day's 150,000. The file still holds 17:00
    // until Simpan, which stores 19:00 with those figures.
    const QDate day(2027, 11, 10);
    ui::ScopedMsgBoxResponder boxes;
    Punch("IN", QDateTime(day, QTime(8, 0)));
    Punch("N", QDateTime(day, QTime(17, 0)));
    EXPECT_FALSE(Edit(QDateTime(day, QTime(19, 30)), [&](CardEditor& e) {
        Tick(e.chkTimeIO);
        TypeTime(e.txtTOUT, "19", "00");
        e.cmdCalcHrs->click();
        EXPECT_EQ(e.txtTOUT->dateTime(), QDateTime(day, QTime(19, 0)));
        EXPECT_EQ(e.txtNHrs->text(), QStringLiteral("9:00"));
        EXPECT_EQ(e.txtOTHrs->text(), QStringLiteral("2:00"));
        EXPECT_EQ(e.txtOTAmount->text(), QStringLiteral("40000"));
        EXPECT_EQ(e.txtNAmount->text(), QStringLiteral("150000"));
        EXPECT_EQ(e.txtOTIN->dateTime(), QDateTime(day, QTime(17, 0)));
        EXPECT_EQ(e.txtOTOUT->dateTime(), QDateTime(day, QTime(19, 0)));
        EXPECT_EQ(Card(day, "TimeOUT", "TimeCardDetail"), QStringLiteral("11/10/2027 5:00:00 PM"));
        EXPECT_EQ(Card(day, "OTAmount"), QStringLiteral("0"));
        EXPECT_EQ(Card(day, "Origin"), QStringLiteral("Punched"));
        e.cmdSimpan->click();
    }));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Card(day, "TimeOUT", "TimeCardDetail"), QStringLiteral("11/10/2027 7:00:00 PM"));
    EXPECT_EQ(Card(day, "OTHours"), QStringLiteral("2"));
    EXPECT_EQ(Card(day, "OTAmount"), QStringLiteral("40000"));
    EXPECT_EQ(Card(day, "NormalAmount"), QStringLiteral("150000"));
    EXPECT_EQ(Card(day, "Origin"), QStringLiteral("Corrected"));
}

// The overtime is the rule's, worked out from the clock-out and the overtime order: the
// editor shows the card's overtime times and cannot type them, and the store refuses
// overtime times given to it, read or not, nothing written.
TEST_F(CardEditorTest, OvertimeTimesAreShownNeverTyped)
{
    // Worked 08:00-19:00: 2 hours over 17:00 at 20,000 = 40,000.
    const QDate day(2027, 11, 10);
    ui::ScopedMsgBoxResponder boxes;
    Punch("IN", QDateTime(day, QTime(8, 0)));
    Punch("N", QDateTime(day, QTime(19, 0)));
    ASSERT_EQ(Card(day, "OTHours"), QStringLiteral("2"));
    const QString otOut = Card(day, "TimeOutOT", "TimeCardDetail");
    EXPECT_FALSE(Edit(QDateTime(day, QTime(19, 30)), [&](CardEditor& e) {
        for (QWidget* w : std::initializer_list<QWidget*>{e.chkOTIO, e.txtOTIN, e.txtOTOUT, e.txtOTHrs})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        const QDateTime shown = e.txtOTOUT->dateTime();
        Tick(e.chkOTIO);
        TypeTime(e.txtOTOUT, "23", "30");
        EXPECT_EQ(e.txtOTOUT->dateTime(), shown);
        EXPECT_EQ(e.txtOTHrs->text(), QStringLiteral("2:00"));
        e.cmdSimpan->click();
    }));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Card(day, "TimeOutOT", "TimeCardDetail"), otOut);
    EXPECT_EQ(Card(day, "OTHours"), QStringLiteral("2"));
    EXPECT_EQ(Card(day, "OTAmount"), QStringLiteral("40000"));

    // A caller giving the store other overtime times: 17:00-23:30 on the card read, and any
    // on a card of the sheet not read (none yet for Budi's next day).
    ado::Connection db;
    db.Open(ado::JetConnectionString(m_db.path()));
    cardstore::Inputs inputs(db);
    const std::optional<cardstore::StoredCard> read = cardstore::CardOf(inputs, cardrule::CardId(day, QStringLiteral("E01")));
    ASSERT_TRUE(read);
    cardstore::EditedCard card;
    card.tcid = read->tcid;
    card.nip = QStringLiteral("E01");
    card.status = read->status;
    card.remark = read->remark;
    card.day = day;
    card.normalAmount = read->normalAmount;
    card.otAmount = read->otAmount;
    card.mealFlag = read->mealFlag;
    card.opened = cardstore::EditedCard::Reading{card, read};
    card.opened->shown.otIn = read->otIn;
    card.opened->shown.otOut = read->otOut;
    card.otIn = cardrule::MomentOf(QDateTime(day, QTime(17, 0)));
    card.otOut = cardrule::MomentOf(QDateTime(day, QTime(23, 30)));
    cardstore::EditedCard unread = card;
    unread.tcid = cardrule::CardId(day.addDays(1), QStringLiteral("E01"));
    unread.day = day.addDays(1);
    unread.opened.reset();
    for (const cardstore::EditedCard& given : {card, unread}) {
        const cardstore::EditVerdict verdict = cardstore::SaveEditedCard(inputs, given);
        EXPECT_FALSE(verdict.written);
        EXPECT_EQ(verdict.message,
                  QStringLiteral("Jam lembur kartu %1 dihitung dari jam keluar dan perintah lembur; tidak bisa diketik.").arg(given.tcid));
    }
    EXPECT_EQ(Card(day, "TimeOutOT", "TimeCardDetail"), otOut);
    EXPECT_EQ(Card(day, "OTHours"), QStringLiteral("2"));
    EXPECT_EQ(Card(day, "OTAmount"), QStringLiteral("40000"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader where TCID=?"), {Variant(unread.tcid)}), QStringLiteral("0"));
}

TEST_F(CardEditorTest, AnAmountTypedOnACardWithoutClockTimesIsSavedAsTyped)
{
    // A day booked OUT without clock times: 150,000 and the meal. The supervisor types
    // 75,000 (half a day) and presses Hitung: the box keeps his 75,000; Simpan stores it,
    // and the meal stays.
    const QDate day(2027, 11, 10);
    Exec(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20271110E01', 'E01', 'OUT')"));
    Exec(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, BeriUangMakan) VALUES ('T20271110E01', ?, -1)"),
         {Variant::fromDate(day)});
    ui::ScopedMsgBoxResponder boxes;
    CalcTimeCard(QStringLiteral("T20271110E01"));
    ASSERT_EQ(Card(day, "NormalAmount"), QStringLiteral("150000"));
    EXPECT_FALSE(Edit(QDateTime(day, QTime(18, 0)), [](CardEditor& e) {
        e.txtNAmount->setFocus();
        e.txtNAmount->selectAll();
        TypeText(e.txtNAmount, QStringLiteral("75000"));
        e.cmdCalcHrs->click();
        EXPECT_EQ(e.txtNAmount->text(), QStringLiteral("75000"));
        e.cmdSimpan->click();
    }));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Card(day, "NormalAmount"), QStringLiteral("75000"));
    EXPECT_EQ(Card(day, "TotalUangMakan"), QStringLiteral("15000"));
    EXPECT_EQ(Card(day, "Status"), QStringLiteral("OUT"));
}

// An amount typed in the editor reads as in every amount box of the desktop: Budi's
// 08:00-17:00 day (150,000) typed down to "75.000" is 75,000 stored, and the payroll run sums
// 75,000 for his day. What no card may hold is refused in words naming the box, the editor
// stays open with it and the card keeps what it held: a text that is no amount, an amount
// beyond what a pay check holds, an amount below 0 and an emptied box.
TEST_F(CardEditorTest, AnAmountTypedInTheEditorIsReadAsTheDesktopReadsIt)
{
    const QDate day(2027, 11, 10);
    Punch("IN", QDateTime(day, QTime(8, 0)));
    Punch("N", QDateTime(day, QTime(17, 0)));
    ui::ScopedMsgBoxResponder boxes;
    ASSERT_EQ(Card(day, "NormalAmount"), QStringLiteral("150000"));
    const QString noAmount = QStringLiteral("Norm Amnt: \"%1\" bukan jumlah rupiah.\r\nKetik angkanya saja; "
                                            "ribuan boleh dipisah titik atau koma (25.000 atau 1,500,000).");
    const QString tooLarge = QStringLiteral("Norm Amnt: jumlah %1 terlalu besar; paling banyak 9,999,999,999,999.\r\n"
                                            "Tidak bisa disimpan.");
    const QString negative = QStringLiteral("Norm Amnt: jumlah -75,000 kurang dari 0; jumlah ini tidak boleh negatif.\r\n"
                                            "Tidak bisa disimpan.");
    const struct {
        const char* typed;
        const char* stored;   // nullptr: refused with `said`
        QString said;
    } cases[] = {
        {"1.500.000", "1500000", {}},
        {"Rp 75.000", "75000", {}},
        {"80,000", "80000", {}},
        {"tujuh", nullptr, noAmount.arg(QStringLiteral("tujuh"))},
        {"1e6", nullptr, noAmount.arg(QStringLiteral("1e6"))},
        {"15O.000", nullptr, noAmount.arg(QStringLiteral("15O.000"))},
        {"75.000x", nullptr, noAmount.arg(QStringLiteral("75.000x"))},
        // Seventeen nines are a hundred thousand trillion as a number holds them.
        {"99.999.999.999.999.999", nullptr, tooLarge.arg(QStringLiteral("100,000,000,000,000,000"))},
        {"99999999999999999", nullptr, tooLarge.arg(QStringLiteral("100,000,000,000,000,000"))},
        {"10.000.000.000.000", nullptr, tooLarge.arg(QStringLiteral("10,000,000,000,000"))},
        {"9.999.999.999.999", "9999999999999", {}},
        {"-75.000", nullptr, negative},
        {"Rp-75.000", nullptr, negative},
        {"", nullptr, QStringLiteral("Norm Amnt kosong.\r\nKetik jumlah rupiahnya (0 bila tanpa upah).")},
        {"75.000", "75000", {}},
    };
    QString held = QStringLiteral("150000");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const int before = boxes.Count();
        const bool open = Edit(QDateTime(day, QTime(18, 0)), [&](CardEditor& e) {
            e.txtNAmount->setFocus();
            e.txtNAmount->selectAll();
            if (*c.typed)
                TypeText(e.txtNAmount, QString::fromUtf8(c.typed));
            else
                KeyClick(e.txtNAmount, Qt::Key_Delete);
            e.cmdSimpan->click();
        });
        if (c.stored) {
            EXPECT_FALSE(open);
            EXPECT_EQ(boxes.Count(), before) << boxes.Last().prompt.toStdString();
            held = QString::fromLatin1(c.stored);
        } else {
            EXPECT_TRUE(open);
            ASSERT_EQ(boxes.Count(), before + 1);
            EXPECT_EQ(boxes.Last().prompt, c.said);
        }
        EXPECT_EQ(Card(day, "NormalAmount"), held);
    }
    // The last amount stored, 75,000, is what the run pays for the day.
    const cardstore::CardSums sums =
        cardstore::EmployeeCardSums(Db(), QStringLiteral("E01"), cardrule::SheetId(day), cardrule::SheetId(day));
    EXPECT_DOUBLE_EQ(sums.salary, 75000);
}

TEST_F(CardEditorTest, AStatusSetInTheEditorIsTheSupervisorsCorrection)
{
    // In at 07:55. At noon the supervisor sets OUT and nothing else (he sends Budi home, paid
    // the day). At 19:00 Budi presses F8 all the same: refused, no overtime nobody ordered.
    const QDate day(2027, 11, 10);
    ui::ScopedMsgBoxResponder boxes;
    Punch("IN", QDateTime(day, QTime(7, 55)));
    EXPECT_FALSE(Edit(QDateTime(day, QTime(12, 0)), [](CardEditor& e) {
        TypeStatus(e, "OUT");
        e.cmdSimpan->click();
    }));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Card(day, "Origin"), QStringLiteral("Corrected"));
    EXPECT_EQ(Card(day, "NormalAmount"), QStringLiteral("150000"));
    Punch("N", QDateTime(day, QTime(19, 0)));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Kartu T20271110E01 sudah dikoreksi supervisor, tidak bisa absen."));
    EXPECT_EQ(Card(day, "TimeOUT", "TimeCardDetail"), QString());
    EXPECT_EQ(Card(day, "Status"), QStringLiteral("OUT"));
    EXPECT_EQ(Card(day, "OTAmount"), QStringLiteral("0"));
    EXPECT_EQ(Card(day, "NormalAmount"), QStringLiteral("150000"));
}

TEST_F(CardEditorTest, AStatusTheClockTimesGiveOtherwiseIsRefusedNotChanged)
{
    // Worked 08:00-17:00, a full day. The supervisor types PC (left early): his times say
    // otherwise, so Simpan refuses and names both, and nothing is written. He then types
    // the clock-out he means, 12:00, and Simpan takes PC with 4 hours.
    const QDate day(2027, 11, 10);
    ui::ScopedMsgBoxResponder boxes;
    Punch("IN", QDateTime(day, QTime(8, 0)));
    Punch("N", QDateTime(day, QTime(17, 0)));
    EXPECT_FALSE(Edit(QDateTime(day, QTime(18, 0)), [&](CardEditor& e) {
        TypeStatus(e, "PC");
        e.cmdSimpan->click();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Kartu T20271110E01: status PC tidak sesuai jam kartu (10/11/2027 08:00 - "
                                                      "10/11/2027 17:00 memberi OUT). Ubah jamnya atau statusnya."))
            << boxes.Last().prompt.toStdString();
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(Card(day, "Status"), QStringLiteral("OUT"));
        EXPECT_EQ(Card(day, "Origin"), QStringLiteral("Punched"));
        Tick(e.chkTimeIO);
        TypeTime(e.txtTOUT, "12", "00");
        e.cmdSimpan->click();
    }));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Card(day, "Status"), QStringLiteral("PC"));
    EXPECT_EQ(Card(day, "TimeOUT", "TimeCardDetail"), QStringLiteral("11/10/2027 12:00:00 PM"));
    EXPECT_EQ(Card(day, "NormalHours"), QStringLiteral("4"));
    EXPECT_EQ(Card(day, "Origin"), QStringLiteral("Corrected"));
}

TEST_F(CardEditorTest, ASaveCountsOnlyWhatTheSupervisorChangedSinceHeOpenedTheCard)
{
    // In at 07:50; the supervisor opens the card at 11:00; at 12:00, while it is open, Budi
    // clocks out (PC) on another terminal. A remark typed then is saved beside the clock-out, which stays
    // Budi's own: his real clock-out at 19:00 is taken, with 2 hours of overtime (40,000).
    const QDate day(2027, 11, 10);
    ui::ScopedMsgBoxResponder boxes;
    Punch("IN", QDateTime(day, QTime(7, 50)));
    EXPECT_FALSE(Edit(QDateTime(day, QTime(11, 0)), [&](CardEditor& e) {
        ClockOutElsewhere(QDateTime(day, QTime(12, 0)));
        e.txtKeterangan->setFocus();
        TypeText(e.txtKeterangan, QStringLiteral("izin dokter"));
        e.cmdSimpan->click();
    }));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Card(day, "Keterangan"), QStringLiteral("izin dokter"));
    EXPECT_EQ(Card(day, "Status"), QStringLiteral("PC"));
    EXPECT_EQ(Card(day, "Origin"), QStringLiteral("Punched"));
    Punch("N", QDateTime(day, QTime(19, 0)));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Card(day, "TimeOUT", "TimeCardDetail"), QStringLiteral("11/10/2027 7:00:00 PM"));
    EXPECT_EQ(Card(day, "Status"), QStringLiteral("OUT"));
    EXPECT_EQ(Card(day, "OTAmount"), QStringLiteral("40000"));

    // The next day the same, but the supervisor sets A where Budi's clock-out set PC
    // meanwhile: refused, nothing written, and the editor keeps what he typed.
    const QDate next(2027, 11, 11);
    Punch("IN", QDateTime(next, QTime(7, 50)));
    EXPECT_TRUE(Edit(QDateTime(next, QTime(11, 0)), [&](CardEditor& e) {
        ClockOutElsewhere(QDateTime(next, QTime(12, 0)));
        TypeStatus(e, "A");
        e.cmdSimpan->click();
        EXPECT_EQ(e.txtStatus->currentText(), QStringLiteral("A"));
    }));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Kartu T20271111E01 sudah diubah program lain; buka lagi."));
    EXPECT_EQ(Card(next, "Status"), QStringLiteral("PC"));
    EXPECT_EQ(Card(next, "NormalAmount"), QStringLiteral("150000"));
    EXPECT_EQ(Card(next, "Origin"), QStringLiteral("Punched"));
}

TEST_F(CardEditorTest, ACardGivenToAnotherEmployeeIsRefusedWhereHeHasACardOnTheSheet)
{
    // Budi and Citra both worked 08:00-17:00. The supervisor types Citra's NIP on Budi's card:
    // she would have the day twice, so Simpan refuses and nothing is written. Dewi (200,000 a
    // day) has no card that day: given to her, the card is hers, paid 200,000, and Budi's later
    // punch that day does not take it back.
    const QDate day(2027, 11, 10);
    AddEmployee(QStringLiteral("E02"), QStringLiteral("Citra"), QStringLiteral("PRD"), QStringLiteral("V1"), 120000, 20000,
                15000, QStringLiteral("HRN"));
    AddEmployee(QStringLiteral("E03"), QStringLiteral("Dewi"), QStringLiteral("PRD"), QStringLiteral("V1"), 200000, 20000,
                15000, QStringLiteral("HRN"));
    ui::ScopedMsgBoxResponder boxes;
    Punch("IN", QDateTime(day, QTime(8, 0)));
    Punch("N", QDateTime(day, QTime(17, 0)));
    {
        cardstore::Inputs inputs(Db());
        const QString sheet = cardrule::SheetId(day);
        ASSERT_TRUE(cardstore::ClockIn(inputs, cardstore::Punch{QStringLiteral("E02"), sheet,
                                                                cardrule::MomentOf(QDateTime(day, QTime(8, 0))), false})
                        .written);
        ASSERT_TRUE(cardstore::ClockOut(inputs, cardstore::Punch{QStringLiteral("E02"), sheet,
                                                                 cardrule::MomentOf(QDateTime(day, QTime(17, 0))), false})
                        .written);
    }
    const auto giveTo = [](const char* nip) {
        return [nip](CardEditor& e) {
            e.txtNIK->setFocus();
            e.txtNIK->selectAll();
            TypeText(e.txtNIK, QString::fromLatin1(nip));
            e.cmdSimpan->click();
        };
    };
    EXPECT_TRUE(Edit(QDateTime(day, QTime(18, 0)), giveTo("E02")));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Kartu T20271110E02 untuk NIP E02 sudah ada di lembar ini."));
    EXPECT_EQ(Card(day, "NIP"), QStringLiteral("E01"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader where NIP='E02'")), QStringLiteral("1"));
    EXPECT_EQ(Card(day, "NormalAmount"), QStringLiteral("150000"));

    EXPECT_FALSE(Edit(QDateTime(day, QTime(18, 5)), giveTo("E03")));
    EXPECT_EQ(boxes.Count(), 1) << boxes.Last().prompt.toStdString();
    // The card is Dewi's, under her id, with its clock times; Budi's id is free: his
    // punches that evening are taken and his day paid, hers stays.
    const auto dewi = [this](const char* column, const char* table = "TimeCardHeader") {
        return Value(QStringLiteral("select %1 from %2 where TCID='T20271110E03'").arg(QLatin1String(column), QLatin1String(table)));
    };
    EXPECT_EQ(dewi("NIP"), QStringLiteral("E03"));
    EXPECT_EQ(dewi("NormalAmount"), QStringLiteral("200000"));
    EXPECT_EQ(dewi("TimeIN", "TimeCardDetail"), QStringLiteral("11/10/2027 8:00:00 AM"));
    EXPECT_EQ(Card(day, "NIP"), QString());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardDetail where TCID='T20271110E01'")), QStringLiteral("0"));
    Punch("IN", QDateTime(day, QTime(18, 10)));
    Punch("N", QDateTime(day, QTime(23, 0)));
    EXPECT_EQ(boxes.Count(), 1) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Card(day, "NIP"), QStringLiteral("E01"));
    EXPECT_EQ(Card(day, "Status"), QStringLiteral("OUT"));
    EXPECT_EQ(Card(day, "NormalAmount"), QStringLiteral("150000"));
    EXPECT_EQ(dewi("Status"), QStringLiteral("OUT"));
    EXPECT_EQ(dewi("NormalAmount"), QStringLiteral("200000"));
}

TEST_F(CardEditorTest, ANikTypedWithABlankOrInAnotherCaseIsTheEmployeeItNames)
{
    // Budi's day given to Dewi with "e03 " typed as the NIK: the card is Dewi's, stored under
    // her NIP as the employee list holds it (E03), priced 200,000 + 15,000, and her pay
    // takes it.
    const QDate day(2027, 11, 10);
    ui::ScopedMsgBoxResponder boxes;
    EXPECT_FALSE(GiveBudisDayToDewi(QStringLiteral("e03 ")));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select '[' || NIP || '] ' || NormalAmount || ' ' || TotalUangMakan from TimeCardHeader "
                                   "where TCID='T20271110E03'")),
              QStringLiteral("[E03] 200000.0 15000.0"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader")), QStringLiteral("1"));
    const cardstore::CardSums pay =
        cardstore::EmployeeCardSums(Db(), QStringLiteral("E03"), cardrule::SheetId(day), cardrule::SheetId(day));
    EXPECT_EQ(pay.salary, 200000);
    EXPECT_EQ(pay.meal, 15000);
}

TEST_F(CardEditorTest, TheBrowsersDoorsActOnTheRowsOwnCard)
{
    // Budi's card of 10 November (08:00-17:00) was Dewi's day: given to her in the editor.
    // In the browser Budi's row has no card. A typed on it makes his card and leaves
    // hers as it is; the editor opened from his row shows his card. Dewi's card set to A
    // and back to OUT pays her day and her meal again. A status typed on a row whose card
    // another program deleted meanwhile is refused, nothing stored.
    const QDate day(2027, 11, 10);
    ui::ScopedMsgBoxResponder boxes;
    EXPECT_FALSE(GiveBudisDayToDewi(QStringLiteral("E03")));
    ASSERT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    const auto card = [this](const char* tcid, const char* column, const char* table = "TimeCardHeader") {
        return Value(QStringLiteral("select %1 from %2 where TCID='%3'")
                         .arg(QLatin1String(column), QLatin1String(table), QLatin1String(tcid)));
    };

    AttendanceBrowser b;
    b.show();
    b.txtDate1->setDate(day);
    b.txtDate2->setDate(day);
    b.RefreshRecord();
    const auto typeStatus = [&b](int row, const char* status) { TypeBrowserStatus(b, row, QString::fromLatin1(status)); };
    const int budi = BrowserRowOf(b, QStringLiteral("E01")), dewi = BrowserRowOf(b, QStringLiteral("E03"));
    ASSERT_GE(budi, 0);
    ASSERT_GE(dewi, 0);
    EXPECT_EQ(b.grid->item(budi, 8)->text(), QStringLiteral("A"));
    EXPECT_EQ(b.grid->item(budi, 10)->text(), QString());
    EXPECT_EQ(b.grid->item(dewi, 10)->text(), QStringLiteral("T20271110E03"));
    typeStatus(budi, "A");
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(b.grid->item(budi, 10)->text(), QStringLiteral("T20271110E01"));
    EXPECT_EQ(card("T20271110E01", "Status"), QStringLiteral("A"));
    EXPECT_EQ(card("T20271110E01", "NIP"), QStringLiteral("E01"));
    EXPECT_EQ(card("T20271110E03", "Status"), QStringLiteral("OUT"));
    EXPECT_EQ(card("T20271110E03", "NormalAmount"), QStringLiteral("200000"));

    bool shown = false;
    WhenModal([&](QWidget* dialog) {
        auto* editor = qobject_cast<CardEditor*>(dialog);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->txtTCID->text(), QStringLiteral("T20271110E01"));
        EXPECT_EQ(editor->txtNIK->text(), QStringLiteral("E01"));
        EXPECT_EQ(editor->txtStatus->currentText(), QStringLiteral("A"));
        shown = true;
        editor->cmdBatal->click();
    });
    b.grid->setCurrentCell(budi, 1);
    b.OpenCardEditor();
    EXPECT_TRUE(shown);

    typeStatus(dewi, "A");
    EXPECT_EQ(card("T20271110E03", "NormalAmount"), QStringLiteral("0"));
    EXPECT_EQ(card("T20271110E03", "TotalUangMakan"), QStringLiteral("0"));
    typeStatus(dewi, "OUT");
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(card("T20271110E03", "Status"), QStringLiteral("OUT"));
    EXPECT_EQ(card("T20271110E03", "NormalAmount"), QStringLiteral("200000"));
    EXPECT_EQ(card("T20271110E03", "TotalUangMakan"), QStringLiteral("15000"));

    {
        // Another program deletes Dewi's card.
        cardstore::Inputs inputs(Db());
        cardstore::DeleteCard(inputs, QStringLiteral("T20271110E03"));
    }
    typeStatus(dewi, "PC");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Kartu T20271110E03 sudah diubah program lain; buka lagi."));
    EXPECT_EQ(card("T20271110E03", "count(*)"), QStringLiteral("0"));
    EXPECT_EQ(b.grid->item(dewi, 8)->text(), QStringLiteral("OUT"));
}

TEST_F(CardEditorTest, ADateChangedInTheEditorMovesTheCardToThatDaysSheet)
{
    // Budi punched 08:00-17:00 on 10 November, but it was his 12th: the supervisor gives the
    // card the date 12 November in the editor. The card is his card of the 12th, with its
    // clock times on the 12th, paid 150,000 and the meal; the 10th has no card of his. He
    // worked the 11th too: the 12th's card given the date 11 November is refused, nothing
    // moved, the editor still open with what he typed.
    const QDate tenth(2027, 11, 10), eleventh(2027, 11, 11), twelfth(2027, 11, 12);
    ui::ScopedMsgBoxResponder boxes;
    Punch("IN", QDateTime(tenth, QTime(8, 0)));
    Punch("N", QDateTime(tenth, QTime(17, 0)));
    Punch("IN", QDateTime(eleventh, QTime(8, 0)));
    Punch("N", QDateTime(eleventh, QTime(17, 0)));
    const auto giveDate = [](const char* dayOfMonth) {
        return [dayOfMonth](CardEditor& e) {
            e.txtTanggal->setFocus();
            e.txtTanggal->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(e.txtTanggal, QString::fromLatin1(dayOfMonth));
            e.cmdSimpan->click();
        };
    };
    EXPECT_FALSE(Edit(QDateTime(tenth, QTime(18, 0)), giveDate("12")));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Card(tenth, "count(*)"), QStringLiteral("0"));
    EXPECT_EQ(Card(tenth, "count(*)", "TimeCardDetail"), QStringLiteral("0"));
    EXPECT_EQ(Card(twelfth, "NIP"), QStringLiteral("E01"));
    EXPECT_EQ(Card(twelfth, "Status"), QStringLiteral("OUT"));
    EXPECT_EQ(Card(twelfth, "NormalAmount"), QStringLiteral("150000"));
    EXPECT_EQ(Card(twelfth, "TotalUangMakan"), QStringLiteral("15000"));
    EXPECT_EQ(Card(twelfth, "Tanggal", "TimeCardDetail"), QStringLiteral("11/12/2027"));
    EXPECT_EQ(Card(twelfth, "TimeIN", "TimeCardDetail"), QStringLiteral("11/12/2027 8:00:00 AM"));
    EXPECT_EQ(Card(twelfth, "TimeOUT", "TimeCardDetail"), QStringLiteral("11/12/2027 5:00:00 PM"));

    EXPECT_TRUE(Edit(QDateTime(twelfth, QTime(18, 0)), [&](CardEditor& e) {
        giveDate("11")(e);
        EXPECT_EQ(e.txtTanggal->date(), eleventh);
    }));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Kartu T20271111E01 untuk NIP E01 sudah ada di lembar ini."));
    EXPECT_EQ(Card(twelfth, "NormalAmount"), QStringLiteral("150000"));
    EXPECT_EQ(Card(twelfth, "Tanggal", "TimeCardDetail"), QStringLiteral("11/12/2027"));
    EXPECT_EQ(Card(eleventh, "TimeIN", "TimeCardDetail"), QStringLiteral("11/11/2027 8:00:00 AM"));
    EXPECT_EQ(Card(eleventh, "NormalAmount"), QStringLiteral("150000"));
}

// E01 (daily, 150,000, RateOT 20,000, meal 15,000) worked 12 November 2027 08:00-17:00 and
// 13 November on two sheets (08:00-12:00 on the day's sheet, carrying the day, 13:00-17:00 on
// its -1 sheet); November is paid by a finished pay check, then his GP is raised to 200,000
// and his RateOT to 25,000. The supervisor sets the 12th's clock-out to 18:45 in the card
// editor (the amount box still showing 150,000) and presses Simpan: the day keeps 150,000 and
// the meal, and the overtime the clock-out adds (1 h 45 past 17:00: one whole hour) is priced
// at today's rate, 1 x 25,000; the box names the pay check and the day's figures. In the
// browser he deletes the 13th's main card (Del, Yes): the -1 card now carries the day as it
// was paid, 150,000 + 15,000.
TEST_F(CardEditorTest, APaidDayKeepsItsPaidPriceAtTheEditorAndTheBrowsersDelete)
{
    const QDate worked(2027, 11, 12), twoSheets(2027, 11, 13);
    ui::ScopedMsgBoxResponder boxes;
    Punch("IN", QDateTime(worked, QTime(8, 0)));
    Punch("N", QDateTime(worked, QTime(17, 0)));
    Punch("IN", QDateTime(twoSheets, QTime(8, 0)));
    Punch("N", QDateTime(twoSheets, QTime(12, 0)));
    const QString extension = cardrule::CardId(cardrule::SheetId(twoSheets) + QStringLiteral("-1"), QStringLiteral("E01"));
    Exec(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, Origin) VALUES (?, 'E01', 'OUT', 'Punched')"),
         {Variant(extension)});
    Exec(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIN, TimeOUT, BeriUangMakan) VALUES "
                        "(?, '2027-11-13 00:00:00', '2027-11-13 13:00:00', '2027-11-13 17:00:00', 1)"),
         {Variant(extension)});
    {
        cardstore::Inputs inputs(Db());
        cardstore::PriceDay(inputs, QStringLiteral("E01"), twoSheets);
    }
    // Day price, overtime and meal.
    const auto figures = [this](const QString& tcid) {
        QStringList shown;
        for (const char* column : {"NormalAmount", "OTAmount", "TotalUangMakan"})
            shown << Value(QStringLiteral("select %1 from TimeCardHeader where TCID=?").arg(QLatin1String(column)), {Variant(tcid)});
        return shown.join(QLatin1Char(' '));
    };
    const QString main13 = cardrule::CardId(twoSheets, QStringLiteral("E01"));
    ASSERT_EQ(figures(cardrule::CardId(worked, QStringLiteral("E01"))), QStringLiteral("150000 0 15000"));
    ASSERT_EQ(figures(main13), QStringLiteral("150000 0 15000"));
    ASSERT_EQ(figures(extension), QStringLiteral("0 0 0"));
    Exec(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
                        "(1, '2027-11-01 00:00:00', '2027-11-30 00:00:00', '202711')"));
    Exec(QStringLiteral("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PayType, PeriodStart, PeriodEnd, Salary, "
                        "TMakan, WageOverTime, DayIN, OTHour, RunUnfinished) VALUES ('202711-0001', 'E01', '202711', 'HRN', "
                        "'2027-11-01 00:00:00', '2027-11-30 00:00:00', 300000, 30000, 0, 2, 0, 0)"));
    Exec(QStringLiteral("UPDATE Employee SET GP=200000, RateOT=25000 WHERE NIP='E01'"));
    boxes.ClearCalls();

    EXPECT_FALSE(Edit(QDateTime(worked, QTime(19, 0)), [](CardEditor& e) {
        EXPECT_EQ(e.txtNAmount->text(), QStringLiteral("150000"));
        if (!e.chkTimeIO->isChecked())
            Tick(e.chkTimeIO);
        TypeTime(e.txtTOUT, "18", "45");
        e.cmdSimpan->click();
    }));
    EXPECT_EQ(Card(worked, "TimeOUT", "TimeCardDetail"), QStringLiteral("11/12/2027 6:45:00 PM"));
    EXPECT_EQ(figures(cardrule::CardId(worked, QStringLiteral("E01"))), QStringLiteral("150000 25000 15000"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.contains(
        QStringLiteral("Slip gaji 202711-0001 periode 202711 membayar NIP E01 tanggal 12/11/2027: upah 150,000, lembur 0, "
                       "uang makan 15,000 -> upah 150,000, lembur 25,000, uang makan 15,000. Slip gaji yang dibuat lagi "
                       "membayar hari itu 190,000 (+25,000).")))
        << boxes.Last().prompt.toStdString();

    boxes.ClearCalls();
    AttendanceBrowser b;
    b.show();
    b.txtDate1->setDate(twoSheets);
    b.txtDate2->setDate(twoSheets);
    b.RefreshRecord();
    const int row = BrowserRowOf(b, QStringLiteral("E01"));
    ASSERT_GE(row, 0);
    ASSERT_EQ(b.grid->item(row, 10)->text(), main13);
    boxes.Queue(ui::vbYes);
    b.grid->setCurrentCell(row, 1);
    KeyClick(b.grid, Qt::Key_Delete);
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(boxes.Calls().front().prompt, QStringLiteral("Hapus kartu %1 (E01, 11/13/2027) ?").arg(main13));
    EXPECT_EQ(Value(QStringLiteral("select count(1) from TimeCardHeader where TCID=?"), {Variant(main13)}), QStringLiteral("0"));
    EXPECT_EQ(figures(extension), QStringLiteral("150000 0 15000"));
}

// Budi worked 12 November 2027 08:00-19:00: two hours past 17:00 at 20,000 (40,000) beside
// 150,000 + meal 15,000, and November's pay check paid and kept the day (as the payroll run
// keeps its days). His rate is raised to 25,000 an hour and his wage to 200,000. At the card
// editor the supervisor sets the clock-out to 19:10 (no hour added): the day keeps its 40,000,
// not 2 x 25,000 = 50,000; then to 20:00 (one hour added): 40,000 + 25,000 = 65,000, not
// 3 x 25,000 = 75,000. The price and meal stay as paid.
TEST_F(CardEditorTest, PaidOvertimeKeepsItsAmountAtTheEditorAndOnlyAnHourBeyondItIsTodays)
{
    const QDate worked(2027, 11, 12);
    ui::ScopedMsgBoxResponder boxes;
    Punch("IN", QDateTime(worked, QTime(8, 0)));
    Punch("N", QDateTime(worked, QTime(19, 0)));
    const QString card = cardrule::CardId(worked, QStringLiteral("E01"));
    const auto figures = [this, &card] {
        QStringList shown;
        for (const char* column : {"NormalAmount", "OTAmount", "TotalUangMakan"})
            shown << Value(QStringLiteral("select %1 from TimeCardHeader where TCID=?").arg(QLatin1String(column)), {Variant(card)});
        return shown.join(QLatin1Char(' '));
    };
    ASSERT_EQ(figures(), QStringLiteral("150000 40000 15000"));
    Exec(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
                        "(1, '2027-11-01 00:00:00', '2027-11-30 00:00:00', '202711')"));
    Exec(QStringLiteral("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PayType, PeriodStart, PeriodEnd, Salary, "
                        "TMakan, WageOverTime, DayIN, OTHour, RunUnfinished) VALUES ('202711-0001', 'E01', '202711', 'HRN', "
                        "'2027-11-01 00:00:00', '2027-11-30 00:00:00', 150000, 15000, 40000, 1, 2, 0)"));
    ASSERT_EQ(cardstore::KeepPaidDays(Db(), QStringLiteral("p.PaycheckNo = ?1"), {QStringLiteral("202711-0001")}), 1);
    Exec(QStringLiteral("UPDATE Employee SET GP=200000, RateOT=25000 WHERE NIP='E01'"));

    const struct {
        const char *hours, *minutes, *figures;
    } corrections[] = {{"19", "10", "150000 40000 15000"}, {"20", "00", "150000 65000 15000"}};
    for (const auto& c : corrections) {
        SCOPED_TRACE(std::string(c.hours) + ":" + c.minutes);
        boxes.ClearCalls();
        EXPECT_FALSE(Edit(QDateTime(worked, QTime(21, 0)), [&c](CardEditor& e) {
            if (!e.chkTimeIO->isChecked())
                Tick(e.chkTimeIO);
            TypeTime(e.txtTOUT, c.hours, c.minutes);
            e.cmdSimpan->click();
        }));
        EXPECT_EQ(figures(), QString::fromLatin1(c.figures));
    }
}
