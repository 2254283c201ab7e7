#pragma once
// The terminal's time-card calculation: the card store (cardstore.h) on the terminal's
// connection. It prices a card and the other cards of its employee's day by the card rule
// and tells what it could not work out, once its transaction is over.

#include <QString>
#include <QStringList>

namespace pindalo {

// Works out the cards of the day and employee of the card with this TCID (sheet code +
// NIP) by the card rule, in a transaction of its own, then tells what it could not work
// out: a missing card ("No Data found TCID="), a clock-out before the clock-in (the card
// then stays as it is).
void CalcTimeCard(const QString& tcid);
// Shows what a pricing could not work out (nothing when the list is empty).
void ShowCardProblems(const QStringList& problems);

} // namespace pindalo
