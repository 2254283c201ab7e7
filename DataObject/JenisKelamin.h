#pragma once
// The sexes (table JenisKelamin): the key column alone.

#include "BusinessList.h"

class JenisKelaminList;

class JenisKelamin : public rekamor::Business<JenisKelamin, JenisKelaminList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(Kode, 0)
};

class JenisKelaminList : public rekamor::BusinessList<JenisKelamin> {};
