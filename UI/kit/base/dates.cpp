/*
 * Looks up a month's length; an invalid date gives 0.
 */
#include "kit/base/dates.h"

#include <QDate>

int DaysInMonth(const QDate& date)
{
    static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (!date.isValid())
        return 0;
    const int n = days[date.month() - 1];
    // Only February can fail this test: 29 February 2023 does not exist, so 28.
    return QDate::isValid(date.year(), date.month(), n) ? n : n - 1;
}

int DaysInMonth(const variant::Variant& date)
{
    return DaysInMonth(date.toDateTime().date());
}
