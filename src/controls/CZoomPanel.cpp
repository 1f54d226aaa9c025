/*
 * Shows a zoom factor as text beside two child buttons and opens a menu from the rest of its area.
 * Both constructors store the scroll-gap flag before calling Construct, which reads it while
 * making the buttons. The part rectangles derive from GetZoomFrame, and drawing, invalidation and
 * hit testing share them. Setting the zoom, the menu or the popup state invalidates the affected
 * part if the panel is visible, and Draw later reads the zoom and popup state.
 */
#include "controls/CZoomPanel.h"

#include "controls/CEditString.h"
#include "controls/CIconButton.h"
#include "controls/CScrollBar.h"
#include "core/NumberFormatting.h"
#include "graphics/CDrawTools.h"
#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "graphics/CWidgetSkin.h"
#include "graphics/TextOptions.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CViewState.h"
#include "windows/CMenu.h"
#include "windows/CMouseState.h"

namespace Dravon {

CObjID const kZoomPanel_IncButton("Dravon/ZoomPanel/IncButton");
CObjID const kZoomPanel_DecButton("Dravon/ZoomPanel/DecButton");

namespace {

CPaneBuilder<CZoomPanel> gBuilder("CZoomPanel");

// Shared by all panels. The value is the width in the scroll gap; outside it DefaultWidth adds 1,
// giving 113.
int gDefaultWidth = 112;

// Each button's width, and the arrow's.
constexpr int kButtonWidth = 19;
constexpr int kArrowWidth = 19;
constexpr int kButtonsHeight = 18;
// The height outside the scroll gap.
constexpr int kDefaultHeight = 18;

// Text flags: 0x1 carries no meaning for the port; the pen's colour or the
// theme's disabled-text colour.
constexpr unsigned int kTextEnabled = 0x1 | kText_PenColor;
constexpr unsigned int kTextDisabled = 0x1 | kText_Disabled;

bool Meets(CRegion const& area, CRectL const& rect)
{
    return !CRegion(area, CRegion(rect), &CRegion::IntersectF).IsEmpty();
}

} // namespace

CPaneBuilder<CZoomPanel>* CZoomPanel::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CZoomPanel>::Build(CView& parent, CExpressView& view) { return new CZoomPanel(parent, view); }

void CPaneBuilder<CZoomPanel>::SetGlobals(CExpressView& view)
{
    view.SetGlobal_num32("kZoomPanel_DefaultWidth", gDefaultWidth);
}

// Each function is called only for a metric the layout left undefined, so a width given there
// survives while the height is filled in. It must run before the base Measure, which then finds
// both set.
void MeasureByScrollGap(CExpressView& view, int (*width)(bool), int (*height)(bool))
{
    bool const hasWidth = CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth));
    bool const hasHeight = CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight));
    if (hasWidth && hasHeight)
        return;
    bool const inScrollGap = LyxaInScrollGap(view, false);
    if (!hasWidth)
        view.SetMetric(CExpressView::kWidth, width(inScrollGap));
    if (!hasHeight)
        view.SetMetric(CExpressView::kHeight, height(inScrollGap));
}

void CPaneBuilder<CZoomPanel>::Measure(CContext& context, CExpressView& view)
{
    MeasureByScrollGap(view, &CZoomPanel::DefaultWidth, &CZoomPanel::DefaultHeight);
    CPaneBuilder<CPane>::Measure(context, view);
}

CZoomPanel::CZoomPanel(CView& parent, CExpressView& view)
    : CPane(parent, view)
    , mInScrollGap(LyxaInScrollGap(view, false))
{
    Construct();
}

CZoomPanel::CZoomPanel(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, bool inScrollGap)
    : CPane(parent, frame, options, binding, id)
    , mInScrollGap(inScrollGap)
{
    Construct();
}

CZoomPanel::~CZoomPanel() = default;

