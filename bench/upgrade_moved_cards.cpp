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
#include "earlier_file.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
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
    bench::EarlierFile file(path, "1a36731");
    // The employees who took the moved cards have none of their own.
    for (int i = 0; i < Employees + Moved / 3; ++i)
        file.AddEmployee(i < Employees ? Nip(i) : QStringLiteral("F%1").arg(i - Employees, 4, 10, QLatin1Char('0')),
                         QStringLiteral("Karyawan %1").arg(i));
    const QDate first(2026, 1, 1);
    int card = 0, given = 0;
    for (int d = 0; d < Days && file.ok(); ++d) {
        const QDate day = first.addDays(d);
        for (int i = 0; i < Employees; ++i, ++card) {
            QString tcid = cardrule::CardId(day, Nip(i));
            QString nip = Nip(i);
            if (moved && card % 50 == 0 && given < Moved) {
                nip = QStringLiteral("F%1").arg(given % (Moved / 3), 4, 10, QLatin1Char('0'));
                if (given % 3 == 0)
                    tcid = tcid.toLower();
                ++given;
            }
            file.AddCard(tcid, nip, day);
        }
    }
    return file.Close(3);
}

// One open of a fresh copy of `file`: the upgrade.
bench::Timing Upgrade(const QString& file, const QString& copy, QString* renamed)
{
    bench::CopyAfresh(file, copy);
    const bench::Timing t = bench::Timed([&copy] {
        ado::Connection cn;
        cn.Open(ado::JetConnectionString(copy));
        QFile::remove(cn.UpgradeBackup());
    });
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
        const bench::Timing a = Upgrade(none, dir.filePath(QStringLiteral("DATA.mdb")), &cards);
        std::printf("round %d  none moved:      %7.3f s wall %7.3f s cpu  (cards under their NIP: %s)\n", r + 1, a.wall, a.cpu,
                    qPrintable(cards));
        const bench::Timing b = Upgrade(moved, dir.filePath(QStringLiteral("DATA.mdb")), &cards);
        std::printf("round %d  %d moved:     %7.3f s wall %7.3f s cpu  (cards under their NIP: %s)\n", r + 1, Moved, b.wall,
                    b.cpu, qPrintable(cards));
        wallNone.push_back(a.wall);
        cpuNone.push_back(a.cpu);
        wallMoved.push_back(b.wall);
        cpuMoved.push_back(b.cpu);
    }
    std::printf("median: none %.3f s (cpu %.3f s), %d moved %.3f s (cpu %.3f s); ratio %.2fx wall, %.2fx cpu (goal: within 3x)\n",
                bench::Median(wallNone), bench::Median(cpuNone), Moved, bench::Median(wallMoved), bench::Median(cpuMoved),
                bench::Median(wallMoved) / bench::Median(wallNone), bench::Median(cpuMoved) / bench::Median(cpuNone));
    return 0;
}
