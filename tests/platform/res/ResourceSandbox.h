#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "plat/res/ResourceWriter.h"
#include "plat/res/Resources.h"

// A fresh folder for the files a test writes, removed afterwards, with the
// resource manager back at its start state (only the system file open)
// before and after each test.
class ResourceSandbox : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Path(std::string_view name) const;
    std::string Write(std::string_view name, const plat::res::ResourceWriter& writer) const;
    std::string Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const;

private:
    std::string fRoot;
};

std::vector<std::uint8_t> Bytes(std::string_view text);

// A resource handle's bytes as text, for comparing whole contents.
std::string Contents(plat::res::Handle handle);
