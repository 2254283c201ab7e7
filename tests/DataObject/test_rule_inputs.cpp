// The records the card rule reads beside the cards (a shift, the working day's hours, an
// employee's pay columns): each save prices the days it changes in the periods whose payroll
// is not made, and a paid period keeps its prices with words naming it.

#include "fixture.h"
#include "worked_cards.h"

#include "cardfigures.h"

#include "Employee.h"
#include "EmployeeMaster.h"
#include "PeriodId.h"
#include "Shift.h"
#include "ShiftEmployee.h"
#include "system_variable.h"

#include "cardstore.h"
#include "payrollguard.h"
#include "paycheckmatch.h"
#include "runlock.h"
#include "testdb.h"

#include "automation/factory.h"
#include "variant/amount.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <map>
#include <sqlite3.h>

using rekamor::Variant;

namespace {

// 1002 (HRN, 150,000 a day, 20,000 an hour of overtime, 15,000 meal) worked 07:55-20:05 on
// 2 February, 2 March and 3 March 2026 (worked_cards.h); shift S1 is 08:00-17:00 and plans
// him on 2 February and 2 March, the working day is 08:00-17:00 too: each day is 07:55-17:00,
// 9.0833 normal hours, and 17:00-20:05 3 hours of overtime, 60,000. February's payroll is
// made (his pay check P202602-1002); March's is not.
class RuleInputs : public RekamorTest {
protected:
    static inline const QString Before = QStringLiteral("9.0833 h, 3 h 60000, 150000 15000");

    void SetUp() override
    {
        RekamorTest::SetUp();
        Exec("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('S1', '1899-12-30 08:00:00', '1899-12-30 17:00:00')");
        Exec("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES "
             "(1, '202602', '2026-02-01 00:00:00', '2026-02-28 00:00:00'), "
             "(2, '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00')");
        workedcards::Staff({"1002"});
        for (const char* day : {"2026-02-02", "2026-03-02", "2026-03-03"})
            workedcards::WorkedCard("1002", day);
        for (const int month : {2, 3}) {
            ShiftEmployee plan;
            plan.SetNIP("1002");
            plan.SetTgl(variant::DateSerial(2026, month, 2));
            plan.SetShiftCode("S1");
            ASSERT_TRUE(plan.Save());
        }
        Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES "
             "('P202602-1002', '1002', '202602', '2026-02-01 00:00:00', '2026-02-28 00:00:00')");
        // The desktop program's start has found February wholly paid and March open.
        cardstore::KeepPaidVerdicts(*rekamor::SharedConnection());
        m_boxes.ClearCalls();
    }
    static QString Figures(const QString& nip, const QString& day)
    {
        return CardFigures(*rekamor::SharedConnection(), workedcards::CardOf(nip, day));
    }
    static QString Figures(const QString& day) { return Figures(QStringLiteral("1002"), day); }
    // What the payroll run sums of an employee's March cards: his salary and overtime pay.
    static QString MarchPay(const QString& nip)
    {
        const cardstore::CardSums sums =
            cardstore::EmployeeCardSums(*rekamor::SharedConnection(), nip, QStringLiteral("T20260301"), QStringLiteral("T20260331"));
        return QStringLiteral("%1 + %2").arg(sums.salary, 0, 'f', 0).arg(sums.overtimePay, 0, 'f', 0);
    }
    static variant::Date TimeOfDay(int hour)
    {
        return Variant::fromStorageDateText(QStringLiteral("1899-12-30 %1:00:00").arg(hour, 2, 10, QLatin1Char('0'))).toDate();
    }
    // Twelve more employees, 5001 to 5012, with every day of March worked on the working day.
    static void WorkedMarch()
    {
        QStringList staff;
        for (int i = 1; i <= 12; ++i)
            staff << QStringLiteral("%1").arg(5000 + i);
        workedcards::Staff(staff);
        for (const QString& nip : staff)
            for (int day = 1; day <= 31; ++day)
                workedcards::WorkedCard(nip, QDate(2026, 3, day).toString(Qt::ISODate));
    }
    void ExpectTold(const char* words)
    {
        ASSERT_EQ(m_boxes.Count(), 1);
        EXPECT_TRUE(m_boxes.Last().prompt.contains(QString::fromUtf8(words))) << m_boxes.Last().prompt.toStdString();
        m_boxes.ClearCalls();
    }
};

} // namespace

TEST_F(RuleInputs, AShiftsTimesSavedPriceItsPlannedDaysOfTheOpenPeriodAndThePaidPeriodKeepsItsPrices)
{
    ASSERT_EQ(MarchPay("1002"), "300000 + 120000");
    // S1 ends at 19:00 now: 2 March is 07:55-19:00, 11 h 05 = 11.0833 normal hours, and
    // 19:00-20:05 1 hour of overtime, 20,000. The payroll then pays 2 x 150,000 and
    // 20,000 + 60,000 (3 March is not planned: the working day).
    Shift s1;
    ASSERT_TRUE(s1.LoadCode("S1"));
    s1.SetTimeOut(TimeOfDay(19));
    ASSERT_TRUE(s1.Save());
    EXPECT_EQ(Figures("2026-03-02"), "11.0833 h, 1 h 20000, 150000 15000");
    EXPECT_EQ(Figures("2026-03-03"), Before);
    EXPECT_EQ(MarchPay("1002"), "300000 + 80000");
    // February's payroll is made: its day keeps its price, and the save says so.
    EXPECT_EQ(Figures("2026-02-02"), Before);
    ExpectTold("Periode 202602 sudah dibayar");
    // Every day is as the rule gives it now: pricing it again (a generator run) changes nothing.
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    for (const int day : {2, 3})
        EXPECT_EQ(cardstore::PriceDay(inputs, "1002", QDate(2026, 3, day)).written, 0);
}

// February wholly paid and 1002's March pay check made before the others': the words name
// both, and say once what was saved.
TEST_F(RuleInputs, TheWordsOfAClosedPeriodAndOfAnOpenPeriodsPayCheckSayTheSaveOnce)
{
    WorkedMarch();
    Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES "
         "('P202603-1002', '1002', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00')");
    cardstore::KeepPaidVerdicts(*rekamor::SharedConnection());
    Shift s1;
    ASSERT_TRUE(s1.LoadCode("S1"));
    s1.SetTimeOut(TimeOfDay(19));
    ASSERT_TRUE(s1.Save());
    // His paid March day keeps its price.
    EXPECT_EQ(Figures("2026-03-02"), Before);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().prompt,
              "Shift S1 disimpan. Periode 202602 sudah dibayar (slip gajinya sudah dibuat): kartunya tetap dengan harga lama "
              "dan tidak dihitung ulang.\nSlip gaji periode 202603 NIP 1002 sudah dibuat: kartunya pada hari slip gaji itu "
              "tetap dengan harga lama dan tidak dihitung ulang.");
}

TEST_F(RuleInputs, AShiftNamedInTheOpenPeriodIsNotDeletedAndOneNamedOnlyInAPaidPeriodIs)
{
    Shift s1;
    ASSERT_TRUE(s1.LoadCode("S1"));
    s1.Delete();
    EXPECT_FALSE(s1.Save());
    ExpectRefusal("Shift S1 tidak bisa dihapus: dipakai di rencana shift NIP 1002 02/03/2026 dan kartu T202603021002 "
                  "pada periode yang belum dibayar. Ganti shift mereka dulu.");
    EXPECT_FALSE(Shift().DeleteList("WHERE Code='S1'"));
    EXPECT_EQ(Count("Shift"), 1);

    // His March plan removed, the card of 2 March is the working day's again, and S1 is named
    // only by February's plan and card: it goes, and February keeps its prices.
    m_boxes.ClearCalls();
    ASSERT_TRUE(ShiftEmployee().DeleteList("WHERE Tgl >= #3/1/2026#"));
    EXPECT_EQ(Value("select ShiftCode from TimeCardDetail where TCID='T202603021002'").toString(), QString());
    Shift again;
    ASSERT_TRUE(again.LoadCode("S1"));
    again.Delete();
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(Count("Shift"), 0);
    ExpectTold("Periode 202602 sudah dibayar");
    EXPECT_EQ(Figures("2026-02-02"), Before);
    EXPECT_EQ(Figures("2026-03-02"), Before);
}

TEST_F(RuleInputs, AShiftCodeTypedWithBlanksIsStoredAsItNamesAndIsPlannable)
{
    Shift n1;
    n1.SetCode(" N1\t");
    n1.SetTimeIn(TimeOfDay(22));
    n1.SetTimeOut(TimeOfDay(6));
    ASSERT_TRUE(n1.Save());
    EXPECT_EQ(Value("select count(*) from Shift where Code='N1' collate binary").toLong(), 1);
    EXPECT_EQ(n1.Code(), "N1");
    ShiftEmployee plan;
    plan.SetNIP("1002");
    plan.SetTgl(variant::DateSerial(2026, 3, 4));
    plan.SetShiftCode("N1");
    EXPECT_TRUE(plan.Save());
    EXPECT_EQ(m_boxes.Count(), 0);

    Shift blank;
    blank.SetCode(" \t");
    EXPECT_FALSE(blank.Save());
    ExpectRefusal("Kode shift harus diisi.");
}

