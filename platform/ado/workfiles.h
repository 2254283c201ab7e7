#pragma once
// The engine's work files beside a database file (its -wal, its -shm, a -journal) are held
// to the rule of every file beside it (sharedfile.h), judged on the file the engine opened:
// a thin layer over the engine's own call that opens a file looks at each work file it
// opened, gives one this user made the database file's group and mode, and hands the engine
// one that is not believed as a file it cannot open. The engine then reads nothing from it
// and writes nothing to it, and the open of the database file fails with the engine's
// "cannot open"; the refused file is kept for the message that names it. So is a work file
// the system does not let the engine open, whatever its error says (a link, a folder,
// another user's file in a folder anyone may write, a file this user may not read or
// write): what is found at its name is named, never left to the engine's "read-only" or
// "cannot open" of the database file. A -wal that is
// believed may hold committed work of a clerk's program that was cut off: the engine reads
// it as its own, and nothing here removes or empties it.

#include <optional>
#include <string>

namespace ado {

// Sets the layer under the engine, once in the process, before its first open of a file;
// false when the engine's file layer does not let it (no work file can then be judged, and
// no database file may be opened).
bool GuardWorkFiles();

// A work file the layer refused: its path, and why (the message's words, WhyNotBelieved).
struct RefusedWorkFile {
    std::string path;
    std::string why;
};

// The work file that the layer last refused in this thread, taken (a later call answers
// nothing until another is refused). An open of a database file takes it before it begins
// and again when the engine fails, to name the file.
std::optional<RefusedWorkFile> TakeRefusedWorkFile();

// The work file of the database file `file` behind a failed engine call on it, for the
// words of its error: the one the layer last refused in this thread when it is `file`'s
// (taken), else the first of its -wal, -shm and -journal that would not be used
// (WhyWorkFileNotBelieved). None when every work file there would be used.
std::optional<RefusedWorkFile> RefusedWorkFileOf(const std::string& file);

// Why the work file at `path` of the database file `file`, found there before the engine
// opens it, would not be used: not believed (a link, a folder, a pipe, another user's file),
// or believed but a file this user may not open for reading and writing; empty when it
// would be used, or is not there. A look at the path, for the words of a refusal only: the
// file is judged on what the engine opens.
std::string WhyWorkFileNotBelieved(const std::string& file, const std::string& path);

} // namespace ado
