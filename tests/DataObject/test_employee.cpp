// The employee records: the employee table and the position and salary history.

#include "fixture.h"
#include "test_payroll_codes.h"

#include "Division.h"
#include "Employee.h"
#include "EmployeeMaster.h"
#include "RiwayatJabatan.h"
#include "cardstore.h"
#include "paycheckmatch.h"

using rekamor::Variant;

namespace {

// Stores, loads and deletes employee and history records through their classes, then checks the
// rows and message boxes that result. Starting rows go in by plain SQL through Exec, so a test can
// begin from a state the classes' own save would refuse or alter. Outcomes are read back with
// Value and Count, past the classes, so a fault that cancels itself out between save and load
// still shows. Employee and EmployeeMaster write the same table, so the rules they share are run
// over both through BusinessBase. The boxes add up in m_boxes, and loops that count them clear it
// between rounds.
class EmployeeTest : public RekamorTest {
protected:
    // Written straight to the table, so the save's trimming and status check do not apply. Without
    // a name the row has just its number, enough for the lookup texts.
    void AddEmployee(const QString& nip, const QString& nama = QString())
    {
        Exec("INSERT INTO Employee (NIP, Nama) VALUES (?, ?)", {Variant(nip), Variant(nama)});
    }
    // Sets the three columns the history reads are told apart by: the entry's key, its employee
    // and its kind. The columns not named here are left to the table.
    void AddHistory(const QString& no, const QString& nip, const QString& jenis)
    {
        Exec("INSERT INTO RiwayatJabatan (NoJabatan, EmployeeID, Jenis) VALUES (?, ?, ?)",
             {Variant(no), Variant(nip), Variant(jenis)});
    }
};

// The text a history date that was never set is stored as. The history test leaves Tanggal and
// LastUpdate unset and expects this value in the row, not an empty column.
const QString kNoDate = QStringLiteral("1899-12-30 12:00:00");

} // namespace

// Each field is given a value made from its own number, so two fields exchanged anywhere between
// the number, the property and the column would show. Agama is the ninth field and must come back
// as 9, RateOT the 33rd and must come back as 33.
TEST_F(EmployeeTest, EveryFieldIsStoredAndReadBackByItsFieldNumber)
{
    // The order is what is tested: the name at index i belongs to field number i + 1. A field
    // added to the class in the middle moves the numbers after it, and the values expected below
    // with them.
    const QStringList fields = {"NIP", "Nama", "Kelamin", "Alamat", "KodePos", "Telpon", "HP", "TglLahir", "Agama",
                                "IDKTPNo", "Perusahaan", "HiredDate", "Dept", "Divisi", "Position", "Supervisor",
                                "PathImage", "AccountInfo", "EmpLevel", "EmpType", "PayPeriod", "Status", "GP",
                                "TJabatan", "TMakan", "TTransport", "TKesehatan", "TLain", "BJabatanG", "BLain",
                                "Incentive", "IuranTHT", "RateOT", "SC"};
    // Made by its registered name, as late-bound callers make it. The cast gives null when that
    // name yields another class, so the next line stops the test before the pointer is used.
    auto obj = std::dynamic_pointer_cast<Employee>(automation::CreateObject(QStringLiteral("Rekamor.Employee")));
    ASSERT_TRUE(obj);
    ASSERT_EQ(obj->GetFieldCount(), 34);
    EXPECT_EQ(obj->NewList()->GetFieldCount(), 34);
    EXPECT_EQ(obj->NewList()->ClassName(), QStringLiteral("EmployeeList"));
    // One past the last field: the name is an empty text, not an error.
    EXPECT_EQ(obj->GetFieldName(35), QString());
    // The status and the pay type the loop types name rows.
    Exec("INSERT INTO PTKP (marital, ptkp) VALUES ('22', 0)");
    // EmpType is field 20 and is given the text 20, as Status, field 22, is given 22. Adding a
    // field before them means changing both of these rows.
    Exec("INSERT INTO employee_type (Kode) VALUES ('20')");
    for (int i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(obj->GetFieldName(i + 1), fields[i]);
        // The two dates take the index, not the field number, as the day of March 1990: HiredDate
        // is at index 11 and becomes 3/11/1990, month first, which is the 11 March expected after
        // loading.
        if (fields[i] == "TglLahir" || fields[i] == "HiredDate")
            obj->SetData(i + 1, Variant(QStringLiteral("3/%1/1990").arg(i)));
        else
            obj->SetData(i + 1, Variant(QString::number(i + 1)));
    }
    ASSERT_TRUE(obj->Save());
    // Read from the column itself. A save and a load that both used the wrong column would agree
    // with each other and pass the comparison further down.
    EXPECT_EQ(Value("select Agama from Employee").toString(), QStringLiteral("9"));
    EXPECT_EQ(Value("select Perusahaan from Employee").toString(), QStringLiteral("11"));

    Employee loaded;
    ASSERT_TRUE(loaded.Load(Variant("1")));
    EXPECT_EQ(loaded.agama(), QStringLiteral("9"));
    EXPECT_EQ(loaded.perusahaan(), QStringLiteral("11"));
    EXPECT_EQ(loaded.HiredDate(), variant::DateSerial(1990, 3, 11));
    EXPECT_EQ(loaded.GP(), 23.0);
    EXPECT_EQ(loaded.RateOT(), 33);
    EXPECT_EQ(loaded.SC(), 34.0);
    // The fresh record, loaded by the key 1 that the loop gave NIP, is compared with the one
    // saved, field by field. This covers the fields that have no check of their own above.
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_TRUE(loaded.GetData(i + 1).equals(obj->GetData(i + 1))) << fields[i];
    EXPECT_EQ(m_boxes.Count(), 0);
}

