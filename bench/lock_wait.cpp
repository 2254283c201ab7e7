// What a program costs while it waits for the write lock: one program, then four, each
// writing one row while another holds the lock for a few seconds. Each waiter is a
// process of its own (this program, started with --wait) that opens DATA.mdb as the
// programs do and reports the processor time and the wall time of its write. Beside
// them, in the same run, the same waiters on the bare engine with its own busy wait
// (sqlite3_busy_timeout): the reference.
//
// Run: bench_lock_wait [seconds the lock is held = 3]

#include "ado/connection.h"
#include "support.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

double WallSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// The waiter: argv = program, --wait, DATA.mdb, "ado" or "bare". Prints "READY", then,
// once its row is written, "WAITED cpu wall" in seconds, or "FAILED".
int Wait(const char* file, bool bare)
{
    std::unique_ptr<ado::Connection> conn;
    sqlite3* db = nullptr;
    if (bare) {
        sqlite3_open(file, &db);
        sqlite3_busy_timeout(db, 10000);
    } else {
        conn = std::make_unique<ado::Connection>();
        conn->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + QString::fromLocal8Bit(file));
    }
    // The first statement of a connection reads the file's tables (the data layer its
    // layout): done before the wait, which alone is measured.
    if (bare)
        sqlite3_exec(db, "select count(*) from W", nullptr, nullptr, nullptr);
    else
        conn->Execute(QStringLiteral("select count(*) from W"));
    std::printf("READY\n");
    std::fflush(stdout);
    const double cpu = CpuSeconds(), wall = WallSeconds();
    bool ok = true;
    if (bare) {
        ok = sqlite3_exec(db, "insert into W (x) values (1)", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
    } else {
        try {
            conn->Execute(QStringLiteral("insert into W (x) values (1)"));
        } catch (const std::exception&) {
            ok = false;
        }
    }
    if (!ok)
        std::printf("FAILED\n");
    else
        std::printf("WAITED %.6f %.6f\n", CpuSeconds() - cpu, WallSeconds() - wall);
    std::fflush(stdout);
    return ok ? 0 : 1;
}

struct Waited {
    double cpu = 0, wall = 0;
    int failed = 0;
};

// `waiters` processes write while this one holds the lock for `seconds`.
Waited Round(const QString& file, int waiters, bool bare, double seconds)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    sqlite3_exec(db, "begin immediate; insert into W (x) values (0)", nullptr, nullptr, nullptr);
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < waiters; ++i) {
        auto child = std::make_unique<QProcess>();
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--wait"), file, bare ? QStringLiteral("bare") : QStringLiteral("ado")});
        child->waitForReadyRead(30000);
        child->readLine();
        children.push_back(std::move(child));
    }
    QThread::usleep((unsigned long)(seconds * 1e6));
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    Waited total;
    for (auto& child : children) {
        child->waitForFinished(-1);
        const QList<QByteArray> parts = child->readAllStandardOutput().trimmed().split(' ');
        if (parts.size() != 3 || parts[0] != "WAITED") {
            ++total.failed;
            continue;
        }
        total.cpu += parts[1].toDouble();
        total.wall += parts[2].toDouble();
    }
    return total;
}

void Print(const char* who, int waiters, const Waited& w)
{
    const double perWaiter = w.wall / waiters;
    std::printf("  %-26s %d waiting: %.1f ms of processor time in %.2f s each, %.2f %% of a core each, "
                "%.2f %% together%s\n",
                who, waiters, 1000 * w.cpu / waiters, perWaiter, 100 * w.cpu / w.wall, 100 * w.cpu / perWaiter,
                w.failed ? " (some failed)" : "");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--wait") == 0)
        return Wait(argv[2], std::strcmp(argv[3], "bare") == 0);
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    QTemporaryDir dir;
    const QString file = bench::FreshDatabase(dir, "lock_wait");
    if (file.isEmpty())
        return 1;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    sqlite3_exec(db, "create table W (x integer)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    bench::PrintLoad();
    std::printf("Waiting %.1f s for a held write lock:\n", seconds);
    for (int waiters : {1, 4}) {
        Print("programs (data layer)", waiters, Round(file, waiters, false, seconds));
        Print("bare engine busy timeout", waiters, Round(file, waiters, true, seconds));
    }
    bench::PrintLoad();
    return 0;
}
