#include "cardstore.h"

#include "ado/recordset.h"
#include "ado/transaction.h"
#include "variant/variant.h"

#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace cardstore {

using variant::Variant;

namespace {

// The texts of the punch's refusals, as the terminal shows them.
const QString NoClockInMessage =
    QStringLiteral("Belum isi absen masuk.\nAtau beda lembaran.\nHubungi petugas absen sekarang.!!!");
const QString TwiceMessage = QStringLiteral("Tidak bisa absen dua kali.");

QString CorrectedMessage(const QString& card)
{
    return QStringLiteral("Kartu %1 sudah dikoreksi supervisor, tidak bisa absen.").arg(card);
}

// ---- field values ---------------------------------------------------------------------

QString TextOf(const Variant& v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

double NumberOf(const Variant& v)
{
    try {
        return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
    } catch (const std::exception&) {
        return 0.0;
    }
}

bool FlagOf(const Variant& v)
{
    try {
        return !v.isNull() && !v.isEmpty() && v.toBool();
    } catch (const std::exception&) {
        return false;
    }
}

// A date-time field as a moment; none when Null, empty or unreadable.
std::optional<Moment> MomentOfField(const Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return std::nullopt;
    try {
        if (v.type() == Variant::Type::String && v.toString().trimmed().isEmpty())
            return std::nullopt;
        int second = 0;
        const QDate day = variant::DayOfDate(v.toDate(), &second);
        return cardrule::MomentOf(day, second);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Variant FieldOf(Moment m)
{
    // The moment's date and time as they read, without a time zone to look up.
    return Variant(variant::DateOfDay(cardrule::DayOf(m), cardrule::SecondsOfDay(m)));
}

Variant FieldOf(const std::optional<Moment>& m)
{
    return m ? FieldOf(*m) : Variant::null();
}

int TimeOfDay(const Variant& v)
{
    const std::optional<Moment> m = MomentOfField(v);
    return m ? cardrule::SecondsOfDay(*m) : 0;
}

// The rows of a query, each as its values.
std::vector<std::vector<Variant>> Rows(ado::Connection& db, const QString& sql, const ado::Parameters& params = {})
{
    std::vector<std::vector<Variant>> rows;
    ado::Recordset rs;
    rs.Open(sql, db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, params);
    const int columns = rs.Fields().Count();
    for (; !rs.Eof(); rs.MoveNext()) {
        std::vector<Variant>& row = rows.emplace_back();
        for (int i = 0; i < columns; ++i)
            row.push_back(rs[i].Value());
    }
    rs.Close();
    return rows;
}

// A time of day from a system variable ("08:00"), or `fallback`.
int SettingTime(ado::Connection& db, const QString& name, int fallback)
{
    const auto rows = Rows(db, QStringLiteral("select VarValue from system_variable where VarName=?"), {Variant(name)});
    if (rows.empty())
        return fallback;
    const QString text = TextOf(rows[0][0]).trimmed();
    for (const char* format : {"H:mm", "H:mm:ss"}) {
        const QTime t = QTime::fromString(text, QString::fromLatin1(format));
        if (t.isValid())
            return t.msecsSinceStartOfDay() / 1000;
    }
    const std::optional<Moment> m = MomentOfField(Variant(text));
    return m ? cardrule::SecondsOfDay(*m) : fallback;
}

// Stored figures as the card tables keep them, compared with what the rule gives.
bool Same(double a, double b)
{
    return std::fabs(a - b) < 1e-6;
}

const QString kCardColumns = QStringLiteral(
    "select h.TCID, h.NIP, h.Status, h.NormalHours, h.OTHours, h.NormalAmount, h.OTAmount, h.TotalUangMakan, "
    "h.Keterangan, d.TCID, d.TimeIn, d.TimeOut, d.TimeInOT, d.TimeOutOT, d.ShiftCode, d.BeriUangMakan, h.Origin "
    "from TimeCardHeader h left join TimeCardDetail d on d.TCID=h.TCID ");

StoredCard CardOfRow(const std::vector<Variant>& r)
{
    StoredCard c;
    c.tcid = TextOf(r[0]);
    c.nip = TextOf(r[1]);
    c.status = TextOf(r[2]);
    c.normalHours = NumberOf(r[3]);
    c.otHours = NumberOf(r[4]);
    c.normalAmount = NumberOf(r[5]);
    c.otAmount = NumberOf(r[6]);
    c.meal = NumberOf(r[7]);
    c.remark = TextOf(r[8]);
    c.hasDetail = !r[9].isNull() && !r[9].isEmpty();
    c.in = MomentOfField(r[10]);
    c.out = MomentOfField(r[11]);
    c.otIn = MomentOfField(r[12]);
    c.otOut = MomentOfField(r[13]);
    c.shiftCode = TextOf(r[14]);
    c.mealFlag = FlagOf(r[15]);
    c.origin = cardrule::OriginOf(TextOf(r[16]));
    return c;
}

QString DayText(const QDate& day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

QString TimeText(Moment m)
{
    return cardrule::DateTimeOf(m).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

Variant OriginField(cardrule::Origin origin)
{
    return Variant(cardrule::OriginText(origin));
}

// A card the employee is clocked in on, or has worked.
bool IsClockedIn(const QString& status)
{
    return cardrule::IsAtWork(status) || cardrule::IsWorked(status);
}

// Writes what the rule gives for a card whose figures differ from the stored ones.
bool Write(ado::Connection& db, const StoredCard& card, const std::optional<Moment>& in, const std::optional<Moment>& out,
           const cardrule::Priced& p)
{
    const Moment noStamp = cardrule::NoStamp();
    const std::optional<Moment> otIn = p.otStart ? p.otStart : std::optional<Moment>(noStamp);
    const std::optional<Moment> otOut = p.otEnd ? p.otEnd : std::optional<Moment>(noStamp);
    bool written = false;
    if (card.hasDetail && ((in && in != card.in) || (out && out != card.out) || otIn != card.otIn || otOut != card.otOut
                           || p.shiftCode != card.shiftCode || p.mealFlag != card.mealFlag)) {
        db.Execute(QStringLiteral("update TimeCardDetail set TimeIN=?, TimeOUT=?, TimeINOT=?, TimeOutOT=?, ShiftCode=?, "
                                  "BeriUangMakan=? where TCID=?"),
                   {FieldOf(in ? in : card.in), FieldOf(out ? out : card.out), FieldOf(otIn), FieldOf(otOut),
                    Variant(p.shiftCode), Variant(p.mealFlag), Variant(card.tcid)});
        written = true;
    }
    if (p.status != card.status || !Same(p.normalHours, card.normalHours) || !Same(p.overtimeHours, card.otHours)
        || !Same(p.normalAmount, card.normalAmount) || !Same(p.otAmount, card.otAmount) || !Same(p.meal, card.meal)) {
        db.Execute(QStringLiteral("update TimeCardHeader set Status=?, NormalHours=?, OTHours=?, NormalAmount=?, OTAmount=?, "
                                  "TotalUangMakan=? where TCID=?"),
                   {Variant(p.status), Variant(p.normalHours), Variant(double(p.overtimeHours)), Variant(p.normalAmount),
                    Variant(p.otAmount), Variant(p.meal), Variant(card.tcid)});
        written = true;
    }
    return written;
}

// True when a clock-time row is stored under `tcid` without a card (header) of that id.
bool LoneDetail(ado::Connection& db, const QString& tcid)
{
    return !Rows(db,
                 QStringLiteral("select d.TCID from TimeCardDetail d where d.TCID=? "
                                "and not exists (select 1 from TimeCardHeader h where h.TCID=d.TCID)"),
                 {Variant(tcid)})
                .empty();
}

} // namespace

// ---- gathering ----------------------------------------------------------------------

const std::vector<cardrule::Shift>& Inputs::Shifts()
{
    if (!m_shifts) {
        m_shifts.emplace();
        for (const auto& row : Rows(m_db, QStringLiteral("select Code, TimeIn, TimeOut from Shift")))
            m_shifts->push_back(cardrule::Shift{TextOf(row[0]), TimeOfDay(row[1]), TimeOfDay(row[2])});
    }
    return *m_shifts;
}

const cardrule::Shift& Inputs::WorkingDay()
{
    if (!m_workingDay)
        m_workingDay = cardrule::Shift{QString(), SettingTime(m_db, QStringLiteral("JamAwal"), 8 * 3600),
                                       SettingTime(m_db, QStringLiteral("JamAkhir"), 17 * 3600)};
    return *m_workingDay;
}

const Employee& Inputs::EmployeeOf(const QString& nip)
{
    if (m_last && nip == m_lastNip)
        return *m_last;
    const QString key = nip.trimmed().toUpper();
    auto it = m_employees.find(key);
    if (it == m_employees.end()) {
        Employee e;
        const auto rows = Rows(m_db, QStringLiteral("select EmpType, GP, RateOT, TMakan, HiredDate from Employee where NIP=?"),
                               {Variant(nip.trimmed())});
        if (!rows.empty()) {
            const auto& r = rows[0];
            e.known = true;
            e.pay = cardrule::Employee{TextOf(r[0]), NumberOf(r[1]), NumberOf(r[2]), NumberOf(r[3])};
            const std::optional<Moment> hired = MomentOfField(r[4]);
            // A date left on the base day (no date) is no hire date.
            if (hired && cardrule::DayOf(*hired) > QDate(1899, 12, 30))
                e.hired = cardrule::DayOf(*hired);
        }
        it = m_employees.insert(key, e);
    }
    m_lastNip = nip;
    m_last = &*it;
    return *it;
}

int Inputs::PeriodDaysOf(const QDate& day)
{
    if (!m_periods) {
        m_periods.emplace();
        for (const auto& row : Rows(m_db, QStringLiteral("select DateStart, DateEnd from PeriodID order by PeriodID"))) {
            const std::optional<Moment> first = MomentOfField(row[0]), last = MomentOfField(row[1]);
            if (first && last)
                m_periods->push_back(Period{cardrule::DayOf(*first), cardrule::DayOf(*last)});
        }
    }
    // The calendar days of the period, whatever time of day its dates were stored at.
    for (const Period& p : *m_periods)
        if (p.first <= day && day <= p.last)
            return cardrule::DaysOf(p.first, p.last);
    return day.daysInMonth();
}

std::optional<cardrule::Shift> Inputs::PlannedOf(const QString& nip, const QDate& day, QString* unknownCode)
{
    const auto plan = Rows(m_db,
                           QStringLiteral("select ShiftCode from ShiftEmployee where NIP=? and Tgl>=? and Tgl<? "
                                          "order by Tgl, LineNumber"),
                           {Variant(nip), Variant::fromDate(day), Variant::fromDate(day.addDays(1))});
    if (plan.empty())
        return std::nullopt;
    const QString code = TextOf(plan[0][0]).trimmed();
    for (const cardrule::Shift& shift : Shifts())
        if (shift.code.compare(code, Qt::CaseInsensitive) == 0)
            return shift;
    if (!code.isEmpty() && unknownCode)
        *unknownCode = code;
    return std::nullopt;
}

cardrule::Window Inputs::WindowOf(const QString& nip, const QDate& day, std::optional<Moment> clockIn)
{
    const std::optional<cardrule::Shift> planned = PlannedOf(nip, day);
    return cardrule::WindowOf(day, planned ? &*planned : nullptr, Shifts(), WorkingDay(), clockIn);
}

std::optional<cardrule::Order> Inputs::OrderOf(const QString& nip, const QDate& day)
{
    const auto line = Rows(m_db,
                           QStringLiteral("select TimeIn, TimeOut from OvertimeDetail where NIP=? and Tanggal>=? and Tanggal<? "
                                          "order by id"),
                           {Variant(nip), Variant::fromDate(day), Variant::fromDate(day.addDays(1))});
    if (line.empty())
        return std::nullopt;
    return cardrule::Order{TimeOfDay(line[0][0]), TimeOfDay(line[0][1])};
}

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
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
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
    std::vector<StoredCard> cards;
    static const QString sql = kCardColumns + QStringLiteral("where ") + kDayCardsWhere;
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
    static const QString sql = kCardColumns + QStringLiteral("where ") + kDayCardsWhere + QStringLiteral(" or h.TCID=?");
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

std::optional<StoredCard> CardOf(Inputs& inputs, const QString& tcid)
{
    const auto rows = Rows(inputs.Db(), kCardColumns + QStringLiteral("where h.TCID=?"), {Variant(tcid)});
    if (rows.empty())
        return std::nullopt;
    return CardOfRow(rows[0]);
}

namespace {

// The employee of a stored card: its NIP column, or the NIP its id ends with when the
// column is empty.
QString NipOf(const StoredCard& card)
{
    return card.nip.trimmed().isEmpty() ? cardrule::NipOfId(card.tcid) : card.nip;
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

} // namespace

// ---- pricing --------------------------------------------------------------------------

namespace {

// What the cards of an employee's day are priced with, read once for all of them.
struct Day {
    QString nip;
    QDate day;
    cardrule::Employee pay;
    std::optional<cardrule::Shift> planned;
    QString unknownCode;                                // a planned code that names no shift
    std::optional<std::optional<cardrule::Order>> order;   // read when a worked card needs it
};

Day GatherDay(Inputs& inputs, const QString& nip, const QDate& day)
{
    Day d{nip, day, inputs.EmployeeOf(nip).pay, std::nullopt, QString(), std::nullopt};
    d.pay.periodDays = inputs.PeriodDaysOf(day);
    d.planned = inputs.PlannedOf(nip, day, &d.unknownCode);
    return d;
}

struct CardPrice {
    cardrule::Card card;   // the clock times as the rule read them
    cardrule::Priced priced;
};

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
    const cardrule::Window window =
        cardrule::WindowOf(d.day, d.planned ? &*d.planned : nullptr, inputs.Shifts(), inputs.WorkingDay(), c.card.in);
    c.card.out = cardrule::ClockOutOnWindow(c.card.in, cardrule::ClockTime(stored.out, d.day), window);
    if (worked && !d.order)
        d.order = inputs.OrderOf(d.nip, d.day);
    c.priced = cardrule::PriceCard(c.card, window, worked ? *d.order : std::nullopt, d.pay);
    return c;
}

} // namespace

Pricing PriceDay(Inputs& inputs, const QString& nip, const QDate& day)
{
    return PriceDay(inputs, nip, day, CardsOfDay(inputs, nip, day));
}

Pricing PriceDay(Inputs& inputs, const QString& nip, const QDate& day, const std::vector<StoredCard>& cards)
{
    Pricing result;
    if (cards.empty())
        return result;
    Day d = GatherDay(inputs, nip, day);
    // The day is paid once: the card rule names the card that carries its price and meal.
    std::vector<cardrule::DayCard> dayCards;
    for (const StoredCard& c : cards)
        dayCards.push_back(cardrule::DayCard{c.status, c.origin == cardrule::Origin::Typed, c.normalAmount, c.meal});
    const auto first = cards.begin() + std::max(0, cardrule::CarrierOf(dayCards));
    const bool anyCarrier = cardrule::CarrierOf(dayCards) >= 0;
    // What a problem's text starts with, made only for a problem.
    const auto lead = [&nip, &day] { return QStringLiteral("%1, %2: ").arg(nip, DayText(day)); };
    bool priced = false;
    for (auto it = cards.begin(); it != cards.end(); ++it) {
        // Amounts a supervisor typed stand until he changes them.
        if (it->origin == cardrule::Origin::Typed)
            continue;
        const CardPrice c = PriceOf(inputs, d, *it, anyCarrier && it == first);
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
        priced = true;
        if (Write(inputs.Db(), *it, c.card.in, c.card.out, p))
            ++result.written;
    }
    if (priced && !d.unknownCode.isEmpty())
        result.notes << UnknownCodeNote(nip, day, d.unknownCode);
    return result;
}

namespace {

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
Pricing PriceDayOfCard(Inputs& inputs, const QString& tcid, const StoredCard& card)
{
    Pricing result;
    const QDate day = cardrule::DayOfId(tcid);
    if (!day.isValid())
        return result;
    const bool noNip = card.nip.trimmed().isEmpty();
    const QString nip = NipOf(card);
    if (nip.isEmpty()) {
        result.problems << QStringLiteral("Kartu %1 tidak punya NIP, tidak bisa dihitung.").arg(tcid);
        return result;
    }
    if (!inputs.EmployeeOf(nip).known) {
        result.problems << QStringLiteral("Kartu %1: NIP %2 tidak terdaftar, tidak bisa dihitung.").arg(tcid, nip);
        return result;
    }
    // A card without its NIP is the employee's its id names, for his day and his pay check.
    if (noNip)
        inputs.Db().Execute(QStringLiteral("update TimeCardHeader set NIP=? where TCID=?"), {Variant(nip), Variant(tcid)});
    return PriceDay(inputs, nip, day);
}

} // namespace

Pricing PriceCardDay(Inputs& inputs, const QString& tcid)
{
    const std::optional<StoredCard> card = CardOf(inputs, tcid);
    if (!card) {
        Pricing missing;
        missing.problems << QStringLiteral("No Data found TCID=") + tcid;
        return missing;
    }
    return PriceDayOfCard(inputs, tcid, *card);
}

Pricing SupervisorSaved(Inputs& inputs, const QString& tcid, const SupervisorChange& change)
{
    const bool correction = change.status || change.times || change.amounts;
    if (!correction && !change.priced)
        return Pricing{};
    const std::optional<StoredCard> card = CardOf(inputs, tcid);
    if (!card)
        return Pricing{};
    if (correction) {
        // Typed amounts stand against every later pricing; any other correction is priced,
        // and so are amounts given with clock times he set in the same save: the times decide.
        const cardrule::Origin origin =
            change.amounts && !change.times ? cardrule::Origin::Typed : cardrule::Origin::Corrected;
        inputs.Db().Execute(QStringLiteral("update TimeCardHeader set Origin=? where TCID=?"),
                            {OriginField(origin), Variant(tcid)});
    }
    // A card of no employee is paid to nobody: there is no day to work out.
    const QString nip = NipOf(*card);
    if (nip.isEmpty() || !inputs.EmployeeOf(nip).known)
        return Pricing{};
    Pricing priced = PriceDayOfCard(inputs, tcid, *card);
    // The status the supervisor gave stays as he gave it, or the save is refused.
    if (change.status && priced.problems.isEmpty()) {
        const std::optional<StoredCard> after = CardOf(inputs, tcid);
        if (after && cardrule::Canonical(after->status) != cardrule::Canonical(card->status))
            priced.problems << StatusRefusal(*card, after->status);
    }
    return priced;
}

QString SetStatus(Inputs& inputs, const QString& tcid, const QString& nip, const QDate& day, const QString& status,
                  Pricing& priced)
{
    ado::Connection& db = inputs.Db();
    const QString card = tcid.isEmpty() ? cardrule::CardId(day, nip) : tcid;
    const bool updated =
        db.Execute(QStringLiteral("update TimeCardHeader set Status=? where TCID=?"), {Variant(status), Variant(card)}) != 0;
    if (tcid.isEmpty()) {
        if (!updated)
            db.Execute(QStringLiteral("insert into TimeCardHeader (TCID, NIP, Status) values (?,?,?)"),
                       {Variant(card), Variant(nip), Variant(status)});
        if (Rows(db, QStringLiteral("select TCID from TimeCardDetail where TCID=?"), {Variant(card)}).empty())
            db.Execute(QStringLiteral("insert into TimeCardDetail (TCID, Tanggal) values (?,?)"),
                       {Variant(card), Variant::fromDate(day)});
    }
    priced = SupervisorSaved(inputs, card, SupervisorChange{.status = true});
    return card;
}

QString DuplicateRefusal(Inputs& inputs, const QString& tcid, const QString& nip, const QString& self)
{
    // The card of this id, or another card of the employee on the same sheet (one moved to
    // him keeps the id it had, so its sheet is its id without the NIP that id ends with).
    QString found;
    const auto same = Rows(inputs.Db(), QStringLiteral("select TCID from TimeCardHeader where TCID=? and TCID<>?"),
                           {Variant(tcid), Variant(self)});
    if (!same.empty())
        found = TextOf(same[0][0]);
    const auto sheetOf = [](const QString& id) { return id.left(id.size() - cardrule::NipOfId(id).size()); };
    const QString sheet = sheetOf(tcid);
    if (found.isEmpty() && cardrule::DayOfId(tcid).isValid() && !nip.trimmed().isEmpty()) {
        for (const auto& row : Rows(inputs.Db(),
                                    QStringLiteral("select TCID from TimeCardHeader where NIP=? and TCID>=? and TCID<? and TCID<>?"),
                                    {Variant(nip), Variant(sheet), Variant(cardrule::SheetId(cardrule::DayOfId(tcid).addDays(1))),
                                     Variant(self)})) {
            if (sheetOf(TextOf(row[0])).compare(sheet, Qt::CaseInsensitive) == 0) {
                found = TextOf(row[0]);
                break;
            }
        }
    }
    return found.isEmpty() ? QString() : QStringLiteral("Kartu %1 untuk NIP %2 sudah ada di lembar ini.").arg(found, nip);
}

Pricing MoveCard(Inputs& inputs, const QString& from, const QString& fromNip, const QString& to)
{
    ado::Connection& db = inputs.Db();
    const QDate fromDay = cardrule::DayOfId(from), toDay = cardrule::DayOfId(to);
    if (from.compare(to, Qt::CaseSensitive) != 0) {
        const bool ownDetail =
            !Rows(db, QStringLiteral("select TCID from TimeCardDetail where TCID=?"), {Variant(from)}).empty();
        // A clock-time row left under the new id (the card's header is there now, so it is no
        // other card's) gives way to the card's own; a card without one takes it over.
        if (ownDetail && from.compare(to, Qt::CaseInsensitive) != 0)
            db.Execute(QStringLiteral("delete from TimeCardDetail where TCID=?"), {Variant(to)});
        if (ownDetail)
            db.Execute(QStringLiteral("update TimeCardDetail set TCID=? where TCID=?"), {Variant(to), Variant(from)});
        if (fromDay != toDay && toDay.isValid())
            db.Execute(QStringLiteral("update TimeCardDetail set Tanggal=? where TCID=?"),
                       {Variant::fromDate(toDay), Variant(to)});
    }
    Pricing priced;
    // The day the card left, for the employee it left, then the day it came to.
    if (fromDay.isValid() && !fromNip.trimmed().isEmpty() && inputs.EmployeeOf(fromNip).known)
        priced = PriceDay(inputs, fromNip, fromDay);
    const std::optional<StoredCard> card = CardOf(inputs, to);
    if (card) {
        const QString nip = NipOf(*card);
        if (!nip.isEmpty() && inputs.EmployeeOf(nip).known) {
            const Pricing there = PriceDayOfCard(inputs, to, *card);
            priced.written += there.written;
            priced.problems << there.problems;
            priced.notes << there.notes;
        }
    }
    return priced;
}

Pricing DeleteCard(Inputs& inputs, const QString& tcid)
{
    ado::Connection& db = inputs.Db();
    const std::optional<StoredCard> card = CardOf(inputs, tcid);
    db.Execute(QStringLiteral("delete from TimeCardDetail where TCID=?"), {Variant(tcid)});
    db.Execute(QStringLiteral("delete from TimeCardHeader where TCID=?"), {Variant(tcid)});
    const QDate day = cardrule::DayOfId(tcid);
    if (!card || !day.isValid())
        return Pricing{};
    // The day's remaining cards: another may now carry its price and meal.
    const QString nip = NipOf(*card);
    if (nip.isEmpty() || !inputs.EmployeeOf(nip).known)
        return Pricing{};
    return PriceDay(inputs, nip, day);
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
        || (c.times && (a.in != b.in || a.out != b.out)) || (c.otTimes && (a.otIn != b.otIn || a.otOut != b.otOut))
        || (c.amounts && (!Same(a.normalAmount, b.normalAmount) || !Same(a.otAmount, b.otAmount)))
        || (c.mealFlag && a.mealFlag != b.mealFlag);
}

// One row's update of the columns given; nothing when none is.
void Update(ado::Connection& db, const QString& table, const QString& tcid, const QStringList& columns, ado::Parameters values)
{
    if (columns.isEmpty())
        return;
    values.push_back(Variant(tcid));
    db.Execute(QStringLiteral("update %1 set %2=? where TCID=?").arg(table, columns.join(QStringLiteral("=?, "))), values);
}

} // namespace

EditVerdict SaveEditedCard(Inputs& inputs, const EditedCard& card)
{
    ado::Connection& db = inputs.Db();
    EditVerdict verdict;
    ado::Transaction transaction(db);
    const std::optional<StoredCard> stored = CardOf(inputs, card.tcid);
    const EditChanges changed = ChangesOf(card);
    if (card.opened && ChangedMeanwhile(card.opened->read, stored, changed)) {
        verdict.message = QStringLiteral("Kartu %1 sudah diubah program lain; buka lagi.").arg(card.tcid);
        return verdict;
    }
    // A card he makes is written whole.
    const bool made = !stored;
    // A card he makes, or gives to another employee, may not be a second card of that
    // employee on the sheet: the day would be his twice.
    if (made || changed.nip) {
        verdict.message = DuplicateRefusal(inputs, card.tcid, card.nip, made ? QString() : card.tcid);
        if (!verdict.message.isEmpty())
            return verdict;
    }
    if (made)
        db.Execute(QStringLiteral("insert into TimeCardHeader (TCID) values (?)"), {Variant(card.tcid)});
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
        set(true, "NormalHours", Variant(cardrule::DecimalHours(*card.out - *card.in)));
    if (changed.otTimes)
        set(true, "OTHours", Variant(double(cardrule::WholeHours(*card.otOut - *card.otIn))));
    Update(db, QStringLiteral("TimeCardHeader"), card.tcid, columns, values);

    // The card's clock-time row lives with it.
    const bool newDetail =
        Rows(db, QStringLiteral("select TCID from TimeCardDetail where TCID=?"), {Variant(card.tcid)}).empty();
    if (newDetail)
        db.Execute(QStringLiteral("insert into TimeCardDetail (TCID) values (?)"), {Variant(card.tcid)});
    columns.clear();
    values.clear();
    set(made || newDetail || changed.day, "Tanggal", Variant::fromDate(card.day));
    set(made || newDetail || changed.mealFlag, "BeriUangMakan", Variant(card.mealFlag));
    if (changed.times) {
        set(true, "TimeIN", FieldOf(*card.in));
        set(true, "TimeOUT", FieldOf(*card.out));
    }
    if (changed.otTimes) {
        set(true, "TimeINOT", FieldOf(*card.otIn));
        set(true, "TimeOutOT", FieldOf(*card.otOut));
    }
    Update(db, QStringLiteral("TimeCardDetail"), card.tcid, columns, values);

    // His correction by the one rule of every door, and the day worked out with it; the meal
    // flag and the employee are read by the rule too. A status he typed that his clock times
    // give otherwise comes back as a problem: the save is refused, never changed after it.
    Pricing priced = SupervisorSaved(inputs, card.tcid,
                                     SupervisorChange{made || changed.status, changed.times, changed.amounts,
                                                      changed.mealFlag || changed.nip});
    // A card given to another employee leaves a day of the one it was.
    if (changed.nip && stored) {
        const QString before = NipOf(*stored);
        if (!before.isEmpty() && inputs.EmployeeOf(before).known) {
            const Pricing left = PriceDay(inputs, before, cardrule::DayOfId(card.tcid));
            priced.problems << left.problems;
        }
    }
    priced.problems.removeDuplicates();
    if (!priced.problems.isEmpty()) {
        verdict.message = priced.problems.join(QLatin1Char('\n'));
        return verdict;
    }
    verdict.card = CardOf(inputs, card.tcid);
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

// ---- the generator's cards --------------------------------------------------------------

bool MakeCard(Inputs& inputs, const NewCard& card, Pricing* priced)
{
    return MakeCard(inputs, card, ReadDay(inputs, card.nip, card.day), priced);
}

bool MakeCard(Inputs& inputs, const NewCard& card, const DayCards& read, Pricing* priced)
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
    made.mealFlag = cardrule::IsWorked(card.status);
    made.shiftCode = card.shiftCode;
    // The day has no other card: this one is its first, written with its figures at once.
    Day d = GatherDay(inputs, card.nip, card.day);
    const cardrule::Priced p = PriceOf(inputs, d, made, true).priced;
    const bool worked = p.outcome == cardrule::Outcome::Priced;
    if (priced) {
        *priced = Pricing{};
        if (worked && !d.unknownCode.isEmpty())
            priced->notes << UnknownCodeNote(card.nip, card.day, d.unknownCode);
    }
    ado::Connection& db = inputs.Db();
    // A clock-time row left under the id without its card is no card's: the new card brings its own.
    if (LoneDetail(db, tcid))
        db.Execute(QStringLiteral("delete from TimeCardDetail where TCID=?"), {Variant(tcid)});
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
                Variant(worked ? p.shiftCode : card.shiftCode), Variant(worked ? p.mealFlag : made.mealFlag)});
    return true;
}

// ---- punches ----------------------------------------------------------------------------

namespace {

QString Upper(const QString& nip)
{
    return nip.trimmed().toUpper();
}

struct Candidate {
    StoredCard card;
    Moment in = 0;
};

// The card a clock-out closes (see ClockOut); none when there is none.
std::optional<Candidate> CardToClose(Inputs& inputs, const Punch& punch)
{
    const QString nip = Upper(punch.nip);
    if (punch.typed) {
        const std::optional<StoredCard> card = CardOf(inputs, cardrule::CardId(punch.sheet, nip));
        const QDate day = cardrule::DayOfId(punch.sheet);
        if (!card || !card->hasDetail || !IsClockedIn(card->status))
            return std::nullopt;
        const std::optional<Moment> in = cardrule::ClockTime(card->in, day);
        if (!in)
            return std::nullopt;
        return Candidate{*card, *in};
    }
    const QDate today = cardrule::DayOf(punch.at);
    std::optional<Candidate> open, closedToday;
    for (const QDate& day : {today.addDays(-1), today}) {
        for (const StoredCard& card : CardsOfDay(inputs, nip, day)) {
            const std::optional<Moment> in = card.hasDetail ? cardrule::ClockTime(card.in, day) : std::nullopt;
            if (!in)
                continue;
            if (cardrule::IsAtWork(card.status)) {
                if (!open || *in > open->in)
                    open = Candidate{card, *in};
            } else if (cardrule::IsWorked(card.status) && day == today && (!closedToday || *in > closedToday->in)) {
                // A second clock-out on today's card replaces the first.
                closedToday = Candidate{card, *in};
            }
        }
    }
    return open ? open : closedToday;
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
    const QString nip = Upper(punch.nip);
    // The punch goes to the sheet of its own day, unless the time was typed for the sheet shown.
    const QDate day = punch.typed ? cardrule::DayOfId(punch.sheet) : cardrule::DayOf(punch.at);
    const QString sheet = cardrule::DayOfId(punch.sheet) == day ? punch.sheet : cardrule::SheetId(day);
    PunchVerdict verdict;
    verdict.card = cardrule::CardId(sheet, nip);
    ado::Connection& db = inputs.Db();
    // The check and the writes hold the write lock together: a punch on another terminal or a
    // save in the desktop program comes before or after, never between.
    ado::Transaction transaction(db);
    const std::optional<StoredCard> card = CardOf(inputs, verdict.card);
    // A card given to another employee keeps its id: it is his, and the punch is not.
    if (card && NipOf(*card).trimmed().compare(nip, Qt::CaseInsensitive) != 0) {
        verdict.message = QStringLiteral("Kartu %1 sudah dipindah ke NIP %2. Minta petugas absen membuat kartu NIP %3 "
                                         "di lembar lain hari ini.")
                              .arg(verdict.card, NipOf(*card).trimmed(), nip);
        return verdict;
    }
    if (card && IsClockedIn(card->status)) {
        // A day whose amounts the supervisor typed stands even without clock times.
        if (!punch.typed && cardrule::IsCorrection(card->origin)
            && (HoldsClockTimes(*card, day) || card->origin == cardrule::Origin::Typed)) {
            verdict.message = CorrectedMessage(verdict.card);
            return verdict;
        }
        if (HasRealClockIn(*card, day)) {
            verdict.message = TwiceMessage;
            return verdict;
        }
    }
    const Variant origin = OriginField(punch.typed ? cardrule::Origin::Corrected : cardrule::Origin::Punched);
    if (!card) {
        db.Execute(QStringLiteral("insert into TimeCardHeader (TCID, NIP, Status, Origin) values (?,?,?,?)"),
                   {Variant(verdict.card), Variant(nip), Variant(cardrule::StatusIn), origin});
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
    const std::optional<Candidate> found = CardToClose(inputs, punch);
    if (!found) {
        verdict.message = NoClockInMessage;
        return verdict;
    }
    verdict.card = found->card.tcid;
    // A clock-out a supervisor set stands: a real one does not replace it.
    if (!punch.typed && cardrule::IsCorrection(found->card.origin) && !cardrule::IsAtWork(found->card.status)) {
        verdict.message = CorrectedMessage(verdict.card);
        return verdict;
    }
    Moment out = punch.at;
    // A typed time before the clock-in is the next morning's (a night shift).
    if (punch.typed && out <= found->in)
        out += cardrule::kDaySeconds;
    // A span longer than a double shift is a forgotten clock-out: the card waits for the
    // supervisor's correction.
    if (!cardrule::WithinOneShift(found->in, out)) {
        verdict.message = TooLongMessage(verdict.card, found->in);
        return verdict;
    }
    db.Execute(QStringLiteral("update TimeCardDetail set TimeOUT=? where TCID=?"), {FieldOf(out), Variant(verdict.card)});
    // The generator's card becomes the employee's own with his punch.
    const cardrule::Origin origin = punch.typed ? cardrule::Origin::Corrected
        : cardrule::YieldsToPunch(found->card.origin) ? cardrule::Origin::Punched
                                                      : found->card.origin;
    db.Execute(QStringLiteral("update TimeCardHeader set Status=?, Origin=? where TCID=?"),
               {Variant(cardrule::StatusOut), OriginField(origin), Variant(verdict.card)});
    const Pricing priced = PriceDay(inputs, found->card.nip.isEmpty() ? Upper(punch.nip) : found->card.nip,
                                    cardrule::DayOfId(verdict.card));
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
        const std::optional<StoredCard> card = CardOf(inputs, cardrule::CardId(sheet, Upper(nip)));
        if (card)
            in = cardrule::ClockTime(card->in, day);
    }
    const cardrule::Window window = inputs.WindowOf(Upper(nip), day, in);
    return clockIn ? window.start : window.end;
}

} // namespace cardstore
