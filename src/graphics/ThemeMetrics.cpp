#include "graphics/ThemeMetrics.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "plat/theme/Metrics.h"

namespace Dravon {
namespace {

// What each theme metric stands at when the platform has none.
constexpr std::array<std::int8_t, 63> kFallbackMetrics {
    15, 11, 18, 18, 2,  1,  1,  4,  3,  0,  // 0-9
    23, 12, 3,  -1, 1,  19, 10, 20, 20, 20, // 10-19
    17, 16, 21, 17, 17, 13, 13, 21, 13, 8,  // 20-29
    20, 17, 16, 20, 17, 17, 15, 10, 15, 11, // 30-39
    25, 22, 5,  15, 4,  22, 5,  15, 4,  13, // 40-49
    18, 14, 18, 14, 13, 14, 6,  6,  12, 4,  // 50-59
    2,  1,  1,                              // 60-62
};

// The platform's metric, or `fallback`.
int MetricOr(unsigned int metric, int fallback)
{
    std::int32_t value = 0;
    return plat::theme::GetThemeMetric(metric, &value) == plat::theme::kNoErr ? value : fallback;
}

int FrameInset(EThemeFrame kind)
{
    switch (kind) {
    case kThemeFrame_FocusRing:
        return MetricOr(7, 4);
    case kThemeFrame_EditText:
        return MetricOr(5, 1);
    case kThemeFrame_Placard:
        return 1;
    case kThemeFrame_Well:
        return MetricOr(8, 3);
    case kThemeFrame_ListBox:
        return MetricOr(6, 1);
    case kThemeFrame_PrimaryGroup:
        return MetricOr(61, 1);
    case kThemeFrame_SecondaryGroup:
        return MetricOr(62, 1);
    case kThemeFrame_Separator:
        return 1;
    default:
        return 0;
    }
}

// v + d, held within the range of int, so that rectangles at the ends of
// the coordinate range move without overflowing.
int Moved(int v, int d)
{
    using Limits = std::numeric_limits<int>;
    // The sum is formed in 64 bits and only then clamped, so the largest int moved by 8 stays the
    // largest int.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(v) + d, Limits::min(), Limits::max()));
}

} // namespace

int ThemeItemSize(unsigned int metric)
{
    // The size test guards the table, so 63 and above give 0. A negative answer is possible and is
    // no error mark: metric 13 stands at -1.
    return MetricOr(metric, metric < kFallbackMetrics.size() ? kFallbackMetrics[metric] : 0);
}

CRectL ThemeFrameSize(EThemeFrame kind)
{
    int const inset = FrameInset(kind);
    return CRectL(inset, inset, inset, inset);
}

// The order of the tests sets the rank: an inactive control ignores pressed and rollover, and one
// both pressed and under the pointer gives 2.
unsigned int MakeThemeDrawState(bool active, bool enabled, bool pressed, bool rollover)
{
    if (!active)
        return enabled ? 0 : 8;
    if (!enabled)
        return 7;
    if (pressed)
        return 2;
    return rollover ? 6 : 1;
}

int DropDownButtonWidth(int height) { return height < 22 ? 18 : 22; }

void PlotDropDownButton(CSystemPort& port, CRectL const& rect, unsigned int drawState)
{
    // The same limit as in DropDownButtonWidth, 21 being the last small height. Widening before
    // the subtraction keeps extreme rectangles from overflowing.
    bool const small = static_cast<long long>(rect.bottom) - rect.top <= 21;
    int const left = small ? Moved(rect.left, -1) : rect.left;
    int const right = small ? Moved(rect.right, -1) : rect.right;
    CRegion clip;
    port.GetClipRegion(clip);
    // Nothing is added on the left, because the 32-wide button may start before a narrow rectangle
    // and must be cut there. For left 10, top 0, right 100 and bottom 20, the edges shift to 9 and
    // 99, the reach is (9, -8, 107, 28) and the button spans 67 to 99.
    CRectL const reach(left, Moved(rect.top, -8), Moved(right, 8), Moved(rect.bottom, 8));
    if (!CRegion::IntersectF(CRegion(reach), clip, clip))
        return;
    // Has to come before SetClipRegion, so that the state saved is the port's own clip and not the
    // narrowed one.
    CSaveGraphicsPort save(&port);
    port.SetClipRegion(clip);
    port.DrawThemeButton(CRectL(Moved(right, -32), rect.top, right, rect.bottom), 5, 0, drawState, 0);
}

} // namespace Dravon
