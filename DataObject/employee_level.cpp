/*
 * Describes the employee levels' table; columns follow the header's field indexes, so LevelKode
 * stays third.
 */
#include "employee_level.h"

const rekamor::TableDef& employee_level::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("employee_level", "employee_level", "LevelKode", rekamor::KeyKind::K1)
        .Date("CreationDate").Text("Keterangan").Text("LevelKode").Text("LevelName");
    return def;
}

REKAMOR_REGISTER(employee_level);
