/*
 * Runs one dock of a tab stack: a strip of overlapping tabs on top, the selected tab's panel in
 * the middle and a drag bar at the bottom. The dock owns the tabs in mTabs, and mSelected,
 * mDraggedTab, mLastClicked and mDropTab point into that list, so removal has to clear them.
 * Drawing and clicking both rely on the tab rectangles that UpdateTabGraphics lays out, and hit
 * testing follows the paint order in reverse. Presses become a tab drag, a bar drag, a popup menu
 * or a collapse. Drops select a tab here or post an event that asks for the move.
 */
#include "views/CTabDock.h"

#include <algorithm>
#include <cstdint>

#include "core/CMessage.h"
#include "graphics/CBrush.h"
#include "graphics/CCursor.h"
#include "graphics/CDrawTools.h"
#include "graphics/CPen.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "graphics/Cursors.h"
#include "graphics/EButtonState.h"
#include "graphics/TextOptions.h"
#include "layout/LayoutSum.h"
#include "views/Brightness.h"
#include "views/CSizeBox.h"
#include "views/CTabBarTracker.h"
#include "views/CTabDrag.h"
#include "views/CTabEnclosure.h"
#include "views/CTabHub.h"
#include "views/CTabPane.h"
#include "views/CTabPanel.h"
#include "views/CTabStack.h"
#include "views/CViewState.h"
#include "windows/CDrop.h"
#include "windows/CMenu.h"
#include "windows/CMouseState.h"

