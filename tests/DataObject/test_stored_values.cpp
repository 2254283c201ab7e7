// What a record stores is what it was given, and what it loads is what is stored: amounts
// and rates in full, a load that cannot read a column fails instead of reading 0, a save
// never overwrites what another program saved meanwhile, and an employee needs its NIP.

#include "fixture.h"

#include "Employee.h"
#include "EmployeeMaster.h"
#include "RiwayatJabatan.h"
#include "SystemID.h"
#include "TEMP.h"

#include "automation/factory.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

using rekamor::Variant;

namespace {

class StoredValues : public RekamorTest {
protected:
    std::shared_ptr<automation::Dispatch> Make(const char* className)
    {
        return automation::CreateObject(QStringLiteral("Rekamor.") + QLatin1String(className));
    }
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const auto& call : m_boxes.Calls())
            texts << call.prompt;
        return texts;
    }
};

} // namespace

TEST_F(StoredValues, AmountsAndRatesKeepTheirFullValue)
{
    // Each value is set on a new record, saved, read back as stored and through Load.
    const struct {
        const char* className;
        const char* key;
        const char* keyValue;
        const char* field;
        const char* column;
        double value;
    } cases[] = {
        {"Employee", "NIP", "E1", "RateOT", "RateOT", 1.5},
        {"Employee", "NIP", "E2", "RateOT", "RateOT", 12.5},
        {"Employee", "NIP", "E3", "RateOT", "RateOT", 45000},
        {"EmployeeMaster", "NIP", "E4", "RateOT", "RateOT", 1.5},
        {"RiwayatJabatan", "NoJabatan", "J1", "WageDay", "WageDay", 150000},
        {"RiwayatJabatan", "NoJabatan", "J2", "WageHour", "WageHour", 21428.57},   // 150000 / 7 hours
        {"RiwayatJabatan", "NoJabatan", "J3", "WageOverTime", "WageOverTime", 45000},
        {"TEMP", "SalaryNo", "1", "Salary", "Salary", 4500000},
        {"TEMP", "SalaryNo", "2", "PPH21Terutang", "PPH21Terutang", 112500.5},
        {"TEMP", "SalaryNo", "3", "WageOverTime", "WageOverTime", 337500},
        {"SystemID", "Code", "INV", "NextNumber", "[Next Number]", 100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.field + " " + std::to_string(c.value));
        auto record = Make(c.className);
        record->SetProperty(QLatin1String(c.key), Variant(QLatin1String(c.keyValue)));
        record->SetProperty(QLatin1String(c.field), Variant(c.value));
        ASSERT_TRUE(record->Call(QStringLiteral("Save")).toBool());
        const QString table = QLatin1String(c.className) == QLatin1String("EmployeeMaster") ? QStringLiteral("Employee")
                                                                                           : QLatin1String(c.className);
        EXPECT_DOUBLE_EQ(Value(QStringLiteral("select %1 from [%2] where [%3] = '%4'")
                                   .arg(QLatin1String(c.column), table, QLatin1String(c.key), QLatin1String(c.keyValue)))
                             .toDouble(),
                         c.value);
        auto loaded = Make(c.className);
        ASSERT_TRUE(loaded->Call(QStringLiteral("Load"), {Variant(QLatin1String(c.keyValue))}).toBool());
        EXPECT_DOUBLE_EQ(loaded->GetProperty(QLatin1String(c.field)).toDouble(), c.value);
    }
    // The employee record and the employee master read the same real number.
    Employee employee;
    ASSERT_TRUE(employee.Load(Variant("E4")));
    EXPECT_EQ(employee.RateOT(), 1.5);
    EmployeeMaster master;
    ASSERT_TRUE(master.Load(Variant("E2")));
    EXPECT_EQ(master.RateOT(), 12.5);
    // A rate of 45000 lists like any other.
    const auto list = Employee().LoadList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 4);
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(StoredValues, ALoadThatCannotReadAColumnFailsAndLeavesAFreshRecord)
{
    Exec("INSERT INTO Employee (NIP, Nama, GP) VALUES ('E1', 'Budi', 1500000), ('E2', 'Sari', 'satu juta')");
    Employee e;
    ASSERT_TRUE(e.Load(Variant("E1")));
    EXPECT_FALSE(e.Load(Variant("E2")));
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(BoxLines()[1].contains(QStringLiteral("column GP"))) << BoxLines()[1];
    ExpectErrorBox(QStringLiteral("Employee"), QStringLiteral("Load"));
    // Nothing of either row is kept: the record is new and empty, and saved it inserts.
    EXPECT_TRUE(e.IsNew());
    EXPECT_EQ(e.NIP(), QString());
    EXPECT_EQ(e.GP(), 0.0);
    e.SetNIP(QStringLiteral("E3"));
    e.SetNama(QStringLiteral("Baru"));
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(Value("select Nama || '/' || GP from Employee where NIP = 'E1'").toString(), QStringLiteral("Budi/1500000.0"));
    EXPECT_EQ(Value("select GP from Employee where NIP = 'E2'").toString(), QStringLiteral("satu juta"));
    EXPECT_EQ(Value("select Nama from Employee where NIP = 'E3'").toString(), QStringLiteral("Baru"));

    // A key that finds no row forgets the earlier row as well.
    ASSERT_TRUE(e.Load(Variant("E1")));
    EXPECT_FALSE(e.Load(Variant("E9")));
    e.SetNIP(QStringLiteral("E4"));
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(Count("Employee"), 4);
    EXPECT_EQ(Value("select Nama from Employee where NIP = 'E1'").toString(), QStringLiteral("Budi"));
}

