#include "views/CView.h"

#include <algorithm>

#include "core/UpperLayers.h"
#include "graphics/CBrush.h"
#include "graphics/CDrawTools.h"
#include "graphics/CSystemPort.h"
#include "layout/CViewBuilder.h"
#include "views/CContext.h"
#include "views/CPane.h"
#include "windows/CWindow.h"

namespace Dravon {
namespace {

CView* gMouseView = nullptr;

// What the core and the drawing library ask of the view tree
// (core/UpperLayers.h).
class Layer final : public CViewsLayer {
public:
    CView* GetMouseView() const override { return CView::GetMouseView(); }
    void ClearMouseView() const override { CView::ClearMouseView(); }
    bool ViewEraser(CView const& view, CBrush& eraser) const override
    {
        eraser = view.GetEraser(nullptr);
        return true;
    }
    void ViewLocalToPort(CView const& view, CPointL& point) const override { view.LocalToPort(point); }
    bool IsContextPort(CSystemPort const& port) const override
    {
        return dynamic_cast<CContext const*>(&port) != nullptr;
    }
};

CLayerRegistrar<CViewsLayer, Layer> const gRegistrar;

CViewBuilder<CView> gBuilder("CView");

unsigned int StateFromOptions(unsigned int options)
{
    unsigned int state = 0;
    if ((options & CView::kView_Invisible) == 0)
        state |= CView::kStateShown;
    if ((options & CView::kView_Disabled) == 0)
        state |= CView::kStateEnabled;
    if ((options & (CView::kView_Target | CView::kView_Bullseye | CView::kView_TabStop)) != 0)
        state |= CView::kStateTarget;
    if ((options & (CView::kView_Bullseye | CView::kView_TabStop)) != 0)
        state |= CView::kStateBullseye;
    if ((options & CView::kView_TabStop) != 0)
        state |= CView::kStateTabStop;
    return state;
}

CPointL operator+(CPointL a, CPointL b) { return CPointL(a.x + b.x, a.y + b.y); }

} // namespace

CView::CView(CMessenger* messenger, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
             CObjID id)
    : mLocation(frame.left, frame.top)
    , mView(0, 0, frame.Width(), frame.Height())
    , mState(StateFromOptions(options.Get()))
    , mBinding(binding)
{
    SetOwner(messenger);
    CMessenger::ID(id);
}

CView::~CView()
{
    if (gMouseView == this)
        gMouseView = nullptr;
    while (!mChildren.empty()) {
        CPane* const child = mChildren.back();
        mChildren.pop_back();
        child->VoidParent(this);
        delete child;
    }
}

CView* CView::GetMouseView() { return gMouseView; }

void CView::SetMouseView(CView* view) { gMouseView = view; }

void CView::ClearMouseView() { gMouseView = nullptr; }

// The tree ---------------------------------------------------------------------

unsigned int CView::GetChildIndex(CPane const* pane) const
{
    auto const found = std::find(mChildren.begin(), mChildren.end(), pane);
    return static_cast<unsigned int>(found - mChildren.begin());
}

void CView::InsertChild(unsigned int index, CPane* pane)
{
    if (pane == nullptr)
        return;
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
    pane->SetCanTarget(false);
    pane->SetCanBullseye(false);
    pane->VoidParent(this);
    mChildren.erase(found);
}

CWindow* CView::GetWindow() const
{
    CView const* root = this;
    while (CView const* parent = root->GetParent())
        root = parent;
    return dynamic_cast<CWindow*>(const_cast<CView*>(root));
}

CContext* CView::GetContext() const
{
    CView const* root = this;
    while (CView const* parent = root->GetParent())
        root = parent;
    return dynamic_cast<CContext*>(const_cast<CView*>(root));
}

CViewBuilder<CView>* CView::GetBuilder() { return &gBuilder; }

void CView::InitializeHierarchy()
{
    InitializeView();
    mInitialized = true;
    for (unsigned int i = 0; i < ChildCount(); ++i)
        GetChild(i)->InitializeHierarchy();
}

void CView::AddTipPlaced(CString const& text, ETipPlacement placement, unsigned int kind)
{
    mTips.push_back(TipText{text, placement, kind});
}

CRectL CView::Interior(unsigned int) const
{
    CRectL bounds;
    GetBounds(bounds);
    return bounds;
}

CMessenger* CView::SubLocate(CObjID id) const
{
    for (CPane* const child : mChildren) {
        if (CMessenger* const found = child->Locate(id))
            return found;
    }
    return nullptr;
}

// State ------------------------------------------------------------------------

void CView::SetStateBits(unsigned int bits, bool on)
{
    mState.Set(on ? mState.Get() | bits : mState.Get() & ~bits);
}

void CView::LeaveMouse()
{
    if (gMouseView == this)
        gMouseView = nullptr;
}

void CView::Show()
{
    if (IsShown())
        return;
    SetStateBits(kStateShown, true);
    if (!IsSeen())
        return;
    UpdateTargeting();
    DoShow();
    for (CPane* const child : mChildren)
        child->SetSeen(true);
}

void CView::Hide()
{
    if (!IsShown())
        return;
    if (IsSeen()) {
        for (CPane* const child : mChildren)
            child->SetSeen(false);
        LeaveMouse();
        DoHide();
        SetStateBits(kStateShown, false);
        UpdateTargeting();
        return;
    }
    SetStateBits(kStateShown, false);
}

void CView::SetSeen(bool seen)
{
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
    SetStateBits(kStateEnabled, true);
    if (!IsCapable())
        return;
    UpdateTargeting();
    DoEnable();
    for (CPane* const child : mChildren)
        child->SetCapable(true);
}

void CView::Disable()
{
    if (!IsEnabled())
        return;
    SetStateBits(kStateEnabled, false);
    if (!IsCapable())
        return;
    for (CPane* const child : mChildren)
        child->SetCapable(false);
    DoDisable();
    UpdateTargeting();
}

void CView::SetCapable(bool capable)
{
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
    SetStateBits(kStateActive, true);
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
    SetStateBits(kStateTarget, target || bullseye || tabStop);
    SetStateBits(kStateBullseye, bullseye || tabStop);
    SetStateBits(kStateTabStop, tabStop);
    UpdateTargeting();
}

void CView::UpdateTargeting()
{
    bool const usable = IsVisible() && IsAble();
    SetCanTarget(usable && IsTargetView());
    SetCanBullseye(usable && IsBullseyeView());
}

// Geometry ---------------------------------------------------------------------

CPointL CView::LocalToEnclosureOffset() const
{
    return CPointL(mLocation.x - mView.left, mLocation.y - mView.top);
}

CPointL CView::LocalToPortOffset() const
{
    CView const* const parent = GetParent();
    return parent ? parent->LocalToPortOffset() + LocalToEnclosureOffset() : LocalToEnclosureOffset();
}

CPointL CView::LocalToGlobalOffset() const
{
    CView const* const parent = GetParent();
    return parent ? parent->LocalToGlobalOffset() + LocalToEnclosureOffset() : LocalToEnclosureOffset();
}

void CView::LocalToPort(CPointL& point) const
{
    CPointL const offset = LocalToPortOffset();
    point.x += offset.x;
    point.y += offset.y;
}

void CView::LocalToGlobal(CPointL& point) const
{
    CPointL const offset = LocalToGlobalOffset();
    point.x += offset.x;
    point.y += offset.y;
}

void CView::LocalToGlobal(CRectL& rect) const
{
    CPointL const offset = LocalToGlobalOffset();
    rect = CRectL(rect.left + offset.x, rect.top + offset.y, rect.right + offset.x, rect.bottom + offset.y);
}

CBrush CView::GetEraser(CPointL* origin) const
{
    if (origin)
        *origin = CPointL();
    return CDrawTools::Get(true)->Brush_3DFace();
}

} // namespace Dravon
