// Format(value, pattern): number patterns ('0', '#', ',', '.', '%'), date and
// time patterns (d m y h n s, AM/PM, ...) and the named formats, US settings.

#include "variant_internal.h"

#include <QList>
#include <cmath>

namespace variant {

namespace {

using detail::twoDigits;

// Indexed from zero, so a month number is used less one.
const char* const kMonthNames[] = {"January", "February", "March", "April", "May", "June", "July",
                                   "August", "September", "October", "November", "December"};
// Sunday stands first because QDate counts Monday as 1 and Sunday as 7: taken modulo 7, Sunday
// lands on index 0 and Monday on 1. Reordering the names breaks that lookup.
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Splits a pattern into its ';' sections, leaving quoted text and escapes alone.
QStringList sections(const QString& pattern)
{
    // Quote marks and backslashes stay in the sections, since the formatters read them again.
    // There is at least one section even for an empty pattern, so callers may take parts[0]
    // without checking.
    QStringList out;
    QString current;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            // The backslash and the character after it are copied together, so "\;" does not split
            // and an escaped quote mark does not open quoted text. A backslash that ends the
            // pattern is copied like other characters.
            current += c;
            current += pattern[++i];
            continue;
        } else if (!quoted && c == QLatin1Char(';')) {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // The last section is added even when empty: "0;" gives "0" and an empty one, which
    // formatNumber treats as not given.
    out << current;
    return out;
}

// Whether a pattern is a date/time pattern (any of its letters outside quotes is one).
bool isDatePattern(const QString& pattern)
{
    // One bare letter decides for the pattern it is given, so a number pattern has to quote or
    // escape such letters: USD 0 counts as a date pattern because of its S, while "USD" 0 with the
    // quote marks counts as a number pattern.
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('\\')) {
            ++i;
        } else if (!quoted) {
            // A character outside Latin-1 becomes 0 here and is passed over.
            const char l = c.toLower().toLatin1();
            if (l && QByteArrayView("dmyhnswqc").contains(l))
                return true;
            // A lone "a" does not make a date pattern, and below neither does a run of fewer than
            // five t's; they count only as part of these whole marks.
            if (l == 'a' && (pattern.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0
                             || pattern.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0))
                return true;
            if (l == 't' && pattern.mid(i, 5).compare(QLatin1String("ttttt"), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- numbers

// A non-negative decimal: whole digits and fraction digits.
struct Decimal {
    // Kept apart from the digits, and it may be set on a zero (the text "-0", or a small negative
    // after rounding), so the sign is to be used only together with a test for zero.
    bool negative = false;
    QString whole;      // no leading zeros; empty for zero
    // Digits right after the point, leading and trailing zeros included; the length is whatever
    // the source gave until round sets it.
    QString fraction;

    bool isZero() const
    {
        for (QChar c : whole + fraction)
            if (c != QLatin1Char('0'))
                return false;
        return true;
    }

    // From significant digits d0.d1d2... times 10^exponent.
    static Decimal fromDigits(bool negative, const QString& digits, int exponent)
    {
        // With digits "125", exponent 0 gives 1.25, exponent 3 pads to "1250" and leaves no
        // fraction, and exponent -2 puts one zero in front of the fraction for 0.0125.
        Decimal d;
        d.negative = negative;
        if (exponent >= 0) {
            QString padded = digits;
            if (padded.size() < exponent + 1)
                padded += QString(exponent + 1 - padded.size(), QLatin1Char('0'));
            d.whole = padded.left(exponent + 1);
            d.fraction = padded.mid(exponent + 1);
        } else {
            d.fraction = QString(-exponent - 1, QLatin1Char('0')) + digits;
        }
        d.trimWhole();
        return d;
    }

    // A zero whole part ends up empty rather than "0". That lets "#" show nothing for it, while
    // formatNumberSection puts zeros back as the "0" placeholders ask.
    void trimWhole()
    {
        int first = 0;
        while (first < whole.size() && whole[first] == QLatin1Char('0'))
            ++first;
        whole = whole.mid(first);
    }

    // Keep `places` decimals, rounding half away from zero.
    void round(int places)
    {
        // A short fraction is filled with zeros, so after this method it holds exactly `places`
        // digits on either path.
        if (fraction.size() <= places) {
            fraction += QString(places - fraction.size(), QLatin1Char('0'));
            return;
        }
        // The first dropped digit alone decides. The sign is held elsewhere, so rounding up here
        // moves away from zero for negatives too: -2.5 to no places is -3.
        const bool up = fraction[places].unicode() >= '5';
        fraction.truncate(places);
        if (!up)
            return;
        QString all = whole + fraction;
        int i = all.size() - 1;
        // The carry runs through the nines across the point. For 9.996 to two places the digits
        // "999" become "000", a 1 goes in front, and splitting two from the right gives 10.00.
        // With no digits left, as for 0.7 to no places, the added 1 is the whole result.
        while (i >= 0 && all[i] == QLatin1Char('9')) {
            all[i] = QLatin1Char('0');
            --i;
        }
        if (i >= 0)
            all[i] = QChar(all[i].unicode() + 1);
        else
            all.prepend(QLatin1Char('1'));
        whole = all.left(all.size() - places);
        fraction = all.right(places);
        trimWhole();
    }

    void shift(int places)   // multiply by 10^places (places >= 0) or divide (places < 0)
    {
        // The point moves through the text, so no binary rounding comes in. By 2, 0.05 becomes 5;
        // by -3, 1234567 becomes 1234.567, and 12 is first widened to "012" so that it becomes
        // 0.012.
        if (places >= 0) {
            QString f = fraction + QString(qMax(0, places - int(fraction.size())), QLatin1Char('0'));
            whole += f.left(places);
            fraction = f.mid(places);
        } else {
            QString w = QString(qMax(0, -places - int(whole.size())), QLatin1Char('0')) + whole;
            fraction = w.right(-places) + fraction;
            whole = w.left(w.size() + places);
        }
        trimWhole();
    }
};

// The value as a decimal, or false when it is not a number (text that does not read as one).
bool toDecimal(const Variant& value, Decimal& out)
{
    using T = Variant::Type;
    switch (value.type()) {
    case T::Currency: {
        const int64_t s = value.toCurrency().scaled;
        // Negated as an unsigned number, because the lowest 64-bit value has no positive
        // counterpart and negating it signed would overflow.
        const uint64_t m = s < 0 ? 0 - static_cast<uint64_t>(s) : static_cast<uint64_t>(s);
        out = Decimal{};
        out.negative = s < 0;
        out.whole = QString::number(m / 10000);
        // Four digits with leading zeros: a scaled 120500 is 12 and "0500". Without the padding it
        // would read as 12.5 instead of 12.05.
        out.fraction = QStringLiteral("%1").arg(m % 10000, 4, 10, QLatin1Char('0'));
        out.trimWhole();
        return true;
    }
    case T::Integer: case T::Long: case T::Boolean: {
        const int32_t v = value.toLong();
        out = Decimal{};
        out.negative = v < 0;
        // Widened before taking the absolute value, which the lowest 32-bit number could not hold.
        out.whole = QString::number(std::abs(static_cast<long long>(v)));
        out.trimWhole();
        return true;
    }
    case T::String: {
        detail::NumberText n;
        if (!detail::parseNumberText(value.toString(), n))
            return false;
        // The digits come straight from the text and never pass through a double, so a number
        // longer than 15 digits is formatted in full. For "0012.5" the digits shrink to "125" with
        // scale -1, and the exponent is 3 - 1 - 1 = 1.
        if (!n.isHex) {
            // Keep every digit the text has.
            QString digits = n.digits;
            int first = 0;
            while (first < digits.size() - 1 && digits[first] == QLatin1Char('0'))
                ++first;
            digits = digits.mid(first);
            out = Decimal::fromDigits(n.negative, digits, int(digits.size()) - 1 + n.scale);
            return true;
        }
        // A hexadecimal or octal text goes round once more as a double, taking the default branch
        // below.
        return toDecimal(Variant(static_cast<double>(n.hexValue)), out);
    }
    case T::Object:
        return false;
    default: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return false;
        // The 15 significant digits the runtime works with.
        const QString e = QString::number(std::fabs(d), 'e', 14);
        // Rounding to 15 digits comes before the rounding to the pattern's places and hides binary
        // noise: 1.005 is stored slightly below that value, yet becomes "100500000000000" with
        // exponent 0, and "0.00" shows 1.01.
        const int ePos = e.indexOf(QLatin1Char('e'));
        out = Decimal::fromDigits(d < 0, e.left(ePos).remove(QLatin1Char('.')), e.mid(ePos + 1).toInt());
        return true;
    }
    }
}

// `text` is filled for literals only. Commas leave no token, since they end up as the grouping
// flag or the scale count; a percent sign is a literal that also sets a flag.
struct NumberToken {
    enum Kind { Zero, Hash, Point, Literal } kind;
    QString text;
};

// Works in passes: split the section into tokens, count the placeholders, scale and round the
// number, fill the whole digits from right to left, then write the tokens from left to right.
// `number` is a copy because scaling and rounding change it.
QString formatNumberSection(Decimal number, const QString& section, bool withSign)
{
    QList<NumberToken> tokens;
    bool grouping = false;
    bool percent = false;
    bool seenPoint = false;
    int scaleCommas = 0;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            // A quote mark without a partner takes the rest of the section as text.
            const int end = section.indexOf(QLatin1Char('"'), i + 1);
            const int stop = end < 0 ? section.size() : end;
            tokens.append({NumberToken::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size())
                tokens.append({NumberToken::Literal, QString(section[++i])});
        } else if (c == QLatin1Char('0')) {
            tokens.append({NumberToken::Zero, QString()});
        } else if (c == QLatin1Char('#')) {
            tokens.append({NumberToken::Hash, QString()});
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            tokens.append({NumberToken::Point, QString()});
        } else if (c == QLatin1Char(',') && !seenPoint) {
            // Between digit placeholders: thousands separators. Right after the last one: divide by 1000.
            int j = i;
            while (j < section.size() && section[j] == QLatin1Char(','))
                ++j;
            // A run of commas is judged as one. In "#,##0," the first comma groups and the last
            // divides by 1000, so 1234567 shows as "1,235"; two commas at the end divide by a
            // million. A comma with no placeholder right before it is dropped, and one after the
            // point is plain text.
            const bool digitBefore = !tokens.isEmpty()
                && (tokens.last().kind == NumberToken::Zero || tokens.last().kind == NumberToken::Hash);
            const bool digitAfter = j < section.size() && (section[j] == QLatin1Char('0') || section[j] == QLatin1Char('#'));
            if (digitBefore && digitAfter)
                grouping = true;
            else if (digitBefore)
                scaleCommas += j - i;
            i = j - 1;
        } else {
            // Only a bare percent sign scales; one that is quoted or escaped is caught earlier as
            // text. Several of them still multiply by 100 just once.
            if (c == QLatin1Char('%'))
                percent = true;
            tokens.append({NumberToken::Literal, QString(c)});
        }
    }

    // `wholeZeros` counts from the first "0" onward, later "#" included, so "0##" shows 5 as
    // "005". `fractionMin` is the place of the last "0" after the point: "0.0#" allows two
    // decimals and insists on one.
    int pointAt = -1, firstDigit = -1, wholeZeros = 0, fractionPlaces = 0, fractionMin = 0;
    for (int i = 0; i < tokens.size(); ++i) {
        const auto k = tokens[i].kind;
        if (k == NumberToken::Point)
            pointAt = i;
        if (k != NumberToken::Zero && k != NumberToken::Hash)
            continue;
        if (pointAt < 0) {
            if (firstDigit < 0)
                firstDigit = i;
            if (k == NumberToken::Zero || wholeZeros > 0)
                ++wholeZeros;
        } else {
            ++fractionPlaces;
            if (k == NumberToken::Zero)
                fractionMin = fractionPlaces;
        }
    }

    // Scaling has to come before rounding: 0.12345 under "0.00%" becomes 12.345 and then 12.35%.
    // Rounded first, it would be cut to 0.12 and show 12.00%.
    if (percent)
        number.shift(2);
    if (scaleCommas > 0)
        number.shift(-3 * scaleCommas);
    number.round(fractionPlaces);
    QString fraction = number.fraction;
    // Zeros that only "#" places would show are dropped. The point itself stays, so "0.##" shows
    // 1.5 as "1.5" and 2 as "2.".
    while (fraction.size() > fractionMin && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString whole = number.whole;
    if (whole.size() < wholeZeros)
        whole.prepend(QString(wholeZeros - whole.size(), QLatin1Char('0')));

    // Whole digits fill the placeholders from the right; the leftmost takes what is left.
    const int wholeEnd = pointAt >= 0 ? pointAt : int(tokens.size());
    int lastWholeDigit = -1;
    for (int i = 0; i < wholeEnd; ++i)
        if (tokens[i].kind == NumberToken::Zero || tokens[i].kind == NumberToken::Hash)
            lastWholeDigit = i;
    QString wholeText;
    int remaining = whole.size();
    int position = 0;   // digits placed so far, counted from the right
    // Hands out the next whole digit from the right. The group comma follows the digit in the
    // returned text because callers put it in front of what is already there: for 1234, "1," goes
    // before "234". It is called only while `remaining` is above zero.
    auto takeDigit = [&]() {
        QString s;
        if (grouping && position > 0 && position % 3 == 0)
            s = QStringLiteral(",");
        --remaining;
        ++position;
        return whole[remaining] + s;
    };
    // Going from right to left keeps literals between placeholders in position: 5551234 under
    // "000-0000" gives "555-1234". The leftmost placeholder takes the surplus digits, so a number
    // wider than its pattern is never cut.
    for (int i = lastWholeDigit; i >= 0 && i >= firstDigit; --i) {
        const auto& t = tokens[i];
        if (t.kind == NumberToken::Literal) {
            wholeText.prepend(t.text);
        } else if (i == firstDigit) {
            while (remaining > 0)
                wholeText.prepend(takeDigit());
        } else if (remaining > 0) {
            wholeText.prepend(takeDigit());
        }
    }
    if (firstDigit < 0 && pointAt >= 0)   // ".00": the whole digits stand before the point
        while (remaining > 0)
            wholeText.prepend(takeDigit());

    QString out;
    int fractionIndex = 0;
    const int wholeAt = firstDigit >= 0 ? firstDigit : pointAt;   // a section without placeholders is only its text
    for (int i = 0; i < tokens.size(); ++i) {
        if (i == wholeAt)
            out += wholeText;
        if (i >= firstDigit && i <= lastWholeDigit && firstDigit >= 0)
            continue;   // already in wholeText
        const auto& t = tokens[i];
        if (t.kind == NumberToken::Literal)
            out += t.text;
        else if (t.kind == NumberToken::Point)
            out += QLatin1Char('.');
        else {
            // The index moves on even when the digits have run out, so a trailing "#" writes
            // nothing.
            if (fractionIndex < fraction.size())
                out += fraction[fractionIndex];
            ++fractionIndex;
        }
    }

    // Tested on the rounded number, so -0.001 under "0.00" shows "0.00" without a minus. The minus
    // goes before leading text as well: -5 under "$0.00" is "-$5.00".
    if (withSign && number.negative && !(number.whole.isEmpty() && number.fraction.count(QLatin1Char('0')) == number.fraction.size()))
        out.prepend(QLatin1Char('-'));
    return out;
}

QString formatNumber(const Variant& value, const QStringList& parts)
{
    Decimal number;
    if (!toDecimal(value, number))
        return value.toString();
    // The section is picked by the value before rounding: -0.001 under "0.00;(0.00)" shows
    // "(0.00)". An empty or absent section falls back to the first one, where a negative keeps its
    // minus.
    QString section = parts[0];
    bool withSign = true;
    if (number.isZero() && parts.size() > 2 && !parts[2].isEmpty())
        section = parts[2];
    else if (number.negative && !number.isZero() && parts.size() > 1 && !parts[1].isEmpty()) {
        section = parts[1];
        // The negative section brings its own marks, such as parentheses, so no minus is added.
        withSign = false;
    }
    return formatNumberSection(number, section, withSign);
}

// ---------------------------------------------------------------- dates

bool toDateValue(const Variant& value, double& out)
{
    // Text is tried as a date first and then as a plain number taken for the date value itself, so
    // a text like "45000" works too. Its conversion can raise ErrOverflow.
    if (value.type() == Variant::Type::String) {
        if (detail::parseDateText(value.toString(), out))
            return true;
        detail::NumberText n;
        if (!detail::parseNumberText(value.toString(), n))
            return false;
        out = detail::numberTextToDouble(n);
        return true;
    }
    if (value.type() == Variant::Type::Object)
        return false;
    out = value.toDate().value;
    return true;
}

int runLength(const QString& s, int i)
{
    // Case is ignored, so "Mmm" is one run of three.
    int j = i;
    while (j < s.size() && s[j].toLower() == s[i].toLower())
        ++j;
    return j - i;
}

QString formatDateSection(double date, const QString& section)
{
    const detail::Moment m = detail::momentFromDate(date);
    const QDate& day = m.day;
    const int hour = m.seconds / 3600, minute = m.seconds / 60 % 60, second = m.seconds % 60;

    enum Kind { Literal, Letters, AmPm };
    struct Token { Kind kind; QString text; };
    QList<Token> tokens;
    // Tokens are collected before anything is written, because an AM/PM mark at the end changes
    // the hour that stands before it, and an "m" depends on its neighbours on both sides.
    bool twelveHour = false;
    for (int i = 0; i < section.size();) {
        const QChar c = section[i];
        const QChar l = c.toLower();
        if (c == QLatin1Char('"')) {
            const int end = section.indexOf(QLatin1Char('"'), i + 1);
            const int stop = end < 0 ? section.size() : end;
            tokens.append({Literal, section.mid(i + 1, stop - i - 1)});
            i = stop + 1;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size())
                tokens.append({Literal, QString(section[i + 1])});
            i += 2;
        } else if (l == QLatin1Char('a') && section.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            tokens.append({AmPm, section.mid(i, 5)});
            twelveHour = true;
            i += 5;
        } else if (l == QLatin1Char('a') && section.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            tokens.append({AmPm, section.mid(i, 3)});
            twelveHour = true;
            i += 3;
        } else if (QStringLiteral("dmyhnswqct").contains(l)) {
            const int n = runLength(section, i);
            tokens.append({Letters, section.mid(i, n).toLower()});
            i += n;
        } else {
            tokens.append({Literal, QString(c)});
            ++i;
        }
    }

    auto letterAt = [&](int i) { return tokens[i].kind == Letters ? tokens[i].text[0] : QChar(); };
    QString out;
    for (int i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Literal) {
            out += t.text;
            continue;
        }
        if (t.kind == AmPm) {
            // The half is cut out of the mark as the pattern spells it, so "AM/PM" gives "PM",
            // "am/pm" gives "pm" and "a/p" gives "p".
            const bool pm = hour >= 12;
            QString s = t.text.size() == 5 ? (pm ? t.text.mid(3, 2) : t.text.left(2))
                                           : (pm ? t.text.mid(2, 1) : t.text.left(1));
            out += s;
            continue;
        }
        const QChar l = t.text[0];
        const int n = t.text.size();
        switch (l.toLatin1()) {
        // Five and more letters hand over to a fixed date pattern. Those patterns hold at most
        // four d's, so the call does not repeat itself.
        case 'd':
            if (n == 1) out += QString::number(day.day());
            else if (n == 2) out += twoDigits(day.day());
            else if (n == 3) out += QString::fromLatin1(kDayNames[day.dayOfWeek() % 7]).left(3);
            else if (n == 4) out += QString::fromLatin1(kDayNames[day.dayOfWeek() % 7]);
            else if (n == 5) out += formatDateSection(date, QStringLiteral("m/d/yyyy"));
            else out += formatDateSection(date, QStringLiteral("dddd, mmmm d, yyyy"));
            break;
        case 'm': {
            // After an hour or before a second, m means minutes.
            int prev = i - 1, next = i + 1;
            while (prev >= 0 && tokens[prev].kind != Letters) --prev;
            while (next < tokens.size() && tokens[next].kind != Letters) ++next;
            // Only the nearest letter run on each side counts, with literals and AM/PM marks
            // skipped: "hh:mm" and "mm:ss" mean minutes, "hh dd mm" means the month. Three or more
            // letters are the month's name wherever they stand.
            const bool minutes = n <= 2
                && ((prev >= 0 && letterAt(prev) == QLatin1Char('h'))
                    || (next < tokens.size() && letterAt(next) == QLatin1Char('s')));
            if (minutes) out += n == 1 ? QString::number(minute) : twoDigits(minute);
            else if (n == 1) out += QString::number(day.month());
            else if (n == 2) out += twoDigits(day.month());
            else if (n == 3) out += QString::fromLatin1(kMonthNames[day.month() - 1]).left(3);
            else out += QString::fromLatin1(kMonthNames[day.month() - 1]);
            break;
        }
        case 'y':
            // A single "y" is the day of the year, so 1 February gives 32; three letters give the
            // four-digit year just as four do.
            if (n == 1) out += QString::number(day.dayOfYear());
            else if (n == 2) out += twoDigits(day.year() % 100);
            else out += QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0'));
            break;
        case 'h': {
            // On the twelve-hour clock both 0 and 12 show as 12, and 13 shows as 1.
            const int h = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += n == 1 ? QString::number(h) : twoDigits(h);
            break;
        }
        case 'n':
            out += n == 1 ? QString::number(minute) : twoDigits(minute);
            break;
        case 's':
            out += n == 1 ? QString::number(second) : twoDigits(second);
            break;
        case 'w':
            // One "w" numbers the weekday from Sunday as 1 to Saturday as 7. More give the week of
            // the year, with 1 January in week 1 and a new week each Sunday: in 2024, which began
            // on a Monday, 6 January gives 6 / 7 + 1 = 1 and 7 January gives 7 / 7 + 1 = 2.
            if (n == 1) out += QString::number(day.dayOfWeek() % 7 + 1);
            else out += QString::number((day.dayOfYear() + QDate(day.year(), 1, 1).dayOfWeek() % 7 - 1) / 7 + 1);
            break;
        case 'q':
            // Integer division puts three months in a quarter: May gives 4 / 3 + 1 = 2.
            out += QString::number((day.month() - 1) / 3 + 1);
            break;
        case 'c':
            out += detail::dateText(date);
            break;
        case 't':
            out += n == 5 ? formatDateSection(date, QStringLiteral("h:nn:ss AM/PM")) : t.text;
            break;
        default:
            out += t.text;
        }
    }
    return out;
}

// The named formats, in their US forms.
QString namedPattern(const QString& pattern)
{
    static const struct { const char* name; const char* pattern; } named[] = {
        {"currency", "$#,##0.00;($#,##0.00)"},
        {"fixed", "0.00"},
        {"standard", "#,##0.00"},
        {"percent", "0.00%"},
        {"short date", "m/d/yyyy"},
        {"medium date", "dd-mmm-yy"},
        {"long date", "dddd, mmmm d, yyyy"},
        {"short time", "hh:nn"},
        {"medium time", "hh:nn AM/PM"},
        {"long time", "h:nn:ss AM/PM"},
        {"general date", "c"},
    };
    // Names match whatever their case or outer blanks. A pattern that is no name goes back
    // untouched, blanks included, as they are part of what it shows.
    const QString key = pattern.trimmed().toLower();
    for (const auto& n : named)
        if (key == QLatin1String(n.name))
            return QString::fromLatin1(n.pattern);
    return pattern;
}

} // namespace

QString Format(const Variant& value, const QString& pattern)
{
    // Null is settled first, on the pattern as given: a fourth section is filled with a zero and
    // no sign, and without one the result is empty.
    const QStringList parts = sections(pattern);
    if (value.isNull())
        return parts.size() > 3 ? formatNumberSection(Decimal{}, parts[3], false) : QString();
    if (pattern.isEmpty())
        return value.toString();
    // toDecimal serves only as the test for a number here. Currency and the two integer types keep
    // their own text; other values, numeric strings included, are written with up to 15
    // significant digits.
    if (pattern.trimmed().compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0) {
        Decimal d;
        if (!toDecimal(value, d))
            return value.toString();
        if (value.type() == Variant::Type::Currency || value.type() == Variant::Type::Integer
            || value.type() == Variant::Type::Long)
            return value.toString();
        return detail::doubleText(value.toDouble(), 15);
    }

    // Names are resolved before the split because "currency" stands for a pattern of two sections.
    const QString resolved = namedPattern(pattern);
    const QStringList resolvedParts = sections(resolved);
    // The first section alone decides between date and number, and for a date the later sections
    // are not used.
    if (isDatePattern(resolvedParts[0])) {
        double date = 0.0;
        if (!toDateValue(value, date))
            return value.toString();
        return formatDateSection(date, resolvedParts[0]);
    }
    return formatNumber(value, resolvedParts);
}

} // namespace variant
