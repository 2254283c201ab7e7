#pragma once
// The card store: what the attendance terminal and the desktop program do with an
// employee-day card, over the data layer, by the card rule (cardrule.h). It gathers a
// card's inputs (the employee, the shift plan, the shift table, the working day, the
// overtime order, the pay period's days), prices the stored cards of an employee's day,
// writes what changed, makes the generator's cards and takes the terminal's punches.
//
// It shows nothing: a punch returns a verdict (written, or refused and why, with the
// text to show) and a pricing the problems it met. A caller that holds a transaction ends
// it before it shows any of them.
//
//   cardstore::Inputs inputs(db);                       // one per run: it caches
//   const cardstore::PunchVerdict v = cardstore::ClockIn(inputs, {nip, sheet, now, false});
//   transaction ends ... if (!v.written) MsgBox(v.message);
//
// Every door of either program changes a card through a verb of this store (make, punch,
// set status, edit, move, delete), each ending with every employee-day it touched priced;
// a card and its clock-time row live and die together.
//
// A day is paid once: its price and meal go on the card the card rule names (CarrierOf),
// whatever sheet it is on: a card holding a typed day, else one holding the day under a
// leave status, else the first worked card, the main sheet's card first, then the further
// sheets' (T20261012-1, -2 ...) in id order. Amounts a supervisor typed (Origin Typed) stand
// against every later pricing until he changes them.
// How a card was made is kept in its Origin column (cardrule::Origin): the generator's card
// holds no punch of its own and takes the employee's real clock-in when it comes; a card a
// supervisor corrected (clock times or status set in the card editor, a typed punch, the
// desktop program's card screens) is not changed by a later real punch, which is refused.
// The remark (Keterangan) is the user's own text and decides nothing.

#include "cardrule.h"
#include "removal.h"

#include "ado/connection.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace cardstore {

using cardrule::Moment;

// ---- gathering ----------------------------------------------------------------------

struct Employee {
    cardrule::Employee pay;   // its periodDays is set per card
    QDate hired;              // invalid when not recorded
    bool known = false;       // the NIP names an employee
    QString nip;              // his NIP as table Employee holds it (empty when not known)
};

// The inputs of a card as the data file holds them. The shift table, the working day,
// the employees and the pay periods are read once and kept; plans and orders are read per
// card. One object per run (a long run reuses it); a short caller makes its own.
namespace detail {
struct PreloadedDays;
}

class Inputs {
public:
    explicit Inputs(ado::Connection& db);
    ~Inputs();
    // Not copied: it keeps a pointer into its own table of employees.
    Inputs(const Inputs&) = delete;
    Inputs& operator=(const Inputs&) = delete;
    ado::Connection& Db() { return m_db; }

    // The employee-days `days` (a NIP as given, a day) about to be priced one after another,
    // read at once: their employees, cards, plans, orders and paid pay checks, a statement
    // each for many days, kept in memory until the next Preload (none: nothing kept). What
    // those days are asked for is answered from it as the one-day reads would answer; a day's
    // cards once only (read again after, as its pricing may have written them); every other
    // day is read as always. For a batch of the queue's days, in the caller's transaction.
    void Preload(const std::vector<std::pair<QString, QDate>>& days);
    // What Preload read; none without it. The store's own.
    detail::PreloadedDays* Preloaded() { return m_batch.get(); }

    const std::vector<cardrule::Shift>& Shifts();
    const Employee& EmployeeOf(const QString& nip);
    // Days of the pay period that holds `day`, counted on the calendar; the month's days
    // when no period holds it.
    int PeriodDaysOf(const QDate& day);
    // The shift planned for employee `nip` on `day`: none without a plan or when its code
    // names no shift (`unknownCode` then gets the code).
    std::optional<cardrule::Shift> PlannedOf(const QString& nip, const QDate& day, QString* unknownCode = nullptr);
    // The working window of employee `nip` on `day` (cardrule::WindowOf over the plan).
    cardrule::Window WindowOf(const QString& nip, const QDate& day, std::optional<Moment> clockIn);
    // The working window on `day` of a day planned on `planned` (none: no shift planned). The
    // one place the working day's hours reach the rule: every door, job and price asks here.
    cardrule::Window WindowOn(const QDate& day, const std::optional<cardrule::Shift>& planned,
                              std::optional<Moment> clockIn);
    std::optional<cardrule::Order> OrderOf(const QString& nip, const QDate& day);

private:
    // JamAwal to JamAkhir from the system variables, 08:00 to 17:00 when unset (or stored as
    // text that names no time, which WorkingDayProblems names to the clerk).
    const cardrule::Shift& WorkingDay();

    struct Period {
        QDate first, last;
    };
    ado::Connection& m_db;
    std::optional<std::vector<cardrule::Shift>> m_shifts;
    std::optional<cardrule::Shift> m_workingDay;
    QHash<QString, Employee> m_employees;
    // The last employee asked for (a run asks for one several times in a row), by the NIP as given.
    QString m_lastNip;
    const Employee* m_last = nullptr;
    std::optional<std::vector<Period>> m_periods;
    QHash<qint64, int> m_periodDays;   // PeriodDaysOf's, by the Julian day
    std::unique_ptr<detail::PreloadedDays> m_batch;
};

// ---- stored cards -------------------------------------------------------------------

// A card's header and clock-time row as stored.
struct StoredCard {
    QString tcid, nip, status, remark;
    double normalHours = 0, otHours = 0, normalAmount = 0, otAmount = 0, meal = 0;
    bool hasDetail = false;
    std::optional<Moment> in, out, otIn, otOut;   // as stored; none when Null
    QString shiftCode;
    bool mealFlag = false;
    cardrule::Origin origin = cardrule::Origin::Punched;
    qint64 headerRow = 0, detailRow = 0;   // the rows' own ids as read; 0 when not read so
};

// The cards of employee `nip` (their NIP column) on `day`, every sheet of the day: the
// main sheet's first, then the further sheets' in id order.
std::vector<StoredCard> CardsOfDay(Inputs& inputs, const QString& nip, const QDate& day);
// The card with this id; none when it is not stored.
std::optional<StoredCard> CardOf(Inputs& inputs, const QString& tcid);
// The card of employee `nip` on sheet `sheet` (a day's sheet, perhaps with its extension),
// found by that sheet and his NIP: his card whatever id an earlier program left it under;
// none when he has none there.
std::optional<StoredCard> CardOnSheet(Inputs& inputs, const QString& sheet, const QString& nip);
// The id a card of id `tcid` has once it is employee `nip`'s: his card on the same sheet. A
// card's id always names its sheet and its employee, and is read with the NIP it was made
// with, `readWith` (the card's NIP as stored: cardrule::SheetOfCard); an id whose sheet cannot
// be read so stays as it is (a card an earlier program gave another employee on a further
// sheet), for the card tables' check to name.
QString CardIdOf(const QString& tcid, const QString& readWith, const QString& nip);
// The id of a card not stored yet, typed as `tcid` for employee `nip`: his card as it reads
// (T20260302-11001 for 1001), a sheet's id alone followed by his NIP (T20260302-1 for 1001:
// T20260302-11001), otherwise as CardIdOf reads it with his NIP.
QString NewCardId(const QString& tcid, const QString& nip);
// The id of a card made on sheet `sheet` (a day's sheet, perhaps with its extension) for the
// NIP a clerk typed: the sheet followed by the NIP it names (NipNamed), as table Employee
// holds it, whatever blanks and case it was typed with (" 90 " on T20261111-1:
// T20261111-190); the typed text without its blanks when it names no employee, for the one
// refusal to name. Reads in the caller's transaction.
QString CardIdOnSheet(Inputs& inputs, const QString& sheet, const QString& typed);

// The sheets and cards of the days `first` to `last`, every sheet of a day (its further
// sheets included) and every card on them, counted by their ids. What a pay period's
// delete leaves: its cards and sheets stay. Reads; errors reach the caller.
//
//   const DaysHeld held = cardstore::CardsOfDays(db, start, end);
//   if (held.cards > 0) ...   // ask before the period goes, no transaction open
struct DaysHeld {
    int sheets = 0;
    int cards = 0;
};
DaysHeld CardsOfDays(ado::Connection& db, const QDate& first, const QDate& last);

