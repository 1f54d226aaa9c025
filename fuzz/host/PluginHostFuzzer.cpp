// The plug-in base object against a host whose answers the fuzzer chooses:
// the procedure counts of its tables, which suites it offers or fails to
// give, its property values and handles (contents and sizes), its
// translations and the counts its translators report, the pixel maps it
// refuses, and the record's signature. The object is made, reads the
// interface properties, identifies its host, lists scratch volumes, names
// the document, translates keys and shows pixels. Nothing may crash, read
// outside a handle, leave a handle or a Yarlet with the plug-in, or keep a
// suite past the object's end.

#include <fuzzer/FuzzedDataProvider.h>

#include "core/CString.h"
#include "host/CImagrixError.h"
#include "host/TestPlugin.h"
#include "testhost/FormatHost.h"

#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>

namespace {

using Dravon::CString;
using Dravon::test::TestPlugin;
using testhost::HostServices;

// A suite is looked up by name and version together, so both travel to Withhold and FailAcquires.
struct SuiteName {
    char const* name;
    std::int32_t version;
};

SuiteName const kSuites[] = {
    {kChannelPortsSuite, 3}, {kExpressViewSuite, 3}, {kQZUtilitiesSuite, 1}, {kPaletteSuite, 1},
    {kVQYarletSuite, 1}, {kVQYarletDictionarySuite, 1}, {kUIHooksSuite, 4}, {kHelpSuite, 2},
    {kExternalControllerSuite, 1}, {kGlimmarkSuite, 1}, {kQZActionDescriptorSuite, 5},
};

// Drawn from twice: as the signature a property is filed under, and as the one the plug-in's
// record carries.
std::uint32_t const kSignatures[] = {
    kImagrixHostSignature, kUnknownHostSignature, 0, kLumettaHostSignature, kLinevoHostSignature,
    kFileBrowserHostSignature, kPluginAdapterSignature, kLumettaCompanionSignatures[2],
};

// kPropNumberOfScratchVolumes is left out on purpose: if it were here, the loop in
// ChooseProperties could replace its small count with an arbitrary integer.
std::uint32_t const kKeys[] = {
    kPropVersion, kPropTileSize, kPropUIBrightness, kPropHighlightColor, kPropLargeTabs, kPropUIFontScale,
    kPropZoomWithScrollWheel, kPropMultiUndo, kPropPlaying, kPluginAdapterHostSignatureKey,
    kPluginAdapterVersionKey, kPropScratchVolumePath, kPropUnicodeName, kPropTitle,
};

// N comes from the array's type. The range is inclusive, hence N - 1, and an exhausted input
// yields the first entry.
template <class T, std::size_t N>
T Pick(FuzzedDataProvider& input, T const (&choices)[N])
{
    return choices[input.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

void ChooseProperties(FuzzedDataProvider& input, HostServices& host)
{
    // The scratch-volume count is kept small: the plug-in asks for every
    // volume the host says it has.
    if (input.ConsumeBool())
        host.SetSimpleProperty(kImagrixHostSignature, kPropNumberOfScratchVolumes, 0,
                               input.ConsumeIntegralInRange<std::intptr_t>(-2, 6));
    // Signature, key and index may repeat between rounds, so one property can be given several
    // answers, of different kinds, in one input.
    int const count = input.ConsumeIntegralInRange(0, 24);
    for (int i = 0; i < count; ++i) {
        std::uint32_t const signature = input.ConsumeBool() ? kImagrixHostSignature : Pick(input, kSignatures);
        std::uint32_t const key = Pick(input, kKeys);
        // Six indices, as many as the largest scratch-volume count set above.
        std::int32_t const index = input.ConsumeIntegralInRange(0, 5);
        switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
            host.SetSimpleProperty(signature, key, index, input.ConsumeIntegral<std::intptr_t>());
            break;
        case 1:
            host.SetComplexProperty(signature, key, index, input.ConsumeRandomLengthString(96));
            break;
        case 2:
            // A simple value and a handle in the same answer, so a caller that wants only one of
            // them still has the other to deal with.
            host.SetSimplePropertyWithHandle(signature, key, index, input.ConsumeIntegral<std::intptr_t>(),
                                             input.ConsumeRandomLengthString(16));
            break;
        default:
            host.FailProperty(signature, key, index, input.ConsumeIntegral<short>());
            break;
        }
    }
}

// Must run before the plug-in is made, so that its constructor already meets the withheld and
// failing suites.
void ChooseSuites(FuzzedDataProvider& input, HostServices& host)
{
    for (auto const& suite : kSuites) {
        // Of four equal draws, 0 withholds the suite, 1 makes acquiring it fail, and 2 and 3 leave
        // it working, so about half the suites stay usable.
        switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0: host.Withhold(suite.name, suite.version); break;
        case 1: host.FailAcquires(suite.name, suite.version, input.ConsumeIntegralInRange(1, 2)); break;
        default: break;
        }
    }
    host.SetConsumerEdition(input.ConsumeBool());
    std::string const text = input.ConsumeRandomLengthString(32);
    // Each byte becomes one UTF-16 unit. Where char is signed, bytes from 0x80 up are
    // sign-extended: 0x80 becomes 0xFF80. Exercise asks for this same key.
    host.SetTranslation("$$$/Fuzz/Key", std::u16string(text.begin(), text.end()));
    // The reported count can reach 65536 although the text has at most 32 units, so it need not
    // match the real length.
    if (input.ConsumeBool())
        host.SetYarletUnitCount(input.ConsumeIntegralInRange<std::uint32_t>(0, 1 << 16));
    if (input.ConsumeBool())
        host.FailYarletCopy(input.ConsumeIntegral<SPErr>());
    if (input.ConsumeBool())
        host.AnswerTranslateKey(input.ConsumeIntegral<std::int32_t>());
    host.RefusePixelMapsFrom(input.ConsumeIntegralInRange(0, 5));
}

// The tables keep their procedures and only the advertised counts change, from -1 (nonsense)
// upwards. LLVMFuzzerTestOneInput reads two of these counts back to decide which leak checks
// apply.
void ChooseCounts(FuzzedDataProvider& input, testhost::FormatHost& host)
{
    host.Services().HandleTable().numHandleProcs = input.ConsumeIntegralInRange<std::int16_t>(-1, 8);
    host.Services().ResourceTable().numResourceProcs = input.ConsumeIntegralInRange<std::int16_t>(-1, 4);
    host.Services().PropertyTable().numPropertyProcs = input.ConsumeIntegralInRange<std::int16_t>(-1, 2);
    host.BufferTable().numBufferProcs = input.ConsumeIntegralInRange<std::int16_t>(-1, 8);
}

// Apart from the two try blocks at the end nothing is caught, so an exception from any other call
// ends the run as a crash. properties may be null.
void Exercise(FuzzedDataProvider& input, TestPlugin& plugin, PropertyProcs const* properties)
{
    plugin.InitializeUI(properties);
    plugin.HostSignature();
    plugin.HostVersion();
    plugin.IsLumettaHost();
    plugin.GetImagrixHostTileSize();
    plugin.UseMultiUndo();
    plugin.GetPrefsZoomWithScrollWheel();
    plugin.IsPlaying();
    plugin.HasChannelPortProcs();

    std::list<CString> paths;
    plugin.GetScratchVolumePathList(paths);
    CString name;
    plugin.GetDocumentPath(name);
    plugin.GetDocumentTitle(name);

    CString known("$$$/Fuzz/Key=Default");
    plugin.TranslateThroughHost(known);
    std::string const asked = "$$$/Fuzz/" + input.ConsumeRandomLengthString(400);
    // The text passes as a C string, so a NUL among the random bytes ends the key early.
    CString other(asked.c_str());
    plugin.TranslateThroughHost(other);

    // All fields but the version stay zero, so the map describes no pixels while the area may be
    // up to 64 by 64.
    QZPixelMap map {};
    map.version = input.ConsumeIntegralInRange(0, 4);
    VRect const area {0, 0, input.ConsumeIntegralInRange(0, 64), input.ConsumeIntegralInRange(0, 64)};
    int context = 0;
    plugin.ShowPixelsThroughHost(map, area, &context, 0, 0, 0, 0);

    // Declared outside the try so that a handle whose resizing throws is still disposed of below.
    // If NewHandle itself throws, null is what gets disposed of.
    Handle handle = nullptr;
    try {
        handle = plugin.NewHandle(input.ConsumeIntegralInRange<unsigned int>(0, 64));
        plugin.SetHandleSize(handle, input.ConsumeIntegralInRange<unsigned int>(0, 64));
    } catch (Dravon::CImagrixError const&) {
    }
    plugin.DisposeRegularHandle(handle);
    try {
        QZBuffer* buffer = plugin.AllocateBuffer(input.ConsumeIntegralInRange<unsigned int>(0, 4096));
        plugin.FreeBuffer(buffer);
    } catch (Dravon::CImagrixError const&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    testhost::FormatHost host(Dravon::test::NoEntry);
    HostServices& services = host.Services();
    ChooseProperties(input, services);
    ChooseSuites(input, services);
    ChooseCounts(input, host);
    // With fewer procedures advertised, the plug-in may be unable to give back what it took, so
    // leftovers count as leaks only from these counts up.
    bool const canGiveHandlesBack = services.HandleTable().numHandleProcs >= 6;
    bool const canFreeBuffers = host.BufferTable().numBufferProcs >= 4;
    {
        // The inner scope ends the plug-in's life before the last checks, while the host lives on
        // to be questioned.
        TestPlugin plugin(host);
        plugin.signature = input.ConsumeBool() ? Pick(input, kSignatures) : input.ConsumeIntegral<std::uint32_t>();
        plugin.display = input.ConsumeBool() ? services.PixelDisplay() : nullptr;
        Exercise(input, plugin, input.ConsumeBool() ? &services.PropertyTable() : nullptr);
        // Checked while the plug-in still exists: Yarlets and handles must be back after each use,
        // not merely once its destructor has run.
        if (services.LiveYarlets() != 0 || (canGiveHandlesBack && services.LiveHandles() != 0))
            std::abort();
    }
    // Suites may be held for the plug-in's whole life, so they are counted only now that it is
    // gone.
    if (services.SuitesHeld() != 0 || !services.Faults().empty() || !host.Faults().empty()
        || (canFreeBuffers && host.LiveBuffers() != 0))
        std::abort();
    return 0;
}
