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
#include "support.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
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

void Bind(sqlite3_stmt* st, int at, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(st, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The file of layout 7 (the tables of a4cb28e): every employee's card of every working day
// with its clock-time row; the typed employees' cards after their first days under the NIP
// as typed, their ids made with it.
bool Generate(const QString& path, const Site& site, int* toMend)
{
    QFile schema(QStringLiteral(SALVORA_SOURCE_DIR "/tests/platform/ado/layouts/schema-a4cb28e.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        return false;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    bool ok = Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF; PRAGMA cache_size=-200000; BEGIN;")
        && Exec(db, schema.readAll().constData());
    sqlite3_stmt *employee = nullptr, *header = nullptr, *detail = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Employee (NIP, Nama, GP, EmpType, TMakan) VALUES (?, ?, 150000, 'HRN', 15000)", -1,
                       &employee, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, NormalAmount, TotalUangMakan, Origin) "
                           "VALUES (?, ?, 'OUT', 9, 150000, 15000, 'Punched')", -1, &header, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeInOT, TimeOutOT, ShiftCode, "
                           "BeriUangMakan) VALUES (?, ?, ?, ?, '1900-01-01 00:00:00', '1900-01-01 00:00:00', 'O', -1)",
                       -1, &detail, nullptr);
    const auto run = [&ok, db](sqlite3_stmt* st) {
        if (ok && sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "generate: %s\n", sqlite3_errmsg(db));
            ok = false;
        }
        sqlite3_reset(st);
    };
    for (int i = 0; i < site.employees; ++i) {
        Bind(employee, 1, Nip(i));
        Bind(employee, 2, QStringLiteral("Karyawan %1").arg(i));
        run(employee);
    }
    // The typed employees are spread over the list.
    const int every = site.employees / site.typed;
    *toMend = 0;
    QDate day(2019, 1, 2);
    for (int d = 0; d < site.days && ok; ++d, day = day.addDays(day.dayOfWeek() == 6 ? 2 : 1)) {
        const QString date = day.toString(QStringLiteral("yyyy-MM-dd "));
        for (int i = 0; i < site.employees; ++i) {
            const bool typed = i % every == 0 && i / every < site.typed && d >= site.plainDays;
            const QString nip = typed ? Typed(i, d) : Nip(i);
            const QString tcid = cardrule::CardId(day, nip);
            *toMend += typed;
            Bind(header, 1, tcid);
            Bind(header, 2, nip);
            run(header);
            Bind(detail, 1, tcid);
            Bind(detail, 2, date + QStringLiteral("00:00:00"));
            Bind(detail, 3, date + QStringLiteral("07:55:00"));
            Bind(detail, 4, date + QStringLiteral("17:05:00"));
            run(detail);
        }
    }
    sqlite3_finalize(employee);
    sqlite3_finalize(header);
    sqlite3_finalize(detail);
    ok = ok && Exec(db, "COMMIT; PRAGMA user_version = 7; PRAGMA wal_checkpoint(TRUNCATE);");
    sqlite3_close(db);
    return ok;
}

bool Copy(const QString& from, const QString& to)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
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

template <class Work>
Timing Timed(Work work)
{
    Timing t;
    QElapsedTimer wall;
    const double cpu = ProcessSeconds();
    wall.start();
    work();
    t.wall = double(wall.nsecsElapsed()) / 1e9;
    t.cpu = ProcessSeconds() - cpu;
    return t;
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
Timing Upgrade(const QString& path)
{
    return Timed([&path] {
        ado::Connection cn;
        cn.Open(ado::JetConnectionString(path));
        QFile::remove(cn.UpgradeBackup());
    });
}

QString Text(sqlite3_stmt* st, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)), sqlite3_column_bytes(st, column));
}

// The bare pass: the copy beside the file, the cards read once, the mends by their ids.
Timing Bare(const QString& path, const QString& copy)
{
    return Timed([&] {
        QElapsedTimer phase; phase.start();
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
        std::printf("copy %lld\n", (long long)phase.restart());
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
        std::printf("read %lld\n", (long long)phase.restart());
        sqlite3_stmt *detail = nullptr, *header = nullptr, *queue = nullptr;
        sqlite3_prepare_v2(db, "UPDATE TimeCardDetail SET TCID = ? WHERE TCID = ?", -1, &detail, nullptr);
        sqlite3_prepare_v2(db, "UPDATE TimeCardHeader SET TCID = ?, NIP = ? WHERE TCID = ?", -1, &header, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO UpgradeReprice (NIP, Tanggal) VALUES (?, ?)", -1, &queue, nullptr);
        for (const Mend& m : mends) {
            Bind(detail, 1, m.id);
            Bind(detail, 2, m.tcid);
            sqlite3_step(detail);
            sqlite3_reset(detail);
            Bind(header, 1, m.id);
            Bind(header, 2, m.nip);
            Bind(header, 3, m.tcid);
            sqlite3_step(header);
            sqlite3_reset(header);
            Bind(queue, 1, m.nip);
            Bind(queue, 2, cardrule::DayOfId(m.id).toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
            sqlite3_step(queue);
            sqlite3_reset(queue);
        }
        sqlite3_finalize(detail);
        sqlite3_finalize(header);
        sqlite3_finalize(queue);
        std::printf("mends %lld\n", (long long)phase.restart());
        Exec(db, "PRAGMA user_version = 9; COMMIT;");
        std::printf("commit %lld\n", (long long)phase.restart());
        sqlite3_close(db);
    });
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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
        Copy(file, data);
        const Timing u = Upgrade(data);
        std::printf("  round %d upgrade: %7.3f s wall %7.3f s cpu  (%s)\n", r + 1, u.wall, u.cpu, qPrintable(Left(data)));
        Copy(file, data);
        const Timing b = Bare(data, dir.filePath(QStringLiteral("bare-copy.mdb")));
        std::printf("  round %d bare:    %7.3f s wall %7.3f s cpu  (%s)\n", r + 1, b.wall, b.cpu, qPrintable(Left(data)));
        wallUpgrade.push_back(u.wall);
        cpuUpgrade.push_back(u.cpu);
        wallBare.push_back(b.wall);
        cpuBare.push_back(b.cpu);
        std::fflush(stdout);
    }
    std::printf("  median: upgrade %.3f s (cpu %.3f s), bare %.3f s (cpu %.3f s); ratio %.2fx wall, %.2fx cpu (goal: within 3x)\n",
                Median(wallUpgrade), Median(cpuUpgrade), Median(wallBare), Median(cpuBare),
                Median(wallUpgrade) / Median(wallBare), Median(cpuUpgrade) / Median(cpuBare));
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
