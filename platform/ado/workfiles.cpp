#include "workfiles.h"

#include "sharedfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ado {

namespace {

using OpenCall = int (*)(const char*, int, int);
OpenCall engineOpen = nullptr;

thread_local std::optional<RefusedWorkFile> refused;

// The database file of the work file `path`: its name without the work file's ending; empty
// for a file of any other name.
std::string DatabaseOf(const char* path)
{
    const size_t length = std::strlen(path);
    for (const char* ending : {"-wal", "-shm", "-journal"}) {
        const size_t n = std::strlen(ending);
        if (length > n && std::strcmp(path + length - n, ending) == 0)
            return std::string(path, length - n);
    }
    return std::string();
}

int Refuse(const char* path, std::string why)
{
    refused = RefusedWorkFile{path, std::move(why)};
    errno = EPERM;
    return -1;
}

// Why the file `st` found at `path` beside the database file `db` is not used, in the words
// of the refusal; empty when it would be. This user's own plain file is given the database
// file's group and mode as it is opened, so only whether he may open it counts.
std::string WhyFoundNotUsed(const char* path, const struct stat& st, const struct stat& db)
{
    const bool own = S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == geteuid() && !SameFile(st, db);
    if (!own)
        if (std::string why = WhyNotBelieved(st, db); !why.empty())
            return why;
    if (S_ISREG(st.st_mode) && ::faccessat(AT_FDCWD, path, R_OK | W_OK, AT_EACCESS) != 0 && errno == EACCES)
        return WhyNotReached(st);
    return std::string();
}

// Why the engine's open of the work file `path` of the database file `db` failed with
// `error`, in the words of the refusal: whatever the system answered (a link, a folder, a
// file of another user's or one this user may not open), what is found there is named.
// Empty where nothing is there, or for a file that would be used: the engine's own error
// (a folder it may not write, no room, too many files) tells it.
std::string WhyNotOpened(const char* path, const struct stat& db, int error)
{
    struct stat st {};
    if (::lstat(path, &st) != 0) {
        if (error != ELOOP)
            return std::string();
        st.st_mode = S_IFLNK;   // a link, gone again since
    }
    return WhyFoundNotUsed(path, st, db);
}

// The engine's call that opens a file. A work file is opened without following a link and
// without waiting on a fifo, then judged; the file of a name that is no work file, and a
// work file of a database file that is not there, are opened as the engine asks.
int OpenJudged(const char* path, int flags, int mode)
{
    const std::string file = DatabaseOf(path);
    struct stat db {};
    if (file.empty() || ::stat(file.c_str(), &db) != 0)
        return engineOpen(path, flags, mode);
    // A work file the engine makes appears at its name whole: another clerk's program that
    // opens it that instant can write it (it would otherwise only read the database file).
    struct stat there {};
    if ((flags & O_CREAT) && ::lstat(path, &there) != 0 && errno == ENOENT) {
        const int made = MakeWhole(path, db, flags);
        if (made >= 0)
            return made;
    }
    const int fd = engineOpen(path, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, mode);
    if (fd < 0) {
        const int error = errno;
        if (std::string why = WhyNotOpened(path, db, error); !why.empty())
            return Refuse(path, std::move(why));
        errno = error;
        return fd;
    }
    struct stat st {};
    std::string why = JudgeOpened(fd, db, &st);
    if (!why.empty()) {
        LetGo(fd, st, db);
        return Refuse(path, std::move(why));
    }
    if (!(flags & O_NONBLOCK))
        (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

bool GuardWorkFiles()
{
    static std::once_flag once;
    static bool guarded = false;
    std::call_once(once, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall)
            return;
        engineOpen = reinterpret_cast<OpenCall>(vfs->xGetSystemCall(vfs, "open"));
        guarded = engineOpen
            && vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&OpenJudged)) == SQLITE_OK;
    });
    return guarded;
}

std::optional<RefusedWorkFile> TakeRefusedWorkFile()
{
    return std::exchange(refused, std::nullopt);
}

std::optional<RefusedWorkFile> RefusedWorkFileOf(const std::string& file)
{
    if (refused && DatabaseOf(refused->path.c_str()) == file)
        return TakeRefusedWorkFile();
    for (const char* ending : {"-wal", "-shm", "-journal"})
        if (std::string why = WhyWorkFileNotBelieved(file, file + ending); !why.empty())
            return RefusedWorkFile{file + ending, std::move(why)};
    return std::nullopt;
}

std::string WhyWorkFileNotBelieved(const std::string& file, const std::string& path)
{
    struct stat st {}, db {};
    if (::lstat(path.c_str(), &st) != 0 || ::stat(file.c_str(), &db) != 0)
        return std::string();
    return WhyFoundNotUsed(path.c_str(), st, db);
}

} // namespace ado
