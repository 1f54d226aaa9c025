/*
 * Turns a family name, traits and a size into a font that lives as long as the process. The role
 * fonts and the two conversions go through Font::WithFamily, which holds the registry's lock while
 * it looks up the request and, if it is new, asks fontconfig through MatchFace. One map remembers
 * the answer to a request, including a failure, and the other owns the fonts. Repeating a request
 * therefore returns the same pointer, and callers never free it.
 */
#include "plat/font/Font.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>

#include <fontconfig/fontconfig.h>

namespace plat::font {
namespace {

constexpr unsigned kKnownTraits = kItalicFontMask | kBoldFontMask | kExpandedFontMask | kCondensedFontMask;
constexpr char kSystemFamily[] = "DejaVu Sans";

// Family names compare without regard to ASCII case, in any locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only A to Z are folded; other bytes, such as those of UTF-8 letters, must match exactly.
bool SameFamily(std::string_view a, char const* b)
{
    std::string_view const other(b);
    if (a.size() != other.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(other[i]))
            return false;
    }
    return true;
}

struct Face {
    std::string family; // fontconfig's spelling
    std::string file;
    int index = 0;
};

// Fontconfig's configuration, loaded once. Fontconfig keeps blocks of its
// configuration that only FcFini gives back; the process gives them back as
// it ends, so leak checkers see a clean exit.
void InitFontconfig()
{
    // A static local is initialised once even when several threads arrive together, so FcFini is
    // registered a single time.
    static bool const ready = [] {
        bool const loaded = FcInit();
        std::atexit(FcFini);
        return loaded;
    }();
    (void)ready;
}

// Fontconfig's nearest face of the family with the traits; none when the
// nearest face it finds belongs to another family.
std::optional<Face> MatchFace(std::string_view family, unsigned traits)
{
    InitFontconfig();
    FcPattern* pattern = FcPatternCreate();
    // The view may lack a terminating zero, which fontconfig needs, so the name is copied into a
    // string first.
    std::string const name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<FcChar8 const*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, traits & kBoldFontMask ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, traits & kItalicFontMask ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Condensed wins when both width traits are set.
    FcPatternAddInteger(pattern, FC_WIDTH,
                        traits & kCondensedFontMask   ? FC_WIDTH_CONDENSED
                            : traits & kExpandedFontMask ? FC_WIDTH_EXPANDED
                                                         : FC_WIDTH_NORMAL);
    // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
    // rules first and then the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return std::nullopt;
    std::optional<Face> face;
    FcChar8* matched = nullptr;
    // Fontconfig offers a nearest face even for a family that is not installed, so the names are
    // compared. A face may list several family names, and one match is enough.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matched) == FcResultMatch; ++i) {
        if (SameFamily(family, reinterpret_cast<char const*>(matched))) {
            face = Face { reinterpret_cast<char const*>(matched), {}, 0 };
            break;
        }
    }
    FcChar8* file = nullptr;
    int index = 0;
    if (face && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The strings belong to the pattern, so they are copied before it is destroyed. The file
        // stays empty if the pattern names none.
        face->file = reinterpret_cast<char const*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
            face->index = index;
    }
    FcPatternDestroy(match);
    return face;
}

// The interned fonts, by family as fontconfig spells it, traits and size;
// never destroyed, as fonts live as long as the process. Requests are
// remembered by the family as asked (in lower case), so fontconfig matches
// each request once.
struct Registry {
    // Guards both maps, and is held during the fontconfig match too.
    std::mutex mutex;
    std::map<std::tuple<std::string, unsigned, double>, std::unique_ptr<Font>> fonts;
    // Borrows pointers from the map above; null records a request that found no face.
    std::map<std::tuple<std::string, unsigned, double>, Font const*> requests;
};

Registry& TheRegistry()
{
    // Allocated and never deleted, so no destructor at exit can pull fonts from under code that
    // still holds them.
    static auto* registry = new Registry;
    return *registry;
}

Font const* Role(std::string_view family, unsigned traits, double size, double defaultSize)
{
    // Zero, negative and NaN sizes take the role's default. Infinity passes this test and is
    // turned down by WithFamily, which returns null.
    return Font::WithFamily(family, traits, size > 0 ? size : defaultSize);
}

} // namespace

Font const* Font::WithFamily(std::string_view family, unsigned traits, double size)
{
    // Writing the test as !(size > 0) also catches NaN, which would break the ordering of the map
    // keys below.
    if (!(size > 0) || !std::isfinite(size) || family.empty())
        return nullptr;
    // Unknown bits are dropped before the keys are made, so they cannot split one font into two.
    traits &= kKnownTraits;
    std::string asked(family);
    for (char& c : asked)
        c = Lower(c);
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto const known = registry.requests.find({ asked, traits, size });
    if (known != registry.requests.end())
        return known->second;
    Font const* font = nullptr;
    if (std::optional<Face> const face = MatchFace(family, traits)) {
        auto& slot = registry.fonts[{ face->family, traits, size }];
        if (!slot)
            slot.reset(new Font(face->family, traits, size, face->file, face->index));
        font = slot.get();
    }
    // Failures are stored as well, so a family that was not found stays not found for the life of
    // the process.
    registry.requests.emplace(std::make_tuple(std::move(asked), traits, size), font);
    return font;
}

Font const* Font::SystemFont(double size) { return Role(kSystemFamily, 0, size, SystemFontSize()); }
Font const* Font::BoldSystemFont(double size) { return Role(kSystemFamily, kBoldFontMask, size, SystemFontSize()); }
Font const* Font::LabelFont(double size) { return Role(kSystemFamily, 0, size, LabelFontSize()); }
Font const* Font::MessageFont(double size) { return Role(kSystemFamily, 0, size, 13.0); }
Font const* Font::MenuFont(double size) { return Role(kSystemFamily, 0, size, 13.0); }
Font const* Font::MenuBarFont(double size) { return Role(kSystemFamily, 0, size, 13.0); }
Font const* Font::TitleBarFont(double size) { return Role(kSystemFamily, 0, size, 13.0); }
Font const* Font::ControlContentFont(double size) { return Role(kSystemFamily, 0, size, 13.0); }
Font const* Font::PaletteFont(double size) { return Role(kSystemFamily, 0, size, 11.0); }
Font const* Font::ToolTipsFont(double size) { return Role(kSystemFamily, 0, size, 11.0); }

// Falls back to the font it was given, so the result is null only for a null font. A size of 0,
// for example, returns the same font.
Font const* Font::ConvertToSize(Font const* font, double size)
{
    if (!font)
        return nullptr;
    Font const* converted = WithFamily(font->FamilyName(), font->Traits(), size);
    return converted ? converted : font;
}

// Adds to the traits and never removes one: condensed added to an expanded font leaves both bits
// set, and MatchFace then asks for condensed.
Font const* Font::ConvertToHaveTrait(Font const* font, unsigned trait)
{
    if (!font)
        return nullptr;
    Font const* converted = WithFamily(font->FamilyName(), font->Traits() | trait, font->PointSize());
    return converted ? converted : font;
}

} // namespace plat::font
