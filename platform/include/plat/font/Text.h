#pragma once

#include <array>

#include "plat/gfx/Geometry.h"

namespace plat::text {
class String;
}

// Text of the stand-in platform, as its attributed strings measure and draw
// it: one font, one colour, a paragraph alignment and an underline for the
// whole text.
//
// Layout. The text breaks into paragraphs at line feeds, carriage returns
// (a CR LF pair is one break), U+2028 and U+2029; a break at the very end
// starts no further line. Each paragraph is one line, or, when a width is
// given, as many lines as greedy wrapping within the width needs: a line
// breaks after its last space that lets it fit (the spaces hang past the
// width and do not count in its width), or, inside a word that alone is
// wider, before the first character that does not fit (a line always keeps
// one character). Every line is ascender - descender + leading high, its
// baseline the ascender below its top, lines following each other with no
// gap; a width that is not a positive number wraps nothing. Advances are
// the face's own (no kerning); control characters have none, a tab is as
// wide as a space.
//
// Text that is empty, or whose characters a font has no glyph for, is
// measured the same way (a missing glyph has the face's advance for it).
namespace plat::font {

class Font;

// The platform's paragraph alignments, by their own names.
enum class TextAlignment {
    Left,
    Right,
    Center,
    Justified, // every line but a paragraph's last stretches its spaces to the width
    Natural,   // left, for the scripts the stand-in lays out
};

// What an attributed string holds besides its characters. Without a font the
// text is measured and drawn in the system font at 12 points, as the
// platform does.
struct TextStyle {
    Font const* font = nullptr;
    std::array<double, 4> color { 0, 0, 0, 1 }; // red, green, blue, alpha
    TextAlignment alignment = TextAlignment::Natural;
    bool underline = false;
};

// The size of the text laid out without wrapping: the widest line and the
// height of all lines. (0, 0) for empty text.
gfx::Size TextSize(text::String const& text, TextStyle const& style);

// The rectangle the text takes laid out within the width, at (0, 0): the
// widest line and the height of all lines.
gfx::Rect TextBoundingRect(text::String const& text, TextStyle const& style, double width);

// Draws the text laid out within the rectangle's width into the current
// graphics context (nothing without one), lines from the rectangle's top down:
// from its smallest y in a flipped context, from its largest y otherwise.
// Only lines that fit whole within the rectangle's height are drawn. Glyphs
// stand upright on the raster whatever the transform, at the size the
// transform scales them to. A drawn line is recorded as
//
//   text "CHARS" font "FAMILY" SIZE traits T at X Y color R G B A
//        underline on|off blend N aa on|off
//
// (one log line; CHARS in UTF-8 with " and \ escaped by \, X Y the start of
// its baseline in raster coordinates), and paints with the context's clip,
// mask and blend mode in the style's colour. The underline runs the line's
// width (the rectangle's width for a justified line) at the face's
// underline position and thickness, in whole pixels.
void DrawText(text::String const& text, TextStyle const& style, gfx::Rect rect);

} // namespace plat::font
