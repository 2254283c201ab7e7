#pragma once
// The attendance types (table AbsenTipe): the base instance of the templates.

#include "BusinessList.h"

class AbsenTipeList;

class AbsenTipe : public rekamor::Business<AbsenTipe, AbsenTipeList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(Kode, 0)
    REKAMOR_TEXT(Keterangan, 1)
};

class AbsenTipeList : public rekamor::BusinessList<AbsenTipe> {};
