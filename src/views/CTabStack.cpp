/*
 * Keeps a vertical list of docks and works out their heights, frames and bindings. Docks enter
 * through InsertDock, which fills them from the hub, and leave through RemoveDock, DockGone or
 * DestructPane. Inserting and removing lay nothing out, so ArrangeDocks has to follow: it either
 * fits the docks to the enclosure through RecordDockProportions and SnapDocks, or restacks them at
 * their present heights, and then chooses the bindings. Heights given to StackDocks include
 * kInsets, while proportions and the shared height count panel pixels only.
 */
#include "views/CTabStack.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

#include "core/NumericUtilities.h"
#include "layout/LayoutSum.h"
#include "views/CTabDock.h"
#include "views/CTabEnclosure.h"
#include "views/CTabHub.h"
#include "views/CTabPane.h"
#include "views/CTabPanel.h"

namespace Dravon {
namespace {

constexpr int kInfinite = 0x7FFFFFFF;
constexpr int kInsets = CTabDock::kInsets;
constexpr int kBar = CTabDock::kBarHeight;

// Of these four values only kBindStretch has bit 0x2, which GetSizeInfo tests. The binding set
// last therefore decides whether a dock counts there with its limits or with its current height.
constexpr unsigned int kBindFree = 0x30;
constexpr unsigned int kBindStretch = 0x3;
constexpr unsigned int kBindAbove = 0x21;
constexpr unsigned int kBindBelow = 0x81;

int Height(CView const& view)
{
    CRectL frame;
    view.GetView(frame);
    return LayoutSum(frame.bottom, -std::int64_t(frame.top));
}

// A dock's panel height: its height less the strip and the bar, at least 1.
int PanelHeight(CView const& dock) { return std::max(1, LayoutSum(Height(dock), -kInsets)); }

// Whether the dock is expanded with a selected panel that can change
// height.
bool CanChangeHeight(CTabDock const& dock)
{
    if (dock.IsCollapsed())
        return false;
    CTabPane const* const tab = dock.SelectedTab();
    CTabPanel const* const panel = tab ? tab->GetPanel() : nullptr;
    return panel != nullptr && panel->mMaxSize.y > panel->mMinSize.y;
}

} // namespace

CTabStack::CTabStack(CTabEnclosure& enclosure, CRectL const& frame, CFlags<unsigned int> options,
                     unsigned int enclosureIndex)
    : CPane(*enclosure.GetStackParent(), frame, options, enclosure.DoesSnap() ? kBindStretch : kBindAbove,
            CObjID(kID_TabStack.Value() + enclosureIndex))
    , mHub(enclosure.GetHub())
    , mEnclosure(&enclosure)
    , mEnclosureIndex(enclosureIndex)
{
}

CTabStack::~CTabStack() { CTabStack::DestructPane(); }

void CTabStack::DestructPane()
{
    // Each dock leaves the list before it is deleted, so a DockGone call for it during the
    // deletion finds nothing, and back() cannot name a deleted dock. A second run, as from the
    // destructor, meets an empty list.
    while (!mDocks.empty()) {
        CTabDock* const dock = mDocks.back();
        mDocks.pop_back();
        delete dock;
    }
    CPane::DestructPane();
}

void CTabStack::DockGone(CTabDock* dock)
{
    // RemoveDock and DestructPane take the dock off the list first; for such a dock this does
    // nothing and the renumbering is left to the caller.
    auto const found = std::find(mDocks.begin(), mDocks.end(), dock);
    if (found == mDocks.end())
        return;
    unsigned int const index = static_cast<unsigned int>(found - mDocks.begin());
    mDocks.erase(found);
    Renumber(index);
}

CTabDock* CTabStack::GetDock(unsigned int index) const { return index < mDocks.size() ? mDocks[index] : nullptr; }

CTabDock* CTabStack::MakeDock(unsigned int index)
{
    CRectL bounds;
    GetBounds(bounds);
    // The new dock is only as high as its strip and bar and lies at the top of the stack, over
    // whatever is there, until the docks are arranged.
    return new CTabDock(*this, CRectL(bounds.left, bounds.top, bounds.right, LayoutSum(bounds.top, kInsets)),
                        kView_Target, index);
}

void CTabStack::Renumber(unsigned int from)
{
    for (unsigned int i = from; i < mDocks.size(); ++i)
        mDocks[i]->SetDockIndex(i);
}

CTabDock* CTabStack::InsertDock(unsigned int index)
{
    index = std::min(index, DockCount());
    CTabDock* const dock = MakeDock(index);
    mDocks.insert(mDocks.begin() + index, dock);
    // The new dock got its index when it was made, so only the docks pushed down by it need new
    // numbers.
    Renumber(index + 1);
    if (IsInitialized())
        dock->InitializeHierarchy();
    if (mHub == nullptr)
        return dock;
    CTabPane* selected = nullptr;
    // The hub is asked for tab 0, 1, 2 and so on until it answers null, so a gap in its panels
    // ends the filling. With no panel marked selected, the dock is given a null selected tab.
    for (unsigned int k = 0;; ++k) {
        CTabPanel* const panel = mHub->GetPanel(static_cast<int>(mEnclosureIndex), index, k);
        if (panel == nullptr)
            break;
        CTabPane* const tab = dock->AppendTab(panel);
        if (selected == nullptr && panel->IsSelected())
            selected = tab;
    }
    dock->SetSelectedTab(selected);
    return dock;
}

void CTabStack::RemoveDock(unsigned int index)
{
    if (index >= mDocks.size())
        return;
    CTabDock* const dock = mDocks[index];
    mDocks.erase(mDocks.begin() + index);
    delete dock;
    Renumber(index);
}

bool CTabStack::GetSizeInfo(CPointL& size, CPointL& minimum, CPointL& maximum) const
{
    if (mDocks.empty()) {
        size = CPointL(kTab_DefaultPanelWidth, 0);
        minimum = CPointL(0, 0);
        maximum = CPointL(kInfinite, kInfinite);
        return false;
    }
    bool result = false;
    int minWidth = 0;
    int maxWidth = kInfinite;
    int sizeWidth = 0;
    long long minHeight = 0;
    long long otherHeights = 0;
    long long stretchMax = 0;
    long long sizeHeight = 0;
    for (CTabDock const* const dock : mDocks) {
        CPointL s;
        CPointL mn;
        CPointL mx;
        // The call stands left of the || so that it runs for every dock; the other way round, a
        // first true would leave later sizes at their defaults.
        result = dock->GetSizeInfo(s, mn, mx) || result;
        minWidth = std::max(minWidth, mn.x);
        maxWidth = std::min(maxWidth, mx.x);
        sizeWidth = std::max(sizeWidth, s.x);
        bool const stretches = (dock->GetBinding().Get() & 0x2) != 0;
        // A stretching dock counts with its limits, any other with its present height. With a
        // stretching dock of 50 to 300 and another 125 high, the minimum is 175 - 7 = 168 and the
        // maximum 425 - 7 = 418.
        minHeight += stretches ? mn.y : s.y;
        if (stretches)
            stretchMax += mx.y;
        else
            otherHeights += s.y;
        sizeHeight += s.y;
    }
    // The narrowest maximum can lie below the widest minimum. The minimum wins, which also keeps
    // the bounds of the clamp below in order, as std::clamp requires.
    maxWidth = std::max(maxWidth, minWidth);
    sizeWidth = std::clamp(sizeWidth, minWidth, maxWidth);
    if (sizeWidth == 0)
        sizeWidth = kTab_DefaultPanelWidth;
    int const minH = LayoutSum(std::max(0LL, minHeight - kBar), 0);
    long long maxH = otherHeights + stretchMax;
    if (maxH >= kBar)
        maxH -= kBar;
    int const maxHeight = maxH >= kInfinite || maxH == 0 ? kInfinite : static_cast<int>(maxH);
    int const top = std::max(minH, maxHeight);
    size = CPointL(sizeWidth, static_cast<int>(std::clamp<long long>(sizeHeight, minH, top)));
    minimum = CPointL(minWidth, minH);
    maximum = CPointL(maxWidth, maxHeight);
    return result;
}

bool CTabStack::Sizeable(unsigned int from, unsigned int to) const
{
    bool const snaps = mEnclosure != nullptr && mEnclosure->DoesSnap();
    for (unsigned int i = from; i < to && i < mDocks.size(); ++i) {
        CTabDock const& dock = *mDocks[i];
        if (!CanChangeHeight(dock))
            continue;
        // In an enclosure that does not snap, the only expanded dock has no other panel to trade
        // height with, so it does not count as sizeable.
        if (!snaps && dock.IsOnlyExpandedDock())
            continue;
        return true;
    }
    return false;
}

bool CTabStack::SizeableAboveBar(unsigned int index) const { return Sizeable(0, index + 1); }

bool CTabStack::SizeableBelowBar(unsigned int index) const
{
    if (index + 1 >= mDocks.size())
        return false;
    return Sizeable(index + 1, DockCount());
}

int CTabStack::GetCommonWidth() const
{
    CPointL size;
    CPointL minimum;
    CPointL maximum;
    GetSizeInfo(size, minimum, maximum);
    return size.x;
}

void CTabStack::RecordDockProportions()
{
    // Panels 100 and 300 high get 0.25 and 0.75. PanelHeight is at least 1 and collapsed docks
    // skip the division, so the sum is never zero where it divides.
    double sum = 0.0;
    for (CTabDock const* const dock : mDocks)
        if (!dock->IsCollapsed())
            sum += PanelHeight(*dock);
    for (CTabDock* const dock : mDocks)
        dock->SetProportion(dock->IsCollapsed() ? 0.0 : PanelHeight(*dock) / sum);
}

void CTabStack::SetRecordPanelResizes(bool record)
{
    mFlags = record ? mFlags & ~kNoPanelRecording : mFlags | kNoPanelRecording;
}

void CTabStack::StackDocks(std::vector<int> const& heights, int width, bool free)
{
    CRectL bounds;
    GetBounds(bounds);
    int const w = width < 0 ? LayoutSum(bounds.right, -std::int64_t(bounds.left)) : width;
    // Docks that would run past the end of the range stop short of it by
    // the strips and bars of the docks after them, so that every dock keeps
    // at least its own there.
    std::size_t const count = std::min(mDocks.size(), heights.size());
    // Positions are kept in 64 bits so that adding a height cannot overflow before the result is
    // held to the end of the range.
    std::int64_t y = bounds.top;
    for (std::size_t i = 0; i < count; ++i) {
        std::int64_t const end = std::int64_t(INT_MAX) - std::int64_t(kInsets) * std::int64_t(count - 1 - i);
        std::int64_t const top = std::min(y, end - kInsets);
        std::int64_t const bottom = std::min(top + heights[i], end);
        if (free)
            mDocks[i]->SetBinding(kBindFree);
        mDocks[i]->SetEnclosureView(
            CRectL(bounds.left, LayoutSum(top, 0), LayoutSum(bounds.left, w), LayoutSum(bottom, 0)));
        y = bottom;
    }
}

void CTabStack::SnapDocks()
{
    if (mDocks.empty()) {
        SetViewSize(0, 0);
        return;
    }
    std::size_t const n = mDocks.size();
    CPointL size;
    CPointL minimum;
    CPointL maximum;
    GetSizeInfo(size, minimum, maximum);
    CPointL const enclosure = mEnclosure ? mEnclosure->EnclosureSize() : CPointL(0, 0);
    int const width = std::max(0, std::clamp(enclosure.x, minimum.x, std::max(minimum.x, maximum.x)));
    // The pixels left for panels: the last dock's bar lies outside the stack, so one kBar is added
    // back. Two docks in an enclosure 400 high share 400 + 7 - 50 = 357. The value can be negative
    // in a small enclosure.
    long long const share = static_cast<long long>(enclosure.y) + kBar - kInsets * static_cast<long long>(n);

    std::vector<long long> lo(n, 0);
    std::vector<long long> hi(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        // A collapsed dock keeps 0 as both limits, so the sharing below can give it no panel
        // height.
        if (mDocks[i]->IsCollapsed())
            continue;
        CPointL s;
        CPointL mn;
        CPointL mx;
        mDocks[i]->GetSizeInfo(s, mn, mx);
        lo[i] = std::max<long long>(0, std::int64_t(mn.y) - kInsets);
        hi[i] = mx.y >= kInfinite ? kInfinite : std::max<long long>(lo[i], std::int64_t(mx.y) - kInsets);
    }

    // The first expanding dock keeps the height it asks for.
    for (std::size_t i = 0; i < n; ++i) {
        CTabDock* const dock = mDocks[i];
        if (!dock->IsExpanding())
            continue;
        // The other proportions shrink so that the sum stays the same. With a share of 400, a dock
        // asking for 100 gets 0.25; if it had 0 before, others at 0.6 and 0.4 become 0.45 and 0.3.
        // The test of the old value against 1.0 also keeps the divisor from being zero.
        int const asked = PanelHeight(*dock);
        double const old = dock->GetProportion();
        if (asked < share && old < 1.0) {
            double const now = static_cast<double>(asked) / static_cast<double>(share);
            double const factor = (1.0 - now) / (1.0 - old);
            for (CTabDock* const other : mDocks)
                if (other != dock)
                    other->SetProportion(other->GetProportion() * factor);
            dock->SetProportion(now);
        }
        break;
    }

    long long minima = 0;
    for (long long const m : lo)
        minima += m;
    std::vector<long long> heights(lo);
    // When the minima alone use up the share, the docks stay at them and the stack comes out at
    // least as high as the enclosure.
    if (share > minima) {
        long long total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            heights[i] = std::clamp(static_cast<long long>(RoundF(mDocks[i]->GetProportion() * share)), lo[i], hi[i]);
            total += heights[i];
        }
        // The difference shared out in rounds among the docks that can
        // still move, in dock order.
        long long difference = share - total;
        while (difference != 0) {
            bool const grow = difference > 0;
            auto const canMove = [&](std::size_t i) { return grow ? heights[i] < hi[i] : heights[i] > lo[i]; };
            long long movers = 0;
            for (std::size_t i = 0; i < n; ++i)
                movers += canMove(i) ? 1 : 0;
            if (movers == 0)
                break;
            // For a difference of 10 among three docks with room, the first round gives 3 each and
            // the second gives the last pixel to the first dock. An amount of at least 1
            // guarantees progress, and no dock takes more than is left, so the difference never
            // changes sign.
            long long const amount = std::max(1LL, (grow ? difference : -difference) / movers);
            for (std::size_t i = 0; i < n && difference != 0; ++i) {
                if (!canMove(i))
                    continue;
                long long const room = grow ? hi[i] - heights[i] : heights[i] - lo[i];
                long long const take = std::min({amount, room, grow ? difference : -difference});
                heights[i] += grow ? take : -take;
                difference += grow ? -take : take;
            }
        }
    }

