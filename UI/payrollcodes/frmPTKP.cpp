/*
 * Declares the PTKP detail and list screens as two tables of fields and columns, which the
 * constructors pass to the shared screen bases; there is no behaviour beyond those tables and the
 * factory that opens the detail screen from the list.
 */
#include "payrollcodes/frmPTKP.h"

namespace {

using screens::Editor;

const screens::DetailSpec detail{
    .formName = "frmPTKP",
    .className = "PTKP",
    .caption = "PTKP",
    .keyProperty = "Marital",
    .fields = {
        {.name = "marital", .control = {2070, 570, 2015, 285}, .label = "Status Kawin"},
        {.name = "ptkp", .kind = Editor::MaskEdBox, .control = {2070, 945, 2015, 285}, .label = "Jumlah PTKP",
         .format = "#,##0"},
        {.name = "no", .control = {2070, 1320, 1500, 285}, .label = "no (Auto)", .visible = false},
    },
};

// The column no stays in the table but out of sight, as its box does on the detail screen;
// autoNumber marks it as numbered by the database.
const screens::ListSpec list{
    .formName = "frmPTKPList",
    .className = "PTKP",
    .caption = "Record list of PTKP",
    .keyProperty = "Marital",
    .allowUpdate = true,
    .columns = {
        {.field = "marital"},
        {.field = "ptkp", .controlType = 2, .comboMaskList = "#,##0", .alignment = 1},
        {.field = "no", .hidden = true, .autoNumber = true},
    },
    .newDetail = [] { return static_cast<DetailScreen*>(new frmPTKP); },
};

} // namespace

frmPTKP::frmPTKP(QWidget* parent) : DetailScreen(detail, parent) {}

frmPTKPList::frmPTKPList(QWidget* parent) : ListScreen(list, parent) {}
