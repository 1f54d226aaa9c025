#pragma once

// The interface's font scale, and the sizes that follow it.
namespace Dravon {

// The current process's font scale factor, read on the first call that finds
// a process and kept for the rest of the run. Without a process the answer
// is the base process's, 1.0, and nothing is kept; a factor that is not a
// finite number counts as 1.0.
float GetScaleFactorForFont();
// The scale of a view's interface elements (icons and the sizes around
// them): 1 when the view opts out of scaling, else the font scale, at
// least 1.
double GetUIScaleForFont(bool noScale);

// The font scale the layout's dimension scaling and the widget metrics
// share: unset until one of them sets it, and then theirs to read.
bool HasLayoutFontScale();
float GetLayoutFontScale(); // 1.0 while unset
void SetLayoutFontScale(float scale);

// The tool cell size of the widgets.
struct CUIWidgetMetrics {
    int toolCellWidth;
    int toolCellHeight;
};

// The widget metrics: unscaled {29, 25}, or scaled by the layout's font
// scale (which, when unset, is set from GetScaleFactorForFont), computed once
// on the first call:
//
//   scaled = trunc(29 s + 0.5), trunc(25 s + 0.5)   in single precision
//
// A scale of 0 or less counts as 0, one that is not a finite number as 1,
// and any scale is held to at most 16.
CUIWidgetMetrics const* CUIWidgetMetricsInstance(bool unscaled);

} // namespace Dravon
