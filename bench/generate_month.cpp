// Generating a month of time cards for a few hundred generated employees: a first run
// that creates the sheets and cards, then a second run that works every card out again
// (with a shift plan for a third of the staff and overtime orders for some), as the
// program makes them: inside the main window, the progress bar moving in its status bar
// and the message loop turning. Beside each run the bare engine does the same card's work
// on a copy of the same file (the engine-only time): the reads the generator makes for a
// card and its writes, committed in batches of a day's employee-days as the generator commits,
// with the run's own reads and writes around them (the employees marked unfinished before
// the first card and cleared at the end, each day's sheet, the open cards read for the
// clerk), so that the cost per card is read against what the machine itself manages. The first
// round runs the two sides one after the other and tells what the generator writes; every
// later round interleaves them: each time the generator's progress bar moves (every 50 ms
// of its run at most) the bare engine works as many employee-days as the generator has
// made by then, writing what the first round's generator wrote, so that a disk that changes
// speed, even for a few seconds, favours neither. The bare engine's time inside the
// generator's run is taken off the generator's.
// Beside the recompute, the card store's pricing of queued days (as the desktop program runs
// it after a save) over the same employee-days, on a copy of the file as the recompute found
// it: the generator's work per day is the store's, plus its reading of what is paid; both
// commit a batch of days at a time.
// Last, one more first run on a fresh file while the attendance terminal, in a second
// process, punches on it: the terminal's punch latency is printed beside that run's speed;
// then the file's turn is removed while the terminal runs and the generator runs again: the
// punches of that run apart, beside the limit a punch at the gate has.
// With a number of years, the rounds run twice: on a file that holds the month only, and on
// one that holds that many years of history before it as well (every day's cards of every
// employee and his pay check of every month, see history.h); the two are compared (goal: the
// month costs the same whatever the years behind it, within 1.3x, the processor's time included).
// Usage: bench_generate_month [employees = 300] [days = 31] [rounds = 4] [years = 0]

#include "Connect.h"
#include "ado/busywait.h"
#include "ado/connection.h"
#include "attendance/cabsen.h"
#include "cardrule.h"
#include "cardstore.h"
#include "automation/factory.h"
#include "desktop_window.h"
#include "history.h"
#include "interleave.h"
#include "reference.h"
#include "kit/base/connection.h"
#include "support.h"
#include "terminal_punches.h"
#include "ui/msgbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <vector>

using variant::Variant;

namespace {

QString Day(int d, const char* time = "00:00:00")
{
    return QStringLiteral("2024-01-%1 %2").arg(d, 2, 10, QLatin1Char('0')).arg(QLatin1String(time));
}

using bench::Clock;
using bench::Span;
using bench::Timed;

// The bare reference: the card store's reads, writes and commits with the SQLite C API
// alone, on a copy of the database made before the generator's first run (a copy, so that
// neither run finds the other's cards or waits for its locks). Rows are read into QVariant
// values (text as QString, numbers as double or qlonglong), and written with the values the
// generator stored for the same card, so both write the same figures; the figures
// themselves are not worked out again here.
namespace bare {

using Row = std::vector<QVariant>;

class Db {
public:
    explicit Db(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_db, 5000);
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    }
    ~Db()
    {
        for (auto& [text, st] : m_statements)
            sqlite3_finalize(st);
        sqlite3_close(m_db);
    }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    sqlite3* handle() const { return m_db; }

    // A prepared statement, made once per text, reset and ready to bind.
    sqlite3_stmt* Statement(const QByteArray& sql)
    {
        sqlite3_stmt*& st = m_statements[sql];
        if (!st && sqlite3_prepare_v3(m_db, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bare: %s: %s\n", sql.constData(), sqlite3_errmsg(m_db));
            std::exit(1);
        }
        sqlite3_reset(st);
        return st;
    }
    void Exec(const char* sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bare: %s: %s\n", sql, sqlite3_errmsg(m_db));
            std::exit(1);
        }
    }

private:
    sqlite3* m_db = nullptr;
    std::map<QByteArray, sqlite3_stmt*> m_statements;
};

// The current row's values as the data layer reads them (Null, whole number, real or text).
Row ReadRow(sqlite3_stmt* st)
{
    Row row(size_t(sqlite3_column_count(st)));
    for (int i = 0; i < int(row.size()); ++i)
        row[size_t(i)] = ado::ReadColumn(st, i);
    return row;
}

void Bind(sqlite3_stmt* st, const std::vector<QVariant>& params)
{
    for (size_t i = 0; i < params.size(); ++i)
        ado::BindStored(st, int(i) + 1, params[i]);
}

// Every row of a statement bound with `params`.
std::vector<Row> All(Db& db, const QByteArray& sql, const std::vector<QVariant>& params = {})
{
    std::vector<Row> rows;
    sqlite3_stmt* st = db.Statement(sql);
    Bind(st, params);
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.push_back(ReadRow(st));
    sqlite3_reset(st);
    return rows;
}

// The first row of a statement bound with `params`; false when there is none.
bool First(Db& db, const QByteArray& sql, const std::vector<QVariant>& params, Row* row = nullptr)
{
    sqlite3_stmt* st = db.Statement(sql);
    Bind(st, params);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    if (found && row)
        *row = ReadRow(st);
    sqlite3_reset(st);
    return found;
}

// One write, inside the caller's transaction.
void Write(Db& db, const QByteArray& sql, const std::vector<QVariant>& params)
{
    sqlite3_stmt* st = db.Statement(sql);
    Bind(st, params);
    if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "bare: %s: %s\n", sql.constData(), sqlite3_errmsg(db.handle()));
        std::exit(1);
    }
    sqlite3_reset(st);
}

