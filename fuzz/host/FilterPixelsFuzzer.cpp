// A filter's pixel requests against a document the fuzzer builds: image
// modes of 8, 16 and 32 bits, layers, merged and alpha channels and a
// selection of any bounds, in or out of the image, a filter rectangle and a
// floating selection anywhere, 16- or 32-bit coordinates, channel reads
// through the suite or the record. Pixmaps of any depth, planes and place
// are read from layers and channels, handed back to the host, reduced from
// 16 bits and made into display planes.
//
// Nothing may read or write outside a pixmap or a host buffer. Where the
// request is well formed (the pixmap has the image's depth), what was read
// must be the host's: a layer's first channel inside its bounds, a
// channel's samples inside its bounds and the fill outside. A reduction to
// 8 bits must follow its formula.
//
// The framework's services, once made, are kept from input to input.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "core/CException.h"
#include "host/ScriptedFilter.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"
#include "support/HarnessCode.h"
#include "testhost/FilterHost.h"

namespace {

using Dravon::CImagrixFilter;
using Dravon::CMemoryPixmap;
using Dravon::CPixels;
using Dravon::CPointL;
using Dravon::CRectL;
using testhost::HostChannel;
using testhost::HostLayer;

// The modes of 8 bits a sample and more (not the 1-bit bitmap).
constexpr short kLeastMode = 1;
constexpr short kMostMode = 17;
constexpr int kMostSide = 16;

VRect Bounds(FuzzedDataProvider& input)
{
    std::int32_t const left = input.ConsumeIntegralInRange(-4, kMostSide + 2);
    std::int32_t const top = input.ConsumeIntegralInRange(-4, kMostSide + 2);
    return VRect {top, left, top + input.ConsumeIntegralInRange(0, kMostSide),
                  left + input.ConsumeIntegralInRange(0, kMostSide)};
}

CRectL Rect(FuzzedDataProvider& input)
{
    VRect const r = Bounds(input);
    return CRectL(r.left, r.top, r.right, r.bottom);
}

HostChannel Channel(FuzzedDataProvider& input, std::string name, VRect bounds, int depth)
{
    std::uint32_t const base = input.ConsumeIntegral<std::uint32_t>();
    HostChannel channel = HostChannel::Make(std::move(name), bounds, depth, [base](std::int32_t x, std::int32_t y) {
        return base + std::uint32_t(x) * 7u + std::uint32_t(y) * 131u;
    });
    channel.target = input.ConsumeBool();
    return channel;
}

HostLayer Layer(FuzzedDataProvider& input, std::string const& name, int depth, int samples)
{
    HostLayer layer;
    layer.name = name;
    VRect const bounds = Bounds(input);
    for (int p = 0; p < samples; ++p)
        layer.composite.push_back(Channel(input, name + "." + std::to_string(p), bounds, depth));
    if (input.ConsumeBool())
        layer.transparency = Channel(input, name + ".a", input.ConsumeBool() ? bounds : Bounds(input), depth);
    if (input.ConsumeBool())
        layer.mask = Channel(input, name + ".m", Bounds(input), depth);
    return layer;
}

void BuildDocument(FuzzedDataProvider& input, testhost::FilterHost& host, int depth, int samples)
{
    testhost::FilterDocument& document = host.Document();
    document.version = input.ConsumeIntegralInRange(0, 5);
    int const layers = input.ConsumeIntegralInRange(1, 3);
    for (int i = 0; i < layers; ++i)
        document.layers.push_back(Layer(input, "l" + std::to_string(i), depth, samples));
    document.targetLayer = input.ConsumeIntegralInRange<std::size_t>(0, document.layers.size() - 1);
    if (input.ConsumeBool())
        document.merged = Layer(input, "merged", depth, samples);
    int const alphas = input.ConsumeIntegralInRange(0, 2);
    for (int i = 0; i < alphas; ++i)
        document.alphas.push_back(Channel(input, "alpha" + std::to_string(i), Bounds(input), depth));
    // The selection is 8-bit whatever the image's depth.
    if (input.ConsumeBool())
        document.selection = Channel(input, "selection", Bounds(input), 8);
    if (input.ConsumeBool())
        document.filterMask = Channel(input, "filter mask", Bounds(input), depth);
}

// A pixmap of the depth, placed and filled with whatever the input says.
CMemoryPixmap Pixmap(FuzzedDataProvider& input, int depth)
{
    CRectL const rect = Rect(input);
    int const planes = input.ConsumeIntegralInRange(1, 5);
    CMemoryPixmap pixmap(depth, rect.Width(), rect.Height(), planes, 4, 0);
    pixmap.SetOriginXY(rect.left, rect.top);
    CPixels pixels;
    pixmap.Pixels(pixels);
    for (int p = 0; p < pixels.GetPlaneCount(); ++p)
        for (int y = 0; y < rect.Height(); ++y) {
            std::vector<std::uint8_t> const row
                = input.ConsumeBytes<std::uint8_t>(std::size_t(rect.Width()) * std::size_t(depth / 8));
            if (!row.empty())
                std::memcpy(pixels.GetPtr(p) + long(y) * pixels.GetRowBytes(), row.data(), row.size());
        }
    return pixmap;
}

DRAVON_HARNESS_CODE_BEGIN

// The sample of the plane at (x, y) of the pixmap's coordinates, read
// straight from its memory.
std::uint32_t Sample(CMemoryPixmap const& pixmap, int plane, int x, int y)
{
    CRectL bounds;
    pixmap.GetBounds(bounds);
    unsigned char const* const at = pixmap.Base() + long(plane) * pixmap.GetPlaneBytes()
        + long(y - bounds.top) * pixmap.GetRowBytes() + long(x - bounds.left) * pixmap.GetPixBytes();
    std::uint32_t value = 0;
    std::memcpy(&value, at, std::size_t(pixmap.GetPixBytes()));
    return value;
}

std::uint32_t AtDepth(std::uint32_t value, int depth)
{
    return depth == 8 ? value & 0xFFu : depth == 16 ? value & 0xFFFFu : value;
}

bool Inside(VRect const& bounds, int x, int y)
{
    return x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom;
}

DRAVON_HARNESS_CODE_END

int PickDepth(FuzzedDataProvider& input, int modeDepth)
{
    int const depths[] = {8, 16, 32};
    return input.ConsumeBool() ? modeDepth : depths[input.ConsumeIntegralInRange(0, 2)];
}

void ReadLayer(FuzzedDataProvider& input, testhost::FilterHost& host, CImagrixFilter& filter)
{
    int const modeDepth = filter.GetModeSampleDepth();
    int const depth = PickDepth(input, modeDepth);
    CMemoryPixmap pixmap = Pixmap(input, depth);
    int const layer = input.ConsumeIntegralInRange(-6, 3);
    int const under = input.ConsumeIntegralInRange(-6, 3);
    auto const edge = static_cast<Dravon::EEdgeFill>(input.ConsumeIntegralInRange(0, 3));
    std::uint32_t fill[5];
    for (std::uint32_t& value : fill)
        value = input.ConsumeIntegral<std::uint32_t>();
    bool const withFill = input.ConsumeBool();
    try {
        filter.GetLayerPixmap(pixmap, layer, under, edge, withFill ? fill : nullptr);
    } catch (Dravon::CException const&) {
        return;
    }
    // A layer of the document read at the image's depth: its first channel
    // inside its bounds.
    testhost::FilterDocument const& document = host.Document();
    if (depth != modeDepth || layer < 0 || document.version < 2 || std::size_t(layer) >= document.layers.size()
        || !filter.HasChannelPortProcs())
        return;
    HostChannel const& first = document.layers[std::size_t(layer)].composite[0];
    CPointL offset;
    filter.GetDocumentOffset(offset);
    CRectL bounds;
    pixmap.GetBounds(bounds);
    for (int y = bounds.top; y < bounds.bottom; ++y)
        for (int x = bounds.left; x < bounds.right; ++x)
            if (Inside(first.bounds, x + offset.x, y + offset.y))
                Check(Sample(pixmap, 0, x, y) == first.At(x + offset.x, y + offset.y));
}

void ReadChannel(FuzzedDataProvider& input, testhost::FilterHost& host, CImagrixFilter& filter)
{
    int const modeDepth = filter.GetModeSampleDepth();
    int const depth = PickDepth(input, modeDepth);
    CMemoryPixmap pixmap = Pixmap(input, depth);
    int const layer = input.ConsumeIntegralInRange(-6, 3);
    int const kind = input.ConsumeIntegralInRange(-2, 8);
    std::uint32_t const fill = input.ConsumeIntegral<std::uint32_t>();
    try {
        filter.GetChannelPixmap(pixmap, layer, kind, fill);
    } catch (Dravon::CException const&) {
        return;
    }
    // A layer's composite channel read at the image's depth: the channel
    // inside its bounds, the fill elsewhere.
    testhost::FilterDocument const& document = host.Document();
    if (depth != modeDepth || layer < 0 || kind < 0 || kind > 3 || document.version < 2
        || std::size_t(layer) >= document.layers.size() || !filter.HasChannelPortProcs())
        return;
    auto const& composite = document.layers[std::size_t(layer)].composite;
    HostChannel const* channel = std::size_t(std::max(kind, 0)) < composite.size()
        ? &composite[std::size_t(std::max(kind, 0))]
        : nullptr;
    CPointL offset;
    filter.GetDocumentOffset(offset);
    CRectL bounds;
    pixmap.GetBounds(bounds);
    for (int y = bounds.top; y < bounds.bottom; ++y)
        for (int x = bounds.left; x < bounds.right; ++x) {
            bool const inside = channel != nullptr && Inside(channel->bounds, x + offset.x, y + offset.y);
            Check(Sample(pixmap, 0, x, y)
                  == (inside ? channel->At(x + offset.x, y + offset.y) : AtDepth(fill, depth)));
        }
}

void HandBack(FuzzedDataProvider& input, testhost::FilterHost& host, CImagrixFilter& filter)
{
    CMemoryPixmap pixmap = Pixmap(input, PickDepth(input, filter.GetModeSampleDepth()));
    CRectL const rect = Rect(input);
    int const planes = input.ConsumeIntegralInRange(-1, 6);
    host.SetRowPadding(input.ConsumeIntegralInRange(0, 7));
    int const calls = host.AdvanceStateCalls();
    try {
        if (input.ConsumeBool())
            filter.SetOutData(pixmap, planes);
        else
            filter.SetOutData(pixmap, rect, planes);
    } catch (Dravon::CException const&) {
        return;
    }
    // Once to hand over, once after; only once when nothing is handed over.
    int const made = host.AdvanceStateCalls() - calls;
    Check(made == 1 || made == 2);
    Check(filter.OutRect() == CRectL());
}

void Reduce(FuzzedDataProvider& input)
{
    CMemoryPixmap target = Pixmap(input, 8);
    CMemoryPixmap source = Pixmap(input, 16);
    int mode = 0;
    CImagrixFilter::DownSamplePixels16To8(target, source, mode, input.ConsumeIntegralInRange(-1, 18));
    CRectL targetBounds;
    CRectL sourceBounds;
    target.GetBounds(targetBounds);
    source.GetBounds(sourceBounds);
    int const planes = std::min(target.GetPlanes(), source.GetPlanes());
    for (int p = 0; p < planes; ++p)
        for (int y = std::max(targetBounds.top, sourceBounds.top);
             y < std::min(targetBounds.bottom, sourceBounds.bottom); ++y)
            for (int x = std::max(targetBounds.left, sourceBounds.left);
                 x < std::min(targetBounds.right, sourceBounds.right); ++x)
                Check(Sample(target, p, x, y) == std::min((Sample(source, p, x, y) * 255u + 16384u) >> 15, 255u));
}

void Display(FuzzedDataProvider& input, CImagrixFilter& filter)
{
    int const depth = filter.GetModeSampleDepth();
    CRectL const rect = Rect(input);
    int const planes = filter.GetModeSamples() + (input.ConsumeBool() ? 1 : 0);
    CMemoryPixmap native(depth, rect.Width(), rect.Height(), planes, 4, 0);
    native.SetOriginXY(rect.left, rect.top);
    CMemoryPixmap display(8, 1, 1, 1, 4, 0);
    filter.NativeToDisplayPixmap(display, native, input.ConsumeBool());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    Dravon::test::gFilterLog.clear();
    {
        testhost::FilterHost host(Dravon::test::ScriptedFilterEntry);
        short const mode = input.ConsumeIntegralInRange(kLeastMode, kMostMode);
        int const width = input.ConsumeIntegralInRange(1, kMostSide);
        int const height = input.ConsumeIntegralInRange(1, kMostSide);
        int const depth = CImagrixFilter::ModeToSampleDepth(mode);
        host.SetImage(mode, width, height, depth);
        if (input.ConsumeBool())
            host.SetFilterRect(Bounds(input));
        if (input.ConsumeBool()) {
            VRect const at = Bounds(input);
            host.SetFloating(VPoint {at.top, at.left}, VPoint {at.bottom, at.right});
        }
        host.OfferBigDocuments(input.ConsumeBool());
        host.OfferChannelPortProcs(input.ConsumeBool());
        host.OfferDocumentInfo(input.ConsumeIntegralInRange(0, 7) != 0);
        if (input.ConsumeBool())
            host.Services().Withhold(kChannelPortsSuite, kChannelPortsSuiteVersion);
        BuildDocument(input, host, depth, CImagrixFilter::ModeToSamples(mode));
        if (input.ConsumeIntegralInRange(0, 7) == 0)
            host.FailReads(-1);

        Dravon::test::ScriptedFilter filter;
        host.Publish();
        filter.DispatchContinue(&host.Record(), nullptr);
        filter.SetBigDocuments(input.ConsumeBool());

        int const operations = input.ConsumeIntegralInRange(1, 6);
        for (int i = 0; i < operations && input.remaining_bytes() > 0; ++i) {
            try {
                switch (input.ConsumeIntegralInRange(0, 4)) {
                case 0: ReadLayer(input, host, filter); break;
                case 1: ReadChannel(input, host, filter); break;
                case 2: HandBack(input, host, filter); break;
                case 3: Reduce(input); break;
                default: Display(input, filter); break;
                }
            } catch (Dravon::CException const&) {
                // A pixmap the memory would not hold.
            }
        }
    }
    return 0;
}
