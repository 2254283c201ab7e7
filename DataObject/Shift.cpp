#include "Shift.h"

#include "Globals.h"
#include "PricedDays.h"

#include "cardstore.h"

#include "ado/recordset.h"

#include <algorithm>
#include <optional>

namespace {

// The days of the shifts `codes` whose starts are `starts` (as stored and as saved), beside
// the working day's and the other shifts' starts as they stand.
cardstore::RuleInputChange ShiftDays(const QStringList& codes, std::vector<int> starts, bool made = false)
{
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    return cardstore::RuleInputChange{QString(), QStringLiteral("Shift %1").arg(codes.join(QStringLiteral(", "))),
                                      cardstore::RuleInputChange::Reach::Shifts, codes, {}, made, std::move(starts),
                                      cardstore::StartsBeside(inputs, codes)};
}

// A shift's start as the rule reads it: its time of day, in seconds after midnight.
std::optional<int> StartOf(const rekamor::Variant& time)
{
    if (time.isNull() || time.type() != rekamor::Variant::Type::Date)
        return std::nullopt;
    return variant::WallDateTimeFromDate(time.toDate()).time().msecsSinceStartOfDay() / 1000;
}

// The codes and starts of the stored shifts `tail` reads (what follows "From [Shift] ").
std::pair<QStringList, std::vector<int>> StoredShifts(const QString& tail, const std::vector<rekamor::Variant>& params = {})
{
    std::pair<QStringList, std::vector<int>> shifts;
    ado::Recordset rs;
    rs.OpenForward(QStringLiteral("Select [Code], [TimeIn] From [Shift] ") + tail, *rekamor::SharedConnection(), params);
    for (; !rs.Eof(); rs.MoveNext()) {
        shifts.first << rs[0].Value().toString().trimmed();
        if (const std::optional<int> start = StartOf(rs[1].Value()))
            shifts.second.push_back(*start);
    }
    rs.Close();
    return shifts;
}

} // namespace

const rekamor::TableDef& Shift::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("Shift", "Shift", "Code", rekamor::KeyKind::K1)
        .Text("Code").Date("TimeIn").TimeOfDay().Date("TimeOut").TimeOfDay();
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

std::optional<cardstore::RuleInputChange> Shift::Reach()
{
    // Added, deleted, or a column the rule reads changed: the days planned on it, the cards
    // naming it, and the unplanned cards the rule may place on its start as stored and as
    // saved, beside the other starts (a new shift's cell as saved takes cards from its
    // neighbours'; a deleted one's as stored gives them back).
    if (IsDeleted() ? !HasStoredKey() : !priceddays::RuleColumnsChanged(*this))
        return std::nullopt;
    const std::optional<int> start = IsDeleted() ? std::nullopt : StartOf(Value(Definition().IndexOf(QStringLiteral("TimeIn"))));
    if (!HasStoredKey())
        return ShiftDays({Code().trimmed()}, start ? std::vector<int>{*start} : std::vector<int>{}, true);
    std::vector<int> starts = StoredShifts(QStringLiteral("where [Code]=?"), {OldKey()}).second;
    if (start && std::find(starts.begin(), starts.end(), *start) == starts.end())
        starts.push_back(*start);
    return ShiftDays({OldKey().toString()}, std::move(starts));
}

void Shift::BeforeTransaction()
{
    if (const std::optional<cardstore::RuleInputChange> reach = Reach())
        priceddays::JudgeBeforeSave(*reach);
}

void Shift::PrepareSave()
{
    m_reach.reset();
    if (IsDeleted()) {
        if (!HasStoredKey())
            return;
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        if (const QString why = cardstore::ShiftDeleteRefusal(inputs, OldKey().toString()); !why.isEmpty())
            rekamor::RefuseSave(why, QStringLiteral("Code"));
        m_reach = Reach();
        return;
    }
    // The code names the shift in the plan and on the cards: a stored one is never typed over.
    rekamor::RefuseKeyTypedOver(*this, QStringLiteral("Kode shift"), QStringLiteral("shift"));
    if (!HasStoredKey()) {
        // The code is written when the shift is added: as it names the shift, without blanks.
        const QString code = Code().trimmed();
        if (code.isEmpty())
            rekamor::RefuseSave(QStringLiteral("Kode shift harus diisi."), QStringLiteral("Code"));
        if (code != Code())
            SetCode(code);
    }
    // A shift is its two times: one never typed is no time (never the noon an empty box held).
    for (const auto& [field, words] : {std::pair{QStringLiteral("TimeIn"), QStringLiteral("jam masuk")},
                                       std::pair{QStringLiteral("TimeOut"), QStringLiteral("jam keluar")}})
        if (Value(Definition().IndexOf(field)).isNull())
            rekamor::RefuseSave(QStringLiteral("Shift %1: %2 (%3) harus diisi.").arg(Code().trimmed(), words, field), field);
    m_reach = Reach();
}

void Shift::SaveChildren()
{
    if (std::optional<cardstore::RuleInputChange> reach = std::exchange(m_reach, std::nullopt))
        priceddays::PriceRuleInput(*reach);
}

void Shift::BeforeDeleteList(const QString& clause)
{
    if (auto [codes, starts] = StoredShifts(clause); !codes.isEmpty())
        priceddays::JudgeBeforeSave(ShiftDays(codes, std::move(starts)));
}

std::function<void()> Shift::RowsLeaving(const QString& clause)
{
    // The shifts the delete takes, each refused while it is named.
    auto [codes, starts] = StoredShifts(clause);
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    for (const QString& code : codes)
        if (const QString why = cardstore::ShiftDeleteRefusal(inputs, code); !why.isEmpty())
            rekamor::RefuseSave(why);
    if (codes.isEmpty())
        return {};
    return [change = ShiftDays(codes, std::move(starts))] { priceddays::PriceRuleInput(change); };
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
