#pragma once
// The card store's own helpers, shared by its files (gathering, stored cards and pricing,
// the doors' verbs, the generator's cards, punches). Not for callers outside the store.

#include "cardstore.h"
#include "payrollguard.h"

#include "ado/recordset.h"
#include "variant/variant.h"

#include <QSet>
#include <QStringView>
#include <functional>
#include <limits>
#include <unordered_map>

struct sqlite3_stmt;

namespace cardstore::detail {

using variant::Variant;

// ---- field values ---------------------------------------------------------------------

QString TextOf(const Variant& v);
double NumberOf(const Variant& v);
bool FlagOf(const Variant& v);
// A date-time field as a moment; none when Null, empty or unreadable.
std::optional<Moment> MomentOfField(const Variant& v);
Variant FieldOf(Moment m);
Variant FieldOf(const std::optional<Moment>& m);
// True when a date-time field holds a time: not Null, empty or unreadable. (The value for
// no date, 12:00 on 30 December 1899, is noon: a time of day alone is stored on that day.)
bool HasTimeOfDay(const Variant& v);
int TimeOfDay(const Variant& v);
// The day of a date column of a statement's row, read straight from the engine; none when
// Null or unreadable.
std::optional<QDate> StoredDayAt(sqlite3_stmt* st, int column);
// The rows of a query, each as its values.
std::vector<std::vector<Variant>> Rows(ado::Connection& db, const QString& sql, const ado::Parameters& params = {});
// A time of day from a system variable ("08:00"), or `fallback` when it is not set or names
// no time (WorkingDayProblems names it).
int SettingTime(ado::Connection& db, const QString& name, int fallback);
// Stored figures as the card tables keep them, compared with what the rule gives.
bool Same(double a, double b);
// The select of a stored card's columns, as CardOfRow reads them; a "where" follows it.
const QString& CardColumns();
StoredCard CardOfRow(const std::vector<Variant>& r);
QString DayText(const QDate& day);
// Days in order as the clerk reads them: each run of days that follow one another as "first -
// last", a lone day alone, joined by ", ".
QString DayRuns(const std::vector<QDate>& days);
QString TimeText(Moment m);
Variant OriginField(cardrule::Origin origin);
// A card the employee is clocked in on, or has worked.
bool IsClockedIn(const QString& status);
// Writes what the rule gives for a card whose figures differ from the stored ones.
bool Write(ado::Connection& db, const StoredCard& card, const std::optional<Moment>& in, const std::optional<Moment>& out,
           const cardrule::Priced& p);
// True when a clock-time row is stored under `tcid` without a card (header) of that id.
bool LoneDetail(ado::Connection& db, const QString& tcid);
// Deletes the clock-time row stored under `tcid` when no card (header) of that id holds it,
// in one statement, without reading it first.
void DropLoneDetail(ado::Connection& db, const QString& tcid);

// The id of the last day in the queue of days to price (table UpgradeReprice), 0 when it is
// empty: the days a save puts in the queue after reading it are the save's own.
long long LastQueued(ado::Connection& db);
// The id of the last reach kept whole (table QueuedReach), 0 when none is.
long long LastKept(ado::Connection& db);
// How many rows the statement `sql` gives, counted as they come up to `most` and no further
// (a reach's or a delete's size, found without reading the rest of its days).
long long RowsUpTo(ado::Connection& db, const QString& sql, const ado::Parameters& params, long long most);
// The days queued after `after` up to `last` (a save's own, LastQueued read before it queued
// them), priced here (PriceDay, each employee-day once; a NIP table Employee does not hold is
// passed over) and taken out of the queue. Runs in the caller's transaction.
Pricing PriceQueuedHere(Inputs& inputs, long long after, long long last = std::numeric_limits<long long>::max());

// The reach of a save kept whole (table QueuedReach: a save whose change reaches more than
// QueuedAbove days) put in the queue of days to price, oldest first, a few days at a time:
// each step one short transaction that queues the unpaid days of its days (as the save would
// have) and moves the row on, so a punch or another clerk's save goes between two steps, and a
// program stopped meanwhile leaves the rest kept for the next pricing. Outside any
// transaction of the caller; `going`, asked before each step, stops it with false. Gives how
// many days it queued. With `ids`, the rows of those ids only (after the first, up to the
// second: a save's own, the queue giving no id twice); with `price`, each step's queued days
// (their ids after `after` up to `last`) are priced by it in the step's transaction.
long long ExpandKeptReach(ado::Connection& db, const std::function<bool()>& going = {},
                          std::pair<long long, long long> ids = {0, std::numeric_limits<long long>::max()},
                          const std::function<void(long long after, long long last)>& price = {});
// The unpaid days of the reaches kept whole (table QueuedReach), read without the queue: each
// reach a few days at a time as ExpandKeptReach steps (`going`, asked before each step, stops
// the reading with false), with how far each reach was read. Reads only; MarkKeptRead takes
// the days read from their reaches once they are priced.
struct KeptDays {
    struct Reach {
        Variant id;
        QDate to;      // read up to this day (not included)
        bool whole;    // read to its end
    };
    std::vector<Reach> reaches;
    // The NIP as table Employee holds it, the day; a day two parts of a reach give (planned
    // on a shift and carded on it), twice.
    std::vector<std::pair<QString, QDate>> days;
};
KeptDays ReadKeptReaches(ado::Connection& db, const std::function<bool()>& going);
// Takes the days `read` from their reaches: a reach read whole removed, the others moved on
// past what was read. Runs in the caller's transaction.
void MarkKeptRead(ado::Connection& db, const KeptDays& read);
// Keeps the days with cards of the employees `nips` (a few thousand at most) from `first` to
// `last` as one reach kept whole, put in the queue by ExpandKeptReach like a save's: the days
// deleted pay checks paid, found and queued after the delete. Runs in the caller's transaction.
void KeepCardDays(ado::Connection& db, const QStringList& nips, const QDate& first, const QDate& last);
// How many unpaid days of the days `first` to `last` the reaches kept whole still hold: days
// waiting to be priced as surely as those in the queue. Reads.
long long KeptReachDays(ado::Connection& db, const QDate& first, const QDate& last);

// ---- a batch of days read at once -----------------------------------------------------

// A NIP as the card tables' NIP columns compare it (NOCASE: ASCII letters without case).
QString NoCaseKey(const QString& nip);
// "?, ?, ..." for `count` values, padded to one of a few lengths so that few statements are
// prepared; Padded fills the padding with the last value again (an IN list holds it twice).
QString Placeholders(int count);
ado::Parameters Padded(ado::Parameters values);

// A NIP hashed and compared as the card tables' NIP columns compare it (NOCASE: ASCII letters
// without case), asked with the text as given: no key is made for a lookup.
struct NoCaseHash {
    using is_transparent = void;
    size_t operator()(QStringView text) const noexcept;
};
struct NoCaseSame {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept;
};

// What Inputs::Preload read for a batch of employee-days, by the employee's NIP as the
// columns compare it and the day.
class PreloadedDays {
public:
    struct Day {
        bool read = false;       // its cards, plans and orders read (its NIP as table Employee holds it)
        int group = -1;          // the statements that read them (ReadDays)
        bool cardsTaken = false;   // its cards given once (TakePreloadedCards)
        std::vector<StoredCard> cards;
        std::optional<QString> plan;   // the first plan row's shift code
        std::optional<std::optional<cardrule::Order>> order;   // the first order line's
        bool paidRead = false;   // read for its pay checks (by the NIP without blanks)
        int paidGroup = -1;
        std::optional<PaidDay> paid;   // the first finished pay check holding the day
    };

