#pragma once
// The religions (table agama), numbered by the database.

#include "BusinessList.h"

class agamaList;

class agama : public rekamor::Business<agama, agamaList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_LONG(AgamaID, 0)
    REKAMOR_TEXT(AgamaDes, 1)
};

class agamaList : public rekamor::BusinessList<agama> {};
