#include "Eihost.h"
#include "Pam.h"
#include "Png.h"

#include "host/HostInterface.h"
#include "host/electric_image/CodecTestSupport.h"
#include "plat/testing/Alert.h"
#include "plat/testing/FileSandbox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

using testhost::HostImage;

namespace {

std::string Fixture(std::string const& name)
{
    return std::string(DRAVON_TEST_INPUTS) + "/" + name;
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome Eihost(std::vector<std::string> const& args)
{
    std::ostringstream out, err;
    int status = eihost::Run(args, out, err);
    return { status, out.str(), err.str() };
}

HostImage Make(short mode, int planes, int width, int height)
{
    HostImage image;
    image.Resize(mode, width, height, planes);
    for (int p = 0; p < planes; ++p)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.At(p, y, x) = std::uint8_t(x / 3 % 2 ? 60 * p + y : (x * 37 + y * 11 + p * 90) & 0xFF);
    for (int i = 0; i < 256; ++i) {
        image.red[std::size_t(i)] = std::uint8_t(i);
        image.green[std::size_t(i)] = std::uint8_t(i * 7);
        image.blue[std::size_t(i)] = std::uint8_t(255 - i);
    }
    return image;
}

// What a viewer sees: each pixel's red, green, blue and alpha.
std::vector<std::array<int, 4>> Colours(HostImage const& image)
{
    std::vector<std::array<int, 4>> colours;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            int const v = image.At(0, y, x);
            if (image.mode == kImageModeGrayScale)
                colours.push_back({ v, v, v, 255 });
            else if (image.mode == kImageModeIndexedColor)
                colours.push_back({ image.red[std::size_t(v)], image.green[std::size_t(v)], image.blue[std::size_t(v)], 255 });
            else
                colours.push_back({ v, image.At(1, y, x), image.At(2, y, x), image.planes == 4 ? image.At(3, y, x) : 255 });
        }
    }
    return colours;
}

TEST(Eihost, WriteThenReadGivesBackTheSamePixels)
{
    struct Case {
        char const* name;
        short mode;
        int planes;
        char const* input;
        char const* output;
    } const cases[] = {
        { "grey PNG", kImageModeGrayScale, 1, "png", "png" },
        { "palette PNG", kImageModeIndexedColor, 1, "png", "png" },
        { "RGB PNG", kImageModeRGBColor, 3, "png", "png" },
        { "RGBA PNG", kImageModeRGBColor, 4, "png", "png" },
        { "grey PAM", kImageModeGrayScale, 1, "pam", "pam" },
        { "RGB PAM", kImageModeRGBColor, 3, "pam", "pam" },
        { "RGBA PAM", kImageModeRGBColor, 4, "pam", "pam" },
        { "palette PNG read as PAM", kImageModeIndexedColor, 1, "png", "pam" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        dravon_test::TempDir dir;
        HostImage const image = Make(c.mode, c.planes, 45, 17);
        std::string const in = dir.File(std::string("in.") + c.input);
        std::string const back = dir.File(std::string("back.") + c.output);
        ASSERT_EQ(std::string(c.input) == "png" ? eihost::WritePng(in, image) : eihost::WritePam(in, image), "");

        Outcome written = Eihost({ "write", in, dir.File("x.ei") });
        ASSERT_EQ(written.status, 0) << written.err;
        Outcome read = Eihost({ "read", dir.File("x.ei"), back });
        ASSERT_EQ(read.status, 0) << read.err;

        HostImage got;
        ASSERT_EQ(std::string(c.output) == "png" ? eihost::ReadPng(back, got) : eihost::ReadPam(back, got), "");
        EXPECT_EQ(got.width, image.width);
        EXPECT_EQ(got.height, image.height);
        EXPECT_EQ(Colours(got), Colours(image));
        EXPECT_FALSE(dravon_test::FileExists(back + ".eihost-partial"));
    }
}

TEST(Eihost, PalettesAreWrittenWithAll256Entries)
{
    dravon_test::TempDir dir;
    Outcome read = Eihost({ "read", Fixture("table_count2.ei"), dir.File("out.png") });
    ASSERT_EQ(read.status, 0) << read.err;
    // Read with libpng's own simple interface, independent of eihost's.
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, dir.File("out.png").c_str()));
    EXPECT_EQ(png.colormap_entries, 256u);
    EXPECT_NE(png.format & PNG_FORMAT_FLAG_COLORMAP, 0u);
    png_image_free(&png);
}

TEST(Eihost, AFailedReadPrintsTheResultAndWritesNothing)
{
    dravon_test::TempDir dir;
    for (char const* fixture : { "truncated_rows.ei", "version256.ei" }) {
        SCOPED_TRACE(fixture);
        std::string const out = dir.File("out.png");
        Outcome read = Eihost({ "read", Fixture(fixture), out, "--silent" });
        EXPECT_NE(read.status, 0);
        EXPECT_EQ(read.err, "eihost: result -30501\n");
        EXPECT_FALSE(dravon_test::FileExists(out));
        EXPECT_FALSE(dravon_test::FileExists(out + ".eihost-partial"));
    }
}

