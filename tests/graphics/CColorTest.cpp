#include "graphics/CColor.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CMemoryContainer.h"
#include "graphics/PlatformColors.h"

namespace Dravon {
namespace {

// A colour from 16-bit channels keeps their high bytes under a top byte of
// 0xFF; back, each byte is repeated.
TEST(CColor, PlatformColoursKeepTheHighBytes)
{
    struct Case {
        RGBColor in;
        unsigned int value;
        RGBColor back;
    } const cases[] = {
        {{0x1234, 0xABCD, 0x00FF}, 0xFF12AB00, {0x1212, 0xABAB, 0x0000}},
        {{0xFFFF, 0xFFFF, 0xFFFF}, 0xFFFFFFFF, {0xFFFF, 0xFFFF, 0xFFFF}},
        {{0, 0, 0}, 0xFF000000, {0, 0, 0}},
        {{0x80FF, 0x7F00, 0x0100}, 0xFF807F01, {0x8080, 0x7F7F, 0x0101}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        CColor const color(c.in);
        EXPECT_EQ(color, CColor(c.value));
        EXPECT_EQ(color.GetOSColor(), c.back);
        RGBColor filled {1, 2, 3};
        EXPECT_EQ(&color.GetOSColor(filled), &filled);
        EXPECT_EQ(filled, c.back);

        CColor set(0x00123456);
        set.SetOSColor(c.in);
        EXPECT_EQ(set.Get(), c.value);
    }
}

// The top byte is part of the value but not of the platform colour.
TEST(CColor, TopByteIsComparedButNotConverted)
{
    EXPECT_NE(CColor(0x00FFFFFF), CColor(0xFFFFFFFF));
    EXPECT_EQ(CColor(0x00FFFFFF).GetOSColor(), CColor(0xFFFFFFFF).GetOSColor());
    EXPECT_EQ(CColor().Get(), 0u);
}

// The stored form is the whole value in the stream's order: read back
// through a stream of the same order it is the same colour, top byte
// included.
TEST(CColor, StreamKeepsAllThirtyTwoBits)
{
    struct Case {
        char const* name;
        bool swap;
        std::vector<unsigned char> bytes; // as written on this (little-endian) machine
    } const cases[] = {
        {"native order", false, {0x78, 0x56, 0x34, 0x12}},
        {"swapped", true, {0x12, 0x34, 0x56, 0x78}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryContainer stream(16);
        stream.SetSwap(c.swap);
        CColor(0x12345678).PutStream(stream);
        CColor(0xFF000000).PutStream(stream);
        unsigned char const* const data = static_cast<unsigned char const*>(stream.Block().Data());
        EXPECT_EQ(std::vector<unsigned char>(data, data + 4), c.bytes);

        stream.SetReadPosition(0);
        CColor first;
        CColor second;
        first.GetStream(stream);
        second.GetStream(stream);
        EXPECT_EQ(first, CColor(0x12345678));
        EXPECT_EQ(second, CColor(0xFF000000));
    }
}

// A colour that runs out of bytes throws the stream's end error.
TEST(CColor, ShortStreamThrows)
{
    CMemoryContainer stream(16);
    stream.Put("\x01\x02\x03", 3);
    stream.SetReadPosition(0);
    CColor color(7);
    EXPECT_THROW(color.GetStream(stream), CException);
}

TEST(CColor, PlatformForms)
{
    EXPECT_EQ(MakeOSColor(255, 255, 255), (RGBColor {0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(MakeOSColor(0, 0, 0), (RGBColor {0, 0, 0}));
    EXPECT_EQ(MakeOSColor(0x12, 0x80, 0xFE), (RGBColor {0x1212, 0x8080, 0xFEFE}));

    ARGBColor components {9, 9, 9, 9};
    RGBColorToARGBColor({0xFFFF, 0x8000, 0}, components);
    EXPECT_DOUBLE_EQ(components.red, 1.0);
    EXPECT_DOUBLE_EQ(components.green, 0x8000 / 65535.0);
    EXPECT_DOUBLE_EQ(components.blue, 0.0);
    EXPECT_DOUBLE_EQ(components.alpha, 1.0);

    NSColorRef const color = RGBColorToNSColor({0, 0x3333, 0xFFFF});
    ASSERT_TRUE(color);
    EXPECT_DOUBLE_EQ(color->Red(), 0.0);
    EXPECT_DOUBLE_EQ(color->Green(), 0.2);
    EXPECT_DOUBLE_EQ(color->Blue(), 1.0);
    EXPECT_DOUBLE_EQ(color->Alpha(), 1.0);

    NSColorRef const translucent = ARGBColorToNSColor({0.25, 0.5, 0.75, 0.5});
    EXPECT_DOUBLE_EQ(translucent->Red(), 0.25);
    EXPECT_DOUBLE_EQ(translucent->Alpha(), 0.5);
}

} // namespace
} // namespace Dravon
