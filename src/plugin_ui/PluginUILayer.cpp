#include "host/PluginUILayer.h"

#include "plugin_ui/CImagrixMenuBar.h"
#include "plugin_ui/PDialogElectricImage.h"

namespace Dravon {
namespace {

// What the plug-in base asks of the plug-in dialogs (host/PluginUILayer.h).
class Layer final : public CPluginUILayer {
public:
    CMenuBar* MakeImagrixMenuBar() const override { return new CImagrixMenuBar; }

    Project::PDialog* MakeDialogElectricImage(CExecutable* owner) const override
    {
        return new Project::PDialogElectricImage(owner);
    }
    CWindow* DialogWindow(Project::PDialog* dialog) const override { return dialog; }
    bool DialogOKResult(Project::PDialog const& dialog) const override { return dialog.GetOKResult(); }
    void DeleteDialog(Project::PDialog* dialog) const override { delete dialog; }
};

CLayerRegistrar<CPluginUILayer, Layer> const gRegistrar;

} // namespace
} // namespace Dravon
