/*
 * Shows a button that opens a slider in a popup and keeps the numbers of the two in step. The pane
 * holds the value and limits; Click() makes the popup when it is first needed, keeps it for later
 * clicks and hands it the current numbers before each opening. Messages come back through
 * HandleValue() for the numbers and HandleCommand() for the closing. The open and rollover bits in
 * mFlags decide how Draw() shows the button, and the open bit also decides whether a click opens
 * or closes.
 */
#include "controls/CPopupSlider.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "controls/CSliderPopup.h"
#include "core/CMessage.h"
#include "core/CSystemTime.h"
#include "core/CoordinateCast.h"
#include "core/NumericUtilities.h"
#include "core/PlatformGeometry.h"
#include "graphics/CButtonGraphic.h"
#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "plat/ui/Window.h"
#include "views/CViewState.h"
#include "windows/CMouseState.h"
#include "windows/CViewTracker.h"
#include "windows/CWindow.h"
#include "windows/WindowIDs.h"

namespace Dravon {

// The popup is made with this ID and HandleValue() hands the same one to PassNumbersOn(), so the
// two uses must stay equal.
CObjID const kID_PopupSliderPopup("dravon/popupSlider/popup");

namespace {

CPaneBuilder<CPopupSlider> gBuilder("CPopupSlider");

// The view options every popup slider has.
constexpr unsigned int kPopupSliderOptions = 0x84;
// The interior of a button without a graphic.
constexpr int kPlainInterior = 16;

// The graphic's default interior, or that of a button without one.
CPointL DefaultInterior(CButtonGraphic const* graphic)
{
    return graphic ? CPointL(graphic->DefaultInteriorWidth(), graphic->DefaultInteriorHeight())
                   : CPointL(kPlainInterior, kPlainInterior);
}

// A centre kept between two limits; a span too small for it keeps the low
// limit.
int Centred(std::int64_t centre, std::int64_t low, std::int64_t high)
{
    // The low limit is applied last and so wins: centre 500 between 60 and 40 gives 60, while
    // centre 5 between 50 and 950 gives 50.
    return SaturateToInt32(std::max(low, std::min(centre, high)));
}

} // namespace

CPaneBuilder<CPopupSlider>* CPopupSlider::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CPopupSlider>::Build(CView& parent, CExpressView& view) { return new CPopupSlider(parent, view); }

void CPaneBuilder<CPopupSlider>::Measure(CContext& context, CExpressView& view)
{
    // A graphic made for measuring only; it goes at the end of this method, and the pane makes its
    // own.
    std::unique_ptr<CButtonGraphic> const graphic(CButtonGraphic::MakeStyle(view, nullptr));
    CPointL const interior = DefaultInterior(graphic.get());
    CRectL const outset = graphic ? graphic->Outset() : CRectL();
    // Only a size the layout leaves open is filled in, each direction by itself and before the
    // base class measures. An interior of 16 with outsets of 3 on both sides gives 22.
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth)))
        view.SetMetric(CExpressView::kWidth, LayoutSum(LyxaInteriorWidth(view, interior.x), outset.left, outset.right));
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight)))
        view.SetMetric(CExpressView::kHeight, LayoutSum(LyxaInteriorHeight(view, interior.y), outset.top, outset.bottom));
    CPaneBuilder<CPane>::Measure(context, view);
}

CPopupSlider::CPopupSlider(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LyxaFrame(layout, &parent), LyxaViewOptions(layout, kPopupSliderOptions, 0, 0),
            LyxaViewBinding(layout, 0, 0, 0), LyxaViewID(layout, CObjID())),
      CSliderControl(LyxaSliderValue(layout, 0), LyxaSliderMin(layout, 0), LyxaSliderMax(layout, 0)),
      mSize(LyxaControlSize(layout, kControlSize_Normal)), mOrient(LyxaControlOrient(layout, kControlOrient_Default)),
      mTicks(LyxaSliderTicks(layout, kTicks_None)), mTickLocation(LyxaSliderTickLoc(layout, 0)),
      mStyle(LyxaButtonStyle(layout, kButtonStyle_Default)), mIcon(LyxaIconSet(layout)),
      mIconOffset(LyxaIconOffset(layout, CPointL())), mPopupX(LyxaPopupPosX(layout, 0.0)),
      mPopupY(LyxaPopupPosY(layout, 1.0)), mMenuX(LyxaMenuPosX(layout, 0.0)), mMenuY(LyxaMenuPosY(layout, 0.0)),
      mSliderPositions(LyxaSliderPositions(layout, 101)), mMinorIncrement(LyxaMinorIncrement(layout, 1.0)),
      mMajorIncrement(LyxaMajorIncrement(layout))
{
    // The layout may hold a value that doesn't fit its limits, so the three are checked once they
    // are all read.
    CSliderControl::CheckValues();
    mGraphic.reset(CButtonGraphic::MakeStyle(layout, nullptr));
    if (mGraphic)
        mGraphic->SetView(this);
}

