#pragma once

#include "views/CScalePane.h"

namespace Dravon {

class CMouseClick;

// A scale pane with one zoom, the scale on both axes. The zoom steps along
// a ladder of 19 rungs,
//
//   0.001  0.005  0.01  0.025  0.0625  0.125  0.25  1/3  0.5  2/3
//   1  2  3  4  6  8  10  12  16
//
// and stays within limits: the configured ones ("zoom_min", "zoom_max";
// 0.0625 and 16 by default) narrowed so that the content never shrinks
// below one unit nor grows past the largest size the view can scroll
// (32000 units, or 2^30 - 1 when scrolling moves the bounds).
//
// The user zooms by clicking (command zooms in, dragging a rectangle to
// zoom to it; option zooms out), pans by dragging with the space bar held,
// and zooms with the wheel (option held, or always when the host plug-in
// asks for it) in tenths of a rung. The cursor shows which. While the mouse
// is over the pane, system buttons leave the space bar to it.
//
// The preview rectangle is a second space for the content: the largest
// rectangle at the origin with the bounds' proportions that fits the base
// size (the bounds themselves when they fit).
class CZoomPane : public CScalePane {
public:
    using Inherited = CScalePane;

    // From a layout: the scale pane's, and "zoom", "zoom_min" and
    // "zoom_max". The zoom is applied to the scale only where the limits
    // change it.
    CZoomPane(CView& parent, CExpressView& view);
    // From a layout with the base size, one resolution for base and local
    // units, the zoom (the scale both ways) and the limits given.
    CZoomPane(CView& parent, CExpressView& view, int baseWidth, int baseHeight, CPointD const& resolution,
              double zoom, double minZoom, double maxZoom);
    // From a layout with the frame, options, binding, base size, id, zoom
    // and limits given (the scale from the layout).
    CZoomPane(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
              CFlags<unsigned int> binding, int baseWidth, int baseHeight, CObjID id, double zoom, double minZoom,
              double maxZoom);
    // In code, with the zoom as the scale both ways and the resolution for
    // base and local units.
    CZoomPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
              int baseWidth, int baseHeight, CObjID id, CPointD const& resolution, double zoom, double minZoom,
              double maxZoom);
    // Leaves a running zoom tracker and gives the space bar back to system
    // buttons.
    ~CZoomPane() override;

    // The builder that layout texts reach as "CZoomPane"; it measures as a
    // scale pane does.
    static CPaneBuilder<CZoomPane>* GetBuilder();

    // -- Zooming

    // The zoom, clamped into the limits, about the anchor (base
    // coordinates; null: the view's centre); ZoomChanged when it changed.
    virtual void SetZoom(double zoom, CPointD const* anchor);
    // One rung in (out), when the limit allows.
    virtual void IncZoom(CPointD const* anchor);
    virtual void DecZoom(CPointD const* anchor);
    // Zooms so that the local rectangle fills the view (less the cushion),
    // about its centre; with `noEnlarging`, only when that does not enlarge.
    virtual void BoundsZoom(CRectL const& rect, bool noEnlarging);
    // The rung above (below) z; z itself at the limit. From 12 up the rung
    // above is 16, from 0.005 down the rung below is 0.001.
    virtual double NextIncZoom(double zoom) const;
    virtual double NextDecZoom(double zoom) const;
    // The zoom at which the content fills the view less the cushion.
    virtual double GetFitZoom() const;
    // The whole content into the view; FitIfBigger only reduces.
    virtual void FitZoom();
    virtual void FitIfBigger();
    // Print size: the local units are points (72 per inch) rather than the
    // base resolution; either way the zoom becomes 1.
    virtual void SetPrintSize(bool on);
    // Print size off, zoom 1.
    virtual void SetActualPixels();
    // The limits worked out again from the content, and the zoom kept
    // within them.
    virtual void UpdateZoom();
    // Called after every change of the zoom; nothing here.
    virtual void ZoomChanged() {}
    // Whether DrawBackground draws; true here.
    virtual bool NeedsBackgroundErase() const { return true; }

    double GetZoom() const { return mZoom; }
    // The limits in force.
    double GetMinZoom() const { return mEffectiveMin; }
    double GetMaxZoom() const { return mEffectiveMax; }
    bool IsPrintSize() const { return mPrintSize; }
    // Whether the mouse is over the pane, with the space bar withheld from
    // system buttons.
    bool IsIgnoringSpacebar() const { return mIgnoringSpacebar; }

