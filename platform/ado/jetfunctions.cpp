#include "jetfunctions.h"

#include "jetdate.h"

#include "variant/variant.h"

#include <QDateTime>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace ado::jet {

namespace {

using Impl = void (*)(sqlite3_context*, int, sqlite3_value**);

const char* const MismatchText = "Data type mismatch in criteria expression.";

QString Text(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void ResultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void ResultDate(sqlite3_context* ctx, const DateTimeParts& p)
{
    ResultText(ctx, StorageText(p));
}

bool AnyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

void InvalidCall(sqlite3_context* ctx)
{
    sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
}

void Overflow(sqlite3_context* ctx)
{
    sqlite3_result_error(ctx, "Overflow", -1);
}

// A number argument; text that reads as a number counts. False, with the error set,
// otherwise: Data type mismatch for what is no number, Overflow for an infinite one.
bool Number(sqlite3_context* ctx, sqlite3_value* v, double* out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        *out = sqlite3_value_double(v);
        break;
    default: {
        // "inf" and "nan" are no numbers; a number too large for a Double reads as infinite.
        const QString text = Text(v).trimmed();
        bool ok = false;
        *out = text.toDouble(&ok);
        const bool anyDigit = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
        if (!anyDigit || (!ok && !std::isinf(*out))) {
            sqlite3_result_error(ctx, MismatchText, -1);
            return false;
        }
    }
    }
    if (std::isnan(*out)) {
        sqlite3_result_error(ctx, MismatchText, -1);
        return false;
    }
    if (std::isinf(*out)) {
        Overflow(ctx);
        return false;
    }
    return true;
}

// A whole-number argument as the runtime passes one, rounded half to even into the range
// of `limit` (32768 for an Integer, 2147483648 for a Long): Overflow outside it.
bool WholeArg(sqlite3_context* ctx, sqlite3_value* v, double limit, qint64* out)
{
    double x;
    if (!Number(ctx, v, &x))
        return false;
    const double r = std::nearbyint(x);
    if (r < -limit || r > limit - 1) {
        Overflow(ctx);
        return false;
    }
    *out = qint64(r);
    return true;
}

constexpr double IntegerLimit = 32768.0;
constexpr double LongLimit = 2147483648.0;

// A date argument: the storage text, a literal form, or a day number (Overflow for a day
// number outside 1 January 100 to 31 December 9999).
bool DateArg(sqlite3_context* ctx, sqlite3_value* v, DateTimeParts* out)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        if (!PartsFromSerial(sqlite3_value_double(v), out)) {
            Overflow(ctx);
            return false;
        }
        return true;
    }
    if (type == SQLITE_TEXT) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
        if (bytes && ParseStorageText(bytes, sqlite3_value_bytes(v), out))
            return true;
    }
    if (!ParseDateText(Text(v), out)) {
        sqlite3_result_error(ctx, MismatchText, -1);
        return false;
    }
    return true;
}

// The parts of a date argument stored as the programs store it ("yyyy-MM-dd HH:mm:ss"), read
// without a calendar's arithmetic: the common case, a date column read for each row of a
// statement. False for any other argument (DateArg reads it).
bool StoredArg(sqlite3_value* v, int fields[6])
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return bytes && StorageFields(bytes, sqlite3_value_bytes(v), fields);
}

// ---- text ----

// Left and Right: the first or the last n characters.
template <bool FromRight>
void Edge(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    qint64 n;
    if (!WholeArg(ctx, argv[1], LongLimit, &n))
        return;
    if (n < 0)
        return InvalidCall(ctx);
    // Characters that are all ASCII are bytes of the text as stored: taken as they are.
    if (const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))) {
        const qint64 bytes = sqlite3_value_bytes(argv[0]);
        const qint64 count = std::min(n, bytes);
        const char* from = FromRight ? p + (bytes - count) : p;
        if (std::all_of(from, from + count, [](char c) { return uchar(c) < 0x80; }))
            return sqlite3_result_text(ctx, from, int(count), SQLITE_TRANSIENT);
    }
    const QString s = Text(argv[0]);
    ResultText(ctx, FromRight ? s.right(qsizetype(n)) : s.left(qsizetype(n)));
}

