// cropscan's analysis against a plain OpenCV pipeline on the corpus of drawn
// flat-bed pages (tools/cropcorpus), in the same run, on one thread. Each
// page is written as a PNG file and each pipeline reads it its own way:
//
//   ours     cropscan::ReadScan (libpng a row at a time, the page made
//            smaller as it comes), cropscan::FindPhotos as the tool runs
//            them; a photo marked split stands for its pieces.
//   OpenCV   the file read whole into a grey cv::Mat by libpng (a colour
//            page made grey as it is read), as OpenCV's own reader does, then a 5 x 5 Gaussian blur, Otsu's threshold
//            (prints darker than the paper), a closing with a square of
//            1/30 inch, outer contours and minAreaRect of each contour at
//            least (dpi / 2)^2 in area, the least photo the analysis takes.
//
// Per page and in all: prints found (IoU of the turned rectangles 0.95 or
// more, turn within 0.5 degree), extras, false splits, the worst corner and
// turn errors of the prints found, and the best of N runs' thread time per
// page (and of OpenCV's read alone, and of each pipeline's work once the
// page is read). Then one page at 600 dpi against the same page at 150 dpi
// (goal: 16 times or less), and the time per page against OpenCV's (goal: 1
// or less).
//
//   crop_corpus_bench [--runs N] [--page NAME]
//
// Run pinned to one core, e.g.
// taskset -c 3 build/release/bench/crop_corpus_bench

#include "BestIteration.h"
#include "Corpus.h"
#include "PageRendering.h"
#include "PhotoShelf.h"
#include "PrintScore.h"
#include "ScanAnalysis.h"
#include "ScanFile.h"
#include "Workspace.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using cropcorpus::Candidate;
using cropcorpus::PageScore;

cropscan::Scan ReadScan(std::string const& path, double dpi)
{
    std::ostringstream warnings;
    return cropscan::ReadScan(path, dpi, warnings);
}

// In the planes of `workspace`, kept from page to page as the tool's
// caller analysing scan after scan keeps them.
std::vector<Candidate> OursOnScan(cropscan::Scan const& scan, double dpi, cropscan::Workspace& workspace)
{
    cropscan::Settings settings;
    settings.resolution = dpi;
    return cropcorpus::Candidates(cropscan::FindPhotos(scan, settings, "page", workspace));
}

// The grey or RGB PNG file at `path`, whole, as grey rows into the
// matrix's rows.
cv::Mat ReadWhole(std::string const& path)
{
    std::FILE* const file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        std::abort();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png)))
        std::abort();
    png_init_io(png, file);
    png_read_info(png, info);
    int const type = png_get_color_type(png, info);
    if ((type != PNG_COLOR_TYPE_GRAY && type != PNG_COLOR_TYPE_RGB) || png_get_bit_depth(png, info) != 8)
        std::abort();
    // A colour page made grey as it is read, with the weights OpenCV's own
    // reader gives libpng.
    if (type == PNG_COLOR_TYPE_RGB) {
        png_set_rgb_to_gray_fixed(png, 1, 29900, 58700);
        png_read_update_info(png, info);
    }
    cv::Mat page(int(png_get_image_height(png, info)), int(png_get_image_width(png, info)), CV_8UC1);
    std::vector<png_bytep> rows(std::size_t(page.rows));
    for (int y = 0; y < page.rows; ++y)
        rows[std::size_t(y)] = page.ptr(y);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return page;
}

