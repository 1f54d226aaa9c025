#include <gtest/gtest.h>

#include "crop/BlockStack.h"
#include "crop/CropResult.h"
#include "crop/SeedFill.h"

#include <deque>
#include <memory>
#include <new>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace CropPhotos {
namespace {

// A mask of width x height bytes and a fill plane beside it, each with a
// stride of its own, as the seed fill's callbacks see them.
struct Planes {
    Planes(int width, int height, int maskStride, int fillStride)
        : width(width), height(height), mask(std::size_t(maskStride) * std::size_t(height), 0),
          fill(std::size_t(fillStride) * std::size_t(height), 0),
          data {mask.data(), fill.data(), maskStride, fillStride, IntWindow {}}
    {
    }
    // The callbacks' context points into the planes: moved, never copied.
    Planes(Planes&&) = default;
    Planes(Planes const&) = delete;

    std::uint8_t& Mask(int x, int y) { return mask[std::size_t(y) * std::size_t(data.maskStride) + std::size_t(x)]; }
    std::uint8_t& Fill(int x, int y) { return fill[std::size_t(y) * std::size_t(data.fillStride) + std::size_t(x)]; }

    int width;
    int height;
    std::vector<std::uint8_t> mask;
    std::vector<std::uint8_t> fill;
    SeedFillData data;
};

std::int32_t FillThroughCallbacks(Planes& planes, int x, int y, IntWindow window)
{
    SetIntWindow(planes.data.bounds, x, y, x, y);
    return fill(x, y, &window, SeedFillPixelRead, SeedFillPixelWrite, SeedFillPixelEqual, &planes.data);
}

// The region a plain breadth-first walk finds: the 4-connected non-zero
// mask pixels of the seed inside the window, or nothing.
std::vector<bool> Reference(Planes& planes, int x, int y, IntWindow const& window)
{
    std::vector<bool> region(std::size_t(planes.width) * std::size_t(planes.height), false);
    auto inside = [&](int px, int py) {
        return px >= window.x0 && px <= window.x1 && py >= window.y0 && py <= window.y1 && planes.Mask(px, py) != 0;
    };
    if (!inside(x, y))
        return region;
    std::deque<std::pair<int, int>> queue {{x, y}};
    region[std::size_t(y) * std::size_t(planes.width) + std::size_t(x)] = true;
    while (!queue.empty()) {
        auto const [px, py] = queue.front();
        queue.pop_front();
        int const steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto const& step : steps) {
            int const nx = px + step[0];
            int const ny = py + step[1];
            if (!inside(nx, ny) || region[std::size_t(ny) * std::size_t(planes.width) + std::size_t(nx)])
                continue;
            region[std::size_t(ny) * std::size_t(planes.width) + std::size_t(nx)] = true;
            queue.emplace_back(nx, ny);
        }
    }
    return region;
}

TEST(SeedFill, FillsWhatABreadthFirstWalkFindsOnRandomMasks)
{
    std::mt19937 random(43);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int run = 0; run < 300; ++run) {
        int const width = pick(1, 70);
        int const height = pick(1, 70);
        Planes planes(width, height, width + pick(0, 5), width + pick(0, 5));
        double const density = 0.3 + 0.4 * (run % 9) / 8.0;
        std::bernoulli_distribution on(density);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                planes.Mask(x, y) = on(random) ? std::uint8_t(pick(1, 255)) : 0;
        IntWindow window {pick(0, width - 1), pick(0, height - 1), 0, 0};
        window.x1 = pick(window.x0, width - 1);
        window.y1 = pick(window.y0, height - 1);
        int const x = pick(window.x0, window.x1);
        int const y = pick(window.y0, window.y1);
        std::ostringstream trace;
        trace << "run " << run << ": " << width << " x " << height << ", window " << window.x0 << "," << window.y0
              << " .. " << window.x1 << "," << window.y1 << ", seed " << x << "," << y;
        SCOPED_TRACE(trace.str());

        std::vector<bool> const expected = Reference(planes, x, y, window);
        ASSERT_EQ(FillThroughCallbacks(planes, x, y, window), kCropSuccess);
        IntWindow box {x, y, x, y};
        for (int py = 0; py < height; ++py) {
            for (int px = 0; px < width; ++px) {
                bool const in = expected[std::size_t(py) * std::size_t(width) + std::size_t(px)];
                // A filled pixel takes the mask's value.
                ASSERT_EQ(int(planes.Fill(px, py)), in ? int(planes.Mask(px, py)) : 0) << "at " << px << "," << py;
                if (in)
                    box = IntWindow {std::min(box.x0, px), std::min(box.y0, py), std::max(box.x1, px),
                                     std::max(box.y1, py)};
            }
        }
        EXPECT_EQ(planes.data.bounds.x0, box.x0);
        EXPECT_EQ(planes.data.bounds.y0, box.y0);
        EXPECT_EQ(planes.data.bounds.x1, box.x1);
        EXPECT_EQ(planes.data.bounds.y1, box.y1);
    }
}

