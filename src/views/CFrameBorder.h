#pragma once

#include "graphics/CFrameGraphic.h"
#include "views/CBorder.h"

namespace Dravon {

// A border of a frame style drawn outside its owner's view rectangle: the
// pane covers its rectangle grown by the style's sides, its content keeps
// the rectangle, and the ring between them is the frame. A transparent
// style (the target ring, group frames, the placard) has its owner paint
// what lies behind it before the frame is drawn over that.
class CFrameBorder : public CBorder {
public:
    explicit CFrameBorder(EFrameStyle style) : mStyle(style) {}
    ~CFrameBorder() override;

    // The rectangle grown by the style's sides.
    void GetBorderRegion(CRegion& region, CRectL const& rect) const override;
    // The rectangle itself.
    void GetViewRegion(CRegion& region, CRectL const& rect) const override;
    // The border region less the rectangle.
    void GetFrameRegion(CRegion& region, CRectL const& rect) const override;
    // The style's frame in the grown rectangle, through the port of the
    // owner's root (the state's port without one).
    void Draw(CViewState const& state, CRectL const& rect) const override;

    EFrameStyle GetStyle() const { return mStyle; }

private:
    EFrameStyle mStyle;
};

} // namespace Dravon
