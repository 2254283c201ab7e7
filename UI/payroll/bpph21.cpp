#include "payroll/bpph21.h"

#include "Globals.h"
#include "ado/connection.h"
#include "ado/recordset.h"

#include <cfenv>
#include <cmath>

using variant::Currency;
using variant::Variant;

namespace {

ado::Connection& Shared()
{
    const auto& connection = rekamor::SharedConnection();
    if (!connection)
        throw variant::VbError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    return *connection;
}

// A layer's tax: the amount times the rate as a double, rounded to a whole number with
// an exact half going to the even neighbour.
Currency LayerTax(Currency width, float rate)
{
    return Currency::fromDouble(RoundHalfEven(width.toDouble() * double(rate)));
}

} // namespace

double RoundHalfEven(double value)
{
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double whole = std::nearbyint(value);
    std::fesetround(previous);
    return whole;
}

Currency GetPTKP(const QString& marital)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("select ptkp from ptkp where marital=?"), Shared(), ado::adOpenKeyset, ado::adLockReadOnly,
            -1, {Variant(marital)});
    Currency result;
    try {
        if (rs.RecordCount() != 0)
            result = rs["ptkp"].Value().toCurrency();
    } catch (...) {
        rs.Close();
        throw;
    }
    rs.Close();
    return result;
}

Currency GetPPh21(Currency amount)
{
    if (amount.scaled <= 0)
        return Currency{};
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from pph order by kode"), Shared(), ado::adOpenKeyset, ado::adLockReadOnly);
    Currency tax;
    try {
        if (rs.Eof())
            throw variant::VbError(3021, QStringLiteral("The PPh 21 brackets (table pph) hold no rows."));
        Currency remaining = amount;
        for (int layer = 0;; ++layer) {
            const Currency low = rs["LowValue"].Value().toCurrency();
            const Currency high = rs["HighValue"].Value().toCurrency();
            const float rate = rs["PercentValue"].Value().toSingle();
            rs.MoveNext();
            const bool last = rs.Eof();
            const Currency width{layer == 0 ? high.scaled : high.scaled - low.scaled};
            if (remaining <= width || last) {
                tax.scaled += LayerTax(remaining, rate).scaled;
                break;
            }
            remaining.scaled -= width.scaled;
            tax.scaled += LayerTax(width, rate).scaled;
        }
    } catch (...) {
        rs.Close();
        throw;
    }
    rs.Close();
    return tax;
}
