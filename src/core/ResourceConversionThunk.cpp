#include "core/ResourceConversionThunk.h"

#include <cstring>

#include "core/CString.h"

namespace Dravon {
namespace {

struct IconType {
    unsigned int low;
    unsigned int high;
    ResourceIconState state;
};

constexpr IconType kIconTypes[] = {
    {'PICn', 'HICn', 0}, {'PICr', 'HICr', 0}, {'PNGf', 'HNGf', 0}, {'PICd', 'HICd', 2},
    {'PICi', 'HICi', 2}, {'PICx', 'HICx', 2}, {'PICp', 'HICp', 4}, {'PIND', 'HIND', 6},
};

} // namespace

CString ResourceConversionThunk::ConvertName(char const* name)
{
    CString converted;
    if (name)
        converted.AssignUTF8(reinterpret_cast<unsigned char const*>(name),
                             static_cast<unsigned int>(std::strlen(name)));
    if (converted.EndsWith(CString(".png"), false))
        converted.TruncateToLength(converted.Count() - 4);
    return converted;
}

bool ResourceConversionThunk::ConvertID(unsigned int type, ResourceIconState& state,
                                        ResourceIconResolution& resolution)
{
    for (IconType const& icon : kIconTypes) {
        if (type == icon.low || type == icon.high) {
            state = icon.state;
            resolution = type == icon.low ? kIconResolutionStandard : kIconResolutionHigh;
            return true;
        }
    }
    state = kNoIconState;
    resolution = kNoIconResolution;
    return false;
}

bool ResourceConversionThunk::ConvertIDFromLowToHigh(unsigned int type, unsigned int& high)
{
    for (IconType const& icon : kIconTypes) {
        if (type == icon.low) {
            high = icon.high;
            return true;
        }
    }
    return false;
}

bool ResourceConversionThunk::ConvertIDFromHighToLow(unsigned int type, unsigned int& low)
{
    for (IconType const& icon : kIconTypes) {
        if (type == icon.high) {
            low = icon.low;
            return true;
        }
    }
    return false;
}

} // namespace Dravon
