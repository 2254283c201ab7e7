// The storage rules on a real DATA.mdb: every key kind through save, reload and
// read-back, the value rules, and the error paths.

#include "fixture.h"

#include "AbsenTipe.h"
#include "Departments.h"
#include "Employee.h"
#include "Overtime.h"
#include "OvertimeDetail.h"
#include "PPH.h"
#include "agama.h"
#include "employee_level.h"
#include "employee_status.h"

#include "Cascade.h"
#include "ado/connection.h"

#include <sqlite3.h>

using rekamor::Variant;

namespace {

// Test tables for the key kinds that no code table uses.
class CounterRow : public rekamor::Business<CounterRow, rekamor::BusinessList<CounterRow>> {
public:
    static const rekamor::TableDef& Definition()
    {
        static const rekamor::TableDef def = rekamor::TableDef("CounterRow", "t_k3", "id", rekamor::KeyKind::K3).Long("id").Text("Nama");
        return def;
    }
    REKAMOR_LONG(id, 0)
    REKAMOR_TEXT(Nama, 1)
};

class NumberedRow : public rekamor::Business<NumberedRow, rekamor::BusinessList<NumberedRow>> {
public:
    static const rekamor::TableDef& Definition()
    {
        static const rekamor::TableDef def = rekamor::TableDef("NumberedRow", "t_k4", "Nomor", rekamor::KeyKind::K4).Long("Nomor").Text("Nama");
        return def;
    }
    REKAMOR_LONG(Nomor, 0)
    REKAMOR_TEXT(Nama, 1)
};

class NextRow : public rekamor::Business<NextRow, rekamor::BusinessList<NextRow>> {
public:
    static const rekamor::TableDef& Definition()
    {
        static const rekamor::TableDef def = rekamor::TableDef("NextRow", "t_k5", "Nomor", rekamor::KeyKind::K5).Long("Nomor").Text("Nama");
        return def;
    }
    REKAMOR_LONG(Nomor, 0)
    REKAMOR_TEXT(Nama, 1)
};

// A contributor's code table with a whole-number column: a site's coverage radius in metres.
class RadiusRow : public rekamor::Business<RadiusRow, rekamor::BusinessList<RadiusRow>> {
public:
    static const rekamor::TableDef& Definition()
    {
        static const rekamor::TableDef def =
            rekamor::TableDef("RadiusRow", "t_radius", "Kode", rekamor::KeyKind::K1).Text("Kode").Long("Radius");
        return def;
    }
    REKAMOR_TEXT(Kode, 0)
    REKAMOR_LONG(Radius, 1)
};

class StorageTest : public RekamorTest {
protected:
    void SetUp() override
    {
        RekamorTest::SetUp();
        Exec("CREATE TABLE t_radius (Kode TEXT COLLATE NOCASE NOT NULL PRIMARY KEY, Radius INTEGER)");
        Exec("CREATE TABLE t_k3 (id INTEGER PRIMARY KEY AUTOINCREMENT, Nama TEXT COLLATE NOCASE)");
        Exec("CREATE TABLE t_k4 (Nomor INTEGER NOT NULL PRIMARY KEY, Nama TEXT COLLATE NOCASE)");
        Exec("CREATE TABLE t_k5 (Nomor INTEGER NOT NULL DEFAULT 0 UNIQUE, Nama TEXT COLLATE NOCASE)");
    }
};

} // namespace

// A whole-number column takes a whole number as a clerk writes it and refuses a fraction or
// a text that is no number in words, by its kind alone: nothing is rounded, the record and
// its stored row keep their value.
TEST_F(StorageTest, AWholeNumberColumnRefusesAFractionInWordsAndNeverRoundsIt)
{
    Exec("INSERT INTO t_radius (Kode, Radius) VALUES ('K1', 250)");
    const struct {
        Variant typed;
        long long taken;           // 0: refused
        const char* words;
    } cases[] = {
        {Variant("300"), 300, ""},
        {Variant("1.500"), 1500, ""},
        {Variant(" 2,000 "), 2000, ""},
        {Variant(400.0), 400, ""},
        {Variant(int32_t(350)), 350, ""},   // a whole number held as one, kept as it is
        {Variant(int16_t(120)), 120, ""},
        {Variant("300.7"), 0,
         "Radius: 300.7 bukan bilangan bulat; kolom ini hanya menyimpan bilangan bulat.\r\nKetik 300 atau 301. "
         "Tidak bisa disimpan."},
        {Variant(300.5), 0,
         "Radius: 300.5 bukan bilangan bulat; kolom ini hanya menyimpan bilangan bulat.\r\nKetik 300 atau 301. "
         "Tidak bisa disimpan."},
        {Variant("1e6"), 0,
         "Radius: \"1e6\" bukan angka.\r\nKetik bilangan bulat saja, tanpa huruf (misalnya 300). Tidak bisa disimpan."},
        {Variant("tiga ratus"), 0,
         "Radius: \"tiga ratus\" bukan angka.\r\nKetik bilangan bulat saja, tanpa huruf (misalnya 300). "
         "Tidak bisa disimpan."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toString().toStdString());
        RadiusRow row;
        ASSERT_TRUE(row.Load(Variant("K1")));
        try {
            row.SetDataByName(QStringLiteral("Radius"), c.typed);
            EXPECT_NE(c.taken, 0) << "taken as " << row.Radius();
        } catch (const variant::VbError& e) {
            EXPECT_EQ(c.taken, 0);
            EXPECT_EQ(e.number(), rekamor::ErrSaveRefused);
            EXPECT_EQ(e.description(), QLatin1String(c.words));
        }
        EXPECT_EQ(row.Radius(), c.taken ? c.taken : 250);
        ASSERT_TRUE(row.Save());
        EXPECT_EQ(Value("select Radius from t_radius where Kode = 'K1'").toLong(), c.taken ? c.taken : 250);
        Exec("UPDATE t_radius SET Radius = 250");
    }
}

