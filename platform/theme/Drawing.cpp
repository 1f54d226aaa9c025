/*
 * Draws simple theme parts as flat fills and one-unit edges in colours from the System list. Each
 * drawing function first writes one line about the call to the context's recording, then creates a
 * ThemeDrawing, which keeps the fills that follow out of that recording and restores the graphics
 * state at the end. Arguments such as a button's value or adornment reach the recorded line but do
 * not change what is painted.
 */
#include "plat/theme/Drawing.h"

#include <string>

#include "gfx/ContextImpl.h"
#include "gfx/LogText.h"
#include "plat/theme/ColorList.h"

namespace plat::theme {
namespace {

using gfx::Rect;

// The key must be in the System list: an unknown one gives a null colour, which is dereferenced
// here.
void SetFillFromList(gfx::Context& context, char const* key)
{
    gfx::Ref<gfx::Color> const color = ColorList::Named("System")->ColorWithKey(key);
    context.SetRGBFillColor(color->Red(), color->Green(), color->Blue(), color->Alpha());
}

// The rectangle's raster position, as the recording writes shapes.
std::string RasterText(gfx::Context& context, Rect r)
{
    // Each corner is transformed by itself, so a rotated or skewed context gives the true
    // quadrilateral and not a bounding box.
    gfx::AffineTransform const t = gfx::ContextAccess::Of(context).UserToRaster();
    return gfx::logtext::Quad({ t.Apply(r.origin), t.Apply({ r.origin.x + r.width, r.origin.y }),
                                t.Apply({ r.origin.x + r.width, r.origin.y + r.height }),
                                t.Apply({ r.origin.x, r.origin.y + r.height }) });
}

// Draws on the context's own state, put back afterwards, and out of its
// recording.
class ThemeDrawing {
public:
    // m_mute is built before the body runs and destroyed after the destructor's body, so the save
    // and the restore fall inside the muted span as well.
    explicit ThemeDrawing(gfx::Context& context) : m_context(context), m_mute(context)
    {
        m_context.SaveGState();
        m_context.SetBlendMode(gfx::kBlendModeNormal);
    }
    ~ThemeDrawing() { m_context.RestoreGState(); }

private:
    gfx::Context& m_context;
    gfx::MuteRecording m_mute;
};

} // namespace

int ApplyBackground(Rect const& bounds, BackgroundDrawInfo const& info, gfx::Context* context, std::uint32_t)
{
    if (!context)
        return kParamErr;
    // Has to come before ThemeDrawing, which mutes the recording. It also precedes the check of
    // the kind, so a refused kind is still recorded.
    gfx::ContextAccess::Of(*context).Record([&] {
        return "theme-background kind " + std::to_string(info.kind) + " state " + std::to_string(info.state) + " "
            + RasterText(*context, bounds);
    });
    char const* key = nullptr;
    switch (info.kind) {
    case 1:
    case 2:
    case 5:
        key = "windowBackgroundColor";
        break;
    case 3:
    case 4:
    case 6:
        key = "windowFrameColor";
        break;
    default:
        return kParamErr;
    }
    ThemeDrawing drawing(*context);
    SetFillFromList(*context, key);
    context->FillRect(bounds);
    return kNoErr;
}

int DrawButton(Rect const& bounds, ButtonDrawInfo const& info, gfx::Context* context, std::uint32_t orientation,
               Rect* labelRect)
{
    if (!context)
        return kParamErr;
    gfx::ContextAccess::Of(*context).Record([&] {
        return "theme-button kind " + std::to_string(info.kind) + " value " + std::to_string(info.value) + " state "
            + std::to_string(info.state) + " adornment " + std::to_string(info.adornment) + " "
            + RasterText(*context, bounds);
    });
    double const x = bounds.origin.x, y = bounds.origin.y, w = bounds.width, h = bounds.height;
    // Only the pressed state changes the look; it darkens the face and swaps the light and dark
    // edges.
    bool const pressed = info.state == kStatePressed;
    // The top band lies at the smallest y when y runs down.
    bool const yDown = orientation != kOrientationInverted;
    // With y 10 and height 20, the top band is at 10 and the bottom at 29; the inverted
    // orientation exchanges them.
    Rect const top { { x, yDown ? y : y + h - 1 }, w, 1 };
    Rect const bottom { { x, yDown ? y + h - 1 : y }, w, 1 };
    Rect const left { { x, y }, 1, h };
    Rect const right { { x + w - 1, y }, 1, h };

    ThemeDrawing drawing(*context);
    SetFillFromList(*context, pressed ? "controlHighlightColor" : "controlColor");
    context->FillRect(bounds);
    SetFillFromList(*context, pressed ? "controlShadowColor" : "controlLightHighlightColor");
    context->FillRect(top);
    context->FillRect(left);
    SetFillFromList(*context, pressed ? "controlLightHighlightColor" : "controlShadowColor");
    // Painted after top and left, so these two own the corners they share with them.
    context->FillRect(bottom);
    context->FillRect(right);
    // The label area leaves out the one-unit edges: 100 by 20 becomes 98 by 18. Callers that do
    // not need it pass null.
    if (labelRect)
        *labelRect = { { x + 1, y + 1 }, w - 2, h - 2 };
    return kNoErr;
}

int DrawFrame(Rect const& bounds, std::uint32_t kind, std::uint32_t state, gfx::Context* context,
              std::uint32_t orientation)
{
    if (!context)
        return kParamErr;
    gfx::ContextAccess::Of(*context).Record([&] {
        return "theme-frame kind " + std::to_string(kind) + " state " + std::to_string(state) + " "
            + RasterText(*context, bounds);
    });
    if (kind < kFrameFocusRing || kind > kFrameWindow)
        return kParamErr;
    // Kinds up to kFrameSecondaryGroup are drawn just outside the bounds, so x 10 and width 50
    // become x 9 and width 52. The later kinds keep their edges inside.
    double const out = kind <= kFrameSecondaryGroup ? 1.0 : 0.0;
    double const x = bounds.origin.x - out, y = bounds.origin.y - out;
    double const w = bounds.width + 2 * out, h = bounds.height + 2 * out;
    bool const yDown = orientation != kOrientationInverted;
    Rect const top { { x, yDown ? y : y + h - 1 }, w, 1 };
    ThemeDrawing drawing(*context);
    SetFillFromList(*context, kind == kFrameFocusRing ? "keyboardFocusIndicatorColor" : "controlShadowColor");
    context->FillRect(top);
    // A separator is the top line alone; the destructor of drawing still restores the state on
    // this return.
    if (kind == kFrameSeparator)
        return kNoErr;
    Rect const bottom { { x, yDown ? y + h - 1 : y }, w, 1 };
    context->FillRect(bottom);
    context->FillRect({ { x, y }, 1, h });
    context->FillRect({ { x + w - 1, y }, 1, h });
    return kNoErr;
}

int PlotIconRefInContext(gfx::Context* context, Rect const& rect, std::int16_t align, std::int16_t transform,
                         void const*, std::uint32_t flags, IconRef icon)
{
    if (!context || !icon)
        return kParamErr;
    gfx::ContextAccess::Of(*context).Record([&] {
        return "theme-icon creator " + std::to_string(icon->Creator()) + " type " + std::to_string(icon->Type())
            + " align " + std::to_string(align) + " transform " + std::to_string(transform) + " flags "
            + std::to_string(flags) + " " + RasterText(*context, rect);
    });
    ThemeDrawing drawing(*context);
    // The icon is shown as a plain filled rectangle; its creator and type appear only in the
    // recording.
    SetFillFromList(*context, "controlShadowColor");
    context->FillRect(rect);
    return kNoErr;
}

} // namespace plat::theme
