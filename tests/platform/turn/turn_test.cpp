// The programs on one file take turns at its write lock through a small state they share.
// No one else on the machine may touch that state, and nothing done to it while programs
// run (cut short, replaced, removed, filled with garbage) may crash a program or hold it up
// longer than the engine's own wait for the lock would.
#include "ado/connection.h"
#include "testdb.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace ado;
using variant::Variant;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int RowsPerJobTransaction = 20;   // a generated card and its days, roughly

std::string Local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Where a user of the machine who knows the programs would look for a file's turn state:
// beside the file, and in the shared memory folder where earlier builds kept it.
std::vector<std::string> TurnStatePaths(const QString& file)
{
    std::vector<std::string> paths;
    struct stat st {};
    if (::stat(Local(file).c_str(), &st) == 0) {
        char name[96];
        std::snprintf(name, sizeof name, "/dev/shm/salvora-turn-%llx-%llx", (unsigned long long)st.st_dev,
                      (unsigned long long)st.st_ino);
        paths.push_back(name);
    }
    paths.push_back(Local(QFileInfo(file).canonicalFilePath()) + "-turn");
    return paths;
}

std::vector<std::string> ExistingTurnState(const QString& file)
{
    std::vector<std::string> found;
    for (const std::string& path : TurnStatePaths(file)) {
        if (::access(path.c_str(), F_OK) == 0)
            found.push_back(path);
    }
    return found;
}

void RemoveTurnState(const QString& file)
{
    for (const std::string& path : TurnStatePaths(file))
        ::unlink(path.c_str());
}

void MakeTables(const TempDatabase& db)
{
    Connection setup;
    setup.Open(db.connectionString());
    setup.Execute("CREATE TABLE J (n INTEGER, r INTEGER)");
    setup.Execute("CREATE TABLE W (n INTEGER)");
}

// A child process running `body`; its exit code is 0 when `body` returns true.
pid_t Spawn(const std::function<bool()>& body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
        }
        _exit(ok ? 0 : 1);
    }
    return pid;
}

// How a child ended, in words: "" for a clean exit.
std::string Ended(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return "lost";
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return WEXITSTATUS(status) == 0 ? "" : "exit code " + std::to_string(WEXITSTATUS(status));
}

void JobTransaction(Connection& job, int n)
{
    job.BeginTrans();
    for (int r = 0; r < RowsPerJobTransaction; ++r)
        job.Execute("INSERT INTO J (n, r) VALUES (?, ?)", {Variant(int32_t(n)), Variant(int32_t(r))});
    job.CommitTrans();
}

// A long job (the generator, the payroll) committing one transaction after another until the
// file `stop` exists: a process of its own.
pid_t StartJob(const TempDatabase& db, const QString& stop)
{
    return Spawn([&] {
        Connection job;
        job.Open(db.connectionString());
        for (int n = 1; !QFileInfo::exists(stop); ++n)
            JobTransaction(job, n);
        return true;
    });
}

// The job's transactions in `seconds`, run in a fresh process, while a punching program
// writes one row after another beside it.
int JobTransactionsIn(const TempDatabase& db, double seconds)
{
    int counted[2];
    if (pipe(counted) != 0)
        return -1;
    const QString stop = db.folder() + "/punches-stop";
    QFile::remove(stop);
    const pid_t puncher = Spawn([&] {
        Connection gate;
        gate.Open(db.connectionString());
        while (!QFileInfo::exists(stop)) {
            gate.Execute("INSERT INTO W (n) VALUES (1)");
            usleep(50 * 1000);
        }
        return true;
    });
    const pid_t job = Spawn([&] {
        Connection conn;
        conn.Open(db.connectionString());
        int n = 0;
        for (const auto end = Clock::now() + std::chrono::duration<double>(seconds); Clock::now() < end;)
            JobTransaction(conn, ++n);
        return write(counted[1], &n, sizeof n) == ssize_t(sizeof n);
    });
    int n = -1;
    const bool read = ::read(counted[0], &n, sizeof n) == ssize_t(sizeof n);
    QFile(stop).open(QIODevice::WriteOnly);
    EXPECT_EQ(Ended(job), "");
    EXPECT_EQ(Ended(puncher), "");
    close(counted[0]);
    close(counted[1]);
    return read ? n : -1;
}