void CZoomPanel::Construct()
{
    mZoomFormat = CString("$$$/Dravon/ZoomPanel/ZoomStr=^0%");
    mZoomFormat.ConvertYarlet();
    mBackground = CIconSet("ZoomBack.png");

    CRectL const frame = GetZoomFrame();
    int const lowered = mInScrollGap ? 1 : 0;
    CIconButton* decrease = nullptr;
    // The destructor does not run for an object whose constructor throws, so a failure on the
    // second button deletes the first here. If the first one fails, decrease is still null and the
    // delete does nothing.
    try {
        decrease = new CIconButton(*this, CRectL(frame.left, frame.top, frame.left + kButtonWidth, frame.bottom), 0,
                                   kBind_Fixed | kBind_Bottom | kBind_Left, kZoomPanel_DecButton,
                                   CIconSet("ZoomMinus.png"), CPointL(2, lowered), kButtonStyle_None, kPushButton,
                                   kButtonOff);
        new CIconButton(*this,
                        CRectL(frame.left + kButtonWidth, frame.top, frame.left + 2 * kButtonWidth, frame.bottom), 0,
                        kBind_Fixed | kBind_Bottom | kBind_Right, kZoomPanel_IncButton, CIconSet("ZoomPlus.png"),
                        CPointL(0, lowered), kButtonStyle_None, kPushButton, kButtonOff);
    } catch (...) {
        delete decrease;
        throw;
    }
}

// Looked up by id on each call, so the panel keeps no pointer that could outlive the button. An
// object of another type under that id gives null as well.
CIconButton* CZoomPanel::GetIncButton() const
{
    return dynamic_cast<CIconButton*>(FindChildPane(kZoomPanel_IncButton, true));
}

CIconButton* CZoomPanel::GetDecButton() const
{
    return dynamic_cast<CIconButton*>(FindChildPane(kZoomPanel_DecButton, true));
}

CRectL CZoomPanel::GetZoomFrame() const
{
    CRectL bounds;
    GetBounds(bounds);
    return bounds;
}

// For a panel 112 wide at the origin this is 38 to 112; the arrow covers 93 to 112, which leaves
// 38 to 93 for the text.
CRectL CZoomPanel::GetZoomRect() const
{
    CRectL rect = GetZoomFrame();
    rect.left += 2 * kButtonWidth;
    return rect;
}

CRectL CZoomPanel::GetPopupRect() const
{
    CRectL rect = GetZoomFrame();
    rect.left = rect.right - kArrowWidth;
    return rect;
}

CRectL CZoomPanel::GetButtonsRect() const
{
    CRectL const frame = GetZoomFrame();
    return CRectL(frame.left, frame.top, frame.left + 2 * kButtonWidth, frame.top + kButtonsHeight);
}

void CZoomPanel::SetZoom(double zoom)
{
    // Written so that not a number, on either side, counts as a change.
    if (!(zoom != mZoom))
        return;
    mZoom = zoom;
    if (IsVisible())
        InvalidateContent(CRegion(GetZoomRect()));
}

void CZoomPanel::SetZoomPopup(CMenu* menu)
{
    mZoomPopup = menu;
    if (IsVisible())
        InvalidateContent(CRegion(GetZoomRect()));
}

// Only the two bits in kBits count. With mPopupState 0x2, a state of 0x3 differs just in 0x1, so
// the call returns without a redraw.
void CZoomPanel::SetPopupState(CFlags<unsigned int> state, bool)
{
    constexpr unsigned int kBits = kPopupOpen | kPopupRollover;
    if (((state.Get() ^ mPopupState.Get()) & kBits) == 0)
        return;
    mPopupState.Set((mPopupState.Get() & ~kBits) | (state.Get() & kBits));
    if (IsVisible())
        InvalidateContent(CRegion(GetPopupRect()));
}

void CZoomPanel::HandlePopupRollover(CMouseState const&)
{
    SetPopupState(mPopupState.Get() & ~kPopupRollover, true);
}

void CZoomPanel::MouseLeave() { SetPopupState(mPopupState.Get() & ~kPopupRollover, true); }

CBrush CZoomPanel::GetEraser(CPointL* origin) const
{
    if (origin)
        *origin = CPointL(0, 0);
    return CDrawTools::Get(true)->Brush_WindowFace();
}

// Works on a copy, so mZoomFormat keeps its ^0 for the next call. A zoom of 0.3333 becomes 33.33,
// is rounded to 33.3 and, with the default format, reads 33.3%.
CString CZoomPanel::GetZoomText() const
{
    CString text(mZoomFormat);
    text.ReplaceHatParam(0, FloatToLocalizedString(mZoom * 100.0, 1, false));
    return text;
}

