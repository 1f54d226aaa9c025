// The preview pane's side of the host: its suites and memory, the filter
// call's record, and the requests the render makes of it.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "core/CoordinateCast.h"
#include "host/CImagrixFilter.h"
#include "host/PFilter.h"
#include "plat/memory/Memory.h"
#include "plugin_ui/PDialog.h"
#include "plugin_ui/PPreviewPane.h"
#include "plugin_ui/PreviewGeometry.h"

namespace Project {

using namespace preview;

namespace {

// Every block the pane hands out starts 16 bytes into what it took, after
// a word that says where it came from, so that it goes back there whatever
// became of the suites since.
constexpr std::uint32_t kFromSuite = 0x53756974;    // 'Suit'
constexpr std::uint32_t kFromPlatform = 0x506C6174; // 'Plat'
// The tag fills the first four of these bytes. pv_AllocPointer and pv_Free must step by the same
// amount, and a multiple of 16 leaves the caller's pointer as well aligned as the block itself, up
// to 16 bytes.
constexpr std::size_t kHeaderBytes = 16;

// One proxy of 1014 x 1014 samples, the most a preview shows of a plane.
constexpr std::uint64_t kPlaneEstimate = 1014 * 1014;

// Null when there is no current filter or it is not a PFilter, so callers test the result.
PFilter* CurrentFilter() { return dynamic_cast<PFilter*>(Dravon::CImagrixFilter::Get()); }

} // namespace

// Suites and memory -------------------------------------------------------------

void PPreviewPane::SuitesInit()
{
    // The filter call's record is asked first; the plugin's own pointer stands in when there is no
    // record or it carries none.
    SPBasicSuite* basic = sFilterRecord != nullptr ? sFilterRecord->sSPBasic : nullptr;
    if (basic == nullptr) {
        if (Dravon::CImagrixPlugin* const plugin = Dravon::CImagrixPlugin::Get())
            basic = plugin->GetSPBasic();
    }
    // The suites held all come from one basic suite, to be given back to it.
    if (basic == nullptr || basic->AcquireSuite == nullptr || (mSuiteSource != nullptr && mSuiteSource != basic))
        return;
    void const* table = nullptr;
    if (mBufferSuite == nullptr && basic->AcquireSuite(kBufferSuite, kBufferSuiteVersion, &table) == kSPNoError
        && table != nullptr) {
        mBufferSuite = static_cast<BufferSuite1 const*>(table);
        mSuiteSource = basic;
    }
    // Cleared so that a second acquire reporting success without filling in a table cannot pass
    // off the buffer suite's table as the colour space suite.
    table = nullptr;
    if (mColorSpaceSuite == nullptr
        && basic->AcquireSuite(kColorSpaceSuite, kColorSpaceSuiteVersion, &table) == kSPNoError && table != nullptr) {
        mColorSpaceSuite = static_cast<ColorSpaceSuite1 const*>(table);
        mSuiteSource = basic;
    }
}

// Gives back what SuitesInit acquired, under the same names and versions. Blocks tagged kFromSuite
// can be disposed of only while mBufferSuite is held, so free them before calling this. Clearing
// mSuiteSource lets a later SuitesInit accept a different basic suite.
void PPreviewPane::ReleaseSuites()
{
    if (mSuiteSource != nullptr && mSuiteSource->ReleaseSuite != nullptr) {
        if (mBufferSuite != nullptr)
            mSuiteSource->ReleaseSuite(kBufferSuite, kBufferSuiteVersion);
        if (mColorSpaceSuite != nullptr)
            mSuiteSource->ReleaseSuite(kColorSpaceSuite, kColorSpaceSuiteVersion);
    }
    mBufferSuite = nullptr;
    mColorSpaceSuite = nullptr;
    mSuiteSource = nullptr;
}

// Takes size plus the header and returns the address just past it: for 100 bytes it takes 116 and
// returns block + 16. The result can go back only through pv_Free, since it is not the address the
// allocator gave. Null means failure.
void* PPreviewPane::pv_AllocPointer(unsigned int size)
{
    // Keeps the sum below within 32 bits; a wrapped sum would yield a tiny block for a huge
    // request.
    if (size > std::numeric_limits<std::uint32_t>::max() - kHeaderBytes)
        return nullptr;
    if (mBufferSuite == nullptr)
        SuitesInit();
    std::uint32_t const whole = std::uint32_t(size + kHeaderBytes);
    std::uint8_t* block = nullptr;
    std::uint32_t origin = kFromPlatform;
    // The source is chosen before allocating: if the suite is there but has no memory, the result
    // is null and the platform is not tried.
    if (mBufferSuite != nullptr && mBufferSuite->New != nullptr) {
        block = static_cast<std::uint8_t*>(mBufferSuite->New(nullptr, whole));
        origin = kFromSuite;
    } else {
        block = reinterpret_cast<std::uint8_t*>(plat::mem::NewPtr(whole));
    }
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, &origin, sizeof origin);
    return block + kHeaderBytes;
}

