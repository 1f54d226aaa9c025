#pragma once

// Code that only checks the code under test (pixel models, oracles,
// reference computations) stays out of the coverage that guides the fuzz
// targets: its branches say nothing new about the system, and with every
// comparison traced they can take most of a target's time.
//
//   DRAVON_HARNESS_CODE_BEGIN
//   class Model { ... };
//   DRAVON_HARNESS_CODE_END
//
// Everything between the two, lambdas and template instances included, is
// compiled without coverage instrumentation; the sanitizers still watch it.
#if defined(__clang__)
#define DRAVON_HARNESS_CODE_BEGIN \
    _Pragma("clang attribute push(__attribute__((no_sanitize(\"coverage\"))), apply_to = function)")
#define DRAVON_HARNESS_CODE_END _Pragma("clang attribute pop")
#else
#define DRAVON_HARNESS_CODE_BEGIN
#define DRAVON_HARNESS_CODE_END
#endif
