#pragma once
// Which pay checks of a period no longer match their cards: the pay checks whose figures
// taken from the cards (the day counters, the overtime hours, the meal money, the overtime
// pay and, for staff paid by their cards, the salary) differ from what the employee's cards
// of the pay check's days give now. The payroll run takes the same figures (the same sums of
// the cards), so a pay check made from the cards as they stand matches them.
// The figures are the parts the pay check takes from the cards (PayCheckParts): the programs
// let no one type them, but a pay check corrected in them by hand before (an earlier version,
// another tool) reads as one that does not match as well, and the words say so; so does one
// whose days are no longer its period's (the period's dates changed in Daftar Periode after
// it was made). The desktop program tells the clerk of them where he acts
// on the period's pay checks: the pay-check list, the payroll run, the pay slips' print and
// the card generator's end.
//
//   if (const QString told = cardstore::MismatchWords(db, code); !told.isEmpty())
//       ui::MsgBox(told, ui::vbExclamation);   // no transaction open

#include "removal.h"

#include "ado/connection.h"
#include "variant/variant.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace cardstore {

// The pay-check day counter a day counts in, by the statuses of the employee's cards of the
// day (every sheet), read as the card rule reads them: a day with a worked card (OUT, OU,
// PC, and the old N) counts in DayIN, however many sheets it was worked on; else an absent
// card's in DayAlpha; else the first other status that has a counter, `statuses` given in
// the day's order (cardrule::ComesFirstInDay); None for a day with only an IN card.
enum class DayCounter { None, In, Alpha, IjinP, IjinK, SDSK, STSK };

// What an employee's cards of some days give his pay check.
struct CardSums {
    int days[7] = {};   // by DayCounter
    double salary = 0, meal = 0, overtimePay = 0;
    double overtimeHours = 0;   // decimal hours, added up whole; the pay check holds them rounded
};

// What the pay check of employee `nip` takes from his cards whose sheet's day lies from
// `firstDay` to `lastDay` (sheet ids, cardrule::SheetId): the cards whose NIP column is
// his, when an employee or a pay check (a leaver's) has that NIP (else none), whatever NIP
// their ids end with; the ids
// of those whose id is not his card's (cardrule::IsCardOf), such as a card moved to him, are
// added to `moved` when given. The payroll run's sum; errors reach the caller. With
// `isEmployee` the caller has just read him from table Employee (the run), and that is not
// asked again.
CardSums EmployeeCardSums(ado::Connection& db, const QString& nip, const QString& firstDay, const QString& lastDay,
                          QStringList* moved = nullptr, bool isEmployee = false);
// The same for every employee with cards from `first` to `last`, by NIP in upper case, read
// in one pass over the days' cards: what the finder of stale pay checks compares with.
QHash<QString, CardSums> PeriodCardSums(ado::Connection& db, const QDate& first, const QDate& last);
// The first text after every id whose first nine characters are the sheet id `sheetDay`,
// as the card tables compare them: the upper bound of the ids of a span of days.
QString AfterSheetDay(const QString& sheetDay);

// A pay check that no longer matches its cards: its row, its number and its employee.
struct StalePayCheck {
    int32_t salaryNo = 0;
    QString number, nip;
    // "<PaycheckNo> (NIP <nip>)", as the clerk's words name it.
    QString Name() const;
};

// The pay checks of period `code` that no longer match their cards, in number order.
// Reads; errors reach the caller.
std::vector<StalePayCheck> StalePayChecks(ado::Connection& db, const QString& code);
// The same for the employees `nips` (NIPs in upper case) only: where they are a few (up to
// kOneByOne), each one's pay checks and cards read by his NIP, not the whole period's.
constexpr qsizetype kOneByOne = 256;
std::vector<StalePayCheck> StalePayChecks(ado::Connection& db, const QString& code, const QSet<QString>& nips);
// The same, each named as StalePayCheck::Name.
QStringList MismatchedPayChecks(ado::Connection& db, const QString& code);
// The clerk's words for them, and for the employees of the period left without a pay check
// (UnpaidEmployees), and what to do, after the working day's hours stored as no time
// (WorkingDayProblems); empty when every pay check matches, everyone the run pays is paid
// and the hours read.
QString MismatchWords(ado::Connection& db, const QString& code);
// The same for the employees `nips` (NIPs in upper case) only.
QString MismatchWords(ado::Connection& db, const QString& code, const QSet<QString>& nips);
// The clerk's words naming `stale`, the pay checks of period `code` that do not match
// their cards (the first twenty, then how many more), without what to do; `notes[i]`, when
// given, follows the name of the i-th.
QString StaleWords(const QString& code, const std::vector<StalePayCheck>& stale, const QStringList& notes = {});

