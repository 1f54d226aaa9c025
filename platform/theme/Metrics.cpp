/*
 * Answers metric queries from a table that holds only what the testing functions put there, so a
 * metric that was not supplied gives kParamErr.
 */
#include "plat/theme/Metrics.h"

#include <map>

#include "plat/testing/Theme.h"

namespace plat::theme {
namespace {

std::map<std::uint32_t, std::int32_t>& Supplied()
{
    // Not deleted, so it can still be used while other statics are being destroyed.
    static auto* metrics = new std::map<std::uint32_t, std::int32_t>;
    return *metrics;
}

} // namespace

int GetThemeMetric(std::uint32_t metric, std::int32_t* value)
{
    auto const it = Supplied().find(metric);
    if (!value || it == Supplied().end())
        return kParamErr;
    *value = it->second;
    return kNoErr;
}

} // namespace plat::theme

namespace plat::testing {

void SetThemeMetric(std::uint32_t metric, std::int32_t value) { theme::Supplied()[metric] = value; }

void ClearThemeMetrics() { theme::Supplied().clear(); }

} // namespace plat::testing