    // The day of `nip` on `day`, made when it is not there yet.
    Day& Add(const QString& nip, const QDate& day);
    // The day of `nip` on `day`; none when nothing was read for it.
    Day* Find(QStringView nip, const QDate& day);

private:
    struct KeyHash {
        size_t operator()(const std::pair<qint64, qint64>& key) const noexcept
        {
            return std::hash<qint64>()(key.first * 1000003 + key.second);
        }
    };
    std::unordered_map<QString, qint64, NoCaseHash, NoCaseSame> m_employees;   // a number for each NIP
    std::unordered_map<std::pair<qint64, qint64>, Day, KeyHash> m_days;   // by that number and the Julian day
};

// The cards of a day Preload read, taken (a second ask reads them as stored); none for a day
// it did not read.
std::optional<std::vector<StoredCard>> TakePreloadedCards(Inputs& inputs, const QString& nip, const QDate& day);
// PaidDayOf, from what Preload read for a day it read.
PaidDay PaidDayOf(Inputs& inputs, const QString& nip, const QDate& day);

// ---- stored cards ---------------------------------------------------------------------

// The employee of a stored card: its NIP column, or the NIP its id ends with when the
// column is empty.
QString NipOf(const StoredCard& card);
// The NIP a text typed names (NipNamed); the text without its blanks when it names no
// employee, for the one refusal to name it.
QString NipOrTyped(Inputs& inputs, const QString& typed);
// True when the card's clock-in is a punch on `day` that a real punch may not write over.
bool HasRealClockIn(const StoredCard& card, const QDate& day);
// True when the card holds a clock-in on `day` or a clock-out: times a punch would replace.
bool HoldsClockTimes(const StoredCard& card, const QDate& day);

// ---- pricing --------------------------------------------------------------------------

// What the cards of an employee's day are priced with, read once for all of them.
struct Day {
    QString nip;
    QDate day;
    cardrule::Employee pay;
    std::optional<cardrule::Shift> planned;
    QString unknownCode;                                // a planned code that names no shift
    std::optional<std::optional<cardrule::Order>> order;   // read when a worked card needs it
};

Day GatherDay(Inputs& inputs, const QString& nip, const QDate& day);

struct CardPrice {
    cardrule::Card card;   // the clock times as the rule read them
    cardrule::Priced priced;
};

// The note on a day priced with the working day for a planned code that names no shift.
QString UnknownCodeNote(const QString& nip, const QDate& day, const QString& code);
// One card of the day worked out by the card rule; `first` when it is the day's first
// worked card, which carries the day's price and meal.
CardPrice PriceOf(Inputs& inputs, Day& d, const StoredCard& stored, bool first);
// The refusal of a status a supervisor gave that the card's clock times do not bear.
QString StatusRefusal(const StoredCard& card, const QString& given);
// PriceCardDay of the stored card `card` of id `tcid`; a paid day keeps `paid` when given
// (what the day's cards carried before a card came to it from another day or employee).
using PaidBase = PaidFigures;
Pricing PriceDayOfCard(Inputs& inputs, const QString& tcid, const StoredCard& card, const PaidBase* paid = nullptr);
// The words on employee `nip`'s finished pay checks that hold days before his hire date
// `hired` (and on or after `from`, when valid: his hire date before it moved later): each of
// the first three named with what stays (the slip and his cards there, as paid), what a
// delete of it does and what Generate Slip Gaji then pays; how many more, after them. Reads.
QStringList PaidBeforeHire(ado::Connection& db, const QString& nip, const QDate& hired, const QDate& from);

// What a finished pay check of his paid for employee `nip`'s day `day` (DayPaid, the one
// reading): the pay check, and what it kept for the day (PaidFigures) when it keeps its days;
// else the day price and meal read from the day's cards `cards` as they stood before the
// change (the card that carried them), else from the price and meal the same pay check's
// other days carry (a card deleted, set absent or never made); none where nothing in the file
// shows them any longer. Nothing for a day not paid.
PaidBase PaidBaseOf(Inputs& inputs, const QString& nip, const QDate& day, const std::vector<StoredCard>& cards);
// What the finished pay check holding employee `nip`'s day `day` kept for it (PaidFigures,
// `kept` false when it keeps no day), read in two short statements. Not Paid() for a day not paid.
PaidBase KeptPaidOf(ado::Connection& db, const QString& nip, const QDate& day);
// The day price and meal of the card carrying a paid day (`price`, `meal` as today's rule
// gives them): where the rule pays one, the figure as paid; where it pays none (absent, an
// unpaid leave, an unticked meal), none. A figure the file no longer shows stays today's and
// `words` name it, for the clerk. Nothing changes on a day not paid.
// A pay check that keeps its days (PaidFigures::kept) keeps each figure it paid wherever
// `pays` (asked only where today's figure is 0) says the rule pays one on the card at all: a
// wage or meal of 0 today takes nothing it paid away; where the pay check paid none, the
// figure is today's.
struct RulePays {
    bool price = false, meal = false;
};
void KeepPaid(const PaidBase& base, const QString& nip, const QDate& day, double& price, double& meal, QStringList& words,
              const std::function<RulePays()>& pays = {});
// The overtime amount of a paid day whose worked cards hold `hours` of overtime priced at
// `amount` today: the hours the pay check paid keep the amount it paid, hours beyond them are
// today's (their share of `amount`), and fewer hours lose theirs at the paid rate (the paid
// amount over the paid hours); `amount` itself where the pay check paid no overtime or keeps
// no days.
double KeptOvertime(const PaidBase& paid, double hours, double amount);
// The employee's pay with a wage and a meal wherever his are 0: asked of the rule, whether it
// pays a card a day price or a meal at all, whatever they are today (KeepPaid's `pays`).
cardrule::Employee PayingPay(cardrule::Employee pay);
// PriceDay of the cards `cards` of the day, a paid day keeping the base `paid` (KeepPaid);
// what the change did to a paid day's figures (from `before`, the day's cards before it, or
// `cards`) is told, with its pay check.
Pricing PriceDayKeeping(Inputs& inputs, const QString& nip, const QDate& day, const std::vector<StoredCard>& cards,
                        const PaidBase& paid, const std::vector<StoredCard>* before = nullptr);
// PriceDay on today's records as though no pay check held the day: what a change would give
// a paid day, priced only to be undone.
Pricing PriceDayOnToday(Inputs& inputs, const QString& nip, const QDate& day);
// An amount as the clerk's words show it: whole rupiah, thousands by commas (1,155,996).
QString RupiahText(double amount);

} // namespace cardstore::detail
