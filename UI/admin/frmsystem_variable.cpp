/*
 * Declares the system_variable form and grid and gives them to the screen templates. Both are
 * keyed by id, which the form shows as a field but the grid keeps as a hidden column.
 */
#include "admin/frmsystem_variable.h"

namespace {

// Rows are 375 apart, from 570 for id to 1695 for VarValue. Keterangan gets the widest box, 3615
// against 2015 for the name and the value.
const screens::DetailSpec detail{
    .formName = "frmsystem_variable",
    .className = "system_variable",
    .caption = "system_variable",
    .keyProperty = "id",
    .fields = {
        {.name = "id", .control = {2070, 570, 1500, 285}},
        {.name = "Keterangan", .control = {2070, 945, 3615, 285}},
        {.name = "VarName", .control = {2070, 1320, 2015, 285}},
        {.name = "VarValue", .control = {2070, 1695, 2015, 285}},
    },
};

// id is hidden (so not edited) though not marked as numbered by the database.
const screens::ListSpec list{
    .formName = "frmsystem_variableList",
    .className = "system_variable",
    .caption = "Record list of system_variable",
    .keyProperty = "id",
    .allowUpdate = true,
    .columns = {
        {.field = "id", .hidden = true},
        {.field = "Keterangan", .colWidth = 2000},
        {.field = "VarName"},
        {.field = "VarValue"},
    },
    .findOptions = {"VarValue"},
    .newDetail = [] { return static_cast<DetailScreen*>(new frmsystem_variable); },
};

} // namespace

frmsystem_variable::frmsystem_variable(QWidget* parent) : DetailScreen(detail, parent) {}

frmsystem_variableList::frmsystem_variableList(QWidget* parent) : ListScreen(list, parent) {}
