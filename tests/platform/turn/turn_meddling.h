#pragma once
// What the turn tests and the turn benchmark share: a long job that commits one transaction
// after another beside a program that punches, on a file of two tables, and the ways a user
// of the machine may meddle with the file's turn state meanwhile (garbage written into it, or
// "a writer waits" written there by someone with no right on the file). The tests check what
// holds on any machine (nothing crashes, nothing is lost, no wait beyond the engine's own);
// the benchmark compares the job's speed with and without the meddling.

#include "ado/connection.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace turnmeddling {

using Clock = std::chrono::steady_clock;

constexpr int RowsPerJobTransaction = 20;   // a generated card and its days, roughly

inline std::string Local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Where a user of the machine who knows the programs would look for a file's turn state:
// beside the file, and in the shared memory folder where earlier builds kept it.
inline std::vector<std::string> TurnStatePaths(const QString& file)
{
    std::vector<std::string> paths;
    struct stat st {};
    if (::stat(Local(file).c_str(), &st) == 0) {
        char name[96];
        std::snprintf(name, sizeof name, "/dev/shm/salvora-turn-%llx-%llx", (unsigned long long)st.st_dev,
                      (unsigned long long)st.st_ino);
        paths.push_back(name);
    }
    paths.push_back(Local(QFileInfo(file).canonicalFilePath()) + "-turn");
    return paths;
}

inline void RemoveTurnState(const QString& file)
{
    for (const std::string& path : TurnStatePaths(file))
        ::unlink(path.c_str());
}

// The file's two tables: J for the job's rows, W for the punches.
inline void MakeTables(const QString& connection)
{
    ado::Connection setup;
    setup.Open(connection);
    setup.Execute("CREATE TABLE J (n INTEGER, r INTEGER)");
    setup.Execute("CREATE TABLE W (n INTEGER)");
}

// A child process running `body`; its exit code is 0 when `body` returns true.
inline pid_t Spawn(const std::function<bool()>& body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
        }
        _exit(ok ? 0 : 1);
    }
    return pid;
}

// How a child ended, in words: "" for a clean exit.
inline std::string Ended(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return "lost";
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return WEXITSTATUS(status) == 0 ? "" : "exit code " + std::to_string(WEXITSTATUS(status));
}

inline void JobTransaction(ado::Connection& job, int n)
{
    job.BeginTrans();
    for (int r = 0; r < RowsPerJobTransaction; ++r)
        job.Execute("INSERT INTO J (n, r) VALUES (?, ?)", {variant::Variant(int32_t(n)), variant::Variant(int32_t(r))});
    job.CommitTrans();
}

// A run of the job beside the punching program: how many transactions the job committed,
// its longest one, the punches the program made (each a committed row of W), and how both
// processes ended ("" for a clean exit; a failed statement ends one with exit code 1).
struct JobRun {
    int transactions = -1;
    double longestMs = 0;
    int punches = -1;
    std::string job, puncher;
};

// Reads a value a child wrote into `fd`; false when it ended without writing it.
template <class T>
bool ReadFrom(int fd, T* value)
{
    return ::read(fd, value, sizeof *value) == ssize_t(sizeof *value);
}

// The job run for `seconds` in a fresh process, while a punching program writes one row after
// another beside it every 50 ms, both on the file of `connection` (in `folder`). Each child
// has a pipe of its own that only it holds open, so a child that dies is noticed at once.
inline JobRun RunTheJob(const QString& connection, const QString& folder, double seconds)
{
    JobRun run;
    const QString stop = folder + "/punches-stop";
    QFile::remove(stop);
    int punched[2];
    if (pipe(punched) != 0)
        return run;
    const pid_t puncher = Spawn([&] {
        close(punched[0]);
        ado::Connection gate;
        gate.Open(connection);
        int made = 0;
        while (!QFileInfo::exists(stop)) {
            gate.Execute("INSERT INTO W (n) VALUES (1)");
            ++made;
            usleep(50 * 1000);
        }
        return write(punched[1], &made, sizeof made) == ssize_t(sizeof made);
    });
    close(punched[1]);
    int counted[2];
    if (pipe(counted) != 0) {
        QFile(stop).open(QIODevice::WriteOnly);
        run.puncher = Ended(puncher);
        close(punched[0]);
        return run;
    }
    const pid_t job = Spawn([&] {
        close(counted[0]);
        close(punched[0]);
        ado::Connection conn;
        conn.Open(connection);
        int n = 0;
        double longest = 0;
        for (const auto end = Clock::now() + std::chrono::duration<double>(seconds); Clock::now() < end;) {
            const auto start = Clock::now();
            JobTransaction(conn, ++n);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        return write(counted[1], &n, sizeof n) == ssize_t(sizeof n)
            && write(counted[1], &longest, sizeof longest) == ssize_t(sizeof longest);
    });
    close(counted[1]);
    int n = -1;
    double longest = 0;
    if (ReadFrom(counted[0], &n) && ReadFrom(counted[0], &longest)) {
        run.transactions = n;
        run.longestMs = longest;
    }
    run.job = Ended(job);
    QFile(stop).open(QIODevice::WriteOnly);
    int punches = -1;
    if (ReadFrom(punched[0], &punches))
        run.punches = punches;
    run.puncher = Ended(puncher);
    close(counted[0]);
    close(punched[0]);
    return run;
}

// `meddler` in a process of its own for the life of the object (killed at its end), started
// with no turn state on the file and given a moment to make its own.
class Meddling {
public:
    Meddling(const QString& file, const std::function<void()>& meddler)
    {
        RemoveTurnState(file);
        m_pid = fork();
        if (m_pid == 0) {
            meddler();
            _exit(0);
        }
        usleep(100 * 1000);
    }
    ~Meddling()
    {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    Meddling(const Meddling&) = delete;
    Meddling& operator=(const Meddling&) = delete;

private:
    pid_t m_pid;
};

// Every 5 ms: makes the turn state wherever it can, as `mode`, and writes `bytes()` into it
// from its 5th byte on, for the whole life of the process.
[[noreturn]] inline void WriteIntoTheTurnState(const std::vector<std::string>& paths, mode_t mode,
                                               const std::function<std::string()>& bytes)
{
    for (;;) {
        const std::string words = bytes();
        for (const std::string& path : paths) {
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, mode);
            if (fd < 0)
                continue;
            (void)!fchmod(fd, mode);
            struct stat st {};
            if (fstat(fd, &st) == 0 && st.st_size < 4096)
                (void)!ftruncate(fd, 4096);
            (void)!pwrite(fd, words.data(), words.size(), 4);
            close(fd);
        }
        usleep(5000);
    }
}

// Garbage: 60 bytes of 0x7f.
inline std::string Garbage()
{
    return std::string(60, '\x7f');
}

// The words "a writer waits now" (its process and how long it waits, on the steady clock),
// in every place a build could keep them.
inline std::string AWriterWaits()
{
    const int32_t pid = getpid();
    const int64_t until = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              (Clock::now() + std::chrono::milliseconds(100)).time_since_epoch())
                              .count();
    std::string bytes(16, '\0');
    std::memcpy(&bytes[0], &pid, 4);
    std::memcpy(&bytes[4], &until, 8);
    std::memcpy(&bytes[12], &pid, 4);
    return bytes;
}

// Runs `body` in this process as the user `uid` of group `gid`, with no other group.
inline void As(uid_t uid, gid_t gid, const std::function<void()>& body)
{
    if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0)
        _exit(3);
    body();
}

} // namespace turnmeddling