// `lines` one under the other for the clerk: the first twenty, then "... dan <n> <what>
// lagi" for the rest.
QString NamedLines(const QStringList& lines, const QString& what);

// Who a payroll run of a period pays is decided once, at its first run, and kept per
// employee with the run's record (table PayPeriodOwed: KeepWhomTheRunOwes). No run pays an
// employee for a period that ends before his hire date as it stands today, whatever the
// period owes him (a hire date typed wrong and corrected after the run; a leaver's NIP taken
// by a new hire), unless he holds cards on its days (an earlier employment under the same
// NIP, kept by the clerk): those pay him, whatever his pay type (a monthly employee the days
// they hold, KeptDaysBeforeHire); else he is named (LeftUnpaid). The
// first run (a period with no pay check the run made: HadItsRun) pays every other employee
// (a hire date left on the base day, or none, is no hire date); hand-made pay checks before
// it do not make it a later one. A later run pays every employee the first run owed who has
// no pay check of the period (his pay checks deleted to make the month again), and newly
// only an employee with cards on the period's days or hired within them: any other employee
// without a pay check of the period (a later hire saved without a hire date) is named, not
// paid (LeftUnpaid).
enum class RunKind { First, Later };
// Those a run of `kind` of period `code` over its days `first` to `last` pays, as a condition
// on the row `employee` (an alias of table Employee) for a WHERE, its values quoted in it.
QString RunPays(const QString& employee, const QString& code, const QDate& first, const QDate& last,
                RunKind kind = RunKind::First);
// Keeps whom period `code`'s first run owes: every employee of table Employee its first run
// pays (RunPays), in place of what an earlier first run of the period kept. Written by the
// first run in the transaction of its end, beside its record (RunLock::MarkRan), so an
// employee saved while it went on is owed too (and named at its end when it made him no pay
// check). Errors reach the caller.
void KeepWhomTheRunOwes(ado::Connection& db, const QString& code);
// Counts as paid the pay checks of period `code` a run made and has not ended (their
// RunUnfinished goes 0), in the caller's transaction, through the file's triggers as the
// layout declares them. A pay check that becomes finished only pays more days: a kept
// "wholly paid" verdict stays true, and the triggers do nothing for it; a kept "holds an
// unpaid day" verdict of the pay checks' days may not, and is taken out here, once for the
// whole mark, to be found again (KeepPaidVerdicts). Answers how many pay checks changed.
long long MarkRunPaid(ado::Connection& db, const QString& code);
// What the next Generate Slip Gaji of period `code` will do, for the words at a delete of its
// pay checks: "Generate Slip Gaji periode 202604 akan membuat lagi slip gaji 39 karyawan yang
// belum punya slip gaji periode ini (NIP ...)."; empty when it makes none, and before the
// period's first run (its pay checks were made by hand). Reads; errors reach the caller.
QString NextRunWords(ado::Connection& db, const QString& code);
// The employees the next run of `kind` of period `code` pays without a pay check of it whose
// pay is their cards' (daily and weekly staff) and whose days from their hire (or the
// period's start) to their first card of the period, or to its end when they have none,
// lack the presence run's cards, in a period whose presence run was made (it holds a card
// Generate Data Absen made) and made none of theirs: entered after it, or left out of it.
// Each named with those days (at least one, all within his employment) and what to run;
// empty for none. Reads, in one statement over the employees; errors reach the caller.
QString WithoutPresenceWords(ado::Connection& db, const QString& code, RunKind kind);

