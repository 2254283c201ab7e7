#pragma once
// The allowance types (table jenis_tunjangan): a code and its description, stored in
// lower-case columns, the description first.

#include "BusinessList.h"

class jenis_tunjanganList;

class jenis_tunjangan : public rekamor::Business<jenis_tunjangan, jenis_tunjanganList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(Keterangan, 0)
    REKAMOR_TEXT(Kode, 1)
};

class jenis_tunjanganList : public rekamor::BusinessList<jenis_tunjangan> {};
