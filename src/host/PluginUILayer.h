#pragma once

#include <memory>

#include "core/CTaskStack.h"
#include "core/UpperLayers.h"

namespace Project {
class PDialog;
class PPreviewPane;
class PPreviewScroller;
} // namespace Project

namespace Dravon {

class CExecutable;
class CMenuBar;
class CView;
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

    // The parts of a running plug-in dialog; none here.
    virtual Project::PPreviewPane* DialogPreviewPane(Project::PDialog const& dialog) const { return nullptr; }
    virtual Project::PPreviewScroller* DialogPreviewScroller(Project::PDialog const& dialog) const
    {
        return nullptr;
    }
    virtual bool DialogHasZoomPanel(Project::PDialog const& dialog) const { return false; }

    // The preview pane as the view it is, its zoom and its zoom commands.
    virtual CView* PreviewView(Project::PPreviewPane& pane) const { return nullptr; }
    virtual double PreviewZoom(Project::PPreviewPane const& pane) const { return 1; }
    virtual double PreviewMinZoom(Project::PPreviewPane const& pane) const { return 1; }
    virtual double PreviewMaxZoom(Project::PPreviewPane const& pane) const { return 1; }
    virtual void PreviewIncZoom(Project::PPreviewPane& pane) const {}
    virtual void PreviewDecZoom(Project::PPreviewPane& pane) const {}
    virtual void PreviewScaleToFitInView(Project::PPreviewPane& pane, bool flag) const {}
    virtual void PreviewSetActualPixels(Project::PPreviewPane& pane) const {}
    // The plug-in dialogs' layout classes in place ("PDialog" with the zoom
    // panel's and zoom progress combo's default widths, the preview's pane
    // builders) before any layout is read: the plug-in constructors call it.
    virtual void RegisterDialogBuilders() const {}

    // The filter layer's About box, made for `owner` and run (it asks the
    // current filter plug-in for its information); its undo stack; its
    // menu bar. None here.
    virtual void RunAboutBox(CExecutable* owner) const {}
    virtual std::unique_ptr<CTaskStack> MakeProjectTaskStack() const { return nullptr; }
    virtual CMenuBar* MakeProjectMenuBar() const { return nullptr; }
};

inline CPluginUILayer& PluginUILayer() { return CLayerHook<CPluginUILayer>::Get(); }

} // namespace Dravon
