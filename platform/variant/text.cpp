// Text forms of numbers and dates in the US regional settings: reading text
// into numbers and dates, and the text CStr gives for each type.

#include "variant_internal.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <string>

namespace variant::detail {

// Pads to at least two digits and cuts nothing, so doubleText can write an exponent of 100 or more
// with it.
QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------- numbers from text

namespace {

// A line break is not a blank here, so a number text ending in one is refused; Val drops line
// breaks instead.
bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// ASCII digits only. QChar::isDigit also accepts digits of other scripts, which the later
// arithmetic on '0' and std::from_chars could not read.
bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// "&H1F" / "&O17": up to 4 digits is a 16-bit value, up to 8 (hex) or 11 (octal) a 32-bit one.
bool parseRadix(const QString& t, NumberText& out)
{
    if (t.size() < 3 || t[0] != QLatin1Char('&'))
        return false;
    const QChar kind = t[1].toUpper();
    const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
    if (base == 0)
        return false;
    const QString body = t.mid(2);
    const int maxLen = base == 16 ? 8 : 11;
    if (body.size() > maxLen)
        return false;
    bool ok = false;
    const qulonglong raw = body.toULongLong(&ok, base);
    // Eleven octal digits can hold 33 bits, so the length check alone does not keep the value
    // within 32.
    if (!ok || raw > 0xFFFFFFFFULL)
        return false;
    out.isHex = true;
    // The number of digits counts as well as the value: "&HFFFF" is -1, while "&H0FFFF" has five
    // digits and is 65535. For octal the 16-bit limit is six digits, so "&O177777" is -1.
    if (raw <= 0xFFFF && body.size() <= (base == 16 ? 4 : 6))
        out.hexValue = static_cast<int16_t>(static_cast<uint16_t>(raw));
    else
        out.hexValue = static_cast<int32_t>(static_cast<uint32_t>(raw));
    return true;
}

} // namespace

// Gives the digits without the point and a power of ten to go with them: "1,234.50" becomes
// "123450" with scale -2. The whole text has to be used up. After a refusal `out` may be partly
// filled, so read it only when the result is true.
bool parseNumberText(const QString& text, NumberText& out)
{
    out = NumberText{};
    int b = 0, e = text.size();
    while (b < e && isSpace(text[b]))
        ++b;
    while (e > b && isSpace(text[e - 1]))
        --e;
    const QString t = text.mid(b, e - b);
    if (t.isEmpty())
        return false;
    if (t[0] == QLatin1Char('&'))
        return parseRadix(t, out);

    int i = 0;
    if (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')) {
        out.negative = t[i] == QLatin1Char('-');
        ++i;
    }
    // Commas are skipped without checking the size of the groups, but none may come before the
    // first digit: ",5" is refused.
    int mantissaDigits = 0;
    int fractionDigits = 0;
    // Whole part: digits with thousands commas after the first digit.
    while (i < t.size() && (isDigit(t[i]) || (t[i] == QLatin1Char(',') && mantissaDigits > 0))) {
        if (isDigit(t[i])) {
            out.digits += t[i];
            ++mantissaDigits;
        }
        ++i;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            out.digits += t[i];
            ++mantissaDigits;
            ++fractionDigits;
            ++i;
        }
    }
    // "5." and ".5" both pass; a bare sign or point has no digit and is refused here.
    if (mantissaDigits == 0)
        return false;
    long long exponent = 0;
    // "D" marks an exponent just as "E" does, so "1D3" is 1000. An exponent mark without digits
    // refuses the text, where Val would ignore the mark.
    if (i < t.size() && (t[i].toUpper() == QLatin1Char('E') || t[i].toUpper() == QLatin1Char('D'))) {
        ++i;
        bool negExp = false;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
            negExp = t[i] == QLatin1Char('-');
            ++i;
        }
        int expDigits = 0;
        while (i < t.size() && isDigit(t[i])) {
            // Further digits are read but no longer added once the exponent reaches 100000. It
            // thus stays below a million, and the narrowing to int for `scale` holds.
            if (exponent < 100000)
                exponent = exponent * 10 + (t[i].unicode() - '0');
            ++expDigits;
            ++i;
        }
        if (expDigits == 0)
            return false;
        if (negExp)
            exponent = -exponent;
    }
    if (i != t.size())
        return false;
    out.scale = static_cast<int>(exponent - fractionDigits);
    return true;
}

