#pragma once
// Null-safe readers of field values (text, numbers, date-times, a card's clock times) and
// the date-time written back.

#include "variant/variant.h"

#include <QDateTime>
#include <QString>

namespace pindalo {

using variant::Variant;

// The number a text begins with, as Val reads it ("8.05.00" -> 8.05, "-3x" -> -3).
double LeadingNumber(const QString& text);

// Null-safe readers of field values.
QString FieldText(const Variant& v);
double FieldNumber(const Variant& v);
// A date-time field as QDateTime; invalid when Null or empty.
QDateTime FieldDateTime(const Variant& v);
// A clock time of a card: invalid when Null, empty or left on 30 December 1899 (the zero
// date-time and the no-date value), which is no punch, and for the overtime stamps of a card
// without overtime (1 January 1900 00:00).
QDateTime PunchTime(const Variant& v);
// The same clock value as a wall-clock date-time (no local time zone), for showing its time of
// day and subtracting it from another wall-clock value.
QDateTime PunchWallTime(const Variant& v);
// A date-time as a field value.
Variant DateValue(const QDateTime& dt);
// The zero date-time, 00:00:00 on 30 December 1899.

} // namespace pindalo
