/*
 * Gives a record typed Code and Description properties whose numbers are 0-based field positions
 * in Definition(), so both must change together.
 */
#pragma once
// The marital statuses (table statusPerkawinan).

#include "BusinessList.h"

class statusPerkawinanList;

class statusPerkawinan : public rekamor::Business<statusPerkawinan, statusPerkawinanList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(Code, 0)
    REKAMOR_TEXT(Description, 1)
};

class statusPerkawinanList : public rekamor::BusinessList<statusPerkawinan> {};
