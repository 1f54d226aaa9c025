#pragma once

#include "core/CPointD.h"
#include "core/CPointF.h"
#include "core/CPointL.h"
#include "core/CRectD.h"
#include "core/CRectF.h"
#include "core/CRectL.h"
#include "views/CScrollPane.h"

namespace Dravon {

// A scroll pane whose content is drawn at a scale. The content has its own
// unscaled coordinates, the base space (for an image, its pixels); the pane
// keeps the content's base rectangle, a scale per axis and a resolution of
// the base and of the local units per axis, and keeps its bounds (the
// content in local coordinates) at the base size times the effective scale
// on every axis it scrolls:
//
//   effective scale = local resolution / base resolution x scale
//   bounds          = (0, 0, RoundF(base width x effective x),
//                            RoundF(base height x effective y))
//
// On an axis it does not scroll, the base rectangle follows the bounds
// (which follow the view), at scale 1.
//
// Three spaces meet here, each mapped linearly onto the others:
//
//   local    the pane's own coordinates; the content is the bounds
//   base     the content's unscaled coordinates; the content is the base
//            rectangle
//   normal   the bounds moved to the origin: (0, 0, bounds width, bounds
//            height), which scrolling does not move
//
// A change of scale keeps a chosen point of the content (the view's centre
// by default) under the same place of the view. With "fit in view" on (and
// scrolling both ways) the scale follows the view's size: the content fits
// the view less a cushion on every side.
//
// Conversions to integers take a rounding function applied to the exact
// value before it is truncated toward zero (RoundF, FloorF, CeilF, TruncF,
// IdentityF).
class CScalePane : public CScrollPane {
public:
    using Inherited = CScrollPane;
    using Rounding = double (*)(double);

    // From a layout: the frame, options, binding and id as a pane's; the
    // base size from "view_bounds_width" and "view_bounds_height"; the
    // scale, base and local resolutions from "scale", "base_resolution" and
    // "local_resolution" (each with its _x and _y forms, the resolutions
    // also "resolution"); the cushion from "fit_in_view_cushion", and
    // "fit_in_view" turns fitting on last.
    CScalePane(CView& parent, CExpressView& view);
    // The same with the base size, the scale, and the one resolution of the
    // base and local units given.
    CScalePane(CView& parent, CExpressView& view, int baseWidth, int baseHeight, CPointD const& scale,
               CPointD const& resolution);
    // The same with the frame, options, binding, base size and id given.
    CScalePane(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
               CFlags<unsigned int> binding, int baseWidth, int baseHeight, CObjID id);
    // In code: scale 1 at 72 per unit both ways, or the three given; no
    // cushion, no fitting. A scale or resolution not above 0 is not taken.
    CScalePane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               int baseWidth, int baseHeight, CObjID id);
    CScalePane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               int baseWidth, int baseHeight, CObjID id, CPointD const& scale, CPointD const& baseResolution,
               CPointD const& localResolution);
    ~CScalePane() override;

    // The builder that layout texts reach as "CScalePane"; it measures as a
    // scroll pane does.
    static CPaneBuilder<CScalePane>* GetBuilder();

    // -- The scale

    // Takes, on each axis the pane scrolls, what is given (null keeps it; a
    // scale or resolution not above 0 is not taken): the base rectangle,
    // the scale, the base and the local resolution; a pane that fits its
    // view takes its fit scale instead. When something changed, the bounds
    // become the new base size times the new effective scale, and the
    // anchor (base coordinates; null: the content under the view's centre,
    // at the fractions 0.5, 0.5) lands at the fractions (fx, fy) of the
    // view, placed with the rounding. PostSetScale last, always.
    virtual void SetScale(CRectL const* base, CPointD const* scale, CPointD const* baseResolution,
                          CPointD const* localResolution, CPointD const* anchor, double fx, double fy,
                          Rounding round);
    // Whether the scale follows the view: the flag is on and the pane
    // scrolls both ways.
    virtual bool IsFitInView() const;
    // Fitting on (and the scale fitted now), for a pane that scrolls both
    // ways and does not fit yet.
    virtual void FitInViewOn();
    // Fitting off, at the scale given.
    virtual void FitInViewOff(CPointD const& scale);
    // Fits the content to the view once; with `noEnlarging`, content that
    // would grow goes to scale 1 instead (and stays as it is when it shows
    // whole already and is not reduced both ways).
    virtual void ScaleToFitInView(bool noEnlarging);
    // For a local rectangle, the base rectangle that covers it (one unit
    // more on each side, within the base rectangle) and that rectangle in
    // local coordinates again.
    virtual void LocalFit(CRectL const& local, CRectL& base, CRectL& fitted) const;
    // Redraws (now, or invalidates) the local place of a base rectangle,
    // one unit more on each side.
    virtual void RedrawBase(CRectL const& base, bool now);
    // Called at the end of every SetScale; nothing here.
    virtual void PostSetScale() {}
    // A pane that fits its view fits it again after the view changed.
    void AdjustView(CRectL const& frameDelta) override;
    // On an axis the pane does not scroll, the base rectangle takes the
    // bounds' edges.
    void CalcBounds() override;

    // The scale at which content of the given base size, with the two
    // resolutions, fills the view less the cushion on each side: the width
    // decides where the content is wider than the view's proportions, else
    // the height. Not a number or infinite for empty content or a zero
    // resolution.
    static double CalcFitScale(CRectL const& view, CRectL const& content, CPointD const& baseResolution,
                               CPointD const& localResolution, int cushion);
    // The scale at which the base width (height) fills n local units; 1.0
    // when n < 1, the base size < 1 or a resolution is not above 0.
    double XScaleOf(int units) const;
    double YScaleOf(int units) const;
    // The smaller (larger) of the two.
    double MinScaleOf(int units) const;
    double MaxScaleOf(int units) const;

    CRectL GetBaseRect() const { return mBase; }
    CPointD GetScale() const { return mScale; }
    CPointD GetBaseResolution() const { return mBaseResolution; }
    CPointD GetLocalResolution() const { return mLocalResolution; }
    CPointD GetEffectiveScale() const { return mEffectiveScale; }
    int GetFitInViewCushion() const { return mCushion; }
    // (0, 0, bounds width, bounds height).
    CRectL GetNormalRect() const;

    // -- Conversions between the spaces, in place

    void LocalToBase(CPointL& point, Rounding round) const;
    void LocalToBase(CRectL& rect, Rounding round) const;
    void LocalToBase(CPointF& point) const;
    void LocalToBase(CPointD& point) const;
    void LocalToBase(CRectF& rect) const;
    void LocalToBase(CRectD& rect) const;
    void LocalToBase(CRegion& region, Rounding round) const;
    void BaseToLocal(CPointL& point, Rounding round) const;
    void BaseToLocal(CRectL& rect, Rounding round) const;
    void BaseToLocal(CPointF& point) const;
    void BaseToLocal(CPointD& point) const;
    void BaseToLocal(CRectF& rect) const;
    void BaseToLocal(CRectD& rect) const;
    void BaseToLocal(CRegion& region, Rounding round) const;
    void BaseToNormal(CPointL& point, Rounding round) const;
    void BaseToNormal(CRectL& rect, Rounding round) const;
    void BaseToNormal(CPointF& point) const;
    void BaseToNormal(CPointD& point) const;
    void BaseToNormal(CRectF& rect) const;
    void BaseToNormal(CRectD& rect) const;
    void BaseToNormal(CRegion& region, Rounding round) const;
    void NormalToBase(CPointL& point, Rounding round) const;
    void NormalToBase(CRectL& rect, Rounding round) const;
    void NormalToBase(CPointF& point) const;
    void NormalToBase(CPointD& point) const;
    void NormalToBase(CRectF& rect) const;
    void NormalToBase(CRectD& rect) const;
    void NormalToBase(CRegion& region, Rounding round) const;

