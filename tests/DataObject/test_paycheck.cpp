// The pay checks: the record's columns and their conversions, the table Paycheck
// with its database-numbered key and sorted list, and the employee's child list.

#include "fixture.h"
#include "test_payroll_codes.h"
#include "testdb.h"

#include "Employee.h"
#include "Paycheck.h"
#include "bpph21.h"
#include "paycheckparts.h"

#include <functional>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using rekamor::Variant;
using VT = Variant::Type;

namespace {

const QStringList kFieldNames = {
    "PaycheckNo", "EmployeeID", "Dept", "Divisi", "EmpLevel", "AccountNo", "PayDate", "PeriodStart", "PeriodEnd",
    "PayPeriod", "PayType", "Position", "SalaryNo", "BJabatanG", "DayAlpha", "DayIjinK", "DayIjinP", "DayIN",
    "DaySDSK", "DaySTSK", "GrossIncome", "Incentive", "Jamsostek", "LoanInstallment", "Marital", "NetIncome",
    "OTHour", "PKP", "PotonganLain", "PPH21Dibayar", "PPH21Pemerintah", "PPH21Terutang", "PTKP", "Salary", "SC",
    "SignAccount", "TJabatan", "TKesehatan", "TLain", "TMakan", "TotalPotongan", "TTransport", "UnpaidLeave",
    "WageOverTime", "Nama",
};
// The record's columns.
const int kColumns = int(kFieldNames.size());

// A pay check as the payroll run writes one.
std::shared_ptr<Paycheck> NewPaycheck(const QString& no, const QString& nip, const QString& period = "202401")
{
    auto p = std::make_shared<Paycheck>();
    p->SetPaycheckNo(no);
    p->SetEmployeeID(nip);
    p->SetPayPeriod(period);
    p->SetMarital("TK/0");
    return p;
}

class PaycheckTest : public RekamorTest {
protected:
    // The periods the pay checks pay, as Daftar Periode holds them, and the tax tables every
    // save works the pay check's tax from (TK/0 4,500,000; 5 % up to 50,000,000).
    void SetUp() override
    {
        RekamorTest::SetUp();
        Exec("INSERT INTO PTKP (marital, ptkp) VALUES ('TK/0', 4500000)");
        Exec("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 50000000, 0.05), "
             "('2', 50000000, 250000000, 0.15)");
        Exec("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
             "(1, '2024-01-01 00:00:00', '2024-01-31 00:00:00', '202401'), "
             "(2, '2024-02-01 00:00:00', '2024-02-29 00:00:00', '202402'), "
             "(3, '2024-03-01 00:00:00', '2024-03-31 00:00:00', '202403')");
        // The employees the pay checks name.
        Exec("INSERT INTO Employee (NIP, Nama, Status, EmpType) VALUES ('A001', 'Ani', 'TK/0', 'BLN'), "
             "('A002', 'Budi', 'TK/0', 'BLN'), ('77', 'Tujuh', 'TK/0', 'BLN'), ('O''Brien', 'Obi', 'TK/0', 'BLN'), "
             "('1001', 'Hadi', 'TK/0', 'BLN'), ('B50', 'Bagus', 'TK/0', 'BLN')");
    }
    void InsertRow(const QString& no, const QString& nip, const QString& period = "202401")
    {
        Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, Marital) VALUES (?, ?, ?, 'TK/0')",
             {Variant(no), Variant(nip), Variant(period)});
    }
};

} // namespace

TEST(PaycheckRecord, NewPaycheckHoldsItsColumnsClearedInFieldOrder)
{
    auto created = std::dynamic_pointer_cast<Paycheck>(automation::CreateObject("Rekamor.Paycheck"));
    ASSERT_TRUE(created);
    Paycheck& p = *created;
    EXPECT_TRUE(p.IsNew());
    EXPECT_FALSE(p.IsDirty() || p.IsDeleted());
    EXPECT_TRUE(p.IsValid());
    ASSERT_EQ(p.GetFieldCount(), kColumns);
    PayCheckList list;
    EXPECT_EQ(list.ClassName(), QStringLiteral("PayCheckList"));
    ASSERT_EQ(list.GetFieldCount(), kColumns);
    for (int i = 0; i < kColumns; ++i) {
        SCOPED_TRACE(kFieldNames[i].toStdString());
        EXPECT_EQ(p.GetFieldName(i + 1), kFieldNames[i]);
        EXPECT_EQ(list.GetFieldName(i + 1), kFieldNames[i]);
        const Variant v = p.GetData(i + 1);
        switch (v.type()) {
        case VT::String: EXPECT_EQ(v.toString(), QString()); break;
        case VT::Date: EXPECT_EQ(v.toDate().value, variant::NoDate); break;
        default: EXPECT_EQ(v.toDouble(), 0.0);
        }
    }
    EXPECT_EQ(p.GetFieldName(0), QString());
    EXPECT_EQ(p.GetFieldName(kColumns + 1), QString());
    EXPECT_EQ(p.GetData(kColumns + 1).toString(), QString());

    // The types the screens and the grid receive.
    const std::vector<std::pair<int, VT>> types = {
        {1, VT::String}, {7, VT::Date}, {8, VT::Date}, {9, VT::Date}, {13, VT::Long}, {14, VT::Double},
        {15, VT::Long}, {20, VT::Long}, {25, VT::String}, {27, VT::Long}, {34, VT::Double}, {44, VT::Double}};
    for (const auto& [field, type] : types)
        EXPECT_EQ(p.GetData(field).type(), type) << field;
}

