/*
 * Answers the plug-in base's requests about dialogs, previews, menu bars and the undo stack by
 * forwarding each to the concrete class that does the work. The one Layer object holds no state,
 * so what a call needs comes in as an argument. Callers reach it through the CPluginUILayer
 * interface, for which the registrar at the end enters it.
 */
#include "host/PluginUILayer.h"

#include <memory>

#include "plugin_ui/CImagrixMenuBar.h"
#include "plugin_ui/PAboutBox.h"
#include "plugin_ui/PDialogElectricImage.h"
#include "plugin_ui/PEditSlider.h"
#include "plugin_ui/PMenuBar.h"
#include "plugin_ui/PPreviewPane.h"
#include "plugin_ui/PPreviewScroller.h"
#include "plugin_ui/PStaticView.h"
#include "plugin_ui/PTaskStack.h"
#include "plat/ui/Window.h"

namespace Dravon {
namespace {

// What the plug-in base asks of the plug-in dialogs (host/PluginUILayer.h).
class Layer final : public CPluginUILayer {
public:
    CMenuBar* MakeImagrixMenuBar() const override { return new CImagrixMenuBar; }

    Project::PDialog* MakeDialogElectricImage(CExecutable* owner) const override
    {
        // The dialog is returned as a bare pointer that this layer doesn't keep; DeleteDialog is
        // its counterpart.
        return new Project::PDialogElectricImage(owner);
    }
    // The conversion to the base class needs the full definition of PDialog, which this side
    // includes. A null dialog gives a null window.
    CWindow* DialogWindow(Project::PDialog* dialog) const override { return dialog; }
    bool DialogOKResult(Project::PDialog const& dialog) const override { return dialog.GetOKResult(); }
    void DeleteDialog(Project::PDialog* dialog) const override { delete dialog; }

    Project::PPreviewPane* DialogPreviewPane(Project::PDialog const& dialog) const override
    {
        return dialog.GetPreviewPane();
    }
    Project::PPreviewScroller* DialogPreviewScroller(Project::PDialog const& dialog) const override
    {
        return dialog.GetPreviewScroller();
    }
    bool DialogHasZoomPanel(Project::PDialog const& dialog) const override { return dialog.GetZoomPanel() != nullptr; }

    CView* PreviewView(Project::PPreviewPane& pane) const override { return &pane; }
    double PreviewZoom(Project::PPreviewPane const& pane) const override { return pane.GetZoom(); }
    double PreviewMinZoom(Project::PPreviewPane const& pane) const override { return pane.GetMinZoom(); }
    double PreviewMaxZoom(Project::PPreviewPane const& pane) const override { return pane.GetMaxZoom(); }
    void PreviewIncZoom(Project::PPreviewPane& pane) const override { pane.IncZoom(nullptr); }
    void PreviewDecZoom(Project::PPreviewPane& pane) const override { pane.DecZoom(nullptr); }
    void PreviewScaleToFitInView(Project::PPreviewPane& pane, bool flag) const override
    {
        pane.ScaleToFitInView(flag);
    }
    void PreviewSetActualPixels(Project::PPreviewPane& pane) const override { pane.SetActualPixels(); }
    void RegisterDialogBuilders() const override
    {
        // The results of these calls are dropped; they are made for their effect alone.
        Project::PDialog::GetBuilder();
        Project::PPreviewPane::GetBuilder();
        Project::PPreviewScroller::GetBuilder();
        Project::PStaticView::GetBuilder();
        Dravon::PEditSlider::GetBuilder();
    }

    void RunAboutBox(CExecutable* owner) const override
    {
        // The window the box comes over (the filter's dialog) takes the
        // keyboard back when the box has gone: the platform hands it to
        // no other window.
        CWindow* const under = CWindow::OSWinToWindow(plat::ui::Window::keyWindow());
        // The key window has been read by now. Once the box runs, the same question could be
        // answered with the box itself.
        auto box = std::make_unique<Project::PAboutBox>(owner);
        box->Run();
        // The box is destroyed before the focus is handed back, so Select acts when it no longer
        // exists.
        box.reset();
        // The pointer is null when the key window had no CWindow, or there was none. A window
        // hidden in the meantime is left as it is.
        if (under != nullptr && under->IsVisible())
            under->Select();
    }
    std::unique_ptr<CTaskStack> MakeProjectTaskStack() const override
    {
        return std::make_unique<Project::PTaskStack>();
    }
    CMenuBar* MakeProjectMenuBar() const override { return new Project::PMenuBar; }
};

// Constructed during static initialization. Layer has no name outside this anonymous namespace, so
// this registration is the way to reach it.
CLayerRegistrar<CPluginUILayer, Layer> const gRegistrar;

} // namespace
} // namespace Dravon
