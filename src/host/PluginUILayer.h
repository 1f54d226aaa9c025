#pragma once

#include "core/UpperLayers.h"

namespace Project {
class PDialog;
}

namespace Dravon {

class CExecutable;
class CMenuBar;
class CWindow;

// Calls from the plug-in base and the Project layer into the plug-in dialogs
// library, which stands above them and installs its layer while it loads
// (the pattern of core/UpperLayers.h). Until it does, a plug-in has no menu
// bar of its own and no dialogs.
class CPluginUILayer {
public:
    virtual ~CPluginUILayer() = default;

    // A new host-style menu bar for a plug-in's process; none here.
    virtual CMenuBar* MakeImagrixMenuBar() const { return nullptr; }

    // The plug-in dialogs the Project layer makes, runs and deletes: the
    // ElectricImage frame-choice dialog, owned by `owner` (none here); the
    // dialog as the window it is; whether its run ended through OK.
    virtual Project::PDialog* MakeDialogElectricImage(CExecutable* owner) const { return nullptr; }
    virtual CWindow* DialogWindow(Project::PDialog* dialog) const { return nullptr; }
    virtual bool DialogOKResult(Project::PDialog const& dialog) const { return false; }
    virtual void DeleteDialog(Project::PDialog* dialog) const {}
};

inline CPluginUILayer& PluginUILayer() { return CLayerHook<CPluginUILayer>::Get(); }

} // namespace Dravon
