#include "paidverdicts.h"
#include "storeinternal.h"

#include "payrollguard.h"
#include "runlock.h"

#include "ado/recordset.h"
#include "ado/transaction.h"
#include "variant/amount.h"
#include "variant/variant.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <sqlite3.h>

namespace cardstore {

using variant::Variant;
using namespace detail;

// ---- the records the rule reads beside the cards ---------------------------------------

namespace {

std::vector<RuleRead>& Declared()
{
    static std::vector<RuleRead> reads = {
        {QStringLiteral("Shift"), {QStringLiteral("Code"), QStringLiteral("TimeIn"), QStringLiteral("TimeOut")},
         {QStringLiteral("Shift")}},
        // The working day's hours, read by their names (Inputs::WorkingDay).
        {QStringLiteral("system_variable"), {QStringLiteral("VarName"), QStringLiteral("VarValue")},
         {QStringLiteral("system_variable")}, QStringLiteral("VarName"),
         {{QStringLiteral("JamAwal"), RowKind::TimeOfDay, RowReach::WorkingDay, QStringLiteral("08:00")},
          {QStringLiteral("JamAkhir"), RowKind::TimeOfDay, RowReach::WorkingDay, QStringLiteral("17:00")}}},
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

RuleRead* DeclaredTable(const QString& table)
{
    for (RuleRead& read : Declared())
        if (read.table.compare(table, Qt::CaseInsensitive) == 0)
            return &read;
    return nullptr;
}

} // namespace

const std::vector<RuleRead>& RuleReads()
{
    return Declared();
}

const DeclaredRow* DeclaredRowOf(const QString& table, const QString& name)
{
    const RuleRead* read = DeclaredTable(table);
    const QString bare = name.trimmed();
    if (!read || bare.isEmpty())
        return nullptr;
    for (const DeclaredRow& row : read->rows)
        if (row.name.compare(bare, Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

bool IsDeclaredRow(const QString& table, const QString& name)
{
    return DeclaredRowOf(table, name) != nullptr;
}

DeclaredRowAdded::DeclaredRowAdded(const QString& table, const QString& name, RowKind kind, RowReach reach)
    : m_table(table), m_name(name)
{
    if (RuleRead* read = DeclaredTable(table))
        read->rows.push_back(DeclaredRow{name, kind, reach});
}

DeclaredRowAdded::~DeclaredRowAdded()
{
    if (RuleRead* read = DeclaredTable(m_table))
        std::erase_if(read->rows, [this](const DeclaredRow& row) { return row.name == m_name; });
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

namespace {

const QString& SettingsTable()
{
    static const QString table = QStringLiteral("system_variable");
    return table;
}

} // namespace

bool IsWorkingDayVariable(const QString& name)
{
    const DeclaredRow* row = DeclaredRowOf(SettingsTable(), name);
    return row && row->reach == RowReach::WorkingDay;
}

QString WorkingDayRefusal(const QString& name, const QString& text)
{
    const DeclaredRow* row = DeclaredRowOf(SettingsTable(), name);
    if (!row)
        return QString();
    if (row->kind == RowKind::Amount)
        return variant::ReadAmount(text) ? QString() : variant::AmountRefusal(name.trimmed(), text);
    if (TimeOfDayTyped(text))
        return QString();
    return QStringLiteral("%1 '%2' bukan jam. Tulis jamnya seperti 17:00 atau 17.00.").arg(name.trimmed(), text.trimmed());
}

QStringList WorkingDayProblems(ado::Connection& db)
{
    QStringList found;
    for (const DeclaredRow& hour : DeclaredTable(SettingsTable())->rows) {
        if (hour.kind != RowKind::TimeOfDay)
            continue;
        for (const auto& row : Rows(db, QStringLiteral("select VarValue from system_variable where VarName=? order by id"),
                                    {Variant(hour.name)})) {
            const QString value = TextOf(row[0]);
            if (!TimeOfDayTyped(value))
                found << QStringLiteral("Jam kerja %1 di Sys Variable berisi '%2', bukan jam: kartu tanpa shift dihitung "
                                        "dengan jam %3. Perbaiki nilainya (mis. 17:00), kartu periode yang belum dibayar "
                                        "dihitung ulang saat disimpan.")
                             .arg(hour.name, value, hour.fallback);
            break;   // the first row is the one the rule reads
        }
    }
    return found;
}

// ---- the door --------------------------------------------------------------------------

namespace {

// Whether a finished pay check holds a day of `span`: without one no day of it is paid, and
// its days are read without asking each employee's pay checks.
bool PaysIn(ado::Connection& db, const Span& span)
{
    return !Rows(db,
                 QStringLiteral("select 1 from Paycheck k where k.PeriodEnd >= ? and k.PeriodStart < ? and %1 limit 1")
                     .arg(cardrule::FinishedPayCheckSql(QStringLiteral("k"))),
                 {Variant::fromDate(span.from), Variant::fromDate(span.to)})
                .empty();
}

// The open days, as spans: the days of every period not closed (a period without a trusted
// verdict is open: its employees' paid days are kept by their own pay checks), and the days
// after the last period (after the last pay check's days on a file without periods). The days
// before the first period, between periods and of closed periods are history a save leaves as
// it is.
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
    // Spans that share days are one; a period and the days after it stay apart, so that an
    // employee paid for the whole period is passed over in it by his pay check.
    std::vector<Span> merged;
    for (const Span& s : spans) {
        if (!merged.empty() && s.from < merged.back().to)
            merged.back().to = std::max(merged.back().to, s.to);
        else
            merged.push_back(s);
    }
    return merged;
}

// The open spans cut to the days the change names (a period's dates: the days it held and
// holds), when it names some.
std::vector<Span> WithinChange(const std::vector<Span>& open, const RuleInputChange& change)
{
    if (change.spans.empty())
        return open;
    std::vector<Span> cut;
    for (const Span& s : open)
        for (const auto& [first, last] : change.spans) {
            const Span c{std::max(s.from, first), std::min(s.to, last.addDays(1))};
            if (c.from < c.to)
                cut.push_back(c);
        }
    return cut;
}

// A statement giving employee-days as rows (NIP as table Employee holds it, Tgl a stored date
// at midnight), with its values.
struct DaysSelect {
    QString sql;
    ado::Parameters params;
};

// One part of the days a change can touch in a span: the rows of a table (`from`) whose
// employee is the NIP `nip` names and whose day is `day`, that `where` keeps. Where the part
// has no index of its own it is read employee by employee, the employees not wholly paid in
// the span first, so that a month paid for all but one costs that one's days.
struct ReachPart {
    QString from, nip, day, where;
    ado::Parameters params;
    // Read employee by employee; else by the part's own index (the days planned on a shift or
    // whose cards name it, found by the shift's code), each row's employee asked after.
    bool byEmployee = true;
    // The condition, "%1" in it before a column whose index reads the days apart from their
    // employee: not used where one employee's days are read (`oneEmployee`).
    QString Where(bool oneEmployee) const
    {
        return where.contains(QLatin1String("%1")) ? where.arg(oneEmployee ? QStringLiteral("+") : QString()) : where;
    }
};

// A card's day (`h`) as the pricing reads it: the day its id names (cardrule::DayOfId), the
// day whose cards it prices together, at midnight as a date is stored.
QString CardDaySql(int daysAfter = 0)
{
    return QStringLiteral("card_day(h.TCID, %1)").arg(daysAfter);
}

// Whether a card (`h`) lies on a day with a plan row naming a shift of the table: such a day
// is priced on its shift, whatever the working day's hours and the other shifts' starts.
// Asked of the card alone, before its clock-time row is looked up.
QString PlannedDaySql()
{
    return QStringLiteral("exists (select 1 from ShiftEmployee p inner join Shift s on s.Code = p.ShiftCode where p.NIP = "
                          "h.NIP and p.Tgl >= %1 and p.Tgl < %2)")
        .arg(CardDaySql(), CardDaySql(1));
}

} // namespace

std::vector<int> StartsBeside(Inputs& inputs, const QStringList& shifts)
{
    // The working day's start as every window of a day without a plan reads it.
    const QDate day(2000, 1, 3);
    std::vector<int> starts{int(inputs.WindowOn(day, std::nullopt, std::nullopt).start - cardrule::MomentOf(day))};
    for (const cardrule::Shift& shift : inputs.Shifts())
        if (!shifts.contains(shift.code.trimmed(), Qt::CaseInsensitive))
            starts.push_back(shift.start);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

namespace {

// Whether a card's clock-in (`d.TimeIn`, its time of day as stored) lies where the rule may
// place it on one of `starts` beside the starts `beside` (cardrule::ClockInsPlacedNear); empty
// for no start. The times are the program's own figures, never typed text.
QString ClockInsNearSql(const std::vector<int>& starts, const std::vector<int>& beside)
{
    const auto text = [](int seconds) {
        return QStringLiteral("'%1:%2:%3'")
            .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
            .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    };
    const auto near = [&](const std::vector<int>& others) {
        QStringList ranges;
        for (const int start : starts)
            for (const cardrule::TimesOfDay& r : cardrule::ClockInsPlacedNear(start, others))
                ranges << QStringLiteral("Mid(d.TimeIn, 12, 8) between %1 and %2").arg(text(r.from), text(r.to));
        ranges.removeDuplicates();
        return ranges.join(QStringLiteral(" or "));
    };
    const QString alone = near({});
    if (beside.empty() || alone.isEmpty())
        return alone;
    // A clock-in stored on another day than its card's is set beside the starts of the card's
    // day and of the days either side, not of its own: the nearest of those need not be the
    // start nearest its time of day. It is reached within two hours of a start, whatever the
    // other starts. The card's day is the row's own here: asked of the row alone, before its
    // card is looked up.
    return QStringLiteral("%1 or ((%2) and Left(d.TimeIn, 10) <> Left(d.Tanggal, 10) and Left(d.TimeIn, 10) <> "
                          "'1899-12-30')")
        .arg(near(beside), alone);
}

// The parts of the employee-days of `span` the change can touch (RuleInputChange::Reach); of a
// shift's, with `plansOnly` the days planned on it only.
std::vector<ReachPart> ReachOf(const Span& span, const RuleInputChange& change, bool plansOnly = false)
{
    const Variant from = Variant::fromDate(span.from), to = Variant::fromDate(span.to);
    const ado::Parameters ids = CardIdBounds(span);
    // The cards alone where nothing of their clock-time rows is asked; a card's day is its id's.
    const QString cards = QStringLiteral("TimeCardHeader h");
    const QString cardsWithTimes = QStringLiteral("TimeCardHeader h inner join TimeCardDetail d on d.TCID = h.TCID");
    const QString cardDay = CardDaySql();
    std::vector<ReachPart> parts;
    switch (change.reach) {
    case RuleInputChange::Reach::Shifts:
        for (const QString& code : change.shifts) {
            parts.push_back({QStringLiteral("ShiftEmployee p"), QStringLiteral("p.NIP"), QStringLiteral("DateValue(p.Tgl)"),
                             QStringLiteral("%1p.ShiftCode = ? and p.Tgl >= ? and p.Tgl < ?"), {Variant(code), from, to}, false});
            if (!plansOnly)
                // The header first: read employee by employee, his cards are found by his NIP.
                parts.push_back({cardsWithTimes, QStringLiteral("h.NIP"), cardDay,
                                 QStringLiteral("%1d.ShiftCode = ? and d.TCID >= ? and d.TCID < ?"),
                                 {Variant(code), ids[0], ids[1]}, false});
        }
        // The unplanned cards whose clock-in the rule may place on one of the shift's starts
        // before and after the save, beside the other starts: the only unplanned cards whose
        // window it can move. Last: no index reads a clock-in's time of day, and a probe or a
        // count of the reach stops at the rows the shift's code finds first, when it finds
        // enough of them.
        if (!plansOnly)
            if (const QString near = ClockInsNearSql(change.starts, change.beside); !near.isEmpty())
                parts.push_back({cardsWithTimes, QStringLiteral("h.NIP"), cardDay,
                                 QStringLiteral("h.TCID >= ? and h.TCID < ? and (%1) and not %2").arg(near, PlannedDaySql()),
                                 ids});
        break;
    case RuleInputChange::Reach::WorkingDay:
        // The cards of the days without a plan row naming a shift of the table: those are
        // priced on their shift (a code stored with blanks around it reads as no shift here,
        // and its days are priced again, which changes nothing).
        parts.push_back({cards, QStringLiteral("h.NIP"), cardDay,
                         QStringLiteral("h.TCID >= ? and h.TCID < ? and not %1").arg(PlannedDaySql()), ids});
        break;
    case RuleInputChange::Reach::Days:
        if (change.nip.isEmpty()) {
            parts.push_back({cards, QStringLiteral("h.NIP"), cardDay, QStringLiteral("h.TCID >= ? and h.TCID < ?"), ids});
        } else {
            // One employee's, or a few thousand's (a kept reach of deleted pay checks: one a line).
            const QStringList nips = change.nip.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            ado::Parameters params{ids[0], ids[1]};
            for (const QString& nip : nips)
                params.push_back(Variant(nip));
            parts.push_back({cards, QStringLiteral("h.NIP"), cardDay,
                             nips.size() == 1 ? QStringLiteral("h.TCID >= ? and h.TCID < ? and h.NIP = ?")
                                              : QStringLiteral("h.TCID >= ? and h.TCID < ? and h.NIP in (%1)")
                                                    .arg(QStringList(nips.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                             params});
        }
        break;
    }
    return parts;
}

// A span and the parts of its days.
struct SpanReach {
    Span span;
    std::vector<ReachPart> parts;
    bool pays = false;   // a finished pay check holds a day of it (PaysIn)
};

bool HoldsReach(ado::Connection& db, const Span& span, const RuleInputChange& change, bool plansOnly = true);

// The spans that hold a day of the change's reach (one probe a span by the parts' own
// indexes: a span without any is never read employee by employee), with their parts.
std::vector<SpanReach> ReachOfSpans(ado::Connection& db, const std::vector<Span>& spans, const RuleInputChange& change,
                                    const std::function<void()>& between = {})
{
    std::vector<SpanReach> reach;
    for (const Span& span : spans)
        if ((between ? between() : void()), HoldsReach(db, span, change, false))
            reach.push_back({span, ReachOf(span, change), PaysIn(db, span)});
    return reach;
}

// The rows of a part, of employees table Employee holds (a day of a NIP it does not hold is
// no day a save prices), those `employee` keeps (a condition on `e`, with its values): read
// employee by employee where that condition leaves whole employees out; else as the engine
// finds best (a span's cards by their ids, each asked for its employee, where the employees
// outnumber a step's cards). With `everyPart`, a part with an index of its own (a shift's
// code) is read employee by employee too where `employee` is given: `employee` names a few.
DaysSelect RowsOf(const ReachPart& part, const QString& employee = QString(), const ado::Parameters& values = {},
                  bool everyPart = false)
{
    const bool byEmployee = (part.byEmployee || everyPart) && !employee.isEmpty();
    DaysSelect rows{byEmployee ? QStringLiteral("select e.NIP as NIP, %1 as Tgl from Employee e cross join %2 where %3 = e.NIP "
                                                "and %4")
                                     .arg(part.day, part.from, part.nip, part.Where(!part.byEmployee))
                               : QStringLiteral("select e.NIP as NIP, %1 as Tgl from %2 inner join Employee e on e.NIP = %3 "
                                                "where %4")
                                     .arg(part.day, part.from, part.nip, part.Where(false)),
                    part.params};
    if (!employee.isEmpty()) {
        rows.sql += QStringLiteral(" and ") + employee;
        rows.params.insert(rows.params.end(), values.begin(), values.end());
    }
    return rows;
}

// The rows of every part of every span as one select, aliased `r`, with a condition on them:
// distinct (`union`) or as they come (`union all`).
DaysSelect DaysWhere(const std::vector<DaysSelect>& rows, const QString& condition, bool distinct = true)
{
    DaysSelect all;
    QStringList selects;
    for (const DaysSelect& part : rows) {
        selects << part.sql;
        all.params.insert(all.params.end(), part.params.begin(), part.params.end());
    }
    all.sql = QStringLiteral("select r.NIP, r.Tgl from (%1) r where %2")
                  .arg(selects.join(distinct ? QStringLiteral(" union ") : QStringLiteral(" union all ")), condition);
    return all;
}

// Whether `span` holds a day of the change's reach, by the parts' own indexes (of a shift's,
// with `plansOnly` the days planned on it only).
bool HoldsReach(ado::Connection& db, const Span& span, const RuleInputChange& change, bool plansOnly)
{
    for (const ReachPart& part : ReachOf(span, change, plansOnly))
        if (!Rows(db, QStringLiteral("select 1 from %1 inner join Employee e on e.NIP = %2 where %3 limit 1")
                          .arg(part.from, part.nip, part.Where(false)),
                  part.params)
                 .empty())
            return true;
    return false;
}

std::vector<OrderedDay> DaysRead(ado::Connection& db, const DaysSelect& days)
{
    std::vector<OrderedDay> read;
    for (const auto& row : Rows(db, days.sql, days.params))
        if (const std::optional<Moment> at = MomentOfField(row[1]))
            read.push_back(OrderedDay{TextOf(row[0]), cardrule::DayOf(*at)});
    return read;
}

// Whether the change gives one of `days` other figures: each priced in a transaction (or a
// savepoint) of its own that is undone, up to the first that changes; outside a save, a punch
// waits for one day's pricing at most.
bool WouldChange(Inputs& inputs, const std::vector<OrderedDay>& days)
{
    for (const OrderedDay& d : days) {
        const ado::Transaction undone(inputs.Db());
        const Employee& employee = inputs.EmployeeOf(d.nip);
        if (employee.known && PriceDayOnToday(inputs, employee.nip, d.day).written > 0)
            return true;
    }
    return false;
}

// The paid days of the change's reach tried for the words: at most this many, and the
// employees named, then how many more.
constexpr int TriedForWords = 60;
constexpr int NamedForWords = 5;
// The parts of the days one statement reads or queues at most: a save of a file whose
// periods are open for years reads them in several (the engine takes a few hundred selects
// in one union).
constexpr int PartsAStatement = 100;

// Adds to `holds` whether the pay check `k` of the employee `employee` names holds a day of
// `part` (one of his rows of the part on a day within the pay check's dates), and its values
// to `params`.
void HoldsPart(const ReachPart& part, const QString& employee, QStringList& holds, ado::Parameters& params)
{
    holds << QStringLiteral("exists (select 1 from %1 where %2 = %3 and %4 and %5 >= k.PeriodStart and %5 <= k.PeriodEnd)")
                 .arg(part.from, part.nip, employee, part.Where(true), part.day);
    params.insert(params.end(), part.params.begin(), part.params.end());
}

// The line of the closed periods holding days of the change's reach, `periods` newest first:
// the three newest named, older ones as "periode sebelumnya"; empty when none holds one.
QString ClosedPeriodsWords(ado::Connection& db, const std::vector<HeldPeriod>& periods, const RuleInputChange& change,
                           const std::function<void()>& between)
{
    QStringList named;
    bool older = false;
    for (const HeldPeriod& p : periods) {
        if (!p.closed)
            continue;
        if (between)
            between();
        const std::vector<Span> within = WithinChange({Span{p.first, p.last.addDays(1)}}, change);
        if (!std::any_of(within.begin(), within.end(), [&](const Span& span) { return HoldsReach(db, span, change); }))
            continue;
        if (named.size() == 3) {
            older = true;
            break;
        }
        named << p.code;
    }
    if (named.isEmpty())
        return QString();
    QString periodsText = named.join(QStringLiteral(", "));
    if (older)
        periodsText += QStringLiteral(" dan periode sebelumnya");
    return QStringLiteral("Periode %1 sudah dibayar (slip gajinya sudah dibuat): kartunya tetap dengan harga lama dan "
                          "tidak dihitung ulang.")
        .arg(periodsText);
}

// The paid days of the open spans tried for the words, the newest spans' first: a sample of
// at most TriedForWords.
std::vector<OrderedDay> SampledPaidDays(ado::Connection& db, const std::vector<SpanReach>& open,
                                        const std::function<void()>& between)
{
    std::vector<OrderedDay> sampled;
    std::vector<DaysSelect> rows;
    const auto readSample = [&] {
        if (rows.empty() || int(sampled.size()) >= TriedForWords)
            return;
        if (between)
            between();
        DaysSelect sample = DaysWhere(rows, PaidDaysSql(QStringLiteral("r.NIP"), QStringLiteral("r.Tgl")), false);
        sample.sql += QStringLiteral(" limit %1").arg(TriedForWords - int(sampled.size()));
        for (const OrderedDay& d : DaysRead(db, sample))
            sampled.push_back(d);
        rows.clear();
    };
    for (auto reach = open.rbegin(); reach != open.rend(); ++reach)
        if (reach->pays)
            for (const ReachPart& part : reach->parts) {
                rows.push_back(RowsOf(part));
                if (int(rows.size()) == PartsAStatement)
                    readSample();
            }
    readSample();
    return sampled;
}

// The employees (NIP, in order) whose finished pay check of period `code` holds a day of the
// reach: per employee his pay check of the period, then his first such day; with `oneEmployee`
// the change's employee only. The days of the period a pay check of it holds are the open
// spans that meet its dates (every open span for a pay check of no period Daftar Periode holds);
// none to ask when no open span meets them. Of many employees, a slice of them a statement
// (NipSlices), `between` called before each.
std::optional<QStringList> EmployeesHolding(ado::Connection& db, const QString& code, const std::vector<HeldPeriod>& periods,
                             const RuleInputChange& change, const std::vector<SpanReach>& open, bool oneEmployee,
                             const std::function<void()>& between)
{
    const auto period = std::find_if(periods.begin(), periods.end(), [&](const HeldPeriod& p) { return p.code == code; });
    QStringList holds;
    ado::Parameters params{Variant(code)};
    if (oneEmployee)
        params.push_back(Variant(change.nip));
    for (const SpanReach& reach : open) {
        if (period != periods.end() && (reach.span.to <= period->first || reach.span.from > period->last))
            continue;
        for (const ReachPart& part : reach.parts) {
            HoldsPart(part, QStringLiteral("e.NIP"), holds, params);
        }
    }
    if (holds.isEmpty())
        return std::nullopt;
    QStringList nips;
    for (const NipSlice& slice : oneEmployee ? std::vector<NipSlice>(1) : NipSlices(db)) {
        if (between)
            between();
        ado::Parameters values{params.front()};
        QString within = slice.Where(QStringLiteral("e.NIP"), values);
        values.insert(values.end(), params.begin() + 1, params.end());
        for (const auto& row : Rows(db,
                                    QStringLiteral("select e.NIP from Employee e inner join Paycheck k on k.EmployeeID = e.NIP "
                                                   "where k.PayPeriod = ?%4 %1and %2 and (%3) order by e.NIP")
                                        .arg(oneEmployee ? QStringLiteral("and k.EmployeeID = ? ") : QString(),
                                             cardrule::FinishedPayCheckSql(QStringLiteral("k")),
                                             holds.join(QStringLiteral(" or ")), within),
                                    values))
            nips << TextOf(row[0]).trimmed();
    }
    return nips;
}

// One employee's sample holds his newest paid days only: whether a pay check of his older
// than the days tried holds a day of the reach too, so that the words do not leave its
// periods out (a wage saved with years of his periods open names two of them and the rest).
bool OlderPaidOf(ado::Connection& db, const RuleInputChange& change, const std::vector<OrderedDay>& sampled,
                 const std::vector<SpanReach>& open)
{
    QDate oldest = sampled.front().day;
    for (const OrderedDay& d : sampled)
        oldest = std::min(oldest, d.day);
    QStringList holds;
    ado::Parameters params{Variant(change.nip), Variant::fromDate(oldest)};
    for (const SpanReach& reach : open)
        if (reach.pays && reach.span.from < oldest)
            for (const ReachPart& part : reach.parts) {
                HoldsPart(part, QStringLiteral("k.EmployeeID"), holds, params);
            }
    return !holds.isEmpty()
        && !Rows(db,
                 QStringLiteral("select 1 from Paycheck k where k.EmployeeID = ? and k.PeriodEnd < ? and %1 and (%2) limit 1")
                     .arg(cardrule::FinishedPayCheckSql(QStringLiteral("k")), holds.join(QStringLiteral(" or "))),
                 params)
                .empty();
}

// The words of the paid days the change keeps, newest period first: the three newest closed
// periods holding days of its reach (older ones as "periode sebelumnya"), then, by the period
// of the pay checks that hold them, the employees of the open days paid on days they keep,
// named when the change would give one of the tried days other figures. Each read stops at
// what the words show: a sample of the paid days, and per employee the first day his pay
// check of the period keeps.
QStringList PaidWords(Inputs& inputs, std::vector<HeldPeriod> periods, const RuleInputChange& change,
                      const std::vector<SpanReach>& open, const std::function<void()>& between)
{
    ado::Connection& db = inputs.Db();
    QStringList words;
    std::sort(periods.begin(), periods.end(), [](const HeldPeriod& a, const HeldPeriod& b) { return a.first > b.first; });
    if (const QString closed = ClosedPeriodsWords(db, periods, change, between); !closed.isEmpty())
        words << closed;
    const std::vector<OrderedDay> sampled = SampledPaidDays(db, open, between);
    std::map<QString, std::vector<OrderedDay>> tried;   // by the period of the pay check holding the day
    for (const OrderedDay& d : sampled)
        if (const PaidDay day = PaidDayOf(db, d.nip, d.day); !day.number.isEmpty())
            tried[day.period.isEmpty() ? QStringLiteral("?") : day.period].push_back(d);
    // One employee's change (his pay columns, his hire date) reads his pay checks only.
    const bool oneEmployee = change.reach == RuleInputChange::Reach::Days && !change.nip.isEmpty();
    std::vector<std::pair<QString, QStringList>> paidBy;   // the employees named, and the periods of their pay checks
    for (const auto& [code, days] : tried) {
        if (!WouldChange(inputs, days))
            continue;
        if (between)
            between();
        const std::optional<QStringList> holding = EmployeesHolding(db, code, periods, change, open, oneEmployee, between);
        if (!holding)
            continue;
        const QStringList& nips = *holding;
        QString who = nips.mid(0, NamedForWords).join(QStringLiteral(", "));
        if (nips.size() > NamedForWords)
            who += QStringLiteral(" dan %1 lagi").arg(nips.size() - NamedForWords);
        const auto same = std::find_if(paidBy.begin(), paidBy.end(), [&](const auto& named) { return named.first == who; });
        (same == paidBy.end() ? paidBy.emplace_back(who, QStringList()).second : same->second) << code;
    }
    const bool olderPaid = oneEmployee && !paidBy.empty() && int(sampled.size()) >= TriedForWords
        && OlderPaidOf(db, change, sampled, open);
    // The periods whose pay checks name the same employees in one line, the newest three.
    for (auto& [who, codes] : paidBy) {
        std::sort(codes.begin(), codes.end(), std::greater<>());
        QString periodsText = codes.mid(0, 3).join(QStringLiteral(", "));
        if (codes.size() > 3 || olderPaid)
            periodsText += QStringLiteral(" dan periode sebelumnya");
        words << QStringLiteral("Slip gaji periode %1 NIP %2 sudah dibuat: kartunya pada hari slip gaji itu tetap dengan "
                                "harga lama dan tidak dihitung ulang.")
                     .arg(periodsText, who);
    }
    // What was saved is said once, before the first of its lines.
    if (!words.isEmpty())
        words.front().prepend(QStringLiteral("%1 disimpan. ").arg(change.what));
    return words;
}

// The statements that give the days of `open` a save prices: an employee's paid day is left
// out (the one paid reading, asked only of the employees not wholly paid in the span, and not
// at all in a span no finished pay check holds a day of); one statement per PartsAStatement
// parts. The spans share no day: each statement's days are its own. Without `distinct`, a day
// two parts give (planned on a shift and carded on it) is given twice: for a caller that
// prices each day once whatever it is given.
std::vector<DaysSelect> UnpaidDays(const std::vector<SpanReach>& open, const QStringList* few = nullptr,
                                   bool distinct = true)
{
    std::vector<DaysSelect> statements, asked, asIs;
    const auto flush = [&] {
        std::vector<DaysSelect> unpaid;
        if (!asked.empty())
            unpaid.push_back(DaysWhere(asked,
                                       QStringLiteral("not ") + PaidDaysSql(QStringLiteral("r.NIP"), QStringLiteral("r.Tgl")),
                                       distinct));
        if (!asIs.empty())
            unpaid.push_back(DaysWhere(asIs, QStringLiteral("1 = 1"), distinct));
        if (!unpaid.empty())
            statements.push_back(DaysWhere(unpaid, QStringLiteral("1 = 1"), distinct));
        asked.clear();
        asIs.clear();
    };
    for (const SpanReach& reach : open) {
        if (int(asked.size() + asIs.size() + reach.parts.size()) > PartsAStatement)
            flush();
        auto [notPaid, values] = NotWhollyPaid(reach.span);
        if (few) {
            // Those the caller found not wholly paid, by their NIPs.
            notPaid = QStringLiteral("e.NIP in (%1)").arg(Placeholders(int(few->size())));
            values.clear();
            for (const QString& nip : *few)
                values.push_back(Variant(nip));
            values = Padded(std::move(values));
        }
        for (const ReachPart& part : reach.parts)
            (reach.pays ? asked : asIs).push_back(reach.pays ? RowsOf(part, notPaid, values, few != nullptr) : RowsOf(part));
    }
    flush();
    return statements;
}

// Puts the days `open` prices in the queue; how many.
long long QueueDays(ado::Connection& db, const std::vector<SpanReach>& open)
{
    long long queued = 0;
    for (const DaysSelect& days : UnpaidDays(open))
        queued += db.Execute(QStringLiteral("insert into UpgradeReprice (NIP, Tanggal) ") + days.sql, days.params);
    return queued;
}

// Whether the reach of `open` holds more than `limit` rows, read as they come (a day both
// planned on a shift and on a card of it counts twice) and stopping at the one past it: the
// size of a save's pricing, found without reading its days.
bool ReachAbove(ado::Connection& db, const std::vector<SpanReach>& open, long long limit)
{
    long long seen = 0;
    std::vector<DaysSelect> rows;
    const auto count = [&] {
        if (rows.empty() || seen > limit)
            return;
        const DaysSelect some = DaysWhere(rows, QStringLiteral("1 = 1"), false);
        seen += RowsUpTo(db, some.sql, some.params, limit + 1 - seen);
        rows.clear();
    };
    for (const SpanReach& reach : open)
        for (const ReachPart& part : reach.parts) {
            rows.push_back(RowsOf(part));
            if (int(rows.size()) == PartsAStatement)
                count();
        }
    count();
    return seen > limit;
}

// ---- the reach kept whole (table QueuedReach) ---------------------------------------------

// A kept reach: its change and the days of it not yet in the queue.
struct KeptReach {
    Variant id;
    RuleInputChange change;
    Span left;
};

std::vector<KeptReach> KeptReaches(ado::Connection& db, const QString& where = QString(), const ado::Parameters& params = {})
{
    std::vector<KeptReach> kept;
    for (const auto& row : Rows(db,
                                QStringLiteral("select id, Reach, NIP, Shifts, DayFrom, DayTo from QueuedReach %1 order by id")
                                    .arg(where),
                                params)) {
        const std::optional<Moment> from = MomentOfField(row[4]), to = MomentOfField(row[5]);
        if (!from || !to)
            continue;
        KeptReach reach{row[0], {}, Span{cardrule::DayOf(*from), cardrule::DayOf(*to)}};
        const long reachKind = row[1].toLong();
        reach.change.reach = reachKind == 1 ? RuleInputChange::Reach::Shifts
            : reachKind == 2                ? RuleInputChange::Reach::WorkingDay
                                            : RuleInputChange::Reach::Days;
        reach.change.nip = TextOf(row[2]);
        int startLines = 0;
        for (const QString& line : TextOf(row[3]).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.startsWith(QLatin1Char('\t'))) {
                reach.change.shifts << line;
                continue;
            }
            std::vector<int>& starts = startLines++ == 0 ? reach.change.starts : reach.change.beside;
            for (const QString& start : line.split(QLatin1Char('\t'), Qt::SkipEmptyParts))
                starts.push_back(start.toInt());
        }
        kept.push_back(std::move(reach));
    }
    return kept;
}

// The shifts of a kept reach as column Shifts holds them: a code a line, then their starts
// on a line of their own, each after a tab, and the starts beside them on the next (a code is
// stored without blanks around it).
QString ShiftsText(const RuleInputChange& change)
{
    QStringList lines = change.shifts;
    if (!change.starts.empty())
        for (const std::vector<int>* starts : {&change.starts, &change.beside}) {
            QString line;
            for (const int start : *starts)
                line += QLatin1Char('\t') + QString::number(start);
            if (!line.isEmpty())
                lines << line;
        }
    return lines.join(QLatin1Char('\n'));
}

// Keeps the reach of `change` over the spans `open` in table QueuedReach, one row a span.
void KeepReach(ado::Connection& db, const RuleInputChange& change, const std::vector<SpanReach>& open)
{
    const int kind = change.reach == RuleInputChange::Reach::Shifts ? 1
        : change.reach == RuleInputChange::Reach::WorkingDay        ? 2
                                                                    : 0;
    for (const SpanReach& reach : open)
        db.Execute(QStringLiteral("insert into QueuedReach (Reach, NIP, Shifts, DayFrom, DayTo) values (?, ?, ?, ?, ?)"),
                   {Variant(kind), change.nip.isEmpty() ? Variant() : Variant(change.nip),
                    Variant(ShiftsText(change)), Variant::fromDate(reach.span.from),
                    Variant::fromDate(reach.span.to)});
}

// The NIP of a change that reaches one employee's days with cards; empty for any other.
QString OneEmployeeOf(const RuleInputChange& change)
{
    return change.reach == RuleInputChange::Reach::Days && !change.nip.contains(QLatin1Char('\n')) ? change.nip : QString();
}

// The first day from `span.from` on, before `span.to`, that holds a row the reach of `change`
// can read (a card; of a shift's, a plan row or card naming it), by the tables' indexes; none
// when the span holds none.
std::optional<QDate> FirstDayOfReach(ado::Connection& db, const Span& span, const RuleInputChange& change)
{
    const ado::Parameters ids = CardIdBounds(span);
    std::optional<QDate> first;
    const auto take = [&first](const QDate& day) {
        if (day.isValid() && (!first || day < *first))
            first = day;
    };
    if (const QString one = OneEmployeeOf(change); !one.isEmpty()) {
        for (const auto& row : Rows(db, QStringLiteral("select min(TCID) from TimeCardHeader where NIP = ? and TCID >= ? and "
                                                       "TCID < ?"),
                                    {Variant(one), ids[0], ids[1]}))
            if (!row[0].isNull())
                take(cardrule::DayOfId(TextOf(row[0])));
        return first;
    }
    // Of a shift whose starts reach unplanned cards, the first card's day (no index reads a
    // card by its clock-in's time of day).
    if (change.reach != RuleInputChange::Reach::Shifts || !change.starts.empty()) {
        for (const auto& row : Rows(db, QStringLiteral("select min(TCID) from TimeCardHeader where TCID >= ? and TCID < ?"), ids))
            if (!row[0].isNull())
                take(cardrule::DayOfId(TextOf(row[0])));
        return first;
    }
    for (const QString& code : change.shifts) {
        for (const auto& row : Rows(db,
                                    QStringLiteral("select min(TCID) from TimeCardDetail where ShiftCode = ? and TCID >= ? and "
                                                   "TCID < ?"),
                                    {Variant(code), ids[0], ids[1]}))
            if (!row[0].isNull())
                take(cardrule::DayOfId(TextOf(row[0])));
        for (const auto& row : Rows(db,
                                    QStringLiteral("select min(Tgl) from ShiftEmployee where ShiftCode = ? and Tgl >= ? and "
                                                   "Tgl < ?"),
                                    {Variant(code), Variant::fromDate(span.from), Variant::fromDate(span.to)}))
            if (const std::optional<Moment> day = MomentOfField(row[0]))
                take(cardrule::DayOf(*day));
    }
    return first;
}

// Refuses the change while a run holds a period holding one of the days it prices (queued
// from `after` on in UpgradeReprice, or in a reach it keeps whole): the payroll run sums the
// day. (The pricing of queued days goes on beside it: it reads these records afresh for each
// batch, and the change's own days are priced after it.) The card generator reads these records once
// for its run, every employee's and shift's it may make a card with: only a record saved for
// the first time whose reach holds no day of its period goes beside it, and a pay period whose
// dates hold none of its days.
void GuardRuns(ado::Connection& db, const std::vector<HeldPeriod>& periods, long long after, const RuleInputChange& change,
               const std::vector<SpanReach>& kept)
{
    if (!RunLock::AnyRunning(db.DataSource()))
        return;   // no run of any period: nothing to ask of each
    for (const HeldPeriod& p : periods)
        for (const RunLock::Job job : {RunLock::Job::Generator, RunLock::Job::Payroll}) {
            if (!RunLock::Running(db.DataSource(), p.code, job))
                continue;
            const Span days{p.first, p.last.addDays(1)};
            // The days it queued, or the reach it kept whole (a day of it in the period).
            const bool touched = !Rows(db,
                                       QStringLiteral("select id from UpgradeReprice where id > ? and Tanggal >= ? and "
                                                      "Tanggal < ? limit 1"),
                                       {Variant(double(after)), Variant::fromDate(days.from), Variant::fromDate(days.to)})
                                      .empty()
                || std::any_of(kept.begin(), kept.end(), [&](const SpanReach& reach) {
                       const Span meet{std::max(reach.span.from, days.from), std::min(reach.span.to, days.to)};
                       return meet.from < meet.to && HoldsReach(db, meet, change, false);
                   });
            // A pay period's save (its dates: the days it held and holds) reaches the job's
            // period only where those dates meet its days.
            const bool meets = std::any_of(change.spans.begin(), change.spans.end(), [&](const auto& span) {
                return span.first <= p.last && p.first <= span.second;
            });
            if (touched || meets || (job == RunLock::Job::Generator && !change.made && change.spans.empty()))
                throw variant::VbError(ErrCardRefused, RunLock::RunningMessage(p.code, job)
                                                           + QStringLiteral("\n%1 tidak disimpan.").arg(change.what));
        }
}

// The periods without a verdict one employee's change may read in its save, his pay checks
// asked once each: more, and his reach is kept whole (OneEmployeesKeptWhole).
constexpr int UnjudgedReadInSave = 3;

// One employee's change over more than UnjudgedReadInSave periods without a verdict: the open
// spans, those that follow one another as one, each a span of his reach kept whole; none when
// the change is read in the save (many employees' reach, or his periods judged).
std::vector<SpanReach> OneEmployeesKeptWhole(const std::vector<HeldPeriod>& periods, const std::vector<Span>& spans,
                                             const RuleInputChange& change)
{
    if (OneEmployeeOf(change).isEmpty())
        return {};
    const auto unjudged = std::count_if(periods.begin(), periods.end(), [&](const HeldPeriod& p) {
        return !p.judged && !WithinChange({Span{p.first, p.last.addDays(1)}}, change).empty();
    });
    if (unjudged <= UnjudgedReadInSave)
        return {};
    std::vector<SpanReach> kept;
    for (const Span& s : spans) {
        if (!kept.empty() && kept.back().span.to == s.from)
            kept.back().span.to = s.to;
        else
            kept.push_back(SpanReach{s, {}, false});
    }
    return kept;
}

} // namespace

Pricing RuleInputSaved(Inputs& inputs, const RuleInputChange& change)
{
    ado::Connection& db = inputs.Db();
    // The verdicts kept are read, none judged: the periods the change reaches were judged
    // before the save's transaction (JudgeBeforeSave); one without a verdict still (written
    // meanwhile, or the change one employee's) is open here.
    const std::vector<HeldPeriod> periods = HeldPeriods(db);
    const std::vector<Span> spans = WithinChange(OpenSpans(db, periods), change);
    // A reach of many employees' days of more than a moment's work is kept whole, one row a
    // span, and put in the queue day by day after the save (ExpandKeptReach): the save's write
    // holds its record and those rows, whatever the reach. So is one employee's over periods
    // without a verdict (the verdicts emptied by another program's write, not judged again
    // yet): his history is read after the save, not in it. One employee's unpaid days (his own
    // pay checks asked once a span), or a smaller reach's, are queued here, and priced once the
    // save is over (PriceSavedDays; more than QueuedAbove by the pricing of queued days).
    const long long after = LastQueued(db);
    Pricing result;
    if (const std::vector<SpanReach> his = OneEmployeesKeptWhole(periods, spans, change); !his.empty()) {
        result.keptAfter = LastKept(db);
        result.kept = int(his.size());
        KeepReach(db, change, his);
        GuardRuns(db, periods, after, change, his);
        return result;
    }
    const std::vector<SpanReach> open = ReachOfSpans(db, spans, change);
    if (change.nip.isEmpty() && ReachAbove(db, open, QueuedAbove)) {
        KeepReach(db, change, open);
        GuardRuns(db, periods, after, change, open);
        result.queued = QueuedAbove + 1;
    } else {
        result.queued = int(QueueDays(db, open));
        result.queuedAfter = after;
        GuardRuns(db, periods, after, change, {});
    }
    return result;
}

QStringList RuleInputWords(Inputs& inputs, const RuleInputChange& change, const std::function<bool(int, int)>& step)
{
    ado::Connection& db = inputs.Db();
    // Between two reads the caller's step (nothing counted: 0 of 0), so that a window takes
    // its events while the words are read after a VACUUM; a step that says stop only ends the
    // showing, the words are read whole. Inside a transaction of the caller's, none.
    const std::function<void()> between = step && db.TransactionLevel() == 0 ? std::function<void()>([&step] { step(0, 0); })
                                                                             : std::function<void()>();
    if (between)
        between();
    std::vector<HeldPeriod> periods;
    {
        // The verdicts as they stand (emptied, when they may not be trusted), in one short
        // transaction; the words are read after it.
        ado::Transaction transaction(db);
        periods = HeldPeriods(db);
        transaction.Commit();
    }
    const std::vector<SpanReach> open = ReachOfSpans(db, WithinChange(OpenSpans(db, periods), change), change, between);
    return PaidWords(inputs, periods, change, open, between);
}

namespace detail {

namespace {

// A step through the reaches kept whole: a few days, more while they take under half of `ms`
// and fewer when over it, so that a punch or another clerk's save goes between two of them;
// no more days than hold about `cards` cards. A step that writes holds the write lock (Writes);
// one that only reads is a statement the window's events are taken after (Reads: a month paid
// for all but one costs its employees' pay checks a step, however few its days).
class KeptStep {
public:
    struct Size {
        int cards;
        qint64 ms;
    };
    static constexpr Size Writes{5000, 100};
    static constexpr Size Reads{40000, 200};
    explicit KeptStep(Size size) : m_size(size) {}

    // The next part of `kept` from `from` on (from its first day holding a row the reach can
    // read, no more days than the pace gives and than hold about its cards; one
    // employee's reach as many days as hold OneEmployeesStep of his cards): the part, none when
    // the rest holds no row, and the day the reach is gone through up to.
    std::pair<std::optional<Span>, QDate> Next(ado::Connection& db, const KeptReach& kept, const QDate& from)
    {
        m_step.start();
        const Span left{from, kept.left.to};
        const std::optional<QDate> first = left.from < left.to ? FirstDayOfReach(db, left, kept.change) : std::nullopt;
        const QString one = OneEmployeeOf(kept.change);
        QDate to = first && one.isEmpty() ? std::min(left.to, first->addDays(m_days)) : left.to;
        if (first && *first < to) {
            // No more days than hold about its cards: a dense day after sparse ones never
            // makes a long step.
            ado::Parameters bounds = CardIdBounds(Span{*first, to});
            if (!one.isEmpty())
                bounds.insert(bounds.begin(), Variant(one));
            for (const auto& row : Rows(db,
                                        QStringLiteral("select TCID from TimeCardHeader where %1 TCID >= ? and TCID < ? "
                                                       "order by TCID limit 1 offset %2")
                                            .arg(one.isEmpty() ? QString() : QStringLiteral("NIP = ? and"))
                                            .arg(one.isEmpty() ? m_size.cards : OneEmployeesStep),
                                        bounds))
                if (const QDate day = cardrule::DayOfId(TextOf(row[0])); day.isValid())
                    to = std::max(first->addDays(1), day);
        }
        return {first ? std::optional<Span>(Span{*first, to}) : std::nullopt, to};
    }
    // The step just done: the next one longer or shorter by the time it took.
    void Done()
    {
        const qint64 spent = m_step.elapsed();
        m_days = spent < m_size.ms / 2 ? std::min(m_days * 2, MostDays) : spent > m_size.ms ? std::max(m_days / 2, 1) : m_days;
    }

private:
    static constexpr int MostDays = 64;
    static constexpr int OneEmployeesStep = 400;
    Size m_size;
    int m_days = 1;
    QElapsedTimer m_step;
};

// The employees of a span a pay check holds a day of that a kept reach reads by their NIPs,
// every part employee by employee, when no more are left not wholly paid in it.
constexpr int FewNotPaid = 256;

// The employees not wholly paid in `span` (no pay check holds all its days), when no more
// than FewNotPaid; none when more.
std::optional<QStringList> FewNotWhollyPaid(ado::Connection& db, const Span& span)
{
    const auto [notPaid, values] = NotWhollyPaid(span);
    QStringList few;
    for (const auto& row :
         Rows(db, QStringLiteral("select e.NIP from Employee e where %1 limit %2").arg(notPaid).arg(FewNotPaid + 1), values))
        few << TextOf(row[0]);
    return few.size() <= FewNotPaid ? std::optional<QStringList>(few) : std::nullopt;
}

// The unpaid days of `part` of a kept reach, as QueueDays would queue them; with `few`, read
// for those employees alone, every part by their NIPs, where a pay check holds a day of
// `part` (`few`: those not wholly paid in a span holding it, FewNotWhollyPaid).
std::vector<DaysSelect> UnpaidDaysOf(ado::Connection& db, const KeptReach& kept, const Span& part,
                                     const QStringList* few = nullptr, bool distinct = true)
{
    const SpanReach reach{part, ReachOf(part, kept.change), PaysIn(db, part)};
    if (!reach.pays || !few)
        return UnpaidDays({reach}, nullptr, distinct);
    if (few->isEmpty())
        return {};
    return UnpaidDays({reach}, few, distinct);
}

} // namespace

long long ExpandKeptReach(ado::Connection& db, const std::function<bool()>& going, std::pair<long long, long long> ids,
                          const std::function<void(long long after, long long last)>& price)
{
    // Each step is a short write of its own.
    KeptStep steps(KeptStep::Writes);
    long long queued = 0;
    const ado::Parameters within{Variant(double(ids.first)), Variant(double(ids.second))};
    if (Rows(db, QStringLiteral("select 1 from QueuedReach where id > ? and id <= ? limit 1"), within).empty())
        return 0;   // nothing kept: nothing shown
    for (;;) {
        if (going && !going())
            break;
        ado::Transaction transaction(db);
        const std::vector<KeptReach> first =
            KeptReaches(db, QStringLiteral("where id = (select min(id) from QueuedReach where id > ? and id <= ?)"), within);
        if (first.empty()) {
            transaction.Commit();
            break;
        }
        const KeptReach& kept = first.front();
        const auto [part, to] = steps.Next(db, kept, kept.left.from);
        if (part) {
            const long long before = price ? LastQueued(db) : 0;
            long long some = 0;
            for (const DaysSelect& days : UnpaidDaysOf(db, kept, *part))
                some += db.Execute(QStringLiteral("insert into UpgradeReprice (NIP, Tanggal) ") + days.sql, days.params);
            queued += some;
            if (price && some > 0)
                price(before, LastQueued(db));
        }
        if (to >= kept.left.to)
            db.Execute(QStringLiteral("delete from QueuedReach where id = ?"), {kept.id});
        else
            db.Execute(QStringLiteral("update QueuedReach set DayFrom = ? where id = ?"), {Variant::fromDate(to), kept.id});
        transaction.Commit();
        steps.Done();
    }
    return queued;
}

KeptDays ReadKeptReaches(ado::Connection& db, const std::function<bool()>& going)
{
    KeptDays read;
    KeptStep steps(KeptStep::Reads);
    bool stopped = false;
    for (const KeptReach& kept : KeptReaches(db)) {
        // A kept reach is wide: in a span paid for all but a few (just after a payroll run, a
        // late joiner left) those few are found first and their rows alone read, not every row
        // of a shift asked of its employee's pay checks. Read once for the whole reach when they
        // are few; else each step a pay check holds a day of reads its own. Outside any
        // transaction, as the reach's rows.
        bool wholeAsked = false;                 // a pay check holds a day of the reach: its few asked
        std::optional<QStringList> wholeFew;     // those few, when no more than FewNotPaid
        QDate at = kept.left.from;
        while (at < kept.left.to && !(stopped = going && !going())) {
            const auto [part, to] = steps.Next(db, kept, at);
            if (part && !wholeAsked && PaysIn(db, kept.left)) {
                wholeAsked = true;
                wholeFew = FewNotWhollyPaid(db, kept.left);
            }
            std::optional<QStringList> few = wholeFew;
            if (!few && part && wholeAsked && PaysIn(db, *part))
                few = FewNotWhollyPaid(db, *part);
            // As they come: the pricing puts a day two parts give once (a day planned on a shift
            // and carded on it), without the engine sorting every day read to find them.
            if (part)
                for (const DaysSelect& days : UnpaidDaysOf(db, kept, *part, few ? &*few : nullptr, false)) {
                    // Read straight from the engine: a step holds a day of a large site's cards.
                    db.beginOperation();
                    sqlite3_stmt* st = db.prepare(days.sql, days.params).stmt;
                    const struct Reset {
                        sqlite3_stmt* st;
                        ~Reset() { sqlite3_reset(st); }
                    } reset{st};
                    while (db.step(st, days.sql))
                        if (const std::optional<QDate> day = StoredDayAt(st, 1))
                            read.days.emplace_back(sqlite3_column_type(st, 0) == SQLITE_NULL
                                                       ? QString()
                                                       : QString::fromUtf8(reinterpret_cast<const char*>(
                                                                               sqlite3_column_text(st, 0)),
                                                                           sqlite3_column_bytes(st, 0)),
                                                   *day);
                }
            at = to;
            steps.Done();
        }
        if (at > kept.left.from || at >= kept.left.to)
            read.reaches.push_back(KeptDays::Reach{kept.id, at, at >= kept.left.to});
        if (stopped)
            break;
    }
    return read;
}

void MarkKeptRead(ado::Connection& db, const KeptDays& read)
{
    for (const KeptDays::Reach& reach : read.reaches) {
        if (reach.whole)
            db.Execute(QStringLiteral("delete from QueuedReach where id = ?"), {reach.id});
        else
            // Another pricing may have gone further meanwhile: the row is never moved back.
            db.Execute(QStringLiteral("update QueuedReach set DayFrom = ? where id = ? and DayFrom < ?"),
                       {Variant::fromDate(reach.to), reach.id, Variant::fromDate(reach.to)});
    }
}

void KeepCardDays(ado::Connection& db, const QStringList& nips, const QDate& first, const QDate& last)
{
    RuleInputChange change;
    change.nip = nips.join(QLatin1Char('\n'));
    const Span span{first, last.addDays(1)};
    KeepReach(db, change, {SpanReach{span, {}, false}});
}

long long KeptReachDays(ado::Connection& db, const QDate& first, const QDate& last)
{
    long long days = 0;
    const Span period{first, last.addDays(1)};
    for (const KeptReach& kept : KeptReaches(db)) {
        const Span meet{std::max(kept.left.from, period.from), std::min(kept.left.to, period.to)};
        if (!(meet.from < meet.to))
            continue;
        for (const DaysSelect& unpaid : UnpaidDaysOf(db, kept, meet))
            for (const auto& row : Rows(db, QStringLiteral("select count(*) from (%1)").arg(unpaid.sql), unpaid.params))
                days += static_cast<long long>(NumberOf(row[0]));
    }
    return days;
}

} // namespace detail

QString JudgeBeforeSave(ado::Connection& db, const RuleInputChange& change, const std::function<bool(int, int)>& step)
{
    // Inside a transaction of the caller's the judging would hold its write lock; one
    // employee's days are read by his own pay checks in the save, a few reads a period.
    if (db.TransactionLevel() > 0 || !change.nip.isEmpty())
        return QString();
    QString note;
    try {
        // A first step, 0 of 0 (nothing counted yet), before the triggers' check and the
        // verdicts' reading: after a VACUUM the file's pages are read from the disk again, and
        // the write lock may wait for a punch.
        if (step && !step(0, 0))
            return note;
        note = MendPaidVerdictTriggers(db);
        JudgePeriods(db, step, [&](const HeldPeriod& p) {
            const std::vector<Span> within = WithinChange({Span{p.first, p.last.addDays(1)}}, change);
            return std::any_of(within.begin(), within.end(),
                               [&](const Span& span) { return HoldsReach(db, span, change, false); });
        });
    } catch (const variant::VbError&) {
        // The file busy past the gate's wait, or another program's write: the periods left
        // without a verdict are read by the save as open, each paid day kept by its pay check.
    }
    return note;
}

QString ShiftDeleteRefusal(Inputs& inputs, const QString& code)
{
    ado::Connection& db = inputs.Db();
    const QString shift = code.trimmed();
    if (shift.isEmpty())
        return QString();
    QStringList plans, cards;
    int planCount = 0, cardCount = 0;
    // The verdicts kept are read, none judged: in a period without one, a plan row or card of
    // a day its employee's pay check holds is history and names the shift in no open day.
    const std::vector<HeldPeriod> periods = HeldPeriods(db);
    for (const Span& span : OpenSpans(db, periods)) {
        for (const auto& row : Rows(db,
                                    QStringLiteral("select NIP, Tgl from ShiftEmployee p where ShiftCode=? and Tgl>=? and "
                                                   "Tgl<? and not %1 order by Tgl, LineNumber")
                                        .arg(PaidDaysSql(QStringLiteral("p.NIP"), QStringLiteral("DateValue(p.Tgl)"))),
                                    {Variant(shift), Variant::fromDate(span.from), Variant::fromDate(span.to)})) {
            if (++planCount <= 3)
                if (const std::optional<Moment> day = MomentOfField(row[1]))
                    plans << QStringLiteral("NIP %1 %2").arg(TextOf(row[0]).trimmed(), DayText(cardrule::DayOf(*day)));
        }
        ado::Parameters params = CardIdBounds(span);
        params.insert(params.begin(), Variant(shift));
        for (const auto& row : Rows(db,
                                    QStringLiteral("select d.TCID from TimeCardDetail d inner join TimeCardHeader h on h.TCID = "
                                                   "d.TCID where d.ShiftCode=? and d.TCID>=? and d.TCID<? and not %1 order by "
                                                   "d.TCID")
                                        .arg(PaidDaysSql(QStringLiteral("h.NIP"), QStringLiteral("DateValue(d.Tanggal)"))),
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
