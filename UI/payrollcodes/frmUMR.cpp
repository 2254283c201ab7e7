/*
 * Declares the UMR detail and list screens as two tables that the constructors pass to the shared
 * bases, with a factory that opens the detail screen from the list.
 */
#include "payrollcodes/frmUMR.h"

namespace {

using screens::Editor;

// The amount is the key and stands last.
const screens::DetailSpec detail{
    .formName = "frmUMR",
    .className = "UMR",
    .caption = "UMR",
    .keyProperty = "Amount",
    .fields = {
        {.name = "Code", .control = {2070, 570, 2015, 285}},
        {.name = "Description", .control = {2070, 945, 2015, 285}},
        {.name = "Amount", .kind = Editor::MaskEdBox, .control = {2070, 1320, 2015, 285},
         .format = "#,##0"},
    },
};

// The key leads the columns here, though its box stands last on the detail screen; keyProperty
// names it in both tables, so the two must change together.
const screens::ListSpec list{
    .formName = "frmUMRList",
    .className = "UMR",
    .caption = "Record list of UMR",
    .keyProperty = "Amount",
    .allowUpdate = true,
    .columns = {
        {.field = "Amount", .controlType = 2, .comboMaskList = "#,##0", .alignment = 1},
        {.field = "Code"},
        {.field = "Description"},
    },
    .newDetail = [] { return static_cast<DetailScreen*>(new frmUMR); },
};

} // namespace

frmUMR::frmUMR(QWidget* parent) : DetailScreen(detail, parent) {}

frmUMRList::frmUMRList(QWidget* parent) : ListScreen(list, parent) {}
