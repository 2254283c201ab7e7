/*
 * Compares two dates by whole day and refuses a save whose end day comes first, quoting both
 * dates.
 */
#include "DayRange.h"

#include "Globals.h"

#include <cmath>

namespace {

QString Shown(const variant::Date& date)
{
    if (variant::IsNoDay(date))
        return QStringLiteral("kosong");
    return variant::Format(variant::Variant(date), QStringLiteral("Short Date"));
}

} // namespace

bool EndsBefore(const variant::Date& start, const variant::Date& end)
{
    // Flooring drops the time of day: 45000.25 is not before 45000.75, as both give 45000.
    return std::floor(end.value) < std::floor(start.value);
}

void RefuseEndBeforeStart(const variant::Date& start, const variant::Date& end)
{
    if (!EndsBefore(start, end))
        return;
    rekamor::RefuseSave(QStringLiteral("DateEnd (%1) tidak boleh sebelum DateStart (%2).\nPerbaiki tanggalnya lalu simpan lagi.")
                            .arg(Shown(end), Shown(start)),
                        QStringLiteral("DateEnd"));
}
