// The plug-in base object: life, the current plug-in, host identification,
// the record and its tests, and the host's interface properties.

#include "host/CImagrixPlugin.h"

#include <algorithm>

#include "core/Framework.h"
#include "host/PluginUILayer.h"
#include "pixels/CVirtualPixmap.h"
#include "views/HostLayer.h"

namespace Dravon {

namespace {

// What the views ask of the plug-in: a zoom pane zooms with the wheel when
// the host's preference says so.
class Layer : public CHostLayer {
public:
    // A process that is not a plug-in fails the cast and answers false. For a plug-in this reads
    // the stored preference, which stays false until GetPrefsZoomWithScrollWheel has had an answer
    // from the host.
    bool ZoomsWithScrollWheel(CProcess const& process) const override
    {
        auto const* const plugin = dynamic_cast<CImagrixPlugin const*>(&process);
        return plugin != nullptr && plugin->ZoomWithScrollWheel();
    }
};

CLayerRegistrar<CHostLayer, Layer> const gRegistrar;

} // namespace

// A plain pointer that owns nothing: whoever made the object deletes it, and the destructor clears
// the pointer if it still names that object.
CImagrixPlugin* CImagrixPlugin::sCurrent = nullptr;

// The newest object takes over as current without remembering the one before it, so deleting it
// leaves null and not the earlier object. Only the plug-in pointer is set in this body;
// BecomeCurrent sets the process pointer as well.
CImagrixPlugin::CImagrixPlugin(CFlags<unsigned int> flags) : CProcess(false), mFlags(flags)
{
    sCurrent = this;
}

CImagrixPlugin::~CImagrixPlugin()
{
    // An object deleted while open leaves no menu bar of its own on the desktop.
    RemoveOwnMenuBar();
    // Reset by hand so that both checkerboards are gone before ReleaseSuites runs; left to member
    // destruction they would outlive that call.
    mRGBCheckers.reset();
    mGrayCheckers.reset();
    // The derived part of the object is already destroyed here, so a virtual record getter reached
    // from this call is this class's own. A kind that needs its own record to clean up must do
    // that in its own destructor.
    ReleaseSuites();
    // Another object may have been made current since; it stays so.
    if (sCurrent == this)
        sCurrent = nullptr;
}

CImagrixPlugin* CImagrixPlugin::Get() { return sCurrent; }

void CImagrixPlugin::Set(CImagrixPlugin* plugin) { sCurrent = plugin; }

// An override has to call this version too, or the framework and the plug-in would disagree about
// which object is current.
void CImagrixPlugin::BecomeCurrent()
{
    CProcess::SetCurrent(this);
    Set(this);
}

// Being static, this is hidden and not overridden by a kind's own version, so the caller must name
// the kind whose version it wants.
void CImagrixPlugin::ShutDownFramework() { DravonDispose(); }

// Host identification --------------------------------------------------------

bool CImagrixPlugin::HelpSaysConsumerEdition() const
{
    // A host without the suite, or with a suite that lacks this entry, counts as not being the
    // consumer edition.
    HelpSuite2 const* help = GetHelpSuite2();
    return help != nullptr && help->IsConsumerEdition != nullptr && help->IsConsumerEdition();
}

// Turns the raw signature of the record into that of the product really running, and keeps it.
// Zero means "not worked out yet", so a result of zero is not kept and the next call asks again.
unsigned int CImagrixPlugin::HostSignature()
{
    if (mHostSignature != 0)
        return mHostSignature;
    unsigned int const record = GetHostSignature();
    // The record's own value stands unless a branch below finds something better; an adapter that
    // does not name the host it serves is therefore reported under its own signature.
    unsigned int signature = record;
    if (record == kImagrixHostSignature || record == 0 || record == kUnknownHostSignature) {
        // The consumer edition and the main host give the same record
        // signature; only the help suite tells them apart.
        if (HelpSaysConsumerEdition())
            signature = kLumettaHostSignature;
    } else if (record == kPluginAdapterSignature) {
        long served = 0;
        if (GetSimpleProperty(kPluginAdapterSignature, kPluginAdapterHostSignatureKey, 0, served))
            signature = static_cast<unsigned int>(served);
    }
    mHostSignature = signature;
    return signature;
}

// Depends on HostSignature to choose which property to ask and which fallback to use.
// ForgetHostSignature does not clear the version, so a non-zero answer stays for the life of the
// object even when the signature is asked for again.
unsigned int CImagrixPlugin::HostVersion()
{
    if (mHostVersion != 0)
        return mHostVersion;
    unsigned int const signature = HostSignature();
    long value = 0;
    unsigned int version;
    if (signature == kFileBrowserHostSignature) {
        version = GetSimpleProperty(kFileBrowserHostSignature, kPropVersion, 0, value)
            ? static_cast<unsigned int>(value)
            : 0x10000;
    } else if (GetHostSignature() == kPluginAdapterSignature) {
        // The test above uses the raw record because HostSignature may already have replaced the
        // adapter's signature with that of the host it serves. The version is then the adapter's
        // answer, unpacked no further, even if the served host is one of those below.
        version = GetSimpleProperty(kPluginAdapterSignature, kPluginAdapterVersionKey, 0, value)
            ? static_cast<unsigned int>(value)
            : 256;
    } else if (signature == kLumettaHostSignature || signature == kImagrixHostSignature) {
        // Both products are asked under the main host's signature; the consumer edition has no
        // separate property key here.
        if (GetSimpleProperty(kImagrixHostSignature, kPropVersion, 0, value)) {
            // Major in the top half, minor and fix a byte each, to major,
            // then a nibble each.
            auto const v = static_cast<unsigned int>(value);
            // For example 0x000D0102 (major 13, minor 1, fix 2) gives 0x2 | 0x10 | 0xD00 = 0xD12.
            // Only the low four bits of minor and fix survive, so a minor of 16 would read as 0.
            version = (v & 15) | ((v >> 4) & 0xF0) | ((v >> 8) & 0xFFFF00);
        } else if (signature == kLumettaHostSignature) {
            // Without a version property, big document support separates 3.0.0 from 2.0.0 in the
            // packed form. This class answers false to that test, so the higher number needs a
            // kind that overrides it.
            version = HasBigDocumentSupport() ? 0x300 : 0x200;
        } else {
            version = HasBigDocumentSupport() ? 0x800 : 0x700;
        }
    } else {
        version = 256;
    }
    mHostVersion = version;
    return version;
}

int CImagrixPlugin::GetImagrixHostTileSize()
{
    // The host is asked at each call, and 16384 stands in when it gives no answer.
    long size = 0;
    return GetSimpleProperty(kImagrixHostSignature, kPropTileSize, 0, size) ? static_cast<int>(size) : 16384;
}

// Compares the worked-out signature: a consumer edition recognised through the help suite is not
// the main host, while an adapter serving the main host is.
bool CImagrixPlugin::IsImagrixHost() { return HostSignature() == kImagrixHostSignature; }

bool CImagrixPlugin::IsSivvelHost() { return HostSignature() == kSivvelHostSignature; }

bool CImagrixPlugin::IsLumettaHost()
{
    unsigned int const signature = HostSignature();
    return signature == kLumettaHostSignature
        || std::find(std::begin(kLumettaCompanionSignatures), std::end(kLumettaCompanionSignatures), signature)
        != std::end(kLumettaCompanionSignatures);
}

bool CImagrixPlugin::IsLinevoHost() { return HostSignature() == kLinevoHostSignature; }

bool CImagrixPlugin::IsTramontHost() { return HostSignature() == kTramontHostSignature; }

// The record ------------------------------------------------------------------

BufferProcs const* CImagrixPlugin::GetBufferProcs() const { return nullptr; }
ResourceProcs const* CImagrixPlugin::GetResourceProcs() const { return nullptr; }
HandleProcs const* CImagrixPlugin::GetHandleProcs() const { return nullptr; }
ImageServicesProcs const* CImagrixPlugin::GetImageServicesProcs() const { return nullptr; }
PropertyProcs const* CImagrixPlugin::GetPropertyProcs() const { return nullptr; }
ChannelPortProcs const* CImagrixPlugin::GetChannelPortProcs() const { return nullptr; }
TestAbortProc CImagrixPlugin::GetTestAbortProc() const { return nullptr; }
ProgressProc CImagrixPlugin::GetProgressProc() const { return nullptr; }
// This answer sends HostSignature to the help suite, and if that does not report the consumer
// edition the host remains unknown.
unsigned int CImagrixPlugin::GetHostSignature() const { return kUnknownHostSignature; }
HostProc CImagrixPlugin::GetHostProc() const { return nullptr; }
ProcessEventProc CImagrixPlugin::GetProcessEventProc() const { return nullptr; }
DisplayPixelsProc CImagrixPlugin::GetDisplayPixelsProc() const { return nullptr; }
AdvanceStateProc CImagrixPlugin::GetAdvanceStateProc() const { return nullptr; }
ColorServicesProc CImagrixPlugin::GetColorServicesProc() const { return nullptr; }
PlugInMonitor* CImagrixPlugin::GetPlugInMonitor() const { return nullptr; }
PIDescriptorParameters const* CImagrixPlugin::GetDescriptorParameters() const { return nullptr; }
ReadImageDocumentDesc const* CImagrixPlugin::GetDocumentInfo() const { return nullptr; }

// Outside the About call this is null; a kind with a record of its own has to override it.
void* CImagrixPlugin::GetPlatformData() const
{
    return mAboutRecord != nullptr ? mAboutRecord->platformData : nullptr;
}

SPBasicSuite* CImagrixPlugin::GetSPBasic() const
{
    return mAboutRecord != nullptr ? mAboutRecord->sSPBasic : nullptr;
}

SPPluginRef CImagrixPlugin::GetSPRef() const
{
    return mAboutRecord != nullptr ? mAboutRecord->plugInRef : nullptr;
}

void CImagrixPlugin::InitializeHiDPIOnce(PropertyProcs const*) {}
bool CImagrixPlugin::IsPluginHiDPI() { return false; }
bool CImagrixPlugin::Is1080pCompliant() { return false; }

bool CImagrixPlugin::HasAdvanceStateProc() const { return GetAdvanceStateProc() != nullptr; }
bool CImagrixPlugin::HasDisplayPixelsProc() const { return GetDisplayPixelsProc() != nullptr; }
bool CImagrixPlugin::HasColorServicesProc() const { return GetColorServicesProc() != nullptr; }

// The count is tested before the pointers, since a shorter table may end before the later entries.
// All five procedures must be there, whereas BufferProcedure looks up one at a time.
bool CImagrixPlugin::HasBufferProcs() const
{
    BufferProcs const* procs = GetBufferProcs();
    return procs != nullptr && procs->numBufferProcs >= 5 && procs->allocateProc != nullptr
        && procs->lockProc != nullptr && procs->unlockProc != nullptr && procs->freeProc != nullptr
        && procs->spaceProc != nullptr;
}

bool CImagrixPlugin::HasHandleProcs() const
{
    HandleProcs const* procs = GetHandleProcs();
    return procs != nullptr && procs->numHandleProcs >= 7 && procs->newProc != nullptr
        && procs->disposeProc != nullptr && procs->getSizeProc != nullptr && procs->setSizeProc != nullptr
        && procs->lockProc != nullptr && procs->unlockProc != nullptr && procs->recoverSpaceProc != nullptr;
}

// Resources are passed as host handles, so the table is of no use without the full set of handle
// procedures.
bool CImagrixPlugin::HasResourceProcs() const
{
    ResourceProcs const* procs = GetResourceProcs();
    return HasHandleProcs() && procs != nullptr && procs->numResourceProcs >= 4 && procs->countProc != nullptr
        && procs->getProc != nullptr && procs->deleteProc != nullptr && procs->addProc != nullptr;
}

bool CImagrixPlugin::HasPropertyProcs() const
{
    PropertyProcs const* procs = GetPropertyProcs();
    return HasHandleProcs() && procs != nullptr && procs->numPropertyProcs >= 2
        && procs->getPropertyProc != nullptr && procs->setPropertyProc != nullptr;
}

bool CImagrixPlugin::HasChannelPortProcs() const
{
    // Either the record's procedures or the suite will do, but both need a document to work on.
    return GetDocumentInfo() != nullptr && (GetChannelPortProcs() != nullptr || GetChannelPortsSuite() != nullptr);
}

bool CImagrixPlugin::HasBigDocumentSupport() const { return false; }
bool CImagrixPlugin::UsingBigDocuments() const { return false; }
void CImagrixPlugin::SetBigDocuments(bool) {}

bool CImagrixPlugin::KeepHostMenuBar() const { return (mFlags.Get() & kFlagKeepHostMenuBar) != 0; }

void CImagrixPlugin::SetKeepHostMenuBar(bool keep)
{
    // The other flag bits are kept: clearing this bit (2) in 11 leaves 9.
    mFlags.Set(keep ? mFlags.Get() | kFlagKeepHostMenuBar : mFlags.Get() & ~kFlagKeepHostMenuBar);
}

// Interface properties ---------------------------------------------------------

void CImagrixPlugin::InitializeUI(PropertyProcs const* procs)
{
    // Only the first entry is needed, from the table passed in, so this asks less than
    // HasPropertyProcs does. Without it the members keep their defaults: theme 2, highlight 0,
    // small tabs, scale 1.0.
    GetPropertyProc const get = Procedure(procs, &PropertyProcs::numPropertyProcs, 1, &PropertyProcs::getPropertyProc);
    if (get == nullptr)
        return;
    // Each property is read on its own: one the host refuses leaves its member unchanged and does
    // not stop the rest.
    auto read = [this, get](std::uint32_t key, auto apply) {
        std::intptr_t value = 0;
        Handle handle = nullptr;
        short const result = get(kImagrixHostSignature, key, 0, &value, &handle);
        // A simple property has no use for a handle; one that comes back
        // anyway is the plug-in's to give back.
        if (handle != nullptr)
            DisposeHandle(handle);
        if (result == kNoErr)
            apply(value);
    };
    read(kPropUIBrightness, [this](std::intptr_t value) {
        // Themes 0, 1 and 3 are taken as they are and anything else becomes 2, so a value of 7
        // gives 2.
        mColorTheme = value == 0 || value == 1 || value == 3 ? static_cast<int>(value) : 2;
    });
    read(kPropHighlightColor, [this](std::intptr_t value) { mHighlightColor = value == 2 ? 1 : 0; });
    read(kPropLargeTabs, [this](std::intptr_t value) { mLargeTabs = value == 1; });
    read(kPropUIFontScale, [this](std::intptr_t value) {
        // The host gives a percentage, so 150 becomes 1.5; zero is taken as normal size, which
        // avoids a scale of nothing.
        mFontScale = value == 0 ? 1.0f : static_cast<float>(value) / 100.0f;
    });
}

// The result says whether the host answered, not what the preference is. On failure the stored
// value stays as it was.
bool CImagrixPlugin::GetPrefsZoomWithScrollWheel()
{
    long value = 0;
    if (!GetSimpleProperty(kImagrixHostSignature, kPropZoomWithScrollWheel, 0, value))
        return false;
    mZoomWithScrollWheel = value != 0;
    return true;
}

bool CImagrixPlugin::UseMultiUndo() const
{
    if (mMultiUndo < 0) {
        // The member is -1 until asked, then 0 or 1. Setting 0 first makes a refusal count as "no"
        // and keeps the host from being asked again.
        mMultiUndo = 0;
        long value = 0;
        if (GetSimpleProperty(kImagrixHostSignature, kPropMultiUndo, 0, value))
            mMultiUndo = value != 0 ? 1 : 0;
    }
    return mMultiUndo != 0;
}

int CImagrixPlugin::GetFontTheme() const { return 1; }
int CImagrixPlugin::GetColorTheme() const { return mColorTheme; }
int CImagrixPlugin::GetHighlightColor() const { return mHighlightColor; }
bool CImagrixPlugin::HasLargeTabs() const { return mLargeTabs; }
float CImagrixPlugin::GetScaleFactorForFont() const { return mFontScale; }

// The process inside a host ----------------------------------------------------

void CImagrixPlugin::GetProcessName(CString& name) const
{
    name = "$$$/Dravon/Imagrix/Plugin/Process/Name=Imagrix Plugin";
}

char const* CImagrixPlugin::GetWindowClassName(EWindowClass kind) const
{
    // Kinds outside 2 to 7 share the general class. The names are literals, so the caller may keep
    // the pointer and must not free it.
    switch (static_cast<int>(kind)) {
    case 2: return "QZPlugin_ModalClass";
    case 3: return "QZPlugin_FloatingClass";
    case 4: return "QZPlugin_PopupClass";
    case 5: return "QZPlugin_LayeredClass";
    case 6: return "QZPlugin_MDIFrameClass";
    case 7: return "QZPlugin_MDIChildClass";
    default: return "QZPlugin_WindowClass";
    }
}

unsigned int CImagrixPlugin::GetWindowSignature(EWindowSignature kind) const
{
    switch (static_cast<int>(kind)) {
    case 1: return FourCharCode("PiVw");
    case 2: return FourCharCode("PiCo");
    case 3: return FourCharCode("PiRp");
    case 4: return FourCharCode("PiCb");
    default: return FourCharCode("PiWi");
    }
}

bool CImagrixPlugin::TranslateYarlet(CString& text) { return TranslateThroughHost(text); }

CMenuBarPtr CImagrixPlugin::MakeMainMenuBar() { return CMenuBarPtr(PluginUILayer().MakeImagrixMenuBar()); }

bool CImagrixPlugin::UpdateHICommand(HICommand const& command, bool& enabled)
{
    // Returning true marks the command as answered, so the base class is not asked and cannot
    // enable it again.
    if (command.commandID == FourCharCode("quit") || command.commandID == FourCharCode("pref")) {
        enabled = false;
        return true;
    }
    return CProcess::UpdateHICommand(command, enabled);
}

} // namespace Dravon
