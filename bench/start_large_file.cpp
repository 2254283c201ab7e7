// The programs' start on a file of years of time cards (about 1 GB): the time from the
// start of a process to the desktop program's main window shown, and to the terminal's
// first punch stored through its clock dialog (with its connection alone, and after its main
// window, the day's grid of every employee, showed). Beside each, in the same run and taking
// turns with it, the bare engine's start in a process of the same program: the file opened
// with the programs' settings and its schema read (the desktop's reference), and for the
// terminal's the same password check (the employee's stored hash read by its key and
// checked by the same library) and one card written in a committed transaction. Warm: the
// file in the system's cache; cold: this file's pages dropped from the cache before every
// start (no other file's). Each start's wall time and processor time (its own, user and
// system) are printed; the instructions are callgrind's to count
// (valgrind --tool=callgrind bench_start_large_file --terminal FILE, and --bare-punch).
//
// Then the log (DATA.mdb-wal) while a writer in another process, on the program's own
// connection, commits one row at a time flat out: first for 20 s without the whole-file
// check (the reference, in the same run), then from a cold start of the desktop's
// background check (this file's pages dropped from the cache) until the check ends, and
// 10 s after it. Printed: the log's largest size and the writer's slowest commit in each,
// the check's time and the log's size after it.
//
// The file is generated once into the folder given (kept for the next runs): 1,000
// employees with cards day after day from 1 January 2015 until the file reaches the size
// given, or with --years N for N years of days whatever its size (a file of that age: 10
// years hold 3.65 million cards).
//
// Run: bench_start_large_file FOLDER [megabytes = 1024] [rounds = 3] [--years N] [--log-only | --starts-only]

#include "Connect.h"
#include "cardrule.h"
#include "crypto/password.h"
#include "common.h"
#include "desktop_window.h"
#include "kit/base/connection.h"
#include "mainwindow.h"
#include "programfolder.h"
#include "ui/system.h"
#include "shell/filecheck.h"
#include "ado/connection.h"
#include "ado/wholefilecheck.h"
#include "support.h"
#include "terminal_punches.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Employees = 1000;

QString Nip(int i)
{
    return QStringLiteral("E%1").arg(i, 4, 10, QLatin1Char('0'));
}

bool Exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "generate: %s: %s\n", sql, sqlite3_errmsg(db));
    return false;
}

