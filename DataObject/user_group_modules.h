#pragma once
// The permission of a user group on a module (table user_group_modules), one row per
// group and module: the row's key is the group together with the module, so a list shows
// every row and a save lands on the row that was loaded (Load(vGroupID, GetChildren,
// vModuleID)). Load by the group alone reads the group's first stored row.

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
