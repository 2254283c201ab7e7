// The payroll code tables: their declarations against the real tables, and what each
// adds to the templates.

#include "fixture.h"
#include "test_payroll_codes.h"

#include "PPH.h"
#include "PTKP.h"
#include "PeriodSC.h"
#include "Perusahaan.h"
#include "UMR.h"
#include "jenis_potongan.h"
#include "jenis_tunjangan.h"

using rekamor::Variant;

// One table of cases drives the same check for eight classes: create the record by name, compare
// the names of its module and list, then let ExpectStoredByFieldNumber write, save and read it
// back.
TEST_F(RekamorTest, PayrollCodeTablesStoreEveryFieldInTheirTable)
{
    struct Case {
        // The two names are kept apart because they can differ in case, as with PeriodId and
        // PeriodID or Perusahaan and perusahaan; the list's name is built from the second.
        QString className, moduleName;
        // The position in fields is the field number less one, and values and readBack follow the
        // same order. A column moved in a declaration therefore needs all three rows of its case
        // moved.
        QStringList fields;
        std::vector<Variant> values;   // written by field number; Empty: not written
        QStringList readBack;          // GetData after Load by the saved key
    };
    // Marks the columns whose number the database supplies: PeriodID of PeriodId, id of Perusahaan
    // and no of PTKP. Each reads back as 1 because it is the first row of its table.
    const Variant none;
    // The values are typed as text, so every case also passes through the conversion to the
    // column's type. The PPH limit 250000000.1234 has four decimals, which a Currency holds
    // exactly.
    const std::vector<Case> cases = {
        {"jenis_potongan", "jenis_potongan", {"keterangan", "kode"},
         {Variant("Potongan koperasi"), Variant("KOP")}, {"Potongan koperasi", "KOP"}},
        {"jenis_tunjangan", "jenis_tunjangan", {"keterangan", "kode"},
         {Variant("Tunjangan transport"), Variant("TRN")}, {"Tunjangan transport", "TRN"}},
        {"PeriodId", "PeriodID", {"PeriodID", "Tanggal", "DateStart", "DateEnd", "Status", "Ket"},
         {none, Variant("1/2/2024"), Variant("1/1/2024"), Variant("1/31/2024"), Variant("1"), Variant("202401")},
         {"1", "1/2/2024", "1/1/2024", "1/31/2024", "1", "202401"}},
        {"PeriodSC", "PeriodSC", {"PeriodEnd", "PeriodID", "PeriodMonth", "PeriodStart", "PeriodYear", "SCAmount"},
         {Variant("2024-01-31"), Variant("3"), Variant("01"), Variant("2024-01-01"), Variant("2024"), Variant("1500000")},
         {"2024-01-31", "3", "01", "2024-01-01", "2024", "1500000"}},
        {"Perusahaan", "perusahaan", {"alamat", "fax", "id", "kode", "kontak", "nama", "npwp", "telp"},
         {Variant("Jl. Sudirman 1"), Variant("021-555"), none, Variant("P1"), Variant("Budi"), Variant("PT Maju"),
          Variant("01.234.567.8-901.000"), Variant("021-444")},
         {"Jl. Sudirman 1", "021-555", "1", "P1", "Budi", "PT Maju", "01.234.567.8-901.000", "021-444"}},
        {"PPH", "PPH", {"HighValue", "Kode", "LowValue", "PercentValue"},
         {Variant("250000000.1234"), Variant("02"), Variant("50000000"), Variant("0.15")},
         {"250000000.1234", "02", "50000000", "0.15"}},
        {"PTKP", "PTKP", {"marital", "ptkp", "no"},
         {Variant("K1"), Variant("58500000.5"), none}, {"K1", "58500000.5", "1"}},
        {"UMR", "UMR", {"Amount", "Code", "Description"},
         {Variant("4901798"), Variant("UMP"), Variant("DKI Jakarta")}, {"4901798", "UMP", "DKI Jakarta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className.toStdString());
        auto obj = CreateRecord(c.className);
        ASSERT_TRUE(obj);
        EXPECT_EQ(obj->ClassName(), c.moduleName);
        EXPECT_EQ(obj->NewList()->ClassName(), c.moduleName + QStringLiteral("List"));
        ExpectStoredByFieldNumber(*obj, c.className, c.fields, c.values, std::nullopt, c.readBack);
        // A fatal assertion inside the helper ends only the helper, so the loop has to look for it
        // and stop the test itself.
        if (HasFatalFailure())
            return;
    }
    // All eight saves must go through without a message box.
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST(PayrollCodeNames, LowerCaseFieldNamesAreWrittenOnlyInLowerCaseAndReadInAnyCase)
{
    // Where the field names are the lower-case columns and the properties are not.
    struct Case {
        // otherCase is the same name in a spelling the class does not declare.
        QString className, field, otherCase;
        Variant value;
    };
    // PPH and UMR declare names in mixed case, so the rule these cases show is that a write needs
    // the declared spelling, whatever it is: PercentValue is accepted and percentvalue is not.
    const std::vector<Case> cases = {
        {"jenis_potongan", "kode", "Kode", Variant("P1")},
        {"jenis_tunjangan", "keterangan", "Keterangan", Variant("Makan")},
        {"Perusahaan", "nama", "Nama", Variant("PT Maju")},
        {"PTKP", "marital", "Marital", Variant("TK0")},
        {"PTKP", "no", "No", Variant(int16_t(7))},
        {"PPH", "PercentValue", "percentvalue", Variant(0.05f)},
        {"UMR", "Amount", "amount", Variant(int32_t(1500))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.className + QLatin1Char('.') + c.field).toStdString());
        auto obj = CreateRecord(c.className);
        // The misspelt write comes first, while the record is still clean; after the accepted
        // write IsDirty could no longer show that the other one was ignored.
        obj->SetDataByName(c.otherCase, c.value);
        EXPECT_FALSE(obj->IsDirty());
        obj->SetDataByName(c.field, c.value);
        EXPECT_TRUE(obj->IsDirty());
        EXPECT_TRUE(obj->GetDataByName(c.otherCase.toUpper()).equals(c.value));
        EXPECT_TRUE(obj->GetDataByName(c.otherCase).equals(c.value));
    }
}

TEST(PayrollCodeLists, AddTakesTheValuesInFieldOrder)
{
    jenis_potonganList potongan;
    // The values follow the field order, in which keterangan precedes kode, so the description
    // comes before the code. Swapping them would raise no error here, as both are text.
    auto p = potongan.Add({Variant("Koperasi"), Variant("KOP")});
    EXPECT_EQ(p->Kode(), QStringLiteral("KOP"));
    EXPECT_EQ(p->Keterangan(), QStringLiteral("Koperasi"));
    // Add only builds the record in memory; being new and dirty, it is what a later save of the
    // list has to insert.
    EXPECT_TRUE(p->IsNew() && p->IsDirty());

    PeriodSCList sc;
    // Fewer values than the six fields are allowed: the two given fill PeriodEnd and PeriodID. The
    // key comes from the second, PeriodID 4, which gives ":4".
    auto s = sc.Add({Variant("2024-01-31"), Variant(int32_t(4))});
    EXPECT_EQ(s->PeriodEnd(), QStringLiteral("2024-01-31"));
    EXPECT_EQ(s->PeriodID(), 4);
    EXPECT_EQ(sc.Key(*s), QStringLiteral(":4"));
}

TEST_F(RekamorTest, PeriodSCStoresTheCallersKeyOnlyWhenItAddsTheRow)
{
    PeriodSC sc;
    sc.SetPeriodID(4);
    sc.SetSCAmount("1000");
    ASSERT_TRUE(sc.Save());
    EXPECT_EQ(sc.OldKey().toLong(), 4);

    // The row was stored under 4, so the save updates that row and puts PeriodID back to 4. The
    // amount changed along with it is still written, and no second row appears.
    sc.SetPeriodID(5);
    // SCAmount is held as text, so the number 1500 becomes "1500".
    sc.SetDataByName("SCAmount", Variant(int32_t(1500)));
    EXPECT_EQ(sc.SCAmount(), QStringLiteral("1500"));
    ASSERT_TRUE(sc.Save());
    EXPECT_EQ(sc.PeriodID(), 4);
    EXPECT_EQ(Value("select SCAmount from PeriodSC where PeriodID = 4").toString(), QStringLiteral("1500"));
    EXPECT_EQ(Count("PeriodSC"), 1);

    // A second period under a stored key is refused whole.
    PeriodSC twin;
    // The twin has no OldKey and would be an insert; the stored 4 therefore refuses it, and the
    // amount 1500 must not become 9.
    twin.SetPeriodID(4);
    twin.SetSCAmount("9");
    EXPECT_FALSE(twin.Save());
    ExpectRefusal("PeriodID 4 sudah ada.");
    EXPECT_TRUE(twin.IsDirty());
    EXPECT_EQ(Value("select SCAmount from PeriodSC where PeriodID = 4").toString(), QStringLiteral("1500"));

    // Field 2 is PeriodID. Text that is no number and Null fail with different errors, and after
    // both the record still holds 4.
    ExpectVbError(rekamor::ErrSaveRefused, [&] { twin.SetData(2, Variant("12abc")); });   // no number: refused in words
    ExpectVbError(variant::ErrInvalidUseOfNull, [&] { twin.SetData(2, Variant::null()); });
    EXPECT_EQ(twin.PeriodID(), 4);
}

TEST_F(RekamorTest, PerusahaanIdComesFromTheDatabaseAndIsNeverWritten)
{
    auto list = Perusahaan().LoadList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 0);
    // The third value is id, since the fields run alamat, fax, id, kode, kontak, nama, npwp, telp.
    // It is given on purpose, to see that the 99 does not reach the table.
    auto p = list->Add({Variant("Jl. Merdeka"), Variant(""), Variant(int32_t(99)), Variant("P1"), Variant(""),
                        Variant("PT Maju"), Variant(""), Variant("")});
    ASSERT_TRUE(list->Save());
    // Save does not bring the database's number back into the object, so p goes on showing 99
    // while the row has another id. Code that needs the real id has to load the record again.
    EXPECT_EQ(p->id(), 99);
    const long long stored = Value("select id from perusahaan where kode = 'P1'").toLong();
    EXPECT_NE(stored, 99);

    p->SetDataByName("id", Variant("12"));
    EXPECT_EQ(p->id(), 12);
    // The accepted write of 12 made the record dirty. Clearing the flag here lets the check below
    // show that a failed write does not set it.
    p->SetIsDirty(false);
    ExpectVbError(variant::ErrTypeMismatch, [&] { p->SetDataByName("id", Variant("")); });
    EXPECT_EQ(p->id(), 12);
    EXPECT_FALSE(p->IsDirty());
    // Changing telp makes the record dirty again, so this save has something to store. It must
    // reach the same row although the object holds id 12, and leave the row's id alone.
    p->SetDataByName("telp", Variant("021-1"));
    ASSERT_TRUE(p->Save());
    EXPECT_EQ(Value("select id from perusahaan where kode = 'P1'").toLong(), stored);
    EXPECT_EQ(Value("select telp from perusahaan where kode = 'P1'").toString(), QStringLiteral("021-1"));

    auto loaded = Perusahaan().LoadList();
    ASSERT_TRUE(loaded);
    auto item = loaded->Item(Variant(":P1"));
    ASSERT_TRUE(item);
    // A fresh load reads the number the database gave, and the list is keyed by kode, not by id.
    EXPECT_EQ(item->id(), stored);
    EXPECT_EQ(loaded->Key(*item), QStringLiteral(":P1"));

    // A second profile under a stored code is refused, in the box of "perusahaan".
    Perusahaan twin;
    // The stored code is P1, so the refusal of p1 shows that codes are compared without regard to
    // case. The message repeats the code as typed.
    twin.SetKode("p1");
    EXPECT_FALSE(twin.Save());
    ExpectRefusal("kode p1 sudah ada.");
    EXPECT_EQ(Count("perusahaan"), 1);
}

TEST_F(RekamorTest, PPHLayersKeepTheirRateAsAFactorAndComeInTheTextOrderOfKode)
{
    PPH layer;
    // The rate is a single in memory, so the double 0.05 is rounded to 0.05f on the way in.
    layer.SetDataByName("PercentValue", Variant(0.05));
    EXPECT_EQ(layer.PercentValue(), 0.05f);
    // Field 1 is HighValue; words in place of a number raise an error and leave the limit at zero.
    ExpectVbError(variant::ErrTypeMismatch, [&] { layer.SetData(1, Variant("lima juta")); });
    EXPECT_EQ(layer.HighValue(), variant::Currency{});

    // Saved out of order, so that the order read back below comes from the query and not from the
    // order of insertion.
    for (const char* kode : {"2", "10", "1"}) {
        PPH p;
        p.SetKode(kode);
        p.SetPercentValue(0.05f);
        ASSERT_TRUE(p.Save());
    }
    // The file holds the rate as typed, not the single's binary 0.0500000007.
    EXPECT_EQ(Value("select PercentValue from PPH where Kode = '1'").toDouble(), 0.05);
    // Adding 0 makes the database calculate with the value, so the sum too must see exactly 0.05.
    EXPECT_EQ(Value("select PercentValue + 0 from PPH where Kode = '1'").toDouble(), 0.05);
    auto list = PPH().LoadList("order by Kode");
    ASSERT_TRUE(list);
    QStringList order;
    for (const auto& item : list->NewEnum())
        order.append(item->Kode());
    // Kode is text and is compared character by character: "10" comes before "2" because "1" is
    // less than "2". Layers that must run in numeric order need codes of equal length, such as 01,
    // 02 and 10.
    EXPECT_EQ(order, (QStringList{"1", "10", "2"}));
}

TEST_F(RekamorTest, PTKPNoIsSuppliedByTheDatabaseAndNeverWritten)
{
    PTKP tk;
    tk.SetMarital("TK0");
    tk.Setptkp(54000000.0);
    // The record accepts a number for no, and still shows 7 after the save, but the insert leaves
    // the column out and the database chooses its own.
    tk.SetDataByName("no", Variant("7"));
    ASSERT_TRUE(tk.Save());
    EXPECT_EQ(tk.No(), 7);
    const long long stored = Value("select no from PTKP where marital = 'TK0'").toLong();
    EXPECT_NE(stored, 7);

    // Only No changed: the amount is rewritten unchanged and no stays the database's.
    tk.SetNo(8);
    ASSERT_TRUE(tk.Save());
    EXPECT_EQ(Value("select no from PTKP where marital = 'TK0'").toLong(), stored);
    EXPECT_EQ(Value("select ptkp from PTKP where marital = 'TK0'").toDouble(), 54000000.0);

    PTKP loaded;
    // Load is called by name here, which returns its result in a Variant; the record then takes
    // the database's number, unlike after a Save.
    ASSERT_TRUE(loaded.Call("Load", {Variant("TK0")}).toBool());
    EXPECT_EQ(loaded.No(), stored);
    // The failed conversion must leave the loaded amount in place.
    ExpectVbError(variant::ErrTypeMismatch, [&] { loaded.SetDataByName("ptkp", Variant("abc")); });
    EXPECT_EQ(loaded.ptkp(), 54000000.0);

    // The database's numbers are not bounded by sixteen bits.
    Exec("insert into PTKP (no, marital, ptkp) values (40000, 'K3', 72000000)");
    auto list = loaded.LoadList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->Item(Variant(":K3")));
    // 40000 is above 32767, the largest 16-bit number. It is checked through the list and through
    // Load, since either could cut it off.
    EXPECT_EQ(list->Item(Variant(":K3"))->No(), 40000);
    ASSERT_TRUE(loaded.Load(Variant("K3")));
    EXPECT_EQ(loaded.No(), 40000);
}

