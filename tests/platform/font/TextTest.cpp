#include "plat/font/Text.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "plat/font/Font.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/testing/Fonts.h"
#include "plat/testing/Graphics.h"
#include "plat/text/String.h"
#include "platform/gfx/GraphicsFixture.h"

namespace {

namespace gfx = plat::gfx;
namespace pt = plat::testing;
using plat::font::DrawText;
using plat::font::Font;
using plat::font::TextAlignment;
using plat::font::TextBoundingRect;
using plat::font::TextSize;
using plat::font::TextStyle;
using plat_gfx_test::Canvas;

// The caller owns the result. Where it is written as *Str(...) inside a call, the temporary lives
// until the end of the full expression, long enough for that call to read the text.
std::unique_ptr<plat::text::String> Str(std::string const& utf8)
{
    return plat::text::String::CreateWithUTF8(utf8.data(), utf8.size());
}

// A metrics font with round numbers: 10 wide, lines 10 high (8 + 2 + 0).
pt::MetricsFont const kTens { 10, 8, 2, 0 };

TEST(Text, WidthIsTheSumOfTheLinearAdvances)
{
    Font const* f = Font::WithFamily("DejaVu Sans", 0, 13);
    ASSERT_NE(f, nullptr);
    // Holds pairs such as AV that kerning would pull together. The expected sum has no kerning, so
    // a measured width that applied it would differ.
    std::string const word = "Hamburgefonts, AVA!";
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, f->FilePath().c_str(), f->FaceIndex(), &face), 0);
    double units = 0;
    for (char c : word) {
        // FT_LOAD_NO_SCALE leaves the advance in font units, so no rounding to a pixel size enters
        // the sum.
        ASSERT_EQ(FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_NO_SCALE), 0);
        units += face->glyph->advance.x;
    }
    // Scaled once, after summing, and while the face is still open, since units_per_EM belongs to
    // it. With 2048 units per em, a sum of 20480 would give 20480 * 13 / 2048 = 130.
    double const expected = units * 13 / face->units_per_EM;
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    gfx::Size const size = TextSize(*Str(word), TextStyle { f });
    EXPECT_NEAR(size.width, expected, 1e-9);
    Font::Metrics const m = f->GetMetrics();
    EXPECT_NEAR(size.height, m.ascender - m.descender + m.leading, 1e-12);
    EXPECT_EQ(TextSize(*Str(word), TextStyle {}).width, TextSize(*Str(word), TextStyle { Font::SystemFont(12) }).width)
        << "no font is the system font at 12";
}

TEST(Text, LinesAndWrapping)
{
    // Sizes are counted in tens. "aa bb cc" at width 50 keeps "aa bb" on the first line, its next
    // space hanging, and puts "cc" below: 50 by 20. At 49 the first two words no longer fit
    // together, so three lines of 20 make 20 by 30. "abcdefgh" at 35 takes three characters a
    // line: 30 by 30.
    struct Case {
        char const* name;
        // Literals are split after a hex escape when the next letter is itself a hex digit, as in
        // \xA8 followed by c, which would otherwise be read as one longer escape.
        char const* text;
        double width; // 0: no wrapping
        gfx::Size size;
    } const cases[] = {
        { "empty text", "", 0, { 0, 0 } },
        { "one line", "abc", 0, { 30, 10 } },
        { "line feed, CR LF", "ab\ncd\r\ne", 0, { 20, 30 } },
        { "CR, LS, PS", "a\rb\xE2\x80\xA8" "c\xE2\x80\xA9" "d", 0, { 10, 40 } },
        { "a break at the end adds no line", "abc\n", 0, { 30, 10 } },
        { "a break alone is one empty line", "\n", 0, { 0, 10 } },
        { "empty paragraphs count", "a\n\n\nb", 0, { 10, 40 } },
        { "tab as a space, controls without width", "a\tb\x01" "c", 0, { 40, 10 } },
        { "a surrogate pair is one character", "\xF0\x9F\x98\x80x", 0, { 20, 10 } },
        { "trailing spaces count on an unwrapped line", "ab  ", 0, { 40, 10 } },
        { "fits exactly", "aa bb cc", 80, { 80, 10 } },
        { "breaks after the last space that fits", "aa bb cc", 50, { 50, 20 } },
        { "one short", "aa bb cc", 49, { 20, 30 } },
        { "spaces hang past the width", "aa    bb", 25, { 20, 20 } },
        { "a long word breaks where it must", "abcdefgh", 35, { 30, 30 } },
        { "a line keeps one character", "abc", 1, { 10, 30 } },
        { "wrapping starts again each paragraph", "aa bb\ncc dd ee", 50, { 50, 30 } },
        { "a negative width wraps nothing", "aa bb cc", -5, { 80, 10 } },
    };
    pt::ScopedMetricsFont metrics(kTens);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const text = Str(c.text);
        ASSERT_NE(text, nullptr);
        gfx::Rect const bounds = TextBoundingRect(*text, TextStyle {}, c.width);
        EXPECT_EQ(bounds, (gfx::Rect { { 0, 0 }, c.size.width, c.size.height }));
        // TextSize takes no width, so it can be compared on the rows that do not wrap by a width
        // of 0.
        if (c.width == 0)
            EXPECT_EQ(TextSize(*text, TextStyle {}), c.size);
    }
}

