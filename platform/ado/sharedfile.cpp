#include "sharedfile.h"

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

namespace ado {

namespace {

// The name of the user `uid`, with his number; the number alone for one the system does
// not know.
std::string UserName(uid_t uid)
{
    std::vector<char> buffer(16384);
    passwd pw {};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) == 0 && found)
        return std::string(pw.pw_name) + " (" + std::to_string(uid) + ")";
    return std::to_string(uid);
}

// Whether the user `uid` belongs to the group `gid`, by the system's user database; false
// for a user it does not know.
bool MemberOf(uid_t uid, gid_t gid)
{
    std::vector<char> buffer(16384);
    passwd pw {};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) != 0 || !found)
        return false;
    if (pw.pw_gid == gid)
        return true;
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) {
        groups.resize(size_t(count));
        if (getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0)
            return false;
    }
    for (int i = 0; i < count; ++i)
        if (groups[size_t(i)] == gid)
            return true;
    return false;
}

// Whether the owner of `beside` may write the database file `db`: this user, the file's
// owner, a member of its group where the group may write it, anyone where anyone may (and
// the machine's administrator, who may write any file). A file of the database file's group
// counts as made by one of its members.
bool OwnerMayWrite(const struct stat& beside, const struct stat& db)
{
    if (beside.st_uid == geteuid() || beside.st_uid == db.st_uid || beside.st_uid == 0 || (db.st_mode & S_IWOTH))
        return true;
    if (!(db.st_mode & S_IWGRP))
        return false;
    return beside.st_gid == db.st_gid || MemberOf(beside.st_uid, db.st_gid);
}

// Gives the file `fd`, made by this user, the database file's group and mode (and for root
// its owner too). Where the group cannot be given (this user is no member of it) the file
// keeps his own group, and only his group's members could then write it beside the file's
// writers: it loses the group's write then, unless anyone may write the database file.
void TakeTheFilesGroupAndMode(int fd, const struct stat& db)
{
    (void)!fchown(fd, geteuid() == 0 ? db.st_uid : uid_t(-1), db.st_gid);
    struct stat st {};
    mode_t mode = db.st_mode & 0666;
    if (::fstat(fd, &st) == 0 && st.st_gid != db.st_gid && !(db.st_mode & S_IWOTH))
        mode &= ~mode_t(S_IWGRP);
    (void)!fchmod(fd, mode);
}

// A file of this user's with the database file's group and mode, made under a name of its
// own and then given the name `path`: over the file there when `replace` (a rename neither
// follows nor opens what it replaces), else only where there is none. Its descriptor, or -1.
int Named(const std::string& path, const struct stat& db, int flags, bool replace)
{
    std::string made = path + ".XXXXXX";
    const int fd = mkostemp(made.data(), flags & O_CLOEXEC);
    if (fd < 0)
        return -1;
    TakeTheFilesGroupAndMode(fd, db);
    if (::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, path.c_str(), replace ? 0 : RENAME_NOREPLACE) != 0) {
        const int why = errno;
        ::unlink(made.c_str());
        ::close(fd);
        errno = why;
        return -1;
    }
    return fd;
}

// Replaces the shared file `path`, a file of another writer of the database file that this
// user cannot use, by a file of his own with the database file's group and mode. The new
// file's descriptor, or -1 (`*refused` set: the folder does not let this user replace it).
int Replace(const std::string& path, const struct stat& db, bool* refused)
{
    const int fd = Named(path, db, O_CLOEXEC, true);
    *refused = fd < 0;
    return fd;
}

// Whether a file that is not believed is another writer's that this user may replace by his
// own: a plain file of one name whose owner may write the database file, but not this user's.
bool AnotherWritersFile(const struct stat& st, const struct stat& db)
{
    return S_ISREG(st.st_mode) && !SameFile(st, db) && st.st_nlink == 1 && st.st_uid != geteuid() && OwnerMayWrite(st, db);
}

} // namespace

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

namespace {

// What a file that is not a plain one is, in the words that refuse it.
const char* KindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return "it is a link, which is never followed";
    if (S_ISDIR(mode))
        return "it is a folder, not a plain file";
    if (S_ISFIFO(mode))
        return "it is a pipe (fifo), not a plain file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a plain file";
    return "it is not a plain file";
}

