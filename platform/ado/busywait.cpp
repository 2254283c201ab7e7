#include "busywait.h"
#include "sharedfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <linux/futex.h>
#include <map>
#include <memory>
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
using std::chrono::nanoseconds;
using Clock = std::chrono::steady_clock;   // CLOCK_MONOTONIC: one clock for every process of the machine

// The pause after each failed try of one wait: half a millisecond over the first few
// milliseconds, then longer and longer up to the last, which every later try waits. Each is
// no longer than the engine's own busy wait would sleep at that try. A commit of a program
// of this suite ends the pause at once (see Turn), so the long pauses cost a waiter nothing
// when the lock comes from one of them; they only space the tries while another program
// (the engine's own tools, a backup) holds the file.
constexpr microseconds Pauses[] = {
    microseconds(500),   microseconds(500),   microseconds(1000),  microseconds(1000),  microseconds(2000),
    microseconds(2000),  microseconds(5000),  microseconds(5000),  microseconds(10000), microseconds(10000),
    microseconds(20000), microseconds(20000), microseconds(50000), microseconds(50000), microseconds(100000),
};

microseconds PauseAfter(int tries)
{
    return Pauses[std::min<size_t>(size_t(tries), std::size(Pauses) - 1)];
}

// How long a waiter's word that it waits holds beyond its pause; how long a connection about
// to begin a transaction gives a waiting writer for its own transaction at most; how far
// ahead a word can reach and still be a waiter's (any further is not believed); and, after a
// turn given in full with no commit coming of it, how long the turn is not given again (a
// word that no waiter stands behind then costs a long job a fifth of its time at most).
constexpr milliseconds AnnouncedFor(20);
constexpr milliseconds LongestTurn(250);
constexpr milliseconds FarthestWord = milliseconds(100) + AnnouncedFor + milliseconds(30);
constexpr milliseconds NoTurnAfterAnUnusedOne(1000);

// How often a program looks whether the turn it uses is still the file's: a turn removed or
// replaced meanwhile is given up and the file's present one taken (or made).
constexpr milliseconds LookAgainAfter(100);

