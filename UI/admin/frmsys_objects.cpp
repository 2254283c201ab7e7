/*
 * Declares the sys_objects form and grid, both keyed by id, and passes each to its screen
 * template. The same eight fields appear in both, in the same order.
 */
#include "admin/frmsys_objects.h"

namespace {

using screens::Editor;

// Rows are 375 apart, from 570 for id to 570 + 7 * 375 = 3195 for user_id, so a field put between
// two others moves the rows below it. The obj_index mask #,##0 writes 1234 as 1,234.
const screens::DetailSpec detail{
    .formName = "frmsys_objects",
    .className = "sys_objects",
    .caption = "sys_objects",
    .keyProperty = "id",
    .fields = {
        {.name = "id", .control = {2070, 570, 1500, 285}, .label = "id (Auto)"},
        {.name = "obj_child", .control = {2070, 945, 2015, 285}},
        {.name = "obj_form", .control = {2070, 1320, 2015, 285}},
        {.name = "obj_index", .kind = Editor::MaskEdBox, .control = {2070, 1695, 1500, 285},
         .format = "#,##0"},
        {.name = "obj_name", .control = {2070, 2070, 2015, 285}},
        {.name = "prop_name", .control = {2070, 2445, 2015, 285}},
        {.name = "prop_value", .control = {2070, 2820, 2015, 285}},
        {.name = "user_id", .control = {2070, 3195, 2015, 285}},
    },
};

// obj_index repeats the form's mask here, as comboMaskList, so a change of format belongs in both
// places.
const screens::ListSpec list{
    .formName = "frmsys_objectsList",
    .className = "sys_objects",
    .caption = "Record list of sys_objects",
    .keyProperty = "id",
    .allowUpdate = true,
    .columns = {
        {.field = "id", .hidden = true, .autoNumber = true},
        {.field = "obj_child"},
        {.field = "obj_form"},
        {.field = "obj_index", .controlType = 2, .comboMaskList = "#,##0", .alignment = 1},
        {.field = "obj_name"},
        {.field = "prop_name"},
        {.field = "prop_value"},
        {.field = "user_id"},
    },
    .newDetail = [] { return static_cast<DetailScreen*>(new frmsys_objects); },
};

} // namespace

frmsys_objects::frmsys_objects(QWidget* parent) : DetailScreen(detail, parent) {}

frmsys_objectsList::frmsys_objectsList(QWidget* parent) : ListScreen(list, parent) {}
