// The print copy of a pay check (TEMP): its 45 alphabetical columns, the amounts held
// as 16-bit numbers, and the key the caller gives.

#include "fixture.h"
#include "test_payroll_codes.h"

#include "TEMP.h"

using rekamor::Variant;
using VT = Variant::Type;

namespace {

// Cases that store rows use this fixture; the plain TEST cases below work on records and lists in
// memory.
class TempTest : public RekamorTest {
protected:
    // The copy gets no OldKey, so its first Save inserts a row under the given key and is refused
    // when that key is already stored. A case that wants an update instead calls SetOldKey before
    // Save.
    std::shared_ptr<TEMP> NewCopy(int32_t key, const QString& nama)
    {
        auto t = std::make_shared<TEMP>();
        t->SetSalaryNo(key);
        t->SetNama(nama);
        return t;
    }
};

} // namespace

TEST(TempRecord, FortyFiveColumnsInAlphabeticalOrderWithTheirTypes)
{
    auto t = automation::CreateObjectAs<TEMP>("Rekamor.TEMP");
    ASSERT_EQ(t->GetFieldCount(), 45);
    TEMPList list;
    ASSERT_EQ(list.GetFieldCount(), 45);
    QStringList names;
    // Field numbers run from 1 while names is indexed from 0, so names[12] is field 13 and
    // names[34] is field 35. The list must give the same name for each number, because its cells
    // are addressed by field number too.
    for (int f = 1; f <= 45; ++f) {
        names << t->GetFieldName(f);
        EXPECT_EQ(list.GetFieldName(f), names.last());
    }
    // Comparing the names with their own sorted copy proves the order without a second table of 45
    // names. Case is ignored because a plain comparison would put capitals before small letters.
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(names[0], QStringLiteral("AccountNo"));
    EXPECT_EQ(names[12], QStringLiteral("EmpType"));
    EXPECT_EQ(names[34], QStringLiteral("SalaryNo"));
    EXPECT_EQ(names[44], QStringLiteral("WageOverTime"));
    EXPECT_EQ(t->GetFieldName(46), QString());

    int text = 0, dbl = 0, integer = 0;
    for (int f = 1; f <= 45; ++f) {
        const Variant v = t->GetData(f);
        // Each comparison adds 1 or 0. The three totals, 14 + 23 + 7, make 44, so one column has a
        // type that none of these counters takes.
        text += v.type() == VT::String;
        dbl += v.type() == VT::Double;
        integer += v.type() == VT::Integer;
        EXPECT_TRUE(v.type() == VT::String ? v.toString().isEmpty() : v.toDouble() == 0.0) << names[f - 1];
    }
    EXPECT_EQ(text, 14);
    EXPECT_EQ(dbl, 23);       // every amount in rupiah
    EXPECT_EQ(integer, 7);    // the day and hour counts (and the key)
    EXPECT_EQ(t->GetDataByName("PeriodStart").type(), VT::String);
    EXPECT_EQ(t->GetDataByName("Salary").type(), VT::Double);
    EXPECT_EQ(t->GetDataByName("OTHour").type(), VT::Integer);
}

