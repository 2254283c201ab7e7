#include "ado/connection.h"
#include "ado/recordset.h"
#include "ado/storage.h"
#include "ado/transaction.h"
#include "testdb.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ado;
using variant::Variant;

namespace {

class AdoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isValid());
        conn.Open(db.connectionString());
        conn.Execute("CREATE TABLE T (id INTEGER PRIMARY KEY AUTOINCREMENT, k TEXT(20) COLLATE NOCASE UNIQUE, "
                     "d DATETIME, b BIT, c CURRENCY, s SMALLINT, x DOUBLE, txt TEXT COLLATE NOCASE)");
    }

    long long count(const QString& where = QString())
    {
        Recordset rs;
        rs.Open("select count(*) from T " + where, conn, adOpenKeyset);
        return rs[0].Value().toLong();
    }

    QStringList keys(const QString& sql)
    {
        Recordset rs;
        rs.Open(sql, conn, adOpenForwardOnly, adLockReadOnly);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs["k"].Value().toString();
        return out;
    }

    TempDatabase db;
    Connection conn;
};

// The error a call raises, as number and text.
template <class F>
std::pair<int, QString> ErrorOf(F&& f)
{
    try {
        f();
    } catch (const variant::VbError& e) {
        return {e.number(), e.description()};
    }
    return {0, QString()};
}

// The file's turn, where a waiting writer says so: the process that waits (4 bytes at 4) and,
// until its transaction ends, the moment it waits until (8 bytes at 8; 0 once it ended).
struct TurnWord {
    int32_t pid = 0;
    int64_t until = 0;
} __attribute__((packed));

QByteArray TurnPath(const TempDatabase& db)
{
    return QFile::encodeName(QFileInfo(db.path()).canonicalFilePath()) + "-turn";
}

TurnWord ReadTurnWord(const QByteArray& turnPath)
{
    TurnWord word;
    const int fd = ::open(turnPath.constData(), O_RDONLY);
    if (fd < 0 || pread(fd, &word, sizeof word, 4) != ssize_t(sizeof word))
        word = TurnWord{};
    if (fd >= 0)
        ::close(fd);
    return word;
}

// The table both writers of the turn tests write to.
void MakeTableL(const TempDatabase& db)
{
    Connection setup;
    setup.Open(db.connectionString());
    setup.Execute("CREATE TABLE L (id INTEGER PRIMARY KEY AUTOINCREMENT, who TEXT)");
}

// Another program on the file: a process of its own whose connection is open and has read
// table L before it does `work`; it ends with 0 when the work went well (true, no error).
pid_t OtherProgram(const TempDatabase& db, const std::function<bool(Connection&)>& work)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    int code = 0;
    try {
        Connection conn;
        conn.Open(db.connectionString());
        conn.Execute("SELECT count(*) FROM L");
        code = work(conn) ? 0 : 1;
    } catch (...) {
        code = 1;
    }
    _exit(code);
}

} // namespace

TEST(AdoConnection, MissingFileIsAnErrorAndNothingIsCreated)
{
    TempDatabase db;
    const QString missing = db.folder() + "\\sub\\NODATA.mdb";
    const QString shown = db.folder() + "/sub/NODATA.mdb";
    Connection conn;
    try {
        conn.Open("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=" + missing + ";Mode=Share Deny None;", "", "", -1);
        FAIL() << "opened a missing file";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), -2147467259);
        EXPECT_EQ(e.source(), "Microsoft JET Database Engine");
        // the message names the file with this platform's separator
        EXPECT_EQ(e.description(), "Could not find file '" + shown + "'.");
    }
    ASSERT_EQ(conn.Errors().Count(), 1);
    EXPECT_EQ(conn.Errors().Item(0).description, "Could not find file '" + shown + "'.");
    EXPECT_EQ(conn.State(), adStateClosed);
    EXPECT_FALSE(QFileInfo::exists(db.folder() + "/sub"));
    EXPECT_FALSE(QFileInfo::exists(db.folder() + "/sub/NODATA.mdb"));

    // A statement on the unopened connection fails with the connection's own error.
    EXPECT_EQ(ErrorOf([&] { conn.Execute("delete from T"); }).first, 3709);
}

TEST(AdoConnection, OpensTheDesktopProgramsStringWithWindowsSeparators)
{
    TempDatabase db;
    Connection conn;
    conn.setCursorLocation(adUseClient);
    const QString cs = "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=" + db.folder() + "\\DATA.mdb;"
                       "Mode=Share Deny None;Extended Properties=\"\";Jet OLEDB:System database=\"\";"
                       "Jet OLEDB:Database Password=\"\";Jet OLEDB:Engine Type=4;Jet OLEDB:Don't Copy Locale on Compact=False;"
                       "Jet OLEDB:SFP=False";
    conn.Open(cs, "", "", -1);
    EXPECT_EQ(conn.State(), adStateOpen);
    EXPECT_EQ(conn.ConnectionString(), cs);
    EXPECT_EQ(QFileInfo(conn.DataSource()).canonicalFilePath(), QFileInfo(db.path()).canonicalFilePath());
    EXPECT_EQ(ErrorOf([&] { conn.Open(cs); }).first, 3705);
    conn.Close();
    EXPECT_EQ(conn.State(), adStateClosed);
}

