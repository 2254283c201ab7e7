#pragma once
// The PPh 21 income-tax layers (table PPH). The payroll run reads them in the text order
// of Kode and multiplies by PercentValue as it stands (0.05 for five per cent): a rate
// beyond 1 (a percent typed as a factor, "5" for 5 %) is refused at the save in words
// (RateRefusal), and the payroll run names a stored one before it pays anyone. A rate or a
// bound below 0 is refused at the save in words too (TableDef::PayAmount).

#include "BusinessList.h"

class PPHList;

class PPH : public rekamor::Business<PPH, PPHList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_CURRENCY(HighValue, 0)
    REKAMOR_TEXT(Kode, 1)
    REKAMOR_CURRENCY(LowValue, 2)
    REKAMOR_SINGLE(PercentValue, 3)

    // Whether a layer's rate is beyond 1: a percent taken for a factor, never a rate.
    static bool RateBeyondOne(double rate);
    // The clerk's words for layer `kode`'s rate `rate` beyond 1.
    static QString RateRefusal(const QString& kode, double rate);

protected:
    void PrepareSave() override;
};

class PPHList : public rekamor::BusinessList<PPH> {};
