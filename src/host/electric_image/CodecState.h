#pragma once

#include "host/HostInterface.h"
#include "host/electric_image/FastFile.h"
#include "host/electric_image/FileFormat.h"
#include "host/electric_image/HostUtilities.h"

#include <cstddef>
#include <cstdint>

namespace ElectricImage {

// Where the operation on the record stands. A read is opened by ReadStart and
// done once ReadContinue has run; a write likewise. Continue and Finish check
// it, so a selector out of its sequence (a ReadContinue after a WriteStart, a
// second Continue) is refused instead of working on what another selector
// left in the record.
enum Stage : std::uint8_t {
    kStageNone,
    kStageReadOpen,
    kStageReadDone,
    kStageWriteOpen,
    kStageWriteDone,
};

// The codec's private record. It lives in a 112-byte memory-manager handle
// that the host keeps in its data word between the calls of an operation;
// the codec makes it, zero-filled, on the first call that finds the word
// null, and never releases it.
struct CodecState {
    short result;          // code of the current call, handed to the host on return
    FormatRecord* record;  // the host's record of the current call
    FileHeader fileHeader; // as read, or as to be written
    FrameHeader frameHeader;
    float floatMinimum; // range of a floating-point frame
    float floatMaximum;
    float floatScale;          // range to 0..255; 0 while unknown
    std::uint8_t twoPass;      // set while the measuring pass over a float frame runs
    BufferID writeBuffer;      // the writer's row buffer, or null
    void* writeBufferAddress;  // its locked address, or null
    std::uint8_t alertsAllowed;
    std::uint8_t stage;        // a Stage; kept in the padding the layout leaves here
    FastContext* file;         // the open file, or null
    // The run-length decoder's packet still pending at the end of a row: a
    // run of pendingCount units of pendingUnit (1 to 127), or a literal of
    // pendingCount - 127 units (128 and above).
    std::uint32_t pendingCount;
    std::uint8_t pendingUnit[4];
};

constexpr std::size_t kCodecStateSize = 112;
static_assert(sizeof(CodecState) == kCodecStateSize);
static_assert(offsetof(CodecState, stage) < offsetof(CodecState, file));

inline bool IsReading(CodecState const& state)
{
    return state.stage == kStageReadOpen || state.stage == kStageReadDone;
}

inline bool IsWriting(CodecState const& state)
{
    return state.stage == kStageWriteOpen || state.stage == kStageWriteDone;
}

// The writer's row buffer goes back to the host.
inline void ReleaseRowBuffer(CodecState& state)
{
    if (state.writeBuffer != nullptr)
        HostFreeBuffer(state.record->bufferProcs, state.writeBuffer);
    state.writeBuffer = nullptr;
    state.writeBufferAddress = nullptr;
}

// Ends whatever operation is open: the file is closed unwritten and the row
// buffer released.
inline void EndOperation(CodecState& state)
{
    if (state.file != nullptr)
        FastClose(state.file);
    state.file = nullptr;
    ReleaseRowBuffer(state);
    state.stage = kStageNone;
}

// ReadStart and WriteStart: alerts may show unless the host plays silently;
// then the host's file is opened and `begin` runs, and on success the
// operation stands at `opened`. A failure after the open closes the file
// again, so nothing of the operation is left behind; a Start that follows
// another without its Finish ends the operation the first left open.
template<typename Begin>
void StartWithFile(CodecState& state, short mode, Stage opened, Begin begin)
{
    PIDescriptorParameters const* parameters = state.record->descriptorParameters;
    state.alertsAllowed = !(parameters != nullptr && parameters->playInfo == kPlayDialogSilent);
    state.file = FastOpen(state.record, mode);
    if (state.file == nullptr) {
        state.result = kResultFileError;
        return;
    }
    if (short failed = begin(state)) {
        state.result = failed;
        EndOperation(state);
        return;
    }
    state.stage = opened;
}

} // namespace ElectricImage
