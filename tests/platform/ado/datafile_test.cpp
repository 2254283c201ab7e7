// The verdict on DATA.mdb at open: every state a program must refuse gets its own message,
// nothing is written to a refused file, and new files are private to their owner.

#include "ado/connection.h"
#include "ado/createdb.h"
#include "ado/datafile.h"
#include "ado/wholefilecheck.h"
#include "ado/layout.h"
#include "ado/recordset.h"
#include "asuser.h"
#include "badfiles.h"
#include "testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFileInfo>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ado;

namespace {

bool WorkFilesLeft(const QString& path)
{
    return QFileInfo::exists(path + "-wal") || QFileInfo::exists(path + "-shm");
}

int Mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

long long DivisionsLike(const QString& path, const QString& pattern)
{
    Connection conn;
    conn.Open(JetConnectionString(path));
    Recordset rs;
    rs.Open("SELECT COUNT(*) FROM Division WHERE DivKode LIKE ?", conn, adOpenForwardOnly, adLockReadOnly, -1,
            {variant::Variant(pattern)});
    return rs[0].Value().toLong();
}

// The page count a database file's header gives, and its length.
std::pair<qint64, qint64> HeaderPagesAndLength(const QString& path)
{
    const QByteArray bytes = FileBytes(path);
    if (bytes.size() < 100)
        return {-1, bytes.size()};
    auto big = [&](int at, int n) {
        qint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | quint8(bytes[at + i]);
        return v;
    };
    return {big(28, 4) * big(16, 2), bytes.size()};
}

} // namespace

TEST(DataFileVerdict, EveryRefusedStateHasItsOwnMessageAndTheFileStaysAsItWas)
{
    QStringList messages;
    for (const BadFile& state : BadFiles()) {
        SCOPED_TRACE(state.name);
        TempDatabase db;
        FailingFiles files;
        state.make(db.path(), files);
        const FileAndLog before = BytesWithLog(db.path());
        const QString message = OpenVerdict(db.path());
        files.setDiskFull(false);
        EXPECT_TRUE(message.contains(state.phrase)) << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(db.path())) || message.contains(db.folder()))
            << message.toStdString();
        EXPECT_EQ(FileBytes(db.path()), before.file);
        if (state.dataInLog) {
            EXPECT_GT(before.log.size(), 4096);
            EXPECT_EQ(BytesWithLog(db.path()), before);
            EXPECT_FALSE(QFileInfo::exists(db.path() + "-shm"));
        } else if (QLatin1String(state.name) != QLatin1String("disk full")) {
            // (A full disk may keep the engine from removing the empty work files it made.)
            EXPECT_FALSE(WorkFilesLeft(db.path()));
        }
        EXPECT_FALSE(messages.contains(message));
        messages << message;
    }
    // The damage and the sizes are named; the restore route is given where data is lost.
    TempDatabase db;
    FailingFiles files;
    BadFiles()[3].make(db.path(), files);
    const QString cut = OpenVerdict(db.path());
    EXPECT_TRUE(cut.contains(QString("holds %1 bytes of the").arg(QFileInfo(db.path()).size()))) << cut.toStdString();
    EXPECT_TRUE(cut.contains("Restore the last backup copy (README, \"The company's data\")"));
}

TEST(DataFileVerdict, DamageFoundByTheQuickCheckIsNamedAndNothingIsWritten)
{
    TempDatabase db;
    ASSERT_TRUE(RunSql(db.path(), "INSERT INTO Employee (NIP, Nama) VALUES ('E001', 'Budi'), ('E002', 'Sari')"));
    FailingFiles files;
    BadFiles()[4].make(db.path(), files);
    const QByteArray before = FileBytes(db.path());
    const QString message = OpenVerdict(db.path());
    EXPECT_TRUE(message.startsWith(QString("The database file '%1' is damaged and is not used; nothing was written to it. "
                                           "The check found: ").arg(db.path())))
        << message.toStdString();
    EXPECT_TRUE(message.contains("Page ")) << message.toStdString();
    EXPECT_EQ(FileBytes(db.path()), before);
}

