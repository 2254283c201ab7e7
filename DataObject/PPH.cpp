#include "PPH.h"

const rekamor::TableDef& PPH::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("PPH", "PPH", "Kode", rekamor::KeyKind::K1)
        .Currency("HighValue").Text("Kode").Currency("LowValue").Single("PercentValue");
    return def;
}

REKAMOR_REGISTER(PPH);
