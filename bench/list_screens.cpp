// The list screens over the tables that grow with a site's years, in the main window as the
// clerk meets them: each list's open (from the menu command until the screen is painted with
// its first screenful), the memory the program grows by meanwhile and through Ctrl+End,
// Ctrl+End itself (the last row painted) and a save of one row typed in the list (its row
// written with its commit and the rows shown read again). Beside each, in the same round,
// the bare engine on its own connection: the list's count and its first screenful (every
// column of as many rows as the grid shows, in the list's order) for the open, and one
// update by the row id with its commit plus the first screenful for the save. Time Card
// Header is also sorted by its amount (no index) with three double clicks on the header, as
// the clerk sorts by number, against three bare sorts of the row ids, and a page read after
// that sort (Ctrl+End, Ctrl+Home) against a bare page of 64 rows of the unsorted table. Best
// of the rounds of each, and their ratio.
//
// The file: the employees, and for every month of the years given its pay period, day
// sheets, a card of every employee a day with its clock-time row and his pay check
// (history.h), and fifty lines of the system log a day. Made in TMPDIR.
//
//   bench_list_screens [employees = 1000] [--years Y = 1] [--rounds N = 3]

#include "Connect.h"
#include "Globals.h"
#include "desktop_window.h"
#include "history.h"
#include "interleave.h"
#include "reference.h"
#include "kit/grid/DataEditGrid.h"
#include "kit/menutree/menutree.h"
#include "kit/screens/listscreen.h"
#include "payroll/frmPaycheck.h"
#include "support.h"
#include "ui/msgbox.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {

QString Nip(int i)
{
    return QString::number(100001 + i);
}

// The resident memory of the program, in MB.
double ResidentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

bool Exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    return false;
}

// The employees, and fifty log lines a day of the years before `until`.
bool AddEmployeesAndLog(const QString& path, int employees, const QDate& from, const QDate& until)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK && Exec(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO Employee (NIP, Nama, Status, GP, EmpType, Dept) VALUES (?, ?, 'TK', 150000, 'HRN', 'PRD')",
                                  -1, &st, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < employees; ++i) {
        const QByteArray nip = Nip(i).toUtf8(), name = "Karyawan " + QByteArray::number(i);
        ok = bench::history::Step(db, st, {nip, name});
    }
    sqlite3_finalize(st);
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO SysLog (Computer, LogText, TglJam, UserID) VALUES ('KASIR-1', ?, ?, 'admin')",
                                  -1, &st, nullptr) == SQLITE_OK;
    for (QDate day = from; ok && day < until; day = day.addDays(1))
        for (int i = 0; ok && i < 50; ++i)
            ok = bench::history::Step(db, st, {"Login " + Nip(i % employees).toUtf8(), bench::history::Stored(day, "08:00:00")});
    sqlite3_finalize(st);
    ok = ok && Exec(db, "COMMIT");
    sqlite3_close(db);
    return ok;
}

// The bare engine's side, on its own connection with the programs' settings.
class Bare {
public:
    explicit Bare(const QString& path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        sqlite3_busy_timeout(m_db, 10000);
        Exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    }
    ~Bare() { sqlite3_close(m_db); }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;

    // The count and the first `rows` rows, every column read, in `order`.
    bench::Span Open(const QString& table, const QString& order, int rows)
    {
        const bench::Clock clock;
        Read(QStringLiteral("SELECT count(*) FROM %1").arg(table));
        FirstScreenful(table, order, rows);
        return clock.Elapsed();
    }
    // One column of one row by its row id with its commit, then the first screenful.
    bench::Span Save(const QString& table, const QString& column, const QString& order, int rows, double value)
    {
        const bench::Clock clock;
        Exec(m_db, "BEGIN IMMEDIATE");
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT rowid FROM %1 %3 LIMIT 1)")
                                   .arg(table, column, order)
                                   .toUtf8();
        sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr);
        sqlite3_bind_double(st, 1, value);
        sqlite3_step(st);
        sqlite3_finalize(st);
        Exec(m_db, "COMMIT");
        FirstScreenful(table, order, rows);
        return clock.Elapsed();
    }

    // The sort a sorted list pays once: every row id in the order of a number column.
    bench::Span Sort(const QString& table, const QString& column)
    {
        const bench::Clock clock;
        Read(QStringLiteral("SELECT rowid FROM %1 ORDER BY (%2 + 0), rowid").arg(table, column));
        return clock.Elapsed();
    }
    // A page of an unsorted list: the 64 rows after a row id, every column read.
    bench::Span Page(const QString& table, long after)
    {
        const bench::Clock clock;
        Read(QStringLiteral("SELECT * FROM %1 WHERE rowid > %2 ORDER BY rowid LIMIT 64").arg(table).arg(after));
        return clock.Elapsed();
    }

