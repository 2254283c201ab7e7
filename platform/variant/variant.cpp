#include "variant.h"
#include "variant_internal.h"

#include <cfloat>
#include <charconv>
#include <cstring>
#include <new>
#include <cmath>
#include <limits>
#include <utility>

namespace variant {

using detail::raise;

// ---------------------------------------------------------------- texts in two words

namespace {

using TextData = QTypedArrayData<char16_t>;

TextData* blockOf(const void* at) noexcept
{
    return static_cast<TextData*>(const_cast<void*>(at));
}

} // namespace

// Moves the text's one reference into the returned parts without touching the count, so the caller
// owes exactly one ReleaseText() for them. A null text has no block and comes back as static with
// a null pointer, which the hold and release functions ignore.
TextParts TakeText(QString& text)
{
    QString::DataPointer* parts = &text.data_ptr();
    // Only the block's address is kept, and TextCharacters() finds the characters again at the
    // block's data start. A text that begins further in, such as one cut at its front, would be
    // read from the wrong place, hence the copy.
    if (parts->d_ptr() && parts->freeSpaceAtBegin() != 0) {
        text = QString(text.constData(), text.size());   // its characters at its block's start
        parts = &text.data_ptr();
    }
    TextParts taken;
    taken.size = parts->size;
    taken.isStatic = parts->d_ptr() == nullptr;
    taken.at = taken.isStatic ? static_cast<const void*>(parts->ptr) : static_cast<const void*>(parts->d_ptr());
    // Without clearing these fields the QString's destructor would drop the reference that the
    // parts now own.
    parts->d = nullptr;   // given up: the text is null now and lets nothing go
    parts->ptr = nullptr;
    parts->size = 0;
    return taken;
}

const char16_t* TextCharacters(const void* at, bool isStatic) noexcept
{
    if (isStatic || !at)
        return static_cast<const char16_t*>(at);
    return TextData::dataStart(blockOf(at), alignof(TextData::AlignmentDummy));
}

// Each call must be matched by one ReleaseText(). Static characters have no count and need
// neither.
void HoldText(const void* at, bool isStatic) noexcept
{
    if (!isStatic && at)
        blockOf(at)->ref();
}

void ReleaseText(const void* at, bool isStatic) noexcept
{
    if (isStatic || !at)
        return;
    // The text's own release: the block goes with its last holder.
    const QString::DataPointer last(blockOf(at), const_cast<char16_t*>(TextCharacters(at, false)), 0);
}

QString TextOf(const void* at, qsizetype size, bool isStatic)
{
    // The QString built below adopts a reference rather than adding one, so the count is raised
    // first. Otherwise its destructor would release the reference that belongs to the parts.
    HoldText(at, isStatic);
    return QString(QString::DataPointer(isStatic ? nullptr : blockOf(at), const_cast<char16_t*>(TextCharacters(at, isStatic)), size));
}

// ---------------------------------------------------------------- VbError

VbError::VbError(int number, const QString& description, const QString& source)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description), m_source(source)
{
}

