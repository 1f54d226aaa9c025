// Icon resource files through icon sets: the input becomes the bundle's
// resource file, and every set it can hold is loaded by ID and by name under
// colour themes 0 and 2. A load either raises a CError (data that does not
// decode) or gives a set whose images are planar 8-bit pixmaps and whose
// missing states follow the fallbacks: pressed and rollover share the normal
// images, inactive is the normal images with the alpha dimmed to 0.4 (checked
// against a sample-by-sample model), disabled shares inactive and
// disabled-inactive shares disabled. The normal picture is 'PIND' under theme
// 2 when that decodes to an image, else 'PICn'.
//
// Input: records [selector][length: 2 bytes, little-endian][data], the data
// cut short at the end of the input. The selector's low 4 bits pick the
// resource type (the seven state types and their high-resolution twins), the
// next 2 bits the ID, 128 to 131, named "Icon0" to "Icon3". A second record
// of a type and ID is passed over.
//
// Inputs holding a PNG header of more than 4,096 pixels (64 × 64, the
// largest icon) are passed over: a set decodes and copies each image several
// times, and large images would leave the fuzzer no time for anything else.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "ScratchInMemory.h"
#include "core/CException.h"
#include "core/CProcess.h"
#include "core/Framework.h"
#include "graphics/CIcon.h"
#include "graphics/CIconSet.h"
#include "graphics/IconPlanes.h"
#include "pixels/CMemoryPixmap.h"
#include "plat/res/ResourceWriter.h"
#include "plat/res/Resources.h"
#include "plat/testing/FileSandbox.h"

namespace {

using namespace Dravon;
using test::Planes;
using test::PlanesOf;

constexpr unsigned int kTypes[] = {'PICn', 'PIND', 'PICp', 'PICr', 'PICi', 'PICd', 'PICx',
                                   'HICn', 'HIND', 'HICp', 'HICr', 'HICi', 'HICd', 'HICx'};
constexpr unsigned int kTypeCount = sizeof kTypes / sizeof kTypes[0];
constexpr std::uint32_t kLargestArea = 1u << 12;

class ThemedProcess : public CProcess {
public:
    ThemedProcess() : CProcess(false) {}
    int GetColorTheme() const override { return theme; }
    int theme = 0;
};

struct World {
    plat::testing::FileSandbox sandbox;
    std::string path = sandbox.path("Icons.rsrc");
    ThemedProcess process;
};

std::uint32_t BigEndian32(std::uint8_t const* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::string Name(short id) { return "Icon" + std::to_string(id - 128); }

CMemoryPixmap const* HighImage(CIcon const& icon)
{
    return icon.Pixmap(1) != icon.Pixmap(0) ? icon.Pixmap(1) : nullptr;
}

bool SameImages(CIcon const& a, CIcon const& b) { return a.Pixmap(0) == b.Pixmap(0) && a.Pixmap(1) == b.Pixmap(1); }

void CheckImage(CMemoryPixmap const* pixmap)
{
    if (pixmap)
        Check(pixmap->GetPixBits() == 8 && pixmap->GetPlanes() >= 1 && pixmap->GetPlanes() <= 4);
}

// The standard image a type's resource of the ID decodes to.
Planes Decoded(unsigned int type, short id)
{
    std::unique_ptr<CMemoryPixmap> const pixmap = LoadModulePNGPixmapByID(type, id);
    return PlanesOf(pixmap.get());
}

void CheckSet(CIconSet const& set, short id, bool byName, int theme, std::set<std::pair<unsigned int, short>> const& held)
{
    auto const has = [&](unsigned int type) { return held.count({type, id}) != 0; };
    CIcon const normal = set.Normal();
    CIcon const states[] = {normal, set.Pressed(), set.Rollover(), set.Inactive(), set.Disabled(), set.Disactive()};
    for (CIcon const& icon : states) {
        CheckImage(icon.Pixmap(0));
        CheckImage(icon.Pixmap(1));
    }
    if (!has('PICp'))
        Check(SameImages(states[1], normal));
    if (byName || !has('PICr'))
        Check(SameImages(states[2], normal));
    if (!has('PICi')) {
        Check(PlanesOf(states[3].Pixmap(0)) == test::DimmedAlpha(PlanesOf(normal.Pixmap(0))));
        Check(PlanesOf(HighImage(states[3])) == test::DimmedAlpha(PlanesOf(HighImage(normal))));
    }
    if (!has('PICd'))
        Check(SameImages(states[4], states[3]));
    if (!has('PICx'))
        Check(SameImages(states[5], states[4]));

    Planes const alternative = theme == 2 ? Decoded('PIND', id) : Planes();
    Check(PlanesOf(normal.Pixmap(0)) == (alternative.empty() ? Decoded('PICn', id) : alternative));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzz_scratch::UseMemory();
    static World world;

    plat::res::ResourceWriter writer;
    writer.Add('Drvn', 0, "", std::span<std::uint8_t const>());
    std::set<std::pair<unsigned int, short>> held;
    for (std::size_t at = 0; at + 3 <= size;) {
        unsigned int const type = kTypes[(data[at] & 0x0F) % kTypeCount];
        short const id = static_cast<short>(128 + ((data[at] >> 4) & 3));
        std::size_t const length = std::min<std::size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        std::span<std::uint8_t const> const bytes(data + at + 3, length);
        at += 3 + length;
        if (length >= 24 && std::uint64_t(BigEndian32(&bytes[16])) * BigEndian32(&bytes[20]) > kLargestArea)
            return 0;
        if (held.insert({type, id}).second)
            writer.Add(type, id, Name(id), bytes);
    }
    // Written as a new file: replacing one would have some file systems
    // flush it to the disk.
    std::filesystem::remove(world.path);
    writer.WriteFile(world.path);
    plat::res::RefNum const file = plat::res::OpenResFile(world.path);
    Check(file != plat::res::kNoResFile);
    // The module's resource file is the one with the framework's mark.
    ClearResourceRefNum();

    for (int const theme : {0, 2}) {
        world.process.theme = theme;
        for (short id = 128; id < 132; ++id)
            for (bool const byName : {false, true}) {
                try {
                    CIconSet const set = byName ? CIconSet(Name(id).c_str()) : CIconSet(id);
                    CheckSet(set, id, byName, theme, held);
                } catch (CError const&) {
                }
            }
    }

    plat::res::CloseResFile(file);
    ClearResourceRefNum();
    return 0;
}
