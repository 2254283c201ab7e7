/*
 * Describes the daily sheets' table to the library; column order must match the header's field
 * indexes.
 */
#include "TimeCardMaster.h"

const rekamor::TableDef& TimeCardMaster::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("TimeCardMaster", "TimeCardMaster", "TCID", rekamor::KeyKind::K1)
        .Text("TCID").Text("Status");
    return def;
}

REKAMOR_REGISTER(TimeCardMaster);
