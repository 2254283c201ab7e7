// The payroll run and its tax procedures on a real database: the pay checks of a small
// staff with attendance, allowances, PTKP and PPh 21 over the brackets, the refusals,
// a run that cannot finish, and runs that meet (in one program and in two).

#include "test_payroll_program.h"
#include "test_screens_support.h"

#include "Employee.h"
#include "PPH.h"
#include "Paycheck.h"
#include "ado/recordset.h"
#include "bpph21.h"
#include "payroll/cpaycheck.h"
#include "paycheckmatch.h"

#include "shell/statusbar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QProgressBar>
#include <QThread>
#include <cstdio>

using namespace screentest;
using variant::Currency;
using variant::Variant;

namespace {

Currency Cur(double v)
{
    return Currency::fromDouble(v);
}

class PayrollRun : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        Execute("INSERT INTO PeriodID (PeriodID, Tanggal, DateStart, DateEnd, Status, Ket) VALUES "
                "(1, '2006-05-31 00:00:00', '2006-05-01 00:00:00', '2006-05-31 00:00:00', '1', '200605'),"
                "(2, '2006-06-30 00:00:00', '2006-06-01 00:00:00', '2006-06-30 00:00:00', '1', '200606')");
        Execute("INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 1100000), ('K/0', 900000), ('O''Neil', 5)");
        // The brackets of today's law: 0-50M 5%, 50M-250M 15%, 250M-500M 25%, above 30%.
        Brackets({{"1", 0, 50e6, 0.05}, {"2", 50e6, 250e6, 0.15}, {"3", 250e6, 500e6, 0.25}, {"4", 500e6, 1e12, 0.30}});
    }
    void TearDown() override
    {
        ScreenFixture::TearDown();
    }

    void Execute(const char* sql) { ScreenFixture::Execute(QString::fromUtf8(sql)); }

    struct Bracket {
        const char* kode;
        double low, high, rate;
    };
    void Brackets(const std::vector<Bracket>& rows)
    {
        Execute("DELETE FROM PPH");
        for (const Bracket& b : rows)
            ScreenFixture::Execute(QStringLiteral("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES (?,?,?,?)"),
                                   {QString::fromLatin1(b.kode), b.low, b.high, float(b.rate)});
    }

    void AddEmployee(const QString& nip, const QString& status, double gp, std::vector<double> allowances = {},
                     double bjabatan = 0, double incentive = 0, const QString& type = QStringLiteral("BLN"))
    {
        allowances.resize(4, 0.0);   // TJabatan, TKesehatan, TLain, TTransport
        ScreenFixture::Execute(
            QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, GP, TJabatan, TKesehatan, TLain, TTransport, "
                           "BJabatanG, Incentive, Dept, Divisi, EmpLevel, Position, EmpType, AccountInfo, TMakan) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,'PRD','D1','L1','Operator',?,?, 99)"),
            {nip, QStringLiteral("Nama ") + nip, status, gp, allowances[0], allowances[1], allowances[2], allowances[3],
             bjabatan, incentive, type, QStringLiteral("ACC-") + nip});
    }
    void AddCard(const QString& day, const QString& nip, const QString& status, double normal, int otHours,
                 double otAmount, double meal)
    {
        ScreenFixture::Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, "
                                              "OTAmount, Status, TotalUangMakan) VALUES (?,?,8,?,?,?,?,?)"),
                               {QStringLiteral("T") + day + nip, nip, int32_t(otHours), normal, otAmount, status, meal});
    }

    // The stored pay check of an employee in a period, column by column.
    QMap<QString, Variant> Stored(const QString& nip, const QString& period = QStringLiteral("200605"))
    {
        ado::Recordset rs;
        rs.Open(QStringLiteral("select * from Paycheck where EmployeeID=? and PayPeriod=?"),
                *gConnect->ConnnectionObject(), ado::adOpenKeyset, ado::adLockReadOnly, -1, {nip, period});
        QMap<QString, Variant> row;
        if (!rs.Eof())
            for (int i = 0; i < rs.Fields().Count(); ++i)
                row.insert(rs.Fields()[i].Name(), rs.Fields()[i].Value());
        return row;
    }
};

