/*
 * Checks that theme metrics are unknown until a test supplies them, and become unknown again once
 * cleared.
 */
#include <gtest/gtest.h>

#include "plat/testing/Theme.h"
#include "plat/theme/Metrics.h"

namespace theme = plat::theme;
namespace pt = plat::testing;

namespace {

TEST(ThemeMetrics, AnswerNoneUnlessATestSuppliesThem)
{
    pt::ScopedThemeMetrics metrics;
    // An arbitrary start value, which shows that a failed lookup does not write its output.
    std::int32_t value = 1234;
    EXPECT_EQ(theme::GetThemeMetric(7, &value), theme::kParamErr);
    EXPECT_EQ(value, 1234) << "left alone";
    pt::SetThemeMetric(7, 5);
    EXPECT_EQ(theme::GetThemeMetric(7, &value), theme::kNoErr);
    EXPECT_EQ(value, 5);
    // Supplying metric 7 must not make its neighbour known.
    EXPECT_EQ(theme::GetThemeMetric(8, &value), theme::kParamErr);
    EXPECT_EQ(theme::GetThemeMetric(7, nullptr), theme::kParamErr);
    pt::ClearThemeMetrics();
    EXPECT_EQ(theme::GetThemeMetric(7, &value), theme::kParamErr);
}

} // namespace
