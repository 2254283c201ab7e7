/*
 * Makes the database files that tests work on. The schema is turned into a template file once, and
 * each TempDatabase copies it into a folder of its own, so tests cannot see each other's rows. The
 * remaining helpers stand alone: one puts a file in place by renaming, one holds a write lock
 * through a second connection, and one writes a file from a given schema, rows and version number.
 */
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
    // These live until the program ends, so the template outlasts every copy made from it. A
    // failure is kept as well: once its text is set, later calls report it again instead of
    // repeating the build.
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
    // The application's folder is known only once a QCoreApplication exists; without one the
    // search starts in the current folder. From /w/build/tests it tries /w/build/tests, /w/build,
    // /w and then the root, and takes the first that holds db/schema.sql.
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
    // On failure m_path stays empty and the test goes on running, since ADD_FAILURE does not stop
    // it; isValid() tells the two cases apart.
    if (source.isEmpty() || !QFile::copy(source, target)) {
        ADD_FAILURE() << "test database: " << qPrintable(error.isEmpty() ? QStringLiteral("cannot copy the template") : error);
        return;
    }
    // A copy takes over the permissions of its source, so write access is set explicitly.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    m_path = target;
}

TempDatabase::~TempDatabase()
{
    // The folder still exists here, because m_dir is destroyed only after this body has run.
    if (!m_path.isEmpty())
        ado::RemoveTurn(QFile::encodeName(m_path).constData());
}

QString TempDatabase::connectionString() const
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=%1;Mode=Share Deny None;").arg(m_path);
}

bool InstallFile(const QString& source, const QString& target)
{
    // The process id keeps programs running side by side from writing the same partial file, and
    // staying in the target's folder keeps the rename within one file system.
    const QString partial = target + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
    // QFile::copy does not overwrite, so a leftover of the same name would make it fail.
    QFile::remove(partial);
    if (!QFile::copy(source, partial))
        return false;
    // QFile::rename refuses a target that exists; std::rename replaces it on POSIX systems.
    return std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) == 0;
}

HeldWriteLock::HeldWriteLock(const QString& path)
{
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write. If any step
    // fails, the connection is closed and held() is false, so a test should check it before
    // relying on the lock.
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
    // The rollback takes the '~lock' row away again, so the file's data is unchanged. Clearing
    // m_db afterwards lets the destructor follow an explicit release() without harm.
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
    m_db = nullptr;
}

QString WriteEarlierFile(const QString& path, const QString& schemaPath, const QByteArray& rows, int version)
{
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1").arg(schemaPath);
    // sqlite3_exec stops at the first error, so a bad statement in the schema or the rows never
    // reaches COMMIT, and closing the connection undoes the rest. The version is stamped last,
    // only on a complete file. Both texts must end their last statement with a semicolon, or it
    // runs into what follows.
    const QByteArray script =
        "BEGIN;" + schema.readAll() + rows + QStringLiteral("COMMIT; PRAGMA user_version = %1;").arg(version).toUtf8();
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("cannot open %1").arg(path);
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, script.constData(), nullptr, nullptr, &error);
    const QString why = rc == SQLITE_OK ? QString() : QString::fromUtf8(error ? error : sqlite3_errstr(rc));
    sqlite3_free(error);
    sqlite3_close(db);
    return why;
}

// Made's day price is 100000 and Hana's 150000, so an amount shows whose rates a card was paid by.
// Of the two cards for 11 March only T20260311M02 carries amounts; T20260311H01 has its 9 hours
// but zero pay.
const char* const kMovedCardRows = R"(
INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, TotalUangMakan, Origin) VALUES
  ('T20260310H01', 'M02', 'OUT', 9, 0, 100000, 0, 10000, 'Punched'),
  ('T20260311H01', 'M02', 'OUT', 9, 0, 0, 0, 0, 'Punched'),
  ('T20260311M02', 'M02', 'OUT', 9, 0, 100000, 0, 10000, 'Punched'),
  ('T20260312-1H01', 'M02', 'OUT', 9, 0, 100000, 0, 10000, 'Punched');
INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeInOT, TimeOutOT, ShiftCode, BeriUangMakan) VALUES
  ('T20260310H01', '2026-03-10 00:00:00', '2026-03-10 08:00:00', '2026-03-10 17:00:00', '1900-01-01 00:00:00', '1900-01-01 00:00:00', '', -1),
  ('T20260311H01', '2026-03-11 00:00:00', '2026-03-11 08:00:00', '2026-03-11 17:00:00', '1900-01-01 00:00:00', '1900-01-01 00:00:00', '', -1),
  ('T20260311M02', '2026-03-11 00:00:00', '2026-03-11 08:00:00', '2026-03-11 17:00:00', '1900-01-01 00:00:00', '1900-01-01 00:00:00', '', -1),
  ('T20260312-1H01', '2026-03-12 00:00:00', '2026-03-12 08:00:00', '2026-03-12 17:00:00', '1900-01-01 00:00:00', '1900-01-01 00:00:00', '', -1);
INSERT INTO Employee (NIP, Nama, GP, RateOT, TMakan, EmpType) VALUES
  ('H01', 'Hana', 150000, 0, 15000, 'HRN'), ('M02', 'Made', 100000, 0, 10000, 'HRN');
)";
