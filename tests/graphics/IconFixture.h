#pragma once

// The bundle the icon tests load from: a resource file written with the
// resource writer and an icon resource index, both holding PNGs that libpng
// wrote, and a current process whose colour theme a test chooses.
//
// The process's icon resource index is read once per process and kept, so
// every icon test sets up this same bundle: whichever test runs first, the
// index holds the same families.
//
//   resource file                         icon resource index
//   'PICn' 128 "Single"      RGBA 6x5      "Alpha_400" std 0  RGBA 8x8
//   'PIND' 129 "Themed"      RGBA 4x4                  std 6  RGBA 8x8 ('PIND')
//   'PICn' 129 "Themed"      RGBA 4x4                  high 0 RGBA 16x16
//   'PICn' ... 'PICx' 130    RGBA 5x4 each             hot spot (3, 4)
//   'HICn' 130               RGBA 10x8     "Cursor"    std 0  GA 5x5
//   'PICn', 'PICp', 'PICr' 131 "Knob"                  high 0 GA 10x10
//   'PICn' 132 "Broken", 'PICp' 132: not a PNG         hot spot (2, 1)
//   'PNGf', 'HNGf' 150 "Arrow"  GA 7x3, 14x6
//   'PNGf' 151 "Garbage": not a PNG
//   'HNGf' 152 "HighOnly"    RGBA 33x21
//   'PNGf' 153 "Opaque"      RGB 3x3
//   'PICn', 'PICp', 'PICr' 160 "Show"  pictures 24x24, for a person to see
//   'PNGf' 26038 ... 26045 "Watch1" ... "Watch8"  RGBA 4x4, the wait cursor

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "core/Framework.h"
#include "core/IconIndexBuilder.h"
#include "graphics/IconPlanes.h"
#include "pixels/CMemoryPixmap.h"
#include "plat/res/ResourceWriter.h"
#include "plat/testing/FileSandbox.h"
#include "plat/testing/Resources.h"
#include "support/PngFiles.h"
#include "support/ResourceFiles.h"

namespace Dravon::test {

// A process with the colour theme and highlight colour the test sets.
class ThemedProcess : public CProcess {
public:
    ThemedProcess() : CProcess(false) {}
    int GetColorTheme() const override { return mTheme; }
    void SetColorTheme(int theme) { mTheme = theme; }
    int GetHighlightColor() const override { return mHighlight; }
    void SetHighlightColor(int highlight) { mHighlight = highlight; }

private:
    int mTheme = 2;
    int mHighlight = 0;
};

// The samples of a file, plane by plane, as the decoder lays them out.
inline Planes PlanesOf(PngSpec const& spec)
{
    int const channels = PngChannels(spec.colourType);
    Planes planes(channels, std::vector<unsigned char>(std::size_t(spec.width) * spec.height));
    for (std::size_t i = 0; i < planes[0].size(); ++i)
        for (int c = 0; c < channels; ++c)
            planes[c][i] = spec.samples[i * channels + c];
    return planes;
}

// A picture for a person: a disc of one colour on a clear ground, with a
// soft edge and a darker ring, so that dimmed and plain states tell apart.
inline PngSpec Picture(int size, unsigned char red, unsigned char green, unsigned char blue)
{
    PngSpec spec;
    spec.width = size;
    spec.height = size;
    spec.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double const dx = x + 0.5 - size / 2.0;
            double const dy = y + 0.5 - size / 2.0;
            double const distance = std::sqrt(dx * dx + dy * dy) / (size / 2.0);
            double const shade = distance > 0.75 ? 0.6 : 1.0;
            double const alpha = std::clamp((1.0 - distance) * 6.0, 0.0, 1.0);
            spec.samples.insert(spec.samples.end(),
                                {static_cast<unsigned char>(red * shade), static_cast<unsigned char>(green * shade),
                                 static_cast<unsigned char>(blue * shade),
                                 static_cast<unsigned char>(std::lround(alpha * 255))});
        }
    return spec;
}

inline PngSpec RandomImage(int width, int height, int colourType, std::uint32_t seed)
{
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colourType = colourType;
    FillSamples(spec, seed);
    return spec;
}

