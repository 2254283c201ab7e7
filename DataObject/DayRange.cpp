#include "DayRange.h"

#include "Globals.h"

#include <cmath>

namespace {

QString Shown(const variant::Date& date)
{
    if (std::floor(date.value) == 0)   // the day of the value for no date
        return QStringLiteral("kosong");
    return variant::Format(variant::Variant(date), QStringLiteral("Short Date"));
}

} // namespace

void RefuseEndBeforeStart(const variant::Date& start, const variant::Date& end)
{
    if (std::floor(end.value) >= std::floor(start.value))
        return;
    rekamor::RefuseSave(QStringLiteral("DateEnd (%1) tidak boleh sebelum DateStart (%2).\nPerbaiki tanggalnya lalu simpan lagi.")
                            .arg(Shown(end), Shown(start)),
                        QStringLiteral("DateEnd"));
}
