#include "datafile.h"

#include "fileerrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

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
        const QString beside = path + QLatin1String(work);
        if (QFileInfo::exists(beside) && !Writable(beside))
            return FileError(FileProblem::ReadOnlyFile, QDir::toNativeSeparators(beside));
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

} // namespace ado

// ---- the whole-file check in the background ---------------------------------------------

namespace ado {

namespace {

// The pages of the database file that the check running on this thread has read, each
// counted once (the engine reads a table's pages again for its rows' checks), noted by a
// file layer of its own over the engine's default one: the check's progress.
struct PagesRead {
    std::vector<bool> seen;         // by page number - 1; empty until the page count is known
    qint64 pageSize = 0;
    std::atomic<qint64> count{0};
};
thread_local PagesRead* t_pagesRead = nullptr;

struct CountingFile {
    sqlite3_file base;
    sqlite3_file* real;   // the default layer's file, in the memory right after this one
    bool database;        // the database file itself (not its log)
};

sqlite3_file* Real(sqlite3_file* f)
{
    return reinterpret_cast<CountingFile*>(f)->real;
}

int CountedRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    const int rc = Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
    PagesRead* pages = t_pagesRead;
    if (pages && pages->pageSize > 0 && reinterpret_cast<CountingFile*>(f)->database) {
        const qint64 page = offset / pages->pageSize;
        if (page < qint64(pages->seen.size()) && !pages->seen[size_t(page)]) {
            pages->seen[size_t(page)] = true;
            pages->count.fetch_add(1, std::memory_order_relaxed);
        }
    }
    return rc;
}

const sqlite3_io_methods CountingMethods = {
    3,
    [](sqlite3_file* f) { return Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK; },
    CountedRead,
    [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xWrite(Real(f), b, n, o); },
    [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
    [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
    [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int region, int size, int extend, void volatile** p) {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, p);
    },
    [](sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); },
    [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
    // No mapped reads (they would not be counted): every page comes through xRead.
    [](sqlite3_file*, sqlite3_int64, int, void** p) {
        *p = nullptr;
        return SQLITE_OK;
    },
    [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
};

sqlite3_vfs* DefaultVfs(sqlite3_vfs* vfs)
{
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

const char* CountingVfsName()
{
    static sqlite3_vfs vfs;
    static std::once_flag registered;
    std::call_once(registered, [] {
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        vfs.iVersion = 2;
        vfs.szOsFile = int(sizeof(CountingFile)) + real->szOsFile;
        vfs.mxPathname = real->mxPathname;
        vfs.zName = "ado-check";
        vfs.pAppData = real;
        vfs.xOpen = [](sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* outFlags) {
            auto* file = reinterpret_cast<CountingFile*>(f);
            file->base.pMethods = nullptr;
            file->real = reinterpret_cast<sqlite3_file*>(file + 1);
            file->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
            const int rc = DefaultVfs(v)->xOpen(DefaultVfs(v), name, file->real, flags, outFlags);
            if (file->real->pMethods)
                file->base.pMethods = &CountingMethods;
            return rc;
        };
        vfs.xDelete = [](sqlite3_vfs* v, const char* name, int sync) { return DefaultVfs(v)->xDelete(DefaultVfs(v), name, sync); };
        vfs.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
            return DefaultVfs(v)->xAccess(DefaultVfs(v), name, flags, out);
        };
        vfs.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
            return DefaultVfs(v)->xFullPathname(DefaultVfs(v), name, n, out);
        };
        vfs.xDlOpen = [](sqlite3_vfs* v, const char* name) { return DefaultVfs(v)->xDlOpen(DefaultVfs(v), name); };
        vfs.xDlError = [](sqlite3_vfs* v, int n, char* out) { DefaultVfs(v)->xDlError(DefaultVfs(v), n, out); };
        vfs.xDlSym = [](sqlite3_vfs* v, void* lib, const char* sym) { return DefaultVfs(v)->xDlSym(DefaultVfs(v), lib, sym); };
        vfs.xDlClose = [](sqlite3_vfs* v, void* lib) { DefaultVfs(v)->xDlClose(DefaultVfs(v), lib); };
        vfs.xRandomness = [](sqlite3_vfs* v, int n, char* out) { return DefaultVfs(v)->xRandomness(DefaultVfs(v), n, out); };
        vfs.xSleep = [](sqlite3_vfs* v, int us) { return DefaultVfs(v)->xSleep(DefaultVfs(v), us); };
        vfs.xCurrentTime = [](sqlite3_vfs* v, double* out) { return DefaultVfs(v)->xCurrentTime(DefaultVfs(v), out); };
        vfs.xGetLastError = [](sqlite3_vfs* v, int n, char* out) { return DefaultVfs(v)->xGetLastError(DefaultVfs(v), n, out); };
        vfs.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
            return DefaultVfs(v)->xCurrentTimeInt64(DefaultVfs(v), out);
        };
        sqlite3_vfs_register(&vfs, 0);
    });
    return vfs.zName;
}

} // namespace

constexpr std::chrono::milliseconds MinPause(100), MaxPause(1000);

// What the check's thread and its owner share; the thread keeps it while it runs, so the
// owner may go first.
struct WholeFileCheck::Shared {
    std::string path;
    PagesRead read;                 // the file's pages read so far
    std::atomic<qint64> total{0};   // the file's pages
    std::atomic<int> verdict{int(Verdict::Running)};
    std::mutex mutex;               // guards db and found
    sqlite3* db = nullptr;
    bool stop = false;
    std::string found;

