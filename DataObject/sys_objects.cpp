/*
 * Declares eight fields in the order of accessor positions 0 to 7; under K2 a stored id of 0
 * becomes 1.
 */
#include "sys_objects.h"

const rekamor::TableDef& sys_objects::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("sys_objects", "sys_objects", "id", rekamor::KeyKind::K2)
        .Long("id").Text("obj_child").Text("obj_form").Integer("obj_index").Text("obj_name")
        .Text("prop_name").Text("prop_value").Text("user_id");
    return def;
}

REKAMOR_REGISTER(sys_objects);
