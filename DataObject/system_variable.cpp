#include "system_variable.h"

#include "Globals.h"
#include "PricedDays.h"

#include "cardstore.h"

#include <QTime>
#include <algorithm>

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

namespace {

// Whether row `name` is one the card rule reads (its declaration, cardstore::RuleReads).
bool RuleReadsRow(const QString& name)
{
    return cardstore::IsDeclaredRow(system_variable::Definition().TableName(), name);
}

// The days a change of the rows `names` the rule reads touches, as each is declared to reach:
// of the working day's hours, the days without a shift planned; of any other row, whatever
// its kind, every day.
cardstore::RuleInputChange RowsChanged(const QStringList& names)
{
    const bool hours = std::all_of(names.begin(), names.end(), cardstore::IsWorkingDayVariable);
    return cardstore::RuleInputChange{QString(), names.join(QStringLiteral(", ")),
                                      hours ? cardstore::RuleInputChange::Reach::WorkingDay
                                            : cardstore::RuleInputChange::Reach::Days,
                                      {}};
}

// The rows the rule reads that a DeleteList of `clause` takes, each name once.
QStringList RuleRowsLeaving(const QString& clause)
{
    QStringList read = priceddays::ValuesNamed(QStringLiteral("system_variable"), QStringLiteral("VarName"), clause);
    read.removeIf([](const QString& name) { return !RuleReadsRow(name); });
    read.removeDuplicates();
    return read;
}

} // namespace

std::optional<cardstore::RuleInputChange> system_variable::Reach()
{
    // A row the rule reads, by the name it had or has, changed, added or deleted.
    const int name = Definition().IndexOf(QStringLiteral("VarName"));
    const QString before = HasReadRow() ? LoadedValue(name).toString().trimmed() : QString();
    const QString now = IsDeleted() ? QString() : VarName().trimmed();
    QStringList read;
    for (const QString& n : {before, now})
        if (RuleReadsRow(n) && !read.contains(n, Qt::CaseInsensitive))
            read << n;
    if (read.isEmpty() || !(IsDeleted() || priceddays::RuleColumnsChanged(*this)))
        return std::nullopt;
    return RowsChanged(read);
}

void system_variable::BeforeTransaction()
{
    // The pay periods holding the days it reaches judged before the save's transaction.
    if (const std::optional<cardstore::RuleInputChange> reach = Reach())
        priceddays::JudgeBeforeSave(*reach);
}

void system_variable::PrepareSave()
{
    m_reach.reset();
    if (IsDeleted()) {
        m_reach = Reach();
        return;
    }
    // A name is stored as typed without the blanks around it: the rule reads a row by its name.
    if (const QString bare = VarName().trimmed(); bare != VarName())
        SetVarName(bare);
    // A row the rule reads is one row of its name, holding what its declaration says it holds.
    if (RuleReadsRow(VarName()) && priceddays::RuleColumnsChanged(*this)) {
        if (const QString why = cardstore::WorkingDaySecondRowRefusal(*rekamor::SharedConnection(), VarName(),
                                                                      HasStoredKey() ? OldKey() : Variant());
            !why.isEmpty())
            rekamor::RefuseSave(why, QStringLiteral("VarName"));
        if (const QString why = cardstore::WorkingDayRefusal(VarName(), VarValue()); !why.isEmpty())
            rekamor::RefuseSave(why, QStringLiteral("VarValue"));
        if (const cardstore::DeclaredRow* row = cardstore::DeclaredRowOf(Definition().TableName(), VarName());
            row && row->kind == cardstore::RowKind::TimeOfDay) {
            // A time of day is stored as the time it names, as the rule reads it.
            const int seconds = *cardstore::TimeOfDayTyped(VarValue());
            const QString stored = QTime::fromMSecsSinceStartOfDay(seconds * 1000)
                                       .toString(seconds % 60 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
            if (stored != VarValue())
                SetVarValue(stored);
        }
    }
    // A time typed otherwise than stored but the same ("7:00 PM" for 19:00) changes nothing.
    m_reach = Reach();
}

void system_variable::SaveChildren()
{
    if (std::optional<cardstore::RuleInputChange> reach = std::exchange(m_reach, std::nullopt))
        priceddays::PriceRuleInput(*reach);
}

void system_variable::BeforeDeleteList(const QString& clause)
{
    if (const QStringList read = RuleRowsLeaving(clause); !read.isEmpty())
        priceddays::JudgeBeforeSave(RowsChanged(read));
}

std::function<void()> system_variable::RowsLeaving(const QString& clause)
{
    const QStringList read = RuleRowsLeaving(clause);
    if (read.isEmpty())
        return {};
    return [read] { priceddays::PriceRuleInput(RowsChanged(read)); };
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