QString VbError::standardText(int number)
{
    switch (number) {
    case ErrInvalidProcedureCall: return QStringLiteral("Invalid procedure call or argument");
    case ErrOverflow: return QStringLiteral("Overflow");
    case ErrDivisionByZero: return QStringLiteral("Division by zero");
    case ErrTypeMismatch: return QStringLiteral("Type mismatch");
    case ErrObjectVariableNotSet: return QStringLiteral("Object variable or With block variable not set");
    case ErrInvalidUseOfNull: return QStringLiteral("Invalid use of Null");
    case ErrObjectRequired: return QStringLiteral("Object required");
    case ErrObjectDoesntSupport: return QStringLiteral("Object doesn't support this property or method");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

VbError VbError::make(int number, const QString& source)
{
    return VbError(number, standardText(number), source);
}

// Always throws, so the switch cases that call it never run on into the next case.
void detail::raise(int number)
{
    throw VbError::make(number);
}

// ---------------------------------------------------------------- Currency

namespace {

// 2^63 is exact as a double while the largest int64_t is not, so range checks against it exclude
// the upper end and include the lower one.
constexpr double kTwo63 = 9223372036854775808.0;

// value / 10000 rounded half to even, exactly.
int64_t roundScaled(int64_t scaled)
{
    int64_t q = scaled / 10000;
    int64_t r = scaled % 10000;   // same sign as scaled
    int64_t ar = r < 0 ? -r : r;
    // Division truncates toward zero, so the step goes away from zero in the direction of the
    // sign. 25000 gives q = 2 with a tie and stays 2; 35000 gives q = 3, which is odd, and becomes
    // 4; -35000 becomes -4.
    if (ar > 5000 || (ar == 5000 && (q % 2) != 0))
        q += (scaled < 0) ? -1 : 1;
    return q;
}

// A real number rounded half to even and checked against [lo, hi].
int64_t roundReal(double d, double lo, double hi)
{
    // NaN would pass both range comparisons below, since each is false for it, and the cast would
    // then be undefined.
    if (!std::isfinite(d))
        raise(ErrOverflow);
    double r = std::nearbyint(d);   // default rounding mode: to nearest, ties to even
    // The range is checked after rounding, so for an upper bound of 32767 the value 32767.4 is
    // accepted as 32767 while 32767.5 rounds to 32768 and overflows.
    if (r < lo || r > hi)
        raise(ErrOverflow);
    return static_cast<int64_t>(r);
}

} // namespace

Currency Currency::fromDouble(double v)
{
    if (!std::isfinite(v))
        raise(ErrOverflow);
    // The product can become infinite for a huge finite value; the range check below catches that
    // as well. 1.00005 and its like round on the double product, so ties depend on how the decimal
    // is held in binary.
    double s = std::nearbyint(v * 10000.0);
    if (s < -kTwo63 || s >= kTwo63)
        raise(ErrOverflow);
    return Currency{static_cast<int64_t>(s)};
}

// ---------------------------------------------------------------- single precision

double SingleToDouble(float value)
{
    if (!std::isfinite(value))
        return double(value);
    // A whole number below 2^24 is its own shortest form: every single near it is a whole
    // number too, and no shorter one lies within its rounding interval.
    if (std::fabs(value) < 16777216.0f && std::trunc(value) == value)
        return double(value);
    char text[32];
    // to_chars writes no terminating zero, so the reading below is bounded by written.ptr.
    const auto written = std::to_chars(text, text + sizeof text, value);   // the shortest form
    double decimal = 0.0;
    std::from_chars(text, written.ptr, decimal);
    // The decimal lies within the single's own rounding interval; should the step to a
    // double ever land outside it, the single's exact value stands.
    return float(decimal) == value ? decimal : double(value);
}

// ---------------------------------------------------------------- Variant construction

Variant Variant::null()
{
    Variant v;
    v.m_type = Type::Null;
    return v;
}

// Setting m_int first clears the whole slot before the one-byte flag goes in, because copies and
// moves carry a Boolean across as all of m_int.
Variant::Variant(bool v) : m_type(Type::Boolean), m_int(0) { m_bool = v; }
Variant::Variant(int16_t v) : m_type(Type::Integer), m_int(v) {}
Variant::Variant(int32_t v) : m_type(Type::Long), m_int(v) {}
Variant::Variant(float v) : m_type(Type::Single), m_real(SingleToDouble(v)) {}
Variant::Variant(double v) : m_type(Type::Double), m_real(v) {}
Variant::Variant(Currency v) : m_type(Type::Currency), m_int(v.scaled) {}
Variant::Variant(Date v) : m_type(Type::Date), m_real(v.value) {}
Variant::Variant(const QString& v) : m_type(Type::String) { takeText(QString(v)); }
Variant::Variant(QString&& v) noexcept : m_type(Type::String) { takeText(std::move(v)); }
Variant::Variant(const char* v) : m_type(Type::String) { takeText(QString::fromUtf8(v)); }

// Overwrites the slot without releasing anything, so it is for constructors only, where no earlier
// payload exists.
void Variant::takeText(QString&& text)
{
    const TextParts parts = TakeText(text);
    m_text = Text{parts.at, uint64_t(parts.size), parts.isStatic};
}
Variant::Variant(std::shared_ptr<automation::Dispatch> v) : m_type(Type::Object), m_object(std::move(v)) {}

// The slot holds the text of a String, the object of an Object, else the number's bits.
Variant::Variant(const Variant& other) : m_type(other.m_type)
{
    // Copies share the text block and count one more holder, which costs no character copy. The
    // object case needs placement new because no shared_ptr lives in the union until one is
    // constructed there.
    if (m_type == Type::String) {
        m_text = other.m_text;
        HoldText(m_text.at, m_text.isStatic);
    } else if (m_type == Type::Object) {
        new (&m_object) std::shared_ptr<automation::Dispatch>(other.m_object);
    }
    else
        m_int = other.m_int;
}

Variant::Variant(Variant&& other) noexcept : m_type(other.m_type)
{
    // The source keeps its type but is left with a null static text or an empty pointer, so its
    // destructor has nothing to release.
    if (m_type == Type::String)
        m_text = std::exchange(other.m_text, Text{nullptr, 0, 1});
    else if (m_type == Type::Object)
        new (&m_object) std::shared_ptr<automation::Dispatch>(std::move(other.m_object));
    else
        m_int = other.m_int;
}

Variant& Variant::operator=(const Variant& other)
{
    if (this != &other) {
        // The copy takes its own reference before the old payload is let go. That keeps the new
        // value alive even if releasing the old one destroys `other`.
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    if (this != &other) {
        // Swapping two texts touches no reference count; the old text is released when `other` is
        // destroyed or assigned over.
        if (m_type == Type::String && other.m_type == Type::String) {
            std::swap(m_text, other.m_text);
            return *this;
        }
        // Must run while m_type still names the old payload, since that tag chooses what is
        // released. Only then may the new type be set and the slot filled.
        destroyPayload();
        m_type = other.m_type;
        if (m_type == Type::String)
            m_text = std::exchange(other.m_text, Text{nullptr, 0, 1});
        else if (m_type == Type::Object)
            new (&m_object) std::shared_ptr<automation::Dispatch>(std::move(other.m_object));
        else
            m_int = other.m_int;
    }
    return *this;
}

Variant::~Variant()
{
    destroyPayload();
}

// Leaves the tag and the slot as they were, so the caller must either end the object's life or
// refill both at once. A second call would release the same payload twice.
void Variant::destroyPayload() noexcept
{
    if (m_type == Type::String)
        ReleaseText(m_text.at, m_text.isStatic);
    else if (m_type == Type::Object)
        m_object.~shared_ptr();
}

// 2147483647 stays a Long and 2147483648 becomes a Double. Beyond 2^53 a Double can no longer hold
// every whole number, so large values may lose their last digits.
Variant Variant::fromLongLong(long long v)
{
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return Variant(static_cast<int32_t>(v));
    return Variant(static_cast<double>(v));
}

// An invalid date-time becomes Null instead of raising, so an absent date can be passed straight
// through.
Variant Variant::fromDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return null();
    return Variant(DateFromDateTime(dt));
}

Variant Variant::fromDate(const QDate& d)
{
    if (!d.isValid())
        return null();
    return Variant(Date{detail::dateFromMoment(d, 0)});
}

bool Variant::isNumericType() const
{
    switch (m_type) {
    case Type::Boolean: case Type::Integer: case Type::Long:
    case Type::Single: case Type::Double: case Type::Currency:
        return true;
    default:
        return false;
    }
}

QString Variant::typeName() const
{
    switch (m_type) {
    case Type::Empty: return QStringLiteral("Empty");
    case Type::Null: return QStringLiteral("Null");
    case Type::Boolean: return QStringLiteral("Boolean");
    case Type::Integer: return QStringLiteral("Integer");
    case Type::Long: return QStringLiteral("Long");
    case Type::Single: return QStringLiteral("Single");
    case Type::Double: return QStringLiteral("Double");
    case Type::Currency: return QStringLiteral("Currency");
    case Type::Date: return QStringLiteral("Date");
    case Type::String: return QStringLiteral("String");
    // An Object whose pointer is empty is still of type Object, and only its name tells the two
    // apart.
    case Type::Object: return m_object ? QStringLiteral("Object") : QStringLiteral("Nothing");
    }
    return QString();
}

// ---------------------------------------------------------------- conversions

namespace {

double textToDouble(const QString& text)
{
    detail::NumberText n;
    if (!detail::parseNumberText(text, n))
        raise(ErrTypeMismatch);
    return detail::numberTextToDouble(n);
}

} // namespace

double Variant::toDouble() const
{
    switch (m_type) {
    case Type::Empty: return 0.0;
    case Type::Null: raise(ErrInvalidUseOfNull);
    // True is -1 in Basic, and every numeric conversion of a Boolean that goes through here
    // inherits that: toInteger() and toLong() of True give -1.
    case Type::Boolean: return m_bool ? -1.0 : 0.0;
    case Type::Integer: case Type::Long: return static_cast<double>(m_int);
    case Type::Single: case Type::Double: case Type::Date: return m_real;
    case Type::Currency: return static_cast<double>(m_int) / 10000.0;
    case Type::String: return textToDouble(text());
    case Type::Object: raise(ErrTypeMismatch);
    }
    raise(ErrTypeMismatch);
}

int16_t Variant::toInteger() const
{
    switch (m_type) {
    case Type::Integer: return static_cast<int16_t>(m_int);
    case Type::Long: case Type::Currency: {
        // A Long is only range-checked, while Currency is first rounded in integers: 2.5 is held
        // as 25000 and gives 2, 3.5 gives 4.
        int64_t v = m_type == Type::Long ? m_int : roundScaled(m_int);
        if (v < -32768 || v > 32767)
            raise(ErrOverflow);
        return static_cast<int16_t>(v);
    }
    default:
        return static_cast<int16_t>(roundReal(toDouble(), -32768.0, 32767.0));
    }
}

int32_t Variant::toLong() const
{
    switch (m_type) {
    case Type::Integer: case Type::Long: return static_cast<int32_t>(m_int);
    case Type::Currency: {
        // The largest Currency is about 9.2e14, far past a Long, so the rounded value is checked
        // before it is narrowed.
        int64_t v = roundScaled(m_int);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            raise(ErrOverflow);
        return static_cast<int32_t>(v);
    }
    default:
        return static_cast<int32_t>(roundReal(toDouble(), -2147483648.0, 2147483647.0));
    }
}

float Variant::toSingle() const
{
    double d = toDouble();
    // Only finite values can overflow here; an infinity or NaN already in the Double passes into
    // the Single unchanged.
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX))
        raise(ErrOverflow);
    return static_cast<float>(d);
}

