// The storage rules of the business-class template: Save, DeleteList, Load, LoadList and
// the list loaders, all on the shared connection. Keys and every value the library puts
// into its statements are bound as parameters.

#include "BusinessList.h"
#include "BusinessObject.h"
#include "ListedFields.h"
#include "Globals.h"
#include "FieldWords.h"
#include "InsertedColumn.h"
#include "PaidFacts.h"

#include "ado/connection.h"
#include "ado/errors.h"
#include "ado/fileerrors.h"
#include "ado/recordset.h"
#include "ado/transaction.h"
#include "variant/amount.h"

#include <QCursor>
#include <QGuiApplication>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace rekamor {

namespace {

QString bracket(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// The value a column reads as: Null as the given rule's value, else converted to the type.
// `position` is the column's place in the row; -1 looks it up by name (3265 when none).
// The value a column's stored value `v` reads as, as readColumn reads it.
Variant columnValue(const Variant& v, const FieldDef& field, const Variant& nullValue)
{
    if (v.isNull())
        return nullValue;
    // A date column that another tool filled with a text that is no date (29 February 2027,
    // "abc") reads as that text, so the row is listed with what it holds and can be mended;
    // the record's own rules name it (a date read from it raises the conversion's error).
    if (field.type == FieldType::Date && v.type() == Variant::Type::String) {
        try {
            return ConvertTo(field.type, v);
        } catch (const variant::VbError& e) {
            if (e.number() != variant::ErrTypeMismatch)
                throw;
            return v;
        }
    }
    return ConvertTo(field.type, v);
}

Variant readColumn(ado::Recordset& rs, int position, const FieldDef& field, const Variant& nullValue)
{
    return columnValue(position >= 0 ? rs.Fields().Item(position).Value() : rs.Fields().Item(field.column).Value(), field,
                       nullValue);
}

Variant readColumn(ado::Recordset& rs, const FieldDef& field, const Variant& nullValue)
{
    return readColumn(rs, -1, field, nullValue);
}

// readColumn as Load and the list loaders read a row: a value the field's type cannot hold
// raises the conversion's error with the column named.
// The kinds most rows hold are taken straight from their stored form, each made once in
// the value returned: a text column into a text field, a whole number that fits into a
// Long field, a number of a Double or Single column into a Double field, and Null. They
// read exactly as readColumn reads them; every other value goes to it.
Variant readStoredColumn(ado::Recordset& rs, const FieldDef& field, int position = -1)
{
    try {
        if (position >= 0) {
            const ado::DataTypeEnum column = rs.Columns()[size_t(position)].type.type;
            if (field.type == FieldType::Text && (column == ado::adVarWChar || column == ado::adLongVarWChar)) {
                QString text;
                if (rs.ReadText(position, &text))
                    return Variant(std::move(text));
            } else if (field.type == FieldType::Long && column == ado::adInteger) {
                qint64 n = 0;
                if (rs.ReadWholeNumber(position, &n) && n >= INT32_MIN && n <= INT32_MAX)
                    return Variant(int32_t(n));
            } else if (field.type == FieldType::Double) {
                double d = 0;
                if (rs.ReadNumber(position, &d))
                    return Variant(d);
            }
            if (rs.ReadsNull(position))
                return NullReadValue(field);
        }
        return readColumn(rs, position, field, NullReadValue(field));
    } catch (const variant::VbError& e) {
        throw variant::VbError(e.number(), e.description() + QStringLiteral(" (column ") + field.column + QLatin1Char(')'),
                               e.source());
    }
}

// Where each field of `def` stands among the columns; -1 for one they lack.
std::vector<int> PositionsOf(const ado::ColumnSet& columns, const TableDef& def)
{
    std::vector<int> positions;
    positions.reserve(size_t(def.FieldCount()));
    for (const FieldDef& f : def.Fields())
        positions.push_back(columns.indexOf(f.column));
    return positions;
}

// The columns the saves of this thread wrote while the outermost of them runs: an owner and
// the records of its child lists may hold the same row, and what one of them wrote in the
// same save is no change of another program. A child's refusal is told when the outermost
// save is over, so its box never stands while the owner's transaction is open.
struct SaveScope {
    int depth = 0;
    std::map<QString, Variant> written;   // table | key | column -> value written
    QString refusal;                      // the first refusal, not told yet
};
thread_local SaveScope t_save;

// The record that SaveAndLetGo saves on this thread (not the records its save saves).
thread_local const BusinessBase* t_lettingGo = nullptr;

// Whether the thread's connection has a transaction open (a caller's, around this save).
bool InTransaction()
{
    return HasSharedConnection() && SharedConnection()->TransactionLevel() > 0;
}

class SaveDepth {
public:
    SaveDepth() { ++t_save.depth; }
    ~SaveDepth()
    {
        if (--t_save.depth == 0) {
            t_save.written.clear();
            if (!t_save.refusal.isEmpty()) {
                DropToldAfterSave();
                ShowRefusal(std::exchange(t_save.refusal, QString()));
            }
            // A refused save still tells what was done before it (TellDoneBeforeSave).
            if (!InTransaction())
                ShowToldAfterSave();
        }
    }
    SaveDepth(const SaveDepth&) = delete;
    SaveDepth& operator=(const SaveDepth&) = delete;
};

// The statement that finds the stored row of a record by its key (TableDef::KeyCondition),
// made once per table.
const QString& RowByKeyStatement(const TableDef& def)
{
    thread_local QHash<const TableDef*, QString> made;
    auto it = made.find(&def);
    if (it == made.end())
        it = made.insert(&def, QStringLiteral("Select * FROM ") + bracket(def.TableName()) + QStringLiteral(" a WHERE  ")
                                   + def.KeyCondition() + def.KeyOrderText());
    return *it;
}

// How a new row of a record of a table is inserted over the columns a record set over its
// row by key sees: worked out once for the columns (see insertLettingGo).
struct InsertPlan {
    bool usable = false;           // false: the record set's way
    int keyAt = -1;                // the key's column
    bool keyIsRowid = false;       // a counter that is the row id: the id the engine gives is the key
    std::vector<size_t> written;   // the columns the insert writes, in their order
    std::vector<int> fields;       // the field each one takes, in the same order
    QString sql;                   // the insert
    mutable ado::KeptStatement insert;   // its statement, kept by the connection
};

// The field a plan's column takes for the InsertedColumn standing.
constexpr int InsertedField = -2;

InsertPlan PlanInsert(ado::Connection& conn, const ado::ColumnSet& columns, const TableDef& def, const QString& table,
                      const InsertedColumn* inserted)
{
    InsertPlan plan;
    const std::vector<int>& positions = columns.positionsFor(&def, [&] { return PositionsOf(columns, def); });
    const int keyIndex = def.KeyIndex();
    plan.keyAt = positions[size_t(keyIndex)];
    if (plan.keyAt < 0 || columns[size_t(plan.keyAt)].origin.isEmpty())
        return plan;
    std::vector<std::pair<size_t, int>> written;   // column, field
    written.reserve(size_t(def.FieldCount()));
    const auto write = [&](int at, int field) {
        if (at < 0 || columns[size_t(at)].origin.isEmpty()
            || std::any_of(written.begin(), written.end(), [at](const auto& w) { return w.first == size_t(at); }))
            return false;
        written.emplace_back(size_t(at), field);
        return true;
    };
    const bool keyWritten = def.KeyKindOf() == KeyKind::K1 || def.KeyKindOf() == KeyKind::K4 || def.KeyKindOf() == KeyKind::K5;
    if (keyWritten && !write(plan.keyAt, keyIndex))
        return plan;
    for (int i = 0; i < def.FieldCount(); ++i)
        if (i != keyIndex && !def.FieldAt(i).databaseFilled && !write(positions[size_t(i)], i))
            return plan;
    if (inserted && !write(columns.indexOf(inserted->column), InsertedField))
        return plan;
    std::sort(written.begin(), written.end());
    for (const auto& [at, field] : written) {
        plan.written.push_back(at);
        plan.fields.push_back(field);
    }
    plan.sql = ado::InsertText(columns, table, plan.written);
    plan.keyIsRowid = ado::IsRowidCounter(conn, columns, table, plan.keyAt);
    plan.usable = true;
    return plan;
}

QString writtenKey(const TableDef& def, const Variant& key, const FieldDef& field)
{
    return def.TableName() + QLatin1Char('|') + key.toString() + QLatin1Char('|') + field.column;
}

// Whether a column of the row of `key` holds `now` because a record of this same save wrote it.
bool WrittenBySameSave(const TableDef& def, const Variant& key, const FieldDef& field, const Variant& now)
{
    const auto ours = t_save.written.find(writtenKey(def, key, field));
    return ours != t_save.written.end() && variant::SameValue(ours->second, now);
}

// The hourglass while a child list loads, where the program has a screen at all.
class LoaderHourglass {
public:
    LoaderHourglass() : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~LoaderHourglass()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    LoaderHourglass(const LoaderHourglass&) = delete;
    LoaderHourglass& operator=(const LoaderHourglass&) = delete;

private:
    bool m_shown;
};

// A failed save told to the user: a refusal of the record's own rules in its words; the
// engine's errors a clerk can act on (another program's lock, a duplicate key named with the
// record's values) in the programs' words, the field of a duplicate taken for the refused
// one; any other error in the library's error box.
void TellSaveError(const BusinessBase& record, const variant::VbError& e)
{
    // A refusal is kept until the outermost save is over (SaveDepth), so its box never
    // stands while an owner's transaction is open.
    const auto refuse = [](const QString& why) {
        LastErrNumber() = ErrSaveRefused;
        LastErrDescription() = why;
        if (t_save.refusal.isEmpty())
            t_save.refusal = why;
    };
    if (e.number() == ErrSaveRefused) {
        refuse(e.description());
        return;
    }
    if (const auto* engine = dynamic_cast<const ado::Error*>(&e)) {
        const TableDef& def = record.Def();
        auto fieldOf = [&](const QString& column) {
            for (int i = 0; i < def.FieldCount(); ++i)
                if (def.FieldAt(i).column.compare(column, Qt::CaseInsensitive) == 0)
                    return i;
            return -1;
        };
        QString column;
        const QString words = ado::InProgramWords(
            engine->entry(), ado::Doing::Save,
            [&](const QString& c) {
                const int i = fieldOf(c);
                return i < 0 ? QString() : record.Value(i).toString();
            },
            &column);
        if (!words.isEmpty()) {
            const int i = column.isEmpty() ? -1 : fieldOf(column);
            LastRefusedField() = i < 0 ? QString() : def.FieldAt(i).name;
            refuse(words);
            return;
        }
    }
    ReportError(e.number(), e.description(), record.ClassName(), QStringLiteral("Save"));
}

} // namespace

// --- Save ---

bool BusinessBase::Save(bool bolStartTran)
{
    const SaveDepth depth;
    if (m_isDirty) {
        if (!IsValid()) {
            ShowRequiredFields(m_extras->rules->BrokenRulesText());
            return false;
        }
        if (const QString empty = emptyRequiredFields(); !empty.isEmpty()) {
            ShowRequiredFields(empty);
            return false;
        }
        const std::shared_ptr<ado::Connection> connection = SharedConnection();
        // What a failed save must leave as it was: of a record without a row as read, the
        // values the save changes, each as it was before its first change.
        std::optional<NewRowUndo> newRow;
        std::optional<SavedState> before;
        if (NewRowUndo::Fits(*this))
            newRow.emplace(*this);
        else
            before.emplace(State());
        bool began = false;
        const auto undo = [&] {
            if (began) {
                try {
                    connection->RollbackTrans();
                } catch (const variant::VbError&) {
                }
            }
            if (newRow)
                newRow->Restore();
            else
                RestoreState(*before);
            DropToldAfterSave();
        };
        try {
            if (bolStartTran) {
                if (connection->TransactionLevel() == 0)
                    BeforeTransaction();
                connection->BeginTrans();
                began = true;
            }
            refuseOwnerChangedMeanwhile();
            refusePayAmountsOutOfBounds();
            if (m_isDeleted && m_hasStoredKey)
                RefusePaidFacts(*this, QStringLiteral("WHERE ") + bracket(Def().Key().name) + QStringLiteral("=?"), {OldKey()},
                                true);
            PrepareSave();
            writeRow();
            SaveChildren();
            if (!SaveLines()) {
                undo();
                return false;
            }
            if (began) {
                connection->CommitTrans();   // a commit that fails is rolled back by undo
                began = false;
            }
        } catch (const variant::VbError& e) {
            undo();
            TellSaveError(*this, e);
            return false;
        }
    } else {
        try {
            if (!SaveLines())
                return false;
        } catch (const variant::VbError& e) {
            TellSaveError(*this, e);
            return false;
        }
    }
    SetIsDirty(false);
    SetIsNew(false);
    raise(&Extras::onRecordSaved, *this);
    return true;
}

bool BusinessBase::SaveAndLetGo(bool bolStartTran)
{
    struct LettingGo {
        explicit LettingGo(const BusinessBase* record) : outer(std::exchange(t_lettingGo, record)) {}
        ~LettingGo() { t_lettingGo = outer; }
        const BusinessBase* const outer;
    } lettingGo(this);
    return Save(bolStartTran);
}

Variant BusinessBase::nextKey() const
{
    const Variant greatest = GetSQLValue(Def().NextKeyStatement());
    const int64_t next = int64_t(rekamor::IfNull(greatest, Variant(int32_t(0))).toLong()) + 1;
    return ConvertTo(Def().Key().type, Variant::fromLongLong(next));
}

QString BusinessBase::emptyRequiredFields() const
{
    if (m_isDeleted)
        return QString();
    QString text;
    const TableDef& def = Def();
    for (const int i : def.RequiredFields()) {
        if (values()[i].toString().trimmed().isEmpty())
            text += QStringLiteral("\r\n") + def.FieldAt(i).name;
    }
    return text;
}

void BusinessBase::writeRow()
{
    // A new row for a record let go: one prepared insert, no record set.
    if (!m_isDeleted && !m_hasStoredKey && t_lettingGo == this && insertLettingGo())
        return;
    const TableDef& def = Def();
    const FieldDef& key = def.Key();
    const int keyIndex = def.KeyIndex();
    const QString statement = RowByKeyStatement(def);

    ado::Recordset rs;
    rs.Open(statement, *SharedConnection(), ado::adOpenKeyset, ado::adLockOptimistic, ado::adCmdUnspecified, storedKeyParams());
    const bool found = !rs.Eof();
    if (m_isDeleted) {
        if (found)
            rs.Delete(ado::adAffectCurrent);
        rs.Close();
        return;
    }
    // The row this record read is gone: another program deleted it, and the delete stands.
    if (!found && HasReadRow())
        RefuseSave(GoneMeanwhileWords());
    if (!found) {
        rs.AddNew();
        if (def.KeyKindOf() == KeyKind::K1 || def.KeyKindOf() == KeyKind::K4)
            rs.Fields().Item(key.column).setValue(KeyValue());
    }
    writeColumns(rs, found);
    if (const InsertedColumn* inserted = InsertedColumn::For(def.TableName()); inserted && !found && t_lettingGo == this)
        rs.Fields().Item(inserted->column).setValue(inserted->value);
    if (def.KeyKindOf() == KeyKind::K5) {
        const Variant current = rs.Fields().Item(key.column).Value();
        if (current.isNull() || current.isEmpty() || current.toLong() == 0)
            rs.Fields().Item(key.column).setValue(nextKey());
    }
    const bool lettingGo = t_lettingGo == this;
    if (lettingGo)
        rs.ReadBackOnly(key.column);
    rs.Update();
    if (def.KeyKindOf() == KeyKind::K2) {
        const Variant stored = rs.Fields().Item(key.column).Value();
        if (!stored.isNull() && stored.toLong() == 0) {
            rs.Fields().Item(key.column).setValue(Variant(int32_t(1)));
            rs.Update();
        }
    }
    const Variant stored = readColumn(rs, key, EmptyValue(key.type));
    if (lettingGo)
        clearLoaded();
    else
        takeStoredRow(rs);
    rs.Close();
    setValueAt(keyIndex, stored);
    // A record let go takes what it wrote for the row it read: should it be saved again after
    // all, a row gone meanwhile is still refused, and a column whose stored form differs from
    // what it wrote reads as changed by another program (refused, never written over).
    if (lettingGo)
        setLoadedSame();
    rememberStoredKey();
}

// What writeRow does for a record let go whose row is not stored yet (none has its key: it
// has none stored), without a record set: every column it writes, in the order writeRow
// sets them, converted once to its stored form and bound to one insert kept per table by
// the connection, and its key as the engine gave it. False, with nothing written, for what
// the record set's way must do: a counter renumbered from 0, a column the table lacks, a
// table the statement cannot write.
bool BusinessBase::insertLettingGo()
{
    const TableDef& def = Def();
    if (def.KeyKindOf() == KeyKind::K2)
        return false;
    ado::Connection& conn = *SharedConnection();
    conn.beginOperation(ado::SourceRecordset);
    // The columns as a record set over the row by key sees them, and its table: read by
    // running the statement, so that a table another program changed is read as it is now,
    // and kept while the connection keeps its statements. With no key stored the statement
    // finds no row (its key is Null); a key another row holds is the engine's to refuse.
    struct KeptColumns {
        quint64 epoch = 0;
        std::shared_ptr<const ado::ColumnSet> columns;
        QString table;
    };
    thread_local QHash<const TableDef*, KeptColumns> keptColumns;
    KeptColumns& known = keptColumns[&def];
    const bool readNow = !known.columns || known.epoch != conn.epoch();
    if (readNow) {
        const QString& statement = RowByKeyStatement(def);
        thread_local QHash<const TableDef*, ado::Connection::KeptPrepared> kept;
        const ado::Connection::Prepared p = conn.prepare(statement, storedKeyParams(), true, kept[&def]);
        const bool found = conn.step(p.stmt, statement);
        std::shared_ptr<const ado::ColumnSet> columns = conn.columnsOf(p.stmt, p.table);
        sqlite3_reset(p.stmt);
        known = {};
        if (found || p.table.isEmpty())
            return false;
        known = {conn.epoch(), std::move(columns), p.table};
    }
    const std::shared_ptr<const ado::ColumnSet> columns = known.columns;
    const QString table = known.table;
    // A plan of its own for the rows that take an inserted column, kept under its own owner:
    // one for each column inserted so (its text shared, not copied).
    const InsertedColumn* inserted = InsertedColumn::For(def.TableName());
    thread_local std::map<std::pair<const TableDef*, QString>, char> withInserted;
    const void* planOwner =
        inserted ? static_cast<const void*>(&withInserted[{&def, inserted->column}]) : &def;
    const InsertPlan& plan =
        columns->keptFor(planOwner, [&] { return PlanInsert(conn, *columns, def, table, inserted); });
    if (!plan.usable)
        return false;
    const FieldDef& key = def.Key();
    const int keyIndex = def.KeyIndex();
    // The key as given, or numbered after the greatest stored.
    const Variant keyValue = def.KeyKindOf() == KeyKind::K5 ? nextKey() : KeyValue();
    std::vector<const Variant*> row;
    row.reserve(plan.fields.size());
    for (const int field : plan.fields)
        row.push_back(field == keyIndex ? &keyValue : field == InsertedField ? &inserted->value : &values()[field]);
    conn.beginOperation(ado::SourceRecordset);
    bool reprepared = false;
    qint64 rowid = 0;
    try {
        rowid = ado::InsertValues(conn, *columns, plan.sql, plan.insert, plan.written, row, &reprepared);
    } catch (const ado::Error& e) {
        // Another program changed the tables since the columns were kept, and the insert
        // planned over them failed (nothing written; a column gone fails it as a statement
        // that no longer fits): planned again over the table as it is, as the first row was.
        const int code = e.entry().nativeError & 0xff;
        if (readNow || !(reprepared || code == SQLITE_ERROR || code == SQLITE_SCHEMA))
            throw;
        known = {};
        return insertLettingGo();
    }
    if (reprepared)
        known = {};   // read again for the next row
    const ado::StoredValue storedKey =
        plan.keyIsRowid ? ado::StoredValue(qlonglong(rowid)) : ado::ReadBack(conn, *columns, table, plan.keyAt, rowid);
    const Variant stored =
        columnValue(ado::FromStorage(storedKey, (*columns)[size_t(plan.keyAt)].type.type), key, EmptyValue(key.type));
    clearLoaded();
    setValueAt(keyIndex, stored);
    setLoadedSame();
    rememberStoredKey();
    return true;
}

// A new row gets every column. A stored row that this record read gets only the columns
// changed since, each one only while it still holds what was read: a column that another
// program changed meanwhile refuses the save, and one this record left alone keeps
// whatever the other program wrote there. A column put since the read is changed even when
// it was given the value it was read with (a clerk who typed the rate he saw): over another
// program's value it is refused as well, never left unwritten while the save succeeds.
void BusinessBase::writeColumns(ado::Recordset& rs, bool found)
{
    const bool onlyChanged = found && hasLoaded();
    const Variant old = oldKey();
    const TableDef& def = Def();
    const int keyIndex = def.KeyIndex();
    const std::vector<int>& positions = ColumnPositions(rs, def);
    for (int i = 0; i < def.FieldCount(); ++i) {
        const FieldDef& f = def.FieldAt(i);
        // The column by its place among the statement's columns; one the table lacks by its
        // name, which raises the engine's error.
        const int at = size_t(i) < positions.size() ? positions[size_t(i)] : -1;
        const auto column = [&] { return at >= 0 ? rs.Fields().Item(at) : rs.Fields().Item(f.column); };
        if (i == keyIndex || f.databaseFilled)
            continue;
        const Variant& value = values()[i];
        if (onlyChanged) {
            const Variant& read = loadedAt(i);
            const bool changed = !variant::SameValue(value, read);
            if (!changed && !PutSinceLoad(i))
                continue;
            const Variant now = readStoredColumn(rs, f, at);
            // A value put back as it was read and still stored so: nothing to write.
            if (!changed && variant::SameValue(now, read))
                continue;
            if (!variant::SameValue(now, read) && !variant::SameValue(now, value) && !WrittenBySameSave(def, old, f, now))
                RefuseSave(ChangedMeanwhileWords());
        }
        column().setValue(value);
        if (onlyChanged)
            t_save.written[writtenKey(def, old, f)] = readStoredColumn(rs, f, at);
    }
}

// Before anything of a save or delete is written: the row this record read, found by its
// key, must still be what it read in its owner columns (TableDef::Owner); another program
// that gave it to another owner meanwhile refuses the save, whatever this record changed.
// A row gone meanwhile is left to writeRow and the record's own rules.
void BusinessBase::refuseOwnerChangedMeanwhile()
{
    const TableDef& def = Def();
    if (!HasReadRow() || !def.HasOwnerFields())
        return;
    const QString statement = RowByKeyStatement(def);
    ado::Recordset rs;
    rs.Open(statement, *SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified,
            storedKeyParams());
    bool changed = false;
    if (!rs.Eof()) {
        const std::vector<int>& positions = ColumnPositions(rs, def);
        for (int i = 0; i < def.FieldCount() && !changed; ++i) {
            const FieldDef& f = def.FieldAt(i);
            if (!f.owner)
                continue;
            const Variant now = readStoredColumn(rs, f, size_t(i) < positions.size() ? positions[size_t(i)] : -1);
            changed = !variant::SameValue(now, loadedAt(i)) && !WrittenBySameSave(def, oldKey(), f, now);
        }
    }
    rs.Close();
    if (changed)
        RefuseSave(ChangedMeanwhileWords());
}

namespace {
thread_local const InsertedColumn* t_inserted = nullptr;
} // namespace

InsertedColumn::InsertedColumn(const QString& t, const QString& c, const variant::Variant& v)
    : table(t), column(c), value(v), m_outer(t_inserted)
{
    t_inserted = this;
}

InsertedColumn::~InsertedColumn()
{
    t_inserted = m_outer;
}

const InsertedColumn* InsertedColumn::For(const QString& tableName)
{
    for (const InsertedColumn* c = t_inserted; c; c = c->m_outer)
        if (c->table == tableName || c->table.compare(tableName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

// Every amount declared PayAmount that this save writes anew lies between 0 and what a pay
// check holds; the first that does not refuses the save in words naming its row and field.
void BusinessBase::refusePayAmountsOutOfBounds() const
{
    if (m_isDeleted)
        return;
    const TableDef& def = Def();
    for (const int i : def.PayAmountFields()) {
        const FieldDef& f = def.FieldAt(i);
        if (!ChangedSinceLoad(i))
            continue;
        const QString why = variant::PayAmountRefusal(FieldWords(f.name), values()[i].toDouble());
        if (why.isEmpty())
            continue;
        const QString row = def.RowWords().isEmpty()
            ? QString()
            : def.RowWords() + QLatin1Char(' ') + KeyValue().toString() + QStringLiteral(": ");
        RefuseSave(row + why, f.name);
    }
}

// A row as the refusals name it: its class and the key it was read under.
QString BusinessBase::ChangedMeanwhileWords() const
{
    return QStringLiteral("Data %1 %2 sudah diubah program lain; buka lagi.").arg(ClassName(), oldKey().toString());
}

QString BusinessBase::GoneMeanwhileWords() const
{
    return QStringLiteral("Data %1 %2 sudah dihapus program lain; buka lagi.").arg(ClassName(), oldKey().toString());
}

// After the write: the row as stored becomes what the next save compares with, and the
// columns this record did not write take what the row holds now.
void BusinessBase::takeStoredRow(ado::Recordset& rs)
{
    RowValues stored;
    stored.reserve(Def().FieldCount());
    const std::vector<int>& positions = ColumnPositions(rs, Def());
    try {
        for (int i = 0; i < Def().FieldCount(); ++i)
            stored.push_back(readStoredColumn(rs, Def().FieldAt(i), size_t(i) < positions.size() ? positions[size_t(i)] : -1));
    } catch (const variant::VbError&) {
        // A column this record never wrote holds what its type cannot: the written row
        // stays, and the next save compares with nothing (as for a row never read).
        clearLoaded();
        return;
    }
    if (hasLoaded()) {
        // Each value is compared with the loaded one before it is written, so the loaded
        // row needs no copy of its own even while it is the values themselves.
        for (int i = 0; i < Def().FieldCount(); ++i) {
            if (i != Def().KeyIndex() && variant::SameValue(values()[i], loadedAt(i))) {
                noteBeforeWrite(i);
                values()[i] = std::as_const(stored)[i];
            }
        }
    }
    setLoadedRow(std::move(stored));
}

void BusinessBase::TakeStoredRow()
{
    const QString statement = RowByKeyStatement(Def());
    ado::Recordset rs;
    rs.Open(statement, *SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified,
            storedKeyParams());
    if (!rs.Eof())
        takeStoredRow(rs);
    rs.Close();
}

// --- DeleteList ---

bool BusinessBase::DeleteList(const QString& strDeleteSQL)
{
    const QString statement = QStringLiteral("DELETE * FROM ") + bracket(Def().TableName()) + QLatin1Char(' ') + strDeleteSQL;
    const std::shared_ptr<ado::Connection> connection = SharedConnection();
    bool deleted = true;
    try {
        if (connection->TransactionLevel() == 0)
            BeforeDeleteList(strDeleteSQL);
        // What is done once the rows are gone (RowsLeaving) goes with the delete, whole.
        ado::Transaction transaction(*connection);
        RefusePaidFacts(*this, strDeleteSQL, {}, false);
        const std::function<void()> gone = RowsLeaving(strDeleteSQL);
        connection->Execute(statement);
        if (gone)
            gone();
        transaction.Commit();
    } catch (const variant::VbError& e) {
        DropToldAfterSave();
        if (e.number() == ErrSaveRefused)
            ShowRefusal(e.description());
        else
            ReportError(e.number(), e.description(), ClassName(), QStringLiteral("DeleteList"));
        deleted = false;
    }
    // A refused delete still tells what was done before it (TellDoneBeforeSave).
    if (!InTransaction())
        ShowToldAfterSave();
    return deleted;
}

// --- Load ---

bool BusinessBase::Load(const Variant& key, bool GetChildren)
{
    Variant typedKey;
    try {
        typedKey = ConvertTo(Def().Key().type, key);
    } catch (const variant::VbError&) {
        Clear();
        forgetRow();
        return false;
    }
    return loadStatement(Def().LoadByKeyStatement(), {typedKey}, GetChildren);
}

bool BusinessBase::LoadKeys(const Variant& key, const Variant& keyWith, bool GetChildren)
{
    const int withIndex = Def().KeyWithIndex();
    if (withIndex < 0)
        return Load(key, GetChildren);
    std::vector<Variant> typed;
    try {
        typed = {ConvertTo(Def().Key().type, key), ConvertTo(Def().FieldAt(withIndex).type, keyWith)};
    } catch (const variant::VbError&) {
        Clear();
        return false;
    }
    return LoadWhere(Def().KeyCondition(), typed, GetChildren);
}

bool BusinessBase::LoadWhere(const QString& condition, const std::vector<Variant>& params, bool GetChildren)
{
    return loadStatement(QStringLiteral("Select * From ") + bracket(Def().TableName()) + QStringLiteral(" a WHERE ") + condition,
                         params, GetChildren);
}

bool BusinessBase::loadStatement(const QString& statement, const std::vector<Variant>& params, bool GetChildren)
{
    // A load that fails leaves a fresh record, which a Save inserts.
    Clear();
    forgetRow();
    ado::Recordset rs;
    try {
        rs.OpenForward(statement, *SharedConnection(), params);
        if (rs.Eof()) {
            rs.Close();
            return false;
        }
    } catch (const variant::VbError&) {
        // The statement cannot run: the record stays fresh and nothing is reported.
        return false;
    }
    try {
        readLoadedRow(rs);
    } catch (const variant::VbError& e) {
        // A column the record cannot hold: loading it as 0 would let the next Save write 0
        // over the stored value.
        Clear();
        forgetRow();
        ReportError(e.number(), e.description(), ClassName(), QStringLiteral("Load"));
        return false;
    }
    try {
        rs.Close();
    } catch (const variant::VbError&) {
    }
    ReSetBrokenRule(false);
    SetIsDirty(false);
    SetIsNew(false);
    LoadChildren(GetChildren);
    raise(&Extras::onRecordLoad, *this);
    return true;
}

void BusinessBase::readLoadedRow(ado::Recordset& rs)
{
    const std::vector<int>& positions = ColumnPositions(rs, Def());
    RowValues values;
    values.reserve(Def().FieldCount());
    for (int i = 0; i < Def().FieldCount(); ++i)
        values.push_back(readStoredColumn(rs, Def().FieldAt(i), positions[size_t(i)]));
    clearLoaded();
    assignValues(values);
    setLoadedSame();
    rememberStoredKey();
}

void BusinessBase::forgetRow()
{
    clearLoaded();
    setOldKeyValue(EmptyValue(Def().Key().type));
    setOldKeyWith(Variant());
    m_hasStoredKey = false;
}

// --- LoadList ---

const std::vector<int>& BusinessBase::ColumnPositions(ado::Recordset& rs, const TableDef& def)
{
    return rs.Columns().positionsFor(&def, [&] { return PositionsOf(rs.Columns(), def); });
}

void BusinessBase::FillFromListRow(ado::Recordset& rs, bool markNotNew)
{
    FillFromListRow(rs, markNotNew, ColumnPositions(rs, Def()));
}

void BusinessBase::FillFromListRow(ado::Recordset& rs, bool markNotNew, const std::vector<int>& positions)
{
    const TableDef& def = Def();
    const int n = def.FieldCount();
    if (positions.size() != size_t(n))
        return FillFromListRow(rs, markNotNew, PositionsOf(rs.Columns(), def));
    clearLoaded();
    Variant* v = values();
    for (int i = 0; i < n; ++i) {
        noteBeforeWrite(i);
        v[i] = readStoredColumn(rs, def.FieldAt(i), positions[size_t(i)]);
    }
    setLoadedSame();
    rememberStoredKey();
    SetIsDirty(false);
    if (markNotNew)
        SetIsNew(false);
}

void BusinessBase::FillFromListedValues(Variant* row)
{
    const int n = int(m_fieldCount);
    clearLoaded();
    Variant* v = values();
    for (int i = 0; i < n; ++i) {
        noteBeforeWrite(i);
        v[i] = std::move(row[i]);
    }
    setLoadedSame();
    rememberStoredKey();
    SetIsDirty(false);
    SetIsNew(false);
}

std::vector<Variant> BusinessBase::ListedRowValues(ado::Recordset& rs, const TableDef& def)
{
    const std::vector<int>& positions = ColumnPositions(rs, def);
    std::vector<Variant> values;
    values.reserve(size_t(def.FieldCount()));
    for (int i = 0; i < def.FieldCount(); ++i)
        values.push_back(readStoredColumn(rs, def.FieldAt(i), size_t(i) < positions.size() ? positions[size_t(i)] : -1));
    return values;
}

void BusinessBase::ReadListedFields(const TableDef& def, const std::vector<int>& fields, const QString& clause,
                                    const std::function<void(std::vector<Variant>&)>& take)
{
    ReadListedFieldsAnd(def, fields, {}, clause, take);
}

void ReadListedFieldsAnd(const TableDef& def, const std::vector<int>& fields, const QStringList& more,
                         const QString& clause, const std::function<void(std::vector<Variant>&)>& take)
{
    QStringList columns;
    for (const int f : fields)
        columns << bracket(def.FieldAt(f).column);
    columns << more;
    ado::Recordset rs;
    rs.OpenForward(QStringLiteral("Select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" From ")
                       + def.ListSourceText() + QStringLiteral(" a ") + clause + def.ListOrderText(),
                   *SharedConnection(), {}, true);
    std::vector<Variant> row(fields.size() + size_t(more.size()));
    for (; !rs.Eof(); rs.MoveNext()) {
        for (size_t i = 0; i < fields.size(); ++i)
            row[i] = readStoredColumn(rs, def.FieldAt(fields[i]), int(i));
        for (size_t i = fields.size(); i < row.size(); ++i)
            row[i] = rs[int(i)].Value();
        take(row);
    }
    rs.Close();
}

std::shared_ptr<BusinessBase> BusinessBase::MakeListed(std::vector<Variant>& values) const
{
    std::shared_ptr<BusinessBase> item = NewObject();
    if (values.size() != size_t(Def().FieldCount()))
        values.resize(size_t(Def().FieldCount()));
    item->FillFromListedValues(values.data());
    item->ReSetBrokenRule(false);
    item->LoadListedChildren(false);
    return item;
}

std::shared_ptr<ListBase> BusinessBase::LoadListBase(const QString& SQLWhereClause, bool GetChildren,
                                                    const std::vector<Variant>& params)
{
    std::shared_ptr<ListBase> list = NewList();
    const QString statement = QStringLiteral("Select * From ") + Def().ListSourceText() + QStringLiteral(" a ") + SQLWhereClause
        + Def().ListOrderText();
    if (!FillList(*list, statement, params, QStringLiteral("LoadList"), GetChildren))
        return nullptr;
    return list;
}

bool BusinessBase::FillList(ListBase& list, const QString& statement, const std::vector<Variant>& params,
                            const QString& functionName, bool GetChildren)
{
    try {
        ado::Recordset rs;
        // Each row is read into its record before anything else runs.
        rs.OpenForward(statement, *SharedConnection(), params, true);
        const TableDef& def = Def();
        const std::vector<int>& positions = ColumnPositions(rs, def);
        if (&list.Def() == &def && list.KeepsRowsAsValues() && positions.size() == size_t(def.FieldCount())) {
            // The rows stay values; the list makes each record when it is first asked for,
            // exactly as the loop below makes it (the class has no per-row hook of its own).
            while (!rs.Eof()) {
                list.AddRowUnsettled([&](int i) { return readStoredColumn(rs, def.FieldAt(i), positions[size_t(i)]); });
                rs.MoveNext();
            }
            rs.Close();
            list.SettleListed();
            return true;
        }
        while (!rs.Eof()) {
            std::shared_ptr<BusinessBase> item = NewObject();
            item->FillFromListRow(rs, true, positions);
            item->ReSetBrokenRule(false);
            item->LoadListedChildren(GetChildren);
            list.AddListedUnsettled(std::move(item));
            rs.MoveNext();
        }
        rs.Close();
        list.SettleListed();
        return true;
    } catch (const variant::VbError& e) {
        list.SettleListed();   // the rows read before the error stay
        if (!functionName.isEmpty())
            ReportError(e.number(), e.description(), ClassName(), functionName);
        return false;
    }
}

bool BusinessBase::LoadFirstListed(const QString& statement, const std::vector<Variant>& params)
{
    const std::shared_ptr<ListBase> found = NewList();
    if (!FillList(*found, statement, params, QStringLiteral("LoadList"), false))
        throw variant::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    if (found->Count() == 0)
        return false;
    return Load(found->ItemBase(Variant(int32_t(1)))->KeyValue(), true);
}

// --- the child-list loader of the lists ---

bool ListBase::LoadRelatedRows(const QString& statementBase, const std::vector<Variant>& params,
                               const QString& SQLWhereClause, const std::function<void(BusinessBase&)>& eachRow)
{
    const LoaderHourglass hourglass;
    Clear();
    try {
        ado::Recordset rs;
        rs.OpenForward(statementBase + QLatin1Char(' ') + JoinRelatedClause(SQLWhereClause), *SharedConnection(), params, true);
        const std::vector<int>& positions = BusinessBase::ColumnPositions(rs, Def());
        while (!rs.Eof()) {
            ItemPtr item = NewItem();
            item->FillFromListRow(rs, false, positions);
            if (eachRow)
                eachRow(*item);
            item->SetIsDirty(false);
            AddListedSilently(item);
            rs.MoveNext();
        }
        rs.Close();
        return true;
    } catch (const variant::VbError& e) {
        ReportError(e.number(), e.description(), ClassName(), QStringLiteral("GetMultiRecords"));
        return false;
    }
}

} // namespace rekamor