// Every column of the pay check is declared once as a part of it: a column added without its
// line, or a line naming no column, fails here. What the employee gives names a column of
// his record, what the cards give a sum of them; the parts the pay check's sum reads are
// amounts of the record.
TEST(PaycheckRecord, EveryColumnIsDeclaredOnceAsAPartOfThePayCheck)
{
    QStringList declared;
    for (const cardstore::PayCheckPart& part : cardstore::PayCheckParts()) {
        SCOPED_TRACE(part.column);
        declared << part.Column();
        const int field = Paycheck::Definition().IndexOf(part.Column());
        ASSERT_GE(field, 0);
        if (part.employeeColumn) {
            EXPECT_GE(Employee::Definition().IndexOf(QString::fromLatin1(part.employeeColumn)), 0);
        }
        EXPECT_EQ(part.card != cardstore::CardValue::None,
                  part.source == cardstore::PartSource::Cards || part.source == cardstore::PartSource::EmployeeOrCards);
        EXPECT_EQ(part.employeeColumn != nullptr,
                  part.source == cardstore::PartSource::Employee || part.source == cardstore::PartSource::EmployeeOrCards);
        if (part.IsAmount()) {
            EXPECT_EQ(Paycheck::Definition().FieldAt(field).type, rekamor::FieldType::Double);
        }
    }
    // Named plainly: a column of the record without its line (a note such as Catatan needs
    // one too, as data the clerk types), a line naming no column, a column with two lines.
    const QStringList columns = Paycheck::Definition().FieldNames();
    QStringList missing, twice;
    for (const QString& column : columns) {
        if (!declared.contains(column))
            missing << column;
        else if (declared.count(column) > 1)
            twice << column;
    }
    EXPECT_TRUE(missing.isEmpty()) << "columns of Paycheck without their line in cardstore::PayCheckParts() "
                                      "(cardstore/paycheckparts.cpp): "
                                   << missing.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(twice.isEmpty()) << "columns with more than one line in cardstore::PayCheckParts(): "
                                 << twice.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(declared.size(), columns.size());
}

// A monthly employee hired within the period is paid the days he was employed, rounded once
// as a day's price rounds (cardrule::DayPrice); by hand: 3,100,000 over 31 days is 100,000 a day.
TEST(PaycheckSalary, AMonthlyEmployeeIsPaidTheDaysFromHisHireDate)
{
    const QDate march1(2026, 3, 1), march31(2026, 3, 31), april1(2026, 4, 1), april30(2026, 4, 30);
    struct C { double gp; QDate hired, first, last; double salary; int days; };
    for (const C& c : {
             C{3100000, QDate(2026, 3, 20), march1, march31, 1200000, 12},    // 3,100,000 x 12 / 31
             C{3100000, QDate(2026, 3, 10), march1, march31, 2200000, 22},    // x 22 / 31
             C{3100000, QDate(2026, 4, 25), april1, april30, 620000, 6},      // x 6 / 30
             C{3100000, QDate(2026, 3, 31), march1, march31, 100000, 1},      // his last day only
             C{3100000, march1, march1, march31, 3100000, 31},                // hired on the first day
             C{3100000, QDate(2019, 7, 1), march1, march31, 3100000, 31},     // hired years before
             C{3100000, QDate(), march1, march31, 3100000, 31},               // no hire date
             C{3100000, QDate(1899, 12, 30), march1, march31, 3100000, 31},   // the base day: none
             C{3100000, april1, march1, march31, 0, 0},                       // hired after the period
             C{4500000, QDate(2026, 3, 20), march1, march31, 1741935, 12},    // 54,000,000 / 31 = 1,741,935.48
             C{45, QDate(2026, 3, 2), march1, QDate(2026, 3, 2), 22, 1},      // 22.5: to the even neighbour
             C{47, QDate(2026, 3, 2), march1, QDate(2026, 3, 2), 24, 1},      // 23.5
             // A period across two months, 21 March - 20 April (31 days), hired 10 April: 11 days.
             C{3100000, QDate(2026, 4, 10), QDate(2026, 3, 21), QDate(2026, 4, 20), 1100000, 11},
         }) {
        EXPECT_EQ(cardstore::EmployedShare(c.gp, c.hired, c.first, c.last), c.salary) << c.gp << " " << c.hired.toString().toStdString();
        EXPECT_EQ(cardstore::EmployedDays(c.hired, c.first, c.last), c.days) << c.hired.toString().toStdString();
    }
}

