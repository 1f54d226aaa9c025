/*
 * Gives each resource test its own folder and helpers to put files in it and compare bytes. Path
 * and Write need the folder that SetUp makes, so they work only between SetUp and TearDown.
 */
#include "ResourceSandbox.h"

#include <filesystem>
#include <fstream>

#include "plat/memory/Memory.h"
#include "plat/testing/Resources.h"

void ResourceSandbox::SetUp()
{
    fFiles.emplace();
    plat::testing::CloseAllResourceFiles();
}

void ResourceSandbox::TearDown()
{
    // Closes the resource files before fFiles.reset() removes the folder they may live in.
    plat::testing::CloseAllResourceFiles();
    plat::testing::SetBundleExecutable(std::nullopt);
    fFiles.reset();
}

std::string ResourceSandbox::Write(std::string_view name, const plat::res::ResourceWriter& writer) const
{
    return Write(name, writer.Bytes());
}

std::string ResourceSandbox::Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const
{
    const std::string path = Path(name);
    // A name may contain subfolders, and ofstream creates none itself.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_TRUE(out.good()) << path;
    return path;
}

std::vector<std::uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

std::string Contents(plat::res::Handle handle)
{
    if (!handle)
        return "<null>";
    // The length comes from the handle, so NUL bytes inside the data are kept.
    return std::string(*handle, plat::mem::GetHandleSize(handle));
}