// Whether employee `nip`'s day `day` is paid: a pay check of his holds it by its own dates
// and no run that has not ended made it (cardrule::PaidDaySql, the one reading of a paid
// day). Every door, job and check of this store reads a paid day so, one day here and many
// days through PaidDaysSql. Reads in the caller's transaction; errors reach the caller.
bool DayPaid(ado::Connection& db, const QString& nip, const QDate& day);
// The same reading over a set of employee-days in the programs' SQL: a condition on the row
// whose NIP is the expression `nip` (as table Employee holds it) and whose day is `day`, an
// expression of a stored date at midnight. Served by the pay checks' index of an employee by
// their last day.
//   "insert into UpgradeReprice (NIP, Tanggal) select r.NIP, r.Tgl from (...) r where not "
//       + cardstore::PaidDaysSql("r.NIP", "r.Tgl")
QString PaidDaysSql(const QString& nip, const QString& day);
// The days from `first` to `last` that employee `nip`'s finished pay checks hold, by the same
// reading as DayPaid, asked once: his pay checks that reach those days are read in one
// statement (the paid reading's own conditions over the days' bounds), and each day is then
// tested against their dates. A job over many days of one employee (the generator) asks it
// once per employee and period. Reads in the caller's transaction; errors reach the caller.
//
//   const cardstore::PaidDays paid = cardstore::PaidDaysOf(db, "1006", start, end);
//   if (paid.Holds(day)) ...   // the day stays as it was paid
// What a finished pay check paid for one of an employee's days: the pay check, and its own
// record of the day (PaycheckDay) when it keeps its days: the day price, the meal, the
// overtime hours and amount and the card that carried the day, as it was made or last made
// again (a day of it without a record had no card: nothing). A pay check that keeps no day
// (none of its days had a card when it was made, or another tool wrote it) leaves `kept`
// false and the figures as the day's cards or its other days show them, when they do.
struct PaidFigures {
    QString number, period;   // the pay check holding the day; empty when the day is not paid
    std::optional<double> price, meal;
    bool kept = false;
    double otHours = 0, otAmount = 0;
    QString carrier;
    bool Paid() const { return !number.isEmpty(); }
};
// Keeps what the pay checks the condition `where` selects (on table Paycheck, alias p, its
// values `texts` bound as ?1, ?2, ...) paid for each of their days, from their employees'
// cards of their dates as they stand now, in place of what they kept before: one statement
// for all of them, whatever their days. The payroll run calls it when its pay checks are
// made (its batch) or made again, a pay check saved by hand when it is made. Runs in the
// caller's transaction; errors reach the caller. Gives the days kept.
//   cardstore::KeepPaidDays(db, "p.PayPeriod = ?1 AND p.RunUnfinished <> 0", {code});
long long KeepPaidDays(ado::Connection& db, const QString& where, const QStringList& texts);

class PaidDays {
public:
    bool Holds(const QDate& day) const;
    // What the pay check holding `day` paid for it (PaidFigures); not Paid() for a day not paid.
    PaidFigures On(const QDate& day) const;

private:
    friend PaidDays PaidDaysOf(ado::Connection& db, const QString& nip, const QDate& first, const QDate& last);
    QDate m_first;
    std::vector<bool> m_paid;   // from m_first on
    std::vector<int> m_check;   // from m_first on: the index in m_checks of the pay check holding the day, -1 none
    struct Check {
        PaidFigures figures;                     // number and period; kept when it keeps its days
        std::map<QDate, PaidFigures> days;       // its records of the days asked
    };
    std::vector<Check> m_checks;
};
// Also reads, in one more statement, what those pay checks kept for the days (On).
PaidDays PaidDaysOf(ado::Connection& db, const QString& nip, const QDate& first, const QDate& last);

// An employee's day as the generator reads it, in one read: his cards of the day (as
// CardsOfDay gives them) and whether the id of his card on the day's main sheet is taken
// by a card not among them (a card moved to another employee keeps its id).
struct DayCards {
    std::vector<StoredCard> cards;
    bool idTaken = false;
};
DayCards ReadDay(Inputs& inputs, const QString& nip, const QDate& day);
// The same for the employee-days `days` (NIPs as table Employee holds them) a job is about to
// work one after another, read at once: their inputs by Inputs::Preload (kept until the next
// Preload) and, a statement for many, the cards under their main sheet's ids that are
// another's. The i-th answer is the i-th day's. In the caller's transaction.
std::vector<DayCards> ReadDays(Inputs& inputs, const std::vector<std::pair<QString, QDate>>& days);

// ---- pricing --------------------------------------------------------------------------

struct Pricing {
    int written = 0;        // cards whose stored figures changed
    QStringList problems;   // cards that could not be worked out, in the user's words
    QStringList notes;      // cards worked out on the working day (a planned code unknown)
    QStringList told;       // for the user once the transaction is over: a pay check made already
                            // does not hold the change (GuardDayAgainstPayroll)
    int queued = 0;         // days left in the queue for the pricing of queued days (RuleInputSaved)
    long long queuedAfter = -1;  // of a few (QueuedAbove at most), left to be priced after the save: its
                                 // own are the ids after this (PriceSavedDays); -1 for none
    long long keptAfter = -1;   // one employee's reach kept whole by the save (RuleInputSaved): its rows
    int kept = 0;               // of table QueuedReach are the `kept` ids after this (PriceKeptReach)
    bool refused = false;   // the verb refused the change (problems say why) and wrote nothing
};

// Works out every card of employee `nip` on `day` by the card rule and writes those whose
// figures change; a card that cannot be worked out stays as it is and is named, a card of
// typed amounts stays as typed. The day's price and meal go on one card only (CarrierOf).
// Runs in the caller's transaction.
Pricing PriceDay(Inputs& inputs, const QString& nip, const QDate& day);
// The same over the cards of the day the caller has just read (CardsOfDay, ReadDay).
Pricing PriceDay(Inputs& inputs, const QString& nip, const QDate& day, const std::vector<StoredCard>& cards);
// The same with the employee's paid days read once for the job (PaidDaysOf over its days): no
// paid question asked for the day.
Pricing PriceDay(Inputs& inputs, const QString& nip, const QDate& day, const std::vector<StoredCard>& cards,
                 const PaidDays& paid);
// The same for the day and employee of card `tcid`: the employee its NIP column names, or
// the one its id names (cardrule::NipOfCard) when the column is empty; the column then takes
// his NIP as table Employee holds it (also over a NIP stored with blanks or in another case). A missing card, a card without a NIP and one whose NIP names no employee are
// problems, named, and nothing is written. The recalculation of a door: the payroll's guard
// is kept for the card's employee-day (as SupervisorSaved says).
Pricing PriceCardDay(Inputs& inputs, const QString& tcid);

// What a supervisor's save changed on a card, against what he read.
struct SupervisorChange {
    bool status = false;    // its status
    bool times = false;     // its clock times
    bool amounts = false;   // its amounts, typed
    bool priced = false;    // another field the rule reads (the meal flag)
};
// The one rule of a supervisor's correction, whatever the door (the desktop program's card
// records, the terminal's status column and card editor, a typed punch): a changed status,
// clock times or typed amounts make the card his correction (Origin Corrected, or Typed for
// typed amounts, which then stand against every later pricing until he changes them), and no
// later real punch changes it. The employee's day is worked out again (the day paid once);
// a change of another field the rule reads is only priced. A status the clock times do not
// bear is a problem, named, for the caller to refuse the save: it is never changed silently.
// Nothing is worked out for a card not stored or of no employee (the payroll counts none
// such). A card without its clock-time row gets one (its day, the meal flag set: the meal is
// the employee's right). The payroll's guard is kept for the card's employee-day: refused
// while its period's payroll runs (variant::VbError ErrCardRefused), told after its pay check
// exists. Runs in the caller's transaction.
Pricing SupervisorSaved(Inputs& inputs, const QString& tcid, const SupervisorChange& change);

