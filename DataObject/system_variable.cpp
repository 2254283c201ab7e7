#include "system_variable.h"

using rekamor::Variant;

const rekamor::TableDef& system_variable::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("system_variable", "system_variable", "id", rekamor::KeyKind::K2)
        .Long("id").Text("Keterangan").Text("VarName").Text("VarValue");
    return def;
}

std::shared_ptr<system_variableList> system_variable::LoadByVarValue(const QString& vVarValue, const QString& OrderByClause,
                                                                     bool GetChildren)
{
    auto list = std::make_shared<system_variableList>();
    const QString statement = QStringLiteral("Select * From [system_variable] a Where a.[VarValue] Like ?   ") + OrderByClause;
    FillList(*list, statement, {Variant(vVarValue)}, QStringLiteral("LoadByVarValue"), GetChildren);
    return list;
}

bool system_variable::LoadByVarName(const QString& sVarName)
{
    return LoadFirstListed(QStringLiteral("Select * From [system_variable] a  where a.[VarName]=?"), {Variant(sVarName)});
}

const automation::Members& system_variable::DispatchMembers() const
{
    static const auto members = automation::MemberTable<system_variable>(&Definition().BusinessMembers())
        .Method(QStringLiteral("LoadByVarValue"), [](system_variable& s, std::vector<Variant>& a) {
            auto list = s.LoadByVarValue(automation::Arg(a, 0).toString(),
                                         automation::OptionalArg(a, 1, Variant(QString())).toString(),
                                         automation::OptionalArg(a, 2, Variant(false)).toBool());
            return Variant(std::static_pointer_cast<automation::Dispatch>(list));
        })
        .Method(QStringLiteral("LoadByVarName"), [](system_variable& s, std::vector<Variant>& a) {
            return Variant(s.LoadByVarName(automation::Arg(a, 0).toString()));
        });
    return members;
}

REKAMOR_REGISTER(system_variable);
