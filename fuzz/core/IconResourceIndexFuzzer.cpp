// Arbitrary bytes as an icon resource index and its two data files, read by
// a fresh provider from a bundle's resources folder. Nothing may be read
// outside the files' bytes: every image the provider hands out must be the
// data file's bytes at the place its family names, and an index that names
// a data file outside the folder (with "/" or "..") must be refused.
//
// Input: [index length: 2 bytes, little-endian][index][data]. The data's
// first half is the file "d0", its second half "d1" (the names a seed's
// header records give).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CBlock.h"
#include "core/CProcess.h"
#include "core/CResourceDataProvider.h"
#include "plat/testing/FileSandbox.h"
#include "plat/testing/Resources.h"
#include "FuzzCheck.h"
#include "ScratchInMemory.h"

namespace {

using namespace Dravon;

constexpr unsigned int kIconTypes[] = {'PICn', 'HICn', 'PICr', 'HICr', 'PNGf', 'HNGf', 'PICd', 'HICd',
                                       'PICi', 'HICi', 'PICx', 'HICx', 'PICp', 'HICp', 'PIND', 'HIND'};

// A bundle whose resources folder the process's provider reads, made once.
struct Bundle {
    plat::testing::FileSandbox sandbox;
    std::string resources = sandbox.path("X.bundle/Contents/Resources");
    std::unique_ptr<CProcess> process;

    Bundle()
    {
        std::filesystem::create_directories(resources);
        plat::testing::SetBundleExecutable(sandbox.path("X.bundle/Contents/Linux/libX.so"));
        process = std::make_unique<CProcess>(false);
    }

    // A new file each time: rewriting one in place would have some file
    // systems flush it to the disk when it is closed.
    void Write(char const* name, std::string_view bytes) const
    {
        std::string const path = resources + "/" + name;
        std::filesystem::remove(path);
        std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
    }
};

// Whether a header record names a file outside the folder.
bool NamesOutside(std::string_view index)
{
    if (index.size() < 32 + 512)
        return false;
    for (int resolution = 0; resolution < 4; ++resolution) {
        std::string_view const record = index.substr(32 + 128 * resolution, 128);
        std::string_view const name = record.substr(0, record.find('\0'));
        if (name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzz_scratch::UseMemory();
    static Bundle const bundle;
    if (size < 2)
        return 0;
    std::size_t const indexLength = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    std::string_view const index(reinterpret_cast<char const*>(data + 2), indexLength);
    std::string_view const rest(reinterpret_cast<char const*>(data + 2 + indexLength), size - 2 - indexLength);
    std::string_view const files[] = {rest.substr(0, rest.size() / 2), rest.substr(rest.size() / 2)};
    bundle.Write("IconResources.idx", index);
    bundle.Write("d0", files[0]);
    bundle.Write("d1", files[1]);

    CResourceDataProvider provider;
    provider.LoadIconResourceIndex();
    if (NamesOutside(index))
        Check(provider.IsDisabled());

    // Lookups may refuse the index and empty the map: walk a copy of the keys.
    std::vector<std::string> keys;
    for (auto i = provider.GetResourceIteratorBegin(); i != provider.GetResourceIteratorEnd(); ++i)
        keys.push_back(i->first);
    for (std::string const& key : keys) {
        for (ResourceIconResolution resolution = 0; resolution < kIconResolutionCount; ++resolution) {
            std::string const fileName = provider.GetIconDataFilenameThisResolution(resolution);
            std::string_view const file = fileName == "d0" ? files[0] : fileName == "d1" ? files[1] : "";
            for (ResourceIconState state = 0; state < kIconStateCount; ++state) {
                IconFamilyRecord record;
                unsigned long offset = 0, length = 0;
                bool const listed = provider.GetIconFamilyRecord(key.c_str(), record)
                                    && record.GetStateData(resolution, state, offset, length);
                char const* image = nullptr;
                unsigned long imageLength = 0;
                if (provider.GetIconDataPointer(key.c_str(), resolution, state, imageLength, image)) {
                    Check(listed && imageLength == length && offset + length <= file.size());
                    Check(std::memcmp(image, file.data() + offset, length) == 0);
                }
                int width = 0, height = 0;
                provider.GetIconSize(key.c_str(), resolution, state, width, height);
            }
        }
        int x = 0, y = 0;
        provider.GetIconHotSpot(key.c_str(), x, y);
        for (unsigned int const type : kIconTypes) {
            CObjectBlock out;
            provider.GetIconByName(out, type, (key + ".png").c_str());
            provider.GetIconSizeByName(type, key.c_str(), x, y);
        }
    }
    // By ID; an index without families is read again at each lookup, so it
    // gets one.
    for (unsigned int const type : kIconTypes) {
        CObjectBlock out;
        int x = 0, y = 0;
        provider.GetIconByID(out, type, 133);
        provider.GetIconHotSpotByID(type, -1, x, y);
        if (keys.empty())
            break;
    }
    return 0;
}
