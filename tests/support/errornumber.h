#pragma once
// The runtime error a call raises, for the tests that expect one by its number.

#include "variant/variant.h"

#include <functional>

// The error number a call raises, or 0 when it returns.
inline int ErrorNumberOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const variant::VbError& e) {
        return e.number();
    }
    return 0;
}
