#include "storeinternal.h"

#include "payrollguard.h"
#include "runlock.h"

#include "ado/recordset.h"
#include "ado/transaction.h"
#include "variant/variant.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <map>

namespace cardstore {

using variant::Variant;
using namespace detail;

// ---- the records the rule reads beside the cards ---------------------------------------

const std::vector<RuleRead>& RuleReads()
{
    static const std::vector<RuleRead> reads = {
        {QStringLiteral("Shift"), {QStringLiteral("Code"), QStringLiteral("TimeIn"), QStringLiteral("TimeOut")},
         {QStringLiteral("Shift")}},
        {QStringLiteral("system_variable"), {QStringLiteral("VarName"), QStringLiteral("VarValue")},
         {QStringLiteral("system_variable")}},
        {QStringLiteral("Employee"),
         {QStringLiteral("NIP"), QStringLiteral("EmpType"), QStringLiteral("GP"), QStringLiteral("RateOT"),
          QStringLiteral("TMakan"), QStringLiteral("HiredDate")},
         {QStringLiteral("Employee"), QStringLiteral("EmployeeMaster")}},
        {QStringLiteral("ShiftEmployee"), {QStringLiteral("NIP"), QStringLiteral("Tgl"), QStringLiteral("ShiftCode")},
         {QStringLiteral("ShiftEmployee")}},
        {QStringLiteral("OvertimeDetail"),
         {QStringLiteral("NIP"), QStringLiteral("Tanggal"), QStringLiteral("TimeIn"), QStringLiteral("TimeOut")},
         {QStringLiteral("OvertimeDetail")}},
        {QStringLiteral("PeriodID"), {QStringLiteral("DateStart"), QStringLiteral("DateEnd")}, {QStringLiteral("PeriodID")}},
    };
    return reads;
}

// ---- the working day's hours ------------------------------------------------------------

std::optional<int> TimeOfDayTyped(const QString& text)
{
    // The hour and its minutes, by a colon or a dot, perhaps seconds and AM/PM; or the stored
    // form of a time of day.
    static const QRegularExpression typed(
        QStringLiteral("^(\\d{1,2})[:.](\\d{2})(?:[:.](\\d{2}))?\\s*(?:([AaPp])\\.?[Mm]\\.?)?$"));
    static const QRegularExpression hourOfHalf(QStringLiteral("^(\\d{1,2})\\s*([AaPp])\\.?[Mm]\\.?$"));
    static const QRegularExpression stored(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[ T](\\d{2}):(\\d{2}):(\\d{2})$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = typed.match(t);
    QString half;
    if (!m.hasMatch())
        m = stored.match(t);
    else
        half = m.captured(4);
    int hour = 0, minute = 0, second = 0;
    if (m.hasMatch()) {
        hour = m.captured(1).toInt();
        minute = m.captured(2).toInt();
        second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    } else if (const QRegularExpressionMatch h = hourOfHalf.match(t); h.hasMatch()) {
        hour = h.captured(1).toInt();
        half = h.captured(2);
    } else {
        return std::nullopt;
    }
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (half.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0 ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return hour * 3600 + minute * 60 + second;
}

bool IsWorkingDayVariable(const QString& name)
{
    const QString n = name.trimmed();
    return n.compare(QLatin1String("JamAwal"), Qt::CaseInsensitive) == 0
        || n.compare(QLatin1String("JamAkhir"), Qt::CaseInsensitive) == 0;
}

QString WorkingDayRefusal(const QString& name, const QString& text)
{
    if (!IsWorkingDayVariable(name) || TimeOfDayTyped(text))
        return QString();
    return QStringLiteral("%1 '%2' bukan jam. Tulis jamnya seperti 17:00 atau 17.00.").arg(name.trimmed(), text.trimmed());
}

QStringList WorkingDayProblems(ado::Connection& db)
{
    QStringList found;
    for (const auto& [name, fallback] : {std::pair{"JamAwal", "08:00"}, std::pair{"JamAkhir", "17:00"}})
        for (const auto& row : Rows(db, QStringLiteral("select VarValue from system_variable where VarName=? order by id"),
                                    {Variant(QString::fromLatin1(name))})) {
            const QString value = TextOf(row[0]);
            if (!TimeOfDayTyped(value))
                found << QStringLiteral("Jam kerja %1 di Sys Variable berisi '%2', bukan jam: kartu tanpa shift dihitung "
                                        "dengan jam %3. Perbaiki nilainya (mis. 17:00), kartu periode yang belum dibayar "
                                        "dihitung ulang saat disimpan.")
                             .arg(QString::fromLatin1(name), value, QString::fromLatin1(fallback));
            break;   // the first row is the one the rule reads
        }
    return found;
}

// ---- the door --------------------------------------------------------------------------

namespace {

// Days from `from` up to `to` (not included).
struct Span {
    QDate from, to;
};

// A pay period as Daftar Periode holds it, and whether its payroll is made for everyone: it
// holds a pay check for every employee hired by its last day (a hand-made pay check or an
// advance does not close it, nor the first pay checks of a run going on).
struct HeldPeriod {
    QString code;
    QDate first, last;
    bool closed = false;
};

std::vector<HeldPeriod> HeldPeriods(ado::Connection& db)
{
    QHash<QString, long long> payChecks;   // by period code, upper case
    for (const auto& row : Rows(db, QStringLiteral("select PayPeriod, count(*) from Paycheck group by PayPeriod")))
        payChecks[TextOf(row[0]).trimmed().toUpper()] += static_cast<long long>(NumberOf(row[1]));
    std::vector<std::pair<QDate, int>> hired;   // hire dates, invalid for none
    for (const auto& row : Rows(db, QStringLiteral("select HiredDate from Employee"))) {
        const std::optional<Moment> at = MomentOfField(row[0]);
        hired.emplace_back(at ? cardrule::DayOf(*at) : QDate(), 0);
    }
    std::vector<HeldPeriod> periods;
    for (const auto& row : Rows(db, QStringLiteral("select Ket, DateStart, DateEnd from PeriodID"))) {
        const std::optional<Moment> first = MomentOfField(row[1]), last = MomentOfField(row[2]);
        if (!first || !last || cardrule::DayOf(*last) < cardrule::DayOf(*first))
            continue;
        HeldPeriod p{TextOf(row[0]).trimmed(), cardrule::DayOf(*first), cardrule::DayOf(*last), false};
        if (const long long made = payChecks.value(p.code.toUpper()); made > 0) {
            const long long staff = std::count_if(hired.begin(), hired.end(), [&](const auto& h) {
                return !h.first.isValid() || h.first <= p.last;
            });
            p.closed = made >= staff;
        }
        periods.push_back(p);
    }
    return periods;
}

// The open days, as spans: the days of every period not closed, and the days after the last
// period (after the last pay check's days on a file without periods). The days before the
// first period, between periods and of closed periods are history a save leaves as it is.
std::vector<Span> OpenSpans(ado::Connection& db, const std::vector<HeldPeriod>& periods)
{
    std::vector<Span> spans;
    QDate after;
    for (const HeldPeriod& p : periods) {
        if (!p.closed)
            spans.push_back(Span{p.first, p.last.addDays(1)});
        after = after.isValid() ? std::max(after, p.last.addDays(1)) : p.last.addDays(1);
    }
    if (!after.isValid()) {
        after = QDate(1900, 1, 1);
        for (const auto& row : Rows(db, QStringLiteral("select max(PeriodEnd) from Paycheck")))
            if (const std::optional<Moment> end = MomentOfField(row[0]))
                after = cardrule::DayOf(*end).addDays(1);
    }
    spans.push_back(Span{after, QDate(9999, 12, 31)});
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    std::vector<Span> merged;
    for (const Span& s : spans) {
        if (!merged.empty() && s.from <= merged.back().to)
            merged.back().to = std::max(merged.back().to, s.to);
        else
            merged.push_back(s);
    }
    return merged;
}

// The bounds of the card ids of a span's days, for the card tables' key.
ado::Parameters CardIdBounds(const Span& span)
{
    return {Variant(cardrule::SheetId(span.from)), Variant(cardrule::SheetId(span.to))};
}

// An employee-day as a key: his NIP in upper case and the day's number.
using DayKey = std::pair<QString, qint64>;

// The employee-days a change can touch, each once, in the order found.
class ScopeDays {
public:
    void Add(const QString& nip, const QDate& day)
    {
        const QString n = nip.trimmed();
        if (n.isEmpty() || !day.isValid())
            return;
        const DayKey key{n.toUpper(), day.toJulianDay()};
        if (m_seen.contains(key))
            return;
        m_seen.insert(key);
        m_days.push_back(OrderedDay{n, day});
    }
    void AddCard(const QString& nip, const QString& tcid) { Add(cardrule::NipOfCard(tcid, nip), cardrule::DayOfId(tcid)); }
    const std::vector<OrderedDay>& Days() const { return m_days; }

private:
    std::vector<OrderedDay> m_days;
    QSet<DayKey> m_seen;
};

// The employee-days of `span` planned on a shift of the table: those days are priced on their
// shift, not on the working day's hours. Read by the plan's index of each shift; a code stored
// with blanks around it reads as no shift here, and its days are priced again, which changes
// nothing.
QSet<DayKey> ShiftPlannedDays(Inputs& inputs, const Span& span)
{
    QSet<DayKey> planned;
    for (const cardrule::Shift& shift : inputs.Shifts())
        for (const auto& row : Rows(inputs.Db(),
                                    QStringLiteral("select NIP, Tgl from ShiftEmployee where ShiftCode=? and Tgl>=? and "
                                                   "Tgl<?"),
                                    {Variant(shift.code), Variant::fromDate(span.from), Variant::fromDate(span.to)}))
            if (const std::optional<Moment> at = MomentOfField(row[1]))
                planned.insert(DayKey{TextOf(row[0]).trimmed().toUpper(), cardrule::DayOf(*at).toJulianDay()});
    return planned;
}

// The employee-days of `span` the change can touch (RuleInputChange::Reach), up to `limit`
// of them when given (the working day's among the span's first 50 x `limit` cards); of a shift's, with `plansOnly` the days planned on it only (read by
// the plan's index: its cards' shift codes are read by the days' ids).
void DaysOfSpan(Inputs& inputs, const Span& span, const RuleInputChange& change, ScopeDays& days, int limit = -1,
                bool plansOnly = false)
{
    ado::Connection& db = inputs.Db();
    const auto full = [&] { return limit >= 0 && int(days.Days().size()) >= limit; };
    const QString limited = limit >= 0 ? QStringLiteral(" limit %1").arg(limit) : QString();
    switch (change.reach) {
    case RuleInputChange::Reach::Shifts:
        for (const QString& code : change.shifts) {
            for (const auto& row : Rows(db,
                                        QStringLiteral("select NIP, Tgl from ShiftEmployee where ShiftCode=? and Tgl>=? "
                                                       "and Tgl<? order by Tgl")
                                            + limited,
                                        {Variant(code), Variant::fromDate(span.from), Variant::fromDate(span.to)}))
                if (const std::optional<Moment> at = MomentOfField(row[1]))
                    days.Add(TextOf(row[0]), cardrule::DayOf(*at));
            if (plansOnly)
                continue;
            ado::Parameters params = CardIdBounds(span);
            params.push_back(Variant(code));
            for (const auto& row : Rows(db,
                                        QStringLiteral("select h.NIP, d.TCID from TimeCardDetail d join TimeCardHeader h "
                                                       "on h.TCID=d.TCID where d.TCID>=? and d.TCID<? and d.ShiftCode=?")
                                            + limited,
                                        params))
                days.AddCard(TextOf(row[0]), TextOf(row[1]));
            if (full())
                return;
        }
        return;
    case RuleInputChange::Reach::WorkingDay: {
        // The cards of the span, each day without a shift planned; with a limit, among the
        // first cards of the span only.
        const QSet<DayKey> planned = ShiftPlannedDays(inputs, span);
        ado::Recordset rs;
        rs.Open(QStringLiteral("select NIP, TCID from TimeCardHeader where TCID>=? and TCID<?")
                    + (limit >= 0 ? QStringLiteral(" limit %1").arg(limit * 50) : QString()),
                db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, CardIdBounds(span));
        for (; !rs.Eof() && !full(); rs.MoveNext()) {
            const QString tcid = TextOf(rs[1].Value());
            const QString nip = cardrule::NipOfCard(tcid, TextOf(rs[0].Value())).trimmed();
            if (!planned.contains(DayKey{nip.toUpper(), cardrule::DayOfId(tcid).toJulianDay()}))
                days.AddCard(TextOf(rs[0].Value()), tcid);
        }
        rs.Close();
        return;
    }
    case RuleInputChange::Reach::Days: break;
    }
    ado::Parameters params = CardIdBounds(span);
    QString sql = QStringLiteral("select NIP, TCID from TimeCardHeader where TCID>=? and TCID<? order by TCID");
    if (!change.nip.isEmpty()) {
        sql = QStringLiteral("select NIP, TCID from TimeCardHeader where NIP=? and TCID>=? and TCID<? order by TCID");
        params.insert(params.begin(), Variant(change.nip));
    }
    for (const auto& row : Rows(db, sql + limited, params))
        days.AddCard(TextOf(row[0]), TextOf(row[1]));
}

// The pay checks of the days of `spans`, by employee (NIP in upper case): each its own days,
// whatever Daftar Periode says of its period now.
struct PaidSpan {
    QDate first, last;
    QString period;
};
QHash<QString, std::vector<PaidSpan>> PayChecksOver(ado::Connection& db, const std::vector<Span>& spans)
{
    QHash<QString, std::vector<PaidSpan>> paid;
    for (const Span& span : spans)
        for (const auto& row : Rows(db,
                                    QStringLiteral("select EmployeeID, PeriodStart, PeriodEnd, PayPeriod from Paycheck "
                                                   "where PeriodEnd>=? and PeriodStart<?"),
                                    {Variant::fromDate(span.from), Variant::fromDate(span.to)})) {
            const std::optional<Moment> first = MomentOfField(row[1]), last = MomentOfField(row[2]);
            if (first && last)
                paid[TextOf(row[0]).trimmed().toUpper()].push_back(
                    PaidSpan{cardrule::DayOf(*first), cardrule::DayOf(*last), TextOf(row[3]).trimmed()});
        }
    return paid;
}

// The period of the pay check of employee `nip` whose days hold `day`; empty when none does.
QString PaidPeriod(const QHash<QString, std::vector<PaidSpan>>& paid, const QString& nip, const QDate& day)
{
    const auto it = paid.constFind(nip.toUpper());
    if (it == paid.constEnd())
        return QString();
    for (const PaidSpan& p : *it)
        if (p.first <= day && day <= p.last)
            return p.period.isEmpty() ? QStringLiteral("?") : p.period;
    return QString();
}

// Whether the change gives one of `days` other figures: each priced in a savepoint that is
// undone, up to the first that changes.
bool WouldChange(Inputs& inputs, const std::vector<OrderedDay>& days)
{
    const ado::Transaction undone(inputs.Db());
    for (const OrderedDay& d : days) {
        const Employee& employee = inputs.EmployeeOf(d.nip);
        if (employee.known && PriceDay(inputs, employee.nip, d.day).written > 0)
            return true;
    }
    return false;
}

// The days of a period the change would reprice were they not paid: at most this many are
// tried for the words.
constexpr int TriedForWords = 60;

// The words of the paid days the change keeps, newest period first: the three newest closed
// periods holding days of its reach (older ones as "periode sebelumnya"), then the employees
// of open periods paid on the days they keep, named when the change would give one of their
// tried days other figures.
QStringList PaidWords(Inputs& inputs, std::vector<HeldPeriod> periods, const RuleInputChange& change,
                      const std::map<QString, std::vector<OrderedDay>>& keptByPeriod,
                      const std::map<QString, QStringList>& keptNips)
{
    QStringList words;
    std::sort(periods.begin(), periods.end(), [](const HeldPeriod& a, const HeldPeriod& b) { return a.first > b.first; });
    QStringList named;
    bool older = false;
    for (const HeldPeriod& p : periods) {
        if (!p.closed)
            continue;
        ScopeDays days;
        DaysOfSpan(inputs, Span{p.first, p.last.addDays(1)}, change, days, 1, true);
        if (days.Days().empty())
            continue;
        if (named.size() == 3) {
            older = true;
            break;
        }
        named << p.code;
    }
    if (!named.isEmpty()) {
        QString periodsText = named.join(QStringLiteral(", "));
        if (older)
            periodsText += QStringLiteral(" dan periode sebelumnya");
        words << QStringLiteral("%1 disimpan. Periode %2 sudah dibayar (slip gajinya sudah dibuat): kartunya tetap "
                                "dengan harga lama dan tidak dihitung ulang.")
                     .arg(change.what, periodsText);
    }
    for (const auto& [code, days] : keptByPeriod) {
        std::vector<OrderedDay> tried(days.begin(), days.begin() + std::min<size_t>(days.size(), TriedForWords));
        if (!WouldChange(inputs, tried))
            continue;
        const QStringList& nips = keptNips.at(code);
        QString who = nips.mid(0, 5).join(QStringLiteral(", "));
        if (nips.size() > 5)
            who += QStringLiteral(" dan %1 lagi").arg(nips.size() - 5);
        words << QStringLiteral("%1 disimpan. Slip gaji periode %2 NIP %3 sudah dibuat: kartunya pada hari slip gaji itu "
                                "tetap dengan harga lama dan tidak dihitung ulang.")
                     .arg(change.what, code, who);
    }
    return words;
}

// Refuses the change while a run holds a period it touches: the card generator and the
// pricing of queued days any period (they price its days with what they read of these
// records once, paid or not), a payroll run the periods of `days`.
void GuardRuns(ado::Connection& db, const std::vector<HeldPeriod>& periods, const std::vector<OrderedDay>& days,
               const QString& what)
{
    const auto refuse = [&](const QString& code, RunLock::Job job) {
        if (RunLock::Running(db.DataSource(), code, job))
            throw variant::VbError(ErrCardRefused,
                                   RunLock::RunningMessage(code, job) + QStringLiteral("\n%1 tidak disimpan.").arg(what));
    };
    for (const HeldPeriod& p : periods) {
        for (const RunLock::Job job : {RunLock::Job::Generator, RunLock::Job::Pricing})
            refuse(p.code, job);
        if (std::any_of(days.begin(), days.end(), [&](const OrderedDay& d) { return p.first <= d.day && d.day <= p.last; }))
            refuse(p.code, RunLock::Job::Payroll);
    }
}

} // namespace

Pricing RuleInputSaved(Inputs& inputs, const RuleInputChange& change)
{
    ado::Connection& db = inputs.Db();
    const std::vector<HeldPeriod> periods = HeldPeriods(db);
    const std::vector<Span> open = OpenSpans(db, periods);
    ScopeDays scope;
    for (const Span& span : open)
        DaysOfSpan(inputs, span, change, scope);
    // An employee's day on his pay check keeps its price; every other day of the reach is priced.
    const QHash<QString, std::vector<PaidSpan>> paid = PayChecksOver(db, open);
    std::vector<OrderedDay> priced;
    std::map<QString, std::vector<OrderedDay>> keptByPeriod;
    std::map<QString, QStringList> keptNips;
    for (const OrderedDay& d : scope.Days()) {
        const QString period = PaidPeriod(paid, d.nip, d.day);
        if (period.isEmpty()) {
            priced.push_back(d);
            continue;
        }
        keptByPeriod[period].push_back(d);
        if (!keptNips[period].contains(d.nip, Qt::CaseInsensitive))
            keptNips[period] << d.nip;
    }
    Pricing result;
    GuardRuns(db, periods, priced, change.what);
    if (int(priced.size()) > QueuedAbove) {
        // More than a moment's work: the days wait in the queue, priced in batches after the save.
        QueueDays(db, priced);
        result.queued = int(priced.size());
    } else {
        for (const OrderedDay& d : priced) {
            const Employee& employee = inputs.EmployeeOf(d.nip);
            if (!employee.known)
                continue;
            const Pricing day = PriceDay(inputs, employee.nip, d.day, CardsOfDay(inputs, employee.nip, d.day));
            result.written += day.written;
            result.problems << day.problems;
            result.notes << day.notes;
        }
    }
    result.told << PaidWords(inputs, periods, change, keptByPeriod, keptNips);
    return result;
}

QString ShiftDeleteRefusal(Inputs& inputs, const QString& code)
{
    ado::Connection& db = inputs.Db();
    const QString shift = code.trimmed();
    if (shift.isEmpty())
        return QString();
    QStringList plans, cards;
    int planCount = 0, cardCount = 0;
    for (const Span& span : OpenSpans(db, HeldPeriods(db))) {
        for (const auto& row : Rows(db,
                                    QStringLiteral("select NIP, Tgl from ShiftEmployee where ShiftCode=? and Tgl>=? and "
                                                   "Tgl<? order by Tgl, LineNumber"),
                                    {Variant(shift), Variant::fromDate(span.from), Variant::fromDate(span.to)})) {
            if (++planCount <= 3)
                if (const std::optional<Moment> day = MomentOfField(row[1]))
                    plans << QStringLiteral("NIP %1 %2").arg(TextOf(row[0]).trimmed(), DayText(cardrule::DayOf(*day)));
        }
        ado::Parameters params = CardIdBounds(span);
        params.insert(params.begin(), Variant(shift));
        for (const auto& row : Rows(db, QStringLiteral("select TCID from TimeCardDetail where ShiftCode=? and TCID>=? and "
                                                       "TCID<? order by TCID"),
                                    params))
            if (++cardCount <= 3)
                cards << TextOf(row[0]);
    }
    if (planCount == 0 && cardCount == 0)
        return QString();
    const auto listed = [](const QStringList& names, int count) {
        return names.join(QStringLiteral(", ")) + (count > names.size() ? QStringLiteral(" dan %1 lagi").arg(count - names.size())
                                                                          : QString());
    };
    QStringList users;
    if (planCount > 0)
        users << QStringLiteral("rencana shift %1").arg(listed(plans, planCount));
    if (cardCount > 0)
        users << QStringLiteral("kartu %1").arg(listed(cards, cardCount));
    return QStringLiteral("Shift %1 tidak bisa dihapus: dipakai di %2 pada periode yang belum dibayar. Ganti shift "
                          "mereka dulu.")
        .arg(shift, users.join(QStringLiteral(" dan ")));
}

} // namespace cardstore
