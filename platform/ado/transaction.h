#pragma once
// A transaction on a connection that rolls back unless committed: leaving the scope by a
// return or an exception undoes what was written in it. As the outermost transaction it
// takes the database's write lock at its first statement, so what it reads stays true
// until the commit.

#include <functional>

namespace ado {

class Connection;

class Transaction {
public:
    explicit Transaction(Connection& connection);
    // The outermost one waits for another program's write lock in short tries with
    // `between` called between them (Connection::BeginTrans); when `between` gives false,
    // nothing is begun (Begun() is false) and Commit does nothing.
    Transaction(Connection& connection, const std::function<bool()>& between);
    ~Transaction();
    bool Begun() const { return m_begun; }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Connection& m_connection;
    bool m_begun = true;
    bool m_done = false;
};

// While it lives, the connection's commits write the file's log without waiting for the disk
// to hold it (the engine's synchronous NORMAL; the connection's own setting again after): for
// writes of findings that are found again when lost, whose commit must not hold the window
// while the disk is busy with other work. What is committed stays in order: a power cut loses
// the last of them, never a write committed before them or one of another program, and the
// next commit that waits for the disk (any program's) makes them as safe as itself.
class UnflushedCommits {
public:
    explicit UnflushedCommits(Connection& connection);
    ~UnflushedCommits();
    UnflushedCommits(const UnflushedCommits&) = delete;
    UnflushedCommits& operator=(const UnflushedCommits&) = delete;

private:
    Connection& m_connection;
    int m_before = -1;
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