// Accepts null or a pointer from pv_AllocPointer. The tag in the header, not the suites held now,
// decides which allocator gets the block.
void PPreviewPane::pv_Free(void* block)
{
    if (block == nullptr)
        return;
    void* whole = static_cast<std::uint8_t*>(block) - kHeaderBytes;
    std::uint32_t origin = 0;
    std::memcpy(&origin, whole, sizeof origin);
    if (origin == kFromSuite) {
        // Dispose is given the address of the local pointer, so the caller's own copy keeps its
        // old value and has to be cleared by the caller, as CleanUpPreviewBuffers does.
        if (mBufferSuite != nullptr && mBufferSuite->Dispose != nullptr)
            mBufferSuite->Dispose(&whole);
    } else {
        plat::mem::DisposePtr(whole);
    }
}

// Frees the proxy, its masks and their spares. Pointers and counts are reset as it goes, so a
// second call finds nothing to free.
void PPreviewPane::CleanUpPreviewBuffers()
{
    auto const release = [this](void*& block) {
        pv_Free(block);
        block = nullptr;
    };
    auto const releasePlanes = [this](void**& planes, int count) {
        if (planes == nullptr)
            return;
        // Entries may be null where AllocateBuffers could not get a plane; pv_Free ignores those.
        for (int i = 0; i < count; ++i)
            pv_Free(planes[i]);
        pv_Free(static_cast<void*>(planes));
        planes = nullptr;
    };
    release(mOutPixels);
    release(mSparePixels);
    release(mOutMask);
    release(mSpareMask);
    releasePlanes(mOutLayerMasks, mLayerMaskCount);
    releasePlanes(mSpareLayerMasks, mLayerMaskCount);
    releasePlanes(mOutInvertedMasks, mInvertedMaskCount);
    releasePlanes(mSpareInvertedMasks, mInvertedMaskCount);
    // The out and spare arrays share these counts, so they can be zeroed only after both pairs are
    // released.
    mLayerMaskCount = 0;
    mInvertedMaskCount = 0;
    mTotalBytes = 0;
    mPlaneBytes = 0;
}