// A supervisor's status on card `tcid`, or, when `tcid` is empty (the caller read the day
// without a card), a card made for the employee `nip` names (NipNamed, stored under his NIP
// as table Employee holds it) on the main sheet of `day` with its clock-time row. The card is then a supervisor's correction and the cards of the day are
// worked out (SupervisorSaved). A card `tcid` removed since the caller read it, or whose
// status is no longer `shown` (when given), is refused in `priced`'s problems ("Kartu ...
// sudah diubah program lain; buka lagi."), nothing written; so is a card of his made on the
// sheet, or given to him, since the caller read the day without one: the status was meant
// for a day without a card, not for the card he punched meanwhile. A card the one refusal
// refuses (CardRefusal) is refused with its words. Runs in the caller's transaction; gives
// back the card's id, and its pricing in `priced`.
QString SetStatus(Inputs& inputs, const QString& tcid, const QString& nip, const QDate& day, const QString& status,
                  Pricing& priced, const std::optional<QString>& shown = std::nullopt);

// What a supervisor edits of a card in the terminal's card editor.
struct CardFields {
    QString nip, status, remark;
    QDate day;
    std::optional<Moment> in, out;       // given when the clock times are ticked
    std::optional<Moment> otIn, otOut;   // the card's, as shown: the rule works them out, never typed
    double normalAmount = 0, otAmount = 0;
    bool mealFlag = false;
};

// A card as a supervisor writes it in the card editor: its rows (made when missing) take
// what he changed since the editor read the card, clock times with the hours they span, and
// the day is worked out in the same transaction. The overtime times and hours are the rule's
// (from the clock-out and the overtime order): shown, never written as given.
struct EditedCard : CardFields {
    QString tcid;
    // The editor's reading of the card: the fields as it showed them (clock times only those
    // the card had), and the card as stored then (none when there was none).
    struct Reading {
        CardFields shown;
        std::optional<StoredCard> read;
    };
    // None when the card was not read: then everything given counts as changed.
    std::optional<Reading> opened;
};

struct EditVerdict {
    bool written = false;
    QString message;                 // why it was refused, in the user's words
    QStringList told;                // for the user once the transaction is over (Pricing::told)
    std::optional<StoredCard> card;  // the card as it then stands
};

// Writes the card edited in the card editor. The NIP he typed is the employee's it names
// (NipNamed), stored under his NIP as table Employee holds it. A card given to another
// employee takes his id on its sheet, and a changed date moves the card to that day's sheet of the same number
// (MoveCard: both days priced and guarded; refused where he has a card there already);
// `card` of the verdict is under its new id. Only what the supervisor changed since the
// editor read it is written; a changed status, clock time or typed amount makes the card his
// correction, as SupervisorSaved says (a card he makes is his too), and the employee's day is
// worked out (for a changed meal flag as well). A card that another program changed meanwhile
// where he changed it too, or that was made or removed meanwhile, is refused ("Kartu ...
// sudah diubah program lain; buka lagi."); a change of another field by another program is
// kept. A card made, or given to another employee, is refused when that employee has a card
// on the sheet already (CardRefusal). A day that cannot be worked out is refused with
// its problems, and so is a status he typed that the clock times give otherwise (PC on a
// full day). Overtime times given other than the card's (any given, for a card not read)
// are refused ("Jam lembur kartu ... dihitung dari jam keluar dan perintah lembur; tidak
// bisa diketik."), nothing written. Runs in a savepoint of the caller's transaction: a refusal leaves nothing
// written. `card` of the verdict is the card as saved.
EditVerdict SaveEditedCard(Inputs& inputs, const EditedCard& card);
// What SaveEditedCard would store, worked out and undone: the card as it would stand, or
// the refusal. Writes nothing.
EditVerdict PriceEditedCard(Inputs& inputs, const EditedCard& card);

// ---- the doors' verbs ---------------------------------------------------------------
// Each runs in the caller's transaction (a door of the record library saves in one) and
// ends with every employee-day it touched priced. A card and its clock-time row
// (TimeCardDetail) live and die together.

// A card as a verb is about to store it.
struct CardToStore {
    enum class Punch { None, In, Out };
    QString tcid{};   // its id as it would stand
    QString nip{};    // its employee as it would stand
    QString self{};   // its id as stored now; empty for a card being made
    std::optional<QDate> date{};         // its date (Tanggal), when the verb writes one
    std::optional<Moment> in{}, out{};   // its clock times, when the verb writes them
    Punch punch = Punch::None;       // a real punch of the employee writes it
    // The amounts a supervisor typed (NormalAmount, OTAmount, TotalUangMakan), when the verb
    // writes them.
    std::optional<std::array<double, 3>> amounts{};
    const StoredCard* before = nullptr;   // the card as stored, for a punch
    const DayCards* read = nullptr;       // the employee's day as the caller has just read it
                                          // (ReadDay): his cards on the sheet are not read again
};
// The one refusal of a card as it would stand, which every verb asks before it writes, as a
// record's validate runs whatever door saves it; empty when the card may be stored:
// - its NIP names an employee, as typed (NipNamed: blanks around it and its case do not
//   count; the card is then that employee's, under his NIP as table Employee holds it):
//   "NIP N77 tidak ada di Daftar Karyawan.";
// - its id is its sheet followed by its NIP: "Kartu T20261110E01 bukan kartu NIP E02: id
//   kartu adalah lembarnya diikuti NIP-nya.";
// - no other card has its id and no second card of his is on the sheet (other than `self`):
//   "Kartu T20280124H416 untuk NIP H416 sudah ada di lembar ini.";
// - its date and clock-in lie on its id's day, its clock-out on that day or the next morning:
//   "Kartu T20271110E01: tanggal 09/11/2027 bukan hari kartunya (10/11/2027).";
// - a real punch does not undo a supervisor's correction: a card he corrected (Origin
//   Corrected or Typed) that holds clock times of its day or amounts he typed is refused
//   whatever its status ("Kartu T20271110E01 sudah dikoreksi supervisor, tidak bisa
//   absen."); only the clock-out of a card he left clocked in closes it. A status he set on
//   a day without clock times still takes the employee's clock-in.
// - an amount he typed is one a pay check can hold: none below 0, none beyond
//   variant::MostPayCheckAmount ("Kartu T20271110E01: Norm Amnt -75,000 ..."), in both
//   programs (TypedAmountsRefusal).
// Reads in the caller's transaction.
QString CardRefusal(Inputs& inputs, const CardToStore& card);
// The refusal of any change to stored card `card` (its fields, its clock-time row, a move, a
// delete) when its NIP names no employee any more but a pay check of his: a leaver's cards
// stay as his pay checks paid them ("Kartu T20260302L01 milik NIP L01, yang sudah tidak ada
// di Daftar Karyawan: ..."); empty for a card of an employee, without a NIP, or of a NIP no
// one was ever paid under (typed wrong, to be corrected). Every verb that changes a stored
// card asks it first. Reads in the caller's transaction.
QString LeaverCardRefusal(Inputs& inputs, const StoredCard& card);
// The refusal of the amounts typed on card `tcid` (NormalAmount, OTAmount, TotalUangMakan,
// named as the terminal's card editor names its boxes): empty when each is 0 or more and no
// more than a pay check holds.
QString TypedAmountsRefusal(const QString& tcid, const std::array<double, 3>& amounts);
// The refusal of a NIP that names no employee, the one a card's NIP meets, for every record
// that names an employee by NIP (an overtime order's line too): "NIP 9999 tidak ada di
// Daftar Karyawan."; empty for an employee's NIP. Reads in the caller's transaction.
QString UnknownNipRefusal(Inputs& inputs, const QString& nip);
// The NIP a clerk typed, read as the employee it names: blanks and tabs around it do not
// count, case follows the engine's rule (NOCASE), and the result is the employee's NIP as
// table Employee holds it; empty when it names no employee. Every door that stores a NIP
// stores this, never the text as typed. Reads in the caller's transaction.
//
//   const QString nip = cardstore::NipNamed(inputs, typed);
//   if (nip.isEmpty()) refuse(cardstore::UnknownNipRefusal(inputs, typed.trimmed()));
QString NipNamed(Inputs& inputs, const QString& typed);
// A card's clock-time row as a door that writes only that row would store it (the desktop
// program's clock-time screen).
struct ClockTimeRow {
    QString tcid;                    // its card's id
    bool made = false;               // a row the door makes, not one it read
    std::optional<QDate> date;       // its date (Tanggal), when the door writes one
    std::optional<Moment> in, out;   // its clock times, when the door writes them
};
// The one refusal of a clock-time row, over its card as it would stand; empty when the row
// may be stored. A row lives only with its card: "Kartu T20261211E01 belum ada: buat
// kartunya di Time Card Header dulu."; a row made where the card holds one already: "Kartu
// T20261211E01 untuk NIP E01 sudah ada di lembar ini."; then CardRefusal of the card with the
// row's date and clock times. Reads in the caller's transaction.
QString ClockTimeRowRefusal(Inputs& inputs, const ClockTimeRow& row);
// The card once of id `from` and employee `fromNip`, now stored as `to` (another employee,
// day or sheet; its header row is renamed when the caller has not): its clock-time row follows
// it (one left under `to` without a card gives way, or is taken over by a card without one),
// on another day with that day as its date and its clock times of the day it left (or the
// next morning) at the same times on its new day,
// what the supervisor changed in the same save is saved as SupervisorSaved says (a status the
// card's clock times do not bear is a problem), and the day it left is priced for `fromNip`.
// The payroll's guard is kept for both employee-days. A card the one refusal refuses as it
// would stand under `to` (CardRefusal: its NIP, its id, a second card of his on the sheet)
// is a problem, and nothing is written.
Pricing MoveCard(Inputs& inputs, const QString& from, const QString& fromNip, const QString& to,
                 const SupervisorChange& change = {});
