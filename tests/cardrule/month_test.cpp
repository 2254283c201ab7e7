// A pay period worked by both programs: the terminal takes the punches (late arrivals on
// the generator's cards, a morning and an afternoon card of one day, a day worked on a
// further sheet only), a supervisor's corrections stand against later punches, the
// generator runs in a program of its own before and after, a clerk works the day sheets in
// another (statuses corrected, a card deleted, a card moved to another employee, an amount
// typed, a leave given on a priced card beside a further sheet's card) and saves a remark
// on a card he opened before its clock-out, the payroll run in a third; the pay checks are a
// clerk's hand figures. And a box of the terminal left open while the desktop program saves
// and runs the payroll.
#include "terminal_fixture.h"

#include "browser.h"
#include "cardeditor.h"
#include "cardrule.h"
#include "cardstore.h"
#include "Connect.h"
#include "TimeCardHeader.h"
#include "clockdialog.h"
#include "crypto/password.h"
#include "password.h"
#include "ui/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>

using namespace pindalo;
using namespace pindalo::test;

namespace {

// The period 202710: 26 September to 25 October 2027, 30 days.
const QDate kFirst(2027, 9, 26);
const QDate kLast(2027, 10, 25);

class Month : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        Exec(QStringLiteral("INSERT INTO PeriodID (PeriodID, Tanggal, DateStart, DateEnd, Ket) VALUES (1, #2027-10-25#, "
                            "#2027-09-26#, #2027-10-25#, '202710')"));
        Exec(QStringLiteral("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 1000000000000, 0.05)"));
        Exec(QStringLiteral("INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 1100000)"));
        SetClockForTests([this] { return m_now; });
        // Each password is checked in full once; the hashing is slow on purpose.
        const PasswordVerifier real = SetPasswordVerifier({});
        SetPasswordVerifier([this, real](const QString& stored, const QString& typed) {
            const QString key = stored + QLatin1Char('\n') + typed;
            if (!m_checked.contains(key))
                m_checked.insert(key, real ? real(stored, typed) : crypto::PasswordMatches(stored, typed));
            return m_checked.value(key);
        });
    }
    void TearDown() override
    {
        SetPasswordVerifier({});
        TerminalTest::TearDown();
    }

    void Person(const QString& nip, const QString& type, double gp, double meal, const char* hired = nullptr, double rateOT = 0)
    {
        AddEmployee(nip, nip, QStringLiteral("D1"), QStringLiteral("V1"), gp, rateOT, meal, type);
        if (hired)
            Exec(QStringLiteral("UPDATE Employee SET HiredDate=? WHERE NIP=?"),
                 {Variant(QString::fromLatin1(hired)).toDate(), Variant(nip)});
        AddUser(nip, QStringLiteral("absen1"), false);
    }

    // A punch through the clock dialog on sheet `sheet` (the day's, or one of its further
    // sheets), Enter pressed at `at`.
    void Punch(const QString& nip, const char* type, const QString& sheet, const QDateTime& at)
    {
        m_now = at;
        ClockDialog dialog;
        dialog.txtNIK()->setText(nip);
        dialog.m_TCID = sheet;
        dialog.m_Tgl = cardrule::DayOfId(sheet);
        dialog.m_Type = QString::fromLatin1(type);
        dialog.show();
        dialog.txtPassword()->setText(QStringLiteral("absen1"));
        KeyClick(dialog.txtPassword(), Qt::Key_Return);
    }
    void Day(const QString& nip, const QDate& day, QTime in, QTime out, const QString& extension = QString())
    {
        const QString sheet = cardrule::SheetId(day) + extension;
        Punch(nip, "IN", sheet, QDateTime(day, in));
        Punch(nip, "N", sheet, QDateTime(day, out));
    }

    // At `at` the supervisor opens employee `nip`'s card of that day in the card editor, as
    // its opener fills it, works in it and saves.
    void EditCard(const QString& nip, const QDateTime& at, const std::function<void(CardEditor&)>& work)
    {
        m_now = at;
        const QString tcid = cardrule::CardId(at.date(), nip);
        pindalo::StoredCard stored;
        ReadCardDetail(QStringLiteral("select * from TimeCardDetail where TCID=?"), {Variant(tcid)}, stored);
        ReadCardHeader(QStringLiteral("select * from TimeCardHeader where TCID=?"), {Variant(tcid)}, stored);
        CardEditor editor;
        editor.ShowCard(tcid, nip, at.date(), stored);
        editor.show();
        work(editor);
        editor.cmdSimpan->click();
        EXPECT_FALSE(editor.isVisible()) << tcid.toStdString();
    }

    // This test program started again as another program (see main.cpp); what it printed.
    QString Other(const QStringList& args)
    {
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(), args);
        EXPECT_TRUE(other.waitForFinished(120000));
        EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
        return QString::fromUtf8(other.readAllStandardOutput());
    }

    QString PayValue(const QString& nip, const char* column)
    {
        return Value(QStringLiteral("select %1 from Paycheck where EmployeeID=? and PayPeriod='202710'").arg(QString::fromLatin1(column)),
                     {Variant(nip)});
    }

    QDateTime m_now{kFirst, QTime(7, 0)};
    QHash<QString, bool> m_checked;
};

} // namespace

