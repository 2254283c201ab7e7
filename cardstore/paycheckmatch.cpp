#include "paycheckmatch.h"
#include "paycheckinternal.h"
#include "presence.h"

#include "cardrule.h"
#include "cardstore.h"
#include "paycheckparts.h"
#include "runlock.h"
#include "storeinternal.h"

#include "ado/recordset.h"
#include "variant/variant.h"

#include <QHash>
#include <QSet>
#include <sqlite3.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace cardstore {

namespace {

using variant::Variant;

QString Text(const Variant& v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

double Number(const Variant& v)
{
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

bool SameAmount(double a, double b)
{
    return std::fabs(a - b) < 0.005;
}

// What `sums` give a part of the pay check taken from the cards (the overtime hours as the
// pay check holds them, rounded).
double CardsGive(const CardSums& sums, CardValue value)
{
    switch (value) {
    case CardValue::DayIn: return sums.days[int(DayCounter::In)];
    case CardValue::DayAlpha: return sums.days[int(DayCounter::Alpha)];
    case CardValue::DayIjinP: return sums.days[int(DayCounter::IjinP)];
    case CardValue::DayIjinK: return sums.days[int(DayCounter::IjinK)];
    case CardValue::DaySDSK: return sums.days[int(DayCounter::SDSK)];
    case CardValue::DaySTSK: return sums.days[int(DayCounter::STSK)];
    case CardValue::OvertimeHours: return double(Variant(sums.overtimeHours).toLong());
    case CardValue::Meal: return sums.meal;
    case CardValue::OvertimePay: return sums.overtimePay;
    case CardValue::Wage: return sums.salary;
    case CardValue::None: break;
    }
    return 0;
}

// Whether the pay check row `rs` holds what `sums` give: every part its pay type takes from
// the cards.
bool Matches(ado::Recordset& rs, const CardSums& sums)
{
    const QString payType = Text(rs["PayType"].Value());
    for (const PayCheckPart& part : PayCheckParts())
        if (part.FromCards(payType) && !SameAmount(Number(rs[part.Column()].Value()), CardsGive(sums, part.card)))
            return false;
    return true;
}

// The columns of the pay-check parts that may come from the cards, for a select list.
QString CardColumns()
{
    QStringList columns;
    for (const PayCheckPart& part : PayCheckParts())
        if (part.card != CardValue::None)
            columns << part.Column();
    return columns.join(QStringLiteral(", "));
}

} // namespace

namespace detail {

// The sheet day of a stored period date, whatever its time of day.
QDate DayOf(const Variant& stored)
{
    if (stored.isNull() || stored.isEmpty())
        return {};
    try {
        return variant::WallDateTimeFromDate(stored.toDate()).date();
    } catch (const std::exception&) {
        return {};
    }
}

// The days of period `code` as Daftar Periode holds them now; invalid dates when it has none
// (no row, or "no date" on either end).
std::pair<QDate, QDate> PeriodDays(ado::Connection& db, const QString& code)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("select DateStart, DateEnd from PeriodID where Ket=?"), db, ado::adOpenForwardOnly,
            ado::adLockReadOnly, -1, {Variant(code)});
    if (rs.Eof())
        return {};
    const QDate first = DayOf(rs[0].Value()), last = DayOf(rs[1].Value());
    const auto known = [](const QDate& d) { return d.isValid() && d.year() > 1899; };
    return known(first) && known(last) ? std::pair{first, last} : std::pair<QDate, QDate>{};
}

// The first few of `names`, then how many more.
QString Listed(const QStringList& names)
{
    constexpr int shown = 5;
    return names.mid(0, shown).join(QStringLiteral(", "))
        + (names.size() > shown ? QStringLiteral(" dan %1 lagi").arg(names.size() - shown) : QString());
}

// The finished pay checks of employee `nip` that no longer match his cards, or whose days
// are no longer their period's, as StalePayChecks reads them, in number order.
std::vector<StalePayCheck> StalePayChecksOf(ado::Connection& db, const QString& nip)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("select PaycheckNo, EmployeeID, PayType, PayPeriod, PeriodStart, PeriodEnd, SalaryNo, %1 from "
                           "Paycheck p where p.EmployeeID=? and %2 order by PaycheckNo")
                .arg(cardstore::CardColumns(), cardrule::FinishedPayCheckSql(QStringLiteral("p"))),
            db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(nip)});
    std::vector<StalePayCheck> found;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QDate first = DayOf(rs["PeriodStart"].Value()), last = DayOf(rs["PeriodEnd"].Value());
        if (!first.isValid() || !last.isValid())
            continue;
        const auto [periodFirst, periodLast] = PeriodDays(db, Text(rs["PayPeriod"].Value()).trimmed());
        const CardSums sums = EmployeeCardSums(db, nip, cardrule::SheetId(first), cardrule::SheetId(last));
        if (!cardstore::Matches(rs, sums) || (periodFirst.isValid() && (first != periodFirst || last != periodLast)))
            found.push_back({int32_t(rs["SalaryNo"].Value().toLong()), Text(rs["PaycheckNo"].Value()).trimmed(),
                             Text(rs["EmployeeID"].Value()).trimmed()});
    }
    return found;
}

} // namespace detail

