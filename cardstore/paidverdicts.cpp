// The kept verdicts of table PaidPeriod: whether a pay period is wholly paid, when that may
// be trusted, and its judging.
//
// A verdict stands in the file until a write that could change it takes it out: the
// triggers of db/schema.sql do that, whichever program writes. So a verdict is trusted only
// while every one of those triggers stands as the newest layout declares it, none missing and
// none meddling beside them (the layout module's rule, ado::TriggersAwry, read here and at
// every program's open), and only if they stood all the while since the verdicts were last
// seen trusted: table PaidPeriodSchema keeps the file's schema version (PRAGMA
// schema_version, moved by every trigger made or dropped, every index made, a VACUUM) as it
// was then. Any doubt empties table PaidPeriod: a verdict kept while a trigger was missing is
// never trusted again. The judging itself (HoldsUnpaidDay) runs only here, one period a
// transaction, never inside a save's write: at the desktop program's start and in the work
// after a save that queued days (KeepPaidVerdicts), and before a save of a record the rule
// reads begins its transaction, for the periods its change reaches (JudgeBeforeSave); the
// save's transaction reads the verdicts and judges none. A period is judged after a mark of
// its own is written beside the verdicts (Judging), which the same triggers take out, a slice
// of its employees at a time, each slice on a snapshot and the caller's step between them:
// one found wholly paid is judged again under the write lock only when its mark is gone, a
// write having touched its days; the punches of other days leave it.

#include "paidverdicts.h"
#include "paycheckmatch.h"

#include "ado/layout.h"
#include "ado/transaction.h"

#include <map>
#include <optional>
#include <sqlite3.h>

namespace cardstore {

using namespace detail;

namespace detail {

ado::Parameters CardIdBounds(const Span& span)
{
    return {Variant(cardrule::SheetId(span.from)), Variant(cardrule::SheetId(span.to))};
}

std::pair<QString, ado::Parameters> NotWhollyPaid(const Span& span)
{
    return {QStringLiteral("not ") + cardrule::PaidDaySql(QStringLiteral("e.NIP"), QStringLiteral("?"), QStringLiteral("?")),
            {Variant::fromDate(span.to.addDays(-1)), Variant::fromDate(span.from.addDays(1))}};
}

} // namespace detail

namespace {

// ---- the trust ---------------------------------------------------------------------------

// Whether the triggers that keep the verdicts stand as the newest layout declares them, none
// missing and none meddling beside them: the layout module's one rule (ado::TriggersAwry).
bool TriggersWhole(ado::Connection& db)
{
    return ado::TriggersAwry(db.handle()).isEmpty();
}

// The number a pragma of the engine gives (schema_version, data_version); -1 when none.
long long PragmaNumber(ado::Connection& db, const char* pragma)
{
    const QString sql = QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma));
    sqlite3_stmt* st = db.prepareNative(sql);
    const long long number = db.step(st, sql) ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_reset(st);
    return number;
}

long long SchemaVersion(ado::Connection& db)
{
    return PragmaNumber(db, "schema_version");
}

// Whether the kept verdicts may be trusted: the triggers are whole and stood all the while
// since the verdicts were last trusted. When not, table PaidPeriod is emptied; when the
// triggers are whole, the file's schema version is kept with the (now empty) table, and the
// verdicts found from now on are trusted. In the caller's transaction.
bool VerdictsTrusted(ado::Connection& db)
{
    const bool whole = TriggersWhole(db);
    const long long version = SchemaVersion(db);
    const auto kept = Rows(db, QStringLiteral("select SchemaVersion from PaidPeriodSchema"));
    if (whole && kept.size() == 1 && kept[0][0].toDouble() == double(version))
        return true;
    if (!Rows(db, QStringLiteral("select 1 from PaidPeriod limit 1")).empty())
        db.Execute(QStringLiteral("delete from PaidPeriod"));
    if (whole) {
        db.Execute(QStringLiteral("delete from PaidPeriodSchema"));
        db.Execute(QStringLiteral("insert into PaidPeriodSchema (SchemaVersion) values (?)"), {Variant(double(version))});
    }
    return whole;
}

