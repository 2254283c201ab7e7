#include "Leaves.h"

const rekamor::TableDef& Leaves::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("Leaves", "Leaves", "id", rekamor::KeyKind::K2)
        .Long("id").Text("NIP").Date("DateStart").Date("TimeStart").Date("DateEnd").Date("TimeEnd")
        .Text("LeaveType").Text("LeaveDay");
    return def;
}

REKAMOR_REGISTER(Leaves);
