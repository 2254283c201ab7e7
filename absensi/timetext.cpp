#include "timetext.h"

#include <iterator>

namespace pindalo {

QString SecondsToTimeText(long long s)
{
    const auto two = [](long long v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (s <= 59) {
        // Basic's Format(s, "00"): the sign stays in front of the padded digits.
        QString digits = QString::number(s < 0 ? -s : s).rightJustified(2, QLatin1Char('0'));
        return QStringLiteral("0:") + (s < 0 ? QStringLiteral("-") : QString()) + digits;
    }
    if (s <= 3599)
        return QStringLiteral("00:") + two(s / 60) + QLatin1Char(':') + two(s % 60);
    return QString::number(s / 3600) + QLatin1Char(':') + two((s / 60) % 60) + QLatin1Char(':') + two(s % 60);
}

QString HoursText(long long seconds)
{
    // Written digit by digit into one buffer: the day grid shows two of these on every row
    // at every refresh.
    const long long minutes = seconds > 0 ? seconds / 60 : 0;
    char16_t text[24];
    int at = int(std::size(text));
    const int rest = int(minutes % 60);
    text[--at] = char16_t(u'0' + rest % 10);
    text[--at] = char16_t(u'0' + rest / 10);
    text[--at] = u':';
    long long hours = minutes / 60;
    do {
        text[--at] = char16_t(u'0' + hours % 10);
        hours /= 10;
    } while (hours > 0);
    return QString(reinterpret_cast<const QChar*>(text + at), qsizetype(std::size(text)) - at);
}


// Written digit by digit: the locale's formatter costs more than the rest of a grid row.
QString ClockText(const QDateTime& dt)
{
    return dt.isValid() ? ClockText(dt.time()) : QString();
}

QString ClockText(const QTime& t)
{
    if (!t.isValid())
        return QString();
    const auto tens = [](int v) { return char16_t(u'0' + v / 10); };
    const auto ones = [](int v) { return char16_t(u'0' + v % 10); };
    const char16_t text[8] = {tens(t.hour()), ones(t.hour()), u':', tens(t.minute()), ones(t.minute()), u':',
                              tens(t.second()), ones(t.second())};
    return QString(reinterpret_cast<const QChar*>(text), 8);
}

} // namespace pindalo
