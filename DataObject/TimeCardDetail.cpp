#include "TimeCardDetail.h"

#include "Paycheck.h"
#include "TimeCardHeader.h"
#include "cardrule.h"

using rekamor::Variant;

namespace {

// The position of a pay-check field.
int PaycheckField(const char* name)
{
    return Paycheck::Definition().IndexOf(QString::fromLatin1(name));
}

// The pay-check day counter that a card's status counts in; -1 for none.
int DayCounterOf(const QString& status)
{
    static const int alpha = PaycheckField("DayAlpha"), in = PaycheckField("DayIN"), ijinP = PaycheckField("DayIjinP"),
                     ijinK = PaycheckField("DayIjinK"), sdsk = PaycheckField("DaySDSK"), stsk = PaycheckField("DaySTSK");
    if (status == QLatin1String("ALPHA") || status == QLatin1String("A"))
        return alpha;
    if (status == QLatin1String("N") || status == QLatin1String("OUT"))
        return in;
    if (status == QLatin1String("IJINP"))
        return ijinP;
    if (status == QLatin1String("IJINSP"))
        return ijinK;
    if (status == QLatin1String("SDSK"))
        return sdsk;
    if (status == QLatin1String("STSK"))
        return stsk;
    return -1;
}

// Adds to a pay-check property through its put: whole numbers to the 32-bit counters,
// amounts as doubles.
void AddTo(Paycheck& pay, int index, const Variant& amount)
{
    const Variant& current = pay.Value(index);
    if (current.type() == Variant::Type::Long)
        pay.Put(index, Variant::fromLongLong(int64_t(current.toLong()) + amount.toLong()));
    else
        pay.Put(index, Variant(current.toDouble() + amount.toDouble()));
}

} // namespace

const rekamor::TableDef& TimeCardDetail::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("TimeCardDetail", "TimeCardDetail", "TCID", rekamor::KeyKind::K1)
        .Boolean("BeriUangMakan").Long("id").FilledByDatabase().Text("ShiftCode").Date("Tanggal").Text("TCID")
        .Date("TimeIn").Date("TimeInOT").Date("TimeOut").Date("TimeOutOT");
    return def;
}

std::shared_ptr<Paycheck> TimeCardDetail::LoadNipTanggalRange(const QString& vNIP, const variant::Date& vDateStart,
                                                              const variant::Date& vDateEnd)
{
    return LoadNipCardDays(vNIP, CardDay(vDateStart), CardDay(vDateEnd));
}

QString TimeCardDetail::CardDay(const variant::Date& day)
{
    return cardrule::SheetId(variant::WallDateTimeFromDate(day).date());
}

std::shared_ptr<Paycheck> TimeCardDetail::LoadNipCardDays(const QString& vNIP, const QString& firstDay,
                                                          const QString& lastDay, QStringList* moved)
{
    // One statement text for every employee and period, so the run reuses it. The cards
    // of an NIP that names no employee count nothing: such an NIP lists none.
    const std::shared_ptr<TimeCardHeaderList> cards = TimeCardHeader().LoadList(
        QStringLiteral(" where left(TCID,9) between ? and ? and NIP=? and exists (select 1 from [Employee] e where e.[NIP]=?)"),
        false, {Variant(firstDay), Variant(lastDay), Variant(vNIP), Variant(vNIP)});
    if (!cards)
        throw variant::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    auto pay = std::make_shared<Paycheck>();
    if (cards->Count() == 0)
        return pay;
    static const int salary = PaycheckField("Salary"), meals = PaycheckField("TMakan"),
                     overtimeWage = PaycheckField("WageOverTime"), overtimeHours = PaycheckField("OTHour");
    // Card hours are decimal hours (1 h 30 is 1.5): the month's overtime is added up whole
    // and counted in hours once, so fractions are not rounded card by card.
    double overtime = 0;
    for (const std::shared_ptr<TimeCardHeader>& card : cards->NewEnum()) {
        // The card's TCID is its sheet's (the day, "-2" and on for a further sheet of the
        // day) followed by the employee's NIP; one that ends otherwise counts all the same.
        if (moved && !cardrule::IsCardOf(card->TCID(), vNIP))
            moved->append(card->TCID());
        const int counter = DayCounterOf(card->Status());
        if (counter >= 0)
            AddTo(*pay, counter, Variant(int32_t(1)));
        AddTo(*pay, salary, Variant(card->NormalAmount()));
        overtime += card->OTHours();
        AddTo(*pay, meals, Variant(card->TotalUangMakan()));
        AddTo(*pay, overtimeWage, Variant(card->OTAmount()));
    }
    AddTo(*pay, overtimeHours, Variant(overtime));
    return pay;
}

void TimeCardDetail::PrepareSave()
{
    AdoptStoredCard(*this, QStringLiteral("TimeCardDetail"), QStringLiteral("TCID"), TCID());
}

const automation::Members& TimeCardDetail::DispatchMembers() const
{
    static const auto members = automation::MemberTable<TimeCardDetail>(&Definition().BusinessMembers())
        .Method(QStringLiteral("LoadNipTanggalRange"), [](TimeCardDetail& d, std::vector<Variant>& a) {
            const auto pay = d.LoadNipTanggalRange(automation::Arg(a, 0).toString(), automation::Arg(a, 1).toDate(),
                                                   automation::Arg(a, 2).toDate());
            return Variant(std::static_pointer_cast<automation::Dispatch>(pay));
        });
    return members;
}

REKAMOR_REGISTER(TimeCardDetail);
