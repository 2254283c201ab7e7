#include "sharedfile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ado {

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SharedFileBelieved(const struct stat& shared, const struct stat& db)
{
    if (!S_ISREG(shared.st_mode) || SameFile(shared, db))
        return false;
    const bool groupWrites = (db.st_mode & S_IWGRP) && shared.st_gid == db.st_gid;
    if (shared.st_uid != geteuid() && shared.st_uid != db.st_uid && !groupWrites)
        return false;
    if ((shared.st_mode & S_IWOTH) && !(db.st_mode & S_IWOTH))
        return false;
    return !(shared.st_mode & S_IWGRP) || groupWrites;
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
    if (there && (!S_ISREG(found.st_mode) || SameFile(found, db))) {
        errno = EPERM;
        return -1;
    }
    const mode_t mode = db.st_mode & 0666;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | (make ? O_CREAT : 0), mode);
    if (fd < 0) {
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
        // Made here (or by an earlier run of this user): the database file's group and
        // mode, and for root its owner too. (The group may stay this user's where he is no
        // member of the file's group.)
        (void)!fchown(fd, geteuid() == 0 ? db.st_uid : uid_t(-1), db.st_gid);
        (void)!fchmod(fd, mode);
        if (::fstat(fd, &st) != 0)
            return fail(false);
    }
    if (!SharedFileBelieved(st, db))
        return fail(true);
    return fd;
}

} // namespace ado
