/*
 * Keeps a scroll pane's bounds at the size of its unscaled content times an effective scale, and
 * converts points, rectangles and regions between the two. Constructors gather their values in one
 * Scaling, size the inherited pane from it, then copy it into the fields through Setup. After
 * that, fitting and view changes go through SetScale, which settles the new values, picks the
 * content point to hold still, resizes the bounds and ends with PostSetScale. Conversions are
 * computed from the stored base rectangle and the present bounds, so those two must change
 * together; CalcBounds keeps them in step on axes that do not scroll.
 */
#include "views/CScalePane.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/CoordinateCast.h"
#include "core/NumericUtilities.h"
#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "layout/LyxaReaders.h"

namespace Dravon {

// Some constructors fill this by position in braces, so the order of the members matters; members
// left out keep the defaults given here.
struct CScalePane::Scaling {
    int width = 0;
    int height = 0;
    CPointD scale {1.0, 1.0};
    CPointD baseResolution {72.0, 72.0};
    CPointD localResolution {72.0, 72.0};
    int cushion = 0;
    bool fitInView = false;
};

namespace {

CPaneBuilder<CScalePane> gBuilder("CScalePane");

constexpr double kDefaultScale = 1.0;
constexpr double kDefaultResolution = 72.0;

// Scales and resolutions must be finite and above 0 to be taken.
bool Usable(double value) { return value > 0 && std::isfinite(value); }

// Used by both ScaledSize and Setup, so an unusable value is replaced alike in the starting bounds
// and in the fields. Take differs: it keeps the value already held.
double UsableOr(double value, double fallback) { return Usable(value) ? value : fallback; }

// Each given (and usable) component replaces the one kept.
void Take(double& kept, double given)
{
    if (Usable(given))
        kept = given;
}

// The linear map of one axis: from the span [fromLow, fromHigh) onto
// [toLow, toHigh); every value goes to toLow when the first span is empty.
struct AxisMap {
    // Values outside the first span are extended along the same line, not clamped. From [0, 200)
    // onto [0, 50) the ratio is 0.25, so 100 goes to 25 and 240 to 60.
    double fromLow;
    double ratio;
    double toLow;

