#pragma once

#include <cstdlib>

#include <gtest/gtest.h>

namespace Dravon::test {

// Runs a test's body in a fresh process: the test binary re-runs itself for
// the current test alone and runs the body there, so what a process reads
// once and keeps (the font scale, for one) starts unread, and nothing the
// body fixes leaks into the tests run after it in the same binary. The body's
// failed expectations fail the test; the child's output shows them.
template <class Body>
void InFreshProcess(Body const& body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace Dravon::test