TEST_F(PayrollRun, TaxOverTheBracketsLayerByLayer)
{
    struct Case {
        double amount, tax;
    };
    // The rates count as typed although the table keeps them in single precision:
    // 200M at 15 % is 30,000,000.
    const Case cases[] = {
        {0, 0},
        {-100000, 0},                         // nothing taxable, no tax (and never a negative one)
        {1234567, 61728},                     // 61,728.35
        {50e6, 2500000},                      // exactly the first layer
        {50e6 + 0.0001, 2500000},             // the ten-thousandth taxed at 15 %, rounded away
        {250e6, 2500000 + 30000000},          // second layer 200M wide (HighValue - LowValue)
        {300e6, 2500000 + 30000000 + 12500000},
        {600e6, 2500000 + 30000000 + 62500000 + 30000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPPh21(Cur(c.amount)), Cur(c.tax)) << c.amount;

    // Halves go to the even neighbour, layer by layer; beyond the last row the last rate.
    Brackets({{"A", 0, 100, 0.5}, {"B", 100, 1000, 0.25}});
    const Case halves[] = {{1, 0}, {3, 2}, {102, 50}, {106, 52}, {2000, 50 + 225 + 250}};
    for (const Case& c : halves)
        EXPECT_EQ(GetPPh21(Cur(c.amount)), Cur(c.tax)) << c.amount;

    // The rows are taken in the text order of Kode.
    Brackets({{"2", 100, 1000, 0.25}, {"10", 0, 100, 0.5}});
    EXPECT_EQ(GetPPh21(Cur(106)), Cur(50 + 2));

    // No brackets, or a bracket without its rate: an error for the caller.
    Brackets({});
    EXPECT_THROW(GetPPh21(Cur(10)), variant::VbError);
    Execute("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 100, NULL)");
    EXPECT_THROW(GetPPh21(Cur(10)), variant::VbError);
}

TEST_F(PayrollRun, RatesCountAsTypedHoweverTheyWereStored)
{
    // One bracket up to a trillion, its rate stored three ways: typed on the bracket
    // record, written as a plain REAL, and as files written before hold it (the single's
    // binary value, 0.15000000596... for 15 %). Each is the typed rate to the rupiah.
    struct Case {
        const char* typed;
        double amount, tax;
    };
    const Case cases[] = {
        {"0.05", 60e6, 3e6},                 // binary 0.0500000007: 3,000,000.04
        {"0.15", 200e6, 30e6},               // binary 0.1500000060: 30,000,001.19
        {"0.25", 1e12, 250e9},               // exact in binary too
        {"0.3", 4.5e9, 1.35e9},              // binary 0.3000000119: 1,350,000,053.64
        {"0.35", 1e12, 350e9},               // binary 0.3499999940: 349,999,994,039.54
        {"0.075", 123456789, 9259259},       // 9,259,259.175
    };
    for (const Case& c : cases) {
        const float single = QString::fromLatin1(c.typed).toFloat();
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(std::string(c.typed) + " stored way " + std::to_string(way));
            Execute("DELETE FROM PPH");
            if (way == 0) {
                PPH bracket;
                bracket.SetKode(QStringLiteral("1"));
                bracket.SetDataByName(QStringLiteral("HighValue"), Variant("1000000000000"));
                bracket.SetDataByName(QStringLiteral("PercentValue"), Variant(c.typed));
                ASSERT_TRUE(bracket.Save());
            } else {
                const double stored = way == 1 ? QString::fromLatin1(c.typed).toDouble() : double(single);
                ScreenFixture::Execute(QStringLiteral("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) "
                                                      "VALUES ('1', 0, 1e12, ?)"),
                                       {stored});
            }
            EXPECT_EQ(GetPPh21(Cur(c.amount)), Cur(c.tax));
            TaxTables tables;
            EXPECT_EQ(tables.PPh21(Cur(c.amount)), Cur(c.tax));
        }
    }
    // What the bracket record writes is the typed decimal, and it loads as typed.
    EXPECT_EQ(rekamor::GetSQLValue(QStringLiteral("select PercentValue from PPH")).toDouble(), 0.075);
    PPH loaded;
    ASSERT_TRUE(loaded.Load(QStringLiteral("1")));
    EXPECT_EQ(loaded.GetDataByName(QStringLiteral("PercentValue")).toString(), QStringLiteral("0.075"));
}

TEST_F(PayrollRun, PtkpOfAMaritalStatus)
{
    EXPECT_EQ(GetPTKP(QStringLiteral("TK")), Cur(1100000));
    EXPECT_EQ(GetPTKP(QStringLiteral("k/0")), Cur(900000));   // codes compare without case
    EXPECT_EQ(GetPTKP(QStringLiteral("XX")), Cur(0));
    EXPECT_EQ(GetPTKP(QString()), Cur(0));
    EXPECT_EQ(GetPTKP(QStringLiteral("O'Neil")), Cur(5));    // a quote is part of the code
    EXPECT_EQ(GetPTKP(QStringLiteral("x' or '1'='1")), Cur(0));
    EXPECT_EQ(GetPTKP(QStringLiteral(" k/0 ")), Cur(900000));   // blanks and tabs around a code do not count
    EXPECT_EQ(GetPTKP(QStringLiteral("\tK/0")), Cur(900000));
    EXPECT_EQ(GetPTKP(QStringLiteral("K/0\t ")), Cur(900000));
    EXPECT_TRUE(SameMarital(QStringLiteral("\tk/0 "), QStringLiteral("K/0")));
    EXPECT_FALSE(SameMarital(QStringLiteral("K/0"), QStringLiteral("K0")));
    // The code a text names, as the table holds it; none for a text that names no row.
    EXPECT_EQ(PTKPCode(QStringLiteral(" k/0 ")), QStringLiteral("K/0"));
    EXPECT_EQ(PTKPCode(QStringLiteral("K/0\t")), QStringLiteral("K/0"));
    EXPECT_EQ(PTKPCode(QStringLiteral("O'Neil")), QStringLiteral("O'Neil"));
    EXPECT_EQ(PTKPCode(QStringLiteral("K/9")), QString());
    EXPECT_EQ(PTKPCode(QString()), QString());
}