// The fixture's canvas, flipped as ports' owners flip theirs, made current.
class DrawTextTest : public plat_gfx_test::GraphicsTest {
protected:
    // Call once the canvas exists and before drawing on it. A test that changes the transform
    // further does so afterwards.
    void Prepare(Canvas& canvas, bool flipped)
    {
        if (flipped) {
            // The canvas's own y axis runs up. Translating first and then mirroring turns y into
            // height - y, so on a canvas 40 high, y = 0 lands on the top edge; in the other order
            // the shift itself would be mirrored.
            canvas->TranslateCTM(0, canvas.height);
            canvas->ScaleCTM(1, -1);
        }
        wrapper = gfx::GraphicsContext::Create(canvas.context.Get(), flipped);
        gfx::GraphicsContext::SetCurrent(wrapper.Get());
        pt::StartRecording(*canvas);
    }
    void TearDown() override
    {
        // Released here because a member would otherwise keep its reference until the fixture
        // object is destroyed, after the base class has torn down.
        wrapper = nullptr;
        GraphicsTest::TearDown();
    }

    pt::ScopedMetricsFont metrics { kTens };
    gfx::Ref<gfx::GraphicsContext> wrapper;
};

TEST_F(DrawTextTest, AlignmentPlacesEachLine)
{
    // The rectangle is 70 wide and the lines measure 50 and 20, the first line's trailing space
    // left out. Right alignment starts them at 70 - 50 = 20 and 70 - 20 = 50, centring at half of
    // that, 10 and 25. Baselines lie 8 below each line's top: 8 and 18.
    struct Case {
        TextAlignment alignment;
        std::vector<std::string> log;
    } const cases[] = {
        { TextAlignment::Natural, { "at 0 8", "at 0 18" } },
        { TextAlignment::Left, { "at 0 8", "at 0 18" } },
        { TextAlignment::Right, { "at 20 8", "at 50 18" } },
        { TextAlignment::Center, { "at 10 8", "at 25 18" } },
        { TextAlignment::Justified, { "at 0 8", "at 0 18" } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Canvas canvas(100, 40);
        Prepare(canvas, true);
        DrawText(*Str("aa bb cc"), TextStyle { nullptr, { 1, 0, 0, 1 }, c.alignment }, { { 0, 0 }, 70, 40 });
        std::vector<std::string> const log = pt::RecordedLog(*canvas);
        // Fatal on a mismatch, because the checks below index both entries.
        ASSERT_EQ(log.size(), 2u) << testing::PrintToString(log);
        EXPECT_EQ(log[0], "text \"aa bb \" font \"DejaVu Sans\" 12 traits 0 " + c.log[0]
                              + " color 1 0 0 1 underline off blend 0 aa on");
        EXPECT_EQ(log[1], "text \"cc\" font \"DejaVu Sans\" 12 traits 0 " + c.log[1]
                              + " color 1 0 0 1 underline off blend 0 aa on");
    }
}

// Drawn from the top of the rectangle whichever way the context runs; the
// transform's scale reaches the glyphs, and only whole lines are drawn.
TEST_F(DrawTextTest, LinesRunDownFromTheTop)
{
    // Logged positions are in pixels from the canvas's top. Unflipped, the rectangle's top is y =
    // 3 + 30 = 33, which is 80 - 33 = 47 pixels down, and the baseline is 8 lower, at 55. Scaled
    // by two, the first baseline is (3 + 8) * 2 = 22 and lines are 20 apart. A height of 29.5
    // drops the third line, which would end at 30.
    struct Case {
        char const* name;
        bool flipped;
        double scale;
        gfx::Rect rect;
        std::vector<std::string> at;
    } const cases[] = {
        { "flipped", true, 1, { { 5, 3 }, 100, 30 }, { "at 5 11", "at 5 21", "at 5 31" } },
        { "not flipped", false, 1, { { 5, 3 }, 100, 30 }, { "at 5 55", "at 5 65", "at 5 75" } },
        { "scaled by two", true, 2, { { 5, 3 }, 100, 30 }, { "at 10 22", "at 10 42", "at 10 62" } },
        { "two lines fit", true, 1, { { 0, 0 }, 100, 29.5 }, { "at 0 8", "at 0 18" } },
        { "no line fits", true, 1, { { 0, 0 }, 100, 9 }, {} },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(120, 80);
        Prepare(canvas, c.flipped);
        canvas->ScaleCTM(c.scale, c.scale);
        // Cleared after the extra scaling, so that the log holds just what DrawText records.
        pt::ClearRecordedLog(*canvas);
        DrawText(*Str("a\nb\nc"), TextStyle {}, c.rect);
        std::vector<std::string> at;
        for (std::string const& line : pt::RecordedLog(*canvas)) {
            // Cuts out the part from "at" up to " color", such as "at 5 11".
            std::size_t const from = line.find(" at ");
            at.push_back(line.substr(from + 1, line.find(" color") - from - 1));
        }
        EXPECT_EQ(at, c.at);
    }
}

// Underlines are whole pixel rows in the text's colour: half the descent
// below the baseline here, the line's width long, the rectangle's width on a
// justified line that is not a paragraph's last.
TEST_F(DrawTextTest, UnderlineRunsTheLine)
{
    // Baselines are at 8, 18 and 28, and half the descent of 2 is 1, so the underlines fall on
    // rows 9, 19 and 29.
    Canvas canvas(100, 40);
    Prepare(canvas, true);
    DrawText(*Str("aa bb cc\ndd"),
             TextStyle { nullptr, { 0, 0, 1, 1 }, TextAlignment::Justified, true }, { { 0, 0 }, 70, 40 });
    // Samples every fifth pixel, so 100 pixels become 20 characters and 14 marks stand for a width
    // of 70.
    auto row = [&](int y) {
        std::string pixels;
        for (int x = 0; x < 100; x += 5)
            pixels += canvas.At(x, y) == plat_gfx_test::kBlue ? '#' : '.';
        return pixels;
    };
    EXPECT_EQ(row(9), "##############......") << "justified: the rectangle's width";
    EXPECT_EQ(row(19), "####................") << "the paragraph's last line: its own width";
    EXPECT_EQ(row(29), "####................");
    EXPECT_EQ(row(10), "....................");
    EXPECT_NE(pt::RecordedLog(*canvas)[0].find("underline on"), std::string::npos);
}

TEST_F(DrawTextTest, GlyphsPaintInsideTheirBoxAndTheClip)
{
    // The fixture has already installed the metrics font. It has to go before measuring, so that
    // the size belongs to the real glyphs being painted.
    pt::RemoveMetricsFont();
    Font const* f = Font::WithFamily("DejaVu Sans", 0, 20);
    Canvas canvas(120, 40);
    Prepare(canvas, true);
    canvas->ClipToRect({ { 0, 0 }, 40, 40 });
    gfx::Size const size = TextSize(*Str("Hello"), TextStyle { f });
    DrawText(*Str("Hello"), TextStyle { f }, { { 4, 6 }, size.width + 1, size.height });
    int inside = 0;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            if (canvas.At(x, y) == plat_gfx_test::kWhite)
                continue;
            // The height can be fractional, so a partly covered last row still counts as inside;
            // hence the rounding up.
            EXPECT_TRUE(x >= 4 && x < 40 && y >= 6 && y < 6 + std::ceil(size.height))
                << "pixel (" << x << ", " << y << ")";
            ++inside;
        }
    // Without a minimum, a canvas left blank would pass the loop above.
    EXPECT_GT(inside, 40);
}

TEST_F(DrawTextTest, NothingWithoutACurrentContext)
{
    Canvas canvas(40, 20);
    Prepare(canvas, true);
    // The wrapper still exists and the canvas is still recording; it is just no longer current, so
    // both the log and the white bytes must stay as they were.
    gfx::GraphicsContext::SetCurrent(nullptr);
    DrawText(*Str("abc"), TextStyle {}, { { 0, 0 }, 40, 20 });
    EXPECT_TRUE(pt::RecordedLog(*canvas).empty());
    EXPECT_EQ(canvas.bytes, std::vector<std::uint8_t>(canvas.bytes.size(), 0xFF));
}

} // namespace