Currency Variant::toCurrency() const
{
    switch (m_type) {
    case Type::Currency: return Currency{m_int};
    // A Long times 10000 is at most about 2.1e13, so the 64-bit product cannot overflow.
    case Type::Integer: case Type::Long: return Currency{m_int * 10000};
    case Type::String: {
        detail::NumberText n;
        if (!detail::parseNumberText(text(), n))
            raise(ErrTypeMismatch);
        return Currency{detail::numberTextToCurrency(n)};
    }
    default:
        return Currency::fromDouble(toDouble());
    }
}

bool Variant::toBool() const
{
    switch (m_type) {
    case Type::Empty: return false;
    case Type::Null: raise(ErrInvalidUseOfNull);
    case Type::Boolean: return m_bool;
    case Type::Integer: case Type::Long: case Type::Currency: return m_int != 0;
    case Type::Single: case Type::Double: case Type::Date: return m_real != 0.0;
    case Type::String: {
        // The words are tried first, without case or surrounding blanks. Other text must read as a
        // number, so "0.0" is false, "-3" is true and "abc" raises Type mismatch.
        const QString t = text().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        return textToDouble(text()) != 0.0;
    }
    case Type::Object: raise(ErrTypeMismatch);
    }
    raise(ErrTypeMismatch);
}

