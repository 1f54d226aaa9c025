#include "host/electric_image/Reader.h"

#include "host/HostInterface.h"
#include "host/electric_image/CodecState.h"
#include "host/electric_image/FastFile.h"
#include "host/electric_image/FileFormat.h"
#include "host/electric_image/FrameChoice.h"
#include "host/electric_image/HostUtilities.h"
#include "host/electric_image/ShowError.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace ElectricImage {

namespace {

constexpr Fixed kResolution72 = 72 << 16;
constexpr std::int32_t kLargestSide = 32767;

bool ReadExactly(FastContext* file, void* destination, std::int64_t count)
{
    return FastReadSmall(file, count, destination) == 0;
}

float LoadFloat(std::uint8_t const* bytes)
{
    std::uint32_t bits = std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) | (std::uint32_t(bytes[2]) << 16)
        | (std::uint32_t(bytes[3]) << 24);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// 255 / (maximum - minimum) in single precision; when that difference
// overflows single precision it is taken in double, so a range spanning most
// of the float line still scales instead of collapsing to 0.
float ScaleOfRange(float minimum, float maximum)
{
    float difference = maximum - minimum;
    if (std::isinf(difference))
        return float(255.0 / (double(maximum) - double(minimum)));
    return 255.0f / difference;
}

// The scale a range block promises; 0 asks for a measuring pass.
float ScaleOfRangeBlock(float minimum, float maximum)
{
    float const infinity = std::numeric_limits<float>::infinity();
    if (minimum == infinity || maximum == infinity)
        return 0.0f;
    if (!(double(maximum - minimum) >= 0.000001))
        return 0.0f;
    return ScaleOfRange(minimum, maximum);
}

// The scale after measuring the frame's values.
float ScaleOfMeasuredRange(float minimum, float maximum)
{
    if (double(maximum - minimum) > 0.000001)
        return ScaleOfRange(minimum, maximum);
    return 1.0f;
}

std::uint8_t FloatToByte(float value, float minimum, float scale)
{
    if (std::isnan(value))
        return 0;
    if (std::isinf(value))
        return value > 0 ? 255 : 0;
    float x = value - minimum;
    x = x * scale;
    x = x + 0.5f;
    if (std::isnan(x))
        return 0;
    if (x > 255.0f)
        return 255;
    if (x < 0.0f)
        return 0;
    return std::uint8_t(x);
}

// The colour table: entries 0 to 255 go to the host's tables, later ones are
// read and dropped, and the table's unused positions are cleared.
short ReadColorTable(CodecState& state, std::uint32_t count)
{
    FormatRecord* record = state.record;
    std::uint8_t entry[kColorEntrySize];
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!ReadExactly(state.file, entry, kColorEntrySize))
            return kResultFileError;
        if (i < 256) {
            record->redLUT[i] = entry[0];
            record->greenLUT[i] = entry[1];
            record->blueLUT[i] = entry[2];
        }
    }
    for (std::uint32_t i = count; i < 256; ++i)
        record->redLUT[i] = record->greenLUT[i] = record->blueLUT[i] = 0;
    return 0;
}

// The image a frame gives the host: ReadStart describes it in the record and
// ReadContinue sizes its buffers and rows by it, whatever the record holds
// by then. Planes are 0 for pixel bits that have no host mode.
struct FrameImage {
    std::int32_t width;
    std::int32_t height;
    std::int16_t planes;
    std::int32_t rowBytes;
};

FrameImage ImageOf(FrameHeader const& frame)
{
    std::int16_t planes = 0;
    if (frame.frameType == kFrameTypeFloat) {
        planes = 1;
    } else {
        switch (PixelBits(frame)) {
        case 1:
        case 2:
        case 4:
        case 8:
            planes = 1;
            break;
        case 16:
        case 24:
            planes = 3;
            break;
        case 32:
            planes = 4;
            break;
        default:
            break;
        }
    }
    std::int32_t const width = std::int32_t(frame.right) - frame.left;
    return { width, std::int32_t(frame.bottom) - frame.top, planes, width * planes };
}

// Whether the file, from its position on, has bytes enough for the frame's
// rows packed as densely as the format allows. A header that promises more
// pixels than its file could ever hold is refused before the host takes
// memory for them; a file whose size cannot be measured is given the benefit
// of the doubt.
bool FileCanHoldRows(FastContext* file, FrameHeader const& frame, std::int32_t width, std::int32_t height)
{
    std::int64_t size = 0;
    if (FastGetFileSize(file, &size) != 0)
        return true;
    return size - FastGetPosition(file) >= SmallestRowData(frame, width, height);
}