TEST(PaycheckRecord, DataSourceWritesConvertByTheColumnsType)
{
    struct Case {
        const char* field;
        Variant in;
        int error;        // 0: the write succeeds
        Variant stored;
    };
    const std::vector<Case> cases = {
        // A count of days is a whole number: a fraction is refused in words, never rounded.
        {"DayAlpha", Variant(2.5), rekamor::ErrSaveRefused, Variant()},
        {"DayAlpha", Variant(3.0), 0, Variant(int32_t(3))},
        {"OTHour", Variant("12"), 0, Variant(int32_t(12))},
        {"OTHour", Variant(int32_t(40000)), 0, Variant(int32_t(40000))},   // a period's overtime sum of any size
        {"DayIN", Variant(2147483648.0), variant::ErrOverflow, Variant()},
        {"Salary", Variant("1,500"), 0, Variant(1500.0)},
        {"Salary", Variant("lima"), variant::ErrTypeMismatch, Variant()},
        {"PPH21Terutang", Variant(), 0, Variant(0.0)},
        {"SalaryNo", Variant(int16_t(7)), 0, Variant(int32_t(7))},
        {"PayDate", Variant(), 0, Variant(variant::Date{0.0})},
        {"PayDate", Variant("1/31/2024"), 0, Variant(variant::DateSerial(2024, 1, 31))},
        {"PayDate", Variant::null(), variant::ErrInvalidUseOfNull, Variant()},
        {"Marital", Variant(int32_t(1)), 0, Variant("1")},
        {"Marital", Variant::null(), variant::ErrInvalidUseOfNull, Variant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Paycheck p;
        const Variant before = p.GetDataByName(c.field);
        if (c.error) {
            ExpectVbError(c.error, [&] { p.SetDataByName(c.field, c.in); });
            EXPECT_FALSE(p.IsDirty());
            EXPECT_TRUE(p.GetDataByName(c.field).equals(before));
        } else {
            p.SetData(int32_t(kFieldNames.indexOf(c.field)) + 1, c.in);
            EXPECT_TRUE(p.IsDirty());
            EXPECT_TRUE(p.GetDataByName(c.field).equals(c.stored)) << p.GetDataByName(c.field).toString();
        }
    }

    // Names are written only in their own case, read in any; unknown names do nothing.
    Paycheck p;
    for (const char* name : {"marital", "MARITAL", "nama", "tpph"})
        p.SetDataByName(name, Variant("K1"));
    EXPECT_FALSE(p.IsDirty());
    p.SetDataByName("Marital", Variant("K1"));
    EXPECT_EQ(p.GetDataByName("marital").toString(), QStringLiteral("K1"));
    EXPECT_TRUE(p.GetDataByName("tpph").isEmpty());
}

TEST_F(PaycheckTest, APayCheckOfAPeriodDaftarPeriodeDoesNotHoldIsRefusedAndWritesNothing)
{
    auto p = NewPaycheck("209912-0001", "A001", "209912");
    p->SetSalary(6000000);   // tax to pay
    EXPECT_FALSE(p->Save());
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().prompt, QStringLiteral("Periode \"209912\" slip gaji 209912-0001 belum terdaftar di Daftar "
                                                    "Periode, \nTolong cek setting periode. Tidak bisa disimpan."));
    EXPECT_EQ(Count("Paycheck"), 0);
    // Its period registered, but no tax brackets to work its tax from: refused, saying why.
    Exec("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES (9, '2099-12-01 00:00:00', '2099-12-31 00:00:00', "
         "'209912')");
    Exec("DELETE FROM PPH");
    EXPECT_FALSE(p->Save());
    EXPECT_EQ(m_boxes.Last().prompt, QStringLiteral("Pajak slip gaji 209912-0001 tidak bisa dihitung: Tabel PPH belum berisi "
                                                    "lapisan PPh 21.\nPerbaiki tabel PTKP / PPH dulu. Tidak bisa "
                                                    "disimpan."));
    EXPECT_EQ(Count("Paycheck"), 0);
    // With them, it is stored.
    Exec("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 50000000, 0.05)");
    EXPECT_TRUE(p->Save());
    EXPECT_EQ(Count("Paycheck"), 1);
}

// A new pay check refused after its save worked out its dates, figures and code (its
// deductions beyond its gross) is left exactly as the clerk typed it, whichever way it is
// saved; corrected, it is stored with every figure worked out.
TEST_F(PaycheckTest, ANewPayCheckRefusedAfterItsFiguresWereWorkedOutIsLeftAsTyped)
{
    for (const bool lettingGo : {false, true}) {
        SCOPED_TRACE(lettingGo ? "let go" : "kept");
        Exec("DELETE FROM Paycheck");
        auto p = NewPaycheck("202401-0001", "A001");
        p->SetMarital(" tk/0");   // stored as ptkp holds it once saved
        p->SetSalary(3000000);
        p->SetJamsostek(3500000);
        std::vector<Variant> typed;
        for (int f = 0; f < kColumns; ++f)
            typed.push_back(p->Value(f));
        const int boxes = m_boxes.Count();
        EXPECT_FALSE(lettingGo ? p->SaveAndLetGo(true) : p->Save());
        ASSERT_EQ(m_boxes.Count(), boxes + 1);
        EXPECT_EQ(m_boxes.Last().prompt, QStringLiteral("Slip gaji 202401-0001: potongan (Jamsostek 3,500,000) lebih besar "
                                                        "dari gaji kotor 3,000,000; gaji bersih jadi -500,000.\nPerbaiki "
                                                        "potongannya. Tidak bisa disimpan."));
        EXPECT_EQ(Count("Paycheck"), 0);
        for (int f = 0; f < kColumns; ++f)
            EXPECT_TRUE(variant::SameValue(p->Value(f), typed[size_t(f)])) << kFieldNames[f];
        EXPECT_TRUE(p->IsNew() && p->IsDirty() && !p->HasStoredKey());

        // 3,000,000 gross less 100,000: PKP 3,000,000 - 4,500,000 owes no tax, net 2,900,000.
        p->SetJamsostek(100000);
        ASSERT_TRUE(lettingGo ? p->SaveAndLetGo(true) : p->Save());
        EXPECT_EQ(Value("select Marital from Paycheck").toString(), QStringLiteral("TK/0"));
        const auto amount = [this](const char* column) {
            return Value(QStringLiteral("select %1 from Paycheck").arg(QLatin1String(column))).toDouble();
        };
        EXPECT_EQ(amount("GrossIncome"), 3000000.0);
        EXPECT_EQ(amount("PTKP"), 4500000.0);
        EXPECT_EQ(amount("PKP"), -1500000.0);
        EXPECT_EQ(amount("PPH21Dibayar"), 0.0);
        EXPECT_EQ(amount("TotalPotongan"), 100000.0);
        EXPECT_EQ(amount("NetIncome"), 2900000.0);
        EXPECT_EQ(Value("select PeriodStart from Paycheck").toDate().value, variant::DateSerial(2024, 1, 1).value);
    }
}

