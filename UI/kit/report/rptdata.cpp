#include "kit/report/rptdata.h"
#include "kit/report/rptformula.h"

#include <QRegularExpression>
#include <sqlite3.h>

using variant::Variant;
using variant::VbError;

namespace report {

namespace {

QString dataSource(const QString& connectionString)
{
    for (const QString& part : connectionString.split(QLatin1Char(';'))) {
        const int eq = int(part.indexOf(QLatin1Char('=')));
        if (eq > 0 && part.left(eq).trimmed().compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed();
    }
    return QString();
}

VbError dbError(sqlite3* db, const QString& what)
{
    return VbError(ErrReportDatabase, what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)),
                   QStringLiteral("Report"));
}

} // namespace

std::vector<std::vector<Variant>> fetchRows(const QString& connectionString, const QString& sql,
                                            const std::vector<Variant>& params, int fieldCount)
{
    const QString file = dataSource(connectionString);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const VbError e(ErrReportDatabase, QStringLiteral("Cannot open the database %1").arg(file), QStringLiteral("Report"));
        sqlite3_close(db);
        throw e;
    }
    sqlite3_busy_timeout(db, 5000);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> guard(db, sqlite3_close);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw dbError(db, QStringLiteral("The report cannot read its data"));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(st, sqlite3_finalize);
    for (size_t i = 0; i < params.size(); ++i) {
        const Variant& v = params[i];
        if (v.type() == Variant::Type::String)
            sqlite3_bind_text(st, int(i + 1), v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_double(st, int(i + 1), v.toDouble());
    }
    std::vector<std::vector<Variant>> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<Variant> row;
        for (int c = 0; c < fieldCount; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL:
                row.push_back(Variant::null());
                break;
            case SQLITE_INTEGER:
                row.push_back(Variant::fromLongLong(sqlite3_column_int64(st, c)));
                break;
            case SQLITE_FLOAT:
                row.push_back(Variant(sqlite3_column_double(st, c)));
                break;
            default: {
                const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
                const char* decl = sqlite3_column_decltype(st, c);
                if (decl && QByteArray(decl).toUpper().contains("DATE"))
                    row.push_back(Variant::fromStorageDateText(text));
                else
                    row.push_back(Variant(text));
            }
            }
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        throw dbError(db, QStringLiteral("The report cannot read its data"));
    return rows;
}

} // namespace report
