#pragma once
// How a connection waits while another connection holds the lock that a statement needs,
// and how the programs on one file take turns at its write lock.

struct sqlite3;

namespace ado {

// Tries the statement again until the lock is free or timeoutMs have gone by, then lets
// it fail as locked. The waiting connection says so to every program on the file (in the
// file's turn, a small file `<file>-turn` beside it with its owner, group and mode, which
// only those who may write the file can make or change) and sleeps until the next commit
// of any of them, or its pause ends: half a millisecond at first, growing to 100 ms while a
// lock stays held for long (never longer than the engine's own busy wait sleeps), so that a
// program waiting costs next to no processor time. Also wakes the file's waiters after each
// of this connection's commits. A turn cut short, replaced, removed or filled with garbage
// costs at most the engine's own wait; a turn removed or replaced is noticed within 100 ms.
void WaitWhileBusy(sqlite3* db, int timeoutMs);

// While one lives, every busy wait of this thread gives up after `milliseconds` at most (or
// at its connection's time-out, whichever comes first): a caller that tries again itself,
// doing other work between its tries (the window's events), keeps each try short.
class ShortWaits {
public:
    explicit ShortWaits(int milliseconds);
    ~ShortWaits();
    ShortWaits(const ShortWaits&) = delete;
    ShortWaits& operator=(const ShortWaits&) = delete;

private:
    int m_before;
};

// Before a connection begins a transaction: when another program's writer waits for the
// lock (a punch at the gate while the month is generated or the payroll runs), lets it
// have the lock first and waits until it has committed (250 ms at most; a turn given in
// full with no commit coming of it is not given again for a second). A long job that
// commits record after record would otherwise take the lock again before the waiter's
// next try.
void GiveWaitingWriterItsTurn(sqlite3* db);

// After a transaction of the connection was rolled back: what a commit does for the file's
// turn (a writer that had waited and said so takes its word back, so that no long job waits
// for its commit).
void EndTurnWithoutCommit(sqlite3* db);

// Before a database file is deleted for good (a test's or a benchmark's temporary file):
// removes the file's turn, if it has one, so that none is left behind for a file that is gone.
void RemoveTurn(const char* file);

} // namespace ado
