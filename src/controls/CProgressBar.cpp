#include "controls/CProgressBar.h"

#include <optional>

#include "core/NumericUtilities.h"
#include "graphics/CBrush.h"
#include "graphics/CDrawTools.h"
#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "graphics/CTexture.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CContext.h"
#include "views/CViewState.h"

namespace Dravon {
namespace {

CPaneBuilder<CProgressBar> gBuilder("CProgressBar");

// New negative values step the stripes no more often than this.
constexpr double kStepInterval = 0.05;

// The stripes: no pattern, dashes of 4 on and 4 off, the phase running 7
// down to 0 as the counter steps, so the stripes move one unit a step.
CBrush StripeBrush(std::int32_t phase, CColor const& color)
{
    int const step = ((phase % 8) + 8) % 8;
    CBrush brush(CTexture(0, 0, 7.0 - step, {4.0, 4.0, 4.0}), kDrawMode_Normal);
    brush.SetForeground(color);
    return brush;
}

} // namespace

CPaneBuilder<CProgressBar>* CProgressBar::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CProgressBar>::Build(CView& parent, CExpressView& view) { return new CProgressBar(parent, view); }

void CPaneBuilder<CProgressBar>::Measure(CContext& context, CExpressView& view)
{
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth)))
        view.SetMetric(CExpressView::kWidth, CProgressBar::DefaultWidth());
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight)))
        view.SetMetric(CExpressView::kHeight, CProgressBar::DefaultHeight());
    CPaneBuilder<CPane>::Measure(context, view);
}

CProgressBar::CProgressBar(CView& parent, CExpressView& view)
    : CPane(parent, view)
    , mAutoHide(LyxaProgressAutoHide(view, false))
    , mLastStep(CSystemTime::Now())
{
}

CProgressBar::CProgressBar(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, bool autoHide)
    : CPane(parent, frame, options.Get() | kView_InvalidOnActivate, binding, id)
    , mAutoHide(autoHide)
    , mLastStep(CSystemTime::Now())
{
}

CProgressBar::~CProgressBar() = default;

void CProgressBar::SetComplete(double done, double total, bool redraw)
{
    DoSetProgress(total == 0.0 ? 1.0 : done / total, redraw);
}

void CProgressBar::DoSetProgress(double value, bool redraw)
{
    double const progress = value < 1.0 ? value : 1.0;
    double const old = mProgress;
    if (progress < 0.0 && old < 0.0) {
        CSystemTime const now = CSystemTime::Now();
        if (now.Seconds() - mLastStep.Seconds() > kStepInterval) {
            mLastStep = now;
            // The counter wraps rather than overflows.
            mPhase = static_cast<std::int32_t>(static_cast<std::uint32_t>(mPhase) + 1u);
            mProgress = progress;
            DoChangeProgress(old, progress, redraw);
            return;
        }
    }
    mProgress = progress;
    if (progress != old)
        DoChangeProgress(old, progress, redraw);
}

bool CProgressBar::InPlatformDrawingPass() const
{
    CContext const* const root = GetContext();
    return root != nullptr && root->IsDrawing();
}

void CProgressBar::DoChangeProgress(double oldValue, double newValue, bool)
{
    bool const now = InPlatformDrawingPass();
    if (mAutoHide && (oldValue >= 1.0 || newValue >= 1.0)) {
        // The bar hides on completion and shows again when progress leaves
        // it; either way all of it changes.
        if (newValue >= 1.0)
            DoHide();
        else
            DoShow();
        if (now)
            RedrawContent(true);
        else
            InvalidateContent();
        return;
    }
    DoShow();
    CRegion region;
    GetProgressRgn(region);
    if (now)
        RedrawContent(region, true);
    else
        InvalidateContent(region);
}

void CProgressBar::GetProgressRgn(CRegion& region) const
{
    CRectL bounds;
    GetBounds(bounds);
    region.SetRectangle(bounds);
}

void CProgressBar::Draw(CViewState const& state)
{
    if (IsHidden()) {
        PaintBehind(state);
        return;
    }
    CRegion progress;
    GetProgressRgn(progress);
    CRegion const outside(state.GetDrawArea(), progress, &CRegion::DifferenceF);
    CRegion const inside(state.GetDrawArea(), progress, &CRegion::IntersectF);
    if (!outside.IsEmpty())
        DrawProgressOutside(CViewState(state, outside));
    if (inside.IsEmpty())
        return;
    // The bar fills its whole progress region; what it draws stays within
    // the part to update.
    CSystemPort* const port = state.GetPort();
    std::optional<CSaveGraphicsPort> save;
    if (port) {
        save.emplace(port);
        port->SetClipRegion(inside);
    }
    DrawProgress(CViewState(state, inside));
}

void CProgressBar::DrawProgressOutside(CViewState const& state) { PaintBehind(state); }

void CProgressBar::DrawProgress(CViewState const&)
{
    CSystemPort* const port = GetPort();
    CDrawTools* const tools = CDrawTools::Get(true);
    if (port == nullptr || tools == nullptr)
        return;
    CRectL bounds;
    GetBounds(bounds);
    if (mProgress < 0.0) {
        // The dash paints only its on units: the empty part's colour lies
        // behind, so each step shows the stripes where they now are.
        port->FillRect(bounds, tools->Brush_WindowContent());
        port->FillRect(bounds, StripeBrush(mPhase, tools->Color_3DSelect()));
        return;
    }
    // The filled width, halves away from zero; at most the bar's width, so
    // the split stays within the bounds.
    double const width = static_cast<double>(bounds.right) - static_cast<double>(bounds.left);
    std::int64_t const filled = static_cast<std::int64_t>(RoundF(mProgress * width));
    int const split = static_cast<int>(bounds.left + filled);
    if (bounds.top >= bounds.bottom)
        return;
    if (filled > 0)
        port->FillRect(CRectL(bounds.left, bounds.top, split, bounds.bottom), tools->Brush_3DSelect());
    if (split < bounds.right)
        port->FillRect(CRectL(split, bounds.top, bounds.right, bounds.bottom), tools->Brush_WindowContent());
}

} // namespace Dravon
