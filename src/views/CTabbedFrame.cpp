/*
 * Shows one of several panes under a header of tabs, either as titles or as a row of icons with
 * the selected title below. UpdateTabGraphics gives each visible tab a box and a hit region,
 * cached against the inner bounds in mLaidOut; drawing, clicks and rollover bring it up to date
 * before they read it. A click in the header goes to a tab first, which selects it and starts a
 * tracker, and otherwise to the flyout menu of the selected tab. Tab indices count from 1, and 0
 * stands for no tab.
 */
#include "views/CTabbedFrame.h"

#include <algorithm>
#include <memory>

#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/NumericUtilities.h"
#include "graphics/CDrawTools.h"
#include "graphics/CFontMetrics.h"
#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "graphics/TextOptions.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CContext.h"
#include "views/CFramePane.h"
#include "views/CTabbedPane.h"
#include "views/CViewState.h"
#include "windows/CMenu.h"
#include "windows/CMouseState.h"
#include "windows/CTip.h"
#include "windows/CViewTracker.h"

namespace Dravon {
namespace {

// The one builder object of the class, which GetBuilder hands out; it is constructed with the
// program's static objects.
CPaneBuilder<CTabbedFrame> gBuilder("CTabbedFrame");

// The text flags the frame measures and trims titles with, and the ones it
// draws them with (in the port's brush colour).
constexpr unsigned int kMeasureFlags = 0x1;
constexpr unsigned int kLabelFlags = 0x1 | kText_BrushColor;

// The icon bar: its row of icons is 25 high; hits end a pixel above.
constexpr int kIconRowHeight = 25;
constexpr int kIconTabWidth = 22;
// The flyout box's width, and the room the selected text tab's bottom line
// leaves for it.
constexpr int kFlyoutWidth = 18;
constexpr int kFlyoutRoom = 37;

// Tip kinds: a tab's tip while the frame is able, while it is not, and the
// title.
constexpr unsigned int kTipAble = 2;
constexpr unsigned int kTipUnable = 3;
constexpr unsigned int kTipTitle = 1;

// The icon bar's colours. The top byte is carried, not read: they draw
// opaque.
constexpr unsigned int kBarLineActive = 0xFF505050;
constexpr unsigned int kBarTitleActive = 0xFF202020;
constexpr unsigned int kBarInactive = 0xFF808080;

// The right and bottom edges lie outside, so a point on the border of two adjoining rectangles
// belongs to just one of them.
bool Holds(CRectL const& rect, CPointD const& point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

CRectL Moved(CRectL const& rect, int dx, int dy)
{
    return CRectL(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
}

// Measures text where the frame has no window port: the port's measures
// depend on the font alone.
class CMeasuringPort : public CSystemPort {
public:
    plat::gfx::GraphicsContext* GetOSPort() const override { return nullptr; }
    void GetPortBounds(CRectL& bounds) const override { bounds = CRectL(); }
    void GetDrawBounds(CRectL& bounds) const override { bounds = CRectL(); }
};

CPointL CentreOf(CRectL const& rect) { return CPointL((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2); }

} // namespace

CPaneBuilder<CTabbedFrame>* CTabbedFrame::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CTabbedFrame>::Build(CView& parent, CExpressView& view) { return new CTabbedFrame(parent, view); }

void CPaneBuilder<CTabbedFrame>::Measure(CContext& context, CExpressView& view)
{
    ETabStyle const style = LyxaTabStyle(view, kTabStyle_Default);
    CFont const font = style == kTabStyle_IconBar ? LyxaBoldLabelFont(view) : LyxaLabelFont(view);
    // The header is measured with the same function the constructors use, so the bands follow its
    // height. For text tabs 18 high the top band is 20: one pixel of border, the tabs and one
    // pixel of margin, as GetInterior computes it.
    int const header = CTabbedFrame::CalculateMetrics(&context, style, font).headerHeight;
    // The border and the tab row above, the border and a pixel of margin
    // around the interior.
    CPaneBuilder<CFramePane>::FillBands(view, CRectL(2, header + 2, 2, 2));
    CPaneBuilder<CPane>::Measure(context, view);
}

// The port is needed for the icon bar only and may be null, in which case a measuring port stands
// in. Metrics not set here keep the defaults of TabMetrics.
TabMetrics CTabbedFrame::CalculateMetrics(CSystemPort* port, ETabStyle style, CFont const& selectedFont)
{
    TabMetrics metrics;
    if (style == kTabStyle_IconBar) {
        CMeasuringPort measuring;
        CFontMetrics font;
        (port != nullptr ? port : &measuring)->FontMetrics(selectedFont, font);
        // The icon row takes 25 of the 30 extra pixels, leaving the title its text height plus 5.
        // Ascent 11 and descent 3 give a header of 44 with a title row of 19.
        metrics.headerHeight = font.ascent + font.descent + 30;
        metrics.leftInset = 2;
        metrics.rightInset = 2;
        metrics.topInset = 1;
        metrics.squeezeStep = 10;
        metrics.titleMargin = 22;
        metrics.minTabWidth = kIconTabWidth;
        // A negative overlap is a gap: with tabs 22 wide, each icon tab starts 24 pixels after the
        // one before.
        metrics.overlap = -2;
        return metrics;
    }
    // Text tabs take all their sizes from the tab height, without asking the font. A height of 18
    // gives a title margin of 18 and a least width of 24; a height of 28 gives 28 and 34.
    metrics.headerHeight = TextTabHeight();
    metrics.squeezeStep = 8;
    metrics.titleMargin = metrics.headerHeight;
    metrics.minTabWidth = metrics.headerHeight + 6;
    return metrics;
}

int CTabbedFrame::TextTabHeight()
{
    // Without a process object the small height applies.
    CProcess const* const process = CProcess::Get();
    return process != nullptr && process->HasLargeTabs() ? 28 : 18;
}

CSystemPort* CTabbedFrame::MeasuringPort() const { return GetContext(); }

// Both fonts come from the one label font of the layout. mSelectedFont is copied from mNormalFont,
// so mNormalFont must stay declared before it in the class.
CTabbedFrame::CTabbedFrame(CView& parent, CExpressView& view)
    : CSwitchPane(parent, view)
    , mStyle(LyxaTabStyle(view, kTabStyle_Default))
    , mNormalFont(LyxaLabelFont(view))
    , mSelectedFont(mNormalFont)
{
    SetDrawBuffer(true);
    mMetrics = CalculateMetrics(MeasuringPort(), mStyle, mSelectedFont);
}

CTabbedFrame::CTabbedFrame(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, CFont const& normalFont, CFont const& selectedFont,
                           CObjID caseID)
    : CTabbedFrame(parent, frame, options, binding, id, kTabStyle_Default, normalFont, selectedFont, caseID)
{
}

CTabbedFrame::CTabbedFrame(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, ETabStyle style, CFont const& normalFont,
                           CFont const& selectedFont, CObjID caseID)
    : CSwitchPane(parent, frame, options, binding, id, caseID)
    , mStyle(style)
    , mNormalFont(normalFont)
    , mSelectedFont(selectedFont)
    , mMetrics(CalculateMetrics(MeasuringPort(), style, selectedFont))
{
}

// -- Tabs and selection ---------------------------------------------------------

unsigned int CTabbedFrame::VisibleTabCount() const
{
    unsigned int count = 0;
    for (unsigned int i = 1; i <= TabCount(); ++i) {
        CTabbedPane const* const tab = GetTabPane(i);
        count += tab != nullptr && tab->IsTabVisible() ? 1 : 0;
    }
    return count;
}

CTabbedPane* CTabbedFrame::GetTabPane(unsigned int index) const
{
    // Null for a case that is not a tabbed pane. Such a case still uses up an index, which is why
    // the loops over the tabs test each result.
    return dynamic_cast<CTabbedPane*>(GetCaseByIndex(index));
}

CTabbedPane* CTabbedFrame::GetSelectedPane() const { return dynamic_cast<CTabbedPane*>(GetCasePane()); }

void CTabbedFrame::GetInnerBounds(CRectL& inner) const
{
    GetBounds(inner);
    inner = CRectL(inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1);
}

void CTabbedFrame::GetFlyoutBox(CRectL& box) const
{
    CRectL inner;
    GetInnerBounds(inner);
    if (mStyle == kTabStyle_IconBar)
        box = CRectL(inner.right - kFlyoutWidth, inner.top + kIconRowHeight, inner.right,
                     inner.top + mMetrics.headerHeight - 1);
    else
        box = CRectL(inner.right - kFlyoutWidth, inner.top, inner.right, inner.top + TextTabHeight());
}

void CTabbedFrame::GetInterior(CRectL& interior, unsigned int) const
{
    CRectL inner;
    GetInnerBounds(inner);
    // The interior starts 2 pixels in from the left, right and bottom bounds and headerHeight + 2
    // below the top, the same bands that Measure fills in for that header height.
    interior = CRectL(inner.left + 1, inner.top + mMetrics.headerHeight + 1, inner.right - 1, inner.bottom - 1);
}

void CTabbedFrame::SelectID(CObjID id)
{
    // Choosing the current case again neither redraws nor sends a message. Otherwise the case
    // changes first, so a receiver that asks for the selection finds the new one.
    if (id == GetCaseID())
        return;
    SetCaseID(id);
    RedrawContent(false);
    SendValue(CValueMessage(this, ID(), 2));
}

void CTabbedFrame::SelectIndex(unsigned int index) { SelectID(CaseIndexToID(index)); }

void CTabbedFrame::SelectPane(CTabbedPane* pane)
{
    if (pane != nullptr) {
        SelectID(pane->ID());
        return;
    }
    // Clearing the selection this way sends no value message, unlike the path through SelectID.
    SetCaseIndex(0);
    RedrawContent(false);
}

void CTabbedFrame::SetTabVisibleID(CObjID id, bool visible)
{
    SetTabVisiblePane(dynamic_cast<CTabbedPane*>(GetCaseByID(id)), visible);
}

void CTabbedFrame::SetTabVisibleIndex(unsigned int index, bool visible)
{
    SetTabVisiblePane(GetTabPane(index), visible);
}

void CTabbedFrame::SetTabVisiblePane(CTabbedPane* pane, bool visible)
{
    if (pane == nullptr || pane->IsTabVisible() == visible)
        return;
    // The selection must leave a tab before it is hidden. The nearest visible tab to the left is
    // taken, then the nearest to the right: with tab 3 of 4 selected and tab 2 hidden, tab 1
    // follows, or tab 4 if tab 1 is hidden too. The value message goes out while the old pane is
    // still marked visible.
    if (!visible && GetCaseID() != CObjID() && GetCaseID() == pane->ID()) {
        unsigned int const index = CaseIDToIndex(pane->ID());
        unsigned int next = 0;
        for (unsigned int i = index - 1; i >= 1 && next == 0; --i) {
            CTabbedPane const* const tab = GetTabPane(i);
            if (tab != nullptr && tab->IsTabVisible())
                next = i;
        }
        for (unsigned int i = index + 1; i <= TabCount() && next == 0; ++i) {
            CTabbedPane const* const tab = GetTabPane(i);
            if (tab != nullptr && tab->IsTabVisible())
                next = i;
        }
        SelectIndex(next);
    }
    pane->SetTabVisible(visible);
    InvalidateTabGraphics();
    RedrawContent(false);
}

// An empty rectangle stands for no layout, so the next UpdateTabGraphics finds a difference from
// the real inner bounds and computes the boxes again.
void CTabbedFrame::InvalidateTabGraphics() { mLaidOut = CRectL(); }

void CTabbedFrame::SetFont(CFont const& selectedFont, CFont const& normalFont)
{
    mSelectedFont = selectedFont;
    mNormalFont = normalFont;
    InvalidateView();
}

// -- Layout ---------------------------------------------------------------------

void CTabbedFrame::UpdateTabGraphics(bool force)
{
    // Two stages: the tabs are first laid side by side at their wanted widths, then, if the last
    // one runs past the limit, their left edges are squeezed together while the widths stay.
    // Nothing happens while the inner bounds match the last layout, unless forced.
    CRectL r;
    GetInnerBounds(r);
    if (!force && r == mLaidOut)
        return;
    mLaidOut = r;
    TabMetrics const& m = mMetrics;
    bool const iconBar = mStyle == kTabStyle_IconBar;
    // The area under the tabs, from the last header row down, which is added to every tab's
    // region. The minimum keeps the top from passing the bottom in a very low frame.
    CRegion const body(CRectL(r.left, std::min(r.bottom, r.top + m.headerHeight - 1), r.right, r.bottom));
    int const x0 = r.left + m.leftInset;
    int const y0 = r.top + m.topInset;
    int const limit = r.right - m.rightInset;
    int const tabBottom = r.top + (iconBar ? kIconRowHeight : m.headerHeight);

    std::vector<CTabbedPane*> tabs;
    for (unsigned int i = 1; i <= TabCount(); ++i) {
        CTabbedPane* const tab = GetTabPane(i);
        if (tab != nullptr && tab->IsTabVisible())
            tabs.push_back(tab);
    }
    if (TabCount() == 0)
        return;
    // One squeeze step is held back for each other tab, so that even the widest tab leaves a strip
    // of its neighbours showing. The least tab width wins where the frame is too narrow for that.
    int avail = limit - x0;
    if (tabs.size() >= 2)
        avail -= static_cast<int>(tabs.size() - 1) * m.squeezeStep;
    int const maxWidth = std::max(avail, m.minTabWidth);

    CMeasuringPort measuring;
    CSystemPort* const port = MeasuringPort() != nullptr ? MeasuringPort() : &measuring;
    std::vector<int> lefts;
    std::vector<int> widths;
    int x = x0;
    int last = 0;
    int fit = 0;
    for (CTabbedPane* const tab : tabs) {
        int w = 0;
        if (iconBar) {
            w = m.minTabWidth <= kIconTabWidth ? std::min(maxWidth, kIconTabWidth) : m.minTabWidth;
        } else {
            // Widths use the selected font for every tab, so a change of selection alters no box
            // and needs no new layout. A title 50 wide with a margin of 18 makes a tab of 68.
            w = port->StringWidth(tab->Title(), mSelectedFont, kMeasureFlags) + m.titleMargin;
            w = std::min(std::max(w, m.minTabWidth), maxWidth);
        }
        lefts.push_back(x);
        widths.push_back(w);
        last = x - x0;
        // After the loop, last is the wanted offset of the final tab and fit the offset at which
        // its right edge just meets the limit. The two are equal when everything fits.
        fit = last - std::max(0, x + w - limit);
        x = x + w - m.overlap;
    }
    // Left edges scale by fit / last, rounded. From x0 = 0 to a limit of 100, three tabs 60 wide
    // start at 0, 60 and 120; last is 120 and fit is 40, so they move to 0, 20 and 40. The product
    // is taken in 64 bits to keep it from overflowing.
    if (last > 0 && fit < last) {
        int const half = last / 2;
        int floor = x0;
        for (int& left : lefts) {
            // The scaled edge of a narrow tab could come too close to the start, so tab i begins
            // at least i squeeze steps after x0.
            left = std::max(static_cast<int>((std::int64_t(left - x0) * fit + half) / last) + x0, floor);
            floor += m.squeezeStep;
        }
        // From the right, each tab must end one squeeze step before the highest end allowed to the
        // tab after it. This pass runs last, so the right limit prevails over the floor when both
        // cannot be met.
        int ceiling = limit;
        for (std::size_t i = lefts.size(); i-- > 0;) {
            lefts[i] = std::min(lefts[i] + widths[i], ceiling) - widths[i];
            ceiling -= m.squeezeStep;
        }
    }
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        CRectL const rect(lefts[i], y0, lefts[i] + widths[i], tabBottom);
        tabs[i]->SetTabRect(rect);
        // Icon tabs take in the 2 pixels of gap on both sides, so neighbours' hits overlap; text
        // tabs give up their last 6 pixels. Where regions overlap, HitOrder settles which tab gets
        // the point.
        CRectL const hit = iconBar ? CRectL(rect.left - 2, y0, rect.right + 2, tabBottom)
                                   : CRectL(rect.left - 1, y0, rect.right - 6, tabBottom);
        tabs[i]->SetTabRegion(CRegion(CRegion(hit), body, &CRegion::UnionF));
    }
}

// -- Hit testing and clicks -------------------------------------------------------

std::vector<CTabbedPane*> CTabbedFrame::HitOrder() const
{
    // The reverse of the order in which the tabs are painted, pressed tab aside, so that a point
    // on overlapping tabs finds the uppermost. With tab 3 of 5 selected the order is 3, 2, 1, 4,
    // 5. A change here needs the matching change in DrawOrder.
    std::vector<CTabbedPane*> order;
    auto const add = [&](unsigned int i) {
        CTabbedPane* const tab = GetTabPane(i);
        if (tab != nullptr && tab->IsTabVisible())
            order.push_back(tab);
    };
    CTabbedPane const* const selected = GetSelectedPane();
    unsigned int const count = TabCount();
    if (selected == nullptr || !selected->IsTabVisible()) {
        for (unsigned int i = 1; i <= count; ++i)
            add(i);
        return order;
    }
    unsigned int const k = GetSelectedIndex();
    add(k);
    for (unsigned int i = k - 1; i >= 1; --i)
        add(i);
    for (unsigned int i = k + 1; i <= count; ++i)
        add(i);
    return order;
}

int CTabbedFrame::HeaderHitBottom(CRectL const& inner) const
{
    // The last row is left out because the area shared by all tab regions begins at the last
    // header row; a point there would match the first tab tried, wherever it lies.
    return inner.top + (mStyle == kTabStyle_IconBar ? kIconRowHeight - 1 : mMetrics.headerHeight - 1);
}

CTabbedPane* CTabbedFrame::PointToTab(CPointD const& point)
{
    if (TabCount() == 0)
        return nullptr;
    CRectL inner;
    GetInnerBounds(inner);
    if (!Holds(CRectL(inner.left, inner.top, inner.right, HeaderHitBottom(inner)), point))
        return nullptr;
    // The boxes may be out of date if the frame was resized and not yet drawn, so they are
    // refreshed before the regions are read.
    UpdateTabGraphics(false);
    CPointL const at = point.ToLPointForRectContainment();
    for (CTabbedPane* const tab : HitOrder()) {
        if (tab->GetTabRegion().Contains(at))
            return tab;
    }
    return nullptr;
}

void CTabbedFrame::Click(CMouseClick const& click)
{
    if (!IsAble() || !IsActive())
        return;
    CRectL inner;
    GetInnerBounds(inner);
    // Clicks use the full header height, including the icon bar's title row, which PointToTab
    // leaves out. The flyout box of the icon bar lies in that row.
    if (Holds(CRectL(inner.left, inner.top, inner.right, inner.top + mMetrics.headerHeight), click.Where()))
        ClickTabHeader(click);
}

void CTabbedFrame::ClickTabHeader(CMouseClick const& click)
{
    if (TabCount() == 0)
        return;
    UpdateTabGraphics(false);
    CPointL const at = click.Where().ToLPointForRectContainment();
    // Tabs come before the flyout, so the flyout box receives only clicks that no tab region
    // holds. In the last header row every region matches, and the click goes to the first tab in
    // HitOrder.
    for (CTabbedPane* const tab : HitOrder()) {
        if (tab->GetTabRegion().Contains(at)) {
            HandleTabClick(click, tab);
            return;
        }
    }
    CTabbedPane* const selected = GetSelectedPane();
    if (selected == nullptr || !selected->IsTabVisible() || selected->GetFlyoutMenu() == nullptr)
        return;
    CRectL box;
    GetFlyoutBox(box);
    if (Holds(box, click.Where()))
        HandleFlyoutClick(click, selected->GetFlyoutMenu());
}

void CTabbedFrame::HandleTabClick(CMouseClick const& click, CTabbedPane* tab)
{
    // The tab counts as pressed from here until TrackDispose clears it, and is drawn in front
    // meanwhile. Clicking the selected tab still redraws and tracks, but SelectPane then sends no
    // value message.
    mPressedTab = tab;
    InvalidateContent(CRegion(Moved(tab->GetTabRect(), -1, -1)));
    SelectPane(tab);
    InvalidateAll();
    CCoalescedTracker::Start([&] {
        auto tracker = std::make_shared<CViewTracker>(*this, 0, nullptr, 0);
        tracker->SetOriginalClick(click);
        return tracker;
    });
}

void CTabbedFrame::TrackDispose(CViewTracker*)
{
    // Invalidated before the pointer is cleared, since the box comes from the pressed tab; it is
    // the same shifted box that HandleTabClick invalidated.
    if (mPressedTab != nullptr)
        InvalidateContent(CRegion(Moved(mPressedTab->GetTabRect(), -1, -1)));
    mPressedTab = nullptr;
}

void CTabbedFrame::HandleFlyoutClick(CMouseClick const& click, CMenu* menu)
{
    if (menu == nullptr || menu->BeforeClosed(click.When()))
        return;
    // Menu commands go to the selected pane, or to the frame if there is none. If that object
    // answers IsTarget, the current Bullseye receives them instead.
    CMessenger* target = GetSelectedPane();
    if (target == nullptr)
        target = this;
    if (target->IsTarget())
        target = CMessenger::Bullseye();
    CRectL box;
    GetFlyoutBox(box);
    CPointD at(box.left + 1, box.bottom);
    LocalToGlobal(at);
    CMouseClick popupClick(click);
    popupClick.SetWhere(at);
    // The state is remembered from before the popup. Once Popup returns, the saved bits less the
    // rollover bit are put back, whatever rollover changes were made in between.
    CFlags<unsigned int> const before = mPopupState;
    SetPopupState(before.Get() | kPopupOpen, true);
    menu->Popup(target, popupClick, 0.0, 0.0, nullptr);
    SetPopupState(before.Get() & ~kPopupRollover, true);
}

// -- Rollover, popup state and tips ---------------------------------------------------

void CTabbedFrame::SetTabRollover(unsigned int index, bool)
{
    if (index == mRolloverIndex)
        return;
    // The index is stored even while the frame is invisible, so a later drawing shows the right
    // state; only the redraw is skipped.
    mRolloverIndex = index;
    if (!IsVisible())
        return;
    CRectL bounds;
    GetBounds(bounds);
    InvalidateContent(CRegion(CRectL(bounds.left, bounds.top, bounds.right, bounds.top + mMetrics.headerHeight)));
}

void CTabbedFrame::HandleTabRollover(CMouseState const& state)
{
    CTabbedPane* const tab = PointToTab(state.Where());
    SetTabRollover(tab != nullptr ? CaseIDToIndex(tab->ID()) : 0, true);
}

void CTabbedFrame::SetPopupState(CFlags<unsigned int> state, bool)
{
    // Only the open and rollover bits are compared and copied; any others in mPopupState survive.
    // A call that changes neither bit invalidates nothing, so the mouse handlers can call this on
    // every move.
    constexpr unsigned int kBits = kPopupOpen | kPopupRollover;
    if (((state.Get() ^ mPopupState.Get()) & kBits) == 0)
        return;
    mPopupState.Set((mPopupState.Get() & ~kBits) | (state.Get() & kBits));
    if (!IsVisible())
        return;
    CRectL box;
    GetFlyoutBox(box);
    InvalidateContent(CRegion(box));
}

void CTabbedFrame::HandlePopupRollover(CMouseState const& state)
{
    // Starts from the current state without the rollover bit, so an open popup stays marked open
    // while the mouse moves.
    unsigned int flags = mPopupState.Get() & ~kPopupRollover;
    CTabbedPane const* const selected = GetSelectedPane();
    CRectL box;
    GetFlyoutBox(box);
    if (selected != nullptr && selected->IsTabVisible() && selected->GetFlyoutMenu() != nullptr
        && Holds(box, state.Where()))
        flags |= kPopupRollover;
    SetPopupState(flags, true);
}

void CTabbedFrame::MouseEnter(CMouseState const& state)
{
    HandleTabRollover(state);
    HandlePopupRollover(state);
}

void CTabbedFrame::MouseMove(CMouseState const& state)
{
    HandleTabRollover(state);
    HandlePopupRollover(state);
}

void CTabbedFrame::MouseMoveContextual(CMouseState const& state)
{
    HandleTabRollover(state);
    HandlePopupRollover(state);
}

void CTabbedFrame::MouseLeave()
{
    SetPopupState(mPopupState.Get() & ~kPopupRollover, true);
    SetTabRollover(0, true);
}

void CTabbedFrame::SetTip(CMouseState const& state)
{
    // Only the icon bar looks for tab tips, as its tabs show no titles; with text tabs the current
    // tip is cleared.
    CTabbedPane* const tab = mStyle == kTabStyle_IconBar ? PointToTab(state.Where()) : nullptr;
    CTip* const tip = tab != nullptr ? tab->FindTip(IsAble() ? kTipAble : kTipUnable, kTipTitle) : nullptr;
    if (tip != nullptr)
        CTip::SetCurrentTip(tip);
    else
        CTip::ClearCurrentTip();
}

// -- Drawing --------------------------------------------------------------------

CBrush CTabbedFrame::GetEraser(CPointL* origin) const
{
    // A background colour set for the frame takes precedence over the tab face brush. The origin
    // is optional, and several callers pass null.
    if (IsBackgroundColorSet(IsEnabled()))
        return CSwitchPane::GetEraser(origin);
    if (origin)
        *origin = CPointL(0, 0);
    return CDrawTools::Get(true)->Brush_TabFaceFront();
}

void CTabbedFrame::Draw(CViewState const& state)
{
    CSystemPort* const port = GetPort();
    if (port == nullptr)
        return;
    // Drawing reads the stored tab boxes, so they have to match the current bounds before the
    // header is painted.
    UpdateTabGraphics(false);
    CRectL bounds;
    GetBounds(bounds);
    port->Frame(bounds, CRectL(1, 1, 1, 1), CBrush(CDrawTools::Get(true)->Color_TabBorderFront(), kDrawMode_Normal),
                false);
    CRectL inner;
    GetInnerBounds(inner);
    int const split = inner.top + mMetrics.headerHeight;
    // Header and body meet at the split without overlapping, and each is skipped when the draw
    // area does not touch it. The clip also bounds DrawIconHeader, which ignores the region it is
    // given.
    CRegion const header(CRegion(CRectL(inner.left, inner.top, inner.right, split)), state.GetDrawArea(),
                         &CRegion::IntersectF);
    if (!header.IsEmpty()) {
        CSaveGraphicsPort const save(port);
        port->SetClipRegion(header);
        DrawTabHeader(header);
    }
    CRegion const body(CRegion(CRectL(inner.left, split, inner.right, inner.bottom)), state.GetDrawArea(),
                       &CRegion::IntersectF);
    if (!body.IsEmpty()) {
        CSaveGraphicsPort const save(port);
        port->SetClipRegion(body);
        DrawTabBody(body);
    }
}

void CTabbedFrame::DrawTabBody(CRegion const& region)
{
    CSystemPort* const port = GetPort();
    if (port == nullptr)
        return;
    // A selected pane whose tab is hidden counts as no selection. The body then takes the back
    // face brush if some tab is visible, or the brush used behind the tabs if none is.
    CTabbedPane const* const selected = GetSelectedPane();
    if (selected != nullptr && selected->IsTabVisible()) {
        port->EraseRegion(region, GetEraser(nullptr));
        return;
    }
    CDrawTools* const tools = CDrawTools::Get(true);
    port->FillRegion(region, VisibleTabCount() > 0 ? tools->Brush_TabFaceBack() : tools->Brush_TabBehind());
}

std::vector<CTabbedPane*> CTabbedFrame::DrawOrder(CTabbedPane* selected) const
{
    // Tabs far from the selected one come first, so nearer ones cover them where squeezed boxes
    // overlap. With tab 3 of 5 selected the order is 5, 4, 1, 2. The selected and pressed tabs are
    // left out because the callers draw them afterwards, on top.
    std::vector<CTabbedPane*> order;
    auto const add = [&](unsigned int i) {
        CTabbedPane* const tab = GetTabPane(i);
        if (tab != nullptr && tab->IsTabVisible() && tab != mPressedTab && tab != selected)
            order.push_back(tab);
    };
    unsigned int const count = TabCount();
    if (selected == nullptr) {
        for (unsigned int i = count; i >= 1; --i)
            add(i);
        return order;
    }
    unsigned int const k = CaseIDToIndex(selected->ID());
    for (unsigned int i = count; i > k; --i)
        add(i);
    for (unsigned int i = 1; i < k; ++i)
        add(i);
    return order;
}

void CTabbedFrame::DrawTabHeader(CRegion const& region)
{
    if (mStyle == kTabStyle_IconBar)
        DrawIconHeader(region);
    else
        DrawTextHeader(region);
}

void CTabbedFrame::DrawTextHeader(CRegion const& region)
{
    CSystemPort* const port = GetPort();
    if (port == nullptr)
        return;
    CDrawTools* const tools = CDrawTools::Get(true);
    port->FillRegion(region, tools->Brush_TabBehind());
    CRectL inner;
    GetInnerBounds(inner);
    CTabbedPane* selected = GetSelectedPane();
    if (selected != nullptr && !selected->IsTabVisible())
        selected = nullptr;
    if (selected == nullptr) {
        // With nothing selected the tabs run from last to first, which leaves the leftmost on top;
        // a pressed tab is drawn in its place among them.
        for (unsigned int i = TabCount(); i >= 1; --i) {
            CTabbedPane* const tab = GetTabPane(i);
            if (tab != nullptr && tab->IsTabVisible())
                DrawTab(tab, region, false, false);
        }
        // The last row of the tabs is painted over after them, since no selected tab joins the
        // header to the body.
        int const row = inner.top + TextTabHeight() - 1;
        port->FillRect(CRectL(inner.left, row, inner.right, row + 1), tools->Brush_TabBehind());
        return;
    }
    for (CTabbedPane* const tab : DrawOrder(selected))
        DrawTab(tab, region, false, false);
    if (mPressedTab != nullptr && mPressedTab != selected && mPressedTab->IsTabVisible())
        DrawTab(mPressedTab, region, false, false);
    bool const flyout = selected->GetFlyoutMenu() != nullptr;
    DrawTab(selected, region, true, flyout);
    if (!flyout)
        return;
    CRectL box;
    GetFlyoutBox(box);
    // Shifted 19 to the left, the box 18 wide starts 37 pixels from the inner right edge, the
    // kFlyoutRoom that DrawTextTab keeps free in the bottom row. Fill, outline and arrow are drawn
    // in that order, after the selected tab, so that each lies over the one before.
    box = Moved(box, -19, 3);
    port->Stamp(tools->IconSet_TabFlyoutShapeFill().Normal(), box, GetEraser(nullptr), false);
    port->Plot(tools->IconSet_TabFlyoutShape().Normal(), box);
    CIcon const option = tools->IconSet_TabOptionFlyout().State(
        IsAble(), IsActive(), (mPopupState.Get() & kPopupOpen) != 0, (mPopupState.Get() & kPopupRollover) != 0);
    port->Plot(option, CPointL(box.left + 3, box.top + 5), 0.0, 0.0, &RoundF);
}

void CTabbedFrame::DrawIconHeader(CRegion const&)
{
    CSystemPort* const port = GetPort();
    if (port == nullptr)
        return;
    CDrawTools* const tools = CDrawTools::Get(true);
    CRectL inner;
    GetInnerBounds(inner);
    int const h = mMetrics.headerHeight;
    bool const lively = IsAble() && IsActive();
    CRectL const iconRow(inner.left, inner.top, inner.right, inner.top + kIconRowHeight);
    CRectL const titleRow(inner.left, inner.top + kIconRowHeight, inner.right, inner.top + h);
    port->Plot(lively ? tools->Icon_IconTabFillTop() : tools->Icon_IconTabFillTopFront(), iconRow);
    port->Plot(lively ? tools->Icon_IconTabFillBottom() : tools->Icon_IconTabFillTopFront(), titleRow);
    port->DrawLine(inner.left, inner.top + kIconRowHeight - 1, inner.right - 1, inner.top + kIconRowHeight - 1,
                   CPen(CColor(lively ? kBarLineActive : kBarInactive), 1, 1, kDrawMode_Normal));
    port->DrawLine(inner.left, inner.top + h - 1, inner.right - 1, inner.top + h - 1);

    CTabbedPane* selected = GetSelectedPane();
    if (selected != nullptr && !selected->IsTabVisible())
        selected = nullptr;
    // The tabs get the whole inner area as their region, which DrawTab passes on to neither
    // drawing method.
    CRegion const all(inner);
    for (CTabbedPane* const tab : DrawOrder(selected))
        DrawTab(tab, all, false, false);
    if (mPressedTab != nullptr && mPressedTab != selected && mPressedTab->IsTabVisible())
        DrawTab(mPressedTab, all, false, false);
    if (selected == nullptr)
        return;
    bool const flyout = selected->GetFlyoutMenu() != nullptr;
    DrawTab(selected, all, true, flyout);

    // The title band excludes the line in the last header row. Trimming to 4 less than its width
    // leaves 2 pixels free at each side of the centred title.
    CRectL const band(inner.left, inner.top + kIconRowHeight, inner.right, inner.top + h - 1);
    CString title = selected->Title();
    port->TrimStringToFit(title, mSelectedFont, band.Width() - 4, kTrim_End, kMeasureFlags);
    CSaveGraphicsPort const save(port);
    // kLabelFlags makes the text take the brush colour, so the brush has to be set before the
    // string is drawn.
    port->SetBrush(CBrush(CColor(lively ? kBarTitleActive : kBarInactive), kDrawMode_Normal), false);
    port->DrawString(title, band, mSelectedFont, kAlign_Center, kAlign_Center, kLabelFlags);
    if (!flyout)
        return;
    CRectL box;
    GetFlyoutBox(box);
    CIcon const icon = tools->IconSet_IconTabFlyout().State(
        IsAble(), IsActive(), (mPopupState.Get() & kPopupOpen) != 0, (mPopupState.Get() & kPopupRollover) != 0);
    port->Plot(icon, CentreOf(box), 0.5, 0.5, &RoundF);
}

void CTabbedFrame::DrawTab(CTabbedPane* tab, CRegion const&, bool selected, bool flyout)
{
    if (tab == nullptr)
        return;
    if (mStyle == kTabStyle_IconBar)
        DrawIconTab(tab, selected);
    else
        DrawTextTab(tab, selected, flyout);
}

void CTabbedFrame::DrawTextTab(CTabbedPane* tab, bool selected, bool flyout)
{
    CSystemPort* const port = GetPort();
    if (port == nullptr)
        return;
    CDrawTools* const tools = CDrawTools::Get(true);
    CRectL const rect = tab->GetTabRect();
    CRectL inner;
    GetInnerBounds(inner);
    CFont const& font = selected ? mSelectedFont : mNormalFont;
    CString title = tab->Title();
    port->TrimStringToFit(title, font, rect.Width() - 2, kTrim_End, kMeasureFlags);
    CBrush const eraser = GetEraser(nullptr);
    CBrush const border(tools->Color_TabBorderFront(), kDrawMode_Normal);
    CRectL const rightColumn(rect.right - 1, rect.top, rect.right, rect.bottom);
    bool const front = selected || tab == mPressedTab;
    if (front) {
        port->EraseRect(rect, eraser);
        // The selected tab opens into the body: its own bottom row is erased with the body's
        // brush, and the row is continued to both sides of it. On the right it stops short of the
        // flyout if there is one.
        if (selected) {
            int const row = rect.bottom - 1;
            port->EraseRect(CRectL(inner.left, row, rect.left, row + 1), eraser);
            CRectL const rest(rect.right, row, inner.right - (flyout ? kFlyoutRoom : 0), row + 1);
            if (IsBackgroundColorSet(IsEnabled()))
                port->EraseRect(rest, eraser);
            else
                port->FillRect(rest, tools->Brush_TabBehind());
        }
    } else {
        port->FillRect(rect, tools->Brush_TabBehind());
    }
    // The fills above cover the whole box including this column, so the dividing line has to come
    // after them.
    port->FillRect(rightColumn, border);
    CSaveGraphicsPort const save(port);
    port->SetBrush(front ? tools->Brush_TabLabelFront() : tools->Brush_TabLabelBack(), false);
    port->DrawString(title, rect, font, kAlign_Center, kAlign_Center, kLabelFlags);
}

void CTabbedFrame::DrawIconTab(CTabbedPane* tab, bool selected)
{
    CSystemPort* const port = GetPort();
    if (port == nullptr)
        return;
    CDrawTools* const tools = CDrawTools::Get(true);
    CRectL const rect = tab->GetTabRect();
    // The frame image is larger than the tab's box: a tab 22 wide gets one 26 wide, which covers
    // the gaps on both sides. The icon is centred in this larger box.
    CRectL const box(rect.left - 2, rect.top - 1, rect.right + 2, rect.bottom - 2);
    bool const enabled = IsAble();
    bool const active = IsActive();
    bool const pressed = tab == mPressedTab;
    if (!pressed && !selected) {
        port->Plot(tools->IconSet_IconTabBox().State(enabled, active, false, false), box);
    } else {
        if (selected && IsBackgroundColorSet(IsEnabled()))
            port->EraseRect(rect, GetEraser(nullptr));
        else
            port->Plot(tools->Icon_IconTabFillTopFront(), rect);
        // A selected tab uses the pressed look of the box even when the mouse is up; its icon
        // below looks pressed only during the press.
        port->Plot(tools->IconSet_IconTabBox().State(enabled, active, true, false), box);
    }
    CIconSet const icon = tab->GetIcon();
    // The test against 0 is needed because 0 means that no tab is under the mouse; an id without
    // an index must not match it.
    bool const rollover = mRolloverIndex != 0 && mRolloverIndex == CaseIDToIndex(tab->ID());
    port->Plot(icon.State(enabled, active, pressed, rollover), CentreOf(box), 0.5, 0.5, &RoundF);
}

} // namespace Dravon
