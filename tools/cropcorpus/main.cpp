// cropcorpus: draws the corpus of flat-bed pages as grey PNG files, with
// each page's truth beside it.
//
//   cropcorpus OUTPUT-FOLDER [--dpi N] [--photos FOLDER] [--page NAME]
//
// For every page NAME (or the one named): NAME.png, and NAME.txt with a line
// per print in cropscan's form (corners, turn, size), "faint margin" after
// the prints whose margin is within 10 levels of the paper.

#include "Corpus.h"
#include "PageRendering.h"
#include "PhotoShelf.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: cropcorpus OUTPUT-FOLDER [--dpi N] [--photos FOLDER] [--page NAME]\n");
    return 2;
}

bool WriteTruth(cropcorpus::RenderedPage const& page, std::string const& path)
{
    std::FILE* const file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    int number = 0;
    for (cropcorpus::TruthPrint const& t : page.truth) {
        CropPhotos::RotatedFRectangle const& r = t.corners;
        std::fprintf(file,
                     "print %d: (%.1f, %.1f) (%.1f, %.1f) (%.1f, %.1f) (%.1f, %.1f) angle %.2f size %.1f x %.1f%s\n",
                     ++number, r.p0.x, r.p0.y, r.p1.x, r.p1.y, r.p2.x, r.p2.y, r.p3.x, r.p3.y, t.degrees, t.width,
                     t.height, t.faintMargin ? " faint margin" : "");
    }
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder;
    std::string photos = CROPCORPUS_PHOTOS;
    std::string only;
    double dpi = 150.0;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        bool const valued = arg == "--dpi" || arg == "--photos" || arg == "--page";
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
        } else if (arg.empty() || arg[0] == '-' || !folder.empty()) {
            return Usage();
        } else {
            folder = arg;
        }
    }
    if (folder.empty())
        return Usage();
    try {
        cropcorpus::PhotoShelf shelf(photos);
        int written = 0;
        for (cropcorpus::ScanPage const& page : cropcorpus::Corpus()) {
            if (!only.empty() && page.name != only)
                continue;
            cropcorpus::RenderedPage const rendered = cropcorpus::Render(page, dpi, shelf);
            std::string const stem = folder + "/" + page.name;
            if (!cropcorpus::WritePng(rendered, stem + ".png") || !WriteTruth(rendered, stem + ".txt")) {
                std::fprintf(stderr, "cropcorpus: cannot write %s\n", stem.c_str());
                return 1;
            }
            std::printf("%s.png: %s, %d x %d, %zu prints\n", stem.c_str(), page.kind.c_str(), rendered.width,
                        rendered.height, rendered.truth.size());
            ++written;
        }
        if (written == 0) {
            std::fprintf(stderr, "cropcorpus: no page named '%s'\n", only.c_str());
            return 1;
        }
    } catch (std::exception const& error) {
        std::fprintf(stderr, "cropcorpus: %s\n", error.what());
        return 1;
    }
    return 0;
}
