#include "core/Framework.h"

#include <cstdint>

#include "core/CService.h"
#include "plat/res/Resources.h"
#include "plat/sys/Threads.h"

namespace Dravon {
namespace {

constexpr unsigned int kVersion = 0x0100000F;
constexpr short kUnknownFile = -1;
constexpr plat::res::ResType kFrameworkMark = 0x4472766E; // 'Drvn'

short gResourceFile = kUnknownFile;

// The main thread's task, 0 until start-up.
std::uint64_t gMainTask = 0;

// Zero-initialised before any static initialiser runs, so a registrar in
// another library may install itself in whatever order the loader picks.
constinit ClassRegistrar gClassRegistrar = nullptr;

short LookUpResourceFile()
{
    if (plat::res::Handle const mark = plat::res::GetResource(kFrameworkMark, 0))
        return plat::res::HomeResFile(mark);
    return plat::res::CurResFile();
}

} // namespace

void DravonInitialize()
{
    if (gResourceFile == kUnknownFile)
        gResourceFile = LookUpResourceFile();
    gMainTask = plat::sys::CurrentTaskID().value;
    if (gClassRegistrar)
        gClassRegistrar();
}

void DravonDispose()
{
    gResourceFile = kUnknownFile;
    CService::DisposeAll();
}

short GetResourceRefNum()
{
    if (gResourceFile == kUnknownFile)
        gResourceFile = LookUpResourceFile();
    return gResourceFile;
}

void ClearResourceRefNum() { gResourceFile = kUnknownFile; }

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
