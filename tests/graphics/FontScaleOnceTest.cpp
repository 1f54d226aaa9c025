#include "graphics/FontScale.h"

#include <cmath>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "support/FreshProcess.h"

// What the drawing layer reads once per process and keeps: each test runs in
// a process of its own, where nothing has asked before it.
namespace Dravon {
namespace {

class ScaledProcess : public CProcess {
public:
    explicit ScaledProcess(float scale) : CProcess(false), scale(scale) {}
    float GetScaleFactorForFont() const override { return scale; }
    float scale;
};

void ExpectMetrics(CUIWidgetMetrics const* metrics, int width, int height)
{
    ASSERT_NE(metrics, nullptr);
    EXPECT_EQ(metrics->toolCellWidth, width);
    EXPECT_EQ(metrics->toolCellHeight, height);
}

TEST(FontScaleOnce, ScaleFactorIsReadOnceAndKept)
{
    test::InFreshProcess([] {
        ScaledProcess process(1.5f);
        EXPECT_EQ(GetScaleFactorForFont(), 1.5f);
        process.scale = 2.0f;
        EXPECT_EQ(GetScaleFactorForFont(), 1.5f);
    });
}

// Without a process the answer is the base process's, and the first process
// that comes is still asked.
TEST(FontScaleOnce, NoProcessAnswersOneAndKeepsNothing)
{
    test::InFreshProcess([] {
        EXPECT_EQ(GetScaleFactorForFont(), 1.0f);
        ScaledProcess process(1.25f);
        EXPECT_EQ(GetScaleFactorForFont(), 1.25f);
    });
}

TEST(FontScaleOnce, ScaleThatIsNotANumberCountsAsOne)
{
    test::InFreshProcess([] {
        ScaledProcess process(NAN);
        EXPECT_EQ(GetScaleFactorForFont(), 1.0f);
        ExpectMetrics(CUIWidgetMetricsInstance(false), 29, 25);
    });
}

// The first call sets the layout's shared scale from the process, and the
// metrics stay as first computed.
TEST(FontScaleOnce, MetricsAtOnePointTwoFive)
{
    test::InFreshProcess([] {
        ScaledProcess process(1.25f);
        EXPECT_FALSE(HasLayoutFontScale());
        ExpectMetrics(CUIWidgetMetricsInstance(true), 29, 25);
        ExpectMetrics(CUIWidgetMetricsInstance(false), 36, 31);
        EXPECT_TRUE(HasLayoutFontScale());
        EXPECT_EQ(GetLayoutFontScale(), 1.25f);
        SetLayoutFontScale(3.0f);
        ExpectMetrics(CUIWidgetMetricsInstance(false), 36, 31);
        ExpectMetrics(CUIWidgetMetricsInstance(true), 29, 25);
    });
}

TEST(FontScaleOnce, MetricsAtZero)
{
    test::InFreshProcess([] {
        ScaledProcess process(0.0f);
        ExpectMetrics(CUIWidgetMetricsInstance(false), 0, 0);
        ExpectMetrics(CUIWidgetMetricsInstance(true), 29, 25);
    });
}

TEST(FontScaleOnce, MetricsBelowZero)
{
    test::InFreshProcess([] {
        ScaledProcess process(-2.0f);
        ExpectMetrics(CUIWidgetMetricsInstance(false), 0, 0);
    });
}

// A scale the layout set first is the one taken; any scale is held to 16,
// so the sizes stay whole numbers of an int.
TEST(FontScaleOnce, MetricsTakeTheLayoutsScaleHeldToSixteen)
{
    test::InFreshProcess([] {
        ScaledProcess process(1.25f);
        SetLayoutFontScale(1e30f);
        ExpectMetrics(CUIWidgetMetricsInstance(false), 464, 400);
        EXPECT_EQ(GetLayoutFontScale(), 1e30f) << "the shared scale is the layout's, left as it set it";
    });
}

TEST(FontScaleOnce, MetricsOfALayoutScaleThatIsNotANumber)
{
    test::InFreshProcess([] {
        SetLayoutFontScale(INFINITY);
        ExpectMetrics(CUIWidgetMetricsInstance(false), 29, 25);
    });
}

} // namespace
} // namespace Dravon
