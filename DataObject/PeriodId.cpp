#include "PeriodId.h"

#include "Globals.h"
#include "ado/connection.h"
#include "ado/recordset.h"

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

bool PeriodId::IsPeriodCode(const QString& code)
{
    if (code.size() != 6)
        return false;
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int month = QStringView(code).mid(4).toInt();
    return month >= 1 && month <= 12;
}

QString PeriodId::DayText(const variant::Date& date)
{
    return rekamor::Variant(date).toStorageDateText().left(10);
}

bool PeriodId::EndsBeforeItStarts() const
{
    return DayText(DateEnd()) < DayText(DateStart());
}

QStringList PeriodId::OverlappingPeriods() const
{
    // Whole days: the stored dates compared by their first ten characters.
    QString statement = QStringLiteral("select Ket from [PeriodID] where left(DateStart,10)<=? and left(DateEnd,10)>=?");
    std::vector<rekamor::Variant> params{DayText(DateEnd()), DayText(DateStart())};
    if (HasStoredKey()) {
        statement += QStringLiteral(" and PeriodID<>?");
        params.push_back(OldKey());
    }
    ado::Recordset rs;
    rs.Open(statement + QStringLiteral(" order by Ket"), *rekamor::SharedConnection(), ado::adOpenForwardOnly,
            ado::adLockReadOnly, -1, params);
    QStringList codes;
    for (; !rs.Eof(); rs.MoveNext())
        codes << rekamor::IfNull(rs[0].Value(), rekamor::Variant(QString())).toString();
    return codes;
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
        Put(index, Variant(variant::Val(text())));
        break;
    case 1:   // Tanggal, DateStart, DateEnd
    case 2:
    case 3:
        Put(index, newData.isNull() ? Variant(variant::DateSerial(1900, 1, 1)) : newData);
        break;
    case 4:   // Status: the number, written back as text
        Put(index, Variant(Variant(variant::Val(text())).toString()));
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