// Writing by name asks for the exact case of the field name, while reading does not.
TEST_F(EmployeeTest, AgamaAndPerusahaanAreWrittenByTheirFieldNamesAndReadInAnyCase)
{
    Employee e;
    e.SetDataByName("agama", Variant("Islam"));
    e.SetDataByName("perusahaan", Variant("PT Maju"));
    // The lower-case names match no field on a write. Nothing is set and nothing is thrown, so the
    // clean record is the one sign that the two calls had no effect.
    EXPECT_FALSE(e.IsDirty());
    e.SetDataByName("Agama", Variant("Islam"));
    e.SetDataByName("Perusahaan", Variant("PT Maju"));
    EXPECT_EQ(e.agama(), QStringLiteral("Islam"));
    EXPECT_EQ(e.GetDataByName("agama").toString(), QStringLiteral("Islam"));
    EXPECT_EQ(e.GetDataByName("Agama").toString(), QStringLiteral("Islam"));
    EXPECT_EQ(e.GetDataByName("PERUSAHAAN").toString(), QStringLiteral("PT Maju"));
}

TEST_F(EmployeeTest, RateOTIsARealNumberAndBadValuesAreRefused)
{
    // Halves have an exact binary form, so they can be compared with plain equality, and a rate
    // held as a whole number would lose them.
    Exec("INSERT INTO Employee (NIP, RateOT) VALUES ('A', 1.5), ('B', 12.5)");
    Employee e;
    ASSERT_TRUE(e.Load(Variant("A")));
    EXPECT_EQ(e.RateOT(), 1.5);
    ASSERT_TRUE(e.Load(Variant("B")));
    EXPECT_EQ(e.RateOT(), 12.5);
    // The list fills its records by a read of its own, so the fraction is checked there too.
    // Ordered by NIP, entry 1 is A with 1.5.
    auto list = e.LoadList("ORDER BY a.NIP");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Item(Variant(int32_t(1)))->RateOT(), 1.5);

    ExpectVbError(variant::ErrTypeMismatch, [&] { e.SetDataByName("RateOT", Variant("abc")); });
    ExpectVbError(variant::ErrTypeMismatch, [&] { e.SetDataByName("GP", Variant("abc")); });
    ExpectVbError(variant::ErrTypeMismatch, [&] { e.SetDataByName("TglLahir", Variant("no date")); });
    // The value is converted before the field is touched: after three refused writes RateOT is
    // still B's 12.5 and the record has nothing to save.
    EXPECT_EQ(e.RateOT(), 12.5);
    EXPECT_FALSE(e.IsDirty());
}

// --- the position and salary history ---

