#pragma once

#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

class CSystemProgress;
class CZoomPanel;

// The ids of the combo's two parts.
extern CObjID const kZoomCombo_Zoom;     // "Dravon/ZoomProgressCombo/Zoom"
extern CObjID const kZoomCombo_Progress; // "Dravon/ZoomProgressCombo/Progress"

// A zoom panel and a native progress bar side by side, usually in the gap
// beside a preview's horizontal scroll bar:
//
//   left                left + zw   + 1                        right - 1
//   | zoom panel (zw wide) |         | progress bar, top + 2 ... |
//
// where zw is the zoom panel's default width. The combo only lays the two
// out and fills its background; the owner reaches each part through
// GetZoomPanel and GetProgressBar and drives it directly.
class CZoomProgressCombo : public CPane {
public:
    using Inherited = CPane;

    // The pane from the layout (options with kView_Target), in the scroll
    // gap from "in_scroll_gap".
    CZoomProgressCombo(CView& parent, CExpressView& view);
    CZoomProgressCombo(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, bool inScrollGap);
    ~CZoomProgressCombo() override;

    // The builder that layout texts reach as "CZoomProgressCombo".
    static CPaneBuilder<CZoomProgressCombo>* GetBuilder();

    // The parts; null when gone.
    CZoomPanel* GetZoomPanel() const;
    CSystemProgress* GetProgressBar() const;

    // The bounds; in the scroll gap one point wider to the left and one
    // lower, over the seam with the scroll bar.
    virtual CRectL GetComboFrame() const;

    bool IsInScrollGap() const { return mInScrollGap; }

    // The window face, from (0, 0).
    CBrush GetEraser(CPointL* origin) const override;
    // The combo frame in the eraser's brush; the parts draw themselves.
    void Draw(CViewState const& state) override;
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }

    // The zoom panel's default width and the progress width.
    static int DefaultWidth(bool inScrollGap);
    // The zoom panel's default height.
    static int DefaultHeight(bool inScrollGap);
    // The width new combos give their progress bars; 120 unless changed.
    static void SetDefaultWidth(int width);

private:
    void Construct();

    bool mInScrollGap = false;
};

// "CZoomProgressCombo" publishes "kZoomCombo_DefaultWidth" (the width in
// the scroll gap) and gives a layout without a width or a height the
// combo's default size.
template <>
class CPaneBuilder<CZoomProgressCombo> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void SetGlobals(CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