// A file of years of time cards is not read whole at a program's start (the first screen
// and the gate's first punch would wait for it): damage at the top of an index is still
// refused at the open, and damage deep in a table is told by the read that meets it, in
// words of its own: the file is in use, only that step failed.
TEST(DataFileVerdict, ALargeFileIsNotReadWholeAtTheOpenAndItsDamageIsToldWhereTheEngineMeetsIt)
{
    TempDatabase db;
    ASSERT_TRUE(DamageDeepInside(db.path()));
    Connection conn;
    ASSERT_NO_THROW(conn.Open(JetConnectionString(db.path())));
    const QByteArray before = FileBytes(db.path());
    EXPECT_FALSE(CheckedWholeAtOpen(db.path()));
    Recordset rs;
    rs.Open("SELECT Nama FROM Employee WHERE NIP = 'E001'", conn, adOpenForwardOnly, adLockReadOnly);
    EXPECT_EQ(rs[0].Value().toString(), QStringLiteral("Budi"));
    rs.Close();
    QString told;
    try {
        Recordset address;
        address.Open("SELECT Alamat FROM Employee WHERE NIP = 'E001'", conn, adOpenForwardOnly, adLockReadOnly);
    } catch (const Error& e) {
        told = e.description();
    }
    EXPECT_EQ(told, QString("The database file '%1' is damaged at a place this step had to read, so the step failed; "
                            "nothing was written by it. The engine found: database disk image is malformed. Do not keep "
                            "working on the file: close every program and restore the last backup copy; without one, the "
                            "engine's recovery saves what can still be read (README, \"The company's data\").")
                        .arg(db.path()));
    // What is not damaged goes on being read.
    rs.Open("SELECT COUNT(*) FROM Employee", conn, adOpenForwardOnly, adLockReadOnly);
    EXPECT_EQ(rs[0].Value().toLong(), 1);
    rs.Close();
    EXPECT_EQ(FileBytes(db.path()), before);
    conn.Close();

    // The top page of an index overwritten: refused at the open, in the open's words.
    TempDatabase other;
    ASSERT_TRUE(RunSql(other.path(), "INSERT INTO Employee (NIP, Nama, Alamat) VALUES ('E001', 'Budi', zeroblob(40 * 1048576))"));
    FailingFiles files;
    BadFiles()[4].make(other.path(), files);
    const QString refused = OpenVerdict(other.path());
    EXPECT_TRUE(refused.startsWith(QString("The database file '%1' is damaged and is not used; nothing was written to it.")
                                       .arg(other.path())))
        << refused.toStdString();
}

namespace {

// Waits (without a time limit of its own: ctest's cuts a check that never ends) until the check has ended.
WholeFileCheck::Verdict Ended(const WholeFileCheck& check)
{
    while (check.State() == WholeFileCheck::Verdict::Running)
        QThread::msleep(20);
    return check.State();
}

} // namespace

// The deeper check runs beside the program on its own read-only connection: it finds the
// damage that no read has met yet, tells it in its own words, writes nothing, and leaves the
// program's connection reading and writing as before.
TEST(WholeFileCheckTest, FindsDamageDeepInsideWhileTheProgramGoesOnAndWritesNothing)
{
    TempDatabase db;
    ASSERT_TRUE(DamageDeepInside(db.path()));
    Connection conn;
    conn.Open(JetConnectionString(db.path()));
    const QByteArray before = FileBytes(db.path());
    WholeFileCheck check(db.path(), QDir::toNativeSeparators(db.path()));
    // A save while the check reads: it takes no lock the writer waits for.
    conn.Execute("INSERT INTO Division (DivKode, DivName) VALUES ('D1', 'Produksi')");
    EXPECT_EQ(Ended(check), WholeFileCheck::Verdict::Damaged);
    EXPECT_EQ(check.Permille(), 1000);
    const QString told = check.Damage().value_or(ErrorEntry{}).description;
    // The page of the address overwritten holds 0xA5 in every byte, so its pointer to the next
    // page of the address reads 0xA5A5A5A5: a page number no file has.
    EXPECT_TRUE(told.startsWith(QString("The check of the database file '%1' found it damaged. The check found: Employee: On "
                                        "tree page ")
                                    .arg(db.path())))
        << told.toStdString();
    EXPECT_TRUE(told.contains(": invalid page number -1515870811. The check only read the file")) << told.toStdString();
    EXPECT_TRUE(told.endsWith("The check only read the file: nothing was lost or written by it. What is not damaged can "
                              "still be read, but a step that reads the damaged part fails. Do not keep working on the "
                              "file: close every program and restore the last backup copy; without one, the engine's "
                              "recovery saves what can still be read (README, \"The company's data\")."))
        << told.toStdString();
    EXPECT_EQ(DivisionsLike(db.path(), "D1"), 1);
    EXPECT_EQ(FileBytes(db.path()), before);   // the save is in the log; the file itself is as it was
}