// The columns of a card table that the library writes: all but the row number, the TCID
// first (whatever columns the file's layout has).
QByteArrayList Columns(Db& db, const char* table)
{
    QByteArrayList columns{"TCID"};
    for (const Row& column : All(db, QByteArray("PRAGMA table_info(") + table + ")")) {
        const QByteArray name = column[1].toString().toUtf8();
        if (name.compare("id", Qt::CaseInsensitive) != 0 && name.compare("TCID", Qt::CaseInsensitive) != 0)
            columns << name;
    }
    return columns;
}

// Every card's rows as stored: TCID -> its columns.
using Cards = std::map<QString, Row>;

struct Table {
    QByteArrayList columns;
    Cards cards;
};

// The cards of the month worked (the history before it left out), by the ids' bounds.
Table ReadCards(Db& db, const char* table)
{
    Table t{Columns(db, table), {}};
    for (Row& row : All(db, "SELECT " + t.columns.join(',') + " FROM " + table + " WHERE TCID >= 'T20240101'"))
        t.cards[row[0].toString()] = std::move(row);
    return t;
}

struct Stored {
    Table headers, details;
    static Stored Of(const QString& path)
    {
        Db db(path);
        return {ReadCards(db, "TimeCardHeader"), ReadCards(db, "TimeCardDetail")};
    }
};

// Writes `after`'s row of a card: a new row whole, a stored one only in the columns that
// differ from `before` (nothing when none does).
void WriteCard(Db& db, const char* table, const QByteArrayList& columns, const QString& tcid, const Row& after,
               const Row* before)
{
    if (!before) {
        QByteArray marks = "?";
        for (qsizetype i = 1; i < columns.size(); ++i)
            marks += ",?";
        Write(db, QByteArray("INSERT INTO ") + table + " (" + columns.join(',') + ") VALUES (" + marks + ")",
              std::vector<QVariant>(after.begin(), after.end()));
        return;
    }
    QByteArray set;
    std::vector<QVariant> params;
    for (qsizetype i = 1; i < columns.size(); ++i) {
        if (after[size_t(i)] == (*before)[size_t(i)])
            continue;
        set += (set.isEmpty() ? "" : ",") + columns[i] + "=?";
        params.push_back(after[size_t(i)]);
    }
    if (set.isEmpty())
        return;
    params.push_back(tcid);
    Write(db, QByteArray("UPDATE ") + table + " SET " + set + " WHERE TCID=?", params);
}

QString DayText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

const Row* Find(const Cards& cards, const QString& tcid)
{
    const auto it = cards.find(tcid);
    return it == cards.end() ? nullptr : &it->second;
}

