// Rows per second of storing rows: the bare engine (the reference lines), then the same
// through the data layer, with Execute and parameters and with Recordset AddNew/Update.
// Usage: bench_ado_reference [rows with a commit per row = 2000] [rows in one commit = 100000]

#include "ado/connection.h"
#include "ado/recordset.h"
#include "reference.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>

using ado::Connection;
using ado::Recordset;
using variant::Variant;

namespace {

// Runs `store(connection, i)` for each row, with a commit per row or one for all.
double AdoRate(const QString& path, int rows, bool commitEachRow, const std::function<void(Connection&, int)>& store)
{
    if (!bench::CreateReferenceFile(path))
        return 0;
    Connection conn;
    conn.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=%1;Mode=Share Deny None;").arg(path));
    QElapsedTimer timer;
    timer.start();
    if (!commitEachRow)
        conn.BeginTrans();
    for (int i = 0; i < rows; ++i) {
        if (commitEachRow)
            conn.BeginTrans();
        store(conn, i);
        if (commitEachRow)
            conn.CommitTrans();
    }
    if (!commitEachRow)
        conn.CommitTrans();
    const qint64 ns = timer.nsecsElapsed();
    conn.Close();
    QFile::remove(path);
    return ns > 0 ? rows * 1e9 / double(ns) : 0;
}

const Variant When = Variant::fromDateTime(QDateTime(QDate(2024, 1, 31), QTime(8, 5)));

void ByExecute(Connection& conn, int i)
{
    conn.Execute(QStringLiteral("INSERT INTO R (k, d, n) VALUES (?, ?, ?)"),
                 {Variant(QStringLiteral("K%1").arg(i)), When, Variant(variant::Currency::fromDouble(i * 1.25))});
}

void ByRecordset(Connection& conn, int i)
{
    // The library's save: find by key (none), add, write the columns, update.
    Recordset rs;
    rs.Open(QStringLiteral("Select * FROM [R] a WHERE  a.[k]='K%1'").arg(i), conn, ado::adOpenKeyset, ado::adLockOptimistic);
    rs.AddNew();
    rs["k"] = Variant(QStringLiteral("K%1").arg(i));
    rs["d"] = When;
    rs["n"] = Variant(variant::Currency::fromDouble(i * 1.25));
    rs.Update();
    rs.Close();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int perRow = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    const int oneCommit = argc > 2 ? std::max(1, atoi(argv[2])) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DATA.mdb"));
    try {
        bench::PrintReference(dir.path(), perRow, oneCommit);
        bench::PrintRate("ado: Execute with parameters, commit per row", perRow, AdoRate(path, perRow, true, ByExecute));
        bench::PrintRate("ado: Execute with parameters, one commit", oneCommit, AdoRate(path, oneCommit, false, ByExecute));
        bench::PrintRate("ado: Recordset AddNew/Update, commit per row", perRow, AdoRate(path, perRow, true, ByRecordset));
        bench::PrintRate("ado: Recordset AddNew/Update, one commit", oneCommit, AdoRate(path, oneCommit, false, ByRecordset));
    } catch (const variant::VbError& e) {
        std::fprintf(stderr, "error %d: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
