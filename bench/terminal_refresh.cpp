// The attendance terminal's refresh of its day grid (frmMain, every even second): one
// day sheet of generated employees' cards on a DATA.mdb file, the main window loaded as
// the terminal loads it (offscreen), then the refresh timed by itself, once per round.
//
// The sheet: every employee has a row in the grid; of every ten, one has no card yet, three
// are clocked in (IN) and six are clocked out (OUT), two of them with overtime stamps.
//
// Beside each size, the bare engine's select of the same join on the same file, read into
// the same value types (text as QString, the id as a number), per row; timed in the same
// rounds as the refresh, one after the other. The first refresh (every row written) is
// timed in five windows, each loaded anew, with its processor time: one run gives five
// figures on a machine whose speed changes from moment to moment. The later ones are the
// last window's timer ticks, the clock two seconds on at each.
//
// Run: bench_terminal_refresh [employees ...]   (default 500 2000 20000; offscreen unless
// QT_QPA_PLATFORM says otherwise; schema from SALVORA_SCHEMA or the source tree)

#include "ado/createdb.h"
#include "clock.h"
#include "common.h"
#include "errors.h"
#include "fields.h"
#include "mainwindow.h"
#include "programfolder.h"
#include "reference.h"
#include "support.h"
#include "ui/msgbox.h"
#include "ui/system.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <sqlite3.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

using variant::Variant;

namespace {

QString sourceFolder() { return QStringLiteral(SALVORA_SOURCE_DIR); }

const QString kSheet = QStringLiteral("T20240115");

// A fresh DATA.mdb in `folder` with the skin pictures beside it and one day sheet of
// `employees` employees. False after printing why.
bool prepare(const QString& folder, int employees)
{
    QString error;
    if (ado::CreateDatabaseFile(bench::SchemaPath(), folder + QStringLiteral("/DATA.mdb"), &error) != ado::CreateResult::Created) {
        std::fprintf(stderr, "cannot build DATA.mdb: %s\n", qPrintable(error));
        return false;
    }
    QDir().mkpath(folder + QStringLiteral("/images"));
    for (const char* name : {"back_big.gif", "back_litle.gif", "back_midle.gif", "back.gif"})
        QFile::copy(QDir(sourceFolder()).filePath(QStringLiteral("absensi/images/") + QString::fromLatin1(name)),
                    folder + QStringLiteral("/images/") + QString::fromLatin1(name));
    pindalo::SetProgramFolder(folder);
    pindalo::CloseTerminalConnection();
    if (!pindalo::OpenConnection())
        return false;

    ado::Connection& db = pindalo::Db();
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO TimeCardMaster (TCID, Status) VALUES (?, '0')"), {Variant(kSheet)});
    for (int e = 1; e <= employees; ++e) {
        const QString nip = QStringLiteral("E%1").arg(e, 5, 10, QLatin1Char('0'));
        db.Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Dept, Divisi) VALUES (?, ?, ?, ?)"),
                   {Variant(nip), Variant(QStringLiteral("Karyawan %1").arg((e * 7919) % 100000)),
                    Variant(QStringLiteral("D%1").arg(e % 12)), Variant(QStringLiteral("V%1").arg(e % 5))});
        const int kind = e % 10;
        if (kind == 0)
            continue;   // no card yet
        const bool in = kind <= 3;
        const bool overtime = kind >= 8;
        const QString card = kSheet + nip;
        const QString timeIn = QStringLiteral("2024-01-15 07:%1:00").arg(e % 60, 2, 10, QLatin1Char('0'));
        const QString timeOut = in ? QStringLiteral("1899-12-30 12:00:00") : QStringLiteral("2024-01-15 16:%1:00").arg(e % 60, 2, 10, QLatin1Char('0'));
        db.Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES (?, ?, ?)"),
                   {Variant(card), Variant(nip), Variant(in ? QStringLiteral("IN") : QStringLiteral("OUT"))});
        db.Execute(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeInOT, TimeOutOT, ShiftCode, BeriUangMakan) "
                                  "VALUES (?, '2024-01-15 00:00:00', ?, ?, ?, ?, 'G', -1)"),
                   {Variant(card), Variant(timeIn), Variant(timeOut),
                    Variant(overtime ? QStringLiteral("2024-01-15 17:00:00") : QStringLiteral("1899-12-30 12:00:00")),
                    Variant(overtime ? QStringLiteral("2024-01-15 19:30:00") : QStringLiteral("1899-12-30 12:00:00"))});
    }
    db.CommitTrans();
    return true;
}

