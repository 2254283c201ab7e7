#include "payrollcodes/frmPeriodID.h"

#include "PeriodId.h"

namespace {

using screens::Editor;

const screens::DetailSpec detail{
    .formName = "frmPeriodID",
    .className = "PeriodId",
    .caption = "PeriodID",
    .keyProperty = "PeriodID",
    .module = "PeriodID",
    .fields = {
        {.name = "PeriodID", .kind = Editor::MaskEdBox, .control = {2070, 570, 1500, 285},
         .label = "PeriodID (Auto)", .format = "#,##0"},
        {.name = "Ket", .control = {2070, 945, 2015, 285}, .label = "Keterangan"},
        {.name = "Tanggal", .kind = Editor::DTPicker, .control = {2070, 1320, 2015, 315}},
        {.name = "DateStart", .kind = Editor::DTPicker, .control = {2070, 1695, 2015, 315}},
        {.name = "DateEnd", .kind = Editor::DTPicker, .control = {2070, 2070, 2015, 315}},
        {.name = "Status", .kind = Editor::MaskEdBox, .control = {2070, 2445, 2015, 285}},
    },
};

// The key column edits like any other; a typed key is never stored.
const screens::ListSpec list{
    .formName = "frmPeriodIDList",
    .className = "PeriodId",
    .caption = "Record list of PeriodID",
    .keyProperty = "PeriodID",
    .module = "PeriodIDList",
    .allowUpdate = true,
    .quietWithoutRecord = true,
    .columns = {
        {.field = "PeriodID", .controlType = 2, .comboMaskList = "#,##0"},
        {.field = "Tanggal", .controlType = 4},
        {.field = "DateStart", .controlType = 4},
        {.field = "DateEnd", .controlType = 4},
        {.field = "Status"},
        {.field = "Ket", .caption = "Keterangan", .colWidth = 2000},
    },
    .newDetail = [] { return static_cast<DetailScreen*>(new frmPeriodID); },
};

} // namespace

frmPeriodID::frmPeriodID(QWidget* parent) : DetailScreen(detail, parent) {}

frmPeriodIDList::frmPeriodIDList(QWidget* parent) : ListScreen(list, parent) {}
