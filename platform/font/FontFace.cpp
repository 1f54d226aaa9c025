/*
 * Opens the file behind a font with FreeType, wraps it for Cairo and answers measuring requests
 * from it. FontFace::Of builds this data once per font, under the cache's lock, and fonts that
 * differ only in size share one Cairo face. An installed metrics font takes over metrics, advances
 * and underline values, while glyph indices and ScaledFont still use the real face. If the file
 * cannot be opened, the FontFace is still made and kept, with a null face and zero measurements of
 * its own.
 */
#include "font/FontFace.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "gfx/ContextImpl.h"
#include "gfx/LogText.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/testing/Fonts.h"

namespace plat::font {
namespace {

// The faces and the fonts' measuring data, never destroyed: fonts live as
// long as the process. The faces are FreeType's own, opened from the files
// fontconfig matched, so nothing here holds on to fontconfig.
struct FaceCache {
    std::mutex mutex;
    FT_Library library = nullptr;
    // By file, index in the file and the traits Cairo synthesises.
    std::map<std::tuple<std::string, int, int>, cairo_font_face_t*> faces;
    // Keyed by address, which works because fonts are interned and never destroyed.
    std::map<Font const*, std::unique_ptr<FontFace>> fonts;
};

FaceCache& TheCache()
{
    static auto* cache = new FaceCache;
    return *cache;
}

// Consulted on each call and not when a FontFace is made, so installing or removing it also
// affects fonts already cached.
std::optional<testing::MetricsFont> gMetricsFont;

// Only the address matters to Cairo, as the name under which the FT_Face is attached.
cairo_user_data_key_t const kFreeTypeFaceKey {};

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// Measuring and drawing alike: the design outlines, never hinted, so glyphs
// advance by their linear widths.
cairo_scaled_font_t* Scaled(cairo_font_face_t* face, double size, cairo_antialias_t antialias)
{
    cairo_matrix_t fontMatrix, ctm;
    // Maps one em to `size` units; with the identity matrix, a size of 12 gives advances in the
    // same units as the 12.
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, antialias);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &fontMatrix, &ctm, options);
    cairo_font_options_destroy(options);
    return scaled;
}

} // namespace

FontFace::FontFace(Font const& font, cairo_font_face_t* face, double underlineOffset, double underlineThickness)
    : m_face(face), m_measure(face ? Scaled(face, font.PointSize(), CAIRO_ANTIALIAS_GRAY) : nullptr),
      m_underlineOffset(underlineOffset), m_underlineThickness(underlineThickness)
{
}

FontFace const& FontFace::Of(Font const& font)
{
    FaceCache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    auto& slot = cache.fonts[&font];
    if (slot)
        return *slot;
    // A failed start leaves the library null, so the next new font tries again.
    if (!cache.library && FT_Init_FreeType(&cache.library) != 0)
        cache.library = nullptr;

    FT_Face ft = nullptr;
    if (cache.library && FT_New_Face(cache.library, font.FilePath().c_str(), font.FaceIndex(), &ft) != 0)
        ft = nullptr;
    cairo_font_face_t* face = nullptr;
    double offset = 0, thickness = 0;
    if (ft) {
        // A trait the face does not have is drawn by leaning or thickening
        // the face that stands in.
        int synthesize = 0;
        if ((font.Traits() & kBoldFontMask) && !(ft->style_flags & FT_STYLE_FLAG_BOLD))
            synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
        if ((font.Traits() & kItalicFontMask) && !(ft->style_flags & FT_STYLE_FLAG_ITALIC))
            synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
        if (ft->units_per_EM > 0) {
            // Underline values come in design units. FreeType's position is negative below the
            // baseline, so the sign is flipped: at 12 points with 2048 units per em, -200 becomes
            // about 1.17 points down.
            double const scale = font.PointSize() / ft->units_per_EM;
            offset = -ft->underline_position * scale;
            thickness = ft->underline_thickness * scale;
        }
        // The synthesised traits are set on the Cairo face itself, so a plain and a thickened use
        // of one file need separate entries.
        auto& shared = cache.faces[{ font.FilePath(), font.FaceIndex(), synthesize }];
        if (shared) {
            // The cached face has its own FT_Face. This one was opened for its style flags and
            // underline values, and is no longer needed.
            FT_Done_Face(ft);
        } else {
            shared = cairo_ft_font_face_create_for_ft_face(ft, 0);
            cairo_ft_font_face_set_synthesize(shared, static_cast<unsigned>(synthesize));
            // Cairo does not own an FT_Face handed to it; attaching it as user data keeps it open
            // until the Cairo face is destroyed.
            cairo_font_face_set_user_data(shared, &kFreeTypeFaceKey, ft, DoneFace);
        }
        face = shared;
    }
    slot.reset(new FontFace(font, face, offset, thickness));
    return *slot;
}

Font::Metrics FontFace::Metrics() const
{
    // The metrics font gives its descent as a positive distance, while Metrics holds the descender
    // as a negative one.
    if (gMetricsFont)
        return { gMetricsFont->ascent, -gMetricsFont->descent, gMetricsFont->leading, gMetricsFont->advance };
    if (!m_measure)
        return {};
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(m_measure, &extents);
    // Leading is what the line height has beyond ascent and descent: 14.5 - 11 - 3 gives 0.5. A
    // height below their sum counts as 0.
    double const leading = extents.height - extents.ascent - extents.descent;
    return { extents.ascent, -extents.descent, leading > 0 ? leading : 0.0, extents.max_x_advance };
}

unsigned long FontFace::GlyphIndex(char32_t character) const
{
    if (!m_measure)
        return 0;
    // The FT_Face is shared between sizes, so it is used only between Cairo's lock and unlock.
    FT_Face const face = cairo_ft_scaled_font_lock_face(m_measure);
    unsigned long const glyph = face ? FT_Get_Char_Index(face, character) : 0;
    cairo_ft_scaled_font_unlock_face(m_measure);
    return glyph;
}

double FontFace::Advance(unsigned long glyph) const
{
    if (gMetricsFont)
        return gMetricsFont->advance;
    if (!m_measure)
        return 0;
    cairo_glyph_t const one { glyph, 0, 0 };
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(m_measure, &one, 1, &extents);
    return extents.x_advance;
}

// A metrics font puts the underline halfway down its descent: a descent of 4 gives 2.
double FontFace::UnderlineOffset() const { return gMetricsFont ? gMetricsFont->descent / 2 : m_underlineOffset; }

double FontFace::UnderlineThickness() const { return gMetricsFont ? 1.0 : m_underlineThickness; }

cairo_scaled_font_t* FontFace::ScaledFont(double pixels) const
{
    return m_face ? Scaled(m_face, pixels, CAIRO_ANTIALIAS_GRAY) : nullptr;
}

Font::Metrics Font::GetMetrics() const { return FontFace::Of(*this).Metrics(); }

void Font::SetInContext(gfx::GraphicsContext& context) const
{
    gfx::Context::Impl& impl = gfx::ContextAccess::Of(*context.GraphicsPort());
    // Sets the font in the context's current state, and the log entry describes it. The context
    // must have a graphics port, as it is dereferenced unchecked.
    impl.state.font = this;
    impl.Record([&] {
        return "font " + m_family + " " + gfx::logtext::Num(m_size) + " traits " + std::to_string(m_traits);
    });
}

} // namespace plat::font

namespace plat::testing {

void InstallMetricsFont(MetricsFont const& metrics) { font::gMetricsFont = metrics; }
void RemoveMetricsFont() { font::gMetricsFont.reset(); }

} // namespace plat::testing
