// The filter's pixels: layers and channels read from the host into
// pixmaps, their display, and output handed back to the host.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/CException.h"
#include "core/CoordinateCast.h"
#include "graphics/CDrawTools.h"
#include "graphics/CImage.h"
#include "host/CImagrixFilter.h"
#include "pixels/CBlendTable.h"
#include "pixels/CDisplayPixmap.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"
#include "pixels/Compositing.h"
#include "pixels/EdgeFill.h"
#include "pixels/PixelInterleave.h"
#include "pixels/PixelPrimitives.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Dravon {

namespace {

// Host answers of advance state that mean the user stopped.
constexpr short kUserCanceled = -128;
constexpr short kUserStopped = 1000;

// The most planes a mode has, with its transparency.
constexpr int kMostPlanes = 5;

// The rectangle moved by (dx, dy), in 64 bits and clamped to the int range:
// a document whose coordinates sit at the ends of the range may move a
// pixmap past them.
CRectL Moved(CRectL const& rect, std::int64_t dx, std::int64_t dy)
{
    // Each edge is clamped by itself, so a rectangle pushed past the end of the range gets
    // narrower instead of keeping its size: left 2147483000 and right 2147483600 moved by 100
    // become 2147483100 and 2147483647, a width of 547 instead of 600.
    return CRectL(SaturateToInt32(rect.left + dx), SaturateToInt32(rect.top + dy), SaturateToInt32(rect.right + dx),
                  SaturateToInt32(rect.bottom + dy));
}

// From the pixmap's coordinates to the document's, and back.
CRectL Offset(CRectL const& rect, CPointL const& by) { return Moved(rect, by.x, by.y); }
// The offset is widened before it is negated, because the negative of the lowest 32-bit value does
// not fit in 32 bits.
CRectL Unoffset(CRectL const& rect, CPointL const& by) { return Moved(rect, -std::int64_t(by.x), -std::int64_t(by.y)); }

CRectL Intersection(CRectL const& a, CRectL const& b)
{
    // For rectangles that do not meet, this comes out with its edges crossed. Returning the
    // default rectangle instead gives callers one form of "nothing" to compare with and to test by
    // IsEmpty.
    CRectL const both(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom));
    return both.IsEmpty() ? CRectL() : both;
}

// The host's rectangle is top, left, bottom, right and CRectL is left, top, right, bottom. Both
// conversions depend on that order, since nothing in the types would catch a swap.
CRectL FromHost(VRect const& rect) { return CRectL(rect.left, rect.top, rect.right, rect.bottom); }
VRect ToHost(CRectL const& rect) { return VRect {rect.top, rect.left, rect.bottom, rect.right}; }

// Samples of 8, 16 or 32 bits, one value for every plane.
struct PlaneValues {
    std::uint32_t words[kMostPlanes] = {};
    std::uint16_t halves[kMostPlanes] = {};
    std::uint8_t bytes[kMostPlanes] = {};

    void Set(int plane, std::uint32_t value)
    {
        // The value is stored as a bit pattern and cut to each width, not scaled: 0x8000 gives
        // 0x8000 in the 16-bit array but 0 in the 8-bit one. A caller therefore has to choose the
        // value for the depth it will later pass to For.
        words[plane] = value;
        halves[plane] = static_cast<std::uint16_t>(value);
        bytes[plane] = static_cast<std::uint8_t>(value);
    }
    void const* For(int pixelBits) const
    {
        // The pointer leads into this object, which must outlive every use of it. Depths other
        // than 32 and 16 get the 8-bit array, so callers check HandledDepth first.
        return pixelBits == 32 ? static_cast<void const*>(words)
            : pixelBits == 16  ? static_cast<void const*>(halves)
                               : static_cast<void const*>(bytes);
    }
};

bool HandledDepth(int pixelBits) { return pixelBits == 8 || pixelBits == 16 || pixelBits == 32; }

// One output row: sample x of plane p to sample x * N + p of the row, for
// planes of N samples of T each. The host's rows need not be aligned.
template <class T, int N>
void InterleaveRow(unsigned char* out, unsigned char const* const* in, int width)
{
    for (int x = 0; x < width; ++x)
        for (int p = 0; p < N; ++p) {
            // Going through a local copy avoids a misaligned access. With three planes of 16-bit
            // samples, pixel 2 of plane 1 is sample 2 * 3 + 1 = 7 of the row, at byte 14.
            T sample;
            std::memcpy(&sample, in[p] + std::size_t(x) * sizeof(T), sizeof(T));
            std::memcpy(out + (std::size_t(x) * N + std::size_t(p)) * sizeof(T), &sample, sizeof(T));
        }
}

