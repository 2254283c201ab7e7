#pragma once
// A transaction on a connection that rolls back unless committed: leaving the scope by a
// return or an exception undoes what was written in it. As the outermost transaction it
// takes the database's write lock at its first statement, so what it reads stays true
// until the commit.

namespace ado {

class Connection;

class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Connection& m_connection;
    bool m_done = false;
};

} // namespace ado
