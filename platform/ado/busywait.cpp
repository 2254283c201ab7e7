#include "busywait.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <linux/futex.h>
#include <map>
#include <mutex>
#include <set>
#include <sqlite3.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace ado {

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;   // CLOCK_MONOTONIC: one clock for every process of the machine

// The pause after each failed try of one wait: half a millisecond over the first few
// milliseconds, then longer and longer up to the last, which every later try waits. A
// commit of a program of this suite ends the pause at once (see Turn), so the long pauses
// cost a waiter nothing when the lock comes from one of them; they only space the tries
// while another program (the engine's own tools, a backup) holds the file.
constexpr microseconds Pauses[] = {
    microseconds(500),   microseconds(500),   microseconds(1000),  microseconds(1000),  microseconds(2000),
    microseconds(2000),  microseconds(5000),  microseconds(5000),  microseconds(10000), microseconds(10000),
    microseconds(20000), microseconds(20000), microseconds(50000), microseconds(50000), microseconds(100000),
};

microseconds PauseAfter(int tries)
{
    return Pauses[std::min<size_t>(size_t(tries), std::size(Pauses) - 1)];
}

// How long a waiter's word that it waits holds beyond its pause, and how long a connection
// about to begin a transaction gives a waiting writer for its own transaction at most.
constexpr milliseconds AnnouncedFor(20);
constexpr milliseconds LongestTurn(250);

// The turn-taking of all the programs on one database file, in a small piece of memory
// they share (named after the file's device and inode, so every path to the file finds the
// same). Only a hint: a program that cannot map it, or dies while it waits, costs the
// others at most one short turn.
struct Turn {
    std::atomic<uint32_t> commits;       // bumped after every commit; waiters sleep on it
    std::atomic<int64_t> waitingUntil;   // a writer waits for the lock until then (steady clock, ns)
    std::atomic<int32_t> waiter;         // the process of the last writer that said so
};
static_assert(std::atomic<int64_t>::is_always_lock_free && std::atomic<uint32_t>::is_always_lock_free);

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void SleepUntilChanged(std::atomic<uint32_t>& word, uint32_t seen, std::chrono::nanoseconds most)
{
    timespec ts{time_t(most.count() / 1000000000), long(most.count() % 1000000000)};
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT, seen, &ts, nullptr, 0);
}

void WakeAll(std::atomic<uint32_t>& word)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

void TurnName(const struct stat& st, char (&name)[64])
{
    std::snprintf(name, sizeof name, "/salvora-turn-%llx-%llx", (unsigned long long)st.st_dev, (unsigned long long)st.st_ino);
}

