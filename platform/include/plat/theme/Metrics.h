#pragma once

#include <cstdint>

#include "plat/theme/Errors.h"

namespace plat::theme {

// A theme metric by the platform's metric number. The stand-in knows none of
// its own: unless a test supplies the metric (plat/testing/Theme.h) the
// answer is kParamErr and `value` is left alone, so callers take their
// documented fallbacks. A null `value` is kParamErr too.
int GetThemeMetric(std::uint32_t metric, std::int32_t* value);

} // namespace plat::theme
