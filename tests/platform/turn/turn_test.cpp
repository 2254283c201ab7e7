// The programs on one file take turns at its write lock through a small state they share.
// No one else on the machine may touch that state, and nothing done to it while programs
// run (cut short, replaced, removed, filled with garbage) may crash a program or hold it up
// longer than the engine's own wait for the lock would.
#include "ado/connection.h"
#include "ado/recordset.h"
#include "testdb.h"
#include "turn_meddling.h"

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
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace ado;
using namespace turnmeddling;
using variant::Variant;

namespace {

std::vector<std::string> ExistingTurnState(const QString& file)
{
    std::vector<std::string> found;
    for (const std::string& path : TurnStatePaths(file)) {
        if (::access(path.c_str(), F_OK) == 0)
            found.push_back(path);
    }
    return found;
}

void MakeTables(const TempDatabase& db)
{
    turnmeddling::MakeTables(db.connectionString());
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

long long RowsOf(Connection& conn, const char* table)
{
    Recordset rs;
    rs.Open(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)), conn, adOpenForwardOnly, adLockReadOnly);
    return rs.Eof() ? -1 : rs[0].Value().toLong();
}

// The long job and the punching program run while `meddler` (a process of its own, started
// first and killed at the end) writes into the turn state: both end on their own, every
// transaction the job committed and every punch is in the file, and no transaction waited
// longer than the engine's own wait for the lock. How fast the job goes meanwhile is a
// benchmark's question (bench/turn_meddling.cpp): a loaded machine would answer it here.
void ExpectTheProgramsGoOnUnder(const TempDatabase& db, const std::function<void()>& meddler)
{
    JobRun run;
    {
        const Meddling meddling(db.path(), meddler);
        run = RunTheJob(db.connectionString(), db.folder(), 2.5);
    }
    RemoveTurnState(db.path());
    EXPECT_EQ(run.job, "");
    EXPECT_EQ(run.puncher, "") << "the punching program (a punch refused ends it with exit code 1)";
    ASSERT_GT(run.transactions, 0);
    ASSERT_GT(run.punches, 0);
    Connection check;
    check.Open(db.connectionString());
    EXPECT_EQ(RowsOf(check, "J"), (long long)run.transactions * RowsPerJobTransaction);
    EXPECT_EQ(RowsOf(check, "W"), run.punches);
    check.Execute("DELETE FROM J");
    check.Execute("DELETE FROM W");
}

TEST(AdoTurn, AnotherUserWithNoRightOnTheFileCannotHoldUpItsProgramsThroughTheirTurns)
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
        ExpectTheProgramsGoOnUnder(db, [&] { As(uid, gid, [&] { WriteIntoTheTurnState(paths, 0666, AWriterWaits); }); });
    }
}

TEST(AdoTurn, GarbageInTheTurnStateNeitherCrashesNorHoldsUpThePrograms)
{
    TempDatabase db;
    ASSERT_TRUE(db.isValid());
    MakeTables(db);
    const std::vector<std::string> paths = TurnStatePaths(db.path());
    ExpectTheProgramsGoOnUnder(db, [&] { WriteIntoTheTurnState(paths, 0600, Garbage); });
}

// The turn state cut to nothing, then replaced, then removed, while a long job commits and
// a punching program writes beside it; then a new job is started on the file (a removal by
// the system when the user's last session ended, and the generator run again). Neither
// program dies and no punch is refused.
TEST(AdoTurn, ATurnStateCutReplacedOrRemovedUnderRunningProgramsCrashesNoneAndDelaysNoPunch)
{
    TempDatabase db;
    ASSERT_TRUE(db.isValid());
    MakeTables(db);
    RemoveTurnState(db.path());

    // A punch held up by a turn lost or left behind would wait until the engine's own wait for
    // the lock runs out (10 s) and be refused, which ends the punching program. How long a
    // punch takes is the benchmarks' (bench_generate_month prints it with the turn removed
    // under a running generator, bench_turn_meddling with it meddled with).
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
    EXPECT_FALSE(served.empty());
    RemoveTurnState(db.path());
}

} // namespace