// The long job's speed while `meddler` (a process of its own, started first and killed at
// the end) writes into the turn state, against its speed without it: the best of three rounds
// of each, taken in turns (other work on the machine comes in bursts).
void ExpectTheJobsSpeedUnder(const TempDatabase& db, const std::function<void()>& meddler)
{
    constexpr double Seconds = 2.5;   // two of the job's cycles of a turn given and a second without
    int alone = 0, meddled = 0;
    for (int round = 0; round < 3; ++round) {
        RemoveTurnState(db.path());
        alone = std::max(alone, JobTransactionsIn(db, Seconds));
        RemoveTurnState(db.path());   // the meddler comes first
        const pid_t other = fork();
        if (other == 0) {
            meddler();
            _exit(0);
        }
        usleep(100 * 1000);
        meddled = std::max(meddled, JobTransactionsIn(db, Seconds));
        kill(other, SIGKILL);
        waitpid(other, nullptr, 0);
    }
    RemoveTurnState(db.path());
    ASSERT_GT(alone, 0);
    EXPECT_GE(meddled * 1.5, alone) << meddled << " transactions with the turn state meddled with, " << alone
                                    << " without";
}

// Every 5 ms: makes the turn state wherever it can, as `mode`, and writes `bytes()` into it
// from its 5th byte on, for the whole life of the process.
[[noreturn]] void WriteIntoTheTurnState(const std::vector<std::string>& paths, mode_t mode,
                                        const std::function<std::string()>& bytes)
{
    for (;;) {
        const std::string words = bytes();
        for (const std::string& path : paths) {
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, mode);
            if (fd < 0)
                continue;
            (void)!fchmod(fd, mode);
            struct stat st {};
            if (fstat(fd, &st) == 0 && st.st_size < 4096)
                (void)!ftruncate(fd, 4096);
            (void)!pwrite(fd, words.data(), words.size(), 4);
            close(fd);
        }
        usleep(5000);
    }
}

// The words "a writer waits now" (its process and how long it waits, on the steady clock),
// in every place a build could keep them.
std::string AWriterWaits()
{
    const int32_t pid = getpid();
    const int64_t until = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              (Clock::now() + std::chrono::milliseconds(100)).time_since_epoch())
                              .count();
    std::string bytes(16, '\0');
    std::memcpy(&bytes[0], &pid, 4);
    std::memcpy(&bytes[4], &until, 8);
    std::memcpy(&bytes[12], &pid, 4);
    return bytes;
}

// Runs `body` in this process as the user `uid` of group `gid`, with no other group.
void As(uid_t uid, gid_t gid, const std::function<void()>& body)
{
    if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0)
        _exit(3);
    body();
}

TEST(AdoTurn, AnotherUserWithNoRightOnTheFileCannotSlowItsProgramsThroughTheirTurns)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "running a process as another user needs root, and this test runs as uid " << geteuid();
    const passwd* nobody = getpwnam("nobody");
    if (!nobody || nobody->pw_uid == 0)
        GTEST_SKIP() << "this machine has no user 'nobody' to run as";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    // The folder open to every user, as a program folder is, or even writable by every user
    // (as /tmp is); the file his owner's alone.
    for (const mode_t folderMode : {mode_t(0755), mode_t(01777)}) {
        SCOPED_TRACE("folder mode " + std::to_string(folderMode));
        TempDatabase db;
        ASSERT_TRUE(db.isValid());
        MakeTables(db);
        ASSERT_EQ(::chmod(Local(db.folder()).c_str(), folderMode), 0);
        // He can reach the folder (else this test shows nothing).
        const pid_t probe = fork();
        if (probe == 0)
            As(uid, gid, [&] { _exit(::access(Local(db.folder()).c_str(), X_OK) == 0 ? 0 : 4); });
        int status = 0;
        waitpid(probe, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            GTEST_SKIP() << "cannot run as user nobody, or he cannot reach " << qPrintable(db.folder());
        const std::vector<std::string> paths = TurnStatePaths(db.path());
        ExpectTheJobsSpeedUnder(db, [&] { As(uid, gid, [&] { WriteIntoTheTurnState(paths, 0666, AWriterWaits); }); });
    }
}

