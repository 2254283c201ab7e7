/*
 * Runs Jet-style SQL on an SQLite file. Open checks the file, brings it to the newest layout and
 * only then takes the handle into use. A statement passes through prepare (saved query looked up,
 * text rewritten, compiled or fetched from the cache, values bound), then step, then a reset that
 * frees it for its next use. Compiled statements, rewrites and column sets are cached by
 * connection, and m_epoch changes whenever a statement pointer kept elsewhere may have gone stale.
 * m_level counts nested transactions: level 1 is a real one, deeper levels are savepoints.
 */
#include "connection.h"

#include "busywait.h"
#include "datafile.h"
#include "fileerrors.h"
#include "jetfunctions.h"
#include "layout.h"
#include "storage.h"
#include "workfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <future>
#include <sqlite3.h>

namespace ado {

namespace {

// Busy waits for another program's write before a statement gives up as locked.
std::atomic<int> BusyTimeoutMs = 10000;
// Prepared statements and rewrites kept per connection before the caches start afresh.
constexpr int StatementCacheLimit = 200;
constexpr int RewriteCacheLimit = 2000;

// "key=value;key=value": keys without case; a value may be quoted with double quotes.
QHash<QString, QString> ParseConnectionString(const QString& s)
{
    QHash<QString, QString> keys;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const int eq = int(s.indexOf(QLatin1Char('='), i));
        // Text after the last pair that has no equals sign is ignored.
        if (eq < 0)
            break;
        const QString key = s.mid(i, eq - i).trimmed().toLower();
        int j = eq + 1;
        QString value;
        while (j < n && s[j] == QLatin1Char(' '))
            ++j;
        // In a quoted value semicolons and blanks are kept and a doubled quote stands for one:
        // "a;b""c" gives a;b"c. Whatever stands between the closing quote and the next semicolon
        // is skipped.
        if (j < n && s[j] == QLatin1Char('"')) {
            for (++j; j < n; ++j) {
                if (s[j] == QLatin1Char('"')) {
                    if (j + 1 < n && s[j + 1] == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        ++j;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += s[j];
            }
            const int semi = int(s.indexOf(QLatin1Char(';'), j));
            i = semi < 0 ? n : semi + 1;
        } else {
            const int semi = int(s.indexOf(QLatin1Char(';'), j));
            value = s.mid(j, (semi < 0 ? n : semi) - j).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        // A key given twice keeps its last value.
        if (!key.isEmpty())
            keys.insert(key, value);
    }
    return keys;
}

// Judges what the engine left unread after one statement: a closing semicolon or blank lines pass,
// anything else, even a comment, does not. A null tail counts as blank.
bool OnlyBlanks(const char* tail)
{
    for (; tail && *tail; ++tail)
        if (!QChar::isSpace(uchar(*tail)) && *tail != ';')
            return false;
    return true;
}

// Turns a literal argument of a saved query call into a value to bind; types other than these
// three become Null.
variant::Variant ArgumentValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return variant::Variant::fromLongLong(v.toLongLong());
    case QMetaType::Double:
        return variant::Variant(v.toDouble());
    case QMetaType::QString:
        return variant::Variant(v.toString());
    default:
        return variant::Variant::null();
    }
}

} // namespace

// Open reads only the Provider and Data Source of this text; the other keys have no effect there.
QString JetConnectionString(const QString& dataSource)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=") + dataSource
        + QStringLiteral(";Mode=Share Deny None;Extended Properties=\"\";Jet OLEDB:System database=\"\";"
                          "Jet OLEDB:Registry Path=\"\";Jet OLEDB:Database Password=\"\";Jet OLEDB:Engine Type=4;"
                          "Jet OLEDB:Database Locking Mode=0;Jet OLEDB:Global Partial Bulk Ops=2;"
                          "Jet OLEDB:Global Bulk Transactions=1;Jet OLEDB:New Database Password=\"\";"
                          "Jet OLEDB:Create System Database=False;Jet OLEDB:Encrypt Database=False;"
                          "Jet OLEDB:Don't Copy Locale on Compact=False;Jet OLEDB:Compact Without Replica Repair=False;"
                          "Jet OLEDB:SFP=False");
}

