#include "testhost/FilterHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testhost {

FilterHost* FilterHost::sCurrent = nullptr;

namespace {

constexpr std::int32_t kDefaultSpace = 64 << 20;
constexpr Fixed kSeventyTwoDPI = 72 << 16;

bool IsEmpty(VRect const& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

VRect Widened(Rect const& rect) { return VRect {rect.top, rect.left, rect.bottom, rect.right}; }

Rect Narrowed(VRect const& rect)
{
    return Rect {std::int16_t(rect.top), std::int16_t(rect.left), std::int16_t(rect.bottom), std::int16_t(rect.right)};
}

std::string RectText(VRect const& rect)
{
    return "(" + std::to_string(rect.top) + ", " + std::to_string(rect.left) + ", " + std::to_string(rect.bottom)
        + ", " + std::to_string(rect.right) + ")";
}

} // namespace

FilterHost::FilterHost(FilterEntryProc entry) : mEntry(entry)
{
    if (sCurrent != nullptr) {
        std::fprintf(stderr, "testhost: a second FilterHost while one lives\n");
        std::abort();
    }
    sCurrent = this;

    mRecord.abortProc = TestAbort;
    mRecord.progressProc = UpdateProgress;
    mRecord.advanceState = AdvanceState;
    mRecord.maxSpace = kDefaultSpace;
    mRecord.hostSig = kImagrixHostSignature;
    mRecord.imageHRes = kSeventyTwoDPI;
    mRecord.imageVRes = kSeventyTwoDPI;
    mRecord.inputRate = 1 << 16;
    mRecord.maskRate = 1 << 16;
    mRecord.handleProcs = &mServices.HandleTable();
    mRecord.resourceProcs = &mServices.ResourceTable();
    mRecord.propertyProcs = &mServices.PropertyTable();
    mRecord.displayPixels = mServices.PixelDisplay();
    mRecord.sSPBasic = &mServices.BasicSuite();
    mRecord.plugInRef = mServices.PluginRef();
    mDescriptorParameters.playInfo = kPlayDialogDisplay;
    mRecord.descriptorParameters = &mDescriptorParameters;

    mChannelPortProcs.channelPortProcsVersion = kCurrentChannelPortProcsVersion;
    mChannelPortProcs.numChannelPortProcs = kCurrentChannelPortProcsCount;
    mChannelPortProcs.readPixelsProc = ReadPixelsProc;
    mServices.SetChannelPortHandler(this);
    SetImage(kImageModeRGBColor, 0, 0, 8);
}

FilterHost::~FilterHost()
{
    mServices.SetChannelPortHandler(nullptr);
    sCurrent = nullptr;
}

short FilterHost::Fault(std::string what)
{
    mFaults.push_back(std::move(what));
    return kParamErr;
}

void FilterHost::ClearLogs()
{
    mReads.clear();
    mOutputRequests.clear();
    mProgress.clear();
    mServices.ClearLogs();
}

// The document -----------------------------------------------------------------

void FilterHost::SetImage(short mode, std::int32_t width, std::int32_t height, std::int32_t depth)
{
    mRecord.imageMode = mode;
    mRecord.depth = depth;
    mRecord.imageSize = Point {std::int16_t(height), std::int16_t(width)};
    mRecord.wholeSize = mRecord.imageSize;
    mBigDocument.imageSize32 = VPoint {height, width};
    mBigDocument.wholeSize32 = mBigDocument.imageSize32;
    mRecord.isFloating = 0;
    SetFilterRect(VRect {0, 0, height, width});
}

void FilterHost::SetFilterRect(VRect const& rect)
{
    mRecord.filterRect = Narrowed(rect);
    mBigDocument.filterRect32 = rect;
    if (mRecord.isFloating == 0) {
        mRecord.floatCoord = Point {std::int16_t(rect.top), std::int16_t(rect.left)};
        mBigDocument.floatCoord32 = VPoint {rect.top, rect.left};
    }
}

void FilterHost::SetFloating(VPoint const& at, VPoint const& whole)
{
    mRecord.isFloating = 1;
    mRecord.floatCoord = Point {std::int16_t(at.v), std::int16_t(at.h)};
    mBigDocument.floatCoord32 = at;
    mRecord.wholeSize = Point {std::int16_t(whole.v), std::int16_t(whole.h)};
    mBigDocument.wholeSize32 = whole;
}

void FilterHost::OfferBigDocuments(bool offer) { mOfferBigDocuments = offer; }
void FilterHost::OfferChannelPortProcs(bool offer) { mOfferChannelPortProcs = offer; }
void FilterHost::OfferDocumentInfo(bool offer) { mOfferDocumentInfo = offer; }

ReadChannelDesc* FilterHost::Describe(HostChannel& channel)
{
    ReadChannelDesc& desc = mChannelDescs.emplace_back();
    desc.port = reinterpret_cast<ChannelReadPort>(&channel);
    desc.bounds = channel.bounds;
    desc.depth = channel.depth;
    desc.target = channel.target ? 1 : 0;
    desc.shown = 1;
    desc.name = channel.name.c_str();
    mPorts[desc.port] = &channel;
    return &desc;
}

ReadChannelDesc* FilterHost::DescribeList(std::vector<HostChannel>& channels)
{
    ReadChannelDesc* first = nullptr;
    ReadChannelDesc* last = nullptr;
    for (HostChannel& channel : channels) {
        ReadChannelDesc* const desc = Describe(channel);
        (last != nullptr ? last->next : first) = desc;
        last = desc;
    }
    return first;
}

void FilterHost::Publish()
{
    mChannelDescs.clear();
    mLayerDescs.clear();
    mPorts.clear();
    mDocumentInfo = ReadImageDocumentDesc {};
    mDocumentInfo.version = mDocument.version;
    mDocumentInfo.imageMode = mRecord.imageMode;

    ReadLayerDesc* last = nullptr;
    for (std::size_t index = 0; index < mDocument.layers.size(); ++index) {
        HostLayer& layer = mDocument.layers[index];
        ReadLayerDesc& desc = mLayerDescs.emplace_back();
        desc.version = layer.unicodeName ? 1 : 0;
        desc.compositeChannelsList = DescribeList(layer.composite);
        desc.transparency = layer.transparency ? Describe(*layer.transparency) : nullptr;
        desc.layerMask = layer.mask ? Describe(*layer.mask) : nullptr;
        desc.name = layer.name.c_str();
        desc.unicodeName = layer.unicodeName ? reinterpret_cast<std::uint16_t const*>(layer.unicodeName->c_str())
                                             : nullptr;
        (last != nullptr ? last->next : mDocumentInfo.layersDescriptor) = &desc;
        last = &desc;
        if (index == mDocument.targetLayer) {
            mDocumentInfo.targetCompositeChannels = desc.compositeChannelsList;
            mDocumentInfo.targetTransparency = desc.transparency;
            mDocumentInfo.targetLayerMask = desc.layerMask;
        }
    }
    if (mDocument.merged) {
        mDocumentInfo.mergedCompositeChannels = DescribeList(mDocument.merged->composite);
        if (mDocument.merged->transparency)
            mDocumentInfo.mergedTransparency = Describe(*mDocument.merged->transparency);
    }
    mDocumentInfo.alphaChannels = DescribeList(mDocument.alphas);
    if (mDocument.selection)
        mDocumentInfo.selection = Describe(*mDocument.selection);
    if (mDocument.filterMask)
        mDocumentInfo.targetFilterMask = Describe(*mDocument.filterMask);

    mRecord.documentInfo = mOfferDocumentInfo ? &mDocumentInfo : nullptr;
    mRecord.channelPortProcs = mOfferChannelPortProcs ? &mChannelPortProcs : nullptr;
    mRecord.bigDocumentData = mOfferBigDocuments ? &mBigDocument : nullptr;
    mRecord.planes = std::int16_t(TargetPlanes().size());
}

std::vector<HostChannel*> FilterHost::TargetPlanes()
{
    std::vector<HostChannel*> planes;
    if (mDocument.targetLayer >= mDocument.layers.size())
        return planes;
    HostLayer& layer = mDocument.layers[mDocument.targetLayer];
    for (HostChannel& channel : layer.composite)
        planes.push_back(&channel);
    if (layer.transparency)
        planes.push_back(&*layer.transparency);
    return planes;
}

// Calls ----------------------------------------------------------------------------

short FilterHost::Call(short selector)
{
    Publish();
    short result = 0;
    // About is handed the about record instead, as the editor does.
    FilterRecord* const record
        = selector == kFilterSelectorAbout ? reinterpret_cast<FilterRecord*>(&mServices.About()) : &mRecord;
    mEntry(selector, record, &mData, &result);
    return result;
}

short FilterHost::Run(int continues)
{
    for (short const selector : {kFilterSelectorParameters, kFilterSelectorPrepare, kFilterSelectorStart}) {
        if (short const result = Call(selector); result != 0)
            return result;
    }
    auto const requesting = [this] {
        bool const big = mRecord.bigDocumentData != nullptr && mRecord.bigDocumentData->PluginUsing32BitCoordinates;
        return !IsEmpty(big ? mBigDocument.inRect32 : Widened(mRecord.inRect))
            || !IsEmpty(big ? mBigDocument.outRect32 : Widened(mRecord.outRect));
    };
    short result = 0;
    for (int count = 0; result == 0 && count < continues && requesting(); ++count)
        result = Call(kFilterSelectorContinue);
    short const finished = Call(kFilterSelectorFinish);
    return result != 0 ? result : finished;
}

void FilterHost::AnswerAdvanceState(int call, short code) { mAdvanceAnswers[mAdvanceCalls + call] = code; }

void FilterHost::AbortAfter(int calls)
{
    mAbortAfter = calls;
    mAbortCalls = 0;
}

bool FilterHost::TestAbort()
{
    FilterHost* const host = sCurrent;
    if (host->mAbortAfter < 0)
        return false;
    return host->mAbortCalls++ >= host->mAbortAfter;
}

void FilterHost::UpdateProgress(std::int32_t done, std::int32_t total) { sCurrent->mProgress.emplace_back(done, total); }

// Advance state ----------------------------------------------------------------

short FilterHost::AdvanceState() { return sCurrent->Advance(); }

bool FilterHost::Served(VRect const& rect, std::int16_t lo, std::int16_t hi, char const* what)
{
    bool const big = mRecord.bigDocumentData != nullptr && mRecord.bigDocumentData->PluginUsing32BitCoordinates;
    VPoint const size = big ? mBigDocument.imageSize32 : VPoint {mRecord.imageSize.v, mRecord.imageSize.h};
    if (rect.left < 0 || rect.top < 0 || rect.right > size.h || rect.bottom > size.v) {
        Fault(std::string(what) + " rectangle " + RectText(rect) + " outside the image");
        return false;
    }
    if (lo < 0 || hi < lo || std::size_t(hi) >= TargetPlanes().size()) {
        Fault(std::string(what) + " planes " + std::to_string(lo) + " to " + std::to_string(hi)
              + " that the target does not have");
        return false;
    }
    return true;
}

void FilterHost::Gather(Request const& request, std::vector<std::uint8_t>& buffer)
{
    std::vector<HostChannel*> const planes = TargetPlanes();
    int const bytes = mRecord.depth / 8;
    int const count = request.hiPlane - request.loPlane + 1;
    VRect const& rect = request.rect;
    buffer.assign(std::size_t(request.rowBytes) * std::size_t(rect.bottom - rect.top), 0);
    for (std::int32_t y = rect.top; y < rect.bottom; ++y)
        for (std::int32_t x = rect.left; x < rect.right; ++x)
            for (int j = 0; j < count; ++j)
                StoreSample(buffer.data() + std::size_t(y - rect.top) * std::size_t(request.rowBytes)
                          + (std::size_t(x - rect.left) * std::size_t(count) + std::size_t(j)) * std::size_t(bytes),
                      bytes, planes[std::size_t(request.loPlane + j)]->At(x, y));
}

void FilterHost::Scatter(PendingOutput const& output)
{
    std::vector<HostChannel*> const planes = TargetPlanes();
    Request const& request = output.request;
    int const bytes = mRecord.depth / 8;
    int const count = request.hiPlane - request.loPlane + 1;
    if (std::size_t(request.hiPlane) >= planes.size())
        return;
    VRect const& rect = request.rect;
    for (std::int32_t y = rect.top; y < rect.bottom; ++y)
        for (std::int32_t x = rect.left; x < rect.right; ++x)
            for (int j = 0; j < count; ++j)
                planes[std::size_t(request.loPlane + j)]->Set(
                    x, y,
                    LoadSample(output.buffer.data() + std::size_t(y - rect.top) * std::size_t(request.rowBytes)
                             + (std::size_t(x - rect.left) * std::size_t(count) + std::size_t(j))
                                 * std::size_t(bytes),
                         bytes));
}

short FilterHost::Advance()
{
    ++mAdvanceCalls;
    if (auto const scripted = mAdvanceAnswers.find(mAdvanceCalls); scripted != mAdvanceAnswers.end())
        return scripted->second;

    // What the plug-in wrote into the output buffer of the last call.
    if (mPendingOutput) {
        Scatter(*mPendingOutput);
        mPendingOutput.reset();
    }
    mRecord.outData = nullptr;
    mRecord.outRowBytes = 0;
    mRecord.inData = nullptr;
    mRecord.inRowBytes = 0;

    bool const big = mRecord.bigDocumentData != nullptr && mRecord.bigDocumentData->PluginUsing32BitCoordinates;
    int const bytes = mRecord.depth / 8;
    auto const request = [&](VRect const& rect, std::int16_t lo, std::int16_t hi) {
        std::int32_t const rowBytes
            = (rect.right - rect.left) * (hi - lo + 1) * bytes + mRowPadding;
        return Request {rect, lo, hi, rowBytes};
    };

    VRect const out = big ? mBigDocument.outRect32 : Widened(mRecord.outRect);
    if (!IsEmpty(out)) {
        if (!Served(out, mRecord.outLoPlane, mRecord.outHiPlane, "output"))
            return kParamErr;
        PendingOutput& output = mPendingOutput.emplace();
        output.request = request(out, mRecord.outLoPlane, mRecord.outHiPlane);
        Gather(output.request, output.buffer);
        mRecord.outData = output.buffer.data();
        mRecord.outRowBytes = output.request.rowBytes;
        mOutputRequests.push_back(output.request);
    }
    VRect const in = big ? mBigDocument.inRect32 : Widened(mRecord.inRect);
    if (!IsEmpty(in)) {
        if (!Served(in, mRecord.inLoPlane, mRecord.inHiPlane, "input"))
            return kParamErr;
        Request const input = request(in, mRecord.inLoPlane, mRecord.inHiPlane);
        Gather(input, mInput);
        mRecord.inData = mInput.data();
        mRecord.inRowBytes = input.rowBytes;
    }
    return kNoErr;
}

// Channel ports ------------------------------------------------------------------

HostChannel const* FilterHost::Channel(ChannelReadPort port)
{
    auto const found = mPorts.find(port);
    return found != mPorts.end() ? found->second : nullptr;
}

SPErr FilterHost::CountLevels(ChannelReadPort port, std::int32_t* count)
{
    if (Channel(port) == nullptr || count == nullptr)
        return Fault("counted the levels of a port the host does not know");
    *count = 1;
    return kSPNoError;
}

SPErr FilterHost::DataBounds(ChannelReadPort port, std::int32_t level, VRect* bounds)
{
    HostChannel const* const channel = Channel(port);
    if (channel == nullptr || bounds == nullptr)
        return Fault("asked the bounds of a port the host does not know");
    if (level != 0)
        return kParamErr;
    *bounds = channel->bounds;
    return kSPNoError;
}

SPErr FilterHost::ReadPixels(ChannelReadPort port, std::int32_t level, VRect* rect,
                             PixelMemoryDesc const* destination)
{
    HostChannel const* const channel = Channel(port);
    if (channel == nullptr || rect == nullptr)
        return Fault("read a port the host does not know");
    // The record's procedure marks its reads afterwards.
    mReads.push_back({channel->name, *rect, true});
    if (mReadError != 0)
        return mReadError;
    if (level != 0)
        return kParamErr;
    if (destination == nullptr || destination->data == nullptr || destination->depth != channel->depth
        || destination->bitOffset != 0 || destination->colBits < destination->depth || destination->colBits % 8 != 0
        || destination->rowBits % 8 != 0)
        return Fault("read " + channel->name + " into memory the host cannot fill");
    auto* const data = static_cast<std::uint8_t*>(destination->data);
    int const bytes = channel->depth / 8;
    for (std::int32_t y = rect->top; y < rect->bottom; ++y)
        for (std::int32_t x = rect->left; x < rect->right; ++x)
            StoreSample(data + std::ptrdiff_t(y - rect->top) * (destination->rowBits / 8)
                      + std::ptrdiff_t(x - rect->left) * (destination->colBits / 8),
                  bytes, channel->At(x, y));
    return kSPNoError;
}

short FilterHost::ReadPixelsProc(ChannelReadPort port, PSScaling const* scaling, VRect const* writeRect,
                                 PixelMemoryDesc const* destination, VRect* wroteRect)
{
    FilterHost& host = *sCurrent;
    if (writeRect == nullptr)
        return host.Fault("read a port without a rectangle");
    if (scaling != nullptr
        && (scaling->sourceRect.right - scaling->sourceRect.left
                != scaling->destinationRect.right - scaling->destinationRect.left
            || scaling->sourceRect.bottom - scaling->sourceRect.top
                != scaling->destinationRect.bottom - scaling->destinationRect.top))
        return host.Fault("read a port scaled, which the host does not do");
    VRect rect = *writeRect;
    SPErr const result = host.ReadPixels(port, 0, &rect, destination);
    if (!host.mReads.empty())
        host.mReads.back().throughSuite = false;
    if (result == kSPNoError && wroteRect != nullptr)
        *wroteRect = rect;
    return short(result);
}

} // namespace testhost
