/*
 * Describes the leave table's columns and, before a save, compares an entry's two dates; a deleted
 * entry skips that check, so bad dates do not stop its removal.
 */
#include "Leaves.h"

#include "DayRange.h"

const rekamor::TableDef& Leaves::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("Leaves", "Leaves", "id", rekamor::KeyKind::K2)
        .Long("id").Text("NIP").Date("DateStart").Date("TimeStart").TimeOfDay().Date("DateEnd").Date("TimeEnd").TimeOfDay()
        .Text("LeaveType").Text("LeaveDay");
    return def;
}

void Leaves::PrepareSave()
{
    if (!IsDeleted())
        RefuseEndBeforeStart(DateStart(), DateEnd());
}

REKAMOR_REGISTER(Leaves);
