#include "codes/frmbank.h"

namespace {

// The focus goes from Code to BankName and then to Address, which stands above it.
const screens::DetailSpec detail{
    .formName = "frmbank",
    .className = "bank",
    .caption = "bank",
    .keyProperty = "Code",
    .fields = {
        {.name = "Code", .control = {2070, 500, 2015, 255}, .tabIndex = 1},
        {.name = "Address", .control = {2070, 800, 2015, 255}, .tabIndex = 4},
        {.name = "BankName", .control = {2070, 1100, 2015, 255}, .label = "Bank Name", .tabIndex = 3},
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
