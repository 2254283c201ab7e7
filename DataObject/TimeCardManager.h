#pragma once
// A daily sheet together with its cards (table TimeCardMaster again). The cards are the
// sheet's (TimeCardHeaderList::LoadRelated: a day's sheet holds its further sheets' cards
// too, a further sheet only its own); the sheet holds them in its card list, loads them with
// itself and saves them with itself.
//
// IsDirty is the sheet row's own flag: Save writes the row only when it is set, but walks
// the cards in every case. A new card gets the sheet's TCID + the NIP it names before it is
// saved (cardstore::CardIdOnSheet: " 90 " typed on T20261111-1 gives T20261111-190);
// a stored card keeps its own sheet (a day's sheet lists the cards of its further sheets
// too, T20300117-101 among T20300117's), and one given to another employee takes his id on
// that sheet, its clock-time row (TimeCardDetail) following it (TimeCardHeader.h); a card
// marked deleted is deleted with its clock times and leaves the list (every card save goes
// through the card store). The sheet and its cards are saved all or nothing (Cascade.h).

#include "BusinessList.h"
#include "TimeCardHeader.h"

class TimeCardManagerList;

class TimeCardManager : public rekamor::Business<TimeCardManager, TimeCardManagerList> {
public:
    TimeCardManager();
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(TCID, 0)
    REKAMOR_TEXT(Status, 1)

    // The card list itself, not a copy; Set makes the sheet hold the caller's list. Clear
    // (and so Load) replaces it by a new, empty one. Neither marks anything changed.
    std::shared_ptr<::TimeCardHeaderList> TimeCardHeaderList() const { return m_cards; }
    void SetTimeCardHeaderList(std::shared_ptr<::TimeCardHeaderList> cards) { m_cards = std::move(cards); }

    // Passed on to every card.
    void ReSetBrokenRule(bool BrokenAll) override;

protected:
    const automation::Members& DispatchMembers() const override;
    void ClearChildren() override;
    void LoadChildren(bool GetChildren) override;
    void CopyChildrenTo(rekamor::BusinessBase& copy) const override;
    bool SaveLines() override;
    std::function<void()> ChildrenState() const override;

private:
    std::shared_ptr<::TimeCardHeaderList> m_cards;
};

class TimeCardManagerList : public rekamor::RelatedList<TimeCardManager> {
public:
    // The sheet whose TCID is vTCID, narrowed by the caller's clause, with its cards; the
    // sheet stays new and clean under ":" + TCID.
    bool LoadRelated(const QString& vTCID, const QString& SQLWhereClause = QString()) override;
    // Marks every sheet of the list deleted (not their cards).
    void DeleteAll();
};
