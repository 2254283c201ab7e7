#pragma once
// The terminal's clock: the system clock, or the one a test sets.

#include <QDateTime>
#include <functional>

namespace pindalo {

// The terminal's clock; tests fix it (an empty function returns to the system clock).
QDateTime Now();
void SetClockForTests(std::function<QDateTime()> clock);

} // namespace pindalo
