// The text operations of the system port: metrics against FreeType, widths
// and dimensions, trimming against a brute-force search, and where and in
// which colour text is drawn, through a wrapper port over a stand-in context.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "core/CStringTable.h"
#include "core/Framework.h"
#include "graphics/CDrawTools.h"
#include "graphics/CFontMetrics.h"
#include "graphics/CFontSpec.h"
#include "graphics/CSystemPort.h"
#include "graphics/PortFixture.h"
#include "plat/font/Font.h"
#include "plat/font/Text.h"
#include "plat/testing/Fonts.h"
#include "plat/text/String.h"
#include "support/Text.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using dravon_graphics_test::BarePort;
using dravon_graphics_test::WrappedCanvas;
using test::Text;

// The string table translates the ellipsis, the drawing tools give the
// disabled colour.
using CSystemPortTextTest = dravon_graphics_test::PortTest;

// A metrics font of round numbers: 10 wide, lines 11 high (8 + 2 + 1).
pt::MetricsFont const kTens {10, 8, 2, 1};

CFont Sans(int size, unsigned int style = 0) { return CFont(CString("DejaVu Sans"), size, style, kTextMode_Transparent); }

// The whole-pixel metrics of a face read by FreeType itself.
CFontMetrics FreeTypeMetrics(plat::font::Font const& f)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    CFontMetrics metrics;
    if (FT_Init_FreeType(&library) != 0)
        return metrics;
    if (FT_New_Face(library, f.FilePath().c_str(), f.FaceIndex(), &face) == 0) {
        double const scale = f.PointSize() / face->units_per_EM;
        double const leading = std::fmax(0.0, (face->height - face->ascender + face->descender) * scale);
        metrics = CFontMetrics(static_cast<int>(std::ceil(face->ascender * scale)),
                               static_cast<int>(std::ceil(-face->descender * scale)),
                               static_cast<int>(std::ceil(leading)),
                               static_cast<int>(std::ceil(face->max_advance_width * scale)));
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return metrics;
}

TEST_F(CSystemPortTextTest, FontMetricsAreTheFacesTakenUpToWholePixels)
{
    CFont const fonts[] = {Sans(12), Sans(13, 1), Sans(9, 2), CFont(1, kTextMode_Transparent),
                           CFont(CString("DejaVu Serif"), 20, 0, kTextMode_Transparent)};
    BarePort port;
    for (CFont const& font : fonts) {
        SCOPED_TRACE(testing::PrintToString(font));
        CFontMetrics metrics;
        port.FontMetrics(font, metrics);
        CFontMetrics const expected = FreeTypeMetrics(*font.GetData().typeface);
        EXPECT_GT(expected.ascent, 0);
        EXPECT_TRUE(metrics.Equals(expected)) << testing::PrintToString(metrics) << " FreeType "
                                               << testing::PrintToString(expected);
        port.SetFont(font, false, 1.0f);
        CFontMetrics ofPort;
        port.FontMetrics(ofPort);
        EXPECT_TRUE(ofPort.Equals(metrics)) << "the port's font";
    }
    CFontMetrics none(1, 1, 1, 1);
    port.FontMetrics(CFont(CFontSpec(nullptr, 9, 0), kTextMode_Transparent), none);
    EXPECT_TRUE(none.Equals(CFontMetrics())) << "no typeface: nothing to measure";
}

