/*
 * Draws the titles of a menu bar in a row inside a pane and pops up the menu of a clicked title.
 * The title places are a cache: UpdateLayout fills it and InvalidateMenuBar marks it stale. The
 * mouse, click and draw handlers call UpdateLayout first, because the box, frame and hit-test
 * methods read the cache without refreshing it. Hover and open marks go through SetState, which
 * invalidates just the titles concerned, and Draw then paints from the stored state.
 */
#include "windows/CMenuBarPane.h"

#include "graphics/CCursor.h"
#include "graphics/CDrawTools.h"
#include "graphics/CFontMetrics.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "graphics/Cursors.h"
#include "graphics/TextOptions.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CViewState.h"
#include "windows/CMenu.h"
#include "windows/CMenuBar.h"
#include "windows/CMouseState.h"

namespace Dravon {

namespace {

CPaneBuilder<CMenuBarPane> gBuilder("CMenuBarPane");

// The text flags of a title: plain, or in the disabled colour.
constexpr unsigned int kTitlePlain = 1;
constexpr unsigned int kTitleDisabled = 1 | kText_Disabled;

double Identity(double value) { return value; }

} // namespace

CView* CPaneBuilder<CMenuBarPane>::Build(CView& parent, CExpressView& view) { return new CMenuBarPane(parent, view); }

void CPaneBuilder<CMenuBarPane>::Measure(CContext& context, CExpressView& view)
{
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth)))
        view.SetMetric(CExpressView::kWidth, CMenuBarPane::DefaultWidth());
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight)))
        view.SetMetric(CExpressView::kHeight, CMenuBarPane::DefaultHeight());
    CPaneBuilder<CPane>::Measure(context, view);
}

CPaneBuilder<CMenuBarPane>* CMenuBarPane::GetBuilder() { return &gBuilder; }

CMenuBarPane::CMenuBarPane(CView& parent, CExpressView& layout)
    : CPane(parent, layout), mBarFont(LyxaMenuBarFont(layout)), mMenuFont(LyxaMenuFont(layout))
{
}

// Draw picks the title colours by IsActive, so the invalidate-on-activate option is added whatever
// the caller passes; without it the titles could keep their old look when the window's activation
// changes.
CMenuBarPane::CMenuBarPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, CFont const& barFont, CFont const& menuFont,
                           CMenuBar* bar)
    : CPane(parent, frame, options.Get() | kView_InvalidOnActivate, binding, id), mMenuBar(bar), mBarFont(barFont),
      mMenuFont(menuFont)
{
}

// The bar is held as a plain pointer that Click and Draw dereference, so it has to stay alive
// until another bar or null is set here. Passing the same bar again does not pick up changed
// menus; InvalidateMenuBar does that.
void CMenuBarPane::SetMenuBar(CMenuBar* bar, bool redraw)
{
    if (bar == mMenuBar)
        return;
    mMenuBar = bar;
    InvalidateMenuBar(redraw);
}

// Nothing is measured here: the old places stay until the next UpdateLayout, so several changes in
// a row cost one measurement.
void CMenuBarPane::InvalidateMenuBar(bool)
{
    mLayoutValid = false;
    InvalidateContent();
}

CMessenger* CMenuBarPane::GetMenuReceiver() const { return nullptr; }