// Callbacks of the caller's own: a region of equal values, each pixel
// counted as it is written.
struct Counting {
    std::vector<std::uint8_t> values;
    std::vector<int> writes;
    int width;
};

unsigned char CountingRead(int x, int y, void* data)
{
    Counting const& c = *static_cast<Counting*>(data);
    return c.values[std::size_t(y) * std::size_t(c.width) + std::size_t(x)];
}

void CountingWrite(int x, int y, void* data)
{
    Counting& c = *static_cast<Counting*>(data);
    ++c.writes[std::size_t(y) * std::size_t(c.width) + std::size_t(x)];
}

int CountingEqual(unsigned char value, int x, int y, unsigned char seedValue, void* data)
{
    Counting const& c = *static_cast<Counting*>(data);
    return value == seedValue && c.writes[std::size_t(y) * std::size_t(c.width) + std::size_t(x)] == 0;
}

TEST(SeedFill, WritesEachPixelOfARegionOfTheSeedsValueOnce)
{
    // Three values in stripes and blocks; the region of value 1 winds round
    // the others.
    char const* const rows[] = {
        "1111111111",
        "1222222221",
        "1211111121",
        "1213333121",
        "1211113121",
        "1222213121",
        "1111113111",
    };
    Counting c {{}, {}, 10};
    for (char const* row : rows)
        for (int x = 0; x < 10; ++x)
            c.values.push_back(std::uint8_t(row[x] - '0'));
    c.writes.assign(c.values.size(), 0);
    IntWindow window {0, 0, 9, 6};
    ASSERT_EQ(fill(0, 0, &window, CountingRead, CountingWrite, CountingEqual, &c), kCropSuccess);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        // The winding 1s inside meet the outer ring only along the bottom
        // row; the 3s they wind round are another region.
        bool const connected = c.values[i] == 1;
        EXPECT_EQ(c.writes[i], connected ? 1 : 0) << "pixel " << i;
    }
}

TEST(SeedFill, ASeedOutsideTheWindowReadsAndWritesNothing)
{
    // The planes are exactly the window's size: reading the seed before
    // testing the window read outside them.
    struct Case {
        char const* name;
        int x, y;
    } const cases[] = {
        {"left", -1, 1}, {"right", 3, 1}, {"above", 1, -1}, {"below", 1, 3}, {"far", -1000000, 1000000},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto mask = std::make_unique<std::uint8_t[]>(9);
        auto filled = std::make_unique<std::uint8_t[]>(9);
        std::fill_n(mask.get(), 9, 7);
        std::fill_n(filled.get(), 9, 0);
        SeedFillData data {mask.get(), filled.get(), 3, 3, IntWindow {}};
        IntWindow window {0, 0, 2, 2};
        EXPECT_EQ(fill(c.x, c.y, &window, SeedFillPixelRead, SeedFillPixelWrite, SeedFillPixelEqual, &data),
                  kCropSuccess);
        EXPECT_EQ(std::count(filled.get(), filled.get() + 9, 0), 9);
    }
    // An inverted window holds no seed at all.
    Planes planes(3, 3, 3, 3);
    planes.Mask(1, 1) = 5;
    EXPECT_EQ(FillThroughCallbacks(planes, 1, 1, IntWindow {2, 0, 0, 2}), kCropSuccess);
    EXPECT_EQ(planes.Fill(1, 1), 0);
}

TEST(SeedFill, ASeedOnTheBackgroundFillsNothingAndKeepsItsOnePixelWindow)
{
    // Its four neighbours are in the mask: the lines above and below used to
    // be explored as if the seed's own were filled.
    Planes planes(5, 5, 5, 5);
    planes.Mask(0, 0) = planes.Mask(1, 0) = planes.Mask(3, 2) = planes.Mask(1, 2) = 9;
    planes.Mask(2, 1) = planes.Mask(2, 3) = planes.Mask(2, 4) = 9;
    ASSERT_EQ(FillThroughCallbacks(planes, 2, 2, IntWindow {0, 0, 4, 4}), kCropSuccess);
    EXPECT_EQ(std::count(planes.fill.begin(), planes.fill.end(), 0), 25);
    EXPECT_EQ(planes.data.bounds.x0, 2);
    EXPECT_EQ(planes.data.bounds.y0, 2);
    EXPECT_EQ(planes.data.bounds.x1, 2);
    EXPECT_EQ(planes.data.bounds.y1, 2);
}

