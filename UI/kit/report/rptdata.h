#pragma once
// The report engine's own log-on: it opens the database named by a connection string
// with a connection of its own, runs one query with bound values and returns its rows.

#include "variant/variant.h"

#include <QString>
#include <vector>

namespace report {

// Raises the data layer's error (a variant::VbError) when the database cannot be opened
// or the query fails (a table or column that does not exist, say).
std::vector<std::vector<variant::Variant>> fetchRows(const QString& connectionString, const QString& sql,
                                                     const std::vector<variant::Variant>& params, int fieldCount);

} // namespace report
