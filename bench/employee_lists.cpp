// Opening the two employee list screens (menu keys "Employee" and "EmployeeMaster") over
// 10,000 employees from the main window's menu tree, as the user does: the list is read,
// bound to the grid with the progress bar moving in the status bar and the message loop
// turning, and the screen shows. Beside each, in the same round, the same screen opened
// with a grid whose progress does nothing at all (no bar, no message loop): the time of
// binding the same list with no pause. Best of a few rounds that take turns.
//
// Run: bench_employee_lists [employees = 10000] [rounds = 3]

#include "Connect.h"
#include "Globals.h"
#include "ado/connection.h"
#include "kit/grid/GridShell.h"
#include "kit/menutree/menutree.h"
#include "desktop_window.h"
#include "reference.h"
#include "support.h"
#include "ui/msgbox.h"
#include "kit/base/connection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

using rekamor::Variant;

namespace {

// A progress that neither shows nor lets the message loop run.
class NoProgress : public grid::LoadProgress {
public:
    void SetProgBarPos(int16_t&) override {}
    void DestroyProgBar() override {}
};

// Seconds from the menu click until the screen shows with its list bound (the events the
// opening left waiting, its first paint among them, handled).
double Open(const QString& key)
{
    QTreeWidgetItem* node = gMainForm->mtMenus->MenuTreeView()->Node(key);
    if (!node)
        return 0;
    QElapsedTimer t;
    t.start();
    emit gMainForm->mtMenus->NodeClick(node);
    QApplication::processEvents();
    const double s = t.nsecsElapsed() / 1e9;
    for (QMdiSubWindow* sub : gMainForm->MdiArea()->subWindowList())
        delete sub;
    QApplication::processEvents();
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int employees = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    int boxes = 0;
    ui::SetMsgBoxResponder([&boxes](const ui::MsgBoxCall&) { ++boxes; return int(ui::vbOK); });

    QTemporaryDir dir;
    const QString path = bench::FreshDatabase(dir, "bench_employee_lists");
    if (path.isEmpty())
        return 1;
    gConnect = std::make_shared<rekamor::Connect>();
    if (!gConnect->Connect(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Mode=Share Deny None;").arg(path), 2))
        return 1;
    auto db = gConnect->ConnnectionObject();
    db->BeginTrans();
    for (int i = 1; i <= employees; ++i)
        db->Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Alamat, Dept, Divisi, Position, EmpLevel, EmpType, Status, "
                                   "GP, TJabatan, TTransport, HiredDate, TglLahir) VALUES (?, ?, ?, 'PRD', 'D1', 'Operator', 'L1', 'BLN', "
                                   "'TK', ?, 250000, 100000, '2020-01-06 00:00:00', '1990-03-15 00:00:00')"),
                    {Variant(QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0'))),
                     Variant(QStringLiteral("Karyawan %1").arg(i)), Variant(QStringLiteral("Jl. Merdeka %1").arg(i)),
                     Variant(2000000.0 + i)});
    db->CommitTrans();

    bench::MainWindow window;
    const auto programs = grid::Shell().showStatusProgress;
    std::printf("employee list screens, %d employees, best of %d rounds taking turns:\n", employees, rounds);
    for (const QString& key : {QStringLiteral("Employee"), QStringLiteral("EmployeeMaster")}) {
        // The first opening of a screen builds what every later one reuses.
        grid::Shell().showStatusProgress = [] { return std::make_unique<NoProgress>(); };
        Open(key);
        double program = 0, bare = 0;
        for (int r = 0; r < rounds; ++r) {
            grid::Shell().showStatusProgress = programs;
            const double p = Open(key);
            grid::Shell().showStatusProgress = [] { return std::make_unique<NoProgress>(); };
            const double b = Open(key);
            program = r == 0 ? p : std::min(program, p);
            bare = r == 0 ? b : std::min(bare, b);
        }
        grid::Shell().showStatusProgress = programs;
        std::printf("  %-15s opens in %7.3f s; binding the same list with no pause %7.3f s (%.2fx)\n",
                    qPrintable(key), program, bare, bare > 0 ? program / bare : 0.0);
    }
    if (boxes)
        std::printf("(%d message boxes during the run)\n", boxes);
    bench::PrintReference(dir.path());
    gConnect.reset();
    return 0;
}
