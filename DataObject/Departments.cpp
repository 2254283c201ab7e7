/*
 * Loads departments by a Like pattern on their code, for C++ callers directly and for late-bound
 * callers through the dispatch table, where a failed load comes back as an empty Variant.
 */
#include "Departments.h"

const rekamor::TableDef& Departments::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("Departments", "Departments", "DeptCode", rekamor::KeyKind::K1)
        .Text("DeptCode").Text("DeptName").Long("id").FilledByDatabase();
    return def;
}

std::shared_ptr<DepartmentsList> Departments::LoadByDeptCode(const QString& vDeptCode, const QString& OrderByClause, bool GetChildren)
{
    auto list = std::make_shared<DepartmentsList>();
    // The pattern is bound as a parameter, but OrderByClause becomes part of the SQL text, so it
    // must be empty or a complete ORDER BY clause.
    const QString statement = QStringLiteral("Select * From [Departments] a Where a.[DeptCode] Like ? ") + OrderByClause;
    if (!FillList(*list, statement, {rekamor::Variant(vDeptCode)}, QStringLiteral("LoadByDeptCode"), GetChildren))
        return nullptr;
    return list;
}

const automation::Members& Departments::DispatchMembers() const
{
    static const auto members = automation::MemberTable<Departments>(&Definition().BusinessMembers())
        .Method(QStringLiteral("LoadByDeptCode"), [](Departments& d, std::vector<rekamor::Variant>& a) {
            // Arguments 1 and 2 may be left out: no ordering and no children then.
            auto list = d.LoadByDeptCode(automation::Arg(a, 0).toString(),
                                         automation::OptionalArg(a, 1, rekamor::Variant(QString())).toString(),
                                         automation::OptionalArg(a, 2, rekamor::Variant(false)).toBool());
            return list ? rekamor::Variant(std::static_pointer_cast<automation::Dispatch>(list)) : rekamor::Variant();
        });
    return members;
}

REKAMOR_REGISTER(Departments);
