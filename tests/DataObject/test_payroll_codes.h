#pragma once
// Shared by the payroll code-table tests.

#include "variant/variant.h"

#include <gtest/gtest.h>

// Expects `write` to fail with the runtime error `number`.
template <class F>
void ExpectVbError(int number, F write)
{
    try {
        write();
        ADD_FAILURE() << "no error";
    } catch (const variant::VbError& e) {
        EXPECT_EQ(e.number(), number);
    }
}