// Everything ReadStart does once the file is open; answers the result.
short OpenFrame(CodecState& state)
{
    FormatRecord* record = state.record;
    FastContext* file = state.file;

    std::uint8_t fileBytes[kFileHeaderSize];
    if (!ReadExactly(file, fileBytes, kFileHeaderSize))
        return kResultFileError;
    state.fileHeader = DecodeFileHeader(fileBytes);
    std::uint32_t const frameCount = state.fileHeader.frameCount;
    if (state.fileHeader.version >= 256 || frameCount == 0)
        return kResultFileError;

    unsigned int chosen = 1;
    if (frameCount >= 2 && record->takeFirstFrame == 0 && state.alertsAllowed) {
        short answer = ChooseFrame(record, frameCount, &chosen);
        if (answer != 0)
            return answer;
    }
    if (chosen == 0 || chosen > frameCount)
        return kResultUnsupported;

    std::uint8_t frameBytes[kFrameHeaderSize];
    for (unsigned int frame = 1; frame < chosen; ++frame) {
        if (!ReadExactly(file, frameBytes, kFrameHeaderSize))
            return kResultFileError;
        FrameHeader skipped = DecodeFrameHeader(frameBytes);
        std::int64_t distance = kColorEntrySize * std::int64_t(skipped.colorTableCount) + skipped.dataLength;
        if (short moved = FastSetPosition(file, kFastMoveRelative, distance)) {
            Warn(state, kErrSkippingFrames);
            return moved;
        }
    }

    if (!ReadExactly(file, frameBytes, kFrameHeaderSize))
        return kResultFileError;
    FrameHeader const& frame = state.frameHeader = DecodeFrameHeader(frameBytes);
    if (frame.frameType > kFrameTypeFloat || frame.dataLength == 0 || (frame.alphaDepth != 0 && frame.depth != 24))
        return kResultFileError;
    if (frame.packing > kPackingRunLength) {
        Warn(state, kErrFramePacking);
        return kResultFileError;
    }
    if (frame.alphaDepth != 0 && frame.alphaDepth != 8) {
        Warn(state, kErrAlphaDepth);
        return kResultFileError;
    }
    FrameImage const image = ImageOf(frame);
    if (image.height < 1 || image.height > kLargestSide || image.width < 1 || image.width > kLargestSide)
        return kResultFileError;

    int const pixelBits = PixelBits(frame);
    if (frame.frameType == kFrameTypeFloat) {
        if (pixelBits == 16 || pixelBits == 24) {
            Warn(state, kErrBitDepth);
            return kResultFileError;
        }
        record->depth = 8;
        record->imageMode = kImageModeGrayScale;
        std::uint8_t range[kRangeBlockSize];
        if (!ReadExactly(file, range, kRangeBlockSize))
            return kResultFileError;
        state.floatMinimum = LoadFloat(range + 4);
        state.floatMaximum = LoadFloat(range + 8);
        state.floatScale = ScaleOfRangeBlock(state.floatMinimum, state.floatMaximum);
    } else {
        if (short failed = ReadColorTable(state, frame.colorTableCount))
            return failed;
        record->depth = 8;
        if (image.planes == 0) {
            Warn(state, kErrBitDepth);
            return kResultFileError;
        }
        record->imageMode = image.planes == 1 ? kImageModeIndexedColor : kImageModeRGBColor;
    }
    if (!FileCanHoldRows(file, frame, image.width, image.height))
        return kResultFileError;

    record->planes = image.planes;
    record->imageHeight = std::int16_t(image.height);
    record->imageWidth = std::int16_t(image.width);
    record->rowBytes = image.rowBytes;
    record->colBytes = record->planes;
    record->planeBytes = 1;
    record->imageHRes = kResolution72;
    record->imageVRes = kResolution72;
    record->data = nullptr;
    state.pendingCount = 0;
    return 0;
}

// Converters turn one row of the file into host bytes at `out`; the row
// buffer holds what needs converting first.
struct RowTarget {
    std::uint8_t* out;
    std::uint8_t* rowBuffer;
    std::int32_t width;
};

using Converter = short (*)(CodecState& state, RowTarget const& target);