TEST_F(AdoTest, InnerTransactionRolledBackWhileTheOuterCommits)
{
    EXPECT_EQ(conn.BeginTrans(), 1);
    conn.Execute("INSERT INTO T (k) VALUES ('A')");
    EXPECT_EQ(conn.BeginTrans(), 2);
    conn.Execute("INSERT INTO T (k) VALUES ('B')");
    EXPECT_EQ(conn.BeginTrans(), 3);
    conn.Execute("INSERT INTO T (k) VALUES ('C')");
    conn.CommitTrans();                  // C joins level 2
    conn.RollbackTrans();                // B and C go
    conn.Execute("INSERT INTO T (k) VALUES ('D')");
    conn.CommitTrans();
    EXPECT_EQ(conn.TransactionLevel(), 0);
    EXPECT_EQ(keys("select k from T order by k"), QStringList({"A", "D"}));
    EXPECT_EQ(ErrorOf([&] { conn.CommitTrans(); }).first, ErrNoTransaction);

    conn.BeginTrans();
    conn.Execute("DELETE * FROM [T]");
    conn.RollbackTrans();
    EXPECT_EQ(count(), 2);
}

TEST_F(AdoTest, ReadsUnderASnapshotSeeOneStateWhileAnotherConnectionWrites)
{
    conn.Execute("INSERT INTO T (k) VALUES ('a')");
    Connection other;
    other.Open(db.connectionString());
    {
        const ReadSnapshot snapshot(conn);
        EXPECT_EQ(count(), 1);
        // Another program writes between two reads: neither its writes nor its locks show.
        other.Execute("INSERT INTO T (k) VALUES ('b')");
        other.Execute("DELETE FROM T WHERE k='a'");
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(keys("select k from T"), QStringList{"a"});
    }
    // Afterwards the reads see the file as it is, and the connection writes as ever.
    EXPECT_EQ(keys("select k from T"), QStringList{"b"});
    conn.Execute("INSERT INTO T (k) VALUES ('c')");
    EXPECT_EQ(count(), 2);
}

TEST_F(AdoTest, ErrorListHoldsTheLatestFailureAndClearsOnTheNextOperation)
{
    conn.Execute("INSERT INTO T (k) VALUES ('A')");
    const auto [number, text] = ErrorOf([&] { conn.Execute("INSERT INTO T (k) VALUES ('a')"); });
    EXPECT_EQ(number, -2147467259);
    EXPECT_TRUE(text.startsWith("The changes you requested to the table were not successful because they would create duplicate values"));
    ASSERT_EQ(conn.Errors().Count(), 1);
    const ErrorEntry& e = conn.Errors().Item(0);
    EXPECT_EQ(e.number, -2147467259);
    EXPECT_EQ(e.source, "Microsoft JET Database Engine");
    EXPECT_EQ(e.sqlState, "3022");
    EXPECT_NE(e.nativeError, 0);

    conn.Execute("INSERT INTO T (k) VALUES ('B')");
    EXPECT_EQ(conn.Errors().Count(), 0);

    struct {
        const char* sql;
        int number;
        const char* text;
    } cases[] = {
        {"select * from NoSuchTable", -2147217865,
         "The Microsoft Jet database engine cannot find the input table or query 'NoSuchTable'. Make sure it exists and that its name is spelled correctly."},
        {"select Nope from T", -2147217904, "No value given for one or more required parameters."},
        {"select Foo(k) from T", -2147217900, "Undefined function 'Foo' in expression."},
        {"select * from T; delete from T", -2147217900, "Characters found after end of SQL statement."},
        {"sp_nothing 'x'", -2147217900, "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."},
        {"select * from T where d='someday'", -2147217913, "Data type mismatch in criteria expression."},
    };
    for (const auto& c : cases) {
        Recordset rs;
        const auto [n, t] = ErrorOf([&] { rs.Open(c.sql, conn); });
        EXPECT_EQ(n, c.number) << c.sql;
        EXPECT_EQ(t, c.text) << c.sql;
        EXPECT_EQ(conn.Errors().Count(), 1) << c.sql;
        EXPECT_EQ(rs.State(), adStateClosed);
    }
    EXPECT_EQ(count(), 2);
}

TEST_F(AdoTest, ParametersCarryQuotesAndDatesSafely)
{
    const QString nasty = "O'Brien'); DELETE FROM T; --";
    conn.Execute("INSERT INTO T (k, txt, d) VALUES (?, ?, ?)",
                 {Variant(nasty), Variant("say \"hi\""), Variant::fromDate(QDate(2024, 1, 31))});
    conn.Execute("INSERT INTO T (k) VALUES (" + QuoteText("it's") + ")");
    EXPECT_EQ(count(), 2);

    Recordset rs;
    rs.Open("select * from T where k = ? and d = ?", conn, adOpenKeyset, adLockReadOnly, -1, {Variant(nasty), Variant("1/31/2024")});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["txt"].Value().toString(), "say \"hi\"");
    EXPECT_EQ(rs["D"].Value().type(), Variant::Type::Date);
    EXPECT_EQ(count("where k = " + QuoteText("IT'S")), 1);
    EXPECT_EQ(count("where d = " + DateLiteral(Variant::fromDate(QDate(2024, 1, 31)))), 1);

    EXPECT_EQ(ErrorOf([&] { conn.Execute("select * from T where k = ?"); }).first, -2147217904);
}

