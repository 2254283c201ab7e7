/*
 * Checks how Jet SQL text is turned into SQL that SQLite accepts, and how the Jet functions and
 * date texts behave once it runs. Rewrite does the translation, taking column types from a
 * SchemaInfo where text may stand for a date. The function tests send an expression through
 * Rewrite and then run it on an in-memory database, so they cover the translated name and the
 * registered function together. Dates are held as text like '2024-01-31 08:05:00', and a time
 * without a date lies on 1899-12-30, so results are compared as plain text.
 */
#include "ado/errors.h"
#include "ado/jetdate.h"
#include "ado/jetfunctions.h"
#include "ado/jetsql.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ado::jet;

namespace {

// The declared types are what count here: text set against a DATETIME column is turned into stored
// date text, while text against a TEXT column is left alone. It is no list of permitted tables,
// since the cases also query tables such as Employee and t that are not in it.
SchemaInfo CardSchema()
{
    SchemaInfo s;
    s.addColumn("TimeCardDetail", "TCID", "TEXT(50)");
    s.addColumn("TimeCardDetail", "Tanggal", "DATETIME");
    s.addColumn("TimeCardDetail", "TimeOUT", "DATETIME");
    s.addColumn("TimeCardHeader", "TCID", "TEXT(50)");
    s.addColumn("TimeCardHeader", "Status", "TEXT(10)");
    s.addColumn("Shift", "Code", "TEXT(10)");
    s.addColumn("Shift", "TimeIN", "DATETIME");
    s.addColumn("Shift", "TimeOut", "DATETIME");
    return s;
}

// A pair of input and expected text. The rewrite tests hold SQL in both fields, but the function
// tests put the value the expression gives in the second, and the date test puts the stored form
// there.
struct Case {
    const char* jet;
    const char* sqlite;
};

} // namespace

