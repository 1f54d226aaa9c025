#include "host/electric_image/Writer.h"

#include "host/HostInterface.h"
#include "host/electric_image/CodecState.h"
#include "host/electric_image/FastFile.h"
#include "host/electric_image/FileFormat.h"
#include "host/electric_image/HostUtilities.h"
#include "host/electric_image/ShowError.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

namespace ElectricImage {

namespace {

constexpr std::uint16_t kWrittenVersion = 5;
// The file header and the one frame header before the colour table.
constexpr std::int64_t kHeadersSize = kFileHeaderSize + kFrameHeaderSize;

struct Failure {
    short code;
    char const* key;
};

// Writes `count` bytes, answering the write's code; on failure shows `key`.
short Put(CodecState& state, std::int64_t count, void const* bytes, char const* key)
{
    short written = FastWriteSmall(state.file, count, bytes);
    if (written != 0)
        Warn(state, key);
    return written;
}

// The frame the host's image becomes; false for an image this writer
// cannot store.
bool DescribeFrame(FormatRecord const* record, FrameHeader& frame)
{
    if (record->depth != 8)
        return false;
    frame = FrameHeader {};
    switch (record->imageMode) {
    case kImageModeGrayScale:
    case kImageModeIndexedColor:
        frame.depth = 8;
        frame.frameType = kFrameTypeColorMapped;
        frame.colorTableCount = 256;
        break;
    case kImageModeRGBColor:
        frame.depth = 24;
        frame.frameType = kFrameTypeTrueColor;
        frame.alphaDepth = record->planes > 3 ? 8 : 0;
        frame.colorTableCount = 1;
        break;
    default:
        return false;
    }
    frame.height = record->imageHeight;
    frame.width = record->imageWidth;
    frame.bottom = record->imageHeight;
    frame.right = record->imageWidth;
    frame.packing = kPackingRunLength;
    std::int64_t provisional = std::int64_t(PixelBits(frame) / 8) * record->imageWidth * record->imageHeight;
    frame.dataLength = std::uint32_t(std::max<std::int64_t>(provisional, 0));
    return true;
}

short WriteHeaders(CodecState& state, char const* fileKey, char const* frameKey)
{
    std::uint8_t fileBytes[kFileHeaderSize];
    EncodeFileHeader(state.fileHeader, fileBytes);
    if (short failed = Put(state, kFileHeaderSize, fileBytes, fileKey))
        return failed;
    std::uint8_t frameBytes[kFrameHeaderSize];
    EncodeFrameHeader(state.frameHeader, frameBytes);
    return Put(state, kFrameHeaderSize, frameBytes, frameKey);
}

// Grey images carry the grey ramp as their table, so readers that take
// every colour-mapped frame through its table see the same greys.
short WriteColorTable(CodecState& state)
{
    FormatRecord const* record = state.record;
    bool const grey = record->imageMode == kImageModeGrayScale;
    std::uint8_t table[256 * kColorEntrySize];
    int const count = state.frameHeader.colorTableCount;
    for (int i = 0; i < count; ++i) {
        table[3 * i] = grey ? std::uint8_t(i) : record->redLUT[i];
        table[3 * i + 1] = grey ? std::uint8_t(i) : record->greenLUT[i];
        table[3 * i + 2] = grey ? std::uint8_t(i) : record->blueLUT[i];
    }
    return Put(state, std::int64_t(count) * kColorEntrySize, table, kErrWritingLUT);
}

// Everything WriteStart does once the file is open; answers the result and
// keeps nothing on failure.
short BeginFile(CodecState& state)
{
    FormatRecord* record = state.record;
    if (short failed = WriteHeaders(state, kErrWritingHeader, kErrWritingFrame))
        return failed;
    if (short failed = WriteColorTable(state))
        return failed;

    int const unitBytes = PixelBits(state.frameHeader) / 8;
    std::int32_t const width = record->imageWidth;
    PISetRect(&record->theRect, 0, 0, std::int16_t(width), 1);
    record->loPlane = 0;
    record->hiPlane = std::int16_t(unitBytes - 1);
    record->colBytes = std::int16_t(unitBytes);
    record->planeBytes = 1;

    std::int32_t const bufferSize = (record->depth * width + 7) & ~7;
    record->rowBytes = (record->depth * width + 7) / 8;
    short allocated = HostAllocateBuffer(record->bufferProcs, bufferSize, &state.writeBuffer);
    if (allocated != 0 || state.writeBuffer == nullptr) {
        ReleaseRowBuffer(state);
        return allocated != 0 ? allocated : kMemFullErr;
    }
    state.writeBufferAddress = HostLockBuffer(record->bufferProcs, state.writeBuffer, true);
    if (state.writeBufferAddress == nullptr) {
        ReleaseRowBuffer(state);
        return kMemFullErr;
    }
    record->data = state.writeBufferAddress;
    return 0;
}

// The file's current buffer half, written in place: the encoder lays
// packets down through a local pointer while the half has room for the
// largest packet, and goes through the buffered layer, which writes the half
// out, only when it has not. The half never fills up in place, so the layer
// is the one that moves on to the next half.
class InPlaceWriter {
public:
    explicit InPlaceWriter(CodecState& state)
        : mState(state)
    {
        Refresh();
    }
    ~InPlaceWriter() { Sync(); }