// What to do with a file that may hold saved work of its owner: keep it and give it the
// database file's group and permissions.
std::string KeepItsWork(uid_t owner)
{
    return "It may hold saved work of its owner, user " + UserName(owner)
        + ", so do not delete it: let him start a program on the file once (his program gives it the database file's "
          "group and permissions), or give it those yourself (chgrp, chmod), then start again";
}

} // namespace

std::string WhyNotBelieved(const struct stat& beside, const struct stat& db)
{
    if (!S_ISREG(beside.st_mode))
        return std::string(KindOf(beside.st_mode)) + ". Have the machine's administrator remove it";
    if (SameFile(beside, db))
        return "it is the database file itself under a second name. Have the machine's administrator remove that name";
    if (beside.st_nlink != 1)
        return "it is a second name of another file. Have the machine's administrator remove that name";
    if (!OwnerMayWrite(beside, db))
        return "its owner, user " + UserName(beside.st_uid)
            + ", may not write the database file, so it holds none of the company's work. Close every program and have "
              "the machine's administrator move it out of the folder, and let only those who may write the database file "
              "make files in that folder (README, \"The company's data\")";
    if (db.st_mode & S_IWOTH)
        return std::string();
    const bool groupWrites = (db.st_mode & S_IWGRP) && beside.st_gid == db.st_gid;
    if (!(beside.st_mode & S_IWOTH) && (!(beside.st_mode & S_IWGRP) || groupWrites))
        return std::string();
    return "users who may not write the database file may write it (its permissions are wider than the database file's). "
        + KeepItsWork(beside.st_uid);
}

std::string WhyNotReached(const struct stat& beside)
{
    return "this user may not read and write it (its permissions are narrower than the database file's). "
        + KeepItsWork(beside.st_uid);
}

std::string JudgeOpened(int fd, const struct stat& db, struct stat* st)
{
    if (::fstat(fd, st) != 0)
        return "it cannot be examined";
    // Made here (or by an earlier run of this user): the database file's group and mode.
    if (S_ISREG(st->st_mode) && st->st_nlink == 1 && !SameFile(*st, db) && st->st_uid == geteuid()
        && ((st->st_mode & 0777) != (db.st_mode & 0666) || st->st_gid != db.st_gid)) {
        TakeTheFilesGroupAndMode(fd, db);
        if (::fstat(fd, st) != 0)
            return "it cannot be examined";
    }
    return WhyNotBelieved(*st, db);
}

void LetGo(int fd, const struct stat& st, const struct stat& db)
{
    if (S_ISREG(st.st_mode) && (st.st_nlink != 1 || SameFile(st, db))) {
        static std::mutex mutex;
        static std::vector<int> kept;
        std::lock_guard lock(mutex);
        kept.push_back(fd);
        return;
    }
    ::close(fd);
}

int MakeWhole(const std::string& path, const struct stat& db, int flags)
{
    return Named(path, db, flags, false);
}

int OpenSharedFile(const std::string& file, const std::string& path, bool make, bool* refused)
{
    *refused = false;
    struct stat db {};
    if (::stat(file.c_str(), &db) != 0)
        return -1;
    struct stat there {};
    if (make && ::lstat(path.c_str(), &there) != 0 && errno == ENOENT) {
        const int made = MakeWhole(path, db, O_CLOEXEC);
        if (made >= 0)
            return made;
    }
    const mode_t mode = db.st_mode & 0666;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | (make ? O_CREAT : 0), mode);
    if (fd < 0) {
        struct stat found {};
        const int why = errno;
        // Another writer's file of a narrower mode: replaced by one this user can use.
        if (why == EACCES && make && ::lstat(path.c_str(), &found) == 0 && AnotherWritersFile(found, db))
            return Replace(path, db, refused);
        *refused = why == ELOOP || why == EISDIR || why == EACCES || why == ENXIO;   // a link, a folder, another's file
        errno = why;
        return -1;
    }
    struct stat st {};
    if (JudgeOpened(fd, db, &st).empty())
        return fd;
    LetGo(fd, st, db);
    // Another writer's file that lets in more than the database file does: replaced.
    if (make && AnotherWritersFile(st, db))
        return Replace(path, db, refused);
    *refused = true;
    errno = EPERM;
    return -1;
}

} // namespace ado
