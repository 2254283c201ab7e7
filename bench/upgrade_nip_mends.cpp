// The first start after an update at a site's size: the upgrade of a file of layout 7 whose
// cards hold NIPs typed with a blank or a tab (and ids made with them), against a bare pass
// of the same mends, the two taking turns on fresh copies of the same file.
//   small: 1,000 employees x 150 days = 150,000 cards; 192 employees typed their NIP with a
//          blank or a tab on every card: 28,800 to mend.
//   large: 1,000 employees x 1,850 working days (about 7 years) = 1,850,000 cards; 20
//          employees (2 %) typed theirs on every card but their first two days: 36,960.
// The upgrade is an open through the programs' connection (the file checks, the copy beside
// it, the steps, the check of the layout); the bare pass is what a bare program must do for
// the same result and no more: the copy of the file before it changes it (the engine's
// backup, as the upgrade's), one read of every card's id and NIP beside the employees' NIPs,
// and for each card to mend one keyed update of its clock-time row and one of the card and
// its day queued for pricing, in one transaction. Printed: each run's wall and processor
// time, the ratio of the medians (goal: within 3x) and what each left (cards still typed).
//
// Run: bench_upgrade_nip_mends [small|large|both = both] [rounds = 3]

#include "ado/connection.h"
#include "ado/layout.h"
#include "cardrule.h"
#include "earlier_file.h"
#include "support.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

struct Site {
    const char* name;
    int employees;
    int days;        // working days (Monday to Saturday) from 2 January 2019
    int typed;       // employees whose cards hold their NIP as typed
    int plainDays;   // their first days, typed right
};

constexpr Site Small{"small", 1000, 150, 192, 0};
constexpr Site Large{"large", 1000, 1850, 20, 2};

QString Nip(int i)
{
    return QString::number(10001 + i);
}

// The NIP as employee `i` typed it on a card: a blank after, a blank before, or a tab after.
QString Typed(int i, int day)
{
    switch ((i + day) % 3) {
    case 0:
        return Nip(i) + QLatin1Char(' ');
    case 1:
        return QLatin1Char(' ') + Nip(i);
    default:
        return Nip(i) + QLatin1Char('\t');
    }
}

bool Exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    return false;
}

// The file of layout 7 (the tables of a4cb28e): every employee's card of every working day
// with its clock-time row; the typed employees' cards after their first days under the NIP
// as typed, their ids made with it.
bool Generate(const QString& path, const Site& site, int* toMend)
{
    bench::EarlierFile file(path, "a4cb28e");
    for (int i = 0; i < site.employees; ++i)
        file.AddEmployee(Nip(i), QStringLiteral("Karyawan %1").arg(i));
    // The typed employees are spread over the list.
    const int every = site.employees / site.typed;
    *toMend = 0;
    QDate day(2019, 1, 2);
    for (int d = 0; d < site.days && file.ok(); ++d, day = day.addDays(day.dayOfWeek() == 6 ? 2 : 1)) {
        for (int i = 0; i < site.employees; ++i) {
            const bool typed = i % every == 0 && i / every < site.typed && d >= site.plainDays;
            const QString nip = typed ? Typed(i, d) : Nip(i);
            *toMend += typed;
            file.AddCard(cardrule::CardId(day, nip), nip, day);
        }
    }
    return file.Close(7);
}

// What the file holds afterwards: its layout, the cards still under a NIP or an id as typed
// (none when the mends are made) and the employee-days queued for pricing.
QString Left(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_stmt* st = nullptr;
    QString text = QStringLiteral("failed");
    if (sqlite3_prepare_v2(db, "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM TimeCardHeader "
                               "WHERE NIP <> trim(NIP, char(32, 9)) OR TCID <> substr(TCID, 1, 9) || NIP COLLATE BINARY), "
                               "(SELECT count(*) FROM UpgradeReprice)", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        text = QStringLiteral("layout %1, %2 cards typed, %3 days queued")
                   .arg(sqlite3_column_int(st, 0))
                   .arg(sqlite3_column_int(st, 1))
                   .arg(sqlite3_column_int(st, 2));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return text;
}

// The upgrade: an open of the file through the programs' connection.
bench::Timing Upgrade(const QString& path)
{
    return bench::Timed([&path] {
        ado::Connection cn;
        cn.Open(ado::JetConnectionString(path));
        QFile::remove(cn.UpgradeBackup());
    });
}

QString Text(sqlite3_stmt* st, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)), sqlite3_column_bytes(st, column));
}

// The seconds since `timer` last started, and it started again.
double Seconds(QElapsedTimer& timer)
{
    const qint64 elapsed = timer.nsecsElapsed();
    timer.restart();
    return double(elapsed) / 1e9;
}