TEST(TempRecord, DataSourceWritesConvertByTheColumnsType)
{
    struct Case {
        const char* field;
        Variant in;
        int error;
        Variant stored;
    };
    // An error of 0 means the write succeeds and stored is what must be read back. The column
    // decides the conversion: 2.5 fits the amount Salary but is refused for the count DayIN, and
    // 40000 overflows DayIN because a 16-bit number ends at 32767.
    const std::vector<Case> cases = {
        {"Salary", Variant(2.5), 0, Variant(2.5)},
        {"Salary", Variant("1234"), 0, Variant(1234.0)},
        {"Salary", Variant(int32_t(4500000)), 0, Variant(4500000.0)},   // an amount holds its full value
        {"Salary", Variant::null(), variant::ErrInvalidUseOfNull, Variant()},
        {"DayIN", Variant(2.5), rekamor::ErrSaveRefused, Variant()},   // a count of days is never rounded
        {"DayIN", Variant(4.0), 0, Variant(int16_t(4))},
        {"DayIN", Variant(int32_t(40000)), variant::ErrOverflow, Variant()},
        {"GrossIncome", Variant(40000.75), 0, Variant(40000.75)},
        {"SalaryNo", Variant("12"), 0, Variant(int32_t(12))},
        {"PeriodStart", Variant(variant::DateSerial(2024, 1, 1)), 0, Variant("1/1/2024")},
        {"PrintDate", Variant(true), 0, Variant("True")},
    };
    // Every case starts from a new record, so a dirty flag or a value can only come from the write
    // under test. A failed write must leave both as they were: not dirty, and the value still
    // zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TEMP t;
        if (c.error) {
            ExpectVbError(c.error, [&] { t.SetDataByName(c.field, c.in); });
            EXPECT_FALSE(t.IsDirty());
            EXPECT_EQ(t.GetDataByName(c.field).toDouble(), 0.0);
        } else {
            t.SetDataByName(c.field, c.in);
            EXPECT_TRUE(t.IsDirty());
            EXPECT_TRUE(t.GetDataByName(c.field).equals(c.stored)) << t.GetDataByName(c.field).toString();
        }
    }
    // Writes that match no column are ignored without an error: a name in the wrong case, a name
    // that is no column, and the numbers 0 and 46 on either side of the range 1 to 45. Reading is
    // looser, as "salary" finds Salary.
    TEMP t;
    t.SetDataByName("salary", Variant(5));
    t.SetDataByName("PayType", Variant("HRN"));
    t.SetDataByName("PayDate", Variant("1/31/2024"));
    t.SetData(0, Variant(1));
    t.SetData(46, Variant(1));
    EXPECT_FALSE(t.IsDirty());
    t.SetDataByName("Salary", Variant(5));
    EXPECT_EQ(t.GetDataByName("salary").toInteger(), 5);
}

TEST_F(TempTest, SaveStoresTheCallersKeyOnInsertAndUpdatesInPlace)
{
    auto t = NewCopy(7, "Budi");
    t->SetSalary(3000);
    t->SetTotalPotongan(1250.5);
    ASSERT_TRUE(t->Save());
    // After the insert OldKey holds the stored key, which makes later saves of this object updates
    // of row 7.
    EXPECT_EQ(t->OldKey().toLong(), 7);
    EXPECT_EQ(Value("select Nama from TEMP where SalaryNo=7").toString(), QStringLiteral("Budi"));
    EXPECT_EQ(Value("select count(*) from TEMP where EmpType=''").toLong(), 1);

    // Moving the key does not move the row.
    TEMP loaded;
    ASSERT_TRUE(loaded.Load(Variant(int32_t(7))));
    EXPECT_EQ(loaded.Salary(), 3000);
    EXPECT_EQ(loaded.TotalPotongan(), 1250.5);
    // The row is found by OldKey, still 7, and not by the property. Save therefore writes the new
    // name to row 7 and sets SalaryNo back from 9 to 7.
    loaded.SetSalaryNo(9);
    loaded.SetNama("Budi S.");
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(loaded.SalaryNo(), 7);
    EXPECT_EQ(Count("TEMP"), 1);
    EXPECT_EQ(Value("select Nama from TEMP where SalaryNo=7").toString(), QStringLiteral("Budi S."));

    // A second copy under a stored key is refused whole.
    auto twin = NewCopy(7, "Ani");
    EXPECT_FALSE(twin->Save());
    ExpectRefusal("SalaryNo 7 sudah ada.");
    // The refused record stays new and dirty, so its contents are not mistaken for stored ones.
    EXPECT_TRUE(twin->IsDirty() && twin->IsNew());
    EXPECT_EQ(Count("TEMP"), 1);

    // A new copy pointed at a stored row rewrites it.
    auto over = NewCopy(8, "Citra");
    // Setting OldKey turns the save of a record that was never loaded into an update. The key 8
    // given to NewCopy is dropped for 7.
    over->SetOldKey(Variant(int32_t(7)));
    ASSERT_TRUE(over->Save());
    EXPECT_EQ(over->SalaryNo(), 7);
    EXPECT_EQ(Value("select Nama from TEMP where SalaryNo=7").toString(), QStringLiteral("Citra"));
    // The update writes the columns that were not set as well: the 3000 stored earlier becomes the
    // new copy's 0.
    EXPECT_EQ(Value("select Salary from TEMP where SalaryNo=7").toLong(), 0);
}

