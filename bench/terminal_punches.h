#pragma once
// The attendance terminal punching while a benchmark's long run goes on: a second process
// (the benchmark program itself, started with --terminal-punches) clocks a few employees
// in and out through the terminal's real clock dialog, one punch after another, and times
// each punch from the Enter in the password box to the dialog's answer. It punches a few
// times before the run starts (the punch on an idle file: mostly the password check) and
// then until the run is over. The benchmark prints the latencies beside the run's speed.
//
//   in the benchmark's main, first:  if (bench::IsTerminalChild(argc, argv)) return bench::RunTerminal(argv);
//   around a run:  bench::TerminalPunches t(file, nips); <the run>; bench::PunchLatency l = t.Finish();
//   the punches after a point of the run apart:  t.Mark() there; t.Finish(&afterMark)

#include "../tests/absensi/punch_and_save.h"
#include "errors.h"
#include "programfolder.h"

#include "ui/system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace bench {

constexpr int IdlePunches = 6;

// The statements a connection runs from one Clear() to the next: how many, their time
// together (a wait for the lock inside one included) and those of `slowMs` or more, told
// with their values; what a slow step spent outside them went to the program's own work or
// to a turn given to another writer.
class StatementTally {
public:
    StatementTally(sqlite3* db, double slowMs) : m_db(db), m_slowMs(slowMs)
    {
        sqlite3_trace_v2(
            db, SQLITE_TRACE_PROFILE,
            [](unsigned, void* context, void* statement, void* ns) {
                auto* t = static_cast<StatementTally*>(context);
                const double ms = double(*static_cast<sqlite3_int64*>(ns)) / 1e6;
                ++t->count;
                t->ms += ms;
                if (ms >= t->m_slowMs) {
                    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
                    t->slow << QStringLiteral("%1 ms %2").arg(ms, 0, 'f', 0).arg(QString::fromUtf8(sql ? sql : "?").left(160));
                    sqlite3_free(sql);
                }
                return 0;
            },
            this);
    }
    ~StatementTally() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementTally(const StatementTally&) = delete;
    StatementTally& operator=(const StatementTally&) = delete;
    void Clear()
    {
        count = 0;
        ms = 0;
        slow.clear();
    }
    int count = 0;
    double ms = 0;
    QStringList slow;

private:
    sqlite3* m_db;
    double m_slowMs;
};

inline bool IsTerminalChild(int argc, char** argv)
{
    return argc == 5 && std::strcmp(argv[1], "--terminal-punches") == 0;
}

// The terminal's start on the database file `file` (the program folder being its folder):
// false when its connection did not open.
inline bool StartTerminal(const QString& file)
{
    ui::SetRegionalCountryOverride(QStringLiteral("UNITED STATES"));
    pindalo::SetProgramFolder(QFileInfo(file).absolutePath());
    pindalo::SetLogFilePath(QFileInfo(file).absolutePath() + QStringLiteral("/VOSKLOG.TXT"));
    return pindalo::OpenConnection();
}

// While the benchmark has paused the child (its stop file's "-pause" beside it), no punch:
// the child says so by its "-paused" file, there from its first wait to its last.
inline void WhilePaused(const QString& stop)
{
    const QString pause = stop + QStringLiteral("-pause"), paused = stop + QStringLiteral("-paused");
    if (!QFile::exists(pause))
        return;
    QFile(paused).open(QIODevice::WriteOnly);
    while (QFile::exists(pause) && !QFile::exists(stop))
        QThread::msleep(5);
    QFile::remove(paused);
}

// Pauses the child of stop file `stop` (WhilePaused) for as long as it lives, once the child
// has no punch under way: what the benchmark writes meanwhile (a bare reference) is no wait
// of the punches it measures.
class PunchesPaused {
public:
    explicit PunchesPaused(const QString& stop) : m_stop(stop)
    {
        QFile(m_stop + QStringLiteral("-pause")).open(QIODevice::WriteOnly);
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(m_stop + QStringLiteral("-paused")) && waited.elapsed() < 30000)
            QThread::msleep(2);
    }
    ~PunchesPaused()
    {
        QFile::remove(m_stop + QStringLiteral("-pause"));
        while (QFile::exists(m_stop + QStringLiteral("-paused")))
            QThread::msleep(2);
    }
    PunchesPaused(const PunchesPaused&) = delete;
    PunchesPaused& operator=(const PunchesPaused&) = delete;

private:
    QString m_stop;
};

