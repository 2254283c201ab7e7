#include "createdb.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace ado {

CreateResult CreateDatabaseFile(const QString& schemaPath, const QString& dbPath, QString* error)
{
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return CreateResult::Failed;
    };
    if (QFileInfo::exists(dbPath))
        return CreateResult::AlreadyThere;

    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read %1").arg(schemaPath));
    const QByteArray script = schema.readAll();

    const QString tmpPath = dbPath + QStringLiteral(".creating");
    QFile::remove(tmpPath);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(tmpPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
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
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        QFile::remove(tmpPath);
        return fail(msg.isEmpty() ? QStringLiteral("Cannot create %1").arg(dbPath) : msg);
    }
    QFile::remove(tmpPath + QStringLiteral("-wal"));
    QFile::remove(tmpPath + QStringLiteral("-shm"));
    if (QFileInfo::exists(dbPath) || !QFile::rename(tmpPath, dbPath)) {
        QFile::remove(tmpPath);
        return QFileInfo::exists(dbPath) ? CreateResult::AlreadyThere : fail(QStringLiteral("Cannot create %1").arg(dbPath));
    }
    return CreateResult::Created;
}

} // namespace ado