TEST_F(PayrollRun, OnePayCheckPerEmployeeWithAttendanceAllowancesAndTax)
{
    AddEmployee("E01", "TK", 3000000, {500000, 100000, 50000, 200000}, 100000, 150000);
    AddEmployee("E02", "K/0", 40e6);
    AddEmployee("E03", "TK", 300e6);
    AddEmployee("E04", "K/0", 500000);
    AddCard("20060502", "E01", "OUT", 100000, 2, 30000, 20000);
    AddCard("20060503", "E01", "N", 100000, 0, 0, 20000);
    AddCard("20060504", "E01", "A", 0, 0, 0, 0);
    AddCard("20060505", "E01", "IJINP", 0, 0, 0, 0);
    AddCard("20060506", "E01", "SDSK", 0, 0, 0, 0);
    AddCard("20060601", "E01", "OUT", 100000, 5, 99000, 20000);   // another period

    CPayCheck().AutoGenerated(QStringLiteral("200605"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Selesai di generate, selanjutnya anda bisa lihat di Daftar Slip Gaji "
                                                  "untuk diperbaiki apabila diperlukan."));
    EXPECT_EQ(boxes.Last().buttons, int(ui::vbInformation));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 4);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // E01: gross = 3,000,000 + 850,000 allowances + 40,000 meals + 30,000 overtime + 150,000
    const auto e1 = Stored("E01");
    const QMap<QString, Variant> expected{
        {"PaycheckNo", "200605-0001"}, {"AccountNo", "ACC-E01"}, {"Dept", "PRD"}, {"Divisi", "D1"},
        {"EmpLevel", "L1"}, {"Position", "Operator"}, {"PayType", "BLN"}, {"Marital", "TK"},
        {"PayPeriod", "200605"}, {"PayDate", "2006-05-31 00:00:00"}, {"PeriodStart", "2006-05-01 00:00:00"},
        {"PeriodEnd", "2006-05-31 00:00:00"}, {"DayIN", 2}, {"DayAlpha", 1}, {"DayIjinP", 1}, {"DaySDSK", 1},
        {"DayIjinK", 0}, {"DaySTSK", 0}, {"OTHour", 2}, {"TMakan", 40000}, {"WageOverTime", 30000},
        {"Salary", 3000000}, {"GrossIncome", 4070000}, {"PTKP", 1100000}, {"PKP", 2870000},
        {"PPH21Terutang", 143500}, {"PPH21Pemerintah", 0}, {"PPH21Dibayar", 143500}, {"TotalPotongan", 143500},
        {"NetIncome", 3926500}, {"Jamsostek", 0}, {"SignAccount", 0}, {"UnpaidLeave", 0}, {"SC", 0},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        ASSERT_TRUE(e1.contains(it.key())) << it.key().toStdString();
        const Variant& v = e1[it.key()];
        if (it.key().contains(QLatin1String("Date")) || it.key().startsWith(QLatin1String("Period")))
            EXPECT_EQ(v.toStorageDateText(), it.value().toString()) << it.key().toStdString();
        else if (it.value().type() == Variant::Type::String)
            EXPECT_EQ(v.toString(), it.value().toString()) << it.key().toStdString();
        else
            EXPECT_EQ(v.toDouble(), it.value().toDouble()) << it.key().toStdString();
    }
    EXPECT_TRUE(e1["tpph"].isNull());

    // The tax figures over the brackets and marital statuses.
    struct Case {
        const char* nip;
        const char* number;
        double gross, ptkp, pkp, owed, government, paid, deductions, net;
    };
    const Case cases[] = {
        // K/0 below the government base: the government bears the tax of 50,000.
        {"E02", "200605-0002", 40e6, 900000, 39.1e6, 1955000, 2500, 1952500, 1952500, 40e6 - 1952500},
        // TK: PKP 298,900,000 over three layers: 2,500,000 + 30,000,000 + 12,225,000; the
        // government's base lies below the PTKP: no share
        {"E03", "200605-0003", 300e6, 1100000, 298.9e6, 44725000, 0, 44725000, 44725000, 300e6 - 44725000},
        // below the PTKP: nothing owed, nothing deducted
        {"E04", "200605-0004", 500000, 900000, -400000, 0, 2500, 0, 0, 500000},
    };
    for (const Case& c : cases) {
        const auto row = Stored(QString::fromLatin1(c.nip));
        SCOPED_TRACE(c.nip);
        EXPECT_EQ(row["PaycheckNo"].toString(), QString::fromLatin1(c.number));
        EXPECT_EQ(row["Salary"].toDouble(), c.gross);   // no allowances, attendance or incentive
        EXPECT_EQ(row["GrossIncome"].toDouble(), c.gross);
        EXPECT_EQ(row["PTKP"].toDouble(), c.ptkp);
        EXPECT_EQ(row["PKP"].toDouble(), c.pkp);
        EXPECT_EQ(row["PPH21Terutang"].toDouble(), c.owed);
        EXPECT_EQ(row["PPH21Pemerintah"].toDouble(), c.government);
        EXPECT_EQ(row["PPH21Dibayar"].toDouble(), c.paid);
        EXPECT_EQ(row["TotalPotongan"].toDouble(), c.deductions);
        EXPECT_EQ(row["NetIncome"].toDouble(), c.net);
    }
    // Without cards in the period every attendance figure is 0, the salary the full base wage.
    for (const char* field : {"DayIN", "DayAlpha", "OTHour", "TMakan", "WageOverTime"})
        EXPECT_EQ(Stored("E02")[QString::fromLatin1(field)].toDouble(), 0) << field;
}

TEST_F(PayrollRun, DailyAndWeeklyStaffArePaidTheDaysOnTheirCards)
{
    // HRN at 172,000 a day: 22 worked days and 8 absent ones are 22 x 172,000 = 3,784,000.
    // MGN at 1,330,000 a week: 21 days at 190,000 (a seventh) are 3,990,000.
    // BLN: the monthly base wage 7,850,000, whatever the cards carry.
    AddEmployee("D1", "TK", 172000, {}, 0, 0, "HRN");
    AddEmployee("W1", "TK", 1330000, {}, 0, 0, "mgn");
    AddEmployee("M1", "TK", 7850000, {}, 0, 0, "BLN");
    for (int d = 1; d <= 30; ++d) {
        const QString day = QStringLiteral("200605%1").arg(d, 2, 10, QLatin1Char('0'));
        AddCard(day, "D1", d <= 22 ? "OUT" : "A", d <= 22 ? 172000 : 0, 0, 0, 0);
        if (d <= 21)
            AddCard(day, "W1", "OUT", 190000, 0, 0, 0);
        AddCard(day, "M1", "OUT", 253226, 0, 0, 0);
    }
    CPayCheck().AutoGenerated(QStringLiteral("200605"));
    ASSERT_EQ(boxes.Count(), 1);
    struct Case { const char* nip; double salary; };
    for (const Case& c : {Case{"D1", 3784000}, Case{"W1", 3990000}, Case{"M1", 7850000}}) {
        const auto row = Stored(QString::fromLatin1(c.nip));
        EXPECT_EQ(row["Salary"].toDouble(), c.salary) << c.nip;
        EXPECT_EQ(row["GrossIncome"].toDouble(), c.salary) << c.nip;   // nothing else paid
        EXPECT_EQ(row["NetIncome"].toDouble(), c.salary - row["TotalPotongan"].toDouble()) << c.nip;
    }
}