TEST_F(StorageTest, K1TextKeyInsertsUpdatesAndNeverMovesTheRow)
{
    AbsenTipe a;
    a.SetKode("S");
    a.SetKeterangan("Sakit");
    ASSERT_TRUE(a.Save());
    EXPECT_FALSE(a.IsNew());
    EXPECT_FALSE(a.IsDirty());

    AbsenTipe b;
    ASSERT_TRUE(b.Load(Variant("s")));   // the key compares without case
    EXPECT_EQ(b.Kode(), QStringLiteral("S"));
    b.SetKode("Z");
    b.SetKeterangan("Sakit keras");
    ASSERT_TRUE(b.Save());
    EXPECT_EQ(b.Kode(), QStringLiteral("S"));   // shows the stored key again
    EXPECT_EQ(Value("select Keterangan from AbsenTipe where Kode='S'").toString(), QStringLiteral("Sakit keras"));
    EXPECT_EQ(Count("AbsenTipe"), 1);
}

TEST_F(StorageTest, K2CounterIsReadBackAndAStoredZeroIsRenumberedOne)
{
    Exec("INSERT INTO agama (AgamaID, AgamaDes) VALUES (5, 'Hindu')");
    agama a;
    a.SetAgamaID(5);   // never written: the database numbers the row
    a.SetAgamaDes("Islam");
    ASSERT_TRUE(a.Save());
    EXPECT_EQ(a.AgamaID(), 6);
    EXPECT_EQ(Value("select AgamaDes from agama where AgamaID=5").toString(), QStringLiteral("Hindu"));

    Exec("INSERT INTO agama (AgamaID, AgamaDes) VALUES (0, 'Nol')");
    agama zero;
    ASSERT_TRUE(zero.Load(Variant(int32_t(0))));
    zero.SetAgamaDes("Satu");
    ASSERT_TRUE(zero.Save());
    EXPECT_EQ(zero.AgamaID(), 1);
    EXPECT_EQ(Value("select AgamaDes from agama where AgamaID=1").toString(), QStringLiteral("Satu"));
    EXPECT_TRUE(Value("select AgamaDes from agama where AgamaID=0").isEmpty());
}

TEST_F(StorageTest, K3K4K5KeysThroughSaveAndReload)
{
    CounterRow c;
    c.SetNama("satu");
    ASSERT_TRUE(c.Save());
    EXPECT_EQ(c.id(), 1);
    c.Setid(99);
    c.SetNama("satu lagi");
    ASSERT_TRUE(c.Save());
    EXPECT_EQ(c.id(), 1);
    EXPECT_EQ(Count("t_k3"), 1);

    NumberedRow n;
    n.SetNomor(70000);
    n.SetNama("tujuh");
    ASSERT_TRUE(n.Save());
    NumberedRow m;
    ASSERT_TRUE(m.Load(Variant(int32_t(70000))));
    EXPECT_EQ(m.Nama(), QStringLiteral("tujuh"));

    NextRow first;   // empty table: the first number is 1
    first.SetNama("a");
    ASSERT_TRUE(first.Save());
    EXPECT_EQ(first.Nomor(), 1);
    Exec("INSERT INTO t_k5 (Nomor, Nama) VALUES (41, 'x')");
    NextRow next;
    next.SetNama("b");
    ASSERT_TRUE(next.Save());
    EXPECT_EQ(next.Nomor(), 42);
    NextRow again;
    ASSERT_TRUE(again.Load(Variant(int32_t(42))));
    EXPECT_EQ(again.Nama(), QStringLiteral("b"));
}

TEST_F(StorageTest, KeysAboveSixteenBitsLoadListAndSave)
{
    Exec("INSERT INTO employee_status (id, Keterangan, Status) VALUES (40000, 'k', 'Tetap')");
    employee_status s;
    ASSERT_TRUE(s.Load(Variant(int32_t(40000))));
    EXPECT_EQ(s.id(), 40000);
    s.SetStatus("Kontrak");
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Count("employee_status"), 1);
    auto list = s.LoadList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->Item(Variant(":40000")));
    EXPECT_EQ(list->Item(Variant(":40000"))->Status(), QStringLiteral("Kontrak"));
}

