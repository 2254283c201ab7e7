// The eleven code tables: their declarations (names, field orders, creation by name)
// and what each adds to the templates.

#include "fixture.h"

#include "AbsenTipe.h"
#include "Departments.h"
#include "Division.h"
#include "JenisKelamin.h"
#include "Position.h"
#include "agama.h"
#include "bank.h"
#include "employee_level.h"
#include "employee_status.h"
#include "employee_type.h"
#include "statusPerkawinan.h"

using rekamor::Variant;

namespace {

// A value a clerk could give a field of each kind.
Variant ValueOfKind(rekamor::FieldType type)
{
    // Each value is exact for its kind, so a column declared with the wrong kind has a chance to
    // show. 70000 does not fit a 16-bit integer, which tells Long from Integer, and 0.5 has an
    // exact binary form, so Single loses nothing on the way.
    switch (type) {
    case rekamor::FieldType::Text: return Variant("G1");
    case rekamor::FieldType::Integer: return Variant(int16_t(12));
    case rekamor::FieldType::Long: return Variant(int32_t(70000));
    case rekamor::FieldType::Single: return Variant(0.5f);
    case rekamor::FieldType::Double: return Variant(0.15);
    case rekamor::FieldType::Currency: return Variant(variant::Currency::fromDouble(4500000));
    case rekamor::FieldType::Date: return Variant::fromDate(QDate(2025, 1, 1));
    case rekamor::FieldType::Boolean: return Variant(true);
    }
    // Reached only by a kind without a case above; the field then gets an Empty value.
    return Variant();
}

} // namespace