TEST_F(PayrollRun, RefusesAGeneratedPeriodAnUnregisteredCodeAndATextThatIsNoPeriodCode)
{
    AddEmployee("E01", "TK", 1000000);
    // The period holds E01's pay check: everyone it pays is paid.
    Execute("INSERT INTO Paycheck (EmployeeID, PayPeriod, PaycheckNo) VALUES ('E01', '200605', 'x')");
    // A registered period whose Keterangan is no year and month is refused as well.
    Execute("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
            "(3, '2025-07-01 00:00:00', '2025-07-31 00:00:00', 'Juli 2025'), (4, NULL, NULL, '200613')");
    const auto noCode = [](const char* code) {
        return QStringLiteral("Kode periode \"%1\" bukan tahun dan bulan (yyyymm, bulan 01-12), \n"
                              "Tolong cek setting periode ").arg(QString::fromUtf8(code));
    };
    struct Case {
        QString code, says;
    };
    const Case cases[] = {
        {"200605", "Periode tersebut sudah ada data \nTidak bisa diteruskan ?"},
        {"200607", "Periode tersebut belum terdaftar, \nTolong cek setting periode "},
        {"Juli 2025", noCode("Juli 2025")},
        {"200613", noCode("200613")},
        {"200600", noCode("200600")},
        {"200699", noCode("200699")},
        {"20065", noCode("20065")},
        {"2006050", noCode("2006050")},
        {"2006-5", noCode("2006-5")},
        {"", noCode("")},
        {"200605' or '1'='1", noCode("200605' or '1'='1")},
    };
    for (const Case& c : cases) {
        boxes.ClearCalls();
        CPayCheck().AutoGenerated(c.code);
        ASSERT_EQ(boxes.Count(), 1) << c.code.toStdString();
        EXPECT_EQ(boxes.Last().prompt, c.says);
        EXPECT_EQ(boxes.Last().buttons, int(ui::vbExclamation));
        EXPECT_TRUE(boxes.Last().title.isEmpty());
        EXPECT_EQ(Count(QStringLiteral("Paycheck")), 1);
    }

    // Another period goes; run again, it is refused.
    boxes.ClearCalls();
    CPayCheck().AutoGenerated(QStringLiteral("200606"));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 2);
    CPayCheck().AutoGenerated(QStringLiteral("200606"));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("Periode tersebut sudah ada data")));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 2);
}

TEST_F(PayrollRun, NoEmployeesStillFinishes)
{
    CPayCheck().AutoGenerated(QStringLiteral("200605"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("Selesai di generate")));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 0);
}

