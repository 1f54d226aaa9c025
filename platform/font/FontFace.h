#pragma once

#include <cairo.h>

#include "plat/font/Font.h"

// What a font measures and draws with: its face, read by FreeType and scaled
// by Cairo, or the metrics font a test installed (plat/testing/Fonts.h).
namespace plat::font {

class FontFace {
public:
    // The face of a font, made on first request and kept with the font.
    static FontFace const& Of(Font const& font);

    Font::Metrics Metrics() const;
    // The glyph of a character (0, the missing glyph, when the face has
    // none) and its advance in points.
    unsigned long GlyphIndex(char32_t character) const;
    double Advance(unsigned long glyph) const;
    // How far below the baseline an underline's middle lies, and how thick
    // it is, in points.
    double UnderlineOffset() const;
    double UnderlineThickness() const;
    // The face at `pixels` per em, for drawing; a new reference the caller
    // destroys.
    cairo_scaled_font_t* ScaledFont(double pixels) const;

    FontFace(FontFace const&) = delete;
    FontFace& operator=(FontFace const&) = delete;

private:
    FontFace(Font const& font, cairo_font_face_t* face, double underlineOffset, double underlineThickness);

    cairo_font_face_t* m_face;       // kept for the process, as fonts are
    cairo_scaled_font_t* m_measure;  // at the font's size, unhinted
    double m_underlineOffset;        // at the font's size, from the face
    double m_underlineThickness;
};

} // namespace plat::font
