// A long job's speed while someone meddles with the file's turn state, against its speed
// without: the job (transactions of 20 rows, one after another, as the generator commits)
// beside a program that punches every 50 ms, for a few seconds, once with the turn state
// left alone and once while a process writes garbage into it every 5 ms, and (run as root,
// with a user "nobody" on the machine) once while that user, who has no right on the file,
// writes "a writer waits" there. The rounds take turns (other work on the machine comes in
// bursts); each figure is the best of its rounds. Goal: the meddled job makes at least two
// thirds of the transactions it makes alone (the meddling costs at most 1.5x). The tests
// (tests/platform/turn) check what holds on any machine: nothing crashes, nothing is lost, no
// wait beyond the engine's own.
//
//   bench_turn_meddling [seconds per run = 2.5] [rounds = 3]

#include "ado/busywait.h"
#include "ado/connection.h"
#include "support.h"
#include "turn_meddling.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>

using namespace turnmeddling;

namespace {

struct Figures {
    int alone = 0, meddled = 0;
    double longestAlone = 0, longestMeddled = 0;
};

// The rounds of one way of meddling on a fresh file; false when a run failed.
bool Compare(const char* what, double seconds, int rounds, const std::function<void(const QString&)>& meddler)
{
    QTemporaryDir dir;
    const QString path = bench::FreshDatabase(dir, "bench_turn_meddling");
    if (path.isEmpty())
        return false;
    // The folder open to every user, as a program folder is, so another user can reach it.
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString connection = ado::JetConnectionString(path);
    MakeTables(connection);
    Figures best;
    bool ok = true;
    for (int r = 0; r < rounds; ++r) {
        RemoveTurnState(path);
        const JobRun alone = RunTheJob(connection, dir.path(), seconds);
        JobRun meddled;
        {
            const Meddling meddling(path, [&] { meddler(path); });
            meddled = RunTheJob(connection, dir.path(), seconds);
        }
        RemoveTurnState(path);
        for (const JobRun* run : std::initializer_list<const JobRun*>{&alone, &meddled})
            if (!run->job.empty() || !run->puncher.empty() || run->transactions <= 0) {
                std::printf("  %s: a run failed (job: %s, puncher: %s)\n", what, run->job.c_str(), run->puncher.c_str());
                ok = false;
            }
        std::printf("  %s, round %d: %d transactions alone (longest %.1f ms), %d meddled with (longest %.1f ms)\n", what,
                    r + 1, alone.transactions, alone.longestMs, meddled.transactions, meddled.longestMs);
        std::fflush(stdout);
        if (alone.transactions > best.alone)
            best.alone = alone.transactions, best.longestAlone = alone.longestMs;
        if (meddled.transactions > best.meddled)
            best.meddled = meddled.transactions, best.longestMeddled = meddled.longestMs;
    }
    ado::RemoveTurn(QFile::encodeName(path).constData());
    const double ratio = best.meddled > 0 ? double(best.alone) / best.meddled : 0;
    std::printf("%s: best of %d rounds of %.1f s: %d transactions alone, %d meddled with: %.2fx (goal at most 1.50x): %s\n",
                what, rounds, seconds, best.alone, best.meddled, ratio,
                best.meddled > 0 && ratio <= 1.5 ? "met" : "NOT met");
    std::fflush(stdout);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.5;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    bench::PrintLoad();
    bool ok = Compare("garbage in the turn state", seconds, rounds, [](const QString& path) {
        WriteIntoTheTurnState(TurnStatePaths(path), 0600, Garbage);
    });
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() == 0 && nobody && nobody->pw_uid != 0) {
        const uid_t uid = nobody->pw_uid;
        const gid_t gid = nobody->pw_gid;
        ok = Compare("another user's \"a writer waits\"", seconds, rounds,
                     [uid, gid](const QString& path) {
                         const std::vector<std::string> paths = TurnStatePaths(path);
                         As(uid, gid, [&] { WriteIntoTheTurnState(paths, 0666, AWriterWaits); });
                     })
            && ok;
    } else {
        std::printf("another user's meddling: not run (needs root and a user \"nobody\")\n");
    }
    bench::PrintLoad();
    return ok ? 0 : 1;
}
