#pragma once
// The permission of a user group on a module (table user_group_modules). A record is
// found by its group alone: of several rows of one group, the first stored, in the list
// as in Load and Save.

#include "BusinessList.h"

class user_group_modulesList;

class user_group_modules : public rekamor::Business<user_group_modules, user_group_modulesList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(GroupID, 0)
    REKAMOR_TEXT(ModuleID, 1)
    REKAMOR_INTEGER(Permission, 2)
};

class user_group_modulesList : public rekamor::BusinessList<user_group_modules> {};
