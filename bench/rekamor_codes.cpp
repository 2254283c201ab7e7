// The record library on a code table: LoadList of 10,000 rows, Load by key 10,000 times
// and 10,000 single-record saves (each in its own transaction), printed beside the bare
// engine doing the same on the same file in the same run (the reads as the best of a few
// rounds that take turns with their references). First, on a file of 100,000
// rows, the memory a LoadList holds beside what a bare select into the same strings
// holds, with the process's peak resident size.
// Usage: bench_rekamor_codes [rows = 10000] [rows for the memory figure = 100000]

#include "AbsenTipe.h"
#include "Connect.h"
#include "Globals.h"
#include "ado/connection.h"
#include "ado/createdb.h"
#include "codes.h"
#include "reference.h"
#include "support.h"
#include "ui/msgbox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <malloc.h>
#include <sqlite3.h>
#include <vector>

using rekamor::Variant;

namespace {

double Rate(int rows, const QElapsedTimer& timer)
{
    const qint64 ns = timer.nsecsElapsed();
    return ns > 0 ? rows * 1e9 / double(ns) : 0;
}

// The bare engine's figures on the rows the library stored.
struct Bare {
    sqlite3* db = nullptr;
    explicit Bare(const QString& path) { sqlite3_open(QFile::encodeName(path).constData(), &db); }
    ~Bare() { sqlite3_close(db); }

    double listAll(int rows)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT Kode, Keterangan FROM AbsenTipe", -1, &st, nullptr);
        QElapsedTimer timer;
        timer.start();
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString k = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            const QString d = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            n += int(!k.isEmpty() && !d.isNull());
        }
        const double rate = Rate(rows, timer);
        sqlite3_finalize(st);
        return n == rows ? rate : 0;
    }

    // The same select with every row kept, as a list keeps its records: the strings stay
    // in memory until the figure is taken.
    double listAllKept(int rows)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT Kode, Keterangan FROM AbsenTipe", -1, &st, nullptr);
        std::vector<std::pair<QString, QString>> kept;
        QElapsedTimer timer;
        timer.start();
        while (sqlite3_step(st) == SQLITE_ROW)
            kept.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
        const double rate = Rate(rows, timer);
        sqlite3_finalize(st);
        return int(kept.size()) == rows ? rate : 0;
    }

    double lookups(int rows)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT Kode, Keterangan FROM AbsenTipe WHERE Kode = ?", -1, &st, nullptr);
        QElapsedTimer timer;
        timer.start();
        int found = 0;
        for (int i = 0; i < rows; ++i) {
            const QByteArray key = bench::CodeKey(i).toUtf8();
            sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                ++found;
            sqlite3_reset(st);
        }
        const double rate = Rate(rows, timer);
        sqlite3_finalize(st);
        return found == rows ? rate : 0;
    }
};