protected:
    // The linear map of one rectangle onto another, per axis:
    //   v' = (v - from.low) x to.size / from.size + to.low
    // (every value goes to to.low when from.size is 0). Integers take the
    // rounding and are then truncated; single-precision values are mapped
    // between the rectangles as single-precision rectangles, in double; a
    // region maps its bounds through CRegion::Map.
    static void Map(CRectL const& from, CRectL const& to, CPointL& point, Rounding round);
    static void Map(CRectL const& from, CRectL const& to, CRectL& rect, Rounding round);
    static void Map(CRectL const& from, CRectL const& to, CPointF& point);
    static void Map(CRectL const& from, CRectL const& to, CPointD& point);
    static void Map(CRectL const& from, CRectL const& to, CRectF& rect);
    static void Map(CRectL const& from, CRectL const& to, CRectD& rect);
    static void Map(CRectL const& from, CRectL const& to, CRegion& region, Rounding round);
    // The bounds rectangle.
    CRectL LocalBounds() const;
    // The rectangle one unit larger on every side (stopping at the ends of
    // the range).
    static CRectL GrownByOne(CRectL const& rect);
    // Stores a base rectangle, scale and resolutions as they are (the
    // effective scale follows); bounds and position are the caller's.
    void StoreScaling(CRectL const& base, CPointD const& scale, CPointD const& baseResolution,
                      CPointD const& localResolution);
    // LocalFit with `space` in the place of the base rectangle.
    void FitWithin(CRectL const& space, CRectL const& local, CRectL& covering, CRectL& fitted) const;

private:
    // The scale and resolutions a constructor was given or read, and the
    // content size.
    struct Scaling;
    static Scaling LayoutScaling(CExpressView& view, int baseWidth, int baseHeight);
    static int ScaledSize(int size, double scale, double baseResolution, double localResolution);
    CScalePane(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
               CFlags<unsigned int> binding, CObjID id, Scaling const& scaling);
    CScalePane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               CObjID id, Scaling const& scaling);
    // The fields from the scaling, on the axes the pane scrolls; then
    // fitting on when the scaling asks for it.
    void Setup(Scaling const& scaling);
    // The fit scale of the present view for a content and resolutions; false
    // (and `scale` left alone) when it is not a finite number above 0.
    bool FitScale(CRectL const& base, CPointD const& baseResolution, CPointD const& localResolution,
                  double& scale) const;
    void RecalcEffectiveScale();

    CRectL mBase;
    CPointD mScale {1.0, 1.0};
    CPointD mBaseResolution {72.0, 72.0};
    CPointD mLocalResolution {72.0, 72.0};
    CPointD mEffectiveScale {1.0, 1.0};
    int mCushion = 0;
    bool mFitInView = false;
};

} // namespace Dravon
