#pragma once
// Every file beside a database file: the engine's own (its -wal, its -shm, a -journal) and
// the small ones the programs share (the turn between writers). One rule says whether such a
// file is believed, and it is judged on the file as opened (its descriptor), never on a look
// at its path before: a plain file of its own with one name, whose owner may write the
// database file. A file this user made is first given the database file's group and mode.
// A link is never opened through, and a file that is not believed is never used: nothing
// is read from it or written to it.
//
//   bool refused = false;
//   const int fd = ado::OpenSharedFile(databasePath, statePath, true, &refused);
//   if (fd < 0) return refused ? "not ours: not used" : strerror(errno);

#include <string>
#include <sys/stat.h>

namespace ado {

// Whether `a` and `b` are one file.
bool SameFile(const struct stat& a, const struct stat& b);

// Why the file `beside` is not believed beside the database file `db`, in the words of the
// message that refuses it; empty when it is believed: a plain file of its own with one name,
// whose owner may write the database file (this user, its owner, a member of its group where
// the group may write it, any user where any user may, the machine's administrator; a file
// of its group counts as a member's), and that no one else can write: its group's write only for the database file's
// group, everyone's only where everyone may write the database file.
std::string WhyNotBelieved(const struct stat& beside, const struct stat& db);
// Why a file beside the database file that is believed, but that this user may not open
// for reading and writing, is not used: in the words of the message that refuses it.
std::string WhyNotReached(const struct stat& beside);
inline bool SharedFileBelieved(const struct stat& beside, const struct stat& db)
{
    return WhyNotBelieved(beside, db).empty();
}

// The rule on the open file `fd` beside the database file `db`: a file this user owns is
// first given the database file's group and mode (for root its owner too). `*st` is the file
// as judged; the answer is WhyNotBelieved's.
std::string JudgeOpened(int fd, const struct stat& db, struct stat* st);

// Closes `fd`, a file `st` that was opened beside the database file `db` and is not used.
// One that may be the database file or its work files under another name (a second name, or
// the file itself) is kept open while the process lives: closing any descriptor of a file
// drops every lock the process holds on it, the engine's included (datafile.h).
void LetGo(int fd, const struct stat& st, const struct stat& db);

// Makes the file `path` beside the database file `db` whole: made under a name of its own,
// given the database file's group and mode, then given its name unless a file has that name
// by then. Another writer's program never finds it at its name with this user's mask (a mode
// it cannot open, which the engine would take for a file it may only read). The new file's
// descriptor (opened for reading and writing, with `flags`' O_CLOEXEC); -1 with errno EEXIST
// where a file has the name, or the error of the folder or of a file system that cannot name
// a file without replacing another.
int MakeWhole(const std::string& path, const struct stat& db, int flags);

// Opens for reading and writing the shared file `path` of the database file `file`; makes it
// when `make` (with the database file's group and mode, which the user's mask may have cut).
// A file of another writer of the database file that this user cannot use (a narrower mode,
// or one that lets in more than the database file does) is replaced when `make`, where the
// folder lets him: by a file of his own, renamed over it. -1 when it cannot be opened (errno
// says why) or is not believed: `*refused` then says whether something is there that is not
// believed (a link, a folder, the database file itself, a file of one who may not write the
// database file, a file the folder does not let this user replace).
int OpenSharedFile(const std::string& file, const std::string& path, bool make, bool* refused);

} // namespace ado
