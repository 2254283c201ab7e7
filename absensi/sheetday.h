#pragma once
// The day a daily sheet stands for, and how far a clock-out may lie from its clock-in.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace pindalo {

// The day named by a sheet code or a card id: "T" + yyyymmdd, then perhaps "-" + an
// extension or the NIP ("T20261214", "T20261214-2", "T20261214E01"). Invalid when the code
// names no day of the calendar (T20261131, T2026).
QDate SheetCodeDay(const QString& code);

// The sheet code of a day: "T" + yyyymmdd.
QString SheetCodeOf(const QDate& day);

// True when a sheet code is one the terminal can show: a day of the calendar, perhaps
// followed by "-" and an extension.
bool IsSheetCode(const QString& code);

// "Tanggal tidak ada di bulan ini !": shown wherever a day the month lacks is typed or
// composed.
QString NoSuchDayMessage();

// The longest time from a clock-in to its clock-out: a double shift with its overtime.
constexpr long long kLongestShiftSeconds = 16 * 3600;

// True when `out` closes a card clocked in at `in`: not before it and at most 16 hours
// after it.
bool WithinOneShift(const QDateTime& in, const QDateTime& out);

} // namespace pindalo
