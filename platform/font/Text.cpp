/*
 * Measures and draws UTF-16 text in one font, wrapping paragraph by paragraph. Characters turns
 * the text into code points with glyphs and advances, and Layout splits that list into lines,
 * which are index ranges into it. Measuring and drawing share these two steps, so the same text,
 * font and width break at the same places in both. DrawText then places each line through the
 * context's transform and hands its glyphs and underline to PaintGlyphs.
 */
#include "plat/font/Text.h"

#include <cmath>
#include <string>
#include <vector>

#include "font/FontFace.h"
#include "gfx/ContextImpl.h"
#include "gfx/LogText.h"
#include "plat/font/Font.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/text/String.h"

namespace plat::font {
namespace {

using gfx::logtext::Num;
using gfx::logtext::Nums;

// The size of the platform's text without a font.
constexpr double kDefaultSize = 12.0;
// Sums of the same advances in the same order are equal; this is only for
// widths and heights that went through other arithmetic on the way.
constexpr double kFit = 1e-6;

constexpr char32_t kReplacement = 0xFFFD;

struct Character {
    char32_t code;
    unsigned long glyph;
    double advance;
    bool drawn; // false for breaks and control characters
};

bool IsBreak(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }
bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

// The system font may itself be missing, so callers still check for null.
Font const* FontOf(TextStyle const& style) { return style.font ? style.font : Font::SystemFont(kDefaultSize); }

// The characters of UTF-16 text (a lone surrogate is U+FFFD) with their
// glyphs and advances.
std::vector<Character> Characters(text::String const& text, FontFace const& face)
{
    std::u16string_view const units = text.Characters();
    std::vector<Character> characters;
    characters.reserve(units.size());
    unsigned long const space = face.GlyphIndex(' ');
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        // A high and a low surrogate join into one code point, and ++i skips the low half. D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (code >= 0xD800 && code < 0xE000)
            code = kReplacement;
        Character c { code, 0, 0.0, false };
        // A tab is as wide as a space and is not drawn; there are no tab stops.
        if (code == '\t') {
            c.glyph = space;
            c.advance = face.Advance(space);
        } else if (code >= 0x20 && code != 0x7F && !IsBreak(code)) {
            c.glyph = face.GlyphIndex(code);
            c.advance = face.Advance(c.glyph);
            c.drawn = true;
        }
        characters.push_back(c);
    }
    return characters;
}

// The range excludes `end`. The width leaves out trailing spaces on a wrapped line but includes
// them on the last line of a paragraph.
struct Line {
    std::size_t begin;
    std::size_t end;
    double width;
    bool endsParagraph;
};

double WidthOf(std::vector<Character> const& characters, std::size_t begin, std::size_t end)
{
    double width = 0;
    for (std::size_t i = begin; i < end; ++i)
        width += characters[i].advance;
    return width;
}

// One paragraph, greedily wrapped within the width when it is a positive
// number (see plat/font/Text.h).
void WrapParagraph(std::vector<Character> const& characters, std::size_t begin, std::size_t end, double width,
                   std::vector<Line>& lines)
{
    // A width of zero, below zero, NaN or infinity means no wrapping.
    bool const wrap = width > 0 && std::isfinite(width);
    std::size_t start = begin;
    // The body runs at least once, so an empty paragraph still gives one line of zero width.
    do {
        double x = 0;
        std::size_t breakAt = start;
        std::size_t j = start;
        bool broke = false;
        for (; j < end; ++j) {
            Character const& c = characters[j];
            // Spaces and tabs never start a new line; they may hang past the edge, and the place
            // after them becomes the latest break.
            if (IsSpace(c.code)) {
                x += c.advance;
                breakAt = j + 1;
                continue;
            }
            // Requiring j > start puts at least one character on a line, so the loop advances even
            // when the width is narrower than a glyph.
            if (wrap && j > start && x + c.advance > width + kFit) {
                broke = true;
                break;
            }
            x += c.advance;
        }
        if (!broke) {
            lines.push_back({ start, end, WidthOf(characters, start, end), true });
            return;
        }
        // Breaks after the last space, or inside the word if there was none. With advances of 10
        // and a width of 35, "ab cde" gives "ab " (width 20) and "cde", while "abcde" gives "abc"
        // and "de".
        std::size_t const stop = breakAt > start ? breakAt : j;
        std::size_t visible = stop;
        while (visible > start && IsSpace(characters[visible - 1].code))
            --visible;
        lines.push_back({ start, stop, WidthOf(characters, start, visible), false });
        start = stop;
    } while (start < end);
}

std::vector<Line> Layout(std::vector<Character> const& characters, double width)
{
    std::vector<Line> lines;
    std::size_t i = 0;
    while (i < characters.size()) {
        std::size_t end = i;
        while (end < characters.size() && !IsBreak(characters[end].code))
            ++end;
        WrapParagraph(characters, i, end, width, lines);
        // A carriage return with a line feed counts as one break. A break ends its paragraph and
        // opens no new one, so "a\n" is one line, "a\n\nb" is three, and empty text has none.
        if (end < characters.size())
            end += characters[end].code == '\r' && end + 1 < characters.size() && characters[end + 1].code == '\n' ? 2 : 1;
        i = end;
    }
    return lines;
}

// The descender is negative, so subtracting it adds: 12 - (-4) + 1 = 17.
double LineHeight(Font::Metrics const& m) { return m.ascender - m.descender + m.leading; }

gfx::Size SizeOf(std::vector<Line> const& lines, Font::Metrics const& metrics)
{
    gfx::Size size;
    for (Line const& line : lines)
        size.width = std::fmax(size.width, line.width);
    size.height = static_cast<double>(lines.size()) * LineHeight(metrics);
    return size;
}

gfx::Size Measure(text::String const& text, TextStyle const& style, double width)
{
    Font const* const font = FontOf(style);
    if (!font)
        return {};
    FontFace const& face = FontFace::Of(*font);
    return SizeOf(Layout(Characters(text, face), width), face.Metrics());
}

// Writes the range as UTF-8 for the log, with a backslash before quotes and backslashes. U+00E9,
// for example, becomes the bytes C3 A9.
std::string Quoted(std::vector<Character> const& characters, std::size_t begin, std::size_t end)
{
    std::string text = "\"";
    for (std::size_t i = begin; i < end; ++i) {
        char32_t const c = characters[i].code;
        if (c == '"' || c == '\\')
            text += '\\';
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | c >> 6);
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += static_cast<char>(0xE0 | c >> 12);
            text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | c >> 18);
            text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text + "\"";
}

} // namespace

