#pragma once
// The shift codes (table Shift): each shift's start and end as times of day on
// 30 December 1899. Load finds a shift by the beginning of its code, LoadCode by the
// whole code.
// The card rule reads the shifts beside the cards (cardstore::Inputs::Shifts): a shift's code
// is stored as typed without the blanks and tabs around it; a save that adds a shift or
// changes a column the rule reads of it (cardstore::RuleReads), and a delete, prices the days
// planned on it or whose cards name it, and the unplanned cards the rule may place on its start
// as stored or as saved beside the working day's and the other shifts' starts as they stand
// (cardrule::ClockInsPlacedNear), in the open periods (cardstore::RuleInputSaved: in its
// transaction, or queued when they are many); a day on an employee's pay check keeps its price
// and the save says so. A shift that plan rows or cards of an open period name is not deleted
// (cardstore::ShiftDeleteRefusal, naming them).

#include "BusinessList.h"

#include "cardstore.h"

#include <optional>

class ShiftList;

class Shift : public rekamor::Business<Shift, ShiftList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(Code, 0)
    REKAMOR_DATE(TimeIn, 1)
    REKAMOR_DATE(TimeOut, 2)

    // Loads the first shift, in the table's order, whose code begins with vCode ("_" and
    // "%" in it are Like wildcards); false, the object cleared, when there is none.
    bool Load(const QString& vCode, bool GetChildren = true);
    // Loads the shift whose code is exactly vCode (no pattern: "N" does not find "NS");
    // false, the object cleared, when there is none.
    bool LoadCode(const QString& vCode);

protected:
    const automation::Members& DispatchMembers() const override;
    // The code typed without its blanks (a new shift), none refused; a stored shift's code
    // typed over refused in words (rekamor::RefuseKeyTypedOver); a delete of a shift still
    // named refused.
    void PrepareSave() override;
    // A shift added, its times changed or its delete (a DeleteList's too): the pay periods
    // holding the days it reaches (Reach) judged wholly paid or not before the save's
    // transaction (priceddays::JudgeBeforeSave).
    void BeforeTransaction() override;
    void BeforeDeleteList(const QString& clause) override;
    // The days the shift prices are priced again, when it was added, deleted or a column the
    // rule reads changed.
    void SaveChildren() override;
    // A DeleteList of shifts still named is refused; the days are priced once they are gone.
    std::function<void()> RowsLeaving(const QString& clause) override;

private:
    // The days this save reaches (none when it changes nothing the rule reads), asked before
    // the save's transaction and inside it.
    std::optional<cardstore::RuleInputChange> Reach();
    std::optional<cardstore::RuleInputChange> m_reach;   // set by PrepareSave for SaveChildren
};

class ShiftList : public rekamor::BusinessList<Shift> {};
