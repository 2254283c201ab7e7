#pragma once
// The keyed collection: items in insertion order at positions from 1, each with an
// optional text key, unique within the collection and compared without regard to
// case exactly as the database compares its text columns (SQLite's NOCASE): A to Z match
// a to z, and every other character only itself, so "É1" and "é1" are two keys just as
// they are two rows, and a key the database refuses as a duplicate the collection refuses
// too. Errors are those of the classic Collection object:
//   5   "Invalid procedure call or argument"  no item under that key
//   9   "Subscript out of range"              a position outside 1..Count
//   13  "Type mismatch"                       an index that is neither a number nor a text
//   457 "This key is already associated with an element of this collection"
// An empty key means "no key".

#include "automation/chunkedarray.h"
#include "variant/variant.h"

#include <QString>
#include <QStringView>
#include <utility>
#include <vector>

namespace automation {

enum : int {
    ErrSubscriptOutOfRange = 9,
    ErrDuplicateKey = 457,
};

[[noreturn]] void RaiseCollectionError(int number);

// The form of a key that compares: A to Z become a to z, nothing else changes.
QString FoldKey(const QString& key);

// A key as it is compared: an optional ":" apart from the rest of its characters.
struct KeyView {
    bool colon = false;
    QStringView rest;
    uint32_t hash = 0;   // of the folded characters, the ":" first
};
// A key given whole, as a caller looks for it.
KeyView LookupKey(QStringView text) noexcept;

// A key as the collection holds it, in 16 bytes: its text in one pointer (see
// variant::TextParts), shared with the text it was given rather than copied (a record
// list's ":" + key shares the key's characters with the record), its length, whether a ":"
// stands before it, and its hash.
class HeldKey {
public:
    HeldKey() = default;
    // `first` + `text`; a first character other than ":" is joined to the text.
    HeldKey(char16_t first, QString text);
    HeldKey(const HeldKey& other) noexcept : m_at(other.m_at), m_size(other.m_size), m_colon(other.m_colon), m_static(other.m_static), m_hash(other.m_hash)
    {
        variant::HoldText(m_at, m_static);
    }
    HeldKey(HeldKey&& other) noexcept : m_at(std::exchange(other.m_at, nullptr)), m_size(other.m_size), m_colon(other.m_colon), m_static(other.m_static), m_hash(other.m_hash)
    {
        other.m_size = 0;
        other.m_colon = 0;
    }
    HeldKey& operator=(HeldKey other) noexcept
    {
        swap(other);
        return *this;
    }
    ~HeldKey() { variant::ReleaseText(m_at, m_static); }

    bool isEmpty() const { return !m_colon && m_size == 0; }
    QString text() const;
    KeyView view() const noexcept
    {
        return KeyView{bool(m_colon), QStringView(variant::TextCharacters(m_at, m_static), qsizetype(m_size)), m_hash};
    }
    uint32_t hash() const noexcept { return m_hash; }

private:
    void swap(HeldKey& other) noexcept;

