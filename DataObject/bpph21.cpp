#include "bpph21.h"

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
Currency LayerTax(Currency width, double rate)
{
    return Currency::fromDouble(RoundHalfEven(width.toDouble() * rate));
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

const QString& RowWords(const QString& row)
{
    return row;
}

template <class Make>
QString RowWords(const Make& make)
{
    return make();
}

// An Overflow met while counting with `row` of a tax table (its words, or what makes them
// when they are needed): says which value of which row, so the clerk mends the row and not
// the employee being paid. Other errors pass as they are.
template <class Row, class Count>
auto NamingTheRow(const QString& what, const Row& row, Count count) -> decltype(count())
{
    try {
        return count();
    } catch (const variant::VbError& e) {
        if (e.number() != variant::ErrOverflow)
            throw;
        throw variant::VbError(e.number(), QStringLiteral("Angka terlalu besar: %1 di %2").arg(what, RowWords(row)));
    }
}

// A stored amount (Currency) of a tax table's row; beyond the type's range an Overflow
// naming the column, its value and the row.
Currency AmountIn(const Variant& value, const char* column, const QString& row)
{
    return NamingTheRow(QStringLiteral("%1 = %2").arg(QString::fromLatin1(column), value.toString()), row,
                        [&] { return value.toCurrency(); });
}

QString BracketRow(const QString& kode)
{
    return QStringLiteral("lapisan PPh 21 '%1' (tabel PPH)").arg(kode);
}

// The row of table ptkp that a marital-status code names: found by the code as
// MaritalReading reads it, bound to the one parameter; the table compares without case.
const QString PTKPRow = QStringLiteral("select marital, ptkp from ptkp where marital=?");

// The key a code is kept by: its reading, with letters compared as the table compares them
// (ASCII letters without case).
QString MaritalKey(const QString& typed)
{
    QString key = MaritalReading(typed);
    for (QChar& c : key)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return key;
}

Currency ReadPTKP(const QString& marital)
{
    ado::Recordset rs;
    rs.Open(PTKPRow, Shared(), ado::adOpenKeyset, ado::adLockReadOnly, -1, {Variant(MaritalReading(marital))});
    Currency result;
    try {
        if (rs.RecordCount() != 0) {
            const Variant amount = rs["ptkp"].Value();
            if (amount.isNull())
                throw variant::VbError(94, QStringLiteral("PTKP status kawin '%1' (tabel PTKP) tidak punya jumlah.").arg(marital));
            result = AmountIn(amount, "ptkp", QStringLiteral("PTKP status kawin '%1' (tabel PTKP)").arg(marital));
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
            const QString row = BracketRow(name);
            // A stored value beyond its column's type is named with its row when it is read.
            const auto value = [&](const char* column) {
                return NamingTheRow(QString::fromLatin1(column), row, [&] { return rs[column].Value(); });
            };
            for (const char* column : {"LowValue", "HighValue", "PercentValue"})
                if (value(column).isNull())
                    throw variant::VbError(94, QStringLiteral("Lapisan PPh 21 '%1' (tabel PPH) tidak punya %2.")
                                                   .arg(name, QString::fromLatin1(column)));
            const Variant rate = value("PercentValue");
            const Currency low = AmountIn(value("LowValue"), "LowValue", row);
            const Currency high = AmountIn(value("HighValue"), "HighValue", row);
            const float single = NamingTheRow(QStringLiteral("PercentValue = %1").arg(rate.toString()), row,
                                              [&] { return rate.toSingle(); });
            rows.push_back({name, low, high, single, variant::SingleToDouble(single)});
            if (rows.size() > 1 && rows.back().low != rows[rows.size() - 2].high)
                throw variant::VbError(3021, QStringLiteral("Lapisan PPh 21 '%1' (tabel PPH) tidak mulai di batas akhir "
                                                            "lapisan '%2'.")
                                                 .arg(name, rows[rows.size() - 2].kode));
        }
    } catch (...) {
        rs.Close();
        throw;
    }
    rs.Close();
    if (rows.empty())
        throw variant::VbError(3021, QStringLiteral("Tabel PPH belum berisi lapisan PPh 21."));
    return rows;
}

} // namespace

