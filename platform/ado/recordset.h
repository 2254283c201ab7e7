#pragma once
// Record sets: the rows of a query, read into memory when opened, with a current record,
// fields by name (without case) or by 0-based position, and, on a single-table query
// opened with an updatable lock, AddNew / Update / Delete written back to that table.
// Filter and Sort work on the rows in memory. A record set opened without a source over
// fields appended by the program is a fabricated one, held in memory only.

#include "ado/connection.h"
#include "ado/storage.h"

#include <memory>
#include <vector>

namespace ado {

class Recordset;

// One field of the current record.
class Field {
public:
    QString Name() const;
    variant::Variant Value() const;
    void setValue(const variant::Variant& value);
    Field& operator=(const variant::Variant& value)
    {
        setValue(value);
        return *this;
    }
    operator variant::Variant() const { return Value(); }
    int Type() const;          // DataTypeEnum
    int DefinedSize() const;

private:
    friend class Recordset;
    friend class Fields;
    Field(Recordset* rs, int index) : m_rs(rs), m_index(index) {}
    Recordset* m_rs;
    int m_index;
};

class Fields {
public:
    int Count() const;
    Field Item(int index) const;             // 0-based; 3265 when out of range
    Field Item(const QString& name) const;   // without case; 3265 when there is none
    int IndexOf(const QString& name) const;  // 0-based position by name without case; -1 when none
    Field operator[](int index) const { return Item(index); }
    Field operator[](const QString& name) const { return Item(name); }
    Field operator[](const char* name) const { return Item(QString::fromUtf8(name)); }
    // Fabricated record sets: a field to hold values of this type (before Open).
    void Append(const QString& name, DataTypeEnum type, int definedSize = 0, int attributes = 0);

private:
    friend class Recordset;
    explicit Fields(Recordset* rs) : m_rs(rs) {}
    Recordset* m_rs;
};

// A new row of `table`, given the stored values (`values`, by position among `columns`) of
// the columns at `written` (their positions, in order), by one insert prepared once per
// table and set of columns on the connection; the row id the engine gave it.
qint64 InsertRow(Connection& conn, const ColumnSet& columns, const QString& table, const std::vector<size_t>& written,
                 const std::vector<StoredValue>& values);
// The text of that insert, kept with the columns.
const QString& InsertText(const ColumnSet& columns, const QString& table, const std::vector<size_t>& written);
// The same insert by its text `sql` (InsertText), kept by the caller in `kept` between its
// uses, given the values of the columns at `written` in the same order, each bound in its
// column's stored form (BindAsStored). `reprepared`, when given, tells whether the engine
// prepared the insert again as it ran (another program changed the file's tables since
// `columns` were read), whether the insert was made or failed.
qint64 InsertValues(Connection& conn, const ColumnSet& columns, const QString& sql, KeptStatement& kept,
                    const std::vector<size_t>& written, const std::vector<const variant::Variant*>& values,
                    bool* reprepared = nullptr);
// Whether column `at` of `columns` is a counter of `table` that is its row id; worked out once
// for the columns.
bool IsRowidCounter(Connection& conn, const ColumnSet& columns, const QString& table, int at);
// The stored value of column `at` of `columns` in row `rowid` of `table`, just inserted: the
// row id itself for a counter that is it.
StoredValue ReadBack(Connection& conn, const ColumnSet& columns, const QString& table, int at, qint64 rowid);

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int CursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(int location) { m_cursorLocation = location; }
    int CacheSize() const { return m_cacheSize; }
    void setCacheSize(int rows) { m_cacheSize = rows; }   // rows are read at Open in any case
    int CursorType() const { return m_cursorType; }
    int LockType() const { return m_lockType; }
    int State() const { return m_open ? adStateOpen : adStateClosed; }
    QString Source() const { return m_source; }

    // Opens the rows of `source` (a statement in the Jet dialect, a saved query call or a
    // table name) on the connection, with values for its "?" in `params`.
    void Open(const QString& source, Connection& connection, CursorTypeEnum cursorType = adOpenForwardOnly,
              LockTypeEnum lockType = adLockReadOnly, int options = -1, const Parameters& params = {});
    // Opens the rows of `source` to be read once, front to back, as the list loaders read
    // them: each row comes from the engine when MoveNext reaches it and none is kept, so
    // a long list is never held twice. Eof, Fields, MoveNext and Close serve; RecordCount
    // is -1; moving back, Filter, Sort, Requery and writes are not allowed. Work on the
    // connection meanwhile is fine, but for a rollback, which ends the reading.
    // With `columnsWhenRead`, each column of a row comes from the engine when it is first
    // read, for a reader that reads each row before anything else runs on the connection.
    void OpenForward(const QString& source, Connection& connection, const Parameters& params = {},
                     bool columnsWhenRead = false);
    // Opens a fabricated record set over the appended fields, without rows.
    void Open();
    void Close();
    // Reads the rows again with the same source and values.
    void Requery();

