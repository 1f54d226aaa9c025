#pragma once

#include "core/CRectD.h"
#include "views/CCellSheet.h"
#include "windows/CCoalescedTracker.h"

namespace Dravon {

class CRegion;

// The rubber band of a cell sheet: while the mouse is dragged it draws a
// one-pixel band from the press to the mouse and selects every cell the
// band touches, added to what was selected before when command or shift
// was held at the press. The sheet hears the change codes 6 (start), 7
// (each step), 8 (end) and 2 (the end, when the selection differs from the
// one at the start).
//
// The band is kept in the sheet's normal coordinates, so that it stays on
// the cells it covers while the sheet scrolls under it.
class CCellBandSelector : public CCoalescedTracker {
public:
    CCellBandSelector(CCellSheet& sheet, CFlags<unsigned int> options);
    CCellBandSelector(CCellSheet& sheet, CFlags<unsigned int> options, CPointL const& autoScrollMin);

    CCellSheet* GetSheet() const { return mSheet; }
    // The band in the sheet's normal coordinates; empty when not tracking.
    CRectD const& GetBand() const { return mBand; }

    // The band (clamped near the area drawn) over the sheet's content.
    virtual void DrawBand(CViewState const& state, CRectL const& band);
    // Sets every cell the band (normal coordinates) touches that the
    // selection has an entry for.
    virtual void SelectArea(CRectD const& band, CSelectionArray& selection);
    virtual void RenderBand(CRectL const& rect, CRegion const& region);

    void DrawView(CViewState const& state) override;
    bool TrackBegin() override;
    bool TrackChange(bool moved, bool modifiersChanged) override;
    void TrackEnd(bool cancelled) override;

private:
    // The band in the sheet's local coordinates.
    CRectL LocalBand(CRectD const& band) const;
    // Invalidates what of the area (local coordinates) the tracker's view
    // shows.
    void InvalidateBandArea(CRectL const& area);

    CCellSheet* mSheet;
    CSelectionArray mStart;
    CSelectionArray mBase;
    CSelectionArray mCurrent;
    CRectD mBand;
};

} // namespace Dravon
