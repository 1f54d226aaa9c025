// cropcorpus: draws the corpus of flat-bed pages as grey PNG files, with
// each page's truth beside it, or scores cropscan's analysis on them.
//
//   cropcorpus OUTPUT-FOLDER [--dpi N] [--photos FOLDER] [--page NAME]
//   cropcorpus --score [--dpi N] [--photos FOLDER] [--page NAME]
//
// --seeds KIND FIRST LAST takes the pages the generator lays from those
// seeds instead of the corpus's, for sweeps beyond it: KIND is mixed,
// group, edges, scanner, shoebox, instant, washed or dirt. --clean WHAT
// takes the pages without what lies on their glass: their hairs and
// scratches, their specks of dust, their fingerprints, or all of these
// (dirt), to tell what the dirt costs from what the page's layout does.
//
// For every page NAME (or the one named): NAME.png, and NAME.txt with a line
// per print in cropscan's form (corners, turn, size), "faint margin" after
// the prints whose margin is within 3 levels of the paper. With --score,
// nothing is written: a line per page says what the analysis found of it.

#include "Corpus.h"
#include "DirtPages.h"
#include "PageRendering.h"
#include "PhotoShelf.h"
#include "PrintScore.h"
#include "ScanAnalysis.h"
#include "Workspace.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr,
        "usage: cropcorpus OUTPUT-FOLDER [--dpi N] [--photos FOLDER] [--page NAME] [--seeds KIND FIRST LAST]\n"
        "                  [--clean WHAT]\n"
        "       cropcorpus --score [--dpi N] [--photos FOLDER] [--page NAME] [--seeds KIND FIRST LAST]\n"
        "                  [--clean WHAT]\n"
        "KIND: mixed, group, edges, scanner, shoebox, instant, washed or dirt\n"
        "WHAT: hairs, specks, fingerprints or dirt (all three)\n");
    return 2;
}

bool WriteTruth(cropcorpus::RenderedPage const& page, std::string const& path)
{
    std::FILE* const file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    // A coordinate a rounding error off 0 is written 0.0 whichever side of 0
    // a compiler's arithmetic left it, never -0.0.
    auto tenths = [](double v) { return std::fabs(v) < 0.05 ? 0.0 : v; };
    auto hundredths = [](double v) { return std::fabs(v) < 0.005 ? 0.0 : v; };
    int number = 0;
    for (cropcorpus::TruthPrint const& t : page.truth) {
        CropPhotos::RotatedFRectangle const& r = t.corners;
        std::fprintf(file,
            "print %d: (%.1f, %.1f) (%.1f, %.1f) (%.1f, %.1f) (%.1f, %.1f) angle %.2f size %.1f x %.1f%s\n", ++number,
            tenths(r.p0.x), tenths(r.p0.y), tenths(r.p1.x), tenths(r.p1.y), tenths(r.p2.x), tenths(r.p2.y),
            tenths(r.p3.x), tenths(r.p3.y), hundredths(t.degrees), t.width, t.height,
            t.faintMargin ? " faint margin" : "");
    }
    return std::fclose(file) == 0;
}

