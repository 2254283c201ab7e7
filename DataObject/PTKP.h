#pragma once
// The non-taxable income amount of each marital status (table PTKP). The field names
// are the lower-case columns; "no" is numbered by the database and only read. An amount below
// 0 is refused at the save in words (TableDef::PayAmount).

#include "BusinessList.h"

class PTKPList;

class PTKP : public rekamor::Business<PTKP, PTKPList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(Marital, 0)
    // The amount property shares the class's name; in C++ it goes by its column name.
    REKAMOR_DOUBLE(ptkp, 1)
    REKAMOR_LONG(No, 2)
};

class PTKPList : public rekamor::BusinessList<PTKP> {};
