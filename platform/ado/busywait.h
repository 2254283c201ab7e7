#pragma once
// How a connection waits while another connection holds the lock that a statement needs.

struct sqlite3;

namespace ado {

// Tries the statement again until the lock is free or timeoutMs have gone by, then lets
// it fail as locked. A program that commits one record after another (the payroll run,
// the attendance generation, a list's save) leaves the write lock free only in the short
// moments between two commits, so the first tries come every half millisecond; a wait
// that goes on (a lock held for seconds) tries every 5 ms, so that a program waiting
// costs next to no processor time. The engine's own busy wait, which sleeps up to 100 ms
// between tries, would seldom try in such a moment and could keep one punch waiting
// seconds.
void WaitWhileBusy(sqlite3* db, int timeoutMs);

} // namespace ado
