// LoadList of a code table at 10,000 and 100,000 rows beside the bare engine's select that
// keeps every row (its two texts as QString, as a list keeps them): the time of the read and
// the peak memory it takes, for the list as read and for the list whose every record is
// then asked for (walked whole, as a screen that shows every row does). Each read runs in a
// process of its own (this program, started with --list, --touched or --kept), so that its
// peak resident size is its own; the sides take turns, round after round, and the medians
// are printed.
//
// Run: bench_load_list [rounds = 5]

#include "AbsenTipe.h"
#include "Connect.h"
#include "ado/connection.h"
#include "codes.h"
#include "support.h"
#include "ui/msgbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sqlite3.h>
#include <utility>
#include <vector>

using rekamor::Variant;

namespace {

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

enum class Side { List, Touched, Kept };

// The read in its own process: prints "READ rows seconds cpu-seconds kB", the kB being the
// rise of the peak resident size over the size just before the read.
int Read(const QString& path, Side side)
{
    const bool list = side != Side::Kept;
    int rows = 0;
    double seconds = 0, cpu = 0;
    long before = 0;
    if (list) {
        ui::SetMsgBoxResponder([](const ui::MsgBoxCall& call) {
            std::fprintf(stderr, "box: %s\n", qPrintable(call.prompt));
            return int(ui::vbOK);
        });
        rekamor::Connect connect;
        if (!connect.Connect(ado::JetConnectionString(path)))
            return 1;
        // The program's connection has read the file's tables at its start (its first
        // statement): a list of no row does that here, outside the figures.
        AbsenTipe().LoadList(QStringLiteral("WHERE Kode = ?"), false, {Variant(QString())});
        before = bench::ResidentKb();
        const double startCpu = CpuSeconds();
        QElapsedTimer t;
        t.start();
        const auto listed = AbsenTipe().LoadList();
        if (listed && side == Side::Touched) {
            qsizetype length = 0;   // every record asked for, and read
            for (const auto& item : *listed)
                length += item->Value(1).toString().size();
            if (length < 0)
                return 1;
        }
        seconds = t.nsecsElapsed() / 1e9;
        cpu = CpuSeconds() - startCpu;
        rows = listed ? listed->Count() : -1;
        std::printf("READ %d %.6f %.6f %ld\n", rows, seconds, cpu, bench::PeakResidentKb() - before);
    } else {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        before = bench::ResidentKb();
        const double startCpu = CpuSeconds();
        QElapsedTimer t;
        t.start();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT Kode, Keterangan FROM AbsenTipe", -1, &st, nullptr);
        std::vector<std::pair<QString, QString>> kept;
        while (sqlite3_step(st) == SQLITE_ROW)
            kept.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
        sqlite3_finalize(st);
        seconds = t.nsecsElapsed() / 1e9;
        cpu = CpuSeconds() - startCpu;
        rows = int(kept.size());
        std::printf("READ %d %.6f %.6f %ld\n", rows, seconds, cpu, bench::PeakResidentKb() - before);
        sqlite3_close(db);
    }
    std::fflush(stdout);
    return 0;
}

struct Figures {
    std::vector<double> seconds, cpu, kb;
    int failed = 0;
};

const char* const kSideArgs[] = {"--list", "--touched", "--kept"};

void Run(const QString& path, Side side, int rows, Figures* f)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kSideArgs[int(side)]), path});
    child.waitForFinished(-1);
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 5 || parts[0] != "READ" || parts[1].toInt() != rows) {
        ++f->failed;
        return;
    }
    f->seconds.push_back(parts[2].toDouble());
    f->cpu.push_back(parts[3].toDouble());
    f->kb.push_back(parts[4].toDouble());
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const Side side : {Side::List, Side::Touched, Side::Kept})
        if (argc == 3 && std::strcmp(argv[1], kSideArgs[int(side)]) == 0)
            return Read(QString::fromLocal8Bit(argv[2]), side);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::PrintLoad();
    std::printf("LoadList of the code table beside a bare select that keeps its rows, each in its own process, "
                "median of %d rounds taking turns:\n",
                rounds);
    for (const int rows : {10000, 100000}) {
        QTemporaryDir dir;
        const QString path = bench::FreshDatabase(dir, "bench_load_list");
        if (path.isEmpty() || !bench::FillCodes(path, rows))
            return 1;
        Figures list, touched, kept;
        for (int r = 0; r < rounds; ++r) {
            Run(path, Side::List, rows, &list);
            Run(path, Side::Kept, rows, &kept);
            Run(path, Side::Touched, rows, &touched);
        }
        const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        for (const auto& [name, f] : {std::pair<const char*, const Figures*>{"LoadList      ", &list},
                                      {"LoadList whole", &touched}}) {
            std::printf("  %6d rows: %s %7.1f ms (processor %7.1f ms), peak +%6.1f MB;  kept select %7.1f ms (processor "
                        "%7.1f ms), peak +%6.1f MB;  time %.2fx, processor %.2fx, memory %.2fx%s\n",
                        rows, name, 1e3 * Median(f->seconds), 1e3 * Median(f->cpu), Median(f->kb) / 1024,
                        1e3 * Median(kept.seconds), 1e3 * Median(kept.cpu), Median(kept.kb) / 1024,
                        ratio(Median(f->seconds), Median(kept.seconds)), ratio(Median(f->cpu), Median(kept.cpu)),
                        ratio(Median(f->kb), Median(kept.kb)), f->failed + kept.failed ? " (some runs failed)" : "");
        }
        std::fflush(stdout);
    }
    bench::PrintLoad();
    return 0;
}