TEST(WholeFileCheckTest, ASoundFileIsSoundAndAStoppedCheckTellsNothing)
{
    TempDatabase db;
    ASSERT_TRUE(RunSql(db.path(), "INSERT INTO Employee (NIP, Nama, Alamat) VALUES ('E001', 'Budi', zeroblob(40 * 1048576))"));
    {
        WholeFileCheck check(db.path(), db.path());
        EXPECT_EQ(Ended(check), WholeFileCheck::Verdict::Sound);
        EXPECT_EQ(check.Permille(), 1000);
        EXPECT_FALSE(check.Damage());
    }
    // A file of up to 32 MB is read whole by the engine at its open and needs no check after.
    TempDatabase small;
    Connection conn;
    conn.Open(JetConnectionString(small.path()));
    EXPECT_TRUE(CheckedWholeAtOpen(small.path()));
    EXPECT_FALSE(CheckedWholeAtOpen(db.path()));
    TempDatabase damaged;
    ASSERT_TRUE(DamageDeepInside(damaged.path()));
    WholeFileCheck check(damaged.path(), damaged.path());
    check.Stop();
    // Stopped before it read the damaged table, or after: never a verdict of a check not made.
    const WholeFileCheck::Verdict verdict = Ended(check);
    EXPECT_TRUE(verdict == WholeFileCheck::Verdict::NotChecked || verdict == WholeFileCheck::Verdict::Damaged);
    EXPECT_EQ(check.Damage().has_value(), verdict == WholeFileCheck::Verdict::Damaged);
}