TEST_F(RuleInputs, TheWorkingDaysHoursTakeATimeOfDayAndPriceTheUnplannedDays)
{
    struct Case {
        const char* typed;
        int seconds;   // -1: refused
    };
    for (const Case& c : {Case{"19:00", 68400}, Case{"19.00", 68400}, Case{"7:00 PM", 68400}, Case{"7.00 pm", 68400},
                          Case{"7 PM", 68400}, Case{" 19:00:30 ", 68430}, Case{"12:15 AM", 900},
                          Case{"1899-12-30 19:00:00", 68400}, Case{"1900", -1}, Case{"19", -1}, Case{"abc", -1},
                          Case{"25:00", -1}, Case{"13:00 PM", -1}, Case{"19:60", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(cardstore::TimeOfDayTyped(QString::fromUtf8(c.typed)).value_or(-1), c.seconds);
    }

    // He worked 3 February too, without a plan, in the paid period (found wholly paid again at
    // the next start).
    workedcards::WorkedCard("1002", "2026-02-03");
    cardstore::KeepPaidVerdicts(*rekamor::SharedConnection());
    system_variable end;
    ASSERT_TRUE(end.LoadByVarName("JamAkhir"));
    end.SetVarValue("abc");
    EXPECT_FALSE(end.Save());
    ExpectRefusal("JamAkhir 'abc' bukan jam. Tulis jamnya seperti 17:00 atau 17.00.");
    EXPECT_EQ(Value("select VarValue from system_variable where VarName='JamAkhir'").toString(), "17:00");
    EXPECT_EQ(Figures("2026-03-03"), Before);

    // Typed as an Indonesian clerk writes it: 19:00. 3 March (no plan) is 07:55-19:00,
    // 11.0833 normal hours, and 1 hour of overtime, 20,000; 2 March stays on S1.
    m_boxes.ClearCalls();
    end.SetVarValue("19.00");
    ASSERT_TRUE(end.Save());
    EXPECT_EQ(Value("select VarValue from system_variable where VarName='JamAkhir'").toString(), "19:00");
    EXPECT_EQ(Figures("2026-03-03"), "11.0833 h, 1 h 20000, 150000 15000");
    EXPECT_EQ(Figures("2026-03-02"), Before);
    EXPECT_EQ(MarchPay("1002"), "300000 + 80000");
    EXPECT_EQ(Figures("2026-02-03"), Before);
    ExpectTold("JamAkhir disimpan. Periode 202602 sudah dibayar (slip gajinya sudah dibuat): kartunya tetap dengan harga "
               "lama dan tidak dihitung ulang.");
    // 7:00 PM is the same hour: nothing is priced, nothing told.
    end.SetVarValue("7:00 PM");
    ASSERT_TRUE(end.Save());
    EXPECT_EQ(end.VarValue(), "19:00");
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(RuleInputs, AWorkingDayHourStoredAsNoTimeIsNamedWithTheStalePayChecks)
{
    Exec("UPDATE system_variable SET VarValue='1900' WHERE VarName='JamAkhir'");
    const QStringList named = cardstore::WorkingDayProblems(*rekamor::SharedConnection());
    ASSERT_EQ(named.size(), 1);
    EXPECT_TRUE(named[0].startsWith("Jam kerja JamAkhir di Sys Variable berisi '1900', bukan jam")) << named[0].toStdString();
    EXPECT_TRUE(cardstore::MismatchWords(*rekamor::SharedConnection(), "202603").contains(named[0]));
    Exec("UPDATE system_variable SET VarValue='17:00' WHERE VarName='JamAkhir'");
    EXPECT_TRUE(cardstore::WorkingDayProblems(*rekamor::SharedConnection()).isEmpty());
}

TEST_F(RuleInputs, AFewEmployeesStalePayChecksAreTheOnesTheWholePeriodsReadingFinds)
{
    // March worked every day, 07:55-20:05 on 08:00-17:00 at 150,000 a day, 3 h x 20,000 of
    // overtime and 15,000 meal: 31 days pay 4,650,000 + 1,860,000 + 465,000, 93 h.
    WorkedMarch();
    Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PayType, PeriodStart, PeriodEnd, Salary, TMakan, "
         "WageOverTime, DayIN, OTHour, RunUnfinished) VALUES "
         // his cards' own figures
         "('202603-0001', '5001', '202603', 'HRN', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 4650000, 465000, 1860000, "
         "31, 93, 0), "
         // a day short of them
         "('202603-0002', '5002', '202603', 'HRN', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 4500000, 465000, 1860000, "
         "31, 93, 0), "
         // 2-31 March's figures, but the period is 1-31 March
         "('202603-0003', '5003', '202603', 'HRN', '2026-03-02 00:00:00', '2026-03-31 00:00:00', 4500000, 450000, 1800000, "
         "30, 90, 0)");
    ado::Connection& db = *rekamor::SharedConnection();
    QSet<QString> many{"5001", "5002", "5003"};
    for (int i = 0; i < cardstore::kOneByOne; ++i)
        many << QStringLiteral("9%1").arg(i, 4, 10, QLatin1Char('0'));   // no such employees
    const struct {
        QSet<QString> nips;
        QStringList stale;
    } cases[] = {
        {{"5001"}, {}},
        {{"5002"}, {"202603-0002 (NIP 5002)"}},
        {{"5003", "5001", "5002"}, {"202603-0002 (NIP 5002)", "202603-0003 (NIP 5003)"}},
        {{"5004", "1002"}, {}},
        {many, {"202603-0002 (NIP 5002)", "202603-0003 (NIP 5003)"}},
    };
    for (const auto& c : cases) {
        QStringList named;
        for (const cardstore::StalePayCheck& stale : cardstore::StalePayChecks(db, "202603", c.nips))
            named << stale.Name();
        EXPECT_EQ(named, c.stale) << c.nips.size();
    }
    EXPECT_EQ(cardstore::MismatchedPayChecks(db, "202603"),
              QStringList({"202603-0002 (NIP 5002)", "202603-0003 (NIP 5003)"}));
}

TEST_F(RuleInputs, AnEmployeesWageAndRateRaisedPriceHisOpenPeriodAtTheSave)
{
    // GP 150,000 -> 160,000 and RateOT 20,000 -> 25,000 on the Employee record: each March
    // day is 160,000 and 3 x 25,000 = 75,000; the payroll pays 320,000 + 150,000.
    Employee e;
    ASSERT_TRUE(e.Load(Variant("1002")));
    e.SetGP(160000);
    e.SetRateOT(25000);
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(Figures("2026-03-02"), "9.0833 h, 3 h 75000, 160000 15000");
    EXPECT_EQ(Figures("2026-03-03"), "9.0833 h, 3 h 75000, 160000 15000");
    EXPECT_EQ(MarchPay("1002"), "320000 + 150000");
    EXPECT_EQ(Figures("2026-02-02"), Before);
    ExpectTold("Periode 202602 sudah dibayar");
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    EXPECT_EQ(cardstore::PriceDay(inputs, "1002", QDate(2026, 3, 2)).written, 0);

    // An address changed prices nothing and tells nothing.
    e.SetAlamat("Jl. Melati 3");
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(m_boxes.Count(), 0);
}

// The words after a save name what it changed of what the rule reads: 1002's hire date set
// to 5 January 2026 alone is his hire date's save, never his pay's ("Gaji dan tarif"); his
// wage and his hire date changed together name both. February, paid, keeps its prices each time.
TEST_F(RuleInputs, TheWordsAfterASaveNameWhatItChangedOfWhatTheRuleReads)
{
    Employee e;
    ASSERT_TRUE(e.Load(Variant("1002")));
    e.SetHiredDate(variant::DateSerial(2026, 1, 5));
    ASSERT_TRUE(e.Save());
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_FALSE(m_boxes.Last().prompt.contains("Gaji dan tarif")) << m_boxes.Last().prompt.toStdString();
    ExpectTold("Tanggal masuk karyawan NIP 1002 disimpan. Periode 202602 sudah dibayar");
    e.SetHiredDate(variant::DateSerial(2026, 1, 4));
    e.SetGP(160000);
    ASSERT_TRUE(e.Save());
    ExpectTold("Gaji, tarif dan tanggal masuk karyawan NIP 1002 disimpan. Periode 202602 sudah dibayar");
    EXPECT_EQ(Figures("2026-02-02"), Before);
}

TEST_F(RuleInputs, ASaveThatWouldChangeCardsOfAPeriodWhosePayrollRunsIsRefusedWhole)
{
    // March's payroll runs in another program: the raise would change his March cards.
    const RunLock payroll(rekamor::SharedConnection()->DataSource(), QStringLiteral("202603"), RunLock::Job::Payroll);
    ASSERT_TRUE(payroll.Held());
    Employee e;
    ASSERT_TRUE(e.Load(Variant("1002")));
    e.SetGP(160000);
    EXPECT_FALSE(e.Save());
    ExpectRefusal(RunLock::RunningMessage(QStringLiteral("202603"), RunLock::Job::Payroll)
                  + "\nGaji dan tarif karyawan NIP 1002 tidak disimpan.");
    EXPECT_EQ(Value("select GP from Employee where NIP='1002'").toDouble(), 150000);
    EXPECT_EQ(Figures("2026-03-02"), Before);
    EXPECT_TRUE(e.IsDirty());   // the clerk's edit stays on screen

    // A shift whose change touches no March card is saved.
    m_boxes.ClearCalls();
    Shift n1;
    n1.SetCode("N1");
    n1.SetTimeIn(TimeOfDay(22));
    n1.SetTimeOut(TimeOfDay(6));
    EXPECT_TRUE(n1.Save());
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(RuleInputs, AWeeklyEmployeesWageRaisedOnTheMasterScreenPricesHisOpenPeriod)
{
    // 2001, weekly (MGN), 700,000 a week: a day is a seventh, 100,000; raised to 770,000 it is
    // 110,000. Overtime 3 x 20,000, meal 15,000.
    Exec("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan) VALUES ('2001', 'Siti', 'MGN', 700000, 20000, 15000)");
    workedcards::WorkedCard("2001", "2026-03-02");
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    cardstore::PriceDay(inputs, "2001", QDate(2026, 3, 2));
    ASSERT_EQ(Figures("2001", "2026-03-02"), "9.0833 h, 3 h 60000, 100000 15000");
    EmployeeMaster m;
    ASSERT_TRUE(m.Load(Variant("2001")));
    m.SetGP(770000);
    ASSERT_TRUE(m.Save());
    EXPECT_EQ(Figures("2001", "2026-03-02"), "9.0833 h, 3 h 60000, 110000 15000");
    EXPECT_EQ(MarchPay("2001"), "110000 + 60000");
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(RuleInputs, APeriodsDatesChangedPriceAMonthlyWagesDaysOfTheOpenPeriod)
{
    // 3001, monthly (BLN), 3,100,000: a day of March's 31 is 100,000; the period cut to 1-25
    // March (the next begins on the 26th) makes it a day of 25, 3,100,000 / 25 = 124,000.
    // Overtime 3 x 20,000, meal 15,000, as before.
    Exec("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan) VALUES ('3001', 'Rudi', 'BLN', 3100000, 20000, 15000)");
    workedcards::WorkedCard("3001", "2026-03-02");
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    cardstore::PriceDay(inputs, "3001", QDate(2026, 3, 2));
    ASSERT_EQ(Figures("3001", "2026-03-02"), "9.0833 h, 3 h 60000, 100000 15000");
    PeriodId march;
    ASSERT_TRUE(march.LoadByKode("202603"));
    march.SetDateEnd(variant::DateSerial(2026, 3, 25));
    ASSERT_TRUE(march.Save());
    EXPECT_EQ(Figures("3001", "2026-03-02"), "9.0833 h, 3 h 60000, 124000 15000");
    EXPECT_EQ(MarchPay("3001"), "124000 + 60000");
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(RuleInputs, EveryColumnTheRulesGatheringReadsIsDeclared)
{
    // A monthly employee (his period's days are read) and an overtime line of 3 March beside
    // 1002's planned and unplanned days: every record the rule gathers for a day is read.
    Exec("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan, HiredDate) VALUES "
         "('3001', 'Rudi', 'BLN', 3100000, 20000, 15000, '2025-01-06 00:00:00')");
    workedcards::WorkedCard("3001", "2026-03-02");
    Exec("INSERT INTO OvertimeDetail (HeaderId, Tanggal, NIP, TimeIn, TimeOut) VALUES ('O1', '2026-03-03 00:00:00', "
         "'1002', '1899-12-30 17:00:00', '1899-12-30 19:00:00')");
    QSet<QString> read;
    sqlite3* handle = rekamor::SharedConnection()->handle();
    sqlite3_set_authorizer(
        handle,
        [](void* seen, int action, const char* table, const char* column, const char*, const char*) {
            if (action == SQLITE_READ && table && column)
                static_cast<QSet<QString>*>(seen)->insert(QString::fromUtf8(table) + QLatin1Char('.') + QString::fromUtf8(column));
            return SQLITE_OK;
        },
        &read);
    {
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        for (const auto& [nip, day] : {std::pair{"1002", 2}, std::pair{"1002", 3}, std::pair{"3001", 2}})
            cardstore::PriceDay(inputs, QString::fromLatin1(nip), QDate(2026, 3, day));
    }
    sqlite3_set_authorizer(handle, nullptr, nullptr);

    // What the rule reads beside the cards: the declared columns, and the keys that order a
    // table's rows (a counter or a code written when the row is made).
    QSet<QString> declared;
    for (const cardstore::RuleRead& read : cardstore::RuleReads()) {
        for (const QString& column : read.columns)
            declared.insert((read.table + QLatin1Char('.') + column).toLower());
        auto door = std::dynamic_pointer_cast<rekamor::BusinessBase>(automation::CreateObject(read.doors.value(0)));
        ASSERT_TRUE(door) << read.table.toStdString();
        declared.insert((read.table + QLatin1Char('.') + door->Def().KeyField()).toLower());
    }
    for (const char* column : {"Shift.TimeOut", "system_variable.VarValue", "Employee.GP", "ShiftEmployee.ShiftCode",
                               "OvertimeDetail.TimeOut", "PeriodID.DateEnd"})
        EXPECT_TRUE(read.contains(QString::fromLatin1(column))) << column << " was not read: the gathering went otherwise";
    // The pay checks are read by the one reading of a paid day (a paid day keeps its price),
    // whose own doors (a pay check's delete, its employee or period changed) price the days;
    // so is what each pay check paid for each of its days, written only with its pay check.
    for (const QString& column : read) {
        const QString table = column.section(QLatin1Char('.'), 0, 0);
        if (table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
            || table.compare(QLatin1String("TimeCardHeader"), Qt::CaseInsensitive) == 0
            || table.compare(QLatin1String("TimeCardDetail"), Qt::CaseInsensitive) == 0
            || table.compare(QLatin1String("Paycheck"), Qt::CaseInsensitive) == 0
            || table.compare(QLatin1String("PaycheckDay"), Qt::CaseInsensitive) == 0)
            continue;
        EXPECT_TRUE(declared.contains(column.toLower()))
            << column.toStdString() << " is read by the card rule and not declared in cardstore::RuleReads: no door prices it";
    }
}

TEST_F(RuleInputs, EveryNamedRowTheRulesGatheringReadsIsDeclared)
{
    // A site's settings the rule does not read, beside the working day's hours.
    Exec("INSERT INTO system_variable (Keterangan, VarName, VarValue) VALUES ('Nama perusahaan', 'NamaPerusahaan', "
         "'PT Sinar Jaya'), ('Istirahat', 'JamIstirahat', '12:00')");
    // Each table of named rows is seen through a view of its name that notes the name of
    // every row one of whose declared columns is read.
    QSet<QString> read;
    sqlite3* handle = rekamor::SharedConnection()->handle();
    const auto noted = [](sqlite3_context* context, int, sqlite3_value** args) {
        const auto text = [](sqlite3_value* v) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v))); };
        static_cast<QSet<QString>*>(sqlite3_user_data(context))->insert((text(args[0]) + QLatin1Char('.') + text(args[1])).toLower());
        sqlite3_result_value(context, args[2]);
    };
    ASSERT_EQ(sqlite3_create_function_v2(handle, "row_read", 3, SQLITE_UTF8, &read, noted, nullptr, nullptr, nullptr),
              SQLITE_OK);
    QStringList views;
    for (const cardstore::RuleRead& declared : cardstore::RuleReads()) {
        if (declared.nameColumn.isEmpty())
            continue;
        QStringList columns;
        sqlite3_stmt* info = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(handle, QStringLiteral("pragma main.table_info([%1])").arg(declared.table).toUtf8(), -1,
                                     &info, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(info) == SQLITE_ROW) {
            const QString column = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
            columns << (declared.columns.contains(column, Qt::CaseInsensitive)
                                && column.compare(declared.nameColumn, Qt::CaseInsensitive) != 0
                            ? QStringLiteral("row_read('%1', [%2], [%3]) as [%3]").arg(declared.table, declared.nameColumn, column)
                            : QStringLiteral("[%1]").arg(column));
        }
        sqlite3_finalize(info);
        const QString view = QStringLiteral("create temp view [%1] as select %2 from main.[%1]")
                                 .arg(declared.table, columns.join(QStringLiteral(", ")));
        ASSERT_EQ(sqlite3_exec(handle, view.toUtf8(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
        views << declared.table;
    }
    ASSERT_FALSE(views.isEmpty());
    {
        // A worked card on every day of a week, Monday 2 March to Sunday 8 March; only 2 March
        // is planned on a shift: a setting read on one day of the week alone (Friday's end of
        // the working day) is read too.
        for (const int day : {4, 5, 6, 7, 8})
            workedcards::WorkedCard("1002", QDate(2026, 3, day).toString(Qt::ISODate));
        // A row asked for by its name is noted too, whether the file holds it or not.
        struct Asked {
            QSet<QString>* read;
        } asked{&read};
        const auto traced = [](unsigned, void* context, void* statement, void*) -> int {
            char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
            const QString text = QString::fromUtf8(sql);
            sqlite3_free(sql);
            for (const cardstore::RuleRead& declared : cardstore::RuleReads()) {
                if (declared.nameColumn.isEmpty() || !text.contains(declared.table, Qt::CaseInsensitive))
                    continue;
                const QRegularExpression named(QStringLiteral("\\b%1\\]?\\s*=\\s*'([^']*)'").arg(declared.nameColumn),
                                               QRegularExpression::CaseInsensitiveOption);
                for (const QRegularExpressionMatch& m : named.globalMatch(text))
                    static_cast<Asked*>(context)->read->insert((declared.table + QLatin1Char('.') + m.captured(1)).toLower());
            }
            return 0;
        };
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, traced, &asked);
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        for (int day = 2; day <= 8; ++day)
            cardstore::PriceDay(inputs, QStringLiteral("1002"), QDate(2026, 3, day));
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    }
    for (const QString& view : views)
        sqlite3_exec(handle, QStringLiteral("drop view temp.[%1]").arg(view).toUtf8(), nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "row_read", 3, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);

    for (const char* row : {"system_variable.JamAwal", "system_variable.JamAkhir"})
        EXPECT_TRUE(read.contains(QString::fromLatin1(row).toLower())) << row << " was not read: the gathering went otherwise";
    for (const QString& row : read) {
        const QString table = row.section(QLatin1Char('.'), 0, 0), name = row.section(QLatin1Char('.'), 1);
        EXPECT_TRUE(cardstore::IsDeclaredRow(table, name))
            << row.toStdString() << " is read by the card rule and not declared among the rows of cardstore::RuleReads: "
            << "its save prices nothing";
    }
}

TEST_F(RuleInputs, APayCheckKeepsOnlyItsOwnEmployeesDaysEveryOtherDayOfTheMonthIsPriced)
{
    // March holds one pay check only, made by hand for 1001 (an advance): the month is not
    // paid for 1002 or 2001. 1001 worked 2 March on S1 like 1002; 2001 (HRN, 200,000 a day)
    // worked ten days of March on the working day.
    workedcards::Staff({"1001"});
    workedcards::WorkedCard("1001", "2026-03-02");
    ShiftEmployee plan;
    plan.SetNIP("1001");
    plan.SetTgl(variant::DateSerial(2026, 3, 2));
    plan.SetShiftCode("S1");
    ASSERT_TRUE(plan.Save());
    Exec("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan) VALUES ('2001', 'Siti', 'HRN', 200000, 20000, 15000)");
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    for (int day = 9; day <= 18; ++day) {
        workedcards::WorkedCard("2001", QDate(2026, 3, day).toString(Qt::ISODate));
        cardstore::PriceDay(inputs, "2001", QDate(2026, 3, day));
    }
    ASSERT_EQ(MarchPay("2001"), "2000000 + 600000");
    Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES "
         "('K202603-1001', '1001', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00')");
    m_boxes.ClearCalls();

    // S1 ends at 19:00: 1002's 2 March is 1 hour of overtime, 20,000; 1001's stays on his
    // pay check's price, and the save names it.
    Shift s1;
    ASSERT_TRUE(s1.LoadCode("S1"));
    s1.SetTimeOut(TimeOfDay(19));
    ASSERT_TRUE(s1.Save());
    EXPECT_EQ(Figures("2026-03-02"), "11.0833 h, 1 h 20000, 150000 15000");
    EXPECT_EQ(Figures("1001", "2026-03-02"), Before);
    EXPECT_EQ(Figures("2026-02-02"), Before);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().prompt.contains("Slip gaji periode 202603 NIP 1001 sudah dibuat: kartunya pada hari slip gaji itu "
                                               "tetap dengan harga lama"))
        << m_boxes.Last().prompt.toStdString();
    EXPECT_FALSE(m_boxes.Last().prompt.contains("Periode 202603 sudah dibayar")) << m_boxes.Last().prompt.toStdString();
    m_boxes.ClearCalls();

    // 2001's daily wage raised 200,000 -> 250,000: March pays him 10 x 250,000.
    Employee e;
    ASSERT_TRUE(e.Load(Variant("2001")));
    e.SetGP(250000);
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(MarchPay("2001"), "2500000 + 600000");
    EXPECT_EQ(m_boxes.Count(), 0);

    // A plan row's door keeps his paid day as the shift's door does, and says so; 1002's day
    // on the same plan is priced.
    ShiftEmployee third;
    third.SetNIP("1001");
    third.SetTgl(variant::DateSerial(2026, 3, 3));
    third.SetShiftCode("S1");
    workedcards::WorkedCard("1001", "2026-03-03");
    ASSERT_TRUE(third.Save());
    EXPECT_EQ(Figures("1001", "2026-03-03"), Before);
    ExpectTold("Perubahan NIP 1001 03/03/2026 disimpan, tetapi slip gaji K202603-1001 periode 202603 sudah dibuat: "
               "kartunya tetap dengan harga lama");
    ShiftEmployee his;
    his.SetNIP("1002");
    his.SetTgl(variant::DateSerial(2026, 3, 3));
    his.SetShiftCode("S1");
    ASSERT_TRUE(his.Save());
    EXPECT_EQ(Figures("2026-03-03"), "11.0833 h, 1 h 20000, 150000 15000");
    for (const auto& box : m_boxes.Calls())
        EXPECT_FALSE(box.prompt.contains("harga lama")) << box.prompt.toStdString();

    // A card door of 1002 in March says nothing: the advance is no payroll run, and the
    // month's run will pay him with his cards as they stand.
    EXPECT_EQ(cardstore::GuardDayAgainstPayroll(inputs, "T202603021002", "1002", QDate(2026, 3, 2)), QString());
}

TEST_F(RuleInputs, APaidDayIsJudgedByItsPayChecksOwnDatesNotByTheirPeriodsRowNow)
{
    // February's end moved back to 20 February after its payroll, March now from 21
    // February: 1002's card of 23 February lies in open March but on his February pay check
    // (1-28 February). A raise keeps it and prices his March days.
    workedcards::WorkedCard("1002", "2026-02-23");
    Exec("UPDATE PeriodID SET DateEnd='2026-02-20 00:00:00' WHERE Ket='202602'");
    Exec("UPDATE PeriodID SET DateStart='2026-02-21 00:00:00' WHERE Ket='202603'");
    Employee e;
    ASSERT_TRUE(e.Load(Variant("1002")));
    e.SetGP(160000);
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(Figures("2026-02-23"), Before);
    EXPECT_EQ(Figures("2026-02-02"), Before);
    EXPECT_EQ(Figures("2026-03-02"), "9.0833 h, 3 h 60000, 160000 15000");
    EXPECT_EQ(Figures("2026-03-03"), "9.0833 h, 3 h 60000, 160000 15000");
}

TEST_F(RuleInputs, APaidMonthWithoutItsPeriodRowAndTheYearsBeforeTheFirstPeriodKeepTheirPrices)
{
    // Two years of history before Daftar Periode's first row (January 2024, paid by the
    // earlier program) and a paid month whose row is gone: a raise prices only the open
    // months' days.
    workedcards::WorkedCard("1002", "2024-01-15");
    Exec("DELETE FROM PeriodID WHERE Ket='202602'");
    Employee e;
    ASSERT_TRUE(e.Load(Variant("1002")));
    e.SetGP(160000);
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(Figures("2024-01-15"), Before);
    EXPECT_EQ(Figures("2026-02-02"), Before);
    EXPECT_EQ(Figures("2026-03-02"), "9.0833 h, 3 h 60000, 160000 15000");
}

TEST_F(RuleInputs, ASaveIsRefusedWholeWhileARunHoldsItsMonthEvenAfterTheRunsFirstPayChecks)
{
    // March's payroll has written 1001's pay check and goes on; the generator of March: each
    // run refuses the shift's save, nothing written.
    workedcards::Staff({"1001"});
    for (const RunLock::Job job : {RunLock::Job::Payroll, RunLock::Job::Generator}) {
        SCOPED_TRACE(int(job));
        m_boxes.ClearCalls();
        Exec("DELETE FROM Paycheck WHERE PayPeriod='202603'");
        if (job == RunLock::Job::Payroll)
            Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES "
                 "('P202603-1001', '1001', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00')");
        const RunLock run(rekamor::SharedConnection()->DataSource(), QStringLiteral("202603"), job);
        ASSERT_TRUE(run.Held());
        Shift s1;
        ASSERT_TRUE(s1.LoadCode("S1"));
        s1.SetTimeOut(TimeOfDay(19));
        EXPECT_FALSE(s1.Save());
        ExpectRefusal(RunLock::RunningMessage(QStringLiteral("202603"), job) + "\nShift S1 tidak disimpan.");
        EXPECT_EQ(Value("select count(*) from Shift where Code='S1' and TimeOut like '%17:00:00'").toLong(), 1);
        EXPECT_EQ(Figures("2026-03-02"), Before);
    }
    // The pricing of queued days of March, which reads the records afresh for each batch of
    // days, lets another clerk's save go beside it: S1's 2 March priced on 17:00-19:00.
    m_boxes.ClearCalls();
    Exec("DELETE FROM Paycheck WHERE PayPeriod='202603'");
    const RunLock pricing(rekamor::SharedConnection()->DataSource(), QStringLiteral("202603"), RunLock::Job::Pricing);
    ASSERT_TRUE(pricing.Held());
    Shift s1;
    ASSERT_TRUE(s1.LoadCode("S1"));
    s1.SetTimeOut(TimeOfDay(19));
    EXPECT_TRUE(s1.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Figures("2026-03-02"), "11.0833 h, 1 h 20000, 150000 15000");
}

