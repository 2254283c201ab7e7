#include "storeinternal.h"

#include "payrollguard.h"
#include "runlock.h"

#include "ado/transaction.h"
#include "variant/variant.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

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

// A pay period as Daftar Periode holds it, and whether its payroll is made (it has pay checks).
struct HeldPeriod {
    QString code;
    QDate first, last;
    bool paid = false;
};

std::vector<HeldPeriod> HeldPeriods(ado::Connection& db)
{
    std::vector<HeldPeriod> periods;
    for (const auto& row : Rows(db, QStringLiteral("select Ket, DateStart, DateEnd, exists (select 1 from Paycheck c "
                                                   "where c.PayPeriod=p.Ket) from PeriodID p"))) {
        const std::optional<Moment> first = MomentOfField(row[1]), last = MomentOfField(row[2]);
        if (!first || !last || cardrule::DayOf(*last) < cardrule::DayOf(*first))
            continue;
        periods.push_back(HeldPeriod{TextOf(row[0]).trimmed(), cardrule::DayOf(*first), cardrule::DayOf(*last),
                                     FlagOf(row[3])});
    }
    return periods;
}

// Days from `from` up to `to` (not included).
struct Span {
    QDate from, to;
};

// The days no paid period holds, as spans; the first and last reach as far as any date a
// card or plan row can carry.
std::vector<Span> UnpaidSpans(const std::vector<HeldPeriod>& periods)
{
    std::vector<Span> paid;
    for (const HeldPeriod& p : periods)
        if (p.paid)
            paid.push_back(Span{p.first, p.last.addDays(1)});
    std::sort(paid.begin(), paid.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    std::vector<Span> spans;
    QDate lower(1900, 1, 1);
    for (const Span& s : paid) {
        if (s.from > lower)
            spans.push_back(Span{lower, s.from});
        lower = std::max(lower, s.to);
    }
    spans.push_back(Span{lower, QDate(9999, 12, 31)});
    return spans;
}

// The bounds of the card ids of a span's days, for the card tables' key.
ado::Parameters CardIdBounds(const Span& span)
{
    return {Variant(cardrule::SheetId(span.from)), Variant(cardrule::SheetId(span.to))};
}

// Refuses the change while a run holds a period that holds `day`, each period asked once.
void GuardRuns(ado::Connection& db, const std::vector<HeldPeriod>& periods, const QDate& day, QSet<QString>& asked,
               const QString& what)
{
    for (const HeldPeriod& p : periods) {
        if (day < p.first || day > p.last || asked.contains(p.code))
            continue;
        asked.insert(p.code);
        for (const RunLock::Job job : {RunLock::Job::Payroll, RunLock::Job::Generator})
            if (RunLock::Running(db.DataSource(), p.code, job))
                throw variant::VbError(ErrCardRefused, RunLock::RunningMessage(p.code, job)
                                                           + QStringLiteral("\n%1 tidak disimpan.").arg(what));
    }
}

// The employee-days of the change's scope with cards on the days of `span`, each once.
void DaysWithCards(ado::Connection& db, const Span& span, const RuleInputChange& change, std::vector<OrderedDay>& days,
                   QSet<QString>& seen)
{
    ado::Parameters params = CardIdBounds(span);
    QString sql = QStringLiteral("select NIP, TCID from TimeCardHeader where TCID>=? and TCID<? order by TCID");
    if (!change.nip.isEmpty()) {
        sql = QStringLiteral("select NIP, TCID from TimeCardHeader where NIP=? and TCID>=? and TCID<? order by TCID");
        params.insert(params.begin(), Variant(change.nip));
    }
    for (const auto& row : Rows(db, sql, params)) {
        const QString tcid = TextOf(row[1]);
        const QString nip = cardrule::NipOfCard(tcid, TextOf(row[0])).trimmed();
        const QDate day = cardrule::DayOfId(tcid);
        if (nip.isEmpty() || !day.isValid())
            continue;
        const QString key = nip.toUpper() + QLatin1Char('|') + day.toString(Qt::ISODate);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        days.push_back(OrderedDay{nip, day});
    }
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

// The paid periods whose cards of the change's scope it would change, newest first: the
// three newest that hold such cards are asked, and the older ones named with them as
// "periode sebelumnya".
QString PaidWords(Inputs& inputs, std::vector<HeldPeriod> periods, const RuleInputChange& change)
{
    std::sort(periods.begin(), periods.end(), [](const HeldPeriod& a, const HeldPeriod& b) { return a.first > b.first; });
    QStringList named;
    int asked = 0;
    bool older = false;
    for (const HeldPeriod& p : periods) {
        if (!p.paid)
            continue;
        std::vector<OrderedDay> days;
        QSet<QString> seen;
        DaysWithCards(inputs.Db(), Span{p.first, p.last.addDays(1)}, change, days, seen);
        if (days.empty())
            continue;
        if (asked == 3) {
            older = !named.isEmpty();
            break;
        }
        ++asked;
        if (WouldChange(inputs, days))
            named << p.code;
    }
    if (named.isEmpty())
        return QString();
    QString periodsText = named.join(QStringLiteral(", "));
    if (older)
        periodsText += QStringLiteral(" dan periode sebelumnya");
    return QStringLiteral("%1 disimpan. Periode %2 sudah dibayar (slip gajinya sudah dibuat): kartunya tetap dengan "
                          "harga lama dan tidak dihitung ulang.")
        .arg(change.what, periodsText);
}

} // namespace

Pricing RuleInputSaved(Inputs& inputs, const RuleInputChange& change)
{
    ado::Connection& db = inputs.Db();
    const std::vector<HeldPeriod> periods = HeldPeriods(db);
    // The employee-days with cards on the days no paid period holds, each once.
    std::vector<OrderedDay> days;
    QSet<QString> seen;
    for (const Span& span : UnpaidSpans(periods))
        DaysWithCards(db, span, change, days, seen);
    Pricing priced;
    QSet<QString> asked;
    for (const OrderedDay& d : days) {
        const Employee& employee = inputs.EmployeeOf(d.nip);
        if (!employee.known)
            continue;
        const QString nip = employee.nip;
        const Pricing day = PriceDay(inputs, nip, d.day, CardsOfDay(inputs, nip, d.day));
        if (day.written > 0)
            GuardRuns(db, periods, d.day, asked, change.what);
        priced.written += day.written;
        priced.problems << day.problems;
        priced.notes << day.notes;
    }
    if (const QString paid = PaidWords(inputs, periods, change); !paid.isEmpty())
        priced.told << paid;
    return priced;
}

QString ShiftDeleteRefusal(Inputs& inputs, const QString& code)
{
    ado::Connection& db = inputs.Db();
    const QString shift = code.trimmed();
    if (shift.isEmpty())
        return QString();
    QStringList plans, cards;
    int planCount = 0, cardCount = 0;
    for (const Span& span : UnpaidSpans(HeldPeriods(db))) {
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