    const void* m_at = nullptr;
    uint32_t m_size : 30 = 0;
    uint32_t m_colon : 1 = 0;
    uint32_t m_static : 1 = 1;
    uint32_t m_hash = 0;
};
inline size_t HashKey(const HeldKey& key) noexcept { return key.hash(); }
// Equality of keys in their folded form, without making a folded copy.
bool SameKey(const KeyView& a, const KeyView& b) noexcept;

// Where the keyed items sit: open addressing over the items' positions, the keys
// themselves staying with the items.
class KeyIndex {
public:
    // The slot of `key` (then *found is true) or the free slot where it would go.
    template <class KeyAt>
    size_t find(const KeyView& key, KeyAt keyAt, bool* found) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t s = key.hash & mask;; s = (s + 1) & mask) {
            const int32_t p = m_slots[s];
            if (p < 0 || SameKey(keyAt(size_t(p)).view(), key)) {
                *found = p >= 0;
                return s;
            }
        }
    }
    // Room for `count` keys without growing; keyAt gives the key at a position.
    template <class KeyAt>
    void reserve(size_t count, KeyAt keyAt)
    {
        if (2 * count <= m_slots.size())
            return;
        size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        if (size <= m_slots.size())
            return;
        std::vector<int32_t> old = std::move(m_slots);
        m_slots.assign(size, -1);
        // The keys are distinct: each goes to the first free slot from its home.
        const size_t mask = size - 1;
        for (const int32_t p : old) {
            if (p < 0)
                continue;
            size_t s = HashKey(keyAt(size_t(p))) & mask;
            while (m_slots[s] >= 0)
                s = (s + 1) & mask;
            m_slots[s] = p;
        }
    }
    size_t count() const { return m_count; }
    bool empty() const { return m_count == 0; }
    size_t at(size_t slot) const { return size_t(m_slots[slot]); }
    void put(size_t slot, size_t position)
    {
        m_slots[slot] = int32_t(position);
        ++m_count;
    }
    // Takes out the key in `slot`; the positions after `position` move one back.
    template <class KeyAt>
    void erase(size_t slot, size_t position, KeyAt keyAt)
    {
        const size_t mask = m_slots.size() - 1;
        // Backward shift: the keys after the hole move into it where their home allows.
        size_t hole = slot;
        for (size_t s = (hole + 1) & mask; m_slots[s] >= 0; s = (s + 1) & mask) {
            const size_t home = HashKey(keyAt(size_t(m_slots[s]))) & mask;
            if (((s - home) & mask) >= ((s - hole) & mask)) {
                m_slots[hole] = m_slots[s];
                hole = s;
            }
        }
        m_slots[hole] = -1;
        --m_count;
        shiftAfter(position);
    }
    // An unkeyed item left `position`: the positions after it move one back.
    void shiftAfter(size_t position)
    {
        for (int32_t& p : m_slots)
            if (p > int32_t(position))
                --p;
    }
    void clear()
    {
        m_slots.clear();
        m_count = 0;
    }

private:
    std::vector<int32_t> m_slots;   // item position, -1 for a free slot
    size_t m_count = 0;
};

template <class T>
class Collection {
public:
    using const_iterator = typename ChunkedArray<T>::const_iterator;

    int Count() const { return int(m_items.size()); }

    // Adds at the end; 457 when the key is held already (nothing is added).
    void Add(const T& item, const QString& key = QString()) { add(T(item), HeldKey(0, key)); }
    // Adds under the key `lead` + `rest`, held without joining them when `lead` is ":".
    void Add(const T& item, QChar lead, QString rest) { add(T(item), HeldKey(lead.unicode(), std::move(rest))); }

    // A run of adds whose keys are looked for once, at the end, as a loader of many rows
    // adds them: AddUnsettled adds at the end under `lead` + `rest` without looking; nothing
    // else may read or change the collection before Settle. Settle then keeps each item
    // whose key no earlier item holds (the others go, as Add would have refused them),
    // calling kept(item) for each one kept, in order.
    void AddUnsettled(T&& item, QChar lead, QString rest)
    {
        if (m_unsettled == npos)
            m_unsettled = m_items.size();
        m_items.push_back(std::move(item));
        m_itemKeys.push_back(HeldKey(lead.unicode(), std::move(rest)));
    }
    template <class Kept>
    void Settle(Kept kept)
    {
        if (m_unsettled == npos)
            return;
        const size_t from = m_unsettled;
        m_unsettled = npos;
        m_index.reserve(m_index.count() + (m_items.size() - from), keyAt());
        size_t to = from;   // where the next kept item goes
        for (size_t p = from; p < m_items.size(); ++p) {
            if (!m_itemKeys[p].isEmpty()) {
                bool found = false;
                const size_t slot = m_index.find(m_itemKeys[p].view(), keyAt(), &found);
                if (found)
                    continue;
                m_index.put(slot, to);
            }
            if (to != p) {
                m_items[to] = std::move(m_items[p]);
                m_itemKeys[to] = std::move(m_itemKeys[p]);
            }
            ++to;
        }
        while (m_items.size() > to) {
            m_items.pop_back();
            m_itemKeys.pop_back();
        }
        for (size_t p = from; p < to; ++p)
            kept(m_items[p]);
    }

