// The filter preview over filter records the fuzzer makes: image modes,
// depths (also ones no host has), plane counts, image sizes and filter
// rectangles, layered and floating images, masks, sampling rates and
// padding, missing procedures and suites, and a host whose every answer
// (out of memory, cancel, other errors, buffers of the rows it states, or
// none) the fuzzer chooses. A pane is made, prepared and drawn at zooms and
// view sizes the fuzzer picks, by its host proxy or its own, and the host's
// proxy shown.
//
// The host's buffers are exactly as large as the rows and rectangles it
// states, and its display procedure reads every sample and mask sample a
// pixel map describes within the area it is given (each row from its lowest
// byte to its highest): nothing the pane hands out or reads may lie outside
// memory. When the pane goes it must leave no block of the host's and no
// suite behind. One input's requests get at most a few MiB of the host's
// memory; after that the host answers that it has none.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "core/CObjID.h"
#include "core/CService.h"
#include "graphics/CImage.h"
#include "host/PFilter.h"
#include "plugin_ui/PPreviewPane.h"
#include "views/CView.h"

// The plug-in dialog library comes whole, with the filter's door: this
// program makes its filter itself.
Dravon::CImagrixFilter* Dravon::CImagrixFilter::Create(int) { return nullptr; }

namespace {

using Project::PPreviewPane;

// The most one buffer of the host's holds, and the most all the buffers one
// input has the host serve hold together.
constexpr std::size_t kMostBuffer = std::size_t(4) << 20;
constexpr std::size_t kMostServed = std::size_t(4) << 20;

// The host: the record's answers, its buffers and suites.
struct Host {
    FuzzedDataProvider* input = nullptr;
    FilterRecord record {};
    SPBasicSuite basic {};
    BufferSuite1 buffers {};
    std::map<void*, std::size_t> blocks;
    int bufferCalls = 0;
    int failBufferAt = 0;
    bool offerBuffers = true;
    bool offerColorSpace = true;
    int suitesHeld = 0;
    int rowSlack = 0;
    std::vector<std::uint8_t> in, out, mask;
    std::size_t served = 0;
};

Host* gHost = nullptr;
// Where the display procedure puts what it read, so that it is read.
volatile std::uint8_t gSink = 0;
char gColorSpace[64];

void* NewBlock(std::uint32_t*, std::uint32_t minimum)
{
    Host& host = *gHost;
    if (++host.bufferCalls == host.failBufferAt || minimum > kMostBuffer * 4)
        return nullptr;
    void* const block = std::malloc(std::max<std::uint32_t>(minimum, 1));
    host.blocks[block] = minimum;
    return block;
}

void DisposeBlock(void** block)
{
    Check(block != nullptr && gHost->blocks.erase(*block) == 1);
    std::free(*block);
    *block = nullptr;
}

SPErr Acquire(char const* name, std::int32_t version, void const** suite)
{
    Host& host = *gHost;
    if (host.offerBuffers && std::strcmp(name, kBufferSuite) == 0 && version == kBufferSuiteVersion) {
        *suite = &host.buffers;
    } else if (host.offerColorSpace && std::strcmp(name, kColorSpaceSuite) == 0
               && version == kColorSpaceSuiteVersion) {
        *suite = gColorSpace;
    } else {
        return kSPSuiteNotFoundError;
    }
    ++host.suitesHeld;
    return kSPNoError;
}

SPErr Release(char const*, std::int32_t)
{
    --gHost->suitesHeld;
    return kSPNoError;
}

// The bytes every buffer the host serves starts with, made once: varied,
// so that blends and masks see more than one value.
std::vector<std::uint8_t> const& Pattern()
{
    static std::vector<std::uint8_t> const pattern = [] {
        // Byte i is i * 37 + 11: it repeats every 256 bytes.
        std::vector<std::uint8_t> bytes(kMostBuffer);
        for (std::size_t i = 0; i < 256; ++i)
            bytes[i] = std::uint8_t(i * 37 + 11);
        for (std::size_t done = 256; done < bytes.size(); done *= 2)
            std::memcpy(bytes.data() + done, bytes.data(), std::min(done, bytes.size() - done));
        return bytes;
    }();
    return pattern;
}

// A buffer of the rectangle's rows as the host states them: `samples`
// samples a pixel, its rows a little longer or shorter than that.
void* Serve(std::vector<std::uint8_t>& buffer, Rect const& rect, int samples, int bytes, std::int32_t& rowBytes)
{
    Host& host = *gHost;
    std::int64_t const width = std::int64_t(rect.right) - rect.left;
    std::int64_t const height = std::int64_t(rect.bottom) - rect.top;
    rowBytes = 0;
    if (width <= 0 || height <= 0 || samples <= 0 || bytes <= 0)
        return nullptr;
    std::int64_t const row = width * samples * bytes + host.rowSlack;
    if (row <= 0 || row * height > std::int64_t(kMostBuffer))
        return nullptr;
    std::vector<std::uint8_t> const& pattern = Pattern();
    buffer.assign(pattern.begin(), pattern.begin() + row * height);
    host.served += buffer.size();
    rowBytes = std::int32_t(row);
    return buffer.data();
}

short AdvanceState()
{
    Host& host = *gHost;
    FilterRecord& r = host.record;
    switch (host.input->ConsumeIntegralInRange(0, 11)) {
    case 0:
        return kMemFullErr;
    case 1:
        return kUserCanceledErr;
    case 2:
        return kParamErr;
    default:
        break;
    }
    // A host whose memory one input's requests have spent.
    if (host.served > kMostServed)
        return kMemFullErr;
    int const bytes = r.depth / 8;
    r.inData = Serve(host.in, r.inRect, r.inHiPlane - r.inLoPlane + 1, bytes, r.inRowBytes);
    r.outData = Serve(host.out, r.outRect, r.outHiPlane - r.outLoPlane + 1, bytes, r.outRowBytes);
    r.maskData = r.haveMask != 0 ? Serve(host.mask, r.maskRect, 1, 1, r.maskRowBytes) : nullptr;
    return kNoErr;
}

// Reads the bytes from the lowest to the highest a row of samples lies at,
// `low` and `high` bytes from `base`, a piece at a time: the sanitizer
// reports any of them outside the buffer the row should lie in.
void ReadSpan(void const* base, std::int64_t low, std::int64_t high)
{
    static std::uint8_t piece[1 << 16];
    for (std::int64_t at = low; at <= high; at += std::int64_t(sizeof piece)) {
        std::size_t const length = std::size_t(std::min<std::int64_t>(high - at + 1, sizeof piece));
        std::memcpy(piece, static_cast<std::uint8_t const*>(base) + at, length);
        gSink = piece[length - 1];
    }
}

// The lowest and highest of i * step for i in [0, count), count > 0.
std::pair<std::int64_t, std::int64_t> Extent(std::int64_t step, std::int64_t count)
{
    std::int64_t const last = step * (count - 1);
    return {std::min<std::int64_t>(0, last), std::max<std::int64_t>(0, last)};
}

// Reads whatever the map describes within the area: the mode's samples of
// each pixel (as many as a pixel's columns hold) and every mask's sample,
// row by row from the lowest byte to the highest.
short DisplayPixels(QZPixelMap const* map, VRect const* area, std::int32_t, std::int32_t, void*)
{
    Check(map != nullptr && area != nullptr);
    int const depth = map->version >= 3 ? map->depth : 8;
    int const bytes = depth / 8;
    if (bytes <= 0 || map->baseAddr == nullptr)
        return kParamErr;
    int const planes = std::min(Dravon::CImagrixPlugin::ModeToSamples(map->imageMode),
                                map->planeBytes > 0 ? map->colBytes / map->planeBytes : 1);
    std::int32_t const top = std::max(area->top, map->bounds.top);
    std::int32_t const bottom = std::min(area->bottom, map->bounds.bottom);
    std::int32_t const left = std::max(area->left, map->bounds.left);
    std::int32_t const right = std::min(area->right, map->bounds.right);
    if (top >= bottom || left >= right)
        return kNoErr;
    if (planes > 0) {
        auto const [planeLow, planeHigh] = Extent(map->planeBytes, planes);
        auto const [columnLow, columnHigh] = Extent(map->colBytes, right - left);
        std::int64_t const first = std::int64_t(left - map->bounds.left) * map->colBytes;
        for (std::int32_t y = top; y < bottom; ++y) {
            std::int64_t const row = std::int64_t(y - map->bounds.top) * map->rowBytes + first;
            ReadSpan(map->baseAddr, row + planeLow + columnLow, row + planeHigh + columnHigh + bytes - 1);
        }
    }
    for (QZPixelMask const* mask = map->masks; mask != nullptr; mask = mask->next) {
        int const maskBytes = std::min(mask->colBytes, bytes);
        if (maskBytes <= 0)
            continue;
        auto const [columnLow, columnHigh] = Extent(mask->colBytes, right - left);
        std::int64_t const first = std::int64_t(left - map->maskPhaseCol) * mask->colBytes;
        for (std::int32_t y = top; y < bottom; ++y) {
            std::int64_t const row = std::int64_t(y - map->maskPhaseRow) * mask->rowBytes + first;
            ReadSpan(mask->maskData, row + columnLow, row + columnHigh + maskBytes - 1);
        }
    }
    return kNoErr;
}

class FuzzFilter : public Project::PFilter {
public:
    void PortedFilterEntry(short, FilterRecord*, void**, short* result) override { *result = 0; }
    Project::PDialog* GetProjectDialog() override { return nullptr; }
    void GetPreferenceFilePathStrings(Dravon::CString&, Dravon::CString&) override {}
    bool GetCanDoLowResFilter() override { return lowRes; }