// Counts for connections opened afterwards: Open copies the value, so one already open keeps the
// time-out it started with. CutBackLog reads it afresh at each call.
void SetBusyTimeout(int milliseconds)
{
    BusyTimeoutMs = milliseconds;
}

// Doubles the single quotes inside: O'Brien becomes 'O''Brien'.
QString QuoteText(const QString& text)
{
    QString q = text;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

QString DateLiteral(const variant::Variant& date)
{
    return QLatin1Char('#') + date.toStorageDateText() + QLatin1Char('#');
}

// Among columns whose names differ only in case, the first wins in both maps. With Name, ID, name
// the folded map holds name at 0 and id at 1, and the exact map sends both Name and name to 0.
ColumnSet::ColumnSet(std::vector<ColumnInfo> columns) : m_columns(std::move(columns))
{
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const QString folded = m_columns[size_t(i)].name.toCaseFolded();
        if (!m_folded.contains(folded))
            m_folded.insert(folded, i);
    }
    // A name as written finds the first column that has it in any case.
    for (const ColumnInfo& c : m_columns)
        if (!m_exact.contains(c.name))
            m_exact.insert(c.name, m_folded.value(c.name.toCaseFolded()));
}

// The exact map only saves folding the name; both maps give the same index, so the order of the
// lookups does not change the answer. An unknown name gives -1.
int ColumnSet::indexOf(const QString& name) const
{
    const auto exact = m_exact.constFind(name);
    if (exact != m_exact.constEnd())
        return *exact;
    return m_folded.value(name.toCaseFolded(), -1);
}

Connection::Connection() = default;

// An exception leaving a destructor would end the program, so whatever Close throws is dropped
// here. A transaction still open is rolled back by Close.
Connection::~Connection()
{
    if (m_db) {
        try {
            Close();
        } catch (...) {
        }
    }
}

// Records the error in m_errors before throwing, so a caller that catches it also finds it in the
// list. It does not return; step and resolveSavedQuery end in such a call without a return value.
void Connection::raise(const ErrorEntry& e)
{
    m_errors.Add(e);
    throw Error(e);
}

// Needs m_db and m_dataSource, which Open sets only once it has succeeded; Open therefore builds
// its engine errors itself.
void Connection::raiseEngine(int rc, const QString& sql)
{
    raise(EngineError(m_db, rc, sql, QDir::toNativeSeparators(m_dataSource)));
}

// A closed connection raises before the list is cleared, so the errors of the last operation stay
// readable.
void Connection::beginOperation(const QString& source)
{
    if (!m_db)
        RaiseAdo(ErrConnectionUnusable, source);
    m_errors.Clear();
}