TEST_F(TempTest, LoadListKeepsTheDatabasesOrderAndDeleteListEmptiesTheTable)
{
    for (int key : {5, -3, 0})
        Exec("INSERT INTO TEMP (SalaryNo, Nama) VALUES (?, NULL)", {Variant(int32_t(key))});
    // The condition leaves 0 and -3, and the descending order puts 0 first. A list that sorted by
    // key itself would fail the check of item 1.
    auto list = TEMP().LoadList("where SalaryNo <= 0 order by SalaryNo desc");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2);
    // Item takes a number as a position counted from 1 and a text as a key, so 1 is the first row
    // while ":-3" is the row with SalaryNo -3.
    EXPECT_EQ(list->Key(*list->Item(Variant(int32_t(1)))), QStringLiteral(":0"));
    auto negative = list->Item(Variant(":-3"));
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->Nama(), QString());
    EXPECT_FALSE(negative->IsNew() || negative->IsDirty());

    TEMP t;
    ASSERT_TRUE(t.Load(Variant(int32_t(-3))));
    // A Load that finds nothing also resets the object: t held row -3 and is new again afterwards.
    EXPECT_FALSE(t.Load(Variant(int32_t(4))));
    EXPECT_TRUE(t.IsNew());

    auto empty = TEMP().LoadList("where SalaryNo > 100");
    // No matching rows gives an empty list, not a null pointer; callers can tell it from a failed
    // load.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_TRUE(TEMP().DeleteList(""));
    EXPECT_EQ(Count("TEMP"), 0);
    // Neither the missing key nor the empty result may show a message box.
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST(TempList, KeysAddAndTheGridsNewRow)
{
    TEMPList list;
    for (int key : {0, -5, 32767}) {
        TEMP t;
        t.SetSalaryNo(key);
        EXPECT_EQ(list.Key(t), QStringLiteral(":%1").arg(key));
    }
    int inserted = 0;
    list.OnRecordInsert.Connect([&](rekamor::BusinessBase&) { ++inserted; });
    std::vector<Variant> values(45, Variant());
    // Index 34 is field 35, SalaryNo; the other 44 values stay Empty.
    values[34] = Variant(int32_t(17));
    auto unkeyed = list.Add(values);
    EXPECT_EQ(unkeyed->SalaryNo(), 17);
    // Add without a key still appends the record, but it can then be reached only by position,
    // even though Key computes ":17" for it.
    EXPECT_FALSE(list.Item(Variant(list.Key(*unkeyed))));
    list.Add(values, ":17");
    // The duplicate key is refused before the list changes: the count stays 2 and the insert event
    // has fired only for the two records that were added.
    ExpectVbError(automation::ErrDuplicateKey, [&] { list.Add(values, ":17"); });
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(inserted, 2);

    // Writing to the row just past the last one, here row 3 of a list of 2, appends a record. This
    // path does not fire OnRecordInsert, so inserted stays 2.
    list.SetData(35, list.Count() + 1, Variant(int32_t(12)));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(Variant(int32_t(3)))->SalaryNo(), 12);
    EXPECT_EQ(inserted, 2);
    // When the value cannot be converted, the row begun for it must not remain, otherwise the grid
    // would be left with an empty fourth row.
    ExpectVbError(variant::ErrOverflow, [&] { list.SetData(6, list.Count() + 1, Variant(int32_t(40000))); });
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetData(13, 1).toString(), QString());
}
