// A writer committing one row at a time, a thousand a second, while the whole-file check
// reads a large table: how large the write-ahead log grows. The check gives way once the log
// has grown by its budget (1 MB here), so the log should stay within its usual size (about
// 4 MB) plus the budget, plus what the writer adds before the check, at low priority on a busy
// machine, next looks at the log. How soon it looks is the machine's scheduling, so the
// figure is measured here, not asserted by a test (the test checks that the check ends, the
// log is cut back and no commit is lost). Beside it, in the same run, the bare reference: the
// same writer with no check beside it.
//
// Run: bench_log_budget [seconds = 4]

#include "ado/wholefilecheck.h"
#include "reference.h"
#include "support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

struct Figures {
    qint64 largest = 0;
    int commits = 0;
};

bool Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// 600,000 cards and an empty code table, in WAL mode.
bool MakeFile(const QString& path)
{
    sqlite3* db = nullptr;
    const bool made = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK && Exec(db, "PRAGMA journal_mode=WAL")
        && Exec(db, "CREATE TABLE TimeCardHeader (TCID TEXT PRIMARY KEY, NIP TEXT, Status TEXT)")
        && Exec(db, "CREATE TABLE Division (DivKode TEXT PRIMARY KEY, DivName TEXT)")
        && Exec(db, "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 600000) "
                    "INSERT INTO TimeCardHeader (TCID, NIP, Status) SELECT 'T' || x, 'E' || (x % 1000), 'H' FROM n");
    sqlite3_close(db);
    return made;
}

// `seconds` of commits at a thousand a second; with the check beside it when `checked`, until
// the check ends.
Figures Write(const QString& path, int seconds, bool checked)
{
    Figures f;
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    Exec(db, "PRAGMA synchronous=OFF");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Division (DivKode, DivName) VALUES (?, 'Produksi')", -1, &insert, nullptr);
    const QString log = path + QStringLiteral("-wal");
    {
        std::unique_ptr<ado::WholeFileCheck> check;
        if (checked)
            check = std::make_unique<ado::WholeFileCheck>(path, path, qint64(1) << 20);
        QElapsedTimer writing;
        writing.start();
        while (writing.elapsed() < 1000 * seconds
               && (!check || check->State() == ado::WholeFileCheck::Verdict::Running)) {
            Exec(db, "BEGIN");
            const QByteArray key = QByteArray("D") + QByteArray::number(++f.commits) + (checked ? "c" : "b");
            sqlite3_bind_text(insert, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            Exec(db, "COMMIT");
            f.largest = std::max(f.largest, QFileInfo(log).size());
            QThread::usleep(std::max<qint64>(0, 1000 * f.commits - writing.nsecsElapsed() / 1000));
        }
        if (check)
            while (check->State() == ado::WholeFileCheck::Verdict::Running)
                QThread::msleep(20);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DATA.mdb"));
    if (!MakeFile(path)) {
        std::fprintf(stderr, "could not make the file\n");
        return 1;
    }
    const Figures bare = Write(path, seconds, false);
    const Figures checked = Write(path, seconds, true);
    const double mb = 1 << 20;
    std::printf("log budget: usual 4.0 MB + budget 1.0 MB (+ 3 MB of the writer before the check looks)\n");
    std::printf("with the check beside it: largest log %.1f MB over %d commits\n", checked.largest / mb, checked.commits);
    std::printf("bare reference, no check: largest log %.1f MB over %d commits\n", bare.largest / mb, bare.commits);
    bench::PrintReference(dir.path());
    bench::PrintLoad();
    return 0;
}
