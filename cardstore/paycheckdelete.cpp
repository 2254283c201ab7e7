// A pay check's delete as a door: the days it paid and no other pay check of the employee
// pays are priced again on today's records.
//
// A whole period's pay checks go at once (a run made again), so the days are found by a few
// statements over every deleted pay check, not pay check by pay check and day by day: the
// delete holds the file's write lock meanwhile, and the terminal's punches wait for it.
#include "paycheckparts.h"
#include "payrollguard.h"
#include "storeinternal.h"

#include "variant/variant.h"

#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>

namespace cardstore {

using variant::Variant;
using namespace detail;

namespace {

// What one statement takes at most: NIPs bound, and spans of days (each a select of the
// statement). An employee's pay checks are never split between statements, so that one
// statement gives each of his days once.
constexpr int NipsPerStatement = 2000;
constexpr int SpansPerStatement = 100;

// Deleted pay checks of the same days: their employees, as the pay checks name them.
struct Span {
    QDate first, last;
    QStringList nips;
};
using Batch = std::vector<Span>;

// The pay checks `pays` (each with its days and a NIP) in statements, by their days.
std::vector<Batch> Batches(std::vector<PayCheckDays> pays)
{
    std::stable_sort(pays.begin(), pays.end(), [](const PayCheckDays& a, const PayCheckDays& b) {
        return a.nip.trimmed().toUpper() < b.nip.trimmed().toUpper();
    });
    std::vector<Batch> batches;
    std::map<std::pair<qint64, qint64>, size_t> spanOf;   // of the last batch, by its days
    int nips = 0;
    QString last;
    for (const PayCheckDays& pay : pays) {
        const QString nip = pay.nip.trimmed();
        const bool another = nip.toUpper() != last;
        if (batches.empty() || (another && (nips >= NipsPerStatement || int(batches.back().size()) >= SpansPerStatement))) {
            batches.emplace_back();
            spanOf.clear();
            nips = 0;
        }
        last = nip.toUpper();
        Batch& batch = batches.back();
        const std::pair<qint64, qint64> days{pay.first.toJulianDay(), pay.last.toJulianDay()};
        auto at = spanOf.find(days);
        if (at == spanOf.end()) {
            at = spanOf.emplace(days, batch.size()).first;
            batch.push_back(Span{pay.first, pay.last, {}});
        }
        batch[at->second].nips << nip;
        ++nips;
    }
    return batches;
}

// A statement with its values.
struct Statement {
    QString sql;
    ado::Parameters params;
};

// The cards of a batch's employees on their pay checks' days (by the cards' ids) that no pay
// check of the employee pays now: `columns` (NIP and Tgl, the card's day, among them) of
// `from` (the cards h with their clock-time rows d), the employee the NIP `nip` names, as the
// rows r of one select, each row once.
Statement UnpaidCards(const Batch& batch, const QString& columns, const QString& from, const QString& nip)
{
    Statement s;
    QStringList spans;
    for (const Span& span : batch) {
        spans << QStringLiteral("select %1 from %2 where %3 in (%4) and h.TCID >= ? and h.TCID < ?")
                     .arg(columns, from, nip, QStringList(span.nips.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        for (const QString& n : span.nips)
            s.params.push_back(Variant(n));
        s.params.push_back(Variant(cardrule::SheetId(span.first)));
        s.params.push_back(Variant(cardrule::SheetId(span.last.addDays(1))));
    }
    s.sql = QStringLiteral("select distinct r.* from (%1) r where not %2")
                .arg(spans.join(QStringLiteral(" union all ")), PaidDaysSql(QStringLiteral("r.NIP"), QStringLiteral("r.Tgl")));
    return s;
}

// The NIPs of the pay checks `pays` that table Employee holds, as they are named (in capitals).
QSet<QString> KnownNips(ado::Connection& db, const std::vector<PayCheckDays>& pays)
{
    QSet<QString> known;
    for (const Batch& batch : Batches(pays)) {
        QSet<QString> asked;
        ado::Parameters params;
        for (const Span& span : batch)
            for (const QString& nip : span.nips)
                if (!asked.contains(nip.toUpper())) {
                    asked.insert(nip.toUpper());
                    params.push_back(Variant(nip));
                }
        for (const auto& row : Rows(db,
                                    QStringLiteral("select NIP from Employee where NIP in (%1)")
                                        .arg(QStringList(params.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                                    params))
            known.insert(TextOf(row[0]).toUpper());
    }
    return known;
}

// A leaver's pay check that alone pays cards of his stays: no run pays a NIP table Employee
// no longer holds. Refuses the first of `leavers` (in the order given) whose days hold such a
// card, naming them.
void RefuseLeaversLastPay(ado::Connection& db, const std::vector<PayCheckDays>& leavers)
{
    std::vector<std::pair<QString, QString>> unpaid;   // NIP, card: in id order
    for (const Batch& batch : Batches(leavers)) {
        Statement s = UnpaidCards(batch, QStringLiteral("h.NIP as NIP, h.TCID as TCID, DateValue(d.Tanggal) as Tgl"),
                                  QStringLiteral("TimeCardHeader h inner join TimeCardDetail d on d.TCID = h.TCID"),
                                  QStringLiteral("h.NIP"));
        for (const auto& row : Rows(db, s.sql + QStringLiteral(" order by r.TCID"), s.params))
            unpaid.emplace_back(TextOf(row[0]), TextOf(row[1]));
    }
    std::sort(unpaid.begin(), unpaid.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const PayCheckDays& pay : leavers) {
        const QString nip = pay.nip.trimmed();
        QStringList cards;
        for (const auto& [owner, tcid] : unpaid) {
            const QDate day = cardrule::DayOfId(tcid);
            if (owner.trimmed().compare(nip, Qt::CaseInsensitive) == 0 && day.isValid() && pay.first <= day && day <= pay.last
                && !cards.contains(tcid))
                cards << tcid;
        }
        if (cards.isEmpty())
            continue;
        QString named = cards.mid(0, 3).join(QStringLiteral(", "));
        if (cards.size() > 3)
            named += QStringLiteral(" dan %1 lagi").arg(cards.size() - 3);
        throw variant::VbError(ErrCardRefused, QStringLiteral("Slip gaji %1 (NIP %2) tidak bisa dihapus: NIP %2 sudah tidak "
                                                              "ada di Daftar Karyawan, dan kartu absennya %3 hanya dibayar "
                                                              "slip gaji ini.")
                                                   .arg(pay.number.trimmed(), nip, named));
    }
}

// Refuses the delete whole while a run holds a period that holds one of the days it queued
// (after `after`): asked once per period, found with the days by one statement.
void GuardQueuedAgainstJobs(ado::Connection& db, long long after)
{
    const Variant mine{double(after)};
    const QString within = QStringLiteral("left(p.DateStart,10) <= left(q.Tanggal,10) and left(p.DateEnd,10) >= "
                                          "left(q.Tanggal,10)");
    const auto periods = Rows(db,
                              QStringLiteral("select distinct p.Ket from PeriodID p inner join (select distinct Tanggal "
                                             "from UpgradeReprice where id > ?) q on %1 order by p.Ket")
                                  .arg(within),
                              {mine});
    for (const auto& period : periods) {
        const QString code = TextOf(period[0]).trimmed();
        const QString run = code.isEmpty() ? QString() : RunHoldingPeriod(db, code);
        if (run.isEmpty())
            continue;
        const auto first = Rows(db,
                                QStringLiteral("select q.NIP from UpgradeReprice q inner join PeriodID p on %1 where q.id > ? "
                                               "and p.Ket = ? order by q.id limit 1")
                                    .arg(within),
                                {mine, period[0]});
        throw variant::VbError(ErrCardRefused, run + QStringLiteral("\nHapus slip gaji NIP %1 tidak disimpan.")
                                                         .arg(first.empty() ? QString() : TextOf(first[0][0])));
    }
}

// The pay checks of `deleted` that name an employee and hold days.
std::vector<PayCheckDays> WithDays(const std::vector<PayCheckDays>& deleted)
{
    std::vector<PayCheckDays> pays;
    for (const PayCheckDays& pay : deleted)
        if (!pay.nip.trimmed().isEmpty() && pay.first.isValid() && pay.last.isValid() && pay.first <= pay.last)
            pays.push_back(pay);
    return pays;
}

// How many employees the words of a repriced delete name one by one.
constexpr int NamedInWords = 5;

// What the next run pays an employee for his freed days, from his cards' sums: a monthly
// employee's salary (for each pay check deleted, his GP over the days he was employed of its
// span, EmployedShare: the run pays it whatever his cards' day prices) beside his cards'
// overtime and meal; the cards' wage too for staff paid by their cards.
double RunPays(const QString& empType, double gp, const QDate& hired, const std::vector<std::pair<QDate, QDate>>& spans,
               double wage, double overtime, double meal)
{
    if (cardrule::PaidByCards(empType))
        return wage + overtime + meal;
    double salary = 0;
    for (const auto& [first, last] : spans)
        salary += EmployedShare(gp, hired, first, last);
    return salary + overtime + meal;
}

} // namespace

std::vector<FreedPay> FreedDaysPay(ado::Connection& db, const std::vector<PayCheckDays>& deleted)
{
    const std::vector<PayCheckDays> pays = WithDays(deleted);
    std::map<QString, std::vector<std::pair<QDate, QDate>>> spans;   // each deleted pay check's, by NIP in capitals
    for (const PayCheckDays& pay : pays)
        spans[pay.nip.trimmed().toUpper()].emplace_back(pay.first, pay.last);
    std::vector<FreedPay> freed;
    for (const Batch& batch : Batches(pays)) {
        const Statement s = UnpaidCards(
            batch,
            QStringLiteral("e.NIP as NIP, h.TCID as TCID, DateValue(d.Tanggal) as Tgl, h.NormalAmount as Wage, "
                           "h.OTAmount as Overtime, h.TotalUangMakan as Meal, e.EmpType as EmpType, e.GP as GP, "
                           "e.HiredDate as Hired"),
            QStringLiteral("Employee e inner join TimeCardHeader h on h.NIP = e.NIP inner join TimeCardDetail d on "
                           "d.TCID = h.TCID"),
            QStringLiteral("e.NIP"));
        for (const auto& row : Rows(db,
                                    QStringLiteral("select c.NIP, count(distinct c.Tgl), sum(c.Wage), sum(c.Overtime), "
                                                   "sum(c.Meal), max(c.EmpType), max(c.GP), max(c.Hired) from (%1) c group by c.NIP")
                                        .arg(s.sql),
                                    s.params)) {
            const QString nip = TextOf(row[0]);
            const std::optional<Moment> hired = MomentOfField(row[7]);
            freed.push_back(FreedPay{nip, int(NumberOf(row[1])),
                                     RunPays(TextOf(row[5]), NumberOf(row[6]), hired ? cardrule::DayOf(*hired) : QDate(),
                                             spans[nip.trimmed().toUpper()], NumberOf(row[2]), NumberOf(row[3]),
                                             NumberOf(row[4]))});
        }
    }
    std::sort(freed.begin(), freed.end(), [](const FreedPay& a, const FreedPay& b) { return a.nip.toUpper() < b.nip.toUpper(); });
    return freed;
}

QString FreedDaysRepriced(const std::vector<FreedPay>& paid, const std::vector<FreedPay>& freed)
{
    std::map<QString, double> was;
    for (const FreedPay& pay : paid)
        was[pay.nip.trimmed().toUpper()] += pay.pay;
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const auto amount = [&us](double v) { return us.toString(v, 'f', 0); };
    QStringList named;
    int others = 0, otherDays = 0;
    double otherBefore = 0, otherAfter = 0;
    for (const FreedPay& is : freed) {
        const auto it = was.find(is.nip.trimmed().toUpper());
        if (it == was.end() || std::abs(is.pay - it->second) < 0.5)
            continue;
        if (named.size() < NamedInWords) {
            named << QStringLiteral("NIP %1: %2 hari, %3 -> %4").arg(is.nip.trimmed()).arg(is.days).arg(amount(it->second), amount(is.pay));
            continue;
        }
        ++others;
        otherDays += is.days;
        otherBefore += it->second;
        otherAfter += is.pay;
    }
    if (named.isEmpty())
        return QString();
    if (others > 0)
        named << QStringLiteral("dan %1 karyawan lain: %2 hari, %3 -> %4").arg(others).arg(otherDays).arg(amount(otherBefore),
                                                                                                        amount(otherAfter));
    return QStringLiteral("Slip gaji dihapus. Hari kartu absen yang dibayarnya dihitung ulang dengan gaji dan tarif hari ini "
                          "(upah, lembur dan uang makan, sebelum -> sesudah):\n%1\nSlip gaji yang dibuat lagi membayar "
                          "angka sesudahnya.")
        .arg(named.join(QLatin1Char('\n')));
}

Pricing PayChecksDeleted(Inputs& inputs, const std::vector<PayCheckDays>& deleted)
{
    ado::Connection& db = inputs.Db();
    const std::vector<PayCheckDays> pays = WithDays(deleted);
    if (pays.empty())
        return Pricing{};
    const QSet<QString> known = KnownNips(db, pays);
    std::vector<PayCheckDays> leavers;
    std::copy_if(pays.begin(), pays.end(), std::back_inserter(leavers),
                 [&known](const PayCheckDays& pay) { return !known.contains(pay.nip.trimmed().toUpper()); });
    if (!leavers.empty())
        RefuseLeaversLastPay(db, leavers);

    // The freed days go into the queue of days to price, each employee's day once.
    const long long after = LastQueued(db);
    long long queued = 0;
    for (const Batch& batch : Batches(pays)) {
        const Statement s = UnpaidCards(batch, QStringLiteral("e.NIP as NIP, DateValue(d.Tanggal) as Tgl"),
                                        QStringLiteral("Employee e inner join TimeCardHeader h on h.NIP = e.NIP inner join "
                                                       "TimeCardDetail d on d.TCID = h.TCID"),
                                        QStringLiteral("e.NIP"));
        queued += db.Execute(QStringLiteral("insert into UpgradeReprice (NIP, Tanggal) ") + s.sql, s.params);
    }
    if (queued == 0)
        return Pricing{};
    GuardQueuedAgainstJobs(db, after);
    if (queued > QueuedAbove) {
        // More than a moment's work: the days wait in the queue, priced in batches after the delete.
        Pricing result;
        result.queued = int(queued);
        return result;
    }
    return PriceQueuedHere(inputs, after);
}

} // namespace cardstore