// The file: the schema, the employees and their terminal passwords, then a card (header
// and clock times) for every employee and day from 1 January 2015 on until the file holds
// `megabytes`, or for `years` of days when it is not 0. Written without syncing (the file is
// a fixture; its pages reach the disk when the system writes them).
bool Generate(const QString& path, qint64 megabytes, int years)
{
    QString error;
    if (ado::CreateDatabaseFile(bench::SchemaPath(), path, &error) != ado::CreateResult::Created) {
        std::fprintf(stderr, "generate: %s\n", qPrintable(error));
        return false;
    }
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    bool ok = Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144;");
    sqlite3_stmt *employee = nullptr, *user = nullptr, *header = nullptr, *detail = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Employee (NIP, Nama, Dept) VALUES (?, ?, 'PRD')", -1, &employee, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO [User] (UserID, Password) VALUES (?, ?)", -1, &user, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, Status, "
                       "TotalUangMakan, Keterangan, Origin) VALUES (?, ?, 7, 1.5, 92000, 19700, 'H', 15000, '', 'Generated')",
                       -1, &header, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeInOT, TimeOutOT, ShiftCode, BeriUangMakan) "
                       "VALUES (?, ?, '1899-12-30 07:55:00', '1899-12-30 17:02:00', '1899-12-30 17:00:00', "
                       "'1899-12-30 18:30:00', 'S1', -1)",
                       -1, &detail, nullptr);
    const QByteArray hash = pindalo::HashPassword(punchsave::kPassword).toUtf8();
    ok = ok && Exec(db, "BEGIN");
    for (int i = 1; ok && i <= Employees; ++i) {
        const QByteArray nip = Nip(i).toUtf8(), name = QStringLiteral("Karyawan %1").arg(i).toUtf8();
        sqlite3_bind_text(employee, 1, nip.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(employee, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(user, 1, nip.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(user, 2, hash.constData(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(employee) == SQLITE_DONE && sqlite3_step(user) == SQLITE_DONE;
        sqlite3_reset(employee);
        sqlite3_reset(user);
    }
    ok = ok && Exec(db, "COMMIT");
    long cards = 0;
    const QDate first(2015, 1, 1);
    const auto more = [&](const QDate& day) {
        return years > 0 ? day < first.addYears(years)
                         : QFileInfo(path).size() + QFileInfo(path + "-wal").size() < (megabytes << 20);
    };
    for (QDate day = first; ok && more(day);) {
        ok = Exec(db, "BEGIN");
        for (int d = 0; ok && d < 30 && (years == 0 || more(day)); ++d, day = day.addDays(1)) {
            const QByteArray date = day.toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
            for (int i = 1; ok && i <= Employees; ++i) {
                const QByteArray nip = Nip(i).toUtf8(), tcid = cardrule::CardId(day, Nip(i)).toUtf8();
                sqlite3_bind_text(header, 1, tcid.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(header, 2, nip.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(detail, 1, tcid.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(detail, 2, date.constData(), -1, SQLITE_TRANSIENT);
                ok = sqlite3_step(header) == SQLITE_DONE && sqlite3_step(detail) == SQLITE_DONE;
                sqlite3_reset(header);
                sqlite3_reset(detail);
                ++cards;
            }
        }
        ok = ok && Exec(db, "COMMIT");
    }
    ok = ok && Exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    for (sqlite3_stmt* st : {employee, user, header, detail})
        sqlite3_finalize(st);
    sqlite3_close(db);
    std::printf("generated %s: %ld cards of %d employees, %.0f MB\n", qPrintable(path), cards, Employees,
                QFileInfo(path).size() / 1048576.0);
    // What the file was made as, so that a later run asking for other years makes it again.
    QFile made(path + QStringLiteral(".years"));
    ok = ok && made.open(QIODevice::WriteOnly) && made.write(QByteArray::number(years)) > 0;
    return ok;
}

// ---- the started processes (this program with a first argument of its own) -----------

// The employee who punches at this start, and the sheet of this start alone (a second
// clock-in of one card is refused, and the file keeps the cards of every earlier run).
QString StartsNip()
{
    return Nip(1 + getpid() % Employees);
}

QString StartsSheet(const char* who)
{
    return cardrule::SheetId(QDate(2024, 5, 14), QLatin1String(who) + QString::number(QDateTime::currentMSecsSinceEpoch(), 36)
                                                     + QString::number(getpid(), 36));
}

// Tells the parent the start is done (`what`), with the processor time it took so far in
// milliseconds, user and system.
void Answer(const char* what)
{
    rusage used {};
    getrusage(RUSAGE_SELF, &used);
    const double ms = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3 + (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e3;
    std::printf("%s %.1f\n", what, ms);
    std::fflush(stdout);
}

// The desktop program's start after the splash: its connection opened, the main window
// loaded and shown, the whole-file check started behind it (and stopped when the process ends).
int Desktop(const QString& path)
{
    ui::SetMsgBoxResponder([](const ui::MsgBoxCall& call) {
        std::fprintf(stderr, "box: %s\n", qPrintable(call.prompt));
        return int(ui::vbOK);
    });
    gConnect = std::make_shared<rekamor::Connect>();
    if (!gConnect->Connect(ado::JetConnectionString(path), 2))
        return 1;
    {
        bench::MainWindow window;
        // As the program's start does: the whole-file check begins in the background.
        StartFileCheck();
        QApplication::processEvents();
        Answer("SHOWN");
    }
    gConnect.reset();
    return 0;
}

// The terminal's start and its first punch through the clock dialog: with `window`, as its
// main starts it (the start-up checks and the connection, the main window loaded with the
// day's grid of every employee and shown), else its connection alone.
int Terminal(const QString& path, bool window)
{
    ui::ScopedMsgBoxResponder boxes;
    std::unique_ptr<pindalo::MainWindow> main;
    if (window) {
        ui::SetRegionalCountryOverride(QStringLiteral("UNITED STATES"));
        pindalo::SetProgramFolder(QFileInfo(path).absolutePath());
        pindalo::SetLogFilePath(QFileInfo(path).absolutePath() + QStringLiteral("/VOSKLOG.TXT"));
        main = std::make_unique<pindalo::MainWindow>();
        if (!main->Load())
            return 1;
        main->show();
        QApplication::processEvents();
    } else if (!bench::StartTerminal(path)) {
        return 1;
    }
    // An employee of its own for every start (a second clock-in of one card is refused).
    const bool punched = punchsave::PunchOnce(StartsSheet("bench"), StartsNip(),
                                              "IN", QDateTime(QDate(2024, 5, 14), QTime(6, 0)));
    Answer(punched ? "PUNCHED" : "FAILED");
    pindalo::CloseTerminalConnection();
    return punched ? 0 : 1;
}

// The bare engine: the file opened with the programs' settings and its schema read; for
// the terminal's reference the employee's stored password read by its key and checked, and
// one card written in a committed transaction, as well.
int Bare(const QString& path, bool punch)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_busy_timeout(db, 10000);
    ok = ok && Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;")
        && Exec(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'");
    if (ok && punch) {
        const QByteArray nip = StartsNip().toUtf8();
        sqlite3_stmt* user = nullptr;
        ok = sqlite3_prepare_v2(db, "SELECT Password FROM [User] WHERE UserID = ?", -1, &user, nullptr) == SQLITE_OK
            && sqlite3_bind_text(user, 1, nip.constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK
            && sqlite3_step(user) == SQLITE_ROW
            && crypto::PasswordMatches(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(user, 0))),
                                       punchsave::kPassword);
        sqlite3_finalize(user);
        const QByteArray tcid = (StartsSheet("bare") + nip).toUtf8();
        ok = ok && Exec(db, "BEGIN IMMEDIATE");
        for (const char* insert : {"INSERT INTO TimeCardHeader (TCID, NIP, Status, Origin) VALUES (?1, ?2, 'H', 'Punched')",
                                   "INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn) VALUES (?1, '2024-05-14 00:00:00', "
                                   "'1899-12-30 06:00:00')"}) {
            sqlite3_stmt* st = nullptr;
            ok = ok && sqlite3_prepare_v2(db, insert, -1, &st, nullptr) == SQLITE_OK
                && sqlite3_bind_text(st, 1, tcid.constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK
                && (sqlite3_bind_parameter_count(st) < 2 || sqlite3_bind_text(st, 2, nip.constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK)
                && sqlite3_step(st) == SQLITE_DONE;
            sqlite3_finalize(st);
        }
        ok = ok && Exec(db, "COMMIT");
    }
    sqlite3_close(db);
    Answer(ok ? (punch ? "PUNCHED" : "SHOWN") : "FAILED");
    return ok ? 0 : 1;
}

// The writer: one row committed at a time on the program's connection until the file
// `stop` is there; then prints the commits made and the slowest one.
int Writer(const QString& path, const QString& stop)
{
    ado::Connection db;
    db.Open(ado::JetConnectionString(path));
    const QString prefix = QStringLiteral("W%1-").arg(getpid());
    long commits = 0;
    double slowest = 0;
    while (!QFileInfo::exists(stop)) {
        QElapsedTimer t;
        t.start();
        db.BeginTrans();
        db.Execute(QStringLiteral("INSERT INTO Division (DivKode, DivName) VALUES (?, 'Produksi')"),
                   {variant::Variant(prefix + QString::number(++commits))});
        db.CommitTrans();
        slowest = std::max(slowest, t.nsecsElapsed() / 1e6);
    }
    std::printf("WROTE %ld %.1f\n", commits, slowest);
    std::fflush(stdout);
    return 0;
}

// ---- the parent -------------------------------------------------------------------------

// Drops the file's pages (and its log's) from the system's cache. No connection to the
// file is open in this process.
void DropFromCache(const QString& path)
{
    for (const QString& file : {path, path + QStringLiteral("-wal")}) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// Reads the whole file, so that it is in the cache.
void ReadWhole(const QString& path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        while (!f.read(1 << 20).isEmpty()) {
        }
}

// One start: seconds from the start of a process of this program to its answer, and the
// milliseconds of processor time it took; -1 when it failed.
struct Started {
    double s = -1, cpuMs = -1;
};

Started Start(const char* mode, const QString& path, bool cold)
{
    if (cold)
        DropFromCache(path);
    else
        ReadWhole(path);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), path});
    QByteArray said;
    while (child.waitForReadyRead(600000)) {
        said += child.readAllStandardOutput();
        if (said.contains("SHOWN") || said.contains("PUNCHED") || said.contains("FAILED"))
            break;
    }
    const double s = t.nsecsElapsed() / 1e9;
    child.waitForFinished(-1);
    if (said.contains("FAILED") || !(said.contains("SHOWN") || said.contains("PUNCHED")))
        return {};
    const QList<QByteArray> words = said.trimmed().split(' ');
    return {s, words.size() > 1 ? words.last().toDouble() : -1};
}

// The log's largest size while `during` runs (it is called every 100 ms until it returns
// false), with the writer's commits and slowest commit.
struct LogWatch {
    qint64 largest = 0, last = 0;   // the log's largest size, and its size when the writer stopped
    long commits = 0;
    double slowest = 0;
};

LogWatch WatchLog(const QString& path, const std::function<bool()>& during)
{
    const QString stop = path + QStringLiteral(".stop-writer");
    QFile::remove(stop);
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer"), path, stop});
    writer.waitForStarted();
    LogWatch watch;
    do {
        watch.last = QFileInfo(path + QStringLiteral("-wal")).size();
        watch.largest = std::max(watch.largest, watch.last);
        QThread::msleep(100);
    } while (during());
    QFile(stop).open(QIODevice::WriteOnly);
    writer.waitForFinished(-1);
    const QList<QByteArray> said = writer.readAllStandardOutput().trimmed().split(' ');
    if (said.size() == 3 && said[0] == "WROTE") {
        watch.commits = said[1].toLong();
        watch.slowest = said[2].toDouble();
    }
    QFile::remove(stop);
    return watch;
}

void LogDuringCheck(const QString& path)
{
    const double mb = 1048576.0;
    QElapsedTimer t;
    t.start();
    const LogWatch bare = WatchLog(path, [&] { return t.elapsed() < 20000; });
    std::printf("  log with a writer committing flat out, no check (reference): largest %.1f MB, %ld commits in 20 s, "
                "slowest %.0f ms\n", bare.largest / mb, bare.commits, bare.slowest);
    std::fflush(stdout);
    DropFromCache(path);
    std::unique_ptr<ado::WholeFileCheck> check;
    double checked = 0;
    QElapsedTimer after;
    t.restart();
    const LogWatch during = WatchLog(path, [&] {
        if (!check)
            check = std::make_unique<ado::WholeFileCheck>(path, path);
        if (check->State() == ado::WholeFileCheck::Verdict::Running)
            return true;
        if (checked == 0) {
            checked = t.elapsed() / 1000.0;
            after.start();
        }
        return after.elapsed() < 10000;
    });
    const bool sound = check->State() == ado::WholeFileCheck::Verdict::Sound;
    check.reset();
    std::printf("  log with the same writer during the cold whole-file check (%s, %.0f s) and 10 s after it: largest "
                "%.1f MB (reference %.1f MB), %ld commits, slowest %.0f ms (reference %.0f ms); the log 10 s after it %.1f MB\n",
                sound ? "sound" : "not sound", checked, during.largest / mb, bare.largest / mb, during.commits,
                during.slowest, bare.slowest, during.last / mb);
    std::fflush(stdout);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--writer") == 0)
        return Writer(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && argv[1][0] == '-' && argv[1][1] == '-') {
        const QString path = QString::fromLocal8Bit(argv[2]);
        if (std::strcmp(argv[1], "--desktop") == 0)
            return Desktop(path);
        if (std::strcmp(argv[1], "--terminal") == 0 || std::strcmp(argv[1], "--terminal-window") == 0)
            return Terminal(path, std::strcmp(argv[1], "--terminal-window") == 0);
        return Bare(path, std::strcmp(argv[1], "--bare-punch") == 0);
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [megabytes = 1024] [rounds = 3] [--years N] [--log-only | --starts-only]\n",
                     argv[0]);
        return 2;
    }
    const bool logOnly = std::strcmp(argv[argc - 1], "--log-only") == 0;
    const bool startsOnly = std::strcmp(argv[argc - 1], "--starts-only") == 0;
    if (logOnly || startsOnly)
        --argc;
    int years = 0;
    if (argc > 3 && std::strcmp(argv[argc - 2], "--years") == 0) {
        years = std::max(1, std::atoi(argv[argc - 1]));
        argc -= 2;
    }
    const qint64 megabytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1024;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    const QString path = QDir(QString::fromLocal8Bit(argv[1])).absoluteFilePath(QStringLiteral("DATA.mdb"));
    QFile made(path + QStringLiteral(".years"));
    const int madeYears = made.open(QIODevice::ReadOnly) ? made.readAll().toInt() : -1;
    const bool again = years > 0 ? madeYears != years
                                 : madeYears != 0 || QFileInfo(path).size() < (megabytes << 20) * 9 / 10;
    if (again) {
        for (const char* end : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(end));
        if (!Generate(path, megabytes, years))
            return 1;
    }
    // The terminal's pictures in its program folder, the file's, as its start wants them.
    const QString pictures = QStringLiteral(SALVORA_SOURCE_DIR "/absensi");
    QDir(QFileInfo(path).absolutePath()).mkpath(QStringLiteral("images"));
    for (const QString& picture : {QStringLiteral("NoImage.gif"), QStringLiteral("images/back.gif"),
                                   QStringLiteral("images/back_big.gif"), QStringLiteral("images/back_litle.gif"),
                                   QStringLiteral("images/back_midle.gif")})
        QFile::copy(pictures + QLatin1Char('/') + picture, QFileInfo(path).absolutePath() + QLatin1Char('/') + picture);
    bench::PrintLoad();
    std::printf("start on %s (%.0f MB), median of %d starts warm and %d cold, taking turns with the bare engine's:\n",
                qPrintable(path), QFileInfo(path).size() / 1048576.0, rounds, std::max(1, rounds / 3));
    for (const bool cold : {false, true}) {
        if (logOnly)
            break;
        const struct {
            const char* what;
            const char* program;
            const char* bare;
        } starts[] = {{"desktop main window shown", "--desktop", "--bare-open"},
                      {"terminal's first punch stored", "--terminal", "--bare-punch"},
                      {"the same after its main window", "--terminal-window", "--bare-punch"}};
        for (const auto& s : starts) {
            std::vector<double> program, bare, programCpu, bareCpu;
            // (A cold start of the program may read the whole file: a third of the rounds.)
            for (int r = 0; r < (cold ? std::max(1, rounds / 3) : rounds); ++r) {
                const Started p = Start(s.program, path, cold), b = Start(s.bare, path, cold);
                program.push_back(p.s);
                programCpu.push_back(p.cpuMs);
                bare.push_back(b.s);
                bareCpu.push_back(b.cpuMs);
            }
            const double p = Median(program), b = Median(bare), pc = Median(programCpu), bc = Median(bareCpu);
            std::printf("  %-4s %-30s %7.3f s, processor %6.1f ms; bare engine open%s %7.3f s, processor %6.1f ms "
                        "(%.2fx, processor %.2fx)%s\n",
                        cold ? "cold" : "warm", s.what, p, pc, s.bare[7] == 'p' ? ", password checked and a card written" : "",
                        b, bc, b > 0 ? p / b : 0.0, bc > 0 ? pc / bc : 0.0,
                        std::min(*std::min_element(program.begin(), program.end()), *std::min_element(bare.begin(), bare.end())) < 0
                            ? " (a start failed)"
                            : "");
            std::fflush(stdout);
        }
    }
    if (!startsOnly)
        LogDuringCheck(path);
    bench::PrintLoad();
    return 0;
}
