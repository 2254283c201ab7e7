/*
 * Defines the employee-level form and list as two specs keyed on LevelKode, which the constructors
 * pass on to the base screens.
 */
#include "codes/frmemployee_level.h"

namespace {

// The order of declaration is not the order on the window: by their tops, LevelKode (630) comes
// first, then Keterangan (1125), LevelName (1725) and CreationDate (2130).
const screens::DetailSpec detail{
    .formName = "frmemployee_level",
    .className = "employee_level",
    .caption = "employee_level",
    .keyProperty = "LevelKode",
    .fields = {
        {.name = "CreationDate", .kind = screens::Editor::DTPicker, .control = {2100, 2130, 1500, 255},
         .labelAt = {135, 2220, 1500, 255}},
        {.name = "Keterangan", .control = {2070, 1125, 2015, 255}, .labelAt = {105, 1155, 2010, 255}},
        {.name = "LevelKode", .control = {2085, 630, 2015, 255}, .labelAt = {120, 660, 2010, 255}},
        {.name = "LevelName", .control = {2070, 1725, 2015, 255}, .labelAt = {105, 1755, 2010, 255}},
    },
};

// The columns follow the field order of the form's spec, so the key is the third column.
const screens::ListSpec list{
    .formName = "frmemployee_levelList",
    .className = "employee_level",
    .caption = "Record list of employee_level",
    .keyProperty = "LevelKode",
    .columns = {{.field = "CreationDate", .controlType = 4}, {.field = "Keterangan"}, {.field = "LevelKode"},
                {.field = "LevelName"}},
    .newDetail = [] { return static_cast<DetailScreen*>(new frmemployee_level); },
};

} // namespace

frmemployee_level::frmemployee_level(QWidget* parent) : DetailScreen(detail, parent) {}

frmemployee_levelList::frmemployee_levelList(QWidget* parent) : ListScreen(list, parent) {}
