// The engine's work files beside DATA.mdb between the clerks of an office and a user of the
// machine who is none of them: an outsider's -wal and -shm planted in a folder anyone may
// write are never used (the programs refuse the file, naming his file), so his files hold no
// page of the company's data and a frame he forged never reaches it; a clerk's own -wal that
// a program killed halfway left behind holds his committed cards, and the next clerk's
// program uses it.
#include "ado/connection.h"
#include "ado/recordset.h"
#include "ado/workfiles.h"
#include "asuser.h"
#include "badfiles.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ado;

namespace {

// Ids no account needs: the system checks a file's permissions by number. Each clerk has a
// group of his own beside the office's.
constexpr uid_t ClerkA = 43101, ClerkB = 43102, Outsider = 43103;
constexpr gid_t Office = 43100;

struct User {
    uid_t uid;
    std::vector<gid_t> groups;   // beside his own group (his number)
};
const User A{ClerkA, {Office}}, B{ClerkB, {Office}}, Stranger{Outsider, {}};

std::string Local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// What `body` answers, run as the user `user`; an error the body raises answers its words.
std::string As(const User& user, const std::function<std::string()>& body)
{
    return AsUser(user.uid, user.groups, [&] {
        try {
            return body();
        } catch (const Error& e) {
            return std::string(e.what());
        }
    });
}

// A value of the file `path` read with the engine alone from a copy of the file without any
// work file beside it: what the file itself holds.
QString InTheFileAlone(const QString& path, const char* sql)
{
    QTemporaryDir aside;
    const QString copy = aside.filePath(QStringLiteral("copy.mdb"));
    if (!QFile::copy(path, copy))
        return QStringLiteral("no copy");
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    QString value = QStringLiteral("no row");
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

qint64 Size(const QString& path)
{
    return QFileInfo(path).size();
}

// An office's DATA.mdb (clerk A's, 0660, of the office's group) in a folder of mode 1777,
// where every user of the machine may make files and each keeps his own; the file holds a
// pay check of period 202403 for employee 19870412 of department PRD.
class WorkFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "acting as the office's clerks needs root, and this test runs as uid " << geteuid();
        ASSERT_TRUE(db.isValid());
        ASSERT_TRUE(RunSql(db.path(), "INSERT INTO Paycheck (PaycheckNo, EmployeeID, Dept, PayPeriod, Salary) VALUES "
                                      "('202403-0001', '19870412', 'PRD', '202403', 4750000)"));
        ASSERT_EQ(::chmod(Local(db.folder()).c_str(), 01777), 0);
        ASSERT_EQ(::chown(Local(db.path()).c_str(), ClerkA, Office), 0);
        ASSERT_EQ(::chmod(Local(db.path()).c_str(), 0660), 0);
        ASSERT_FALSE(QFileInfo::exists(Wal()));
        const std::string reached = As(B, [this] {
            return ::access(Local(db.path()).c_str(), R_OK | W_OK) == 0 ? std::string("reached") : std::string(strerror(errno));
        });
        if (reached != "reached")
            GTEST_SKIP() << "the office's clerks cannot reach the temporary folder here: " << reached;
    }

    QString Wal() const { return db.path() + QStringLiteral("-wal"); }
    QString Shm() const { return db.path() + QStringLiteral("-shm"); }

