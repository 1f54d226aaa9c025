#include "CropScan.h"

#include "Failure.h"
#include "ImageFile.h"
#include "ScanAnalysis.h"
#include "ScanFile.h"
#include "crop/RotatedFRectangle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>
#include <ostream>
#include <string>

namespace cropscan {

namespace {

using imagefiles::Failure;
using imagefiles::UsageError;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

char const kUsage[] = "usage: cropscan SCAN.png|SCAN.pam [--resolution DPI] [--tile N]\n"
                      "       cropscan --help\n"
                      "Finds the photos on a flat-bed scan and prints each one's corners, turn and size.\n"
                      "--resolution  the scan's dots per inch, 10 to 10000 (default: the file's own, else 300)\n"
                      "--tile        the side of the tiles the analysis works in, 16 to 8192 (default 512)\n";

struct CommandLine {
    bool help = false;
    std::string scan;
    Settings settings;
    // --resolution given: else the file's own, or the default.
    bool resolutionGiven = false;
};

// A whole number or decimal; nothing else.
bool ParseNumber(std::string const& text, double& value)
{
    char const* const end = text.data() + text.size();
    auto const [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    return !text.empty() && error == std::errc() && stop == end && std::isfinite(value);
}

CommandLine Parse(std::vector<std::string> const& args)
{
    CommandLine line;
    bool options = true;
    bool tileGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string const& arg = args[i];
        if (!options || arg.size() < 2 || arg[0] != '-') {
            if (!line.scan.empty())
                throw UsageError("more than one scan given");
            line.scan = arg;
            continue;
        }
        if (arg == "--") {
            options = false;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            line.help = true;
            return line;
        }
        // "--tile=256" is "--tile 256".
        std::string name = arg;
        std::string value;
        bool valueGiven = false;
        if (std::size_t const equals = arg.find('='); equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            valueGiven = true;
        }
        bool& given = name == "--resolution" ? line.resolutionGiven : tileGiven;
        if (name != "--resolution" && name != "--tile")
            throw UsageError("unknown option '" + arg + "'");
        if (given)
            throw UsageError(name + " given twice");
        given = true;
        if (!valueGiven) {
            if (i + 1 >= args.size())
                throw UsageError(name + " needs a number");
            value = args[++i];
        }
        double number = 0.0;
        if (name == "--resolution") {
            if (!ParseNumber(value, number) || number < 10.0 || number > 10000.0)
                throw UsageError("--resolution takes dots per inch from 10 to 10000, not '" + value + "'");
            line.settings.resolution = number;
        } else {
            if (!ParseNumber(value, number) || number != std::floor(number) || number < 16.0 || number > 8192.0)
                throw UsageError("--tile takes a whole number from 16 to 8192, not '" + value + "'");
            line.settings.tile = std::int32_t(number);
        }
    }
    if (line.scan.empty())
        throw UsageError("no scan given");
    if (!imagefiles::HasExtension(line.scan, ".png") && !imagefiles::HasExtension(line.scan, ".pam"))
        throw UsageError("the scan must be a .png or .pam image, not '" + line.scan + "'");
    return line;
}

void Print(std::ostream& out, CropPhotos::RotatedFRectangle const& r, std::string const& label)
{
    double width = 0.0;
    double height = 0.0;
    CropPhotos::RotatedFRectangleDims(r, width, height);
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s: (%.1f, %.1f) (%.1f, %.1f) (%.1f, %.1f) (%.1f, %.1f) angle %.2f size %.1f x %.1f\n",
                  label.c_str(), r.p0.x, r.p0.y, r.p1.x, r.p1.y, r.p2.x, r.p2.y, r.p3.x, r.p3.y,
                  CropPhotos::RotatedFRectangleAngleInDegrees(r), std::fabs(width), std::fabs(height));
    out << text;
}

// Prints the photos found; a part of the scan the analysis gave up on is a
// failure, said after them.
void Crop(CommandLine const& line, std::ostream& out, std::ostream& err)
{
    Scan const scan = ReadScan(line.scan, line.resolutionGiven ? line.settings.resolution : 0.0, err);
    Settings settings = line.settings;
    settings.resolution = scan.resolution;
    std::vector<GivenUp> givenUp;
    std::vector<FoundPhoto> const photos = FindPhotos(scan, settings, line.scan.c_str(), givenUp);
    int number = 0;
    int piece = 0;
    for (FoundPhoto const& photo : photos) {
        switch (photo.kind) {
        case FoundPhoto::Kind::kPhoto:
        case FoundPhoto::Kind::kSplit:
            ++number;
            piece = 0;
            Print(out, photo.rect,
                  "photo " + std::to_string(number) + (photo.kind == FoundPhoto::Kind::kSplit ? " split" : ""));
            break;
        case FoundPhoto::Kind::kPiece:
            Print(out, photo.rect, "  piece " + std::to_string(number) + "." + std::to_string(++piece));
            break;
        }
    }
    if (!givenUp.empty())
        throw Failure(line.scan + ": " + DescribeGivenUp(givenUp));
}

} // namespace

int Run(std::vector<std::string> const& args, std::ostream& out, std::ostream& err)
{
    int status = 0;
    std::string scan;
    try {
        CommandLine const line = Parse(args);
        scan = line.scan;
        if (line.help)
            out << kUsage;
        else
            Crop(line, out, err);
    } catch (UsageError const& error) {
        err << "cropscan: " << error.what() << "\n" << kUsage;
        status = kExitUsage;
    } catch (Failure const& failure) {
        err << "cropscan: " << failure.what() << "\n";
        status = kExitFailure;
    } catch (std::bad_alloc const&) {
        err << "cropscan: " << scan << ": not enough memory\n";
        status = kExitFailure;
    }
    if (int error = 0; !imagefiles::Flushed(out, error)) {
        err << "cropscan: " << imagefiles::SystemMessage("standard output", error) << "\n";
        status = kExitFailure;
    }
    return status;
}

} // namespace cropscan