// One run over the period as the generator makes it: the period and the settings once, each
// employee once, and the run's employees marked unfinished in one transaction; then day after
// day its employee-days in batches paced as the generator paces its own (cardstore::BatchPace,
// by the batch's own time), each one committed transaction, the day's first making its sheet
// when missing; for every employee-day the card store's work (read here a statement per
// employee-day where the generator reads a batch's days together): the day's cards and the card under the main
// sheet's id read (header and clock times together), the day's plan and, for a worked card, its overtime order read to price it;
// on a day without a card a clock-time row left under its id without a card deleted, then its
// header (figures and all) and its clock-time row inserted, on a day with one the rows whose
// figures changed updated. Last, the employees' marks cleared in one transaction and the
// period's open cards read for the clerk. `before` holds the cards as the generator found them
// (empty on the first run), `after` as it left them. The run goes on by steps (the
// employee-days up to a count); its time is the sum of its steps'.
class Runner {
public:
    Runner(const QString& path, const QDate& first, int days, const Stored& before, const Stored& after)
        : m_db(path), m_first(first), m_days(days), m_before(before), m_after(after)
    {
        const Timed timed(m_spent);
        First(m_db, "SELECT * FROM PeriodID WHERE Ket=?", {QStringLiteral("202401")});
        m_staff = All(m_db, "SELECT NIP FROM Employee");
        for (const char* name : {"JamAwal", "JamAkhir"})
            First(m_db, "SELECT VarValue FROM system_variable WHERE VarName=?", {QString::fromLatin1(name)});
        All(m_db, "SELECT Code, TimeIn, TimeOut FROM Shift");
        for (const Row& emp : m_staff)
            First(m_db, "SELECT EmpType, GP, RateOT, TMakan, HiredDate FROM Employee WHERE NIP=?", {emp[0]});
        // The period taken over (the engine's write lock once), then every employee marked
        // before his first card, with the period's own mark.
        m_db.Exec("BEGIN IMMEDIATE");
        m_db.Exec("COMMIT");
        m_db.Exec("BEGIN IMMEDIATE");
        All(m_db, kMarksSql, {kEmployeeMark, kPeriod + QLatin1Char(' ')});
        First(m_db, "SELECT count(*) FROM system_variable WHERE VarName=? AND VarValue=?", {kPeriodMark, kPeriod});
        for (const Row& emp : m_staff) {
            const QString nip = emp[0].toString();
            Write(m_db, "INSERT INTO system_variable (Keterangan, VarName, VarValue) VALUES (?,?,?)",
                  {QStringLiteral("Generate data absen periode %1 belum selesai untuk NIP %2").arg(kPeriod, nip),
                   kEmployeeMark, kPeriod + QLatin1Char(' ') + nip});
        }
        Write(m_db, "DELETE FROM system_variable WHERE VarName=? AND VarValue=?", {kPeriodMark, kPeriod});
        Write(m_db, "INSERT INTO system_variable (Keterangan, VarName, VarValue) VALUES (?,?,?)",
              {QStringLiteral("Generate data absen periode %1 belum selesai").arg(kPeriod), kPeriodMark, kPeriod});
        m_db.Exec("COMMIT");
    }

    long Total() const { return long(m_days) * long(m_staff.size()); }
    Span Spent() const { return m_spent; }

    // Works the employee-days not yet worked up to the `count`th.
    void Advance(long count)
    {
        if (m_done >= std::min(count, Total()))
            return;
        const Timed timed(m_spent);
        for (; m_done < std::min(count, Total()); ++m_done)
            EmployeeDay(int(m_done / long(m_staff.size())), m_staff[size_t(m_done % long(m_staff.size()))]);
        if (m_done == Total()) {
            EndBatch();
            Finish();
        }
    }

private:
    static inline const QString kPeriod = QStringLiteral("202401");
    static inline const QString kPeriodMark = QStringLiteral("GenerateAbsen");
    static inline const QString kEmployeeMark = QStringLiteral("GenerateAbsenNIP");
    static constexpr const char* kMarksSql =
        "SELECT id, VarValue FROM system_variable WHERE VarName=? AND (substr(VarValue,1,7) COLLATE NOCASE)=?";

    // The run's end: each employee's mark deleted by its id, those of employees since removed,
    // then the period's own, in one transaction; and the period's cards still open read.
    void Finish()
    {
        m_db.Exec("BEGIN IMMEDIATE");
        std::map<QString, qlonglong> marks;
        for (const Row& mark : All(m_db, kMarksSql, {kEmployeeMark, kPeriod + QLatin1Char(' ')}))
            marks[mark[1].toString().mid(7).toUpper()] = mark[0].toLongLong();
        for (const Row& emp : m_staff)
            if (const auto mark = marks.find(emp[0].toString().toUpper()); mark != marks.end())
                Write(m_db, "DELETE FROM system_variable WHERE id=?", {mark->second});
        Write(m_db,
              "DELETE FROM system_variable WHERE VarName=? AND (substr(VarValue,1,7) COLLATE NOCASE)=? AND NOT EXISTS "
              "(SELECT 1 FROM Employee e WHERE e.NIP=(substr(system_variable.VarValue,8) COLLATE NOCASE))",
              {kEmployeeMark, kPeriod + QLatin1Char(' ')});
        if (All(m_db, kMarksSql, {kEmployeeMark, kPeriod + QLatin1Char(' ')}).empty())
            Write(m_db, "DELETE FROM system_variable WHERE VarName=? AND VarValue=?", {kPeriodMark, kPeriod});
        m_db.Exec("COMMIT");
        const QString first = cardrule::SheetId(m_first), last = cardrule::SheetId(m_first.addDays(m_days - 1));
        All(m_db,
            "SELECT * FROM TimeCardHeader WHERE TCID>=? AND TCID<? AND (substr(TCID,1,9) COLLATE NOCASE) BETWEEN ? AND ? "
            "AND Status=? ORDER BY TCID",
            {first, cardrule::SheetId(m_first.addDays(m_days)), first, last, cardrule::StatusIn});
    }

