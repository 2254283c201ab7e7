#include "TimeCardDetail.h"

#include "Globals.h"
#include "Paycheck.h"
#include "TimeCardHeader.h"
#include "cardrule.h"
#include "cardstore.h"

#include "ado/connection.h"
#include "ado/recordset.h"

#include <algorithm>
#include <map>
#include <optional>

using rekamor::Variant;

namespace {

// The position of a pay-check field.
int PaycheckField(const char* name)
{
    return Paycheck::Definition().IndexOf(QString::fromLatin1(name));
}

// The pay-check day counter of a day by its cards' statuses, read as the card rule reads
// them (no regard to case or blanks): a day with a worked card (OUT, OU, PC, and the old N)
// counts in DayIN, however many sheets it was worked on; else an absent card's in
// DayAlpha; else the first other status that has a counter. -1 for none (a day with only
// an IN card).
int DayCounterOf(const QStringList& statuses)
{
    static const int alpha = PaycheckField("DayAlpha"), in = PaycheckField("DayIN"), ijinP = PaycheckField("DayIjinP"),
                     ijinK = PaycheckField("DayIjinK"), sdsk = PaycheckField("DaySDSK"), stsk = PaycheckField("DaySTSK");
    const auto any = [&statuses](auto test) { return std::any_of(statuses.begin(), statuses.end(), test); };
    if (any([](const QString& s) { return cardrule::IsWorked(s) || cardrule::Canonical(s) == QLatin1String("N"); }))
        return in;
    if (any([](const QString& s) { return cardrule::IsAbsent(s); }))
        return alpha;
    for (const QString& status : statuses) {
        const QString s = cardrule::Canonical(status);
        if (s == QLatin1String("IJINP"))
            return ijinP;
        if (s == QLatin1String("IJINSP"))
            return ijinK;
        if (s == QLatin1String("SDSK"))
            return sdsk;
        if (s == QLatin1String("STSK"))
            return stsk;
    }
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
    std::map<QDate, QStringList> days;   // the statuses of each day's cards, every sheet
    for (const std::shared_ptr<TimeCardHeader>& card : cards->NewEnum()) {
        // The card's TCID is its sheet's (the day, "-2" and on for a further sheet of the
        // day) followed by the employee's NIP; one that ends otherwise counts all the same.
        if (moved && !cardrule::IsCardOf(card->TCID(), vNIP))
            moved->append(card->TCID());
        days[cardrule::DayOfId(card->TCID())] << card->Status();
        AddTo(*pay, salary, Variant(card->NormalAmount()));
        overtime += card->OTHours();
        AddTo(*pay, meals, Variant(card->TotalUangMakan()));
        AddTo(*pay, overtimeWage, Variant(card->OTAmount()));
    }
    AddTo(*pay, overtimeHours, Variant(overtime));
    for (const auto& [day, statuses] : days) {
        const int counter = DayCounterOf(statuses);
        if (counter >= 0)
            AddTo(*pay, counter, Variant(int32_t(1)));
    }
    return pay;
}

namespace {

int DetailField(const char* name)
{
    return TimeCardDetail::Definition().IndexOf(QString::fromLatin1(name));
}

// A clock time as the card rule reads it, whatever day it was stored on.
std::optional<cardrule::Moment> ClockTimeOf(const Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return std::nullopt;
    try {
        return cardrule::ClockTime(cardrule::MomentOf(variant::WallDateTimeFromDate(v.toDate())), QDate(2000, 1, 1));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

void TimeCardDetail::PrepareSave()
{
    m_timesChanged = m_readChanged = false;
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    if (IsDeleted()) {
        // The card's clock times go with the card: both, and the day's other cards are priced again.
        if (HasStoredKey())
            rekamor::TellAfterSave(cardstore::DeleteCard(inputs, OldKey().toString()).told.join(QLatin1Char('\n')));
        return;
    }
    // The clock-time row is its card's: its TCID is the card's and moves only with it.
    if (HasStoredKey() && OldKey().toString() != TCID())
        rekamor::RefuseSave(QStringLiteral("TCID %1 tidak bisa diubah di sini: pindahkan kartunya di Time Card Header.")
                                .arg(OldKey().toString()),
                            QStringLiteral("TCID"));
    // A new row never goes over a card's stored one, and never under another card's id.
    if (!HasStoredKey() || OldKey().toString() != TCID()) {
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT [TCID] FROM [TimeCardDetail] WHERE [TCID]=?"), *rekamor::SharedConnection(),
                ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(TCID())});
        const bool taken = !rs.Eof();
        rs.Close();
        if (taken) {
            const std::optional<cardstore::StoredCard> card = cardstore::CardOf(inputs, TCID());
            const QString nip = card && !card->nip.trimmed().isEmpty() ? card->nip : cardrule::NipOfId(TCID());
            rekamor::RefuseSave(QStringLiteral("Kartu %1 untuk NIP %2 sudah ada di lembar ini.").arg(TCID(), nip),
                                QStringLiteral("TCID"));
        }
    }
    // What this save changes, against what the record read: clock times are a supervisor's
    // correction, the meal flag is priced (the shift code is the one the rule gives).
    const auto timeChanged = [this](const char* name) {
        const int i = DetailField(name);
        return HasStoredKey() ? ClockTimeOf(Value(i)) != ClockTimeOf(LoadedValue(i)) : ClockTimeOf(Value(i)).has_value();
    };
    m_timesChanged = timeChanged("TimeIn") || timeChanged("TimeOut");
    m_readChanged = CardFieldChanged(*this, DetailField("BeriUangMakan"));
}

void TimeCardDetail::SaveChildren()
{
    if (!IsDeleted() && CardSavedBySupervisor(TCID(), cardstore::SupervisorChange{.times = m_timesChanged, .priced = m_readChanged}))
        TakeStoredRow();
}

QString TimeCardDetail::ChangedMeanwhileWords() const
{
    return CardChangedMeanwhile(TCID());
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
