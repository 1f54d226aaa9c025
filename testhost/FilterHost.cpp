/*
 * Plays the host for an image filter plug-in: it presents a document through the filter record,
 * calls the plug-in's entry point and answers its callbacks. Before each call the document is
 * described afresh as linked descriptors and plane counts. The plug-in then asks for pixels by
 * setting rectangles in the record and calling AdvanceState, which first stores the output of the
 * previous request and then fills new buffers. The planes are copied into mSource before the first
 * write, so input goes on showing the pixels from before the run. Callbacks without context find
 * their host in sCurrent, hence only one may live at a time.
 */
#include "testhost/FilterHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testhost {

FilterHost* FilterHost::sCurrent = nullptr;

namespace {

constexpr std::int32_t kDefaultSpace = 64 << 20;
// A 16.16 fixed-point number: the whole part sits in the upper 16 bits, so 72 is stored as
// 4,718,592.
constexpr Fixed kSeventyTwoDPI = 72 << 16;

bool IsEmpty(VRect const& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

VRect Widened(Rect const& rect) { return VRect {rect.top, rect.left, rect.bottom, rect.right}; }

// Keeps the low 16 bits of each coordinate, so 40000 becomes -25536. Large documents therefore
// depend on the 32-bit rectangles in mBigDocument, which are set alongside.
Rect Narrowed(VRect const& rect)
{
    return Rect {std::int16_t(rect.top), std::int16_t(rect.left), std::int16_t(rect.bottom), std::int16_t(rect.right)};
}

// The samples of row y of the channel from the rectangle's left, when the
// channel holds the rectangle's span of the row in samples of `bytes`.
template <class Channel>
auto Samples(Channel& channel, VRect const& rect, std::int32_t y, int bytes) -> decltype(channel.samples.data())
{
    // Null sends the caller to its sample-by-sample path, so a rectangle that reaches beyond the
    // channel or a differing depth is no error here.
    if (channel.depth != bytes * 8 || y < channel.bounds.top || y >= channel.bounds.bottom
        || rect.left < channel.bounds.left || rect.right > channel.bounds.right)
        return nullptr;
    // Rows lie one after another without padding. In a 16-bit channel 10 wide from (0, 0), row 2
    // and left 3 give (2 * 10 + 3) * 2 = byte 46.
    return channel.samples.data()
        + (std::size_t(y - channel.bounds.top) * std::size_t(channel.bounds.right - channel.bounds.left)
           + std::size_t(rect.left - channel.bounds.left))
        * std::size_t(bytes);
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
    // Rates are 16.16 fixed-point as well: 1 << 16 is 1.0, one document pixel for each requested
    // pixel.
    mRecord.inputRate = 1 << 16;
    mRecord.maskRate = 1 << 16;
    // The record points into mServices and this object's own members, so it must not be used after
    // the host is gone.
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
    // Starts with an empty 8-bit RGB image so that the sizes and rectangles in the record agree
    // before a test sets its own.
    SetImage(kImageModeRGBColor, 0, 0, 8);
}

FilterHost::~FilterHost()
{
    // The services must let go of this handler before it disappears.
    mServices.SetChannelPortHandler(nullptr);
    sCurrent = nullptr;
}

// Records the misuse for the test and returns the error code, so a callback can report and leave
// in one statement.
short FilterHost::Fault(std::string what)
{
    mFaults.push_back(std::move(what));
    return kParamErr;
}

// Empties the logs of reads, requests and progress. Recorded faults stay, and so does the count of
// advance calls that scripted answers are numbered by.
void FilterHost::ClearLogs()
{
    mReads.clear();
    mOutputRequests.clear();
    mRequests.clear();
    mProgress.clear();
    mServices.ClearLogs();
}

// The document -----------------------------------------------------------------

void FilterHost::SetImage(short mode, std::int32_t width, std::int32_t height, std::int32_t depth)
{
    // A new image: what was handed out for the old one is void.
    mPendingOutput.reset();
    mSource.reset();
    mRecord.imageMode = mode;
    mRecord.depth = depth;
    mRecord.imageSize = Point {std::int16_t(height), std::int16_t(width)};
    mRecord.wholeSize = mRecord.imageSize;
    mBigDocument.imageSize32 = VPoint {height, width};
    mBigDocument.wholeSize32 = mBigDocument.imageSize32;
    // Must be cleared before SetFilterRect, which moves floatCoord to the rectangle's corner only
    // while the image is not floating.
    mRecord.isFloating = 0;
    SetFilterRect(VRect {0, 0, height, width});
}

void FilterHost::SetFilterRect(VRect const& rect)
{
    mRecord.filterRect = Narrowed(rect);
    mBigDocument.filterRect32 = rect;
    // For a floating image the coordinates set by SetFloating are kept; otherwise they follow the
    // corner of the filter rectangle.
    if (mRecord.isFloating == 0) {
        mRecord.floatCoord = Point {std::int16_t(rect.top), std::int16_t(rect.left)};
        mBigDocument.floatCoord32 = VPoint {rect.top, rect.left};
    }
}

// Call this after SetImage, which clears the floating state and resets the whole size to the image
// size.
void FilterHost::SetFloating(VPoint const& at, VPoint const& whole)
{
    mRecord.isFloating = 1;
    mRecord.floatCoord = Point {std::int16_t(at.v), std::int16_t(at.h)};
    mBigDocument.floatCoord32 = at;
    mRecord.wholeSize = Point {std::int16_t(whole.v), std::int16_t(whole.h)};
    mBigDocument.wholeSize32 = whole;
}

// The three offers take effect at the next Describe, through Publish or Call, where the matching
// record pointers are set or left null.
void FilterHost::OfferBigDocuments(bool offer) { mOfferBigDocuments = offer; }
void FilterHost::OfferChannelPortProcs(bool offer) { mOfferChannelPortProcs = offer; }
void FilterHost::OfferDocumentInfo(bool offer) { mOfferDocumentInfo = offer; }

// The port handle is the channel's address and the name points into the channel's own string, so
// the channel must not move or be renamed while the descriptor is in use. The result gets linked
// into lists, so mChannelDescs has to keep its elements in place as it grows.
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

// Chains the descriptors in the order of the channels: the first sets the head, and each later one
// is hung on its predecessor. No channels give a null list.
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

// Lets a test present a document it has changed. The kept source is dropped, so the next input
// comes from the document as it now stands.
void FilterHost::Publish()
{
    mSource.reset();
    Describe();
}

void FilterHost::Describe()
{
    // Everything is rebuilt from nothing, so descriptors and port handles from an earlier
    // description are no longer known unless they are registered again below.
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
        // The target's lists are the same descriptors as in the layer list, not copies. A target
        // index beyond the layers leaves these fields as they were initialised.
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
    // The total has to match the counts by kind below, which follow the same order as
    // TargetPlanes. Without a target layer they all come to zero, alpha channels included.
    mRecord.planes = std::int16_t(TargetPlanes().size());
    // The kinds of the planes, the same for input and output.
    HostLayer const* const target
        = mDocument.targetLayer < mDocument.layers.size() ? &mDocument.layers[mDocument.targetLayer] : nullptr;
    auto const count = [](bool has) { return std::int16_t(has ? 1 : 0); };
    mRecord.inLayerPlanes = mRecord.outLayerPlanes = std::int16_t(target ? target->composite.size() : 0);
    mRecord.inTransparencyMask = mRecord.outTransparencyMask = count(target && target->transparency);
    mRecord.inLayerMasks = mRecord.outLayerMasks = count(target && target->mask);
    mRecord.inInvertedLayerMasks = mRecord.outInvertedLayerMasks = count(target && target->invertedMask);
    mRecord.inNonLayerPlanes = mRecord.outNonLayerPlanes = std::int16_t(target ? mDocument.alphas.size() : 0);
}

// The order defines the plane numbers a plug-in asks for: colour planes, transparency, layer mask,
// inverted mask, then alphas. A layer with three colour planes and transparency but no masks, in a
// document with one alpha, has colours at 0 to 2, transparency at 3 and the alpha at 4. The
// pointers refer into mDocument and last only while its channels stay in place.
std::vector<HostChannel*> FilterHost::TargetPlanes()
{
    std::vector<HostChannel*> planes;
    if (mDocument.targetLayer >= mDocument.layers.size())
        return planes;
    HostLayer& layer = mDocument.layers[mDocument.targetLayer];
    for (HostChannel& channel : layer.composite)
        planes.push_back(&channel);
    for (std::optional<HostChannel>* kind : {&layer.transparency, &layer.mask, &layer.invertedMask})
        if (*kind)
            planes.push_back(&**kind);
    for (HostChannel& channel : mDocument.alphas)
        planes.push_back(&channel);
    return planes;
}

// The 32-bit size counts only when the big document data is offered and the plug-in has switched
// it on; until then the 16-bit size applies.
VPoint FilterHost::ImageSize() const
{
    bool const big = mRecord.bigDocumentData != nullptr && mRecord.bigDocumentData->PluginUsing32BitCoordinates;
    return big ? mBigDocument.imageSize32 : VPoint {mRecord.imageSize.v, mRecord.imageSize.h};
}

// Calls ----------------------------------------------------------------------------

short FilterHost::Call(short selector)
{
    // A run's source lasts from its first call through its Continues.
    if (selector != kFilterSelectorContinue)
        mSource.reset();
    // Done before each selector, so changes a test made to the document between calls are seen,
    // and so are changed offers.
    Describe();
    short result = 0;
    // About is handed the about record instead, as the editor does.
    FilterRecord* const record
        = selector == kFilterSelectorAbout ? reinterpret_cast<FilterRecord*>(&mServices.About()) : &mRecord;
    // mData belongs to the host, so what the plug-in stores there is handed back on its next call.
    // A result the plug-in does not set stays 0, meaning success.
    mEntry(selector, record, &mData, &result);
    return result;
}

// Takes a plug-in through a whole filter run. A failure in one of the first three calls ends it at
// once, without Finish; continues limits the Continue calls.
short FilterHost::Run(int continues)
{
    for (short const selector : {kFilterSelectorParameters, kFilterSelectorPrepare, kFilterSelectorStart}) {
        if (short const result = Call(selector); result != 0)
            return result;
    }
    // The plug-in asks for another Continue by leaving its input or output rectangle non-empty.
    // The mask rectangle alone does not keep the run going.
    auto const requesting = [this] {
        bool const big = mRecord.bigDocumentData != nullptr && mRecord.bigDocumentData->PluginUsing32BitCoordinates;
        return !IsEmpty(big ? mBigDocument.inRect32 : Widened(mRecord.inRect))
            || !IsEmpty(big ? mBigDocument.outRect32 : Widened(mRecord.outRect));
    };
    short result = 0;
    // The limit stops a plug-in that leaves its rectangles set for good; reaching it is not
    // treated as an error.
    for (int count = 0; result == 0 && count < continues && requesting(); ++count)
        result = Call(kFilterSelectorContinue);
    // Finish follows even when a Continue failed, and the earlier error then outranks its result.
    short const finished = Call(kFilterSelectorFinish);
    return result != 0 ? result : finished;
}

// Counts from the calls already made: after two advances, call 1 plans the answer for the third.
void FilterHost::AnswerAdvanceState(int call, short code) { mAdvanceAnswers[mAdvanceCalls + call] = code; }

void FilterHost::AbortAfter(int calls)
{
    // With 2, the first two polls answer false and the third and later ones true. A negative
    // number turns aborting off.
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

// Refuses a request before a buffer is made for it. Bad rates, planes and rectangles are recorded
// as faults, while a request that is merely too large gets a memory error without one.
short FilterHost::Check(Request const& request, int samples, char const* what)
{
    VRect const& rect = request.rect;
    if (request.rate <= 0)
        return Fault(std::string(what) + " at rate " + std::to_string(request.rate));
    // Masks have a single plane of their own, so the target's planes do not matter to them.
    if (request.kind != RequestKind::kMask
        && (request.loPlane < 0 || request.hiPlane < request.loPlane
            || std::size_t(request.hiPlane) >= TargetPlanes().size()))
        return Fault(std::string(what) + " planes " + std::to_string(request.loPlane) + " to "
                     + std::to_string(request.hiPlane) + " that the target does not have");
    // The image at the rate: the pixels n whose floor(n rate) lies within.
    VPoint const size = ImageSize();
    // Division rounding up. An extent of 5 at rate 2.0 is (327680 + 131071) / 131072 = 3, for the
    // document pixels 0, 2 and 4.
    auto const reduced = [&](std::int64_t extent) { return (extent * 65536 + request.rate - 1) / request.rate; };
    bool const inside = rect.left >= 0 && rect.top >= 0 && rect.right <= reduced(size.h)
        && rect.bottom <= reduced(size.v);
    // Reaching outside the image is allowed when Sampled can supply the pixels: padding from 0 up
    // is a fill value and -1 repeats the edge. Lower values are refused here.
    if (!inside && request.padding < -1)
        return Fault(std::string(what) + " rectangle " + RectText(rect) + " outside the image");
    std::int64_t const bytes = std::int64_t(rect.right - rect.left) * samples * (mRecord.depth / 8)
        * std::int64_t(rect.bottom - rect.top);
    if (bytes > kMostRequestBytes)
        return kMemFullErr;
    return kNoErr;
}

// Fetches one requested pixel, mapping it to the document by the rate and supplying a value for
// places outside the image.
std::uint32_t FilterHost::Sampled(HostChannel const& channel, std::int64_t x, std::int64_t y, Fixed rate,
                                  std::int16_t padding, int depth) const
{
    VPoint const size = ImageSize();
    // The product is 64-bit and the shift rounds down: x 3 at rate 1.5 (98304) is 294912 >> 16 =
    // 4.
    std::int64_t docX = (x * rate) >> 16;
    std::int64_t docY = (y * rate) >> 16;
    if (docX < 0 || docY < 0 || docX >= size.h || docY >= size.v) {
        if (padding >= 0) {
            // At 32 bits samples are floats carried as their bit pattern, so padding 255 becomes
            // the bits of 1.0. At 8 bits the value is capped at 255, and at 16 bits it is used as
            // given.
            if (depth == 32) {
                float const value = float(padding) / 255.0f;
                std::uint32_t bits;
                std::memcpy(&bits, &value, sizeof bits);
                return bits;
            }
            return std::uint32_t(depth == 8 ? std::min<int>(padding, 255) : padding);
        }
        // The nearest edge pixel is repeated. The inner max keeps the upper limit from falling
        // below the lower one for an empty image, which std::clamp does not allow.
        docX = std::clamp<std::int64_t>(docX, 0, std::max<std::int64_t>(size.h - 1, 0));
        docY = std::clamp<std::int64_t>(docY, 0, std::max<std::int64_t>(size.v - 1, 0));
    }
    return channel.At(std::int32_t(docX), std::int32_t(docY));
}

// Fills the buffer with the requested planes interleaved pixel by pixel, one plane at a time.
// Check must have accepted the request, since the planes are indexed without further tests.
void FilterHost::Gather(Request const& request, std::vector<HostChannel const*> const& planes,
                        std::vector<std::uint8_t>& buffer)
{
    int const bytes = mRecord.depth / 8;
    int const count = request.hiPlane - request.loPlane + 1;
    VRect const& rect = request.rect;
    // Starts from zeros, so the padding bytes at the end of each row have a known value.
    buffer.assign(std::size_t(request.rowBytes) * std::size_t(rect.bottom - rect.top), 0);
    // The distance between two samples of the same plane. With three 8-bit planes it is 3, so
    // pixel 2 of the second plane lies at 2 * 3 + 1 = 7 in its row.
    std::size_t const step = std::size_t(count) * std::size_t(bytes);
    VPoint const size = ImageSize();
    bool const inImage = request.rate == 1 << 16 && rect.left >= 0 && rect.top >= 0 && rect.right <= size.h
        && rect.bottom <= size.v;
    for (int j = 0; j < count; ++j) {
        HostChannel const& channel = *planes[std::size_t(request.loPlane + j)];
        for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
            std::uint8_t* out = buffer.data() + std::size_t(y - rect.top) * std::size_t(request.rowBytes)
                + std::size_t(j) * std::size_t(bytes);
            // At full resolution within the image and the channel the
            // samples are copied as they lie; anywhere else each is sampled.
            if (std::uint8_t const* in = inImage ? Samples(channel, rect, y, bytes) : nullptr) {
                for (std::int32_t x = rect.left; x < rect.right; ++x, out += step, in += bytes)
                    std::memcpy(out, in, std::size_t(bytes));
                continue;
            }
            for (std::int32_t x = rect.left; x < rect.right; ++x, out += step)
                StoreSample(out, bytes, Sampled(channel, x, y, request.rate, request.padding, mRecord.depth));
        }
    }
}

// Produces one byte per pixel whatever the depth of the selection. Without a selection each value
// is 255, so everything counts as selected.
void FilterHost::GatherMask(Request const& request, std::vector<std::uint8_t>& buffer)
{
    VRect const& rect = request.rect;
    buffer.assign(std::size_t(request.rowBytes) * std::size_t(rect.bottom - rect.top), 0);
    HostChannel const* const selection = mDocument.selection ? &*mDocument.selection : nullptr;
    for (std::int32_t y = rect.top; y < rect.bottom; ++y)
        for (std::int32_t x = rect.left; x < rect.right; ++x) {
            std::uint32_t value = 255;
            if (selection != nullptr) {
                std::uint32_t const sample = Sampled(*selection, x, y, request.rate, request.padding, selection->depth);
                if (selection->depth == 8) {
                    value = sample;
                } else if (selection->depth == 16) {
                    // 16-bit samples run from 0 to 32768, not 65535. The added half rounds to
                    // nearest: 16384 gives (4177920 + 16384) / 32768 = 128.
                    value = std::min<std::uint32_t>((sample * 255 + 16384) / 32768, 255);
                } else {
                    float level;
                    // The sample holds the bits of a float. It is limited to 0 to 1 before
                    // scaling, so 0.5 gives 127.5 + 0.5 = 128.
                    std::memcpy(&level, &sample, sizeof level);
                    value = std::uint32_t(std::clamp(level, 0.0f, 1.0f) * 255.0f + 0.5f);
                }
            }
            buffer[std::size_t(y - rect.top) * std::size_t(request.rowBytes) + std::size_t(x - rect.left)]
                = std::uint8_t(std::min<std::uint32_t>(value, 255));
        }
}

// The reverse of Gather: takes the interleaved buffer apart and stores each plane in the document.
void FilterHost::Scatter(PendingOutput const& output)
{
    std::vector<HostChannel*> const planes = TargetPlanes();
    Request const& request = output.request;
    int const bytes = mRecord.depth / 8;
    int const count = request.hiPlane - request.loPlane + 1;
    // The document may have lost planes since the request was checked; the output is then dropped
    // instead of indexing past the end.
    if (std::size_t(request.hiPlane) >= planes.size())
        return;
    // The source stays as it was.
    if (!mSource) {
        mSource.emplace();
        for (HostChannel const* plane : planes)
            mSource->push_back(*plane);
    }
    VRect const& rect = request.rect;
    std::size_t const step = std::size_t(count) * std::size_t(bytes);
    for (int j = 0; j < count; ++j) {
        HostChannel& channel = *planes[std::size_t(request.loPlane + j)];
        for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
            std::uint8_t const* in = output.buffer.data() + std::size_t(y - rect.top) * std::size_t(request.rowBytes)
                + std::size_t(j) * std::size_t(bytes);
            if (std::uint8_t* out = Samples(channel, rect, y, bytes)) {
                for (std::int32_t x = rect.left; x < rect.right; ++x, in += step, out += bytes)
                    std::memcpy(out, in, std::size_t(bytes));
                continue;
            }
            for (std::int32_t x = rect.left; x < rect.right; ++x, in += step)
                channel.Set(x, y, LoadSample(in, bytes));
        }
    }
}

// Answers one advance: settle the previous output, clear the record's buffers, then serve output,
// input and mask in turn. The first refused request ends the call. An output buffer made before a
// refused input or mask stays pending and is stored at the next advance.
short FilterHost::Advance()
{
    ++mAdvanceCalls;
    // A scripted answer leaves everything untouched: the pending output is neither stored nor
    // dropped, and the record keeps its old buffer pointers.
    if (auto const scripted = mAdvanceAnswers.find(mAdvanceCalls); scripted != mAdvanceAnswers.end())
        return scripted->second;

    // What the plug-in wrote into the output buffer of the last call, unless
    // it was a reduced proxy.
    if (mPendingOutput) {
        if (mPendingOutput->request.rate == 1 << 16)
            Scatter(*mPendingOutput);
        mPendingOutput.reset();
    }
    // Cleared before anything is served, so a rectangle left empty or refused shows up as a null
    // buffer, not as a stale one.
    mRecord.outData = nullptr;
    mRecord.outRowBytes = 0;
    mRecord.inData = nullptr;
    mRecord.inRowBytes = 0;
    mRecord.maskData = nullptr;
    mRecord.maskRowBytes = 0;

    bool const big = mRecord.bigDocumentData != nullptr && mRecord.bigDocumentData->PluginUsing32BitCoordinates;
    int const bytes = mRecord.depth / 8;
    auto const request = [&](RequestKind kind, VRect const& rect, std::int16_t lo, std::int16_t hi, Fixed rate,
                             std::int16_t padding, int sampleBytes) {
        // A row of 100 pixels with three 8-bit planes takes 300 bytes plus mRowPadding. The
        // padding makes a plug-in that ignores the given row size show itself.
        std::int32_t const rowBytes = (rect.right - rect.left) * (hi - lo + 1) * sampleBytes + mRowPadding;
        return Request {rect, lo, hi, rowBytes, kind, rate, padding};
    };
    std::vector<HostChannel const*> target;
    for (HostChannel* plane : TargetPlanes())
        target.push_back(plane);

    VRect const out = big ? mBigDocument.outRect32 : Widened(mRecord.outRect);
    if (!IsEmpty(out)) {
        // Output shares the input rate. Only output at full rate is written back later, as a
        // smaller proxy has no one-to-one pixels in the document.
        Request const asked = request(RequestKind::kOutput, out, mRecord.outLoPlane, mRecord.outHiPlane,
                                      mRecord.inputRate, mRecord.outputPadding, bytes);
        if (short const error = Check(asked, asked.hiPlane - asked.loPlane + 1, "output"); error != kNoErr)
            return error;
        mPendingOutput = PendingOutput {asked, {}};
        PendingOutput& output = *mPendingOutput;
        // The buffer starts with the document's current pixels, so whatever the plug-in leaves
        // alone is written back unchanged. It is filled inside mPendingOutput because outData must
        // stay valid until the next advance.
        Gather(output.request, target, output.buffer);
        mRecord.outData = output.buffer.data();
        mRecord.outRowBytes = output.request.rowBytes;
        mOutputRequests.push_back(output.request);
        mRequests.push_back(output.request);
    }
    VRect const in = big ? mBigDocument.inRect32 : Widened(mRecord.inRect);
    if (!IsEmpty(in)) {
        Request const input = request(RequestKind::kInput, in, mRecord.inLoPlane, mRecord.inHiPlane,
                                      mRecord.inputRate, mRecord.inputPadding, bytes);
        if (short const error = Check(input, input.hiPlane - input.loPlane + 1, "input"); error != kNoErr)
            return error;
        // Once something has been written, the saved planes take the place of the live ones, so
        // overlapping requests do not read back the plug-in's own output. Both sizes limit the
        // loop, as the number of planes may have changed since the copy.
        std::vector<HostChannel const*> source = target;
        if (mSource)
            for (std::size_t i = 0; i < mSource->size() && i < source.size(); ++i)
                source[i] = &(*mSource)[i];
        Gather(input, source, mInput);
        // The buffer is reused, so this pointer holds only until the next input request is filled.
        mRecord.inData = mInput.data();
        mRecord.inRowBytes = input.rowBytes;
        mRequests.push_back(input);
    }
    VRect const mask = big ? mBigDocument.maskRect32 : Widened(mRecord.maskRect);
    if (mRecord.haveMask != 0 && !IsEmpty(mask)) {
        Request const asked
            = request(RequestKind::kMask, mask, 0, 0, mRecord.maskRate, mRecord.maskPadding, 1);
        if (short const error = Check(asked, 1, "mask"); error != kNoErr)
            return error;
        GatherMask(asked, mMask);
        mRecord.maskData = mMask.data();
        mRecord.maskRowBytes = asked.rowBytes;
        mRequests.push_back(asked);
    }
    return kNoErr;
}

// Channel ports ------------------------------------------------------------------

HostChannel const* FilterHost::Channel(ChannelReadPort port)
{
    // Only channels registered by the latest Describe are known; a handle is looked up here and
    // not dereferenced, so a stale one gives null.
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
    // A port has the single level 0, in line with the count of 1 from CountLevels.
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
    // The planned read error comes after the log entry, so failed attempts can be seen in mReads.
    // It applies to each read while it is set.
    if (mReadError != 0)
        return mReadError;
    if (level != 0)
        return kParamErr;
    // Samples may be spaced wider than their depth, which lets a plug-in read into interleaved
    // memory: with depth 8 and colBits 24, each sample lands three bytes after the last.
    if (destination == nullptr || destination->data == nullptr || destination->depth != channel->depth
        || destination->bitOffset != 0 || destination->colBits < destination->depth || destination->colBits % 8 != 0
        || destination->rowBits % 8 != 0)
        return Fault("read " + channel->name + " into memory the host cannot fill");
    auto* const data = static_cast<std::uint8_t*>(destination->data);
    int const bytes = channel->depth / 8;
    // The rectangle is read as asked, without clipping to the channel's bounds, and handed back
    // unchanged.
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
    // A scaling is accepted when the source and destination rectangles have the same width and
    // height, since nothing is resampled.
    if (scaling != nullptr
        && (scaling->sourceRect.right - scaling->sourceRect.left
                != scaling->destinationRect.right - scaling->destinationRect.left
            || scaling->sourceRect.bottom - scaling->sourceRect.top
                != scaling->destinationRect.bottom - scaling->destinationRect.top))
        return host.Fault("read a port scaled, which the host does not do");
    // ReadPixels takes a rectangle it may change, while the caller's is constant, so it works on a
    // copy.
    VRect rect = *writeRect;
    SPErr const result = host.ReadPixels(port, 0, &rect, destination);
    if (!host.mReads.empty())
        host.mReads.back().throughSuite = false;
    // The caller's result rectangle is set on success only, and may be omitted.
    if (result == kSPNoError && wroteRect != nullptr)
        *wroteRect = rect;
    return short(result);
}

} // namespace testhost
