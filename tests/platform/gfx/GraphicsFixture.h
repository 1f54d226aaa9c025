#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/gfx/BitmapContext.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/DataProvider.h"
#include "plat/gfx/Image.h"
#include "plat/testing/Graphics.h"

namespace plat_gfx_test {

// Every graphics test ends with no platform object alive and no current
// context left behind.
class GraphicsTest : public testing::Test {
protected:
    void SetUp() override { plat::testing::ResetGraphics(); }
    void TearDown() override
    {
        plat::testing::ResetGraphics();
        EXPECT_EQ(plat::testing::LiveGraphicsObjects(), plat::testing::LiveGraphics {}) << "a platform object leaked";
    }
};

// A bitmap context over bytes the test owns, white and opaque at first:
// premultiplied ARGB32 unless told otherwise.
struct Canvas {
    explicit Canvas(int width, int height, std::size_t bitsPerComponent = 8,
                    std::uint32_t bitmapInfo = plat::gfx::kImageAlphaPremultipliedFirst, bool grey = false,
                    std::size_t bytesPerPixel = 4)
        : width(width), height(height), bytesPerRow(static_cast<std::size_t>(width) * bytesPerPixel + 3),
          bytes(bytesPerRow * static_cast<std::size_t>(height), 0xFF)
    {
        auto space = grey ? plat::gfx::ColorSpace::CreateDeviceGray() : plat::gfx::ColorSpace::CreateDeviceRGB();
        context = plat::gfx::BitmapContext::Create(bytes.data(), static_cast<std::size_t>(width),
                                                   static_cast<std::size_t>(height), bitsPerComponent, bytesPerRow,
                                                   space.Get(), bitmapInfo);
    }

    plat::gfx::BitmapContext& operator*() const { return *context; }
    plat::gfx::BitmapContext* operator->() const { return context.Get(); }
    std::uint32_t At(int x, int y) const { return plat::testing::PixelAt(*context, x, y); }
    // The rows as text, one character a pixel: '#' where the pixel is
    // `ink`, '.' where it is anything else.
    std::vector<std::string> Rows(std::uint32_t ink) const
    {
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x)
                row += At(x, y) == ink ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }

    int width;
    int height;
    std::size_t bytesPerRow; // with slack past the pixels, as real rows have
    std::vector<std::uint8_t> bytes;
    plat::gfx::Ref<plat::gfx::BitmapContext> context;
};

// An image over bytes the test keeps and may change: 8-bit grey, or RGB
// layouts of 8-bit components.
struct TestImage {
    TestImage(std::vector<std::uint8_t> data, std::size_t width, std::size_t height, std::size_t bitsPerPixel,
              std::uint32_t alpha, bool grey = false, bool interpolate = false)
        : bytes(std::move(data))
    {
        auto space = grey ? plat::gfx::ColorSpace::CreateDeviceGray() : plat::gfx::ColorSpace::CreateDeviceRGB();
        auto provider = plat::gfx::DataProvider::CreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
        image = plat::gfx::Image::Create(width, height, 8, bitsPerPixel, width * bitsPerPixel / 8, space.Get(), alpha,
                                         provider.Get(), nullptr, interpolate, 0);
    }
    // The image reads `bytes` where they are: never copied.
    TestImage(TestImage const&) = delete;
    TestImage& operator=(TestImage const&) = delete;

    std::vector<std::uint8_t> bytes;
    plat::gfx::Ref<plat::gfx::Image> image;
};

inline constexpr std::uint32_t kWhite = 0xFFFFFFFF;
inline constexpr std::uint32_t kBlack = 0xFF000000;
inline constexpr std::uint32_t kRed = 0xFFFF0000;
inline constexpr std::uint32_t kBlue = 0xFF0000FF;

// Where drawing tests write their pictures: the build folder.
inline std::string OutputPath(std::string const& name) { return std::string(DRAVON_TEST_OUTPUT) + "/" + name; }

} // namespace plat_gfx_test
