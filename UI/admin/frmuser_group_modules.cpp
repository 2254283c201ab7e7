/*
 * Declares the form and grid for user_group_modules and passes each to its screen template. Both
 * name GroupID and ModuleID as the key.
 */
#include "admin/frmuser_group_modules.h"

namespace {

using screens::Editor;

// GroupID alone does not single out a row: a group A with modules M1 and M2 has two rows, so
// keyWithProperty is needed to tell them apart.
const screens::DetailSpec detail{
    .formName = "frmuser_group_modules",
    .className = "user_group_modules",
    .caption = "user_group_modules",
    .keyProperty = "GroupID",
    .keyWithProperty = "ModuleID",
    .fields = {
        {.name = "GroupID", .control = {2070, 570, 2015, 285}},
        {.name = "ModuleID", .control = {2070, 945, 2015, 285}},
        {.name = "Permission", .kind = Editor::MaskEdBox, .control = {2070, 1320, 1500, 285},
         .format = "#,##0"},
    },
};

// The key pair has to match the form's, as newDetail creates that form for this list.
const screens::ListSpec list{
    .formName = "frmuser_group_modulesList",
    .className = "user_group_modules",
    .caption = "Record list of user_group_modules",
    .keyProperty = "GroupID",
    .keyWithProperty = "ModuleID",
    .allowUpdate = true,
    .columns = {
        {.field = "GroupID"},
        {.field = "ModuleID"},
        {.field = "Permission", .controlType = 2, .comboMaskList = "#,##0", .alignment = 1},
    },
    .newDetail = [] { return static_cast<DetailScreen*>(new frmuser_group_modules); },
};

} // namespace

frmuser_group_modules::frmuser_group_modules(QWidget* parent) : DetailScreen(detail, parent) {}

frmuser_group_modulesList::frmuser_group_modulesList(QWidget* parent) : ListScreen(list, parent) {}