TEST_F(PaycheckTest, SaveInsertsUnderTheDatabasesNumberAndUpdatesThatRowAfterwards)
{
    auto p = NewPaycheck("202401-0001", "A001");
    p->SetPayDate(variant::DateSerial(2024, 1, 31));
    p->SetSalary(4500000.5);
    p->SetSalaryNo(99);   // the database numbers the row, whatever the record holds
    ASSERT_TRUE(p->Save());
    const int32_t no = Value("select SalaryNo from Paycheck").toLong();
    EXPECT_EQ(p->SalaryNo(), no);
    EXPECT_EQ(p->OldKey().toLong(), no);
    EXPECT_FALSE(p->IsNew() || p->IsDirty());
    EXPECT_TRUE(Value("select tpph from Paycheck").isNull());
    // Empty texts are stored as empty texts, not Null.
    EXPECT_EQ(Value("select count(*) from Paycheck where Dept = ''").toLong(), 1);

    // A typed deduction: the totals follow. Gross 4,500,000.5 less the PTKP of 4,500,000:
    // 0.5 taxed at 5 % rounds to no tax; deductions 322,500.5; net 4,177,500.
    p->SetJamsostek(322500.5);
    p->SetSalaryNo(int32_t(no + 50));
    ASSERT_TRUE(p->Save());
    EXPECT_EQ(Count("Paycheck"), 1);
    EXPECT_EQ(p->SalaryNo(), no);
    EXPECT_EQ(Value("select NetIncome from Paycheck").toDouble(), 4177500.0);

    Paycheck loaded;
    ASSERT_TRUE(loaded.Load(Variant(no)));
    for (int f = 1; f <= kColumns; ++f)
        EXPECT_TRUE(loaded.GetData(f).equals(p->GetData(f))) << kFieldNames[f - 1];
    EXPECT_FALSE(loaded.IsNew() || loaded.IsDirty());

    // Deleted through the record; a second save of the marked record writes nothing. No run
    // makes it again (A001 has no hire date and no card): it goes with the clerk's Yes.
    loaded.AnswerRemoval(cardstore::RemovalAnswer::Yes());
    loaded.Delete();
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(Count("Paycheck"), 0);
    EXPECT_TRUE(loaded.IsDeleted());
    EXPECT_TRUE(loaded.Save());
    EXPECT_EQ(m_boxes.Count(), 0);

    // A row removed meanwhile by another program stays removed: the save is refused.
    p->SetDept("PRD");
    EXPECT_FALSE(p->Save());
    EXPECT_EQ(Count("Paycheck"), 0);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().prompt, QStringLiteral("Slip gaji 202401-0001 (NIP A001) sudah dihapus program lain; buka lagi."));
}

// A pay check saved by a long job that lets go of it: stored whole under the database's
// number, which the record holds; saved again after all, it still writes only what changed
// and still refuses a row removed meanwhile.
TEST_F(PaycheckTest, APayCheckSavedAndLetGoHoldsItsNumberAndStillRefusesARowRemovedMeanwhile)
{
    auto p = NewPaycheck("202401-0001", "A001");
    p->SetPayDate(variant::DateSerial(2024, 1, 31));
    p->SetSalary(4500000.5);
    ASSERT_TRUE(p->SaveAndLetGo(true));
    const int32_t no = Value("select SalaryNo from Paycheck").toLong();
    EXPECT_GT(no, 0);
    EXPECT_EQ(p->SalaryNo(), no);
    EXPECT_FALSE(p->IsNew() || p->IsDirty());
    Paycheck loaded;
    ASSERT_TRUE(loaded.Load(Variant(no)));
    for (int f = 1; f <= kColumns; ++f)
        EXPECT_TRUE(loaded.GetData(f).equals(p->GetData(f))) << kFieldNames[f - 1];

    // Another program's change of a column this record leaves alone stays.
    Exec(QStringLiteral("UPDATE Paycheck SET Dept = 'ACC' WHERE SalaryNo = %1").arg(no));
    p->SetJamsostek(322500.5);   // net 4,177,500, as above
    ASSERT_TRUE(p->Save());
    EXPECT_EQ(Value("select Dept from Paycheck").toString(), QStringLiteral("ACC"));
    EXPECT_EQ(Value("select NetIncome from Paycheck").toDouble(), 4177500.0);

    Exec("DELETE FROM Paycheck");
    p->SetJamsostek(1000000);
    EXPECT_FALSE(p->Save());
    EXPECT_EQ(Count("Paycheck"), 0);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().prompt, QStringLiteral("Slip gaji 202401-0001 (NIP A001) sudah dihapus program lain; buka lagi."));
}

TEST_F(PaycheckTest, NullColumnsReadAsEmptyTextZeroAndDayZero)
{
    Exec("INSERT INTO Paycheck (PaycheckNo) VALUES (NULL)");
    const int32_t no = Value("select SalaryNo from Paycheck").toLong();
    Paycheck loaded;
    ASSERT_TRUE(loaded.Load(Variant(no)));
    auto list = Paycheck().LoadList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 1);
    for (Paycheck* p : {&loaded, list->Item(Variant(int32_t(1))).get()}) {
        EXPECT_EQ(p->GetDataByName("PaycheckNo").toString(), QString());
        EXPECT_EQ(p->GetDataByName("Salary").toDouble(), 0.0);
        EXPECT_EQ(p->GetDataByName("DayAlpha").toInteger(), 0);
        EXPECT_EQ(p->GetDataByName("PayDate").toDate().value, 0.0);
        EXPECT_FALSE(p->IsDirty());
    }
}

TEST_F(PaycheckTest, LoadOfAnUnknownNumberLeavesAClearedPaycheckWithItsEarlierOldKey)
{
    InsertRow("P1", "A001");
    const int32_t no = Value("select SalaryNo from Paycheck").toLong();
    Paycheck p;
    ASSERT_TRUE(p.Load(Variant(no)));
    EXPECT_FALSE(p.Load(Variant(int32_t(no + 1))));
    EXPECT_TRUE(p.IsNew());
    EXPECT_EQ(p.PaycheckNo(), QString());
    // The earlier row is forgotten: saved, the record is a new pay check, never that row.
    EXPECT_FALSE(p.HasStoredKey());
    EXPECT_EQ(p.OldKey().toLong(), 0);
    EXPECT_FALSE(p.Load(Variant(int32_t(-3))));
    EXPECT_EQ(m_boxes.Count(), 0);
    p.SetPaycheckNo(QStringLiteral("P2"));
    p.SetEmployeeID(QStringLiteral("A002"));
    p.SetPayPeriod(QStringLiteral("202401"));
    p.SetMarital(QStringLiteral("TK/0"));
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(Count("Paycheck"), 2);
    EXPECT_EQ(Value(QStringLiteral("select PaycheckNo from Paycheck where SalaryNo = %1").arg(no)).toString(), "P1");
}