    // Whether `count` more bytes go straight into the half.
    bool Fits(std::int64_t count) const { return count < mRoom; }
    std::uint8_t* Cursor() { return mOut; }
    void Advance(std::uint8_t* to)
    {
        mRoom -= to - mOut;
        mOut = to;
    }

    // Through the buffered layer, with the message for a failure.
    short Put(std::int64_t count, void const* bytes, char const* key)
    {
        Sync();
        short const written = ElectricImage::Put(mState, count, bytes, key);
        Refresh();
        return written;
    }

private:
    void Refresh()
    {
        FastContext const* file = mState.file;
        mOut = file->pointer;
        mRoom = file->active && file->error == 0 ? file->remaining : 0;
    }

    void Sync()
    {
        FastContext* file = mState.file;
        std::int64_t used = mOut - file->pointer;
        file->pointer += used;
        file->position += used;
        file->remaining -= used;
    }

    CodecState& mState;
    std::uint8_t* mOut;
    std::int64_t mRoom;
};

// Eight bytes from `at`, in the processor's order.
inline std::uint64_t Load8(std::uint8_t const* at)
{
    std::uint64_t value;
    std::memcpy(&value, at, 8);
    return value;
}

// Units of U bytes compared as they stand.
template<int U>
bool SameUnit(std::uint8_t const* a, std::uint8_t const* b)
{
    if constexpr (U == 1 || U == 2 || U == 4) {
        using Word = std::conditional_t<U == 1, std::uint8_t, std::conditional_t<U == 2, std::uint16_t, std::uint32_t>>;
        Word x, y;
        std::memcpy(&x, a, U);
        std::memcpy(&y, b, U);
        return x == y;
    } else {
        std::uint16_t x, y;
        std::memcpy(&x, a, 2);
        std::memcpy(&y, b, 2);
        return x == y && a[2] == b[2];
    }
}

// How many units, from `pos`, equal the unit at `pos` (up to the row's end);
// the units at pos and pos + U are known to be equal. Short runs are
// counted a unit at a time; past a few units, eight bytes are compared at a
// time, a byte that differs from the byte U before it ending the run at its
// unit.
template<int U>
std::int64_t RunUnits(std::uint8_t const* row, std::int64_t pos, std::int64_t rowSize)
{
    constexpr std::int64_t kShort = 4;
    std::int64_t units = 2;
    for (; units < kShort; ++units)
        if (pos + units * U >= rowSize || !SameUnit<U>(row + pos + units * U, row + pos))
            return units;
    std::int64_t at = pos + kShort * U;
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + 8 <= rowSize; at += 8) {
            if (std::uint64_t const x = Load8(row + at) ^ Load8(row + at - U)) {
                at += std::countr_zero(x) / 8;
                return std::int64_t(std::uint64_t(at - pos) / U);
            }
        }
    }
    for (; at < rowSize; ++at)
        if (row[at] != row[at - U])
            break;
    return std::int64_t(std::uint64_t(at - pos) / U);
}

