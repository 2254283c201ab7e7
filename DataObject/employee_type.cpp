/*
 * Describes the employee types' table; the key Kode is declared second, matching its index 1.
 */
#include "employee_type.h"

const rekamor::TableDef& employee_type::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("employee_type", "employee_type", "Kode", rekamor::KeyKind::K1)
        .Text("Keterangan").Text("Kode");
    return def;
}

REKAMOR_REGISTER(employee_type);
