// The files the programs share beside a database file, between clerks of one office: a
// file a clerk left that another cannot use is replaced by the other's program where the
// folder lets him; a file of one who may not write the database file is never used.
#include "ado/sharedfile.h"
#include "asuser.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tuple>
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
// file at the path, open), "refused", or the error.
std::string OpenedByClerkB(const std::string& db, const std::string& path, bool probe = false)
{
    return AsUser(ClerkB, {Office}, [&] {
        if (probe)   // (whether he reaches the folder at all)
            return ::access(path.c_str(), X_OK) == 0 ? std::string("reached") : std::string(std::strerror(errno));
        bool refused = false;
        const int fd = ado::OpenSharedFile(db, path, true, &refused);
        struct stat open {}, at {};
        const bool named = fd >= 0 && ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &at) == 0 && open.st_ino == at.st_ino;
        return fd >= 0 ? std::string(named ? "open" : "open, but not the file at the path")
               : refused ? std::string("refused")
                         : std::string(std::strerror(errno));
    });
}

// The office's file (0660, group Office, clerk A's) in a folder of mode `folderMode`, and a
// turn file clerk A left while he used the file alone.
struct OfficeFolder {
    QTemporaryDir dir;
    std::string folder, db, turn;

    bool Make(mode_t folderMode, uid_t turnOwner, mode_t turnMode)
    {
        folder = Local(dir.path());
        db = folder + "/DATA.mdb";
        turn = db + "-turn";
        for (const auto& [path, owner, group, mode] :
             {std::tuple{db, ClerkA, Office, mode_t(0660)}, std::tuple{turn, turnOwner, turnOwner, turnMode}}) {
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
            if (fd < 0)
                return false;
            ::close(fd);
            if (::chown(path.c_str(), owner, group) != 0 || ::chmod(path.c_str(), mode) != 0)
                return false;
        }
        return ::chown(folder.c_str(), ClerkA, Office) == 0 && ::chmod(folder.c_str(), folderMode) == 0;
    }
    struct stat Turn() const
    {
        struct stat st {};
        ::lstat(turn.c_str(), &st);
        return st;
    }
};

} // namespace

TEST(SharedFile, AClerksPrivateFileIsReplacedForAnotherClerkWhereTheFolderLetsHim)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "acting as the office's clerks needs root, and this test runs as uid " << geteuid();
    OfficeFolder office;
    ASSERT_TRUE(office.dir.isValid());
    if (const std::string reached = OpenedByClerkB("", Local(QFileInfo(office.dir.path()).absolutePath()), true); reached != "reached")
        GTEST_SKIP() << "the office's clerks cannot reach the temporary folder here: " << reached;
    ASSERT_TRUE(office.Make(02770, ClerkA, 0600));
    const struct stat left = office.Turn();

    // Replaced by one the office's clerks can use.
    EXPECT_EQ(OpenedByClerkB(office.db, office.turn), "open");
    struct stat now = office.Turn();
    EXPECT_NE(now.st_ino, left.st_ino);
    EXPECT_TRUE(S_ISREG(now.st_mode));
    EXPECT_EQ(now.st_uid, ClerkB);
    EXPECT_EQ(now.st_gid, Office);
    EXPECT_EQ(now.st_mode & 0777, 0660u);
    // And clerk B's file serves clerk B's next program as it is.
    EXPECT_EQ(OpenedByClerkB(office.db, office.turn), "open");
    EXPECT_EQ(office.Turn().st_ino, now.st_ino);
}

// Where the folder keeps each one's files his own (sticky), or the file is of a user who may
// not write the database file: not used, and left exactly as it was.
TEST(SharedFile, AFileThatCannotBeBelievedIsLeftAsItWas)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "acting as the office's clerks needs root, and this test runs as uid " << geteuid();
    constexpr uid_t Stranger = 43103;
    for (const auto& [folderMode, owner, mode] : {std::tuple{mode_t(03770), ClerkA, mode_t(0600)},
                                                  std::tuple{mode_t(02770), Stranger, mode_t(0600)},
                                                  std::tuple{mode_t(02770), Stranger, mode_t(0666)}}) {
        OfficeFolder office;
        ASSERT_TRUE(office.dir.isValid());
        if (const std::string reached = OpenedByClerkB("", Local(QFileInfo(office.dir.path()).absolutePath()), true);
            reached != "reached")
            GTEST_SKIP() << "the office's clerks cannot reach the temporary folder here: " << reached;
        ASSERT_TRUE(office.Make(folderMode, owner, mode));
        const struct stat left = office.Turn();
        EXPECT_EQ(OpenedByClerkB(office.db, office.turn), "refused") << std::oct << folderMode << " " << owner << " " << mode;
        const struct stat now = office.Turn();
        EXPECT_EQ(now.st_ino, left.st_ino);
        EXPECT_EQ(now.st_uid, owner);
        EXPECT_EQ(now.st_mode & 07777, mode);
        EXPECT_EQ(now.st_mtime, left.st_mtime);
    }
}