// The whole output is compared, so whatever is not translated must come through unchanged: the
// case of keywords, double blanks and a blank at the end.
TEST(JetRewrite, TranslatesEachConstruct)
{
    const SchemaInfo schema = CardSchema();
    // Double-quoted text becomes a single-quoted literal, because SQLite reads double quotes as a
    // name first; the apostrophe in "it's" must then be doubled. True becomes -1, Jet's value for
    // it, not 1. Jet functions get a jet_ name in lower case, while IIf maps to SQLite's own iif
    // and count stays as written. In dates, 8:05:09 PM becomes 20:05:09.
    const Case cases[] = {
        {"DELETE * FROM [AbsenTipe] ", "DELETE FROM \"AbsenTipe\" "},
        {"DELETE * FROM [AbsenTipe] WHERE Kode='A'", "DELETE FROM \"AbsenTipe\" WHERE Kode='A'"},
        {"Select * FROM [AbsenTipe] a WHERE  a.[Kode]='X'", "Select * FROM \"AbsenTipe\" a WHERE  a.\"Kode\"='X'"},
        {"Select * From `agama` a ", "Select * From \"agama\" a "},
        {"select [ID], [Status] from [Employee Status] ORDER BY ID", "select \"ID\", \"Status\" from \"Employee Status\" ORDER BY ID"},
        {"select * from t where d=#1/31/2024#", "select * from t where d='2024-01-31 00:00:00'"},
        {"select * from t where d=#2024-01-31 8:05:09 PM#", "select * from t where d='2024-01-31 20:05:09'"},
        {"select * from t where d=#12-30-1899 08:00:00#", "select * from t where d='1899-12-30 08:00:00'"},
        {"select * from t where a=True or b=FALSE", "select * from t where a=-1 or b=0"},
        {"select Nama & ' ' & NIP from t", "select Nama || ' ' || NIP from t"},
        {"select x Mod 7 from t", "select x % 7 from t"},
        {"select DISTINCTROW a from t", "select DISTINCT a from t"},
        {"select \"it's\" from t", "select 'it''s' from t"},
        {"select a.* From [TimeCardHeader] as a WHERE left(a.[TCID],9) = 'T20240131'",
         "select a.* From \"TimeCardHeader\" as a WHERE jet_left(a.\"TCID\",9) = 'T20240131'"},
        {"select * from ShiftEmployee where year(Tgl)=2024 and Month(Tgl)=1",
         "select * from ShiftEmployee where jet_year(Tgl)=2024 and jet_month(Tgl)=1"},
        {"select IIf(IsNull(x), Nz(y, 0), Mid(z, 2, 3)) from t", "select iif(jet_isnull(x), jet_nz(y, 0), jet_mid(z, 2, 3)) from t"},
        {"Select count(1) from User_Job where UserID='a'", "Select count(1) from User_Job where UserID='a'"},
        {"SELECT a.TCID FROM (TimeCardHeader a INNER JOIN TimeCardDetail b ON a.TCID=b.TCID) LEFT JOIN Employee c ON a.NIP=c.NIP",
         "SELECT a.TCID FROM (TimeCardHeader a INNER JOIN TimeCardDetail b ON a.TCID=b.TCID) LEFT JOIN Employee c ON a.NIP=c.NIP"},
        {"INSERT INTO [TimeCardHeader] (TCID, NIP, Status) VALUES ('T1','A','OUT')",
         "INSERT INTO \"TimeCardHeader\" (TCID, NIP, Status) VALUES ('T1','A','OUT')"},
        {"select * from Employee where Nama Like 'A%' ", "select * from Employee where Nama Like 'A%' "},
        // Nothing inside literals changes.
        {"select 'DELETE * [x] #1/1/2000# True & Left(' from t", "select 'DELETE * [x] #1/1/2000# True & Left(' from t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rewrite(QString::fromUtf8(c.jet), &schema).sql, QString::fromUtf8(c.sqlite)) << c.jet;
}

// Stored dates compare as text, so '1/31/2024' would never equal '2024-01-31 00:00:00' unless it
// were rewritten first. The type is found through the alias (b.Tanggal belongs to TimeCardDetail)
// and, in an INSERT, by position: 'T1' falls to TCID and stays, the second value falls to Tanggal
// and changes.
TEST(JetRewrite, TextForDateColumnsBecomesStorageText)
{
    const SchemaInfo schema = CardSchema();
    // Both ends of a BETWEEN are converted, and text already in the stored form comes out the
    // same.
    const Case cases[] = {
        {"SELECT a.NIP FROM TimeCardHeader a INNER JOIN TimeCardDetail b ON a.TCID=b.TCID WHERE b.Tanggal='1/31/2024'",
         "SELECT a.NIP FROM TimeCardHeader a INNER JOIN TimeCardDetail b ON a.TCID=b.TCID WHERE b.Tanggal='2024-01-31 00:00:00'"},
        {"select * from TimeCardDetail b WHERE b.Tanggal BETWEEN '1/1/2024' AND '1/31/2024' ",
         "select * from TimeCardDetail b WHERE b.Tanggal BETWEEN '2024-01-01 00:00:00' AND '2024-01-31 00:00:00' "},
        {"update TimeCardDetail set TimeOUT='2024-01-31 17:05:00' where TCID='T1'",
         "update TimeCardDetail set TimeOUT='2024-01-31 17:05:00' where TCID='T1'"},
        {"INSERT INTO [TimeCardDetail] (TCID, Tanggal) VALUES ('T1','1/31/2024')",
         "INSERT INTO \"TimeCardDetail\" (TCID, Tanggal) VALUES ('T1','2024-01-31 00:00:00')"},
        {"select Code from Shift where #1899-12-30 08:30:00# between TimeIN and TimeOut",
         "select Code from Shift where '1899-12-30 08:30:00' between TimeIN and TimeOut"},
        // A text column compared with a date-looking text stays text.
        {"select * from TimeCardHeader where Status='1/31/2024'", "select * from TimeCardHeader where Status='1/31/2024'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rewrite(QString::fromUtf8(c.jet), &schema).sql, QString::fromUtf8(c.sqlite)) << c.jet;

    // A value bound later cannot be rewritten in the SQL text, so dateParams marks the
    // placeholders that meet a date column, one flag for each ? in order. TCID is TEXT and gives
    // false; Tanggal gives true on either side of the comparison, as ?<Tanggal shows.
    const Rewritten r = Rewrite("select * from TimeCardDetail where TCID=? and Tanggal>=? and ?<Tanggal", &schema);
    EXPECT_EQ(r.dateParams, (std::vector<bool>{false, true, true}));
}

// A statement that cannot be translated must throw an SqlError with the right number and the full
// message, not pass through half translated. Bad date syntax and an unknown function are syntax
// errors; well-formed text that is no date, set against a date column, is a type mismatch.
TEST(JetRewrite, RefusesWhatItDoesNotKnow)
{
    const SchemaInfo schema = CardSchema();
    struct Bad {
        const char* sql;
        int number;
        // Compared in full, including the part the message quotes: the function's name, the date
        // literal, or for an unclosed string the whole statement.
        const char* text;
    } cases[] = {
        {"select Foo(x) from t", ado::ErrCommandSyntax, "Undefined function 'Foo' in expression."},
        {"select Left(x) from t", ado::ErrCommandSyntax, "Wrong number of arguments used with function in query expression 'Left'."},
        {"select * from t where d=#31/31/2024#", ado::ErrCommandSyntax, "Syntax error in date in query expression '#31/31/2024#'."},
        {"select * from t where a='open", ado::ErrCommandSyntax, "Syntax error in string in query expression 'select * from t where a='open'."},
        {"select * from TimeCardDetail where Tanggal='tomorrow'", ado::ErrTypeMismatchCriteria, "Data type mismatch in criteria expression."},
    };
    for (const Bad& c : cases) {
        try {
            Rewrite(QString::fromUtf8(c.sql), &schema);
            // Reached only when Rewrite returns normally; without it a wrongly accepted statement
            // would pass unnoticed.
            ADD_FAILURE() << "accepted: " << c.sql;
        } catch (const SqlError& e) {
            EXPECT_EQ(e.number, c.number) << c.sql;
            EXPECT_EQ(e.description, QString::fromUtf8(c.text)) << c.sql;
        }
    }
}

// For a plain select from one table, Rewrite also gives that table's name and a second statement
// that fetches the rowid as "__ado_rowid" ahead of the other columns. Joins, comma lists and
// grouped selects have no single table behind a result row, so their name is empty.
TEST(JetRewrite, FindsTheSingleTableOfAPlainSelect)
{
    struct {
        const char* sql;
        const char* table;
        // The rowid is qualified with the alias where there is one ("a".rowid), since SQLite no
        // longer knows the table by its own name once it is aliased. A null here means the second
        // statement is not compared.
        const char* withRowid;
    } cases[] = {
        {"Select * FROM [AbsenTipe] a WHERE  a.[Kode]='X'", "AbsenTipe", "Select \"a\".rowid AS \"__ado_rowid\", * FROM \"AbsenTipe\" a WHERE  a.\"Kode\"='X'"},
        {"select * from employee", "employee", "select \"employee\".rowid AS \"__ado_rowid\", * from employee"},
        {"select * from TimeCardDetail where tcid='x' order by Tanggal", "TimeCardDetail", nullptr},
        {"select a.x from A a inner join B b on a.k=b.k", "", nullptr},
        {"select x from A, B", "", nullptr},
        {"select count(1) from A group by x", "", nullptr},
    };
    for (const auto& c : cases) {
        // No schema is passed: the table is found from the statement alone.
        const Rewritten r = Rewrite(QString::fromUtf8(c.sql));
        EXPECT_EQ(r.singleTable, QString::fromUtf8(c.table)) << c.sql;
        if (c.withRowid) {
            EXPECT_EQ(r.sqlWithRowid, QString::fromUtf8(c.withRowid));
        }
    }
}

// A saved query call is a name followed by literal arguments separated by commas. Anything else
// must be refused, so that ordinary SQL is not taken for a call.
TEST(JetRewrite, RecognisesSavedQueryCalls)
{
    SavedQueryCall call;
    // The doubled apostrophe inside the literal stands for one, so the argument reads
    // T20240131A'01.
    ASSERT_TRUE(ParseSavedQueryCall("sp_sel_TimeCard 'T20240131A''01'", &call));
    EXPECT_EQ(call.name, "sp_sel_TimeCard");
    ASSERT_EQ(call.args.size(), 1u);
    EXPECT_EQ(call.args[0].toString(), "T20240131A'01");
    // Brackets let the name hold a blank. The same call object is used again, so a count of 3 also
    // shows that the earlier argument was replaced and not added to.
    ASSERT_TRUE(ParseSavedQueryCall("[qry x] 1, 2.5, #1/2/2024#", &call));
    EXPECT_EQ(call.name, "qry x");
    ASSERT_EQ(call.args.size(), 3u);
    EXPECT_EQ(call.args[2].toString(), "2024-01-02 00:00:00");
    // A bare name without arguments is accepted too, so a true result does not tell a saved query
    // from a table of that name.
    EXPECT_TRUE(ParseSavedQueryCall("Employee", &call));
    EXPECT_FALSE(ParseSavedQueryCall("select * from x", &call));
    // Refused for the missing comma; the next one because an unquoted word is no literal.
    EXPECT_FALSE(ParseSavedQueryCall("sp_x 'a' 'b'", &call));
    EXPECT_FALSE(ParseSavedQueryCall("sp_x a", &call));
}

// Gives each test a new in-memory database with the Jet functions registered, which SQLite keeps
// per connection.
class JetFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        ASSERT_EQ(RegisterJetFunctions(db), SQLITE_OK);
    }
    // SQLite refuses to close a connection that still has open statements, so eval must finalize
    // what it prepares.
    void TearDown() override { sqlite3_close(db); }

    // The text of the first column of the statement's one row ("<null>" for Null, "error: ..." on failure).
    QString eval(const QString& jetExpr)
    {
        // A call such as Left('abc', 2) reaches SQLite as jet_left, the name the registration has
        // to match.
        const QString sql = Rewrite("select " + jetExpr).sql;
        sqlite3_stmt* st = nullptr;
        // On failure SQLite leaves the statement null, so returning here leaves nothing to
        // finalize.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return "error: " + QString::fromUtf8(sqlite3_errmsg(db));
        QString out;
        // Errors raised by a function appear at this step, not at prepare. Null is tested by type
        // first, because its text pointer is null and would read as an empty string, the same as
        // the real result of Nz(NULL).
        if (sqlite3_step(st) == SQLITE_ROW)
            out = sqlite3_column_type(st, 0) == SQLITE_NULL ? "<null>" : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else
            out = "error: " + QString::fromUtf8(sqlite3_errmsg(db));
        // Must come after the text is copied into out, since the column's pointer dies with the
        // statement.
        sqlite3_finalize(st);
        return out;
    }
    // Starts null because TearDown runs even when SetUp stops early, and closing a null connection
    // does nothing.
    sqlite3* db = nullptr;
};

// Date functions accept stored text and serial day numbers alike: 45322 is 2024-01-31. Null
// arguments give Null, except in functions made to handle it such as Nz and IsNull.
TEST_F(JetFunctionsTest, ComputeOverStorageFormats)
{
    // DateSerial carries parts that run over: month 13 of 2024 is January 2025, and day 0 is the
    // day before its first, so 2024-12-31. CInt rounds halves to the even number (2.5 to 2, 3.5 to
    // 4), Int goes down (-1.5 to -2) and Fix cuts toward zero (-1). Weekday counts from its second
    // argument: Sunday 28 January is 1 by default, and Monday the 29th is 1 when the week starts
    // on day 2.
    const Case cases[] = {
        {"Left('T20240131A001', 9)", "T20240131"},
        {"Right('abcdef', 2)", "ef"},
        // Counted in characters, not bytes, where the text is not all ASCII.
        {"Left('ÑAB', 2)", "ÑA"},
        {"Left('ABÑ', 2)", "AB"},
        {"Right('ABÑ', 2)", "BÑ"},
        {"Right('ÑAB', 5)", "ÑAB"},
        {"Left(12345, 2)", "12"},
        {"Mid('abcdef', 2, 3)", "bcd"},
        {"Mid('abcdef', 3)", "cdef"},
        {"Mid('abc', 5, 2)", ""},
        {"Mid('2024-01-31 08:05:00', 12, 8)", "08:05:00"},
        {"Mid('ÑAB-CD', 3, 3)", "B-C"},
        {"Len('abc')", "3"},
        {"UCase('abc')", "ABC"},
        {"Trim('  a  ')", "a"},
        {"InStr('abcabc', 'C')", "3"},
        {"Year('2024-01-31 08:05:00')", "2024"},
        {"Month('2024-01-31 08:05:00')", "1"},
        {"Day(#1/31/2024#)", "31"},
        {"Hour('2024-01-31 08:05:09')", "8"},
        {"Minute('2024-01-31 08:05:09')", "5"},
        {"Second('2024-01-31 08:05:09')", "9"},
        {"Weekday('2024-01-28 00:00:00')", "1"},
        {"Weekday('2024-01-29 00:00:00', 2)", "1"},
        {"Year(45322)", "2024"},
        {"DateSerial(2024, 13, 0)", "2024-12-31 00:00:00"},
        {"TimeSerial(8, 5, 0)", "1899-12-30 08:05:00"},
        {"DateValue('2024-01-31 08:05:00')", "2024-01-31 00:00:00"},
        // A date as stored, read for each row, and what only looks like one.
        {"DateValue('0050-01-31 23:59:59')", "0050-01-31 00:00:00"},
        {"DateValue('2024-02-30 00:00:00')", "error: Data type mismatch in criteria expression."},
        {"Day('2024-02-29 00:00:00')", "29"},
        {"Month('2023-02-29 00:00:00')", "error: Data type mismatch in criteria expression."},
        {"Year('2024-01-31 24:00:00')", "error: Data type mismatch in criteria expression."},
        {"DateSerial(2024, 2, 29)", "2024-02-29 00:00:00"},
        {"DateSerial(2023, 2, 29)", "2023-03-01 00:00:00"},
        {"DateSerial(Year('2024-12-31 08:00:00'), Month('2024-12-31 08:00:00'), Day('2024-12-31 08:00:00') + 1)",
         "2025-01-01 00:00:00"},
        {"DateSerial(99, 1, 1)", "error: Invalid procedure call or argument"},
        {"DateSerial(100, 9, 5)", "0100-09-05 00:00:00"},
        {"DateSerial(2026, 11, 30)", "2026-11-30 00:00:00"},
        {"TimeValue('2024-01-31 08:05:00')", "1899-12-30 08:05:00"},
        {"CDate('1/31/2024 5:00 PM')", "2024-01-31 17:00:00"},
        {"Nz(NULL, 5)", "5"},
        {"Nz(NULL)", ""},
        {"IsNull(NULL)", "-1"},
        {"IIf(1 > 2, 'a', 'b')", "b"},
        {"Val(' 12 3abc')", "123.0"},   // Val gives a Double
        {"Val('1.5e1x')", "15.0"},
        {"Val('&H10')", "16.0"},
        {"Val('&O17')", "15.0"},
        {"Val('1d2')", "100.0"},
        {"CInt(2.5)", "2"},
        {"CInt(3.5)", "4"},
        {"CLng('7')", "7"},
        {"CCur(1.23456)", "1.2346"},
        {"Int(-1.5)", "-2"},
        {"Fix(-1.5)", "-1"},
        {"CStr(0.1)", "0.1"},
        {"Left(NULL, 2)", "<null>"},
        {"Year(NULL)", "<null>"},
        {"Year('not a date')", "error: Data type mismatch in criteria expression."},
        {"CInt(40000)", "error: Overflow"},
        {"Left('abc', -1)", "error: Invalid procedure call or argument"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eval(QString::fromUtf8(c.jet)), QString::fromUtf8(c.sqlite)) << c.jet;
    // The clock's value changes from run to run, so only its shape is checked: 19 characters for
    // date and time, and midnight as the time part of Date().
    EXPECT_EQ(eval("Len(Now())"), "19");
    EXPECT_EQ(eval("Right(Date(), 8)"), "00:00:00");
}

// Numbers out of range give the runtime's errors, never a wrapped or cut value, and no
// function makes a date past 31 December 9999.
TEST_F(JetFunctionsTest, OutOfRangeArgumentsGiveTheClassicErrors)
{
    const QString overflow = "error: Overflow";
    const QString invalid = "error: Invalid procedure call or argument";
    const QString mismatch = "error: Data type mismatch in criteria expression.";
    // A number too large for its type is an Overflow before its meaning is judged: InStr from
    // -5e18 overflows, while a length of -1 fits and is an invalid argument. Text such as 'nan' is
    // no number at all and gives a mismatch, but '1e999' is one and overflows. Serial 2958465 is
    // 31 December 9999; with .999999 of a day added, 86399.9 seconds round to 86400, which is the
    // next midnight.
    const struct {
        const char* jet;
        QString result;
    } cases[] = {
        {"Left('abc', 1e300)", overflow},
        {"Left('abc', 2147483648)", overflow},
        {"Left('abc', 1.5)", "ab"},    // a length rounds half to even: 2
        {"Left('abc', 2.5)", "ab"},
        {"Right('abc', '1e999')", overflow},
        {"Mid('abc', 3e9)", overflow},
        {"Mid('abc', 0)", invalid},
        {"Mid('abc', 2, -1)", invalid},
        {"InStr(-5e18, 'abc', 'b')", overflow},
        {"CInt('nan')", mismatch},
        {"CDbl('inf')", mismatch},
        {"CLng(9e99)", overflow},
        {"CCur(1e15)", overflow},      // beyond 922,337,203,685,477.5807
        {"CCur(-922337203685477)", "-922337203685477.0"},
        {"Weekday('2024-01-28 00:00:00', 0)", "1"},   // 0: the regional first day, Sunday
        {"Weekday('2024-01-28 00:00:00', 8)", invalid},
        {"Weekday('2024-01-28 00:00:00', 1e10)", overflow},
        {"DateSerial(40000, 1, 1)", overflow},       // the year is an Integer
        {"DateSerial(2024, 1, 1e10)", overflow},
        {"DateSerial(9999, 12, 31)", "9999-12-31 00:00:00"},
        {"DateSerial(9999, 12, 32)", invalid},
        {"TimeSerial(40000, 0, 0)", overflow},
        {"TimeSerial(23, 59, 59)", "1899-12-30 23:59:59"},
        {"Year(2958465.5)", "9999"},
        {"Year(2958465.999999)", overflow},          // 23:59:59.9 rounds into the year 10000
        {"CDate(-657435)", overflow},                // the day before 1 January 100
        {"Year(-657434)", "100"},
        {"Val('1e400')", overflow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(QString::fromUtf8(c.jet)), c.result) << c.jet;
}

// Covers reading date text in its several forms, reading the stored form by its digits, and
// converting to and from serial numbers.
TEST(JetDate, ParsesTheLiteralForms)
{
    // Two-digit years fall in different centuries, 24 in 2024 and 99 in 1999. 12:00 AM is hour 0
    // and 12:30 PM stays 12:30.
    const Case cases[] = {
        {"2024-01-31 08:05:00", "2024-01-31 08:05:00"},
        {"1/31/2024", "2024-01-31 00:00:00"},
        {"01-31-24 12:00 AM", "2024-01-31 00:00:00"},
        {"1/31/99 12:30 PM", "1999-01-31 12:30:00"},
        {"8:05:00 AM", "1899-12-30 08:05:00"},
        {"17:30", "1899-12-30 17:30:00"},
    };
    for (const Case& c : cases) {
        DateTimeParts p;
        // Stops the test on failure, since the parts would hold nothing worth comparing.
        ASSERT_TRUE(ParseDateText(QString::fromUtf8(c.jet), &p)) << c.jet;
        EXPECT_EQ(StorageText(p), QString::fromUtf8(c.sqlite));
    }
    // Out-of-range parts are refused, not carried over as DateSerial does: 30 February, minute 61
    // and hour 25 all fail, and so does empty text.
    for (const char* bad : {"", "2/30/2024", "13:61", "abc", "1/31/2024 25:00"})
        EXPECT_FALSE(ParseDateText(QString::fromUtf8(bad), nullptr)) << bad;

    // The stored form's fields read straight from its digits: the day alone, or the day and its time.
    const struct {
        const char* text;
        int day[3];      // 0 0 0: not the stored form's day
        int moment[6];   // all 0: not the whole stored form
    } stored[] = {
        {"2026-03-10", {2026, 3, 10}, {}},
        {"2026-03-10 07:55:00", {2026, 3, 10}, {2026, 3, 10, 7, 55, 0}},
        {"2024-02-29 23:59:59", {2024, 2, 29}, {2024, 2, 29, 23, 59, 59}},
        {"2026-03-10 24:00:00", {2026, 3, 10}, {}},
        {"2026-03-10 7:55", {2026, 3, 10}, {}},
        {"2023-02-29 00:00:00", {}, {}},
        {"2026-3-10", {}, {}},
        {"2026-03-10T07:55:00", {}, {}},
        {"20260310", {}, {}},
        {"2026-03-1x", {}, {}},
        {"3/10/2026", {}, {}},
    };
    // The two readers may disagree on one text. "2026-03-10 24:00:00" has a good day but no such
    // hour, so only the day is read; "2026-03-10T07:55:00" fails both, as the day must be followed
    // by a blank or the end of the text.
    for (const auto& c : stored) {
        const qsizetype size = qsizetype(qstrlen(c.text));
        int day[3] = {}, moment[6] = {};
        const bool isDay = StorageDayFields(c.text, size, day), isMoment = StorageFields(c.text, size, moment);
        // A year of 0 in the table marks an expected refusal, which works because the accepted
        // rows all have a real year.
        EXPECT_EQ(isDay, c.day[0] != 0) << c.text;
        EXPECT_EQ(isMoment, c.moment[0] != 0) << c.text;
        // The fields are compared only after a successful read, as a refusal promises nothing
        // about them.
        if (isDay)
            EXPECT_TRUE(std::equal(day, day + 3, c.day)) << c.text;
        if (isMoment)
            EXPECT_TRUE(std::equal(moment, moment + 6, c.moment)) << c.text;
    }

    DateTimeParts p;
    // The whole part counts days from 1899-12-30 and the fraction is the time of day, so 45322.5
    // is noon on 31 January 2024. Converting the parts back must give the same number.
    ASSERT_TRUE(PartsFromSerial(45322.5, &p));
    EXPECT_EQ(StorageText(p), "2024-01-31 12:00:00");
    EXPECT_DOUBLE_EQ(SerialFromParts(p), 45322.5);
}