using detail::DayOf;
using detail::Listed;
using detail::PeriodDays;

namespace {

const QString kPeriodPayChecks = QStringLiteral("select PaycheckNo, EmployeeID, PayType, PeriodStart, PeriodEnd, SalaryNo, %1 "
                                                "from Paycheck where PayPeriod=? %2order by PaycheckNo");

// The pay checks `rs` reads (kPeriodPayChecks) that no longer match their cards (`sums` of an
// employee's cards of a pay check's days), or whose days are not the period's (`period`, when
// known): a pay check made before the period's dates changed pays other days than the period's.
std::vector<StalePayCheck> StaleOf(ado::Recordset& rs, const std::pair<QDate, QDate>& period,
                                   const std::function<CardSums(const QString& nip, const QDate& first, const QDate& last)>& sums)
{
    std::vector<StalePayCheck> found;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QDate first = DayOf(rs["PeriodStart"].Value()), last = DayOf(rs["PeriodEnd"].Value());
        if (!first.isValid() || !last.isValid())
            continue;
        const QString nip = Text(rs["EmployeeID"].Value()).trimmed();
        if (!Matches(rs, sums(nip, first, last))
            || (period.first.isValid() && (first != period.first || last != period.second)))
            found.push_back({int32_t(rs["SalaryNo"].Value().toLong()), Text(rs["PaycheckNo"].Value()).trimmed(), nip});
    }
    return found;
}

} // namespace

std::vector<StalePayCheck> StalePayChecks(ado::Connection& db, const QString& code)
{
    const std::pair<QDate, QDate> period = PeriodDays(db, code);
    // The period's pay checks one at a time, through the period's index; none is kept.
    ado::Recordset rs;
    rs.OpenForward(kPeriodPayChecks.arg(CardColumns(), QString()), db, {Variant(code)});
    // The period's pay checks mostly share their days: the cards of each span are read once.
    std::map<std::pair<QDate, QDate>, QHash<QString, CardSums>> spans;
    return StaleOf(rs, period, [&](const QString& nip, const QDate& first, const QDate& last) {
        auto span = spans.find({first, last});
        if (span == spans.end())
            span = spans.emplace(std::pair{first, last}, PeriodCardSums(db, first, last)).first;
        return span->second.value(nip.toUpper());
    });
}

