// The files the programs share beside a database file, between clerks of one office: a
// file a clerk left that another cannot use is replaced by the other's program, but never
// while a program holds a lock on it (it would then hold it alone).
#include "ado/sharedfile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Ids no account needs: the system checks a file's permissions by number.
constexpr uid_t ClerkA = 43101, ClerkB = 43102;
constexpr gid_t Office = 43100;

std::string Local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// What clerk B's program gets opening the shared file `path` of `db` to use it: "open" (the
// file at the path, open), "busy", "refused", or the error.
std::string OpenedByClerkB(const std::string& db, const std::string& path, bool probe = false)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {Office};
        std::string said;
        if (::setgroups(1, groups) != 0 || ::setresgid(ClerkB, ClerkB, ClerkB) != 0 || ::setresuid(ClerkB, ClerkB, ClerkB) != 0) {
            said = "cannot become clerk B";
        } else if (probe) {
            // (Whether he reaches the folder at all.)
            said = ::access(path.c_str(), X_OK) == 0 ? "reached" : std::strerror(errno);
        } else {
            bool refused = false;
            const int fd = ado::OpenSharedFile(db, path, true, &refused);
            said = fd >= 0 ? (ado::NamedBy(fd, path) ? "open" : "open, but not the file at the path")
                   : refused ? "refused"
                   : errno == EBUSY ? "busy"
                   : std::strerror(errno);
        }
        (void)!::write(fds[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, size_t(n));
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    return said;
}

} // namespace

TEST(SharedFile, AClerksPrivateFileIsReplacedForAnotherClerkOnlyWhileNoProgramHoldsIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "acting as the office's clerks needs root, and this test runs as uid " << geteuid();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = Local(dir.path()), db = folder + "/DATA.mdb", lock = db + "-run.lock";
    if (const std::string reached = OpenedByClerkB("", Local(QFileInfo(dir.path()).absolutePath()), true); reached != "reached")
        GTEST_SKIP() << "the office's clerks cannot reach the temporary folder here: " << reached;
    // The office's file (0660, in a folder of mode 2770), and the lock file its owner left
    // while he used it alone.
    for (const auto& [path, mode] : {std::pair{db, 0660}, std::pair{lock, 0600}}) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ASSERT_EQ(::chown(path.c_str(), ClerkA, path == db ? Office : ClerkA), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode_t(mode)), 0);
    }
    ASSERT_EQ(::chown(folder.c_str(), ClerkA, Office), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02770), 0);
    struct stat left {}, now {};
    ASSERT_EQ(::lstat(lock.c_str(), &left), 0);

    // A program holds a lock on it (clerk A's run, begun before the file was shared).
    const int holder = ::open(lock.c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    struct flock byte {};
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = 200605;
    byte.l_len = 1;
    ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &byte), 0);
    EXPECT_EQ(OpenedByClerkB(db, lock), "busy");
    ASSERT_EQ(::lstat(lock.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, left.st_ino);
    EXPECT_EQ(now.st_mode & 0777, 0600u);

    // That run ended: replaced by one the office's clerks can use.
    ::close(holder);
    EXPECT_EQ(OpenedByClerkB(db, lock), "open");
    ASSERT_EQ(::lstat(lock.c_str(), &now), 0);
    EXPECT_NE(now.st_ino, left.st_ino);
    EXPECT_TRUE(S_ISREG(now.st_mode));
    EXPECT_EQ(now.st_uid, ClerkB);
    EXPECT_EQ(now.st_gid, Office);
    EXPECT_EQ(now.st_mode & 0777, 0660u);
    // And clerk B's file serves clerk B's next program as it is.
    EXPECT_EQ(OpenedByClerkB(db, lock), "open");
    struct stat again {};
    ASSERT_EQ(::lstat(lock.c_str(), &again), 0);
    EXPECT_EQ(again.st_ino, now.st_ino);
}
