#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plat/res/ResTypes.h"

namespace plat::res {

// Builds a resource file (format in ResourceFile.h) from resources added in
// order; that order is the order by index when the file is read.
class ResourceWriter {
public:
    // Throws std::invalid_argument when the type already has a resource with
    // this identifier or the name is longer than 255 bytes.
    void Add(ResType type, std::int16_t id, std::string_view name, std::span<const std::uint8_t> data);

    // The whole file. Throws std::length_error when it would not fit the
    // format's 32-bit offsets.
    std::vector<std::uint8_t> Bytes() const;

    // Writes Bytes() to `path` through a temporary file beside it, so that a
    // reader never sees half a file. Throws std::system_error on failure.
    void WriteFile(const std::string& path) const;

private:
    struct Item {
        ResType type;
        std::int16_t id;
        std::string name;
        std::vector<std::uint8_t> data;
    };
    std::vector<Item> fItems;
};

} // namespace plat::res
