#pragma once
// The minimum wages (table UMR), keyed by the amount in rupiah, which the caller writes
// and which is stored only when the row is added.

#include "BusinessList.h"

class UMRList;

class UMR : public rekamor::Business<UMR, UMRList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_LONG(Amount, 0)
    REKAMOR_TEXT(Code, 1)
    REKAMOR_TEXT(Description, 2)
};

class UMRList : public rekamor::BusinessList<UMR> {};
