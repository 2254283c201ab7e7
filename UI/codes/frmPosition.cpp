/*
 * Builds the position form and the position list from two constant specs that share the key
 * PositionKode. A field has to be named in both specs to show on the form and in the grid.
 */
#include "codes/frmPosition.h"

namespace {

// The rows step by 540 (tops 930, 1470, 2010, 2550), and each label starts 45 below the top of its
// control.
const screens::DetailSpec detail{
    .formName = "frmPosition",
    .className = "Position",
    .caption = "Position",
    .keyProperty = "PositionKode",
    .fields = {
        {.name = "PositionKode", .control = {2235, 930, 2015, 330}, .labelAt = {270, 975, 2010, 255}},
        {.name = "PositionName", .control = {2235, 1470, 2015, 330}, .labelAt = {270, 1515, 2010, 255}},
        {.name = "CreationDate", .kind = screens::Editor::DTPicker, .control = {2235, 2010, 1500, 315},
         .labelAt = {270, 2055, 1500, 255}},
        {.name = "Keterangan", .control = {2235, 2550, 2015, 330}, .labelAt = {270, 2595, 2010, 255}},
    },
};

// controlType 4 marks a date column, the counterpart of the DTPicker on the form.
const screens::ListSpec list{
    .formName = "frmPositionList",
    .className = "Position",
    .caption = "Record list of Position",
    .keyProperty = "PositionKode",
    .columns = {{.field = "PositionKode"}, {.field = "PositionName"}, {.field = "CreationDate", .controlType = 4},
                {.field = "Keterangan"}},
    .newDetail = [] { return static_cast<DetailScreen*>(new frmPosition); },
};

} // namespace

frmPosition::frmPosition(QWidget* parent) : DetailScreen(detail, parent) {}

frmPositionList::frmPositionList(QWidget* parent) : ListScreen(list, parent) {}
