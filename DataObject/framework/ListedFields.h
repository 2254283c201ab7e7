#pragma once
// BusinessBase::ReadListedFields with columns of the job's own besides the fields: for a job
// that reads a few fields of every row and asks something of each in the same statement.

#include "TableDef.h"
#include "variant/variant.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace rekamor {

// As BusinessBase::ReadListedFields, each row's values in the order of `fields` followed by
// the values of the expressions `more` (SQL on the row's alias `a`) as the engine gives them.
void ReadListedFieldsAnd(const TableDef& def, const std::vector<int>& fields, const QStringList& more,
                         const QString& clause, const std::function<void(std::vector<variant::Variant>&)>& take);

} // namespace rekamor