TEST_F(PayrollRun, ARunThatCannotFinishLeavesNoPayCheckAndNamesTheEmployee)
{
    struct Case {
        const char* what;
        const char* breakIt;   // makes the fourth employee's pay check fail (E04, status K/1)
        const char* mendIt;
        const char* stopsAt;   // the employee named
        const char* why;       // a piece of the reason shown
    };
    const Case cases[] = {
        {"a save refused (a lock held by the terminal)",
         "CREATE TRIGGER refuse BEFORE INSERT ON Paycheck WHEN NEW.EmployeeID = 'E04' "
         "BEGIN SELECT RAISE(ABORT, 'database is locked by the terminal'); END",
         "DROP TRIGGER refuse", "NIP E04 (Nama E04)", "database is locked by the terminal"},
        {"a PTKP row without its amount", "UPDATE PTKP SET ptkp = NULL WHERE marital = 'K/1'",
         "UPDATE PTKP SET ptkp = 1300000 WHERE marital = 'K/1'", "NIP E04 (Nama E04)", "'K/1'"},
        {"a bracket table with a gap (E01 is the first with tax to pay)",
         "UPDATE PPH SET LowValue = 60000000 WHERE Kode = '2'", "UPDATE PPH SET LowValue = 50000000 WHERE Kode = '2'",
         "NIP E01 (Nama E01)", "Lapisan PPh 21 '2'"},
        // A value beyond the range of an amount names the table's row that holds it.
        {"a bracket's HighValue beyond an amount's range", "UPDATE PPH SET HighValue = 1e15 WHERE Kode = '4'",
         "UPDATE PPH SET HighValue = 1000000000000 WHERE Kode = '4'", "NIP E01 (Nama E01)",
         "Angka terlalu besar: HighValue di lapisan PPh 21 '4' (tabel PPH)"},
        {"a PTKP beyond an amount's range", "UPDATE PTKP SET ptkp = 1e15 WHERE marital = 'K/1'",
         "UPDATE PTKP SET ptkp = 1300000 WHERE marital = 'K/1'", "NIP E04 (Nama E04)",
         "Angka terlalu besar: ptkp = 1E+15 di PTKP status kawin 'K/1' (tabel PTKP)"},
        // A rate beyond 1 is a percent taken for a factor: named before anyone is paid, never
        // 500 % withheld.
        {"a rate stored as a percent (5 for 5 %): nothing is begun", "UPDATE PPH SET PercentValue = 5 WHERE Kode = '1'",
         "UPDATE PPH SET PercentValue = 0.05 WHERE Kode = '1'", "PPH 1: PercentValue 5",
         "Tarif PPh 21 berikut lebih dari 1 (tarif diisi pecahan: 5 % diisi 0.05)"},
        {"a rate typed in the millions of millions: nothing is begun", "UPDATE PPH SET PercentValue = 1e15 WHERE Kode = '1'",
         "UPDATE PPH SET PercentValue = 0.05 WHERE Kode = '1'", "PPH 1: PercentValue", "Perbaiki tarifnya di tabel PPH"},
        // An amount no pay check holds, stored before the doors refused it, is named before
        // anyone is paid: a wage, and a card's amount.
        {"a wage beyond what a pay check holds: nothing is begun",
         "UPDATE Employee SET GP = 999999999999999 WHERE NIP = 'E05'", "UPDATE Employee SET GP = 2000000 WHERE NIP = 'E05'",
         "NIP E05 (Nama E05): GP 999,999,999,999,999", "lebih dari yang bisa ditampung slip gaji (paling banyak 9,999,999,999,999)"},
        // An amount below zero, stored before the records refused one, is named before anyone
        // is paid: never a negative salary, net or tax under "Selesai".
        {"a wage, a meal allowance and an overtime rate below zero: nothing is begun",
         "UPDATE Employee SET GP = -150000, TMakan = -25000, RateOT = -30000 WHERE NIP = 'E05'",
         "UPDATE Employee SET GP = 2000000, TMakan = 99, RateOT = NULL WHERE NIP = 'E05'",
         "NIP E05 (Nama E05): GP -150,000, TMakan -25,000, RateOT -30,000", "tidak boleh negatif"},
        {"a PTKP below zero: nothing is begun", "UPDATE PTKP SET ptkp = -5000 WHERE marital = 'TK'",
         "UPDATE PTKP SET ptkp = 1100000 WHERE marital = 'TK'", "PTKP TK: ptkp -5,000", "tidak boleh negatif"},
        {"a UMR below zero: nothing is begun", "INSERT INTO UMR (Amount, Code, Description) VALUES (-5000, 'JKT', 'Jakarta')",
         "DELETE FROM UMR", "UMR JKT: Amount -5,000", "di tabel PTKP, UMR atau PPH"},
        {"a tax rate below zero: nothing is begun", "UPDATE PPH SET PercentValue = -0.05 WHERE Kode = '1'",
         "UPDATE PPH SET PercentValue = 0.05 WHERE Kode = '1'", "PPH 1: PercentValue -0.05", "tidak boleh negatif"},
        {"a card's amount below zero: nothing is begun",
         "INSERT INTO TimeCardHeader (TCID, NIP, NormalAmount, OTAmount, Status) VALUES ('T20060510E03', 'E03', -50000, 0, 'N')",
         "DELETE FROM TimeCardHeader WHERE TCID = 'T20060510E03'",
         "kartu absen T20060510E03 (NIP E03): NormalAmount -50,000", "tidak boleh negatif"},
        {"a card's amount beyond what a pay check holds: nothing is begun",
         "INSERT INTO TimeCardHeader (TCID, NIP, NormalAmount, OTAmount, Status) VALUES ('T20060510E03', 'E03', 1e17, 0, 'N')",
         "DELETE FROM TimeCardHeader WHERE TCID = 'T20060510E03'",
         "kartu absen T20060510E03 (NIP E03): NormalAmount 100,000,000,000,000,000", "Perbaiki jumlahnya"},
        {"an employee without a base wage: nothing is begun", "UPDATE Employee SET GP = NULL WHERE NIP = 'E05'",
         "UPDATE Employee SET GP = 2000000 WHERE NIP = 'E05'", "NIP E05 (Nama E05)", "GP"},
        // Stored before the employee record refused such a code: no pay check with a PTKP of 0.
        {"an employee whose marital status names no PTKP row: nothing is begun",
         "UPDATE Employee SET Status = 'K/9' WHERE NIP = 'E05'", "UPDATE Employee SET Status = 'TK' WHERE NIP = 'E05'",
         "NIP E05 (Nama E05)",
         "NIP E05 (Nama E05): status perkawinan \"K/9\" tidak ada di tabel PTKP"},
        {"an employee without a marital status", "UPDATE Employee SET Status = NULL WHERE NIP = 'E03'",
         "UPDATE Employee SET Status = 'TK' WHERE NIP = 'E03'", "NIP E03 (Nama E03)",
         "NIP E03 (Nama E03): status perkawinan kosong"},
    };
    Execute("INSERT INTO PTKP (marital, ptkp) VALUES ('K/1', 1300000)");
    for (int i = 1; i <= 6; ++i)
        AddEmployee(QStringLiteral("E0%1").arg(i), i == 4 ? "K/1" : "TK", 2000000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Execute(c.breakIt);
        boxes.ClearCalls();
        CPayCheck().AutoGenerated(QStringLiteral("200605"));
        EXPECT_EQ(Count(QStringLiteral("Paycheck")), 0);
        // One box: the run's own, no library box before it.
        ASSERT_EQ(boxes.Count(), 1) << boxes.Calls()[0].prompt.toStdString();
        const QString said = boxes.Last().prompt;
        EXPECT_TRUE(said.startsWith(QLatin1String("Generate slip gaji periode 200605 dibatalkan"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.stopsAt))) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.why))) << said.toStdString();
        EXPECT_EQ(boxes.Last().buttons, int(ui::vbCritical));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        // Once the cause is mended the period runs whole.
        Execute(c.mendIt);
        boxes.ClearCalls();
        CPayCheck().AutoGenerated(QStringLiteral("200605"));
        EXPECT_EQ(Count(QStringLiteral("Paycheck")), 6);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("Selesai di generate")));
        Execute("DELETE FROM Paycheck");
    }
}

