#pragma once

#include "graphics/CColor.h"
#include "plat/gfx/Color.h"

// Colours in the platform's forms, and the platform theme's colours by their
// theme numbers. The theme colours come from the platform's colour list
// "System" by key; white and black are the platform's own.
//
// Theme brushes (-5 ... 58; 0, 10 and anything outside give none):
//
//   -5                      alternateSelectedControlColor
//   -4                      secondarySelectedControlColor
//   -3, 21, 31              selectedControlColor
//   -2                      white
//   -1                      black
//   1-9, 11, 15, 16, 48-54  windowBackgroundColor
//   12, 17, 18, 58          scrollBarColor
//   13, 20, 22, 27-30, 44-47  controlColor
//   14, 33, 37, 41          controlHighlightColor
//   19                      keyboardFocusIndicatorColor
//   23                      knobColor
//   24                      selectTextBackgroundColor
//   25, 26                  controlBackgroundColor
//   32, 36, 40              controlDarkShadowColor
//   34, 38, 42              controlShadowColor
//   35, 39, 43              controlLightHighlightColor
//   55                      selectedMenuItemColor
//   56                      textBackgroundColor
//   57                      selectedTextBackgroundColor
//
// Theme text colours (-2 ... 48; 0 and anything outside give none):
//
//   -2                      white
//   -1                      black
//   1, 3, 5, 9, 12, 15, 18, 21, 22, 31, 34, 37, 39, 40, 45   controlTextColor
//   2, 4, 6, 8, 10, 13, 16, 19, 24, 26, 28, 30, 33, 36, 38, 42, 43, 46
//                           disabledControlTextColor
//   7, 23, 25, 27, 29       windowFrameTextColor
//   11, 14, 17, 20, 41, 44  selectedControlTextColor
//   32, 35                  selectedMenuItemTextColor
//   47, 48                  textColor
namespace Dravon {

using NSColorRef = plat::gfx::Ref<plat::gfx::Color>;

// Each channel c * 257.
RGBColor MakeOSColor(unsigned char red, unsigned char green, unsigned char blue);
// Each channel / 65535, alpha 1.
void RGBColorToARGBColor(RGBColor const& color, ARGBColor& result);
NSColorRef ARGBColorToNSColor(ARGBColor const& color);
NSColorRef RGBColorToNSColor(RGBColor const& color);

// The colour of a theme brush or theme text colour number (tables above),
// or none.
NSColorRef ThemeBrushToNSColor(short brush);
NSColorRef ThemeTextColorToNSColor(short textColor);
// Background kinds 1, 2 and 5 are windowBackgroundColor, 3, 4 and 6
// windowFrameColor; any other kind none.
NSColorRef ThemeBackgroundKindToNSColor(unsigned int kind);

// Make the theme brush's colour the current context's stroke or fill colour,
// or the theme text colour's its fill colour. A number without a colour, or
// no current context, changes nothing.
void SetStrokeColor(short brush);
void SetFillColor(short brush);
void SetTextColor(short textColor);

} // namespace Dravon