// The bare select of the refresh's join on its own connection to the file, timed once per
// call: milliseconds, or -1 when it fails or reads another number of rows.
class BareJoin {
public:
    explicit BareJoin(const QString& path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        sqlite3_prepare_v2(m_db,
                           "select e.NIP, d.id, d.TimeIN, d.TimeOUT, d.TimeINOT, d.TimeOutOT, h.Status"
                           " from Employee e left join TimeCardHeader h on h.TCID = ? || e.NIP"
                           " and (trim(h.NIP) = e.NIP or (ifnull(trim(h.NIP), '') = '' and ?2 = 0))"
                           " left join TimeCardDetail d on d.TCID = h.TCID",
                           -1, &m_st, nullptr);
    }
    ~BareJoin()
    {
        sqlite3_finalize(m_st);
        sqlite3_close(m_db);
    }
    BareJoin(const BareJoin&) = delete;
    BareJoin& operator=(const BareJoin&) = delete;

    double Once(int expectedRows)
    {
        if (!m_st)
            return -1;
        QElapsedTimer t;
        t.start();
        sqlite3_bind_text(m_st, 1, m_sheet.constData(), int(m_sheet.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_st, 2, 0);   // the day's main sheet
        int rows = 0;
        while (sqlite3_step(m_st) == SQLITE_ROW) {
            QString values[6];
            for (int c : {0, 2, 3, 4, 5, 6})
                if (sqlite3_column_type(m_st, c) != SQLITE_NULL)
                    values[c == 0 ? 0 : c - 1] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_st, c)),
                                                                   sqlite3_column_bytes(m_st, c));
            const qint64 id = sqlite3_column_int64(m_st, 1);
            rows += int(!values[0].isEmpty() || id);
        }
        sqlite3_reset(m_st);
        const double ms = t.nsecsElapsed() / 1e6;
        return rows == expectedRows ? ms : -1;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
    const QByteArray m_sheet = kSheet.toUtf8();
};

// The clock the terminal reads: the sheet's day, moved on by the rounds.
QDateTime g_now(QDate(2024, 1, 15), QTime(10, 0, 1));

double CpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + ts.tv_nsec / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A main window loaded on the sheet as the terminal loads it at its start, its timer
// stopped (the refreshes are driven here); null after printing why.
std::unique_ptr<pindalo::MainWindow> OpenWindow(int employees)
{
    auto window = std::make_unique<pindalo::MainWindow>();
    if (!window->Load()) {
        std::fprintf(stderr, "the main window did not load\n");
        return nullptr;
    }
    window->timer()->stop();
    window->show();
    QApplication::processEvents();
    if (window->grid()->rowCount() != employees || window->vTCID != kSheet) {
        std::fprintf(stderr, "unexpected sheet: %d rows, %s\n", window->grid()->rowCount(), qPrintable(window->vTCID));
        return nullptr;
    }
    return window;
}

QString Figures(const std::vector<double>& values)
{
    QStringList texts;
    for (double v : values)
        texts << QString::number(v, 'f', 1);
    return texts.join(QLatin1Char(' '));
}

