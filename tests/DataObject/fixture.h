#pragma once
// A fresh DATA.mdb per test, the library connected to it, and every message box
// recorded and answered.

#include "Connect.h"
#include "Globals.h"
#include "ado/connection.h"
#include "testdb.h"
#include "ui/msgbox.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

class RekamorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.isValid());
        m_connect = std::make_shared<rekamor::Connect>();
        ASSERT_TRUE(m_connect->Connect(ConnectionString()));
    }

    QString ConnectionString() const { return m_db.connectionString(); }

    // Runs a statement of the test's own on the shared connection.
    void Exec(const QString& sql, const ado::Parameters& params = {})
    {
        rekamor::SharedConnection()->Execute(sql, params);
    }
    rekamor::Variant Value(const QString& sql) { return rekamor::GetSQLValue(sql); }
    long long Count(const QString& table) { return Value(QStringLiteral("select count(*) from [%1]").arg(table)).toLong(); }

    // The box's lines: "Error Number:..", "Error Message:..", "Module:..", "Function:..".
    QStringList BoxLines(int index = -1) const
    {
        const auto& call = index < 0 ? m_boxes.Last() : m_boxes.Calls().at(size_t(index));
        return call.prompt.split(QStringLiteral("\r\n"));
    }
    void ExpectErrorBox(const QString& module, const QString& function)
    {
        ASSERT_GE(m_boxes.Count(), 1);
        const QStringList lines = BoxLines();
        ASSERT_EQ(lines.size(), 4) << m_boxes.Last().prompt;
        EXPECT_EQ(lines[2], QStringLiteral("Module:") + module);
        EXPECT_EQ(lines[3], QStringLiteral("Function:") + function);
        EXPECT_EQ(m_boxes.Last().buttons, ui::vbCritical | ui::vbOKOnly);
    }

    // The library's refusal box: the text alone, with the exclamation icon.
    void ExpectRefusal(const QString& text)
    {
        ASSERT_GE(m_boxes.Count(), 1);
        EXPECT_EQ(m_boxes.Last().prompt, text);
        EXPECT_EQ(m_boxes.Last().buttons, ui::vbExclamation | ui::vbOKOnly);
    }

    ui::ScopedMsgBoxResponder m_boxes;
    TempDatabase m_db;
    std::shared_ptr<rekamor::Connect> m_connect;
};

inline std::ostream& operator<<(std::ostream& os, const QString& s)
{
    return os << s.toStdString();
}