// Deletes card `tcid` with its clock-time row and prices the remaining cards of its
// employee's day, under the payroll's guard of that day. A leaver's card (LeaverCardRefusal)
// is a problem, and nothing is deleted: the caller refuses.
Pricing DeleteCard(Inputs& inputs, const QString& tcid);

// An employee's day that a record the card rule reads names (a line of an overtime order, a
// row of the shift plan): its NIP and the day of its date, as the record stood before a save
// or stands after it.
struct OrderedDay {
    QString nip;
    QDate day;
};
// The door of a record the card rule reads beside the card: an overtime order and its lines
// (Inputs::OrderOf), a row of the shift plan (Inputs::PlannedOf). The caller has written or
// deleted them in its transaction, and gives every employee-day they named before the save
// and name after it. Each is priced (PriceDay) for the employee its NIP names (a NIP that
// names no employee pays no card), once however often it is given. Refused whole while a
// payroll run, the card generator or the pricing of queued days holds a period of such a day,
// whatever the change would do to it (GuardDayAgainstJobs). A day one of his pay checks holds (its own PeriodStart to PeriodEnd)
// keeps its price, as a shift's change keeps it (RuleInputSaved), and `told` says so when the
// change would give it other figures, with how to pay it: "Perubahan NIP H01 03/03/2026
// disimpan, tetapi slip gaji ... sudah dibuat: kartunya tetap dengan harga lama ...". Any
// other day whose cards change in what the payroll sums (status, hours, amounts, meal) is
// under the payroll's guard as a card door's card is, named by the first card that changed:
// refused while its period's payroll runs. Runs in the caller's transaction.
//
//   db transaction: write the line, then
//   const cardstore::Pricing priced = cardstore::OrderSaved(inputs, {{oldNip, oldDay}, {nip, day}});
//   after it: tell SavedWords(priced)
Pricing OrderSaved(Inputs& inputs, const std::vector<OrderedDay>& touched);
// The refusal of an overtime order's line of employee `nip` as it would be stored: a line is
// a window of time, its start and its end both given (Null, empty or a text that is no time
// is none) and not the same time of day:
//   "Baris lembur NIP H01: jam mulai (TimeIn) dan jam selesai (TimeOut) harus diisi."
//   "Baris lembur NIP H01: jam mulai dan jam selesai sama (00:00); lembur harus punya lama."
// A line without a NIP yet is refused alike, named "Baris lembur tanpa NIP": a NIP typed on
// it later must not find a time nobody typed. An order ending before it starts runs over
// midnight and is sound. Empty for a sound line.
QString OrderLineRefusal(const QString& nip, const variant::Variant& timeIn, const variant::Variant& timeOut);
// What a door of such a record tells once its transaction is over: the pay checks that do
// not hold the change (priced.told), then each card that could not be worked out again
// ("...; kartu tidak dihitung ulang"). None when there is nothing to tell.
QStringList SavedWords(const Pricing& priced);

// ---- the shift plan -----------------------------------------------------------------------

// The shift a code typed names: blanks and tabs around it do not count, nor its letter case
// (NOCASE); the result is its code as table Shift holds it, empty when it names no shift or
// is blank. Every door that stores a shift code stores this, never the text as typed.
QString ShiftNamed(Inputs& inputs, const QString& typed);
// The refusal of a shift code that names no shift: "Kode shift S9 tidak ada di Daftar
// Shift."; empty for a shift's code and for a blank one (no shift).
QString UnknownShiftRefusal(Inputs& inputs, const QString& typed);
// A row of the shift plan (table ShiftEmployee) as a door would store it: employee `nip`
// works shift `shiftCode` on the day of its date.
struct PlanRow {
    QString nip;
    QString shiftCode;
};
// The one refusal of a plan row, whatever door saves it: its NIP names an employee
// (UnknownNipRefusal), its shift code a shift or none (UnknownShiftRefusal). A row that may
// be stored comes back with his NIP as table Employee holds it and the shift's code as table
// Shift holds it (a blank NIP or code stays as typed). `field`, when given, gets the field
// refused ("NIP" or "ShiftCode"). Reads in the caller's transaction.
QString PlanRowRefusal(Inputs& inputs, PlanRow& row, QString* field = nullptr);
// The refusal of a plan row that would be a second one of employee `nip` (as table Employee
// holds it) on `day`: the card rule reads his day's first row only, so a further row would
// have no effect. It names the first: "NIP H01 sudah punya rencana shift S1 pada 02/03/2026
// (LineNumber 12). Ubah baris itu; satu karyawan satu baris per hari." `ownLine` is the row
// being saved (0 for a new one), which is not its own second. Empty when the day has no other
// row. Reads in the caller's transaction.
QString SecondPlanRowRefusal(Inputs& inputs, const QString& nip, const QDate& day, long long ownLine);
// What the terminal's plan grid answers for a code typed in a cell.
struct PlanVerdict {
    bool written = false;
    QString code;      // the code stored: the shift's as table Shift holds it
    QString message;   // why nothing was written (the one refusal, a payroll run going on)
    QStringList told;  // once written, what SavedWords tells
};
// The planned shift of employee `nip` on `day` set to the code typed: the first plan row of
// his day takes it (a row is made when he has none), after the one refusal of a plan row
// (PlanRowRefusal), and the day is priced at once (OrderSaved, under the payroll's guard: a
// run going on refuses it whole). Its own transaction, ended before it returns.
PlanVerdict SetPlannedShift(Inputs& inputs, const QString& nip, const QDate& day, const QString& code);

// ---- the records the rule reads beside the cards ---------------------------------------