// An older file's daily employee whose wage was stored below zero, his cards priced with it:
// the run names him and his wage before it writes anything (his cards follow his wage once it
// is mended, so they are not listed one by one), and pays no one a salary of -450,000.
TEST_F(PayrollRun, AStoredNegativeWageIsNamedAndNothingIsPaid)
{
    AddEmployee("G1", "TK", -150000, {}, 0, 0, "HRN");
    AddEmployee("G2", "TK", 150000, {}, 0, 0, "HRN");
    for (const char* day : {"20060502", "20060503", "20060504"}) {
        AddCard(QString::fromLatin1(day), "G1", "OUT", -150000, 0, 0, 0);
        AddCard(QString::fromLatin1(day), "G2", "OUT", 150000, 0, 0, 0);
    }
    CPayCheck().AutoGenerated(QStringLiteral("200605"));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 0);
    ASSERT_EQ(boxes.Count(), 1);
    const QString said = boxes.Last().prompt;
    EXPECT_TRUE(said.startsWith(QLatin1String("Generate slip gaji periode 200605 dibatalkan"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("NIP G1 (Nama G1): GP -150,000"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("kartu absen T"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("G2"))) << said.toStdString();
    EXPECT_EQ(boxes.Last().buttons, int(ui::vbCritical));

    // His wage mended and his days priced with it: 3 x 150,000 each.
    Execute("UPDATE Employee SET GP = 150000 WHERE NIP = 'G1'");
    Execute("UPDATE TimeCardHeader SET NormalAmount = 150000 WHERE NIP = 'G1'");
    boxes.ClearCalls();
    CPayCheck().AutoGenerated(QStringLiteral("200605"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("Selesai di generate"))) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Stored(QStringLiteral("G1"))["Salary"].toDouble(), 450000.0);
    EXPECT_EQ(Stored(QStringLiteral("G2"))["Salary"].toDouble(), 450000.0);
}

// A pay check made again from fewer worked days than it was paid for, with a deduction typed
// on it: the run pays it as it adds up, a net below zero, and says so in its closing words.
TEST_F(PayrollRun, APayCheckMadeAgainWithANetBelowZeroIsNamed)
{
    AddEmployee("D1", "TK", 150000, {}, 0, 0, "HRN");
    for (const char* day : {"20060502", "20060503", "20060504"})
        AddCard(QString::fromLatin1(day), "D1", "OUT", 150000, 0, 0, 0);
    CPayCheck().AutoGenerated(QStringLiteral("200605"));
    ASSERT_EQ(Stored(QStringLiteral("D1"))["NetIncome"].toDouble(), 450000.0);
    {
        Paycheck pay;
        ASSERT_TRUE(pay.Load(Stored(QStringLiteral("D1"))["SalaryNo"]));
        pay.SetPotonganLain(400000);
        ASSERT_TRUE(pay.Save());
    }
    // Two of his days were absent after all: one worked day, 150,000, less 400,000.
    Execute("UPDATE TimeCardHeader SET Status = 'A', NormalAmount = 0 WHERE TCID IN ('T20060503D1', 'T20060504D1')");
    boxes.ClearCalls();
    boxes.Queue(ui::vbYes);
    CPayCheck().AutoGenerated(QStringLiteral("200605"));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(Stored(QStringLiteral("D1"))["Salary"].toDouble(), 150000.0);
    EXPECT_EQ(Stored(QStringLiteral("D1"))["NetIncome"].toDouble(), -250000.0);
    EXPECT_TRUE(boxes.Last().prompt.contains(
        QLatin1String("1 slip gaji bergaji atau bergaji bersih kurang dari 0 (potongannya lebih dari gaji kotornya):\n"
                      "200605-0001 (NIP D1): gaji 150,000, gaji bersih -250,000\n")))
        << boxes.Last().prompt.toStdString();
    EXPECT_EQ(boxes.Last().buttons, int(ui::vbExclamation));
}

TEST_F(PayrollRun, RefusesAPeriodWhoseDaysMeetAPaidPeriod)
{
    AddEmployee("E01", "TK", 2000000);
    CPayCheck().AutoGenerated(QStringLiteral("200605"));   // pays 1 to 31 May 2006
    ASSERT_EQ(Count(QStringLiteral("Paycheck")), 1);
    Execute("INSERT INTO PeriodID (PeriodID, Ket) VALUES (3, '200607')");
    struct Case {
        const char* start;
        const char* end;
        bool meets;
    };
    const Case cases[] = {
        {"2006-04-01", "2006-04-30", false},   // the month before
        {"2006-04-01", "2006-05-01", true},    // shares 1 May
        {"2006-05-10", "2006-05-20", true},    // inside May
        {"2006-04-01", "2006-06-30", true},    // around May
        {"2006-05-31", "2006-06-30", true},    // shares 31 May
        {"2006-06-01", "2006-06-30", false},   // the month after
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        ScreenFixture::Execute(QStringLiteral("UPDATE PeriodID SET DateStart=?, DateEnd=? WHERE PeriodID=3"),
                               {QString::fromLatin1(c.start) + QStringLiteral(" 00:00:00"),
                                QString::fromLatin1(c.end) + QStringLiteral(" 00:00:00")});
        boxes.ClearCalls();
        CPayCheck().AutoGenerated(QStringLiteral("200607"));
        ASSERT_EQ(boxes.Count(), 1);
        if (c.meets) {
            // The pay check that pays the days is named, and where to mend it.
            EXPECT_EQ(boxes.Last().prompt,
                      QStringLiteral("Tanggal periode 200607 bertumpuk dengan slip gaji 200605-0001 (periode 200605, "
                                     "5/1/2006 s/d 5/31/2006), yang sudah membayar hari periode ini.\nPerbaiki tanggal "
                                     "slip gaji itu atau hapus di Daftar Slip Gaji; bila tanggal periodenya yang salah, "
                                     "perbaiki di Proses Transaksi > Daftar Periode."));
            EXPECT_EQ(boxes.Last().buttons, int(ui::vbExclamation));
        } else {
            EXPECT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("Selesai di generate")));
        }
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Paycheck where PayPeriod='200607'")).toLong(), c.meets ? 0 : 1);
        Execute("DELETE FROM Paycheck WHERE PayPeriod='200607'");
    }
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 1);
}

