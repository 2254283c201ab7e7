#pragma once
#include <QString>

namespace ado {

// Creates the database file `dbPath` from the SQL script `schemaPath` when `dbPath` is
// absent. An existing file is never opened for writing. The script runs in one
// transaction on a temporary file that is renamed into place only when it succeeded,
// so a failed run leaves nothing behind. Returns false with `error` set on failure.
enum class CreateResult { Created, AlreadyThere, Failed };
CreateResult CreateDatabaseFile(const QString& schemaPath, const QString& dbPath, QString* error = nullptr);

} // namespace ado