TEST_F(Month, PayChecksOfAMonthWorkedByBothProgramsAreTheHandFigures)
{
    Person(QStringLiteral("H1"), QStringLiteral("HRN"), 174000, 0, nullptr, 25000);
    Person(QStringLiteral("M1"), QStringLiteral("MGN"), 1225000, 17500);   // 175,000 a day
    Person(QStringLiteral("B1"), QStringLiteral("BLN"), 6000000, 0);
    Person(QStringLiteral("J1"), QStringLiteral("HRN"), 150000, 0, "2027-10-11");   // joins on Monday 11 October
    Person(QStringLiteral("M2"), QStringLiteral("MGN"), 1414000, 0);   // 202,000 a day; never punches
    ui::ScopedMsgBoxResponder boxes;

    // Before the month the clerk generates presence for M1: a card OUT 08:00-17:00 every day.
    const QString before = Other({QStringLiteral("--generate"), m_db.path(), QStringLiteral("202710"), QStringLiteral("OUT"),
                                  QStringLiteral("M1")});
    EXPECT_TRUE(before.contains(QStringLiteral("Selesai di generate"))) << before.toStdString();
    CloseTerminalConnection();
    ASSERT_TRUE(OpenConnection());

    const QDate remarked(2027, 10, 22);
    for (QDate day = kFirst; day <= kLast; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5 || day == kLast)
            continue;   // H1 and B1 work the weekdays but the last
        // H1 works 12 October on a further sheet only; on the 22nd see below.
        if (day != remarked)
            Day(QStringLiteral("H1"), day, QTime(7, 50 + day.day() % 9), QTime(17, 5),
                day == QDate(2027, 10, 12) ? QStringLiteral("-1") : QString());
        // B1 leaves early on 8 October.
        Day(QStringLiteral("B1"), day, QTime(7, 55), day == QDate(2027, 10, 8) ? QTime(14, 0) : QTime(17, 10));
    }
    for (QDate day(2027, 10, 11); day <= kLast; day = day.addDays(1))
        if (day.dayOfWeek() <= 5)
            Day(QStringLiteral("J1"), day, QTime(7, 58), QTime(17, 2));
    // J1 comes back on the 21st for an hour on the day's further sheet.
    Day(QStringLiteral("J1"), QDate(2027, 10, 21), QTime(18, 0), QTime(19, 0), QStringLiteral("-1"));
    // H1 on the 22nd: clocked in, the clerk opens his card in the desktop program; H1 leaves
    // at 12:00; the clerk types a remark and saves; H1 comes back and clocks out at 19:00.
    Punch(QStringLiteral("H1"), "IN", QStringLiteral("T20271022"), QDateTime(remarked, QTime(7, 54)));
    {
        rekamor::Connect library;
        ASSERT_TRUE(library.Connect(m_db.connectionString(), 2));
        TimeCardHeader card;
        ASSERT_TRUE(card.LoadTCID(QStringLiteral("T20271022H1")));
        Punch(QStringLiteral("H1"), "N", QStringLiteral("T20271022"), QDateTime(remarked, QTime(12, 0)));
        card.SetKeterangan(QStringLiteral("izin keluar siang"));
        EXPECT_TRUE(card.Save());
        library.Disconnect();
    }
    Punch(QStringLiteral("H1"), "N", QStringLiteral("T20271022"), QDateTime(remarked, QTime(19, 0)));
    EXPECT_EQ(Value(QStringLiteral("select OTHours from TimeCardHeader where TCID='T20271022H1'")), QStringLiteral("2"));
    // M1 arrives late on the 14th, on the generator's card; on the 7th a morning card (left
    // early) and an afternoon card on the day's further sheet.
    Day(QStringLiteral("M1"), QDate(2027, 10, 14), QTime(8, 20), QTime(17, 30));
    Day(QStringLiteral("M1"), QDate(2027, 10, 7), QTime(7, 50), QTime(12, 5));
    Day(QStringLiteral("M1"), QDate(2027, 10, 7), QTime(13, 0), QTime(17, 10), QStringLiteral("-1"));
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Value(QStringLiteral("select TimeIN from TimeCardDetail where TCID='T20271014M1'")),
              QStringLiteral("10/14/2027 8:20:00 AM"));
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where TCID='T20271007M1'")), QStringLiteral("PC"));

    // On the 20th the supervisor corrects M1's generated card in the card editor to
    // 08:00-16:30, times ticked, the day's 175,000 as shown; M1 presses F8 at 19:00 all the
    // same, and is refused. B1's punched card of the 19th carries a remark "AutoGenerated"
    // somebody typed; his clock-in at 17:30 is a second one, refused.
    {
        const QDate day(2027, 10, 20);
        DbTransaction transaction;
        cardstore::Inputs inputs(Db());
        cardstore::EditedCard edited;
        edited.tcid = QStringLiteral("T20271020M1");
        edited.nip = QStringLiteral("M1");
        edited.status = QStringLiteral("OUT");
        edited.day = day;
        edited.in = cardrule::MomentOf(QDateTime(day, QTime(8, 0)));
        edited.out = cardrule::MomentOf(QDateTime(day, QTime(16, 30)));
        edited.normalAmount = 175000;
        edited.mealFlag = true;
        cardstore::SaveEditedCard(inputs, edited);
        transaction.Commit();
    }
    Punch(QStringLiteral("M1"), "N", QStringLiteral("T20271020"), QDateTime(QDate(2027, 10, 20), QTime(19, 0)));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Kartu T20271020M1 sudah dikoreksi supervisor, tidak bisa absen."));
    EXPECT_EQ(Value(QStringLiteral("select TimeOUT from TimeCardDetail where TCID='T20271020M1'")),
              QStringLiteral("10/20/2027 4:30:00 PM"));
    Exec(QStringLiteral("UPDATE TimeCardHeader SET Keterangan='AutoGenerated' WHERE TCID='T20271019B1'"));
    Punch(QStringLiteral("B1"), "IN", QStringLiteral("T20271019"), QDateTime(QDate(2027, 10, 19), QTime(17, 30)));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Tidak bisa absen dua kali."));
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where TCID='T20271019B1'")), QStringLiteral("OUT"));
    CloseTerminalConnection();

    // Before the generator's second run the clerk works the day sheets: H1's card of the 6th
    // was M2's day (moved to M2); M1's morning card of the 7th goes (its afternoon card on the
    // further sheet stays), and M1 is punched on the 7th again, 17:30-18:00.
    const QString sheets = Other({QStringLiteral("--correct"), m_db.path(), QStringLiteral("T20271006H1"), QStringLiteral("NIP=M2"),
                                  QStringLiteral("T20271007M1"), QStringLiteral("DELETE")});
    EXPECT_FALSE(sheets.contains(QStringLiteral("BOX"))) << sheets.toStdString();
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(Value(QStringLiteral("select NormalAmount from TimeCardHeader where TCID='T20271006M2'")), QStringLiteral("202000"));
    EXPECT_EQ(Value(QStringLiteral("select NormalAmount from TimeCardHeader where TCID='T20271007-1M1'")), QStringLiteral("175000"));
    Day(QStringLiteral("M1"), QDate(2027, 10, 7), QTime(17, 30), QTime(18, 0));
    EXPECT_EQ(boxes.Count(), 2) << boxes.Last().prompt.toStdString();
    CloseTerminalConnection();

    // After the month: absent cards for the days without a punch. The clerk corrects on the
    // day sheets of the desktop program: H1 was not there on the 13th (OUT to A); M2 was
    // there on the 4th and the morning of the 5th (the generator's A to OUT, 101,000 typed
    // for the half day); J1 was sick on the 21st (SDSK on his priced card). The generator runs
    // once more, then the payroll.
    const QString after = Other({QStringLiteral("--generate"), m_db.path(), QStringLiteral("202710")});
    EXPECT_TRUE(after.contains(QStringLiteral("Selesai di generate"))) << after.toStdString();
    const QString corrected = Other({QStringLiteral("--correct"), m_db.path(), QStringLiteral("T20271013H1"), QStringLiteral("A"),
                                     QStringLiteral("T20271004M2"), QStringLiteral("OUT"), QStringLiteral("T20271005M2"),
                                     QStringLiteral("OUT,NormalAmount=101000"), QStringLiteral("T20271021J1"),
                                     QStringLiteral("SDSK")});
    EXPECT_FALSE(corrected.contains(QStringLiteral("BOX"))) << corrected.toStdString();
    const QString again = Other({QStringLiteral("--generate"), m_db.path(), QStringLiteral("202710")});
    // Nothing for it to do: the typed amount stands, every other card is priced already.
    EXPECT_TRUE(again.contains(QStringLiteral("Tidak ada kartu yang dibuat atau diubah"))) << again.toStdString();
    const QString paid = Other({QStringLiteral("--payroll"), m_db.path(), QStringLiteral("202710")});
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Paycheck where PayPeriod='202710'")), QStringLiteral("5")) << paid.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select TimeOUT from TimeCardDetail where TCID='T20271020M1'")),
              QStringLiteral("10/20/2027 4:30:00 PM"));

    // No absent card beside a day worked on a further sheet, none before the hire date.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader where TCID='T20271012H1'")), QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader where NIP='J1' and TCID<'T20271011'")), QStringLiteral("0"));

    struct Figures {
        const char* nip;
        const char* salary;
        const char* meals;
        const char* overtime;
        const char* gross;
        const char* in;
        const char* alpha;
    };
    const Figures hand[] = {
        // 20 days punched (12 October on sheet T20271012-1 only), the 6th moved to M2, the
        // 13th corrected to A: 18 x 174,000 = 3,132,000; the 22nd 07:54-19:00 with 2 overtime
        // hours (17:00-19:00) at 25,000; absent: 10 days without a punch, the 6th and the 13th
        {"H1", "3132000", "0", "50000", "3182000", "18", "12"},
        // 30 generated days at 175,000, one meal of 17,500 each, the 7th's cards paid once
        // (the morning card deleted, the afternoon card, then a card punched again), the 20th
        // as the supervisor corrected it
        {"M1", "5250000", "525000", "0", "5775000", "30", "0"},
        // the monthly wage; 19 OUT and 1 PC days worked, 10 absent
        {"B1", "6000000", "0", "0", "6000000", "20", "10"},
        // 11 weekdays from 11 October at 150,000, the 21st once (SDSK on the priced card, the
        // further sheet's hour at no price); absent only on the 4 weekend days since
        {"J1", "1650000", "0", "0", "1650000", "11", "4"},
        // 1,414,000 / 7 = 202,000 a day: the 4th corrected to OUT, the 5th typed 101,000 (kept
        // through the generator's last run), the 6th moved from H1: 505,000; 27 generated absent
        {"M2", "505000", "0", "0", "505000", "3", "27"},
    };
    for (const Figures& f : hand) {
        SCOPED_TRACE(f.nip);
        const QString nip = QString::fromLatin1(f.nip);
        EXPECT_EQ(PayValue(nip, "Salary"), QString::fromLatin1(f.salary));
        EXPECT_EQ(PayValue(nip, "TMakan"), QString::fromLatin1(f.meals));
        EXPECT_EQ(PayValue(nip, "WageOverTime"), QString::fromLatin1(f.overtime));
        EXPECT_EQ(PayValue(nip, "GrossIncome"), QString::fromLatin1(f.gross));
        EXPECT_EQ(PayValue(nip, "DayIN"), QString::fromLatin1(f.in));
        EXPECT_EQ(PayValue(nip, "DayAlpha"), QString::fromLatin1(f.alpha));
    }
}

