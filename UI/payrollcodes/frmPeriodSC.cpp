/*
 * Declares the PeriodSC detail and list screens purely as tables of fields and columns, handed to
 * the shared bases by the constructors.
 */
#include "payrollcodes/frmPeriodSC.h"

namespace {

// No entry names a kind, format or label, so all six boxes take the defaults of the spec, the key
// and the amount included.
const screens::DetailSpec detail{
    .formName = "frmPeriodSC",
    .className = "PeriodSC",
    .caption = "PeriodSC",
    .keyProperty = "PeriodID",
    .fields = {
        {.name = "PeriodEnd", .control = {2070, 570, 2015, 285}},
        {.name = "PeriodID", .control = {2070, 945, 1500, 285}},
        {.name = "PeriodMonth", .control = {2070, 1320, 2015, 285}},
        {.name = "PeriodStart", .control = {2070, 1695, 2015, 285}},
        {.name = "PeriodYear", .control = {2070, 2070, 2015, 285}},
        {.name = "SCAmount", .control = {2070, 2445, 2015, 285}},
    },
};

// The key stands second here as on the detail screen; it is picked out by keyProperty and not by
// its place.
const screens::ListSpec list{
    .formName = "frmPeriodSCList",
    .className = "PeriodSC",
    .caption = "Record list of PeriodSC",
    .keyProperty = "PeriodID",
    .allowUpdate = true,
    .columns = {{.field = "PeriodEnd"}, {.field = "PeriodID"}, {.field = "PeriodMonth"},
                {.field = "PeriodStart"}, {.field = "PeriodYear"}, {.field = "SCAmount"}},
    .newDetail = [] { return static_cast<DetailScreen*>(new frmPeriodSC); },
};

} // namespace

frmPeriodSC::frmPeriodSC(QWidget* parent) : DetailScreen(detail, parent) {}

frmPeriodSCList::frmPeriodSCList(QWidget* parent) : ListScreen(list, parent) {}
