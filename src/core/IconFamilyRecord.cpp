/*
 * Reads sizes, hot spots and image positions out of the metadata a record points at. The getters
 * ask Holds first, so an empty record or a resolution outside 0 to 3 is refused before an array is
 * indexed, and the caller's variables stay unchanged.
 */
#include "core/IconFamilyRecord.h"

namespace Dravon {

bool IconFamilyRecord::Holds(ResourceIconResolution resolution) const
{
    return mMetadata && resolution >= 0 && resolution < kIconResolutionCount;
}

bool IconFamilyRecord::GetResolutionSize(ResourceIconResolution resolution, int& width, int& height) const
{
    if (!Holds(resolution))
        return false;
    width = static_cast<int>(mMetadata->width[resolution]);
    height = static_cast<int>(mMetadata->height[resolution]);
    // Both values are already written, so false can come with a zero size.
    return width != 0 && height != 0;
}

bool IconFamilyRecord::GetHotSpot(ResourceIconResolution resolution, int& x, int& y) const
{
    if (!Holds(resolution))
        return false;
    x = static_cast<int>(mMetadata->hotSpotX[resolution]);
    y = static_cast<int>(mMetadata->hotSpotY[resolution]);
    return true;
}

bool IconFamilyRecord::GetStateData(ResourceIconResolution resolution, ResourceIconState state,
                                    unsigned long& offset, unsigned long& length) const
{
    // State 8, kNoIconState, is refused here.
    if (!Holds(resolution) || state < 0 || state >= kIconStateCount)
        return false;
    offset = mMetadata->dataOffset[resolution][state];
    length = mMetadata->dataLength[resolution][state];
    return offset != 0 && length != 0;
}

} // namespace Dravon