// The child: argv = program, --terminal-punches, DATA.mdb, stop file, NIPs joined by ",".
// Prints "IDLE", "RUN" and "AFTER" (after the mark) lines of milliseconds, and "FAILED n m"
// (before the mark and after it).
inline int RunTerminal(char** argv)
{
    const QString file = QString::fromLocal8Bit(argv[2]);
    const QString stop = QString::fromLocal8Bit(argv[3]);
    const QString mark = stop + QStringLiteral("-mark");
    const QStringList nips = QString::fromLocal8Bit(argv[4]).split(QLatin1Char(','));
    if (!StartTerminal(file))
        return 1;
    ui::ScopedMsgBoxResponder boxes;
    StatementTally statements(pindalo::Db().handle(), 100);
    QDateTime at(QDate(2024, 5, 14), QTime(6, 0, 0));
    std::vector<double> idle, run, after;
    int failed = 0, failedAfter = 0;
    bool ready = false;
    for (int round = 1; !QFile::exists(stop); ++round) {
        const QString sheet = punchsave::kSheet + QStringLiteral("-") + QString::number(round);
        for (const char* type : {"IN", "N"}) {
            for (const QString& nip : nips) {
                WhilePaused(stop);
                at = at.addSecs(1);
                QElapsedTimer t;
                t.start();
                const QTime began = QTime::currentTime();
                statements.Clear();
                if (!punchsave::PunchOnce(sheet, nip, type, at))
                    ++(QFile::exists(mark) ? failedAfter : failed);
                const double ms = t.nsecsElapsed() / 1e6;
                (!ready ? idle : QFile::exists(mark) ? after : run).push_back(ms);
                if (ms >= 700) {
                    std::fprintf(stderr, "    [terminal: a punch from %s took %.0f ms, %d statements %.0f ms]\n",
                                 qPrintable(began.toString(QStringLiteral("HH:mm:ss.zzz"))), ms, statements.count,
                                 statements.ms);
                    for (const QString& slow : statements.slow)
                        std::fprintf(stderr, "      %s\n", qPrintable(slow));
                    std::fflush(stderr);
                }
                if (!ready && int(idle.size()) == IdlePunches) {
                    ready = true;
                    std::printf("READY\n");
                    std::fflush(stdout);
                }
            }
        }
    }
    const auto line = [](const char* what, const std::vector<double>& ms) {
        std::printf("%s", what);
        for (double v : ms)
            std::printf(" %.2f", v);
        std::printf("\n");
    };
    line("IDLE", idle);
    line("RUN", run);
    line("AFTER", after);
    std::printf("FAILED %d %d\n", failed, failedAfter);
    std::fflush(stdout);
    pindalo::CloseTerminalConnection();
    return 0;
}

struct PunchLatency {
    int punches = 0, failed = 0;
    double idleMedian = 0, median = 0, p99 = 0, max = 0;   // milliseconds
};

inline double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

// What a punch at the gate may take while a long job runs: twice the idle punch and 300 ms,
// and a second in any case.
inline double PunchLimit(const PunchLatency& l)
{
    return std::max(1000.0, 2 * l.idleMedian + 300);
}

inline void PrintLatency(const char* during, const PunchLatency& l)
{
    std::printf("  terminal punches during %s: %d (%d failed), latency median %.0f ms, 99th percentile %.0f ms, "
                "max %.0f ms (a punch on the idle file: median %.0f ms)\n",
                during, l.punches, l.failed, l.median, l.p99, l.max, l.idleMedian);
    std::fflush(stdout);
}

// The parent's side: gives the NIPs terminal passwords, starts the child and waits until
// it has made its idle punches.
class TerminalPunches {
public:
    TerminalPunches(const QString& dataFile, const QStringList& nips)
        : m_stop(QFileInfo(dataFile).absolutePath() + QStringLiteral("/terminal.stop"))
    {
        QFile::remove(m_stop);
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(dataFile).constData(), &db);
        sqlite3_busy_timeout(db, 10000);
        const QByteArray hash = pindalo::HashPassword(punchsave::kPassword).toUtf8();
        for (const QString& nip : nips) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO [User] (UserID, Password) VALUES (?, ?)", -1, &st, nullptr);
            const QByteArray id = nip.toUtf8();
            sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, hash.constData(), int(hash.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        m_child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_child.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--terminal-punches"), dataFile, m_stop, nips.join(QLatin1Char(','))});
        while (m_child.waitForReadyRead(60000)) {
            if (m_child.readAll().contains("READY"))
                break;
        }
    }

    // The punches from now on are counted apart.
    void Mark() { QFile(m_stop + QStringLiteral("-mark")).open(QIODevice::WriteOnly); }
    // No punch while the object it gives lives.
    std::unique_ptr<PunchesPaused> Paused() const { return std::make_unique<PunchesPaused>(m_stop); }

    // The punches of the run (before the mark, if any); those after it in `afterMark`.
    PunchLatency Finish(PunchLatency* afterMark = nullptr)
    {
        QFile(m_stop).open(QIODevice::WriteOnly);
        m_child.waitForFinished(-1);
        PunchLatency l;
        std::vector<double> idle, run, after;
        for (const QByteArray& line : m_child.readAllStandardOutput().split('\n')) {
            QList<QByteArray> parts = line.trimmed().split(' ');
            if (parts.isEmpty())
                continue;
            const QByteArray what = parts.takeFirst();
            if (what == "FAILED") {
                l.failed = parts.isEmpty() ? 0 : parts[0].toInt();
                if (afterMark)
                    afterMark->failed = parts.size() < 2 ? 0 : parts[1].toInt();
                continue;
            }
            for (const QByteArray& v : parts)
                (what == "IDLE" ? idle : what == "AFTER" ? after : run).push_back(v.toDouble());
        }
        const auto figures = [&idle](PunchLatency& l, const std::vector<double>& run) {
            l.punches = int(run.size());
            l.idleMedian = Percentile(idle, 0.5);
            l.median = Percentile(run, 0.5);
            l.p99 = Percentile(run, 0.99);
            l.max = run.empty() ? 0 : *std::max_element(run.begin(), run.end());
        };
        figures(l, run);
        if (afterMark)
            figures(*afterMark, after);
        QFile::remove(m_stop);
        QFile::remove(m_stop + QStringLiteral("-mark"));
        return l;
    }

private:
    QString m_stop;
    QProcess m_child;
};

} // namespace bench
