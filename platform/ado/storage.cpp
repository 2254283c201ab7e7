/*
 * Translates values between the database engine's columns and the program's Variants, with
 * StoredValue (a QVariant holding a 64-bit integer, a double, a text or nothing) as the form
 * between. A column's declared type is parsed into a ColumnType, which then steers both
 * directions: ReadColumn and FromStorage on the way in, ToStorage and BindStored on the way out.
 * BindAsStored joins the two outward steps and skips the StoredValue for the commonest types.
 * ParameterStorage goes by the value's own type instead, and also serves columns whose type has no
 * rule. Parsed types and recently bound dates are remembered per thread, so neither memory needs a
 * lock.
 */
#include "storage.h"

#include "errors.h"
#include "jetdate.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

using variant::Variant;

namespace ado {

namespace {

// Takes the leading word and, if it follows at once, a single number in brackets; whatever comes
// after is ignored. "varchar(50)" gives a text of 50 whose size is checked, plain "TEXT" one of
// 255 that is not. "NUMERIC(10,2)" still reads as a double, because the bracket part is optional
// and simply fails to match at the comma.
ColumnType ParseDeclaredType(const char* declaredType)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z]+)\\s*(?:\\(\\s*(\\d+)\\s*\\))?"));
    const auto m = re.match(QString::fromUtf8(declaredType));
    if (!m.hasMatch())
        return {};
    const QString word = m.captured(1).toUpper();
    const int size = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    if (word == QLatin1String("TEXT") || word == QLatin1String("VARCHAR") || word == QLatin1String("CHAR")
        || word == QLatin1String("NVARCHAR") || word == QLatin1String("STRING"))
        return {adVarWChar, size > 0 ? size : 255, size > 0};
    if (word == QLatin1String("MEMO") || word == QLatin1String("LONGTEXT"))
        return {adLongVarWChar, 536870910, false};
    if (word == QLatin1String("DATETIME") || word == QLatin1String("DATE") || word == QLatin1String("TIME"))
        return {adDate, 8, false};
    if (word == QLatin1String("BIT") || word == QLatin1String("YESNO") || word == QLatin1String("BOOLEAN"))
        return {adBoolean, 2, false};
    if (word == QLatin1String("CURRENCY") || word == QLatin1String("MONEY"))
        return {adCurrency, 8, false};
    if (word == QLatin1String("INTEGER") || word == QLatin1String("INT") || word == QLatin1String("LONG")
        || word == QLatin1String("COUNTER") || word == QLatin1String("AUTOINCREMENT"))
        return {adInteger, 4, false};
    if (word == QLatin1String("SMALLINT") || word == QLatin1String("SHORT"))
        return {adSmallInt, 2, false};
    if (word == QLatin1String("BYTE") || word == QLatin1String("TINYINT"))
        return {adUnsignedTinyInt, 1, false};
    if (word == QLatin1String("DOUBLE") || word == QLatin1String("REAL") || word == QLatin1String("FLOAT")
        || word == QLatin1String("NUMERIC"))
        return {adDouble, 8, false};
    if (word == QLatin1String("SINGLE"))
        return {adSingle, 4, false};
    return {};
}

} // namespace

ColumnType TypeFromDeclared(const char* declaredType)
{
    // SQLite gives no declared type for a result column that is an expression rather than a table
    // column.
    if (!declaredType)
        return {};
    // A schema declares few distinct types: each is worked out once per thread.
    thread_local QHash<QByteArray, ColumnType> known;
    // This key borrows the engine's characters, so a lookup copies nothing. The key stored further
    // down is a real copy, since the map outlives the statement that owns those characters.
    const QByteArray text = QByteArray::fromRawData(declaredType, qstrlen(declaredType));
    const auto it = known.constFind(text);
    if (it != known.constEnd())
        return *it;
    const ColumnType type = ParseDeclaredType(declaredType);
    known.insert(QByteArray(declaredType), type);
    return type;
}

StoredValue ReadColumn(sqlite3_stmt* st, int column)
{
    StoredValue value;
    ReadColumnInto(st, column, value);
    return value;
}

void ReadColumnInto(sqlite3_stmt* st, int column, StoredValue& into)
{
    // A value of the kind the slot holds already goes into its storage.
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_NULL:
        if (into.isValid())
            into = StoredValue();
        return;
    case SQLITE_INTEGER:
        into.setValue(qlonglong(sqlite3_column_int64(st, column)));
        return;
    case SQLITE_FLOAT:
        into.setValue(sqlite3_column_double(st, column));
        return;
    // Text and blobs both land here and are read as UTF-8. The text must be asked for before its
    // byte count: the first call may convert the value, and the count then describes the converted
    // form.
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
        into.setValue(QString::fromUtf8(p, sqlite3_column_bytes(st, column)));
        return;
    }
    }
}