// Replaces the buffers with ones for the given size. Needs sFilterRecord set and mPlanes known.
// False means there is no proxy buffer; a missing spare or mask still gives true and shows in its
// Present flag.
bool PPreviewPane::AllocateBuffers(std::int64_t width, std::int64_t height)
{
    CleanUpPreviewBuffers();
    FilterRecord const& record = *sFilterRecord;
    // The 16 extra columns and rows are slack.
    std::int64_t const plane = (std::max<std::int64_t>(width, 0) + 16) * (std::max<std::int64_t>(height, 0) + 16)
        * SampleBytes();
    // For 100 x 50 at one byte a sample, a plane takes 116 * 66 = 7656 bytes, and three planes
    // 22968.
    std::int64_t const total = plane * mPlanes;
    // The sizes are kept as 32-bit signed values, so a larger total is refused before the casts.
    // The old buffers are already gone by then.
    if (total > std::numeric_limits<std::int32_t>::max())
        return false;
    mTotalBytes = std::int32_t(total);
    mPlaneBytes = std::int32_t(plane);
    mOutPixels = pv_AllocPointer(unsigned(mTotalBytes));
    if (mOutPixels == nullptr)
        return false;
    mSparePixels = pv_AllocPointer(unsigned(mTotalBytes));
    mSparePixelsPresent = mSparePixels != nullptr;
    mOutMaskPresent = mSpareMaskPresent = false;
    mOutLayerMasksPresent = mSpareLayerMasksPresent = false;
    mOutInvertedMasksPresent = mSpareInvertedMasksPresent = false;
    if (!HasLayerPlanes(record))
        return true;
    ExtraPlanes const extras = InputExtras(record);
    if (extras.transparency > 0) {
        mOutMask = pv_AllocPointer(unsigned(mPlaneBytes));
        mSpareMask = pv_AllocPointer(unsigned(mPlaneBytes));
        mOutMaskPresent = mOutMask != nullptr;
        mSpareMaskPresent = mSpareMask != nullptr;
    }
    // An array of planes; any plane that cannot be had drops the kind.
    auto const planes = [this](int count, bool& present) -> void** {
        present = false;
        if (count <= 0)
            return nullptr;
        auto** const array = static_cast<void**>(pv_AllocPointer(unsigned(count) * unsigned(sizeof(void*))));
        if (array == nullptr)
            return nullptr;
        present = true;
        // The loop goes on after a failed plane so that each entry is written:
        // CleanUpPreviewBuffers later passes the whole array to pv_Free, and an unset entry would
        // be a stray pointer.
        for (int i = 0; i < count; ++i) {
            array[i] = pv_AllocPointer(unsigned(mPlaneBytes));
            present = present && array[i] != nullptr;
        }
        return array;
    };
    // The counts are set before the arrays are allocated because the release relies on them, even
    // when some planes are missing.
    mLayerMaskCount = std::min(extras.layerMasks, 256);
    mInvertedMaskCount = std::min(extras.invertedMasks, 256);
    mOutLayerMasks = planes(mLayerMaskCount, mOutLayerMasksPresent);
    mSpareLayerMasks = planes(mLayerMaskCount, mSpareLayerMasksPresent);
    mOutInvertedMasks = planes(mInvertedMaskCount, mOutInvertedMasksPresent);
    mSpareInvertedMasks = planes(mInvertedMaskCount, mSpareInvertedMasksPresent);
    return true;
}

// Reuses the buffers when their byte size suffices, whatever their shape: those made for 100 x 50
// also serve 50 x 100, as both need 116 * 66 bytes a plane. The size formula must match the one in
// AllocateBuffers.
bool PPreviewPane::EnsureBuffers(std::int64_t width, std::int64_t height)
{
    std::int64_t const needed = (std::max<std::int64_t>(width, 0) + 16) * (std::max<std::int64_t>(height, 0) + 16)
        * SampleBytes() * mPlanes;
    if (mOutPixels != nullptr && needed <= mTotalBytes)
        return true;
    return AllocateBuffers(width, height);
}

// The record ----------------------------------------------------------------------

void PPreviewPane::SetPreviewStuff(FilterRecord* record) { sFilterRecord = record; }

// Adds the preview's needs to the buffer space the filter already asked for. On success result is
// left untouched, so the caller must have set it beforehand.
void PPreviewPane::DoPreviewPrepare(FilterRecord* record, short& result)
{
    sFilterRecord = record;
    if (record == nullptr)
        return;
    // Both read as unsigned, as the host means them.
    std::uint64_t const asked = std::uint32_t(record->bufferSpace);
    // Compared before the preview's share is added: this refuses a filter whose own demand exceeds
    // the limit, and leaves bufferSpace as it was.
    if (asked > std::uint32_t(record->maxSpace)) {
        result = kMemFullErr;
        return;
    }
    if (record->displayPixels == nullptr || record->advanceState == nullptr)
        sPreviewOff = true;
    // Summed in 64 bits and capped, so a large request cannot wrap to a small one. Three image
    // planes without layers add 6169176 + 100000 bytes.
    std::uint64_t const sum = asked + CalcPreviewMem() + 100000;
    record->bufferSpace = std::int32_t(std::uint32_t(std::min<std::uint64_t>(sum, 0xFFFFFFFFu)));
}

// Counts two buffers for each plane, the out and the spare one, at the fixed estimate rather than
// the actual proxy size.
std::uint64_t PPreviewPane::CalcPreviewMem()
{
    FilterRecord const* const record = sFilterRecord;
    if (record == nullptr)
        return 0;
    std::uint64_t const planes = std::uint64_t(std::max(GetImagePlanes(), 0));
    std::uint64_t memory = 2 * kPlaneEstimate * planes;
    if (HasLayerPlanes(*record)) {
        ExtraPlanes const extras = InputExtras(*record);
        if (extras.transparency > 0)
            memory += 2 * kPlaneEstimate;
        memory += (2 * kPlaneEstimate + 16) * std::uint64_t(extras.layerMasks + extras.invertedMasks);
    }
    return memory;
}

