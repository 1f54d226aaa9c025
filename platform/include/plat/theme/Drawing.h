#pragma once

#include <cstdint>

#include "plat/gfx/Context.h"
#include "plat/gfx/Geometry.h"
#include "plat/theme/Errors.h"
#include "plat/theme/IconRef.h"

// Theme drawing: backgrounds and buttons, drawn simply and recorded.
//
// Both draw between a save and a restore of the context's state, so its
// colours, blend mode, dash and path are as they were afterwards, and a
// recording context logs the call as one line (plat/testing/Graphics.h)
// rather than the shapes it is made of. Both answer kParamErr
// (plat/theme/Metrics.h) for a null context.
namespace plat::theme {

// Which way the context's y axis runs: normal is y down (a flipped context,
// the top of a rectangle is its smallest y), inverted is y up.
enum : std::uint32_t {
    kOrientationNormal = 0,
    kOrientationInverted = 1,
};

// Theme drawing states by the platform's numbers.
enum : std::uint32_t {
    kStateInactive = 0,
    kStateActive = 1,
    kStatePressed = 2,
    kStateRollover = 6,
    kStateUnavailable = 7,
    kStateUnavailableInactive = 8,
};

struct BackgroundDrawInfo {
    std::uint32_t version = 0;
    std::uint32_t state = 0;
    std::uint32_t kind = 0;
};

// Fills `bounds` with the colour of the background kind: kinds 1, 2 and 5
// in "windowBackgroundColor", kinds 3, 4 and 6 in "windowFrameColor" (of the
// "System" colour list), normal blend, whatever the state. Any other kind
// paints nothing and answers kParamErr (and is still recorded).
int ApplyBackground(gfx::Rect const& bounds, BackgroundDrawInfo const& info, gfx::Context* context,
                    std::uint32_t orientation);

struct ButtonDrawInfo {
    std::uint32_t version = 0;
    std::uint32_t state = 0;
    std::uint16_t kind = 0;
    std::uint16_t value = 0;
    std::uint16_t adornment = 0;
};

// Any kind of button as a plain bevel: the face filled in
// "controlColor" ("controlHighlightColor" when pressed), a one-unit band of
// "controlLightHighlightColor" along the top and left and one of
// "controlShadowColor" along the bottom and right, the two swapped when
// pressed. `labelRect`, when given, receives the face inside the bands.
int DrawButton(gfx::Rect const& bounds, ButtonDrawInfo const& info, gfx::Context* context,
               std::uint32_t orientation, gfx::Rect* labelRect);

// Theme frames by kind, each a plain outline one unit wide in
// "controlShadowColor" ("keyboardFocusIndicatorColor" for the focus ring),
// recorded as
//
//   theme-frame kind k state s R
//
// Kinds: 1 focus ring, 2 edit-text frame, 3 placard, 4 well, 5 list-box
// frame, 6 primary group box, 7 secondary group box, 8 separator (a line
// along the top edge only), 9 window frame. As the platform's, the frames of
// kinds 1 to 7 lie around the outside of `bounds` (the rectangle is what
// they frame); the separator and the window frame lie along its inside. Any
// other kind paints nothing and answers kParamErr (and is still recorded).
enum : std::uint32_t {
    kFrameFocusRing = 1,
    kFrameEditText = 2,
    kFramePlacard = 3,
    kFrameWell = 4,
    kFrameListBox = 5,
    kFramePrimaryGroup = 6,
    kFrameSecondaryGroup = 7,
    kFrameSeparator = 8,
    kFrameWindow = 9,
};
int DrawFrame(gfx::Rect const& bounds, std::uint32_t kind, std::uint32_t state, gfx::Context* context,
              std::uint32_t orientation);

// Icon alignments and transforms by the platform's numbers.
enum : std::int16_t {
    kAlignNone = 0,
    kAlignAbsoluteCenter = 5,
};
enum : std::int16_t {
    kTransformNone = 0,
};

// An icon reference drawn into `rect`: the stand-in's icons have no pixels,
// so the rectangle filled in "controlShadowColor" stands for one (the
// caller's path is left alone). Recorded as
//
//   theme-icon creator C type T align a transform t flags f R
//
// with the four-character codes as numbers. kParamErr for a null context or
// icon.
int PlotIconRefInContext(gfx::Context* context, gfx::Rect const& rect, std::int16_t align, std::int16_t transform,
                         void const* labelColor, std::uint32_t flags, IconRef icon);

} // namespace plat::theme