TEST_F(EmployeeTest, HistoryStoresEveryFieldAndWagesInFull)
{
    auto obj = std::dynamic_pointer_cast<RiwayatJabatan>(automation::CreateObject(QStringLiteral("Rekamor.RiwayatJabatan")));
    ASSERT_TRUE(obj);
    ASSERT_EQ(obj->GetFieldCount(), 24);
    EXPECT_EQ(obj->GetFieldName(1), QStringLiteral("EmployeeID"));
    EXPECT_EQ(obj->GetFieldName(2), QStringLiteral("NoJabatan"));
    EXPECT_EQ(obj->GetFieldName(24), QStringLiteral("WageOverTime"));
    for (int i = 1; i <= 24; ++i) {
        const QString name = obj->GetFieldName(i);
        // Left unset so that the save has to supply their stored text, checked against kNoDate
        // below.
        if (name == "Tanggal" || name == "LastUpdate")
            continue;
        obj->SetData(i, Variant(QString::number(i)));
    }
    // 40,000 is above 32,767, the most a 16-bit whole number holds, and 150,000.5 below would lose
    // its half in a whole number of any size. The last value set replaces the loop's number, so it
    // is the one expected after loading.
    obj->SetDataByName("WageDay", Variant(40000));
    EXPECT_EQ(obj->WageDay(), 40000.0);
    ExpectVbError(variant::ErrTypeMismatch, [&] { obj->SetDataByName("WageDay", Variant("abc")); });
    obj->SetDataByName("WageDay", Variant(150000.5));
    EXPECT_EQ(obj->WageDay(), 150000.5);
    ASSERT_TRUE(obj->Save());
    EXPECT_EQ(Value("select Tanggal from RiwayatJabatan").toStorageDateText(), kNoDate);
    EXPECT_EQ(Value("select LastUpdate from RiwayatJabatan").toStorageDateText(), kNoDate);

    RiwayatJabatan loaded;
    // The key is NoJabatan, field 2, so the loop gave it the text 2, while EmployeeID, field 1,
    // holds 1. Loading by 1 would find nothing.
    ASSERT_TRUE(loaded.Load(Variant("2")));
    EXPECT_EQ(loaded.EmployeeID(), QStringLiteral("1"));
    EXPECT_EQ(loaded.TTransport(), 21.0);
    EXPECT_EQ(loaded.WageDay(), 150000.5);
    EXPECT_EQ(loaded.WageOverTime(), 24);

    // The key of a stored entry is never rewritten.
    loaded.SetNoJabatan("99");
    loaded.SetJenis("Mutasi");
    ASSERT_TRUE(loaded.Save());
    // The save succeeds instead of refusing the changed key: Jenis is updated on row 2, the record
    // shows 2 again, and the single row proves that 99 was not added as a second entry.
    EXPECT_EQ(loaded.NoJabatan(), QStringLiteral("2"));
    EXPECT_EQ(Value("select Jenis from RiwayatJabatan where NoJabatan='2'").toString(), QStringLiteral("Mutasi"));
    EXPECT_EQ(Count("RiwayatJabatan"), 1);
}