void Mid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    qint64 start, len = -1;
    if (!WholeArg(ctx, argv[1], LongLimit, &start) || (argc > 2 && !WholeArg(ctx, argv[2], LongLimit, &len)))
        return;
    if (start < 1 || (argc > 2 && len < 0))
        return InvalidCall(ctx);
    // Characters that are all ASCII up to the last one taken are bytes of the text as stored.
    if (const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))) {
        const qint64 bytes = sqlite3_value_bytes(argv[0]);
        const qint64 from = std::min(start - 1, bytes), to = argc > 2 ? std::min(from + len, bytes) : bytes;
        if (std::all_of(p, p + to, [](char c) { return uchar(c) < 0x80; }))
            return sqlite3_result_text(ctx, p + from, int(to - from), SQLITE_TRANSIENT);
    }
    ResultText(ctx, Text(argv[0]).mid(qsizetype(start) - 1, argc > 2 ? qsizetype(len) : -1));
}

// UCase and LCase.
template <bool Upper>
void ChangeCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString s = Text(argv[0]);
    ResultText(ctx, Upper ? s.toUpper() : s.toLower());
}

void InStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    qint64 start = 1;
    if (argc == 3 && !WholeArg(ctx, argv[0], LongLimit, &start))
        return;
    if (start < 1)
        return InvalidCall(ctx);
    const QString s1 = Text(argv[argc - 2]);
    const QString s2 = Text(argv[argc - 1]);
    if (start > s1.size())
        return sqlite3_result_int(ctx, 0);
    sqlite3_result_int64(ctx, s1.indexOf(s2, qsizetype(start) - 1, Qt::CaseInsensitive) + 1);
}

// ---- dates ----

template <int Part>
void DatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    if constexpr (Part <= 5) {
        if (int fields[6]; StoredArg(argv[0], fields))
            return sqlite3_result_int(ctx, fields[Part]);
    }
    DateTimeParts p;
    if (!DateArg(ctx, argv[0], &p))
        return;
    int r = 0;
    switch (Part) {
    case 0: r = p.date.year(); break;
    case 1: r = p.date.month(); break;
    case 2: r = p.date.day(); break;
    case 3: r = p.time.hour(); break;
    case 4: r = p.time.minute(); break;
    case 5: r = p.time.second(); break;
    case 6: {
        qint64 first = 1;   // Sunday; 0 is the regional first day, Sunday as well
        if (argc > 1 && !WholeArg(ctx, argv[1], IntegerLimit, &first))
            return;
        if (first < 0 || first > 7)
            return InvalidCall(ctx);
        if (first == 0)
            first = 1;
        const int sundayBased = p.date.dayOfWeek() % 7 + 1;   // Sunday 1 .. Saturday 7
        r = (sundayBased - int(first) + 7) % 7 + 1;
        break;
    }
    }
    sqlite3_result_int(ctx, r);
}

void Now(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QDateTime now = QDateTime::currentDateTime();
    ResultDate(ctx, {now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())});
}

void Today(sqlite3_context* ctx, int, sqlite3_value**)
{
    ResultDate(ctx, {QDate::currentDate(), QTime(0, 0)});
}

void TimeNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QTime t = QTime::currentTime();
    ResultDate(ctx, {BaseDate, QTime(t.hour(), t.minute(), t.second())});
}

// DateValue, TimeValue and CDate: the date read from the argument, keeping its day, its time or both.
enum class Keep { Day, Time, Both };

template <Keep What>
void DateRead(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    DateTimeParts p;
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    if constexpr (What == Keep::Day) {
        // A stored date's day is its first ten characters at midnight.
        if (int fields[6]; StoredArg(argv[0], fields)) {
            char day[19];
            std::memcpy(day, sqlite3_value_text(argv[0]), 10);
            std::memcpy(day + 10, " 00:00:00", 9);
            return sqlite3_result_text(ctx, day, 19, SQLITE_TRANSIENT);
        }
    }
    if (!DateArg(ctx, argv[0], &p))
        return;
    if (What == Keep::Day)
        p.time = QTime(0, 0);
    else if (What == Keep::Time)
        p.date = BaseDate;
    ResultDate(ctx, p);
}

