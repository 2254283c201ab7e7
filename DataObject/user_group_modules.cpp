#include "user_group_modules.h"

const rekamor::TableDef& user_group_modules::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("user_group_modules", "user_group_modules", "GroupID", rekamor::KeyKind::K1)
        .Text("GroupID").Text("ModuleID").Integer("Permission")
        .KeyWith(QStringLiteral("ModuleID"))
        .RowOrder(QStringLiteral("a.rowid"));   // a group's first row is its first stored row
    return def;
}

REKAMOR_REGISTER(user_group_modules);