// Times the first refresh of `windows` main windows, one after the other, each loaded
// anew; then `rounds` refreshes of the last one, the clock two seconds on at each. False
// when it fails.
bool run(const QString& folder, int employees, int windows, int rounds)
{
    if (!prepare(folder, employees))
        return false;

    // Each refresh is followed by the bare select, so that both see the machine as busy as
    // the other.
    BareJoin bareJoin(folder + QStringLiteral("/DATA.mdb"));
    std::vector<double> firstMs, firstCpu, firstBare;
    std::unique_ptr<pindalo::MainWindow> window;
    for (int w = 0; w < windows; ++w) {
        window.reset();
        window = OpenWindow(employees);
        if (!window)
            return false;
        const double cpu = CpuMs();
        QElapsedTimer t;
        t.start();
        window->RefreshDayGrid();
        firstMs.push_back(t.nsecsElapsed() / 1e6);
        firstCpu.push_back(CpuMs() - cpu);
        QApplication::processEvents();   // the paint after the refresh, not timed
        firstBare.push_back(bareJoin.Once(employees));
    }
    std::vector<double> ms;
    std::vector<double> bareMs;
    for (int r = 0; r < rounds; ++r) {
        g_now = g_now.addSecs(2);
        QElapsedTimer t;
        t.start();
        window->RefreshDayGrid();
        ms.push_back(t.nsecsElapsed() / 1e6);
        QApplication::processEvents();
        bareMs.push_back(bareJoin.Once(employees));
    }
    const QString check = window->grid()->item(1, 0) ? window->grid()->item(1, 0)->text() : QString();
    const auto failed = [](const std::vector<double>& v) { return std::find(v.begin(), v.end(), -1.0) != v.end(); };
    const double firstBareMedian = failed(firstBare) ? 0 : Median(firstBare);
    std::printf("terminal day-grid refresh %27d cards  first refresh median %.1f ms, processor %.1f ms "
                "(%d windows; wall: %s; processor: %s); bare select beside them %.1f ms (first = %.2fx)\n",
                employees, Median(firstMs), Median(firstCpu), windows, qPrintable(Figures(firstMs)),
                qPrintable(Figures(firstCpu)), firstBareMedian, firstBareMedian > 0 ? Median(firstMs) / firstBareMedian : 0.0);
    const double median = Median(ms);
    std::printf("terminal day-grid refresh %27d cards  later ticks median %.1f ms (min %.1f, max %.1f; %d rounds; "
                "%.1f us/row; row 2 status %s)\n",
                employees, median, *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()),
                rounds, 1000.0 * median / employees, qPrintable(check));
    const double bare = failed(bareMs) ? 0 : Median(bareMs);
    std::printf("reference: bare SQLite, select of the same join %17d rows  %9.1f ms/select (median; %.2f us/row; "
                "later ticks = %.2fx)\n",
                employees, bare, 1000.0 * bare / employees, bare > 0 ? median / bare : 0.0);
    std::fflush(stdout);
    window.reset();
    pindalo::CloseTerminalConnection();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::SetMsgBoxResponder([](const ui::MsgBoxCall& call) {
        std::fprintf(stderr, "message box: %s\n", qPrintable(call.prompt));
        return int(ui::vbOK);
    });
    ui::SetRegionalCountryOverride(QStringLiteral("UNITED STATES"));
    // A clock on the sheet's day (an odd second: loading refreshes nothing by itself).
    pindalo::SetClockForTests([] { return g_now; });
    pindalo::SetLogFilePath(QDir::temp().filePath(QStringLiteral("bench_terminal_refresh.log")));

    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::max(1, std::atoi(argv[i])));
    if (sizes.empty())
        sizes = {500, 2000, 20000};

    bench::PrintLoad();
    int failures = 0;
    for (int employees : sizes) {
        QTemporaryDir dir;
        g_now = QDateTime(QDate(2024, 1, 15), QTime(10, 0, 1));
        if (!dir.isValid() || !run(dir.path(), employees, 5, employees <= 500 ? 20 : 10))
            ++failures;
    }
    QTemporaryDir ref;
    bench::PrintReference(ref.path());
    bench::PrintLoad();
    return failures == 0 ? 0 : 1;
}
