/*
 * Ties one tab's view to the panel it shows and the dock that lists it. A pane is made either from
 * a layout, its panel handed over as the view's client data, or directly from a panel and a dock.
 * Afterwards index and size changes are passed on to the panel, while a selection goes to the dock
 * and then has the stack arranged and the enclosure snapped. Destruction cuts both links before
 * the base class finishes.
 */
#include "views/CTabPane.h"

#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CTabDock.h"
#include "views/CTabEnclosure.h"
#include "views/CTabHub.h"
#include "views/CTabPanel.h"
#include "views/CTabStack.h"

namespace Dravon {

CObjID const kID_TabPane("dravon/tab/pane", 100, 0);
CObjID const kID_TabDock("dravon/tab/dock", 100, 0);
CObjID const kID_TabStack("dravon/tab/stack", 100, 0);

namespace {

CPaneBuilder<CTabPane> gBuilder("CTabPane");

// A tab starts hidden and is a target view.
constexpr unsigned int kTabOptions = kView_Invisible | kView_Target;
constexpr unsigned int kFreeBinding = 0x30;
constexpr unsigned int kBlockSize = 100;

bool InTabPaneBlock(CObjID id)
{
    // The block is half open: offsets 0 to 99 belong to it, offset 100 does not.
    return id.Value() >= kID_TabPane.Value() && id.Value() < kID_TabPane.Value() + kBlockSize;
}

CObjID TabPaneID(unsigned int index) { return CObjID(kID_TabPane.Value() + index); }

} // namespace

CPaneBuilder<CTabPane>* CTabPane::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CTabPane>::Build(CView& parent, CExpressView& view) { return new CTabPane(parent, view); }

void CPaneBuilder<CTabPane>::SetGlobals(CExpressView& view)
{
    view.SetGlobal_num32("kTab_DefaultPanelWidth", kTab_DefaultPanelWidth);
    view.SetGlobal_num32("kTab_DefaultPanelHeight", kTab_DefaultPanelHeight);
}

CRectL CTabPane::LyxaDockFrame(CView& parent, CExpressView& view)
{
    // In a dock only the width and height come from the layout; the dock sets the position, below
    // its strip. Any other parent gets the layout's frame unchanged.
    if (auto const* const dock = dynamic_cast<CTabDock const*>(&parent))
        return dock->PanelBounds(LyxaWidth(view, &parent), LyxaHeight(view, &parent));
    return LyxaFrame(view, &parent);
}

CTabPane::CTabPane(CView& parent, CExpressView& view)
    : CTabPane(parent, view, static_cast<CTabPanel*>(view.GetClientData()))
{
}

CTabPane::CTabPane(CView& parent, CExpressView& view, CTabPanel* panel)
    : CPane(parent, view, LyxaDockFrame(parent, view), LyxaViewOptions(view, 0, kTabOptions, 0), kFreeBinding,
            LyxaViewID(view, CObjID()))
    , mPanel(panel)
{
    TakeDock(parent);
    if (mPanel)
        mTabIndex = mPanel->mTabIndex;
    ReadPanelLimits(view);
}

CTabPane::CTabPane(CTabPanel& panel, CTabDock& dock, CFlags<unsigned int> options)
    : CPane(dock, dock.PanelBounds(panel.mPanelSize.x, panel.mPanelSize.y), options.Get() | kTabOptions,
            kFreeBinding, TabPaneID(panel.mTabIndex))
    , mPanel(&panel)
{
    TakeDock(dock);
    mTabIndex = panel.mTabIndex;
    panel.SetPane(this);
}

CTabPane::~CTabPane() { CTabPane::DestructPane(); }

void CTabPane::TakeDock(CView& parent)
{
    if (auto* const dock = dynamic_cast<CTabDock*>(&parent)) {
        mDock = dock;
        mHub = dock->GetHub();
    }
}

void CTabPane::ReadPanelLimits(CExpressView& view)
{
    if (mPanel == nullptr)
        return;
    CRectL frame;
    GetView(frame);
    int const width = frame.right - frame.left;
    int const height = frame.bottom - frame.top;
    // Each missing value falls back to the current frame: a 200 x 150 view that gives only
    // panel_min_x = 80 gets minimum (80, 150) and maximum (200, 150).
    mPanel->mMinSize = CPointL(view.Get_num32("panel_min_x", width), view.Get_num32("panel_min_y", height));
    mPanel->mMaxSize = CPointL(view.Get_num32("panel_max_x", width), view.Get_num32("panel_max_y", height));
}

bool CTabPane::IsLastTab() const { return mDock != nullptr && mTabIndex + 1 == mDock->TabCount(); }

bool CTabPane::IsOnlyTabInDock() const { return mDock != nullptr && mTabIndex == 0 && mDock->TabCount() == 1; }

bool CTabPane::IsOnlyTabInEnclosure() const
{
    return IsOnlyTabInDock() && mDock->GetStack() != nullptr && mDock->GetStack()->DockCount() == 1;
}

void CTabPane::SetDock(CTabDock* dock)
{
    mDock = dock;
    // A detached pane drops its strip box and shape, which belonged to the old dock; its hub and
    // panel stay.
    if (dock == nullptr) {
        mTabRect = CRectL();
        mTabRegion = CRegion();
    }
}

void CTabPane::SetTabIndex(unsigned int index)
{
    mTabIndex = index;
    // The ID follows the index only while both lie in the block, so a pane with an ID of its own
    // from a layout keeps it.
    if (InTabPaneBlock(ID()) && index < kBlockSize)
        ID(TabPaneID(index));
    if (mPanel)
        mPanel->SetTabIndex(index);
}

void CTabPane::Select()
{
    // An already selected tab returns here, so selecting it again does not expand a collapsed
    // dock.
    if (mDock == nullptr || mDock->SelectedTab() == this)
        return;
    CTabDock* const dock = mDock;
    dock->SetSelectedTab(this);
    if (CTabStack* const stack = dock->GetStack()) {
        stack->ArrangeDocks();
        if (CTabEnclosure* const enclosure = stack->GetEnclosure())
            enclosure->SnapToStack();
    }
    dock->Expand();
}

void CTabPane::RecordPanelSize()
{
    if (mPanel == nullptr)
        return;
    CRectL frame;
    GetView(frame);
    int height = frame.bottom - frame.top;
    // A collapsed dock shows no body, so the view's height says nothing about the panel. With a
    // recorded height of 200, a view 300 wide is recorded as (300, 200).
    if (mDock != nullptr && mDock->IsCollapsed())
        height = mPanel->mPanelSize.y;
    mPanel->SetPanelSize(CPointL(frame.right - frame.left, height));
}

void CTabPane::InitializeView() { CPane::InitializeView(); }

void CTabPane::AdjustView(CRectL const& frameDelta)
{
    CPane::AdjustView(frameDelta);
    if (!IsVisible() || mDock == nullptr || mDock->GetStack() == nullptr)
        return;
    if (mDock->GetStack()->RecordPanelResizes())
        RecordPanelSize();
}

void CTabPane::DestructPane()
{
    if (CTabPanel* const panel = mPanel) {
        // Both links are cleared before the calls that follow from them, so a call back into this
        // pane, or the destructor's repeat of this method, finds nothing left to undo.
        mPanel = nullptr;
        // The panel may already refer to another pane, and that link must survive.
        if (panel->mPane == this)
            panel->SetPane(nullptr);
    }
    if (CTabDock* const dock = mDock) {
        mDock = nullptr;
        dock->TabGone(this);
    }
    CPane::DestructPane();
}

} // namespace Dravon