// Packed colour-table indices, most significant bits first.
template<int Bits>
short ConvertIndexed(CodecState& state, RowTarget const& target)
{
    if (short failed = ReadRow(state, target.rowBuffer, target.width))
        return failed;
    constexpr int kPerByte = 8 / Bits;
    constexpr unsigned kMask = (1u << Bits) - 1;
    for (std::int32_t x = 0; x < target.width; ++x) {
        int shift = 8 - Bits * (x % kPerByte + 1);
        target.out[x] = std::uint8_t((target.rowBuffer[x / kPerByte] >> shift) & kMask);
    }
    return 0;
}

// Rows whose file bytes are already the host's: read in place.
short ConvertDirect(CodecState& state, RowTarget const& target)
{
    return ReadRow(state, target.out, target.width);
}

short ConvertRGB555(CodecState& state, RowTarget const& target)
{
    if (short failed = ReadRow(state, target.rowBuffer, target.width))
        return failed;
    auto widen = [](unsigned c) { return std::uint8_t((c << 3) | (c >> 2)); };
    std::uint8_t const* in = target.rowBuffer;
    std::uint8_t* out = target.out;
    for (std::int32_t x = 0; x < target.width; ++x, in += 2, out += 3) {
        unsigned v = unsigned(in[0]) | (unsigned(in[1]) << 8);
        out[0] = widen((v >> 10) & 31);
        out[1] = widen((v >> 5) & 31);
        out[2] = widen(v & 31);
    }
    return 0;
}

// Floating-point grey levels: the measuring pass widens the range, the
// converting pass scales into bytes.
short ConvertFloat(CodecState& state, RowTarget const& target)
{
    if (short failed = ReadRow(state, target.rowBuffer, target.width))
        return failed;
    std::uint8_t const* in = target.rowBuffer;
    if (state.twoPass) {
        for (std::int32_t x = 0; x < target.width; ++x) {
            float v = LoadFloat(in + 4 * x);
            if (std::isnan(v) || std::isinf(v))
                continue;
            state.floatMinimum = std::min(state.floatMinimum, v);
            state.floatMaximum = std::max(state.floatMaximum, v);
        }
        return 0;
    }
    for (std::int32_t x = 0; x < target.width; ++x)
        target.out[x] = FloatToByte(LoadFloat(in + 4 * x), state.floatMinimum, state.floatScale);
    return 0;
}

Converter ConverterFor(FrameHeader const& frame)
{
    bool const floating = frame.frameType == kFrameTypeFloat;
    switch (PixelBits(frame)) {
    case 1:
        return ConvertIndexed<1>;
    case 2:
        return ConvertIndexed<2>;
    case 4:
        return ConvertIndexed<4>;
    case 8:
        return ConvertDirect;
    case 16:
        return floating ? nullptr : ConvertRGB555;
    case 24:
        return floating ? nullptr : ConvertDirect;
    case 32:
        return floating ? ConvertFloat : ConvertDirect;
    default:
        return nullptr;
    }
}

// One pass over every row, strip by strip; answers the result.
short ReadPass(CodecState& state, Converter convert, std::uint8_t* strip, std::uint8_t* rowBuffer,
               std::int32_t stripRows)
{
    FormatRecord* record = state.record;
    FrameHeader const& frame = state.frameHeader;
    FrameImage const image = ImageOf(frame);
    std::int32_t const height = image.height;
    bool const argb = PixelBits(frame) == 32 && frame.frameType != kFrameTypeFloat;
    for (std::int32_t top = 0; top < height; top += stripRows) {
        std::int32_t bottom = std::min(top + stripRows, height);
        record->theRect.top = std::int16_t(top);
        record->theRect.bottom = std::int16_t(bottom);
        record->data = strip;
        std::uint8_t* out = strip;
        for (std::int32_t row = top; row < bottom; ++row) {
            if (record->abortProc != nullptr && record->abortProc())
                return kUserCanceledErr;
            if (record->progressProc != nullptr)
                record->progressProc(row, height);
            if (short failed = convert(state, { out, rowBuffer, image.width }))
                return failed;
            out += image.rowBytes;
        }
        if (argb) {
            // The file's alpha, red, green, blue go to host planes 3, 0, 1, 2.
            record->planeMap[0] = 3;
            record->planeMap[1] = 0;
            record->planeMap[2] = 1;
            record->planeMap[3] = 2;
        }
        if (!state.twoPass) {
            if (short answer = record->advanceState())
                return answer;
        }
    }
    return 0;
}

