/*
 * Builds, places, draws and drives a bar that divides two sibling panes and resizes both when it
 * moves. The same code serves both orientations by working along one axis, so "left" also stands
 * for top and "right" for bottom. The panes are held as ids and looked up in the context whenever
 * they are needed. SetLocation and the snap toggle compute a new bar rectangle and pass it to
 * PlaceAround, which fits the panes to it. A click starts a tracker with the snap side's size from
 * before the drag, and a double click toggles the snap. DragEnded and ToggleSnapOpen share the
 * closed flag and the saved size that reopening depends on.
 */
#include "views/CSizeBar.h"

#include <cstdlib>

#include "core/CSystemTime.h"
#include "graphics/CBrush.h"
#include "graphics/CDrawTools.h"
#include "graphics/EButtonState.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "graphics/Cursors.h"
#include "graphics/CCursor.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/Brightness.h"
#include "views/CContext.h"
#include "views/CSizeBarTracker.h"
#include "views/CViewState.h"
#include "windows/CMouseState.h"

namespace Dravon {
namespace {

CPaneBuilder<CSizeBar> gBuilder("CSizeBar");
CPaneBuilder<CHorizontalSizeBar> gHorizontalBuilder("CHorizontalSizeBar");
CPaneBuilder<CVerticalSizeBar> gVerticalBuilder("CVerticalSizeBar");

// Below this brightness the interface is dark: the dark icon, the grip
// lightened.
constexpr double kDarkBrightness = 0.47;
// The snap animation's length, in seconds (single precision).
constexpr float kSnapDuration = 0.1f;

// A rectangle's edges along the bar's axis: leading (left or top) and
// trailing (right or bottom).
int Leading(CRectL const& r, bool alongX) { return alongX ? r.left : r.top; }
int Trailing(CRectL const& r, bool alongX) { return alongX ? r.right : r.bottom; }
// The conditional yields a reference to the chosen edge, so the assignment writes into the
// caller's rectangle.
void SetLeading(CRectL& r, bool alongX, int value) { (alongX ? r.left : r.top) = value; }
void SetTrailing(CRectL& r, bool alongX, int value) { (alongX ? r.right : r.bottom) = value; }
// Takes its rectangle by value, so the caller's stays as it was. Both edges move by the same
// amount and the size is kept: 100 to 105 shifted by -30 becomes 70 to 75.
CRectL Shifted(CRectL r, bool alongX, int by)
{
    SetLeading(r, alongX, Leading(r, alongX) + by);
    SetTrailing(r, alongX, Trailing(r, alongX) + by);
    return r;
}

} // namespace

// -- Builders

CPaneBuilder<CSizeBar>* CSizeBar::GetBuilder() { return &gBuilder; }
CPaneBuilder<CHorizontalSizeBar>* CHorizontalSizeBar::GetBuilder() { return &gHorizontalBuilder; }
CPaneBuilder<CVerticalSizeBar>* CVerticalSizeBar::GetBuilder() { return &gVerticalBuilder; }

CView* CPaneBuilder<CSizeBar>::Build(CView& parent, CExpressView& view) { return new CSizeBar(parent, view); }

// These names give layout texts the enumerators' own values. The constructors cast the numbers
// they read for the snap direction and the limit kind straight back to the enums, so the names
// must stay in step with them.
void CPaneBuilder<CSizeBar>::SetGlobals(CExpressView& view)
{
    view.SetGlobal_num32("kSizeBar_LimitNone", CSizeBar::kLimitNone);
    view.SetGlobal_num32("kSizeBar_LimitHard", CSizeBar::kLimitHard);
    view.SetGlobal_num32("kSizeBar_LimitSoft", CSizeBar::kLimitSoft);
    view.SetGlobal_num32("kSizeBar_SnapNone", CSizeBar::kSnapNone);
    view.SetGlobal_num32("kSizeBar_SnapLeft", CSizeBar::kSnapLeft);
    view.SetGlobal_num32("kSizeBar_SnapRight", CSizeBar::kSnapRight);
    view.SetGlobal_num32("kSizeBar_Vertical", CSizeBar::kVertical);
    view.SetGlobal_num32("kSizeBar_Horizontal", CSizeBar::kHorizontal);
}

// Anything but the horizontal value counts as vertical, the same rule the layout constructor
// applies, so a bar is measured for the orientation it will be built with.
CSizeBar::EOrientation CPaneBuilder<CSizeBar>::MeasuredOrientation(CExpressView& view) const
{
    return view.Get_num32("orientation", CSizeBar::kVertical) == CSizeBar::kHorizontal ? CSizeBar::kHorizontal
                                                                                        : CSizeBar::kVertical;
}

void CPaneBuilder<CSizeBar>::Measure(CContext& context, CExpressView& view)
{
    // The defaults depend on the orientation and go in before the pane's own measuring. A width or
    // height the layout has already defined is left alone.
    CSizeBar::EOrientation const orientation = MeasuredOrientation(view);
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth)))
        view.SetMetric(CExpressView::kWidth, CSizeBar::DefaultWidth(orientation));
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight)))
        view.SetMetric(CExpressView::kHeight, CSizeBar::DefaultHeight(orientation));
    CPaneBuilder<CPane>::Measure(context, view);
}