TEST_F(RuleInputs, ASaveOfManyDaysQueuesThemAndThePayrollOfTheirMonthWaitsForThePricing)
{
    // Twelve more employees with every day of March worked on the working day: JamAkhir
    // 19:00 touches 12 x 31 + 1 unplanned days, more than a save prices in its transaction:
    // it keeps its reach whole, to be put in the queue after it.
    WorkedMarch();
    system_variable end;
    ASSERT_TRUE(end.LoadByVarName("JamAkhir"));
    end.SetVarValue("19:00");
    ASSERT_TRUE(end.Save());
    EXPECT_EQ(Count("UpgradeReprice"), 0);
    EXPECT_GT(Count("QueuedReach"), 0);
    EXPECT_EQ(Figures("5001", "2026-03-31"), Before);
    ado::Connection& db = *rekamor::SharedConnection();
    EXPECT_EQ(cardstore::QueuedDaysRefusal(db, "202603", QDate(2026, 3, 1), QDate(2026, 3, 31)),
              "Periode 202603 masih punya 373 hari kartu absen yang menunggu dihitung ulang (sesudah perubahan shift, jam "
              "kerja atau gaji, atau pembaruan file data). Tunggu sampai selesai, atau tutup lalu buka Salvora supaya "
              "dihitung, lalu generate slip gaji lagi.");
    EXPECT_EQ(cardstore::QueuedDaysRefusal(db, "202602", QDate(2026, 2, 1), QDate(2026, 2, 28)), QString());

    // Priced as the start prices them: every day on 19:00, 1 hour of overtime; 2 March stays on S1.
    const cardstore::UpgradePricing priced = cardstore::PriceUpgradedDays(db);
    EXPECT_EQ(priced.left, 0);
    EXPECT_EQ(Count("UpgradeReprice"), 0);
    EXPECT_EQ(Count("QueuedReach"), 0);
    EXPECT_EQ(Figures("5001", "2026-03-31"), "11.0833 h, 1 h 20000, 150000 15000");
    EXPECT_EQ(Figures("5012", "2026-03-01"), "11.0833 h, 1 h 20000, 150000 15000");
    EXPECT_EQ(Figures("2026-03-03"), "11.0833 h, 1 h 20000, 150000 15000");
    EXPECT_EQ(Figures("2026-03-02"), Before);
    EXPECT_EQ(cardstore::QueuedDaysRefusal(db, "202603", QDate(2026, 3, 1), QDate(2026, 3, 31)), QString());
}

