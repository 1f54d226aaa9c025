#pragma once

#include "host/electric_image/FileFormat.h"

#include <cstdint>
#include <functional>
#include <string>

namespace eihost {

// The headers of an ElectricImage file as the host reads them itself, each
// checked against the format before it is believed: a file that is not an
// ElectricImage file, a frame whose fields the format does not define, that
// lies past the file's end or whose rows cannot hold its pixels throws
// Failure naming the file.
class ElectricImageHeaders {
public:
    // Reads and checks the file header.
    ElectricImageHeaders(int descriptor, std::string path);

    ElectricImage::FileHeader const& File() const { return mFile; }

    // Every frame in order, each checked before it is visited: its number
    // (from 1), the byte where it begins, its header.
    using Visit = std::function<void(std::uint32_t, std::int64_t, ElectricImage::FrameHeader const&)>;
    void Frames(Visit const& visit) const;

private:
    std::string Frame(std::uint32_t number) const;
    void Check(std::uint32_t number, std::int64_t at, ElectricImage::FrameHeader const& frame) const;

    int mDescriptor;
    std::string mPath;
    std::int64_t mSize = 0;
    ElectricImage::FileHeader mFile {};
};

} // namespace eihost