void DateSerial(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    qint64 y, m, d;
    if (!WholeArg(ctx, argv[0], IntegerLimit, &y) || !WholeArg(ctx, argv[1], IntegerLimit, &m)
        || !WholeArg(ctx, argv[2], IntegerLimit, &d))
        return;
    // A day of its month, written as it stands, digit by digit (a statement asks it of every
    // row it reads).
    if (y >= 100 && y <= 9999 && QDate::isValid(int(y), int(m), int(d))) {
        char day[20];
        variant::StorageMidnight(int(y), int(m), int(d), day);
        return sqlite3_result_text(ctx, day, 19, SQLITE_TRANSIENT);
    }
    // Months and days out of range carry over, as DateSerial(2024, 13, 0) is 31 December 2024.
    const QDate date = QDate(int(y), 1, 1).addMonths(int(m) - 1).addDays(d - 1);
    if (!InDateRange(date))
        return InvalidCall(ctx);
    ResultDate(ctx, {date, QTime(0, 0)});
}

void TimeSerial(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    qint64 h, n, s;
    if (!WholeArg(ctx, argv[0], IntegerLimit, &h) || !WholeArg(ctx, argv[1], IntegerLimit, &n)
        || !WholeArg(ctx, argv[2], IntegerLimit, &s))
        return;
    DateTimeParts p;
    if (!PartsFromSerial(double(h * 3600 + n * 60 + s) / 86400.0, &p))
        return InvalidCall(ctx);
    ResultDate(ctx, p);
}

// ---- values ----

void Nz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1)
        return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void IsNull(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? -1 : 0);
}

// Val reads text as the runtime's Val does, and gives a Double.
void Val(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_result_value(ctx, argv[0]);
    try {
        sqlite3_result_double(ctx, variant::Val(Text(argv[0])));
    } catch (const variant::VbError&) {
        Overflow(ctx);
    }
}

void CStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_FLOAT:
        return ResultText(ctx, QString::number(sqlite3_value_double(argv[0]), 'g', 15));
    default:
        return ResultText(ctx, Text(argv[0]));
    }
}

template <int Kind>
void Convert(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    double x;
    if (!Number(ctx, argv[0], &x))
        return;
    switch (Kind) {
    case 0:   // CInt
    case 1: { // CLng: round half to even
        const double r = std::nearbyint(x);
        const double limit = Kind == 0 ? IntegerLimit : LongLimit;
        if (r < -limit || r > limit - 1)
            return Overflow(ctx);
        return sqlite3_result_int64(ctx, qint64(r));
    }
    case 2:   // CDbl
        return sqlite3_result_double(ctx, x);
    case 3: { // CCur: four decimals, half to even, within the Currency range
        const double scaled = std::nearbyint(x * 10000.0);
        if (!(std::fabs(scaled) < 9223372036854775808.0))
            return Overflow(ctx);
        return sqlite3_result_double(ctx, scaled / 10000.0);
    }
    case 4:   // Int: down
    case 5: { // Fix: toward zero
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
            return sqlite3_result_value(ctx, argv[0]);
        const double r = Kind == 4 ? std::floor(x) : std::trunc(x);
        if (std::fabs(r) < 9.0e15)
            return sqlite3_result_int64(ctx, qint64(r));
        return sqlite3_result_double(ctx, r);
    }
    }
}

struct Entry {
    JetFunction f;
    Impl impl;        // null for SQLite's own functions and the card rule's (ado::SetUpgradeFunctions)
    bool volatileResult;
};

