/*
 * Reads typed amounts and rates into numbers, and builds the texts that show numbers or refuse
 * entries. ReadAmount settles which mark is the decimal one, takes the grouping out through
 * Ungrouped and parses what remains; ReadRate adds percents on top of it. PayAmountRefusal picks a
 * refusal, or returns an empty text when the amount is acceptable. AmountText reads its own result
 * back with ReadAmount, so a change to the reading rules changes what it writes.
 */
#include "variant/amount.h"

#include "variant/variant.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace variant {

namespace {

// The digits of `digits` grouped by thousands with `mark` ("1.500.000"): the first group of
// one to three digits, the others of three.
std::optional<QString> Ungrouped(const QString& digits, QChar mark)
{
    const QStringList groups = digits.split(mark);
    // An empty group means a doubled or trailing mark. "1.500.000" gives "1500000", while
    // "1.50.000" is refused for its group of two.
    for (qsizetype i = 0; i < groups.size(); ++i)
        if (groups[i].isEmpty() || (i == 0 ? groups[i].size() > 3 : groups[i].size() != 3))
            return std::nullopt;
    return groups.join(QString());
}

} // namespace

std::optional<double> ReadAmount(const QString& text)
{
    // The sign may stand before or after "Rp", so "-Rp 500" and "Rp -500" both read as -500; a
    // sign in both places is refused below. The number must start with a digit, which rules out
    // ".5".
    static const QRegularExpression written(
        QStringLiteral("^\\s*([-+]?)\\s*(?:[Rr][Pp]\\.?\\s*)?([-+]?)\\s*([0-9][0-9.,]*)\\s*$"));
    const QRegularExpressionMatch m = written.match(text);
    if (!m.hasMatch() || (!m.captured(1).isEmpty() && !m.captured(2).isEmpty()))
        return std::nullopt;
    const QString number = m.captured(3);
    const qsizetype lastDot = number.lastIndexOf(QLatin1Char('.')), lastComma = number.lastIndexOf(QLatin1Char(','));
    // The decimal mark: the later of the two marks when both stand, written once; a lone mark
    // written once unless a group of three digits follows it after one to three digits.
    QChar decimal, group;
    if (lastDot >= 0 && lastComma >= 0) {
        decimal = lastDot > lastComma ? QLatin1Char('.') : QLatin1Char(',');
        group = lastDot > lastComma ? QLatin1Char(',') : QLatin1Char('.');
        // "1.500,25" reads as 1500.25, but in "1.500,250,000" the later mark stands twice and
        // cannot be a decimal mark.
        if (number.count(decimal) != 1)
            return std::nullopt;
    } else if (lastDot >= 0 || lastComma >= 0) {
        const QChar mark = lastDot >= 0 ? QLatin1Char('.') : QLatin1Char(',');
        const qsizetype at = number.indexOf(mark);
        // "1.500" is grouped and reads as 1500. "0.500" starts with a zero and "1234.500" has four
        // digits before the mark, so both keep a decimal point.
        const bool grouped = number.count(mark) > 1
            || (number.size() - at - 1 == 3 && at >= 1 && at <= 3 && number[0] != QLatin1Char('0'));
        (grouped ? group : decimal) = mark;
    }
    QString whole = number, fraction;
    if (!decimal.isNull()) {
        const qsizetype at = number.lastIndexOf(decimal);
        whole = number.left(at);
        fraction = number.mid(at + 1);
        // A mark at the end, as in "25,", leaves no fraction and is refused.
        if (whole.isEmpty() || fraction.isEmpty())
            return std::nullopt;
    }
    if (!group.isNull()) {
        const std::optional<QString> digits = Ungrouped(whole, group);
        if (!digits)
            return std::nullopt;
        whole = *digits;
    }
    bool ok = false;
    double value = (whole + QLatin1Char('.') + (fraction.isEmpty() ? QStringLiteral("0") : fraction)).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    if (m.captured(1) == QLatin1String("-") || m.captured(2) == QLatin1String("-"))
        value = -value;
    return value;
}

std::optional<double> ReadRate(const QString& text)
{
    const QString written = text.trimmed();
    // Without a percent sign the number is taken as it stands: "5%" gives 0.05, "5" gives 5.
    if (!written.endsWith(QLatin1Char('%')))
        return ReadAmount(written);
    const QString number = written.chopped(1);
    // A percent is a number: no "Rp" before it, no second "%".
    if (number.contains(QLatin1Char('%')) || number.contains(QLatin1String("rp"), Qt::CaseInsensitive))
        return std::nullopt;
    if (const std::optional<double> percent = ReadAmount(number))
        return *percent / 100.0;
    return std::nullopt;
}