// The form without an icon: an empty icon set and no offset.
CPopupSlider::CPopupSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, EControlSize size, EControlOrient orient,
                           ESliderTicks ticks, CNumber tickLocation, EButtonStyle style, int positions, CNumber value,
                           CNumber minimum, CNumber maximum, CNumber minorIncrement, CNumber majorIncrement)
    : CPopupSlider(parent, frame, options, binding, id, size, orient, ticks, tickLocation, style, CIconSet(),
                   CPointL(), positions, value, minimum, maximum, minorIncrement, majorIncrement)
{
}

// The fixed view options are added to the caller's, so a slider made in code can't lack them. The
// popup and menu positions are not among the arguments; SetPosition() sets them.
CPopupSlider::CPopupSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, EControlSize size, EControlOrient orient,
                           ESliderTicks ticks, CNumber tickLocation, EButtonStyle style, CIconSet const& icon,
                           CPointL const& iconOffset, int positions, CNumber value, CNumber minimum, CNumber maximum,
                           CNumber minorIncrement, CNumber majorIncrement)
    : CPane(parent, frame, options.Get() | kPopupSliderOptions, binding, id), CSliderControl(value, minimum, maximum),
      mGraphic(CButtonGraphic::MakeStyle(style)), mSize(size), mOrient(orient), mTicks(ticks),
      mTickLocation(tickLocation), mStyle(style), mIcon(icon), mIconOffset(iconOffset), mSliderPositions(positions),
      mMinorIncrement(minorIncrement), mMajorIncrement(majorIncrement)
{
    if (mGraphic)
        mGraphic->SetView(this);
    CSliderControl::CheckValues();
}

void CPopupSlider::DestructPane()
{
    // The popup was made with a reference to this slider, so it goes first, while the pane is
    // still whole. The graphic, which has this pane as its view, goes last.
    mPopup.reset();
    CPane::DestructPane();
    mGraphic.reset();
}

void CPopupSlider::SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum)
{
    StoreAndCheck(value, minimum, maximum);
    // The popup gets the numbers read back after the check, not the arguments, so both sides hold
    // the same ones.
    if (mPopup)
        mPopup->SetValueAndLimits(GetValue(), GetMinimum(), GetMaximum());
}

void CPopupSlider::SetPosition(double popupX, double popupY, double menuX, double menuY)
{
    mPopupX = popupX;
    mPopupY = popupY;
    mMenuX = menuX;
    mMenuY = menuY;
}

void CPopupSlider::GetState(CFlags<unsigned int>& flags) const { flags = mFlags; }

void CPopupSlider::SetState(CFlags<unsigned int> flags, bool)
{
    unsigned int const bits = kPopupOpen | kRollover;
    // A repeated mouse move changes neither bit and returns here without a redraw. Other bits in
    // `flags` are dropped.
    if ((flags.Get() & bits) == (mFlags.Get() & bits))
        return;
    mFlags = (mFlags.Get() & ~bits) | (flags.Get() & bits);
    InvalidateContent();
}

void CPopupSlider::SetRollover(bool on)
{
    SetState(on ? mFlags.Get() | kRollover : mFlags.Get() & ~kRollover, true);
}

void CPopupSlider::SetOpen(bool open) { SetState(open ? mFlags.Get() | kPopupOpen : mFlags.Get() & ~kPopupOpen, true); }

void CPopupSlider::MouseEnter(CMouseState const&) { SetRollover(true); }

void CPopupSlider::MouseMove(CMouseState const&) { SetRollover(true); }

void CPopupSlider::MouseMoveContextual(CMouseState const&) { SetRollover(true); }

void CPopupSlider::MouseLeave() { SetRollover(false); }

