#include "cardrule.h"

#include "ado/layout.h"
#include "variant/variant.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace cardrule {

namespace {

const qint64 kBaseJulianDay = QDate(1899, 12, 30).toJulianDay();

// Floor division, also for moments before the base day.
long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The window of a shift whose start is at `start`.
Window Placed(Moment start, const Shift& shift)
{
    long long length = (shift.end - shift.start) % kDaySeconds;
    if (length <= 0)
        length += kDaySeconds;
    return Window{start, start + length, shift.code};
}

long long Gap(Moment aStart, Moment aEnd, Moment bStart, Moment bEnd)
{
    return std::max({0LL, bStart - aEnd, aStart - bEnd});
}

} // namespace

QString Canonical(const QString& status)
{
    return status.trimmed().toUpper();
}

namespace {

// A status as Canonical reads it, for the tests below that every card's pricing asks several
// times: a short one of plain letters (every status the programs write) put in upper case on
// the stack, any other made by Canonical.
class CanonicalStatus {
public:
    explicit CanonicalStatus(const QString& status)
    {
        const QStringView s = QStringView(status).trimmed();
        if (s.size() <= qsizetype(std::size(m_letters))) {
            bool plain = true;
            for (qsizetype i = 0; i < s.size() && plain; ++i) {
                const char16_t c = s[i].unicode();
                plain = c < 128;
                m_letters[i] = c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
            }
            if (plain) {
                m_view = QStringView(m_letters, s.size());
                return;
            }
        }
        m_made = Canonical(status);
        m_view = m_made;
    }
    CanonicalStatus(const CanonicalStatus&) = delete;
    CanonicalStatus& operator=(const CanonicalStatus&) = delete;
    QStringView View() const { return m_view; }

private:
    char16_t m_letters[8];
    QString m_made;
    QStringView m_view;
};

} // namespace

// ---- moments ------------------------------------------------------------------------

Moment MomentOf(const QDate& day, int secondsOfDay)
{
    return (day.toJulianDay() - kBaseJulianDay) * kDaySeconds + secondsOfDay;
}

Moment MomentOf(const QDateTime& wall)
{
    return MomentOf(wall.date(), wall.time().msecsSinceStartOfDay() / 1000);
}

QDate DayOf(Moment m)
{
    return QDate::fromJulianDay(kBaseJulianDay + FloorDiv(m, kDaySeconds));
}

int SecondsOfDay(Moment m)
{
    return int(m - FloorDiv(m, kDaySeconds) * kDaySeconds);
}

Moment NoStamp()
{
    return MomentOf(QDate(1900, 1, 1));
}

QDateTime DateTimeOf(Moment m)
{
    return QDateTime(DayOf(m), QTime(0, 0).addSecs(SecondsOfDay(m)));
}

// ---- ids ------------------------------------------------------------------------------

QString SheetId(const QDate& day)
{
    if (!day.isValid() || day.year() < 1000 || day.year() > 9999)
        return QStringLiteral("T") + day.toString(QStringLiteral("yyyyMMdd"));
    // Written digit by digit: a long run names a sheet for every employee-day.
    int y = 0, m = 0, d = 0;
    day.getDate(&y, &m, &d);
    const char16_t text[9] = {u'T',
                              char16_t(u'0' + y / 1000),
                              char16_t(u'0' + y / 100 % 10),
                              char16_t(u'0' + y / 10 % 10),
                              char16_t(u'0' + y % 10),
                              char16_t(u'0' + m / 10),
                              char16_t(u'0' + m % 10),
                              char16_t(u'0' + d / 10),
                              char16_t(u'0' + d % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 9);
}

QString SheetId(const QDate& day, const QString& extension)
{
    return extension.isEmpty() ? SheetId(day) : SheetId(day) + QLatin1Char('-') + extension;
}

QString CardId(const QString& sheetId, const QString& nip)
{
    return sheetId + nip;
}

QString CardId(const QDate& day, const QString& nip)
{
    return CardId(SheetId(day), nip);
}

namespace {

// The day of a sheet or card id, read straight from its characters: a long run reads one
// for every card.
template <class Id>
QDate DayOfIdText(Id id)
{
    if (id.size() < 9 || (IdUnitAt(id, 0) != u'T' && IdUnitAt(id, 0) != u't'))
        return QDate();
    int digits[8];
    for (int i = 0; i < 8; ++i) {
        const char16_t c = IdUnitAt(id, i + 1);
        if (c < u'0' || c > u'9')
            return QDate();
        digits[i] = c - u'0';
    }
    return QDate(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3], digits[4] * 10 + digits[5],
                 digits[6] * 10 + digits[7]);
}

bool IsSheetIdText(QStringView id)
{
    if (!DayOfIdText(id).isValid())
        return false;
    return id.size() == 9 || (id[9] == QLatin1Char('-') && id.size() > 10);
}

} // namespace

