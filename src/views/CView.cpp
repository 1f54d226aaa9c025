/*
 * Keeps a tree of views whose state runs from parent to child: shown and enabled are a view's own
 * settings, while seen and capable are handed down by the parent. Show, Hide, Enable and Disable
 * change the own setting and then pass the result to the children through SetSeen and SetCapable,
 * which recurse. Hooks, redraws and targeting follow the state bits, so the bits are written
 * first. Colours are looked up the other way, from the view towards the root. A view deletes its
 * children and its tips when it goes.
 */
#include "views/CView.h"

#include <algorithm>
#include <optional>

#include "core/UpperLayers.h"
#include "graphics/CBrush.h"
#include "graphics/CDrawTools.h"
#include "graphics/CPen.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "layout/CViewBuilder.h"
#include "plat/sys/SystemVersion.h"
#include "views/CContext.h"
#include "views/CPane.h"
#include "windows/CTip.h"

namespace Dravon {
namespace {

// What the core and the drawing library ask of the view tree
// (core/UpperLayers.h).
class Layer final : public CViewsLayer {
public:
    CView* GetMouseView() const override { return CView::GetMouseView(); }
    void ClearMouseView() const override { CView::ClearMouseView(); }
    bool ViewEraser(CView const& view, CBrush& eraser) const override
    {
        // Only the brush is asked for, so no origin is passed.
        eraser = view.GetEraser(nullptr);
        return true;
    }
    void ViewLocalToPort(CView const& view, CPointL& point) const override { view.LocalToPort(point); }
    bool IsContextPort(CSystemPort const& port) const override
    {
        return dynamic_cast<CContext const*>(&port) != nullptr;
    }
    bool ViewVisibleBounds(CView const& view, CRectL& bounds) const override
    {
        CRegion visible;
        view.GetVisibleView(visible);
        // The bounding box of the visible region: when the region has holes or notches, the box
        // takes in those hidden parts too.
        bounds = visible.GetBounds();
        return true;
    }
};

CLayerRegistrar<CViewsLayer, Layer> const gRegistrar;

// Made at load, which also starts with no multi-click record.
CViewBuilder<CView> gBuilder("CView");

// Colour flags.
enum : std::uint8_t {
    kEnabledBackground = 0x1,
    kDisabledBackground = 0x2,
    kEnabledForeground = 0x4,
    kDisabledForeground = 0x8,
};

// The platform's interface library from the version the program was linked
// against on draws its windows the current way; before it, or on a system
// before 10.14, the old way.
constexpr int kCurrentUpdatePathLinkVersion = 1562;
constexpr plat::sys::SystemVersion kCurrentUpdatePathSystem {10, 14, 0};

// The first part that differs decides: 11.0.0 passes a wanted 10.14.0 on its major number although
// 0 is less than 14, and 10.13.6 fails on its minor number whatever its patch. An unknown system
// version counts as too old.
bool SystemAtLeast(plat::sys::SystemVersion const& wanted)
{
    std::optional<plat::sys::SystemVersion> const running = plat::sys::OperatingSystemVersion();
    if (!running)
        return false;
    if (running->major != wanted.major)
        return running->major > wanted.major;
    if (running->minor != wanted.minor)
        return running->minor > wanted.minor;
    return running->patch >= wanted.patch;
}

} // namespace

unsigned int CView::StateFromOptions(unsigned int options)
{
    // Each option sets its state bit, in the options' order except context
    // click (0x40) and invalid on activate (0x80); visibility and ability
    // are set unless their option is given, and the targeting options
    // imply one another.
    struct Mapping {
        unsigned int option;
        unsigned int state;
    };
    static constexpr Mapping kMappings[] = {
        {kView_TabStop, kStateTabStop},
        {kView_TargetRing, kStateTargetRing},
        {kView_ContextClick, kStateContextualClick},
        {kView_InvalidOnActivate, kStateInvalidOnActivate},
        {kView_DrawBuffer, kStateDrawBuffer},
        {kView_DrawParts, kStateDrawContentParts},
        {kView_ChunkyScroll, kStateChunkyScroll},
        {kView_EntireScroll, kStateEntireScroll},
        {kView_BigCoordinates, kStateBigCoordinates},
        {kView_IgnoreMouseEvents, kStateIgnoreMouseEvents},
        {kView_MultiOnMouseUp, kStateMultiOnMouseUp},
        {kView_NoFocusOnClick, kStateNoFocusOnClick},
        {kView_NoTabNavigate, kStateNoTabNavigate},
        {kView_SupressSurrenders, kStateSupressSurrenders},
        {kView_NoScaleUIForFont, kStateNoScaleUIForFont},
    };
    // Options of 0 give a shown, enabled view that is no target. kView_TabStop alone adds the
    // target, bullseye and tab stop bits; kView_Bullseye alone adds target and bullseye but no tab
    // stop. The seen, capable and active bits are not set here, as they depend on where the view
    // is placed.
    unsigned int state = 0;
    if ((options & kView_Invisible) == 0)
        state |= kStateShown;
    if ((options & kView_Disabled) == 0)
        state |= kStateEnabled;
    if ((options & (kView_Target | kView_Bullseye | kView_TabStop)) != 0)
        state |= kStateTarget;
    if ((options & (kView_Bullseye | kView_TabStop)) != 0)
        state |= kStateBullseye;
    for (Mapping const& mapping : kMappings) {
        if ((options & mapping.option) != 0)
            state |= mapping.state;
    }
    return state;
}

// Options of 0 make even this empty view shown and enabled; it has no context, so GetWindow and
// GetExecutable give null.
CView::CView() : CView(nullptr, nullptr, CRectL(), 0, 0, 0, 0, CObjID()) {}

// The frame is split into a place and a size: one with its corner at (10, 20), 100 wide and 50
// high, gives mLocation (10, 20) and an mView of 100 by 50 starting at 0, 0. The bounds size is
// separate from the frame's and starts out as the limit too.
CView::CView(CMessenger* messenger, CContext* context, CRectL const& frame, CFlags<unsigned int> options,
             CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id)
    : mContext(context)
    , mPort(context)
    , mLocation(frame.left, frame.top)
    , mView(0, 0, frame.Width(), frame.Height())
    , mLimit(0, 0, boundsWidth, boundsHeight)
    , mBounds(0, 0, boundsWidth, boundsHeight)
    , mState(StateFromOptions(options.Get()))
    , mBinding(binding)
{
    SetOwner(messenger);
    CMessenger::ID(id);
    CalcBounds();
}

CView::~CView()
{
    // Children are deleted here in the body, not left to the members' destruction, because a
    // leaving pane still edits its parent's mChildren.
    ForgetInStatics(this);
    mEnabledBackground.reset();
    mDisabledBackground.reset();
    mEnabledForeground.reset();
    mDisabledForeground.reset();
    DeleteAllTips();
    DeleteAllChildren();
}

CViewBuilder<CView>* CView::GetBuilder() { return &gBuilder; }

bool CView::IsUsingLegacyUIUpdatePath() const
{
    // Worked out on the first call and kept, as neither the linked library nor the running system
    // changes while the program runs.
    static bool const legacy = [] {
        int const linked = plat::sys::LinkTimeLibraryVersion("AppKit");
        // The shift drops the low 16 bits, so only the major number is compared: 1561 with any
        // minor part is too old, 1562.0 is enough. A negative result also counts as old.
        if ((linked >> 16) < kCurrentUpdatePathLinkVersion)
            return true;
        return !SystemAtLeast(kCurrentUpdatePathSystem);
    }();
    return legacy;
}

// The tree ---------------------------------------------------------------------

unsigned int CView::GetChildIndex(CPane const* pane) const
{
    auto const found = std::find(mChildren.begin(), mChildren.end(), pane);
    // A pane that is not a child gives the number of children, one past the last index, so callers
    // must compare before using it.
    return static_cast<unsigned int>(found - mChildren.begin());
}

void CView::InsertChild(unsigned int index, CPane* pane)
{
    if (pane == nullptr)
        return;
    // A pane has one parent: one that moves leaves the old one first.
    if (CView* const old = pane->GetParent(); old != nullptr && old != this)
        old->RemoveChild(pane);
    // A pane that is already a child keeps its position, whatever index is asked for.
    if (std::find(mChildren.begin(), mChildren.end(), pane) != mChildren.end())
        return;
    // An index past the end appends: with three children, 10 becomes 3.
    index = std::min(index, ChildCount());
    mChildren.insert(mChildren.begin() + index, pane);
    pane->SetParent(this);
}

void CView::RemoveChild(CPane* pane)
{
    if (pane == nullptr)
        return;
    auto const found = std::find(mChildren.begin(), mChildren.end(), pane);
    if (found == mChildren.end())
        return;
    // Targeting and the redraw are dealt with while the pane still has its parent; after
    // VoidParent it could no longer reach the place it leaves.
    pane->SetCanTarget(false);
    pane->SetCanBullseye(false);
    if (pane->IsVisible())
        pane->InvalidateAll();
    pane->VoidParent(this);
    // Searched for again, since the calls above may have changed the list and made the earlier
    // iterator stale.
    mChildren.erase(std::find(mChildren.begin(), mChildren.end(), pane));
}

void CView::RemoveAllChildren()
{
    // The panes are only detached, not deleted. Taking the last one each round means that no other
    // child has to move in the list.
    while (!mChildren.empty())
        RemoveChild(mChildren.back());
}

void CView::DeleteAllChildren()
{
    // The last child is read afresh each round, because the deletion itself normally shortens the
    // list; an iterator would not survive it.
    while (!mChildren.empty()) {
        CPane* const child = mChildren.back();
        delete child;
        // A pane leaves its parent as it goes; one that did not is dropped.
        if (!mChildren.empty() && mChildren.back() == child)
            mChildren.pop_back();
    }
}

CWindow* CView::GetWindow() const { return mContext ? mContext->GetWindow() : nullptr; }

CExecutable* CView::GetExecutable() const { return mContext ? mContext->GetExecutable() : nullptr; }

void CView::SetContextTree(CContext* context)
{
    // The context doubles as the drawing port, so both pointers must change together, and the
    // whole subtree follows.
    mContext = context;
    mPort = context;
    for (CPane* const child : mChildren)
        child->SetContextTree(context);
}

void CView::InitializeHierarchy()
{
    // Children are initialized before their parent, last to first, so InitializeView finds them
    // ready. The walk comes before the check below, so children added to an initialized view are
    // still reached by a later call.
    for (auto child = mChildren.rbegin(); child != mChildren.rend(); ++child)
        (*child)->InitializeHierarchy();
    if (IsInitialized())
        return;
    InitializeView();
    // Set only after the hook, so IsInitialized is still false while InitializeView runs.
    SetStateBits(kStateInitialized, true);
}

CMessenger* CView::SubLocate(CObjID id) const
{
    for (CPane* const child : mChildren) {
        if (CMessenger* const found = child->Locate(id))
            return found;
    }
    return nullptr;
}

// The search starts at the parent: the view's own ID is never compared. Without deep only the
// direct parent counts.
CView* CView::FindParentView(CObjID id, bool deep) const
{
    CView* const parent = GetParent();
    if (parent == nullptr)
        return nullptr;
    if (parent->ID() == id)
        return parent;
    return deep ? parent->FindParentView(id, true) : nullptr;
}

// Direct children are compared before any descendants, so a near match wins over one inside an
// earlier sibling. Below that the search finishes one child's whole subtree before the next, so a
// deep match under the first child beats a shallower one under the second.
CPane* CView::FindChildPane(CObjID id, bool deep) const
{
    for (CPane* const child : mChildren) {
        if (child->ID() == id)
            return child;
    }
    if (!deep)
        return nullptr;
    for (CPane* const child : mChildren) {
        if (CPane* const found = child->FindChildPane(id, true))
            return found;
    }
    return nullptr;
}

void CView::SetVacant()
{
    // Target links are released in both directions before the state is wiped. Clearing the state
    // also drops shown and enabled, while children, tips, colours and the context stay.
    VoidTarget(GetTarget());
    if (CMessenger* const owner = GetOwner())
        owner->VoidTarget(this);
    mState.Set(0);
    mLocation = CPointL();
    mView = CRectL();
    mLimit = CRectL();
    mBounds = CRectL();
}

// Tips -------------------------------------------------------------------------

CTip* CView::FindTip(unsigned int kind, unsigned int fallbackKind) const
{
    // An exact kind wins wherever it stands in the list. The fallback is overwritten at each
    // match, and as tips are prepended, the one returned is the oldest of its kind, whereas an
    // exact match is the newest.
    CTip* fallback = nullptr;
    for (CTip* tip = mTips; tip != nullptr; tip = tip->GetNext()) {
        if (tip->GetOptions() == kind)
            return tip;
        if (tip->GetOptions() == fallbackKind)
            fallback = tip;
    }
    return fallback;
}

CTip* CView::AddTip(CString const& text, unsigned int kind)
{
    auto* const tip = new CTip(*this, text, kind);
    PrependTip(tip);
    return tip;
}

CTip* CView::AddTipRect(CString const& text, CRectL const& rect, unsigned int kind)
{
    auto* const tip = new CTip(*this, text, rect, kind);
    PrependTip(tip);
    return tip;
}

CTip* CView::AddTipPlaced(CString const& text, ETipPlacement placement, unsigned int kind)
{
    auto* const tip = new CTip(*this, text, CRectL(), placement, kind);
    PrependTip(tip);
    return tip;
}

void CView::PrependTip(CTip* tip)
{
    if (tip == nullptr)
        return;
    // From here the view owns the tip and DeleteAllTips deletes it, so a caller must not delete
    // the pointer that the Add methods return.
    tip->SetNext(mTips);
    mTips = tip;
}

void CView::DeleteAllTips()
{
    while (CTip* const tip = mTips) {
        // The list head moves on before the deletion, as the next pointer goes with the tip.
        mTips = tip->GetNext();
        delete tip;
    }
}

// State ------------------------------------------------------------------------

void CView::SetStateBits(unsigned int bits, bool on)
{
    // Writes the bits and nothing else; hooks, redraws and targeting are left to the caller.
    mState.Set(on ? mState.Get() | bits : mState.Get() & ~bits);
}

void CView::GetScrollMethod(bool& entire, bool& chunky) const
{
    entire = Has(kStateEntireScroll);
    chunky = Has(kStateChunkyScroll);
}

void CView::SetScrollMethod(bool entire, bool chunky)
{
    SetStateBits(kStateEntireScroll, entire);
    SetStateBits(kStateChunkyScroll, chunky);
}

void CView::Show()
{
    if (IsShown())
        return;
    // The bit is kept even under an unseen parent. Nothing else happens then, and SetSeen does the
    // rest once the parent comes into sight.
    SetStateBits(kStateShown, true);
    if (!IsSeen())
        return;
    UpdateTargeting();
    DoShow();
    InvalidateAll();
    for (CPane* const child : mChildren)
        child->SetSeen(true);
}

// The view's place is invalidated while it still shows; it is hidden before
// its hook and targeting run, so neither sees it visible.
void CView::Hide()
{
    // HandOnFocus may refuse, and the view then stays shown. It is asked before any state changes,
    // so a refusal has nothing to undo.
    if (!IsShown() || !HandOnFocus(&CView::IsShown))
        return;
    if (!IsSeen()) {
        SetStateBits(kStateShown, false);
        return;
    }
    // Children are told first, so their hide hooks run while this view is still marked shown.
    for (CPane* const child : mChildren)
        child->SetSeen(false);
    LeaveMouse();
    InvalidateAll();
    SetStateBits(kStateShown, false);
    DoHide();
    UpdateTargeting();
}

void CView::SetSeen(bool seen)
{
    // Only a real change of visibility runs the hooks: a view hidden by its own setting takes the
    // seen bit but stays invisible, and passes false to its children. Showing runs this view's
    // hook before the children's, hiding after them. No redraw is asked for here, since Show and
    // Hide invalidate at the top of the change.
    bool const wasVisible = IsVisible();
    SetStateBits(kStateSeen, seen);
    bool const visible = IsVisible();
    if (visible && !wasVisible) {
        UpdateTargeting();
        DoShow();
    }
    for (CPane* const child : mChildren)
        child->SetSeen(visible);
    if (!visible && wasVisible) {
        LeaveMouse();
        DoHide();
        UpdateTargeting();
    }
}

void CView::SetVisible(bool visible) { visible ? Show() : Hide(); }

void CView::Enable()
{
    if (IsEnabled())
        return;
    // Works as Show does: under a parent that is not able only the setting is stored, and
    // SetCapable completes the change later.
    SetStateBits(kStateEnabled, true);
    if (!IsCapable())
        return;
    UpdateTargeting();
    DoEnable();
    if (IsVisible())
        InvalidateAll();
    for (CPane* const child : mChildren)
        child->SetCapable(true);
}

void CView::Disable()
{
    if (!IsEnabled() || !HandOnFocus(&CView::IsEnabled))
        return;
    SetStateBits(kStateEnabled, false);
    if (!IsCapable())
        return;
    // The children lose the capable bit before this view's own hook runs, the reverse of the order
    // in Enable.
    for (CPane* const child : mChildren)
        child->SetCapable(false);
    if (IsVisible())
        InvalidateAll();
    DoDisable();
    UpdateTargeting();
}

void CView::SetCapable(bool capable)
{
    // The twin of SetSeen for ability: hooks run only when IsAble really changes, and a view
    // disabled by its own setting keeps its children incapable even when its parent is able.
    bool const wasAble = IsAble();
    SetStateBits(kStateCapable, capable);
    bool const able = IsAble();
    if (able && !wasAble) {
        UpdateTargeting();
        DoEnable();
    }
    for (CPane* const child : mChildren)
        child->SetCapable(able);
    if (!able && wasAble) {
        DoDisable();
        UpdateTargeting();
    }
}

void CView::SetAble(bool able) { able ? Enable() : Disable(); }

void CView::Activate()
{
    if (IsActive())
        return;
    // The bit is set before the redraw, hook and children, so all of them see an active view.
    // Activation goes from parent to child, deactivation from child to parent.
    SetStateBits(kStateActive, true);
    if (Has(kStateInvalidOnActivate) && IsVisible())
        InvalidateAll();
    DoActivate();
    if (IsBullseye())
        ActivateBullseye();
    for (CPane* const child : mChildren)
        child->Activate();
}

void CView::Deactivate()
{
    if (!IsActive())
        return;
    SetStateBits(kStateActive, false);
    if (Has(kStateInvalidOnActivate) && IsVisible())
        InvalidateAll();
    for (CPane* const child : mChildren)
        child->Deactivate();
    LeaveMouse();
    DoDeactivate();
}

void CView::SetActive(bool active) { active ? Activate() : Deactivate(); }

void CView::SetMinimized()
{
    if (IsMinimized())
        return;
    // Minimized and maximized exclude each other, so setting one clears the other. Here the
    // children change before the hook, whereas SetMaximized and SetNormalized call the hook first.
    SetStateBits(kStateMinimized, true);
    SetStateBits(kStateMaximized, false);
    for (CPane* const child : mChildren)
        child->SetMinimized();
    DoMinimize();
}

void CView::SetMaximized()
{
    if (IsMaximized())
        return;
    SetStateBits(kStateMaximized, true);
    SetStateBits(kStateMinimized, false);
    DoMaximize();
    for (CPane* const child : mChildren)
        child->SetMaximized();
}

void CView::SetNormalized()
{
    if (IsNormalized())
        return;
    SetStateBits(kStateMinimized | kStateMaximized, false);
    DoNormalize();
    for (CPane* const child : mChildren)
        child->SetNormalized();
}

void CView::SetTargeting(bool target, bool bullseye, bool tabStop)
{
    // Each role implies the weaker ones, as in StateFromOptions: a tab stop is also a bullseye and
    // a target, so (false, false, true) sets all three bits.
    SetStateBits(kStateTarget, target || bullseye || tabStop);
    SetStateBits(kStateBullseye, bullseye || tabStop);
    SetStateBits(kStateTabStop, tabStop);
    UpdateTargeting();
}

void CView::UpdateTargeting()
{
    // The state bits say what the view may be in principle; it can take the role only while
    // visible and able. Callers must therefore change the state bits before calling this.
    bool const usable = IsVisible() && IsAble();
    SetCanTarget(usable && IsTargetView());
    SetCanBullseye(usable && IsBullseyeView());
}

// Colours and fonts ------------------------------------------------------------

void CView::SetBackgroundColor(CBrush const& brush, bool enabled)
{
    // The brush is copied into storage the view owns. The flag set below promises that this
    // pointer is not null, and GetEraser dereferences it on the strength of the flag alone.
    std::unique_ptr<CBrush>& kept = enabled ? mEnabledBackground : mDisabledBackground;
    if (kept)
        *kept = brush;
    else
        kept = std::make_unique<CBrush>(brush);
    mColourFlags |= enabled ? kEnabledBackground : kDisabledBackground;
    InvalidateView();
}

void CView::SetForegroundColor(CPen const& pen, bool enabled)
{
    // The same rule as for backgrounds: the pen must exist before its flag is set, as GetPen
    // checks only the flag.
    std::unique_ptr<CPen>& kept = enabled ? mEnabledForeground : mDisabledForeground;
    if (kept)
        *kept = pen;
    else
        kept = std::make_unique<CPen>(pen);
    mColourFlags |= enabled ? kEnabledForeground : kDisabledForeground;
    InvalidateView();
}

bool CView::IsBackgroundColorSet(bool enabled) const
{
    if ((mColourFlags & (enabled ? kEnabledBackground : kDisabledBackground)) != 0)
        return true;
    // A colour set on any ancestor counts, but only one for the same enabled or disabled state.
    CView const* const parent = GetParent();
    return parent != nullptr && parent->IsBackgroundColorSet(enabled);
}

bool CView::IsForegroundColorSet(bool enabled) const
{
    if ((mColourFlags & (enabled ? kEnabledForeground : kDisabledForeground)) != 0)
        return true;
    CView const* const parent = GetParent();
    return parent != nullptr && parent->IsForegroundColorSet(enabled);
}

CBrush CView::GetEraser(CPointL* origin) const
{
    // Each view in the climb goes by its own IsEnabled. A disabled view with only an enabled
    // background passes the question on, and an enabled parent then answers with its enabled
    // brush.
    bool const enabled = IsEnabled();
    if (enabled && (mColourFlags & kEnabledBackground) != 0)
        return *mEnabledBackground;
    if (!enabled && (mColourFlags & kDisabledBackground) != 0)
        return *mDisabledBackground;
    if (CView const* const parent = GetParent())
        return parent->GetEraser(origin);
    // Reached only at a root without a colour for its state; a view that answers with its own
    // brush leaves the origin as the caller set it.
    if (origin)
        *origin = CPointL();
    return CDrawTools::Get(true)->Brush_3DFace();
}

CPen CView::GetPen() const
{
    bool const enabled = IsEnabled();
    if (enabled && (mColourFlags & kEnabledForeground) != 0)
        return *mEnabledForeground;
    if (!enabled && (mColourFlags & kDisabledForeground) != 0)
        return *mDisabledForeground;
    // Climbs as GetEraser does, with each ancestor choosing by its own state; the pen below is
    // used only when none has a colour.
    if (CView const* const parent = GetParent())
        return parent->GetPen();
    return CPen(1, -1, kDrawMode_Normal);
}

// Labels, controls and push buttons share one UI font from the drawing tools; only the bold label
// font differs.
CFont CView::LabelFont() const { return CDrawTools::Get(true)->Font_UI(); }

CFont CView::BoldLabelFont() const { return CDrawTools::Get(true)->Font_UIBold(); }

CFont CView::ControlFont() const { return CDrawTools::Get(true)->Font_UI(); }

CFont CView::PushButtonFont() const { return CDrawTools::Get(true)->Font_UI(); }

} // namespace Dravon
