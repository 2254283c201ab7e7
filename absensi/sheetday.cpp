/*
 * Converts between days and sheet codes and checks clock pairs, with no state kept. SheetCodeDay
 * ignores what follows the eight digits, so card ids parse too; IsSheetCode adds the stricter rule
 * for the ending.
 */
#include "sheetday.h"

namespace pindalo {

QDate SheetCodeDay(const QString& code)
{
    if (code.size() < 9 || code[0].toUpper() != QLatin1Char('T'))
        return QDate();
    const QStringView digits = QStringView(code).mid(1, 8);
    for (QChar c : digits)
        if (!c.isDigit())
            return QDate();
    return QDate(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
}

QString SheetCodeOf(const QDate& day) { return QStringLiteral("T") + day.toString(QStringLiteral("yyyyMMdd")); }

bool IsSheetCode(const QString& code)
{
    if (!SheetCodeDay(code).isValid())
        return false;
    // "T20261214-" has 10 characters and fails, for the dash needs something after it.
    return code.size() == 9 || (code[9] == QLatin1Char('-') && code.size() > 10);
}

QString NoSuchDayMessage() { return QStringLiteral("Tanggal tidak ada di bulan ini !"); }

bool WithinOneShift(const QDateTime& in, const QDateTime& out)
{
    if (!in.isValid() || !out.isValid())
        return false;
    const long long span = in.secsTo(out);
    return span >= 0 && span <= kLongestShiftSeconds;
}

} // namespace pindalo
