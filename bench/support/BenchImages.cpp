/*
 * Builds repeatable test images in memory and translates between content kinds and their names.
 * Pixels sizes one interleaved buffer, then either fills it directly or passes it to Photo or
 * Dense, which write it front to back through a moving pointer. Each random filler seeds its own
 * generator with a constant, so adding, dropping or reordering draws changes the bytes that
 * follow.
 */
#include "BenchImages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace bench_images {

namespace {

struct Named {
    Content content;
    char const* name;
};

// Name and Parse both search this table, so a kind without a row here prints as "?" and cannot be
// parsed.
Named const kNames[] = {
    { Content::kFlat, "flat" },
    { Content::kPhoto, "photo" },
    { Content::kNoise, "noise" },
    { Content::kDense, "dense" },
};

// A photograph's statistics: smooth light over the frame, saturated
// highlights and crushed shadows where it leaves the sample range, and sensor
// noise everywhere else, so that neighbouring pixels seldom match except
// where the light clips.
void Photo(std::vector<std::uint8_t>& pixels, int width, int height, int channels)
{
    std::mt19937 random(12345);
    // The sines depend only on the column, so they are computed once here and reused by each row.
    std::vector<double> across(static_cast<std::size_t>(width));
    std::vector<double> tint(std::size_t(width) * std::size_t(channels));
    for (int x = 0; x < width; ++x) {
        across[std::size_t(x)] = std::sin(x / 900.0 + 0.4);
        for (int c = 0; c < channels; ++c)
            tint[std::size_t(x) * std::size_t(channels) + std::size_t(c)] = 24 * std::sin(x / 250.0 + 2 * c);
    }
    std::uint8_t* out = pixels.data();
    for (int y = 0; y < height; ++y) {
        double const down = std::cos(y / 600.0);
        for (int x = 0; x < width; ++x) {
            // In row 0, column 0 gives 128 + 210 * 0.389, about 210, while column 1050 gives about
            // 338, which the clamp below turns into 255.
            double const light = 128 + 210 * across[std::size_t(x)] * down;
            for (int c = 0; c < channels; ++c) {
                std::uint32_t const bits = random();
                int const noise = int(bits & 3) + int(bits >> 2 & 3) - 3; // -3 to 3, mostly near 0
                double const value = light + tint[std::size_t(x) * std::size_t(channels) + std::size_t(c)] + noise;
                *out++ = std::uint8_t(std::clamp(int(value), 0, 255));
            }
        }
    }
}

// Per row: unit 3k is new, unit 3k + 1 differs from it, unit 3k + 2 repeats
// unit 3k + 1; each new unit differs from the one before.
void Dense(std::vector<std::uint8_t>& pixels, int width, int height, int channels)
{
    std::mt19937 random(777);
    std::size_t const unit = std::size_t(channels);
    std::uint8_t* out = pixels.data();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = out;
        for (int x = 0; x < width; ++x, out += unit) {
            // A row runs A B B C D D. The copy looks back one unit, which stays inside the row
            // because x is at least 2 here.
            if (x % 3 == 2) {
                std::memcpy(out, out - unit, unit);
                continue;
            }
            // Draws again while the unit equals its left neighbour. Testing out != row first keeps
            // the first pixel from being compared with memory before the row.
            do {
                for (std::size_t c = 0; c < unit; ++c)
                    out[c] = std::uint8_t(random());
            } while (out != row && std::memcmp(out, out - unit, unit) == 0);
        }
    }
}

} // namespace

char const* Name(Content content)
{
    for (Named const& named : kNames)
        if (named.content == content)
            return named.name;
    return "?";
}

bool Parse(std::string const& name, Content& content)
{
    // The match is exact, and content keeps its old value when no name fits.
    for (Named const& named : kNames) {
        if (name == named.name) {
            content = named.content;
            return true;
        }
    }
    return false;
}

std::vector<std::uint8_t> Pixels(Content content, int width, int height, int channels)
{
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * std::size_t(channels));
    switch (content) {
    case Content::kFlat:
        // Channel c gets 90 + 40c, so four channels hold 90, 130, 170 and 210.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = std::uint8_t(90 + 40 * int(i % std::size_t(channels)));
        break;
    case Content::kPhoto:
        Photo(pixels, width, height, channels);
        break;
    case Content::kNoise: {
        std::mt19937 random(4242);
        for (std::uint8_t& sample : pixels)
            sample = std::uint8_t(random());
        break;
    }
    case Content::kDense:
        Dense(pixels, width, height, channels);
        break;
    }
    return pixels;
}

} // namespace bench_images