CView* CPaneBuilder<CHorizontalSizeBar>::Build(CView& parent, CExpressView& view)
{
    return new CHorizontalSizeBar(parent, view);
}

void CPaneBuilder<CHorizontalSizeBar>::SetGlobals(CExpressView& view)
{
    // Up and down are the left and right snap values under other names, because a horizontal bar
    // keeps its top pane as the left one.
    view.SetGlobal_num32("kHorizontalSizeBar_SnapNone", CSizeBar::kSnapNone);
    view.SetGlobal_num32("kHorizontalSizeBar_SnapUp", CSizeBar::kSnapLeft);
    view.SetGlobal_num32("kHorizontalSizeBar_SnapDown", CSizeBar::kSnapRight);
}

CView* CPaneBuilder<CVerticalSizeBar>::Build(CView& parent, CExpressView& view)
{
    return new CVerticalSizeBar(parent, view);
}

void CPaneBuilder<CVerticalSizeBar>::SetGlobals(CExpressView& view)
{
    view.SetGlobal_num32("kVerticalSizeBar_SnapNone", CSizeBar::kSnapNone);
    view.SetGlobal_num32("kVerticalSizeBar_SnapLeft", CSizeBar::kSnapLeft);
    view.SetGlobal_num32("kVerticalSizeBar_SnapRight", CSizeBar::kSnapRight);
}

// -- Construction

CSizeBar::CSizeBar(CView& parent, CExpressView& view)
    : CPane(parent, view)
    , mOrientation(view.Get_num32("orientation", kVertical) == kHorizontal ? kHorizontal : kVertical)
    , mSnap(static_cast<ESnapDirection>(view.Get_num32("snap_direction", kSnapNone)))
    , mLimit(static_cast<ELimitKind>(view.Get_num32("limit_kind", kLimitNone)))
    , mLeftID(view.Get_TObjID("left_id", CObjID()))
    , mRightID(view.Get_TObjID("right_id", CObjID()))
    , mLeftMin(view.Get_num32("left_min", 0))
    , mRightMin(view.Get_num32("right_min", 0))
    , mAnimated(view.Get_bool("animated", false))
{
    ReadIcons(view);
}

// Takes no layout view and so reads no icons. The option to redraw on activation is added whatever
// the caller passes.
CSizeBar::CSizeBar(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                   CObjID id, CObjID leftID, CObjID rightID, EOrientation orientation, ESnapDirection snap,
                   ELimitKind limit, int leftMin, int rightMin, bool animated)
    : CPane(parent, frame, options.Get() | kView_InvalidOnActivate, binding, id)
    , mOrientation(orientation)
    , mSnap(snap)
    , mLimit(limit)
    , mLeftID(leftID)
    , mRightID(rightID)
    , mLeftMin(leftMin)
    , mRightMin(rightMin)
    , mAnimated(animated)
{
}