Date Variant::toDate() const
{
    switch (m_type) {
    case Type::Date: return Date{m_real};
    case Type::Null: raise(ErrInvalidUseOfNull);
    case Type::String: {
        double d = 0.0;
        if (!detail::parseDateText(text(), d))
            raise(ErrTypeMismatch);
        return Date{d};
    }
    case Type::Object: raise(ErrTypeMismatch);
    default: {
        double d = toDouble();
        // Called only for the Overflow it raises; its result is dropped so that the date keeps its
        // full fraction. True converts to -1, which is 29 December 1899.
        detail::momentFromDate(d);   // range check
        return Date{d};
    }
    }
}

QString Variant::toString() const
{
    switch (m_type) {
    case Type::Empty: return QString();
    case Type::Null: raise(ErrInvalidUseOfNull);
    case Type::Boolean: return m_bool ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Integer: case Type::Long: return QString::number(m_int);
    case Type::Single: return detail::doubleText(m_real, 7);
    case Type::Double: return detail::doubleText(m_real, 15);
    case Type::Currency: return detail::currencyText(m_int);
    case Type::Date: return detail::dateText(m_real);
    case Type::String: return text();
    case Type::Object: raise(ErrTypeMismatch);
    }
    raise(ErrTypeMismatch);
}

std::shared_ptr<automation::Dispatch> Variant::toObject() const
{
    // Only the type is tested, so an Object holding no object returns an empty pointer and the
    // caller has to check it.
    if (m_type != Type::Object)
        raise(ErrObjectRequired);
    return m_object;
}

