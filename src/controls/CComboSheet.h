#pragma once

#include "views/CCellSheet.h"

namespace Dravon {

class CComboBox;
class CComboPopdown;

// The one column of a combo box's list: each cell shows the box's item of
// its position (cell i is position i + 1), the box's station selected.
// While the mouse tracks over it, the station follows the item under the
// mouse (tracking messages, kind 7); once the mouse has been inside, moving
// off the items brings back the station the tracking began with. Releasing,
// Return or Enter commits: a kind-2 message posted to the box's owner when
// the station differs from the one the list opened with. Escape restores
// the station of the opening.
class CComboSheet : public CCellSheet {
public:
    using Inherited = CCellSheet;

    // In the parent at the rectangle, one column, cells as large as the
    // box's item rectangle.
    CComboSheet(CComboBox& box, CComboPopdown& popdown, CView& parent, CRectL const& rect);

    unsigned int GetStationAtOpen() const { return mStationAtOpen; }
    unsigned int GetStationAtTrackStart() const { return mStationAtTrackStart; }
    unsigned int GetCurrentStation() const { return mCurrent; }
    bool HasEntered() const { return mEntered; }

    // The box's station becomes the position and is reported; the cells
    // show it, and with `reveal` it is scrolled into view. False when the
    // report's handler closed the box's window, and this list with it:
    // nothing of it is touched then.
    virtual bool ChangeStation(unsigned int position, bool tracking, bool post, bool reveal);
    // The station follows the item under the mouse, once it has entered.
    virtual void TrackList(CMouseState const& state);

    // The sheet's, then the station scrolled into view.
    void InitializeView() override;
    // Once entered, above or below the list.
    bool IsAutoScrollLocation(CPointD const& point, CTracker* tracker) const override;
    // The open list of a box the focus may not come to (in a pane that may
    // not be the target) takes its clicks without the focus, as the box
    // itself does: a list that opens always takes its choice or closes.
    bool NoFocusOnClick() const override;
    // Tracks a click in the open list.
    void Click(CMouseClick const& click) override;
    bool MultiClick(CMouseClick const& click, unsigned int count) override { return false; }
    bool TrackBegin(CViewTracker* tracker) override;
    bool TrackChange(CViewTracker* tracker, bool moved, bool modifiersChanged) override;
    bool TrackKeyboard(CViewTracker* tracker, CKeyboardMessage const& message) override;
    void TrackEnd(CViewTracker* tracker, bool cancelled) override;
    void TrackDispose(CViewTracker* tracker) override;
    // OK commits, cancel restores, the arrows, Home and End step over the
    // selectable items; other keys go to the box.
    bool HandleKeyboard(CKeyboardMessage const& message) override;
    void DrawSheetCell(int index, CRectL const& rect, CRectL const& frame, CRegion& remaining, CRegion& frameRegion,
                       CRegion& selectionRegion, bool rollover) override;
    bool TestCellRollover(int cell, int x, int y, int& part) override { return false; }
    int BuildCells() override;

private:
    CComboBox* mBox;
    CComboPopdown* mPopdown;
    unsigned int mStationAtOpen;
    unsigned int mStationAtTrackStart;
    unsigned int mCurrent;
    bool mEntered = false;
};

} // namespace Dravon
