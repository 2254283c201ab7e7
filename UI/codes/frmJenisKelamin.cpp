/*
 * Sets up a record form and a list for a table whose single field is also its key, so both specs
 * name Kode and no other field.
 */
#include "codes/frmJenisKelamin.h"

namespace {

const screens::DetailSpec detail{
    .formName = "frmJenisKelamin",
    .className = "JenisKelamin",
    .caption = "JenisKelamin",
    .keyProperty = "Kode",
    .fields = {
        {.name = "Kode", .control = {2070, 645, 2015, 255}, .labelAt = {105, 645, 2010, 255}},
    },
};

// newDetail returns a new form without a parent, cast to DetailScreen so that the spec needs only
// the base type.
const screens::ListSpec list{
    .formName = "frmJenisKelaminList",
    .className = "JenisKelamin",
    .caption = "Record list of JenisKelamin",
    .keyProperty = "Kode",
    .columns = {{.field = "Kode"}},
    .newDetail = [] { return static_cast<DetailScreen*>(new frmJenisKelamin); },
};

} // namespace

frmJenisKelamin::frmJenisKelamin(QWidget* parent) : DetailScreen(detail, parent) {}

frmJenisKelaminList::frmJenisKelaminList(QWidget* parent) : ListScreen(list, parent) {}
