#pragma once
// The declaration of one table, from which the business-class template and the
// collection-class template do all their work: the class and table names, the key
// column with its key kind, and the fields in field order with their types.
//
//   const rekamor::TableDef& bank::Definition()
//   {
//       static const rekamor::TableDef def = rekamor::TableDef("bank", "bank", "Code", rekamor::KeyKind::K1)
//           .Text("Code").Text("Address").Text("BankName").StoredAs("Name");
//       return def;
//   }

#include "variant/variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace automation { class Members; }

namespace rekamor {

using variant::Variant;

enum class FieldType { Text, Integer, Long, Single, Double, Currency, Date, Boolean };

// How Save treats the key column.
enum class KeyKind {
    K1,   // text key, written on insert only
    K2,   // counter numbered by the database; a stored 0 is renumbered 1
    K3,   // counter numbered by the database, read back
    K4,   // integer key given by the caller, written on insert only
    K5,   // next number: set to the greatest stored key + 1 when it reads 0
};

struct FieldDef {
    QString name;            // property and data-source field name
    FieldType type = FieldType::Text;
    QString column;          // the table's column (the name unless stored under another)
    bool databaseFilled = false;   // read by Load and LoadList, never written by Save
    bool required = false;         // Save refuses a record whose value here is empty text
    bool trimmed = false;          // held and stored without leading or trailing blanks
    bool payAmount = false;        // an amount a day's price or a pay check comes from (TableDef::PayAmount)
    bool owner = false;            // names what the row is or whose it is (see TableDef::Owner)
    bool timeOfDay = false;        // a time of day alone, none being Null (TableDef::TimeOfDay)
};

class TableDef {
public:
    TableDef(const QString& className, const QString& tableName, const QString& keyField, KeyKind keyKind);
    TableDef(const TableDef& other);
    ~TableDef();

    // Fields in field order. A whole-number field (Integer, Long: a count, a year, an amount
    // of whole rupiah) reads a text written to it as a clerk writes a number and refuses a
    // fraction or a text that is no number in words (error ErrSaveRefused), never rounding.
    TableDef& Field(const QString& name, FieldType type);
    TableDef& Text(const QString& name) { return Field(name, FieldType::Text); }
    TableDef& Integer(const QString& name) { return Field(name, FieldType::Integer); }
    TableDef& Long(const QString& name) { return Field(name, FieldType::Long); }
    TableDef& Single(const QString& name) { return Field(name, FieldType::Single); }
    TableDef& Double(const QString& name) { return Field(name, FieldType::Double); }
    TableDef& Currency(const QString& name) { return Field(name, FieldType::Currency); }
    TableDef& Date(const QString& name) { return Field(name, FieldType::Date); }
    TableDef& Boolean(const QString& name) { return Field(name, FieldType::Boolean); }
    // The last field is stored in a column of another name.
    TableDef& StoredAs(const QString& column);
    // The last field is filled by the database: read, never written.
    TableDef& FilledByDatabase();
    // The last field must be filled: Save refuses the record while its text is empty.
    TableDef& Required();
    // The last field (a date) holds a time: a time of day alone (on 30 December 1899) or a
    // clock time on its day. A new record holds no time there (Null) until one is put, a Null
    // column is read as no time, and no time is stored as Null, never as a time (the value
    // for no date is noon). Null, Empty or an empty text put is no time. A stored 12:00 is
    // noon, as typed.
    TableDef& TimeOfDay();
    // The last field (a text) is held without leading or trailing blanks, however it is
    // written: " E001" is the same number as "E001".
    TableDef& Trimmed();
    // The last field (a number) is an amount a day's price or a pay check comes from (a wage,
    // an allowance, a rate, a tax table's amount): never below 0 and never beyond what a pay
    // check holds (variant::MostPayCheckAmount). The save of a record whose value here changed
    // since it was read (or a new one) is refused in words naming the field
    // (variant::NegativeRefusal, variant::AmountTooLarge; error ErrSaveRefused), nothing written.
    TableDef& PayAmount();
    // A refusal of one of the record's values names its row by `words` and its key
    // ("Karyawan NIP" names the row of NIP E001 "Karyawan NIP E001: ...").
    TableDef& RowNamed(const QString& words);
    // The last field names what the row is or whose it is, beside its key (a card's id and
    // its employee): a save or delete of a record whose row holds another value here than it
    // read is refused as changed meanwhile, whatever its user changed, nothing written.
    TableDef& Owner();
    // The table text of LoadList's statement when it is not "[table]" (e.g. "`agama`").
    TableDef& ListSource(const QString& fromText);
    // LoadList sorts its rows: " ORDER BY " + orderText follows the caller's clause.
    TableDef& ListOrderBy(const QString& orderText);
    // Where one key has several rows: Load and Save take the first row in this order and
    // LoadList lists its rows in it, so the row a list shows under a key is the row that
    // Load reads and Save writes (" ORDER BY " + orderText follows each statement).
    TableDef& RowOrder(const QString& orderText);
    // The collection class name when it is not the class name + "List".
    TableDef& ListClass(const QString& name);
    // K5: the statement whose value + 1 numbers a new row (default "select max(key) from table").
    TableDef& NextKeySql(const QString& sql);
    // A key of two columns: the key field together with `field` names one row. Save finds
    // its row by both values as they were loaded, a list keeps each row under both, and
    // LoadKeys finds a row by both; Load by the key field alone reads the first row of that
    // key (see RowOrder). `field` is written by Save like any other field, so a changed
    // value moves the row to it (the database refuses a pair that is in use).
    TableDef& KeyWith(const QString& field);