namespace {

// March's run paid 1002 and leaver L01, who was then deleted (his pay check stays).
void MarchPaidForTheLeaverAnd(const char* nip, const char* number, int unfinished = 0)
{
    workedcards::Run("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, RunUnfinished) VALUES "
                     "('202603-0001', 'L01', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 0), "
                     "(?, ?, '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', ?)",
                     {Variant(number), Variant(nip), Variant(unfinished)});
}

} // namespace

TEST_F(RuleInputs, AnEmployeeWithoutAPayCheckOfAPaidMonthIsPricedWhateverOthersPayChecksCount)
{
    // N01, hired 20 March at 150,000 a day, entered after the run with 8 worked days (20-27
    // March, 3 h of overtime each); his GP corrected to 200,000: 8 x 200,000 = 1,600,000 and
    // 8 x 60,000 overtime. The two pay checks of March (1002's and the leaver's) against two
    // employees hired by its end close nothing for him.
    MarchPaidForTheLeaverAnd("1002", "202603-0002");
    Exec("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan, HiredDate) VALUES "
         "('N01', 'Nando', 'HRN', 150000, 20000, 15000, '2026-03-20 00:00:00')");
    for (int day = 20; day <= 27; ++day)
        workedcards::WorkedCard("N01", QDate(2026, 3, day).toString(Qt::ISODate));
    Employee n01;
    ASSERT_TRUE(n01.Load(Variant("N01")));
    n01.SetGP(200000);
    ASSERT_TRUE(n01.Save());
    EXPECT_EQ(MarchPay("N01"), "1600000 + 480000");
    EXPECT_EQ(m_boxes.Count(), 0) << m_boxes.Last().prompt.toStdString();
    // 1002's paid days keep their price.
    EXPECT_EQ(Figures("2026-03-02"), Before);
}

