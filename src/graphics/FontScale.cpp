/*
 * Keeps two scales, each empty until first needed: the process's font factor, and the layout scale
 * that the widget metrics fill from it if nobody has set one. The metrics are computed once, so a
 * layout scale set after their first use no longer changes them.
 */
#include "graphics/FontScale.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/CProcess.h"

namespace Dravon {
namespace {

constexpr CUIWidgetMetrics kUnscaled {29, 25};
// Beyond any interface's scale, and small enough that the scaled sizes fit
// an int.
constexpr float kMaxScale = 16.0f;

std::optional<float> gFontScale;
std::optional<float> gLayoutFontScale;

float Finite(float scale) { return std::isfinite(scale) ? scale : 1.0f; }

// Adding 0.5 before truncation rounds sizes of 0 or more to nearest: 29 at 1.5 gives 43.5, then
// 44.
int Scaled(int size, float scale) { return static_cast<int>(static_cast<float>(size) * scale + 0.5f); }

} // namespace

float GetScaleFactorForFont()
{
    if (!gFontScale) {
        CProcess const* const process = CProcess::Get();
        if (!process)
            return 1.0f;
        gFontScale = Finite(process->GetScaleFactorForFont());
    }
    return *gFontScale;
}

double GetUIScaleForFont(bool noScale)
{
    return noScale ? 1.0 : std::max(1.0, static_cast<double>(GetScaleFactorForFont()));
}

bool HasLayoutFontScale() { return gLayoutFontScale.has_value(); }

float GetLayoutFontScale() { return gLayoutFontScale.value_or(1.0f); }

void SetLayoutFontScale(float scale) { gLayoutFontScale = scale; }

CUIWidgetMetrics const* CUIWidgetMetricsInstance(bool unscaled)
{
    static CUIWidgetMetrics const scaled = [] {
        if (!HasLayoutFontScale())
            SetLayoutFontScale(GetScaleFactorForFont());
        // Finite comes first because a NaN would pass through the clamp, and converting it to int
        // is undefined; infinity becomes 1, not 16.
        float const scale = std::clamp(Finite(GetLayoutFontScale()), 0.0f, kMaxScale);
        return CUIWidgetMetrics {Scaled(kUnscaled.toolCellWidth, scale), Scaled(kUnscaled.toolCellHeight, scale)};
    }();
    return unscaled ? &kUnscaled : &scaled;
}

} // namespace Dravon