// Starts from toDate(), so text and numbers convert as well, with their errors. The fraction is
// rounded to the nearest second.
QString Variant::toStorageDateText() const
{
    const detail::Moment m = detail::momentFromDate(toDate().value);
    return StorageDateText(m.day, m.seconds);
}

void StorageStamp(int year, int month, int day, int secondsOfDay, char (&out)[20])
{
    // The template is 19 characters and a terminating zero, which fills `out` exactly. The
    // separators come from here, and the digits are then written over the zeros.
    std::memcpy(out, "0000-00-00 00:00:00", sizeof out);
    // Fills a field from its last digit backwards, which gives leading zeros for free: 29100
    // seconds give hour 8, written as '8' and then '0', so "08". Digits beyond the field's width
    // are dropped.
    const auto put = [&out](int at, int value, int digits) {
        for (int i = at + digits - 1; i >= at; --i, value /= 10)
            out[i] = char('0' + value % 10);
    };
    put(0, year, 4);
    put(5, month, 2);
    put(8, day, 2);
    put(11, secondsOfDay / 3600, 2);
    put(14, secondsOfDay / 60 % 60, 2);
    put(17, secondsOfDay % 60, 2);
}

void StorageMidnight(int year, int month, int day, char (&out)[20])
{
    StorageStamp(year, month, day, 0, out);
}

