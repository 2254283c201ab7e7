#pragma once
// Durations and clock times as the terminal's screens show them.

#include <QDateTime>
#include <QString>

namespace pindalo {

// The duration text of the grid and the hours: "0:05", "00:05:07", "8:15:00".
QString SecondsToTimeText(long long seconds);
// A duration as the grid shows hours: H:MM, whole minutes ("0:00", "1:30", "26:05"); a
// negative duration shows 0:00.
QString HoursText(long long seconds);
// "HH:mm:ss" of a clock value; empty for none.
QString ClockText(const QDateTime& dt);
QString ClockText(const QTime& t);

} // namespace pindalo
