/*
 * Keeps a native platform control in step with the pane that carries it. A subclass hands over its
 * control and binds it with InitializeControl. From then on, changes to the pane's frame,
 * visibility, enabled state and title are passed on to the shared control pointer, and where that
 * pointer is null the pane falls back to plain pane behaviour or does nothing. Placement runs from
 * the view's frame through ControlRect to the control, after which ShowWhenSeen decides whether it
 * is hidden. PaintFromNative goes the other way, letting the control's own drawing call paint
 * through the pane's port.
 */
#include "controls/CSystemControl.h"

#include <algorithm>
#include <cstdint>

#include "controls/NativeSeenPart.h"
#include "core/CProcess.h"
#include "core/CoordinateCast.h"
#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CCursor.h"
#include "graphics/Cursors.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "plat/font/Font.h"
#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/theme/Drawing.h"
#include "plat/ui/Button.h"
#include "plat/ui/Window.h"
#include "views/CContext.h"
#include "windows/CMouseState.h"
#include "windows/CWindow.h"
#include "windows/EventIDs.h"

namespace Dravon {

// The extern declarations in the header give these constants external linkage; without them a
// const at namespace scope would be private to this file.
CObjID const kID_DefaultOK("dravon/default/ok");
CObjID const kID_DefaultCancel("dravon/default/cancel");

namespace {

CPaneBuilder<CSystemControl> gBuilder("CSystemControl");

// The platform's theme button kinds that have room of their own.
constexpr unsigned short kThemePushButton = 0;
constexpr unsigned short kThemeCheckBox = 1;
constexpr unsigned short kThemeRadioButton = 2;
constexpr unsigned short kThemePopupButton = 5;

// The rectangle grown by the margins (negative margins shrink it).
CRectL Grown(CRectL const& rect, CRectL const& by)
{
    // The sums are made in 64 bits and then saturated, so a frame near the 32-bit limits stops at
    // the limit instead of overflowing.
    return CRectL(SaturateToInt32(std::int64_t(rect.left) - by.left), SaturateToInt32(std::int64_t(rect.top) - by.top),
                  SaturateToInt32(std::int64_t(rect.right) + by.right),
                  SaturateToInt32(std::int64_t(rect.bottom) + by.bottom));
}

// The reverse of Grown, as long as nothing saturates. The result may be inverted: a width of 10
// with margins of 6 on both sides gives left 6 and right 4. Callers that need a proper rectangle
// clamp it themselves.
CRectL Shrunk(CRectL const& rect, CRectL const& by)
{
    return CRectL(SaturateToInt32(std::int64_t(rect.left) + by.left), SaturateToInt32(std::int64_t(rect.top) + by.top),
                  SaturateToInt32(std::int64_t(rect.right) - by.right),
                  SaturateToInt32(std::int64_t(rect.bottom) - by.bottom));
}

// Both base constructors OR these into the flags they are given, so a caller or a layout cannot
// leave them out.
constexpr unsigned int kOptions = kView_InvalidOnActivate;
constexpr unsigned int kBinding = kBind_PortCoordinates;

} // namespace

CPaneBuilder<CSystemControl>* CSystemControl::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CSystemControl>::Build(CView& parent, CExpressView& view)
{
    return new CSystemControl(parent, view, CRectL());
}

// The layout's frame is the control's, not the pane's. It is passed on as read, because the
// constructor delegated to grows it; growing it here too would count the outset twice.
CSystemControl::CSystemControl(CView& parent, CExpressView& layout, CRectL const& outset)
    : CSystemControl(parent, layout, LyxaFrame(layout, &parent), outset, LyxaViewOptions(layout, 0, 0, 0),
                     LyxaViewBinding(layout, 0, 0, 0), LyxaViewID(layout, CObjID()), LyxaControlFont(layout))
{
}

// A frame of (10, 10, 90, 30) with an outset of 6 on every side makes a pane of (4, 4, 96, 36).
// ControlRect takes the same outset off again, so mOutset must stay the value the pane was grown
// by.
CSystemControl::CSystemControl(CView& parent, CExpressView& layout, CRectL const& frame, CRectL const& outset,
                               CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id,
                               CFont const& font)
    : CPane(parent, layout, Grown(frame, outset), options.Get() | kOptions, binding.Get() | kBinding, id),
      mOutset(outset), mFont(font)
{
}

CSystemControl::CSystemControl(CView& parent, CRectL const& frame, CRectL const& outset, CFlags<unsigned int> options,
                               CFlags<unsigned int> binding, CObjID id, CFont const& font)
    : CPane(parent, Grown(frame, outset), options.Get() | kOptions, binding.Get() | kBinding, id), mOutset(outset),
      mFont(font)
{
}

// The subclass part is already gone here, so an override of DestructPane does not run from this
// call. A subclass with tear-down of its own must start it earlier.
CSystemControl::~CSystemControl() { CSystemControl::DestructPane(); }

void CSystemControl::DestructPane()
{
    // The native control leaves the window first but goes only after the
    // pane's own teardown: a pane that goes with the focus gives it up
    // there, and may read its native control while it does.
    std::shared_ptr<plat::ui::Control> const control = std::move(mControl);
    // The move has emptied mControl, so a second run, such as the destructor's after a subclass's
    // own call, skips this and only repeats the pane's tear-down.
    if (control)
        control->removeFromSuperview();
    CPane::DestructPane();
}

plat::ui::Window* CSystemControl::GetOSWindowOfPane() const
{
    CContext const* const root = GetContext();
    return root ? root->GetOSWindow() : nullptr;
}

void CSystemControl::InitializeControl()
{
    plat::ui::Window* const window = GetOSWindowOfPane();
    if (!mControl || !window)
        return;
    // A font no larger than the platform's small system font gets the small control; any larger
    // one gets the regular control.
    mControl->setControlSize(plat::font::Font::SmallSystemFontSize() >= mFont.GetSize()
                                 ? plat::ui::Control::kSmallControlSize
                                 : plat::ui::Control::kRegularControlSize);
    mControl->setFont(mFont.GetData().typeface);
    window->add(mControl);
    mControl->setHidden(!IsVisible());
}

CString CSystemControl::Title() const
{
    // Only buttons have a title to read, so a control of another class answers with an empty
    // string.
    auto const* const button = dynamic_cast<plat::ui::Button const*>(mControl.get());
    if (!button)
        return CString();
    std::string const& title = button->title();
    CString text;
    text.AssignUTF8(reinterpret_cast<unsigned char const*>(title.data()), static_cast<unsigned int>(title.size()));
    return text;
}

void CSystemControl::SetFont(CFont const& font)
{
    mFont = font;
    if (IsVisible())
        InvalidateContent();
}

void CSystemControl::SetTitle(CString const& title)
{
    if (!mControl)
        return;
    // An empty title is never skipped, because an empty mTitle also means that none has been given
    // yet. The comparison is with the last title passed in, not with what the control shows, so a
    // rebuilt control needs Construct first or it would miss an unchanged title.
    if (mTitle.NotEmpty() && mTitle.Equals(title))
        return;
    mTitle = title;
    if (auto* const button = dynamic_cast<plat::ui::Button*>(mControl.get()))
        button->setTitle(title.AsUTF8());
    if (IsVisible())
        InvalidateContent();
}

void CSystemControl::ClickControl(CMouseClick const& click) { TrackControl(click, nullptr); }

void CSystemControl::ClipContextToVisible(plat::gfx::Context* context) const
{
    if (context && mControl)
        ClipToSeenPart(*this, *context, mControl->frameInContent().origin);
}

int CSystemControl::HandleDefaultControlEvent(THandlerInfo&) { return CProcess::kEventNotHandled; }

int CSystemControl::HandleControlDraw(THandlerInfo& info)
{
    ApplyEraser();
    int const status = HandleDefaultControlEvent(info);
    if (CContext* const root = GetContext())
        root->DefaultDrawState();
    return status;
}

int CSystemControl::HandleControlClick(THandlerInfo& info)
{
    if (!IsVisible() || !SupportsMouseEvents() || !info.event)
        return 0;
    // The event's point is global and is turned into the pane's local coordinates before the click
    // is routed. Each path answers 0, so an ignored click looks the same to the caller as a routed
    // one.
    CMouseClick click(*info.event, kMsg_MouseDown);
    CPointD where = click.Where();
    GlobalToLocal(where);
    click.SetWhere(where);
    CContext* const root = GetContext();
    if (!root)
        return 0;
    // The saved port is put back when this goes out of scope, after SetDefaults has run, so Orient
    // and ClipView do not outlast the click.
    CSaveGraphicsPort const saved(root);
    Orient();
    ClipView();
    ClickView(click);
    root->SetDefaults();
    return 0;
}

bool CSystemControl::PaintFromNative(std::function<void()> const& paint)
{
    CContext* const root = GetContext();
    plat::gfx::GraphicsContext* const current = plat::gfx::GraphicsContext::Current();
    if (!mControl || !root || !root->GetOSWindow() || !current || !current->GraphicsPort())
        return false;
    plat::gfx::Context& context = *current->GraphicsPort();
    // Retained so that the port's earlier context outlives the rebinding below. Back is declared
    // later and so destroyed first, while the raw pointer it holds is still good.
    plat::gfx::Ref<plat::gfx::GraphicsContext> const previous
        = plat::gfx::Ref<plat::gfx::GraphicsContext>::RetainOf(root->GetOSPort());
    CPointL origin;
    CRegion clip;
    root->GetOriginAndClip(origin, clip);
    context.SaveGState();
    struct Back {
        CContext& root;
        plat::gfx::Context& context;
        plat::gfx::GraphicsContext* previous;
        CPointL origin;
        CRegion clip;
        // As a destructor this runs even when paint throws, and it balances the SaveGState above.
        ~Back()
        {
            root.SetPortContext(previous, CRectL());
            root.SetOriginAndClip(origin, clip);
            context.RestoreGState();
        }
    } const back {*root, context, previous.Get(), origin, clip};
    // The clip must come before the translation, since it is given in the control's own
    // coordinates. For a control at (40, 25) the shift is then (-40, -25), so that content point
    // (40, 25) falls on the control's origin.
    ClipContextToVisible(&context);
    plat::ui::Rect const frame = mControl->frame();
    context.TranslateCTM(-frame.origin.x, -frame.origin.y);
    root->SetPortContext(current, CRectL());
    Orient();
    ClipView();
    paint();
    return true;
}

// Not clamped, unlike ControlRect: a pane too small for its margins gives an inverted rectangle.
// With an outset of 6 and an inset of 14 at each side, a local frame from 0 to 100 becomes 20 to
// 80.
CRectL CSystemControl::NativeLocalRect() const
{
    CRectL rect;
    GetView(rect);
    CRectL inset;
    InsetToControl(inset);
    return Shrunk(Shrunk(rect, mOutset), inset);
}

plat::ui::Rect CSystemControl::NativeFrame(CRectL const& inset) const
{
    CRectL frame;
    GetView(frame);
    LocalToPort(frame);
    // The cut wraps and does not saturate: a right edge of 40000 becomes -25536. With a left edge
    // of 100 the right is then raised to 100, and the control is made with no width.
    auto const cut = [](std::int64_t value) { return double(static_cast<std::int16_t>(value)); };
    double const left = cut(std::int64_t(frame.left) + inset.left);
    double const top = cut(std::int64_t(frame.top) + inset.top);
    double right = cut(std::int64_t(frame.right) - inset.right);
    double bottom = cut(std::int64_t(frame.bottom) - inset.bottom);
    // Cut values may cross: an inverted frame is none.
    right = std::max(right, left);
    bottom = std::max(bottom, top);
    // The content the control sits in is flipped: port coordinates are its
    // own.
    return plat::ui::Rect {{left, top}, right - left, bottom - top};
}

CRectL CSystemControl::ControlRect() const
{
    CRectL rect;
    GetView(rect);
    LocalToPort(rect);
    rect = Shrunk(rect, mOutset);
    CRectL inset;
    InsetToControl(inset);
    rect = Shrunk(rect, inset);
    // With a width of 20, an outset of 6 and an inset of 14 at each side, left comes to 20 and
    // right to 0; right is moved to 20, so the control has no width rather than a negative one.
    if (rect.right < rect.left)
        rect.right = rect.left;
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
    return rect;
}

void CSystemControl::AdjustView(CRectL const& frameDelta)
{
    // The pane moves first, because ControlRect reads the view's new frame. The control's place is
    // worked out afresh and not shifted by the delta.
    CPane::AdjustView(frameDelta);
    if (!mControl)
        return;
    CRectL const rect = ControlRect();
    // The content the control sits in is flipped: port coordinates are its
    // own.
    mControl->setFrame(plat::ui::Rect {{double(rect.left), double(rect.top)}, double(rect.Width()),
                                       double(rect.Height())});
    ShowWhenSeen();
}

bool CSystemControl::ShowsAnyPart() const
{
    return IsVisible() && SeenPart(*this).Contains(ControlRect());
}

void CSystemControl::ShowWhenSeen()
{
    if (!mControl)
        return;
    if (!IsVisible()) {
        mControl->setNeedsDisplay(true);
        return;
    }
    bool const seen = ShowsAnyPart();
    mControl->setHidden(!seen);
    mControl->setNeedsDisplay(seen);
}

void CSystemControl::GetEnclosureView(CRectL& frame) const
{
    CPane::GetEnclosureView(frame);
    frame = Shrunk(frame, mOutset);
}

void CSystemControl::GetPaneRegion(CRegion& region) const
{
    CPane::GetPaneRegion(region);
    CRectL view;
    GetView(view);
    CRegion::IntersectF(region, CRegion(Shrunk(view, mOutset)), region);
}

void CSystemControl::InvalidateContent()
{
    if (mControl)
        mControl->setNeedsDisplay(true);
    else
        CPane::InvalidateContent();
}

void CSystemControl::InvalidateContent(CRegion const& region)
{
    // The region is not used with a native control: the whole control is marked.
    if (mControl)
        mControl->setNeedsDisplay(true);
    else
        CPane::InvalidateContent(region);
}

void CSystemControl::Draw(CViewState const& state)
{
    if (!mControl) {
        CPane::Draw(state);
        return;
    }
    // A platform window is found only through a root, so once this test passes GetContext can be
    // used without a null check.
    if (!IsUsingLegacyUIUpdatePath() || !GetOSWindowOfPane())
        return;
    // While the platform has the window paint its content, it draws the
    // controls after it.
    if (GetContext()->IsDrawing())
        return;
    mControl->displayIfNeededIgnoringOpacity();
}

void CSystemControl::SetCursor(CMouseState const&) { ArrowCursor()->Set(); }

void CSystemControl::ScaleFactorChanged(double, double)
{
    // Copied because SetFont takes a reference and assigns to mFont; passing the member itself
    // would make source and target the same object.
    CFont const font = mFont;
    SetFont(font);
}

void CSystemControl::DoShow()
{
    CPane::DoShow();
    // The empty delta moves nothing in the pane; the call is made to place the control again and
    // let ShowWhenSeen decide whether it shows.
    if (mControl)
        AdjustView(CRectL());
}

void CSystemControl::DoHide()
{
    if (mControl)
        mControl->setHidden(true);
    CPane::DoHide();
}

void CSystemControl::DoEnable()
{
    CPane::DoEnable();
    if (!mControl)
        return;
    mControl->setHidden(!IsVisible());
    mControl->setEnabled(true);
}

void CSystemControl::DoDisable()
{
    if (mControl) {
        mControl->setHidden(!IsVisible());
        mControl->setEnabled(false);
    }
    CPane::DoDisable();
}

void CSystemControl::DoActivate()
{
    CPane::DoActivate();
    // Activation does not lift a disable: the control of a pane that is not able stays as it was.
    if (mControl && IsAble())
        mControl->setEnabled(true);
}

void CSystemControl::DoDeactivate()
{
    if (mControl)
        mControl->setEnabled(false);
    CPane::DoDeactivate();
}

CRectL ThemeButtonInset(unsigned short kind, plat::theme::ButtonDrawInfo const&)
{
    // A push button with a label 50 wide needs 50 + 14 + 14 = 78, a check box or radio button 50 +
    // 22 = 72. Other kinds, the popup button among them, add nothing.
    switch (kind) {
    case kThemePushButton:
        return CRectL(14, 0, 14, 0);
    case kThemeCheckBox:
    case kThemeRadioButton:
        return CRectL(22, 0, 0, 0);
    default:
        return CRectL();
    }
}

CRectL ThemeButtonOutset(unsigned short kind, plat::theme::ButtonDrawInfo const&)
{
    // The popup button's margins are uneven: a frame of 80 by 20 draws within 85 by 26. Check
    // boxes and radio buttons fall to the default and draw nothing outside their frame.
    switch (kind) {
    case kThemePushButton:
        return CRectL(6, 6, 6, 6);
    case kThemePopupButton:
        return CRectL(2, 2, 3, 4);
    default:
        return CRectL();
    }
}

} // namespace Dravon
