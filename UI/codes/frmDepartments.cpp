/*
 * Describes the department form and its list as two constant declarations and hands them to the
 * shared screen classes, which do all the work. The list creates the form through newDetail, and
 * both use DeptCode as the key.
 */
#include "codes/frmDepartments.h"

namespace {

// id is numbered by the database: a hidden box on the form, a hidden column in the grid.
const screens::DetailSpec detail{
    .formName = "frmDepartments",
    .className = "Departments",
    .caption = "Departments",
    .keyProperty = "DeptCode",
    .fields = {
        {.name = "DeptCode", .control = {2070, 570, 2015, 255}, .labelAt = {100, 600, 2015, 255}},
        {.name = "DeptName", .control = {2070, 945, 2015, 255}, .labelAt = {105, 990, 2010, 255}},
        {.name = "id", .control = {2100, 1320, 1500, 255}, .label = "id (Auto)", .labelAt = {135, 1425, 1500, 255},
         .visible = false},
    },
};

// Built at program start, but the lambda creates a form only when it is called, by which time the
// form's own declaration exists too.
const screens::ListSpec list{
    .formName = "frmDepartmentsList",
    .className = "Departments",
    .caption = "Record list of Departments",
    .keyProperty = "DeptCode",
    .columns = {{.field = "DeptCode"}, {.field = "DeptName"}, {.field = "id", .hidden = true, .autoNumber = true}},
    .findOptions = {"DeptCode"},
    .newDetail = [] { return static_cast<DetailScreen*>(new frmDepartments); },
};

} // namespace

frmDepartments::frmDepartments(QWidget* parent) : DetailScreen(detail, parent) {}

frmDepartmentsList::frmDepartmentsList(QWidget* parent) : ListScreen(list, parent) {}
