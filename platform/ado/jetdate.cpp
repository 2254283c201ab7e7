/*
 * Turns date texts into day and time parts, and those parts into storage text or a day number and
 * back. Reading a text tries the fixed-position storage form first, which works on raw bytes
 * without patterns, and falls back to regular expressions for the literal forms, whose time part
 * is then read separately. The readers report a text they refuse by returning false. Day numbers
 * count from the base day, which also stands in as the date when a text holds only a time.
 */
#include "jetdate.h"

#include "variant/variant.h"

#include <QRegularExpression>
#include <cmath>

namespace ado::jet {

namespace {

// The count of digits decides, not the value: "29" gives 2029 and "30" gives 1930, but "0029"
// stays year 29.
int FullYear(const QString& digits)
{
    const int y = digits.toInt();
    if (digits.size() > 2)
        return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

bool ParseTime(const QString& text, QTime* out)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2}))?\\s*([AaPp][Mm])?$"));
    const auto m = re.match(text);
    // A bare number is no time: "8" is refused, while "8:05" and "8 AM" pass.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(4).isEmpty()))
        return false;
    int h = m.captured(1).toInt();
    const int n = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString ampm = m.captured(4).toUpper();
    if (!ampm.isEmpty()) {
        // With AM or PM the hour must be on the 12-hour clock, so "13:00 PM" fails. 12 AM becomes
        // hour 0, 12 PM stays 12 and 3 PM becomes 15.
        if (h < 1 || h > 12)
            return false;
        if (ampm == QLatin1String("AM"))
            h = h == 12 ? 0 : h;
        else
            h = h == 12 ? 12 : h + 12;
    }
    const QTime t(h, n, s);
    if (!t.isValid())
        return false;
    *out = t;
    return true;
}

} // namespace

namespace {

// The digits of `count` characters from `from` as a number; false where one is no digit.
bool Digits(const char* text, int from, int count, int& number)
{
    // Nothing here knows the length of the text: the caller must have checked that `from + count`
    // lies within it.
    number = 0;
    for (int i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        number = number * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

bool StorageDayFields(const char* text, qsizetype size, int fields[3])
{
    // yyyy-MM-dd, every character in its place, alone or before a blank.
    if (size < 10 || text[4] != '-' || text[7] != '-' || (size > 10 && text[10] != ' '))
        return false;
    // On false, `fields` may already be partly filled, so callers must not use it then.
    return Digits(text, 0, 4, fields[0]) && Digits(text, 5, 2, fields[1]) && Digits(text, 8, 2, fields[2])
        && QDate::isValid(fields[0], fields[1], fields[2]);
}

bool StorageFields(const char* text, qsizetype size, int fields[6])
{
    // yyyy-MM-dd HH:mm:ss, every character in its place.
    if (size != 19 || text[13] != ':' || text[16] != ':' || !StorageDayFields(text, size, fields))
        return false;
    return Digits(text, 11, 2, fields[3]) && Digits(text, 14, 2, fields[4]) && Digits(text, 17, 2, fields[5])
        && QTime::isValid(fields[3], fields[4], fields[5]);
}

bool ParseStorageText(const char* text, qsizetype size, DateTimeParts* out)
{
    int f[6];
    if (!StorageFields(text, size, f))
        return false;
    // A null `out` only asks whether the text is valid.
    if (out)
        *out = DateTimeParts{QDate(f[0], f[1], f[2]), QTime(f[3], f[4], f[5])};
    return true;
}

bool ParseDateText(const QString& input, DateTimeParts* out)
{
    // The storage form, the most common by far, without the general reading's patterns.
    if (input.size() == 19) {
        // Failing here is not yet a refusal: "01/31/2024 08:05:00" has 19 characters too and goes
        // on to the patterns.
        const QByteArray latin = input.toLatin1();
        if (ParseStorageText(latin.constData(), latin.size(), out))
            return true;
    }
    const QString text = input.trimmed();
    static const QRegularExpression isoDate(QStringLiteral("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?:[ T]+(.*))?$"));
    static const QRegularExpression usDate(QStringLiteral("^(\\d{1,2})[-/](\\d{1,2})[-/](\\d{4}|\\d{2})(?:\\s+(.*))?$"));
    DateTimeParts p;
    QString rest;
    auto m = isoDate.match(text);
    if (m.hasMatch()) {
        p.date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        rest = m.captured(4);
    } else if ((m = usDate.match(text)).hasMatch()) {
        p.date = QDate(FullYear(m.captured(3)), m.captured(1).toInt(), m.captured(2).toInt());
        rest = m.captured(4);
    } else {
        p.date = BaseDate;
        rest = text;
        // Without this, a blank text would pass as midnight of the base day, since an empty rest
        // skips ParseTime.
        if (rest.isEmpty())
            return false;
    }
    if (!p.date.isValid())
        return false;
    p.time = QTime(0, 0, 0);
    if (!rest.trimmed().isEmpty() && !ParseTime(rest.trimmed(), &p.time))
        return false;
    if (out)
        *out = p;
    return true;
}

QString StorageText(const QDate& date, const QTime& time)
{
    // The whole division drops milliseconds rather than rounding them.
    return variant::StorageDateText(date, time.msecsSinceStartOfDay() / 1000);
}

double SerialFromParts(const DateTimeParts& p)
{
    const double days = double(BaseDate.daysTo(p.date));
    const double frac = p.time.msecsSinceStartOfDay() / 86400000.0;
    // Before the base day the fraction counts away from zero, as the classic date scale does.
    return days < 0 ? days - frac : days + frac;
}

bool PartsFromSerial(double serial, DateTimeParts* out)
{
    // This wide bound keeps the casts to whole numbers below defined; InDateRange sets the exact
    // limit.
    if (!std::isfinite(serial) || std::fabs(serial) > 3000000.0)
        return false;
    const double whole = std::trunc(serial);
    // The fraction loses its sign, so -1.25 is 06:00 on 29 December 1899, and -0.25 and 0.25 both
    // give 06:00 on the base day.
    const double frac = std::fabs(serial - whole);
    qint64 secs = qint64(std::llround(frac * 86400.0));
    qint64 days = qint64(whole);
    // Rounding can reach a full day, which addSecs would wrap to midnight of the same day:
    // 1.999999 rounds to 86400 seconds and becomes day 2 at 00:00:00.
    if (secs >= 86400) {
        secs -= 86400;
        days += serial < 0 ? -1 : 1;
    }
    const QDate date = BaseDate.addDays(days);
    if (!InDateRange(date))
        return false;
    out->date = date;
    out->time = QTime(0, 0).addSecs(int(secs));
    return true;
}

bool InDateRange(const QDate& date)
{
    // QDate accepts years well outside this range, so its own validity is not enough.
    return date.isValid() && date.year() >= 100 && date.year() <= 9999;
}

} // namespace ado::jet
