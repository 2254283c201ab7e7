/*
 * Describes table SysLog for the record base; the field order matches the property indexes in
 * SysLog.h.
 */
#include "SysLog.h"

const rekamor::TableDef& SysLog::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("SysLog", "SysLog", "id", rekamor::KeyKind::K2)
        .Text("Computer").Long("id").Text("LogText").Date("TglJam").Text("UserID");
    return def;
}

REKAMOR_REGISTER(SysLog);
