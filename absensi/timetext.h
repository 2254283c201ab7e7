#pragma once
// Durations as the day grid shows them, and the seconds between two date-times.

#include <QDateTime>
#include <QString>

namespace pindalo {

// The duration text of the grid and the hours: "0:05", "00:05:07", "8:15:00".
QString SecondsToTimeText(long long seconds);
// A duration as the grid shows hours: H:MM, whole minutes ("0:00", "1:30", "26:05"); a
// negative duration shows 0:00.
QString HoursText(long long seconds);
// Seconds between two date-times (b - a).
long long SecondsBetween(const QDateTime& a, const QDateTime& b);

} // namespace pindalo
