#include "storeinternal.h"

#include "paycheckmatch.h"
#include "payrollguard.h"

#include "ado/recordset.h"
#include "ado/transaction.h"
#include "variant/variant.h"

#include <algorithm>

namespace cardstore {

using variant::Variant;
using namespace detail;

namespace {

// The payroll's guard of employee `nip`'s day `day`, which card `tcid` touches: refused while
// its period's payroll runs (raised), what to tell added to `told` after its pay check exists.
void Guard(Inputs& inputs, const QString& tcid, const QString& nip, const QDate& day, QStringList& told)
{
    if (const QString text = GuardDayAgainstPayroll(inputs, tcid, nip, day); !text.isEmpty())
        told << text;
}

QString ChangedMeanwhileRefusal(const QString& tcid)
{
    return QStringLiteral("Kartu %1 sudah diubah program lain; buka lagi.").arg(tcid);
}

// One row's update of the columns given; nothing when none is.
void Update(ado::Connection& db, const QString& table, const QString& tcid, const QStringList& columns, ado::Parameters values)
{
    if (columns.isEmpty())
        return;
    values.push_back(Variant(tcid));
    db.Execute(QStringLiteral("update %1 set %2=? where TCID=?").arg(table, columns.join(QStringLiteral("=?, "))), values);
}

// Card `id` put on another day: the same sheet number and employee, on `day`.
QString OnDay(const QString& id, const QDate& day)
{
    return cardrule::SheetId(day) + id.mid(9);
}

// The clock-time columns of a card, in the order StoredCard holds them.
const char* const kClockColumns[4] = {"TimeIN", "TimeOUT", "TimeINOT", "TimeOutOT"};

// A clock time of a card moved from `fromDay` to `toDay`: on the day it left, or the next
// morning, it is put on its new day as far on; a time of day alone, the overtime's empty
// stamp and a time already elsewhere stay as they are.
std::optional<Moment> MovedClockTime(const std::optional<Moment>& at, const QDate& fromDay, const QDate& toDay)
{
    if (!at || *at < cardrule::kDaySeconds)
        return at;
    const QDate day = cardrule::DayOf(*at);
    if (day != fromDay && day != fromDay.addDays(1))
        return at;
    return *at + fromDay.daysTo(toDay) * cardrule::kDaySeconds;
}

// A card moved from `fromDay` to `toDay` keeps its clock times of day (MovedClockTime).
void MoveClockTimes(ado::Connection& db, const QString& tcid, const QDate& fromDay, const QDate& toDay)
{
    const auto rows = Rows(db, QStringLiteral("select TimeIN, TimeOUT, TimeINOT, TimeOutOT from TimeCardDetail where TCID=?"),
                           {Variant(tcid)});
    if (rows.empty())
        return;
    QStringList columns;
    ado::Parameters values;
    for (int i = 0; i < 4; ++i) {
        const std::optional<Moment> at = MomentOfField(rows[0][size_t(i)]);
        if (const std::optional<Moment> moved = MovedClockTime(at, fromDay, toDay); moved != at) {
            columns << QString::fromLatin1(kClockColumns[i]);
            values.push_back(FieldOf(moved));
        }
    }
    Update(db, QStringLiteral("TimeCardDetail"), tcid, columns, values);
}

void Merge(Pricing& into, const Pricing& from)
{
    into.written += from.written;
    into.problems << from.problems;
    into.notes << from.notes;
    into.told << from.told;
    into.problems.removeDuplicates();
    into.told.removeDuplicates();
}

// The refusal of a change to a leaver's card (LeaverCardRefusal), nothing written; none for
// any other card.
std::optional<Pricing> LeaverRefused(Inputs& inputs, const StoredCard& card)
{
    QString why = LeaverCardRefusal(inputs, card);
    if (why.isEmpty())
        return std::nullopt;
    Pricing refused;
    refused.problems << why;
    refused.refused = true;
    return refused;
}

// What employee `nip`'s day `day` was paid, read from his cards of it other than `card`
// (one coming to the day from another day or employee carries what it was priced at there).
PaidBase PaidBaseWithout(Inputs& inputs, const QString& nip, const QDate& day, const QString& card)
{
    std::vector<StoredCard> cards = CardsOfDay(inputs, nip, day);
    std::erase_if(cards, [&card](const StoredCard& c) { return c.tcid.compare(card, Qt::CaseInsensitive) == 0; });
    return PaidBaseOf(inputs, nip, day, cards);
}

// SupervisorSaved, a paid day keeping `paid` when given (PriceDayOfCard).
Pricing SupervisorSavedKeeping(Inputs& inputs, const QString& tcid, const SupervisorChange& change, const PaidBase* paid);

} // namespace

Pricing SupervisorSaved(Inputs& inputs, const QString& tcid, const SupervisorChange& change)
{
    return SupervisorSavedKeeping(inputs, tcid, change, nullptr);
}

namespace {

Pricing SupervisorSavedKeeping(Inputs& inputs, const QString& tcid, const SupervisorChange& change, const PaidBase* paid)
{
    const bool correction = change.status || change.times || change.amounts;
    const std::optional<StoredCard> card = CardOf(inputs, tcid);
    if (!card)
        return Pricing{};
    if (std::optional<Pricing> refused = LeaverRefused(inputs, *card))
        return *refused;
    // Every card has its clock-time row: a card made without one (a new row of the day
    // sheet) gets its day, and the meal the employee has a right to.
    const bool madeDetail = !card->hasDetail;
    if (madeDetail) {
        if (LoneDetail(inputs.Db(), tcid))
            inputs.Db().Execute(QStringLiteral("delete from TimeCardDetail where TCID=?"), {Variant(tcid)});
        inputs.Db().Execute(QStringLiteral("insert into TimeCardDetail (TCID, Tanggal, BeriUangMakan) values (?,?,?)"),
                            {Variant(tcid), Variant::fromDate(cardrule::DayOfId(tcid)), Variant(true)});
    }
    if (!correction && !change.priced && !madeDetail)
        return Pricing{};
    const QString nip = NipOf(*card);
    Pricing priced;
    // The amounts he typed are ones a pay check can hold, as the terminal's card editor asks.
    if (change.amounts)
        if (const QString why = TypedAmountsRefusal(tcid, {card->normalAmount, card->otAmount, card->meal}); !why.isEmpty()) {
            priced.problems << why;
            return priced;
        }
    Guard(inputs, tcid, nip, cardrule::DayOfId(tcid), priced.told);
    if (correction) {
        // Typed amounts stand against every later pricing; any other correction is priced,
        // and so are amounts given with clock times he set in the same save: the times decide.
        const cardrule::Origin origin =
            change.amounts && !change.times ? cardrule::Origin::Typed : cardrule::Origin::Corrected;
        inputs.Db().Execute(QStringLiteral("update TimeCardHeader set Origin=? where TCID=?"),
                            {OriginField(origin), Variant(tcid)});
    }
    // A card of no employee is paid to nobody: there is no day to work out.
    if (nip.isEmpty() || !inputs.EmployeeOf(nip).known)
        return priced;
    Merge(priced, PriceDayOfCard(inputs, tcid, *card, paid));
    // The status the supervisor gave stays as he gave it, or the save is refused.
    if (change.status && priced.problems.isEmpty()) {
        const std::optional<StoredCard> after = CardOf(inputs, tcid);
        if (after && cardrule::Canonical(after->status) != cardrule::Canonical(card->status))
            priced.problems << StatusRefusal(*card, after->status);
    }
    return priced;
}

} // namespace

QString SetStatus(Inputs& inputs, const QString& tcid, const QString& nip, const QDate& day, const QString& status,
                  Pricing& priced, const std::optional<QString>& shown)
{
    ado::Connection& db = inputs.Db();
    priced = Pricing{};
    QString card = tcid;
    if (tcid.isEmpty()) {
        // The card is made for the employee the NIP names, under his NIP as stored.
        const QString who = NipOrTyped(inputs, nip);
        // The caller read the day without a card of his: one made or given to him since is
        // not the day he set the status of.
        if (const std::optional<StoredCard> own = CardOnSheet(inputs, cardrule::SheetId(day), who)) {
            priced.problems << ChangedMeanwhileRefusal(own->tcid);
            return tcid;
        }
        card = cardrule::CardId(day, who);
        if (const QString why = CardRefusal(inputs, CardToStore{.tcid = card, .nip = who}); !why.isEmpty()) {
            priced.problems << why;
            return tcid;
        }
        db.Execute(QStringLiteral("insert into TimeCardHeader (TCID, NIP, Status) values (?,?,?)"),
                   {Variant(card), Variant(who), Variant(status)});
    } else {
        // The card the caller showed, as he showed it: one removed or changed meanwhile is refused.
        const std::optional<StoredCard> stored = CardOf(inputs, tcid);
        if (!stored || (shown && cardrule::Canonical(stored->status) != cardrule::Canonical(*shown))) {
            priced.problems << ChangedMeanwhileRefusal(tcid);
            return tcid;
        }
        // A leaver's card is refused as his (CardRefusal asks LeaverCardRefusal).
        if (const QString why = CardRefusal(inputs, CardToStore{.tcid = tcid, .nip = NipOf(*stored), .self = tcid});
            !why.isEmpty()) {
            priced.problems << why;
            return tcid;
        }
    }
    db.Execute(QStringLiteral("update TimeCardHeader set Status=? where TCID=?"), {Variant(status), Variant(card)});
    priced = SupervisorSaved(inputs, card, SupervisorChange{.status = true});
    return card;
}

Pricing MoveCard(Inputs& inputs, const QString& from, const QString& fromNip, const QString& to,
                 const SupervisorChange& change)
{
    ado::Connection& db = inputs.Db();
    const QDate fromDay = cardrule::DayOfId(from), toDay = cardrule::DayOfId(to);
    Pricing priced;
    // The card as it would stand under `to`, with the employee the door gave it (the door
    // may have renamed its header already).
    std::optional<StoredCard> moved = CardOf(inputs, from);
    if (!moved)
        moved = CardOf(inputs, to);
    // A leaver's card stays where his pay check paid it, whoever the door gave it to.
    if (moved) {
        StoredCard left = *moved;
        left.tcid = from;
        left.nip = fromNip;
        if (std::optional<Pricing> refused = LeaverRefused(inputs, left))
            return *refused;
    }
    if (moved) {
        if (const QString why = CardRefusal(inputs, CardToStore{.tcid = to, .nip = NipOf(*moved), .self = moved->tcid});
            !why.isEmpty()) {
            priced.problems << why;
            return priced;
        }
    }
    // A card coming to another day or employee: that day, paid, keeps what his own cards of it
    // carried.
    const bool elsewhere =
        moved && (toDay != fromDay || NipOf(*moved).trimmed().compare(fromNip.trimmed(), Qt::CaseInsensitive) != 0);
    const PaidBase toPaid = elsewhere ? PaidBaseWithout(inputs, NipOf(*moved), toDay, moved->tcid) : PaidBase{};
    // The day it leaves is guarded for the employee it leaves, before anything is written;
    // paid, it keeps what its cards carried as paid.
    Guard(inputs, from, fromNip, fromDay, priced.told);
    const bool priceFrom = fromDay.isValid() && !fromNip.trimmed().isEmpty() && inputs.EmployeeOf(fromNip).known;
    const std::vector<StoredCard> fromBefore = priceFrom ? CardsOfDay(inputs, fromNip, fromDay) : std::vector<StoredCard>{};
    const PaidBase fromPaid = priceFrom ? PaidBaseOf(inputs, fromNip, fromDay, fromBefore) : PaidBase{};
    if (from.compare(to, Qt::CaseSensitive) != 0) {
        db.Execute(QStringLiteral("update TimeCardHeader set TCID=? where TCID=?"), {Variant(to), Variant(from)});
        const bool ownDetail =
            !Rows(db, QStringLiteral("select TCID from TimeCardDetail where TCID=?"), {Variant(from)}).empty();
        // A clock-time row left under the new id (the card's header is there now, so it is no
        // other card's) gives way to the card's own; a card without one takes it over.
        if (ownDetail && from.compare(to, Qt::CaseInsensitive) != 0)
            db.Execute(QStringLiteral("delete from TimeCardDetail where TCID=?"), {Variant(to)});
        if (ownDetail)
            db.Execute(QStringLiteral("update TimeCardDetail set TCID=? where TCID=?"), {Variant(to), Variant(from)});
        if (fromDay != toDay && toDay.isValid()) {
            db.Execute(QStringLiteral("update TimeCardDetail set Tanggal=? where TCID=?"),
                       {Variant::fromDate(toDay), Variant(to)});
            if (fromDay.isValid())
                MoveClockTimes(db, to, fromDay, toDay);
        }
    }
    // The day it came to, with what the supervisor changed (his status checked before anything
    // prices it), then the day it left, for the employee it left.
    SupervisorChange there = change;
    there.priced = true;
    Merge(priced, SupervisorSavedKeeping(inputs, to, there, elsewhere ? &toPaid : nullptr));
    if (priceFrom)
        Merge(priced, PriceDayKeeping(inputs, fromNip, fromDay, CardsOfDay(inputs, fromNip, fromDay), fromPaid, &fromBefore));
    return priced;
}

Pricing DeleteCard(Inputs& inputs, const QString& tcid)
{
    ado::Connection& db = inputs.Db();
    const std::optional<StoredCard> card = CardOf(inputs, tcid);
    const QDate day = cardrule::DayOfId(tcid);
    Pricing priced;
    if (card) {
        if (std::optional<Pricing> refused = LeaverRefused(inputs, *card))
            return *refused;
        Guard(inputs, tcid, NipOf(*card), day, priced.told);
    }
    // The day's cards before the delete: a paid day keeps what they carried as paid.
    const QString nip = card ? NipOf(*card) : QString();
    const bool priceDay = card && day.isValid() && !nip.isEmpty() && inputs.EmployeeOf(nip).known;
    const std::vector<StoredCard> before = priceDay ? CardsOfDay(inputs, nip, day) : std::vector<StoredCard>{};
    const PaidBase paid = priceDay ? PaidBaseOf(inputs, nip, day, before) : PaidBase{};
    db.Execute(QStringLiteral("delete from TimeCardDetail where TCID=?"), {Variant(tcid)});
    db.Execute(QStringLiteral("delete from TimeCardHeader where TCID=?"), {Variant(tcid)});
    if (!priceDay)
        return priced;
    // The day's remaining cards: another may now carry its price and meal.
    Merge(priced, PriceDayKeeping(inputs, nip, day, CardsOfDay(inputs, nip, day), paid, &before));
    return priced;
}

namespace {

// The first of the cards `before` (as read before they were priced) whose figures that the
// payroll sums changed; empty when none did.
QString FirstRepriced(Inputs& inputs, const std::vector<StoredCard>& before)
{
    for (const StoredCard& was : before) {
        const std::optional<StoredCard> now = CardOf(inputs, was.tcid);
        if (now
            && (now->status != was.status || !Same(now->normalHours, was.normalHours) || !Same(now->otHours, was.otHours)
                || !Same(now->normalAmount, was.normalAmount) || !Same(now->otAmount, was.otAmount)
                || !Same(now->meal, was.meal)))
            return was.tcid;
    }
    return QString();
}

} // namespace

Pricing OrderSaved(Inputs& inputs, const std::vector<OrderedDay>& touched)
{
    Pricing priced;
    std::vector<OrderedDay> done;
    for (const OrderedDay& ordered : touched) {
        if (!ordered.day.isValid())
            continue;
        const Employee& employee = inputs.EmployeeOf(ordered.nip);
        if (!employee.known)
            continue;
        const QString nip = employee.nip;
        const auto same = [&](const OrderedDay& d) {
            return d.day == ordered.day && d.nip.compare(nip, Qt::CaseInsensitive) == 0;
        };
        if (std::any_of(done.begin(), done.end(), same))
            continue;
        done.push_back(OrderedDay{nip, ordered.day});
        const std::vector<StoredCard> cards = CardsOfDay(inputs, nip, ordered.day);
        GuardDayAgainstJobs(inputs.Db(), ordered.day,
                            cards.empty() ? QStringLiteral("Perubahan NIP %1 %2").arg(nip, DayText(ordered.day))
                                          : QStringLiteral("Kartu %1").arg(cards.front().tcid));
        // A day on his pay check keeps its price, as a shift's change keeps it.
        if (const PaidDay paid = PaidDayOf(inputs.Db(), nip, ordered.day); !paid.number.isEmpty()) {
            bool changes = false;
            {
                const ado::Transaction undone(inputs.Db());
                changes = PriceDayOnToday(inputs, nip, ordered.day).written > 0;
            }
            if (changes)
                priced.told << QStringLiteral("Perubahan NIP %1 %2 disimpan, tetapi slip gaji %3 periode %4 sudah dibuat: "
                                              "kartunya tetap dengan harga lama dan tidak dihitung ulang (juga oleh "
                                              "Generate Data Absen).\nSupaya terbayar: hapus slip gaji %3 di Daftar Slip "
                                              "Gaji (hari-harinya dihitung lagi dengan data hari ini), lalu Generate Slip "
                                              "Gaji periode %4 lagi.")
                                   .arg(nip, DayText(ordered.day), paid.number, paid.period);
            continue;
        }
        const Pricing day = PriceDay(inputs, nip, ordered.day, cards);
        if (day.written > 0)
            if (const QString card = FirstRepriced(inputs, cards); !card.isEmpty())
                Guard(inputs, card, nip, ordered.day, priced.told);
        Merge(priced, day);
    }
    return priced;
}

QStringList SavedWords(const Pricing& priced)
{
    QStringList words = priced.told;
    for (const QString& problem : priced.problems)
        words << problem + QStringLiteral("; kartu tidak dihitung ulang");
    return words;
}

namespace {

// What a supervisor changed in the card editor since it read the card.
struct EditChanges {
    bool nip = false, status = false, remark = false, day = false, times = false, otTimes = false, amounts = false,
         mealFlag = false;
};

EditChanges ChangesOf(const EditedCard& card)
{
    EditChanges c;
    const bool timesGiven = card.in && card.out;
    const bool otGiven = card.otIn && card.otOut;
    if (!card.opened) {
        c = EditChanges{true, true, true, true, timesGiven, otGiven, true, true};
        return c;
    }
    const CardFields& shown = card.opened->shown;
    c.nip = card.nip != shown.nip;
    c.status = card.status != shown.status;
    c.remark = card.remark != shown.remark;
    c.day = card.day != shown.day;
    c.times = timesGiven && (card.in != shown.in || card.out != shown.out);
    c.otTimes = otGiven && (card.otIn != shown.otIn || card.otOut != shown.otOut);
    c.amounts = !Same(card.normalAmount, shown.normalAmount) || !Same(card.otAmount, shown.otAmount);
    c.mealFlag = card.mealFlag != shown.mealFlag;
    return c;
}

// True when another program made or removed the card since the editor read it, or changed
// what the supervisor changed too.
bool ChangedMeanwhile(const std::optional<StoredCard>& read, const std::optional<StoredCard>& now, const EditChanges& c)
{
    if (read.has_value() != now.has_value())
        return true;
    if (!now)
        return false;
    const StoredCard& a = *read;
    const StoredCard& b = *now;
    return (c.nip && a.nip != b.nip) || (c.status && a.status != b.status) || (c.remark && a.remark != b.remark)
        || (c.times && (a.in != b.in || a.out != b.out))
        || (c.amounts && (!Same(a.normalAmount, b.normalAmount) || !Same(a.otAmount, b.otAmount)))
        || (c.mealFlag && a.mealFlag != b.mealFlag);
}

} // namespace

EditVerdict SaveEditedCard(Inputs& inputs, const EditedCard& typed)
{
    ado::Connection& db = inputs.Db();
    EditVerdict verdict;
    ado::Transaction transaction(db);
    // The NIP he typed is the employee's it names, stored as table Employee holds it.
    EditedCard card = typed;
    card.nip = NipOrTyped(inputs, typed.nip);
    const std::optional<StoredCard> stored = CardOf(inputs, card.tcid);
    if (stored)
        if (verdict.message = LeaverCardRefusal(inputs, *stored); !verdict.message.isEmpty())
            return verdict;
    const EditChanges changed = ChangesOf(card);
    if (card.opened && ChangedMeanwhile(card.opened->read, stored, changed)) {
        verdict.message = ChangedMeanwhileRefusal(card.tcid);
        return verdict;
    }
    // The overtime times and hours are the rule's, from the clock-out and the overtime
    // order: never typed.
    if (changed.otTimes) {
        verdict.message = QStringLiteral("Jam lembur kartu %1 dihitung dari jam keluar dan perintah lembur; tidak bisa diketik.")
                              .arg(card.tcid);
        return verdict;
    }
    // A card he makes is written whole.
    const bool made = !stored;
    // A card he makes, or gives to another employee, is that employee's card of the sheet,
    // under his id; a date he changes moves it to that day's sheet of the same number, as an
    // id typed over does. An NIP of no employee is refused, and so is a second card of his
    // on the sheet: the day would be his twice.
    QString id = made ? NewCardId(card.tcid, card.nip) : changed.nip ? CardIdOf(card.tcid, NipOf(*stored), card.nip) : card.tcid;
    const QDate idDay = cardrule::DayOfId(id);
    const bool redated = (made || changed.day) && card.day.isValid() && idDay.isValid() && card.day != idDay;
    if (redated)
        id = OnDay(id, card.day);
    const QString at = made ? id : card.tcid;   // where the rows are written, before any move
    // The clock times lie on the card's day: the move puts the times of the day it leaves on
    // its new day (MoveClockTimes), so times he typed on the new day are written as of the
    // day it leaves; a card he makes takes his times of the sheet's day on its own day.
    std::optional<Moment> in = card.in, out = card.out;
    if (redated) {
        for (std::optional<Moment>* time : {&in, &out})
            *time = made ? MovedClockTime(*time, idDay, card.day) : MovedClockTime(*time, card.day, idDay);
    }
    CardToStore toStore{.tcid = id, .nip = made || changed.nip ? card.nip : NipOf(*stored), .self = made ? QString() : card.tcid};
    if (made || changed.day)
        toStore.date = card.day;
    if (changed.times) {
        // As they stand once the card is on its day.
        const bool moves = redated && !made;
        toStore.in = moves ? MovedClockTime(in, idDay, card.day) : in;
        toStore.out = moves ? MovedClockTime(out, idDay, card.day) : out;
    }
    if (made || changed.amounts)
        toStore.amounts = std::array<double, 3>{card.normalAmount, card.otAmount, 0.0};
    verdict.message = CardRefusal(inputs, toStore);
    if (!verdict.message.isEmpty())
        return verdict;
    if (made)
        db.Execute(QStringLiteral("insert into TimeCardHeader (TCID) values (?)"), {Variant(at)});
    QStringList columns;
    ado::Parameters values;
    const auto set = [&](bool write, const char* column, const Variant& value) {
        if (write) {
            columns << QString::fromLatin1(column);
            values.push_back(value);
        }
    };
    set(made || changed.nip, "NIP", Variant(card.nip));
    set(made || changed.status, "Status", Variant(card.status));
    set(made || changed.remark, "Keterangan", Variant(card.remark));
    set(made || changed.amounts, "NormalAmount", Variant(card.normalAmount));
    set(made || changed.amounts, "OTAmount", Variant(card.otAmount));
    if (changed.times)
        set(true, "NormalHours", Variant(cardrule::DecimalHours(*out - *in)));
    Update(db, QStringLiteral("TimeCardHeader"), at, columns, values);

    // The card's clock-time row lives with it.
    const bool newDetail = Rows(db, QStringLiteral("select TCID from TimeCardDetail where TCID=?"), {Variant(at)}).empty();
    if (newDetail)
        db.Execute(QStringLiteral("insert into TimeCardDetail (TCID) values (?)"), {Variant(at)});
    columns.clear();
    values.clear();
    set(made || newDetail || changed.day, "Tanggal", Variant::fromDate(card.day));
    set(made || newDetail || changed.mealFlag, "BeriUangMakan", Variant(card.mealFlag));
    if (changed.times) {
        set(true, "TimeIN", FieldOf(*in));
        set(true, "TimeOUT", FieldOf(*out));
    }
    Update(db, QStringLiteral("TimeCardDetail"), at, columns, values);

    // His correction by the one rule of every door, and the day worked out with it; the meal
    // flag and the employee are read by the rule too. A status he typed that his clock times
    // give otherwise comes back as a problem: the save is refused, never changed after it. A
    // card given to another employee takes his id (both days priced, both guarded).
    const SupervisorChange change{made || changed.status, changed.times, changed.amounts, changed.mealFlag || changed.nip};
    Pricing priced;
    if (id.compare(at, Qt::CaseSensitive) != 0) {
        priced = MoveCard(inputs, at, NipOf(*stored), id, change);
    } else {
        if (stored && (changed.nip || changed.day))
            Guard(inputs, at, NipOf(*stored), cardrule::DayOfId(at), priced.told);
        // A card given to another employee is priced on his day as he was paid it.
        const PaidBase hisPaid = changed.nip ? PaidBaseWithout(inputs, card.nip, cardrule::DayOfId(id), id) : PaidBase{};
        Merge(priced, SupervisorSavedKeeping(inputs, id, change, changed.nip ? &hisPaid : nullptr));
        // A card whose id named its new employee already leaves a day of the one it was.
        if (changed.nip && stored) {
            const QString before = NipOf(*stored);
            if (!before.isEmpty() && inputs.EmployeeOf(before).known)
                priced.problems << PriceDay(inputs, before, cardrule::DayOfId(id)).problems;
        }
    }
    priced.problems.removeDuplicates();
    if (!priced.problems.isEmpty()) {
        verdict.message = priced.problems.join(QLatin1Char('\n'));
        return verdict;
    }
    verdict.card = CardOf(inputs, id);
    verdict.told = priced.told;
    transaction.Commit();
    verdict.written = true;
    return verdict;
}

EditVerdict PriceEditedCard(Inputs& inputs, const EditedCard& card)
{
    // The save itself, in a transaction that is always undone.
    ado::Transaction undone(inputs.Db());
    EditVerdict verdict = SaveEditedCard(inputs, card);
    verdict.written = false;
    return verdict;
}

} // namespace cardstore