    // The one-time fit, the zoom read back from the scale.
    void ScaleToFitInView(bool noEnlarging) override;
    // The preview rectangle follows the new bounds.
    void PostSetScale() override;

    // -- The preview space

    CRectL GetPreviewBounds() const { return mPreview; }
    void CalculatePreviewBounds();
    void PreviewToLocal(CPointL& point, Rounding round) const;
    void PreviewToLocal(CPointD& point) const;
    void PreviewToLocal(CRectL& rect, Rounding round) const;
    void PreviewToLocal(CRectD& rect) const;
    void PreviewToLocal(CRegion& region, Rounding round) const;
    void LocalToPreview(CPointL& point, Rounding round) const;
    void LocalToPreview(CPointD& point) const;
    void LocalToPreview(CRectL& rect, Rounding round) const;
    void LocalToPreview(CRectD& rect) const;
    void LocalToPreview(CRegion& region, Rounding round) const;
    // LocalFit with the preview rectangle in the place of the base one.
    void PreviewFit(CRectL const& local, CRectL& preview, CRectL& fitted) const;

    // -- Mouse

    // Command or option: a zoom click (option zooms out). The space bar: a
    // pan, unless a system button has the focus and the space bar is its
    // own. Otherwise DefaultClick.
    void Click(CMouseClick const& click) override;
    // Nothing.
    void ClickContextual(CMouseClick const& click) override {}
    // Zooming out: one rung about the clicked point. Zooming in: a marquee
    // to zoom to (DoZoomAfterClick at its end).
    virtual void ZoomClick(CMouseClick const& click, bool zoomOut);
    // A dragged rectangle at least 5 units wide or high (and not empty)
    // zooms to it; anything smaller zooms in one rung about the click.
    virtual void DoZoomAfterClick(CMouseClick const& click, CRectL const& rect);
    // The closed hand, and the content follows the mouse.
    virtual void PanClick(CMouseClick const& click);
    // Nothing.
    virtual void DefaultClick(CMouseClick const& click) {}
    // The magnifiers, the hand or the crosshair, by the modifiers and the
    // host's preference.
    void SetCursor(CMouseState const& state) override;
    void SetContextualCursor(CMouseState const& state) override;
    // Entering withholds the space bar from system buttons, leaving gives
    // it back; the two always pair.
    void MouseEnter(CMouseState const& state) override;
    void MouseLeave() override;
    // With option held, or always when the host asks for it, the wheel
    // zooms: a rung per turn with the page-scroll modifier, else a tenth of
    // the rung. Otherwise it scrolls.
    bool HandleMouseWheel(CMouseState const& state, EScrollWheelAxis axis, int delta) override;

    // The running zoom tracker, if there is one, forgets the pane.
    static void RemoveObserver(CZoomPane const* pane);
    // Whether the process is a host plug-in that zooms with the wheel.
    static bool GetPrefsZoomWithScrollWheelFromPlugin();

    // -- Drawing

    // The content in the 3-D content colour.
    void DrawBounds(CViewState const& state) override;
    // The 3-D content brush, and a black line around the content.
    void DrawBackground(CViewState const& state) override;
    // The source port's rectangle into the pane's port.
    void FixedCopy(CSystemPort const& source, CRectL const& sourceRect, CRectL const& destRect);

protected:
    // The zoom taken as it is, without rescaling (the caller scales).
    void StoreZoom(double zoom) { mZoom = zoom; }

private:
    // The fields once the scale pane is built.
    void Setup(double zoom, double minZoom, double maxZoom);
    // Whether a space-bar press belongs to the pane rather than to a system
    // button that has the focus.
    bool SpacebarIsOurs() const;
    // The wheel's tenth of a rung, outwards (zooming out) or in.
    void WheelStep(bool zoomOut);

    CRectL mPreview;
    double mZoom = 1.0;
    double mZoomMin = 0.0625;
    double mZoomMax = 16.0;
    double mEffectiveMin = 0.0625;
    double mEffectiveMax = 16.0;
    bool mPrintSize = false;
    bool mIgnoringSpacebar = false;
};

} // namespace Dravon
