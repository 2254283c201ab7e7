#include "storeinternal.h"

#include "ado/recordset.h"
#include "ado/transaction.h"
#include "variant/variant.h"

namespace cardstore {

using variant::Variant;
using namespace detail;

// ---- the generator's cards --------------------------------------------------------------

bool MakeCard(Inputs& inputs, const NewCard& card, Pricing* priced)
{
    return MakeCard(inputs, card, ReadDay(inputs, card.nip, card.day), priced);
}

bool MakeCard(Inputs& inputs, const NewCard& card, const DayCards& read, Pricing* priced)
{
    if (!read.cards.empty() || read.idTaken)
        return false;
    return MakeCard(inputs, card, read, PaidDaysOf(inputs.Db(), card.nip, card.day, card.day), priced);
}

bool MakeCard(Inputs& inputs, const NewCard& card, const DayCards& read, const PaidDays& paid, Pricing* priced)
{
    if (!read.cards.empty() || read.idTaken)
        return false;
    const QString tcid = cardrule::CardId(card.day, card.nip);
    StoredCard made;
    made.tcid = tcid;
    made.nip = card.nip;
    made.status = card.status;
    made.in = cardrule::MomentOf(card.day, card.timeIn);
    made.out = cardrule::MomentOf(card.day, card.timeOut);
    if (*made.out < *made.in)
        *made.out += cardrule::kDaySeconds;
    if (!CardRefusal(inputs, CardToStore{.tcid = tcid, .nip = card.nip, .date = card.day, .in = made.in, .out = made.out,
                                         .read = &read})
             .isEmpty())
        return false;
    made.mealFlag = true;   // the employee's meal right, whatever the status pays
    // The shift the code names, as table Shift holds it.
    made.shiftCode = ShiftNamed(inputs, card.shiftCode);
    if (made.shiftCode.isEmpty())
        made.shiftCode = card.shiftCode.trimmed();
    // The day has no other card: this one is its first, written with its figures at once.
    Day d = GatherDay(inputs, card.nip, card.day);
    cardrule::Priced p = PriceOf(inputs, d, made, true).priced;
    const bool worked = p.outcome == cardrule::Outcome::Priced;
    // A day a pay check of his holds (a day the clerk named) takes what that pay check paid
    // for it, read with his paid days; a pay check that keeps no day, the price and meal it
    // paid his other days, or it is named when the file no longer shows them.
    QStringList told;
    if (worked && paid.Holds(card.day)) {
        PaidBase base = paid.On(card.day);
        if (!base.kept)
            base = PaidBaseOf(inputs, card.nip, card.day, {});
        KeepPaid(base, card.nip, card.day, p.normalAmount, p.meal, told, [&] {
            Day paying = d;
            paying.pay = PayingPay(d.pay);
            const cardrule::Priced q = PriceOf(inputs, paying, made, true).priced;
            return RulePays{q.normalAmount > 0.005, q.meal > 0.005};
        });
        p.otAmount = KeptOvertime(base, p.overtimeHours, p.otAmount);
    }
    if (priced) {
        *priced = Pricing{};
        priced->told = told;
        if (worked && !d.unknownCode.isEmpty())
            priced->notes << UnknownCodeNote(card.nip, card.day, d.unknownCode);
    }
    ado::Connection& db = inputs.Db();
    // A clock-time row left under the id without its card is no card's: the new card brings its own.
    DropLoneDetail(db, tcid);
    db.Execute(QStringLiteral("insert into TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, "
                              "TotalUangMakan, Origin) values (?,?,?,?,?,?,?,?,?)"),
               {Variant(tcid), Variant(card.nip), Variant(worked ? p.status : card.status), Variant(p.normalHours),
                Variant(double(p.overtimeHours)), Variant(p.normalAmount), Variant(p.otAmount), Variant(p.meal),
                OriginField(cardrule::Origin::Generated)});
    db.Execute(QStringLiteral("insert into TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeInOT, TimeOutOT, ShiftCode, "
                              "BeriUangMakan) values (?,?,?,?,?,?,?,?)"),
               {Variant(tcid), Variant::fromDate(card.day), FieldOf(made.in), FieldOf(made.out),
                FieldOf(worked && p.otStart ? *p.otStart : cardrule::NoStamp()),
                FieldOf(worked && p.otEnd ? *p.otEnd : cardrule::NoStamp()),
                Variant(worked ? p.shiftCode : made.shiftCode), Variant(worked ? p.mealFlag : made.mealFlag)});
    return true;
}

} // namespace cardstore