// Four planes of 8 or 16 bits go through the interleaving kernels, past the
// caches (`stream`) when the output is large; the other forms here.
template <class T>
void InterleaveRow(unsigned char* out, unsigned char const* const* in, int planes, int width, bool stream)
{
    static constexpr int kAllRows[4] = {1, 1, 1, 1};
    // The sample size is decided at compile time, so each instantiation contains only its own
    // kernel call. 32-bit samples match neither branch and go to the switch, as do plane counts
    // other than four.
    if constexpr (sizeof(T) == 1) {
        if (planes == 4)
            return InterleaveKernels().interleave4(out, in, kAllRows, width, stream);
    } else if constexpr (sizeof(T) == 2) {
        if (planes == 4)
            return InterleaveKernels().interleave4x16(out, in, width, stream);
    }
    // The plane counts 1 to 4 use loops whose inner bound is a constant. The default, for five
    // planes and more, writes one plane at a time across the whole row, with the same layout as
    // result.
    switch (planes) {
    case 1: InterleaveRow<T, 1>(out, in, width); break;
    case 2: InterleaveRow<T, 2>(out, in, width); break;
    case 3: InterleaveRow<T, 3>(out, in, width); break;
    case 4: InterleaveRow<T, 4>(out, in, width); break;
    default:
        for (int p = 0; p < planes; ++p)
            for (int x = 0; x < width; ++x)
                std::memcpy(out + (std::size_t(x) * std::size_t(planes) + std::size_t(p)) * sizeof(T),
                            in[p] + std::size_t(x) * sizeof(T), sizeof(T));
        break;
    }
}

// One row of 16-bit samples (0 .. 32768) as 8-bit ones; a sample past the
// host's range stays white instead of wrapping.
//
// With vectors, (v * 255 + 16384) >> 15 is (v * 510 + 32768) >> 16: the high
// half of v * 510, plus one where its low half reaches 32768; packing to
// bytes saturates at 255.
void ReduceRow(unsigned char* __restrict out, unsigned char const* __restrict in, int width)
{
    // Shared by both loops: the vector loop leaves it at the first sample not yet done, and the
    // scalar loop finishes the rest, or the whole row without SSE2.
    int x = 0;
#if defined(__SSE2__)
    __m128i const factor = _mm_set1_epi16(510);
    auto const reduce = [&factor](unsigned char const* p) {
        __m128i const v = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p));
        // For v = 16384 the product is 8355840: its high half is 127 and its low half is 32768,
        // whose top bit adds 1, giving 128. The scalar form below gives the same 128, so a pixel
        // does not depend on which loop handled it.
        return _mm_add_epi16(_mm_mulhi_epu16(v, factor), _mm_srli_epi16(_mm_mullo_epi16(v, factor), 15));
    };
    for (; x + 16 <= width; x += 16) {
        __m128i const lo = reduce(in + 2 * std::size_t(x));
        __m128i const hi = reduce(in + 2 * std::size_t(x) + 16);
        // The pack reads its input as signed 16-bit values. The largest possible sum is 510, for v
        // = 65535, so none looks negative and anything above 255 becomes 255.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < width; ++x) {
        std::uint16_t v;
        std::memcpy(&v, in + 2 * std::size_t(x), sizeof v);
        // A sample of 32768 gives exactly 255, while 65535 would give 510 and is held at 255 by
        // the minimum. The product stays far below the 32-bit limit.
        out[x] = static_cast<unsigned char>(std::min((std::uint32_t(v) * 255u + 16384u) >> 15, 255u));
    }
}

// Fills the rectangle (or all) of planes 0 .. planes - 1 with `values`.
void Fill(CMemoryPixmap& pixmap, CRectL const* rect, void const* values, int planes)
{
    if (rect != nullptr)
        FillPlanes(pixmap, *rect, values, 0, planes);
    else
        FillPlanes(pixmap, values, 0, planes);
}

} // namespace

// Reading --------------------------------------------------------------------------

CPointL CImagrixFilter::PixmapToDocument() const
{
    CPointL offset;
    GetDocumentOffset(offset);
    return offset;
}