private:
    void FirstScreenful(const QString& table, const QString& order, int rows)
    {
        Read(QStringLiteral("SELECT * FROM %1 %2 LIMIT %3").arg(table, order).arg(rows));
    }
    void Read(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray text = sql.toUtf8();
        sqlite3_prepare_v2(m_db, text.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                m_keep += sqlite3_column_type(st, c) == SQLITE_TEXT
                    ? double(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))).size())
                    : sqlite3_column_double(st, c);
        sqlite3_finalize(st);
    }
    sqlite3* m_db = nullptr;
    double m_keep = 0;
};

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

ListScreen* Shown()
{
    QMdiSubWindow* sub = gMainForm->MdiArea()->activeSubWindow();
    return sub ? qobject_cast<ListScreen*>(sub->widget()) : nullptr;
}

void CloseAll()
{
    for (QMdiSubWindow* sub : gMainForm->MdiArea()->subWindowList())
        delete sub;
    Settle();
}

// One list screen of the menu and the table it shows.
struct List {
    const char* key;       // the menu entry
    const char* table;
    const char* order;     // the list's order, for the bare side
    const char* field;     // a number column a save types into; none: no save measured
    const char* sorted;    // a number column without an index the grid sorts by; none: no sort measured
    // The screen without what its menu command does beside it (Daftar Slip Gaji's stale
    // pay-check finder), measured apart; none: the menu command is the screen alone.
    ListScreen* (*alone)() = nullptr;
};

