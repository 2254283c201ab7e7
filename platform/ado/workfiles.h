#pragma once
// The engine's work files beside a database file (its -wal, its -shm, a -journal) are held
// to the rule of every file beside it (sharedfile.h), judged on the file the engine opened:
// a thin layer over the engine's own call that opens a file looks at each work file it
// opened, gives one this user made the database file's group and mode, and hands the engine
// one that is not believed as a file it cannot open. The engine then reads nothing from it
// and writes nothing to it, and the open of the database file fails with the engine's
// "cannot open"; the refused file is kept for the message that names it. A -wal that is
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

// Why the work file at `path` of the database file `file`, found there before the engine
// opens it, would not be believed; empty when it would be, or is not there. A look at the
// path, for the words of a refusal only: the file is judged on what the engine opens.
std::string WhyWorkFileNotBelieved(const std::string& file, const std::string& path);

} // namespace ado
