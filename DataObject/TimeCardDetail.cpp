#include "TimeCardDetail.h"

#include "PaidDayRows.h"

#include "Globals.h"
#include "Paycheck.h"
#include "TimeCardHeader.h"
#include "cardrule.h"
#include "cardstore.h"
#include "paycheckmatch.h"

#include "ado/connection.h"
#include "ado/recordset.h"

#include <algorithm>
#include <optional>
#include <vector>

using rekamor::Variant;

const rekamor::TableDef& TimeCardDetail::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("TimeCardDetail", "TimeCardDetail", "TCID", rekamor::KeyKind::K1)
        .Boolean("BeriUangMakan").Long("id").FilledByDatabase().Text("ShiftCode").Date("Tanggal").Text("TCID")
        .Date("TimeIn").TimeOfDay().Date("TimeInOT").TimeOfDay().Date("TimeOut").TimeOfDay().Date("TimeOutOT").TimeOfDay();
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

QString TimeCardDetail::AfterCardDay(const QString& cardDay)
{
    return cardstore::AfterSheetDay(cardDay);
}

cardstore::CardSums TimeCardDetail::NipCardSums(const QString& vNIP, const QString& firstDay, const QString& lastDay,
                                                QStringList* moved, bool isEmployee)
{
    try {
        return cardstore::EmployeeCardSums(*rekamor::SharedConnection(), vNIP, firstDay, lastDay, moved, isEmployee);
    } catch (const variant::VbError& e) {
        // As the card list's load tells it: the library's box, then no list.
        rekamor::ReportError(e.number(), e.description(), QStringLiteral("TimeCardHeader"), QStringLiteral("LoadList"));
        throw variant::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    }
}

std::shared_ptr<Paycheck> TimeCardDetail::LoadNipCardDays(const QString& vNIP, const QString& firstDay,
                                                          const QString& lastDay, QStringList* moved)
{
    // The card store's sum of the employee's cards, the one the stale pay-check finder
    // compares with. Card hours are decimal hours (1 h 30 is 1.5): the month's overtime is
    // added up whole and counted in hours once, so fractions are not rounded card by card;
    // the amounts are added up card by card in id order and put once.
    auto pay = std::make_shared<Paycheck>();
    const cardstore::CardSums sums = NipCardSums(vNIP, firstDay, lastDay, moved);
    if (std::any_of(std::begin(sums.days), std::end(sums.days), [](int n) { return n != 0; }))
        pay->PutEveryCardValue(sums);
    return pay;
}