QString StoredDay(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// ---- the judging ------------------------------------------------------------------------

// Whether the days `first` to `last` hold a day of an employee of `slice` with a card or a
// plan row that is not paid, in one statement: an employee one of whose pay checks holds every
// day of them (the one reading with the last day for the day and the day after the first for
// the next) is skipped by his pay checks' index; the days of each other are read one by one.
// It reads only employees table Employee holds and their cards and plan rows: a delete of any
// of those only takes unpaid days away, so it cannot make a wholly paid period unpaid (the
// delete triggers keep a closed verdict).
bool HoldsUnpaidDay(ado::Connection& db, const QDate& first, const QDate& last, const NipSlice& slice = {})
{
    const Span span{first, last.addDays(1)};
    const auto [notPaid, values] = NotWhollyPaid(span);
    ado::Parameters params = values;
    const QString within = slice.Where(QStringLiteral("e.NIP"), params);
    const QString sql =
        QStringLiteral("select e.NIP from Employee e where %1%4 and (exists (select 1 from TimeCardHeader h inner join "
                       "TimeCardDetail d on d.TCID = h.TCID where h.NIP = e.NIP and h.TCID >= ? and h.TCID < ? and not %2) "
                       "or exists (select 1 from ShiftEmployee p where p.NIP = e.NIP and p.Tgl >= ? and p.Tgl < ? and not "
                       "%3)) limit 1")
            .arg(notPaid, PaidDaysSql(QStringLiteral("e.NIP"), QStringLiteral("DateValue(d.Tanggal)")),
                 PaidDaysSql(QStringLiteral("e.NIP"), QStringLiteral("DateValue(p.Tgl)")), within);
    for (const Variant& v : CardIdBounds(span))
        params.push_back(v);
    params.push_back(Variant::fromDate(span.from));
    params.push_back(Variant::fromDate(span.to));
    return !Rows(db, sql, params).empty();
}

} // namespace

namespace detail {

QString NipSlice::Where(const QString& column, ado::Parameters& params) const
{
    QString within;
    if (after) {
        within += QStringLiteral(" and %1 > ?").arg(column);
        params.push_back(*after);
    }
    if (upTo) {
        within += QStringLiteral(" and %1 <= ?").arg(column);
        params.push_back(*upTo);
    }
    return within;
}

std::vector<NipSlice> NipSlices(ado::Connection& db)
{
    constexpr int NipsASlice = 100;
    std::vector<NipSlice> slices(1);
    int taken = 0;
    for (const auto& row : Rows(db, QStringLiteral("select NIP from Employee order by NIP")))
        if (++taken % NipsASlice == 0) {
            slices.back().upTo = row[0];
            slices.push_back(NipSlice{row[0], std::nullopt});
        }
    return slices;
}

} // namespace detail