TEST_F(Month, CardsMendedInTheCardEditorArePaidAsSaved)
{
    // H2, a daily worker (150,000 a day, 20,000 an hour of overtime, a meal of 15,000),
    // punches five days of October; each evening the supervisor mends the day's card in the
    // card editor, as its opener fills it, and saves. No generator: the other days have no card.
    Person(QStringLiteral("H2"), QStringLiteral("HRN"), 150000, 15000);
    Exec(QStringLiteral("UPDATE Employee SET RateOT=20000 WHERE NIP='H2'"));
    ui::ScopedMsgBoxResponder boxes;
    const auto edit = [this](const QDate& day, const std::function<void(CardEditor&)>& work) {
        EditCard(QStringLiteral("H2"), QDateTime(day, QTime(19, 30)), work);
    };
    const auto at = [](const QDate& day, int hour) { return QDateTime(day, QTime(hour, 0)); };
    // Monday 4th: worked, then set absent.
    const QDate absent(2027, 10, 4), noMeal(2027, 10, 5), mended(2027, 10, 6), longer(2027, 10, 7), sent(2027, 10, 8);
    Day(QStringLiteral("H2"), absent, QTime(8, 0), QTime(17, 0));
    edit(absent, [](CardEditor& e) { e.txtStatus->setEditText(QStringLiteral("A")); });
    // Tuesday: worked, no meal.
    Day(QStringLiteral("H2"), noMeal, QTime(8, 0), QTime(17, 0));
    edit(noMeal, [](CardEditor& e) { e.chkUangMakan->setChecked(false); });
    // Wednesday: the clock-out forgotten, mended 08:00-17:00.
    Punch(QStringLiteral("H2"), "IN", cardrule::SheetId(mended), QDateTime(mended, QTime(7, 55)));
    edit(mended, [&](CardEditor& e) {
        e.chkTimeIO->setChecked(true);
        e.txtTIN->setDateTime(at(mended, 8));
        e.txtTOUT->setDateTime(at(mended, 17));
        e.txtStatus->setEditText(QStringLiteral("OUT"));
    });
    // Thursday: stayed till 19:00, which the supervisor works out with Hitung before he saves.
    Day(QStringLiteral("H2"), longer, QTime(8, 0), QTime(17, 0));
    edit(longer, [&](CardEditor& e) {
        e.chkTimeIO->setChecked(true);
        e.txtTOUT->setDateTime(at(longer, 19));
        e.cmdCalcHrs->click();
        EXPECT_EQ(e.txtOTAmount->text(), QStringLiteral("40000"));
    });
    // Friday: sent home at noon, paid the day; his clock-out at 19:00 is refused.
    Punch(QStringLiteral("H2"), "IN", cardrule::SheetId(sent), QDateTime(sent, QTime(7, 55)));
    edit(sent, [](CardEditor& e) { e.txtStatus->setEditText(QStringLiteral("OUT")); });
    Punch(QStringLiteral("H2"), "N", cardrule::SheetId(sent), at(sent, 19));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Count() ? boxes.Last().prompt : QString(), QStringLiteral("Kartu T20271008H2 sudah dikoreksi supervisor, tidak bisa absen."));

    CloseTerminalConnection();
    const QString paid = Other({QStringLiteral("--payroll"), m_db.path(), QStringLiteral("202710")});
    ASSERT_TRUE(OpenConnection());
    // 4 days at 150,000; meals on the 6th, 7th and 8th: 3 x 15,000; 2 hours x 20,000 on the
    // 7th; the 4th absent.
    EXPECT_EQ(PayValue(QStringLiteral("H2"), "Salary"), QStringLiteral("600000")) << paid.toStdString();
    EXPECT_EQ(PayValue(QStringLiteral("H2"), "TMakan"), QStringLiteral("45000"));
    EXPECT_EQ(PayValue(QStringLiteral("H2"), "WageOverTime"), QStringLiteral("40000"));
    EXPECT_EQ(PayValue(QStringLiteral("H2"), "GrossIncome"), QStringLiteral("685000"));
    EXPECT_EQ(PayValue(QStringLiteral("H2"), "DayIN"), QStringLiteral("4"));
    EXPECT_EQ(PayValue(QStringLiteral("H2"), "DayAlpha"), QStringLiteral("1"));
}

