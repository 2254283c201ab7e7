#pragma once
// Module BPPh21: the two tax figures of the payroll run and of the PPh 21 worksheet.
// Each call reads its table afresh on the library's shared connection; nothing is kept
// between calls, and every error (a table that cannot be read, a Null amount or rate in
// a row that is needed) reaches the caller.

#include "variant/variant.h"

#include <QString>

// The non-taxable income (PTKP) of a marital-status code from table ptkp; 0 when no row
// carries the code, an error naming the code when its row holds no amount.
variant::Currency GetPTKP(const QString& marital);

// The article 21 income tax of a taxable amount, layer by layer over the brackets of
// table pph in the text order of Kode: the first layer is the first row's HighValue wide,
// every later one HighValue - LowValue of its row, and whatever lies beyond the last row
// is taxed at the last row's rate. Each layer's tax is rounded to a whole number (halves
// to even). An amount at or below 0 owes no tax. A table without brackets, a row without
// its bounds or rate, and a row that does not start where the row before it ends are
// errors naming the row.
variant::Currency GetPPh21(variant::Currency amount);

// A double rounded to a whole number, an exact half going to the even neighbour.
double RoundHalfEven(double value);

// The currency amount of a double, to the nearest ten-thousandth (halves to even).
inline variant::Currency ToCurrency(double value)
{
    return variant::Currency::fromDouble(value);
}
