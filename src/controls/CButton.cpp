/*
 * Paints a button whose whole face is a style graphic that the button owns. Each constructor grows
 * the requested frame by the style's cushion and passes the new graphic to Adopt. Draw hands the
 * graphic the button's current state, value and face just before painting it, and keeps the
 * resulting interior in mInterior. mFocused, kept by the two Bullseye methods, decides both the
 * focused look and whether the space bar presses the button.
 */
#include "controls/CButton.h"

#include <cstdint>

#include "core/CoordinateCast.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CViewState.h"
#include "windows/CKeyboardMessage.h"
#include "windows/EventIDs.h"

namespace Dravon {

namespace {

CPaneBuilder<CButton> gBuilder("CButton");

// The space bar's key code.
constexpr unsigned int kSpaceKey = 49;
// Both interior sides in Measure, and the whole minimum size, when there is no graphic.
constexpr int kNoGraphicSide = 16;

// As the factory for Build and Measure, this leaves a button without a registered style with a
// null graphic, which the methods below test for.
CButtonGraphic* MakeNoGraphic() { return nullptr; }

// Adds in 64 bits, so that three large ints cannot overflow before SaturateToInt32 clamps the sum.
std::int64_t Side(int a, int b, int c) { return std::int64_t(a) + b + c; }

} // namespace

CPaneBuilder<CButton>* CButton::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CButton>::Build(CView& parent, CExpressView& view)
{
    return new CButton(parent, view, &MakeNoGraphic);
}

void CPaneBuilder<CButton>::Measure(CContext& context, CExpressView& view)
{
    bool const widthSet = CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth));
    bool const heightSet = CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight));
    // The graphic is made only to be measured and is freed at the end of this block; a layout with
    // both sizes set skips the cost.
    if (!widthSet || !heightSet) {
        std::unique_ptr<CButtonGraphic> const graphic(CButtonGraphic::MakeStyle(view, &MakeNoGraphic));
        CRectL const outset = graphic ? graphic->Outset() : CRectL();
        int const interiorWidth = graphic ? graphic->DefaultInteriorWidth() : kNoGraphicSide;
        int const interiorHeight = graphic ? graphic->DefaultInteriorHeight() : kNoGraphicSide;
        // An interior of 40 with an outset of 3 on the left and right gives a width of 46.
        if (!widthSet)
            view.SetMetric(CExpressView::kWidth,
                           SaturateToInt32(Side(LyxaInteriorWidth(view, interiorWidth), outset.left, outset.right)));
        if (!heightSet)
            view.SetMetric(CExpressView::kHeight,
                           SaturateToInt32(Side(LyxaInteriorHeight(view, interiorHeight), outset.top, outset.bottom)));
    }
    // Runs last, so that the base measure finds both sizes defined.
    CPaneBuilder<CCustomButton>::Measure(context, view);
}

// Left and top move out by subtraction, right and bottom by addition: (10, 10, 50, 30) with a
// cushion of 2 on each side becomes (8, 8, 52, 32). Sums past the int range are clamped.
CRectL CButton::Grown(CRectL const& frame, CRectL const& cushion)
{
    return CRectL(SaturateToInt32(std::int64_t(frame.left) - cushion.left),
                  SaturateToInt32(std::int64_t(frame.top) - cushion.top),
                  SaturateToInt32(std::int64_t(frame.right) + cushion.right),
                  SaturateToInt32(std::int64_t(frame.bottom) + cushion.bottom));
}

// The base class needs the final frame before any graphic exists, so the cushion comes from a
// static query on the style.
CButton::CButton(CView& parent, CExpressView& view, CButtonGraphicFactory factory)
    : CCustomButton(parent, view, Grown(LyxaFrame(view, &parent), CButtonGraphic::StyleCushion(view, factory)),
                    LyxaViewOptions(view, 0, 0, 0), LyxaViewBinding(view, 0, 0, 0), LyxaViewID(view, CObjID()),
                    LyxaButtonKind(view, kPushButton), LyxaButtonValue(view, kButtonOff))
    , mStyle(LyxaButtonStyle(view, kButtonStyle_Default))
{
    Adopt(CButtonGraphic::MakeStyle(view, factory));
    if (mGraphic)
        mGraphic->SetShiftButtonOnClick(LyxaShiftButtonOnClick(view, true));
}

