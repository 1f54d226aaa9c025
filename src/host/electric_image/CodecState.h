#pragma once

#include "host/HostInterface.h"
#include "host/electric_image/FastFile.h"
#include "host/electric_image/FileFormat.h"

#include <cstdint>

namespace ElectricImage {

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
    FastContext* file;         // the open file, or null
    // The run-length decoder's packet still pending at the end of a row: a
    // run of pendingCount units of pendingUnit (1 to 127), or a literal of
    // pendingCount - 127 units (128 and above).
    std::uint32_t pendingCount;
    std::uint8_t pendingUnit[4];
};

constexpr std::size_t kCodecStateSize = 112;
static_assert(sizeof(CodecState) == kCodecStateSize);

// ReadStart and WriteStart: alerts may show unless the host plays silently;
// then the host's file is opened and `begin` runs. A failure after the open
// closes the file again, so nothing of the operation is left behind; a
// Start that follows another without its Finish closes the file the first
// left open.
template<typename Begin>
void StartWithFile(CodecState& state, short mode, Begin begin)
{
    PIDescriptorParameters const* parameters = state.record->descriptorParameters;
    state.alertsAllowed = !(parameters != nullptr && parameters->playInfo == kPlayDialogSilent);
    if (state.file != nullptr)
        FastClose(state.file);
    state.file = FastOpen(state.record, mode);
    if (state.file == nullptr) {
        state.result = kResultFileError;
        return;
    }
    if (short failed = begin(state)) {
        state.result = failed;
        FastClose(state.file);
        state.file = nullptr;
    }
}

} // namespace ElectricImage
