#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/GraphicsFixture.h"
#include "plat/gfx/DataProvider.h"
#include "plat/gfx/Image.h"

namespace gfx = plat::gfx;
namespace pt = plat::testing;
using namespace plat_gfx_test;

namespace {

using EndToEndTest = GraphicsTest;

// Shapes, dashes, a clip and images drawn into a 32-bit bitmap context over
// memory the test owns, written to PNG with the recording beside it
// (gfx-end-to-end.png and gfx-end-to-end.log in the test's build folder), so
// a person can hold one against the other.
TEST_F(EndToEndTest, SceneInCallerMemoryToPng)
{
    Canvas canvas(160, 120);
    gfx::Context& c = *canvas;
    pt::StartRecording(c);
    c.TranslateCTM(0, 120); // y down from the top, as the system draws
    c.ScaleCTM(1, -1);

    c.SetRGBFillColor(0.85, 0.1, 0.1, 1);
    c.FillEllipseInRect({ { 10, 10 }, 60, 40 });

    double const dash[] { 6, 3 };
    c.SetLineDash(0, dash, 2);
    c.SetLineWidth(2);
    c.SetRGBStrokeColor(0.1, 0.2, 0.8, 1);
    c.StrokeRect({ { 85, 10 }, 65, 40 });
    c.SetLineDash(0, nullptr, 0);

    c.SaveGState();
    c.ClipToRect({ { 10, 60 }, 60, 50 });
    c.SetRGBStrokeColor(0.1, 0.6, 0.2, 1);
    c.SetLineWidth(3);
    for (int x = -40; x < 80; x += 12) {
        c.MoveToPoint(x, 60);
        c.AddLineToPoint(x + 50, 110);
    }
    c.StrokePath();
    c.RestoreGState();

    // A 4 x 4 checker in 24-bit RGB, drawn four times larger; the owner
    // flips it back upright, as ports do.
    std::vector<std::uint8_t> checker;
    for (int i = 0; i < 16; ++i) {
        bool const dark = (i / 4 + i % 4) % 2;
        checker.insert(checker.end(), { std::uint8_t(dark ? 40 : 230), std::uint8_t(dark ? 40 : 200), std::uint8_t(dark ? 90 : 60) });
    }
    TestImage image(checker, 4, 4, 24, gfx::kImageAlphaNone, false, true);
    c.SaveGState();
    c.TranslateCTM(90, 60);
    c.TranslateCTM(0, 16);
    c.ScaleCTM(1, -1);
    c.DrawImage({ { 0, 0 }, 16, 16 }, image.image.Get());
    c.RestoreGState();

    c.SetBlendMode(gfx::kBlendModeXOR);
    c.SetRGBFillColor(0, 0, 0, 1);
    c.FillRect({ { 120, 70 }, 30, 30 });

    std::vector<std::string> const log = pt::RecordedLog(c);
    EXPECT_EQ(pt::UnbalancedRestores(c), 0u);

    // What the log says is where the pixels are.
    EXPECT_EQ(canvas.At(40, 30), 0xFFD91919u) << "inside the ellipse";
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    EXPECT_EQ(canvas.At(90, 62) & 0xFFFFFF, 0xE6C83Cu) << "the checker's light top-left square";
    EXPECT_EQ(canvas.At(94, 62) & 0xFFFFFF, 0x28285Au) << "a dark square to its right";
    EXPECT_EQ(canvas.At(135, 85), 0u) << "XOR of opaque over opaque clears";
    EXPECT_EQ(canvas.At(75, 85), kWhite) << "the diagonal lines stay inside their clip";

    std::string const png = OutputPath("gfx-end-to-end.png");
    ASSERT_TRUE(pt::WritePNG(c, png));
    std::ifstream in(png, std::ios::binary);
    std::string const head(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n");
    std::ofstream text(OutputPath("gfx-end-to-end.log"));
    for (std::string const& line : log)
        text << line << '\n';
}

} // namespace
