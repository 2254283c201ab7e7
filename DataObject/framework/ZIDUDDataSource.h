#pragma once
// The two data-source interfaces through which the desktop program's generic screens
// and the editable grid work on any table without knowing its class.
// Field and record numbers start at 1.

#include "automation/dispatch.h"
#include "variant/variant.h"

#include <QString>
#include <memory>

namespace rekamor {

using variant::Variant;

// One record seen as numbered and named fields. Every business class implements it; it is
// a late-bindable object as well (one table of virtual functions for both).
class ZIDUDDataSourceSingle : public automation::Dispatch {
public:
    ~ZIDUDDataSourceSingle() override = default;
    // Converts newData to the column's type and assigns it; raises the conversion error
    // (variant::VbError) when it cannot; an unknown field is ignored.
    virtual void SetData(int32_t Field, const Variant& newData) = 0;
    virtual void SetDataByName(const QString& FieldName, const Variant& newData) = 0;
    virtual QString GetFieldName(int32_t Field) = 0;
    virtual Variant GetData(int32_t Field) = 0;
    virtual Variant GetDataByName(const QString& FieldName) = 0;
    virtual int32_t GetFieldCount() = 0;
    virtual bool Save() = 0;
    virtual void Delete() = 0;
    virtual std::shared_ptr<ZIDUDDataSourceSingle> CopyMe() = 0;
    virtual bool IsDeleted() = 0;
};

// A list of records seen as a table of fields by records. Every collection class implements it.
// SetData on record count + 1 appends a new record; that is how a grid adds a row.
class ZIDUDDataSource {
public:
    virtual ~ZIDUDDataSource() = default;
    virtual void SetData(int32_t Field, int32_t Record, const Variant& newData) = 0;
    virtual QString GetFieldName(int32_t Field) = 0;
    virtual int32_t GetRecordCount() = 0;
    virtual Variant GetData(int32_t Field, int32_t Record) = 0;
    virtual int32_t GetFieldCount() = 0;
    virtual void Delete(int32_t Record) = 0;
    virtual bool Save() = 0;
    virtual bool IsDeleted(int32_t Record) = 0;
};

// A list that reads its rows from the table as they are shown, whatever the table's size
// (a list screen's): its record count is the table's, a row is read when it is first asked
// for, and only the rows asked for lately are kept. The engine sorts it. Record numbers
// are positions in its order; a save writes the records it holds changed and leaves it
// reading the table as stored.
class ZIDUDDataWindow : public ZIDUDDataSource {
public:
    enum class Order { Ascending, Descending, NumericAscending };
    // Orders the rows by field `Field` (the engine's order of its column, then the order
    // the rows were stored in); false, nothing changed, while the list holds changes.
    virtual bool SortBy(int32_t Field, Order order) = 0;
    // Whether a record of the list is changed, marked deleted or new since it was read.
    virtual bool HasChanges() = 0;
    // Rows read from the table since the list was opened, and rows held now.
    virtual int64_t RowsRead() const = 0;
    virtual int32_t RowsHeld() const = 0;
};

} // namespace rekamor
