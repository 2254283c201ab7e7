/*
 * Supplies the employee-type form and list with their specs, in which the description is declared
 * ahead of the key Kode.
 */
#include "codes/frmemployee_type.h"

namespace {

// The description is field 1 and stands below the code.
const screens::DetailSpec detail{
    .formName = "frmemployee_type",
    .className = "employee_type",
    .caption = "employee_type",
    .keyProperty = "Kode",
    .fields = {
        {.name = "Keterangan", .control = {2070, 1305, 2015, 255}, .labelAt = {105, 1410, 2010, 255}},
        {.name = "Kode", .control = {2070, 800, 2015, 255}},
    },
};

// Keterangan is the first column here too. The key is chosen by name through keyProperty, not by
// its place among the columns.
const screens::ListSpec list{
    .formName = "frmemployee_typeList",
    .className = "employee_type",
    .caption = "Record list of employee_type",
    .keyProperty = "Kode",
    .columns = {{.field = "Keterangan"}, {.field = "Kode"}},
    .newDetail = [] { return static_cast<DetailScreen*>(new frmemployee_type); },
};

} // namespace

frmemployee_type::frmemployee_type(QWidget* parent) : DetailScreen(detail, parent) {}

frmemployee_typeList::frmemployee_typeList(QWidget* parent) : ListScreen(list, parent) {}
