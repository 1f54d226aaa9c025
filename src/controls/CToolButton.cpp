/*
 * Links a button to a tool or a whole group in a CToolSet and shows whether that is selected. On
 * construction the button joins a set, which resolves the button's id to a group and perhaps a
 * tool. A click goes to the group first and then to the set; the set changes the selection and
 * calls UpdateSelection on its buttons, so a button doesn't turn itself on. The links between
 * button and set are raw pointers in both directions, which LeaveSet, VoidSet and VoidGroup cut
 * when one side goes away.
 */
#include "controls/CToolButton.h"

#include <cstdint>

#include "controls/CToolGroup.h"
#include "controls/ControlScaling.h"
#include "controls/CToolSet.h"
#include "core/CoordinateCast.h"
#include "graphics/CBrush.h"
#include "graphics/CIconSet.h"
#include "graphics/CSystemPort.h"
#include "graphics/CWidgetSkin.h"
#include "graphics/FontScale.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CGridPane.h"
#include "views/CViewState.h"
#include "windows/CMouseState.h"

namespace Dravon {

namespace {

CPaneBuilder<CToolButton> gBuilder("CToolButton");

constexpr int kDefaultWidth = 26;
constexpr int kDefaultHeight = 22;

// Adding 0.5 before the truncating cast rounds sizes from zero up to the nearest unit: 22 at scale
// 1.25 is 27.5 and becomes 28.
int Scaled(double size, double scale) { return SaturateToInt32(static_cast<std::int64_t>(size * scale + 0.5)); }

double LayoutScale(CExpressView const& view)
{
    return GetUIScaleForFont((LyxaViewOptions(view, 0, 0, 0).Get() & CView::kView_NoScaleUIForFont) != 0);
}

} // namespace

CPaneBuilder<CToolButton>* CToolButton::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CToolButton>::Build(CView& parent, CExpressView& view) { return new CToolButton(parent, view); }

void CPaneBuilder<CToolButton>::Measure(CContext& context, CExpressView& view)
{
    // Given and default sizes are scaled alike: at 1.5 the default becomes 39 by 33, and a given
    // width of 40 becomes 60. Both metrics are written back before the inherited Measure runs, so
    // it finds them defined and scaled.
    double const scale = LayoutScale(view);
    int width = view.GetMetric(CExpressView::kWidth);
    int height = view.GetMetric(CExpressView::kHeight);
    if (!CExpressView::IsDefined(width))
        width = kDefaultWidth;
    if (!CExpressView::IsDefined(height))
        height = kDefaultHeight;
    view.SetMetric(CExpressView::kWidth, Scaled(width, scale));
    view.SetMetric(CExpressView::kHeight, Scaled(height, scale));
    CPaneBuilder<CCustomButton>::Measure(context, view);
}

CToolButton::CToolButton(CView& parent, CExpressView& view)
    : CCustomButton(parent, view, LyxaFrame(view, &parent), LyxaViewOptions(view, 0, 0, 0),
                    LyxaViewBinding(view, 0, 0, 0), LyxaViewID(view, CObjID()), kRadioButton, kButtonOff)
{
    // Join needs the button's id, which the base constructor has set by now. The other two
    // constructors also call ScaleOnlyUnderAScalingParent; for a layout, Measure deals with the
    // scale.
    Join(LyxaToolID(view, kTool_DefaultSet));
}

CToolButton::CToolButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, CObjID setID)
    : CCustomButton(parent, frame, options, binding, id, kRadioButton, kButtonOff)
{
    Join(setID);
    ScaleOnlyUnderAScalingParent(parent, *this);
}

CToolButton::CToolButton(CGridPane& grid, CPointL const& cell, CObjID id, CObjID setID)
    : CCustomButton(grid, grid.CellBounds(cell), 0, kBind_FixedTopLeft, id, kRadioButton, kButtonOff)
{
    Join(setID);
    ScaleOnlyUnderAScalingParent(grid, *this);
}

CToolButton::~CToolButton() { LeaveSet(); }

void CToolButton::LeaveSet()
{
    // Clearing mSet makes a second call harmless, which matters because both DestructPane and the
    // destructor come here.
    if (mSet) {
        mSet->RemoveButton(*this);
        mSet = nullptr;
    }
}

void CToolButton::Join(CObjID setID)
{
    // The lookup happens only during construction, so the set, with its groups, must exist before
    // the button is made. If no set has the id, the button keeps no group or tool, draws no icon,
    // and its clicks select nothing.
    mSet = CToolSet::FindSet(setID);
    if (mSet == nullptr)
        return;
    mSet->AddButton(*this);
    // A group's id fills in mGroup and leaves mTool null; a tool's id fills in both; an unknown id
    // leaves both null. The value is then brought into line without a redraw.
    mSet->Find(ID(), mGroup, mTool);
    UpdateValue(false);
}

