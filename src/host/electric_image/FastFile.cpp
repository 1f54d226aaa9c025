/*
 * Moves bytes between callers and the host's descriptor through a context of two half buffers.
 * Reads and writes copy at the context's pointer and keep pointer, position and remaining in step;
 * when remaining reaches 0, CycleHalf makes the system transfer and turns to the other half. A
 * seek while writing first sends out the pending bytes, while a read seek reuses the loaded halves
 * where it can. Transfer errors are kept in the context, so a failure may surface only in a later
 * call or in FastClose.
 */
#include "host/electric_image/FastFile.h"

#include "host/HostInterface.h"
#include "plat/fs/Posix.h"

#include <unistd.h>

#include <algorithm>
#include <new>

namespace ElectricImage {

namespace {

// The bytes read before the end of the file, or -1 when a read failed.
std::int64_t ReadFully(int descriptor, std::uint8_t* buffer, std::int64_t count)
{
    return plat::fs::posix::readFully(descriptor, buffer, std::size_t(count));
}

// Whether all `count` bytes were written; partial writes are carried on.
bool WriteFully(int descriptor, std::uint8_t const* buffer, std::int64_t count)
{
    return plat::fs::posix::writeFully(descriptor, buffer, std::size_t(count)) == count;
}

int Descriptor(FastContext const* context)
{
    return int(context->descriptor);
}

// Offset of `position` within its half on the half-size grid.
std::int64_t OffsetInHalf(FastContext const* context, std::int64_t position)
{
    return position % context->halfSize;
}

// The new half is taken to begin at the current position, so position must already stand on the
// boundary when this runs. When reading, the half's loaded bytes become the remaining count; when
// writing, the room is set later by Activate or LayWriteWindow.
void SwitchHalf(FastContext* context)
{
    context->currentHalfIndex = short(1 - context->currentHalfIndex);
    context->currentHalf = &context->halves[context->currentHalfIndex];
    context->pointer = context->currentHalf->buffer;
    context->halfStart = context->position;
    context->active = 0;
    if (context->mode == kFastModeRead)
        context->remaining = context->currentHalf->valid;
}

// The layer's one transfer: writing, the current half's pending bytes go to
// the file; reading, the current half is refilled with the next bytes of the
// file. Then the other half becomes current. Nothing happens once an error is
// recorded.
void CycleHalf(FastContext* context)
{
    if (context->error != 0)
        return;
    FastHalf* half = context->currentHalf;
    if (context->mode == kFastModeWrite) {
        // Remaining is the room left, so this is where the collected bytes end. A window laid at
        // position 200000 starts at offset 68928 with room 62144; after 1000 bytes the room is
        // 61144, the end 69928, and 1000 bytes go out.
        std::int64_t end = context->halfSize - context->remaining;
        std::int64_t count = end - context->startOffset;
        if (count > 0) {
            if (half->buffer == nullptr || context->descriptor <= 0
                || !WriteFully(Descriptor(context), half->buffer + context->startOffset, count))
                context->error = kFastWriteError;
        }
    } else {
        std::int64_t got = ReadFully(Descriptor(context), half->buffer, context->halfSize);
        if (got < 0) {
            // A failed read then counts as zero bytes, which keeps the fill below inside the half
            // and valid from going negative.
            context->error = kFastWriteError;
            got = 0;
        }
        std::fill(half->buffer + got, half->buffer + context->halfSize, std::uint8_t(0));
        half->valid = got;
    }
    SwitchHalf(context);
}

// Puts the current half into use after a switch. A write half gets its full room here; a read half
// already has its count from SwitchHalf.
void Activate(FastContext* context)
{
    context->active = 1;
    if (context->mode == kFastModeWrite) {
        context->remaining = context->halfSize;
        context->startOffset = 0;
    }
}

// Writing: the current half becomes the window on the half-size grid that
// holds `position`.
void LayWriteWindow(FastContext* context, std::int64_t position)
{
    // With halves of 131072 bytes, position 200000 gives offset 68928, a half start of 131072 and
    // room for 62144. The descriptor is not moved here, so it must be brought to the same position
    // separately if it is not there already.
    std::int64_t within = OffsetInHalf(context, position);
    context->halfStart = position - within;
    context->startOffset = within;
    context->remaining = context->halfSize - within;
    context->pointer = context->currentHalf->buffer + within;
    context->position = position;
    context->active = 1;
}

bool MeasureFile(FastContext* context, std::int64_t* size)
{
    // The halves depend on where the descriptor stands, so it is put back after the end is
    // measured. The test for a negative current is needed because a failed first seek gives -1,
    // which a failed last seek would match.
    off_t current = plat::fs::posix::lseek(Descriptor(context), 0, SEEK_CUR);
    off_t end = plat::fs::posix::lseek(Descriptor(context), 0, SEEK_END);
    off_t back = plat::fs::posix::lseek(Descriptor(context), current, SEEK_SET);
    if (current < 0 || end < 0 || back != current)
        return false;
    *size = end;
    return true;
}

short SetWritePosition(FastContext* context, std::int64_t target)
{
    // Pending bytes belong at the old position, where the descriptor still stands, so they must go
    // out before the seek.
    if (context->active)
        CycleHalf(context);
    if (context->error != 0)
        return context->error;
    if (target < 0) {
        context->error = kFastSeekError;
        return kFastSeekError;
    }
    LayWriteWindow(context, target);
    if (plat::fs::posix::lseek(Descriptor(context), target, SEEK_SET) != target) {
        context->error = kFastSeekError;
        return kFastSeekError;
    }
    return 0;
}

short SetReadPosition(FastContext* context, std::int64_t target)
{
    if (context->error != 0)
        return context->error;
    std::int64_t const half = context->halfSize;
    // The loaded data runs over two halves from halfStart. With halfStart 0, target 200000 lies in
    // the second half and becomes offset 68928 there; target 300000 lies outside, so both halves
    // reload from 262144 and the offset is 37856.
    std::int64_t offset = target - context->halfStart;
    if (offset < 0 || offset >= 2 * half) {
        // Outside the two loaded halves: reload both from the grid position
        // below the target.
        if (target < 0) {
            context->error = kFastSeekError;
            return kFastSeekError;
        }
        std::int64_t grid = target - OffsetInHalf(context, target);
        context->position = grid;
        if (plat::fs::posix::lseek(Descriptor(context), grid, SEEK_SET) != grid) {
            context->error = kFastSeekError;
            return kFastSeekError;
        }
        CycleHalf(context);
        CycleHalf(context);
        offset = target - grid;
    }
    // Data continues in the second half only if the current one is full; otherwise the target is
    // past the end and the check below catches it.
    if (offset >= half && context->currentHalf->valid == half) {
        // The target lies in the second loaded half: consume the current one.
        context->position = context->halfStart + half;
        // The position was set to the boundary just above because SwitchHalf takes it as the new
        // half's start.
        CycleHalf(context);
        offset -= half;
    }
    std::int64_t remaining = context->currentHalf->valid - offset;
    // A target exactly at the end of the data leaves 0 and is accepted; the next read then answers
    // kFastEndOfFile.
    if (remaining < 0) {
        context->error = kFastEndOfFile;
        context->remaining = 0;
        return kFastEndOfFile;
    }
    context->pointer = context->currentHalf->buffer + offset;
    context->remaining = remaining;
    context->position = target;
    context->active = 1;
    return context->error;
}

} // namespace

FastContext* FastOpen(FormatRecord* record, short mode)
{
    if (record == nullptr || record->hostSupportsPOSIXIO == 0 || record->pluginUsingPOSIXIO == 0)
        return nullptr;
    return FastOpenByRefNum(record->posixFileDescriptor, mode);
}

FastContext* FastOpenByRefNum(std::int64_t descriptor, short mode)
{
    auto* context = new (std::nothrow) FastContext {};
    if (context == nullptr)
        return nullptr;
    auto* buffer = new (std::nothrow) std::uint8_t[kFastBufferSize]();
    if (buffer == nullptr) {
        delete context;
        return nullptr;
    }
    context->mode = mode;
    context->halfSize = kFastHalfSize;
    context->descriptor = descriptor;
    context->halves[0] = { descriptor, buffer, 0 };
    context->halves[1] = { descriptor, buffer + kFastHalfSize, 0 };
    context->currentHalfIndex = 0;
    context->currentHalf = &context->halves[0];
    context->pointer = buffer;
    // A failed rewind still yields a context. The recorded error keeps CycleHalf from loading
    // anything, and the first read or write reports it.
    if (plat::fs::posix::lseek(Descriptor(context), 0, SEEK_SET) != 0)
        context->error = kFastSeekError;
    context->active = 1;
    if (mode == kFastModeWrite) {
        context->remaining = context->halfSize;
    } else {
        // Each cycle fills the current half and switches, so two of them load both halves and come
        // back to the one holding the earlier bytes.
        CycleHalf(context);
        CycleHalf(context);
    }
    return context;
}

short FastClose(FastContext* context)
{
    if (context == nullptr)
        return 0;
    // An inactive half has nothing pending, as the cycle that left it inactive has already dealt
    // with the bytes before it.
    if (context->mode == kFastModeWrite && context->active)
        CycleHalf(context);
    short error = context->error;
    // Both halves lie in one allocation that starts at the first, so this frees the two. The
    // descriptor itself is left open.
    delete[] context->halves[0].buffer;
    delete context;
    return error;
}

void FastFlush(FastContext* context)
{
    if (context == nullptr || context->mode != kFastModeWrite)
        return;
    if (context->active)
        CycleHalf(context);
    // The bytes just written left the descriptor at this position, so the window is laid again
    // without a seek.
    if (context->error == 0)
        LayWriteWindow(context, context->position);
}

short FastRead(FastContext* context, std::int64_t* count, void* destination)
{
    auto* out = static_cast<std::uint8_t*>(destination);
    std::int64_t wanted = *count;
    std::int64_t delivered = 0;
    while (wanted > 0) {
        if (!context->active)
            Activate(context);
        // Bytes already loaded are still delivered after a failed refill; the error is answered
        // only once they run out.
        if (context->remaining <= 0) {
            *count = delivered;
            return context->error != 0 ? context->error : kFastEndOfFile;
        }
        std::int64_t n = std::min(wanted, context->remaining);
        std::memcpy(out + delivered, context->pointer, std::size_t(n));
        context->pointer += n;
        context->position += n;
        context->remaining -= n;
        delivered += n;
        wanted -= n;
        // The half is cycled as soon as it is empty, which is why FastReadSmall leaves a read that
        // would empty it to this loop.
        if (context->remaining == 0)
            CycleHalf(context);
    }
    *count = delivered;
    return 0;
}

// An answer of 0 means the bytes were accepted, perhaps only into the buffer; a failure to write
// them out can appear in a later call.
short FastWrite(FastContext* context, std::int64_t count, void const* source)
{
    if (count < 1)
        return 0;
    if (context->error != 0)
        return context->error;
    auto const* in = static_cast<std::uint8_t const*>(source);
    while (count > 0) {
        if (!context->active)
            Activate(context);
        if (context->remaining <= 0)
            return context->error != 0 ? context->error : kFastWriteError;
        std::int64_t n = std::min(count, context->remaining);
        std::memcpy(context->pointer, in, std::size_t(n));
        context->pointer += n;
        context->position += n;
        context->remaining -= n;
        in += n;
        count -= n;
        if (context->remaining == 0) {
            CycleHalf(context);
            if (context->error != 0)
                return context->error;
        }
    }
    return 0;
}

std::int64_t FastGetPosition(FastContext const* context)
{
    return context->position;
}

short FastSetPosition(FastContext* context, short mode, std::int64_t offset)
{
    std::int64_t target = offset;
    if (mode == kFastMoveRelative) {
        target = context->position + offset;
        std::int64_t size = 0;
        if (!MeasureFile(context, &size))
            return kFastSeekError;
        // This refusal is returned without being recorded, so the context stays usable at its old
        // position.
        if (target > size)
            return kFastEndOfFile;
    }
    if (target == context->position)
        return 0;
    if (context->mode == kFastModeWrite)
        return SetWritePosition(context, target);
    return SetReadPosition(context, target);
}

short FastGetFileSize(FastContext* context, std::int64_t* size)
{
    return MeasureFile(context, size) ? 0 : kFastSeekError;
}

// This and the two calls below bypass the halves and move the file offset that a context over the
// same descriptor relies on.
short PISetFPos(std::int32_t descriptor, short whence, std::int64_t offset)
{
    off_t result = plat::fs::posix::lseek(descriptor, offset, whence);
    // Only with SEEK_SET is the resulting position known beforehand, so only then is it compared.
    if (result < 0 || (whence == SEEK_SET && result != offset))
        return kFastSeekError;
    return 0;
}

short PIRead(std::int32_t descriptor, std::int64_t* count, void* buffer)
{
    if (descriptor == 0 || count == nullptr || buffer == nullptr)
        return kFastWriteError;
    std::int64_t wanted = *count;
    std::int64_t got = ReadFully(descriptor, static_cast<std::uint8_t*>(buffer), wanted);
    *count = std::max<std::int64_t>(got, 0);
    return got == wanted ? 0 : kFastWriteError;
}

// Unlike PIRead, this leaves *count as it was, even when the write fails.
short PIWrite(std::int32_t descriptor, std::int64_t* count, void const* buffer)
{
    if (descriptor == 0 || count == nullptr || buffer == nullptr)
        return kFastWriteError;
    return WriteFully(descriptor, static_cast<std::uint8_t const*>(buffer), *count) ? 0 : kFastWriteError;
}

} // namespace ElectricImage