// A NUL inside typed text is one more character: bound or quoted, it finds its own row
// and no other, and the statement still runs.
TEST_F(AdoTest, ANulInTextIsPartOfTheText)
{
    const QString nul = QStringLiteral("A") + QChar(0) + QStringLiteral("'B");
    conn.Execute("INSERT INTO T (k) VALUES (?)", {Variant(nul)});
    conn.Execute("INSERT INTO T (k) VALUES ('A')");
    conn.Execute("INSERT INTO T (k) VALUES (" + QuoteText(QStringLiteral("x") + QChar(0)) + ")");
    EXPECT_EQ(count("where k = " + QuoteText(nul)), 1);
    EXPECT_EQ(count("where k = " + QuoteText(nul.toLower())), 1);   // the column compares without case
    Recordset rs;
    rs.Open("select k from T where k = ?", conn, adOpenKeyset, adLockReadOnly, -1, {Variant(nul)});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["k"].Value().toString(), nul);
    rs.Close();
    rs.Open("select k & '!' as t from T where k like " + QuoteText(QStringLiteral("x") + QChar(0)), conn, adOpenKeyset, adLockReadOnly);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["t"].Value().toString(), QStringLiteral("x") + QChar(0) + QStringLiteral("!"));
}

TEST_F(AdoTest, ValuesRoundTripThroughAddNewAndUpdate)
{
    const Variant when = Variant::fromDateTime(QDateTime(QDate(2024, 1, 31), QTime(8, 5, 9)));
    {
        Recordset rs;
        rs.Open("Select * FROM [T] a WHERE  a.[k]='NEW'", conn, adOpenKeyset, adLockOptimistic, -1);
        ASSERT_TRUE(rs.Eof());
        rs.AddNew();
        rs["k"] = Variant("NEW");
        rs["d"] = when;
        rs["b"] = Variant(true);
        rs["c"] = Variant(variant::Currency::fromDouble(1234.5678));
        rs["s"] = Variant(int16_t(-7));
        rs["x"] = Variant(0.1);
        rs["txt"] = Variant::null();
        rs.Update();
        EXPECT_EQ(rs["id"].Value().toLong(), 1);   // the counter is read back
        rs.Close();
    }
    Recordset rs;
    rs.Open("Select * From [T] a WHERE a.[k]='new'", conn);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields().Count(), 8);
    struct {
        const char* field;
        Variant::Type type;
        int adoType;
    } expect[] = {
        {"id", Variant::Type::Long, adInteger},   {"k", Variant::Type::String, adVarWChar}, {"d", Variant::Type::Date, adDate},
        {"b", Variant::Type::Boolean, adBoolean}, {"c", Variant::Type::Currency, adCurrency}, {"s", Variant::Type::Integer, adSmallInt},
        {"x", Variant::Type::Double, adDouble},   {"txt", Variant::Type::Null, adVarWChar},
    };
    for (const auto& e : expect) {
        EXPECT_EQ(rs[e.field].Value().type(), e.type) << e.field;
        EXPECT_EQ(rs[e.field].Type(), e.adoType) << e.field;
    }
    EXPECT_EQ(rs["k"].DefinedSize(), 20);
    EXPECT_TRUE(rs["d"].Value().equals(when));
    EXPECT_TRUE(rs["b"].Value().toBool());
    EXPECT_EQ(rs["c"].Value().toCurrency().scaled, 12345678);
    EXPECT_EQ(rs[5].Value().toInteger(), -7);
    EXPECT_EQ(rs[6].Value().toDouble(), 0.1);

    // The storage forms, as other programs see them.
    Recordset raw;
    raw.Open("select d || '', b + 0, c + 0 from T", conn);
    EXPECT_EQ(raw[0].Value().toString(), "2024-01-31 08:05:09");
    EXPECT_EQ(raw[1].Value().toLong(), -1);
    EXPECT_EQ(raw[2].Value().toDouble(), 1234.5678);
    EXPECT_EQ(count("where d = #1/31/2024 8:05:09 AM# and b = True"), 1);
}

TEST_F(AdoTest, EditsAndDeletesTheCurrentRowWithOptimisticChecks)
{
    conn.Execute("INSERT INTO T (k, txt) VALUES ('A', 'one'), ('B', 'two'), ('C', 'three')");
    Recordset rs;
    rs.Open("select * from T order by k", conn, adOpenKeyset, adLockOptimistic);
    EXPECT_EQ(rs.RecordCount(), 3);
    rs["txt"] = Variant("uno");
    rs.MoveNext();                         // moving on stores the edit
    rs.Delete();
    rs.MoveNext();
    EXPECT_EQ(rs["k"].Value().toString(), "C");
    EXPECT_EQ(keys("select k from T order by k"), QStringList({"A", "C"}));
    EXPECT_EQ(count("where txt = 'UNO'"), 1);

    // Another program changes the row between reading and writing.
    Connection other;
    other.Open(db.connectionString());
    other.Execute("UPDATE T SET txt = 'changed' WHERE k = 'C'");
    rs["txt"] = Variant("mine");
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }).first, ErrRowNotFound);
    rs.CancelUpdate();
    EXPECT_EQ(count("where txt = 'changed'"), 1);

    // A written counter key moves the row; later edits still find it.
    rs.MoveFirst();
    rs["id"] = Variant(int32_t(100));
    rs.Update();
    rs["txt"] = Variant("again");
    rs.Update();
    EXPECT_EQ(count("where id = 100 and txt = 'again'"), 1);

    Recordset readOnly;
    readOnly.Open("select * from T", conn, adOpenForwardOnly, adLockReadOnly);
    EXPECT_EQ(ErrorOf([&] { readOnly.AddNew(); }).first, 3251);
    EXPECT_EQ(ErrorOf([&] { readOnly["nope"]; }).first, 3265);
    readOnly.MoveLast();
    readOnly.MoveNext();
    EXPECT_TRUE(readOnly.Eof());
    EXPECT_EQ(ErrorOf([&] { readOnly.MoveNext(); }).first, 3021);
    EXPECT_EQ(ErrorOf([&] { readOnly["k"].Value(); }).first, 3021);
}