    AxisMap(double fromLow, double fromHigh, double toLow, double toHigh)
        : fromLow(fromLow), ratio(fromHigh == fromLow ? 0.0 : (toHigh - toLow) / (fromHigh - fromLow)), toLow(toLow)
    {
    }
    double operator()(double value) const { return (value - fromLow) * ratio + toLow; }
};

template <class Rect>
AxisMap XMap(Rect const& from, Rect const& to)
{
    return AxisMap(from.left, from.right, to.left, to.right);
}

template <class Rect>
AxisMap YMap(Rect const& from, Rect const& to)
{
    return AxisMap(from.top, from.bottom, to.top, to.bottom);
}

// A negative base size is no size.
int BaseSize(int size) { return std::max(size, 0); }

// A null rounding leaves plain truncation toward zero.
int Rounded(double value, double (*round)(double)) { return TruncToInt32(round ? round(value) : value); }

} // namespace

CPaneBuilder<CScalePane>* CScalePane::GetBuilder() { return &gBuilder; }

CScalePane::Scaling CScalePane::LayoutScaling(CExpressView& view, int baseWidth, int baseHeight)
{
    // The values are stored as read, even a negative scale; ScaledSize and Setup put the defaults
    // in place of unusable ones later.
    Scaling scaling;
    scaling.width = baseWidth;
    scaling.height = baseHeight;
    scaling.scale = CPointD(LyxaScaleX(view, kDefaultScale), LyxaScaleY(view, kDefaultScale));
    scaling.baseResolution =
        CPointD(LyxaBaseResolutionX(view, kDefaultResolution), LyxaBaseResolutionY(view, kDefaultResolution));
    scaling.localResolution =
        CPointD(LyxaLocalResolutionX(view, kDefaultResolution), LyxaLocalResolutionY(view, kDefaultResolution));
    scaling.cushion = LyxaFitInViewCushion(view, 0);
    scaling.fitInView = LyxaFitInView(view, false);
    return scaling;
}

int CScalePane::ScaledSize(int size, double scale, double baseResolution, double localResolution)
{
    // Must stay the same formula as RecalcEffectiveScale, or the first bounds would not match the
    // stored scale. A size of 300 at scale 1.5, base resolution 144 and local resolution 72 gives
    // 72 / 144 * 1.5 = 0.75, so 225.
    double const effective =
        UsableOr(localResolution, kDefaultResolution) / UsableOr(baseResolution, kDefaultResolution)
        * UsableOr(scale, kDefaultScale);
    return TruncToInt32(RoundF(double(BaseSize(size)) * effective));
}

CScalePane::CScalePane(CView& parent, CExpressView& view)
    : CScalePane(parent, view, LyxaFrame(view, &parent), LyxaViewOptions(view, 0, 0, 0),
                 LyxaViewBinding(view, 0, 0, 0), LyxaViewID(view, CObjID()),
                 LayoutScaling(view, LyxaBoundsWidth(view, 0), LyxaBoundsHeight(view, 0)))
{
}

CScalePane::CScalePane(CView& parent, CExpressView& view, int baseWidth, int baseHeight, CPointD const& scale,
                       CPointD const& resolution)
    : CScalePane(parent, view, LyxaFrame(view, &parent), LyxaViewOptions(view, 0, 0, 0),
                 LyxaViewBinding(view, 0, 0, 0), LyxaViewID(view, CObjID()), [&] {
                     // Only the cushion and the fit flag survive from the layout here; its scale
                     // and resolutions are overwritten by the arguments.
                     Scaling scaling = LayoutScaling(view, baseWidth, baseHeight);
                     scaling.scale = scale;
                     scaling.baseResolution = resolution;
                     scaling.localResolution = resolution;
                     return scaling;
                 }())
{
}

CScalePane::CScalePane(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, int baseWidth, int baseHeight, CObjID id)
    : CScalePane(parent, view, frame, options, binding, id, LayoutScaling(view, baseWidth, baseHeight))
{
}

CScalePane::CScalePane(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, int baseWidth, int baseHeight, CObjID id)
    : CScalePane(parent, frame, options, binding, id, Scaling {baseWidth, baseHeight})
{
}

CScalePane::CScalePane(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, int baseWidth, int baseHeight, CObjID id, CPointD const& scale,
                       CPointD const& baseResolution, CPointD const& localResolution)
    : CScalePane(parent, frame, options, binding, id,
                 Scaling {baseWidth, baseHeight, scale, baseResolution, localResolution})
{
}

// The inherited pane is built before this class's fields exist, so its content size comes from the
// static ScaledSize and the scaling alone. Setup then stores the same values in the body.
CScalePane::CScalePane(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, Scaling const& scaling)
    : CScrollPane(parent, view, frame, options, binding,
                  ScaledSize(scaling.width, scaling.scale.x, scaling.baseResolution.x, scaling.localResolution.x),
                  ScaledSize(scaling.height, scaling.scale.y, scaling.baseResolution.y, scaling.localResolution.y),
                  id)
{
    Setup(scaling);
}

CScalePane::CScalePane(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, Scaling const& scaling)
    : CScrollPane(parent, frame, options, binding,
                  ScaledSize(scaling.width, scaling.scale.x, scaling.baseResolution.x, scaling.localResolution.x),
                  ScaledSize(scaling.height, scaling.scale.y, scaling.baseResolution.y, scaling.localResolution.y),
                  id)
{
    Setup(scaling);
}

CScalePane::~CScalePane() = default;

void CScalePane::Setup(Scaling const& scaling)
{
    // Both axes start from the bounds; the scrolling ones are then replaced by the content size
    // from 0, which leaves a non-scrolling axis with base and bounds equal.
    GetBounds(mBase);
    mCushion = scaling.cushion;
    if (XScrollable()) {
        mBase.left = 0;
        mBase.right = BaseSize(scaling.width);
        mScale.x = UsableOr(scaling.scale.x, kDefaultScale);
        mBaseResolution.x = UsableOr(scaling.baseResolution.x, kDefaultResolution);
        mLocalResolution.x = UsableOr(scaling.localResolution.x, kDefaultResolution);
    }
    if (YScrollable()) {
        mBase.top = 0;
        mBase.bottom = BaseSize(scaling.height);
        mScale.y = UsableOr(scaling.scale.y, kDefaultScale);
        mBaseResolution.y = UsableOr(scaling.baseResolution.y, kDefaultResolution);
        mLocalResolution.y = UsableOr(scaling.localResolution.y, kDefaultResolution);
    }
    RecalcEffectiveScale();
    // Comes last because FitInViewOn runs SetScale, which compares against and starts from the
    // fields set above. During construction virtual calls stop at this class, so a subclass's
    // PostSetScale does not run for this first fit.
    if (scaling.fitInView)
        FitInViewOn();
}

void CScalePane::RecalcEffectiveScale()
{
    // Has to run after every change to a scale or resolution, since SetScale sizes the bounds from
    // the result. Local 144 over base 72 at scale 0.5 gives 1.0.
    mEffectiveScale = CPointD(mLocalResolution.x / mBaseResolution.x * mScale.x,
                              mLocalResolution.y / mBaseResolution.y * mScale.y);
}

void CScalePane::StoreScaling(CRectL const& base, CPointD const& scale, CPointD const& baseResolution,
                              CPointD const& localResolution)
{
    // None of SetScale's steps happen here: values are not tested, axes that do not scroll are
    // overwritten too, no fit is made and PostSetScale is not called.
    mBase = base;
    mScale = scale;
    mBaseResolution = baseResolution;
    mLocalResolution = localResolution;
    RecalcEffectiveScale();
}

CRectL CScalePane::GetNormalRect() const
{
    CRectL const bounds = LocalBounds();
    return CRectL(0, 0, bounds.Width(), bounds.Height());
}

CRectL CScalePane::LocalBounds() const
{
    CRectL bounds;
    GetBounds(bounds);
    return bounds;
}

CRectL CScalePane::GrownByOne(CRectL const& rect)
{
    // The sum is made in 64 bits because moving an edge at the end of the int range would
    // overflow; the result is then brought back into range.
    auto const moved = [](int value, int by) { return SaturateToInt32(std::int64_t(value) + by); };
    return CRectL(moved(rect.left, -1), moved(rect.top, -1), moved(rect.right, 1), moved(rect.bottom, 1));
}

// -- Fitting ---------------------------------------------------------------------

double CScalePane::CalcFitScale(CRectL const& view, CRectL const& content, CPointD const& baseResolution,
                                CPointD const& localResolution, int cushion)
{
    double const w = content.Width();
    double const h = content.Height();
    double const margin = 2.0 * cushion;
    double const W = double(view.Width()) - margin;
    double const H = double(view.Height()) - margin;
    // The width the content takes when its height fills the view.
    double const t =
        RoundF((localResolution.x * baseResolution.y * w) / (localResolution.y * baseResolution.x * h) * H);
    // With a view of 420 by 320 and a cushion of 10, W is 400 and H is 300. Content of 800 by 400
    // at equal resolutions would be t = 600 wide at full height, which is more than 400, so the
    // width decides: 400 / 800 = 0.5.
    if (W < t)
        return W * baseResolution.x / (w * localResolution.x);
    return H * baseResolution.y / (h * localResolution.y);
}

bool CScalePane::FitScale(CRectL const& base, CPointD const& baseResolution, CPointD const& localResolution,
                          double& scale) const
{
    if (base.IsEmpty())
        return false;
    CRectL view;
    GetView(view);
    double const fit = CalcFitScale(view, base, baseResolution, localResolution, mCushion);
    // A cushion that takes up the whole view makes W or H zero or negative, and the fit with it;
    // such a result is refused here.
    if (!Usable(fit))
        return false;
    scale = fit;
    return true;
}

bool CScalePane::IsFitInView() const { return mFitInView && XScrollable() && YScrollable(); }

void CScalePane::FitInViewOn()
{
    if (mFitInView || !XScrollable() || !YScrollable())
        return;
    // Set before the call, because SetScale looks at IsFitInView to decide whether to fit; with
    // the flag still off, the null arguments would change nothing.
    mFitInView = true;
    SetScale(nullptr, nullptr, nullptr, nullptr, nullptr, 0.5, 0.5, IdentityF);
}

void CScalePane::FitInViewOff(CPointD const& scale)
{
    // Cleared before the call, or SetScale would replace the given scale with the fit.
    mFitInView = false;
    SetScale(nullptr, &scale, nullptr, nullptr, nullptr, 0.5, 0.5, IdentityF);
}

void CScalePane::ScaleToFitInView(bool noEnlarging)
{
    double fit = 0;
    if (!FitScale(mBase, mBaseResolution, mLocalResolution, fit))
        return;
    CPointD scale(fit, fit);
    // Content of 100 by 100 in a view of 400 by 400 without a cushion has a fit of 4. Shown at 0.5
    // both ways it goes up to 1; shown whole at 0.5 by 1 it is left alone.
    if (fit > 1.0 && noEnlarging) {
        CRectL bounds, view;
        GetBounds(bounds);
        GetView(view);
        bool const showsWhole = bounds.left >= view.left && bounds.top >= view.top && bounds.right <= view.right
            && bounds.bottom <= view.bottom;
        bool const reducedBothWays = mScale.x < 1.0 && mScale.y < 1.0;
        if (showsWhole && !reducedBothWays)
            return;
        scale = CPointD(1.0, 1.0);
    }
    // SetScale takes this scale only on axes that scroll, and while IsFitInView holds it uses its
    // own fit instead.
    SetScale(nullptr, &scale, nullptr, nullptr, nullptr, 0.5, 0.5, IdentityF);
}

void CScalePane::AdjustView(CRectL const& frameDelta)
{
    // Runs first so that the fit below is worked out from the view as the inherited step leaves
    // it.
    CScrollPane::AdjustView(frameDelta);
    if (IsFitInView())
        SetScale(nullptr, nullptr, nullptr, nullptr, nullptr, 0.5, 0.5, IdentityF);
}

void CScalePane::CalcBounds()
{
    CScrollPane::CalcBounds();
    CRectL bounds;
    GetBounds(bounds);
    // Equal base and bounds edges make the mapping on this axis the identity, which suits its
    // scale of 1; Setup and SetScale leave the scale of a non-scrolling axis untouched.
    if (!XScrollable()) {
        mBase.left = bounds.left;
        mBase.right = bounds.right;
    }
    if (!YScrollable()) {
        mBase.top = bounds.top;
        mBase.bottom = bounds.bottom;
    }
}

// -- Setting the scale -------------------------------------------------------------

void CScalePane::SetScale(CRectL const* base, CPointD const* scale, CPointD const* baseResolution,
                          CPointD const* localResolution, CPointD const* anchor, double fx, double fy,
                          Rounding round)
{
    // Work goes on in copies so that the old and new values can be compared, and the old bounds
    // still used, before any field changes.
    CRectL newBase = mBase;
    CPointD newScale = mScale;
    CPointD newBaseResolution = mBaseResolution;
    CPointD newLocalResolution = mLocalResolution;
    if (XScrollable()) {
        if (base) {
            newBase.left = base->left;
            newBase.right = base->right;
        }
        if (scale)
            Take(newScale.x, scale->x);
        if (baseResolution)
            Take(newBaseResolution.x, baseResolution->x);
        if (localResolution)
            Take(newLocalResolution.x, localResolution->x);
    }
    if (YScrollable()) {
        if (base) {
            newBase.top = base->top;
            newBase.bottom = base->bottom;
        }
        if (scale)
            Take(newScale.y, scale->y);
        if (baseResolution)
            Take(newBaseResolution.y, baseResolution->y);
        if (localResolution)
            Take(newLocalResolution.y, localResolution->y);
    }
    // A fit that cannot be worked out (no content, no room) keeps the scale.
    double fit = 0;
    if (IsFitInView()) {
        // Drops a scale taken from the caller above, so that a failed fit falls back to the
        // present scale and not to the given one. The fit uses the new base and resolutions, so a
        // change of either refits in the same call.
        newScale = mScale;
        if (FitScale(newBase, newBaseResolution, newLocalResolution, fit))
            newScale = CPointD(fit, fit);
    }

    // With nothing changed, the anchor, the fractions and the rounding are ignored and the view
    // does not move; only PostSetScale runs.
    if (newBase == mBase && newScale == mScale && newBaseResolution == mBaseResolution
        && newLocalResolution == mLocalResolution) {
        PostSetScale();
        return;
    }

    CRectL oldBounds;
    // Read before anything is resized: the view's centre is still in the old local coordinates and
    // needs these bounds to be mapped.
    GetBounds(oldBounds);
    mBase = newBase;

    CPointL at;
    if (anchor == nullptr) {
        CRectL view;
        GetView(view);
        // Subtracting in double keeps a very wide view from overflowing int.
        at = CPointL(TruncToInt32((double(view.right) - view.left) * 0.5 + view.left),
                     TruncToInt32((double(view.bottom) - view.top) * 0.5 + view.top));
        // Goes straight from the old bounds to the new base, so the centre keeps its relative
        // place even when the base rectangle changes. With old bounds 0 to 400 and a view from 100
        // to 300, the centre 200 becomes 500 in a new base of 0 to 1000.
        Map(oldBounds, mBase, at, FloorF);
        // Without an anchor the caller's fractions are discarded, since the point was taken from
        // the middle of the view.
        fx = 0.5;
        fy = 0.5;
    } else {
        at = CPointL(*anchor);
    }

    mScale = newScale;
    mBaseResolution = newBaseResolution;
    mLocalResolution = newLocalResolution;
    RecalcEffectiveScale();

    // An axis that does not scroll keeps its old bounds.
    CRectL newBounds = oldBounds;
    if (XScrollable()) {
        newBounds.left = 0;
        newBounds.right = TruncToInt32(RoundF(double(mBase.Width()) * mEffectiveScale.x));
    }
    if (YScrollable()) {
        newBounds.top = 0;
        newBounds.bottom = TruncToInt32(RoundF(double(mBase.Height()) * mEffectiveScale.y));
    }

    // Into the content, which an empty base rectangle reduces to its start.
    auto const clamp = [](int value, int low, int high) {
        // The upper edge is exclusive, so in a base of 0 to 200 a point at 250 becomes 199. In an
        // empty base of 0 to 0 a point at 5 first becomes -1, and the test against low then brings
        // it to 0. This is why low is tested last.
        if (std::int64_t(value) > std::int64_t(high) - 1)
            value = SaturateToInt32(std::int64_t(high) - 1);
        return value < low ? low : value;
    };
    at.x = clamp(at.x, mBase.left, mBase.right);
    at.y = clamp(at.y, mBase.top, mBase.bottom);
    // From here the point is in the new local coordinates, the same space as the bounds passed
    // with it.
    Map(mBase, newBounds, at, FloorF);
    SetViewBounds(newBounds, at, fx, fy, round, true);
    PostSetScale();
}

// -- Scale queries -----------------------------------------------------------------

namespace {

double ScaleOf(int units, int baseSize, double baseResolution, double localResolution)
{
    // The negated comparisons also catch resolutions that are not a number.
    if (units < 1 || baseSize < 1 || !(baseResolution > 0) || !(localResolution > 0))
        return 1.0;
    // The inverse of ScaledSize: to fill 300 units with a base size of 400, base resolution 144
    // and local resolution 72, 300 / (0.5 * 400) = 1.5.
    return double(units) / (localResolution / baseResolution * double(baseSize));
}

} // namespace

double CScalePane::XScaleOf(int units) const
{
    return ScaleOf(units, mBase.Width(), mBaseResolution.x, mLocalResolution.x);
}

double CScalePane::YScaleOf(int units) const
{
    return ScaleOf(units, mBase.Height(), mBaseResolution.y, mLocalResolution.y);
}

// The scale at which neither side exceeds the units: a base of 400 by 200 at equal resolutions and
// 100 units gives 0.25 and 0.5, and 0.25 makes it 100 by 50. An axis without a usable size takes
// part as 1.0.
double CScalePane::MinScaleOf(int units) const
{
    double const x = XScaleOf(units), y = YScaleOf(units);
    return x < y ? x : y;
}

// The scale at which neither side falls short of the units; in the same example 0.5 makes it 200
// by 100.
double CScalePane::MaxScaleOf(int units) const
{
    double const x = XScaleOf(units), y = YScaleOf(units);
    return x > y ? x : y;
}

// -- Mapping -----------------------------------------------------------------------

void CScalePane::Map(CRectL const& from, CRectL const& to, CPointL& point, Rounding round)
{
    // Converted to double first, so that the differences between edges cannot overflow int.
    CRectD const f(from), t(to);
    point = CPointL(Rounded(XMap(f, t)(point.x), round), Rounded(YMap(f, t)(point.y), round));
}

void CScalePane::Map(CRectL const& from, CRectL const& to, CRectL& rect, Rounding round)
{
    CRectD const f(from), t(to);
    AxisMap const x = XMap(f, t), y = YMap(f, t);
    // Each edge is mapped by itself, so rectangles that share an edge still share it afterwards,
    // but sizes can vary by a unit. At half size with FloorF, 1 to 2 becomes 0 to 1, while 2 to 3
    // becomes 1 to 1 and is empty.
    rect = CRectL(Rounded(x(rect.left), round), Rounded(y(rect.top), round), Rounded(x(rect.right), round),
                  Rounded(y(rect.bottom), round));
}

void CScalePane::Map(CRectL const& from, CRectL const& to, CPointF& point)
{
    // Edges above 2^24 may lose their last units in single precision; the double forms keep them.
    CRectF const f(from), t(to);
    point = CPointF(float(XMap(f, t)(point.x)), float(YMap(f, t)(point.y)));
}

void CScalePane::Map(CRectL const& from, CRectL const& to, CPointD& point)
{
    CRectD const f(from), t(to);
    point = CPointD(XMap(f, t)(point.x), YMap(f, t)(point.y));
}

void CScalePane::Map(CRectL const& from, CRectL const& to, CRectF& rect)
{
    CRectF const f(from), t(to);
    AxisMap const x = XMap(f, t), y = YMap(f, t);
    rect = CRectF(float(x(rect.left)), float(y(rect.top)), float(x(rect.right)), float(y(rect.bottom)));
}

void CScalePane::Map(CRectL const& from, CRectL const& to, CRectD& rect)
{
    CRectD const f(from), t(to);
    AxisMap const x = XMap(f, t), y = YMap(f, t);
    rect = CRectD(x(rect.left), y(rect.top), x(rect.right), y(rect.bottom));
}

void CScalePane::Map(CRectL const& from, CRectL const& to, CRegion& region, Rounding round)
{
    region.Map(from, to, round);
}

// Each family maps one rectangle onto another in all seven forms.
#define DRAVON_SCALE_PANE_MAPS(Name, From, To)                                                                 \
    void CScalePane::Name(CPointL& point, Rounding round) const { Map(From, To, point, round); }            \
    void CScalePane::Name(CRectL& rect, Rounding round) const { Map(From, To, rect, round); }               \
    void CScalePane::Name(CPointF& point) const { Map(From, To, point); }                                   \
    void CScalePane::Name(CPointD& point) const { Map(From, To, point); }                                   \
    void CScalePane::Name(CRectF& rect) const { Map(From, To, rect); }                                      \
    void CScalePane::Name(CRectD& rect) const { Map(From, To, rect); }                                      \
    void CScalePane::Name(CRegion& region, Rounding round) const { Map(From, To, region, round); }

// The From and To expressions are evaluated at each call, so a conversion follows the bounds of
// that moment. The normal forms differ from the local ones only by the position of the bounds.
DRAVON_SCALE_PANE_MAPS(LocalToBase, LocalBounds(), mBase)
DRAVON_SCALE_PANE_MAPS(BaseToLocal, mBase, LocalBounds())
DRAVON_SCALE_PANE_MAPS(BaseToNormal, mBase, GetNormalRect())
DRAVON_SCALE_PANE_MAPS(NormalToBase, GetNormalRect(), mBase)
#undef DRAVON_SCALE_PANE_MAPS

// -- Fitting rectangles and redrawing ------------------------------------------------

void CScalePane::FitWithin(CRectL const& space, CRectL const& local, CRectL& covering, CRectL& fitted) const
{
    CRectL const bounds = LocalBounds();
    CRectL r = local;
    Map(bounds, space, r, FloorF);
    // Makes up for both edges being floored. With bounds 0 to 300, space 0 to 100 and a local span
    // of 10 to 20, flooring gives 3 to 6, which maps back to 9 to 18 and misses the end; grown to
    // 2 to 7 it maps back to 6 to 21.
    r = GrownByOne(r);
    auto const within = [](int value, int low, int high) { return value < low ? low : value > high ? high : value; };
    covering = CRectL(within(r.left, space.left, space.right), within(r.top, space.top, space.bottom),
                      within(r.right, space.left, space.right), within(r.bottom, space.top, space.bottom));
    // Starts from the clamped rectangle, so the local result matches what is really covered. A
    // span wholly beyond the space collapses to an empty one at its edge.
    fitted = covering;
    Map(space, bounds, fitted, FloorF);
}

void CScalePane::LocalFit(CRectL const& local, CRectL& base, CRectL& fitted) const
{
    FitWithin(mBase, local, base, fitted);
}

void CScalePane::RedrawBase(CRectL const& base, bool now)
{
    CRectL r = base;
    BaseToLocal(r, FloorF);
    // Grown after the mapping, so the margin is one local unit at any scale. At half size a base
    // edge at 3 floors from 1.5 to 1, and the extra unit covers the half that was lost.
    RedrawBounds(CRegion(GrownByOne(r)), now);
}

} // namespace Dravon