namespace {

int DetailField(const char* name)
{
    return TimeCardDetail::Definition().IndexOf(QString::fromLatin1(name));
}

// A clock time as the card rule reads it on the card's day `day`: none only for Null.
std::optional<cardrule::Moment> ClockTimeOf(const Variant& v, const QDate& day)
{
    if (v.isNull() || v.isEmpty())
        return std::nullopt;
    try {
        return cardrule::ClockTime(cardrule::MomentOf(variant::WallDateTimeFromDate(v.toDate())), day);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The day a date field holds; none for Null and for the value for no date.
std::optional<QDate> DayHeld(const Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return std::nullopt;
    try {
        const variant::Date date = v.toDate();
        if (variant::IsNoDay(date))
            return std::nullopt;
        return variant::WallDateTimeFromDate(date).date();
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
        if (HasStoredKey()) {
            const cardstore::Pricing priced = cardstore::DeleteCard(inputs, OldKey().toString());
            if (priced.refused)
                rekamor::RefuseSave(priced.problems.join(QLatin1Char('\n')));
            rekamor::TellAfterSave(priced.told.join(QLatin1Char('\n')));
        }
        return;
    }
    // The clock-time row is its card's: its TCID is the card's and moves only with it.
    if (HasStoredKey() && OldKey().toString() != TCID())
        rekamor::RefuseSave(QStringLiteral("TCID %1 tidak bisa diubah di sini: pindahkan kartunya di Time Card Header.")
                                .arg(OldKey().toString()),
                            QStringLiteral("TCID"));
    // A row read that is gone meanwhile (its card deleted or given away) is refused as such
    // by the save itself.
    if (HasStoredKey()) {
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT [TCID] FROM [TimeCardDetail] WHERE [TCID]=?"), *rekamor::SharedConnection(),
                ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(OldKey().toString())});
        const bool gone = rs.Eof();
        rs.Close();
        if (gone)
            return;
    }
    // A clock time typed into an empty box is a time of day alone: it is stored on the card's
    // day, as a punch is (a clock-out after midnight is read on the next morning by the
    // card's window, as one stored on the card's day always was).
    const QDate cardDay = cardrule::DayOfId(TCID());
    const QDate day = cardDay.isValid() ? cardDay : QDate(2000, 1, 1);
    if (cardDay.isValid())
        for (const char* clock : {"TimeIn", "TimeOut"}) {
            const int i = DetailField(clock);
            const Variant& v = Value(i);
            if ((HasStoredKey() && !ChangedSinceLoad(i)) || v.type() != Variant::Type::Date || !variant::IsNoDay(v.toDate()))
                continue;
            Put(i, Variant::fromDateTime(QDateTime(cardDay, variant::WallDateTimeFromDate(v.toDate()).time())));
        }
    // What the card rule works out is shown, never typed: the overtime worked (from the
    // clock-out and the overtime order) and the shift of the day (from the shift plan).
    const auto timeChanged = [this, &day](const char* name) {
        const int i = DetailField(name);
        return HasStoredKey() ? ClockTimeOf(Value(i), day) != ClockTimeOf(LoadedValue(i), day)
                              : ClockTimeOf(Value(i), day).has_value();
    };
    for (const char* overtime : {"TimeInOT", "TimeOutOT"})
        if (timeChanged(overtime))
            rekamor::RefuseSave(TypedFigureWords(QString::fromLatin1(overtime), TCID()), QString::fromLatin1(overtime));
    if (CardFieldChanged(*this, DetailField("ShiftCode")))
        rekamor::RefuseSave(QStringLiteral("ShiftCode kartu %1 diambil dari rencana shift karyawan, tidak bisa diketik: "
                                           "ubah rencananya di Daftar Shift Karyawan.")
                                .arg(TCID()),
                            QStringLiteral("ShiftCode"));
    // The row as it will stand, by the card store's one refusal of a card's rows: only
    // beside its stored card, never over the card's stored row, on the card's day.
    const int tanggal = DetailField("Tanggal");
    const auto moment = [this](const char* name) {
        const Variant& v = Value(DetailField(name));
        return v.isNull() || v.isEmpty() ? std::nullopt
                                         : std::optional<cardrule::Moment>(
                                               cardrule::MomentOf(variant::WallDateTimeFromDate(v.toDate())));
    };
    cardstore::ClockTimeRow row;
    row.tcid = TCID();
    row.made = !HasStoredKey();
    if (!HasStoredKey() || ChangedSinceLoad(tanggal))
        row.date = DayHeld(Value(tanggal));
    if (!HasStoredKey() || ChangedSinceLoad(DetailField("TimeIn")) || ChangedSinceLoad(DetailField("TimeOut"))) {
        row.in = moment("TimeIn");
        row.out = moment("TimeOut");
    }
    if (const QString why = cardstore::ClockTimeRowRefusal(inputs, row); !why.isEmpty())
        rekamor::RefuseSave(why, QStringLiteral("TCID"));
    // What this save changes, against what the record read: clock times are a supervisor's
    // correction, the meal flag is priced.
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

QString TimeCardDetail::GoneMeanwhileWords() const
{
    return CardGoneMeanwhile(TCID());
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

namespace {

// The clock-time row of a card on a paid day is a paid fact: a DeleteList over one is
// refused, nothing deleted.
const bool paidFactsDeclared = rekamor::DeclarePaidFacts(
    QStringLiteral("TimeCardDetail"),
    paiddayrows::OnPaidDays(
        {QStringLiteral("TimeCardDetail"), QStringLiteral("TCID"),
         QStringLiteral("(select h.NIP from TimeCardHeader h where h.TCID = [TimeCardDetail].TCID)"), QStringLiteral("Tanggal")},
        QStringLiteral("jam absen kartu"), QStringLiteral("Daftar Absensi Karyawan")));

} // namespace
