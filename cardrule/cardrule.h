#pragma once
// The rule of an employee-day card, the one both the attendance terminal and the desktop
// program (its generator, its card screens, the record library) follow: the ids of
// sheets and cards, what a card's status means, the day's price by employee type, the
// working window of a card, how long after its clock-in it may be clocked out, its hours
// and overtime, and its amounts.
//
// Plain functions over plain values: the card store (cardstore.h) reads the card, the
// employee, the shift plan, the shift table and the overtime order from the database and
// stores what PriceCard gives back; the record library reads statuses by them.
//
//   const cardrule::Window w = cardrule::WindowOf(day, planned, shifts, workingDay, in);
//   const cardrule::Priced p = cardrule::PriceCard(card, w, order, pay);
//   if (p.outcome == cardrule::Outcome::Priced) ... store p ...
//
// Times are wall-clock moments (no time zone): seconds from 30 December 1899 00:00, the
// day the date serials count from.

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

struct sqlite3;

namespace cardrule {

// ---- moments ------------------------------------------------------------------------

using Moment = long long;
constexpr Moment kDaySeconds = 86400;

Moment MomentOf(const QDate& day, int secondsOfDay = 0);
// The date and time of `wall` as they read, whatever its time zone.
Moment MomentOf(const QDateTime& wall);
// The moment as a local date-time with the same date and time of day.
QDateTime DateTimeOf(Moment m);
QDate DayOf(Moment m);
int SecondsOfDay(Moment m);
// What a card without overtime carries as its overtime stamps: 1 January 1900 00:00.
Moment NoStamp();

// ---- ids ------------------------------------------------------------------------------

// A day's sheet: "T" + the day as yyyymmdd (T20240514); with an extension, a further sheet
// of the day: "-" + the extension follows (T20240514-2). An empty extension is the day's sheet.
QString SheetId(const QDate& day);
QString SheetId(const QDate& day, const QString& extension);
// The card of employee `nip` on a sheet (of any extension): the sheet id followed by the NIP.
QString CardId(const QString& sheetId, const QString& nip);
QString CardId(const QDate& day, const QString& nip);
// A character of an id as text, or a byte of it as the engine holds it (UTF-8): the first
// nine of a sheet's or card's id are the same either way whenever they are a day's.
inline char16_t IdUnitAt(QStringView id, qsizetype i)
{
    return id[i].unicode();
}
inline char16_t IdUnitAt(QByteArrayView id, qsizetype i)
{
    return static_cast<unsigned char>(id[i]);
}

// The day a sheet or card id names: "T" + yyyymmdd, then perhaps "-" + an extension or the
// NIP ("T20261214", "T20261214-2", "T20261214E01"). Invalid when it names no day of the
// calendar (T20261131, T2026).
QDate DayOfId(const QString& id);
// The same of an id as the engine holds it (UTF-8).
QDate DayOfId(QByteArrayView id);
// True for a sheet id the terminal can show: a day of the calendar, perhaps followed by "-"
// and an extension.
bool IsSheetId(const QString& id);
// True for a card (or sheet) of a further sheet of its day: "T20240514-2" + NIP.
bool IsExtensionId(const QString& id);
// An id is read with its NIP, never split by guessing from its characters: an extension and
// a NIP can both be digits (T20260302-11001 is 1001's card on T20260302-1, and 1's card on
// T20260302-1100). Texts compare without case, as the card tables do.
//
// True when `id` is the card of `nip` on a sheet of its day, extensions included: the id is
// a sheet id followed by the NIP.
bool IsCardOf(const QString& id, const QString& nip);
// The sheet of a card of id `id` whose NIP is `nip`: the id without the NIP it ends with
// (T20260302-11001 of 1001: T20260302-1). A card whose id does not end with its NIP (an
// earlier program gave it to another employee under the old employee's id) is on the day's
// sheet when no extension follows the day (T20260311H01 of M02: T20260311); on a further
// sheet it names none (T20260312-1H01 of M02: empty), nor does an id of no day.
QString SheetOfCard(const QString& id, const QString& nip);
// The NIP of a card: its NIP column, trimmed; for a card whose column is empty, the NIP its
// id names on the day's sheet, what follows the day (T20271012E001: E001). A card of a
// further sheet without its NIP column has none (T20271012-1E001: empty): its extension
// and a NIP cannot be told apart; it is the card of no employee, as the payroll reads it.
QString NipOfCard(const QString& id, const QString& nipColumn);
// One order of an employee's cards of one day, stated here once and used wherever one card
// stands for the day or the day's cards are counted in turn (the terminal's browser row, the
// payroll's day counters, the attendance summary, the stale pay-check finder): the main
// sheet's card first, then the further sheets' by their number (T20260305H05,
// T20260305-1H05, T20260305-2H05, T20260305-10H05); an extension that is no number comes
// after those, by its text. Each card is read with its own NIP.
//
// The card's rank among the day's sheets: 0 for the day's sheet, the extension's number for
// a further sheet, and kNoNumberRank for an extension that is no number or a card whose
// sheet cannot be read.
constexpr long long kNoNumberRank = 1LL << 40;
long long SheetRank(const QString& id, const QString& nip);
// True when the card `a` (of NIP `aNip`) comes before `b` (of `bNip`) among one day's cards.
bool ComesFirstInDay(const QString& a, const QString& aNip, const QString& b, const QString& bNip);
// Registers the reading and building of ids above for SQL on an open database:
// card_sheet(tcid, nip) (SheetOfCard; Null for none), card_of(tcid, nip) (IsCardOf: 1 or 0),
// card_id(sheet, nip) (CardId; Null for a Null sheet) and card_day(tcid, days) (the midnight
// `days` days after DayOfId's day, as a date is stored; Null for none), and the reading of a
// paid day below, day_paid(nip, day) (1 or 0; `day` a stored date or "yyyy-MM-dd"); an engine
// code.
// The upgrade of a file's layout reads and builds card ids and reads paid days through them:
// linking the card rule sets them for it (ado::SetUpgradeFunctions).
int RegisterIdFunctions(sqlite3* db);

// ---- a paid day ---------------------------------------------------------------------------

// An employee's day is paid when a pay check of his holds it by its own dates (PeriodStart to
// PeriodEnd, whatever Daftar Periode says of its period now) and no payroll run that has not
// ended made it (its RunUnfinished is not set). Nothing else decides it: not a count of a
// period's pay checks, not another employee's pay check, not a pay check's number. A paid day
// keeps the figures it was paid with; every other day is priced on today's records.
//
// The reading as an SQL condition, the one text every reader uses (the card store's one day
// and many days, the doors, the jobs, and through day_paid the upgrade's steps): `nip` an SQL
// expression of the NIP as table Employee holds it, `day` of the day as "yyyy-MM-dd" text or
// a stored date of that day at midnight, `dayAfter` of the next day as "yyyy-MM-dd". Served
// by the pay checks' index of an employee by their last day (Paycheck_Paid). Plain
// comparisons only, so it reads alike in the programs' dialect and in the engine's own.
//   "select NIP from Employee e where " + cardrule::PaidDaySql("e.NIP", "?", "?")
QString PaidDaySql(const QString& nip, const QString& day, const QString& dayAfter);
// The same reading's pay checks over a span of days, for a reader that tests many days of one
// employee against their dates (PeriodStart, PeriodEnd) at once: the source after FROM of his
// finished pay checks (alias `paid`) that hold a day from `first` to the day before
// `dayAfterLast`; a day is paid when one of them has PeriodEnd >= the day and PeriodStart < the
// next day, compared as the stored texts compare.
//   "select paid.PeriodStart, paid.PeriodEnd from " + cardrule::PaidChecksSql("?", "?", "?")
QString PaidChecksSql(const QString& nip, const QString& first, const QString& dayAfterLast);
// The condition that the pay check `alias` (a Paycheck row) pays days at all: no run that has
// not ended made it. Every read of a period's or an employee's pay checks as paid asks it.
QString FinishedPayCheckSql(const QString& alias);

// ---- how a card was made ----------------------------------------------------------------

// Kept in the card's Origin column; the remark (Keterangan) is the user's own text.
enum class Origin {
    Generated,   // made by the generator, no punch of its own: the first real clock-in takes it
    Punched,     // an employee's real punch: a second clock-in is refused
    Corrected,   // clock times or status a supervisor set: no real punch changes it
    Typed,       // a correction whose amounts the supervisor typed: they stand against every
                 // later pricing until he changes them
};
// The column's text ("Generated", "Punched", "Corrected", "Typed"), and back: a text it does not
// name (an empty column) reads as Punched.
QString OriginText(Origin origin);
Origin OriginOf(const QString& text);
// True when a real punch may write over the card's clock times, clocked in or worked as the
// card is: only on the generator's own card. A card clocked in (IN) by a real punch is
// closed by the real clock-out all the same; this is the rule for the times it holds.
bool YieldsToPunch(Origin origin);
// True for a supervisor's correction (Corrected or Typed): no real punch changes it.
bool IsCorrection(Origin origin);

// ---- statuses ---------------------------------------------------------------------------

inline const QString StatusOut = QStringLiteral("OUT");   // clocked in and out
inline const QString StatusEarly = QStringLiteral("PC");  // left early
inline const QString StatusIn = QStringLiteral("IN");     // clocked in, not out yet
inline const QString StatusAbsent = QStringLiteral("A");  // absent

// Statuses are read without regard to case or surrounding blanks: a status as the rule
// reads it (" out" is "OUT").
QString Canonical(const QString& status);
// Worked: OUT, OU and PC, the only statuses that carry hours and pay.
bool IsWorked(const QString& status);
// Still at work: IN (clocked in, never out).
bool IsAtWork(const QString& status);
// Absent: A and ALPHA; such a card carries nothing.
bool IsAbsent(const QString& status);
// A leave: any other status given (IJINP, SKK, SDSK ...); not an empty one.
bool IsLeave(const QString& status);

// ---- the day's price ------------------------------------------------------------------

// Daily (HRN) and weekly (MGN) staff are paid by their cards: the pay check's salary is
// the sum of the cards' day prices. Every other type is paid its monthly base wage.
bool PaidByCards(const QString& empType);
// The price of a worked day: HRN the base wage, MGN a seventh of it, any other type the
// base wage over the days of the pay period; whole rupiah, a half to the even neighbour.
double DayPrice(const QString& empType, double baseWage, int periodDays);
// Days from `first` to `last`, both counted.
int DaysOf(const QDate& first, const QDate& last);

// ---- the working window ---------------------------------------------------------------

// A shift code with its times of day (seconds after midnight); an end not after its start
// lies on the next day.
struct Shift {
    QString code;
    int start = 0;
    int end = 0;
};

struct Window {
    Moment start = 0;
    Moment end = 0;
    QString code;   // the shift used; empty for the working day (JamAwal to JamAkhir)
};

// The shift planned for the card's day (a shift of exactly the planned code; nullptr
// without a plan or when the planned code names no shift) gives the window on that day.
// Otherwise the working day `workingDay` (its code empty) or the shift of `shifts`
// (in table order) whose start lies nearest the clock-in, within two hours; a tie goes to
// the working day, then to the first shift; nothing within two hours (or no clock-in):
// the working day.
Window WindowOf(const QDate& day, const Shift* planned, const std::vector<Shift>& shifts, const Shift& workingDay,
                std::optional<Moment> clockIn);

// How far from a start WindowOf places an unplanned clock-in on it: two hours, both ends in.
constexpr int kPlacedWithinSeconds = 2 * 3600;

// Times of day, seconds after midnight, from `from` to `to`, both in.
struct TimesOfDay {
    int from = 0;
    int to = 0;
};

// The clock-ins, as times of day, that WindowOf may place on a start of `start` (on the
// clock-in's own day, the day before or the day after) beside the starts `others` (the working
// day's and the other shifts'): those within kPlacedWithinSeconds of it and no farther from it
// than from any other start (up to the midpoint between them, over midnight too; a clock-in
// on the midpoint, a tie, is in the ranges of both, and a start equal to it bounds nothing),
// in one range or two where it reaches over midnight. A shift added, deleted, or with its
// start moved from one time to another changes the window of no unplanned card whose clock-in
// (on the card's own day) lies outside the ranges of its starts before and after beside the
// other starts; a shift whose end alone changed, of no unplanned card outside the ranges of
// its start. Without `others`, the ranges of a start alone: two hours each side.
std::vector<TimesOfDay> ClockInsPlacedNear(int start, const std::vector<int>& others = {});

// ---- clock times ------------------------------------------------------------------------

// A clock time as the card tables keep it, read on the card's day: none only for a missing
// one (Null); a time on 30 December 1899 is a time of day, put on the card's day, whatever
// time it is (00:00 is midnight and 12:00 noon, as typed: no time a clerk can type is
// none); a full date-time stays as it is.
std::optional<Moment> ClockTime(std::optional<Moment> stored, const QDate& day);
// A clock-out that reads earlier than the clock-in on the same day, on a window over
// midnight, is the next morning.
std::optional<Moment> ClockOutOnWindow(std::optional<Moment> in, std::optional<Moment> out, const Window& window);

// The longest time from a clock-in to its clock-out: a double shift with its overtime.
constexpr Moment kLongestShiftSeconds = 16 * 3600;
// True when a clock-out at `out` closes a card clocked in at `in`: not before it and at
// most 16 hours after it.
bool WithinOneShift(Moment in, Moment out);

// ---- hours and amounts ----------------------------------------------------------------

// A duration as decimal hours to 4 places (1 h 30 is 1.5), in single precision as the
// card tables keep hours; never below 0.
double DecimalHours(long long seconds);
// The whole hours of a duration (1 h 59 is 1); never below 0.
int WholeHours(long long seconds);

// An overtime order line of the card's employee and day: its times of day. An order that
// ends before it starts runs over midnight (22:00-01:00 is 3 hours); one whose times are
// equal, or a line without its times (read as 0 and 0), orders no overtime: 0 hours.
struct Order {
    int start = 0;
    int end = 0;
};

struct Card {
    QString status;
    std::optional<Moment> in, out;   // the clock times; none when not punched
    bool mealFlag = false;           // BeriUangMakan
    bool firstOfDay = true;          // false on the day's further worked cards: the day's price and
                                     // meal are paid once, on the card CarrierOf names (any sheet)
};

struct Employee {
    QString type;   // EmpType
    double baseWage = 0, rateOT = 0, meal = 0;
    int periodDays = 30;   // days of the pay period that holds the card's day
};

enum class Outcome {
    Priced,                  // store what the fields below say
    LeftAsIs,                // a status the rule does not price (IN, leave codes): store nothing
    ClockOutBeforeClockIn,   // cannot be worked out: store nothing, tell the user
    ClockTimesOutOfRange,    // clock times over 32767 hours apart: store nothing, tell the user
};

struct Priced {
    Outcome outcome = Outcome::LeftAsIs;
    QString status;
    double normalHours = 0;
    int overtimeHours = 0;
    std::optional<Moment> otStart, otEnd;   // the overtime worked; none without overtime
    double normalAmount = 0, otAmount = 0, meal = 0;
    bool mealFlag = false;
    QString shiftCode;
};

// The card worked out on its window, with the order line of its day when there is one.
Priced PriceCard(const Card& card, const Window& window, const std::optional<Order>& order, const Employee& emp);

// ---- the day ------------------------------------------------------------------------------

// A card of an employee's day as stored, for the day's decision: its status, whether its
// amounts are a supervisor's typed ones (Origin Typed), and the day price and meal it holds.
struct DayCard {
    QString status;
    bool typed = false;
    double price = 0, meal = 0;
    double otHours = 0, otAmount = 0;   // the overtime it holds
};
// The card of the day (in the day's order: the main sheet's first, then the further sheets')
// that carries the day's price and meal; -1 for none. A day is paid once, whatever its cards'
// statuses and sheets: a card whose typed amounts hold a price or meal carries it first; else
// a card that holds them under a status the rule leaves as it is (a leave given on a priced
// card); else the first worked card. Every other card is priced without them.
int CarrierOf(const std::vector<DayCard>& cards);

// A leave day (a status the rule does not work out and that is neither absent nor still open:
// IJINP, SKK, SDSK ...) on the card that carries the day (CarrierOf): a leave holding a day
// price is a paid leave day and is paid the day price of the employee as he is paid now (his
// pay type and wage, DayPrice), as his worked days are, never the figure of the pay type or
// wage he had when the leave was given; one holding none is an unpaid leave and stays so. Its
// meal likewise: the employee's meal where it holds one and its meal flag is ticked, else
// none. A leave day works no overtime: whatever overtime the card held when it was a worked
// day, its hours and amount are none (paid or unpaid leave alike). None for any other status.
//   const auto leave = LeaveDay({"IJINP", false, 100000, 0}, true, emp);   // emp HRN 150,000: 150,000
struct LeaveFigures {
    double price = 0, meal = 0;
    double otHours = 0, otAmount = 0;
};
std::optional<LeaveFigures> LeaveDay(const DayCard& held, bool mealFlag, const Employee& emp);

} // namespace cardrule