constexpr int kRGBA = PNG_COLOR_TYPE_RGB_ALPHA;
constexpr int kGreyAlpha = PNG_COLOR_TYPE_GRAY_ALPHA;
constexpr int kRGB = PNG_COLOR_TYPE_RGB;

class IconBundle {
public:
    IconBundle()
    {
        std::filesystem::create_directories(Resources());
        plat::testing::SetBundleExecutable(mSandbox.path("Icons.bundle/Contents/Linux/libIcons.so"));
        WriteIndex();
        WriteResourceFile();
        // The module's resource file is found again, by its mark.
        ClearResourceRefNum();
        mProcess = std::make_unique<ThemedProcess>();
    }
    ~IconBundle()
    {
        mProcess.reset();
        ClearResourceRefNum();
        plat::testing::SetBundleExecutable(std::nullopt);
    }
    IconBundle(IconBundle const&) = delete;
    IconBundle& operator=(IconBundle const&) = delete;

    ThemedProcess& Process() { return *mProcess; }
    // The process gone: no current process.
    void EndProcess() { mProcess.reset(); }

    // The samples of an image of the bundle, by its label ("PICn 128",
    // "index std 0 400", ...).
    Planes Expected(std::string const& label) const
    {
        auto const found = mImages.find(label);
        if (found == mImages.end()) {
            ADD_FAILURE() << "no fixture image " << label;
            return {};
        }
        return PlanesOf(found->second);
    }

    std::string Resources() const { return mSandbox.path("Icons.bundle/Contents/Resources"); }
    // A loose file in the sandbox, outside the bundle.
    std::string WriteLooseFile(std::string const& name, PngBytes const& bytes) const
    {
        std::string const path = mSandbox.path(name);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<char const*>(bytes.data()), bytes.size());
        return path;
    }
    PngBytes Png(std::string const& label) const { return WritePng(mImages.at(label)); }