// Example with "0" 7 wide and titles 30 and 40 wide: the first x is 14, the second 14 + 30 + 14 =
// 58. The frames then run from 7 to 51 and from 51 to 105. In a pane 23 high with a text height of
// 14, the top offset is (23 - 14) / 2 = 4.
void CMenuBarPane::UpdateLayout(bool force)
{
    if (!force && mLayoutValid)
        return;
    CSystemPort* const port = GetPort();
    // mLayoutValid is left as it was, so a pane not yet measured tries again at the next call.
    if (!port)
        return;
    CFontMetrics metrics;
    port->FontMetrics(mBarFont, metrics);
    mTitleHeight = metrics.ascent + metrics.descent;
    mGap = port->StringWidth(CString("0"), mBarFont, 0);
    mFirstOffset = 2 * mGap;
    CRectL bounds;
    GetBounds(bounds);
    mTopOffset = (bounds.bottom - bounds.top - mTitleHeight) / 2;

    mTitles.clear();
    if (mMenuBar) {
        int x = mFirstOffset;
        for (unsigned int i = 0; i < mMenuBar->MenuCount(); ++i) {
            // Measured as it is, accelerator marks and all.
            int const width = port->StringWidth(mMenuBar->GetMenu(i)->GetText(), mBarFont, 0);
            mTitles.push_back({ x, width });
            x += width + 2 * mGap;
        }
    }
    mLayoutValid = true;
}

CRectL CMenuBarPane::GetItemBox(unsigned int index)
{
    CRectL bounds;
    GetBounds(bounds);
    int const top = bounds.top + mTopOffset;
    // Covers an index beyond the measured titles, which includes every index before the first
    // measurement.
    if (index >= mTitles.size())
        return CRectL(bounds.left, top, bounds.left, top + mTitleHeight);
    int const left = bounds.left + mTitles[index].x;
    return CRectL(left, top, left + mTitles[index].width, top + mTitleHeight);
}

CRectL CMenuBarPane::GetItemFrame(unsigned int index)
{
    CRectL bounds;
    GetBounds(bounds);
    CRectL const box = GetItemBox(index);
    return CRectL(box.left - mGap, bounds.top, box.right + mGap, bounds.bottom);
}

void CMenuBarPane::RedrawItem(unsigned int index, bool now)
{
    if (IsVisible())
        RedrawContent(CRegion(GetItemFrame(index)), now);
}

void CMenuBarPane::GetState(TMenuBarState& state) const { state = mState; }

// The new state is stored before any redraw, so drawing sees it. When open goes from 1 to 2,
// titles 1 and 2 are redrawn; from -1 to 2, only title 2, since -1 stands for no title and must
// not reach the unsigned cast.
void CMenuBarPane::SetState(TMenuBarState const& state, bool)
{
    TMenuBarState const before = mState;
    mState = state;
    for (auto const index : { &TMenuBarState::rollover, &TMenuBarState::open }) {
        if (before.*index == mState.*index)
            continue;
        for (int const changed : { before.*index, mState.*index }) {
            if (changed >= 0)
                RedrawItem(static_cast<unsigned int>(changed), false);
        }
    }
}

