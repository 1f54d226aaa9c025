#include "testhost/FormatHost.h"

#include "plat/memory/Memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace testhost {

FormatHost* FormatHost::sCurrent = nullptr;

namespace {

// Every Step-th byte of `from` into consecutive bytes of `to`.
template<int Step>
void CopyStrided(std::uint8_t* to, std::uint8_t const* from, int count)
{
    for (int x = 0; x < count; ++x)
        to[x] = from[x * Step];
}

} // namespace

FormatHost::FormatHost(FormatEntryProc entry)
    : mEntry(entry)
{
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
    mRecord.posixFileDescriptor = -1;
    ResetPlaneMap();
}

FormatHost::~FormatHost()
{
    // The codec keeps its private record, a memory-manager handle, in the data
    // word for the editor's whole session; the session ends here.
    plat::mem::DisposeHandle(static_cast<Handle>(mData));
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

void FormatHost::SetOffersDescriptorIO(bool offers)
{
    mRecord.hostSupportsPOSIXIO = offers ? 1 : 0;
}

void FormatHost::WithholdAdvanceState()
{
    mRecord.advanceState = nullptr;
}

void FormatHost::SetBufferBudget(std::int64_t bytes)
{
    mBudget = bytes;
}

void FormatHost::FailAllocation(int nth)
{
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

void FormatHost::AbortAfter(int calls)
{
    mAbortAfter = calls;
    mAbortCalls = 0;
}

void FormatHost::AnswerAdvanceState(int call, short code)
{
    mAdvanceAnswers[mAdvanceCalls + call] = code;
}

short FormatHost::Call(short selector)
{
    short result = 0;
    mSelector = selector;
    mEntry(selector, &mRecord, &mData, &result);
    mSelector = -1;
    return result;
}

void FormatHost::BeginOperation()
{
    mRecord.pluginUsingPOSIXIO = 0;
    mRecord.posixFileDescriptor = -1;
    mRecord.data = nullptr;
    mLastDescriptor = -1;
}

short FormatHost::Run(short prepare, std::string const& path, int openFlags, std::function<short()> const& carryOn)
{
    short result = Call(prepare);
    if (result != 0)
        return result;
    int descriptor = -1;
    if (mRecord.pluginUsingPOSIXIO != 0) {
        descriptor = OpenDocument(path, openFlags);
        if (descriptor < 0)
            return kFileNotFound;
    }
    result = Call(short(prepare + 1));
    if (result == 0) {
        ResetPlaneMap();
        result = carryOn();
        short finished = Call(short(prepare + 3));
        if (result == 0)
            result = finished;
    }
    CloseDocument(descriptor);
    return result;
}

short FormatHost::Read(std::string const& path)
{
    BeginOperation();
    mImage = HostImage {};
    return Run(kFormatSelectorReadPrepare, path, O_RDONLY, [this] {
        if (mRecord.imageWidth < 1 || mRecord.imageHeight < 1 || mRecord.planes < 1 || mRecord.planes > 4)
            return Fault("the plug-in described an image the host cannot hold");
        if (std::int64_t(mRecord.imageWidth) * mRecord.imageHeight * mRecord.planes > mLargestDocument)
            return kMemFullErr;
        mImage.Resize(mRecord.imageMode, mRecord.imageWidth, mRecord.imageHeight, mRecord.planes);
        std::copy(std::begin(mRecord.redLUT), std::end(mRecord.redLUT), mImage.red.begin());
        std::copy(std::begin(mRecord.greenLUT), std::end(mRecord.greenLUT), mImage.green.begin());
        std::copy(std::begin(mRecord.blueLUT), std::end(mRecord.blueLUT), mImage.blue.begin());
        return Call(kFormatSelectorReadContinue);
    });
}

short FormatHost::Write(HostImage const& image, std::string const& path)
{
    BeginOperation();
    mImage = image;
    DescribeImage(image);
    return Run(kFormatSelectorWritePrepare, path, O_RDWR | O_CREAT | O_TRUNC,
               [this] { return Call(kFormatSelectorWriteContinue); });
}

void FormatHost::DescribeImage(HostImage const& image)
{
    mRecord.imageMode = image.mode;
    mRecord.imageWidth = std::int16_t(image.width);
    mRecord.imageHeight = std::int16_t(image.height);
    mRecord.planes = std::int16_t(image.planes);
    mRecord.depth = 8;
    std::copy(image.red.begin(), image.red.end(), mRecord.redLUT);
    std::copy(image.green.begin(), image.green.end(), mRecord.greenLUT);
    std::copy(image.blue.begin(), image.blue.end(), mRecord.blueLUT);
}

short FormatHost::Estimate(HostImage const& image)
{
    BeginOperation();
    DescribeImage(image);
    short result = Call(kFormatSelectorEstimatePrepare);
    if (result == 0)
        result = Call(kFormatSelectorEstimateStart);
    return result;
}

int FormatHost::OpenDocument(std::string const& path, int flags)
{
    int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (descriptor >= 0 && descriptor < 3) {
        // The editor's descriptors never collide with the standard streams.
        int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
        ::close(descriptor);
        descriptor = moved;
    }
    if (descriptor >= 0) {
        mRecord.posixFileDescriptor = descriptor;
        mLastDescriptor = descriptor;
    }
    return descriptor;
}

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

FormatHost::Buffer* FormatHost::BufferHolding(std::uint8_t const* first, std::int64_t extent)
{
    for (auto& [id, buffer] : mBuffers) {
        std::uint8_t const* begin = buffer->bytes.data();
        std::uint8_t const* end = begin + buffer->bytes.size();
        if (first >= begin && first < end && extent <= end - first)
            return buffer.get();
    }
    return nullptr;
}

std::int64_t FormatHost::BuffersInUse() const
{
    std::int64_t used = 0;
    for (auto const& [id, buffer] : mBuffers)
        used += std::int64_t(buffer->bytes.size());
    return used;
}

// Moves the strip the record describes between the data buffer and the
// image: reading, from the buffer into the image; writing, the other way.
// The j-th interleaved plane of the data is host plane planeMap[j].
short FormatHost::MoveStrip()
{
    bool const reading = mSelector == kFormatSelectorReadContinue;
    if (!reading && mSelector != kFormatSelectorWriteContinue)
        return Fault("advance state outside ReadContinue and WriteContinue");
    Rect const rect = mRecord.theRect;
    if (rect.top < 0 || rect.left < 0 || rect.bottom > mImage.height || rect.right > mImage.width
        || rect.top >= rect.bottom || rect.left >= rect.right)
        return Fault("advance state with a rectangle outside the image");
    int const planes = mRecord.hiPlane - mRecord.loPlane + 1;
    if (mRecord.loPlane < 0 || planes < 1 || planes > 4)
        return Fault("advance state with planes the host does not have");
    for (int j = 0; j < planes; ++j) {
        if (mRecord.planeMap[j] < 0 || mRecord.planeMap[j] >= mImage.planes)
            return Fault("advance state with a plane map past the image's planes");
    }
    std::int64_t const rowBytes = mRecord.rowBytes;
    std::int64_t const colBytes = mRecord.colBytes;
    std::int64_t const planeBytes = mRecord.planeBytes;
    if (rowBytes < 0 || colBytes < 0 || planeBytes < 0)
        return Fault("advance state with a negative step");
    std::int64_t const extent = (rect.bottom - rect.top - 1) * rowBytes + (rect.right - rect.left - 1) * colBytes
        + (planes - 1) * planeBytes + 1;
    auto* data = static_cast<std::uint8_t*>(mRecord.data);
    Buffer* buffer = data != nullptr ? BufferHolding(data, extent) : nullptr;
    if (buffer == nullptr || !buffer->locked)
        return Fault("advance state with data outside the plug-in's locked buffers");

    int const width = rect.right - rect.left;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int j = 0; j < planes; ++j) {
            std::uint8_t* sample = &mImage.At(mRecord.planeMap[j], y, rect.left);
            std::uint8_t* pixel = data + (y - rect.top) * rowBytes + j * planeBytes;
            switch (reading ? colBytes : 0) {
            // The usual interleaved steps, spelled out so the copy is a
            // tight loop.
            case 1:
                CopyStrided<1>(sample, pixel, width);
                break;
            case 3:
                CopyStrided<3>(sample, pixel, width);
                break;
            case 4:
                CopyStrided<4>(sample, pixel, width);
                break;
            default:
                for (int x = 0; x < width; ++x, ++sample, pixel += colBytes) {
                    if (reading)
                        *sample = *pixel;
                    else
                        *pixel = *sample;
                }
            }
        }
    }
    return 0;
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
    if (host->mAllocations == host->mFailAllocationAt || size > host->mRefuseOver)
        return kMemFullErr;
    if (size < 0)
        return host->Fault("allocation of a negative size");
    if (host->BuffersInUse() + size > host->mBudget)
        return kMemFullErr;
    auto buffer = std::make_unique<Buffer>();
    buffer->bytes.assign(std::size_t(size), 0xCD);
    *bufferID = reinterpret_cast<BufferID>(buffer.get());
    host->mBuffers.emplace(*bufferID, std::move(buffer));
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
    if (host->mFailLocks)
        return nullptr;
    buffer->locked = true;
    return buffer->bytes.data();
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
    if (host->mBuffers.erase(bufferID) == 0)
        host->Fault("free of an unknown buffer");
}

std::int32_t FormatHost::BufferSpace()
{
    FormatHost* host = sCurrent;
    std::int64_t space = std::max<std::int64_t>(host->mBudget - host->BuffersInUse(), 0);
    return std::int32_t(std::min<std::int64_t>(space, INT32_MAX));
}

} // namespace testhost