    void Run();
    // One statement's rows, each as text; the engine's code at its end.
    int Rows(const char* sql, std::vector<std::string>& rows);
};

int WholeFileCheck::Shared::Rows(const char* sql, std::vector<std::string>& rows)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        rows.emplace_back(text ? text : "");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void WholeFileCheck::Shared::Run()
{
    // What another program on this machine does goes first.
    setpriority(PRIO_PROCESS, id_t(gettid()), 10);
    t_pagesRead = &read;
    sqlite3* opened = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, CountingVfsName());
    {
        std::lock_guard lock(mutex);
        db = opened;
        if (stop)
            rc = SQLITE_INTERRUPT;
    }
    std::vector<std::string> tables{"sqlite_master"}, size;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 10000);
        rc = sqlite3_exec(db, "PRAGMA mmap_size = 0", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK)
        rc = Rows("SELECT name FROM sqlite_master WHERE type = 'table' AND rootpage > 0", tables);
    if (rc == SQLITE_OK)
        rc = Rows("PRAGMA page_size", size);
    if (rc == SQLITE_OK)
        rc = Rows("PRAGMA page_count", size);
    if (rc == SQLITE_OK && size.size() == 2) {
        read.seen.assign(size_t(std::atoll(size[1].c_str())), false);
        read.pageSize = std::atoll(size[0].c_str());
        total = qint64(read.seen.size());
    }
    std::vector<std::string> damage;
    // One table and its indexes at a time, each in a read of its own (see datafile.h).
    for (std::size_t i = 0; rc == SQLITE_OK && i < tables.size() && damage.size() < 5; ++i) {
        if (std::lock_guard lock(mutex); stop) {
            rc = SQLITE_INTERRUPT;   // (the engine forgets a stop that comes between two statements)
            break;
        }
        std::string quoted = tables[i];
        for (std::size_t at = 0; (at = quoted.find('\'', at)) != std::string::npos; at += 2)
            quoted.insert(at, 1, '\'');
        std::vector<std::string> rows;
        const auto began = std::chrono::steady_clock::now();
        rc = Rows(("PRAGMA quick_check('" + quoted + "')").c_str(), rows);
        // After a long read, a pause without one: a program that commits meanwhile checks the
        // whole log into the file and its next write starts the log over, which it cannot
        // while any read began before its last commit.
        if (const auto lasted = std::chrono::steady_clock::now() - began; lasted >= MinPause)
            std::this_thread::sleep_for(std::clamp<std::chrono::steady_clock::duration>(lasted / 4, MinPause, MaxPause));
        // Each finding of the engine, named by its table; without the engine's heading of
        // the database's name ("*** in database main ***").
        for (const std::string& row : rows) {
            for (std::size_t from = 0, to = 0; row != "ok" && from < row.size() && damage.size() < 5; from = to + 1) {
                to = std::min(row.find('\n', from), row.size());
                const std::string line = row.substr(from, to - from);
                if (!line.empty() && line.rfind("*** ", 0) != 0)
                    damage.push_back(tables[i] + ": " + line);
            }
        }
        if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB) {
            damage.push_back(tables[i] + ": " + sqlite3_errmsg(db));
            rc = SQLITE_OK;
        }
    }
    std::lock_guard lock(mutex);
    sqlite3_close_v2(db);
    db = nullptr;
    for (const std::string& line : damage)
        found += (found.empty() ? "" : "; ") + line;
    // Stopped, or kept from reading (an error of the disk, say): nothing to tell; what the
    // programs read tells its own.
    verdict = !damage.empty() ? int(Verdict::Damaged) : rc == SQLITE_OK ? int(Verdict::Sound) : int(Verdict::NotChecked);
    t_pagesRead = nullptr;
}

WholeFileCheck::WholeFileCheck(const QString& path, const QString& shown)
    : m_shared(std::make_shared<Shared>()), m_shown(shown)
{
    m_shared->path = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
    std::thread([shared = m_shared] { shared->Run(); }).detach();
}

WholeFileCheck::~WholeFileCheck()
{
    Stop();
}

void WholeFileCheck::Stop()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->stop = true;
    if (m_shared->db)
        sqlite3_interrupt(m_shared->db);
}

WholeFileCheck::Verdict WholeFileCheck::State() const
{
    return Verdict(m_shared->verdict.load());
}

int WholeFileCheck::Permille() const
{
    if (State() != Verdict::Running)
        return 1000;
    const qint64 total = m_shared->total.load();
    return total > 0 ? int(qMin<qint64>(999, m_shared->read.count.load() * 1000 / total)) : 0;
}

std::optional<ErrorEntry> WholeFileCheck::Damage() const
{
    if (State() != Verdict::Damaged)
        return std::nullopt;
    std::lock_guard lock(m_shared->mutex);
    return FileError(FileProblem::DamagedFoundByCheck, m_shown, QString::fromStdString(m_shared->found));
}

bool CheckedWholeAtOpen(const QString& path)
{
    std::lock_guard lock(OpenedSoundMutex());
    return OpenedSound().value(QFileInfo(path).absoluteFilePath(), false);
}

} // namespace ado
