#pragma once

#include <memory>

#include "core/Forward.h"
#include "graphics/CBrush.h"
#include "graphics/CColor.h"
#include "graphics/CFont.h"
#include "graphics/CIcon.h"
#include "graphics/CIconSet.h"
#include "graphics/CImage.h"
#include "graphics/CPen.h"
#include "graphics/DrawToolsTables.h"

namespace Dravon {

// The process-wide source of themed drawing values: 65 colours, 32 brushes,
// 27 pens, 22 fonts, 21 icons and 100 icon sets (graphics/DrawToolsTables.h
// lists them), and four scratch images that callers borrow to draw pixels
// for display.
//
// Each value is made on first request by a virtual maker, Make_<Kind>_<Name>,
// and kept; its accessor, <Kind>_<Name>, answers the kept value. Every value
// but the fonts follows the process's colour theme: an access under another
// theme than the one the value was made under makes it again.
//
//   accessor:  theme T = current process's (2 without one)
//              kept value made under T?  -> it
//              else  new = maker()          (may read other entries)
//                    keep new, destroy old  (in that order)
//                    remember T             -> new
//
// The new value is made before the old one goes because a maker may read
// other values through their accessors (brush 3DFace reads colour 3DFace,
// brush WindowFace copies brush 3DFace). A maker that throws leaves its entry
// as it was. Fonts are made once and kept whatever the theme.
//
// A returned reference stays valid until its entry is made again or the
// instance goes; callers copy what they keep (the handles are cheap to
// copy). A subclass may override a maker to restyle one value.
class CDrawTools {
public:
    CDrawTools();
    CDrawTools(CDrawTools const&) = delete;
    CDrawTools& operator=(CDrawTools const&) = delete;
    // The display images first, in field order; then every value, the last
    // icon set first and the first colour last.
    virtual ~CDrawTools();

    // The instance; with `create`, made (and pushed on the service stack)
    // when there is none. Null without one when `create` is false.
    static CDrawTools* Get(bool create);
    // A fresh, empty instance in place of a held one, so that every value
    // is made again; nothing when there is none.
    static void Reset();

#define DRAVON_DECLARE_MAKER(Kind, name) virtual C##Kind* Make_##Kind##_##name();
#define DRAVON_DECLARE_COLOR_MAKER(name, ...) DRAVON_DECLARE_MAKER(Color, name)
#define DRAVON_DECLARE_BRUSH_MAKER(name, ...) DRAVON_DECLARE_MAKER(Brush, name)
#define DRAVON_DECLARE_PEN_MAKER(name, ...) DRAVON_DECLARE_MAKER(Pen, name)
#define DRAVON_DECLARE_FONT_MAKER(name, ...) DRAVON_DECLARE_MAKER(Font, name)
#define DRAVON_DECLARE_ICON_MAKER(name, ...) DRAVON_DECLARE_MAKER(Icon, name)
#define DRAVON_DECLARE_ICON_SET_MAKER(name, ...) DRAVON_DECLARE_MAKER(IconSet, name)
    // The makers, in this order among the virtual operations: each answers
    // a newly allocated value, which the service then owns.
    DRAVON_DRAW_TOOLS_COLORS(DRAVON_DECLARE_COLOR_MAKER)
    DRAVON_DRAW_TOOLS_BRUSHES(DRAVON_DECLARE_BRUSH_MAKER)
    DRAVON_DRAW_TOOLS_PENS(DRAVON_DECLARE_PEN_MAKER)
    DRAVON_DRAW_TOOLS_FONTS(DRAVON_DECLARE_FONT_MAKER)
    DRAVON_DRAW_TOOLS_ICONS(DRAVON_DECLARE_ICON_MAKER)
    DRAVON_DRAW_TOOLS_ICON_SETS(DRAVON_DECLARE_ICON_SET_MAKER)
#undef DRAVON_DECLARE_ICON_SET_MAKER
#undef DRAVON_DECLARE_ICON_MAKER
#undef DRAVON_DECLARE_FONT_MAKER
#undef DRAVON_DECLARE_PEN_MAKER
#undef DRAVON_DECLARE_BRUSH_MAKER
#undef DRAVON_DECLARE_COLOR_MAKER
#undef DRAVON_DECLARE_MAKER

#define DRAVON_DECLARE_ACCESSOR(Kind, name) C##Kind& Kind##_##name();
#define DRAVON_DECLARE_COLOR_ACCESSOR(name, ...) DRAVON_DECLARE_ACCESSOR(Color, name)
#define DRAVON_DECLARE_BRUSH_ACCESSOR(name, ...) DRAVON_DECLARE_ACCESSOR(Brush, name)
#define DRAVON_DECLARE_PEN_ACCESSOR(name, ...) DRAVON_DECLARE_ACCESSOR(Pen, name)
#define DRAVON_DECLARE_FONT_ACCESSOR(name, ...) DRAVON_DECLARE_ACCESSOR(Font, name)
#define DRAVON_DECLARE_ICON_ACCESSOR(name, ...) DRAVON_DECLARE_ACCESSOR(Icon, name)
#define DRAVON_DECLARE_ICON_SET_ACCESSOR(name, ...) DRAVON_DECLARE_ACCESSOR(IconSet, name)
    // The accessors, one for each maker.
    DRAVON_DRAW_TOOLS_COLORS(DRAVON_DECLARE_COLOR_ACCESSOR)
    DRAVON_DRAW_TOOLS_BRUSHES(DRAVON_DECLARE_BRUSH_ACCESSOR)
    DRAVON_DRAW_TOOLS_PENS(DRAVON_DECLARE_PEN_ACCESSOR)
    DRAVON_DRAW_TOOLS_FONTS(DRAVON_DECLARE_FONT_ACCESSOR)
    DRAVON_DRAW_TOOLS_ICONS(DRAVON_DECLARE_ICON_ACCESSOR)
    DRAVON_DRAW_TOOLS_ICON_SETS(DRAVON_DECLARE_ICON_SET_ACCESSOR)
#undef DRAVON_DECLARE_ICON_SET_ACCESSOR
#undef DRAVON_DECLARE_ICON_ACCESSOR
#undef DRAVON_DECLARE_FONT_ACCESSOR
#undef DRAVON_DECLARE_PEN_ACCESSOR
#undef DRAVON_DECLARE_BRUSH_ACCESSOR
#undef DRAVON_DECLARE_COLOR_ACCESSOR
#undef DRAVON_DECLARE_ACCESSOR

