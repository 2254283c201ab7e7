/*
 * Supplies the field, column and key declarations of the AbsenTipe detail and list screens; the
 * two constructors only hand them to the DetailScreen and ListScreen templates.
 */
#include "absentipe/frmAbsenTipe.h"

namespace {

const screens::DetailSpec& DetailDeclaration()
{
    static const screens::DetailSpec decl{
        .formName = "frmAbsenTipe",
        .className = "AbsenTipe",
        .caption = "AbsenTipe",
        .keyProperty = "Kode",
        .fields = {
            {.name = "Kode", .control = {2070, 500, 2015, 255}},
            {.name = "Keterangan", .control = {2070, 800, 2015, 255}},
        },
    };
    return decl;
}

const screens::ListSpec& ListDeclaration()
{
    // Built on the first call and shared by later ones. newDetail creates a fresh frmAbsenTipe
    // without a parent each time it is called.
    static const screens::ListSpec decl{
        .formName = "frmAbsenTipeList",
        .className = "AbsenTipe",
        .caption = "Record list of AbsenTipe",
        .keyProperty = "Kode",
        .columns = {{.field = "Kode"}, {.field = "Keterangan"}},
        .newDetail = [] { return static_cast<DetailScreen*>(new frmAbsenTipe); },
    };
    return decl;
}

} // namespace

frmAbsenTipe::frmAbsenTipe(QWidget* parent) : DetailScreen(DetailDeclaration(), parent) {}

frmAbsenTipeList::frmAbsenTipeList(QWidget* parent) : ListScreen(ListDeclaration(), parent) {}