TEST_F(StoredValues, SaveWritesOnlyWhatChangedAndLeavesAnEmptyDateEmpty)
{
    Exec("INSERT INTO Employee (NIP, Nama, Dept, TglLahir) VALUES ('E1', 'Budi', 'FIN', NULL)");
    Employee e;
    ASSERT_TRUE(e.Load(Variant("E1")));
    // Another program moves the employee to HRD; this one renames him.
    Exec("UPDATE Employee SET Dept = 'HRD' WHERE NIP = 'E1'");
    e.SetNama(QStringLiteral("Budi S"));
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(Value("select Nama || '/' || Dept from Employee").toString(), QStringLiteral("Budi S/HRD"));
    EXPECT_TRUE(Value("select TglLahir from Employee").isNull());
    EXPECT_EQ(e.Dept(), QStringLiteral("HRD"));   // the record holds what is stored now
    // Saved again, it compares with what it stored.
    e.SetNama(QStringLiteral("Budi Santoso"));
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(Value("select Nama from Employee").toString(), QStringLiteral("Budi Santoso"));
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(StoredValues, SaveOverAnotherProgramsChangeIsRefused)
{
    Exec("INSERT INTO Employee (NIP, Nama, GP) VALUES ('E1', 'Budi', 1500000)");
    Employee e;
    ASSERT_TRUE(e.Load(Variant("E1")));

    // The second program loads the same employee, raises his pay and saves.
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("REKAMOR_SECOND_PROGRAM"), ConnectionString());
    second.setProcessEnvironment(env);
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=StoredValues.SecondProgramRaisesThePay")});
    ASSERT_TRUE(second.waitForFinished(60000));
    ASSERT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();
    ASSERT_EQ(Value("select GP from Employee where NIP = 'E1'").toDouble(), 1750000.0);

    // This program's pay, typed over what it loaded, is refused; its edit stays.
    e.SetGP(1600000);
    EXPECT_FALSE(e.Save());
    ASSERT_EQ(m_boxes.Count(), 1);
    ExpectRefusal(QStringLiteral("Data Employee E1 sudah diubah program lain; buka lagi."));
    EXPECT_EQ(Value("select GP from Employee where NIP = 'E1'").toDouble(), 1750000.0);
    EXPECT_EQ(e.GP(), 1600000.0);
    EXPECT_TRUE(e.IsDirty());
    // Loaded again, the record takes the change and saves.
    ASSERT_TRUE(e.Load(Variant("E1")));
    e.SetGP(1800000);
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(Value("select GP from Employee where NIP = 'E1'").toDouble(), 1800000.0);
}

// The second program of the test above; it runs only when started by it.
TEST_F(StoredValues, SecondProgramRaisesThePay)
{
    const QString theirs = qEnvironmentVariable("REKAMOR_SECOND_PROGRAM");
    if (theirs.isEmpty())
        GTEST_SKIP() << "started by SaveOverAnotherProgramsChangeIsRefused";
    m_connect->Disconnect();
    ASSERT_TRUE(m_connect->Connect(theirs)) << rekamor::LastErrDescription().toStdString();
    Employee e;
    ASSERT_TRUE(e.Load(Variant("E1")));
    e.SetGP(1750000);
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(StoredValues, AnEmployeeWithoutNIPIsRefused)
{
    for (const char* className : {"Employee", "EmployeeMaster"}) {
        SCOPED_TRACE(className);
        m_boxes.ClearCalls();
        auto record = Make(className);
        record->SetProperty(QStringLiteral("Nama"), Variant("Tanpa Nomor"));
        for (const char* nip : {"", "   "}) {
            record->SetProperty(QStringLiteral("NIP"), Variant(nip));
            EXPECT_FALSE(record->Call(QStringLiteral("Save")).toBool());
        }
        ASSERT_EQ(m_boxes.Count(), 2);
        EXPECT_EQ(m_boxes.Last().prompt, QStringLiteral("Kolom berikut harus diisi:\r\nNIP"));
        EXPECT_EQ(Count("Employee"), 0);
        EXPECT_EQ(record->GetProperty(QStringLiteral("Nama")).toString(), QStringLiteral("Tanpa Nomor"));
        EXPECT_TRUE(record->GetProperty(QStringLiteral("IsDirty")).toBool());
    }
}
