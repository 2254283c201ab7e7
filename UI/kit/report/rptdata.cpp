/*
 * Runs one query over a connection opened just for it and copies the result into plain rows of
 * values, so nothing in the returned rows depends on the recordset being open.
 */
#include "kit/report/rptdata.h"
#include "kit/report/rptformula.h"

#include "ado/connection.h"
#include "ado/recordset.h"

using variant::Variant;
using variant::VbError;

namespace report {

std::vector<std::vector<Variant>> fetchRows(const QString& connectionString, const QString& sql,
                                            const std::vector<Variant>& params, int fieldCount)
{
    std::vector<std::vector<Variant>> rows;
    try {
        ado::Connection connection;
        connection.Open(connectionString, QStringLiteral("Admin"), QString());
        ado::Recordset rs;
        rs.Open(sql, connection, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText, params);
        while (!rs.Eof()) {
            std::vector<Variant> row;
            row.reserve(size_t(fieldCount));
            // Columns are read by position: the query must select at least fieldCount of them, in
            // the order the caller expects.
            for (int c = 0; c < fieldCount; ++c)
                row.push_back(rs.Fields().Item(c).Value());
            rows.push_back(std::move(row));
            rs.MoveNext();
        }
        rs.Close();
        connection.Close();
    } catch (const VbError& e) {
        // The number and source stay as raised; only the description gains the report's context.
        throw VbError(e.number(), QStringLiteral("The report cannot read its data: ") + e.description(), e.source());
    }
    return rows;
}

} // namespace report
