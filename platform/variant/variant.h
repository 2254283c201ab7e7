#pragma once
// The Automation value and the classic Basic runtime rules the programs rely on:
// conversions (round half to even, Overflow, Type mismatch, Invalid use of Null),
// US regional text forms, Format patterns and IfNull. One place for all of it.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace automation { class Dispatch; }

namespace variant {

// Runtime error numbers of the classic runtime that the programs see.
enum ErrorNumber : int {
    ErrInvalidProcedureCall = 5,
    ErrOverflow = 6,
    ErrDivisionByZero = 11,
    ErrTypeMismatch = 13,
    ErrObjectVariableNotSet = 91,
    ErrObjectRequired = 424,
    ErrInvalidUseOfNull = 94,
    ErrObjectDoesntSupport = 438,
};

// A raised runtime error: number, text and the source that raised it.
class VbError : public std::runtime_error {
public:
    VbError(int number, const QString& description, const QString& source = QString());
    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const QString& source() const { return m_source; }
    // The classic texts: 6 "Overflow", 13 "Type mismatch", 94 "Invalid use of Null", ...
    static QString standardText(int number);
    static VbError make(int number, const QString& source = QString());

private:
    int m_number;
    QString m_description;
    QString m_source;
};

// A single-precision number as the double of the shortest decimal that reads back as the
// same single: 0.15f gives 0.15, not 0.15000000596046448. A rate or an hour count typed
// as 0.15 and kept in a single column is 0.15 again wherever it is used as a double.
double SingleToDouble(float value);

// Exact fixed-point money: the value times 10,000 in 64 bits.
struct Currency {
    int64_t scaled = 0;
    static Currency fromDouble(double v);   // rounds half to even at the 4th decimal; Overflow when out of range
    double toDouble() const { return double(scaled) / 10000.0; }
    friend bool operator==(Currency a, Currency b) { return a.scaled == b.scaled; }
    friend auto operator<=>(Currency a, Currency b) { return a.scaled <=> b.scaled; }
};

// A date as days since 30 December 1899, the time of day as the fraction.
struct Date {
    double value = 0.0;
    friend bool operator==(Date a, Date b) { return a.value == b.value; }
};

// The value held by a date field that has no date: 12:00:00 on 30 December 1899.
inline constexpr double NoDate = 0.5;
// True for a value on the day of no date, 30 December 1899 (no date, or a time of day alone).
inline bool IsNoDay(Date d) { return d.value >= 0 && d.value < 1; }

// A text kept in one pointer and its length, as a holder of many texts keeps them in place
// of a QString (three pointers' worth): the pointer is the text's allocated block, shared
// with the text and counted as Qt counts it, or the characters of a static text (a literal);
// none for a null text. A text whose characters do not start its block (one cut at its
// front) is copied once into a block of its own.
struct TextParts {
    const void* at = nullptr;
    qsizetype size = 0;
    bool isStatic = true;
};
// The parts of `text`, which gives them up (it is null after).
TextParts TakeText(QString& text);
// A further holder of the parts' characters, and the release of one.
void HoldText(const void* at, bool isStatic) noexcept;
void ReleaseText(const void* at, bool isStatic) noexcept;
const char16_t* TextCharacters(const void* at, bool isStatic) noexcept;
// A QString of the parts, holding them once more.
QString TextOf(const void* at, qsizetype size, bool isStatic);

class Variant {
public:
    enum class Type { Empty, Null, Boolean, Integer, Long, Single, Double, Currency, Date, String, Object };

    Variant() noexcept : m_int(0) {}   // Empty
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();
    static Variant null();
    Variant(bool v);
    Variant(int16_t v);
    Variant(int32_t v);
    Variant(float v);
    Variant(double v);
    Variant(Currency v);
    Variant(Date v);
    Variant(const QString& v);
    Variant(QString&& v) noexcept;
    Variant(const char* v);               // UTF-8 text
    Variant(std::shared_ptr<automation::Dispatch> v);
    static Variant fromLongLong(long long v);   // Long when it fits, else Double
    static Variant fromDateTime(const QDateTime& dt);
    static Variant fromDate(const QDate& d);

    Type type() const { return m_type; }
    bool isEmpty() const { return m_type == Type::Empty; }
    bool isNull() const { return m_type == Type::Null; }
    bool isObject() const { return m_type == Type::Object; }
    bool isNumericType() const;           // Boolean..Currency held natively (not text)
    QString typeName() const;             // TypeName(): "Empty", "Null", "Integer", "Long", "String", ...