TEST(AdoTurn, GarbageInTheTurnStateNeitherCrashesNorSlowsThePrograms)
{
    TempDatabase db;
    ASSERT_TRUE(db.isValid());
    MakeTables(db);
    const std::vector<std::string> paths = TurnStatePaths(db.path());
    ExpectTheJobsSpeedUnder(db, [&] { WriteIntoTheTurnState(paths, 0600, [] { return std::string(60, '\x7f'); }); });
}

// The turn state cut to nothing, then replaced, then removed, while a long job commits and
// a punching program writes beside it; then a new job is started on the file (a removal by
// the system when the user's last session ended, and the generator run again). Neither
// program dies, and every punch is served within what a punch at the gate may take.
TEST(AdoTurn, ATurnStateCutReplacedOrRemovedUnderRunningProgramsCrashesNoneAndDelaysNoPunch)
{
    TempDatabase db;
    ASSERT_TRUE(db.isValid());
    MakeTables(db);
    RemoveTurnState(db.path());

    std::vector<double> idle;
    {
        Connection gate;
        gate.Open(db.connectionString());
        for (int i = 0; i < 9; ++i) {
            const auto start = Clock::now();
            gate.Execute("INSERT INTO W (n) VALUES (0)");
            idle.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    std::nth_element(idle.begin(), idle.begin() + idle.size() / 2, idle.end());
    const double limitMs = std::max(1000.0, 2 * idle[idle.size() / 2] + 300);

    int latencies[2];
    ASSERT_EQ(pipe(latencies), 0);
    const QString punchesStop = db.folder() + "/punches-stop";
    const pid_t puncher = Spawn([&] {
        Connection gate;
        gate.Open(db.connectionString());
        while (!QFileInfo::exists(punchesStop)) {
            const auto start = Clock::now();
            gate.Execute("INSERT INTO W (n) VALUES (1)");
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (write(latencies[1], &ms, sizeof ms) != ssize_t(sizeof ms))
                return false;
            usleep(20 * 1000);
        }
        return true;
    });
    close(latencies[1]);
    const QString firstStop = db.folder() + "/first-stop";
    const pid_t first = StartJob(db, firstStop);
    for (int i = 0; i < 300 && ExistingTurnState(db.path()).empty(); ++i)
        usleep(10 * 1000);
    const std::vector<std::string> made = ExistingTurnState(db.path());
    EXPECT_FALSE(made.empty()) << "no punch waited for the job";
    usleep(500 * 1000);
    for (const std::string& path : made)
        EXPECT_EQ(::truncate(path.c_str(), 0), 0) << path;
    usleep(700 * 1000);
    for (const std::string& path : made) {
        const std::string other = path + ".new";
        const int fd = ::open(other.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        EXPECT_TRUE(fd >= 0 && ftruncate(fd, 4096) == 0);
        close(fd);
        EXPECT_EQ(::rename(other.c_str(), path.c_str()), 0) << path;
    }
    usleep(700 * 1000);
    for (const std::string& path : ExistingTurnState(db.path()))
        ::unlink(path.c_str());
    usleep(300 * 1000);
    QFile(firstStop).open(QIODevice::WriteOnly);
    const std::string firstEnded = Ended(first);
    const QString secondStop = db.folder() + "/second-stop";
    const pid_t second = StartJob(db, secondStop);
    usleep(1500 * 1000);
    QFile(secondStop).open(QIODevice::WriteOnly);
    QFile(punchesStop).open(QIODevice::WriteOnly);

    std::vector<double> served;
    for (double ms = 0; read(latencies[0], &ms, sizeof ms) == ssize_t(sizeof ms);)
        served.push_back(ms);
    close(latencies[0]);
    EXPECT_EQ(firstEnded, "");
    EXPECT_EQ(Ended(second), "");
    EXPECT_EQ(Ended(puncher), "") << "the punching program (a punch refused ends it with exit code 1)";
    EXPECT_GE(served.size(), 20u);
    const double slowest = served.empty() ? 0 : *std::max_element(served.begin(), served.end());
    EXPECT_LE(slowest, limitMs) << served.size() << " punches, the idle median " << idle[idle.size() / 2] << " ms";
    RemoveTurnState(db.path());
}

} // namespace