TEST_F(Month, ABoxOfTheTerminalLeftOpenHoldsNoLock)
{
    Person(QStringLiteral("H1"), QStringLiteral("HRN"), 174000, 0);
    ui::ScopedMsgBoxResponder quiet;
    Day(QStringLiteral("H1"), QDate(2027, 10, 12), QTime(7, 55), QTime(17, 0));
    // A second clock-in: while its box is open, the desktop program saves a department and
    // runs the payroll of the period, in a program of its own.
    QString desktop;
    qint64 waited = -1;
    const ui::MsgBoxResponder before = ui::SetMsgBoxResponder([&](const ui::MsgBoxCall& call) {
        EXPECT_EQ(call.prompt, QStringLiteral("Tidak bisa absen dua kali."));
        QElapsedTimer clock;
        clock.start();
        desktop = Other({QStringLiteral("--save-and-pay"), m_db.path(), QStringLiteral("202710")});
        waited = clock.elapsed();
        return int(ui::vbOK);
    });
    const auto restore = qScopeGuard([&] { ui::SetMsgBoxResponder(before); });
    Punch(QStringLiteral("H1"), "IN", QStringLiteral("T20271012"), QDateTime(QDate(2027, 10, 12), QTime(17, 30)));
    ASSERT_GE(waited, 0);
    EXPECT_TRUE(desktop.contains(QStringLiteral("SAVED"))) << desktop.toStdString();
    EXPECT_FALSE(desktop.contains(QStringLiteral("locked"), Qt::CaseInsensitive)) << desktop.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select DeptName from Departments where DeptCode='BOX'")),
              QStringLiteral("Disimpan selagi kotak pesan terbuka"));
    EXPECT_EQ(Value(QStringLiteral("select Salary from Paycheck where EmployeeID='H1' and PayPeriod='202710'")),
              QStringLiteral("174000"));
}