int CMenuBarPane::HitTestItem(CPointD const& point)
{
    int const x = static_cast<int>(point.x);
    int const y = static_cast<int>(point.y);
    for (unsigned int i = 0; i < mTitles.size(); ++i) {
        CRectL const frame = GetItemFrame(i);
        // Right and bottom edges are excluded, so the edge that two neighbouring frames share
        // belongs to the right-hand title alone.
        if (frame.left <= x && x < frame.right && frame.top <= y && y < frame.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

// Keeps the open index, so mouse movement does not take the highlight off a title whose menu is
// up.
void CMenuBarPane::ClearRollover() { SetState({ -1, mState.open }, true); }

void CMenuBarPane::CheckRollover(CMouseState const&) { ClearRollover(); }

void CMenuBarPane::MouseEnter(CMouseState const& state)
{
    UpdateLayout(false);
    CheckRollover(state);
}

void CMenuBarPane::MouseMove(CMouseState const& state)
{
    UpdateLayout(false);
    CheckRollover(state);
}

void CMenuBarPane::MouseMoveContextual(CMouseState const& state)
{
    UpdateLayout(false);
    CheckRollover(state);
}

void CMenuBarPane::MouseLeave()
{
    UpdateLayout(false);
    ClearRollover();
}

void CMenuBarPane::SetCursor(CMouseState const&)
{
    UpdateLayout(false);
    ArrowCursor()->Set();
}

void CMenuBarPane::SetContextualCursor(CMouseState const& state) { SetCursor(state); }

void CMenuBarPane::Click(CMouseClick const& click)
{
    UpdateLayout(false);
    if (!IsActive() || !IsAble() || !mMenuBar)
        return;
    int const index = HitTestItem(click.Location());
    // The -1 of a miss is caught before the cast. GetMenu answers null for an index the bar no
    // longer has, which can happen when a menu was removed after the titles were measured.
    CMenu* const menu = index >= 0 ? mMenuBar->GetMenu(static_cast<unsigned int>(index)) : nullptr;
    if (!menu || menu->BeforeClosed(click.Time()))
        return;

    CRectL const frame = GetItemFrame(static_cast<unsigned int>(index));
    // One unit below the title's frame at its left edge, computed in the pane's coordinates and
    // then made global. The popup gets a copy of the click with this place, as the caller's click
    // is const.
    CPointD where(frame.left, frame.bottom + 1);
    LocalToGlobal(where);
    CMouseClick below(click);
    below.SetWhere(where);

    // Remembered so that closing the menu puts back the previous open index instead of assuming
    // there was none.
    int const openBefore = mState.open;
    SetState({ mState.rollover, index }, true);
    // The chosen entry may close the window and delete the pane with it:
    // the pane is touched again only when it still stands.
    struct Close {
        CMenuBarPane& pane;
        CLifeline::CWatch alive;
        int open;
        ~Close()
        {
            // Runs when Popup returns or throws, so the title does not stay marked as open on
            // either path.
            if (alive.Alive())
                pane.SetState({ -1, open }, true);
        }
    } const close { *this, Watch(), openBefore };
    menu->Popup(GetMenuReceiver(), below, 0.0, 0.0, &Identity);
}

void CMenuBarPane::ClickContextual(CMouseClick const& click) { Click(click); }

CBrush CMenuBarPane::GetEraser(CPointL* origin) const
{
    if (origin)
        *origin = CPointL(0, 0);
    return CDrawTools::Get(true)->Brush_WindowFace();
}

void CMenuBarPane::Draw(CViewState const& state)
{
    UpdateLayout(false);
    CSystemPort& port = *state.GetPort();
    // Erased before the bar is checked, so that a pane without a bar still shows a clean
    // background.
    port.EraseRegion(state.GetDrawArea(), GetEraser(nullptr));
    if (!mMenuBar)
        return;

    bool const live = IsActive() && IsAble();
    CRectL bounds;
    GetBounds(bounds);
    int const top = bounds.top + mTopOffset;
    int const bottom = top + mTitleHeight;
    // The second bound matters when the bar has lost menus since the measurement: GetMenu would
    // answer null, and the next line dereferences it.
    for (unsigned int i = 0; i < mTitles.size() && i < mMenuBar->MenuCount(); ++i) {
        CMenu const& menu = *mMenuBar->GetMenu(i);
        int const left = bounds.left + mTitles[i].x;
        int const right = left + mTitles[i].width;
        CRectL const box(left, top, right, bottom);
        // An open title is highlighted only while the pane is active and enabled; otherwise it is
        // drawn in the disabled colour like the others.
        if (!(live && static_cast<int>(i) == mState.open)) {
            port.DrawString(menu.GetText(), box, mBarFont, kAlign_Left, kAlign_Top,
                            live && menu.IsEnabled() ? kTitlePlain : kTitleDisabled);
            continue;
        }
        // The same rectangle as GetItemFrame, so the area that RedrawItem invalidates covers the
        // whole highlight.
        port.FillRect(CRectL(left - mGap, bounds.top, right + mGap, bounds.bottom),
                      CDrawTools::Get(true)->Brush_3DSelect());
        // The colour is set on a copy, so mBarFont keeps its own for the other titles.
        CFont white(mBarFont);
        white.SetForeground(CColor(0xFFFFFF));
        port.DrawString(menu.GetText(), box, white, kAlign_Left, kAlign_Top, kTitlePlain);
    }
}

} // namespace Dravon
