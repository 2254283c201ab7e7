// What changes whether a day is paid, and what a paid day's figures follow: a pay check's
// delete frees its days to today's prices, a leave day is paid as its employee is paid now,
// and a hire date moved earlier names the days the presence run has not given him.

#include "fixture.h"

#include "Employee.h"
#include "EmployeeMaster.h"
#include "Paycheck.h"
#include "PricedDays.h"
#include "TimeCardDetail.h"
#include "TimeCardHeader.h"

#include "cardrule.h"
#include "cardstore.h"
#include "paycheckparts.h"
#include "paycheckmatch.h"
#include "runlock.h"

#include "ado/transaction.h"

#include <functional>

using rekamor::Variant;

namespace {

// A site's March 2026 (and April, not yet worked) in Daftar Periode; February paid long ago.
class PaidDoors : public RekamorTest {
protected:
    void SetUp() override
    {
        RekamorTest::SetUp();
        Exec("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES "
             "(1, '202602', '2026-02-01 00:00:00', '2026-02-28 00:00:00'), "
             "(2, '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00'), "
             "(3, '202604', '2026-04-01 00:00:00', '2026-04-30 00:00:00')");
    }
    // A case of a table begins on a file without employees, cards or pay checks.
    void Forget()
    {
        for (const char* table : {"Paycheck", "TimeCardDetail", "TimeCardHeader", "Employee"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
    // A daily (HRN) or monthly (BLN) employee with meal 15,000 and 20,000 an hour of overtime.
    void Hire(const QString& nip, const char* type, double gp, const char* hired = nullptr)
    {
        Exec("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP, RateOT, TMakan, HiredDate) VALUES "
             "(?, ?, 'TK/0', ?, ?, 20000, 15000, ?)",
             {Variant(nip), Variant("Karyawan " + nip), Variant(type), Variant(gp), hired ? Variant(hired) : Variant::null()});
    }
    // The presence run's card of `nip` on `day`, 08:00-17:00 OUT, priced as the generator prices it.
    static bool Presence(const QString& nip, const QDate& day)
    {
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        return cardstore::MakeCard(inputs, cardstore::NewCard{nip, day, 8 * 3600, 17 * 3600, "", "OUT"});
    }
    // Generate Data Absen over March for `nip`, as the run makes an employee's days: none
    // before his hire date, none on a day that has his card.
    static void PresenceRun(const QString& nip, int month = 3)
    {
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        const QDate hired = inputs.EmployeeOf(nip).hired;
        for (QDate day(2026, month, 1); day.month() == month; day = day.addDays(1))
            if (!hired.isValid() || day >= hired)
                cardstore::MakeCard(inputs, cardstore::NewCard{nip, day, 8 * 3600, 17 * 3600, "", "OUT"});
    }
    // March's pay check of `nip` as the run makes it: his cards' meal and overtime, and his
    // wage from his cards (his GP for monthly staff).
    void PayMarch(const QString& nip)
    {
        const cardstore::CardSums cards =
            cardstore::EmployeeCardSums(*rekamor::SharedConnection(), nip, "T20260301", "T20260331");
        const bool monthly = Value(QStringLiteral("select EmpType from Employee where NIP='%1'").arg(nip)).toString() == "BLN";
        // A monthly employee is paid his GP over the days he was employed of March, as the run pays him.
        const Variant hired = Value(QStringLiteral("select HiredDate from Employee where NIP='%1'").arg(nip));
        const double wage = monthly ? cardstore::EmployedShare(
                                          Value(QStringLiteral("select GP from Employee where NIP='%1'").arg(nip)).toDouble(),
                                          hired.type() == Variant::Type::Date ? variant::WallDateTimeFromDate(hired.toDate()).date()
                                                                              : QDate(),
                                          QDate(2026, 3, 1), QDate(2026, 3, 31))
                                    : cards.salary;
        Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, Marital, Salary, TMakan, "
             "WageOverTime) VALUES (?, ?, '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 'TK/0', ?, ?, ?)",
             {Variant("202603-" + nip), Variant(nip), Variant(wage), Variant(cards.meal), Variant(cards.overtimePay)});
    }
    // What the payroll run sums of an employee's March cards: his wage of the days.
    static double MarchWage(const QString& nip)
    {
        return cardstore::EmployeeCardSums(*rekamor::SharedConnection(), nip, "T20260301", "T20260331").salary;
    }
    // Why March's payroll would be refused now (days of it waiting to be priced); empty: it runs.
    static QString MarchRefusal()
    {
        return cardstore::QueuedDaysRefusal(*rekamor::SharedConnection(), "202603", QDate(2026, 3, 1), QDate(2026, 3, 31));
    }
    static long long MarchCards(const QString& nip)
    {
        return rekamor::GetSQLValue("select count(*) from TimeCardHeader where NIP=? and TCID>='T20260301' and TCID<'T20260401'",
                                    {Variant(nip)})
            .toLong();
    }
    void SaveGP(const QString& nip, double gp, const char* type = nullptr)
    {
        Employee e;
        ASSERT_TRUE(e.Load(Variant(nip)));
        e.SetGP(gp);
        if (type)
            e.SetEmpType(QString::fromLatin1(type));
        ASSERT_TRUE(e.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
    }
    // The clerk's delete of pay check `number`, saved.
    // `cardsGo`: the clerk's Yes to the delete's question (his cards before his hire date go).
    void DeletePayCheck(const char* number, bool cardsGo = false)
    {
        Paycheck pay;
        ASSERT_TRUE(pay.Load(rekamor::GetSQLValue("select SalaryNo from Paycheck where PaycheckNo=?", {Variant(number)}), false));
        pay.AnswerRemoval(cardstore::RemovalAnswer{cardsGo, std::nullopt});
        pay.Delete();
        ASSERT_TRUE(pay.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
    }
    // The pay checks `clause` names deleted by one list's save, the clerk's Yes given to each
    // question of Daftar Slip Gaji (AnswerRemoval).
    static bool DeletedWithYes(const QString& clause)
    {
        const auto list = Paycheck().LoadList(clause);
        for (int32_t i = 1; list && i <= list->Count(); ++i) {
            list->Item(Variant(i))->AnswerRemoval(cardstore::RemovalAnswer::Yes());
            list->Item(Variant(i))->Delete();
        }
        return list && list->Save();
    }
    // The words of a delete whose freed days now pay otherwise, naming `lines`.
    static QString Repriced(const char* lines)
    {
        return QStringLiteral("Slip gaji dihapus. Hari kartu absen yang dibayarnya dihitung ulang dengan gaji dan tarif "
                              "hari ini (upah, lembur dan uang makan, sebelum -> sesudah):\n%1\nSlip gaji yang dibuat "
                              "lagi membayar angka sesudahnya.")
            .arg(QString::fromUtf8(lines));
    }
    QString Told()
    {
        QStringList told;
        for (const auto& call : m_boxes.Calls())
            told << call.prompt;
        m_boxes.ClearCalls();
        return told.join(QLatin1Char('\n'));
    }
};

} // namespace

// P01 and P02 worked 2-6 March at 100,000 a day, and March's run paid both: daily (HRN GP
// 100,000), weekly (MGN 700,000 over 7 days) or monthly (BLN 3,100,000 over March's 31 days).
// Their GP is raised by half (150,000 a day: 150,000, 1,050,000 or 4,650,000): the paid days
// keep their price and the save says so. P01's pay check is deleted to be made again: his
// five days are his to be paid again, at today's 150,000 each (750,000, not 500,000),
// whether the clerk deletes the record or a list of rows; P02's pay check still holds his
// days at the price they were paid (500,000). The delete tells what the next run pays him
// beside what his pay check paid: daily and weekly his days with their meal, 5 x 115,000 =
// 575,000 then, 5 x 165,000 = 825,000 now; monthly his GP with his meals, 3,100,000 + 75,000
// = 3,175,000 then, 4,650,000 + 75,000 = 4,725,000 now; hired on 2 March, his GP over the 30
// of March's 31 days he was employed: 3,000,000 + 75,000 = 3,075,000 then, 4,650,000 x 30 / 31
// = 4,500,000 + 75,000 = 4,575,000 now.
TEST_F(PaidDoors, APayCheckDeletedFreesItsDaysToTodaysPrice)
{
    const struct {
        const char* type;
        double gp, raised;
        const char* hired;
        const char* told;
    } payTypes[] = {{"HRN", 100000, 150000, "2025-06-02 00:00:00", "NIP P01: 5 hari, 575,000 -> 825,000"},
                    {"MGN", 700000, 1050000, "2025-06-02 00:00:00", "NIP P01: 5 hari, 575,000 -> 825,000"},
                    {"BLN", 3100000, 4650000, "2025-06-02 00:00:00", "NIP P01: 5 hari, 3,175,000 -> 4,725,000"},
                    {"BLN", 3100000, 4650000, "2026-03-02 00:00:00", "NIP P01: 5 hari, 3,075,000 -> 4,575,000"}};
    for (const auto& pay : payTypes)
        for (const bool byList : {false, true}) {
            SCOPED_TRACE(std::string(pay.type) + " " + pay.hired + (byList ? " DeleteList" : " the record's delete"));
            Forget();
            for (const char* nip : {"P01", "P02"}) {
                Hire(nip, pay.type, pay.gp, pay.hired);
                for (int day = 2; day <= 6; ++day)
                    ASSERT_TRUE(Presence(nip, QDate(2026, 3, day)));
                PayMarch(nip);
            }
            ASSERT_EQ(MarchWage("P01"), 500000);
            SaveGP("P01", pay.raised);
            SaveGP("P02", pay.raised);
            EXPECT_TRUE(Told().contains(QLatin1String("sudah dibuat")));
            ASSERT_EQ(MarchWage("P01"), 500000);

            if (byList) {
                EXPECT_TRUE(Paycheck().DeleteList("WHERE PaycheckNo='202603-P01'"));
            } else {
                DeletePayCheck("202603-P01");
            }
            EXPECT_EQ(Count("Paycheck"), 1);
            EXPECT_EQ(MarchWage("P01"), 750000);
            EXPECT_EQ(MarchWage("P02"), 500000);
            EXPECT_EQ(Told(), Repriced(pay.told));
        }
}

// P01 and P02 worked 2-6 March at 100,000 a day and meal 15,000; March's pay check of P01
// (hand-made) paid him, P02 has none yet. P01 is raised to 150,000 (his paid days keep
// 100,000). His pay check given to P02, to April or other dates is refused in words telling
// to delete it and make a new one, and stays as it was: his days stay paid at 500,000. Deleted
// as told, his days are his to be paid again: 5 x 150,000 + 5 x 15,000 = 825,000 (not
// 575,000), and the delete says so.
TEST_F(PaidDoors, AStoredPayCheckGivenAnotherEmployeePeriodOrDatesIsRefused)
{
    for (const char* nip : {"P01", "P02"}) {
        Hire(nip, "HRN", 100000, "2025-06-02 00:00:00");
        for (int day = 2; day <= 6; ++day)
            ASSERT_TRUE(Presence(nip, QDate(2026, 3, day)));
    }
    PayMarch("P01");
    SaveGP("P01", 150000);
    Told();
    const QString stored = Value("select EmployeeID || ' ' || PayPeriod || ' ' || PeriodStart || ' ' || PeriodEnd "
                                 "from Paycheck").toString();
    const struct {
        std::function<void(Paycheck&)> retype;
        const char* named;
    } retypes[] = {
        {[](Paycheck& pay) { pay.SetEmployeeID("P02"); }, "EmployeeID"},
        {[](Paycheck& pay) { pay.SetEmployeeID(" p02"); }, "EmployeeID"},
        {[](Paycheck& pay) { pay.SetPayPeriod("202604"); }, "PayPeriod"},
        {[](Paycheck& pay) { pay.SetPeriodEnd(variant::DateSerial(2026, 3, 4)); }, "PeriodEnd"},
        {[](Paycheck& pay) { pay.SetEmployeeID("P02"), pay.SetPayPeriod("202604"); }, "EmployeeID, PayPeriod"},
    };
    for (const auto& c : retypes) {
        SCOPED_TRACE(c.named);
        Paycheck pay;
        ASSERT_TRUE(pay.Load(Value("select SalaryNo from Paycheck"), false));
        c.retype(pay);
        EXPECT_FALSE(pay.Save());
        EXPECT_EQ(Told(), QStringLiteral("Slip gaji 202603-P01 (NIP P01, periode 202603) sudah dibuat dan membayar kartu "
                                         "absen NIP P01 periode itu: %1 tidak bisa diubah. Kalau slip gaji ini salah "
                                         "karyawan atau periode, hapus lalu buat baru. Tidak bisa disimpan.")
                              .arg(QLatin1String(c.named)));
        EXPECT_EQ(Value("select EmployeeID || ' ' || PayPeriod || ' ' || PeriodStart || ' ' || PeriodEnd from Paycheck")
                      .toString(),
                  stored);
        EXPECT_EQ(MarchWage("P01"), 500000);
    }
    DeletePayCheck("202603-P01");
    EXPECT_EQ(Told(), Repriced("NIP P01: 5 hari, 575,000 -> 825,000"));
    const cardstore::CardSums sums = cardstore::EmployeeCardSums(*rekamor::SharedConnection(), "P01", "T20260301", "T20260331");
    EXPECT_EQ(sums.salary + sums.meal, 825000);
}

// 003, weekly at 700,000 (100,000 a day, no meal), worked every day of September, paid:
// 3,000,000. Raised to 770,000 a week (110,000 a day), September kept. His pay check deleted
// to be issued again: the delete tells, once it is over, that his 30 days now pay 3,300,000.
// A delete of an employee not raised says nothing.
TEST_F(PaidDoors, APayCheckDeleteThatRepricesItsDaysSaysWhoseDaysAndTheFigures)
{
    Exec("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES (9, '202609', '2026-09-01 00:00:00', "
         "'2026-09-30 00:00:00')");
    for (const char* nip : {"003", "004"}) {
        Exec("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP, RateOT, TMakan, HiredDate) VALUES "
             "(?, ?, 'TK/0', 'MGN', 700000, 20000, 0, '2024-01-08 00:00:00')",
             {Variant(nip), Variant(QStringLiteral("Karyawan %1").arg(QLatin1String(nip)))});
        PresenceRun(nip, 9);
        Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, Marital, Salary) VALUES "
             "(?, ?, '202609', '2026-09-01 00:00:00', '2026-09-30 00:00:00', 'TK/0', 3000000)",
             {Variant(QStringLiteral("202609-%1").arg(QLatin1String(nip))), Variant(nip)});
    }
    const auto september = [](const char* nip) {
        return cardstore::EmployeeCardSums(*rekamor::SharedConnection(), nip, "T20260901", "T20260930").salary;
    };
    ASSERT_EQ(september("003"), 3000000);
    SaveGP("003", 770000);
    EXPECT_TRUE(Told().contains(QLatin1String("sudah dibuat")));
    ASSERT_EQ(september("003"), 3000000);

    DeletePayCheck("202609-003");
    EXPECT_EQ(Told(), Repriced("NIP 003: 30 hari, 3,000,000 -> 3,300,000"));
    EXPECT_EQ(september("003"), 3300000);
    DeletePayCheck("202609-004");
    EXPECT_EQ(Told(), QString());
    EXPECT_EQ(september("004"), 3000000);
}

// A month's pay checks deleted at once: twelve daily employees (7001-7012) worked every day of
// March at 100,000 (meal 15,000), all paid, eleven raised to 120,000 since. 12 x 31 days are
// more than a delete prices in its transaction: queued, priced once the delete is over, and
// then told in one box: five employees named (31 days, 3,565,000 -> 4,185,000), the other six
// raised summed (186 days, 21,390,000 -> 25,110,000); 7012, not raised, is not named.
TEST_F(PaidDoors, AMonthsPayChecksDeletedAtOnceAreToldInOneBoxOfAFewLines)
{
    // The queued days priced once the delete is over, as the desktop program prices them.
    struct QueuePricing {
        QueuePricing()
        {
            priceddays::SetQueuePricing([] {
                cardstore::PriceUpgradedDays(*rekamor::SharedConnection());
                return QString();
            });
        }
        ~QueuePricing() { priceddays::SetQueuePricing({}); }
    } pricing;
    for (int i = 1; i <= 12; ++i) {
        const QString nip = QString::number(7000 + i);
        Hire(nip, "HRN", 100000, "2023-03-01 00:00:00");
        PresenceRun(nip);
        PayMarch(nip);
        if (i < 12)
            SaveGP(nip, 120000);
    }
    Told();
    EXPECT_TRUE(Paycheck().DeleteList("WHERE PayPeriod='202603'"));
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(Told(), Repriced("NIP 7001: 31 hari, 3,565,000 -> 4,185,000\n"
                               "NIP 7002: 31 hari, 3,565,000 -> 4,185,000\n"
                               "NIP 7003: 31 hari, 3,565,000 -> 4,185,000\n"
                               "NIP 7004: 31 hari, 3,565,000 -> 4,185,000\n"
                               "NIP 7005: 31 hari, 3,565,000 -> 4,185,000\n"
                               "dan 6 karyawan lain: 186 hari, 21,390,000 -> 25,110,000"));
    EXPECT_EQ(Count("UpgradeReprice"), 0);
    EXPECT_EQ(MarchWage("7011"), 3720000);
    EXPECT_EQ(MarchWage("7012"), 3100000);
}

// L01 left after March's run paid him, and was taken off Daftar Karyawan (his days all paid).
// His pay check is the only one that pays his five cards: its delete is refused in words and
// it stays; the same through a list of rows.
TEST_F(PaidDoors, ALeaversOnlyPayCheckOfHisCardsIsNotDeleted)
{
    Hire("L01", "HRN", 100000, "2024-09-02 00:00:00");
    for (int day = 2; day <= 6; ++day)
        ASSERT_TRUE(Presence("L01", QDate(2026, 3, day)));
    PayMarch("L01");
    // His pay check pays his cards as the run made it: 5 days at 100,000.
    Exec("UPDATE Paycheck SET DayIN=5, DayAlpha=0, DayIjinP=0, DayIjinK=0, DaySDSK=0, DaySTSK=0, OTHour=0, "
         "WageOverTime=0, TMakan=?, Salary=500000 WHERE PaycheckNo='202603-L01'",
         {Variant(cardstore::EmployeeCardSums(*rekamor::SharedConnection(), "L01", "T20260301", "T20260331").meal)});
    ASSERT_EQ(MarchWage("L01"), 500000);
    {
        // April, not yet run, would pay him: the clerk answered its question Yes.
        Employee leaver;
        ASSERT_TRUE(leaver.Load(Variant("L01")));
        leaver.Delete();
        leaver.SaveRules().AnswerRemoval(cardstore::RemovalAnswer::Yes());
        ASSERT_TRUE(leaver.Save()) << Told().toStdString();
    }
    Told();
    const QString words = "Data Paycheck tidak dihapus: Slip gaji 202603-L01 (NIP L01): NIP L01 sudah tidak ada di Daftar "
                          "Karyawan; 5 kartu absennya di hari-hari slip itu (02/03/2026 - 06/03/2026) ikut dihapus. Yang "
                          "sudah dibayar hanya dihapus di Daftar Slip Gaji, yang menanyakannya dulu. Tidak ada yang dihapus.";
    Paycheck pay;
    ASSERT_TRUE(pay.Load(rekamor::GetSQLValue("select SalaryNo from Paycheck where PaycheckNo='202603-L01'"), false));
    pay.Delete();
    EXPECT_FALSE(pay.Save());
    EXPECT_EQ(Told(), words);
    EXPECT_FALSE(Paycheck().DeleteList("WHERE EmployeeID='L01'"));
    EXPECT_EQ(Told(), words);
    EXPECT_EQ(Count("Paycheck"), 1);
    EXPECT_EQ(MarchCards("L01"), 5);

    // March's pay checks deleted at once, his among 1001's: the whole delete is refused.
    Hire("1001", "HRN", 100000, "2021-02-01 00:00:00");
    ASSERT_TRUE(Presence("1001", QDate(2026, 3, 2)));
    PayMarch("1001");
    EXPECT_FALSE(Paycheck().DeleteList("WHERE PayPeriod='202603'"));
    EXPECT_EQ(Told(), words);
    EXPECT_EQ(Count("Paycheck"), 2);
    EXPECT_EQ(Count("UpgradeReprice"), 0);
}

// 2004 (HRN, 130,000 a day) worked 26 days of March, paid. His wage is found wrong and
// corrected to 135,000, his pay check deleted to be paid again, in either order: the run
// again pays 26 x 135,000 = 3,510,000 (not 3,380,000).
TEST_F(PaidDoors, APayCheckDeletedAndTheWageCorrectedInEitherOrderPaysTheCorrectedWage)
{
    for (const bool wageFirst : {true, false}) {
        SCOPED_TRACE(wageFirst ? "wage first" : "delete first");
        Forget();
        Hire("2004", "HRN", 130000, "2024-01-08 00:00:00");
        Hire("2005", "HRN", 130000, "2024-01-08 00:00:00");
        for (const char* nip : {"2004", "2005"}) {
            for (int day = 1; day <= 31; ++day) {
                if (QDate(2026, 3, day).dayOfWeek() != Qt::Sunday) {
                    ASSERT_TRUE(Presence(nip, QDate(2026, 3, day)));
                }
            }
            PayMarch(nip);
        }
        ASSERT_EQ(MarchCards("2004"), 26);
        const auto remove = [this] { DeletePayCheck("202603-2004"); };
        if (wageFirst) {
            SaveGP("2004", 135000);
            remove();
        } else {
            remove();
            SaveGP("2004", 135000);
        }
        Told();
        EXPECT_EQ(MarchWage("2004"), 3510000);
        EXPECT_EQ(MarchWage("2005"), 3380000);
    }
}

// Many days freed at once wait in the queue of days to price, priced right after the delete.
TEST_F(PaidDoors, ManyDaysFreedAtOnceAreQueuedAndPricedAfter)
{
    // Twelve daily employees worked every day of March at 100,000, all paid; the raise to
    // 120,000 is kept on the paid days. March's pay checks deleted at once: 12 x 31 days, more
    // than a delete prices in its transaction, kept as their span (one row: the delete's write
    // holds no day of them; refused whole while the card generator runs over March) and
    // March's payroll refused while they wait; priced, each is
    // 31 x 120,000 = 3,720,000.
    QStringList staff;
    for (int i = 1; i <= 12; ++i)
        staff << QString::number(7000 + i);
    for (const QString& nip : staff) {
        Hire(nip, "HRN", 100000, "2023-03-01 00:00:00");
        PresenceRun(nip);
        PayMarch(nip);
        SaveGP(nip, 120000);
    }
    Told();
    ASSERT_EQ(MarchWage("7001"), 3100000);
    {
        // While the card generator runs over March (another program) the delete is refused whole.
        const RunLock run(rekamor::SharedConnection()->DataSource(), QStringLiteral("202603"), RunLock::Job::Generator);
        ASSERT_TRUE(run.Held());
        EXPECT_FALSE(Paycheck().DeleteList("WHERE PayPeriod='202603'"));
        EXPECT_EQ(Told(), RunLock::RunningMessage("202603", RunLock::Job::Generator) + "\nHapus slip gaji NIP 7001 tidak disimpan.");
        EXPECT_EQ(Count("Paycheck"), 12);
        EXPECT_EQ(Count("QueuedReach"), 0);
    }
    EXPECT_TRUE(Paycheck().DeleteList("WHERE PayPeriod='202603'"));
    EXPECT_EQ(Count("UpgradeReprice"), 0);
    EXPECT_EQ(Count("QueuedReach"), 1);
    EXPECT_EQ(MarchWage("7001"), 3100000);
    EXPECT_TRUE(MarchRefusal().contains("Periode 202603 masih punya 372 hari"));
    const cardstore::UpgradePricing priced = cardstore::PriceUpgradedDays(*rekamor::SharedConnection());
    EXPECT_EQ(priced.left, 0);
    EXPECT_EQ(Count("UpgradeReprice"), 0);
    EXPECT_EQ(Count("QueuedReach"), 0);
    EXPECT_EQ(MarchRefusal(), QString());
    for (const QString& nip : staff)
        EXPECT_EQ(MarchWage(nip), 3720000) << nip.toStdString();
}

// February's and March's pay checks deleted at once to run both again. Twelve daily employees
// (7001-7012) worked every day of March at 100,000, raised to 120,000 since; their February
// pay checks were made while February's period ran to 15 March, and hold 1-15 March too: each
// day is queued once, 12 x 31. 7013's March pay check goes too, but his April pay check, made
// while April's period began on 16 March, stays and still pays those 16 days: only his 15 days
// of 1-15 March are freed. 372 + 15 = 387 days wait (March's payroll is told so), kept as two
// spans (February's days, March's); priced, 7001 is paid 31 x 120,000 = 3,720,000 and 7013
// 15 x 120,000 + 16 x 100,000 = 3,400,000.
TEST_F(PaidDoors, AWholePeriodDeletedAtOnceFreesEachDayOnceAndKeepsWhatAnotherPayCheckPays)
{
    QStringList staff;
    for (int i = 1; i <= 13; ++i)
        staff << QString::number(7000 + i);
    for (const QString& nip : staff) {
        Hire(nip, "HRN", 100000, "2023-03-01 00:00:00");
        PresenceRun(nip);
        PayMarch(nip);
        const bool april = nip == "7013";
        Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, Marital) VALUES "
             "(?, ?, ?, ?, ?, 'TK/0')",
             {Variant((april ? "202604-" : "202602-") + nip), Variant(nip), Variant(april ? "202604" : "202602"),
              Variant(april ? "2026-03-16 00:00:00" : "2026-02-01 00:00:00"),
              Variant(april ? "2026-04-30 00:00:00" : "2026-03-15 00:00:00")});
        SaveGP(nip, 120000);
    }
    Told();
    ASSERT_EQ(MarchWage("7013"), 3100000);
    // No run makes February's again (its period holds none of their cards): by code, refused;
    // with the clerk's Yes to Daftar Slip Gaji's question, deleted.
    EXPECT_FALSE(Paycheck().DeleteList("WHERE PayPeriod IN ('202602', '202603')"));
    EXPECT_TRUE(Told().startsWith("Data Paycheck tidak dihapus: Slip gaji 202602-7001 (NIP 7001): Generate Slip Gaji "
                                  "periode 202602 tidak membuatnya lagi"));
    EXPECT_EQ(Count("Paycheck"), 26);
    EXPECT_TRUE(DeletedWithYes("WHERE PayPeriod IN ('202602', '202603')")) << Told().toStdString();
    EXPECT_EQ(Count("Paycheck"), 1);
    EXPECT_EQ(Count("UpgradeReprice"), 0);
    EXPECT_EQ(Count("QueuedReach"), 2);
    EXPECT_TRUE(MarchRefusal().contains("Periode 202603 masih punya 387 hari"));
    const cardstore::UpgradePricing priced = cardstore::PriceUpgradedDays(*rekamor::SharedConnection());
    EXPECT_EQ(priced.left, 0) << priced.leftWhy.toStdString();
    EXPECT_EQ(MarchWage("7001"), 3720000);
    EXPECT_EQ(MarchWage("7012"), 3720000);
    EXPECT_EQ(MarchWage("7013"), 3400000);
}

