/*
 * Plays the editor's side of an image-format plug-in: it fills a parameter record with callbacks
 * and limits, then calls the plug-in's entry point with one selector after another. A read or
 * write goes through Run as prepare, start, continue and finish, and during continue the plug-in
 * calls AdvanceState to move strips between its locked buffer and the current sink or source. The
 * callbacks are static and reach the host through sCurrent, so one host may live at a time. Broken
 * rules are collected as faults, and setters make allocations, locks, aborts and strip moves fail
 * on demand.
 */
#include "testhost/FormatHost.h"

#include "plat/memory/Memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

namespace testhost {

// The callbacks receive no context argument, so this pointer is their way to the host. The
// constructor sets it and the destructor clears it.
FormatHost* FormatHost::sCurrent = nullptr;

namespace {

// Buffers from this size on are mapped on their own, aligned to the huge
// page size and offered huge pages: a strip of a whole image then takes a
// page fault per 2 MiB instead of one per 4 KiB.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// A request of exactly 2 MiB is mapped; one byte less comes from the heap.
constexpr std::size_t kMappedFrom = kHugePage;

// A fresh mapping of at least `size` bytes on a huge-page boundary; null
// when the system refuses. `mapped` receives the mapping's size.
std::uint8_t* MapHuge(std::size_t size, std::size_t& mapped)
{
    // Rounded up to whole huge pages: 3 MiB becomes 4 MiB.
    mapped = (size + kHugePage - 1) / kHugePage * kHugePage;
    // One extra huge page is requested because mmap promises only ordinary page alignment. For a 4
    // MiB result 6 MiB are mapped; if they start 1 MiB past a boundary, 1 MiB is trimmed in front
    // and 1 MiB behind.
    void* const raw = ::mmap(nullptr, mapped + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    auto const start = reinterpret_cast<std::uintptr_t>(raw);
    std::uintptr_t const aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    // Trim the unaligned head and the tail beyond the aligned mapping.
    if (aligned > start)
        ::munmap(raw, aligned - start);
    if (std::uintptr_t const end = start + mapped + kHugePage; end > aligned + mapped)
        ::munmap(reinterpret_cast<void*>(aligned + mapped), end - aligned - mapped);
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(aligned), mapped, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<std::uint8_t*>(aligned);
}

} // namespace

// The budget starts as a fixed share of physical memory. The record points into members of this
// object, so the host has to stay at its address while the plug-in uses it.
FormatHost::FormatHost(FormatEntryProc entry)
    : mEntry(entry)
    , mBudget(std::int64_t(double(plat::mem::PhysicalMemorySize()) * kMemoryShare))
{
    // A second host would take over sCurrent and receive the first one's callbacks, so this stops
    // the process even in builds without assertions.
    if (sCurrent != nullptr) {
        std::fprintf(stderr, "testhost: a second FormatHost while one lives\n");
        std::abort();
    }
    sCurrent = this;

    mBufferProcs.bufferProcsVersion = kCurrentBufferProcsVersion;
    mBufferProcs.numBufferProcs = kCurrentBufferProcsCount;
    mBufferProcs.allocateProc = AllocateBuffer;
    mBufferProcs.lockProc = LockBuffer;
    mBufferProcs.unlockProc = UnlockBuffer;
    mBufferProcs.freeProc = FreeBuffer;
    mBufferProcs.spaceProc = BufferSpace;

    mDescriptorParameters.descriptorParametersVersion = 1;
    mDescriptorParameters.playInfo = kPlayDialogDisplay;

    mRecord.abortProc = TestAbort;
    mRecord.progressProc = UpdateProgress;
    mRecord.advanceState = AdvanceState;
    mRecord.bufferProcs = &mBufferProcs;
    mRecord.handleProcs = &mServices.HandleTable();
    mRecord.resourceProcs = &mServices.ResourceTable();
    mRecord.propertyProcs = &mServices.PropertyTable();
    mRecord.sSPBasic = &mServices.BasicSuite();
    mRecord.plugInRef = mServices.PluginRef();
    mRecord.hostSig = kImagrixHostSignature;
    mRecord.descriptorParameters = &mDescriptorParameters;
    mRecord.hostSupportsPOSIXIO = 1;
    // Zero is a valid descriptor, so -1 stands for none.
    mRecord.posixFileDescriptor = -1;
    ResetPlaneMap();
    // SetBufferBudget does not repeat this call; it changes the budget for buffers alone.
    mPlanar.SetLargestDocument(mBudget);
}

FormatHost::~FormatHost()
{
    // The codec keeps its private record, a memory-manager handle, in the data
    // word for the editor's whole session; the session ends here.
    plat::mem::DisposeHandle(static_cast<Handle>(mData));
    for (auto& [id, buffer] : mBuffers)
        Release(*buffer);
    // The spare goes last, because releasing the buffers above may have put one of their mappings
    // into it.
    Release(mSpare);
    sCurrent = nullptr;
}

void FormatHost::SetSilent(bool silent)
{
    mDescriptorParameters.playInfo = silent ? kPlayDialogSilent : kPlayDialogDisplay;
}

void FormatHost::SetTakeFirstFrame(bool take)
{
    mRecord.takeFirstFrame = take ? 1 : 0;
}

// Changes the offer only. Run opens a document according to the plug-in's answer in
// pluginUsingPOSIXIO.
void FormatHost::SetOffersDescriptorIO(bool offers)
{
    mRecord.hostSupportsPOSIXIO = offers ? 1 : 0;
}

void FormatHost::WithholdAdvanceState()
{
    mRecord.advanceState = nullptr;
}

// May be set below what is already in use: existing buffers stay, BufferSpace reports 0 and
// further allocations of at least one byte are refused.
void FormatHost::SetBufferBudget(std::int64_t bytes)
{
    mBudget = bytes;
}

void FormatHost::FailAllocation(int nth)
{
    // AllocateBuffer counts before it compares, so 1 means the very next request. After 5
    // requests, an nth of 2 fails the seventh; refused requests count too.
    mFailAllocationAt = mAllocations + nth;
}

void FormatHost::RefuseAllocationsOver(std::int32_t bytes)
{
    mRefuseOver = bytes;
}

void FormatHost::FailLocks(bool fail)
{
    mFailLocks = fail;
}

// The first `calls` polls answer no and later ones yes: with 2, the third poll is the first to
// abort. A negative number turns aborting off.
void FormatHost::AbortAfter(int calls)
{
    mAbortAfter = calls;
    mAbortCalls = 0;
}

void FormatHost::AnswerAdvanceState(int call, short code)
{
    // Keyed by the running call number, which operations do not reset. After 5 calls, a `call` of
    // 1 answers the sixth, and that strip is not moved.
    mAdvanceAnswers[mAdvanceCalls + call] = code;
}

// Makes one call into the plug-in. mSelector holds the selector only while the call runs, which
// lets MoveStrip tell a read from a write and reject strips at other times. A result the plug-in
// leaves untouched counts as success.
short FormatHost::Call(short selector)
{
    short result = 0;
    mSelector = selector;
    mEntry(selector, &mRecord, &mData, &result);
    mSelector = -1;
    return result;
}

// Clears what the last operation left in the record. The plug-in's data word, the faults and the
// call counters carry over.
void FormatHost::BeginOperation()
{
    mRecord.pluginUsingPOSIXIO = 0;
    mRecord.posixFileDescriptor = -1;
    mRecord.data = nullptr;
    mLastDescriptor = -1;
    mProgress.clear();
}

// Drives one operation by offsets from its prepare selector: +1 starts, `carryOn` does the
// continue step, +3 finishes. The first error is the one returned.
short FormatHost::Run(short prepare, std::function<int()> const& open, std::function<short()> const& carryOn)
{
    short result = Call(prepare);
    if (result != 0)
        return result;
    int descriptor = -1;
    if (mRecord.pluginUsingPOSIXIO != 0) {
        // Opened only after prepare succeeds and asks for descriptor I/O, so a write refused in
        // prepare does not truncate an existing file.
        descriptor = open();
        if (descriptor < 0)
            return kFileNotFound;
        mRecord.posixFileDescriptor = descriptor;
        mLastDescriptor = descriptor;
    }
    result = Call(short(prepare + 1));
    if (result == 0) {
        // The continue step begins with plane j mapped to document plane j; a map set during start
        // does not survive.
        ResetPlaneMap();
        result = carryOn();
        // Finish follows even a failed continue step, but not a failed start. Its result counts
        // only if nothing failed before.
        short finished = Call(short(prepare + 3));
        if (result == 0)
            result = finished;
    }
    CloseDocument(descriptor);
    return result;
}

// The sink is borrowed for this one operation; afterwards mSink points back at the host's own
// planar document.
short FormatHost::ReadInto(DocumentSink& sink, std::function<int()> const& open)
{
    BeginOperation();
    mSink = &sink;
    short const result = Run(kFormatSelectorReadPrepare, open, [this] {
        // These values come from the plug-in, so they are checked before the sink sees them. An
        // error here skips the continue call, yet Run still calls finish.
        if (mRecord.imageWidth < 1 || mRecord.imageHeight < 1 || mRecord.planes < 1 || mRecord.planes > 4)
            return Fault("the plug-in described an image the host cannot hold");
        // Begin comes before the continue call, since MoveStrip checks each strip against the
        // sink's size and planes.
        if (short refused = mSink->Begin(mRecord))
            return refused;
        return Call(kFormatSelectorReadContinue);
    });
    mSink = &mPlanar;
    return result;
}

short FormatHost::WriteFrom(DocumentSource& source, std::function<int()> const& open)
{
    BeginOperation();
    mSource = &source;
    // The record has to describe the image before prepare, the plug-in's first look at it.
    source.Describe(mRecord);
    short const result = Run(kFormatSelectorWritePrepare, open, [this] { return Call(kFormatSelectorWriteContinue); });
    mSource = &mPlanar;
    return result;
}

short FormatHost::Read(std::string const& path)
{
    return ReadInto(mPlanar, [&] { return OpenDocument(path, O_RDONLY); });
}

short FormatHost::Read(int descriptor, DocumentSink& sink)
{
    return ReadInto(sink, [&] { return HandOver(descriptor); });
}

short FormatHost::Write(HostImage const& image, std::string const& path)
{
    PlanarDocument source(image);
    return WriteFrom(source, [&] { return OpenDocument(path, O_RDWR | O_CREAT | O_TRUNC); });
}

short FormatHost::Write(DocumentSource& source, int descriptor)
{
    return WriteFrom(source, [&] { return HandOver(descriptor); });
}

// Runs prepare and start alone, with no document opened and no strips moved; an AdvanceState call
// that reaches MoveStrip here is a fault.
short FormatHost::Estimate(HostImage const& image)
{
    BeginOperation();
    PlanarDocument(image).Describe(mRecord);
    short result = Call(kFormatSelectorEstimatePrepare);
    if (result == 0)
        result = Call(kFormatSelectorEstimateStart);
    return result;
}

namespace {

// The editor's descriptors never collide with the standard streams.
int AboveStandardStreams(int descriptor)
{
    if (descriptor < 0 || descriptor >= 3)
        return descriptor;
    // Takes the lowest free number from 3 up. If the process runs with standard input closed, open
    // may return 0, which is moved and then closed. A failed copy gives -1, which Run treats as a
    // failed open.
    int const moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
    ::close(descriptor);
    return moved;
}

} // namespace

int FormatHost::OpenDocument(std::string const& path, int flags)
{
    return AboveStandardStreams(::open(path.c_str(), flags | O_CLOEXEC, 0644));
}

// A descriptor of the caller's is handed over as a copy of its own, which
// the host closes after the operation like one it opened.
int FormatHost::HandOver(int descriptor)
{
    return descriptor < 0 ? -1 : ::fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
}

// Accepts -1, the case when the plug-in did not ask for a descriptor.
void FormatHost::CloseDocument(int descriptor)
{
    if (descriptor >= 0)
        ::close(descriptor);
    mRecord.posixFileDescriptor = -1;
}

void FormatHost::ResetPlaneMap()
{
    for (std::int16_t i = 0; i < 4; ++i)
        mRecord.planeMap[i] = i;
}

// Records the text and returns the error code, so a caller can do both in one return statement.
// Callbacks without a result code drop the value.
short FormatHost::Fault(std::string what)
{
    mFaults.push_back(std::move(what));
    return kParamErr;
}

FormatHost::Buffer* FormatHost::Find(BufferID bufferID)
{
    auto found = mBuffers.find(bufferID);
    return found == mBuffers.end() ? nullptr : found->second.get();
}

// Finds the buffer that contains all `extent` bytes from `first`. Comparing with the bytes left
// avoids forming a pointer past the end; a buffer of no bytes never matches.
FormatHost::Buffer* FormatHost::BufferHolding(std::uint8_t const* first, std::int64_t extent)
{
    for (auto& [id, buffer] : mBuffers) {
        std::uint8_t const* begin = buffer->bytes;
        std::uint8_t const* end = begin + buffer->size;
        if (first >= begin && first < end && extent <= end - first)
            return buffer.get();
    }
    return nullptr;
}

// Adds up the sizes asked for, so neither the rounding of mappings nor the spare counts against
// the budget.
std::int64_t FormatHost::BuffersInUse() const
{
    std::int64_t used = 0;
    for (auto const& [id, buffer] : mBuffers)
        used += std::int64_t(buffer->size);
    return used;
}

// Bytes for `buffer.size`: the spare mapping when it is large enough, a new
// mapping for a large buffer, the heap for a small one. False when the system
// has no memory to give.
bool FormatHost::Obtain(Buffer& buffer)
{
    if (buffer.size >= kMappedFrom) {
        // The buffer takes the spare's full mapped size, not just the part it needs, so that
        // Release later unmaps all of it. The old contents stay in place.
        if (mSpare.mapped >= buffer.size) {
            buffer.bytes = mSpare.bytes;
            buffer.mapped = mSpare.mapped;
            mSpare = Buffer {};
            return true;
        }
        buffer.bytes = MapHuge(buffer.size, buffer.mapped);
        return buffer.bytes != nullptr;
    }
    buffer.bytes = new (std::nothrow) std::uint8_t[buffer.size];
    if (buffer.bytes == nullptr)
        return false;
    // Heap buffers start with a non-zero pattern, so code that relies on zeroed memory shows up.
    // Mapped buffers are not filled.
    std::memset(buffer.bytes, 0xCD, buffer.size);
    return true;
}

// Gives a buffer's bytes back; the largest mapping is kept as the spare.
void FormatHost::Release(Buffer& buffer)
{
    if (buffer.mapped == 0) {
        delete[] buffer.bytes;
    } else if (&buffer != &mSpare && buffer.mapped > mSpare.mapped) {
        // The smaller spare is given back first; the nested call cannot come here again, because
        // its argument is mSpare itself. With a 4 MiB spare, releasing 6 MiB keeps the 6 and
        // unmaps the 4.
        Release(mSpare);
        mSpare = buffer;
    } else {
        ::munmap(buffer.bytes, buffer.mapped);
    }
    buffer = Buffer {};
}

// Moves the strip the record describes between the data buffer and the
// document: reading, from the buffer into the document; writing, the other
// way. The j-th interleaved plane of the data is document plane planeMap[j].
short FormatHost::MoveStrip()
{
    bool const reading = mSelector == kFormatSelectorReadContinue;
    if (!reading && mSelector != kFormatSelectorWriteContinue)
        return Fault("advance state outside ReadContinue and WriteContinue");
    std::int32_t const width = reading ? mSink->Width() : mSource->Width();
    std::int32_t const height = reading ? mSink->Height() : mSource->Height();
    std::int32_t const documentPlanes = reading ? mSink->Planes() : mSource->Planes();
    Rect const rect = mRecord.theRect;
    if (rect.top < 0 || rect.left < 0 || rect.bottom > height || rect.right > width || rect.top >= rect.bottom
        || rect.left >= rect.right)
        return Fault("advance state with a rectangle outside the image");
    // Both plane bounds are inclusive: loPlane 0 and hiPlane 2 make three planes.
    int const planes = mRecord.hiPlane - mRecord.loPlane + 1;
    if (mRecord.loPlane < 0 || planes < 1 || planes > 4)
        return Fault("advance state with planes the host does not have");
    for (int j = 0; j < planes; ++j) {
        if (mRecord.planeMap[j] < 0 || mRecord.planeMap[j] >= documentPlanes)
            return Fault("advance state with a plane map past the image's planes");
    }
    Strip strip { rect.top, rect.left, rect.bottom, rect.right, planes, {}, mRecord.rowBytes, mRecord.colBytes,
                  mRecord.planeBytes, static_cast<std::uint8_t*>(mRecord.data) };
    std::copy_n(mRecord.planeMap, 4, strip.planeMap);
    // Negative steps would reach bytes before `data`, which the extent below does not cover.
    if (strip.rowBytes < 0 || strip.colBytes < 0 || strip.planeBytes < 0)
        return Fault("advance state with a negative step");
    // Distance from the first byte to just past the last one touched. Two rows of three pixels
    // with steps of 9, 3 and 1 for three planes give 9 + 6 + 2 + 1 = 18 bytes.
    std::int64_t const extent = (rect.bottom - rect.top - 1) * strip.rowBytes
        + (rect.right - rect.left - 1) * strip.colBytes + (planes - 1) * strip.planeBytes + 1;
    Buffer* buffer = strip.data != nullptr ? BufferHolding(strip.data, extent) : nullptr;
    if (buffer == nullptr || !buffer->locked)
        return Fault("advance state with data outside the plug-in's locked buffers");
    return reading ? mSink->Store(strip) : mSource->Fetch(strip);
}

bool FormatHost::TestAbort()
{
    FormatHost* host = sCurrent;
    if (host->mAbortAfter < 0)
        return false;
    return host->mAbortCalls++ >= host->mAbortAfter;
}

void FormatHost::UpdateProgress(std::int32_t done, std::int32_t total)
{
    sCurrent->mProgress.emplace_back(done, total);
}

short FormatHost::AdvanceState()
{
    FormatHost* host = sCurrent;
    // Counted before the lookup, so prepared answers are numbered from 1.
    ++host->mAdvanceCalls;
    auto answer = host->mAdvanceAnswers.find(host->mAdvanceCalls);
    if (answer != host->mAdvanceAnswers.end())
        return answer->second;
    return host->MoveStrip();
}

short FormatHost::AllocateBuffer(std::int32_t size, BufferID* bufferID)
{
    FormatHost* host = sCurrent;
    *bufferID = nullptr;
    ++host->mAllocations;
    // Refusals set up by a test come first and record no fault, as running out of memory is not
    // the plug-in's mistake.
    if (host->mAllocations == host->mFailAllocationAt || size > host->mRefuseOver)
        return kMemFullErr;
    if (size < 0)
        return host->Fault("allocation of a negative size");
    if (host->BuffersInUse() + size > host->mBudget)
        return kMemFullErr;
    auto buffer = std::unique_ptr<Buffer>(new (std::nothrow) Buffer);
    if (buffer == nullptr)
        return kMemFullErr;
    // A buffer of no bytes still has an address of its own.
    buffer->size = std::size_t(size);
    if (!host->Obtain(*buffer))
        return kMemFullErr;
    // The id is the address of the Buffer record, not of its bytes; the plug-in gets those from
    // LockBuffer. It is taken before the record moves into the map.
    BufferID const id = reinterpret_cast<BufferID>(buffer.get());
    // An exception must not travel through the plug-in that made this call, so a map that cannot
    // grow becomes an ordinary memory error.
    try {
        host->mBuffers.emplace(id, std::move(buffer));
    } catch (std::bad_alloc const&) {
        host->Release(*buffer);
        return kMemFullErr;
    }
    *bufferID = id;
    return 0;
}

void* FormatHost::LockBuffer(BufferID bufferID, bool)
{
    FormatHost* host = sCurrent;
    Buffer* buffer = host->Find(bufferID);
    if (buffer == nullptr) {
        host->Fault("lock of an unknown buffer");
        return nullptr;
    }
    // Tested after the lookup, so an unknown id is still recorded as a fault while locks are made
    // to fail.
    if (host->mFailLocks)
        return nullptr;
    // A flag, not a count: one unlock ends any number of locks. MoveStrip accepts data only from
    // buffers with it set.
    buffer->locked = true;
    return buffer->bytes;
}

void FormatHost::UnlockBuffer(BufferID bufferID)
{
    FormatHost* host = sCurrent;
    if (Buffer* buffer = host->Find(bufferID))
        buffer->locked = false;
    else
        host->Fault("unlock of an unknown buffer");
}

void FormatHost::FreeBuffer(BufferID bufferID)
{
    FormatHost* host = sCurrent;
    auto found = host->mBuffers.find(bufferID);
    if (found == host->mBuffers.end()) {
        host->Fault("free of an unknown buffer");
        return;
    }
    // Release needs the Buffer that erase destroys, so it comes first. Freeing the same id again
    // then normally finds nothing and is recorded as a fault.
    host->Release(*found->second);
    host->mBuffers.erase(found);
}

std::int32_t FormatHost::BufferSpace()
{
    FormatHost* host = sCurrent;
    // Zero when a lowered budget is already exceeded. The callback returns 32 bits, so a larger
    // remainder is reported as INT32_MAX instead of wrapping.
    std::int64_t space = std::max<std::int64_t>(host->mBudget - host->BuffersInUse(), 0);
    return std::int32_t(std::min<std::int64_t>(space, INT32_MAX));
}

} // namespace testhost