    bool lowRes = false;
};

Rect RectOf(FuzzedDataProvider& input, int most)
{
    std::int16_t const top = input.ConsumeIntegralInRange<std::int16_t>(-8, std::int16_t(most));
    std::int16_t const left = input.ConsumeIntegralInRange<std::int16_t>(-8, std::int16_t(most));
    return Rect {top, left, std::int16_t(top + input.ConsumeIntegralInRange(-2, most)),
                 std::int16_t(left + input.ConsumeIntegralInRange(-2, most))};
}

void MakeRecord(FuzzedDataProvider& input, Host& host)
{
    FilterRecord& r = host.record;
    static constexpr std::int32_t kDepths[] = {8, 16, 32, 8, 16, 0, 12, 64};
    r.imageMode = input.ConsumeIntegralInRange<std::int16_t>(-1, 20);
    r.depth = kDepths[input.ConsumeIntegralInRange(0, 7)];
    r.planes = input.ConsumeIntegralInRange<std::int16_t>(-2, 70);
    r.imageSize = Point {input.ConsumeIntegralInRange<std::int16_t>(-4, 300),
                         input.ConsumeIntegralInRange<std::int16_t>(-4, 300)};
    r.filterRect = input.ConsumeBool() ? Rect {0, 0, r.imageSize.v, r.imageSize.h} : RectOf(input, 300);
    r.isFloating = input.ConsumeIntegralInRange(0, 3) == 0;
    r.haveMask = input.ConsumeBool();
    r.autoMask = input.ConsumeBool();
    r.maskRect = RectOf(input, 300);
    for (std::int16_t* count : {&r.inLayerPlanes, &r.inTransparencyMask, &r.inLayerMasks, &r.inInvertedLayerMasks,
                                &r.inNonLayerPlanes, &r.outLayerPlanes, &r.outTransparencyMask, &r.outLayerMasks,
                                &r.outInvertedLayerMasks, &r.outNonLayerPlanes})
        *count = input.ConsumeIntegralInRange<std::int16_t>(-1, 4);
    r.inputRate = input.ConsumeIntegralInRange(0, 5) << 16;
    r.maskRate = r.inputRate;
    r.maxSpace = input.ConsumeIntegral<std::int32_t>();
    r.bufferSpace = input.ConsumeIntegral<std::int32_t>();
    r.advanceState = input.ConsumeIntegralInRange(0, 7) != 0 ? AdvanceState : nullptr;
    r.displayPixels = input.ConsumeIntegralInRange(0, 7) != 0 ? DisplayPixels : nullptr;
    host.basic.AcquireSuite = Acquire;
    host.basic.ReleaseSuite = Release;
    host.buffers.New = NewBlock;
    host.buffers.Dispose = DisposeBlock;
    r.sSPBasic = input.ConsumeIntegralInRange(0, 7) != 0 ? &host.basic : nullptr;
    host.offerBuffers = input.ConsumeIntegralInRange(0, 3) != 0;
    host.offerColorSpace = input.ConsumeBool();
    host.failBufferAt = input.ConsumeIntegralInRange(0, 40);
    host.rowSlack = input.ConsumeIntegralInRange(-6, 6);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    Host host;
    host.input = &input;
    gHost = &host;
    MakeRecord(input, host);
    {
        FuzzFilter filter;
        filter.lowRes = input.ConsumeBool();
        filter.DispatchContinue(&host.record, nullptr);
        Dravon::CView root;
        int width = input.ConsumeIntegralInRange(1, 200);
        int height = input.ConsumeIntegralInRange(1, 200);
        double const minZoom = input.ConsumeFloatingPointInRange(0.001, 1.0);
        double const maxZoom = input.ConsumeFloatingPointInRange(1.0, 40.0);
        auto* const pane = new PPreviewPane(root, Dravon::CRectL(0, 0, width, height), Dravon::CObjID(), minZoom,
                                            maxZoom);
        short result = 0;
        PPreviewPane::DoPreviewPrepare(&host.record, result);
        if (input.ConsumeBool()) {
            Rect proxy {};
            int rate = 0;
            Project::_CalcProxyRect(&host.record.filterRect, &proxy, &rate,
                                    float(input.ConsumeFloatingPointInRange(0.0, 3.0)),
                                    input.ConsumeIntegralInRange(-2, 300), input.ConsumeIntegralInRange(-2, 300));
        }
        pane->SetPadding(input.ConsumeIntegralInRange(-3, 300),
                         VRect {input.ConsumeIntegralInRange(-3, 3), input.ConsumeIntegralInRange(-3, 3),
                                input.ConsumeIntegralInRange(-3, 3), input.ConsumeIntegralInRange(-3, 3)});
        pane->SetPassOptions(input.ConsumeBool(), input.ConsumeBool(), input.ConsumeBool());
        auto image = std::make_unique<Dravon::CImage>(Dravon::kImageFormatRGB, 32, width, height);
        int const operations = input.ConsumeIntegralInRange(1, 8);
        for (int i = 0; i < operations && input.remaining_bytes() > 0; ++i) {
            Dravon::CRectL view;
            pane->GetView(view);
            Dravon::CRectL content;
            pane->GetBounds(content);
            switch (input.ConsumeIntegralInRange(0, 6)) {
            case 0:
            case 1: {
                static constexpr double kZooms[] = {0.001, 0.0625, 0.25, 1.0 / 3, 0.5, 1, 1.5, 2, 3, 16, 40};
                double const zoom = kZooms[input.ConsumeIntegralInRange(0, 10)];
                pane->SetZoom(zoom, nullptr);
                pane->SetupZoomState(pane->GetZoom());
                pane->DrawPreviewImage(image.get(), content, view, view, pane->GetZoom());
                break;
            }
            case 2:
                // The view grows or shrinks between draws.
                width = input.ConsumeIntegralInRange(1, 300);
                height = input.ConsumeIntegralInRange(1, 300);
                pane->SetEnclosureView(Dravon::CRectL(0, 0, width, height));
                image = std::make_unique<Dravon::CImage>(Dravon::kImageFormatRGB, 32, width, height);
                break;
            case 3:
                pane->SetTracking(input.ConsumeBool());
                break;
            case 4:
                pane->ShowOutputBuffer(image.get(), content, view, view, pane->GetZoom());
                break;
            case 5:
                pane->SetupFilter();
                break;
            default:
                pane->PossiblyReloadPreviewData(&host.record, input.ConsumeIntegralInRange(-1, 300),
                                                input.ConsumeIntegralInRange(-1, 300));
                break;
            }
        }
    }
    // The pane went with its root: every block and suite given back.
    Check(host.blocks.empty());
    Check(host.suitesHeld == 0);
    PPreviewPane::SetPreviewStuff(nullptr);
    PPreviewPane::sPreviewOff = false;
    PPreviewPane::sLowMemory = false;
    Dravon::CService::DisposeAll();
    gHost = nullptr;
    return 0;
}