TEST_F(AdoTest, TextDatesOfTheTerminalStatementsStoreAndCompareAsDates)
{
    conn.Execute("INSERT INTO [T] (k, d) VALUES ('x','1/31/2024')");
    conn.Execute("update T set d='2024-01-31 17:05:00' where k='x' and d='1/31/2024'");
    Recordset rs;
    rs.Open("select d, Year(d) as y, count(*) as n, 2.5 as r, 'a' as t from T where d BETWEEN #2024-01-31# AND '2/1/2024'", conn);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["d"].Value().toStorageDateText(), "2024-01-31 17:05:00");
    EXPECT_EQ(rs["y"].Value().type(), Variant::Type::Long);
    EXPECT_EQ(rs["n"].Value().toLong(), 1);
    EXPECT_EQ(rs["r"].Value().type(), Variant::Type::Double);
    EXPECT_EQ(rs["t"].Value().type(), Variant::Type::String);
}

TEST_F(AdoTest, LeftRightAndMidOfAColumnCompareAsTheColumnDoes)
{
    conn.Execute("CREATE TABLE B (k TEXT)");   // a column that compares by case
    for (const char* table : {"T", "B"})
        conn.Execute(QStringLiteral("INSERT INTO %1 (k) VALUES ('t20240321E1'), ('T20240322E2'), ('T20240401E3')").arg(QLatin1String(table)));
    struct Case {
        const char* sql;
        QStringList keys;
    };
    const Case cases[] = {
        {"select k from T where left(k,9) between 'T20240301' and 'T20240331' order by k", {"t20240321E1", "T20240322E2"}},
        {"select k from T a where Right(a.[k], 2) = 'e1'", {"t20240321E1"}},
        {"select k from T where Mid(k, 1, 5) IN ('T2024') and Mid(k,6,2)='03' order by k", {"t20240321E1", "T20240322E2"}},
        {"select k from B where left(k,9) between 'T20240301' and 'T20240331'", {"T20240322E2"}},
        {"select k from B where Right(k, 2) = 'e1'", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys(QString::fromLatin1(c.sql)), c.keys) << c.sql;
}

TEST_F(AdoTest, SavedQueriesRunByNameWithTheirArguments)
{
    conn.Execute("INSERT INTO T (k, s) VALUES ('A', 1), ('B', 2)");
    conn.Execute("INSERT INTO MSysSavedQueries (Name, SqlText) VALUES ('sp_test', 'SELECT * FROM T WHERE k = ? AND s >= ?')");
    Recordset rs;
    rs.Open("sp_test 'b', 2", conn, adOpenStatic, adLockReadOnly);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs["k"].Value().toString(), "B");
    rs.Close();
    rs.Open("T", conn, adOpenKeyset);     // a table by its name
    EXPECT_EQ(rs.RecordCount(), 2);
}

TEST_F(AdoTest, ClientRecordsetsFilterAndSortInMemory)
{
    conn.Execute("INSERT INTO T (k, d, s) VALUES ('A', '1/2/2024', 3), ('B', '1/1/2024', 1), ('C', '1/2/2024', 2)");
    Recordset rs;
    rs.setCursorLocation(adUseClient);
    rs.Open("select * from T", conn, adOpenStatic, adLockReadOnly);
    rs.setSort("d Desc, k");
    EXPECT_EQ(rs["k"].Value().toString(), "A");
    rs.setSort("d Asc");
    EXPECT_EQ(rs["k"].Value().toString(), "B");
    rs.setSort("");

    struct {
        const char* filter;
        long count;
    } cases[] = {
        {"d='2024-01-02' AND k='c'", 1}, {" k='A' and s=3", 1}, {"s > 1 OR k = 'B'", 3},
        {"(s >= 2) AND (d = #1/2/2024#)", 2}, {"k LIKE 'a*'", 1}, {"txt = NULL", 3}, {"", 3},
    };
    for (const auto& c : cases) {
        rs.setFilter(c.filter);
        EXPECT_EQ(rs.RecordCount(), c.count) << c.filter;
    }
    EXPECT_EQ(ErrorOf([&] { rs.setFilter("k = "); }).first, 3001);
    EXPECT_EQ(ErrorOf([&] { rs.setFilter("nope = 1"); }).first, 3265);
}

