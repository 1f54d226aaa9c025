#ifndef PLAT_TESTING
#error "plat/testing/ is for tests and tools only"
#endif
#pragma once

#include <cstdint>

// Test control of the stand-in theme (plat/theme/).
namespace plat::testing {

// Theme metrics answer `value` from now on; ClearThemeMetrics forgets them
// all, so every metric answers "none" again.
void SetThemeMetric(std::uint32_t metric, std::int32_t value);
void ClearThemeMetrics();

// Clears the metrics when made and when it goes away.
class ScopedThemeMetrics {
public:
    ScopedThemeMetrics() { ClearThemeMetrics(); }
    ~ScopedThemeMetrics() { ClearThemeMetrics(); }
    ScopedThemeMetrics(ScopedThemeMetrics const&) = delete;
    ScopedThemeMetrics& operator=(ScopedThemeMetrics const&) = delete;
};

} // namespace plat::testing
