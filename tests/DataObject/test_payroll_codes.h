#pragma once
// Shared by the payroll code-table tests.

#include "BusinessList.h"
#include "automation/factory.h"
#include "variant/variant.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

// Expects `write` to fail with the runtime error `number`.
template <class F>
void ExpectVbError(int number, F write)
{
    try {
        write();
        ADD_FAILURE() << "no error";
    } catch (const variant::VbError& e) {
        EXPECT_EQ(e.number(), number);
    }
}

// A record of the library class `className`, created by name as the programs create it.
inline std::shared_ptr<rekamor::BusinessBase> CreateRecord(const QString& className)
{
    return std::dynamic_pointer_cast<rekamor::BusinessBase>(automation::CreateObject(QStringLiteral("Rekamor.") + className));
}

// Expects the record and a new list of its class to name `fields` in field order, writes
// `values` by field number (an Empty value is not written) and saves; then a new record of
// `className` loaded under `key` (without one, the saved record's key) must read back
// `readBack` by field number. `loaded` receives that record.
inline void ExpectStoredByFieldNumber(rekamor::BusinessBase& obj, const QString& className, const QStringList& fields,
                                      const std::vector<variant::Variant>& values, const std::optional<variant::Variant>& key,
                                      const QStringList& readBack, std::shared_ptr<rekamor::BusinessBase>* loaded = nullptr)
{
    ASSERT_EQ(obj.GetFieldCount(), fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(obj.GetFieldName(i + 1), fields[i]);
        EXPECT_EQ(obj.NewList()->GetFieldName(i + 1), fields[i]);
        if (!values[size_t(i)].isEmpty())
            obj.SetData(i + 1, values[size_t(i)]);
    }
    ASSERT_TRUE(obj.Save());
    auto record = CreateRecord(className);
    ASSERT_TRUE(record->Load(key ? *key : obj.KeyValue()));
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(record->GetData(i + 1).toString(), readBack[i]) << fields[i];
    if (loaded)
        *loaded = record;
}