TEST_F(RuleInputs, AnEmployeeWhosePayCheckWasDeletedIsPricedAtHisCorrectedWage)
{
    // The first run paid leaver L01 and N02, hired 25 March; 1002's pay check was deleted
    // to be made again, and his wage corrected to 160,000: 2 and 3 March at 160,000 each,
    // 3 h of overtime (60,000) each.
    MarchPaidForTheLeaverAnd("N02", "202603-0003");
    Exec("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan, HiredDate) VALUES "
         "('N02', 'Nia', 'HRN', 150000, 20000, 15000, '2026-03-25 00:00:00')");
    Employee e;
    ASSERT_TRUE(e.Load(Variant("1002")));
    e.SetGP(160000);
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(MarchPay("1002"), "320000 + 120000");
    EXPECT_EQ(Figures("2026-02-02"), Before);
}

TEST_F(RuleInputs, AStoppedRunsPayChecksKeepNoDayAndTheShiftsNewEndPricesThem)
{
    // March's payroll stopped after 1002's pay check (marked as its unfinished run's); S1
    // then ends at 19:00: 2 March is 1 h of overtime (20,000), 3 March (the working day) 3 h.
    MarchPaidForTheLeaverAnd("1002", "202603-0002", -1);
    Shift s1;
    ASSERT_TRUE(s1.LoadCode("S1"));
    s1.SetTimeOut(TimeOfDay(19));
    ASSERT_TRUE(s1.Save());
    EXPECT_EQ(Figures("2026-03-02"), "11.0833 h, 1 h 20000, 150000 15000");
    EXPECT_EQ(MarchPay("1002"), "300000 + 80000");
}

TEST_F(RuleInputs, APeriodsEndMovedPricesTheUnpaidDaysOfAMonthHoldingAnAdvance)
{
    // B01, monthly 4,500,000: 2 March is 4,500,000 / 31 = 145,161 of March's 31 days. 1002
    // has an advance for March. March's end moved to 5 April: 36 days, 125,000 a day.
    Exec("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan) VALUES ('B01', 'Budi', 'BLN', 4500000, 20000, 15000)");
    workedcards::WorkedCard("B01", "2026-03-02");
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    cardstore::PriceDay(inputs, "B01", QDate(2026, 3, 2));
    ASSERT_EQ(Figures("B01", "2026-03-02"), "9.0833 h, 3 h 60000, 145161 15000");
    Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES "
         "('202603151230', '1002', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00')");
    PeriodId march;
    ASSERT_TRUE(march.LoadByKode("202603"));
    march.SetDateEnd(variant::DateSerial(2026, 4, 5));
    ASSERT_TRUE(march.Save());
    EXPECT_EQ(Figures("B01", "2026-03-02"), "9.0833 h, 3 h 60000, 125000 15000");
    EXPECT_EQ(Figures("2026-03-02"), Before);
}

TEST_F(RuleInputs, ANewPeriodPricesOnlyItsOwnDaysAndANewEmployeeGoesBesideTheGenerator)
{
    // Twelve employees with every day of March worked: April, a new period without a card,
    // queues nothing and prices nothing.
    WorkedMarch();
    PeriodId april;
    april.SetPeriodID(3);
    april.SetKet("202604");
    april.SetDateStart(variant::DateSerial(2026, 4, 1));
    april.SetDateEnd(variant::DateSerial(2026, 4, 30));
    ASSERT_TRUE(april.Save());
    EXPECT_EQ(Count("UpgradeReprice"), 0);
    EXPECT_EQ(m_boxes.Count(), 0);

    // The generator runs over March: a new employee, read by no run, is saved; a wage of an
    // employee it reads is refused whole.
    const RunLock run(rekamor::SharedConnection()->DataSource(), QStringLiteral("202603"), RunLock::Job::Generator);
    ASSERT_TRUE(run.Held());
    Employee hired;
    hired.SetNIP("N03");
    hired.SetNama("Nur");
    hired.SetEmpType("HRN");
    hired.SetGP(150000);
    EXPECT_TRUE(hired.Save());
    EXPECT_EQ(Value("select count(*) from Employee where NIP='N03'").toLong(), 1);
    Employee e;
    ASSERT_TRUE(e.Load(Variant("5001")));
    e.SetGP(160000);
    EXPECT_FALSE(e.Save());
    ExpectRefusal(RunLock::RunningMessage(QStringLiteral("202603"), RunLock::Job::Generator)
                  + "\nGaji dan tarif karyawan NIP 5001 tidak disimpan.");
}

TEST_F(RuleInputs, AWhollyPaidPeriodIsReadAgainOnceAnotherProgramWritesItsPayChecksOrCards)
{
    // S1 to 19:00: February is wholly paid (1002's pay check) and keeps its price.
    Shift s1;
    ASSERT_TRUE(s1.LoadCode("S1"));
    s1.SetTimeOut(TimeOfDay(19));
    ASSERT_TRUE(s1.Save());
    EXPECT_EQ(Figures("2026-02-02"), Before);
    ExpectTold("Periode 202602 sudah dibayar");

    // Another program deletes his February pay check: S1 to 18:00 prices 2 February now,
    // 07:55-18:00 = 10.0833 normal hours and 18:00-20:05 2 hours of overtime, 40,000.
    Exec("DELETE FROM Paycheck WHERE PaycheckNo='P202602-1002'");
    ASSERT_TRUE(s1.LoadCode("S1"));
    s1.SetTimeOut(TimeOfDay(18));
    ASSERT_TRUE(s1.Save());
    EXPECT_EQ(Figures("2026-02-02"), "10.0833 h, 2 h 40000, 150000 15000");
    EXPECT_EQ(m_boxes.Count(), 0);

    // His pay check made again by another program: S1 back to 17:00 keeps February's price
    // (February is found wholly paid again before the save's transaction).
    Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES "
         "('P202602-1002', '1002', '202602', '2026-02-01 00:00:00', '2026-02-28 00:00:00')");
    ASSERT_TRUE(s1.LoadCode("S1"));
    s1.SetTimeOut(TimeOfDay(17));
    ASSERT_TRUE(s1.Save());
    EXPECT_EQ(Figures("2026-02-02"), "10.0833 h, 2 h 40000, 150000 15000");
    ExpectTold("Periode 202602 sudah dibayar");

    // Another program adds a card of 1003, who has no pay check, on 3 February: the working
    // day's end at 19:00 prices it (07:55-19:00, 11.0833 h; 19:00-20:05 1 hour, 20,000),
    // and 1002's paid day keeps its price.
    workedcards::Staff({"1003"});
    workedcards::WorkedCard("1003", "2026-02-03");
    system_variable end;
    ASSERT_TRUE(end.LoadByVarName("JamAkhir"));
    end.SetVarValue("19:00");
    ASSERT_TRUE(end.Save());
    EXPECT_EQ(Figures("1003", "2026-02-03"), "11.0833 h, 1 h 20000, 150000 15000");
    EXPECT_EQ(Figures("2026-02-02"), "10.0833 h, 2 h 40000, 150000 15000");
}

TEST_F(RuleInputs, ANewPeriodOutsideTheGeneratorsDaysGoesBesideItAndAWageItReadsDoesNot)
{
    // The generator runs over March: May, whose dates hold none of March's days, is saved.
    const RunLock run(rekamor::SharedConnection()->DataSource(), QStringLiteral("202603"), RunLock::Job::Generator);
    ASSERT_TRUE(run.Held());
    PeriodId may;
    may.SetPeriodID(3);
    may.SetKet("202605");
    may.SetDateStart(variant::DateSerial(2026, 5, 1));
    may.SetDateEnd(variant::DateSerial(2026, 5, 31));
    EXPECT_TRUE(may.Save());
    EXPECT_EQ(Value("select count(*) from PeriodID where Ket='202605'").toLong(), 1);
    // A wage of an employee the generator reads is still refused whole.
    Employee e;
    ASSERT_TRUE(e.Load(Variant("1002")));
    e.SetGP(160000);
    EXPECT_FALSE(e.Save());
    ExpectRefusal(RunLock::RunningMessage(QStringLiteral("202603"), RunLock::Job::Generator)
                  + "\nGaji dan tarif karyawan NIP 1002 tidak disimpan.");
}