// The highest running number among the numbers of the pay checks of period `code` written
// in the run's pattern: the period code, "-" and the number (202603-0007); 0 when none is.
// Counted in 64 bits; a number of more than 18 digits is no number of the pattern (the run's
// next numbers never meet it). Only to number the run's new pay checks after them: whether
// the period had its run is HadItsRun's. Reads; errors reach the caller.
int64_t LastRunNumber(ado::Connection& db, const QString& code);
// Whether period `code` had its run: the run's own record (RunLock::Ran), written when its
// first run ended, while the period holds a pay check no unfinished run made. A pay check's
// number decides nothing; a hand-made pay check, an advance, is no run: a later run pays
// again whom the first run owed (KeepWhomTheRunOwes); deleting every pay check of the period
// gives it a first run again.
bool HadItsRun(ado::Connection& db, const QString& code);

// An employee without a pay check of a period: one its next run pays (UnpaidEmployees), or
// one it does not (LeftUnpaid).
struct UnpaidEmployee {
    QString nip, nama;
    QDate hiredAfter;   // his hire date when it lies after the period's last day
    bool claimed = false;   // of LeftUnpaid: the period's first run owed him, or he has cards on its days
    // "NIP <nip> (<nama>)", as the clerk's words name him.
    QString Name() const;
};
// Whether every employee of table Employee has a pay check of period `code`: then no run of
// it leaves one unpaid (LeftUnpaid) or pays one more (UnpaidEmployees). False when it cannot
// tell. Reads.
bool EveryEmployeeHasPayCheck(ado::Connection& db, const QString& code);
// How many pay checks of period `code` have no employee of table Employee (his row deleted,
// or none named). Reads.
long long PayChecksWithoutEmployee(ado::Connection& db, const QString& code);
// The employees of table Employee the next run of period `code` (as Daftar Periode holds
// its days) pays who have no pay check of it, by NIP: before its first run (after hand-made
// pay checks) everyone the first run pays, after it those its first run owed and those with
// cards in the period or hired within it; none while the period has no pay check or its payroll run has not finished
// (the run pays everyone). Reads; errors reach the caller.
std::vector<UnpaidEmployee> UnpaidEmployees(ado::Connection& db, const QString& code);
// The clerk's words naming them (the first twenty, then how many more), `notes` as with
// StaleWords; empty for none.
QString UnpaidWords(const QString& code, const std::vector<UnpaidEmployee>& unpaid, const QStringList& notes = {});
// The employees of table Employee without a pay check of period `code` whom a run of `kind`
// does not pay, by NIP: of a first run, those hired after the period; of a later one, the
// others (one hired after the period was named by the first run and is no part of it, unless
// the period owes him or he has cards on its days).
// Reads; errors reach the caller.
std::vector<UnpaidEmployee> LeftUnpaid(ado::Connection& db, const QString& code, RunKind kind);
// The clerk's words naming them, each with why (his hire date after the period, or no card
// and no hire date in it), and what to do; empty for none.
QString LeftUnpaidWords(const QString& code, const std::vector<UnpaidEmployee>& left);

// The employees whose pay checks `salaryNos` (of period `code`) pay cards of theirs before
// their hire date as it stands (an earlier employment under the same NIP, kept by the clerk),
// one line each naming them by their days: of one paid by his cards the cards, "NIP L02 (Nama
// L02): 10 kartu sebelum tanggal masuknya (20/03/2026): 01/03/2026 - 10/03/2026"; of a monthly
// employee the days they hold with a paid status, which his salary and allowances pay
// (KeptDaysBeforeHire), "NIP M20 (Nama M20): 10 hari kartu sebelum tanggal masuknya
// (20/03/2026), dibayar gaji pokoknya: 01/03/2026 - 10/03/2026". Reads.
QStringList PaidBeforeHireLines(ado::Connection& db, const QString& code, const std::vector<int32_t>& salaryNos);

