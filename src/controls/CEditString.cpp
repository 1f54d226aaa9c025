/*
 * Puts a text entry control over a native view, which is either a plain or secure text field or a
 * scrolled text view, as the option bits decide. The native view holds the text, so reads,
 * selections and edits go through it, with positions turned from characters into UTF-16 units and
 * back. Key events are filtered, then run as an edit command, offered to the owners, or left to
 * the native view to type. Bits in mOptions mark the states that must not nest: editing, an entry
 * being reported, silent changes and growing. Messages sent from here may destroy the field, so
 * code that goes on afterwards watches its lifetime.
 */
#include "controls/CEditString.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "core/Beep.h"
#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/CStrPos.h"
#include "core/CommandIDs.h"
#include "core/ReportLadder.h"
#include "graphics/CBrush.h"
#include "graphics/CColor.h"
#include "graphics/CDrawTools.h"
#include "graphics/CFontMetrics.h"
#include "graphics/CSystemPort.h"
#include "graphics/DrawModes.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "plat/ui/Event.h"
#include "plat/text/String.h"
#include "plat/ui/Pasteboard.h"
#include "plat/ui/TextView.h"
#include "views/CContext.h"
#include "views/CViewState.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CTip.h"
#include "windows/CWindow.h"
#include "windows/STRAVELLCocoaFieldEditor.h"
#include "controls/EditAdapterSupport.h"
#include "controls/STRAVELLCocoaEditClipView.h"
#include "controls/STRAVELLCocoaEditString.h"
#include "controls/STRAVELLCocoaScrollView.h"
#include "controls/STRAVELLCocoaSecureEditString.h"
#include "controls/STRAVELLCocoaTextView.h"
#include "plat/font/Font.h"
#include "plat/gfx/Context.h"
#include "plat/ui/Window.h"
#include "windows/EventIDs.h"
#include "windows/MenuIDs.h"

