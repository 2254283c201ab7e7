#include "Shift.h"

#include "Globals.h"
#include "PricedDays.h"

#include "cardstore.h"

namespace {

cardstore::RuleInputChange ShiftDays(const QStringList& codes, bool made = false)
{
    return cardstore::RuleInputChange{QString(), QStringLiteral("Shift %1").arg(codes.join(QStringLiteral(", "))),
                                      cardstore::RuleInputChange::Reach::Shifts, codes, {}, made};
}

void PriceShiftDays(const QStringList& codes, bool made = false)
{
    priceddays::PriceRuleInput(ShiftDays(codes, made));
}

// The codes of the shifts a DeleteList of `clause` takes.
QStringList CodesLeaving(const QString& clause)
{
    return priceddays::ValuesNamed(QStringLiteral("Shift"), QStringLiteral("Code"), clause);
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

void Shift::BeforeTransaction()
{
    // A new shift names no day yet; a stored one's times or its delete reach the days planned
    // on it and the cards naming it.
    if (HasStoredKey() && (IsDeleted() || priceddays::RuleColumnsChanged(*this)))
        priceddays::JudgeBeforeSave(ShiftDays({OldKey().toString()}));
}

void Shift::PrepareSave()
{
    m_pricesDays = false;
    m_made = !IsDeleted() && !HasStoredKey();
    if (IsDeleted()) {
        if (!HasStoredKey())
            return;
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        if (const QString why = cardstore::ShiftDeleteRefusal(inputs, OldKey().toString()); !why.isEmpty())
            rekamor::RefuseSave(why, QStringLiteral("Code"));
        m_pricesDays = true;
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
    m_pricesDays = priceddays::RuleColumnsChanged(*this);
}

void Shift::SaveChildren()
{
    if (!std::exchange(m_pricesDays, false))
        return;
    PriceShiftDays({IsDeleted() ? OldKey().toString() : Code()}, std::exchange(m_made, false));
}

void Shift::BeforeDeleteList(const QString& clause)
{
    if (const QStringList codes = CodesLeaving(clause); !codes.isEmpty())
        priceddays::JudgeBeforeSave(ShiftDays(codes));
}

std::function<void()> Shift::RowsLeaving(const QString& clause)
{
    // The shifts the delete takes, each refused while it is named.
    const QStringList codes = CodesLeaving(clause);
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    for (const QString& code : codes)
        if (const QString why = cardstore::ShiftDeleteRefusal(inputs, code); !why.isEmpty())
            rekamor::RefuseSave(why);
    if (codes.isEmpty())
        return {};
    return [codes] { PriceShiftDays(codes); };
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