// The card generator runs over March (in another program). 7001's pay checks of February and
// March deleted together: refused whole in the run's words, both stay and nothing is queued.
// His February pay check alone goes (no run holds February): its five days are priced at his
// wage of today, 5 x 120,000 = 600,000; March keeps 5 x 100,000.
TEST_F(PaidDoors, APayCheckDeleteIsRefusedWholeWhileARunHoldsAPeriodOfItsDays)
{
    Hire("7001", "HRN", 100000, "2023-03-01 00:00:00");
    for (int day = 2; day <= 6; ++day) {
        ASSERT_TRUE(Presence("7001", QDate(2026, 2, day)));
        ASSERT_TRUE(Presence("7001", QDate(2026, 3, day)));
    }
    Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, Marital) VALUES "
         "('202602-7001', '7001', '202602', '2026-02-01 00:00:00', '2026-02-28 00:00:00', 'TK/0')");
    PayMarch("7001");
    SaveGP("7001", 120000);
    Told();
    const auto februaryWage = [] {
        return cardstore::EmployeeCardSums(*rekamor::SharedConnection(), "7001", "T20260201", "T20260228").salary;
    };
    const RunLock run(rekamor::SharedConnection()->DataSource(), QStringLiteral("202603"), RunLock::Job::Generator);
    ASSERT_TRUE(run.Held());
    EXPECT_FALSE(Paycheck().DeleteList("WHERE EmployeeID='7001'"));
    EXPECT_EQ(Told(), RunLock::RunningMessage("202603", RunLock::Job::Generator) + "\nHapus slip gaji NIP 7001 tidak disimpan.");
    EXPECT_EQ(Count("Paycheck"), 2);
    EXPECT_EQ(Count("UpgradeReprice"), 0);
    EXPECT_EQ(februaryWage(), 500000);

    DeletePayCheck("202602-7001");
    EXPECT_EQ(Count("Paycheck"), 1);
    EXPECT_EQ(Count("UpgradeReprice"), 0);
    EXPECT_EQ(februaryWage(), 600000);
    EXPECT_EQ(MarchWage("7001"), 500000);
}