    // The batch under way committed, and its time told to the pace.
    void EndBatch()
    {
        if (m_inBatch == 0)
            return;
        QElapsedTimer work;
        work.start();
        m_db.Exec("COMMIT");
        m_pace.Took((m_batchNs + work.nsecsElapsed()) / 1000000);
        m_inBatch = 0;
        m_batchNs = 0;
    }

    void EmployeeDay(int n, const Row& emp)
    {
        if (n != m_day)
            EndBatch();
        QElapsedTimer work;
        work.start();
        if (m_inBatch == 0)
            m_db.Exec("BEGIN IMMEDIATE");
        if (n != m_day) {
            // The day's sheet, in its first batch.
            m_day = n;
            const QDate day = m_first.addDays(n);
            m_sheetId = cardrule::SheetId(day);
            Write(m_db,
                  "INSERT INTO TimeCardMaster (TCID, Status) SELECT ?, '0' WHERE NOT EXISTS "
                  "(SELECT 1 FROM TimeCardMaster WHERE TCID=?)",
                  {m_sheetId, m_sheetId});
            m_from = DayText(day);
            m_to = DayText(day.addDays(1));
            m_nextSheet = cardrule::SheetId(day.addDays(1));
        }
        const QString nip = emp[0].toString();
        const QString cardId = m_sheetId + nip;
        // The day's cards and the card under the main sheet's id, in one read.
        const std::vector<Row> cards =
            All(m_db,
                "SELECT h.TCID, h.NIP, h.Status, h.NormalHours, h.OTHours, h.NormalAmount, h.OTAmount, "
                "h.TotalUangMakan, h.Keterangan, d.TCID, d.TimeIn, d.TimeOut, d.TimeInOT, d.TimeOutOT, d.ShiftCode, "
                "d.BeriUangMakan, h.Origin FROM TimeCardHeader h LEFT JOIN TimeCardDetail d ON d.TCID=h.TCID "
                "WHERE h.NIP=? AND h.TCID>=? AND h.TCID<? OR h.TCID=?",
                {nip, m_sheetId, m_nextSheet, cardId});
        First(m_db, "SELECT ShiftCode FROM ShiftEmployee WHERE NIP=? AND Tgl>=? AND Tgl<? ORDER BY Tgl, LineNumber",
              {nip, m_from, m_to});
        const Row& header = m_after.headers.cards.at(cardId);
        if (cardrule::IsWorked(header[size_t(m_after.headers.columns.indexOf("Status"))].toString()))
            First(m_db, "SELECT TimeIn, TimeOut FROM OvertimeDetail WHERE NIP=? AND Tanggal>=? AND Tanggal<? ORDER BY id",
                  {nip, m_from, m_to});
        const bool made = cards.empty();
        if (made)
            Write(m_db,
                  "DELETE FROM TimeCardDetail WHERE TCID=? AND NOT EXISTS "
                  "(SELECT 1 FROM TimeCardHeader h WHERE h.TCID=TimeCardDetail.TCID)",
                  {cardId});
        WriteCard(m_db, "TimeCardHeader", m_after.headers.columns, cardId, header,
                  made ? nullptr : Find(m_before.headers.cards, cardId));
        WriteCard(m_db, "TimeCardDetail", m_after.details.columns, cardId, m_after.details.cards.at(cardId),
                  made ? nullptr : Find(m_before.details.cards, cardId));
        m_batchNs += work.nsecsElapsed();
        if (++m_inBatch == m_pace.Days())
            EndBatch();
    }

    Db m_db;
    const QDate m_first;
    const int m_days;
    const Stored& m_before;
    const Stored& m_after;
    std::vector<Row> m_staff;
    long m_done = 0;
    Span m_spent;
    cardstore::BatchPace m_pace;
    int m_inBatch = 0;        // employee-days in the open batch
    qint64 m_batchNs = 0;     // the open batch's own time
    int m_day = -1;   // the day whose sheet and bounds these are
    QString m_sheetId;
    QVariant m_from, m_to, m_nextSheet;
};

