#include "codes/frmagama.h"

namespace {

// AgamaID is numbered by the database: a hidden box on the form, a hidden column in the grid.
const screens::DetailSpec detail{
    .formName = "frmagama",
    .className = "agama",
    .caption = "agama",
    .keyProperty = "AgamaID",
    .fields = {
        {.name = "AgamaID", .control = {2070, 500, 1500, 255}, .label = "AgamaID (Auto)", .labelAt = {100, 600, 1500, 255},
         .visible = false},
        {.name = "AgamaDes", .control = {2070, 800, 615, 255}, .label = "Agama", .labelAt = {105, 900, 1530, 255}},
    },
};

const screens::ListSpec list{
    .formName = "frmagamaList",
    .className = "agama",
    .caption = "Record list of agama",
    .keyProperty = "AgamaID",
    .columns = {{.field = "AgamaID", .hidden = true, .autoNumber = true}, {.field = "AgamaDes"}},
    .newDetail = [] { return static_cast<DetailScreen*>(new frmagama); },
};

} // namespace

frmagama::frmagama(QWidget* parent) : DetailScreen(detail, parent) {}

frmagamaList::frmagamaList(QWidget* parent) : ListScreen(list, parent) {}
