// The text operations of CSystemPort: metrics, widths, dimensions, trimming
// with an ellipsis, and drawing a line or a paragraph, through the platform's
// text layout (plat/font/Text.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/CString.h"
#include "core/CoordinateCast.h"
#include "graphics/CDrawTools.h"
#include "graphics/CFontMetrics.h"
#include "graphics/CSystemPort.h"
#include "graphics/CTemporaryClipContext.h"
#include "graphics/PlatformColors.h"
#include "plat/font/Font.h"
#include "plat/font/Text.h"
#include "plat/gfx/Context.h"
#include "plat/text/String.h"

namespace Dravon {
namespace {

using plat::font::TextAlignment;
using plat::font::TextStyle;
using Color = std::array<double, 4>;

// The platform's text of a string; empty for bytes that are not UTF-8.
std::unique_ptr<plat::text::String> PlatformText(CString const& text) { return text.CreateCFString(); }

// The array puts alpha last, while the ARGB type is filled by the conversion and read by field
// name, so keep the order red, green, blue, alpha that the context's colour getters share.
Color ColorOf(RGBColor const& color)
{
    ARGBColor c;
    RGBColorToARGBColor(color, c);
    return {c.red, c.green, c.blue, c.alpha};
}

// The attributes of text in the font: its typeface, its colour and its
// underline (platform style bit 2).
TextStyle StyleOf(CFont const& font)
{
    CFontData const& data = font.GetData();
    TextStyle style;
    style.font = data.typeface;
    // The font's own colour is only a default here: both drawing methods replace it with the
    // result of TextColor. Alignment stays at the TextStyle default until DrawTextBox sets it.
    style.color = ColorOf(data.osForeground);
    style.underline = (data.osStyle & 4) != 0;
    return style;
}

// The typeface's metrics; all 0 without a typeface.
plat::font::Font::Metrics MetricsOf(CFont const& font)
{
    plat::font::Font const* const typeface = font.GetData().typeface;
    return typeface ? typeface->GetMetrics() : plat::font::Font::Metrics();
}

// Rounds up, so a measured size never loses its fraction: 12.1 gives 13, and -2.5 gives -2. The
// value is already whole when it is truncated.
int Ceiling(double value) { return TruncToInt32(std::ceil(value)); }

// The text kept of k characters with the ellipsis where the trim puts it.
CString Trimmed(CString const& text, unsigned int k, ETextTrim trim, CString const& ellipsis)
{
    // k must not exceed this count, or the unsigned subtractions below wrap round. The search in
    // TrimStringToFit passes only smaller values.
    unsigned int const count = text.Count();
    switch (trim) {
    case kTrim_End:
        return CString(CString(text, 0u, k), ellipsis);
    case kTrim_Start:
        return CString(ellipsis, CString(text, count - k, k));
    default: {
        // An odd k gives its extra character to the front: k = 5 keeps three characters before the
        // ellipsis and two after it.
        CString result(text, 0u, (k + 1) / 2);
        result.Append(ellipsis);
        return result.Append(CString(text, count - k / 2, k / 2));
    }
    }
}

TextAlignment ParagraphAlignment(ETextAlign align)
{
    switch (align) {
    case kAlign_Left:
        return TextAlignment::Left;
    case kAlign_Center:
        return TextAlignment::Center;
    case kAlign_Right:
        return TextAlignment::Right;
    case kAlign_Full:
        return TextAlignment::Justified;
    default:
        return TextAlignment::Natural;
    }
}

// The colour text drawn with the flags takes (TextOptions.h): disabled over
// brush over pen over the font's own; the brush or pen is applied to the
// port's context first and its colour read back from there.
Color TextColor(CSystemPort& port, plat::gfx::Context& context, CFont const& font, CFlags<unsigned int> flags)
{
    // The first flag that matches decides. When the disabled colour is asked for but there are no
    // drawing tools, the result is the font's own colour, even if the brush or pen flag is set
    // too.
    unsigned int const bits = flags.Get();
    if (bits & kText_Disabled) {
        if (CDrawTools* const tools = CDrawTools::Get(true))
            return ColorOf(tools->Color_3DTextDisabled().GetOSColor());
    } else if (bits & kText_BrushColor) {
        // Setting the port's own brush again changes no choice of brush; it puts the brush into
        // the context, so that the fill colour read next belongs to it. This needs a context
        // already prepared by the caller's clip scope.
        port.SetBrush(port.GetBrush(), true);
        return context.GetRGBFillColor();
    } else if (bits & kText_PenColor) {
        port.SetPen(port.GetPen(), true, 1.0f);
        return context.GetRGBStrokeColor();
    }
    return ColorOf(font.GetData().osForeground);
}

} // namespace

void CSystemPort::FontMetrics(CFontMetrics& metrics) { FontMetrics(mFont, metrics); }

void CSystemPort::FontMetrics(CFont const& font, CFontMetrics& metrics)
{
    plat::font::Font::Metrics const m = MetricsOf(font);
    // The descender changes sign before it is rounded, so -3.2 becomes 4; rounding first would
    // give 3 and cut the depth short.
    metrics = CFontMetrics(Ceiling(m.ascender), Ceiling(-m.descender), Ceiling(m.leading), Ceiling(m.maxAdvance));
}

int CSystemPort::StringWidth(CString const& text, CFlags<unsigned int> flags) { return StringWidth(text, mFont, flags); }

// The flags have no effect on the width, which is that of the text laid out without a width limit.
int CSystemPort::StringWidth(CString const& text, CFont const& font, CFlags<unsigned int>)
{
    return Ceiling(plat::font::TextSize(*PlatformText(text), StyleOf(font)).width);
}

CPointL CSystemPort::TextDimensions(CString const& text, CFont const& font, int width, CFlags<unsigned int> flags)
{
    auto const platformText = PlatformText(text);
    TextStyle const style = StyleOf(font);
    // Without the wrap flag the width argument is ignored.
    if (!(flags.Get() & kText_Wrap)) {
        plat::gfx::Size const size = plat::font::TextSize(*platformText, style);
        return CPointL(Ceiling(size.width), Ceiling(size.height));
    }
    plat::gfx::Rect const bounds = plat::font::TextBoundingRect(*platformText, style, width);
    // The wrapped layout gives the height, but the width reported is never more than that of the
    // unwrapped text: if the bounds come back 200 wide for text that measures 80, the answer is
    // 80.
    return CPointL(std::min(Ceiling(bounds.width), StringWidth(text, font, flags)), Ceiling(bounds.height));
}

void CSystemPort::TrimStringToFit(CString& text, int width, ETextTrim trim, CFlags<unsigned int> flags)
{
    TrimStringToFit(text, mFont, width, trim, flags);
}

void CSystemPort::TrimStringToFit(CString& text, CFont const& font, int width, ETextTrim trim,
                                  CFlags<unsigned int> flags)
{
    if (trim == kTrim_None)
        return;
    // Keeps two units spare and the limit at 1 or more: a width of 100 allows 98, while 0 or a
    // negative width allows 1. Raising the width first also keeps the subtraction from
    // overflowing.
    int const limit = std::max(width, 3) - 2;
    if (StringWidth(text, font, flags) <= limit)
        return;
    CString ellipsis("$$$/Dravon/Ellipsis=...");
    ellipsis.ConvertYarlet();
    // Held in 64 bits so that the doubling of power below cannot wrap to 0 and loop for ever on a
    // very long text.
    std::uint64_t const count = text.Count();
    // The most characters kept (fewer than all) whose text fits, by the
    // binary search; empty when none does.
    auto const longest = [&](auto const& keep) {
        // The power is the first one not below count, and the steps run down from half of it. For
        // 10 characters it is 16, with steps 8, 4, 2, 1: if 8 fits, 12 and 10 are skipped as not
        // fewer than all, and 9 is tried last. This relies on longer candidates being wider. With
        // one character no candidate is tried, and the result is empty.
        std::uint64_t power = 1;
        while (power < count)
            power <<= 1;
        unsigned int best = 0;
        CString bestText;
        for (std::uint64_t step = std::max<std::uint64_t>(power / 2, 1); step > 0; step /= 2) {
            std::uint64_t const k = best + step;
            if (k >= count)
                continue;
            CString candidate = keep(static_cast<unsigned int>(k));
            if (StringWidth(candidate, font, flags) <= limit) {
                best = static_cast<unsigned int>(k);
                bestText = candidate;
            }
        }
        return bestText;
    };
    // The search reads text by reference, so the assignment must wait until the lambda has
    // returned; both passes then cut from the full original.
    text = [&] {
        CString withEllipsis = longest([&](unsigned int k) { return Trimmed(text, k, trim, ellipsis); });
        if (!withEllipsis.IsEmpty())
            return withEllipsis;
        // Too narrow for a character and the ellipsis: the characters alone.
        return longest([&](unsigned int k) {
            // With no ellipsis there is no middle to mark, so a middle trim keeps the leading
            // characters as an end trim does. The result can still be empty.
            return trim == kTrim_Start ? CString(text, static_cast<unsigned int>(count) - k, k) : CString(text, 0u, k);
        });
    }();
}

void CSystemPort::DrawString(CString const& text, CPointL const& point, ETextAlign align, ETextPos pos,
                             CFlags<unsigned int> flags)
{
    DrawString(text, point, mFont, align, pos, flags);
}

void CSystemPort::DrawString(CString const& text, CPointL const& point, CFont const& font, ETextAlign align,
                             ETextPos pos, CFlags<unsigned int> flags)
{
    // The port keeps the font even when nothing can be drawn.
    CTemporaryClipContext scope;
    if (!scope.InitializeWithClip(*this)) {
        SetFont(font, false, 1.0f);
        return;
    }
    SetFont(font, true, 1.0f);
    auto const platformText = PlatformText(text);
    TextStyle style = StyleOf(font);
    style.color = TextColor(*this, *scope.GetContext(), font, flags);
    plat::gfx::Size const size = plat::font::TextSize(*platformText, style);
    // Kept in doubles so that centring holds half units: text 25 wide centred on 100 starts at
    // 87.5. Left and full alignment leave x as it is.
    double x = point.x, y = point.y;
    if (align == kAlign_Center)
        x -= size.width / 2;
    else if (align == kAlign_Right)
        x -= size.width;
    plat::font::Font::Metrics const metrics = MetricsOf(font);
    // Each case turns the given point into the top of the text, with y growing downwards. With
    // ascender 12, descender -3 and leading 2, a point at y = 100 gives 102 for AboveLeading, 88
    // for Baseline and 85 for Descent. A font without a typeface has metrics of 0, so these three
    // leave y alone.
    switch (pos) {
    case kTextPos_AboveLeading:
        y += metrics.leading;
        break;
    case kTextPos_Top:
        break;
    case kTextPos_Middle:
        y -= size.height / 2;
        break;
    case kTextPos_Baseline:
        y -= metrics.ascender;
        break;
    case kTextPos_Descent:
        y -= metrics.ascender - metrics.descender;
        break;
    case kTextPos_Bottom:
        y -= size.height;
        break;
    }
    plat::font::DrawText(*platformText, style, {{x, y}, size.width, size.height});
}

void CSystemPort::DrawString(CString const& text, CRectL const& rect, ETextAlign hAlign, ETextAlign vAlign,
                             CFlags<unsigned int> flags)
{
    DrawString(text, rect, mFont, hAlign, vAlign, flags);
}

// The rectangle only supplies an anchor point for the overload above; the text is neither wrapped
// nor clipped to it here, so long text runs past its edges.
void CSystemPort::DrawString(CString const& text, CRectL const& rect, CFont const& font, ETextAlign hAlign,
                             ETextAlign vAlign, CFlags<unsigned int> flags)
{
    // This returns before the font is set, so an empty rectangle leaves the port's font as it was.
    if (rect.IsEmpty())
        return;
    // Summed in 64 bits, since two edges near 2,000,000,000 would overflow an int before the
    // halving.
    int const x = hAlign == kAlign_Center ? static_cast<int>((std::int64_t(rect.left) + rect.right) / 2)
        : hAlign == kAlign_Right          ? rect.right
                                          : rect.left;
    if (vAlign == kAlign_Bottom)
        DrawString(text, CPointL(x, rect.bottom), font, hAlign, kTextPos_Bottom, flags);
    else if (vAlign == kAlign_Center)
        DrawString(text, CPointL(x, static_cast<int>((std::int64_t(rect.top) + rect.bottom) / 2)), font, hAlign,
                   kTextPos_Middle, flags);
    else
        DrawString(text, CPointL(x, rect.top), font, hAlign, kTextPos_AboveLeading, flags);
}

void CSystemPort::DrawTextBox(CString const& text, CRectL const& rect, ETextAlign align, CFlags<unsigned int> flags)
{
    DrawTextBox(text, rect, mFont, mEraser, align, flags);
}

void CSystemPort::DrawTextBox(CString const& text, CRectL const& rect, CFont const& font, ETextAlign align,
                              CFlags<unsigned int> flags)
{
    DrawTextBox(text, rect, font, mEraser, align, flags);
}

// The brush becomes the port's eraser and nothing more; no background is painted with it here.
// Eraser and font are kept by the port even when nothing can be drawn.
void CSystemPort::DrawTextBox(CString const& text, CRectL const& rect, CFont const& font, CBrush const& brush,
                              ETextAlign align, CFlags<unsigned int> flags)
{
    CTemporaryClipContext scope;
    bool const drawing = scope.InitializeWithClip(*this);
    SetEraser(brush, drawing);
    SetFont(font, drawing, 1.0f);
    if (!drawing)
        return;
    TextStyle style = StyleOf(font);
    style.color = TextColor(*this, *scope.GetContext(), font, flags);
    // Alignment is left to the layout within the rectangle, where DrawString moves its starting
    // point instead.
    style.alignment = ParagraphAlignment(align);
    // Subtracting in doubles keeps the size right for rectangles wider or taller than an int can
    // hold.
    double const left = rect.left, top = rect.top;
    plat::font::DrawText(*PlatformText(text), style,
                         {{left, top}, static_cast<double>(rect.right) - left, static_cast<double>(rect.bottom) - top});
}

} // namespace Dravon
