/*
 * Holds rows read through SQLite, or columns built in memory, and serves them as an ADO recordset
 * with a cursor, filter, sort and row editing. m_rows keeps the rows, m_view lists indexes into
 * m_rows in shown order, and m_pos is a place in m_view. An opening calls begin, then either reads
 * all the rows and builds the view, or streams them one at a time through a single kept row.
 * Writes gather in m_buffer with flags in m_changed until Update, or any move that calls
 * finishEdit, sends them to the table by row id. Filters are parsed into a tree of Condition nodes
 * that rebuildView tests against each row.
 */
#include "recordset.h"

#include <QScopeGuard>

#include "jetdate.h"

#include <QRegularExpression>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <utility>
#include <sqlite3.h>

using variant::Variant;

namespace ado {

namespace {

// Puts a table or column name in double quotes for SQL. A quote inside is doubled, so a"b becomes
// "a""b" and the name cannot end early.
QString QuoteName(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Whole numbers and doubles are the two number forms a stored value is tested for here; everything
// else valid is compared as text.
bool IsNumber(const StoredValue& v)
{
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
}

// Order of two stored values: Null first, numbers by value, text without case.
int Compare(const StoredValue& a, const StoredValue& b)
{
    // With a Null on either side the result comes from validity alone: Null against a value gives
    // 0 - 1 = -1, and two Nulls give 0, so they sort as equals.
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    // Both sides must be numbers for this branch. The number 10 against the text "9" falls through
    // to the text order, where "10" comes first.
    if (IsNumber(a) && IsNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

// Dates compare by their storage text, whatever form they were stored in.
StoredValue Comparable(const StoredValue& v, DataTypeEnum type)
{
    // Text of 19 characters is taken to be in storage form already and passes unchanged, which
    // spares the conversion for the common row. Numbers and text of other lengths in a date column
    // go on to be converted.
    if (type != adDate || !v.isValid() || (!IsNumber(v) && v.toString().size() == 19))
        return v;
    // A value that does not convert to a date is returned as it was, so it still takes part in the
    // comparison instead of raising.
    const Variant d = FromStorage(v, adDate);
    return d.type() == Variant::Type::Date ? QVariant(d.toStorageDateText()) : v;
}

// The one error for filter and sort texts that cannot be understood. Being noreturn, it lets the
// parser go on after a failed check without a dummy result.
[[noreturn]] void BadFilter()
{
    RaiseAdo(ErrInvalidArgument, SourceRecordset);
}

} // namespace

// ---- Field / Fields ----

QString Field::Name() const { return m_rs->columns()[size_t(m_index)].name; }
int Field::Type() const { return m_rs->columns()[size_t(m_index)].type.type; }
int Field::DefinedSize() const { return m_rs->columns()[size_t(m_index)].type.definedSize; }

// The stored form is turned into a Variant by the column's declared type at each call. While an
// edit is pending, the stored value comes from the edit buffer, so a caller reads back what it has
// just set.
Variant Field::Value() const
{
    return FromStorage(m_rs->stored(m_index), m_rs->columns()[size_t(m_index)].type.type);
}

void Field::setValue(const Variant& value)
{
    m_rs->setStored(m_index, value);
}

int Fields::Count() const { return int(m_rs->columns().size()); }

// The Field made here holds the recordset and an index, not a value. It therefore follows the
// cursor: one Field taken before a loop gives the value of each row moved to.
Field Fields::Item(int index) const
{
    if (index < 0 || index >= Count())
        RaiseAdo(ErrItemNotFound, SourceRecordset);
    return Field(m_rs, index);
}

int Fields::IndexOf(const QString& name) const
{
    return m_rs->columnIndex(name);
}

Field Fields::Item(const QString& name) const
{
    const int index = m_rs->columnIndex(name);
    if (index < 0)
        RaiseAdo(ErrItemNotFound, SourceRecordset);
    return Field(m_rs, index);
}

// Adds a column to a recordset that has no source. The column set is shared and constant, so the
// columns are copied, extended and put in a new set, and anyone holding the old set keeps it
// unchanged.
void Fields::Append(const QString& name, DataTypeEnum type, int definedSize, int)
{
    if (m_rs->m_open)
        RaiseAdo(ErrObjectOpen, SourceRecordset);
    std::vector<ColumnInfo> columns;
    // Columns are carried over only from earlier Append calls. If the current set came from a
    // query, the list starts empty and the recordset becomes a fabricated one.
    if (m_rs->m_fabricated)
        columns = m_rs->columns().columns();
    m_rs->m_fabricated = true;
    const bool text = type == adVarWChar || type == adLongVarWChar;
    // A size of zero or less is replaced by the size of a column with no declared type. The last
    // member is true only for the two text types with a positive size.
    ColumnType ct{type, definedSize > 0 ? definedSize : TypeFromDeclared(nullptr).definedSize, text && definedSize > 0};
    columns.push_back({name, ct, name});
    m_rs->m_columnSet = std::make_shared<const ColumnSet>(std::move(columns));
}

// ---- filter ----

struct Recordset::Condition {
    // And and Or use left and right; Compare uses column, op and value; Like uses column and
    // pattern. The default kind is Compare, so the parser sets kind only for the others.
    enum Kind { And, Or, Compare, Like } kind = Compare;
    std::shared_ptr<Condition> left, right;
    int column = -1;
    QString op;
    StoredValue value;
    QRegularExpression pattern;

    // Tests one row by walking the tree, stopping at the left side when it settles the answer. The
    // column indexes were checked when the filter was parsed, so they are used here without a
    // test.
    bool matches(const Recordset& rs, const Row& row) const
    {
        switch (kind) {
        case And:
            return left->matches(rs, row) && right->matches(rs, row);
        case Or:
            return left->matches(rs, row) || right->matches(rs, row);
        case Like: {
            const StoredValue& v = row.values[size_t(column)];
            // Null matches no pattern, not even a lone *. Other values are matched as the text of
            // their stored form.
            return v.isValid() && pattern.match(v.toString()).hasMatch();
        }
        case Compare:
            break;
        }
        const StoredValue v = Comparable(row.values[size_t(column)], rs.columns()[size_t(column)].type.type);
        // A Null literal makes this a test for Null: "= null" takes rows without a value, "<>
        // null" rows with one.
        if (!value.isValid())
            return op == QLatin1String("=") ? !v.isValid() : (op == QLatin1String("<>") && v.isValid());
        // A Null in the row fails every comparison with a real literal, including <>. With the
        // filter Qty <> 5, a row whose Qty is Null is left out.
        if (!v.isValid())
            return false;
        const int c = ado::Compare(v, value);
        if (op == QLatin1String("="))
            return c == 0;
        if (op == QLatin1String("<>"))
            return c != 0;
        if (op == QLatin1String("<"))
            return c < 0;
        if (op == QLatin1String(">"))
            return c > 0;
        if (op == QLatin1String("<="))
            return c <= 0;
        // Only >= is left here, as the parser admits just the six operators.
        return c >= 0;
    }
};

namespace {

// Recursive descent over the tokens of a filter: parseOr calls parseAnd, which calls parseFactor,
// which goes back to parseOr inside brackets. The recordset is reached only through the two
// functions passed in, for a column's index and its type, and the node type comes as a template
// argument.
class FilterParser {
public:
    FilterParser(const std::vector<jet::Token>& tokens, std::function<int(const QString&)> column,
                 std::function<DataTypeEnum(int)> type)
        : m_column(std::move(column)), m_type(std::move(type))
    {
        // Spaces are dropped once here, so the parsing methods can look at the next token
        // directly. m_tokens does not change afterwards, which keeps the references that next()
        // gives out valid.
        for (const jet::Token& t : tokens)
            if (t.kind != jet::TokenKind::Space)
                m_tokens.push_back(t);
    }

    // The whole text must be used up. In "A = 1 B = 2" the parse ends after the 1, and the tokens
    // left over raise an error rather than being ignored.
    template <class C>
    std::shared_ptr<C> parse()
    {
        auto c = parseOr<C>();
        if (m_pos != m_tokens.size())
            BadFilter();
        return c;
    }

private:
    // Looks without moving on, and is false at the end of the tokens. Only a token of kind Word
    // counts, so a string literal 'and' is not taken for the operator.
    bool isWord(const char* w) const
    {
        return m_pos < m_tokens.size() && m_tokens[m_pos].kind == jet::TokenKind::Word
            && m_tokens[m_pos].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    // Takes a token and moves past it. A filter that stops short, such as "A =", ends here with an
    // error, so callers need no end check of their own.
    const jet::Token& next()
    {
        if (m_pos >= m_tokens.size())
            BadFilter();
        return m_tokens[m_pos++];
    }

    // operand (word operand)*, joined from the left.
    template <class C, class F>
    std::shared_ptr<C> chain(const char* word, typename C::Kind kind, F operand)
    {
        auto c = operand();
        while (isWord(word)) {
            ++m_pos;
            auto joined = std::make_shared<C>();
            joined->kind = kind;
            joined->left = std::move(c);
            joined->right = operand();
            c = std::move(joined);
        }
        return c;
    }

    // Or is the outer level and thus binds weaker than And: "a or b and c" becomes Or(a, And(b,
    // c)).
    template <class C>
    std::shared_ptr<C> parseOr()
    {
        return chain<C>("or", C::Or, [this] { return parseAnd<C>(); });
    }

    template <class C>
    std::shared_ptr<C> parseAnd()
    {
        return chain<C>("and", C::And, [this] { return parseFactor<C>(); });
    }

    // Reads a bracketed group or one comparison: a field name, then LIKE with a string, or an
    // operator with a literal.
    template <class C>
    std::shared_ptr<C> parseFactor()
    {
        if (m_pos < m_tokens.size() && m_tokens[m_pos].kind == jet::TokenKind::Open) {
            ++m_pos;
            auto c = parseOr<C>();
            if (next().kind != jet::TokenKind::Close)
                BadFilter();
            return c;
        }
        const jet::Token& name = next();
        if (name.kind != jet::TokenKind::Word && name.kind != jet::TokenKind::Name)
            BadFilter();
        auto c = std::make_shared<C>();
        // The name is resolved to an index now, so an unknown field raises when the filter is set
        // and not while rows are being tested. The column's type then decides how the literal is
        // read.
        c->column = m_column(name.value);
        if (c->column < 0)
            RaiseAdo(ErrItemNotFound, SourceRecordset);
        const DataTypeEnum type = m_type(c->column);
        if (isWord("like")) {
            ++m_pos;
            const jet::Token& v = next();
            if (v.kind != jet::TokenKind::String)
                BadFilter();
            QString re;
            // Both * and % stand for any run of characters; every other character is escaped and
            // matches itself. The pattern is anchored, so 'Sm*th' becomes Sm.*th and takes "smith"
            // but not "Smithson".
            for (const QChar ch : v.value)
                re += ch == QLatin1Char('*') || ch == QLatin1Char('%') ? QStringLiteral(".*") : QRegularExpression::escape(QString(ch));
            c->kind = C::Like;
            c->pattern = QRegularExpression(QRegularExpression::anchoredPattern(re), QRegularExpression::CaseInsensitiveOption);
            return c;
        }
        const jet::Token& op = next();
        static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                        QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">=")};
        if (op.kind != jet::TokenKind::Op || !ops.contains(op.text))
            BadFilter();
        c->op = op.text;
        c->value = value(type);
        // Null has no order, so "< null" and the like are refused here. Condition::matches relies
        // on this and handles only = and <> for a Null literal.
        if (!c->value.isValid() && c->op != QLatin1String("=") && c->op != QLatin1String("<>"))
            BadFilter();
        return c;
    }

    // The literal, in the form rows of this field type hold.
    StoredValue value(DataTypeEnum type)
    {
        bool negative = false;
        // The minus sign is a token of its own, so -5 arrives as "-" and then 5, and the sign is
        // put back when the number is made.
        if (m_pos < m_tokens.size() && m_tokens[m_pos].text == QLatin1String("-")) {
            negative = true;
            ++m_pos;
        }
        const jet::Token& t = next();
        // An invalid StoredValue stands for Null. A minus before the word skips this branch, and
        // "-null" ends in an error further down.
        if (t.kind == jet::TokenKind::Word && t.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0 && !negative)
            return {};
        // Decides whether a quoted literal is read as a number. adEmpty is left out, so a column
        // without a known type compares with a string as text and with a number as a number.
        const bool numeric = type != adEmpty && type != adDate && type != adVarWChar && type != adLongVarWChar;
        // A date literal's value is taken as it is, and a string must parse as a date and is
        // rewritten to storage text. Both then have the form that Comparable gives the row's side.
        // Any other literal for a date column raises.
        if (type == adDate) {
            jet::DateTimeParts parts;
            if (t.kind == jet::TokenKind::DateLit)
                return QVariant(t.value);
            if (t.kind != jet::TokenKind::String || !jet::ParseDateText(t.value, &parts))
                BadFilter();
            return QVariant(jet::StorageText(parts));
        }
        // Truth values become numbers, -1 for true and 0 for false, to be compared by value with
        // what the row holds.
        if (t.kind == jet::TokenKind::Word && (t.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                                               || t.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0))
            return QVariant(double(t.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? -1 : 0));
        // For a number column a quoted literal works like a bare one: Qty > '5' compares with 5.0.
        // Text that does not convert raises.
        if (t.kind == jet::TokenKind::Number || (numeric && t.kind == jet::TokenKind::String)) {
            bool ok = false;
            const double d = (t.kind == jet::TokenKind::Number ? t.text : t.value).trimmed().toDouble(&ok);
            if (!ok)
                BadFilter();
            // A bare number against a text column keeps its written form, so 007 is compared as
            // "007" and not as 7.
            if (!numeric && type != adEmpty)
                return QVariant(t.text);
            return QVariant(negative ? -d : d);
        }
        if (t.kind == jet::TokenKind::String || t.kind == jet::TokenKind::DateLit)
            return QVariant(t.value);
        BadFilter();
    }

    std::vector<jet::Token> m_tokens;
    size_t m_pos = 0;
    std::function<int(const QString&)> m_column;
    std::function<DataTypeEnum(int)> m_type;
};

} // namespace

// ---- Recordset ----

Recordset::Recordset() : m_fieldsObject(this) {}

// A stream still running holds a statement taken out of the connection, which has to be handed
// back or finalized before the object goes.
Recordset::~Recordset()
{
    endStream();
}

void Recordset::requireOpen() const
{
    if (!m_open)
        RaiseAdo(ErrObjectClosed, SourceRecordset);
}

// Guards the calls that need more than the current row. A stream keeps just one row, so there is
// nothing to go back to, sort or filter.
void Recordset::requireScrollable() const
{
    requireOpen();
    if (m_streaming)
        RaiseAdo(ErrIllegalOperation, SourceRecordset);
}

// Writing needs a lock type other than read-only and somewhere to write: either the recordset's
// own rows, when fabricated, or a table. readRows takes m_table from the prepared statement, and
// it is empty when no table was given.
void Recordset::requireUpdatable() const
{
    requireOpen();
    if (m_lockType == adLockReadOnly || (!m_fabricated && m_table.isEmpty()))
        RaiseAdo(ErrNotUpdatable, SourceRecordset);
}

// m_connection is a plain pointer and says nothing about whether the connection still exists. The
// expiring token from openToken does, so it is tested before the pointer is used.
Connection& Recordset::connection() const
{
    if (!m_connection || m_connectionOpen.expired())
        RaiseAdo(ErrConnectionUnusable, SourceRecordset);
    return *m_connection;
}

// Before any opening, and after closing a recordset that had a source, there is no set. The shared
// empty one stands in, so callers can ask for a count or look up a name without a null test.
const ColumnSet& Recordset::columns() const
{
    static const ColumnSet none{{}};
    return m_columnSet ? *m_columnSet : none;
}

int Recordset::columnIndex(const QString& name) const
{
    return columns().indexOf(name);
}

// What every opening with a source starts with.
void Recordset::begin(const QString& source, Connection& conn, const Parameters& params, int cursorType, int lockType)
{
    // Checked before anything is changed, so a second opening leaves the open recordset as it was.
    if (m_open)
        RaiseAdo(ErrObjectOpen, SourceRecordset);
    conn.beginOperation(SourceRecordset);
    m_connection = &conn;
    m_connectionOpen = conn.openToken();
    m_source = source;
    m_params = params;
    m_cursorType = cursorType;
    m_lockType = lockType;
    m_fabricated = false;
    m_streaming = false;
    m_columnsWhenRead = false;
    // An old filter or sort names columns of the previous source. Left in place, it would be
    // applied by rebuildView to rows with other columns.
    m_filter.clear();
    m_sort.clear();
    m_condition.reset();
}

void Recordset::Open(const QString& source, Connection& conn, CursorTypeEnum cursorType, LockTypeEnum lockType, int,
                     const Parameters& params)
{
    begin(source, conn, params, cursorType == adOpenUnspecified ? adOpenForwardOnly : cursorType,
          lockType == adLockUnspecified ? adLockReadOnly : lockType);
    // The last argument is true for any lock type but read-only. A table in the result means that
    // the statement's first column is the row id needed for later writes.
    Connection::Prepared p = conn.prepare(source, params, m_lockType != adLockReadOnly);
    readRows(p);
    // Set only once the rows are in, so a failure while preparing or reading leaves the recordset
    // closed.
    m_open = true;
    rebuildView();
}

// Opens a read-only stream: rows are fetched one by one by MoveNext. With columnsWhenRead, a
// column is taken from the statement only when asked for, which spares converting columns nobody
// reads.
void Recordset::OpenForward(const QString& source, Connection& conn, const Parameters& params, bool columnsWhenRead)
{
    begin(source, conn, params, adOpenForwardOnly, adLockReadOnly);
    m_table.clear();
    m_edit = EditMode::None;
    // One Row serves for the whole stream. Each step overwrites it, so a reference to a value in
    // it shows the next row's data after MoveNext.
    m_rows.assign(1, Row{});
    m_stream = conn.takeOut(source, params);
    m_streaming = true;
    m_columnsWhenRead = columnsWhenRead;
    try {
        // As for Open, the columns are taken after the first step.
        std::shared_ptr<const ColumnSet> columns;
        readNext(m_stream.stmt, &columns);
        m_columnSet = std::move(columns);
    } catch (...) {
        // The statement was taken out before the first step, so a failing step must give it back
        // here. m_open is still false, and Close would refuse to run.
        endStream();
        m_rows.clear();
        m_view.clear();
        throw;
    }
    m_open = true;
}

// The next row of the statement into the one row kept; at the end, Eof and the statement
// given back.
bool Recordset::readNext(sqlite3_stmt* st, std::shared_ptr<const ColumnSet>* columns)
{
    // The step makes the values of the previous row in the statement invalid. With columns read
    // when asked for, what was not read before this point is gone.
    const bool more = m_connection->step(st, m_source);
    if (columns)
        *columns = m_connection->columnsOf(st, QString());
    if (!more) {
        // An empty view with position 0 makes both Eof and Bof true, and a further MoveNext
        // raises.
        m_view.clear();
        m_pos = 0;
        endStream();
        return false;
    }
    std::vector<StoredValue>& values = m_rows.front().values;
    if (m_columnsWhenRead && !columns && m_view.size() == 1) {
        // A next row of columns read when asked for: the row kept is sized and placed
        // already (a running statement keeps its columns), only its columns become unread.
        if (++m_rowNumber == 0) {
            // Only when the row counter wraps round to 0. The stamps are cleared and counting
            // restarts at 1, so that a stamp left from long ago cannot equal a new row's number; 0
            // stays free to mean unread.
            std::fill(m_columnRead.begin(), m_columnRead.end(), 0);
            m_rowNumber = 1;
        }
        m_pos = 0;
        return true;
    }
    const int n = sqlite3_column_count(st);
    values.resize(size_t(n));
    if (m_columnsWhenRead) {
        // Stamps of the same width are kept from an earlier stream. They do no harm, as the row
        // number goes on counting up and none of them equals the new one.
        if (m_columnRead.size() != size_t(n))
            m_columnRead.assign(size_t(n), 0);
        if (++m_rowNumber == 0) {
            std::fill(m_columnRead.begin(), m_columnRead.end(), 0);
            m_rowNumber = 1;
        }
    } else {
        for (int c = 0; c < n; ++c)
            ReadColumnInto(st, c, values[size_t(c)]);
    }
    m_view.assign(1, 0);
    m_pos = 0;
    return true;
}

void Recordset::endStream()
{
    // Makes the call repeatable: the stream is cleared at the end, so the second call from Close
    // or the destructor after Eof does nothing.
    if (!m_stream.stmt)
        return;
    // With the connection still open the statement returns to it. Once the token has expired the
    // connection cannot be called, so the statement is finalized directly.
    if (m_connection && !m_connectionOpen.expired())
        m_connection->giveBack(m_stream);
    else
        sqlite3_finalize(m_stream.stmt);
    m_stream = {};
}

void Recordset::readRows(Connection::Prepared& p)
{
    sqlite3_stmt* st = p.stmt;
    // When the statement has a table, its column 0 is the row id and not a field. Fields then
    // start at column 1, so field 0 of a row is read from statement column 1.
    const bool withRowid = !p.table.isEmpty();
    const int first = withRowid ? 1 : 0;
    // The first step comes before the columns are taken: a statement whose table another
    // program changed is prepared again by it, with the table's columns of now.
    bool more = m_connection->step(st, m_source);
    std::shared_ptr<const ColumnSet> columns = m_connection->columnsOf(st, p.table);
    const int n = int(columns->size()) + first;
    // Rows gather in a local list and the members are replaced only after the last step. If
    // reading fails halfway in Requery, the earlier rows and columns are still in place.
    std::vector<Row> rows;
    for (; more; more = m_connection->step(st, m_source)) {
        Row r;
        r.rowid = withRowid ? sqlite3_column_int64(st, 0) : 0;
        r.values.reserve(size_t(n - first));
        for (int c = first; c < n; ++c)
            r.values.push_back(ReadColumn(st, c));
        rows.push_back(std::move(r));
    }
    // Ends the run of the statement, so that it no longer holds its read on the database. All
    // values have been copied into rows by now.
    sqlite3_reset(st);
    m_columnSet = std::move(columns);
    m_rows = std::move(rows);
    m_table = p.table;
    m_edit = EditMode::None;
}

// Opens a recordset built with Fields::Append. It starts without rows and without a connection,
// and its lock type lets requireUpdatable pass, so rows can be added right away.
void Recordset::Open()
{
    if (m_open)
        RaiseAdo(ErrObjectOpen, SourceRecordset);
    if (!m_fabricated || columns().size() == 0)
        RaiseAdo(ErrConnectionUnusable, SourceRecordset);
    m_connection = nullptr;
    m_rows.clear();
    m_lockType = adLockBatchOptimistic;
    m_cursorType = adOpenStatic;
    m_open = true;
    m_edit = EditMode::None;
    m_filter.clear();
    m_sort.clear();
    m_condition.reset();
    rebuildView();
}

// A pending edit is dropped here, not written, unlike in the moves. The columns of a fabricated
// recordset survive, so it can be opened again, empty, without repeating the Append calls.
void Recordset::Close()
{
    requireOpen();
    endStream();
    m_streaming = false;
    m_columnsWhenRead = false;
    m_open = false;
    m_rows.clear();
    m_view.clear();
    m_edit = EditMode::None;
    if (!m_fabricated)
        m_columnSet.reset();
}

// Runs the same source and parameters again. Pending edits are discarded by readRows, while filter
// and sort stay and are applied to the new rows by rebuildView. A fabricated recordset has no
// source to run and is left alone.
void Recordset::Requery()
{
    requireScrollable();
    if (m_fabricated)
        return;
    Connection& conn = connection();
    conn.beginOperation(SourceRecordset);
    Connection::Prepared p = conn.prepare(m_source, m_params, m_lockType != adLockReadOnly);
    readRows(p);
    rebuildView();
}

// ---- position ----

bool Recordset::Eof() const
{
    requireOpen();
    return m_pos >= long(m_view.size());
}

// An empty view counts as both Bof and Eof, whatever the position.
bool Recordset::Bof() const
{
    requireOpen();
    return m_pos < 0 || m_view.empty();
}

long Recordset::RecordCount() const
{
    requireOpen();
    // The length of a stream is not known until its end, so -1 is given.
    if (m_streaming)
        return -1;
    // A deleted row keeps its place in the view until the next rebuild, so it has to be left out
    // of the count.
    return long(std::count_if(m_view.begin(), m_view.end(), [&](int r) { return !m_rows[size_t(r)].deleted; }));
}

long Recordset::AbsolutePosition() const
{
    requireOpen();
    if (m_pos < 0 || m_pos >= long(m_view.size()))
        return -1;
    // Counts from 1 over the rows not deleted, up to and including the current one. With four rows
    // in the view, the second deleted and m_pos at 2, the result is 2.
    return long(std::count_if(m_view.begin(), m_view.begin() + m_pos + 1, [&](int r) { return !m_rows[size_t(r)].deleted; }));
}

void Recordset::moveTo(long position)
{
    m_pos = position;
}

// A pending edit is written first, which can lengthen the view by a new row. If every row is
// deleted, the walk ends at the view's size, which is Eof.
void Recordset::MoveFirst()
{
    requireScrollable();
    finishEdit();
    long p = 0;
    while (p < long(m_view.size()) && m_rows[size_t(m_view[size_t(p)])].deleted)
        ++p;
    moveTo(p);
}

void Recordset::MoveLast()
{
    requireScrollable();
    finishEdit();
    long p = long(m_view.size()) - 1;
    while (p >= 0 && m_rows[size_t(m_view[size_t(p)])].deleted)
        --p;
    // When no row is left, the position goes past the end rather than to -1, so MoveLast ends at
    // Eof just as MoveFirst does.
    moveTo(p < 0 ? long(m_view.size()) : p);
}

void Recordset::MoveNext()
{
    requireOpen();
    // Done before the end test, since inserting a new row puts the position on it. MoveNext after
    // AddNew thus stores the row and then steps past it to Eof.
    finishEdit();
    if (m_pos >= long(m_view.size()))
        RaiseAdo(ErrNoCurrentRecord, SourceRecordset);
    if (m_streaming) {
        readNext(m_stream.stmt, nullptr);
        return;
    }
    long p = m_pos + 1;
    while (p < long(m_view.size()) && m_rows[size_t(m_view[size_t(p)])].deleted)
        ++p;
    moveTo(p);
}

void Recordset::MovePrevious()
{
    requireScrollable();
    finishEdit();
    if (Bof())
        RaiseAdo(ErrNoCurrentRecord, SourceRecordset);
    // From Eof the position equals the view's size, so the step back lands on the last row. With
    // no earlier row the walk ends at -1, which is Bof and raises on the next MovePrevious.
    long p = std::min(m_pos, long(m_view.size())) - 1;
    while (p >= 0 && m_rows[size_t(m_view[size_t(p)])].deleted)
        --p;
    moveTo(p);
}

Recordset::Row* Recordset::currentRow()
{
    return const_cast<Row*>(std::as_const(*this).currentRow());
}

// A deleted row gives no current record although the position still stands on it. The caller has
// to move before reading again.
const Recordset::Row* Recordset::currentRow() const
{
    if (m_pos < 0 || m_pos >= long(m_view.size()))
        return nullptr;
    const Row& r = m_rows[size_t(m_view[size_t(m_pos)])];
    return r.deleted ? nullptr : &r;
}

// ---- values ----

const StoredValue& Recordset::stored(int column) const
{
    requireOpen();
    // During an edit the buffer answers, so written values are seen before Update. After AddNew
    // this also works with an empty view, where there is no current row at all.
    if (m_edit != EditMode::None)
        return m_buffer.values[size_t(column)];
    const Row* row = currentRow();
    if (!row)
        RaiseAdo(ErrNoCurrentRecord, SourceRecordset);
    if (m_columnsWhenRead)
        return streamed(*row, column);
    return row->values[size_t(column)];
}

// Fills a column of the kept row at its first reading and stamps it with the row number, so a
// second reading finds the stamp equal and skips the engine. The const_cast is for this cache
// alone.
const StoredValue& Recordset::streamed(const Row& row, int column) const
{
    StoredValue& value = const_cast<Row&>(row).values[size_t(column)];
    if (m_columnRead[size_t(column)] != m_rowNumber) {
        ReadColumnInto(m_stream.stmt, column, value);
        m_columnRead[size_t(column)] = m_rowNumber;
    }
    return value;
}

// The engine's type of a column of the current row not read yet, when the row's columns
// come as read; -1 when it is to be taken from the row as stored.
int Recordset::unreadColumnType(int position) const
{
    requireOpen();
    // SQLite's type codes are all positive, so -1 cannot be mistaken for one.
    if (!m_columnsWhenRead || !currentRow() || m_columnRead[size_t(position)] == m_rowNumber)
        return -1;
    return sqlite3_column_type(m_stream.stmt, position);
}

// Gives false, with text untouched, when the value is Null or not text. The short way does not
// fill the kept row, and a closed recordset or a missing row falls through to stored(), which
// raises.
bool Recordset::ReadText(int position, QString* text) const
{
    // A column not read yet is taken from the engine's value of it: its type, text and
    // length asked of the one value the statement holds (the statement is this thread's).
    if (m_open && m_columnsWhenRead && m_stream.stmt && !m_view.empty() && m_columnRead[size_t(position)] != m_rowNumber) {
        sqlite3_value* value = sqlite3_column_value(m_stream.stmt, position);
        if (sqlite3_value_type(value) != SQLITE_TEXT)
            return false;
        // The text is asked for before its length, because the byte count must be that of the
        // UTF-8 form this call yields.
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
        *text = QString::fromUtf8(p, sqlite3_value_bytes(value));
        return true;
    }
    const StoredValue& v = stored(position);
    if (v.typeId() != QMetaType::QString)
        return false;
    *text = *static_cast<const QString*>(v.constData());
    return true;
}

// Succeeds only for a value held as a whole number. The type is tested first, as SQLite would
// otherwise convert: the text "12" or the double 3.5 gives false here, not 12 or 3.
bool Recordset::ReadWholeNumber(int position, qint64* number) const
{
    if (const int type = unreadColumnType(position); type >= 0) {
        if (type != SQLITE_INTEGER)
            return false;
        *number = sqlite3_column_int64(m_stream.stmt, position);
        return true;
    }
    const StoredValue& v = stored(position);
    if (v.typeId() != QMetaType::LongLong)
        return false;
    *number = *static_cast<const qint64*>(v.constData());
    return true;
}

bool Recordset::ReadsNull(int position) const
{
    if (const int type = unreadColumnType(position); type >= 0)
        return type == SQLITE_NULL;
    return !stored(position).isValid();
}

// Serves only columns declared double or single and gives false for all others, even if they hold
// a number. Whole numbers are accepted, since a value like 3 may be stored as an integer in such a
// column.
bool Recordset::ReadNumber(int position, double* number) const
{
    const DataTypeEnum declared = columns()[size_t(position)].type.type;
    if (declared != adDouble && declared != adSingle)
        return false;
    double d = 0;
    if (const int type = unreadColumnType(position); type >= 0) {
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
            return false;
        d = sqlite3_column_double(m_stream.stmt, position);
    } else {
        const StoredValue& v = stored(position);
        if (v.typeId() == QMetaType::LongLong)
            d = double(*static_cast<const qint64*>(v.constData()));
        else if (v.typeId() == QMetaType::Double)
            d = *static_cast<const double*>(v.constData());
        else
            return false;
    }
    if (declared == adSingle) {
        // A column of singles mostly holds a few values again and again (hours): the last
        // one's decimal is kept.
        thread_local uint32_t lastBits = 0x7fc00001u;   // a NaN no single converts to
        thread_local double lastDecimal = 0;
        const float single = float(d);
        // The bit patterns are compared, not the values: 0.0 and -0.0 are equal as floats but get
        // their own conversion. The memory is shared by all recordsets of the thread, which works
        // because the result depends on the bits alone.
        if (const uint32_t bits = std::bit_cast<uint32_t>(single); bits != lastBits) {
            lastDecimal = variant::SingleToDouble(single);
            lastBits = bits;
        }
        d = lastDecimal;
    }
    *number = d;
    return true;
}

void Recordset::setStored(int column, const Variant& value)
{
    requireUpdatable();
    const ColumnSet& cols = columns();
    // An empty origin means the field has no column in the table behind it, so there would be
    // nothing to name in the UPDATE or INSERT.
    if (!m_fabricated && cols[size_t(column)].origin.isEmpty())
        RaiseAdo(ErrNotUpdatable, SourceRecordset);
    // Converted before the edit begins. If the value is refused, or there is no current row, no
    // edit is left pending.
    StoredValue stored = ToStorage(value, cols[size_t(column)].type);
    if (m_edit == EditMode::None) {
        const Row* row = currentRow();
        if (!row)
            RaiseAdo(ErrNoCurrentRecord, SourceRecordset);
        // The first write copies the whole row. The row in m_rows keeps the values as read, which
        // updateRow needs for its check against the table.
        m_buffer = *row;
        m_changed.assign(cols.size(), false);
        m_edit = EditMode::Edit;
    }
    m_buffer.values[size_t(column)] = std::move(stored);
    m_changed[size_t(column)] = true;
}

// ---- writing ----

void Recordset::AddNew()
{
    requireUpdatable();
    // An edit or new row still pending is written first; starting over without this would lose it.
    finishEdit();
    m_buffer = Row{};
    m_buffer.values.assign(columns().size(), StoredValue());
    // A column nobody sets stays unmarked and is left out of the INSERT, so the table's own
    // default or counter fills it. Setting a column to Null marks it and writes Null.
    m_changed.assign(columns().size(), false);
    m_edit = EditMode::Add;
}

void Recordset::finishEdit()
{
    if (m_edit != EditMode::None)
        Update();
}

void Recordset::CancelUpdate()
{
    requireOpen();
    m_edit = EditMode::None;
}

void Recordset::Update()
{
    requireOpen();
    if (m_edit == EditMode::Add)
        insertRow();
    else if (m_edit == EditMode::Edit)
        updateRow();
    // Reached only when the write went through. If it raises, mode and buffer stay, so the caller
    // can correct the values and call Update again, or drop them with CancelUpdate.
    m_edit = EditMode::None;
}

// The columns written since AddNew or the start of the edit, in field order.
std::vector<size_t> Recordset::changedColumns() const
{
    std::vector<size_t> written;
    const size_t count = columns().size();
    written.reserve(count);
    for (size_t c = 0; c < count; ++c)
        if (m_changed[c])
            written.push_back(c);
    // The ascending order matters: the SQL texts kept under a key name the columns in this order,
    // and the values are bound by walking the same list.
    return written;
}

// The columns written, one character each ('1' written, '0' not), for the texts kept per set.
QByteArray Recordset::writtenKey() const
{
    QByteArray key(qsizetype(m_changed.size()), '0');
    for (size_t c = 0; c < m_changed.size(); ++c)
        if (m_changed[c])
            key[qsizetype(c)] = '1';
    // With three columns, the first and third written, this gives "101 ". The blank parts the
    // marks from the table name that follows.
    return key + ' ';
}

// The answer is kept as a text of the column set, "1" for yes and empty for no. If the metadata
// cannot be had the answer is no, and ReadBack then takes the longer way with a SELECT.
bool IsRowidCounter(Connection& conn, const ColumnSet& columns, const QString& table, int at)
{
    return !columns.writeText("rowid counter " + QByteArray::number(at) + ' ' + table.toUtf8(), [&] {
        int primaryKey = 0, autoincrement = 0;
        const bool known = sqlite3_table_column_metadata(conn.handle(), nullptr, table.toUtf8().constData(),
                                                         columns[size_t(at)].origin.toUtf8().constData(), nullptr, nullptr,
                                                         nullptr, &primaryKey, &autoincrement)
            == SQLITE_OK;
        return known && primaryKey && autoincrement ? QStringLiteral("1") : QString();
    }).isEmpty();
}

// Builds the INSERT for one choice of columns. For columns A, B, C with the first and third
// written, the key holds 101 and the text is INSERT INTO "T" ("A","C") VALUES (?,?). The reference
// returned is to the text kept in the column set.
const QString& InsertText(const ColumnSet& columns, const QString& table, const std::vector<size_t>& written)
{
    QByteArray key(qsizetype(columns.size()), '0');
    for (size_t c : written)
        key[qsizetype(c)] = '1';
    return columns.writeText("insert " + key + ' ' + table.toUtf8(), [&] {
        QStringList names, marks;
        for (size_t c : written) {
            names << QuoteName(columns[c].origin);
            marks << QStringLiteral("?");
        }
        // SQLite does not accept an empty column list, so a row with nothing set needs the DEFAULT
        // VALUES form.
        return names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteName(table))
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(QuoteName(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    });
}

namespace {

// Steps an insert bound by `bind` and gives the row id the engine gave its row.
template <class Bind>
qint64 StepInsert(Connection& conn, sqlite3_stmt* st, const QString& sql, Bind bind)
{
    bind(st);
    conn.step(st, sql);
    sqlite3_reset(st);
    // The row id is that of the connection's latest insert, so it is read before anything else can
    // insert on the connection.
    return sqlite3_last_insert_rowid(conn.handle());
}

} // namespace

// values holds one entry for each column and is indexed through written, unlike in InsertValues,
// where the two lists run side by side.
qint64 InsertRow(Connection& conn, const ColumnSet& columns, const QString& table, const std::vector<size_t>& written,
                 const std::vector<StoredValue>& values)
{
    const QString& sql = InsertText(columns, table, written);
    return StepInsert(conn, conn.prepareNative(sql), sql, [&](sqlite3_stmt* st) {
        for (size_t i = 0; i < written.size(); ++i)
            BindStored(st, int(i) + 1, values[written[i]]);
    });
}

// Inserts from Variants without a recordset row. sql must be the text for the same written list,
// in the same order, and values[i] belongs to column written[i]. Keeping the statement in kept
// spares looking it up for each row of a long run.
qint64 InsertValues(Connection& conn, const ColumnSet& columns, const QString& sql, KeptStatement& kept,
                    const std::vector<size_t>& written, const std::vector<const variant::Variant*>& values,
                    bool* reprepared)
{
    // The texts bound, held until the insert has run: kept from insert to insert on the
    // thread, so their room is made once (one of their own for an insert made meanwhile).
    thread_local std::vector<QByteArray> keptTexts;
    thread_local bool inUse = false;
    // An insert that starts while another is under way on this thread finds true here and uses its
    // own texts, so it cannot overwrite bytes the outer one has bound. The guard puts the earlier
    // value back, so the flag stays true until the outer insert ends.
    const bool another = std::exchange(inUse, true);
    const auto release = qScopeGuard([another] { inUse = another; });
    std::vector<QByteArray> ownTexts;
    std::vector<QByteArray>& texts = another ? ownTexts : keptTexts;
    // Grown before the first bind and never shrunk here, so no element moves while its bytes are
    // in use.
    if (texts.size() < written.size())
        texts.resize(written.size());
    sqlite3_stmt* const statement = conn.prepareNative(sql, kept);
    // The counter is read without being reset, and the difference after the insert shows whether
    // SQLite had to prepare the statement again, as it does after a change of the schema.
    const int prepared = reprepared ? sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0) : 0;
    // Runs on each way out from here, so the caller learns of a new preparation even when the
    // insert raises.
    const auto tell = qScopeGuard([&] {
        if (reprepared)
            *reprepared = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0) != prepared;
    });
    return StepInsert(conn, statement, sql, [&](sqlite3_stmt* st) {
        for (size_t i = 0; i < written.size(); ++i)
            BindAsStored(st, int(i) + 1, *values[i], columns[written[i]].type, texts[i]);
    });
}

// Gives the value a column holds after an insert, such as a counter or default filled in by the
// table. If no row has that id, the result is Null.
StoredValue ReadBack(Connection& conn, const ColumnSet& columns, const QString& table, int at, qint64 rowid)
{
    // A counter that is the row id (AUTOINCREMENT is allowed only on the INTEGER PRIMARY
    // KEY, which names the row id) is the id just given: nothing to read back.
    if (IsRowidCounter(conn, columns, table, at))
        return StoredValue(qlonglong(rowid));
    const QString& reread = columns.writeText("reread " + QByteArray::number(at) + ' ' + table.toUtf8(), [&] {
        return QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(QuoteName(columns[size_t(at)].origin), QuoteName(table));
    });
    sqlite3_stmt* rs = conn.prepareNative(reread);
    sqlite3_bind_int64(rs, 1, rowid);
    StoredValue value;
    if (conn.step(rs, reread))
        value = ReadColumn(rs, 0);
    sqlite3_reset(rs);
    return value;
}

void Recordset::insertRow()
{
    // Works on a copy, so the buffer still holds what the caller entered if the insert raises.
    Row row = m_buffer;
    if (!m_fabricated) {
        Connection& conn = connection();
        conn.beginOperation(SourceRecordset);
        row.rowid = InsertRow(conn, columns(), m_table, changedColumns(), m_buffer.values);

        // Read the stored row back: counters and defaults the table filled in (only the one
        // column asked for, when one is).
        const QString only = std::exchange(m_readBackOnly, QString());
        // With a known name only that column is read back, and the others keep the values from the
        // buffer. An unknown name gives -1 and is treated like none: all the columns are read.
        const int onlyAt = only.isEmpty() ? -1 : columnIndex(only);
        if (onlyAt >= 0 && !columns()[size_t(onlyAt)].origin.isEmpty()) {
            row.values[size_t(onlyAt)] = ReadBack(conn, columns(), m_table, onlyAt, row.rowid);
        } else if (onlyAt < 0) {
            const auto readBack = [&](size_t c) { return !columns()[c].origin.isEmpty(); };
            const QString& reread = columns().writeText("reread " + m_table.toUtf8(), [&] {
                QStringList origins;
                // A field without an origin is selected as NULL to hold its place. Column c of the
                // statement then stays field c, and such fields are skipped when the values are
                // taken.
                for (size_t c = 0; c < columns().size(); ++c)
                    origins << (readBack(c) ? QuoteName(columns()[c].origin) : QStringLiteral("NULL"));
                return QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(origins.join(QLatin1Char(',')), QuoteName(m_table));
            });
            sqlite3_stmt* rs = conn.prepareNative(reread);
            sqlite3_bind_int64(rs, 1, row.rowid);
            if (conn.step(rs, reread))
                for (size_t c = 0; c < columns().size(); ++c)
                    if (readBack(c))
                        row.values[c] = ReadColumn(rs, int(c));
            sqlite3_reset(rs);
        }
    }
    m_rows.push_back(std::move(row));
    // The new row goes to the end of the view and becomes current, whatever filter and sort say.
    // It finds its proper place, or drops out, at the next rebuildView.
    m_view.push_back(int(m_rows.size()) - 1);
    m_pos = long(m_view.size()) - 1;
}

void Recordset::updateRow()
{
    Row* row = currentRow();
    if (!row)
        RaiseAdo(ErrNoCurrentRecord, SourceRecordset);
    if (!m_fabricated) {
        Connection& conn = connection();
        conn.beginOperation(SourceRecordset);
        const std::vector<size_t> written = changedColumns();
        // An edit with no column marked has nothing to send, and an UPDATE with an empty SET list
        // would not be valid SQL.
        if (written.empty())
            return;
        // Optimistic lock: the row must still hold what was read in the columns written.
        // The row id comes back, as writing a counter key column moves the row to a new one.
        const QString& sql = columns().writeText("update " + writtenKey() + m_table.toUtf8(), [&] {
            QStringList sets, checks;
            for (size_t c : written) {
                sets << QuoteName(columns()[c].origin) + QStringLiteral(" = ?");
                // IS and not =, because a Null read earlier must match a Null still in the table,
                // which = does not do.
                checks << QuoteName(columns()[c].origin) + QStringLiteral(" IS ?");
            }
            return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ? AND %3 RETURNING rowid")
                .arg(QuoteName(m_table), sets.join(QLatin1String(", ")), checks.join(QLatin1String(" AND ")));
        });
        sqlite3_stmt* st = conn.prepareNative(sql);
        // Parameters follow the text: new values, row id, old values. With two columns written, 1
        // and 2 are the new values, 3 the row id, and 4 and 5 what was read.
        int i = 1;
        for (size_t c : written)
            BindStored(st, i++, m_buffer.values[c]);
        sqlite3_bind_int64(st, i++, row->rowid);
        for (size_t c : written)
            BindStored(st, i++, row->values[c]);
        const bool found = conn.step(st, sql);
        const qint64 rowid = found ? sqlite3_column_int64(st, 0) : 0;
        // The statement is stepped to its end so that the update completes before the reset. The
        // row id has been taken already, as the next step would make it invalid.
        while (found && conn.step(st, sql)) {
        }
        sqlite3_reset(st);
        // No row came back: it was deleted, or a written column has changed since it was read.
        // Changes by others in columns not written here do not stop the update.
        if (!found)
            conn.raise({ErrRowNotFound, SourceCursorEngine,
                        QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."),
                        QString(), 0, {}});
        // If a counter key was changed from 5 to 9, the row now answers to 9, and a later update
        // or delete must look for that.
        row->rowid = rowid;
    }
    row->values = m_buffer.values;
}

void Recordset::Delete(AffectEnum)
{
    requireUpdatable();
    // A row that was only being added is not in the table yet, so deleting it just ends the
    // adding. The row the cursor was on stays.
    if (m_edit == EditMode::Add) {
        m_edit = EditMode::None;
        return;
    }
    m_edit = EditMode::None;
    Row* row = currentRow();
    if (!row)
        RaiseAdo(ErrNoCurrentRecord, SourceRecordset);
    if (!m_fabricated) {
        Connection& conn = connection();
        conn.beginOperation(SourceRecordset);
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(QuoteName(m_table));
        sqlite3_stmt* st = conn.prepareNative(sql);
        sqlite3_bind_int64(st, 1, row->rowid);
        conn.step(st, sql);
        sqlite3_reset(st);
        // The count comes from the DELETE just run; zero means that the row id is no longer in the
        // table.
        if (sqlite3_changes(conn.handle()) == 0)
            conn.raise({ErrRowNotFound, SourceCursorEngine,
                        QStringLiteral("Row cannot be located for deleting. Some values may have been changed since it was last read."),
                        QString(), 0, {}});
    }
    // The row is marked and not removed, since m_view holds indexes into m_rows and these would
    // shift. The moves and counts skip it, and the next rebuild leaves it out.
    row->deleted = true;
}

// ---- filter and sort ----

void Recordset::setFilter(const QString& filter)
{
    requireScrollable();
    finishEdit();
    std::shared_ptr<Condition> condition;
    // A blank filter leaves the condition null, which shows all rows again.
    if (!filter.trimmed().isEmpty()) {
        std::vector<jet::Token> tokens;
        try {
            tokens = jet::Tokenize(filter);
        } catch (const jet::SqlError&) {
            BadFilter();
        }
        FilterParser parser(
            tokens, [this](const QString& n) { return columnIndex(n); },
            [this](int c) { return columns()[size_t(c)].type.type; });
        // Parsing ends before any member changes, so a filter that raises leaves the old one and
        // its view in force. An edit pending at the call has been written by then.
        condition = parser.parse<Condition>();
    }
    m_condition = condition;
    m_filter = filter;
    rebuildView();
}

// Takes a list such as "Name desc, [Qty]", with ascending as the default. An empty text gives back
// the order in which the rows were read.
void Recordset::setSort(const QString& sort)
{
    requireScrollable();
    finishEdit();
    // Every part is checked here, before m_sort is set. rebuildView splits the same text again and
    // uses words[0] and the column index without testing them.
    for (const QString& part : sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty() || words.size() > 2
            || (words.size() == 2 && words[1].compare(QLatin1String("asc"), Qt::CaseInsensitive) != 0
                && words[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) != 0))
            BadFilter();
        QString name = words[0];
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            name = name.mid(1, name.size() - 2);
        if (columnIndex(name) < 0)
            RaiseAdo(ErrItemNotFound, SourceRecordset);
    }
    m_sort = sort;
    rebuildView();
}

// Lists the rows not deleted that pass the filter, sorts that list and moves to its start. m_rows
// itself is not reordered, so dropping the sort brings back the reading order.
void Recordset::rebuildView()
{
    m_view.clear();
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (!m_rows[r].deleted && (!m_condition || m_condition->matches(*this, m_rows[r])))
            m_view.push_back(int(r));
    std::vector<std::pair<int, bool>> keys;
    for (const QString& part : m_sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString name = words[0];
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            name = name.mid(1, name.size() - 2);
        keys.emplace_back(columnIndex(name), words.size() == 2 && words[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0);
    }
    // The stable sort leaves rows with equal keys in reading order. Later keys are consulted only
    // on a tie: for "Name desc, Qty", two equal names are ordered by Qty upwards. Null sorts
    // first, and last when descending.
    if (!keys.empty())
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            for (const auto& [column, descending] : keys) {
                const DataTypeEnum type = columns()[size_t(column)].type.type;
                const int c = Compare(Comparable(m_rows[size_t(a)].values[size_t(column)], type),
                                      Comparable(m_rows[size_t(b)].values[size_t(column)], type));
                if (c != 0)
                    return descending ? c > 0 : c < 0;
            }
            return false;
        });
    // The first row shown is current, or, with an empty view, Bof and Eof are both true.
    m_pos = 0;
}

} // namespace ado