// A leaver is taken off by deleting his employee row once his last pay check is made: the
// refusal of the delete of employee `nip` (as table Employee holds it), in words, while a
// payroll run of any period goes on (it may be making or making again his pay check from his
// row), while a pay check of his no longer matches his cards (named: its re-make needs his
// row), and while a card, a shift plan row or an overtime line of his lies on a day not paid
// (cardrule::PaidDaySql), naming them; empty when none holds him (his pay checks and the
// cards of their days stay, as the history of those months). A run that stopped holds him
// only while its pay checks remain and only when it pays him; a period whose run owes him
// (PayPeriodOwed) and holds no finished pay check of his holds him while its next run pays
// him (his hire date within or before it), named. `hired`: his hire date as his row holds
// it, given when the row is gone in the caller's transaction; else read from table Employee.
// Reads; errors reach the caller.
// `answer`: the clerk's Yes to EmployeeDeleteQuestion; only what refuses whatever he
// answers refuses then (a run going on or stopped, a stale pay check).
// `today`: the day the caller deletes on (the periods begun by it are asked of), given by
// the caller to each of these.
// `owed`, when given, takes the periods a run would pay him that nothing has paid, as this
// read them: what the delete keeps with the clerk's Yes (KeepOwedOfRemoved), so that a
// delete reads what holds him once.
QString EmployeeDeleteRefusal(ado::Connection& db, const QString& nip,
                              const std::optional<variant::Variant>& hired = std::nullopt,
                              const RemovalAnswer& answer = RemovalAnswer(), const QDate& today = QDate::currentDate(),
                              QStringList* owed = nullptr);
// The question an employee's delete asks before it is marked (No the default: he stays, and
// nothing is marked), naming the periods a run would pay him that nothing has paid (an owed
// period, or an open period not yet run that he is employed in: a monthly employee without
// cards too) and his cards, plan rows and overtime lines on unpaid days, and what Yes and No
// do; not asked when nothing holds him, or a refusal holds him whatever the answer. Its one
// line names by their ids his cards, plan rows (LineNumber) and overtime lines (id) read with
// its words: a Yes removes those alone (RemoveUnpaidDaysOfRemoved). Reads.
RemovalQuestion EmployeeDeleteQuestion(ado::Connection& db, const QString& nip, const QDate& today = QDate::currentDate());

// The periods EmployeeDeleteQuestion names for employee `nip` (his row gone in the caller's
// transaction), `owed` as his delete's EmployeeDeleteRefusal read them, are kept as owing him,
// so that their next run names him (OwedAndRemovedWords). Runs in the caller's transaction.
void KeepOwedOfRemoved(ado::Connection& db, const QString& nip, const QStringList& owed);
// What of employee `nip` (his row gone in the caller's transaction, with the clerk's Yes) lies
// on a day no finished pay check of his holds goes with him: his cards with their clock-time
// rows and his overtime lines there (his plan rows go with his row, but those given back in
// `plans`); `named`, when given, what the question the
// clerk answered named: only those go, and what appeared after it (a card he punched while the
// box showed) stays, given back in the clerk's words ("kartu absen T202612151009", "rencana
// shift 15/12/2026", "perintah lembur 15/12/2026"). No day is priced: a removed employee has
// none. Runs in the caller's transaction.
struct UnpaidDaysKept {
    QStringList words;
    QStringList plans;   // the LineNumber of each plan row kept
};
UnpaidDaysKept RemoveUnpaidDaysOfRemoved(ado::Connection& db, const QString& nip, const RemovalNamed* named = nullptr);
// The words of a run of period `code` naming the employees it owed who were deleted without
// a pay check of it ("1 karyawan yang dibayar periode 202603 sudah dihapus dari Daftar
// Karyawan tanpa slip gaji periode itu, dan tidak dibayar generate ini:\nNIP B01"); empty for
// none. `forget`: a run that ends names them once; the period owes them no more. Else reads.
QString OwedAndRemovedWords(ado::Connection& db, const QString& code, bool forget = false);

// What a delete of a pay check of pay type `payType` loses of what the clerk typed on it:
// each part he types (cardstore::PayCheckParts) whose value, read by `stored`, is not what a
// pay check made anew would take, read by `anew` (the employee's value; Empty for a part the
// run does not set, and for every part of an employee who is gone), as "<column> <value>",
// amounts in thousands. The delete names them first.
QStringList LostTypedValues(const std::function<variant::Variant(const QString&)>& stored,
                            const std::function<variant::Variant(const QString&)>& anew, const QString& payType);
// What the clerk does so that the pay checks of period `code` pay their cards again:
// Generate Slip Gaji once more, which re-makes only the pay checks that do not match their
// cards (only what the cards give changes on them) and makes the pay checks of those left
// without one.
QString RemakeAdvice(const QString& code);

} // namespace cardstore
