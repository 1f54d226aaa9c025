// cropscan's analysis against a plain OpenCV pipeline on the corpus of drawn
// flat-bed pages (tools/cropcorpus), in the same run, on one thread:
//
//   ours     the PNG read (libpng), cropscan::FindPhotos as the tool runs it;
//            a photo marked split stands for its pieces.
//   OpenCV   the same PNG read, then grey, a 5 x 5 Gaussian blur, Otsu's
//            threshold (prints darker than the paper), a closing with a
//            square of 1/30 inch, outer contours and minAreaRect of each
//            contour at least (dpi / 2)^2 in area, the least photo the
//            analysis takes.
//
// Per page and in all: prints found (IoU of the turned rectangles 0.95 or
// more, turn within 0.5 degree), extras, false splits, the worst corner and
// turn errors of the prints found, and the best of N runs' thread time per
// page (and of the PNG read alone, which both pay). Then one page at 600 dpi
// against the same page at 150 dpi (goal: 16 times or less), and the time
// per page against OpenCV's (goal: 1 or less).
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

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using cropcorpus::Candidate;
using cropcorpus::PageScore;

std::vector<Candidate> Ours(std::vector<std::uint8_t> const& png, double dpi)
{
    cropscan::Scan scan;
    if (!cropcorpus::DecodePng(png, scan.width, scan.height, scan.grey))
        std::abort();
    cropscan::Settings settings;
    settings.resolution = dpi;
    return cropcorpus::Candidates(cropscan::FindPhotos(scan, settings, "page"));
}

std::vector<Candidate> OpenCV(std::vector<std::uint8_t> const& png, double dpi)
{
    int width = 0, height = 0;
    std::vector<std::uint8_t> grey;
    if (!cropcorpus::DecodePng(png, width, height, grey))
        std::abort();
    cv::Mat const page(height, width, CV_8UC1, grey.data());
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

using Finder = std::function<std::vector<Candidate>(std::vector<std::uint8_t> const&, double)>;

// The best thread time of `runs` runs of each finder, taking turns.
void Time(std::vector<Finder> const& finders, std::vector<std::uint8_t> const& png, double dpi, int runs,
    std::vector<double>& best)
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
    std::vector<Finder> const finders {Ours, OpenCV};
    double const dpi = 150.0;

    std::printf("%-18s %-16s %6s | %-37s | %-37s\n", "page (150 dpi)", "kind", "prints",
        "ours: found extras splits corner turn ms", "OpenCV: found extras splits corner turn ms");
    Totals totals[2];
    int prints = 0, faint = 0, pages = 0;
    double reading = 0.0;
    std::vector<cropcorpus::ScanPage> const corpus = cropcorpus::Corpus();
    for (cropcorpus::ScanPage const& page : corpus) {
        if (!only.empty() && page.name != only)
            continue;
        cropcorpus::RenderedPage const rendered = cropcorpus::Render(page, dpi, shelf);
        std::vector<std::uint8_t> const png = cropcorpus::EncodePng(rendered);
        std::vector<double> best;
        Time(finders, png, dpi, runs, best);
        // What both pay for the PNG read alone.
        std::vector<double> read;
        Time({[](std::vector<std::uint8_t> const& bytes, double) {
            int width = 0, height = 0;
            std::vector<std::uint8_t> grey;
            if (!cropcorpus::DecodePng(bytes, width, height, grey))
                std::abort();
            return std::vector<Candidate>();
        }},
            png, dpi, runs, read);
        reading += read[0];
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
    std::printf("time per page: ours %.2f times OpenCV's (goal 1 or less); the PNG read alone %.1f ms a page\n",
        totals[0].seconds / totals[1].seconds, reading / pages * 1e3);

    // One page of four prints at 600 dpi against the same page at 150.
    for (cropcorpus::ScanPage const& page : corpus) {
        if (page.name != "block-2x2")
            continue;
        std::vector<double> low, high;
        Time(finders, cropcorpus::EncodePng(cropcorpus::Render(page, 150.0, shelf)), 150.0, runs, low);
        Time(
            finders, cropcorpus::EncodePng(cropcorpus::Render(page, 600.0, shelf)), 600.0, std::max(1, runs / 2), high);
        std::printf("%s at 600 dpi against 150 dpi: ours %.1f times (%.0f ms against %.1f ms; goal 16 or less), "
                    "OpenCV %.1f times (%.0f ms against %.1f ms)\n",
            page.name.c_str(), high[0] / low[0], high[0] * 1e3, low[0] * 1e3, high[1] / low[1], high[1] * 1e3,
            low[1] * 1e3);
    }
    return 0;
}