// How many units the literal that starts at `pos` takes: up to the first
// later unit equal to the unit after it, or to the row's end. Eight bytes
// against the eight U further on give, for units of 1, 2 and 4 bytes, a lane
// of zero where two neighbours match (the lowest lane the zero test finds is
// exact), and for units of 3 bytes two units' comparisons.
template<int U>
std::int64_t LiteralUnits(std::uint8_t const* row, std::int64_t pos, std::int64_t rowSize)
{
    std::int64_t units = 1;
    std::int64_t at = pos + U;
    if constexpr (U != 3 && std::endian::native == std::endian::little) {
        constexpr int kBits = 8 * U;
        constexpr std::uint64_t kOnes = U == 1 ? 0x0101010101010101 : U == 2 ? 0x0001000100010001 : 0x0000000100000001;
        constexpr std::uint64_t kHigh = kOnes << (kBits - 1);
        for (; at + U + 8 <= rowSize; at += 8, units += 8 / U) {
            std::uint64_t const x = Load8(row + at) ^ Load8(row + at + U);
            if (std::uint64_t const zero = (x - kOnes) & ~x & kHigh)
                return units + std::countr_zero(zero) / kBits;
        }
    } else if constexpr (std::endian::native == std::endian::little) {
        // Two units a load: bytes 0 to 2 and 3 to 5 of the difference.
        for (; at + U + 8 <= rowSize; at += 2 * U, units += 2) {
            std::uint64_t const x = Load8(row + at) ^ Load8(row + at + U);
            if ((x & 0xFFFFFF) == 0)
                return units;
            if ((x & 0xFFFFFF000000) == 0)
                return units + 1;
        }
    }
    for (; at + U < rowSize; at += U, ++units)
        if (SameUnit<U>(row + at, row + at + U))
            return units;
    return units + (at < rowSize ? 1 : 0);
}

// Emits one row as run and literal packets that end exactly at the row's end.
template<int U>
short EncodeUnits(CodecState& state, std::uint8_t const* row, std::int64_t rowSize)
{
    // The largest packet, a control byte and 128 units, with the 16 bytes a
    // fixed-size copy may run past a literal.
    constexpr std::int64_t kLargestPacket = 1 + 128 * U + 16;
    InPlaceWriter writer(state);
    std::int64_t pos = 0;
    while (pos < rowSize) {
        if (rowSize - pos > U && SameUnit<U>(row + pos, row + pos + U)) {
            std::int64_t const units = RunUnits<U>(row, pos, rowSize);
            for (std::int64_t left = units; left > 0;) {
                auto const control = std::uint8_t(std::min<std::int64_t>(left, 128) - 1);
                left -= control + 1;
                if (writer.Fits(1 + U)) {
                    std::uint8_t* out = writer.Cursor();
                    out[0] = control;
                    std::memcpy(out + 1, row + pos, U);
                    writer.Advance(out + 1 + U);
                    continue;
                }
                if (short failed = writer.Put(1, &control, kErrWritingRunLength))
                    return failed;
                if (short failed = writer.Put(U, row + pos, kErrWritingRunValue))
                    return failed;
            }
            pos += units * U;
            continue;
        }
        // A literal runs on while each unit differs from the one after it; the
        // row's last unit has none after it and always joins.
        for (std::int64_t left = LiteralUnits<U>(row, pos, rowSize); left > 0;) {
            std::int64_t const units = std::min<std::int64_t>(left, 128);
            std::int64_t const bytes = units * U;
            auto const control = std::uint8_t(units + 127);
            if (writer.Fits(kLargestPacket)) {
                std::uint8_t* out = writer.Cursor();
                out[0] = control;
                if (pos + bytes + 16 <= rowSize) {
                    std::memcpy(out + 1, row + pos, 16);
                    for (std::int64_t i = 16; i < bytes; i += 16)
                        std::memcpy(out + 1 + i, row + pos + i, 16);
                } else {
                    std::memcpy(out + 1, row + pos, std::size_t(bytes));
                }
                writer.Advance(out + 1 + bytes);
            } else {
                if (short failed = writer.Put(1, &control, kErrWritingLiteralLength))
                    return failed;
                if (short failed = writer.Put(bytes, row + pos, kErrWritingLiteralValue))
                    return failed;
            }
            pos += bytes;
            left -= units;
        }
    }
    return 0;
}

// Pixels arrive as red, green, blue, alpha and are stored alpha first: each
// pixel's word turns by a byte.
void AlphaFirst(std::uint8_t* row, std::int64_t rowSize)
{
    for (std::int64_t i = 0; i + 4 <= rowSize; i += 4) {
        if constexpr (std::endian::native == std::endian::little) {
            std::uint32_t pixel;
            std::memcpy(&pixel, row + i, 4);
            pixel = std::rotl(pixel, 8);
            std::memcpy(row + i, &pixel, 4);
        } else {
            std::uint8_t alpha = row[i + 3];
            row[i + 3] = row[i + 2];
            row[i + 2] = row[i + 1];
            row[i + 1] = row[i];
            row[i] = alpha;
        }
    }
}

