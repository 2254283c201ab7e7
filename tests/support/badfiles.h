#pragma once
// DATA.mdb in the states a program must refuse at start, each with a phrase of the message
// that tells it. `make` turns a fresh database file into the state; the states that only
// the file system layer can show take a FailingFiles that lives while the file is opened.

#include "failingvfs.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <ostream>
#include <vector>

struct BadFile {
    const char* name;
    std::function<void(const QString& path, FailingFiles& files)> make;
    QString phrase;
    bool dataInLog = false;   // the company's data is in the -wal beside it, which must stay as it is
};

// Zero bytes, no tables, a text file, cut short, a damaged index page, a later layout, a
// read-only file, a read-only folder, a full disk, zero bytes with the data in its -wal.
const std::vector<BadFile>& BadFiles();

// A file larger than the open reads whole (over 32 MB) and sound at its top, with garbage
// over one page deep inside a table: employee E001 "Budi" has a 40 MB address, and a page
// of that address half way through the file is overwritten. False when it could not be made.
bool DamageDeepInside(const QString& path);

// The message of opening the database file `path` through the data layer; empty when it opened.
QString OpenVerdict(const QString& path);
// The bytes of a file (empty when it cannot be read).
QByteArray FileBytes(const QString& path);
// The bytes of a database file and of the -wal beside it, to show that both were kept.
struct FileAndLog {
    QByteArray file, log;
    bool operator==(const FileAndLog&) const = default;
};
FileAndLog BytesWithLog(const QString& path);
// Runs an SQL script on a database file with the engine alone.
bool RunSql(const QString& path, const QString& sql);

// Texts shown as texts in test failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