double numberTextToDouble(const NumberText& n)
{
    if (n.isHex)
        return static_cast<double>(n.hexValue);
    // Leading zeros do not count; an all-zero mantissa is zero.
    int first = 0;
    while (first < n.digits.size() && n.digits[first] == QLatin1Char('0'))
        ++first;
    if (first == n.digits.size())
        return 0.0;
    // Digits and scale are joined as text, such as "12345e-2", so the value is rounded to binary
    // once; multiplying by a power of ten could round again. std::from_chars also ignores the
    // locale.
    const std::string s = n.digits.mid(first).toStdString() + "e" + std::to_string(n.scale);
    double v = 0.0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large overflows.
        const long long magnitude = static_cast<long long>(n.digits.size() - first) + n.scale;
        // An out-of-range result does not tell the direction, so the place of the decimal point
        // does: "1e400" gives 1 + 400 and overflows, "1e-400" gives 1 - 400 and becomes zero.
        if (magnitude > 0)
            raise(ErrOverflow);
        v = 0.0;
    }
    if (!std::isfinite(v))
        raise(ErrOverflow);
    return n.negative ? -v : v;
}

// The result counts ten-thousandths, so "1.5" gives 15000. The work is done on decimal digits,
// never through a double, to keep amounts exact.
int64_t numberTextToCurrency(const NumberText& n)
{
    if (n.isHex)
        return n.hexValue * 10000;
    // Shift the digits four places and round what falls off half to even.
    QString digits = n.digits;
    long long shift = static_cast<long long>(n.scale) + 4;
    QString kept;
    QString dropped;
    if (shift >= 0) {
        // strip leading zeros first so a long run of zeros does not count as size
        int first = 0;
        while (first < digits.size() - 1 && digits[first] == QLatin1Char('0'))
            ++first;
        digits = digits.mid(first);
        // A zero returns before the size check, which would otherwise refuse it for a large
        // exponent.
        if (digits == QLatin1String("0"))
            return 0;
        // The largest unsigned 64-bit number has 20 digits. Checking the sum first also avoids
        // building a huge string of zeros.
        if (digits.size() + shift > 20)
            raise(ErrOverflow);
        kept = digits + QString(static_cast<int>(shift), QLatin1Char('0'));
    } else {
        // The count of digits left once the last places fall off. When it is zero or less, zeros
        // go in front of the dropped digits so that the first of them is the fifth decimal: "1e-6"
        // drops "01" and rounds to 0, not up.
        const long long keep = static_cast<long long>(digits.size()) + shift;
        if (keep <= 0) {
            kept = QStringLiteral("0");
            dropped = QString(static_cast<int>(-keep), QLatin1Char('0')) + digits;
        } else {
            kept = digits.left(static_cast<int>(keep));
            dropped = digits.mid(static_cast<int>(keep));
        }
    }
    int first = 0;
    while (first < kept.size() - 1 && kept[first] == QLatin1Char('0'))
        ++first;
    kept = kept.mid(first);
    if (kept.size() > 20)
        raise(ErrOverflow);
    bool ok = false;
    qulonglong magnitude = kept.toULongLong(&ok);
    if (!ok)
        raise(ErrOverflow);
    // An exact half goes to the even neighbour: "1.00005" stays at 10000 and "1.00015" goes from
    // 10001 to 10002. Another nonzero digit behind the 5 makes it more than half, so "1.000051"
    // gives 10001.
    if (!dropped.isEmpty()) {
        const int d = dropped[0].unicode() - '0';
        bool restNonZero = false;
        for (int i = 1; i < dropped.size(); ++i)
            restNonZero = restNonZero || dropped[i] != QLatin1Char('0');
        if (d > 5 || (d == 5 && (restNonZero || (magnitude % 2) == 1))) {
            if (magnitude == ~0ULL)
                raise(ErrOverflow);
            ++magnitude;
        }
    }
    // The negative side reaches one further than the positive. That lowest value is returned by
    // name below, since its magnitude does not fit a signed number to be negated.
    const qulonglong limit = n.negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    if (magnitude > limit)
        raise(ErrOverflow);
    if (n.negative)
        return magnitude == 9223372036854775808ULL ? INT64_MIN : -static_cast<int64_t>(magnitude);
    return static_cast<int64_t>(magnitude);
}

