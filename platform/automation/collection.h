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

#include "variant/variant.h"

#include <QHash>
#include <QString>
#include <vector>

namespace automation {

enum : int {
    ErrSubscriptOutOfRange = 9,
    ErrDuplicateKey = 457,
};

[[noreturn]] void RaiseCollectionError(int number);

// The form of a key that compares: A to Z become a to z, nothing else changes.
QString FoldKey(const QString& key);

// A key as the collection's index holds it: the text as given (sharing its characters,
// so no folded copy is made), hashed and compared in its folded form.
struct FoldedKey {
    QString text;
};
bool operator==(const FoldedKey& a, const FoldedKey& b) noexcept;
size_t qHash(const FoldedKey& key, size_t seed = 0) noexcept;

template <class T>
class Collection {
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    int Count() const { return int(m_items.size()); }

    // Adds at the end; 457 when the key is held already (nothing is added).
    void Add(const T& item, const QString& key = QString())
    {
        if (!key.isEmpty()) {
            // One lookup: the slot is made when the key is new, found when it is held.
            const qsizetype before = m_keys.size();
            T& slot = m_keys[FoldedKey{key}];
            if (m_keys.size() == before)
                RaiseCollectionError(ErrDuplicateKey);
            slot = item;
        }
        m_items.push_back(item);
        m_itemKeys.push_back(key);
    }

    // The item at a position (from 1): 9 outside 1..Count.
    const T& Item(int position) const { return m_items[checkedIndex(position)]; }
    // The item under a key in any case: 5 when no item has it.
    const T& Item(const QString& key) const
    {
        const auto it = key.isEmpty() ? m_keys.cend() : m_keys.constFind(FoldedKey{key});
        if (it == m_keys.cend())
            RaiseCollectionError(variant::ErrInvalidProcedureCall);
        return it.value();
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
    bool HasKey(const QString& key) const { return !key.isEmpty() && m_keys.contains(FoldedKey{key}); }

    // The key an element was added with (empty for none): 9 outside 1..Count.
    const QString& KeyAt(int position) const { return m_itemKeys[checkedIndex(position)]; }

    // Removes one item; the items behind it move one position forward.
    void Remove(int position) { eraseAt(checkedIndex(position)); }
    void Remove(const QString& key)
    {
        if (!HasKey(key))
            RaiseCollectionError(variant::ErrInvalidProcedureCall);
        const FoldedKey folded{key};
        for (size_t i = 0; i < m_itemKeys.size(); ++i) {
            if (!m_itemKeys[i].isEmpty() && FoldedKey{m_itemKeys[i]} == folded) {
                eraseAt(i);
                return;
            }
        }
    }
    void Remove(const char* key) { Remove(QString::fromUtf8(key)); }
    void Remove(const variant::Variant& indexOrKey)
    {
        if (indexOrKey.type() == variant::Variant::Type::String)
            Remove(indexOrKey.toString());
        else
            Remove(positionOf(indexOrKey));
    }

    // Room for `count` items in all, when the caller knows how many will come.
    void Reserve(int count)
    {
        m_items.reserve(size_t(count));
        m_itemKeys.reserve(size_t(count));
        m_keys.reserve(count);
    }

    void Clear()
    {
        m_items.clear();
        m_itemKeys.clear();
        m_keys.clear();
    }

    // Walking the items in position order: for (const auto& item : list).
    const_iterator begin() const { return m_items.cbegin(); }
    const_iterator end() const { return m_items.cend(); }

    // The items in position order, taken at the moment of the call, so the walk is not
    // disturbed by removals during it.
    std::vector<T> NewEnum() const { return m_items; }

private:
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
        if (!m_itemKeys[i].isEmpty())
            m_keys.remove(FoldedKey{m_itemKeys[i]});
        m_items.erase(m_items.begin() + std::ptrdiff_t(i));
        m_itemKeys.erase(m_itemKeys.begin() + std::ptrdiff_t(i));
    }

    std::vector<T> m_items;
    std::vector<QString> m_itemKeys;   // the key each item was added with; empty for none
    QHash<FoldedKey, T> m_keys;   // key (compared folded) -> item
};

} // namespace automation