    // The classic conversion functions. Each raises VbError on what the runtime refuses:
    // Null -> 94, unconvertible text -> 13, out of range -> 6. Empty converts to 0 / "" / false / date 0.
    bool toBool() const;                  // CBool
    int16_t toInteger() const;            // CInt: round half to even
    int32_t toLong() const;               // CLng: round half to even
    float toSingle() const;               // CSng
    double toDouble() const;              // CDbl
    Currency toCurrency() const;          // CCur
    Date toDate() const;                  // CDate (text in US forms: "1/31/2024 8:05:00 AM", "2024-01-31", ...)
    QString toString() const;             // CStr: US forms; dates "M/d/yyyy h:mm:ss AM", date-only or time-only parts left out
    std::shared_ptr<automation::Dispatch> toObject() const;  // 424 when not an object

    // The storage text of a date column: "YYYY-MM-DD HH:MM:SS" (19 characters).
    QString toStorageDateText() const;
    static Variant fromStorageDateText(const QString& text);  // Null on an empty or unreadable text

    QDateTime toDateTime() const;         // via toDate()

    // Basic's "=" for two non-Null values (text against text compares without case only when asked).
    bool equals(const Variant& other, bool textCompare = false) const;

private:
    void destroyPayload() noexcept;

    // The text of a String in two words (see TextParts).
    struct Text {
        const void* at;
        uint64_t size : 63;
        uint64_t isStatic : 1;
    };
    void takeText(QString&& text);
    QString text() const { return TextOf(m_text.at, qsizetype(m_text.size), m_text.isStatic); }

    // A record holds many values, so one is kept small: the type, and in one slot of two
    // words the number or flag, the text or the object, whichever the type holds.
    Type m_type = Type::Empty;
    union {
        bool m_bool;
        int64_t m_int;          // Integer, Long, Currency (scaled)
        double m_real;          // Single, Double, Date
        Text m_text;            // String
        std::shared_ptr<automation::Dispatch> m_object;   // Object
    };
};

// Helpers of the runtime.
// The same kind holding the same value (text with its case; Null and Empty each alike to
// themselves): what a stored row is compared with to tell whether a value changed.
bool SameValue(const Variant& a, const Variant& b);
bool IsNumeric(const Variant& v);
bool IsDate(const Variant& v);
Variant IfNull(const Variant& value, const Variant& fallback);
// Val: the number at the start of a text. Blanks, tabs and line breaks are skipped
// wherever they stand, the decimal separator is always ".", an exponent is written with E
// or D ("1d2" is 100), and "&H" / "&O" start a hexadecimal or octal number (four digits'
// worth is an Integer, eight a Long: "&HFFFF" is -1, "&H10" 16, "&O17" 15). Reading stops
// at the first character that cannot continue the number; a text that starts with none
// gives 0. A number beyond the range of a Double raises Overflow (6).
double Val(const QString& text);

// Date arithmetic on the Date scale.
Date DateFromDateTime(const QDateTime& dt);
QDateTime DateTimeFromDate(Date d);
// The same calendar day and time of day without the local time zone (a UTC date-time):
// for showing and subtracting stored clock values where the zone lookup would cost more.
QDateTime WallDateTimeFromDate(Date d);
// The same split without a date-time: the calendar day, and the second of that day
// (0..86399, rounded to the nearest), that a date reads as (Overflow (6) outside the dates
// a Date holds); and back.
QDate DayOfDate(Date d, int* secondOfDay);
Date DateOfDay(const QDate& day, int secondOfDay);
// A day and a time of day (seconds) as date columns store them: "YYYY-MM-DD HH:MM:SS".
QString StorageDateText(const QDate& day, int secondsOfDay);
// The day `year`-`month`-`day` (a day of the calendar, years 0 to 9999) at the second
// `secondsOfDay` (0..86399) as date columns store it, "YYYY-MM-DD HH:MM:SS", written into
// `out` digit by digit: for what is asked or bound for every row a statement reads or writes
// (StorageDateText writes the same).
void StorageStamp(int year, int month, int day, int secondsOfDay, char (&out)[20]);
// Its midnight, "YYYY-MM-DD 00:00:00".
void StorageMidnight(int year, int month, int day, char (&out)[20]);
Date DateSerial(int year, int month, int day);
Date TimeSerial(int hour, int minute, int second);
Date Now();

// Format(value, pattern) for the patterns the programs use: number patterns ("#,##0",
// "0", "00", "0000", "#", "0.", "#,##0.00"), date patterns ("YYMMDDHHNN", "YYMM", "MM/1/YYYY",
// "dd/mm/yyyy", "yyyymmdd", "hh:nn", ...), the named formats ("Short Date", "Long Time", ...).
// An empty pattern gives the value's text form. Null formats as "".
QString Format(const Variant& value, const QString& pattern = QString());

} // namespace variant