TEST(RuleReadsDeclared, EveryWriterOfAColumnTheCardRuleReadsIsADoor)
{
    // Every record class over a table the rule reads that declares one of its columns is
    // named as its door (its save and delete price the days it changes), and every column
    // declared is the table's.
    const auto declared = [](const QString& table) -> const cardstore::RuleRead* {
        for (const cardstore::RuleRead& read : cardstore::RuleReads())
            if (read.table.compare(table, Qt::CaseInsensitive) == 0)
                return &read;
        return nullptr;
    };
    QSet<QString> doorsSeen;
    for (const QString& progId : automation::RegisteredClasses()) {
        auto record = std::dynamic_pointer_cast<rekamor::BusinessBase>(automation::CreateObject(progId));
        if (!record)
            continue;
        const rekamor::TableDef& def = record->Def();
        const cardstore::RuleRead* read = declared(def.TableName());
        if (!read)
            continue;
        for (const QString& column : read->columns) {
            EXPECT_GE(def.IndexOf(column), 0) << def.ClassName().toStdString() << " lacks " << column.toStdString();
            EXPECT_TRUE(read->doors.contains(def.ClassName()))
                << def.ClassName().toStdString() << " writes " << read->table.toStdString() << "." << column.toStdString()
                << " and is no door of the card rule";
        }
        doorsSeen.insert(def.ClassName());
    }
    for (const cardstore::RuleRead& read : cardstore::RuleReads())
        for (const QString& door : read.doors)
            EXPECT_TRUE(doorsSeen.contains(door)) << door.toStdString() << " is no record class of " << read.table.toStdString();

    // A statement of the programs' own that writes such a table goes through a door too: the
    // ones there are, each with why it is one.
    const QStringList allowed = {
        // the terminal's plan grid: cardstore::SetPlannedShift prices the day (OrderSaved)
        "cardstore/plan.cpp ShiftEmployee",
        // an order's lines take its day, and both days are priced (priceddays::Price)
        "DataObject/Overtime.cpp OvertimeDetail",
        // an employee deleted has no card: his plan rows go with him and price nothing
        "DataObject/Employee.cpp ShiftEmployee",
        // an employee deleted with the clerk's Yes: his overtime lines on unpaid days go with his
        // cards there, and price nothing (cardstore::RemoveUnpaidDaysOfRemoved)
        "cardstore/employeedelete.cpp OvertimeDetail",
        // the run marks, system variables of their own names that the rule does not read
        "cardstore/runlock.cpp system_variable",
    };
    const QDir root(QFileInfo(TempDatabase::schemaPath()).absolutePath() + QStringLiteral("/.."));
    QStringList tables;
    for (const cardstore::RuleRead& read : cardstore::RuleReads())
        tables << read.table;
    const QRegularExpression write(QStringLiteral("(update|insert\\s+into|delete(\\s+\\*)?\\s+from)\\s+\\[?(%1)\\]?[\\s(]")
                                       .arg(tables.join(QLatin1Char('|'))),
                                   QRegularExpression::CaseInsensitiveOption);
    int files = 0;
    for (const char* folder : {"UI", "absensi", "DataObject", "cardstore", "cardrule"}) {
        QDirIterator it(root.filePath(QString::fromLatin1(folder)), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            ++files;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = write.globalMatch(text); m.hasNext();) {
                const QString found = root.relativeFilePath(file.fileName()) + QLatin1Char(' ') + m.next().captured(3);
                EXPECT_TRUE(std::any_of(allowed.begin(), allowed.end(),
                                        [&](const QString& a) { return a.compare(found, Qt::CaseInsensitive) == 0; }))
                    << found.toStdString() << ": writes a table the card rule reads without its door";
            }
        }
    }
    EXPECT_GT(files, 100);
}

TEST_F(RuleInputs, AHireDateSavedAfterThePresenceRunTakesAwayTheGeneratedCardsBeforeItAndNamesThePunchedOnes)
{
    // H10 (HRN, 150,000 a day, 15,000 meal) had no hire date when the presence run made his
    // cards of March, 08:00-17:00 each: 31 days, 4,650,000 + 465,000 meal. February is paid for
    // him (his pay check P202602-H10 holds 1-28 February) and holds a card of the run too.
    Exec("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan) VALUES ('H10', 'Hendra', 'HRN', 150000, 20000, 15000)");
    Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES "
         "('P202602-H10', 'H10', '202602', '2026-02-01 00:00:00', '2026-02-28 00:00:00')");
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    const auto run = [&inputs](const QDate& day) {
        ASSERT_TRUE(cardstore::MakeCard(inputs, cardstore::NewCard{"H10", day, 8 * 3600, 17 * 3600, "", "OUT"}));
    };
    run(QDate(2026, 2, 27));
    for (int day = 1; day <= 31; ++day)
        run(QDate(2026, 3, day));
    const auto march = [] {
        const cardstore::CardSums sums = cardstore::EmployeeCardSums(*rekamor::SharedConnection(), "H10", "T20260301", "T20260331");
        return QStringLiteral("%1 + meal %2").arg(sums.salary, 0, 'f', 0).arg(sums.meal, 0, 'f', 0);
    };
    ASSERT_EQ(march(), "4650000 + meal 465000");

    // Hired on 15 March, the clerk answering Yes to the question of the days before it: the
    // cards of 1-14 March go; 15-31 March is 17 days, 17 x 150,000 = 2,550,000 and 17 x 15,000
    // = 255,000 meal. February's card stays as it was paid.
    EmployeeMaster h10;
    ASSERT_TRUE(h10.Load(Variant("H10")));
    h10.SetHiredDate(variant::DateSerial(2026, 3, 15));
    h10.SaveRules().AnswerRemoval(cardstore::RemovalAnswer::Yes());
    ASSERT_TRUE(h10.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : "");
    EXPECT_EQ(march(), "2550000 + meal 255000");
    EXPECT_EQ(Value("select count(*) from TimeCardHeader where NIP='H10' and TCID<'T20260315'").toLong(), 1);
    EXPECT_EQ(Value("select count(*) from TimeCardDetail where TCID like 'T202603%H10' and TCID<'T20260315'").toLong(), 0);
    EXPECT_EQ(Value("select count(*) from TimeCardHeader where TCID='T20260227H10'").toLong(), 1);
    // February's pay check holds days before the date now typed: named, it and its card stay.
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().prompt.contains(
        "Slip gaji P202602-H10 periode 202602 (01/02/2026 - 28/02/2026) NIP H10 sudah dibuat dan memegang hari sebelum "
        "tanggal masuknya (15/03/2026): slip itu dan 1 kartu absennya di hari-hari itu tetap seperti dibayar."))
        << m_boxes.Last().prompt.toStdString();
    ExpectTold("Tanggal masuk NIP H10 15/03/2026 disimpan: 14 kartu buatan Generate Data Absen sebelum tanggal itu dihapus "
               "(01/03/2026 - 14/03/2026); Generate Slip Gaji tidak membayar hari-hari itu.");

    // His card of 16 March is one he punched; then his hire date is found to be the 17th: the
    // run's card of the 15th goes, the punched one stays and is named.
    Exec("DELETE FROM TimeCardDetail WHERE TCID='T20260316H10'");
    Exec("DELETE FROM TimeCardHeader WHERE TCID='T20260316H10'");
    workedcards::WorkedCard("H10", "2026-03-16");
    h10.SetHiredDate(variant::DateSerial(2026, 3, 17));
    h10.SaveRules().AnswerRemoval(cardstore::RemovalAnswer::Yes());
    ASSERT_TRUE(h10.Save());
    ExpectTold("Tanggal masuk NIP H10 17/03/2026 disimpan: 1 kartu buatan Generate Data Absen sebelum tanggal itu dihapus "
               "(15/03/2026); Generate Slip Gaji tidak membayar hari-hari itu.\n"
               "NIP H10 punya kartu absen sebelum tanggal masuknya (17/03/2026) yang bukan buatan Generate Data Absen: "
               "T20260316H10. Kartu itu tidak dihapus; periksa di Daftar Absensi Karyawan.");
    EXPECT_EQ(Value("select count(*) from TimeCardHeader where NIP='H10' and TCID>='T20260301' and TCID<'T20260317'").toLong(), 1);
    // 17-31 March is 15 run days, and the punched 16th (150,000, 3 h of overtime): 16 days.
    EXPECT_EQ(march(), "2400000 + meal 240000");
}

TEST_F(RuleInputs, AWorkingDayHourIsOneRowReadByItsNameWithoutBlanks)
{
    // A second JamAkhir row is refused, naming the first.
    system_variable second;
    second.SetVarName("JamAkhir");
    second.SetVarValue("19:00");
    EXPECT_FALSE(second.Save());
    const QString first = Value("select id from system_variable where VarName='JamAkhir'").toString();
    ExpectRefusal(QStringLiteral("JamAkhir sudah ada di Sys Variable (id %1, nilai 17:00). Ubah baris itu; satu nama satu "
                                 "baris.")
                      .arg(first));
    EXPECT_EQ(Value("select count(*) from system_variable where VarName like '%JamAkhir%'").toLong(), 1);
    EXPECT_EQ(Figures("2026-03-03"), Before);

    // " JamAkhir" 16:00 typed as the only row: stored as JamAkhir and read. 3 March (no plan)
    // is 07:55-16:00, 8.0833 normal hours, and 16:00-20:05 4 hours of overtime, 80,000.
    m_boxes.ClearCalls();
    Exec("DELETE FROM system_variable WHERE VarName='JamAkhir'");
    system_variable typed;
    typed.SetVarName(" JamAkhir\t");
    typed.SetVarValue("16.00");
    ASSERT_TRUE(typed.Save());
    EXPECT_EQ(Value("select VarName || '=' || VarValue from system_variable where VarName like '%JamAkhir%'").toString(),
              "JamAkhir=16:00");
    EXPECT_EQ(Figures("2026-03-03"), "8.0833 h, 4 h 80000, 150000 15000");

    // A second row an earlier version stored (the upgrade names it): the first, which the rule
    // reads, takes a new value, 17:00 (3 March as before); the second is refused, naming it.
    m_boxes.ClearCalls();
    Exec("INSERT INTO system_variable (Keterangan, VarName, VarValue) VALUES ('Jam selesai kerja', 'JamAkhir', '18:00')");
    const Variant firstId = Value("select min(id) from system_variable where VarName='JamAkhir'");
    system_variable later;
    ASSERT_TRUE(later.Load(Value("select max(id) from system_variable where VarName='JamAkhir'")));
    later.SetVarValue("19:00");
    EXPECT_FALSE(later.Save());
    ExpectRefusal(QStringLiteral("JamAkhir sudah ada di Sys Variable (id %1, nilai 16:00). Ubah baris itu; satu nama satu "
                                 "baris.")
                      .arg(firstId.toString()));
    system_variable read;
    ASSERT_TRUE(read.Load(firstId));
    read.SetVarValue("17:00");
    ASSERT_TRUE(read.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : "");
    EXPECT_EQ(Figures("2026-03-03"), Before);
}

