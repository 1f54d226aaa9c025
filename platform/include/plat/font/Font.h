#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace plat::gfx {
class GraphicsContext;
}

// Fonts of the stand-in platform: faces found through fontconfig and read by
// FreeType through Cairo, the DejaVu families standing in for the platform's
// own.
//
// Fonts are interned: asking twice for the same family, traits and size, by
// any route, answers the same object, which lives as long as the process.
// Traits a family has no face for are kept in the font all the same (the
// renderer leans or thickens the face it has); the face is fontconfig's
// nearest within the family.
//
// Measuring is linear: metrics and advances are the face's design values
// scaled to the size, never fitted to the pixel grid, so a width does not
// depend on where or how large the text is drawn. Text is measured, laid out
// and drawn by plat/font/Text.h; tests may install a metrics font
// (plat/testing/Fonts.h) that every font then measures with.
namespace plat::font {

// Trait masks by the platform's numbers.
enum : unsigned {
    kItalicFontMask = 0x01,
    kBoldFontMask = 0x02,
    kExpandedFontMask = 0x20,
    kCondensedFontMask = 0x40,
};

class Font {
public:
    // The font of a family with the traits (other bits are ignored) and the
    // size in points; null when fontconfig knows no face of that family
    // (compared without regard to case) or the size is not a positive number.
    static Font const* WithFamily(std::string_view family, unsigned traits, double size);

    // Role fonts. A size of 0 (or less) asks for the role's default size:
    //   system 13, bold system 13, label 10, message 13, menu 13, menu bar 13,
    //   title bar 13, control content 13, palette 11, tool tips 11.
    // All are the family "DejaVu Sans"; only the bold system font has the
    // bold trait.
    static Font const* SystemFont(double size);
    static Font const* BoldSystemFont(double size);
    static Font const* LabelFont(double size);
    static Font const* MessageFont(double size);
    static Font const* MenuFont(double size);
    static Font const* MenuBarFont(double size);
    static Font const* TitleBarFont(double size);
    static Font const* ControlContentFont(double size);
    static Font const* PaletteFont(double size);
    static Font const* ToolTipsFont(double size);

    static constexpr double SystemFontSize() { return 13.0; }
    static constexpr double SmallSystemFontSize() { return 11.0; }
    static constexpr double LabelFontSize() { return 10.0; }

    // The same family and traits at another size, or with a trait added
    // (traits are only ever added); the font itself when there is no such
    // font (a size that is not a positive number). Null for a null font.
    static Font const* ConvertToSize(Font const* font, double size);
    static Font const* ConvertToHaveTrait(Font const* font, unsigned trait);

    // A font's vertical metrics and widest advance in points at its size;
    // the descender is negative (below the baseline), the leading the space
    // a line keeps below its descender.
    struct Metrics {
        double ascender = 0;
        double descender = 0;
        double leading = 0;
        double maxAdvance = 0;
    };
    Metrics GetMetrics() const;

    // Makes this the font of the wrapper's 2-D context for the rest of its
    // graphics state; recorded as "font FAMILY SIZE traits T".
    void SetInContext(gfx::GraphicsContext& context) const;

    // The family as fontconfig names it ("DejaVu Sans").
    std::string const& FamilyName() const { return m_family; }
    unsigned Traits() const { return m_traits; }
    double PointSize() const { return m_size; }
    // The face's file and its index within the file, for a renderer.
    std::string const& FilePath() const { return m_file; }
    int FaceIndex() const { return m_faceIndex; }

    Font(Font const&) = delete;
    Font& operator=(Font const&) = delete;

private:
    Font(std::string family, unsigned traits, double size, std::string file, int faceIndex)
        : m_family(std::move(family)), m_traits(traits), m_size(size), m_file(std::move(file)), m_faceIndex(faceIndex)
    {
    }

    std::string m_family;
    unsigned m_traits;
    double m_size;
    std::string m_file;
    int m_faceIndex;
};

} // namespace plat::font