std::vector<Candidate> OpenCVOnPage(cv::Mat const& page, double dpi)
{
    cv::Mat blurred, binary, closed;
    cv::GaussianBlur(page, blurred, cv::Size(5, 5), 0);
    cv::threshold(blurred, binary, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    int const side = std::max(3, int(std::lround(dpi / 30)) | 1);
    cv::morphologyEx(binary, closed, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(side, side)));
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(closed, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    std::vector<Candidate> found;
    double const least = (dpi / 2) * (dpi / 2);
    for (auto const& contour : contours) {
        cv::RotatedRect const r = cv::minAreaRect(contour);
        if (double(r.size.width) * r.size.height < least)
            continue;
        cv::Point2f p[4];
        r.points(p);
        found.push_back(Candidate {{{p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}, {p[3].x, p[3].y}}, -1});
    }
    return found;
}

std::vector<Candidate> OpenCV(std::string const& path, double dpi) { return OpenCVOnPage(ReadWhole(path), dpi); }

using Finder = std::function<std::vector<Candidate>(std::string const&, double)>;

// The best thread time of `runs` runs of each finder, taking turns.
void Time(std::vector<Finder> const& finders, std::string const& png, double dpi, int runs, std::vector<double>& best)
{
    best.assign(finders.size(), 1e9);
    for (int run = 0; run < runs; ++run)
        for (std::size_t f = 0; f < finders.size(); ++f) {
            double const start = bench::ThreadSeconds();
            std::vector<Candidate> const found = finders[f](png, dpi);
            best[f] = std::min(best[f], bench::ThreadSeconds() - start);
            if (found.size() > 1000000)
                std::abort();
        }
}

struct Totals {
    int found = 0;
    int extras = 0;
    int falseSplits = 0;
    int perfect = 0;
    double worstCorner = 0.0;
    double worstTurn = 0.0;
    double seconds = 0.0;

    void Add(PageScore const& score, double time)
    {
        found += score.found;
        extras += score.extras;
        falseSplits += score.falseSplits;
        perfect += score.Perfect() ? 1 : 0;
        worstCorner = std::max(worstCorner, score.worstCornerError);
        worstTurn = std::max(worstTurn, score.worstTurnError);
        seconds += time;
    }
};

void Cell(PageScore const& score, double seconds)
{
    std::printf(" | %2d %3d %2d %5.1f %5.2f %6.1f", score.found, score.extras, score.falseSplits,
        score.worstCornerError, score.worstTurnError, seconds * 1e3);
}

// The page as a PNG file in the benchmark's own folder, one file written
// over for each page; both are gone when the benchmark ends.
class PageFile {
public:
    PageFile()
    {
        char const* const tmp = std::getenv("TMPDIR");
        mFolder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/crop_corpus_bench.XXXXXX";
        if (mkdtemp(mFolder.data()) == nullptr)
            std::abort();
        mPath = mFolder + "/page.png";
    }
    ~PageFile()
    {
        std::remove(mPath.c_str());
        rmdir(mFolder.c_str());
    }
    PageFile(PageFile const&) = delete;
    PageFile& operator=(PageFile const&) = delete;

    std::string const& Write(cropcorpus::RenderedPage const& page) const
    {
        std::vector<std::uint8_t> const png = cropcorpus::EncodePng(page);
        std::ofstream file(mPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<char const*>(png.data()), std::streamsize(png.size()));
        if (!file.flush())
            std::abort();
        return mPath;
    }

private:
    std::string mFolder;
    std::string mPath;
};

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string const arg = argv[i];
        if (arg == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (arg == "--page")
            only = argv[i + 1];
    }
    cv::setNumThreads(1);
    cropcorpus::PhotoShelf shelf(CROPCORPUS_PHOTOS);
    PageFile const pageFile;
    cropscan::Workspace workspace;
    auto const ours = [&workspace](std::string const& path, double d) {
        std::ostringstream warnings;
        return OursOnScan(cropscan::ReadScan(path, d, warnings, workspace), d, workspace);
    };
    std::vector<Finder> const finders {ours, OpenCV};
    double const dpi = 150.0;

    std::printf("%-18s %-16s %6s | %-37s | %-37s\n", "page (150 dpi)", "kind", "prints",
        "ours: found extras splits corner turn ms", "OpenCV: found extras splits corner turn ms");
    Totals totals[2];
    int prints = 0, faint = 0, pages = 0;
    double reading = 0.0;
    double working[2] = {0.0, 0.0};
    std::vector<cropcorpus::ScanPage> const corpus = cropcorpus::Corpus();
    for (cropcorpus::ScanPage const& page : corpus) {
        if (!only.empty() && page.name != only)
            continue;
        cropcorpus::RenderedPage const rendered = cropcorpus::Render(page, dpi, shelf);
        std::string const png = pageFile.Write(rendered);
        std::vector<double> best;
        Time(finders, png, dpi, runs, best);
        // What OpenCV pays for the PNG read alone.
        std::vector<double> read;
        Time({[](std::string const& path, double) {
            if (ReadWhole(path).empty())
                std::abort();
            return std::vector<Candidate>();
        }},
            png, dpi, runs, read);
        reading += read[0];
        // Each pipeline's own work once the page is read.
        cropscan::Scan const scan = ReadScan(png, dpi);
        cv::Mat const whole = ReadWhole(png);
        std::vector<double> work;
        Time({[&scan, &workspace](std::string const&, double d) { return OursOnScan(scan, d, workspace); },
              [&whole](std::string const&, double d) { return OpenCVOnPage(whole, d); }},
            png, dpi, runs, work);
        working[0] += work[0];
        working[1] += work[1];
        std::printf("%-18s %-16s %6zu", page.name.c_str(), page.kind.c_str(), rendered.truth.size());
        for (std::size_t f = 0; f < finders.size(); ++f) {
            PageScore const score = cropcorpus::Score(rendered.truth, finders[f](png, dpi));
            if (f == 0) {
                prints += score.prints;
                faint += score.faintPrints;
            }
            totals[f].Add(score, best[f]);
            Cell(score, best[f]);
        }
        std::printf("\n");
        ++pages;
    }
    if (pages == 0) {
        std::fprintf(stderr, "crop_corpus_bench: no page named '%s'\n", only.c_str());
        return 1;
    }
    std::printf("\n%d pages, %d prints (and %d with a faint margin, not counted)\n", pages, prints, faint);
    char const* const names[] = {"ours", "OpenCV"};
    for (int f = 0; f < 2; ++f)
        std::printf("%-7s %2d of %d prints found, %3d extras, %2d false splits, %2d of %d pages right; worst corner "
                    "%.1f, worst turn %.2f; %.1f ms a page\n",
            names[f], totals[f].found, prints, totals[f].extras, totals[f].falseSplits, totals[f].perfect, pages,
            totals[f].worstCorner, totals[f].worstTurn, totals[f].seconds / pages * 1e3);
    std::printf("time per page: ours %.2f times OpenCV's (goal 1 or less); OpenCV's PNG read alone %.1f ms a page\n",
        totals[0].seconds / totals[1].seconds, reading / pages * 1e3);
    std::printf("after the read: ours %.1f ms a page, OpenCV %.1f ms a page (ours %.2f times OpenCV's)\n",
        working[0] / pages * 1e3, working[1] / pages * 1e3, working[0] / working[1]);

    // One page of four prints at 600 dpi against the same page at 150.
    for (cropcorpus::ScanPage const& page : corpus) {
        if (page.name != "block-2x2")
            continue;
        std::vector<double> low, high;
        Time(finders, pageFile.Write(cropcorpus::Render(page, 150.0, shelf)), 150.0, runs, low);
        Time(finders, pageFile.Write(cropcorpus::Render(page, 600.0, shelf)), 600.0, std::max(1, runs / 2), high);
        std::printf("%s at 600 dpi against 150 dpi: ours %.1f times (%.0f ms against %.1f ms; goal 16 or less), "
                    "OpenCV %.1f times (%.0f ms against %.1f ms)\n",
            page.name.c_str(), high[0] / low[0], high[0] * 1e3, low[0] * 1e3, high[1] / low[1], high[1] * 1e3,
            low[1] * 1e3);
    }
    return 0;
}
