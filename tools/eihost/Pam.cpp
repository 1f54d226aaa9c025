#include "Pam.h"

#include "host/HostInterface.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace eihost {

namespace {

using testhost::HostImage;

struct Header {
    long width = -1;
    long height = -1;
    long depth = -1;
    long maxval = -1;
    std::string tupleType;
};

// The header lines up to ENDHDR; false when it is not a PAM header.
bool ParseHeader(std::istream& in, Header& header)
{
    std::string line;
    if (!std::getline(in, line) || line != "P7")
        return false;
    while (std::getline(in, line)) {
        if (line == "ENDHDR")
            return true;
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key.empty() || key[0] == '#')
            continue;
        if (key == "WIDTH")
            fields >> header.width;
        else if (key == "HEIGHT")
            fields >> header.height;
        else if (key == "DEPTH")
            fields >> header.depth;
        else if (key == "MAXVAL")
            fields >> header.maxval;
        else if (key == "TUPLTYPE")
            fields >> header.tupleType;
    }
    return false;
}

} // namespace

std::string ReadPam(std::string const& path, HostImage& image)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "cannot open " + path;
    Header header;
    if (!ParseHeader(in, header))
        return path + ": not a PAM image";
    if (header.maxval != 255)
        return path + ": only 8-bit samples (MAXVAL 255) are read";
    if (header.width < 1 || header.height < 1 || header.width > 32767 || header.height > 32767)
        return path + ": image size out of range";
    if (header.depth < 1 || header.depth > 4)
        return path + ": DEPTH must be 1 to 4";
    std::string const samples((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t const depth = std::size_t(header.depth);
    std::size_t const pixels = std::size_t(header.width) * std::size_t(header.height);
    if (samples.size() < pixels * depth)
        return path + ": the samples are cut short";

    // Grey with alpha is kept as RGB with alpha.
    int const planes = depth == 1 ? 1 : depth == 3 ? 3 : 4;
    image = HostImage {};
    image.Resize(planes == 1 ? kImageModeGrayScale : kImageModeRGBColor, std::int32_t(header.width),
                 std::int32_t(header.height), planes);
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            auto const* tuple = reinterpret_cast<std::uint8_t const*>(samples.data())
                + (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * depth;
            for (int p = 0; p < planes; ++p) {
                std::size_t from = depth == 2 ? (p == 3 ? 1 : 0) : std::size_t(p);
                image.At(p, y, x) = tuple[from];
            }
        }
    }
    return "";
}

std::string WritePam(std::string const& path, HostImage const& image)
{
    bool const indexed = image.mode == kImageModeIndexedColor;
    int const depth = indexed ? 3 : image.planes;
    char const* const tupleTypes[] = { "", "GRAYSCALE", "", "RGB", "RGB_ALPHA" };
    if (depth != 1 && depth != 3 && depth != 4)
        return "no PAM form for this image";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return "cannot create " + path;
    out << "P7\nWIDTH " << image.width << "\nHEIGHT " << image.height << "\nDEPTH " << depth
        << "\nMAXVAL 255\nTUPLTYPE " << tupleTypes[depth] << "\nENDHDR\n";
    std::string samples;
    samples.reserve(std::size_t(image.width) * std::size_t(image.height) * std::size_t(depth));
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            if (indexed) {
                std::uint8_t index = image.At(0, y, x);
                samples += char(image.red[index]);
                samples += char(image.green[index]);
                samples += char(image.blue[index]);
            } else {
                for (int p = 0; p < depth; ++p)
                    samples += char(image.At(p, y, x));
            }
        }
    }
    out.write(samples.data(), std::streamsize(samples.size()));
    out.flush();
    return out ? "" : "cannot write " + path;
}

} // namespace eihost
