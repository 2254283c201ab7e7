/*
 * Puts a wrapper around SQLite's default file system layer and registers it as the new default.
 * Files opened through it get the Methods table, whose functions forward to the real file kept
 * behind each one, or refuse when the disk counts as full. The functions are plain callbacks
 * without an object, so they share one State: the constructor fills it, the setters steer it and
 * the destructor puts the real layer back.
 */
#include "failingvfs.h"

#include <QFile>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace {

struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs {};
    std::atomic<bool> full {false};
    std::atomic<int> refused {0};
    QSet<QByteArray> readOnly;
};

State& S()
{
    static State state;
    return state;
}

// A file of this layer: the system's file follows it in the same block.
struct File {
    // This must stay the first member: SQLite holds only a pointer to it, and Real() casts that
    // pointer back to the whole File.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int Refuse()
{
    S().refused++;
    errno = ENOSPC;
    return SQLITE_FULL;
}

int xClose(sqlite3_file* f) { return Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK; }
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), p, n, at); }
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at)
{
    return S().full ? Refuse() : Real(f)->pMethods->xWrite(Real(f), p, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    // Only growth is refused, as cutting a file needs no room: with 4096 bytes in the file, a cut
    // to 0 passes and a stretch to 8192 fails.
    sqlite3_int64 now = 0;
    Real(f)->pMethods->xFileSize(Real(f), &now);
    return S().full && size > now ? Refuse() : Real(f)->pMethods->xTruncate(Real(f), size);
}
int xSync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int xLock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    // Growing a file ahead of its writes is a write as well.
    if (S().full && op == SQLITE_FCNTL_SIZE_HINT)
        return Refuse();
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p)
{
    // A call without `extend` asks only for a region that may already exist, so it passes even on
    // a full disk. The refusal counts like the others but does not go through Refuse(), because it
    // returns the shared memory error code instead of SQLITE_FULL.
    if (S().full && extend) {
        S().refused++;
        errno = ENOSPC;
        return SQLITE_IOERR_SHMSIZE;
    }
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int xShmUnmap(sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); }
int xFetch(sqlite3_file*, sqlite3_int64 at, int n, void** p)
{
    *p = nullptr;   // no memory mapping: every read goes through xRead
    (void)at;
    (void)n;
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods Methods = {3,          xClose,     xRead,      xWrite,   xTruncate,   xSync,
                                    xFileSize,  xLock,      xUnlock,    xCheckReservedLock,  xFileControl,
                                    xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,  xShmBarrier,
                                    xShmUnmap,  xFetch,     xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    File* file = reinterpret_cast<File*>(f);
    // The real file's room begins right after File; szOsFile, set in the constructor, makes SQLite
    // allocate enough for both.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->real->pMethods = nullptr;
    file->base.pMethods = nullptr;
    const int rc = S().real->xOpen(S().real, name, file->real, flags, outFlags);
    // SQLite closes a file whose methods are set even when opening it failed. The table is
    // therefore given only when the real layer set its own, so xClose is called exactly when there
    // is something to close.
    if (file->real->pMethods)
        file->base.pMethods = &Methods;
    return rc;
}

// The answer is "not writable" with a successful return, not an error. Paths are compared byte for
// byte, so the name given to setReadOnly must be spelled as SQLite passes it.
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    if (flags == SQLITE_ACCESS_READWRITE && S().readOnly.contains(QByteArray(name))) {
        *out = 0;
        return SQLITE_OK;
    }
    return S().real->xAccess(S().real, name, flags, out);
}

int xGetLastError(sqlite3_vfs*, int n, char* text)
{
    if (S().full)
        return ENOSPC;
    return S().real->xGetLastError ? S().real->xGetLastError(S().real, n, text) : 0;
}

} // namespace

FailingFiles::FailingFiles()
{
    State& s = S();
    // This must find the system's layer. With a second FailingFiles alive it would find this one,
    // and xOpen would then call itself without end.
    s.real = sqlite3_vfs_find(nullptr);
    s.vfs = *s.real;
    s.vfs.iVersion = 1;   // the system's own time and system-call hooks stay out of sight
    s.vfs.zName = "failing";
    s.vfs.pNext = nullptr;
    s.vfs.szOsFile = int(sizeof(File)) + s.real->szOsFile;
    s.vfs.xOpen = xOpen;
    s.vfs.xAccess = xAccess;
    s.vfs.xGetLastError = xGetLastError;
    s.full = false;
    s.refused = 0;
    s.readOnly.clear();
    // The 1 makes this the default, so connections that name no layer go through it.
    sqlite3_vfs_register(&s.vfs, 1);
}

FailingFiles::~FailingFiles()
{
    State& s = S();
    sqlite3_vfs_unregister(&s.vfs);
    sqlite3_vfs_register(s.real, 1);
    s.full = false;
    s.readOnly.clear();
}

void FailingFiles::setDiskFull(bool full) { S().full = full; }

void FailingFiles::setReadOnly(const QString& path) { S().readOnly.insert(QFile::encodeName(path)); }

// The count includes refused growth and starts at zero with each new FailingFiles; switching the
// full disk off and on again does not reset it.
int FailingFiles::refusedWrites() const { return S().refused; }
