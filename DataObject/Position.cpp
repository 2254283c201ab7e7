/*
 * Maps Position to its table under the K1 key PositionKode and registers the class.
 */
#include "Position.h"

const rekamor::TableDef& Position::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("Position", "Position", "PositionKode", rekamor::KeyKind::K1)
        .Text("PositionKode").Text("PositionName").Date("CreationDate").Text("Keterangan");
    return def;
}

REKAMOR_REGISTER(Position);
