#pragma once
// Stored control properties (table sys_objects): a user's value of one property of one
// control on one form. id is numbered by the database.

#include "BusinessList.h"

class sys_objectsList;

class sys_objects : public rekamor::Business<sys_objects, sys_objectsList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_LONG(id, 0)
    REKAMOR_TEXT(obj_child, 1)
    REKAMOR_TEXT(obj_form, 2)
    REKAMOR_INTEGER(obj_index, 3)
    REKAMOR_TEXT(obj_name, 4)
    REKAMOR_TEXT(prop_name, 5)
    REKAMOR_TEXT(prop_value, 6)
    REKAMOR_TEXT(user_id, 7)
};

class sys_objectsList : public rekamor::BusinessList<sys_objects> {};
