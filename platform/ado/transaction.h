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

// Reads that see one state of the file: while it lives, the connection's reads outside any
// transaction of its own come from one snapshot of the file, whatever other programs commit
// meanwhile (a read transaction of the engine, which holds no write lock). Inside a
// transaction of the connection it does nothing: that one already reads one state.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Connection& connection);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    Connection& m_connection;
    bool m_begun = false;
};

} // namespace ado
