#pragma once
// Null-safe readers of field values (text, numbers, date-times, a card's clock times) and
// the date-time written back.

#include "cardrule.h"
#include "variant/variant.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace pindalo {

using variant::Variant;

// The number a text begins with, as Val reads it ("8.05.00" -> 8.05, "-3x" -> -3).
double LeadingNumber(const QString& text);

// Null-safe readers of field values.
QString FieldText(const Variant& v);
double FieldNumber(const Variant& v);
// A date-time field as QDateTime; invalid when Null or empty.
QDateTime FieldDateTime(const Variant& v);
// A date-time field as the card rule's moment (its date and time as they read); none when
// Null, empty or unreadable.
std::optional<cardrule::Moment> FieldMoment(const Variant& v);
// A date-time as a field value.
Variant DateValue(const QDateTime& dt);

} // namespace pindalo
