#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cropcorpus {

// A photograph: samples rows top down, 0 black, 255 white; its luminance
// (Rec. 601 weights) and, when it is in colour, its red, green and blue.
struct Photograph {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> grey;
    // Three samples a pixel; empty for a grey photograph.
    std::vector<std::uint8_t> rgb;
};

// A PNG file's samples, grey or in colour (with their luminance, as a scan
// read as grey takes it); false when they cannot be read.
bool DecodePhotograph(std::vector<std::uint8_t> const& png, Photograph& photo);

// The photographs the corpus lays as prints: PNG files named NAME.png in one
// folder, grey or in colour, each read once.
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
