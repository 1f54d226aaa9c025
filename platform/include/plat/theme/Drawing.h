#pragma once

#include <cstdint>

#include "plat/gfx/Context.h"
#include "plat/gfx/Geometry.h"
#include "plat/theme/Errors.h"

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

} // namespace plat::theme