void CToolButton::VoidSet(CToolSet* set)
{
    // Called while the set is being destroyed. With mSet null, LeaveSet won't later call
    // RemoveButton on a set that is gone.
    if (mSet == set)
        mSet = nullptr;
}

void CToolButton::VoidGroup(CToolGroup* group)
{
    if (mGroup != group)
        return;
    mGroup = nullptr;
    mTool = nullptr;
    UpdateValue(true);
}

bool CToolButton::IsGroupButton() const { return mGroup != nullptr && mTool == nullptr; }

bool CToolButton::IsToolButton() const { return mGroup != nullptr && mTool != nullptr; }

CTool* CToolButton::GetTool() const
{
    // A button for a whole group has no tool of its own, so its answer changes with the group's
    // current tool.
    if (mTool)
        return mTool;
    return mGroup ? mGroup->CurrentTool() : nullptr;
}

CIconSet const* CToolButton::GetIcon() const
{
    CTool const* const tool = GetTool();
    return tool ? tool->Icon() : nullptr;
}

void CToolButton::UpdateSelection(CToolGroup* group, CTool* tool, bool redraw)
{
    // Take a group with tools A and B, where B is selected: the buttons for B and for the whole
    // group are on, and the one for A is off. In the group's button mTool is null, which matches
    // whatever tool is selected.
    bool const on = mGroup == group && (mTool == tool || mTool == nullptr);
    EButtonValue const before = GetValue();
    Set(on);
    if (redraw && GetValue() != before)
        InvalidateContent();
}

void CToolButton::UpdateValue(bool redraw)
{
    // Without a set there is no selection to compare with, and the value stays as it was.
    if (mSet)
        UpdateSelection(mSet->SelectedGroup(), mSet->SelectedTool(), redraw);
}

void CToolButton::Draw(CViewState const& state)
{
    CSystemPort* const port = state.GetPort();
    if (port == nullptr)
        return;
    CIconSet const* const icons = GetIcon();
    CRectL bounds;
    GetBounds(bounds);
    // The eraser and the face are drawn before the icon is tested, so a button without a tool
    // still clears its area.
    port->FillRect(bounds, GetEraser(nullptr));

    EButtonValue value;
    CFlags<unsigned int> flags;
    GetState(value, flags);
    bool const highlighted = value == kButtonOn || (flags.Get() & kPressed) != 0;
    bool const rollover = (flags.Get() & kRollover) != 0;
    bool const enabled = IsActive() && IsAble();
    if (highlighted || rollover) {
        CWidgetSkin skin(this, state.GetDrawBounds(), port);
        skin.DrawRoundedRectButton(bounds, false, highlighted, enabled, false, rollover);
    }
    if (icons == nullptr)
        return;
    double const scale = GetUIScaleForFont(NoScaleUIForFont());
    int const width = Scaled(icons->Width(), scale);
    int const height = Scaled(icons->Height(), scale);
    // Centres the icon: 16 wide in bounds from 0 to 26, it starts at 5. An icon larger than the
    // bounds gets a negative offset and extends past both sides.
    int const left = bounds.left + (bounds.right - bounds.left - width) / 2;
    int const top = bounds.top + (bounds.bottom - bounds.top - height) / 2;
    CIcon const icon = enabled ? icons->State(enabled, IsActive(), false, rollover) : icons->Disabled();
    port->Plot(icon, CRectL(left, top, left + width, top + height));
}

void CToolButton::Click(CMouseClick const& click)
{
    if (!IsActive() || !IsAble())
        return;
    // The group is told before ButtonClicked asks GetTool. If the group changes its current tool
    // in response, a button for the whole group selects the new one.
    if (mGroup)
        mGroup->ButtonClick(this, click);
    ButtonClicked(click.Modifiers(), click.When());
}

bool CToolButton::MultiClick(CMouseClick const&, unsigned int count)
{
    return mGroup ? mGroup->ButtonMultiClick(count) : false;
}

void CToolButton::DestructPane()
{
    // The button leaves the set before the inherited teardown, so the set no longer lists it while
    // the pane is taken apart.
    LeaveSet();
    CCustomButton::DestructPane();
}

void CToolButton::ButtonClicked(CKeyboardMod const&, CSystemTime const&)
{
    // A null tool may be passed, as SelectTool ignores it. The button's own value changes only
    // when the set calls back through UpdateSelection.
    if (mSet)
        mSet->SelectTool(GetTool());
}

} // namespace Dravon
