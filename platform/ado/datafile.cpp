#include "datafile.h"

#include "fileerrors.h"
#include "workfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <cstring>
#include <mutex>
#include <sqlite3.h>

namespace ado {

namespace {

// Whether this user may write `path`, asked of the engine's file system layer (the same one
// the engine then writes through).
bool Writable(const QString& path)
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    int writable = 0;
    return vfs && vfs->xAccess(vfs, QFile::encodeName(path).constData(), SQLITE_ACCESS_READWRITE, &writable) == SQLITE_OK
        && writable != 0;
}

quint32 BigEndian(const QByteArray& bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

const QByteArray Magic("SQLite format 3\0", 16);
constexpr int HeaderSize = 100;

// Whether the write-ahead log beside the file holds anything (a status call, see datafile.h).
bool LogHoldsPages(const QString& path)
{
    return QFileInfo(path + QStringLiteral("-wal")).size() > 0;
}

// A whole database file is as long as its header says (when the file's change counter says
// the count is current) and a whole number of its pages.
std::optional<ErrorEntry> CutShort(const FileStart& start, const QString& shown)
{
    const QByteArray& header = start.header;
    if (start.rc != SQLITE_OK || header.size() < HeaderSize || !header.startsWith(Magic))
        return std::nullopt;
    const qint64 size = start.size;
    quint32 pageSize = BigEndian(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = BigEndian(header, 28, 4);
    const bool countHolds = pages != 0 && BigEndian(header, 24, 4) == BigEndian(header, 92, 4);
    const qint64 wanted = qint64(pageSize) * pages;
    if (countHolds && size < wanted)
        return FileError(FileProblem::Truncated, shown, QStringLiteral("%1 bytes of the %2 its header gives").arg(size).arg(wanted));
    if (pageSize >= 512 && size % pageSize != 0)
        return FileError(FileProblem::Truncated, shown,
                         QStringLiteral("%1 bytes, which is no whole number of its %2-byte pages").arg(size).arg(pageSize));
    return std::nullopt;
}

// The engine's refusal of an opened file. A file whose pages are neither in it nor in its
// log is "malformed" to the engine; the file's length against its header tells it as cut
// short, which the engine's answer has now confirmed.
ErrorEntry RefusedByEngine(sqlite3* db, int rc, const QString& path, const QString& shown)
{
    if ((rc & 0xff) != SQLITE_CORRUPT)
        return EngineError(db, rc, QString(), shown);
    if (auto cut = CutShort(ReadFileStart(path), shown))
        return *cut;
    // Not a read of a file in use: the open's own words, the file is not used.
    ErrorEntry damaged = FileError(FileProblem::Damaged, shown, QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
    damaged.engineText = QString::fromUtf8(sqlite3_errmsg(db));
    return damaged;
}

// Up to this size (the file and its log together) the engine reads the whole file at a
// program's first open, in a fraction of a second on any disk.
constexpr qint64 WholeCheckLimit = qint64(32) << 20;

// The files that passed the check at their first open in this process, each with whether
// that check read it whole.
std::mutex& OpenedSoundMutex()
{
    static std::mutex mutex;
    return mutex;
}
QHash<QString, bool>& OpenedSound()
{
    static QHash<QString, bool> files;
    return files;
}

// The engine's quick check of every page.
std::optional<ErrorEntry> QuickCheck(sqlite3* db, const QString& path, const QString& shown)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(5)", -1, &st, nullptr);
    QStringList found;
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        found << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return RefusedByEngine(db, rc, path, shown);
    if (found != QStringList{QStringLiteral("ok")})
        return CutShort(ReadFileStart(path), shown).value_or(FileError(FileProblem::Damaged, shown, found.join(QStringLiteral("; "))));
    return std::nullopt;
}

// A larger file (years of time cards) is not read whole before the first screen or the
// terminal's first punch: the engine reads its schema and, of every table and index, the
// top page and the way down to its first row. Damage further in is told by the engine's
// answer when a program reads it (an engine error, shown as a damaged file).
std::optional<ErrorEntry> FirstPagesCheck(sqlite3* db, const QString& path, const QString& shown)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT type, name, tbl_name FROM sqlite_master WHERE type IN ('table', 'index') AND rootpage > 0",
                                -1, &st, nullptr);
    QStringList probes;
    const auto quoted = [](const unsigned char* name) {
        return QLatin1Char('"') + QString::fromUtf8(reinterpret_cast<const char*>(name)).replace(QLatin1Char('"'), QLatin1String("\"\""))
            + QLatin1Char('"');
    };
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const bool table = std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "table") == 0;
        probes << QStringLiteral("SELECT 1 FROM %1 %2 LIMIT 1")
                      .arg(quoted(sqlite3_column_text(st, 2)),
                           table ? QStringLiteral("NOT INDEXED") : QStringLiteral("INDEXED BY ") + quoted(sqlite3_column_text(st, 1)));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return RefusedByEngine(db, rc, path, shown);
    for (const QString& probe : std::as_const(probes)) {
        // An index the planner cannot walk by itself (a partial one) is left to the reads.
        if (sqlite3_prepare_v2(db, probe.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            continue;
        }
        rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return RefusedByEngine(db, rc, path, shown);
    }
    return std::nullopt;
}

} // namespace

