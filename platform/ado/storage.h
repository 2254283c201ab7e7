#pragma once
// Values between the database and the programs: a column's declared type decides the
// value kind a field reads as and the storage form a value is written in.

#include "variant/variant.h"

#include <QVariant>

struct sqlite3_stmt;

namespace ado {

// Field types, numbered as the programs know them.
enum DataTypeEnum {
    adEmpty = 0,            // no declared type: the value's own kind
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBoolean = 11,
    adUnsignedTinyInt = 17,
    adVarWChar = 202,
    adLongVarWChar = 203,
};

struct ColumnType {
    DataTypeEnum type = adEmpty;
    int definedSize = 0;     // characters for text, bytes for numbers
    bool sizeChecked = false; // text longer than definedSize is refused
};

// The field type of a declared column type (see db/schema.sql); null or unknown: adEmpty.
ColumnType TypeFromDeclared(const char* declaredType);

// A stored value: null (invalid QVariant), qlonglong, double or QString.
using StoredValue = QVariant;

StoredValue ReadColumn(sqlite3_stmt* st, int column);
// The same into a value held already (the row a forward-only reader keeps).
void ReadColumnInto(sqlite3_stmt* st, int column, StoredValue& into);
void BindStored(sqlite3_stmt* st, int index, const StoredValue& value);

// The value a field of this type shows for a stored value.
variant::Variant FromStorage(const StoredValue& stored, DataTypeEnum type);

// The storage form of a value written to a field of this type. Raises the runtime's
// conversion errors (13 Type mismatch, 6 Overflow) and ado::Error for text too long.
StoredValue ToStorage(const variant::Variant& value, const ColumnType& type);
// Binds `value` to parameter `index` of a statement in the stored form of a column of `type`,
// as BindStored(ToStorage(value, type)) does, a number, a text and a date without a stored
// value made between. A text is bound where it stands in `text`, which must hold it until
// the statement has run; `text` is written in the room it has, so one kept from row to row
// costs no allocation.
void BindAsStored(sqlite3_stmt* st, int index, const variant::Variant& value, const ColumnType& type, QByteArray& text);

// The storage form of a statement parameter; `isDate` when it stands for a date column's value.
StoredValue ParameterStorage(const variant::Variant& value, bool isDate);

} // namespace ado
