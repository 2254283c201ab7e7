#pragma once
// The records the card rule reads beside the cards (the lines of an overtime order, the rows
// of the shift plan): the employee-days their rows name, and those days priced by the card
// store in the save's transaction (cardstore::OrderSaved), as a card door prices its card.
//
//   PrepareSave:  m_before.Read(*this);
//   SaveChildren: m_before.PriceWith(*this);   // the day it named before and names now
//   a DeleteList: RowsLeaving returns priceddays::Leaving(...)

#include "BusinessObject.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <vector>

namespace cardstore { struct OrderedDay; struct Pricing; struct RuleInputChange; }

namespace priceddays {

// Where a table's rows name their employee and day, and the column of their key.
struct Columns {
    QString table, key, nip, day;
};

// The employee-days of the rows of `columns.table` that `tail` reads (what follows
// "From [table] ", its alias, where and order clauses), each its NIP and the day of its
// date; a row without either names none. Reads in the caller's transaction.
std::vector<cardstore::OrderedDay> Stored(const Columns& columns, const QString& tail,
                                          const std::vector<rekamor::Variant>& params = {});
// Prices the employee-days `touched` (cardstore::OrderSaved) in the save's transaction;
// what to tell (cardstore::SavedWords) is shown once the save is over.
void Price(const std::vector<cardstore::OrderedDay>& touched);
// What a DeleteList of the rows `clause` names does once they are gone (BusinessBase::
// RowsLeaving): their days, read before they go, priced.
std::function<void()> Leaving(const Columns& columns, const QString& clause);

// Who judges whether a pay period is wholly paid, and when (the verdicts a save reads instead
// of a paid period's days; never judged inside a save's write): a record's save or DeleteList
// whose change reaches several employees' days, before its transaction (JudgeBeforeSave, the
// records' BeforeTransaction and BeforeDeleteList); the desktop program's start; and the work
// after a save that queued more than cardstore::QueuedAbove days (SetQueuePricing: the
// desktop program's pricing of the queue, which then finds the periods still without a
// verdict).
//
// Before the transaction of a save or a DeleteList of shifts, of the working day's hours or
// of a pay period's dates: the pay periods `change` reaches judged where no verdict is kept,
// the triggers that keep the verdicts made whole first (cardstore::JudgeBeforeSave); what
// the mend says is told once the save is over, kept or refused (the mend stands either way).
// The judging runs in the steps the program gives (SetJudgingShown): its work shown and its
// events taken a period at a time.
void JudgeBeforeSave(const cardstore::RuleInputChange& change);
// How the program shows the judging a save needs before its transaction: `judge` run with a
// step the judging asks before each period (how many were gone through, of how many; false
// stops), its work shown; gives what `judge` gives. Without it the judging shows nothing.
using JudgeStep = std::function<bool(int done, int total)>;
void SetJudgingShown(std::function<QString(const std::function<QString(const JudgeStep&)>& judge)> shown);
// Queues the days a save of a shift, the working day's hours or an employee's pay columns
// changes, or keeps its reach whole (cardstore::RuleInputSaved), in the save's transaction;
// they are priced once the save is over (TellPriced), and the paid days it keeps named then
// (cardstore::RuleInputWords).
void PriceRuleInput(const cardstore::RuleInputChange& change);
// What a door's pricing leaves for the clerk, shown once the save is over (SavedWords), and
// its queued days priced then: a few (cardstore::QueuedAbove at most) here, its own only
// (cardstore::PriceSavedDays); more by SetQueuePricing, which judges the periods still
// without a verdict once the queue is priced.
void TellPriced(const cardstore::Pricing& priced);
// Whether a save of `record` changes what the card rule reads of it, by the declaration of
// what the rule reads (cardstore::RuleReads): a new row of a table it reads, or a stored row
// one of whose declared columns changed since it was read. False for a table the rule does
// not read and for a delete (each door prices what its delete takes).
bool RuleColumnsChanged(rekamor::BusinessBase& record);

// How the program prices the days such a save queued (cardstore::PriceUpgradedDays, its work
// shown), run once the save is over with no transaction open; what it gives back is told with
// the save. Without it the days wait for the next start of the desktop program.
void SetQueuePricing(std::function<QString()> pricing);
// The values of `column` of the rows of `table` that a DeleteList's clause names, read before
// they go. Errors reach the caller.
QStringList ValuesNamed(const QString& table, const QString& column, const QString& clause);

// The day a record's row named as stored before its save, kept from its PrepareSave to its
// SaveChildren, where that day and the one the row names now are priced.
class DayBefore {
public:
    explicit DayBefore(Columns columns) : m_columns(std::move(columns)) {}
    void Read(const rekamor::BusinessBase& record);
    void PriceWith(rekamor::BusinessBase& record);

private:
    std::vector<cardstore::OrderedDay> OfKey(const rekamor::Variant& key) const;
    Columns m_columns;
    QString m_nip;
    QDate m_day;
};

} // namespace priceddays
