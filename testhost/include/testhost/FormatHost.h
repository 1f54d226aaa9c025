#pragma once

#include "host/HostInterface.h"
#include "testhost/Document.h"
#include "testhost/HostImage.h"
#include "testhost/HostServices.h"
#include "testhost/PlanarDocument.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testhost {

// The stand-in editor for a format plug-in: it owns the format record and the
// callback tables, keeps the document's image, opens the document's file and
// hands its descriptor over, and calls the plug-in's entry through the
// selectors of an operation, as the editor does.
//
// The document is Image(), a planar image in memory, unless an operation is
// given a DocumentSink or DocumentSource of its own (a command-line host
// streams its files that way). Buffers are the editor's: room for a share of
// the machine's memory, large ones mapped once, on huge pages where the
// system offers them, and kept for the next operation.
//
// The callback procedures are plain functions, so one FormatHost at a time
// serves them: making a second while one lives is a fault of the test.
//
// What the plug-in does wrong with the host's services (an unknown buffer, a
// strip outside the image, a plane map past the image's planes) is refused
// with paramErr and noted in Faults(), so a test can insist there is none.
constexpr short kFileNotFound = -43;

class FormatHost {
public:
    explicit FormatHost(FormatEntryProc entry);
    ~FormatHost();
    FormatHost(FormatHost const&) = delete;
    FormatHost& operator=(FormatHost const&) = delete;

    FormatRecord& Record() { return mRecord; }
    BufferProcs& BufferTable() { return mBufferProcs; }
    PIDescriptorParameters& DescriptorParameters() { return mDescriptorParameters; }
    HostImage& Image() { return mImage; }
    // Handles, resources and properties, which the record's tables reach.
    HostServices& Services() { return mServices; }
    // The plug-in's data word, kept across operations as the editor keeps it.
    void* Data() const { return mData; }

    // Host configuration.
    void SetSilent(bool silent);
    void SetTakeFirstFrame(bool take);
    void SetOffersDescriptorIO(bool offers);
    void WithholdAdvanceState();

    // Buffers: `space` answers the budget less the live buffers, and an
    // allocation beyond it (or one the system cannot give) fails with
    // memFullErr. The budget starts at kMemoryShare of the machine's memory.
    static constexpr double kMemoryShare = 0.7;
    void SetBufferBudget(std::int64_t bytes);
    std::int64_t BufferBudget() const { return mBudget; }
    // The nth allocation from now (1 = the next) fails with memFullErr.
    void FailAllocation(int nth);
    // Every allocation of more than `bytes` fails with memFullErr.
    void RefuseAllocationsOver(std::int32_t bytes);
    // Every lock answers null.
    void FailLocks(bool fail);
    std::size_t LiveBuffers() const { return mBuffers.size(); }
    int Allocations() const { return mAllocations; }

    // Images of more bytes than this are refused after ReadStart with
    // memFullErr, as an editor short of memory would; the limit applies to
    // the planar document, and starts at the buffer budget.
    void SetLargestDocument(std::int64_t bytes) { mPlanar.SetLargestDocument(bytes); }

    // The abort test answers false for its next n calls, then true.
    void AbortAfter(int calls);
    // The call-th advance state from now (1 = the next) answers `code`
    // without moving pixels.
    void AnswerAdvanceState(int call, short code);
    int AdvanceStateCalls() const { return mAdvanceCalls; }
    // The progress calls of the last whole operation (or since it).
    std::vector<std::pair<std::int32_t, std::int32_t>> const& Progress() const { return mProgress; }
    std::vector<std::string> const& Faults() const { return mFaults; }

    // One selector, with the host's result word cleared first.
    short Call(short selector);

    // Whole operations: the first non-zero result, or 0. Reading leaves the
    // document in Image(); a file that cannot be opened gives kFileNotFound.
    short Read(std::string const& path);
    short Write(HostImage const& image, std::string const& path);
    // The same over a descriptor the caller opened (and closes), with the
    // caller's document.
    short Read(int descriptor, DocumentSink& sink);
    short Write(DocumentSource& source, int descriptor);
    // EstimatePrepare and EstimateStart for an image of this description.
    short Estimate(HostImage const& image);

    // The descriptor handed to the plug-in by the last operation, or -1.
    int LastDescriptor() const { return mLastDescriptor; }

private:
    // A buffer's bytes: small ones from the heap, filled with 0xCD so that a
    // plug-in reading what it never wrote shows; large ones mapped.
    struct Buffer {
        std::uint8_t* bytes = nullptr;
        std::size_t size = 0;
        std::size_t mapped = 0; // bytes of the mapping, 0 for the heap
        bool locked = false;
    };

    static FormatHost* sCurrent;
    static bool TestAbort();
    static void UpdateProgress(std::int32_t done, std::int32_t total);
    static short AdvanceState();
    static short AllocateBuffer(std::int32_t size, BufferID* bufferID);
    static void* LockBuffer(BufferID bufferID, bool moveHigh);
    static void UnlockBuffer(BufferID bufferID);
    static void FreeBuffer(BufferID bufferID);
    static std::int32_t BufferSpace();

    // Prepare; the document's descriptor from `open` when the plug-in asks
    // for one (-1: kFileNotFound); Start; then, after a good Start, `carryOn`
    // (which calls Continue) and Finish. Prepare's selector names the
    // operation.
    short Run(short prepare, std::function<int()> const& open, std::function<short()> const& carryOn);
    short ReadInto(DocumentSink& sink, std::function<int()> const& open);
    short WriteFrom(DocumentSource& source, std::function<int()> const& open);
    short MoveStrip();
    short Fault(std::string what);
    Buffer* Find(BufferID bufferID);
    Buffer* BufferHolding(std::uint8_t const* first, std::int64_t extent);
    std::int64_t BuffersInUse() const;
    bool Obtain(Buffer& buffer);
    void Release(Buffer& buffer);
    void BeginOperation();
    int OpenDocument(std::string const& path, int flags);
    int HandOver(int descriptor);
    void CloseDocument(int descriptor);
    void ResetPlaneMap();

    HostServices mServices;
    FormatEntryProc mEntry;
    FormatRecord mRecord {};
    BufferProcs mBufferProcs {};
    PIDescriptorParameters mDescriptorParameters {};
    HostImage mImage;
    PlanarDocument mPlanar { mImage };
    DocumentSink* mSink = &mPlanar;
    DocumentSource* mSource = &mPlanar;
    void* mData = nullptr;
    short mSelector = -1;

    std::map<BufferID, std::unique_ptr<Buffer>> mBuffers;
    Buffer mSpare; // the last large mapping freed, kept for the next
    std::int64_t mBudget;
    int mAllocations = 0;
    int mFailAllocationAt = 0;
    std::int32_t mRefuseOver = INT32_MAX;
    bool mFailLocks = false;

    int mAbortAfter = -1;
    int mAbortCalls = 0;
    int mAdvanceCalls = 0;
    std::map<int, short> mAdvanceAnswers;
    std::vector<std::pair<std::int32_t, std::int32_t>> mProgress;
    std::vector<std::string> mFaults;
    int mLastDescriptor = -1;
};

} // namespace testhost
