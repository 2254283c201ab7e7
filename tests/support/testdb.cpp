#include "testdb.h"

#include "ado/busywait.h"
#include "ado/createdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The schema is built once per test program; each test gets a copy of that file.
QString TemplateFile(QString* error)
{
    static QTemporaryDir dir;
    static QString built;
    static QString failure;
    if (built.isEmpty() && failure.isEmpty()) {
        const QString file = dir.filePath(QStringLiteral("template.mdb"));
        if (ado::CreateDatabaseFile(TempDatabase::schemaPath(), file, &failure) == ado::CreateResult::Created)
            built = file;
        else if (failure.isEmpty())
            failure = QStringLiteral("cannot build %1").arg(file);
    }
    *error = failure;
    return built;
}

} // namespace

QString TempDatabase::schemaPath()
{
    const QString schema = qEnvironmentVariable("SALVORA_SCHEMA");
    if (!schema.isEmpty())
        return schema;
    const QString source = qEnvironmentVariable("SALVORA_SOURCE");
    if (!source.isEmpty())
        return source + QStringLiteral("/db/schema.sql");
    QDir dir(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath());
    do {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("db/schema.sql"))))
            return dir.filePath(QStringLiteral("db/schema.sql"));
    } while (dir.cdUp());
    return QStringLiteral("db/schema.sql");
}

TempDatabase::TempDatabase()
{
    QString error;
    const QString source = TemplateFile(&error);
    const QString target = m_dir.filePath(QStringLiteral("DATA.mdb"));
    if (source.isEmpty() || !QFile::copy(source, target)) {
        ADD_FAILURE() << "test database: " << qPrintable(error.isEmpty() ? QStringLiteral("cannot copy the template") : error);
        return;
    }
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    m_path = target;
}

TempDatabase::~TempDatabase()
{
    if (!m_path.isEmpty())
        ado::RemoveTurn(QFile::encodeName(m_path).constData());
}

QString TempDatabase::connectionString() const
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=%1;Mode=Share Deny None;").arg(m_path);
}

bool InstallFile(const QString& source, const QString& target)
{
    const QString partial = target + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
    QFile::remove(partial);
    if (!QFile::copy(source, partial))
        return false;
    return std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) == 0;
}

HeldWriteLock::HeldWriteLock(const QString& path)
{
    if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) != SQLITE_OK
        || sqlite3_exec(m_db, "BEGIN IMMEDIATE; INSERT INTO Division (DivKode, DivName) VALUES ('~lock', 'held')", nullptr,
                        nullptr, nullptr)
            != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

void HeldWriteLock::release()
{
    if (!m_db)
        return;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
    m_db = nullptr;
}