std::vector<StalePayCheck> StalePayChecks(ado::Connection& db, const QString& code, const QSet<QString>& nips)
{
    // Many employees: the period's pay checks and cards read once, as for all of them.
    if (nips.size() > kOneByOne) {
        std::vector<StalePayCheck> stale = StalePayChecks(db, code);
        std::erase_if(stale, [&nips](const StalePayCheck& s) { return !nips.contains(s.nip.toUpper()); });
        return stale;
    }
    // A few: each one's pay checks of the period and his cards of their days, by his NIP.
    const std::pair<QDate, QDate> period = PeriodDays(db, code);
    std::vector<std::pair<QString, StalePayCheck>> found;   // with its number as stored, for the order
    for (const QString& nip : nips) {
        ado::Recordset rs;
        rs.OpenForward(kPeriodPayChecks.arg(CardColumns(), QStringLiteral("and EmployeeID=? ")), db,
                       {Variant(code), Variant(nip)});
        for (StalePayCheck& stale :
             StaleOf(rs, period, [&db](const QString& employee, const QDate& first, const QDate& last) {
                 return EmployeeCardSums(db, employee, cardrule::SheetId(first), cardrule::SheetId(last));
             }))
            found.emplace_back(stale.number, std::move(stale));
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    std::vector<StalePayCheck> stale;
    for (auto& [number, check] : found)
        stale.push_back(std::move(check));
    return stale;
}

QString StalePayCheck::Name() const
{
    return QStringLiteral("%1 (NIP %2)").arg(number, nip);
}

QStringList MismatchedPayChecks(ado::Connection& db, const QString& code)
{
    QStringList named;
    for (const StalePayCheck& stale : StalePayChecks(db, code))
        named << stale.Name();
    return named;
}

QString NamedLines(const QStringList& lines, const QString& what)
{
    constexpr int shown = 20;
    QString text = lines.mid(0, shown).join(QLatin1Char('\n'));
    if (lines.size() > shown)
        text += QStringLiteral("\n... dan %1 %2 lagi").arg(lines.size() - shown).arg(what);
    return text;
}

QString StaleWords(const QString& code, const std::vector<StalePayCheck>& stale, const QStringList& notes)
{
    QStringList named;
    for (const StalePayCheck& s : stale)
        named << s.Name() + notes.value(named.size());
    return QStringLiteral("%1 slip gaji periode %2 tidak sama dengan kartu absennya (kartu atau tanggal periode "
                          "diubah setelah slip gaji dibuat, atau slip gajinya dikoreksi):\n%3")
        .arg(stale.size())
        .arg(code, NamedLines(named, QStringLiteral("slip gaji")));
}

QString UnpaidEmployee::Name() const
{
    return nama.isEmpty() ? QStringLiteral("NIP %1").arg(nip) : QStringLiteral("NIP %1 (%2)").arg(nip, nama);
}

namespace {

QString CardsInPeriodSql(const QString& employee, const QDate& first, const QDate& last);
QString PaidByCardsSql(const QString& employee);

// Whether the row `employee` (an alias of table Employee) has a claim on period `code` over
// its days `first` to `last` beside his hire date: the period's first run owed him
// (PayPeriodOwed), or he has cards on its days. As a condition for a WHERE or a select
// list, its values quoted in it.
QString ClaimsPeriod(const QString& employee, const QString& code, const QDate& first, const QDate& last)
{
    // Each employee's cards are found through his NIP and the span's ids.
    return QStringLiteral("(exists (select 1 from PayPeriodOwed o where o.PayPeriod=%1 and o.NIP=%2.NIP) or %3)")
        .arg(ado::QuoteText(code), employee, CardsInPeriodSql(employee, first, last));
}

// Whether the row `employee` is paid by his cards (cardrule::PaidByCards), as SQL.
QString PaidByCardsSql(const QString& employee)
{
    return QStringLiteral("UCase(Trim(Nz(%1.EmpType,''))) in ('HRN','MGN')").arg(employee);
}

// Whether the row `employee` holds a card on the days `first` to `last`, as SQL.
QString CardsInPeriodSql(const QString& employee, const QDate& first, const QDate& last)
{
    const auto quoted = [](const QString& text) { return ado::QuoteText(text); };
    return QStringLiteral("exists (select 1 from TimeCardHeader t where t.NIP=%1.NIP and t.TCID>=%2 and t.TCID<%3 and "
                          "left(t.TCID,9) between %2 and %4)")
        .arg(employee, quoted(cardrule::SheetId(first)), quoted(cardrule::SheetId(last.addDays(1))),
             quoted(cardrule::SheetId(last)));
}

} // namespace

QString RunPays(const QString& employee, const QString& code, const QDate& first, const QDate& last, RunKind kind)
{
    // Stored dates compare as their text (all 19 characters): one hired on the last day is
    // before the day after it. His hire date as it stands today decides first: no run pays
    // a monthly employee for a period that ended before he was hired, whatever the period
    // kept of him (an owed row of a hire date typed wrong, or of a leaver whose NIP a new
    // hire took). Whatever his pay type he is paid the cards he holds in the period, also those
    // before his hire date (an earlier employment under the same NIP, kept by the clerk): a
    // monthly employee the days they hold (KeptDaysBeforeHire), as one paid by his cards.
    const auto quoted = [](const QString& text) { return ado::QuoteText(text); };
    const QString hiredBy =
        QStringLiteral("(%1.HiredDate is null or %1.HiredDate<%2 or %3)")
            .arg(employee, quoted(last.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))),
                 CardsInPeriodSql(employee, first, last));
    if (kind == RunKind::First)
        return hiredBy;
    // Never Null (its negation names those it does not pay): a missing hire date is none.
    return QStringLiteral("(%1 and (%2 or (%3.HiredDate is not null and %3.HiredDate>=%4)))")
        .arg(hiredBy, ClaimsPeriod(employee, code, first, last), employee,
             quoted(first.toString(QStringLiteral("yyyy-MM-dd"))));
}

void KeepWhomTheRunOwes(ado::Connection& db, const QString& code)
{
    // A man removed while the period owed him stays owed, for every run of it to name him.
    db.Execute(QStringLiteral("DELETE FROM PayPeriodOwed WHERE PayPeriod=? AND NIP IN (SELECT NIP FROM Employee)"),
               {Variant(code)});
    const auto [first, last] = PeriodDays(db, code);
    if (!first.isValid() || last < first)
        return;
    db.Execute(QStringLiteral("INSERT INTO PayPeriodOwed (PayPeriod, NIP) SELECT ?, e.NIP FROM Employee e WHERE e.NIP IS NOT "
                              "NULL AND ")
                   + RunPays(QStringLiteral("e"), code, first, last, RunKind::First),
               {Variant(code)});
}

int64_t LastRunNumber(ado::Connection& db, const QString& code)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("select PaycheckNo from Paycheck where PayPeriod=?"), db, ado::adOpenForwardOnly,
            ado::adLockReadOnly, -1, {Variant(code)});
    int64_t last = 0;
    const QString prefix = code + QLatin1Char('-');
    // Eighteen digits at most: the next numbers stay within 64 bits.
    constexpr qsizetype digits = 18;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString number = Text(rs[0].Value()).trimmed();
        if (!number.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString tail = number.mid(prefix.size());
        bool ok = !tail.isEmpty() && tail.size() <= digits
            && std::all_of(tail.begin(), tail.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        const int64_t n = ok ? tail.toLongLong(&ok) : 0;
        if (ok)
            last = std::max(last, n);
    }
    return last;
}

