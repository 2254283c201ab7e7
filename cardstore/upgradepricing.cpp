// The pricing of the employee-days an upgrade of the file queued (table UpgradeReprice), as
// every door prices: under the hold of their pay periods, in batches, and told.
#include "paycheckmatch.h"
#include "runlock.h"
#include "storeinternal.h"

#include "ado/storage.h"
#include "ado/transaction.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <sqlite3.h>

namespace cardstore {

using variant::Variant;
using namespace detail;

namespace {

// Queued ids taken out by one statement.
constexpr size_t QueueIdsAStatement = 256;

// An employee-day an upgrade queued, with the pay periods its day lies in.
struct QueuedDay {
    Variant id;   // Empty for a day of a reach kept whole
    QString nip;
    std::optional<QDate> day;
    QStringList periods;
};

// The pay periods of Daftar Periode, and the codes of those a day lies in.
class PeriodsOfDays {
public:
    explicit PeriodsOfDays(ado::Connection& db)
    {
        for (const auto& row : Rows(db, QStringLiteral("select Ket, DateStart, DateEnd from PeriodID order by Ket"))) {
            const QString code = TextOf(row[0]).trimmed();
            const std::optional<Moment> first = MomentOfField(row[1]), last = MomentOfField(row[2]);
            if (!code.isEmpty() && first && last)
                m_periods.push_back({code, cardrule::DayOf(*first), cardrule::DayOf(*last)});
        }
    }
    const QStringList& Of(const QDate& day)
    {
        // Asked for many employees' same days.
        const auto known = m_of.constFind(day.toJulianDay());
        if (known != m_of.constEnd())
            return *known;
        QStringList codes;
        for (const Period& p : m_periods)
            if (p.first <= day && day <= p.last)
                codes << p.code;
        return *m_of.insert(day.toJulianDay(), codes);
    }

private:
    struct Period {
        QString code;
        QDate first, last;
    };
    std::vector<Period> m_periods;
    QHash<qint64, QStringList> m_of;
};

// The queued days (table UpgradeReprice) added to `days`, read straight from the engine a few
// thousand at a time by id with `going` called between them (the window's events taken; a
// stop is for the batches after, which ask theirs): a queue holds a month of a large site's days.
void ReadQueue(ado::Connection& db, const std::function<bool()>& going, PeriodsOfDays& periods,
               std::vector<QueuedDay>& days)
{
    constexpr int DaysARead = 20000;
    const QString sql = QStringLiteral("select id, NIP, Tanggal from UpgradeReprice where id > ? order by id limit %1")
                            .arg(DaysARead);
    sqlite3_int64 after = -1;
    for (int read = DaysARead; read == DaysARead;) {
        if (going)
            going();
        read = 0;
        db.beginOperation();
        sqlite3_stmt* st = db.prepareNative(sql);
        const struct Reset {
            sqlite3_stmt* st;
            ~Reset() { sqlite3_reset(st); }
        } reset{st};
        sqlite3_bind_int64(st, 1, after);
        while (db.step(st, sql)) {
            ++read;
            after = sqlite3_column_int64(st, 0);
            QueuedDay queued{Variant(double(after)),
                             sqlite3_column_type(st, 1) == SQLITE_NULL
                                 ? QString()
                                 : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                                     sqlite3_column_bytes(st, 1)),
                             StoredDayAt(st, 2),
                             {}};
            if (queued.day)
                queued.periods = periods.Of(*queued.day);
            days.push_back(std::move(queued));
        }
    }
}

// The days in the order the batches take them: each period's days together (their hold is
// let go once they are written), each employee's days together within (a batch then reads
// many days of few employees, a statement each for them all), in the order given within:
// sorted by the rank of their periods among the few sets of periods the days lie in, the NIP
// as its column compares it, the day. A day of a reach kept whole that another gives too
// (JamAwal and JamAkhir saved one after the other), or that two parts of one give (a day
// planned on a shift and carded on it: ReadKeptReaches gives them as they come), is priced once.
std::vector<QueuedDay> ForBatches(std::vector<QueuedDay> days)
{
    std::vector<QStringList> sets;
    for (const QueuedDay& d : days)
        if (std::find(sets.begin(), sets.end(), d.periods) == sets.end())
            sets.push_back(d.periods);
    std::sort(sets.begin(), sets.end());
    // Each NIP's place among them all as its column compares them, worked out once a NIP.
    std::unordered_map<QString, int, NoCaseHash, NoCaseSame> nipRank;
    for (const QueuedDay& d : days)
        nipRank.try_emplace(d.nip, 0);
    {
        std::vector<std::pair<QString, int*>> keys;
        keys.reserve(nipRank.size());
        for (auto& [nip, rank] : nipRank)
            keys.emplace_back(NoCaseKey(nip), &rank);
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keys.size(); ++i)
            *keys[i].second = int(i);
    }
    struct Place {
        int rank;
        int nip;   // its NIP's place
        qint64 day;
        size_t at;
        bool operator<(const Place& o) const
        {
            return std::tie(rank, nip, day, at) < std::tie(o.rank, o.nip, o.day, o.at);
        }
    };
    std::vector<Place> order;
    order.reserve(days.size());
    for (size_t i = 0; i < days.size(); ++i)
        order.push_back(Place{int(std::lower_bound(sets.begin(), sets.end(), days[i].periods) - sets.begin()),
                              nipRank.at(days[i].nip), days[i].day ? days[i].day->toJulianDay() : 0, i});
    std::sort(order.begin(), order.end());
    std::vector<QueuedDay> sorted;
    sorted.reserve(days.size());
    const Place* kept = nullptr;   // the last day of a kept reach taken
    for (const Place& place : order) {
        QueuedDay& d = days[place.at];
        if (d.id.isEmpty()) {
            if (kept && kept->rank == place.rank && kept->day == place.day && kept->nip == place.nip)
                continue;
            kept = &place;
        }
        sorted.push_back(std::move(d));
    }
    return sorted;
}

