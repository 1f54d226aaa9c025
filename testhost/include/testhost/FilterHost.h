#pragma once

#include "host/HostInterface.h"
#include "testhost/HostChannel.h"
#include "testhost/HostServices.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testhost {

// An exported filter entry: selector, record, the host's data slot kept
// between the calls of one operation, and the result word.
using FilterEntryProc = void (*)(short selector, FilterRecord* record, void** data, short* result);

struct HostLayer {
    std::string name;
    // A layer with a Unicode name describes itself with version 1.
    std::optional<std::u16string> unicodeName;
    std::vector<HostChannel> composite;
    std::optional<HostChannel> transparency;
    std::optional<HostChannel> mask;
    // A layer mask kept the other way round: 0 shows, 255 hides.
    std::optional<HostChannel> invertedMask;
};

// The document of a filter call. The target layer is the one the filter
// works on: its composite channels, transparency and mask are the target
// channels, and output goes into them.
struct FilterDocument {
    std::int32_t version = 4;
    std::vector<HostLayer> layers;
    std::size_t targetLayer = 0;
    // The merged image, when the host offers it.
    std::optional<HostLayer> merged;
    std::vector<HostChannel> alphas;
    std::optional<HostChannel> selection;
    std::optional<HostChannel> filterMask;
};

// The stand-in editor for a filter plug-in: it owns the filter record, its
// big-document block, the channel-port procedures and the document
// information built from its document, serves channel reads and advance
// state, and calls the plug-in's entry through the filter selectors.
//
// Advance state works as the editor's: at each call the output buffer handed
// out at the call before (if any) is taken back into the target layer, then
// the current requests are served, interleaved: the output buffer holds the
// target planes of the output rectangle as they are, the input buffer those
// of the input rectangle and, while the record has a mask (haveMask), the
// mask buffer the selection's samples of the mask rectangle. The requests
// are read from the big-document block while the plug-in uses 32-bit
// coordinates.
//
// A request's planes are numbered as the record's counts say (Publish sets
// them, and `planes`, from the document): the target layer's composite
// channels (its layer planes), its transparency, its layer mask, its
// inverted layer mask, then the alpha channels (the non-layer planes).
//
// The input and output rectangles are in the coordinates of the input rate,
// the mask rectangle in those of the mask rate (16.16 fixed point): pixel
// (x, y) at rate r is the document's pixel (floor(x r), floor(y r)), so a
// rate of N decimates the document by N. Beyond the image a request reads
// its padding (inputPadding, outputPadding, maskPadding): 0 or more, that
// sample (value / 255 in floating-point images; the mask's 8-bit samples
// at most 255); -1, the nearest edge pixel; any other value makes a request
// past the image a fault. Mask samples are 8 bits whatever the depth: the
// selection channel's, made 8-bit, or 255 where there is none. A request
// larger than kMostRequestBytes answers out of memory (-108).
//
// Output served at rate 1 is taken back at the next call; a reduced output
// is a proxy and is not. Input comes from the document as it stood before
// the first output was taken back since the host last published it (by
// Publish, or by a call of any selector but Continue): the editor keeps a
// filter's source apart from its result.
//
// One FilterHost (like one FormatHost) at a time serves the procedures.
// What the plug-in does wrong (a request outside the image without padding,
// planes the target does not have, a rate that is not positive, a read of
// an unknown port or at the wrong depth) is answered with paramErr and
// noted in Faults().
class FilterHost : public ChannelPortHandler {
public:
    explicit FilterHost(FilterEntryProc entry);
    ~FilterHost() override;
    FilterHost(FilterHost const&) = delete;
    FilterHost& operator=(FilterHost const&) = delete;

    FilterRecord& Record() { return mRecord; }
    BigDocumentData& BigDocument() { return mBigDocument; }
    ChannelPortProcs& ChannelPortTable() { return mChannelPortProcs; }
    HostServices& Services() { return mServices; }
    FilterDocument& Document() { return mDocument; }
    void* Data() const { return mData; }

    // The image: mode, size and bits a sample; the filter rectangle becomes
    // the whole image, the floating coordinates its top-left, the whole size
    // the image's. The record's 16-bit fields and the block's 32-bit ones
    // both describe it.
    void SetImage(short mode, std::int32_t width, std::int32_t height, std::int32_t depth);
    void SetFilterRect(VRect const& rect);
    // A floating selection at `at`, in an image of `whole` size.
    void SetFloating(VPoint const& at, VPoint const& whole);
    // The record's big-document block; the record's channel-port
    // procedures; the document information. All offered at first.
    void OfferBigDocuments(bool offer);
    void OfferChannelPortProcs(bool offer);
    void OfferDocumentInfo(bool offer);
    // The document as the record describes it, the source of the input
    // afresh; Call does this first (keeping the source for Continue).
    void Publish();

    // One selector, with the host's result word cleared first; About is
    // given the about record in place of the filter record.
    short Call(short selector);
    // Parameters, Prepare, Start, Continue while the plug-in requests
    // pixels (at most `continues` times), Finish: the first non-zero result,
    // or 0. A failed Parameters, Prepare or Start ends it.
    short Run(int continues = 1000);

