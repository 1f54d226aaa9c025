/*
 * Draws a button whose face is a centred icon and measures it at the interface's font scale.
 * DrawInterior picks the normal or the dark icon set, CentreOf turns the interior and the icon
 * offset into a point, and PlotCentred chooses the picture for the button's state and plots it
 * there. The setters only store a value and invalidate the content, so a change shows at the next
 * draw. Measuring, minimum size and plotting share one rounding helper, which keeps their sizes in
 * step.
 */
#include "controls/CIconButton.h"

#include <cstdint>

#include "controls/ControlScaling.h"
#include "core/CProcess.h"
#include "core/CoordinateCast.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "graphics/FontScale.h"
#include "views/CContext.h"
#include "views/CViewState.h"

namespace Dravon {
namespace {

// Below this brightness the interface counts as dark.
constexpr double kDarkBrightness = 0.47;

CPaneBuilder<CIconButton> gBuilder("CIconButton");

// Saturates instead of overflowing for sizes a layout makes huge.
int Scaled(double size, double scale) { return SaturateToInt32(static_cast<std::int64_t>(size * scale + 0.5)); }

// A key that yields no set leaves a set of width 0, which GetBestIconSet takes to mean that there
// is no dark icon.
CIconSet DarkIcon(CExpressView const& view)
{
    CIconSet icon;
    view.Find_CIconSet("icon_dbg", icon);
    return icon;
}

} // namespace

CPaneBuilder<CIconButton>* CIconButton::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CIconButton>::Build(CView& parent, CExpressView& view) { return new CIconButton(parent, view); }

void CPaneBuilder<CIconButton>::Measure(CContext& context, CExpressView& view)
{
    // The button's own measure must come first, because ScaleMeasure multiplies whatever lengths
    // it finds in the view.
    CPaneBuilder<CButton>::Measure(context, view);
    ScaleMeasure(view);
}

void CPaneBuilder<CIconButton>::ScaleMeasure(CExpressView& view)
{
    double const scale = GetUIScaleForFont((LyxaViewOptions(view, 0, 0, 0).Get() & CView::kView_NoScaleUIForFont) != 0);
    for (auto const metric : {CExpressView::kWidth, CExpressView::kHeight}) {
        // An undefined metric is left alone; scaling its marker value would turn it into a real
        // length.
        int const size = view.GetMetric(metric);
        if (CExpressView::IsDefined(size))
            view.SetMetric(metric, Scaled(size, scale));
    }
}

CIconButton::CIconButton(CView& parent, CExpressView& view)
    : CButton(parent, view)
    , mIcon(LyxaIconSet(view))
    , mIconDBG(DarkIcon(view))
    , mIconOffset(LyxaIconOffset(view, CPointL(0, 0)))
{
}

CIconButton::CIconButton(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, CIconSet const& icon, CPointL const& offset,
                         EButtonStyle style, EButtonKind kind, EButtonValue value)
    : CButton(parent, view, frame, options, binding, id, style, kind, value)
    , mIcon(icon)
    , mIconDBG(DarkIcon(view))
    , mIconOffset(offset)
{
}

CIconButton::CIconButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, CIconSet const& icon, CPointL const& offset,
                         EButtonStyle style, EButtonKind kind, EButtonValue value)
    : CButton(parent, frame, options, binding, id, style, kind, value)
    , mIcon(icon)
    , mIconOffset(offset)
{
    // There is no layout here to read a dark icon from, so mIconDBG stays default-constructed
    // until SetIconDBG is called.
    ScaleOnlyUnderAScalingParent(parent, *this);
}

void CIconButton::SetIcon(CIconSet const& icon, bool)
{
    mIcon = icon;
    InvalidateContent();
}

void CIconButton::SetIconDBG(CIconSet const& icon, bool)
{
    mIconDBG = icon;
    InvalidateContent();
}

void CIconButton::SetIconOffset(CPointL const& offset, bool)
{
    mIconOffset = offset;
    InvalidateContent();
}

// Asked again at each draw, so a change of brightness needs no stored state. The comparison is
// strict: a brightness of exactly 0.47 still gives the normal icon, as does a missing process
// object. The result refers to a member, so a later SetIcon or SetIconDBG changes what the caller
// holds.
CIconSet const& CIconButton::GetBestIconSet() const
{
    CProcess const* const process = CProcess::Get();
    if (mIconDBG.Width() != 0 && process != nullptr && process->GetBrightness() < kDarkBrightness)
        return mIconDBG;
    return mIcon;
}

double CIconButton::GetScale() const
{
    return GetUIScaleForFont(NoScaleUIForFont());
}

CPointL CIconButton::GetMinSize() const
{
    double const scale = GetScale();
    // Measured from mIcon even while the dark set is showing, so the minimum size does not change
    // with brightness. A 16-unit icon at scale 1.25 takes 20 units before the graphic adds its
    // own.
    int const width = Scaled(mIcon.Width(), scale);
    int const height = Scaled(mIcon.Height(), scale);
    CButtonGraphic const* const graphic = GetGraphic();
    return graphic ? graphic->SizeAround(width, height) : CPointL(width, height);
}

void CIconButton::DrawInterior(CRegion const&, CRectL const& interior)
{
    PlotCentred(GetBestIconSet(), CentreOf(interior, mIconOffset));
}

CPointL CIconButton::CentreOf(CRectL const& rect, CPointL const& offset)
{
    // The sides are subtracted as doubles because the difference of two extreme ints could
    // overflow. With left 10, right 25 and an offset of 3, the middle 17.5 is cut to 17 and the
    // result is 20.
    return CPointL(LayoutSum(TruncToInt32(rect.left + (double(rect.right) - rect.left) * 0.5), offset.x),
                   LayoutSum(TruncToInt32(rect.top + (double(rect.bottom) - rect.top) * 0.5), offset.y));
}

void CIconButton::PlotCentred(CIconSet const& set, CPointL const& centre)
{
    // The drawing context is used only when it exists and drawing is not buffered; otherwise the
    // picture goes to the view's own port.
    CSystemPort* const port = BufferedDrawing() || GetContext() == nullptr ? GetPort() : GetContext();
    if (port == nullptr)
        return;
    EButtonValue value;
    CFlags<unsigned int> flags;
    GetState(value, flags);
    CIcon const icon =
        set.State(IsAble(), IsActive(), (flags.Get() & kPressed) != 0, value == kButtonOn || (flags.Get() & kRollover) != 0);
    double const scale = GetScale();
    int const width = Scaled(icon.Width(), scale);
    int const height = Scaled(icon.Height(), scale);
    // Half the width is an integer division, so an odd size puts the spare unit on the right:
    // centre 17 and width 15 span 10 to 25. The 64-bit operand lets LayoutSum do the addition
    // without int overflow.
    int const left = LayoutSum(centre.x, -std::int64_t(width / 2));
    int const top = LayoutSum(centre.y, -std::int64_t(height / 2));

    // Must be constructed before the clip region is replaced and must live until the plot is done,
    // so that it brackets the change to the port.
    CSaveGraphicsPort const save(port);
    CRegion visible;
    GetVisibleView(visible);
    port->SetClipRegion(visible);
    port->Plot(icon, CRectL(left, top, LayoutSum(left, width), LayoutSum(top, height)));
}

} // namespace Dravon
