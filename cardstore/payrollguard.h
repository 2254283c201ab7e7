#pragma once
// Where a change of a card meets the payroll of the card's pay period, for every door of
// both programs through which a clerk or supervisor changes a card (the desktop program's
// card records, the terminal's status column, card editor and recalculation).
//
// While the payroll run of a period goes on, in this program or another, a clerk's or
// supervisor's change of a card of that period is refused with the run's words and nothing
// is written: no pay check is made from cards that change under it. The check is made in
// the change's own write transaction; a payroll run that takes the period after it waits for
// that transaction to end before it reads the cards (RunLock::TakeOver), so the two never
// overlap. A punch at the gate does not ask: it is never refused for the payroll. Once the
// employee's pay check of the period is made, the change is kept and the caller tells, once
// its transaction is over, which pay check it is not in and what to do to pay it.
//
// The card store's verbs (cardstore.h) make the check for every employee-day they touch and
// give what to tell in their Pricing's `told`; a door does not call it itself:
//   ado::Transaction transaction(db);
//   const cardstore::Pricing priced = cardstore::DeleteCard(inputs, tcid);
//   transaction.Commit();
//   if (!priced.told.isEmpty()) ui::MsgBox(priced.told.join("\n"), ui::vbExclamation);

#include "cardstore.h"

#include <cstdint>

namespace cardstore {

// The number of the refusal: the record library's refusal of a record's save rule
// (rekamor::ErrSaveRefused), so a record's save rolls back and shows the words alone.
constexpr int32_t ErrCardRefused = -2147221504 + 1030;

// For a change of employee `nip`'s day `day`, which card `tcid` touches (the card store's
// verbs guard every employee-day they touch: both ends of a move): refuses it while the
// payroll run of a period holding the day goes on (raises variant::VbError ErrCardRefused with
// the run's words); gives what to tell after the transaction when the employee's pay check of
// that period is made already, else an empty text. Reads in the caller's transaction; errors
// reach the caller.
QString GuardDayAgainstPayroll(Inputs& inputs, const QString& tcid, const QString& nip, const QDate& day);

// Refuses a change of a record the card rule reads (a shift plan's row, an overtime order's
// line) that touches `day` while a run holds a period that holds it, whatever the change
// would do to the day: the payroll run sums the day's cards, the card generator and the
// pricing of queued days price them with what they read of these records, and a save beside
// them would be overwritten (raises variant::VbError ErrCardRefused with the run's words and
// "<what> tidak disimpan."). Reads in the caller's transaction.
void GuardDayAgainstJobs(ado::Connection& db, const QDate& day, const QString& what);
// Refuses the save of employee `nip`'s hire date moved from `before` to `hired` (invalid for
// none) while the payroll run of a period it reaches goes on, in any program: a period holding
// a day from the earlier of the two to the later (from the first day of all when either is
// none), whose pay of the days employed the move changes. Gives the run's words and "Tanggal
// masuk NIP <nip> tidak disimpan."; empty when no such run goes on. Asked in the save's write
// transaction, as a card's change asks (GuardDayAgainstPayroll): the run reads the hire dates
// after every such transaction has ended. Reads in the caller's transaction.
QString HireDateRefusal(ado::Connection& db, const QString& nip, const QDate& before, const QDate& hired);

// The words of the run that holds period `code` now (a payroll run, the card generator, the
// pricing of queued days, in any program: RunLock::RunningMessage); empty when none does. A
// change of many days asks it once per period its days lie in.
QString RunHoldingPeriod(ado::Connection& db, const QString& code);

// The pay check that pays employee `nip`'s day `day` (DayPaid: his own finished pay check
// holding it by its own dates, whatever Daftar Periode says of its period now): a record the
// rule reads changed after it keeps the day's price. Empty `number` when the day is not paid.
// Reads in the caller's transaction.
struct PaidDay {
    QString number, period;
};
PaidDay PaidDayOf(ado::Connection& db, const QString& nip, const QDate& day);

} // namespace cardstore