    const QString& ClassName() const { return m_className; }
    const QString& TableName() const { return m_tableName; }
    const QString& ListClassName() const { return m_listClassName; }
    const QString& ListSourceText() const { return m_listSource; }
    // What LoadList appends after the caller's clause (empty, or " ORDER BY ...").
    const QString& ListOrderText() const { return m_listOrder; }
    // What Load by key and Save's lookup append to their statement (empty, or " ORDER BY ...").
    const QString& KeyOrderText() const { return m_keyOrder; }
    const QString& NextKeyStatement() const { return m_nextKeySql; }
    const QString& RowWords() const { return m_rowWords; }
    KeyKind KeyKindOf() const { return m_keyKind; }
    const QString& KeyField() const { return m_keyField; }
    int KeyIndex() const;                 // 0-based position of the key field
    const FieldDef& Key() const { return m_fields[size_t(KeyIndex())]; }
    // 0-based position of the KeyWith field; -1 for a key of one column.
    int KeyWithIndex() const { return m_keyWith.isEmpty() ? -1 : IndexOf(m_keyWith); }
    // The condition that finds a row by its key: "a.[key]=?", with " AND a.[with]=?" for a
    // key of two columns.
    QString KeyCondition() const;
    // Load by key's statement: every column of the row whose key field is ?, in RowOrder.
    const QString& LoadByKeyStatement() const;
    bool NumericKey() const { return m_keyKind != KeyKind::K1; }

    int FieldCount() const { return int(m_fields.size()); }
    const FieldDef& FieldAt(int index) const { return m_fields[size_t(index)]; }   // 0-based
    const std::vector<FieldDef>& Fields() const { return m_fields; }
    const QStringList& FieldNames() const { return m_fieldNames; }
    // Each field's empty value (EmptyValue) in field order: what a fresh record holds,
    // shared by every fresh record until it changes one.
    const QList<Variant>& EmptyRow() const { return m_emptyRow; }
    // 0-based position of a field by its exact name (case included); -1 when none.
    int IndexOf(const QString& name) const;
    // Whether a field is declared Owner.
    bool HasOwnerFields() const;
    // The fields declared Required, and those declared PayAmount, in field order.
    const std::vector<int>& RequiredFields() const { return m_requiredFields; }
    const std::vector<int>& PayAmountFields() const { return m_payAmountFields; }

    // The late-binding members of the business class and of its list, built once.
    const automation::Members& BusinessMembers() const;
    const automation::Members& ListMembers() const;

private:
    QString m_className, m_tableName, m_keyField, m_listClassName, m_listSource, m_listOrder, m_keyOrder, m_nextKeySql;
    QString m_keyWith, m_rowWords;
    KeyKind m_keyKind;
    std::vector<FieldDef> m_fields;
    std::vector<int> m_requiredFields, m_payAmountFields;
    QStringList m_fieldNames;
    QList<Variant> m_emptyRow;
    mutable int m_keyIndex = -1;
    mutable QString m_loadByKey;
    mutable std::shared_ptr<automation::Members> m_businessMembers, m_listMembers;
};

// A typed column property of a declared class (the REKAMOR_* macros of BusinessObject.h):
// the field position it reads and writes and the type it converts to. Each one declares
// itself, so a test can hold every property against its class's declaration.
struct AccessorDecl {
    const TableDef& (*definition)();
    const char* name;
    int index;
    FieldType type;
};
bool DeclareAccessor(const TableDef& (*definition)(), const char* name, int index, FieldType type);
const std::vector<AccessorDecl>& DeclaredAccessors();

// The empty value of a type: "", 0, false, and for a date the value for no date (0.5).
Variant EmptyValue(FieldType type);
// The value a Null column is read as by Load and LoadList: as EmptyValue, but date 0.
Variant NullReadValue(FieldType type);
// The same for one field: Null for a time of day (TableDef::TimeOfDay).
Variant NullReadValue(const FieldDef& field);
// The platform's conversion of a value to a column's type; raises variant::VbError.
Variant ConvertTo(FieldType type, const Variant& value);

} // namespace rekamor
