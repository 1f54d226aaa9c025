/*
 * Checks the services a host lends its plug-ins: properties, handles, resources, suites,
 * translated text and the drawing of pixel maps. Each test makes its own HostServices, prepares
 * answers or failures through its setters, then calls the function tables as a plug-in would. The
 * host's logs and counters show what was asked and what is still held. Handles and suites given
 * out must be given back by the caller, and misuse goes into Faults, whereas a failure the test
 * arranged does not. The last test draws masked pixel maps into a bitmap and compares the colours.
 */
#include <gtest/gtest.h>

#include "plat/gfx/BitmapContext.h"
#include "plat/testing/Graphics.h"
#include "testhost/FormatHost.h"
#include "testhost/HostServices.h"

#include <cstring>
#include <vector>

namespace testhost {
namespace {

constexpr std::uint32_t kKey = FourCharCode("KeyA");

// Calls a property read as a plug-in does, with both answers asked for.
struct Read {
    short result;
    std::intptr_t simple;
    Handle handle;
};

Read ReadProperty(HostServices& host, std::uint32_t signature, std::uint32_t key, std::int32_t index)
{
    // Both answers start at values that show whether they were written: an untouched simple value
    // stays -1 and an untouched handle stays null.
    Read read {0, -1, nullptr};
    read.result = host.PropertyTable().getPropertyProc(signature, key, index, &read.simple, &read.handle);
    return read;
}

TEST(HostServices, TablesOfferTheCountsTheSystemRequires)
{
    HostServices host;
    EXPECT_EQ(host.HandleTable().numHandleProcs, 8);
    EXPECT_NE(host.HandleTable().disposeRegularHandleProc, nullptr);
    EXPECT_EQ(host.ResourceTable().numResourceProcs, 4);
    EXPECT_NE(host.ResourceTable().addProc, nullptr);
    EXPECT_EQ(host.PropertyTable().numPropertyProcs, 2);
    EXPECT_NE(host.PropertyTable().setPropertyProc, nullptr);
    EXPECT_EQ(host.About().platformData, nullptr);
    // The about record and the format record lead to the same tables, so they are compared by
    // address.
    EXPECT_EQ(host.About().sSPBasic, &host.BasicSuite());
    EXPECT_EQ(host.About().plugInRef, host.PluginRef());
    EXPECT_NE(host.PluginRef(), nullptr);
}

TEST(HostServices, PropertiesBySignatureKeyAndIndex)
{
    HostServices host;
    // The three numbers differ in one part of the address at a time, the index or the signature,
    // so a lookup that ignored either would give the wrong one.
    host.SetSimpleProperty(kImagrixHostSignature, kKey, 0, 7);
    host.SetSimpleProperty(kImagrixHostSignature, kKey, 1, 8);
    host.SetSimpleProperty(kLinevoHostSignature, kKey, 0, 9);
    host.SetUnicodeProperty(kImagrixHostSignature, kPropUnicodeName, 0, u"ab");
    host.SetSimplePropertyWithHandle(kImagrixHostSignature, kPropTileSize, 0, 512, "xyz");
    host.FailProperty(kImagrixHostSignature, kPropTitle, 0, -1);

    Read simple = ReadProperty(host, kImagrixHostSignature, kKey, 0);
    EXPECT_EQ(simple.result, 0);
    EXPECT_EQ(simple.simple, 7);
    EXPECT_EQ(simple.handle, nullptr);
    EXPECT_EQ(ReadProperty(host, kImagrixHostSignature, kKey, 1).simple, 8);
    EXPECT_EQ(ReadProperty(host, kLinevoHostSignature, kKey, 0).simple, 9);

    // A complex answer is a new handle at every read, the reader's to dispose.
    Read first = ReadProperty(host, kImagrixHostSignature, kPropUnicodeName, 0);
    Read second = ReadProperty(host, kImagrixHostSignature, kPropUnicodeName, 0);
    ASSERT_NE(first.handle, nullptr);
    ASSERT_NE(second.handle, nullptr);
    EXPECT_NE(first.handle, second.handle);
    // Two 16-bit units, low byte first, and a zero terminator make 6 bytes. The length is given
    // because the literal contains zeros.
    EXPECT_EQ(host.HandleBytes(first.handle), std::string("a\0b\0\0\0", 6));
    EXPECT_EQ(host.LiveHandles(), 2u);
    host.HandleTable().disposeProc(first.handle);
    host.HandleTable().disposeProc(second.handle);

    Read both = ReadProperty(host, kImagrixHostSignature, kPropTileSize, 0);
    EXPECT_EQ(both.simple, 512);
    ASSERT_NE(both.handle, nullptr);
    EXPECT_EQ(host.HandleBytes(both.handle), "xyz");
    host.HandleTable().disposeProc(both.handle);

    // Failures answer their code and leave the answers alone.
    Read failed = ReadProperty(host, kImagrixHostSignature, kPropTitle, 0);
    EXPECT_EQ(failed.result, -1);
    EXPECT_EQ(failed.simple, -1);
    EXPECT_EQ(failed.handle, nullptr);
    // Index 2 was not set. This is an ordinary refusal, so it adds no fault.
    EXPECT_EQ(ReadProperty(host, kImagrixHostSignature, kKey, 2).result, kParamErr);

    // Counts reads under both signatures and the refused one: indexes 0 and 1, the other
    // signature, and index 2.
    EXPECT_EQ(host.Reads(kKey), 4);
    EXPECT_EQ(host.LiveHandles(), 0u);
    EXPECT_TRUE(host.Faults().empty());
}

TEST(HostServices, PropertiesThePluginSets)
{
    HostServices host;
    host.PropertyTable().setPropertyProc(kImagrixHostSignature, kPropWatchSuspension, 0, 1, nullptr);
    EXPECT_EQ(host.SimpleValue(kImagrixHostSignature, kPropWatchSuspension, 0), 1);

    Handle handle = host.MakeHandle("text");
    host.PropertyTable().setPropertyProc(kImagrixHostSignature, kKey, 3, 0, handle);
    // A handle passed to the setter stays the caller's: it is disposed of here after the host's
    // copy of the value has been checked.
    EXPECT_EQ(host.ComplexBytes(kImagrixHostSignature, kKey, 3), "text");
    host.HandleTable().disposeProc(handle);

    ASSERT_EQ(host.PropertyCalls().size(), 2u);
    EXPECT_EQ(host.PropertyCalls()[1], (HostServices::PropertyCall {true, kImagrixHostSignature, kKey, 3, 0}));
}

TEST(HostServices, HandlesAreTheMemoryManagersAndCounted)
{
    HostServices host;
    HandleProcs const& procs = host.HandleTable();
    Handle handle = procs.newProc(10);
    ASSERT_NE(handle, nullptr);
    // A negative size gives null and, as the check further down shows, no fault.
    EXPECT_EQ(procs.newProc(-1), nullptr);
    EXPECT_EQ(procs.getSizeProc(handle), 10);
    EXPECT_EQ(procs.setSizeProc(handle, 20), 0);
    EXPECT_EQ(procs.getSizeProc(handle), 20);
    char* bytes = static_cast<char*>(procs.lockProc(handle, true));
    // Locking gives the block the handle points to. It is done after the resize, which may have
    // moved the block.
    EXPECT_EQ(bytes, *handle);
    procs.unlockProc(handle);
    EXPECT_EQ(host.LiveHandles(), 1u);
    procs.disposeProc(handle);
    // Disposing of null is allowed: it changes no count and notes no fault.
    procs.disposeProc(nullptr);
    EXPECT_EQ(host.LiveHandles(), 0u);
    EXPECT_TRUE(host.Faults().empty());

    // Disposing twice is the plug-in's fault, noted and harmless.
    procs.disposeProc(handle);
    EXPECT_EQ(host.Faults().size(), 1u);
}

TEST(HostServices, ResourcesByTypeAndIndex)
{
    HostServices host;
    constexpr std::uint32_t kType = FourCharCode("Rsrc");
    ResourceProcs const& procs = host.ResourceTable();
    host.AddResource(kType, "one");
    Handle two = host.MakeHandle("two");
    EXPECT_EQ(procs.addProc(kType, two), 0);
    // The resource holds its own copy, since its bytes are still read below after this handle is
    // gone.
    host.HandleTable().disposeProc(two);
    EXPECT_EQ(procs.countProc(kType), 2);

    // Indexes start at 1, so with two resources both 0 and 3 give null. The handle returned is the
    // caller's to dispose of.
    Handle got = procs.getProc(kType, 2);
    EXPECT_EQ(host.HandleBytes(got), "two");
    host.HandleTable().disposeProc(got);
    EXPECT_EQ(procs.getProc(kType, 3), nullptr);
    EXPECT_EQ(procs.getProc(kType, 0), nullptr);

    procs.deleteProc(kType, 1);
    // Deleting the first moves the rest down, so what was resource 2 is now the only one.
    EXPECT_EQ(host.Resources(kType), std::vector<std::string> {"two"});
    host.FailResourceAdds(-34);
    // The arranged failure is answered even for a null handle.
    EXPECT_EQ(procs.addProc(kType, nullptr), -34);
}

TEST(HostServices, SuitesAcquiredWithheldFailedAndReleased)
{
    HostServices host;
    SPBasicSuite const& basic = host.BasicSuite();
    struct Offered {
        char const* name;
        std::int32_t version;
    } const suites[] = {
        {kChannelPortsSuite, 3}, {kExpressViewSuite, 3}, {kQZUtilitiesSuite, 1}, {kPaletteSuite, 1},
        {kVQYarletSuite, 1}, {kVQYarletDictionarySuite, 1}, {kUIHooksSuite, 1}, {kUIHooksSuite, 2},
        {kUIHooksSuite, 3}, {kUIHooksSuite, 4}, {kMouseTrackingSuite, 3}, {kMouseTrackingSuite, 4},
        {kHelpSuite, 1}, {kHelpSuite, 2}, {kBufferSuite, 1}, {kExternalControllerSuite, 1},
        {kGlimmarkSuite, 1}, {kQZBasicActionControlSuite, 3}, {kQZActionReferenceSuite, 3},
        {kQZActionDescriptorSuite, 5}, {kQZActionListSuite, 3},
    };
    // Gathers the table addresses. Its size must equal the length of the list, so no two suites,
    // nor two versions of one suite, may share a table.
    std::set<void const*> tables;
    for (auto const& suite : suites) {
        SCOPED_TRACE(std::string(suite.name) + " " + std::to_string(suite.version));
        void const* table = nullptr;
        EXPECT_EQ(basic.AcquireSuite(suite.name, suite.version, &table), kSPNoError);
        EXPECT_NE(table, nullptr);
        EXPECT_EQ(table, host.SuiteTable(suite.name, suite.version));
        tables.insert(table);
        // Each acquisition is paired with a release, which brings the number held back to 0 after
        // the loop.
        EXPECT_EQ(basic.ReleaseSuite(suite.name, suite.version), kSPNoError);
    }
    EXPECT_EQ(tables.size(), std::size(suites));
    EXPECT_EQ(host.SuitesHeld(), 0);

    void const* table = nullptr;
    host.Withhold(kPaletteSuite, 1);
    EXPECT_NE(basic.AcquireSuite(kPaletteSuite, 1, &table), kSPNoError);
    EXPECT_EQ(table, nullptr);
    // Version 2 of this suite is not offered at all, and the attempt is not counted under version
    // 1.
    EXPECT_NE(basic.AcquireSuite(kPaletteSuite, 2, &table), kSPNoError);
    host.Offer(kPaletteSuite, 1);
    // Fails one acquisition of version 1; the next one succeeds.
    host.FailAcquires(kPaletteSuite, 1, 1);
    EXPECT_NE(basic.AcquireSuite(kPaletteSuite, 1, &table), kSPNoError);
    EXPECT_EQ(basic.AcquireSuite(kPaletteSuite, 1, &table), kSPNoError);
    EXPECT_EQ(host.SuitesHeld(), 1);
    // Refused attempts count too: the loop, the withheld one, the forced failure and the success
    // make 4, while only the last is still held.
    EXPECT_EQ(host.Acquisitions(kPaletteSuite, 1), 4); // one in the loop above

    EXPECT_TRUE(host.Faults().empty());
    basic.ReleaseSuite(kPaletteSuite, 1);
    // One suite was held, so the first release balances it and the second is the fault. The extra
    // release is still answered and logged as a success.
    basic.ReleaseSuite(kPaletteSuite, 1);
    EXPECT_EQ(host.Faults().size(), 1u);
    EXPECT_EQ(host.SuiteCalls().back(), (HostServices::SuiteCall {false, kPaletteSuite, 1, kSPNoError}));
}

TEST(HostServices, YarletTranslation)
{
    HostServices host;
    host.SetTranslation("$$$/Area/Key", u"Schl\u00fcssel");
    SPPluginRef const plugin = host.PluginRef();
    // The key runs up to the equals sign and the default text follows it. The translation was
    // registered under the key alone.
    char const text[] = "$$$/Area/Key=Key";

    YarletRef yarlet = nullptr;
    ASSERT_EQ(host.YarletDictionary().MakeYarlet(plugin, text, std::strlen(text), &yarlet), kSPNoError);
    // Nine letters and the terminator.
    ASSERT_EQ(host.Yarlet().UnitCount(yarlet), 10u);
    std::uint16_t units[10];
    ASSERT_EQ(host.Yarlet().CopyUnits(yarlet, units, 10, 0), kSPNoError);
    // The length is spelled out so that the terminator is compared as well.
    EXPECT_EQ(std::u16string(units, units + 10), std::u16string(u"Schl\u00fcssel", 10));
    // A short buffer takes what fits, and the terminator.
    ASSERT_EQ(host.Yarlet().CopyUnits(yarlet, units, 3, 0), kSPNoError);
    EXPECT_EQ(std::u16string(units, units + 3), std::u16string(u"Sc\0", 3));
    host.Yarlet().Release(yarlet);
    EXPECT_EQ(host.LiveYarlets(), 0u);

    char const unknown[] = "$$$/Area/Other=Other";
    yarlet = nullptr;
    // Without a translation no yarlet is made, even though the text carries a default;
    // TranslateKey, tested next, falls back to that default.
    EXPECT_NE(host.YarletDictionary().MakeYarlet(plugin, unknown, std::strlen(unknown), &yarlet), kSPNoError);
    EXPECT_EQ(yarlet, nullptr);
    EXPECT_TRUE(host.Faults().empty());
}

TEST(HostServices, TranslateKeyRoutes)
{
    HostServices host;
    host.SetTranslation("$$$/Area/Key", u"Clef");
    std::uint16_t units[16];

    // The first byte is the length of the text after it: 0x10 for 16 characters. The dollar sign
    // is no hex digit, so it ends the escape.
    unsigned char const known[] = "\x10$$$/Area/Key=Key";
    // The answer counts the terminator: four letters and a zero.
    EXPECT_EQ(host.Utilities().TranslateKey(known, 16, units), 5);
    EXPECT_EQ(std::u16string(units, units + 5), std::u16string(u"Clef", 5));

    // An unknown key gives its default; a small buffer cuts it.
    unsigned char const unknown[] = "\x16$$$/Area/Other=Default";
    // The text is 22 characters long, hence 0x16. Room for 4 units leaves three letters of the
    // default and the terminator, and the answer is the number written, not the full length.
    EXPECT_EQ(host.ExpressView().TranslateKey(unknown, 4, units), 4);
    EXPECT_EQ(std::u16string(units, units + 4), std::u16string(u"Def", 4));

    // Makes the host claim more units than the buffer holds. The last of the 16 units is written,
    // so the buffer is full up to its end with no terminator there.
    host.AnswerTranslateKey(5000);
    EXPECT_EQ(host.Utilities().TranslateKey(known, 16, units), 5000);
    EXPECT_EQ(units[15], u'x');

    // Both suites write to one log; entry 1 is the request made through the other suite.
    ASSERT_EQ(host.KeyRequests().size(), 3u);
    EXPECT_EQ(host.KeyRequests()[1].lengthByte, 0x16u);
    EXPECT_EQ(host.KeyRequests()[1].text, "$$$/Area/Other=Default");
}

TEST(HostServices, OtherSuitesAreLogged)
{
    HostServices host;
    host.Palette().ShowHidePalettes(1);
    host.ExternalController().Activate(host.PluginRef(), 0, 0, 0, nullptr);
    host.ExternalController().Deactivate(host.PluginRef());
    // Starts at 0, so the 1 in the logged add line shows that the new group's number came from the
    // host.
    std::int32_t group = 0;
    host.Glimmark().LogEvent("a", "b", "c", 2);
    host.Glimmark().NewDataGroup("a", "b", "c", &group);
    host.Glimmark().AddToGroup(group, "n", "v");
    // Changes the answer but is not logged itself; the line in the log comes from the plug-in's
    // question.
    host.SetConsumerEdition(true);
    EXPECT_TRUE(host.Help2().IsConsumerEdition());
    EXPECT_EQ(host.Calls(), (std::vector<std::string> {
                                "palette 1", "controller activate 0 0 0", "controller deactivate",
                                "glimmark event a b c 2", "glimmark group a b c", "glimmark add 1 n v",
                                "help consumer edition"}));
    EXPECT_TRUE(host.Faults().empty());
}

TEST(HostServices, FormatRecordReachesTheServices)
{
    FormatHost host([](short, FormatRecord*, void**, short*) {});
    // Compared by address: the record must point at this host's own tables, so that what a plug-in
    // does through them reaches the logs of its Services.
    EXPECT_EQ(host.Record().handleProcs, &host.Services().HandleTable());
    EXPECT_EQ(host.Record().resourceProcs, &host.Services().ResourceTable());
    EXPECT_EQ(host.Record().propertyProcs, &host.Services().PropertyTable());
}

} // namespace
} // namespace testhost

