#include "PeriodId.h"

#include "Globals.h"

#include <cmath>
#include <limits>

const rekamor::TableDef& PeriodId::Definition()
{
    // Named "PeriodID" as the type library, the error boxes and the list class name it.
    static const rekamor::TableDef def = rekamor::TableDef("PeriodID", "PeriodID", "PeriodID", rekamor::KeyKind::K5)
        .Long("PeriodID").Date("Tanggal").Date("DateStart").Date("DateEnd").Text("Status").Text("Ket")
        .NextKeySql(QStringLiteral("select max(PeriodId) from PeriodId"));
    return def;
}

bool PeriodId::LoadByKode(const QString& vPeriod, bool GetChildren)
{
    return LoadWhere(QStringLiteral("a.[Ket]=?"), {rekamor::Variant(vPeriod)}, GetChildren);
}

int32_t PeriodId::NextId()
{
    const rekamor::Variant top = rekamor::GetSQLValue(Definition().NextKeyStatement());
    if (top.isNull() || top.isEmpty())
        return 1;
    const int32_t greatest = top.toLong();
    if (greatest == std::numeric_limits<int32_t>::max())
        throw variant::VbError::make(variant::ErrOverflow);
    return greatest + 1;
}

void PeriodId::SetDataByName(const QString& FieldName, const rekamor::Variant& newData)
{
    using rekamor::Variant;
    const int index = Definition().IndexOf(FieldName);
    const auto text = [&newData] { return newData.isNull() ? QString() : newData.toString(); };
    switch (index) {
    case 0:   // PeriodID
        Put(index, Variant(rekamor::Val(text())));
        break;
    case 1:   // Tanggal, DateStart, DateEnd
    case 2:
    case 3:
        Put(index, newData.isNull() ? Variant(variant::DateSerial(1900, 1, 1)) : newData);
        break;
    case 4:   // Status: the number, written back as text
        Put(index, Variant(Variant(rekamor::Val(text())).toString()));
        break;
    case 5:   // Ket
        Put(index, Variant(text()));
        break;
    default:
        break;
    }
}

const automation::Members& PeriodId::DispatchMembers() const
{
    static const auto members = automation::MemberTable<PeriodId>(&Definition().BusinessMembers())
        .Method(QStringLiteral("LoadByKode"), [](PeriodId& p, std::vector<rekamor::Variant>& a) {
            return rekamor::Variant(p.LoadByKode(automation::Arg(a, 0).toString(),
                                                 automation::OptionalArg(a, 1, rekamor::Variant(true)).toBool()));
        })
        .Method(QStringLiteral("NextId"), [](PeriodId& p, std::vector<rekamor::Variant>&) {
            return rekamor::Variant(p.NextId());
        });
    return members;
}

REKAMOR_REGISTER(PeriodId);

namespace rekamor {

namespace {

int digitValue(QChar c, int base)
{
    int v = -1;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        v = c.unicode() - '0';
    else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        v = c.unicode() - 'a' + 10;
    else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        v = c.unicode() - 'A' + 10;
    return v < base ? v : -1;
}

// &H / &O numbers: four hexadecimal digits' worth is an Integer, eight a Long, so
// "&HFFFF" is -1 and "&H10000" is 65536.
double radixValue(const QString& digits, int base)
{
    double value = 0;
    for (const QChar c : digits) {
        const int d = digitValue(c, base);
        if (d < 0)
            break;
        value = value * base + d;
    }
    if (value <= 0xFFFF)
        return double(int16_t(uint16_t(value)));
    if (value <= 0xFFFFFFFFu)
        return double(int32_t(uint32_t(value)));
    return value;
}

} // namespace

double Val(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    }
    if (s.startsWith(QLatin1Char('&')) && s.size() > 1) {
        const QChar kind = s.at(1).toUpper();
        if (kind == QLatin1Char('H'))
            return radixValue(s.mid(2), 16);
        if (kind == QLatin1Char('O'))
            return radixValue(s.mid(2), 8);
        return 0;
    }
    // [sign] digits [. digits] [E|D [sign] digits]
    qsizetype i = 0;
    const auto isDigit = [&s](qsizetype at) { return at < s.size() && s.at(at).isDigit() && s.at(at).unicode() < 128; };
    QString number;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        number += s.at(i++);
    bool anyDigit = false;
    while (isDigit(i)) {
        number += s.at(i++);
        anyDigit = true;
    }
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        number += s.at(i++);
        while (isDigit(i)) {
            number += s.at(i++);
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0;
    if (i < s.size() && (s.at(i).toUpper() == QLatin1Char('E') || s.at(i).toUpper() == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-')))
            exponent += s.at(j++);
        if (isDigit(j)) {
            while (isDigit(j))
                exponent += s.at(j++);
            number += exponent;
        }
    }
    return number.toDouble();
}

} // namespace rekamor
