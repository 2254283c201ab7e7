#include "transaction.h"

#include "connection.h"

#include <exception>
#include <sqlite3.h>

namespace ado {

Transaction::Transaction(Connection& connection) : m_connection(connection) { m_connection.BeginTrans(); }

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
    m_connection.CommitTrans();
    m_done = true;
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
