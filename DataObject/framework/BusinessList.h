#pragma once
// The collection-class template: the list of one business class ("<Class>List"),
// written once. A declared list is
//
//   class bankList : public rekamor::BusinessList<bank> {};
//
// plus, for the lists that serve as child lists, a LoadRelated over LoadRelatedRows.
// Items loaded by LoadList are kept under ":" + their key; keys compare without case.

#include "BusinessObject.h"
#include "ZIDUDDataSource.h"
#include "automation/collection.h"
#include "automation/dispatch.h"
#include "automation/event.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace rekamor {

// The rows a list keeps as values until their records are made: FieldCount values a row,
// in blocks of rows that never move. A full block goes as soon as every row of it has been
// made into its record, so a list whose every record is asked for holds little more than
// its records.
class ListedRows {
public:
    explicit ListedRows(int fieldCount) : m_fieldCount(std::max(fieldCount, 1)) {}
    ~ListedRows() { clear(); }
    ListedRows(const ListedRows&) = delete;
    ListedRows& operator=(const ListedRows&) = delete;

    // Where the next row's values go: FieldCount places with no value made in them yet.
    // add() then counts the row, its values made; a row not added holds nothing.
    Variant* next();
    int32_t add()
    {
        ++m_unmade[size_t(m_rows) / RowsABlock];
        return m_rows++;
    }
    Variant* row(int32_t r) const { return m_blocks[size_t(r) / RowsABlock] + (size_t(r) % RowsABlock) * size_t(m_fieldCount); }
    // Row r's values were taken by its record: its block goes once every row of a full
    // block has been taken. The row is not read again.
    void taken(int32_t r);
    void clear();

private:
    static constexpr size_t RowsABlock = 256;
    void freeBlock(size_t b);
    int m_fieldCount;
    int32_t m_rows = 0;
    std::vector<Variant*> m_blocks;     // none for a block gone
    std::vector<uint16_t> m_unmade;     // each block's rows not taken yet
};

class ListBase : public automation::Dispatch, public ZIDUDDataSource {
public:
    using ItemPtr = std::shared_ptr<BusinessBase>;
    // An item of the collection: its record, or, for a row listed as values and not asked
    // for yet, the row's number in m_rows. The record is made on the first ask and is the
    // same object ever after. A listed row is held as a pointer that owns nothing and names
    // no object, the row's number in it and its lowest bit set (a record's address never
    // has it), so an entry is a pointer's size, one of a list's many.
    struct Entry {
        Entry() = default;
        explicit Entry(ItemPtr made) : item(std::move(made)) {}
        explicit Entry(int32_t listedRow)
            : item(ItemPtr(), reinterpret_cast<BusinessBase*>((uintptr_t(uint32_t(listedRow)) << 1) | 1))
        {
        }
        bool listed() const { return (reinterpret_cast<uintptr_t>(item.get()) & 1) != 0; }
        int32_t row() const { return int32_t(uint32_t(reinterpret_cast<uintptr_t>(item.get()) >> 1)); }
        mutable ItemPtr item;   // never read for a listed row but through made()
    };

    explicit ListBase(const TableDef& def);
    ~ListBase() override;
    ListBase(const ListBase&) = delete;
    ListBase& operator=(const ListBase&) = delete;

    const TableDef& Def() const { return *m_def; }
    QString ClassName() const override { return m_def->ListClassName(); }

