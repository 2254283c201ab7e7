/*
 * Maps the attendance log's columns, in the index order its accessors use, and registers it.
 */
#include "Absen.h"

const rekamor::TableDef& Absen::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("Absen", "Absen", "No", rekamor::KeyKind::K2)
        .Long("No").Date("Tgl").Date("TimeIn").Date("TimeOut").Double("Total").Text("Employee");
    return def;
}

REKAMOR_REGISTER(Absen);
