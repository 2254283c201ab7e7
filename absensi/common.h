#pragma once
// The terminal's connection and its start-up: the one database connection, a transaction
// on it, and the checks before the main window shows (skin pictures, country, database).

#include "ado/connection.h"
#include "ado/transaction.h"

#include <QString>

namespace pindalo {

// ---- the connection ---------------------------------------------------------

// The terminal's one connection, or nullptr before OpenConnection created it.
ado::Connection* TerminalConnection();
// The connection itself, raising when there is none.
ado::Connection& Db();
// Creates and opens the connection once per run; false after showing the error.
bool OpenConnection();
// The connection string OpenConnection uses for the program folder.
QString TerminalConnectionString();
// Lets the connection go (program end; tests between their databases).
void CloseTerminalConnection();

// A transaction on the terminal's connection that rolls back unless committed.
class DbTransaction : public ado::Transaction {
public:
    DbTransaction() : ado::Transaction(Db()) {}
};

// ---- start-up ---------------------------------------------------------------

// True when the country of the user's regional settings is the United States.
bool IsRegionalSettingUS();

// The checks before the main window shows: pictures, country, database.
bool StartUp();
// Keeps memory the program frees for its own later use instead of handing it back to the
// system: the day grid reads and frees a few megabytes at every refresh, and taking them
// from the system again each time costs more than the rest of the refresh.
void KeepFreedMemory();

} // namespace pindalo
