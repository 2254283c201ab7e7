#pragma once
// The employee statuses (table employee_status), numbered by the database.

#include "BusinessList.h"

class employee_statusList;

class employee_status : public rekamor::Business<employee_status, employee_statusList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_LONG(id, 0)
    REKAMOR_TEXT(Keterangan, 1)
    REKAMOR_TEXT(Status, 2)
};

class employee_statusList : public rekamor::BusinessList<employee_status> {};
