#pragma once

#include "core/Forward.h"
#include "core/IconFamilyRecord.h"

namespace Dravon {

// What the resource provider needs to know about resource types and names.
// Icon types come in pairs, one for each resolution, and each names a state
// slot:
//
//   standard  high    state      standard  high    state
//   'PICn'    'HICn'  0          'PICi'    'HICi'  2
//   'PICr'    'HICr'  0          'PICx'    'HICx'  2
//   'PNGf'    'HNGf'  0          'PICp'    'HICp'  4
//   'PICd'    'HICd'  2          'PIND'    'HIND'  6
class ResourceConversionThunk {
public:
    virtual ~ResourceConversionThunk() = default;

    // The name without a ".png" ending (compared without regard to case).
    virtual CString ConvertName(char const* name);
    // The state slot and resolution of an icon type; false, with state 8 and
    // resolution 4, for any other type.
    virtual bool ConvertID(unsigned int type, ResourceIconState& state, ResourceIconResolution& resolution);
    // The other resolution's type of an icon type pair.
    virtual bool ConvertIDFromLowToHigh(unsigned int type, unsigned int& high);
    virtual bool ConvertIDFromHighToLow(unsigned int type, unsigned int& low);
};

} // namespace Dravon