CSizeBar::CSizeBar(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
                   CFlags<unsigned int> binding, CObjID id, CObjID leftID, CObjID rightID, EOrientation orientation,
                   ESnapDirection snap, ELimitKind limit, int leftMin, int rightMin, bool animated)
    : CPane(parent, view, frame, options.Get() | kView_InvalidOnActivate, binding, id)
    , mOrientation(orientation)
    , mSnap(snap)
    , mLimit(limit)
    , mLeftID(leftID)
    , mRightID(rightID)
    , mLeftMin(leftMin)
    , mRightMin(rightMin)
    , mAnimated(animated)
{
    ReadIcons(view);
}

// Shared by the two fixed-orientation bars. The orientation comes from the class and not from the
// layout, while the keys say under which names the layout gives the ids and minimum sizes.
CSizeBar::CSizeBar(CView& parent, CExpressView& view, EOrientation orientation, SideKeys const& keys)
    : CSizeBar(parent, view, LyxaFrame(view, &parent), LyxaViewOptions(view, 0, 0, 0), LyxaViewBinding(view, 0, 0, 0),
               LyxaViewID(view, CObjID()), view.Get_TObjID(keys.leftID, CObjID()),
               view.Get_TObjID(keys.rightID, CObjID()), orientation,
               static_cast<ESnapDirection>(view.Get_num32("snap_direction", kSnapNone)),
               static_cast<ELimitKind>(view.Get_num32("limit_kind", kLimitNone)), view.Get_num32(keys.leftMin, 0),
               view.Get_num32(keys.rightMin, 0), view.Get_bool("animated", false))
{
}

CSizeBar::~CSizeBar() = default;

// The dark set has a key of its own; Draw changes to it when the interface brightness falls below
// kDarkBrightness.
void CSizeBar::ReadIcons(CExpressView& view)
{
    mIconOffset = LyxaIconOffset(view, CPointL(0, 0));
    mIcon = LyxaIconSet(view);
    mDarkIcon = view.Get_CIconSet("icon_dbg");
}

// The top pane's keys fill the left slots and the bottom pane's the right ones, which is what lets
// the base class ignore the difference.
CHorizontalSizeBar::CHorizontalSizeBar(CView& parent, CExpressView& view)
    : CSizeBar(parent, view, kHorizontal, {"top_id", "bottom_id", "top_min", "bottom_min"})
{
}

// Bars made this way have no limit kind and do not animate their snap.
CHorizontalSizeBar::CHorizontalSizeBar(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                                       CFlags<unsigned int> binding, CObjID id, CObjID topID, CObjID bottomID,
                                       ESnapDirection snap, int topMin, int bottomMin)
    : CSizeBar(parent, frame, options, binding, id, topID, bottomID, kHorizontal, snap, kLimitNone, topMin,
               bottomMin, false)
{
}

CVerticalSizeBar::CVerticalSizeBar(CView& parent, CExpressView& view)
    : CSizeBar(parent, view, kVertical, {"left_id", "right_id", "left_min", "right_min"})
{
}

CVerticalSizeBar::CVerticalSizeBar(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                                   CFlags<unsigned int> binding, CObjID id, CObjID leftID, CObjID rightID,
                                   ESnapDirection snap, int leftMin, int rightMin)
    : CSizeBar(parent, frame, options, binding, id, leftID, rightID, kVertical, snap, kLimitNone, leftMin, rightMin,
               false)
{
}

// -- Panes and geometry

CPane* CSizeBar::GetLeftPane() const
{
    // Looked up afresh on each call, so no pane pointer is kept here that could outlive its pane.
    // An unset id or a bar without a context gives null, which callers must allow for.
    CView const* const context = GetContext();
    return mLeftID == CObjID() || context == nullptr ? nullptr : context->FindChildPane(mLeftID, true);
}

CPane* CSizeBar::GetRightPane() const
{
    CView const* const context = GetContext();
    return mRightID == CObjID() || context == nullptr ? nullptr : context->FindChildPane(mRightID, true);
}

CPointL CSizeBar::GetMinSize() const { return CPointL(DefaultWidth(mOrientation), DefaultHeight(mOrientation)); }