TEST(Eihost, AFailedWriteLeavesNoFile)
{
    dravon_test::TempDir dir;
    std::string const in = dir.File("in.png");
    ASSERT_EQ(eihost::WritePng(in, Make(kImageModeRGBColor, 3, 4, 4)), "");
    Outcome written = Eihost({ "write", in, dir.File("missing/x.ei") });
    EXPECT_EQ(written.status, 1);
    EXPECT_EQ(written.err, "eihost: result -43\n");
    EXPECT_FALSE(dravon_test::FileExists(dir.File("missing")));
}

TEST(Eihost, MessagesReachTheUserUnlessSilent)
{
    dravon_test::TempDir dir;
    plat::testing::AlertRecorder alerts;
    EXPECT_EQ(Eihost({ "read", Fixture("packing2.ei"), dir.File("a.png") }).status, 1);
    EXPECT_EQ(alerts.Messages(), std::vector<std::string> { "Unknown frame packing, contact author" });
    alerts.Clear();
    EXPECT_EQ(Eihost({ "read", Fixture("packing2.ei"), dir.File("a.png"), "--silent" }).status, 1);
    EXPECT_TRUE(alerts.Alerts().empty());
}

TEST(Eihost, TheFrameDialogIsAnsweredFromTheCommandLine)
{
    dravon_test::TempDir dir;
    // The dialog keeps its place in the user's preferences.
    plat::testing::FileSandbox sandbox;
    plat::testing::AlertRecorder alerts;
    struct Case {
        char const* name;
        std::vector<std::string> options;
        int frame; // 0: the read fails
    };
    Case const cases[] = {
        { "without an answer the first frame", {}, 1 },
        { "the frame typed", { "--frame", "2" }, 2 },
        { "the last frame", { "--frame", "3" }, 3 },
        { "beyond the last: the field keeps to its limit", { "--frame", "9" }, 3 },
        { "cancelled", { "--cancel" }, 0 },
        { "a silent host asks nothing", { "--silent", "--frame", "2" }, 1 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const out = dir.File("f.pam");
        std::remove(out.c_str());
        std::vector<std::string> args { "read", Fixture("frames3.ei"), out };
        args.insert(args.end(), c.options.begin(), c.options.end());
        Outcome read = Eihost(args);
        if (c.frame == 0) {
            EXPECT_EQ(read.status, 1);
            EXPECT_EQ(read.err, "eihost: result -128\n");
            EXPECT_FALSE(dravon_test::FileExists(out));
            continue;
        }
        ASSERT_EQ(read.status, 0) << read.err;
        HostImage got;
        ASSERT_EQ(eihost::ReadPam(out, got), "");
        HostImage const expected
            = codec_test::LoadExpected(Fixture("frames3.f" + std::to_string(c.frame) + ".expected"));
        EXPECT_EQ(Colours(got), Colours(expected));
    }
    EXPECT_TRUE(alerts.Alerts().empty());
}

TEST(Eihost, InfoListsTheHeaders)
{
    Outcome info = Eihost({ "info", Fixture("frames3.ei") });
    ASSERT_EQ(info.status, 0) << info.err;
    std::istringstream lines(info.out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line))
        all.push_back(line);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], "file: version 5, 3 frames");
    EXPECT_EQ(all[1].rfind("frame 1 at byte 6: 4 x 3 (top 0, left 0, bottom 3, right 4), depth 24, alpha depth 0, "
                           "type 0 (true colour), packing 1 (run-length), colour table 1, data length ",
                           0),
              0u)
        << all[1];
    EXPECT_NE(all[2].find("type 2 (floating point)"), std::string::npos) << all[2];

    Outcome cut = Eihost({ "info", Fixture("truncated_header.ei") });
    EXPECT_EQ(cut.status, 2);
    EXPECT_NE(cut.err.find("frame 1 is cut short"), std::string::npos);
}

TEST(Eihost, UsageAndUnknownImageTypes)
{
    struct Case {
        std::vector<std::string> args;
        char const* error;
    } const cases[] = {
        { {}, "usage: eihost" },
        { { "read", "a.ei" }, "usage: eihost" },
        { { "read", "a.ei", "b.png", "--frame" }, "usage: eihost" },
        { { "read", "a.ei", "b.png", "--frame", "two" }, "usage: eihost" },
        { { "read", "a.ei", "b.png", "--frame", "2", "--cancel" }, "usage: eihost" },
        { { "read", "a.ei", "b.png", "--cancel", "--cancel" }, "usage: eihost" },
        { { "convert", "a", "b" }, "usage: eihost" },
        { { "read", "a.ei", "b.jpg" }, "the output must be .png or .pam" },
        { { "write", "a.gif", "b.ei" }, "the input must be .png or .pam" },
        { { "write", "/nonexistent/a.png", "b.ei" }, "cannot open /nonexistent/a.png" },
    };
    for (Case const& c : cases) {
        Outcome outcome = Eihost(c.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.error), std::string::npos) << outcome.err;
    }
}

} // namespace
