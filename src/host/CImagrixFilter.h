#pragma once

#include "core/CFlags.h"
#include "host/CImagrixPlugin.h"
#include "host/HostInterface.h"

namespace Dravon {

// The filter kind of plug-in object, and the door of the twenty-three filter
// entries. No filter object exists in this configuration (Create gives none
// for every index), so the door is the least one: a selector that needs an
// object (About, Parameters, Prepare, Start) answers 1 and runs nothing,
// every other selector answers 0.
class CImagrixFilter : public CImagrixPlugin {
public:
    static void Entry(short selector, FilterRecord* record, void** data, short* result, int index);
    static CImagrixFilter* Create(int index);

protected:
    CImagrixFilter(CFlags<unsigned int> pluginFlags, CFlags<unsigned int> filterFlags);

private:
    CFlags<unsigned int> mFilterFlags;
};

} // namespace Dravon
