#include "Shift.h"

const rekamor::TableDef& Shift::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("Shift", "Shift", "Code", rekamor::KeyKind::K1)
        .Text("Code").Date("TimeIn").Date("TimeOut");
    return def;
}

bool Shift::Load(const QString& vCode, bool GetChildren)
{
    return LoadWhere(QStringLiteral("a.[Code] like ?"), {rekamor::Variant(vCode + QLatin1Char('%'))}, GetChildren);
}

bool Shift::LoadCode(const QString& vCode)
{
    return LoadWhere(QStringLiteral("a.[Code] = ?"), {rekamor::Variant(vCode)}, true);
}

const automation::Members& Shift::DispatchMembers() const
{
    static const auto members = automation::MemberTable<Shift>(&Definition().BusinessMembers())
        .Method(QStringLiteral("Load"), [](Shift& s, std::vector<rekamor::Variant>& a) {
            return rekamor::Variant(s.Load(automation::Arg(a, 0).toString(),
                                           automation::OptionalArg(a, 1, rekamor::Variant(true)).toBool()));
        });
    return members;
}

REKAMOR_REGISTER(Shift);
