/*
 * Describes a database table as an ordered list of fields plus the SQL fragments and class names
 * that go with it. A definition is built by chaining: Field appends a column, and the modifiers
 * that follow it, such as StoredAs or Required, change the last field added, so they need a
 * preceding Field call. Field names, the empty row and the index lists are kept in step with that
 * order. Lookups, the load statement and the automation members are worked out on first use and
 * then kept. Free functions at the end supply per-type values and collect accessor declarations.
 */
#include "TableDef.h"

#include <utility>

#include "automation/dispatch.h"

#include <mutex>

namespace rekamor {

// Built in BusinessObject.cpp and BusinessList.cpp.
std::shared_ptr<automation::Members> BuildBusinessMembers(const TableDef& def);
std::shared_ptr<automation::Members> BuildListMembers(const TableDef& def);

// Derives defaults that later chained calls may replace. With key field ID and table Orders, the
// list source is [Orders] and the next-key query is select max([ID]) from [Orders].
TableDef::TableDef(const QString& className, const QString& tableName, const QString& keyField, KeyKind keyKind)
    : m_className(className)
    , m_tableName(tableName)
    , m_keyField(keyField)
    , m_listClassName(className + QStringLiteral("List"))
    , m_listSource(QLatin1Char('[') + tableName + QLatin1Char(']'))
    , m_nextKeySql(QStringLiteral("select max([%1]) from [%2]").arg(keyField, tableName))
    , m_keyKind(keyKind)
{
}

// Copies the definition but not the cached load statement, key index or member tables, so a copy
// that is then changed does not inherit results computed for the original.
TableDef::TableDef(const TableDef& other)
    : m_className(other.m_className)
    , m_tableName(other.m_tableName)
    , m_keyField(other.m_keyField)
    , m_listClassName(other.m_listClassName)
    , m_listSource(other.m_listSource)
    , m_listOrder(other.m_listOrder)
    , m_keyOrder(other.m_keyOrder)
    , m_nextKeySql(other.m_nextKeySql)
    , m_keyWith(other.m_keyWith)
    , m_rowWords(other.m_rowWords)
    , m_keyKind(other.m_keyKind)
    , m_fields(other.m_fields)
    , m_requiredFields(other.m_requiredFields)
    , m_payAmountFields(other.m_payAmountFields)
    , m_fieldNames(other.m_fieldNames)
    , m_emptyRow(other.m_emptyRow)
{
}

TableDef::~TableDef() = default;

TableDef& TableDef::Field(const QString& name, FieldType type)
{
    // The field name doubles as the column name until StoredAs replaces it.
    m_fields.push_back(FieldDef{name, type, name, false, false});
    m_fieldNames.append(name);
    m_emptyRow.append(EmptyValue(type));
    m_keyIndex = -1;
    return *this;
}

TableDef& TableDef::StoredAs(const QString& column)
{
    m_fields.back().column = column;
    return *this;
}

TableDef& TableDef::FilledByDatabase()
{
    m_fields.back().databaseFilled = true;
    return *this;
}

TableDef& TableDef::Required()
{
    // The exchange yields the old flag, so a repeated call does not list the index twice. Called
    // on the third field, it records index 2.
    if (!std::exchange(m_fields.back().required, true))
        m_requiredFields.push_back(FieldCount() - 1);
    return *this;
}

TableDef& TableDef::TimeOfDay()
{
    m_fields.back().timeOfDay = true;
    // The empty row must hold null here, replacing the typed value Field appended, to agree with
    // NullReadValue for such fields.
    m_emptyRow.back() = Variant::null();
    return *this;
}

TableDef& TableDef::Owner()
{
    m_fields.back().owner = true;
    return *this;
}

bool TableDef::HasOwnerFields() const
{
    for (const FieldDef& f : m_fields)
        if (f.owner)
            return true;
    return false;
}

TableDef& TableDef::Trimmed()
{
    m_fields.back().trimmed = true;
    return *this;
}

TableDef& TableDef::PayAmount()
{
    if (!std::exchange(m_fields.back().payAmount, true))
        m_payAmountFields.push_back(FieldCount() - 1);
    return *this;
}

TableDef& TableDef::RowNamed(const QString& words)
{
    m_rowWords = words;
    return *this;
}

TableDef& TableDef::ListSource(const QString& fromText)
{
    m_listSource = fromText;
    return *this;
}

TableDef& TableDef::ListOrderBy(const QString& orderText)
{
    m_listOrder = QStringLiteral(" ORDER BY ") + orderText;
    return *this;
}

TableDef& TableDef::RowOrder(const QString& orderText)
{
    // Sets both orders, so a different list order needs ListOrderBy after this call; made before
    // it, that call is overwritten.
    m_keyOrder = m_listOrder = QStringLiteral(" ORDER BY ") + orderText;
    return *this;
}

TableDef& TableDef::ListClass(const QString& name)
{
    m_listClassName = name;
    return *this;
}

TableDef& TableDef::NextKeySql(const QString& sql)
{
    m_nextKeySql = sql;
    return *this;
}

TableDef& TableDef::KeyWith(const QString& field)
{
    m_keyWith = field;
    return *this;
}

// For key column ID and companion column Line this gives a.[ID]=? AND a.[Line]=?, so values are
// bound key first. The query using it must alias its table as a.
QString TableDef::KeyCondition() const
{
    QString condition = QStringLiteral("a.[") + Key().column + QStringLiteral("]=?");
    if (KeyWithIndex() >= 0)
        condition += QStringLiteral(" AND a.[") + FieldAt(KeyWithIndex()).column + QStringLiteral("]=?");
    return condition;
}

const QString& TableDef::LoadByKeyStatement() const
{
    // Built once, so the key column and row order must be settled before the first call.
    if (m_loadByKey.isEmpty())
        m_loadByKey = QStringLiteral("Select * From [") + m_tableName + QStringLiteral("] a WHERE a.[") + Key().column
            + QStringLiteral("]=?") + m_keyOrder;
    return m_loadByKey;
}

int TableDef::KeyIndex() const
{
    // A failed search leaves -1, which makes the next call search again.
    if (m_keyIndex < 0)
        m_keyIndex = IndexOf(m_keyField);
    return m_keyIndex;
}

int TableDef::IndexOf(const QString& name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name == name)
            return int(i);
    }
    return -1;
}

