#pragma once

// The framework's start-up and shutdown, and the small process-wide facts
// the rest of it asks: version, main thread, user-interface flavour.
//
// The system is a plug-in that a host may load and unload many times in one
// process, so start-up and shutdown are explicit calls made around the lives
// of the plug-in objects. Shutdown destroys every service (CService) and
// forgets the framework's resource file; start-up may run again afterwards.
#include <memory>

#include "core/Forward.h"

namespace plat::res {
class Bundle;
}

namespace Dravon {

// Finds the framework's resource file (unless known), records the calling
// thread as the main thread and registers the layout language's classes.
void DravonInitialize();
// Forgets the resource file and destroys every service, last made first.
void DravonDispose();

// The framework's resource file: the file that holds the resource 'Drvn' 0,
// else the file current when it was looked up. Looked up at start-up and on
// first use after ClearResourceRefNum or shutdown.
short GetResourceRefNum();
void ClearResourceRefNum();

// The layout language lives above the core: its library installs its class
// registration here when it is loaded (a static registrar beside
// LyxaRegisterClasses), and DravonInitialize calls it as its last step.
// Without one installed that step does nothing. Answers the previous one.
using ClassRegistrar = void (*)();
ClassRegistrar SetClassRegistrar(ClassRegistrar registrar);

// Version 1.0.15: major in the top byte, minor in the next, build in the low
// 16 bits.
unsigned int DravonVersion();
unsigned int DravonVersionNumber();
unsigned int DravonVersionMajor();
unsigned int DravonVersionMinor();
unsigned int DravonVersionBuild();
char const* DravonVersionStr();

// Whether the caller is the thread that last ran DravonInitialize; false on
// every thread before start-up.
bool IsMainThread();

// The user-interface flavour that drawing code chooses artwork by.
bool UIMacAqua();
bool UIMacClassic();
bool UIWinClassic();
bool UIWinXP();

// Whether the host process is an application of the platform's older
// toolkit: its process information's "Flavor" is 2. The flavour is asked
// until it is known, then kept for the life of the process.
bool HostIsCarbon();

// Whether the user's appearance is the graphite one: the theme identifier is
// "com.apple.theme.appearance.aqua.graphite", in any case; false without one.
bool GAquaGraphite();

// The bundle named `name` in the main bundle's private frameworks folder,
// with its executable loaded; null when the main bundle, the folder or the
// bundle is missing or the executable cannot be loaded.
std::unique_ptr<plat::res::Bundle> LoadPrivateFrameworkBundle(CString const& name);

// The operating system's version, major << 16 | minor << 8 | patch (minor
// and patch at most 255 each), read once and kept; 0 when it is not known.
unsigned int GSystemVersion();

} // namespace Dravon
