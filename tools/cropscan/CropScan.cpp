#include "CropScan.h"

#include "ByteStreams.h"
#include "Failure.h"
#include "ImageFile.h"
#include "ScanAnalysis.h"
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
                      "--resolution  the scan's dots per inch, 10 to 10000 (default 300)\n"
                      "--tile        the side of the tiles the analysis works in, 16 to 8192 (default 512)\n";

struct CommandLine {
    bool help = false;
    std::string scan;
    Settings settings;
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
    bool resolutionGiven = false;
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
        bool& given = name == "--resolution" ? resolutionGiven : tileGiven;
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

// The scan's grey samples (luminance by Rec. 601 weights) and transparency.
Scan ReadScan(std::string const& path, std::ostream& err)
{
    imagefiles::InputFile const input(path);
    imagefiles::ByteReader bytes(input.Descriptor(), path);
    std::unique_ptr<imagefiles::RowReader> const reader = imagefiles::OpenImage(bytes, err, "cropscan");
    imagefiles::ImageShape const& shape = reader->Shape();
    using Samples = imagefiles::ImageShape::Samples;
    Scan scan;
    scan.width = shape.width;
    scan.height = shape.height;
    std::size_t const pixels = std::size_t(shape.width) * std::size_t(shape.height);
    scan.grey.resize(pixels);
    if (shape.samples == Samples::kRGBA)
        scan.alpha.resize(pixels);
    auto luminance = [](int red, int green, int blue) {
        return std::uint8_t((299 * red + 587 * green + 114 * blue + 500) / 1000);
    };
    if (shape.samples == Samples::kGrey) {
        reader->ReadRows(scan.grey.data(), shape.height);
        return scan;
    }
    std::vector<std::uint8_t> row(shape.RowBytes());
    for (std::int32_t y = 0; y < shape.height; ++y) {
        reader->ReadRows(row.data(), 1);
        std::size_t const at = std::size_t(y) * std::size_t(shape.width);
        std::uint8_t* const grey = scan.grey.data() + at;
        std::uint8_t const* p = row.data();
        switch (shape.samples) {
        case Samples::kIndexed:
            for (std::int32_t x = 0; x < shape.width; ++x, ++p)
                grey[x] = luminance(shape.red[*p], shape.green[*p], shape.blue[*p]);
            break;
        case Samples::kRGB:
            for (std::int32_t x = 0; x < shape.width; ++x, p += 3)
                grey[x] = luminance(p[0], p[1], p[2]);
            break;
        default:
            for (std::int32_t x = 0; x < shape.width; ++x, p += 4) {
                grey[x] = luminance(p[0], p[1], p[2]);
                scan.alpha[at + std::size_t(x)] = p[3];
            }
            break;
        }
    }
    return scan;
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

void Crop(CommandLine const& line, std::ostream& out, std::ostream& err)
{
    Scan const scan = ReadScan(line.scan, err);
    std::vector<FoundPhoto> const photos = FindPhotos(scan, line.settings, line.scan.c_str());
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