TEST_F(PayrollRun, ACardCountsForTheEmployeeItsNipNamesAndIsListedWhenItsIdNamesAnother)
{
    AddEmployee("E01", "TK", 3000000);
    AddEmployee("E02", "TK", 3000000);
    AddCard("20060502", "E01", "OUT", 100000, 2, 30000, 20000);
    // Moved from E02 to E01: the id still ends with E02, the NIP column names E01.
    ScreenFixture::Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, "
                                          "OTAmount, Status, TotalUangMakan) VALUES "
                                          "('T20060503E02', 'E01', 8, 1, 100000, 15000, 'OUT', 20000), "
                                          "('T20060504-2E01', 'E01', 8, 0, 100000, 0, 'A', 0)"));
    CPayCheck().AutoGenerated(QStringLiteral("200605"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt,
              QStringLiteral("Selesai di generate, selanjutnya anda bisa lihat di Daftar Slip Gaji untuk diperbaiki apabila "
                             "diperlukan.\n\n1 kartu absen yang TCID-nya menyebut NIP lain dihitung untuk NIP di kolom "
                             "NIP-nya:\nT20060503E02 (NIP E01)"));
    // E01: two days in, one absent; meals 20,000 + 20,000; overtime 2 + 1 hours paid
    // 30,000 + 15,000. Gross 3,000,000 + 40,000 + 45,000 = 3,085,000; PKP after the PTKP of
    // 1,100,000 is 1,985,000; 5 % of it is 99,250; net 3,085,000 - 99,250 = 2,985,750.
    // (Before, the moved card counted for nobody: gross 3,050,000, tax 97,500, net 2,952,500.)
    const auto e1 = Stored("E01");
    EXPECT_EQ(e1["DayIN"].toLong(), 2);
    EXPECT_EQ(e1["DayAlpha"].toLong(), 1);
    EXPECT_EQ(e1["OTHour"].toLong(), 3);
    EXPECT_EQ(e1["TMakan"].toDouble(), 40000);
    EXPECT_EQ(e1["WageOverTime"].toDouble(), 45000);
    EXPECT_EQ(e1["GrossIncome"].toDouble(), 3085000);
    EXPECT_EQ(e1["PKP"].toDouble(), 1985000);
    EXPECT_EQ(e1["PPH21Terutang"].toDouble(), 99250);
    EXPECT_EQ(e1["NetIncome"].toDouble(), 2985750);
    // E02 has no card of its own: nothing is counted twice.
    const auto e2 = Stored("E02");
    EXPECT_EQ(e2["DayIN"].toLong(), 0);
    EXPECT_EQ(e2["GrossIncome"].toDouble(), 3000000);
}

// A day with cards on several sheets counts in one counter, taken from its cards in the
// day's order: the main sheet's card first, then the further sheets by their number
// (sheet -2 before sheet -10), whatever order their ids sort in.
TEST_F(PayrollRun, ADaysLeaveCardsCountInTheDaysOrderOfItsSheets)
{
    AddEmployee("H05", "TK", 3000000);
    AddEmployee("1001", "TK", 3000000);
    AddCard("20060502", "H05", "IJINSP", 0, 0, 0, 0);      // the main sheet's card: IJINSP
    AddCard("20060502-2", "H05", "IJINP", 0, 0, 0, 0);
    AddCard("20060503-10", "H05", "IJINP", 0, 0, 0, 0);
    AddCard("20060503-2", "H05", "STSK", 0, 0, 0, 0);      // sheet -2 before sheet -10: STSK
    AddCard("20060504-1", "H05", "IJINP", 0, 0, 0, 0);
    AddCard("20060504", "H05", "OUT", 0, 0, 0, 0);         // a worked card: DayIN
    AddCard("20060505", "1001", "IJINSP", 0, 0, 0, 0);     // T200605051001 after T20060505-21001
    AddCard("20060505-2", "1001", "IJINP", 0, 0, 0, 0);
    CPayCheck().AutoGenerated(QStringLiteral("200605"));
    ASSERT_EQ(boxes.Count(), 1);
    ASSERT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("Selesai di generate"))) << boxes.Last().prompt.toStdString();
    struct Case {
        const char* nip;
        int in, ijinP, ijinK, stsk;
    };
    for (const Case& c : {Case{"H05", 1, 0, 1, 1}, Case{"1001", 0, 0, 1, 0}}) {
        SCOPED_TRACE(c.nip);
        const auto row = Stored(QString::fromLatin1(c.nip));
        EXPECT_EQ(row["DayIN"].toLong(), c.in);
        EXPECT_EQ(row["DayIjinP"].toLong(), c.ijinP);
        EXPECT_EQ(row["DayIjinK"].toLong(), c.ijinK);
        EXPECT_EQ(row["DaySTSK"].toLong(), c.stsk);
        EXPECT_EQ(row["DayAlpha"].toLong() + row["DaySDSK"].toLong(), 0);
        // 3,000,000 less 5 % of the 1,900,000 above the PTKP of 1,100,000: 2,905,000.
        EXPECT_EQ(row["NetIncome"].toDouble(), 2905000);
    }
    // The finder of stale pay checks counts the days as the run did.
    EXPECT_TRUE(cardstore::MismatchedPayChecks(*gConnect->ConnnectionObject(), QStringLiteral("200605")).isEmpty());
}