QString StorageDateText(const QDate& day, int secondsOfDay)
{
    int year = 0, month = 0, dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    // The stamp has room for exactly four year digits, so years outside 0 to 9999 take the slower
    // formatting, which can widen.
    if (year < 0 || year > 9999)
        return QStringLiteral("%1-%2-%3 %4:%5:%6")
            .arg(year, 4, 10, QLatin1Char('0'))
            .arg(detail::twoDigits(month), detail::twoDigits(dayOfMonth), detail::twoDigits(secondsOfDay / 3600),
                 detail::twoDigits(secondsOfDay / 60 % 60), detail::twoDigits(secondsOfDay % 60));
    // Written digit by digit: every stored date and every bound date passes here.
    char text[20];
    StorageStamp(year, month, dayOfMonth, secondsOfDay, text);
    // The length of 19 leaves the terminating zero out of the text.
    return QString::fromLatin1(text, 19);
}

bool SameValue(const Variant& a, const Variant& b)
{
    if (&a == &b)
        return true;
    // Types must match first, so a Long 1 and a Double 1 are different here although equals()
    // calls them equal.
    if (a.type() != b.type())
        return false;
    // Null has to be settled before equals(), which answers false for Null even against Null.
    if (a.isNull() || a.isEmpty())
        return true;
    return a.equals(b);
}