int64_t Now()
{
    return std::chrono::duration_cast<nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The turn-taking of all the programs on one database file, kept in a small file beside it,
// `<file>-turn`, made with the database file's owner, group and mode: only those who may
// write the database file can make or change it. Only a hint: it holds no data, and a
// program that cannot use it, or dies while it waits, costs the others at most one short
// turn. Its words are read and written with pread/pwrite and its counter is changed by the
// kernel's futex operation, never through a mapping: a file cut short under a mapping would
// end the program with a bus error at its next touch, where a call only fails.
struct Words {
    uint32_t commits;       // bumped after every commit; waiters sleep on it
    int32_t waiter;         // the process of the last writer that said it waits
    int64_t waitingUntil;   // a writer waits for the lock until then (steady clock, ns)
};
static_assert(sizeof(Words) == 16 && offsetof(Words, waiter) == 4 && offsetof(Words, waitingUntil) == 8);

// One open turn file of this process: its descriptor (closed when no thread uses it any
// more, so that no thread's call can reach a descriptor number the engine took meanwhile)
// and a mapping of its first page, which only the kernel's futex calls touch.
struct Turn {
    int fd = -1;
    void* page = MAP_FAILED;
    dev_t dev = 0;
    ino_t ino = 0;
    std::atomic<int64_t> noTurnUntil{0};

    ~Turn()
    {
        if (page != MAP_FAILED)
            munmap(page, sizeof(Words));
        if (fd >= 0)
            close(fd);
    }

    uint32_t* counter() const { return static_cast<uint32_t*>(page); }

    bool read(Words& words) const { return pread(fd, &words, sizeof words, 0) == ssize_t(sizeof words); }

    void say(int32_t waiter, int64_t until) const
    {
        const struct {
            int32_t waiter;
            int64_t until;
        } __attribute__((packed)) word{waiter, until};
        (void)!pwrite(fd, &word, sizeof word, offsetof(Words, waiter));
    }

    // Takes back the word of `waiter`, only while it is his: another writer that said it waits
    // after him keeps his word (it waits still), so that a writer ending its transaction never
    // leaves another's wait unsaid to the next one about to begin.
    void takeBackWordOf(int32_t waiter) const
    {
        Words words{};
        if (!read(words) || words.waiter != waiter || words.waitingUntil == 0)
            return;
        const int64_t none = 0;
        (void)!pwrite(fd, &none, sizeof none, offsetof(Words, waitingUntil));
    }

    // Sleeps until the counter is no longer `seen` or `most` has gone by; false when the
    // file can no longer serve (cut short under the mapping), having slept nothing.
    bool sleepUntilChanged(uint32_t seen, nanoseconds most) const
    {
        const timespec ts{time_t(most.count() / 1000000000), long(most.count() % 1000000000)};
        return syscall(SYS_futex, counter(), FUTEX_WAIT, seen, &ts, nullptr, 0) == 0 || errno != EFAULT;
    }

    // Adds one to the counter and wakes all who sleep on it, in one call of the kernel;
    // false when the file can no longer serve.
    bool bumpAndWake() const
    {
        return syscall(SYS_futex, counter(), FUTEX_WAKE_OP, INT_MAX, nullptr, counter(),
                       FUTEX_OP(FUTEX_OP_ADD, 1, FUTEX_OP_CMP_LT, 0))
            >= 0;
    }
};

// The turn file of the database file `file` at `path` (a shared file, sharedfile.h); made
// when `make` (by the first writer of any program that waits for the file's lock, so a file
// on which no one ever waited has none); nullptr while there is none that is believed
// (`*refused` then says whether one is there all the same).
std::shared_ptr<Turn> OpenTurn(const std::string& file, const std::string& path, bool make, bool* refused)
{
    const int fd = OpenSharedFile(file, path, make, refused);
    if (fd < 0)
        return nullptr;
    auto turn = std::make_shared<Turn>();
    turn->fd = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return nullptr;
    if (st.st_size < off_t(sizeof(Words)) && ftruncate(fd, sizeof(Words)) != 0)
        return nullptr;
    turn->dev = st.st_dev;
    turn->ino = st.st_ino;
    turn->page = mmap(nullptr, sizeof(Words), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    *refused = turn->page == MAP_FAILED;
    return *refused ? nullptr : turn;
}

// Whether the turn is still the file's: the same file at its path, still believed, and long
// enough (a file cut short is made whole again; it holds no data).
bool StillTheFiles(const Turn& turn, const std::string& file, const std::string& path)
{
    struct stat at {}, st {}, db {};
    if (::lstat(path.c_str(), &at) != 0 || at.st_dev != turn.dev || at.st_ino != turn.ino || ::fstat(turn.fd, &st) != 0
        || ::stat(file.c_str(), &db) != 0 || !SharedFileBelieved(st, db))
        return false;
    return st.st_size >= off_t(sizeof(Words)) || ftruncate(turn.fd, sizeof(Words)) == 0;
}

std::string TurnPath(const std::string& file)
{
    char* real = realpath(file.c_str(), nullptr);
    std::string path = real ? real : file;
    std::free(real);
    return path + "-turn";
}

// The turns of this process's files, by the engine's name of the file. A file found there
// and not believed is looked at again only after a while, as a believed one is.
struct Known {
    std::string path;
    std::shared_ptr<Turn> turn;
    bool refused = false;
    int64_t lookedAt = 0;
};
std::mutex turnsMutex;
std::map<std::string, Known> turns;

// How a turn is looked for: made when there is none (a waiter), looked for when there was
// none (a writer about to begin), or taken as last seen a moment ago (a writer that ends
// its transaction: one its begin found none for, a waiter made meanwhile, waits at most its
// short first pause before its next try and the writer's next begin finds it).
enum class Seek { Make, Find, AsSeen };

std::shared_ptr<Turn> TurnOf(const std::string& file, Seek seek)
{
    if (file.empty())
        return nullptr;
    std::lock_guard lock(turnsMutex);
    Known& known = turns[file];
    if (known.path.empty())
        known.path = TurnPath(file);
    const int64_t now = Now();
    if ((known.turn || known.refused || seek == Seek::AsSeen) && known.lookedAt != 0
        && now - known.lookedAt < nanoseconds(LookAgainAfter).count())
        return known.turn;
    if (known.turn) {
        known.lookedAt = now;
        if (StillTheFiles(*known.turn, file, known.path))
            return known.turn;
        known.turn.reset();
    }
    known.turn = OpenTurn(file, known.path, seek == Seek::Make, &known.refused);
    known.lookedAt = now;
    return known.turn;
}

// The turn was found unusable: it is looked at again at its next use.
void LookAgain(const std::string& file)
{
    std::lock_guard lock(turnsMutex);
    if (auto it = turns.find(file); it != turns.end())
        it->second.lookedAt = 0;
}

std::string FileOf(sqlite3* db)
{
    const char* file = sqlite3_db_filename(db, "main");
    return file ? file : "";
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

// The longest a busy wait of this thread goes on while a ShortWaits lives (0: none lives).
thread_local int shortWaitMs = 0;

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
    else if (now - started >= milliseconds(shortWaitMs > 0 ? std::min(shortWaitMs, waiting.timeoutMs) : waiting.timeoutMs))
        return 0;
    const microseconds pause = PauseAfter(count);
    const std::shared_ptr<Turn> turn = TurnOf(waiting.file, Seek::Make);
    Words words{};
    if (turn) {
        if (turn->read(words)) {
            turn->say(int32_t(getpid()), Now() + nanoseconds(pause + AnnouncedFor).count());
            announced = true;
            if (turn->sleepUntilChanged(words.commits, pause))
                return 1;
        }
        LookAgain(waiting.file);
    }
    // No commit will end the pause: the tries stay close, as a waiting punch needs.
    std::this_thread::sleep_for(std::min(pause, microseconds(5000)));
    return 1;
}

// The end of a transaction of this thread: a writer that had waited takes its word back,
// and the waiters are woken.
void TurnEnded(sqlite3* db)
{
    const std::string file = FileOf(db);
    const std::shared_ptr<Turn> turn = TurnOf(file, Seek::AsSeen);
    if (!turn)
        return;   // no program ever waited for this file
    if (announced) {
        announced = false;
        turn->takeBackWordOf(int32_t(getpid()));
    }
    if (!turn->bumpAndWake())
        LookAgain(file);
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

// Whether the words say that a writer of another program waits now.
bool AnotherWaits(const Words& words, int64_t now)
{
    return words.waitingUntil > now && words.waitingUntil <= now + nanoseconds(FarthestWord).count()
        && words.waiter != int32_t(getpid());
}

} // namespace

void WaitWhileBusy(sqlite3* db, int timeoutMs)
{
    sqlite3_busy_handler(db, RetryUntilTimeout, const_cast<Waiting*>(Intern({timeoutMs, FileOf(db)})));
    sqlite3_wal_hook(db, Committed, nullptr);
}

ShortWaits::ShortWaits(int milliseconds) : m_before(shortWaitMs)
{
    shortWaitMs = std::max(milliseconds, 1);
}

ShortWaits::~ShortWaits()
{
    shortWaitMs = m_before;
}

void GiveWaitingWriterItsTurn(sqlite3* db)
{
    const std::string file = FileOf(db);
    const std::shared_ptr<Turn> turn = TurnOf(file, Seek::Find);
    Words words{};
    if (!turn)
        return;
    if (!turn->read(words)) {
        LookAgain(file);
        return;
    }
    const int64_t start = Now();
    if (!AnotherWaits(words, start) || start < turn->noTurnUntil.load())
        return;
    const uint32_t seen = words.commits;
    const int64_t last = start + nanoseconds(LongestTurn).count();
    for (int64_t now = start; AnotherWaits(words, now); now = Now()) {
        if (now >= last) {
            turn->noTurnUntil = now + nanoseconds(NoTurnAfterAnUnusedOne).count();
            return;
        }
        if (!turn->sleepUntilChanged(seen, nanoseconds(std::min(words.waitingUntil, last) - now))
            || !turn->read(words) || words.commits != seen)
            return;
    }
}

void EndTurnWithoutCommit(sqlite3* db)
{
    TurnEnded(db);
}

void RemoveTurn(const char* file)
{
    if (!file || !*file)
        return;
    ::unlink(TurnPath(file).c_str());
    std::lock_guard lock(turnsMutex);
    turns.erase(file);
}

} // namespace ado