TEST_F(Month, AGeneratorKilledHalfWayLeavesWholeCardsAndItsNextRunMakesTheRest)
{
    // 150 employees x 30 days = 4,500 cards; the generator's program is killed once it has
    // written some hundreds, then started again.
    const int employees = 150;
    const int cards = employees * 30;
    for (int i = 1; i <= employees; ++i)
        AddEmployee(QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Karyawan"), QStringLiteral("D1"),
                    QStringLiteral("V1"), 174000, 0, 0, QStringLiteral("HRN"));
    CloseTerminalConnection();
    QProcess generator;
    generator.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--generate"), m_db.path(), QStringLiteral("202710")});
    ASSERT_TRUE(generator.waitForStarted());
    ASSERT_TRUE(OpenConnection());
    int written = 0;
    QElapsedTimer waiting;
    waiting.start();
    while (written < 300 && generator.state() == QProcess::Running && waiting.elapsed() < 60000)
        written = Value(QStringLiteral("select count(*) from TimeCardHeader")).toInt();
    generator.kill();
    generator.waitForFinished();
    CloseTerminalConnection();
    ASSERT_TRUE(OpenConnection());
    written = Value(QStringLiteral("select count(*) from TimeCardHeader")).toInt();
    ASSERT_GT(written, 0);
    ASSERT_LT(written, cards) << "the generator finished before it was killed";
    // A card is written whole or not at all: no header without its clock-time row.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardDetail")).toInt(), written);
    CloseTerminalConnection();

    const QString again = Other({QStringLiteral("--generate"), m_db.path(), QStringLiteral("202710")});
    EXPECT_TRUE(again.contains(QStringLiteral("Selesai di generate"))) << again.toStdString();
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader")).toInt(), cards);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardDetail")).toInt(), cards);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardMaster")).toInt(), 30);
    EXPECT_EQ(Value(QStringLiteral("select count(distinct NIP) from TimeCardHeader")).toInt(), employees);
}

