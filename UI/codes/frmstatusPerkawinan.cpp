/*
 * Describes the marital-status form and list in two specs keyed on Code and gives them to the base
 * screens.
 */
#include "codes/frmstatusPerkawinan.h"

namespace {

// Description gets a box 3075 wide against 1275 for Code. Rows are 540 apart (tops 900 and 1440),
// with each label 30 below its control's top.
const screens::DetailSpec detail{
    .formName = "frmstatusPerkawinan",
    .className = "statusPerkawinan",
    .caption = "statusPerkawinan",
    .keyProperty = "Code",
    .fields = {
        {.name = "Code", .control = {2115, 900, 1275, 285}, .labelAt = {150, 930, 870, 255}},
        {.name = "Description", .control = {2115, 1440, 3075, 285}, .labelAt = {150, 1470, 1590, 255}},
    },
};

const screens::ListSpec list{
    .formName = "frmstatusPerkawinanList",
    .className = "statusPerkawinan",
    .caption = "Record list of statusPerkawinan",
    .keyProperty = "Code",
    .columns = {{.field = "Code"}, {.field = "Description"}},
    .newDetail = [] { return static_cast<DetailScreen*>(new frmstatusPerkawinan); },
};

} // namespace

frmstatusPerkawinan::frmstatusPerkawinan(QWidget* parent) : DetailScreen(detail, parent) {}

frmstatusPerkawinanList::frmstatusPerkawinanList(QWidget* parent) : ListScreen(list, parent) {}
