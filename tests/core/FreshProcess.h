#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace Dravon::test {

// Ends a death-test child: status 0 when what it found is what the test
// expects, else 1 with both printed. Tests whose subject is taken once per
// process (the processor probe, the checksum's choice of routine) run it in
// a fresh copy of the test program (the "threadsafe" style), never in a fork
// of one that has taken it already.
[[noreturn]] inline void ExitMatching(std::string const& found, std::string const& expected)
{
    if (found != expected) {
        std::fprintf(stderr, "found:    %s\nexpected: %s\n", found.c_str(), expected.c_str());
        std::exit(1);
    }
    std::exit(0);
}

} // namespace Dravon::test