int PPreviewPane::GetImagePlanes()
{
    FilterRecord const* const record = sFilterRecord;
    if (record == nullptr)
        return 0;
    // Planes by mode for the modes whose bit (mode - 1) is set in 0x19F3D.
    static constexpr int kModePlanes[18] = {0, 1, 0, 3, 4, 3, 3, 0, 0, 3, 1, 3, 3, 4, 0, 0, 3, 1};
    int const mode = record->imageMode;
    // Mode 4 tests bit 3, which is set, and gives 4 planes. Mode 7 tests bit 6, which is clear, so
    // the record's own counts decide. The range test also guards the shift and the table index.
    if (mode >= 1 && mode <= 17 && ((0x19F3D >> (mode - 1)) & 1) != 0)
        return kModePlanes[mode];
    // The layer planes count only if they fit within the record's planes; otherwise the full plane
    // count is used.
    if (record->inLayerPlanes >= 1 && record->inLayerPlanes <= record->planes)
        return record->inLayerPlanes;
    return record->planes;
}

// Folds some modes into others before the host displays them. Where both modes are in kModePlanes
// the plane counts agree, as with 13 and 4 at four planes each, so the pixel layout still holds.
int PPreviewPane::DisplayMode(int mode)
{
    switch (mode) {
    case 10:
    case 17:
        return 1;
    case 11:
    case 16:
        return 3;
    case 12:
        return 9;
    case 13:
        return 4;
    case 14:
        return 7;
    default:
        return mode;
    }
}

bool PPreviewPane::HasLayerPlanes(FilterRecord const& record)
{
    return record.isFloating == 0 && record.inLayerPlanes > 0;
}

// Negative counts become zero; CalcPreviewMem casts their sum to unsigned, where a negative one
// would turn huge.
PPreviewPane::ExtraPlanes PPreviewPane::InputExtras(FilterRecord const& record)
{
    return {std::max<int>(record.inTransparencyMask, 0), std::max<int>(record.inLayerMasks, 0),
            std::max<int>(record.inInvertedLayerMasks, 0), std::max<int>(record.inNonLayerPlanes, 0)};
}

PPreviewPane::ExtraPlanes PPreviewPane::OutputExtras(FilterRecord const& record)
{
    return {std::max<int>(record.outTransparencyMask, 0), std::max<int>(record.outLayerMasks, 0),
            std::max<int>(record.outInvertedLayerMasks, 0), std::max<int>(record.outNonLayerPlanes, 0)};
}

int PPreviewPane::SampleBytes() const { return sFilterRecord != nullptr ? sFilterRecord->depth / 8 : 1; }

void PPreviewPane::SetRequestPlanes(FilterRecord& record, bool allPlanes)
{
    // Must come before the plane fields change, while the record still describes the data the host
    // delivered.
    KeepDelivery(record);
    bool const layered = HasLayerPlanes(record);
    // The high plane is inclusive, hence the minus one: three planes without layers are asked for
    // as 0 to 2.
    int const in = mPlanes - 1 + (layered ? InputExtras(record).Count() : 0);
    int const out = mPlanes - 1 + (layered ? OutputExtras(record).Count() : 0);
    record.inLoPlane = 0;
    record.inHiPlane = Narrow(allPlanes ? out : in);
    record.outLoPlane = 0;
    record.outHiPlane = Narrow(out);
}

void PPreviewPane::SetPadding(FilterRecord& record) const
{
    std::int16_t const padding = Narrow(mPadding);
    record.inputPadding = padding;
    record.outputPadding = padding;
    record.maskPadding = padding;
}

// Call before the request is altered: HostFailure, RestoreRectangles and DoPreviewFilterCleanUp
// put these copies back.
void PPreviewPane::SaveRectangles(FilterRecord const& record)
{
    mSavedInRect = record.inRect;
    mSavedOutRect = record.outRect;
    mSavedMaskRect = record.maskRect;
}