void CImagrixFilter::ReadChannel(ReadChannelDesc const& channel, CMemoryPixmap& pixmap, int plane,
                                 CRectL const& area, CPointL const& offset)
{
    CPixels pixels;
    // The area is in document coordinates and the pixmap is addressed in its own, hence the move
    // back. The pointer taken from this view and the rectangle given to the host have to describe
    // the same area, or the pixels land in the wrong place.
    pixmap.MakeSubPixels(pixels, Unoffset(area, offset), plane, 1);
    if (pixels.GetPlaneCount() < 1 || pixels.GetPtr(0) == nullptr)
        return;
    PixelMemoryDesc const destination {pixels.GetPtr(0), static_cast<std::int32_t>(pixels.GetRowBits()),
                                       pixmap.GetPixBits(), 0, pixmap.GetPixBits()};
    VRect rect = ToHost(area);
    // It stays 0 when the host offers neither the suite nor the procedure, so in that case the
    // pixmap keeps its contents and nothing is thrown.
    short result = 0;
    ChannelPortsSuite3 const* const suite = GetChannelPortsSuite();
    if (suite != nullptr && suite->ReadPixelsFromLevel != nullptr) {
        // Only whether the read failed is kept. Narrowing the error code itself to 16 bits could
        // turn a failure such as 0x10000 into 0.
        result = static_cast<short>(suite->ReadPixelsFromLevel(channel.port, 0, &rect, &destination) != kSPNoError);
    } else if (ChannelPortProcs const* const procs = GetChannelPortProcs();
               procs != nullptr && procs->numChannelPortProcs >= 1 && procs->readPixelsProc != nullptr) {
        // Source and destination are the same rectangle, which asks for the pixels one to one.
        PSScaling const scaling {rect, rect};
        VRect wrote {};
        result = procs->readPixelsProc(channel.port, &scaling, &rect, &destination, &wrote);
    }
    if (result != 0)
        throw CAbort(true, false);
}

void CImagrixFilter::GetLayerPixmap(CMemoryPixmap& pixmap, int layer, int underLayer, EEdgeFill edgeFill,
                                    void const* fillValues)
{
    int const samples = GetModeSamples();
    // One plane more than the mode's colour samples leaves room for transparency: with three
    // samples at most four planes are handled, and further planes of the pixmap are not touched.
    int const planes = std::min(pixmap.GetPlanes(), samples + 1);
    int const pixelBits = pixmap.GetPixBits();
    if (planes < 1 || !HandledDepth(pixelBits))
        return;
    // Stands in for missing fill values. It is declared at function level because `fill` may point
    // into it until the edge fill at the end.
    PlaneValues const zeros;
    void const* const fill = fillValues != nullptr ? fillValues : zeros.For(pixelBits);
    // This is also where the recursion below ends: a call for kLayerNone fills the planes and goes
    // no deeper.
    if (layer == kLayerNone || !HasChannelPortProcs()) {
        Fill(pixmap, nullptr, fill, planes);
        return;
    }

    ReadChannelDesc* first = nullptr;
    ReadChannelDesc* transparency = nullptr;
    GetLayerReadChannelDesc(layer, first, transparency);

    CPointL const offset = PixmapToDocument();
    CRectL bounds;
    pixmap.GetBounds(bounds);
    CRectL const document = Offset(bounds, offset);
    // With pixmap bounds 0, 0, 100, 100 and an offset of (50, 20), the document rectangle is 50,
    // 20, 150, 120. A channel covering 0, 0, 120, 200 then gives the area 50, 20, 120, 120, which
    // is 0, 0, 70, 100 in the pixmap. A layer without channels gives an empty area.
    CRectL const area = first != nullptr ? Intersection(document, FromHost(first->bounds)) : CRectL();

    // What lies beneath is written over the whole pixmap before the layer is read, so that the
    // layer's own pixels replace it where they exist; in the other order they would be lost. With
    // an edge fill and no under layer the step is skipped, since EdgeFillPixels takes care of the
    // margin.
    if (area != document && (edgeFill == kEdgeNone || underLayer != kLayerNone))
        GetLayerPixmap(pixmap, underLayer, kLayerNone, edgeFill, fillValues);

    if (!area.IsEmpty()) {
        int const colourPlanes = std::min(planes, samples);
        int plane = 0;
        // For the target layer, channels that are not targeted are passed over without using up a
        // plane, so the targeted ones are packed from plane 0: if only the second of three is
        // targeted, it goes to plane 0. The bound on `plane` keeps a long channel list out of the
        // transparency plane.
        for (ReadChannelDesc* channel = first; channel != nullptr && plane < colourPlanes; channel = channel->next) {
            if (layer == kLayerTarget && channel->target == 0)
                continue;
            ReadChannel(*channel, pixmap, plane++, area, offset);
        }
        if (planes > samples) {
            if (transparency != nullptr) {
                ReadChannel(*transparency, pixmap, samples, area, offset);
            } else {
                // The values of a fill start at its first plane.
                PlaneValues opaque;
                opaque.Set(0, pixelBits == 8 ? 0xFF : pixelBits == 16 ? 0x8000 : 0xFFFFFFFF);
                // Only the part the layer covers becomes opaque. Outside it the plane keeps what
                // the under layer or the fill put there.
                FillPlanes(pixmap, Unoffset(area, offset), opaque.For(pixelBits), samples, 1);
            }
        }
    }

    if (edgeFill != kEdgeNone) {
        CPixels pixels;
        pixmap.MakePixels(pixels, 0, 0, pixmap.GetWidth(), pixmap.GetHeight(), 0, planes);
        // An empty area becomes a rectangle of no size at the pixmap's own top-left corner. The
        // default rectangle might lie outside the pixmap's bounds.
        CRectL const inner = area.IsEmpty() ? CRectL(bounds.left, bounds.top, bounds.left, bounds.top)
                                            : Unoffset(area, offset);
        EdgeFillPixels(pixels, bounds, inner, edgeFill, pixelBits, fill);
    }
}