bool CPopupSlider::HandleCommand(CCommandMessage const& message)
{
    // Only the closing of this slider's own popup counts; the same message from another sender
    // goes on to CMessenger. The cast makes both sides of the comparison CMessenger pointers.
    if (message.ID() == kMsg_PopupClosed && mPopup && message.Sender() == static_cast<CMessenger*>(mPopup.get())) {
        SetOpen(false);
        return true;
    }
    return CMessenger::HandleCommand(message);
}

bool CPopupSlider::HandleValue(CValueMessage const& message)
{
    // CMessenger sees the message only when PassNumbersOn() returns false.
    return PassNumbersOn(*this, *this, message, kID_PopupSliderPopup) || CMessenger::HandleValue(message);
}

void CPopupSlider::CalcPopupLocation(CRectL const& bounds, CPointL& anchor, double& menuX, double& menuY) const
{
    // Bounds from 100 to 140 with mPopupX 0.5 give 120. The span is taken as a double, so it can't
    // overflow an int.
    double const x = bounds.left + (static_cast<double>(bounds.right) - bounds.left) * mPopupX;
    double const y = bounds.top + (static_cast<double>(bounds.bottom) - bounds.top) * mPopupY;
    anchor = CPointL(TruncToInt32(x), TruncToInt32(y));
    menuX = mMenuX;
    menuY = mMenuY;
}

void CPopupSlider::Click(CMouseClick const& click)
{
    CRectL bounds;
    GetBounds(bounds);
    // A click that can't open the slider still closes popups: those above the popup this pane sits
    // in. The cast gives null when its window is no popup.
    if (!IsAble() || !IsActive() || !CRegion(bounds).Contains(click.Where().ToLPointForRectContainment())) {
        CPopup::ClosePopupsAbove(dynamic_cast<CPopup*>(GetWindow()), false);
        return;
    }
    // Size, orientation, ticks and increments are handed over only here, so a popup already made
    // keeps those it got.
    if (!mPopup)
        mPopup = std::make_unique<CSliderPopup>(*this, mSliderPositions, kID_PopupSliderPopup, mSize, mOrient, mTicks,
                                                mTickLocation, GetValue(), GetMinimum(), GetMaximum(),
                                                mMinorIncrement, mMajorIncrement);
    // The open bit makes the click a toggle: a second click on an open slider closes it and goes
    // no further than the redraw.
    bool const opening = (mFlags.Get() & kPopupOpen) == 0;
    if (opening) {
        mFlags = mFlags.Get() | kPopupOpen;
    } else {
        // Cleared before the popup closes, so when HandleCommand() hears of the closing,
        // SetOpen(false) finds nothing to change.
        mFlags = mFlags.Get() & ~kPopupOpen;
        CPopup::ClosePopupsTo(mPopup.get(), false);
    }
    InvalidateContent();
    if (!opening)
        return;

    CPointL anchor(bounds.left, bounds.bottom);
    double menuX = mMenuX;
    double menuY = mMenuY;
    // Worked out in the pane's own coordinates; the anchor and the click both become global below,
    // as the popup is a window of its own.
    CalcPopupLocation(bounds, anchor, menuX, menuY);
    CMouseClick global = click;
    CPointD where = global.Where();
    LocalToGlobal(where);
    global.SetWhere(where);
    LocalToGlobal(anchor);
    // A popup centred on the anchor stays inside the visible frame of the
    // window's screen (top-down, as the framework counts).
    CWindow const* const window = GetWindow();
    plat::ui::Window const* const native = window ? window->GetOSWindow() : nullptr;
    // Without a native window or a screen the anchor stays where it is.
    if (std::optional<plat::ui::Screen> const screen = native ? native->screen() : std::nullopt) {
        CPointL const size = mPopup->PopupSize();
        plat::ui::Rect const& visible = screen->visibleFrame;
        // The visible frame counts upwards from its origin, so its top edge is origin.y plus the
        // height; the translation turns both corners into top-down points.
        CPointD const topLeft = TranslateScreenCGToCPointD({visible.origin.x, visible.origin.y + visible.height});
        CPointD const bottomRight = TranslateScreenCGToCPointD({visible.origin.x + visible.width, visible.origin.y});
        // The limits leave half the popup's size free at each edge. On a screen from 0 to 1440, a
        // popup 200 wide has its centre between 100 and 1340, so an anchor at 20 moves to 100.
        anchor.x = Centred(anchor.x, std::int64_t(TruncToInt32(topLeft.x)) + size.x / 2,
                           std::int64_t(TruncToInt32(bottomRight.x)) - size.x / 2);
        anchor.y = Centred(anchor.y, std::int64_t(TruncToInt32(topLeft.y)) + size.y / 2,
                           std::int64_t(TruncToInt32(bottomRight.y)) - size.y / 2);
    }
    // A popup kept from an earlier click may hold older numbers, so it is set again just before it
    // shows.
    mPopup->SetValueAndLimits(GetValue(), GetMinimum(), GetMaximum());
    mPopup->PopupWithClick(global, anchor, menuX, menuY, &RoundF);
}