TEST_F(PaycheckTest, LoadListSortsByPaycheckNoAfterTheCallersClause)
{
    InsertRow("202402-0002", "A002", "202402");
    InsertRow("202401-0002", "A002");
    InsertRow("202401-0001", "A001");
    InsertRow("202402-0001", "A001", "202402");

    auto all = Paycheck().LoadList();
    ASSERT_TRUE(all);
    QStringList order;
    for (const auto& p : all->NewEnum()) {
        order << p->PaycheckNo();
        EXPECT_FALSE(p->IsNew() || p->IsDirty());
        EXPECT_EQ(all->Key(*p), QStringLiteral(":%1").arg(p->SalaryNo()));
        EXPECT_EQ(all->Item(Variant(all->Key(*p))), p);
    }
    EXPECT_EQ(order, QStringList({"202401-0001", "202401-0002", "202402-0001", "202402-0002"}));

    // The payroll run's question before it pays a period.
    auto period = Paycheck().LoadList(" where PayPeriod='202402'");
    ASSERT_TRUE(period);
    ASSERT_EQ(period->Count(), 2);
    EXPECT_EQ(period->Item(Variant(int32_t(1)))->PaycheckNo(), QStringLiteral("202402-0001"));
    auto none = Paycheck().LoadList(" where PayPeriod='209912'");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Count(), 0);
    EXPECT_EQ(m_boxes.Count(), 0);

    // A clause with its own ordering clashes with the list's.
    EXPECT_FALSE(Paycheck().LoadList(" ORDER BY EmployeeID"));
    ExpectErrorBox("Paycheck", "LoadList");
}

TEST_F(PaycheckTest, DeleteListTakesTheCallersConditionOrEmptiesTheTable)
{
    InsertRow("P1", "A001");
    InsertRow("P2", "A002", "202402");
    Paycheck p;
    EXPECT_TRUE(p.DeleteList("where PayPeriod='202402'"));
    EXPECT_EQ(Count("Paycheck"), 1);
    EXPECT_TRUE(p.DeleteList(""));
    EXPECT_EQ(Count("Paycheck"), 0);
    EXPECT_FALSE(p.DeleteList("where NoSuchColumn=1"));
    ExpectErrorBox("Paycheck", "DeleteList");
}

TEST_F(PaycheckTest, LoadRelatedReadsTheEmployeesPayChecksAsCleanNewItems)
{
    InsertRow("P1", "A001");
    InsertRow("P2", "A002");
    InsertRow("P3", "A001", "202402");
    InsertRow("P4", "O'Brien");

    PayCheckList list;
    list.Add(std::vector<Variant>(size_t(kColumns), Variant()), ":x");
    int inserted = 0;
    list.OnRecordInsert.Connect([&](rekamor::BusinessBase&) { ++inserted; });
    ASSERT_TRUE(list.LoadRelated("a001"));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(inserted, 0);
    EXPECT_FALSE(list.Item(Variant(":x")));
    for (const auto& p : list.NewEnum()) {
        EXPECT_EQ(p->EmployeeID(), QStringLiteral("A001"));
        EXPECT_TRUE(p->IsNew());
        EXPECT_FALSE(p->IsDirty());
        EXPECT_EQ(list.Item(Variant(list.Key(*p))), p);
    }

    // Clauses in the three forms the loader joins.
    for (const char* clause : {"where PayPeriod='202402'", "and PayPeriod='202402'", "PayPeriod='202402'"}) {
        ASSERT_TRUE(list.LoadRelated("A001", clause)) << clause;
        ASSERT_EQ(list.Count(), 1) << clause;
        EXPECT_EQ(list.Item(Variant(int32_t(1)))->PaycheckNo(), QStringLiteral("P3"));
    }
    // A number written with an apostrophe finds its own pay checks and no others.
    ASSERT_TRUE(list.LoadRelated("O'Brien"));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(Variant(int32_t(1)))->PaycheckNo(), QStringLiteral("P4"));
    ASSERT_TRUE(list.LoadRelated("Z999"));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(m_boxes.Count(), 0);

    EXPECT_FALSE(list.LoadRelated("A001", " where PayPeriod='202402'"));
    ExpectErrorBox("PayCheckList", "GetMultiRecords");
}

