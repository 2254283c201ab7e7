/*
 * Keeps the records of a list and makes them as late as it can. Rows of a query wait as plain
 * values in the blocks of ListedRows; the first access to such an entry turns its row into a
 * record through makeListed, and a block is freed once its rows are used up. Adding, saving and
 * snapshots work on made records, so they make those still waiting. Positions count from 1
 * throughout.
 */
#include "BusinessList.h"

#include "Globals.h"
#include "ado/connection.h"

#include <optional>
#include <utility>

namespace rekamor {

Variant* ListedRows::next()
{
    if (size_t(m_rows) / RowsABlock == m_blocks.size()) {
        // Raw memory in which no Variant exists yet: the values must be constructed in place, and
        // freeBlock destroys just those of the rows counted in m_rows.
        m_blocks.push_back(static_cast<Variant*>(::operator new(sizeof(Variant) * RowsABlock * size_t(m_fieldCount))));
        m_unmade.push_back(0);
    }
    return row(m_rows);
}

void ListedRows::freeBlock(size_t b)
{
    // The emptied slot lets clear() pass over a block that taken() has freed already.
    Variant* block = std::exchange(m_blocks[b], nullptr);
    if (!block)
        return;
    // The last block may be partly filled: of 250 rows in blocks of 100, block 2 holds 50.
    const size_t rows = std::min(RowsABlock, size_t(m_rows) - b * RowsABlock);
    for (size_t v = rows * size_t(m_fieldCount); v > 0; --v)
        block[v - 1].~Variant();
    ::operator delete(static_cast<void*>(block));
}

void ListedRows::taken(int32_t r)
{
    const size_t b = size_t(r) / RowsABlock;
    // The last block may take more rows yet; it goes with the rest.
    if (--m_unmade[b] == 0 && (b + 1) * RowsABlock <= size_t(m_rows))
        freeBlock(b);
}

void ListedRows::clear()
{
    for (size_t b = m_blocks.size(); b > 0; --b)
        freeBlock(b - 1);
    m_blocks.clear();
    m_unmade.clear();
    // Reset last, because freeBlock works out from m_rows how many values to destroy.
    m_rows = 0;
}

ListBase::ListBase(const TableDef& def) : m_def(&def), m_rows(def.FieldCount()) {}

ListBase::~ListBase() = default;

void ListBase::makeListed(const Entry& entry) const
{
    ItemPtr item = NewItem();
    const int32_t row = entry.row();
    // The record must be filled before the row is reported as taken, which may free the block
    // holding its values.
    item->FillFromListedValues(m_rows.row(row));
    m_rows.taken(row);
    item->ReSetBrokenRule(false);
    entry.item = std::move(item);
    if (--m_unmade == 0)
        m_rows.clear();
}

void ListBase::SettleListed()
{
    int32_t kept = 0;
    m_items.Settle([&](const Entry& entry) {
        ++kept;
        if (entry.listed())
            ++m_unmade;
    });
    // A record that nobody is told of waits until it is asked for.
    const int32_t last = Count();
    // The entries just settled stand at the end: with 10 records, 3 of them kept, p runs from 8 to
    // 10. Handlers are counted anew each round, as one may disconnect during the event.
    for (int32_t p = last - kept + 1; p <= last && OnRecordInsert.HandlerCount() > 0; ++p) {
        if (const ItemPtr item = itemAt(p))
            OnRecordInsert.Raise(*item);
    }
}

ListBase::ItemPtr ListBase::ItemBase(const Variant& vntIndexKey) const
{
    try {
        return made(m_items.Item(vntIndexKey));
    } catch (const variant::VbError&) {
        // An unknown key or position gives null, and so does a VbError met while making the
        // record.
        return nullptr;
    }
}

std::vector<ListBase::ItemPtr> ListBase::NewEnumBase() const
{
    // A copy of the pointers, so a caller may change the list while going through it.
    std::vector<ItemPtr> items;
    items.reserve(size_t(Count()));
    for (const ItemPtr& item : *this)
        items.push_back(item);
    return items;
}

QString ListBase::Key(const BusinessBase& item) const
{
    // A key of 5 becomes ":5". ItemBase adds no colon itself, so a lookup by such a key must
    // include it.
    return QStringLiteral(":") + item.KeyText();
}

bool ListBase::AddExisting(const ItemPtr& item, const QString& sKey)
{
    if (!item)
        return false;
    try {
        m_items.Add(Entry(item), sKey);
    } catch (const variant::VbError&) {
        return false;   // the key is in use: no event
    }
    OnRecordInsert.Raise(*item);
    return true;
}


ListBase::ItemPtr ListBase::AddBase(const std::vector<Variant>& values, const QString& sKey)
{
    ItemPtr item = NewItem();
    // Values beyond the last field are ignored; fields without a value stay as NewItem made them.
    const int n = std::min(int(values.size()), m_def->FieldCount());
    for (int i = 0; i < n; ++i)
        item->SetProperty(m_def->FieldAt(i).name, values[size_t(i)]);   // the class's own property put
    // Added only after all values are set, so a refused value leaves the list as it was. Unlike in
    // AddExisting, a key in use raises to the caller.
    m_items.Add(Entry(item), sKey);
    OnRecordInsert.Raise(*item);
    return item;
}

ListBase::ItemPtr ListBase::itemAt(int32_t Record) const
{
    // Callers read null as "no such record": GetData then gives Null, IsDeleted false, and Delete
    // does nothing.
    if (Record < 1 || Record > Count())
        return nullptr;
    return made(m_items.Item(int(Record)));
}

std::shared_ptr<BusinessBase> SetListData(const std::shared_ptr<BusinessBase>& item, int32_t count, int32_t Field,
                                          int32_t Record, const Variant& newData,
                                          const std::function<std::shared_ptr<BusinessBase>()>& make)
{
    // A returned record is one the caller must append; null means that an existing record took the
    // value or that the position was ignored.
    if (item) {
        item->SetData(Field, newData);
        return nullptr;
    }
    // With 5 records, position 6 starts a new one and position 7 is ignored.
    if (Record != count + 1)
        return nullptr;
    // The grid's new row: the value goes in first, so a conversion error appends nothing.
    std::shared_ptr<BusinessBase> added = make();
    added->SetData(Field, newData);
    return added;
}

void ListBase::SetData(int32_t Field, int32_t Record, const Variant& newData)
{
    // The new row is appended without a key and without raising OnRecordInsert.
    if (ItemPtr added = SetListData(itemAt(Record), Count(), Field, Record, newData, [this] { return NewItem(); }))
        m_items.Add(Entry(added));
}

QString ListBase::GetFieldName(int32_t Field)
{
    if (Field < 1 || Field > m_def->FieldCount())
        return QString();
    return m_def->FieldNames().at(Field - 1);
}

Variant ListBase::GetData(int32_t Field, int32_t Record)
{
    if (ItemPtr item = itemAt(Record))
        return item->GetData(Field);
    return Variant::null();
}

void ListBase::Delete(int32_t Record)
{
    if (ItemPtr item = itemAt(Record))
        item->Call(QStringLiteral("Delete"));
}

bool ListBase::Save()
{
    // Saved by itself (no transaction of a caller around it), each record's save commits on
    // its own; what they tell is shown in one box once the last is saved. A record refused
    // drops only its own words (its refusal is shown), so those of the records saved before
    // it are kept aside after each save and told with the box.
    const bool alone = !HasSharedConnection() || SharedConnection()->TransactionLevel() == 0;
    // Lives until the return, so the words passed on after the loop still reach this box.
    std::optional<ToldInOneBox> oneBox;
    if (alone)
        oneBox.emplace();
    QStringList told;
    bool saved = true;
    int32_t i = 1;
    while (i <= Count()) {
        ItemPtr item = made(m_items.Item(int(i)));
        // Added and deleted without ever being stored, it has nothing to write. The next record
        // moves into its place, so i stays as it is.
        if (item->IsNew() && item->IsDeleted()) {
            m_items.Remove(int(i));
            continue;
        }
        if (!item->Save(true)) {
            // The first refusal ends the run: later records are left unsaved, while the earlier
            // ones stay stored if the list was saved by itself.
            saved = false;
            break;
        }
        if (alone)
            if (const QString words = TakeToldAfterSave(); !words.isEmpty())
                told << words;
        ++i;
    }
    for (const QString& words : told)
        TellAfterSave(words);
    return saved;
}

bool ListBase::IsDeleted(int32_t Record)
{
    if (ItemPtr item = itemAt(Record))
        return item->IsDeleted();
    return false;
}

ListBase::Snapshot ListBase::TakeSnapshot() const
{
    Snapshot snapshot;
    for (int32_t i = 1; i <= Count(); ++i) {
        const ItemPtr item = itemAt(i);
        // The record itself is held along with its state, so a restore brings back the same
        // objects, even those since removed from the list.
        snapshot.entries.push_back({item, KeyAt(i), item->State()});
    }
    return snapshot;
}

void ListBase::RestoreSnapshot(const Snapshot& snapshot)
{
    Clear();
    for (const Snapshot::Entry& entry : snapshot.entries) {
        entry.item->RestoreState(entry.state);
        AddSilently(entry.item, entry.key);
    }
}

QString JoinRelatedClause(const QString& SQLWhereClause)
{
    if (SQLWhereClause.isEmpty())
        return QString();
    if (SQLWhereClause.left(5).trimmed().toUpper() == QLatin1String("WHERE")) {
        // The whole clause is put in upper case so that the replacement finds its WHERE: "where
        // Kode=5" becomes " And KODE=5".
        QString clause = SQLWhereClause.toUpper();
        clause.replace(QStringLiteral("WHERE "), QStringLiteral(" And "));
        return clause;
    }
    if (SQLWhereClause.left(3).trimmed().toUpper() == QLatin1String("AND"))
        return SQLWhereClause;
    // A bare condition is joined as it stands: "Kode=5" becomes " And Kode=5".
    return QStringLiteral(" And ") + SQLWhereClause;
}

} // namespace rekamor
