#pragma once
// The deduction types (table jenis_potongan): a code and its description, stored in
// lower-case columns, the description first.

#include "BusinessList.h"

class jenis_potonganList;

class jenis_potongan : public rekamor::Business<jenis_potongan, jenis_potonganList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(Keterangan, 0)
    REKAMOR_TEXT(Kode, 1)
};

class jenis_potonganList : public rekamor::BusinessList<jenis_potongan> {};
