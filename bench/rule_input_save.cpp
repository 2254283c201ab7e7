// The saves of the records the card rule reads at a site's size, in every state of the kept
// verdicts of the paid periods, with the terminal punching and a second clerk saving a wage
// meanwhile: an open month of every employee's cards (31 days, a card each day), shift S2
// planned for everyone from the 20th to the 31st, and the years before it paid. After the
// desktop program's start (the triggers made whole, each period found wholly paid or not),
// in each state: every verdict kept; after a leaver's delete; just after an update (the
// verdicts emptied); after an index made by another tool (the schema version moved); one
// trigger that keeps them missing; just after a payroll run (March paid for all but the late
// joiner), the saves, each through its record as the screens save it: a wage, a hire date, a
// new employee, a new shift, a new period, ten grid rows, S2's clock-out, the working day's
// JamAwal and JamAkhir, and March's period's end (31 March to 1 April and back: a day no
// card holds, so no carded day is given up). Each is timed from its Save to its return
// and, of that, its longest write lock (BEGIN IMMEDIATE to COMMIT), wall and processor, with
// the short transactions before it (the judging of the periods it reaches), beside its bare
// write in the same run: the record's statement plus one INSERT ... SELECT of the same days
// (March's cards of its reach no finished pay check pays) into the queue, one commit. Then
// the pricing after the save, as the desktop program runs it (its reach kept whole put in the
// queue a few days at a time, the queue priced in batches), timed with its transactions and
// the longest of them; after the wide saves (S2's clock-out, JamAwal, JamAkhir) beside the
// pricing's bare, one UPDATE ... FROM of the cards it reached, and that bare again with the
// clock-time rows whose shift code the pricing moved (each a real write, put back after);
// those wide saves made there and back five times (each pricing beside its bares in the same
// few seconds), and the middle of the five pairs' ratios told.
// Last, March's pay checks deleted at once to run it again (DeleteList), beside the bare
// DELETE and INSERT of the freed days. The terminal and the second clerk are paused while a
// bare reference writes: their waits are the program's.
//
// With --events, only the working day's JamAwal saved after a VACUUM by another tool and just
// after an update (the verdicts emptied), with the terminal punching: the longest stretch of
// its save and the pricing after it without a point where the desktop program takes its
// events (each step of the judging before the save and of the pricing after it), and the
// punches' latency meanwhile.
//
//   bench_rule_input_save [employees = 10000] [--years Y = 7] [--rounds N = 1] [--file SITE.mdb] [--events]

#include "Connect.h"
#include "Employee.h"
#include "Globals.h"
#include "Paycheck.h"
#include "PeriodId.h"
#include "PricedDays.h"
#include "Shift.h"
#include "history.h"
#include "interleave.h"
#include "support.h"
#include "system_variable.h"
#include "terminal_punches.h"

#include "cardstore.h"

#include "ado/recordset.h"

#include "ui/msgbox.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <optional>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <fcntl.h>
#include <unistd.h>
#include <sqlite3.h>
#include <vector>

using rekamor::Variant;

namespace {

QString Nip(int i)
{
    return QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0'));
}

// A bare reference's own connection to `path`: the engine's own wait for the lock, commits
// synced as the programs' are. Once a statement fails (told with the engine's words) none
// after it runs.
class BareConnection {
public:
    explicit BareConnection(const QString& path)
    {
        m_ok = sqlite3_open(QFile::encodeName(path).constData(), &m_db) == SQLITE_OK;
        if (!m_ok)
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), sqlite3_errmsg(m_db));
        sqlite3_busy_timeout(m_db, 10000);
        Run("PRAGMA synchronous=FULL");
    }
    ~BareConnection() { sqlite3_close(m_db); }
    BareConnection(const BareConnection&) = delete;
    BareConnection& operator=(const BareConnection&) = delete;

    bool Run(const char* sql)
    {
        if (m_ok && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(m_db));
            m_ok = false;
        }
        return m_ok;
    }
    // Where a statement of the caller's own failed.
    void Failed() { m_ok = false; }
    bool Ok() const { return m_ok; }
    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    bool m_ok = false;
};

bool Bare(const QString& path, const char* sql, bench::Span* spent = nullptr)
{
    BareConnection db(path);
    bench::Clock clock;
    const bool ok = db.Run(sql);
    if (spent)
        *spent = clock.Elapsed();
    return ok;
}

// The bare reference of a save: the record's statement `sql` plus one INSERT ... SELECT of the
// same days (`days`, a select of NIP and day; none when empty) into the queue, one commit;
// the queue emptied after, untimed. Wall -1 when it failed.
bench::Span BareWithDays(const QString& path, const QByteArray& sql, const QByteArray& days)
{
    bench::Span spent{-1, -1};
    QByteArray all = "BEGIN IMMEDIATE; " + sql + "; ";
    if (!days.isEmpty())
        all += "INSERT INTO UpgradeReprice (NIP, Tanggal) " + days + "; ";
    all += "COMMIT";
    if (!Bare(path, all.constData(), &spent) || !Bare(path, "DELETE FROM UpgradeReprice"))
        return bench::Span{-1, -1};
    return spent;
}

// A clock-time row's shift code as stored (nullopt: Null).
using StoredCode = std::optional<std::string>;

StoredCode CodeAt(sqlite3_stmt* st, int column)
{
    if (sqlite3_column_type(st, column) == SQLITE_NULL)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, column)), size_t(sqlite3_column_bytes(st, column)));
}

// March's clock-time rows by row number, each with its shift code.
std::unordered_map<long long, StoredCode> MarchShiftCodes()
{
    std::unordered_map<long long, StoredCode> codes;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(rekamor::SharedConnection()->handle(),
                           "SELECT id, ShiftCode FROM TimeCardDetail WHERE TCID >= 'T20260301' AND TCID < 'T20260401'", -1,
                           &st, nullptr)
        == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            codes.emplace(sqlite3_column_int64(st, 0), CodeAt(st, 1));
    sqlite3_finalize(st);
    return codes;
}

// A clock-time row whose shift code a pricing moved: its row number, the code before and after.
struct MovedCode {
    long long id;
    StoredCode before, after;
};

// Of March's clock-time rows read before a pricing (`before`), those whose shift code it moved.
std::vector<MovedCode> MovedSince(const std::unordered_map<long long, StoredCode>& before)
{
    std::vector<MovedCode> moved;
    for (const auto& [id, after] : MarchShiftCodes())
        if (const auto was = before.find(id); was != before.end() && was->second != after)
            moved.push_back(MovedCode{id, was->second, after});
    return moved;
}

