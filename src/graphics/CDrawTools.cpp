/*
 * Hands out shared drawing values and scratch images, making each one when it is first asked for.
 * The accessors, generated by macros from the tables, pair an entry with its maker and pass both
 * to Themed, which checks the colour theme, or to Kept, which does not. The display image
 * functions share DisplayImage, which keeps one image per index, so a later request of the same
 * kind moves and reclips the image an earlier caller received.
 */
#include "graphics/CDrawTools.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "core/CService.h"
#include "graphics/CRegion.h"
#include "graphics/ProcessThemes.h"

namespace Dravon {
namespace {

// Get and Reset must work on the same holder, which is built on the first call.
CServiceT<CDrawTools>& Holder()
{
    static CServiceT<CDrawTools> holder;
    return holder;
}

// The smallest image side, and the slack beyond the rectangle.
constexpr std::int64_t kImageMinimum = 124;
constexpr std::int64_t kImageSlack = 4;

// The side an image needs for an extent: a negative extent counts as 0.
// Worked out in 64 bits, so the ends of the coordinate range cannot
// overflow; a side past 2^31 - 1 stops there (and fails to allocate).
int NeededSide(int low, int high)
{
    std::int64_t const extent = std::max<std::int64_t>(std::int64_t(high) - low, 0);
    // For example, 0 to 100 gives 124 + 4 = 128, 0 to 300 gives 304, and 50 to 20 counts as 0 and
    // gives 128.
    return int(std::min<std::int64_t>(std::max(extent, kImageMinimum) + kImageSlack, INT_MAX));
}

// The far edge of a side placed at `start`; an edge past 2^31 - 1 stops
// there, as pixmap bounds do.
int FarEdge(int start, int side) { return int(std::min<std::int64_t>(std::int64_t(start) + side, INT_MAX)); }

} // namespace

CDrawTools::CDrawTools()
{
    // The counts come from the table lists, so adding or dropping a row stops the build until the
    // number here is changed as well.
    static_assert(kColorCount == 65 && kBrushCount == 32 && kPenCount == 27, "the themed tables");
    static_assert(kFontCount == 22 && int(kFontEntry_UIMicroBoldItalic) == int(kFont_UIMicroBoldItalic), "the fonts");
    static_assert(kIconCount == 21 && kIconSetCount == 100, "the icons and icon sets");
}

CDrawTools::~CDrawTools()
{
    for (std::unique_ptr<CImage>& image : mImages)
        image.reset();
    auto const releaseBackwards = [](auto& entries) {
        for (auto entry = std::rbegin(entries); entry != std::rend(entries); ++entry)
            entry->value.reset();
    };
    releaseBackwards(mIconSets);
    releaseBackwards(mIcons);
    // Fonts need a loop of their own because their entries are bare pointers, without the value
    // member that the lambda resets.
    for (auto font = std::rbegin(mFonts); font != std::rend(mFonts); ++font)
        font->reset();
    releaseBackwards(mPens);
    releaseBackwards(mBrushes);
    releaseBackwards(mColors);
}

CDrawTools* CDrawTools::Get(bool create) { return Holder().Get(create); }

void CDrawTools::Reset() { Holder().ResetInstance(); }

template <class T>
T& CDrawTools::Themed(ThemedEntry<T>& entry, T* (CDrawTools::*maker)())
{
    // Read once, so the entry is marked with the same theme it was checked against.
    int const theme = GetProcessColorTheme();
    if (entry.value && entry.theme == theme)
        return *entry.value;
    std::unique_ptr<T> made((this->*maker)());
    // The old value lives until the function returns, by which time the entry already holds the
    // new value and its theme.
    std::unique_ptr<T> const old = std::exchange(entry.value, std::move(made));
    entry.theme = theme;
    return *entry.value;
}

CFont& CDrawTools::Kept(std::unique_ptr<CFont>& entry, CFont* (CDrawTools::*maker)())
{
    if (!entry)
        entry.reset((this->*maker)());
    return *entry;
}

// For Color and 3DFace this defines Color_3DFace(), which passes mColors[kColorEntry_3DFace] and
// &CDrawTools::Make_Color_3DFace to Themed. Calling through a pointer to a virtual member still
// dispatches, so a subclass's maker is the one that runs.
#define DRAVON_DEFINE_THEMED_ACCESSOR(Kind, entries, name)                                                           \
    C##Kind& CDrawTools::Kind##_##name()                                                                              \
    {                                                                                                                 \
        return Themed(entries[k##Kind##Entry_##name], &CDrawTools::Make_##Kind##_##name);                             \
    }
#define DRAVON_DEFINE_COLOR_ACCESSOR(name, ...) DRAVON_DEFINE_THEMED_ACCESSOR(Color, mColors, name)
#define DRAVON_DEFINE_BRUSH_ACCESSOR(name, ...) DRAVON_DEFINE_THEMED_ACCESSOR(Brush, mBrushes, name)
#define DRAVON_DEFINE_PEN_ACCESSOR(name, ...) DRAVON_DEFINE_THEMED_ACCESSOR(Pen, mPens, name)
#define DRAVON_DEFINE_ICON_ACCESSOR(name, ...) DRAVON_DEFINE_THEMED_ACCESSOR(Icon, mIcons, name)
#define DRAVON_DEFINE_ICON_SET_ACCESSOR(name, ...) DRAVON_DEFINE_THEMED_ACCESSOR(IconSet, mIconSets, name)
#define DRAVON_DEFINE_FONT_ACCESSOR(name, ...)                                                                        \
    CFont& CDrawTools::Font_##name() { return Kept(mFonts[kFontEntry_##name], &CDrawTools::Make_Font_##name); }

// One accessor comes out for each table row; the makers' bodies are not generated here.
DRAVON_DRAW_TOOLS_COLORS(DRAVON_DEFINE_COLOR_ACCESSOR)
DRAVON_DRAW_TOOLS_BRUSHES(DRAVON_DEFINE_BRUSH_ACCESSOR)
DRAVON_DRAW_TOOLS_PENS(DRAVON_DEFINE_PEN_ACCESSOR)
DRAVON_DRAW_TOOLS_FONTS(DRAVON_DEFINE_FONT_ACCESSOR)
DRAVON_DRAW_TOOLS_ICONS(DRAVON_DEFINE_ICON_ACCESSOR)
DRAVON_DRAW_TOOLS_ICON_SETS(DRAVON_DEFINE_ICON_SET_ACCESSOR)

#undef DRAVON_DEFINE_FONT_ACCESSOR
#undef DRAVON_DEFINE_ICON_SET_ACCESSOR
#undef DRAVON_DEFINE_ICON_ACCESSOR
#undef DRAVON_DEFINE_PEN_ACCESSOR
#undef DRAVON_DEFINE_BRUSH_ACCESSOR
#undef DRAVON_DEFINE_COLOR_ACCESSOR
#undef DRAVON_DEFINE_THEMED_ACCESSOR

CImage* CDrawTools::DisplayImage(ImageIndex index, CRectL const& rect)
{
    int const needWidth = NeededSide(rect.left, rect.right);
    int const needHeight = NeededSide(rect.top, rect.bottom);
    std::unique_ptr<CImage>& image = mImages[index];
    CPointL const origin(rect.left, rect.top);
    if (!image) {
        bool const gray = index == kGrayImage;
        image = std::make_unique<CImage>(gray ? kImageFormatGray : kImageFormatRGB, gray ? 8 : 32, needWidth,
                                         needHeight);
        image->SetOrigin(origin);
        image->SetClipRegion(CRegion(rect));
        return image.get();
    }
    CRectL bounds;
    image->GetBounds(bounds);
    int const width = bounds.Width();
    int const height = bounds.Height();
    // Each side keeps the larger of its present and needed size, so requests of alternating shapes
    // settle down. From 128 x 128, a 300 x 50 rectangle grows the image to 304 x 128, and a 100 x
    // 400 one then to 304 x 404.
    if (width < needWidth || height < needHeight) {
        int const newWidth = std::max(needWidth, width);
        int const newHeight = std::max(needHeight, height);
        image->SetBounds(CRectL(rect.left, rect.top, FarEdge(rect.left, newWidth), FarEdge(rect.top, newHeight)));
    }
    // The pixmap moved with its new bounds; the port's origin follows it.
    image->SetOrigin(origin);
    // The image is usually larger than the rectangle and still has the last request's clip, so the
    // clip is set again even when nothing grew.
    image->SetClipRegion(CRegion(rect));
    return image.get();
}

// The RGB, view and copy images have the same format but separate storage, so drawing in one
// leaves the others' pixels alone.
CImage* CDrawTools::RGBDisplayImage(CRectL const& rect) { return DisplayImage(kRGBImage, rect); }
CImage* CDrawTools::GrayDisplayImage(CRectL const& rect) { return DisplayImage(kGrayImage, rect); }
CImage* CDrawTools::ViewDisplayImage(CRectL const& rect) { return DisplayImage(kViewImage, rect); }
CImage* CDrawTools::CopyDisplayImage(CRectL const& rect) { return DisplayImage(kCopyImage, rect); }

} // namespace Dravon