FileStart ReadFileStart(const QString& path)
{
    FileStart start;
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs) {
        start.rc = SQLITE_ERROR;
        return start;
    }
    // The engine's layer takes a name followed by an empty list of URI parameters.
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath()) + QByteArray(3, '\0');
    auto* file = static_cast<sqlite3_file*>(sqlite3_malloc(vfs->szOsFile));
    if (!file) {
        start.rc = SQLITE_NOMEM;
        return start;
    }
    std::memset(file, 0, size_t(vfs->szOsFile));
    int flags = 0;
    start.rc = vfs->xOpen(vfs, name.constData(), file, SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READONLY, &flags);
    sqlite3_int64 size = 0;
    if (start.rc == SQLITE_OK)
        start.rc = file->pMethods->xFileSize(file, &size);
    if (start.rc == SQLITE_OK) {
        start.size = size;
        start.header.resize(int(qMin<sqlite3_int64>(size, HeaderSize)));
        if (!start.header.isEmpty())
            start.rc = file->pMethods->xRead(file, start.header.data(), int(start.header.size()), 0);
    }
    if (file->pMethods)
        file->pMethods->xClose(file);
    sqlite3_free(file);
    return start;
}

std::optional<ErrorEntry> CheckFileBeforeOpen(const QString& path, const QString& shown)
{
    const QFileInfo info(path);
    if (!Writable(path))
        return FileError(FileProblem::ReadOnlyFile, shown);
    for (const char* work : {"-wal", "-shm"}) {
        // One this user cannot write is told here, named as the file beside it that it is
        // (workfiles.h): the read-only words are the database file's alone.
        const QString beside = path + QLatin1String(work);
        if (!QFileInfo::exists(beside) || Writable(beside))
            continue;
        const std::string why = WhyWorkFileNotBelieved(QFile::encodeName(info.absoluteFilePath()).toStdString(),
                                                       QFile::encodeName(info.absoluteFilePath() + QLatin1String(work)).toStdString());
        if (!why.empty())
            return FileError(FileProblem::WorkFileRefused, QDir::toNativeSeparators(beside), QString::fromLocal8Bit(why));
    }
    if (!Writable(info.absolutePath()))
        return FileError(FileProblem::ReadOnlyFolder, QDir::toNativeSeparators(info.absolutePath()));
    const bool loggedBefore = LogHoldsPages(path);
    const FileStart start = ReadFileStart(path);
    if (start.rc != SQLITE_OK)
        return FileError(FileProblem::CannotOpen, shown, QString::fromUtf8(sqlite3_errstr(start.rc)), start.rc);
    const qint64 size = start.size;
    if (size == 0) {
        // Committed pages in the log of an empty file: the engine would take the log for
        // the leftover of an empty database and delete it.
        if (const qint64 logged = QFileInfo(path + QStringLiteral("-wal")).size(); logged > 0)
            return FileError(FileProblem::DataInLog, shown, QStringLiteral("%1 bytes").arg(logged));
        return FileError(FileProblem::Empty, shown, QStringLiteral("0 bytes"));
    }
    const QByteArray& header = start.header;
    if (!header.startsWith(Magic.left(qMin<qsizetype>(header.size(), Magic.size()))))
        return FileError(FileProblem::NotADatabase, shown);
    if (header.size() < HeaderSize)
        return FileError(FileProblem::Truncated, shown, QStringLiteral("%1 bytes, less than a database header").arg(size));
    // Committed pages may be in the log beside the file rather than in it: while a program
    // checks the log into the file the header (its first page) runs ahead of the pages
    // written after it, and a checkpoint cut off (a program killed, the power gone) leaves the
    // file so until the engine's next checkpoint writes the rest from the log. The engine
    // reads such a file whole, so its length is judged here only when no log holds pages,
    // looked for before and after the file's start was read; otherwise the engine's own
    // reading after the open decides (CheckOpenedFile).
    if (!loggedBefore && !LogHoldsPages(path))
        return CutShort(start, shown);
    return std::nullopt;
}

std::optional<ErrorEntry> CheckOpenedFile(sqlite3* db, const QString& path, const QString& shown)
{
    if (sqlite3_db_readonly(db, "main") == 1)
        return FileError(FileProblem::ReadOnlyFile, shown);
    const QString file = QFileInfo(path).absoluteFilePath();
    if (std::lock_guard lock(OpenedSoundMutex()); !OpenedSound().contains(file)) {
        const qint64 size = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
        const bool whole = size <= WholeCheckLimit;
        if (auto refused = whole ? QuickCheck(db, path, shown) : FirstPagesCheck(db, path, shown))
            return refused;
        OpenedSound().insert(file, whole);
    }

    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr);
    const int tables = rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    if (tables < 0)
        return RefusedByEngine(db, rc, path, shown);
    if (tables == 0)
        return FileError(FileProblem::Empty, shown, QStringLiteral("a database without tables"));
    return std::nullopt;
}

bool CheckedWholeAtOpen(const QString& path)
{
    std::lock_guard lock(OpenedSoundMutex());
    return OpenedSound().value(QFileInfo(path).absoluteFilePath(), false);
}

} // namespace ado