// Either pane may be null; its rectangle then stays as Rects initialises it. The rectangles are in
// enclosure coordinates, the same ones PlaceAround sets.
CSizeBar::Rects CSizeBar::GetRects(CPane* left, CPane* right) const
{
    Rects rects;
    GetEnclosureView(rects.bar);
    if (left)
        left->GetEnclosureView(rects.left);
    if (right)
        right->GetEnclosureView(rects.right);
    return rects;
}

int CSizeBar::GetLocation() const
{
    CRectL frame;
    GetEnclosureView(frame);
    return frame.left;
}

// The panes' outer edges come from the start rectangles and only the edges facing the bar move.
// With a left pane at 0 to 100, a bar at 100 to 105 and a right pane at 105 to 300, moving the bar
// to 140 gives 0 to 140, 140 to 145 and 145 to 300. Since nothing is read back from the panes,
// repeated calls with the same start do not add up errors.
void CSizeBar::PlaceAround(CRectL const& bar, CPane* left, CPane* right, Rects const& start)
{
    bool const alongX = mOrientation == kVertical;
    SetEnclosureView(bar);
    CRectL leftRect = start.left;
    SetTrailing(leftRect, alongX, Leading(bar, alongX));
    CRectL rightRect = start.right;
    SetLeading(rightRect, alongX, Trailing(bar, alongX));
    SetPaneRect(left, leftRect);
    SetPaneRect(right, rightRect);
}

void CSizeBar::SetLocation(int location)
{
    // Needs both panes and does nothing if either is missing. The location is the bar's leading
    // edge, so the shift is its distance from where that edge is now.
    CPane* const left = GetLeftPane();
    CPane* const right = GetRightPane();
    if (left == nullptr || right == nullptr)
        return;
    bool const alongX = mOrientation == kVertical;
    Rects const rects = GetRects(left, right);
    PlaceAround(Shifted(rects.bar, alongX, location - Leading(rects.bar, alongX)), left, right, rects);
}

void CSizeBar::SetPaneRect(CPane* pane, CRectL const& rect)
{
    if (pane == nullptr)
        return;
    // A pane with no area is hidden, not just shrunk. It is hidden before it takes the empty
    // rectangle, and shown only after it has its new size, so it is not visible at a size it is
    // about to leave.
    if (rect.left < rect.right && rect.top < rect.bottom) {
        pane->SetEnclosureView(rect);
        pane->Show();
    } else {
        pane->Hide();
        pane->SetEnclosureView(rect);
    }
}

// -- Snapping

bool CSizeBar::IsSnapClosed() const { return mSnap != kSnapNone && mSnapClosed; }

// The space between the snap pane's outer edge and the bar, or 0 without a snap direction or
// without both panes. Snapping left with the pane starting at 20 and the bar at 120 gives 100.
int CSizeBar::SnapSideSize() const
{
    CPane* const left = GetLeftPane();
    CPane* const right = GetRightPane();
    if (mSnap == kSnapNone || left == nullptr || right == nullptr)
        return 0;
    bool const alongX = mOrientation == kVertical;
    Rects const rects = GetRects(left, right);
    if (mSnap == kSnapLeft)
        return Leading(rects.bar, alongX) - Leading(rects.left, alongX);
    return Trailing(rects.right, alongX) - Trailing(rects.bar, alongX);
}

// Takes the snap side's size from before the drag. If the side had a size and the drag took it to
// 0, the bar counts as closed and that earlier size is saved for reopening. Any other drag that
// moved the bar marks it open; one that did not move leaves the state alone.
void CSizeBar::DragEnded(int snapSize, bool moved)
{
    if (mSnap != kSnapNone && GetLeftPane() != nullptr && GetRightPane() != nullptr && SnapSideSize() == 0
        && snapSize > 0) {
        mSnapClosed = true;
        mSavedSize = snapSize;
    } else if (moved) {
        mSnapClosed = false;
    }
}

