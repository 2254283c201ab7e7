#include "fields.h"

#include "cardrule.h"

namespace pindalo {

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
        return QDateTime();
    }
}

QDateTime Punched(const QDateTime& dt)
{
    const bool none = !dt.isValid() || dt.date() == QDate(1899, 12, 30) || cardrule::MomentOf(dt) == cardrule::NoStamp();
    return none ? QDateTime() : dt;
}

} // namespace

QDateTime FieldDateTime(const Variant& v) { return FieldDateTime(v, &variant::DateTimeFromDate); }

QDateTime PunchWallTime(const Variant& v) { return Punched(FieldDateTime(v, &variant::WallDateTimeFromDate)); }

Variant DateValue(const QDateTime& dt) { return Variant::fromDateTime(dt); }


} // namespace pindalo