namespace Dravon {

namespace {

CPaneBuilder<CEditString> gBuilder("CEditString");

// The answer that lets the native view act on an event itself. An answer of 0 means the event is
// used up, so typing reaches the text only where a handler returns this value.
constexpr int kNotHandled = CProcess::kEventNotHandled;

// Text option -> edit option. Framed is the absence of its text option.
struct OptionMapping {
    unsigned int text;
    unsigned int edit;
};

// Each row turns on one edit bit when its text bit is set. The frame has no row because it works
// the other way round, and EditOptions deals with it after the loop.
OptionMapping const kMappings[] = {
    {CEditString::kText_MultiLine, CEditString::kMultiLine},
    {CEditString::kText_AutoGrow, CEditString::kAutoGrow},
    {CEditString::kText_ReadOnly, CEditString::kReadOnly},
    {CEditString::kText_Password, CEditString::kPassword},
    {CEditString::kText_CanScroll, CEditString::kScrolling},
    {CEditString::kText_ReturnIsEnter, CEditString::kReturnIsEnter},
    {CEditString::kText_IgnoreFKeys, CEditString::kIgnoreFKeys},
    {CEditString::kText_NoRangeAlert, CEditString::kNoRangeAlert},
    {CEditString::kText_NoInvalidValueAlert, CEditString::kNoInvalidValueAlert},
};

unsigned int EditOptions(unsigned int text)
{
    // Every field starts with Tab and Escape as pass keys, so they go to the owners and are not
    // typed. Text options of 0 therefore give these two bits plus kFramed, while kText_MultiLine
    // with kText_Unframed gives them plus kMultiLine and no frame.
    unsigned int edit = CEditString::kIgnoreTab | CEditString::kIgnoreEscape;
    for (OptionMapping const& mapping : kMappings) {
        if ((text & mapping.text) != 0)
            edit |= mapping.edit;
    }
    if ((text & CEditString::kText_Unframed) == 0)
        edit |= CEditString::kFramed;
    return edit;
}

// Framework key numbers of the key commands, and platform key codes.
constexpr unsigned int kKeyA = 10;
constexpr unsigned int kKeyC = 12;
constexpr unsigned int kKeyV = 31;
constexpr unsigned int kKeyX = 33;
constexpr unsigned int kCodeCtrlC = 8;
constexpr unsigned int kCodeSpace = 49;
constexpr unsigned int kCodeF2 = 120;
constexpr unsigned int kCodeF3 = 99;
constexpr unsigned int kCodeF4 = 118;
constexpr unsigned int kCharEnter = 3;
constexpr unsigned int kCharTab = 9;
constexpr unsigned int kCharReturn = 13;

// The scroll bar's default thickness, which a scrolling multi-line field
// leaves for its scroller.
constexpr int kScrollBarThickness = 15;

int Sum(std::int64_t a, std::int64_t b)
{
    // The addition is done in 64 bits and then held to the int range, so INT32_MAX plus 1 stays
    // INT32_MAX. Coordinates at the extremes stop at the limit and do not wrap round to the other
    // side.
    return static_cast<int>(std::clamp<std::int64_t>(a + b, INT32_MIN, INT32_MAX));
}

int LineHeight(CFontMetrics const& metrics) { return Sum(Sum(metrics.ascent, metrics.descent), metrics.leading); }

bool IsCommand(CKeyboardMessage const& message) { return (message.Modifiers().Get() & CKeyboardMod::kCommand) != 0; }

// Keeps the anchored edge (0 the low edge, 1 the middle, 2 the high edge)
// while the span takes the new size.
void Resize(int& low, int& high, int size, int anchor)
{
    // With a span of 10 to 30 and a new size of 10, anchor 0 gives 10 to 20, anchor 1 gives 15 to
    // 25 and anchor 2 gives 20 to 30. An anchor other than 1 or 2 keeps the low edge.
    int const old = high - low;
    if (anchor == 1)
        low = Sum(low, old / 2 - size / 2);
    else if (anchor == 2)
        low = Sum(high, -std::int64_t(size));
    high = Sum(low, size);
}

// Moves the span inside [limitLow, limitHigh] and then clamps both edges.
void MoveInto(int& low, int& high, int limitLow, int limitHigh)
{
    // The high edge is corrected first and the low edge second, so a span too large for the limits
    // ends up lined up with the low limit. In limits 0 to 100, a span of 90 to 130 moves to 60 to
    // 100. A span of 0 to 150 moves to -50 to 100, back to 0 to 150, and is then cut to 0 to 100.
    if (high > limitHigh) {
        int const excess = high - limitHigh;
        low -= excess;
        high -= excess;
    }
    if (low < limitLow) {
        int const lack = limitLow - low;
        low += lack;
        high += lack;
    }
    // The limits must be in order here, because std::clamp needs a low bound that is not above the
    // high one.
    low = std::clamp(low, limitLow, limitHigh);
    high = std::clamp(high, limitLow, limitHigh);
}

// The field's text in the platform's UTF-16 units, and back.
std::u16string Units(CString const& text)
{
    // The length is measured up to the first zero byte, so the text ends there. If the platform
    // makes no string of the bytes, the result is empty.
    char const* const bytes = text.AsUTF8();
    std::unique_ptr<plat::text::String> const string = plat::text::String::CreateWithUTF8(bytes, std::strlen(bytes));
    return string ? std::u16string(string->Characters()) : std::u16string();
}

CString FromUnits(std::u16string const& units)
{
    std::unique_ptr<plat::text::String> const string = plat::text::String::CreateWithCharacters(units);
    // One UTF-16 unit needs at most three bytes in UTF-8, and a surrogate pair needs four for its
    // two units, so three bytes a unit are enough. Five units get a buffer of 16 bytes, of which
    // 15 are offered for the text.
    std::string bytes(units.size() * 3 + 1, '\0');
    std::size_t const written =
        string->GetUTF8(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size() - 1);
    CString text;
    text.AssignUTF8(reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<unsigned int>(written));
    return text;
}

// The second half of a surrogate pair. Counting the units that are not one of these counts
// characters, which is how the two position helpers below agree with each other.
bool IsTrailSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Positions: characters of the field, units of the platform's text.
std::size_t UnitOf(std::u16string const& units, int character)
{
    // Each step takes one unit, and a trail surrogate with it, so a position does not land inside
    // a pair. In the four units of "a", a pair and "b", character 2 is unit 3. A character past
    // the end gives the end, and a negative one gives 0.
    std::size_t at = 0;
    for (int counted = 0; counted < character && at < units.size(); ++counted) {
        ++at;
        if (at < units.size() && IsTrailSurrogate(units[at]))
            ++at;
    }
    return at;
}

int CharacterOf(std::u16string const& units, std::size_t unit)
{
    // The reverse of UnitOf: in the four units of "a", a pair and "b", unit 3 is character 2. Unit
    // 2, in the middle of the pair, also gives 2, since the lead half already counts as the
    // character. A unit past the end counts as the end.
    int characters = 0;
    for (std::size_t at = 0; at < std::min(unit, units.size()); ++at)
        characters += IsTrailSurrogate(units[at]) ? 0 : 1;
    return characters;
}

// The field's alignment as the platform's.
plat::font::TextAlignment PlatformAlignment(ETextAlign align)
{
    switch (align) {
    case kAlign_Left:
        return plat::font::TextAlignment::Left;
    case kAlign_Center:
        return plat::font::TextAlignment::Center;
    case kAlign_Right:
        return plat::font::TextAlignment::Right;
    case kAlign_Full:
        return plat::font::TextAlignment::Justified;
    default:
        return plat::font::TextAlignment::Natural;
    }
}

} // namespace

// Reads the shared settings from the layout and hands them to the next constructor, which reads
// the auto-grow settings from the same layout itself.
CEditString::CEditString(CView& parent, CExpressView& layout)
    : CEditString(parent, layout, LyxaFrame(layout, &parent), LyxaWhiteSpace(layout, DefaultWhiteSpace()),
                  LyxaViewOptions(layout, 0, kView_TabStop | kView_InvalidOnActivate, 0),
                  LyxaViewBinding(layout, 0, 0, 0), LyxaViewID(layout, CObjID()), LyxaTextOptions(layout, 0, 0, 0),
                  LyxaTextFont(layout), LyxaTextAlignX(layout, LyxaTextAlign(layout, kAlign_Default)),
                  LyxaMaxCharacters(layout, 0))
{
}

// Whatever view options the layout gives, a field built from one is a tab stop and is redrawn on
// activation. The constructors that take no layout use the options as they are passed. The grow
// fallbacks here are the same values the shorter of those constructors passes, so a change to one
// belongs in the other too.
CEditString::CEditString(CView& parent, CExpressView& layout, CRectL const& frame, CRectL const& whiteSpace,
                         CFlags<unsigned int> viewOptions, CFlags<unsigned int> binding, CObjID id,
                         CFlags<unsigned int> textOptions, CFont const& font, ETextAlign align, int maxCharacters)
    : CSystemControl(parent, layout, frame, CRectL(), viewOptions.Get() | kView_TabStop | kView_InvalidOnActivate,
                     binding, id, font),
      CTimer(CSystemControl::GetWindow()), mOptions(EditOptions(textOptions.Get())), mFrameMetrics(whiteSpace),
      mWhiteSpace(whiteSpace), mAlign(align), mShownAlign(align), mMaxCharacters(maxCharacters),
      mGrowAnchor(LyxaGrowAnchor(layout, EPos(0))), mMinGrowWidth(LyxaMinGrowWidth(layout, 3)),
      mMaxGrowWidth(LyxaMaxGrowWidth(layout, 128)), mMinGrowLines(LyxaMinGrowLines(layout, 1)),
      mMaxGrowLines(LyxaMaxGrowLines(layout, 3))
{
    // This has to come after the member initialisers, because it chooses and places the native
    // views from the options, metrics and alignment they set.
    Construct();
}

CEditString::CEditString(CView& parent, CRectL const& frame, CRectL const& whiteSpace,
                         CFlags<unsigned int> viewOptions, CFlags<unsigned int> binding, CObjID id,
                         CFlags<unsigned int> textOptions, CFont const& font, ETextAlign align, int maxCharacters)
    : CEditString(parent, frame, whiteSpace, viewOptions, binding, id, textOptions, font, EPos(0), 3, 128, 1, 3,
                  align, maxCharacters)
{
}

CEditString::CEditString(CView& parent, CRectL const& frame, CRectL const& whiteSpace,
                         CFlags<unsigned int> viewOptions, CFlags<unsigned int> binding, CObjID id,
                         CFlags<unsigned int> textOptions, CFont const& font, EPos growAnchor, int minGrowWidth,
                         int maxGrowWidth, int minGrowLines, int maxGrowLines, ETextAlign align, int maxCharacters)
    : CSystemControl(parent, frame, CRectL(), viewOptions, binding, id, font), CTimer(CSystemControl::GetWindow()),
      mOptions(EditOptions(textOptions.Get())), mFrameMetrics(whiteSpace), mWhiteSpace(whiteSpace), mAlign(align),
      mShownAlign(align), mMaxCharacters(maxCharacters), mGrowAnchor(growAnchor), mMinGrowWidth(minGrowWidth),
      mMaxGrowWidth(maxGrowWidth), mMinGrowLines(minGrowLines), mMaxGrowLines(maxGrowLines)
{
    Construct();
}

// The native views point back to this field, so they are unbound here, while the members that lead
// to them still exist.
CEditString::~CEditString() { CEditString::DestructPane(); }

CPaneBuilder<CEditString>* CEditString::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CEditString>::Build(CView& parent, CExpressView& view) { return new CEditString(parent, view); }

void CPaneBuilder<CEditString>::Measure(CContext& context, CExpressView& view)
{
    // Only a dimension the layout left open is worked out, and one that was given stays as it is.
    // Fonts and metrics are looked up only when at least one is open.
    int const width = view.GetMetric(CExpressView::kWidth);
    int const height = view.GetMetric(CExpressView::kHeight);
    if (!CExpressView::IsDefined(width) || !CExpressView::IsDefined(height)) {
        bool const framed = (LyxaTextOptions(view, 0, 0, 0).Get() & CEditString::kText_Unframed) == 0;
        CRectL const whiteSpace = LyxaWhiteSpace(view, CEditString::DefaultWhiteSpace());
        CFont const font = LyxaTextFont(view);
        CRectL const frame = framed ? CEditString::DefaultFrameSize() : CRectL();
        CFontMetrics metrics;
        context.FontMetrics(font, metrics);
        if (!CExpressView::IsDefined(width))
            view.SetMetric(CExpressView::kWidth,
                           Sum(CEditString::CalcDefaultWidth(view, context, font, metrics, frame, whiteSpace),
                               LyxaPadWidth(view, 0)));
        if (!CExpressView::IsDefined(height)) {
            // A line count below 1 is taken as 1. Two lines of 16 in a framed field, with white
            // space of 1 above and below and no padding, come to 32 + 4 + 2 = 38. The sum runs in
            // 64 bits and is held to the int range at the end.
            std::int64_t const lines = std::max(LyxaTextLines(view, 1), 1);
            std::int64_t measured = lines * LineHeight(metrics) + (framed ? 4 : 0);
            measured += std::int64_t(whiteSpace.top) + whiteSpace.bottom + LyxaPadHeight(view, 0);
            view.SetMetric(CExpressView::kHeight, Sum(measured, 0));
        }
    }
    // The base class measures last, when both dimensions are already filled in.
    CPaneBuilder<CSystemControl>::Measure(context, view);
}

// Builds the native views, once for each field: a second run would add the frame to mFrameMetrics
// again. Afterwards either mTextView or mField is set and the other is null, and the methods below
// choose their native calls by testing the two.
void CEditString::Construct()
{
    // Until here mFrameMetrics holds the white space alone. With a frame it becomes the whole
    // distance from the pane's edge to the text, so white space of 1 and a frame of 2 on one side
    // make 3.
    if (IsFramed()) {
        CRectL const frame = DefaultFrameSize();
        mFrameMetrics = CRectL(Sum(mFrameMetrics.left, frame.left), Sum(mFrameMetrics.top, frame.top),
                               Sum(mFrameMetrics.right, frame.right), Sum(mFrameMetrics.bottom, frame.bottom));
    }
    // The clip view over the pane (inside its frame ring when framed) in
    // the window's content; the native view fills it.
    plat::ui::Rect const rect = NativeFrame(IsFramed() ? CRectL(2, 2, 2, 2) : CRectL());
    // The same size as the clip view's rectangle but starting at 0,0, since the views placed with
    // it are children of the clip view and use its coordinates.
    plat::ui::Rect const inside{{0, 0}, rect.width, rect.height};
    plat::ui::Window* const native = GetOSWindowOfPane();
    CWindow* const window = GetWindow();
    mClip = std::make_shared<STRAVELLCocoaEditClipView>(rect);
    mClip->bindPane(this);
    // Without a native window the views are still made and bound, but the clip view is not put in
    // any window here.
    if (native) {
        native->add(mClip);
        // So that Tab moves between native views, as in every window that
        // holds a text field.
        if (!native->autorecalculatesKeyViewLoop())
            native->setAutorecalculatesKeyViewLoop(true);
    }
    plat::font::Font const* const typeface = GetFont().GetData().typeface;
    if (Has(kScrolling)) {
        mScroll = std::make_shared<STRAVELLCocoaScrollView>(inside);
        mScroll->setBorderType(IsFramed() ? plat::ui::ScrollView::kBezelBorder : plat::ui::ScrollView::kNoBorder);
        mScroll->setHasVerticalScroller(true);
        mScroll->setHasHorizontalScroller(false);
        mScroll->setAutoresizingMask(plat::ui::Control::kWidthSizable | plat::ui::Control::kHeightSizable);
        mClip->addSubview(mScroll);
        plat::gfx::Size const content = mScroll->contentSize();
        mTextView = std::make_shared<STRAVELLCocoaTextView>(plat::ui::Rect{{0, 0}, content.width, content.height});
        mTextView->initControl(window, this);
        mTextView->setMinSize(content);
        // The width is fixed at the content's width and the height has no practical limit, so long
        // lines wrap and the text grows downwards under the vertical scroller.
        mTextView->setMaxSize({content.width, std::numeric_limits<float>::max()});
        mTextView->setVerticallyResizable(true);
        mTextView->setHorizontallyResizable(false);
        mTextView->setEditable(!Has(kReadOnly));
        mTextView->setFont(typeface);
        mScroll->setDocumentView(mTextView);
        mScroll->setNeedsDisplay(true);
        mTextView->setHidden(!IsVisible());
        // The pane's control is the scroll view, not the text view inside it. The return leaves
        // mField null, which is how later code knows it has a text view.
        SetControl(mScroll);
        return;
    }
    std::shared_ptr<plat::ui::TextField> field;
    if (Has(kPassword)) {
        auto const secure = std::make_shared<STRAVELLCocoaSecureEditString>(inside);
        secure->initControl(window, this);
        // The cast relies on the action being called with the very control it is set on, so each
        // branch must name the class it has just made.
        secure->setAction([](plat::ui::Control& c) { static_cast<STRAVELLCocoaSecureEditString&>(c).performAction(); });
        field = secure;
    } else {
        auto const plain = std::make_shared<STRAVELLCocoaEditString>(inside);
        plain->initControl(window, this);
        plain->setAction([](plat::ui::Control& c) { static_cast<STRAVELLCocoaEditString&>(c).performAction(); });
        field = plain;
    }
    // A plain pointer that owns nothing. The clip view and the pane's control keep the field
    // alive, and DestructPane clears this pointer when they let go.
    mField = field.get();
    field->setEditable(!Has(kReadOnly));
    field->setAlignment(PlatformAlignment(mShownAlign));
    // Draw paints the border and shows the focus by the border's colour, so the native bezel and
    // focus ring are turned off. Left on, they would appear as a second frame.
    field->setBezeled(false);
    field->setFocusRingType(plat::ui::Control::kFocusRingTypeNone);
    field->setControlSize(plat::font::Font::SmallSystemFontSize() >= GetFont().GetSize()
                              ? plat::ui::Control::kSmallControlSize
                              : plat::ui::Control::kRegularControlSize);
    field->setFont(typeface);
    mClip->addSubview(field);
    field->setHidden(!ShowsAnyPart());
    field->setEnabled(IsActive() && IsAble());
    SetControl(field);
}

// -- The native views

std::u16string CEditString::NativeText() const
{
    // With neither view, as after DestructPane, the text reads as empty.
    if (mTextView)
        return mTextView->string();
    return mField ? mField->stringValue() : std::u16string();
}

void CEditString::SetNativeText(std::u16string const& units)
{
    if (mTextView) {
        mTextView->setString(units);
        mTextView->setNeedsDisplay(true);
    } else if (mField) {
        mField->setStringValue(units);
        mField->setNeedsDisplay(true);
    }
}

void CEditString::GetNativeSelection(std::size_t& start, std::size_t& end) const
{
    // The text view reports a start and a length, the field a start and an end. Both leave here as
    // a start and an end that is not included, so location 3 with length 4 becomes 3 and 7.
    // Without a view the range is 0 to 0.
    start = end = 0;
    if (mTextView) {
        plat::ui::TextView::Range const range = mTextView->selectedRange();
        start = range.location;
        end = range.location + range.length;
    } else if (mField) {
        start = mField->selectionStart();
        end = mField->selectionEnd();
    }
}

void CEditString::SetNativeSelection(std::size_t start, std::size_t end)
{
    // The start must not be past the end, because the length is an unsigned difference and would
    // wrap to a huge number. SetSelection clamps its positions so that this holds.
    if (mTextView)
        mTextView->setSelectedRange({start, end - start});
    else if (mField)
        mField->setSelectedRange(start, end);
}

void CEditString::ReplaceSelection(CString const& text)
{
    // An empty text deletes the selection, which is how cut and clear work. The read-only test is
    // repeated here, so callers that do not check it themselves still change nothing.
    if (Has(kReadOnly))
        return;
    // As typing does: the native view tells the field of the change.
    if (mTextView)
        mTextView->insertText(Units(text));
    else if (mField)
        mField->replaceSelection(Units(text));
}

plat::ui::Responder* CEditString::NativeResponder() const
{
    if (mTextView)
        return mTextView.get();
    return mField;
}

plat::ui::Rect CEditString::VisibleFrame() const
{
    // The rectangle is the bounding box of the visible region in port coordinates, so a region
    // with a piece missing from its side still gives the full box.
    CRegion visible;
    GetVisibleView(visible);
    CRectL bounds = visible.GetBounds();
    LocalToPort(bounds);
    return {{double(bounds.left), double(bounds.top)}, double(bounds.Width()), double(bounds.Height())};
}

void CEditString::MoveIntoFrame(plat::ui::Rect& frame) const
{
    // mFrameMetrics includes the white space, so the white space is added back to leave only the
    // frame's share. With metrics of 3 and white space of 1 on each side, the width shrinks by 3 +
    // 3 - 1 - 1 = 4, while the origin moves 2 across and 3 down. A frame too small for this ends
    // at size 0, not below.
    if (!IsFramed())
        return;
    frame.origin.x += mFrameMetrics.left - 1;
    frame.origin.y += mFrameMetrics.top;
    frame.width -= double(mFrameMetrics.left) + mFrameMetrics.right - mWhiteSpace.left - mWhiteSpace.right;
    frame.height -= double(mFrameMetrics.top) + mFrameMetrics.bottom - mWhiteSpace.top - mWhiteSpace.bottom;
    frame.width = std::max(0.0, frame.width);
    frame.height = std::max(0.0, frame.height);
}

void CEditString::UpdateWidgetColors()
{
    FieldColors const colors = ColorsOf(*this);
    if (mTextView) {
        ApplyFieldColors(*mTextView, colors);
        mTextView->setNeedsDisplay(true);
    } else if (mField) {
        ApplyFieldColors(*mField, colors);
        mField->setNeedsDisplay(true);
    }
    // The selection's colours are set on the window's field editor and not on this field's own
    // view, so whichever field updates its colours last decides them for that editor.
    if (CWindow* const window = GetWindow())
        ApplySelectionColors(*window->GetFieldEditor(nullptr, false), colors);
}

void CEditString::SetOptionBits(unsigned int bits, bool on)
{
    mOptions.Set(on ? mOptions.Get() | bits : mOptions.Get() & ~bits);
}

void CEditString::SendCode(int code)
{
    // A field left with the default ID sends none of its value messages. The validate callback
    // does not depend on the ID, and Entered still runs it.
    if (ID() == CObjID())
        return;
    SendValue(CValueMessage(this, ID(), code));
}

bool CEditString::MayAlert() const
{
    // The answer is handed to the validate callback, so that a field that is hidden, disabled,
    // inactive, in a background process or on its way out is not one that puts up an alert.
    CProcess* const process = CProcess::Get();
    return process && process->IsFrontProcess() && IsVisible() && IsAble() && IsActive() && !IsLeavingUse();
}

// -- Text and selection

CString CEditString::GetString() const { return FromUnits(NativeText()); }

void CEditString::SetString(CString const& text, bool localise, bool)
{
    CString shown = text;
    if (localise)
        shown.ConvertYarlet();
    // Setting the text already shown does nothing at all, so the selection stays and nothing is
    // redrawn. The comparison comes after the conversion, because the converted text is what the
    // view would get.
    if (shown.Equals(GetString()))
        return;
    // Remembers which of the two bits were already on, since this may run inside Entered or
    // another silent change. Both are set for the change, both are cleared after it, and the
    // remembered ones are put back. If only kNoChangeMessages was on before, only that one is on
    // afterwards.
    unsigned int const saved = mOptions.Get() & (kNoChangeMessages | kEntryInProgress);
    // While these are on, a change the native view reports sends no kTextChanged, and Entered
    // returns at once. Text set by the program is thus not taken for the user's typing.
    SetOptionBits(kNoChangeMessages | kEntryInProgress, true);
    int start = 0;
    int end = 0;
    GetSelection(start, end);
    SetNativeText(Units(shown));
    // A selected range is put back by character and cut to the new length: 2 to 6 becomes 2 to 4
    // when the new text has four characters.
    SetSelection(start, end);
    SetOptionBits(kNoChangeMessages | kEntryInProgress, false);
    SetOptionBits(saved, true);
}

bool CEditString::CanFitMoreCharacters() const
{
    // A maximum of zero or less means no limit.
    if (mMaxCharacters <= 0)
        return true;
    int start = 0;
    int end = 0;
    GetSelection(start, end);
    // Selected characters count as free, because typing replaces them. With a maximum of 10 and
    // ten characters in the field, three selected leave 7, so there is room. With none selected,
    // 10 is not below 10 and there is none.
    int const left = std::max(0, StringLength() - (end - start));
    return left < mMaxCharacters;
}

void CEditString::GetSelection(int& start, int& end) const
{
    // The native range is in UTF-16 units and callers work in characters, so each end is counted
    // through the current text. Positions become stale once the text changes.
    std::size_t from = 0;
    std::size_t to = 0;
    GetNativeSelection(from, to);
    std::u16string const units = NativeText();
    start = CharacterOf(units, from);
    end = CharacterOf(units, to);
}

void CEditString::SetSelection(int start, int end)
{
    std::u16string const units = NativeText();
    if (start == end) {
        SetNativeSelection(0, 0);
        return;
    }
    // Both ends are held inside the text, and the end is also kept from falling before the start.
    // In ten characters, 3 to 100 becomes 3 to 10, and 5 to 2 becomes the empty range at 5.
    int const length = CharacterOf(units, units.size());
    int const from = std::clamp(start, 0, length);
    int const to = std::clamp(end, from, length);
    SetNativeSelection(UnitOf(units, from), UnitOf(units, to));
}

bool CEditString::HasSelection() const
{
    int start = 0;
    int end = 0;
    GetSelection(start, end);
    return start != end;
}

// -- Clipboard and undo

void CEditString::DoUndo()
{
    if (Has(kReadOnly))
        return;
    if (mTextView)
        mTextView->undo();
    else if (mField)
        mField->undo();
}

void CEditString::DoCut()
{
    if (Has(kReadOnly) || !HasSelection())
        return;
    // The copy has to come first, as it reads the selection that the next line removes.
    DoCopy();
    ReplaceSelection(CString());
}

void CEditString::DoCopy()
{
    // A password field puts nothing on the pasteboard from here.
    if (!HasSelection() || Has(kPassword))
        return;
    int start = 0;
    int end = 0;
    GetSelection(start, end);
    // Takes a start and a count, both in characters: a selection of 2 to 5 copies three characters
    // from position 2.
    CString const selected(GetString(), static_cast<unsigned int>(start), static_cast<unsigned int>(end - start));
    plat::ui::Pasteboard& pasteboard = plat::ui::Pasteboard::withName(plat::ui::kGeneralPboard);
    // The type is declared before the data is written, as the pasteboard takes data for the types
    // its current owner has declared.
    pasteboard.declareTypes({plat::ui::kStringPboardType});
    pasteboard.setString(selected.AsUTF8(), plat::ui::kStringPboardType);
}

void CEditString::DoPaste()
{
    if (Has(kReadOnly))
        return;
    std::string text = plat::ui::Pasteboard::withName(plat::ui::kGeneralPboard)
                           .stringForType(plat::ui::kStringPboardType)
                           .value_or(std::string());
    // A single-line field takes the lines run together.
    if (!Has(kMultiLine))
        std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    CString pasted;
    pasted.AssignUTF8(reinterpret_cast<unsigned char const*>(text.data()), static_cast<unsigned int>(text.size()));
    if (mMaxCharacters > 0) {
        int start = 0;
        int end = 0;
        GetSelection(start, end);
        // The selection is about to be replaced, so its characters count as room. With a maximum
        // of 10, eight characters and three of them selected, the room is 10 - (8 - 3) = 5. A
        // paste of seven then keeps its first five and beeps.
        int const room = std::max(0, mMaxCharacters - std::max(0, StringLength() - (end - start)));
        if (static_cast<int>(pasted.Count()) > room) {
            pasted = CString(pasted, 0u, static_cast<unsigned int>(room));
            Beep();
        }
    }
    ReplaceSelection(pasted);
}

void CEditString::DoClear()
{
    if (Has(kReadOnly) || !HasSelection())
        return;
    ReplaceSelection(CString());
}

// -- Menus and commands

bool CEditString::HandleMenu(CMenuMessage const& message)
{
    // The field answers for the edit menu only while it is being edited. For most items it knows,
    // it returns true even when it does not enable them, which ends the search here and leaves the
    // item as it was.
    if (!IsEditable())
        return CSystemControl::HandleMenu(message);
    CObjID const id = message.ID();
    bool const readOnly = Has(kReadOnly);
    if (id == kMenu_Edit || id == kCmnd_SelectAll) {
        message.SetEnabled(true);
    } else if (id == kCmnd_Undo) {
        if (CanUndo())
            message.SetEnabled(true);
    } else if (id == kCmnd_Redo) {
        if (!CanUndo())
            return CSystemControl::HandleMenu(message);
        message.SetEnabled(false);
    } else if (id == kCmnd_Copy) {
        if (HasSelection())
            message.SetEnabled(true);
    } else if (id == kCmnd_Cut || id == kCmnd_Clear) {
        if (HasSelection() && !readOnly)
            message.SetEnabled(true);
    } else if (id == kCmnd_Paste) {
        if (CanPaste())
            message.SetEnabled(true);
    } else {
        return CSystemControl::HandleMenu(message);
    }
    return true;
}

bool CEditString::HandleCommand(CCommandMessage const& message)
{
    if (!IsEditable())
        return CSystemControl::HandleCommand(message);
    // Undo with nothing to undo goes on to the base class. The other edit commands are taken even
    // if they turn out to do nothing, because the methods they call test the selection and
    // read-only state themselves. Cut in a read-only field is one such case.
    CObjID const id = message.ID();
    if (id == kCmnd_Undo && CanUndo())
        DoUndo();
    else if (id == kCmnd_Cut)
        DoCut();
    else if (id == kCmnd_Copy)
        DoCopy();
    else if (id == kCmnd_Paste)
        DoPaste();
    else if (id == kCmnd_Clear)
        DoClear();
    else if (id == kCmnd_SelectAll)
        SelectAll();
    else
        return CSystemControl::HandleCommand(message);
    return true;
}

// -- Editing state

void CEditString::SetEditable(bool editable)
{
    if (editable && !IsEditable()) {
        // The bit is set before the focus moves, so a further request to start editing that comes
        // in during the move finds the field already editing and does nothing.
        SetOptionBits(kEditing, true);
        // The field that had the keyboard ends its entry as it gives it
        // up, whose handler may close the window, and this field with it.
        CLifeline::CWatch const field = Watch();
        StartEdit();
        if (!field.Alive())
            return;
        // The field edited before kept the keyboard (it refused its entry):
        // this one does not edit after all, and the focus goes back to it.
        if (!IsEditable() || NativeRefusedFocus()) {
            SetOptionBits(kEditing, false);
            if (CEditString* const keeper = FieldOfResponder(GetOSWindowOfPane()->firstResponder()))
                keeper->BecomeBullseye(true);
            return;
        }
        // The size is settled and the timer started before the message goes out. DoEditOn comes
        // last because its handler may destroy the field, and nothing of the field may be touched
        // after that.
        SyncAutoGrow();
        StartTicking();
        DoEditOn();
    } else if (!editable && IsEditable()) {
        // The native view ends its editing first, as the platform's does
        // when the focus moves: it asks for the entry (Entered) and, when
        // the field refuses it, takes the focus back and stays edited. The
        // entry's handler may close the window, and this field with it: the
        // window's answer is false then, and nothing of it is touched.
        plat::ui::Window* const native = GetOSWindowOfPane();
        if (native && NativeResponder() && native->firstResponder() == NativeResponder()
            && !native->makeFirstResponder(nullptr))
            return;
        SetOptionBits(kEditing, false);
        StopTicking();
        // Writes the text back through its conversion. SetString does nothing when the conversion
        // leaves the text as it was, and sends no change message when it does not.
        SetString(GetString(), true, false);
        DoEditOff();
    }
}

CEditString* CEditString::FieldOfResponder(plat::ui::Responder* responder)
{
    // A null responder fails all three casts and gives null, as does a view that belongs to no
    // field of this kind.
    if (auto* const plain = dynamic_cast<STRAVELLCocoaEditString*>(responder))
        return plain->GetDravonEdit();
    if (auto* const secure = dynamic_cast<STRAVELLCocoaSecureEditString*>(responder))
        return secure->GetDravonEdit();
    if (auto* const text = dynamic_cast<STRAVELLCocoaTextView*>(responder))
        return text->GetDravonEdit();
    return nullptr;
}

bool CEditString::NativeRefusedFocus() const
{
    plat::ui::Window* const native = GetOSWindowOfPane();
    plat::ui::Responder* const first = native ? native->firstResponder() : nullptr;
    // The focus counts as refused only when some other view holds it. A window with no first
    // responder, or with its content view as one, has nobody keeping the keyboard, so editing may
    // go ahead.
    return first && NativeResponder() && first != NativeResponder() && first != native->contentView();
}

void CEditString::StartEdit()
{
    plat::ui::Window* const native = GetOSWindowOfPane();
    plat::ui::Responder* const responder = NativeResponder();
    // The view must already be in this window, and a view that has the focus is left alone so that
    // its editing is not started afresh.
    if (native && responder && responder->responderWindow() == native && native->firstResponder() != responder)
        native->makeFirstResponder(responder);
}

void CEditString::SetAlignment(ETextAlign align)
{
    // Only the shown alignment changes. MacEditRects works from mAlign, which is left as it was.
    mShownAlign = align;
    if (mField)
        mField->setAlignment(PlatformAlignment(align));
}

void CEditString::DoEditOn() { SendCode(kEditBegan); }

void CEditString::Bullseye_Activate()
{
    // In an inactive window the focus alone does not start editing. DoActivate does it later, if
    // the field still has the focus then.
    if (!IsActive())
        return;
    // Its entry begun is reported, whose handler may close the window.
    CLifeline::CWatch const field = Watch();
    SetEditable(true);
    if (field.Alive())
        BullseyeSelect();
}

void CEditString::Bullseye_Deactivate()
{
    // Leaving ends the entry, whose handler may close the window.
    CLifeline::CWatch const field = Watch();
    // The entry ends before the base class hears that the focus is gone, and only if the field
    // outlives it is the base class called at all.
    SetEditable(false);
    if (!field.Alive())
        return;
    CSystemControl::Bullseye_Deactivate();
    // Draw picks the border's colour by the focus, so the pane is redrawn to lose the focus
    // colour.
    if (!IsUsingLegacyUIUpdatePath())
        InvalidateView();
}

void CEditString::DoEnable()
{
    CSystemControl::DoEnable();
    // DoActivate makes the matching test. Editing needs the field active, enabled and focused, so
    // whichever of the two changes comes last is the one that starts it.
    if (IsActive() && IsBullseye())
        SetEditable(true);
}

void CEditString::DoDisable()
{
    // Ending goes in the reverse order of DoEnable: the entry is finished first and the base class
    // follows.
    SetEditable(false);
    CSystemControl::DoDisable();
}

void CEditString::DoActivate()
{
    CSystemControl::DoActivate();
    if (IsAble() && IsBullseye())
        SetEditable(true);
}

void CEditString::DoDeactivate()
{
    SetEditable(false);
    CSystemControl::DoDeactivate();
}

void CEditString::Changed()
{
    if (!Has(kNoChangeMessages))
        SendCode(kTextChanged);
}

void CEditString::TextChanged()
{
    // The field takes its new size before the change is reported, so a handler that looks at the
    // field sees the size that fits the new text.
    SyncAutoGrow();
    Changed();
}

bool CEditString::Entered()
{
    // A handler that moves the focus while an entry is being reported brings control back here.
    // Answering true at once lets the focus go, and stops the same entry from being validated and
    // reported twice.
    if (Has(kEntryInProgress))
        return true;
    // The earlier state is kept and put back, not simply cleared, because an outer caller may have
    // silenced the changes already.
    bool const noChange = Has(kNoChangeMessages);
    SetOptionBits(kNoChangeMessages, true);
    bool accepted = true;
    // Without a callback the entry is accepted. With one, kEntryDone is sent only if it accepts,
    // and a refusal is returned to the caller so that the focus can stay.
    bool const stands = ReportEntry([this, &accepted] {
        if (mValidate)
            accepted = mValidate(*this, mValidateData, MayAlert());
        if (accepted)
            SendCode(kEntryDone);
    });
    // The field no longer exists here, so no member may be touched. The answer is true, as nothing
    // is left to hold the focus, and callers have to check for themselves whether the field still
    // stands.
    if (!stands)
        return true;
    SetOptionBits(kNoChangeMessages, noChange);
    return accepted;
}

bool CEditString::ReportEntry(std::function<void()> const& report)
{
    // The watch is a local made before the report, so it can still be asked when the report has
    // destroyed the field. The bit is cleared only if the field stands, and a false result tells
    // the caller that it does not.
    CLifeline::CWatch const field = Watch();
    SetOptionBits(kEntryInProgress, true);
    report();
    if (!field.Alive())
        return false;
    SetOptionBits(kEntryInProgress, false);
    return true;
}

bool CEditString::SendEnteredCommand()
{
    // The result says whether anyone took the command. PreprocessKey passes the Return or Enter
    // key on when nobody did, and a field without an ID therefore always lets it go on.
    if (ID() == CObjID())
        return false;
    return SendCommand(CCommandMessage(this, ID()));
}

void CEditString::EndEditing(bool accepted)
{
    if (!accepted)
        SendEnteredCommand();
}

void CEditString::SetValidateCallback(ValidateProc callback, void* data)
{
    // The data pointer is handed back to the callback as it is, so it has to stay valid for as
    // long as the callback is set. A null callback accepts every entry.
    mValidate = callback;
    mValidateData = data;
}

void CEditString::SetAutoGrow(bool on)
{
    // Turning it on fits the field at once. Turning it off leaves the field at the size it has.
    SetOptionBits(kAutoGrow, on);
    SyncAutoGrow();
}

void CEditString::SetAutoGrowOptions(EPos anchor, int minWidth, int maxWidth, int minLines, int maxLines)
{
    // The limits are stored as given and corrected only where SyncAutoGrow uses them, so a minimum
    // width of 0 is kept as 0 but works as 3.
    mGrowAnchor = anchor;
    mMinGrowWidth = minWidth;
    mMaxGrowWidth = maxWidth;
    mMinGrowLines = minLines;
    mMaxGrowLines = maxLines;
    SyncAutoGrow();
}

// -- Keys

bool CEditString::IsPassKey(CKeyboardMessage const& message) const
{
    // A pass key is offered to the owners and not typed. Arrow and function keys are recognised at
    // the key-down, whereas Tab, Enter, Return and Escape count only in the character message. A
    // key-up is not a pass key.
    CKeyboardKey const& key = message.Key();
    unsigned int const options = mOptions.Get();
    auto const on = [options](unsigned int bit) { return (options & bit) != 0; };
    bool const arrows = (key.IsHorizontalArrowKey() && on(kIgnoreXArrows)) ||
                        (key.IsVerticalArrowKey() && on(kIgnoreYArrows));
    CObjID const kind = message.ID();
    if (kind == kMsg_KeyDown)
        return arrows || (key.IsFunctionKey() && on(kIgnoreFKeys));
    if (kind != kMsg_KeyChar)
        return false;
    unsigned int const c = key.Character();
    if (c == kCharTab && on(kIgnoreTab))
        return true;
    // Control-C types the same character, 3, as the Enter key, so the key code is what tells them
    // apart.
    if (c == kCharEnter && key.KeyCode() != kCodeCtrlC && on(kIgnoreEnter))
        return true;
    if (c == kCharReturn && on(kIgnoreReturn))
        return true;
    if (key.IsCancelChar(message.Modifiers()) && on(kIgnoreEscape))
        return true;
    if (arrows)
        return true;
    return on(kIgnoreInvalid) && !IsValidKey(message);
}

EEditKey EditKeyOf(CKeyboardMessage const& message, bool functionKeys)
{
    CKeyboardMod const command(CKeyboardMod::kCommand);
    if (message.MatchesKeyCommand(kKeyX, command, true))
        return EEditKey::kCut;
    if (message.MatchesKeyCommand(kKeyC, command, true))
        return EEditKey::kCopy;
    if (message.MatchesKeyCommand(kKeyV, command, true))
        return EEditKey::kPaste;
    if (message.MatchesKeyCommand(kKeyA, command, true))
        return EEditKey::kSelectAll;
    // The function keys act on the key-down alone, so the character and key-up messages of the
    // same press do not run the command again.
    if (message.ID() != kMsg_KeyDown || !functionKeys)
        return EEditKey::kNone;
    switch (message.Key().KeyCode()) {
    case kCodeF2:
        return EEditKey::kCut;
    case kCodeF3:
        return EEditKey::kCopy;
    case kCodeF4:
        return EEditKey::kPaste;
    default:
        return EEditKey::kNone;
    }
}

bool CEditString::PreprocessKey(CKeyboardMessage const& message, bool& pass)
{
    // The result says whether the key was used here, and pass says whether the owners are to be
    // offered it as well. True without pass ends the key, true with pass sends it on, and false
    // leaves it to be handled as typing.
    pass = false;
    if (RunEditKey(*this, EditKeyOf(message, !Has(kIgnoreFKeys))))
        return true;
    CKeyboardKey const& key = message.Key();
    // Return and Enter take the character message only: the key-down and
    // key-up of the same press must not complete the entry again.
    if (message.ID() == kMsg_KeyChar && (key.Character() == kCharReturn || key.Character() == kCharEnter)) {
        // In a multi-line field Return is text and breaks the line, unless the field was made to
        // treat it as Enter.
        if (key.Character() == kCharReturn && Has(kMultiLine) && !Has(kReturnIsEnter))
            return false;
        if (key.Character() == kCharEnter && key.KeyCode() == kCodeCtrlC)
            return false;
        // The entry's messages may close the window, and this field with it:
        // the key was used then, and goes no further.
        CLifeline::CWatch const field = Watch();
        // Entered also answers true when its messages destroyed the field, so the watch must be
        // asked before SendEnteredCommand uses a member. That command may close the window too, so
        // the watch is asked again before the key is passed on. A refused entry uses up the key.
        if (Entered() && field.Alive())
            pass = !SendEnteredCommand() && field.Alive();
        return true;
    }
    return false;
}

bool CEditString::PassKeyOn(CKeyboardMessage const& message)
{
    // Starts at CView's own handling and then tries the owner. False means nobody took the key,
    // which HandleRawKey uses to try a command key again as a character.
    if (CView::HandleKeyboard(message))
        return true;
    CMessenger* const supervisor = GetOwner();
    return supervisor && supervisor->ReceiveKeyboard(message);
}

int CEditString::HandleEditStringEvent(THandlerInfo& info)
{
    int status = kNotHandled;
    // Cleared only by the last statement of the handler. If an exception is caught on the way,
    // this stays true and the event is reported as used.
    bool threw = true;
    RunReported([&] {
        plat::ui::Event const* const event = info.event.get();
        using plat::ui::EventType;
        // A missing event is treated as one of no special kind and goes to the default handler.
        switch (event ? event->type : EventType::ApplicationDefined) {
        case EventType::LeftMouseDown:
        case EventType::RightMouseDown:
        case EventType::OtherMouseDown:
            status = HandleMouseDown(info);
            break;
        case EventType::KeyDown:
            // Typing puts the tip away, in a field as anywhere.
            CTip::TipEvent(event, CTip::kEventClassKeyboard,
                           event->isARepeat ? CTip::kEventRawKeyRepeat : CTip::kEventRawKeyDown);
            status = event->isARepeat ? HandleRawKeyRepeat(info) : HandleRawKeyDown(info);
            break;
        case EventType::KeyUp:
            status = HandleRawKeyUp(info);
            break;
        case EventType::FlagsChanged:
            status = HandleRawKeyModifiersChanged(info);
            break;
        default:
            status = HandleDefaultEvent(info);
            break;
        }
        threw = false;
    });
    // An event whose handling failed is spent: the platform does not also
    // act on it.
    return threw ? 0 : status;
}

int CEditString::HandleMouseDown(THandlerInfo& info)
{
    // Only a field the press gave the focus hears it: where the focus
    // refused to move, the press does nothing more.
    if (info.event && info.event->type == plat::ui::EventType::LeftMouseDown && IsBullseye())
        HandleControlClick(info);
    // The result of the click handling is not used: the press goes on to the native view, which
    // places the caret or selects.
    return HandleDefaultEvent(info);
}

int CEditString::HandleRawKey(THandlerInfo& info)
{
    if (!IsEditable() || !info.event)
        return kNotHandled;
    CKeyboardMessage const message(*info.event);
    // A plain letter is neither a pass key nor an edit command, so its key-down goes on to be
    // judged as a character, and its key-up is left to the platform. A pass key skips that and
    // goes straight to the owners.
    bool pass = IsPassKey(message);
    bool commandKey = false;
    if (!pass) {
        bool const handled = PreprocessKey(message, pass);
        if (handled && !pass)
            return 0;
        if (!handled) {
            bool const space = message.Key().KeyCode() == kCodeSpace;
            // Space with the Command key is treated like an ordinary key here and is not offered
            // to the owners as a command at this point.
            if (!(IsCommand(message) && !space))
                return message.ID() == kMsg_KeyDown ? HandleTextInputUnicodeForKeyEvent(info) : kNotHandled;
            commandKey = true;
        }
    }
    // A command key that nobody takes as a key press goes on as the
    // character it types, as the window offers its own keys: Command-period
    // cancels only as a character. The key's handlers may close the window,
    // and this field with it: the key goes no further then.
    CLifeline::CWatch const field = Watch();
    if (!PassKeyOn(message) && field.Alive() && commandKey && message.ID() == kMsg_KeyDown)
        return HandleTextInputUnicodeForKeyEvent(info);
    return 0;
}

int CEditString::HandleTextInputUnicodeForKeyEvent(THandlerInfo& info)
{
    if (!IsEditable() || !info.event)
        return kNotHandled;
    CKeyboardMessage message(*info.event);
    // The message is made from the same key press but labelled as a character, so that the tests
    // for Return, Enter, Tab and Escape, which look only at characters, now apply.
    message.SetID(kMsg_KeyChar);
    if (IsPassKey(message)) {
        PassKeyOn(message);
        return 0;
    }
    bool pass = false;
    if (PreprocessKey(message, pass)) {
        if (pass)
            PassKeyOn(message);
        return 0;
    }
    // A command key is never typed. It is offered to the owners and is used up whether or not
    // anyone takes it.
    if (IsCommand(message)) {
        PassKeyOn(message);
        return 0;
    }
    // Control characters are let through even when the field is full, so deleting still works at
    // the maximum length. Any other character must be valid and have room, or it is dropped with a
    // beep.
    if (IsValidKey(message) && (message.Key().IsControlChar() || CanFitMoreCharacters()))
        return kNotHandled;
    Beep();
    return 0;
}

int CEditString::HandleTextInputUpdateActiveInputArea(THandlerInfo& info)
{
    if (IsEditable()) {
        SyncAutoGrow();
        Changed();
    }
    return HandleDefaultEvent(info);
}

int CEditString::HandleDefaultEvent(THandlerInfo&) { return kNotHandled; }

// -- Auto-grow

void CEditString::SyncAutoGrow()
{
    // The minimum is at least 3 wide and 1 line high, and each maximum is raised to its minimum,
    // because std::clamp needs them in order. A minimum width of 50 with a maximum of 20 works as
    // 50 for both.
    int const minWidth = std::max(mMinGrowWidth, 3);
    int const maxWidth = std::max(mMaxGrowWidth, minWidth);
    int const minLines = std::max(mMinGrowLines, 1);
    int const maxLines = std::max(mMaxGrowLines, minLines);
    if (!DoesAutoGrow() || Has(kGrowing))
        return;
    CView* const parent = GetParent();
    CSystemPort* const port = GetPort();
    if (!parent || !port)
        return;
    // Setting the enclosure may lead back to this method, and the bit makes the inner call return
    // at once. From here to the end there must be no early return, since a bit left on would stop
    // the field from growing again.
    SetOptionBits(kGrowing, true);
    CRectL limit;
    parent->GetView(limit);
    CFont const font = GetFont();

    CString const text = GetString();
    int textWidth = minWidth;
    // The text is measured with one space added, so the field is slightly wider than what it
    // holds. An empty field takes the minimum width.
    if (!text.IsEmpty()) {
        CString measured = text;
        measured.Append(" ");
        textWidth = port->StringWidth(measured, font, 0);
    }
    textWidth = std::clamp(textWidth, minWidth, maxWidth);
    // The width is the text plus frame and white space on both sides. A text of 60 with metrics of
    // 3 on each side makes 66, and a scrolling multi-line field adds 14 for its scroller, making
    // 80.
    int width = Sum(Sum(textWidth, mFrameMetrics.left), mFrameMetrics.right);
    if ((mOptions.Get() & (kMultiLine | kScrolling)) == (kMultiLine | kScrolling))
        width = Sum(width, kScrollBarThickness - 1);

    int const anchor = static_cast<int>(mGrowAnchor);
    // Anchors 0 to 8 number a grid of three by three, row by row. Anchor 5 gives column 2 and row
    // 1, so the right edge and the vertical middle stay in place. A value outside the grid counts
    // as 0, the top left.
    int const column = anchor >= 0 && anchor <= 8 ? anchor % 3 : 0;
    int const row = anchor >= 0 && anchor <= 8 ? anchor / 3 : 0;

    CRectL frame;
    GetEnclosureView(frame);
    if (frame.right - frame.left != width) {
        Resize(frame.left, frame.right, width, column);
        // The field is moved inside the parent first and cut only if it is still too large, so
        // growing near an edge pushes it back the other way.
        MoveInto(frame.left, frame.right, limit.left, limit.right);
        MoveInto(frame.top, frame.bottom, limit.top, limit.bottom);
        SetEnclosureView(frame);
    }

    if (Has(kMultiLine)) {
        // The line fragments of the text laid out at the text's width by the
        // platform's layout, as the field editor lays it out.
        plat::ui::TextView layout(plat::ui::Rect{});
        layout.setFont(font.GetData().typeface);
        std::u16string const units = NativeText();
        layout.setString(units);
        // The count is capped before the cast so that it fits an int, and the width is at least 1.
        // A layout with no lines still counts as one.
        int lines = static_cast<int>(std::min<std::size_t>(layout.lineFragmentCount(std::max(textWidth, 1)), INT32_MAX));
        if (lines == 0)
            lines = 1;
        // A text that ends with a line break has an empty last line on which typing goes on. Where
        // the layout counts one fragment, the field is sized for two.
        if (!units.empty() && units.back() == u'\n')
            ++lines;
        lines = std::clamp(lines, minLines, maxLines);
        CFontMetrics metrics;
        port->FontMetrics(font, metrics);
        // Three lines of 16 with metrics of 3 above and below make 48 + 6 = 54.
        int const height = Sum(Sum(std::int64_t(lines) * LineHeight(metrics), mFrameMetrics.top), mFrameMetrics.bottom);
        // The frame is read again because the width step above may have moved or resized the
        // field.
        GetEnclosureView(frame);
        if (frame.bottom - frame.top != height) {
            Resize(frame.top, frame.bottom, height, row);
            MoveInto(frame.top, frame.bottom, limit.top, limit.bottom);
            MoveInto(frame.left, frame.right, limit.left, limit.right);
            SetEnclosureView(frame);
        }
    }
    SetOptionBits(kGrowing, false);
}

// -- Drawing and sizes

bool CEditString::GetTextColors(CColor& text, CColor& background, CColor& selection) const
{
    // Without drawing tools the three colours are left as the caller set them, and the answer is
    // still true.
    CDrawTools* const tools = CDrawTools::Get(true);
    if (!tools)
        return true;
    bool const live = IsActive() && IsEnabled() && IsAble();
    text = live ? tools->Color_ButtonText() : tools->Color_3DTextDisabled();
    background = live ? tools->Color_DropDownFill() : tools->Color_DropDownDisabledFill();
    selection = tools->Color_TextSelectedBackground();
    return true;
}

void CEditString::Draw(CViewState const& state)
{
    CSystemPort* const port = state.GetPort();
    CDrawTools* const tools = CDrawTools::Get(true);
    if (!port || !tools) {
        CSystemControl::Draw(state);
        return;
    }
    CRectL bounds;
    GetBounds(bounds);
    bool const live = IsEnabled() && IsActive() && IsAble();
    if (IsFramed()) {
        CBrush const ring(live ? tools->Color_DropDownFill() : tools->Color_DropDownDisabledFill(), kDrawMode_Normal);
        // The ring is three wide and is painted as four strips around this inner rectangle, so the
        // middle is left to the native view. For bounds of 0, 0, 100, 20 it is 3, 3, 97, 17. The
        // corners belong to the top and bottom strips, so no part is filled twice.
        CRectL const inner(Sum(bounds.left, 3), Sum(bounds.top, 3), Sum(bounds.right, -3), Sum(bounds.bottom, -3));
        port->FillRect(CRectL(bounds.left, bounds.top, bounds.right, inner.top), ring);
        port->FillRect(CRectL(bounds.left, inner.bottom, bounds.right, bounds.bottom), ring);
        port->FillRect(CRectL(bounds.left, inner.top, inner.left, inner.bottom), ring);
        port->FillRect(CRectL(inner.right, inner.top, bounds.right, inner.bottom), ring);
        CColor const border = IsBullseye() && live ? tools->Color_3DSelect()
                              : live               ? tools->Color_DropDownBorder()
                                                   : tools->Color_DropDownDisabledBorder();
        // The border is one pixel wide and lies on the outer edge of the ring, so it has to be
        // painted after the ring's fill or it would be covered.
        CBrush const line(border, kDrawMode_Normal);
        port->FillRect(CRectL(bounds.left, bounds.top, bounds.right, Sum(bounds.top, 1)), line);
        port->FillRect(CRectL(bounds.left, Sum(bounds.bottom, -1), bounds.right, bounds.bottom), line);
        port->FillRect(CRectL(bounds.left, bounds.top, Sum(bounds.left, 1), bounds.bottom), line);
        port->FillRect(CRectL(Sum(bounds.right, -1), bounds.top, bounds.right, bounds.bottom), line);
    }
    CSystemControl::Draw(state);
}

CBrush CEditString::GetEraser(CPointL* origin) const
{
    CDrawTools* const tools = CDrawTools::Get(true);
    if (!tools)
        return CSystemControl::GetEraser(origin);
    if (origin)
        *origin = CPointL(0, 0);
    return tools->Brush_3DContent();
}

// The smallest size is the one that shows two digits in the current font.
CPointL CEditString::GetMinSize() const { return SizeFor(CString("00")); }

CPointL CEditString::GetDefaultSize() const { return SizeFor(GetString()); }

CPointL CEditString::SizeFor(CString const& text) const
{
    CSystemPort* const port = GetPort();
    if (!port)
        return CPointL(0, 0);
    CFontMetrics metrics;
    port->FontMetrics(GetFont(), metrics);
    bool const framed = IsFramed();
    // For a text 40 wide in a framed field with a line height of 16, the width is 40 + 4 + 4 = 48
    // and the height is 16 + 3 + 2 = 21. Without a port nothing can be measured, and the size is 0
    // by 0.
    int const width = Sum(port->StringWidth(text, GetFont(), 0), 4 + (framed ? 4 : 0));
    int const height = Sum(LineHeight(metrics), 3 + (framed ? 2 : 0));
    return CPointL(width, height);
}

int CEditString::DefaultHeight(CFontMetrics const& metrics, int lines, bool framed)
{
    // Adds the same margins as SizeFor does, so for one line the two heights agree. Two framed
    // lines of 16 come to 32 + 5 = 37.
    return Sum(std::int64_t(lines) * LineHeight(metrics), (framed ? 2 : 0) + 3);
}

int CEditString::CalcDefaultWidth(CExpressView& layout, CSystemPort& port, CFont const& font,
                                  CFontMetrics const& metrics, CRectL const& frame, CRectL const& whiteSpace)
{
    int const zero = port.StringWidth(CString("0"), font, 0);
    // The widest request wins, and the text is never narrower than one zero. With a zero 7 wide,
    // 10 digits ask for 70. With a widest character of 12, 8 characters ask for 96. A frame of 2
    // and white space of 1 on each side, plus 2, then make 104.
    std::int64_t width = std::max(LyxaTextWidth(layout, 0), zero);
    int const digits = LyxaTextDigits(layout, 0);
    if (digits >= 1)
        width = std::max<std::int64_t>(width, std::int64_t(zero) * digits);
    int const characters = LyxaTextCharacters(layout, 0);
    if (characters >= 1)
        width = std::max<std::int64_t>(width, std::int64_t(metrics.maxAdvance) * characters);
    width += std::int64_t(frame.left) + frame.right + whiteSpace.left + whiteSpace.right + 2;
    return Sum(width, 0);
}

int CEditString::CalcDefaultHeight(CExpressView& layout, CFontMetrics const& metrics, CRectL const& frame,
                                   CRectL const& whiteSpace)
{
    std::int64_t const lines = std::max(LyxaTextLines(layout, 1), 1);
    return Sum(lines * LineHeight(metrics) + frame.top + frame.bottom + whiteSpace.top + whiteSpace.bottom, 0);
}

void CEditString::MacEditRects(CRectL& text, CRectL& view) const
{
    GetView(view);
    view = CRectL(Sum(view.left, mFrameMetrics.left), Sum(view.top, mFrameMetrics.top),
                  Sum(view.right, -std::int64_t(mFrameMetrics.right)),
                  Sum(view.bottom, -std::int64_t(mFrameMetrics.bottom)));
    text = view;
    if (Has(kMultiLine))
        return;
    int const width = view.right - view.left;
    // A single-line field gets a text rectangle wider than its view by seven eighths, on the side
    // away from its alignment. A view 80 wide gets 70 more, on the left for right-aligned text, or
    // 35 on each side for centred text. Subtracting the half keeps the total exact when the amount
    // is odd. A multi-line field keeps to the view.
    int const widen = width - width / 8;
    if (mAlign == kAlign_Right)
        text.left = Sum(text.left, -std::int64_t(widen));
    else if (mAlign == kAlign_Center) {
        text.left = Sum(text.left, -std::int64_t(widen / 2));
        text.right = Sum(text.right, widen - widen / 2);
    } else
        text.right = Sum(text.right, widen);
}

unsigned int CEditString::MacEditAlign(ETextAlign align)
{
    switch (align) {
    case kAlign_Left:
        return 1;
    case kAlign_Center:
        return 4;
    case kAlign_Right:
        return 2;
    case kAlign_Full:
        return 8;
    default:
        return 0;
    }
}

void CEditString::SetFont(CFont const& font)
{
    plat::font::Font const* const typeface = font.GetData().typeface;
    if (mTextView)
        mTextView->setFont(typeface);
    else if (mField)
        mField->setFont(typeface);
    CSystemControl::SetFont(font);
}

void CEditString::AdjustView(CRectL const& frameDelta)
{
    // The call goes to CPane directly, because the native frames are placed here. A field without
    // a control has nothing to place yet.
    CPane::AdjustView(frameDelta);
    if (!GetControl())
        return;
    CRectL const rect = ControlRect();
    plat::ui::Rect const frame{{double(rect.left), double(rect.top)}, double(rect.Width()), double(rect.Height())};
    if (mScroll) {
        if (mClip)
            mClip->setFrame(frame);
        // The scroll view fills the clip view and is placed in its coordinates, so it starts at
        // 0,0 while the clip view carries the position in the window.
        mScroll->setFrame({{0, 0}, frame.width, frame.height});
        plat::ui::Rect const content = mScroll->contentFrame();
        // The text view takes the new content width but keeps its height if that is greater, so
        // text longer than the visible part is not cut off. The size limits are renewed before
        // sizeToFit, which works within them.
        mTextView->setFrame({{0, 0}, content.width, std::max(content.height, mTextView->frame().height)});
        mTextView->setMinSize({content.width, content.height});
        mTextView->setMaxSize({content.width, std::numeric_limits<float>::max()});
        // The text takes the height of its lines at the new width, and the
        // scroll stays within it.
        mTextView->sizeToFit();
        mScroll->scrollToOffset(mScroll->verticalOffset());
    } else if (mField) {
        mField->setFrame(frame);
    }
    ShowWhenSeen();
}

void CEditString::DestructPane()
{
    // The timer stops first, so that it does not call into a field that is being taken apart.
    StopTicking();
    // The casts give null for a null mField, so a second run, as from the destructor after an
    // earlier call, finds no native view to unbind.
    if (auto* const plain = dynamic_cast<STRAVELLCocoaEditString*>(mField))
        plain->unbind();
    if (auto* const secure = dynamic_cast<STRAVELLCocoaSecureEditString*>(mField))
        secure->unbind();
    if (mTextView)
        mTextView->unbind();
    // The clip view takes what it holds with it.
    if (std::shared_ptr<STRAVELLCocoaEditClipView> const clip = std::move(mClip)) {
        // The member is already empty and the local pointer keeps the clip view alive to the end
        // of this block. Its link to the pane is cut before it leaves the window, so nothing that
        // happens during the removal reaches the field through it.
        clip->bindPane(nullptr);
        clip->removeFromSuperview();
    }
    CSystemControl::DestructPane();
    // These are cleared only after the base class has finished. From then on the text reads as
    // empty and there is no native view to give the focus to.
    mField = nullptr;
    mScroll.reset();
    mTextView.reset();
}

} // namespace Dravon
