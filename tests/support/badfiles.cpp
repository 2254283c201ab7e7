/*
 * Spoils a database file in known ways and tells how opening it is then answered. Each entry of
 * the table pairs a function that brings the file at a path into one bad state with the wording
 * that belongs to that state. The functions count on a sound database with the program's tables at
 * that path, since they look up its page size and index roots through SQLite before writing over
 * the raw bytes. OpenVerdict then opens the file as the programs do and hands back the error text.
 */
#include "badfiles.h"

#include "ado/connection.h"
#include "ado/layout.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

// A null text means that the file opened. The connection ends with the function, and errors of
// other types pass through to the caller.
QString OpenVerdict(const QString& path)
{
    ado::Connection conn;
    try {
        conn.Open(ado::JetConnectionString(path));
    } catch (const ado::Error& e) {
        return e.description();
    }
    return QString();
}

// An empty result stands for an empty file as well as for one that cannot be opened.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// In WAL mode committed changes may still be in the log beside the file, so the file alone does
// not show the whole state.
FileAndLog BytesWithLog(const QString& path)
{
    return {FileBytes(path), FileBytes(path + QStringLiteral("-wal"))};
}

// sqlite3_open creates a missing file, which the "no tables" state relies on. The handle is closed
// after a failed open too, as SQLite asks.
bool RunSql(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

namespace {

QString Scalar(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    QString value;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // The statement has to go first: sqlite3_close refuses to close while one is left. Finalizing
    // a null statement does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

void Overwrite(const QString& path, qint64 at, const QByteArray& bytes)
{
    // ReadWrite keeps the rest of the contents, where WriteOnly alone would empty the file.
    QFile f(path);
    if (f.open(QIODevice::ReadWrite) && f.seek(at))
        f.write(bytes);
}

} // namespace

bool DamageDeepInside(const QString& path)
{
    if (!RunSql(path, QStringLiteral("INSERT INTO Employee (NIP, Nama, Alamat) VALUES ('E001', 'Budi', zeroblob(40 * 1048576))")))
        return false;
    const qint64 page = Scalar(path, "PRAGMA page_size").toLongLong();
    const qint64 pages = QFileInfo(path).size() / page;
    if (pages * page <= (qint64(32) << 20))
        return false;
    // Overwrites exactly one page, the middle one. With pages of 4096 bytes the 40 MB blob makes
    // over 10240 of them, so the damage starts some 20 MB into the file.
    Overwrite(path, pages / 2 * page, QByteArray(int(page), char(0xA5)));
    return true;
}

const std::vector<BadFile>& BadFiles()
{
    static const std::vector<BadFile> states = {
        {"zero bytes", [](const QString& p, FailingFiles&) { QFile::resize(p, 0); },
         QStringLiteral("is empty (0 bytes)")},
        {"no tables",
         [](const QString& p, FailingFiles&) {
             QFile::remove(p);
             // Setting a value makes SQLite write its first page; merely opening a new file would
             // leave it at 0 bytes, which is the state above.
             RunSql(p, QStringLiteral("PRAGMA user_version = 1"));
         },
         QStringLiteral("is empty (a database without tables)")},
        {"text file",
         [](const QString& p, FailingFiles&) {
             QFile f(p);
             if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                 f.write("NIP;Nama;Dept\nE001;Budi;PROD\n");
         },
         QStringLiteral("is not a database file")},
        {"truncated",
         [](const QString& p, FailingFiles&) {
             // Its second half lost, as by a copy that stopped.
             const qint64 page = Scalar(p, "PRAGMA page_size").toLongLong();
             // Worked out from left to right in whole pages, so the cut falls on a page boundary:
             // 101 pages leave 50.
             QFile::resize(p, QFileInfo(p).size() / page / 2 * page);
         },
         QStringLiteral("is cut short")},
        {"damaged index page",
         [](const QString& p, FailingFiles&) {
             // 64 bytes of an index page overwritten.
             const qint64 page = Scalar(p, "PRAGMA page_size").toLongLong();
             const qint64 root = Scalar(p, "SELECT rootpage FROM sqlite_master WHERE name = 'Employee_Nama'").toLongLong();
             // SQLite numbers pages from 1, so page 5 begins after four pages.
             Overwrite(p, (root - 1) * page, QByteArray(64, char(0xA5)));
         },
         QStringLiteral("is damaged")},
        {"later layout",
         [](const QString& p, FailingFiles&) {
             RunSql(p, QStringLiteral("PRAGMA user_version = %1").arg(ado::NewestLayout() + 1));
         },
         QStringLiteral("was made by a later version")},
        {"read-only file", [](const QString& p, FailingFiles& files) { files.setReadOnly(p); },
         QStringLiteral("is read-only for this user")},
        {"read-only folder", [](const QString& p, FailingFiles& files) { files.setReadOnly(QFileInfo(p).absolutePath()); },
         QStringLiteral("of the database file cannot be written")},
        {"disk full", [](const QString&, FailingFiles& files) { files.setDiskFull(true); },
         QStringLiteral("is full")},
        {"zero bytes, data in its log",
         [](const QString& p, FailingFiles&) {
             // The whole database rewritten into the log (by a vacuum) and left there, then
             // the file itself emptied, as by a copy that failed.
             sqlite3* db = nullptr;
             if (sqlite3_open(QFile::encodeName(p).constData(), &db) == SQLITE_OK) {
                 // Otherwise closing the last connection would copy the log into the file and
                 // delete it.
                 sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                 sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                                  "INSERT INTO Division (DivKode, DivName) VALUES ('D1', 'Produksi'); VACUUM;",
                              nullptr, nullptr, nullptr);
             }
             sqlite3_close(db);
             // This is the index to the log, which SQLite rebuilds from the log itself.
             QFile::remove(p + QStringLiteral("-shm"));
             QFile::resize(p, 0);
         },
         QStringLiteral("is 0 bytes long, but its log"), true},
    };
    return states;
}