// Every row of system_variable the rule reads, saved with a new value through its door, leaves
// no day the rule reads it on with the price of its old value: 1002's 2 March (planned on S1,
// 08:00-17:00) and 3 March (no plan), both worked 07:55-20:05, stand after the save as a fresh
// pricing gives them. Beside the working day's hours, JamIstirahat (a break's start; here for
// the test alone) is declared a time of day read every day and read by WindowOn on every day,
// planned or not: a break set takes its hour off the window's end. By hand: the window ends at
// 16:00, so each day is 07:55-16:00, 8.0833 normal hours, and 16:00-20:05 4 hours of overtime,
// 80,000 (the 9.0833 h and 3 h, 60,000 of the 17:00 end before).
TEST_F(RuleInputs, EachDeclaredRowSavedPricesEveryDayItIsReadOn)
{
    const cardstore::DeclaredRowAdded declared(QStringLiteral("system_variable"), QStringLiteral("JamIstirahat"),
                                               cardstore::RowKind::TimeOfDay, cardstore::RowReach::EveryDay);
    const cardstore::WindowReadAdded read(QStringLiteral("JamIstirahat"),
                                          [](const cardrule::Window& w, std::optional<int> breakStart) {
                                              cardrule::Window shorter = w;
                                              if (breakStart)
                                                  shorter.end -= 3600;
                                              return shorter;
                                          });
    Exec("INSERT INTO system_variable (Keterangan, VarName, VarValue) VALUES ('Jam istirahat', 'JamIstirahat', '')");
    {
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        for (const int day : {2, 3})
            cardstore::PriceDay(inputs, QStringLiteral("1002"), QDate(2026, 3, day));
    }
    ASSERT_EQ(Figures("2026-03-02"), Before);
    ASSERT_EQ(Figures("2026-03-03"), Before);

    // A value for each declared row that changes what a day it reaches is priced at.
    const std::map<QString, const char*> values = {{"JamAwal", "06:00"}, {"JamAkhir", "16:00"}, {"JamIstirahat", "12:00"}};
    for (const cardstore::RuleRead& table : cardstore::RuleReads()) {
        if (table.table != QLatin1String("system_variable"))
            continue;
        for (const cardstore::DeclaredRow& row : table.rows) {
            SCOPED_TRACE(row.name.toStdString());
            ASSERT_TRUE(values.count(row.name)) << "a declared row without a case here";
            system_variable v;
            if (!v.LoadByVarName(row.name)) {
                v.SetKeterangan(row.name);
                v.SetVarName(row.name);
            }
            v.SetVarValue(QString::fromLatin1(values.at(row.name)));
            ASSERT_TRUE(v.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : "");
            const QString saved = Figures("2026-03-02") + " | " + Figures("2026-03-03");
            {
                cardstore::Inputs inputs(*rekamor::SharedConnection());
                for (const int day : {2, 3})
                    cardstore::PriceDay(inputs, QStringLiteral("1002"), QDate(2026, 3, day));
            }
            EXPECT_EQ(saved, Figures("2026-03-02") + " | " + Figures("2026-03-03"));
        }
    }
    EXPECT_EQ(Figures("2026-03-02"), "8.0833 h, 4 h 80000, 150000 15000");
}