// Every table the card rule reads beside the cards, with the columns it reads and the record
// class whose save or delete is its door, declared once: what Inputs gathers. A write of one
// of these columns goes through its record's save, which prices the employee-days it changes
// in its transaction whenever a declared column of its row changed, read from this list (the
// record library's priceddays::RuleColumnsChanged), never from a list of its own: a plan row
// and an overtime line by OrderSaved, a shift, the working day's hours, an employee's pay
// columns and hire date (HireDateSaved first) and a pay period's dates by RuleInputSaved.
//
// A table of named rows (one setting a row, as system_variable holds them) names the rows the
// rule reads as well, by the column that names a row: a row of another name is none of its
// inputs, and its save prices nothing. Its door prices the save or delete of a row whose name,
// as stored before or as saved, is declared (IsDeclaredRow), never by a list of its own.
// Each row is declared with what its value is, a time of day (stored as "HH:mm") or an
// amount, and apart from that with its reach, the days the rule reads it on: the working
// day's hours (read for the days no shift is planned on alone: its save prices those,
// IsWorkingDayVariable) or every day (its save prices every day). A value that is not of its
// kind is refused at its save (WorkingDayRefusal), and so is a second row of a declared name
// (WorkingDaySecondRowRefusal): the rule reads the first.
enum class RowKind { TimeOfDay, Amount };
enum class RowReach { WorkingDay, EveryDay };
struct DeclaredRow {
    QString name;
    RowKind kind;
    RowReach reach = RowReach::EveryDay;
    QString fallback = {};   // what the rule reads while the row is missing or names nothing
};
struct RuleRead {
    QString table;
    QStringList columns;
    QStringList doors;   // the record classes over the table (an owner's lines are saved through them)
    QString nameColumn = {};   // a table of named rows: the column that names a row
    std::vector<DeclaredRow> rows = {};   // and the rows the rule reads
};
const std::vector<RuleRead>& RuleReads();
// The declaration of row `name` (blanks around it and its case aside) of `table`; none for a
// row the rule does not read.
const DeclaredRow* DeclaredRowOf(const QString& table, const QString& name);
// Whether row `name` (blanks around it and its case aside) of `table` is one the rule reads:
// a name declared among the table's rows. False for a table whose rows are not declared by
// name (its doors price by its columns alone) and for an empty name.
bool IsDeclaredRow(const QString& table, const QString& name);
// For tests: row `name` of `table` (a table of named rows) declared as read by the rule too,
// while the object lives.
class DeclaredRowAdded {
public:
    DeclaredRowAdded(const QString& table, const QString& name, RowKind kind = RowKind::Amount,
                     RowReach reach = RowReach::EveryDay);
    ~DeclaredRowAdded();
    DeclaredRowAdded(const DeclaredRowAdded&) = delete;
    DeclaredRowAdded& operator=(const DeclaredRowAdded&) = delete;

private:
    QString m_table, m_name;
};
// For tests: while the object lives, Inputs::WindowOn reads system variable `name` too, on
// every day, planned or not, and the window it gives is `shape`'s answer to the window and
// the time of day the row names (none while it is missing or names no time): a setting read
// where the working day's hours are read, for a test of what its save prices.
class WindowReadAdded {
public:
    using Shape = std::function<cardrule::Window(const cardrule::Window&, std::optional<int> secondsOfDay)>;
    WindowReadAdded(const QString& name, Shape shape);
    ~WindowReadAdded();
    WindowReadAdded(const WindowReadAdded&) = delete;
    WindowReadAdded& operator=(const WindowReadAdded&) = delete;
};

// A time of day as a clerk types one for the working day's hours: "19:00", "19.00", "7:00 PM",
// "7.00 pm", "19:00:00", or the stored form of a time ("1899-12-30 19:00:00"); seconds after
// midnight, none for text that names no time ("abc"; "1900" and "19" are refused too: a clerk
// writes the hour and its minutes).
std::optional<int> TimeOfDayTyped(const QString& text);
// Whether system variable `name` is one of the working day's hours (JamAwal, JamAkhir): a row
// the rule reads declared with the working day's reach (RuleReads), whatever its kind.
bool IsWorkingDayVariable(const QString& name);
// The refusal of a value typed for a system variable the rule reads that is not what its
// declaration says: a time of day that names no time ("JamAkhir 'abc' bukan jam. Tulis jamnya
// seperti 17:00 atau 17.00."), an amount that is none (variant::AmountRefusal); empty for a
// value that reads, and for any other variable.
QString WorkingDayRefusal(const QString& name, const QString& text);
// The working day's hours (every row declared as a time of day) stored as text that names no
// time, in the clerk's words, for the desktop program to name where it names stale pay
// checks: such a day is priced on the default hours (its declared fallback, 08:00 or 17:00)
// until the value is mended. Empty when all read. Reads.
QStringList WorkingDayProblems(ado::Connection& db);

// A save of a record the card rule reads beside the cards: whose days it changes.
struct RuleInputChange {
    QString nip;    // one employee's days (his pay columns); empty: every employee's
    QString what;   // the record in the clerk's words ("Shift S1", "JamAkhir", "Gaji/tarif NIP 20233")
    // Which of those days the change can touch: every day with cards; the days planned on
    // the shifts `shifts` or whose cards name them, and the unplanned cards the rule may
    // place on a start of `starts` beside the starts `beside` (cardrule::ClockInsPlacedNear: a
    // shift's times, its start before and after the save; a new shift's or a deleted one's);
    // the days with cards whose plan names no shift of the table (the working day's hours).
    enum class Reach { Days, Shifts, WorkingDay };
    Reach reach = Reach::Days;
    QStringList shifts;
    // Of those, the days from the first to the last of each pair only, when given (a pay
    // period's dates changed: the days it held and holds).
    std::vector<std::pair<QDate, QDate>> spans = {};
    // The record is saved for the first time: no run has read it (the card generator reads
    // every employee and shift of its period once, for its run).
    bool made = false;
    // The starts of the shifts `shifts` (seconds after midnight) before and after the save.
    std::vector<int> starts = {};
    // The starts beside them as the rule reads them in the save's transaction (StartsBeside):
    // the working day's and every other shift's. An unplanned card is reached only where its
    // clock-in is no farther from one of `starts` than from these (cardrule::ClockInsPlacedNear);
    // none given: within two hours of one of `starts`.
    std::vector<int> beside = {};
};
// The starts, seconds after midnight, beside the shifts `shifts` as the card rule reads them
// (Inputs): the working day's (JamAwal) and every shift's whose code is none of `shifts`.
// Reads.
std::vector<int> StartsBeside(Inputs& inputs, const QStringList& shifts);
// A save whose days to price are more than this many queues them (table UpgradeReprice) for
// the pricing of queued days (PriceUpgradedDays), run after the save, instead of pricing
// them in its transaction.
constexpr int QueuedAbove = 300;
// The door of a shift, the working day's hours, an employee's pay columns and a pay period's
// dates. The caller has written the record in its transaction. The days it prices are the
// days of its reach on the open days: the days of every period holding an employee-day with a
// card or a plan row that is not paid (DayPaid: an advance, a hand-made pay check or a later
// hire's pay check closes nothing for anyone else), and the days after the last period; the
// history before, between and in wholly paid periods keeps its prices. Whether a period is
// wholly paid is read from its verdict kept in table PaidPeriod (paidverdicts.cpp: trusted
// only while the triggers that take it out stand whole), never judged here: a period without
// a trusted verdict is open for the days its change reaches (a wage his days, a shift the
// days that name it, a period its own dates), each employee's paid day kept by his own pay
// checks; JudgeBeforeSave, run before the save's transaction, has judged those the change
// reaches (KeepPaidVerdicts finds the others outside any save). A reach of more than
// QueuedAbove rows (counted up to one more, without reading the days) is kept whole, one row
// of table QueuedReach a span, and nothing of it read: the pricing of queued days, which the
// caller runs once its transaction is over (`queued`), puts its days in the queue a few at a
// time and prices them, each paid day keeping its price. A smaller one's days are found,
// joined with the paid reading (an employee's paid day keeps its price), by one statement that
// puts them in the queue (table UpgradeReprice), and priced here (PriceDay) and taken out.
// Refused whole while a run holds a period the change touches (variant::VbError
// ErrCardRefused, the run's words with "<what> tidak disimpan."): a payroll run a period
// holding a day it prices or keeps (the pricing of queued days, which reads the records afresh
// for each batch, goes on beside it); the card generator any period of its run, unless the record is new (`made`) and its reach holds no day of that period (a pay
// period's save: unless its dates hold none of that period's days). Its words for the clerk
// are read after the transaction (RuleInputWords). Runs in the caller's transaction.
//
//   db transaction: write the shift, then
//   const cardstore::Pricing priced = cardstore::RuleInputSaved(inputs, {QString(), "Shift S1", Reach::Shifts, {"S1"}});
//   after it: tell RuleInputWords(inputs, change) and SavedWords(priced); price the queue when priced.queued
Pricing RuleInputSaved(Inputs& inputs, const RuleInputChange& change);
// The words of the paid days a change saved by RuleInputSaved keeps, read once the save's
// transaction is over (its write lock holds none of their reads): the wholly paid periods
// holding days of its reach (the three newest, older ones named as "periode sebelumnya"):
// "Shift S1 disimpan. Periode 202602 sudah dibayar (slip gajinya sudah dibuat): kartunya tetap
// dengan harga lama dan tidak dihitung ulang."; and, by the period of their pay checks, the
// employees of the open days paid on days it would change (a few of those days priced in a
// savepoint that is undone): "Shift S1 disimpan. Slip gaji periode 202603 NIP H01 sudah
// dibuat: kartunya pada hari slip gaji itu tetap dengan harga lama dan tidak dihitung ulang.".
// `step` (0 of 0: nothing counted) is called between its reads, none of them long (those over
// every employee a slice of them at a time), so that the caller's window takes its events.
QStringList RuleInputWords(Inputs& inputs, const RuleInputChange& change, const std::function<bool(int, int)>& step = {});
// Before a save of a record the rule reads begins its transaction (none of the caller's
// open): whether each pay period its change reaches is wholly paid, judged where no verdict
// is kept (KeepPaidVerdicts' steps, one short transaction a period, other programs' writes
// going between them), the triggers that keep the verdicts made whole first where they are
// not (MendPaidVerdictTriggers), so that the save's write reads no paid period's days, in
// whatever state the verdicts were (emptied by an update, a VACUUM or an index another tool
// made, a trigger missing). A change of one employee's days judges nothing: the save reads
// his own pay checks, a few reads a period. The mend's words for the clerk, empty when the
// triggers stood; a judging stopped by the file being busy leaves those periods to the save,
// read as open. `step` is asked before each period (how many were gone through, of how many),
// as KeepPaidVerdicts' is: the program shows the work and takes its events there; false stops,
// the periods left read by the save as open.
QString JudgeBeforeSave(ado::Connection& db, const RuleInputChange& change,
                        const std::function<bool(int done, int total)>& step = {});