// The whole run at once.
Span Run(const QString& path, const QDate& first, int days, const Stored& before, const Stored& after)
{
    Runner runner(path, first, days, before, after);
    runner.Advance(runner.Total());
    return runner.Spent();
}

// Says so when the reference's copy does not hold the generator's cards after a run.
void Check(const QString& path, const Stored& generated)
{
    const Stored written = Stored::Of(path);
    if (written.headers.cards != generated.headers.cards || written.details.cards != generated.details.cards)
        std::fprintf(stderr, "bare reference: its cards differ from the generator's\n");
}

} // namespace bare

// The times of one round, on a fresh file.
struct Times {
    Span create, recompute, bareCreate, bareRecompute;
    Span queue;   // the queue's pricing of the days the recompute works, on a copy as it found them
    long moved = 0;
};

// The pricing of queued days as the desktop program runs it after a save (in batches, each
// day priced by the card store), over every employee-day of the month the recompute works,
// on `copy` (the file as the recompute found it): the same days' pricing by the store's other
// job, what the recompute is held to.
Span QueuePricing(const QString& copy, int days)
{
    ado::Connection db;
    db.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Mode=Share Deny None;").arg(copy));
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO UpgradeReprice (NIP, Tanggal) SELECT h.NIP, d.Tanggal FROM TimeCardHeader h "
                              "JOIN TimeCardDetail d ON d.TCID = h.TCID WHERE h.TCID >= ? AND h.TCID < ?"),
               {Variant(cardrule::SheetId(QDate(2024, 1, 1))), Variant(cardrule::SheetId(QDate(2024, 1, 1).addDays(days)))});
    db.CommitTrans();
    const Clock clock;
    const cardstore::UpgradePricing priced = cardstore::PriceUpgradedDays(db);
    const Span span = clock.Elapsed();
    if (priced.left > 0)
        std::fprintf(stderr, "the queue's pricing left %d days\n", priced.left);
    return span;
}

// A fresh DATA.mdb in `dir` with the staff, plan and overtime orders, connected as
// gConnect; its path, or an empty text when it cannot be made.
QString Prepare(const QTemporaryDir& dir, int employees, int days, int years)
{
    const QString path = bench::FreshDatabase(dir, "cannot build DATA.mdb");
    if (path.isEmpty())
        return QString();
    gConnect = automation::CreateObjectAs<rekamor::Connect>(QStringLiteral("Rekamor.Connect"));
    if (!gConnect || !gConnect->Connect(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=%1;"
                                                       "Mode=Share Deny None;").arg(path), 2)) {
        std::fprintf(stderr, "cannot connect\n");
        return QString();
    }
    auto db = gConnect->ConnnectionObject();
    db->BeginTrans();
    db->Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES (1, ?, ?, '202401')"),
                {Variant(Day(1)), Variant(Day(days))});
    db->Execute(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES "
                               "('P', '1899-12-30 07:00:00', '1899-12-30 15:00:00')"));
    const char* types[] = {"HRN", "MGN", "BLN"};
    for (int e = 1; e <= employees; ++e) {
        const QString nip = QStringLiteral("E%1").arg(e, 4, 10, QLatin1Char('0'));
        db->Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan, Dept) "
                                   "VALUES (?, ?, ?, ?, 5000, 12000, 'PRD')"),
                    {Variant(nip), Variant(QStringLiteral("Karyawan %1").arg(e)), Variant(types[e % 3]),
                     Variant(3100000.0)});
        for (int d = 1; d <= days; ++d) {
            if (e % 3 == 0)
                db->Execute(QStringLiteral("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES (?, ?, 'P')"),
                            {Variant(nip), Variant(Day(d))});
            if (e % 7 == 0)
                db->Execute(QStringLiteral("INSERT INTO OvertimeDetail (HeaderId, Tanggal, NIP, TimeIn, TimeOut) "
                                           "VALUES ('O1', ?, ?, ?, ?)"),
                            {Variant(Day(d)), Variant(nip), Variant(Day(d, "17:00:00")), Variant(Day(d, "19:00:00"))});
        }
    }
    db->CommitTrans();
    if (years > 0) {
        QStringList nips;
        for (int e = 1; e <= employees; ++e)
            nips << QStringLiteral("E%1").arg(e, 4, 10, QLatin1Char('0'));
        if (!bench::AddHistory(path, nips, QDate(2024, 1, 1).addYears(-years), QDate(2024, 1, 1)))
            return QString();
    }
    return path;
}

