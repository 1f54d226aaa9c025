#pragma once

#include "core/CRectL.h"

namespace Dravon {

class CPane;
class CRegion;
class CViewState;

// The border a pane may be given (CPane::GiveBorder): an object that shapes
// the pane's regions around its view rectangle and draws its frame. The
// border kinds derive from it (it is abstract); a pane that takes one
// becomes its owner and deletes it.
//
// Each operation takes the owner's view rectangle (its local coordinates):
//
//   GetBorderRegion   all the pane covers, frame included
//   GetViewRegion     where its content is drawn and clicked
//   GetFrameRegion    what belongs to the frame only
//   Draw              the frame, within the state's region
class CBorder {
public:
    CBorder() = default;
    virtual ~CBorder() = 0;
    CBorder(CBorder const&) = delete;
    CBorder& operator=(CBorder const&) = delete;

    virtual void GetBorderRegion(CRegion& region, CRectL const& rect) const = 0;
    virtual void GetViewRegion(CRegion& region, CRectL const& rect) const = 0;
    virtual void GetFrameRegion(CRegion& region, CRectL const& rect) const = 0;
    virtual void Draw(CViewState const& state, CRectL const& rect) const = 0;

    CPane* GetOwner() const { return mOwner; }
    void SetOwner(CPane* owner) { mOwner = owner; }

private:
    CPane* mOwner = nullptr;
};

} // namespace Dravon
