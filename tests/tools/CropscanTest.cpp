// cropscan over drawn flat-bed pages, in the test's own process and as a
// whole program: the photos it prints against the pages' truth.

#include "CropScan.h"
#include "ScanAnalysis.h"
#include "ScanFile.h"
#include "crop/CropPrint.h"
#include "crop/RotatedFRectangle.h"
#include "support/DrawnScan.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using CropPhotos::FPoint;
using CropPhotos::RotatedFRectangle;
using dravon_test::DrawnScan;

// One line of cropscan's output.
struct Printed {
    std::string kind; // "photo", "split" or "piece"
    RotatedFRectangle rect {};
    double angle = 0.0;
    double width = 0.0;
    double height = 0.0;
};

std::vector<Printed> ParseOutput(std::string const& out)
{
    std::vector<Printed> printed;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        Printed p;
        RotatedFRectangle& r = p.rect;
        char label[32] = {};
        char split[16] = {};
        std::string const coordinates = line.substr(line.find(':') + 1);
        int const n = std::sscanf(coordinates.c_str(),
                                  " (%lf, %lf) (%lf, %lf) (%lf, %lf) (%lf, %lf) angle %lf size %lf x %lf", &r.p0.x,
                                  &r.p0.y, &r.p1.x, &r.p1.y, &r.p2.x, &r.p2.y, &r.p3.x, &r.p3.y, &p.angle, &p.width,
                                  &p.height);
        EXPECT_EQ(n, 11) << "an unreadable line: " << line;
        std::sscanf(line.c_str(), " %31s %*s %15s", label, split);
        p.kind = std::string(label) == "piece" ? "piece" : std::string(split) == "split:" ? "split" : "photo";
        printed.push_back(p);
    }
    return printed;
}