void BindStored(sqlite3_stmt* st, int index, const StoredValue& value)
{
    // The value's own type is checked first, so it is read in place rather than converted.
    switch (value.typeId()) {
    case QMetaType::LongLong:
        sqlite3_bind_int64(st, index, *static_cast<const qlonglong*>(value.constData()));
        break;
    case QMetaType::Double:
        sqlite3_bind_double(st, index, *static_cast<const double*>(value.constData()));
        break;
    case QMetaType::QString: {
        const QByteArray u = static_cast<const QString*>(value.constData())->toUtf8();
        // The UTF-8 copy dies at the end of this case, before the statement runs, so the engine is
        // told to take its own copy.
        sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    // An invalid StoredValue, which stands for Null, is bound here.
    default:
        sqlite3_bind_null(st, index);
    }
}

namespace {

bool IsNumber(const StoredValue& v)
{
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
}

Variant DynamicValue(const StoredValue& v)
{
    if (v.typeId() == QMetaType::LongLong)
        return Variant::fromLongLong(v.toLongLong());
    if (v.typeId() == QMetaType::Double)
        return Variant(v.toDouble());
    return Variant(v.toString());
}

Variant DateValue(const StoredValue& v)
{
    // A number in a date column is taken as the date's serial value as it stands.
    if (IsNumber(v))
        return Variant(variant::Date{v.toDouble()});
    const Variant d = Variant::fromStorageDateText(v.toString());
    if (!d.isNull())
        return d;
    // A date written in one of the literal forms by another program still reads as that date.
    jet::DateTimeParts parts;
    if (jet::ParseDateText(v.toString(), &parts))
        return Variant(variant::Date{jet::SerialFromParts(parts)});
    // Text that no date form fits is handed back as text, so an odd value in the file can still be
    // read.
    return Variant(v.toString());
}

} // namespace

// SQLite lets a column hold values of another kind than it declares, so the stored kind is checked
// before the declared type is applied. A mismatch leaves the switch and is returned by its own
// kind: 2.5 in an Integer column comes back as a Double, "abc" in a Double column as text.
Variant FromStorage(const StoredValue& v, DataTypeEnum type)
{
    if (!v.isValid())
        return Variant::null();
    const bool number = IsNumber(v);
    switch (type) {
    case adDate:
        return DateValue(v);
    case adBoolean:
        if (number)
            return Variant(v.toDouble() != 0.0);
        break;
    case adCurrency:
        if (number)
            return Variant(variant::Currency::fromDouble(v.toDouble()));
        break;
    case adInteger:
        if (v.typeId() == QMetaType::LongLong)
            return Variant::fromLongLong(v.toLongLong());
        break;
    case adSmallInt:
    case adUnsignedTinyInt:
        if (v.typeId() == QMetaType::LongLong) {
            const qlonglong n = v.toLongLong();
            // A number beyond 16 bits is passed on whole instead of being cut: 40000 in a SMALLINT
            // column stays 40000.
            return n >= -32768 && n <= 32767 ? Variant(int16_t(n)) : Variant::fromLongLong(n);
        }
        break;
    case adDouble:
        if (number)
            return Variant(v.toDouble());
        break;
    case adSingle:
        if (number)
            return Variant(float(v.toDouble()));
        break;
    case adVarWChar:
    case adLongVarWChar:
        return Variant(v.toString());
    default:
        break;
    }
    return DynamicValue(v);
}

StoredValue ToStorage(const Variant& value, const ColumnType& type)
{
    // Empty is stored as Null for every column type, not as 0, False or an empty text.
    if (value.isNull() || value.isEmpty())
        return {};
    switch (type.type) {
    case adDate:
        return QVariant(value.toStorageDateText());
    case adBoolean:
        // True is written as -1, while FromStorage accepts any nonzero number as True.
        return QVariant(qlonglong(value.toBool() ? -1 : 0));
    case adCurrency:
        return QVariant(value.toCurrency().toDouble());
    case adInteger:
        return QVariant(qlonglong(value.toLong()));
    case adSmallInt:
        return QVariant(qlonglong(value.toInteger()));
    case adUnsignedTinyInt: {
        // A Byte column has no narrower conversion here, so the value is taken as a 16-bit integer
        // and its range checked after: 255 is stored, 256 and -1 raise an overflow.
        const int16_t n = value.toInteger();
        if (n < 0 || n > 255)
            throw variant::VbError::make(variant::ErrOverflow);
        return QVariant(qlonglong(n));
    }
    case adDouble:
        return QVariant(value.toDouble());
    case adSingle:
        // The single as the decimal it was typed as: 0.15 stays 0.15 in the file.
        return QVariant(variant::SingleToDouble(value.toSingle()));
    case adVarWChar:
    case adLongVarWChar: {
        const QString text = value.toString();
        // Only a size written in the declaration is enforced, counted in UTF-16 units: VARCHAR(50)
        // refuses 51, while a plain TEXT takes any length although its definedSize is 255.
        if (type.sizeChecked && text.size() > type.definedSize)
            throw Error(ErrMultipleStep,
                        QStringLiteral("The field is too small to accept the amount of data you attempted to add. Try inserting or pasting less data."),
                        SourceJet);
        return QVariant(text);
    }
    default:
        return ParameterStorage(value, false);
    }
}

namespace {

// `text` as UTF-8 in `into`, in the room `into` has already where it suffices (a text of
// ASCII characters copied as it is).
void Utf8Into(QStringView text, QByteArray& into)
{
    // One byte per UTF-16 unit is right only for ASCII. The first other character drops what was
    // copied so far and converts the whole text anew, which also replaces the buffer that `out`
    // points into, hence the immediate return.
    into.resize(text.size());
    char* out = into.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            into = text.toUtf8();
            return;
        }
        out[i] = char(c);
    }
}