namespace {

// Column Closed of a period being judged: no verdict, a mark that stands only while no
// write touches the period's days. The triggers that take a verdict out take it out as well
// (a delete's, which keep a closed verdict, keep it: a delete only takes unpaid days away),
// so a period judged wholly paid on a snapshot taken after its mark was written is still
// wholly paid while its mark stands. Never read as a verdict.
constexpr int Judging = 1;

// The kept row of period `p`'s days: its verdict (-1 closed, 0 open), the mark of its judging
// (Judging), or none.
std::optional<int> RowOf(ado::Connection& db, const HeldPeriod& p)
{
    // Told apart in the statement: the column reads as true or false.
    const auto rows = Rows(db, QStringLiteral("select case when Closed = %1 then %1 when Closed = 0 then 0 else -1 end as "
                                              "Kept from PaidPeriod where DayFirst = ? and DayAfter = ? order by Closed = %1")
                                   .arg(Judging),
                           {Variant(StoredDay(p.first)), Variant(StoredDay(p.last.addDays(1)))});
    if (rows.empty())
        return std::nullopt;
    return int(rows[0][0].toDouble());
}

// Keeps period `p`'s verdict `closed`. In the caller's transaction.
void Keep(ado::Connection& db, HeldPeriod& p, bool closed)
{
    p.closed = closed;
    p.judged = true;
    const Span span{p.first, p.last.addDays(1)};
    const ado::Parameters ids = CardIdBounds(span);
    const ado::Parameters days{Variant(StoredDay(span.from)), Variant(StoredDay(span.to))};
    db.Execute(QStringLiteral("delete from PaidPeriod where DayFirst = ? and DayAfter = ?"), days);
    db.Execute(QStringLiteral("insert into PaidPeriod (DayFirst, DayAfter, IdFirst, IdAfter, Closed) values (?, ?, ?, ?, ?)"),
               {days[0], days[1], ids[0], ids[1], Variant(p.closed ? -1 : 0)});
}

// A short write of the judging, of marks and verdicts only (found again when lost): committed
// without waiting for the disk (a disk busy with other work never holds the window at its
// commit), its wait for the write lock in tries with `between` called between them, which
// take the window's events with the connection's own setting (a save made there waits for the
// disk as ever). False when `between` stopped it before it began: nothing written.
bool WriteFindings(ado::Connection& db, const std::function<bool()>& between, const std::function<void()>& write)
{
    std::optional<ado::UnflushedCommits> unflushed(std::in_place, db);
    ado::Transaction transaction(db, [&] {
        unflushed.reset();
        const bool going = between();
        unflushed.emplace(db);
        return going;
    });
    if (!transaction.Begun())
        return false;
    write();
    transaction.Commit();
    return true;
}

// What a mark of a period came to.
enum class Marked { Wanted, NotWanted, Stopped };

// Marks period `p` as being judged (Judging), unless a row of its days stands (another
// program's mark, as good as one of ours, or its verdict found meanwhile); in one short write
// of its own, its wait for the write lock in tries with `between` called between them
// (false stops). Whether the period still wants judging.
Marked Mark(ado::Connection& db, const HeldPeriod& p, const std::function<bool()>& between)
{
    bool wanted = false;
    const bool written = WriteFindings(db, between, [&] {
        wanted = VerdictsTrusted(db);
        if (!wanted)
            return;
        const std::optional<int> row = RowOf(db, p);
        wanted = !row || *row == Judging;
        if (!row) {
            const ado::Parameters ids = CardIdBounds(Span{p.first, p.last.addDays(1)});
            db.Execute(QStringLiteral("insert into PaidPeriod (DayFirst, DayAfter, IdFirst, IdAfter, Closed) values (?, ?, ?, ?, ?)"),
                       {Variant(StoredDay(p.first)), Variant(StoredDay(p.last.addDays(1))), ids[0], ids[1], Variant(Judging)});
        }
    });
    return !written ? Marked::Stopped : wanted ? Marked::Wanted : Marked::NotWanted;
}

// The pay periods of Daftar Periode, with the verdicts of `verdicts` (by their days).
std::vector<HeldPeriod> Periods(ado::Connection& db, const std::map<std::pair<QString, QString>, bool>& verdicts)
{
    std::vector<HeldPeriod> periods;
    for (const auto& row : Rows(db, QStringLiteral("select Ket, DateStart, DateEnd from PeriodID"))) {
        const std::optional<Moment> first = MomentOfField(row[1]), last = MomentOfField(row[2]);
        if (!first || !last || cardrule::DayOf(*last) < cardrule::DayOf(*first))
            continue;
        HeldPeriod p{TextOf(row[0]).trimmed(), cardrule::DayOf(*first), cardrule::DayOf(*last)};
        if (const auto v = verdicts.find({StoredDay(p.first), StoredDay(p.last.addDays(1))}); v != verdicts.end()) {
            p.judged = true;
            p.closed = v->second;
        }
        periods.push_back(p);
    }
    return periods;
}

} // namespace

namespace detail {

std::vector<HeldPeriod> HeldPeriods(ado::Connection& db)
{
    std::map<std::pair<QString, QString>, bool> verdicts;
    if (VerdictsTrusted(db))
        for (const auto& row : Rows(db, QStringLiteral("select DayFirst, DayAfter, Closed from PaidPeriod where Closed <> %1")
                                            .arg(Judging)))
            verdicts[{TextOf(row[0]), TextOf(row[1])}] = row[2].toLong() != 0;
    return Periods(db, verdicts);
}

} // namespace detail

