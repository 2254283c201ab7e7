#pragma once
// The small files the programs share beside a database file besides the engine's own (the
// turn between writers, the long jobs' run lock): each lives beside the file with the
// database file's owner, group and mode, is opened without following a link, is checked
// before it is believed, and is changed in mode only when it is the programs' own plain
// file; one of another writer that this user cannot use is replaced, never written through.
// A link, a folder or a file another user planted there is never opened through, and
// nothing outside the folder is touched.
//
//   bool refused = false;
//   const int fd = ado::OpenSharedFile(databasePath, statePath, true, &refused);
//   if (fd < 0) return refused ? "not ours: not used" : strerror(errno);

#include <string>
#include <sys/stat.h>

namespace ado {

// Whether `a` and `b` are one file.
bool SameFile(const struct stat& a, const struct stat& b);

// Whether a shared file `shared` is believed for the database file `db`: a plain file of its
// own with one name, whose owner may write the database file (this user, its owner, a
// member of its group where the group may write it, any user where any user may; a file of
// its group counts as a member's), and that no one else can write: its group's write only
// for the database file's group, everyone's only where everyone may write the database file.
bool SharedFileBelieved(const struct stat& shared, const struct stat& db);

// Whether the open file `fd` is still the one at `path` (not replaced nor removed since).
// A holder of a lock asks it once the lock is taken: a lock on a file replaced meanwhile
// holds no one off.
bool NamedBy(int fd, const std::string& path);

// Opens for reading and writing the shared file `path` of the database file `file`; makes it
// when `make` (with the database file's group and mode, which the user's mask may have cut).
// A file of another writer of the database file that this user cannot use (a narrower mode,
// or one that lets in more than the database file does) is replaced when `make`, where the
// folder lets him: by a file of his own, renamed over it; not while a program holds a lock
// on it (-1, errno EBUSY). -1 when it cannot be opened (errno says why) or is not believed:
// `*refused` then says whether something is there that is not believed (a link, a folder,
// the database file itself, a file of one who may not write the database file, a file the
// folder does not let this user replace).
int OpenSharedFile(const std::string& file, const std::string& path, bool make, bool* refused);

} // namespace ado
