#include "wholefilecheck.h"

#include "fileerrors.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ado {

namespace {

// The pages of the database file that the check running on this thread has read, each
// counted once (the engine reads a table's pages again for its rows' checks), noted by a
// file layer of its own over the engine's default one: the check's progress.
struct PagesRead {
    std::vector<bool> seen;         // by page number - 1; empty until the page count is known
    qint64 pageSize = 0;
    std::atomic<qint64> count{0};
    // The read under way gives way to the log (see wholefilecheck.h): the log's name, its
    // length when the read began, the growth it may cost, when its length was last looked at,
    // and whether the read has given way (every further read of the file then fails at once,
    // so the engine ends the step soon).
    std::string log;
    qint64 logAtStart = -1;         // -1: no read under way
    qint64 logBudget = 0;
    std::chrono::steady_clock::time_point lookedAt;
    bool gaveWay = false;
    sqlite3* db = nullptr;          // the check's connection, stopped when the read gives way
};
thread_local PagesRead* t_pagesRead = nullptr;

// The length of a file, 0 when there is none (a status call, which opens nothing).
qint64 FileLength(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? qint64(st.st_size) : 0;
}

// Whether the read under way has let the log grow by more than it may: looked at every
// millisecond of reading at most.
bool LogOverBudget(PagesRead& pages)
{
    if (pages.gaveWay)
        return true;
    if (pages.logAtStart < 0)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - pages.lookedAt < std::chrono::milliseconds(1))
        return false;
    pages.lookedAt = now;
    pages.gaveWay = FileLength(pages.log) - pages.logAtStart > pages.logBudget;
    if (pages.gaveWay && pages.db)
        sqlite3_interrupt(pages.db);
    return pages.gaveWay;
}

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
    PagesRead* pages = t_pagesRead;
    if (pages && LogOverBudget(*pages))
        return SQLITE_IOERR_READ;
    const int rc = Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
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

constexpr std::chrono::milliseconds MinPause(100), MaxPause(1000), MaxIdlePause(30000);

// The file is read through once before the check when it takes at most this share of the
// memory the system has free.
constexpr int WarmShareOfFreeMemory = 2;

// What the check's thread and its owner share; the thread keeps it while it runs, so the
// owner may go first.
struct WholeFileCheck::Shared {
    std::string path;
    qint64 logBudget = 0;
    PagesRead read;                      // the file's pages read so far by the check
    std::atomic<qint64> total{0};        // the file's pages
    std::atomic<qint64> warmTotal{0};    // the pages of the read through, when there is one
    std::atomic<qint64> warmed{0};       // and how far it has come
    std::atomic<int> verdict{int(Verdict::Running)};
    std::mutex mutex;                    // guards db and found
    sqlite3* db = nullptr;
    bool stop = false;
    std::string found;

    void Run();
    // Opens the check's connection (again); the engine's code.
    int Open();
    bool Stopped()
    {
        std::lock_guard lock(mutex);
        return stop;
    }
    // Waits `pause`, or less when the check is stopped meanwhile.
    void Pause(std::chrono::steady_clock::duration pause);
    // Reads the file through in large blocks, in no read of the engine's, so that the check
    // after it finds its pages in the system's cache.
    void Warm();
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

int WholeFileCheck::Shared::Open()
{
    sqlite3* opened = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, CountingVfsName());
    {
        std::lock_guard lock(mutex);
        if (db)
            sqlite3_close_v2(db);
        db = opened;
        read.db = opened;
        if (stop)
            rc = SQLITE_INTERRUPT;
    }
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 10000);
        rc = sqlite3_exec(db, "PRAGMA mmap_size = 0", nullptr, nullptr, nullptr);
    }
    return rc;
}

void WholeFileCheck::Shared::Pause(std::chrono::steady_clock::duration pause)
{
    const auto until = std::chrono::steady_clock::now() + pause;
    while (!Stopped() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(MinPause, until - std::chrono::steady_clock::now()));
}

// The memory the system has free for its cache, in bytes; 0 when it does not say.
qint64 FreeMemory()
{
    FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f)
        return 0;
    char line[256];
    qint64 kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "MemAvailable: %lld kB", &kb) == 1)
            break;
    std::fclose(f);
    return kb * 1024;
}