namespace {
std::mutex g_membersMutex;
}

const automation::Members& TableDef::BusinessMembers() const
{
    // The builder runs with this lock held, and the mutex is not recursive, so it must not call
    // BusinessMembers or ListMembers, which share it.
    std::lock_guard lock(g_membersMutex);
    if (!m_businessMembers)
        m_businessMembers = BuildBusinessMembers(*this);
    return *m_businessMembers;
}

const automation::Members& TableDef::ListMembers() const
{
    std::lock_guard lock(g_membersMutex);
    if (!m_listMembers)
        m_listMembers = BuildListMembers(*this);
    return *m_listMembers;
}

Variant EmptyValue(FieldType type)
{
    switch (type) {
    case FieldType::Text: return Variant(QString());
    case FieldType::Integer: return Variant(int16_t(0));
    case FieldType::Long: return Variant(int32_t(0));
    case FieldType::Single: return Variant(0.0f);
    case FieldType::Double: return Variant(0.0);
    case FieldType::Currency: return Variant(variant::Currency{});
    case FieldType::Date: return Variant(variant::Date{variant::NoDate});
    case FieldType::Boolean: return Variant(false);
    }
    return Variant();
}

Variant NullReadValue(FieldType type)
{
    // A null date read from the database becomes day 0.0, whereas a fresh row starts with NoDate;
    // other types use the same value for both.
    if (type == FieldType::Date)
        return Variant(variant::Date{0.0});
    return EmptyValue(type);
}

Variant NullReadValue(const FieldDef& field)
{
    return field.timeOfDay ? Variant::null() : NullReadValue(field.type);
}

Variant ConvertTo(FieldType type, const Variant& value)
{
    switch (type) {
    case FieldType::Text: return Variant(value.toString());
    case FieldType::Integer: return Variant(value.toInteger());
    case FieldType::Long: return Variant(value.toLong());
    case FieldType::Single: return Variant(value.toSingle());
    case FieldType::Double: return Variant(value.toDouble());
    case FieldType::Currency: return Variant(value.toCurrency());
    case FieldType::Date: return Variant(value.toDate());
    case FieldType::Boolean: return Variant(value.toBool());
    }
    return value;
}

namespace {
std::vector<AccessorDecl>& Accessors()
{
    // A function-local static is constructed on first use, so declarations made during static
    // initialisation of other source files find a live vector.
    static std::vector<AccessorDecl> all;
    return all;
}
} // namespace

bool DeclareAccessor(const TableDef& (*definition)(), const char* name, int index, FieldType type)
{
    Accessors().push_back({definition, name, index, type});
    // The constant result lets a declaration serve as the initialiser of a variable.
    return true;
}

const std::vector<AccessorDecl>& DeclaredAccessors()
{
    return Accessors();
}

} // namespace rekamor