// The handle and its state reach the members only at the end, so a failed open leaves the
// connection closed. The connection string is the exception: it is stored at once, and an empty
// argument uses the stored one again. The unnamed arguments are ignored.
void Connection::Open(const QString& connectionString, const QString&, const QString&, int)
{
    if (m_db)
        RaiseAdo(ErrObjectOpen, SourceConnection);
    m_errors.Clear();
    if (!connectionString.isEmpty())
        m_connectionString = connectionString;
    const QHash<QString, QString> keys = ParseConnectionString(m_connectionString);
    // A missing provider is accepted, and only the start of the name is compared, so its version
    // number does not matter.
    const QString provider = keys.value(QStringLiteral("provider"));
    if (!provider.isEmpty() && !provider.startsWith(QLatin1String("Microsoft.Jet.OLEDB"), Qt::CaseInsensitive))
        RaiseAdo(ErrProviderNotFound, SourceConnection);
    const QString given = keys.value(QStringLiteral("data source"));
    QString path = given;
    // Paths may come in Windows form: ..\db\DATA.mdb becomes ../db/DATA.mdb before the file is
    // looked for.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    path = QDir::cleanPath(path);
    // Messages name the file as this platform writes paths.
    const QString shown = given.isEmpty() ? given : QDir::toNativeSeparators(path);
    if (given.isEmpty() || !QFileInfo(path).isFile())
        raise(Jet(ErrUnspecified, QStringLiteral("Could not find file '%1'.").arg(shown), "3024"));

    // Every program opens DATA.mdb here, often while its other connections to the file are
    // open (reports, the wizard, long jobs). So nothing but the engine may open the file or
    // its -wal/-shm: closing any other descriptor of it would drop those connections' locks,
    // and another program's close would delete the -wal they still write (see datafile.h).
    // The checks before the open read through the engine's file layer for that reason.
    // The engine's work files beside the file are judged as the engine opens them
    // (workfiles.h); one refused is named by the open's error.
    if (!GuardWorkFiles())
        raise(FileError(FileProblem::CannotOpen, shown,
                        QStringLiteral("The engine's file layer does not let the programs check the files beside it.")));
    // The result is dropped: a refusal left over from earlier must not be named below as the cause
    // of this open's failure.
    TakeRefusedWorkFile();
    if (auto refused = CheckFileBeforeOpen(path, shown))
        raise(*refused);

    sqlite3* db = nullptr;
    int busyTimeoutMs = 0;
    // A connection belongs to the thread that opened it and is never used by two threads
    // at once, so the engine need not lock it around every call (a list's read makes
    // several calls per column).
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::optional<ErrorEntry> refused;
    QString backup;
    if (rc == SQLITE_OK) {
        // From here rc can be an extended code whose low byte is the basic one:
        // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY. Comparisons with a basic
        // code have to mask it first.
        sqlite3_extended_result_codes(db, 1);
        busyTimeoutMs = BusyTimeoutMs.load();
        // Set before the first read, since the checks and the layout change below can already meet
        // another program's lock.
        WaitWhileBusy(db, busyTimeoutMs);
        // Nothing is written before the file has passed its checks and reads as the newest layout.
        refused = CheckOpenedFile(db, path, shown);
        if (!refused)
            refused = BringToNewestLayout(db, path, shown, &backup);
        if (!refused)
            // The log is started over once checked into the file (every 1,000 pages): one
            // that grew past 4 MB meanwhile (a long read held it) is cut back to that then.
            rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON; "
                                  "PRAGMA journal_size_limit=4194304;", nullptr, nullptr, nullptr);
    }
    if (!refused && rc == SQLITE_OK)
        rc = jet::RegisterJetFunctions(db);
    if (!refused && rc == SQLITE_OK)
        rc = RegisterKeptDay(db);
    if (!refused && rc == SQLITE_OK)
        rc = RegisterUpgradeFunctions(db);
    // The entry is made from the handle, so this has to come before the handle is closed.
    if (!refused && rc != SQLITE_OK)
        refused = EngineError(db, rc, QString(), shown);
    // Also reached when sqlite3_open_v2 failed: the engine usually hands out a handle even then,
    // and it must be closed. Closing a null one does nothing.
    if (refused) {
        sqlite3_close_v2(db);
        if (const auto workFile = TakeRefusedWorkFile())
            raise(FileError(FileProblem::WorkFileRefused, QDir::toNativeSeparators(QFile::decodeName(workFile->path.c_str())),
                            QString::fromLocal8Bit(workFile->why)));
        raise(*refused);
    }
    m_db = db;
    m_dataSource = path;
    m_upgradeBackup = backup;
    m_level = 0;
    m_busyTimeoutMs = busyTimeoutMs;
    m_openToken = std::make_shared<int>(0);
    newEpoch();
}

