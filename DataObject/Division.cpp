/*
 * Describes table Division, keyed by the text DivKode, and registers its record class.
 */
#include "Division.h"

const rekamor::TableDef& Division::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("Division", "Division", "DivKode", rekamor::KeyKind::K1)
        .Text("DivKode").Text("DivName");
    return def;
}

REKAMOR_REGISTER(Division);
