/*
 * Turns what a layout gives for one view into the typed values that the code building real views
 * needs. Readers of keys and metrics go through a few shared helpers that try names from the most
 * specific to the most general and fall back on the caller's default, while flag readers start
 * from a whole mask and then adjust single bits. The geometry readers at the end combine metrics,
 * cushions and the parent's bounds, unless the layout asks for one of the parent's interiors
 * instead. Results are computed afresh on each call and nothing is cached here, so a reader sees
 * the view's values as they are at that moment. Two functions act rather than read: one leaves a
 * note in the view for a later reader, the other adds tips to a finished view.
 */
#include "layout/LyxaReaders.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "graphics/CDrawTools.h"
#include "layout/CExpressView.h"
#include "views/CView.h"

namespace Dravon {
namespace {

using Keys = std::initializer_list<char const*>;

// The first key of the chain that is found gives the value.
template <class T, class Find>
T FirstFound(Keys keys, T const& defaultValue, Find find)
{
    // Starting from the default means that a chain with no hit returns it. This relies on a find
    // that fails leaving its second argument alone.
    T value = defaultValue;
    for (char const* key : keys) {
        // Being found is what ends the search, not the value: a key that holds 0 or false still
        // hides the more general keys after it.
        if (find(key, value))
            break;
    }
    return value;
}

// The order of the keys is the order of precedence, so callers list a side's own key before the
// axis key and the key of all sides.
int IntChain(CExpressView const& view, Keys keys, int defaultValue)
{
    return FirstFound(keys, defaultValue, [&view](char const* key, int& v) { return view.Find_num32(key, v); });
}

// An explicit false in an earlier key wins over a true in a later one, because false is a found
// value like any other.
bool BoolChain(CExpressView const& view, Keys keys, bool defaultValue)
{
    return FirstFound(keys, defaultValue, [&view](char const* key, bool& v) { return view.Find_bool(key, v); });
}

double DoubleChain(CExpressView const& view, Keys keys, double defaultValue)
{
    return FirstFound(keys, defaultValue, [&view](char const* key, double& v) { return view.Find_floatT(key, v); });
}

// Same search as the int and double chains, but the default comes by reference and is copied once
// into the running value, which is then returned.
CNumber NumberChain(CExpressView const& view, Keys keys, CNumber const& defaultValue)
{
    return FirstFound(keys, defaultValue, [&view](char const* key, CNumber& v) { return view.Find_CNumber(key, v); });
}

template <class E>
E EnumOf(CExpressView const& view, char const* key, E defaultValue)
{
    // The number is cast as it stands, with no test that it matches an enumerator. Code that
    // switches on the result therefore needs to cope with other values.
    return static_cast<E>(view.Get_num32(key, static_cast<int>(defaultValue)));
}

// The keys of a group of four sides: each side's own, the axis key, the
// key of all sides.
struct SideKeys {
    // The tables below fill these members by position, so their order here and in each table must
    // stay the same. The x key serves both left and right, the y key both top and bottom.
    char const* left;
    char const* top;
    char const* right;
    char const* bottom;
    char const* x;
    char const* y;
    char const* all;
};

// These tables are shared by the one-side readers and the whole-rectangle readers, so a key
// changed here changes both together.
constexpr SideKeys kFrameSizeKeys{"frame_size_left", "frame_size_top", "frame_size_right", "frame_size_bottom",
                                  "frame_size_x", "frame_size_y", "frame_size"};
constexpr SideKeys kPadKeys{"pad_left", "pad_top", "pad_right", "pad_bottom", "pad_x", "pad_y", "pad"};
constexpr SideKeys kWhiteSpaceKeys{"white_space_left", "white_space_top", "white_space_right", "white_space_bottom",
                                   "white_space_x", "white_space_y", "white_space"};

// Each side is resolved on its own, so one rectangle may mix values from several levels. With pad
// 4, pad_x 8 and pad_left 2, the result is left 2, top 4, right 8 and bottom 4.
CRectL SidesChain(CExpressView const& view, SideKeys const& keys, CRectL const& defaultValue)
{
    // The sides go in the order left, top, right, bottom. A side that finds none of its three keys
    // takes only its own side of the default, not the whole default rectangle.
    return CRectL(IntChain(view, {keys.left, keys.x, keys.all}, defaultValue.left),
                  IntChain(view, {keys.top, keys.y, keys.all}, defaultValue.top),
                  IntChain(view, {keys.right, keys.x, keys.all}, defaultValue.right),
                  IntChain(view, {keys.bottom, keys.y, keys.all}, defaultValue.bottom));
}

// A side of a metric group: the side's metric, the axis metric, the metric
// of all sides, the default.
int MetricChain(CExpressView const& view, std::initializer_list<CExpressView::EMetric> metrics, int defaultValue)
{
    // Metrics are tested for being defined rather than for being found. A defined 0 ends the
    // search, so a layout can remove one cushion with a zero while a general cushion still applies
    // to the other sides.
    for (CExpressView::EMetric metric : metrics) {
        if (CExpressView::IsDefined(view.GetMetric(metric)))
            return view.GetMetric(metric);
    }
    // The default is returned without a test, so a caller may pass an undefined value and check
    // for it afterwards.
    return defaultValue;
}

// One option key and its bit; an inverted key clears the bit when true.
struct OptionKey {
    // A plain key that is true sets the bit and one that is false clears it; an inverted key does
    // the reverse. In both cases a key that is absent leaves the bit as it was.
    char const* key;
    unsigned int bit;
    bool inverted = false;
};

// Three layers decide the mask: the mask key or the default, then the single option keys, then the
// caller's clear and set. For example, a default of 0x10 with the key for 0x2 true gives 0x12, and
// a clear of 0x10 then leaves 0x2.
LyxaFlags Options(CExpressView const& view, char const* maskKey, std::initializer_list<OptionKey> keys,
                  LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear)
{
    // The mask key replaces the default as a whole; the two are not merged. Bits of the default
    // that the layout's mask leaves out are gone unless an option key or set brings them back.
    unsigned int flags = view.Get_CFlags32(maskKey, defaultValue).Get();
    // Keys are applied in list order, so when two keys share a bit the later one that is present
    // decides.
    for (OptionKey const& option : keys) {
        // Declared inside the loop so that one option's value can't carry over to the next.
        bool on = false;
        if (!view.Find_bool(option.key, on))
            continue;
        // Comparing with inverted handles both kinds of key in one test: true on a plain key and
        // false on an inverted key both set the bit.
        if (on != option.inverted)
            flags |= option.bit;
        else
            flags &= ~option.bit;
    }
    // Clear is applied before set, so a bit named in both ends up set. Both come after the
    // layout's own values, which lets a caller force bits that no layout text can change.
    return LyxaFlags((flags & ~clear.Get()) | set.Get());
}

// Only a value from the layout is clamped to 0 through 255; the default is returned as given.
// Callers must pass a default that already fits in eight bits, or it would spill into the
// neighbouring channel when packed.
unsigned int Channel(CExpressView const& view, Keys keys, unsigned int defaultValue)
{
    int value = 0;
    for (char const* key : keys) {
        if (view.Find_num32(key, value))
            return static_cast<unsigned int>(std::clamp(value, 0, 255));
    }
    return defaultValue;
}

// The nine keys are three groups of three, for red, green and blue in that order. Whichever key of
// a group is found first supplies the number used directly for that channel, and each channel
// falls back on the default's own channel.
CColor Color(CExpressView const& view, char const* const (&keys)[9], CColor const& defaultValue)
{
    // Channels are unpacked from the default with red in bits 16 to 23, green in bits 8 to 15 and
    // blue in the lowest eight. Masking each one keeps the defaults within the range that Channel
    // expects.
    unsigned int const packed = defaultValue.Get();
    unsigned int const red = Channel(view, {keys[0], keys[1], keys[2]}, (packed >> 16) & 0xFF);
    unsigned int const green = Channel(view, {keys[3], keys[4], keys[5]}, (packed >> 8) & 0xFF);
    unsigned int const blue = Channel(view, {keys[6], keys[7], keys[8]}, packed & 0xFF);
    // The top byte is carried over from the default, since no key can change it. With a default of
    // 0xFF102030 and a green value of 300, green clamps to 255 and the result is 0xFF10FF30.
    return CColor((packed & 0xFF000000u) | red << 16 | green << 8 | blue);
}

// The parent's interior of the layout's "frame_interior" kind, when there is
// a parent and the key.
bool ParentInterior(CExpressView const& view, CView const* parent, CRectL& interior)
{
    // The kind comes only from the layout; its starting 0 is never used as a kind, because without
    // the key the function returns false first.
    int kind = 0;
    // The parent is tested first, so with a null parent the key isn't even looked up. On false the
    // caller's rectangle is left untouched.
    if (!parent || !view.Find_num32("frame_interior", kind))
        return false;
    interior = parent->Interior(static_cast<unsigned int>(kind));
    return true;
}

// Layout values are anything a text gives: sums wrap instead of
// overflowing.
int Add(int a, int b) { return static_cast<int>(static_cast<unsigned int>(a) + static_cast<unsigned int>(b)); }
// The work is done on unsigned values because signed overflow is undefined in C++. Subtracting 1
// from -2147483648 thus gives 2147483647.
int Sub(int a, int b) { return static_cast<int>(static_cast<unsigned int>(a) - static_cast<unsigned int>(b)); }

// The inner size along an axis: the size less its two cushions, 0 when the
// size is undefined.
int InnerSize(int size, int cushionStart, int cushionEnd)
{
    // The test on size has to come first, since subtracting cushions from the undefined marker
    // would yield a number that looks like a real size. The difference isn't held at zero: size 10
    // with cushions of 8 and 8 gives -6.
    return CExpressView::IsDefined(size) ? Sub(Sub(size, cushionStart), cushionEnd) : 0;
}

// The place along an axis: the position plus its cushion, 0 when undefined.
int Place(int position, int cushion) { return CExpressView::IsDefined(position) ? Add(position, cushion) : 0; }

// With no parent this is a default-constructed rectangle, so the position readers need no separate
// case for a missing parent.
CRectL ParentBounds(CView const* parent)
{
    CRectL bounds;
    if (parent)
        parent->GetBounds(bounds);
    return bounds;
}

} // namespace

// Makes a reader for a single key with no fallback chain. Type is what the reader returns and Pass
// how it takes its default, so larger types go by const reference. Getter must accept a key and a
// default of that type.
#define DRAVON_LYXA_READER(Name, Type, Pass, Getter, Key)                                                         \
    Type Name(CExpressView const& view, Pass defaultValue) { return view.Getter(Key, defaultValue); }

// The key, not the function name, is what layout texts depend on, and the two don't always match:
// LyxaToolID reads "tool_set" and LyxaShiftButtonOnClick reads "shift_on_click". LyxaCellCount
// with an int default reads just "cell_count"; its overload with a point default, made further
// down, also looks at the axis keys.
DRAVON_LYXA_READER(LyxaBoundsWidth, int, int, Get_num32, "view_bounds_width")
DRAVON_LYXA_READER(LyxaBoundsHeight, int, int, Get_num32, "view_bounds_height")
DRAVON_LYXA_READER(LyxaWindowStyle, int, int, Get_num32, "window_style")
DRAVON_LYXA_READER(LyxaInteriorWidth, int, int, Get_num32, "interior_width")
DRAVON_LYXA_READER(LyxaInteriorHeight, int, int, Get_num32, "interior_height")
DRAVON_LYXA_READER(LyxaPadWidth, int, int, Get_num32, "pad_width")
DRAVON_LYXA_READER(LyxaPadHeight, int, int, Get_num32, "pad_height")
DRAVON_LYXA_READER(LyxaTextWidth, int, int, Get_num32, "text_width")
DRAVON_LYXA_READER(LyxaTextCharacters, int, int, Get_num32, "text_characters")
DRAVON_LYXA_READER(LyxaTextDigits, int, int, Get_num32, "text_digits")
DRAVON_LYXA_READER(LyxaTextLines, int, int, Get_num32, "text_lines")
DRAVON_LYXA_READER(LyxaMaxCharacters, int, int, Get_num32, "max_characters")
DRAVON_LYXA_READER(LyxaMinGrowWidth, int, int, Get_num32, "min_grow_width")
DRAVON_LYXA_READER(LyxaMaxGrowWidth, int, int, Get_num32, "max_grow_width")
DRAVON_LYXA_READER(LyxaMinGrowLines, int, int, Get_num32, "min_grow_lines")
DRAVON_LYXA_READER(LyxaMaxGrowLines, int, int, Get_num32, "max_grow_lines")
DRAVON_LYXA_READER(LyxaDecimalDigits, int, int, Get_num32, "decimal_digits")
DRAVON_LYXA_READER(LyxaMaxItems, int, int, Get_num32, "max_items")
DRAVON_LYXA_READER(LyxaSliderPositions, int, int, Get_num32, "slider_positions")
DRAVON_LYXA_READER(LyxaFitInViewCushion, int, int, Get_num32, "fit_in_view_cushion")
DRAVON_LYXA_READER(LyxaCellCount, int, int, Get_num32, "cell_count")
DRAVON_LYXA_READER(LyxaToolFrame, int, int, Get_num32, "tool_frame")
DRAVON_LYXA_READER(LyxaEnclosureIndex, int, int, Get_num32, "enclosure_index")

DRAVON_LYXA_READER(LyxaWindowAutoOpen, bool, bool, Get_bool, "window_auto_open")
DRAVON_LYXA_READER(LyxaCancelButton, bool, bool, Get_bool, "cancel_button")
DRAVON_LYXA_READER(LyxaTriState, bool, bool, Get_bool, "tri_state")
DRAVON_LYXA_READER(LyxaFitInView, bool, bool, Get_bool, "fit_in_view")
DRAVON_LYXA_READER(LyxaProgressAutoHide, bool, bool, Get_bool, "progress_auto_hide")
DRAVON_LYXA_READER(LyxaInScrollGap, bool, bool, Get_bool, "in_scroll_gap")
DRAVON_LYXA_READER(LyxaSizeLive, bool, bool, Get_bool, "size_live")
DRAVON_LYXA_READER(LyxaSizeFiller, bool, bool, Get_bool, "size_filler")
DRAVON_LYXA_READER(LyxaDisableExpr, bool, bool, Get_bool, "disable_expr")
DRAVON_LYXA_READER(LyxaShiftButtonOnClick, bool, bool, Get_bool, "shift_on_click")

DRAVON_LYXA_READER(LyxaText, CString, CString const&, Get_CString, "text")
DRAVON_LYXA_READER(LyxaTitle, CString, CString const&, Get_CString, "title")
DRAVON_LYXA_READER(LyxaLabel, CString, CString const&, Get_CString, "label")
DRAVON_LYXA_READER(LyxaButtonLabel, CString, CString const&, Get_CString, "button_label")

DRAVON_LYXA_READER(LyxaNumberValue, CNumber, CNumber const&, Get_CNumber, "number_value")
DRAVON_LYXA_READER(LyxaNumberMin, CNumber, CNumber const&, Get_CNumber, "number_minimum")
DRAVON_LYXA_READER(LyxaNumberMax, CNumber, CNumber const&, Get_CNumber, "number_maximum")
DRAVON_LYXA_READER(LyxaSliderTickLoc, CNumber, CNumber const&, Get_CNumber, "slider_tick_loc")
DRAVON_LYXA_READER(LyxaScrollPage, CNumber, CNumber const&, Get_CNumber, "scroll_page")
DRAVON_LYXA_READER(LyxaScrollButtonInc, CNumber, CNumber const&, Get_CNumber, "scroll_button_increment")
DRAVON_LYXA_READER(LyxaScrollPageInc, CNumber, CNumber const&, Get_CNumber, "scroll_page_increment")

DRAVON_LYXA_READER(LyxaPopupPosX, double, double, Get_floatT, "popup_pos_x")
DRAVON_LYXA_READER(LyxaPopupPosY, double, double, Get_floatT, "popup_pos_y")
DRAVON_LYXA_READER(LyxaMenuPosX, double, double, Get_floatT, "menu_pos_x")
DRAVON_LYXA_READER(LyxaMenuPosY, double, double, Get_floatT, "menu_pos_y")
DRAVON_LYXA_READER(LyxaAngleOffset, double, double, Get_floatT, "angle_offset")
DRAVON_LYXA_READER(LyxaAngleRange, double, double, Get_floatT, "angle_range")
DRAVON_LYXA_READER(LyxaScale, double, double, Get_floatT, "scale")
DRAVON_LYXA_READER(LyxaZoom, double, double, Get_floatT, "zoom")
DRAVON_LYXA_READER(LyxaZoomMin, double, double, Get_floatT, "zoom_min")
DRAVON_LYXA_READER(LyxaZoomMax, double, double, Get_floatT, "zoom_max")

DRAVON_LYXA_READER(LyxaViewID, CObjID, CObjID, Get_TObjID, "view_id")
DRAVON_LYXA_READER(LyxaObjectID, CObjID, CObjID, Get_TObjID, "object_id")
DRAVON_LYXA_READER(LyxaMessageID, CObjID, CObjID, Get_TObjID, "message_id")
DRAVON_LYXA_READER(LyxaToolID, CObjID, CObjID, Get_TObjID, "tool_set")
DRAVON_LYXA_READER(LyxaItemID, CItemID, CItemID, Get_TItemID, "item_id")
DRAVON_LYXA_READER(LyxaCommandID, CItemID, CItemID, Get_TItemID, "command_id")
DRAVON_LYXA_READER(LyxaMenuID, CMenuID, CMenuID, Get_TMenuID, "menu_id")

#undef DRAVON_LYXA_READER

#define DRAVON_LYXA_ENUM_READER(Name, Type, Key)                                                                  \
    Type Name(CExpressView const& view, Type defaultValue) { return EnumOf(view, Key, defaultValue); }

DRAVON_LYXA_ENUM_READER(LyxaTipPlacement, ETipPlacement, "tip_placement")
DRAVON_LYXA_ENUM_READER(LyxaFrameStyle, EFrameStyle, "frame_style")
DRAVON_LYXA_ENUM_READER(LyxaTextAlign, ETextAlign, "text_align")
DRAVON_LYXA_ENUM_READER(LyxaTextAlignY, ETextAlign, "text_align_y")
DRAVON_LYXA_ENUM_READER(LyxaTextTrim, ETextTrim, "text_trim")
DRAVON_LYXA_ENUM_READER(LyxaGrowAnchor, EPos, "grow_anchor")
DRAVON_LYXA_ENUM_READER(LyxaControlSize, EControlSize, "control_size")
DRAVON_LYXA_ENUM_READER(LyxaControlOrient, EControlOrient, "control_orient")
DRAVON_LYXA_ENUM_READER(LyxaButtonKind, EButtonKind, "button_kind")
DRAVON_LYXA_ENUM_READER(LyxaButtonValue, EButtonValue, "button_value")
DRAVON_LYXA_ENUM_READER(LyxaButtonStyle, EButtonStyle, "button_style")
DRAVON_LYXA_ENUM_READER(LyxaSliderStyle, ESliderStyle, "slider_style")
DRAVON_LYXA_ENUM_READER(LyxaSliderOrientation, ESliderOrient, "slider_orientation")
DRAVON_LYXA_ENUM_READER(LyxaSliderTicks, ESliderTicks, "slider_ticks")
DRAVON_LYXA_ENUM_READER(LyxaSliderFill, ESliderFill, "slider_fill")
DRAVON_LYXA_ENUM_READER(LyxaSliderEditPosition, ESliderEditPos, "slider_edit_pos")
DRAVON_LYXA_ENUM_READER(LyxaScrollbarStyle, EScrollbarStyle, "scrollbar_style")
DRAVON_LYXA_ENUM_READER(LyxaTabStyle, ETabStyle, "tab_style")

#undef DRAVON_LYXA_ENUM_READER

ETextAlign LyxaTextAlignX(CExpressView const& view, ETextAlign defaultValue)
{
    // The shared "text_align" key serves as the fallback for the horizontal direction only; the
    // reader for "text_align_y" looks at no other key. The default converts to int for the chain
    // and the result is cast back.
    return static_cast<ETextAlign>(IntChain(view, {"text_align_x", "text_align"}, defaultValue));
}

// Makes four one-side readers from a key table, for callers that need a single side. The argument
// named Keys must be a SideKeys object, whose members are picked by the same precedence as in
// SidesChain.
#define DRAVON_LYXA_SIDE_READERS(Prefix, Keys)                                                                    \
    int Prefix##Left(CExpressView const& view, int defaultValue)                                                  \
    {                                                                                                             \
        return IntChain(view, {Keys.left, Keys.x, Keys.all}, defaultValue);                                       \
    }                                                                                                             \
    int Prefix##Top(CExpressView const& view, int defaultValue)                                                   \
    {                                                                                                             \
        return IntChain(view, {Keys.top, Keys.y, Keys.all}, defaultValue);                                        \
    }                                                                                                             \
    int Prefix##Right(CExpressView const& view, int defaultValue)                                                 \
    {                                                                                                             \
        return IntChain(view, {Keys.right, Keys.x, Keys.all}, defaultValue);                                      \
    }                                                                                                             \
    int Prefix##Bottom(CExpressView const& view, int defaultValue)                                                \
    {                                                                                                             \
        return IntChain(view, {Keys.bottom, Keys.y, Keys.all}, defaultValue);                                     \
    }

// Each line yields functions such as LyxaPadLeft and LyxaPadBottom. The rectangle readers that
// follow use the same tables, so a side read alone equals that side of the rectangle when the
// defaults agree.
DRAVON_LYXA_SIDE_READERS(LyxaFrameSize, kFrameSizeKeys)
DRAVON_LYXA_SIDE_READERS(LyxaPad, kPadKeys)
DRAVON_LYXA_SIDE_READERS(LyxaWhiteSpace, kWhiteSpaceKeys)

#undef DRAVON_LYXA_SIDE_READERS

CRectL LyxaFrameSize(CExpressView const& view, CRectL const& defaultValue)
{
    return SidesChain(view, kFrameSizeKeys, defaultValue);
}

CRectL LyxaPad(CExpressView const& view, CRectL const& defaultValue) { return SidesChain(view, kPadKeys, defaultValue); }

CRectL LyxaWhiteSpace(CExpressView const& view, CRectL const& defaultValue)
{
    return SidesChain(view, kWhiteSpaceKeys, defaultValue);
}

CRectL LyxaScrollerGaps(CExpressView const& view, CRectL const& defaultValue)
{
    // Each gap has a single key here, with no axis key and no key for all four, so a layout must
    // name every gap it wants to change.
    return CRectL(view.Get_num32("scroller_gap_left", defaultValue.left),
                  view.Get_num32("scroller_gap_top", defaultValue.top),
                  view.Get_num32("scroller_gap_right", defaultValue.right),
                  view.Get_num32("scroller_gap_bottom", defaultValue.bottom));
}

CPointL LyxaIconOffset(CExpressView const& view, CPointL const& defaultValue)
{
    // A layout can give one number for both directions or override one of them: "icon_offset" 3
    // with "icon_offset_y" 5 gives x 3 and y 5.
    return CPointL(IntChain(view, {"icon_offset_x", "icon_offset"}, defaultValue.x),
                   IntChain(view, {"icon_offset_y", "icon_offset"}, defaultValue.y));
}

// Makes an X reader, a Y reader and a reader of both as a point. The point reader calls the other
// two, so the precedence of axis key over shared key is written once. With "cell_size" 16 and
// "cell_size_y" 20 the point is 16, 20.
#define DRAVON_LYXA_AXIS_READERS(Prefix, KeyX, KeyY, Key)                                                         \
    int Prefix##X(CExpressView const& view, int defaultValue) { return IntChain(view, {KeyX, Key}, defaultValue); } \
    int Prefix##Y(CExpressView const& view, int defaultValue) { return IntChain(view, {KeyY, Key}, defaultValue); } \
    CPointL Prefix(CExpressView const& view, CPointL const& defaultValue)                                         \
    {                                                                                                             \
        return CPointL(Prefix##X(view, defaultValue.x), Prefix##Y(view, defaultValue.y));                         \
    }

// For LyxaCellCount the point version is an overload of the plain int reader made earlier, and the
// type of the default selects between them.
DRAVON_LYXA_AXIS_READERS(LyxaCellCount, "cell_count_x", "cell_count_y", "cell_count")
DRAVON_LYXA_AXIS_READERS(LyxaCellSize, "cell_size_x", "cell_size_y", "cell_size")
DRAVON_LYXA_AXIS_READERS(LyxaCellSpacing, "cell_spacing_x", "cell_spacing_y", "cell_spacing")

#undef DRAVON_LYXA_AXIS_READERS

double LyxaScaleX(CExpressView const& view, double defaultValue)
{
    // The axis key wins over the shared "scale". LyxaScale, by contrast, reads the shared key
    // alone and doesn't notice an axis key.
    return DoubleChain(view, {"scale_x", "scale"}, defaultValue);
}

double LyxaScaleY(CExpressView const& view, double defaultValue)
{
    return DoubleChain(view, {"scale_y", "scale"}, defaultValue);
}

double LyxaResolutionX(CExpressView const& view, double defaultValue)
{
    // This pair of keys also ends the chains of the base and local resolutions below, so setting
    // it affects those too when they have no keys of their own.
    return DoubleChain(view, {"resolution_x", "resolution"}, defaultValue);
}

double LyxaResolutionY(CExpressView const& view, double defaultValue)
{
    return DoubleChain(view, {"resolution_y", "resolution"}, defaultValue);
}

double LyxaBaseResolutionX(CExpressView const& view, double defaultValue)
{
    // Both base keys come before both general ones, so a base value for all axes beats a general
    // value for this axis. With "base_resolution" 72 and "resolution_x" 144 the result is 72.
    return DoubleChain(view, {"base_resolution_x", "base_resolution", "resolution_x", "resolution"}, defaultValue);
}

double LyxaBaseResolutionY(CExpressView const& view, double defaultValue)
{
    return DoubleChain(view, {"base_resolution_y", "base_resolution", "resolution_y", "resolution"}, defaultValue);
}

double LyxaLocalResolutionX(CExpressView const& view, double defaultValue)
{
    // Follows the same order as the base resolution, with the local keys first. The base keys are
    // not consulted, so a layout that sets only a base resolution leaves this at the default.
    return DoubleChain(view, {"local_resolution_x", "local_resolution", "resolution_x", "resolution"}, defaultValue);
}

double LyxaLocalResolutionY(CExpressView const& view, double defaultValue)
{
    return DoubleChain(view, {"local_resolution_y", "local_resolution", "resolution_y", "resolution"}, defaultValue);
}

CNumber LyxaSliderValue(CExpressView const& view, CNumber const& defaultValue)
{
    // The slider's own key comes first and the number key second, so a statement holding both a
    // slider and a number field can share one value or give the slider a different one.
    return NumberChain(view, {"slider_value", "number_value"}, defaultValue);
}

CNumber LyxaSliderMin(CExpressView const& view, CNumber const& defaultValue)
{
    // The limits are resolved independently of each other: the minimum may come from a slider key
    // while the maximum comes from a number key. Nothing here checks that the minimum is below the
    // maximum.
    return NumberChain(view, {"slider_minimum", "number_minimum"}, defaultValue);
}

CNumber LyxaSliderMax(CExpressView const& view, CNumber const& defaultValue)
{
    return NumberChain(view, {"slider_maximum", "number_maximum"}, defaultValue);
}

CNumber LyxaIncrement(CExpressView const& view, CNumber const& defaultValue)
{
    // This reader and the minor one use the same two keys in opposite order. If a layout gives
    // only one of them both readers return it; if it gives both, each returns its own.
    return NumberChain(view, {"increment", "minor_increment"}, defaultValue);
}

CNumber LyxaMinorIncrement(CExpressView const& view, CNumber const& defaultValue)
{
    return NumberChain(view, {"minor_increment", "increment"}, defaultValue);
}

CNumber LyxaMajorIncrement(CExpressView const& view)
{
    // Without its own key the major step is ten times the minor one, which itself defaults to 1. A
    // minor step of 0.5 gives 5, and no keys at all give 10. The fallback is worked out before the
    // lookup, even when the key is present.
    return view.Get_CNumber("major_increment", CNumber(10.0 * LyxaMinorIncrement(view, CNumber(1.0))));
}

bool LyxaDefaultButton(CExpressView const& view, bool defaultValue)
{
    // The two button keys stand in for each other, with the reader's own key first. A layout that
    // says "default_button" true and "ok_button" false gets true here and false from LyxaOKButton.
    return BoolChain(view, {"default_button", "ok_button"}, defaultValue);
}

bool LyxaOKButton(CExpressView const& view, bool defaultValue)
{
    return BoolChain(view, {"ok_button", "default_button"}, defaultValue);
}

CColor LyxaColor1(CExpressView const& view, CColor const& defaultValue)
{
    // The array must hold exactly nine keys, three to a channel, because Color takes a reference
    // to an array of nine and indexes it by position. Moving a key to another group would make it
    // feed another channel.
    static char const* const keys[9] = {"color1_r", "color1_c", "color1_h", "color1_g", "color1_m",
                                        "color1_s", "color1_b", "color1_y", "color1_v"};
    return Color(view, keys, defaultValue);
}

CColor LyxaColor2(CExpressView const& view, CColor const& defaultValue)
{
    // Same grouping as for the first colour; only the key prefix differs, so the two colours are
    // read independently.
    static char const* const keys[9] = {"color2_r", "color2_c", "color2_h", "color2_g", "color2_m",
                                        "color2_s", "color2_b", "color2_y", "color2_v"};
    return Color(view, keys, defaultValue);
}

// This and LyxaIconSet read the same "icon" key through different getters. Neither takes a default
// from the caller.
CIcon LyxaIcon(CExpressView const& view) { return view.Get_CIcon("icon"); }

CIconSet LyxaIconSet(CExpressView const& view) { return view.Get_CIconSet("icon"); }

// The layout holds a number that is cast to EFont and looked up among the drawing tools, not a
// font itself. The default is already a font, so it can be the result of another call to this
// function.
CFont LyxaFont(CExpressView const& view, char const* key, CFont const& defaultValue)
{
    int index = 0;
    // A key that is present but holds the undefined marker counts as absent, so the marker is
    // never cast to a font index.
    if (!view.Find_num32(key, index) || !CExpressView::IsDefined(index))
        return defaultValue;
    return GetDrawToolsFont(static_cast<EFont>(index));
}

CFont LyxaTextFont(CExpressView const& view) { return LyxaFont(view, "text_font", GetDrawToolsFont(kFont_UI)); }

CFont LyxaLabelFont(CExpressView const& view) { return LyxaFont(view, "label_font", GetDrawToolsFont(kFont_UI)); }

CFont LyxaBoldLabelFont(CExpressView const& view)
{
    // Differs from the other label font in both its key and its default, the bold UI font. It
    // doesn't fall back on "label_font", so changing that key alone leaves bold labels as they
    // were.
    return LyxaFont(view, "bold_label_font", GetDrawToolsFont(kFont_UIBold));
}

CFont LyxaControlFont(CExpressView const& view) { return LyxaFont(view, "control_font", GetDrawToolsFont(kFont_UI)); }

CFont LyxaPushButtonFont(CExpressView const& view)
{
    return LyxaFont(view, "push_button_font", GetDrawToolsFont(kFont_UI));
}

CFont LyxaMenuFont(CExpressView const& view)
{
    // The inner call supplies the default of the outer one, which makes a chain of "menu_font",
    // "control_font", then the UI font. The inner lookup runs every time, but its result counts
    // only if the menu key gives no font.
    return LyxaFont(view, "menu_font", LyxaFont(view, "control_font", GetDrawToolsFont(kFont_UI)));
}

CFont LyxaMenuBarFont(CExpressView const& view)
{
    // The menu bar shares the control font as its second choice but doesn't look at "menu_font"; a
    // layout that wants both menus and bar changed needs both keys or the control key.
    return LyxaFont(view, "menu_bar_font", LyxaFont(view, "control_font", GetDrawToolsFont(kFont_UI)));
}

CWindowState LyxaWindowState(CExpressView const& view) { return CWindowState(view); }

namespace {

// Written by builders only, never by layout texts.
constexpr char kWidthFromContent[] = "width_from_content";

} // namespace

// Writes into the view's own values, which is why it takes a non-const view. It has to run before
// LyxaWidthFromContent is asked about the same view, since that reader reports only what is stored
// by then.
void LyxaNoteWidthFromContent(CExpressView& view) { view.Set_bool(kWidthFromContent, true); }

// False is the answer for a view on which no note was left, so callers needn't test for the key
// first.
bool LyxaWidthFromContent(CExpressView const& view) { return view.Get_bool(kWidthFromContent, false); }

// Works through all six kinds of tip, so a view may receive several: for example a general one
// plus one for the disabled state. A kind with neither key adds nothing.
void LyxaViewTips(CExpressView const& view, CView& target)
{
    struct Tip {
        char const* macKey;
        char const* key;
        unsigned int kind;
    };
    // The kind numbers are passed on to AddTipPlaced unchanged: 1 to 3 for the tip keys and 10 to
    // 12 for the help keys. They are written out rather than taken from the row's index, so rows
    // may be reordered without changing them.
    static constexpr Tip kTips[] = {
        {"view_tip_mac", "view_tip", 1},
        {"view_tip_enabled_mac", "view_tip_enabled", 2},
        {"view_tip_disabled_mac", "view_tip_disabled", 3},
        {"view_help_mac", "view_help", 10},
        {"view_help_enabled_mac", "view_help_enabled", 11},
        {"view_help_disabled_mac", "view_help_disabled", 12},
    };
    // Read once before the loop because the placement key is shared: every tip of the view gets
    // the same placement, 0 when the key is absent.
    auto const placement = static_cast<ETipPlacement>(view.Get_num32("tip_placement", 0));
    for (Tip const& tip : kTips) {
        // A fresh string for each row keeps the text of one kind from reaching the next.
        CString text;
        // The first key of the row is preferred whenever it is present, with no platform test
        // here. The second lookup runs only if the first fails, so the more general text can't
        // overwrite the specific one.
        if (view.Find_CString(tip.macKey, text) || view.Find_CString(tip.key, text))
            target.AddTipPlaced(text, placement, tip.kind);
    }
}

LyxaFlags LyxaViewOptions(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear)
{
    // Each key is independent of the others, and a layout can also give the whole mask under
    // "view_options" and then correct single bits by name. The bit values must agree with those
    // used in such masks.
    return Options(view, "view_options",
                   {{"view_invisible", 0x1},
                    {"view_disabled", 0x2},
                    {"view_target", 0x4},
                    {"view_bullseye", 0x8},
                    {"view_tabstop", 0x10},
                    {"view_target_ring", 0x20},
                    {"view_context_click", 0x40},
                    {"view_invalid_on_activate", 0x80},
                    {"view_draw_buffer", 0x100},
                    {"view_draw_parts", 0x200},
                    {"view_chunky_scroll", 0x400},
                    {"view_entire_scroll", 0x800},
                    {"view_big_coordinates", 0x1000},
                    {"view_ignore_mouse_events", 0x2000},
                    {"view_multi_on_mouse_up", 0x4000},
                    {"view_no_focus_on_click", 0x8000},
                    {"view_no_tab_navigate", 0x10000},
                    {"view_supress_surrenders", 0x20000},
                    {"no_scale_ui_for_font", 0x40000}},
                   defaultValue, set, clear);
}

LyxaFlags LyxaViewBinding(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear)
{
    // With an empty key list the option loop does nothing, so only the mask key, the default and
    // the caller's set and clear take part.
    return Options(view, "view_binding", {}, defaultValue, set, clear);
}

LyxaFlags LyxaWindowFeatures(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear)
{
    // Two bits have two names each: 0x20 for zoom and maximize, 0x40 for collapse and minimize.
    // The maximize and minimize keys stand later in the list, so zoom true with maximize false
    // ends with 0x20 cleared. Reordering the list would change such layouts.
    return Options(view, "window_features",
                   {{"window_can_close", 0x1},
                    {"window_can_move", 0x2},
                    {"window_can_size", 0x4},
                    {"window_has_size_box", 0x8},
                    {"window_live_resize", 0x10},
                    {"window_can_zoom", 0x20},
                    {"window_can_collapse", 0x40},
                    {"window_can_maximize", 0x20},
                    {"window_can_minimize", 0x40},
                    {"window_can_target", 0x80},
                    {"window_can_bullseye", 0x100},
                    {"window_can_tabstop", 0x200},
                    {"window_open_hidden", 0x400},
                    {"window_auto_delete", 0x800},
                    {"window_disable_owner", 0x1000},
                    {"window_drop_files", 0x2000},
                    {"window_resolution_independent", 0x4000}},
                   defaultValue, set, clear);
}

LyxaFlags LyxaTextOptions(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear)
{
    // "text_framed" is the one inverted key: bit 0x4 means no frame, so true clears it and false
    // sets it. A mask given under "text_options" uses the bit directly, where 0x4 therefore takes
    // the frame away.
    return Options(view, "text_options",
                   {{"text_multi_line", 0x1},
                    {"text_auto_grow", 0x2},
                    {"text_framed", 0x4, true},
                    {"text_read_only", 0x8},
                    {"text_password", 0x10},
                    {"text_can_scroll", 0x20},
                    {"text_return_is_enter", 0x40},
                    {"text_ignore_fkeys", 0x80},
                    {"text_no_range_alert", 0x100},
                    {"text_no_invalid_value_alert", 0x200}},
                   defaultValue, set, clear);
}

LyxaFlags LyxaStaticOptions(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear)
{
    // Goes through the same layers as the larger groups, so a builder can still force wrapping on
    // or off with set and clear whatever the text says.
    return Options(view, "static_options", {{"static_wrap", 0x1}, {"static_group_title", 0x2}}, defaultValue, set,
                   clear);
}

LyxaFlags LyxaScrollerAttributes(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear)
{
    // The two bars have separate bits, so giving one key leaves the other bar at the mask's or the
    // default's choice.
    return Options(view, "scroller_attributes",
                   {{"scroller_horizontal_bar", 0x1},
                    {"scroller_vertical_bar", 0x2},
                    {"scroller_size_box", 0x4},
                    {"scroller_well_frame", 0x8},
                    {"scroller_autohide_scrollbars", 0x10}},
                   defaultValue, set, clear);
}

LyxaFlags LyxaNumberFormat(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear)
{
    // The keys are combined without checks against each other: "decimal_number" and
    // "decimal_fixed" can both be on, giving 0x3.
    return Options(view, "number_format",
                   {{"decimal_number", 0x1},
                    {"decimal_fixed", 0x2},
                    {"integer_pad", 0x4},
                    {"show_plus", 0x8},
                    {"wrap_around", 0x10}},
                   defaultValue, set, clear);
}

LyxaFlags LyxaRadioOptions(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear)
{
    return Options(view, "radio_options", {{"radio_custom_items", 0x1}, {"radio_report_all", 0x2}}, defaultValue,
                   set, clear);
}

LyxaFlags LyxaComboOptions(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear)
{
    return Options(view, "combo_options", {{"combo_editable", 0x1}, {"combo_custom_items", 0x2}}, defaultValue, set,
                   clear);
}

LyxaFlags LyxaListOptions(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear)
{
    // The cell options hold the same five selection choices five bits higher, so the two masks
    // can't be exchanged: multi-select is 0x1 here and 0x20 there.
    return Options(view, "list_options",
                   {{"list_multi_select", 0x1},
                    {"list_contiguous_select", 0x2},
                    {"list_track_select", 0x4},
                    {"list_track_range", 0x8},
                    {"list_deselect_outside", 0x10}},
                   defaultValue, set, clear);
}

LyxaFlags LyxaAngleSliderOptions(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear)
{
    return Options(view, "angle_slider_options",
                   {{"angle_slider_clockwise", 0x1},
                    {"angle_slider_bidirectional", 0x2},
                    {"angle_slider_pin_value", 0x4}},
                   defaultValue, set, clear);
}

LyxaFlags LyxaCellOptions(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear)
{
    // The low five bits describe how cells are laid out and the next five how they are selected.
    // The latter match the list options shifted left by five, so a list mask of 0x12 corresponds
    // to 0x240 here.
    return Options(view, "cell_options",
                   {{"cell_flow_right", 0x1},
                    {"cell_one_dimension", 0x2},
                    {"cell_size_variable", 0x4},
                    {"cell_variable_resizes", 0x8},
                    {"cell_fill_empty", 0x10},
                    {"cell_multi_select", 0x20},
                    {"cell_contiguous_select", 0x40},
                    {"cell_track_select", 0x80},
                    {"cell_track_range", 0x100},
                    {"cell_deselect_outside", 0x200}},
                   defaultValue, set, clear);
}

using M = CExpressView;

// Cushions come from the view's metrics rather than from string keys, so the chain skips undefined
// metrics. With the general cushion at 6 and the X cushion at 10, left and right are 10 while top
// and bottom are 6.
int LyxaCushionLeft(CExpressView const& view, int defaultValue)
{
    return MetricChain(view, {M::kCushionLeft, M::kCushionX, M::kCushion}, defaultValue);
}

int LyxaCushionTop(CExpressView const& view, int defaultValue)
{
    return MetricChain(view, {M::kCushionTop, M::kCushionY, M::kCushion}, defaultValue);
}

int LyxaCushionRight(CExpressView const& view, int defaultValue)
{
    return MetricChain(view, {M::kCushionRight, M::kCushionX, M::kCushion}, defaultValue);
}

int LyxaCushionBottom(CExpressView const& view, int defaultValue)
{
    return MetricChain(view, {M::kCushionBottom, M::kCushionY, M::kCushion}, defaultValue);
}

CRectL LyxaCushion(CExpressView const& view, CRectL const& defaultValue)
{
    // Built from the four side readers so that a rectangle and a single side can't disagree on
    // precedence.
    return CRectL(LyxaCushionLeft(view, defaultValue.left), LyxaCushionTop(view, defaultValue.top),
                  LyxaCushionRight(view, defaultValue.right), LyxaCushionBottom(view, defaultValue.bottom));
}

int LyxaMarginLeft(CExpressView const& view, int defaultValue)
{
    // For margins the axis metrics are the width and height ones: margin width covers left and
    // right, margin height covers top and bottom. The value is the margin of one side, not the sum
    // of two.
    return MetricChain(view, {M::kMarginLeft, M::kMarginWidth, M::kMargin}, defaultValue);
}

int LyxaMarginTop(CExpressView const& view, int defaultValue)
{
    return MetricChain(view, {M::kMarginTop, M::kMarginHeight, M::kMargin}, defaultValue);
}

int LyxaMarginRight(CExpressView const& view, int defaultValue)
{
    return MetricChain(view, {M::kMarginRight, M::kMarginWidth, M::kMargin}, defaultValue);
}

int LyxaMarginBottom(CExpressView const& view, int defaultValue)
{
    return MetricChain(view, {M::kMarginBottom, M::kMarginHeight, M::kMargin}, defaultValue);
}

CRectL LyxaMargin(CExpressView const& view, CRectL const& defaultValue)
{
    // Sides with no defined margin metric take the matching side of the default, so a layout may
    // override one margin and keep the builder's other three.
    return CRectL(LyxaMarginLeft(view, defaultValue.left), LyxaMarginTop(view, defaultValue.top),
                  LyxaMarginRight(view, defaultValue.right), LyxaMarginBottom(view, defaultValue.bottom));
}

// The parent matters only for the "frame_interior" case. Passing null skips that case and gives
// the view's own width less its cushions: a width of 100 with cushions of 4 and 4 gives 92.
int LyxaWidth(CExpressView const& view, CView const* parent)
{
    CRectL interior;
    if (ParentInterior(view, parent, interior))
        return interior.Width();
    // Cushions default to 0 here, so without cushion metrics the full width is returned.
    return InnerSize(view.GetMetric(M::kWidth), LyxaCushionLeft(view, 0), LyxaCushionRight(view, 0));
}

int LyxaHeight(CExpressView const& view, CView const* parent)
{
    CRectL interior;
    if (ParentInterior(view, parent, interior))
        return interior.Height();
    // Height uses the top and bottom cushions, and as with the width an undefined metric gives 0
    // rather than the marker.
    return InnerSize(view.GetMetric(M::kHeight), LyxaCushionTop(view, 0), LyxaCushionBottom(view, 0));
}

int LyxaLeft(CExpressView const& view, CView const* parent)
{
    CRectL interior;
    if (ParentInterior(view, parent, interior))
        return interior.left;
    // The metric is relative to the parent's bounds, so their left edge is added. A left of 20
    // with a cushion of 4 in a parent starting at 100 gives 124; an undefined left gives 100, with
    // the cushion dropped as well.
    return Add(Place(view.GetMetric(M::kLeft), LyxaCushionLeft(view, 0)), ParentBounds(parent).left);
}

int LyxaTop(CExpressView const& view, CView const* parent)
{
    CRectL interior;
    if (ParentInterior(view, parent, interior))
        return interior.top;
    // The parent's top is added outside Place, so that a view without a position still starts at
    // the parent's edge rather than at 0.
    return Add(Place(view.GetMetric(M::kTop), LyxaCushionTop(view, 0)), ParentBounds(parent).top);
}

int LyxaRight(CExpressView const& view, CView const* parent)
{
    CRectL interior;
    if (ParentInterior(view, parent, interior))
        return interior.right;
    // Null is passed for the width because the interior case is already ruled out at this point,
    // which saves a second lookup. The left edge still needs the real parent for its bounds. With
    // left 124 and width 92 the right edge is 216.
    return Add(LyxaWidth(view, nullptr), LyxaLeft(view, parent));
}

int LyxaBottom(CExpressView const& view, CView const* parent)
{
    CRectL interior;
    if (ParentInterior(view, parent, interior))
        return interior.bottom;
    // Adding to the result of LyxaTop keeps bottom and top consistent: the cushions and the
    // parent's offset enter once, and the sum wraps like the others.
    return Add(LyxaHeight(view, nullptr), LyxaTop(view, parent));
}

CRectL LyxaFrame(CExpressView const& view, CView const* parent)
{
    CRectL interior;
    // Tested first so that the parent's interior is returned as one rectangle, rather than asked
    // for again for each side.
    if (ParentInterior(view, parent, interior))
        return interior;
    // Left and top are kept and reused for the opposite edges, which gives the same numbers as
    // LyxaRight and LyxaBottom with fewer lookups. If a size is undefined, right equals left or
    // bottom equals top, so the frame is empty in that direction.
    int const left = LyxaLeft(view, parent);
    int const top = LyxaTop(view, parent);
    return CRectL(left, top, Add(left, LyxaWidth(view, nullptr)), Add(top, LyxaHeight(view, nullptr)));
}

} // namespace Dravon