// 1003 (monthly, 3,100,000) worked 28 days of March; 12 and 13 March are an IJINP and an SKK
// as the earlier program left them (3,100,000 each, its run's wage over one day) and 1 March
// a Sunday off. His pay type becomes daily at 150,000: his leave days are paid as his worked
// days are, 30 x 150,000 = 4,500,000 (not 28 x 150,000 + 2 x 3,100,000 = 10,400,000); a
// leave set on a priced day of a monthly employee (103,333: 3,100,000 over 30 days of the
// period cut short) follows the same way.
TEST_F(PaidDoors, ALeaveDayFollowsItsEmployeesPayTypeAndWage)
{
    Hire("1003", "BLN", 3100000, "2022-07-01 00:00:00");
    for (int day = 2; day <= 31; ++day) {
        if (day != 12 && day != 13) {
            ASSERT_TRUE(Presence("1003", QDate(2026, 3, day)));
        }
    }
    for (const char* leave : {"T202603121003 IJINP", "T202603131003 SKK"}) {
        const QStringList card = QString::fromLatin1(leave).split(' ');
        Exec("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, TotalUangMakan, "
             "Origin, Keterangan) VALUES (?, '1003', ?, 8, 0, 3100000, 0, 0, 'Punched', 'AutoGenerated')",
             {Variant(card[0]), Variant(card[1])});
        Exec("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, BeriUangMakan) VALUES (?, ?, ?, ?, -1)",
             {Variant(card[0]), Variant(QStringLiteral("2026-03-%1 00:00:00").arg(card[0].mid(7, 2))),
              Variant(QStringLiteral("2026-03-%1 08:00:00").arg(card[0].mid(7, 2))),
              Variant(QStringLiteral("2026-03-%1 17:00:00").arg(card[0].mid(7, 2)))});
    }
    ASSERT_EQ(MarchCards("1003"), 30);
    SaveGP("1003", 150000, "HRN");
    EXPECT_EQ(MarchWage("1003"), 4500000);
    for (const char* tcid : {"T202603121003", "T202603131003"})
        EXPECT_EQ(rekamor::GetSQLValue("select NormalAmount from TimeCardHeader where TCID=?", {Variant(tcid)}).toDouble(), 150000)
            << tcid;

    // Back to monthly: a status set on a priced worked day keeps the day, at the month's
    // price; March cut to 30 days (the next period from 31 March) is 3,100,000 / 30 = 103,333.
    Exec("UPDATE PeriodID SET DateEnd='2026-03-30 00:00:00' WHERE Ket='202603'");
    Exec("UPDATE PeriodID SET DateStart='2026-03-31 00:00:00' WHERE Ket='202604'");
    SaveGP("1003", 3100000, "BLN");
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    cardstore::Pricing priced;
    ASSERT_EQ(cardstore::SetStatus(inputs, "T202603161003", "1003", QDate(2026, 3, 16), "IJINP", priced), "T202603161003");
    EXPECT_EQ(rekamor::GetSQLValue("select NormalAmount from TimeCardHeader where TCID='T202603161003'").toDouble(), 103333);
    SaveGP("1003", 160000, "HRN");
    for (const char* tcid : {"T202603121003", "T202603161003"})
        EXPECT_EQ(rekamor::GetSQLValue("select NormalAmount from TimeCardHeader where TCID=?", {Variant(tcid)}).toDouble(), 160000)
            << tcid;
}

