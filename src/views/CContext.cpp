/*
 * Collects the invalid region of a view tree and paints it through the port that the root view
 * itself is. InvalidateContext adds to mInvalid; UpdateContext takes the requested part out again
 * and passes it to PaintNow, directly or through UpdateNow. PaintNow prepares the port and runs
 * PaintView. Invalid and update regions are in port coordinates, while clipping and painting use
 * local ones, so regions are converted in between.
 */
#include "views/CContext.h"

#include "graphics/CSaveGraphicsPort.h"
#include "layout/CViewBuilder.h"
#include "views/CViewState.h"

namespace Dravon {

namespace {

CViewBuilder<CContext> gBuilder("CContext");

// Holds the view system's lock for a scope, also when it is left by an
// exception.
class Lock {
public:
    Lock() { CContext::sMutex.Enter(); }
    ~Lock() { CContext::sMutex.Leave(); }
    Lock(Lock const&) = delete;
    Lock& operator=(Lock const&) = delete;
};

constexpr unsigned int kRootBinding = kBind_XSizeable | kBind_YSizeable | kBind_PinLeft | kBind_PinTop;

} // namespace

CMutex CContext::sMutex;

CViewBuilder<CContext>* CContext::GetBuilder() { return &gBuilder; }

CContext::CContext(CMessenger* messenger, CRectL const& frame, CFlags<unsigned int> options, CObjID id)
    : CContext(messenger, frame, options, kRootBinding, 0, 0, id)
{
}

CContext::CContext(CMessenger* messenger, CRectL const& frame, CFlags<unsigned int> options,
                   CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id)
    : CView(messenger, nullptr, frame, options, binding, boundsWidth, boundsHeight, id)
{
    SetContextTree(this);
}

// Left to the CView base, the children would go only after the port base and mOSPort had been
// destroyed.
CContext::~CContext() { DeleteAllChildren(); }

CPointL CContext::LocalToPortOffset() const { return LocalToEnclosureOffset(); }

void CContext::GetVisibleView(CRegion& region) const
{
    GetVisibleRegion(region);
    // Made local first, because the view region it is cut with is local.
    PortToLocal(region);
    CRegion view;
    GetViewRegion(view);
    CRegion::IntersectF(region, view, region);
}

void CContext::GetEnclosureBounds(CRectL& bounds) const { GetPortBounds(bounds); }

void CContext::UpdateAll(bool now)
{
    if (now)
        UpdateView();
    else
        InvalidateView();
}

void CContext::UpdateView()
{
    CRegion visible;
    GetVisibleView(visible);
    // UpdateContext expects port coordinates.
    LocalToPort(visible);
    UpdateContext(visible, false);
    // Drops what the update did not cover, such as invalid parts outside the visible view.
    mInvalid.SetEmpty();
}

void CContext::SetVacant()
{
    mInvalid.SetEmpty();
    CView::SetVacant();
}

void CContext::OrientAndClipAll()
{
    Orient();
    CRegion visible;
    GetVisibleView(visible);
    SetClipRegion(visible);
}

void CContext::GetContextInvalid(CRegion& invalid) const
{
    if (IsVisible())
        invalid = mInvalid;
    else
        invalid.SetEmpty();
}

void CContext::ValidateContext(CRegion const& region)
{
    if (IsVisible())
        CRegion::DifferenceF(mInvalid, region, mInvalid);
    else
        mInvalid.SetEmpty();
}

void CContext::InvalidateContext(CRegion const& region)
{
    if (IsVisible())
        CRegion::UnionF(mInvalid, region, mInvalid);
    else
        mInvalid.SetEmpty();
}

void CContext::UpdateContext(CRegion const& region, bool viaWindow)
{
    Lock const lock;
    if (!IsVisible()) {
        mInvalid.SetEmpty();
        return;
    }
    CRegion damage;
    GetContextInvalid(damage);
    // Nothing of the region is invalid, so there is nothing to draw.
    if (!CRegion::IntersectF(damage, region, damage))
        return;
    // The damage is no longer invalid before it is drawn, so a paint that
    // fails does not come back forever.
    ValidateContext(damage);
    if (viaWindow)
        UpdateNow(damage);
    else
        PaintNow(damage);
}

void CContext::UpdateNow(CRegion const& region)
{
    // UpdateContext already holds this lock when it calls here, which works because the mutex is
    // re-entrant.
    Lock const lock;
    PaintNow(region);
}

void CContext::PaintNow(CRegion const& region)
{
    CSaveGraphicsPort const save(this);
    // A copy, since the conversion works in place and the caller's region must stay in port
    // coordinates.
    CRegion area(region);
    PortToLocal(area);
    // The origin comes before the clip, because the clip region is given in local coordinates.
    Orient();
    SetClipRegion(area);
    PaintView(CViewState(this, area));
}

void CContext::SetPortContext(plat::gfx::GraphicsContext* context, CRectL const& portRect)
{
    CWindowPort::SetPortContext(context, portRect);
    // Replaced before the reset below, so GetOSPort already answers with the new context there.
    mOSPort = plat::gfx::Ref<plat::gfx::GraphicsContext>::RetainOf(context);
    InitOriginAndClip();
}

} // namespace Dravon
