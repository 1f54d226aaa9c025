/*
 * Passes pixel requests on to the host's channel-ports suite in the host's own types. Calls go
 * through one template that checks the suite and the procedure first. Rectangles the suite may
 * change travel in a guard object, which converts them on the way in and writes them back when the
 * wrapper ends. The flood fill and the set operation first ask about support, then pack their
 * parameters into a local struct and use the common apply call.
 */
#include "crop/ChannelPorts.h"

#include "crop/CropNumeric.h"
#include "host/HostInterface.h"

#include <cstdio>

namespace CropPhotos {

namespace {

// Calls a procedure of the suite when both are there.
template <class Procedure, class... Arguments>
std::int32_t Call(ChannelPortsSuite3 const* suite, Procedure ChannelPortsSuite3::*procedure, Arguments... arguments)
{
    // The suite is tested first, because applying the member pointer to a null suite would read
    // through a null pointer.
    if (suite == nullptr || suite->*procedure == nullptr)
        return kSPSuiteNotFoundError;
    return (suite->*procedure)(arguments...);
}

// A rectangle handed to the suite and back: the host's rectangle starts as
// the caller's, so one the suite leaves alone comes back unchanged.
class HostRect {
public:
    explicit HostRect(IRect32* rect) : mRect(rect)
    {
        if (mRect != nullptr)
            mHost = IRect32ToVRect(*mRect);
    }
    // Runs after the wrapper's return value has been formed, so the caller's rectangle is updated
    // whatever code the suite answered.
    ~HostRect()
    {
        if (mRect != nullptr)
            *mRect = VRectToIRect32(mHost);
    }
    // A copy would write back to the same caller's rectangle a second time.
    HostRect(HostRect const&) = delete;
    HostRect& operator=(HostRect const&) = delete;

    // A null rectangle reaches the suite as null, not as the zeroed mHost.
    VRect* Get() { return mRect != nullptr ? &mHost : nullptr; }

private:
    IRect32* mRect;
    VRect mHost {};
};

// Hands back the query's code alone; the flag it fills stays local.
std::int32_t AskSupport(ChannelPortsSuite3 const* suite, char const* name)
{
    bool supported = false;
    return Call(suite, &ChannelPortsSuite3::SupportsOperation, name, &supported);
}

} // namespace

std::int32_t CPNew(ChannelPortsSuite3 const* suite, ChannelPort* out, IRect32 const* rect, int depth,
                   unsigned char flag)
{
    // The rectangle is input only, so a converted copy that lives through the call is enough and
    // nothing is written back.
    VRect const host = rect != nullptr ? IRect32ToVRect(*rect) : VRect {};
    return Call(suite, &ChannelPortsSuite3::New, out, rect != nullptr ? &host : nullptr, std::int32_t(depth), flag);
}

std::int32_t CPGetDataBounds(ChannelPortsSuite3 const* suite, ChannelPort port, int level, IRect32* out)
{
    HostRect bounds(out);
    return Call(suite, &ChannelPortsSuite3::GetDataBounds, port, std::int32_t(level), bounds.Get());
}

std::int32_t CPGetWriteLimit(ChannelPortsSuite3 const* suite, ChannelPort port, int /*level*/, IRect32* out)
{
    HostRect limit(out);
    return Call(suite, &ChannelPortsSuite3::GetWriteLimit, port, limit.Get());
}

std::int32_t CPReadPixelsFromLevel(ChannelPortsSuite3 const* suite, ChannelPort port, int level, IRect32* rect,
                                   PixelMemoryDesc const* destination)
{
    HostRect read(rect);
    return Call(suite, &ChannelPortsSuite3::ReadPixelsFromLevel, port, std::int32_t(level), read.Get(), destination);
}

std::int32_t CPWritePixelsToBaseLevel(ChannelPortsSuite3 const* suite, ChannelPort port, IRect32* rect,
                                      PixelMemoryDesc const* source)
{
    HostRect written(rect);
    return Call(suite, &ChannelPortsSuite3::WritePixelsToBaseLevel, port, written.Get(), source);
}

std::int32_t CPApplyOperation(ChannelPortsSuite3 const* suite, char const* name, ChannelPort destination,
                              ChannelPort source, ChannelPort mask, void* parameters, IRect32* rect)
{
    HostRect touched(rect);
    return Call(suite, &ChannelPortsSuite3::ApplyOperation, name, destination, source, mask, parameters,
                touched.Get());
}

std::int32_t CPCopyPixels(ChannelPortsSuite3 const* suite, ChannelPort destination, ChannelPort source,
                          IRect32* rect)
{
    AskSupport(suite, kCopyPixelsOperation);
    return CPApplyOperation(suite, kCopyPixelsOperation, destination, source, nullptr, nullptr, rect);
}

std::int32_t CPFloodFill(ChannelPortsSuite3 const* suite, ChannelPort destination, ChannelPort source,
                         ChannelPort mask, int x, int y, FloodFillProc callback, unsigned char value, IRect32* out)
{
    if (std::int32_t const code = AskSupport(suite, kFloodFillOperation))
        return code;
    // The suite receives a pointer to this local, which is valid only until the apply call
    // returns.
    FloodFillParameters parameters {callback, value};
    // The order is top, left, bottom, right: the seed (x, y) = (7, 4) becomes {4, 7, 5, 8}, a
    // single pixel. The sums are formed in 64 bits so that adding 1 cannot overflow.
    IRect32 seed {y, x, detail::Saturated(std::int64_t(y) + 1), detail::Saturated(std::int64_t(x) + 1)};
    std::int32_t const code
        = CPApplyOperation(suite, kFloodFillOperation, destination, source, mask, &parameters, &seed);
    // The apply call has already converted the suite's rectangle back into seed. It is copied out
    // even when the code is an error, while a failed support query returns earlier and leaves out
    // alone.
    if (out != nullptr)
        *out = seed;
    return code;
}

std::int32_t CPSetPixels(ChannelPortsSuite3 const* suite, ChannelPort destination, ChannelPort source,
                         ChannelPort mask, IRect32* rect, int value)
{
    if (std::int32_t const code = AskSupport(suite, kSetPixelsOperation))
        return code;
    SetPixelsParameters parameters {value};
    return CPApplyOperation(suite, kSetPixelsOperation, destination, source, mask, &parameters, rect);
}

std::int32_t CP8SaveAsPlanarRaw(ChannelPort* /*ports*/, int /*count*/, IRect32 const& /*rect*/, char* path,
                                ChannelPortsSuite3 const* /*suite*/)
{
    // A null path ends in the same answer as a file that cannot be opened.
    std::FILE* const file = path != nullptr ? std::fopen(path, "wb") : nullptr;
    if (file == nullptr)
        return 1;
    // The planar dump writes no samples: the file is made or emptied, and
    // closed.
    std::fclose(file);
    return 0;
}

} // namespace CropPhotos