short ReadFrame(CodecState& state, std::uint8_t* strip, std::uint8_t* rowBuffer, std::int32_t stripRows)
{
    FormatRecord* record = state.record;
    FrameHeader const& frame = state.frameHeader;
    FrameImage const image = ImageOf(frame);
    record->planeBytes = 1;
    record->loPlane = 0;
    record->hiPlane = std::int16_t(image.planes - 1);
    record->colBytes = image.planes;
    record->theRect.left = 0;
    record->theRect.right = std::int16_t(image.width);

    std::int64_t dataStart = 0;
    state.twoPass = 0;
    if (frame.frameType == kFrameTypeFloat && state.floatScale == 0.0f) {
        state.twoPass = 1;
        state.floatMinimum = std::numeric_limits<float>::infinity();
        state.floatMaximum = -std::numeric_limits<float>::infinity();
        dataStart = FastGetPosition(state.file);
    }

    Converter convert = ConverterFor(frame);
    if (convert == nullptr) {
        Warn(state, kErrPlaneDepth);
        return kResultNoConverter;
    }
    if (short failed = ReadPass(state, convert, strip, rowBuffer, stripRows))
        return failed;
    if (!state.twoPass)
        return 0;

    state.twoPass = 0;
    state.floatScale = ScaleOfMeasuredRange(state.floatMinimum, state.floatMaximum);
    if (short moved = FastSetPosition(state.file, kFastMoveAbsolute, dataStart)) {
        Warn(state, kErrSeekingData);
        return moved;
    }
    // The second pass decodes the same packets again from the start.
    state.pendingCount = 0;
    return ReadPass(state, convert, strip, rowBuffer, stripRows);
}

short FailRow(CodecState& state)
{
    state.result = kResultFileError;
    return kResultFileError;
}

// Fills `count` units of U bytes at `out` with `unit`, exactly: the careful
// path at a row's end.
template<int U>
void FillUnits(std::uint8_t* out, std::uint8_t const* unit, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i, out += U)
        std::memcpy(out, unit, U);
}

// The decoder's fast path moves bytes sixteen at a time, with copies and
// stores of a fixed size that the compiler makes single vector moves:
//
//   literal   16-byte copies from the packet's units;
//   run       16-byte stores of a pattern holding the unit over and over,
//             one every kStride bytes, so every store starts at a unit.
//
// Either may run up to kSlack bytes past the packet, reading the file's
// buffer half and writing the row; the loop takes a packet this way only
// where those bytes exist and the next packets overwrite them.
constexpr std::int64_t kSlack = 16;

template<int U>
constexpr std::int64_t kStride = 16 - 16 % U;

// Sixteen bytes in a vector register: a pattern made in registers is stored
// straight from them, never through memory that a wider load would have to
// gather again.
using Bytes16 = std::uint64_t __attribute__((vector_size(16)));

// 16 bytes of `unit` repeated from its first byte.
template<int U>
Bytes16 MakePattern(std::uint8_t const* unit)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t u = 0;
        std::memcpy(&u, unit, U);
        if constexpr (U == 3) {
            // Bytes a, b, c: "abcabcab" then "cabcabca".
            return Bytes16 { u | u << 24 | u << 48, u >> 16 | u << 8 | u << 32 | u << 56 };
        } else {
            constexpr std::uint64_t kSpread = U == 1 ? 0x0101010101010101
                : U == 2                             ? 0x0001000100010001
                                                     : 0x0000000100000001;
            return Bytes16 { u * kSpread, u * kSpread };
        }
    } else {
        std::uint8_t bytes[16];
        for (int i = 0; i < 16; ++i)
            bytes[i] = unit[i % U];
        Bytes16 pattern;
        std::memcpy(&pattern, bytes, 16);
        return pattern;
    }
}

// The bytes of the file's current buffer half, consumed in place: the
// decoder works on this local view and hands the position back to the
// buffered layer when it needs a transfer or is done, so a packet costs a few
// register operations rather than calls. Ready() counts the bytes that may be
// read without a transfer; the last byte of a half is never among them, so
// the layer, not the decoder, moves on to the next half.
class InPlaceReader {
public:
    explicit InPlaceReader(FastContext* file)
        : mFile(file)
    {
        Refresh();
    }
    ~InPlaceReader() { Sync(); }

    std::uint8_t const* Cursor() const { return mIn; }
    std::int64_t Ready() const { return mReady - 1; }
    // Moves the cursor past `count` bytes read in place (count <= Ready()).
    void Skip(std::int64_t count)
    {
        mIn += count;
        mReady -= count;
    }