void CImagrixFilter::GetChannelPixmap(CMemoryPixmap& pixmap, int layer, int kind, unsigned int fillValue)
{
    int const pixelBits = pixmap.GetPixBits();
    // Limited to kMostPlanes because the fill values below have just that many entries per depth.
    int const planes = std::min(pixmap.GetPlanes(), kMostPlanes);
    if (planes < 1 || !HandledDepth(pixelBits))
        return;
    PlaneValues fill;
    for (int plane = 0; plane < planes; ++plane)
        fill.Set(plane, fillValue);
    // Null here, whether from missing channel ports, from kLayerNone or from a channel that does
    // not exist, leads to an empty area: the pixmap is then filled and the method returns before
    // the pointer is used.
    ReadChannelDesc const* const channel
        = HasChannelPortProcs() && layer != kLayerNone ? GetChannelDesc(layer, kind) : nullptr;

    CPointL const offset = PixmapToDocument();
    CRectL bounds;
    pixmap.GetBounds(bounds);
    CRectL const document = Offset(bounds, offset);
    CRectL const area = channel != nullptr ? Intersection(document, FromHost(channel->bounds)) : CRectL();
    // The whole pixmap is filled rather than just the margin, which is simpler and correct as long
    // as it comes before the read that overwrites the covered part.
    if (area != document)
        Fill(pixmap, nullptr, fill.For(pixelBits), planes);
    if (area.IsEmpty())
        return;

    if (layer != kLayerSelection || pixelBits == 8) {
        ReadChannel(*channel, pixmap, 0, area, offset);
        return;
    }
    // The selection is 8-bit whatever the image's depth: read it so, then
    // widen it to the pixmap's samples.
    CRectL const local = Unoffset(area, offset);
    CMemoryPixmap selection(8, local.Width(), local.Height(), 1, 4, 0);
    // With its origin at the area's place in pixmap coordinates, the temporary can be passed to
    // ReadChannel with the same area and offset as the real pixmap.
    selection.SetOriginXY(local.left, local.top);
    ReadChannel(*channel, selection, 0, area, offset);
    CPixels target;
    pixmap.MakeSubPixels(target, local, 0, 1);
    for (int y = 0; y < local.Height(); ++y) {
        unsigned char const* const source = selection.Base() + static_cast<long>(y) * selection.GetRowBytes();
        unsigned char* const row = target.GetPtr(0) + static_cast<long>(y) * target.GetRowBytes();
        for (int x = 0; x < local.Width(); ++x) {
            unsigned int const s = source[x];
            if (pixelBits == 16) {
                // Maps 0 .. 255 to 0 .. 32768 with rounding: 255 gives 8355968 / 255 = 32768, and
                // 128 gives 4194432 / 255 = 16448. Both ends are exact, so a fully selected pixel
                // stays fully selected.
                auto const widened = static_cast<std::uint16_t>((s * 32768u + 128u) / 255u);
                std::memcpy(row + 2 * x, &widened, sizeof widened);
            } else {
                // 32-bit samples are floating point here, with 255 becoming 1.0.
                float const widened = static_cast<float>(s) / 255.0f;
                std::memcpy(row + 4 * x, &widened, sizeof widened);
            }
        }
    }
}

