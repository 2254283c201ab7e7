/*
 * Keeps records in memory behind the data source interface and lets a test make its calls fail on
 * demand. Fields and records are numbered from 1 on the outside and stored from 0. A write passes
 * through a conversion to the field's kind before it reaches a record, and the write that appends
 * also marks the record new. Deletion only sets a mark, which a later save acts on. The public
 * counters and fail settings are shared state that tests read or set directly between calls.
 */
#pragma once
// A small list for the grid tests: fields of text, number or date type, kept the way a
// collection class keeps them (record count + 1 appends, conversion errors refuse the
// value, Delete marks, Save drops new records marked deleted and reports a set result).

#include "ZIDUDDataSource.h"

#include <QStringList>
#include <vector>

namespace gridtest {

using rekamor::Variant;

class FakeList : public rekamor::ZIDUDDataSource {
public:
    enum Kind { Text, Number, DateKind, Bool };

    FakeList(QStringList names, std::vector<Kind> kinds) : m_names(std::move(names)), m_kinds(std::move(kinds)) {}

    struct Item {
        std::vector<Variant> values;
        bool isNew = false;
        bool deleted = false;
        bool dirty = false;
    };

    void add(std::vector<Variant> values)
    {
        // Short rows are padded with default values and long ones cut, so each record has one
        // value per field name.
        values.resize(size_t(m_names.size()));
        m_items.push_back({std::move(values), false, false, false});
    }

    void SetData(int32_t Field, int32_t Record, const Variant& newData) override
    {
        // Counts attempts, so writes out of range or refused by the conversion are included.
        ++setCalls;
        if (Field < 1 || Field > m_names.size())
            return;
        const int32_t count = GetRecordCount();
        if (Record < 1 || Record > count + 1)
            return;
        const Variant v = convert(Field, newData);   // raises before anything changes
        if (Record == count + 1) {
            Item item;
            item.values.resize(size_t(m_names.size()));
            item.isNew = true;
            m_items.push_back(item);
        }
        // After an append this is the new record: with 3 records, Record 4 lands at index 3.
        Item& item = m_items[size_t(Record - 1)];
        item.values[size_t(Field - 1)] = v;
        item.dirty = true;
    }
    QString GetFieldName(int32_t Field) override
    {
        return Field >= 1 && Field <= m_names.size() ? m_names[Field - 1] : QString();
    }
    int32_t GetRecordCount() override
    {
        // With 2, calls one and two succeed and each later one raises; the calls made by SetData
        // count too.
        if (failCountAfter >= 0 && countCalls++ >= failCountAfter)
            throw variant::VbError(3021, QStringLiteral("No current record."));
        return int32_t(m_items.size());
    }
    Variant GetData(int32_t Field, int32_t Record) override
    {
        ++getCalls;
        // Only the one matching call raises; the next read works again.
        if (failGetAt > 0 && getCalls == failGetAt)
            throw variant::VbError(5, QStringLiteral("Invalid procedure call or argument"));
        if (Record < 1 || Record > int32_t(m_items.size()) || Field < 1 || Field > m_names.size())
            return Variant::null();
        return m_items[size_t(Record - 1)].values[size_t(Field - 1)];
    }
    int32_t GetFieldCount() override { return int32_t(m_names.size()); }
    void Delete(int32_t Record) override
    {
        if (Record >= 1 && Record <= int32_t(m_items.size())) {
            m_items[size_t(Record - 1)].deleted = true;
            m_items[size_t(Record - 1)].dirty = true;
        }
    }
    bool Save() override
    {
        ++saveCalls;
        for (size_t i = 0; i < m_items.size();) {
            // The index stays put after an erase because the next record moves into its place.
            // Later record numbers drop by one, and stored records marked deleted remain.
            if (m_items[i].isNew && m_items[i].deleted)
                m_items.erase(m_items.begin() + long(i));
            else
                ++i;
        }
        return saveResult;
    }
    bool IsDeleted(int32_t Record) override
    {
        return Record >= 1 && Record <= int32_t(m_items.size()) && m_items[size_t(Record - 1)].deleted;
    }

    const Item& item(int record) const { return m_items[size_t(record - 1)]; }
    // Takes the field first, checks no range and leaves getCalls alone, so a test can look without
    // disturbing failGetAt.
    Variant value(int field, int record) const { return m_items[size_t(record - 1)].values[size_t(field - 1)]; }

    bool saveResult = true;
    int saveCalls = 0;
    int setCalls = 0;
    int getCalls = 0;
    int failGetAt = 0;          // GetData raises at this call (1-based); 0 never
    int failCountAfter = -1;    // GetRecordCount raises after this many calls; -1 never
    int countCalls = 0;

private:
    Variant convert(int32_t Field, const Variant& v) const
    {
        // Relies on the caller's range check and on one kind per field name.
        switch (m_kinds[size_t(Field - 1)]) {
        case Number: return Variant(v.toDouble());
        case DateKind: return Variant(v.toDate());
        case Bool: return Variant(v.toBool());
        default: return Variant(v.toString());
        }
    }

    QStringList m_names;
    std::vector<Kind> m_kinds;
    std::vector<Item> m_items;
};

} // namespace gridtest