// Tells a click from a press and hold by the time since the original click. With a double-click
// time of 0.5 s, a press of 0.3 s leaves the popup open for further use and one of 0.8 s closes it
// on release; a press of exactly 0.5 s leaves it open.
void CPopupSlider::TrackDispose(CViewTracker* tracker)
{
    if (!tracker)
        return;
    double const held = CSystemTime::Now().Seconds() - tracker->GetOriginalClick().Time().Seconds();
    if (held <= CSystemTime::DoubleClick().Seconds())
        return;
    mFlags = mFlags.Get() & ~kPopupOpen;
    if (mPopup)
        CPopup::ClosePopupsTo(mPopup.get(), false);
    RedrawContent(false);
}

CPointL CPopupSlider::GetMinSize() const
{
    // The fallback applies to width and height separately: an icon set 24 wide and 0 high, without
    // a graphic, gives 24 by 16.
    CPointL const fallback = DefaultInterior(mGraphic.get());
    int const width = mIcon.Width() > 0 ? mIcon.Width() : fallback.x;
    int const height = mIcon.Height() > 0 ? mIcon.Height() : fallback.y;
    return mGraphic ? mGraphic->SizeAround(width, height) : CPointL(width, height);
}

void CPopupSlider::Draw(CViewState const& state)
{
    // Without a graphic, or with no room for its face, only what lies behind the pane is painted.
    if (!mGraphic) {
        PaintBehind(state);
        return;
    }
    CRectL bounds;
    GetBounds(bounds);
    CRectL const frame = mGraphic->FaceIn(bounds);
    if (frame.IsEmpty()) {
        PaintBehind(state);
        return;
    }
    // State and bounds are set before the graphic is drawn, and Interior() is asked for last
    // because it depends on the bounds.
    mGraphic->SetState(IsAble(), IsActive(), (mFlags.Get() & kPopupOpen) != 0, (mFlags.Get() & kRollover) != 0,
                       false);
    mGraphic->SetBounds(frame);
    // A transparent button lets the background show through its face, so all of it is painted;
    // otherwise only the part of the draw area outside the face is, as the button covers the rest.
    if (mGraphic->TransparentButton()) {
        PaintBehind(state);
    } else {
        CRegion outside;
        CRegion::DifferenceF(state.GetDrawArea(), CRegion(frame), outside);
        if (!outside.IsEmpty())
            PaintBehind(CViewState(state, outside));
    }
    if (CSystemPort* const port = state.GetPort())
        port->DrawGraphic(*mGraphic);
    DrawInterior(state.GetDrawArea(), mGraphic->Interior());
}

void CPopupSlider::DrawInterior(CRegion const& region, CRectL const& interior)
{
    CSystemPort* const port = GetPort();
    if (!port)
        return;
    CIcon const icon = mIcon.State(IsAble(), IsActive(), (mFlags.Get() & kPopupOpen) != 0,
                                   (mFlags.Get() & kRollover) != 0);
    // The middle of the interior moved by the icon offset: 4 to 20 with an offset of 1 gives 13.
    // The half span is added to the low edge in 64 bits, so large coordinates don't overflow.
    CPointL const centre(
        LayoutSum(interior.left + (std::int64_t(interior.right) - interior.left) / 2, mIconOffset.x),
        LayoutSum(interior.top + (std::int64_t(interior.bottom) - interior.top) / 2, mIconOffset.y));
    // Must come before the clip is set, so that the clip lasts only for this icon.
    CSaveGraphicsPort const save(port);
    port->SetClipRegion(region);
    port->Plot(icon, centre, 0.5, 0.5, &RoundF);
}

} // namespace Dravon