TEST_F(StorageTest, AKeyWithAQuoteFindsItsOwnRowAndNoOther)
{
    Exec("INSERT INTO AbsenTipe (Kode, Keterangan) VALUES ('X', 'other')");
    AbsenTipe a;
    a.SetKode("O'Brien' OR 'x'='x");
    a.SetKeterangan("quoted");
    ASSERT_TRUE(a.Save());
    a.SetKeterangan("quoted again");
    ASSERT_TRUE(a.Save());
    AbsenTipe b;
    ASSERT_TRUE(b.Load(Variant("O'Brien' OR 'x'='x")));
    EXPECT_EQ(b.Keterangan(), QStringLiteral("quoted again"));
    EXPECT_EQ(Value("select Keterangan from AbsenTipe where Kode='X'").toString(), QStringLiteral("other"));
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(StorageTest, AFreshRecordInsertsEvenWhenARowHoldsTheEmptyKey)
{
    Exec("INSERT INTO AbsenTipe (Kode, Keterangan) VALUES ('', 'empty key')");
    Exec("INSERT INTO employee_status (id, Status) VALUES (0, 'zero')");
    AbsenTipe a;
    a.SetKode("N");
    ASSERT_TRUE(a.Save());
    EXPECT_EQ(Count("AbsenTipe"), 2);
    EXPECT_EQ(Value("select Keterangan from AbsenTipe where Kode=''").toString(), QStringLiteral("empty key"));

    employee_status s;
    s.SetStatus("new");
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Count("employee_status"), 2);
    EXPECT_EQ(Value("select Status from employee_status where id=0").toString(), QStringLiteral("zero"));
}

TEST_F(StorageTest, ALoadedThenClearedRecordStillSavesOntoItsRow)
{
    Exec("INSERT INTO AbsenTipe (Kode, Keterangan) VALUES ('C', 'Cuti')");
    AbsenTipe a;
    ASSERT_TRUE(a.Load(Variant("C")));
    a.Clear();
    a.SetKeterangan("Cuti tahunan");
    ASSERT_TRUE(a.Save());
    EXPECT_EQ(Count("AbsenTipe"), 1);
    EXPECT_EQ(Value("select Keterangan from AbsenTipe where Kode='C'").toString(), QStringLiteral("Cuti tahunan"));
}

TEST_F(StorageTest, DuplicateKeyIsToldByItsFieldAndValueAndLeavesTheRecordToCorrect)
{
    Exec("INSERT INTO AbsenTipe (Kode, Keterangan) VALUES ('S', 'Sakit')");
    AbsenTipe a;
    a.SetKode("S");
    a.SetKeterangan("again");
    EXPECT_FALSE(a.Save());
    ASSERT_EQ(m_boxes.Count(), 1);
    ExpectRefusal("Kode S sudah ada.");
    EXPECT_EQ(rekamor::LastRefusedField(), QStringLiteral("Kode"));
    EXPECT_TRUE(a.IsNew());
    EXPECT_TRUE(a.IsDirty());
    EXPECT_EQ(a.Kode(), QStringLiteral("S"));
    EXPECT_EQ(rekamor::LastErrDescription(), m_boxes.Last().prompt);
    EXPECT_EQ(rekamor::SharedConnection()->TransactionLevel(), 0);
    EXPECT_EQ(Value("select Keterangan from AbsenTipe where Kode='S'").toString(), QStringLiteral("Sakit"));
    a.SetKode("I");
    EXPECT_TRUE(a.Save());
    EXPECT_EQ(Count("AbsenTipe"), 2);
    // A second employee under a stored NIP names the NIP.
    Exec("INSERT INTO Employee (NIP, Nama) VALUES ('E001', 'Budi')");
    Employee twin;
    twin.SetNIP("E001");
    twin.SetNama("Sari");
    EXPECT_FALSE(twin.Save());
    ExpectRefusal("NIP E001 sudah ada.");
    EXPECT_EQ(Value("select Nama from Employee where NIP='E001'").toString(), QStringLiteral("Budi"));
}

