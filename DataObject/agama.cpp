/*
 * Describes the religions' table to the library, with the source for its lists.
 */
#include "agama.h"

const rekamor::TableDef& agama::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("agama", "agama", "AgamaID", rekamor::KeyKind::K2)
        .Long("AgamaID").Text("AgamaDes")
        .ListSource("`agama`");
    return def;
}

REKAMOR_REGISTER(agama);
