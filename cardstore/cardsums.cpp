// The one sum of an employee's cards over some days that a pay check takes: the payroll run
// reads it employee by employee, the finder of pay checks that no longer match their cards
// for a whole period at once. Both read the cards through the period's ids and add them up
// here, card by card.
#include "paycheckmatch.h"

#include "cardrule.h"

#include "ado/recordset.h"
#include "variant/variant.h"

#include <QStringView>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace cardstore {

namespace {

using variant::Variant;

// The counter a card of `status` alone gives its day, as the card rule reads statuses: a
// worked card (OUT, OU, PC, and the old N) DayIN, an absent one DayAlpha, a leave its own;
// None for IN and what has no counter.
DayCounter CounterOfStatus(const QString& status)
{
    if (cardrule::IsWorked(status) || cardrule::Canonical(status) == QLatin1String("N"))
        return DayCounter::In;
    if (cardrule::IsAbsent(status))
        return DayCounter::Alpha;
    const QString s = cardrule::Canonical(status);
    if (s == QLatin1String("IJINP"))
        return DayCounter::IjinP;
    if (s == QLatin1String("IJINSP"))
        return DayCounter::IjinK;
    if (s == QLatin1String("SDSK"))
        return DayCounter::SDSK;
    if (s == QLatin1String("STSK"))
        return DayCounter::STSK;
    return DayCounter::None;
}

// The counter of a day counted as `day` so far with a further card that gives `card`: a
// worked card makes it DayIN whatever else, else an absent one DayAlpha, else the leave it
// had first (the day's cards taken in the day's order).
DayCounter CountedWith(DayCounter day, DayCounter card)
{
    if (day == DayCounter::In || card == DayCounter::In)
        return DayCounter::In;
    if (day == DayCounter::Alpha || card == DayCounter::Alpha)
        return DayCounter::Alpha;
    return day != DayCounter::None ? day : card;
}

// The counter of a status as the engine holds it (UTF-8), remembered for the few statuses a
// file holds: a period's cards mostly repeat a handful of them.
DayCounter CounterOfStatusSeen(QByteArrayView status)
{
    struct Seen {
        QByteArray text;
        DayCounter counter;
    };
    thread_local std::vector<Seen> seen;
    for (const Seen& s : seen)
        if (s.text.size() == status.size() && std::memcmp(s.text.constData(), status.data(), size_t(status.size())) == 0)
            return s.counter;
    const DayCounter counter = CounterOfStatus(QString::fromUtf8(status));
    if (seen.size() < 32)
        seen.push_back({status.toByteArray(), counter});
    return counter;
}

// The day an id names, as the number yyyymmdd, where cardrule::DayOfId reads a day of the
// calendar in it ("T" and eight digits); 0 where it reads none. Two days compare as their
// numbers do, and a card's day costs no date.
int DayNumberOfId(QByteArrayView id)
{
    if (id.size() < 9 || (id[0] != 'T' && id[0] != 't'))
        return 0;
    // The eight digits taken at once: each byte '0' to '9', then their value, the first the
    // highest (the bytes as they lie in memory, the first the lowest).
    std::uint64_t x;
    std::memcpy(&x, id.data() + 1, 8);
    if constexpr (std::endian::native == std::endian::big)
        x = __builtin_bswap64(x);
    constexpr std::uint64_t High = 0xF0F0F0F0F0F0F0F0ull;
    if (((x & High) | (((x + 0x0606060606060606ull) & High) >> 4)) != 0x3333333333333333ull)
        return 0;
    x -= 0x3030303030303030ull;
    x = x * 10 + (x >> 8);
    x = (((x & 0x000000FF000000FFull) * (100 + (1000000ull << 32)))
         + (((x >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32))))
        >> 32;
    const int n = int(x);
    static constexpr int MonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = n / 10000, month = n / 100 % 100, day = n % 100;
    if (year == 0 || month < 1 || month > 12 || day < 1)
        return 0;
    if (day <= MonthDays[month - 1])
        return n;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap && day == 29 ? n : 0;
}

// True when the first nine characters of `id` (its sheet's day) lie from `first` to `last`,
// compared as the card tables compare them: letters of the ASCII set without case, any
// other character by its code.
template <class Id>
bool DayWithinText(Id id, QStringView first, QStringView last)
{
    const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    const auto compare = [&](QStringView bound) {
        const qsizetype n = std::min<qsizetype>(9, id.size());
        for (qsizetype i = 0; i < n && i < bound.size(); ++i)
            if (const char16_t a = fold(cardrule::IdUnitAt(id, i)), b = fold(bound[i].unicode()); a != b)
                return a < b ? -1 : 1;
        return n < bound.size() ? -1 : n > bound.size() ? 1 : 0;
    };
    return compare(first) >= 0 && compare(last) <= 0;
}

// The same of an id as the engine holds it: its bytes where its first nine are ASCII (they
// are then its first nine characters), else its characters.
bool DayWithin(QByteArrayView id, QStringView first, QStringView last)
{
    const qsizetype n = std::min<qsizetype>(9, id.size());
    for (qsizetype i = 0; i < n; ++i)
        if (cardrule::IdUnitAt(id, i) >= 0x80)
            return DayWithinText(QStringView(QString::fromUtf8(id)), first, last);
    return DayWithinText(id, first, last);
}

// The days from `first` to `last` (sheet ids), for the ids of the cards read one by one: an
// id whose day is valid ("T" and eight digits, as DayOfId reads it) is compared by its day
// with the bounds' when they are sheet ids too, else as DayWithin compares it.
class DaySpan {
public:
    DaySpan(const QString& first, const QString& last)
        : m_first(first), m_last(last), m_firstDay(Day(first)), m_lastDay(Day(last))
    {
    }

