#pragma once

// The buffered file layer over the descriptor the host opened for a format
// plug-in.
//
// One 256 KiB buffer per open file, used as two halves of 128 KiB:
//
//   reading:  [ half A: being consumed ][ half B: the next 128 KiB, loaded ]
//             when A runs out it is refilled with the 128 KiB after B, and B
//             becomes current; the descriptor always stands after the data
//             of both halves.
//   writing:  [ half A: bytes collecting ][ half B: idle ]
//             when A is full it is written out and collection goes on in B.
//
// Each half also knows how many of its bytes came from the file, so a read
// past the end of the file fails instead of handing over what the half held
// before; the buffer starts out zero-filled. Results are 16-bit codes, 0 for
// success. An error, once recorded, stays for the life of the context and
// stops every further transfer.

#include <cstdint>
#include <cstring>

struct FormatRecord;

namespace ElectricImage {

// Codes the layer records and returns.
constexpr short kFastWriteError = -30501; // a transfer to or from the file failed
constexpr short kFastSeekError = -1;      // the operating system refused a seek
constexpr short kFastEndOfFile = -39;     // a move or a read went beyond the file's data

constexpr std::int64_t kFastHalfSize = 0x20000;
constexpr std::int64_t kFastBufferSize = 2 * kFastHalfSize;

struct FastHalf {
    std::int64_t descriptor;
    std::uint8_t* buffer;
    std::int64_t valid; // bytes of this half that hold file data (reading)
};

struct FastContext {
    short error;
    std::int64_t descriptor;
    short mode; // 0 reading, 1 writing
    std::uint8_t active;
    std::int64_t startOffset; // writing: first byte of the current half not yet on disk
    std::int64_t remaining;   // bytes left to read in the current half, or room to write
    std::int64_t position;    // logical position in the file
    std::int64_t halfSize;
    short currentHalfIndex;
    FastHalf* currentHalf;
    std::int64_t halfStart; // file position of the current half's first byte
    std::uint8_t* pointer;
    FastHalf halves[2];
};

constexpr short kFastModeRead = 0;
constexpr short kFastModeWrite = 1;
constexpr short kFastMoveRelative = 1;
constexpr short kFastMoveAbsolute = 0;

// Opens the record's descriptor when the host offers descriptor input and
// output and the plug-in asked for it; null otherwise.
FastContext* FastOpen(FormatRecord* record, short mode);
// A new context over `descriptor` (rewound to 0), or null without memory.
FastContext* FastOpenByRefNum(std::int64_t descriptor, short mode);
// Writes out what is pending, frees the context and answers the recorded
// error (0 when every byte reached the file). Null is ignored.
short FastClose(FastContext* context);
// Writing: writes out what is pending and goes on in the other half.
void FastFlush(FastContext* context);
// Copies up to *count bytes; *count becomes what was delivered. Answers 0
// when all were delivered, otherwise the recorded error, or kFastEndOfFile
// when the file's data ran out.
short FastRead(FastContext* context, std::int64_t* count, void* destination);
short FastWrite(FastContext* context, std::int64_t count, void const* source);
std::int64_t FastGetPosition(FastContext const* context);
// Mode kFastMoveRelative moves by `offset` from the position and may not pass
// the end of the file; any other mode moves to `offset`.
short FastSetPosition(FastContext* context, short mode, std::int64_t offset);
short FastGetFileSize(FastContext* context, std::int64_t* size);

// Unbuffered calls on a bare descriptor.
short PISetFPos(std::int32_t descriptor, short whence, std::int64_t offset);
// PIRead and PIWrite answer 0 only when all *count bytes moved; after a
// short read *count is the number that did.
short PIRead(std::int32_t descriptor, std::int64_t* count, void* buffer);
short PIWrite(std::int32_t descriptor, std::int64_t* count, void const* buffer);

// Small reads and writes, the run-length coder's common case, served straight
// from the buffer without a call; anything else goes through FastRead and
// FastWrite.
inline short FastReadSmall(FastContext* context, std::int64_t count, void* destination)
{
    if (context->active && context->remaining > count) {
        std::memcpy(destination, context->pointer, std::size_t(count));
        context->pointer += count;
        context->position += count;
        context->remaining -= count;
        return 0;
    }
    std::int64_t wanted = count;
    return FastRead(context, &wanted, destination);
}

inline short FastWriteSmall(FastContext* context, std::int64_t count, void const* source)
{
    if (context->active && context->error == 0 && context->remaining > count) {
        std::memcpy(context->pointer, source, std::size_t(count));
        context->pointer += count;
        context->position += count;
        context->remaining -= count;
        return 0;
    }
    return FastWrite(context, count, source);
}

} // namespace ElectricImage
