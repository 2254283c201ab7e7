#pragma once
// The terminal's time-card calculation: the shift of an employee's day, normal and
// overtime hours in the H.MM form, the overtime stamps and the day's amounts.

#include <QDate>
#include <QString>

namespace ado {
class Recordset;
}

namespace pindalo {

// The shift code of the employee on the day: the plan, else the shift whose range holds
// the clock-in's time of day, else "P".
QString GetShiftCode(const QString& nip, const QDate& date, const QString& clockIn);

// Opens the card's header row and its detail rows (TCID = `tcid`) for editing.
void OpenCardForEdit(const QString& tcid, ado::Recordset& header, ado::Recordset& detail);

// Recomputes the card with this TCID (sheet code + NIP).
void CalcTimeCard(const QString& tcid);

// Hours and minutes of a duration as one H.MM number (8 h 5 min is 8.05); `overtime`
// counts a duration under a minute as 0.
double HoursFromSeconds(long long seconds, bool overtime);

} // namespace pindalo