// A writer committing one row at a time, a thousand a second, while the check reads a large
// table: the check still ends, reading the table again once the writer pauses; once the log
// starts over it is cut back to its usual size (1,000 pages of 4 KB, about 4 MB); and no
// commit is lost. How large the log grows meanwhile depends on how soon a busy machine lets
// the check look at it: bench_log_budget measures that beside its bare reference.
TEST(WholeFileCheckTest, AWriterCommittingFlatOutLosesNothingAndTheLogShrinksAfter)
{
    TempDatabase db;
    ASSERT_TRUE(RunSql(db.path(), "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 600000) "
                                  "INSERT INTO TimeCardHeader (TCID, NIP, Status) SELECT 'T' || x, 'E' || (x % 1000), 'H' FROM n"));
    Connection conn;
    conn.Open(JetConnectionString(db.path()));
    // The commits do not wait for the disk: a thousand a second on any machine.
    ASSERT_EQ(sqlite3_exec(conn.handle(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString log = db.path() + "-wal";
    int commits = 0;
    const auto commit = [&] {
        conn.BeginTrans();
        conn.Execute("INSERT INTO Division (DivKode, DivName) VALUES (?, 'Produksi')", {variant::Variant(QString("D%1").arg(++commits))});
        conn.CommitTrans();
    };
    constexpr qint64 usual = 4 << 20, budget = 1 << 20;
    {
        WholeFileCheck check(db.path(), db.path(), budget);
        // Four seconds of writing, or less when the check ends first.
        QElapsedTimer writing;
        writing.start();
        while (check.State() == WholeFileCheck::Verdict::Running && writing.elapsed() < 4000) {
            commit();
            QThread::usleep(std::max<qint64>(0, 1000 * commits - writing.nsecsElapsed() / 1000));
        }
        EXPECT_EQ(Ended(check), WholeFileCheck::Verdict::Sound);
    }
    for (int i = 0; i < 3000; ++i)
        commit();
    EXPECT_LE(QFileInfo(log).size(), usual);
    EXPECT_EQ(DivisionsLike(db.path(), "D%"), commits);
}

TEST(DataFileVerdict, AFullDiskDuringASaveGivesTheDiskFullMessageAndKeepsTheRows)
{
    TempDatabase db;
    FailingFiles files;
    Connection conn;
    conn.Open(JetConnectionString(db.path()));
    conn.Execute("INSERT INTO Division (DivKode, DivName) VALUES ('D1', 'Produksi')");
    files.setDiskFull(true);
    try {
        for (int i = 0; i < 2000; ++i)
            conn.Execute("INSERT INTO Division (DivKode, DivName) VALUES (?, ?)", {variant::Variant(QString("X%1").arg(i)),
                                                                                   variant::Variant(QString(500, 'x'))});
        FAIL() << "no write was refused";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains("is full")) << e.description().toStdString();
    }
    files.setDiskFull(false);
    conn.Close();
    EXPECT_EQ(OpenVerdict(db.path()), QString());
    EXPECT_TRUE(RunSql(db.path(), "SELECT 1 FROM Division WHERE DivKode = 'D1'"));
}

// Root may write any file, so the permission cases run in a child that first becomes the
// plain account "nobody" when the tests run as root. The child writes the verdict to a pipe.
class Permissions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isValid());
        ASSERT_TRUE(RunSql(db.path(), "INSERT INTO Division (DivKode, DivName) VALUES ('D1', 'Produksi')"));
        if (geteuid() == 0) {
            for (const QString& p : {db.folder(), db.path()}) {
                ASSERT_EQ(::chown(QFile::encodeName(p).constData(), Nobody, Nobody), 0);
            }
        }
    }
    void TearDown() override
    {
        ::chmod(QFile::encodeName(db.folder()).constData(), 0700);
        ::chmod(QFile::encodeName(db.path()).constData(), 0600);
    }
    // The verdict of opening the file as a plain user; "cannot drop" when the child could not become one.
    QString VerdictAsPlainUser()
    {
        const std::string said = AsUser(geteuid() == 0 ? Nobody : geteuid(), {}, [this] {
            if (::access(QFile::encodeName(db.path()).constData(), R_OK) != 0)
                return std::string("cannot drop");   // the plain user cannot reach the temporary folder
            const QByteArray out = OpenVerdict(db.path()).toUtf8();
            return out.isEmpty() ? std::string("opened") : out.toStdString();
        });
        return said == "cannot become" ? QStringLiteral("cannot drop") : QString::fromStdString(said);
    }

    static constexpr uid_t Nobody = 65534;
    TempDatabase db;
};

TEST_F(Permissions, AReadOnlyFileIsToldAtOnceAndLeavesNoReadOnlyWorkFilesBehind)
{
    ASSERT_EQ(::chmod(QFile::encodeName(db.path()).constData(), 0444), 0);
    const QByteArray before = FileBytes(db.path());
    const QString verdict = VerdictAsPlainUser();
    if (verdict == "cannot drop")
        GTEST_SKIP() << "running as root, and the child could not become a plain user that reaches the file";
    EXPECT_TRUE(verdict.contains("is read-only for this user")) << verdict.toStdString();
    EXPECT_FALSE(WorkFilesLeft(db.path()));
    EXPECT_EQ(FileBytes(db.path()), before);
    // Once the permission is fixed the file opens: nothing read-only was left beside it.
    ASSERT_EQ(::chmod(QFile::encodeName(db.path()).constData(), 0600), 0);
    EXPECT_EQ(VerdictAsPlainUser(), "opened");
}

TEST_F(Permissions, AReadOnlyFolderIsToldAtOnce)
{
    ASSERT_EQ(::chmod(QFile::encodeName(db.folder()).constData(), 0555), 0);
    const QString verdict = VerdictAsPlainUser();
    if (verdict == "cannot drop")
        GTEST_SKIP() << "running as root, and the child could not become a plain user that reaches the file";
    EXPECT_TRUE(verdict.contains(QString("The folder '%1' of the database file cannot be written by this user")
                                     .arg(QDir::toNativeSeparators(QFileInfo(db.path()).absolutePath()))))
        << verdict.toStdString();
    EXPECT_FALSE(WorkFilesLeft(db.path()));
    ASSERT_EQ(::chmod(QFile::encodeName(db.folder()).constData(), 0700), 0);
    EXPECT_EQ(VerdictAsPlainUser(), "opened");
}