// A width of 0 turns wrapping off, so only breaks in the text start new lines.
gfx::Size TextSize(text::String const& text, TextStyle const& style) { return Measure(text, style, 0); }

gfx::Rect TextBoundingRect(text::String const& text, TextStyle const& style, double width)
{
    gfx::Size const size = Measure(text, style, width);
    // The width is that of the widest line, not the width asked for.
    return { { 0, 0 }, size.width, size.height };
}

void DrawText(text::String const& text, TextStyle const& style, gfx::Rect rect)
{
    gfx::GraphicsContext* const current = gfx::GraphicsContext::Current();
    Font const* const font = FontOf(style);
    if (!current || !current->GraphicsPort() || !font)
        return;
    // Done before layout, so a rectangle given with a negative width or height is wrapped and
    // placed by its positive extent.
    rect = gfx::Standardized(rect);
    gfx::Context::Impl& impl = gfx::ContextAccess::Of(*current->GraphicsPort());
    gfx::AffineTransform const toRaster = impl.UserToRaster();
    // A transform that flattens the plane leaves nothing to draw and would give a scale of 0.
    if (!toRaster.IsInvertible())
        return;
    FontFace const& face = FontFace::Of(*font);
    Font::Metrics const metrics = face.Metrics();
    double const lineHeight = LineHeight(metrics);
    std::vector<Character> const characters = Characters(text, face);
    std::vector<Line> const lines = Layout(characters, rect.width);
    // The square root of the area factor gives one scale for the glyph size: doubling both axes
    // has determinant 4 and scale 2.
    double const scale = std::sqrt(std::fabs(toRaster.Determinant()));
    gfx::Context::Impl::GlyphRun run { face.ScaledFont(font->PointSize() * scale), {}, {}, style.color };
    if (!run.font)
        return;

    for (std::size_t k = 0; k < lines.size(); ++k) {
        Line const& line = lines[k];
        double const down = static_cast<double>(k) * lineHeight;
        // Stops at the first line that does not fit whole. With a height of 30 and lines of 14,
        // two are drawn, as the third would need 42.
        if (down + lineHeight > rect.height + kFit)
            break;
        // Cuts tabs and control characters from the end. Spaces count as drawn, so they stay.
        std::size_t visible = line.end;
        while (visible > line.begin && !characters[visible - 1].drawn)
            --visible;
        // A line with nothing to draw is skipped but keeps its height, because positions come from
        // k.
        if (visible == line.begin)
            continue;
        // Where the line starts, and what a justified line adds to each of
        // its spaces.
        double x = rect.origin.x;
        double stretch = 0;
        double lineWidth = line.width;
        switch (style.alignment) {
        case TextAlignment::Right:
            // A line wider than the rectangle makes the difference negative and starts to the left
            // of it. Centring halves the difference, so 60 in 100 starts 20 in.
            x += rect.width - line.width;
            break;
        case TextAlignment::Center:
            x += (rect.width - line.width) / 2;
            break;
        case TextAlignment::Justified:
            // The last line of a paragraph keeps its natural width, as does a line without spaces.
            if (!line.endsParagraph && rect.width > line.width) {
                std::size_t spaces = 0;
                for (std::size_t i = line.begin; i < visible; ++i)
                    spaces += IsSpace(characters[i].code);
                if (spaces > 0) {
                    stretch = (rect.width - line.width) / static_cast<double>(spaces);
                    lineWidth = rect.width;
                }
            }
            break;
        case TextAlignment::Left:
        case TextAlignment::Natural:
            break;
        }
        // Lines run down from the top in both cases, but the top is at the larger y when the
        // context is not flipped. For y 0, height 40, ascender 12 and line height 15, the second
        // baseline is at 27 flipped and 13 otherwise.
        double const baseline = current->IsFlipped() ? rect.origin.y + down + metrics.ascender
                                                     : rect.origin.y + rect.height - down - metrics.ascender;
        double const lineStart = x;
        gfx::Point const start = toRaster.Apply({ x, baseline });
        run.glyphs.clear();
        run.underlines.clear();
        for (std::size_t i = line.begin; i < visible; ++i) {
            Character const& c = characters[i];
            if (c.drawn) {
                // Glyphs are transformed one by one, so they follow a baseline that the transform
                // has turned or slanted.
                gfx::Point const at = toRaster.Apply({ x, baseline });
                run.glyphs.push_back({ c.glyph, at.x, at.y });
            }
            x += c.advance + (IsSpace(c.code) ? stretch : 0.0);
        }
        if (style.underline) {
            // The underline is a rectangle of whole pixels, at least one thick. A middle at 20.3
            // with thickness 1 gives rows 20 to 21.
            double const thickness = std::fmax(1.0, std::round(face.UnderlineThickness() * scale));
            double const middle = start.y + face.UnderlineOffset() * scale;
            int const top = static_cast<int>(std::floor(middle - thickness / 2 + 0.5));
            double const end = toRaster.Apply({ lineStart + lineWidth, baseline }).x;
            // Taking the smaller and larger x keeps the rectangle in order when the transform
            // mirrors the text.
            run.underlines.push_back({ static_cast<int>(std::round(std::fmin(start.x, end))), top,
                                       static_cast<int>(std::round(std::fmax(start.x, end))),
                                       top + static_cast<int>(thickness) });
        }
        impl.Record([&] {
            auto const& c = style.color;
            return "text " + Quoted(characters, line.begin, visible) + " font \"" + font->FamilyName() + "\" "
                + Num(font->PointSize()) + " traits " + std::to_string(font->Traits()) + " at "
                + Nums({ start.x, start.y }) + " color " + Nums({ c[0], c[1], c[2], c[3] }) + " underline "
                + (style.underline ? "on" : "off") + " blend " + std::to_string(impl.state.blendMode) + " aa "
                + (impl.state.antialias ? "on" : "off");
        });
        impl.PaintGlyphs(run);
    }
    // ScaledFont returned a new reference, which is released here after the last line is painted;
    // the loop has no early return that would skip this.
    cairo_scaled_font_destroy(run.font);
}

} // namespace plat::font
