/*
 * Frames a scroll pane with up to two bars and a size box and carries scrolling both ways between
 * them. Construct makes the children before a pane has registered; SetScrollPaneID then stores the
 * pane's id and gives the bars their first real values. From there a moved bar arrives in
 * HandleValue and scrolls the pane, while a scrolled pane arrives in HandleOther and moves the
 * bars. Changes of size or range go through SynchronizeScrollBars, which also runs auto-hide. The
 * pane and the children are looked up by id at each use, so a missing one shows up as null.
 */
#include "views/CScroller.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "controls/CCustomScrollbar.h"
#include "controls/CScrollBar.h"
#include "core/CMessage.h"
#include "core/CNumber.h"
#include "core/CoordinateCast.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CScrollPane.h"
#include "views/CSizeBox.h"
#include "windows/CKeyboardMessage.h"

namespace Dravon {

CObjID const kID_ScrollerXBar("Dravon/Scroller/HorizontalBar");
CObjID const kID_ScrollerYBar("Dravon/Scroller/VerticalBar");
CObjID const kID_ScrollerSizeBox("Dravon/Scroller/SizeBox");

namespace {

CPaneBuilder<CScroller> gBuilder("CScroller");

// The keys the scroller takes (key numbers, not platform codes).
constexpr unsigned int kKeyHome = 132;
constexpr unsigned int kKeyEnd = 133;
constexpr unsigned int kKeyPageUp = 134;
constexpr unsigned int kKeyPageDown = 135;

// The bindings of the scroller's children: the horizontal bar follows the
// bottom edge and the width, the vertical bar the right edge and the
// height, the size box the bottom right corner.
constexpr unsigned int kXBarBinding = CView::kBind_Bottom | CView::kBind_XSizeable;
constexpr unsigned int kYBarBinding = CView::kBind_Right | CView::kBind_YSizeable;

// Layout values and gaps may be anything: geometry sums saturate.
int Sum(std::initializer_list<std::int64_t> terms)
{
    // The terms add up in 64 bits and just the total is clamped, so a large step in between does
    // no harm: 2147483647 + 10 - 20 gives 2147483637.
    std::int64_t sum = 0;
    for (std::int64_t const term : terms)
        sum += term;
    return SaturateToInt32(sum);
}

// With several bits in the mask, one of them set is enough. The corner tests below rely on this
// when they pass a bar and the size box together.
bool HasBit(CFlags<unsigned int> flags, unsigned int bit) { return (flags.Get() & bit) != 0; }

// The rectangles of the bars and the size box, from the content rectangle
// K inside the frame, the attributes and the gaps, for bars of thickness T
// overlapping by O.
struct BarRects {
    CRectL x;
    CRectL y;
    CRectL box;
};

BarRects CalcBarRects(CRectL const& k, CFlags<unsigned int> attributes, CRectL const& gaps, int t, int o)
{
    // The part of a bar that lies inside the content is d, and e is how far a bar stops short of
    // the far edge when the corner is taken. A thickness of 15 with an overlap of 1 gives d = 14
    // and e = 13.
    std::int64_t const d = std::int64_t(t) - o;
    std::int64_t const e = std::int64_t(t) - 2 * std::int64_t(o);
    BarRects rects;
    // The corner is left free for a vertical bar or for a size box alone. With k from 0 to 200, t
    // = 15 and o = 1, this bar ends at 187 and the vertical one starts at 186, so they share the
    // overlap of 1. With nothing in the corner it ends at 201, over the frame.
    int xRight = HasBit(attributes, kScroller_YBar | kScroller_SizeBox) ? Sum({k.right, -e}) : Sum({k.right, o});
    // A gap takes the overlap back as well, so that the bar ends exactly where the gap begins: in
    // the example above a gap of 20 gives 187 - 20 - 1 = 166, the left edge GetInterior reports
    // for that gap.
    if (gaps.right > 0)
        xRight = Sum({xRight, -std::int64_t(gaps.right), -std::int64_t(o)});
    rects.x = CRectL(gaps.left > 0 ? Sum({k.left, gaps.left}) : Sum({k.left, -o}), Sum({k.bottom, -d}), xRight,
                     Sum({k.bottom, o}));
    // The same rule as for the right end of the horizontal bar, turned to the vertical one.
    int yBottom = HasBit(attributes, kScroller_XBar | kScroller_SizeBox) ? Sum({k.bottom, -e}) : Sum({k.bottom, o});
    if (gaps.bottom > 0)
        yBottom = Sum({yBottom, -std::int64_t(gaps.bottom), -std::int64_t(o)});
    rects.y = CRectL(Sum({k.right, -d}), gaps.top > 0 ? Sum({k.top, gaps.top}) : Sum({k.top, -o}), Sum({k.right, o}),
                     yBottom);
    // The box is as wide and as high as a bar is thick, since d + o is t, and it overlaps the
    // frame and the bars' ends as the bars do.
    rects.box = CRectL(Sum({k.right, -d}), Sum({k.bottom, -d}), Sum({k.right, o}), Sum({k.bottom, o}));
    return rects;
}

// A bar of the style: drawn by the framework for the styles of their own,
// else the platform's.
CPane* MakeBar(CView& parent, CRectL const& frame, unsigned int binding, CObjID id, bool horizontal,
               EScrollbarStyle style)
{
    ESliderOrient const orient = horizontal ? kSlider_Horizontal : kSlider_Vertical;
    if (style != kScrollbarStyle_Default)
        return new CCustomScrollbar(parent, frame, 0, binding, id, style, orient, 0, 0, 0, 0, true);
    return new CScrollBar(parent, frame, 0, binding, id, orient, 0, 0, 0, 0);
}

} // namespace

CPaneBuilder<CScroller>* CScroller::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CScroller>::Build(CView& parent, CExpressView& view) { return new CScroller(parent, view); }

void CPaneBuilder<CScroller>::Measure(CContext& context, CExpressView& view)
{
    // The fallback values here are those of the layout constructor. Both must stay the same, or a
    // scroller is measured with other parts than it is built with.
    CFlags<unsigned int> const attributes = LyxaScrollerAttributes(view, kScroller_AllControls, 0, 0);
    EFrameStyle const style = CScroller::ScrollerFrameStyle(LyxaFrameStyle(view, kFrameEmpty), attributes);
    EScrollbarStyle const barStyle = LyxaScrollbarStyle(view, kScrollbarStyle_Default);
    int const t = CScroller::DefaultBarThickness(barStyle);
    int const d = Sum({t, -std::int64_t(CScroller::DefaultBarOverlap(barStyle))});
    int const length = CScroller::DefaultBarLength(barStyle);
    CRectL const gaps = LyxaScrollerGaps(view, CRectL());
    CRectL const insets = CFramePane::BandWidths(style, LyxaFrameSize(view, CRectL()));
    bool const xBar = HasBit(attributes, kScroller_XBar);
    bool const yBar = HasBit(attributes, kScroller_YBar);
    bool const sizeBox = HasBit(attributes, kScroller_SizeBox);

    // The first part present decides the width: a horizontal bar counts its least length and its
    // two gaps, and only without one does the thickness of a vertical bar count, then the size
    // box. A length of 48 with gaps of 10 and 0 and insets of 1 on each side comes to 60. The
    // height below follows the same scheme with the bars exchanged.
    std::int64_t across = 0;
    if (xBar)
        across = std::int64_t(length) + gaps.left + gaps.right;
    else if (yBar)
        across = t;
    else if (sizeBox)
        across = CSizeBox::DefaultWidth();
    std::int64_t down = 0;
    if (yBar)
        down = std::int64_t(length) + gaps.top + gaps.bottom;
    else if (xBar)
        down = t;
    else if (sizeBox)
        down = CSizeBox::DefaultHeight();
    CPointL const size(Sum({insets.left, insets.right, across}), Sum({insets.top, insets.bottom, down}));
    // The margins take d, not the full thickness, because the overlap lies on the frame, which the
    // insets already cover. Construct works out mInsets by the same rule.
    CRectL const margins(insets.left, insets.top, Sum({insets.right, yBar ? d : 0}),
                         Sum({insets.bottom, xBar ? d : 0}));
    FillBands(view, size, margins);
    CPaneBuilder<CFramePane>::Measure(context, view);
}

EFrameStyle CScroller::ScrollerFrameStyle(EFrameStyle style, CFlags<unsigned int> attributes)
{
    if (style != kFrameEmpty)
        return style;
    return HasBit(attributes, kScroller_WellFrame) ? kFrameScrollerWell : kFrameEmpty;
}

// The style test here and in the two functions below is the one MakeBar uses, so the measures
// belong to the kind of bar that is made.
int CScroller::DefaultBarThickness(EScrollbarStyle style)
{
    return style == kScrollbarStyle_Default ? CScrollBar::DefaultThickness()
                                            : CCustomScrollbar::DefaultThickness(style);
}

int CScroller::DefaultBarOverlap(EScrollbarStyle style)
{
    return style == kScrollbarStyle_Default ? CScrollBar::DefaultOverlap() : CCustomScrollbar::DefaultOverlap(style);
}

int CScroller::DefaultBarLength(EScrollbarStyle style)
{
    return style == kScrollbarStyle_Default ? CScrollBar::DefaultLength() : CCustomScrollbar::DefaultLength(style);
}

// The base is initialized before the members, so the frame style cannot come from mAttributes yet;
// the attributes are read from the layout again for it. The explicit constructor uses its
// parameter for the same reason.
CScroller::CScroller(CView& parent, CExpressView& view)
    : CFramePane(parent, view, LyxaFrame(view, &parent), LyxaFrameSize(view, CRectL()),
                 LyxaViewOptions(view, 0, 0, 0), LyxaViewBinding(view, 0, 0, 0), LyxaViewID(view, CObjID()),
                 ScrollerFrameStyle(LyxaFrameStyle(view, kFrameEmpty),
                                    LyxaScrollerAttributes(view, kScroller_AllControls, 0, 0)))
    , mAttributes(LyxaScrollerAttributes(view, kScroller_AllControls, 0, 0))
    , mBarStyle(LyxaScrollbarStyle(view, kScrollbarStyle_Default))
    , mGaps(LyxaScrollerGaps(view, CRectL()))
{
    Construct();
}

CScroller::CScroller(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                     CObjID id, CRectL const& gaps, CFlags<unsigned int> attributes, EFrameStyle frameStyle,
                     EScrollbarStyle barStyle)
    : CFramePane(parent, frame, CRectL(), options, binding, id, ScrollerFrameStyle(frameStyle, attributes))
    , mAttributes(attributes)
    , mBarStyle(barStyle)
    , mGaps(gaps)
{
    Construct();
}

CScroller::~CScroller() = default;

// Computed from the present view on each call, so it stays right after a resize without anything
// to refresh.
CRectL CScroller::ContentRect() const
{
    CRectL view;
    GetView(view);
    CRectL outer, inner, content;
    CalcFrameRects(GetFrameStyle(), GetInset(), view, outer, inner, content);
    return content;
}

// Both constructors run this in their bodies, once the frame pane and the attributes, style and
// gaps are set. The bars hold no useful values until a pane registers.
void CScroller::Construct()
{
    int const t = DefaultBarThickness(mBarStyle);
    int const o = DefaultBarOverlap(mBarStyle);
    int const d = Sum({t, -std::int64_t(o)});
    CRectL view;
    GetView(view);
    CRectL const k = ContentRect();
    bool const xBar = HasBit(mAttributes, kScroller_XBar);
    bool const yBar = HasBit(mAttributes, kScroller_YBar);
    // These are distances, not positions, so GetInterior can apply them to a view of another size.
    // With a view from 0 to 202, content from 1 to 201 and d = 14, the right inset is 1 + 14 = 15
    // beside a vertical bar and 1 without it.
    mInsets = CRectL(Sum({k.left, -std::int64_t(view.left)}), Sum({k.top, -std::int64_t(view.top)}),
                     Sum({view.right, -std::int64_t(k.right), yBar ? d : 0}),
                     Sum({view.bottom, -std::int64_t(k.bottom), xBar ? d : 0}));

    BarRects const rects = CalcBarRects(k, mAttributes, mGaps, t, o);
    // Children made before a later one fails go with the failure.
    std::vector<CPane*> made;
    try {
        if (xBar)
            made.push_back(MakeBar(*this, rects.x, kXBarBinding, kID_ScrollerXBar, true, mBarStyle));
        if (yBar)
            made.push_back(MakeBar(*this, rects.y, kYBarBinding, kID_ScrollerYBar, false, mBarStyle));
        // Two bars call for something in the corner even when no size box was asked for.
        if (HasBit(mAttributes, kScroller_SizeBox) || (xBar && yBar)) {
            // Without the attribute it only fills the corner between the
            // bars.
            bool const filler = xBar && yBar && !HasBit(mAttributes, kScroller_SizeBox);
            made.push_back(
                new CSizeBox(*this, rects.box, 0, kBind_FixedBottomRight, kID_ScrollerSizeBox, true, filler));
        }
    } catch (...) {
        // A constructor that throws does not run ~CScroller, so the children are taken down here,
        // the newest first, before the same exception goes on to the caller.
        for (auto child = made.rbegin(); child != made.rend(); ++child)
            delete *child;
        throw;
    }
}

// The getters below cast the result with dynamic_cast, which turns both a missing child and a
// child of another type into null.
CPane* CScroller::ChildPane(CObjID id) const { return FindChildPane(id, false); }

void CScroller::SetScrollPaneID(CObjID id)
{
    // The id is stored first because synchronizing finds the pane through mPaneID.
    mPaneID = id;
    SynchronizeScrollBars();
}

CScrollPane* CScroller::GetScrollPane() const
{
    // The default id stands for no registered pane. It must not reach the lookup, since a view
    // whose layout names no id can carry that same value.
    if (mPaneID == CObjID())
        return nullptr;
    return dynamic_cast<CScrollPane*>(ChildPane(mPaneID));
}

CScrollbarControl* CScroller::GetScrollBarX() const
{
    return dynamic_cast<CScrollbarControl*>(ChildPane(kID_ScrollerXBar));
}

CScrollbarControl* CScroller::GetScrollBarY() const
{
    return dynamic_cast<CScrollbarControl*>(ChildPane(kID_ScrollerYBar));
}

CSizeBox* CScroller::GetSizeBox() const { return dynamic_cast<CSizeBox*>(ChildPane(kID_ScrollerSizeBox)); }

void CScroller::SynchronizeScrollBars()
{
    // Hiding one bar grows the pane, which may leave nothing to scroll
    // along the other bar, judged already: once more while the bars keep
    // changing. Each pass can only hide what became empty or show what
    // became scrollable, so a few passes settle.
    for (int pass = 0; pass < 3; ++pass) {
        // Suppose bars with d = 14 leave a pane of 186 by 186 for content of 200 by 150. In the
        // first pass the horizontal bar still has 14 to scroll, then the vertical one hides and
        // the pane widens to 200. The second pass finds the horizontal range empty and hides that
        // bar too; the third sees no change and ends the loop.
        unsigned int const before = mHideState;
        SynchronizeOnce();
        if (mHideState == before)
            break;
    }
}

void CScroller::SynchronizeOnce()
{
    // Each bar is needed in two roles: as a pane to be hidden and resized, and as a control to
    // take values. The casts keep null for a bar the attributes left out.
    CPane* const xPane = ChildPane(kID_ScrollerXBar);
    CPane* const yPane = ChildPane(kID_ScrollerYBar);
    auto* const xBar = dynamic_cast<CScrollbarControl*>(xPane);
    auto* const yBar = dynamic_cast<CScrollbarControl*>(yPane);
    CScrollPane* const pane = GetScrollPane();
    // Without a pane the bars are emptied and the pass ends before auto-hide, so the hide state
    // stays as it was.
    if (pane == nullptr) {
        for (CScrollbarControl* bar : {xBar, yBar})
            if (bar)
                bar->SetParameters(0, 0, 0, 0);
        return;
    }
    CPointL line(1, 1), page(10, 10);
    pane->GetScrollIncrements(line, page);
    bool const autoHide = HasBit(mAttributes, kScroller_AutoHideScrollBars);
    if (xBar) {
        // The range must be set before AutoHide, which judges the bar by its own minimum and
        // maximum.
        xBar->SetParameters(pane->GetScrollXPos(), 0, pane->GetScrollXMax(), pane->GetScrollXPage());
        xBar->SetButtonInc(line.x);
        xBar->SetPageInc(page.x);
        if (autoHide)
            AutoHide(xPane, yPane, true);
    }
    if (yBar) {
        // Read only after the horizontal bar was judged, so the vertical range and page already
        // reflect a pane that has just grown or shrunk.
        yBar->SetParameters(pane->GetScrollYPos(), 0, pane->GetScrollYMax(), pane->GetScrollYPage());
        yBar->SetButtonInc(line.y);
        yBar->SetPageInc(page.y);
        if (autoHide)
            AutoHide(yPane, xPane, false);
    }
    if (CSizeBox* const box = GetSizeBox()) {
        // A bar that does not exist cannot get its hidden bit, so the box of a scroller with a
        // single bar stays shown.
        if ((mHideState & (kHiddenX | kHiddenY)) == (kHiddenX | kHiddenY))
            box->Hide();
        else
            box->Show();
    }
}

void CScroller::AutoHide(CPane* bar, CPane* otherBar, bool horizontal)
{
    auto const* const model = dynamic_cast<CScrollbarControl const*>(bar);
    CScrollPane* const pane = GetScrollPane();
    // The bar's model supplies the range and the pane takes the freed room; without either there
    // is nothing to decide.
    if (model == nullptr || pane == nullptr)
        return;
    int const t = DefaultBarThickness(mBarStyle);
    int const o = DefaultBarOverlap(mBarStyle);
    // The pane gains or loses only the part of the bar inside the content: with t = 15 and o = 1
    // it grows by 14 and later shrinks by 14.
    int const grow = Sum({t, -std::int64_t(o)});
    int const shrink = Sum({o, -std::int64_t(t)});
    unsigned int const hidden = horizontal ? kHiddenX : kHiddenY;
    unsigned int const busy = horizontal ? kBusyX : kBusyY;
    // A change along the bottom edge for the horizontal bar, along the
    // right edge for the vertical one.
    auto const edge = [horizontal](int by) { return horizontal ? CRectL(0, 0, 0, by) : CRectL(0, 0, by, 0); };
    bool const empty = model->GetMinimum() == model->GetMaximum();
    // Resizing the pane can lead back here through CScrollPane::SetViewBounds. The hidden and busy
    // bits stop such a nested pass from hiding the same bar again, which would grow the pane
    // twice.
    if (empty && (mHideState & (hidden | busy)) == 0) {
        mHideState |= busy;
        bar->Hide();
        // Set before the pane grows, so that a pass started by that growth already finds the bar
        // recorded as hidden.
        mHideState |= hidden;
        pane->ChangeEnclosureView(edge(grow));
        mHideState &= ~busy;
        if (otherBar)
            otherBar->ChangeEnclosureView(edge(t));
    } else if (!empty && (mHideState & hidden) != 0) {
        // Showing takes back what hiding did, with the same amounts negated: the other bar changes
        // by -t and the pane by o - t.
        bar->Show();
        if (otherBar)
            otherBar->ChangeEnclosureView(edge(-t));
        // Cleared before the pane shrinks, so that a nested pass does not show the bar and shrink
        // the pane a second time.
        mHideState &= ~hidden;
        pane->ChangeEnclosureView(edge(shrink));
    }
}

// The pointer to member picks x or y, so one function serves both directions; the position along
// the other axis is kept.
void CScroller::StepTo(int CPointL::*axis, int lines, int pages)
{
    CScrollPane* const pane = GetScrollPane();
    if (pane == nullptr)
        return;
    CPointL line(1, 1), page(10, 10);
    pane->GetScrollIncrements(line, page);
    CPointL position = pane->GetScrollPosition();
    // From y = 100, one line down of 16 leads to 116, and one page up of 80 leads to 20. The
    // products are formed in 64 bits before Sum clamps the total.
    position.*axis = Sum({position.*axis, std::int64_t(lines) * (line.*axis), std::int64_t(pages) * (page.*axis)});
    pane->ScrollTo(position, true, false);
}

// Positions grow downwards, so the steps up are the negative ones.
void CScroller::DoLineUp() { StepTo(&CPointL::y, -1, 0); }

void CScroller::DoLineDown() { StepTo(&CPointL::y, 1, 0); }

void CScroller::DoPageUp() { StepTo(&CPointL::y, 0, -1); }

void CScroller::DoPageDown() { StepTo(&CPointL::y, 0, 1); }

void CScroller::DoHome()
{
    CScrollPane* const pane = GetScrollPane();
    if (pane == nullptr)
        return;
    // The top left is filled in beforehand, so an override of GetScrollHome that leaves the
    // position alone still gives a usable target. DoEnd does the same with the furthest position.
    CPointL home(0, 0);
    pane->GetScrollHome(home);
    pane->ScrollTo(home, true, false);
}

void CScroller::DoEnd()
{
    CScrollPane* const pane = GetScrollPane();
    if (pane == nullptr)
        return;
    CPointL end = pane->GetScrollMax();
    pane->GetScrollEnd(end);
    pane->ScrollTo(end, true, false);
}

bool CScroller::HandleValue(CValueMessage const& message)
{
    bool const across = message.ID() == kID_ScrollerXBar;
    // Values from other senders are not the scroller's business and go on to the frame pane.
    if (!across && message.ID() != kID_ScrollerYBar)
        return Inherited::HandleValue(message);
    CScrollPane* const pane = GetScrollPane();
    auto const* const number = dynamic_cast<CValMsg<CNumber> const*>(&message);
    // A value that is not a number goes nowhere.
    if (pane == nullptr || number == nullptr || std::isnan(double(number->NewValue())))
        return true;
    // Halves round away from zero, so 12.5 becomes 13, and the conversion then has no fraction
    // left to cut. The test for NaN has to come before, since NaN has no whole number to convert
    // to.
    int const whole = TruncToInt32(std::round(double(number->NewValue())));
    // Starting from the present position keeps the coordinate of the other bar's axis.
    CPointL position = pane->GetScrollPosition();
    (across ? position.x : position.y) = whole;
    // The key and wheel paths pass true as the second argument; here it is false, because the bar
    // that sent the value already stands there.
    pane->ScrollTo(position, false, false);
    return true;
}

bool CScroller::HandleOther(CMessage const& message)
{
    auto const* const scroll = dynamic_cast<CScrollMessage const*>(&message);
    CScrollPane* const pane = GetScrollPane();
    // Only the registered pane's own messages move the bars. A scroll message from another pane
    // further down would otherwise set them to a foreign position. The cast makes both sides of
    // the comparison the same base pointer.
    if (scroll == nullptr || pane == nullptr || scroll->Sender() != static_cast<CMessenger*>(pane))
        return Inherited::HandleOther(message);
    CPointL const& moved = scroll->Point(0);
    CPointL const& position = scroll->Point(1);
    // Only the value and the drawing change here; range, page and steps are left to
    // SynchronizeScrollBars. A bar that does not exist is passed over.
    auto const follow = [this](CObjID id, int value) {
        CPane* const bar = ChildPane(id);
        if (auto* const model = dynamic_cast<CScrollbarControl*>(bar)) {
            model->SetValue(value);
            bar->InvalidateContent();
        }
    };
    if (moved.x != 0)
        follow(kID_ScrollerXBar, position.x);
    if (moved.y != 0)
        follow(kID_ScrollerYBar, position.y);
    return true;
}

void CScroller::GetInterior(CRectL& interior, unsigned int kind) const
{
    CRectL view;
    GetView(view);
    CRectL const k = ContentRect();
    int const d = Sum({DefaultBarThickness(mBarStyle), -std::int64_t(DefaultBarOverlap(mBarStyle))});
    switch (kind) {
    case kInterior_FrameInsertTop:
    case kInterior_FrameInsertLeft:
    case kInterior_FrameInsertBottom:
    case kInterior_FrameInsertRight:
        // The frame's bands, out to the view's edges.
        Inherited::GetInterior(interior, kind);
        break;
    case kInterior_ScrollerGapLeft:
        // The gaps lie in the strip of depth d that the bars occupy inside the content, so a pane
        // placed in one lines up with the bar next to it.
        interior = CRectL(k.left, Sum({k.bottom, -std::int64_t(d)}), Sum({k.left, mGaps.left}), k.bottom);
        break;
    case kInterior_ScrollerGapTop:
        interior = CRectL(Sum({k.right, -std::int64_t(d)}), k.top, k.right, Sum({k.top, mGaps.top}));
        break;
    case kInterior_ScrollerGapRight: {
        // The gap moves inwards when the corner is taken. With k.right = 200, d = 14 and a gap of
        // 20 it runs from 166 to 186, and from 180 to 200 when the corner is free.
        int const x = HasBit(mAttributes, kScroller_YBar | kScroller_SizeBox) ? d : 0;
        interior = CRectL(Sum({k.right, -std::int64_t(x), -std::int64_t(mGaps.right)}),
                          Sum({k.bottom, -std::int64_t(d)}), Sum({k.right, -std::int64_t(x)}), k.bottom);
        break;
    }
    case kInterior_ScrollerGapBottom: {
        // The bottom gap makes room for the corner in the same way, along the vertical bar.
        int const y = HasBit(mAttributes, kScroller_XBar | kScroller_SizeBox) ? d : 0;
        interior = CRectL(Sum({k.right, -std::int64_t(d)}),
                          Sum({k.bottom, -std::int64_t(y), -std::int64_t(mGaps.bottom)}), k.right,
                          Sum({k.bottom, -std::int64_t(y)}));
        break;
    }
    default:
        interior = CRectL(Sum({view.left, mInsets.left}), Sum({view.top, mInsets.top}),
                          Sum({view.right, -std::int64_t(mInsets.right)}),
                          Sum({view.bottom, -std::int64_t(mInsets.bottom)}));
        break;
    }
}

void CScroller::AdjustView(CRectL const& frameDelta)
{
    // The base goes first, so that the bars are set from the sizes after the adjustment.
    Inherited::AdjustView(frameDelta);
    SynchronizeScrollBars();
}

bool CScroller::HandleKeyboard(CKeyboardMessage const& message)
{
    struct Step {
        unsigned int key;
        // A pointer to a virtual member still calls the override, so a derived class that replaces
        // DoPageUp and the like is reached from the keys too.
        void (CScroller::*step)();
    };
    static constexpr Step kSteps[] = {
        {kKeyPageUp, &CScroller::DoPageUp},
        {kKeyPageDown, &CScroller::DoPageDown},
        {kKeyHome, &CScroller::DoHome},
        {kKeyEnd, &CScroller::DoEnd},
    };
    for (Step const& step : kSteps) {
        if (message.MatchesKey(step.key)) {
            (this->*step.step)();
            // The key is taken even when no pane is registered and the step did nothing.
            return true;
        }
    }
    return Inherited::HandleKeyboard(message);
}

bool CScroller::HandleMouseWheel(CMouseState const& state, EScrollWheelAxis axis, int amount)
{
    // A pane that is inactive or shows its whole content passes the wheel to its base; if that
    // does not take it either, the frame pane gets its turn.
    if (CScrollPane* const pane = GetScrollPane(); pane && pane->HandleMouseWheel(state, axis, amount))
        return true;
    return Inherited::HandleMouseWheel(state, axis, amount);
}

// The pane is offered a gesture first, as it is the wheel, so that a
// gesture over a bar scrolls the pane as the wheel there does.
bool CScroller::HandleMouseScroll(CMouseState const& state, CPointL const& delta)
{
    if (CScrollPane* const pane = GetScrollPane(); pane && pane->HandleMouseScroll(state, delta))
        return true;
    return Inherited::HandleMouseScroll(state, delta);
}

} // namespace Dravon
