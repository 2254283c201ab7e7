#pragma once
// The lookup texts of the detail screens' combo boxes: one column of every row of a
// table, each value followed by "|" ("E01|E02|"; the empty text for a table without rows).

#include "BusinessObject.h"

#include <functional>

namespace rekamor {

// Reads every row through `source`'s LoadList with an empty clause and joins the values
// of the field named `fieldName`. When the list cannot be loaded (LoadList has
// shown its box) the call fails with error 91 towards the caller.
QString LookupText(BusinessBase& source, const QString& fieldName);
// The same with each row's value made by `valueOf` from the listed record.
QString LookupText(BusinessBase& source, const std::function<QString(const BusinessBase&)>& valueOf);

} // namespace rekamor