const Entry Functions[] = {
    {{"Left", "jet_left", 2, 2}, Edge<false>, false},
    {{"Right", "jet_right", 2, 2}, Edge<true>, false},
    {{"Mid", "jet_mid", 2, 3}, Mid, false},
    {{"Len", "length", 1, 1}, nullptr, false},
    {{"Trim", "trim", 1, 1}, nullptr, false},
    {{"LTrim", "ltrim", 1, 1}, nullptr, false},
    {{"RTrim", "rtrim", 1, 1}, nullptr, false},
    {{"UCase", "jet_ucase", 1, 1}, ChangeCase<true>, false},
    {{"LCase", "jet_lcase", 1, 1}, ChangeCase<false>, false},
    {{"InStr", "jet_instr", 2, 3}, InStr, false},
    {{"Year", "jet_year", 1, 1}, DatePart<0>, false},
    {{"Month", "jet_month", 1, 1}, DatePart<1>, false},
    {{"Day", "jet_day", 1, 1}, DatePart<2>, false},
    {{"Hour", "jet_hour", 1, 1}, DatePart<3>, false},
    {{"Minute", "jet_minute", 1, 1}, DatePart<4>, false},
    {{"Second", "jet_second", 1, 1}, DatePart<5>, false},
    {{"Weekday", "jet_weekday", 1, 2}, DatePart<6>, false},
    {{"Now", "jet_now", 0, 0}, Now, true},
    {{"Date", "jet_date", 0, 0}, Today, true},
    {{"Time", "jet_time", 0, 0}, TimeNow, true},
    {{"DateValue", "jet_datevalue", 1, 1}, DateRead<Keep::Day>, false},
    {{"TimeValue", "jet_timevalue", 1, 1}, DateRead<Keep::Time>, false},
    {{"DateSerial", "jet_dateserial", 3, 3}, DateSerial, false},
    {{"TimeSerial", "jet_timeserial", 3, 3}, TimeSerial, false},
    {{"CDate", "jet_cdate", 1, 1}, DateRead<Keep::Both>, false},
    {{"IIf", "iif", 3, 3}, nullptr, false},
    {{"Nz", "jet_nz", 1, 2}, Nz, false},
    {{"IsNull", "jet_isnull", 1, 1}, IsNull, false},
    {{"Val", "jet_val", 1, 1}, Val, false},
    {{"CStr", "jet_cstr", 1, 1}, CStr, false},
    {{"CInt", "jet_cint", 1, 1}, Convert<0>, false},
    {{"CLng", "jet_clng", 1, 1}, Convert<1>, false},
    {{"CDbl", "jet_cdbl", 1, 1}, Convert<2>, false},
    {{"CCur", "jet_ccur", 1, 1}, Convert<3>, false},
    {{"Int", "jet_int", 1, 1}, Convert<4>, false},
    {{"Fix", "jet_fix", 1, 1}, Convert<5>, false},
    {{"Abs", "abs", 1, 1}, nullptr, false},
    {{"Sum", "sum", 1, 1}, nullptr, false},
    {{"Count", "count", 1, 1}, nullptr, false},
    {{"Min", "min", 1, 1}, nullptr, false},
    {{"Max", "max", 1, 1}, nullptr, false},
    {{"Avg", "avg", 1, 1}, nullptr, false},
    // The sheet of a card read with its NIP (cardrule::SheetOfCard), on every connection.
    {{"card_sheet", "card_sheet", 2, 2}, nullptr, false},
    // The midnight of a card's day (cardrule::DayOfId) and of the days after it.
    {{"card_day", "card_day", 2, 2}, nullptr, false},
};

} // namespace

const JetFunction* FindJetFunction(QStringView name)
{
    for (const Entry& e : Functions)
        if (name.compare(QLatin1String(e.f.jetName), Qt::CaseInsensitive) == 0)
            return &e.f;
    return nullptr;
}

int RegisterJetFunctions(sqlite3* db)
{
    for (const Entry& e : Functions) {
        if (!e.impl)
            continue;
        const int flags = SQLITE_UTF8 | (e.volatileResult ? 0 : SQLITE_DETERMINISTIC);
        const int arity = e.f.minArgs == e.f.maxArgs ? e.f.minArgs : -1;
        const int rc = sqlite3_create_function_v2(db, e.f.sqlName, arity, flags, nullptr, e.impl, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace ado::jet