QString MaritalReading(const QString& typed)
{
    return typed.trimmed();
}

bool SameMarital(const QString& a, const QString& b)
{
    return MaritalKey(a) == MaritalKey(b);
}

Currency TaxTables::PTKP(const QString& marital)
{
    if (const auto typed = m_ptkpTyped.constFind(marital); typed != m_ptkpTyped.constEnd())
        return *typed;
    const QString key = MaritalKey(marital);
    auto known = m_ptkp.constFind(key);
    if (known == m_ptkp.constEnd())
        known = m_ptkp.insert(key, ReadPTKP(marital));
    m_ptkpTyped.insert(marital, *known);
    return *known;
}

void TaxTables::KeepPTKP(const QString& marital, Currency ptkp)
{
    m_ptkp.insert(MaritalKey(marital), ptkp);
    m_ptkpTyped.clear();
}

void TaxTables::KeepPPh21(Currency amount, Currency tax)
{
    m_kept.insert(amount.scaled, tax);
}

Currency TaxTables::PPh21(Currency amount)
{
    if (const auto kept = m_kept.constFind(amount.scaled); kept != m_kept.constEnd())
        return *kept;
    if (amount.scaled <= 0)
        return Currency{};
    if (!m_brackets)
        m_brackets = ReadBrackets();
    const std::vector<Bracket>& rows = *m_brackets;
    Currency tax;
    Currency remaining = amount;
    for (size_t layer = 0; layer < rows.size(); ++layer) {
        const Bracket& b = rows[layer];
        // A band or a tax beyond the range of an amount names the bracket that made it.
        const bool reached = NamingTheRow(QStringLiteral("the tax of its band"), [&] { return BracketRow(b.kode); }, [&] {
            Currency width = b.high;
            if (layer != 0 && __builtin_sub_overflow(b.high.scaled, b.low.scaled, &width.scaled))
                throw variant::VbError::make(variant::ErrOverflow);
            const bool last = remaining <= width || layer + 1 == rows.size();
            if (__builtin_add_overflow(tax.scaled, LayerTax(last ? remaining : width, b.decimalRate).scaled, &tax.scaled))
                throw variant::VbError::make(variant::ErrOverflow);
            remaining.scaled -= last ? 0 : width.scaled;
            return last;
        });
        if (reached)
            break;
    }
    return tax;
}

Currency GetPTKP(const QString& marital)
{
    return TaxTables().PTKP(marital);
}

QString TaxTables::Code(const QString& typed)
{
    const auto known = m_codes.constFind(typed);
    if (known != m_codes.constEnd())
        return *known;
    const Variant code = rekamor::GetSQLValue(PTKPRow, {Variant(MaritalReading(typed))});
    return *m_codes.insert(typed, code.isNull() || code.isEmpty() ? QString() : code.toString());
}

QString PTKPCode(const QString& typed)
{
    return TaxTables().Code(typed);
}

QString TaxTables::NamedCode(const QString& typed, const QString& owner, const QString& field)
{
    const QString code = Code(typed);
    if (!code.isEmpty())
        return code;
    if (MaritalReading(typed).isEmpty())
        rekamor::RefuseSave(QStringLiteral("Status perkawinan %1 kosong, \nIsi dengan kode yang ada di tabel PTKP. "
                                           "Tidak bisa disimpan.")
                                .arg(owner),
                            field);
    rekamor::RefuseSave(QStringLiteral("Status perkawinan \"%1\" %2 tidak ada di tabel PTKP, \nTolong cek tabel PTKP. "
                                       "Tidak bisa disimpan.")
                            .arg(MaritalReading(typed), owner),
                        field);
}

Currency GetPPh21(Currency amount)
{
    return TaxTables().PPh21(amount);
}