TEST_F(Month, AStatusTypedOnARowReadBeforeTheClockInIsRefusedAndTheDayIsPaidAsWorked)
{
    // The supervisor opens the browser at 07:00: H07 has no card yet. At 08:00 H07 clocks in
    // at another terminal. At 09:00 the supervisor types SDSK on H07's row as he read it: it
    // was meant for a day without a card, so it is refused and his IN card stays; his
    // clock-out at 17:05 is taken and the payroll pays the worked day, no sick day.
    m_checkCardTables = true;
    Person(QStringLiteral("H07"), QStringLiteral("HRN"), 150000, 15000);
    Exec(QStringLiteral("INSERT INTO [Employee Status] (Status, Description) VALUES ('SDSK', 'Sakit dengan surat dokter')"));
    const QDate day(2027, 10, 12);
    const QString card = QStringLiteral("T20271012H07");
    ui::ScopedMsgBoxResponder boxes;
    {
        m_now = QDateTime(day, QTime(7, 0));
        AttendanceBrowser b;
        b.show();
        b.txtDate1->setDate(day);
        b.txtDate2->setDate(day);
        b.RefreshRecord();
        const int row = BrowserRowOf(b, QStringLiteral("H07"));
        ASSERT_GE(row, 0);
        EXPECT_EQ(b.grid->item(row, 8)->text(), QStringLiteral("A"));
        EXPECT_EQ(b.grid->item(row, 10)->text(), QString());
        {
            ado::Connection terminal;
            terminal.Open(ado::JetConnectionString(m_db.path()));
            cardstore::Inputs inputs(terminal);
            const cardstore::PunchVerdict in = cardstore::ClockIn(
                inputs, cardstore::Punch{QStringLiteral("H07"), cardrule::SheetId(day), cardrule::MomentOf(QDateTime(day, QTime(8, 0)))});
            ASSERT_TRUE(in.written) << in.message.toStdString();
        }
        m_now = QDateTime(day, QTime(9, 0));
        TypeBrowserStatus(b, row, QStringLiteral("SDSK"));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Kartu T20271012H07 sudah diubah program lain; buka lagi."));
        EXPECT_EQ(b.grid->item(row, 8)->text(), QStringLiteral("A"));   // the row as it was read
        EXPECT_EQ(b.grid->item(row, 10)->text(), QString());
    }
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where TCID=?"), {Variant(card)}), QStringLiteral("IN"));
    EXPECT_EQ(Value(QStringLiteral("select TimeIN from TimeCardDetail where TCID=?"), {Variant(card)}),
              QStringLiteral("10/12/2027 8:00:00 AM"));
    Punch(QStringLiteral("H07"), "N", cardrule::SheetId(day), QDateTime(day, QTime(17, 5)));
    EXPECT_EQ(boxes.Count(), 1) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where TCID=?"), {Variant(card)}), QStringLiteral("OUT"));

    CloseTerminalConnection();
    const QString paid = Other({QStringLiteral("--payroll"), m_db.path(), QStringLiteral("202710")});
    ASSERT_TRUE(OpenConnection());
    // One worked day: 150,000 and its meal of 15,000.
    EXPECT_EQ(PayValue(QStringLiteral("H07"), "Salary"), QStringLiteral("150000")) << paid.toStdString();
    EXPECT_EQ(PayValue(QStringLiteral("H07"), "TMakan"), QStringLiteral("15000"));
    EXPECT_EQ(PayValue(QStringLiteral("H07"), "DayIN"), QStringLiteral("1"));
    EXPECT_EQ(PayValue(QStringLiteral("H07"), "DaySDSK"), QStringLiteral("0"));
}

