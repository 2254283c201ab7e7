#include "TimeCardManager.h"

using rekamor::Variant;

namespace {

[[noreturn]] void RaiseNoCardList()
{
    throw variant::VbError(91, QStringLiteral("Object variable or With block variable not set"));
}

} // namespace

TimeCardManager::TimeCardManager() : m_cards(std::make_shared<::TimeCardHeaderList>()) {}

const rekamor::TableDef& TimeCardManager::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("TimeCardManager", "TimeCardMaster", "TCID", rekamor::KeyKind::K1)
        .Text("TCID").Text("Status");
    return def;
}

void TimeCardManager::ClearChildren()
{
    m_cards = std::make_shared<::TimeCardHeaderList>();
}

void TimeCardManager::ReSetBrokenRule(bool BrokenAll)
{
    if (!m_cards)
        return;
    for (const auto& card : *m_cards)
        card->ReSetBrokenRule(BrokenAll);
}

void TimeCardManager::LoadChildren(bool GetChildren)
{
    if (GetChildren && m_cards)
        m_cards->LoadRelated(TCID());
}

void TimeCardManager::CopyChildrenTo(rekamor::BusinessBase& copy) const
{
    auto& target = static_cast<TimeCardManager&>(copy);
    if (!m_cards || !target.m_cards)
        return;
    for (const auto& card : m_cards->NewEnum())
        target.m_cards->AddExisting(card->Copy());
}

bool TimeCardManager::SaveLines()
{
    if (!m_cards)
        RaiseNoCardList();
    int32_t position = 1;
    while (position <= m_cards->Count()) {
        const std::shared_ptr<TimeCardHeader> card = m_cards->Item(Variant(position));
        if (card->IsDeleted()) {
            if (!card->Save(false))
                return false;
            m_cards->Remove(Variant(position));
            continue;
        }
        if (card->IsDirty())
            card->SetTCID(TCID() + card->NIP());
        if (!card->Save(false))
            return false;
        ++position;
    }
    return true;
}

const automation::Members& TimeCardManager::DispatchMembers() const
{
    static const auto members = automation::MemberTable<TimeCardManager>(&Definition().BusinessMembers())
        .Property(
            QStringLiteral("TimeCardHeaderList"),
            [](TimeCardManager& m) {
                return m.m_cards ? Variant(std::static_pointer_cast<automation::Dispatch>(m.m_cards)) : Variant();
            },
            [](TimeCardManager& m, const Variant& v) {
                std::shared_ptr<::TimeCardHeaderList> cards;
                if (v.isObject()) {
                    const auto object = v.toObject();
                    cards = std::dynamic_pointer_cast<::TimeCardHeaderList>(object);
                    if (object && !cards)
                        throw variant::VbError::make(variant::ErrTypeMismatch);
                }
                m.m_cards = cards;
            });
    return members;
}

bool TimeCardManagerList::LoadRelated(const QString& vTCID, const QString& SQLWhereClause)
{
    return LoadRelatedRows(QStringLiteral("Select a.* From [TimeCardMaster] as a WHERE a.[TCID] = ?"), {Variant(vTCID)},
                           SQLWhereClause, [](rekamor::BusinessBase& item) {
                               auto& sheet = static_cast<TimeCardManager&>(item);
                               sheet.TimeCardHeaderList()->LoadRelated(sheet.TCID());
                           });
}

void TimeCardManagerList::DeleteAll()
{
    for (const auto& sheet : *this)
        sheet->Delete();
}

REKAMOR_REGISTER(TimeCardManager);
