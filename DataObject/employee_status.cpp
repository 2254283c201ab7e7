/*
 * Describes the employee statuses' table to the library, its columns in header index order.
 */
#include "employee_status.h"

const rekamor::TableDef& employee_status::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("employee_status", "employee_status", "id", rekamor::KeyKind::K2)
        .Long("id").Text("Keterangan").Text("Status");
    return def;
}

REKAMOR_REGISTER(employee_status);
