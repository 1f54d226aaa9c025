/*
 * Checks how a plug-in object learns about the program that hosts it: signature, version,
 * interface settings, preferences, callback tables and suites. A test usually builds a FormatHost,
 * loads its services with properties, translations or withheld suites, then puts a TestPlugin over
 * it and compares the answers. Order matters, because signature, version and the multi-undo
 * preference are remembered per object after the first question, while tile size and the wheel
 * preference are read again on each call. A live plug-in is also the current CImagrixPlugin and
 * the current CProcess, state shared by the whole process, so the tests rely on earlier objects
 * being gone.
 */
#include <gtest/gtest.h>

#include "core/CService.h"
#include "host/TestPlugin.h"
#include "support/Text.h"
#include "views/CZoomPane.h"

namespace Dravon {
namespace {

using test::NoEntry;
using test::TestPlugin;
using testhost::FormatHost;
using testhost::HostServices;

// The base class as it is, with no record of its own.
class BarePlugin : public CImagrixPlugin {
public:
    BarePlugin() : CImagrixPlugin(0) {}
};

// Construction makes an object current and destruction clears the pointer if it still names that
// object. The opening null check holds only when no plug-in object from an earlier test is still
// alive.
TEST(CImagrixPlugin, TheNewestObjectIsCurrentUntilItGoes)
{
    EXPECT_EQ(CImagrixPlugin::Get(), nullptr);
    {
        BarePlugin first;
        EXPECT_EQ(CImagrixPlugin::Get(), &first);
        {
            BarePlugin second;
            EXPECT_EQ(CImagrixPlugin::Get(), &second);
            // Moves the current pointer back to the older object while the newer one is still
            // alive, so that the end of the inner block destroys an object that is not current.
            CImagrixPlugin::Set(&first);
            EXPECT_EQ(CImagrixPlugin::Get(), &first);
        }
        // Another object's end leaves the current one alone.
        EXPECT_EQ(CImagrixPlugin::Get(), &first);
    }
    EXPECT_EQ(CImagrixPlugin::Get(), nullptr);
}

// With neither a host record nor an about record the getters answer null, the capability tests
// answer false and the version falls back to 256. The about record alone is then enough to supply
// platform data, the basic suite and the plug-in reference, and through them a suite can be
// acquired.
TEST(CImagrixPlugin, BaseRecordIsEmptyButForTheAboutCall)
{
    BarePlugin plugin;
    EXPECT_EQ(plugin.GetHostSignature(), kUnknownHostSignature);
    EXPECT_EQ(plugin.GetBufferProcs(), nullptr);
    EXPECT_EQ(plugin.GetPropertyProcs(), nullptr);
    EXPECT_EQ(plugin.GetSPBasic(), nullptr);
    EXPECT_EQ(plugin.GetSPRef(), nullptr);
    EXPECT_EQ(plugin.GetPlatformData(), nullptr);
    EXPECT_FALSE(plugin.HasHandleProcs());
    EXPECT_FALSE(plugin.IsPluginHiDPI());
    EXPECT_FALSE(plugin.Is1080pCompliant());
    // "????" without a help suite stands.
    EXPECT_EQ(plugin.HostSignature(), kUnknownHostSignature);
    EXPECT_EQ(plugin.HostVersion(), 256u);

    // Declared after the plug-in, so it is destroyed before it. The plug-in must therefore have
    // given back its suites and dropped the about record before the test ends, or it would be left
    // pointing into a dead host.
    HostServices host;
    int platform = 0;
    host.About().platformData = &platform;
    plugin.SetAboutRecord(&host.About());
    EXPECT_EQ(plugin.GetPlatformData(), &platform);
    EXPECT_EQ(plugin.GetSPBasic(), &host.BasicSuite());
    EXPECT_EQ(plugin.GetSPRef(), host.PluginRef());
    EXPECT_EQ(plugin.GetPaletteSuite(), host.SuiteTable(kPaletteSuite, 1));
    // The suite goes back while the about record still supplies the basic suite; once the record
    // is null, GetSPBasic answers null as well.
    plugin.ReleaseSuites();
    plugin.SetAboutRecord(nullptr);
    EXPECT_EQ(plugin.GetSPBasic(), nullptr);
}

// InitializeUI reads each property and turns it into a field, with out-of-range values falling
// back to the default. Brightness 0 to 3 is taken as the theme, while 7 and -1 give theme 2.
// Highlight 2 becomes 1 and highlight 1 becomes 0. Large tabs are on for the value 1 but not for
// 2. The font scale is a percentage, so 125 gives 1.25 and 80 gives 0.8, and 0 gives 1.0 rather
// than a scale of nothing.
TEST(CImagrixPlugin, InterfacePropertiesMapToTheFields)
{
    struct Case {
        std::uint32_t key;
        std::intptr_t value;
        int theme;
        int highlight;
        bool largeTabs;
        float fontScale;
    } const cases[] = {
        {kPropUIBrightness, 0, 0, 0, false, 1.0f},
        {kPropUIBrightness, 1, 1, 0, false, 1.0f},
        {kPropUIBrightness, 2, 2, 0, false, 1.0f},
        {kPropUIBrightness, 3, 3, 0, false, 1.0f},
        {kPropUIBrightness, 7, 2, 0, false, 1.0f},
        {kPropUIBrightness, -1, 2, 0, false, 1.0f},
        {kPropHighlightColor, 1, 2, 0, false, 1.0f},
        {kPropHighlightColor, 2, 2, 1, false, 1.0f},
        {kPropLargeTabs, 1, 2, 0, true, 1.0f},
        {kPropLargeTabs, 2, 2, 0, false, 1.0f},
        {kPropUIFontScale, 125, 2, 0, false, 1.25f},
        {kPropUIFontScale, 0, 2, 0, false, 1.0f},
        {kPropUIFontScale, 80, 2, 0, false, 0.8f},
    };
    // A new host and plug-in per case keep a property set for one row from reaching the next, so
    // the columns a row does not touch must show the defaults: theme 2, highlight 0, no large
    // tabs, scale 1.0.
    for (auto const& c : cases) {
        SCOPED_TRACE(testhost::CodeText(c.key) + " " + std::to_string(c.value));
        FormatHost host(NoEntry);
        host.Services().SetSimpleProperty(kImagrixHostSignature, c.key, 0, c.value);
        TestPlugin plugin(host);
        plugin.InitializeUI(&host.Services().PropertyTable());
        EXPECT_EQ(plugin.GetColorTheme(), c.theme);
        EXPECT_EQ(plugin.GetHighlightColor(), c.highlight);
        EXPECT_EQ(plugin.HasLargeTabs(), c.largeTabs);
        EXPECT_FLOAT_EQ(plugin.GetScaleFactorForFont(), c.fontScale);
        EXPECT_EQ(plugin.GetFontTheme(), 1);
    }
}

// Each property stands on its own: the failed font scale leaves 1.0 in place, yet the brightness
// of 3 read from the same host still arrives. The highlight value 2 also counts although a handle
// came with it.
TEST(CImagrixPlugin, InterfacePropertiesThatFailKeepTheDefaults)
{
    FormatHost host(NoEntry);
    HostServices& services = host.Services();
    services.SetSimpleProperty(kImagrixHostSignature, kPropUIBrightness, 0, 3);
    services.FailProperty(kImagrixHostSignature, kPropUIFontScale, 0, -1);
    // Another product's signature is not the main host's.
    services.SetSimpleProperty(kLinevoHostSignature, kPropLargeTabs, 0, 1);
    // A simple answer that brings a handle: the handle is given back.
    services.SetSimplePropertyWithHandle(kImagrixHostSignature, kPropHighlightColor, 0, 2, "junk");

    TestPlugin plugin(host);
    plugin.InitializeUI(&services.PropertyTable());
    EXPECT_EQ(plugin.GetColorTheme(), 3);
    EXPECT_EQ(plugin.GetHighlightColor(), 1);
    EXPECT_FALSE(plugin.HasLargeTabs());
    EXPECT_FLOAT_EQ(plugin.GetScaleFactorForFont(), 1.0f);
    // The unwanted handle must have been disposed of by the plug-in, since the services count
    // those still alive.
    EXPECT_EQ(services.LiveHandles(), 0u);

    // Without property procedures (or without the get procedure) nothing is
    // read at all.
    TestPlugin unread(host);
    // Empties the call log, so that the check for no property calls below covers just the two
    // InitializeUI calls on the second object.
    services.ClearLogs();
    unread.InitializeUI(nullptr);
    // A copy of the table, so the host's own table keeps its count. The procedure pointers are
    // copied too, which means the count of 0 alone must make the plug-in treat the get procedure
    // as absent.
    PropertyProcs noGet = services.PropertyTable();
    noGet.numPropertyProcs = 0;
    unread.InitializeUI(&noGet);
    EXPECT_TRUE(services.PropertyCalls().empty());
    EXPECT_EQ(unread.GetColorTheme(), 2);
    EXPECT_EQ(unread.GetHighlightColor(), 0);
}

// The record's signature is the starting point, and another source may refine it. For the main
// host, an unknown host or a zero signature, a help suite that reports the consumer edition
// changes the answer to kLumettaHostSignature. For the adapter, a property names the real host
// behind it. The last three rows have help answering yes and still expect no consumer signature,
// so that answer must not spill over to the adapter or to other products.
TEST(CImagrixPlugin, HostSignature)
{
    constexpr std::uint32_t kOther = FourCharCode("Othr");
    struct Case {
        char const* name;
        std::uint32_t record;
        int help;                 // -1 withheld, 0 false, 1 true
        std::intptr_t adapterHost; // 0: the adapter does not answer
        std::uint32_t answer;
    } const cases[] = {
        {"main host", kImagrixHostSignature, 0, 0, kImagrixHostSignature},
        {"main host that is the consumer edition", kImagrixHostSignature, 1, 0, kLumettaHostSignature},
        {"main host without help", kImagrixHostSignature, -1, 0, kImagrixHostSignature},
        {"unknown, help says consumer", kUnknownHostSignature, 1, 0, kLumettaHostSignature},
        {"unknown, help says not", kUnknownHostSignature, 0, 0, kUnknownHostSignature},
        {"unknown without help", kUnknownHostSignature, -1, 0, kUnknownHostSignature},
        {"zero, help says consumer", 0, 1, 0, kLumettaHostSignature},
        {"adapter serving the vector host", kPluginAdapterSignature, 1, kLinevoHostSignature, kLinevoHostSignature},
        {"adapter without an answer", kPluginAdapterSignature, 1, 0, kPluginAdapterSignature},
        {"another product", kOther, 1, 0, kOther},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        FormatHost host(NoEntry);
        HostServices& services = host.Services();
        // A withheld suite and a suite that answers no are separate cases: with the first the
        // plug-in cannot ask at all, and the record's signature has to stand.
        if (c.help < 0)
            services.Withhold(kHelpSuite, 2);
        services.SetConsumerEdition(c.help == 1);
        // With 0 the property is left unset, so the read fails instead of succeeding with the
        // value 0.
        if (c.adapterHost != 0)
            services.SetSimpleProperty(kPluginAdapterSignature, kPluginAdapterHostSignatureKey, 0, c.adapterHost);
        TestPlugin plugin(host);
        plugin.signature = c.record;
        EXPECT_EQ(plugin.HostSignature(), c.answer);
    }
}

// The first product test settles the signature for the life of the object. Changing both the help
// answer and the record afterwards must have no effect, and the call log proves that the help
// suite was asked once.
TEST(CImagrixPlugin, HostSignatureIsWorkedOutOnce)
{
    FormatHost host(NoEntry);
    host.Services().SetConsumerEdition(true);
    TestPlugin plugin(host);
    EXPECT_TRUE(plugin.IsLumettaHost());
    host.Services().SetConsumerEdition(false);
    plugin.signature = kLinevoHostSignature;
    EXPECT_TRUE(plugin.IsLumettaHost());
    EXPECT_FALSE(plugin.IsImagrixHost());
    EXPECT_EQ(std::count(host.Services().Calls().begin(), host.Services().Calls().end(), "help consumer edition"), 1);
}

// Each product test matches its own signature, and the companion signatures count as
// kLumettaHostSignature does. The file browser belongs to none of the five, so code that branches
// on these tests needs a path for a host that fails them all.
TEST(CImagrixPlugin, ProductTests)
{
    struct Case {
        std::uint32_t signature;
        bool imagrix, sivvel, lumetta, linevo, tramont;
    } const cases[] = {
        {kImagrixHostSignature, true, false, false, false, false},
        {kSivvelHostSignature, false, true, false, false, false},
        {kLumettaHostSignature, false, false, true, false, false},
        {kLumettaCompanionSignatures[0], false, false, true, false, false},
        {kLumettaCompanionSignatures[3], false, false, true, false, false},
        {kLinevoHostSignature, false, false, false, true, false},
        {kTramontHostSignature, false, false, false, false, true},
        {kFileBrowserHostSignature, false, false, false, false, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testhost::CodeText(c.signature));
        FormatHost host(NoEntry);
        // Without the help suite the consumer edition cannot replace the signature, so each row
        // tests exactly the signature in its record.
        host.Services().Withhold(kHelpSuite, 2);
        TestPlugin plugin(host);
        plugin.signature = c.signature;
        EXPECT_EQ(plugin.IsImagrixHost(), c.imagrix);
        EXPECT_EQ(plugin.IsSivvelHost(), c.sivvel);
        EXPECT_EQ(plugin.IsLumettaHost(), c.lumetta);
        EXPECT_EQ(plugin.IsLinevoHost(), c.linevo);
        EXPECT_EQ(plugin.IsTramontHost(), c.tramont);
    }
}

// The version comes from a property read under the host's signature, or from a fallback when that
// read fails. The main host falls back to 0x700 and the consumer edition to 0x200, each 0x100
// higher when big documents are supported. The file browser and the adapter hand over their value
// unchanged, with fallbacks of 0x10000 and 256. Another product gets 256 even if the main host's
// version property is present.
TEST(CImagrixPlugin, HostVersion)
{
    // The property packs major, minor and fix a byte apart, while the answer packs the last two
    // four bits apart. So 23.1.0 arrives as 0x170100 and becomes 0x1700 + 0x10 + 0 = 0x1710, and
    // 7.0.4 arrives as 0x70004 and becomes 0x700 + 0 + 4 = 0x704.
    constexpr std::intptr_t k23_1_0 = (23 << 16) | (1 << 8) | 0;
    constexpr std::intptr_t k7_0_4 = (7 << 16) | (0 << 8) | 4;
    struct Case {
        char const* name;
        std::uint32_t record;
        bool consumer;
        std::uint32_t propertySignature; // 0: no version property
        std::uint32_t propertyKey;
        std::intptr_t value;
        bool bigDocuments;
        unsigned int answer;
    } const cases[] = {
        {"main host 23.1.0", kImagrixHostSignature, false, kImagrixHostSignature, kPropVersion, k23_1_0, false, 0x1710},
        {"main host 7.0.4", kImagrixHostSignature, false, kImagrixHostSignature, kPropVersion, k7_0_4, false, 0x704},
        {"consumer edition reads the main host's", kImagrixHostSignature, true, kImagrixHostSignature, kPropVersion,
         k23_1_0, false, 0x1710},
        {"main host without the property", kImagrixHostSignature, false, 0, 0, 0, false, 0x700},
        {"main host with big documents", kImagrixHostSignature, false, 0, 0, 0, true, 0x800},
        {"consumer edition without the property", kImagrixHostSignature, true, 0, 0, 0, false, 0x200},
        {"consumer edition with big documents", kImagrixHostSignature, true, 0, 0, 0, true, 0x300},
        {"file browser", kFileBrowserHostSignature, false, kFileBrowserHostSignature, kPropVersion, 0x12345, false,
         0x12345},
        {"file browser without the property", kFileBrowserHostSignature, false, 0, 0, 0, false, 0x10000},
        {"adapter", kPluginAdapterSignature, false, kPluginAdapterSignature, kPluginAdapterVersionKey, 0x321, false,
         0x321},
        {"adapter without the property", kPluginAdapterSignature, false, 0, 0, 0, false, 256},
        {"another product", kSivvelHostSignature, false, kImagrixHostSignature, kPropVersion, k23_1_0, false, 256},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        FormatHost host(NoEntry);
        host.Services().SetConsumerEdition(c.consumer);
        // Rows with signature 0 set no property at all, which is what sends the plug-in to its
        // fallback version.
        if (c.propertySignature != 0)
            host.Services().SetSimpleProperty(c.propertySignature, c.propertyKey, 0, c.value);
        TestPlugin plugin(host);
        plugin.signature = c.record;
        plugin.bigDocuments = c.bigDocuments;
        EXPECT_EQ(plugin.HostVersion(), c.answer);
    }
}

// A fallback is remembered just like a value that was read. The first call fails to find the
// property and settles on 0x700, so the 23.0.0 set afterwards goes unseen, and the single counted
// read is the failed one.
TEST(CImagrixPlugin, HostVersionIsWorkedOutOnce)
{
    FormatHost host(NoEntry);
    TestPlugin plugin(host);
    EXPECT_EQ(plugin.HostVersion(), 0x700u);
    host.Services().SetSimpleProperty(kImagrixHostSignature, kPropVersion, 0, 23 << 16);
    EXPECT_EQ(plugin.HostVersion(), 0x700u);
    EXPECT_EQ(host.Services().Reads(kPropVersion), 1);
}

// Unlike the version, the tile size is not kept: the fallback of 16384 gives way to 1024 as soon
// as the host supplies the property, at the price of one read per call.
TEST(CImagrixPlugin, TileSizeIsReadEachTime)
{
    FormatHost host(NoEntry);
    TestPlugin plugin(host);
    EXPECT_EQ(plugin.GetImagrixHostTileSize(), 16384);
    host.Services().SetSimpleProperty(kImagrixHostSignature, kPropTileSize, 0, 1024);
    EXPECT_EQ(plugin.GetImagrixHostTileSize(), 1024);
    EXPECT_EQ(host.Services().Reads(kPropTileSize), 2);
}

TEST(CImagrixPlugin, PreferencesReadOnDemand)
{
    FormatHost host(NoEntry);
    TestPlugin plugin(host);
    EXPECT_FALSE(plugin.GetPrefsZoomWithScrollWheel());
    EXPECT_FALSE(plugin.ZoomWithScrollWheel());
    // A value other than 0 or 1 shows that any nonzero answer has to count as yes, here 5.
    host.Services().SetSimpleProperty(kImagrixHostSignature, kPropZoomWithScrollWheel, 0, 5);
    EXPECT_TRUE(plugin.GetPrefsZoomWithScrollWheel());
    EXPECT_TRUE(plugin.ZoomWithScrollWheel());

    // The undo preference is asked once, and a failed read counts as no.
    EXPECT_FALSE(plugin.UseMultiUndo());
    host.Services().SetSimpleProperty(kImagrixHostSignature, kPropMultiUndo, 0, 1);
    EXPECT_FALSE(plugin.UseMultiUndo());
    // The remembered no belongs to the first object. A new one asks again and sees the 1, which
    // makes two reads in all, one per object.
    TestPlugin other(host);
    EXPECT_TRUE(other.UseMultiUndo());
    EXPECT_EQ(host.Services().Reads(kPropMultiUndo), 2);
}

// Zoom panes zoom with the wheel as the host's preference says, once it has
// been read; a process that is no plug-in never asks for it.
TEST(CImagrixPlugin, ZoomPanesFollowTheWheelPreference)
{
    // No plug-in object exists yet, so the static query must cope with having no current process
    // and answer no.
    EXPECT_FALSE(CZoomPane::GetPrefsZoomWithScrollWheelFromPlugin());
    FormatHost host(NoEntry);
    host.Services().SetSimpleProperty(kImagrixHostSignature, kPropZoomWithScrollWheel, 0, 1);
    TestPlugin plugin(host);
    // The static query reports what the plug-in has stored and does not read the property itself,
    // so the host's yes stays invisible until GetPrefsZoomWithScrollWheel has been called.
    EXPECT_FALSE(CZoomPane::GetPrefsZoomWithScrollWheelFromPlugin()) << "not read yet";
    ASSERT_TRUE(plugin.GetPrefsZoomWithScrollWheel());
    EXPECT_TRUE(CZoomPane::GetPrefsZoomWithScrollWheelFromPlugin());
    // Becomes the current process while the plug-in is still alive with its preference read. The
    // pane must look at the current process, not at the last plug-in. The object is named so that
    // it lives until the check below.
    CProcess const other(false);
    EXPECT_FALSE(CZoomPane::GetPrefsZoomWithScrollWheelFromPlugin()) << "the current process is no plug-in";
}

// A callback table counts as present only if it lists enough procedures and the needed pointers
// are set. For handles, 7 entries are enough and 6 are not.
TEST(CImagrixPlugin, RecordTestsCountTheProcedures)
{
    FormatHost host(NoEntry);
    TestPlugin plugin(host);
    EXPECT_TRUE(plugin.HasBufferProcs());
    EXPECT_TRUE(plugin.HasHandleProcs());
    EXPECT_TRUE(plugin.HasResourceProcs());
    EXPECT_TRUE(plugin.HasPropertyProcs());
    EXPECT_FALSE(plugin.HasAdvanceStateProc());
    EXPECT_FALSE(plugin.HasDisplayPixelsProc());

    host.Services().HandleTable().numHandleProcs = 7;
    EXPECT_TRUE(plugin.HasHandleProcs());
    host.Services().HandleTable().numHandleProcs = 6;
    // Resources and properties need the handles too.
    EXPECT_FALSE(plugin.HasHandleProcs());
    EXPECT_FALSE(plugin.HasResourceProcs());
    EXPECT_FALSE(plugin.HasPropertyProcs());
    // The count is put back to 8, so the missing pointer alone must make the handle table fail.
    host.Services().HandleTable().numHandleProcs = 8;
    host.Services().HandleTable().recoverSpaceProc = nullptr;
    EXPECT_FALSE(plugin.HasHandleProcs());

    host.BufferTable().numBufferProcs = 4;
    EXPECT_FALSE(plugin.HasBufferProcs());
    host.Services().ResourceTable().numResourceProcs = 3;
    EXPECT_FALSE(plugin.HasResourceProcs());
    host.Services().PropertyTable().setPropertyProc = nullptr;
    EXPECT_FALSE(plugin.HasPropertyProcs());
}

// The document is checked before the suite is asked for, which the acquisition count of 0
// confirms.
TEST(CImagrixPlugin, ChannelPortsFromTheRecordOrTheSuite)
{
    FormatHost host(NoEntry);
    TestPlugin plugin(host);
    // No document, no channels.
    EXPECT_FALSE(plugin.HasChannelPortProcs());
    EXPECT_EQ(host.Services().Acquisitions(kChannelPortsSuite, 3), 0);
    int document = 0;
    // The test needs just a pointer that is not null here; the int behind it is no real document
    // description.
    plugin.documentInfo = reinterpret_cast<ReadImageDocumentDesc const*>(&document);
    EXPECT_TRUE(plugin.HasChannelPortProcs());
    // A second object is used for the withheld suite because the first has already been given it,
    // and an object holds on to its suites.
    TestPlugin without(host);
    without.documentInfo = plugin.documentInfo;
    host.Services().Withhold(kChannelPortsSuite, 3);
    EXPECT_FALSE(without.HasChannelPortProcs());
}

// The menu bar setting is one bit among the flags given at construction. Turning it on and off
// again must leave kFlagHidePalettes as it was.
TEST(CImagrixPlugin, FlagsForTheHostMenuBar)
{
    FormatHost host(NoEntry);
    TestPlugin plugin(host, CImagrixPlugin::kFlagHidePalettes);
    EXPECT_FALSE(plugin.KeepHostMenuBar());
    plugin.SetKeepHostMenuBar(true);
    EXPECT_TRUE(plugin.KeepHostMenuBar());
    EXPECT_EQ(plugin.Flags().Get(), CImagrixPlugin::kFlagHidePalettes | CImagrixPlugin::kFlagKeepHostMenuBar);
    plugin.SetKeepHostMenuBar(false);
    EXPECT_EQ(plugin.Flags().Get(), CImagrixPlugin::kFlagHidePalettes);
}

TEST(CImagrixPlugin, IsTheProcessWhileItLives)
{
    FormatHost host(NoEntry);
    {
        TestPlugin plugin(host);
        EXPECT_EQ(CProcess::Get(), &plugin);
        CString name;
        plugin.GetProcessName(name);
        // The name comes back as an unconverted key with its default after the equals sign, so a
        // caller that wants to display it still has to translate it.
        EXPECT_EQ(test::Text(name), "$$$/Dravon/Imagrix/Plugin/Process/Name=Imagrix Plugin");
    }
    EXPECT_EQ(CProcess::Get(), nullptr);
}

// The same number is cast to two separate enums, so one row checks two independent mappings. Kinds
// 0 and 1 share a window class but differ in signature, while 5 to 7 have classes of their own and
// the plain signature. Kind 8 gets the plain window class and signature.
TEST(CImagrixPlugin, WindowClassesAndSignaturesOfAPlugin)
{
    struct Case {
        int kind;
        char const* className;
        char const* signature;
    } const cases[] = {
        {0, "QZPlugin_WindowClass", "PiWi"}, {1, "QZPlugin_WindowClass", "PiVw"},
        {2, "QZPlugin_ModalClass", "PiCo"},  {3, "QZPlugin_FloatingClass", "PiRp"},
        {4, "QZPlugin_PopupClass", "PiCb"},  {5, "QZPlugin_LayeredClass", "PiWi"},
        {6, "QZPlugin_MDIFrameClass", "PiWi"}, {7, "QZPlugin_MDIChildClass", "PiWi"},
        {8, "QZPlugin_WindowClass", "PiWi"},
    };
    BarePlugin plugin;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(plugin.GetWindowClassName(static_cast<EWindowClass>(c.kind)), c.className);
        EXPECT_EQ(testhost::CodeText(plugin.GetWindowSignature(static_cast<EWindowSignature>(c.kind))), c.signature);
    }
}

// For these two commands the plug-in returns true, meaning it has dealt with the update, and
// switches them off. For another command it returns false and must leave the enabled flag
// untouched, so the flag starts as true each time to make a write visible.
TEST(CImagrixPlugin, QuitAndPreferencesBelongToTheHost)
{
    BarePlugin plugin;
    for (std::uint32_t code : {FourCharCode("quit"), FourCharCode("pref")}) {
        SCOPED_TRACE(testhost::CodeText(code));
        bool enabled = true;
        EXPECT_TRUE(plugin.UpdateHICommand({0, code}, enabled));
        EXPECT_FALSE(enabled);
    }
    bool enabled = true;
    EXPECT_FALSE(plugin.UpdateHICommand({0, FourCharCode("undo")}, enabled));
    EXPECT_TRUE(enabled);
}

TEST(CImagrixPlugin, KeysAreTranslatedByTheHostFirst)
{
    CService::DisposeAll(); // a string table that has seen no key yet
    FormatHost host(NoEntry);
    host.Services().SetTranslation("$$$/Plugin/Test/Greeting", u"Bonjour");
    {
        TestPlugin plugin(host);
        CString greeting("$$$/Plugin/Test/Greeting=Hello");
        greeting.ConvertYarlet();
        EXPECT_EQ(test::Text(greeting), "Bonjour");
        // A key the host does not know takes its default.
        CString other("$$$/Plugin/Test/Other=Other");
        other.ConvertYarlet();
        EXPECT_EQ(test::Text(other), "Other");
    }
    // Throws away the string table with the keys converted here, so that a later test does not
    // find the host's translation already in it. This comes after the inner block, when the
    // plug-in is gone.
    CService::DisposeAll();
}

TEST(CImagrixPlugin, SuitesGoBackWhenTheObjectGoes)
{
    FormatHost host(NoEntry);
    {
        TestPlugin plugin(host);
        plugin.GetPaletteSuite();
        plugin.HostSignature();
        // One suite is the palette suite and the other the help suite, which HostSignature
        // acquires to ask about the consumer edition.
        EXPECT_EQ(host.Services().SuitesHeld(), 2);
    }
    // The destructor has to return both without a call to ReleaseSuites. The host must still be
    // alive at that point, which is why the plug-in sits in the inner block.
    EXPECT_EQ(host.Services().SuitesHeld(), 0);
    EXPECT_TRUE(host.Services().Faults().empty());
}

} // namespace
} // namespace Dravon