void Connection::Close()
{
    if (!m_db)
        RaiseAdo(ErrObjectClosed, SourceConnection);
    if (m_level > 0)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    // This also starts a new epoch, so m_begin and m_commit, which still hold pointers to
    // finalized statements, are compiled again after the next Open.
    dropCachedStatements();
    // A statement handed out by takeOut may still exist. With close_v2 the engine keeps the handle
    // alive behind it until giveBack finalizes the last one; m_db is null by then.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_upgradeBackup.clear();
    m_level = 0;
    m_openToken.reset();
    m_schema = {};
    m_schemaLoaded = false;
    m_rewrites.clear();
}

// Rewrites and column sets were made from the old tables, so they go, and the next prepare loads
// the schema again. The compiled statements can stay, because the engine compiles them anew by
// itself when it finds the schema changed.
void Connection::schemaChanged()
{
    newEpoch();
    m_schemaLoaded = false;
    m_rewrites.clear();
    m_columnSets.clear();
}

// Hands back the engine's code instead of raising it, so that the BeginTrans with a callback can
// try again on a busy file. Only a failed prepare raises here.
int Connection::transactionStatement(const QString& sql, KeptStatement* kept)
{
    sqlite3_stmt* st = kept ? prepareNative(sql, *kept) : prepareNative(sql);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first call runs BEGIN IMMEDIATE and returns 1, a second inside it runs SAVEPOINT ado_2 and
// returns 2. IMMEDIATE takes the write lock now, so the wait for another writer falls here and not
// at a write halfway through. Deeper levels hold that lock already and have no one to let go
// first.
int Connection::BeginTrans()
{
    beginOperation();
    if (m_level == 0)
        GiveWaitingWriterItsTurn(m_db);
    const QString sql = m_level == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT ado_%1").arg(m_level + 1);
    const int rc = transactionStatement(sql, m_level == 0 ? &m_begin : nullptr);
    if (rc != SQLITE_OK)
        raiseEngine(rc, sql);
    return ++m_level;
}

// Cuts the wait for the write lock into short tries and calls `between` after each failed one.
// When that returns false the method returns false with no transaction begun and m_level
// unchanged. Inside a transaction there is no lock to wait for, so the plain form serves.
bool Connection::BeginTrans(const std::function<bool()>& between)
{
    if (m_level > 0 || !between) {
        BeginTrans();
        return true;
    }
    beginOperation();
    GiveWaitingWriterItsTurn(m_db);
    const QString sql = QStringLiteral("BEGIN IMMEDIATE");
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        // Measured before the try, so a value no greater than TryForLockMs means this try uses up
        // what remains and its failure is final. `between` may overrun the time-out: with 10000 ms
        // allowed and 12000 gone, left is -2000 and the last try gets 1 ms.
        const int left = m_busyTimeoutMs - int(waited.count());
        int rc = SQLITE_OK;
        {
            // The inner block ends the short waits before `between` runs, so statements it runs on
            // this thread wait as long as usual.
            const ShortWaits shortly(std::min(TryForLockMs, std::max(left, 1)));
            rc = transactionStatement(sql, &m_begin);
        }
        if (rc == SQLITE_OK)
            break;
        if ((rc & 0xff) != SQLITE_BUSY || left <= TryForLockMs)
            raiseEngine(rc, sql);
        if (!between())
            return false;
    }
    ++m_level;
    return true;
}

// At level 2 this only releases ado_2: its changes join the outer transaction and are lost if that
// is rolled back. The level drops only after success, so a failed commit leaves the transaction
// open to be committed again or rolled back.
void Connection::CommitTrans()
{
    beginOperation();
    if (m_level == 0)
        raise({ErrNoTransaction, SourceJet, AdoErrorText(ErrNoTransaction), QString(), 0, {}});
    const QString sql = m_level == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ado_%1").arg(m_level);
    const int rc = transactionStatement(sql, m_level == 1 ? &m_commit : nullptr);
    if (rc != SQLITE_OK)
        raiseEngine(rc, sql);
    --m_level;
}

