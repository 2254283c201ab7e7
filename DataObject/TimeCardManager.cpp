#include "TimeCardManager.h"

#include "Cascade.h"
#include "cardstore.h"
#include "Globals.h"

#include "ado/connection.h"
#include "ado/recordset.h"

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
    // A new row is a card of the sheet shown: it takes the sheet's TCID followed by its NIP.
    // A stored card stays on its own sheet, whichever sheet lists it (a day's sheet lists its
    // further sheets' cards too): the card record reads its sheet with its NIP, gives it to
    // a new employee there, moves its clock-time row with it and prices the days through
    // the card store.
    static const rekamor::ChildCascade cascade{
        .stamp = [](const rekamor::BusinessBase& owner, rekamor::BusinessBase& card) {
            if (card.HasStoredKey())
                return;
            // The NIP as typed is read as the employee it names before the id is made: blanks
            // around it would give an id of no sheet.
            auto& c = static_cast<TimeCardHeader&>(card);
            cardstore::Inputs inputs(*rekamor::SharedConnection());
            c.SetTCID(cardstore::CardIdOnSheet(inputs, static_cast<const TimeCardManager&>(owner).TCID(), c.NIP()));
        },
        .write = [](rekamor::BusinessBase& card) { return card.Save(false); }};
    if (!m_cards)
        RaiseNoCardList();
    return rekamor::SaveChildList(*this, *m_cards, cascade);
}

std::function<void()> TimeCardManager::ChildrenState() const
{
    return rekamor::KeepChildren(m_cards);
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