    // Advance state: the call-th from now (1 = the next) answers `code`
    // without moving pixels; the calls so far.
    void AnswerAdvanceState(int call, short code);
    int AdvanceStateCalls() const { return mAdvanceCalls; }
    // Row bytes of the buffers handed out exceed the row by this.
    void SetRowPadding(std::int32_t bytes) { mRowPadding = bytes; }
    static constexpr std::int64_t kMostRequestBytes = std::int64_t(1) << 28;
    enum class RequestKind { kOutput, kInput, kMask };
    struct Request {
        VRect rect;
        std::int16_t loPlane;
        std::int16_t hiPlane;
        std::int32_t rowBytes;
        RequestKind kind = RequestKind::kOutput;
        Fixed rate = 1 << 16;
        std::int16_t padding = 0;
    };
    // The output requests served, in order; and every request (output,
    // input, mask) in the order served.
    std::vector<Request> const& OutputRequests() const { return mOutputRequests; }
    std::vector<Request> const& Requests() const { return mRequests; }

    // The abort test answers false for its next n calls, then true.
    void AbortAfter(int calls);
    std::vector<std::pair<std::int32_t, std::int32_t>> const& Progress() const { return mProgress; }

    // Channel reads, through the suite or the record's procedure.
    struct Read {
        std::string channel;
        VRect rect;
        bool throughSuite;
    };
    std::vector<Read> const& Reads() const { return mReads; }
    // Every read from now answers `error` (0: read again).
    void FailReads(SPErr error) { mReadError = error; }
    void ClearLogs();

    std::vector<std::string> const& Faults() const { return mFaults; }

    SPErr CountLevels(ChannelReadPort port, std::int32_t* count) override;
    SPErr DataBounds(ChannelReadPort port, std::int32_t level, VRect* bounds) override;
    SPErr ReadPixels(ChannelReadPort port, std::int32_t level, VRect* rect,
                     PixelMemoryDesc const* destination) override;

private:
    struct PendingOutput {
        Request request;
        std::vector<std::uint8_t> buffer;
    };

    static FilterHost* sCurrent;
    static bool TestAbort();
    static void UpdateProgress(std::int32_t done, std::int32_t total);
    static short AdvanceState();
    static short ReadPixelsProc(ChannelReadPort port, PSScaling const* scaling, VRect const* writeRect,
                                PixelMemoryDesc const* destination, VRect* wroteRect);

    short Advance();
    // The document described to the record, the source kept.
    void Describe();
    // The target layer's planes, in the order the record counts them.
    std::vector<HostChannel*> TargetPlanes();
    // The request's rectangle, planes, rate and size, checked: 0, paramErr
    // (and a fault) for one the host cannot serve, memFullErr for one too
    // large.
    short Check(Request const& request, int samples, char const* what);
    // The planes of the request gathered into a buffer, interleaved, from
    // `planes`; and the output taken back.
    void Gather(Request const& request, std::vector<HostChannel const*> const& planes,
                std::vector<std::uint8_t>& buffer);
    void Scatter(PendingOutput const& output);
    void GatherMask(Request const& request, std::vector<std::uint8_t>& buffer);
    // The sample at (x, y) of a request at `rate` with `padding`, from a
    // channel of the document.
    std::uint32_t Sampled(HostChannel const& channel, std::int64_t x, std::int64_t y, Fixed rate,
                          std::int16_t padding, int depth) const;
    VPoint ImageSize() const;
    HostChannel const* Channel(ChannelReadPort port);
    ReadChannelDesc* Describe(HostChannel& channel);
    ReadChannelDesc* DescribeList(std::vector<HostChannel>& channels);
    short Fault(std::string what);

    HostServices mServices;
    FilterEntryProc mEntry;
    FilterRecord mRecord {};
    BigDocumentData mBigDocument {};
    ChannelPortProcs mChannelPortProcs {};
    PIDescriptorParameters mDescriptorParameters {};
    ReadImageDocumentDesc mDocumentInfo {};
    FilterDocument mDocument;
    bool mOfferBigDocuments = true;
    bool mOfferChannelPortProcs = true;
    bool mOfferDocumentInfo = true;
    void* mData = nullptr;

    // The descriptions of the document, rebuilt by Publish.
    std::deque<ReadChannelDesc> mChannelDescs;
    std::deque<ReadLayerDesc> mLayerDescs;
    std::map<ChannelReadPort, HostChannel const*> mPorts;

    int mAdvanceCalls = 0;
    std::map<int, short> mAdvanceAnswers;
    std::int32_t mRowPadding = 0;
    std::optional<PendingOutput> mPendingOutput;
    std::vector<std::uint8_t> mInput;
    std::vector<std::uint8_t> mMask;
    // The target planes as they were before outputs were taken back.
    std::optional<std::vector<HostChannel>> mSource;
    std::vector<Request> mOutputRequests;
    std::vector<Request> mRequests;
    int mAbortAfter = -1;
    int mAbortCalls = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> mProgress;
    std::vector<Read> mReads;
    SPErr mReadError = 0;
    std::vector<std::string> mFaults;
};

} // namespace testhost