TEST_F(CSystemPortTextTest, WidthsAndDimensions)
{
    pt::ScopedMetricsFont metrics(kTens);
    BarePort port; // measuring needs no context
    CString invalid, accented;
    unsigned char const fiveBytes[] = {0xF8, 0x88, 0x80, 0x80, 0x80};
    invalid.AssignUTF8(fiveBytes, sizeof fiveBytes);
    accented.AssignUTF8(reinterpret_cast<unsigned char const*>("\xC3\xA9t\xC3\xA9"));
    struct Case {
        char const* name;
        CString text;
        int width;
        unsigned int flags;
        int stringWidth;
        CPointL dimensions;
    } const cases[] = {
        {"one line", CString("abc"), 0, 0, 30, {30, 11}},
        {"empty", CString(), 0, 0, 0, {0, 0}},
        {"not UTF-8 the platform takes: empty", invalid, 0, 0, 0, {0, 0}},
        {"a character is a character", accented, 0, 0, 30, {30, 11}},
        {"lines", CString("ab\ncde"), 0, 0, 30, {30, 22}},
        {"the width is ignored without wrapping", CString("aa bb cc"), 50, 0, 80, {80, 11}},
        {"wrapped", CString("aa bb cc"), 50, kText_Wrap, 80, {50, 22}},
        {"wrapped one short", CString("aa bb cc"), 49, kText_Wrap, 80, {20, 33}},
        {"other flags do not wrap", CString("aa bb cc"), 49, 0x1 | 0x2 | 0x8 | 0x10, 80, {80, 11}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(port.StringWidth(c.text, Sans(12), c.flags), c.stringWidth);
        EXPECT_EQ(port.TextDimensions(c.text, Sans(12), c.width, c.flags), c.dimensions);
    }
    port.SetFont(Sans(30), false, 1.0f);
    EXPECT_EQ(port.StringWidth(CString("abcd"), 0), 40) << "the port's font";
}

TEST_F(CSystemPortTextTest, WidthsTakeTheFacesAdvancesUp)
{
    BarePort port;
    CFont const font = Sans(13);
    plat::font::Font const& face = *font.GetData().typeface;
    double const width = plat::font::TextSize(*CString("Hello, world").CreateCFString(), {&face}).width;
    EXPECT_EQ(port.StringWidth(CString("Hello, world"), font, 0), static_cast<int>(std::ceil(width)));
    EXPECT_NE(width, std::ceil(width)) << "a width between pixels";
}

// The text trimmed to k characters as the trim kind keeps them, written out
// independently of the port.
std::string KeepK(std::string const& text, std::size_t k, ETextTrim trim, std::string const& ellipsis)
{
    switch (trim) {
    case kTrim_End:
        return text.substr(0, k) + ellipsis;
    case kTrim_Start:
        return ellipsis + text.substr(text.size() - k);
    default:
        return text.substr(0, (k + 1) / 2) + ellipsis + text.substr(text.size() - k / 2);
    }
}

// Under the metrics font every character is 10 pixels, so the largest k that
// fits is found by trying every k; the port's binary search must agree, for
// every width and each trim kind, with the default and a translated ellipsis.
// Where not even one character and the ellipsis fit, the characters that do
// fit are kept without it: a narrow popup shows "Fo", never nothing.
TEST_F(CSystemPortTextTest, TrimStringToFitAgreesWithABruteForceSearch)
{
    pt::ScopedMetricsFont metrics(kTens);
    BarePort port;
    struct Ellipsis {
        char const* translation; // null: the default
        std::string text;
        std::size_t characters;
    } const ellipses[] = {{nullptr, "...", 3}, {"\xE2\x80\xA6", "\xE2\x80\xA6", 1}};
    for (Ellipsis const& e : ellipses) {
        if (e.translation) {
            CString translation;
            translation.AssignUTF8(reinterpret_cast<unsigned char const*>(e.translation));
            CStringTable::Get(true)->Insert("/Dravon/Ellipsis", translation, true);
        }
        for (std::string const text : {"abcdefghij", "The quick brown f", "x", "ab"}) {
            int const full = static_cast<int>(text.size()) * 10;
            for (ETextTrim const trim : {kTrim_Start, kTrim_Middle, kTrim_End}) {
                for (int width = 0; width <= full + 3; ++width) {
                    int const limit = std::max(width, 3) - 2;
                    std::string expected = text;
                    if (full > limit) {
                        expected.clear();
                        for (std::size_t k = 1; k < text.size(); ++k) {
                            if (static_cast<int>(k + e.characters) * 10 <= limit)
                                expected = KeepK(text, k, trim, e.text);
                        }
                        // Too narrow for a character and the ellipsis: as
                        // many characters as fit, the first ones (the last
                        // when trimming the start).
                        if (expected.empty()) {
                            std::size_t const most = std::min<std::size_t>(limit / 10, text.size() - 1);
                            expected = trim == kTrim_Start ? text.substr(text.size() - most) : text.substr(0, most);
                        }
                    }
                    CString trimmed(text.c_str());
                    port.TrimStringToFit(trimmed, Sans(12), width, trim, 0);
                    ASSERT_EQ(Text(trimmed), expected)
                        << "\"" << text << "\" trim " << trim << " width " << width << " ellipsis " << e.text;
                }
            }
        }
    }
}

TEST_F(CSystemPortTextTest, TrimNoneNeverTrims)
{
    BarePort port;
    for (int width : {0, 5, 50}) {
        CString text("abcdefghij");
        port.TrimStringToFit(text, width, kTrim_None, 0);
        EXPECT_EQ(Text(text), "abcdefghij");
    }
}

TEST_F(CSystemPortTextTest, TrimWithThePortsFont)
{
    BarePort port;
    port.SetFont(Sans(40), false, 1.0f);
    CString byPort("abcdefghij"), byFont("abcdefghij"), small("abcdefghij");
    port.TrimStringToFit(byPort, 150, kTrim_Middle, 0);
    port.TrimStringToFit(byFont, Sans(40), 150, kTrim_Middle, 0);
    port.TrimStringToFit(small, Sans(9), 150, kTrim_Middle, 0);
    EXPECT_EQ(Text(byPort), Text(byFont));
    EXPECT_LT(byPort.Count(), 10u);
    EXPECT_EQ(Text(small), "abcdefghij") << "fits at 9 points";
}

// The "at X Y" of each text line the log holds: where the baseline starts.
std::vector<std::string> Placed(WrappedCanvas const& w)
{
    std::vector<std::string> at;
    for (std::string const& line : w.Painted()) {
        std::size_t const from = line.find(" at ");
        at.push_back(line.substr(from + 4, line.find(" color") - from - 4));
    }
    return at;
}

// A point form moves the line left by the alignment and puts the part of it
// that `pos` names at the point's y (ascent 8, descent 2, leading 1).
TEST_F(CSystemPortTextTest, DrawStringAtAPoint)
{
    pt::ScopedMetricsFont metrics(kTens);
    struct Case {
        ETextAlign align;
        ETextPos pos;
        char const* at;
    } const cases[] = {
        {kAlign_Default, kTextPos_AboveLeading, "50 39"}, {kAlign_Left, kTextPos_Top, "50 38"},
        {kAlign_Center, kTextPos_Middle, "40 32.5"},      {kAlign_Right, kTextPos_Baseline, "30 30"},
        {kAlign_Full, kTextPos_Descent, "50 28"},         {kAlign_Default, kTextPos_Bottom, "50 27"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.align) + " " + std::to_string(c.pos));
        WrappedCanvas w(100, 60);
        CFont const font = Sans(12);
        w.port.DrawString(CString("ab"), CPointL(50, 30), font, c.align, c.pos, 0);
        EXPECT_EQ(Placed(w), std::vector<std::string> {c.at});
        EXPECT_TRUE(w.port.GetFont().SharesDataWith(font)) << "the port keeps the font";
    }
}

