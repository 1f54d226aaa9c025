#include <gtest/gtest.h>

#include "crop/RawImageStruct.h"
#include "host/HostInterface.h"
#include "testhost/HostServices.h"

#include <climits>

namespace CropPhotos {
namespace {

using Create = RawImageStruct* (*)(std::int32_t, std::int32_t, std::int32_t, void*);
using Delete = void (*)(RawImageStruct*, void*);

// The two allocator pairs, the host's over the stand-in host's buffer suite.
struct Allocator {
    char const* name;
    Create create;
    Delete destroy;
    bool host;
};

Allocator const kAllocators[] = {
    {"default", DefaultBufferCreate, DefaultBufferDelete, false},
    {"host buffer suite", QZBufferCreate, QZBufferDelete, true},
};

TEST(RawImageStruct, EveryDepthFrom8To32GetsWholeBytesAPixel)
{
    struct Case {
        std::int32_t bits;
        std::uint32_t bytes; // for 5 x 3 pixels; 0: no buffer
    } const cases[] = {{7, 0}, {8, 15}, {12, 15}, {16, 30}, {24, 45}, {32, 60}, {33, 0}, {0, 0}, {-8, 0}};
    for (Allocator const& allocator : kAllocators) {
        testhost::HostServices host;
        void* const context = allocator.host ? &host.BufferSuite() : nullptr;
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(allocator.name) + ", depth " + std::to_string(c.bits));
            RawImageStruct* const buffer = allocator.create(5, 3, c.bits, context);
            if (c.bytes == 0) {
                EXPECT_EQ(buffer, nullptr);
                continue;
            }
            ASSERT_NE(buffer, nullptr);
            EXPECT_EQ(buffer->width, 5);
            EXPECT_EQ(buffer->height, 3);
            EXPECT_EQ(buffer->bitsPerPixel, c.bits);
            ASSERT_NE(buffer->data, nullptr);
            // The whole block is there to be written (ASan would object).
            std::fill(buffer->data, buffer->data + c.bytes, 0xA5);
            if (allocator.host) {
                ASSERT_FALSE(host.SuiteBufferRequests().empty());
                EXPECT_FALSE(host.SuiteBufferRequests().back().hasSize);
                EXPECT_EQ(host.SuiteBufferRequests().back().minimum, c.bytes);
            }
            allocator.destroy(buffer, context);
        }
        EXPECT_EQ(host.LiveSuiteBuffers(), 0u);
        EXPECT_TRUE(host.Faults().empty());
    }
}

TEST(RawImageStruct, ImpossibleSizesGiveNoBuffer)
{
    struct Case {
        char const* name;
        std::int32_t width;
        std::int32_t height;
        std::int32_t bits;
        bool defaultMakesIt; // the heap can hold more than the suite's 32-bit sizes
    } const cases[] = {
        {"zero width", 0, 10, 8, false},
        {"negative height", 10, -1, 8, false},
        {"both negative, a positive product", -4, -4, 8, false},
        // 65536 * 65536 bytes: beyond the suite's 32-bit sizes.
        {"4 GiB", 65536, 65536, 8, true},
        // 2^31 - 1 squared times 4 would wrap in 32 bits to a small block.
        {"product wrapping in 32 bits", 65537, 65537, 32, true},
    };
    testhost::HostServices host;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QZBufferCreate(c.width, c.height, c.bits, &host.BufferSuite()), nullptr);
        EXPECT_EQ(RawImageCreate(&host.BufferSuite(), c.width, c.height, c.bits), nullptr);
        if (!c.defaultMakesIt)
            EXPECT_EQ(DefaultBufferCreate(c.width, c.height, c.bits, nullptr), nullptr);
    }
    // No request for the sizes the suite cannot express ever reached it.
    EXPECT_TRUE(host.SuiteBufferRequests().empty());
}

TEST(RawImageStruct, TheHostPairNeedsItsSuiteAndLeavesNothingWhenItFails)
{
    testhost::HostServices host;
    EXPECT_EQ(QZBufferCreate(4, 4, 8, nullptr), nullptr);

    // A refused block frees the record (LeakSanitizer would see it).
    host.FailSuiteBuffer(1);
    EXPECT_EQ(RawImageCreate(&host.BufferSuite(), 4, 4, 8), nullptr);
    host.SetSuiteBufferBudget(15);
    EXPECT_EQ(QZBufferCreate(4, 4, 8, &host.BufferSuite()), nullptr);
    host.SetSuiteBufferBudget(16);
    RawImageStruct* buffer = RawImageCreate(&host.BufferSuite(), 4, 4, 8);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(host.LiveSuiteBuffers(), 1u);

    // Without the suite the block cannot go back: nothing is freed.
    QZBufferDelete(buffer, nullptr);
    EXPECT_EQ(host.LiveSuiteBuffers(), 1u);
    RawImageDelete(&host.BufferSuite(), buffer);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(host.LiveSuiteBuffers(), 0u);
    RawImageDelete(&host.BufferSuite(), buffer);
    DefaultBufferDelete(nullptr, nullptr);
    EXPECT_TRUE(host.Faults().empty());
}

} // namespace
} // namespace CropPhotos
