#pragma once
// The verdict on a database file as a program opens it: whether it can be written, is a
// whole, sound database of this suite and holds tables. Each check runs before anything is
// written to the file, so a refused file stays as it was.

#include "ado/errors.h"

#include <QString>
#include <optional>

struct sqlite3;

namespace ado {

// Before the engine opens the file: the file, its folder and its -wal/-shm files can be
// written; it is not empty; it begins as a database and is as long as its header says.
std::optional<ErrorEntry> CheckFileBeforeOpen(const QString& path, const QString& shown);

// After the engine opened it and before anything is written: not opened read-only, passes
// the engine's quick check, holds tables. The quick check reads the whole file, so it runs
// at the first open of a file in a process (the program's start), not at the further opens
// of the reports and long jobs.
std::optional<ErrorEntry> CheckOpenedFile(sqlite3* db, const QString& path, const QString& shown);

} // namespace ado
