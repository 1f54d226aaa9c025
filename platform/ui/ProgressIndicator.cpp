/*
 * Draws a progress bar, either filled in proportion to a value or covered in slanted stripes when
 * the progress is not known. The setters keep the value within its limits by passing it through
 * pinned, which also copes with limits that are the wrong way round. Drawing relies on that and
 * does not check the value again.
 */
#include "plat/ui/ProgressIndicator.h"

#include <algorithm>
#include <cmath>

#include "ControlInk.h"
#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"

namespace plat::ui {

namespace {

using namespace ink;
constexpr Rgba kTrack { 0.86, 0.86, 0.86, 1 };
constexpr Rgba kDone = kAccent;
constexpr Rgba kStripe { 0.55, 0.7, 0.95, 1 };
// The bar's height, centred in the frame, and the stripes' period.
constexpr double kBarHeight = 6.0;
constexpr double kStripePeriod = 8.0;

} // namespace

ProgressIndicator::ProgressIndicator(Rect frame)
    : Control(frame)
{
}

double ProgressIndicator::pinned(double value) const
{
    if (std::isnan(value))
        return m_min;
    // std::clamp needs an upper limit no lower than the lower one. With a minimum of 5 and a
    // maximum of 3, every value becomes 5.
    return std::clamp(value, m_min, std::max(m_min, m_max));
}

void ProgressIndicator::setIndeterminate(bool indeterminate)
{
    if (indeterminate != m_indeterminate)
        setNeedsDisplay(true);
    m_indeterminate = indeterminate;
}

void ProgressIndicator::setDoubleValue(double value)
{
    double const now = pinned(value);
    // The pinned values are compared, so with a maximum of 100, setting 150 and then 200 redraws
    // at most once.
    if (now != m_value)
        setNeedsDisplay(true);
    m_value = now;
}

void ProgressIndicator::setMinValue(double value)
{
    if (!std::isnan(value))
        m_min = value;
    // The value moves with the limits and does not move back: from 50 in 0 to 100, a minimum of
    // 200 makes it 200, and a later maximum of 300 leaves it there. NaN leaves the limit
    // unchanged.
    m_value = pinned(m_value);
}

void ProgressIndicator::setMaxValue(double value)
{
    if (!std::isnan(value))
        m_max = value;
    m_value = pinned(m_value);
}

void ProgressIndicator::drawRect(Rect)
{
    gfx::GraphicsContext* const current = gfx::GraphicsContext::Current();
    if (!current)
        return;
    gfx::Context& context = *current->GraphicsPort();
    double const width = frame().width;
    double const top = std::floor((frame().height - kBarHeight) / 2);
    Rect const track { { 0, top }, width, kBarHeight };
    context.SaveGState();
    SetFill(context, kTrack);
    context.FillRect(track);
    if (m_indeterminate) {
        context.ClipToRect(track);
        SetFill(context, kStripe);
        // Each stripe leans right by the bar's height, so the first starts that far to the left,
        // or the corner at the left edge would stay bare. Stripes are 4 wide in a period of 8, and
        // the clip trims those that cross the ends.
        for (double x = -kBarHeight; x < width; x += kStripePeriod) {
            context.BeginPath();
            context.MoveToPoint(x, top + kBarHeight);
            context.AddLineToPoint(x + kBarHeight, top);
            context.AddLineToPoint(x + kBarHeight + kStripePeriod / 2, top);
            context.AddLineToPoint(x + kStripePeriod / 2, top + kBarHeight);
            context.ClosePath();
            context.FillPath();
        }
    } else if (m_max > m_min) {
        // With a width of 200 and limits 0 and 50, a value of 10 fills 40. Equal or reversed
        // limits never get here, which avoids a division by zero; only the track shows then.
        double const done = width * (m_value - m_min) / (m_max - m_min);
        SetFill(context, kDone);
        context.FillRect({ { 0, top }, done, kBarHeight });
    }
    context.RestoreGState();
}

} // namespace plat::ui