// Finds, for every pay period whose verdict is not kept yet (table PaidPeriod: after an
// update of the file, after its days were written, after the verdicts were emptied because a
// trigger that keeps them was missing, changed or added), whether it is wholly paid, and
// keeps it: one transaction a period, so that a save of a record the rule reads later reads
// it instead of the period's days. Nothing is kept while those triggers are not whole (see
// MendPaidVerdictTriggers). `step` is asked before each period with how many are done of how
// many; false stops (the rest waits for the next start; the saves meanwhile read those
// periods as open). Gives how many were judged.
int KeepPaidVerdicts(ado::Connection& db, const std::function<bool(int done, int total)>& step = {});
// Makes the triggers that keep the verdicts stand as the newest layout (db/schema.sql)
// declares them, by the layout module's one rule (ado::MendTriggersAwry: a missing or changed
// one made again as declared, one meddling beside them dropped), in one transaction that
// empties table PaidPeriod, so the verdicts are found again from none (KeepPaidVerdicts). The
// words for the clerk, the same the open of the file leaves: "Pemicu PaidPeriod_PlanMade di
// file data hilang atau berubah, jadi dibuat lagi; status periode yang sudah dibayar akan
// dihitung ulang."; empty when they stood whole. The desktop program's start, the work after
// a save that queued days and JudgeBeforeSave call it before judging.
QString MendPaidVerdictTriggers(ado::Connection& db);
// The refusal of a shift's delete while plan rows or cards of a period whose payroll is not
// made name it (blanks and case aside), naming the first of them: "Shift N1 tidak bisa
// dihapus: dipakai di rencana shift NIP H01 02/03/2026 ... dan kartu T20260302H01 ... pada
// periode yang belum dibayar. Ganti shift mereka dulu."; empty when none does.
QString ShiftDeleteRefusal(Inputs& inputs, const QString& code);

// The refusal of a system variable the rule reads named `name` (blanks around it aside) where
// a row before it holds that name already (the rule reads the first by id): "JamAkhir sudah
// ada di Sys Variable (id 2, nilai 17:00). Ubah baris itu; satu nama satu baris."; `ownId` is
// the row being saved (Null for a new one: every stored row is before it). Empty for any other
// variable, and for the first row of its name. Reads.
QString WorkingDaySecondRowRefusal(ado::Connection& db, const QString& name, const variant::Variant& ownId);

// The pay type (an employee's EmpType) a clerk typed, read as the code it names: the row of
// table employee_type it names, blanks around it and its case aside, as that table spells it;
// else one of the pay types the rule prices by (HRN, MGN, BLN); empty for a blank and for a
// code that names none. Every door that stores a pay type stores this. Reads.
QString PayTypeNamed(ado::Connection& db, const QString& typed);
// The refusal of a pay type that names no code: "Tipe karyawan (EmpType) 'XYZ' tidak ada di
// Daftar Employee Type. ..."; empty for a code and for a blank. Reads.
QString PayTypeRefusal(ado::Connection& db, const QString& typed);

// The door of employee `nip`'s days before his hire date, as table Employee holds it now (a
// hire date moved later, a pay check's delete that freed such days): his cards that Generate
// Data Absen made (Origin Generated) on the days from `first` to `last` (an invalid `first`:
// from his earliest card; an invalid `last`: to the day before his hire date) that lie before
// his hire date and that no finished pay check of his holds (DayPaid) are deleted with their
// clock-time rows (DeleteCard: under the payroll's guard of each day; a run holding one of
// them refuses the caller's change whole), so no run pays them; his other cards there (a
// punch, a supervisor's) stay. `told` names both, each text opened by `lead` (empty: "Tanggal
// masuk NIP N22 01/04/2026"): "...: 31 kartu buatan Generate Data Absen sebelum tanggal itu
// dihapus (01/03/2026 - 31/03/2026); Generate Slip Gaji tidak membayar hari-hari itu." and
// "NIP N22 punya kartu absen sebelum tanggal masuknya (01/04/2026) yang bukan buatan Generate
// Data Absen: T20260316N22. Kartu itu tidak dihapus; ...". Nothing for an employee not in the
// file, one without a hire date, or days all on or after it. Runs in the caller's
// transaction, after its own rows are written (a deleted pay check's days are then unpaid).
//   cardstore::Inputs inputs(db);
//   const cardstore::Pricing gone = cardstore::RemoveCardsBeforeHire(inputs, "N22", march1, march31);
// `named`, when given, the cards the clerk's question named (HireDateQuestion's): only those
// go; a card that appeared after it (the generator's, while the box showed) stays and is named.
Pricing RemoveCardsBeforeHire(Inputs& inputs, const QString& nip, const QDate& first, const QDate& last,
                              const QString& lead = QString(), const QStringList* named = nullptr);
// The door of an employee's hire date (table Employee as the caller has just written it): his
// cards before it go or stay as RemoveCardsBeforeHire says, over every day before it, opened
// by "Tanggal masuk NIP H10 15/03/2026 disimpan". A hire date moved later than `before` (his
// hire date as read before the save; invalid for none) past days a finished pay check of his
// holds names each such pay check: it and his cards there stay as paid, what its delete does
// (his generated cards before the hire date go with it) and what Generate Slip Gaji then pays
// ("Slip gaji P202603-N22 periode 202603 (01/03/2026 - 31/03/2026) NIP N22 sudah dibuat dan
// memegang hari sebelum tanggal masuknya (01/04/2026): slip itu dan 31 kartu absennya di
// hari-hari itu tetap seperti dibayar. Bila ia belum bekerja di hari-hari itu, hapus slip gaji
// ..."). A hire date moved earlier than `before`
// leaves the days between without the presence run's cards: the days of
// periods whose presence run was made (a period holding a card of Generate Data Absen) that
// hold no card of his are named in `told` per period, with what to run: "Tanggal masuk NIP
// H10 10/03/2026 disimpan, lebih awal dari sebelumnya (20/03/2026): 10 hari periode 202603
// belum punya kartu absen NIP H10, jadi belum dibayar: 10/03/2026 - 19/03/2026. Jalankan
// Generate Data Absen periode 202603 supaya kartunya dibuat (kartu yang sudah ada tidak
// diubah), sebelum Generate Slip Gaji.". A day without a card is no paid day, whatever a pay
// check's dates hold: a pay check of his holding such days is named too, for the run to make
// it again once the generator has made their cards. Nothing for an employee without a hire
// date. Runs in the caller's transaction.
// His cards before it go only with the clerk's Yes to HireDateQuestion (`answer`, asked
// first); without it they stay, told with their count and days, and the run pays them as they
// stand. A Yes naming the cards removes those alone.
Pricing HireDateSaved(Inputs& inputs, const QString& nip, const QDate& before = QDate(),
                      const RemovalAnswer& answer = RemovalAnswer());