// In a rectangle the point is its left, middle or right and its top, middle
// or bottom; an empty rectangle draws nothing.
TEST_F(CSystemPortTextTest, DrawStringInARectangle)
{
    pt::ScopedMetricsFont metrics(kTens);
    CRectL const rect(10, 20, 71, 60);
    struct Case {
        ETextAlign hAlign, vAlign;
        char const* at;
    } const cases[] = {
        {kAlign_Left, kAlign_Top, "10 29"},       // top: the leading above the line
        {kAlign_Center, kAlign_Center, "30 42.5"}, // (10 + 71) / 2 = 40
        {kAlign_Right, kAlign_Bottom, "51 57"},
        {kAlign_Full, kAlign_Full, "10 29"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.hAlign) + " " + std::to_string(c.vAlign));
        WrappedCanvas w(100, 80);
        w.port.DrawString(CString("ab"), rect, Sans(12), c.hAlign, c.vAlign, 0);
        EXPECT_EQ(Placed(w), std::vector<std::string> {c.at});
    }
    WrappedCanvas w(100, 80);
    w.port.DrawString(CString("ab"), CRectL(10, 10, 10, 50), kAlign_Left, kAlign_Top, 0);
    w.port.DrawString(CString("ab"), CRectL(10, 10, 50, 9), kAlign_Left, kAlign_Top, 0);
    EXPECT_TRUE(pt::RecordedLog(*w.canvas).empty());
}

std::array<double, 4> ColorOf(std::string const& line)
{
    std::array<double, 4> color {};
    std::istringstream in(line.substr(line.find(" color ") + 7));
    in.imbue(std::locale::classic());
    for (double& c : color)
        in >> c;
    return color;
}

std::array<double, 4> Components(CColor const& color)
{
    RGBColor const os = color.GetOSColor();
    return {os.red / 65535.0, os.green / 65535.0, os.blue / 65535.0, 1.0};
}

