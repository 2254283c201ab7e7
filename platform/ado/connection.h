#pragma once
// The database connection: opened by connection string on the SQLite file that the
// "Data Source" names, with nested transactions, statements in the Jet dialect (see
// jetsql.h) with bound parameters, saved queries by name, and the error list of the
// latest failed operation.

#include "ado/errors.h"
#include "ado/jetsql.h"
#include "ado/storage.h"
#include "variant/variant.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

enum CursorLocationEnum { adUseServer = 2, adUseClient = 3 };
enum CursorTypeEnum { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockTypeEnum { adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };
enum CommandTypeEnum { adCmdUnspecified = -1, adCmdText = 1, adCmdTable = 2, adCmdStoredProc = 4, adCmdUnknown = 8 };
enum AffectEnum { adAffectCurrent = 1 };

// Values for the "?" of a statement, in order.
using Parameters = std::vector<variant::Variant>;

// Text made safe to stand between single quotes in a statement: "it's" -> "'it''s'".
// The one helper for every SQL fragment built from user-typed text.
QString QuoteText(const QString& text);
// A date as a Jet date literal: "#2024-01-31 08:05:00#".
QString DateLiteral(const variant::Variant& date);

// The full connection string the programs build for a database file: the Jet provider,
// the Admin user, `dataSource`, shared mode and the provider's other options.
QString JetConnectionString(const QString& dataSource);

// How long a statement of a connection opened from now on waits for another program's lock
// before it fails as locked: 10 s in the programs; tests shorten it to see the failure.
void SetBusyTimeout(int milliseconds);

// The columns of a statement's rows, worked out once per prepared statement: each one's
// name, field type and the table column a record set writes it to, with lookup by name.
struct ColumnInfo {
    QString name;
    ColumnType type;
    QString origin;       // the table column it writes to; empty when it cannot be written
};

class ColumnSet {
public:
    explicit ColumnSet(std::vector<ColumnInfo> columns);
    const std::vector<ColumnInfo>& columns() const { return m_columns; }
    size_t size() const { return m_columns.size(); }
    const ColumnInfo& operator[](size_t i) const { return m_columns[i]; }
    // The first column of that name, without case; -1 when none.
    int indexOf(const QString& name) const;
    // A statement text that record sets over these columns write their table with, made by
    // `make` the first time `key` is asked for.
    template <class Make>
    const QString& writeText(const QByteArray& key, Make make) const
    {
        auto it = m_writeTexts.find(key);
        if (it == m_writeTexts.end())
            it = m_writeTexts.insert(key, make());
        return *it;
    }

    // The positions of a reader's fields among these columns, worked out by `make` the
    // first time the reader (`owner`) asks.
    template <class Make>
    const std::vector<int>& positionsFor(const void* owner, Make make) const
    {
        auto it = m_positions.find(owner);
        if (it == m_positions.end())
            it = m_positions.insert(owner, make());
        return *it;
    }

    // What a writer (`owner`) works out once for these columns, made by `make` the first time
    // it asks; one kind of thing per owner.
    template <class Make>
    const auto& keptFor(const void* owner, Make make) const
    {
        using Kept = decltype(make());
        auto it = m_kept.find(owner);
        if (it == m_kept.end())
            it = m_kept.insert(owner, std::make_shared<const Kept>(make()));
        return *static_cast<const Kept*>(it->get());
    }

private:
    mutable QHash<QByteArray, QString> m_writeTexts;
    mutable QHash<const void*, std::vector<int>> m_positions;
    mutable QHash<const void*, std::shared_ptr<const void>> m_kept;
    std::vector<ColumnInfo> m_columns;
    QHash<QString, int> m_exact;    // names as the statement gives them
    QHash<QString, int> m_folded;   // case-folded names
};

// A statement one caller prepares over and over (once for every employee of a run): found
// again by the connection without its text looked up, while the connection still keeps it.
struct KeptStatement {
    sqlite3_stmt* stmt = nullptr;
    quint64 epoch = 0;   // the connection's cache as it was when kept
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int CursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(int location) { m_cursorLocation = location; }
    // The string given to Open (or set before it).
    QString ConnectionString() const { return m_connectionString; }
    void setConnectionString(const QString& s) { m_connectionString = s; }
    int State() const { return m_db ? adStateOpen : adStateClosed; }
    // The database file the connection works on (after Open).
    QString DataSource() const { return m_dataSource; }
    // The copy of the file made before this connection's Open upgraded it to the newest
    // layout; empty when the file was at the newest layout already.
    QString UpgradeBackup() const { return m_upgradeBackup; }

    // Opens the file that the string's "Data Source" names ('\' taken as '/'); the other
    // Jet keys are accepted. An empty string uses ConnectionString(). User and password
    // are those of the engine's default user and are not checked. A missing file is an
    // error and no file is created.
    void Open(const QString& connectionString = QString(), const QString& userId = QString(),
              const QString& password = QString(), int options = -1);
    void Close();

    // Nested transactions: returns the new level (1 for the outermost).
    int BeginTrans();
    // The outermost transaction begun as BeginTrans begins it, its wait for another program's
    // write lock cut into tries of TryForLockMs: `between` is called after each try the lock
    // was not had in (the caller's window takes its events there); false gives up, and the
    // call gives false with nothing begun. The tries together wait as long as one wait of
    // the connection would (its busy time-out), then the begin fails as locked.
    bool BeginTrans(const std::function<bool()>& between);
    static constexpr int TryForLockMs = 100;
    void CommitTrans();
    void RollbackTrans();
    int TransactionLevel() const { return m_level; }

