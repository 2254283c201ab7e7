/*
 * Declares the employee-status form and list around a key, id, that the user does not see in
 * either. Both constructors only forward their spec to the base screen.
 */
#include "codes/frmemployee_status.h"

namespace {

// id is numbered by the database: a hidden box on the form, a hidden column in the grid.
const screens::DetailSpec detail{
    .formName = "frmemployee_status",
    .className = "employee_status",
    .caption = "employee_status",
    .keyProperty = "id",
    .fields = {
        {.name = "id", .control = {2070, 500, 1500, 255}, .label = "id (Auto)", .labelAt = {100, 600, 1500, 255},
         .visible = false},
        {.name = "Keterangan", .control = {2070, 1665, 2015, 255}, .labelAt = {105, 1725, 2010, 255}},
        {.name = "Status", .control = {2070, 1155, 2015, 255}, .labelAt = {100, 1200, 2015, 255}},
    },
};

// With id hidden, the visible columns are Keterangan and then Status, the reverse of the form,
// where Status (top 1155) stands above Keterangan (top 1665).
const screens::ListSpec list{
    .formName = "frmemployee_statusList",
    .className = "employee_status",
    .caption = "Record list of employee_status",
    .keyProperty = "id",
    .columns = {{.field = "id", .hidden = true, .autoNumber = true}, {.field = "Keterangan"}, {.field = "Status"}},
    .newDetail = [] { return static_cast<DetailScreen*>(new frmemployee_status); },
};

} // namespace

frmemployee_status::frmemployee_status(QWidget* parent) : DetailScreen(detail, parent) {}

frmemployee_statusList::frmemployee_statusList(QWidget* parent) : ListScreen(list, parent) {}