// H10 (daily, 150,000) hired 20 March: the presence run gave him 12 cards. His hire date is
// corrected to 10 March: the save names the ten days without a card and what to run; run,
// he is paid 22 days, 3,300,000. H11's hire date typed 15/04 took his 31 March cards away
// (said); corrected to 15/03: the 17 days of March are named (April's presence run is not
// made: its days are not), and the run pays 17 x 150,000 = 2,550,000.
TEST_F(PaidDoors, AHireDateMovedEarlierNamesTheDaysWithoutPresenceCards)
{
    Hire("1001", "HRN", 150000, "2021-02-01 00:00:00");
    Hire("H10", "HRN", 150000, "2026-03-20 00:00:00");
    Hire("H11", "HRN", 150000, "2025-11-03 00:00:00");
    for (const char* nip : {"1001", "H10", "H11"})
        PresenceRun(nip);
    ASSERT_EQ(MarchCards("H10"), 12);
    ASSERT_EQ(MarchCards("H11"), 31);
    // A date typed wrong: the clerk answers the question of the cards before it Yes.
    const auto hireOn = [this](const char* nip, int month, int day) {
        EmployeeMaster e;
        ASSERT_TRUE(e.Load(Variant(nip)));
        e.SetHiredDate(variant::DateSerial(2026, month, day));
        e.SaveRules().AnswerRemoval(cardstore::RemovalAnswer::Yes());
        ASSERT_TRUE(e.Save());
    };

    hireOn("H10", 3, 10);
    EXPECT_EQ(Told(), "Tanggal masuk NIP H10 10/03/2026 disimpan, lebih awal dari sebelumnya (20/03/2026): 10 hari periode "
                      "202603 belum punya kartu absen NIP H10, jadi belum dibayar: 10/03/2026 - 19/03/2026. Jalankan "
                      "Generate Data Absen periode 202603 untuk NIP H10 saja (langkah 1: NIP H10; langkah 2: tanggal "
                      "10/03/2026 s/d 19/03/2026) supaya kartunya dibuat, sebelum Generate Slip Gaji; kartu karyawan lain "
                      "dan kartu yang sudah ada tidak diubah.");
    PresenceRun("H10");
    EXPECT_EQ(MarchCards("H10"), 22);
    EXPECT_EQ(MarchWage("H10"), 3300000);

    hireOn("H11", 4, 15);
    EXPECT_EQ(Told(), "Tanggal masuk NIP H11 15/04/2026 disimpan: 31 kartu buatan Generate Data Absen sebelum tanggal itu "
                      "dihapus (01/03/2026 - 31/03/2026); Generate Slip Gaji tidak membayar hari-hari itu.");
    hireOn("H11", 3, 15);
    EXPECT_EQ(Told(), "Tanggal masuk NIP H11 15/03/2026 disimpan, lebih awal dari sebelumnya (15/04/2026): 17 hari periode "
                      "202603 belum punya kartu absen NIP H11, jadi belum dibayar: 15/03/2026 - 31/03/2026. Jalankan "
                      "Generate Data Absen periode 202603 untuk NIP H11 saja (langkah 1: NIP H11; langkah 2: tanggal "
                      "15/03/2026 s/d 31/03/2026) supaya kartunya dibuat, sebelum Generate Slip Gaji; kartu karyawan lain "
                      "dan kartu yang sudah ada tidak diubah.");
    PresenceRun("H11");
    EXPECT_EQ(MarchWage("H11"), 2550000);

    // Moved earlier into days his pay check holds: a day without a card is no paid day, so the
    // days are named, and so is the pay check the run makes again once their cards are made.
    PayMarch("H10");
    hireOn("H10", 3, 5);
    EXPECT_EQ(Told(), "Tanggal masuk NIP H10 05/03/2026 disimpan, lebih awal dari sebelumnya (10/03/2026): 5 hari periode "
                      "202603 belum punya kartu absen NIP H10, jadi belum dibayar: 05/03/2026 - 09/03/2026. Jalankan "
                      "Generate Data Absen periode 202603 untuk NIP H10 saja (langkah 1: NIP H10; langkah 2: tanggal "
                      "05/03/2026 s/d 09/03/2026) supaya kartunya dibuat, sebelum Generate Slip Gaji; kartu karyawan lain "
                      "dan kartu yang sudah ada tidak diubah. Slip gaji 202603-H10 sudah dibuat tanpa hari-hari itu: "
                      "Generate Slip Gaji periode 202603 lagi membuatnya ulang supaya hari-hari itu dibayar.");
    EXPECT_EQ(MarchCards("H10"), 22);
    PresenceRun("H10");
    EXPECT_EQ(MarchCards("H10"), 27);
    EXPECT_EQ(MarchWage("H10"), 27 * 150000);
}

