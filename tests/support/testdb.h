#pragma once
// A fresh DATA.mdb for one test: built from db/schema.sql (the file named by the
// environment variable SALVORA_SCHEMA, else <SALVORA_SOURCE>/db/schema.sql, else the
// db/schema.sql found above the test program) in a temporary folder that goes with it.

#include <QString>
#include <QTemporaryDir>

class TempDatabase {
public:
    TempDatabase();          // a failure to build it fails the current test
    ~TempDatabase();

    bool isValid() const { return !m_path.isEmpty(); }
    QString folder() const { return m_dir.path(); }
    QString path() const { return m_path; }
    // The desktop program's form of the connection string for this file.
    QString connectionString() const;

    static QString schemaPath();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Puts a copy of `source` at `target` in one step (a private copy renamed into place), so
// test programs running side by side that ship the same file beside the program never see
// it missing or half written. False when the copy cannot be made.
bool InstallFile(const QString& source, const QString& target);

struct sqlite3;

// Another program's write lock on the database file `path`: a connection of its own that
// began a write, held until release() or the end of the object.
class HeldWriteLock {
public:
    explicit HeldWriteLock(const QString& path);
    ~HeldWriteLock() { release(); }
    HeldWriteLock(const HeldWriteLock&) = delete;
    HeldWriteLock& operator=(const HeldWriteLock&) = delete;

    bool held() const { return m_db != nullptr; }
    void release();

private:
    sqlite3* m_db = nullptr;
};
