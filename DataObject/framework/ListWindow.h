#pragma once
// The list of a list screen: every row of a table (or of the rows a WHERE clause selects)
// as one list, read from the table as its rows are shown, so that opening it, and the
// memory it takes, do not grow with the years the table holds.
//
//   auto list = rekamor::ListWindow::Open(Paycheck(), QString());   // counts the rows, reads none
//   list->GetRecordCount();      // every pay check of the file
//   list->GetData(1, 84000);     // reads the page of rows around the last one, and no other
//
// Rows are read a page at a time in the list's order: the class's list order
// (TableDef::ListOrderBy), else the order the rows were stored in, or the column the grid
// sorts by (SortBy), the order the rows were stored in breaking ties. A sort is paid once:
// the row ids in the new order are read when its first page is shown, and each page after
// it is read by those ids. Otherwise a page is found from
// the nearest page read before (the engine goes on from that row), or from the nearer end
// of the list, so the last row is as near as the first. Only the pages read lately are
// kept. A record is made from its row when it is first asked for (Item, SetData, Delete)
// and kept, the same object, until the list is saved: a changed record is never dropped.
// Save writes the records the list holds changed through the class's own list (so a list
// that saves all or none does so here too) and then reads the table as stored again, page
// by page as shown: the positions of the records saved may change, nothing is read before
// it is shown.
//
// Errors: Open shows the library's box (the class and "LoadList") and gives no object when
// the table cannot be counted; a page that cannot be read shows the same box and its rows
// read as empty.

#include "BusinessObject.h"
#include "ZIDUDDataSource.h"
#include "automation/dispatch.h"

#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace rekamor {

class ListWindow : public automation::Dispatch, public ZIDUDDataWindow {
public:
    using ItemPtr = std::shared_ptr<BusinessBase>;

    // `SQLWhereClause` is empty (every row) or "WHERE <condition>" over the table as "a".
    static std::shared_ptr<ListWindow> Open(const BusinessBase& prototype, const QString& SQLWhereClause);

    QString ClassName() const override;
    int32_t Count() const { return m_stored + int32_t(m_appended.size()); }
    // The record at a position from 1; no object outside the list.
    ItemPtr Item(int32_t position);
    // The position from 1, in the list's order, of the first row whose fields (by name)
    // hold the values; 0 when no row of the list does, or when its place cannot be told.
    int32_t PositionOf(const QStringList& fields, const std::vector<Variant>& values);

    // --- ZIDUDDataSource ---
    void SetData(int32_t Field, int32_t Record, const Variant& newData) override;
    QString GetFieldName(int32_t Field) override;
    int32_t GetRecordCount() override { return Count(); }
    Variant GetData(int32_t Field, int32_t Record) override;
    int32_t GetFieldCount() override { return m_def->FieldCount(); }
    void Delete(int32_t Record) override;
    bool Save() override;
    bool IsDeleted(int32_t Record) override;

    // --- ZIDUDDataWindow ---
    bool SortBy(int32_t Field, Order order) override;
    bool HasChanges() override;
    int64_t RowsRead() const override { return m_rowsRead; }
    int32_t RowsHeld() const override;

protected:
    const automation::Members& DispatchMembers() const override;

private:
    ListWindow(const BusinessBase& prototype, QString condition);

    // A row as read: its values in field order, and its place in the order (the order's
    // values, the row id last) for the pages read after it.
    struct Row {
        std::vector<Variant> values;
        std::vector<Variant> place;
    };
    struct Page {
        std::vector<Row> rows;
        uint64_t used = 0;
    };

    bool count();
    int32_t countWhere(const QString& more, const std::vector<Variant>& params) const;
    // The row at a position from 1 among the stored rows, its page read when not held.
    const Row* rowAt(int32_t position);
    void readPage(int32_t page);
    // A page of a list the grid sorted: its rows by the row ids the sort put in order.
    void readSortedPage(int32_t first, int32_t rows, std::vector<Row>& page);
    // The row ids of the list in the sorted order, read once after the sort.
    void readSortedIds();
    void keepPage(int32_t number, Page page, int32_t rows);
    // " WHERE ..." of the list's condition and `more`; empty when neither.
    QString whereText(const QString& more) const;
    QString orderText(bool reversed) const;
    QString placeText() const;
    // Forgets the pages and the places found: the order or the table changed.
    void forgetPages();
    void readStoredAgain(int32_t stored);

    std::shared_ptr<BusinessBase> m_prototype;
    const TableDef* m_def;
    QString m_condition;          // the clause's condition, without WHERE
    QStringList m_order;          // the order's terms, the row id left out
    bool m_descending = false;
    // After a sort by the grid, the list's row ids in the sorted order (8 bytes a row), read
    // once by the engine's sort when the first page is shown, and read by id after that:
    // no page sorts the table again. Empty until read, and again after a save.
    bool m_sorted = false;
    bool m_idsRead = false;
    std::vector<int64_t> m_ids;
    int32_t m_stored = 0;         // the rows of the table the list counted
    std::map<int32_t, Page> m_pages;
    uint64_t m_uses = 0;
    // Positions from 0 whose place is known, for reading the pages near them.
    std::map<int32_t, std::vector<Variant>> m_places;
    std::map<int32_t, ItemPtr> m_made;        // by position from 1
    std::vector<ItemPtr> m_appended;          // the positions after the stored rows
    int64_t m_rowsRead = 0;
};

} // namespace rekamor