// ---------------------------------------------------------------- dates from text

namespace {

// "h:mm[:ss] [AM|PM]"; false when out of range.
bool timeFrom(const QString& h, const QString& m, const QString& s, const QString& ampm, int& seconds)
{
    int hour = h.toInt();
    const int minute = m.toInt();
    const int second = s.isEmpty() ? 0 : s.toInt();
    if (minute > 59 || second > 59)
        return false;
    if (!ampm.isEmpty()) {
        // With AM or PM the hour has to be 1 to 12; the modulo turns 12 AM into 0 and 12 PM into
        // 12. Without the mark the hour runs from 0 to 23.
        if (hour < 1 || hour > 12)
            return false;
        const bool pm = ampm[0].toUpper() == QLatin1Char('P');
        hour = (hour % 12) + (pm ? 12 : 0);
    } else if (hour > 23) {
        return false;
    }
    seconds = hour * 3600 + minute * 60 + second;
    return true;
}

// Two-digit years below 30 fall in the 2000s and the rest in the 1900s: "29" is 2029, "30" is
// 1930. The length of the text decides, so "0029" stays year 29, which parseDateText then refuses.
int fullYear(const QString& y)
{
    int year = y.toInt();
    if (y.size() <= 2)
        year += year < 30 ? 2000 : 1900;
    return year;
}

} // namespace

bool parseDateText(const QString& text, double& out)
{
    // Holds four groups: hour, minute, second and mark. They follow three date groups in the first
    // two expressions and stand alone in the third, hence `timeGroup` 4 or 1. A group added here
    // or in the dates shifts those numbers.
    static const QString time = QStringLiteral("(\\d{1,2}):(\\d{2})(?::(\\d{2}))?(?:\\s*(AM|PM|A|P))?");
    static const QRegularExpression usDate(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})(?:\\s+%1)?$").arg(time),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression isoDate(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:\\s+%1)?$").arg(time),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression timeOnly(QStringLiteral("^%1$").arg(time),
                                             QRegularExpression::CaseInsensitiveOption);

    const QString t = text.trimmed();
    // The day a bare time is given; dateText leaves this same day off, so such a time is written
    // back without a date.
    QDate day(1899, 12, 30);
    int seconds = 0;
    int timeGroup = 0;
    QRegularExpressionMatch m;
    if ((m = usDate.match(t)).hasMatch()) {
        // Month first: "3/4/25" is 4 March 2025. "13/1/2024" is refused by the validity check
        // below and not tried the other way round.
        day = QDate(fullYear(m.captured(3)), m.captured(1).toInt(), m.captured(2).toInt());
        timeGroup = 4;
    } else if ((m = isoDate.match(t)).hasMatch()) {
        day = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        timeGroup = 4;
    } else if ((m = timeOnly.match(t)).hasMatch()) {
        timeGroup = 1;
    } else {
        return false;
    }
    if (!day.isValid() || day.year() < 100 || day.year() > 9999)
        return false;
    // An absent time leaves the seconds at zero, while one out of range refuses the whole text.
    // `out` is written only on success.
    if (m.capturedLength(timeGroup) > 0
        && !timeFrom(m.captured(timeGroup), m.captured(timeGroup + 1), m.captured(timeGroup + 2),
                     m.captured(timeGroup + 3), seconds))
        return false;
    out = dateFromMoment(day, seconds);
    return true;
}

// ---------------------------------------------------------------- text forms

QString doubleText(double v, int significantDigits)
{
    // Comes first so that a negative zero is written "0" without a sign.
    if (v == 0.0)
        return QStringLiteral("0");
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    // Round to the significant digits first; the exponent comes from the rounded form.
    const QString e = QString::number(std::fabs(v), 'e', significantDigits - 1);
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos).remove(QLatin1Char('.'));
    const int exponent = e.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString out;
    // With 15 significant digits, 123456789012345 is written in full and a number of sixteen
    // digits as a power, such as "1E+15". On the small side 0.000001 is still written out, and a
    // tenth of that is "1E-07".
    if (exponent >= significantDigits || exponent < -6) {
        out = digits.left(1);
        if (digits.size() > 1)
            out += QLatin1Char('.') + digits.mid(1);
        out += (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + twoDigits(std::abs(exponent));
    } else if (exponent < 0) {
        out = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exponent + 1) {
        out = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        out = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    }
    return v < 0 ? QLatin1Char('-') + out : out;
}

