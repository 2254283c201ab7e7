#pragma once
// The employee levels (table employee_level); the date comes first, the key third.

#include "BusinessList.h"

class employee_levelList;

class employee_level : public rekamor::Business<employee_level, employee_levelList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_DATE(CreationDate, 0)
    REKAMOR_TEXT(Keterangan, 1)
    REKAMOR_TEXT(LevelKode, 2)
    REKAMOR_TEXT(LevelName, 3)
};

class employee_levelList : public rekamor::BusinessList<employee_level> {};
