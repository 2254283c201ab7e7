#pragma once
// The terminal's time-card calculation: the shift of an employee's day, normal and
// overtime hours as decimal hours, the overtime stamps and the day's amounts.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace ado {
class Recordset;
}

namespace pindalo {

// The shift code of the employee on the day: the plan, else the shift whose range holds
// the clock-in's time of day, else "P".
QString GetShiftCode(const QString& nip, const QDate& date, const QString& clockIn);

// The working window of shift `code` on `day`: the shift row's times, or the day of the
// system variables JamAwal and JamAkhir (08:00 and 17:00 when absent) for a code without
// a row. An end that is not after the start lies on the next day.
struct ShiftWindow {
    QDateTime start, end;
};
ShiftWindow ShiftWindowOf(const QString& code, const QDate& day);

// Hours worked on a card: normal hours from the clock-in to the earlier of the clock-out
// and the shift end; overtime from the later of the shift end and the clock-in to the
// clock-out. The overtime window is what the card's detail row is stamped with.
struct WorkedHours {
    double normal = 0, overtime = 0;
    QDateTime otStart, otEnd;
};
WorkedHours HoursWorked(const QDateTime& timeIn, const QDateTime& timeOut, const ShiftWindow& shift);

// A duration as decimal hours rounded to 4 decimals (1 h 30 is 1.5, 45 s is 0.0125); a
// negative duration is 0.
double DecimalHours(long long seconds);

// True for the statuses of a card with a clock-in and a clock-out, the only ones that
// carry pay.
bool CarriesPay(const QString& status);

// Opens the card's header row and its detail rows (TCID = `tcid`) for editing.
void OpenCardForEdit(const QString& tcid, ado::Recordset& header, ado::Recordset& detail);

// Recomputes the card with this TCID (sheet code + NIP).
void CalcTimeCard(const QString& tcid);

} // namespace pindalo
