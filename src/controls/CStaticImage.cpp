/*
 * Shows one icon centred in a framed pane and works out how much room it needs. The builder turns
 * a layout into metrics and a pane, while an image made in code is given its frame directly.
 * Measuring, least size and drawing share one rounding helper and the interface font scale, so the
 * room and the picture grow together. The icon set is the only state added to the frame pane.
 */
#include "controls/CStaticImage.h"

#include <cstdint>

#include "controls/ControlScaling.h"

#include "core/CoordinateCast.h"
#include "graphics/CSystemPort.h"
#include "graphics/FontScale.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "views/CViewState.h"

namespace Dravon {
namespace {

CPaneBuilder<CStaticImage> gBuilder("CStaticImage");

constexpr int kDefaultInterior = 32;

// A size times the scale, truncated; sizes beyond the integers saturate.
int Scaled(double size, double scale) { return LayoutSum(TruncToInt32(size * scale + 0.5), 0); }

} // namespace

CPaneBuilder<CStaticImage>* CStaticImage::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CStaticImage>::Build(CView& parent, CExpressView& view) { return new CStaticImage(parent, view); }

// A width or height given by the layout is scaled just like a derived one. With bands of 2 on each
// side and no width given, 32 + 2 + 2 makes 36, and a scale of 1.25 stores 45.
void CPaneBuilder<CStaticImage>::Measure(CContext& context, CExpressView& view)
{
    // The bands: per side the wider of the layout's frame size and the
    // style's frame.
    CRectL const bands = CFramePane::BandWidths(LyxaFrameStyle(view, kFrameEmpty), LyxaFrameSize(view, CRectL()));
    int width = view.GetMetric(CExpressView::kWidth);
    int height = view.GetMetric(CExpressView::kHeight);
    if (!CExpressView::IsDefined(width))
        width = LayoutSum(LyxaInteriorWidth(view, kDefaultInterior), bands.left, bands.right);
    if (!CExpressView::IsDefined(height))
        height = LayoutSum(LyxaInteriorHeight(view, kDefaultInterior), bands.top, bands.bottom);
    double const scale = GetUIScaleForFont((LyxaViewOptions(view, 0, 0, 0).Get() & CView::kView_NoScaleUIForFont) != 0);
    view.SetMetric(CExpressView::kWidth, Scaled(width, scale));
    view.SetMetric(CExpressView::kHeight, Scaled(height, scale));
    // The frame pane's measure gives the open margins the bands.
    CPaneBuilder<CFramePane>::Measure(context, view);
}

CStaticImage::CStaticImage(CView& parent, CExpressView& view)
    : CFramePane(parent, view)
    , mIcon(LyxaIconSet(view))
{
}

CStaticImage::CStaticImage(CView& parent, CRectL const& frame, CRectL const& frameSize, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, CIconSet const& icon, EFrameStyle style)
    : CFramePane(parent, frame, frameSize, options, binding, id, style)
    , mIcon(icon)
{
    ScaleOnlyUnderAScalingParent(parent, *this);
}

CStaticImage::~CStaticImage() = default;

void CStaticImage::SetIcon(CIconSet const& icon, bool)
{
    mIcon = icon;
    // No size needs dropping here, because GetMinSize reads the icon set again at each call.
    InvalidateContent();
}

double CStaticImage::GetScale() const { return GetUIScaleForFont(NoScaleUIForFont()); }

CPointL CStaticImage::GetMinSize() const
{
    CRectL const delta = GetInteriorDelta();
    double const scale = GetScale();
    // Icon and bands are added as doubles, so the sum cannot overflow an int, and it is rounded
    // only once: 30 + 2 + 1 at 1.5 is 49.5, which the added half brings to 50.
    return CPointL(Scaled(double(mIcon.Width()) + delta.left + delta.right, scale),
                   Scaled(double(mIcon.Height()) + delta.top + delta.bottom, scale));
}

void CStaticImage::DrawInterior(CViewState const& state)
{
    PaintBehind(state);
    CSystemPort* const port = GetPort();
    if (port == nullptr)
        return;
    CRectL interior;
    GetInterior(interior, kInterior_FrameInterior);
    CIcon const icon = mIcon.State(IsAble(), IsActive(), false, false);
    double const scale = GetScale();
    int const width = Scaled(icon.Width(), scale);
    int const height = Scaled(icon.Height(), scale);
    // Half the free space, toward zero, on each axis.
    int const left = LayoutSum(interior.left, (std::int64_t(interior.right) - interior.left - width) / 2);
    // The difference is taken in 64 bits so that extreme edges cannot overflow. In an interior
    // from 0 to 40 a picture 32 high starts at 4; in one from 0 to 20 a picture 25 high gives -5 /
    // 2, thus -2, and ends at 23.
    int const top = LayoutSum(interior.top, (std::int64_t(interior.bottom) - interior.top - height) / 2);
    port->Plot(icon, CRectL(left, top, LayoutSum(left, width), LayoutSum(top, height)));
}

} // namespace Dravon
