#pragma once
// Named number sequences (table SystemID): a code and its next number, the number stored
// in the column "Next Number". id is numbered by the database and only read.

#include "BusinessList.h"

class SystemIDList;

class SystemID : public rekamor::Business<SystemID, SystemIDList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(Code, 0)
    REKAMOR_LONG(id, 1)
    REKAMOR_LONG(NextNumber, 2)
};

class SystemIDList : public rekamor::BusinessList<SystemID> {};
