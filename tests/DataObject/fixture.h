#pragma once
// A fresh DATA.mdb per test, the library connected to it, and every message box
// recorded and answered.

#include "Connect.h"
#include "Globals.h"
#include "ado/connection.h"
#include "testdb.h"
#include "ui/msgbox.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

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

    // SQL of another tool, on a connection of its own.
    void Tool(const QString& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(m_db.path()).constData(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }
    // The first value of a query of another tool's, as text.
    QString ToolValue(const QString& sql)
    {
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        QString value;
        if (sqlite3_open(QFile::encodeName(m_db.path()).constData(), &db) == SQLITE_OK
            && sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return value;
    }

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