void Connection::RollbackTrans()
{
    beginOperation();
    if (m_level == 0)
        raise({ErrNoTransaction, SourceJet, AdoErrorText(ErrNoTransaction), QString(), 0, {}});
    // ROLLBACK TO undoes the changes but leaves the savepoint in place, so RELEASE must follow.
    // These are two statements in one text, which prepareNative refuses, hence sqlite3_exec.
    const QString sql = m_level == 1 ? QStringLiteral("ROLLBACK")
                                     : QStringLiteral("ROLLBACK TO ado_%1; RELEASE ado_%1").arg(m_level);
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    // Lowered even when the rollback failed, unlike in CommitTrans.
    --m_level;
    if (m_level == 0)
        EndTurnWithoutCommit(m_db);
    // A rollback the engine already made by itself (after a disk error) is no failure.
    if (rc != SQLITE_OK && !(m_level == 0 && sqlite3_get_autocommit(m_db)))
        raiseEngine(rc, sql);
}

// Rows are stepped over and dropped; a SELECT returns 0, other statements the engine's count of
// changed rows.
long long Connection::Execute(const QString& sql, const Parameters& params, int)
{
    beginOperation();
    Prepared p = prepare(sql, params);
    while (step(p.stmt, sql)) {
    }
    const long long changed = p.info->isSelect ? 0 : sqlite3_changes64(m_db);
    sqlite3_reset(p.stmt);
    if (!p.info->isSelect) {
        // The first word alone is looked at: every write of a long job passes here.
        const QStringView text = QStringView(sql).trimmed();
        // The word must end there: "create table T" matches, "created" does not. startsWith has
        // already shown that the text is at least as long as the word, so the index stays in
        // range.
        const auto firstWordIs = [&text](QLatin1StringView word) {
            return text.startsWith(word, Qt::CaseInsensitive) && (text.size() == word.size() || text[word.size()] == u' ');
        };
        if (firstWordIs(QLatin1StringView("create")) || firstWordIs(QLatin1StringView("drop"))
            || firstWordIs(QLatin1StringView("alter")))
            schemaChanged();
    }
    return changed;
}

// True for a row, false at the end. In both cases the reset is left to the caller; a SELECT left
// unreset keeps its read open and can hold back the log's checkpoint. After an error the statement
// is reset here, since it stays in the cache for its next use.
bool Connection::step(sqlite3_stmt* st, const QString& sqlForErrors)
{
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(st);
    raiseEngine(rc, sqlForErrors);
}

// The counter is shared by all connections of the process, so a statement kept from one connection
// cannot pass for current on another.
void Connection::newEpoch()
{
    static std::atomic<quint64> epochs = 0;
    m_epoch = ++epochs;
}

// Skips the lookup by text while the epoch stands. The text is not compared and old bindings are
// not cleared, so one `kept` must serve one and the same statement.
sqlite3_stmt* Connection::prepareNative(const QString& sql, KeptStatement& kept)
{
    if (kept.stmt && kept.epoch == m_epoch && m_db) {
        sqlite3_reset(kept.stmt);
        return kept.stmt;
    }
    kept.stmt = prepareNative(sql);
    kept.epoch = m_epoch;
    return kept.stmt;
}