// A plain TEST without the database fixture: records are created by name, written and read in
// memory, and never saved.
TEST(CodeTables, DeclarationsGiveTheFieldOrdersAndAreCreatableByName)
{
    struct Case {
        const char* className;
        QStringList fields;
    };
    // The order inside each list is the field numbering that callers use, so it must not be
    // sorted. For employee_type, Keterangan is field 1 and Kode is field 2.
    const std::vector<Case> cases = {
        {"AbsenTipe", {"Kode", "Keterangan"}},
        {"JenisKelamin", {"Kode"}},
        {"bank", {"Code", "Address", "BankName"}},
        {"Departments", {"DeptCode", "DeptName", "id"}},
        {"employee_level", {"CreationDate", "Keterangan", "LevelKode", "LevelName"}},
        {"Position", {"PositionKode", "PositionName", "CreationDate", "Keterangan"}},
        {"employee_status", {"id", "Keterangan", "Status"}},
        {"agama", {"AgamaID", "AgamaDes"}},
        {"Division", {"DivKode", "DivName"}},
        {"employee_type", {"Keterangan", "Kode"}},
        {"statusPerkawinan", {"Code", "Description"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        auto obj = std::dynamic_pointer_cast<rekamor::BusinessBase>(
            automation::CreateObject(QStringLiteral("Rekamor.") + QString::fromUtf8(c.className)));
        // A failed ASSERT leaves the whole test, so the tables after this one go unchecked; the
        // trace tells which table it was.
        ASSERT_TRUE(obj);
        EXPECT_EQ(obj->ClassName(), QString::fromUtf8(c.className));
        ASSERT_EQ(obj->GetFieldCount(), c.fields.size());
        for (int i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(obj->GetFieldName(i + 1), c.fields[i]);
        // One past the last number gives an empty name, not an error.
        EXPECT_EQ(obj->GetFieldName(int32_t(c.fields.size()) + 1), QString());
        auto list = obj->NewList();
        EXPECT_EQ(list->ClassName(), QString::fromUtf8(c.className) + QStringLiteral("List"));
        EXPECT_EQ(list->GetFieldCount(), c.fields.size());
        EXPECT_EQ(list->GetFieldName(1), c.fields[0]);
        // The list class is obtained through NewList on a record; its own name is not registered
        // for creation.
        EXPECT_FALSE(automation::IsClassRegistered(QStringLiteral("Rekamor.") + list->ClassName()));
        // Late binding by name and by position name the same field, for a value of the
        // field's own kind (a date column as much as a text one).
        for (int i = 0; i < c.fields.size(); ++i) {
            SCOPED_TRACE(c.fields[i].toStdString());
            // FieldAt counts from 0 while GetData and GetFieldName count from 1. For bank, i = 2
            // is BankName here and field 3 below.
            const Variant value = ValueOfKind(obj->Def().FieldAt(i).type);
            obj->SetDataByName(c.fields[i], value);
            EXPECT_EQ(obj->GetData(i + 1).toString(), value.toString());
            EXPECT_EQ(obj->GetDataByName(c.fields[i]).toString(), value.toString());
        }
        EXPECT_TRUE(obj->IsDirty());
    }
}

// The code is this table's only field and its key. It is fixed when the row is inserted, so a
// later Save succeeds but puts the stored code back into the record.
TEST_F(RekamorTest, JenisKelaminEditedCodeRevertsToTheStoredOne)
{
    JenisKelamin k;
    k.SetKode("L");
    ASSERT_TRUE(k.Save());
    k.SetKode("P");
    ASSERT_TRUE(k.Save());
    EXPECT_EQ(k.Kode(), QStringLiteral("L"));
    EXPECT_EQ(Value("select Kode from JenisKelamin").toString(), QStringLiteral("L"));
    EXPECT_EQ(Count("JenisKelamin"), 1);
}

TEST_F(RekamorTest, BankNameIsStoredInTheColumnName)
{
    bankList list;
    // Add takes its values by field number: Code, Address, BankName.
    auto b = list.Add({Variant("BCA"), Variant(""), Variant("Bank Central Asia")});
    EXPECT_EQ(b->BankName(), QStringLiteral("Bank Central Asia"));
    ASSERT_TRUE(b->Save());
    EXPECT_EQ(Value("select Name from bank where Code='BCA'").toString(), QStringLiteral("Bank Central Asia"));
    EXPECT_EQ(Value("select Address from bank where Code='BCA'").toString(), QString());

    bank loaded;
    ASSERT_TRUE(loaded.Load(Variant("BCA")));
    EXPECT_EQ(loaded.BankName(), QStringLiteral("Bank Central Asia"));
    auto listed = loaded.LoadList();
    ASSERT_TRUE(listed);
    // A text key in a list is a colon followed by the code.
    EXPECT_EQ(listed->Item(Variant(":BCA"))->BankName(), QStringLiteral("Bank Central Asia"));

    // Names must match the declared field exactly. The column name and a different letter case are
    // both ignored without an error, leaving the record unchanged.
    loaded.SetDataByName("Name", Variant("x"));
    loaded.SetDataByName("bankname", Variant("x"));
    EXPECT_FALSE(loaded.IsDirty());
    loaded.SetDataByName("BankName", Variant("BCA Syariah"));
    EXPECT_TRUE(loaded.IsDirty());
}

TEST_F(RekamorTest, EmployeeTypeHasTheDescriptionFirstAndTheCodeSecond)
{
    employee_typeList list;
    auto t = list.Add({Variant("Harian"), Variant("HRN")});
    EXPECT_EQ(t->Kode(), QStringLiteral("HRN"));
    EXPECT_EQ(t->Keterangan(), QStringLiteral("Harian"));
    // Field 2 is the code, so this replaces HRN before the first save and MGN is what gets stored.
    t->SetData(2, Variant("MGN"));
    EXPECT_EQ(t->Kode(), QStringLiteral("MGN"));
    ASSERT_TRUE(t->Save());
    auto loaded = employee_type().LoadList();
    ASSERT_TRUE(loaded);
    // The arguments are field number, then row number, both from 1.
    EXPECT_EQ(loaded->GetData(1, 1).toString(), QStringLiteral("Harian"));
    EXPECT_EQ(loaded->GetData(2, 1).toString(), QStringLiteral("MGN"));
    // An integer passed to Item is a position, not a key. The key is built from Kode although that
    // is the second field.
    EXPECT_EQ(loaded->Key(*loaded->Item(Variant(int32_t(1)))), QStringLiteral(":MGN"));
}

TEST_F(RekamorTest, DepartmentsCounterIsFilledByTheDatabaseAndOnlyRead)
{
    Departments d;
    d.SetDeptCode("FIN");
    d.SetDeptName("Finance");
    d.Setid(77);
    ASSERT_TRUE(d.Save());
    EXPECT_EQ(d.id(), 77);   // not read back
    const int32_t stored = Value("select id from Departments where DeptCode='FIN'").toLong();
    EXPECT_NE(stored, 77);

    Departments e;
    e.SetDeptCode("HRD");
    e.SetDeptName("Personalia");
    ASSERT_TRUE(e.Save());
    Departments again;
    ASSERT_TRUE(again.Load(Variant("FIN")));
    EXPECT_EQ(again.id(), stored);
    // The record accepts the new id, but Save leaves it out and writes only the name, so the
    // stored number survives.
    again.SetDataByName("id", Variant(int32_t(5)));
    again.SetDeptName("Keuangan");
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(Value("select id from Departments where DeptCode='FIN'").toLong(), stored);
    EXPECT_EQ(Value("select DeptName from Departments where DeptCode='FIN'").toString(), QStringLiteral("Keuangan"));

    // The first argument is a LIKE pattern and the second an optional ordering clause. Personalia
    // sorts after Keuangan, so descending order puts HRD first.
    auto ordered = again.LoadByDeptCode("%", "ORDER BY DeptName DESC");
    ASSERT_TRUE(ordered);
    ASSERT_EQ(ordered->Count(), 2);
    EXPECT_EQ(ordered->Item(Variant(int32_t(1)))->DeptCode(), QStringLiteral("HRD"));
    // No match gives an empty list, whereas a failed query gives a null one, as the last call
    // shows.
    auto none = again.LoadByDeptCode("X%");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Count(), 0);
    // The quote is matched as an ordinary character, so the query stays valid and finds nothing.
    auto quoted = again.LoadByDeptCode("F'%");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->Count(), 0);
    EXPECT_FALSE(again.LoadByDeptCode("%", "ORDER BY (("));
    ExpectErrorBox("Departments", "LoadByDeptCode");
}

TEST_F(RekamorTest, ReligionListReadsTheBackQuotedTableWithTheAlias)
{
    agama a;
    a.SetAgamaDes("Islam");
    ASSERT_TRUE(a.Save());
    agama b;
    b.SetAgamaDes("Islam");   // the description is not unique
    ASSERT_TRUE(b.Save());
    // The condition must use the alias a for the table. The comparison ignores letter case, so
    // both rows match.
    auto list = a.LoadList(QStringLiteral("WHERE a.AgamaDes='islam'"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 2);
    // Keys come from AgamaID, which the database numbers, so equal descriptions still give two
    // separate entries.
    EXPECT_EQ(list->Item(Variant(":2"))->AgamaID(), 2);
    // An unknown key gives a null item, not an error.
    EXPECT_FALSE(list->Item(Variant(":3")));
}

TEST_F(RekamorTest, PositionKeepsTheDateThirdThroughAdd)
{
    PositionList list;
    const variant::Date created = variant::DateSerial(2023, 5, 1);
    // The date goes in third place, between the name and the description, following the declared
    // field order.
    auto p = list.Add({Variant("MGR"), Variant("Manager"), Variant(created), Variant("")});
    EXPECT_EQ(p->CreationDate().value, created.value);
    ASSERT_TRUE(p->Save());
    // A date without a time is stored with midnight written out.
    EXPECT_EQ(Value("select CreationDate from Position").toStorageDateText(), QStringLiteral("2023-05-01 00:00:00"));
}
