#pragma once

#include "core/CRectL.h"
#include "graphics/CRegion.h"

namespace Dravon {

class CSystemPort;

// What one Paint or Draw call of a view works on: the port to draw into and
// the region to draw, in the drawing view's local coordinates (the port is
// oriented so that drawing coordinates are those).
class CViewState {
public:
    // No port, nothing to draw.
    CViewState() = default;
    CViewState(CSystemPort* port, CRegion const& drawArea) : mPort(port), mDrawArea(drawArea) {}
    CViewState(CViewState const& other) = default;
    // The other state's port with another region.
    CViewState(CViewState const& other, CRegion const& drawArea) : mPort(other.mPort), mDrawArea(drawArea) {}
    CViewState& operator=(CViewState const& other);

    CSystemPort* GetPort() const { return mPort; }
    CRegion const& GetDrawArea() const { return mDrawArea; }
    void SetDrawArea(CRegion const& drawArea) { mDrawArea = drawArea; }
    // The bounding rectangle of the region.
    void GetDrawBounds(CRectL& bounds) const { mDrawArea.GetBounds(bounds); }
    CRectL GetDrawBounds() const { return mDrawArea.GetBounds(); }

private:
    CSystemPort* mPort = nullptr;
    CRegion mDrawArea;
};

} // namespace Dravon