// Every photo of the page matched by a printed crop within 3 pixels per
// corner and half a degree, no crop left over but the one marked split,
// which comes before the pair's pieces.
void ExpectThePagesPhotos(DrawnScan const& page, std::vector<Printed> const& printed)
{
    std::vector<RotatedFRectangle> const truth = page.Truth();
    std::vector<bool> used(printed.size(), false);
    std::vector<std::size_t> matched;
    for (std::size_t t = 0; t < truth.size(); ++t) {
        SCOPED_TRACE(testing::Message() << "photo " << t);
        double const angle = CropPhotos::RotatedFRectangleAngleInDegrees(truth[t]);
        std::size_t best = printed.size();
        for (std::size_t i = 0; i < printed.size(); ++i)
            if (printed[i].kind != "split" && !used[i] && CornerError(printed[i].rect, truth[t]) <= 3.0
                && std::fabs(printed[i].angle - angle) <= 0.5)
                best = i;
        ASSERT_LT(best, printed.size()) << "no crop matches it";
        used[best] = true;
        matched.push_back(best);
    }
    int splits = 0;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        if (printed[i].kind == "split") {
            ++splits;
            ASSERT_LT(i + 2, printed.size());
            EXPECT_EQ(printed[i + 1].kind, "piece");
            EXPECT_EQ(printed[i + 2].kind, "piece");
        } else {
            EXPECT_TRUE(used[i]) << "a crop that is no photo: line " << i;
        }
    }
    EXPECT_EQ(splits, 1) << "the touching pair";
    // The touching pair (photos 1 and 2) are the split one's pieces.
    EXPECT_EQ(printed[matched[1]].kind, "piece");
    EXPECT_EQ(matched[2], matched[1] + 1);
}

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome Cropscan(std::vector<std::string> const& args)
{
    std::ostringstream out, err;
    Outcome outcome;
    outcome.status = cropscan::Run(args, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

// cropscan as a program, its output and errors through files.
Outcome CropscanProgram(std::vector<std::string> const& args, dravon_test::TempDir const& dir)
{
    std::vector<std::string> all {CROPSCAN_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, dir.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, dir.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    Outcome outcome;
    EXPECT_EQ(::posix_spawn(&child, CROPSCAN_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = dravon_test::ReadFile(dir.File("out"));
    outcome.err = dravon_test::ReadFile(dir.File("err"));
    return outcome;
}

TEST(Cropscan, ThePageHoldsItsPhotosWhereItsTruthSays)
{
    // The mask's large components: the bordered photo's picture (inside its
    // white border), the touching pair as one, and the photo off the edge.
    DrawnScan page = DrawnScan::Page(300, 7);
    ASSERT_EQ(page.Width(), 2550);
    ASSERT_EQ(page.Height(), 3508);
    std::vector<std::uint8_t> mask = page.PhotoMask(48);
    cv::Mat labels, stats, centroids;
    int const n = cv::connectedComponentsWithStats(cv::Mat(page.Height(), page.Width(), CV_8UC1, mask.data()), labels,
                                                   stats, centroids, 4, CV_32S);
    std::vector<cv::Rect> large;
    int specks = 0;
    for (int i = 1; i < n; ++i) {
        cv::Rect const box(stats.at<int>(i, 0), stats.at<int>(i, 1), stats.at<int>(i, 2), stats.at<int>(i, 3));
        if (stats.at<int>(i, cv::CC_STAT_AREA) > 10000)
            large.push_back(box);
        else
            specks += box.width <= 6 && box.height <= 6;
    }
    ASSERT_EQ(large.size(), 3u);
    EXPECT_GE(specks, 10) << "the dust";
    std::vector<RotatedFRectangle> const truth = page.Truth();
    auto bounding = [](std::vector<FPoint> const& points) {
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (FPoint const& p : points) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return cv::Rect2d(x0, y0, x1 - x0, y1 - y0);
    };
    RotatedFRectangle const& a = truth[1];
    RotatedFRectangle const& b = truth[2];
    EXPECT_EQ(a.p1.x, b.p0.x) << "the pair touch";
    std::vector<cv::Rect2d> const expected {
        bounding({truth[0].p0, truth[0].p1, truth[0].p2, truth[0].p3}),
        bounding({a.p0, b.p1, b.p2, a.p3}),
        bounding({truth[3].p0, truth[3].p1, truth[3].p2, truth[3].p3}),
    };
    // The bordered photo's picture lies 12 samples inside; the others cover
    // their truth to a sample.
    double const inset[] = {12.5, 1.0, 1.0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        cv::Rect const& box = large[std::size_t(i)];
        EXPECT_NEAR(box.x, expected[std::size_t(i)].x, inset[i] * 1.2 + 1);
        EXPECT_NEAR(box.y, expected[std::size_t(i)].y, inset[i] * 1.2 + 1);
        EXPECT_NEAR(box.x + box.width - 1, expected[std::size_t(i)].x + expected[std::size_t(i)].width,
                    inset[i] * 1.2 + 1);
    }
    EXPECT_EQ(large[2].x, 0) << "off the left edge";
}

TEST(Cropscan, FindsEveryPhotoOnAPageAt300Dpi)
{
    dravon_test::TempDir dir;
    DrawnScan page = DrawnScan::Page(300, 7);
    ASSERT_TRUE(page.WritePng(dir.File("page.png")));
    Outcome const run = CropscanProgram({dir.File("page.png"), "--resolution", "300"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    SCOPED_TRACE(run.out);
    std::vector<Printed> const printed = ParseOutput(run.out);
    ASSERT_EQ(printed.size(), 5u);
    ExpectThePagesPhotos(page, printed);
}

TEST(Cropscan, FindsEveryPhotoOnAPageAt600Dpi)
{
    dravon_test::TempDir dir;
    DrawnScan page = DrawnScan::Page(600, 11);
    ASSERT_TRUE(page.WritePam(dir.File("page.pam")));
    Outcome const run = Cropscan({"--resolution=600", dir.File("page.pam")});
    ASSERT_EQ(run.status, 0) << run.err;
    SCOPED_TRACE(run.out);
    ExpectThePagesPhotos(page, ParseOutput(run.out));
}

// Without --resolution, a scan is taken at the resolution its file gives,
// as a scanner writes it (pHYs, dots per metre, where 300 dpi is 11811 and
// must not be taken for a little less), else at 300 dpi, which
// cropscan then says; --resolution overrides the file.
TEST(Cropscan, TakesTheResolutionInTheFileUnlessGivenOne)
{
    dravon_test::TempDir dir;
    DrawnScan page = DrawnScan::Page(150, 5);
    std::vector<std::uint8_t> const& grey = page.Grey();
    // The page's samples with a resolution of `perMetre` dots per metre.
    auto write = [&](std::string const& name, png_uint_32 perMetre) {
        FILE* const file = std::fopen(dir.File(name).c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(page.Width()), png_uint_32(page.Height()), 8, PNG_COLOR_TYPE_GRAY,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
        png_write_info(png, info);
        for (int y = 0; y < page.Height(); ++y)
            png_write_row(png, const_cast<png_bytep>(grey.data() + std::size_t(y) * std::size_t(page.Width())));
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
    };
    ASSERT_TRUE(page.WritePng(dir.File("none.png")));
    write("150.png", 5906);
    write("300.png", 11811);
    write("5.png", 197);
    std::string const at150 = Cropscan({dir.File("none.png"), "--resolution", "150"}).out;
    std::string const at300 = Cropscan({dir.File("none.png"), "--resolution", "300"}).out;
    ASSERT_NE(at150, at300) << "the resolution changes what is found";
    ExpectThePagesPhotos(page, ParseOutput(at150));
    std::string const taken = ": no resolution given or in the file, taking 300 dpi\n";
    struct Case {
        char const* name;
        std::vector<std::string> args;
        std::string const& out;
        std::string err;
    } const cases[] = {
        {"the file's own", {dir.File("150.png")}, at150, ""},
        {"the file's own, 300 as dots per metre hold it", {dir.File("300.png")}, at300, ""},
        {"none in the file", {dir.File("none.png")}, at300, "cropscan: " + dir.File("none.png") + taken},
        {"the file's out of range", {dir.File("5.png")}, at300, "cropscan: " + dir.File("5.png") + taken},
        {"given over the file's", {dir.File("150.png"), "--resolution=300"}, at300, ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome const run = Cropscan(c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

// The analysis's sizes, moves and turns scale with the resolution given:
// pages scanned coarsely hold their photos too, down to 30 dpi, where a
// refinement whose turns do not include 0 leaves upright photos leaning.
TEST(Cropscan, FindsEveryPhotoOnPagesAtLowResolutions)
{
    dravon_test::TempDir dir;
    for (int const dpi : {30, 100, 150}) {
        SCOPED_TRACE(dpi);
        DrawnScan page = DrawnScan::Page(dpi, 5);
        ASSERT_TRUE(page.WritePng(dir.File("page.png")));
        Outcome const run = Cropscan({dir.File("page.png"), "--resolution", std::to_string(dpi)});
        ASSERT_EQ(run.status, 0) << run.err;
        SCOPED_TRACE(run.out);
        ExpectThePagesPhotos(page, ParseOutput(run.out));
    }
}

// Pages as flat-bed scans of photographs come at 150 dpi: near-white paper
// whose light falls off a little towards the corners, the scanner's blur and
// noise, prints with detail up to their edges. Each page holds one kind of
// print the analysis once got wrong; every print must come out within 3
// samples per corner and half a degree, and nothing else, nothing split.
TEST(Cropscan, FindsEveryPrintOnScansOfPhotographs)
{
    using dravon_test::DrawnPhoto;
    auto print = [](double x, double y, double w, double h, double degrees) {
        return DrawnPhoto {.centreX = x, .centreY = y, .width = w, .height = h, .degrees = degrees, .tone = 120,
                           .content = true, .texture = true};
    };
    // Samples from 200 to 252, the lightest near the paper's tone.
    DrawnPhoto faded = print(620, 700, 600, 900, 3.0);
    faded.tone = 224;
    faded.contrast = 0.4;
    faded.texture = false;
    DrawnPhoto bordered = print(640, 800, 600, 750, -4.0);
    bordered.border = 22;
    bordered.borderTone = 252;
    struct Case {
        char const* name;
        std::vector<DrawnPhoto> prints;
    } const cases[] = {
        {"a textured wallet turned 9 degrees", {print(500, 600, 375, 525, 9.0)}},
        {"a tight block of four, one at 1.5 degrees",
         {print(330, 460, 525, 375, 1.5), print(880, 455, 525, 375, -0.8), print(330, 870, 525, 375, 0.0),
          print(880, 875, 525, 375, 2.5)}},
        {"an upright wallet beside a turned print",
         {print(260, 500, 375, 525, 0.0), print(830, 700, 600, 900, 6.0)}},
        {"a portrait print with a horizon across it", {print(600, 800, 600, 900, 0.7)}},
        {"two upright prints 12 samples apart", {print(340, 700, 525, 750, 0.0), print(877, 700, 525, 750, 0.0)}},
        {"a faded print", {faded}},
        {"a print with a white border lighter than the paper", {bordered}},
    };
    dravon_test::TempDir dir;
    unsigned seed = 40;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnScan page(1240, 1754, ++seed);
        page.SetPaper(240, 3);
        page.SetFalloff(8);
        page.SetBlur(1);
        for (DrawnPhoto const& p : c.prints)
            page.Add(p);
        ASSERT_TRUE(page.WritePng(dir.File("page.png")));
        Outcome const run = Cropscan({dir.File("page.png"), "--resolution", "150"});
        ASSERT_EQ(run.status, 0) << run.err;
        SCOPED_TRACE(run.out);
        std::vector<Printed> const printed = ParseOutput(run.out);
        EXPECT_EQ(printed.size(), c.prints.size());
        for (DrawnPhoto const& p : c.prints) {
            RotatedFRectangle const truth = p.Corners();
            bool const found = std::any_of(printed.begin(), printed.end(), [&](Printed const& crop) {
                return crop.kind == "photo" && CornerError(crop.rect, truth) <= 3.0
                    && std::fabs(crop.angle - p.degrees) <= 0.5;
            });
            EXPECT_TRUE(found) << "the print at (" << p.centreX << ", " << p.centreY << ") turned " << p.degrees;
        }
    }
}

TEST(Cropscan, ABlankPagePrintsNothing)
{
    dravon_test::TempDir dir;
    DrawnScan page(850, 1169, 3);
    page.SetPaper(228, 4);
    ASSERT_TRUE(page.WritePng(dir.File("blank.png")));
    Outcome const run = CropscanProgram({dir.File("blank.png"), "--resolution", "100", "--tile", "128"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

// An RGBA scan whose left photo is transparent: what cannot be seen is
// paper.
TEST(Cropscan, TransparentPixelsArePaper)
{
    dravon_test::TempDir dir;
    DrawnScan page(900, 600, 4);
    page.SetPaper(228, 4);
    page.Add(dravon_test::DrawnPhoto {.centreX = 230, .centreY = 300, .width = 300, .height = 400, .tone = 100});
    page.Add(dravon_test::DrawnPhoto {.centreX = 660, .centreY = 300, .width = 340, .height = 420, .degrees = 5,
                                      .tone = 110});
    std::vector<std::uint8_t> const& grey = page.Grey();
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 900; ++x) {
            std::uint8_t const g = grey[std::size_t(y) * 900 + std::size_t(x)];
            rgba.insert(rgba.end(), {g, g, g, std::uint8_t(x < 450 ? 0 : 255)});
        }
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = 900;
    image.height = 600;
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, dir.File("clear.png").c_str(), 0, rgba.data(), 0, nullptr));
    Outcome const run = Cropscan({dir.File("clear.png"), "--resolution", "100"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<Printed> const printed = ParseOutput(run.out);
    ASSERT_EQ(printed.size(), 1u) << run.out;
    EXPECT_LE(CornerError(printed[0].rect, page.Photos()[1].Corners()), 3.0) << run.out;
}

// An opaque scan is made smaller as it is read, a row at a time, to the
// working size: each sample the rounded mean of a whole block, whatever the
// file's colour type, grey where the file's pixels are grey, each channel's
// where they are in colour; and the photos found the same as on the scan
// read whole.
TEST(Cropscan, AScanIsMadeSmallerAsItIsRead)
{
    dravon_test::TempDir dir;
    // Odd sides: the part blocks at the right and bottom are left out.
    DrawnScan page(1203, 1501, 5);
    page.SetPaper(236, 3);
    page.Add(dravon_test::DrawnPhoto {.centreX = 400, .centreY = 500, .width = 500, .height = 700, .degrees = 4,
                                      .tone = 90});
    page.Add(dravon_test::DrawnPhoto {.centreX = 850, .centreY = 1180, .width = 480, .height = 520, .degrees = -7,
                                      .tone = 120});
    std::vector<std::uint8_t> const grey = page.Grey();
    int const width = page.Width();
    int const height = page.Height();
    std::size_t const samples = grey.size();
    ASSERT_TRUE(page.WritePng(dir.File("grey.png")));
    ASSERT_TRUE(page.WritePam(dir.File("grey.pam")));
    // The same greys as RGB and as a palette of all 256 greys; and tinted,
    // a little warmer than grey, as RGB.
    std::vector<std::uint8_t> rgb;
    for (std::uint8_t const g : grey)
        rgb.insert(rgb.end(), {g, g, g});
    std::vector<std::uint8_t> tinted;
    std::vector<std::uint8_t> planes(3 * samples);
    for (std::size_t i = 0; i < samples; ++i) {
        int const g = grey[i];
        std::uint8_t const pixel[3] = {std::uint8_t(std::min(255, g + 2)), std::uint8_t(g),
                                       std::uint8_t(std::max(0, g - 6))};
        for (std::size_t c = 0; c < 3; ++c) {
            tinted.push_back(pixel[c]);
            planes[c * samples + i] = pixel[c];
        }
    }
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    ASSERT_TRUE(png_image_write_to_file(&image, dir.File("rgb.png").c_str(), 0, rgb.data(), 0, nullptr));
    ASSERT_TRUE(png_image_write_to_file(&image, dir.File("tinted.png").c_str(), 0, tinted.data(), 0, nullptr));
    std::vector<std::uint8_t> greys;
    for (int g = 0; g < 256; ++g)
        greys.insert(greys.end(), {std::uint8_t(g), std::uint8_t(g), std::uint8_t(g)});
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 256;
    ASSERT_TRUE(png_image_write_to_file(&image, dir.File("indexed.png").c_str(), 0, grey.data(), 0, greys.data()));

    cropscan::Scan whole;
    whole.width = width;
    whole.height = height;
    whole.grey = grey;
    cropscan::Scan wholeInColour;
    wholeInColour.width = width;
    wholeInColour.height = height;
    wholeInColour.colour = planes;
    struct Case {
        double dpi;
        std::int32_t factor;
    };
    for (Case const c : {Case {100, 1}, Case {150, 2}, Case {225, 3}, Case {300, 4}, Case {600, 4}}) {
        // Each block's mean, plainly, plane by plane.
        auto blocks = [&](std::uint8_t const* plane) {
            std::vector<std::uint8_t> means;
            int const area = c.factor * c.factor;
            for (int by = 0; by + c.factor <= height; by += c.factor)
                for (int bx = 0; bx + c.factor <= width; bx += c.factor) {
                    int sum = 0;
                    for (int y = by; y < by + c.factor; ++y)
                        for (int x = bx; x < bx + c.factor; ++x)
                            sum += plane[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                    means.push_back(std::uint8_t((sum + area / 2) / area));
                }
            return means;
        };
        std::vector<std::uint8_t> const expected = blocks(grey.data());
        std::vector<std::uint8_t> expectedInColour;
        for (std::size_t ch = 0; ch < 3; ++ch) {
            std::vector<std::uint8_t> const means = blocks(planes.data() + ch * samples);
            expectedInColour.insert(expectedInColour.end(), means.begin(), means.end());
        }
        cropscan::Settings settings;
        settings.resolution = c.dpi;
        std::vector<cropscan::FoundPhoto> const fromWhole = cropscan::FindPhotos(whole, settings, "whole");
        EXPECT_EQ(fromWhole.size(), 2u) << c.dpi << " dpi";
        // In colour read whole, and made smaller by the general rule (the
        // costly colour analysis not at every size).
        bool const inColour = c.factor == 1 || c.factor == 4;
        std::vector<cropscan::FoundPhoto> const fromWholeInColour
            = inColour ? cropscan::FindPhotos(wholeInColour, settings, "whole in colour")
                       : std::vector<cropscan::FoundPhoto>();
        EXPECT_EQ(fromWholeInColour.size(), inColour ? 2u : 0u) << c.dpi << " dpi";
        for (char const* file : {"grey.png", "grey.pam", "rgb.png", "indexed.png", "tinted.png"}) {
            bool const colour = std::string(file) == "tinted.png";
            if (colour && !inColour)
                continue;
            SCOPED_TRACE(testing::Message() << file << " at " << c.dpi << " dpi");
            std::ostringstream warnings;
            cropscan::Scan const read = cropscan::ReadScan(dir.File(file), c.dpi, warnings);
            EXPECT_EQ(read.width, width);
            EXPECT_EQ(read.height, height);
            ASSERT_EQ(read.factor, c.factor);
            EXPECT_TRUE(read.alpha.empty());
            EXPECT_EQ(read.Channels(), colour ? 3 : 1);
            EXPECT_TRUE(read.grey == (colour ? std::vector<std::uint8_t>() : expected))
                << "the samples differ from the blocks' means";
            EXPECT_TRUE(read.colour == (colour ? expectedInColour : std::vector<std::uint8_t>()))
                << "the samples differ from the blocks' means";
            std::vector<cropscan::FoundPhoto> const found = cropscan::FindPhotos(read, settings, file);
            std::vector<cropscan::FoundPhoto> const& reference = colour ? fromWholeInColour : fromWhole;
            ASSERT_EQ(found.size(), reference.size());
            for (std::size_t i = 0; i < found.size(); ++i)
                EXPECT_EQ(testing::PrintToString(found[i].rect), testing::PrintToString(reference[i].rect));
        }
    }
}

// An RGB file is a colour scan as soon as a single pixel of it is not grey,
// wherever it lies: first in a row, where a run of pixels looked at
// together starts or ends, last in a row, in the part block at the right or
// in the rows below the last block, which the smaller scan leaves out. Its
// smaller planes are each channel's blocks' means; with no such pixel the
// scan is grey.
TEST(Cropscan, ASinglePixelOffGreyMakesAColourScan)
{
    dravon_test::TempDir dir;
    // Odd sides, a row's samples no whole number of runs.
    constexpr int width = 203;
    constexpr int height = 61;
    constexpr std::size_t samples = std::size_t(width) * height;
    std::vector<std::uint8_t> greys(samples);
    for (std::size_t i = 0; i < samples; ++i)
        greys[i] = std::uint8_t((i % width) * 7 + (i / width) * 13);
    struct Case {
        char const* where;
        int x, y;
        int channel; // -1: every pixel grey
    };
    Case const cases[] = {
        {"none", 0, 0, -1},
        {"first pixel, red", 0, 0, 0},
        {"mid row, green", 100, 30, 1},
        {"last of a run, blue", 15, 7, 2},
        {"first of a run, red", 16, 9, 0},
        {"last of a run, green", 31, 2, 1},
        {"last in the row, in the part block, blue", 202, 5, 2},
        {"in the part block, green", 201, 12, 1},
        {"in the last row, left out, red", 40, 60, 0},
    };
    for (Case const& c : cases) {
        std::vector<std::uint8_t> planes(3 * samples);
        for (std::size_t ch = 0; ch < 3; ++ch)
            std::copy(greys.begin(), greys.end(), planes.begin() + std::ptrdiff_t(ch * samples));
        if (c.channel >= 0) {
            std::uint8_t& off = planes[std::size_t(c.channel) * samples + std::size_t(c.y) * width + std::size_t(c.x)];
            off = std::uint8_t(off == 255 ? 254 : off + 1);
        }
        std::vector<std::uint8_t> rgb;
        for (std::size_t i = 0; i < samples; ++i)
            rgb.insert(rgb.end(), {planes[i], planes[samples + i], planes[2 * samples + i]});
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        image.width = width;
        image.height = height;
        image.format = PNG_FORMAT_RGB;
        std::string const file = dir.File("pixel.png");
        ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr));
        for (std::int32_t const factor : {1, 2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << c.where << ", made " << factor << " times smaller");
            std::ostringstream warnings;
            cropscan::Scan const read = cropscan::ReadScan(file, 75.0 * factor, warnings);
            ASSERT_EQ(read.factor, factor);
            std::vector<std::uint8_t> expected;
            int const area = factor * factor;
            for (std::size_t ch = 0; ch < (c.channel >= 0 ? 3u : 1u); ++ch)
                for (int by = 0; by + factor <= height; by += factor)
                    for (int bx = 0; bx + factor <= width; bx += factor) {
                        int sum = 0;
                        for (int y = by; y < by + factor; ++y)
                            for (int x = bx; x < bx + factor; ++x)
                                sum += planes[ch * samples + std::size_t(y) * width + std::size_t(x)];
                        expected.push_back(std::uint8_t((sum + area / 2) / area));
                    }
            EXPECT_EQ(read.Channels(), c.channel >= 0 ? 3 : 1);
            EXPECT_TRUE((c.channel >= 0 ? read.colour : read.grey) == expected)
                << "the samples differ from the blocks' means";
        }
    }
}

// A scan the analysis cannot handle whole: a round portrait as large as a
// print, which no rectangle fits, alone or beside a plain print. cropscan
// prints what it found, says in one line naming the file where it gave up,
// and exits 1: never an empty or a partial success.
TEST(Cropscan, SaysWhereItGaveUpAndExits1)
{
    dravon_test::TempDir dir;
    for (bool const beside : {true, false}) {
        SCOPED_TRACE(beside ? "beside a print" : "alone");
        DrawnScan page(1200, 1600, 9);
        page.SetPaper(240, 2);
        dravon_test::DrawnPhoto const print {.centreX = 600, .centreY = 1225, .width = 600, .height = 450,
                                             .tone = 90, .content = true, .texture = true};
        if (beside)
            page.Add(print);
        std::vector<std::uint8_t> grey = page.Grey();
        // A disc 500 samples across about (600, 500), its picture a ripple.
        for (int y = 200; y < 800; ++y)
            for (int x = 300; x < 900; ++x) {
                double const cover = std::clamp(250.5 - std::hypot(x - 600.0, y - 500.0), 0.0, 1.0);
                double const tone = 90.0 + 30.0 * std::sin(x * 0.05) * std::sin(y * 0.07);
                std::uint8_t& sample = grey[std::size_t(y) * 1200 + std::size_t(x)];
                sample = std::uint8_t(std::lround(sample * (1.0 - cover) + tone * cover));
            }
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        image.width = 1200;
        image.height = 1600;
        image.format = PNG_FORMAT_GRAY;
        std::string const file = dir.File("round.png");
        ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, grey.data(), 0, nullptr));
        Outcome const run = beside ? Cropscan({file, "--resolution", "150"})
                                   : CropscanProgram({file, "--resolution", "150"}, dir);
        EXPECT_EQ(run.status, 1);
        std::string const said = "cropscan: " + file + ": the analysis gave up on 1 part of the scan: (";
        EXPECT_EQ(run.err.rfind(said, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("): no photo found on it\n"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line";
        std::vector<Printed> const printed = ParseOutput(run.out);
        ASSERT_EQ(printed.size(), beside ? 1u : 0u) << run.out;
        if (beside)
            EXPECT_LE(CornerError(printed[0].rect, print.Corners()), 3.0) << run.out;
    }
}

TEST(Cropscan, CommandLines)
{
    dravon_test::TempDir dir;
    dravon_test::WriteFile(dir.File("garbage.png"), "not a PNG image at all");
    ::mkdir(dir.File("folder.png").c_str(), 0755);
    DrawnScan small(64, 64, 1);
    ASSERT_TRUE(small.WritePng(dir.File("small.png")));
    std::string const usage = "usage: cropscan";
    struct Case {
        char const* name;
        std::vector<std::string> args;
        int status;
        std::string out; // the start of standard output
        std::string err; // a part of standard error
    } const cases[] = {
        {"help", {"--help"}, 0, usage, ""},
        {"help among others", {"scan.png", "-h"}, 0, usage, ""},
        {"nothing", {}, 2, "", "cropscan: no scan given\n" + usage},
        {"two scans", {"a.png", "b.png"}, 2, "", "more than one scan"},
        {"not an image's name", {"scan.tif"}, 2, "", "must be a .png or .pam"},
        {"an unknown option", {"scan.png", "--fast"}, 2, "", "unknown option '--fast'"},
        {"a resolution that is no number", {"scan.png", "--resolution", "high"}, 2, "", "not 'high'"},
        {"a resolution too low", {"scan.png", "--resolution=5"}, 2, "", "from 10 to 10000"},
        {"a resolution not finite", {"scan.png", "--resolution", "nan"}, 2, "", "from 10 to 10000"},
        {"a resolution without its number", {"scan.png", "--resolution"}, 2, "", "--resolution needs a number"},
        {"a tile too small", {"scan.png", "--tile", "8"}, 2, "", "from 16 to 8192"},
        {"a tile not whole", {"scan.png", "--tile", "100.5"}, 2, "", "from 16 to 8192"},
        {"a tile given twice", {"scan.png", "--tile", "64", "--tile=64"}, 2, "", "--tile given twice"},
        {"a scan that is not there", {dir.File("none.png")}, 1, "", "none.png: No such file or directory"},
        {"a folder", {dir.File("folder.png")}, 1, "", "folder.png: Is a directory"},
        {"a scan that is no PNG", {dir.File("garbage.png")}, 1, "", "garbage.png: not a PNG image"},
        {"a name after --", {"--", dir.File("small.png")}, 0, "", ""},
        {"tiles larger than the scan", {dir.File("small.png"), "--tile", "1024"}, 0, "", ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome const run = Cropscan(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
        if (c.out.empty() && c.status != 0)
            EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        if (c.status == 1)
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line";
    }
}

} // namespace