TEST_F(Permissions, AReadOnlyWorkFileLeftBesideTheDatabaseIsNamed)
{
    QFile wal(db.path() + "-wal");
    ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
    wal.close();
    if (geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(wal.fileName()).constData(), 0, 0), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(wal.fileName()).constData(), 0444), 0);
    const QString verdict = VerdictAsPlainUser();
    if (verdict == "cannot drop")
        GTEST_SKIP() << "running as root, and the child could not become a plain user that reaches the file";
    // Named as the file beside the database file that it is, never as a database file
    // that is read-only: the user may write the database file.
    EXPECT_TRUE(verdict.contains(QString("The file '%1-wal' beside the database file is not used, so the database file was "
                                         "not opened: this user may not read and write it")
                                     .arg(db.path())))
        << verdict.toStdString();
    EXPECT_FALSE(verdict.contains("read-only")) << verdict.toStdString();
}

TEST(NewDataFile, IsPrivateToItsOwnerWithItsWorkFiles)
{
    const mode_t old = ::umask(022);
    QTemporaryDir dir;
    const QString path = dir.filePath("DATA.mdb");
    ASSERT_EQ(CreateDatabaseFile(TempDatabase::schemaPath(), path), CreateResult::Created);
    EXPECT_EQ(Mode(path), 0600);
    {
        Connection conn;
        conn.Open(JetConnectionString(path));
        conn.Execute("INSERT INTO Division (DivKode, DivName) VALUES ('D1', 'Produksi')");
        EXPECT_EQ(Mode(path + "-wal"), 0600);
        EXPECT_EQ(Mode(path + "-shm"), 0600);
    }
    ::umask(old);
}

TEST(NewDataFile, TheMakerKeepsEveryFileThatHoldsSomethingAsItWasWithNothingBesideIt)
{
    for (const BadFile& state : BadFiles()) {
        const QString name = QLatin1String(state.name);
        if (name.startsWith("read-only") || name == "disk full")
            continue;
        SCOPED_TRACE(state.name);
        TempDatabase db;
        {
            FailingFiles files;
            state.make(db.path(), files);
        }
        const FileAndLog before = BytesWithLog(db.path());
        const bool holdsNothing = name == "zero bytes" || name == "no tables";
        EXPECT_EQ(CreateDatabaseFile(TempDatabase::schemaPath(), db.path()),
                  holdsNothing ? CreateResult::Created : CreateResult::AlreadyThere);
        if (holdsNothing) {
            EXPECT_EQ(OpenVerdict(db.path()), QString());
            continue;
        }
        EXPECT_EQ(BytesWithLog(db.path()), before);
        EXPECT_EQ(QFileInfo::exists(db.path() + "-wal"), state.dataInLog);
        EXPECT_FALSE(QFileInfo::exists(db.path() + "-shm"));
    }
}

TEST(NewDataFile, TheMakerCreatesOverAnEmptyFileAndNeverOverOneThatHoldsSomething)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        CreateResult result;
    };
    const Case cases[] = {
        {"zero bytes", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); }, CreateResult::Created},
        {"no tables", [](const QString& p) { RunSql(p, "PRAGMA user_version = 3"); }, CreateResult::Created},
        {"a table", [](const QString& p) { RunSql(p, "CREATE TABLE Catatan (Isi TEXT); INSERT INTO Catatan VALUES ('x')"); },
         CreateResult::AlreadyThere},
        {"text", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); f.write("gaji bulan ini"); },
         CreateResult::AlreadyThere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("DATA.mdb");
        c.make(path);
        const QByteArray before = FileBytes(path);
        EXPECT_EQ(CreateDatabaseFile(TempDatabase::schemaPath(), path), c.result);
        if (c.result == CreateResult::Created) {
            EXPECT_EQ(OpenVerdict(path), QString());
            EXPECT_EQ(Mode(path), 0600);
        } else {
            EXPECT_EQ(FileBytes(path), before);
        }
    }
}

