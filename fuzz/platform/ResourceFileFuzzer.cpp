// Feeds arbitrary bytes to the resource file reader. What it accepts must
// lie inside the bytes given (the address sanitizer watches every name and
// data byte read) and must survive a round trip through the writer.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "plat/res/ResourceFile.h"
#include "plat/res/ResourceWriter.h"

namespace {

bool SameResources(const plat::res::ResourceFile& a, const plat::res::ResourceFile& b)
{
    if (a.Entries().size() != b.Entries().size())
        return false;
    for (std::size_t i = 0; i < a.Entries().size(); ++i) {
        const auto& x = a.Entries()[i];
        const auto& y = b.Entries()[i];
        const auto dx = a.Data(x);
        const auto dy = b.Data(y);
        if (x.type != y.type || x.id != y.id || a.Name(x) != b.Name(y)
            || !std::equal(dx.begin(), dx.end(), dy.begin(), dy.end()))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    plat::res::ResourceFile file;
    if (plat::res::ResourceFile::Parse(std::vector<std::uint8_t>(data, data + size), file) != plat::res::kNoErr)
        return 0;

    plat::res::ResourceWriter writer;
    for (const auto& entry : file.Entries())
        writer.Add(entry.type, entry.id, file.Name(entry), file.Data(entry));
    plat::res::ResourceFile again;
    if (plat::res::ResourceFile::Parse(writer.Bytes(), again) != plat::res::kNoErr || !SameResources(file, again))
        std::abort();
    return 0;
}
