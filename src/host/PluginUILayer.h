#pragma once

#include "core/UpperLayers.h"

namespace Dravon {

class CMenuBar;

// Calls from the plug-in base into the plug-in dialogs library, which stands
// above it and installs its layer while it loads (the pattern of
// core/UpperLayers.h). Until it does, a plug-in has no menu bar of its own.
class CPluginUILayer {
public:
    virtual ~CPluginUILayer() = default;

    // A new host-style menu bar for a plug-in's process; none here.
    virtual CMenuBar* MakeImagrixMenuBar() const { return nullptr; }
};

inline CPluginUILayer& PluginUILayer() { return CLayerHook<CPluginUILayer>::Get(); }

} // namespace Dravon