// Employee `nip`'s cards on the days from `first` (invalid: his earliest card) to `last`
// (invalid: no end), and before his hire date `hired` where it is valid, in id order: their
// ids, those of them Generate Data Absen made (Origin Generated), and their days each once.
// `unpaidOnly`: only those on days no finished pay check of his holds (DayPaid). The one
// reading of the cards before a hire date that its questions, doors and words count. Reads.
struct CardsOnDays {
    QStringList ids;
    QStringList generated;
    std::vector<QDate> days;
};
CardsOnDays CardsOfDays(ado::Connection& db, const QString& nip, const QDate& first, const QDate& last,
                        const QDate& hired = QDate(), bool unpaidOnly = true);
// The question a hire date's save asks before it is saved (Cancel saves nothing, No the
// default keeps the cards and the run pays them, Yes takes them): employee `nip`'s cards
// before the hire date `hired` (typed, not yet saved) that no finished pay check of his
// holds, with their count and days: "NIP L02: 10 kartu sebelum tanggal masuk 20/03/2026 belum
// dibayar slip gaji: 01/03/2026 - 10/03/2026."; its one line names the cards a Yes takes.
// Not asked when there are none. Reads.
RemovalQuestion HireDateQuestion(ado::Connection& db, const QString& nip, const QDate& hired);
// The same words for employee `nip` just entered ("Karyawan baru NIP N05 disimpan (tanggal
// masuk 01/03/2026): 31 hari periode 202603 ..."), over the periods the next payroll run pays
// him in: from his hire date (or, without one, every period) on, newest first back to the
// first period paid before he came (a period with a finished pay check that does not hold
// his hire date), so a file's paid years are not read. Reads in the caller's transaction.
QStringList NewEmployeeSaved(Inputs& inputs, const QString& nip);

// ---- a pay check's delete -----------------------------------------------------------------

// A pay check as a delete takes it: its employee (EmployeeID) and its own days (PeriodStart
// to PeriodEnd).
struct PayCheckDays {
    QString nip;
    QDate first, last;
    QString number;   // its PaycheckNo, for the words
    QString period;   // its PayPeriod
    // The clerk's answer to the delete's question (PayCheckDeleteQuestions): a Yes takes his
    // cards before his hire date on its days with it (those it named alone, when it named
    // them: a card that appeared after it stays, named), and a deleted employee's cards that
    // it alone paid. Without it they stay.
    RemovalAnswer answer;
};
// What a pay check's delete asks the clerk before it marks the pay checks `pays` deleted, in
// the order asked: `noRun` then `beforeHire`, each a line per pay check it asks of (its index
// in `pays`), not asked when it names none; a later question's answer is the one its pay
// checks take. `noRun`: those no run will make again once deleted (their employee no longer
// in the file, or one the period's next run does not pay), naming what goes with them: "Slip
// gaji 202603-0036 (NIP N99): NIP N99 sudah tidak ada di Daftar Karyawan; 16 kartu absennya
// di hari-hari slip itu (16/03/2026 - 31/03/2026) ikut dihapus"; No deletes nothing.
// `beforeHire`: those paying cards of their employee before his hire date as it stands (an
// earlier employment under the same NIP, or a hire date typed wrong): "Slip gaji 202603-0021
// (NIP L01): 31 kartu sebelum tanggal masuknya (01/06/2026): 01/03/2026 - 31/03/2026", each
// line naming the cards a Yes takes; No, the default, keeps the cards and the run pays them,
// Cancel deletes nothing. Reads.
struct PayCheckDeleteAsks {
    RemovalQuestion noRun, beforeHire;
};
PayCheckDeleteAsks PayCheckDeleteQuestions(ado::Connection& db, const std::vector<PayCheckDays>& pays);
// The door of a pay check's delete (a clerk's on Daftar Slip Gaji, a DeleteList; the caller has
// deleted the rows in its transaction). A pay check of a run that has not ended paid nothing
// and is not given here. The days of the employee's cards that a deleted pay check held and
// that no pay check of his holds now (cardrule::PaidDaySql) are unpaid again: each is priced on
// today's records (PriceDay), so the pay check made again pays today's price. A few
// (QueuedAbove at most, counted up to one more) are found and put in the queue by a few
// statements over every deleted pay check, each employee-day once, and priced here; more (a
// whole period's pay checks at once) are kept as the pay checks' spans in table QueuedReach,
// a row a span of up to 2,000 employees and none of their days read, and read a few days at
// a time by the pricing of queued days (`queued`), which the caller runs once its
// transaction is over; the payroll of their periods is refused meanwhile (QueuedDaysRefusal).
// The runs are asked once per period the days lie in. Refused whole while a run holds a period of such a day
// (variant::VbError ErrCardRefused, the run's words with "Hapus slip gaji ... tidak
// disimpan."). The pay check of a leaver (a NIP table Employee no longer holds) that alone pays
// cards of his is refused whole: no run can pay those days again ("Slip gaji 2603-L01 (NIP L01)
// tidak bisa dihapus: NIP L01 sudah tidak ada di Daftar Karyawan, dan kartu absennya
// T20260302L01 ... hanya dibayar slip gaji ini."). Runs in the caller's transaction.
//
//   db transaction: delete the pay check, then
//   const cardstore::Pricing priced = cardstore::PayChecksDeleted(inputs, {{"P01", first, last}});
//   after it: tell SavedWords(priced); price the queue when priced.queued
Pricing PayChecksDeleted(Inputs& inputs, const std::vector<PayCheckDays>& deleted);
// What the next payroll run pays for the days deleted pay checks freed (those no pay check of
// the employee pays now), per employee in NIP order: his days, and their overtime and meal as
// his cards now price them beside his wage as the run pays it (his cards' wage for staff paid
// by their cards, his GP once per deleted pay check for monthly staff). Read once the delete
// is over and its queued days are priced, outside its write lock.
// FreedDaysRepriced words the difference with what the deleted pay checks paid (`pay` the sum
// of their Salary, WageOverTime and TMakan, read from their own rows before they went).
struct FreedPay {
    QString nip;
    int days = 0;
    double pay = 0;
};
std::vector<FreedPay> FreedDaysPay(ado::Connection& db, const std::vector<PayCheckDays>& deleted);
// For the clerk, once the delete is over: the employees whose freed days the next run pays
// otherwise than their deleted pay checks paid (`paid`, by NIP), each with his days and the
// figure before and after ("NIP 003: 30 hari, 3,000,000 -> 3,300,000"), a few named and the
// rest summed in one line; empty when none changed.
QString FreedDaysRepriced(const std::vector<FreedPay>& paid, const std::vector<FreedPay>& freed);

// ---- the card tables' rules ----------------------------------------------------------

// Every breach of the card tables' rules in the file, in the clerk's words (none when
// sound): a card's id is its sheet followed by its NIP; a card and its clock-time row live
// together; one card per employee per sheet; a card's NIP names an employee (or a leaver
// whose day is paid: DayPaid); a day's price and meal are paid once; a card's
// date (its clock-time row's Tanggal) is its id's day.
QStringList CheckCardTables(ado::Connection& db);
// What the upgrades of the file left for the clerk, whichever program made them: the cards
// they could not give their employee's id (an earlier program gave them another employee, or
// mended them from a wrong reading, and the id was taken), each as "T20260311H01 (NIP M02)"
// in the order the upgrade named them, the other rows it found wrong, each in the clerk's
// words with what to do (an overtime line without its times, a second plan row of a day),
// the pay checks they could not give their employee's NIP because he has another pay check
// of the period, each as "2603151430 periode 202603 (NIP b50 )", the NIP as stored between
// brackets, the copy of the file made before the upgrade, and the last notice read. The file
// keeps it until ClearUpgradeNotice: the desktop program's start shows it, with no
// transaction open, then clears it.
struct UpgradeNotice {
    QStringList cards;
    QStringList notes;
    QStringList payChecks;
    QString backup;
    long long last = 0;
};
UpgradeNotice ReadUpgradeNotice(ado::Connection& db);
// Removes the notice read (and every earlier one): it has been shown.
void ClearUpgradeNotice(ado::Connection& db, const UpgradeNotice& notice);
// What the pricing of the days an upgrade queued leaves for the clerk.
struct UpgradePricing {
    QStringList problems;   // cards that could not be worked out, in the clerk's words
    QStringList told;       // per paid period: the pay checks its priced days no longer match, and what to run
    int left = 0;           // days still queued: their period held by another run, or the pricing stopped
    QString leftWhy;        // why, in the clerk's words (the run that held it)
};
// The number of employee-days a long job (the pricing of queued days, the card generator)
// writes in its next transaction: one flush of the disk for many days, while a punch at the
// gate never waits long for a batch. The first batch takes 64 days; after each, twice as many
// (8,192 at most) when it took under half of 200 ms, half as many (1 at least) when over 200 ms.
class BatchPace {
public:
    int Days() const { return m_days; }
    // The batch just written took `ms` milliseconds.
    void Took(qint64 ms);

private:
    int m_days = 64;
};