    // Copies `count` bytes to `out`; false when the file gives out.
    bool Take(void* out, std::int64_t count)
    {
        if (count < mReady) { // the half keeps at least one byte: no transfer due
            std::memcpy(out, mIn, std::size_t(count));
            Skip(count);
            return true;
        }
        Sync();
        bool const ok = FastReadSmall(mFile, count, out) == 0;
        Refresh();
        return ok;
    }

private:
    void Refresh()
    {
        mIn = mFile->pointer;
        mReady = mFile->active ? mFile->remaining : 0;
    }

    void Sync()
    {
        std::int64_t used = mIn - mFile->pointer;
        mFile->pointer += used;
        mFile->position += used;
        mFile->remaining -= used;
    }

    FastContext* mFile;
    std::uint8_t const* mIn;
    std::int64_t mReady;
};

// Decodes whole packets while each, with its slack, lies inside the row and
// inside the buffer half; answers the bytes produced. Stops before the first
// packet that does not, which the careful path then takes. The row's end and
// the half's end are tested once a packet, outside the copies and fills.
template<int U>
std::int64_t DecodeFast(InPlaceReader& reader, std::uint8_t* destination, std::int64_t produced,
                        std::int64_t rowSize, std::uint8_t (&unit)[U])
{
    // The largest packet: a control byte and 128 units.
    constexpr std::int64_t kLargestPacket = 1 + 128 * U;
    if (reader.Ready() < kLargestPacket + kSlack || rowSize - produced < kSlack)
        return produced;
    std::uint8_t const* in = reader.Cursor();
    // The last place a largest packet may start, and the end of the bytes a
    // packet and its slack may write.
    std::uint8_t const* const inLast = in + (reader.Ready() - kLargestPacket - kSlack);
    std::uint8_t* out = destination + produced;
    std::uint8_t* const outEnd = destination + rowSize - kSlack;
    std::uint8_t const* lastRun = nullptr;
    while (in <= inLast) {
        unsigned const control = in[0];
        if (control >= 128) {
            std::int64_t const bytes = std::int64_t(control - 127) * U;
            if (bytes > outEnd - out)
                break;
            // Most literals in a photograph are whole; most elsewhere fit
            // one move.
            if (bytes == 128 * U) {
                std::memcpy(out, in + 1, 128 * U);
            } else {
                std::memcpy(out, in + 1, 16);
                for (std::int64_t i = 16; i < bytes; i += 16)
                    std::memcpy(out + i, in + 1 + i, 16);
            }
            in += 1 + bytes;
            out += bytes;
        } else {
            std::int64_t const bytes = std::int64_t(control + 1) * U;
            if (bytes > outEnd - out)
                break;
            Bytes16 const pattern = MakePattern<U>(in + 1);
            std::memcpy(out, &pattern, 16);
            for (std::int64_t i = kStride<U>; i < bytes; i += kStride<U>)
                std::memcpy(out + i, &pattern, 16);
            lastRun = in + 1;
            in += 1 + U;
            out += bytes;
        }
    }
    // The last run's unit stays the pending unit, as when decoded with care.
    if (lastRun != nullptr)
        std::memcpy(unit, lastRun, U);
    reader.Skip(in - reader.Cursor());
    return out - destination;
}

// One row of run-length packets of U-byte units; a packet that runs past the
// row's end stays pending in the private record for the next row.
template<int U>
short DecodeUnits(CodecState& state, std::uint8_t* destination, std::int64_t rowSize)
{
    InPlaceReader reader(state.file);
    std::uint32_t pending = state.pendingCount;
    std::uint8_t unit[U];
    std::memcpy(unit, state.pendingUnit, U);
    std::int64_t produced = 0;
    bool ok = true;
    while (produced < rowSize) {
        if (pending == 0) {
            produced = DecodeFast<U>(reader, destination, produced, rowSize, unit);
            if (produced == rowSize)
                break;
        }
        // One packet with care: the one left over from the previous row, one
        // that reaches the row's end or one that crosses into the next half.
        bool literal;
        std::int64_t units;
        if (pending == 0) {
            std::uint8_t control;
            if (!(ok = reader.Take(&control, 1)))
                break;
            literal = control >= 128;
            if (literal) {
                units = control - 127;
            } else {
                if (!(ok = reader.Take(unit, U)))
                    break;
                units = control + 1;
            }
        } else {
            literal = pending >= 128;
            units = literal ? pending - 127 : pending;
        }
        pending = 0;

        std::int64_t const room = rowSize - produced;
        if (literal) {
            std::int64_t bytes = units * U;
            std::int64_t taken = std::min(bytes, room);
            if (!(ok = reader.Take(destination + produced, taken)))
                break;
            produced += taken;
            if (bytes > taken)
                pending = std::uint32_t((bytes - taken) / U + 127);
        } else {
            std::int64_t taken = std::min(units, room / U);
            FillUnits<U>(destination + produced, unit, taken);
            produced += taken * U;
            if (units > taken)
                pending = std::uint32_t(units - taken);
        }
    }
    state.pendingCount = pending;
    std::memcpy(state.pendingUnit, unit, U);
    return ok ? 0 : FailRow(state);
}

} // namespace