    // The item at a position (from 1) or under a key; no object, never an error, otherwise.
    ItemPtr ItemBase(const Variant& vntIndexKey) const;
    // ":" + the item's key as text.
    QString Key(const BusinessBase& item) const;
    int32_t Count() const { return m_items.Count(); }
    // The items in position order (a snapshot).
    std::vector<ItemPtr> NewEnumBase() const;
    // Removes by position or key; a missing one raises the collection's error.
    void Remove(const Variant& vntIndexKey) { m_items.Remove(vntIndexKey); }
    // Starts a new, empty collection; the items live on wherever else they are held.
    void Clear()
    {
        m_items.Clear();
        m_rows.clear();
        m_unmade = 0;
    }
    // Adds under sKey (none when empty) and raises OnRecordInsert; false, without the
    // event, when the key is in use.
    bool AddExisting(const ItemPtr& item, const QString& sKey = QString());
    // A new item given one value per column in field order through the column puts, added
    // under sKey and announced. A key in use raises the collection's error; a value that
    // does not convert raises the conversion error; nothing is added then.
    ItemPtr AddBase(const std::vector<Variant>& values, const QString& sKey = QString());

    // Walking the items: for (const auto& item : list).
    using const_iterator = automation::IndexedIterator<ListBase, ItemPtr>;
    // The item at a position from 0, made now if it was listed as values.
    const ItemPtr& at(size_t i) const { return made(m_items.Item(int(i) + 1)); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size_t(Count())); }

    // --- ZIDUDDataSource ---
    void SetData(int32_t Field, int32_t Record, const Variant& newData) override;
    QString GetFieldName(int32_t Field) override;
    int32_t GetRecordCount() override { return Count(); }
    Variant GetData(int32_t Field, int32_t Record) override;
    int32_t GetFieldCount() override { return m_def->FieldCount(); }
    void Delete(int32_t Record) override;
    bool Save() override;
    bool IsDeleted(int32_t Record) override;

    // Library-internal: adds without the event (the list loaders, the grid's new row).
    void AddSilently(const ItemPtr& item, const QString& key = QString()) { m_items.Add(Entry(item), key); }
    // Library-internal: AddSilently under ":" + the item's key, the key held without a copy
    // of its text.
    void AddListedSilently(const ItemPtr& item) { m_items.Add(Entry(item), QLatin1Char(':'), item->KeyText()); }
    // The list loaders' adds: AddListedUnsettled for each row as read, then SettleListed,
    // which drops a row whose key an earlier row has (as AddExisting would) and raises
    // OnRecordInsert for each row kept. Nothing reads the list in between.
    void AddListedUnsettled(ItemPtr&& item)
    {
        const BusinessBase& record = *item;
        QString key = record.KeyText();
        m_items.AddUnsettled(Entry(std::move(item)), QLatin1Char(':'), std::move(key));
    }
    // The same for a row kept as values (KeepsRowsAsValues): read(i) gives the value of
    // field i, for each field in field order. Should it raise, the row is not added and the
    // error goes on.
    template <class Read>
    void AddRowUnsettled(Read read)
    {
        Variant* row = m_rows.next();
        const int n = m_def->FieldCount();
        int i = 0;
        try {
            for (; i < n; ++i)
                new (&row[i]) Variant(read(i));
        } catch (...) {
            while (i > 0)
                row[--i].~Variant();
            throw;
        }
        m_items.AddUnsettled(Entry(m_rows.add()), QLatin1Char(':'), BusinessBase::KeyTextOf(*m_def, row));
    }
    void SettleListed();
    // Whether the list loaders may keep this list's rows as values (its class's
    // ListedAsValues).
    virtual bool KeepsRowsAsValues() const { return false; }
    // The collection key of the item at a position from 1 ("" for an item without one).
    QString KeyAt(int32_t position) const { return m_items.KeyAt(int(position)); }
    virtual ItemPtr NewItem() const = 0;
    // The items with their keys, flags and row identities, taken before an owner saves
    // them inside a transaction that may be rolled back; putting it back returns the items
    // that left the list meanwhile and gives each its flags again, so the next save writes
    // them once more. Restoring raises no event.
    struct Snapshot {
        struct Entry {
            ItemPtr item;
            QString key;
            BusinessBase::SavedState state;
        };
        std::vector<Entry> entries;
    };
    Snapshot TakeSnapshot() const;
    void RestoreSnapshot(const Snapshot& snapshot);

    automation::Event<BusinessBase&> OnRecordInsert;