// Leaves inRect alone; HostFailure restores that one itself.
void PPreviewPane::RestoreRectangles(FilterRecord& record)
{
    KeepDelivery(record);
    record.outRect = mSavedOutRect;
    record.maskRect = mSavedMaskRect;
}

PPreviewPane::Delivery PPreviewPane::Delivery::Of(FilterRecord const& record)
{
    return {&record,        record.outRect,     record.maskRect,    record.outLoPlane, record.outHiPlane,
            record.outData, record.maskData,    record.outRowBytes, record.maskRowBytes};
}

// Equal pointers and row sizes are taken to mean the host has delivered nothing new since. The
// rectangles are left out because the pane changes those itself.
bool PPreviewPane::Delivery::SameData(Delivery const& other) const
{
    return record == other.record && outData == other.outData && outRowBytes == other.outRowBytes
        && maskData == other.maskData && maskRowBytes == other.maskRowBytes;
}

bool PPreviewPane::Delivery::SameRequest(Delivery const& other) const
{
    auto const edges = [](Rect const& r) { return std::tie(r.top, r.left, r.bottom, r.right); };
    return edges(outRect) == edges(other.outRect) && edges(maskRect) == edges(other.maskRect)
        && outLoPlane == other.outLoPlane && outHiPlane == other.outHiPlane;
}

// Remembers the request that the current data answers. The first call after a delivery wins: if
// the output was delivered for 100 x 100 and the record is then set to 50 x 50, a further call
// sees the same data and keeps 100 x 100.
void PPreviewPane::KeepDelivery(FilterRecord const& record)
{
    Delivery const now = Delivery::Of(record);
    if (!mDeliveryKept || !mKeptDelivery.SameData(now)) {
        mKeptDelivery = now;
        mDeliveryKept = true;
    }
}

// The record must have an advanceState. Success means the record and the data agree again, so the
// kept delivery is dropped; after a failure it stays, for DescribesHostData to compare with.
short PPreviewPane::AskHost(FilterRecord& record)
{
    short const code = record.advanceState();
    if (code == kNoErr)
        mDeliveryKept = false;
    return code;
}

// True when nothing was kept, when the data has changed since, or when the rectangles and planes
// are back to those it was delivered for. ShowOutputBuffer relies on this before handing the data
// to the host.
bool PPreviewPane::DescribesHostData(FilterRecord const& record) const
{
    Delivery const now = Delivery::Of(record);
    return !mDeliveryKept || !mKeptDelivery.SameData(now) || mKeptDelivery.SameRequest(now);
}

// Puts the saved rectangles back, then sorts the code. Low memory and other errors both return
// kRenderFailed and are told apart by sLowMemory and mError; a cancel returns kRenderInterrupted.
unsigned short PPreviewPane::HostFailure(FilterRecord& record, short code)
{
    record.inRect = mSavedInRect;
    RestoreRectangles(record);
    if (code == kMemFullErr) {
        sLowMemory = true;
        return kRenderFailed;
    }
    if (code == kUserCanceledErr) {
        mCancelled = true;
        return kRenderInterrupted;
    }
    mError = true;
    return kRenderFailed;
}

void PPreviewPane::SetupFilter()
{
    FilterRecord* const record = sFilterRecord;
    PFilter* const filter = CurrentFilter();
    if (record != nullptr && filter != nullptr && filter->GetCanDoLowResFilter()) {
        KeepDelivery(*record);
        VRect const filterRect = Widen(record->filterRect);
        // Sets up a pass at one pixel in step. The rates are 16.16 fixed point, so a step of 2
        // becomes 131072.
        auto const reduced = [&](std::int32_t step) {
            mLowResPass = true;
            filter->SetLowResFilter(true);
            record->outRect = Narrow(Reduced(filterRect, step));
            record->inRect = record->outRect;
            record->inputRate = std::int32_t(std::uint32_t(step) << 16);
            record->maskRate = record->inputRate;
        };
        // A step found by _CalcProxyRect takes precedence over the zoom. Without one, a
        // magnification of 2 or more filters at full resolution, and anything less uses the zoom's
        // step.
        if (sHostProxy) {
            reduced(std::max<std::int32_t>(sProxyStep, 1));
        } else if (mZoomState.magnification >= 2) {
            mLowResPass = false;
            filter->SetLowResFilter(false);
            record->inRect = record->filterRect;
            record->outRect = record->filterRect;
            record->inputRate = 1 << 16;
            record->maskRate = 1 << 16;
        } else {
            reduced(std::max<std::int32_t>(mZoomState.step, 1));
        }
    }
    // Runs even if the record was not touched, and after it, so the dialog sees the final
    // rectangles and rates.
    if (mDialog != nullptr)
        mDialog->DoSetupPreview();
}