QDate DayOfId(const QString& id)
{
    return DayOfIdText(QStringView(id));
}

QDate DayOfId(QByteArrayView id)
{
    return DayOfIdText(id);
}

bool IsSheetId(const QString& id)
{
    return IsSheetIdText(id);
}

bool IsExtensionId(const QString& id)
{
    return id.size() > 9 && id.at(9) == QLatin1Char('-');
}

bool IsCardOf(const QString& id, const QString& nip)
{
    return !nip.isEmpty() && id.size() > nip.size() && id.endsWith(nip, Qt::CaseInsensitive)
        && IsSheetIdText(QStringView(id).left(id.size() - nip.size()));
}

QString SheetOfCard(const QString& id, const QString& nip)
{
    const QString own = nip.trimmed();
    if (IsCardOf(id, own))
        return id.left(id.size() - own.size());
    if (id.size() > 9 && !IsExtensionId(id) && DayOfId(id).isValid())
        return id.left(9);
    return QString();
}

QString NipOfCard(const QString& id, const QString& nipColumn)
{
    const QString own = nipColumn.trimmed();
    if (!own.isEmpty())
        return own;
    if (!DayOfId(id).isValid() || IsExtensionId(id))
        return QString();
    return id.mid(9).trimmed();
}

long long SheetRank(const QString& id, const QString& nip)
{
    const QString sheet = SheetOfCard(id, nip);
    if (sheet.isEmpty())
        return kNoNumberRank;
    if (sheet.size() <= 9)
        return 0;
    // "T" + yyyymmdd + "-" + the extension.
    const QStringView extension = QStringView(sheet).mid(10);
    if (extension.isEmpty() || extension.size() > 9)
        return kNoNumberRank;
    long long number = 0;
    for (const QChar c : extension) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return kNoNumberRank;
        number = number * 10 + (c.unicode() - '0');
    }
    return number;
}

