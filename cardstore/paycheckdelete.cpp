// A pay check's delete as a door: the days it paid and no other pay check of the employee
// pays are priced again on today's records.
//
// A whole period's pay checks go at once (a run made again), so the days are found by a few
// statements over every deleted pay check, not pay check by pay check and day by day: the
// delete holds the file's write lock meanwhile, and the terminal's punches wait for it. Many
// days are not found in it at all: it keeps the pay checks' spans, read after it.
#include "paycheckmatch.h"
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

// The days of a batch's spans, each employee-day in one span only: cut where a span begins
// or ends, the pieces with the same employees as the one before joined again (a month's pay
// checks of the same days stay one span; February's to 15 March beside March's are February,
// then March).
Batch Disjoint(const Batch& batch)
{
    std::vector<QDate> cuts;   // the first day of each piece, and the day after the last
    for (const Span& span : batch) {
        cuts.push_back(span.first);
        cuts.push_back(span.last.addDays(1));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    Batch pieces;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const QDate first = cuts[i], last = cuts[i + 1].addDays(-1);
        QStringList nips;
        for (const Span& span : batch)
            if (span.first <= first && last <= span.last)
                nips << span.nips;
        nips.removeDuplicates();
        nips.sort(Qt::CaseInsensitive);
        if (nips.isEmpty())
            continue;
        if (!pieces.empty() && pieces.back().last.addDays(1) == first && pieces.back().nips == nips)
            pieces.back().last = last;
        else
            pieces.push_back(Span{first, last, nips});
    }
    return pieces;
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

// The cards (with their clock-time rows) of `nip` on the days `first` to `last` that no finished
// pay check of his holds: a deleted employee's, which no run pays and no door may change.
// Gives how many went.
int RemoveCardsOnUnpaidDays(ado::Connection& db, const QString& nip, const QDate& first, const QDate& last)
{
    int removed = 0;
    for (const auto& row : Rows(db, QStringLiteral("select TCID from TimeCardHeader where NIP=? and TCID>=? and TCID<?"),
                                {Variant(nip), Variant(cardrule::SheetId(first)), Variant(cardrule::SheetId(last.addDays(1)))})) {
        const QString tcid = TextOf(row[0]);
        const QDate day = cardrule::DayOfId(tcid);
        if (!day.isValid() || day < first || day > last || DayPaid(db, nip, day))
            continue;
        db.Execute(QStringLiteral("delete from TimeCardDetail where TCID=?"), {Variant(tcid)});
        db.Execute(QStringLiteral("delete from TimeCardHeader where TCID=?"), {Variant(tcid)});
        ++removed;
    }
    return removed;
}

// A leaver's pay check that alone pays cards of his stays, unless the clerk answered Yes to
// its question: no run pays a NIP table Employee no longer holds. Refuses the first of
// `leavers` (in the order given) whose days hold such a card, naming them and the way.
void RefuseLeaversLastPay(ado::Connection& db, std::vector<PayCheckDays> leavers)
{
    // Those the clerk answered Yes go with the cards they alone paid: no run pays them. Nor does
    // their period owe them any more (a man entered by mistake goes whole): no run names them.
    for (const PayCheckDays& pay : leavers)
        if (pay.answer.yes) {
            RemoveCardsOnUnpaidDays(db, pay.nip.trimmed(), pay.first, pay.last);
            db.Execute(QStringLiteral("DELETE FROM PayPeriodOwed WHERE PayPeriod=? AND NIP=? AND NOT EXISTS (SELECT 1 FROM "
                                      "Employee e WHERE e.NIP=PayPeriodOwed.NIP)"),
                       {Variant(pay.period.trimmed()), Variant(pay.nip.trimmed())});
        }
    std::erase_if(leavers, [](const PayCheckDays& pay) { return pay.answer.yes; });
    if (leavers.empty())
        return;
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
                                                              "slip gaji ini. Hapus slip gaji itu di Daftar Slip Gaji dan "
                                                              "jawab Ya: kartunya ikut dihapus.")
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

// The freed days of a batch's employees (of table Employee) as rows NIP, Tgl: their cards'
// days the deleted pay checks held that no pay check of theirs pays now.
Statement FreedDays(const Batch& batch)
{
    return UnpaidCards(batch, QStringLiteral("e.NIP as NIP, DateValue(d.Tanggal) as Tgl"),
                       QStringLiteral("Employee e inner join TimeCardHeader h on h.NIP = e.NIP inner join TimeCardDetail d on "
                                      "d.TCID = h.TCID"),
                       QStringLiteral("e.NIP"));
}

// Whether the batches free more than `limit` days, counted as they come up to one more.
bool FreedAbove(ado::Connection& db, const std::vector<Batch>& batches, long long limit)
{
    long long seen = 0;
    for (const Batch& batch : batches) {
        const Statement s = FreedDays(batch);
        seen += RowsUpTo(db, s.sql, s.params, limit + 1 - seen);
        if (seen > limit)
            return true;
    }
    return false;
}

// Refuses the delete whole while a run holds a period holding one of the freed days it keeps
// (the batches' spans): asked once per period meeting a span, the day found by one probe.
void GuardKeptAgainstJobs(ado::Connection& db, const std::vector<Batch>& batches)
{
    QDate first, last;
    for (const Batch& batch : batches)
        for (const Span& span : batch) {
            first = first.isValid() ? std::min(first, span.first) : span.first;
            last = last.isValid() ? std::max(last, span.last) : span.last;
        }
    const auto periods = Rows(db,
                              QStringLiteral("select Ket, DateStart, DateEnd from PeriodID where left(DateStart,10) <= ? and "
                                             "left(DateEnd,10) >= ? order by Ket"),
                              {Variant(last.toString(Qt::ISODate)), Variant(first.toString(Qt::ISODate))});
    for (const auto& period : periods) {
        const QString code = TextOf(period[0]).trimmed();
        const std::optional<Moment> start = MomentOfField(period[1]), end = MomentOfField(period[2]);
        const QString run = code.isEmpty() || !start || !end ? QString() : RunHoldingPeriod(db, code);
        if (run.isEmpty())
            continue;
        const QDate from = cardrule::DayOf(*start), to = cardrule::DayOf(*end);
        for (const Batch& batch : batches) {
            Batch within;
            for (const Span& span : batch)
                if (span.first <= to && from <= span.last)
                    within.push_back(Span{std::max(span.first, from), std::min(span.last, to), span.nips});
            if (within.empty())
                continue;
            const Statement s = FreedDays(within);
            const auto freed = Rows(db, s.sql + QStringLiteral(" limit 1"), s.params);
            if (!freed.empty())
                throw variant::VbError(ErrCardRefused, run + QStringLiteral("\nHapus slip gaji NIP %1 tidak disimpan.")
                                                                 .arg(TextOf(freed[0][0])));
        }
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
double RunPays(ado::Connection& db, const QString& nip, const QString& empType, double gp, const QDate& hired,
               const std::vector<std::pair<QDate, QDate>>& spans, double wage, double overtime, double meal)
{
    if (cardrule::PaidByCards(empType))
        return wage + overtime + meal;
    double salary = 0;
    for (const auto& [first, last] : spans)
        salary += EmployedShare(gp, hired, first, last, int(KeptDaysBeforeHire(db, nip, hired, first, last).size()));
    return salary + overtime + meal;
}

// The employees (by NIP in capitals) of the pay checks `pays` whom the next run of their pay
// check's period does not pay (RunPays): no run makes their pay check again, so no figure is
// given for it. Each period asked once, of those it does not pay.
QSet<QString> NotMadeAgain(ado::Connection& db, const std::vector<PayCheckDays>& pays)
{
    std::map<QString, QSet<QString>> byPeriod;
    for (const PayCheckDays& pay : pays)
        byPeriod[pay.period.trimmed()].insert(pay.nip.trimmed().toUpper());
    QSet<QString> notMade;
    for (const auto& [code, nips] : byPeriod) {
        if (code.isEmpty())
            continue;
        const auto days = Rows(db, QStringLiteral("select DateStart, DateEnd from PeriodID where Ket=?"), {Variant(code)});
        const std::optional<Moment> start = days.empty() ? std::nullopt : MomentOfField(days[0][0]),
                                    end = days.empty() ? std::nullopt : MomentOfField(days[0][1]);
        if (!start || !end) {
            notMade.unite(nips);
            continue;
        }
        for (const auto& row : Rows(db, QStringLiteral("select e.NIP from Employee e where not ")
                                            + cardstore::RunPays(QStringLiteral("e"), code, cardrule::DayOf(*start),
                                                                 cardrule::DayOf(*end), RunKind::Later)))
            if (const QString nip = TextOf(row[0]).trimmed().toUpper(); nips.contains(nip))
                notMade.insert(nip);
    }
    return notMade;
}

// The words of a pay check of employee `nip` (hired `hired`, invalid for none) of period
// `code` that the period's next run does not make again, asked of his row as it stands,
// following the pay check's name: ": Generate Slip Gaji periode 202603 tidak membuatnya lagi
// (...)"; empty when the run makes it, or the period names no days.
QString NotMadeAgainWords(ado::Connection& db, const QString& nip, const QString& code, const QDate& hired)
{
    if (code.isEmpty())
        return QString();
    const auto periodDays = Rows(db, QStringLiteral("select DateStart, DateEnd from PeriodID where Ket=?"), {Variant(code)});
    if (periodDays.empty())
        return QString();
    const std::optional<Moment> start = MomentOfField(periodDays[0][0]), end = MomentOfField(periodDays[0][1]);
    if (!start || !end)
        return QString();
    const QDate first = cardrule::DayOf(*start), last = cardrule::DayOf(*end);
    if (!Rows(db,
              QStringLiteral("select 1 from Employee e where e.NIP=? and ")
                  + RunPays(QStringLiteral("e"), code, first, last, RunKind::Later),
              {Variant(nip)})
             .empty())
        return QString();
    return QStringLiteral(": Generate Slip Gaji periode %1 tidak membuatnya lagi%2")
        .arg(code, hired.isValid() && hired > last
                       ? QStringLiteral(" (tanggal masuknya %1, setelah periode itu)").arg(DayText(hired))
                       : QStringLiteral(" (periode itu tidak berutang gaji kepadanya dan ia tidak punya kartu absen di "
                                        "periode itu)"));
}

} // namespace

PayCheckDeleteAsks PayCheckDeleteQuestions(ado::Connection& db, const std::vector<PayCheckDays>& pays)
{
    PayCheckDeleteAsks asks;
    for (size_t i = 0; i < pays.size(); ++i) {
        const PayCheckDays& pay = pays[i];
        const QString nip = pay.nip.trimmed();
        if (nip.isEmpty() || !pay.first.isValid() || !pay.last.isValid() || pay.last < pay.first)
            continue;
        const QString named = QStringLiteral("Slip gaji %1 (NIP %2)").arg(pay.number.trimmed(), nip);
        const auto employee = Rows(db, QStringLiteral("select NIP, HiredDate, EmpType from Employee where NIP=?"), {Variant(nip)});
        // His cards on the pay check's days (before his hire date), paid by it as they stand.
        if (employee.empty()) {
            const CardsOnDays cards = CardsOfDays(db, nip, pay.first, pay.last, QDate(), false);
            asks.noRun.lines.push_back(
                {i, named + QStringLiteral(": NIP %1 sudah tidak ada di Daftar Karyawan; ").arg(nip)
                        + (!cards.ids.isEmpty() ? QStringLiteral("%1 kartu absennya di hari-hari slip itu (%2) ikut dihapus")
                                                      .arg(cards.ids.size())
                                                      .arg(DayRuns(cards.days))
                                                : QStringLiteral("ia tidak punya kartu absen di hari-hari slip itu")),
                 std::nullopt});
            continue;
        }
        const std::optional<Moment> hiredAt = MomentOfField(employee[0][1]);
        const QDate hired = hiredAt ? cardrule::DayOf(*hiredAt) : QDate();
        if (hired.isValid() && hired > pay.first)
            if (const CardsOnDays cards = CardsOfDays(db, nip, pay.first, pay.last, hired, false); !cards.ids.isEmpty())
                asks.beforeHire.lines.push_back({i,
                                                 named + QStringLiteral(": %1 kartu sebelum tanggal masuknya (%2): %3")
                                                             .arg(cards.ids.size())
                                                             .arg(DayText(hired), DayRuns(cards.days)),
                                                 RemovalNamed{cards.ids, {}, {}}});
        // Whether the period's next run pays him, asked of his row as it stands, beside the
        // question of his cards: each asks what it holds.
        if (const QString notMade = NotMadeAgainWords(db, nip, pay.period.trimmed(), hired); !notMade.isEmpty())
            asks.noRun.lines.push_back({i, named + notMade, std::nullopt});
    }
    if (!asks.noRun.lines.empty()) {
        asks.noRun.text = QStringLiteral("%1 slip gaji yang dipilih tidak dibuat lagi oleh Generate Slip Gaji bila dihapus:\n%2")
                              .arg(asks.noRun.lines.size())
                              .arg(NamedLines(asks.noRun.LineWords(), QStringLiteral("slip gaji")));
        asks.noRun.yesDoes = QStringLiteral("slip gaji itu dihapus, bersama kartu absen yang disebut.");
        asks.noRun.noDoes = QStringLiteral("tidak ada yang dihapus.");
    }
    if (!asks.beforeHire.lines.empty()) {
        asks.beforeHire.text = QStringLiteral("%1 slip gaji yang dipilih membayar kartu absen sebelum tanggal masuk "
                                              "karyawannya:\n%2")
                                   .arg(asks.beforeHire.lines.size())
                                   .arg(NamedLines(asks.beforeHire.LineWords(), QStringLiteral("slip gaji")));
        asks.beforeHire.yesDoes = QStringLiteral("hari-hari itu bukan hari kerjanya; kartunya ikut dihapus, dan Generate "
                                                 "Slip Gaji tidak membayarnya.");
        asks.beforeHire.noDoes = QStringLiteral("kartunya tetap (masa kerja sebelumnya dengan NIP yang sama), dan Generate "
                                                "Slip Gaji membayarnya lagi seperti tertulis di kartu.");
        asks.beforeHire.cancelDoes = QStringLiteral("tidak ada yang dihapus.");
    }
    return asks;
}

std::vector<FreedPay> FreedDaysPay(ado::Connection& db, const std::vector<PayCheckDays>& deleted)
{
    const std::vector<PayCheckDays> pays = WithDays(deleted);
    std::map<QString, std::vector<std::pair<QDate, QDate>>> spans;   // each deleted pay check's, by NIP in capitals
    for (const PayCheckDays& pay : pays)
        spans[pay.nip.trimmed().toUpper()].emplace_back(pay.first, pay.last);
    std::vector<FreedPay> freed;
    const QSet<QString> notMade = NotMadeAgain(db, pays);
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
            if (notMade.contains(nip.trimmed().toUpper()))
                continue;
            const std::optional<Moment> hired = MomentOfField(row[7]);
            freed.push_back(FreedPay{nip, int(NumberOf(row[1])),
                                     RunPays(db, nip, TextOf(row[5]), NumberOf(row[6]), hired ? cardrule::DayOf(*hired) : QDate(),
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

    const std::vector<Batch> batches = Batches(pays);
    if (FreedAbove(db, batches, QueuedAbove)) {
        // More than a moment's work (a month's pay checks): the freed days are kept as the
        // deleted pay checks' spans, a row a span of each statement's employees, and put in the
        // queue a few days at a time once the delete is over (ExpandKeptReach), each employee's
        // day not paid then; the delete's write holds the pay checks and those rows.
        GuardKeptAgainstJobs(db, batches);
        for (const Batch& batch : batches)
            for (const Span& span : Disjoint(batch))
                KeepCardDays(db, span.nips, span.first, span.last);
        Pricing result;
        result.queued = QueuedAbove + 1;
        return result;
    }

    // The freed days go into the queue of days to price, each employee's day once.
    const long long after = LastQueued(db);
    long long queued = 0;
    for (const Batch& batch : batches) {
        const Statement s = FreedDays(batch);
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
