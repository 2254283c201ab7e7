// The one sum of an employee's cards over some days that a pay check takes: the payroll run
// reads it employee by employee, the finder of pay checks that no longer match their cards
// for a whole period at once. Both read the cards through the period's ids and add them up
// here, card by card.
#include "paycheckmatch.h"

#include "cardrule.h"

#include "ado/recordset.h"
#include "variant/variant.h"

#include <algorithm>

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

// The counter of a status, remembered for the few statuses a file holds: a period's cards
// mostly repeat a handful of them.
DayCounter CounterOfStatusSeen(const QString& status)
{
    thread_local std::vector<std::pair<QString, DayCounter>> seen;
    for (const auto& [text, counter] : seen)
        if (text == status)
            return counter;
    const DayCounter counter = CounterOfStatus(status);
    if (seen.size() < 32)
        seen.emplace_back(status, counter);
    return counter;
}

// True when the first nine characters of `id` (its sheet's day) lie from `first` to `last`,
// compared as the card tables compare them: letters of the ASCII set without case, any
// other character by its code.
bool DayWithin(QStringView id, QStringView first, QStringView last)
{
    const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    const auto compare = [&](QStringView bound) {
        const qsizetype n = std::min<qsizetype>(9, id.size());
        for (qsizetype i = 0; i < n && i < bound.size(); ++i)
            if (const char16_t a = fold(id[i].unicode()), b = fold(bound[i].unicode()); a != b)
                return a < b ? -1 : 1;
        return n < bound.size() ? -1 : n > bound.size() ? 1 : 0;
    };
    return compare(first) >= 0 && compare(last) <= 0;
}

// One card as the statements below read it: its id, status, day price, overtime hours,
// meal money and overtime pay.
struct CardRow {
    QString tcid, status;
    double normal = 0, overtimeHours = 0, meal = 0, overtimePay = 0;
};

// Column `i` as text, straight from the engine where it holds text; a Null as no text.
void ReadTextAt(ado::Recordset& rs, int i, QString& into)
{
    if (!rs.ReadText(i, &into)) {
        const Variant v = rs.Fields().Item(i).Value();
        into = v.isNull() || v.isEmpty() ? QString() : v.toString();
    }
}

// The card from column `at` on, in CardRow's order; a Null as 0 or no text.
void ReadCard(ado::Recordset& rs, int at, CardRow& card)
{
    const auto number = [&rs](int i) {
        double d = 0;
        if (rs.ReadNumber(i, &d))
            return d;
        const Variant v = rs.Fields().Item(i).Value();
        return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
    };
    ReadTextAt(rs, at, card.tcid);
    ReadTextAt(rs, at + 1, card.status);
    card.normal = number(at + 2);
    card.overtimeHours = number(at + 3);
    card.meal = number(at + 4);
    card.overtimePay = number(at + 5);
}

// The columns of a card the sums read, in CardRow's order.
const QString CardColumns = QStringLiteral("TCID, Status, NormalAmount, OTHours, TotalUangMakan, OTAmount");

// Adds up one employee's cards (`nip`, his NIP column) card by card, in the order of their
// ids, so that the cards of a day come together: the amounts and hours as they come, each
// day once, in the counter its cards give taken in the day's order (cardrule::ComesFirstInDay).
class CardSummer {
public:
    explicit CardSummer(const QString& nip = QString()) : m_nip(nip.trimmed()) {}

    void Add(const CardRow& card)
    {
        const QDate day = cardrule::DayOfId(card.tcid);
        if (!m_dayOpen || day != m_day) {
            CloseDay();
            m_dayOpen = true;
            m_day = day;
        }
        const DayCounter counter = CounterOfStatusSeen(card.status);
        if (counter == DayCounter::In || counter == DayCounter::Alpha) {
            m_dayCounter = CountedWith(m_dayCounter, counter);
        } else if (counter != DayCounter::None) {
            // Of the day's leave cards, the first in the day's order gives the counter.
            if (m_leaveId.isEmpty() || cardrule::ComesFirstInDay(card.tcid, m_nip, m_leaveId, m_nip)) {
                m_leave = counter;
                m_leaveId = card.tcid;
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
    QDate m_day;                // the day under way, the day of the cards last added
    bool m_dayOpen = false;
    DayCounter m_dayCounter = DayCounter::None;   // of its worked and absent cards
    DayCounter m_leave = DayCounter::None;        // of its first leave card in the day's order
    QString m_leaveId;
};

} // namespace

CardSums EmployeeCardSums(ado::Connection& db, const QString& nip, const QString& firstDay, const QString& lastDay,
                          QStringList* moved)
{
    // One statement text for every employee and period, so a run reuses it; the employee's
    // cards of the days through his NIP and the days' ids together, in id order.
    static const QString statement = QStringLiteral("select ") + CardColumns
        + QStringLiteral(" from TimeCardHeader where NIP=? and TCID>=? and TCID<? and exists (select 1 from Employee e "
                         "where e.NIP=?) order by NIP, TCID");
    ado::Recordset rs;
    rs.OpenForward(statement, db, {Variant(nip), Variant(firstDay), Variant(AfterSheetDay(lastDay)), Variant(nip)}, true);
    CardSummer summer(nip);
    CardRow card;
    for (; !rs.Eof(); rs.MoveNext()) {
        ReadCard(rs, 0, card);
        if (!DayWithin(card.tcid, firstDay, lastDay))
            continue;
        // A card whose id names another employee counts for the one its NIP column names.
        if (moved && !cardrule::IsCardOf(card.tcid, nip))
            moved->append(card.tcid);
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
    ado::Recordset rs;
    rs.OpenForward(statement, db, {Variant(firstDay), Variant(AfterSheetDay(lastDay))}, true);
    QHash<QString, CardSummer> summers;
    QString nip, key;
    CardRow card;
    for (; !rs.Eof(); rs.MoveNext()) {
        ReadCard(rs, 1, card);
        if (!DayWithin(card.tcid, firstDay, lastDay))
            continue;
        ReadTextAt(rs, 0, nip);
        key = nip.toUpper();
        auto at = summers.find(key);
        if (at == summers.end())
            at = summers.emplace(key, nip);
        at.value().Add(card);
    }
    // The cards of an NIP that names no employee count nothing.
    QHash<QString, CardSums> sums;
    sums.reserve(summers.size());
    ado::Recordset known;
    for (auto it = summers.begin(); it != summers.end(); ++it) {
        known.Open(QStringLiteral("select 1 from Employee where NIP=?"), db, ado::adOpenForwardOnly, ado::adLockReadOnly,
                   -1, {Variant(it.key())});
        const bool employee = !known.Eof();
        known.Close();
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
