/*
 * Answers questions about resource names and icon types, the latter from one constant table.
 * ConvertID searches both type columns, while the two pair conversions share a search that is told
 * which column to match and which to return.
 */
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

// The pair's `to` type of the pair whose `from` type is `type`.
bool OtherOfPair(unsigned int type, unsigned int IconType::*from, unsigned int IconType::*to, unsigned int& other)
{
    // The member pointers pick the columns, so one loop serves both directions: 'PICd' from low to
    // high gives 'HICd'. On failure `other` is left as it was.
    for (IconType const& icon : kIconTypes) {
        if (type == icon.*from) {
            other = icon.*to;
            return true;
        }
    }
    return false;
}

} // namespace

CString ResourceConversionThunk::ConvertName(char const* name)
{
    CString converted;
    if (name)
        converted.AssignUTF8(reinterpret_cast<unsigned char const*>(name),
                             static_cast<unsigned int>(std::strlen(name)));
    // One ending at most is cut: "a.png.png" becomes "a.png".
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
    // Both outputs are set on failure too, unlike in the pair conversions, so a caller does not
    // see stale values.
    state = kNoIconState;
    resolution = kNoIconResolution;
    return false;
}

bool ResourceConversionThunk::ConvertIDFromLowToHigh(unsigned int type, unsigned int& high)
{
    return OtherOfPair(type, &IconType::low, &IconType::high, high);
}

bool ResourceConversionThunk::ConvertIDFromHighToLow(unsigned int type, unsigned int& low)
{
    return OtherOfPair(type, &IconType::high, &IconType::low, low);
}

} // namespace Dravon