// The turn of a database file: made by the first writer of any program that waits for
// its lock (so a file on which no one ever waited has none), mapped by every program that
// finds it; nullptr while there is none.
Turn* MapTurn(const std::string& file, bool make)
{
    struct stat st {};
    if (file.empty() || ::stat(file.c_str(), &st) != 0)
        return nullptr;
    char name[64];
    TurnName(st, name);
    // The users who may write the file may take turns on it.
    const mode_t mode = st.st_mode & 0666;
    const int fd = shm_open(name, O_RDWR | O_CLOEXEC | (make ? O_CREAT : 0), mode);
    if (fd < 0)
        return nullptr;
    struct stat shared {};
    bool whole = fstat(fd, &shared) == 0 && shared.st_size >= off_t(sizeof(Turn));
    if (!whole && make) {
        // (Either may fail for a user who is no member of the file's group; the turn stays his.)
        (void)fchown(fd, uid_t(-1), st.st_gid);
        fchmod(fd, mode);
        whole = ftruncate(fd, sizeof(Turn)) == 0;
    }
    void* memory = whole ? mmap(nullptr, sizeof(Turn), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    close(fd);
    return memory == MAP_FAILED ? nullptr : static_cast<Turn*>(memory);
}

// The turns of this process's files, each once found kept mapped to the end of the process.
std::mutex turnsMutex;
std::map<std::string, Turn*> turns;

Turn* TurnOf(const std::string& file, bool make)
{
    std::lock_guard lock(turnsMutex);
    Turn*& turn = turns[file];
    if (!turn)
        turn = MapTurn(file, make);
    return turn;
}

Turn* TurnOf(sqlite3* db)
{
    const char* file = sqlite3_db_filename(db, "main");
    return file && *file ? TurnOf(std::string(file), false) : nullptr;
}

// What a connection's busy wait knows: its time-out and its file. One per pair of them in
// a process, kept to its end.
struct Waiting {
    int timeoutMs;
    std::string file;
    bool operator<(const Waiting& o) const { return timeoutMs != o.timeoutMs ? timeoutMs < o.timeoutMs : file < o.file; }
};

const Waiting* Intern(Waiting w)
{
    static std::mutex mutex;
    static std::set<Waiting> all;
    std::lock_guard lock(mutex);
    return &*all.insert(std::move(w)).first;
}

// Whether this thread said it waits since its last commit (a thread waits for one
// statement at a time).
thread_local bool announced = false;

// The engine calls the handler with 0 at the first try of each wait; the handler keeps
// that wait's start per thread.
int RetryUntilTimeout(void* arg, int count)
{
    const Waiting& waiting = *static_cast<const Waiting*>(arg);
    thread_local Clock::time_point started;
    const Clock::time_point now = Clock::now();
    if (count == 0)
        started = now;
    else if (now - started >= milliseconds(waiting.timeoutMs))
        return 0;
    const microseconds pause = PauseAfter(count);
    Turn* turn = TurnOf(waiting.file, true);
    if (!turn) {
        // No commit will end the pause: the tries stay close, as a waiting punch needs.
        std::this_thread::sleep_for(std::min(pause, microseconds(5000)));
        return 1;
    }
    const uint32_t seen = turn->commits.load();
    const int64_t until = Now() + std::chrono::nanoseconds(pause + AnnouncedFor).count();
    for (int64_t was = turn->waitingUntil.load(); was < until && !turn->waitingUntil.compare_exchange_weak(was, until);) {
    }
    turn->waiter = int32_t(getpid());
    announced = true;
    SleepUntilChanged(turn->commits, seen, pause);
    return 1;
}

// The end of a transaction of this thread: a writer that had waited takes its word back,
// and the waiters are woken.
void TurnEnded(sqlite3* db)
{
    Turn* turn = TurnOf(db);
    if (!turn)
        return;   // no program ever waited for this file
    if (announced) {
        announced = false;
        turn->waitingUntil = 0;
    }
    turn->commits.fetch_add(1);
    if (turn->waitingUntil.load() > Now())
        WakeAll(turn->commits);
}

// After every commit (the engine's hook for a commit to the log): the log checked into the
// file once it holds 1,000 pages, as the engine does by itself when no hook is set, then
// the turn ended.
int Committed(void*, sqlite3* db, const char* schema, int pages)
{
    if (pages >= 1000)
        sqlite3_wal_checkpoint(db, schema);
    TurnEnded(db);
    return SQLITE_OK;
}

} // namespace

void WaitWhileBusy(sqlite3* db, int timeoutMs)
{
    const char* file = sqlite3_db_filename(db, "main");
    sqlite3_busy_handler(db, RetryUntilTimeout, const_cast<Waiting*>(Intern({timeoutMs, file ? file : ""})));
    sqlite3_wal_hook(db, Committed, nullptr);
}

void GiveWaitingWriterItsTurn(sqlite3* db)
{
    Turn* turn = TurnOf(db);
    if (!turn)
        return;
    const uint32_t seen = turn->commits.load();
    const int64_t start = Now();
    const int64_t last = start + std::chrono::nanoseconds(LongestTurn).count();
    for (int64_t now = start; turn->commits.load() == seen && now < last; now = Now()) {
        const int64_t until = turn->waitingUntil.load();
        if (until <= now || turn->waiter.load() == int32_t(getpid()))
            return;
        SleepUntilChanged(turn->commits, seen, std::chrono::nanoseconds(std::min(until, last) - now));
    }
}

void EndTurnWithoutCommit(sqlite3* db)
{
    TurnEnded(db);
}

void RemoveTurn(const char* file)
{
    struct stat st {};
    if (!file || ::stat(file, &st) != 0)
        return;
    char name[64];
    TurnName(st, name);
    shm_unlink(name);
    std::lock_guard lock(turnsMutex);
    turns.erase(file);
}

} // namespace ado