    // Scratch images at least as large as the rectangle plus 4 pixels each
    // way, and never smaller than 128 x 128, placed at its top-left corner
    // and clipped to it; the service keeps them. An image is made on first
    // request and only grows afterwards, so repeated drawing does not
    // reallocate. A negative extent counts as 0.
    //
    //   RGB, view and copy images   32-bit RGB (format 0)
    //   grey image                  8-bit grey (format 2)
    CImage* RGBDisplayImage(CRectL const& rect);
    CImage* GrayDisplayImage(CRectL const& rect);
    CImage* ViewDisplayImage(CRectL const& rect);
    CImage* CopyDisplayImage(CRectL const& rect);

private:
#define DRAVON_COLOR_INDEX(name, ...) kColorEntry_##name,
#define DRAVON_BRUSH_INDEX(name, ...) kBrushEntry_##name,
#define DRAVON_PEN_INDEX(name, ...) kPenEntry_##name,
#define DRAVON_FONT_INDEX(name, ...) kFontEntry_##name,
#define DRAVON_ICON_INDEX(name, ...) kIconEntry_##name,
#define DRAVON_ICON_SET_INDEX(name, ...) kIconSetEntry_##name,
    // The entries' places in their arrays, in maker order.
    enum ColorIndex : int { DRAVON_DRAW_TOOLS_COLORS(DRAVON_COLOR_INDEX) kColorCount };
    enum BrushIndex : int { DRAVON_DRAW_TOOLS_BRUSHES(DRAVON_BRUSH_INDEX) kBrushCount };
    enum PenIndex : int { DRAVON_DRAW_TOOLS_PENS(DRAVON_PEN_INDEX) kPenCount };
    enum FontIndex : int { DRAVON_DRAW_TOOLS_FONTS(DRAVON_FONT_INDEX) kFontCount };
    enum IconIndex : int { DRAVON_DRAW_TOOLS_ICONS(DRAVON_ICON_INDEX) kIconCount };
    enum IconSetIndex : int { DRAVON_DRAW_TOOLS_ICON_SETS(DRAVON_ICON_SET_INDEX) kIconSetCount };
#undef DRAVON_ICON_SET_INDEX
#undef DRAVON_ICON_INDEX
#undef DRAVON_FONT_INDEX
#undef DRAVON_PEN_INDEX
#undef DRAVON_BRUSH_INDEX
#undef DRAVON_COLOR_INDEX

    // A value and the colour theme it was made under (meaningful only while
    // the value is set).
    template <class T>
    struct ThemedEntry {
        std::unique_ptr<T> value;
        int theme = 0;
    };

    enum ImageIndex : int { kRGBImage, kGrayImage, kViewImage, kCopyImage, kImageCount };

    // The accessors' one algorithm (above).
    template <class T>
    T& Themed(ThemedEntry<T>& entry, T* (CDrawTools::*maker)());
    CFont& Kept(std::unique_ptr<CFont>& entry, CFont* (CDrawTools::*maker)());
    CImage* DisplayImage(ImageIndex index, CRectL const& rect);

    ThemedEntry<CColor> mColors[kColorCount];
    ThemedEntry<CBrush> mBrushes[kBrushCount];
    ThemedEntry<CPen> mPens[kPenCount];
    std::unique_ptr<CFont> mFonts[kFontCount];
    ThemedEntry<CIcon> mIcons[kIconCount];
    ThemedEntry<CIconSet> mIconSets[kIconSetCount];
    std::unique_ptr<CImage> mImages[kImageCount];
};

// The drawing tools' font of a kind, through its accessor (the tools made
// when there are none). Any kind outside 1 ... 21 is the System font.
CFont& GetDrawToolsFont(EFont kind);

} // namespace Dravon
