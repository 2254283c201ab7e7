/*
 * Keeps one process-wide clock function that Now asks first; while it is empty, Now returns the
 * system's local time.
 */
#include "clock.h"

namespace pindalo {

namespace {

std::function<QDateTime()>& clockOverride()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

QDateTime Now()
{
    if (clockOverride())
        return clockOverride()();
    return QDateTime::currentDateTime();
}

void SetClockForTests(std::function<QDateTime()> clock) { clockOverride() = std::move(clock); }

} // namespace pindalo