// The pricing's holds of pay periods (RunLock::Job::Pricing): a period is held from the first
// of its days to be priced until the last is written.
class Holds {
public:
    explicit Holds(const QString& file) : m_file(file) {}

    // Whether every period of `periods` is held here, taking those it can; a period another
    // run holds is not tried again until ForgetRefusals, and `why` gets its refusal.
    bool Take(const QStringList& periods, QString& why)
    {
        for (const QString& code : periods) {
            if (m_held.count(code))
                continue;
            if (const auto refused = m_refused.constFind(code); refused != m_refused.constEnd()) {
                why = *refused;
                return false;
            }
            auto hold = std::make_unique<RunLock>(m_file, code, RunLock::Job::Pricing);
            if (!hold->Held()) {
                m_failed = m_failed || !hold->Error().isEmpty();
                why = hold->Error().isEmpty()
                    ? hold->Refusal()
                    : QStringLiteral("Periode %1 tidak bisa dikunci: %2").arg(code, hold->Error());
                m_refused.insert(code, why);
                return false;
            }
            m_held.emplace(code, std::move(hold));
        }
        return true;
    }
    // Whether a period could not be tried at all (the file not opened for its hold): no
    // wait ends that.
    bool Failed() const { return m_failed; }
    void ForgetRefusals() { m_refused.clear(); }
    void LetGo(const QString& code) { m_held.erase(code); }
    void LetGoAll() { m_held.clear(); }

private:
    QString m_file;
    std::map<QString, std::unique_ptr<RunLock>> m_held;
    QHash<QString, QString> m_refused;
    bool m_failed = false;
};

} // namespace

void BatchPace::Took(qint64 ms)
{
    constexpr qint64 batchMs = 200;
    constexpr int mostDays = 8192;
    m_days = ms < batchMs / 2 ? std::min(m_days * 2, mostDays) : ms > batchMs ? std::max(m_days / 2, 1) : m_days;
}

namespace detail {

long long RowsUpTo(ado::Connection& db, const QString& sql, const ado::Parameters& params, long long most)
{
    if (most <= 0)
        return 0;
    const auto rows = Rows(db, QStringLiteral("select count(*) from (%1 limit %2)").arg(sql).arg(most), params);
    return rows.empty() ? 0 : static_cast<long long>(NumberOf(rows[0][0]));
}

namespace {

// The last id the queue `table` gave, its row gone or not: the next row takes the one after it.
long long LastId(ado::Connection& db, const QString& table)
{
    const auto last = Rows(db,
                           QStringLiteral("select (select seq from sqlite_sequence where name = ?), (select max(id) from %1)")
                               .arg(table),
                           {Variant(table)});
    return last.empty() ? 0 : static_cast<long long>(std::max(NumberOf(last[0][0]), NumberOf(last[0][1])));
}

} // namespace

long long LastQueued(ado::Connection& db)
{
    return LastId(db, QStringLiteral("UpgradeReprice"));
}

long long LastKept(ado::Connection& db)
{
    return LastId(db, QStringLiteral("QueuedReach"));
}

namespace {

// The days a pricing reads at once (Inputs::Preload), forgotten once it is over: the caller's
// Inputs reads what it asks next as stored.
class PreloadedHere {
public:
    PreloadedHere(Inputs& inputs, const std::vector<std::pair<QString, QDate>>& days) : m_inputs(inputs)
    {
        m_inputs.Preload(days);
    }
    ~PreloadedHere() { m_inputs.Preload({}); }
    PreloadedHere(const PreloadedHere&) = delete;
    PreloadedHere& operator=(const PreloadedHere&) = delete;

private:
    Inputs& m_inputs;
};

} // namespace

Pricing PriceQueuedHere(Inputs& inputs, long long after, long long last)
{
    ado::Connection& db = inputs.Db();
    const ado::Parameters mine{Variant(double(after)), Variant(double(last))};
    const auto rows = Rows(db, QStringLiteral("select NIP, Tanggal from UpgradeReprice where id > ? and id <= ? order by id"),
                           mine);
    db.Execute(QStringLiteral("delete from UpgradeReprice where id > ? and id <= ?"), mine);
    // The days' inputs read at once, a statement each for many days.
    std::vector<std::pair<QString, QDate>> days;
    for (const auto& row : rows)
        if (const std::optional<Moment> at = MomentOfField(row[1]))
            days.emplace_back(TextOf(row[0]), cardrule::DayOf(*at));
    const PreloadedHere preloaded(inputs, days);
    Pricing result;
    QSet<std::pair<QString, qint64>> priced;
    for (const auto& row : rows) {
        const std::optional<Moment> at = MomentOfField(row[1]);
        const Employee& employee = inputs.EmployeeOf(TextOf(row[0]));
        if (!at || !employee.known)
            continue;
        const QDate day = cardrule::DayOf(*at);
        if (priced.contains({employee.nip.toUpper(), day.toJulianDay()}))
            continue;
        priced.insert({employee.nip.toUpper(), day.toJulianDay()});
        const Pricing p = PriceDay(inputs, employee.nip, day, CardsOfDay(inputs, employee.nip, day));
        result.written += p.written;
        result.problems << p.problems;
        result.notes << p.notes;
    }
    return result;
}

} // namespace detail

