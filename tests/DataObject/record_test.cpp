// The business-class template on its base instance AbsenTipe: flags, events, Clear,
// CopyMe and the data-source interface.

#include "fixture.h"

#include "AbsenTipe.h"
#include "employee_level.h"
#include "employee_status.h"

using rekamor::Variant;

namespace {
// Keeps the raised events in order as short words. The handlers capture this log's address, so it
// must neither move nor be destroyed while the record can still raise events.
struct EventLog {
    std::vector<QString> events;
    void attach(rekamor::BusinessBase& b)
    {
        b.OnDirty().Connect([this](bool v) { events.push_back(v ? "dirty" : "clean"); });
        b.OnRecordMarkForDelete().Connect([this](rekamor::BusinessBase&) { events.push_back("mark"); });
        b.OnRecordSaved().Connect([this](rekamor::BusinessBase&) { events.push_back("saved"); });
        b.OnRecordLoad().Connect([this](rekamor::BusinessBase&) { events.push_back("load"); });
    }
};
} // namespace

TEST(BusinessTemplate, NewObjectIsFreshAndEveryWriteRaisesOnDirty)
{
    AbsenTipe a;
    EXPECT_TRUE(a.IsNew());
    EXPECT_FALSE(a.IsDirty());
    EXPECT_FALSE(a.IsDeleted());
    EXPECT_TRUE(a.IsValid());
    EXPECT_TRUE(a.Kode().isEmpty());
    EventLog log;
    log.attach(a);
    // Setting the old key neither marks the record dirty nor raises OnDirty, so the log is still
    // empty when SetKode runs.
    a.SetOldKey("X");
    EXPECT_FALSE(a.IsDirty());
    a.SetKode("S");
    // Writing the value already held still counts as a write: there is no comparison with the
    // current text, hence two "dirty" entries.
    a.SetKode("S");
    EXPECT_TRUE(a.IsDirty());
    EXPECT_EQ(log.events, (std::vector<QString>{"dirty", "dirty"}));
    a.Delete();
    EXPECT_EQ(log.events.back(), QStringLiteral("mark"));
    EXPECT_TRUE(a.IsDeleted());
}

TEST(BusinessTemplate, FieldsByNumberAndName)
{
    AbsenTipe a;
    EXPECT_EQ(a.GetFieldCount(), 2);
    EXPECT_EQ(a.GetFieldName(1), QStringLiteral("Kode"));
    // Field numbers run from 1 to GetFieldCount, so with two columns both 0 and 3 are out of range
    // and give an empty name instead of an error.
    EXPECT_EQ(a.GetFieldName(0), QString());
    EXPECT_EQ(a.GetFieldName(3), QString());
    a.SetKeterangan("Sakit");
    EXPECT_EQ(a.GetDataByName("Keterangan").toString(), QStringLiteral("Sakit"));
    EXPECT_EQ(a.GetDataByName("keterangan").toString(), QStringLiteral("Sakit"));   // late binding ignores case
    EXPECT_TRUE(a.GetDataByName("Nama").isEmpty());
    EXPECT_TRUE(a.GetDataByName("IsNew").toBool());                                 // any readable property
    EXPECT_EQ(a.GetData(2).toString(), QStringLiteral("Sakit"));
    // An out-of-range number reads as a String variant, whereas an unknown name reads as Empty.
    EXPECT_EQ(a.GetData(3).type(), Variant::Type::String);
    EXPECT_TRUE(a.GetData(0).toString().isEmpty());
}

TEST(BusinessTemplate, SetDataConvertsMatchesNamesExactlyAndFailsWithoutChange)
{
    AbsenTipe a;
    a.SetDataByName("Keterangan", Variant(int32_t(12)));
    EXPECT_EQ(a.Keterangan(), QStringLiteral("12"));
    // Unlike reading, writing by name is case-sensitive. A name that does not match, or a number
    // past the last column, is ignored without an error, so the text stays "12".
    a.SetDataByName("keterangan", Variant("x"));
    a.SetData(3, Variant("x"));
    EXPECT_EQ(a.Keterangan(), QStringLiteral("12"));

    AbsenTipe b;
    // The conversion fails before the record is touched, so a refused write leaves the dirty flag
    // down.
    EXPECT_THROW(b.SetDataByName("Keterangan", Variant::null()), variant::VbError);
    EXPECT_FALSE(b.IsDirty());

    employee_status s;
    try {
        s.SetDataByName("id", Variant(""));
        FAIL();
    } catch (const variant::VbError& e) {
        EXPECT_EQ(e.number(), variant::ErrTypeMismatch);
    }
    EXPECT_FALSE(s.IsDirty());
    // An Empty variant converts to 0, while the empty string above is a type mismatch. The id was
    // 0 already, yet the write still marks the record dirty.
    s.SetDataByName("id", Variant());
    EXPECT_EQ(s.id(), 0);
    EXPECT_TRUE(s.IsDirty());
    // A whole-number column refuses a fraction in words, never rounding it; the value stays.
    try {
        s.SetData(1, Variant(2.5));
        FAIL();
    } catch (const variant::VbError& e) {
        EXPECT_EQ(e.number(), rekamor::ErrSaveRefused);
    }
    EXPECT_EQ(s.id(), 0);
    // A Double is accepted when it holds a whole number; only the fraction in 2.5 was refused.
    s.SetData(1, Variant(3.0));
    EXPECT_EQ(s.id(), 3);

    employee_level level;
    EXPECT_THROW(level.SetDataByName("CreationDate", Variant("")), variant::VbError);
    EXPECT_THROW(level.SetDataByName("CreationDate", Variant::null()), variant::VbError);
    EXPECT_FALSE(level.IsDirty());
    EXPECT_EQ(level.CreationDate().value, variant::NoDate);
    level.SetDataByName("CreationDate", Variant(variant::DateSerial(2024, 1, 31)));
    EXPECT_EQ(level.GetDataByName("CreationDate").type(), Variant::Type::Date);
    EXPECT_TRUE(level.IsDirty());
}

