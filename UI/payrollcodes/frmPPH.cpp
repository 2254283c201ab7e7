/*
 * Describes the PPH bracket screens as data: one table lays out the boxes of the detail screen,
 * the other the columns of the list, and the two constructors hand them to the DetailScreen and
 * ListScreen bases. The list's factory makes the matching detail screen. The one behaviour added
 * here is the rate box, which is switched to rate entry after the form has loaded.
 */
#include "payrollcodes/frmPPH.h"

#include "kit/screens/fieldcontrols.h"

namespace {

using screens::Editor;

// The rate box has no display format: "#,##0" would show a rate of 0.05 as 0; the list
// shows it as a percent ("5.00%"), and its cell reads "5%" as its box does.
const screens::DetailSpec detail{
    .formName = "frmPPH",
    .className = "PPH",
    .caption = "PPH",
    .keyProperty = "Kode",
    .fields = {
        {.name = "Kode", .control = {2070, 570, 2015, 285}},
        {.name = "LowValue", .kind = Editor::MaskEdBox, .control = {2070, 945, 2015, 285},
         .format = "#,##0"},
        {.name = "HighValue", .kind = Editor::MaskEdBox, .control = {2070, 1320, 2015, 285},
         .format = "#,##0"},
        {.name = "PercentValue", .kind = Editor::MaskEdBox, .control = {2070, 1695, 2015, 285}},
    },
};

const screens::ListSpec list{
    .formName = "frmPPHList",
    .className = "PPH",
    .caption = "Record list of PPH",
    .keyProperty = "Kode",
    .allowUpdate = true,
    .columns = {
        {.field = "HighValue", .controlType = 2, .comboMaskList = "#,##0", .alignment = 1},
        {.field = "Kode"},
        {.field = "LowValue", .controlType = 2, .comboMaskList = "#,##0", .alignment = 1},
        {.field = "PercentValue", .controlType = 2, .comboMaskList = "0.00%", .alignment = 1},
    },
    .newDetail = [] { return static_cast<DetailScreen*>(new frmPPH); },
};

} // namespace

frmPPH::frmPPH(QWidget* parent) : DetailScreen(detail, parent) {}

void frmPPH::AfterFormLoad()
{
    // The cast gives null when no MaskEdBox stands under this name, and the switch is then skipped
    // without a message: renaming the field or changing its kind in detail has to be followed
    // here.
    if (auto* rate = qobject_cast<MaskEdBox*>(FieldControl(QStringLiteral("PercentValue"))))
        rate->SetRate(true);
}

frmPPHList::frmPPHList(QWidget* parent) : ListScreen(list, parent) {}