Span RunGenerator()
{
    CAbsen gen;
    gen.SetTimeIn(Variant(QStringLiteral("08:00")).toDate());
    gen.SetTimeOut(Variant(QStringLiteral("18:00")).toDate());
    gen.SetStatus(QStringLiteral("OUT"));
    const Clock clock;
    gen.AutoGenerated(QStringLiteral("202401"));
    return clock.Elapsed();
}

// What the generator wrote in the first round: the cards after its first run, as its second
// run found them and after it. Every round writes the same, so the bare engine can go first.
struct Written {
    bool known = false;
    bare::Stored created, found, recomputed;
};

// The bare reference's run on its copy, checked against what the generator wrote.
Span BareRun(const QString& copy, int days, const bare::Stored& before, const bare::Stored& after)
{
    const Span span = bare::Run(copy, QDate(2024, 1, 1), days, before, after);
    bare::Check(copy, after);
    return span;
}

// Copies `from` (a file no one writes meanwhile) to `to`, as it stands.
void CopyDatabase(const QString& from, const QString& to)
{
    bare::Db source(from);
    const QByteArray into = "VACUUM INTO '" + QFile::encodeName(to) + "'";
    source.Exec(into.constData());
}

// The generator's run with the bare reference's on `copy` worked in between (see the top).
void Interleaved(const QString& copy, int employees, int days, const bare::Stored& before, const bare::Stored& after,
                 Span* generator, Span* reference)
{
    bare::Runner runner(copy, QDate(2024, 1, 1), days, before, after);
    const Span ahead = runner.Spent();
    Span total;
    {
        const bench::ProgressFollower follower(long(employees) * days, [&runner](long made) { runner.Advance(made); });
        total = RunGenerator();
        if (!follower.Followed())
            std::fprintf(stderr, "the generator's progress bar was not followed: the bare engine ran after it\n");
    }
    const Span within = runner.Spent();
    *generator = {total.wall - (within.wall - ahead.wall), total.cpu - (within.cpu - ahead.cpu)};
    runner.Advance(runner.Total());
    *reference = runner.Spent();
    bare::Check(copy, after);
}

// Says so when a round's generator wrote other cards than the first round's.
void Compare(const bare::Stored& now, const bare::Stored& first)
{
    if (now.headers.cards != first.headers.cards || now.details.cards != first.details.cards)
        std::fprintf(stderr, "the generator wrote other cards than in the first round\n");
}

// One round: the file with its staff, plan and overtime orders, the generator's two runs,
// and the bare reference's two runs on its copy, each right after the generator's or, with
// `interleaved` once the first round has told what the generator writes, interleaved with it.
bool Round(int employees, int days, int years, bool interleaved, Written* written, Times* times)
{
    QTemporaryDir dir;
    const QString path = Prepare(dir, employees, days, years);
    if (path.isEmpty())
        return false;
    auto db = gConnect->ConnnectionObject();
    interleaved = interleaved && written->known;

    // The bare reference's copy, as the generator finds the file.
    const QString copy = dir.filePath(QStringLiteral("bare.mdb"));
    CopyDatabase(path, copy);

    if (interleaved)
        Interleaved(copy, employees, days, bare::Stored(), written->created, &times->create, &times->bareCreate);
    else
        times->create = RunGenerator();
    const bare::Stored created = bare::Stored::Of(path);
    if (!interleaved)
        times->bareCreate = BareRun(copy, days, bare::Stored(), created);
    // Clock-outs at 18:10 on the card's own day, so that the second run takes the overtime
    // branches too (the day's values bound, as any caller's are); the same on the copy.
    times->moved = 0;
    db->BeginTrans();
    for (int d = 1; d <= days; ++d)
        times->moved += db->Execute(QStringLiteral("UPDATE TimeCardDetail SET TimeOut = ? WHERE Tanggal = ?"),
                                    {Variant(Day(d, "18:10:00")), Variant(Day(d))});
    db->CommitTrans();
    {
        bare::Db other(copy);
        for (int d = 1; d <= days; ++d) {
            const QByteArray move = "UPDATE TimeCardDetail SET TimeOut = '" + Day(d, "18:10:00").toUtf8()
                + "' WHERE Tanggal = '" + Day(d).toUtf8() + "'";
            other.Exec(move.constData());
        }
    }
    const bare::Stored found = bare::Stored::Of(path);
    const QString queued = dir.filePath(QStringLiteral("queue.mdb"));
    CopyDatabase(path, queued);
    if (interleaved) {
        Interleaved(copy, employees, days, written->found, written->recomputed, &times->recompute, &times->bareRecompute);
    } else {
        times->recompute = RunGenerator();
    }
    const bare::Stored recomputed = bare::Stored::Of(path);
    if (!interleaved)
        times->bareRecompute = BareRun(copy, days, found, recomputed);
    times->queue = QueuePricing(queued, days);
    if (written->known) {
        Compare(created, written->created);
        Compare(recomputed, written->recomputed);
    } else {
        *written = Written{true, created, found, recomputed};
    }
    gConnect.reset();
    return true;
}

} // namespace