    // Whether the card of id `id`, whose day DayNumberOfId reads as `day`, is of one of the days.
    bool Holds(QByteArrayView id, int day) const
    {
        if (day && m_firstDay && m_lastDay)
            return day >= m_firstDay && day <= m_lastDay;
        return DayWithin(id, m_first, m_last);
    }

private:
    // The day of a sheet id; 0 for another text.
    static int Day(const QString& sheet) { return sheet.size() == 9 ? DayNumberOfId(sheet.toLatin1()) : 0; }

    const QString m_first, m_last;
    const int m_firstDay, m_lastDay;
};

// One card as the statements below read it: its id, the counter its status gives, its day
// price, overtime hours, meal money and overtime pay.
struct CardRow {
    QByteArrayView id;   // as the engine holds it (UTF-8), until the next card is read
    int day = 0;         // its day, DayNumberOfId
    DayCounter counter = DayCounter::None;
    double normal = 0, overtimeHours = 0, meal = 0, overtimePay = 0;

    QString Id() const { return QString::fromUtf8(id); }
};

// The columns of a card the sums read, in CardRow's order.
const QString CardColumns = QStringLiteral("TCID, Status, NormalAmount, OTHours, TotalUangMakan, OTAmount");

// A card statement as the connection keeps it prepared for the reads of one thread, with
// what was bound to it and what it knows of its columns: a read that finds the same prepared
// statement binds again only what changed (the engine keeps a statement's values between
// reads).
struct CardStatement {
    static constexpr int MaxColumns = 8;
    ado::KeptStatement kept;
    sqlite3_stmt* bound = nullptr;   // the statement the values below were bound to
    quint64 boundEpoch = 0;          // its kept epoch then
    struct Value {
        const char* at = nullptr;    // where the bound text lies
        QByteArray text;             // what it held when bound
    };
    std::vector<Value> values;
    bool single[MaxColumns] = {};    // which columns are of singles
};

// The rows of one of the card statements below, straight from the engine: the statement is
// prepared once for the connection (the connection keeps it), bound to `values` and reset
// when done, and each card's columns are read once, in place, into the card the sums take:
// text into its strings' own room, numbers as the engine holds them. A Null reads as no
// text or 0; a number of a column of singles as its decimal (the hours the card shows), as
// the record library reads them.
class CardRows {
public:
    // `values` (UTF-8) are bound as they are: they must outlive the rows. Those whose bit is
    // set in `lasting` (the days of a run's reads) are bound again only when they are not the
    // same text at the same place as when last bound.
    CardRows(ado::Connection& db, const QString& statement, CardStatement& kept,
             std::initializer_list<QByteArrayView> values, unsigned lasting = 0)
        : m_db(db), m_statement(statement), m_single(kept.single)
    {
        m_db.beginOperation();
        m_st = m_db.prepareNative(statement, kept.kept);
        const bool same = kept.bound == m_st && kept.boundEpoch == kept.kept.epoch && kept.values.size() == values.size();
        kept.bound = nullptr;   // until every value is bound
        if (!same) {
            kept.values.assign(values.size(), CardStatement::Value());
            for (int i = 0; i < sqlite3_column_count(m_st) && i < CardStatement::MaxColumns; ++i) {
                const char* declared = sqlite3_column_decltype(m_st, i);
                kept.single[i] = declared && qstricmp(declared, "SINGLE") == 0;
            }
        }
        int at = 0;
        for (const QByteArrayView v : values) {
            CardStatement::Value& was = kept.values[size_t(at)];
            const bool keep = (lasting >> at & 1u) != 0;
            ++at;
            if (same && keep && was.at == v.data() && was.text == v)
                continue;
            sqlite3_bind_text(m_st, at, v.data(), int(v.size()), SQLITE_STATIC);
            was = keep ? CardStatement::Value{v.data(), v.toByteArray()} : CardStatement::Value();
        }
        kept.bound = m_st;
        kept.boundEpoch = kept.kept.epoch;
    }
    ~CardRows() { sqlite3_reset(m_st); }
    CardRows(const CardRows&) = delete;
    CardRows& operator=(const CardRows&) = delete;

