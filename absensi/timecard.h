#pragma once
// The terminal's time-card calculation: the card rule (cardrule.h) over the card, the
// employee, the shift plan, the shift codes, the overtime order and the pay period as the
// terminal reads them, written back to the card's rows.

#include "cardrule.h"

#include <QDate>
#include <QString>
#include <optional>

namespace ado {
class Recordset;
}

namespace pindalo {

// The working window of employee `nip` on `day`: the planned shift, else the working day
// (JamAwal to JamAkhir) or the shift that starts nearest the clock-in.
cardrule::Window CardWindow(const QString& nip, const QDate& day, std::optional<cardrule::Moment> clockIn);

// Opens the card's header row and its detail rows (TCID = `tcid`) for editing.
void OpenCardForEdit(const QString& tcid, ado::Recordset& header, ado::Recordset& detail);

// Recomputes the card with this TCID (sheet code + NIP) by the card rule, both rows in one
// transaction. A missing card is told ("No Data found TCID="); so is a clock-out before
// the clock-in, and the card then stays as it is. A card whose status the rule does not
// price (IN, leave codes) stays as it is.
void CalcTimeCard(const QString& tcid);

} // namespace pindalo