TEST_F(PayrollRun, ASecondStartDuringARunIsRefused)
{
    for (int i = 1; i <= 4; ++i)
        AddEmployee(QStringLiteral("E0%1").arg(i), "TK", 1000000);
    // The menu reached while the run lets the message loop run: the same period, then
    // another; and a screen whose library call fails meanwhile keeps the library's box.
    QStringList nested;
    QTimer menu;
    QObject::connect(&menu, &QTimer::timeout, [&] {
        menu.stop();
        for (const char* code : {"200605", "200606"}) {
            const int before = boxes.Count();
            CPayCheck().AutoGenerated(QString::fromLatin1(code));
            nested << (boxes.Count() > before ? boxes.Last().prompt : QString());
        }
        const int before = boxes.Count();
        EXPECT_FALSE(Employee().LoadList(QStringLiteral(" where NoSuchColumn = 1")));
        nested << (boxes.Count() > before ? boxes.Last().prompt : QString());
    });
    menu.start(0);
    CPayCheck().AutoGenerated(QStringLiteral("200605"));
    ASSERT_EQ(nested.size(), 3);
    EXPECT_EQ(nested[0], QStringLiteral("Periode tersebut sudah ada data \nTidak bisa diteruskan ?"));
    EXPECT_TRUE(nested[1].startsWith(QLatin1String("Generate slip gaji periode 200605 sedang berjalan"))) << nested[1].toStdString();
    EXPECT_TRUE(nested[2].startsWith(QLatin1String("Error Number:"))) << nested[2].toStdString();
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("Selesai di generate")));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Paycheck where PayPeriod='200605'")).toLong(), 4);
    EXPECT_EQ(Value(QStringLiteral("select count(distinct EmployeeID) from Paycheck")).toLong(), 4);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Paycheck where PayPeriod='200606'")).toLong(), 0);
}

// Another program's run of a period: started by TwoProgramsRunOnePeriod (and the killed
// runs of test_payroll_interrupted.cpp), it works on the file PAYROLL_RUN_DB names, starts
// once the file
// PAYROLL_RUN_GO exists and prints every message box it shows.
TEST_F(PayrollRun, DISABLED_RunOfAnotherProgram)
{
    const QString go = ConnectAsTheOtherProgram();
    ASSERT_FALSE(go.isEmpty());
    std::printf("READY\n");
    std::fflush(stdout);
    WaitForGo(go, 30000);
    CPayCheck().AutoGenerated(QStringLiteral("200605"));
    PrintBoxes(boxes);
}

TEST_F(PayrollRun, TwoProgramsRunOnePeriod)
{
    for (int i = 1; i <= 8; ++i)
        AddEmployee(QStringLiteral("E0%1").arg(i), "TK", 1000000);
    const QString go = QDir(db.folder()).filePath(QStringLiteral("go"));
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < 2; ++i)
        programs.push_back(StartPayrollProgram(db.path(), go));
    // Both programs stand ready; then they start together, as two clerks would.
    for (auto& p : programs)
        ASSERT_TRUE(WaitUntilReady(*p));
    QFile(go).open(QIODevice::WriteOnly);
    QStringList said;
    for (auto& p : programs) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0);
        said << ReadBoxes(*p);
    }
    // One run finished, the other was refused: while the first went on, or after it; one
    // pay check per employee.
    said.sort();
    ASSERT_EQ(said.size(), 2) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(said[0] == QLatin1String("Generate slip gaji periode 200605 sedang berjalan di program lain. Tunggu sampai selesai.")
                || said[0].startsWith(QLatin1String("Periode tersebut sudah ada data")))
        << said[0].toStdString();
    EXPECT_TRUE(said[1].startsWith(QLatin1String("Selesai di generate")));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 8);
    EXPECT_EQ(Value(QStringLiteral("select count(distinct EmployeeID) from Paycheck")).toLong(), 8);
}

TEST_F(PayrollRun, ProgressShowsInTheStatusBar)
{
    for (int i = 1; i <= 3; ++i)
        AddEmployee(QStringLiteral("E%1").arg(i), "TK", 1000000);
    // The message loop turns at the run's first step: from there on every move of the bar
    // is seen.
    QList<int> seen;
    QTimer watch;
    watch.setSingleShot(true);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* bar = gMainForm->findChild<QProgressBar*>()) {
            seen << bar->value();
            QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) { seen << value; });
        }
    });
    watch.start(0);
    CPayCheck().AutoGenerated(QStringLiteral("200605"));
    EXPECT_EQ(seen, (QList<int>{0, 33, 67, 100, 0}));
    EXPECT_EQ(gMainForm->sbStatusBar->Panel(1)->text(), QStringLiteral("Loading Data..."));
}

} // namespace