    // The next card, its columns from `at` on in CardRow's order; false after the last.
    bool Next(CardRow& card, int at = 0)
    {
        if (!m_db.step(m_st, m_statement))
            return false;
        card.id = BytesAt(at);
        card.day = DayNumberOfId(card.id);
        // A period's cards mostly repeat a status: the last one's counter is kept.
        if (const QByteArrayView status = BytesAt(at + 1); status != m_lastStatus || m_lastStatus.isNull()) {
            m_lastCounter = CounterOfStatusSeen(status);
            m_lastStatus = status.toByteArray();
        }
        card.counter = m_lastCounter;
        card.normal = NumberAt(at + 2);
        card.overtimeHours = NumberAt(at + 3);
        card.meal = NumberAt(at + 4);
        card.overtimePay = NumberAt(at + 5);
        return true;
    }

    // Column `i` of the current row as the engine holds its text, until the next row.
    QByteArrayView BytesAt(int i) const
    {
        // The column's value asked once (the connection is its thread's alone).
        sqlite3_value* value = sqlite3_column_value(m_st, i);
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return text ? QByteArrayView(text, sqlite3_value_bytes(value)) : QByteArrayView();
    }

    // Column `i` of the current row as text.
    void TextAt(int i, QString& into) const
    {
        const auto* text = sqlite3_column_text(m_st, i);
        if (!text) {
            into.clear();
            return;
        }
        const int n = sqlite3_column_bytes(m_st, i);
        into.resize(n);
        QChar* out = into.data();
        for (int k = 0; k < n; ++k) {
            if (text[k] >= 0x80) {   // beyond ASCII: decoded
                into = QString::fromUtf8(reinterpret_cast<const char*>(text), n);
                return;
            }
            out[k] = QLatin1Char(char(text[k]));
        }
    }

private:
    double NumberAt(int i)
    {
        sqlite3_value* value = sqlite3_column_value(m_st, i);
        switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            break;
        default: {   // text or bytes in a number column: converted as a field's value is
            QString text;
            TextAt(i, text);
            return Variant(text).toDouble();
        }
        }
        const double d = sqlite3_value_double(value);
        if (i >= CardStatement::MaxColumns || !m_single[i])
            return d;
        // The hours of a period's cards repeat a few values: the last one's decimal is kept.
        const float single = float(d);
        if (single != m_lastSingle || std::isnan(single)) {
            m_lastDecimal = variant::SingleToDouble(single);
            m_lastSingle = single;
        }
        return m_lastDecimal;
    }

