#pragma once

#include "core/CMutex.h"
#include "graphics/CRegion.h"
#include "graphics/CWindowPort.h"
#include "plat/gfx/GraphicsContext.h"
#include "views/CView.h"

namespace Dravon {

class CTracker;

// The root view of a window's tree, and at the same time the window's port,
// through which every view of the tree draws. It keeps the window's invalid
// region (in port coordinates) and turns the views' invalidation and update
// requests into drawing:
//
//   view: Invalidate -> InvalidateContext: invalid += region (while visible)
//   view: Update     -> UpdateContext:     under sMutex, damage = invalid
//                                           within the region; validated;
//                                           then painted (PaintView) or
//                                           handed to the window (UpdateNow)
//
// A root that is not visible keeps nothing invalid. Its seen and capable
// state come from its window.
//
// The window a root belongs to overrides what only a window knows: its
// platform window (GetOSWindow), the platform context of a draw cycle
// (SetPortContext), its backing scale, how it redraws a region at once
// (UpdateNow), mouse capture and the current tracker.
class CContext : public CView, public CWindowPort {
public:
    // The port's drawing state has a pen, eraser and bounds of its own; on
    // a context the names mean the view's.
    using CView::GetEraser;
    using CView::GetPen;
    using CSystemPort::GetEraser;

    // A root with the frame (its size is the view's) and options, binding
    // sizeable and pinned to the top left, no content bounds.
    CContext(CMessenger* messenger, CRectL const& frame, CFlags<unsigned int> options, CObjID id);
    CContext(CMessenger* messenger, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
             int boundsWidth, int boundsHeight, CObjID id);
    // The children go first, the last first, while the port still stands.
    ~CContext() override;

    // The builder that layout texts reach as "CContext".
    static CViewBuilder<CContext>* GetBuilder();

    // The only lock of the view system: it guards UpdateContext, painting
    // included. It is re-entrant, so a paint may update its own root.
    static CMutex sMutex;

    // The root's local coordinates map to the port's as a view's map to its
    // enclosure.
    CPointL LocalToPortOffset() const override;
    // The port's visible region, made local, within the view.
    void GetVisibleView(CRegion& region) const override;
    // The port's bounds.
    void GetEnclosureBounds(CRectL& bounds) const override;
    // UpdateView with `now`, else InvalidateView.
    void UpdateAll(bool now) override;
    // The visible view drawn, then nothing invalid left.
    void UpdateView() override;
    void SetVacant() override;
    // None: a window answers itself.
    CWindow* GetWindow() const override { return nullptr; }
    CExecutable* GetExecutable() const override { return nullptr; }
    // 1 for a root that is no window; also the port's.
    double GetBackingScaleFactor() const override { return 1.0; }

    // Orient, and the clip to the visible view.
    virtual void OrientAndClipAll();
    // The invalid region while visible; else empty.
    virtual void GetContextInvalid(CRegion& invalid) const;
    // Regions in port coordinates; while not visible, each empties the
    // invalid region.
    virtual void ValidateContext(CRegion const& region);
    virtual void InvalidateContext(CRegion const& region);
    // Draws what of the region (port coordinates) is invalid: validated
    // first, then painted at once, or handed to UpdateNow `viaWindow`. The
    // lock is left and the port's state restored also when painting
    // throws.
    virtual void UpdateContext(CRegion const& region, bool viaWindow);
    // Nothing here; a window captures the mouse on its platform.
    virtual void CaptureMouse() {}
    virtual void ReleaseMouse() {}
    // Redraws the region (port coordinates) at once; a root without a
    // window paints it itself.
    virtual void UpdateNow(CRegion const& region);
    // The window's current tracker; none here.
    virtual CTracker* GetCurrentTracker() const { return nullptr; }
    virtual void SetCurrentTracker(CTracker*) {}

    // The port: no platform window here; the platform context is the one
    // handed in for a draw cycle (null: none), which also resets the
    // origin and the clip.
    plat::ui::Window* GetOSWindow() const override { return nullptr; }
    plat::gfx::GraphicsContext* GetOSPort() const override { return mOSPort.Get(); }
    void SetPortContext(plat::gfx::GraphicsContext* context, CRectL const& portRect) override;
    // Whether the platform is having the root draw its content now, so that
    // what a view redraws is drawn at once into that draw. A root that is no
    // window holds a draw's platform context only while it paints; a window
    // keeps its port's context between paints and marks its draws instead.
    virtual bool IsDrawing() const { return GetOSPort() != nullptr; }

protected:
    // Paints the region (port coordinates) through PaintView, with the
    // port's origin and clip saved around it.
    void PaintNow(CRegion const& region);

private:
    CRegion mInvalid;
    plat::gfx::Ref<plat::gfx::GraphicsContext> mOSPort;
};

} // namespace Dravon
