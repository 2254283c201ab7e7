#include "busywait.h"

#include <chrono>
#include <cstdint>
#include <sqlite3.h>
#include <thread>

namespace ado {

namespace {

constexpr auto RetryEvery = std::chrono::microseconds(500);

// The engine calls the handler with 0 at the first try of each wait; the handler keeps
// that wait's start per thread (a thread waits for one statement at a time).
int RetryUntilTimeout(void* timeoutMs, int count)
{
    const auto timeout = std::chrono::milliseconds(reinterpret_cast<std::intptr_t>(timeoutMs));
    using Clock = std::chrono::steady_clock;
    thread_local Clock::time_point started;
    const Clock::time_point now = Clock::now();
    if (count == 0)
        started = now;
    else if (now - started >= timeout)
        return 0;
    std::this_thread::sleep_for(RetryEvery);
    return 1;
}

} // namespace

void WaitWhileBusy(sqlite3* db, int timeoutMs)
{
    sqlite3_busy_handler(db, RetryUntilTimeout, reinterpret_cast<void*>(std::intptr_t(timeoutMs)));
}

} // namespace ado