TEST_F(Month, ASupervisorsCorrectionStandsAgainstLaterPunchesWhateverItsStatus)
{
    // Daily workers (150,000 a day, a meal of 15,000) on Tuesday 12 October. The supervisor
    // corrects each one's day in the browser's status column or in the card editor; later
    // punches on a corrected card that holds clock times or typed amounts are refused, the
    // card kept as he left it. An A typed at 07:00 on a row nobody punched yet still takes
    // the late arrival's punches, paid as any day.
    m_checkCardTables = true;
    Exec(QStringLiteral("INSERT INTO [Employee Status] (Status, Description) VALUES ('SDSK', 'Sakit dengan surat dokter')"));
    const QDate day(2027, 10, 12);
    const QString sheet = cardrule::SheetId(day);
    struct Step {
        const char* type;
        QTime at;
    };
    struct Case {
        const char* nip;
        std::vector<Step> before;   // punches before the correction
        QTime correctedAt;
        const char* status;
        bool inEditor;              // typed in the card editor: the status, 0 and the meal unticked
        std::vector<Step> after;    // punches after it
        bool refused;
        const char* storedStatus, *timeIn, *timeOut, *salary, *meals, *dayIn;
    };
    const std::vector<Case> cases = {
        {"H11", {{"IN", QTime(7, 55)}, {"N", QTime(17, 5)}}, QTime(17, 30), "A", false, {{"IN", QTime(17, 45)}, {"N", QTime(18, 0)}},
         true, "A", "10/12/2027 7:55:00 AM", "10/12/2027 5:05:00 PM", "0", "0", "0"},
        {"1001", {{"IN", QTime(8, 0)}}, QTime(9, 0), "A", false, {{"IN", QTime(10, 0)}}, true, "A", "10/12/2027 8:00:00 AM", "", "0",
         "0", "0"},
        {"H13", {{"IN", QTime(7, 55)}, {"N", QTime(17, 5)}}, QTime(17, 30), "A", true, {{"IN", QTime(17, 45)}, {"N", QTime(18, 0)}},
         true, "A", "10/12/2027 7:55:00 AM", "10/12/2027 5:05:00 PM", "0", "0", "0"},
        {"H14", {{"IN", QTime(7, 55)}, {"N", QTime(17, 5)}}, QTime(17, 30), "SDSK", false,
         {{"IN", QTime(17, 45)}, {"N", QTime(18, 0)}}, true, "SDSK", "10/12/2027 7:55:00 AM", "10/12/2027 5:05:00 PM", nullptr,
         nullptr, "0"},
        {"H15", {}, QTime(7, 0), "A", false, {{"IN", QTime(8, 0)}, {"N", QTime(17, 0)}}, false, "OUT", "10/12/2027 8:00:00 AM",
         "10/12/2027 5:00:00 PM", "150000", "15000", "1"},
    };
    for (const Case& c : cases)
        Person(QString::fromLatin1(c.nip), QStringLiteral("HRN"), 150000, 15000);
    ui::ScopedMsgBoxResponder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nip);
        const QString nip = QString::fromLatin1(c.nip);
        const QString card = cardrule::CardId(day, nip);
        for (const Step& p : c.before)
            Punch(nip, p.type, sheet, QDateTime(day, p.at));
        ASSERT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
        if (c.inEditor) {
            EditCard(nip, QDateTime(day, c.correctedAt), [&c](CardEditor& e) {
                e.txtStatus->setEditText(QString::fromLatin1(c.status));
                e.txtNAmount->setFocus();
                e.txtNAmount->selectAll();
                TypeText(e.txtNAmount, QStringLiteral("0"));
                e.chkUangMakan->setChecked(false);
            });
            EXPECT_EQ(Value(QStringLiteral("select Origin from TimeCardHeader where TCID=?"), {Variant(card)}), QStringLiteral("Typed"));
        } else {
            m_now = QDateTime(day, c.correctedAt);
            AttendanceBrowser b;
            b.show();
            b.txtDate1->setDate(day);
            b.txtDate2->setDate(day);
            b.RefreshRecord();
            TypeBrowserStatus(b, BrowserRowOf(b, nip), QString::fromLatin1(c.status));
        }
        ASSERT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
        for (const Step& p : c.after) {
            Punch(nip, p.type, sheet, QDateTime(day, p.at));
            if (c.refused) {
                ASSERT_EQ(boxes.Count(), 1) << p.type;
                EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Kartu %1 sudah dikoreksi supervisor, tidak bisa absen.").arg(card));
                boxes.ClearCalls();
            }
        }
        EXPECT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
        EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where TCID=?"), {Variant(card)}),
                  QString::fromLatin1(c.storedStatus));
        EXPECT_EQ(Value(QStringLiteral("select TimeIN from TimeCardDetail where TCID=?"), {Variant(card)}),
                  QString::fromLatin1(c.timeIn));
        EXPECT_EQ(Value(QStringLiteral("select TimeOUT from TimeCardDetail where TCID=?"), {Variant(card)}),
                  QString::fromLatin1(c.timeOut));
    }

    CloseTerminalConnection();
    const QString paid = Other({QStringLiteral("--payroll"), m_db.path(), QStringLiteral("202710")});
    ASSERT_TRUE(OpenConnection());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nip);
        const QString nip = QString::fromLatin1(c.nip);
        if (c.salary) {
            EXPECT_EQ(PayValue(nip, "Salary"), QString::fromLatin1(c.salary)) << paid.toStdString();
            EXPECT_EQ(PayValue(nip, "TMakan"), QString::fromLatin1(c.meals));
        }
        EXPECT_EQ(PayValue(nip, "DayIN"), QString::fromLatin1(c.dayIn));
    }
    EXPECT_EQ(PayValue(QStringLiteral("H14"), "DaySDSK"), QStringLiteral("1"));
}

