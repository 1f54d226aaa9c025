#pragma once

#include "core/CObjID.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

// The command a size box sends through its messenger chain when it is
// clicked, asking to begin a resize ("dravon/message/sizeBoxBegin"), and
// the one whatever performs that resize sends when it ends.
extern CObjID const kMsg_SizeBoxBegin;
extern CObjID const kMsg_SizeBoxEnd;

// The grow box in the bottom-right corner of a resizable window or of a
// scroller. It remembers whether the window follows the mouse live while it
// is dragged and whether it is only a filler of the corner (an inert box).
// Its size is fixed: 15 x 15.
class CSizeBox : public CPane {
public:
    // From a layout: "size_live" and "size_filler"; the rest a pane takes
    // from it, the options as the layout gives them.
    CSizeBox(CView& parent, CExpressView& view);
    // Redrawn whenever the window's activation changes: the options gain
    // kView_InvalidOnActivate.
    CSizeBox(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
             CObjID id, bool liveResize, bool filler);

    static CPaneBuilder<CSizeBox>* GetBuilder();

    static int DefaultWidth() { return 15; }
    static int DefaultHeight() { return 15; }

    bool IsLiveResize() const { return mLiveResize; }
    bool IsFiller() const { return mFiller; }

    // The virtual operations it adds, in the order of their slots.
    virtual void SetLiveResize(bool live) { mLiveResize = live; }
    virtual void SetFiller(bool filler) { mFiller = filler; }
    // In a window that may resize now (it is not in full screen), active
    // and able.
    virtual bool CanResize() const;

    CPointL GetMinSize() const override { return CPointL(DefaultWidth(), DefaultHeight()); }
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    // Always the arrow.
    void SetCursor(CMouseState const& state) override;
    // A box that is no filler and can resize sends kMsg_SizeBoxBegin.
    void Click(CMouseClick const& click) override;

private:
    bool mLiveResize;
    bool mFiller;
};

// "CSizeBox" gives a layout without a width or a height 15.
template <> class CPaneBuilder<CSizeBox> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
