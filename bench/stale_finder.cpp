// The finder of pay checks that no longer match their cards (cardstore::StalePayChecks) where
// the clerk meets it, on a paid period of many employees: Generate Slip Gaji's question over
// a paid period (from the run's start until its question shows, answered No), Daftar Slip
// Gaji's open (from the menu until the list shows with its box), and the finder's own call
// as both make it. Beside them, taking turns with them round by round, the bare engine does
// the finder's reads: the period's pay checks by the period's index, and a grouped sum of the
// period's cards by their ids (count and sums per NIP). Wall and processor time of each, the
// median of the rounds' ratios, the machine's load before and after.
//
// The file: the employees, and for every month of the years given (the last is the period)
// its pay period, day sheets, a card of every employee a day and his pay check (history.h).
// Those pay checks do not all match their cards (the overtime hours differ), so the question
// shows and names them. The files are made in TMPDIR.
//
//   bench_stale_finder [employees = 10000] [--rounds N = 3] [--years Y = 1]

#include "Connect.h"
#include "Globals.h"
#include "desktop_window.h"
#include "history.h"
#include "interleave.h"
#include "paycheckmatch.h"
#include "payroll/bslipgaji.h"
#include "payroll/cpaycheck.h"
#include "support.h"
#include "ui/msgbox.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace {

QString Nip(int i)
{
    return QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0'));
}

// The bare engine's reads of the finder for period `code` of the days `first` to `last`.
class BareFinder {
public:
    BareFinder(const QString& path, const QString& code, const QDate& first, const QDate& last)
        : m_code(code.toUtf8()), m_first(cardrule::SheetId(first).toUtf8()),
          m_after(cardrule::SheetId(last.addDays(1)).toUtf8())
    {
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        sqlite3_busy_timeout(m_db, 10000);
        sqlite3_prepare_v2(m_db,
                           "SELECT PaycheckNo, EmployeeID, PayType, PeriodStart, PeriodEnd, DayIN, DayAlpha, DayIjinP, "
                           "DayIjinK, DaySDSK, DaySTSK, OTHour, TMakan, WageOverTime, Salary, SalaryNo FROM Paycheck "
                           "WHERE PayPeriod = ? ORDER BY PaycheckNo",
                           -1, &m_payChecks, nullptr);
        sqlite3_prepare_v2(m_db,
                           "SELECT NIP, count(*), sum(NormalAmount), sum(OTHours), sum(TotalUangMakan), sum(OTAmount) "
                           "FROM TimeCardHeader WHERE TCID >= ? AND TCID < ? GROUP BY NIP",
                           -1, &m_sums, nullptr);
    }
    ~BareFinder()
    {
        sqlite3_finalize(m_payChecks);
        sqlite3_finalize(m_sums);
        sqlite3_close(m_db);
    }
    BareFinder(const BareFinder&) = delete;
    BareFinder& operator=(const BareFinder&) = delete;

    // One pass; the rows read of each (false when a statement failed).
    bool Read(long* payChecks, long* employees)
    {
        *payChecks = *employees = 0;
        sqlite3_bind_text(m_payChecks, 1, m_code.constData(), int(m_code.size()), SQLITE_STATIC);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(m_payChecks)) == SQLITE_ROW) {
            // Read as the finder reads them: texts as QString, numbers as double.
            for (int c = 0; c < 16; ++c)
                m_keep += sqlite3_column_type(m_payChecks, c) == SQLITE_TEXT
                    ? double(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_payChecks, c))).size())
                    : sqlite3_column_double(m_payChecks, c);
            ++*payChecks;
        }
        sqlite3_reset(m_payChecks);
        bool ok = rc == SQLITE_DONE;
        sqlite3_bind_text(m_sums, 1, m_first.constData(), int(m_first.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_sums, 2, m_after.constData(), int(m_after.size()), SQLITE_STATIC);
        while ((rc = sqlite3_step(m_sums)) == SQLITE_ROW) {
            m_keep += double(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_sums, 0))).size());
            for (int c = 1; c < 6; ++c)
                m_keep += sqlite3_column_double(m_sums, c);
            ++*employees;
        }
        sqlite3_reset(m_sums);
        return ok && rc == SQLITE_DONE;
    }

private:
    const QByteArray m_code, m_first, m_after;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_payChecks = nullptr;
    sqlite3_stmt* m_sums = nullptr;
    double m_keep = 0;
};