// Hire dates typed wrong, 1 March, and March's presence run and run made on them: N22 and N23
// daily at 150,000 (31 cards, 31 x 150,000 = 4,650,000 each), N20 monthly at 4,000,000 without
// cards. Each is then corrected to a later date, the clerk answering Yes to each question of
// the cards before it (typed wrong: the days were never theirs). Which order the clerk takes,
// no generated card before the hire date is left on a day no finished pay check holds:
// - N22 to 1 April while 202603-N22 stands: its 31 cards stay as paid, and the words name the
//   pay check, what its delete does and that March's run then pays him nothing; the pay check
//   deleted, its door takes the 31 cards away (RemoveCardsBeforeHire over its days: March's 31
//   days, all before 1 April).
// - N23 to 16 March while 202603-N23 stands: 1-15 March (15 cards, 2,250,000) stay as paid;
//   once it is deleted they go, and 16-31 March (16 x 150,000 = 2,400,000) stay his.
// - N20 to 1 April: his pay check is named, without cards.
// - N24 the other way round: 202603-N24 deleted first, then his hire date 1 April: the save
//   takes the 31 cards away.
TEST_F(PaidDoors, AHireDateMovedLaterLeavesNoGeneratedCardBeforeItOnADayNoFinishedPayCheckHolds)
{
    for (const char* nip : {"N22", "N23", "N24"}) {
        Hire(nip, "HRN", 150000, "2026-03-01 00:00:00");
        PresenceRun(nip);
        ASSERT_EQ(MarchWage(nip), 4650000) << nip;
        PayMarch(nip);
    }
    Hire("N20", "BLN", 4000000, "2026-03-01 00:00:00");
    PayMarch("N20");
    // Dates typed wrong: the clerk answers the questions of the cards before them Yes.
    const auto hireOn = [this](const char* nip, int month, int day) {
        Employee e;
        ASSERT_TRUE(e.Load(Variant(nip)));
        e.SetHiredDate(variant::DateSerial(2026, month, day));
        e.SaveRules().AnswerRemoval(cardstore::RemovalAnswer::Yes());
        ASSERT_TRUE(e.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
    };
    const QString deleteIt = QStringLiteral(" Bila ia belum bekerja di hari-hari itu, hapus slip gaji 202603-%1 di Daftar "
                                            "Slip Gaji dan jawab Ya: kartu buatan Generate Data Absen sebelum tanggal "
                                            "masuknya ikut dihapus, dan Generate Slip Gaji periode 202603 lalu ");
    // The save's words open with these; the pricing's words on his paid days follow.
    const auto ExpectToldFirst = [this](const QString& words) {
        const QString told = Told();
        EXPECT_TRUE(told.startsWith(words)) << told.toStdString() << "\n" << words.toStdString();
    };
    // His March pay check deleted by its door, as Daftar Slip Gaji deletes it: what it told.
    const auto payCheckGone = [this](const char* nip) {
        Told();
        DeletePayCheck(QStringLiteral("202603-%1").arg(QString::fromLatin1(nip)).toLatin1().constData(), true);
        return Told();
    };
    const auto ExpectTold = [](const QString& told, const QString& words) {
        EXPECT_TRUE(told.contains(words)) << told.toStdString() << "\n" << words.toStdString();
    };

    hireOn("N22", 4, 1);
    ExpectToldFirst((QStringLiteral("Slip gaji 202603-N22 periode 202603 (01/03/2026 - 31/03/2026) NIP N22 sudah dibuat dan "
                                     "memegang hari sebelum tanggal masuknya (01/04/2026): slip itu dan 31 kartu absennya di "
                                     "hari-hari itu tetap seperti dibayar.")
                          + deleteIt.arg("N22")
                          + QStringLiteral("tidak membayarnya (tanggal masuknya setelah periode itu).")));
    EXPECT_EQ(MarchWage("N22"), 4650000);
    ExpectTold(payCheckGone("N22"), "Slip gaji 202603-N22 dihapus; tanggal masuk NIP N22 01/04/2026: 31 kartu buatan Generate Data Absen sebelum tanggal "
                                   "itu dihapus (01/03/2026 - 31/03/2026); Generate Slip Gaji tidak membayar hari-hari itu.");
    EXPECT_EQ(MarchCards("N22"), 0);
    EXPECT_EQ(rekamor::GetSQLValue("select count(*) from TimeCardDetail where TCID like 'T202603%N22'").toLong(), 0);

    hireOn("N23", 3, 16);
    ExpectToldFirst(QStringLiteral("Slip gaji 202603-N23 periode 202603 (01/03/2026 - 31/03/2026) NIP N23 sudah dibuat dan "
                                     "memegang hari sebelum tanggal masuknya (16/03/2026): slip itu dan 15 kartu absennya di "
                                     "hari-hari itu tetap seperti dibayar.")
                          + deleteIt.arg("N23") + QStringLiteral("membayarnya hanya sejak tanggal masuknya."));
    EXPECT_EQ(MarchCards("N23"), 31);
    ExpectTold(payCheckGone("N23"), "Slip gaji 202603-N23 dihapus; tanggal masuk NIP N23 16/03/2026: 15 kartu buatan Generate Data Absen sebelum tanggal "
                                   "itu dihapus (01/03/2026 - 15/03/2026); Generate Slip Gaji tidak membayar hari-hari itu.");
    EXPECT_EQ(MarchCards("N23"), 16);
    EXPECT_EQ(MarchWage("N23"), 2400000);
    // A span on or after his hire date holds nothing to take away.
    {
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        EXPECT_TRUE(cardstore::SavedWords(cardstore::RemoveCardsBeforeHire(inputs, "N23", QDate(2026, 3, 1), QDate(2026, 3, 31)))
                        .isEmpty());
    }

    hireOn("N20", 4, 1);
    ExpectToldFirst(QStringLiteral("Slip gaji 202603-N20 periode 202603 (01/03/2026 - 31/03/2026) NIP N20 sudah dibuat dan "
                                     "memegang hari sebelum tanggal masuknya (01/04/2026): slip itu tetap seperti dibayar.")
                          + deleteIt.arg("N20")
                          + QStringLiteral("tidak membayarnya (tanggal masuknya setelah periode itu)."));

    DeletePayCheck("202603-N24");
    Told();
    hireOn("N24", 4, 1);
    EXPECT_EQ(Told(), "Tanggal masuk NIP N24 01/04/2026 disimpan: 31 kartu buatan Generate Data Absen sebelum tanggal itu "
                      "dihapus (01/03/2026 - 31/03/2026); Generate Slip Gaji tidak membayar hari-hari itu.");
    EXPECT_EQ(MarchCards("N24"), 0);
}

// March's presence run is made (1001's cards), its run not yet. An employee entered after it
// is told the days of March without his cards and what to run, as a hire date moved earlier
// is: N05 (daily, 150,000, hired 1 March) the 31 days, N06 hired 16 March the 16 from then,
// one without a hire date the 31; April's presence run is not made, so none of its days.
// Run as the words say, N05 is paid 31 x 150,000 = 4,650,000 and N06 16 x 150,000 =
// 2,400,000. Once March is paid, one hired within it is still told (the run pays him);
// one without a hire date is not: a paid month owes him nothing.
TEST_F(PaidDoors, AnEmployeeEnteredAfterThePresenceRunIsToldTheDaysWithoutHisCards)
{
    Hire("1001", "HRN", 150000, "2021-02-01 00:00:00");
    PresenceRun("1001");
    const auto enter = [this](const char* nip, int hiredDay) {
        Employee e;
        e.SetNIP(QString::fromLatin1(nip));
        e.SetNama(QStringLiteral("Karyawan ") + QLatin1String(nip));
        e.SetEmpType(QStringLiteral("HRN"));
        e.SetGP(150000);
        if (hiredDay > 0)
            e.SetHiredDate(variant::DateSerial(2026, 3, hiredDay));
        EXPECT_TRUE(e.Save()) << nip;
        return Told();
    };
    // The run for him alone over his days, from his first day to the period's last.
    const auto rest = [](const char* nip, const char* first) {
        return QStringLiteral(" belum punya kartu absen NIP %1, jadi belum dibayar: %2 - 31/03/2026. Jalankan Generate "
                              "Data Absen periode 202603 untuk NIP %1 saja (langkah 1: NIP %1; langkah 2: tanggal %2 s/d "
                              "31/03/2026) supaya kartunya dibuat, sebelum Generate Slip Gaji; kartu karyawan lain dan "
                              "kartu yang sudah ada tidak diubah.")
            .arg(QLatin1String(nip), QLatin1String(first));
    };
    EXPECT_EQ(enter("N05", 1), QStringLiteral("Karyawan baru NIP N05 disimpan (tanggal masuk 01/03/2026): 31 hari periode "
                                              "202603")
                                   + rest("N05", "01/03/2026"));
    EXPECT_EQ(enter("N06", 16), QStringLiteral("Karyawan baru NIP N06 disimpan (tanggal masuk 16/03/2026): 16 hari periode "
                                               "202603")
                                    + rest("N06", "16/03/2026"));
    EXPECT_EQ(enter("N00", 0), QStringLiteral("Karyawan baru NIP N00 disimpan (tanpa tanggal masuk): 31 hari periode 202603")
                                   + rest("N00", "01/03/2026"));
    for (const char* nip : {"N05", "N06"})
        PresenceRun(nip);
    EXPECT_EQ(MarchWage("N05"), 4650000);
    EXPECT_EQ(MarchWage("N06"), 2400000);

    PayMarch("1001");
    EXPECT_EQ(enter("N07", 16), QStringLiteral("Karyawan baru NIP N07 disimpan (tanggal masuk 16/03/2026): 16 hari periode "
                                               "202603")
                                    + rest("N07", "16/03/2026"));
    EXPECT_EQ(enter("N08", 0), QString());
}

// Each pay type worked 9 and 10 March 08:00-19:00 at 27,500 an hour of overtime: two hours
// over the working day, 55,000 each. 5004 is daily at 150,000; 5005 monthly at 3,100,000 over
// March's 31 days, 100,000 a day; 5006 weekly at 700,000 / 7 = 100,000 a day. 9 March set to
// IJINP (a paid leave): the day at his price of today and no overtime, a leave day works none.
// His RateOT raised to 30,000: 10 March's two hours are 60,000, the leave day still none;
// March's overtime is 60,000.
TEST_F(PaidDoors, APaidLeaveSetOnAWorkedCardHoldsNoOvertime)
{
    struct PayType {
        const char* nip;
        const char* type;
        const char* gp;
        const char* price;
    };
    for (const PayType& p : {PayType{"5004", "HRN", "150000", "150000"}, PayType{"5005", "BLN", "3100000", "100000"},
                             PayType{"5006", "MGN", "700000", "100000"}}) {
        SCOPED_TRACE(p.type);
        const QString nip = QLatin1String(p.nip), price = QLatin1String(p.price);
        Exec(QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP, RateOT, TMakan, HiredDate) VALUES "
                            "('%1', 'Karyawan %1', 'TK/0', '%2', %3, 27500, 15000, '2023-05-02 00:00:00')")
                 .arg(nip, QLatin1String(p.type), QLatin1String(p.gp)));
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        for (int day : {9, 10})
            ASSERT_TRUE(cardstore::MakeCard(inputs, cardstore::NewCard{nip, QDate(2026, 3, day), 8 * 3600, 19 * 3600, "", "OUT"}));
        // A card's status, day price, overtime hours and amount.
        const auto card = [&](int day) {
            const QString tcid = QStringLiteral("T202603%1%2").arg(day, 2, 10, QLatin1Char('0')).arg(nip);
            QStringList held;
            for (const char* column : {"Status", "NormalAmount", "OTHours", "OTAmount"}) {
                const Variant v = Value(QStringLiteral("select %1 from TimeCardHeader where TCID='%2'")
                                            .arg(QLatin1String(column), tcid));
                held << (v.type() == Variant::Type::String ? v.toString() : QString::number(v.toDouble(), 'f', 0));
            }
            return held.join(QLatin1Char(' '));
        };
        ASSERT_EQ(card(9), QStringLiteral("OUT %1 2 55000").arg(price));
        cardstore::Pricing priced;
        const QString leave = QStringLiteral("T20260309") + nip;
        ASSERT_EQ(cardstore::SetStatus(inputs, leave, nip, QDate(2026, 3, 9), "IJINP", priced), leave);
        EXPECT_EQ(card(9), QStringLiteral("IJINP %1 0 0").arg(price));

        Employee e;
        ASSERT_TRUE(e.Load(Variant(nip)));
        e.SetRateOT(30000);
        ASSERT_TRUE(e.Save()) << Told().toStdString();
        EXPECT_EQ(card(9), QStringLiteral("IJINP %1 0 0").arg(price));
        EXPECT_EQ(card(10), QStringLiteral("OUT %1 2 60000").arg(price));
        EXPECT_EQ(cardstore::EmployeeCardSums(*rekamor::SharedConnection(), nip, "T20260301", "T20260331").overtimePay, 60000);
    }
}

// While March's payroll run goes on (its lock held, here by this program), none of March's
// pay checks is deleted, by the record or by a DeleteList: refused in the run's words, both
// stay.
TEST_F(PaidDoors, NoPayCheckIsDeletedWhileItsPeriodsRunGoesOn)
{
    for (const char* nip : {"P01", "P02"}) {
        Hire(nip, "HRN", 100000, "2025-06-02 00:00:00");
        ASSERT_TRUE(Presence(nip, QDate(2026, 3, 2)));
        PayMarch(nip);
    }
    Told();
    const RunLock run(rekamor::SharedConnection()->DataSource(), QStringLiteral("202603"), RunLock::Job::Payroll);
    ASSERT_TRUE(run.Held());
    const QString refused = QStringLiteral("Generate slip gaji periode 202603 sedang berjalan di program lain. Tunggu "
                                           "sampai selesai.\nSlip gaji periode 202603 tidak dihapus.");
    Paycheck pay;
    ASSERT_TRUE(pay.Load(Value("select SalaryNo from Paycheck where EmployeeID='P01'"), false));
    pay.Delete();
    EXPECT_FALSE(pay.Save());
    EXPECT_EQ(Told(), refused);
    EXPECT_FALSE(Paycheck().DeleteList(QStringLiteral("WHERE PayPeriod='202603'")));
    EXPECT_EQ(Told(), refused);
    EXPECT_EQ(Count("Paycheck"), 2);
}

// P01, P02 and P03 worked 2-6 March at 100,000 a day and were paid for March. Their wages are
// raised to 150,000 in one list and saved at once, as the employees' grid saves: each save
// tells that his paid days keep 100,000, and the clerk gets those words in one box, not one
// box an employee. A refused row shows its refusal; the words of the rows saved before it
// still come, once.
TEST_F(PaidDoors, AListOfWagesSavedAtOnceTellsOneBox)
{
    for (const char* nip : {"P01", "P02", "P03"}) {
        Hire(nip, "HRN", 100000, "2025-06-02 00:00:00");
        for (int day = 2; day <= 6; ++day)
            ASSERT_TRUE(Presence(nip, QDate(2026, 3, day)));
        PayMarch(nip);
    }
    Told();
    const auto raised = [](const std::shared_ptr<rekamor::ListBase>& list, int i, double gp) {
        auto e = std::dynamic_pointer_cast<Employee>(list->ItemBase(Variant(i)));
        ASSERT_TRUE(e);
        e->SetGP(gp);
    };
    auto list = Employee().LoadListBase(QStringLiteral("WHERE a.NIP IN ('P01', 'P02', 'P03') ORDER BY a.NIP"));
    ASSERT_EQ(list->Count(), 3);
    for (int i = 1; i <= 3; ++i)
        raised(list, i, 150000);
    ASSERT_TRUE(list->Save());
    ASSERT_EQ(m_boxes.Count(), 1) << Told().toStdString();
    const QString told = Told();
    for (const char* nip : {"P01", "P02", "P03"})
        EXPECT_TRUE(told.contains(QStringLiteral("NIP %1").arg(QString::fromLatin1(nip)))) << told.toStdString();
    for (const char* nip : {"P01", "P02", "P03"})
        EXPECT_EQ(MarchWage(nip), 500000) << nip;

    // The second row refused (a wage below zero): its refusal, then the first row's words.
    list = Employee().LoadListBase(QStringLiteral("WHERE a.NIP IN ('P01', 'P02', 'P03') ORDER BY a.NIP"));
    raised(list, 1, 160000);
    raised(list, 2, -1);
    EXPECT_FALSE(list->Save());
    ASSERT_EQ(m_boxes.Count(), 2) << Told().toStdString();
    EXPECT_TRUE(m_boxes.Calls()[0].prompt.contains(QStringLiteral("negatif"))) << Told().toStdString();
    EXPECT_TRUE(m_boxes.Calls()[1].prompt.contains(QStringLiteral("NIP P01"))) << Told().toStdString();
}

namespace {

// E1's April: three days worked 08:00-17:00 (10-12 April) and April paid by a finished pay
// check; then his GP and overtime rate are raised. `type` his pay type at `gp`.
class PaidDayDoors : public PaidDoors {
protected:
    static constexpr const char* kNip = "E1";
    const QDate m_day{2026, 4, 12};

