#pragma once

#include <cstdlib>

#include "support/HarnessCode.h"

DRAVON_HARNESS_CODE_BEGIN

// A property a fuzz target asserts: a violation aborts, which libFuzzer
// reports as a crash with the input that caused it.
inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

DRAVON_HARNESS_CODE_END
