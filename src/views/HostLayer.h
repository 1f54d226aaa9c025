#pragma once

#include "core/UpperLayers.h"

namespace Dravon {

class CProcess;

// Calls from the user-interface library into the host plug-in library,
// which stands above it and installs its layer while it loads (the pattern
// of core/UpperLayers.h). Until it does, no process is a plug-in of the
// host and the answers are those of a stand-alone program.
class CHostLayer {
public:
    virtual ~CHostLayer() = default;

    // Whether the process is a plug-in whose host asks for zooming with the
    // scroll wheel; never here.
    virtual bool ZoomsWithScrollWheel(CProcess const& process) const { return false; }
};

inline CHostLayer& HostLayer() { return CLayerHook<CHostLayer>::Get(); }

} // namespace Dravon
