#include <memory>

#include "core/CApplication.h"
#include "core/Framework.h"
#include "plat/loop/AutoreleasePool.h"
#include "plat/ui/Application.h"

// Kept apart from CApplication: only a program that runs this main needs an
// application factory (CApplication::Create) linked in.

namespace Dravon {

int ApplicationMain(int argc, char** argv)
{
    plat::loop::AutoreleasePool pool;
    CApplication::SetArgs(argc, argv);
    // Whatever input arrived before the program was ready is not for it:
    // every kind of event goes.
    plat::ui::Application::shared().discardEvents(plat::ui::kEventMaskAny);
    std::unique_ptr<CApplication> application;
    try {
        DravonInitialize();
        application.reset(CApplication::Create());
        if (application)
            application->Main();
        application.reset();
        DravonDispose();
    } catch (...) {
        // Start-up and shutdown have no one to report to: clean up and
        // answer what the application said.
        application.reset();
        try {
            DravonDispose();
        } catch (...) {
        }
    }
    return CApplication::GetMainResult();
}

} // namespace Dravon