namespace detail {

int JudgePeriods(ado::Connection& db, const std::function<bool(int done, int total)>& step,
                 const std::function<bool(const HeldPeriod&)>& wanted)
{
    int done = 0;
    std::vector<HeldPeriod> unjudged;
    // Asked before each period, whether `wanted` keeps it or not, between the parts of its
    // judging (its mark, each slice of its reading, its keeping), and between the tries of
    // each wait for the write lock (another program's write, a punch, may hold it a while).
    const auto going = [&] { return !step || step(done, int(unjudged.size())); };
    // The first write after another program's VACUUM would cut back a log as big as the file
    // in its commit, holding the window for seconds: cut back first, while the window takes events.
    if (step && !ado::CutBackLog(db, going))
        return 0;
    // (HeldPeriods empties the verdicts that may not be trusted.)
    const bool begun = WriteFindings(db, going, [&] {
        for (const HeldPeriod& p : HeldPeriods(db))
            if (!p.judged)
                unjudged.push_back(p);
        // Nothing is kept while a trigger that keeps them is missing, changed or added.
        if (!TriggersWhole(db))
            unjudged.clear();
    });
    if (!begun)
        return 0;
    std::vector<NipSlice> slices;   // read once, at the first period read
    for (HeldPeriod& p : unjudged) {
        if (!going())
            break;
        if (wanted && !wanted(p)) {
            ++done;
            continue;
        }
        // Judged outside any write, after its mark is written: a period that holds an unpaid
        // day is kept open whatever was written meanwhile (open is never wrong, only slower to
        // save); one found wholly paid is kept as such while its mark stands (no write touched
        // its days since before its reading), else it is
        // judged again under the write lock (so no write lands between that judging and the
        // keeping). A write to other days (a punch of today) leaves the mark as it is.
        const Marked marked = Mark(db, p, going);
        if (marked == Marked::Stopped)
            break;
        if (marked == Marked::NotWanted) {
            ++done;
            continue;
        }
        if (!going())
            break;
        // Read a slice of its employees at a time, each on a snapshot of its own taken after the
        // mark: while the mark stands no write touched the period's days since before the first
        // of them, so together they read the period as one snapshot would.
        bool unpaid = false, stopped = false;
        if (slices.empty())
            slices = NipSlices(db);
        for (const NipSlice& slice : slices) {
            {
                const ado::ReadSnapshot snapshot(db);
                unpaid = HoldsUnpaidDay(db, p.first, p.last, slice);
            }
            if ((stopped = !going()) || unpaid)
                break;
        }
        if (stopped)
            break;
        const bool kept = WriteFindings(db, going, [&] {
            // A trigger may have gone meanwhile, or another program found it meanwhile.
            if (VerdictsTrusted(db))
                if (const std::optional<int> row = RowOf(db, p); !row || *row == Judging)
                    Keep(db, p, !unpaid && (row || !HoldsUnpaidDay(db, p.first, p.last)));
        });
        if (!kept)
            break;
        ++done;
    }
    return done;
}

} // namespace detail

long long MarkRunPaid(ado::Connection& db, const QString& code)
{
    // The open verdicts met by the days of the pay checks the mark changes, by their hull (a
    // day "yyyy-MM-dd" against a stored moment: after its day exactly when after the moment, at
    // or before it exactly when at or before the moment): one look at the verdicts, and the
    // pay checks read only when an open one is kept at all.
    if (!Rows(db, QStringLiteral("select 1 from PaidPeriod where Closed = 0 limit 1")).empty())
        db.Execute(QStringLiteral("delete from PaidPeriod where Closed = 0 and DayAfter > (select min(PeriodStart) "
                                  "from Paycheck where PayPeriod = ? and RunUnfinished <> 0) and DayFirst <= (select "
                                  "max(PeriodEnd) from Paycheck where PayPeriod = ? and RunUnfinished <> 0)"),
                   {Variant(code), Variant(code)});
    return db.Execute(QStringLiteral("update Paycheck set RunUnfinished = 0 where PayPeriod = ? and RunUnfinished <> 0"),
                      {Variant(code)});
}

int KeepPaidVerdicts(ado::Connection& db, const std::function<bool(int done, int total)>& step)
{
    return JudgePeriods(db, step, {});
}

QString MendPaidVerdictTriggers(ado::Connection& db)
{
    if (TriggersWhole(db))
        return QString();
    ado::Transaction transaction(db);
    QString note;
    if (const int rc = ado::MendTriggersAwry(db.handle(), &note); rc != SQLITE_OK)
        db.raiseEngine(rc, QStringLiteral("CREATE TRIGGER"));
    VerdictsTrusted(db);   // from the empty table on, under the file's new schema version
    transaction.Commit();
    return note;
}

} // namespace cardstore