short WriteRows(CodecState& state)
{
    FormatRecord* record = state.record;
    auto* row = static_cast<std::uint8_t*>(state.writeBufferAddress);
    // The image WriteStart opened and sized the row buffer for.
    std::int32_t const height = state.frameHeader.height;
    int const pixelBits = PixelBits(state.frameHeader);
    RowLayout const layout = RowLayoutFor(pixelBits, state.frameHeader.width);
    for (std::int32_t r = 0; r < height; ++r) {
        if (record->abortProc != nullptr && record->abortProc())
            return kUserCanceledErr;
        if (record->progressProc != nullptr)
            record->progressProc(r, height);
        record->theRect.top = std::int16_t(r);
        record->theRect.bottom = std::int16_t(r + 1);
        if (short answer = record->advanceState())
            return answer;
        if (pixelBits >= 8 && (layout.unit < 1 || layout.unit > 4)) {
            Warn(state, kErrPixelLength);
            return kResultPixelLength;
        }
        if (layout.unit == 4)
            AlphaFirst(row, layout.rowSize);
        if (state.frameHeader.packing == kPackingRunLength) {
            if (short failed = EncodeRow(state, row, layout.rowSize, layout.unit))
                return failed;
        } else if (short failed = Put(state, layout.rowSize, row, kErrWritingRow)) {
            return failed;
        }
    }
    return 0;
}

// The headers again, now with the data length the rows really took.
Failure RewriteHeaders(CodecState& state)
{
    FastContext* file = state.file;
    std::int64_t const size = FastGetPosition(file);
    if (short moved = FastSetPosition(file, kFastMoveAbsolute, 0))
        return { moved, kErrSeekingHeader };
    std::int64_t const length = size - kColorEntrySize * std::int64_t(state.frameHeader.colorTableCount) - kHeadersSize;
    if (length < 0 || length > std::int64_t(std::numeric_limits<std::uint32_t>::max()))
        return { kResultFileError, kErrRewritingFrame };
    state.frameHeader.dataLength = std::uint32_t(length);
    std::uint8_t fileBytes[kFileHeaderSize];
    EncodeFileHeader(state.fileHeader, fileBytes);
    if (short failed = FastWrite(file, kFileHeaderSize, fileBytes))
        return { failed, kErrRewritingHeader };
    std::uint8_t frameBytes[kFrameHeaderSize];
    EncodeFrameHeader(state.frameHeader, frameBytes);
    if (short failed = FastWrite(file, kFrameHeaderSize, frameBytes))
        return { failed, kErrRewritingFrame };
    return { 0, nullptr };
}

} // namespace

short EncodeRow(CodecState& state, std::uint8_t const* row, std::int64_t rowSize, int unit)
{
    switch (unit) {
    case 1:
        return EncodeUnits<1>(state, row, rowSize);
    case 2:
        return EncodeUnits<2>(state, row, rowSize);
    case 3:
        return EncodeUnits<3>(state, row, rowSize);
    default:
        return EncodeUnits<4>(state, row, rowSize);
    }
}

void WriteStart(CodecState& state)
{
    EndOperation(state);
    if (!DescribeFrame(state.record, state.frameHeader)) {
        state.result = kResultUnsupported;
        return;
    }
    state.fileHeader = { kWrittenVersion, 1 };
    StartWithFile(state, kFastModeWrite, kStageWriteOpen, BeginFile);
}

void WriteContinue(CodecState& state)
{
    FormatRecord* record = state.record;
    // Only a write that WriteStart opened and no Continue has written yet.
    if (state.stage != kStageWriteOpen || state.writeBuffer == nullptr || state.file == nullptr) {
        state.result = kMemFullErr;
        return;
    }
    state.stage = kStageWriteDone;
    if (short failed = WriteRows(state))
        state.result = failed;
    ReleaseRowBuffer(state);
    record->data = nullptr;
    record->theRect = Rect {};
}

void WriteFinish(CodecState& state)
{
    // A read is ended here, but refused: it has no headers to write.
    if (!IsWriting(state)) {
        if (IsReading(state))
            state.result = kResultUnsupported;
        EndOperation(state);
        return;
    }
    ReleaseRowBuffer(state);
    if (state.file == nullptr)
        return;
    Failure failure { 0, nullptr };
    if (state.frameHeader.packing == kPackingRunLength)
        failure = RewriteHeaders(state);
    short closed = FastClose(state.file);
    state.file = nullptr;
    state.stage = kStageNone;
    if (failure.code == 0 && closed != 0)
        failure = { kResultFileError, kErrRewritingHeader };
    if (failure.code != 0) {
        state.result = failure.code;
        Warn(state, failure.key);
    }
}

} // namespace ElectricImage