// The analysis on the page, as cropscan runs it, against the page's truth;
// `right` when every print was found, nothing else, and nothing given up.
// The analysis works in `workspace`'s planes, kept from page to page.
cropcorpus::PageScore ScorePage(cropcorpus::ScanPage const& page, cropcorpus::RenderedPage const& rendered, double dpi,
    cropscan::Workspace& workspace, bool& right)
{
    cropscan::Scan const scan = cropcorpus::ScanOf(rendered);
    cropscan::Settings settings;
    settings.resolution = dpi;
    std::vector<cropscan::GivenUp> givenUp;
    cropcorpus::PageScore const score = cropcorpus::Score(
        rendered.truth, cropcorpus::Candidates(cropscan::FindPhotos(scan, settings, page.name.c_str(), givenUp, workspace)));
    std::printf("%-18s %-17s %2d of %2d", page.name.c_str(), page.kind.c_str(), score.found, score.prints);
    if (!givenUp.empty())
        std::printf(" (gave up on %zu)", givenUp.size());
    if (score.faintPrints > 0)
        std::printf(" (faint %d of %d)", score.faintFound, score.faintPrints);
    std::printf("  extras %d  false splits %d  worst corner %.1f turn %.2f  IoU", score.extras, score.falseSplits,
        score.worstCornerError, score.worstTurnError);
    for (cropcorpus::PrintOutcome const& outcome : score.outcomes)
        std::printf(" %.3f/%.2f", outcome.iou, outcome.turnError);
    right = score.Perfect() && givenUp.empty();
    std::printf("%s\n", right ? "" : "  <--");
    return score;
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder;
    std::string photos = CROPCORPUS_PHOTOS;
    std::string only;
    double dpi = 150.0;
    bool scoring = false;
    std::vector<cropcorpus::ScanPage> pages;
    bool seeded = false;
    std::string clean;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        if (arg == "--seeds") {
            if (i + 3 >= argc)
                return Usage();
            std::string const kind = argv[i + 1];
            long const first = std::atol(argv[i + 2]), last = std::atol(argv[i + 3]);
            i += 3;
            cropcorpus::ScanPage (*const lay)(unsigned) = kind == "mixed" ? cropcorpus::MixedPage
                : kind == "group"                                       ? cropcorpus::GroupPage
                : kind == "edges"                                       ? cropcorpus::EdgePage
                : kind == "scanner"                                     ? cropcorpus::ScannerPage
                : kind == "shoebox"                                     ? cropcorpus::ShoeboxPage
                : kind == "instant"                                     ? cropcorpus::InstantPage
                : kind == "washed"                                      ? cropcorpus::WashedPage
                : kind == "dirt"                                        ? cropcorpus::DirtPage
                                                                        : nullptr;
            if (lay == nullptr || first < 0 || last < first)
                return Usage();
            for (long seed = first; seed <= last; ++seed)
                pages.push_back(lay(unsigned(seed)));
            seeded = true;
            continue;
        }
        bool const valued = arg == "--dpi" || arg == "--photos" || arg == "--page" || arg == "--clean";
        if (valued && i + 1 >= argc)
            return Usage();
        if (arg == "--dpi") {
            dpi = std::atof(argv[++i]);
            if (!(dpi >= 10.0 && dpi <= 2400.0))
                return Usage();
        } else if (arg == "--photos") {
            photos = argv[++i];
        } else if (arg == "--page") {
            only = argv[++i];
        } else if (arg == "--clean") {
            clean = argv[++i];
            if (clean != "hairs" && clean != "specks" && clean != "fingerprints" && clean != "dirt")
                return Usage();
        } else if (arg == "--score") {
            scoring = true;
        } else if (arg.empty() || arg[0] == '-' || !folder.empty()) {
            return Usage();
        } else {
            folder = arg;
        }
    }
    if (folder.empty() == !scoring)
        return Usage();
    try {
        cropcorpus::PhotoShelf shelf(photos);
        int written = 0;
        int prints = 0, found = 0, extras = 0, falseSplits = 0, perfect = 0;
        cropscan::Workspace workspace;
        if (!seeded)
            pages = cropcorpus::Corpus();
        for (cropcorpus::ScanPage& page : pages) {
            if (!only.empty() && page.name != only)
                continue;
            if (clean == "hairs" || clean == "dirt")
                page.dirt.hairs.clear();
            if (clean == "specks" || clean == "dirt")
                page.dirt.specks.clear();
            if (clean == "fingerprints" || clean == "dirt")
                page.dirt.smudges.clear();
            cropcorpus::RenderedPage const rendered = cropcorpus::Render(page, dpi, shelf);
            ++written;
            if (scoring) {
                bool right = false;
                cropcorpus::PageScore const score = ScorePage(page, rendered, dpi, workspace, right);
                prints += score.prints;
                found += score.found;
                extras += score.extras;
                falseSplits += score.falseSplits;
                perfect += right ? 1 : 0;
                continue;
            }
            std::string const stem = folder + "/" + page.name;
            if (!cropcorpus::WritePng(rendered, stem + ".png") || !WriteTruth(rendered, stem + ".txt")) {
                std::fprintf(stderr, "cropcorpus: cannot write %s\n", stem.c_str());
                return 1;
            }
            std::printf("%s.png: %s, %d x %d, %zu prints\n", stem.c_str(), page.kind.c_str(), rendered.width,
                rendered.height, rendered.truth.size());
        }
        if (written == 0) {
            std::fprintf(stderr, "cropcorpus: no page named '%s'\n", only.c_str());
            return 1;
        }
        if (scoring)
            std::printf("%d of %d prints found, %d extras, %d false splits; %d of %d pages right\n", found, prints,
                extras, falseSplits, perfect, written);
    } catch (std::exception const& error) {
        std::fprintf(stderr, "cropcorpus: %s\n", error.what());
        return 1;
    }
    return 0;
}
