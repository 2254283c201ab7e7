/*
 * Declares the division record and its list; the accessor indexes follow the column order in
 * Definition().
 */
#pragma once
// The divisions (table Division).

#include "BusinessList.h"

class DivisionList;

class Division : public rekamor::Business<Division, DivisionList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(DivKode, 0)
    REKAMOR_TEXT(DivName, 1)
};

class DivisionList : public rekamor::BusinessList<Division> {};
