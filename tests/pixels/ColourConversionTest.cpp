/*
 * Compares the RGB to HSV, HSV to RGB and RGB to V conversions with plain integer models. Known
 * colours pin the single-colour forms to fixed numbers. The view forms then run over large images,
 * in place and into a second view, and each pixel is compared with the model. Two more tests cover
 * the limits: rows that end against an inaccessible page, and views that lack planes or area and
 * must stay unchanged.
 */
#include "pixels/ColourConversion.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "pixels/CPixels.h"
#include "pixels/PlaneImage.h"
#include "support/GuardedPixels.h"

namespace Dravon {
namespace {

using Byte = unsigned char;
using Triple = std::array<int, 3>;
using dravon_test::GuardedPixels;
using Image = dravon_test::PlaneImage<>;

// The conversions written again from their definitions, on ints.
Triple ModelRGBToHSV(Triple rgb)
{
    auto const [r, g, b] = rgb;
    int const max = std::max({r, g, b});
    int const min = std::min({r, g, b});
    // Returns before the saturation below would divide by a max of 0.
    if (max == 0)
        return {0, 0, 0};
    int const d = max - min;
    int h = 0;
    // The circle of 256 hues has six sectors of about 43, with red, green and blue at 0, 85 and
    // 170. Red is tested first, then green, which settles ties: yellow (255, 255, 0) takes the red
    // formula and gives 255 * 43 / 255 = 43. Division truncates toward zero, so -43 / 255 is 0.
    if (d > 0)
        h = r == max ? (g - b) * 43 / d : g == max ? (b - r) * 43 / d + 85 : (r - g) * 43 / d + 170;
    // A negative hue wraps: -43 becomes 213. Adding half of max rounds the saturation to the
    // nearest value: (200, 100, 50) gives (100 + 150 * 255) / 200 = 191.
    return {(h + 256) % 256, ((max >> 1) + d * 255) / max, max};
}

Triple ModelHSVToRGB(Triple hsv)
{
    auto const [h, s, v] = hsv;
    if (s == 0)
        return {v, v, v};
    // 64-bit because the products below pass the range of int: 65535 * 255 * 256 is over 4 * 10^9.
    // For (14, 191, 200), f is 84, p is 50 and t is 32874 * 51200 >> 24 = 100, which gives back
    // (200, 100, 50).
    long long const f = (h % 43) * 6;
    int const p = ((255 - s) * v) >> 8;
    int const q = static_cast<int>(((65535 - f * s) * (v * 256LL)) >> 24);
    int const t = static_cast<int>(((65535 - (255 - f) * s) * (v * 256LL)) >> 24);
    // 255 / 43 is 5, so a byte hue never gets past sector 5, which holds 41 hues where the others
    // hold 43.
    switch (h / 43) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

// Passes a triple through the single-colour overload, which overwrites its three byte arguments
// with the result.
Triple RGBToHSV(Triple in)
{
    Byte a = static_cast<Byte>(in[0]), b = static_cast<Byte>(in[1]), c = static_cast<Byte>(in[2]);
    RGBToHSV_8(a, b, c);
    return {a, b, c};
}

Triple HSVToRGB(Triple in)
{
    Byte a = static_cast<Byte>(in[0]), b = static_cast<Byte>(in[1]), c = static_cast<Byte>(in[2]);
    HSVToRGB_8(a, b, c);
    return {a, b, c};
}

std::string Text(Triple t)
{
    return "(" + std::to_string(t[0]) + ", " + std::to_string(t[1]) + ", " + std::to_string(t[2]) + ")";
}

TEST(ColourConversion, KnownColours)
{
    struct Case {
        char const* name;
        Triple rgb, hsv, back;
    };
    Case const cases[] = {
        {"black", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"white", {255, 255, 255}, {0, 0, 255}, {255, 255, 255}},
        {"grey 128", {128, 128, 128}, {0, 0, 128}, {128, 128, 128}},
        {"red", {255, 0, 0}, {0, 255, 255}, {255, 1, 0}},
        {"blue", {0, 0, 255}, {170, 255, 255}, {0, 10, 255}},
        {"magenta: the red formula, -43 kept as 213", {255, 0, 255}, {213, 255, 255}, {246, 0, 255}},
        {"-43 / 255 truncates to 0", {255, 0, 1}, {0, 255, 255}, {255, 1, 0}},
        {"a brown that converts back exactly", {200, 100, 50}, {14, 191, 200}, {200, 100, 50}},
        {"yellow: a tie goes to red", {255, 255, 0}, {43, 255, 255}, {254, 255, 0}},
        {"cyan: a tie goes to green", {0, 255, 255}, {128, 255, 255}, {0, 255, 252}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(RGBToHSV(c.rgb)), Text(c.hsv));
        // Starts from the tabled HSV, not from the result above, so an error in one direction does
        // not spoil the check of the other. The way back is not always exact: red returns with
        // green 1, since (65535 - 255 * 255) * 65280 >> 24 is 1.
        EXPECT_EQ(Text(HSVToRGB(c.hsv)), Text(c.back));
    }
    // Sector 5 at the top of the hue circle.
    EXPECT_EQ(Text(HSVToRGB({255, 255, 255})), Text({255, 0, 16}));
    // No saturation is grey, whatever the hue.
    for (int h : {0, 42, 43, 128, 255})
        EXPECT_EQ(Text(HSVToRGB({h, 0, 77})), Text({77, 77, 77})) << "hue " << h;
}

// Colours are checked a chunk of 2^20 at a time, in images of rows of 4111
// pixels (256 vector blocks of 16 and a tail of 15); the 256 rows hold the
// chunk and then its first 7,680 colours again.
constexpr int kWidth = 4111;
constexpr int kRows = 256;
constexpr int kChunk = 1 << 20;

using Colour = Triple (*)(int);

void FillChunk(Image& image, int first, Colour colour)
{
    // Treats each plane as one unbroken run of pixels, so it suits only images whose rows follow
    // one another without a gap; PixelAt makes the same assumption.
    std::size_t const plane = image.bytes.size() / 3;
    for (std::size_t i = 0; i < plane; ++i) {
        // An image has 4111 * 256 = 1,052,416 positions, so the last 3,840 wrap to the start of
        // the chunk.
        Triple const c = colour(first + static_cast<int>(i % kChunk));
        for (int k = 0; k < 3; ++k)
            image.bytes[k * plane + i] = static_cast<Byte>(c[k]);
    }
}

Triple PixelAt(Image const& image, std::size_t i)
{
    std::size_t const plane = image.bytes.size() / 3;
    return {image.bytes[i], image.bytes[plane + i], image.bytes[2 * plane + i]};
}

// Each view form over `count` colours, in place and into another view,
// against the model; the first pixel that differs is named.
void ExpectViewForms(int count, Colour colour, void (*inPlaceForm)(CPixels&),
                     void (*separateForm)(CPixels&, CPixels const&), Triple (*model)(Triple))
{
    Image input(3, kWidth, kRows), inPlace(3, kWidth, kRows), separate(3, kWidth, kRows, 1);
    // count should be a multiple of the chunk, as FillChunk writes a full one each time; 2^24
    // colours take 16 rounds.
    for (int first = 0; first < count; first += kChunk) {
        FillChunk(input, first, colour);
        // The in-place form overwrites its source, so it works on a copy, and input stays intact
        // for the other form and the model.
        inPlace.bytes = input.bytes;
        CPixels inPlaceView = inPlace.View();
        inPlaceForm(inPlaceView);
        CPixels separateView = separate.View();
        separateForm(separateView, input.View());
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::size_t const i = static_cast<std::size_t>(y) * kWidth + x;
                Triple const in = PixelAt(input, i);
                Triple const a = PixelAt(inPlace, i);
                Triple const b = {separate.At(0, x, y), separate.At(1, x, y), separate.At(2, x, y)};
                Triple const expected = model(in);
                // FAIL returns from this function only, at the first wrong pixel; the calling test
                // goes on.
                if (a != expected || b != expected)
                    FAIL() << Text(in) << " gives " << Text(a) << " in place and " << Text(b)
                           << " into another view, expected " << Text(expected);
            }
    }
}

Triple RGBColour(int i) { return {i >> 16, (i >> 8) & 255, i & 255}; }

// Every 24-bit colour through the vectorised forms: RGB to HSV and to V.
TEST(ColourConversion, VectorFormsGiveTheFormulasBytesForEveryColour)
{
    ExpectViewForms(1 << 24, RGBColour, RGBToHSV_8, RGBToHSV_8, ModelRGBToHSV);

    Image input(3, kWidth, kRows), value(1, kWidth, kRows, 3);
    for (int first = 0; first < 1 << 24; first += kChunk) {
        FillChunk(input, first, RGBColour);
        CPixels valueView = value.View();
        RGBToV_8(valueView, input.View());
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Triple const in = PixelAt(input, static_cast<std::size_t>(y) * kWidth + x);
                int const expected = std::max({in[0], in[1], in[2]});
                if (value.At(0, x, y) != expected)
                    FAIL() << Text(in) << " gives " << int{value.At(0, x, y)} << ", expected " << expected;
            }
    }
}

// Every hue and saturation at 16 values from 0 to 255.
TEST(ColourConversion, HSVToRGBViewFormsGiveTheFormulasBytes)
{
    // i >> 16 runs from 0 to 15, and the factor 17 spreads that evenly up to 15 * 17 = 255.
    ExpectViewForms(
        1 << 20, [](int i) { return Triple{i & 255, (i >> 8) & 255, (i >> 16) * 17}; }, HSVToRGB_8, HSVToRGB_8,
        ModelHSVToRGB);
}

// Rows that end against an inaccessible page: the vector blocks and tails
// read and write no sample past the width.
TEST(ColourConversion, NoFormTouchesPastTheRowsEnd)
{
    std::mt19937 random(11);
    for (int width : {1, 15, 16, 17, 47}) {
        SCOPED_TRACE(width);
        GuardedPixels source(3, width, 2);
        GuardedPixels destination(3, width, 2);
        for (int p = 0; p < 3; ++p)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width; ++x)
                    source.Row(p, y)[x] = static_cast<Byte>(random());
        CPixels sourceView, destinationView;
        source.Describe(sourceView);
        destination.Describe(destinationView);
        // Compares against the source as it is at the time of the call, so the forms that
        // overwrite the source have to come after the last check.
        auto check = [&](Triple (*model)(Triple)) {
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width; ++x) {
                    Triple const in = {source.Row(0, y)[x], source.Row(1, y)[x], source.Row(2, y)[x]};
                    Triple const out = {destination.Row(0, y)[x], destination.Row(1, y)[x],
                                        destination.Row(2, y)[x]};
                    ASSERT_EQ(Text(out), Text(model(in))) << "(" << x << ", " << y << ")";
                }
        };
        RGBToHSV_8(destinationView, sourceView);
        check(ModelRGBToHSV);
        HSVToRGB_8(destinationView, sourceView);
        check(ModelHSVToRGB);
        RGBToV_8(destinationView, sourceView);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(destination.Row(0, y)[x],
                          std::max({source.Row(0, y)[x], source.Row(1, y)[x], source.Row(2, y)[x]}));
        // No result is compared here; the calls only have to stay clear of the inaccessible page.
        RGBToHSV_8(sourceView);
        HSVToRGB_8(sourceView);
    }
}

TEST(ColourConversion, ViewsWithoutThreePlanesOrAreaAreLeftAlone)
{
    std::mt19937 random(2);
    Image image(3, 20, 2, 0, random);
    Image const before = image;
    CPixels twoPlanes = image.View(0, 2);
    RGBToHSV_8(twoPlanes);
    HSVToRGB_8(twoPlanes);
    CPixels noArea = image.View(0, 3, 0, 0, 0, 2);
    RGBToHSV_8(noArea);
    RGBToV_8(noArea, image.View());
    // One plane is enough to hold the values, but the source offers two of the three it needs, so
    // nothing may be written.
    CPixels destination = image.View(0, 1);
    RGBToV_8(destination, image.View(0, 2));
    EXPECT_EQ(image.bytes, before.bytes);
}

} // namespace
} // namespace Dravon