CButton::CButton(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
                 CFlags<unsigned int> binding, CObjID id, EButtonStyle style, EButtonKind kind, EButtonValue value)
    : CCustomButton(parent, view, Grown(frame, CButtonGraphic::StyleCushion(style)), options, binding, id, kind,
                    value)
    , mStyle(style)
{
    Adopt(CButtonGraphic::MakeStyle(style));
    if (mGraphic)
        mGraphic->SetShiftButtonOnClick(LyxaShiftButtonOnClick(view, true));
}

// There is no layout to read here, so the graphic keeps its own shift-on-click setting.
CButton::CButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, EButtonStyle style, EButtonKind kind, EButtonValue value)
    : CCustomButton(parent, Grown(frame, CButtonGraphic::StyleCushion(style)), options, binding, id, kind, value)
    , mStyle(style)
{
    Adopt(CButtonGraphic::MakeStyle(style));
}

CButton::~CButton() = default;

// Takes ownership, deleting any earlier graphic. Null is allowed and leaves the button without a
// face.
void CButton::Adopt(CButtonGraphic* graphic)
{
    mGraphic.reset(graphic);
    if (mGraphic)
        mGraphic->SetView(this);
}

CPointL CButton::GetMinSize() const
{
    if (!mGraphic)
        return CPointL(kNoGraphicSide, kNoGraphicSide);
    return mGraphic->SizeAround(mGraphic->DefaultInteriorWidth(), mGraphic->DefaultInteriorHeight());
}

void CButton::Draw(CViewState const& state)
{
    if (!mGraphic) {
        PaintBehind(state);
        return;
    }
    CRectL bounds;
    GetBounds(bounds);
    CRectL const face = mGraphic->FaceIn(bounds);
    if (face.IsEmpty()) {
        PaintBehind(state);
        return;
    }
    EButtonValue value;
    CFlags<unsigned int> flags;
    GetState(value, flags);
    // A button whose value is on looks pressed even when no mouse button is down.
    mGraphic->SetState(IsAble(), IsActive(), (flags.Get() & kPressed) != 0 || value == kButtonOn,
                       (flags.Get() & kRollover) != 0, mFocused);
    mGraphic->SetValue(GetValue());
    mGraphic->SetBounds(face);
    // Read after the state, value and bounds are set, so that mInterior belongs to this paint.
    mGraphic->GetInterior(mInterior);

    CRegion const& update = state.GetDrawArea();
    // A transparent graphic lets the background show through the face, so all of it is painted;
    // otherwise only the part of the update outside the face needs it.
    if (mGraphic->TransparentButton()) {
        PaintBehind(state);
    } else {
        CRegion const outside(update, CRegion(face), &CRegion::DifferenceF);
        if (!outside.IsEmpty())
            PaintBehind(CViewState(state, outside));
    }
    if (CSystemPort* const port = state.GetPort())
        port->DrawGraphic(*mGraphic);
    DrawInterior(update, mInterior);
}

void CButton::DrawInterior(CRegion const&, CRectL const&) {}

bool CButton::HandleKeyboard(CKeyboardMessage const& message)
{
    // SimulatePress stands last, so it runs only for a space key-down with the focus. When it
    // refuses, the key goes on to CView.
    if (mFocused && message.ID() == kMsg_KeyDown && message.Key().KeyCode() == kSpaceKey && SimulatePress())
        return true;
    return CView::HandleKeyboard(message);
}

void CButton::DestructPane()
{
    // The graphic is still there while the base class tears down.
    CCustomButton::DestructPane();
    mGraphic.reset();
}

void CButton::Bullseye_Activate()
{
    CCustomButton::Bullseye_Activate();
    if (!mFocused) {
        mFocused = true;
        InvalidatePane();
    }
}

void CButton::Bullseye_Deactivate()
{
    CCustomButton::Bullseye_Deactivate();
    if (mFocused) {
        mFocused = false;
        InvalidatePane();
    }
}

} // namespace Dravon