TEST_F(Month, ALoginThatNamesNoEmployeeDoesNotPunch)
{
    // N77 is a login of the terminal (a user row) but nobody on the payroll: neither his
    // clock-in nor his clock-out writes a card.
    m_checkCardTables = true;
    Person(QStringLiteral("1001"), QStringLiteral("HRN"), 150000, 15000);
    AddUser(QStringLiteral("N77"), QStringLiteral("absen1"), false);
    const QDate day(2027, 10, 12);
    ui::ScopedMsgBoxResponder boxes;
    Punch(QStringLiteral("N77"), "IN", cardrule::SheetId(day), QDateTime(day, QTime(7, 55)));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("NIP N77 tidak ada di Daftar Karyawan."));
    Punch(QStringLiteral("N77"), "N", cardrule::SheetId(day), QDateTime(day, QTime(17, 5)));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("NIP N77 tidak ada di Daftar Karyawan."));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader")), QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardDetail")), QStringLiteral("0"));
    // An employee's punch beside it is taken.
    Punch(QStringLiteral("1001"), "IN", cardrule::SheetId(day), QDateTime(day, QTime(7, 56)));
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where TCID='T202710121001'")), QStringLiteral("IN"));
}

TEST_F(Month, AMoveIsRefusedByTheStoreWhicheverDoorAsksIt)
{
    // 1001 and 1002 worked on Tuesday, 12 October. A door that gives 1001's card to 1002, or
    // to a NIP of nobody, without asking first: the store's move refuses it as the card would
    // stand, and writes nothing of its own.
    m_checkCardTables = true;
    Person(QStringLiteral("1001"), QStringLiteral("HRN"), 150000, 15000);
    Person(QStringLiteral("1002"), QStringLiteral("HRN"), 150000, 15000);
    const QDate day(2027, 10, 12);
    ui::ScopedMsgBoxResponder boxes;
    Day(QStringLiteral("1001"), day, QTime(8, 0), QTime(17, 0));
    Day(QStringLiteral("1002"), day, QTime(8, 0), QTime(17, 0));
    ASSERT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    const QString card = QStringLiteral("T202710121001");
    ASSERT_EQ(Value(QStringLiteral("select NormalAmount from TimeCardHeader where TCID=?"), {Variant(card)}), QStringLiteral("150000"));
    const struct {
        const char *nip, *to, *refusal;
    } cases[] = {
        {"1002", "T202710121002", "Kartu T202710121002 untuk NIP 1002 sudah ada di lembar ini."},
        {"N77", "T20271012N77", "NIP N77 tidak ada di Daftar Karyawan."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nip);
        DbTransaction transaction;   // the door's, undone after the refusal
        Exec(QStringLiteral("UPDATE TimeCardHeader SET NIP=? WHERE TCID=?"), {Variant(QString::fromLatin1(c.nip)), Variant(card)});
        cardstore::Inputs inputs(Db());
        const cardstore::Pricing priced = cardstore::MoveCard(inputs, card, QStringLiteral("1001"), QString::fromLatin1(c.to));
        EXPECT_EQ(priced.problems, QStringList{QString::fromLatin1(c.refusal)});
        EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardDetail where TCID=?"), {Variant(card)}), QStringLiteral("1"));
        EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader where TCID=?"), {Variant(QString::fromLatin1(c.to))}),
                  QString::fromLatin1(c.nip) == QLatin1String("1002") ? QStringLiteral("1") : QStringLiteral("0"));
    }
    EXPECT_EQ(Value(QStringLiteral("select NIP from TimeCardHeader where TCID=?"), {Variant(card)}), QStringLiteral("1001"));
    EXPECT_EQ(Value(QStringLiteral("select NormalAmount from TimeCardHeader where TCID=?"), {Variant(card)}), QStringLiteral("150000"));
}
