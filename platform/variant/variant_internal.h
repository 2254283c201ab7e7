#pragma once
// Shared pieces of the variant library's own sources (not for other libraries).

#include "variant.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace variant::detail {

// A date value split into its calendar day and the second of that day,
// rounded to the nearest second. Overflow when outside 1/1/100 .. 12/31/9999.
struct Moment {
    QDate day;
    int seconds = 0;   // 0 .. 86399
};
Moment momentFromDate(double value);
double dateFromMoment(const QDate& day, int seconds);

// A number written as text, in the US forms the runtime accepts.
struct NumberText {
    bool negative = false;
    QString digits;        // mantissa digits, point removed
    int scale = 0;         // value = digits * 10^scale
    bool isHex = false;    // &H / &O forms: value held in hexValue
    int64_t hexValue = 0;
};
bool parseNumberText(const QString& text, NumberText& out);
double numberTextToDouble(const NumberText& n);          // Overflow when too large
int64_t numberTextToCurrency(const NumberText& n);       // exact; Overflow when out of range

// Date text in the US forms; false when the text is not a date.
bool parseDateText(const QString& text, double& out);

QString doubleText(double v, int significantDigits);     // CStr of Double (15) / Single (7)
QString currencyText(int64_t scaled);
QString dateText(double value);                           // CStr of a Date
QString twoDigits(int v);

[[noreturn]] void raise(int number);

} // namespace variant::detail
