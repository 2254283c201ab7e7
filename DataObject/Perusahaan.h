#pragma once
// The company profile (table perusahaan). The field names are the lower-case columns in
// alphabetical order; id is numbered by the database and only read.

#include "BusinessList.h"

class perusahaanList;

class Perusahaan : public rekamor::Business<Perusahaan, perusahaanList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(Alamat, 0)
    REKAMOR_TEXT(fax, 1)
    REKAMOR_LONG(id, 2)
    REKAMOR_TEXT(Kode, 3)
    REKAMOR_TEXT(kontak, 4)
    REKAMOR_TEXT(Nama, 5)
    REKAMOR_TEXT(npwp, 6)
    REKAMOR_TEXT(telp, 7)
};

class perusahaanList : public rekamor::BusinessList<Perusahaan> {};