// How the pricing shows its work, called with no transaction open. `step`: after each batch,
// the days done of all; false stops the pricing (the rest stays queued). `wait`: the days of
// a period another run holds (a payroll run, the generator) wait for it, told why; true once
// it has waited a moment (the period is tried again), false to leave them queued.
struct PricingPace {
    std::function<bool(int done, int total)> step;
    std::function<bool(const QString& why)> wait;
    // Before each step that reads a few days of a reach a save kept whole (table QueuedReach)
    // and each part of the queue read: false stops the reading of the reaches there, the days
    // read priced and the rest kept for the next pricing.
    std::function<bool()> going;
};
// Prices again the employee-days whose inputs an upgrade of the file changed (a card's, an
// overtime line's or a plan row's NIP read as the employee it names, an overtime line without
// a window, a shift's code) as every door prices:
// each pay period the days lie in is held for the pricing (RunLock::Job::Pricing), so no
// payroll run or generator of it goes on beside it (one that starts meanwhile is refused
// with the pricing's words, and one that goes on already is waited for: its days are priced
// after it); the days are written in batches, each one transaction that prices its days and
// forgets them (a pricing cut off leaves the rest queued, whole days only); a paid period
// whose pay checks the priced days no longer match is named with them and what to run. The
// desktop program's start runs it, with no transaction open, before it shows the notice;
// errors reach the caller, the batch under way undone.
UpgradePricing PriceUpgradedDays(ado::Connection& db, const PricingPace& pace = {});
// The days a save queued and left to be priced once its transaction is over (a few of them:
// RuleInputSaved's `queued` with `queuedAfter`), the ids after `after` up to `last`, priced
// (PriceDay, each paid day keeping its price) and taken out of the queue in one short
// transaction of their own, without the pricing's hold of their periods: a save meanwhile is
// never refused for them, and a payroll run of their period is refused while they wait
// (QueuedDaysRefusal). With no transaction open.
Pricing PriceSavedDays(ado::Connection& db, long long after, long long last);
// The reach one employee's save kept whole (RuleInputSaved's `keptAfter` and `kept`) put in the
// queue a few days at a time (his cards only) and those days priced as PriceSavedDays prices
// a save's few: his history read after the save, each paid day keeping its price. What a stop
// leaves stays kept for the next pricing; what another program's pricing finished meanwhile
// is gone (the queue gives no id twice, so the ids name his rows or none). With no
// transaction open.
Pricing PriceKeptReach(ado::Connection& db, long long keptAfter, int kept);
// The refusal of a payroll run of period `code` (days `first` to `last`) while days of it wait
// in the queue of days to price (an upgrade's, or a save's above QueuedAbove days): "Periode
// 202603 masih punya 1200 hari kartu absen yang menunggu dihitung ulang ..."; empty when none
// does. Reads.
QString QueuedDaysRefusal(ado::Connection& db, const QString& code, const QDate& first, const QDate& last);

// ---- the generator's cards --------------------------------------------------------------

// A card the generator makes on a day without any card of the employee: times of day
// put on the day (a clock-out before the clock-in is the next morning), the status given.
struct NewCard {
    QString nip;
    QDate day;
    int timeIn = 0, timeOut = 0;
    QString shiftCode, status;
};
// Writes the card on the day's main sheet, of origin Generated and with the figures the card
// rule gives it as the day's first card, when the day has no card of the employee on any
// sheet (a day worked on a further sheet is not made absent on the main one), the card's id
// is not taken (a card moved to another employee keeps its id) and the one refusal of a card
// as it would stand passes (CardRefusal). Runs in the caller's
// transaction; a card the rule does not price keeps the shift code given, as the shift it
// names (ShiftNamed) when it names one; true when it wrote the card, and then, when given,
// `priced` its pricing
// (a card the rule prices on the working day for an unknown planned code is noted).
bool MakeCard(Inputs& inputs, const NewCard& card, Pricing* priced = nullptr);
// The same over the employee's day the caller has just read (ReadDay).
bool MakeCard(Inputs& inputs, const NewCard& card, const DayCards& read, Pricing* priced = nullptr);
// The same with the employee's paid days read once for the job (PaidDaysOf over its days): a
// card made on a paid day takes what the pay check paid for it.
bool MakeCard(Inputs& inputs, const NewCard& card, const DayCards& read, const PaidDays& paid, Pricing* priced = nullptr);

// ---- punches ----------------------------------------------------------------------------

struct Punch {
    QString nip;
    QString sheet;   // the sheet shown at the terminal (perhaps with an extension)
    Moment at = 0;   // the moment Enter was pressed, or the supervisor's typed time on the sheet's day
    bool typed = false;   // a supervisor's correction on the sheet's day
};

struct PunchVerdict {
    bool written = false;
    QString card;      // the card written or refused
    QString message;   // why it was refused; what went wrong in its pricing when written
};

// A clock-in: on the sheet of the punch's day (a dialog left open across midnight books on
// the new day), or on the sheet shown when the time was typed; the card is the employee's the
// NIP names (NipNamed), under his NIP as table Employee holds it. Refused for a NIP that names
// no employee (a terminal login of nobody on the payroll), on a card clocked in or worked
// that holds a real clock-in already, and, unless typed, on a card a supervisor corrected
// that holds clock times of the day or whose amounts he typed, whatever its status
// (CardRefusal): the card stays as he left it. On a day a finished pay check of his holds
// (DayPaid) a card that carried a day price or a meal keeps them: the day keeps the price it
// was paid with. Its own transaction, ended before it returns.
PunchVerdict ClockIn(Inputs& inputs, const Punch& punch);
// A clock-out belongs to the sheet it is punched on: the sheet of the punch's day (the sheet
// shown, or the day's sheet for a dialog left open across midnight). It closes the employee's
// open card there or, after a night shift, on the sheet of the same number of the day before
// (the latest clock-in), else replaces the clock-out of his worked card of the day there
// clocked in before the punch. When the punch's sheet holds no clock-in of his own (no card, or only the generator's
// default times), it closes his open card of the day before on whatever sheet he clocked in,
// within 16 hours: a night worker on T20260302-1 clocks out on T20260303 once the terminal
// has turned to the new day's main sheet. A closed card of another sheet is never changed by
// it. While his own clock-in of the day waits open on another sheet, it closes only an open
// card: it neither completes a card whose clock-in he did not make (the generator's) nor
// replaces a clock-out, and is refused naming the sheet of his clock-in ("Belum isi absen
// masuk.\nAtau beda lembaran: absen masuk di lembar T20260302-1.\nHubungi petugas absen
// sekarang.!!!"). On a typed correction the card of the sheet shown, where a time before its
// clock-in is the next morning. Refused for a NIP that names no employee, without a clock-in
// on those sheets ("Belum isi absen masuk.\nAtau beda lembaran.\nHubungi petugas absen
// sekarang.!!!"), after more than 16 hours and, unless typed, on a card a supervisor
// corrected (CardRefusal), also when his status took the day's card off the clock (an A over
// a worked day). The card is priced; on a day a finished pay check of his holds (DayPaid),
// every card of the day keeps the day price and meal it carried when the punch came, and only
// what the clock-out adds (its hours, the overtime of a late one, at the overtime rate as the
// employee's record holds it now) is priced: the pay check then no longer matches its cards
// and is named by the finder of stale pay checks (StalePayChecks) for the clerk's re-make, a
// raise given since never reaching the paid day's price. Its own transaction, ended before it
// returns.
PunchVerdict ClockOut(Inputs& inputs, const Punch& punch);
// The time a supervisor is offered for a punch on the sheet `sheet`: the window's start
// for a clock-in; for a clock-out the end of the window the card's clock-in gives.
Moment OfferedTime(Inputs& inputs, const QString& nip, const QString& sheet, bool clockIn);

} // namespace cardstore