Variant Variant::fromStorageDateText(const QString& text)
{
    // "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD".
    const QString t = text.trimmed();
    // These two lengths also keep every fixed position read below inside the text. Anything else,
    // including an empty text, gives Null and raises nothing.
    if (t.size() != 19 && t.size() != 10)
        return null();
    auto num = [&](int pos, int len, int& out) {
        out = 0;
        for (int i = pos; i < pos + len; ++i) {
            // isDigit() also accepts digits of other scripts, which lie above '9' and would give
            // wrong values in the subtraction below.
            if (!t[i].isDigit() || t[i].unicode() > '9')
                return false;
            out = out * 10 + (t[i].unicode() - '0');
        }
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0;
    if (!num(0, 4, y) || t[4] != QLatin1Char('-') || !num(5, 2, mo) || t[7] != QLatin1Char('-') || !num(8, 2, d))
        return null();
    if (t.size() == 19) {
        if (t[10] != QLatin1Char(' ') || !num(11, 2, h) || t[13] != QLatin1Char(':')
            || !num(14, 2, mi) || t[16] != QLatin1Char(':') || !num(17, 2, s))
            return null();
    }
    QDate day(y, mo, d);
    // Years below 100 are refused because a Date starts at 1 January 100. QDate rejects impossible
    // days such as 30 February.
    if (!day.isValid() || y < 100 || h > 23 || mi > 59 || s > 59)
        return null();
    return Variant(Date{detail::dateFromMoment(day, h * 3600 + mi * 60 + s)});
}

QDateTime Variant::toDateTime() const
{
    return DateTimeFromDate(toDate());
}

// ---------------------------------------------------------------- comparison

namespace {

bool isIntegral(Variant::Type t)
{
    return t == Variant::Type::Boolean || t == Variant::Type::Integer || t == Variant::Type::Long;
}

// Compares in the narrowest exact form both sides share: whole numbers as Long, whole numbers and
// money as scaled integers, and anything else as doubles. A Boolean True is therefore equal to -1
// and not to 1.
bool numericEquals(const Variant& a, const Variant& b)
{
    using T = Variant::Type;
    if (isIntegral(a.type()) && isIntegral(b.type()))
        return a.toLong() == b.toLong();
    if ((a.type() == T::Currency || isIntegral(a.type())) && (b.type() == T::Currency || isIntegral(b.type())))
        return a.toCurrency() == b.toCurrency();
    return a.toDouble() == b.toDouble();
}

} // namespace

bool Variant::equals(const Variant& other, bool textCompare) const
{
    const Variant& a = *this;
    const Variant& b = other;
    // The order of these tests matters: Null equals nothing, objects are then matched by identity
    // alone, and only after that may the conversions below run without meeting either kind.
    if (a.isNull() || b.isNull())
        return false;
    if (a.m_type == Type::Object || b.m_type == Type::Object)
        return a.m_type == b.m_type && a.m_object == b.m_object;
    if (a.isEmpty() && b.isEmpty())
        return true;

    // Empty takes the form of the other side: it is "" against text and 0 against a number or
    // date, so it equals both "" and 0.
    const bool aText = a.m_type == Type::String || a.isEmpty();
    const bool bText = b.m_type == Type::String || b.isEmpty();
    if (aText && bText)
        return a.toString().compare(b.toString(), textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;

    // Text against a number or a date: the text converts when it can, else they differ.
    if (aText || bText) {
        // Exactly one side is text here, so when it is not a, it is b.
        const Variant& text = aText ? a : b;
        const Variant& other2 = aText ? b : a;
        if (text.isEmpty())
            return numericEquals(Variant(int32_t(0)), other2);
        try {
            if (other2.m_type == Type::Date)
                return text.toDate().value == other2.m_real;
            // Numeric text skips this and compares as a number, so "-1" equals True and "1" does
            // not.
            if (other2.m_type == Type::Boolean && !IsNumeric(text))
                return text.toBool() == other2.m_bool;   // "True" / "False"
            return numericEquals(Variant(text.toDouble()), other2);
        } catch (const VbError&) {
            // Text that cannot convert, such as "abc" against 5, is an unequal value and not an
            // error.
            return false;
        }
    }
    return numericEquals(a, b);
}

// ---------------------------------------------------------------- helpers

bool IsNumeric(const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Empty:
        return true;
    case Variant::Type::String: {
        detail::NumberText n;
        return detail::parseNumberText(v.toString(), n);
    }
    default:
        return v.isNumericType();
    }
}

// Looks at the kind of value only: a number gives false even though toDate() would convert it.
bool IsDate(const Variant& v)
{
    if (v.type() == Variant::Type::Date)
        return true;
    if (v.type() != Variant::Type::String)
        return false;
    double d = 0.0;
    return detail::parseDateText(v.toString(), d);
}

// Only Null is replaced; Empty and an empty text come back as they are.
Variant IfNull(const Variant& value, const Variant& fallback)
{
    return value.isNull() ? fallback : value;
}

// ---------------------------------------------------------------- dates

namespace detail {

namespace {
// 30 December 1899 (constant, so it is ready before any static initialisation).
constexpr QDate kBaseDay = QDate::fromJulianDay(2415019);
constexpr double kMinDate = -657434.0;      // 1/1/100
// Exclusive: 31 December 9999 is day 2958465, and its times of day reach up to this value.
constexpr double kMaxDate = 2958466.0;      // just past 12/31/9999
} // namespace

Moment momentFromDate(double value)
{
    if (!std::isfinite(value) || value < kMinDate || value >= kMaxDate)
        raise(ErrOverflow);
    double whole = std::trunc(value);
    // The fraction is a time of day forward from midnight even for negative dates, so its sign is
    // dropped: -1.25 is day -1, 29 December 1899, at 06:00 and not 18:00 the day before.
    double fraction = std::fabs(value - whole);
    // A time of day is rarely exact in binary, so truncating could show 8:05:00 as 8:04:59.
    long long seconds = std::llround(fraction * 86400.0);
    long long days = static_cast<long long>(whole);
    // 1.999999 gives 86399.91 seconds, which rounds to 86400 and becomes day 2 at midnight. Adding
    // 1 is right for negative days too, since the calendar still moves forward.
    if (seconds >= 86400) {   // rounds up to midnight of the next calendar day
        seconds -= 86400;
        days += 1;
    }
    // The last representable moment stays on the last day (23:59:59.998 on 12/31/9999
    // reads 23:59:59): there is no year 10000 to round into.
    if (days >= static_cast<long long>(kMaxDate)) {
        days = static_cast<long long>(kMaxDate) - 1;
        seconds = 86399;
    }
    Moment m;
    m.day = kBaseDay.addDays(days);
    m.seconds = static_cast<int>(seconds);
    return m;
}

double dateFromMoment(const QDate& day, int seconds)
{
    long long days = kBaseDay.daysTo(day);
    double fraction = seconds / 86400.0;
    // Mirrors the split in momentFromDate(): before day 0 the time is subtracted, so day -1 at
    // 21600 seconds is -1.25. Adding it would give -0.75, which reads as day 0. On day 0 itself,
    // -0.25 and 0.25 both read as 06:00, and only 0.25 is written back.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

} // namespace detail

Date DateFromDateTime(const QDateTime& dt)
{
    // Keeps milliseconds, where dateFromMoment() takes whole seconds, so a value from here can
    // carry a finer fraction than one from Now() or DateSerial(). The day and time are those shown
    // in the date-time's own zone.
    const int ms = dt.time().msecsSinceStartOfDay();
    long long days = detail::kBaseDay.daysTo(dt.date());
    double fraction = ms / 86400000.0;
    return Date{days >= 0 ? double(days) + fraction : double(days) - fraction};
}

QDateTime DateTimeFromDate(Date d)
{
    detail::Moment m = detail::momentFromDate(d.value);
    return QDateTime(m.day, QTime(0, 0).addSecs(m.seconds));
}

QDateTime WallDateTimeFromDate(Date d)
{
    detail::Moment m = detail::momentFromDate(d.value);
    // UTC has no daylight-saving gaps, so each day and time exists exactly as stored, and
    // differences count plain elapsed seconds.
    return QDateTime(m.day, QTime(0, 0).addSecs(m.seconds), Qt::UTC);
}

QDate DayOfDate(Date d, int* secondOfDay)
{
    const detail::Moment m = detail::momentFromDate(d.value);
    // The caller may pass null when only the day matters.
    if (secondOfDay)
        *secondOfDay = m.seconds;
    return m.day;
}

Date DateOfDay(const QDate& day, int secondOfDay)
{
    return Date{detail::dateFromMoment(day, secondOfDay)};
}

Date DateSerial(int year, int month, int day)
{
    // Two-digit years are windowed: 0 to 29 mean 2000 to 2029, and 30 to 99 mean 1930 to 1999.
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    QDate first(year, 1, 1);
    if (!first.isValid())
        raise(ErrInvalidProcedureCall);
    // Months and days outside their usual ranges carry over. Starting from 1 January, months are
    // added before days, so no month length can clip the result: 2023, month 14, day 0 goes to 1
    // February 2024 and back to 31 January 2024.
    QDate d = first.addMonths(month - 1).addDays(day - 1);
    // Checked after the carrying, which can move a valid year out of range.
    if (!d.isValid() || d.year() < 100 || d.year() > 9999)
        raise(ErrInvalidProcedureCall);
    return Date{detail::dateFromMoment(d, 0)};
}

Date TimeSerial(int hour, int minute, int second)
{
    // The LL factors make the sum 64-bit, so large arguments do not overflow int.
    long long total = 3600LL * hour + 60LL * minute + second;
    long long days = total / 86400;
    long long rest = total % 86400;
    // Division truncates toward zero, so a negative total leaves a negative rest. For hour -1 the
    // total is -3600: day 0 and rest -3600 become day -1 and 82800, which is 23:00 on 29 December
    // 1899.
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    return Date{detail::dateFromMoment(detail::kBaseDay.addDays(days), static_cast<int>(rest))};
}

Date Now()
{
    // The clock is read once, so the day and time belong together even at midnight. Milliseconds
    // are dropped, not rounded.
    QDateTime now = QDateTime::currentDateTime();
    QTime t = now.time();
    return Date{detail::dateFromMoment(now.date(), t.hour() * 3600 + t.minute() * 60 + t.second())};
}

} // namespace variant