bool HadItsRun(ado::Connection& db, const QString& code)
{
    if (!RunLock::Ran(db, code))
        return false;
    // Deleting every pay check of a period gives it a first run again.
    ado::Recordset rs;
    rs.Open(QStringLiteral("select exists (select 1 from Paycheck p where p.PayPeriod=? and %1)")
                .arg(cardrule::FinishedPayCheckSql(QStringLiteral("p"))),
            db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(code)});
    return !rs.Eof() && rs[0].Value().toLong() != 0;
}

namespace {

// The NIPs one statement gives (its first column, in the order of the file's NIPs, COLLATE
// NOCASE), as the engine holds their text, one after another. The statement is its own, not
// the connection's cached one: the connection may let go of its cache while another
// statement is prepared beside this one.
class NipRows {
public:
    // `sql` in the engine's own words; `code` bound to its parameter, when it has one.
    NipRows(ado::Connection& db, const QString& sql, const QByteArray& code) : m_db(db), m_sql(sql)
    {
        const QByteArray text = sql.toUtf8();
        if (const int rc = sqlite3_prepare_v2(m_db.handle(), text.constData(), int(text.size()), &m_st, nullptr);
            rc != SQLITE_OK)
            m_db.raiseEngine(rc, sql);
        if (sqlite3_bind_parameter_count(m_st) > 0)
            sqlite3_bind_text(m_st, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        try {
            Next();
        } catch (...) {
            sqlite3_finalize(m_st);
            throw;
        }
    }
    ~NipRows() { sqlite3_finalize(m_st); }
    NipRows(const NipRows&) = delete;
    NipRows& operator=(const NipRows&) = delete;

    bool AtEnd() const { return m_end; }
    // A Null, which no NIP matches.
    bool IsNull() const { return m_type == SQLITE_NULL; }
    // A value the file holds as neither text nor Null (its order is not the texts').
    bool Odd() const { return m_type != SQLITE_TEXT && m_type != SQLITE_NULL; }
    void Next()
    {
        m_end = !m_db.step(m_st, m_sql);
        if (m_end)
            return;
        m_type = sqlite3_column_type(m_st, 0);
        m_text = reinterpret_cast<const char*>(sqlite3_column_text(m_st, 0));
        m_size = sqlite3_column_bytes(m_st, 0);
    }
    // As the file compares two NIPs (NOCASE: ASCII letters alike in either case, byte by
    // byte, a text that begins the other first); both of text.
    int Compare(const NipRows& other) const
    {
        const int common = std::min(m_size, other.m_size);
        if (const int r = common > 0 ? sqlite3_strnicmp(m_text, other.m_text, common) : 0; r != 0)
            return r;
        return m_size - other.m_size;
    }

private:
    ado::Connection& m_db;
    const QString m_sql;
    sqlite3_stmt* m_st = nullptr;
    bool m_end = true;
    int m_type = SQLITE_NULL;
    const char* m_text = nullptr;
    int m_size = 0;
};

// How many NIPs of each of two lists the other lacks.
struct Unmatched {
    long long firstOnly = 0, secondOnly = 0;
};

// The two lists of `first` and `second` (see NipRows) walked side by side, once each, where
// looking each one up in the other's index would cost a search per row; none when a value is
// neither text nor Null (the caller then asks the engine row by row).
std::optional<Unmatched> UnmatchedNips(ado::Connection& db, const QString& first, const QString& second, const QString& code)
{
    db.beginOperation();
    const QByteArray codeText = code.toUtf8();
    NipRows a(db, first, codeText), b(db, second, codeText);
    Unmatched found;
    while (!a.AtEnd() || !b.AtEnd()) {
        if ((!a.AtEnd() && a.Odd()) || (!b.AtEnd() && b.Odd()))
            return std::nullopt;
        if (!a.AtEnd() && a.IsNull()) {
            ++found.firstOnly;
            a.Next();
        } else if (!b.AtEnd() && b.IsNull()) {
            ++found.secondOnly;
            b.Next();
        } else if (b.AtEnd()) {
            ++found.firstOnly;
            a.Next();
        } else if (a.AtEnd()) {
            ++found.secondOnly;
            b.Next();
        } else if (const int order = a.Compare(b); order < 0) {
            ++found.firstOnly;
            a.Next();
        } else if (order > 0) {
            ++found.secondOnly;
            b.Next();
        } else {
            a.Next();
            b.Next();
        }
    }
    return found;
}

const QString kStaffNips = QStringLiteral("SELECT NIP FROM Employee ORDER BY NIP");
const QString kPeriodPayCheckNips = QStringLiteral("SELECT EmployeeID FROM Paycheck WHERE PayPeriod=?1 ORDER BY EmployeeID");
const QString kPeriodOwedNips = QStringLiteral("SELECT NIP FROM PayPeriodOwed WHERE PayPeriod=?1 ORDER BY NIP");

// The staff against the pay checks of period `code`: employees without one (first), pay
// checks without their employee (second).
std::optional<Unmatched> StaffAgainstPayChecks(ado::Connection& db, const QString& code)
{
    return UnmatchedNips(db, kStaffNips, kPeriodPayCheckNips, code);
}

// The employees without a pay check of period `code` whom a run of `kind` pays (`pays`) or
// does not, by NIP, each with his hire date when it lies after the period's last day.
std::vector<UnpaidEmployee> WithoutPayCheck(ado::Connection& db, const QString& code, RunKind kind, bool pays)
{
    std::vector<UnpaidEmployee> found;
    const auto [first, last] = PeriodDays(db, code);
    if (!first.isValid() || last < first)
        return found;
    // A period that paid everyone (the staff's NIPs and its pay checks' walked side by side)
    // has no one to ask of. Else, those the run pays: one pass of the employees' key index
    // against the period's index of its pay checks' employees (w); only an employee without a
    // pay check has his row read and is asked the run's question (e). Those it does not pay:
    // the run's question first, which most employees answer from their hire date alone.
    if (const std::optional<Unmatched> unmatched = StaffAgainstPayChecks(db, code); unmatched && unmatched->firstOnly == 0)
        return found;
    const QString runPays = RunPays(QStringLiteral("e"), code, first, last, kind);
    ado::Recordset rs;
    rs.Open(pays ? QStringLiteral("select e.NIP, e.Nama, e.HiredDate from Employee w cross join Employee e on e.NIP=w.NIP "
                                  "where not exists (select 1 from Paycheck p where p.PayPeriod=? and p.EmployeeID=w.NIP) "
                                  "and %1 order by w.NIP")
                       .arg(runPays)
                 : QStringLiteral("select e.NIP, e.Nama, e.HiredDate, %2 from Employee e where not %1 and not exists "
                                  "(select 1 from Paycheck p where p.EmployeeID=e.NIP and p.PayPeriod=?) order by e.NIP")
                       .arg(runPays, ClaimsPeriod(QStringLiteral("e"), code, first, last)),
            db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(code)});
    for (; !rs.Eof(); rs.MoveNext()) {
        const QDate hired = DayOf(rs[2].Value());
        found.push_back({Text(rs[0].Value()).trimmed(), Text(rs[1].Value()).trimmed(), hired > last ? hired : QDate(),
                         !pays && rs[3].Value().toLong() != 0});
    }
    return found;
}

} // namespace

