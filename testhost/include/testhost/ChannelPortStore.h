#pragma once

#include "host/HostInterface.h"
#include "testhost/HostChannel.h"
#include "testhost/HostServices.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testhost {

// Channel ports as the editor keeps them for a plug-in that reads, writes
// and makes its own planes: each port is a channel (its pixels over its data
// bounds) and a write limit. HostServices serves the channel-ports suite
// from it once SetChannelPortHandler names it.
//
// - Reads copy the part of the rectangle inside the data bounds into the
//   described memory, at the places the whole rectangle would take, and
//   shrink the rectangle to that part; writes do the same the other way,
//   within the data bounds and the write limit. Memory must describe samples
//   of the port's depth: whole bytes a column, rows of whole bytes, a bit
//   offset of whole bytes.
// - New makes a port of the rectangle and depth (8, 16 or 32), its pixels 0,
//   its write limit the rectangle; ports beyond the memory budget are refused
//   with -148. The flag is not used.
// - The three named operations (kCopyPixelsOperation, kSetPixelsOperation,
//   kFloodFillOperation) are known by their exact names; any other name is
//   not supported, and applying it answers paramErr.
// - The answer of any procedure can be scripted ('stop', 'STOP', -148 or
//   anything else): that call then does nothing.
//
// What the plug-in does wrong (a port the store does not know, memory that
// does not describe the port's samples, missing arguments) is answered with
// paramErr and noted in Faults().
class ChannelPortStore : public ChannelPortHandler {
public:
    enum class Call { DataBounds, WriteLimit, Read, Write, New, Supports, Apply };

    ChannelPortStore();
    ~ChannelPortStore() override;
    ChannelPortStore(ChannelPortStore const&) = delete;
    ChannelPortStore& operator=(ChannelPortStore const&) = delete;

    // A port over the channel; its write limit is the channel's bounds
    // unless given.
    ChannelReadPort Add(HostChannel channel);
    ChannelReadPort Add(HostChannel channel, VRect const& writeLimit);
    // The port's pixels and limit, for tests to set and look at. The port
    // must be one of the store's.
    HostChannel& Channel(ChannelReadPort port);
    void SetWriteLimit(ChannelReadPort port, VRect const& limit);
    bool Knows(ChannelReadPort port) const { return mPorts.count(port) != 0; }
    std::size_t PortCount() const { return mPorts.size(); }

    // The nth call of the procedure from now (1 = the next) answers `code`.
    void Answer(Call call, int nth, SPErr code);
    // Bytes of samples New may make a port of; 256 MiB at first.
    void SetMemoryBudget(std::uint64_t bytes) { mBudget = bytes; }

    // What the plug-in asked and applied: "supports NAME" and "apply NAME",
    // the names as received.
    std::vector<std::string> const& Operations() const { return mOperations; }
    std::vector<std::string> const& Faults() const { return mFaults; }

    SPErr CountLevels(ChannelReadPort port, std::int32_t* count) override;
    SPErr DataBounds(ChannelReadPort port, std::int32_t level, VRect* bounds) override;
    SPErr ReadPixels(ChannelReadPort port, std::int32_t level, VRect* rect,
                     PixelMemoryDesc const* destination) override;
    SPErr WriteLimit(ChannelReadPort port, VRect* limit) override;
    SPErr WritePixels(ChannelReadPort port, VRect* rect, PixelMemoryDesc const* source) override;
    SPErr NewPort(ChannelReadPort* port, VRect const* rect, std::int32_t depth, unsigned char flag) override;
    SPErr SupportsOperation(char const* name, bool* supported) override;
    SPErr ApplyOperation(char const* name, ChannelReadPort destination, ChannelReadPort source, ChannelReadPort mask,
                         void* parameters, VRect* rect) override;

private:
    struct Port {
        HostChannel channel;
        VRect writeLimit;
    };

    Port* Find(ChannelReadPort port);
    // The scripted answer of this call, or 0.
    SPErr Scripted(Call call);
    SPErr Fault(std::string what);
    // The byte address of sample (x, y) of memory describing `rect`.
    static std::uint8_t* At(PixelMemoryDesc const& memory, VRect const& rect, std::int32_t x, std::int32_t y);
    bool Describes(PixelMemoryDesc const* memory, VRect const& rect, int depth) const;
    SPErr CopyPixels(ChannelReadPort destination, ChannelReadPort source, VRect* rect);
    SPErr SetPixels(ChannelReadPort destination, ChannelReadPort mask, void* parameters, VRect* rect);
    SPErr FloodFill(ChannelReadPort destination, ChannelReadPort source, ChannelReadPort mask, void* parameters,
                    VRect* rect);

    std::map<ChannelReadPort, std::unique_ptr<Port>> mPorts;
    std::map<Call, int> mCalls;
    std::map<std::pair<Call, int>, SPErr> mAnswers;
    std::uint64_t mBudget = std::uint64_t(256) << 20;
    std::vector<std::string> mOperations;
    std::vector<std::string> mFaults;
};

} // namespace testhost