void CSizeBar::ToggleSnapOpen()
{
    CPane* const left = GetLeftPane();
    CPane* const right = GetRightPane();
    if (mSnap == kSnapNone || left == nullptr || right == nullptr)
        return;
    bool const alongX = mOrientation == kVertical;
    Rects const rects = GetRects(left, right);
    int shift = 0;
    // Closing saves the side's current size and moves the bar by that much towards the side's
    // outer edge; opening moves it back by the saved size. For a left pane 100 wide the shifts are
    // -100, then +100; for a right pane the signs are reversed.
    if (mSnap == kSnapLeft) {
        if (mSnapClosed) {
            shift = mSavedSize;
            mSnapClosed = false;
        } else {
            mSavedSize = Leading(rects.bar, alongX) - Leading(rects.left, alongX);
            mSnapClosed = true;
            shift = -mSavedSize;
        }
    } else {
        if (mSnapClosed) {
            shift = -mSavedSize;
            mSnapClosed = false;
        } else {
            mSavedSize = Trailing(rects.right, alongX) - Trailing(rects.bar, alongX);
            mSnapClosed = true;
            shift = mSavedSize;
        }
    }
    if (shift == 0)
        return;

    if (mAnimated && IsVisible()) {
        // The interpolation runs over a positive distance and the sign is put back for each step,
        // so both directions share one curve.
        int const distance = std::abs(shift);
        int const sign = shift < 0 ? -1 : 1;
        CSystemTime const start = CSystemTime::Now();
        float elapsed = 0.0f;
        // The loop runs on elapsed time, not on a number of steps, so slow drawing gives fewer
        // steps and not a longer animation. It holds the caller until it ends.
        while (elapsed < kSnapDuration) {
            int const k = SmoothInterpolation(0, distance, elapsed / kSnapDuration);
            // Each step is measured from the rectangles taken before the first one, not from where
            // the last step left the bar.
            PlaceAround(Shifted(rects.bar, alongX, sign * k), left, right, rects);
            if (CContext* const context = GetContext())
                context->InvalidateAll();
            // Control does not go back to the caller between steps, so the port is flushed here
            // for each one to be seen.
            if (CSystemPort* const port = GetPort())
                port->FlushPortBuffer();
            elapsed = static_cast<float>(CSystemTime::Now().Seconds() - start.Seconds());
        }
    }
    // Also needed after the animation: the last step falls short of the full duration, so this
    // call puts the bar at its exact end. Without animation it is the whole move.
    PlaceAround(Shifted(rects.bar, alongX, shift), left, right, rects);
}

// -- Drawing

