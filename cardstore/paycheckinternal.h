#pragma once
// What the card store's readers of pay checks share inside it: the days of a period, the
// stale pay checks of one employee, a stored day and the short list of names the words give.

#include "paycheckmatch.h"

namespace cardstore::detail {

// The sheet day of a stored period date, whatever its time of day.
QDate DayOf(const variant::Variant& stored);
// The days of period `code` as Daftar Periode holds them now; invalid dates when it has none
// (no row, or "no date" on either end).
std::pair<QDate, QDate> PeriodDays(ado::Connection& db, const QString& code);
// The first few of `names`, then how many more.
QString Listed(const QStringList& names);
// The finished pay checks of employee `nip` that no longer match his cards, or whose days
// are no longer their period's, as StalePayChecks reads them, in number order.
std::vector<StalePayCheck> StalePayChecksOf(ado::Connection& db, const QString& nip);

} // namespace cardstore::detail