void CZoomPanel::Draw(CViewState const& state)
{
    CRectL const zr = GetZoomRect();
    CRectL const br = GetButtonsRect();
    CRegion const& update = state.GetDrawArea();
    CString const text = GetZoomText();

    // The background behind the buttons is painted only if the update area reaches them, and is
    // clipped to the overlap.
    if (Meets(update, br))
        PaintBehind(CViewState(state, CRegion(update, CRegion(br), &CRegion::IntersectF)));
    CSystemPort* const port = state.GetPort();
    CDrawTools* const tools = CDrawTools::Get(true);
    if (port == nullptr || tools == nullptr)
        return;
    // The face goes down before the text, so old digits do not show through the new ones.
    port->FillRect(CRectL(zr.left, zr.top, zr.right - kArrowWidth, zr.bottom), tools->Brush_3DFace());

    CRectL const arrow(zr.right - kArrowWidth, zr.top, zr.right, zr.bottom);
    bool const looksEnabled = IsAble() && IsActive();
    if (Meets(update, arrow)) {
        PaintBehind(CViewState(state, CRegion(update, CRegion(arrow), &CRegion::IntersectF)));
        CWidgetSkin skin(this, state.GetDrawBounds(), port);
        skin.DrawPopDownWithFrame(zr, kArrowWidth, (mPopupState.Get() & kPopupOpen) != 0, looksEnabled, false);
    }

    // Saved before SetPen so that the pen change does not outlast this call. The disabled colour
    // comes from the flag and not the pen, so the pen is set only when the panel looks enabled.
    CSaveGraphicsPort const save(port);
    CFont const font = tools->Font_UISmall();
    unsigned int flags = kTextDisabled;
    if (looksEnabled) {
        port->SetPen(tools->Pen_3DTextNormal(), false, 1.0f);
        flags = kTextEnabled;
    }
    CRectL const frame = CEditString::DefaultFrameSize();
    CRectL const box(zr.left + frame.left, zr.top + frame.top, zr.right - kArrowWidth - frame.right,
                     zr.bottom - frame.bottom);
    port->DrawString(text, box, font, kAlign_Center, kAlign_Center, flags);
}

void CZoomPanel::Click(CMouseClick const& click)
{
    if (mZoomPopup == nullptr || !IsActive() || !IsAble())
        return;
    CRectL const zr = GetZoomRect();
    int const x = static_cast<int>(click.Location().x);
    int const y = static_cast<int>(click.Location().y);
    // Right and bottom are exclusive: with a zoom part from 38 to 112, x = 111 opens the menu and
    // 112 does not. Clicks on the text count as well as clicks on the arrow.
    if (x < zr.left || x >= zr.right || y < zr.top || y >= zr.bottom)
        return;
    if (mZoomPopup->BeforeClosed(click.When()))
        return;
    CRectL bounds;
    GetBounds(bounds);
    CPointD corner(zr.right, bounds.top);
    LocalToGlobal(corner);
    CMouseClick copy(click);
    copy.SetWhere(corner);

    // The earlier state returns once Popup does, less the rollover bit: 0x4 becomes 0x6 while the
    // menu is open and 0x0 afterwards.
    CFlags<unsigned int> const old = mPopupState;
    SetPopupState(old.Get() | kPopupOpen, true);
    mZoomPopup->Popup(this, copy, 0.0, 0.0, nullptr);
    SetPopupState(old.Get() & ~kPopupRollover, true);
}

CPointL CZoomPanel::GetMinSize() const
{
    return CPointL(DefaultWidth(mInScrollGap), DefaultHeight(mInScrollGap));
}

int CZoomPanel::DefaultWidth(bool inScrollGap) { return inScrollGap ? gDefaultWidth : gDefaultWidth + 1; }

int CZoomPanel::DefaultHeight(bool inScrollGap)
{
    return inScrollGap ? CScrollBar::DefaultThickness() : kDefaultHeight;
}

// Existing panels keep their bounds, but their GetMinSize follows the new value at once, and so
// does the default width of the combo built on this panel.
void CZoomPanel::SetDefaultWidth(int width) { gDefaultWidth = width; }

} // namespace Dravon
