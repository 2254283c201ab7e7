/*
 * Declares the company-profile detail and list screens as two tables of fields and columns, which
 * the constructors hand to the shared bases. The list's factory opens the matching detail screen;
 * nothing else is added to the bases here.
 */
#include "payrollcodes/frmperusahaan.h"

namespace {

// id is loaded but never shown or typed into.
const screens::DetailSpec detail{
    .formName = "frmperusahaan",
    .className = "perusahaan",
    .caption = "perusahaan",
    .keyProperty = "Kode",
    .fields = {
        {.name = "kode", .control = {2070, 570, 2015, 285}},
        {.name = "kontak", .control = {2070, 945, 2015, 285}},
        {.name = "nama", .control = {2070, 1320, 2015, 285}},
        {.name = "fax", .control = {2070, 1695, 2015, 285}},
        {.name = "alamat", .control = {2070, 2070, 5040, 285}},
        {.name = "npwp", .control = {2070, 2445, 2015, 285}},
        {.name = "telp", .control = {2070, 2820, 2015, 285}},
        {.name = "id", .control = {2070, 3195, 1500, 285}, .label = "id (Auto)", .visible = false},
    },
};

// The columns run in alphabetical order of field name, unlike the boxes of the detail screen,
// which start with the code. A field added to one table does not appear in the other by itself,
// and id has to be hidden in each separately.
const screens::ListSpec list{
    .formName = "frmperusahaanList",
    .className = "perusahaan",
    .caption = "Record list of perusahaan",
    .keyProperty = "Kode",
    .allowUpdate = true,
    .columns = {{.field = "alamat"}, {.field = "fax"}, {.field = "id", .hidden = true, .autoNumber = true},
                {.field = "kode"}, {.field = "kontak"}, {.field = "nama"}, {.field = "npwp"},
                {.field = "telp"}},
    .newDetail = [] { return static_cast<DetailScreen*>(new frmperusahaan); },
};

} // namespace

frmperusahaan::frmperusahaan(QWidget* parent) : DetailScreen(detail, parent) {}

frmperusahaanList::frmperusahaanList(QWidget* parent) : ListScreen(list, parent) {}
