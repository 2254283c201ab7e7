#include "createdb.h"
#include "workfiles.h"

#include "datafile.h"
#include "layout.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ado {

namespace {

// Whether an existing file holds nothing worth keeping: 0 bytes, or a database without
// tables. Anything it cannot read as such is kept, and nothing is left beside it: the file
// is read through the engine's file layer (see datafile.h) and, as a database, without its
// work files.
bool HoldsNothing(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // Committed pages may still wait in the write-ahead log beside it.
    if (QFileInfo(path + QStringLiteral("-wal")).size() > 0)
        return false;
    const FileStart start = ReadFileStart(path);
    if (start.rc != SQLITE_OK)
        return false;
    if (start.size == 0)
        return true;
    if (!start.header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return false;
    // With no log beside it the file is all there is; "immutable" reads it without making
    // the -wal and -shm a read-only open of a log-mode file would leave behind.
    QByteArray uri = "file:";
    for (const char c : QFile::encodeName(QFileInfo(path).absoluteFilePath()))
        uri += QByteArray("?#%").contains(c) ? "%" + QByteArray::number(uchar(c), 16).rightJustified(2, '0') : QByteArray(1, c);
    uri += "?immutable=1";
    sqlite3* db = nullptr;
    bool empty = false;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            empty = sqlite3_column_int(st, 0) == 0;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return empty;
}

} // namespace

CreateResult CreateDatabaseFile(const QString& schemaPath, const QString& dbPath, QString* error)
{
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return CreateResult::Failed;
    };
    const bool replacing = QFileInfo::exists(dbPath);
    if (replacing && !HoldsNothing(dbPath))
        return CreateResult::AlreadyThere;

    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read %1").arg(schemaPath));
    const QByteArray script = schema.readAll();

    // Made for the owner alone before the engine writes a byte; the engine gives its -wal
    // and -shm files the same permissions.
    const QString tmpPath = dbPath + QStringLiteral(".creating");
    const QByteArray tmpName = QFile::encodeName(tmpPath);
    QFile::remove(tmpPath);
    const int fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(QStringLiteral("Cannot create %1").arg(tmpPath));
    ::fchmod(fd, 0600);
    ::close(fd);
    sqlite3* db = nullptr;
    GuardWorkFiles();
    if (sqlite3_open_v2(tmpName.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        QFile::remove(tmpPath);
        return fail(msg);
    }
    char* err = nullptr;
    const QByteArray wrapped = "BEGIN;\n" + script + "\nCOMMIT;";
    int rc = sqlite3_exec(db, wrapped.constData(), nullptr, nullptr, &err);
    QString msg;
    if (rc != SQLITE_OK) {
        msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
        sqlite3_free(err);
    } else {
        // The programs share the file: WAL lets readers and one writer work at once.
        const QByteArray stamp = "PRAGMA user_version = " + QByteArray::number(NewestLayout()) + "; PRAGMA journal_mode=WAL;";
        rc = sqlite3_exec(db, stamp.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        QFile::remove(tmpPath);
        return fail(msg.isEmpty() ? QStringLiteral("Cannot create %1").arg(dbPath) : msg);
    }
    QFile::remove(tmpPath + QStringLiteral("-wal"));
    QFile::remove(tmpPath + QStringLiteral("-shm"));
    // An empty file in the way is replaced in one step, with its empty working files; a file
    // that appeared meanwhile stays.
    if (replacing && HoldsNothing(dbPath)) {
        QFile::remove(dbPath + QStringLiteral("-wal"));
        QFile::remove(dbPath + QStringLiteral("-shm"));
    }
    const bool placed = replacing ? HoldsNothing(dbPath) && std::rename(tmpName.constData(), QFile::encodeName(dbPath).constData()) == 0
                                  : !QFileInfo::exists(dbPath) && QFile::rename(tmpPath, dbPath);
    if (!placed) {
        QFile::remove(tmpPath);
        return QFileInfo::exists(dbPath) ? CreateResult::AlreadyThere : fail(QStringLiteral("Cannot create %1").arg(dbPath));
    }
    return CreateResult::Created;
}

} // namespace ado
