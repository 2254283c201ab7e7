#pragma once
// An amount as a clerk writes it, read the one way every program reads it: the desktop's
// amount boxes and grids and the terminal's card editor.

#include <QString>
#include <optional>

namespace variant {

// An amount as a clerk writes it, read whole: an optional sign, an optional "Rp", and digits
// that may be grouped by thousands with dots or with commas ("25.000", "1,500,000",
// "Rp 100.000"), with a fraction after the other mark ("10,000.5", "10.000,5") or after a
// lone mark not followed by a group of three digits ("2.5", "0.125"). The fraction is kept
// in every box alike ("2.500,50" is 2500.5); a whole-number column refuses it in words
// (WholeNumberRefusal), never rounds it. Nothing for a text that is no amount ("1.50.000",
// "25..0", "1e6", "15O.000", "tujuh", ""): a letter other than the leading "Rp" is never dropped.
std::optional<double> ReadAmount(const QString& text);
// A rate as a clerk writes it: a plain factor read as ReadAmount reads it ("0.05"), or a
// percent written with "%" read as its factor ("5%", "2,5 %" are 0.05 and 0.025). Nothing
// for a text that is neither.
std::optional<double> ReadRate(const QString& text);
// The most an amount a pay check sums may be, either way: ten trillion rupiah less one, so
// that its sums and its tax stay exact in the money the tax is worked in and show in full.
// A box whose amount goes into a pay check (a card's amounts, an employee's wage and rates,
// the pay check's own parts) holds no more, in either program.
inline constexpr double MostPayCheckAmount = 9999999999999.0;
// Whether `amount` is beyond what a pay check holds (MostPayCheckAmount, either way).
bool BeyondAPayCheck(double amount);
// An amount as a box with display format `format` shows it: through the format, with the
// fraction it holds shown as well where the format shows whole numbers ("#,##0" shows 1.5
// as "1.50", 2500000.4 as "2,500,000.40"), so a box never shows another amount than it holds.
QString AmountShown(double amount, const QString& format);
// The clerk's words refusing a text of box `field` that ReadAmount cannot read.
QString AmountRefusal(const QString& field, const QString& text);
// The clerk's words refusing a fraction written to `field`, a whole-number column (a count,
// a year, an amount of whole rupiah).
QString WholeNumberRefusal(const QString& field, double number);
// The clerk's words refusing a text written to `field`, a whole-number column, that is no
// number at all (ReadAmount reads none from it).
QString NotAWholeNumber(const QString& field, const QString& text);
// The clerk's words refusing an amount below nothing in box `field`, which holds none.
QString NegativeRefusal(const QString& field, double amount);
// The clerk's words refusing `amount` of box `field`, an amount a pay check sums, when it lies
// below 0 (NegativeRefusal) or beyond what a pay check holds (AmountTooLarge with
// MostPayCheckAmount); empty when it lies between.
QString PayAmountRefusal(const QString& field, double amount);
// The clerk's words refusing an amount of box `field` beyond what its column holds; `most`,
// when given, the most it holds, either way unless `positiveOnly`.
QString AmountTooLarge(const QString& field, double amount, std::optional<double> most = std::nullopt,
                       bool positiveOnly = false);
// An amount as text that ReadAmount reads back as the same amount: digits, a point before
// a fraction, never a point that would read as a thousands mark ("123.456" is written
// "123.4560").
QString AmountText(double amount);

} // namespace variant