sqlite3_stmt* Connection::prepareNative(const QString& sql)
{
    // The same text gives the same statement, so asking for it again restarts a read still under
    // way; takeOut is for reads that must outlast that.
    if (sqlite3_stmt* cached = m_statements.value(sql)) {
        sqlite3_reset(cached);
        sqlite3_clear_bindings(cached);
        return cached;
    }
    // A full cache is emptied whole, which finalizes its statements. A Prepared held across
    // another prepare is therefore good only if its epoch is checked or it was taken out.
    if (m_statements.size() >= StatementCacheLimit)
        dropCachedStatements();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
    if (rc != SQLITE_OK)
        raiseEngine(rc, sql);
    // The engine reports success without a statement when the text is empty or only a comment.
    if (!st)
        raise(Jet(ErrCommandSyntax, QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."), "3129"));
    // "DELETE FROM A;" passes, "DELETE FROM A; DELETE FROM B" is refused and nothing of it runs.
    // The statement is not in the cache yet, so it is finalized here.
    if (!OnlyBlanks(tail)) {
        sqlite3_finalize(st);
        raise(Jet(ErrCommandSyntax, QStringLiteral("Characters found after end of SQL statement."), "3142"));
    }
    m_statements.insert(sql, st);
    return st;
}

// Column sets are keyed by statement address. They must go too, since a later statement may get
// the same address and would be given the wrong columns.
void Connection::dropCachedStatements()
{
    newEpoch();
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
    m_columnSets.clear();
}

// A table name means that the statement carries the rowid as its first column, which is left out:
// 4 engine columns give 3 entries, and entry 0 is engine column 1. `origin` is filled only for
// columns read straight from that table; expressions and columns of other tables keep it empty.
std::shared_ptr<const ColumnSet> Connection::columnsOf(sqlite3_stmt* st, const QString& table)
{
    auto& known = m_columnSets[st];
    const int first = table.isEmpty() ? 0 : 1;
    const int n = sqlite3_column_count(st);
    // (A statement the engine prepared again after another program changed the table
    // may have other columns.)
    if (known && int(known->size()) + first == n)
        return known;
    std::vector<ColumnInfo> columns;
    columns.reserve(size_t(std::max(0, n - first)));
    for (int c = first; c < n; ++c) {
        ColumnInfo col;
        col.name = QString::fromUtf8(sqlite3_column_name(st, c));
        col.type = TypeFromDeclared(sqlite3_column_decltype(st, c));
        const char* from = sqlite3_column_table_name(st, c);
        const char* origin = sqlite3_column_origin_name(st, c);
        if (first && from && origin && table.compare(QString::fromUtf8(from), Qt::CaseInsensitive) == 0)
            col.origin = QString::fromUtf8(origin);
        columns.push_back(std::move(col));
    }
    known = std::make_shared<const ColumnSet>(std::move(columns));
    return known;
}

void Connection::loadSchema()
{
    m_schema = {};
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "SELECT m.name, m.type, p.name, p.type FROM sqlite_master m JOIN pragma_table_info(m.name) p "
        "WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite_%'";
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr);
    // rc is set back to OK after each row so that the loop goes on; it ends as DONE or as the
    // error. After a failed prepare the loop does not run, and finalizing the null statement does
    // nothing.
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto text = [&](int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); };
        const bool view = text(1) == QLatin1String("view");
        // A view's columns have no collation of their own to ask for.
        const char* collation = nullptr;
        if (!view)
            sqlite3_table_column_metadata(m_db, "main", reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                          reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), nullptr, &collation,
                                          nullptr, nullptr, nullptr);
        m_schema.addColumn(text(0), text(2), text(3), view, collation ? QString::fromUtf8(collation) : QString());
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        raiseEngine(rc, QString::fromLatin1(sql));
    // Set last: a load that failed midway is started afresh by the next prepare.
    m_schemaLoaded = true;
}

bool Connection::isView(const QString& table)
{
    if (!m_schemaLoaded)
        loadSchema();
    return m_schema.isView(table);
}