TEST_F(PaycheckTest, DeletingAFreshlyLoadedChildThroughTheGridKeepsItsRowUntilTheListWasSaved)
{
    InsertRow("P1", "A001");
    InsertRow("P2", "A001", "202402");
    PayCheckList list;
    ASSERT_TRUE(list.LoadRelated("A001"));
    list.Delete(1);
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(Count("Paycheck"), 2);

    // Saved once, the remaining item is no longer new: its deletion reaches the table.
    list.Delete(1);
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(Count("Paycheck"), 1);

    // A row the grid appends is inserted by the list's save.
    list.SetData(1, list.Count() + 1, Variant("P9"));
    list.SetData(2, list.Count(), Variant("A001"));
    list.SetData(10, list.Count(), Variant("202403"));
    list.SetData(25, list.Count(), Variant("TK/0"));
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(Count("Paycheck"), 2);
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(PaycheckTest, ClientsReachTheClassAndItsListByName)
{
    InsertRow("P1", "A001");
    auto p = automation::CreateObject("Rekamor.Paycheck");
    const Variant list = p->Call("LoadList", {Variant(" where EmployeeID='A001'")});
    ASSERT_TRUE(list.isObject());
    auto obj = list.toObject();
    EXPECT_EQ(obj->GetProperty("Count").toLong(), 1);
    EXPECT_TRUE(obj->Call("LoadRelated", {Variant("A002")}).toBool());
    EXPECT_EQ(obj->GetProperty("Count").toLong(), 0);
}

TEST_F(PaycheckTest, PaySlipReportsAndTheTaxWorksheetReadColumnsTheTableHas)
{
    auto p = NewPaycheck("202401-0001", "A001");
    p->SetSalary(3000000);
    ASSERT_TRUE(p->Save());
    EXPECT_EQ(Value("select sum(Salary + TJabatan + TTransport + TMakan + TKesehatan + TLain + Incentive + Jamsostek) "
                    "from paycheck where EmployeeId='A001' and PayPeriod <= '202412'").toDouble(), 3000000.0);
    EXPECT_TRUE(Value("select sum(tpph) from paycheck where EmployeeId='A001'").isNull());

    const QDir reports(QFileInfo(TempDatabase::schemaPath()).dir().filePath("../reports"));
    const QRegularExpression field(QStringLiteral("\\{PayCheck\\.(\\w+)\\}"), QRegularExpression::CaseInsensitiveOption);
    int seen = 0;
    for (const char* name : {"SlipGaji.Rpt", "SlipGajiAll.Rpt"}) {
        QFile file(reports.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName();
        const QString text = QString::fromUtf8(file.readAll());
        // A column the report's own From works out ("... AS NamaSlip") is not the table's.
        QStringList derived;
        for (auto it = QRegularExpression(QStringLiteral("\\bAS (\\w+) FROM")).globalMatch(text); it.hasNext();)
            derived << it.next().captured(1);
        for (auto it = field.globalMatch(text); it.hasNext(); ++seen) {
            const QString column = it.next().captured(1);
            if (derived.contains(column))
                continue;
            EXPECT_NO_THROW(Value(QStringLiteral("select %1 from PayCheck").arg(column))) << name << " " << column;
        }
    }
    EXPECT_GT(seen, 0);
}

TEST_F(PaycheckTest, APaidMonthsTaxStaysAsItWasPaidUntilAPartItIsWorkedFromIsCorrected)
{
    Exec("INSERT INTO PTKP (marital, ptkp) VALUES ('K/1', 5850000)");
    // Last month's pay check of NIP 77 as the run made it: 8,000,000 salary, 500,000 position
    // and 300,000 transport allowance, 400,000 job cost, TK/0, 160,000 Jamsostek.
    auto made = NewPaycheck("202402-0002", "77", "202402");
    made->SetMarital("TK/0");
    made->SetSalary(8000000);
    made->SetTJabatan(500000);
    made->SetTTransport(300000);
    made->SetBJabatanG(400000);
    made->SetJamsostek(160000);
    ASSERT_TRUE(made->Save());
    const Variant no(made->SalaryNo());
    // Then the yearly revision: TK/0 4,500,000 -> 5,400,000, the first bracket 5 % -> 6 %.
    Exec("UPDATE PTKP SET ptkp = 5400000 WHERE marital = 'TK/0'");
    Exec("UPDATE PPH SET PercentValue = 0.06 WHERE Kode = '1'");

    struct Step {
        const char* what;
        std::function<void(Paycheck&)> correct;
        const char* marital;
        double gross, ptkp, pkp, owed, deductions, net;
        bool noted;   // the save says the tax was worked out again
    };
    const Step steps[] = {
        // Gross 8,800,000 - 400,000 - PTKP 4,500,000 = PKP 3,900,000, 5 % = 195,000, none of it the
        // government's (950,000 lies below the PTKP); deductions 160,000 + 195,000.
        {"as paid", [](Paycheck&) {}, "TK/0", 8800000, 4500000, 3900000, 195000, 355000, 8445000, false},
        {"the account corrected: nothing follows", [](Paycheck& p) { p.SetAccountNo("BCA 0123456789"); }, "TK/0",
         8800000, 4500000, 3900000, 195000, 355000, 8445000, false},
        // 200,000 + 195,000 = 395,000; net 8,800,000 - 395,000.
        {"Jamsostek corrected: the total and net follow, the tax stays",
         [](Paycheck& p) { p.SetJamsostek(200000); }, "TK/0", 8800000, 4500000, 3900000, 195000, 395000, 8405000,
         false},
        // Gross 8,900,000; the PTKP as paid: PKP 4,000,000 at today's 6 % = 240,000; 200,000 +
        // 240,000 = 440,000; net 8,460,000.
        {"a gross part corrected: the tax by today's brackets, the PTKP as paid",
         [](Paycheck& p) { p.SetTTransport(400000); }, "TK/0", 8900000, 4500000, 4000000, 240000, 440000, 8460000,
         true},
        // K/1's 5,850,000: PKP 2,650,000 at 6 % = 159,000; 200,000 + 159,000 = 359,000.
        {"the status corrected, typed with blanks and in small letters: stored as the PTKP row names it",
         [](Paycheck& p) { p.SetMarital(" k/1 "); }, "K/1", 8900000, 5850000, 2650000, 159000, 359000, 8541000, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Paycheck p;   // opened afresh, as a clerk opens it
        ASSERT_TRUE(p.Load(no));
        s.correct(p);
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(p.TaxNote().isEmpty(), !s.noted) << p.TaxNote().toStdString();
        const auto stored = [&](const char* column) {
            return rekamor::GetSQLValue(QStringLiteral("select %1 from Paycheck where SalaryNo = ?").arg(QLatin1String(column)),
                                        {no});
        };
        EXPECT_EQ(stored("Marital").toString(), QString::fromLatin1(s.marital));
        EXPECT_EQ(stored("GrossIncome").toDouble(), s.gross);
        EXPECT_EQ(stored("PTKP").toDouble(), s.ptkp);
        EXPECT_EQ(stored("PKP").toDouble(), s.pkp);
        EXPECT_EQ(stored("PPH21Terutang").toDouble(), s.owed);
        EXPECT_EQ(stored("PPH21Pemerintah").toDouble(), 0.0);
        EXPECT_EQ(stored("PPH21Dibayar").toDouble(), s.owed);
        EXPECT_EQ(stored("TotalPotongan").toDouble(), s.deductions);
        EXPECT_EQ(stored("NetIncome").toDouble(), s.net);
    }
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(PaycheckTest, AMaritalStatusThatNamesNoPtkpRowIsRefusedNamingIt)
{
    Exec("INSERT INTO PTKP (marital, ptkp) VALUES ('K/1', 5850000)");
    auto p = NewPaycheck("202402-0002", "77", "202402");
    p->SetSalary(6000000);
    const std::pair<const char*, const char*> refused[] = {
        {"K/9", "Status perkawinan \"K/9\" slip gaji 202402-0002 tidak ada di tabel PTKP, \nTolong cek tabel PTKP. "
                "Tidak bisa disimpan."},
        {"  ", "Status perkawinan slip gaji 202402-0002 kosong, \nIsi dengan kode yang ada di tabel PTKP. Tidak bisa "
               "disimpan."},
    };
    for (const auto& [typed, words] : refused) {
        p->SetMarital(typed);
        EXPECT_FALSE(p->Save());
        ExpectRefusal(QString::fromUtf8(words));
        EXPECT_EQ(Count("Paycheck"), 0);
        EXPECT_EQ(p->Marital(), QString::fromLatin1(typed));   // the clerk's text stays to be mended
    }
    p->SetMarital("K/1 ");
    ASSERT_TRUE(p->Save());
    // 6,000,000 - 5,850,000 = 150,000 taxed at 5 %: 7,500.
    EXPECT_EQ(Value("select Marital from Paycheck").toString(), QStringLiteral("K/1"));
    EXPECT_EQ(Value("select PTKP from Paycheck").toDouble(), 5850000.0);
    EXPECT_EQ(Value("select PPH21Dibayar from Paycheck").toDouble(), 7500.0);
}

// A pay check that would not pay is refused at the record, whatever door saves it. Ani's
// January: 5,000,000 a month, PKP 500,000 taxed 25,000, net 4,975,000. A deduction of
// 5,000,000 leaves -25,000, and an incentive of ten trillion is beyond what a pay check
// holds: each refused naming its box, the pay check stored as it was. A deduction of
// 4,975,000 leaves 0, and is saved.
TEST_F(PaycheckTest, APayCheckThatWouldNotPayIsRefusedNamingTheBox)
{
    auto p = NewPaycheck("202401-0001", "A001");
    p->SetSalary(5000000);
    ASSERT_TRUE(p->Save());
    ASSERT_EQ(Value("select NetIncome from Paycheck").toDouble(), 4975000.0);
    p->SetSignAccount(5000000);
    EXPECT_FALSE(p->Save());
    ExpectRefusal(QStringLiteral("Slip gaji 202401-0001: potongan (SignAccount 5,000,000, PPH21Dibayar 25,000) lebih besar "
                                 "dari gaji kotor 5,000,000; gaji bersih jadi -25,000.\nPerbaiki potongannya. Tidak bisa "
                                 "disimpan."));
    EXPECT_EQ(Value("select SignAccount from Paycheck").toDouble(), 0.0);
    EXPECT_EQ(Value("select NetIncome from Paycheck").toDouble(), 4975000.0);
    p->SetSignAccount(0);
    p->SetIncentive(1e13);
    EXPECT_FALSE(p->Save());
    ExpectRefusal(QStringLiteral("Slip gaji 202401-0001: Incentive: jumlah 10,000,000,000,000 terlalu besar; paling banyak "
                                 "9,999,999,999,999 (atau -9,999,999,999,999).\r\nTidak bisa disimpan."));
    EXPECT_EQ(Value("select Incentive from Paycheck").toDouble(), 0.0);
    EXPECT_EQ(Value("select NetIncome from Paycheck").toDouble(), 4975000.0);
    p->SetIncentive(0);
    p->SetSignAccount(4975000);
    ASSERT_TRUE(p->Save());
    EXPECT_EQ(Value("select NetIncome from Paycheck").toDouble(), 0.0);
}

TEST_F(PaycheckTest, AStaleSaveNamesThePayCheckByItsNumberAndNip)
{
    Exec("INSERT INTO PTKP (marital, ptkp) VALUES ('K/1', 5850000)");
    auto made = NewPaycheck("202402-0002", "77", "202402");
    made->SetMarital("K/1");
    ASSERT_TRUE(made->Save());
    Paycheck mine, other;
    ASSERT_TRUE(mine.Load(Variant(made->SalaryNo())));
    ASSERT_TRUE(other.Load(Variant(made->SalaryNo())));
    other.SetUnpaidLeave(100000);
    ASSERT_TRUE(other.Save());
    mine.SetUnpaidLeave(120000);
    EXPECT_FALSE(mine.Save());
    ExpectRefusal(QStringLiteral("Slip gaji 202402-0002 (NIP 77) sudah diubah program lain; buka lagi."));
    EXPECT_EQ(Value("select UnpaidLeave from Paycheck").toDouble(), 100000.0);
}

// A pay check made by hand through the record names its employee as every door reads a NIP
// (blanks, tabs and case do not count), stored as table Employee holds it, once a period
// whatever spelling the other holds; a text naming nobody is refused. A refused save writes
// nothing and leaves the clerk's text to be mended.
TEST_F(PaycheckTest, AHandMadePayChecksEmployeeIsTheOneItsNipNamesOnceAPeriod)
{
    InsertRow("202401-0001", "1001");
    const auto second = [](const char* nip, const char* first) {
        return QStringLiteral("NIP %1 sudah punya slip gaji periode 202401 (%2): satu karyawan satu slip gaji per "
                              "periode. Buka slip gaji itu untuk mengoreksinya. Tidak bisa disimpan.")
            .arg(QLatin1String(nip), QLatin1String(first));
    };
    const struct {
        const char* typed;
        const char* stored;   // nullptr: refused with `words`
        QString words;
    } cases[] = {
        {"b50 ", "B50", {}},
        {" 1001", nullptr, second("1001", "202401-0001")},
        {"\tB50", nullptr, second("B50", "2401151430")},
        {"Q999", nullptr, QStringLiteral("Slip gaji 2401151431: NIP Q999 tidak ada di Daftar Karyawan. Tidak bisa disimpan.")},
    };
    int number = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto p = NewPaycheck(QStringLiteral("24011514%1").arg(number), QString::fromLatin1(c.typed));
        const int32_t before = Count("Paycheck");
        if (c.stored) {
            ASSERT_TRUE(p->Save());
            EXPECT_EQ(Value(QStringLiteral("select EmployeeID from Paycheck where SalaryNo=%1").arg(p->SalaryNo())).toString(),
                      QString::fromLatin1(c.stored));
            ++number;
            continue;
        }
        EXPECT_FALSE(p->Save());
        ExpectRefusal(c.words);
        EXPECT_EQ(Count("Paycheck"), before);
        EXPECT_EQ(p->EmployeeID(), QString::fromLatin1(c.typed));
    }
    // A stored pay check given to another employee (one paid already in its period too): refused,
    // it pays B50's days.
    Paycheck b50;
    ASSERT_TRUE(b50.Load(Value("select SalaryNo from Paycheck where EmployeeID='B50'")));
    b50.SetEmployeeID(QStringLiteral("1001 "));
    EXPECT_FALSE(b50.Save());
    ExpectRefusal(QStringLiteral("Slip gaji 2401151430 (NIP B50, periode 202401) sudah dibuat dan membayar kartu absen "
                                 "NIP B50 periode itu: EmployeeID tidak bisa diubah. Kalau slip gaji ini salah karyawan "
                                 "atau periode, hapus lalu buat baru. Tidak bisa disimpan."));
}

// The pay-check screen numbers a new pay check by the minute it was begun: two begun in one
// minute are stored under two numbers, the second under the first free one after it. A stored
// pay check given a number another holds is refused.
TEST_F(PaycheckTest, APayChecksNumberIsItsOwn)
{
    auto first = NewPaycheck("2401151430", "1001");
    auto next = NewPaycheck("2401151430", "B50");
    ASSERT_TRUE(first->Save());
    ASSERT_TRUE(next->Save());
    EXPECT_EQ(Value("select PaycheckNo from Paycheck where EmployeeID='1001'").toString(), QStringLiteral("2401151430"));
    EXPECT_EQ(Value("select PaycheckNo from Paycheck where EmployeeID='B50'").toString(), QStringLiteral("2401151430-2"));
    EXPECT_EQ(next->PaycheckNo(), QStringLiteral("2401151430-2"));
    next->SetPaycheckNo(QStringLiteral("2401151430"));
    EXPECT_FALSE(next->Save());
    ExpectRefusal(QStringLiteral("Nomor slip gaji 2401151430 sudah dipakai slip gaji lain. Tidak bisa disimpan."));
}

// What the cards give a pay check is never typed, whatever else the save changes: a monthly
// pay check made a day worker's (HRN: salary, meal and days from his cards) with a meal
// allowance of 999,999 typed in the same save, or given another employee with 22 days in;
// both refused (1001 has no card in January: they give 0; the pay check pays 1001's days and
// is not given to another). The pay check stays as stored.
TEST_F(PaycheckTest, TypedCardFiguresAreRefusedWhateverElseTheSaveChanges)
{
    auto made = NewPaycheck("202401-0001", "1001");
    made->SetSalary(5000000);
    ASSERT_TRUE(made->Save());
    const Variant stored = Value("select NetIncome || ' ' || PayType from Paycheck");
    const std::pair<std::function<void(Paycheck&)>, QString> saves[] = {
        {[](Paycheck& pay) { pay.SetPayType(QStringLiteral("HRN")), pay.SetTMakan(999999); },
         QStringLiteral("Slip gaji 202401-0001: Salary, TMakan diambil dari kartu absen, tidak diketik di slip gaji.\n"
                        "Koreksi kartu absennya, lalu Generate Slip Gaji periode 202401 lagi. Tidak bisa disimpan.")},
        {[](Paycheck& pay) { pay.SetEmployeeID(QStringLiteral("B50")), pay.SetDayIN(22); },
         QStringLiteral("Slip gaji 202401-0001 (NIP 1001, periode 202401) sudah dibuat dan membayar kartu absen NIP 1001 "
                        "periode itu: EmployeeID tidak bisa diubah. Kalau slip gaji ini salah karyawan atau periode, "
                        "hapus lalu buat baru. Tidak bisa disimpan.")},
    };
    for (const auto& [change, words] : saves) {
        SCOPED_TRACE(words.toStdString());
        Paycheck pay;
        ASSERT_TRUE(pay.Load(Variant(made->SalaryNo())));
        change(pay);
        EXPECT_FALSE(pay.Save());
        ExpectRefusal(words);
    }
    EXPECT_EQ(Value("select NetIncome || ' ' || PayType from Paycheck").toString(), stored.toString());
}

TEST(PaycheckRecord, TheGrossAndDeductionPartsAreWhatAddUpCounts)
{
    // Each typed amount of a pay check set to 1 alone: GrossIncome moves by the gross parts,
    // TotalPotongan by the deductions, and by nothing else (PTKP and tax kept at 0).
    for (int i = 0; i < Paycheck::Definition().FieldCount(); ++i) {
        const QString name = Paycheck::Definition().FieldAt(i).name;
        if (Paycheck::Definition().FieldAt(i).type != rekamor::FieldType::Double || Paycheck::Figures().contains(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        Paycheck p;
        p.SetDataByName(name, Variant(1.0));
        TaxTables none;
        none.KeepPTKP(QString(), variant::Currency());
        none.KeepPPh21(variant::Currency::fromDouble(950000), variant::Currency());
        none.KeepPPh21(variant::Currency::fromDouble(Paycheck::GrossParts().contains(name) ? 1 : 0), variant::Currency());
        p.AddUp(none);
        EXPECT_EQ(p.GrossIncome(), Paycheck::GrossParts().contains(name) ? 1.0 : 0.0);
        EXPECT_EQ(p.TotalPotongan(), Paycheck::DeductionParts().contains(name) ? 1.0 : 0.0);
    }
}
