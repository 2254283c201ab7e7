/*
 * Runs read queries on the terminal's connection with the values bound as parameters. The three
 * functions differ in how they fail: GetValue lets the error through, GetRecordFields swallows it,
 * and OpenTimeCardDetail shows it and returns, so its caller must look at the recordset's state.
 */
#include "lookups.h"

#include "common.h"
#include "errors.h"
#include "fields.h"

namespace pindalo {

QString GetValue(const QString& sql, const Params& params)
{
    ado::Recordset rs;
    rs.Open(sql, Db(), ado::adOpenKeyset, ado::adLockReadOnly, -1, params);
    QString result;
    if (!rs.Eof())
        result = FieldText(rs[0].Value());
    rs.Close();
    return result;
}

std::vector<Variant> GetRecordFields(const QString& sql, const Params& params)
{
    std::vector<Variant> values;
    if (sql.isEmpty())
        return values;
    try {
        ado::Recordset rs;
        rs.Open(sql, Db(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, params);
        if (!rs.Eof()) {
            for (int i = 0; i < rs.Fields().Count(); ++i)
                values.push_back(rs[i].Value());
        }
        rs.Close();
    } catch (const std::exception&) {
        // Drops the columns already read, so a caller gets a whole row or nothing.
        values.clear();
    }
    return values;
}

void OpenTimeCardDetail(const QString& tcid, ado::Recordset& rs)
{
    try {
        // ADO lets the cursor location be set on a closed recordset only, so one handed in open is
        // closed first.
        if (rs.State() == ado::adStateOpen)
            rs.Close();
        rs.setCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("select * from TimeCardDetail where tcid=?"), Db(), ado::adOpenStatic,
                ado::adLockOptimistic, -1, {Variant(tcid)});
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
}

} // namespace pindalo