namespace {

// The days `queued` (ForBatches' order) priced, as PriceUpgradedDays says; those of the
// queue (an id) taken out of it with their batch. `priced` tells of each whether it was.
UpgradePricing PriceQueue(ado::Connection& db, const PricingPace& pace, const std::vector<QueuedDay>& queued,
                          std::vector<char>& priced)
{
    UpgradePricing result;
    priced.assign(queued.size(), 0);
    if (queued.empty())
        return result;
    const int total = int(queued.size());
    QHash<QString, int> daysLeftOf;   // by period
    for (const QueuedDay& d : queued)
        for (const QString& code : d.periods)
            ++daysLeftOf[code];
    Holds holds(db.DataSource());
    std::map<QString, QSet<QString>> pricedIn;   // period -> the employees (NIP in upper case) of its priced days
    std::vector<const QueuedDay*> waiting;
    for (const QueuedDay& d : queued)
        waiting.push_back(&d);
    int done = 0;
    BatchPace batchDays;
    bool stopped = false;
    QString why;
    while (!waiting.empty() && !stopped) {
        std::vector<const QueuedDay*> ready, held;
        for (const QueuedDay* d : waiting)
            (holds.Take(d->periods, why) ? ready : held).push_back(d);
        for (size_t next = 0; next < ready.size() && !stopped;) {
            // One batch: its days priced and forgotten together, or none of them; their
            // inputs read at once, a statement each.
            const size_t end = std::min(ready.size(), next + size_t(batchDays.Days()));
            QElapsedTimer batch;
            batch.start();
            ado::Transaction transaction(db);
            // Read afresh for each batch: a record the rule reads saved since the last one is
            // priced as it stands (such a save is refused while the pricing holds its period).
            Inputs inputs(db);
            std::vector<std::pair<QString, QDate>> days;
            for (size_t i = next; i < end; ++i)
                if (ready[i]->day)
                    days.emplace_back(ready[i]->nip, *ready[i]->day);
            inputs.Preload(days);
            ado::Parameters ids;
            for (size_t i = next; i < end; ++i) {
                const QueuedDay& d = *ready[i];
                const Employee& employee = inputs.EmployeeOf(d.nip);
                if (d.day && employee.known) {
                    result.problems << PriceDay(inputs, employee.nip, *d.day).problems;
                    for (const QString& code : d.periods)
                        pricedIn[code].insert(employee.nip.toUpper());
                }
                if (!d.id.isEmpty())
                    ids.push_back(d.id);
            }
            // Taken out of the queue together.
            for (size_t at = 0; at < ids.size(); at += QueueIdsAStatement) {
                const ado::Parameters some(ids.begin() + qsizetype(at),
                                           ids.begin() + qsizetype(std::min(ids.size(), at + QueueIdsAStatement)));
                db.Execute(QStringLiteral("delete from UpgradeReprice where id in (%1)").arg(Placeholders(int(some.size()))),
                           Padded(some));
            }
            transaction.Commit();
            for (size_t i = next; i < end; ++i)
                priced[size_t(ready[i] - queued.data())] = 1;
            for (size_t i = next; i < end; ++i)
                for (const QString& code : ready[i]->periods)
                    if (--daysLeftOf[code] == 0)
                        holds.LetGo(code);
            done += int(end - next);
            next = end;
            batchDays.Took(batch.elapsed());
            stopped = pace.step && !pace.step(done, total);
        }
        waiting = std::move(held);
        if (!waiting.empty() && !stopped && (holds.Failed() || !pace.wait || !pace.wait(why)))
            break;
        holds.ForgetRefusals();
    }
    holds.LetGoAll();
    result.left = total - done;
    if (result.left > 0 && !stopped)
        result.leftWhy = why;
    result.problems.removeDuplicates();
    // A paid period's pay checks that the priced days no longer match, named with what to run.
    for (const auto& [code, nips] : pricedIn)
        if (const QString words = MismatchWords(db, code, nips); !words.isEmpty())
            result.told << words;
    return result;
}

} // namespace