namespace testhost {
namespace {

// A version-3 map of one row of four pixels, drawn into a bitmap context
// (turned y down, as the system hands its contexts over): the samples of its
// depth over the checkerboard, by the product of its masks.
TEST(HostServices, PixelMapsOfEachDepthThroughTheirMasks)
{
    // One colour in the scale of each depth: full, none and half. Half is 16384 of 32768 or 0.5 of
    // 1, and the same 8-bit result, 128, is expected for all three.
    struct Case {
        char const* name;
        int depth;
        // Red, green, blue of the first pixel; the mask samples of each pixel.
        std::vector<double> rgb;
    } const cases[] = {
        {"8 bits", 8, {255, 0, 128}},
        {"16 bits, 0 to 32768", 16, {32768, 0, 16384}},
        {"float, 0 to 1", 32, {1.0, 0.0, 0.5}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HostServices host;
        host.DrawPixelMaps(true);
        int const bytes = c.depth / 8;
        // Writes one sample in the map's depth. The buffers are plain bytes, so wider samples are
        // copied in and not stored through a cast pointer.
        auto const store = [&](std::uint8_t* at, double value) {
            if (c.depth == 8)
                *at = std::uint8_t(value);
            else if (c.depth == 16) {
                std::uint16_t const v = std::uint16_t(value);
                std::memcpy(at, &v, 2);
            } else {
                float const v = float(value);
                std::memcpy(at, &v, 4);
            }
        };
        std::vector<std::uint8_t> pixels(std::size_t(4 * 3 * bytes), 0);
        for (int x = 0; x < 4; ++x)
            for (int p = 0; p < 3; ++p)
                store(&pixels[std::size_t((x * 3 + p) * bytes)], c.rgb[std::size_t(p)]);
        // An opacity plane of the map's depth (the first pixel opaque, the
        // second half, then opaque) and an inverted 8-bit one (the third
        // pixel hidden, the fourth half).
        double const full = c.depth == 8 ? 255 : c.depth == 16 ? 32768 : 1.0;
        std::vector<std::uint8_t> opacity(std::size_t(4 * bytes), 0);
        for (int x = 0; x < 4; ++x)
            store(&opacity[std::size_t(x * bytes)], x == 1 ? (c.depth == 8 ? 128 : full / 2) : full);
        std::uint8_t inverted[4] = {0, 0, 255, 128};
        // Declared before the first mask, which links to it. In an inverted mask 255 hides and 0
        // shows.
        QZPixelMask second {nullptr, inverted, 4, 1, kPixelMaskInvertedOpacity};
        QZPixelMask first {&second, opacity.data(), 4 * bytes, bytes, kPixelMaskOpacity};
        QZPixelMap map {};
        map.version = 3;
        map.bounds = {0, 0, 1, 4};
        map.imageMode = kImageModeRGBColor;
        map.rowBytes = 4 * 3 * bytes;
        map.colBytes = 3 * bytes;
        map.planeBytes = bytes;
        map.baseAddr = pixels.data();
        map.masks = &first;
        map.depth = c.depth;

        std::vector<std::uint8_t> raster(4 * 4 * 2, 0);
        auto space = plat::gfx::ColorSpace::CreateDeviceRGB();
        auto context = plat::gfx::BitmapContext::Create(raster.data(), 4, 2, 8, 16, space.Get(),
                                                         plat::gfx::kImageAlphaPremultipliedFirst);
        // A bitmap context has its origin at the bottom left. Moving up by its height of 2 and
        // turning y over puts row 0 at the top, where the map's only row is drawn and later read.
        context->TranslateCTM(0, 2);
        context->ScaleCTM(1, -1);
        QZPlatformContext target {context.Get(), {0, 0, 1, 4}};
        VRect const area = map.bounds;
        ASSERT_EQ(host.PixelDisplay()(&map, &area, 0, 0, &target), 0);
        // The colour over white, rounded to nearest. At alpha 128 a sample of 0 gives (0 + 255 *
        // 127 + 127) / 255 = 127.
        auto const over = [](int value, int alpha) { return (value * alpha + 255 * (255 - alpha) + 127) / 255; };
        for (int x = 0; x < 4; ++x) {
            // The product of both masks for the four pixels: 255, the opacity plane's half 128,
            // then 0 where the inverted mask hides, and 255 - 128 = 127 where it half hides.
            int const alpha = x == 1 ? 128 : x == 2 ? 0 : x == 3 ? 127 : 255;
            std::uint32_t const expected = 0xFF000000u | std::uint32_t(over(255, alpha)) << 16
                | std::uint32_t(over(0, alpha)) << 8 | std::uint32_t(over(128, alpha));
            EXPECT_EQ(plat::testing::PixelAt(*context, x, 0), expected) << x;
        }
        ASSERT_EQ(host.DisplayCalls().size(), 1u);
        EXPECT_EQ(host.DisplayCalls()[0].depth, c.depth);
        // The kinds are listed in the order of the chain, the opacity plane first and the inverted
        // one after it.
        EXPECT_EQ(host.DisplayCalls()[0].maskKinds, (std::vector<std::int32_t> {0, 4}));
        EXPECT_TRUE(host.Faults().empty());

        // A depth the host does not know is refused.
        map.depth = 12;
        EXPECT_EQ(host.PixelDisplay()(&map, &area, 0, 0, &target), kParamErr);
        EXPECT_EQ(host.Faults().size(), 1u);
    }
}

} // namespace
} // namespace testhost
