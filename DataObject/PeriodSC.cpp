/*
 * Builds the table definition once, on first use, keyed by PeriodID as K4, and registers PeriodSC.
 */
#include "PeriodSC.h"

const rekamor::TableDef& PeriodSC::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("PeriodSC", "PeriodSC", "PeriodID", rekamor::KeyKind::K4)
        .Text("PeriodEnd").Long("PeriodID").Text("PeriodMonth").Text("PeriodStart").Text("PeriodYear").Text("SCAmount");
    return def;
}

REKAMOR_REGISTER(PeriodSC);
