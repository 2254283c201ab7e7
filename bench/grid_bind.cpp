// Binding a list to DataEditGrid: 2,000 records, timed as the program binds (the message
// loop turning every 100 ms of work) and with a progress that does nothing at all (no
// message loop), each beside the time the library takes to produce the list.
//
// Two lists: the library's company-profile list (perusahaan, 8 fields, the widest table
// the library has so far) read from a generated DATA.mdb, and a generated 10-field list
// of text, number and date values that stands in for a 10-column table.
//
// Run: bench_grid_bind [records]   (offscreen unless QT_QPA_PLATFORM says otherwise)

#include "Connect.h"
#include "Perusahaan.h"
#include "ZIDUDDataSource.h"
#include "ado/connection.h"
#include "ado/createdb.h"
#include "automation/factory.h"
#include "kit/grid/DataEditGrid.h"
#include "kit/grid/GridShell.h"
#include "ui/msgbox.h"
#include "support.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

using rekamor::Variant;

namespace {

// 10 fields: text, long, double, currency, date, text ... in the shapes of the tables.
class GeneratedList : public rekamor::ZIDUDDataSource {
public:
    explicit GeneratedList(int records)
    {
        m_rows.reserve(size_t(records));
        for (int r = 1; r <= records; ++r) {
            std::vector<Variant> row;
            row.push_back(Variant(QStringLiteral("K%1").arg(r, 5, 10, QLatin1Char('0'))));
            row.push_back(Variant(int32_t(r)));
            row.push_back(Variant(r * 1.25));
            row.push_back(Variant(variant::Currency::fromDouble(r * 1000.5)));
            row.push_back(Variant(variant::DateSerial(2024, 1 + r % 12, 1 + r % 28)));
            row.push_back(Variant(QStringLiteral("Keterangan nomor %1").arg(r)));
            row.push_back(Variant(r % 2 == 0));
            row.push_back(Variant(variant::TimeSerial(8 + r % 9, r % 60, 0)));
            row.push_back(Variant(QStringLiteral("Jl. Sudirman %1").arg(r)));
            row.push_back(Variant(int16_t(r % 100)));
            m_rows.push_back(std::move(row));
        }
    }
    void SetData(int32_t, int32_t, const Variant&) override {}
    QString GetFieldName(int32_t Field) override { return QStringLiteral("field%1").arg(Field); }
    int32_t GetRecordCount() override { return int32_t(m_rows.size()); }
    Variant GetData(int32_t Field, int32_t Record) override
    {
        if (Record < 1 || Record > int32_t(m_rows.size()) || Field < 1 || Field > 10)
            return Variant::null();
        return m_rows[size_t(Record - 1)][size_t(Field - 1)];
    }
    int32_t GetFieldCount() override { return 10; }
    void Delete(int32_t) override {}
    bool Save() override { return true; }
    bool IsDeleted(int32_t) override { return false; }

private:
    std::vector<std::vector<Variant>> m_rows;
};

// A progress that neither shows nor lets the message loop run.
class NoProgress : public grid::LoadProgress {
public:
    void SetProgBarPos(int16_t&) override {}
    void DestroyProgBar() override {}
};

double bindSeconds(DataEditGrid& grid, const std::shared_ptr<rekamor::ZIDUDDataSource>& list, bool silent)
{
    grid::Shell().showStatusProgress = nullptr;   // the grid's own: the message loop when due
    if (silent)
        grid::Shell().showStatusProgress = [] { return std::make_unique<NoProgress>(); };
    QElapsedTimer t;
    t.start();
    grid.DataSource(list);
    return t.nsecsElapsed() / 1e9;
}

void report(const char* what, int records, int fields, double produce, double program, double silent)
{
    std::printf("%-27s %5d x %2d  list %7.3f s | bind %7.3f s | bind, no message loop %7.3f s\n", what, records,
                fields, produce, program, silent);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int records = argc > 1 ? std::atoi(argv[1]) : 2000;
    ui::SetMsgBoxResponder([](const ui::MsgBoxCall& call) {
        std::fprintf(stderr, "message box: %s\n", qPrintable(call.prompt));
        return int(ui::vbOK);
    });

    DataEditGrid grid;
    grid.resize(1000, 700);
    grid.show();

    // The generated 10-field list.
    {
        QElapsedTimer t;
        t.start();
        auto list = std::make_shared<GeneratedList>(records);
        const double produce = t.nsecsElapsed() / 1e9;
        const double program = bindSeconds(grid, list, false);
        const double silent = bindSeconds(grid, list, true);
        report("generated list (stand-in)", records, 10, produce, program, silent);
    }

    // The library's list from DATA.mdb.
    QTemporaryDir dir;
    const QString path = bench::FreshDatabase(dir, "cannot build DATA.mdb");
    if (path.isEmpty())
        return 1;
    auto connect = automation::CreateObjectAs<rekamor::Connect>(QStringLiteral("Rekamor.Connect"));
    if (!connect || !connect->Connect(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=%1;"
                                                     "Mode=Share Deny None;").arg(path), 2)) {
        std::fprintf(stderr, "cannot connect\n");
        return 1;
    }
    auto db = connect->ConnnectionObject();
    db->BeginTrans();
    for (int r = 1; r <= records; ++r)
        db->Execute(QStringLiteral("INSERT INTO perusahaan (kode, nama, alamat, telp, fax, kontak, npwp) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {Variant(QStringLiteral("P%1").arg(r)), Variant(QStringLiteral("PT Maju %1").arg(r)),
                     Variant(QStringLiteral("Jl. Thamrin %1").arg(r)), Variant("021-555"), Variant("021-556"),
                     Variant("Budi"), Variant("01.234.567.8-901.000")});
    db->CommitTrans();

    for (bool silent : {false, true}) {
        QElapsedTimer t;
        t.start();
        std::shared_ptr<rekamor::ZIDUDDataSource> list = std::make_shared<Perusahaan>()->LoadList();
        const double produce = t.nsecsElapsed() / 1e9;
        if (!list) {
            std::fprintf(stderr, "LoadList failed\n");
            return 1;
        }
        const double bind = bindSeconds(grid, list, silent);
        std::printf("%-27s %5d x %2d  LoadList %7.3f s | bind%s %7.3f s\n", "library list perusahaan", records,
                    list->GetFieldCount(), produce, silent ? ", no message loop" : "                 ", bind);
    }
    return 0;
}