private:
    PngBytes Add(std::string const& label, PngSpec const& spec)
    {
        mImages[label] = spec;
        PngBytes png = WritePng(spec);
        EXPECT_FALSE(png.empty()) << label;
        return png;
    }

    void WriteIndex()
    {
        IconIndexBuilder index;
        IconData standard;
        IconData high;
        index.DataFile(0, "Icons.dat").DataFile(1, "Icons@2x.dat");
        auto const image = [&](IconData& data, std::string const& label, PngSpec const& spec) {
            PngBytes const png = Add(label, spec);
            return std::pair(data.Add(std::string(png.begin(), png.end())), std::uint32_t(png.size()));
        };
        auto const [std400, std400Length] = image(standard, "index std 0 400", RandomImage(8, 8, kRGBA, 400));
        auto const [alt400, alt400Length] = image(standard, "index std 6 400", RandomImage(8, 8, kRGBA, 406));
        auto const [high400, high400Length] = image(high, "index high 0 400", RandomImage(16, 16, kRGBA, 401));
        index.Family("Alpha_400", Metadata()
                                      .Size(0, 8, 8)
                                      .Size(1, 16, 16)
                                      .HotSpot(0, 3, 4)
                                      .Image(0, 0, std400, std400Length)
                                      .Image(0, 6, alt400, alt400Length)
                                      .Image(1, 0, high400, high400Length));
        auto const [cursor, cursorLength] = image(standard, "index std 0 Cursor", RandomImage(5, 5, kGreyAlpha, 500));
        auto const [highCursor, highCursorLength] =
            image(high, "index high 0 Cursor", RandomImage(10, 10, kGreyAlpha, 501));
        index.Family("Cursor", Metadata()
                                   .Size(0, 5, 5)
                                   .Size(1, 10, 10)
                                   .HotSpot(0, 2, 1)
                                   .Image(0, 0, cursor, cursorLength)
                                   .Image(1, 0, highCursor, highCursorLength));
        auto const write = [&](std::string const& name, std::string const& bytes) {
            std::ofstream(Resources() + "/" + name, std::ios::binary) << bytes;
        };
        write("IconResources.idx", index.Bytes());
        write("Icons.dat", standard.Bytes());
        write("Icons@2x.dat", high.Bytes());
    }

    void WriteResourceFile()
    {
        plat::res::ResourceWriter writer;
        writer.Add(kFrameworkMark, 0, "", Bytes("Dravon"));
        struct Row {
            unsigned int type;
            short id;
            char const* name;
            PngSpec spec;
        } const rows[] = {
            {'PICn', 128, "Single", RandomImage(6, 5, kRGBA, 1)},
            {'PIND', 129, "Themed", RandomImage(4, 4, kRGBA, 2)},
            {'PICn', 129, "Themed", RandomImage(4, 4, kRGBA, 3)},
            {'PICn', 130, "Full", RandomImage(5, 4, kRGBA, 4)},
            {'PICp', 130, "Full", RandomImage(5, 4, kRGBA, 5)},
            {'PICr', 130, "Full", RandomImage(5, 4, kRGBA, 6)},
            {'PICi', 130, "Full", RandomImage(5, 4, kRGBA, 7)},
            {'PICd', 130, "Full", RandomImage(5, 4, kRGBA, 8)},
            {'PICx', 130, "Full", RandomImage(5, 4, kRGBA, 9)},
            {'HICn', 130, "Full", RandomImage(10, 8, kRGBA, 10)},
            {'PICn', 131, "Knob", RandomImage(3, 2, kRGBA, 11)},
            {'PICp', 131, "Knob", RandomImage(3, 2, kRGBA, 12)},
            {'PICr', 131, "Knob", RandomImage(3, 2, kRGBA, 13)},
            {'PICn', 132, "Broken", RandomImage(3, 2, kRGBA, 14)},
            {'PNGf', 150, "Arrow", RandomImage(7, 3, kGreyAlpha, 15)},
            {'HNGf', 150, "Arrow", RandomImage(14, 6, kGreyAlpha, 16)},
            {'HNGf', 152, "HighOnly", RandomImage(33, 21, kRGBA, 17)},
            {'PNGf', 153, "Opaque", RandomImage(3, 3, kRGB, 18)},
            {'PICn', 160, "Show", Picture(24, 40, 110, 220)},
            {'PICp', 160, "Show", Picture(24, 20, 55, 130)},
            {'PICr', 160, "Show", Picture(24, 90, 170, 255)},
            // The eight watches of the wait cursor.
            {'PNGf', 26038, "Watch1", RandomImage(4, 4, kRGBA, 26038)},
            {'PNGf', 26039, "Watch2", RandomImage(4, 4, kRGBA, 26039)},
            {'PNGf', 26040, "Watch3", RandomImage(4, 4, kRGBA, 26040)},
            {'PNGf', 26041, "Watch4", RandomImage(4, 4, kRGBA, 26041)},
            {'PNGf', 26042, "Watch5", RandomImage(4, 4, kRGBA, 26042)},
            {'PNGf', 26043, "Watch6", RandomImage(4, 4, kRGBA, 26043)},
            {'PNGf', 26044, "Watch7", RandomImage(4, 4, kRGBA, 26044)},
            {'PNGf', 26045, "Watch8", RandomImage(4, 4, kRGBA, 26045)},
        };
        for (Row const& row : rows) {
            std::string const label = TypeText(row.type) + " " + std::to_string(row.id);
            PngBytes const png = Add(label, row.spec);
            writer.Add(row.type, row.id, row.name, png);
        }
        writer.Add('PICp', 132, "Broken", Bytes("not a PNG at all"));
        writer.Add('PNGf', 151, "Garbage", Bytes("\x89PNG but nothing after it"));
        mFiles.Open("Icons.rsrc", writer);
    }

    static std::string TypeText(unsigned int type)
    {
        return {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
    }

    plat::testing::FileSandbox mSandbox;
    ResourceFiles mFiles;
    std::map<std::string, PngSpec> mImages;
    std::unique_ptr<ThemedProcess> mProcess;
};

class IconFixture : public testing::Test, public IconBundle {};

} // namespace Dravon::test