void ReadStart(CodecState& state)
{
    EndOperation(state);
    FormatRecord* record = state.record;
    if (!WarnHostBufferProcsAvailable(record->bufferProcs) || !WarnHostAdvanceStateAvailable(record->advanceState)) {
        state.result = kResultHostLacks;
        return;
    }
    StartWithFile(state, kFastModeRead, kStageReadOpen, OpenFrame);
}

void ReadContinue(CodecState& state)
{
    FormatRecord* record = state.record;
    // Only a read that ReadStart opened and no Continue has read yet; the
    // frame it opened sizes everything, and the record is told that image
    // again, whatever a selector since may have left there.
    if (state.stage != kStageReadOpen || state.file == nullptr) {
        state.result = kResultFileError;
        return;
    }
    state.stage = kStageReadDone;
    FrameImage const image = ImageOf(state.frameHeader);
    record->imageWidth = std::int16_t(image.width);
    record->imageHeight = std::int16_t(image.height);
    record->planes = image.planes;
    record->rowBytes = image.rowBytes;
    BufferProcs const* procs = record->bufferProcs;
    std::int32_t const rowBytes = image.rowBytes;

    std::int32_t stripRows = 0;
    BufferID strip = nullptr;
    short allocated = HostAllocateStripBuffer(procs, rowBytes, 1, image.height, 1, &stripRows, &strip);
    if (allocated != 0 || strip == nullptr || stripRows < 1) {
        if (strip != nullptr)
            HostFreeBuffer(procs, strip);
        state.result = kMemFullErr;
        return;
    }
    std::int32_t const rowBufferSize = (state.frameHeader.frameType == kFrameTypeFloat ? 5 : 2) * rowBytes;
    BufferID rowBuffer = nullptr;
    if (HostAllocateBuffer(procs, rowBufferSize, &rowBuffer) != 0 || rowBuffer == nullptr) {
        HostFreeBuffer(procs, strip);
        state.result = kMemFullErr;
        return;
    }

    auto* stripAddress = static_cast<std::uint8_t*>(HostLockBuffer(procs, strip, true));
    auto* rowAddress = static_cast<std::uint8_t*>(HostLockBuffer(procs, rowBuffer, true));
    if (stripAddress == nullptr || rowAddress == nullptr)
        state.result = kMemFullErr;
    else if (short failed = ReadFrame(state, stripAddress, rowAddress, stripRows))
        state.result = failed;

    HostFreeBuffer(procs, strip);
    HostFreeBuffer(procs, rowBuffer);
    record->data = nullptr;
    record->theRect = Rect {};
}

// Ends whatever is open; a write ended here loses its header rewrite and is
// refused.
void ReadFinish(CodecState& state)
{
    if (IsWriting(state))
        state.result = kResultUnsupported;
    EndOperation(state);
    state.record->data = nullptr;
}

short ReadRow(CodecState& state, std::uint8_t* destination, std::int32_t width)
{
    FrameHeader const& frame = state.frameHeader;
    RowLayout const layout = RowLayoutFor(PixelBits(frame), width);
    if (frame.packing == kPackingRaw)
        return ReadExactly(state.file, destination, layout.rowSize) ? 0 : FailRow(state);
    switch (layout.unit) {
    case 1:
        return DecodeUnits<1>(state, destination, layout.rowSize);
    case 2:
        return DecodeUnits<2>(state, destination, layout.rowSize);
    case 3:
        return DecodeUnits<3>(state, destination, layout.rowSize);
    default:
        return DecodeUnits<4>(state, destination, layout.rowSize);
    }
}

} // namespace ElectricImage