    QString Card() const { return cardrule::CardId(m_day, kNip); }
    QString ExtensionCard() const { return cardrule::CardId(cardrule::SheetId(m_day) + "-1", kNip); }

    // `extension`: 12 April on two sheets instead, the main card 08:00-12:00 carrying the day
    // and the -1 card 13:00-17:00.
    // `beforePay`: what else his April holds when it is paid.
    void WorkAndPayApril(const char* type, double gp, bool extension, int days = 3, const std::function<void()>& beforePay = {})
    {
        Forget();
        Hire(kNip, type, gp, "2019-07-01 00:00:00");
        for (int day = 13 - days; day <= 12; ++day)
            ASSERT_TRUE(Presence(kNip, QDate(2026, 4, day)));
        if (extension) {
            Exec("UPDATE TimeCardDetail SET TimeOUT='2026-04-12 12:00:00' WHERE TCID=?", {Variant(Card())});
            Exec("INSERT INTO TimeCardHeader (TCID, NIP, Status, Origin) VALUES (?, ?, 'OUT', 'Punched')",
                 {Variant(ExtensionCard()), Variant(kNip)});
            Exec("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIN, TimeOUT, BeriUangMakan) VALUES "
                 "(?, '2026-04-12 00:00:00', '2026-04-12 13:00:00', '2026-04-12 17:00:00', 1)",
                 {Variant(ExtensionCard())});
            cardstore::Inputs inputs(*rekamor::SharedConnection());
            cardstore::PriceDay(inputs, kNip, m_day);
        }
        if (beforePay)
            beforePay();
        const cardstore::CardSums sums = cardstore::EmployeeCardSums(*rekamor::SharedConnection(), kNip, "T20260401", "T20260430");
        Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PayType, PeriodStart, PeriodEnd, Marital, Salary, "
             "TMakan, WageOverTime, RunUnfinished) VALUES ('202604-0001', ?, '202604', ?, '2026-04-01 00:00:00', "
             "'2026-04-30 00:00:00', 'TK/0', ?, ?, ?, 0)",
             {Variant(kNip), Variant(type), Variant(sums.salary), Variant(sums.meal), Variant(sums.overtimePay)});
    }
    void Raise(double gp) { Exec("UPDATE Employee SET GP=?, RateOT=25000 WHERE NIP=?", {Variant(gp), Variant(kNip)}); }

    // Day price, overtime and meal of card `tcid`.
    static std::array<double, 3> Figures(const QString& tcid)
    {
        const auto value = [&tcid](const char* column) {
            return rekamor::GetSQLValue(QStringLiteral("select %1 from TimeCardHeader where TCID=?").arg(QLatin1String(column)),
                                        {Variant(tcid)})
                .toDouble();
        };
        return {value("NormalAmount"), value("OTAmount"), value("TotalUangMakan")};
    }
    static double AprilPay()
    {
        const cardstore::CardSums sums = cardstore::EmployeeCardSums(*rekamor::SharedConnection(), kNip, "T20260401", "T20260430");
        return sums.salary + sums.overtimePay + sums.meal;
    }
};

const cardrule::Moment kAt1845 = cardrule::MomentOf(QDate(2026, 4, 12), 18 * 3600 + 45 * 60);

} // namespace

