/*
 * Turns a mouse drag into a selection of cells. TrackBegin records the selection found and the
 * base to build on, TrackChange recomputes the band and the selection at each step, and TrackEnd
 * clears the band and reports whether the drag changed something. The band is stored in normal
 * coordinates and converted by LocalBand whenever it is hit-tested, invalidated or drawn.
 */
#include "views/CCellBandSelector.h"

#include <algorithm>
#include <cmath>

#include "core/CKeyboardMod.h"
#include "core/CoordinateCast.h"
#include "graphics/CBrush.h"
#include "graphics/CColor.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "views/CViewState.h"

namespace Dravon {
namespace {

int Floor(double value) { return TruncToInt32(std::floor(value)); }

// The counts are compared first, as std::equal walks a's length through b and would read past a
// shorter b.
bool SameSelection(CSelectionArray const& a, CSelectionArray const& b)
{
    return a.Count() == b.Count() && std::equal(a.Data(), a.Data() + a.Count(), b.Data());
}

} // namespace

CCellBandSelector::CCellBandSelector(CCellSheet& sheet, CFlags<unsigned int> options)
    : CCoalescedTracker(sheet, options), mSheet(&sheet)
{
}

CCellBandSelector::CCellBandSelector(CCellSheet& sheet, CFlags<unsigned int> options, CPointL const& autoScrollMin)
    : CCoalescedTracker(sheet, options, autoScrollMin), mSheet(&sheet)
{
}

CRectL CCellBandSelector::LocalBand(CRectD const& band) const
{
    // Rounding down, not towards zero, keeps the pixel grid even across the origin: -0.5 becomes
    // -1, where a plain cast would give 0.
    CRectD local = band;
    if (mSheet)
        mSheet->NormalToLocal(local);
    return CRectL(Floor(local.left), Floor(local.top), Floor(local.right), Floor(local.bottom));
}

void CCellBandSelector::SelectArea(CRectD const& band, CSelectionArray& selection)
{
    CRectL range;
    if (!mSheet || !mSheet->DrawRectToCellRange(LocalBand(band), range))
        return;
    // A selection made before the cells were rebuilt may be shorter than
    // the sheet: cells past its end are left alone.
    long const entries = static_cast<long>(selection.Count());
    // The range includes its last row and column, hence the <= in both loops.
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column)
            if (int const index = mSheet->CellToIndex(CPointL(column, row)); index >= 0 && index < entries)
                selection.Data()[index] = true;
}

void CCellBandSelector::InvalidateBandArea(CRectL const& area)
{
    CRectL const shown = Intersection(area, GetVisibleRegion().GetBounds());
    if (mSheet && !shown.IsEmpty())
        mSheet->InvalidateView(CRegion(shown));
}

bool CCellBandSelector::TrackBegin()
{
    if (!mSheet)
        return false;
    // mStart stays untouched during the drag, for TrackEnd to compare with.
    mSheet->GetSelection(mStart);
    CKeyboardMod const& mods = StartingClick().Modifiers();
    if (mods.IsCommand() || mods.IsShift()) {
        mBase = mStart;
    } else {
        // Copying first gives the base the right length; all its entries are then cleared, so the
        // drag starts from nothing selected.
        mBase = mStart;
        std::fill(mBase.Data(), mBase.Data() + mBase.Count(), false);
    }
    CPointD const press = StartingClick().Where();
    // The extra pixel keeps the band from being empty at the press; DrawRectToCellRange refuses an
    // empty rectangle, and a click without movement would select nothing.
    mBand = CRectD(press.x, press.y, press.x + 1.0, press.y + 1.0);
    mSheet->LocalToNormal(mBand);
    mCurrent = mBase;
    SelectArea(mBand, mCurrent);
    mSheet->SelectionChanged(6, true);
    mSheet->SetSelection(mCurrent, 7, true);
    return true;
}

bool CCellBandSelector::TrackChange(bool, bool)
{
    if (!mSheet)
        return false;
    CPointD const press = StartingClick().Where();
    CPointD const mouse = CurrentMouse().Where();
    CRectD band(std::min(press.x, mouse.x), std::min(press.y, mouse.y), std::max(press.x, mouse.x) + 1.0,
                std::max(press.y, mouse.y) + 1.0);
    mSheet->LocalToNormal(band);
    if (!(band == mBand)) {
        // Both the old and the new band need redrawing, the old one to be erased. An empty one is
        // left out of the union.
        CRectL const before = LocalBand(mBand);
        CRectL const after = LocalBand(band);
        CRectL const area = before.IsEmpty() ? after : after.IsEmpty() ? before : Union(before, after);
        mBand = band;
        InvalidateBandArea(area);
    }
    // Each step starts again from the base, so cells the band has withdrawn from return to their
    // earlier state.
    mCurrent = mBase;
    SelectArea(mBand, mCurrent);
    mSheet->SetSelection(mCurrent, 7, true);
    return true;
}

void CCellBandSelector::TrackEnd(bool)
{
    if (!mSheet)
        return;
    // This must come before mBand is cleared, while the area to erase is still known.
    InvalidateBandArea(LocalBand(mBand));
    mBand = CRectD(0, 0, 0, 0);
    mSheet->SelectionChanged(8, false);
    CSelectionArray final;
    mSheet->GetSelection(final);
    if (!SameSelection(final, mStart))
        mSheet->SelectionChanged(2, false);
}

void CCellBandSelector::DrawView(CViewState const& state)
{
    CRectL const band = LocalBand(mBand);
    CCoalescedTracker::DrawView(state);
    DrawBand(state, band);
}

void CCellBandSelector::DrawBand(CViewState const& state, CRectL const& band)
{
    CRectL near = state.GetDrawBounds();
    // A long band is cut 32 pixels outside the drawn bounds, so the cut edges do not appear as
    // lines. With bounds of 100 to 200, a band from 0 to 5000 is drawn from 68 to 232.
    near = CRectL(SaturateToInt32(std::int64_t(near.left) - 32), SaturateToInt32(std::int64_t(near.top) - 32),
                  SaturateToInt32(std::int64_t(near.right) + 32), SaturateToInt32(std::int64_t(near.bottom) + 32));
    CRectL const clamped = Intersection(band, near);
    if (!clamped.IsEmpty())
        RenderBand(clamped, state.GetDrawArea());
}

void CCellBandSelector::RenderBand(CRectL const& rect, CRegion const& region)
{
    if (mSheet) {
        mSheet->RenderBandSelection(rect, region);
        return;
    }
    if (CView* const view = GetView(); view && view->GetPort())
        view->GetPort()->Frame(rect, CRectL(1, 1, 1, 1), CBrush(CColor(0), kDrawMode_Normal), false);
}

} // namespace Dravon