// Filters the history by employee, with an optional extra condition from the caller. The entries
// count as new although their rows exist, which agrees with the next test, where deleting one from
// the list leaves its row in the table.
TEST_F(EmployeeTest, LoadRelatedListsOneEmployeesHistoryAsNewRecords)
{
    AddHistory("1", "123", "Promosi");
    AddHistory("2", "123", "Mutasi");
    AddHistory("3", "456", "Promosi");
    AddHistory("4", "O'Neil", "Promosi");
    RiwayatJabatanList list;
    ASSERT_TRUE(list.LoadRelated("123"));
    ASSERT_EQ(list.Count(), 2);
    auto first = list.Item(Variant(":1"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsNew());
    EXPECT_FALSE(first->IsDirty());

    // The caller's clause: a WHERE is turned into And, a bare condition gets And in
    // front, an AND is used as it is.
    struct Case {
        QString clause;
        int count;
    };
    // The stored kind is Promosi, so the first case also shows that the comparison ignores case.
    // The last one names the table by its alias a and matches no row: a count of 0 after a count
    // of 1 shows that each load empties the list first.
    for (const Case& c : {Case{"where Jenis = 'promosi'", 1}, Case{"Jenis = 'Mutasi'", 1}, Case{"and Jenis = 'Mutasi'", 1},
                          Case{"AND a.NoJabatan = '9'", 0}}) {
        SCOPED_TRACE(c.clause.toStdString());
        ASSERT_TRUE(list.LoadRelated("123", c.clause));
        EXPECT_EQ(list.Count(), c.count);
    }
    EXPECT_EQ(m_boxes.Count(), 0);

    // An employee number with a quote is only a value.
    ASSERT_TRUE(list.LoadRelated("O'Neil"));
    EXPECT_EQ(list.Count(), 1);

    // A clause that does not fit: the box, False, an empty list.
    EXPECT_FALSE(list.LoadRelated("123", "ORDER BY a.NoJabatan"));
    ExpectErrorBox("RiwayatJabatanList", "GetMultiRecords");
    EXPECT_EQ(list.Count(), 0);

    // Late bound, as the employee master reaches it.
    auto loaded = std::make_shared<RiwayatJabatanList>();
    // The arguments travel as a list of variants, and the clause may be left out here as in the
    // direct call.
    std::vector<Variant> args{Variant("123")};
    EXPECT_TRUE(loaded->Invoke("LoadRelated", args).toBool());
    EXPECT_EQ(loaded->Count(), 2);
}

TEST_F(EmployeeTest, ARelatedEntryMarkedDeletedLeavesTheListButKeepsItsRow)
{
    AddHistory("1", "123", "Promosi");
    AddHistory("2", "123", "Mutasi");
    RiwayatJabatanList list;
    ASSERT_TRUE(list.LoadRelated("123"));
    // Marks the entry. It leaves the list at the save, which brings the count to 1 while the table
    // keeps its 2 rows.
    list.Delete(1);
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(Count("RiwayatJabatan"), 2);
}

TEST_F(EmployeeTest, HistoryLookupTexts)
{
    RiwayatJabatan r;
    // With no rows the text is empty, not a lone bar.
    EXPECT_EQ(r.LoadListEmployee(), QString());
    EXPECT_EQ(r.LoadListDivision(), QString());
    AddEmployee("E01");
    AddEmployee("E02");
    Exec("INSERT INTO Division (DivKode) VALUES ('D1')");
    const QString nips = r.GetDataByName("LoadListEmployee").toString();
    // A bar follows each number, the last one included. The order of the employees is not
    // promised, so both are accepted.
    EXPECT_TRUE(nips == "E01|E02|" || nips == "E02|E01|") << nips;
    EXPECT_EQ(r.GetDataByName("LoadListDivision").toString(), QStringLiteral("D1|"));
}

// Both classes that write table Employee keep its numbers without blanks and delete an
// employee by the same rule.
TEST_F(EmployeeTest, NumbersAreStoredWithoutLeadingOrTrailingBlanks)
{
    // The two objects serve as prototypes: NewObject gives a fresh record of the same class for
    // each number, so the body is the same for both.
    for (const std::shared_ptr<rekamor::BusinessBase>& record :
         {std::shared_ptr<rekamor::BusinessBase>(std::make_shared<Employee>()),
          std::shared_ptr<rekamor::BusinessBase>(std::make_shared<EmployeeMaster>())}) {
        SCOPED_TRACE(record->ClassName().toStdString());
        // Gives the second class the same start as the first; otherwise its numbers would be
        // refused as already there.
        Exec("DELETE FROM Employee");
        AddEmployee("E001", "Budi");
        for (const char* typed : {" E002", "E003 ", "\tE004\t", " E 005 "}) {
            auto e = record->NewObject();
            e->SetDataByName("NIP", Variant(typed));
            // The blanks go when the number is set, before any save, so a form shows the number as
            // it will be stored. Only the ends are cut: " E 005 " becomes "E 005".
            EXPECT_EQ(e->GetDataByName("NIP").toString(), QString::fromLatin1(typed).trimmed());
            ASSERT_TRUE(e->Save()) << typed;
        }
        for (const char* stored : {"E001", "E002", "E003", "E004", "E 005"})
            EXPECT_EQ(Value(QStringLiteral("select count(*) from Employee where NIP = '%1'").arg(QLatin1String(stored))).toLong(), 1)
                << stored;

        // " E001" is E001, who is there already.
        auto again = record->NewObject();
        // Set by field number this time, where the loop above sets it by name, so both ways in
        // must trim. Untrimmed, " E001" would be stored as a sixth employee.
        again->SetData(1, Variant(" E001"));
        again->SetDataByName("Nama", Variant("Budi lagi"));
        EXPECT_FALSE(again->Save());
        EXPECT_EQ(Count("Employee"), 5);
        EXPECT_EQ(m_boxes.Count(), 1);
        // The next class must also find exactly one box, so this one may not be carried over.
        m_boxes.ClearCalls();
    }
}

// A leaver is taken off by deleting his row once his last pay check is made. L01 (monthly
// 8,000,000, K/1) worked 2 and 3 February 2026 and was paid for February (1 to 28
// February); what else he has decides whether his row may go.
TEST_F(EmployeeTest, ALeaverPaidForEveryDayHeHasGoesHisPayChecksAndCardsStay)
{
    struct Case {
        const char* what;
        bool paidFebruary;
        const char* marchCard;   // a card of his on that sheet, none when empty
        const char* marchPlan;   // a shift plan row of his on that day, none when empty
        const char* refusal;     // empty: he is deleted
    };
    // The ending shared by the refusals. A case gives just the part before it, which counts and
    // names the cards and plan rows that stand in the way.
    const char* const tail = " pada hari yang belum dibayar (belum ada slip gajinya). Buat slip gajinya dulu (Generate "
                             "Slip Gaji), atau hapus kartu dan rencana shift itu bila salah, lalu hapus karyawan ini. Slip "
                             "gaji dan kartu absen hari yang sudah dibayar tetap disimpan.";
    // A day blocks the delete when it has a card or plan row and no pay check covers it. In the
    // last case that takes in both February cards and the 2 February plan row each round adds;
    // once February is paid, those three no longer count and just the March row is named.
    const Case cases[] = {
        {"paid for February, nothing after", true, "", "", ""},
        {"a March card, no March pay check", true, "T20260302L01", "",
         "Karyawan L01 tidak dapat dihapus: masih ada 1 kartu absen (T20260302L01)"},
        {"a March card of an extension sheet", true, "T20260302-1L01", "",
         "Karyawan L01 tidak dapat dihapus: masih ada 1 kartu absen (T20260302-1L01)"},
        {"a March plan row", true, "", "2026-03-02 00:00:00",
         "Karyawan L01 tidak dapat dihapus: masih ada 1 rencana shift (02/03/2026)"},
        {"February never paid", false, "", "",
         "Karyawan L01 tidak dapat dihapus: masih ada 2 kartu absen (T20260202L01, T20260203L01) dan 1 rencana shift "
         "(02/02/2026)"},
    };
    for (const std::shared_ptr<rekamor::BusinessBase>& prototype :
         {std::shared_ptr<rekamor::BusinessBase>(std::make_shared<Employee>()),
          std::shared_ptr<rekamor::BusinessBase>(std::make_shared<EmployeeMaster>())}) {
        // One employee's delete, or a list delete naming him.
        for (const bool list : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(prototype->ClassName().toStdString() + ", " + c.what + (list ? ", DeleteList" : ""));
            // Each round starts from nothing, since an earlier one may have deleted L01 or left
            // him in place. The history and plan rows are put in again below.
            for (const char* table :
                 {"Employee", "Paycheck", "TimeCardHeader", "TimeCardDetail", "RiwayatJabatan", "ShiftEmployee"})
                Exec(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
            m_boxes.ClearCalls();
            Exec("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP) VALUES ('L01', 'Lukas', 'K/1', 'BLN', 8000000), "
                 "('E002', 'Sari', 'TK/0', 'BLN', 5000000)");
            QStringList cards = {"T20260202L01", "T20260203L01"};
            if (*c.marchCard)
                cards << QLatin1String(c.marchCard);
            for (const QString& tcid : cards) {
                Exec("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES (?, 'L01', 'OUT')", {Variant(tcid)});
                // The eight characters after the T are the day. For T20260302-1L01 that is
                // 20260302, so the sheet's -1 does not disturb it.
                const QDate day = QDate::fromString(tcid.mid(1, 8), QStringLiteral("yyyyMMdd"));
                Exec("INSERT INTO TimeCardDetail (TCID, Tanggal) VALUES (?, ?)",
                     {Variant(tcid), Variant(day.toString(QStringLiteral("yyyy-MM-dd 00:00:00")))});
            }
            // February's pay check as the run made it: two days worked, net 7,862,500.
            if (c.paidFebruary)
                Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PayType, PeriodStart, PeriodEnd, Salary, "
                     "DayIN, NetIncome) VALUES ('202602-0001', 'L01', '202602', 'BLN', '2026-02-01 00:00:00', "
                     "'2026-02-28 00:00:00', 8000000, 2, 7862500)");
            // E002 gets the same rows as L01, so a delete that reached beyond its own employee
            // would be seen in the counts at the end.
            for (const char* nip : {"L01", "E002"}) {
                AddHistory(QStringLiteral("J-") + nip, nip, "Staf");
                Exec("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES (?, '2026-02-02 00:00:00', 'P')", {Variant(nip)});
            }
            if (*c.marchPlan)
                Exec("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('L01', ?, 'P')", {Variant(c.marchPlan)});

            auto e = prototype->NewObject();
            bool deleted = false;
            if (list) {
                deleted = e->DeleteList(QStringLiteral("WHERE [NIP]='L01'"));
            } else {
                ASSERT_TRUE(e->Load(Variant("L01")));
                // Marks the record; the rule is checked and the row removed at the save, whose
                // result is the answer. DeleteList does both in one call.
                e->Delete();
                deleted = e->Save();
            }
            EXPECT_EQ(deleted, QLatin1String(c.refusal).isEmpty());
            // Employee and history rows go together or stay together. A refused delete must leave
            // the history whole too, not stop halfway.
            const long long rows = deleted ? 0 : 1;
            EXPECT_EQ(Value("select count(*) from Employee where NIP = 'L01'").toLong(), rows);
            EXPECT_EQ(Value("select count(*) from RiwayatJabatan where EmployeeID = 'L01'").toLong(), rows);
            // A refusal leaves the 2 February plan row, and the March one where the case has it: 1
            // or 2 rows.
            EXPECT_EQ(Value("select count(*) from ShiftEmployee where NIP = 'L01'").toLong(), deleted ? 0 : (*c.marchPlan ? 2 : 1));
            // His pay check and cards stay, whatever the delete did, and nothing of another employee goes.
            EXPECT_EQ(Count("Paycheck"), c.paidFebruary ? 1 : 0);
            EXPECT_EQ(Count("TimeCardHeader"), cards.size());
            EXPECT_EQ(Value("select count(*) from RiwayatJabatan where EmployeeID = 'E002'").toLong(), 1);
            EXPECT_EQ(Value("select count(*) from ShiftEmployee where NIP = 'E002'").toLong(), 1);
            if (deleted) {
                EXPECT_EQ(m_boxes.Count(), 0);
                continue;
            }
            // Said in the system's words, without the error frame.
            ExpectRefusal(QLatin1String(c.refusal) + QLatin1String(tail));
            EXPECT_TRUE(list || e->IsDeleted());   // still marked: a later save tries again
        }
    }
}

// The history a deleted leaver leaves is sound: his cards of paid days are a former
// employee's, his pay check still matches them; a card of a day no pay check of its NIP
// pays is named as before.
TEST_F(EmployeeTest, ADeletedLeaversPaidCardsAreHistoryNotFaults)
{
    Exec("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES (1, '2026-02-01 00:00:00', "
         "'2026-02-28 00:00:00', '202602')");
    for (const char* tcid : {"T20260202L01", "T20260203L01", "T20260302X09"}) {
        // The number starts after the T and eight digits of the day, at position 9: T20260302X09
        // belongs to X09.
        Exec("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES (?, ?, 'OUT')",
             {Variant(tcid), Variant(QString::fromLatin1(tcid).mid(9))});
        Exec("INSERT INTO TimeCardDetail (TCID, Tanggal) VALUES (?, ?)",
             {Variant(tcid), Variant(QDate::fromString(QString::fromLatin1(tcid).mid(1, 8), QStringLiteral("yyyyMMdd"))
                                         .toString(QStringLiteral("yyyy-MM-dd 00:00:00")))});
    }
    // L01's February pay check: his two worked days; he is no longer in table Employee.
    Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PayType, PeriodStart, PeriodEnd, Salary, DayIN) VALUES "
         "('202602-0001', 'L01', '202602', 'BLN', '2026-02-01 00:00:00', '2026-02-28 00:00:00', 8000000, 2)");
    // X09 was paid for February only: his March card is no one's.
    Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PayType, PeriodStart, PeriodEnd, Salary) VALUES "
         "('202602-0002', 'X09', '202602', 'BLN', '2026-02-01 00:00:00', '2026-02-28 00:00:00', 8000000)");
    // None of the three cards has an employee in the table. L01's two fall within his pay check of
    // 1 to 28 February and are passed over; X09's is of 2 March, after his pay check ends, so it
    // alone is named.
    EXPECT_EQ(cardstore::CheckCardTables(*rekamor::SharedConnection()),
              QStringList{"Kartu T20260302X09: NIP X09 tidak ada di Daftar Karyawan."});
    // The match rests on the cards, not on the employee's row: DayIN 2 agrees with L01's two OUT
    // cards. X09's pay check counts no days and he has no February card.
    EXPECT_EQ(cardstore::MismatchedPayChecks(*rekamor::SharedConnection(), "202602"), QStringList());
}

