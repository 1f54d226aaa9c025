/*
 * Sizes, builds and tears down the window that shows a combo box's list, and decides whether a
 * short opening click leaves it open. Opening stores the box's station in mStationAtOpen before
 * the window appears. The tracking handlers later put that station back when the mouse leaves or
 * the click was quick. The scroller and sheet exist only between building and disposal, so code
 * that can run outside that span has to allow for null pointers.
 */
#include "controls/CComboPopdown.h"

#include <algorithm>
#include <cstdint>

#include "controls/CComboBox.h"
#include "controls/CComboSheet.h"
#include "controls/SliderTypes.h"
#include "core/CSystemTime.h"
#include "layout/LayoutSum.h"
#include "views/CFramePane.h"
#include "views/CScroller.h"
#include "windows/CDesktop.h"
#include "windows/CViewTracker.h"
#include "windows/WindowIDs.h"

namespace Dravon {

CObjID const kID_ComboPopdownScroller("Dravon/ComboPopdown/Scroller");
CObjID const kID_ComboPopdownSheet("Dravon/ComboPopdown/Sheet");

namespace {

// The list window may take the keyboard focus.
constexpr unsigned int kPopdownFeatures = kWin_CanBullseye;
// The desktop's height less this is the tallest list.
constexpr int kDeskRoom = 50;
// The opening click carried into the list.
constexpr unsigned int kOpeningClick = 1;

double Unchanged(double x) { return x; }

} // namespace

CComboPopdown::CComboPopdown(CComboBox& box)
    : CPopup(box, kPopdownFeatures, CWindowState(), kID_ComboBoxPopdown)
    , mBox(&box)
{
}

// Virtual calls made from here still reach this class's overrides; from the base class's
// destructor they no longer would.
CComboPopdown::~CComboPopdown() { DestructWindow(); }

CView* CComboPopdown::PopupView() const { return mSheet; }

CPointL CComboPopdown::PopupSize() const
{
    CRectL boxBounds;
    mBox->GetBounds(boxBounds);
    CRectL const item = mBox->GetItemRect();
    // A reversed item rectangle counts as height 0 and not as a negative row.
    std::int64_t const rowHeight = std::max(item.bottom - item.top, 0);
    std::int64_t const rows = std::min<std::int64_t>(mBox->ItemCount(), mBox->GetMaxItems());
    std::int64_t height = rows * rowHeight;
    CRectL desk;
    if (CDesktop* const desktop = CDesktop::Get(true))
        desktop->GetDeskBounds(desk);
    // With 30 items, a maximum of 12 and rows of 18, the height is 12 * 18 = 216. A desktop 200
    // high cuts that to 150.
    height = std::min<std::int64_t>(height, std::int64_t(desk.bottom) - desk.top - kDeskRoom);
    // However small the desktop, one row shows.
    height = std::max(height, rowHeight);
    int const width = std::max(boxBounds.right - boxBounds.left, mBox->GetWidestItemWidth());
    return CPointL(width, LayoutSum(height, 0));
}

void CComboPopdown::PopupWithClick(CMouseClick const& click, CPointL const& at, double fx, double fy,
                                   double (*)(double))
{
    // Must come before Popup, because once the list is open, tracking in it can change the box's
    // station.
    mStationAtOpen = mBox->GetStation();
    Popup(at, fx, fy, &Unchanged);
    PopupClick(click, kOpeningClick);
}

void CComboPopdown::DoBuild()
{
    CPopup::DoBuild();
    CRectL bounds;
    GetBounds(bounds);
    mScroller = new CScroller(*this, bounds, kView_Target, kBind_Sizeable, kID_ComboPopdownScroller, CRectL(),
                              kScroller_YBar | kScroller_AutoHideScrollBars, kFrameEmpty, kScrollbarStyle_Default);
    CRectL interior;
    // The sheet is fitted to the scroller's interior, so the scroller has to exist first.
    mScroller->GetInterior(interior, kInterior_ScrollerPane);
    mSheet = new CComboSheet(*mBox, *this, *mScroller, interior);
}

void CComboPopdown::DoDispose()
{
    // The sheet goes before the scroller that is its parent, and the base class disposes last.
    // Each member is cleared before its delete, so anything that asks for it during the deletion
    // gets null and not a dying view.
    if (CComboSheet* const sheet = mSheet) {
        mSheet = nullptr;
        delete sheet;
    }
    if (CScroller* const scroller = mScroller) {
        mScroller = nullptr;
        delete scroller;
    }
    CPopup::DoDispose();
}

void CComboPopdown::MouseLeave() { mBox->SetStation(mStationAtOpen, true); }

void CComboPopdown::TrackDispose(CViewTracker* tracker)
{
    if (!tracker)
        return;
    // The time runs from the original click, not from the last movement. If the double-click time
    // is 0.5 seconds, a click held for 0.2 keeps the list open, while one held for 0.8 returns
    // below and leaves the closing state alone.
    double const held = CSystemTime::Now().Seconds() - tracker->GetOriginalClick().Time().Seconds();
    if (held > CSystemTime::DoubleClick().Seconds())
        return;
    mBox->SetStation(mStationAtOpen, false);
    // Stations count from 1 and cells from 0, so station 5 is cell 4; station 0 has no cell to
    // redraw.
    if (mSheet && mStationAtOpen != 0)
        mSheet->RedrawCell(static_cast<int>(mStationAtOpen) - 1, false);
    SetClosing(false);
}

} // namespace Dravon
