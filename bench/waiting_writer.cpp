// A write that waits while a long job commits one transaction after another (the generator,
// the payroll) beside it: how many of the job's transactions pass while each write waits, and
// how long it waits. The job is a process of its own (this program, started with --job) that
// writes a row and works a millisecond in each transaction, as a card's work; this process
// writes one row twenty times. Beside the programs' figures, in the same run, the same job
// and writes on the bare engine with its own busy wait (sqlite3_busy_timeout): the
// reference. Goal: the programs' write waits for the job's transaction it met and at most
// the next one (2 a write); the test checks the order (tests/platform/ado, AdoConcurrency).
//
// Run: bench_waiting_writer [writes = 20]

#include "ado/connection.h"
#include "ado/recordset.h"
#include "reference.h"
#include "support.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

QString ConnectionString(const QString& file)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file;
}

double WallMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The job: argv = program, --job, file, "ado" or "bare". Commits until the file "stop"
// beside the database appears.
int Job(const QString& file, bool bare)
{
    const QString stop = QFileInfo(file).absolutePath() + QStringLiteral("/stop");
    try {
        if (bare) {
            sqlite3* db = nullptr;
            sqlite3_open(QFile::encodeName(file).constData(), &db);
            sqlite3_busy_timeout(db, 30000);
            for (int i = 1; !QFileInfo::exists(stop); ++i) {
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                const QByteArray sql = "INSERT INTO J (n) VALUES (" + QByteArray::number(i) + ")";
                sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
                QThread::usleep(1000);
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            }
            sqlite3_close(db);
            return 0;
        }
        ado::Connection job;
        job.Open(ConnectionString(file));
        for (int i = 1; !QFileInfo::exists(stop); ++i) {
            job.BeginTrans();
            job.Execute(QStringLiteral("INSERT INTO J (n) VALUES (?)"), {variant::Variant(int32_t(i))});
            QThread::usleep(1000);
            job.CommitTrans();
        }
    } catch (...) {
        return 1;
    }
    return 0;
}

struct Waits {
    std::vector<long> passed;   // the job's commits while each write waited
    std::vector<double> ms;
    bool failed = false;
};

// One run on a fresh file: the job started, `writes` rows written beside it.
Waits Run(const QString& folder, bool bare, int writes)
{
    Waits w;
    const QString file = folder + (bare ? QStringLiteral("/bare.db") : QStringLiteral("/DATA.mdb"));
    QFile::remove(folder + QStringLiteral("/stop"));
    {
        ado::Connection setup;
        setup.Open(ConnectionString(file));
        setup.Execute(QStringLiteral("CREATE TABLE J (n INTEGER)"));
        setup.Execute(QStringLiteral("CREATE TABLE W (n INTEGER)"));
    }
    QProcess job;
    job.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--job"), file, bare ? QStringLiteral("bare") : QStringLiteral("ado")});
    if (!job.waitForStarted(10000)) {
        w.failed = true;
        return w;
    }
    sqlite3* raw = nullptr;
    std::unique_ptr<ado::Connection> conn;
    if (bare) {
        sqlite3_open(QFile::encodeName(file).constData(), &raw);
        sqlite3_busy_timeout(raw, 30000);
    } else {
        conn = std::make_unique<ado::Connection>();
        conn->Open(ConnectionString(file));
    }
    const auto lastOfJob = [&]() -> long {
        if (bare) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw, "SELECT coalesce(max(n), 0) FROM J", -1, &st, nullptr);
            const long n = sqlite3_step(st) == SQLITE_ROW ? long(sqlite3_column_int64(st, 0)) : 0;
            sqlite3_finalize(st);
            return n;
        }
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT Nz(MAX(n), 0) FROM J"), *conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        return long(rs[0].Value().toLong());
    };
    while (lastOfJob() < 20 && job.state() == QProcess::Running)
        QThread::usleep(1000);
    try {
        for (int i = 0; i < writes; ++i) {
            const long before = lastOfJob();
            const double start = WallMs();
            if (bare) {
                w.failed = w.failed || sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK;
            } else {
                conn->BeginTrans();
            }
            w.ms.push_back(WallMs() - start);
            w.passed.push_back(lastOfJob() - before);
            if (bare) {
                sqlite3_exec(raw, "INSERT INTO W (n) VALUES (1)", nullptr, nullptr, nullptr);
                sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
            } else {
                conn->Execute(QStringLiteral("INSERT INTO W (n) VALUES (1)"));
                conn->CommitTrans();
            }
            QThread::usleep(20 * 1000);
        }
    } catch (...) {
        w.failed = true;
    }
    if (raw)
        sqlite3_close(raw);
    conn.reset();
    QFile(folder + QStringLiteral("/stop")).open(QIODevice::WriteOnly);
    job.waitForFinished(-1);
    w.failed = w.failed || job.exitCode() != 0;
    return w;
}

void Print(const char* who, const Waits& w)
{
    if (w.passed.empty()) {
        std::printf("  %-28s failed\n", who);
        return;
    }
    std::vector<long> passed = w.passed;
    std::vector<double> ms = w.ms;
    std::sort(passed.begin(), passed.end());
    std::sort(ms.begin(), ms.end());
    double total = 0;
    for (double m : ms)
        total += m;
    std::printf("  %-28s %zu writes: job commits passed a write: median %ld, most %ld; "
                "wait median %.1f ms, longest %.1f ms, mean %.1f ms%s\n",
                who, passed.size(), passed[passed.size() / 2], passed.back(), ms[ms.size() / 2], ms.back(),
                total / double(ms.size()), w.failed ? " (some failed)" : "");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--job") == 0)
        return Job(QString::fromLocal8Bit(argv[2]), std::strcmp(argv[3], "bare") == 0);
    const int writes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QTemporaryDir dir;
    bench::PrintLoad();
    std::printf("A write beside a long job (a row and 1 ms of work a transaction):\n");
    const Waits programs = Run(dir.path(), false, writes);
    Print("programs (turn at the lock)", programs);
    const Waits bare = Run(dir.path(), true, writes);
    Print("reference: bare engine", bare);
    bench::PrintReference(dir.path());
    bench::PrintLoad();
    return programs.failed || bare.failed ? 1 : 0;
}
