#include "sharedfile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sstream>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

namespace ado {

namespace {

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

// Whether the owner of `shared` may write the database file `db`: this user, the file's
// owner, a member of its group where the group may write it, anyone where anyone may. A
// file of the database file's group counts as made by one of its members.
bool OwnerMayWrite(const struct stat& shared, const struct stat& db)
{
    if (shared.st_uid == geteuid() || shared.st_uid == db.st_uid || (db.st_mode & S_IWOTH))
        return true;
    if (!(db.st_mode & S_IWGRP))
        return false;
    return shared.st_gid == db.st_gid || MemberOf(shared.st_uid, db.st_gid);
}

// Whether some process holds a lock on the file `st` (the system's table of locks). True
// where the table cannot be read: nothing is then known to be free.
bool LockedByAnyone(const struct stat& st)
{
    std::ifstream locks("/proc/locks");
    if (!locks)
        return true;
    const std::string inode = ":" + std::to_string(st.st_ino);
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            // The file's device and inode: "fe:00:10952954".
            if (word.size() > inode.size() && word.compare(word.size() - inode.size(), inode.size(), inode) == 0
                && std::count(word.begin(), word.end(), ':') == 2)
                return true;
        }
    }
    return false;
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

// Replaces the shared file `path`, a file `old` of another writer of the database file that
// this user cannot use, by a file of his own with the database file's group and mode: made
// under a name of its own and renamed over the old one (a rename neither follows nor opens
// what it replaces). Not while a program holds a lock on the old file (EBUSY), as it would
// then hold it alone. The new file's descriptor, or -1 (`*refused` set where the folder
// does not let this user replace it).
int Replace(const std::string& path, const struct stat& old, const struct stat& db, bool* refused)
{
    *refused = false;
    if (LockedByAnyone(old)) {
        errno = EBUSY;
        return -1;
    }
    std::string made = path + ".XXXXXX";
    const int fd = mkostemp(made.data(), O_CLOEXEC);
    if (fd < 0) {
        *refused = true;
        return -1;
    }
    TakeTheFilesGroupAndMode(fd, db);
    if (::rename(made.c_str(), path.c_str()) != 0) {
        const int why = errno;
        ::unlink(made.c_str());
        ::close(fd);
        *refused = true;
        errno = why;
        return -1;
    }
    // A program that took a lock on the old file between the look above and the rename
    // holds it still: the new file is left for the next run.
    if (LockedByAnyone(old)) {
        ::close(fd);
        errno = EBUSY;
        return -1;
    }
    return fd;
}

} // namespace

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SharedFileBelieved(const struct stat& shared, const struct stat& db)
{
    if (!S_ISREG(shared.st_mode) || SameFile(shared, db) || shared.st_nlink != 1 || !OwnerMayWrite(shared, db))
        return false;
    if (db.st_mode & S_IWOTH)
        return true;
    const bool groupWrites = (db.st_mode & S_IWGRP) && shared.st_gid == db.st_gid;
    return !(shared.st_mode & S_IWOTH) && (!(shared.st_mode & S_IWGRP) || groupWrites);
}

bool NamedBy(int fd, const std::string& path)
{
    struct stat open {}, at {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &at) == 0 && SameFile(open, at);
}

int OpenSharedFile(const std::string& file, const std::string& path, bool make, bool* refused)
{
    struct stat found {}, db {};
    const bool there = ::lstat(path.c_str(), &found) == 0;
    *refused = there;
    if (!there && !make) {
        errno = ENOENT;
        return -1;
    }
    if (::stat(file.c_str(), &db) != 0)
        return -1;
    // A link, a folder, the database file itself, a second name of another file, or a file
    // of one who may not write the database file: never opened.
    if (there && (!S_ISREG(found.st_mode) || SameFile(found, db) || found.st_nlink != 1 || !OwnerMayWrite(found, db))) {
        errno = EPERM;
        return -1;
    }
    const mode_t mode = db.st_mode & 0666;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | (make ? O_CREAT : 0), mode);
    if (fd < 0) {
        // Another writer's file of a narrower mode: replaced by one this user can use.
        if (errno == EACCES && there && make)
            return Replace(path, found, db, refused);
        *refused = there || errno == ELOOP;   // a link put there meanwhile
        return -1;
    }
    const auto fail = [fd, refused](bool notOurs) {
        const int why = errno;
        ::close(fd);
        *refused = notOurs;
        errno = notOurs ? EPERM : why;
        return -1;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(false);
    // The database file itself, put there meanwhile, a fifo or device, or a second name of
    // another file: never used.
    if (!S_ISREG(st.st_mode) || SameFile(st, db) || st.st_nlink != 1)
        return fail(true);
    if (st.st_uid == geteuid() && (st.st_size == 0 || (st.st_mode & 0777) != mode || st.st_gid != db.st_gid)) {
        // Made here (or by an earlier run of this user): the database file's group and mode.
        TakeTheFilesGroupAndMode(fd, db);
        if (::fstat(fd, &st) != 0)
            return fail(false);
    }
    if (!SharedFileBelieved(st, db)) {
        // Another writer's file that lets in more than the database file does: replaced.
        if (make && st.st_uid != geteuid() && OwnerMayWrite(st, db)) {
            ::close(fd);
            return Replace(path, st, db, refused);
        }
        return fail(true);
    }
    return fd;
}

} // namespace ado
