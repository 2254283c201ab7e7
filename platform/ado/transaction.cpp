#include "transaction.h"

#include "connection.h"

#include <exception>
#include <sqlite3.h>

namespace ado {

Transaction::Transaction(Connection& connection) : m_connection(connection) { m_connection.BeginTrans(); }

Transaction::Transaction(Connection& connection, const std::function<bool()>& between)
    : m_connection(connection), m_begun(connection.BeginTrans(between)), m_done(!m_begun)
{
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_connection.RollbackTrans();
    } catch (const std::exception&) {
        // The error that ended the scope is the one to report.
    }
}

void Transaction::Commit()
{
    if (!m_begun)
        return;
    m_connection.CommitTrans();
    m_done = true;
}

UnflushedCommits::UnflushedCommits(Connection& connection) : m_connection(connection)
{
    sqlite3* db = m_connection.handle();
    sqlite3_stmt* st = nullptr;
    if (db && sqlite3_prepare_v2(db, "PRAGMA synchronous", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        m_before = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    // NORMAL is 1: only a setting that waits for the disk longer is changed.
    if (m_before > 1)
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
}

UnflushedCommits::~UnflushedCommits()
{
    if (m_before > 1)
        sqlite3_exec(m_connection.handle(),
                     QStringLiteral("PRAGMA synchronous=%1").arg(m_before).toUtf8().constData(), nullptr, nullptr, nullptr);
}

ReadSnapshot::ReadSnapshot(Connection& connection) : m_connection(connection)
{
    sqlite3* db = m_connection.handle();
    if (db && m_connection.TransactionLevel() == 0 && sqlite3_get_autocommit(db))
        m_begun = sqlite3_exec(db, "BEGIN DEFERRED", nullptr, nullptr, nullptr) == SQLITE_OK;
}

ReadSnapshot::~ReadSnapshot()
{
    // Nothing was written in it: ending it only lets go of the snapshot.
    if (m_begun && sqlite3_get_autocommit(m_connection.handle()) == 0)
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace ado
