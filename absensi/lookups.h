#pragma once
// Lookups on the terminal's connection: a single value, the first row, a card's detail rows.

#include "ado/connection.h"
#include "ado/recordset.h"
#include "variant/variant.h"

#include <QString>
#include <vector>

namespace pindalo {

using variant::Variant;
using Params = ado::Parameters;

// First column of the first row as text; "" when there is no row or the value is Null.
// A failing query raises.
QString GetValue(const QString& sql, const Params& params = {});

// The values of the first row of a query, or nothing when the query fails or gives no
// row. Never raises.
std::vector<Variant> GetRecordFields(const QString& sql, const Params& params = {});

// A client-side static recordset of the TimeCardDetail rows of a card.
void OpenTimeCardDetail(const QString& tcid, ado::Recordset& rs);

} // namespace pindalo