bool AddEmployees(const QString& path, int employees)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO Employee (NIP, Nama, Status, GP, EmpType, Dept) VALUES (?, ?, 'TK', 150000, 'HRN', 'PRD')",
                                  -1, &st, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < employees; ++i) {
        const QByteArray nip = Nip(i).toUtf8(), name = "Karyawan " + QByteArray::number(i);
        sqlite3_bind_text(st, 1, nip.constData(), int(nip.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The rounds of one place against the bare reads, each taking its turn after the bare's.
struct Place {
    const char* name;
    std::vector<double> wall, cpu;
    bench::Span best{1e9, 1e9};
};

void Keep(Place& place, const bench::Span& own, const bench::Span& bare)
{
    place.wall.push_back(own.wall / bare.wall);
    place.cpu.push_back(own.cpu / bare.cpu);
    place.best.wall = std::min(place.best.wall, own.wall);
    place.best.cpu = std::min(place.best.cpu, own.cpu);
    std::printf("  %-48s %7.3f s (processor %7.3f s); bare reads %7.3f s (processor %7.3f s): %.2fx (processor %.2fx)\n",
                place.name, own.wall, own.cpu, bare.wall, bare.cpu, own.wall / bare.wall, own.cpu / bare.cpu);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto [employees, years, rounds] = bench::ParseSiteArguments(argc, argv, {10000, 1, 3});
    bench::PrintLoad();
    QTemporaryDir dir;
    const QString path = bench::FreshDatabase(dir, "bench_stale_finder");
    if (path.isEmpty())
        return 1;
    QStringList nips;
    for (int i = 0; i < employees; ++i)
        nips << Nip(i);
    const QDate first(2024, 1, 1), last(2024, 1, 31), until(2024, 2, 1);
    const QString code = QStringLiteral("202401");
    if (!AddEmployees(path, employees) || !bench::AddHistory(path, nips, until.addMonths(-12 * years), until))
        return 1;
    rekamor::Connect connect;
    if (!connect.Connect(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Mode=Share Deny None;").arg(path)))
        return 1;
    bench::MainWindow window;
    std::printf("period %s of %d employees (their cards and pay checks), %d year(s) of months in a file of %.0f MB in %s:\n",
                qPrintable(code), employees, years, QFileInfo(path).size() / 1048576.0, qPrintable(dir.path()));

    // The question is answered No; the time until it shows is taken when it shows.
    const bench::Clock* running = nullptr;
    bench::Span untilQuestion;
    int questions = 0, boxes = 0;
    QString lastBox;
    ui::SetMsgBoxResponder([&](const ui::MsgBoxCall& call) {
        ++boxes;
        lastBox = call.prompt;
        if (running && (call.buttons & ui::vbYesNo) == ui::vbYesNo) {
            untilQuestion = running->Elapsed();
            ++questions;
            return int(ui::vbNo);
        }
        return int(ui::vbOK);
    });

    BareFinder bare(path, code, first, last);
    Place question{"Generate Slip Gaji, until its question shows", {}, {}};
    Place list{"Daftar Slip Gaji, from the menu until it shows (its grid of every pay check included)", {}, {}};
    Place finder{"the finder's own call (StalePayChecks)", {}, {}};
    bench::Span bestBare{1e9, 1e9};
    bool ok = true;
    size_t stale = 0;
    const auto bareTurn = [&] {
        bench::Span spent;
        long payChecks = 0, sums = 0;
        {
            const bench::Timed timed(spent);
            ok = bare.Read(&payChecks, &sums) && ok;
        }
        ok = ok && payChecks == employees && sums == employees;
        bestBare.wall = std::min(bestBare.wall, spent.wall);
        bestBare.cpu = std::min(bestBare.cpu, spent.cpu);
        return spent;
    };
    for (int r = 0; r < rounds; ++r) {
        std::printf(" round %d:\n", r + 1);
        {
            const bench::Span b = bareTurn();
            const bench::Clock clock;
            running = &clock;
            const int before = questions;
            CPayCheck().AutoGenerated(code);
            running = nullptr;
            ok = ok && questions == before + 1;
            Keep(question, untilQuestion, b);
        }
        {
            const bench::Span b = bareTurn();
            const bench::Clock clock;
            MenuDaftarSlipGaji();
            QApplication::processEvents();
            const bench::Span own = clock.Elapsed();
            ok = ok && !gMainForm->MdiArea()->subWindowList().isEmpty();
            for (QMdiSubWindow* sub : gMainForm->MdiArea()->subWindowList())
                delete sub;
            QApplication::processEvents();
            Keep(list, own, b);
        }
        {
            const bench::Span b = bareTurn();
            const bench::Clock clock;
            stale = cardstore::StalePayChecks(*connect.ConnnectionObject(), code).size();
            Keep(finder, clock.Elapsed(), b);
        }
    }
    std::printf("%zu of the period's %d pay checks do not match their cards; the bare reads' best %.3f s (processor "
                "%.3f s)\n",
                stale, employees, bestBare.wall, bestBare.cpu);
    for (const Place* p : {&question, &list, &finder})
        std::printf("%-48s best %.3f s (processor %.3f s), median of the rounds' ratios to the bare reads %.2fx "
                    "(processor %.2fx); goal within 2x\n",
                    p->name, p->best.wall, p->best.cpu, Median(p->wall), Median(p->cpu));
    std::printf("message boxes: %d (last: %s)\n", boxes, qPrintable(lastBox.left(40)));
    bench::PrintLoad();
    return ok ? 0 : 1;
}
