#pragma once
// The minimum wages (table UMR), keyed by the amount in rupiah. An amount retyped on a
// stored row is that row's new amount: the row moves to it, its code and description with
// it, unless another row holds that amount already (refused in words). The amount is whole
// rupiah: a fraction typed is refused in words, never rounded; an amount below 0 too
// (TableDef::PayAmount).

#include "BusinessList.h"

class UMRList;

class UMR : public rekamor::Business<UMR, UMRList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_LONG(Amount, 0)
    REKAMOR_TEXT(Code, 1)
    REKAMOR_TEXT(Description, 2)

protected:
    void PrepareSave() override;
};

class UMRList : public rekamor::BusinessList<UMR> {};
