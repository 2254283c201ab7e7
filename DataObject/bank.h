#pragma once
// The banks (table bank); the bank name is stored in the column Name.

#include "BusinessList.h"

class bankList;

class bank : public rekamor::Business<bank, bankList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(Code, 0)
    REKAMOR_TEXT(Address, 1)
    REKAMOR_TEXT(BankName, 2)
};

class bankList : public rekamor::BusinessList<bank> {};
