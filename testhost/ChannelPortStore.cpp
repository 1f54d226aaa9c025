/*
 * Keeps image channels in memory as ports and carries out the port calls on them: reading,
 * writing, making new ports, copying, setting and flood-filling. A port handle is the address of a
 * stored Port, which joins a channel with the rectangle that writes may touch. Calls that a test
 * can script ask Scripted for a planned error before doing their work, and misuse is recorded
 * through Fault. Pixel work is clipped, and the caller's rectangle is replaced by the area really
 * covered. Rectangles are half-open: right and bottom lie just outside.
 */
#include "testhost/ChannelPortStore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace testhost {

namespace {

// Inverted rectangles count as empty too, so a failed intersection needs no test of its own.
bool IsEmpty(VRect const& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

// Rectangles that do not meet give the all-zero rectangle instead of an inverted one. With columns
// 0 to 4 and 6 to 8, left would be 6 and right 4; callers get zeros and their loops do not run.
VRect Intersection(VRect const& a, VRect const& b)
{
    VRect const both {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                      std::min(a.right, b.right)};
    return IsEmpty(both) ? VRect {} : both;
}

bool Contains(VRect const& rect, std::int32_t x, std::int32_t y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

} // namespace

ChannelPortStore::ChannelPortStore() = default;
ChannelPortStore::~ChannelPortStore() = default;

ChannelReadPort ChannelPortStore::Add(HostChannel channel)
{
    // The bounds are copied first, because the next call moves the channel away. With this limit
    // the whole channel may be written.
    VRect const limit = channel.bounds;
    return Add(std::move(channel), limit);
}

ChannelReadPort ChannelPortStore::Add(HostChannel channel, VRect const& writeLimit)
{
    // Each Port has its own heap allocation, so its address can serve as the handle and does not
    // change as mPorts grows.
    auto port = std::make_unique<Port>(Port {std::move(channel), writeLimit});
    auto const handle = reinterpret_cast<ChannelReadPort>(port.get());
    mPorts.emplace(handle, std::move(port));
    return handle;
}

ChannelPortStore::Port* ChannelPortStore::Find(ChannelReadPort port)
{
    auto const found = mPorts.find(port);
    return found != mPorts.end() ? found->second.get() : nullptr;
}

// For the test's own use: an unknown port ends the process, whereas the port calls use Find and
// record a fault.
HostChannel& ChannelPortStore::Channel(ChannelReadPort port)
{
    Port* const found = Find(port);
    if (found == nullptr) {
        std::fprintf(stderr, "testhost: a test asked for a port the store does not have\n");
        std::abort();
    }
    return found->channel;
}

void ChannelPortStore::SetWriteLimit(ChannelReadPort port, VRect const& limit)
{
    // Called for its check alone: it aborts on an unknown port, so the Find below cannot return
    // null.
    Channel(port);
    Find(port)->writeLimit = limit;
}

// Plans an error for the nth call from now, counting from 1. If three such calls were already
// made, nth 1 is stored under number 4, the number Scripted gives the next one.
void ChannelPortStore::Answer(Call call, int nth, SPErr code) { mAnswers[{call, mCalls[call] + nth}] = code; }

SPErr ChannelPortStore::Scripted(Call call)
{
    // Counts the calls that get this far; one refused earlier for bad arguments uses up no number.
    // A planned answer is removed once given, so it applies to a single call.
    int const number = ++mCalls[call];
    auto const found = mAnswers.find({call, number});
    if (found == mAnswers.end())
        return kSPNoError;
    SPErr const code = found->second;
    mAnswers.erase(found);
    return code;
}

SPErr ChannelPortStore::Fault(std::string what)
{
    mFaults.push_back(std::move(what));
    return kParamErr;
}

// Finds the sample for (x, y) in memory whose first sample is the rectangle's top left corner, not
// the channel's. With rowBits 80, colBits 8, no offset and a rectangle at top 0, left 1, the point
// x 3, y 2 lies at byte 2 * 10 + 2 = 22. The coordinates are widened before subtracting so that
// extreme values do not overflow.
std::uint8_t* ChannelPortStore::At(PixelMemoryDesc const& memory, VRect const& rect, std::int32_t x, std::int32_t y)
{
    return static_cast<std::uint8_t*>(memory.data) + memory.bitOffset / 8
        + (std::ptrdiff_t(y) - rect.top) * (memory.rowBits / 8) + (std::ptrdiff_t(x) - rect.left) * (memory.colBits / 8);
}

// Accepts memory of whole bytes with samples packed side by side, as colBits must equal the depth.
// At and the sample loops rely on this, so it has to hold before they run.
bool ChannelPortStore::Describes(PixelMemoryDesc const* memory, VRect const& rect, int depth) const
{
    if (memory == nullptr || memory->data == nullptr || memory->depth != depth || memory->colBits != depth
        || memory->bitOffset < 0 || memory->bitOffset % 8 != 0 || memory->rowBits % 8 != 0)
        return false;
    // Rows must not overlap.
    return IsEmpty(rect) || std::int64_t(memory->rowBits) >= (std::int64_t(rect.right) - rect.left) * depth;
}

SPErr ChannelPortStore::CountLevels(ChannelReadPort port, std::int32_t* count)
{
    if (Find(port) == nullptr || count == nullptr)
        return Fault("counted the levels of a port the store does not have");
    *count = 1;
    return kSPNoError;
}

SPErr ChannelPortStore::DataBounds(ChannelReadPort port, std::int32_t level, VRect* bounds)
{
    Port* const found = Find(port);
    if (found == nullptr || bounds == nullptr)
        return Fault("asked the bounds of a port the store does not have");
    // The scripted answer comes before the level check, so a planned error is returned even for a
    // level that does not exist.
    if (SPErr const answer = Scripted(Call::DataBounds))
        return answer;
    if (level != 0)
        return kParamErr;
    *bounds = found->channel.bounds;
    return kSPNoError;
}

SPErr ChannelPortStore::WriteLimit(ChannelReadPort port, VRect* limit)
{
    Port* const found = Find(port);
    if (found == nullptr || limit == nullptr)
        return Fault("asked the write limit of a port the store does not have");
    if (SPErr const answer = Scripted(Call::WriteLimit))
        return answer;
    *limit = found->writeLimit;
    return kSPNoError;
}

SPErr ChannelPortStore::ReadPixels(ChannelReadPort port, std::int32_t level, VRect* rect,
                                   PixelMemoryDesc const* destination)
{
    Port* const found = Find(port);
    if (found == nullptr || rect == nullptr)
        return Fault("read a port the store does not have");
    if (SPErr const answer = Scripted(Call::Read))
        return answer;
    if (level != 0)
        return kParamErr;
    HostChannel const& channel = found->channel;
    // Checked against the rectangle as asked, not as clipped, because the samples are addressed
    // from the asked top left corner.
    if (!Describes(destination, *rect, channel.depth))
        return Fault("read " + channel.name + " into memory that does not describe its samples");
    // Memory for pixels outside the channel is left as it was; the caller learns from the returned
    // rectangle which part was filled.
    VRect const read = Intersection(*rect, channel.bounds);
    int const bytes = channel.depth / 8;
    for (std::int32_t y = read.top; y < read.bottom; ++y)
        for (std::int32_t x = read.left; x < read.right; ++x)
            StoreSample(At(*destination, *rect, x, y), bytes, channel.At(x, y));
    *rect = read;
    return kSPNoError;
}

SPErr ChannelPortStore::WritePixels(ChannelReadPort port, VRect* rect, PixelMemoryDesc const* source)
{
    Port* const found = Find(port);
    if (found == nullptr || rect == nullptr)
        return Fault("wrote a port the store does not have");
    if (SPErr const answer = Scripted(Call::Write))
        return answer;
    HostChannel& channel = found->channel;
    if (!Describes(source, *rect, channel.depth))
        return Fault("wrote " + channel.name + " from memory that does not describe its samples");
    // Pixels beyond the channel or the write limit are skipped and the call still succeeds; the
    // shrunken rectangle is the only sign of it.
    VRect const written = Intersection(Intersection(*rect, channel.bounds), found->writeLimit);
    int const bytes = channel.depth / 8;
    for (std::int32_t y = written.top; y < written.bottom; ++y)
        for (std::int32_t x = written.left; x < written.right; ++x)
            channel.Set(x, y, LoadSample(At(*source, *rect, x, y), bytes));
    *rect = written;
    return kSPNoError;
}

SPErr ChannelPortStore::NewPort(ChannelReadPort* port, VRect const* rect, std::int32_t depth, unsigned char /*flag*/)
{
    if (port == nullptr || rect == nullptr)
        return Fault("made a port without a place for it or a rectangle");
    if (SPErr const answer = Scripted(Call::New))
        return answer;
    if (depth != 8 && depth != 16 && depth != 32)
        return kParamErr;
    // An inverted rectangle becomes the zero one, so the unsigned size below cannot come from
    // negative extents.
    VRect const bounds = IsEmpty(*rect) ? VRect {} : *rect;
    // Widened to 64 bits before subtracting and multiplying. A port of 1000 by 1000 at depth 16
    // comes to 2,000,000 bytes.
    std::uint64_t const bytes = std::uint64_t(std::int64_t(bounds.right) - bounds.left)
        * std::uint64_t(std::int64_t(bounds.bottom) - bounds.top) * std::uint64_t(depth / 8);
    // The budget is compared with this one port's size; ports that already exist are not added in.
    // A size equal to the budget passes.
    if (bytes > mBudget)
        return kChannelPortsOutOfMemory;
    *port = Add(HostChannel::Make("port " + std::to_string(mPorts.size() + 1), bounds, depth,
                                  [](std::int32_t, std::int32_t) { return 0; }),
                bounds);
    return kSPNoError;
}

SPErr ChannelPortStore::SupportsOperation(char const* name, bool* supported)
{
    if (name == nullptr || supported == nullptr)
        return Fault("asked about an operation without a name or an answer");
    // Logged before the scripted answer, so a query that is made to fail still appears in the log.
    mOperations.push_back(std::string("supports ") + name);
    if (SPErr const answer = Scripted(Call::Supports))
        return answer;
    *supported = std::strcmp(name, kCopyPixelsOperation) == 0 || std::strcmp(name, kSetPixelsOperation) == 0
        || std::strcmp(name, kFloodFillOperation) == 0;
    return kSPNoError;
}

SPErr ChannelPortStore::ApplyOperation(char const* name, ChannelReadPort destination, ChannelReadPort source,
                                       ChannelReadPort mask, void* parameters, VRect* rect)
{
    if (name == nullptr || rect == nullptr)
        return Fault("applied an operation without a name or a rectangle");
    mOperations.push_back(std::string("apply ") + name);
    if (SPErr const answer = Scripted(Call::Apply))
        return answer;
    // The source is not checked here, because setting pixels does not use it; CopyPixels and
    // FloodFill check it themselves. They and SetPixels use the destination without a test of
    // their own, so this check has to come first.
    if (Find(destination) == nullptr || (mask != nullptr && Find(mask) == nullptr))
        return Fault(std::string("applied ") + name + " to a port the store does not have");
    if (std::strcmp(name, kCopyPixelsOperation) == 0)
        return CopyPixels(destination, source, rect);
    if (std::strcmp(name, kSetPixelsOperation) == 0)
        return SetPixels(destination, mask, parameters, rect);
    if (std::strcmp(name, kFloodFillOperation) == 0)
        return FloodFill(destination, source, mask, parameters, rect);
    // An unknown operation is refused without recording a fault.
    return kParamErr;
}

SPErr ChannelPortStore::CopyPixels(ChannelReadPort destination, ChannelReadPort source, VRect* rect)
{
    Port* const to = Find(destination);
    Port* const from = Find(source);
    if (from == nullptr || from->channel.depth != to->channel.depth)
        return Fault("copied pixels from a port the store does not have, or of another depth");
    // A pixel must lie in the asked rectangle, in both channels and within the destination's write
    // limit. Each one keeps its coordinates, so copying a port onto itself changes nothing.
    VRect const copied
        = Intersection(Intersection(Intersection(*rect, from->channel.bounds), to->channel.bounds), to->writeLimit);
    for (std::int32_t y = copied.top; y < copied.bottom; ++y)
        for (std::int32_t x = copied.left; x < copied.right; ++x)
            to->channel.Set(x, y, from->channel.At(x, y));
    *rect = copied;
    return kSPNoError;
}

// Writes one value to the clipped rectangle. With a mask, pixels whose mask sample is zero are
// left alone; a nonzero sample lets the full value through, without blending. The returned
// rectangle covers the masked-out pixels as well.
SPErr ChannelPortStore::SetPixels(ChannelReadPort destination, ChannelReadPort mask, void* parameters, VRect* rect)
{
    if (parameters == nullptr)
        return Fault("set pixels without a value");
    Port* const to = Find(destination);
    Port* const under = mask != nullptr ? Find(mask) : nullptr;
    auto const value = std::uint32_t(static_cast<SetPixelsParameters const*>(parameters)->value);
    VRect const set = Intersection(Intersection(*rect, to->channel.bounds), to->writeLimit);
    for (std::int32_t y = set.top; y < set.bottom; ++y)
        for (std::int32_t x = set.left; x < set.right; ++x)
            if (under == nullptr || under->channel.At(x, y) != 0)
                to->channel.Set(x, y, value);
    *rect = set;
    return kSPNoError;
}

// Fills the area connected to a seed, the top left corner of the rectangle; its right and bottom
// are not used. Pixels join through their four sides when their source value equals the seed's
// exactly. The whole area is found before anything is written, so the source may be the
// destination itself.
SPErr ChannelPortStore::FloodFill(ChannelReadPort destination, ChannelReadPort source, ChannelReadPort mask,
                                  void* parameters, VRect* rect)
{
    Port* const to = Find(destination);
    Port* const from = Find(source);
    Port* const under = mask != nullptr ? Find(mask) : nullptr;
    if (parameters == nullptr || from == nullptr)
        return Fault("flood-filled without parameters or from a port the store does not have");
    if (from->channel.depth != 8 || to->channel.depth != 8)
        return Fault("flood-filled a port that is not 8-bit");
    auto const& fill = *static_cast<FloodFillParameters const*>(parameters);
    // The pixels the fill may reach: the source's data, the destination's
    // data and its write limit.
    VRect const reach = Intersection(Intersection(from->channel.bounds, to->channel.bounds), to->writeLimit);
    std::int32_t const seedX = rect->left;
    std::int32_t const seedY = rect->top;
    // A seed that cannot be filled is no error: the call succeeds with an empty rectangle.
    // Returning here also means reach is not empty below, so width is positive.
    if (!Contains(reach, seedX, seedY) || (under != nullptr && under->channel.At(seedX, seedY) == 0)) {
        *rect = VRect {};
        return kSPNoError;
    }
    std::uint32_t const seedValue = from->channel.At(seedX, seedY);
    std::int32_t const width = reach.right - reach.left;
    std::vector<std::uint8_t> filled(std::size_t(width) * std::size_t(reach.bottom - reach.top), 0);
    // Position in the map of reach, row by row. With reach at left 2, top 1 and width 5, the point
    // (4, 3) is 2 * 5 + 2 = 12.
    auto index = [&](std::int32_t x, std::int32_t y) {
        return std::size_t(y - reach.top) * std::size_t(width) + std::size_t(x - reach.left);
    };
    // Contains has to be tested first, since index is meaningful only inside reach. Pixels already
    // marked are refused, which makes the search end.
    auto joins = [&](std::int32_t x, std::int32_t y) {
        return Contains(reach, x, y) && filled[index(x, y)] == 0 && from->channel.At(x, y) == seedValue
            && (under == nullptr || under->channel.At(x, y) != 0);
    };
    VRect box {seedY, seedX, seedY + 1, seedX + 1};
    std::deque<std::pair<std::int32_t, std::int32_t>> pending {{seedX, seedY}};
    // A pixel is marked when queued, not when taken out, so it cannot enter the queue twice
    // through different neighbours.
    filled[index(seedX, seedY)] = 1;
    while (!pending.empty()) {
        auto const [x, y] = pending.front();
        pending.pop_front();
        // Grows the bounding box by the pixel; the + 1 keeps right and bottom exclusive.
        box = VRect {std::min(box.top, y), std::min(box.left, x), std::max(box.bottom, y + 1),
                     std::max(box.right, x + 1)};
        std::pair<std::int32_t, std::int32_t> const neighbours[4] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (auto const& [nx, ny] : neighbours) {
            if (joins(nx, ny)) {
                filled[index(nx, ny)] = 1;
                pending.emplace_back(nx, ny);
            }
        }
    }
    // Runs of filled pixels, row by row, to the procedure or set directly.
    HostChannel& target = to->channel;
    HostChannel const& origin = from->channel;
    std::int32_t const targetWidth = target.bounds.right - target.bounds.left;
    std::int32_t const originWidth = origin.bounds.right - origin.bounds.left;
    for (std::int32_t y = box.top; y < box.bottom; ++y) {
        for (std::int32_t x = box.left; x < box.right;) {
            if (filled[index(x, y)] == 0) {
                ++x;
                continue;
            }
            // Extends the run to the first unfilled pixel. Marks 0 1 1 0 1 from column 0 give the
            // runs 1 to 3 and 4 to 5, ends excluded.
            std::int32_t end = x;
            while (end < box.right && filled[index(end, y)] != 0)
                ++end;
            if (fill.fill != nullptr) {
                // Both ports were checked to be 8-bit, so one sample is one byte and the offsets
                // need no scaling. Each pointer uses its own channel's bounds and width, because
                // the two channels may differ in position and size.
                unsigned char* const to8 = target.samples.data()
                    + std::size_t(y - target.bounds.top) * std::size_t(targetWidth) + std::size_t(x - target.bounds.left);
                unsigned char const* const from8 = origin.samples.data()
                    + std::size_t(y - origin.bounds.top) * std::size_t(originWidth) + std::size_t(x - origin.bounds.left);
                fill.fill(to8, from8, end - x, x, y, fill.value, int(seedValue), 0);
            } else {
                for (std::int32_t i = x; i < end; ++i)
                    target.Set(i, y, fill.value);
            }
            x = end;
        }
    }
    *rect = box;
    return kSPNoError;
}

} // namespace testhost
