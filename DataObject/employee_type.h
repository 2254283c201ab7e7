#pragma once
// The employee types (table employee_type): the description is field 1, the code field 2.

#include "BusinessList.h"

class employee_typeList;

class employee_type : public rekamor::Business<employee_type, employee_typeList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(Keterangan, 0)
    REKAMOR_TEXT(Kode, 1)
};

class employee_typeList : public rekamor::BusinessList<employee_type> {};
