#include "payroll/bpph21.h"

#include "Globals.h"
#include "ado/connection.h"
#include "ado/recordset.h"

#include <cfenv>
#include <cmath>
#include <vector>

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
// an exact half going to the even neighbour. The single rate counts as the decimal it
// stands for (0.15, not 0.15000000596...): 200,000,000 at 15 % is 30,000,000.
Currency LayerTax(Currency width, float rate)
{
    return Currency::fromDouble(RoundHalfEven(width.toDouble() * variant::SingleToDouble(rate)));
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

namespace {

Currency ReadPTKP(const QString& marital)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("select ptkp from ptkp where marital=?"), Shared(), ado::adOpenKeyset, ado::adLockReadOnly,
            -1, {Variant(marital)});
    Currency result;
    try {
        if (rs.RecordCount() != 0) {
            const Variant amount = rs["ptkp"].Value();
            if (amount.isNull())
                throw variant::VbError(94, QStringLiteral("The PTKP of marital status '%1' (table ptkp) has no amount.").arg(marital));
            result = amount.toCurrency();
        }
    } catch (...) {
        rs.Close();
        throw;
    }
    rs.Close();
    return result;
}

using Bracket = TaxTables::Bracket;

// The brackets in the text order of Kode. A row without its bounds or rate, or a row that
// does not start where the one before it ends, is an error naming the row: a gap or an
// overlap would tax an income band twice or not at all.
std::vector<Bracket> ReadBrackets()
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from pph order by kode"), Shared(), ado::adOpenKeyset, ado::adLockReadOnly);
    std::vector<Bracket> rows;
    try {
        for (; !rs.Eof(); rs.MoveNext()) {
            const Variant kode = rs["Kode"].Value();
            const QString name = kode.isNull() ? QString() : kode.toString();
            for (const char* column : {"LowValue", "HighValue", "PercentValue"})
                if (rs[QString::fromLatin1(column)].Value().isNull())
                    throw variant::VbError(94, QStringLiteral("The PPh 21 bracket '%1' (table pph) has no %2.")
                                                   .arg(name, QString::fromLatin1(column)));
            rows.push_back({name, rs["LowValue"].Value().toCurrency(), rs["HighValue"].Value().toCurrency(),
                            rs["PercentValue"].Value().toSingle()});
            if (rows.size() > 1 && rows.back().low != rows[rows.size() - 2].high)
                throw variant::VbError(3021, QStringLiteral("The PPh 21 bracket '%1' (table pph) does not start where "
                                                            "bracket '%2' ends.")
                                                 .arg(name, rows[rows.size() - 2].kode));
        }
    } catch (...) {
        rs.Close();
        throw;
    }
    rs.Close();
    if (rows.empty())
        throw variant::VbError(3021, QStringLiteral("The PPh 21 brackets (table pph) hold no rows."));
    return rows;
}

} // namespace

Currency TaxTables::PTKP(const QString& marital)
{
    const auto known = m_ptkp.constFind(marital);
    if (known != m_ptkp.constEnd())
        return *known;
    const Currency amount = ReadPTKP(marital);
    m_ptkp.insert(marital, amount);
    return amount;
}

Currency TaxTables::PPh21(Currency amount)
{
    if (amount.scaled <= 0)
        return Currency{};
    if (!m_brackets)
        m_brackets = ReadBrackets();
    const std::vector<Bracket>& rows = *m_brackets;
    Currency tax;
    Currency remaining = amount;
    for (size_t layer = 0; layer < rows.size(); ++layer) {
        const Bracket& b = rows[layer];
        const Currency width{layer == 0 ? b.high.scaled : b.high.scaled - b.low.scaled};
        if (remaining <= width || layer + 1 == rows.size()) {
            tax.scaled += LayerTax(remaining, b.rate).scaled;
            break;
        }
        remaining.scaled -= width.scaled;
        tax.scaled += LayerTax(width, b.rate).scaled;
    }
    return tax;
}

Currency GetPTKP(const QString& marital)
{
    return TaxTables().PTKP(marital);
}

Currency GetPPh21(Currency amount)
{
    return TaxTables().PPh21(amount);
}
