// The collection-class template over a real list: members, the data-source interface
// as the grid drives it, and the child-list loader.

#include "fixture.h"

#include "AbsenTipe.h"
#include "EmployeeMaster.h"
#include "Overtime.h"
#include "TimeCardManager.h"
#include "agama.h"

using rekamor::Variant;

namespace {
class ListTest : public RekamorTest {
protected:
    std::shared_ptr<AbsenTipeList> loadThree()
    {
        for (const char* k : {"A", "B", "C"})
            Exec("INSERT INTO AbsenTipe (Kode, Keterangan) VALUES (?, ?)", {Variant(k), Variant(QStringLiteral("ket ") + k)});
        return AbsenTipe().LoadList(QStringLiteral("ORDER BY a.Kode"));
    }
};

// A list with the child-list loader, over the attendance types of one code prefix.
class PrefixList : public rekamor::BusinessList<AbsenTipe> {
public:
    bool LoadRelated(const QString& vPrefix, const QString& SQLWhereClause = QString())
    {
        return LoadRelatedRows(QStringLiteral("Select a.* From [AbsenTipe] as a WHERE left(a.[Kode], %1) = ?").arg(vPrefix.size()),
                               {Variant(vPrefix)}, SQLWhereClause);
    }
};
} // namespace

TEST_F(ListTest, ItemByPositionOrKeyInAnyCaseAndNothingOtherwise)
{
    auto list = loadThree();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Item(Variant(int32_t(2)))->Kode(), QStringLiteral("B"));
    EXPECT_EQ(list->Item(Variant(":b"))->Kode(), QStringLiteral("B"));
    for (const Variant& missing : {Variant(int32_t(0)), Variant(int32_t(4)), Variant(":Z"), Variant::null()})
        EXPECT_FALSE(list->Item(missing));
    EXPECT_EQ(list->Key(*list->Item(Variant(int32_t(3)))), QStringLiteral(":C"));
    QStringList codes;
    for (const auto& item : list->NewEnum())
        codes << item->Kode();
    EXPECT_EQ(codes, QStringList({"A", "B", "C"}));
}

// Keys are one key exactly when the database holds them as one: "ABC" and "abc" are one
// code, refused a second time by the table and by the list, while "É1" and "é1" are two
// codes, stored as two rows and listed as two items, each found under its own key.
TEST_F(ListTest, KeysDifferingInCaseAreOneKeyInTheTableAndInTheList)
{
    const auto save = [](const QString& kode) {
        AbsenTipe t;
        t.SetKode(kode);
        t.SetKeterangan(kode);
        return t.Save();
    };
    ASSERT_TRUE(save(QStringLiteral("É1")));
    ASSERT_TRUE(save(QStringLiteral("é1")));
    ASSERT_TRUE(save(QStringLiteral("ABC")));
    EXPECT_FALSE(save(QStringLiteral("abc")));
    ExpectRefusal("Kode abc sudah ada.");
    EXPECT_EQ(Count("AbsenTipe"), 3);

    auto list = AbsenTipe().LoadList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 3);   // every stored row is listed
    EXPECT_EQ(list->Item(Variant(QStringLiteral(":É1")))->Keterangan(), QStringLiteral("É1"));
    EXPECT_EQ(list->Item(Variant(QStringLiteral(":é1")))->Keterangan(), QStringLiteral("é1"));
    EXPECT_EQ(list->Item(Variant(":aBc"))->Kode(), QStringLiteral("ABC"));

    // The list refuses what the table refuses, and takes what the table takes.
    AbsenTipe twin;
    twin.SetKode(QStringLiteral("Abc"));
    EXPECT_FALSE(list->AddExisting(twin.Copy(), QStringLiteral(":Abc")));
    std::vector<Variant> row = {Variant(QStringLiteral("È1")), Variant("")};
    EXPECT_TRUE(list->Add(row, QStringLiteral(":È1")));
    EXPECT_EQ(list->Count(), 4);
}