void WholeFileCheck::Shared::Warm()
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return;
    sqlite3_file* real = Real(file);
    sqlite3_int64 size = 0;
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK || size <= 0 || size > FreeMemory() / WarmShareOfFreeMemory
        || read.pageSize <= 0)
        return;
    constexpr int Block = 1 << 20;
    std::vector<char> buffer(Block);
    warmTotal = total.load();
    for (sqlite3_int64 at = 0; at < size && !Stopped(); at += Block) {
        const int amount = int(std::min<sqlite3_int64>(Block, size - at));
        if (real->pMethods->xRead(real, buffer.data(), amount, at) != SQLITE_OK)
            break;
        warmed = std::min<qint64>(warmTotal, (at + amount) / read.pageSize);
    }
    warmed = warmTotal.load();
}

void WholeFileCheck::Shared::Run()
{
    // What another program on this machine does goes first.
    setpriority(PRIO_PROCESS, id_t(gettid()), 10);
    t_pagesRead = &read;
    read.log = path + "-wal";
    read.logBudget = logBudget;
    int rc = Open();
    std::vector<std::string> tables{"sqlite_master"}, size;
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
    if (rc == SQLITE_OK)
        Warm();
    std::vector<std::string> damage;
    // One table and its indexes at a time, each in a read of its own (see wholefilecheck.h).
    auto idlePause = std::chrono::steady_clock::duration(MaxPause);
    for (std::size_t i = 0; rc == SQLITE_OK && i < tables.size() && damage.size() < 5; ++i) {
        if (Stopped()) {
            rc = SQLITE_INTERRUPT;   // (the engine forgets a stop that comes between two statements)
            break;
        }
        std::string quoted = tables[i];
        for (std::size_t at = 0; (at = quoted.find('\'', at)) != std::string::npos; at += 2)
            quoted.insert(at, 1, '\'');
        std::vector<std::string> rows;
        const auto began = std::chrono::steady_clock::now();
        const qint64 readBefore = read.count.load();
        read.logAtStart = FileLength(read.log);
        read.lookedAt = began;
        read.gaveWay = false;
        rc = Rows(("PRAGMA quick_check('" + quoted + "')").c_str(), rows);
        read.logAtStart = -1;
        const auto lasted = std::chrono::steady_clock::now() - began;
        if (read.gaveWay) {
            // The read gave way to the log: what it found is its own failed reads, and the
            // table is read again once the log has started over, on a connection opened anew.
            // The pages it read are in the system's cache by then, so the next read gets
            // further; one that got no further waits longer each time for the writers to pause.
            read.gaveWay = false;
            const bool further = read.count.load() > readBefore;
            idlePause = further ? std::chrono::steady_clock::duration(MaxPause)
                                : std::min<std::chrono::steady_clock::duration>(idlePause * 2, MaxIdlePause);
            Pause(further ? std::clamp<std::chrono::steady_clock::duration>(lasted / 4, MinPause, MaxPause) : idlePause);
            rc = Open();
            --i;
            continue;
        }
        // After a long read, a pause without one: a program that commits meanwhile checks the
        // whole log into the file and its next write starts the log over, which it cannot
        // while any read began before its last commit.
        if (lasted >= MinPause)
            Pause(std::clamp<std::chrono::steady_clock::duration>(lasted / 4, MinPause, MaxPause));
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
    db = read.db = nullptr;
    for (const std::string& line : damage)
        found += (found.empty() ? "" : "; ") + line;
    // Stopped, or kept from reading (an error of the disk, say): nothing to tell; what the
    // programs read tells its own.
    verdict = !damage.empty() ? int(Verdict::Damaged) : rc == SQLITE_OK ? int(Verdict::Sound) : int(Verdict::NotChecked);
    t_pagesRead = nullptr;
}

WholeFileCheck::WholeFileCheck(const QString& path, const QString& shown, qint64 logBudget)
    : m_shared(std::make_shared<Shared>()), m_shown(shown)
{
    m_shared->path = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
    m_shared->logBudget = logBudget;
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
    // The read through (when there is one) and the check count alike.
    const qint64 total = m_shared->total.load() + m_shared->warmTotal.load();
    const qint64 done = m_shared->read.count.load() + m_shared->warmed.load();
    return total > 0 ? int(qMin<qint64>(999, done * 1000 / total)) : 0;
}

std::optional<ErrorEntry> WholeFileCheck::Damage() const
{
    if (State() != Verdict::Damaged)
        return std::nullopt;
    std::lock_guard lock(m_shared->mutex);
    return FileError(FileProblem::DamagedFoundByCheck, m_shown, QString::fromStdString(m_shared->found));
}
} // namespace ado