// A record let go after its save (as the payroll saves its pay checks) is inserted as any
// save inserts it: its key as each kind gives it, its row whole, and a duplicate key or a
// value its column cannot hold refused in the same words, leaving nothing written and the
// record as it was.
TEST_F(StorageTest, ARecordLetGoIsInsertedAsAnySaveAndRefusedAlike)
{
    Exec("INSERT INTO t_k3 (id, Nama) VALUES (40, 'lama')");
    CounterRow c;
    c.Setid(7);   // never written: the table numbers the row
    c.SetNama("baru");
    ASSERT_TRUE(c.SaveAndLetGo(true));
    EXPECT_EQ(c.id(), 41);
    EXPECT_EQ(Value("select Nama from t_k3 where id=41").toString(), QStringLiteral("baru"));

    NumberedRow n;
    n.SetNomor(70000);
    n.SetNama("tujuh");
    ASSERT_TRUE(n.SaveAndLetGo(true));
    EXPECT_EQ(n.Nomor(), 70000);
    NumberedRow twin;
    twin.SetNomor(70000);
    twin.SetNama("kembar");
    EXPECT_FALSE(twin.SaveAndLetGo(true));
    EXPECT_TRUE(twin.IsNew() && twin.IsDirty());
    EXPECT_EQ(Value("select Nama from t_k4 where Nomor=70000").toString(), QStringLiteral("tujuh"));

    Exec("INSERT INTO t_k5 (Nomor, Nama) VALUES (41, 'x')");
    NextRow next;
    next.SetNama("b");
    ASSERT_TRUE(next.SaveAndLetGo(true));
    EXPECT_EQ(next.Nomor(), 42);
    EXPECT_EQ(Value("select Nama from t_k5 where Nomor=42").toString(), QStringLiteral("b"));

    Exec("INSERT INTO AbsenTipe (Kode, Keterangan) VALUES ('S', 'Sakit')");
    AbsenTipe a;
    a.SetKode("S");
    a.SetKeterangan("again");
    EXPECT_FALSE(a.SaveAndLetGo(true));
    ExpectRefusal("Kode S sudah ada.");
    EXPECT_EQ(rekamor::LastRefusedField(), QStringLiteral("Kode"));
    EXPECT_TRUE(a.IsNew() && a.IsDirty());
    EXPECT_EQ(rekamor::SharedConnection()->TransactionLevel(), 0);
    a.SetKode("I");
    ASSERT_TRUE(a.SaveAndLetGo(true));
    EXPECT_EQ(Value("select Keterangan from AbsenTipe where Kode='I'").toString(), QStringLiteral("again"));

    // Saved again after all: the row it inserted is the one it writes, and one deleted
    // meanwhile is refused.
    a.SetKeterangan("Izin");
    ASSERT_TRUE(a.Save());
    EXPECT_EQ(Value("select Keterangan from AbsenTipe where Kode='I'").toString(), QStringLiteral("Izin"));
    Exec("DELETE FROM t_k5 WHERE Nomor=42");
    next.SetNama("c");
    EXPECT_FALSE(next.Save());
    EXPECT_EQ(m_boxes.Last().prompt, QStringLiteral("Data NextRow 42 sudah dihapus program lain; buka lagi."));
    EXPECT_EQ(Count("t_k5"), 1);
}

