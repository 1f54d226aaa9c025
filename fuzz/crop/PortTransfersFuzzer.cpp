// Transfers between the stand-in host's channel ports and raw buffers, with
// the port's data bounds, write limit and depth, the buffer's size and
// depth, the placement, the area, the fill mode and value, and the host's
// answers picked by the input; then single values at picked places. Buffers
// are heap blocks of exactly their bytes, so the sanitizer sees any step
// past one; the answers must be the transfers' codes.
//
// Input: [port][limit][buffer][placement][area][fill][answers][values...];
// what runs out reads as zeros.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

#include "FuzzCheck.h"
#include "crop/CropResult.h"
#include "crop/IRect32.h"
#include "crop/RawImageStruct.h"
#include "crop/RawImageTransfers.h"
#include "host/HostInterface.h"
#include "support/RawBuffer.h"
#include "testhost/ChannelPortStore.h"
#include "testhost/HostServices.h"

namespace {

using namespace CropPhotos;

// Bottom and right are offsets from top and left, so a rectangle may be empty or reversed by up to
// 3: top 10 with offset -3 gives bottom 7. The braces fix the order of the picks, bottom before
// right.
VRect PickRect(FuzzedDataProvider& input)
{
    std::int32_t const top = input.ConsumeIntegralInRange<std::int32_t>(-40, 40);
    std::int32_t const left = input.ConsumeIntegralInRange<std::int32_t>(-40, 40);
    return VRect {top, left, top + input.ConsumeIntegralInRange<std::int32_t>(-3, 40),
                  left + input.ConsumeIntegralInRange<std::int32_t>(-3, 40)};
}

// A host error passed straight through fails here unless it equals one of these codes.
bool IsTransferCode(std::int32_t code)
{
    return code == kCropSuccess || code == kCropNothingUsable || code == kCropPortReadFailed
        || code == kCropPortWriteFailed || code == kCropCancelled;
}

// Zero stands for no failure and fills three of the seven places, so many runs get past the early
// host calls. Used-up input picks index 0, again no failure.
SPErr PickAnswer(FuzzedDataProvider& input)
{
    SPErr const answers[] = {0, 0, 0, kChannelPortsStopped, kChannelPortsStoppedToo, kChannelPortsOutOfMemory, -1};
    return answers[input.ConsumeIntegralInRange<std::size_t>(0, std::size(answers) - 1)];
}

} // namespace

// A range pick with no bytes left gives the low end of its range, so empty input means depth 8, a
// -1 by -1 buffer of 0 bits and no value loop. Adding or moving a pick changes what saved inputs
// mean.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    testhost::HostServices host;
    testhost::ChannelPortStore store;
    host.SetChannelPortHandler(&store);

    int const depths[] = {8, 16, 32};
    int const portDepth = depths[input.ConsumeIntegralInRange(0, 2)];
    VRect bounds = PickRect(input);
    // Only the port's bounds are kept from being reversed; the write limit and the area below may
    // still be. With no input PickRect gives -40, -40, -43, -43, which becomes the zero rectangle
    // here.
    if (bounds.bottom < bounds.top || bounds.right < bounds.left)
        bounds = VRect {};
    // Inside the bounds x and y are below 80, so the sum stays under about 9 million and cannot
    // overflow int; negative sums wrap in the conversion.
    ChannelReadPort const port = store.Add(testhost::HostChannel::Make(
        "fuzzed", bounds, portDepth, [&](int x, int y) { return std::uint32_t(x * 7919 + y * 104729); }));
    store.SetWriteLimit(port, PickRect(input));

    std::int32_t const width = input.ConsumeIntegralInRange<std::int32_t>(-1, 50);
    std::int32_t const height = input.ConsumeIntegralInRange<std::int32_t>(-1, 50);
    // Half the picks match the port's depth; the rest include 0 and depths that are not whole
    // bytes.
    std::int32_t const bits = input.ConsumeBool() ? portDepth : input.ConsumeIntegralInRange<std::int32_t>(0, 40);
    dravon_test::RawBuffer const buffer = dravon_test::MakeRawBuffer(width, height, bits);
    int const x = input.ConsumeIntegralInRange(-50, 50);
    int const y = input.ConsumeIntegralInRange(-50, 50);
    VRect const pickedArea = PickRect(input);
    IRect32 const area = VRectToIRect32(pickedArea);
    int const fillMode = input.ConsumeIntegralInRange(-1, 3);
    unsigned int fillValue = input.ConsumeIntegral<unsigned int>();
    unsigned int* const fill = input.ConsumeBool() ? &fillValue : nullptr;

    QZChannelPortsSuite1 const* const suite = &host.ChannelPortsTable();
    testhost::ChannelPortStore::Call const calls[] = {
        testhost::ChannelPortStore::Call::DataBounds, testhost::ChannelPortStore::Call::WriteLimit,
        testhost::ChannelPortStore::Call::Read, testhost::ChannelPortStore::Call::Write};
    // A zero answer registers nothing and takes no further number from the input.
    for (auto const call : calls)
        if (SPErr const answer = PickAnswer(input))
            store.Answer(call, input.ConsumeIntegralInRange(1, 3), answer);

    // All four transfers share one buffer, so the writes start from what the reads left in it.
    Check(IsTransferCode(RawImageReadFromCP(suite, buffer.get(), port, x, y)));
    Check(IsTransferCode(RawImageReadFromCPToArea(suite, buffer.get(), port, x, y, &area, fillMode, fill)));
    Check(IsTransferCode(RawImageWriteToCP(suite, buffer.get(), port, x, y)));
    Check(IsTransferCode(RawImageWriteAreaToCP(suite, buffer.get(), &area, port, x, y)));

    // A full round takes 8 bytes, one for each coordinate and four for the value, so the loop
    // ends.
    while (input.remaining_bytes() > 0) {
        int const ax = input.ConsumeIntegralInRange(-2, 52);
        int const ay = input.ConsumeIntegralInRange(-2, 52);
        int const bx = input.ConsumeIntegralInRange(-2, 52);
        int const by = input.ConsumeIntegralInRange(-2, 52);
        unsigned int value = input.ConsumeIntegral<unsigned int>();
        int const wrote = RawImageWriteValueAt(buffer.get(), ax, ay, value);
        unsigned int back = 0;
        // The read must give the same result as the write at that place, inside the buffer or out.
        Check(RawImageReadValueAt(buffer.get(), back, ax, ay) == wrote);
        RawImageTransferValue(buffer.get(), bx, by, ax, ay);
    }
    // The store is declared after the host and so destroyed first; detaching it keeps the host
    // from holding a dangling pointer.
    host.SetChannelPortHandler(nullptr);
    return 0;
}
