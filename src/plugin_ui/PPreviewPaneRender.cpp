// The preview pane's render: where the proxy lies in the image, filling it
// through the host, filtering the part within the filter rectangle and
// blending the filtered samples into it.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "controls/CZoomPanel.h"
#include "core/CoordinateCast.h"
#include "core/NumericUtilities.h"
#include "graphics/CDrawTools.h"
#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "host/CImagrixFilter.h"
#include "host/PFilter.h"
#include "plugin_ui/PDialog.h"
#include "plugin_ui/PPreviewPane.h"
#include "plugin_ui/PreviewGeometry.h"
#include "views/CViewState.h"

namespace Project {

using namespace preview;

namespace {

// The most planes a proxy pixel holds; a record that says more is not
// shown.
constexpr int kMostPlanes = 64;
// A band of host rows asked for at once while magnifying: about this many
// bytes.
constexpr std::int64_t kBandBytes = 1 << 20;

// Null when there is no current filter or it is not a PFilter, so callers test the result before
// using it.
PFilter* CurrentFilter() { return dynamic_cast<PFilter*>(Dravon::CImagrixFilter::Get()); }

// Whether a host buffer of rows can hold the rectangle's pixels of
// `samples` samples of `bytes` bytes.
bool HostRowsFit(void const* data, std::int32_t rowBytes, VRect const& rect, int samples, int bytes)
{
    // The product is taken in 64 bits so that a wide rectangle cannot wrap round to a small
    // number. 100 pixels of 4 samples of 2 bytes need rows of 800 bytes; a negative row length
    // fails too.
    return data != nullptr && !IsEmpty(rect) && samples >= 1
        && std::int64_t(rowBytes) >= std::int64_t(Width(rect)) * samples * bytes;
}

// Blends `pixels` pixels of `planes` samples by one opacity each.
void BlendPixels(void* proxy, void const* filtered, std::uint8_t const* mask, int pixels, int planes, int bytes)
{
    // Sample sizes other than 1 and 2 bytes are taken as 32-bit float, so a caller must not come
    // here with another size.
    switch (bytes) {
    case 1:
        BlendMaskedRow8(static_cast<std::uint8_t*>(proxy), static_cast<std::uint8_t const*>(filtered), mask, pixels,
                        planes);
        break;
    case 2:
        BlendMaskedRow16(static_cast<std::uint16_t*>(proxy), static_cast<std::uint16_t const*>(filtered), mask,
                         pixels, planes);
        break;
    default:
        BlendMaskedRow32(static_cast<float*>(proxy), static_cast<float const*>(filtered), mask, pixels, planes);
        break;
    }
}

// The image pixels under [from, to) of the view on one axis (logical
// units, the image's first pixel at `origin`, `perUnit` image pixels to a
// unit): from the pixel under `from` to the one under the last unit, whole
// pixels where an edge falls inside one, within [0, limit) and in whole
// steps. The first pixel is taken where its edge lies on a whole unit.
struct Span {
    // Half open: `first` is in the span and `last` is the pixel after it. SpanUnder keeps last >=
    // first, and equal values mean that nothing is in view.
    std::int32_t first;
    std::int32_t last;
};
// A whole number of pixels, however far off the image.
std::int64_t Whole(double pixels) { return std::isnan(pixels) ? 0 : std::int64_t(std::clamp(pixels, -1e15, 1e15)); }

// `align` and `step` must be at least 1, as both are divided by. A view wholly off the image gives
// an empty span at 0 or at `limit`.
Span SpanUnder(std::int64_t from, std::int64_t to, std::int64_t origin, double perUnit, std::int32_t align,
               std::int32_t step, std::int32_t limit)
{
    // Rounding outwards, down here and up for the end, brings in the pixels that the view's edges
    // cut through.
    std::int64_t first = Whole(std::floor(double(from - origin) * perUnit));
    std::int64_t last = Whole(std::ceil(double(to - origin) * perUnit));
    // The double remainder rounds down for negative values as well, where % alone would round
    // towards zero: -3 with align 4 leaves 1 and becomes -4. Clamping comes after that, so a view
    // starting left of the image begins at 0.
    first = std::clamp<std::int64_t>(first - (first % align + align) % align, 0, std::max(limit, 0));
    last = std::clamp<std::int64_t>(last, first, std::max(limit, 0));
    // Drops a last step that is not full, counted from `first`: 8 to 21 in steps of 4 becomes 8 to
    // 20.
    last = first + (last - first) / step * step;
    return {std::int32_t(first), std::int32_t(last)};
}

// `value` is a multiple of `step`.
bool OnStep(std::int32_t value, std::int32_t step) { return value - FloorDiv(value, step) * step == 0; }

} // namespace

// Drawing -------------------------------------------------------------------------

void PPreviewPane::DrawBounds(Dravon::CViewState const& state)
{
    // Picks the rectangles for the draw and brackets DrawPreviewImage with the zoom panel's
    // progress state and, if asked for, a clip to the view. Without a port nothing is touched.
    Dravon::CSystemPort* const port = state.GetPort();
    if (port == nullptr)
        return;
    Dravon::CRectL view;
    GetView(view);
    // A cancelled dialog gets a plain background and returns before DrawPreviewImage, so no pixels
    // are asked of the host any more.
    if (mDialog != nullptr && mDialog->IsCancelled()) {
        Dravon::CSaveGraphicsPort const save(port);
        port->SetClipRegion(Dravon::CRegion(view));
        port->EraseRect(view, Dravon::CDrawTools::Get(true)->Brush_3DContent());
        return;
    }
    Dravon::CRectL draw = state.GetDrawBounds();
    Dravon::CRectL content;
    GetBounds(content);
    if (sPreviewOff)
        content = view;
    Dravon::CPointL origin;
    Dravon::CRegion clip;
    // The origin and clip read here are put back at the end under the same condition; the two
    // blocks must stay paired, or the port would keep the view's clip. The draw area grows to the
    // whole view meanwhile.
    if (mClipToView) {
        port->GetOriginAndClip(origin, clip);
        port->SetClipRegion(Dravon::CRegion(view));
        draw = view;
    }
    Dravon::CZoomPanel* const panel = mDialog != nullptr ? mDialog->GetZoomPanel() : nullptr;
    if (panel != nullptr) {
        panel->SetInProgress(true);
        panel->RedrawPane(true);
    }
    // The result is not looked at, so the panel leaves its progress state whichever way the image
    // draw returned.
    DrawPreviewImage(port, content, view, draw, GetZoom());
    if (panel != nullptr) {
        panel->SetInProgress(false);
        panel->RedrawPane(true);
    }
    if (mClipToView)
        port->SetOriginAndClip(origin, clip);
}

// Turns the view and zoom into mZoomState, mDisplayRect and mDisplayOrigin, then has DrawPreview
// fill, filter and show. False is returned only without a filter record, or when the hook says so;
// true does not mean that an image was drawn, as DrawPreview may have switched the preview off.
bool PPreviewPane::DrawPreviewImage(Dravon::CSystemPort* port, Dravon::CRectL const& content,
                                    Dravon::CRectL const& view, Dravon::CRectL const& draw, double zoom)
{
    if (sLowMemory) {
        WriteErrorText(port, view);
        return true;
    }
    // A hook replaces the whole render, and its answer becomes the result. It gets the content
    // bounds passed through LogicalToDevice, while the view and draw rectangles go on as they
    // came.
    if (mDrawHook != nullptr) {
        Dravon::CRectL device = content;
        LogicalToDevice(device);
        return mDrawHook(port, device, view, draw, zoom);
    }
    FilterRecord const* const record = sFilterRecord;
    if (record == nullptr)
        return false;
    // DrawPreview sizes the proxy from this rectangle, so it has to be set before that call.
    mVisibleRect = Rect {Narrow(view.top), Narrow(view.left), Narrow(view.bottom), Narrow(view.right)};
    double const s = GetBackingScaleFactor();
    std::int64_t height = 0;
    std::int64_t width = 0;
    if (sHostProxy) {
        std::int32_t const step = std::max<std::int32_t>(sProxyStep, 1);
        // One of magnification and step is 1 in each of the three cases here, so the rest of the
        // render either enlarges or reduces, but does not do both.
        mZoomState = {1, step};
        VRect const filter = Widen(record->filterRect);
        height = Height(filter) / step + 1;
        width = Width(filter) / step + 1;
    } else if (zoom >= 2) {
        // The fraction of the zoom is dropped: 2.7 magnifies 2 times.
        mZoomState = {Dravon::TruncToInt32(zoom), 1};
        height = Dravon::TruncToInt32(s * view.Height() / mZoomState.magnification + 1.0);
        width = Dravon::TruncToInt32(s * view.Width() / mZoomState.magnification + 1.0);
    } else {
        // Below 2 the zoom turns into a whole step between sampled pixels: 0.33 gives 1 / 0.33 =
        // 3.03 and so step 3, while 1.5 gives 0.67, which rounds to step 1. A zoom of zero or less
        // also shows 1:1.
        double const step = zoom > 0 ? Dravon::RoundF(1.0 / zoom) : 1.0;
        mZoomState = {1, std::max(Dravon::TruncToInt32(step), 1)};
        height = std::min<std::int64_t>(record->imageSize.v,
                                        Dravon::TruncToInt32(view.Height() * double(mZoomState.step) * s));
        width = std::min<std::int64_t>(record->imageSize.h,
                                       Dravon::TruncToInt32(view.Width() * double(mZoomState.step) * s));
    }
    // Image pixels to one logical unit. With step 3 on a screen of scale 1 that is 3; with
    // magnification 4 on a screen of scale 2 it is 1 / 4 * 2 = 0.5, each image pixel being 4
    // device pixels or 2 units wide.
    double const toImage = double(mZoomState.step) / mZoomState.magnification * s;
    // Tells DrawPreview that the display rectangle was placed from the view, so that making new
    // buffers does not move it back to the filter rectangle's centre.
    mPlacedUnderView = !sHostProxy;
    if (sHostProxy) {
        // The view's centre in image pixels.
        int const x = Dravon::TruncToInt32(((view.left + view.right) / 2 - content.left) * toImage);
        int const y = Dravon::TruncToInt32(((view.top + view.bottom) / 2 - content.top) * toImage);
        Centerrect(x, y, Clamp32(width), Clamp32(height), &mDisplayRect);
    } else {
        // The image pixels under the view, shown where they lie: a view
        // whose edge falls inside an image pixel shows the part of it in
        // sight, and every screen pixel the image pixel under it. On a
        // screen of whole scale factor the first pixel starts on a whole
        // logical unit.
        std::int32_t align = mZoomState.step;
        // Widens the alignment until it spans a whole number of logical units. At scale 2 with
        // magnification 3 the gcd is 1 and align becomes 2: two image pixels are 6 device pixels,
        // or 3 units. With magnification 4 the gcd is 2 and align stays 1, as one pixel already
        // covers 2 units.
        if (long const whole = std::lround(s); whole > 1 && std::abs(s - double(whole)) < 1e-9)
            align *= std::int32_t(whole / std::gcd(long(mZoomState.magnification), whole));
        Span const across = SpanUnder(view.left, view.right, content.left, toImage, align, mZoomState.step,
                                      record->imageSize.h);
        Span const down = SpanUnder(view.top, view.bottom, content.top, toImage, align, mZoomState.step,
                                    record->imageSize.v);
        mDisplayRect = VRect {down.first, across.first, down.last, across.last};
        // Where the display's first pixel lies in logical units. With the content at 10, 3 image
        // pixels to a unit and a first pixel of 6, the origin is 12. The pixel can start left of
        // the view's edge, so the origin may too.
        mDisplayOrigin = Dravon::CPointL(
            Dravon::SaturateToInt32(content.left + Whole(std::floor(across.first / toImage))),
            Dravon::SaturateToInt32(content.top + Whole(std::floor(down.first / toImage))));
    }
    // Each pass through here fills and filters anew; DrawPreview clears the flag only once a
    // render is complete.
    mRefilter = true;
    // Needs mDisplayRect and mZoomState as just set, and must run before DrawPreview, which sizes
    // its buffers from the display width and height.
    SetupDisplay(mZoomState.magnification > 1 ? 0 : 1);
    DrawPreview(port);
    // The render that found the host out of memory shows it at once.
    if (sLowMemory)
        WriteErrorText(port, view);
    return true;
}

// Centres a rectangle of the asked size on an image point, pushed back inside the image and cut to
// whole steps. Without a record or a target it leaves everything as it was.
void PPreviewPane::Centerrect(int x, int y, int width, int height, VRect* rect) const
{
    FilterRecord const* const record = sFilterRecord;
    if (record == nullptr || rect == nullptr)
        return;
    // With the host's proxy the display is the filter rectangle itself; the centre and size passed
    // in play no part.
    if (sHostProxy) {
        *rect = Widen(record->filterRect);
        return;
    }
    std::int32_t const rows = record->imageSize.v;
    std::int32_t const columns = record->imageSize.h;
    // Within [0, limit), as much of the asked span as the image has.
    auto const place = [](std::int64_t first, std::int64_t last, std::int32_t limit, std::int32_t& from,
                          std::int32_t& to) {
        // The span is kept when an edge is crossed, so the rectangle slides rather than shrinks.
        // With a limit of 100, -10 to 40 becomes 0 to 50 and 80 to 130 becomes 50 to 100. A span
        // longer than the image ends as 0 to 100.
        std::int64_t const span = last - first;
        if (first < 0) {
            first = 0;
            last = std::min<std::int64_t>(limit, span);
        } else if (last > limit) {
            last = limit;
            first = std::max<std::int64_t>(0, limit - span);
        }
        // The start is held to the limit first and the end to the start, so the height and width
        // worked out below cannot be negative.
        from = Clamp32(std::min<std::int64_t>(first, limit));
        to = Clamp32(std::max<std::int64_t>(last, from));
    };
    VRect r {};
    // Halving drops the odd pixel: a height of 101 takes 50 rows on either side, 100 in all.
    place(std::int64_t(y) - height / 2, std::int64_t(y) + height / 2, rows, r.top, r.bottom);
    place(std::int64_t(x) - width / 2, std::int64_t(x) + width / 2, columns, r.left, r.right);
    std::int32_t const step = std::max<std::int32_t>(mZoomState.step, 1);
    // Whole steps only, so that dividing by the step in SetupDisplay leaves no remainder: 50 rows
    // at step 4 become 48.
    r.bottom = r.top + Height(r) / step * step;
    r.right = r.left + Width(r) / step * step;
    *rect = r;
}

// Derives the display's size in proxy pixels from mDisplayRect: mode 0 multiplies by the
// magnification, mode 1 divides by the step. With another mode the size stays and only the row
// bytes are worked out again.
void PPreviewPane::SetupDisplay(int mode)
{
    std::int64_t const width = Width(mDisplayRect);
    std::int64_t const height = Height(mDisplayRect);
    // 30 image pixels at magnification 4 give a display 120 wide. The product is formed in 64 bits
    // and then clamped.
    if (mode == 0) {
        mDisplayWidth = Clamp32(width * mZoomState.magnification);
        mDisplayHeight = Clamp32(height * mZoomState.magnification);
    } else if (mode == 1) {
        mDisplayWidth = Clamp32(width / std::max<std::int32_t>(mZoomState.step, 1));
        mDisplayHeight = Clamp32(height / std::max<std::int32_t>(mZoomState.step, 1));
    }
    mPrevRowBytes = mDisplayRowBytes;
    // mPlanes may still be that of an earlier draw at this point; DrawPreview repeats this sum
    // after it has taken the record's plane count.
    mDisplayRowBytes = Clamp32(std::int64_t(mDisplayWidth) * mPlanes * SampleBytes());
}

// Runs one render in order: check the record, size the buffers, fill the proxy, filter the
// section, show the result. A step that fails switches the preview off and releases the buffers;
// one that is interrupted leaves mRefilter set, so the next draw starts over.
void PPreviewPane::DrawPreview(Dravon::CSystemPort* port)
{
    if (sPreviewOff) {
        CleanUpPreviewBuffers();
        return;
    }
    FilterRecord* const record = sFilterRecord;
    int const planes = GetImagePlanes();
    int const depth = record != nullptr ? record->depth : 0;
    // These conditions guard what follows: the fill and filter steps dereference sFilterRecord
    // without a test of their own, and the blending has kernels for these three depths.
    if (!mPreviewEnabled || sLowMemory || record == nullptr || planes < 1 || planes > kMostPlanes
        || (depth != 8 && depth != 16 && depth != 32) || record->advanceState == nullptr) {
        sPreviewOff = true;
        CleanUpPreviewBuffers();
        return;
    }
    double const s = GetBackingScaleFactor();
    // Each edge is rounded to a device pixel and the size is the difference of the two, so views
    // that share an edge neither overlap nor leave a gap. At scale 1.5 the edges 1 and 3 become 2
    // and 5, a width of 3.
    auto const device = [s](int v) { return std::int64_t(Dravon::FloorF(v * s + 0.51)); };
    mProxyWidth = Narrow(device(mVisibleRect.right) - device(mVisibleRect.left));
    mProxyHeight = Narrow(device(mVisibleRect.bottom) - device(mVisibleRect.top));
    // Failing to get buffers clears mPreviewEnabled as well, which the check above tests; a failed
    // fill or filter sets sPreviewOff alone.
    auto const previewOff = [this] {
        sPreviewOff = true;
        mPreviewEnabled = false;
        CleanUpPreviewBuffers();
    };
    // Made buffers keep the display this render took from under the view,
    // at its zoom; a display of no such render starts at 1:1 around the
    // filter rectangle's centre.
    bool const recentre = !mKeepDisplayRect && !mPlacedUnderView;
    // The plane count must be stored before the buffers are made, and the new buffers hold no
    // image yet, so a fill is forced.
    if (mProxyDirty) {
        mPlanes = std::int16_t(planes);
        mRefilter = true;
        if (!sHostProxy && recentre)
            mZoomState = {1, 1};
        if (!AllocateBuffers(mProxyWidth, mProxyHeight)) {
            previewOff();
            return;
        }
        if (recentre) {
            VRect const filter = Widen(record->filterRect);
            // SetupDisplay has to follow, since the display size still belongs to the rectangle
            // this call replaces.
            Centerrect((filter.left + filter.right) / 2, (filter.top + filter.bottom) / 2, mProxyWidth,
                       mProxyHeight, &mDisplayRect);
            SetupDisplay(1);
        }
        RememberFactors();
    }
    // The row bytes as the planes now are, and buffers as large as this
    // draw's proxy and display: a view grows, a magnification overshoots.
    mDisplayRowBytes = Clamp32(std::int64_t(mDisplayWidth) * mPlanes * SampleBytes());
    // The display can be larger than the proxy: a view of 101 device pixels at magnification 4
    // shows 26 image pixels, which take 104. Buffers sized by the view alone would be overrun by
    // the last one.
    if (!EnsureBuffers(std::max<std::int64_t>(mProxyWidth, mDisplayWidth),
                       std::max<std::int64_t>(mProxyHeight, mDisplayHeight))) {
        previewOff();
        return;
    }
    // Nothing has changed since a finished render, so the buffers are shown again without a call
    // to the host.
    if (!mRefilter) {
        ClearRenderFlags();
        DisplayPreviewBuffer(port);
        return;
    }
    unsigned short const filled = DoFillPreviewBuffer();
    // Nothing is shown, as the proxy may be only partly filled.
    if (filled == kRenderInterrupted) {
        ClearRenderFlags();
        return;
    }
    if (filled == kRenderFailed) {
        sPreviewOff = true;
        CleanUpPreviewBuffers();
        return;
    }
    // While tracking, the unfiltered proxy is shown at once. mRefilter stays set, so the filter
    // still runs on a later draw.
    if (mTracking) {
        ClearRenderFlags();
        DisplayPreviewBuffer(port);
        return;
    }
    // Only pixels that are both on display and in the filter rectangle are filtered; the rest of
    // the proxy keeps the image as filled.
    mSectionRect = Intersection(mDisplayRect, Widen(record->filterRect));
    // With no overlap the filled proxy is already the final picture, so the render counts as
    // complete.
    if (IsEmpty(mSectionRect)) {
        RememberFactors();
        mRefilter = false;
        DisplayPreviewBuffer(port);
        return;
    }
    unsigned short const filtered = DoPreviewFilter(port);
    if (filtered == kRenderFailed) {
        sPreviewOff = true;
        CleanUpPreviewBuffers();
        return;
    }
    // The flag is still set here, so the next draw fills the proxy anew and no half-blended
    // samples are carried over.
    if (filtered == kRenderInterrupted)
        return;
    // Reached only after a complete render; from here on draws may reuse the buffers until
    // something sets mRefilter again.
    RememberFactors();
    mRefilter = false;
    ClearRenderFlags();
    DisplayPreviewBuffer(port);
}

// Filling the proxy ------------------------------------------------------------------

unsigned short PPreviewPane::DoFillPreviewBuffer()
{
    // When reducing or at 1:1 the host does the sampling in one request; when magnifying, the pane
    // reads full-resolution rows in bands and repeats the pixels itself.
    return mZoomState.magnification < 2 ? DoHostFillPreviewBuffer() : FillPreviewBuffer();
}

// Has the host deliver the display rectangle already reduced by the step. The rectangles are saved
// before inRect is overwritten.
unsigned short PPreviewPane::DoHostFillPreviewBuffer()
{
    FilterRecord& record = *sFilterRecord;
    std::int32_t const step = std::max<std::int32_t>(mZoomState.step, 1);
    SaveRectangles(record);
    SetPadding(record);
    SetRequestPlanes(record, false);
    // At a reduced rate the request is in reduced coordinates: the rectangle is divided by the
    // step first and the padding added after, so the padding counts in reduced pixels.
    record.inRect = Narrow(Offset(Reduced(mDisplayRect, step), mPaddingOffsets));
    // The rate is 16.16 fixed point, so step 3 is 3 * 65536 = 196608. A step of 32768 or more
    // would not fit in 32 bits and is saturated.
    record.inputRate = Dravon::SaturateToInt32(std::int64_t(step) << 16);
    if (short const code = AskHost(record); code != kNoErr)
        return HostFailure(record, code);
    return CopyBuffers();
}

unsigned short PPreviewPane::CopyBuffers()
{
    FilterRecord const& record = *sFilterRecord;
    int const bytes = SampleBytes();
    // Both plane numbers are inclusive: planes 0 to 3 are 4 samples.
    int const hostSamples = record.inHiPlane - record.inLoPlane + 1;
    VRect const in = Widen(record.inRect);
    // More samples than mPlanes are fine, as the extra ones are masks that follow the image
    // planes; fewer would make the sampling read into the next pixel.
    if (hostSamples < mPlanes || !HostRowsFit(record.inData, record.inRowBytes, in, hostSamples, bytes)) {
        mError = true;
        return kRenderFailed;
    }
    // Proxy pixel (row, column) is host pixel (row + rows, column + columns)
    // of the input: the host reduced the display rectangle, padded.
    VRect const wanted = Reduced(mDisplayRect, std::max<std::int32_t>(mZoomState.step, 1));
    std::int32_t const rows = wanted.top - in.top;
    std::int32_t const columns = wanted.left - in.left;
    // Only columns that the host really delivered are copied. If the input starts 3 pixels right
    // of what was wanted, `columns` is -3 and copying begins at proxy column 3, leaving columns 0
    // to 2 as they were.
    std::int32_t const first = std::max(0, -columns);
    std::int32_t const last = std::min<std::int32_t>(mDisplayWidth, Width(in) - columns);
    // No common columns is not an error; the proxy simply stays as it is.
    if (last <= first)
        return kRenderDone;
    auto const* const data = static_cast<std::uint8_t const*>(record.inData);
    std::int32_t const end = std::min<std::int32_t>(mDisplayHeight, Height(in) - rows);
    // Rows are limited at both ends in the same way as the columns.
    for (std::int32_t row = std::max(0, -rows); row < end; ++row) {
        std::uint8_t const* const host = data + std::ptrdiff_t(row + rows) * record.inRowBytes
            + std::ptrdiff_t(columns + first) * hostSamples * bytes;
        // The zoom is 1:1 here because the host has already left out the pixels between steps.
        SampleRow(host, row, first, zoom_tag {1, 1}, last - first, hostSamples);
    }
    return kRenderDone;
}

// Reads the display rectangle at full resolution band by band and writes each image row as `times`
// equal proxy rows. An error in a later band leaves the earlier ones in the proxy.
unsigned short PPreviewPane::FillPreviewBuffer()
{
    FilterRecord& record = *sFilterRecord;
    int const bytes = SampleBytes();
    std::int32_t const times = mZoomState.magnification;
    SaveRectangles(record);
    SetPadding(record);
    SetRequestPlanes(record, false);
    record.inputRate = 1 << 16;
    int const hostSamples = record.inHiPlane - record.inLoPlane + 1;
    VRect const rect = mDisplayRect;
    // At least 1, since the band height below divides by it even for an empty rectangle.
    std::int64_t const rowBytes = std::max<std::int64_t>(std::int64_t(Width(rect)) * hostSamples * bytes, 1);
    // Rows of 1000 pixels with 4 one-byte samples are 4000 bytes, so a band has 1048576 / 4000 =
    // 262 rows. A row longer than the whole allowance still gives a band of one, which keeps the
    // loop moving.
    std::int32_t const band = std::int32_t(std::clamp<std::int64_t>(kBandBytes / rowBytes, 1, std::max(Height(rect), 1)));
    for (std::int32_t top = rect.top; top < rect.bottom; top += band) {
        std::int32_t const bottom = std::min(top + band, rect.bottom);
        record.inRect = Narrow(Offset(VRect {top, rect.left, bottom, rect.right}, mPaddingOffsets));
        // Each band is its own request, so the input rectangle, the data pointer and the row bytes
        // must be read again after it and not carried over from the band before.
        if (short const code = AskHost(record); code != kNoErr)
            return HostFailure(record, code);
        VRect const in = Widen(record.inRect);
        if (hostSamples < mPlanes || !HostRowsFit(record.inData, record.inRowBytes, in, hostSamples, bytes)) {
            mError = true;
            return kRenderFailed;
        }
        std::int32_t const columns = rect.left - in.left;
        std::int32_t const first = std::max(0, -columns);
        std::int32_t const last = std::min(Width(rect), Width(in) - columns);
        if (last <= first)
            continue;
        auto const* const data = static_cast<std::uint8_t const*>(record.inData);
        // Rows outside the rectangle the host answered with are skipped.
        for (std::int32_t y = std::max(top, in.top); y < bottom && y < in.bottom; ++y) {
            // Image row 5 of the display at magnification 4 starts at proxy row 20.
            std::int64_t const row = std::int64_t(y - rect.top) * times;
            if (row >= mDisplayHeight)
                break;
            std::int64_t const column = std::int64_t(first) * times;
            // The last image pixel may be cut by the right edge, so the count is in proxy pixels
            // and need not be a multiple of `times`.
            int const pixels = Clamp32(std::min<std::int64_t>(std::int64_t(last - first) * times, mDisplayWidth - column));
            if (pixels <= 0)
                continue;
            std::uint8_t const* const host = data + std::ptrdiff_t(y - in.top) * record.inRowBytes
                + std::ptrdiff_t(columns + first) * hostSamples * bytes;
            SampleRow(host, std::int32_t(row), std::int32_t(column), zoom_tag {times, 1}, pixels, hostSamples);
            // The row written above is repeated for the other `times` - 1 rows, fewer at the
            // bottom: at magnification 4, row 20 of a display 22 high has room for one copy.
            CopyRowDown(std::int32_t(row), std::int32_t(column), pixels,
                        std::int32_t(std::min<std::int64_t>(times - 1, mDisplayHeight - row - 1)));
        }
    }
    return kRenderDone;
}

// Spreads one host row over the image buffer and the separate mask buffers. `host` points at the
// first pixel wanted, and its samples lie as image planes, transparency, layer masks, inverted
// masks.
void PPreviewPane::SampleRow(void const* host, std::int32_t row, std::int32_t column, zoom_tag zoom, int pixels,
                             int hostSamples)
{
    FilterRecord const& record = *sFilterRecord;
    int const bytes = SampleBytes();
    std::int32_t const planeRowBytes = PlaneRowBytes();
    bool const layered = HasLayerPlanes(record);
    ExtraPlanes const extras = layered ? InputExtras(record) : ExtraPlanes {};
    // A null mask makes Sample leave the transparency out.
    void* const mask = layered && extras.transparency > 0 && mOutMask != nullptr
        ? PlaneAt(mOutMask, row, column, planeRowBytes, bytes)
        : nullptr;
    Sample(host, PixelAt(row, column), mask, zoom, pixels, hostSamples);
    if (!layered)
        return;
    // With 3 image planes and 1 transparency plane the first layer mask is sample 4.
    int index = mPlanes + extras.transparency;
    // The index advances even when a mask has no buffer; otherwise the masks after it would be
    // read from the wrong plane.
    for (int k = 0; k < extras.layerMasks; ++k, ++index) {
        if (k < mLayerMaskCount && mOutLayerMasks != nullptr && mOutLayerMasks[k] != nullptr)
            Samplelayermask(host, PlaneAt(mOutLayerMasks[k], row, column, planeRowBytes, bytes), zoom, pixels,
                            hostSamples, index);
    }
    for (int k = 0; k < extras.invertedMasks; ++k, ++index) {
        if (k < mInvertedMaskCount && mOutInvertedMasks != nullptr && mOutInvertedMasks[k] != nullptr)
            Samplelayermask(host, PlaneAt(mOutInvertedMasks[k], row, column, planeRowBytes, bytes), zoom, pixels,
                            hostSamples, index);
    }
}

// Gathers the image planes of the needed pixels and repeats them into the proxy, then does the
// same for the transparency sample right behind them.
void PPreviewPane::Sample(void const* host, void* proxy, void* mask, zoom_tag zoom, int pixels, int hostSamples)
{
    int const bytes = SampleBytes();
    int const times = std::max(zoom.magnification, 1);
    int const step = std::max(zoom.step, 1);
    // Rounded up so that a cut pixel still has a source: 10 proxy pixels at magnification 4 need 3
    // host pixels, the last one shown 2 wide.
    int const count = (pixels + times - 1) / times;
    void const* const samples
        = Gather(mFilteredRow, host, count, hostSamples * bytes, step, 0, mPlanes * bytes, bytes);
    Magnify(proxy, samples, pixels, mPlanes * bytes, times);
    if (mask != nullptr && hostSamples > mPlanes) {
        void const* const transparency
            = Gather(mPlaneRow, host, count, hostSamples * bytes, step, mPlanes * bytes, bytes, bytes);
        Magnify(mask, transparency, pixels, bytes, times);
    }
}

void PPreviewPane::Samplelayermask(void const* host, void* plane, zoom_tag zoom, int pixels, int hostSamples,
                                   int index)
{
    // A plane the host did not send leaves the buffer untouched.
    if (index < 0 || index >= hostSamples)
        return;
    int const bytes = SampleBytes();
    int const times = std::max(zoom.magnification, 1);
    int const count = (pixels + times - 1) / times;
    void const* const samples
        = Gather(mPlaneRow, host, count, hostSamples * bytes, std::max(zoom.step, 1), index * bytes, bytes, bytes);
    Magnify(plane, samples, pixels, bytes, times);
}

// Packs `takeBytes` bytes, starting at `offset`, from every step-th pixel. The result is either
// `source` itself or the storage of `into`, so it is good only until that row is gathered into
// again or the host's buffer changes.
void const* PPreviewPane::Gather(std::vector<std::uint8_t>& into, void const* source, int count, int pixelBytes,
                                 int step, int offset, int takeBytes, int alignment)
{
    auto const* const from = static_cast<std::uint8_t const*>(source);
    // The host's rows need not be aligned for the samples they hold; the
    // kernels read aligned samples.
    if (step == 1 && offset == 0 && takeBytes == pixelBytes
        && reinterpret_cast<std::uintptr_t>(source) % std::uintptr_t(std::max(alignment, 1)) == 0)
        return source;
    // This may move the storage, so two results needed at the same time must use different
    // vectors.
    into.resize(std::size_t(std::max(count, 0)) * std::size_t(takeBytes));
    // For pixels of 5 one-byte samples at step 2 the stride is 10 bytes, of which only `takeBytes`
    // are copied.
    std::size_t const stride = std::size_t(pixelBytes) * std::size_t(step);
    for (int i = 0; i < count; ++i)
        std::memcpy(into.data() + std::size_t(i) * std::size_t(takeBytes),
                    from + std::size_t(i) * stride + std::size_t(offset), std::size_t(takeBytes));
    return into.data();
}

// Repeats each source pixel `times` times until `pixels` are written. `times` must be at least 1,
// and the source must hold pixels / times pixels, rounded up.
void PPreviewPane::Magnify(void* destination, void const* source, int pixels, int bytes, int times)
{
    if (pixels <= 0)
        return;
    // Replicators are kept for each pair of pixel size and magnification, so that one is built
    // only the first time a pair turns up.
    auto replication = std::find_if(mReplications.begin(), mReplications.end(), [&](RowReplication const& r) {
        return r.PixelBytes() == bytes && r.Times() == times;
    });
    if (replication == mReplications.end()) {
        mReplications.emplace_back(bytes, times);
        // Adding may move the vector's storage, so the iterator is taken afresh.
        replication = mReplications.end() - 1;
    }
    // 10 pixels at 4 times are 2 whole source pixels, 8 written, and the loop below adds the 2
    // that remain from the third.
    int const whole = pixels / times;
    replication->Replicate(destination, source, whole);
    // A last pixel cut by the edge of the display.
    auto* const out = static_cast<std::uint8_t*>(destination) + std::size_t(whole) * std::size_t(times) * bytes;
    auto const* const in = static_cast<std::uint8_t const*>(source) + std::size_t(whole) * bytes;
    for (int t = 0; t < pixels - whole * times; ++t)
        std::memcpy(out + std::size_t(t) * bytes, in, std::size_t(bytes));
}

std::uint8_t* PPreviewPane::PixelAt(std::int32_t row, std::int32_t column) const
{
    // Offsets are formed as ptrdiff_t, since row times row bytes can exceed 32 bits. Neither index
    // is checked; callers keep them within the display.
    return static_cast<std::uint8_t*>(mOutPixels) + std::ptrdiff_t(row) * mDisplayRowBytes
        + std::ptrdiff_t(column) * mPlanes * SampleBytes();
}

std::uint8_t* PPreviewPane::PlaneAt(void* plane, std::int32_t row, std::int32_t column, std::int32_t rowBytes,
                                    int bytes)
{
    // These buffers hold one sample to a pixel, so a column is `bytes` wide whatever the number of
    // image planes.
    return static_cast<std::uint8_t*>(plane) + std::ptrdiff_t(row) * rowBytes + std::ptrdiff_t(column) * bytes;
}

// Repeats a finished row into the `rows` rows below it, in the image and in each mask buffer there
// is. The caller limits `rows` to what is left of the display; 0 copies nothing.
void PPreviewPane::CopyRowDown(std::int32_t row, std::int32_t column, int pixels, int rows)
{
    int const bytes = SampleBytes();
    std::int32_t const planeRowBytes = PlaneRowBytes();
    auto const copy = [&](std::uint8_t* first, std::int32_t rowBytes, std::size_t length) {
        for (int r = 1; r <= rows; ++r)
            std::memcpy(first + std::ptrdiff_t(r) * rowBytes, first, length);
    };
    copy(PixelAt(row, column), mDisplayRowBytes, std::size_t(pixels) * mPlanes * bytes);
    auto const copyPlane = [&](void* plane) {
        if (plane != nullptr)
            copy(PlaneAt(plane, row, column, planeRowBytes, bytes), planeRowBytes, std::size_t(pixels) * bytes);
    };
    copyPlane(mOutMask);
    for (int k = 0; k < mLayerMaskCount && mOutLayerMasks != nullptr; ++k)
        copyPlane(mOutLayerMasks[k]);
    for (int k = 0; k < mInvertedMaskCount && mOutInvertedMasks != nullptr; ++k)
        copyPlane(mOutInvertedMasks[k]);
}

// Filtering --------------------------------------------------------------------------

unsigned short PPreviewPane::DoPreviewFilter(Dravon::CSystemPort* port)
{
    // The rectangles as the render found them, before the set-up changes
    // them, to be given back when the pass ends.
    SaveRectangles(*sFilterRecord);
    // Follows the save above, because the set-up may change the rectangles that are to be given
    // back.
    SetupFilter();
    // A magnified display needs full-resolution output, so the filter's ability to work at low
    // resolution is not asked about.
    if (mZoomState.magnification >= 2)
        return DoHighResPreviewFilter(port);
    PFilter* const filter = CurrentFilter();
    // Reduced input is used only by a filter that says it can take it. Otherwise the filter runs
    // at full resolution and BlendOutput picks every step-th pixel.
    if (filter != nullptr && filter->GetCanDoLowResFilter())
        return DoLowResPreviewFilter();
    return DoHighResPreviewFilter(port);
}

// Filters the section at the proxy's own resolution in one host call. The filter's low-resolution
// flag is raised for the call and lowered on both ways out; a new return must lower it too.
unsigned short PPreviewPane::DoLowResPreviewFilter()
{
    FilterRecord& record = *sFilterRecord;
    PFilter* const filter = CurrentFilter();
    std::int32_t const step = std::max<std::int32_t>(mZoomState.step, 1);
    if (filter != nullptr)
        filter->SetLowResFilter(true);
    SetRequestPlanes(record, mAllPlanes);
    record.inputRate = Dravon::SaturateToInt32(std::int64_t(step) << 16);
    // The mask has to come at the same rate as the image, because BlendOutput reads both with the
    // same coordinates.
    record.maskRate = record.inputRate;
    SetPadding(record);
    VRect const out = Reduced(mSectionRect, step);
    // Unless input and output must match, the input covers the whole filter rectangle with padding
    // and not just the visible section.
    VRect const in = mInputIsOutput ? out : Offset(Reduced(Widen(record.filterRect), step), mPaddingOffsets);
    record.inRect = Narrow(in);
    record.outRect = Narrow(out);
    if (record.haveMask != 0)
        record.maskRect = Narrow(mMaskFromOutput ? out : in);
    if (short const code = AskHost(record); code != kNoErr) {
        if (filter != nullptr)
            filter->SetLowResFilter(false);
        return HostFailure(record, code);
    }
    if (mDialog != nullptr)
        mDialog->DoPreviewFiltered();
    // Must come before the rectangles are restored: the blending locates output and mask samples
    // through outRect and maskRect.
    unsigned short const result = CopyFilteredBuffers();
    if (filter != nullptr)
        filter->SetLowResFilter(false);
    RestoreRectangles(record);
    return result;
}

unsigned short PPreviewPane::CopyFilteredBuffers()
{
    // The output already has one pixel per proxy pixel, so the rate equals the step and none are
    // skipped.
    return BlendOutput(*sFilterRecord, std::max<std::int32_t>(mZoomState.step, 1));
}

// Filters the section at full resolution, for magnified displays and for filters without
// low-resolution support, and blends each tile in as it arrives.
unsigned short PPreviewPane::DoHighResPreviewFilter(Dravon::CSystemPort* port)
{
    FilterRecord& record = *sFilterRecord;
    VRect const in = Offset(Widen(record.filterRect), mPaddingOffsets);
    SetRequestPlanes(record, mAllPlanes);
    record.inputRate = 1 << 16;
    record.maskRate = 1 << 16;
    SetPadding(record);
    record.inRect = Narrow(in);
    if (record.haveMask != 0)
        record.maskRect = record.inRect;
    // Square tiles as large as the section's longer side: one tile.
    std::int32_t const side = std::max({Width(mSectionRect), Height(mSectionRect), 1});
    for (std::int32_t top = mSectionRect.top; top < mSectionRect.bottom; top += side) {
        for (std::int32_t left = mSectionRect.left; left < mSectionRect.right; left += side) {
            VRect const tile {top, left, std::min(top + side, mSectionRect.bottom),
                              std::min(left + side, mSectionRect.right)};
            record.outRect = Narrow(tile);
            // Set for each tile because the output rectangle changes with it; the mask rectangle
            // below follows whichever of the two it is tied to.
            if (mInputIsOutput)
                record.inRect = record.outRect;
            if (record.haveMask != 0)
                record.maskRect = mMaskFromOutput ? record.outRect : record.inRect;
            if (short const code = AskHost(record); code != kNoErr)
                return HostFailure(record, code);
            if (mDialog != nullptr)
                mDialog->DoPreviewFiltered();
            // Rate 1 tells the blending that the output is unreduced, so at step 4 it takes every
            // fourth pixel and row.
            if (unsigned short const result = BlendOutput(record, 1); result != kRenderDone) {
                RestoreRectangles(record);
                return result;
            }
        }
        // Shows the progress after each row of tiles, before the whole section is done.
        DisplayPreviewBuffer(port);
    }
    RestoreRectangles(record);
    return kRenderDone;
}

std::uint8_t const* PPreviewPane::MaskRow(FilterRecord const& record, std::int32_t y, std::int32_t x, int count,
                                          int step)
{
    // Pixels start at full opacity, so wherever the mask is missing, too short or does not reach,
    // the filtered sample is used whole.
    mOpacityRow.assign(std::size_t(std::max(count, 0)), 255);
    VRect const mask = Widen(record.maskRect);
    if (record.maskData == nullptr || IsEmpty(mask) || y < mask.top || y >= mask.bottom
        || std::int64_t(record.maskRowBytes) < Width(mask))
        return mOpacityRow.data();
    auto const* const row = static_cast<std::uint8_t const*>(record.maskData)
        + std::ptrdiff_t(y - mask.top) * record.maskRowBytes;
    for (int i = 0; i < count; ++i) {
        // With the mask starting at 10 and x = 8 in steps of 4, the positions are 8, 12 and 16:
        // the first keeps 255 and the second reads mask byte 2.
        std::int64_t const at = std::int64_t(x) + std::int64_t(i) * step;
        if (at >= mask.left && at < mask.right)
            mOpacityRow[std::size_t(i)] = row[at - mask.left];
    }
    return mOpacityRow.data();
}

// Writes the host's output over the proxy, weighted by the mask when there is one. `rate` is the
// step the output was sampled at, and outRect and maskRect are in coordinates of that rate.
unsigned short PPreviewPane::BlendOutput(FilterRecord const& record, std::int32_t rate)
{
    int const bytes = SampleBytes();
    int const samples = record.outHiPlane - record.outLoPlane + 1;
    VRect const out = Widen(record.outRect);
    if (IsEmpty(out))
        return kRenderDone;
    if (samples < mPlanes || !HostRowsFit(record.outData, record.outRowBytes, out, samples, bytes)) {
        mError = true;
        return kRenderFailed;
    }
    std::int32_t const step = std::max<std::int32_t>(mZoomState.step, 1);
    std::int32_t const times = std::max<std::int32_t>(mZoomState.magnification, 1);
    // Output pixels a proxy pixel apart: every one at the sampling rate,
    // every step-th at full resolution.
    std::int32_t const take = std::max<std::int32_t>(step / std::max<std::int32_t>(rate, 1), 1);
    // The display's corner counted in proxy pixels. At step 4 a top of 40 is 10, so
    // full-resolution row 48 lands on proxy row 12 - 10 = 2, as does row 12 of output already
    // reduced by 4.
    std::int32_t const originRow = FloorDiv(mDisplayRect.top, step);
    std::int32_t const originColumn = FloorDiv(mDisplayRect.left, step);
    // Only when both flags are set does the pane blend by the mask itself; otherwise the output
    // replaces the proxy's samples.
    bool const masked = record.haveMask != 0 && record.autoMask != 0;
    bool const layered = HasLayerPlanes(record);
    ExtraPlanes const extras = layered ? OutputExtras(record) : ExtraPlanes {};
    std::int32_t const planeRowBytes = PlaneRowBytes();
    auto const* const data = static_cast<std::uint8_t const*>(record.outData);
    int const pixelBytes = samples * bytes;

    // The first column on the sampling grid: with a left edge of 41 and every fourth pixel taken,
    // x is 44.
    std::int32_t x = CeilDiv(out.left, take) * take;
    std::int64_t column = (std::int64_t(x / take) - originColumn) * times;
    // Output that begins left of the display is skipped by whole source pixels. At magnification 4
    // a column of -8 skips 2 pixels and becomes 0, so x and column keep pointing at the same image
    // pixel.
    if (column < 0) {
        std::int64_t const skip = (-column + times - 1) / times;
        x = Clamp32(x + skip * take);
        column += skip * times;
    }
    if (x >= out.right || column >= mDisplayWidth)
        return kRenderDone;
    // From x = 44 to a right edge of 50, taking every fourth, there are 2 pixels, 44 and 48. The
    // second bound stops at the last source pixel the display has room for.
    int const count = Clamp32(std::min<std::int64_t>(CeilDiv(out.right - x, take),
                                                     (mDisplayWidth - column + times - 1) / times));
    // With 2 columns left at magnification 4, one source pixel is taken and only 2 of its 4 copies
    // are written.
    int const pixels = Clamp32(std::min<std::int64_t>(std::int64_t(count) * times, mDisplayWidth - column));
    for (std::int32_t y = out.top; y < out.bottom; ++y) {
        // Rows between the sampled ones have no place in the proxy.
        if (!OnStep(y, take))
            continue;
        std::int64_t const row = (std::int64_t(FloorDiv(y, take)) - originRow) * times;
        if (row < 0 || row >= mDisplayHeight)
            continue;
        std::uint8_t const* const source
            = data + std::ptrdiff_t(y - out.top) * record.outRowBytes + std::ptrdiff_t(x - out.left) * pixelBytes;
        void const* filtered = Gather(mFilteredRow, source, count, pixelBytes, take, 0, mPlanes * bytes, bytes);
        // Built with the same x, count and spacing as the filtered row, so entry i of both belongs
        // to the same pixel.
        std::uint8_t const* opacities = masked ? MaskRow(record, y, x, count, take) : nullptr;
        // Samples and opacities are widened alike, so each proxy pixel meets its own opacity in
        // the blend.
        if (times > 1) {
            mWideRow.resize(std::size_t(pixels) * mPlanes * bytes);
            Magnify(mWideRow.data(), filtered, pixels, mPlanes * bytes, times);
            filtered = mWideRow.data();
            if (opacities != nullptr) {
                mWideOpacityRow.resize(std::size_t(pixels));
                Magnify(mWideOpacityRow.data(), opacities, pixels, 1, times);
            }
        }
        // The image row has to be finished before the mask planes below: SampleOutputMask reuses
        // mWideRow and mWideOpacityRow and so overwrites `filtered`.
        std::uint8_t* const proxy = PixelAt(std::int32_t(row), std::int32_t(column));
        if (opacities != nullptr)
            BlendPixels(proxy, filtered, times > 1 ? mWideOpacityRow.data() : opacities, pixels, mPlanes, bytes);
        else
            std::memcpy(proxy, filtered, std::size_t(pixels) * mPlanes * bytes);
        int const below = int(std::min<std::int64_t>(times - 1, mDisplayHeight - row - 1));
        // The masks of the output, plane by plane after the image planes.
        auto const plane = [&](void* buffer, int index) {
            // The narrow opacities are passed on, as SampleOutputMask does its own widening; a
            // plane with no buffer or beyond the samples sent is left alone.
            if (buffer != nullptr && index < samples)
                SampleOutputMask(source + std::ptrdiff_t(index) * bytes,
                                 PlaneAt(buffer, std::int32_t(row), std::int32_t(column), planeRowBytes, bytes),
                                 opacities, take, times,
                                 pixels, pixelBytes, bytes * 8, planeRowBytes, below);
        };
        int index = mPlanes;
        if (layered && extras.transparency > 0)
            plane(mOutMask, index);
        index += extras.transparency;
        // Missing buffers go in as null so that the index still moves past their plane.
        for (int k = 0; k < extras.layerMasks; ++k, ++index)
            plane(k < mLayerMaskCount && mOutLayerMasks != nullptr ? mOutLayerMasks[k] : nullptr, index);
        for (int k = 0; k < extras.invertedMasks; ++k, ++index)
            plane(k < mInvertedMaskCount && mOutInvertedMasks != nullptr ? mOutInvertedMasks[k] : nullptr, index);
        // Blending happens once, on the first row, and is then copied. The fill made the rows
        // below equal to it, so blending each would give the same result. The mask planes have
        // made their own copies already.
        if (below > 0) {
            std::uint8_t* const first = PixelAt(std::int32_t(row), std::int32_t(column));
            for (int r = 1; r <= below; ++r)
                std::memcpy(first + std::ptrdiff_t(r) * mDisplayRowBytes, first, std::size_t(pixels) * mPlanes * bytes);
        }
    }
    return kRenderDone;
}

// Does for one mask plane what BlendOutput does for the image: gather, widen, blend or replace,
// then copy down `rows` times. `advance` is the bytes from one output pixel to the next, and
// `length` counts proxy pixels.
void PPreviewPane::SampleOutputMask(void const* source, void* destination, std::uint8_t const* mask, int step,
                                    int magnification, int length, int advance, int depth, std::int32_t rowBytes,
                                    int rows)
{
    // `depth` is in bits: 8 gives 1 byte and 32 gives 4.
    int const bytes = depth / 8;
    int const times = std::max(magnification, 1);
    int const count = (length + times - 1) / times;
    void const* samples = Gather(mPlaneRow, source, count, advance, std::max(step, 1), 0, bytes, bytes);
    auto* const first = static_cast<std::uint8_t*>(destination);
    if (mask != nullptr) {
        if (times > 1) {
            mWideRow.resize(std::size_t(length) * bytes);
            Magnify(mWideRow.data(), samples, length, bytes, times);
            samples = mWideRow.data();
            mWideOpacityRow.resize(std::size_t(length));
            Magnify(mWideOpacityRow.data(), mask, length, 1, times);
            mask = mWideOpacityRow.data();
        }
        // The plane holds one sample to a pixel, hence the single plane whatever mPlanes is.
        BlendPixels(first, samples, mask, length, 1, bytes);
    } else {
        Magnify(first, samples, length, bytes, times);
    }
    for (int r = 1; r <= rows; ++r)
        std::memcpy(first + std::ptrdiff_t(r) * rowBytes, first, std::size_t(length) * bytes);
}

// One opacity for a row ------------------------------------------------------------

void PPreviewPane::blende(unsigned char* destination, unsigned char* source, unsigned char* opacity, short samples)
{
    // One opacity byte, read through the pointer, serves the whole row; a null pointer leaves the
    // destination as it is.
    if (opacity != nullptr)
        BlendRow8(destination, source, *opacity, samples);
}

void PPreviewPane::blende16(unsigned short* destination, unsigned short* source, unsigned char* opacity,
                            short samples)
{
    // The opacity stays an 8-bit value here although the samples are 16-bit.
    if (opacity != nullptr)
        BlendRow16(destination, source, *opacity, samples);
}

void PPreviewPane::blende32(float* destination, float* source, unsigned char* opacity, short samples)
{
    // Float samples too are weighted by the one 8-bit opacity, and null again means no change.
    if (opacity != nullptr)
        BlendRow32(destination, source, *opacity, samples);
}

} // namespace Project
