/*
 * Builds the screen descriptions for tables made of a code and a description, and uses them for
 * the deduction types. The table name is the only thing that varies, apart from the factory that
 * the list needs to open its own detail screen.
 */
#include "payrollcodes/frmjenis_potongan.h"

namespace payrollcodes {

screens::DetailSpec KodeKeteranganDetail(const QString& table)
{
    // Form, class and caption all derive from the table name: "jenis_potongan" gives the form
    // "frmjenis_potongan", and its list "frmjenis_potonganList".
    return screens::DetailSpec{
        .formName = QStringLiteral("frm") + table,
        .className = table,
        .caption = table,
        .keyProperty = "Kode",
        .fields = {
            {.name = "kode", .control = {2070, 570, 2015, 285}},
            {.name = "keterangan", .control = {2070, 945, 2015, 285}},
        },
    };
}

// The factory comes from the caller because this function knows the table only by name, not the
// class of its detail screen.
screens::ListSpec KodeKeteranganList(const QString& table, std::function<DetailScreen*()> newDetail)
{
    return screens::ListSpec{
        .formName = QStringLiteral("frm") + table + QStringLiteral("List"),
        .className = table,
        .caption = QStringLiteral("Record list of ") + table,
        .keyProperty = "Kode",
        .allowUpdate = true,
        .columns = {{.field = "keterangan"}, {.field = "kode"}},
        .newDetail = std::move(newDetail),
    };
}

} // namespace payrollcodes

namespace {

const QString Table = QStringLiteral("jenis_potongan");

} // namespace

frmjenis_potongan::frmjenis_potongan(QWidget* parent)
    : DetailScreen(payrollcodes::KodeKeteranganDetail(Table), parent)
{
}

frmjenis_potonganList::frmjenis_potonganList(QWidget* parent)
    : ListScreen(payrollcodes::KodeKeteranganList(Table, [] { return static_cast<DetailScreen*>(new frmjenis_potongan); }),
                 parent)
{
}
