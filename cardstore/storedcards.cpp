#include "storeinternal.h"

#include "payrollguard.h"

#include "ado/recordset.h"
#include "ado/transaction.h"
#include "variant/variant.h"

#include <algorithm>
#include <cmath>

namespace cardstore {

using variant::Variant;
using namespace detail;

// ---- stored cards -------------------------------------------------------------------

namespace {

// The cards whose NIP column names the employee, as the payroll's summary counts them (a
// card moved to him keeps the id it had); every id of the day's sheets lies from "T" + the
// day to "T" + the next day.
const QString kDayCardsWhere = QStringLiteral("h.NIP=? and h.TCID>=? and h.TCID<?");

ado::Parameters DayCardsParams(const QString& nip, const QDate& day)
{
    return {Variant(nip), Variant(cardrule::SheetId(day)), Variant(cardrule::SheetId(day.addDays(1)))};
}

// Texts equal as the card tables' columns compare them (NOCASE: ASCII letters without case).
bool SameNoCase(const QString& a, const QString& b)
{
    return NoCaseSame()(a, b);
}

// The day's cards among `cards`: those of `day`, the main sheet's first, then the further
// sheets' in id order.
std::vector<StoredCard> OfDay(std::vector<StoredCard> cards, const QDate& day)
{
    std::erase_if(cards, [&day](const StoredCard& c) { return cardrule::DayOfId(c.tcid) != day; });
    std::sort(cards.begin(), cards.end(), [](const StoredCard& a, const StoredCard& b) {
        const bool aExt = cardrule::IsExtensionId(a.tcid), bExt = cardrule::IsExtensionId(b.tcid);
        if (aExt != bExt)
            return !aExt;
        return a.tcid.compare(b.tcid, Qt::CaseInsensitive) < 0;
    });
    return cards;
}

} // namespace

std::vector<StoredCard> CardsOfDay(Inputs& inputs, const QString& nip, const QDate& day)
{
    if (std::optional<std::vector<StoredCard>> read = TakePreloadedCards(inputs, nip, day))
        return OfDay(std::move(*read), day);
    std::vector<StoredCard> cards;
    static const QString sql = CardColumns() + QStringLiteral("where ") + kDayCardsWhere;
    for (const auto& row : Rows(inputs.Db(), sql, DayCardsParams(nip, day)))
        cards.push_back(CardOfRow(row));
    return OfDay(std::move(cards), day);
}

DayCards ReadDay(Inputs& inputs, const QString& nip, const QDate& day)
{
    // The day's cards, and the card under the main sheet's id whoever's it is.
    const QString tcid = cardrule::CardId(day, nip);
    ado::Parameters params = DayCardsParams(nip, day);
    params.push_back(Variant(tcid));
    DayCards read;
    std::vector<StoredCard> cards;
    static const QString sql = CardColumns() + QStringLiteral("where ") + kDayCardsWhere + QStringLiteral(" or h.TCID=?");
    for (const auto& row : Rows(inputs.Db(), sql, params)) {
        StoredCard card = CardOfRow(row);
        if (SameNoCase(card.nip, nip))
            cards.push_back(std::move(card));
        else
            read.idTaken = true;   // only the card under the id can be another's
    }
    read.cards = OfDay(std::move(cards), day);
    return read;
}

std::vector<DayCards> ReadDays(Inputs& inputs, const std::vector<std::pair<QString, QDate>>& days)
{
    inputs.Preload(days);
    std::vector<DayCards> read;
    read.reserve(days.size());
    QStringList ids;
    QHash<QString, size_t> mainIds;   // by NoCaseKey, as the TCID column compares
    for (const auto& [nip, day] : days) {
        ids << cardrule::CardId(day, nip);
        mainIds.insert(NoCaseKey(ids.back()), read.size());
        read.push_back(DayCards{CardsOfDay(inputs, nip, day), false});
    }
    // The main ids held by a card whose NIP is not the one the id ends with: only those can
    // be another's.
    constexpr qsizetype idsAStatement = 256;
    for (qsizetype at = 0; at < ids.size(); at += idsAStatement) {
        ado::Parameters some;
        for (qsizetype i = at; i < std::min(ids.size(), at + idsAStatement); ++i)
            some.push_back(Variant(ids[i]));
        const QString sql = QStringLiteral("select TCID, NIP from TimeCardHeader where TCID in (%1) and "
                                           "(NIP is null or NIP <> Mid(TCID, 10))")
                                .arg(Placeholders(int(some.size())));
        for (const auto& row : Rows(inputs.Db(), sql, Padded(std::move(some))))
            if (const auto found = mainIds.constFind(NoCaseKey(TextOf(row[0]))); found != mainIds.constEnd())
                if (const auto& [nip, day] = days[*found]; !SameNoCase(TextOf(row[1]), nip))
                    read[*found].idTaken = true;
    }
    return read;
}

std::optional<StoredCard> CardOf(Inputs& inputs, const QString& tcid)
{
    const auto rows = Rows(inputs.Db(), CardColumns() + QStringLiteral("where h.TCID=?"), {Variant(tcid)});
    if (rows.empty())
        return std::nullopt;
    return CardOfRow(rows[0]);
}

std::optional<StoredCard> CardOnSheet(Inputs& inputs, const QString& sheet, const QString& nip)
{
    const QDate day = cardrule::DayOfId(sheet);
    if (!day.isValid() || nip.trimmed().isEmpty())
        return std::nullopt;
    // His cards of the day (by their NIP column), and the card under his id on the sheet.
    const QString tcid = cardrule::CardId(sheet, nip.trimmed());
    ado::Parameters params = DayCardsParams(nip.trimmed(), day);
    params.push_back(Variant(tcid));
    static const QString sql = CardColumns() + QStringLiteral("where ") + kDayCardsWhere + QStringLiteral(" or h.TCID=?");
    std::optional<StoredCard> found;
    for (const auto& row : Rows(inputs.Db(), sql, params)) {
        StoredCard card = CardOfRow(row);
        const QString own = NipOf(card);
        if (!SameNoCase(own, nip.trimmed()) || !SameNoCase(cardrule::SheetOfCard(card.tcid, own), sheet))
            continue;
        // The card under his own id first.
        if (!found || SameNoCase(card.tcid, tcid))
            found = std::move(card);
    }
    return found;
}

QString CardIdOf(const QString& tcid, const QString& readWith, const QString& nip)
{
    const QString sheet = cardrule::SheetOfCard(tcid, readWith);
    return sheet.isEmpty() ? tcid : cardrule::CardId(sheet, nip.trimmed());
}

QString NewCardId(const QString& tcid, const QString& nip)
{
    if (!cardrule::IsCardOf(tcid, nip.trimmed()) && cardrule::IsSheetId(tcid))
        return cardrule::CardId(tcid, nip.trimmed());
    return CardIdOf(tcid, nip, nip);
}

QString CardIdOnSheet(Inputs& inputs, const QString& sheet, const QString& typed)
{
    return cardrule::CardId(sheet, NipOrTyped(inputs, typed));
}

namespace detail {

// The employee of a stored card: its NIP column, or the NIP its id names when the column is
// empty (cardrule::NipOfCard).
QString NipOf(const StoredCard& card)
{
    return cardrule::NipOfCard(card.tcid, card.nip);
}

// True when the card's clock-in is a punch on `day` that a real punch may not write over: a
// clock time the card rule reads as one (a time of day alone is put on the day), on a card
// the generator did not make.
bool HasRealClockIn(const StoredCard& card, const QDate& day)
{
    const std::optional<Moment> in = cardrule::ClockTime(card.in, day);
    return !cardrule::YieldsToPunch(card.origin) && in && cardrule::DayOf(*in) == day;
}

// True when the card holds a clock-in on `day` or a clock-out: times a punch would replace.
bool HoldsClockTimes(const StoredCard& card, const QDate& day)
{
    const std::optional<Moment> in = cardrule::ClockTime(card.in, day);
    return (in && cardrule::DayOf(*in) == day) || cardrule::ClockTime(card.out, day);
}

} // namespace detail

// ---- pricing --------------------------------------------------------------------------

namespace detail {

Day GatherDay(Inputs& inputs, const QString& nip, const QDate& day)
{
    Day d{nip, day, inputs.EmployeeOf(nip).pay, std::nullopt, QString(), std::nullopt};
    d.pay.periodDays = inputs.PeriodDaysOf(day);
    d.planned = inputs.PlannedOf(nip, day, &d.unknownCode);
    return d;
}

// The note on a day priced with the working day for a planned code that names no shift.
QString UnknownCodeNote(const QString& nip, const QDate& day, const QString& code)
{
    return QStringLiteral("%1, %2: kode shift '%3' tidak terdaftar, dihitung dengan jam kerja biasa").arg(nip, DayText(day), code);
}

// One card of the day worked out by the card rule; `first` when it is the day's first
// worked card, which carries the day's price and meal.
CardPrice PriceOf(Inputs& inputs, Day& d, const StoredCard& stored, bool first)
{
    CardPrice c;
    const bool worked = cardrule::IsWorked(stored.status);
    if (!worked && !cardrule::IsAbsent(stored.status))
        return c;   // a status given by a supervisor, or a card still open
    c.card.status = stored.status;
    c.card.mealFlag = stored.mealFlag;
    c.card.firstOfDay = first;
    // The clock times on the card's day (a time typed alone is put on it).
    c.card.in = cardrule::ClockTime(stored.in, d.day);
    const cardrule::Window window = inputs.WindowOn(d.day, d.planned, c.card.in);
    c.card.out = cardrule::ClockOutOnWindow(c.card.in, cardrule::ClockTime(stored.out, d.day), window);
    if (worked && !d.order)
        d.order = inputs.OrderOf(d.nip, d.day);
    c.priced = cardrule::PriceCard(c.card, window, worked ? *d.order : std::nullopt, d.pay);
    return c;
}

} // namespace detail

Pricing PriceDay(Inputs& inputs, const QString& nip, const QDate& day)
{
    return PriceDay(inputs, nip, day, CardsOfDay(inputs, nip, day));
}

Pricing PriceDay(Inputs& inputs, const QString& nip, const QDate& day, const std::vector<StoredCard>& cards)
{
    return PriceDayKeeping(inputs, nip, day, cards, PaidBaseOf(inputs, nip, day, cards));
}

Pricing PriceDay(Inputs& inputs, const QString& nip, const QDate& day, const std::vector<StoredCard>& cards,
                 const PaidDays& paid)
{
    if (!paid.Holds(day))
        return PriceDayKeeping(inputs, nip, day, cards, PaidBase{});
    if (const PaidBase kept = paid.On(day); kept.kept)
        return PriceDayKeeping(inputs, nip, day, cards, kept);
    return PriceDay(inputs, nip, day, cards);
}

namespace detail {

Pricing PriceDayOnToday(Inputs& inputs, const QString& nip, const QDate& day)
{
    return PriceDayKeeping(inputs, nip, day, CardsOfDay(inputs, nip, day), {});
}

namespace {

// The figure most of `figures` are (the latest of those as many); none for none.
std::optional<double> MostOf(const std::vector<double>& figures)
{
    std::optional<double> most;
    int mostCount = 0;
    for (const double figure : figures) {
        const int count = int(std::count_if(figures.begin(), figures.end(), [figure](double f) { return Same(f, figure); }));
        if (count >= mostCount) {
            most = figure;
            mostCount = count;
        }
    }
    return most;
}

} // namespace

PaidBase PaidBaseOf(Inputs& inputs, const QString& nip, const QDate& day, const std::vector<StoredCard>& cards)
{
    // Whether the day is paid at all, from the batch's preloaded pay checks where the
    // queue read them: an unpaid day asks nothing more.
    const PaidDay paid = PaidDayOf(inputs, nip, day);
    if (paid.number.isEmpty())
        return PaidBase{};
    PaidBase base = KeptPaidOf(inputs.Db(), nip, day);
    if (!base.Paid() || base.kept)
        return base;
    // A pay check that keeps no day: what the file still shows of it.
    // The card of the day that carried them (the day is paid once).
    for (const StoredCard& card : cards) {
        if (!base.price && card.normalAmount > 0.005)
            base.price = card.normalAmount;
        if (!base.meal && card.meal > 0.005)
            base.meal = card.meal;
    }
    if ((base.price && base.meal) || !paid.first.isValid() || !paid.last.isValid())
        return base;
    // Else what the same pay check paid his other days that carry a day price: the price
    // most of them carry, and the meal most of them carry with it (none when none did).
    std::vector<double> prices, meals;
    for (const auto& row : Rows(inputs.Db(),
                                QStringLiteral("select h.NormalAmount, h.TotalUangMakan from TimeCardHeader h where ")
                                    + kDayCardsWhere
                                    + QStringLiteral(" and h.NormalAmount>0 and not (h.TCID>=? and h.TCID<?) order by h.TCID"),
                                {Variant(nip), Variant(cardrule::SheetId(paid.first)),
                                 Variant(cardrule::SheetId(paid.last.addDays(1))), Variant(cardrule::SheetId(day)),
                                 Variant(cardrule::SheetId(day.addDays(1)))})) {
        prices.push_back(NumberOf(row[0]));
        meals.push_back(NumberOf(row[1]));
    }
    if (!base.price)
        base.price = MostOf(prices);
    if (!base.meal)
        base.meal = MostOf(meals);
    return base;
}

void KeepPaid(const PaidBase& base, const QString& nip, const QDate& day, double& price, double& meal, QStringList& words,
              const std::function<RulePays()>& pays)
{
    if (!base.Paid())
        return;
    if (base.kept) {
        // The figure as paid wherever the rule pays one, today's 0 wage or meal too; none where
        // it pays none; today's where the pay check paid none.
        std::optional<RulePays> asked;
        const auto paysNow = [&asked, &pays] {
            if (!asked)
                asked = pays ? pays() : RulePays{};
            return *asked;
        };
        const auto keep = [](double paid, double& figure, const std::function<bool()>& paysOne) {
            if (Same(paid, 0))
                return;
            figure = !Same(figure, 0) || paysOne() ? paid : 0;
        };
        keep(base.price.value_or(0), price, [&paysNow] { return paysNow().price; });
        keep(base.meal.value_or(0), meal, [&paysNow] { return paysNow().meal; });
        return;
    }
    QStringList unknown;
    const auto keep = [&unknown](const std::optional<double>& paid, double& figure, const QString& what) {
        if (Same(figure, 0))
            figure = 0;
        else if (paid)
            figure = *paid;
        else
            unknown << QStringLiteral("%1 hari ini %2").arg(what, RupiahText(figure));
    };
    keep(base.price, price, QStringLiteral("upah"));
    keep(base.meal, meal, QStringLiteral("uang makan"));
    if (!unknown.isEmpty())
        words << QStringLiteral("NIP %1, %2: hari ini sudah dibayar slip gaji %3 periode %4, tetapi harga yang dibayarnya "
                                "(upah dan uang makan sehari) tidak tercatat lagi di kartu mana pun; kartu dihitung dengan "
                                "%5 (bisa lebih dari yang dibayar). Periksa kartunya dan slip gaji %3 sebelum Generate "
                                "Slip Gaji.")
                     .arg(nip, DayText(day), base.number, base.period, unknown.join(QStringLiteral(", ")));
}

namespace {

// The figures of a day's cards the pay check sums: day price, overtime and meal.
struct DayFigures {
    double price = 0, overtime = 0, meal = 0;
    explicit DayFigures(const std::vector<StoredCard>& cards)
    {
        for (const StoredCard& card : cards) {
            price += card.normalAmount;
            overtime += card.otAmount;
            meal += card.meal;
        }
    }
    explicit DayFigures(const PaidBase& paid)
        : price(paid.price.value_or(0)), overtime(paid.otAmount), meal(paid.meal.value_or(0))
    {
    }
    double Sum() const { return price + overtime + meal; }
    QString Text() const
    {
        return QStringLiteral("upah %1, lembur %2, uang makan %3").arg(RupiahText(price), RupiahText(overtime), RupiahText(meal));
    }
};

// The words on a paid day whose cards a change wrote: its pay check, the day, its figures as
// the pay check paid them (as it kept them; else the cards' before the change) and after, and
// what the pay check made again pays for it; none when a day the pay check keeps no record
// of did not move.
QString PaidDayChanged(const PaidBase& paid, const QString& nip, const QDate& day, const std::vector<StoredCard>& before,
                       const std::vector<StoredCard>& after)
{
    const DayFigures was = paid.kept ? DayFigures(paid) : DayFigures(before), is(after);
    const bool same = Same(was.price, is.price) && Same(was.overtime, is.overtime) && Same(was.meal, is.meal);
    if (same && !paid.kept)
        return QString();
    if (same)
        return QStringLiteral("Slip gaji %1 periode %2 membayar NIP %3 tanggal %4: %5; kartunya sekarang sama. Slip gaji "
                              "yang dibuat lagi membayar hari itu %6, sama dengan yang dibayar.")
            .arg(paid.number, paid.period, nip, DayText(day), was.Text(), RupiahText(is.Sum()));
    const double more = is.Sum() - was.Sum();
    return QStringLiteral("Slip gaji %1 periode %2 membayar NIP %3 tanggal %4: %5 -> %6. Slip gaji yang dibuat lagi "
                          "membayar hari itu %7 (%8%9).")
        .arg(paid.number, paid.period, nip, DayText(day), was.Text(), is.Text(), RupiahText(is.Sum()),
             more < 0 ? QStringLiteral("-") : QStringLiteral("+"), RupiahText(std::abs(more)));
}

} // namespace

double KeptOvertime(const PaidBase& paid, double hours, double amount)
{
    if (!paid.kept || paid.otHours < 0.005 || hours < 0.005)
        return amount;
    if (hours < paid.otHours - 0.005)
        return paid.otAmount * hours / paid.otHours;
    return paid.otAmount + (hours > paid.otHours + 0.005 ? amount * (hours - paid.otHours) / hours : 0.0);
}

cardrule::Employee PayingPay(cardrule::Employee pay)
{
    if (Same(pay.baseWage, 0))
        pay.baseWage = 1000000;
    if (Same(pay.meal, 0))
        pay.meal = 100000;
    return pay;
}

namespace {

// A worked card of the day as the rule priced it, to be written once the day's overtime is
// worked out.
struct WorkedCard {
    std::vector<StoredCard>::const_iterator card;
    CardPrice price;
};

} // namespace

Pricing PriceDayKeeping(Inputs& inputs, const QString& nip, const QDate& day, const std::vector<StoredCard>& cards,
                        const PaidBase& paid, const std::vector<StoredCard>* before)
{
    Pricing result;
    if (cards.empty()) {
        // A paid day whose cards a change took away (deleted, moved to another day or
        // employee) says what its pay check paid for it and pays now.
        if (paid.Paid() && paid.kept && DayFigures(paid).Sum() > 0.005)
            if (const QString told = PaidDayChanged(paid, nip, day, {}, {}); !told.isEmpty())
                result.told << told;
        return result;
    }
    Day d = GatherDay(inputs, nip, day);
    // The day is paid once: the card rule names the card that carries its price and meal.
    std::vector<cardrule::DayCard> dayCards;
    for (const StoredCard& c : cards)
        dayCards.push_back(
            cardrule::DayCard{c.status, c.origin == cardrule::Origin::Typed, c.normalAmount, c.meal, c.otHours, c.otAmount});
    int carrierAt = cardrule::CarrierOf(dayCards);
    // A day paid with a price or meal whose cards no longer hold one (a leave set back after
    // an A) is carried by its first leave, as it was paid.
    if (carrierAt < 0 && paid.kept && (paid.price.value_or(0) > 0.005 || paid.meal.value_or(0) > 0.005))
        for (size_t i = 0; i < dayCards.size() && carrierAt < 0; ++i)
            if (!dayCards[i].typed && cardrule::IsLeave(dayCards[i].status))
                carrierAt = int(i);
    const auto first = cards.begin() + std::max(0, carrierAt);
    const bool anyCarrier = carrierAt >= 0;
    // What a problem's text starts with, made only for a problem.
    const auto lead = [&nip, &day] { return QStringLiteral("%1, %2: ").arg(nip, DayText(day)); };
    std::vector<WorkedCard> worked;
    for (auto it = cards.begin(); it != cards.end(); ++it) {
        // Amounts a supervisor typed stand until he changes them; the meal is the flag's all
        // the same (none unticked, none on an absent day).
        if (it->origin == cardrule::Origin::Typed) {
            if (!Same(it->meal, 0) && (!it->mealFlag || cardrule::IsAbsent(it->status))) {
                inputs.Db().Execute(QStringLiteral("update TimeCardHeader set TotalUangMakan=0 where TCID=?"),
                                    {Variant(it->tcid)});
                ++result.written;
            }
            continue;
        }
        const bool carrier = anyCarrier && it == first;
        const cardrule::DayCard& held = dayCards[size_t(it - cards.begin())];
        // A leave carrying the day is paid as the employee is paid now, a paid day as it was
        // paid; a leave works no overtime, and one that does not carry the day carries nothing
        // (the day is paid once, whatever card came to it).
        if (auto leave = cardrule::LeaveDay(held, it->mealFlag, d.pay)) {
            if (!carrier) {
                leave->price = 0;
                leave->meal = 0;
            } else {
                // A leave on a day paid with a price is a paid leave, whatever the card held
                // in between (an A set back): the leave as the day was paid.
                KeepPaid(paid, nip, day, leave->price, leave->meal, result.told, [&] {
                    cardrule::DayCard asPaid = held;
                    asPaid.price = std::max(held.price, paid.price.value_or(0));
                    asPaid.meal = std::max(held.meal, paid.meal.value_or(0));
                    const auto pays = cardrule::LeaveDay(asPaid, it->mealFlag, PayingPay(d.pay));
                    return RulePays{pays && pays->price > 0.005, pays && pays->meal > 0.005};
                });
            }
            if (!Same(leave->price, it->normalAmount) || !Same(leave->meal, it->meal) || !Same(leave->otHours, it->otHours)
                || !Same(leave->otAmount, it->otAmount)) {
                inputs.Db().Execute(QStringLiteral("update TimeCardHeader set NormalAmount=?, TotalUangMakan=?, OTHours=?, "
                                                   "OTAmount=? where TCID=?"),
                                    {Variant(leave->price), Variant(leave->meal), Variant(leave->otHours),
                                     Variant(leave->otAmount), Variant(it->tcid)});
                ++result.written;
            }
            continue;
        }
        CardPrice c = PriceOf(inputs, d, *it, carrier);
        const cardrule::Priced& p = c.priced;
        if (p.outcome == cardrule::Outcome::ClockOutBeforeClockIn) {
            result.problems << lead()
                    + QStringLiteral("jam keluar (%1) sebelum jam masuk (%2)").arg(TimeText(*c.card.out), TimeText(*c.card.in));
            continue;
        }
        if (p.outcome == cardrule::Outcome::ClockTimesOutOfRange) {
            result.problems << lead()
                    + QStringLiteral("jam kerja %1 sampai %2 di luar batas").arg(TimeText(*c.card.in), TimeText(*c.card.out));
            continue;
        }
        if (p.outcome != cardrule::Outcome::Priced)
            continue;
        // A paid day keeps its price and meal as paid.
        if (carrier)
            KeepPaid(paid, nip, day, c.priced.normalAmount, c.priced.meal, result.told, [&] {
                Day paying = d;
                paying.pay = PayingPay(d.pay);
                const cardrule::Priced q = PriceOf(inputs, paying, *it, true).priced;
                return RulePays{q.normalAmount > 0.005, q.meal > 0.005};
            });
        worked.push_back(WorkedCard{it, std::move(c)});
    }
    // The overtime of a paid day: the hours paid keep their amount (KeptOvertime), shared
    // over its worked cards as today's rule shares it (by amount, or by hours at a rate of 0).
    double hours = 0, amount = 0;
    for (const WorkedCard& w : worked) {
        hours += w.price.priced.overtimeHours;
        amount += w.price.priced.otAmount;
    }
    if (const double kept = KeptOvertime(paid, hours, amount); !Same(kept, amount))
        for (WorkedCard& w : worked) {
            cardrule::Priced& p = w.price.priced;
            p.otAmount = amount > 0.005 ? p.otAmount * kept / amount : kept * p.overtimeHours / hours;
        }
    for (const WorkedCard& w : worked)
        if (Write(inputs.Db(), *w.card, w.price.card.in, w.price.card.out, w.price.priced))
            ++result.written;
    if (!worked.empty() && !d.unknownCode.isEmpty())
        result.notes << UnknownCodeNote(nip, day, d.unknownCode);
    if (paid.Paid() && result.written > 0)
        if (const QString told = PaidDayChanged(paid, nip, day, before ? *before : cards, CardsOfDay(inputs, nip, day)); !told.isEmpty())
            result.told << told;
    return result;
}

// The refusal of a status a supervisor gave that the card's clock times do not bear (PC on
// a full day): the card rule gives `given` instead.
QString StatusRefusal(const StoredCard& card, const QString& given)
{
    const QDate day = cardrule::DayOfId(card.tcid);
    const std::optional<Moment> in = cardrule::ClockTime(card.in, day), out = cardrule::ClockTime(card.out, day);
    const QString times = in && out ? QStringLiteral("%1 - %2").arg(TimeText(*in), TimeText(*out)) : QStringLiteral("-");
    return QStringLiteral("Kartu %1: status %2 tidak sesuai jam kartu (%3 memberi %4). Ubah jamnya atau statusnya.")
        .arg(card.tcid, card.status.trimmed(), times, given);
}

// PriceCardDay of the stored card `card` of id `tcid`.
Pricing PriceDayOfCard(Inputs& inputs, const QString& tcid, const StoredCard& card, const PaidBase* paid)
{
    Pricing result;
    const QDate day = cardrule::DayOfId(tcid);
    if (!day.isValid())
        return result;
    const QString nip = NipOf(card);
    if (nip.isEmpty()) {
        result.problems << QStringLiteral("Kartu %1 tidak punya NIP, tidak bisa dihitung.").arg(tcid);
        return result;
    }
    if (!inputs.EmployeeOf(nip).known) {
        result.problems << QStringLiteral("Kartu %1: NIP %2 tidak terdaftar, tidak bisa dihitung.").arg(tcid, nip);
        return result;
    }
    // A card without its NIP is the employee's its id names, and a NIP typed with blanks or in
    // another case is the employee's it names: his NIP as table Employee holds it, for his
    // day and his pay check.
    const QString named = inputs.EmployeeOf(nip).nip;
    if (named.compare(card.nip, Qt::CaseSensitive) != 0)
        inputs.Db().Execute(QStringLiteral("update TimeCardHeader set NIP=? where TCID=?"), {Variant(named), Variant(tcid)});
    if (paid)
        return PriceDayKeeping(inputs, named, day, CardsOfDay(inputs, named, day), *paid);
    return PriceDay(inputs, named, day);
}

} // namespace detail

Pricing PriceCardDay(Inputs& inputs, const QString& tcid)
{
    const std::optional<StoredCard> card = CardOf(inputs, tcid);
    if (!card) {
        Pricing missing;
        missing.problems << QStringLiteral("No Data found TCID=") + tcid;
        return missing;
    }
    QString told = GuardDayAgainstPayroll(inputs, tcid, NipOf(*card), cardrule::DayOfId(tcid));
    Pricing priced = PriceDayOfCard(inputs, tcid, *card);
    if (!told.isEmpty())
        priced.told << told;
    return priced;
}

DaysHeld CardsOfDays(ado::Connection& db, const QDate& first, const QDate& last)
{
    DaysHeld held;
    if (!first.isValid() || !last.isValid() || last < first)
        return held;
    // Every id of the days' sheets lies from "T" + the first day to "T" + the day after the last.
    const ado::Parameters days{Variant(cardrule::SheetId(first)), Variant(cardrule::SheetId(last.addDays(1)))};
    held.sheets = int(Rows(db, QStringLiteral("select count(*) from TimeCardMaster where TCID>=? and TCID<?"), days)[0][0].toLong());
    held.cards = int(Rows(db, QStringLiteral("select count(*) from TimeCardHeader where TCID>=? and TCID<?"), days)[0][0].toLong());
    return held;
}

} // namespace cardstore

namespace cardstore {

bool DayPaid(ado::Connection& db, const QString& nip, const QDate& day)
{
    if (!day.isValid() || nip.trimmed().isEmpty())
        return false;
    const auto rows = Rows(db, QStringLiteral("select ") + cardrule::PaidDaySql(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")),
                           {Variant(nip.trimmed()), Variant::fromDate(day), Variant::fromDate(day.addDays(1))});
    return !rows.empty() && rows[0][0].toLong() != 0;
}

QString PaidDaysSql(const QString& nip, const QString& day)
{
    return cardrule::PaidDaySql(nip, day, QStringLiteral("DateSerial(Year(%1), Month(%1), Day(%1) + 1)").arg(day));
}

} // namespace cardstore
