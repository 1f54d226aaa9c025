#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cropcorpus {

// A grey photograph: samples rows top down, 0 black, 255 white.
struct Photograph {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> grey;
};

// The photographs the corpus lays as prints: grey PNG files named NAME.png
// in one folder, each read once (any PNG is read as its luminance).
class PhotoShelf {
public:
    explicit PhotoShelf(std::string folder);

    // Throws std::runtime_error naming the file when it cannot be read.
    Photograph const& Get(std::string const& name);

private:
    std::string mFolder;
    std::map<std::string, Photograph> mPhotos;
};

} // namespace cropcorpus