// The rounds on fresh files with `years` of history before the month, their figures printed;
// the best of them in `best`. False when a round could not be made.
bool Rounds(int employees, int days, int rounds, int years, Times* bestOut)
{
    // Other work on the machine's disk comes in bursts of seconds: each figure is the best
    // of its rounds, and the ratios are the interleaved rounds' (the first round's alone
    // when there is no other).
    Times best;
    Written written;
    // Each round's ratios, generator over bare: create and recompute, wall and processor.
    std::vector<double> ratios[4];
    for (int r = 0; r < rounds; ++r) {
        Times t;
        const bool interleaved = r > 0;
        if (!Round(employees, days, years, interleaved, &written, &t))
            return false;
        std::printf("  round %d (%s): create %.2fx (processor %.2fx), recompute %.2fx (processor %.2fx); "
                    "seconds create %.2f vs %.2f, recompute %.2f vs %.2f; the queue's pricing of the same days %.2f s "
                    "(processor %.2f), recompute against it %.2fx (processor %.2fx)\n",
                    r + 1, interleaved ? "interleaved" : "one after the other", t.create.wall / t.bareCreate.wall,
                    t.create.cpu / t.bareCreate.cpu, t.recompute.wall / t.bareRecompute.wall,
                    t.recompute.cpu / t.bareRecompute.cpu, t.create.wall, t.bareCreate.wall, t.recompute.wall,
                    t.bareRecompute.wall, t.queue.wall, t.queue.cpu, t.recompute.wall / t.queue.wall,
                    t.recompute.cpu / t.queue.cpu);
        std::fflush(stdout);
        if (r == 1 || rounds == 1)
            ratios[0].clear(), ratios[1].clear(), ratios[2].clear(), ratios[3].clear();
        ratios[0].push_back(t.create.wall / t.bareCreate.wall);
        ratios[1].push_back(t.create.cpu / t.bareCreate.cpu);
        ratios[2].push_back(t.recompute.wall / t.bareRecompute.wall);
        ratios[3].push_back(t.recompute.cpu / t.bareRecompute.cpu);
        const auto keep = [r](Span& kept, const Span& now) {
            kept.wall = r <= 1 ? now.wall : std::min(kept.wall, now.wall);
            kept.cpu = r <= 1 ? now.cpu : std::min(kept.cpu, now.cpu);
        };
        keep(best.create, t.create);
        keep(best.recompute, t.recompute);
        keep(best.bareCreate, t.bareCreate);
        keep(best.bareRecompute, t.bareRecompute);
        keep(best.queue, t.queue);
        best.moved = t.moved;
    }

    const long cards = long(employees) * days;
    std::printf("generate_month: %d employees x %d days = %ld cards, %d years of history before, best of %d %s\n",
                employees, days, cards, years, std::max(1, rounds - 1), rounds > 1 ? "interleaved rounds" : "round");
    std::printf("  create     %8.2f s  %8.0f cards/s\n", best.create.wall, cards / best.create.wall);
    std::printf("  recompute  %8.2f s  %8.0f cards/s  (%ld clock-outs moved to 18:10 before it)\n", best.recompute.wall,
                cards / best.recompute.wall, best.moved);
    // The processor time beside it: the part of the cost that is the program's own work and
    // not the disk's.
    const auto perCard = [cards](const char* what, const Span& library, const Span& reference) {
        std::printf("  %-10s %.3f ms/card vs bare %.3f ms/card = %.2fx  (processor %.3f vs %.3f ms/card)\n", what,
                    library.wall * 1e3 / cards, reference.wall * 1e3 / cards, library.wall / reference.wall,
                    library.cpu * 1e3 / cards, reference.cpu * 1e3 / cards);
    };
    perCard("create", best.create, best.bareCreate);
    perCard("recompute", best.recompute, best.bareRecompute);
    // The recompute beside the store's other pricing job over the same days, both committing in
    // batches.
    std::printf("  recompute %.2f s (processor %.2f) against the queue's pricing of the same days %.2f s (processor "
                "%.2f): %.2fx (processor %.2fx)\n",
                best.recompute.wall, best.recompute.cpu, best.queue.wall, best.queue.cpu,
                best.recompute.wall / best.queue.wall, best.recompute.cpu / best.queue.cpu);
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    std::printf("  median of those rounds' ratios: create %.2fx (processor %.2fx), recompute %.2fx (processor %.2fx)\n",
                median(ratios[0]), median(ratios[1]), median(ratios[2]), median(ratios[3]));
    std::fflush(stdout);
    *bestOut = best;
    return true;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (bench::IsTerminalChild(argc, argv))
        return bench::RunTerminal(argv);
    const int employees = argc > 1 ? std::atoi(argv[1]) : 300;
    const int days = argc > 2 ? std::atoi(argv[2]) : 31;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 4;
    const int years = argc > 4 ? std::max(0, std::atoi(argv[4])) : 0;
    ui::SetMsgBoxResponder([](const ui::MsgBoxCall&) { return int(ui::vbOK); });

    bench::MainWindow window;
    bench::PrintLoad();
    Times best;
    if (!Rounds(employees, days, rounds, 0, &best))
        return 1;
    const long cards = long(employees) * days;
    if (years > 0) {
        bench::PrintLoad();
        Times aged;
        if (!Rounds(employees, days, rounds, years, &aged))
            return 1;
        const auto line = [](const char* what, const Span& month, const Span& monthBare, const Span& old,
                             const Span& oldBare, int years) {
            std::printf("  %-9s month only %.2f s (processor %.2f), bare %.2f s (%.2f); with %d years %.2f s (processor "
                        "%.2f), bare %.2f s (%.2f); %d years against the month only %.2fx (processor %.2fx): %s\n",
                        what, month.wall, month.cpu, monthBare.wall, monthBare.cpu, years, old.wall, old.cpu,
                        oldBare.wall, oldBare.cpu, years, old.wall / month.wall, old.cpu / month.cpu,
                        old.wall / month.wall <= 1.3 && old.cpu / month.cpu <= 1.3 ? "within 1.30x" : "NOT within 1.30x");
        };
        std::printf("generate_month, a file of the month only against one with %d years of history, best rounds:\n", years);
        line("create", best.create, best.bareCreate, aged.create, aged.bareCreate, years);
        line("recompute", best.recompute, best.bareRecompute, aged.recompute, aged.bareRecompute, years);
        std::fflush(stdout);
    }

    // A first run on a fresh file with the terminal punching four of the employees.
    {
        QTemporaryDir terminalDir;
        const QString path = Prepare(terminalDir, employees, days, 0);
        if (path.isEmpty())
            return 1;
        bench::TerminalPunches terminal(path, {QStringLiteral("E0001"), QStringLiteral("E0002"),
                                               QStringLiteral("E0003"), QStringLiteral("E0004")});
        const Span create = RunGenerator();
        // Then the file's turn removed while the terminal runs (by hand, or by the system when
        // the user's last session ends), and the generator run again, knowing no turn as a
        // new process would.
        // Clock-outs moved first, as in the rounds, so that it works every card again.
        auto db = gConnect->ConnnectionObject();
        db->BeginTrans();
        for (int d = 1; d <= days; ++d)
            db->Execute(QStringLiteral("UPDATE TimeCardDetail SET TimeOut = ? WHERE Tanggal = ?"),
                        {Variant(Day(d, "18:10:00")), Variant(Day(d))});
        db->CommitTrans();
        ado::RemoveTurn(QFile::encodeName(path).constData());
        terminal.Mark();
        const Span recompute = RunGenerator();
        bench::PunchLatency afterRemoval;
        const bench::PunchLatency latency = terminal.Finish(&afterRemoval);
        std::printf("  create with the terminal punching: %.2f s, %.3f ms/card (%.2fx the bare best)\n", create.wall,
                    create.wall * 1e3 / cards, create.wall / best.bareCreate.wall);
        bench::PrintLatency("the run", latency);
        std::printf("  recompute with the terminal punching, after the turn was removed: %.2f s, %.3f ms/card "
                    "(%.2fx the bare best)\n",
                    recompute.wall, recompute.wall * 1e3 / cards, recompute.wall / best.bareRecompute.wall);
        bench::PrintLatency("the run after the removal", afterRemoval);
        const bool sound = afterRemoval.p99 <= bench::PunchLimit(afterRemoval) && afterRemoval.failed == 0;
        std::printf("  a punch may take %.0f ms (a second, or twice the idle punch and 300 ms), none refused: %s\n",
                    bench::PunchLimit(afterRemoval), sound ? "so after the removal" : "NOT so after the removal");
        gConnect.reset();
    }
    QTemporaryDir dir;
    bench::PrintReference(dir.path());
    bench::PrintLoad();
    return 0;
}