// Restores the output rectangle, but the mask's only when the record has both haveMask and
// autoMask set; RestoreRectangles does so regardless.
void PPreviewPane::DoPreviewFilterCleanUp()
{
    FilterRecord* const record = sFilterRecord;
    if (record == nullptr)
        return;
    KeepDelivery(*record);
    record->outRect = mSavedOutRect;
    if (record->haveMask != 0 && record->autoMask != 0)
        record->maskRect = mSavedMaskRect;
}

// Finds the smallest whole reduction at which the filter rectangle fits the limits. The outputs
// are written only on success. The negated scale test also turns away NaN.
short _CalcProxyRect(Rect const* filterRect, Rect* proxyRect, int* rate, float scale, int maxWidth, int maxHeight)
{
    if (filterRect == nullptr || proxyRect == nullptr || rate == nullptr || !(scale > 0))
        return kParamErr;
    double const s = scale;
    // The limits are scaled to device pixels: 200 at scale 2 allows 400.
    std::int64_t const limitWidth = Dravon::TruncToInt32(maxWidth * s);
    std::int64_t const limitHeight = Dravon::TruncToInt32(maxHeight * s);
    if (maxWidth <= 0 || maxHeight <= 0 || limitWidth <= 0 || limitHeight <= 0)
        return kParamErr;
    VRect const whole = Widen(*filterRect);
    auto const reduce = [&](std::int32_t n) {
        if (s <= 1)
            return Reduced(whole, n);
        // Above scale 1 the edges land on whole logical units: edge 1001 with n = 2 and s = 2
        // gives 250.25, cut to 250, hence 500.
        auto const edge = [&](std::int32_t e) {
            return Dravon::TruncToInt32(std::trunc(double(e) / n / s) * s);
        };
        return VRect {edge(whole.top), edge(whole.left), edge(whole.bottom), edge(whole.right)};
    };
    // Past the longer side the rectangle is a pixel or none: no larger N
    // makes it smaller.
    std::int32_t const longest = std::max({Width(whole), Height(whole), 1});
    std::int32_t n = 1;
    VRect reduced = reduce(n);
    // For 1000 x 600 at scale 2 with limits of 400, the width goes 1000, 500, 332, so n ends at 3
    // with a proxy of 332 x 200 and a rate of 196608.
    while (n < longest && (Width(reduced) > limitWidth || Height(reduced) > limitHeight))
        reduced = reduce(++n);
    // These statics outlast the call and make SetupFilter use this step instead of the zoom's.
    PPreviewPane::sHostProxy = true;
    PPreviewPane::sProxyStep = Narrow(n);
    *proxyRect = Narrow(reduced);
    *rate = Dravon::SaturateToInt32(std::int64_t(n) << 16);
    return kNoErr;
}

short PPreviewPane::PossiblyReloadPreviewData(FilterRecord* record, int maxWidth, int maxHeight)
{
    if (record == nullptr)
        return kParamErr;
    Rect proxy {};
    int rate = 0;
    if (short const error = _CalcProxyRect(&record->filterRect, &proxy, &rate, float(GetBackingScaleFactor()),
                                           maxWidth, maxHeight);
        error != kNoErr)
        return error;
    // The rate alone decides whether to reload. A record that cannot ask the host also returns
    // kNoErr, with its rectangles unchanged.
    if (rate == record->inputRate || record->advanceState == nullptr)
        return kNoErr;
    KeepDelivery(*record);
    record->inRect = proxy;
    record->outRect = proxy;
    record->inputRate = rate;
    if (record->haveMask != 0) {
        record->maskRate = rate;
        record->maskRect = proxy;
    }
    // If the host fails, the new rectangles stay in the record; the delivery kept above is what
    // lets DescribesHostData notice that they no longer match the data.
    return AskHost(*record);
}

} // namespace Project
