#pragma once
// Module BPPh21: the two tax figures of the payroll run, of every save of a pay check
// (Paycheck::AddUp) and of the PPh 21 worksheet.
// GetPTKP and GetPPh21 read their table afresh on each call on the library's shared
// connection; TaxTables keeps what it read for the work of one run. Every error (a table
// that cannot be read, a Null amount or rate in a row that is needed) reaches the caller; an
// amount or rate of a row beyond its type's range, or a band's tax beyond the range of an
// amount, is Overflow (6) naming the table, its row and the value.

#include "variant/variant.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

// The one reading of a marital-status code, wherever it was typed or stored (an employee's
// Status, a pay check's Marital): blanks, tabs and other white space around it do not
// count, nor does letter case. MaritalReading gives the text the code is found by (table
// ptkp compares its codes without case, as SameMarital does); two texts are one code when
// SameMarital says so, whether or not a row of ptkp carries it.
QString MaritalReading(const QString& typed);
bool SameMarital(const QString& a, const QString& b);

// The non-taxable income (PTKP) of a marital-status code from table ptkp; 0 when no row
// carries the code, an error naming the code when its row holds no amount. The code is
// read as MaritalReading reads it.
variant::Currency GetPTKP(const QString& marital);

// The marital-status code a typed text names, as table ptkp holds it ("K/1" for " k/1 " or
// "K/1<tab>"); empty when no row of ptkp carries it. A pay check and an employee store their
// code so. Errors reach the caller.
QString PTKPCode(const QString& typed);

// The article 21 income tax of a taxable amount, layer by layer over the brackets of
// table pph in the text order of Kode: the first layer is the first row's HighValue wide,
// every later one HighValue - LowValue of its row, and whatever lies beyond the last row
// is taxed at the last row's rate. The rate, a single, counts as the shortest decimal
// that gives that single (0.15 for a stored 0.15000000596...). Each layer's tax is
// rounded to a whole number (halves to even). An amount at or below 0 owes no tax. A table without brackets, a row without
// its bounds or rate, and a row that does not start where the row before it ends are
// errors naming the row.
variant::Currency GetPPh21(variant::Currency amount);

// The two figures as GetPTKP and GetPPh21 give them, each table read at its first need and
// kept: the brackets once, the PTKP of a code once per code. A read that fails keeps
// nothing and raises as those do, so the next call reads again.
class TaxTables {
public:
    variant::Currency PTKP(const QString& marital);
    variant::Currency PPh21(variant::Currency amount);
    // PTKPCode, each text read once.
    QString Code(const QString& typed);
    // The code of `typed` as Code reads it, for the save of a record that names it in its
    // field `field`; a text naming no row refuses the save (rekamor::RefuseSave) in words
    // naming the text and `owner`, the record as the clerk knows it ("slip gaji 202702-0002").
    QString NamedCode(const QString& typed, const QString& owner, const QString& field);

    // Takes figures already worked out as what the tables give, without reading them: `ptkp`
    // as the PTKP of `marital` (and of every text that reads as the same code), `tax` as the
    // PPh 21 of `amount`. A pay check whose parts did not change keeps so the tax it was paid
    // with (Paycheck::AddUpChanges), on a copy of the tables it is worked out with.
    void KeepPTKP(const QString& marital, variant::Currency ptkp);
    void KeepPPh21(variant::Currency amount, variant::Currency tax);

    // A row of table pph as read.
    struct Bracket {
        QString kode;
        variant::Currency low, high;
        float rate;
        double decimalRate;   // the rate as the decimal it stands for (variant::SingleToDouble)
    };

private:
    std::optional<std::vector<Bracket>> m_brackets;
    QHash<QString, variant::Currency> m_ptkp;   // by the code's key (MaritalReading, letters in upper case)
    QHash<QString, variant::Currency> m_ptkpTyped;   // the same by the text as asked for
    QHash<QString, QString> m_codes;
    QHash<qint64, variant::Currency> m_kept;   // by the amount's scaled value
};

// A double rounded to a whole number, an exact half going to the even neighbour.
double RoundHalfEven(double value);

// The currency amount of a double, to the nearest ten-thousandth (halves to even).
inline variant::Currency ToCurrency(double value)
{
    return variant::Currency::fromDouble(value);
}
