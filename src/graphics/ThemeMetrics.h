#pragma once

#include "core/CRectL.h"

// The platform theme's metrics, with the values that stand in when the
// platform has none, its drawing states and the drop-down button.
namespace Dravon {

class CSystemPort;

// The platform theme's frames.
enum EThemeFrame : int {
    kThemeFrame_None = 0,
    kThemeFrame_FocusRing = 1,
    kThemeFrame_EditText = 2,
    kThemeFrame_Placard = 3,
    kThemeFrame_Well = 4,
    kThemeFrame_ListBox = 5,
    kThemeFrame_PrimaryGroup = 6,
    kThemeFrame_SecondaryGroup = 7,
    kThemeFrame_Separator = 8,
    kThemeFrame_Window = 9,
};

// The platform's theme metric; when the platform has none, the stand-in
// value of metrics 0 ... 62 (documented with the table), and 0 beyond.
int ThemeItemSize(unsigned int metric);

// The insets of a frame kind, the same on all four sides:
//
//   kind    1         2         3   4         5         6          7          8   other
//   inset   metric 7  metric 5  1   metric 8  metric 6  metric 61  metric 62  1   0
//           else 4    else 1        else 3    else 1    else 1     else 1
CRectL ThemeFrameSize(EThemeFrame kind);

// The platform theme's drawing state:
//
//   not active: 0 enabled, 8 not     active, not enabled: 7
//   active, enabled: 2 pressed, else 6 rollover, else 1
unsigned int MakeThemeDrawState(bool active, bool enabled, bool pressed, bool rollover);

// 18 below a height of 22, else 22.
int DropDownButtonWidth(int height);

// The platform's arrow button (theme button kind 5, value 0, adornment 0)
// at the right end of the rectangle, 32 wide, in the given drawing state.
// A rectangle less than 22 high is taken one pixel to the left. The button
// draws clipped to the rectangle grown by 8 up, right and down, within the
// port's clip; nothing when they do not meet.
void PlotDropDownButton(CSystemPort& port, CRectL const& rect, unsigned int drawState);

} // namespace Dravon