QString currencyText(int64_t scaled)
{
    const bool negative = scaled < 0;
    // Unsigned negation, so the lowest 64-bit amount has a magnitude too.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    QString out = QString::number(magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        QString f = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        // The fraction is padded to four digits before its trailing zeros go: 500 becomes "0500"
        // and then "05", giving 12.05 for a scaled 120500.
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        out += QLatin1Char('.') + f;
    }
    return negative ? QLatin1Char('-') + out : out;
}

QString dateText(double value)
{
    const Moment m = momentFromDate(value);
    const QString date = QStringLiteral("%1/%2/%3").arg(m.day.month()).arg(m.day.day()).arg(m.day.year());
    const int hour = m.seconds / 3600;
    const QString time = QStringLiteral("%1:%2:%3 %4")
                             .arg(hour % 12 == 0 ? 12 : hour % 12)
                             .arg(twoDigits(m.seconds / 60 % 60), twoDigits(m.seconds % 60),
                                  hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    // This test has to precede the one for midnight: the base day at midnight is written "12:00:00
    // AM", where the other order would give "12/30/1899".
    if (m.day == QDate(1899, 12, 30))
        return time;
    if (m.seconds == 0)
        return date;
    return date + QLatin1Char(' ') + time;
}

} // namespace variant::detail

// ---------------------------------------------------------------- Val

namespace variant {

namespace {

int digitValue(QChar c, int base)
{
    int v = -1;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        v = c.unicode() - '0';
    else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        v = c.unicode() - 'a' + 10;
    else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        v = c.unicode() - 'A' + 10;
    // A digit too large for the base counts as no digit: "9" in octal gives -1, as does a
    // character that is no digit at all.
    return v < base ? v : -1;
}

// &H / &O numbers: four hexadecimal digits' worth is an Integer, eight a Long, so
// "&HFFFF" is -1 and "&H10000" is 65536.
double radixValue(const QString& digits, int base)
{
    // Summed in a double, so a long run of digits does not wrap round. The first character that is
    // no digit ends the number, and no digits give 0.
    double value = 0;
    for (const QChar c : digits) {
        const int d = digitValue(c, base);
        if (d < 0)
            break;
        value = value * base + d;
    }
    // Size goes by value here and not by the number of digits as in parseRadix: "&H0FFFF" is -1
    // for Val. A value beyond 32 bits is returned as it is.
    if (value <= 0xFFFF)
        return double(int16_t(uint16_t(value)));
    if (value <= 0xFFFFFFFFu)
        return double(int32_t(uint32_t(value)));
    return value;
}

} // namespace

// Reads as much of the front of the text as makes a number and gives 0 when there is none, where
// parseNumberText wants the whole text. Blanks are dropped even between digits, so "1 234" is
// 1234, but a comma ends the number and "1,234" is 1.
double Val(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    }
    if (s.startsWith(QLatin1Char('&')) && s.size() > 1) {
        const QChar kind = s.at(1).toUpper();
        if (kind == QLatin1Char('H'))
            return radixValue(s.mid(2), 16);
        if (kind == QLatin1Char('O'))
            return radixValue(s.mid(2), 8);
        return 0;
    }
    // [sign] digits [. digits] [E|D [sign] digits]
    qsizetype i = 0;
    const auto isDigitAt = [&s](qsizetype at) { return at < s.size() && s.at(at).unicode() >= u'0' && s.at(at).unicode() <= u'9'; };
    QString number;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        number += s.at(i++);
    bool anyDigit = false;
    while (isDigitAt(i)) {
        number += s.at(i++);
        anyDigit = true;
    }
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        number += s.at(i++);
        while (isDigitAt(i)) {
            number += s.at(i++);
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0;
    if (i < s.size() && (s.at(i).toUpper() == QLatin1Char('E') || s.at(i).toUpper() == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-')))
            exponent += s.at(j++);
        if (isDigitAt(j)) {
            while (isDigitAt(j))
                exponent += s.at(j++);
            number += exponent;
        }
    }
    const double value = number.toDouble();
    if (!std::isfinite(value))
        detail::raise(ErrOverflow);
    return value;   // a number too small for a Double reads as 0
}

} // namespace variant
