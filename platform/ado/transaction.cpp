#include "transaction.h"

#include "connection.h"

#include <exception>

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

} // namespace ado