// The bare reference of a pricing: one UPDATE ... FROM writing the hours, overtime, day price
// and meal of every card `cards` (a select of their TCIDs) names, and, when `moved` names any,
// one UPDATE of those clock-time rows' shift codes by their row numbers, one commit. The engine
// leaves a row unwritten whose new bytes are those it holds, so a bare writing the figures the
// cards hold would write nothing: each figure is written negated and each moved code as it
// was before the pricing, and both put back after, untimed.
bench::Span BarePricing(const QString& path, const QByteArray& cards, const std::vector<MovedCode>& moved)
{
    bench::Span spent{-1, -1};
    BareConnection db(path);
    if (!moved.empty() && db.Run("CREATE TEMP TABLE bare_moved (id INTEGER PRIMARY KEY, before, after)")) {
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(db.Handle(), "INSERT INTO temp.bare_moved VALUES (?, ?, ?)", -1, &st, nullptr) == SQLITE_OK;
        const auto bind = [st](int at, const StoredCode& code) {
            if (code)
                sqlite3_bind_text(st, at, code->data(), int(code->size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(st, at);
        };
        for (size_t i = 0; ok && i < moved.size(); ++i) {
            sqlite3_bind_int64(st, 1, moved[i].id);
            bind(2, moved[i].before);
            bind(3, moved[i].after);
            ok = sqlite3_step(st) == SQLITE_DONE && sqlite3_reset(st) == SQLITE_OK;
        }
        sqlite3_finalize(st);
        if (!ok) {
            std::fprintf(stderr, "the moved shift codes: %s\n", sqlite3_errmsg(db.Handle()));
            db.Failed();
        }
    }
    const auto write = [&](const char* code) {
        QByteArray sql = "BEGIN IMMEDIATE; UPDATE TimeCardHeader AS t SET NormalHours = -t.NormalHours, OTHours = -t.OTHours, "
                         "NormalAmount = -t.NormalAmount, OTAmount = -t.OTAmount, TotalUangMakan = -t.TotalUangMakan FROM (" + cards
            + ") AS q WHERE t.TCID = q.TCID; ";
        if (!moved.empty())
            // Each row found by its number (an UPDATE ... FROM may walk the whole table).
            sql += QByteArray("UPDATE TimeCardDetail SET ShiftCode = (SELECT m.") + code
                + " FROM temp.bare_moved AS m WHERE m.id = TimeCardDetail.id) WHERE id IN (SELECT id FROM temp.bare_moved); ";
        return sql + "COMMIT";
    };
    const QByteArray timed = write("before"), back = write("after");
    bench::Clock clock;
    if (db.Run(timed.constData()))
        spent = clock.Elapsed();
    return db.Run(back.constData()) ? spent : bench::Span{-1, -1};
}

// The pricing's bare `times` times over (each run the same work, put back after), the run of
// the middle processor time.
bench::Span BarePricingMedian(const QString& path, const QByteArray& cards, const std::vector<MovedCode>& moved, int times)
{
    std::vector<bench::Span> runs;
    for (int i = 0; i < times; ++i) {
        const bench::Span run = BarePricing(path, cards, moved);
        if (run.wall < 0)
            return run;
        runs.push_back(run);
    }
    std::sort(runs.begin(), runs.end(), [](const bench::Span& a, const bench::Span& b) { return a.cpu < b.cpu; });
    return runs[runs.size() / 2];
}

using Bench = std::function<bench::Span()>;

// The write locks the program's connection takes while it is watched: each from its BEGIN
// IMMEDIATE to its COMMIT or ROLLBACK. The save's own is the first that writes a row other
// than a verdict's (the judging before it writes only those); the longest of the others (the
// judging before it, the words and the pricing after it) is kept beside it.
class LockWatch {
public:
    struct Held {
        int count = 0;
        int before = 0;           // transactions before the save's own
        bench::Span own;          // the save's own
        bench::Span longest;      // the longest of the others
    };
    explicit LockWatch(sqlite3* db) : m_db(db) {}
    ~LockWatch() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    LockWatch(const LockWatch&) = delete;
    LockWatch& operator=(const LockWatch&) = delete;
    void Start()
    {
        m_held = Held{};
        m_open.reset();
        m_writes = m_ownSeen = false;
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &Traced, this);
    }
    Held Stop()
    {
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        return m_held;
    }

private:
    static bool Writes(const char* sql)
    {
        const auto starts = [sql](const char* word) { return strncasecmp(sql, word, std::strlen(word)) == 0; };
        return (starts("INSERT") || starts("UPDATE") || starts("DELETE")) && !strcasestr(sql, "PaidPeriod");
    }
    static int Traced(unsigned, void* context, void*, void* text)
    {
        auto* watch = static_cast<LockWatch*>(context);
        const char* sql = static_cast<const char*>(text);
        if (!sql)
            return 0;
        if (std::strncmp(sql, "BEGIN IMMEDIATE", 15) == 0) {
            watch->m_open.emplace();
            watch->m_began = QTime::currentTime();
            watch->m_writes = false;
        } else if (watch->m_open && (std::strncmp(sql, "COMMIT", 6) == 0 || std::strcmp(sql, "ROLLBACK") == 0)) {
            const bench::Span held = watch->m_open->Elapsed();
            ++watch->m_held.count;
            // A hold a punch would feel, told as it ends, to be put beside the other programs'.
            if (held.wall >= 0.15)
                std::fprintf(stderr, "    [salvora: a write lock from %s held %.3f s (processor %.3f s)]\n",
                             qPrintable(watch->m_began.toString(QStringLiteral("HH:mm:ss.zzz"))), held.wall, held.cpu);
            if (!watch->m_ownSeen && watch->m_writes) {
                watch->m_ownSeen = true;
                watch->m_held.own = held;
            } else {
                if (!watch->m_ownSeen)
                    ++watch->m_held.before;
                if (held.wall > watch->m_held.longest.wall)
                    watch->m_held.longest = held;
            }
            watch->m_open.reset();
        } else if (watch->m_open && Writes(sql)) {
            watch->m_writes = true;
        }
        return 0;
    }
    sqlite3* m_db;
    Held m_held;
    std::optional<bench::Clock> m_open;
    QTime m_began;
    bool m_writes = false, m_ownSeen = false;
};

// The program's connection to the file `path`, the boxes it would show kept in `boxes`
// (answered OK).
bool OpenAsAClerk(rekamor::Connect& connect, const QString& path, QStringList& boxes)
{
    if (!connect.Connect(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Mode=Share Deny None;").arg(path)))
        return false;
    ui::SetMsgBoxResponder([&boxes](const ui::MsgBoxCall& call) {
        boxes << call.prompt;
        return int(ui::vbOK);
    });
    return true;
}

// A second clerk at another desk (the benchmark program itself, started with --second-clerk):
// saves one employee's wage through the record every 300 ms until told to stop, and says how
// many saves it made, how many were refused (with the first refusal's words) and the slowest.
bool IsSecondClerk(int argc, char** argv)
{
    return argc == 5 && std::strcmp(argv[1], "--second-clerk") == 0;
}

int RunSecondClerk(char** argv)
{
    const QString path = QString::fromLocal8Bit(argv[2]), stop = QString::fromLocal8Bit(argv[3]);
    const QString nip = QString::fromLocal8Bit(argv[4]);
    rekamor::Connect connect;
    QStringList boxes;
    if (!OpenAsAClerk(connect, path, boxes))
        return 1;
    std::printf("READY\n");
    std::fflush(stdout);
    int saves = 0, refused = 0;
    double slowest = 0;
    QString first;
    // The statements of a save that took long, told with it when it took over a second: how
    // many, their time together and those over 200 ms (a wait for the lock inside them).
    bench::StatementTally statements(rekamor::SharedConnection()->handle(), 200);
    while (!QFile::exists(stop)) {
        bench::WhilePaused(stop);
        QElapsedTimer t;
        t.start();
        const QTime began = QTime::currentTime();
        statements.Clear();
        Employee e;
        const bool ok = e.Load(Variant(nip)) && (e.SetGP(150000 + 1000 * (saves % 2)), e.Save());
        const double took = t.nsecsElapsed() / 1e9;
        slowest = std::max(slowest, took);
        if (took >= 1.0) {
            std::fprintf(stderr, "    [second clerk: a save from %s took %.2f s, %d statements %.2f s%s%s]\n",
                         qPrintable(began.toString(QStringLiteral("HH:mm:ss.zzz"))), took, statements.count,
                         statements.ms / 1000, boxes.isEmpty() ? "" : ", box: ",
                         qPrintable(boxes.join(QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).left(300)));
            for (const QString& s : statements.slow)
                std::fprintf(stderr, "      %s\n", qPrintable(s));
            std::fflush(stderr);
        }
        ++saves;
        if (!ok) {
            ++refused;
            if (first.isEmpty())
                first = boxes.isEmpty() ? QStringLiteral("(no box)") : boxes.last();
        }
        boxes.clear();
        QThread::msleep(300);
    }
    std::printf("CLERK %d saves, %d refused, the slowest %.2f s%s%s\n", saves, refused, slowest,
                first.isEmpty() ? "" : ", first refusal: ", qPrintable(first.replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
    ui::SetMsgBoxResponder(nullptr);
    return 0;
}

class SecondClerk {
public:
    SecondClerk(const QString& path, const QString& nip)
        : m_stop(QFileInfo(path).absolutePath() + QStringLiteral("/clerk.stop"))
    {
        QFile::remove(m_stop);
        m_child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--second-clerk"), path, m_stop, nip});
        while (m_child.waitForReadyRead(60000))
            if (m_child.readAll().contains("READY"))
                break;
    }
    // No save while the object it gives lives.
    std::unique_ptr<bench::PunchesPaused> Paused() const { return std::make_unique<bench::PunchesPaused>(m_stop); }
    void Finish()
    {
        QFile(m_stop).open(QIODevice::WriteOnly);
        m_child.waitForFinished(-1);
        std::printf("  second clerk meanwhile: %s", m_child.readAllStandardOutput().constData());
        std::fflush(stdout);
        QFile::remove(m_stop);
    }

private:
    QString m_stop;
    QProcess m_child;
};

// March's cards (h, d) of the employees `which` keeps that no finished pay check of theirs pays.
QByteArray MarchDaysWhere(const QByteArray& which, const QByteArray& columns = "h.NIP, d.Tanggal")
{
    return "SELECT " + columns + " FROM TimeCardHeader h JOIN TimeCardDetail d ON d.TCID = h.TCID WHERE h.TCID >= "
           "'T20260301' AND h.TCID < 'T20260401' AND " + which + " AND NOT EXISTS (SELECT 1 FROM Paycheck k WHERE "
           "k.EmployeeID = h.NIP AND k.PeriodEnd >= d.Tanggal AND k.PeriodStart <= d.Tanggal AND (k.RunUnfinished = 0 OR "
           "k.RunUnfinished IS NULL))";
}

// The rows the select `sql` (SQLite's own words) gives, on the program's connection.
long long RawCount(const QByteArray& sql)
{
    sqlite3_stmt* st = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(rekamor::SharedConnection()->handle(), "SELECT count(*) FROM (" + sql + ")", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

// Of March's unplanned cards no finished pay check pays (`unplannedWhere` keeps them), those
// whose clock-in the card rule places on shift `code`: its start's ranges beside the working
// day's and the other shifts' starts as they stand (cardrule::ClockInsPlacedNear, as a save of
// the shift reaches them), as `columns`.
QByteArray PlacedOn(const QString& code, const QByteArray& unplannedWhere, const QByteArray& columns)
{
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    QByteArrayList near;
    for (const cardrule::Shift& shift : inputs.Shifts())
        if (shift.code.compare(code, Qt::CaseInsensitive) == 0)
            for (const cardrule::TimesOfDay& r : cardrule::ClockInsPlacedNear(shift.start, cardstore::StartsBeside(inputs, {code})))
                near << QString::asprintf("substr(d.TimeIn, 12, 8) BETWEEN '%02d:%02d:%02d' AND '%02d:%02d:%02d'", r.from / 3600,
                                          r.from / 60 % 60, r.from % 60, r.to / 3600, r.to / 60 % 60, r.to % 60)
                            .toUtf8();
    return MarchDaysWhere(unplannedWhere + " AND (" + (near.isEmpty() ? QByteArray("0") : near.join(" OR ")) + ")", columns);
}

// What the pricing after a save writes, counted as its rows change: the cards' figures and
// their clock-time rows.
struct PricingTally {
    long long written = 0, times = 0;
    explicit PricingTally(sqlite3* db) : m_db(db)
    {
        sqlite3_update_hook(
            m_db,
            [](void* self, int op, const char*, const char* table, sqlite3_int64) {
                auto* tally = static_cast<PricingTally*>(self);
                if (op == SQLITE_UPDATE && strcasecmp(table, "TimeCardHeader") == 0)
                    ++tally->written;
                else if (op == SQLITE_UPDATE && strcasecmp(table, "TimeCardDetail") == 0)
                    ++tally->times;
            },
            this);
    }
    ~PricingTally() { sqlite3_update_hook(m_db, nullptr, nullptr); }
    PricingTally(const PricingTally&) = delete;
    PricingTally& operator=(const PricingTally&) = delete;

private:
    sqlite3* m_db;
};

// The employees, the shifts, and S2 planned for everyone from 20 to 31 March.
bool AddSite(const QString& path, const QStringList& nips)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db,
                        "INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('G', '1899-12-30 08:00:00', '1899-12-30 17:00:00'), "
                        "('S2', '1899-12-30 07:00:00', '1899-12-30 15:00:00')",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* employee = nullptr;
    sqlite3_stmt* plan = nullptr;
    ok = ok
        && sqlite3_prepare_v2(db, "INSERT INTO Employee (NIP, Nama, Status, GP, RateOT, TMakan, EmpType, Dept, HiredDate) "
                                  "VALUES (?, ?, 'TK', 150000, 20000, 15000, 'HRN', 'PRD', NULLIF(?, ''))",
                              -1, &employee, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES (?, ?, 'S2')", -1, &plan, nullptr)
            == SQLITE_OK;
    for (const QString& n : nips) {
        // The first employee saved without a hire date, the last hired on 20 March 2026, the
        // others years ago.
        const QByteArray nip = n.toUtf8(), name = "Karyawan " + nip;
        const QByteArray hired = n == nips.first() ? QByteArray()
            : n == nips.last()                     ? QByteArray("2026-03-20 00:00:00")
                                                   : QByteArray("2018-01-08 00:00:00");
        ok = ok && bench::history::Step(db, employee, {nip, name, hired});
        for (int day = 20; ok && day <= 31; ++day)
            ok = bench::history::Step(db, plan, {nip, bench::history::Stored(QDate(2026, 3, day))});
    }
    sqlite3_finalize(employee);
    sqlite3_finalize(plan);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

long long Count(const QString& sql)
{
    ado::Recordset rs;
    rs.Open(sql, *rekamor::SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    return rs.Eof() ? 0 : rs[0].Value().toLong();
}

// The saves as the screens make them: a new employee (hired 1 April 2026, no day of his yet),
// a new night shift no day names, a new period of 2027 with no card in its days, and ten
// wages raised in Daftar Karyawan's grid, saved at once.
bool NewEmployee(const QString& nip)
{
    Employee e;
    e.SetNIP(nip);
    e.SetNama(QStringLiteral("Karyawan Baru"));
    e.SetEmpType(QStringLiteral("HRN"));
    e.SetGP(150000);
    e.SetHiredDate(variant::DateSerial(2026, 4, 1));
    return e.Save();
}

bool NewShift(const QString& code)
{
    Shift shift;
    shift.SetCode(code);
    shift.SetTimeIn(Variant::fromStorageDateText(QStringLiteral("1899-12-30 22:00:00")).toDate());
    shift.SetTimeOut(Variant::fromStorageDateText(QStringLiteral("1899-12-30 06:00:00")).toDate());
    return shift.Save();
}

bool NewPeriod(int year, int month)
{
    PeriodId period;
    period.SetPeriodID(period.NextId());
    period.SetKet(QStringLiteral("%1%2").arg(year).arg(month, 2, 10, QLatin1Char('0')));
    period.SetDateStart(variant::DateSerial(year, month, 1));
    period.SetDateEnd(variant::DateSerial(year, month, QDate(year, month, 1).daysInMonth()));
    return period.Save();
}

bool TenWages(const QStringList& ten, double gp)
{
    const auto list = Employee().LoadList(QStringLiteral("WHERE NIP IN ('%1')").arg(ten.join(QStringLiteral("', '"))));
    if (!list || list->Count() != ten.size())
        return false;
    const int column = Employee::Definition().IndexOf(QStringLiteral("GP"));
    for (int row = 1; row <= list->Count(); ++row)
        list->SetData(column + 1, row, Variant(gp));   // the grid's columns count from 1
    return list->Save();
}

// The points where the desktop program takes its events while a save and its pricing go
// on, and the longest stretch between two of them.
struct EventPoints {
    bench::Clock since;
    double longest = 0;
    int points = 0;
    const char* phase = "the save's start";   // where the stretch now going on began
    QString longestWhere;
    void Point(const char* at)
    {
        if (const double gap = since.Elapsed().wall; gap > longest) {
            longest = gap;
            longestWhere = QStringLiteral("from %1 to %2").arg(QLatin1String(phase), QLatin1String(at));
        }
        since = bench::Clock();
        phase = at;
        ++points;
    }
};

// JamAwal saved through its record, as the working hours' screen saves it, after a VACUUM and
// just after an update, with the terminal punching: each save and the pricing after it timed,
// with the longest stretch without taking events.
bool EventsOfTheWorkingDay(const QString& path, const QStringList& nips, QStringList& told)
{
    EventPoints events;
    priceddays::SetJudgingShown([&events](const std::function<QString(const priceddays::JudgeStep&)>& judge) {
        return judge([&events](int, int) {
            events.Point("a step of the judging");
            return true;
        });
    });
    cardstore::PricingPace pace;
    pace.step = [&events](int, int) {
        events.Point("a step of the pricing");
        return true;
    };
    pace.going = [&events] {
        events.Point("a step of the reach read");
        return true;
    };
    pace.wait = [&events](const QString&) {
        QThread::msleep(250);
        events.Point("a wait of the pricing");
        return true;
    };
    bench::TerminalPunches terminal(path, nips.mid(12, 4));
    bool ok = true;
    int round = 0;
    for (const auto& [state, sql] : {std::pair{"after a VACUUM by another tool", "VACUUM"},
                                     std::pair{"just after an update (the verdicts emptied)", "DELETE FROM PaidPeriod"},
                                     std::pair{"after a VACUUM by another tool", "VACUUM"},
                                     std::pair{"just after an update (the verdicts emptied)", "DELETE FROM PaidPeriod"}}) {
        {
            const auto paused = terminal.Paused();
            ok = ok && Bare(path, sql);
        }
        const char* value = round++ % 2 == 0 ? "07:30" : "08:00";
        // The row is open on the screen: the clerk types the hour and saves.
        system_variable hour;
        const bool loaded = hour.LoadByVarName(QStringLiteral("JamAwal"));
        hour.SetVarValue(QString::fromLatin1(value));
        events = EventPoints{};
        bench::Clock clock;
        std::optional<bench::StatementTally> statements;
        statements.emplace(rekamor::SharedConnection()->handle(), 100);
        const bool saved = loaded && hour.Save();
        const bench::Span save = clock.Elapsed();
        events.Point("the save's end");
        const QStringList slow = statements->slow;
        const int count = statements->count;
        const double ms = statements->ms;
        statements.reset();
        const cardstore::UpgradePricing priced = cardstore::PriceUpgradedDays(*rekamor::SharedConnection(), pace);
        events.Point("the pricing's end");
        const bench::Span all = clock.Elapsed();
        std::printf("  JamAwal -> %s %-44s save %7.3f s, with its pricing %7.3f s (%d days left), %s: the longest without "
                    "taking events %6.3f s (%s; %d points)\n",
                    value, state, save.wall, all.wall, priced.left, saved ? "saved" : "NOT SAVED", events.longest,
                    qPrintable(events.longestWhere), events.points);
        // The save's statements, and those of them that took 100 ms or more (a wait for the
        // write lock or the disk inside them): where a long stretch without events went.
        std::printf("    the save's %d statements %.3f s in all; of them 100 ms or more: %lld\n", count, ms / 1000.0,
                    static_cast<long long>(slow.size()));
        for (const QString& line : slow)
            std::printf("      %s\n", qPrintable(line));
        for (const QString& box : told)
            std::printf("    box: %s\n", qPrintable(QString(box).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        told.clear();
        std::fflush(stdout);
        ok = ok && saved;
    }
    bench::PrintLatency("JamAwal's saves after a VACUUM and after an update", terminal.Finish());
    priceddays::SetJudgingShown({});
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (bench::IsTerminalChild(argc, argv))
        return bench::RunTerminal(argv);
    if (IsSecondClerk(argc, argv))
        return RunSecondClerk(argv);
    // "--file PATH": the site made once at PATH (when no file is there yet) and each round run
    // on a copy of it, so that a second run spares the making.
    QString kept;
    bool eventsOnly = false;
    std::vector<char*> site;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--file") == 0 && i + 1 < argc)
            kept = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--events") == 0)
            eventsOnly = true;
        else
            site.push_back(argv[i]);
    }
    const auto [employees, years, rounds] = bench::ParseSiteArguments(int(site.size()), site.data(), {10000, 7, 1});
    bench::PrintLoad();
    QStringList nips;
    for (int i = 0; i < employees; ++i)
        nips << Nip(i);
    const QByteArray late = nips.last().toUtf8(), undated = nips.first().toUtf8();
    // The years before March paid, March's cards made and not yet paid; the late joiner's
    // cards from his hire date on only.
    const auto makeSite = [&](const QString& path) {
        const QDate march(2026, 3, 1);
        bench::Clock made;
        if (!AddSite(path, nips) || !bench::AddHistory(path, nips, march.addYears(-years), march.addMonths(1))
            || !Bare(path, "DELETE FROM Paycheck WHERE PayPeriod='202603'")
            || !Bare(path, QByteArray("BEGIN IMMEDIATE; DELETE FROM TimeCardDetail WHERE TCID >= 'T20260301' AND TCID < "
                                      "'T20260320' AND TCID LIKE '%" + late + "'; DELETE FROM TimeCardHeader WHERE TCID >= "
                                      "'T20260301' AND TCID < 'T20260320' AND NIP = '" + late + "'; COMMIT").constData()))
            return false;
        std::printf("the file made in %.0f s\n", made.Elapsed().wall);
        std::fflush(stdout);
        return true;
    };
    if (!kept.isEmpty() && !QFileInfo::exists(kept)) {
        QTemporaryDir making(QFileInfo(kept).absolutePath() + QStringLiteral("/making-XXXXXX"));
        const QString path = bench::FreshDatabase(making, "bench_rule_input_save");
        if (path.isEmpty() || !makeSite(path) || !QFile::rename(path, kept))
            return 1;
    }
    for (int round = 1; round <= rounds; ++round) {
        QTemporaryDir dir(kept.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench-XXXXXX")
                                         : QFileInfo(kept).absolutePath() + QStringLiteral("/round-XXXXXX"));
        QString path;
        if (kept.isEmpty()) {
            path = bench::FreshDatabase(dir, "bench_rule_input_save");
            if (path.isEmpty() || !makeSite(path))
                return 1;
        } else {
            bench::Clock copied;
            path = dir.filePath(QStringLiteral("DATA.mdb"));
            if (!QFile::copy(kept, path))
                return 1;
            // On the disk before the first save: the kernel's writing back of the copy is no
            // part of what the saves and their bare references take.
            const int copy = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            if (copy < 0 || ::fsync(copy) != 0)
                return 1;
            ::close(copy);
            std::printf("the file copied from %s and written to the disk in %.0f s\n", qPrintable(kept),
                        copied.Elapsed().wall);
        }
        rekamor::Connect connect;
        QStringList told;
        if (!OpenAsAClerk(connect, path, told))
            return 1;
        std::printf("round %d: %d employees, March 2026 open (%lld cards), %d year(s) paid before it (%lld periods in all), "
                    "%s hired 20 March, %s without a hire date, %.0f MB in %s\n",
                    round, employees, Count(QStringLiteral("SELECT count(*) FROM TimeCardHeader WHERE TCID >= 'T20260301'")),
                    years, Count(QStringLiteral("SELECT count(*) FROM PeriodID")), late.constData(), undated.constData(),
                    QFileInfo(path).size() / 1048576.0, qPrintable(dir.path()));
        const QString queue = QStringLiteral("SELECT count(*) FROM UpgradeReprice");
        const QString reach = QStringLiteral("SELECT count(*) FROM QueuedReach");
        const QString verdicts = QStringLiteral("SELECT count(*) FROM PaidPeriod");
        LockWatch locks(rekamor::SharedConnection()->handle());
        bench::TerminalPunches* punching = nullptr;   // while the saves of every state go on
        const SecondClerk* clerking = nullptr;
        bool saved = false;
        // A save beside its bare write: the save from its Save to its return, and of it the
        // longest write lock it held (BEGIN IMMEDIATE to COMMIT) and the short transactions
        // before it (the judging of the periods it reaches), wall and processor.
        double pairRatio = 0, pairMovedRatio = 0;   // the last pricing's against its bares, processor
        const auto timed = [&](const char* what, const std::function<bool()>& save, const Bench& bare,
                               const QByteArray& pricedCards = QByteArray()) {
            locks.Start();
            const QTime began = QTime::currentTime();
            bench::Clock clock;
            saved = save();
            const bench::Span spent = clock.Elapsed();
            const LockWatch::Held held = locks.Stop();
            const long long queued = Count(queue), kept = Count(reach);
            // March's clock-time rows' shift codes as the save left them (read untimed), to
            // find those the pricing moves.
            std::unordered_map<long long, StoredCode> codesBefore;
            if (!pricedCards.isEmpty())
                codesBefore = MarchShiftCodes();
            // The pricing after the save, as the desktop program runs it once the save is
            // over: a reach kept whole read a few days at a time, then its days and the queue's
            // priced in batches; its longest write lock is what a punch meanwhile waits for.
            locks.Start();
            std::optional<PricingTally> tally;
            if (!pricedCards.isEmpty())
                tally.emplace(rekamor::SharedConnection()->handle());
            long long pricedDays = 0;   // as its steps count them
            cardstore::PricingPace pace;
            pace.step = [&pricedDays](int done, int) {
                pricedDays = done;
                return true;
            };
            bench::Clock pricing;
            const cardstore::UpgradePricing priced = cardstore::PriceUpgradedDays(*rekamor::SharedConnection(), pace);
            const bench::Span after = pricing.Elapsed();
            const LockWatch::Held afterHeld = locks.Stop();
            const long long writtenCards = tally ? tally->written : 0, writtenTimes = tally ? tally->times : 0;
            tally.reset();
            // The bare reference written with the terminal and the second clerk paused: its
            // write is no wait of theirs.
            bench::Span b;
            {
                const auto terminalPaused = punching ? punching->Paused() : nullptr;
                const auto clerkPaused = clerking ? clerking->Paused() : nullptr;
                b = bare();
            }
            // The pricing's bare: one UPDATE ... FROM of the cards it reached, one commit; and
            // the same with the clock-time rows whose shift code the pricing moved, which a
            // bare program writes too.
            bench::Span pb{-1, -1}, pbMoved{-1, -1};
            long long bareCards = 0;
            std::vector<MovedCode> moved;
            if (!pricedCards.isEmpty()) {
                bareCards = RawCount("SELECT q.TCID FROM (" + pricedCards + ") q WHERE EXISTS (SELECT 1 FROM TimeCardHeader t "
                                     "WHERE t.TCID = q.TCID)");
                moved = MovedSince(codesBefore);
                codesBefore.clear();
                const auto terminalPaused = punching ? punching->Paused() : nullptr;
                const auto clerkPaused = clerking ? clerking->Paused() : nullptr;
                pb = BarePricingMedian(path, pricedCards, {}, 1);
                if (!moved.empty())
                    pbMoved = BarePricingMedian(path, pricedCards, moved, 1);
            }
            std::printf("  %-44s %7.3f s (processor %6.3f s), its write lock %7.3f s (processor %6.3f s; %2d short "
                        "transaction(s) before it, %2d after it, the longest of them %6.3f s, processor %6.3f s), bare "
                        "%7.3f s (processor %6.3f s): lock %5.2fx in processor, %s, %lld days queued, %lld span(s) kept "
                        "whole\n"
                        "  %-44s %7.3f s (processor %6.3f s) in %d transactions, the longest %6.3f s (processor %6.3f s), "
                        "%d days left\n",
                        what, spent.wall, spent.cpu, held.own.wall, held.own.cpu, held.before,
                        held.count - held.before - 1, held.longest.wall, held.longest.cpu, b.wall, b.cpu,
                        b.cpu > 0 ? held.own.cpu / b.cpu : 0.0, saved ? "saved" : "NOT SAVED", queued, kept,
                        "  then its pricing after the save", after.wall, after.cpu, afterHeld.count, afterHeld.longest.wall,
                        afterHeld.longest.cpu, priced.left);
            if (!pricedCards.isEmpty())
                std::printf("  %-44s %7.3f s (processor %6.3f s): the pricing %5.2fx in processor, %5.2fx in wall; the "
                            "pricing priced %lld days and wrote %lld cards (%lld clock-time rows), the bare writes %lld cards\n",
                            "  its pricing's bare (one UPDATE ... FROM)", pb.wall, pb.cpu, pb.cpu > 0 ? after.cpu / pb.cpu : 0.0,
                            pb.wall > 0 ? after.wall / pb.wall : 0.0, pricedDays, writtenCards, writtenTimes, bareCards);
            if (!moved.empty())
                std::printf("  %-44s %7.3f s (processor %6.3f s): the pricing %5.2fx in processor, %5.2fx in wall; the "
                            "bare writes %lld cards and %zu clock-time rows\n",
                            "  its bare with the shift codes it moved", pbMoved.wall, pbMoved.cpu,
                            pbMoved.cpu > 0 ? after.cpu / pbMoved.cpu : 0.0, pbMoved.wall > 0 ? after.wall / pbMoved.wall : 0.0,
                            bareCards, moved.size());
            std::printf("    from %s, its pricing to %s\n", qPrintable(began.toString(QStringLiteral("HH:mm:ss.zzz"))),
                        qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))));
            for (const QString& box : told)
                std::printf("    box: %s\n", qPrintable(QString(box).replace(QLatin1Char('\n'), QLatin1Char(' '))));
            told.clear();
            std::fflush(stdout);
            // Whatever the pricing left (a period another run held) emptied, untimed.
            Bare(path, "BEGIN IMMEDIATE; DELETE FROM UpgradeReprice; DELETE FROM QueuedReach; COMMIT");
            pairRatio = pb.cpu > 0 ? after.cpu / pb.cpu : 0.0;
            pairMovedRatio = moved.empty() ? pairRatio : pbMoved.cpu > 0 ? after.cpu / pbMoved.cpu : 0.0;
            // A pricing's bare that failed may have left figures negated: no state after it.
            return saved && b.wall >= 0 && (pricedCards.isEmpty() || (pb.wall >= 0 && (moved.empty() || pbMoved.wall >= 0)));
        };

        // The desktop program's start: the triggers made whole and each period found wholly
        // paid or not, one transaction a period.
        {
            bench::Clock found;
            cardstore::MendPaidVerdictTriggers(*rekamor::SharedConnection());
            const int periods = cardstore::KeepPaidVerdicts(*rekamor::SharedConnection());
            const bench::Span spent = found.Elapsed();
            std::printf("  %-44s %7.3f s (processor %6.3f s) %d periods\n", "the start finds each period wholly paid or not",
                        spent.wall, spent.cpu, periods);
        }
        if (eventsOnly) {
            if (!EventsOfTheWorkingDay(path, nips, told))
                return 1;
            continue;
        }

        // S2's planned days, March's cards without a plan row and all March's cards, each
        // where no finished pay check pays them: the days the costly saves queue.
        const QByteArray s2Days = "SELECT p.NIP, p.Tgl FROM ShiftEmployee p WHERE p.ShiftCode = 'S2' AND p.Tgl >= "
                                  "'2026-03-01' AND NOT EXISTS (SELECT 1 FROM Paycheck k WHERE k.EmployeeID = p.NIP AND "
                                  "k.PeriodEnd >= p.Tgl AND k.PeriodStart <= p.Tgl AND (k.RunUnfinished = 0 OR "
                                  "k.RunUnfinished IS NULL)) AND p.NIP IN (SELECT NIP FROM Employee)";
        const QByteArray unplannedWhere = "NOT EXISTS (SELECT 1 FROM ShiftEmployee p JOIN Shift s ON s.Code = p.ShiftCode "
                                          "WHERE p.NIP = h.NIP AND p.Tgl = d.Tanggal)";
        const QByteArray unplanned = MarchDaysWhere(unplannedWhere);
        // Their cards, for the pricing's bare (S2's: its planned ones, with the unplanned ones
        // the rule places on it added at its save, PlacedOn).
        const QByteArray unplannedCards = MarchDaysWhere(unplannedWhere, "h.TCID");
        const QByteArray s2Cards = "SELECT 'T' || replace(substr(p.Tgl, 1, 10), '-', '') || p.NIP AS TCID FROM ShiftEmployee p "
                                   "WHERE p.ShiftCode = 'S2' AND p.Tgl >= '2026-03-01' AND NOT EXISTS (SELECT 1 FROM Paycheck k "
                                   "WHERE k.EmployeeID = p.NIP AND k.PeriodEnd >= p.Tgl AND k.PeriodStart <= p.Tgl AND "
                                   "(k.RunUnfinished = 0 OR k.RunUnfinished IS NULL)) AND p.NIP IN (SELECT NIP FROM Employee)";
        // Each save of every state, beside its bare write, with the terminal punching and a
        // second clerk saving a wage meanwhile.
        const auto states = [&](int k, const char* state) {
            std::printf(" %s: %lld verdicts kept\n", state, Count(verdicts));
            const QByteArray wageNip = Nip(20 + k).toUtf8(), hiredNip = Nip(30 + k).toUtf8();
            const auto employeeSave = [&](const char* what, const QByteArray& nip, const char* column,
                                          const std::function<void(Employee&)>& set) {
                return timed(
                    what,
                    [&] {
                        Employee e;
                        return e.Load(Variant(QString::fromUtf8(nip))) && (set(e), e.Save());
                    },
                    [&] {
                        return BareWithDays(path,
                                            QByteArray("UPDATE Employee SET ") + column + " = " + column + " WHERE NIP = '"
                                                + nip + "'",
                                            MarchDaysWhere("h.NIP = '" + nip + "'"));
                    });
            };
            // A wide save made there (`once(true)`) and back, five times in all (ending there),
            // each priced beside its bares right after it: the machine's speed moves by half
            // from one minute to the next, so each pair's sides are timed in the same few
            // seconds, and the middle of the five pairs' ratios is told.
            const auto thereAndBack = [&](const std::function<bool(bool)>& once) {
                std::vector<double> ratios, movedRatios;
                for (int i = 0; i < 5; ++i) {
                    if (!once(i % 2 == 0))
                        return false;
                    ratios.push_back(pairRatio);
                    movedRatios.push_back(pairMovedRatio);
                }
                std::sort(ratios.begin(), ratios.end());
                std::sort(movedRatios.begin(), movedRatios.end());
                std::printf("  the middle of its five pairs: the pricing %5.2fx its bare in processor, %5.2fx the bare with "
                            "the shift codes it moved\n",
                            ratios[2], movedRatios[2]);
                std::fflush(stdout);
                return true;
            };
            // A working day's hour (`name`) typed as `to` and back to `from` (thereAndBack), each
            // beside the bare UPDATE of it and the INSERT of March's days without a plan row.
            const auto hourSave = [&](const char* name, const char* from, const char* to) {
                return thereAndBack([&](bool there) {
                    const char* value = there ? to : from;
                    const QByteArray what = QByteArray(name) + " " + (there ? from : to) + " -> " + value
                        + " (unplanned days queued)";
                    return timed(
                        what.constData(),
                        [&] {
                            system_variable hour;
                            return hour.LoadByVarName(QString::fromUtf8(name))
                                && (hour.SetVarValue(QString::fromUtf8(value)), hour.Save());
                        },
                        [&] {
                            return BareWithDays(path,
                                                QByteArray("UPDATE system_variable SET VarValue = VarValue WHERE VarName = '")
                                                    + name + "'",
                                                unplanned);
                        },
                        unplannedCards);
                });
            };
            const bool even = k % 2 == 0;
            QStringList rows;
            for (int i = 40 + 10 * k; i < 50 + 10 * k && i < nips.size(); ++i)
                rows << nips[i];
            const QByteArray in = "('" + rows.join(QStringLiteral("', '")).toUtf8() + "')";
            const QString n = QString::number(k);
            const bool ok =
                employeeSave("a wage raised (his 31 days priced)", wageNip, "GP", [k](Employee& e) { e.SetGP(160000 + 1000 * k); })
                && employeeSave("a hire date moved (his 31 days priced)", hiredNip, "HiredDate",
                                [k](Employee& e) { e.SetHiredDate(variant::DateSerial(2018, 1, 1 + k)); })
                && timed(
                    "a new employee (no day of his yet)", [&] { return NewEmployee(QStringLiteral("N1%1").arg(k, 3, 10, QLatin1Char('0'))); },
                    [&] {
                        return BareWithDays(path, QStringLiteral("INSERT INTO Employee (NIP, Nama, EmpType, GP, HiredDate) VALUES "
                                                                 "('N2%1', 'Karyawan Baru', 'HRN', 150000, '2026-04-01 00:00:00')")
                                                      .arg(k, 3, 10, QLatin1Char('0'))
                                                      .toUtf8(),
                                            QByteArray());
                    })
                && timed(
                    "a new shift (no day names it)", [&] { return NewShift(QStringLiteral("M") + n); },
                    [&] {
                        return BareWithDays(path, QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('B%1', "
                                                                 "'1899-12-30 22:00:00', '1899-12-30 06:00:00')")
                                                      .arg(k)
                                                      .toUtf8(),
                                            QByteArray());
                    })
                && timed(
                    "a new period (no card in its days)", [&] { return NewPeriod(2027, 2 * k + 1); },
                    [&] {
                        return BareWithDays(path, QStringLiteral("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) SELECT "
                                                                 "max(PeriodID) + 1, '2028%1', '2028-%1-01 00:00:00', "
                                                                 "'2028-%1-28 00:00:00' FROM PeriodID")
                                                      .arg(k + 1, 2, 10, QLatin1Char('0'))
                                                      .toUtf8(),
                                            QByteArray());
                    })
                && timed(
                    "ten wages in the employees' grid, at once", [&] { return TenWages(rows, 170000 + 1000 * k); },
                    [&] { return BareWithDays(path, "UPDATE Employee SET GP = GP WHERE NIP IN " + in, MarchDaysWhere("h.NIP IN " + in)); })
                && thereAndBack([&](bool there) {
                    // S2's planned days and the unplanned ones the rule places on it, as the file
                    // stands now (the working day's start moves between the saves), of the
                    // employees the table holds (a leaver's cards are no employee's days).
                    const QByteArray held = unplannedWhere + " AND h.NIP IN (SELECT NIP FROM Employee)";
                    const QByteArray days = s2Days + " UNION ALL " + PlacedOn(QStringLiteral("S2"), held, "h.NIP, d.Tanggal");
                    const QByteArray cards = s2Cards + " UNION ALL " + PlacedOn(QStringLiteral("S2"), held, "h.TCID");
                    const bool later = even == there;   // to 20:00
                    return timed(
                        later ? "S2 TimeOut 15:00 -> 20:00 (its days queued)" : "S2 TimeOut 20:00 -> 15:00 (its days queued)",
                        [later] {
                            Shift s2;
                            return s2.LoadCode(QStringLiteral("S2"))
                                && (s2.SetTimeOut(Variant::fromStorageDateText(later ? QStringLiteral("1899-12-30 20:00:00")
                                                                                     : QStringLiteral("1899-12-30 15:00:00"))
                                                      .toDate()),
                                    s2.Save());
                        },
                        [&] { return BareWithDays(path, "UPDATE Shift SET TimeOut = TimeOut WHERE Code = 'S2'", days); }, cards);
                })
                && hourSave("JamAwal", even ? "08:00" : "07:30", even ? "07:30" : "08:00")
                && hourSave("JamAkhir", even ? "17:00" : "16:00", even ? "16:00" : "17:00")
                && timed(
                    even ? "March's period ends 31 March -> 1 April (its days)" : "March's period ends 1 April -> 31 March (its days)",
                    [even] {
                        PeriodId march;
                        if (!march.LoadByKode(QStringLiteral("202603")))
                            return false;
                        march.SetDateEnd(even ? variant::DateSerial(2026, 4, 1) : variant::DateSerial(2026, 3, 31));
                        return march.Save();
                    },
                    [&] {
                        return BareWithDays(path, "UPDATE PeriodID SET DateEnd = DateEnd WHERE Ket = '202603'",
                                            MarchDaysWhere("1 = 1"));
                    });
            std::printf("  verdicts kept after the state's saves: %lld\n", Count(verdicts));
            return ok;
        };

        bench::TerminalPunches terminal(path, nips.mid(12, 4));
        SecondClerk clerk(path, Nip(9));
        punching = &terminal;
        clerking = &clerk;
        const QByteArray leaver = nips[employees - 2].toUtf8();
        bench::Span took;
        if (!states(0, "every verdict kept")
            // A leaver (every pay check of his made) deleted, as Daftar Karyawan deletes him.
            || !Bare(path, QByteArray("DELETE FROM Employee WHERE NIP = '" + leaver + "'").constData())
            || !states(1, "after a leaver's delete")
            // Just after an update of the file: the verdicts emptied.
            || !Bare(path, "DELETE FROM PaidPeriod") || !states(2, "just after an update (the verdicts emptied)")
            // Another tool makes an index: the schema version moves, no verdict is trusted.
            || !Bare(path, "CREATE INDEX zz_other_tool ON Employee (Nama, Dept)")
            || !states(3, "after an index made by another tool (schema version moved)")
            // Another tool drops a trigger that keeps the verdicts.
            || !Bare(path, "DROP TRIGGER PaidPeriod_PlanMade") || !states(4, "one trigger missing (PaidPeriod_PlanMade)"))
            return 1;
        // March paid for all but the late joiner; the employee without a hire date is paid.
        if (!Bare(path, QByteArray("BEGIN IMMEDIATE; INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, "
                                   "PeriodEnd, RunUnfinished) SELECT '202603-' || NIP, NIP, '202603', '2026-03-01 00:00:00', "
                                   "'2026-03-31 00:00:00', 0 FROM Employee WHERE NIP <> '" + late + "' AND NIP LIKE 'E%'; "
                                   "COMMIT").constData())
            || !states(5, "just after a payroll run (March paid for all but the late joiner)"))
            return 1;
        punching = nullptr;
        clerking = nullptr;
        bench::PrintLatency("the saves in every state of the verdicts", terminal.Finish());
        clerk.Finish();

        // March's pay checks deleted to run it again: every paid day of March freed.
        bench::TerminalPunches deleteTerminal(path, nips.mid(8, 4));
        punching = &deleteTerminal;
        const QByteArray payMarch = "INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, "
                                    "RunUnfinished) SELECT '202603-' || NIP, NIP, '202603', '2026-03-01 00:00:00', "
                                    "'2026-03-31 00:00:00', 0 FROM Employee WHERE NIP <> '" + late + "' AND NIP LIKE 'E%'";
        if (!timed(
                "March's pay checks deleted at once (freed days)",
                [] { return Paycheck().DeleteList(QStringLiteral("WHERE PayPeriod='202603'")); },
                [&] {
                    if (!Bare(path, payMarch.constData()))
                        return bench::Span{-1, -1};
                    return BareWithDays(path, "DELETE FROM Paycheck WHERE PayPeriod = '202603'",
                                        "SELECT DISTINCT h.NIP, d.Tanggal FROM TimeCardHeader h JOIN TimeCardDetail d ON d.TCID = "
                                        "h.TCID WHERE h.TCID >= 'T20260301' AND h.TCID < 'T20260401'");
                }))
            return 1;
        punching = nullptr;
        bench::PrintLatency("the delete of March's pay checks", deleteTerminal.Finish());
        ui::SetMsgBoxResponder(nullptr);
    }
    return 0;
}