    // The outsider puts `bytes` at `path`, a file of his that anyone may write.
    bool Plants(const QString& path, const QByteArray& bytes = QByteArray())
    {
        return As(Stranger, [&] {
                   const int fd = ::open(Local(path).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                   const bool ok = fd >= 0 && ::fchmod(fd, 0666) == 0
                       && ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
                   if (fd >= 0)
                       ::close(fd);
                   return std::string(ok ? "planted" : "not planted");
               })
            == "planted";
    }

    // Clerk B's program opens the file and reads the pay check's department: the department,
    // or the message that refused the file.
    std::string ClerkBReadsTheDepartment()
    {
        return As(B, [this] {
            Connection conn;
            conn.Open(JetConnectionString(db.path()));
            Recordset rs;
            rs.Open("SELECT Dept FROM Paycheck WHERE PaycheckNo = '202403-0001'", conn, adOpenForwardOnly, adLockReadOnly);
            const std::string dept = rs.Eof() ? "no pay check" : rs[0].Value().toString().toStdString();
            rs.Close();
            conn.Execute("UPDATE Paycheck SET Salary = 4800000 WHERE PaycheckNo = '202403-0001'");
            conn.Close();
            return dept;
        });
    }

    std::string ExpectedRefusal(const QString& file) const
    {
        return QStringLiteral("The file '%1' beside the database file is not used, so the database file was not opened: "
                              "its owner, user %2, may not write the database file")
            .arg(QDir::toNativeSeparators(file))
            .arg(Outsider)
            .toStdString();
    }

    TempDatabase db;
};

// The outsider's empty -wal and -shm: the clerk's program refuses the file naming the -wal
// and saves nothing, and the outsider's files stay empty once every program has closed.
TEST_F(WorkFiles, AnOutsidersPlantedWalAndShmAreRefusedWithWordsAndGetNoPageOfTheFile)
{
    ASSERT_TRUE(Plants(Wal()));
    ASSERT_TRUE(Plants(Shm()));
    const std::string said = ClerkBReadsTheDepartment();
    EXPECT_NE(said.find(ExpectedRefusal(Wal())), std::string::npos) << said;
    EXPECT_EQ(Size(Wal()), 0);
    EXPECT_EQ(Size(Shm()), 0);
    EXPECT_EQ(InTheFileAlone(db.path(), "SELECT Salary FROM Paycheck"), QStringLiteral("4750000.0"));

    // His -shm alone, beside no -wal: refused the same way, naming the -shm.
    ASSERT_TRUE(QFile::remove(Wal()));
    const std::string alone = ClerkBReadsTheDepartment();
    EXPECT_NE(alone.find(ExpectedRefusal(Shm())), std::string::npos) << alone;
    EXPECT_EQ(Size(Shm()), 0);
    EXPECT_EQ(Size(Wal()), 0);   // (the clerk's own, made as the engine began to read)

    // Once the administrator has moved his file away, the clerk works as before.
    ASSERT_TRUE(QFile::remove(Shm()));
    EXPECT_EQ(ClerkBReadsTheDepartment(), "PRD");
    EXPECT_EQ(InTheFileAlone(db.path(), "SELECT Salary FROM Paycheck"), QStringLiteral("4800000.0"));
}

// The outsider's -wal holding a committed frame with valid checksums that changes the pay
// check's department, beside an empty -shm: the clerk's program refuses the file, and the
// data file never holds the forged department.
TEST_F(WorkFiles, AFrameForgedInAnOutsidersWalNeverReachesTheDataFile)
{
    // Forged on a copy of the file: the frame the engine itself writes for the change.
    QTemporaryDir forge;
    const QString copy = forge.filePath(QStringLiteral("DATA.mdb"));
    ASSERT_TRUE(QFile::copy(db.path(), copy));
    QByteArray frames;
    {
        sqlite3* w = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(copy).constData(), &w), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(w, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                                  "UPDATE Paycheck SET Dept = 'FORGED' WHERE PaycheckNo = '202403-0001';",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        frames = FileBytes(copy + QStringLiteral("-wal"));
        sqlite3_close(w);
    }
    ASSERT_GT(frames.size(), 32);
    ASSERT_TRUE(Plants(Wal(), frames));
    ASSERT_TRUE(Plants(Shm()));

    const std::string said = ClerkBReadsTheDepartment();
    EXPECT_NE(said.find(ExpectedRefusal(Wal())), std::string::npos) << said;
    EXPECT_EQ(said.find("FORGED"), std::string::npos) << said;
    EXPECT_EQ(InTheFileAlone(db.path(), "SELECT Dept FROM Paycheck"), QStringLiteral("PRD"));
    EXPECT_EQ(FileBytes(Wal()), frames);
}

// What another user leaves at a work file's name, whatever the system answers the engine's
// open of it: each is refused by the clerk's program naming that file in the words of a
// file beside the database file, with what to do; never as a database file that is
// read-only for him (he may write it) nor as the engine's bare "unable to open".
struct Planted {
    const char* name;
    const char* ending;        // the work file's name after DATA.mdb
    const char* by;            // "outsider" or "clerk A"
    std::function<bool(const std::string& path)> make;   // run as that user
    const char* reason;        // a phrase of the words that name it
};

void PrintTo(const Planted& planted, std::ostream* os)
{
    *os << planted.name;
}

class PlantedWorkFile : public WorkFiles, public ::testing::WithParamInterface<Planted> {};

TEST_P(PlantedWorkFile, IsRefusedNamingTheFileWithWhatToDo)
{
    const Planted& planted = GetParam();
    const QString path = db.path() + QString::fromLatin1(planted.ending);
    const User& by = std::string(planted.by) == "outsider" ? Stranger : A;
    ASSERT_EQ(As(by, [&] { return std::string(planted.make(Local(path)) ? "planted" : strerror(errno)); }), "planted");

    const std::string said = ClerkBReadsTheDepartment();
    const std::string named = "The file '" + Local(QDir::toNativeSeparators(path))
        + "' beside the database file is not used, so the database file was not opened: ";
    EXPECT_NE(said.find(named), std::string::npos) << said;
    EXPECT_NE(said.find(planted.reason), std::string::npos) << said;
    EXPECT_EQ(said.find("read-only"), std::string::npos) << said;
    EXPECT_EQ(said.find("unable to open"), std::string::npos) << said;
    EXPECT_EQ(InTheFileAlone(db.path(), "SELECT Salary FROM Paycheck"), QStringLiteral("4750000.0"));
}

INSTANTIATE_TEST_SUITE_P(
    ByAnotherUser, PlantedWorkFile,
    ::testing::Values(
        Planted{"DanglingLinkAsWal", "-wal", "outsider",
                [](const std::string& p) { return ::symlink("/nonexistent/DATA.mdb-wal", p.c_str()) == 0; },
                "it is a link, which is never followed"},
        Planted{"LinkToHisFileAsShm", "-shm", "outsider",
                [](const std::string& p) {
                    const std::string his = p + ".his";
                    const int fd = ::open(his.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                    return fd >= 0 && ::close(fd) == 0 && ::symlink(his.c_str(), p.c_str()) == 0;
                },
                "it is a link, which is never followed"},
        Planted{"FolderAsWal", "-wal", "outsider", [](const std::string& p) { return ::mkdir(p.c_str(), 0777) == 0; },
                "it is a folder"},
        Planted{"FifoAsWal", "-wal", "outsider", [](const std::string& p) { return ::mkfifo(p.c_str(), 0666) == 0; },
                "it is a pipe"},
        Planted{"UnreadableJournal", "-journal", "outsider",
                [](const std::string& p) {
                    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                    return fd >= 0 && ::write(fd, "journal", 7) == 7 && ::close(fd) == 0;
                },
                "its owner, user 43103, may not write the database file"},
        // Clerk A's -wal of a narrower mode than the data file's, which clerk B may not
        // open: it may hold A's saved work, so it is never called his to delete.
        Planted{"AClerksWalHeMayNotOpen", "-wal", "clerk A",
                [](const std::string& p) {
                    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                    return fd >= 0 && ::close(fd) == 0;
                },
                "this user may not read and write it"}),
    [](const ::testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

// Clerk A's program saves three cards and is killed before it closes the file: his -wal
// (and -shm) stay beside it, holding the cards the file itself does not hold yet. Clerk B's
// program opens the file without a word and finds them; once it has closed, they are in
// the file.
TEST_F(WorkFiles, AClerksWalLeftByAKilledProgramIsUsedWithHisCommittedCards)
{
    const std::string killed = As(A, [this] {
        Connection conn;
        conn.Open(JetConnectionString(db.path()));
        conn.Execute("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20240305', 'C')");
        for (const char* nip : {"19870412", "19910230", "20010517"})
            conn.Execute("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, NormalAmount, Origin) "
                         "VALUES ('T20240305' || ?, ?, 'OUT', 8, 180000, 'Punched')",
                         {variant::Variant(QString::fromLatin1(nip)), variant::Variant(QString::fromLatin1(nip))});
        ::kill(::getpid(), SIGKILL);
        return std::string("not killed");
    });
    ASSERT_EQ(killed, "killed");
    ASSERT_GT(Size(Wal()), 0);
    ASSERT_EQ(InTheFileAlone(db.path(), "SELECT COUNT(*) FROM TimeCardHeader"), QStringLiteral("0"));

    const std::string said = As(B, [this] {
        Connection conn;
        conn.Open(JetConnectionString(db.path()));
        Recordset rs;
        rs.Open("SELECT COUNT(*), SUM(NormalAmount) FROM TimeCardHeader WHERE TCID LIKE 'T20240305%'", conn,
                adOpenForwardOnly, adLockReadOnly);
        return rs[0].Value().toString().toStdString() + " cards, " + rs[1].Value().toString().toStdString();
    });
    EXPECT_EQ(said, "3 cards, 540000");
    EXPECT_EQ(InTheFileAlone(db.path(), "SELECT COUNT(*) FROM TimeCardHeader"), QStringLiteral("3"));
}

// The engine's own open judges the file it opened, whatever looked at the path before: an
// outsider's -wal is handed to the engine as a file it cannot open, and named.
TEST_F(WorkFiles, TheEnginesOwnOpenRefusesAnOutsidersWal)
{
    ASSERT_TRUE(Plants(Wal()));
    const std::string said = As(B, [this] {
        if (!GuardWorkFiles())
            return std::string("not guarded");
        TakeRefusedWorkFile();
        sqlite3* raw = nullptr;
        std::string result;
        const int rc = sqlite3_open_v2(Local(db.path()).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK)
            result = std::to_string(sqlite3_exec(raw, "SELECT COUNT(*) FROM Paycheck", nullptr, nullptr, nullptr) & 0xff);
        sqlite3_close(raw);
        const auto refused = TakeRefusedWorkFile();
        return result + " " + (refused ? refused->path : std::string("none"));
    });
    EXPECT_EQ(said, std::to_string(SQLITE_CANTOPEN) + " " + Local(Wal()));
    EXPECT_EQ(Size(Wal()), 0);
}

// Clerk A's program, under a mask that lets no one else in (077), makes the -wal and -shm
// as it saves: each appears at its name already of the office's group and mode 0660 (put
// there whole, never made in place with his mask), so clerk B's program opening it that
// instant may write it and never takes the file for one it may only read.
TEST_F(WorkFiles, AClerksWorkFilesAppearAtTheirNamesWithTheDataFilesGroupAndMode)
{
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, Local(db.folder()).c_str(), IN_CREATE | IN_MOVED_TO), 0);
    const std::string said = As(A, [this] {
        ::umask(077);
        Connection conn;
        conn.Open(JetConnectionString(db.path()));
        conn.Execute("UPDATE Paycheck SET Salary = 4800000 WHERE PaycheckNo = '202403-0001'");
        struct stat wal {}, shm {};
        if (::stat(Local(Wal()).c_str(), &wal) != 0 || ::stat(Local(Shm()).c_str(), &shm) != 0)
            return std::string("no work files");
        char modes[64];
        std::snprintf(modes, sizeof modes, "%o %o %u %u", unsigned(wal.st_mode & 0777), unsigned(shm.st_mode & 0777),
                      unsigned(wal.st_gid), unsigned(shm.st_gid));
        return std::string(modes);
    });
    EXPECT_EQ(said, "660 660 " + std::to_string(Office) + " " + std::to_string(Office));

    std::vector<std::string> madeInPlace, putWhole;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            const std::string name = event->len ? event->name : "";
            if (name == "DATA.mdb-wal" || name == "DATA.mdb-shm")
                (event->mask & IN_CREATE ? madeInPlace : putWhole).push_back(name);
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    std::sort(putWhole.begin(), putWhole.end());
    EXPECT_TRUE(madeInPlace.empty()) << madeInPlace.front();
    EXPECT_EQ(putWhole, (std::vector<std::string>{"DATA.mdb-shm", "DATA.mdb-wal"}));
    EXPECT_EQ(ClerkBReadsTheDepartment(), "PRD");
}

} // namespace
