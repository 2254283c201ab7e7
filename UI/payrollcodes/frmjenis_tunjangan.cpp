/*
 * Gives the allowance types their screens by passing their table name and detail factory to the
 * builders shared with the deduction types.
 */
#include "payrollcodes/frmjenis_tunjangan.h"

namespace {

const QString Table = QStringLiteral("jenis_tunjangan");

} // namespace

frmjenis_tunjangan::frmjenis_tunjangan(QWidget* parent)
    : DetailScreen(payrollcodes::KodeKeteranganDetail(Table), parent)
{
}

frmjenis_tunjanganList::frmjenis_tunjanganList(QWidget* parent)
    : ListScreen(payrollcodes::KodeKeteranganList(Table, [] { return static_cast<DetailScreen*>(new frmjenis_tunjangan); }),
                 parent)
{
}