    std::vector<int> docks(n);
    long long sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        docks[i] = LayoutSum(heights[i], kInsets);
        sum += docks[i];
    }
    // This leaves the docks at kBindFree; ArrangeDocks sets the default bindings afterwards.
    StackDocks(docks, width, true);
    for (CTabDock* const dock : mDocks)
        if (CTabPane* const tab = dock->SelectedTab())
            tab->RecordPanelSize();
    SetViewSize(width, LayoutSum(sum, -kBar));
}

void CTabStack::ArrangeDocks()
{
    if (mDocks.empty()) {
        SetViewSize(0, 0);
        return;
    }
    // An enclosure that does not snap dictates the size, and the docks are fitted into it.
    // Otherwise the docks keep their heights and the stack takes the size of their sum.
    if (mEnclosure == nullptr || !mEnclosure->DoesSnap()) {
        RecordDockProportions();
        SnapDocks();
        SetDefaultBindings();
        return;
    }
    // The restacking must not be stored as a panel resize, so recording is off until the stack has
    // its new size.
    SetRecordPanelResizes(false);
    int const width = GetCommonWidth();
    std::vector<int> heights;
    long long sum = 0;
    for (CTabDock const* const dock : mDocks) {
        heights.push_back(Height(*dock));
        sum += heights.back();
    }
    StackDocks(heights, width, true);
    SetViewSize(width, LayoutSum(sum, -kBar));
    SetRecordPanelResizes(true);
    SetDefaultBindings();
}

void CTabStack::SetFreeBindings()
{
    for (CTabDock* const dock : mDocks)
        dock->SetBinding(kBindFree);
}

void CTabStack::SetSizeBindings(unsigned int index)
{
    if (mDocks.size() == 1) {
        bool const stretch = index == 0 || mDocks[0]->TabCount() == 0;
        mDocks[0]->SetBinding(stretch ? kBindStretch : kBindAbove);
        return;
    }
    for (unsigned int i = 0; i < mDocks.size(); ++i)
        mDocks[i]->SetBinding(i < index ? kBindAbove : i == index ? kBindStretch : kBindBelow);
}

void CTabStack::SetDefaultBindings()
{
    // The lowest dock that can change height becomes the stretching one. If there is none, the
    // index stays one past the end, which binds several docks all with kBindAbove.
    unsigned int index = DockCount();
    for (unsigned int i = DockCount(); i-- > 0;) {
        if (CanChangeHeight(*mDocks[i])) {
            index = i;
            break;
        }
    }
    SetSizeBindings(index);
}

} // namespace Dravon