protected:
    const automation::Members& DispatchMembers() const override { return m_def->ListMembers(); }

    // The child-list loader shared by every list that has LoadRelated: with the hourglass
    // shown (in a program with a screen) it clears the list and
    // fills it with the rows of `statementBase` (which ends in a ? for the parent key)
    // narrowed by the caller's clause, each row made as LoadList makes it but left new,
    // and kept under ":" + its key without OnRecordInsert. `eachRow` runs for every item
    // before it is marked not dirty (the masters load their own children there).
    // Errors: the library's box with the list class and "GetMultiRecords", false, and
    // the items read before the error stay.
    bool LoadRelatedRows(const QString& statementBase, const std::vector<Variant>& params,
                         const QString& SQLWhereClause,
                         const std::function<void(BusinessBase&)>& eachRow = {});

private:
    ItemPtr itemAt(int32_t Record) const;
    // The entry's record, made now from its row of values if it has none yet.
    const ItemPtr& made(const Entry& entry) const
    {
        if (entry.listed())
            makeListed(entry);
        return entry.item;
    }
    void makeListed(const Entry& entry) const;
    const TableDef* m_def;
    automation::Collection<Entry> m_items;
    mutable ListedRows m_rows;   // the rows of the entries without a record yet
    // The entries kept without a record; their rows go when the last one is made.
    mutable int32_t m_unmade = 0;
};

// The grid's SetData on a list of `count` records: `item` (the record at `Record`, or
// none) takes the value; at count + 1 a new record made by `make` takes it and is returned
// for the list to append (no object otherwise). A value that does not convert raises, and
// nothing is appended.
std::shared_ptr<BusinessBase> SetListData(const std::shared_ptr<BusinessBase>& item, int32_t count, int32_t Field,
                                          int32_t Record, const Variant& newData,
                                          const std::function<std::shared_ptr<BusinessBase>()>& make);

// How LoadRelated joins a caller's clause after its own condition.
QString JoinRelatedClause(const QString& SQLWhereClause);

template <class T>
class BusinessList : public ListBase {
public:
    BusinessList() : ListBase(T::Definition()) {}

    // The default member: the item at a position or under a key, or no object.
    std::shared_ptr<T> Item(const Variant& vntIndexKey) const
    {
        return std::static_pointer_cast<T>(ItemBase(vntIndexKey));
    }
    std::vector<std::shared_ptr<T>> NewEnum() const
    {
        std::vector<std::shared_ptr<T>> items;
        for (const auto& item : *this)
            items.push_back(std::static_pointer_cast<T>(item));
        return items;
    }
    std::shared_ptr<T> Add(const std::vector<Variant>& values, const QString& sKey = QString())
    {
        return std::static_pointer_cast<T>(AddBase(values, sKey));
    }
    ItemPtr NewItem() const override { return std::allocate_shared<T>(RecordAllocator<T, T>()); }
    bool KeepsRowsAsValues() const override { return T::ListedAsValues(); }
};

// A list that serves as a child list: its LoadRelated (the parent key and an optional
// clause, over LoadRelatedRows) is also reachable by name.
template <class T>
class RelatedList : public BusinessList<T> {
public:
    virtual bool LoadRelated(const QString& vKey, const QString& SQLWhereClause) = 0;

protected:
    const automation::Members& DispatchMembers() const override
    {
        static const auto members = automation::MemberTable<RelatedList<T>>(&T::Definition().ListMembers())
            .Method(QStringLiteral("LoadRelated"), [](RelatedList<T>& l, std::vector<Variant>& a) {
                return Variant(l.LoadRelated(automation::Arg(a, 0).toString(),
                                             automation::OptionalArg(a, 1, Variant(QString())).toString()));
            });
        return members;
    }
};

} // namespace rekamor