TEST_F(RekamorTest, UMRIsKeyedByARealRupiahAmount)
{
    // A row with amount 0 is a legitimate row. It is there first to show that saving a new UMR
    // does not take it for its own row and overwrite it.
    Exec("insert into UMR (Amount, Code) values (0, 'NOL')");
    UMR umr;
    umr.SetAmount(4901798);
    umr.SetCode("UMP");
    ASSERT_TRUE(umr.Save());
    EXPECT_EQ(umr.OldKey().toLong(), 4901798);
    EXPECT_EQ(Value("select Code from UMR where Amount = 0").toString(), QStringLiteral("NOL"));

    // A stored amount edited by the caller is the row's new amount, the other columns with
    // it; an amount another row holds is refused, and both rows stay.
    umr.SetAmount(5067381);
    umr.SetCode("UMK");
    ASSERT_TRUE(umr.Save());
    // Unlike PeriodSC, whose key goes back to the stored one, UMR moves the row: 4901798 becomes
    // 5067381 and the count stays 2, so no copy remains under the old amount.
    EXPECT_EQ(umr.Amount(), 5067381);
    EXPECT_EQ(Value("select Code from UMR where Amount = 5067381").toString(), QStringLiteral("UMK"));
    EXPECT_EQ(Count("UMR"), 2);
    // Moving the row onto amount 0 would collide with NOL. The message names both amounts because
    // this is a change of a stored row; the new record further down gets the shorter one.
    umr.SetAmount(0);
    EXPECT_FALSE(umr.Save());
    ExpectRefusal(QStringLiteral("UMR 0 sudah ada; UMR 5,067,381 tidak bisa diganti menjadi 0.\r\nTidak bisa disimpan."));
    EXPECT_EQ(Value("select Code from UMR where Amount = 0").toString(), QStringLiteral("NOL"));
    EXPECT_EQ(Value("select Code from UMR where Amount = 5067381").toString(), QStringLiteral("UMK"));
    // The refused save left 0 in the object, so the stored amount is put back before the object is
    // used again.
    umr.SetAmount(5067381);

    auto list = umr.LoadList();
    ASSERT_TRUE(list);
    auto item = list->Item(Variant(":5067381"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Code(), QStringLiteral("UMK"));

    UMR twin;
    // The amount arrives as text and must be converted before the duplicate can be found.
    twin.SetDataByName("Amount", Variant("5067381"));
    EXPECT_FALSE(twin.Save());
    ExpectRefusal("Amount 5067381 sudah ada.");
    EXPECT_EQ(Count("UMR"), 2);

    struct Case {
        Variant value;
        int32_t expected;
        int error;
    };
    // Amount takes whole numbers only: 2.5 and 3.5 are refused, not rounded. 32768 passes, being
    // just beyond 16 bits, while 5e9 exceeds the 32-bit limit of 2,147,483,647 and overflows.
    // After an error the amount is still 0.
    for (const Case& c : std::vector<Case>{{Variant("2.5"), 0, rekamor::ErrSaveRefused}, {Variant(3.5), 0, rekamor::ErrSaveRefused},
                                           {Variant("2.500,50"), 0, rekamor::ErrSaveRefused}, {Variant("32768"), 32768, 0},
                                           {Variant("abc"), 0, rekamor::ErrSaveRefused},
                                           {Variant(""), 0, variant::ErrTypeMismatch},
                                           {Variant(5e9), 0, variant::ErrOverflow}}) {
        SCOPED_TRACE(c.value.toString().toStdString());
        UMR u;
        if (c.error) {
            ExpectVbError(c.error, [&] { u.SetDataByName("Amount", c.value); });
            EXPECT_FALSE(u.IsDirty());
        } else {
            u.SetDataByName("Amount", c.value);
        }
        EXPECT_EQ(u.Amount(), c.expected);
    }
}

// No amount a day's price or a pay check comes from goes below zero, whichever record writes
// it: the save is refused in the words the card editor uses, naming the row and the field,
// and the stored row stays as it was. 0 is an amount; a negative an older file holds is named
// by the payroll run, and a save that leaves it as it was is not refused for it.
TEST_F(RekamorTest, AnAmountADaysPriceOrAPayCheckComesFromIsRefusedBelowZero)
{
    Exec("insert into Employee (NIP, Nama, EmpType, GP, TMakan, RateOT) values ('1001', 'Budi', 'BLN', 150000, 25000, 30000)");
    Exec("insert into PTKP (marital, ptkp) values ('TK/0', 54000000)");
    Exec("insert into UMR (Amount, Code) values (3500000, 'BDG')");
    Exec("insert into PPH (Kode, LowValue, HighValue, PercentValue) values ('1', 0, 60000000, 0.05)");
    // Builds the expected refusal. The row label brings its own colon and blank, so that UMR,
    // which is refused without a label, can pass an empty one.
    const auto refused = [](const char* row, const char* field, const char* amount) {
        return QStringLiteral("%1%2: jumlah %3 kurang dari 0; jumlah ini tidak boleh negatif.\r\nTidak bisa disimpan.")
            .arg(QString::fromLatin1(row), QString::fromLatin1(field), QString::fromLatin1(amount));
    };
    // Joins the guarded columns of all four tables into one text, so a single comparison shows
    // that a refused save changed none of them. The subqueries have no condition and rely on each
    // table holding exactly one row.
    const QString stored = "select (select GP || ' ' || TMakan || ' ' || RateOT from Employee) || ' ' || "
                           "(select ptkp from PTKP) || ' ' || (select Amount from UMR) || ' ' || "
                           "(select LowValue || ' ' || HighValue || ' ' || PercentValue from PPH)";
    const QString before = Value(stored).toString();
    // Employee and EmployeeMaster both write the row of NIP 1001, so both must refuse in the same
    // words. RateOT -0.5 checks that a fraction below zero is caught and not shown as a rounded 0.
    const struct {
        const char* className;
        Variant key;   // Empty: a new record
        const char* field;
        Variant typed;
        QString words;
    } cases[] = {
        {"Employee", Variant("1001"), "GP", Variant(-150000.0), refused("Karyawan NIP 1001: ", "GP", "-150,000")},
        {"EmployeeMaster", Variant("1001"), "GP", Variant(-150000.0), refused("Karyawan NIP 1001: ", "GP", "-150,000")},
        {"EmployeeMaster", Variant("1001"), "TMakan", Variant(-25000.0), refused("Karyawan NIP 1001: ", "TMakan", "-25,000")},
        {"Employee", Variant("1001"), "RateOT", Variant(-30000.0), refused("Karyawan NIP 1001: ", "RateOT", "-30,000")},
        {"EmployeeMaster", Variant("1001"), "RateOT", Variant(-0.5), refused("Karyawan NIP 1001: ", "RateOT", "-0.5")},
        {"PTKP", Variant("TK/0"), "ptkp", Variant(-5000.0), refused("PTKP TK/0: ", "ptkp", "-5,000")},
        {"UMR", Variant(int32_t(3500000)), "Amount", Variant(-5000.0), refused("", "Amount", "-5,000")},
        {"UMR", Variant(), "Amount", Variant(-5000.0), refused("", "Amount", "-5,000")},
        {"PPH", Variant("1"), "PercentValue", Variant(-0.05), refused("PPH 1: ", "PercentValue", "-0.05")},
        {"PPH", Variant("1"), "LowValue", Variant(-5000.0), refused("PPH 1: ", "LowValue", "-5,000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.field);
        auto record = CreateRecord(QString::fromLatin1(c.className));
        ASSERT_TRUE(record);
        // An Empty key stands for a new record. Only a UMR case uses it, which is why Code can be
        // filled in here.
        if (!c.key.isEmpty())
            ASSERT_TRUE(record->Load(c.key));
        else
            record->SetDataByName(QStringLiteral("Code"), Variant("BARU"));
        // The field itself accepts the negative amount; it is Save that refuses it, so the check
        // belongs after the save.
        record->SetDataByName(QString::fromLatin1(c.field), c.typed);
        // Earlier cases leave their boxes in the record of calls, and ExpectRefusal must see the
        // one from this save.
        m_boxes.ClearCalls();
        EXPECT_FALSE(record->Save());
        ExpectRefusal(c.words);
        EXPECT_EQ(Value(stored).toString(), before);
        // The new UMR record must not have been inserted, and the loaded one must not have left a
        // second row.
        EXPECT_EQ(Count("UMR"), 1);
    }

    // 0 is stored; a negative the file already holds does not stop a save of another column.
    auto employee = CreateRecord(QStringLiteral("EmployeeMaster"));
    ASSERT_TRUE(employee->Load(Variant("1001")));
    employee->SetDataByName(QStringLiteral("TMakan"), Variant(0.0));
    EXPECT_TRUE(employee->Save());
    // Written with SQL because the record itself would refuse to store -1.
    Exec("update PPH set LowValue = -1 where Kode = '1'");
    auto layer = CreateRecord(QStringLiteral("PPH"));
    ASSERT_TRUE(layer->Load(Variant("1")));
    // Only PercentValue changes, so LowValue -1 is left as it was loaded and the save goes
    // through. Checking every amount on each save would lock such a row against any correction.
    layer->SetDataByName(QStringLiteral("PercentValue"), Variant(0.0));
    EXPECT_TRUE(layer->Save());
    EXPECT_EQ(Value("select TMakan from Employee where NIP = '1001'").toDouble(), 0.0);
    EXPECT_EQ(Value("select PercentValue from PPH where Kode = '1'").toDouble(), 0.0);
}