struct Best {
    bench::Span own{1e9, 1e9}, bare{1e9, 1e9};
    void Keep(const bench::Span& o, const bench::Span& b)
    {
        own.wall = std::min(own.wall, o.wall);
        own.cpu = std::min(own.cpu, o.cpu);
        bare.wall = std::min(bare.wall, b.wall);
        bare.cpu = std::min(bare.cpu, b.cpu);
    }
    void Print(const char* what) const
    {
        std::printf("    %-10s %8.4f s (processor %8.4f s); bare %8.4f s (processor %8.4f s): %5.2fx\n", what, own.wall,
                    own.cpu, bare.wall, bare.cpu, bare.wall > 0 ? own.wall / bare.wall : 0.0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto [employees, years, rounds] = bench::ParseSiteArguments(argc, argv, {});
    bench::PrintLoad();
    QTemporaryDir dir;
    const QString path = bench::FreshDatabase(dir, "bench_list_screens");
    if (path.isEmpty())
        return 1;
    QStringList nips;
    for (int i = 0; i < employees; ++i)
        nips << Nip(i);
    const QDate until(2024, 1, 1), from = until.addYears(-years);
    if (!AddEmployeesAndLog(path, employees, from, until) || !bench::AddHistory(path, nips, from, until))
        return 1;
    rekamor::Connect connect;
    if (!connect.Connect(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Mode=Share Deny None;").arg(path)))
        return 1;
    int boxes = 0;
    ui::SetMsgBoxResponder([&boxes](const ui::MsgBoxCall& call) {
        ++boxes;
        return (call.buttons & ui::vbYesNo) == ui::vbYesNo ? int(ui::vbNo) : int(ui::vbOK);
    });
    bench::MainWindow window;
    Bare bare(path);
    std::printf("%d employees, %d year(s), a file of %.0f MB in %s; best of %d rounds:\n", employees, years,
                QFileInfo(path).size() / 1048576.0, qPrintable(dir.path()), rounds);

    const List lists[] = {
        {"DaftarSlipGaji", "Paycheck", "ORDER BY PaycheckNo", "PotonganLain", nullptr, [] {
             auto* screen = new frmPaycheckList;
             ScreenBase::ShowScreen(screen);
             return static_cast<ListScreen*>(screen);
         }},
        {"TimeCardHeader", "TimeCardHeader", "", nullptr, "NormalAmount"},
        {"TimeCardDetail", "TimeCardDetail", "", nullptr, nullptr},
        {"TimeCardMaster", "TimeCardMaster", "", nullptr, nullptr},
        {"SysLog", "SysLog", "", nullptr, nullptr},
    };
    for (const List& list : lists) {
        const long rows = rekamor::GetSQLValue(QStringLiteral("select count(*) from %1").arg(QLatin1String(list.table))).toLong();
        std::printf("  %s (%ld rows of %s):\n", list.key, rows, list.table);
        Best open, alone, end, save, sort, sortedPage;
        double grown = 0;
        int screenful = 40;
        for (int r = 0; r < rounds; ++r) {
            QTreeWidgetItem* node = gMainForm->mtMenus->MenuTreeView()->Node(QString::fromLatin1(list.key));
            if (!node)
                return 1;
            const double before = ResidentMb();
            const bench::Clock opening;
            emit gMainForm->mtMenus->NodeClick(node);
            ListScreen* screen = Shown();
            if (!screen)
                return 1;
            QTableView* view = screen->grid()->FlexGrid();
            view->viewport()->repaint();   // the first screenful painted
            Settle();
            const bench::Span opened = opening.Elapsed();
            const int top = view->rowAt(0), bottom = view->rowAt(view->viewport()->height() - 1);
            screenful = bottom >= top && top >= 0 ? bottom - top + 1 : screenful;
            open.Keep(opened, bare.Open(QString::fromLatin1(list.table), QString::fromLatin1(list.order), screenful));

            view->setFocus();
            const bench::Clock ending;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
            QApplication::sendEvent(view, &press);
            view->viewport()->repaint();
            Settle();
            const bench::Span ended = ending.Elapsed();
            end.Keep(ended, bare.Open(QString::fromLatin1(list.table), QString::fromLatin1(list.order), screenful));
            if (screen->grid()->Row() != int(rows))
                std::printf("    (Ctrl+End reached row %d of %ld)\n", screen->grid()->Row(), rows);
            grown = std::max(grown, ResidentMb() - before);

            if (list.field) {
                const QString field = QString::fromLatin1(list.field);
                rekamor::ZIDUDDataSource* source = screen->List();
                int column = 0;
                for (int c = 1; source && c <= source->GetFieldCount(); ++c)
                    if (source->GetFieldName(c) == field)
                        column = c;
                const double value = 1000.0 * (r + 1);
                const bench::Clock saving;
                source->SetData(column, 1, variant::Variant(value));
                screen->Save();
                view->viewport()->repaint();
                Settle();
                const bench::Span saved = saving.Elapsed();
                save.Keep(saved, bare.Save(QString::fromLatin1(list.table), field, QString::fromLatin1(list.order), screenful,
                                           value + 500));
            }
            if (list.sorted) {
                // Sorted by number by the column's header: the sort, then a page read after
                // it (Ctrl+Home, far from the last page Ctrl+End read), each against the bare.
                view->setFocus();
                rekamor::ZIDUDDataSource* source = screen->List();
                int column = 0;
                for (int c = 1; source && c <= source->GetFieldCount(); ++c)
                    if (source->GetFieldName(c) == QLatin1String(list.sorted))
                        column = c;
                QHeaderView* header = view->horizontalHeader();
                const QPoint at(header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1) / 2, header->height() / 2);
                const bench::Clock sorting;
                for (int i = 0; i < 3; ++i) {   // ascending, descending, by number
                    QMouseEvent click(QEvent::MouseButtonDblClick, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                                      Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(header->viewport(), &click);
                }
                view->viewport()->repaint();
                Settle();
                const bench::Span sorted = sorting.Elapsed();
                const bench::Span bareSort = bare.Sort(QString::fromLatin1(list.table), QString::fromLatin1(list.sorted));
                sort.Keep(sorted, {3 * bareSort.wall, 3 * bareSort.cpu});
                for (const int key : {int(Qt::Key_End), int(Qt::Key_Home)}) {
                    const bench::Clock paging;
                    QKeyEvent jump(QEvent::KeyPress, key, Qt::ControlModifier);
                    QApplication::sendEvent(view, &jump);
                    view->viewport()->repaint();
                    Settle();
                    const bench::Span paged = paging.Elapsed();
                    sortedPage.Keep(paged, bare.Page(QString::fromLatin1(list.table), rows / 2));
                }
                if (screen->grid()->SortType() != 3)
                    std::printf("    (the header sorted by mode %d)\n", screen->grid()->SortType());
            }
            CloseAll();
            if (list.alone) {
                const bench::Clock opening;
                ListScreen* screen = list.alone();
                screen->grid()->FlexGrid()->viewport()->repaint();
                Settle();
                const bench::Span opened = opening.Elapsed();
                alone.Keep(opened, bare.Open(QString::fromLatin1(list.table), QString::fromLatin1(list.order), screenful));
                CloseAll();
            }
        }
        open.Print("open");
        if (list.alone)
            alone.Print("list alone");
        end.Print("Ctrl+End");
        if (list.field)
            save.Print("save");
        if (list.sorted) {
            sort.Print("sort x3");
            sortedPage.Print("page");
        }
        std::printf("    memory grown by %.1f MB (open and Ctrl+End), %d rows a screenful\n", grown, screenful);
        std::fflush(stdout);
    }
    if (boxes)
        std::printf("(%d message boxes during the run: the stale pay-check question of Daftar Slip Gaji's open among them)\n",
                    boxes);
    bench::PrintReference(dir.path());
    return 0;
}
