#include "storeinternal.h"

#include "ado/recordset.h"
#include "ado/transaction.h"
#include "variant/variant.h"

#include <QLocale>
#include <algorithm>

namespace cardstore {

using variant::Variant;
using namespace detail;

// ---- punches ----------------------------------------------------------------------------

namespace {

// The texts of the punch's refusals, as the terminal shows them.
const QString NoClockInMessage =
    QStringLiteral("Belum isi absen masuk.\nAtau beda lembaran.\nHubungi petugas absen sekarang.!!!");
const QString TwiceMessage = QStringLiteral("Tidak bisa absen dua kali.");

// The refusal of a clock-out whose clock-in waits on another sheet: the sheet is named.
QString OtherSheetMessage(const QString& sheet)
{
    return QStringLiteral("Belum isi absen masuk.\nAtau beda lembaran: absen masuk di lembar %1.\n"
                          "Hubungi petugas absen sekarang.!!!")
        .arg(sheet);
}

struct Candidate {
    StoredCard card;
    Moment in = 0;
};

// What a real clock-out finds: the card it closes, and the sheet of the day where his own
// clock-in waits open on another sheet than the punch's (empty when none).
struct Closing {
    std::optional<Candidate> card;
    QString openSheet;
};

// The sheet a punch of `day` is on: the sheet shown when it is of that day, else the day's
// sheet (a dialog left open across midnight books on the new day).
QString SheetOfPunch(const Punch& punch, const QDate& day)
{
    return cardrule::DayOfId(punch.sheet) == day ? punch.sheet : cardrule::SheetId(day);
}

// The sheets a real clock-out may close a card on whatever else the employee holds: the
// sheet of the punch, and for a night shift the sheet of the same number of the day before,
// or the sheet shown when it is that day's (a dialog left open across midnight).
QStringList SheetsOfClockOut(const Punch& punch)
{
    const QDate today = cardrule::DayOf(punch.at);
    const QString sheet = SheetOfPunch(punch, today);
    QStringList sheets{sheet, cardrule::SheetId(today.addDays(-1)) + sheet.mid(9)};
    if (cardrule::DayOfId(punch.sheet) == today.addDays(-1))
        sheets << punch.sheet;
    return sheets;
}

QString SheetOf(const StoredCard& card)
{
    return cardrule::SheetOfCard(card.tcid, NipOf(card));
}

// True when stored card `card` is on one of `sheets`.
bool OnSheets(const StoredCard& card, const QStringList& sheets)
{
    return sheets.contains(SheetOf(card), Qt::CaseInsensitive);
}

// The card a real clock-out closes, of employee `nip` at `punch.at`:
// - his open card (clocked in, not out) on the sheets of the clock-out (SheetsOfClockOut),
//   the latest clock-in first;
// - when the punch's sheet holds no clock-in of his own (none, or only the generator's
//   default times), his open card of the day before on any sheet, clocked in by him within
//   one shift of the punch: a night worker whose terminal turned to the new day's main sheet
//   at midnight;
// - else his worked card of the day on the punch's sheet clocked in before the punch, whose
//   clock-out it replaces.
// A closed card of another sheet is never his punch's. While his own clock-in of the day
// waits open on another sheet, the clock-out closes only an open card: it neither completes
// the generator's card nor replaces a clock-out, and names that sheet.
Closing ClosingOf(Inputs& inputs, const QString& nip, const Punch& punch)
{
    Closing found;
    const QDate today = cardrule::DayOf(punch.at);
    const QDate yesterday = today.addDays(-1);
    const QStringList sheets = SheetsOfClockOut(punch);
    const QStringList punchSheet{sheets.front()};
    const std::vector<StoredCard> todays = CardsOfDay(inputs, nip, today);
    const bool ownOnSheet = std::any_of(todays.begin(), todays.end(), [&](const StoredCard& card) {
        return card.hasDetail && OnSheets(card, punchSheet) && HasRealClockIn(card, today);
    });
    const std::vector<StoredCard> yesterdays = CardsOfDay(inputs, nip, yesterday);
    std::optional<Candidate> open, closedToday;
    Moment openElsewhere = 0;
    for (const auto& [day, cards] : {std::pair{yesterday, &yesterdays}, std::pair{today, &todays}}) {
        for (const StoredCard& card : *cards) {
            const std::optional<Moment> in = card.hasDetail ? cardrule::ClockTime(card.in, day) : std::nullopt;
            if (!in)
                continue;
            const bool onSheets = OnSheets(card, sheets);
            if (cardrule::IsAtWork(card.status)) {
                const bool nightBefore = day == yesterday && !ownOnSheet && HasRealClockIn(card, day)
                    && cardrule::WithinOneShift(*in, punch.at);
                if ((onSheets || nightBefore) && (!open || *in > open->in))
                    open = Candidate{card, *in};
                else if (!onSheets && day == today && HasRealClockIn(card, day) && *in > openElsewhere) {
                    openElsewhere = *in;
                    found.openSheet = SheetOf(card);
                }
            } else if (cardrule::IsWorked(card.status) && day == today && OnSheets(card, punchSheet) && *in < punch.at
                       && (!closedToday || *in > closedToday->in)) {
                // A second clock-out on today's card of the punch's sheet replaces the first;
                // never one before the card's clock-in (the generator's 08:00 at 07:20).
                closedToday = Candidate{card, *in};
            }
        }
    }
    found.card = open ? open : closedToday;
    if (found.card && !found.openSheet.isEmpty()
        && (!cardrule::IsAtWork(found.card->card.status) || cardrule::YieldsToPunch(found.card->card.origin)))
        found.card.reset();
    return found;
}

// The card a clock-out closes (see ClockOut); none, with the sheet his clock-in waits on
// when it is another, when there is none.
Closing CardToClose(Inputs& inputs, const Punch& punch)
{
    const QString nip = NipOrTyped(inputs, punch.nip);
    if (!punch.typed)
        return ClosingOf(inputs, nip, punch);
    const std::optional<StoredCard> card = CardOnSheet(inputs, punch.sheet, nip);
    const QDate day = cardrule::DayOfId(punch.sheet);
    if (!card || !card->hasDetail || !IsClockedIn(card->status))
        return {};
    const std::optional<Moment> in = cardrule::ClockTime(card->in, day);
    if (!in)
        return {};
    return {Candidate{*card, *in}, QString()};
}

// Why a clock-out finds no card to close: an NIP of no employee, a day a supervisor's
// correction took off the clock (an A over a worked day) on the punch's sheet, his clock-in
// waiting on another sheet (named), else no clock-in on it.
QString NoCardToClose(Inputs& inputs, const Punch& punch, const QString& openSheet)
{
    const QString nip = NipOrTyped(inputs, punch.nip);
    const QDate day = punch.typed ? cardrule::DayOfId(punch.sheet) : cardrule::DayOf(punch.at);
    if (!inputs.EmployeeOf(nip).known)
        return CardRefusal(inputs, CardToStore{.tcid = cardrule::CardId(day, nip), .nip = nip});
    if (!punch.typed)
        for (const StoredCard& card : CardsOfDay(inputs, nip, day))
            if (cardrule::IsCorrection(card.origin) && OnSheets(card, {SheetOfPunch(punch, day)}))
                if (QString why = CardRefusal(inputs, CardToStore{.tcid = card.tcid, .nip = NipOf(card), .self = card.tcid,
                                                                  .punch = CardToStore::Punch::Out, .before = &card});
                    !why.isEmpty())
                    return why;
    return openSheet.isEmpty() ? NoClockInMessage : OtherSheetMessage(openSheet);
}

QString TooLongMessage(const QString& card, Moment in)
{
    return QStringLiteral("Kartu ") + card + QStringLiteral(" (masuk ")
        + QLocale(QLocale::English, QLocale::UnitedStates).toString(cardrule::DateTimeOf(in), QStringLiteral("dd-MMM-yyyy HH:mm"))
        + QStringLiteral(") belum absen keluar.\nLebih dari 16 jam: hubungi petugas absen untuk koreksi.");
}

} // namespace

PunchVerdict ClockIn(Inputs& inputs, const Punch& punch)
{
    const QString nip = NipOrTyped(inputs, punch.nip);
    // The punch goes to the sheet of its own day, unless the time was typed for the sheet shown.
    const QDate day = punch.typed ? cardrule::DayOfId(punch.sheet) : cardrule::DayOf(punch.at);
    const QString sheet = SheetOfPunch(punch, day);
    PunchVerdict verdict;
    verdict.card = cardrule::CardId(sheet, nip);
    ado::Connection& db = inputs.Db();
    // The check and the writes hold the write lock together: a punch on another terminal or a
    // save in the desktop program comes before or after, never between.
    ado::Transaction transaction(db);
    // His card of the sheet, by the sheet and his NIP.
    const std::optional<StoredCard> card = CardOnSheet(inputs, sheet, nip);
    if (card) {
        verdict.card = card->tcid;
    } else if (const std::optional<StoredCard> other = CardOf(inputs, verdict.card);
               other && !cardrule::IsCardOf(other->tcid, NipOf(*other))) {
        // A card an earlier program gave another employee under this id, which the file's
        // upgrade could not rename: it is his, and the punch is not. Another employee's own
        // card of another sheet under the same id is the one refusal's to name.
        verdict.message = QStringLiteral("Kartu %1 sudah dipindah ke NIP %2. Minta petugas absen membuat kartu NIP %3 "
                                         "di lembar lain hari ini.")
                              .arg(verdict.card, NipOf(*other).trimmed(), nip);
        return verdict;
    }
    // The card as the punch would leave it: his, on the sheet, on the day; a supervisor's
    // correction stands against a real punch whatever its status.
    CardToStore toStore{.tcid = verdict.card, .nip = nip, .self = card ? card->tcid : QString(), .date = day, .in = punch.at};
    if (!punch.typed) {
        toStore.punch = CardToStore::Punch::In;
        toStore.before = card ? &*card : nullptr;
    }
    verdict.message = CardRefusal(inputs, toStore);
    if (!verdict.message.isEmpty())
        return verdict;
    if (card && IsClockedIn(card->status) && HasRealClockIn(*card, day)) {
        verdict.message = TwiceMessage;
        return verdict;
    }
    const Variant origin = OriginField(punch.typed ? cardrule::Origin::Corrected : cardrule::Origin::Punched);
    // A day his pay check holds keeps the price it was paid with.
    const bool paid = DayPaid(db, nip, day);
    if (!card) {
        db.Execute(QStringLiteral("insert into TimeCardHeader (TCID, NIP, Status, Origin) values (?,?,?,?)"),
                   {Variant(verdict.card), Variant(nip), Variant(cardrule::StatusIn), origin});
    } else if (paid && (card->normalAmount > 0.005 || card->meal > 0.005)) {
        // A card of a paid day takes the clock-in and keeps the day price and meal it was
        // paid with; its hours and overtime are the clock-out's to give.
        db.Execute(QStringLiteral("update TimeCardHeader set NIP=?, Status=?, NormalHours=0, OTHours=0, OTAmount=0, "
                                  "Origin=? where TCID=?"),
                   {Variant(nip), Variant(cardrule::StatusIn), origin, Variant(verdict.card)});
    } else {
        // A card made without a punch (absent, no time, the generator's) takes the clock-in,
        // and carries nothing until it is clocked out.
        db.Execute(QStringLiteral("update TimeCardHeader set NIP=?, Status=?, NormalHours=0, OTHours=0, NormalAmount=0, "
                                  "OTAmount=0, TotalUangMakan=0, Origin=? where TCID=?"),
                   {Variant(nip), Variant(cardrule::StatusIn), origin, Variant(verdict.card)});
    }
    // The card's clock-time row, or one left behind under its id without a card, takes the punch.
    if ((card && card->hasDetail)
        || !Rows(db, QStringLiteral("select TCID from TimeCardDetail where TCID=?"), {Variant(verdict.card)}).empty())
        db.Execute(QStringLiteral("update TimeCardDetail set Tanggal=?, TimeIN=?, TimeOUT=Null, TimeINOT=?, TimeOutOT=?, "
                                  "ShiftCode=Null, BeriUangMakan=? where TCID=?"),
                   {Variant::fromDate(day), FieldOf(punch.at), FieldOf(cardrule::NoStamp()), FieldOf(cardrule::NoStamp()),
                    Variant(true), Variant(verdict.card)});
    else
        db.Execute(QStringLiteral("insert into TimeCardDetail (TCID, Tanggal, TimeIN, BeriUangMakan) values (?,?,?,?)"),
                   {Variant(verdict.card), Variant::fromDate(day), FieldOf(punch.at), Variant(true)});
    // Another card of the day may now be the day's first worked one.
    PriceDay(inputs, nip, day);
    transaction.Commit();
    verdict.written = true;
    return verdict;
}

PunchVerdict ClockOut(Inputs& inputs, const Punch& punch)
{
    PunchVerdict verdict;
    ado::Connection& db = inputs.Db();
    ado::Transaction transaction(db);
    const QString nip = NipOrTyped(inputs, punch.nip);
    const Closing closing = CardToClose(inputs, punch);
    if (!closing.card) {
        verdict.message = NoCardToClose(inputs, punch, closing.openSheet);
        return verdict;
    }
    const Candidate* found = &*closing.card;
    verdict.card = found->card.tcid;
    Moment out = punch.at;
    // A typed time before the clock-in is the next morning's (a night shift).
    if (punch.typed && out <= found->in)
        out += cardrule::kDaySeconds;
    // The card as the punch would leave it; a clock-out a supervisor set stands.
    CardToStore toStore{.tcid = verdict.card, .nip = NipOf(found->card), .self = verdict.card, .out = out};
    if (!punch.typed) {
        toStore.punch = CardToStore::Punch::Out;
        toStore.before = &found->card;
    }
    verdict.message = CardRefusal(inputs, toStore);
    if (!verdict.message.isEmpty())
        return verdict;
    // A span longer than a double shift is a forgotten clock-out: the card waits for the
    // supervisor's correction.
    if (!cardrule::WithinOneShift(found->in, out)) {
        verdict.message = TooLongMessage(verdict.card, found->in);
        return verdict;
    }
    // A day his pay check holds keeps the price it was paid with (PriceDay): only what the
    // clock-out adds (its hours, the overtime of a late one) is priced, on today's records.
    const QString owner = found->card.nip.isEmpty() ? nip : found->card.nip;
    const QDate day = cardrule::DayOfId(verdict.card);
    db.Execute(QStringLiteral("update TimeCardDetail set TimeOUT=? where TCID=?"), {FieldOf(out), Variant(verdict.card)});
    // The generator's card becomes the employee's own with his punch.
    const cardrule::Origin origin = punch.typed ? cardrule::Origin::Corrected
        : cardrule::YieldsToPunch(found->card.origin) ? cardrule::Origin::Punched
                                                      : found->card.origin;
    db.Execute(QStringLiteral("update TimeCardHeader set Status=?, Origin=? where TCID=?"),
               {Variant(cardrule::StatusOut), OriginField(origin), Variant(verdict.card)});
    const Pricing priced = PriceDay(inputs, owner, day);
    transaction.Commit();
    verdict.written = true;
    verdict.message = priced.problems.join(QLatin1Char('\n'));
    return verdict;
}

Moment OfferedTime(Inputs& inputs, const QString& nip, const QString& sheet, bool clockIn)
{
    const QDate day = cardrule::DayOfId(sheet);
    std::optional<Moment> in;
    if (!clockIn) {
        const std::optional<StoredCard> card = CardOnSheet(inputs, sheet, NipOrTyped(inputs, nip));
        if (card)
            in = cardrule::ClockTime(card->in, day);
    }
    const cardrule::Window window = inputs.WindowOf(NipOrTyped(inputs, nip), day, in);
    return clockIn ? window.start : window.end;
}

} // namespace cardstore
