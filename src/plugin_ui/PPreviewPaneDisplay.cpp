// Showing the preview: the proxy through the host's display procedure in
// tiles, a host-made proxy straight from the record, and the low-memory
// text.

#include <algorithm>
#include <new>

#include "core/CString.h"
#include "core/CoordinateCast.h"
#include "graphics/CBrush.h"
#include "graphics/CColor.h"
#include "graphics/CDrawTools.h"
#include "graphics/CFont.h"
#include "graphics/CImage.h"
#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "graphics/DrawModes.h"
#include "graphics/TextOptions.h"
#include "host/CImagrixFilter.h"
#include "plugin_ui/PPreviewPane.h"
#include "plugin_ui/PreviewGeometry.h"

namespace Project {

using namespace preview;

namespace {

// The side of the tiles the proxy is shown in, and of the image each goes
// through.
constexpr int kTile = 256;

// A chain of pixel masks in memory of the pane's (pv_AllocPointer), freed
// with the chain.
class MaskChain {
public:
    MaskChain(PPreviewPane& pane, int capacity) : mPane(pane)
    {
        if (capacity > 0)
            mMasks = static_cast<QZPixelMask*>(pane.pv_AllocPointer(unsigned(capacity) * sizeof(QZPixelMask)));
        mCapacity = mMasks != nullptr ? capacity : 0;
    }
    ~MaskChain() { mPane.pv_Free(mMasks); }
    MaskChain(MaskChain const&) = delete;
    MaskChain& operator=(MaskChain const&) = delete;

