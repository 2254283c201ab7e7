/*
 * Passes two specs for the table bank to the base form and the base list; both name the fields in
 * the same order, the key Code first.
 */
#include "codes/frmbank.h"

namespace {

// No labelAt is given, so the label positions are left to the spec's default. Tops 500, 800 and
// 1100 with height 255 leave 45 between boxes.
const screens::DetailSpec detail{
    .formName = "frmbank",
    .className = "bank",
    .caption = "bank",
    .keyProperty = "Code",
    .fields = {
        {.name = "Code", .control = {2070, 500, 2015, 255}},
        {.name = "Address", .control = {2070, 800, 2015, 255}},
        {.name = "BankName", .control = {2070, 1100, 2015, 255}, .label = "Bank Name"},
    },
};

const screens::ListSpec list{
    .formName = "frmbankList",
    .className = "bank",
    .caption = "Record list of bank",
    .keyProperty = "Code",
    .columns = {{.field = "Code"}, {.field = "Address"}, {.field = "BankName", .caption = "Name"}},
    .newDetail = [] { return static_cast<DetailScreen*>(new frmbank); },
};

} // namespace

frmbank::frmbank(QWidget* parent) : DetailScreen(detail, parent) {}

frmbankList::frmbankList(QWidget* parent) : ListScreen(list, parent) {}