namespace Dravon {
namespace {

// Upper size limit reported when no panel sets one; it is the largest 32-bit signed int, so sums
// built on it need overflow care.
constexpr int kInfinite = 0x7FFFFFFF;
// The bindings follow a tab's state: kBindFree for tabs not selected, kBindStretch for the
// selected tab while the dock is expanded, kBindAbove for it while collapsed. The dock itself is
// also built with kBindAbove.
constexpr unsigned int kBindFree = 0x30;
constexpr unsigned int kBindStretch = 0x3;
constexpr unsigned int kBindAbove = 0x21;
// At or below this brightness tab titles switch to light ink; below it the drag bar's grip inverts
// its scaling.
constexpr double kDarkBrightness = 0.47;
// The narrowest tab, and what a tab's title adds to.
constexpr int kTabMinWidth = 24;
constexpr int kTabTitlePad = 23;
// What each tab after the first keeps visible of the strip.
constexpr int kTabOverlap = 8;
// The popup box's width that the selected tab's bottom line leaves out.
constexpr int kPopupGap = 37;

// An empty rectangle counts as not met, so parts squeezed to nothing are skipped before any region
// is built or clip set.
bool Meets(CRegion const& area, CRectL const& rect)
{
    return !rect.IsEmpty() && !CRegion(area, CRegion(rect), &CRegion::IntersectF).IsEmpty();
}

CBrush Solid(CColor color) { return CBrush(color, kDrawMode_Normal); }

// A theme colour scaled by the interface's brightness.
CBrush Scaled(CColor color) { return Solid(ScaledColor(color, InterfaceBrightness())); }

// A dock without a stack, or a stack without an enclosure, counts as not snapping. That answer
// decides whether a bar drag needs a sizeable dock below and whether a newly selected panel
// inherits the old one's size.
bool Snaps(CTabStack const* stack)
{
    return stack != nullptr && stack->GetEnclosure() != nullptr && stack->GetEnclosure()->DoesSnap();
}

} // namespace

// The pane ID is kID_TabDock plus the index given here, so index 2 yields the base value plus 2.
// The hub is read from the stack once and handed to reused panes in InsertTab.
CTabDock::CTabDock(CTabStack& stack, CRectL const& frame, CFlags<unsigned int> options, unsigned int dockIndex)
    : CPane(stack, dockIndex, frame, options.Get() | kView_InvalidOnActivate | kView_DrawBuffer, kBindAbove,
            frame.right - frame.left, frame.bottom - frame.top, CObjID(kID_TabDock.Value() + dockIndex))
    , mHub(stack.GetHub())
    , mStack(&stack)
    , mDockIndex(dockIndex)
{
}

// The call is qualified because virtual dispatch inside a destructor stops at this class anyway;
// the name makes that plain.
CTabDock::~CTabDock() { CTabDock::DestructPane(); }

// Takes the dock apart from the tabs outwards. Each tab leaves mTabs and loses its dock pointer
// before deletion, so code run by the deletion cannot find it in the list or reach back through
// it.
void CTabDock::DestructPane()
{
    while (!mTabs.empty()) {
        CTabPane* const tab = mTabs.back();
        mTabs.pop_back();
        tab->SetDock(nullptr);
        delete tab;
    }
    mSelected = mDraggedTab = mLastClicked = mDropTab = nullptr;
    // mStack is cleared before DockGone, so a call back into this dock during it already sees no
    // stack. A repeated call finds mStack null and does not report twice.
    if (CTabStack* const stack = mStack) {
        mStack = nullptr;
        stack->DockGone(this);
    }
    CPane::DestructPane();
}

// Forgets the last clicked tab together with the multi-click count, so that a later click cannot
// pair with one made before the layout changed.
void CTabDock::ResetClickMemory()
{
    mLastClicked = nullptr;
    ResetMultiClick();
}

// Drops a tab from the list without deleting it or choosing a new selection, unlike RemoveTab. A
// tab not in the list is ignored.
void CTabDock::TabGone(CTabPane* tab)
{
    auto const found = std::find(mTabs.begin(), mTabs.end(), tab);
    if (found == mTabs.end())
        return;
    unsigned int const index = static_cast<unsigned int>(found - mTabs.begin());
    mTabs.erase(found);
    // Each remembered pointer to the departing tab is nulled, since the tab may cease to exist
    // after this.
    for (CTabPane** held : {&mSelected, &mDraggedTab, &mLastClicked, &mDropTab})
        if (*held == tab)
            *held = nullptr;
    // Tabs behind the gap moved down one place: with four tabs and index 1 gone, the former 2 and
    // 3 become 1 and 2.
    Renumber(index);
    InvalidateTabGraphics();
}

// -- Queries

bool CTabDock::IsBottomDock() const { return mStack != nullptr && mDockIndex + 1 == mStack->DockCount(); }

bool CTabDock::IsOnlyDock() const { return mDockIndex == 0 && mStack != nullptr && mStack->DockCount() == 1; }

// A collapsed dock answers false even if it stands alone. Without a stack, an expanded dock counts
// as the only one. ClickTabHeader uses this to keep the last open dock open.
bool CTabDock::IsOnlyExpandedDock() const
{
    if (mCollapsed)
        return false;
    if (mStack == nullptr)
        return true;
    for (unsigned int i = 0; i < mStack->DockCount(); ++i) {
        CTabDock const* const dock = mStack->GetDock(i);
        if (dock != this && !dock->IsCollapsed())
            return false;
    }
    return true;
}

// Something at or above the bar must be sizeable. Below it, a sizeable dock is needed unless the
// enclosure snaps, where the stack's total height may change instead. SetCursor and ClickDragBar
// apply the same conditions, so grip, cursor and drag must be changed together.
bool CTabDock::CanDragBar() const
{
    return mStack != nullptr && mStack->SizeableAboveBar(mDockIndex)
        && (Snaps(mStack) || mStack->SizeableBelowBar(mDockIndex));
}

CTabPane* CTabDock::GetTab(unsigned int index) const { return index < mTabs.size() ? mTabs[index] : nullptr; }

// The index is passed on to the panels as well, so that each tab's panel agrees with its dock
// about the position in the stack. Tabs without a panel are skipped.
void CTabDock::SetDockIndex(unsigned int index)
{
    mDockIndex = index;
    for (CTabPane* const tab : mTabs)
        if (CTabPanel* const panel = tab->GetPanel())
            panel->SetDockIndex(index);
}

// Brings stored tab indices back in line with list positions from the given place on. Call it
// after every insertion or erasure; a start past the end does nothing.
void CTabDock::Renumber(unsigned int from)
{
    for (unsigned int i = from; i < mTabs.size(); ++i)
        mTabs[i]->SetTabIndex(i);
}

void CTabDock::InvalidateIfVisible()
{
    if (IsVisible())
        InvalidateAll();
}

// -- Sizes

CRectL CTabDock::DockExtra() const { return CRectL(0, kStripHeight, 0, kBarHeight); }

// Places a panel of the given size directly below the strip. The width passes through unchanged
// because DockExtra has no side margins.
CRectL CTabDock::PanelBounds(int width, int height) const
{
    CRectL bounds;
    GetBounds(bounds);
    CRectL const extra = DockExtra();
    int const left = LayoutSum(bounds.left, extra.left);
    int const top = LayoutSum(bounds.top, extra.top);
    return CRectL(left, top, LayoutSum(left, width), LayoutSum(top, height));
}

// The reverse of SetPanelSize: the view's size less strip and bar. The differences are taken in 64
// bits so that extreme frame edges do not overflow an int before LayoutSum gets them.
CPointL CTabDock::GetPanelSize() const
{
    CRectL frame;
    GetView(frame);
    CRectL const extra = DockExtra();
    return CPointL(LayoutSum(std::int64_t(frame.right) - frame.left, -std::int64_t(extra.left) - extra.right),
                   LayoutSum(std::int64_t(frame.bottom) - frame.top, -std::int64_t(extra.top) - extra.bottom));
}

// Takes the panel's height and adds kInsets for strip and bar; a height of 0 therefore leaves a
// dock with just those two, which is how Collapse shrinks it.
void CTabDock::SetPanelSize(int width, int height) { SetViewSize(width, LayoutSum(height, kInsets)); }

void CTabDock::GetInterior(CRectL& interior, unsigned int) const
{
    GetBounds(interior);
    CRectL const extra = DockExtra();
    interior = CRectL(LayoutSum(interior.left, extra.left), LayoutSum(interior.top, extra.top),
                      LayoutSum(interior.right, -std::int64_t(extra.right)),
                      LayoutSum(interior.bottom, -std::int64_t(extra.bottom)));
}

// Reports the dock's size limits as the selected panel's plus kInsets in height. The result is
// false when there is no panel to size, except for an empty dock alone in its stack, which accepts
// any size.
bool CTabDock::GetSizeInfo(CPointL& size, CPointL& minimum, CPointL& maximum) const
{
    CTabPanel const* const panel = mSelected ? mSelected->GetPanel() : nullptr;
    if (panel == nullptr) {
        size = minimum = CPointL(0, kInsets);
        if (mTabs.empty() && IsOnlyDock()) {
            maximum = CPointL(kInfinite, kInfinite);
            return true;
        }
        maximum = CPointL(kInfinite, kInsets);
        return false;
    }
    size = CPointL(panel->mPanelSize.x, LayoutSum(panel->mPanelSize.y, kInsets));
    minimum = CPointL(panel->mMinSize.x, LayoutSum(panel->mMinSize.y, kInsets));
    maximum = CPointL(panel->mMaxSize.x, LayoutSum(panel->mMaxSize.y, kInsets));
    // While collapsed, all three heights are pinned to kInsets so the dock cannot be stretched;
    // the width limits still come from the panel.
    if (mCollapsed)
        size.y = minimum.y = maximum.y = kInsets;
    return true;
}

// -- Tabs

CTabPane* CTabDock::InsertTab(unsigned int index, CTabPanel* panel)
{
    if (panel == nullptr)
        return nullptr;
    // An index past the end appends: with three tabs, index 10 becomes 3.
    index = std::min(index, TabCount());
    // A panel may still hold the pane it had when RemoveTab was told to keep it. That pane is
    // reused and rewired to this hub and dock; otherwise the panel makes a new one.
    CTabPane* pane = panel->mPane;
    if (pane != nullptr) {
        pane->SetHub(mHub);
        pane->SetDock(this);
        pane->SetTabIndex(index);
        AppendChild(pane);
        pane->SetCanTarget(true);
        // The pane now belongs to this dock's list, so the panel must let go of it; otherwise two
        // owners would claim the same pane.
        panel->HoldDetachedPane(nullptr);
    } else {
        pane = panel->MakeTabPane(*this);
        if (pane == nullptr)
            return nullptr;
        pane->SetTabIndex(index);
    }
    // Insertion waits until a pane exists, so a failed MakeTabPane leaves the list as it was. The
    // pane already carries its index, hence renumbering starts one place after it. Inserting does
    // not select the tab; the caller has to.
    mTabs.insert(mTabs.begin() + index, pane);
    Renumber(index + 1);
    if (IsInitialized())
        pane->InitializeHierarchy();
    InvalidateTabGraphics();
    InvalidateIfVisible();
    return pane;
}

// Takes a tab out and either deletes it or, with keep set and a panel present, parks the hidden
// pane with its panel for InsertTab to reuse. Answers false for an index out of range.
bool CTabDock::RemoveTab(unsigned int index, bool keep)
{
    if (index >= mTabs.size())
        return false;
    CTabPane* const tab = mTabs[index];
    // The selection moves on before the erase, while the neighbours' indices still hold: first the
    // tab to the right, then the one to the left, else none. Removing index 2 of three tabs
    // selects index 1.
    if (tab == mSelected)
        SetSelectedTab(index + 1 < mTabs.size() ? mTabs[index + 1] : index > 0 ? mTabs[index - 1] : nullptr);
    mTabs.erase(mTabs.begin() + index);
    for (CTabPane** held : {&mSelected, &mDraggedTab, &mLastClicked, &mDropTab})
        if (*held == tab)
            *held = nullptr;
    // The panel is fetched first, because the tab may be deleted a few lines down.
    CTabPanel* const panel = tab->GetPanel();
    tab->SetDock(nullptr);
    if (keep && panel != nullptr) {
        tab->Hide();
        RemoveChild(tab);
        panel->HoldDetachedPane(tab);
    } else {
        delete tab;
    }
    Renumber(index);
    InvalidateTabGraphics();
    InvalidateIfVisible();
    ResetClickMemory();
    return true;
}

// Hides all tabs, then sizes and shows the chosen one. Passing null leaves nothing selected and
// shrinks the panel area to height 0. Choosing the current tab again does nothing, so it cannot
// serve to refresh the layout.
void CTabDock::SetSelectedTab(CTabPane* tab)
{
    if (tab == mSelected)
        return;
    CTabPane* const previous = mSelected;
    // Unselected tabs are hidden and unbound, so later dock resizes are not tied to their views.
    // The chosen tab gets its binding back below.
    for (CTabPane* const each : mTabs) {
        if (CTabPanel* const panel = each->GetPanel())
            panel->SetSelected(each == tab);
        each->Hide();
        each->SetBinding(kBindFree);
    }
    mSelected = tab;
    if (tab == nullptr) {
        SetPanelSize(kTab_DefaultPanelWidth, 0);
        InvalidateIfVisible();
        return;
    }
    CTabPanel* const panel = tab->GetPanel();
    CPointL size = panel ? panel->mPanelSize : CPointL(kTab_DefaultPanelWidth, 0);
    CTabPanel* const before = previous ? previous->GetPanel() : nullptr;
    // Outside a snapping enclosure the new panel takes over the old one's size, held within its
    // own limits: an old height of 300 against limits 100 to 200 gives 200. RecordPanelSize runs
    // first so the old size is current. The inner std::max matters because std::clamp requires a
    // lower bound no greater than the upper.
    if (before != nullptr && panel != nullptr && !Snaps(mStack)) {
        previous->RecordPanelSize();
        size = CPointL(std::clamp(before->mPanelSize.x, panel->mMinSize.x, std::max(panel->mMinSize.x, panel->mMaxSize.x)),
                       std::clamp(before->mPanelSize.y, panel->mMinSize.y, std::max(panel->mMinSize.y, panel->mMaxSize.y)));
        panel->SetPanelSize(size);
    }
    // The tab's view gets its full size even when the dock is collapsed, because Expand reads the
    // height back from that view.
    tab->SetEnclosureView(PanelBounds(size.x, size.y));
    // In a collapsed dock the tab stays hidden and only the width is applied. Expand later shows
    // it and gives it the stretching binding.
    if (mCollapsed) {
        SetPanelSize(size.x, 0);
        tab->SetBinding(kBindAbove);
    } else {
        SetPanelSize(size.x, size.y);
        tab->SetBinding(kBindStretch);
        tab->Show();
    }
    InvalidateIfVisible();
}

// -- Collapsing

void CTabDock::Collapse()
{
    if (mCollapsed)
        return;
    // The size is recorded and the binding changed before the dock shrinks. Left on kBindStretch,
    // the tab would follow the dock down to nothing and Expand would have no height to return to.
    if (mSelected) {
        mSelected->RecordPanelSize();
        mSelected->SetBinding(kBindAbove);
        mSelected->Hide();
    }
    SetPanelSize(GetPanelSize().x, 0);
    // Set before the stack arranges its docks, so that GetSizeInfo already answers with the
    // collapsed height. The enclosure snaps last, once the docks have their places.
    mCollapsed = true;
    InvalidateIfVisible();
    if (mStack) {
        mStack->ArrangeDocks();
        if (CTabEnclosure* const enclosure = mStack->GetEnclosure())
            enclosure->SnapToStack();
    }
    ResetClickMemory();
}

void CTabDock::Expand()
{
    if (!mCollapsed)
        return;
    // The flag is cleared first, since GetSizeInfo would otherwise go on pinning the height.
    // mExpanding stays set through the resize and the arranging and is dropped afterwards.
    mCollapsed = false;
    mExpanding = true;
    int height = 0;
    // The height comes from the hidden tab's own frame, which kept its size through the collapse:
    // top 20 and bottom 220 give 200. With no selection the panel height stays 0.
    if (mSelected) {
        CRectL frame;
        mSelected->GetView(frame);
        height = LayoutSum(frame.bottom, -std::int64_t(frame.top));
    }
    SetPanelSize(GetPanelSize().x, height);
    if (mSelected) {
        mSelected->SetBinding(kBindStretch);
        mSelected->Show();
    }
    InvalidateIfVisible();
    if (mStack) {
        mStack->ArrangeDocks();
        if (CTabEnclosure* const enclosure = mStack->GetEnclosure())
            enclosure->SnapToStack();
    }
    mExpanding = false;
    ResetClickMemory();
}

void CTabDock::SetCollapsed(bool collapsed)
{
    if (collapsed)
        Collapse();
    else
        Expand();
}

// -- Commands

bool CTabDock::HandleCommand(CCommandMessage const& message)
{
    // The size box brackets its drag with two messages: the first sets the stack's bindings for
    // sizing at this dock, the second restores the defaults. Both count as handled even without a
    // stack.
    if (message.ID() == kMsg_SizeBoxBegin) {
        if (mStack)
            mStack->SetSizeBindings(mDockIndex);
        return true;
    }
    if (message.ID() == kMsg_SizeBoxEnd) {
        if (mStack)
            mStack->SetDefaultBindings();
        return true;
    }
    return CPane::HandleCommand(message);
}

// -- Appearance

CFont CTabDock::LabelFont() const { return CDrawTools::Get(true)->Font_UISmall(); }
CFont CTabDock::BoldLabelFont() const { return CDrawTools::Get(true)->Font_UISmallBold(); }
CFont CTabDock::ControlFont() const { return CDrawTools::Get(true)->Font_UISmall(); }
CFont CTabDock::PushButtonFont() const { return CDrawTools::Get(true)->Font_UISmall(); }

// Up to brightness 1.0 the eraser is a plain grey, 255 at full brightness and 51 at 0.2; above
// that the theme's front tab face is used. The origin is optional and set to zero when asked for.
CBrush CTabDock::GetEraser(CPointL* origin) const
{
    if (origin)
        *origin = CPointL(0, 0);
    double const b = InterfaceBrightness();
    if (b <= 1.0)
        return Solid(GreyColor(b * 255.0));
    return CDrawTools::Get(true)->Brush_TabFaceFront();
}

// A square as wide as the strip is high, at the strip's right end. Drawing, rollover and clicks
// all use it, so they stay in agreement.
CRectL CTabDock::GetPopupBox() const
{
    CRectL bounds;
    GetBounds(bounds);
    return CRectL(bounds.right - kStripHeight, bounds.top, bounds.right, bounds.top + kStripHeight);
}

CMenu* CTabDock::SelectedPopup() const
{
    CTabPanel const* const panel = mSelected ? mSelected->GetPanel() : nullptr;
    return panel ? panel->GetPopupMenu() : nullptr;
}

// Paints strip, body and bar separately. The layout is brought up to date first, because both the
// strip and the body's edge lines depend on the tab rectangles.
void CTabDock::Draw(CViewState const& state)
{
    UpdateTabGraphics();
    CSystemPort* const port = state.GetPort();
    if (port == nullptr)
        return;
    CRectL bounds;
    GetBounds(bounds);
    CRectL const strip(bounds.left, bounds.top, bounds.right, bounds.top + kStripHeight);
    CRectL const body(bounds.left, bounds.top + kStripHeight, bounds.right, bounds.bottom - kBarHeight);
    CRectL const bar(bounds.left, bounds.bottom - kBarHeight, bounds.right, bounds.bottom);
    // Skips a part outside the draw area, otherwise clips to the overlap and restores the port
    // afterwards, so one part's clip does not leak into the next.
    auto const part = [&](CRectL const& rect, void (CTabDock::*draw)(CViewState const&)) {
        if (!Meets(state.GetDrawArea(), rect))
            return;
        CRegion const within(state.GetDrawArea(), CRegion(rect), &CRegion::IntersectF);
        CSaveGraphicsPort const save(port);
        port->SetClipRegion(within);
        (this->*draw)(CViewState(state, within));
    };
    part(strip, &CTabDock::DrawTabHeader);
    part(body, &CTabDock::DrawTabBody);
    part(bar, &CTabDock::DrawDragBar);
}

void CTabDock::DrawView(CViewState const& state)
{
    // The pane draws first so that the drop mark lies on top of the dock's content.
    CPane::DrawView(state);
    if (mDropKind == kTabDrag_None)
        return;
    CSystemPort* const port = state.GetPort();
    if (port == nullptr)
        return;
    CRectL bounds;
    GetBounds(bounds);
    // The bottom dock gets a drop zone two bars deep. Its band is drawn in the upper half, just
    // above the bar, while other docks draw it over the bar, so the band is one bar high either
    // way. DropKindAt uses the same depth.
    int const m = IsBottomDock() ? 2 * kBarHeight : kBarHeight;
    CDrawTools* const tools = CDrawTools::Get(true);
    CBrush const& fill = tools->Brush_3DSelect();
    CPen const& pen = tools->Pen_3DDark();
    CSaveGraphicsPort const save(port);
    port->SetClipRegion(state.GetDrawArea());
    auto const band = [&](CRectL const& rect) {
        port->FillRect(rect, fill);
        port->StrokeRect(rect, pen);
    };
    switch (mDropKind) {
    case kTabDrag_After:
        band(CRectL(bounds.left, bounds.bottom - m, bounds.right,
                    IsBottomDock() ? bounds.bottom - kBarHeight : bounds.bottom));
        break;
    case kTabDrag_Before:
        band(CRectL(bounds.left, bounds.top, bounds.right, bounds.top + kBarHeight));
        break;
    default: {
        // The ring leaves out the zones that mean before or after, so the mark outlines the area
        // where a drop goes into the dock.
        CRectL const ring(bounds.left, bounds.top + (IsTopDock() ? kBarHeight : 0), bounds.right, bounds.bottom - m);
        constexpr int kRing = 6;
        port->FillRect(CRectL(ring.left, ring.top, ring.right, ring.top + kRing), fill);
        port->FillRect(CRectL(ring.left, ring.bottom - kRing, ring.right, ring.bottom), fill);
        // The side strips run between the top and bottom ones, so no corner is filled twice.
        port->FillRect(CRectL(ring.left, ring.top + kRing, ring.left + kRing, ring.bottom - kRing), fill);
        port->FillRect(CRectL(ring.right - kRing, ring.top + kRing, ring.right, ring.bottom - kRing), fill);
        port->StrokeRect(ring, pen);
        break;
    }
    }
}

// Paints overlapping tabs from back to front, ending with the selected one. ClickTabHeader tests
// in the opposite order, so a change here needs its match there.
void CTabDock::DrawTabHeader(CViewState const& state)
{
    CSystemPort* const port = state.GetPort();
    CDrawTools* const tools = CDrawTools::Get(true);
    CRectL bounds;
    GetBounds(bounds);
    port->FillRect(CRectL(bounds.left, bounds.top, bounds.right, bounds.top + kStripHeight),
                   Scaled(tools->Color_TabBackground()));
    CMenu* const popup = SelectedPopup();
    CRegion const& area = state.GetDrawArea();
    // Without a selection the tabs go from last to first, which leaves the first on top; the click
    // test then runs forwards.
    if (mSelected == nullptr) {
        for (auto tab = mTabs.rbegin(); tab != mTabs.rend(); ++tab)
            DrawTab(**tab, area, false, false);
        port->FillRect(CRectL(bounds.left, bounds.top + kStripHeight - 1, bounds.right, bounds.top + kStripHeight),
                       tools->Brush_White());
        return;
    }
    // The steps below need mSelected to be in mTabs, since at + 1 requires a real element. With
    // five tabs and index 2 selected the order is 4, 3, 0, 1, 2, so tabs nearer the selected one
    // cover those further away. A dragged tab is held back and drawn just before the selected one.
    auto const at = std::find(mTabs.begin(), mTabs.end(), mSelected);
    for (auto tab = mTabs.end(); tab != at + 1;) {
        --tab;
        if (*tab != mDraggedTab)
            DrawTab(**tab, area, false, false);
    }
    for (auto tab = mTabs.begin(); tab != at; ++tab)
        if (*tab != mDraggedTab)
            DrawTab(**tab, area, false, false);
    if (mDraggedTab != nullptr && mDraggedTab != mSelected)
        DrawTab(*mDraggedTab, area, false, false);
    DrawTab(*mSelected, area, true, popup != nullptr);
    if (popup == nullptr)
        return;
    // Each picture at its own size, centred in the box.
    CRectL const box = GetPopupBox();
    auto const centred = [&](CIcon const& icon) {
        int const left = box.left + (box.right - box.left - icon.Width()) / 2;
        int const top = box.top + (box.bottom - box.top - icon.Height()) / 2;
        return CRectL(left, top, left + icon.Width(), top + icon.Height());
    };
    CIcon const fill = tools->IconSet_TabFlyoutShapeFill().Normal();
    CIcon const shape = tools->IconSet_TabFlyoutShape().Normal();
    CIcon const arrow = tools->IconSet_TabOptionFlyout().ButtonState(
        (mPopupState & kPopupRollover) ? kButtonStateRollover : kButtonStateNormal);
    port->Stamp(fill, centred(fill), tools->Brush_TabFaceFront(), false);
    port->Plot(shape, centred(shape));
    port->Plot(arrow, centred(arrow));
}

void CTabDock::DrawTab(CTabPane& tab, CRegion const& area, bool selected, bool hasPopup)
{
    CSystemPort* const port = GetPort();
    if (port == nullptr || !Meets(area, tab.GetTabRect()))
        return;
    CDrawTools* const tools = CDrawTools::Get(true);
    double const b = InterfaceBrightness();
    bool const front = selected || &tab == mDraggedTab;
    CRectL box = tab.GetTabRect();
    // Tabs at the back stop one pixel short, leaving the strip's last row for the line that runs
    // to either side of the selected tab.
    if (!front)
        box.bottom -= 1;
    // The end pieces have fixed widths of 17 and 28 and the centre takes the rest: a tab 100 wide
    // gets a centre of 55.
    CRectL const left(box.left, box.top, box.left + 17, box.bottom);
    CRectL const centre(box.left + 17, box.top, box.right - 28, box.bottom);
    CRectL const right(box.right - 28, box.top, box.right, box.bottom);
    CBrush const face = Solid(GreyColor(b * 255.0));
    if (front) {
        port->Stamp(tools->IconSet_TabFrontLeftFill().Normal(), left, face, false);
        port->Stamp(tools->IconSet_TabFrontCenterFill().Normal(), centre, face, false);
        port->Stamp(tools->IconSet_TabFrontRightFill().Normal(), right, face, false);
        port->Plot(tools->IconSet_TabFrontLeftNoGrip().Normal(), left);
        port->Plot(tools->IconSet_TabFrontCenter().Normal(), centre);
        port->Plot(tools->IconSet_TabFrontRight().Normal(), right);
    } else {
        port->Stamp(tools->IconSet_TabBackLeftFill().Normal(), left, face, false);
        port->Stamp(tools->IconSet_TabBackCenterFill().Normal(), centre, face, false);
        port->Stamp(tools->IconSet_TabBackRightFill().Normal(), right, face, false);
        port->Plot(tools->IconSet_TabBackLeft().Normal(), left);
        port->Plot(tools->IconSet_TabBackCenter().Normal(), centre);
        port->Plot(tools->IconSet_TabBackRight().Normal(), right);
    }
    // The line continues the selected tab's bottom row out to both dock edges and leaves the tab
    // itself open. Its grey is 146 plus 90 times the brightness, so 191 at 0.5. With a popup it
    // stops kPopupGap short of the right edge.
    if (selected) {
        CRectL bounds;
        GetBounds(bounds);
        CBrush const line = Solid(GreyColor(146.0 + static_cast<int>(b * 90.0)));
        port->FillRect(CRectL(bounds.left, box.bottom - 1, box.left, box.bottom), line);
        port->FillRect(CRectL(box.right, box.bottom - 1, bounds.right - (hasPopup ? kPopupGap : 0), box.bottom),
                       line);
    }
    CTabPanel const* const panel = tab.GetPanel();
    if (panel == nullptr)
        return;
    CString title = panel->GetTitle();
    CFont const font = tools->Font_UISmall();
    port->TrimStringToFit(title, font, box.right - box.left - 32, kTrim_End, 0);
    // The selected title is pure white or black, the others a softer grey, light on dark or dark
    // on light depending on kDarkBrightness.
    CColor const ink = selected ? (b <= kDarkBrightness ? CColor(0xFFFFFF) : CColor(0x000000))
                                : GreyColor(b <= kDarkBrightness ? 180 : 75);
    port->SetPen(CPen(ink, 1, 1, kDrawMode_Normal), false, 1.0f);
    port->DrawString(title, CPointL(box.left + 12, box.bottom - 4), font, kAlign_Left, kTextPos_Baseline,
                     kText_PenColor);
}

void CTabDock::DrawTabBody(CViewState const& state)
{
    CSystemPort* const port = state.GetPort();
    CDrawTools* const tools = CDrawTools::Get(true);
    double const b = InterfaceBrightness();
    CRectL bounds;
    GetBounds(bounds);
    CRectL const body(bounds.left, bounds.top + kStripHeight, bounds.right, bounds.bottom - kBarHeight);
    if (mSelected == nullptr) {
        CColor const color = mTabs.empty() ? tools->Color_TabBackground() : tools->Color_TabBackground();
        port->FillRect(body, b < 1.0 ? Scaled(color) : Solid(color));
        return;
    }
    port->FillRect(body, b < 1.0 ? Solid(GreyColor(b * 255.0)) : Scaled(tools->Color_TabForeground()));
    // The top edge is drawn in two pieces that leave a gap under the selected tab, so tab and body
    // look joined. A tab from 20 to 120 leaves columns 21 to 118 open.
    CRectL const& tab = mSelected->GetTabRect();
    int const a = tab.left;
    int const z = tab.right;
    int const top = bounds.top;
    CBrush const light = Scaled(tools->Color_3DLight());
    // The pens are one pixel: each line a one-pixel fill.
    port->FillRect(CRectL(bounds.left, top + 18, a + 1, top + 19), light);
    port->FillRect(CRectL(z - 1, top + 18, bounds.right - 1, top + 19), light);
    port->FillRect(CRectL(bounds.left, top + 19, bounds.left + 1, bounds.bottom - 8), light);
    CBrush const shadow = Scaled(tools->Color_3DLight());
    port->FillRect(CRectL(bounds.left + 1, bounds.bottom - 8, bounds.right - 1, bounds.bottom - 7), shadow);
    port->FillRect(CRectL(bounds.right - 1, top + 19, bounds.right, bounds.bottom - 9), shadow);
}

void CTabDock::DrawDragBar(CViewState const& state)
{
    CSystemPort* const port = state.GetPort();
    CDrawTools* const tools = CDrawTools::Get(true);
    CRectL bounds;
    GetBounds(bounds);
    int const bottom = bounds.bottom;
    // Rows are counted upwards from the bottom edge, and the second number is left out: 7 to 6 is
    // one row, 6 to 4 is two. The five calls meet without gaps over seven rows.
    auto const rows = [&](int from, int to, CColor color) {
        port->FillRect(CRectL(bounds.left, bottom - from, bounds.right, bottom - to), Scaled(color));
    };
    rows(7, 6, tools->Color_3DDarkShadow());
    rows(6, 4, tools->Color_3DLight());
    rows(4, 3, tools->Color_3DHighlight());
    rows(3, 1, tools->Color_3DFace());
    rows(1, 0, tools->Color_3DDarkShadow());
    if (!CanDragBar())
        return;
    double const b = InterfaceBrightness();
    // In a dark interface the factor is reversed, so brightness 0.3 scales the grip by 0.7 and it
    // stays visible. It is two lines, each 11 pixels wide and one high.
    CBrush const grip = Solid(ScaledColor(tools->Color_3DShadow(), b < kDarkBrightness ? 1.0 - b : b));
    int const c = bounds.left + (bounds.right - bounds.left) / 2;
    port->FillRect(CRectL(c - 5, bottom - 5, c + 6, bottom - 4), grip);
    port->FillRect(CRectL(c - 5, bottom - 3, c + 6, bottom - 2), grip);
}

// -- Tab strip layout

void CTabDock::UpdateTabGraphics()
{
    CRectL bounds;
    GetBounds(bounds);
    // The layout is redone when this rectangle changes or InvalidateTabGraphics was called. It
    // reaches down to the bar, not just over the strip, because each tab's region includes the
    // body and so depends on the dock's height.
    CRectL const strip(bounds.left, bounds.top, bounds.right, bounds.bottom - kBarHeight);
    if (strip == mTabGraphics)
        return;
    mTabGraphics = strip;
    std::size_t const n = mTabs.size();
    if (n == 0)
        return;
    // The widest a tab may be while the others each keep kTabOverlap pixels: three tabs in a strip
    // of 200 leave 200 - 16 = 184. It does not fall below kTabMinWidth.
    int const available = std::max(kTabMinWidth, (strip.right - strip.left) - kTabOverlap * static_cast<int>(n - 1));
    CSystemPort* const port = GetPort();
    CFont const font = CDrawTools::Get(true)->Font_UISmall();
    std::vector<int> lefts(n);
    std::vector<int> widths(n);
    int x = strip.left;
    for (std::size_t i = 0; i < n; ++i) {
        CTabPanel const* const panel = mTabs[i]->GetPanel();
        CString const title = panel ? panel->GetSizingTitle() : CString();
        int const text = port != nullptr && title.NotEmpty() ? port->StringWidth(title, font, 0) : 0;
        int width = text + kTabTitlePad;
        // An untitled tab would come to 23, the bare padding, and is raised to 24.
        if (title.IsEmpty())
            width = std::max(width, kTabMinWidth);
        widths[i] = std::min(width, available);
        lefts[i] = x;
        x += widths[i];
    }
    // Overflow is how far the last tab runs past the strip, span how far its left edge lies from
    // the strip's start. With a single tab the span is 0 and the squeeze is skipped, which also
    // avoids dividing by zero.
    long long const overflow = static_cast<long long>(lefts[n - 1]) + widths[n - 1] - strip.right;
    long long const span = static_cast<long long>(lefts[n - 1]) - strip.left;
    if (overflow >= 1 && span >= 1) {
        for (std::size_t i = 0; i < n; ++i) {
            // Scales the left edges so that the last tab ends at the strip's right edge; widths
            // stay, so tabs overlap. Three tabs 100 wide in a strip from 0 to 200 start at 0, 100,
            // 200; overflow is 100, span 200, and the new starts are 0, 50, 100. Adding half the
            // span rounds to nearest, and 64-bit arithmetic holds the product.
            long long const squeezed = strip.left + ((lefts[i] - strip.left) * (span - overflow) + span / 2) / span;
            lefts[i] = static_cast<int>(std::max<long long>(squeezed, strip.left + kTabOverlap * static_cast<long long>(i)));
        }
        for (std::size_t i = n; i-- > 0;) {
            // A tab must end early enough for each one after it to show kTabOverlap pixels. In a
            // strip of 200 with three tabs the limits are 184, 192 and 200.
            int const limit = strip.right - kTabOverlap * static_cast<int>(n - 1 - i);
            if (lefts[i] + widths[i] > limit)
                lefts[i] = limit - widths[i];
        }
    }
    // The body starts one row inside the strip so that it touches the tab and the union forms one
    // connected shape.
    CRegion const body(CRectL(bounds.left, bounds.top + kStripHeight - 1, bounds.right, bounds.bottom - kBarHeight));
    for (std::size_t i = 0; i < n; ++i) {
        CRectL const box(lefts[i], strip.top, lefts[i] + widths[i], strip.top + kStripHeight);
        mTabs[i]->SetTabRect(box);
        // The tab's part ends six pixels before its box, so a press on the far right edge falls
        // through to a neighbour.
        CRegion const shape(CRectL(box.left - 1, box.top, box.right - 6, box.bottom));
        mTabs[i]->SetTabRegion(CRegion(shape, body, &CRegion::UnionF));
    }
}

// -- Mouse

void CTabDock::HandlePopupRollover(CPointD const& where)
{
    // Half-open bounds, and no rollover unless the selected panel offers a popup menu.
    CRectL const box = GetPopupBox();
    bool const over = SelectedPopup() != nullptr && where.x >= box.left && where.x < box.right && where.y >= box.top
        && where.y < box.bottom;
    SetPopupState(over ? mPopupState | kPopupRollover : mPopupState & ~kPopupRollover, true);
}

void CTabDock::SetPopupState(unsigned int state, bool)
{
    // Replaces just the pressed and rollover bits and leaves others in mPopupState alone. An
    // unchanged state returns early, so steady mouse movement causes no redraw.
    constexpr unsigned int kBits = kPopupPressed | kPopupRollover;
    unsigned int const now = (mPopupState & ~kBits) | (state & kBits);
    if (now == mPopupState)
        return;
    mPopupState = now;
    if (IsVisible())
        RedrawContent(CRegion(GetPopupBox()), false);
}

void CTabDock::MouseEnter(CMouseState const& state) { HandlePopupRollover(state.Where()); }
void CTabDock::MouseMove(CMouseState const& state) { HandlePopupRollover(state.Where()); }
void CTabDock::MouseMoveContextual(CMouseState const& state) { HandlePopupRollover(state.Where()); }
void CTabDock::MouseLeave() { SetPopupState(mPopupState & ~kPopupRollover, true); }

void CTabDock::SetCursor(CMouseState const& state)
{
    CRectL bounds;
    GetBounds(bounds);
    CPointD const& p = state.Where();
    bool const overBar
        = p.x >= bounds.left && p.x < bounds.right && p.y >= bounds.bottom - kBarHeight && p.y < bounds.bottom;
    // The arrow stands wherever a press would start no bar drag; the conditions mirror
    // ClickDragBar.
    if (!overBar || mStack == nullptr || !mStack->SizeableAboveBar(mDockIndex)) {
        ArrowCursor()->Set();
        return;
    }
    if (!Snaps(mStack) && !mStack->SizeableBelowBar(mDockIndex))
        ArrowCursor()->Set();
    else if (state.Modifiers().IsOption())
        OpenTtoBCursor()->Set();
    else
        BarTtoBCursor()->Set();
}

void CTabDock::Click(CMouseClick const& click) { ClickDock(click, 1); }

bool CTabDock::MultiClick(CMouseClick const& click, unsigned int count)
{
    ClickDock(click, count);
    return true;
}

// Sorts a press by height alone into strip, bar or body. A press in the body clears the click
// memory, so it cannot lie between two tab clicks that still count as a double click.
void CTabDock::ClickDock(CMouseClick const& click, unsigned int count)
{
    if (!IsAble() || !IsActive())
        return;
    CRectL bounds;
    GetBounds(bounds);
    double const y = click.Where().y;
    if (y < bounds.top + kStripHeight)
        ClickTabHeader(click, count);
    else if (y >= bounds.bottom - kBarHeight)
        ClickDragBar(click, count);
    else
        ResetClickMemory();
}

void CTabDock::ClickTabHeader(CMouseClick const& click, unsigned int count)
{
    // The layout is forced afresh before hit testing, so a title that changed since the last draw
    // does not leave the test with old rectangles.
    InvalidateTabGraphics();
    UpdateTabGraphics();
    CPointD const& p = click.Where();
    CRectL const box = GetPopupBox();
    // The popup box comes before the tabs, since its picture is painted over them.
    if (CMenu* const popup = SelectedPopup();
        popup != nullptr && p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom) {
        HandlePopupClick(click, *popup);
        return;
    }
    // A tab's region also contains the dock body, so the extra check against the tab's bottom edge
    // keeps the test within the strip.
    auto const hits = [&](CTabPane const* tab) {
        return tab != nullptr && tab->GetTabRegion().Contains(CPointL(static_cast<int>(p.x), static_cast<int>(p.y)))
            && p.y < tab->GetTabRect().bottom;
    };
    CTabPane* hit = nullptr;
    // Topmost first: the selected tab, then leftwards from it, then rightwards. With five tabs and
    // index 2 selected the order is 2, 1, 0, 3, 4.
    if (hits(mSelected))
        hit = mSelected;
    auto const at = std::find(mTabs.begin(), mTabs.end(), mSelected);
    if (hit == nullptr && at != mTabs.end()) {
        for (auto tab = at; hit == nullptr && tab != mTabs.begin();) {
            --tab;
            if (hits(*tab))
                hit = *tab;
        }
        for (auto tab = at + 1; hit == nullptr && tab != mTabs.end(); ++tab)
            if (hits(*tab))
                hit = *tab;
    } else if (hit == nullptr) {
        for (CTabPane* const tab : mTabs)
            if (hit == nullptr && hits(tab))
                hit = tab;
    }
    if (hit == nullptr)
        return;
    // A double click toggles the dock if both clicks hit the same tab. The last expanded dock
    // outside a snapping enclosure stays open, and the press then counts as a plain tab click.
    if (count >= 2 && hit == mLastClicked) {
        bool const keep = !Snaps(mStack) && !mCollapsed && IsOnlyExpandedDock();
        if (!keep) {
            ToggleCollapsed();
            return;
        }
    }
    mLastClicked = hit;
    HandleTabClick(*hit, click);
}

void CTabDock::HandlePopupClick(CMouseClick const& click, CMenu& menu)
{
    if (menu.BeforeClosed(click.When()))
        return;
    // Menu commands go to the selected tab, or to the dock without one. If that object is already
    // a target, the current Bullseye is used instead.
    CMessenger* target = mSelected ? static_cast<CMessenger*>(mSelected) : static_cast<CMessenger*>(this);
    if (target->IsTarget())
        target = CMessenger::Bullseye();
    // The box shows as pressed while the menu is up. Afterwards the old bits return without
    // rollover, since the mouse may have left the box meanwhile; the next move sets it again.
    unsigned int const before = mPopupState;
    SetPopupState(before | kPopupPressed, true);
    CRectL const box = GetPopupBox();
    CPointD corner(box.left + 1, box.bottom);
    LocalToGlobal(corner);
    CMouseClick copy(click);
    copy.SetWhere(corner);
    menu.Popup(target, copy, 0.0, 0.0, nullptr);
    SetPopupState(before & ~kPopupRollover, true);
}

void CTabDock::HandleTabClick(CTabPane& tab, CMouseClick const& click)
{
    CMouseClick global(click);
    CPointD where = click.Where();
    // Press and dock corner are both turned into global coordinates, so their difference is the
    // press's offset within the dock: a corner at (100, 50) and a press at (130, 60) give (30,
    // 10).
    LocalToGlobal(where);
    global.SetWhere(where);
    CPointL corner(0, 0);
    {
        CRectL bounds;
        GetBounds(bounds);
        corner = CPointL(bounds.left, bounds.top);
        LocalToGlobal(corner);
    }
    // Set before the redraw, so that the pressed tab is already painted with the front look.
    // DoTrackDispose clears it if no drag develops.
    mDraggedTab = &tab;
    RedrawContent(CRegion(tab.GetTabRect()), false);
    CTabDock& dock = *this;
    CCoalescedTracker::Start([&] {
        auto drag = std::make_shared<CTabDrag>(tab,
                                               CPointL(static_cast<int>(where.x) - corner.x,
                                                       static_cast<int>(where.y) - corner.y),
                                               dock);
        drag->ClearAndPrepareFirstItem();
        drag->DragInit(global, CPointD(4, 4));
        // The outline: the tab's shape and the dock less its bar, one pixel
        // wide, relative to the press.
        CRectL bounds;
        GetBounds(bounds);
        CRegion outline(CRectL(bounds.left, bounds.top + kStripHeight - 1, bounds.right, bounds.bottom - kBarHeight));
        outline = CRegion(outline, CRegion(tab.GetTabRect()), &CRegion::UnionF);
        // Subtracting a copy shrunk by one pixel leaves the one-pixel outline.
        CRegion inner(outline);
        inner.Inset(1, 1);
        CRegion ring(outline, inner, &CRegion::DifferenceF);
        LocalToGlobal(ring);
        ring.Offset(-static_cast<int>(where.x), -static_cast<int>(where.y));
        drag->SetDragRegion(ring);
        return drag;
    });
}

void CTabDock::ClickDragBar(CMouseClick const& click, unsigned int)
{
    if (mStack == nullptr || !mStack->SizeableAboveBar(mDockIndex))
        return;
    bool const snaps = Snaps(mStack);
    if (!snaps && !mStack->SizeableBelowBar(mDockIndex))
        return;
    // In a snapping enclosure the Option key chooses the spread; elsewhere it is always on, though
    // there a sizeable dock below is required as well.
    bool const spread = snaps ? click.Modifiers().IsOption() : true;
    CTabStack& stack = *mStack;
    CCoalescedTracker::Start([&] {
        auto tracker = std::make_shared<CTabBarTracker>(stack, *this, spread);
        tracker->SetOriginalClick(click);
        return tracker;
    });
}

// Ends a press on a tab. If a drag engaged, mDraggedTab stays set and the tab keeps its front
// look. Otherwise the press was a click, and the tab is selected provided it still belongs to this
// dock.
void CTabDock::DoTrackDispose(bool engaged)
{
    CTabPane* const tab = mDraggedTab;
    if (tab != nullptr)
        RedrawContent(CRegion(tab->GetTabRect()), false);
    if (engaged)
        return;
    mDraggedTab = nullptr;
    if (tab != nullptr && tab->GetDock() == this)
        tab->Select();
    if (mStack && mStack->GetEnclosure())
        mStack->GetEnclosure()->UpdateStack();
}

// -- Dropping

CTabPane* CTabDock::DraggedTabOf(CDrop const& drop) const
{
    // Answers null for a drag that is not a tab's, or whose tab belongs to another hub. Such drags
    // are left to the base class in DragTarget and ignored by DragMove and DragDrop.
    auto const* const drag = dynamic_cast<CTabDrag const*>(drop.GetSource().get());
    if (drag == nullptr || drag->GetTab() == nullptr || drag->GetTab()->GetHub() != mHub)
        return nullptr;
    return drag->GetTab();
}

CView* CTabDock::DragTarget(CDrop& drop)
{
    if (DraggedTabOf(drop) != nullptr)
        return this;
    return CPane::DragTarget(drop);
}

void CTabDock::DragEnter(CDrop& drop)
{
    mDropTab = DraggedTabOf(drop);
    // The kind starts at none, so the first DragMove registers as a change and draws the mark.
    mDropKind = kTabDrag_None;
}

// An empty dock alone in its stack takes a drop anywhere as into. Otherwise the top dock has a
// before zone one bar high; other docks have none, since the after zone of the dock above covers
// that place.
ETabDrag CTabDock::DropKindAt(CPointD const& where) const
{
    if (IsOnlyDock() && mTabs.empty())
        return kTabDrag_Into;
    CRectL bounds;
    GetBounds(bounds);
    int const m = IsBottomDock() ? 2 * kBarHeight : kBarHeight;
    if (IsTopDock() && where.y < bounds.top + kBarHeight)
        return kTabDrag_Before;
    if (where.y >= bounds.bottom - m)
        return kTabDrag_After;
    return kTabDrag_Into;
}

void CTabDock::DragMove(CDrop& drop)
{
    if (mDropTab == nullptr)
        return;
    // The drop's position is converted to local coordinates to match GetBounds. The dock redraws
    // only when the kind changes, not on every move.
    CPointD where = drop.GetMouse().Where();
    GlobalToLocal(where);
    ETabDrag const kind = DropKindAt(where);
    if (kind == mDropKind)
        return;
    mDropKind = kind;
    RedrawContent(false);
}

void CTabDock::DragLeave(CDrop&)
{
    mDropTab = nullptr;
    mDropKind = kTabDrag_None;
    RedrawContent(false);
}

void CTabDock::DragDrop(CDrop&)
{
    // Tab and kind are copied and the fields reset before anything else, so the redraw removes the
    // mark and later steps find no drop in progress.
    CTabPane* const tab = mDropTab;
    ETabDrag const kind = mDropKind;
    mDropTab = nullptr;
    mDropKind = kTabDrag_None;
    RedrawContent(false);
    if (tab == nullptr || kind == kTabDrag_None)
        return;
    // A tab dropped into its own dock stays in place and is just selected. Any other drop is
    // handed to CTabEvent, so this method changes no tab list itself.
    if (kind == kTabDrag_Into && tab->GetDock() == this) {
        tab->Select();
        if (mStack && mStack->GetEnclosure())
            mStack->GetEnclosure()->UpdateStack();
        return;
    }
    CTabEvent::Post(tab, this, kind);
}

} // namespace Dravon