UpgradePricing PriceUpgradedDays(ado::Connection& db, const PricingPace& pace)
{
    // The reaches saves kept whole read as they stand, without putting their days in the
    // queue and reading them back (a day two of them reach priced once); then the queue.
    const KeptDays kept = ReadKeptReaches(db, pace.going);
    PeriodsOfDays periods(db);
    std::vector<QueuedDay> days;
    ReadQueue(db, pace.going, periods, days);
    days.reserve(days.size() + kept.days.size());
    for (const auto& [nip, day] : kept.days)
        days.push_back(QueuedDay{Variant(), nip, day, periods.Of(day)});
    days = ForBatches(std::move(days));
    std::vector<char> priced;
    UpgradePricing result = PriceQueue(db, pace, days, priced);
    if (!kept.reaches.empty()) {
        // The days read are taken from their reaches once priced; what a stop or another run's
        // hold left of them is queued, as surely left as the queue's. (A program ended before
        // this leaves the reaches whole: their days priced again, to the same figures.)
        ado::Transaction transaction(db);
        ado::Parameters unpriced;
        const auto queue = [&] {
            if (unpriced.empty())
                return;
            QStringList rows;
            for (size_t i = 0; i < unpriced.size(); i += 2)
                rows << QStringLiteral("(?, ?)");
            db.Execute(QStringLiteral("insert into UpgradeReprice (NIP, Tanggal) values %1").arg(rows.join(QStringLiteral(", "))),
                       unpriced);
            unpriced.clear();
        };
        for (size_t i = 0; i < days.size(); ++i)
            if (!priced[i] && days[i].id.isEmpty()) {
                unpriced.push_back(Variant(days[i].nip));
                unpriced.push_back(Variant::fromDate(*days[i].day));
                if (unpriced.size() == 2 * QueueIdsAStatement)
                    queue();
            }
        queue();
        MarkKeptRead(db, kept);
        transaction.Commit();
    }
    result.left += int(KeptReachDays(db, QDate(1900, 1, 1), QDate(9999, 12, 30)));
    return result;
}

Pricing PriceSavedDays(ado::Connection& db, long long after, long long last)
{
    ado::Transaction transaction(db);
    Inputs inputs(db);
    Pricing priced = PriceQueuedHere(inputs, after, last);
    transaction.Commit();
    return priced;
}

Pricing PriceKeptReach(ado::Connection& db, long long keptAfter, int kept)
{
    // Each step prices the days it queued in its own transaction: only those (another
    // program's queued meanwhile are the pricing's), and never more than a step's at once.
    Pricing priced;
    ExpandKeptReach(db, {}, {keptAfter, keptAfter + kept}, [&](long long after, long long last) {
        Inputs inputs(db);
        const Pricing step = PriceQueuedHere(inputs, after, last);
        priced.written += step.written;
        priced.problems << step.problems;
        priced.notes << step.notes;
    });
    return priced;
}

QString QueuedDaysRefusal(ado::Connection& db, const QString& code, const QDate& first, const QDate& last)
{
    const auto rows = Rows(db, QStringLiteral("select count(*) from UpgradeReprice where left(Tanggal,10)>=? and "
                                              "left(Tanggal,10)<=?"),
                           {Variant(first.toString(Qt::ISODate)), Variant(last.toString(Qt::ISODate))});
    const long long waiting = (rows.empty() ? 0 : static_cast<long long>(NumberOf(rows[0][0])))
        + KeptReachDays(db, first, last);
    if (waiting == 0)
        return QString();
    return QStringLiteral("Periode %1 masih punya %2 hari kartu absen yang menunggu dihitung ulang (sesudah perubahan "
                          "shift, jam kerja atau gaji, atau pembaruan file data). Tunggu sampai selesai, atau tutup lalu "
                          "buka Salvora supaya dihitung, lalu generate slip gaji lagi.")
        .arg(code)
        .arg(waiting);
}

} // namespace cardstore
