/*
 * Describes the calendar table, checks its date order before a save, and handles writes by number
 * and by name differently.
 */
#include "LeavesCalendar.h"

#include "DayRange.h"

#include "Globals.h"

const rekamor::TableDef& LeavesCalendar::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("LeavesCalendar", "LeavesCalendar", "id", rekamor::KeyKind::K2)
        .Long("id").Integer("Tahun").Text("Keterangan").Date("DateStart").Date("DateEnd").Integer("DayTotal")
        .Text("ApplyTo").Text("ApplyValue");
    return def;
}

void LeavesCalendar::SetData(int32_t Field, const rekamor::Variant& newData)
{
    // Field counts from 1 while Put counts from 0; a number outside the list is ignored without an
    // error.
    if (Field >= 1 && Field <= GetFieldCount())
        Put(Field - 1, newData);
}

void LeavesCalendar::SetDataByName(const QString& FieldName, const rekamor::Variant& newData)
{
    const int index = Definition().IndexOf(FieldName);
    // An unknown name is dropped silently, as a number out of range is.
    if (index < 0)
        return;
    if (Definition().FieldAt(index).type == rekamor::FieldType::Date)
        Put(index, rekamor::Variant(rekamor::IfNull(newData, rekamor::Variant("1/1/1900")).toDate()));
    else
        Put(index, newData);
}

void LeavesCalendar::PrepareSave()
{
    if (!IsDeleted())
        RefuseEndBeforeStart(DateStart(), DateEnd());
}

REKAMOR_REGISTER(LeavesCalendar);