// Display --------------------------------------------------------------------------

void CImagrixFilter::DisplayLayer(CRectL const& rect, CSystemPort& port, int x, int y, int layer, int underLayer)
{
    CMemoryPixmap pixmap(GetModeSampleDepth(), rect.Width(), rect.Height(), GetModeSamples() + 1, 4, 0);
    pixmap.SetOriginXY(rect.left, rect.top);
    // Without an edge fill or fill values, whatever neither layer covers is zero in the
    // transparency plane too, so the mask hides it when the pixmap is drawn.
    GetLayerPixmap(pixmap, layer, underLayer, kEdgeNone, nullptr);
    DisplayModePixmap(pixmap, rect, port, x, y, true, GetImageMode());
}

void CImagrixFilter::DisplayPixmap(CMemoryPixmap const& pixmap, CRectL const& rect, CSystemPort& port, int x, int y,
                                   bool mask)
{
    DisplayModePixmap(pixmap, rect, port, x, y, mask, GetImageMode());
}

void CImagrixFilter::DownSamplePixels16To8(CMemoryPixmap& target, CMemoryPixmap& source, int& modeOut,
                                           int sourceMode)
{
    CRectL bounds;
    target.GetBounds(bounds);
    int const planes = std::min(target.GetPlanes(), source.GetPlanes());
    for (int plane = 0; plane < planes; ++plane) {
        CPixels to;
        CPixels from;
        target.MakeSubPixels(to, bounds, plane, 1);
        source.MakeSubPixels(from, bounds, plane, 1);
        CRectL covered;
        from.GetBounds(covered);
        // Only the part of the target that the source holds.
        to.Readjust(covered);
        // Both views now begin at the same pixel, so row y of one belongs to row y of the other
        // although their row lengths may differ.
        for (int y = 0; y < covered.Height(); ++y)
            ReduceRow(to.GetPtr(0) + static_cast<long>(y) * to.GetRowBytes(),
                      from.GetPtr(0) + static_cast<long>(y) * from.GetRowBytes(), covered.Width());
    }
    // The mode has no influence on the samples, which are already reduced at this point. An answer
    // of -1 tells the caller only that there is no matching 8-bit mode.
    switch (sourceMode) {
    case 10: modeOut = 1; break;
    case 11: modeOut = 3; break;
    case 12: modeOut = 9; break;
    case 13: modeOut = 4; break;
    case 14: modeOut = 7; break;
    case 15: modeOut = 8; break;
    default: modeOut = -1; break;
    }
}