// The columns of a statement are worked out once and kept with it: they must follow a
// change of the table, made here or by another program, and a name in any case finds
// the first column that has it.
TEST_F(AdoTest, StatementColumnsFollowTheTable)
{
    conn.Execute("INSERT INTO T (k, s) VALUES ('A', 1)");
    const auto columnCount = [&] {
        Recordset rs;
        rs.Open("select * from T", conn, adOpenKeyset, adLockOptimistic);
        return rs.Fields().Count();
    };
    EXPECT_EQ(columnCount(), 8);
    conn.Execute("ALTER TABLE T ADD COLUMN tgl DATETIME");
    EXPECT_EQ(columnCount(), 9);
    {
        Connection other;   // another program on the same file
        other.Open(db.connectionString());
        other.Execute("ALTER TABLE T ADD COLUMN jumlah CURRENCY");
        other.Execute("UPDATE T SET tgl = '2024-01-31 08:05:00', jumlah = 1.5");
    }
    Recordset rs;
    rs.Open("select * from T", conn, adOpenKeyset, adLockOptimistic);
    ASSERT_EQ(rs.Fields().Count(), 10);
    EXPECT_EQ(rs["TGL"].Value().type(), Variant::Type::Date);
    EXPECT_EQ(rs["Jumlah"].Value().type(), Variant::Type::Currency);
    rs["jumlah"] = Variant(2.25);   // the new column is written back too
    rs.Update();
    rs.Close();
    EXPECT_EQ(count("where jumlah = 2.25"), 1);

    rs.Open("select k as Nama, s as NAMA, txt as nama2 from T", conn, adOpenForwardOnly, adLockReadOnly);
    EXPECT_EQ(rs["NAMA"].Value().toString(), "A");   // the first of the two, whatever the case
    EXPECT_EQ(rs["nama"].Value().toString(), "A");
    EXPECT_EQ(rs.Fields().IndexOf("NAMA2"), 2);
    EXPECT_EQ(rs.Fields().IndexOf("none"), -1);
}

// A reader of rows front to back holds its statement apart: the same statement run again
// meanwhile, other work, and a flood of new statements that empties the statement cache
// leave its rows as they are, and it is refused what it cannot do.
TEST_F(AdoTest, ForwardReaderKeepsItsPlaceWhileTheConnectionWorks)
{
    for (const char* k : {"a", "b", "c", "d"})
        conn.Execute("INSERT INTO T (k, x) VALUES (?, 1.5)", {Variant(QString::fromLatin1(k))});
    const QString sql = QStringLiteral("SELECT k FROM T WHERE k > ? ORDER BY k");
    Recordset rs;
    rs.OpenForward(sql, conn, {Variant(QStringLiteral(""))});
    EXPECT_EQ(rs.RecordCount(), -1);
    QStringList read;
    int step = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++step) {
        read << rs["k"].Value().toString();
        if (step == 0) {
            Recordset same;   // the same text, other values, read whole
            same.Open(sql, conn, adOpenForwardOnly, adLockReadOnly, -1, {Variant(QStringLiteral("b"))});
            EXPECT_EQ(same.RecordCount(), 2);
            Recordset nested;   // and read front to back too
            nested.OpenForward(sql, conn, {Variant(QStringLiteral("c"))});
            ASSERT_FALSE(nested.Eof());
            EXPECT_EQ(nested["k"].Value().toString(), "d");
        }
        if (step == 1) {
            for (int i = 0; i < 300; ++i)   // more statements than the connection keeps prepared
                conn.Execute(QStringLiteral("UPDATE T SET x = %1 WHERE k = 'zz'").arg(i));
        }
    }
    EXPECT_EQ(read, QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(keys(sql.left(sql.indexOf(" WHERE")) + " ORDER BY k"), QStringList({"a", "b", "c", "d"}));

    Recordset again;
    again.OpenForward(sql, conn, {Variant(QStringLiteral("a"))});
    EXPECT_EQ(again["k"].Value().toString(), "b");
    EXPECT_EQ(ErrorOf([&] { again.MoveFirst(); }).first, ErrIllegalOperation);
    EXPECT_EQ(ErrorOf([&] { again.setFilter("k = 'c'"); }).first, ErrIllegalOperation);
    EXPECT_EQ(ErrorOf([&] { again["k"].setValue(Variant(QStringLiteral("q"))); }).first, ErrNotUpdatable);
    again.Close();
    Recordset none;
    none.OpenForward(sql, conn, {Variant(QStringLiteral("z"))});
    EXPECT_TRUE(none.Eof());
    EXPECT_EQ(ErrorOf([&] { none.MoveNext(); }).first, ErrNoCurrentRecord);
}

TEST(AdoFabricated, HoldsRowsInMemory)
{
    Recordset rs;
    rs.Fields().Append("NIP", adVarWChar, 20);
    rs.Fields().Append("Tanggal", adDate);
    rs.Open();
    EXPECT_TRUE(rs.Eof() && rs.Bof());
    for (int day = 1; day <= 3; ++day) {
        rs.AddNew();
        rs["NIP"] = Variant(QStringLiteral("E%1").arg(day));
        rs["Tanggal"] = Variant::fromDate(QDate(2024, 1, day));
        rs.Update();
    }
    rs.AddNew();
    rs.Update();                          // a row of Nulls
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.setFilter("Tanggal='2024-01-02' AND NIP='e2'");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs["Tanggal"].Value().toStorageDateText(), "2024-01-02 00:00:00");
    rs.setFilter("");
    rs.MoveFirst();
    EXPECT_EQ(ErrorOf([&] { rs["NIP"] = Variant(QString(21, 'x')); }).first, ErrMultipleStep);
}

TEST(AdoConcurrency, TwoProcessesWriteTheSameFileAtOnce)
{
    TempDatabase db;
    {
        Connection setup;
        setup.Open(db.connectionString());
        setup.Execute("CREATE TABLE W (id INTEGER PRIMARY KEY AUTOINCREMENT, who TEXT, n INTEGER)");
    }
    constexpr int Rows = 150;
    auto writeRows = [&](const char* who) {
        Connection conn;
        conn.Open(db.connectionString());
        for (int i = 0; i < Rows; ++i) {
            conn.BeginTrans();
            Recordset rs;
            rs.Open("select * from W where id = -1", conn, adOpenKeyset, adLockOptimistic);
            rs.AddNew();
            rs["who"] = Variant(who);
            rs["n"] = Variant(int32_t(i));
            rs.Update();
            conn.Execute("UPDATE W SET n = n + 0 WHERE who = ?", {Variant(who)});
            conn.CommitTrans();
        }
    };
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int code = 0;
        try {
            writeRows("child");
        } catch (...) {
            code = 1;
        }
        _exit(code);
    }
    EXPECT_NO_THROW(writeRows("parent"));
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    Connection check;
    check.Open(db.connectionString());
    Recordset rs;
    rs.Open("select who, count(*) as n from W group by who order by who", check, adOpenStatic);
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs["n"].Value().toLong(), Rows);
    rs.MoveNext();
    EXPECT_EQ(rs["n"].Value().toLong(), Rows);
}

