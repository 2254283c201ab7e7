#pragma once
// The verdict on a database file as a program opens it: whether it can be written, is a
// whole, sound database of this suite and holds tables. Each check runs before anything is
// written to the file, so a refused file stays as it was.

#include "ado/errors.h"

#include <QByteArray>
#include <QString>
#include <optional>

struct sqlite3;

namespace ado {

// Nothing in the programs may open DATA.mdb, its -wal or its -shm beside the database
// engine while a connection to the file may be open in the process: on this platform the
// close of any descriptor of a file drops every lock the process holds on it, the locks of
// the engine's open connections included. Another program closing the file would then take
// itself for the last one on it, check the log into the file and delete the -wal and -shm
// that this process still writes, and the saves of the two programs would part ways (the
// other's lost when this one closes). Status calls (QFileInfo, stat, access) open nothing
// and are safe; a file's bytes are read through the engine's own file layer, which keeps
// the descriptor open until the process's locks on that file are gone. (The run lock's
// descriptors of the file, cardstore/runlock.h, are never closed.)
struct FileStart {
    int rc = 0;          // the engine's code of the open or read; SQLITE_OK (0) when read
    qint64 size = 0;     // the file's length in bytes
    QByteArray header;   // its first 100 bytes (fewer when it is shorter)
};
FileStart ReadFileStart(const QString& path);

// Before the engine opens the file: the file, its folder and its -wal/-shm files can be
// written (a work file that cannot be, and is not one the programs believe, is told in the
// words of workfiles.h; every work file is judged again as the engine opens it); it is not empty, and is no empty file whose -wal still holds data (the engine
// would delete that log as the leftover of an empty database); it begins as a database and,
// when no -wal beside it holds pages, is as long as its header says. (With pages in the
// log, the header may run ahead of the file while another program checks the log into it,
// or after such a checkpoint was cut off; the engine reads the rest from the log, and its
// answer after the open decides.) Reads only through the engine's file layer, so it may run
// while the process holds connections to the file.
std::optional<ErrorEntry> CheckFileBeforeOpen(const QString& path, const QString& shown);

// After the engine opened it and before anything is written: not opened read-only, holds
// tables, and at the first open of the file in a process (the program's start, not the
// further opens of the reports and long jobs) the engine finds it sound: a file of up to
// 32 MB (with its log) passes the engine's quick check of every page; a larger one is not
// read whole before the first screen, the engine reads its schema and the top of every
// table and index, and damage further in is told by the engine when a program reads it.
// A file the engine finds short of pages that neither it nor its log holds is told as cut
// short.
std::optional<ErrorEntry> CheckOpenedFile(sqlite3* db, const QString& path, const QString& shown);

// Whether the engine read the whole file `path` at its first open in this process (a file of
// up to 32 MB) and found it sound. A larger file is left to a WholeFileCheck.
bool CheckedWholeAtOpen(const QString& path);

} // namespace ado
