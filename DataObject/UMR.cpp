#include "UMR.h"

const rekamor::TableDef& UMR::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("UMR", "UMR", "Amount", rekamor::KeyKind::K4)
        .Long("Amount").Text("Code").Text("Description");
    return def;
}

REKAMOR_REGISTER(UMR);
