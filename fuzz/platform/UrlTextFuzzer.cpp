// URL text reaches the files layer from outside (dropped file URLs, event
// descriptor lists). Whatever it parses to must be a path in normal form whose
// own text reads back to the same URL.

#include "plat/fs/Url.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    static const plat::fs::Url base = *plat::fs::Url::fromPath("/base/dir", true);
    for (const plat::fs::Url* withBase : {static_cast<const plat::fs::Url*>(nullptr), &base}) {
        std::optional<plat::fs::Url> url = plat::fs::Url::fromText(text, withBase);
        if (!url)
            continue;
        const std::string& path = url->path();
        if (path.empty() || path.front() != '/' || path.find("//") != std::string::npos
            || path.find('\0') != std::string::npos || (path.size() > 1 && path.back() == '/'))
            std::abort();
        std::optional<plat::fs::Url> back = plat::fs::Url::fromText(url->text());
        if (!back || *back != *url)
            std::abort();
    }
    return 0;
}