// Disabled over brush over pen over the font's own colour; other bits count
// for nothing.
TEST_F(CSystemPortTextTest, ColourFlagsRank)
{
    CColor const disabled = CDrawTools::Get(true)->Color_3DTextDisabled();
    CColor const red(0xFF0000), blue(0x0000FF), green(0x00FF00);
    struct Case {
        unsigned int flags;
        CColor expected;
    } const cases[] = {
        {0, green},           {kText_Disabled, disabled},       {kText_BrushColor, red},
        {kText_PenColor, blue}, {kText_Disabled | kText_BrushColor, disabled},
        {kText_BrushColor | kText_PenColor, red}, {kText_Disabled | kText_PenColor, disabled},
        {0x1 | kText_Wrap | 0x20, green},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.flags);
        WrappedCanvas w(60, 30);
        w.port.SetBrush(CBrush(red, kDrawMode_Normal), false);
        w.port.SetPen(CPen(blue, 1, 1, kDrawMode_Normal), false, 1.0f);
        CFont const font(CString("DejaVu Sans"), 12, 0, green, kTextMode_Transparent);
        w.port.DrawString(CString("ab"), CRectL(0, 0, 60, 30), font, kAlign_Left, kAlign_Top, c.flags);
        w.port.DrawTextBox(CString("ab"), CRectL(0, 0, 60, 30), font, kAlign_Left, c.flags);
        std::vector<std::string> const painted = w.Painted();
        ASSERT_EQ(painted.size(), 2u);
        for (std::string const& line : painted) {
            std::array<double, 4> const got = ColorOf(line), want = Components(c.expected);
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(got[i], want[i], 1e-5) << line;
        }
    }
}

// A font with the underline style draws its text underlined.
TEST_F(CSystemPortTextTest, UnderlineStyleUnderlines)
{
    WrappedCanvas w(60, 30);
    w.port.DrawString(CString("ab"), CPointL(0, 0), Sans(12, 4), kAlign_Left, kTextPos_Top, 0);
    w.port.DrawString(CString("ab"), CPointL(0, 0), Sans(12, 1), kAlign_Left, kTextPos_Top, 0);
    std::vector<std::string> const painted = w.Painted();
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_NE(painted[0].find("underline on"), std::string::npos);
    EXPECT_NE(painted[1].find("underline off"), std::string::npos);
}

// A paragraph wraps within the rectangle from its top, aligned as asked; its
// brush becomes the port's eraser.
TEST_F(CSystemPortTextTest, DrawTextBoxWrapsAndAligns)
{
    pt::ScopedMetricsFont metrics(kTens);
    struct Case {
        ETextAlign align;
        std::vector<std::string> at;
    } const cases[] = {
        {kAlign_Default, {"5 11", "5 22"}}, {kAlign_Left, {"5 11", "5 22"}}, {kAlign_Center, {"10 11", "25 22"}},
        {kAlign_Right, {"15 11", "45 22"}}, {kAlign_Full, {"5 11", "5 22"}},
    };
    CBrush const grey(CColor(0x808080), kDrawMode_Normal);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.align);
        WrappedCanvas w(80, 40);
        w.port.DrawTextBox(CString("aa bb cc"), CRectL(5, 3, 65, 40), Sans(12), grey, c.align, 0);
        EXPECT_EQ(Placed(w), c.at);
        EXPECT_TRUE(w.port.GetEraser().SharesDataWith(grey));
    }
    // The port's font and eraser serve the shorter forms.
    WrappedCanvas w(80, 40);
    w.port.SetFont(Sans(12), false, 1.0f);
    w.port.SetEraser(grey, false);
    w.port.DrawTextBox(CString("aa bb cc dd"), CRectL(0, 0, 50, 14), kAlign_Left, 0);
    EXPECT_EQ(Placed(w), std::vector<std::string> {"0 8"}) << "only lines that fit";
    EXPECT_TRUE(w.port.GetEraser().SharesDataWith(grey));
}

// Text is drawn with the port's clip and origin like every primitive, and
// nothing without a clip; the port keeps the font and eraser all the same.
TEST_F(CSystemPortTextTest, TextFollowsOriginAndClip)
{
    pt::ScopedMetricsFont metrics(kTens);
    WrappedCanvas w(80, 40);
    w.port.SetOrigin(CPointL(20, 10));
    w.port.DrawString(CString("ab"), CPointL(30, 10), Sans(12), kAlign_Left, kTextPos_Top, 0);
    EXPECT_EQ(Placed(w), std::vector<std::string> {"10 8"});
    w.ClearLog();
    w.port.SetClipRegion(CRegion());
    CFont const serif(CString("DejaVu Serif"), 10, 0, kTextMode_Transparent);
    CBrush const grey(CColor(0x808080), kDrawMode_Normal);
    w.port.DrawString(CString("ab"), CPointL(30, 10), serif, kAlign_Left, kTextPos_Top, 0);
    EXPECT_TRUE(w.port.GetFont().SharesDataWith(serif));
    w.port.DrawTextBox(CString("ab"), CRectL(0, 0, 80, 40), Sans(12), grey, kAlign_Left, 0);
    EXPECT_TRUE(w.port.GetEraser().SharesDataWith(grey));
    EXPECT_TRUE(pt::RecordedLog(*w.canvas).empty());
}

} // namespace
} // namespace Dravon
