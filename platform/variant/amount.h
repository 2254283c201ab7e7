#pragma once
// An amount as a clerk writes it, read the one way every program reads it: the desktop's
// amount boxes and grids and the terminal's card editor.

#include <QString>
#include <optional>

namespace variant {

// An amount as a clerk writes it, read whole: an optional sign, an optional "Rp", and digits
// that may be grouped by thousands with dots or with commas ("25.000", "1,500,000",
// "Rp 100.000"), with a fraction after the other mark ("10,000.5", "10.000,5") or after a
// lone mark not followed by a group of three digits ("2.5", "0.125"). Given a display format
// that shows whole numbers ("#,##0"), the amount as that format shows it, the fraction rounded
// as the format rounds it. Nothing for a text that is no amount ("1.50.000", "25..0", "1e6",
// "15O.000", "tujuh", ""): a letter other than the leading "Rp" is never dropped.
std::optional<double> ReadAmount(const QString& text, const QString& format = QString());
// The clerk's words refusing a text of box `field` that ReadAmount cannot read.
QString AmountRefusal(const QString& field, const QString& text);
// The clerk's words refusing an amount of box `field` beyond what its column holds; `most`,
// when given, the most it holds either way.
QString AmountTooLarge(const QString& field, double amount, std::optional<double> most = std::nullopt);
// An amount as text that ReadAmount reads back as the same amount: digits, a point before
// a fraction, never a point that would read as a thousands mark ("123.456" is written
// "123.4560").
QString AmountText(double amount);

} // namespace variant