bool EveryEmployeeHasPayCheck(ado::Connection& db, const QString& code)
{
    const std::optional<Unmatched> unmatched = StaffAgainstPayChecks(db, code);
    return unmatched && unmatched->firstOnly == 0;
}

long long PayChecksWithoutEmployee(ado::Connection& db, const QString& code)
{
    if (const std::optional<Unmatched> unmatched = StaffAgainstPayChecks(db, code))
        return unmatched->secondOnly;
    ado::Recordset rs;
    rs.Open(QStringLiteral("select count(*) from Paycheck p where p.PayPeriod=? and not exists (select 1 from Employee e "
                           "where e.NIP=p.EmployeeID)"),
            db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(code)});
    return rs.Eof() ? 0 : rs[0].Value().toLong();
}

std::vector<UnpaidEmployee> UnpaidEmployees(ado::Connection& db, const QString& code)
{
    ado::Recordset paid;
    paid.Open(QStringLiteral("select exists (select 1 from Paycheck where PayPeriod=?)"), db, ado::adOpenForwardOnly,
              ado::adLockReadOnly, -1, {Variant(code)});
    if (paid.Eof() || paid[0].Value().toLong() == 0)
        return {};
    paid.Close();
    if (RunLock::Unfinished(db, RunLock::Job::Payroll, code))
        return {};
    return WithoutPayCheck(db, code, HadItsRun(db, code) ? RunKind::Later : RunKind::First, true);
}

std::vector<UnpaidEmployee> LeftUnpaid(ado::Connection& db, const QString& code, RunKind kind)
{
    std::vector<UnpaidEmployee> left = WithoutPayCheck(db, code, kind, false);
    // The first run named those hired after the period; a later one names only those whose
    // hire date does not tell why they have no pay check, and those hired after it whom the
    // period owed or who have cards on its days: his hire date was moved after it, or his NIP
    // is a leaver's taken again.
    if (kind == RunKind::Later)
        std::erase_if(left, [](const UnpaidEmployee& u) { return u.hiredAfter.isValid() && !u.claimed; });
    return left;
}

QString LeftUnpaidWords(const QString& code, const std::vector<UnpaidEmployee>& left)
{
    if (left.empty())
        return QString();
    QStringList named;
    for (const UnpaidEmployee& u : left)
        named << u.Name()
                + (u.hiredAfter.isValid()
                       ? QStringLiteral(": tanggal masuk kerja %1, setelah periode ini").arg(u.hiredAfter.toString(QStringLiteral("dd/MM/yyyy")))
                       : QStringLiteral(": tidak punya kartu absen dan tanggal masuk kerja di periode ini"));
    return QStringLiteral("%1 karyawan tidak dibayar generate slip gaji periode %2 (tidak ada slip gajinya):\n%3\n\nBila "
                          "tanggal masuk kerjanya salah, perbaiki di Daftar Karyawan; bila memang dibayar periode ini, "
                          "buat slip gajinya di Daftar Slip Gaji.")
        .arg(left.size())
        .arg(code, NamedLines(named, QStringLiteral("karyawan")));
}

