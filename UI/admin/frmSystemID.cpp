/*
 * Declares the detail form and the editable grid for SystemID records and passes each to its
 * screen template.
 */
#include "admin/frmSystemID.h"

namespace {

// Code, not id, is the key here and in the list; keep the two the same, since the list's newDetail
// pairs this form with its rows.
const screens::DetailSpec detail{
    .formName = "frmSystemID",
    .className = "SystemID",
    .caption = "SystemID",
    .keyProperty = "Code",
    .fields = {
        {.name = "id", .control = {2070, 570, 1500, 285}, .label = "id (Auto)"},
        {.name = "Code", .control = {2070, 945, 2015, 285}},
        {.name = "NextNumber", .control = {2070, 1320, 1500, 285}},
    },
};

const screens::ListSpec list{
    .formName = "frmSystemIDList",
    .className = "SystemID",
    .caption = "Record list of SystemID",
    .keyProperty = "Code",
    .allowUpdate = true,
    .columns = {
        {.field = "Code"},
        {.field = "id", .hidden = true, .autoNumber = true},
        {.field = "NextNumber", .caption = "Next Number"},
    },
    .newDetail = [] { return static_cast<DetailScreen*>(new frmSystemID); },
};

} // namespace

frmSystemID::frmSystemID(QWidget* parent) : DetailScreen(detail, parent) {}

frmSystemIDList::frmSystemIDList(QWidget* parent) : ListScreen(list, parent) {}