// A writer waits for another program's write lock past the first quick tries, into the
// long pauses of a wait that goes on, and writes once the lock is let go.
TEST(AdoConcurrency, AWriteWaitsOutALockHeldForSecondsAndThenGoesThrough)
{
    TempDatabase db;
    {
        Connection setup;
        setup.Open(db.connectionString());
        setup.Execute("CREATE TABLE W (id INTEGER PRIMARY KEY AUTOINCREMENT, who TEXT)");
    }
    int held[2];
    ASSERT_EQ(pipe(held), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int code = 0;
        try {
            Connection conn;
            conn.Open(db.connectionString());
            conn.BeginTrans();
            conn.Execute("INSERT INTO W (who) VALUES ('holder')");
            const char ready = 1;
            code = write(held[1], &ready, 1) == 1 ? 0 : 1;
            usleep(1500 * 1000);
            conn.CommitTrans();
        } catch (...) {
            code = 1;
        }
        _exit(code);
    }
    char ready = 0;
    ASSERT_EQ(read(held[0], &ready, 1), 1);
    Connection conn;
    conn.Open(db.connectionString());
    EXPECT_NO_THROW(conn.Execute("INSERT INTO W (who) VALUES ('waiter')"));
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(held[0]);
    close(held[1]);
    Recordset rs;
    rs.Open("select who from W order by id", conn, adOpenStatic);
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs[0].Value().toString(), QStringLiteral("holder"));
    rs.MoveNext();
    EXPECT_EQ(rs[0].Value().toString(), QStringLiteral("waiter"));
}

// A transaction begun with a call between its tries for the write lock (the window's events
// while a judging waits for a punch's write) calls it while another connection holds the lock,
// begins once the lock is let go, and stops with nothing begun when the call says so; the
// tries together give up as locked after the connection's busy time-out, not before.
TEST(AdoConcurrency, AWaitForTheWriteLockCallsBackBetweenItsTries)
{
    TempDatabase db;
    Connection holder, waiter;
    holder.Open(db.connectionString());
    holder.Execute("CREATE TABLE W (id INTEGER PRIMARY KEY AUTOINCREMENT, who TEXT)");
    waiter.Open(db.connectionString());

    holder.BeginTrans();
    holder.Execute("INSERT INTO W (who) VALUES ('holder')");
    int calls = 0;
    {
        Transaction transaction(waiter, [&] {
            if (++calls == 3)
                holder.CommitTrans();   // the lock let go at the third call, not before
            return true;
        });
        ASSERT_TRUE(transaction.Begun());
        EXPECT_EQ(calls, 3);
        waiter.Execute("INSERT INTO W (who) VALUES ('waiter')");
        transaction.Commit();
    }

    holder.BeginTrans();
    calls = 0;
    {
        Transaction transaction(waiter, [&] { return ++calls < 2; });
        EXPECT_FALSE(transaction.Begun());
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(waiter.TransactionLevel(), 0);
        transaction.Commit();   // nothing begun: nothing to commit
    }
    holder.RollbackTrans();

    // Held past the time-out: each try short, the call between them, then the begin fails.
    struct TimeOut {
        TimeOut() { SetBusyTimeout(4 * Connection::TryForLockMs); }
        ~TimeOut() { SetBusyTimeout(10000); }
    } shortened;
    Connection late;
    late.Open(db.connectionString());
    holder.BeginTrans();
    calls = 0;
    const auto [number, text] = ErrorOf([&] { Transaction transaction(late, [&] { return ++calls > 0; }); });
    EXPECT_NE(number, 0) << "the begin went through while the lock was held";
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, 4);
    EXPECT_EQ(late.TransactionLevel(), 0);
    holder.RollbackTrans();

    Recordset rs;
    rs.Open("select who from W order by id", waiter, adOpenStatic);
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs[0].Value().toString(), QStringLiteral("holder"));
    rs.MoveNext();
    EXPECT_EQ(rs[0].Value().toString(), QStringLiteral("waiter"));
}