// A call of a saved query: its statement text and, in `all`, its arguments followed by
// `params`. False for an ordinary statement.
bool Connection::resolveSavedQuery(const QString& sql, const Parameters& params, QString* text, Parameters* all)
{
    jet::SavedQueryCall call;
    if (!jet::ParseSavedQueryCall(sql, &call))
        return false;
    // Relies on the schema having been loaded, which prepare does first. A saved query is looked
    // for before a table of the same name.
    if (m_schema.hasTable(QStringLiteral("MSysSavedQueries"))) {
        sqlite3_stmt* st = prepareNative(QStringLiteral("SELECT SqlText FROM MSysSavedQueries WHERE Name = ?"));
        BindStored(st, 1, QVariant(call.name));
        if (step(st, sql)) {
            *text = ReadColumn(st, 0).toString();
            sqlite3_reset(st);
            all->clear();
            // The call's own arguments take the first places: a call with 5 and a parameter "x"
            // binds 5 to the first mark and "x" to the second.
            for (const QVariant& a : call.args)
                all->push_back(ArgumentValue(a));
            all->insert(all->end(), params.begin(), params.end());
            return true;
        }
        sqlite3_reset(st);
    }
    // A bare table name without arguments reads the whole table.
    if (call.args.empty() && m_schema.hasTable(call.name)) {
        *text = QStringLiteral("SELECT * FROM [%1]").arg(call.name);
        *all = params;
        return true;
    }
    raise(Jet(ErrCommandSyntax, QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."), "3129"));
}

std::shared_ptr<const jet::Rewritten> Connection::rewritten(const QString& sql)
{
    // This already puts an empty entry into the cache, which is why a failed rewrite removes it
    // again.
    auto& cached = m_rewrites[sql];
    if (cached)
        return cached;
    try {
        cached = std::make_shared<const jet::Rewritten>(jet::Rewrite(sql, &m_schema));
    } catch (const jet::SqlError& e) {
        m_rewrites.remove(sql);
        raise({e.number, SourceJet, e.description, e.sqlState, 0, {}});
    }
    // The copy is needed because `cached` refers into the table cleared below. Statements already
    // prepared hold their rewrite by shared pointer and are not affected by the clearing.
    const auto result = cached;
    if (m_rewrites.size() > RewriteCacheLimit) {
        m_rewrites.clear();
        m_rewrites.insert(sql, result);
    }
    return result;
}

Connection::Prepared Connection::prepare(const QString& jetSql, const Parameters& params, bool withRowid)
{
    return prepare(jetSql, params, withRowid, static_cast<bool*>(nullptr));
}

// The quick way binds `params` alone and compares neither the text nor withRowid, so one `kept`
// belongs to one query. A saved query is never kept: its own arguments come before `params`, and
// its text is read from a table that may change.
Connection::Prepared Connection::prepare(const QString& jetSql, const Parameters& params, bool withRowid, KeptPrepared& kept)
{
    if (kept.prepared.stmt && kept.epoch == m_epoch && m_db) {
        sqlite3_reset(kept.prepared.stmt);
        bind(kept.prepared, params);
        return kept.prepared;
    }
    bool saved = false;
    Prepared p = prepare(jetSql, params, withRowid, &saved);
    kept = saved ? KeptPrepared() : KeptPrepared{p, m_epoch};
    return p;
}

Connection::Prepared Connection::prepare(const QString& jetSql, const Parameters& params, bool withRowid, bool* saved)
{
    if (!m_schemaLoaded)
        loadSchema();
    QString savedText;
    Parameters savedParams;
    const bool isSaved = resolveSavedQuery(jetSql, params, &savedText, &savedParams);
    if (saved)
        *saved = isSaved;
    const QString& sql = isSaved ? savedText : jetSql;
    Prepared p;
    p.info = rewritten(sql);
    const jet::Rewritten& info = *p.info;
    // Only a statement on one real table can carry the rowid, as a view has none. Otherwise
    // p.table stays empty and the plain text is used.
    const bool rowid = withRowid && !info.singleTable.isEmpty() && m_schema.hasTable(info.singleTable)
        && !m_schema.isView(info.singleTable);
    if (rowid)
        p.table = info.singleTable;
    p.native = rowid ? info.sqlWithRowid : info.sql;
    p.stmt = prepareNative(p.native);
    bind(p, isSaved ? savedParams : params);
    return p;
}

void Connection::bind(const Prepared& p, const Parameters& all)
{
    // Too many values are refused as well as too few. Each mark thus gets a new value, and none
    // left from an earlier run can slip in.
    if (sqlite3_bind_parameter_count(p.stmt) != int(all.size()))
        raise(Jet(ErrMissingParameter, QStringLiteral("No value given for one or more required parameters."), "3061"));
    const std::vector<bool>& dateParams = p.info->dateParams;
    // An error thrown while a value is converted or bound has not passed through raise; it is
    // caught and raised again so that m_errors lists it.
    try {
        for (size_t i = 0; i < all.size(); ++i)
            BindStored(p.stmt, int(i) + 1, ParameterStorage(all[i], i < dateParams.size() && dateParams[i]));
    } catch (const Error& e) {
        raise({e.number(), e.source(), e.description(), QString(), 0, {}});
    }
}

// Out of the cache the statement belongs to the caller, who must end with giveBack. The same text
// prepared meanwhile gets a statement of its own, and the new epoch stops a KeptPrepared from
// using this one.
Connection::Prepared Connection::takeOut(const QString& jetSql, const Parameters& params)
{
    Prepared p = prepare(jetSql, params);
    m_statements.remove(p.native);
    newEpoch();
    return p;
}

void Connection::giveBack(const Prepared& p)
{
    if (!p.stmt)
        return;
    sqlite3_reset(p.stmt);
    // Taken back only by the handle that made it, while the text has no other statement and there
    // is room. After Close, or a close and a new Open, the handles differ and the statement is
    // finalized below.
    if (m_db && sqlite3_db_handle(p.stmt) == m_db && !m_statements.contains(p.native)
        && m_statements.size() < StatementCacheLimit) {
        sqlite3_clear_bindings(p.stmt);
        m_statements.insert(p.native, p.stmt);
        return;
    }
    m_columnSets.remove(p.stmt);
    sqlite3_finalize(p.stmt);
    newEpoch();
}

// Returns false only when `between` asked to stop; with nothing to do it returns true without
// calling it. Inside a transaction the connection's own locks would keep the log from being cut,
// so nothing is tried.
bool CutBackLog(Connection& db, const std::function<bool()>& between)
{
    sqlite3* const handle = db.handle();
    if (!handle || !between || db.TransactionLevel() > 0 || !sqlite3_get_autocommit(handle))
        return true;
    const char* const file = sqlite3_db_filename(handle, "main");
    if (!file || !*file)
        return true;
    // sqlite3_filename_wal accepts only a name that came from the engine, so it gets `file` itself
    // and not a copy. Asking for the size does not open the log, which would endanger its locks.
    const QFileInfo log(QFile::decodeName(sqlite3_filename_wal(file)));
    if (!log.exists() || log.size() <= LongLogBytes)
        return true;
    const std::string path = file;
    const int waitMs = BusyTimeoutMs.load();
    // The worker's connection is its own: opened, used and closed on the worker's thread,
    // with nothing registered on it but the programs' busy wait (a checkpoint runs no trigger).
    auto worker = std::async(std::launch::async, [path, waitMs] {
        sqlite3* own = nullptr;
        if (sqlite3_open_v2(path.c_str(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
            WaitWhileBusy(own, waitMs);
            // The header read first opens the log; a busy file leaves it as it is.
            sqlite3_exec(own, "PRAGMA journal_size_limit=4194304; PRAGMA schema_version; PRAGMA wal_checkpoint(TRUNCATE);",
                         nullptr, nullptr, nullptr);
        }
        sqlite3_close_v2(own);
    });
    bool going = true;
    // `between` runs about every 50 ms and at least once. After it has returned false it is not
    // called again, but the loop still waits for the worker, whose checkpoint is not broken off.
    for (bool ended = false; !ended;) {
        ended = worker.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready;
        if (going)
            going = between();
    }
    worker.get();
    return going;
}

} // namespace ado
