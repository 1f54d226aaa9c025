#pragma once

#include <cstdint>

namespace Dravon {

// Which image of an icon family: the resolution (0 standard, 1 twice the
// pixels per point; the index has room for 4, and 4 means none) and the
// state within it (0 to 7; 8 means none).
using ResourceIconResolution = int;
using ResourceIconState = int;

inline constexpr ResourceIconResolution kIconResolutionStandard = 0;
inline constexpr ResourceIconResolution kIconResolutionHigh = 1;
inline constexpr int kIconResolutionCount = 4;
inline constexpr ResourceIconResolution kNoIconResolution = 4;
inline constexpr int kIconStateCount = 8;
inline constexpr ResourceIconState kNoIconState = 8;

// One family's metadata as it lies in the icon resource index, used in
// place: unsigned 32-bit numbers in the machine's byte order. An image
// (resolution, state) exists when both its offset and its length are
// non-zero; its bytes lie in that resolution's data file.
struct IconFamilyRecordMetadata {
    std::uint32_t width[kIconResolutionCount];
    std::uint32_t height[kIconResolutionCount];
    std::uint32_t hotSpotX[kIconResolutionCount];
    std::uint32_t hotSpotY[kIconResolutionCount];
    std::uint32_t dataOffset[kIconResolutionCount][kIconStateCount];
    std::uint32_t dataLength[kIconResolutionCount][kIconStateCount];
};
static_assert(sizeof(IconFamilyRecordMetadata) == 320);

// A handle on one family's metadata (not owned); empty until it refers to
// one. Resolutions and states outside the index's slots give nothing.
class IconFamilyRecord {
public:
    IconFamilyRecord() = default;

    void DoReference(IconFamilyRecordMetadata const* metadata) { mMetadata = metadata; }
    IconFamilyRecordMetadata const* Metadata() const { return mMetadata; }
    bool IsEmpty() const { return mMetadata == nullptr; }

    // The resolution's size in pixels; true when both are non-zero.
    bool GetResolutionSize(ResourceIconResolution resolution, int& width, int& height) const;
    // The resolution's hot spot; true when the record refers to a family.
    bool GetHotSpot(ResourceIconResolution resolution, int& x, int& y) const;
    // Where the image lies in its data file; true when it exists.
    bool GetStateData(ResourceIconResolution resolution, ResourceIconState state, unsigned long& offset,
                      unsigned long& length) const;

private:
    bool Holds(ResourceIconResolution resolution) const;

    IconFamilyRecordMetadata const* mMetadata = nullptr;
};

} // namespace Dravon