    ado::Connection& m_db;
    const QString& m_statement;
    sqlite3_stmt* m_st = nullptr;
    const bool* m_single;
    QByteArray m_lastStatus;
    DayCounter m_lastCounter = DayCounter::None;
    float m_lastSingle = std::numeric_limits<float>::quiet_NaN();
    double m_lastDecimal = 0;
};

// Adds up one employee's cards (`nip`, his NIP column) card by card, in the order of their
// ids, so that the cards of a day come together: the amounts and hours as they come, each
// day once, in the counter its cards give taken in the day's order (cardrule::ComesFirstInDay).
class CardSummer {
public:
    explicit CardSummer(const QString& nip = QString()) : m_nip(nip.trimmed()) {}

    // Adds `card`.
    void Add(const CardRow& card)
    {
        if (!m_dayOpen || card.day != m_day) {
            CloseDay();
            m_dayOpen = true;
            m_day = card.day;
        }
        const DayCounter counter = card.counter;
        if (counter == DayCounter::In || counter == DayCounter::Alpha) {
            m_dayCounter = CountedWith(m_dayCounter, counter);
        } else if (counter != DayCounter::None) {
            // Of the day's leave cards, the first in the day's order gives the counter.
            const QString id = card.Id();
            if (m_leaveId.isEmpty() || cardrule::ComesFirstInDay(id, m_nip, m_leaveId, m_nip)) {
                m_leave = counter;
                m_leaveId = id;
            }
        }
        m_sums.salary += card.normal;
        m_sums.overtimeHours += card.overtimeHours;
        m_sums.meal += card.meal;
        m_sums.overtimePay += card.overtimePay;
    }

    // The sums of the cards added so far.
    CardSums Sums()
    {
        CloseDay();
        return m_sums;
    }

private:
    void CloseDay()
    {
        if (!m_dayOpen)
            return;
        ++m_sums.days[int(CountedWith(m_dayCounter, m_leave))];
        m_dayOpen = false;
        m_dayCounter = m_leave = DayCounter::None;
        m_leaveId.clear();
    }

    QString m_nip;
    CardSums m_sums;
    int m_day = 0;              // the day under way, the day of the cards last added (DayNumberOfId)
    bool m_dayOpen = false;
    DayCounter m_dayCounter = DayCounter::None;   // of its worked and absent cards
    DayCounter m_leave = DayCounter::None;        // of its first leave card in the day's order
    QString m_leaveId;
};

} // namespace

