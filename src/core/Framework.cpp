#include "core/Framework.h"

#include <cstdint>

#include "core/CService.h"
#include "plat/sys/Threads.h"

namespace Dravon {
namespace {

constexpr unsigned int kVersion = 0x0100000F;

// The main thread's task, 0 until start-up.
std::uint64_t gMainTask = 0;

// Zero-initialised before any static initialiser runs, so a registrar in
// another library may install itself in whatever order the loader picks.
constinit ClassRegistrar gClassRegistrar = nullptr;

} // namespace

void DravonInitialize()
{
    gMainTask = plat::sys::CurrentTaskID().value;
    if (gClassRegistrar)
        gClassRegistrar();
}

void DravonDispose() { CService::DisposeAll(); }

ClassRegistrar SetClassRegistrar(ClassRegistrar registrar)
{
    ClassRegistrar const previous = gClassRegistrar;
    gClassRegistrar = registrar;
    return previous;
}

unsigned int DravonVersion() { return kVersion; }
unsigned int DravonVersionNumber() { return kVersion; }
unsigned int DravonVersionMajor() { return kVersion >> 24; }
unsigned int DravonVersionMinor() { return (kVersion >> 16) & 0xFF; }
unsigned int DravonVersionBuild() { return kVersion & 0xFFFF; }
char const* DravonVersionStr() { return "1.0.15"; }

bool IsMainThread() { return gMainTask != 0 && plat::sys::CurrentTaskID().value == gMainTask; }

bool UIMacAqua() { return true; }
bool UIMacClassic() { return false; }
bool UIWinClassic() { return false; }
bool UIWinXP() { return false; }

} // namespace Dravon
