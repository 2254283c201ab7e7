#pragma once
#include <QString>

namespace ado {

// Creates the database file `dbPath` from the SQL script `schemaPath` when `dbPath` is
// absent or empty: a file of 0 bytes, or a database without tables, counts as absent. A
// file that holds anything else (data, or something that is no database) is never opened
// for writing. The script runs in one transaction on a temporary file that is renamed into
// place only when it succeeded, so a failed run leaves nothing behind. The new file is
// readable and writable by its owner only, and carries the newest layout number. Returns
// Failed with `error` set on failure.
enum class CreateResult { Created, AlreadyThere, Failed };
CreateResult CreateDatabaseFile(const QString& schemaPath, const QString& dbPath, QString* error = nullptr);

} // namespace ado
