#pragma once
// The rows of the card tables and of the records the card rule reads beside them (a card,
// its clock-time row, a plan row, an overtime line) that lie on a paid day are paid facts: a
// door that asks nobody keeps them (rekamor::PaidFacts). One declaration per record says where
// a row's employee and day are read and how it is named:
//
//   const bool declared = rekamor::DeclarePaidFacts("ShiftEmployee",
//       paiddayrows::OnPaidDays({"ShiftEmployee", "''", "NIP", "Tgl"}, "rencana shift", "Daftar Shift Karyawan"));

#include "PaidFacts.h"

namespace paiddayrows {

// What a row's select gives, each an expression over the table's own row (its name in the
// clerk's words, empty for none; its employee's NIP; its day, a stored date or a card's id).
struct Columns {
    QString table, name, nip, day;
};
// The paid facts of a table's rows: the rows a delete's clause names whose employee's day a
// finished pay check holds (cardstore::PaidDaysOf, the store's paid reading, one read per
// employee), each named "<what> <name> (NIP <nip>, <dd/MM/yyyy>)"; `screen` the screen whose
// delete asks first.
rekamor::PaidFacts OnPaidDays(const Columns& columns, const QString& what, const QString& screen);

} // namespace paiddayrows
