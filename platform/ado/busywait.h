#pragma once
// How a connection waits while another connection holds the lock that a statement needs.

struct sqlite3;

namespace ado {

// Tries the statement again every half millisecond until the lock is free or timeoutMs
// have gone by, then lets it fail as locked. A program that commits one record after
// another (the payroll run, the attendance generation, a list's save) leaves the write
// lock free only in the short moments between two commits; a waiter that sleeps longer
// and longer between its tries, as the engine's own busy wait does (up to 100 ms), would
// seldom try in such a moment and could wait seconds for one punch.
void WaitWhileBusy(sqlite3* db, int timeoutMs);

} // namespace ado