    void Add(void* data, std::int32_t rowBytes, std::int32_t colBytes, std::int32_t kind)
    {
        if (data == nullptr || mCount >= mCapacity)
            return;
        QZPixelMask* const mask = new (mMasks + mCount) QZPixelMask {nullptr, data, rowBytes, colBytes, kind};
        if (mCount > 0)
            mMasks[mCount - 1].next = mask;
        ++mCount;
    }
    QZPixelMask* First() const { return mCount > 0 ? mMasks : nullptr; }

private:
    PPreviewPane& mPane;
    QZPixelMask* mMasks = nullptr;
    int mCapacity = 0;
    int mCount = 0;
};

} // namespace

void PPreviewPane::DisplayPreviewBuffer(Dravon::CSystemPort* port)
{
    FilterRecord const* const record = sFilterRecord;
    Dravon::CImagrixPlugin* const plugin = Dravon::CImagrixPlugin::Get();
    if (record == nullptr || record->displayPixels == nullptr || plugin == nullptr) {
        sPreviewOff = true;
        return;
    }
    if (port == nullptr || mOutPixels == nullptr || mPlanes < 1)
        return;
    int const bytes = SampleBytes();
    // Image pixels taken from under the view are shown whole, an edge's
    // partly visible one too; a display centred in the view no larger
    // than the proxy.
    std::int32_t const height
        = mPlacedUnderView ? mDisplayHeight : std::min<std::int32_t>(mProxyHeight, mDisplayHeight);
    std::int32_t const width = mPlacedUnderView ? mDisplayWidth : std::min<std::int32_t>(mProxyWidth, mDisplayWidth);
    QZPixelMap map {};
    map.version = 3;
    map.bounds = VRect {0, 0, height, width};
    map.imageMode = DisplayMode(record->imageMode);
    map.rowBytes = mDisplayRowBytes;
    map.colBytes = bytes * mPlanes;
    map.planeBytes = bytes;
    map.baseAddr = mOutPixels;
    map.depth = record->depth;

    std::int32_t const planeRowBytes = PlaneRowBytes();
    MaskChain chain(*this, 1 + mLayerMaskCount + mInvertedMaskCount);
    chain.Add(mOutMask, planeRowBytes, bytes, kPixelMaskOpacity);
    for (int k = 0; k < mLayerMaskCount && mOutLayerMasks != nullptr; ++k)
        chain.Add(mOutLayerMasks[k], planeRowBytes, bytes, kPixelMaskOpacity);
    for (int k = 0; k < mInvertedMaskCount && mOutInvertedMasks != nullptr; ++k)
        chain.Add(mOutInvertedMasks[k], planeRowBytes, bytes, kPixelMaskInvertedOpacity);
    map.masks = chain.First();

    Dravon::CPointL origin;
    Dravon::CRegion clip;
    port->GetOriginAndClip(origin, clip);
    // A proxy smaller than the view is centred in it.
    double const s = GetBackingScaleFactor();
    auto const centring = [s](std::int32_t proxy, std::int32_t display) {
        return std::max(0, Dravon::TruncToInt32((proxy - display) / 2 / s));
    };
    port->SubOrigin(mPlacedUnderView ? mDisplayOrigin
                                     : Dravon::CPointL(mVisibleRect.left + centring(mProxyWidth, mDisplayWidth),
                                                       mVisibleRect.top + centring(mProxyHeight, mDisplayHeight)));
    Dravon::CImage image(Dravon::kImageFormatRGB, 32, kTile, kTile);
    for (std::int32_t top = 0; top < height; top += kTile) {
        for (std::int32_t left = 0; left < width; left += kTile) {
            std::int32_t const bottom = std::min(top + kTile, height);
            std::int32_t const right = std::min(left + kTile, width);
            plugin->DisplayPixels(map, VRect {top, left, bottom, right}, image, 0, 0);
            Dravon::CRectL place(left, top, right, bottom);
            DeviceToLogical(place);
            port->Copy(image, Dravon::CRectL(0, 0, right - left, bottom - top), place);
        }
    }
    port->SetOriginAndClip(origin, clip);
    mPrevRowBytes = mDisplayRowBytes;
}

bool PPreviewPane::ShowOutputBuffer(Dravon::CSystemPort* port, Dravon::CRectL content, Dravon::CRectL view,
                                    Dravon::CRectL draw, double zoom)
{
    auto* const filter = dynamic_cast<Dravon::CImagrixFilter*>(Dravon::CImagrixPlugin::Get());
    if (filter == nullptr)
        return false;
    FilterRecord const* const record = sFilterRecord != nullptr ? sFilterRecord : filter->GetFilterRecord();
    if (record == nullptr || port == nullptr)
        return true;
    int const bytes = std::max(record->depth / 8, 1);
    int const samples = std::max(record->outHiPlane - record->outLoPlane + 1, 1);
    VRect const out = Widen(record->outRect);
    QZPixelMap map {};
    map.version = 3;
    map.bounds = out;
    map.imageMode = record->imageMode;
    map.rowBytes = record->outRowBytes;
    map.colBytes = bytes * samples;
    map.planeBytes = bytes;
    map.baseAddr = record->outData;
    map.depth = record->depth;
    map.maskPhaseRow = out.top;
    map.maskPhaseCol = out.left;

    // The floating selection's mask first, then the output's own masks,
    // which lie after its image planes. A floating image has no others, so
    // the masks start where the selection's does; it must cover the output.
    bool const layered = record->isFloating == 0 && record->outLayerPlanes > 0;
    int const transparency = layered ? std::max<int>(record->outTransparencyMask, 0) : 0;
    int const layerMasks = layered ? std::max<int>(record->outLayerMasks, 0) : 0;
    int const inverted = layered ? std::max<int>(record->outInvertedLayerMasks, 0) : 0;
    MaskChain chain(*this, 1 + transparency + layerMasks + inverted);
    VRect const selection = Widen(record->maskRect);
    if (record->isFloating != 0 && Contains(selection, out)
        && std::int64_t(record->maskRowBytes) >= Width(selection)) {
        chain.Add(record->maskData, record->maskRowBytes, 1, kPixelMaskOpacity);
        map.maskPhaseRow = selection.top;
        map.maskPhaseCol = selection.left;
    }
    // The output's masks lie after the image planes: without image planes
    // there are neither.
    int const planes = GetImagePlanes();
    auto* const data = planes >= 1 ? static_cast<std::uint8_t*>(record->outData) : nullptr;
    int index = planes;
    auto const add = [&](int count, std::int32_t kind) {
        for (int k = 0; k < count; ++k, ++index)
            if (data != nullptr && index < samples)
                chain.Add(data + std::ptrdiff_t(index) * bytes, record->outRowBytes, bytes * samples, kind);
    };
    add(transparency, kPixelMaskOpacity);
    add(layerMasks, kPixelMaskOpacity);
    add(inverted, kPixelMaskInvertedOpacity);
    map.masks = chain.First();

    // The image in logical units, centred in the view, and the view cleared
    // around it.
    double const s = std::max(port->GetBackingScaleFactor(), 1e-6);
    int const width = Dravon::TruncToInt32(Width(out) / s);
    int const height = Dravon::TruncToInt32(Height(out) / s);
    int const x = view.left + (view.Width() - width) / 2;
    int const y = view.top + (view.Height() - height) / 2;
    Dravon::CRegion const around(Dravon::CRegion(view), Dravon::CRegion(Dravon::CRectL(x, y, x + width, y + height)),
                                 Dravon::CRegion::DifferenceF);
    port->FillRegion(around, Dravon::CBrush(Dravon::CDrawTools::Get(true)->Color_3DContent(), Dravon::kDrawMode_Normal));
    // The host reads the mode's samples of every pixel: an output of no
    // image planes or fewer than the image's, or rows too short for them, is
    // not shown; nor one the record's rectangles and planes no longer
    // describe.
    if (data != nullptr && !IsEmpty(out) && samples >= planes
        && std::int64_t(record->outRowBytes) >= std::int64_t(Width(out)) * samples * bytes
        && DescribesHostData(*record))
        filter->DisplayPixels(map, out, *port, x, y);
    return true;
}

void PPreviewPane::WriteErrorText(Dravon::CSystemPort* port, Dravon::CRectL const& rect)
{
    mErrorShown = true;
    if (port == nullptr)
        return;
    port->FillRect(rect, Dravon::CBrush(Dravon::CColor(0xFFFFFF), Dravon::kDrawMode_Normal));
    Dravon::CString text(Dravon::CString("$$$/VeltranoPlugin/Shared/Insufficient=Insufficient").ConvertYarlet());
    text.Append(Dravon::CString(" "));
    text.Append(Dravon::CString("$$$/VeltranoPlugin/Shared/free=free").ConvertYarlet());
    text.Append(Dravon::CString(" "));
    text.Append(Dravon::CString("$$$/VeltranoPlugin/Shared/memory=memory.").ConvertYarlet());
    port->DrawString(text, rect, Dravon::CFont(Dravon::kTextMode_Transparent), Dravon::kAlign_Center,
                     Dravon::kAlign_Center, 1);
}

} // namespace Project
