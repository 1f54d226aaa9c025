#pragma once

#include "views/CPane.h"

namespace Dravon {

// The grow box in the bottom-right corner of a resizable window or of a
// scroller. It remembers whether the window follows the mouse live while it
// is dragged and whether it is only a filler of the corner (an inert box).
// Its size is fixed: 15 x 15.
class CSizeBox : public CPane {
public:
    // Redrawn whenever the window's activation changes: the options gain
    // kView_InvalidOnActivate.
    CSizeBox(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
             CObjID id, bool liveResize, bool filler);

    static int DefaultWidth() { return 15; }
    static int DefaultHeight() { return 15; }

    virtual void SetLiveResize(bool live) { mLiveResize = live; }
    virtual void SetFiller(bool filler) { mFiller = filler; }
    bool IsLiveResize() const { return mLiveResize; }
    bool IsFiller() const { return mFiller; }

    CPointL GetMinSize() const override { return CPointL(DefaultWidth(), DefaultHeight()); }
    CPointL GetDefaultSize() const override { return GetMinSize(); }

private:
    bool mLiveResize;
    bool mFiller;
};

} // namespace Dravon