bool ComesFirstInDay(const QString& a, const QString& aNip, const QString& b, const QString& bNip)
{
    const long long ra = SheetRank(a, aNip), rb = SheetRank(b, bNip);
    if (ra != rb)
        return ra < rb;
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

namespace {

QString TextArg(sqlite3_value* v)
{
    const auto* text = reinterpret_cast<const char16_t*>(sqlite3_value_text16(v));
    return text ? QString::fromUtf16(text, sqlite3_value_bytes16(v) / 2) : QString();
}

void SqlCardSheet(sqlite3_context* context, int, sqlite3_value** args)
{
    const QString sheet = SheetOfCard(TextArg(args[0]), TextArg(args[1]));
    if (sheet.isEmpty())
        sqlite3_result_null(context);
    else
        sqlite3_result_text16(context, sheet.utf16(), int(sheet.size() * 2), SQLITE_TRANSIENT);
}

void SqlCardId(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString id = CardId(TextArg(args[0]), TextArg(args[1]));
    sqlite3_result_text16(context, id.utf16(), int(id.size() * 2), SQLITE_TRANSIENT);
}

void SqlCardOf(sqlite3_context* context, int, sqlite3_value** args)
{
    sqlite3_result_int(context, IsCardOf(TextArg(args[0]), TextArg(args[1]).trimmed()) ? 1 : 0);
}

// card_day(tcid, days): the midnight `days` days after the day a card's id names (DayOfId), as
// a date is stored; Null for an id that names no day. A save's reach asks it of every card of a
// month, once or twice: read from the id's bytes and written digit by digit.
void SqlCardDay(sqlite3_context* context, int, sqlite3_value** args)
{
    // DayOfId's reading ("T" or "t" and eight digits of a date of the calendar), worked on the
    // id's bytes without a date made: the calendar's parts of one cost more than the rest.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const int size = text ? sqlite3_value_bytes(args[0]) : 0;
    const auto digit = [text](int i) { return text[i] >= '0' && text[i] <= '9'; };
    if (size < 9 || (text[0] != 'T' && text[0] != 't') || !digit(1) || !digit(2) || !digit(3) || !digit(4) || !digit(5)
        || !digit(6) || !digit(7) || !digit(8)) {
        sqlite3_result_null(context);
        return;
    }
    const auto number = [text](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i)
            n = n * 10 + (text[i] - '0');
        return n;
    };
    int year = number(1, 4), month = number(5, 2), day = number(7, 2);
    if (!QDate::isValid(year, month, day)) {
        sqlite3_result_null(context);
        return;
    }
    if (const qint64 after = sqlite3_value_int64(args[1]); after == 1) {
        if (!QDate::isValid(year, month, ++day) && (day = 1, ++month) > 12)
            month = 1, ++year;
    } else if (after != 0) {
        const QDate moved = QDate(year, month, day).addDays(after);
        year = moved.year(), month = moved.month(), day = moved.day();
    }
    if (year < 1 || year > 9999) {
        sqlite3_result_null(context);
        return;
    }
    char stored[20];
    variant::StorageMidnight(year, month, day, stored);
    sqlite3_result_text(context, stored, 19, SQLITE_TRANSIENT);
}

// day_paid(nip, day): PaidDaySql on the function's own connection, 1 or 0; 0 for a day that
// is no date.
void SqlDayPaid(sqlite3_context* context, int, sqlite3_value** args)
{
    const QDate day = QDate::fromString(TextArg(args[1]).left(10), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid() || sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    const QByteArray sql = (QStringLiteral("SELECT ") + PaidDaySql(QStringLiteral("?1"), QStringLiteral("?2"), QStringLiteral("?3"))).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(sqlite3_context_db_handle(context), sql.constData(), int(sql.size()), &stmt, nullptr);
    if (rc == SQLITE_OK) {
        const QString nip = TextArg(args[0]);
        const QString first = day.toString(QStringLiteral("yyyy-MM-dd")), after = day.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
        sqlite3_bind_text16(stmt, 1, nip.utf16(), int(nip.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_text16(stmt, 2, first.utf16(), int(first.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_text16(stmt, 3, after.utf16(), int(after.size() * 2), SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
    }
    if (rc == SQLITE_ROW)
        sqlite3_result_int(context, sqlite3_column_int(stmt, 0) != 0 ? 1 : 0);
    else
        sqlite3_result_error_code(context, rc == SQLITE_DONE ? SQLITE_ERROR : rc);
    sqlite3_finalize(stmt);
}

// The upgrade of a file reads ids by this rule wherever the rule is linked.
const bool kIdsForTheUpgrade = (ado::SetUpgradeFunctions(&RegisterIdFunctions), true);

} // namespace

int RegisterIdFunctions(sqlite3* db)
{
    constexpr int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function_v2(db, "card_sheet", 2, flags, nullptr, SqlCardSheet, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "card_of", 2, flags, nullptr, SqlCardOf, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "card_id", 2, flags, nullptr, SqlCardId, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "card_day", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, SqlCardDay, nullptr,
                                        nullptr, nullptr);
    // It reads the pay checks: the same arguments may answer otherwise later.
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "day_paid", 2, SQLITE_UTF16, nullptr, SqlDayPaid, nullptr, nullptr, nullptr);
    return rc;
}

QString PaidDaySql(const QString& nip, const QString& day, const QString& dayAfter)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %1)").arg(PaidChecksSql(nip, day, dayAfter));
}

QString PaidChecksSql(const QString& nip, const QString& first, const QString& dayAfterLast)
{
    return QStringLiteral("Paycheck paid WHERE paid.EmployeeID = %1 AND paid.PeriodEnd >= %2 AND paid.PeriodStart < %3 AND %4")
        .arg(nip, first, dayAfterLast, FinishedPayCheckSql(QStringLiteral("paid")));
}

QString FinishedPayCheckSql(const QString& alias)
{
    return QStringLiteral("(%1.RunUnfinished = 0 OR %1.RunUnfinished IS NULL)").arg(alias);
}

// ---- how a card was made ----------------------------------------------------------------

QString OriginText(Origin origin)
{
    switch (origin) {
    case Origin::Generated:
        return QStringLiteral("Generated");
    case Origin::Corrected:
        return QStringLiteral("Corrected");
    case Origin::Typed:
        return QStringLiteral("Typed");
    case Origin::Punched:
        break;
    }
    return QStringLiteral("Punched");
}

Origin OriginOf(const QString& text)
{
    for (Origin o : {Origin::Generated, Origin::Corrected, Origin::Typed})
        if (text.trimmed().compare(OriginText(o), Qt::CaseInsensitive) == 0)
            return o;
    return Origin::Punched;
}

bool YieldsToPunch(Origin origin)
{
    return origin == Origin::Generated;
}

bool IsCorrection(Origin origin)
{
    return origin == Origin::Corrected || origin == Origin::Typed;
}

// ---- statuses ---------------------------------------------------------------------------

bool IsWorked(const QString& status)
{
    const CanonicalStatus canonical(status);
    const QStringView s = canonical.View();
    return s == StatusOut || s == u"OU" || s == StatusEarly;
}

bool IsAtWork(const QString& status)
{
    return CanonicalStatus(status).View() == StatusIn;
}

bool IsAbsent(const QString& status)
{
    const CanonicalStatus canonical(status);
    const QStringView s = canonical.View();
    return s == StatusAbsent || s == u"ALPHA";
}

// ---- the day's price ------------------------------------------------------------------

bool PaidByCards(const QString& empType)
{
    const QString t = empType.trimmed().toUpper();
    return t == QLatin1String("HRN") || t == QLatin1String("MGN");
}

double DayPrice(const QString& empType, double baseWage, int periodDays)
{
    const QString t = empType.trimmed().toUpper();
    if (t == QLatin1String("HRN"))
        return baseWage;
    if (t == QLatin1String("MGN"))
        return std::nearbyint(baseWage / 7.0);
    return std::nearbyint(baseWage / double(std::max(periodDays, 1)));
}

int DaysOf(const QDate& first, const QDate& last)
{
    return int(first.daysTo(last)) + 1;
}

// ---- the working window ---------------------------------------------------------------

Window WindowOf(const QDate& day, const Shift* planned, const std::vector<Shift>& shifts, const Shift& workingDay,
                std::optional<Moment> clockIn)
{
    const Moment midnight = MomentOf(day);
    if (planned)
        return Placed(midnight + planned->start, *planned);
    Window best = Placed(midnight + workingDay.start, Shift{QString(), workingDay.start, workingDay.end});
    if (!clockIn)
        return best;
    // Each start taken on the day before, the day itself or the day after, whichever lies
    // nearest the clock-in: a shift starting at midnight is near a clock-in at 23:50.
    long long bestGap = kPlacedWithinSeconds + 1;
    const auto consider = [&](const Shift& shift) {
        for (int k = -1; k <= 1; ++k) {
            const Moment start = midnight + k * kDaySeconds + shift.start;
            const long long gap = std::llabs(start - *clockIn);
            if (gap < bestGap) {
                bestGap = gap;
                best = Placed(start, shift);
            }
        }
    };
    consider(Shift{QString(), workingDay.start, workingDay.end});
    for (const Shift& shift : shifts)
        consider(shift);
    return best;
}

std::vector<TimesOfDay> ClockInsPlacedNear(int start, const std::vector<int>& others)
{
    const int day = int(kDaySeconds);
    const auto timeOfDay = [day](int seconds) { return ((seconds % day) + day) % day; };
    const int at = timeOfDay(start);
    // A clock-in `ahead` seconds after `at` is no farther from it than from a start `gap`
    // seconds after it while ahead <= gap / 2 (a second's clock-in on the half second between
    // two starts an odd number of seconds apart is nearer one of them); the same behind.
    int behind = kPlacedWithinSeconds, ahead = kPlacedWithinSeconds;
    for (const int other : others) {
        const int gap = timeOfDay(other - at);
        if (gap == 0)
            continue;   // the same start: a tie, either's
        ahead = std::min(ahead, gap / 2);
        behind = std::min(behind, (day - gap) / 2);
    }
    const int from = at - behind, to = at + ahead;
    if (from < 0)
        return {{0, to}, {from + day, day - 1}};
    if (to >= day)
        return {{from, day - 1}, {0, to - day}};
    return {{from, to}};
}

// ---- clock times ------------------------------------------------------------------------

std::optional<Moment> ClockTime(std::optional<Moment> stored, const QDate& day)
{
    if (!stored)
        return std::nullopt;
    if (*stored >= 0 && *stored < kDaySeconds)
        return MomentOf(day) + *stored;
    return stored;
}

std::optional<Moment> ClockOutOnWindow(std::optional<Moment> in, std::optional<Moment> out, const Window& window)
{
    if (in && out && *out < *in && DayOf(window.end) > DayOf(window.start) && DayOf(*out) == DayOf(*in))
        return *out + kDaySeconds;
    return out;
}

bool WithinOneShift(Moment in, Moment out)
{
    const Moment span = out - in;
    return span >= 0 && span <= kLongestShiftSeconds;
}

// ---- hours and amounts ----------------------------------------------------------------

double DecimalHours(long long seconds)
{
    // In single precision, read back as the data layer reads a stored single (its shortest
    // decimal): a card worked out again then compares equal to what was stored.
    return seconds <= 0 ? 0.0 : variant::SingleToDouble(float(std::round(double(seconds) / 3600.0 * 10000.0) / 10000.0));
}

int WholeHours(long long seconds)
{
    return seconds <= 0 ? 0 : int(seconds / 3600);
}

Priced PriceCard(const Card& card, const Window& window, const std::optional<Order>& order, const Employee& emp)
{
    Priced p;
    p.shiftCode = window.code;
    p.mealFlag = card.mealFlag;
    if (IsAbsent(card.status)) {
        // Absent: nothing at all, no meal either; the meal flag stays the employee's, so a
        // day set back to a worked status pays its meal again.
        p.outcome = Outcome::Priced;
        p.status = card.status;
        return p;
    }
    if (!IsWorked(card.status))
        return p;   // a status given by a supervisor, or a card still open
    const bool timed = card.in && card.out && *card.in != *card.out;
    if (timed && *card.out < *card.in) {
        p.outcome = Outcome::ClockOutBeforeClockIn;
        return p;
    }
    if (timed && *card.out - *card.in > 32767LL * 3600) {
        p.outcome = Outcome::ClockTimesOutOfRange;
        return p;
    }
    p.outcome = Outcome::Priced;
    const double price = card.firstOfDay ? DayPrice(emp.type, emp.baseWage, emp.periodDays) : 0.0;
    // The day's price and its meal are paid once, on the day's first worked card.
    const double meal = card.mealFlag && card.firstOfDay ? emp.meal : 0.0;
    if (!timed) {
        // Present without clock times: the day is paid unless the card says he left early.
        p.status = card.status;
        if (CanonicalStatus(card.status).View() != StatusEarly) {
            p.normalAmount = price;
            p.meal = meal;
        }
        return p;
    }

    const Moment in = *card.in, out = *card.out;
    const Moment normalEnd = std::min(out, window.end);
    Moment otStart = 0, otEnd = 0;
    if (order) {
        // The order on the card's day, or on the next morning when that lies nearer the
        // window (an order after a night shift); only the part worked counts. An order that
        // ends before it starts runs over midnight; one of no length orders no overtime.
        const Moment midnight = MomentOf(DayOf(window.start));
        long long length = (order->end - order->start) % kDaySeconds;
        if (length < 0)
            length += kDaySeconds;
        Moment start = midnight + order->start;
        const Moment next = start + kDaySeconds;
        if (Gap(next, next + length, window.start, window.end) < Gap(start, start + length, window.start, window.end))
            start = next;
        otStart = std::max(start, in);
        otEnd = std::min(start + length, out);
    } else if (out - window.end > 30 * 60) {
        otStart = std::max(window.end, in);
        otEnd = out;
    }
    p.overtimeHours = WholeHours(otEnd - otStart);
    long long normalSeconds = std::max(0LL, normalEnd - in);
    if (p.overtimeHours > 0) {
        p.otStart = otStart;
        p.otEnd = otEnd;
        // Time paid as overtime is not counted again as normal time.
        normalSeconds -= std::max(0LL, std::min(normalEnd, otEnd) - std::max(in, otStart));
    }
    p.normalHours = DecimalHours(normalSeconds);
    p.status = p.overtimeHours == 0 && out + 3600 < window.end ? StatusEarly : StatusOut;
    p.normalAmount = price;
    p.otAmount = double(p.overtimeHours) * emp.rateOT;
    p.meal = meal;
    return p;
}

// ---- the day ------------------------------------------------------------------------------

int CarrierOf(const std::vector<DayCard>& cards)
{
    const auto find = [&cards](auto carries) {
        for (size_t i = 0; i < cards.size(); ++i)
            if (carries(cards[i]))
                return int(i);
        return -1;
    };
    const auto holds = [](const DayCard& c) { return c.price > 0 || c.meal > 0; };
    int at = find([&](const DayCard& c) { return c.typed && holds(c); });
    if (at < 0)
        at = find([&](const DayCard& c) {
            return holds(c) && !IsWorked(c.status) && !IsAbsent(c.status) && !IsAtWork(c.status);
        });
    if (at < 0)
        at = find([](const DayCard& c) { return IsWorked(c.status); });
    return at;
}

bool IsLeave(const QString& status)
{
    return !QStringView(status).trimmed().isEmpty() && !IsWorked(status) && !IsAbsent(status) && !IsAtWork(status);
}

std::optional<LeaveFigures> LeaveDay(const DayCard& held, bool mealFlag, const Employee& emp)
{
    if (!IsLeave(held.status))
        return std::nullopt;
    LeaveFigures f;
    if (held.price > 0)
        f.price = DayPrice(emp.type, emp.baseWage, emp.periodDays);
    if (held.meal > 0 && mealFlag)
        f.meal = emp.meal;
    return f;
}

} // namespace cardrule