QStringList PaidBeforeHireLines(ado::Connection& db, const QString& code, const std::vector<int32_t>& salaryNos)
{
    QStringList lines;
    const auto [first, last] = PeriodDays(db, code);
    if (!first.isValid() || last < first || salaryNos.empty())
        return lines;
    // Only those hired after the period's first day can hold such a card: a few rows.
    ado::Recordset rs;
    // The staff's rows read for their hire date; only those hired after it looked for among
    // the period's pay checks.
    rs.Open(QStringLiteral("select p.SalaryNo, e.NIP, e.Nama, e.HiredDate, %1 from Employee e cross join Paycheck p on "
                           "p.PayPeriod=? and p.EmployeeID=e.NIP where e.HiredDate>? order by e.NIP")
                .arg(PaidByCardsSql(QStringLiteral("e"))),
            db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
            {Variant(code), Variant(first.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"))});
    struct Hire {
        QString nip, nama;
        QDate hired;
        bool byCards = false;
    };
    std::vector<Hire> hires;
    const QSet<int32_t> paid(salaryNos.begin(), salaryNos.end());
    for (; !rs.Eof(); rs.MoveNext())
        if (paid.contains(int32_t(rs[0].Value().toLong())))
            hires.push_back({Text(rs[1].Value()).trimmed(), Text(rs[2].Value()).trimmed(), DayOf(rs[3].Value()),
                             rs[4].Value().toLong() != 0});
    rs.Close();
    const auto name = [](const Hire& h) {
        return h.nama.isEmpty() ? QStringLiteral("NIP %1").arg(h.nip) : QStringLiteral("NIP %1 (%2)").arg(h.nip, h.nama);
    };
    for (const Hire& h : hires) {
        if (!h.hired.isValid())
            continue;
        // A monthly employee is paid the days his kept cards hold with a paid status.
        if (!h.byCards) {
            const std::vector<QDate> kept = KeptDaysBeforeHire(db, h.nip, h.hired, first, last);
            if (!kept.empty())
                lines << QStringLiteral("%1: %2 hari kartu sebelum tanggal masuknya (%3), dibayar gaji pokoknya: %4")
                             .arg(name(h))
                             .arg(kept.size())
                             .arg(detail::DayText(h.hired), detail::DayRuns(kept));
            continue;
        }
        const QDate before = std::min(last, h.hired.addDays(-1));
        std::vector<QDate> days;
        rs.Open(QStringLiteral("select TCID from TimeCardHeader where NIP=? and TCID>=? and TCID<? order by TCID"), db,
                ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
                {Variant(h.nip), Variant(cardrule::SheetId(first)), Variant(cardrule::SheetId(before.addDays(1)))});
        int cards = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QDate day = cardrule::DayOfId(Text(rs[0].Value()));
            if (!day.isValid() || day < first || day > before)
                continue;
            ++cards;
            if (days.empty() || days.back() != day)
                days.push_back(day);
        }
        rs.Close();
        if (cards > 0)
            lines << QStringLiteral("%1: %2 kartu sebelum tanggal masuknya (%3): %4")
                         .arg(name(h))
                         .arg(cards)
                         .arg(detail::DayText(h.hired), detail::DayRuns(days));
    }
    return lines;
}

QString OwedAndRemovedWords(ado::Connection& db, const QString& code, bool forget)
{
    // Whom the period owes, walked beside the staff: while every one of them is employed
    // there is no one to name (nor to forget).
    if (const std::optional<Unmatched> unmatched = UnmatchedNips(db, kPeriodOwedNips, kStaffNips, code);
        unmatched && unmatched->firstOnly == 0)
        return QString();
    QStringList named;
    ado::Recordset rs;
    rs.Open(QStringLiteral("select o.NIP from PayPeriodOwed o where o.PayPeriod=? and not exists (select 1 from Employee e "
                           "where e.NIP=o.NIP) and not exists (select 1 from Paycheck p where p.EmployeeID=o.NIP and "
                           "p.PayPeriod=o.PayPeriod and %1) order by o.NIP")
                .arg(cardrule::FinishedPayCheckSql(QStringLiteral("p"))),
            db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(code)});
    for (; !rs.Eof(); rs.MoveNext())
        named << QStringLiteral("NIP %1").arg(Text(rs[0].Value()).trimmed());
    rs.Close();
    if (named.isEmpty())
        return QString();
    if (forget)
        db.Execute(QStringLiteral("DELETE FROM PayPeriodOwed WHERE PayPeriod=? AND NOT EXISTS (SELECT 1 FROM Employee e "
                                  "WHERE e.NIP=PayPeriodOwed.NIP)"),
                   {Variant(code)});
    return QStringLiteral("%1 karyawan yang dibayar periode %2 sudah dihapus dari Daftar Karyawan tanpa slip gaji periode "
                          "itu, dan tidak dibayar generate ini:\n%3")
        .arg(named.size())
        .arg(code, NamedLines(named, QStringLiteral("karyawan")));
}

QString UnpaidWords(const QString& code, const std::vector<UnpaidEmployee>& unpaid, const QStringList& notes)
{
    if (unpaid.empty())
        return QString();
    QStringList named;
    for (const UnpaidEmployee& u : unpaid)
        named << u.Name() + notes.value(named.size());
    return QStringLiteral("%1 karyawan belum punya slip gaji periode %2 (belum dibayar):\n%3")
        .arg(unpaid.size())
        .arg(code, NamedLines(named, QStringLiteral("karyawan")));
}

namespace {

// MismatchWords of the stale pay checks `stale` and of the employees without a pay check
// `among` keeps (given his NIP).
QString MismatchWords(ado::Connection& db, const QString& code, const std::vector<StalePayCheck>& stale,
                      const std::function<bool(const QString& nip)>& among)
{
    std::vector<UnpaidEmployee> unpaidEmployees = UnpaidEmployees(db, code);
    std::erase_if(unpaidEmployees, [&among](const UnpaidEmployee& u) { return !among(u.nip); });
    const QString unpaid = UnpaidWords(code, unpaidEmployees);
    // The working day's hours stored as no time price the days on a default: named first.
    const QStringList hours = WorkingDayProblems(db);
    if (stale.empty() && unpaid.isEmpty())
        return hours.join(QLatin1Char('\n'));
    QStringList words = hours;
    if (!stale.empty())
        words << StaleWords(code, stale);
    if (!unpaid.isEmpty())
        words << unpaid;
    return words.join(QStringLiteral("\n\n")) + QStringLiteral("\n\nSupaya slip gaji membayar kartu: ") + RemakeAdvice(code);
}

} // namespace

QString MismatchWords(ado::Connection& db, const QString& code)
{
    return MismatchWords(db, code, StalePayChecks(db, code), [](const QString&) { return true; });
}

QString MismatchWords(ado::Connection& db, const QString& code, const QSet<QString>& nips)
{
    return MismatchWords(db, code, StalePayChecks(db, code, nips),
                         [&nips](const QString& nip) { return nips.contains(nip.toUpper()); });
}

QStringList LostTypedValues(const std::function<Variant(const QString&)>& stored,
                            const std::function<Variant(const QString&)>& anew, const QString& payType)
{
    QStringList lost;
    for (const PayCheckPart& part : PayCheckParts()) {
        if (!part.Typeable(payType))
            continue;
        const Variant value = stored(part.Column()), made = anew(part.Column());
        if (part.IsAmount()) {
            if (!SameAmount(Number(value), Number(made)))
                lost << part.Column() + QLatin1Char(' ') + variant::Format(Variant(Number(value)), QStringLiteral("#,##0"));
        } else if (const QString text = Text(value).trimmed(); text != Text(made).trimmed()) {
            lost << part.Column() + QLatin1Char(' ') + (text.isEmpty() ? QStringLiteral("(kosong)") : text);
        }
    }
    return lost;
}

QString NextRunWords(ado::Connection& db, const QString& code)
{
    // Before the period's first run its pay checks are hand-made: the run pays everyone.
    if (!RunLock::Ran(db, code) || RunLock::Unfinished(db, RunLock::Job::Payroll, code))
        return QString();
    const std::vector<UnpaidEmployee> next =
        WithoutPayCheck(db, code, HadItsRun(db, code) ? RunKind::Later : RunKind::First, true);
    if (next.empty())
        return QString();
    QStringList nips;
    for (const UnpaidEmployee& u : next)
        nips << u.nip;
    return QStringLiteral("Generate Slip Gaji periode %1 akan membuat lagi slip gaji %2 karyawan yang belum punya slip "
                          "gaji periode ini (NIP %3).")
        .arg(code)
        .arg(next.size())
        .arg(Listed(nips));
}

QString PresenceColumn(ado::Connection& db, const QString& code, const QString& employee)
{
    const auto [first, last] = PeriodDays(db, code);
    if (!first.isValid() || last < first)
        return QString();
    const QString from = ado::QuoteText(cardrule::SheetId(first)), to = ado::QuoteText(cardrule::SheetId(last.addDays(1)));
    ado::Recordset rs;
    // Only those paid by their cards are asked of (cardrule::PaidByCards): a file whose types
    // hold none has none to name, and its period's cards are not looked through.
    QStringList cardTypes;   // the pay types as stored, quoted
    rs.OpenForward(QStringLiteral("select distinct EmpType from Employee"), db);
    for (; !rs.Eof(); rs.MoveNext())
        if (const QString type = Text(rs[0].Value()); cardrule::PaidByCards(type.trimmed()))
            cardTypes << ado::QuoteText(type);
    rs.Close();
    if (cardTypes.isEmpty())
        return QString();
    // The period's presence run was made: it holds a card Generate Data Absen made.
    const QString generated = ado::QuoteText(cardrule::OriginText(cardrule::Origin::Generated));
    rs.Open(QStringLiteral("select count(*) from (select 1 from TimeCardHeader where TCID>=%1 and TCID<%2 and Origin=%3 "
                           "limit 1)")
                .arg(from, to, generated),
            db, ado::adOpenForwardOnly, ado::adLockReadOnly);
    const bool presenceRun = !rs.Eof() && rs[0].Value().toLong() != 0;
    rs.Close();
    if (!presenceRun)
        return QString();
    // Asks most employees two looks in an index: whether the presence run made a card of his
    // (one it made a card for was in it: a day without a card among his days is an absence,
    // which a site may record by deleting the day's card), and only when it made none, his
    // first card of the period (the first entry of his (NIP, TCID) index in it).
    return QStringLiteral("case when %1.EmpType in (%2) and not exists (select 1 from TimeCardHeader t where t.NIP=%1.NIP "
                          "and t.TCID>=%3 and t.TCID<%4 and t.Origin=%5) then Nz((select t.TCID from TimeCardHeader t "
                          "where t.NIP=%1.NIP and t.TCID>=%3 and t.TCID<%4 order by t.TCID limit 1), '') end")
        .arg(employee, cardTypes.join(QLatin1Char(',')), from, to, generated);
}

QString WithoutPresenceWords(ado::Connection& db, const QString& code, std::vector<PresenceLack> lacking)
{
    const auto [first, last] = PeriodDays(db, code);
    if (!first.isValid() || last < first || lacking.empty())
        return QString();
    std::sort(lacking.begin(), lacking.end(), [](const PresenceLack& a, const PresenceLack& b) {
        return a.nip.trimmed().compare(b.nip.trimmed(), Qt::CaseInsensitive) < 0;
    });
    const Variant to(cardrule::SheetId(last.addDays(1)));
    ado::Recordset rs;
    QStringList named;
    for (const PresenceLack& lack : lacking) {
        const QString nip = lack.nip.trimmed(), nama = lack.nama.trimmed();
        const QDate hired = DayOf(lack.hired);
        const QDate since = hired.isValid() && hired.year() > 1899 && hired > first ? hired : first;
        // None is named for days outside his employment.
        if (since > last)
            continue;
        QDate firstCard = cardrule::DayOfId(lack.firstCard);
        // A card before his hire date: his first card since it is looked for (seldom).
        if (firstCard.isValid() && firstCard < since) {
            rs.Open(QStringLiteral("select min(TCID) from TimeCardHeader where NIP=? and TCID>=? and TCID<?"), db,
                    ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(nip), Variant(cardrule::SheetId(since)), to});
            firstCard = rs.Eof() ? QDate() : cardrule::DayOfId(Text(rs[0].Value()));
            rs.Close();
        }
        // The days from his hire (or the period's start) to the day before his first card,
        // or to the period's end when he has none.
        const QDate until = firstCard.isValid() ? firstCard.addDays(-1) : last;
        if (until < since)
            continue;
        named << QStringLiteral("NIP %1%2: %3 hari tanpa kartu absen, %4 s/d %5")
                     .arg(nip, nama.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(nama))
                     .arg(since.daysTo(until) + 1)
                     .arg(since.toString(QStringLiteral("dd/MM/yyyy")), until.toString(QStringLiteral("dd/MM/yyyy")));
    }
    if (named.isEmpty())
        return QString();
    return QStringLiteral("%1 karyawan yang dibayar dari kartu absennya belum punya kartu absen Generate Data Absen periode "
                          "%2 sejak tanggal masuk kerjanya (dimasukkan setelah Generate Data Absen periode ini), jadi "
                          "hari itu tidak dibayar:\n%3\n\nJalankan Generate Data Absen periode %2 untuk karyawan ini "
                          "(kartu yang sudah ada tidak diubah), lalu Generate Slip Gaji periode %2.")
        .arg(named.size())
        .arg(code, NamedLines(named, QStringLiteral("karyawan")));
}