// What a LoadList of `rows` rows holds in memory, beside a bare select of the same rows
// into the same strings: the rise of the resident size while each is held (the bare one
// first, given back before the list is read), then the peak.
void MemoryFigures(const QTemporaryDir& dir, int rows)
{
    const QString path = bench::FreshDatabase(dir, "bench_rekamor_codes");
    if (path.isEmpty() || !bench::FillCodes(path, rows)) {
        std::printf("memory: cannot fill %d rows\n", rows);
        return;
    }
    qint64 payload = 0;   // the characters of the values, two bytes each
    long bareKb = 0;
    {
        const long before = bench::ResidentKb();
        std::vector<std::pair<QString, QString>> held;
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT Kode, Keterangan FROM AbsenTipe", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            held.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
            payload += 2 * (held.back().first.size() + held.back().second.size());
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        bareKb = bench::ResidentKb() - before;
    }
    malloc_trim(0);

    rekamor::Connect connect;
    if (!connect.Connect(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Mode=Share Deny None;").arg(path)))
        return;
    const long before = bench::ResidentKb();
    QElapsedTimer timer;
    timer.start();
    auto list = AbsenTipe().LoadList();
    const double rate = list && list->Count() == rows ? Rate(rows, timer) : 0;
    const long listKb = bench::ResidentKb() - before;
    list.reset();
    bench::PrintRate("Rekamor: LoadList, memory run (rows listed)", rows, rate);
    std::printf("memory: %d rows, values %.1f MB (characters x 2); bare select into the same strings holds %.1f MB;\n"
                "        LoadList holds %.1f MB = %.2fx the bare figure, %.2fx the characters; peak resident size %.1f MB\n",
                rows, payload / 1048576.0, bareKb / 1024.0, listKb / 1024.0, bareKb > 0 ? double(listKb) / bareKb : 0.0,
                payload > 0 ? listKb * 1024.0 / double(payload) : 0.0, bench::PeakResidentKb() / 1024.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int memoryRows = argc > 2 ? std::max(1, atoi(argv[2])) : 100000;
    QTemporaryDir dir;
    const QString path = bench::FreshDatabase(dir, "bench_rekamor_codes");
    if (path.isEmpty())
        return 1;
    // Any box the library shows would stop a timing run: count them instead.
    int boxes = 0;
    ui::SetMsgBoxResponder([&boxes](const ui::MsgBoxCall&) { ++boxes; return int(ui::vbOK); });
    {
        QTemporaryDir memoryDir;
        MemoryFigures(memoryDir, memoryRows);
    }
    malloc_trim(0);

    bench::PrintReference(dir.path(), 2000, rows);

    rekamor::Connect connect;
    if (!connect.Connect(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Mode=Share Deny None;").arg(path)))
        return 1;

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rows; ++i) {
        AbsenTipe a;
        a.SetKode(bench::CodeKey(i));
        a.SetKeterangan(QStringLiteral("Keterangan %1").arg(i));
        a.Save();
    }
    bench::PrintRate("Rekamor: Save of a new record, own transaction", rows, Rate(rows, timer));

    auto list = AbsenTipe().LoadList();
    timer.restart();
    int updated = 0;
    for (int i = 0; list && i < rows; ++i) {
        auto item = list->Item(Variant(i + 1));
        item->SetKeterangan(QStringLiteral("Ubah %1").arg(i));
        updated += item->Save() ? 1 : 0;
    }
    bench::PrintRate("Rekamor: Save of a changed listed record", rows, updated == rows ? Rate(rows, timer) : 0);
    list.reset();

    // The reads, each beside its bare reference, in rounds that take turns so that a busy
    // moment of the machine falls on both sides alike; the best round of each is printed.
    // Every list and every kept select starts on fresh memory.
    constexpr int rounds = 5;
    double listRate = 0, loadRate = 0, bareAll = 0, bareKept = 0, bareKey = 0;
    Bare bare(path);
    for (int r = 0; r < rounds; ++r) {
        malloc_trim(0);
        timer.restart();
        auto listed = AbsenTipe().LoadList();
        listRate = std::max(listRate, listed && listed->Count() == rows ? Rate(rows, timer) : 0);
        listed.reset();
        bareAll = std::max(bareAll, bare.listAll(rows));
        malloc_trim(0);
        bareKept = std::max(bareKept, bare.listAllKept(rows));

        timer.restart();
        int found = 0;
        AbsenTipe one;
        for (int i = 0; i < rows; ++i)
            found += one.Load(Variant(bench::CodeKey(i))) ? 1 : 0;
        loadRate = std::max(loadRate, found == rows ? Rate(rows, timer) : 0);
        bareKey = std::max(bareKey, bare.lookups(rows));
    }
    const auto ratio = [](double ours, double reference) { return ours > 0 ? reference / ours : 0.0; };
    std::printf("best of %d rounds, taking turns:\n", rounds);
    bench::PrintRate("Rekamor: LoadList (rows listed)", rows, listRate);
    bench::PrintRate("reference: bare SQLite, select every row", rows, bareAll);
    bench::PrintRate("reference: bare SQLite, select every row, kept", rows, bareKept);
    std::printf("LoadList = %.2fx the bare select (%.2fx the bare select that keeps its rows)\n", ratio(listRate, bareAll),
                ratio(listRate, bareKept));
    bench::PrintRate("Rekamor: Load by key", rows, loadRate);
    bench::PrintRate("reference: bare SQLite, select by key", rows, bareKey);
    std::printf("Load by key = %.2fx the bare select by key\n", ratio(loadRate, bareKey));
    if (boxes)
        std::printf("(%d error boxes during the run)\n", boxes);
    return 0;
}