CardSums EmployeeCardSums(ado::Connection& db, const QString& nip, const QString& firstDay, const QString& lastDay,
                          QStringList* moved, bool isEmployee)
{
    // One statement text for every employee and period, so a run reuses it; the employee's
    // cards of the days through his NIP and the days' ids together, in id order. A leaver's
    // count as PeriodCardSums counts them: his pay checks were made from them, and his delete
    // asks them while his row goes. An NIP the caller read from table Employee is one.
    static const QString cards =
        QStringLiteral("select ") + CardColumns + QStringLiteral(" from TimeCardHeader where NIP=? and TCID>=? and TCID<?");
    static const QString order = QStringLiteral(" order by NIP, TCID");
    static const QString statement = cards
        + QStringLiteral(" and (exists (select 1 from Employee e where e.NIP=?) or exists (select 1 from Paycheck p "
                         "where p.EmployeeID=?))")
        + order;
    static const QString employeeStatement = cards + order;
    thread_local CardStatement kept, employeeKept;
    // The days as the employees of a run share them, worked out once for them all.
    struct Days {
        QString first, last;
        QByteArray firstText, afterText;
        DaySpan span;
    };
    thread_local std::optional<Days> days;
    if (!days || days->first != firstDay || days->last != lastDay)
        days.emplace(Days{firstDay, lastDay, firstDay.toUtf8(), AfterSheetDay(lastDay).toUtf8(), DaySpan(firstDay, lastDay)});
    const QByteArray ownId = nip.toUtf8();   // his NIP as bound, and what his own card's id ends with
    constexpr unsigned TheDays = 0b110;   // the second and third values
    CardRows rows = isEmployee ? CardRows(db, employeeStatement, employeeKept, {ownId, days->firstText, days->afterText}, TheDays)
                               : CardRows(db, statement, kept, {ownId, days->firstText, days->afterText, ownId, ownId}, TheDays);
    CardSummer summer(nip);
    CardRow card;
    while (rows.Next(card)) {
        if (!days->span.Holds(card.id, card.day))
            continue;
        // A card whose id names another employee counts for the one its NIP column names
        // (his own card's id: its day's sheet and his NIP as the run reads it).
        if (moved && !(card.day && card.id.size() == 9 + ownId.size()
                       && std::memcmp(card.id.data() + 9, ownId.constData(), size_t(ownId.size())) == 0)
            && !cardrule::IsCardOf(card.Id(), nip))
            moved->append(card.Id());
        summer.Add(card);
    }
    return summer.Sums();
}

QHash<QString, CardSums> PeriodCardSums(ado::Connection& db, const QDate& first, const QDate& last)
{
    // The period's cards by their ids alone, in id order: the engine reads only the span's
    // cards, whatever the years behind it, and keeps none of them.
    static const QString statement = QStringLiteral("select NIP, ") + CardColumns
        + QStringLiteral(" from TimeCardHeader where TCID>=? and TCID<? order by TCID");
    const QString firstDay = cardrule::SheetId(first), lastDay = cardrule::SheetId(last);
    QHash<QString, CardSummer> summers;
    QString nip, key;
    CardRow card;
    {
        CardStatement kept;
        const QByteArray firstText = firstDay.toUtf8(), afterText = AfterSheetDay(lastDay).toUtf8();
        CardRows rows(db, statement, kept, {firstText, afterText});
        const DaySpan days(firstDay, lastDay);
        while (rows.Next(card, 1)) {
            if (!days.Holds(card.id, card.day))
                continue;
            rows.TextAt(0, nip);
            key = nip.toUpper();
            auto at = summers.find(key);
            if (at == summers.end())
                at = summers.emplace(key, nip);
            at.value().Add(card);
        }
    }
    // The cards of an NIP that names no employee count nothing, but a leaver's: his pay
    // checks were made from them, and stay with them when his row goes.
    QHash<QString, CardSums> sums;
    sums.reserve(summers.size());
    ado::Recordset known;
    const auto any = [&known, &db](const QString& statement, const QString& nip) {
        known.Open(statement, db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(nip)});
        const bool found = !known.Eof();
        known.Close();
        return found;
    };
    for (auto it = summers.begin(); it != summers.end(); ++it) {
        const bool employee = any(QStringLiteral("select 1 from Employee where NIP=?"), it.key())
            || any(QStringLiteral("select 1 from Paycheck where EmployeeID=? limit 1"), it.key());
        if (employee)
            sums.insert(it.key(), it.value().Sums());
    }
    return sums;
}

QString AfterSheetDay(const QString& sheetDay)
{
    // The day's sheet id is "T" and eight digits: its last digit's successor sorts after
    // every id that begins with it.
    QString after = sheetDay;
    if (!after.isEmpty())
        after.back() = QChar(after.back().unicode() + 1);
    return after;
}

} // namespace cardstore
