#pragma once
// The small files the programs share beside a database file besides the engine's own (the
// turn between writers, the long jobs' run lock): each lives beside the file with the
// database file's owner, group and mode, is opened without following a link, is checked
// before it is believed, and is changed in mode only when it is the programs' own plain
// file. A link, a folder or a file another user planted there is never opened through, and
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
// own that only those who may write the database file can write: made by this user, by the
// database file's owner, or for the database file's group by one of its writers; writable
// by no one else.
bool SharedFileBelieved(const struct stat& shared, const struct stat& db);

// Opens for reading and writing the shared file `path` of the database file `file`; makes it
// when `make` (with the database file's group and mode, which the user's mask may have cut).
// -1 when it cannot be opened (errno says why) or is not believed: `*refused` then says
// whether something is there that is not believed (a link, a folder, the database file
// itself, another user's file).
int OpenSharedFile(const std::string& file, const std::string& path, bool make, bool* refused);

} // namespace ado