TEST(SeedFill, TheCallbacksReadTheMaskAndMarkTheFillPlane)
{
    Planes planes(4, 3, 6, 5);
    planes.Mask(2, 1) = 200;
    planes.Mask(3, 2) = 17;
    EXPECT_EQ(SeedFillPixelRead(2, 1, &planes.data), 200);
    // Equal looks at the planes, not at the values it is given.
    EXPECT_EQ(SeedFillPixelEqual(0, 2, 1, 99, &planes.data), 1);
    EXPECT_EQ(SeedFillPixelEqual(200, 1, 1, 200, &planes.data), 0);
    SetIntWindow(planes.data.bounds, 2, 1, 2, 1);
    SeedFillPixelWrite(3, 2, &planes.data);
    EXPECT_EQ(planes.Fill(3, 2), 17);
    EXPECT_EQ(SeedFillPixelEqual(17, 3, 2, 17, &planes.data), 0);
    EXPECT_EQ(planes.data.bounds.x1, 3);
    EXPECT_EQ(planes.data.bounds.y1, 2);
    EXPECT_EQ(planes.data.bounds.x0, 2);
    EXPECT_EQ(planes.data.bounds.y0, 1);
}

// A comb: a bar along the top and many one-pixel teeth below it, so that
// the fill's work stack holds a segment for every tooth at once.
Planes Comb(int teeth, int length)
{
    Planes planes(2 * teeth, length + 1, 2 * teeth, 2 * teeth);
    for (int x = 0; x < 2 * teeth; ++x)
        planes.Mask(x, 0) = 1;
    for (int t = 0; t < teeth; ++t)
        for (int y = 1; y <= length; ++y)
            planes.Mask(2 * t, y) = 1;
    return planes;
}

TEST(SeedFill, ARefusedStackBlockGivesMemoryExhaustedAndLeavesNothingAllocated)
{
    // The first block holds the seed's segments; 700 teeth need two more.
    // Leaks would be reported when the process ends.
    for (int k : {1, 2, 3}) {
        SCOPED_TRACE(k);
        Planes planes = Comb(700, 3);
        detail::FailStackBlockAllocation(k);
        EXPECT_EQ(FillThroughCallbacks(planes, 0, 0, IntWindow {0, 0, 1399, 3}), kCropMemoryExhausted);
        detail::FailStackBlockAllocation(0);
    }
    // Without a refusal the comb fills whole.
    Planes planes = Comb(700, 3);
    ASSERT_EQ(FillThroughCallbacks(planes, 0, 0, IntWindow {0, 0, 1399, 3}), kCropSuccess);
    EXPECT_EQ(planes.fill, planes.mask);
}

TEST(SeedFill, ACallbackThatThrowsEndsTheFill)
{
    struct Case {
        char const* name;
        bool memory;
        std::int32_t code;
    } const cases[] = {
        {"std::bad_alloc is memory", true, kCropMemoryExhausted},
        {"anything else", false, kCropNothingUsable},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Throws at the 500th write, with the stack grown over blocks.
        struct Thrower {
            Planes planes = Comb(700, 3);
            int writes = 0;
            bool memory;
        } thrower {Comb(700, 3), 0, c.memory};
        auto write = [](int x, int y, void* data) {
            Thrower& t = *static_cast<Thrower*>(data);
            if (++t.writes == 500) {
                if (t.memory)
                    throw std::bad_alloc();
                throw std::runtime_error("the host went away");
            }
            SeedFillPixelWrite(x, y, &t.planes.data);
        };
        auto read = [](int x, int y, void* data) { return SeedFillPixelRead(x, y, &static_cast<Thrower*>(data)->planes.data); };
        auto equal = [](unsigned char value, int x, int y, unsigned char seed, void* data) {
            return SeedFillPixelEqual(value, x, y, seed, &static_cast<Thrower*>(data)->planes.data);
        };
        IntWindow window {0, 0, 1399, 3};
        EXPECT_EQ(fill(0, 0, &window, read, write, equal, &thrower), c.code);
        EXPECT_EQ(thrower.writes, 500);
    }
}

TEST(SeedFill, TheWorkStackGrowsAndShrinksInBlocks)
{
    detail::BlockStack<int, 4> stack;
    EXPECT_TRUE(stack.Empty());
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(stack.Push(i));
    // A refused block leaves the stack as it was.
    detail::FailStackBlockAllocation(1);
    EXPECT_TRUE(stack.Push(11));
    EXPECT_FALSE(stack.Push(12)) << "the 13th item needs a fourth block";
    detail::FailStackBlockAllocation(0);
    for (int i = 11; i >= 0; --i) {
        ASSERT_FALSE(stack.Empty());
        EXPECT_EQ(stack.Top(), i);
        EXPECT_EQ(stack.Pop(), i);
    }
    EXPECT_TRUE(stack.Empty());
    // Growing again across a block's edge.
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(stack.Push(i));
    EXPECT_EQ(stack.Pop(), 8);
    EXPECT_TRUE(stack.Push(80));
    EXPECT_EQ(stack.Top(), 80);
}

} // namespace
} // namespace CropPhotos