TEST_F(RuleInputs, ASettingRowDeclaredAsReadPricesTheDaysWhenItsSavedOrDeletedAndNoOtherRowDoes)
{
    // UangMakanLibur, a setting the rule would read for every day (not only those without a
    // shift), declared beside the working day's hours; NamaPerusahaan is not read. Each save
    // starts from 1002's cards of 2 March (on S1) and 3 March standing on figures no rule
    // gives (1); a save that prices them gives each his day's wage back, 150,000.
    const cardstore::DeclaredRowAdded declared(QStringLiteral("system_variable"), QStringLiteral("UangMakanLibur"));
    const auto row = [this](const char* name) {
        return Value(QStringLiteral("select id from system_variable where VarName='%1'").arg(QLatin1String(name)));
    };
    const auto edit = [row](const char* name, const char* column, const char* value) {
        return [=] {
            system_variable v;
            EXPECT_TRUE(v.Load(row(name)));
            v.Put(system_variable::Definition().IndexOf(QLatin1String(column)), Variant(value));
            return v.Save();
        };
    };
    const auto removed = [row](const char* name) {
        return [=] {
            system_variable v;
            EXPECT_TRUE(v.Load(row(name)));
            v.Delete();
            return v.Save();
        };
    };
    struct Case {
        const char* what;
        std::function<bool()> save;
        bool priced;
    };
    const Case cases[] = {
        {"its value", edit("UangMakanLibur", "VarValue", "25000"), true},
        {"renamed to a name the rule does not read", edit("UangMakanLibur", "VarName", "UangMakanLama"), true},
        {"a row of another name renamed to it", edit("UangMakanLama", "VarName", " uangmakanlibur "), true},
        {"its description only", edit("UangMakanLibur", "Keterangan", "Uang makan hari libur"), false},
        {"deleted", removed("UangMakanLibur"), true},
        {"deleted in a list", [] { return system_variable().DeleteList("WHERE VarName='UangMakanLibur'"); }, true},
        {"a new row of its name",
         [] {
             system_variable v;
             v.SetVarName("UangMakanLibur");
             v.SetVarValue("25000");
             return v.Save();
         },
         true},
        {"a row the rule does not read", edit("NamaPerusahaan", "VarValue", "PT Sinar Jaya Abadi"), false},
        {"a row the rule does not read, deleted", removed("NamaPerusahaan"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM system_variable WHERE VarName IN ('UangMakanLibur', 'UangMakanLama', 'NamaPerusahaan')");
        Exec("INSERT INTO system_variable (Keterangan, VarName, VarValue) VALUES ('Uang makan libur', 'UangMakanLibur', "
             "'20000'), ('Nama perusahaan', 'NamaPerusahaan', 'PT Sinar Jaya')");
        // The rule reads the first row of a name: a second one is refused (below).
        if (QLatin1String(c.what).startsWith(QLatin1String("a new row")))
            Exec("DELETE FROM system_variable WHERE VarName='UangMakanLibur'");
        if (QLatin1String(c.what).startsWith(QLatin1String("a row of another name renamed")))
            Exec("UPDATE system_variable SET VarName='UangMakanLama' WHERE VarName='UangMakanLibur'");
        Exec("UPDATE TimeCardHeader SET NormalAmount=1 WHERE TCID IN ('T202603021002', 'T202603031002')");
        m_boxes.ClearCalls();
        ASSERT_TRUE(c.save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : "");
        const double wage = c.priced ? 150000 : 1;
        EXPECT_EQ(Value("select NormalAmount from TimeCardHeader where TCID='T202603021002'").toDouble(), wage);
        EXPECT_EQ(Value("select NormalAmount from TimeCardHeader where TCID='T202603031002'").toDouble(), wage);
    }

    // Declared an amount, its value is one or refused in words, a row renamed to it too; a
    // second row of its name is refused, naming the first; nothing is stored.
    Exec("INSERT INTO system_variable (Keterangan, VarName, VarValue) VALUES ('Nama perusahaan', 'NamaPerusahaan', "
         "'PT Sinar Jaya')");
    const auto stored = [this] {
        return Value("select count(*) from system_variable").toString() + ' '
            + Value("select VarValue from system_variable where VarName='UangMakanLibur'").toString() + ' '
            + Value("select VarName from system_variable where VarValue='PT Sinar Jaya'").toString();
    };
    const QString before = stored();
    m_boxes.ClearCalls();
    EXPECT_FALSE(edit("UangMakanLibur", "VarValue", "dua puluh ribu")());
    ExpectRefusal(variant::AmountRefusal(QStringLiteral("UangMakanLibur"), QStringLiteral("dua puluh ribu")));
    EXPECT_FALSE(edit("NamaPerusahaan", "VarName", "UangMakanLibur")());
    ExpectRefusal(QStringLiteral("UangMakanLibur sudah ada di Sys Variable (id %1, nilai 20000). Ubah baris itu; satu nama "
                                 "satu baris.")
                      .arg(row("UangMakanLibur").toString()));
    system_variable second;
    second.SetVarName("UangMakanLibur");
    second.SetVarValue("30000");
    EXPECT_FALSE(second.Save());
    ExpectRefusal(QStringLiteral("UangMakanLibur sudah ada di Sys Variable (id %1, nilai 20000). Ubah baris itu; satu nama "
                                 "satu baris.")
                      .arg(row("UangMakanLibur").toString()));
    EXPECT_EQ(stored(), before);
}

TEST_F(RuleInputs, APayTypeIsStoredAsTheCodeItNamesOrRefused)
{
    Exec("INSERT INTO employee_type (Kode, Keterangan) VALUES ('HRN', 'Harian'), ('MGN', 'Mingguan'), ('BLN', 'Bulanan')");
    Exec("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan) VALUES ('2001', 'Siti', 'HRN', 700000, 20000, 15000)");
    workedcards::WorkedCard("2001", "2026-03-02");
    // Typed " mgn" and a tab: MGN, the weekly wage, 700,000 / 7 = 100,000 a day.
    EmployeeMaster m;
    ASSERT_TRUE(m.Load(Variant("2001")));
    m.SetEmpType(" mgn\t");
    ASSERT_TRUE(m.Save());
    EXPECT_EQ(Value("select EmpType from Employee where NIP='2001'").toString(), "MGN");
    EXPECT_EQ(m.EmpType(), "MGN");
    EXPECT_EQ(Figures("2001", "2026-03-02"), "9.0833 h, 3 h 60000, 100000 15000");

    // A code no row holds is refused, and nothing is stored.
    m_boxes.ClearCalls();
    Employee e;
    ASSERT_TRUE(e.Load(Variant("2001")));
    e.SetEmpType("HARIAN");
    EXPECT_FALSE(e.Save());
    ExpectRefusal("Tipe karyawan (EmpType) 'HARIAN' tidak ada di Daftar Employee Type. Pilih kodenya dari daftar "
                  "(HRN harian, MGN mingguan, BLN bulanan).");
    EXPECT_EQ(Value("select EmpType from Employee where NIP='2001'").toString(), "MGN");
}

namespace {

// A column the card rule reads, changed through a door of its record: the record of `key`
// (a new one when Null; a plan row's and an overtime line's is the fixture's, a system
// variable's its name) takes `value` in the column (and `also` beside it, for a new one),
// after `setup`; the card of employee `nip` on `day` is then priced again.
struct DeclaredChange {
    const char* table;
    const char* column;
    Variant key;
    Variant value;
    std::vector<std::pair<const char*, Variant>> also;
    std::function<void()> setup;
    const char* nip;
    const char* day;
};

Variant TimeAt(const char* time)
{
    return Variant::fromStorageDateText(QStringLiteral("1899-12-30 %1:00").arg(QLatin1String(time)));
}

void Run(const char* sql)
{
    rekamor::SharedConnection()->Execute(QString::fromLatin1(sql));
}

// One case for every column RuleReads declares (a column declared without one fails below).
std::vector<DeclaredChange> DeclaredChanges()
{
    const auto overtimeLine = [] {
        Run("INSERT INTO OvertimeHeader (HeaderId, Tanggal) VALUES ('O20260303', '2026-03-03 00:00:00')");
        Run("INSERT INTO OvertimeDetail (HeaderId, Tanggal, NIP, TimeIn, TimeOut) VALUES ('O20260303', "
            "'2026-03-03 00:00:00', '1002', '1899-12-30 17:00:00', '1899-12-30 19:00:00')");
    };
    const auto staff = [] { workedcards::Staff({"1003"}); };
    std::vector<DeclaredChange> changes = {
        // A new shift that a plan row of 3 March named before it was listed.
        {"Shift", "Code", Variant::null(), Variant("S2"), {{"TimeIn", TimeAt("08:00")}, {"TimeOut", TimeAt("19:00")}},
         [] { Run("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('1002', '2026-03-03 00:00:00', 'S2')"); },
         "1002", "2026-03-03"},
        {"Shift", "TimeIn", Variant("S1"), TimeAt("09:00"), {}, {}, "1002", "2026-03-02"},
        {"Shift", "TimeOut", Variant("S1"), TimeAt("19:00"), {}, {}, "1002", "2026-03-02"},
        // A row of another name becomes the working day's end.
        {"system_variable", "VarName", Variant("JamSelesai"), Variant("JamAkhir"), {},
         [] { Run("UPDATE system_variable SET VarName='JamSelesai', VarValue='16:00' WHERE VarName='JamAkhir'"); },
         "1002", "2026-03-03"},
        {"system_variable", "VarValue", Variant("JamAkhir"), Variant("16:00"), {}, {}, "1002", "2026-03-03"},
        // A new employee whose card was stored before he was listed.
        {"Employee", "NIP", Variant::null(), Variant("1005"),
         {{"Nama", Variant("Dedi")}, {"EmpType", Variant("HRN")}, {"GP", Variant(150000.0)}, {"TMakan", Variant(15000.0)}},
         [] { workedcards::WorkedCard("1005", "2026-03-03"); }, "1005", "2026-03-03"},
        {"Employee", "EmpType", Variant("1002"), Variant("BLN"), {}, {}, "1002", "2026-03-02"},
        {"Employee", "GP", Variant("1002"), Variant(160000.0), {}, {}, "1002", "2026-03-02"},
        {"Employee", "RateOT", Variant("1002"), Variant(25000.0), {}, {}, "1002", "2026-03-02"},
        {"Employee", "TMakan", Variant("1002"), Variant(20000.0), {}, {}, "1002", "2026-03-02"},
        {"Employee", "HiredDate", Variant("1002"), Variant(variant::DateSerial(2026, 3, 1)), {}, {}, "1002", "2026-03-02"},
        // The day a plan row named before it changed.
        {"ShiftEmployee", "NIP", Variant::null(), Variant("1003"), {}, staff, "1002", "2026-03-02"},
        {"ShiftEmployee", "Tgl", Variant::null(), Variant(variant::DateSerial(2026, 3, 4)), {}, {}, "1002", "2026-03-02"},
        {"ShiftEmployee", "ShiftCode", Variant::null(), Variant(""), {}, {}, "1002", "2026-03-02"},
        {"OvertimeDetail", "NIP", Variant::null(), Variant("1003"), {}, [=] { overtimeLine(); staff(); }, "1002", "2026-03-03"},
        {"OvertimeDetail", "Tanggal", Variant::null(), Variant(variant::DateSerial(2026, 3, 4)), {}, overtimeLine, "1002",
         "2026-03-03"},
        {"OvertimeDetail", "TimeIn", Variant::null(), TimeAt("18:00"), {}, overtimeLine, "1002", "2026-03-03"},
        {"OvertimeDetail", "TimeOut", Variant::null(), TimeAt("20:00"), {}, overtimeLine, "1002", "2026-03-03"},
        {"PeriodID", "DateStart", Variant(2), Variant(variant::DateSerial(2026, 3, 2)), {}, {}, "1002", "2026-03-02"},
        {"PeriodID", "DateEnd", Variant(2), Variant(variant::DateSerial(2026, 3, 30)), {}, {}, "1002", "2026-03-02"},
    };
    return changes;
}

struct DeclaredDoor {
    QString table, column, door;
};

std::vector<DeclaredDoor> DeclaredDoors()
{
    std::vector<DeclaredDoor> doors;
    for (const cardstore::RuleRead& read : cardstore::RuleReads())
        for (const QString& door : read.doors)
            for (const QString& column : read.columns)
                doors.push_back(DeclaredDoor{read.table, column, door});
    return doors;
}

class DeclaredColumns : public RuleInputs, public ::testing::WithParamInterface<DeclaredDoor> {};

} // namespace

TEST_P(DeclaredColumns, EveryDeclaredColumnChangedThroughItsDoorPricesTheDay)
{
    const DeclaredDoor& d = GetParam();
    const std::vector<DeclaredChange> changes = DeclaredChanges();
    const auto found = std::find_if(changes.begin(), changes.end(), [&d](const DeclaredChange& c) {
        return d.table.compare(QLatin1String(c.table), Qt::CaseInsensitive) == 0
            && d.column.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0;
    });
    ASSERT_NE(found, changes.end()) << d.table.toStdString() << "." << d.column.toStdString()
                                    << " is declared as read by the card rule: give it a case here";
    const DeclaredChange& c = *found;
    if (c.setup)
        c.setup();
    // The day's card stands on figures no rule gives, so its pricing shows.
    const QString tcid = workedcards::CardOf(QLatin1String(c.nip), QLatin1String(c.day));
    Exec("UPDATE TimeCardHeader SET NormalAmount=1, OTAmount=1 WHERE TCID=?", {Variant(tcid)});
    m_boxes.ClearCalls();

    auto record = std::dynamic_pointer_cast<rekamor::BusinessBase>(automation::CreateObject(d.door));
    ASSERT_TRUE(record) << d.door.toStdString();
    const rekamor::TableDef& def = record->Def();
    Variant key = c.key;
    const QString table = QLatin1String(c.table);
    if (table == "system_variable")
        key = Value(QStringLiteral("select id from system_variable where VarName='%1'").arg(c.key.toString()));
    else if (table == "ShiftEmployee")
        key = Value("select LineNumber from ShiftEmployee where Tgl like '2026-03-02%'");
    else if (table == "OvertimeDetail")
        key = Value("select id from OvertimeDetail");
    if (!key.isNull() && !key.isEmpty()) {
        ASSERT_TRUE(record->Load(key)) << key.toString().toStdString();
    }
    record->Put(def.IndexOf(d.column), c.value);
    for (const auto& [column, value] : c.also)
        record->Put(def.IndexOf(QLatin1String(column)), value);
    ASSERT_TRUE(record->Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : "");
    EXPECT_NE(Value(QStringLiteral("select NormalAmount from TimeCardHeader where TCID='%1'").arg(tcid)).toDouble(), 1.0);
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    EXPECT_EQ(cardstore::PriceDay(inputs, QLatin1String(c.nip), QDate::fromString(QLatin1String(c.day), Qt::ISODate)).written,
              0);
}

INSTANTIATE_TEST_SUITE_P(RuleReads, DeclaredColumns, ::testing::ValuesIn(DeclaredDoors()),
                         [](const ::testing::TestParamInfo<DeclaredDoor>& info) {
                             return (info.param.door + QLatin1Char('_') + info.param.column).toStdString();
                         });
