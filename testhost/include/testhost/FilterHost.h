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
// the current requests (input, output) are served: the output buffer holds
// the target planes of the output rectangle as they are, interleaved, and
// the input buffer those of the input rectangle. The requests are read from
// the big-document block while the plug-in uses 32-bit coordinates.
//
// One FilterHost (like one FormatHost) at a time serves the procedures.
// What the plug-in does wrong (a request outside the image, planes the
// target does not have, a read of an unknown port or at the wrong depth) is
// answered with paramErr and noted in Faults().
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
    // The document as the record describes it; Call does this first.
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
    struct Request {
        VRect rect;
        std::int16_t loPlane;
        std::int16_t hiPlane;
        std::int32_t rowBytes;
    };
    // The output requests served, in order.
    std::vector<Request> const& OutputRequests() const { return mOutputRequests; }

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
    // The target layer's planes: its composite channels, then its
    // transparency.
    std::vector<HostChannel*> TargetPlanes();
    // The request's rectangle and planes, checked; false (and a fault) for
    // one the host cannot serve.
    bool Served(VRect const& rect, std::int16_t lo, std::int16_t hi, char const* what);
    // Interleaves the planes of the rectangle into a buffer, or back.
    void Gather(Request const& request, std::vector<std::uint8_t>& buffer);
    void Scatter(PendingOutput const& output);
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
    std::vector<Request> mOutputRequests;
    int mAbortAfter = -1;
    int mAbortCalls = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> mProgress;
    std::vector<Read> mReads;
    SPErr mReadError = 0;
    std::vector<std::string> mFaults;
};

} // namespace testhost
