#pragma once
// The length of a month, for the screens and runs that work by calendar month.

#include "variant/variant.h"

class QDate;

// The number of days of the date's month (February by the Gregorian leap-year rule).
int DaysInMonth(const QDate& date);
int DaysInMonth(const variant::Variant& date);
