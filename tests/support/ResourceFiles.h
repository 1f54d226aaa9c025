#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "plat/res/ResourceWriter.h"
#include "plat/res/Resources.h"
#include "plat/testing/FileSandbox.h"
#include "plat/testing/Resources.h"

namespace Dravon::test {

// Resource files a test writes and opens, in a private folder; the resource
// manager is back at its start state (only the system file open) when the
// object is made and when it goes.
class ResourceFiles {
public:
    ResourceFiles() { plat::testing::CloseAllResourceFiles(); }
    ~ResourceFiles() { plat::testing::CloseAllResourceFiles(); }
    ResourceFiles(ResourceFiles const&) = delete;
    ResourceFiles& operator=(ResourceFiles const&) = delete;

    // Writes the file and opens it on top of the chain, current; answers its
    // reference number.
    short Open(std::string_view name, plat::res::ResourceWriter const& writer)
    {
        std::string const path = mSandbox.path(name);
        writer.WriteFile(path);
        return plat::res::OpenResFile(path);
    }

private:
    plat::testing::FileSandbox mSandbox;
};

inline std::span<std::uint8_t const> Bytes(std::string_view text)
{
    return {reinterpret_cast<std::uint8_t const*>(text.data()), text.size()};
}

inline constexpr plat::res::ResType kFrameworkMark = plat::res::MakeResType("Drvn");

} // namespace Dravon::test