// A long job that commits one transaction after another (the generator, the payroll) lets
// a writer of another program that waits for the lock (a punch at the gate) in between its
// transactions: each time the waiter is told to write while the job holds the lock and says
// it waits, its row is stored while the job goes on committing, never after the job has
// ended, and nothing of either is lost. How many of the job's transactions pass while a write
// waits (the turn gives it the lock at the next one; a machine too busy to wake the waiter in
// time lets a few more pass) is measured by bench_waiting_writer, beside the bare engine's.
TEST(AdoConcurrency, ALongJobGivesAWaitingWriterTheLockAtItsNextTransaction)
{
    TempDatabase db;
    MakeTableL(db);
    constexpr int Waits = 3;
    int go[2], ready[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(ready), 0);
    // The waiter: its connection open and its tables read, it writes one row each time it
    // is told to, while the job holds the lock.
    const pid_t waiter = OtherProgram(db, [&](Connection& conn) {
        char word = 1;
        if (write(ready[1], &word, 1) != 1)
            return false;
        for (int w = 0; w < Waits && read(go[0], &word, 1) == 1; ++w)
            conn.Execute("INSERT INTO L (who) VALUES ('waiter')");
        return true;
    });
    ASSERT_NE(waiter, -1);
    const QByteArray turnPath = TurnPath(db);
    const auto turnWord = [&] { return ReadTurnWord(turnPath); };
    char readyWord = 0;
    ASSERT_EQ(read(ready[0], &readyWord, 1), 1);   // the waiter's connection open
    Connection job;
    job.Open(db.connectionString());
    bool waited = true;
    for (int w = 0; w < Waits && waited; ++w) {
        const TurnWord before = turnWord();
        job.BeginTrans();
        job.Execute("INSERT INTO L (who) VALUES ('job')");
        const char word = 1;
        ASSERT_EQ(write(go[1], &word, 1), 1);
        // The job's transaction goes on until the waiter says it waits anew (or has given up).
        const auto saysItWaits = [&] {
            const TurnWord now = turnWord();
            return now.pid == waiter && now.until != 0 && now.until != before.until;
        };
        while (!(waited = saysItWaits()) && waitpid(waiter, nullptr, WNOHANG) == 0)
            usleep(1000);
        job.CommitTrans();
        // The job goes on, a transaction after another, until the waiter's row is in.
        const auto waiterRows = [&] {
            Recordset rs;
            rs.Open("SELECT count(*) FROM L WHERE who = 'waiter'", job, adOpenForwardOnly, adLockReadOnly);
            return rs[0].Value().toLong();
        };
        for (int more = 0; more < 100000 && waiterRows() <= w; ++more) {
            job.BeginTrans();
            job.Execute("INSERT INTO L (who) VALUES ('job')");
            job.CommitTrans();
        }
        EXPECT_EQ(waiterRows(), w + 1) << "the waiter's write " << w + 1 << " waited out the job";
    }
    close(go[1]);
    int status = 0;
    waitpid(waiter, &status, 0);
    close(go[0]);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // In order: each waiter's row after the job's transaction it waited for, and the job
    // committing after it.
    QStringList order;
    Recordset rs;
    rs.Open("SELECT who FROM L ORDER BY id", job, adOpenForwardOnly, adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        order << rs[0].Value().toString();
    ASSERT_EQ(order.count(QStringLiteral("waiter")), Waits);
    EXPECT_EQ(order.front(), QStringLiteral("job"));
    EXPECT_EQ(order.back(), QStringLiteral("job"));
    for (int i = 1; i < order.size(); ++i)
        EXPECT_FALSE(order[i] == QStringLiteral("waiter") && order[i - 1] == QStringLiteral("waiter")) << i;
}

// Three writers on one file, as at a site: a long job, a clerk's save and a punch. The save
// waited for the job's transaction and then holds the lock; meanwhile the punch says it waits.
// When the save's transaction ends it takes back only its own word: the punch's stays, so the
// job's next transaction gives the punch its turn (a word taken back by another writer's end
// left the punch to lose the lock to the job and the clerk, one transaction after another).
TEST(AdoConcurrency, AWriterEndingItsTransactionLeavesTheWordOfAnotherThatWaits)
{
    TempDatabase db;
    MakeTableL(db);
    const QByteArray turnPath = TurnPath(db);
    const auto turnWord = [&] { return ReadTurnWord(turnPath); };
    int ready[2], start[2], holds[2], go[2];
    for (int* p : {ready, start, holds, go})
        ASSERT_EQ(pipe(p), 0);
    // The clerk's save (its connection open before the job's): told to start, it waits for
    // the job's lock, writes, says so, and commits when told.
    const pid_t clerk = OtherProgram(db, [&](Connection& conn) {
        char word = 1;
        if (write(ready[1], &word, 1) != 1 || read(start[0], &word, 1) != 1)
            return false;
        conn.BeginTrans();
        conn.Execute("INSERT INTO L (who) VALUES ('clerk')");
        if (write(holds[1], &word, 1) != 1 || read(go[0], &word, 1) != 1)
            return false;
        conn.CommitTrans();
        return true;
    });
    ASSERT_NE(clerk, -1);
    char word = 0;
    ASSERT_EQ(read(ready[0], &word, 1), 1);
    Connection job;
    job.Open(db.connectionString());
    job.BeginTrans();
    job.Execute("INSERT INTO L (who) VALUES ('job')");
    ASSERT_EQ(write(start[1], &word, 1), 1);
    // The clerk has said it waits; the job ends and the clerk takes the lock.
    for (int i = 0; i < 10000 && turnWord().pid != clerk; ++i)
        usleep(1000);
    EXPECT_EQ(turnWord().pid, clerk);
    job.CommitTrans();
    ASSERT_EQ(read(holds[0], &word, 1), 1);
    // The punch (this process) says it waits while the clerk holds the lock.
    const TurnWord punch{int32_t(getpid()), 987654321};
    {
        const int fd = ::open(turnPath.constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, &punch, sizeof punch, 4), ssize_t(sizeof punch));
        ::close(fd);
    }
    ASSERT_EQ(write(go[1], &word, 1), 1);
    int status = 0;
    waitpid(clerk, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const TurnWord after = turnWord();
    EXPECT_EQ(after.pid, punch.pid);
    EXPECT_EQ(after.until, punch.until);
    QStringList order;
    Recordset rs;
    rs.Open("SELECT who FROM L ORDER BY id", job, adOpenForwardOnly, adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        order << rs[0].Value().toString();
    EXPECT_EQ(order, QStringList({QStringLiteral("job"), QStringLiteral("clerk")}));
    for (int* p : {ready, start, holds, go}) {
        close(p[0]);
        close(p[1]);
    }
}

TEST_F(AdoTest, TheLastRepresentableMomentIsStoredAndReadAsADate)
{
    const Variant last(variant::Date{2958465 + 86399.998 / 86400.0});   // 12/31/9999 23:59:59.998
    conn.Execute("INSERT INTO T (k, d) VALUES ('end', ?)", {last});
    Recordset rs;
    rs.Open("select d from T where k = 'end'", conn, adOpenForwardOnly, adLockReadOnly);
    ASSERT_EQ(rs["d"].Value().type(), Variant::Type::Date);
    EXPECT_EQ(rs["d"].Value().toStorageDateText(), "9999-12-31 23:59:59");
    EXPECT_EQ(rs["d"].Value().toString(), "12/31/9999 11:59:59 PM");
}

// A record let go binds its values in place (BindAsStored): each must reach the engine as the
// stored value the record set writes (ToStorage, then BindStored), a text too long for its
// column refused alike.
TEST(AdoStorage, AValueBoundInPlaceIsTheStoredValueTheRecordSetWrites)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT ?, typeof(?1)", -1, &st, nullptr), SQLITE_OK);
    // What the statement gives back: the value's type and text, or the error's number.
    const auto bound = [st](const auto& bind) {
        try {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            QByteArray text;
            bind(text);
            EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) + QLatin1Char(':')
                + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        } catch (const variant::VbError& e) {
            return QStringLiteral("error %1").arg(e.number());
        }
    };
    struct Case {
        const char* declared;
        Variant value;
    };
    const Case cases[] = {
        {"DOUBLE", Variant(2500000.5)},
        {"DOUBLE", Variant(QStringLiteral("1250000"))},
        {"INTEGER", Variant(int32_t(22))},
        {"INTEGER", Variant(3.5)},   // rounded as the Long it is stored as: 4
        {"TEXT", Variant(QStringLiteral("Budi Santoso"))},
        {"TEXT", Variant(int32_t(77))},
        {"VARCHAR(4)", Variant(QStringLiteral("K/1"))},
        {"VARCHAR(4)", Variant(QStringLiteral("K/1 lebih"))},   // too long: refused
        {"DATETIME", Variant(variant::Date{39233.0})},          // 2007-05-31
        {"DOUBLE", Variant::null()},
        {"TEXT", Variant()},
        {"BIT", Variant(true)},
        {"CURRENCY", Variant(1234.5678)},
        {"SINGLE", Variant(0.15f)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.declared) + ", case " + std::to_string(i));
        const ColumnType type = TypeFromDeclared(c.declared);
        const QString inPlace = bound([&](QByteArray& text) { BindAsStored(st, 1, c.value, type, text); });
        const QString written = bound([&](QByteArray&) { BindStored(st, 1, ToStorage(c.value, type)); });
        EXPECT_EQ(inPlace.toStdString(), written.toStdString());
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Another program's VACUUM leaves a log as big as the file. Outside a transaction the
// program's connection has it checked in and cut back by a worker while it calls back (its
// window takes events), and nothing is lost; inside a transaction, or with a small log,
// nothing is started and nothing called. A stop asked by the call back is given back once
// the worker has ended.
TEST(AdoConnectionLog, ALogGrownPastItsLimitIsCutBackWhileTheCallerCallsBack)
{
    TempDatabase db;
    Connection conn;
    conn.Open(db.connectionString());
    conn.Execute("CREATE TABLE B (id INTEGER PRIMARY KEY, b BLOB)");
    const QString log = db.path() + "-wal";

    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped by the call back" : "going on");
        // Another program writes 72 MB in one go and leaves its log as it is.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db.path()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_size_limit=-1; PRAGMA wal_autocheckpoint=0; DELETE FROM B; "
                                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 18000) "
                                      "INSERT INTO B SELECT i, randomblob(4000) FROM n",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close_v2(other);
        ASSERT_GT(QFileInfo(log).size(), LongLogBytes);

        int calls = 0;
        const auto between = [&] {
            ++calls;
            return !stop;
        };
        conn.BeginTrans();
        EXPECT_TRUE(CutBackLog(conn, between));
        EXPECT_EQ(calls, 0);
        conn.RollbackTrans();
        EXPECT_GT(QFileInfo(log).size(), LongLogBytes);

        EXPECT_EQ(CutBackLog(conn, between), !stop);
        EXPECT_GE(calls, 1);
        if (stop) {
            EXPECT_EQ(calls, 1);
        }
        EXPECT_LE(QFileInfo(log).size(), 4 * 1024 * 1024);

        calls = 0;
        EXPECT_TRUE(CutBackLog(conn, between));
        EXPECT_EQ(calls, 0);

        Recordset rs;
        rs.Open("select count(*), min(id), max(id) from B", conn, adOpenStatic);
        EXPECT_EQ(rs[0].Value().toLong(), 18000);
        EXPECT_EQ(rs[1].Value().toLong(), 1);
        EXPECT_EQ(rs[2].Value().toLong(), 18000);
        rs.Close();
        conn.Execute("INSERT INTO B (id, b) VALUES (18001, 'x')");
        EXPECT_LE(QFileInfo(log).size(), 4 * 1024 * 1024);
    }
}