// Every door that prices a card, over E1's paid 12 April after his raise (GP as below, RateOT
// 20,000 -> 25,000, meal 15,000 kept): daily 150,000 -> 200,000 a day; weekly (MGN, a
// seventh of GP) 1,155,996 -> 1,162,996, 165,142 -> 166,142 a day; monthly (BLN, GP over
// April's 30 days) 3,000,000 -> 4,500,000, 100,000 -> 150,000 a day. The day keeps the price
// and meal it was paid:
// - clock-out 18:45 (the terminal's punch, its card editor's Simpan, the desktop's Time Card
//   Detail record): the price and meal as paid, and the overtime it adds at today's rate
//   (1 h 45 past 17:00 is one whole hour: 1 x 25,000); April's pay grows by 25,000 only;
// - status S or IJINP (Time Card Header record): as paid, no overtime; status A: nothing;
// - the main card deleted beside its -1 card (13:00-17:00): the -1 card carries the day as paid;
// - the card deleted and made again by Generate Data Absen on the named day: as paid.
TEST_F(PaidDayDoors, EveryDoorKeepsAPaidDaysPriceAfterARaise)
{
    const struct {
        const char* type;
        double gp, raised, price;
    } payTypes[] = {{"HRN", 150000, 200000, 150000}, {"MGN", 1155996, 1162996, 165142}, {"BLN", 3000000, 4500000, 100000}};
    enum class Door { Punch, Editor, Detail, StatusS, StatusIjinp, StatusA, DeleteBesideExtension, DeleteAndGenerate };
    const struct {
        const char* name;
        Door door;
        bool keeps;       // the day is paid (not absent)
        double overtime;  // what the change adds
    } doors[] = {{"the terminal's clock-out 18:45", Door::Punch, true, 25000},
                 {"the card editor's Simpan, clock-out 18:45", Door::Editor, true, 25000},
                 {"Time Card Detail record, clock-out 18:45", Door::Detail, true, 25000},
                 {"Time Card Header status S", Door::StatusS, true, 0},
                 {"Time Card Header status IJINP", Door::StatusIjinp, true, 0},
                 {"Time Card Header status A", Door::StatusA, false, 0},
                 {"the main card deleted beside its -1 card", Door::DeleteBesideExtension, true, 0},
                 {"deleted and made again by Generate Data Absen", Door::DeleteAndGenerate, true, 0}};
    for (const auto& pay : payTypes)
        for (const auto& door : doors) {
            SCOPED_TRACE(std::string(pay.type) + ": " + door.name);
            const bool extension = door.door == Door::DeleteBesideExtension;
            WorkAndPayApril(pay.type, pay.gp, extension);
            ASSERT_EQ(Figures(Card()), (std::array<double, 3>{pay.price, 0, 15000}));
            const double paid = AprilPay();
            ASSERT_EQ(paid, 3 * (pay.price + 15000));
            Raise(pay.raised);
            Told();

            cardstore::Inputs inputs(*rekamor::SharedConnection());
            QString carrier = Card();
            switch (door.door) {
            case Door::Punch:
                ASSERT_TRUE(cardstore::ClockOut(inputs, cardstore::Punch{kNip, cardrule::SheetId(m_day), kAt1845, false}).written);
                break;
            case Door::Editor: {
                const std::optional<cardstore::StoredCard> read = cardstore::CardOf(inputs, Card());
                ASSERT_TRUE(read);
                cardstore::EditedCard edited;
                static_cast<cardstore::CardFields&>(edited) =
                    cardstore::CardFields{kNip, "OUT", "", m_day, read->in, read->out, {}, {}, read->normalAmount, read->otAmount, true};
                edited.tcid = Card();
                edited.opened = cardstore::EditedCard::Reading{edited, read};
                edited.out = kAt1845;
                const cardstore::EditVerdict verdict = cardstore::SaveEditedCard(inputs, edited);
                ASSERT_TRUE(verdict.written) << verdict.message.toStdString();
                EXPECT_TRUE(verdict.told.join("\n").contains("202604-0001")) << verdict.told.join("\n").toStdString();
                break;
            }
            case Door::Detail: {
                TimeCardDetail detail;
                ASSERT_TRUE(detail.Load(Variant(Card())));
                detail.SetTimeOut(Variant("4/12/2026 18:45").toDate());
                ASSERT_TRUE(detail.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
                break;
            }
            case Door::StatusS:
            case Door::StatusIjinp:
            case Door::StatusA: {
                TimeCardHeader header;
                ASSERT_TRUE(header.LoadTCID(Card()));
                header.SetStatus(door.door == Door::StatusS ? "S" : door.door == Door::StatusA ? "A" : "IJINP");
                ASSERT_TRUE(header.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
                break;
            }
            case Door::DeleteBesideExtension:
                carrier = ExtensionCard();
                [[fallthrough]];
            case Door::DeleteAndGenerate: {
                TimeCardDetail detail;
                ASSERT_TRUE(detail.Load(Variant(Card())));
                detail.Delete();
                ASSERT_TRUE(detail.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
                if (door.door == Door::DeleteAndGenerate)
                    ASSERT_TRUE(Presence(kNip, m_day));
                break;
            }
            }
            const std::array<double, 3> expected =
                door.keeps ? std::array<double, 3>{pay.price, door.overtime, 15000} : std::array<double, 3>{0, 0, 0};
            EXPECT_EQ(Figures(carrier), expected);
            // What Generate Slip Gaji pays April again: as paid, with the added overtime only.
            EXPECT_EQ(AprilPay(), door.keeps ? paid + door.overtime : paid - pay.price - 15000);
        }
}

// A change that moves a paid day's figures names the pay check holding it, the day, its
// figures before and after and what the pay check made again pays for the day: E1's paid
// 12 April set absent (A) after his raise to 200,000 takes the day to nothing.
TEST_F(PaidDayDoors, AChangeToAPaidDayNamesItsPayCheckAndFigures)
{
    WorkAndPayApril("HRN", 150000, false);
    Raise(200000);
    Told();
    TimeCardHeader header;
    ASSERT_TRUE(header.LoadTCID(Card()));
    header.SetStatus("A");
    ASSERT_TRUE(header.Save());
    EXPECT_TRUE(Told().contains("Slip gaji 202604-0001 periode 202604 membayar NIP E1 tanggal 12/04/2026: upah 150,000, "
                                "lembur 0, uang makan 15,000 -> upah 0, lembur 0, uang makan 0. Slip gaji yang dibuat lagi "
                                "membayar hari itu 0 (-165,000)."));
}

// E1's April pay check held 12 April alone: his card deleted and made again after his raise
// to 200,000 finds no card that shows what the day was paid. The generator's card takes
// today's 200,000 + 15,000 and says so, naming the pay check: never a raise paid silently.
TEST_F(PaidDayDoors, ACardMadeOnAPaidDayThatNoCardShowsTheFigureOfIsNamed)
{
    WorkAndPayApril("HRN", 150000, false, 1);
    Raise(200000);
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    ASSERT_TRUE(cardstore::DeleteCard(inputs, Card()).problems.isEmpty());
    cardstore::Pricing priced;
    ASSERT_TRUE(cardstore::MakeCard(inputs, cardstore::NewCard{kNip, m_day, 8 * 3600, 17 * 3600, "", "OUT"}, &priced));
    EXPECT_EQ(Figures(Card()), (std::array<double, 3>{200000, 0, 15000}));
    EXPECT_EQ(priced.told,
              QStringList{"NIP E1, 12/04/2026: hari ini sudah dibayar slip gaji 202604-0001 periode 202604, tetapi harga yang "
                          "dibayarnya (upah dan uang makan sehari) tidak tercatat lagi di kartu mana pun; kartu dihitung dengan "
                          "upah hari ini 200,000, uang makan hari ini 15,000 (bisa lebih dari yang dibayar). Periksa kartunya "
                          "dan slip gaji 202604-0001 sebelum Generate Slip Gaji."});
}

namespace {

// E1's April as PaidDayDoors works it, paid by a pay check that keeps what it paid for each
// of its days, as the payroll run keeps them at its end.
class KeptDayDoors : public PaidDayDoors {
protected:
    static void KeepApril(const char* number = "202604-0001")
    {
        cardstore::KeepPaidDays(*rekamor::SharedConnection(), "p.PaycheckNo = ?1", {QString::fromLatin1(number)});
    }
    // 12 April clocked out at `out` (seconds of the day) instead of 17:00, priced before April is paid.
    void WorkAndPayAprilOut(const char* type, double gp, int out, double rateOT)
    {
        WorkAndPayApril(type, gp, false, 3, [this, out, rateOT] {
            Exec("UPDATE Employee SET RateOT=? WHERE NIP=?", {Variant(rateOT), Variant(kNip)});
            Exec("UPDATE TimeCardDetail SET TimeOUT=? WHERE TCID=?",
                 {Variant(QStringLiteral("2026-04-12 %1:%2:00").arg(out / 3600, 2, 10, QLatin1Char('0')).arg(out / 60 % 60, 2, 10, QLatin1Char('0'))),
                  Variant(Card())});
            cardstore::Inputs inputs(*rekamor::SharedConnection());
            cardstore::PriceDay(inputs, kNip, m_day);
        });
        KeepApril();
    }
    static cardrule::Moment At(int hour, int minute) { return cardrule::MomentOf(QDate(2026, 4, 12), hour * 3600 + minute * 60); }

    // The doors that change a card's clock-out: the terminal's punch, its card editor's
    // Simpan, and the desktop's Time Card Detail record (and so the day sheet grid's row).
    enum class TimeDoor { Punch, Editor, Detail };
    void ClockOutAt(TimeDoor door, int hour, int minute)
    {
        const cardrule::Moment out = At(hour, minute);
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        switch (door) {
        case TimeDoor::Punch:
            ASSERT_TRUE(cardstore::ClockOut(inputs, cardstore::Punch{kNip, cardrule::SheetId(m_day), out, false}).written);
            break;
        case TimeDoor::Editor:
            SaveAtEditor([out](cardstore::EditedCard& edited) { edited.out = out; });
            break;
        case TimeDoor::Detail: {
            TimeCardDetail detail;
            ASSERT_TRUE(detail.Load(Variant(Card())));
            detail.SetTimeOut(Variant(QStringLiteral("4/12/2026 %1:%2").arg(hour).arg(minute, 2, 10, QLatin1Char('0'))).toDate());
            ASSERT_TRUE(detail.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
            break;
        }
        }
    }
    // The card editor opened on 12 April's main card, `change` made and Simpan pressed.
    void SaveAtEditor(const std::function<void(cardstore::EditedCard&)>& change)
    {
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        const std::optional<cardstore::StoredCard> read = cardstore::CardOf(inputs, Card());
        ASSERT_TRUE(read);
        cardstore::EditedCard edited;
        static_cast<cardstore::CardFields&>(edited) = cardstore::CardFields{
            kNip, read->status, "", m_day, read->in, read->out, {}, {}, read->normalAmount, read->otAmount, read->mealFlag};
        edited.tcid = Card();
        edited.opened = cardstore::EditedCard::Reading{edited, read};
        change(edited);
        const cardstore::EditVerdict verdict = cardstore::SaveEditedCard(inputs, edited);
        ASSERT_TRUE(verdict.written) << verdict.message.toStdString();
    }

    // The doors that give a card a status: the desktop's Time Card Header record, the
    // terminal's browser (SetStatus) and its card editor.
    enum class StatusDoor { Header, Browser, Editor };
    void GiveStatus(StatusDoor door, const char* status)
    {
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        switch (door) {
        case StatusDoor::Header: {
            TimeCardHeader header;
            ASSERT_TRUE(header.LoadTCID(Card()));
            header.SetStatus(status);
            ASSERT_TRUE(header.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
            break;
        }
        case StatusDoor::Browser: {
            const std::optional<cardstore::StoredCard> read = cardstore::CardOf(inputs, Card());
            ASSERT_TRUE(read);
            cardstore::Pricing priced;
            {
                ado::Transaction transaction(*rekamor::SharedConnection());
                cardstore::SetStatus(inputs, Card(), kNip, m_day, status, priced, read->status);
                ASSERT_TRUE(priced.problems.isEmpty()) << priced.problems.join("\n").toStdString();
                transaction.Commit();
            }
            break;
        }
        case StatusDoor::Editor:
            SaveAtEditor([status](cardstore::EditedCard& edited) { edited.status = status; });
            break;
        }
    }
    static QStringList Checked() { return cardstore::CheckCardTables(*rekamor::SharedConnection()); }
};

const char* const kTimeDoors[] = {"the terminal's punch", "the card editor's Simpan", "Time Card Detail record"};
const char* const kStatusDoors[] = {"Time Card Header record", "the terminal's browser", "the card editor"};

} // namespace

// E1 worked 12 April 08:00-19:00 (two hours past 17:00 at 20,000: 40,000) and April paid it,
// keeping the day: 150,000 + 40,000 + meal 15,000. His overtime rate is raised to 25,000 (or
// taken to 0) with GP 200,000; then his clock-out is corrected at each door that changes one.
// The two hours paid keep their 40,000; an hour beyond them is today's 25,000 (40,000 + 25,000
// = 65,000); an hour fewer is lost at the paid rate (40,000 / 2 = 20,000 for the one left).
// The price and meal stay 150,000 and 15,000; what April's pay check made again pays moves by
// the overtime's change only (by nothing for 19:10).
// The same for an employee paid 1 h at 15,000 (08:00-18:00) whose rate goes to 18,000: 18:45
// keeps 15,000 and his re-made month pays what it paid.
TEST_F(KeptDayDoors, OvertimePaidKeepsItsAmountAndOnlyHoursBeyondItAreTodays)
{
    const struct {
        const char* name;
        int paidOut;        // seconds of the day
        double rateOT;      // after the raise
        int hour, minute;   // the corrected clock-out
        double overtime;    // the day's overtime after it
    } cases[] = {{"19:00 -> 19:10, no hour added", 19 * 3600, 25000, 19, 10, 40000},
                 {"19:00 -> 20:00, one hour added", 19 * 3600, 25000, 20, 0, 65000},
                 {"19:00 -> 18:00, one hour removed", 19 * 3600, 25000, 18, 0, 20000},
                 {"19:00 -> 19:10 with RateOT 0", 19 * 3600, 0, 19, 10, 40000},
                 {"18:00 at 15,000 -> 18:45 at 18,000", 18 * 3600, 18000, 18, 45, 15000}};
    for (const auto& c : cases)
        for (int door = 0; door < 3; ++door) {
            SCOPED_TRACE(std::string(c.name) + " at " + kTimeDoors[door]);
            const bool at15000 = c.paidOut == 18 * 3600;
            WorkAndPayAprilOut("HRN", 150000, c.paidOut, at15000 ? 15000 : 20000);
            const double paidOvertime = at15000 ? 15000 : 40000;
            ASSERT_EQ(Figures(Card()), (std::array<double, 3>{150000, paidOvertime, 15000}));
            const double paid = AprilPay();
            Exec("UPDATE Employee SET GP=200000, RateOT=? WHERE NIP=?", {Variant(c.rateOT), Variant(kNip)});
            Told();

            ClockOutAt(TimeDoor(door), c.hour, c.minute);
            EXPECT_EQ(Figures(Card()), (std::array<double, 3>{150000, c.overtime, 15000}));
            EXPECT_EQ(AprilPay(), paid + c.overtime - paidOvertime);
            EXPECT_EQ(Checked(), QStringList());
        }
}

// E1's 12 April paid at 150,000 + meal 15,000 a day, daily (HRN 150,000), weekly (MGN
// 1,050,000 over 7 days) or monthly (BLN 4,500,000 over April's 30 days); then his GP is
// raised by a third (200,000 a day). A status given and set back at any door that gives one
// ends where the pay check paid the day: S -> A -> S, IJINP -> A -> IJINP, OUT -> A -> S and
// A -> OUT -> S all end at 150,000 + 15,000 (never 0 + 0, never today's 200,000), and April
// made again pays what it paid. The A between takes the day to nothing.
TEST_F(KeptDayDoors, AStatusSetBackEndsAtThePaidPrice)
{
    const struct {
        const char* type;
        double gp, raised;
    } payTypes[] = {{"HRN", 150000, 200000}, {"MGN", 1050000, 1400000}, {"BLN", 4500000, 6000000}};
    const std::array<const char*, 3> chains[] = {{"S", "A", "S"}, {"IJINP", "A", "IJINP"}, {"OUT", "A", "S"}, {"A", "OUT", "S"}};
    for (const auto& pay : payTypes)
        for (const auto& chain : chains)
            for (int door = 0; door < 3; ++door) {
                SCOPED_TRACE(std::string(pay.type) + " " + chain[0] + " -> " + chain[1] + " -> " + chain[2] + " at "
                             + kStatusDoors[door]);
                WorkAndPayApril(pay.type, pay.gp, false);
                KeepApril();
                ASSERT_EQ(Figures(Card()), (std::array<double, 3>{150000, 0, 15000}));
                const double paid = AprilPay();
                ASSERT_EQ(paid, 3 * 165000);
                Raise(pay.raised);
                for (const char* status : chain) {
                    if (QLatin1String(status) == QLatin1String("OUT") && Figures(Card())[0] > 0)
                        continue;   // the card is OUT as paid
                    GiveStatus(StatusDoor(door), status);
                    if (QLatin1String(status) == QLatin1String("A")) {
                        EXPECT_EQ(Figures(Card()), (std::array<double, 3>{0, 0, 0}));
                    }
                }
                EXPECT_EQ(Figures(Card()), (std::array<double, 3>{150000, 0, 15000}));
                EXPECT_EQ(AprilPay(), paid);
                EXPECT_EQ(Checked(), QStringList());
                Told();
            }
}

// After April was paid, E1's meal allowance stops (TMakan 0), or his GP is set to 0. A
// correction of paid 12 April at any door (clock-out 17:30 by punch, card editor or Time Card
// Detail; status S on Time Card Header; the card deleted and made again by Generate Data
// Absen) keeps the meal and the price as paid: 150,000 + 15,000, and April made again pays
// what it paid (3 x 165,000 = 495,000; not 450,000, nor 45,000).
TEST_F(KeptDayDoors, TodaysZeroWageOrMealTakesNoPaidFigureAway)
{
    enum class Door { Punch, Editor, Detail, StatusS, DeleteAndGenerate };
    const struct {
        const char* name;
        Door door;
    } doors[] = {{"the terminal's punch 17:30", Door::Punch},
                 {"the card editor's Simpan, 17:30", Door::Editor},
                 {"Time Card Detail record, 17:30", Door::Detail},
                 {"Time Card Header status S", Door::StatusS},
                 {"deleted and made again by Generate Data Absen", Door::DeleteAndGenerate}};
    for (const char* zero : {"TMakan", "GP"})
        for (const auto& door : doors) {
            SCOPED_TRACE(std::string(zero) + " 0, " + door.name);
            WorkAndPayApril("HRN", 150000, false);
            KeepApril();
            const double paid = AprilPay();
            Exec(QStringLiteral("UPDATE Employee SET %1=0 WHERE NIP=?").arg(QLatin1String(zero)), {Variant(kNip)});
            switch (door.door) {
            case Door::Punch:
            case Door::Editor:
            case Door::Detail:
                ClockOutAt(TimeDoor(int(door.door)), 17, 30);
                break;
            case Door::StatusS:
                GiveStatus(StatusDoor::Header, "S");
                break;
            case Door::DeleteAndGenerate: {
                TimeCardDetail detail;
                ASSERT_TRUE(detail.Load(Variant(Card())));
                detail.Delete();
                ASSERT_TRUE(detail.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
                ASSERT_TRUE(Presence(kNip, m_day));
                break;
            }
            }
            EXPECT_EQ(Figures(Card()), (std::array<double, 3>{150000, 0, 15000}));
            EXPECT_EQ(AprilPay(), paid);
            Told();
        }
}

// E1's 12 April is carried by an SKK card on sheet -2 (150,000 + 15,000) and his 11 April is
// an SKK too; April paid both. His 11 April card is moved on Time Card Header onto 12 April
// (the day's main sheet): the day is paid once, 150,000 + 15,000 on one card, the other card
// carrying nothing, and the store's check finds nothing; 11 April, left without a card, pays
// nothing, and the save names the pay check with both days as paid and after: April made
// again pays 2 x 165,000 = 330,000 (not 495,000 with 12 April twice).
TEST_F(KeptDayDoors, ALeaveMovedOntoACarriedDayNeverPaysItTwice)
{
    const QString eleventh = cardrule::CardId(QDate(2026, 4, 11), kNip);
    const QString second = cardrule::CardId(cardrule::SheetId(m_day) + "-2", kNip);
    WorkAndPayApril("HRN", 150000, false, 3, [&] {
        Exec("DELETE FROM TimeCardDetail WHERE TCID=?", {Variant(Card())});
        Exec("DELETE FROM TimeCardHeader WHERE TCID=?", {Variant(Card())});
        Exec("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalAmount, TotalUangMakan, Origin) VALUES "
             "(?, ?, 'SKK', 150000, 15000, 'Corrected')",
             {Variant(second), Variant(kNip)});
        Exec("INSERT INTO TimeCardDetail (TCID, Tanggal, BeriUangMakan) VALUES (?, '2026-04-12 00:00:00', 1)", {Variant(second)});
        Exec("UPDATE TimeCardHeader SET Status='SKK' WHERE TCID=?", {Variant(eleventh)});
    });
    KeepApril();
    ASSERT_EQ(AprilPay(), 3 * 165000);
    ASSERT_EQ(Checked(), QStringList());
    Told();

    TimeCardHeader header;
    ASSERT_TRUE(header.LoadTCID(eleventh));
    header.SetTCID(Card());
    const bool saved = header.Save();
    const QString told = Told();
    if (saved) {
        EXPECT_EQ(Figures(Card())[0] + Figures(second)[0], 150000);
        EXPECT_EQ(Figures(Card())[2] + Figures(second)[2], 15000);
        EXPECT_EQ(AprilPay(), 2 * 165000);
        EXPECT_TRUE(told.contains("Slip gaji 202604-0001 periode 202604 membayar NIP E1 tanggal 11/04/2026: upah 150,000, "
                                  "lembur 0, uang makan 15,000 -> upah 0, lembur 0, uang makan 0. Slip gaji yang dibuat lagi "
                                  "membayar hari itu 0 (-165,000)."))
            << told.toStdString();
    } else {
        EXPECT_EQ(AprilPay(), 3 * 165000);
    }
    EXPECT_EQ(Checked(), QStringList());
}

// A01 (daily 150,000, no meal) worked 10-12 April, B01 (daily 200,000, no meal) 10-11 April;
// April paid both. A01's 12 April card given to B01 on Time Card Header: B01's pay check paid
// him nothing that day, and now pays it at his 200,000 (+200,000); A01's paid 150,000 for it
// and now nothing (-150,000). The save names both pay checks with those figures.
TEST_F(KeptDayDoors, AMoveNamesBothPayChecksWithTheirFigures)
{
    Forget();
    for (const auto& [nip, gp, days] : {std::tuple{"A01", 150000.0, 3}, std::tuple{"B01", 200000.0, 2}}) {
        Hire(nip, "HRN", gp, "2019-07-01 00:00:00");
        Exec("UPDATE Employee SET TMakan=0 WHERE NIP=?", {Variant(nip)});
        for (int day = 10; day < 10 + days; ++day)
            ASSERT_TRUE(Presence(nip, QDate(2026, 4, day)));
        const cardstore::CardSums sums = cardstore::EmployeeCardSums(*rekamor::SharedConnection(), nip, "T20260401", "T20260430");
        Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PayType, PeriodStart, PeriodEnd, Marital, Salary, "
             "RunUnfinished) VALUES (?, ?, '202604', 'HRN', '2026-04-01 00:00:00', '2026-04-30 00:00:00', 'TK/0', ?, 0)",
             {Variant(QStringLiteral("202604-") + nip), Variant(nip), Variant(sums.salary)});
        KeepApril(qPrintable(QStringLiteral("202604-") + nip));
    }
    Told();
    TimeCardHeader header;
    ASSERT_TRUE(header.LoadTCID("T20260412A01"));
    header.SetNIP("B01");
    ASSERT_TRUE(header.Save()) << Told().toStdString();
    const QString told = Told();
    EXPECT_TRUE(told.contains("Slip gaji 202604-B01 periode 202604 membayar NIP B01 tanggal 12/04/2026: upah 0, lembur 0, "
                              "uang makan 0 -> upah 200,000, lembur 0, uang makan 0. Slip gaji yang dibuat lagi membayar "
                              "hari itu 200,000 (+200,000)."))
        << told.toStdString();
    EXPECT_TRUE(told.contains("Slip gaji 202604-A01 periode 202604 membayar NIP A01 tanggal 12/04/2026: upah 150,000, "
                              "lembur 0, uang makan 0 -> upah 0, lembur 0, uang makan 0. Slip gaji yang dibuat lagi membayar "
                              "hari itu 0 (-150,000)."))
        << told.toStdString();
    EXPECT_EQ(Checked(), QStringList());
}

// E1's April (10-12 April, 150,000 + 15,000 a day) paid by a pay check the clerk makes on
// the pay-check screen: its save keeps the three days as its cards stand then. His GP is
// then set to 0 and 12 April given status S: the day keeps 150,000 + 15,000 as paid.
TEST_F(KeptDayDoors, APayCheckMadeByHandKeepsItsDays)
{
    Exec("INSERT INTO PTKP (marital, ptkp) VALUES ('TK/0', 54000000)");
    Exec("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 1000000000000, 0)");
    WorkAndPayApril("HRN", 150000, false);
    Exec("DELETE FROM Paycheck");
    Paycheck made;
    made.SetPaycheckNo("202604-0001");
    made.SetEmployeeID(kNip);
    made.SetPayPeriod("202604");
    made.SetMarital("TK/0");
    made.TakeCards(cardstore::EmployeeCardSums(*rekamor::SharedConnection(), kNip, "T20260401", "T20260430"));
    ASSERT_TRUE(made.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Count("PaycheckDay"), 3);
    for (const char* day : {"2026-04-10", "2026-04-11", "2026-04-12"})
        EXPECT_EQ(Value(QStringLiteral("select NormalAmount + TotalUangMakan from PaycheckDay where Tanggal='%1'")
                            .arg(QLatin1String(day)))
                      .toDouble(),
                  165000)
            << day;
    const double paid = AprilPay();
    Exec("UPDATE Employee SET GP=0 WHERE NIP=?", {Variant(kNip)});
    GiveStatus(StatusDoor::Header, "S");
    EXPECT_EQ(Figures(Card()), (std::array<double, 3>{150000, 0, 15000}));
    EXPECT_EQ(AprilPay(), paid);
}

// 4012 and 4013 (daily, 100,000) have March's presence cards, no pay check yet: unpaid days.
// 4012 also punched in on 2 March's further sheet T20260302-1 (a card beside his main sheet's,
// with its clock-time row). A script's DeleteList of 4012's cards takes his 32 cards and their
// 32 clock-time rows, and nothing of 4013's: a card and its clock-time row go together.
TEST_F(PaidDoors, ADeleteListOfUnpaidCardsTakesTheirClockTimeRows)
{
    Hire("4012", "HRN", 100000, "2024-01-08 00:00:00");
    Hire("4013", "HRN", 100000, "2024-01-08 00:00:00");
    PresenceRun("4012");
    PresenceRun("4013");
    Exec("INSERT INTO TimeCardMaster (TCID, Status) SELECT 'T20260302-1', '0' WHERE NOT EXISTS (SELECT 1 FROM "
         "TimeCardMaster WHERE TCID='T20260302-1')");
    {
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        const cardstore::PunchVerdict v = cardstore::ClockIn(
            inputs, {QStringLiteral("4012"), QStringLiteral("T20260302-1"),
                     cardrule::MomentOf(QDateTime(QDate(2026, 3, 2), QTime(18, 0)))});
        ASSERT_TRUE(v.written) << v.message.toStdString();
    }
    const auto cards = [this](const char* nip) {
        return Value(QStringLiteral("select count(*) from TimeCardHeader where NIP='%1'").arg(QLatin1String(nip))).toLong();
    };
    const auto rows = [this](const char* nip) {
        return Value(QStringLiteral("select count(*) from TimeCardDetail d join TimeCardHeader h on h.TCID=d.TCID where "
                                    "h.NIP='%1'")
                         .arg(QLatin1String(nip)))
            .toLong();
    };
    const auto orphans = [this] {
        return Value("select count(*) from TimeCardDetail d where not exists (select 1 from TimeCardHeader h where "
                     "h.TCID=d.TCID)")
            .toLong();
    };
    ASSERT_EQ(cards("4012"), 32);   // 31 days of March on the main sheet, and the further sheet's
    ASSERT_EQ(rows("4012"), 32);
    ASSERT_EQ(Value("select count(*) from TimeCardHeader where TCID='T20260302-14012'").toLong(), 1);
    const long others = rows("4013");
    ASSERT_EQ(cards("4013"), 31);

    EXPECT_TRUE(TimeCardHeader().DeleteList(QStringLiteral("WHERE NIP='4012'")));
    EXPECT_EQ(cards("4012"), 0);
    EXPECT_EQ(orphans(), 0);
    EXPECT_EQ(cards("4013"), 31);
    EXPECT_EQ(rows("4013"), others);
    EXPECT_EQ(cardstore::CheckCardTables(*rekamor::SharedConnection()), QStringList());
}