// The bare pass: the copy beside the file, the cards read once, the mends by their ids; the
// wall time of each of the four in `parts`.
bench::Timing Bare(const QString& path, const QString& copy, double parts[4])
{
    return bench::Timed([&] {
        QElapsedTimer phase;
        phase.start();
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_busy_timeout(db, 10000);
        Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; BEGIN IMMEDIATE;");
        sqlite3 *source = nullptr, *backup = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_open(QFile::encodeName(copy).constData(), &backup);
        sqlite3_backup* b = sqlite3_backup_init(backup, "main", source, "main");
        if (!b || sqlite3_backup_step(b, -1) != SQLITE_DONE)
            std::fprintf(stderr, "bare copy: %s\n", sqlite3_errmsg(backup));
        sqlite3_backup_finish(b);
        sqlite3_close(backup);
        sqlite3_close(source);
        QFile::remove(copy);
        parts[0] = Seconds(phase);
        Exec(db, "CREATE TABLE UpgradeReprice (id INTEGER PRIMARY KEY, NIP TEXT COLLATE NOCASE, Tanggal DATETIME)");
        QHash<QString, QString> employees;   // the NIP in capitals -> as listed
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT NIP FROM Employee", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            employees.insert(Text(st, 0).toUpper(), Text(st, 0));
        sqlite3_finalize(st);
        struct Mend {
            QString tcid, id, nip;
        };
        std::vector<Mend> mends;
        sqlite3_prepare_v2(db, "SELECT TCID, NIP FROM TimeCardHeader", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString tcid = Text(st, 0), typed = Text(st, 1);
            const auto e = employees.constFind(typed.trimmed().toUpper());
            if (e == employees.constEnd())
                continue;
            const QString id = cardrule::SheetOfCard(tcid.trimmed(), *e).trimmed() + *e;
            if (typed != *e || tcid != id)
                mends.push_back({tcid, id, *e});
        }
        sqlite3_finalize(st);
        parts[1] = Seconds(phase);
        sqlite3_stmt *detail = nullptr, *header = nullptr, *queue = nullptr;
        sqlite3_prepare_v2(db, "UPDATE TimeCardDetail SET TCID = ? WHERE TCID = ?", -1, &detail, nullptr);
        sqlite3_prepare_v2(db, "UPDATE TimeCardHeader SET TCID = ?, NIP = ? WHERE TCID = ?", -1, &header, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO UpgradeReprice (NIP, Tanggal) VALUES (?, ?)", -1, &queue, nullptr);
        for (const Mend& m : mends) {
            bench::EarlierFile::Bind(detail, 1, m.id);
            bench::EarlierFile::Bind(detail, 2, m.tcid);
            sqlite3_step(detail);
            sqlite3_reset(detail);
            bench::EarlierFile::Bind(header, 1, m.id);
            bench::EarlierFile::Bind(header, 2, m.nip);
            bench::EarlierFile::Bind(header, 3, m.tcid);
            sqlite3_step(header);
            sqlite3_reset(header);
            bench::EarlierFile::Bind(queue, 1, m.nip);
            bench::EarlierFile::Bind(queue, 2, cardrule::DayOfId(m.id).toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
            sqlite3_step(queue);
            sqlite3_reset(queue);
        }
        sqlite3_finalize(detail);
        sqlite3_finalize(header);
        sqlite3_finalize(queue);
        parts[2] = Seconds(phase);
        Exec(db, "PRAGMA user_version = 9; COMMIT;");
        parts[3] = Seconds(phase);
        sqlite3_close(db);
    });
}

void Measure(const QTemporaryDir& dir, const Site& site, int rounds)
{
    const QString file = dir.filePath(QStringLiteral("%1.mdb").arg(QLatin1String(site.name)));
    int toMend = 0;
    QElapsedTimer made;
    made.start();
    if (!Generate(file, site, &toMend))
        return;
    std::printf("%s: layout 7 -> %d, %d cards, %d to mend (file %.0f MB, made in %.1f s)\n", site.name, ado::NewestLayout(),
                site.employees * site.days, toMend, double(QFile(file).size()) / 1e6, double(made.elapsed()) / 1e3);
    const QString data = dir.filePath(QStringLiteral("DATA.mdb"));
    std::vector<double> wallUpgrade, cpuUpgrade, wallBare, cpuBare;
    for (int r = 0; r < rounds; ++r) {
        bench::CopyAfresh(file, data);
        const bench::Timing u = Upgrade(data);
        std::printf("  round %d upgrade: %7.3f s wall %7.3f s cpu  (%s)\n", r + 1, u.wall, u.cpu, qPrintable(Left(data)));
        bench::CopyAfresh(file, data);
        double parts[4] = {};
        const bench::Timing b = Bare(data, dir.filePath(QStringLiteral("bare-copy.mdb")), parts);
        std::printf("  round %d bare:    %7.3f s wall %7.3f s cpu  (%s; copy %.3f s, read %.3f s, mends %.3f s, "
                    "commit %.3f s)\n",
                    r + 1, b.wall, b.cpu, qPrintable(Left(data)), parts[0], parts[1], parts[2], parts[3]);
        wallUpgrade.push_back(u.wall);
        cpuUpgrade.push_back(u.cpu);
        wallBare.push_back(b.wall);
        cpuBare.push_back(b.cpu);
        std::fflush(stdout);
    }
    std::printf("  median: upgrade %.3f s (cpu %.3f s), bare %.3f s (cpu %.3f s); ratio %.2fx wall, %.2fx cpu (goal: within 3x)\n",
                bench::Median(wallUpgrade), bench::Median(cpuUpgrade), bench::Median(wallBare), bench::Median(cpuBare),
                bench::Median(wallUpgrade) / bench::Median(wallBare), bench::Median(cpuUpgrade) / bench::Median(cpuBare));
    QFile::remove(file);
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(data + QLatin1String(suffix));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ado::SetUpgradeFunctions(&cardrule::RegisterIdFunctions);
    const QByteArray which = argc > 1 ? QByteArray(argv[1]) : QByteArray("both");
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    bench::PrintLoad();
    QTemporaryDir dir;
    if (which == "small" || which == "both")
        Measure(dir, Small, rounds);
    if (which == "large" || which == "both")
        Measure(dir, Large, rounds);
    return 0;
}