void CSizeBar::Draw(CViewState const& state)
{
    CSystemPort* const port = state.GetPort();
    if (port == nullptr)
        return;
    CSaveGraphicsPort const save(port);
    port->SetClipRegion(state.GetDrawArea());
    CRectL r;
    GetBounds(r);
    double const b = InterfaceBrightness();

    // The normal icon set decides whether the bar is drawn as an icon; the brightness then picks
    // between the two sets. This way of drawing returns early and has no bands or grip.
    if (mIcon.Width() > 0 || mIcon.Height() > 0) {
        CPointL origin;
        CView const* const parent = GetParent();
        // The background comes from the parent's eraser where there is one, so the bar blends in
        // around its icon.
        port->FillRect(r, parent ? parent->GetEraser(&origin) : GetEraser(&origin));
        CIconSet const& set = b < kDarkBrightness ? mDarkIcon : mIcon;
        CIcon const icon = set.ButtonState(IsMouseOver() ? kButtonStateRollover : kButtonStateNormal);
        CPointL const at(r.left + mIconOffset.x, r.top + mIconOffset.y);
        port->Plot(icon, CRectL(at.x, at.y, at.x + set.Width(), at.y + set.Height()));
        return;
    }

    CDrawTools* const tools = CDrawTools::Get(true);
    CBrush const edge(ScaledColor(tools->Color_Divider(), b), kDrawMode_Normal);
    CBrush const content(ScaledColor(tools->Color_3DContent(), b), kDrawMode_Normal);
    bool const horizontal = mOrientation == kHorizontal;
    // Bands across the thickness: (from, to) along y for a horizontal bar,
    // along x for a vertical one.
    int const lo = horizontal ? r.top : r.left;
    int const hi = horizontal ? r.bottom : r.right;
    // For a thickness of 5 from 0, the middle is 2: edges fill 0 to 1 and 4 to 5, content fills 1
    // to 4, and the grip marks below land on 1 and 3.
    int const m = lo + (hi - lo) / 2;
    auto const band = [&](int from, int to, CBrush const& brush) {
        port->FillRect(horizontal ? CRectL(r.left, from, r.right, to) : CRectL(from, r.top, to, r.bottom), brush);
    };
    band(lo, lo + 1, edge);
    band(lo + 1, m, content);
    band(m, m + 1, content);
    band(m + 1, hi - 1, content);
    band(hi - 1, hi, edge);
    // A disabled bar keeps its bands but shows no grip.
    if (!IsAble())
        return;
    // In a dark interface the brightness is turned round, so a value of 0.3 scales the grip by 0.7
    // and it stands out from the bands.
    CBrush const grip(ScaledColor(tools->Color_Divider(), b < kDarkBrightness ? 1.0 - b : b), kDrawMode_Normal);
    // Two 11-pixel marks along the bar, one pixel either side of the middle
    // line.
    int const along0 = horizontal ? r.left : r.top;
    int const along1 = horizontal ? r.right : r.bottom;
    // The marks run from 5 before the centre to 6 past it, the end being exclusive: a bar 200 long
    // has its centre at 100 and marks from 95 to 106, 11 pixels.
    int const c = along0 + (along1 - along0) / 2;
    for (int const from : {m - 1, m + 1}) {
        port->FillRect(horizontal ? CRectL(c - 5, from, c + 6, from + 1) : CRectL(from, c - 5, from + 1, c + 6),
                       grip);
    }
}

// -- Mouse

void CSizeBar::MouseEnter(CMouseState const&)
{
    mStateFlags |= kMouseOver;
    // Draw picks the icon by whether the mouse is over the bar, so entering and leaving both need
    // a redraw.
    RedrawContent(false);
}

void CSizeBar::MouseLeave()
{
    mStateFlags &= ~kMouseOver;
    RedrawContent(false);
}

void CSizeBar::SetCursor(CMouseState const&)
{
    // The resize cursor shows under the same conditions that let Click start a drag. A horizontal
    // bar moves up and down, hence the top-to-bottom cursor.
    if (IsActive() && IsAble())
        (mOrientation == kHorizontal ? BarTtoBCursor() : BarLtoRCursor())->Set();
    else
        ArrowCursor()->Set();
}

std::shared_ptr<CSizeBarTracker> CSizeBar::MakeTracker(int snapSize)
{
    return std::make_shared<CSizeBarTracker>(*this, GetLeftPane(), GetRightPane(), mOrientation == kVertical,
                                             snapSize);
}

void CSizeBar::Click(CMouseClick const& click)
{
    if (!IsActive() || !IsAble())
        return;
    // One pane is enough to drag, unlike SetLocation and the snap toggle, which need both. With
    // one missing, the snap size below is 0 and DragEnded will not mark the bar closed.
    if (GetLeftPane() == nullptr && GetRightPane() == nullptr)
        return;
    // Measured before the drag starts, since moving the bar changes it and DragEnded needs the
    // earlier size to restore.
    int const snapSize = SnapSideSize();
    // The tracker follows the mouse in the coordinates the bar had at the
    // click, which it keeps while the bar moves.
    CMouseClick const copy(click);
    CCoalescedTracker::Start([&] {
        std::shared_ptr<CSizeBarTracker> tracker = MakeTracker(snapSize);
        tracker->SetOriginalClick(copy);
        return tracker;
    });
}

bool CSizeBar::MultiClick(CMouseClick const&, unsigned int count)
{
    // Only an exact double click on an active, enabled bar is taken. It counts as handled even if
    // the toggle finds no snap direction or lacks a pane and so changes nothing.
    if (count != 2 || !IsActive() || !IsAble())
        return false;
    ToggleSnapOpen();
    return true;
}

} // namespace Dravon
