#include "busywait.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <sqlite3.h>
#include <thread>

namespace ado {

namespace {

using std::chrono::microseconds;

// The pause after each failed try of one wait: half a millisecond over the first few
// milliseconds, where a program that commits record after record lets a waiter in soon,
// then longer and longer up to the last, which every later try waits.
constexpr microseconds Pauses[] = {
    microseconds(500),  microseconds(500),  microseconds(500),  microseconds(500),  microseconds(500),
    microseconds(500),  microseconds(500),  microseconds(500),  microseconds(1000), microseconds(1000),
    microseconds(2000), microseconds(2000), microseconds(3000), microseconds(4000), microseconds(5000),
};

microseconds PauseAfter(int tries)
{
    return Pauses[std::min<size_t>(size_t(tries), std::size(Pauses) - 1)];
}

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
    std::this_thread::sleep_for(PauseAfter(count));
    return 1;
}

} // namespace

void WaitWhileBusy(sqlite3* db, int timeoutMs)
{
    sqlite3_busy_handler(db, RetryUntilTimeout, reinterpret_cast<void*>(std::intptr_t(timeoutMs)));
}

} // namespace ado
