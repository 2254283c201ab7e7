#pragma once
// What the engine's result codes and the state of the database file mean to the user: the
// one place where each failure becomes its message. The README's section on the data file
// explains each message and what to do about it.

#include "ado/errors.h"

#include <QString>
#include <functional>

struct sqlite3;

namespace ado {

// States of the database file that stop the programs from working on it.
enum class FileProblem {
    ReadOnlyFile,     // the database file itself cannot be written by this user (a file beside it: WorkFileRefused)
    ReadOnlyFolder,   // its folder cannot be written: the -wal/-shm files cannot be made
    WorkFileRefused,  // a -wal, -shm or -journal beside it is not used: not believed (sharedfile.h), or one
                      // this user may not open for reading and writing
    Empty,            // 0 bytes, or a database without tables
    DataInLog,        // 0 bytes, while its -wal beside it still holds data
    NotADatabase,     // some other file under the database's name
    Truncated,        // shorter than its own header says
    Damaged,          // fails the engine's quick check at the open: not used
    DamagedAtRead,    // opened, then a read met a page the engine finds damaged: that step failed
    DamagedFoundByCheck,   // the whole-file check in the background found damage: in use, told once
    DiskFull,         // no room left on the disk for the engine's writes
    NewerLayout,      // made by a later version of the programs
    UnknownLayout,    // tables that are not those of any layout of this suite
    UpgradeRefused,   // the upgrade to this version's layout cannot be made (detail says why)
    UpgradeUnderway,  // another program holds the file while it upgrades it (or writes it): try again
    CannotOpen,       // the engine cannot open the file for another reason
};

// The error of a file problem; `file` is the path as the message shows it, `detail` what
// the check found (the damage, the sizes, the layouts, the duplicates).
ErrorEntry FileError(FileProblem problem, const QString& file, const QString& detail = QString(), int native = 0);

// The error of a failed engine call `rc` on `db` (which may be null): constraint, lock,
// read-only, disk-full, damage and SQL errors each in the provider's words (damage as met
// by a read of an opened file; the open's checks tell their own). `sql` is the
// statement shown by syntax errors; `file` the database file named by file errors.
ErrorEntry EngineError(sqlite3* db, int rc, const QString& sql, const QString& file = QString());

// What the user was doing when the engine's error came; it names what to do again.
enum class Doing { Save, Punch, Other };

// The programs' own words for an engine error the user can act on, or an empty text where
// the provider's message stays: another program's lock waited out in vain ("Data sedang
// dipakai program lain. ..."), a full disk in a long job's step (Doing::Other: "Disk tempat file data penuh ..."), and a duplicate key naming its fields and the values the
// record holds in them, "kosong" for an empty one (`valueOf` gives a column's value; without
// it a duplicate keeps the provider's message). `field`, when given, is set to the first column of a duplicate.
QString InProgramWords(const ErrorEntry& e, Doing doing, const std::function<QString(const QString& column)>& valueOf = {},
                       QString* field = nullptr);

// Whether a failed engine call ran out of disk space (the engine's own code, or the
// system's error number behind an I/O error).
bool IsDiskFull(sqlite3* db, int rc);

} // namespace ado
