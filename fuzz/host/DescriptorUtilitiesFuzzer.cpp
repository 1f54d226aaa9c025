// Scripting parameters as a host whose descriptors the fuzzer chooses: a
// list of entries (floats, point objects with any keys, failures) read as a
// point list and through the parameters' opener. Reading never reads past
// what was asked for, leaves no handle or token behind and does nothing the
// host calls a fault; what it read writes back and reads again the same.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "host/DescriptorUtilities.h"
#include "testhost/HostServices.h"
#include "testhost/ScriptingDescriptors.h"

namespace {

using testhost::ScriptingDescriptors;
using Entry = ScriptingDescriptors::Entry;
using Content = ScriptingDescriptors::Content;

class Bytes {
public:
    Bytes(std::uint8_t const* data, std::size_t size) : mData(data), mSize(size) {}
    bool Empty() const { return mAt >= mSize; }
    std::uint8_t Next() { return mAt < mSize ? mData[mAt++] : 0; }

private:
    std::uint8_t const* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

std::uint32_t Key(std::uint8_t byte)
{
    switch (byte % 4) {
    case 0:
        return kUtilKeyHorizontal;
    case 1:
        return kUtilKeyVertical;
    case 2:
        return FourCharCode("Othr");
    default:
        return kUtilClassPoint;
    }
}

Content Entries(Bytes& bytes, int depth)
{
    Content content;
    unsigned int const count = bytes.Next() % 6;
    for (unsigned int i = 0; i < count && !bytes.Empty(); ++i) {
        std::uint8_t const kind = bytes.Next();
        std::uint32_t const key = Key(kind >> 2);
        if (kind % 3 == 0)
            content.push_back(Entry::Float(key, static_cast<std::int8_t>(bytes.Next()) / 4.0));
        else if (kind % 3 == 1 && depth == 0)
            content.push_back(Entry::Object(key, kUtilClassPoint, Entries(bytes, depth + 1)));
        else
            content.push_back(Entry::Failure(key, static_cast<short>(-1 - bytes.Next())));
    }
    return content;
}

struct Points {
    unsigned int count;
    double h[8];
    double v[8];
    HandleProcs* handles;
};

bool ReadList(void* data, PIDescriptorParameters* parameters, PIReadDescriptor* token, short* error)
{
    auto* const points = static_cast<Points*>(data);
    return UtilReadPointListDescriptor(points->handles, parameters, token, &points->count, points->h, points->v, error);
}

bool WriteList(void* data, PIDescriptorParameters* parameters, PIWriteDescriptor* token, short* error)
{
    auto* const points = static_cast<Points*>(data);
    return UtilWritePointListDescriptor(points->handles, parameters->writeDescriptorProcs, token, FourCharCode("Pts "),
                                        &points->count, points->h, points->v, error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    Bytes bytes(data, size);
    unsigned int const asked = bytes.Next() % 9;
    Content const content = Entries(bytes, 0);

    testhost::HostServices services;
    ScriptingDescriptors host(services);
    HandleProcs* const handles = &services.HandleTable();

    // Straight from a token.
    Points read {asked, {}, {}, handles};
    PIReadDescriptor token = host.OpenRead(content);
    short error = 0;
    bool const whole = UtilReadPointListDescriptor(handles, &host.Parameters(), &token, &read.count, read.h, read.v,
                                                   &error);
    Check(read.count <= asked);
    Check(whole == (read.count == asked));
    Check(whole || error != 0);
    Check(services.LiveHandles() == 0);
    Check(host.OpenTokens() == 1);

    // Through the parameters' descriptor.
    Points again {asked, {}, {}, handles};
    host.Parameters().descriptor = host.MakeDescriptor(content);
    UtilReadDescriptors(&again, handles, &host.Parameters(), ReadList, &error);
    Check(again.count == read.count);
    Check(host.Parameters().descriptor == nullptr);
    Check(services.LiveHandles() == 0);

    // What was read writes back and reads the same.
    Points written = read;
    Check(UtilWriteDescriptors(&written, handles, &host.Parameters(), WriteList, &error));
    Check(written.count == read.count);
    Points back {read.count, {}, {}, handles};
    Check(UtilReadDescriptors(&back, handles, &host.Parameters(), ReadList, &error));
    for (unsigned int i = 0; i < read.count; ++i)
        Check(back.h[i] == read.h[i] && back.v[i] == read.v[i]);
    Check(services.LiveHandles() == 0);
    Check(host.Faults().empty());
    return 0;
}