bool BeyondAPayCheck(double amount)
{
    // The limit itself still passes, and the sign does not matter.
    return std::fabs(amount) > MostPayCheckAmount;
}

QString AmountShown(double amount, const QString& format)
{
    // 5e-5 is half of the fourth decimal place: a smaller fraction would round to nothing, so the
    // amount is shown whole. A format that has its own point is used unchanged.
    if (format.contains(QLatin1Char('.')) || std::fabs(amount - std::round(amount)) < 5e-5)
        return Format(Variant(amount), format);
    // The fraction as the money type keeps it: two places at least, four at most.
    return Format(Variant(amount), format + QStringLiteral(".00##"));
}

QString WholeNumberRefusal(const QString& field, double number)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // Offers the whole numbers on either side: 2.5 gives 2 and 3, -2.5 gives -3 and -2.
    return QStringLiteral("%1: %2 bukan bilangan bulat; kolom ini hanya menyimpan bilangan bulat.\r\nKetik %3 atau %4. "
                          "Tidak bisa disimpan.")
        .arg(field, QString::number(number, 'g', 15), us.toString(std::floor(number), 'f', 0),
             us.toString(std::ceil(number), 'f', 0));
}

QString NotAWholeNumber(const QString& field, const QString& text)
{
    // Both texts go in with one arg() call, so a "%1" or "%2" typed by the user is not taken for a
    // placeholder.
    return QStringLiteral("%1: \"%2\" bukan angka.\r\nKetik bilangan bulat saja, tanpa huruf (misalnya 300). "
                          "Tidak bisa disimpan.")
        .arg(field, text.trimmed());
}

QString NegativeRefusal(const QString& field, double amount)
{
    // A rate's fraction is shown as typed ("-0.05"), up to the four places the money type keeps.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QString shown = us.toString(amount, 'f', 4);
    // The four decimals guarantee a point, which stops the loop before the zeros of the whole
    // part: "-300.0000" becomes "-300." and then "-300".
    while (shown.endsWith(QLatin1Char('0')))
        shown.chop(1);
    if (shown.endsWith(QLatin1Char('.')))
        shown.chop(1);
    return QStringLiteral("%1: jumlah %2 kurang dari 0; jumlah ini tidak boleh negatif.\r\nTidak bisa disimpan.")
        .arg(field, shown);
}

QString AmountRefusal(const QString& field, const QString& text)
{
    return QStringLiteral("%1: \"%2\" bukan jumlah rupiah.\r\nKetik angkanya saja; ribuan boleh dipisah titik atau "
                          "koma (25.000 atau 1,500,000).")
        .arg(field, text.trimmed());
}

QString AmountTooLarge(const QString& field, double amount, std::optional<double> most, bool positiveOnly)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // Its %1 is filled together with the one before it by the single-argument arg() below, so both
    // show the same limit.
    const QString either = positiveOnly ? QString() : QStringLiteral(" (atau -%1)");
    return QStringLiteral("%1: jumlah %2 terlalu besar%3.\r\nTidak bisa disimpan.")
        .arg(field, us.toString(amount, 'f', 0),
             most ? (QStringLiteral("; paling banyak %1") + either).arg(us.toString(*most, 'f', 0)) : QString());
}

QString PayAmountRefusal(const QString& field, double amount)
{
    // The sign is tested first, so a negative amount beyond the limit is refused as negative.
    if (amount < 0)
        return NegativeRefusal(field, amount);
    if (BeyondAPayCheck(amount))
        return AmountTooLarge(field, amount, MostPayCheckAmount, true);
    return QString();
}

QString AmountText(double amount)
{
    QString text = QString::number(amount, 'g', 15);
    // ReadAmount does not take an exponent, so 1e15 is written out as "1000000000000000.0000".
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        text = QString::number(amount, 'f', 4);
    // "123.456" reads as grouped by thousands: a fourth decimal keeps the point a decimal point.
    const std::optional<double> read = ReadAmount(text);
    // The tolerance grows with the amount because fifteen digits may not give back the exact
    // double. "0.125" stays as it is, since its leading zero already makes the point a decimal
    // one.
    if (!read || std::fabs(*read - amount) > 1e-6 * std::max(1.0, std::fabs(amount)))
        text += QLatin1Char('0');
    return text;
}

} // namespace variant