// Another program writes and checks its log into the file again and again, the file growing
// with every save, while this one opens its connection again and again (as a program starts
// and as its reports and long jobs open theirs). Each checkpoint writes the header before the
// pages after it, so the header often runs ahead of the file for a moment; no open is
// refused for it. At the end the other program is killed wherever it is, and the file still
// opens with every row it committed.
TEST(DataFileVerdict, AFileAnotherProgramChecksItsLogIntoIsNeverRefused)
{
    TempDatabase db;
    const QString path = db.path();
    // Rounds the other program committed and checked in, shared with it.
    auto* rounds = static_cast<std::atomic<int>*>(
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(rounds, MAP_FAILED);
    new (rounds) std::atomic<int>(0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        sqlite3* other = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            ::_exit(1);
        sqlite3_busy_timeout(other, 10000);
        sqlite3_exec(other, "PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr);
        for (int round = 1;; ++round) {
            // About 120 pages a round; the file starts over every 60 rounds.
            const QByteArray save = "INSERT INTO Division (DivKode, DivName) VALUES ('K" + QByteArray::number(round)
                + "', printf('%.*c', 480000, 'x'))";
            if (sqlite3_exec(other, save.constData(), nullptr, nullptr, nullptr) == SQLITE_OK
                && sqlite3_exec(other, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr) == SQLITE_OK)
                rounds->store(round);
            if (round % 60 == 0)
                sqlite3_exec(other, "DELETE FROM Division WHERE DivKode LIKE 'K%'; VACUUM; PRAGMA wal_checkpoint(TRUNCATE)",
                             nullptr, nullptr, nullptr);
        }
    }
    QStringList refused;
    int opens = 0;
    for (; opens < 20000 && (opens < 300 || rounds->load() < 150); ++opens)
        if (const QString verdict = OpenVerdict(path); !verdict.isEmpty())
            refused << verdict;
    const int committed = rounds->load();
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_GE(committed, 150) << "the other program wrote too little while this one opened";
    EXPECT_EQ(refused.size(), 0) << opens << " opens; the first refusal: " << refused.value(0).toStdString();
    EXPECT_EQ(OpenVerdict(path), QString());
    EXPECT_GE(DivisionsLike(path, "K%"), committed % 60 == 0 ? 0 : 1);
    ::munmap(rounds, sizeof(std::atomic<int>));
}

// A checkpoint cut off after it wrote the header: the file is shorter than its header gives,
// and the pages after its end are still in the log. The engine reads them from there, so the
// file opens with every row, and the engine's next checkpoint makes the file whole.
TEST(DataFileVerdict, AFileWhoseHeaderRunsAheadOfItWhileItsLogHoldsThePagesOpensWhole)
{
    TempDatabase db;
    const QString path = db.path();
    auto withEngine = [&](const char* sql) {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
        sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
        sqlite3_close(h);
    };
    // 300 rows of 2000 characters committed to the log only.
    withEngine("PRAGMA wal_autocheckpoint = 0; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
               "INSERT INTO Division (DivKode, DivName) SELECT 'W' || i, printf('%.*c', 2000, 'y') FROM n");
    const QByteArray before = FileBytes(path);
    // The header as a checkpoint writes it first, over the file as it was before the rest.
    withEngine("PRAGMA wal_checkpoint(PASSIVE)");
    const QByteArray whole = FileBytes(path);
    ASSERT_GT(whole.size(), before.size() + 100 * 1024);
    QByteArray cut = before;
    const int page = (quint8(whole[16]) << 8) | quint8(whole[17]);
    cut.replace(0, page, whole.left(page));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(cut);
    }
    // The killed program's index of the log goes; the next program rebuilds it from the log.
    QFile::remove(path + "-shm");
    const auto [wanted, length] = HeaderPagesAndLength(path);
    ASSERT_LT(length, wanted);
    ASSERT_GT(QFileInfo(path + "-wal").size(), 0);

    EXPECT_EQ(OpenVerdict(path), QString());
    EXPECT_EQ(DivisionsLike(path, "W%"), 300);
    // Every program closed: the engine checked the log in and the file is whole.
    const auto [wantedAfter, lengthAfter] = HeaderPagesAndLength(path);
    EXPECT_EQ(lengthAfter, wantedAfter);
    EXPECT_TRUE(RunSql(path, "SELECT 1"));
}
