#pragma once
// Reference figures: how fast the bare engine stores rows in a file database with the
// settings the programs use (WAL, synchronous FULL), once with a commit per row and once
// with one commit for all rows. Every benchmark can print these lines beside its own
// figures, so a run shows what the machine itself manages.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <cstdio>
#include <sqlite3.h>

namespace bench {

// Creates an empty database file with the programs' settings and the table
// R(id counter, k unique text key, d date text, n currency). Returns false when it cannot.
inline bool CreateReferenceFile(const QString& path)
{
    QFile::remove(path);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db,
                        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                        "CREATE TABLE R (id INTEGER PRIMARY KEY AUTOINCREMENT, k TEXT COLLATE NOCASE UNIQUE, d DATETIME, n CURRENCY);",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Rows per second of plain prepared inserts into a fresh file; 0 on failure.
inline double BareInsertRate(const QString& path, int rows, bool commitEachRow)
{
    if (!CreateReferenceFile(path))
        return 0;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO R (k, d, n) VALUES (?, ?, ?)", -1, &st, nullptr);
    QElapsedTimer timer;
    timer.start();
    bool ok = true;
    if (!commitEachRow)
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < rows && ok; ++i) {
        if (commitEachRow)
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const QByteArray key = QByteArray("K") + QByteArray::number(i);
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, "2024-01-31 08:05:00", 19, SQLITE_STATIC);
        sqlite3_bind_double(st, 3, i * 1.25);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        if (commitEachRow)
            ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    if (!commitEachRow)
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    const qint64 ns = timer.nsecsElapsed();
    sqlite3_finalize(st);
    sqlite3_close(db);
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    return ok && ns > 0 ? rows * 1e9 / double(ns) : 0;
}

inline void PrintRate(const char* what, int rows, double rate)
{
    std::printf("%-48s %8d rows  %12.0f rows/s\n", what, rows, rate);
    std::fflush(stdout);
}

// Prints the two reference lines, working in `folder`.
inline void PrintReference(const QString& folder, int perRowCommitRows = 2000, int oneCommitRows = 100000)
{
    const QString path = QDir(folder).filePath(QStringLiteral("reference.db"));
    PrintRate("reference: bare SQLite, commit per row", perRowCommitRows, BareInsertRate(path, perRowCommitRows, true));
    PrintRate("reference: bare SQLite, one commit", oneCommitRows, BareInsertRate(path, oneCommitRows, false));
}

} // namespace bench
