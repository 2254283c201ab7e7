/*
 * Describes the division record form and its list as data: one spec places the fields, the other
 * names the grid columns, and each constructor only hands its spec to the base screen.
 */
#include "codes/frmDivision.h"

namespace {

// A control box is left, top, width, height; tops 600 and 990 put the two rows 390 apart.
const screens::DetailSpec detail{
    .formName = "frmDivision",
    .className = "Division",
    .caption = "Division",
    .keyProperty = "DivKode",
    .fields = {
        {.name = "DivKode", .control = {2070, 600, 2015, 255}, .labelAt = {105, 660, 2010, 255}},
        {.name = "DivName", .control = {2070, 990, 2015, 255}, .labelAt = {105, 1050, 2010, 255}},
    },
};

const screens::ListSpec list{
    .formName = "frmDivisionList",
    .className = "Division",
    .caption = "Record list of Division",
    .keyProperty = "DivKode",
    .columns = {{.field = "DivKode"}, {.field = "DivName"}},
    .newDetail = [] { return static_cast<DetailScreen*>(new frmDivision); },
};

} // namespace

frmDivision::frmDivision(QWidget* parent) : DetailScreen(detail, parent) {}

frmDivisionList::frmDivisionList(QWidget* parent) : ListScreen(list, parent) {}