TEST_F(EmployeeTest, AMaritalStatusIsStoredAsThePtkpRowItNamesOrRefusedNamingIt)
{
    Exec("INSERT INTO PTKP (marital, ptkp) VALUES ('K/1', 5850000)");
    // Stored before this rule: an employee with a status that names no row stays readable and
    // his other corrections are saved; the payroll run names him.
    Exec("INSERT INTO Employee (NIP, Nama, Status) VALUES ('78', 'Budi', 'K/9')");
    Employee stored;
    ASSERT_TRUE(stored.Load(Variant("78")));
    // Changes a field other than the status. The save must let the old K/9 pass here, though it
    // refuses the same text on a new employee below.
    stored.SetAccountInfo("BCA 0123456789");
    ASSERT_TRUE(stored.Save());
    EXPECT_EQ(Value("select Status from Employee where NIP = '78'").toString(), QStringLiteral("K/9"));

    struct Case {
        const char* typed;
        const char* stored;   // nullptr: refused in these words
        const char* words;
    };
    const Case cases[] = {
        {"K/9", nullptr, "Status perkawinan \"K/9\" karyawan 77 tidak ada di tabel PTKP, \nTolong cek tabel PTKP. Tidak "
                         "bisa disimpan."},
        {" k/1 ", "K/1", nullptr},
        {"\tK/1", "K/1", nullptr},   // a tab beside the code is no part of it
        {"k/1\t ", "K/1", nullptr},
        {"  ", "", nullptr},   // not known yet: the payroll run names him
    };
    for (const bool master : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(master ? "EmployeeMaster " : "Employee ") + c.typed);
            // Removes 77 alone. Budi's row, 78, stays through the loop and is the one row counted
            // after a refusal.
            Exec("DELETE FROM Employee WHERE NIP = '77'");
            m_boxes.ClearCalls();
            std::unique_ptr<rekamor::BusinessBase> e;
            if (master)
                e = std::make_unique<EmployeeMaster>();
            else
                e = std::make_unique<Employee>();
            e->SetDataByName("NIP", Variant("77"));
            e->SetDataByName("Status", Variant(c.typed));
            if (!c.stored) {
                EXPECT_FALSE(e->Save());
                ExpectRefusal(QString::fromUtf8(c.words));
                EXPECT_EQ(Count("Employee"), 1);
                continue;
            }
            ASSERT_TRUE(e->Save());
            // The text stored is the PTKP row's own spelling, not the typed one: " k/1 " becomes
            // K/1, so later lookups by status find the row whatever case was typed.
            EXPECT_EQ(Value("select Status from Employee where NIP = '77'").toString(), QString::fromLatin1(c.stored));
            EXPECT_EQ(m_boxes.Count(), 0);
        }
    }
}