QString WithoutPresenceWords(ado::Connection& db, const QString& code, RunKind kind)
{
    const QString lacks = PresenceColumn(db, code, QStringLiteral("e"));
    if (lacks.isEmpty())
        return QString();
    const auto [first, last] = PeriodDays(db, code);
    // Those the run pays without a pay check of the period, the column asked of each.
    ado::Recordset rs;
    rs.Open(QStringLiteral("select NIP, Nama, HiredDate, lack from (select e.NIP, e.Nama, e.HiredDate, %1 as lack from "
                           "Employee e where %2 and not exists (select 1 from Paycheck p where p.EmployeeID=e.NIP and "
                           "p.PayPeriod=?)) where lack is not null")
                .arg(lacks, RunPays(QStringLiteral("e"), code, first, last, kind)),
            db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(code)});
    std::vector<PresenceLack> lacking;
    for (; !rs.Eof(); rs.MoveNext())
        lacking.push_back({Text(rs[0].Value()), Text(rs[1].Value()), rs[2].Value(), Text(rs[3].Value())});
    rs.Close();
    return WithoutPresenceWords(db, code, std::move(lacking));
}

QString RemakeAdvice(const QString& code)
{
    return QStringLiteral("Generate Slip Gaji periode %1 lagi. Hanya slip gaji yang tidak sama dengan kartunya yang "
                          "dibuat ulang (hanya angka dari kartu absen dan totalnya yang berubah; nilai lain yang ada di "
                          "slip gaji tetap), dan karyawan yang belum punya slip gaji dibuatkan.")
        .arg(code);
}

} // namespace cardstore
