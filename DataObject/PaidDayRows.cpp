/*
 * Turns a delete's clause into words for those of its rows that lie on a paid day. The rows are
 * read in full first, gathering each employee's earliest and latest day, so that one read of the
 * card store covers all his rows. Only then is each row's own day tested, because a span can also
 * hold unpaid days.
 */
#include "PaidDayRows.h"

#include "Globals.h"

#include "cardrule.h"
#include "cardstore.h"

#include "ado/recordset.h"
#include "variant/variant.h"

#include <map>

namespace paiddayrows {

namespace {

struct Row {
    QString name, nip;
    QDate day;
};

// An invalid date stands for no day; a filled value of another type than Date is read as a card's
// id.
QDate DayOfValue(const rekamor::Variant& value)
{
    if (value.isNull() || value.isEmpty())
        return QDate();
    if (value.type() == rekamor::Variant::Type::Date)
        return variant::WallDateTimeFromDate(value.toDate()).date();
    return cardrule::DayOfId(value.toString().trimmed());
}

QStringList PaidAmong(const Columns& columns, const QString& what, const QString& clause,
                      const std::vector<rekamor::Variant>& params)
{
    std::vector<Row> rows;
    std::map<QString, std::pair<QDate, QDate>> spans;   // by NIP in capitals: his first and last day
    {
        ado::Recordset rs;
        rs.OpenForward(QStringLiteral("Select %1, %2, %3 From [%4] ").arg(columns.name, columns.nip, columns.day, columns.table)
                           + clause,
                       *rekamor::SharedConnection(), params);
        for (; !rs.Eof(); rs.MoveNext()) {
            Row row{rekamor::IfNull(rs[0].Value(), rekamor::Variant(QString())).toString().trimmed(),
                    rekamor::IfNull(rs[1].Value(), rekamor::Variant(QString())).toString().trimmed(), DayOfValue(rs[2].Value())};
            // Without an employee or a valid day a row can't be matched to a pay check, so it is
            // never named.
            if (row.nip.isEmpty() || !row.day.isValid())
                continue;
            // Rows of 7, 3 and 10 March, in that order, end as the span 3 to 10 March.
            auto [at, added] = spans.try_emplace(row.nip.toUpper(), row.day, row.day);
            if (!added) {
                at->second.first = std::min(at->second.first, row.day);
                at->second.second = std::max(at->second.second, row.day);
            }
            rows.push_back(std::move(row));
        }
        rs.Close();
    }
    std::map<QString, cardstore::PaidDays> paid;
    for (const auto& [nip, span] : spans) {
        // The key is in capitals, so the store gets the NIP as his first row spells it; a match
        // exists, since spans come only from kept rows.
        const auto first = std::find_if(rows.begin(), rows.end(), [&nip](const Row& r) { return r.nip.toUpper() == nip; });
        paid.emplace(nip, cardstore::PaidDaysOf(*rekamor::SharedConnection(), first->nip, span.first, span.second));
    }
    QStringList named;
    for (const Row& row : rows)
        if (paid.at(row.nip.toUpper()).Holds(row.day))
            named << what + (row.name.isEmpty() ? QString() : QStringLiteral(" ") + row.name)
                    + QStringLiteral(" (NIP %1, %2)").arg(row.nip, row.day.toString(QStringLiteral("dd/MM/yyyy")));
    return named;
}

} // namespace

rekamor::PaidFacts OnPaidDays(const Columns& columns, const QString& what, const QString& screen)
{
    // The callback keeps its own copies of columns and what, as it runs after this call has
    // returned.
    return {screen,
            [columns, what](rekamor::BusinessBase&, const QString& clause, const std::vector<rekamor::Variant>& params) {
                return PaidAmong(columns, what, clause, params);
            },
            false};
}

} // namespace paiddayrows
