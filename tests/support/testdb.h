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

// Writes a data file of an earlier layout at `path`, in place of the file there and its work
// files: the layout script `schemaPath` and `rows` run on a new file, stamped `version`.
// Empty when written, else why not.
QString WriteEarlierFile(const QString& path, const QString& schemaPath, const QByteArray& rows, int version);

// Rows of cards an earlier program gave another employee, kept under the old employee's id:
// H01's card of 10 March is M02's, and so is H01's card of a further sheet of 12 March; H01's
// card of 11 March is M02's too, but M02 has his own card of that sheet, so it cannot take
// his id. With the employees H01 (Hana) and M02 (Made).
extern const char* const kMovedCardRows;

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
