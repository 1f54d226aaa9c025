#include "plugin_ui/PStaticView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/CImagrixFilter.h"
#include "pixels/CMemoryPixmap.h"
#include "plugin_ui/PDialog.h"
#include "plugin_ui/PPreviewPane.h"

namespace Project {
namespace {

Dravon::CPaneBuilder<PStaticView> gBuilder("PStaticView");

// The canvas's image mode: three planes of red, green and blue.
constexpr int kModeRGB = 3;

// The steep flag for the walk of one line, cleared again when the walk
// ends: outside a line the pixel calls take their coordinates as given.
class SteepWalk {
public:
    SteepWalk(bool& flag, bool steep)
        : mFlag(flag)
    {
        mFlag = steep;
    }
    ~SteepWalk() { mFlag = false; }
    SteepWalk(SteepWalk const&) = delete;
    SteepWalk& operator=(SteepWalk const&) = delete;

private:
    bool& mFlag;
};

} // namespace

PStaticView::PStaticView(Dravon::CView& parent, Dravon::CExpressView& view)
    : CFramePane(parent, view)
{
}

PStaticView::PStaticView(Dravon::CView& parent, Dravon::CRectL const& frame, Dravon::CObjID id)
    : CFramePane(parent, frame, Dravon::CRectL(), 0, 0, id, Dravon::kFrameEmpty)
{
}

PStaticView::~PStaticView() = default;

Dravon::CPaneBuilder<PStaticView>* PStaticView::GetBuilder() { return &gBuilder; }

void PStaticView::SetStaticViewCallbacks(PaintCallback paint, ClickCallback click, void* data)
{
    mPaint = paint;
    mClick = click;
    mClientData = data;
}

void PStaticView::PaintContent(Dravon::CViewState const& state)
{
    if (mPaint != nullptr)
        mPaint(mClientData, state);
}

void PStaticView::Click(Dravon::CMouseClick const& click)
{
    if (mClick != nullptr)
        mClick(mClientData, click);
}

PPreviewPane* PStaticView::GetPreviewPane() const
{
    return dynamic_cast<PPreviewPane*>(FindChildPane(kDialog_PreviewPane, true));
}

// Drawing ----------------------------------------------------------------------

void PStaticView::BeginOffscreenDrawing()
{
    Dravon::CRectL bounds;
    GetBounds(bounds);
    LogicalToDevice(bounds);
    int const width = std::max(bounds.Width(), 0);
    int const height = std::max(bounds.Height(), 0);

    mCanvas.reset();
    mCanvasPixels.SetEmpty();
    std::fill(std::begin(mPlanes), std::end(mPlanes), nullptr);
    mClipLeft = mClipRight = mClipTop = mClipBottom = mRowBytes = 0;

    mCanvas = std::make_unique<Dravon::CMemoryPixmap>(8, width, height, 3, 4, 0u);
    if (mCanvas->GetWidth() != width || mCanvas->GetHeight() != height || width == 0 || height == 0)
        return;
    mCanvas->Pixels(mCanvasPixels);
    mClipRight = width;
    mClipBottom = height;
    mRowBytes = mCanvasPixels.GetRowBytes();
    for (int plane = 0; plane < 3; ++plane) {
        mPlanes[plane] = mCanvasPixels.GetPtr(plane);
        for (int row = 0; row < height; ++row)
            std::memset(mPlanes[plane] + std::ptrdiff_t(row) * mRowBytes, 255, std::size_t(width));
    }
}

void PStaticView::EndOffscreenDrawing()
{
    Dravon::CRectL bounds;
    GetBounds(bounds);
    std::fill(std::begin(mPlanes), std::end(mPlanes), nullptr);
    Dravon::CImagrixFilter* const filter = Dravon::CImagrixFilter::Get();
    if (filter != nullptr && mCanvas != nullptr && GetPort() != nullptr)
        filter->DisplayModePixmap(*mCanvas, bounds, *GetPort(), 0, 0, false, kModeRGB);
}

void PStaticView::ZMoveTo(int x, int y)
{
    LogicalToDevice(x);
    LogicalToDevice(y);
    mPenX = x;
    mPenY = y;
}

void PStaticView::Darken(std::int64_t x, std::int64_t y, float coverage)
{
    if (mPlanes[0] == nullptr)
        return;
    std::int64_t const row = mSteep ? x : y;
    std::int64_t const column = mSteep ? y : x;
    if (row < mClipTop || row >= mClipBottom || column < mClipLeft || column >= mClipRight)
        return;
    // A coverage out of [0, 1] (or NaN) would take the sample out of its
    // range.
    float const c = coverage > 0 ? std::min(coverage, 1.0f) : 0.0f;
    std::ptrdiff_t const at = std::ptrdiff_t(row) * mRowBytes + std::ptrdiff_t(column);
    for (unsigned char* const plane : mPlanes) {
        float const v = plane[at];
        plane[at] = static_cast<unsigned char>(v - v * c);
    }
}

void PStaticView::Blacken(std::int64_t x, std::int64_t y) { Darken(x, y, 1.0f); }

void PStaticView::SetPixel(int x, int y, float coverage) { Darken(x, y, coverage); }

void PStaticView::SetPixelClipped(int x, int y, float coverage)
{
    if (x >= mClipLeft && x < mClipRight && y >= mClipTop && y < mClipBottom)
        Darken(x, y, coverage);
}

// The line is walked along its major axis (x, or y for a steep line, whose
// coordinates are then exchanged throughout), one step a pixel; an error
// term says when the minor coordinate follows. At each step the pixel on
// the walk and its two neighbours across it are darkened by how near their
// centres lie to the ideal line. Only the steps whose major coordinate lies
// on the canvas are walked, so a long line costs no more than the canvas's
// size; the walk starts where the error term would stand there.
void PStaticView::ZLineTo(int x, int y)
{
    LogicalToDevice(x);
    LogicalToDevice(y);
    std::int64_t const x0 = mPenX;
    std::int64_t const y0 = mPenY;
    std::int64_t const x1 = x;
    std::int64_t const y1 = y;
    mSegment[0] = mPenX;
    mSegment[1] = mPenY;
    mSegment[2] = x;
    mSegment[3] = y;
    mPenX = x;
    mPenY = y;
    if (mPlanes[0] == nullptr)
        return;

    bool const steep = std::llabs(y1 - y0) > std::llabs(x1 - x0);
    SteepWalk const walk(mSteep, steep);
    std::int64_t const a0 = steep ? y0 : x0;
    std::int64_t const b0 = steep ? x0 : y0;
    std::int64_t const a1 = steep ? y1 : x1;
    std::int64_t const b1 = steep ? x1 : y1;
    std::int64_t const majorLow = steep ? mClipTop : mClipLeft;
    std::int64_t const majorLimit = steep ? mClipBottom : mClipRight;
    std::int64_t const minorLow = steep ? mClipLeft : mClipTop;
    std::int64_t const minorLimit = steep ? mClipRight : mClipBottom;

    // A line whose box (widened by the neighbours across it) misses the
    // canvas draws nothing.
    if (std::max(a0, a1) < majorLow || std::min(a0, a1) >= majorLimit || std::max(b0, b1) + 1 < minorLow
        || std::min(b0, b1) - 1 >= minorLimit)
        return;

    Blacken(a0, b0);
    Blacken(a1, b1);

    std::int64_t const deltaMajor = a1 - a0;
    std::int64_t const deltaMinor = b1 - b0;
    std::int64_t const n = std::llabs(deltaMajor);
    if (n == 0)
        return;
    int const majorStep = deltaMajor > 0 ? 1 : -1;
    int const minorStep = deltaMinor >= 0 ? 1 : -1;
    double const step = double(std::llabs(deltaMinor)) / double(n);
    double const length = std::hypot(double(deltaMajor), double(deltaMinor));
    double const normalMajor = -double(deltaMinor) / length;
    double const normalMinor = double(deltaMajor) / length;

    // The steps whose major coordinate lies on the canvas.
    std::int64_t first = 1;
    std::int64_t last = n;
    if (majorStep > 0) {
        first = std::max(first, majorLow - a0);
        last = std::min(last, majorLimit - 1 - a0);
    } else {
        first = std::max(first, a0 - (majorLimit - 1));
        last = std::min(last, a0 - majorLow);
    }
    if (first > last)
        return;

    std::int64_t const skipped = first - 1;
    double error = 0;
    std::int64_t minor = b0;
    if (skipped > 0) {
        double const travelled = double(skipped) * step;
        double const whole = std::floor(travelled);
        error = travelled - whole;
        minor = b0 + minorStep * std::int64_t(whole);
    }
    std::int64_t major = a0 + majorStep * skipped;
    for (std::int64_t i = first; i <= last; ++i) {
        major += majorStep;
        error += step;
        if (error >= 1) {
            error -= 1;
            minor += minorStep;
        }
        for (std::int64_t across = minor - 1; across <= minor + 1; ++across) {
            double const distance = double(major - a0) * normalMajor + double(across - b0) * normalMinor;
            float const coverage = float(1 - std::fabs(distance));
            if (coverage > 0)
                Darken(major, across, coverage);
        }
    }
}

} // namespace Project
