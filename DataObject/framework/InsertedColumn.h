#pragma once
// A column of a table that no field of its record holds, given a value by the insert of
// every new row that a record let go (SaveAndLetGo) stores into that table on this thread
// while an InsertedColumn stands: in the same insert as the row, never a statement of its
// own after it. A job that alone gives its rows a mark (a payroll run's pay checks until
// the run ends) writes it so.

#include "variant/variant.h"

#include <QString>

namespace rekamor {

class InsertedColumn {
public:
    InsertedColumn(const QString& table, const QString& column, const variant::Variant& value);
    ~InsertedColumn();
    InsertedColumn(const InsertedColumn&) = delete;
    InsertedColumn& operator=(const InsertedColumn&) = delete;

    // The innermost one standing for `table` (its name without case), none when none stands.
    static const InsertedColumn* For(const QString& table);

    const QString table, column;
    const variant::Variant value;

private:
    const InsertedColumn* m_outer;
};

} // namespace rekamor