    // Runs a statement (or a saved query by name, "sp_x 'arg'"); returns the rows changed.
    long long Execute(const QString& sql, const Parameters& params = {}, int options = -1);

    const ado::Errors& Errors() const { return m_errors; }

    // ---- for Recordset ----
    struct Prepared {
        sqlite3_stmt* stmt = nullptr;
        std::shared_ptr<const jet::Rewritten> info;
        QString table;   // with the row id asked for and given as the first column: its table
        QString native;  // the SQLite text prepared
    };
    // Rewrites, prepares (cached) and binds a statement; the statement is reset and ready.
    // `withRowid`: a plain single-table SELECT gets the row id as its first column.
    Prepared prepare(const QString& jetSql, const Parameters& params, bool withRowid = false);
    // The same for a caller that keeps what it prepared between its uses of one text (see
    // KeptStatement): rewritten and looked up again only when the connection has let go of
    // the statement or its layout changed meanwhile; a saved query's call every time.
    struct KeptPrepared {
        Prepared prepared;
        quint64 epoch = 0;
    };
    Prepared prepare(const QString& jetSql, const Parameters& params, bool withRowid, KeptPrepared& kept);
    // The columns of a prepared statement's rows (after the row id when `table` names the
    // table it was added for), worked out once per statement.
    std::shared_ptr<const ColumnSet> columnsOf(sqlite3_stmt* st, const QString& table);
    // prepare for a reader that steps the statement over a while, between other work on the
    // connection: the statement leaves the cache until giveBack, so no other use of the
    // same text resets it meanwhile (that use prepares one of its own).
    Prepared takeOut(const QString& jetSql, const Parameters& params);
    // Ends takeOut: the statement goes back to the cache, or is finalized when the cache
    // holds one for that text by now or the connection has closed since.
    void giveBack(const Prepared& p);
    // Prepares SQLite text as it is (cached), bound to the stored values.
    sqlite3_stmt* prepareNative(const QString& sql);
    // The same for a caller that keeps the statement in `kept` between its uses: `sql` is
    // looked up again only when the connection has let go of it meanwhile. The statement is
    // reset, its values left bound: the caller binds them all.
    sqlite3_stmt* prepareNative(const QString& sql, KeptStatement& kept);
    // Steps a statement; raises the engine's error (filling Errors) when it fails.
    bool step(sqlite3_stmt* st, const QString& sqlForErrors);
    // Starts a new operation: the error list is cleared; raises when the connection is closed.
    void beginOperation(const QString& source = SourceConnection);
    // Records the error as the latest failed operation and raises it.
    [[noreturn]] void raise(const ErrorEntry& e);
    [[noreturn]] void raiseEngine(int rc, const QString& sql);
    bool isView(const QString& table);
    sqlite3* handle() const { return m_db; }
    // Changes whenever the connection lets go of the statements it keeps or of what it knows
    // of the file's tables (a new open, a full cache, a table made or changed by it).
    quint64 epoch() const { return m_epoch; }
    // Valid while the connection stays open; a record set holds a weak copy.
    std::weak_ptr<void> openToken() const { return m_openToken; }

private:
    void loadSchema();
    void dropCachedStatements();
    void schemaChanged();
    bool resolveSavedQuery(const QString& sql, const Parameters& params, QString* text, Parameters* all);
    std::shared_ptr<const jet::Rewritten> rewritten(const QString& sql);
    Prepared prepare(const QString& jetSql, const Parameters& params, bool withRowid, bool* saved);
    void bind(const Prepared& p, const Parameters& all);
    // Runs a statement that opens or closes a transaction, prepared once (and kept in `kept`,
    // the outermost transaction's begin and commit, which every save runs); the engine's code.
    int transactionStatement(const QString& sql, KeptStatement* kept);

    sqlite3* m_db = nullptr;
    int m_cursorLocation = adUseServer;
    QString m_connectionString;
    QString m_dataSource;
    QString m_upgradeBackup;
    int m_level = 0;
    int m_busyTimeoutMs = 0;   // a statement's busy wait, as set at the open
    ado::Errors m_errors;
    jet::SchemaInfo m_schema;
    bool m_schemaLoaded = false;
    QHash<QString, std::shared_ptr<const jet::Rewritten>> m_rewrites;
    QHash<QString, sqlite3_stmt*> m_statements;
    QHash<sqlite3_stmt*, std::shared_ptr<const ColumnSet>> m_columnSets;
    std::shared_ptr<int> m_openToken;
    // Changes whenever a statement may leave the cache (and with every connection), so a
    // KeptStatement of another time or another connection is never taken for valid.
    quint64 m_epoch = 0;
    void newEpoch();
    KeptStatement m_begin, m_commit;   // BEGIN IMMEDIATE and COMMIT (transactionStatement)
};

// After another program's VACUUM the file's log is as big as the file, and the next commit
// of a connection cuts it back to the connection's limit (4 MB) in one system call while it
// holds the write lock: seconds for a log of some GB, the window frozen. Called outside any
// transaction of `db` when the log beside its file is larger than LongLogBytes: a worker
// thread checks the log into the file and cuts it back, on a connection of its own opened
// and closed there, while this thread calls `between` about every 50 ms (at least once)
// until the worker ends. Does nothing (no thread) for a smaller log, inside a transaction or
// without `between`. A file busy past the connection's wait (another program reading an
// older state of it) keeps its log; the next commit then cuts it as before. False when
// `between` said to stop (the worker is waited for all the same, without more calls).
constexpr long long LongLogBytes = 64LL << 20;
bool CutBackLog(Connection& db, const std::function<bool()>& between);

} // namespace ado