void CImagrixFilter::NativeToDisplayPixmap(CMemoryPixmap& display, CMemoryPixmap const& native, bool blackMat)
{
    CRectL bounds;
    native.GetBounds(bounds);
    int mode = GetImageMode();
    // Taken from the image's own mode, before `mode` may be replaced by its 8-bit counterpart. It
    // is also the index of the transparency plane, which follows the colour planes.
    int const samples = ModeToSamples(mode);
    bool const transparent = native.GetPlanes() > samples;

    // 16-bit samples as 8-bit ones first.
    CMemoryPixmap reduced(8, bounds.Width(), bounds.Height(), native.GetPlanes(), 4, 0);
    reduced.SetOriginXY(bounds.left, bounds.top);
    // From here on the pixels are read through this pointer, which leads either to the caller's
    // pixmap or to the reduced copy, so the later steps need not know which it was.
    CMemoryPixmap const* eight = &native;
    if (native.GetPixBits() == 16) {
        int reducedMode = -1;
        DownSamplePixels16To8(reduced, const_cast<CMemoryPixmap&>(native), reducedMode, mode);
        // Without an 8-bit counterpart the original mode is kept for drawing.
        if (reducedMode >= 0)
            mode = reducedMode;
        eight = &reduced;
    } else if (native.GetPixBits() != 8) {
        // Pixmaps that are neither 8 nor 16 bits deep end here, and `display` stays as the caller
        // passed it.
        return;
    }

    // The colour as the host shows it, in the drawing tools' scratch image.
    bool const grey = IsGrayDisplay(mode);
    CDrawTools* const tools = CDrawTools::Get(true);
    CImage* const image = grey ? tools->GrayDisplayImage(bounds) : tools->RGBDisplayImage(bounds);
    // Drawn without the mask, because transparency is applied separately below. Drawing at the
    // bounds' own corner lets the same rectangle address the image afterwards.
    DisplayModePixmap(*eight, bounds, *image, bounds.left, bounds.top, false, mode);
    CPixels colour;
    image->GetPixmap()->MakeSubPixels(colour, bounds, 0, 1);

    // The alpha: the transparency plane, or an opaque one.
    CMemoryPixmap opaque(8, bounds.Width(), bounds.Height(), 1, 4, 0);
    opaque.SetOriginXY(bounds.left, bounds.top);
    CPixels alpha;
    // Both branches leave `alpha` as a view into memory owned elsewhere, the source or `opaque`.
    // That is why `opaque` is declared outside the branch: it has to last until the merge.
    if (transparent) {
        eight->MakeSubPixels(alpha, bounds, samples, 1);
    } else {
        unsigned char const full = 0xFF;
        FillPlanes(opaque, &full, 0, 1);
        opaque.MakeSubPixels(alpha, bounds, 0, 1);
    }

    // The caller's pixmap is replaced before the merge reads the alpha. For 8-bit input the alpha
    // is a view into `native`, so `display` and `native` must be different objects.
    display = CMemoryPixmap(8, bounds.Width(), bounds.Height(), grey ? 2 : 4, 4, 0);
    display.SetOriginXY(bounds.left, bounds.top);
    CPixels planes;
    display.Pixels(planes);
    unsigned char const* const table = CBlendTable::Get(true)->Data();
    if (grey)
        blackMat ? BlackMat_MX8_Gray8_X8(planes, colour, alpha, table) : Merge_MX8_Gray8_X8(planes, colour, alpha);
    else
        blackMat ? BlackMat_RGBX8_Color32_X8(planes, colour, alpha, table)
                 : Merge_RGBX8_Color32_X8(planes, colour, alpha);
}

void CImagrixFilter::GetLayerDisplayPixmap(CMemoryPixmap& display, CRectL const& rect, int layer, int underLayer,
                                           bool blackMat)
{
    int const depth = GetModeSampleDepth();
    CMemoryPixmap native(depth, rect.Width(), rect.Height(), GetModeSamples() + 1, 4, 0);
    native.SetOriginXY(rect.left, rect.top);
    // The origin set above makes the pixmap's coordinates those of `rect`, which is how
    // GetLayerPixmap finds the matching part of the document.
    GetLayerPixmap(native, layer, underLayer, kEdgeNone, nullptr);
    NativeToDisplayPixmap(display, native, blackMat);
}

// Output ---------------------------------------------------------------------------

void CImagrixFilter::AdvanceState()
{
    AdvanceStateProc const advance = GetAdvanceStateProc();
    // A host without the procedure counts as success, so callers must still check that they were
    // given a buffer.
    if (advance == nullptr)
        return;
    short const result = advance();
    // The two stop codes are tested first because they are non-zero as well and would otherwise be
    // reported as system errors.
    if (result == kUserCanceled || result == kUserStopped)
        throw CAbort(true, false);
    if (result != 0)
        throw CSystemError(result);
}

void CImagrixFilter::ClearDataRequests()
{
    if (mRecord == nullptr)
        return;
    mRecord->inRect = Rect {};
    mRecord->outRect = Rect {};
    mRecord->maskRect = Rect {};
    mRecord->inLoPlane = mRecord->inHiPlane = 0;
    mRecord->outLoPlane = mRecord->outHiPlane = 0;
    // The 32-bit rectangles are cleared whenever the block exists, whether or not they are in use,
    // so no old request remains in either set.
    if (BigDocumentData* const big = mRecord->bigDocumentData) {
        big->inRect32 = VRect {};
        big->outRect32 = VRect {};
        big->maskRect32 = VRect {};
    }
}

void CImagrixFilter::SetOutData(CMemoryPixmap& pixmap, int planes)
{
    CRectL bounds;
    pixmap.GetBounds(bounds);
    SetOutData(pixmap, bounds, planes);
}

