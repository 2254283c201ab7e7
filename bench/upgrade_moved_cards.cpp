// The upgrade of a file of layout 3 (the tables of 1a36731) holding 150,000 cards, 1,000
// employees x 150 days: once with 3,000 cards an earlier program gave another employee under
// the old employee's id (a third of them with lower-case ids), which the upgrade renames,
// and once with none. Each round opens a fresh copy of each file through the programs'
// connection, which upgrades it (the copy beside it, the steps, the check); the two take
// turns. Printed: each open's wall and processor time and the ratio of the medians (goal:
// within 3x).
//
// Run: bench_upgrade_moved_cards [rounds = 3]

#include "ado/connection.h"
#include "ado/layout.h"
#include "cardrule.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int Employees = 1000;
constexpr int Days = 150;
constexpr int Moved = 3000;

QString Nip(int i)
{
    return QStringLiteral("E%1").arg(i, 4, 10, QLatin1Char('0'));
}

// The file of layout 3; `moved` cards (every 50th) carry the NIP of another employee who
// has no card that day, a third of them under a lower-case id.
bool Generate(const QString& path, bool moved)
{
    QFile schema(QStringLiteral(SALVORA_SOURCE_DIR "/tests/platform/ado/layouts/schema-1a36731.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        return false;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    bool ok = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF; BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *employee = nullptr, *header = nullptr, *detail = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Employee (NIP, Nama, GP, EmpType, TMakan) VALUES (?, ?, 150000, 'HRN', 15000)", -1,
                       &employee, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, NormalAmount, TotalUangMakan, Origin) "
                           "VALUES (?, ?, 'OUT', 9, 150000, 15000, 'Punched')", -1, &header, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, BeriUangMakan) VALUES (?, ?, ?, ?, -1)",
                       -1, &detail, nullptr);
    const auto bind = [](sqlite3_stmt* st, int at, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(st, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    };
    const auto run = [&ok](sqlite3_stmt* st) {
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    };
    // The employees who took the moved cards have none of their own.
    for (int i = 0; i < Employees + Moved / 3; ++i) {
        bind(employee, 1, i < Employees ? Nip(i) : QStringLiteral("F%1").arg(i - Employees, 4, 10, QLatin1Char('0')));
        bind(employee, 2, QStringLiteral("Karyawan %1").arg(i));
        run(employee);
    }
    const QDate first(2026, 1, 1);
    int card = 0, given = 0;
    for (int d = 0; d < Days; ++d) {
        const QDate day = first.addDays(d);
        const QString date = day.toString(QStringLiteral("yyyy-MM-dd "));
        for (int i = 0; i < Employees; ++i, ++card) {
            QString tcid = cardrule::CardId(day, Nip(i));
            QString nip = Nip(i);
            if (moved && card % 50 == 0 && given < Moved) {
                nip = QStringLiteral("F%1").arg(given % (Moved / 3), 4, 10, QLatin1Char('0'));
                if (given % 3 == 0)
                    tcid = tcid.toLower();
                ++given;
            }
            bind(header, 1, tcid);
            bind(header, 2, nip);
            run(header);
            bind(detail, 1, tcid);
            bind(detail, 2, date + QStringLiteral("00:00:00"));
            bind(detail, 3, date + QStringLiteral("07:55:00"));
            bind(detail, 4, date + QStringLiteral("17:05:00"));
            run(detail);
        }
    }
    sqlite3_finalize(employee);
    sqlite3_finalize(header);
    sqlite3_finalize(detail);
    ok = ok && sqlite3_exec(db, "COMMIT; PRAGMA user_version = 3;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "generate: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

bool Copy(const QString& from, const QString& to)
{
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(to + QLatin1String(suffix));
    return QFile::copy(from, to);
}

double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Timing {
    double wall = 0, cpu = 0;
};

// One open of a fresh copy of `file`: the upgrade.
Timing Upgrade(const QString& file, const QString& copy, QString* renamed)
{
    Copy(file, copy);
    Timing t;
    QElapsedTimer wall;
    const double cpu = ProcessSeconds();
    wall.start();
    {
        ado::Connection cn;
        cn.Open(ado::JetConnectionString(copy));
        QFile::remove(cn.UpgradeBackup());
    }
    t.wall = double(wall.nsecsElapsed()) / 1e9;
    t.cpu = ProcessSeconds() - cpu;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(copy).constData(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM TimeCardHeader WHERE substr(TCID, 10) = NIP", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW)
        *renamed = QString::number(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return t;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ado::SetUpgradeFunctions(&cardrule::RegisterIdFunctions);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir dir;
    const QString none = dir.filePath(QStringLiteral("none.mdb")), moved = dir.filePath(QStringLiteral("moved.mdb"));
    if (!Generate(none, false) || !Generate(moved, true))
        return 1;
    std::printf("upgrade of layout 3 -> %d, %d cards\n", ado::NewestLayout(), Employees * Days);
    std::vector<double> wallNone, wallMoved, cpuNone, cpuMoved;
    for (int r = 0; r < rounds; ++r) {
        QString cards;
        const Timing a = Upgrade(none, dir.filePath(QStringLiteral("DATA.mdb")), &cards);
        std::printf("round %d  none moved:      %7.3f s wall %7.3f s cpu  (cards under their NIP: %s)\n", r + 1, a.wall, a.cpu,
                    qPrintable(cards));
        const Timing b = Upgrade(moved, dir.filePath(QStringLiteral("DATA.mdb")), &cards);
        std::printf("round %d  %d moved:     %7.3f s wall %7.3f s cpu  (cards under their NIP: %s)\n", r + 1, Moved, b.wall,
                    b.cpu, qPrintable(cards));
        wallNone.push_back(a.wall);
        cpuNone.push_back(a.cpu);
        wallMoved.push_back(b.wall);
        cpuMoved.push_back(b.cpu);
    }
    std::printf("median: none %.3f s (cpu %.3f s), %d moved %.3f s (cpu %.3f s); ratio %.2fx wall, %.2fx cpu (goal: within 3x)\n",
                Median(wallNone), Median(cpuNone), Moved, Median(wallMoved), Median(cpuMoved),
                Median(wallMoved) / Median(wallNone), Median(cpuMoved) / Median(cpuNone));
    return 0;
}