// The stored text of a date value, into `into`: the few dates bound last are remembered, as
// the rows a job writes mostly repeat the same dates.
void DateTextInto(const Variant& value, QByteArray& into)
{
    if (value.type() != Variant::Type::Date) {
        Utf8Into(value.toStorageDateText(), into);
        return;
    }
    struct Known {
        // NaN equals nothing, so an unfilled slot never matches; a start value of 0 would match
        // the date whose serial is 0 and return an empty text.
        double date = std::nan("");
        QByteArray text;
    };
    thread_local Known known[4];
    thread_local unsigned next = 0;
    const double date = value.toDate().value;
    for (const Known& k : known) {
        if (k.date == date) {
            into.resize(k.text.size());
            // The bytes are copied rather than the QByteArray assigned: assignment would share the
            // remembered text's storage and give up the room `into` already has.
            std::memcpy(into.data(), k.text.constData(), size_t(k.text.size()));
            return;
        }
    }
    Utf8Into(value.toStorageDateText(), into);
    // The slots are refilled in turn, so a fifth distinct date replaces the first.
    Known& k = known[next++ % std::size(known)];
    k.date = date;
    k.text = QByteArray(into.constData(), into.size());
}

} // namespace

// Must store what ToStorage followed by BindStored would store; a change to how either treats
// Double, Integer, date or text columns has to be made here too. `text` is the caller's buffer for
// this one value: it must stay alive and unchanged until the statement has run or the parameter is
// bound again, so two text parameters of one statement cannot share it.
void BindAsStored(sqlite3_stmt* st, int index, const Variant& value, const ColumnType& type, QByteArray& text)
{
    if (value.isNull() || value.isEmpty()) {
        sqlite3_bind_null(st, index);
        return;
    }
    // SQLITE_STATIC makes the engine read straight from `text` without copying it.
    const auto bind = [&] { sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_STATIC); };
    switch (type.type) {
    case adDouble:
        sqlite3_bind_double(st, index, value.toDouble());
        return;
    case adInteger:
        sqlite3_bind_int64(st, index, qlonglong(value.toLong()));
        return;
    case adDate:
        DateTextInto(value, text);
        bind();
        return;
    case adVarWChar:
    case adLongVarWChar:
        if (const QString typed = value.toString(); !type.sizeChecked || typed.size() <= type.definedSize) {
            Utf8Into(typed, text);
            bind();
            return;
        }
        break;   // refused as ToStorage refuses it
    default:
        break;
    }
    // Takes the remaining types, and over-long text, for which ToStorage throws before anything is
    // bound. BindStored has the engine copy any text, so `text` is not needed on this path.
    BindStored(st, index, ToStorage(value, type));
}

// With `isDate`, a string is parsed and rewritten in the storage form, so that different spellings
// of one date compare equal to the stored text; one that is no date is a criteria error. Without
// it the string is kept as typed, even if it looks like a date.
StoredValue ParameterStorage(const Variant& value, bool isDate)
{
    using T = Variant::Type;
    switch (value.type()) {
    case T::Empty:
    case T::Null:
        return {};
    case T::Boolean:
        return QVariant(qlonglong(value.toBool() ? -1 : 0));
    case T::Integer:
    case T::Long:
        return QVariant(qlonglong(value.toLong()));
    case T::Single:
    case T::Double:
    case T::Currency:
        return QVariant(value.toDouble());
    case T::Date:
        return QVariant(value.toStorageDateText());
    case T::String:
        if (isDate) {
            jet::DateTimeParts parts;
            if (!jet::ParseDateText(value.toString(), &parts))
                throw Error(ErrTypeMismatchCriteria, QStringLiteral("Data type mismatch in criteria expression."), SourceJet);
            return QVariant(jet::StorageText(parts));
        }
        return QVariant(value.toString());
    case T::Object:
        break;
    }
    // An object has no stored form and ends here as a type mismatch.
    throw variant::VbError::make(variant::ErrTypeMismatch);
}

} // namespace ado
