#include "PTKP.h"

const rekamor::TableDef& PTKP::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("PTKP", "PTKP", "marital", rekamor::KeyKind::K1)
        .Text("marital").Double("ptkp").Long("no").FilledByDatabase();
    return def;
}

REKAMOR_REGISTER(PTKP);