    bool Eof() const;
    bool Bof() const;
    long RecordCount() const;       // rows visible under the filter
    long AbsolutePosition() const;  // 1-based; -1 at BOF or EOF
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    ado::Fields& Fields() { return m_fieldsObject; }
    // The columns of the rows, with their names, types and the table columns they come from.
    const ColumnSet& Columns() const { return columns(); }
    // The text of a column of the current record, by its position in Columns(), when it
    // holds text (true); false for any other value, which is then read through Fields.
    bool ReadText(int position, QString* text) const;
    // The same for a whole number.
    bool ReadWholeNumber(int position, qint64* number) const;
    // The same for a number of a Double or Single column, as its field's Value reads it.
    bool ReadNumber(int position, double* number) const;
    // Whether the column of the current record holds Null, which its field's Value reads as.
    bool ReadsNull(int position) const;
    Field operator[](int index) { return m_fieldsObject.Item(index); }
    Field operator[](const QString& name) { return m_fieldsObject.Item(name); }
    Field operator[](const char* name) { return m_fieldsObject.Item(QString::fromUtf8(name)); }

    // Writing: a field set on the current record starts its edit; Update stores it (moving
    // to another record stores it too); CancelUpdate drops it.
    void AddNew();
    void Update();
    void CancelUpdate();
    // The next insert reads back only this column of the row it stores (a counter the table
    // fills in) instead of the whole row: for a caller that reads nothing else of it. The
    // other columns then hold what was written, not what the table made of it.
    void ReadBackOnly(const QString& column) { m_readBackOnly = column; }
    void Delete(AffectEnum affect = adAffectCurrent);
    bool IsEditing() const { return m_edit != EditMode::None; }

    // Filter: conditions "Field op value" (=, <>, <, >, <=, >=, LIKE with * or %) joined with
    // AND / OR, in brackets as needed; values 'text', #date#, numbers or NULL. Text
    // compares without case. An empty filter shows every row.
    QString Filter() const { return m_filter; }
    void setFilter(const QString& filter);
    // Sort: "Field [ASC|DESC], ..."; empty for the query's own order.
    QString Sort() const { return m_sort; }
    void setSort(const QString& sort);

private:
    friend class Field;
    friend class ado::Fields;
    using Column = ColumnInfo;
    struct Row {
        std::vector<StoredValue> values;
        qint64 rowid = 0;
        bool deleted = false;
    };
    enum class EditMode { None, Edit, Add };
    struct Condition;

    void requireOpen() const;
    void requireScrollable() const;
    void begin(const QString& source, Connection& conn, const Parameters& params, int cursorType, int lockType);
    bool readNext(sqlite3_stmt* st, std::shared_ptr<const ColumnSet>* columns);
    void endStream();
    void requireUpdatable() const;
    const ColumnSet& columns() const;
    int columnIndex(const QString& name) const;   // -1 when none
    const StoredValue& stored(int column) const;
    void setStored(int column, const variant::Variant& value);
    Row* currentRow();
    const Row* currentRow() const;
    void rebuildView();
    void moveTo(long position);
    void finishEdit();
    void readRows(Connection::Prepared& p);
    std::vector<size_t> changedColumns() const;
    QByteArray writtenKey() const;
    void insertRow();
    void updateRow();
    Connection& connection() const;

    int m_cursorLocation = adUseServer;
    int m_cacheSize = 1;
    int m_cursorType = adOpenForwardOnly;
    int m_lockType = adLockReadOnly;
    bool m_open = false;
    bool m_fabricated = false;
    QString m_source;
    Parameters m_params;
    Connection* m_connection = nullptr;
    std::weak_ptr<void> m_connectionOpen;
    QString m_table;                 // the table that updates go to; empty when read-only
    QString m_readBackOnly;          // the one column the next insert reads back (ReadBackOnly)
    std::shared_ptr<const ColumnSet> m_columnSet;   // shared with the connection's statement
    std::vector<Row> m_rows;
    std::vector<int> m_view;         // rows shown, in order
    long m_pos = 0;                  // index into m_view; -1 is BOF, m_view.size() is EOF
    EditMode m_edit = EditMode::None;
    Row m_buffer;
    std::vector<bool> m_changed;
    QString m_filter;
    QString m_sort;
    std::shared_ptr<Condition> m_condition;
    ado::Fields m_fieldsObject;
    bool m_streaming = false;        // opened by OpenForward
    bool m_columnsWhenRead = false;  // its columns read from the engine when first asked for
    // Which columns of the current row are read: those whose number here is m_rowNumber.
    mutable std::vector<uint32_t> m_columnRead;
    uint32_t m_rowNumber = 0;
    // The stored value of a column of the current row, read from the statement first when
    // it is not yet.
    const StoredValue& streamed(const Row& row, int column) const;
    int unreadColumnType(int position) const;
    Connection::Prepared m_stream;   // its statement while rows remain
};

} // namespace ado
