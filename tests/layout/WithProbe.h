#pragma once

#include <string>

#include <gtest/gtest.h>

#include "TestBuilders.h"

namespace Dravon::test {

// Runs a "TestProbe" statement with these parameters under a plain root
// view and hands its layout context to the check; fails when the probe
// never ran.
inline void WithProbe(std::string const& parameters, Probe check)
{
    bool ran = false;
    SetProbe([&](CExpressView& view) {
        ran = true;
        check(view);
    });
    CView root;
    EXPECT_EQ(MakeLyxaPane(("TestProbe(" + parameters + ");").c_str(), root, nullptr), nullptr);
    SetProbe(nullptr);
    EXPECT_TRUE(ran) << parameters;
}

} // namespace Dravon::test
