/*
 * Converts database values to plain texts, numbers and moments for the screens. Null and empty
 * values give a blank of the result type, and text that does not convert gives a fallback instead
 * of an exception.
 */
#include "fields.h"

#include "cardrule.h"

namespace pindalo {

// Reads an optional sign, digits and one point, and stops at the first other character: " -12.5kg"
// gives -12.5, "1.2.3" gives 1.2, and "abc" or a lone "-" gives 0.
double LeadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    QString digits;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        digits += t[i++];
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit())
            digits += c;
        else if (c == QLatin1Char('.') && !point) {
            point = true;
            digits += c;
        } else
            break;
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0.0;
}

QString FieldText(const Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return QString();
    return v.toString();
}

double FieldNumber(const Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return 0.0;
    try {
        return v.toDouble();
    } catch (const std::exception&) {
        // Text that is not a number as a whole still counts by its leading part.
        return LeadingNumber(v.toString());
    }
}

namespace {

// A stored date-time field as a date-time made by toDateTime from its date value; none for a
// blank or unreadable field.
QDateTime FieldDateTime(const Variant& v, QDateTime (*toDateTime)(variant::Date))
{
    if (v.isNull() || v.isEmpty())
        return QDateTime();
    try {
        if (v.type() == Variant::Type::String && v.toString().trimmed().isEmpty())
            return QDateTime();
        return toDateTime(v.toDate());
    } catch (const std::exception&) {
        // An unreadable value looks the same to the caller as a blank one: an invalid date-time.
        return QDateTime();
    }
}

} // namespace

QDateTime FieldDateTime(const Variant& v) { return FieldDateTime(v, &variant::DateTimeFromDate); }

std::optional<cardrule::Moment> FieldMoment(const Variant& v)
{
    // An invalid date-time becomes nullopt here, so MomentOf gets only valid ones.
    const QDateTime wall = FieldDateTime(v, &variant::WallDateTimeFromDate);
    return wall.isValid() ? std::optional<cardrule::Moment>(cardrule::MomentOf(wall)) : std::nullopt;
}

Variant DateValue(const QDateTime& dt) { return Variant::fromDateTime(dt); }


} // namespace pindalo