// A file whose code table has lost its key (an older or a repaired copy) may hold one code
// more than once, in any case: the list keeps the first row read of each code, in the
// order read, each found under its key, and announces only the rows it keeps.
TEST_F(ListTest, ACodeStoredTwiceIsListedOnceAsItsFirstRow)
{
    Exec("DROP TABLE AbsenTipe");
    Exec("CREATE TABLE AbsenTipe (Kode TEXT COLLATE NOCASE, Keterangan TEXT COLLATE NOCASE)");
    Exec("INSERT INTO AbsenTipe (Kode, Keterangan) VALUES ('A', 'first'), ('B', 'bee'), ('a', 'second'), "
         "('C', 'sea'), ('A', 'third')");

    auto list = AbsenTipe().LoadList(QStringLiteral("ORDER BY a.rowid"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 3);
    QStringList rows;
    for (const auto& item : list->NewEnum())
        rows << item->Kode() + QLatin1Char(' ') + item->Keterangan();
    EXPECT_EQ(rows, QStringList({"A first", "B bee", "C sea"}));
    EXPECT_EQ(list->Item(Variant(":a"))->Keterangan(), QStringLiteral("first"));
    EXPECT_EQ(list->Item(Variant(":c")), list->Item(Variant(int32_t(3))));
    EXPECT_EQ(list->Key(*list->Item(Variant(int32_t(2)))), QStringLiteral(":B"));
    EXPECT_FALSE(list->AddExisting(std::make_shared<AbsenTipe>(), ":A"));   // still held
    EXPECT_EQ(m_boxes.Count(), 0);
}

// A listed row becomes its record when first asked for, by whatever door: the record is
// the row as it was read (not what another program wrote since), stored, unchanged, and
// the same object at every later ask.
TEST_F(ListTest, AListedRecordIsTheRowAsReadAndTheSameObjectAtEveryAsk)
{
    auto list = loadThree();
    ASSERT_TRUE(list);
    Exec("UPDATE AbsenTipe SET Keterangan = 'changed' WHERE Kode = 'C'");
    Exec("DELETE FROM AbsenTipe WHERE Kode = 'B'");

    auto c = list->Item(Variant(":c"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Keterangan(), QStringLiteral("ket C"));
    EXPECT_FALSE(c->IsNew());
    EXPECT_FALSE(c->IsDirty());
    EXPECT_FALSE(c->ChangedSinceLoad());
    EXPECT_TRUE(c->HasStoredKey());
    EXPECT_EQ(c->OldKey().toString(), QStringLiteral("C"));
    EXPECT_EQ(list->Item(Variant(int32_t(3))), c);
    EXPECT_EQ(*(list->begin() + 2), c);
    EXPECT_EQ(list->NewEnum()[2], c);
    EXPECT_EQ(list->GetData(2, 2).toString(), QStringLiteral("ket B"));
    EXPECT_EQ(list->Item(Variant(int32_t(2)))->Kode(), QStringLiteral("B"));
    EXPECT_EQ(list->KeyAt(1), QStringLiteral(":A"));

    // The first save writes only what this user changed, over the other program's value.
    c->SetKode(QStringLiteral("C"));
    EXPECT_FALSE(c->ChangedSinceLoad());
    auto a = list->Item(Variant(int32_t(1)));
    EXPECT_EQ(*list->begin(), a);
    a->SetKeterangan(QStringLiteral("baru"));
    ASSERT_TRUE(list->Save());
    EXPECT_EQ(Value("select Keterangan from AbsenTipe where Kode='A'").toString(), QStringLiteral("baru"));
    EXPECT_EQ(Value("select Keterangan from AbsenTipe where Kode='C'").toString(), QStringLiteral("changed"));
}

// Only a class without per-row hooks of its own is listed as values: the owners that load
// their children or work out their rules for each listed row make each record as they read it.
TEST(ListedAsValues, OnlyTheClassesWithoutPerRowHooks)
{
    EXPECT_TRUE(AbsenTipe::ListedAsValues());
    EXPECT_TRUE(agama::ListedAsValues());
    EXPECT_FALSE(EmployeeMaster::ListedAsValues());   // LoadChildren, LoadListedChildren
    EXPECT_FALSE(Overtime::ListedAsValues());         // ReSetBrokenRule, LoadChildren
    EXPECT_FALSE(TimeCardManager::ListedAsValues());  // ReSetBrokenRule, LoadChildren
}

TEST_F(ListTest, AddExistingAddAndRemove)
{
    auto list = loadThree();
    int inserted = 0;
    list->OnRecordInsert.Connect([&](rekamor::BusinessBase&) { ++inserted; });
    EXPECT_FALSE(list->AddExisting(std::make_shared<AbsenTipe>(), ":a"));
    EXPECT_EQ(inserted, 0);
    EXPECT_EQ(list->Count(), 3);

    auto added = list->Add({Variant("D"), Variant("Dinas")});
    EXPECT_EQ(inserted, 1);
    EXPECT_TRUE(added->IsNew());
    EXPECT_TRUE(added->IsDirty());
    EXPECT_EQ(added->Keterangan(), QStringLiteral("Dinas"));
    EXPECT_THROW(list->Add({Variant("E"), Variant("x")}, ":A"), variant::VbError);
    EXPECT_EQ(list->Count(), 4);

    list->Remove(Variant(":B"));
    EXPECT_EQ(list->Item(Variant(int32_t(2)))->Kode(), QStringLiteral("C"));
    EXPECT_THROW(list->Remove(Variant(":B")), variant::VbError);
    auto kept = list->Item(Variant(int32_t(1)));
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(kept->Kode(), QStringLiteral("A"));
}

TEST_F(ListTest, DataSourceReadsAndWritesCellsAndAppendsTheNewRow)
{
    auto list = loadThree();
    rekamor::ZIDUDDataSource& ds = *list;
    EXPECT_EQ(ds.GetFieldCount(), 2);
    EXPECT_EQ(ds.GetFieldName(2), QStringLiteral("Keterangan"));
    EXPECT_EQ(ds.GetFieldName(3), QString());
    EXPECT_EQ(ds.GetData(2, 1).toString(), QStringLiteral("ket A"));
    EXPECT_TRUE(ds.GetData(1, 0).isNull());
    EXPECT_TRUE(ds.GetData(1, 4).isNull());

    ds.SetData(1, 5, Variant("X"));   // neither a record nor the next one
    EXPECT_EQ(ds.GetRecordCount(), 3);
    EXPECT_THROW(ds.SetData(2, 4, Variant::null()), variant::VbError);
    EXPECT_EQ(ds.GetRecordCount(), 3);
    ds.SetData(1, 4, Variant("N"));
    ds.SetData(2, 4, Variant("Baru"));
    ASSERT_EQ(ds.GetRecordCount(), 4);
    EXPECT_TRUE(list->Item(Variant(int32_t(4)))->IsNew());
    EXPECT_FALSE(list->Item(Variant(":N")));

    ds.Delete(2);
    EXPECT_TRUE(ds.IsDeleted(2));
    EXPECT_FALSE(ds.IsDeleted(9));
    ds.SetData(2, 1, Variant("ubah"));
    ASSERT_TRUE(ds.Save());
    EXPECT_EQ(Value("select Keterangan from AbsenTipe where Kode='A'").toString(), QStringLiteral("ubah"));
    EXPECT_TRUE(Value("select Kode from AbsenTipe where Kode='B'").isEmpty());
    EXPECT_EQ(Value("select Keterangan from AbsenTipe where Kode='N'").toString(), QStringLiteral("Baru"));
    EXPECT_EQ(ds.GetRecordCount(), 4);   // a deleted stored item stays, marked
    EXPECT_TRUE(ds.IsDeleted(2));
}

TEST_F(ListTest, SaveDropsNewDeletedItemsAndStopsAtTheFirstFailure)
{
    auto list = loadThree();
    rekamor::ZIDUDDataSource& ds = *list;
    ds.SetData(1, 4, Variant("TMP"));
    ds.Delete(4);
    ds.SetData(2, 1, Variant("first"));
    ds.SetData(1, 5, Variant("B"));       // a duplicate of a stored code
    ds.SetData(1, 6, Variant("Z"));
    EXPECT_FALSE(ds.Save());
    ExpectRefusal("Kode B sudah ada.");
    EXPECT_EQ(ds.GetRecordCount(), 5);    // the new deleted item is gone
    EXPECT_EQ(Value("select Keterangan from AbsenTipe where Kode='A'").toString(), QStringLiteral("first"));
    EXPECT_TRUE(Value("select Kode from AbsenTipe where Kode='Z'").isEmpty());
    EXPECT_TRUE(Value("select Kode from AbsenTipe where Kode='TMP'").isEmpty());
}

TEST_F(ListTest, AppendedCounterRowReadsItsNumberButKeepsNoKey)
{
    auto list = agama().LoadList();
    ASSERT_TRUE(list);
    list->SetData(2, 1, Variant("Islam"));
    ASSERT_TRUE(list->Save());
    auto item = list->Item(Variant(int32_t(1)));
    EXPECT_EQ(item->AgamaID(), 1);
    EXPECT_EQ(list->Key(*item), QStringLiteral(":1"));
    EXPECT_FALSE(list->Item(Variant(":1")));
}

TEST(RelatedClause, JoinsAsTheChildLoadersDo)
{
    struct Case {
        const char* clause;
        const char* joined;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", ""},
             {"where a.X='b' and y in (select z from t where q=1)", " And A.X='B' AND Y IN (SELECT Z FROM T  And Q=1)"},
             {"AND a.X=1", "AND a.X=1"},
             {"and a.X=1", "and a.X=1"},
             {"a.X=1", " And a.X=1"},
             {" where a.X=1", " And  where a.X=1"},
             {"WHERE", "WHERE"},
         })
        EXPECT_EQ(rekamor::JoinRelatedClause(QString::fromUtf8(c.clause)), QString::fromUtf8(c.joined)) << c.clause;
}

TEST_F(ListTest, ChildLoaderReplacesTheItemsWhichStayNewButUpdateTheirRows)
{
    for (const char* k : {"CT1", "CT2", "SK1"})
        Exec("INSERT INTO AbsenTipe (Kode) VALUES (?)", {Variant(k)});
    PrefixList list;
    list.Add({Variant("old"), Variant()});
    int inserted = 0;
    list.OnRecordInsert.Connect([&](rekamor::BusinessBase&) { ++inserted; });
    ASSERT_TRUE(list.LoadRelated("CT"));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(inserted, 0);
    auto item = list.Item(Variant(":CT2"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->IsNew());
    EXPECT_FALSE(item->IsDirty());
    item->SetKeterangan("Cuti");
    ASSERT_TRUE(item->Save());
    EXPECT_EQ(Count("AbsenTipe"), 3);
    EXPECT_EQ(Value("select Keterangan from AbsenTipe where Kode='CT2'").toString(), QStringLiteral("Cuti"));

    ASSERT_TRUE(list.LoadRelated("CT", "a.Kode='CT1'"));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(list.LoadRelated("CT", "ORDER BY a.Kode"));
    ExpectErrorBox("AbsenTipe" "List", "GetMultiRecords");
}
