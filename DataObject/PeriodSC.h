#pragma once
// The per-period amounts (table PeriodSC): every value is text but the period number,
// which the caller chooses and which is stored only when the row is added.

#include "BusinessList.h"

class PeriodSCList;

class PeriodSC : public rekamor::Business<PeriodSC, PeriodSCList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(PeriodEnd, 0)
    REKAMOR_LONG(PeriodID, 1)
    REKAMOR_TEXT(PeriodMonth, 2)
    REKAMOR_TEXT(PeriodStart, 3)
    REKAMOR_TEXT(PeriodYear, 4)
    REKAMOR_TEXT(SCAmount, 5)
};

class PeriodSCList : public rekamor::BusinessList<PeriodSC> {};