TEST(BusinessTemplate, CopyMeIsIndependentAndKeepsFlagsAndOldKey)
{
    AbsenTipe a;
    a.SetKode("S");
    a.SetKeterangan("Sakit");
    a.SetOldKey("S");
    a.SetIsDirty(false);
    // A fresh record has IsNew true, so false on the copy shows that the flag was carried over and
    // not reset.
    a.SetIsNew(false);
    auto copy = a.Copy();
    EXPECT_FALSE(copy->IsNew());
    EXPECT_FALSE(copy->IsDirty());
    EXPECT_EQ(copy->OldKey().toString(), QStringLiteral("S"));
    EXPECT_EQ(copy->Keterangan(), QStringLiteral("Sakit"));
    copy->SetKeterangan("Lain");
    EXPECT_EQ(a.Keterangan(), QStringLiteral("Sakit"));
    auto single = a.CopyMe();
    EXPECT_EQ(single->GetData(1).toString(), QStringLiteral("S"));
}

TEST(BusinessTemplate, ClearEmptiesTheRecordAndKeepsTheOldKey)
{
    employee_level a;
    a.SetLevelKode("L1");
    a.SetCreationDate(variant::DateSerial(2024, 1, 1));
    a.SetOldKey("L1");
    // Clear resets the fields and flags but leaves the old key, which is how a loaded and then
    // cleared record can still save onto its own row.
    a.Clear();
    EXPECT_TRUE(a.IsNew());
    EXPECT_FALSE(a.IsDirty());
    EXPECT_TRUE(a.LevelKode().isEmpty());
    EXPECT_EQ(a.CreationDate().value, variant::NoDate);
    EXPECT_EQ(a.OldKey().toString(), QStringLiteral("L1"));
}

namespace {
// A class that states a rule: the code must be filled.
class RuledType : public rekamor::Business<RuledType, rekamor::BusinessList<RuledType>> {
public:
    // A virtual call made in a base constructor would not reach this class's ReSetBrokenRule;
    // calling Clear from here can.
    RuledType() { Clear(); }
    // Borrows the AbsenTipe definition, so this class saves into that table, which the test below
    // counts.
    static const rekamor::TableDef& Definition() { return AbsenTipe::Definition(); }
    // Column indexes in these macros start at 0, while GetData and SetData count from 1.
    REKAMOR_TEXT(Kode, 0)
    void ReSetBrokenRule(bool) override { Rules().RuleBroken("Kode", Kode().isEmpty()); }
};
} // namespace

TEST_F(RekamorTest, ARecordThatBreaksARuleIsNotValidAndDoesNotSave)
{
    RuledType r;
    bool lastValid = true;
    r.Valid().Connect([&](bool v) { lastValid = v; });
    EXPECT_FALSE(r.IsValid());
    r.SetKode("");
    EXPECT_FALSE(r.Save());
    EXPECT_EQ(m_boxes.Last().prompt, QStringLiteral("Kolom berikut harus diisi:\r\nKode"));
    EXPECT_EQ(Count("AbsenTipe"), 0);
    r.SetKode("S");
    // Evaluates the rule again with Kode filled, so the broken entry is lifted before lastValid is
    // read.
    r.ReSetBrokenRule(false);
    EXPECT_TRUE(lastValid);
    EXPECT_TRUE(r.Save());
    EXPECT_EQ(Count("AbsenTipe"), 1);
}

TEST(BusinessTemplate, LateBindingAndCreationByName)
{
    auto obj = automation::CreateObject(QStringLiteral("Rekamor.AbsenTipe"));
    ASSERT_TRUE(obj);
    // Late-bound writes ignore case, unlike SetDataByName, and the number 7 is stored as the text
    // "7".
    obj->SetProperty("kode", Variant(int32_t(7)));
    EXPECT_EQ(obj->GetProperty("Kode").toString(), QStringLiteral("7"));
    EXPECT_TRUE(obj->GetProperty("IsDirty").toBool());
    obj->SetProperty("OldKode", Variant("7"));
    EXPECT_THROW(obj->GetProperty("OldKode"), variant::VbError);   // write-only
    auto copy = obj->Call("CopyMe").toObject();
    EXPECT_EQ(copy->GetProperty("Kode").toString(), QStringLiteral("7"));
}
