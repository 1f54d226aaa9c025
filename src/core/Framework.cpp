/*
 * Keeps the process-wide state behind start-up, shutdown and the small queries: resource file,
 * main task, host flavour and class registrar. DravonInitialize fills the first two and then runs
 * the registrar, while DravonDispose forgets the file and destroys the services. The resource
 * file, the host flavour and the system version are looked up when first needed and then kept, the
 * file until it is cleared.
 */
#include "core/Framework.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <strings.h>

#include "core/CService.h"
#include "core/CString.h"
#include "plat/res/Bundle.h"
#include "plat/res/Resources.h"
#include "plat/sys/SystemVersion.h"
#include "plat/sys/Threads.h"
#include "plat/theme/ThemeIdentifier.h"
#include "plat/ui/ProcessInformation.h"

namespace Dravon {
namespace {

// Read by bytes, 0x01 is the major version, 0x00 the minor, and 0x000F the build, 15.
// DravonVersionStr spells the same version by hand, so the two must change together.
constexpr unsigned int kVersion = 0x0100000F;
constexpr short kUnknownFile = -1;
constexpr plat::res::ResType kFrameworkMark = 0x4472766E; // 'Drvn'

short gResourceFile = kUnknownFile;

// The main thread's task, 0 until start-up.
std::uint64_t gMainTask = 0;

// The host process's flavour, 0 while not known.
std::int32_t gHostFlavor = 0;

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
    // A file already found by an earlier GetResourceRefNum is kept.
    if (gResourceFile == kUnknownFile)
        gResourceFile = LookUpResourceFile();
    gMainTask = plat::sys::CurrentTaskID().value;
    // Runs last, so that the classes being registered can already ask for the resource file and
    // the main thread.
    if (gClassRegistrar)
        gClassRegistrar();
}

void DravonDispose()
{
    // The registrar and the main task stay set, so a later DravonInitialize can register the
    // classes without the registrar being installed again.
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
    // The previous registrar is returned so that the caller can put it back; a null one turns
    // registration off.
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

bool HostIsCarbon()
{
    // A query that fails leaves 0 behind, so the next call asks again; a known flavour is not
    // asked for twice.
    if (gHostFlavor == 0) {
        if (auto const information = plat::ui::processInformation(plat::ui::ProcessManager::currentProcess())) {
            if (auto const flavor = information->find(plat::ui::kProcessFlavorKey); flavor != information->end())
                gHostFlavor = static_cast<std::int32_t>(flavor->second);
        }
    }
    return gHostFlavor == plat::ui::kFlavorCarbon;
}

bool GAquaGraphite()
{
    std::optional<std::string> const identifier = plat::theme::currentThemeIdentifier();
    return identifier && ::strcasecmp(identifier->c_str(), "com.apple.theme.appearance.aqua.graphite") == 0;
}

// The name is one item of the folder: a name that would step out of it
// names nothing.
std::unique_ptr<plat::res::Bundle> LoadPrivateFrameworkBundle(CString const& name)
{
    std::optional<plat::res::Bundle> const main = plat::res::Bundle::Main();
    if (!main)
        return nullptr;
    std::string const folder = main->PrivateFrameworksDirectory();
    std::string const item = name.AsUTF8();
    // With an error code passed in, a missing folder makes is_directory answer false instead of
    // throwing.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error) || item.empty() || item == "." || item == ".."
        || item.find('/') != std::string::npos)
        return nullptr;
    std::optional<plat::res::Bundle> const bundle = plat::res::Bundle::AtPath(folder + "/" + item);
    if (!bundle || !bundle->LoadExecutable())
        return nullptr;
    return std::make_unique<plat::res::Bundle>(*bundle);
}

unsigned int GSystemVersion()
{
    // The lambda runs once, on the first call, and C++ makes other threads wait for it. A 0 for an
    // unknown version is kept as well.
    static unsigned int const version = [] {
        std::optional<plat::sys::SystemVersion> const system = plat::sys::OperatingSystemVersion();
        if (!system)
            return 0u;
        // Clamping keeps each part within its own bits: 10.4.11 gives 0x000A040B, and a minor of
        // 300 becomes 255 instead of spilling into the major.
        auto part = [](int value, int largest) { return static_cast<unsigned int>(std::clamp(value, 0, largest)); };
        return part(system->major, 0xFFFF) << 16 | part(system->minor, 255) << 8 | part(system->patch, 255);
    }();
    return version;
}

} // namespace Dravon
