#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/IconFamilyRecord.h"

namespace Dravon::test {

// Builds the bytes of an icon resource index and of its data files, for
// tests that need indexes the fixture bundle does not have (malformed ones
// among them).
//
//   IconIndexBuilder index;
//   index.DataFile(0, "Icons.dat");
//   std::uint32_t at = data.Add("png bytes");
//   index.Family("Alpha_133", Metadata().Size(0, 16, 16).Image(0, 0, at, 9));
class Metadata {
public:
    Metadata() { std::memset(&mNumbers, 0, sizeof mNumbers); }

    Metadata& Size(int resolution, std::uint32_t width, std::uint32_t height)
    {
        mNumbers.width[resolution] = width;
        mNumbers.height[resolution] = height;
        return *this;
    }
    Metadata& HotSpot(int resolution, std::uint32_t x, std::uint32_t y)
    {
        mNumbers.hotSpotX[resolution] = x;
        mNumbers.hotSpotY[resolution] = y;
        return *this;
    }
    Metadata& Image(int resolution, int state, std::uint32_t offset, std::uint32_t length)
    {
        mNumbers.dataOffset[resolution][state] = offset;
        mNumbers.dataLength[resolution][state] = length;
        return *this;
    }
    IconFamilyRecordMetadata const& Numbers() const { return mNumbers; }

private:
    IconFamilyRecordMetadata mNumbers;
};

// A data file: images one after the other, behind one byte that belongs to
// none (an offset of 0 marks an absent image).
class IconData {
public:
    // Appends the image; answers its offset.
    std::uint32_t Add(std::string const& image)
    {
        auto const offset = static_cast<std::uint32_t>(mBytes.size());
        mBytes += image;
        return offset;
    }
    std::string const& Bytes() const { return mBytes; }

private:
    std::string mBytes = std::string(1, '\0');
};

class IconIndexBuilder {
public:
    static constexpr char kSignature[] = "Imagrix Icon Resource Index 1.0\n";

    // The header record's text; longer than 127 bytes fills it without a NUL.
    IconIndexBuilder& DataFile(int resolution, std::string const& name)
    {
        mDataFiles[resolution] = name;
        return *this;
    }
    // A name of 48 bytes or more fills its field without a NUL.
    IconIndexBuilder& Family(std::string const& name, Metadata const& metadata)
    {
        mFamilies.push_back({name, metadata.Numbers()});
        return *this;
    }

    std::string Bytes() const
    {
        std::string bytes(kSignature);
        for (std::string const& name : mDataFiles)
            bytes += Field(name, 128);
        for (auto const& [name, numbers] : mFamilies) {
            bytes += Field(name, 48);
            bytes.append(reinterpret_cast<char const*>(&numbers), sizeof numbers);
        }
        return bytes;
    }

private:
    static std::string Field(std::string const& text, std::size_t size)
    {
        std::string field = text.substr(0, size);
        field.resize(size, '\0');
        return field;
    }

    std::string mDataFiles[4];
    std::vector<std::pair<std::string, IconFamilyRecordMetadata>> mFamilies;
};

} // namespace Dravon::test