void CImagrixFilter::SetOutData(CMemoryPixmap& pixmap, CRectL const& rect, int planes)
{
    if (mRecord == nullptr)
        return;
    CRectL image;
    GetImageRect(image);
    // Within the image, and within the pixmap, whose pixels are all there is
    // to hand over.
    CRectL bounds;
    pixmap.GetBounds(bounds);
    // Clipping to the pixmap matters as much as clipping to the image: the copy below reads every
    // pixel of this area from the pixmap's memory.
    CRectL const area = Intersection(Intersection(rect, image), bounds);
    if (!area.IsEmpty()) {
        // The host's high plane is inclusive, so a count of 4 is requested as planes 0 to 3. A
        // count below 1 means all planes of the pixmap, and a larger one is cut to what it has.
        int const count = planes < 1 ? pixmap.GetPlanes() : std::min(planes, pixmap.GetPlanes());
        mRecord->outLoPlane = 0;
        mRecord->outHiPlane = static_cast<std::int16_t>(count - 1);
        // The order is fixed: the rectangle and planes go into the record, advance state lets the
        // host act on them, and only then are outData and outRowBytes read, since they describe
        // the buffer for this request.
        SetOutRect(area);
        AdvanceState();
        if (auto* const out = static_cast<unsigned char*>(mRecord->outData)) {
            int const depth = GetModeSampleDepth();
            int const sampleBytes = depth == 16 ? 2 : depth == 32 ? 4 : 1;
            // A pixmap of other samples than the mode's gives what it holds.
            int const copied = std::min(sampleBytes, pixmap.GetPixBytes());
            long const rowBytes = mRecord->outRowBytes;
            CPixels source;
            pixmap.MakeSubPixels(source, area, 0, count);
            // The plane limit matches the size of the `in` array filled below; larger counts take
            // the sample-by-sample loop.
            if (copied == sampleBytes && count <= kMostPlanes + 1) {
                // Whole samples: rows (or gapless runs of rows) interleaved.
                long const pixelBytes = static_cast<long>(count) * sampleBytes;
                bool const stream = pixelBytes * area.Width() * area.Height() >= kInterleaveStreamBytes;
                // Rows can be joined into one run only if neither side has padding. For 100 pixels
                // of four 8-bit planes that means 400 bytes per output row and 100 bytes per
                // source row; otherwise the start of each row has to be computed afresh.
                bool const gapless = rowBytes == pixelBytes * area.Width() &&
                    source.GetRowBytes() == static_cast<long>(sampleBytes) * area.Width();
                // `y` is the row where a run begins and `pixels` its length, which may span
                // several rows when the memory is gapless. The width given to InterleaveRow can
                // therefore exceed the area's.
                ForInterleaveRuns(area.Width(), area.Height(), gapless, [&](long y, long pixels) {
                    unsigned char const* in[kMostPlanes + 1] = {};
                    for (int plane = 0; plane < count; ++plane)
                        in[plane] = source.GetPtr(plane) + y * source.GetRowBytes();
                    unsigned char* const row = out + y * rowBytes;
                    int const width = static_cast<int>(pixels);
                    if (sampleBytes == 1)
                        InterleaveRow<std::uint8_t>(row, in, count, width, stream);
                    else if (sampleBytes == 2)
                        InterleaveRow<std::uint16_t>(row, in, count, width, stream);
                    else
                        InterleaveRow<std::uint32_t>(row, in, count, width, stream);
                });
                // Stores that go past the caches are weakly ordered, so they are fenced before the
                // next advance state lets the host read the buffer.
                if (stream)
                    InterleaveKernels().fence();
            } else {
                for (int y = 0; y < area.Height(); ++y) {
                    unsigned char* const row = out + y * rowBytes;
                    for (int plane = 0; plane < count; ++plane) {
                        unsigned char const* const samples
                            = source.GetPtr(plane) + static_cast<long>(y) * source.GetRowBytes();
                        // The output advances by the mode's sample size and the source by the
                        // pixmap's. When the pixmap's samples are narrower, only their bytes are
                        // written and the remainder of each output sample keeps its value.
                        for (int x = 0; x < area.Width(); ++x)
                            std::memcpy(row + (static_cast<long>(x) * count + plane) * sampleBytes,
                                        samples + static_cast<long>(x) * pixmap.GetPixBytes(), copied);
                    }
                }
            }
        }
    }
    // The second advance state hands the written tile over. The requests are cleared first so that
    // the host does not prepare another one. Both steps also run when the area was empty and
    // nothing was written.
    ClearDataRequests();
    AdvanceState();
}

} // namespace Dravon