// Records let go one after another are inserted over their table as it stands at each save,
// whatever another program changed in it meanwhile: a column added takes its default, and a
// column the record writes that is gone fails the save as the ordinary save fails it, with
// nothing written and the record as it was.
TEST_F(StorageTest, RecordsLetGoAreInsertedOverTheTableAsAnotherProgramLeftIt)
{
    ado::Connection other;
    other.Open(ConnectionString());
    const auto otherProgram = [&other](const char* sql) {
        ASSERT_EQ(sqlite3_exec(other.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    const auto letGo = [](int nomor, const char* nama) {
        auto row = std::make_shared<NumberedRow>();
        row->SetNomor(nomor);
        row->SetNama(nama);
        const bool saved = row->SaveAndLetGo(true);
        return std::make_pair(saved, row);
    };
    ASSERT_TRUE(letGo(101, "Budi").first);
    otherProgram("ALTER TABLE t_k4 ADD COLUMN Kota TEXT DEFAULT 'Bandung'");
    ASSERT_TRUE(letGo(102, "Sari").first);
    EXPECT_EQ(Value("select Nama || '/' || Kota from t_k4 where Nomor=102").toString(), QStringLiteral("Sari/Bandung"));

    ASSERT_TRUE(letGo(103, "Joko").first);
    otherProgram("ALTER TABLE t_k4 DROP COLUMN Nama");
    const auto [saved, refused] = letGo(104, "Tuti");
    EXPECT_FALSE(saved);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(refused->IsNew() && refused->IsDirty());
    EXPECT_EQ(refused->Nomor(), 104);
    EXPECT_EQ(refused->Nama(), QStringLiteral("Tuti"));
    NumberedRow ordinary;
    ordinary.SetNomor(105);
    ordinary.SetNama("Wati");
    EXPECT_FALSE(ordinary.Save());
    ASSERT_EQ(m_boxes.Count(), 2);
    EXPECT_EQ(m_boxes.Calls().at(0).prompt, m_boxes.Calls().at(1).prompt);
    EXPECT_EQ(Count("t_k4"), 3);
    other.Close();
}

TEST_F(StorageTest, UnchangedSaveAndDeleteFlow)
{
    AbsenTipe fresh;
    std::vector<QString> events;
    fresh.OnDirty().Connect([&](bool v) { events.push_back(v ? "dirty" : "clean"); });
    fresh.OnRecordSaved().Connect([&](rekamor::BusinessBase&) { events.push_back("saved"); });
    EXPECT_TRUE(fresh.Save());
    EXPECT_FALSE(fresh.IsNew());
    EXPECT_EQ(events, (std::vector<QString>{"clean", "saved"}));
    EXPECT_EQ(Count("AbsenTipe"), 0);

    AbsenTipe neverStored;
    neverStored.SetKode("Q");
    neverStored.Delete();
    EXPECT_TRUE(neverStored.Save());
    EXPECT_EQ(Count("AbsenTipe"), 0);

    Exec("INSERT INTO AbsenTipe (Kode) VALUES ('D')");
    AbsenTipe d;
    ASSERT_TRUE(d.Load(Variant("D")));
    d.Delete();
    ASSERT_TRUE(d.Save());
    EXPECT_TRUE(d.IsDeleted());
    EXPECT_FALSE(d.IsDirty());
    EXPECT_FALSE(d.IsNew());
    EXPECT_EQ(Count("AbsenTipe"), 0);
}

TEST_F(StorageTest, LoadOfAMissingKeyOrOnAClosedConnectionLeavesAFreshRecord)
{
    Exec("INSERT INTO AbsenTipe (Kode, Keterangan) VALUES ('S', 'Sakit')");
    AbsenTipe a;
    bool loaded = false;
    a.OnRecordLoad().Connect([&](rekamor::BusinessBase&) { loaded = true; });
    EXPECT_FALSE(a.Load(Variant("nope")));
    EXPECT_TRUE(a.IsNew());
    EXPECT_FALSE(loaded);

    ASSERT_TRUE(a.Load(Variant("S")));
    EXPECT_TRUE(loaded);
    m_connect->Disconnect();
    EXPECT_FALSE(a.Load(Variant("S")));
    EXPECT_TRUE(a.IsNew());
    EXPECT_TRUE(a.Kode().isEmpty());
    EXPECT_EQ(m_boxes.Count(), 0);

    EXPECT_FALSE(a.LoadList());
    ExpectErrorBox("AbsenTipe", "LoadList");
}

TEST_F(StorageTest, DatesKeepTheirValueAndANullDateReadsAsDayZero)
{
    employee_level l;
    l.SetLevelKode("L1");
    ASSERT_TRUE(l.Save());
    EXPECT_EQ(Value("select CreationDate from employee_level").toStorageDateText(), QStringLiteral("1899-12-30 12:00:00"));

    Exec("INSERT INTO employee_level (LevelKode, LevelName) VALUES ('L2', NULL)");
    employee_level n;
    ASSERT_TRUE(n.Load(Variant("L2")));
    EXPECT_EQ(n.CreationDate().value, 0.0);
    EXPECT_TRUE(n.LevelName().isEmpty());
    auto list = n.LoadList(QStringLiteral("WHERE a.LevelKode='L2'"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Item(Variant(int32_t(1)))->CreationDate().value, 0.0);

    // Opening and saving a record never invents a date: the empty date stays empty.
    n.SetLevelName("Dua");
    ASSERT_TRUE(n.Save());
    EXPECT_TRUE(Value("select CreationDate from employee_level where LevelKode='L2'").isNull());

    const variant::Date when = variant::DateSerial(2024, 1, 31);
    n.SetCreationDate(variant::Date{when.value + 0.5});
    ASSERT_TRUE(n.Save());
    employee_level back;
    ASSERT_TRUE(back.Load(Variant("L2")));
    EXPECT_EQ(back.CreationDate().value, when.value + 0.5);
}

TEST_F(StorageTest, LoadListAndDeleteListWithTheCallersClause)
{
    for (const char* k : {"A", "B", "C"})
        Exec("INSERT INTO AbsenTipe (Kode) VALUES (?)", {Variant(k)});
    AbsenTipe a;
    auto list = a.LoadList(QStringLiteral("WHERE a.[Kode]='B'"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_FALSE(list->Item(Variant(int32_t(1)))->IsNew());
    EXPECT_FALSE(list->Item(Variant(int32_t(1)))->IsDirty());

    EXPECT_FALSE(a.LoadList(QStringLiteral("WHERE nonsense ((")));
    ExpectErrorBox("AbsenTipe", "LoadList");

    EXPECT_FALSE(a.DeleteList(QStringLiteral("WHERE ((")));
    ExpectErrorBox("AbsenTipe", "DeleteList");
    EXPECT_TRUE(a.DeleteList(QStringLiteral("WHERE Kode='A'")));
    EXPECT_EQ(Count("AbsenTipe"), 2);
    EXPECT_TRUE(a.DeleteList(QString()));
    EXPECT_EQ(Count("AbsenTipe"), 0);
    auto empty = a.LoadList();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Count(), 0);
}

TEST_F(StorageTest, SaveWithoutItsOwnTransactionIsRolledBackByItsOwner)
{
    auto connection = rekamor::SharedConnection();
    connection->BeginTrans();
    AbsenTipe a;
    a.SetKode("T");
    ASSERT_TRUE(a.Save(false));
    AbsenTipe dup;
    dup.SetKode("T");
    EXPECT_FALSE(dup.Save(false));
    EXPECT_EQ(connection->TransactionLevel(), 1);   // the owner decides
    connection->RollbackTrans();
    EXPECT_EQ(Count("AbsenTipe"), 0);
}

// Another program holds the write lock past the wait: the save is told in the program's
// words with what to do, in one box, writes nothing, and goes through once the lock is free.
TEST_F(StorageTest, ASaveThatWaitsInVainForAnotherProgramsLockSaysSoAndWritesNothing)
{
    struct ShortWait {
        ShortWait() { ado::SetBusyTimeout(200); }
        ~ShortWait() { ado::SetBusyTimeout(10000); }
    } shortWait;
    m_connect = std::make_shared<rekamor::Connect>();
    ASSERT_TRUE(m_connect->Connect(ConnectionString()));
    HeldWriteLock other(m_db.path());
    ASSERT_TRUE(other.held());
    Departments d;
    d.SetDeptCode("PRD");
    d.SetDeptName("Produksi");
    EXPECT_FALSE(d.Save());
    ASSERT_EQ(m_boxes.Count(), 1);
    ExpectRefusal("Data sedang dipakai program lain. Simpan lagi sebentar lagi.");
    EXPECT_EQ(rekamor::SharedConnection()->TransactionLevel(), 0);
    EXPECT_TRUE(d.IsDirty());
    other.release();
    EXPECT_EQ(Count("Departments"), 0);
    EXPECT_TRUE(d.Save());
    EXPECT_EQ(Count("Departments"), 1);
    EXPECT_EQ(m_boxes.Count(), 1);
}

// Another program on the file, with a connection of its own.
class OtherProgram {
public:
    explicit OtherProgram(const QString& path) { m_connection.Open(ado::JetConnectionString(path)); }
    ~OtherProgram() { m_connection.Close(); }
    void Execute(const QString& sql) { m_connection.Execute(sql); }

private:
    ado::Connection m_connection;
};

// A row another program deleted while this one held it is never written back, whatever
// door the record came through: the save is refused in the program's words, nothing is
// written, and the record keeps what the user typed. Deleting it too is no error.
TEST_F(StorageTest, ASaveOfARowAnotherProgramDeletedIsRefusedAndTheDeleteStands)
{
    OtherProgram other(m_db.path());
    const auto expectRefused = [&](rekamor::BusinessBase& record, const char* words, const char* table) {
        const long long rows = Count(QString::fromLatin1(table));
        m_boxes.ClearCalls();
        EXPECT_FALSE(record.Save());
        ASSERT_EQ(m_boxes.Count(), 1);
        ExpectRefusal(QString::fromLatin1(words));
        EXPECT_EQ(Count(QString::fromLatin1(table)), rows);
        EXPECT_TRUE(record.IsDirty());
        EXPECT_FALSE(record.Save());   // and again: still nothing written
        EXPECT_EQ(Count(QString::fromLatin1(table)), rows);
        EXPECT_EQ(rekamor::SharedConnection()->TransactionLevel(), 0);
    };
    const auto department = [&](const char* code) {
        Exec("INSERT INTO Departments (DeptCode, DeptName) VALUES (?, 'Produksi')", {Variant(code)});
    };

    {
        SCOPED_TRACE("loaded");
        department("PRD");
        Departments d;
        ASSERT_TRUE(d.Load(Variant("PRD")));
        other.Execute("DELETE FROM Departments WHERE DeptCode = 'PRD'");
        d.SetDeptName("Produksi 2");
        expectRefused(d, "Data Departments PRD sudah dihapus program lain; buka lagi.", "Departments");
        EXPECT_EQ(d.DeptName(), QStringLiteral("Produksi 2"));
        d.Delete();
        EXPECT_TRUE(d.Save());
    }
    {
        SCOPED_TRACE("listed, made when first asked for");
        department("GDG");
        auto list = Departments().LoadList();
        ASSERT_TRUE(list);
        other.Execute("DELETE FROM Departments WHERE DeptCode = 'GDG'");
        auto d = list->Item(Variant(":GDG"));
        ASSERT_TRUE(d);
        d->SetDeptName("Gudang");
        expectRefused(*d, "Data Departments GDG sudah dihapus program lain; buka lagi.", "Departments");
        m_boxes.ClearCalls();
        EXPECT_FALSE(list->Save());
        EXPECT_EQ(m_boxes.Count(), 1);
        EXPECT_EQ(Count("Departments"), 0);
    }
    {
        SCOPED_TRACE("stored by its own last save");
        Departments d;
        d.SetDeptCode("QC");
        d.SetDeptName("Mutu");
        ASSERT_TRUE(d.Save());
        other.Execute("DELETE FROM Departments WHERE DeptCode = 'QC'");
        d.SetDeptName("Mutu 2");
        expectRefused(d, "Data Departments QC sudah dihapus program lain; buka lagi.", "Departments");
    }
    {
        SCOPED_TRACE("listed with its children, and a child saved through its owner");
        Exec("INSERT INTO OvertimeHeader (HeaderId, Tanggal, PeriodId, Dept, Keterangan)"
             " VALUES ('O1', '2005-03-07 00:00:00', '200503', 'PRD', 'lembur')");
        for (const char* nip : {"A001", "A002"})
            Exec("INSERT INTO OvertimeDetail (HeaderId, Tanggal, NIP, TimeIn, TimeOut, TimeTotal, Keterangan)"
                 " VALUES ('O1', '2005-03-07 00:00:00', ?, '1899-12-30 17:00:00', '1899-12-30 19:00:00', 2, '')",
                 {Variant(nip)});
        auto orders = Overtime().LoadList(QString(), true);
        ASSERT_TRUE(orders);
        auto order = orders->Item(Variant(":O1"));
        ASSERT_TRUE(order);
        ASSERT_EQ(order->OvertimeDetailList()->Count(), 2);
        auto line = order->OvertimeDetailList()->Item(Variant(int32_t(1)));
        const QString words = QStringLiteral("Data OvertimeDetail %1 sudah dihapus program lain; buka lagi.").arg(line->id());
        other.Execute("DELETE FROM OvertimeDetail WHERE NIP = 'A001'");
        line->SetKeterangan("pulang larut");
        order->SetKeterangan("lembur 2");
        expectRefused(*order, qPrintable(words), "OvertimeDetail");
        EXPECT_EQ(Value("select Keterangan from OvertimeHeader").toString(), QStringLiteral("lembur"));
        EXPECT_EQ(order->OvertimeDetailList()->Count(), 2);
        EXPECT_EQ(line->Keterangan(), QStringLiteral("pulang larut"));

        other.Execute("DELETE FROM OvertimeHeader WHERE HeaderId = 'O1'");
        expectRefused(*order, "Data Overtime O1 sudah dihapus program lain; buka lagi.", "OvertimeHeader");
        EXPECT_EQ(Count("OvertimeHeader"), 0);
    }
}

// A changed column that another program changed meanwhile refuses the save in the program's
// words, for every record class; the user's value stays to be saved once he opened it again.
TEST_F(StorageTest, AColumnChangedMeanwhileIsRefusedInTheProgramsWords)
{
    Exec("INSERT INTO Departments (DeptCode, DeptName) VALUES ('PRD', 'Produksi')");
    Departments d;
    ASSERT_TRUE(d.Load(Variant("PRD")));
    OtherProgram(m_db.path()).Execute("UPDATE Departments SET DeptName = 'Pabrik' WHERE DeptCode = 'PRD'");
    d.SetDeptName("Produksi 2");
    EXPECT_FALSE(d.Save());
    ASSERT_EQ(m_boxes.Count(), 1);
    ExpectRefusal("Data Departments PRD sudah diubah program lain; buka lagi.");
    EXPECT_EQ(Value("select DeptName from Departments").toString(), QStringLiteral("Pabrik"));
    EXPECT_EQ(d.DeptName(), QStringLiteral("Produksi 2"));
}

// A tax layer of 5 % (up to 50,000,000) read while another program changes the row: a
// value put since the read is the user's even when it is the value he read, so it is
// refused over the other program's change, never left unwritten while the save says it
// saved; a column he left alone, or whose change he undid, keeps the other program's value.
TEST_F(StorageTest, AValuePutAsReadOverAnotherProgramsChangeIsRefusedAndOneLeftAloneKeepsIt)
{
    enum class Put { RateAsRead, RateThereAndBack, RateAsReadNobodyChanged, BoundOnly, RateUndoneAndBound };
    struct Case {
        const char* name;
        Put put;
        const char* other;     // what the other program writes meanwhile
        bool saved;
        double storedRate;
        long long storedHigh;
        double rateAfter;      // the record's rate after the save
    };
    const Case cases[] = {
        {"rate retyped as read", Put::RateAsRead, "PercentValue = 0.1", false, 0.1, 50000000, 0.05},
        {"rate typed 15%, then back to 5%", Put::RateThereAndBack, "PercentValue = 0.1", false, 0.1, 50000000, 0.05},
        {"rate retyped as read, the other program on the bound", Put::RateAsReadNobodyChanged, "HighValue = 55000000",
         true, 0.05, 55000000, 0.05},
        {"only the bound changed", Put::BoundOnly, "PercentValue = 0.1", true, 0.1, 60000000, 0.1},
        {"rate put, undone, and the bound changed", Put::RateUndoneAndBound, "PercentValue = 0.1", true, 0.1, 60000000, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.ClearCalls();
        Exec("DELETE FROM PPH");
        Exec("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 50000000, 0.05)");
        PPH layer;
        ASSERT_TRUE(layer.Load(Variant("1")));
        OtherProgram(m_db.path()).Execute(QStringLiteral("UPDATE PPH SET %1 WHERE Kode = '1'").arg(c.other));
        const int rate = 3, high = 0;
        switch (c.put) {
        case Put::RateAsRead:
        case Put::RateAsReadNobodyChanged: layer.Put(rate, Variant(0.05)); break;
        case Put::RateThereAndBack:
            layer.Put(rate, Variant(0.15));
            layer.Put(rate, Variant(0.05));
            break;
        case Put::BoundOnly: layer.Put(high, Variant(60000000.0)); break;
        case Put::RateUndoneAndBound:
            layer.Put(rate, Variant(0.05));
            layer.UndoChange(rate);
            layer.Put(high, Variant(60000000.0));
            break;
        }
        const auto copy = layer.Copy();   // a screen's copy to go back to
        EXPECT_EQ(layer.Save(), c.saved);
        if (c.saved) {
            EXPECT_EQ(m_boxes.Count(), 0);
        } else {
            ExpectRefusal("Data PPH 1 sudah diubah program lain; buka lagi.");
            // The refused save left the record as it was: saved again, or its copy, refused alike.
            EXPECT_FALSE(layer.Save());
            EXPECT_FALSE(copy->Save());
            EXPECT_EQ(m_boxes.Count(), 3);
        }
        EXPECT_NEAR(Value("select PercentValue from PPH").toDouble(), c.storedRate, 1e-6);
        EXPECT_EQ(Value("select HighValue from PPH").toLong(), c.storedHigh);
        EXPECT_NEAR(layer.PercentValue(), c.rateAfter, 1e-6);
    }
}

namespace {

// A row whose save works a figure out again from what the user changed and writes it by
// SQL, then takes the row as stored (as a card's save prices its day). A mark of "refuse"
// refuses the save.
class PricedRow : public rekamor::Business<PricedRow, rekamor::BusinessList<PricedRow>> {
public:
    static const rekamor::TableDef& Definition()
    {
        static const rekamor::TableDef def =
            rekamor::TableDef("PricedRow", "t_priced", "Kode", rekamor::KeyKind::K1).Text("Kode").Text("Status").Double("Amount");
        return def;
    }
    REKAMOR_TEXT(Kode, 0)
    REKAMOR_TEXT(Status, 1)
    REKAMOR_DOUBLE(Amount, 2)

protected:
    void PrepareSave() override
    {
        if (Status() == QLatin1String("refuse"))
            rekamor::RefuseSave(QStringLiteral("Baris %1 ditolak.").arg(Kode()));
        m_statusChanged = ChangedSinceLoad(1);
    }
    void SaveChildren() override
    {
        if (!m_statusChanged)
            return;
        rekamor::SharedConnection()->Execute(
            QStringLiteral("UPDATE t_priced SET Amount = CASE Status WHEN 'A' THEN 0 ELSE 150000 END WHERE Kode = ?"),
            {KeyValue()});
        TakeStoredRow();
    }

private:
    bool m_statusChanged = false;
};

// A sheet that saves its priced rows with itself, as the owners of child lists do.
class PricedSheet : public rekamor::Business<PricedSheet, rekamor::BusinessList<PricedSheet>> {
public:
    static const rekamor::TableDef& Definition()
    {
        static const rekamor::TableDef def = rekamor::TableDef("PricedSheet", "t_sheet", "Kode", rekamor::KeyKind::K1).Text("Kode");
        return def;
    }
    std::shared_ptr<rekamor::BusinessList<PricedRow>> rows;

protected:
    bool SaveLines() override { return rekamor::SaveChildList(*this, *rows, {}); }
    std::function<void()> ChildrenState() const override { return rekamor::KeepChildren(rows); }
};

} // namespace

// Two rows saved as one (an owner's child list): the first is priced again, the second is
// refused and all is rolled back. Every row is then as it was before the save, what it read
// included, so the user who puts the first row's status back has changed nothing there.
TEST_F(StorageTest, ARolledBackSaveLeavesEveryRecordAsItWasWhatItReadIncluded)
{
    Exec("CREATE TABLE t_priced (Kode TEXT PRIMARY KEY COLLATE NOCASE, Status TEXT, Amount REAL)");
    Exec("INSERT INTO t_priced VALUES ('H02', 'OUT', 150000), ('H03', 'OUT', 150000)");
    PricedSheet sheet;
    sheet.rows = PricedRow().LoadList(QStringLiteral("ORDER BY Kode"));
    ASSERT_TRUE(sheet.rows);
    auto h02 = sheet.rows->Item(Variant(":H02"));
    auto h03 = sheet.rows->Item(Variant(":H03"));
    h02->SetStatus("A");
    h03->SetStatus("refuse");
    EXPECT_FALSE(sheet.Save());
    ASSERT_EQ(m_boxes.Count(), 1);
    ExpectRefusal("Baris H03 ditolak.");
    EXPECT_EQ(h02->Status(), QStringLiteral("A"));
    EXPECT_EQ(h02->Amount(), 150000.0);
    EXPECT_EQ(h02->LoadedValue(2).toDouble(), 150000.0);
    EXPECT_TRUE(h02->IsDirty());

    h02->SetStatus("OUT");
    h03->SetStatus("OUT");
    EXPECT_TRUE(sheet.Save());
    EXPECT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(Value("select Status || ' ' || Amount from t_priced where Kode = 'H02'").toString(), QStringLiteral("OUT 150000.0"));
    EXPECT_EQ(Value("select count(*) from t_priced where Status = 'OUT' and Amount = 150000").toLong(), 2);
}