    // The item at a position (from 1): 9 outside 1..Count.
    const T& Item(int position) const { return m_items[checkedIndex(position)]; }
    // The item under a key in any case: 5 when no item has it.
    const T& Item(const QString& key) const
    {
        const size_t p = positionOfKey(key);
        if (p == npos)
            RaiseCollectionError(variant::ErrInvalidProcedureCall);
        return m_items[p];
    }
    const T& Item(const char* key) const { return Item(QString::fromUtf8(key)); }
    // A number is a position (rounded as the runtime rounds), a text a key.
    const T& Item(const variant::Variant& indexOrKey) const
    {
        if (indexOrKey.type() == variant::Variant::Type::String)
            return Item(indexOrKey.toString());
        return Item(positionOf(indexOrKey));
    }

    // Whether an item is held under the key (any case).
    bool HasKey(const QString& key) const { return positionOfKey(key) != npos; }
    // The key an element was added with (empty for none): 9 outside 1..Count.
    QString KeyAt(int position) const { return m_itemKeys[checkedIndex(position)].text(); }

    // Removes one item; the items behind it move one position forward.
    void Remove(int position) { eraseAt(checkedIndex(position)); }
    void Remove(const QString& key)
    {
        const size_t p = positionOfKey(key);
        if (p == npos)
            RaiseCollectionError(variant::ErrInvalidProcedureCall);
        eraseAt(p);
    }
    void Remove(const char* key) { Remove(QString::fromUtf8(key)); }
    void Remove(const variant::Variant& indexOrKey)
    {
        if (indexOrKey.type() == variant::Variant::Type::String)
            Remove(indexOrKey.toString());
        else
            Remove(positionOf(indexOrKey));
    }

    void Clear()
    {
        m_items.clear();
        m_itemKeys.clear();
        m_index.clear();
        m_unsettled = npos;
    }

    // Walking the items in position order: for (const auto& item : list).
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    // The items in position order, taken at the moment of the call, so the walk is not
    // disturbed by removals during it.
    std::vector<T> NewEnum() const { return std::vector<T>(m_items.begin(), m_items.end()); }

private:
    static constexpr size_t npos = size_t(-1);

    auto keyAt() const
    {
        return [this](size_t p) -> const HeldKey& { return m_itemKeys[p]; };
    }

    void add(T item, HeldKey key)
    {
        if (!key.isEmpty()) {
            m_index.reserve(m_index.count() + 1, keyAt());
            bool found = false;
            const size_t slot = m_index.find(key.view(), keyAt(), &found);
            if (found)
                RaiseCollectionError(ErrDuplicateKey);
            m_index.put(slot, m_items.size());
        }
        m_items.push_back(std::move(item));
        m_itemKeys.push_back(std::move(key));
    }

    size_t positionOfKey(const QString& text) const
    {
        if (text.isEmpty() || m_index.empty())
            return npos;
        bool found = false;
        const size_t slot = m_index.find(LookupKey(text), keyAt(), &found);
        return found ? m_index.at(slot) : npos;
    }

    size_t checkedIndex(int position) const
    {
        if (position < 1 || position > Count())
            RaiseCollectionError(ErrSubscriptOutOfRange);
        return size_t(position - 1);
    }

    static int positionOf(const variant::Variant& index)
    {
        using Type = variant::Variant::Type;
        switch (index.type()) {
        case Type::Boolean:
        case Type::Integer:
        case Type::Long:
        case Type::Single:
        case Type::Double:
        case Type::Currency:
        case Type::Date: {
            const double d = index.toDouble();
            if (d < -2147483648.5 || d > 2147483647.5)
                RaiseCollectionError(ErrSubscriptOutOfRange);
            return index.toLong();
        }
        default:
            RaiseCollectionError(variant::ErrTypeMismatch);
        }
    }

    void eraseAt(size_t i)
    {
        const HeldKey& key = m_itemKeys[i];
        if (!key.isEmpty()) {
            bool found = false;
            const size_t slot = m_index.find(key.view(), keyAt(), &found);
            m_index.erase(slot, i, keyAt());
        } else if (!m_index.empty()) {
            m_index.shiftAfter(i);
        }
        m_items.erase(i);
        m_itemKeys.erase(i);
    }

    ChunkedArray<T> m_items;
    ChunkedArray<HeldKey> m_itemKeys;   // the key each item was added with; empty for none
    KeyIndex m_index;
    size_t m_unsettled = npos;   // the first item added by AddUnsettled and not yet settled
};

} // namespace automation
