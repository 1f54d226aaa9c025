/*
 * Turns mouse and keyboard input over the open list into station changes of the combo box, and
 * paints the box's items as cells. Tracking, arrow keys and Escape all go through ChangeStation,
 * which updates the box, the cells and mCurrent together and then reports. Committing is separate:
 * it compares mCurrent with mStationAtOpen and sends one final report if they differ. A report can
 * run a handler that destroys this list, so code that continues after one must first check that
 * the sheet is still alive.
 */
#include "controls/CComboSheet.h"

#include "controls/CComboBox.h"
#include "controls/CComboItem.h"
#include "controls/CComboPopdown.h"
#include "core/NumericUtilities.h"
#include "graphics/CBrush.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "windows/CCoalescedTracker.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"
#include "windows/CViewTracker.h"
#include "windows/EventIDs.h"

namespace Dravon {

namespace {

// Bullseye (and so a target).
constexpr unsigned int kSheetOptions = 0x8;
// Sizeable, scrolling vertically, kept from running past its top left.
constexpr unsigned int kSheetBinding = 0xC203;
// The tracker of a click in the open list.
constexpr unsigned int kListClick = 2;
constexpr unsigned int kCharEscape = 27;
// Key numbers (CKeyboard).
constexpr unsigned int kKeyHome = 132;
constexpr unsigned int kKeyEnd = 133;
constexpr unsigned int kKeyUp = 142;
constexpr unsigned int kKeyDown = 143;

CPointL ItemSize(CComboBox const& box)
{
    CRectL const item = box.GetItemRect();
    return CPointL(item.right - item.left, item.bottom - item.top);
}

} // namespace

CComboSheet::CComboSheet(CComboBox& box, CComboPopdown& popdown, CView& parent, CRectL const& rect)
    : CCellSheet(parent, rect, kSheetOptions, kSheetBinding, kID_ComboPopdownSheet, kCellSheet_OneDimension,
                 CRectL(), CPointL(), CPointL(), 0)
    , mBox(&box)
    , mPopdown(&popdown)
    , mStationAtOpen(box.GetStation())
    , mStationAtTrackStart(box.GetStation())
    , mCurrent(box.GetStation())
{
    // Cells get the box's item size, which is also the row height the popup window is measured
    // with.
    SetSize(ItemSize(box));
}

int CComboSheet::BuildCells() { return static_cast<int>(mBox->ItemCount()); }

void CComboSheet::InitializeView()
{
    CCellSheet::InitializeView();
    // Station 0 means no current item, so there is nothing to scroll to.
    if (unsigned int const station = mBox->GetStation())
        ScrollCellIntoView(static_cast<int>(station) - 1, true);
}

bool CComboSheet::ChangeStation(unsigned int position, bool tracking, bool post, bool reveal)
{
    // An unchanged station is not reported again, so moving the mouse within one item sends no
    // stream of messages.
    if (position == mCurrent) {
        if (position != 0 && reveal)
            ScrollCellIntoView(static_cast<int>(position) - 1, true);
    } else {
        unsigned int const old = mCurrent;
        // The box changes before the cells are redrawn, because DrawSheetCell asks the box which
        // position is selected. In the other order the old cell would be painted as selected
        // again.
        mBox->SetStation(position, true);
        if (old != 0)
            RedrawCell(static_cast<int>(old) - 1, false);
        if (position == 0) {
            mCurrent = 0;
        } else {
            RedrawCell(static_cast<int>(position) - 1, false);
            mCurrent = position;
            if (reveal)
                ScrollCellIntoView(static_cast<int>(position) - 1, true);
        }
        // The watch has to be taken before the report, and mCurrent is already up to date by then,
        // so a handler that calls back in compares against the new station.
        CLifeline::CWatch const sheet = Watch();
        mBox->StationChanged(mStationAtOpen, old, position, tracking, post);
        if (!sheet.Alive())
            return false;
    }
    InvalidateAll();
    return true;
}

void CComboSheet::TrackList(CMouseState const& state)
{
    CPointL const point(TruncToInt32(state.Where().x), TruncToInt32(state.Where().y));
    CRectL shown;
    GetView(shown);
    // The right and bottom edges are outside: with a view from 0 to 100, a point at 99 is in and
    // one at 100 is not. Once set, mEntered stays set for the life of this sheet, as nothing in
    // the class clears it.
    if (point.x >= shown.left && point.x < shown.right && point.y >= shown.top && point.y < shown.bottom)
        mEntered = true;
    if (!mEntered)
        return;
    // Gaps, disabled items and dividers all fall back to the station at the start of tracking.
    // Over selectable cell 3 the candidate becomes position 4.
    unsigned int candidate = mStationAtTrackStart;
    int cell = -1;
    if (GetCellByLocation(point, &cell) && cell >= 0 && mBox->IsItemSelectable(static_cast<unsigned int>(cell) + 1))
        candidate = static_cast<unsigned int>(cell) + 1;
    // No reveal here: scrolling to the cell under the mouse would move the list beneath it.
    ChangeStation(candidate, true, false, false);
}

bool CComboSheet::IsAutoScrollLocation(CPointD const& point, CTracker*) const
{
    // A list opened by a click outside it must not scroll before the mouse has reached it.
    if (!mEntered)
        return false;
    CRectL shown;
    GetView(shown);
    CPointL const at(TruncToInt32(point.x), TruncToInt32(point.y));
    return at.x < shown.left || at.x >= shown.right || at.y < shown.top || at.y >= shown.bottom;
}

bool CComboSheet::NoFocusOnClick() const { return Inherited::NoFocusOnClick() || !MayBecomeBullseye(); }

void CComboSheet::Click(CMouseClick const& click)
{
    if (!IsAble() || !IsActive())
        return;
    CCoalescedTracker::Start([this, &click] {
        // The context number lets TrackDispose tell this click from the opening click that was
        // carried in.
        auto tracker = std::make_shared<CViewTracker>(*this, CTracker::kOptionAutoScrollY, nullptr, kListClick);
        tracker->SetOriginalClick(click);
        // Escape during the drag reaches TrackKeyboard as a key event of the tracker.
        tracker->SetKeyEvents(true);
        return tracker;
    });
}

bool CComboSheet::TrackBegin(CViewTracker* tracker)
{
    // Read afresh from the box, since the station may have changed after the sheet was built; this
    // is the station TrackList falls back to.
    mStationAtTrackStart = mCurrent = mBox->GetStation();
    if (tracker)
        TrackList(tracker->CurrentMouse());
    return true;
}

bool CComboSheet::TrackChange(CViewTracker* tracker, bool, bool)
{
    if (tracker)
        TrackList(tracker->CurrentMouse());
    return true;
}

bool CComboSheet::TrackKeyboard(CViewTracker*, CKeyboardMessage const& message)
{
    if (!message.MatchesChar(kCharEscape))
        return true;
    // After a false result neither this sheet nor mPopdown may be touched, so the closing is asked
    // for only on true.
    if (ChangeStation(mStationAtOpen, true, true, true))
        mPopdown->SetClosing(true);
    return false;
}

void CComboSheet::TrackEnd(CViewTracker*, bool)
{
    // After Escape the two stations are equal and nothing is committed. Otherwise the old station
    // reported is the one of the opening, not the last item passed over.
    if (mCurrent != mStationAtOpen)
        mBox->StationChanged(mStationAtOpen, mStationAtOpen, mCurrent, false, true);
}

void CComboSheet::TrackDispose(CViewTracker* tracker)
{
    if (!tracker)
        return;
    if (tracker->GetTrackerContext() == kListClick) {
        // A click that never reached the list does not close it. Trackers with another context are
        // left to the box.
        if (mEntered)
            mPopdown->Close();
        return;
    }
    mBox->TrackDispose(tracker);
}

bool CComboSheet::HandleKeyboard(CKeyboardMessage const& message)
{
    if (!IsVisible() || !IsActive() || !IsAble())
        return false;
    if (message.IsOK()) {
        // The choice's handler may close the box's window, and this list
        // with it.
        CLifeline::CWatch const sheet = Watch();
        // Commits with tracking false and post true, the same report TrackEnd makes, so keyboard
        // and mouse choices look alike to the box.
        if (mCurrent != mStationAtOpen)
            mBox->StationChanged(mStationAtOpen, mStationAtOpen, mCurrent, false, true);
        if (sheet.Alive())
            mPopdown->SetClosing(true);
        return true;
    }
    if (message.IsCancel()) {
        if (ChangeStation(mStationAtOpen, true, true, true))
            mPopdown->SetClosing(true);
        return true;
    }
    unsigned int position = 0;
    bool backward = false;
    if (message.MatchesKey(kKeyUp)) {
        // From position 5 this gives 4. Positions 1 and 0 both give 1, which also keeps the
        // unsigned subtraction from wrapping round.
        position = mCurrent > 1 ? mCurrent - 1 : 1;
        backward = true;
    } else if (message.MatchesKey(kKeyDown)) {
        // On the last item this is one past the end, and with no current item it is 1; the check
        // by ConfirmNudgePosition below decides whether the step is made.
        position = mCurrent + 1;
    } else if (message.MatchesKey(kKeyHome)) {
        position = 1;
    } else if (message.MatchesKey(kKeyEnd)) {
        position = mBox->ItemCount();
        backward = true;
    } else {
        // The box gets other keys first, and what it declines goes straight to CView, passing over
        // the cell sheet's own handling.
        return mBox->HandleKeyboard(message) || CView::HandleKeyboard(message);
    }
    if (mBox->ConfirmNudgePosition(position, backward))
        ChangeStation(position, true, true, true);
    return true;
}

void CComboSheet::DrawSheetCell(int index, CRectL const& rect, CRectL const&, CRegion& remaining, CRegion&, CRegion&,
                                bool rollover)
{
    CSystemPort* const port = DrawingPort();
    if (port == nullptr)
        return;
    CBrush const white(CColor(0xFFFFFF), kDrawMode_Normal);
    unsigned int const position = static_cast<unsigned int>(index) + 1;
    // A position without an item is still filled white, so the cell does not keep old pixels.
    if (CComboItem const* const item = mBox->GetItemByPosition(position))
        item->Draw(*mBox, *port, rect, remaining, white, this, position == mBox->GetStation(), rollover);
    else
        port->FillRect(rect, white);
    // Takes the painted cell out of the region left to draw, so later painting limited to that
    // region does not cover it.
    remaining = CRegion(remaining, CRegion(rect), &CRegion::DifferenceF);
}

} // namespace Dravon
