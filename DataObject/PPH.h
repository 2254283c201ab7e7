#pragma once
// The PPh 21 income-tax layers (table PPH). The payroll run reads them in the text order
// of Kode and multiplies by PercentValue as it stands (0.05 for five per cent).

#include "BusinessList.h"

class PPHList;

class PPH : public rekamor::Business<PPH, PPHList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_CURRENCY(HighValue, 0)
    REKAMOR_TEXT(Kode, 1)
    REKAMOR_CURRENCY(LowValue, 2)
    REKAMOR_SINGLE(PercentValue, 3)
};

class PPHList : public rekamor::BusinessList<PPH> {};
