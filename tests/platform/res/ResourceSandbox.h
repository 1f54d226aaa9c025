#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "plat/res/ResourceWriter.h"
#include "plat/res/Resources.h"
#include "plat/testing/FileSandbox.h"
#include "plat/testing/Memory.h"

// A fresh folder for the files a test writes, removed afterwards, with the
// resource manager at its start state (only the system file open) and the
// memory controls at their defaults before and after each test.
class ResourceSandbox : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Path(std::string_view name) const { return fFiles->path(name); }
    std::string Write(std::string_view name, const plat::res::ResourceWriter& writer) const;
    std::string Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const;

private:
    std::optional<plat::testing::FileSandbox> fFiles;
    plat::testing::ScopedMemoryControls fMemory;
};

std::vector<std::uint8_t> Bytes(std::string_view text);

// A resource handle's bytes, all of them, as text; "<null>" for null.
std::string Contents(plat::res::Handle handle);
