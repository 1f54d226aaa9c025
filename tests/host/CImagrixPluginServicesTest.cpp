/*
 * Checks the layer through which a plug-in object reaches its host: handles, buffers, resources,
 * properties, descriptors and pixel display, then the virtual heap and the opening and closing of
 * the interface. A test builds a FormatHost, puts a TestPlugin on top, changes the host's
 * procedure tables or properties, and compares the wrapper's answer with what the host recorded.
 * Lowering a table's procedure count or removing the table stands for a host that lacks those
 * services. Handles are counted, so the checks for zero live handles prove that wrappers dispose
 * of what they fetch. The heap, desktop, tooltip setting and application delegate are shared by
 * the process, which is why their tests use fixtures or restore them.
 */
#include <gtest/gtest.h>

#include "core/CService.h"
#include "core/VirtualHeapFixture.h"
#include "host/CImagrixError.h"
#include "plat/ui/Application.h"
#include "plugin_ui/CImagrixMenuBar.h"
#include "windows/CDesktop.h"
#include "windows/CTip.h"
#include "host/TestPlugin.h"
#include "support/Text.h"
#include "support/ThrownCode.h"

#include <cstring>

namespace Dravon {
namespace {

using test::NoEntry;
using test::TestPlugin;
using test::Text;
using testhost::FormatHost;
using testhost::HostServices;
using namespace std::string_literals;

// The host error a call throws; 0 when it returns.
template <class Call>
int ThrownHostCode(Call const& call)
{
    // Since 0 stands for a normal return, expecting 0 is how the tests below say that a call
    // quietly did nothing.
    return test::ThrownCode<CImagrixError>(call);
}

// UTF-16 units as the bytes of a host handle, in the machine's order.
std::string Units(std::u16string const& text)
{
    // Embedded zeros count and none is added: u"ab\0"s has three units and yields six bytes, while
    // u"abc" yields six bytes without a terminator.
    return std::string(reinterpret_cast<char const*>(text.data()), text.size() * sizeof(char16_t));
}

// Goes from a complete handle table to a shorter one, then to procedures that fail, and last to no
// table. The order matters, since each step changes the same host.
TEST(CImagrixPluginServices, HandleWrappers)
{
    FormatHost host(NoEntry);
    HostServices& services = host.Services();
    TestPlugin plugin(host);

    Handle handle = plugin.NewHandle(4);
    EXPECT_EQ(plugin.GetHandleSize(handle), 4u);
    plugin.SetHandleSize(handle, 8);
    EXPECT_EQ(plugin.GetHandleSize(handle), 8u);
    EXPECT_NE(plugin.LockHandle(handle, true), nullptr);
    plugin.UnlockHandle(handle);
    plugin.RecoverSpace(100);
    plugin.DisposeRegularHandle(handle);
    // Null is accepted by both ways of disposing.
    plugin.DisposeHandle(nullptr);
    plugin.DisposeRegularHandle(nullptr);
    EXPECT_EQ(services.LiveHandles(), 0u);
    EXPECT_EQ(services.Calls().back(), "handle dispose regular");

    // A table of seven procedures has no regular dispose: the ordinary one
    // serves.
    services.HandleTable().numHandleProcs = 7;
    handle = plugin.NewHandle(1);
    plugin.DisposeRegularHandle(handle);
    EXPECT_EQ(services.Calls().back(), "handle dispose");
    EXPECT_EQ(services.LiveHandles(), 0u);

    // The host's refusal to resize is thrown with its code.
    handle = plugin.NewHandle(1);
    // Replaces the host's procedure for the rest of the test, so the resize fails whatever the
    // size.
    services.HandleTable().setSizeProc = [](Handle, std::int32_t) { return short(-117); };
    EXPECT_EQ(ThrownHostCode([&] { plugin.SetHandleSize(handle, 2); }), -117);
    // A refused resize leaves the handle with its owner, who must still dispose of it.
    plugin.DisposeHandle(handle);

    // A host that cannot make handles throws memFullErr; the others do
    // nothing without their procedure.
    services.HandleTable().newProc = [](std::int32_t) { return Handle(nullptr); };
    EXPECT_EQ(ThrownHostCode([&] { plugin.NewHandle(1); }), kMemFullErr);
    // The count is what tells the wrapper that a procedure exists; at 0 the pointers still in the
    // table must not be used. Making a handle has to throw then, because the caller expects one
    // back.
    services.HandleTable().numHandleProcs = 0;
    EXPECT_EQ(ThrownHostCode([&] { plugin.NewHandle(1); }), kMemFullErr);
    // The handle was disposed of above, so these answers must come from the table check alone,
    // before the host gets to see it.
    EXPECT_EQ(plugin.GetHandleSize(handle), 0u);
    EXPECT_EQ(plugin.LockHandle(handle, false), nullptr);
    EXPECT_EQ(ThrownHostCode([&] { plugin.SetHandleSize(handle, 2); }), 0);
    // A missing table is treated like an empty one.
    plugin.handles = nullptr;
    plugin.DisposeHandle(handle);
    EXPECT_TRUE(services.Faults().empty());
}

// The host keeps a budget, so space can be followed exactly: 1000 at first, 900 while a buffer of
// 100 is held.
TEST(CImagrixPluginServices, BufferWrappers)
{
    FormatHost host(NoEntry);
    TestPlugin plugin(host);
    host.SetBufferBudget(1000);
    EXPECT_EQ(plugin.BufferSpace(), 1000);
    QZBuffer* buffer = plugin.AllocateBuffer(100);
    EXPECT_NE(plugin.LockBuffer(buffer, false), nullptr);
    plugin.UnlockBuffer(buffer);
    EXPECT_EQ(plugin.BufferSpace(), 900);
    plugin.FreeBuffer(buffer);
    // Null is accepted here too, and the count of live buffers stays at zero.
    plugin.FreeBuffer(nullptr);
    EXPECT_EQ(host.LiveBuffers(), 0u);

    // 2000 is more than the whole budget of 1000, so the host itself refuses, whereas the next
    // case puts in a procedure with a code of its own.
    EXPECT_EQ(ThrownHostCode([&] { plugin.AllocateBuffer(2000); }), kMemFullErr);
    host.BufferTable().allocateProc = [](std::int32_t, BufferID*) { return short(-34); };
    EXPECT_EQ(ThrownHostCode([&] { plugin.AllocateBuffer(1); }), -34);
    // Success without a buffer is no buffer.
    host.BufferTable().allocateProc = [](std::int32_t, BufferID*) { return short(0); };
    EXPECT_EQ(ThrownHostCode([&] { plugin.AllocateBuffer(1); }), kMemFullErr);
    host.BufferTable().numBufferProcs = 0;
    EXPECT_EQ(ThrownHostCode([&] { plugin.AllocateBuffer(1); }), kMemFullErr);
    // Only allocation throws without its procedures; asking for space gives 0 and locking gives
    // null.
    EXPECT_EQ(plugin.BufferSpace(), 0);
    EXPECT_EQ(plugin.LockBuffer(buffer, false), nullptr);
    EXPECT_TRUE(host.Faults().empty());
}

// Resources are numbered from 1 within their type. The handle given to AddResource stays the
// caller's, and the one from GetResource becomes the caller's, so both are disposed of here.
TEST(CImagrixPluginServices, ResourceWrappers)
{
    FormatHost host(NoEntry);
    HostServices& services = host.Services();
    TestPlugin plugin(host);
    constexpr unsigned int kType = FourCharCode("Sett");

    Handle data = services.MakeHandle("abc");
    plugin.AddResource(kType, data);
    EXPECT_EQ(plugin.CountResources(kType), 1);
    Handle got = plugin.GetResource(kType, 1);
    EXPECT_EQ(services.HandleBytes(got), "abc");
    plugin.DisposeHandle(got);
    plugin.DeleteResource(kType, 1);
    EXPECT_EQ(plugin.CountResources(kType), 0);

    // A host that refuses an addition is an error for the caller, thrown with the host's code.
    services.FailResourceAdds(-34);
    EXPECT_EQ(ThrownHostCode([&] { plugin.AddResource(kType, data); }), -34);
    // Three procedures do not reach as far as adding, and the call returns without throwing or
    // adding.
    services.ResourceTable().numResourceProcs = 3;
    EXPECT_EQ(ThrownHostCode([&] { plugin.AddResource(kType, data); }), 0);
    services.ResourceTable().numResourceProcs = 0;
    // Put in on the host's side, so that the count of 0 below comes from the missing procedures
    // and not from a lack of resources.
    services.AddResource(kType, "x");
    EXPECT_EQ(plugin.CountResources(kType), 0);
    EXPECT_EQ(plugin.GetResource(kType, 1), nullptr);
    plugin.DisposeHandle(data);
    EXPECT_EQ(services.LiveHandles(), 0u);
}

// A host may answer a simple property with a number and a handle at once. The caller receives only
// the number, so the wrapper has to dispose of the handle or it would leak.
TEST(CImagrixPluginServices, SimplePropertyAnswerWithAHandleDisposesIt)
{
    FormatHost host(NoEntry);
    HostServices& services = host.Services();
    TestPlugin plugin(host);
    constexpr unsigned int kKey = FourCharCode("Both");

    services.SetSimplePropertyWithHandle(kImagrixHostSignature, kKey, 2, 77, "handle");
    long value = -1;
    EXPECT_TRUE(plugin.GetSimpleProperty(kImagrixHostSignature, kKey, 2, value));
    EXPECT_EQ(value, 77);
    EXPECT_EQ(services.LiveHandles(), 0u);

    services.FailProperty(kImagrixHostSignature, kKey, 2, -1);
    // Set to something other than 0, to show that a failed read clears the output and does not
    // leave the old value in it.
    value = -1;
    EXPECT_FALSE(plugin.GetSimpleProperty(kImagrixHostSignature, kKey, 2, value));
    EXPECT_EQ(value, 0);
}

// Follows simple and complex properties both ways, then shortens the table step by step.
TEST(CImagrixPluginServices, PropertyWrappers)
{
    FormatHost host(NoEntry);
    HostServices& services = host.Services();
    TestPlugin plugin(host);
    constexpr unsigned int kKey = FourCharCode("Prop");

    plugin.SetSimpleProperty(kLinevoHostSignature, kKey, 1, 42);
    EXPECT_EQ(services.SimpleValue(kLinevoHostSignature, kKey, 1), 42);
    Handle text = services.MakeHandle("text");
    plugin.SetComplexProperty(kImagrixHostSignature, kKey, 0, text);
    EXPECT_EQ(services.ComplexBytes(kImagrixHostSignature, kKey, 0), "text");
    // The host still answers with the text after this, so it does not depend on the caller's
    // handle.
    plugin.DisposeHandle(text);

    // Any pointer other than null will do. It is never used as a handle; it only makes visible
    // that the wrapper overwrites the output, with a handle on success and with null on failure.
    Handle answer = reinterpret_cast<Handle>(&text);
    EXPECT_TRUE(plugin.GetComplexProperty(kImagrixHostSignature, kKey, 0, answer));
    EXPECT_EQ(services.HandleBytes(answer), "text");
    plugin.DisposeHandle(answer);
    answer = reinterpret_cast<Handle>(&text);
    EXPECT_FALSE(plugin.GetComplexProperty(kImagrixHostSignature, kKey, 9, answer));
    EXPECT_EQ(answer, nullptr);

    // Without the get procedure nothing is read; without the set procedure
    // nothing is written.
    services.PropertyTable().numPropertyProcs = 1;
    plugin.SetSimpleProperty(kLinevoHostSignature, kKey, 1, 43);
    EXPECT_EQ(services.SimpleValue(kLinevoHostSignature, kKey, 1), 42);
    services.PropertyTable().numPropertyProcs = 0;
    long value = -1;
    EXPECT_FALSE(plugin.GetSimpleProperty(kLinevoHostSignature, kKey, 1, value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(services.LiveHandles(), 0u);
}

// The path comes from the Unicode name alone; the title prefers that name and falls back to the
// plain title when the host has none.
TEST(CImagrixPluginServices, DocumentPathAndTitle)
{
    // Whole units are counted first and the last one is then dropped as the terminator. Six bytes
    // of "ab" with its zero, plus one odd byte, make 7 / 2 = 3 units and give "ab". "abc" without
    // a zero also has three units and loses its c. A plain title ends at its first zero instead.
    struct Case {
        char const* name;
        std::optional<std::string> unicodeName; // 'unnm'
        std::optional<std::string> plainTitle;  // 'titl'
        char const* path;
        char const* title;
    } const cases[] = {
        {"a name of no bytes", "", "Plain", "", ""},
        {"a name of one byte", "a", "Plain", "", ""},
        {"a name of only the terminator", Units(u"\0"s), "Plain", "", ""},
        {"a name", Units(u"ab\0"s), "Plain", "ab", "ab"},
        {"an odd byte past the name", Units(u"ab\0"s) + "x", std::nullopt, "ab", "ab"},
        {"the last unit is taken for the terminator", Units(u"abc"), std::nullopt, "ab", "ab"},
        {"a surrogate pair", Units(u"\U0001F600\0"s), std::nullopt, "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"no name, a plain title", std::nullopt, "Photo.ei", "", "Photo.ei"},
        {"no name, a plain title of no bytes", std::nullopt, "", "", ""},
        {"no name, a plain title with a zero", std::nullopt, "Pho\0to"s, "", "Pho"},
        {"neither", std::nullopt, std::nullopt, "", ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        FormatHost host(NoEntry);
        HostServices& services = host.Services();
        // An unset optional leaves the host without the property at all, which is not the same as
        // a name that is present but too short: a present name keeps the plain title from being
        // asked for.
        if (c.unicodeName)
            services.SetComplexProperty(kImagrixHostSignature, kPropUnicodeName, 0, *c.unicodeName);
        if (c.plainTitle)
            services.SetComplexProperty(kImagrixHostSignature, kPropTitle, 0, *c.plainTitle);
        TestPlugin plugin(host);
        // Both strings begin with old text, so a lookup that finds nothing must clear them to
        // pass.
        CString path("previous");
        CString title("previous");
        plugin.GetDocumentPath(path);
        plugin.GetDocumentTitle(title);
        EXPECT_EQ(Text(path), c.path);
        EXPECT_EQ(Text(title), c.title);
        // The plain title is asked only when there is no Unicode name.
        EXPECT_EQ(services.Reads(kPropTitle), c.unicodeName ? 0 : 1);
        EXPECT_EQ(services.LiveHandles(), 0u);
        EXPECT_TRUE(services.Faults().empty());
    }
}

// The name is there to be read, so the empty results can come only from the table checks.
TEST(CImagrixPluginServices, DocumentNamesNeedTheHostsPropertiesAndHandles)
{
    FormatHost host(NoEntry);
    HostServices& services = host.Services();
    services.SetUnicodeProperty(kImagrixHostSignature, kPropUnicodeName, 0, u"name");
    TestPlugin plugin(host);
    // First the properties fall short while the handles are complete, then the other way round, so
    // each requirement is tested alone.
    services.PropertyTable().numPropertyProcs = 1;
    CString path("previous");
    CString title("previous");
    plugin.GetDocumentPath(path);
    plugin.GetDocumentTitle(title);
    services.PropertyTable().numPropertyProcs = 2;
    services.HandleTable().numHandleProcs = 6;
    plugin.GetDocumentPath(path);
    plugin.GetDocumentTitle(title);
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_TRUE(title.IsEmpty());
    // With too few handle procedures the property is not even asked for. A complex property
    // arrives as a handle, and the plug-in would need those procedures to read it and dispose of
    // it.
    EXPECT_TRUE(services.PropertyCalls().empty());
}

// Reads the count first and then one path for each index. The answer is true once at least one
// path could be used.
TEST(CImagrixPluginServices, ScratchVolumes)
{
    struct Case {
        char const* name;
        std::intptr_t count; // < 0: no count property
        std::vector<std::string> paths; // by index; "!" fails the read
        bool answer;
        std::list<std::string> listed;
    } const cases[] = {
        {"no count", -1, {}, false, {}},
        {"none", 0, {"/a"}, false, {}},
        {"a negative count", -3, {}, false, {}},
        {"two volumes", 2, {Units(u"/scratch/one\0"s), Units(u"/two\0"s)}, true, {"/scratch/one", "/two"}},
        {"a path without a terminator", 1, {Units(u"/unterminated")}, true, {"/unterminated"}},
        {"an odd size", 1, {Units(u"/odd") + "x"}, true, {"/odd"}},
        {"a path ends at its first zero", 1, {Units(u"/a\0b"s)}, true, {"/a"}},
        {"a failed read and an empty path are skipped", 3, {"!", Units(u"\0"s), Units(u"/third\0"s)}, true,
         {"/third"}},
        {"no path readable", 2, {"!", ""}, false, {}},
        {"more volumes than paths", 3, {Units(u"/only\0"s)}, true, {"/only"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        FormatHost host(NoEntry);
        HostServices& services = host.Services();
        if (c.count >= 0)
            services.SetSimpleProperty(kImagrixHostSignature, kPropNumberOfScratchVolumes, 0, c.count);
        // The paths are filed by index whatever the count says, so a count of 3 with one path
        // makes the reads at 1 and 2 fail; those are skipped and do not end the list.
        for (std::size_t index = 0; index < c.paths.size(); ++index) {
            if (c.paths[index] == "!")
                services.FailProperty(kImagrixHostSignature, kPropScratchVolumePath, int(index), -1);
            else
                services.SetComplexProperty(kImagrixHostSignature, kPropScratchVolumePath, int(index), c.paths[index]);
        }
        TestPlugin plugin(host);
        std::list<CString> paths;
        // Unlike a document name, a path here is cut at its first zero and not shortened by its
        // last unit: "/unterminated" stays whole, and "/a", zero, "b" gives "/a".
        EXPECT_EQ(plugin.GetScratchVolumePathList(paths), c.answer);
        std::list<std::string> listed;
        for (CString const& path : paths)
            listed.push_back(Text(path));
        EXPECT_EQ(listed, c.listed);
        // Holds for the skipped entries as well: an empty path still arrived in a handle that has
        // to go.
        EXPECT_EQ(services.LiveHandles(), 0u);
        EXPECT_TRUE(services.Faults().empty());
    }
}

TEST(CImagrixPluginServices, PlayStateAndDescriptors)
{
    FormatHost host(NoEntry);
    TestPlugin plugin(host);
    // A host that does not know the property counts as not playing.
    EXPECT_FALSE(plugin.IsPlaying());
    host.Services().SetSimpleProperty(kImagrixHostSignature, kPropPlaying, 0, 1);
    EXPECT_TRUE(plugin.IsPlaying());

    EXPECT_FALSE(plugin.IsSilent());
    EXPECT_TRUE(plugin.ShowDialog());
    // Silence and showing a dialog are not simple opposites, as the next step shows: with a
    // playInfo of 0 the plug-in is not silent and still may not show its dialog.
    host.SetSilent(true);
    EXPECT_TRUE(plugin.IsSilent());
    EXPECT_FALSE(plugin.ShowDialog());
    host.DescriptorParameters().playInfo = 0;
    EXPECT_FALSE(plugin.IsSilent());
    EXPECT_FALSE(plugin.ShowDialog());
    // Without descriptor parameters there is nothing to forbid a dialog, so it is shown, but
    // nothing can be read or written.
    plugin.descriptor = nullptr;
    EXPECT_FALSE(plugin.IsSilent());
    EXPECT_TRUE(plugin.ShowDialog());
    EXPECT_FALSE(plugin.CanReadDescriptor());
    EXPECT_FALSE(plugin.CanWriteDescriptor());

    plugin.descriptor = &host.DescriptorParameters();
    // 18 and 14 are the smallest counts accepted; 17 and 13 are refused further down.
    ReadDescriptorProcs reads {1, 18};
    WriteDescriptorProcs writes {1, 14};
    host.DescriptorParameters().readDescriptorProcs = &reads;
    host.DescriptorParameters().writeDescriptorProcs = &writes;
    // Reading needs an actual descriptor as well as the procedures, while writing makes its own
    // and needs just the procedures.
    EXPECT_FALSE(plugin.CanReadDescriptor()); // no descriptor to read
    EXPECT_TRUE(plugin.CanWriteDescriptor());
    char* bytes = nullptr;
    host.DescriptorParameters().descriptor = &bytes;
    EXPECT_TRUE(plugin.CanReadDescriptor());
    reads.numReadDescriptorProcs = 17;
    writes.numWriteDescriptorProcs = 13;
    EXPECT_FALSE(plugin.CanReadDescriptor());
    EXPECT_FALSE(plugin.CanWriteDescriptor());
    // Both counts go back to their accepted values, so the refusals that follow are due to the
    // handle table alone, which has one procedure too few.
    reads.numReadDescriptorProcs = 18;
    writes.numWriteDescriptorProcs = 14;
    host.Services().HandleTable().numHandleProcs = 6;
    EXPECT_FALSE(plugin.CanReadDescriptor());
    EXPECT_FALSE(plugin.CanWriteDescriptor());
    // The tables and the byte pointer are locals declared after the host, so they are destroyed
    // before it. The host must not be left pointing at them.
    host.DescriptorParameters().readDescriptorProcs = nullptr;
    host.DescriptorParameters().writeDescriptorProcs = nullptr;
    host.DescriptorParameters().descriptor = nullptr;
}

// Suspension is a property written to the host, 1 to suspend and 0 to resume.
TEST(CImagrixPluginServices, WaitCursorAndHostEvents)
{
    FormatHost host(NoEntry);
    TestPlugin plugin(host);
    plugin.SuspendWaitCursor();
    EXPECT_EQ(host.Services().SimpleValue(kImagrixHostSignature, kPropWatchSuspension, 0), 1);
    plugin.ResumeWaitCursor();
    EXPECT_EQ(host.Services().SimpleValue(kImagrixHostSignature, kPropWatchSuspension, 0), 0);

    // Static so that the lambda can reach it without a capture. It keeps its content between runs
    // in one process, hence the clear.
    static std::vector<void*> forwarded;
    forwarded.clear();
    plugin.processEvent = [](void* event) { forwarded.push_back(event); };
    plat::ui::EventPtr const event = plat::ui::makeEvent(plat::ui::Event {});
    // Only during a host call.
    plugin.HostEvent(event);
    EXPECT_TRUE(forwarded.empty());
    // The same event that was held back a moment ago now goes through, so the flag alone decides.
    plugin.Flags().Set(CImagrixPlugin::kFlagInHostCall);
    plugin.HostEvent(event);
    // The host gets the address of the event itself and not of a copy.
    EXPECT_EQ(forwarded, (std::vector<void*> {const_cast<plat::ui::Event*>(event.get())}));
    plugin.processEvent = nullptr;
    // The flag is still set, but without a host procedure the event goes nowhere and the count
    // stays at 1.
    plugin.HostEvent(event);
    EXPECT_EQ(forwarded.size(), 1u);
    EXPECT_EQ(plugin.HostWindow(), nullptr);
}

// Compares all four edges; the tests use it inside EXPECT_TRUE.
bool operator==(VRect const& a, VRect const& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Shows how a map of a newer version falls back to version 1, and that the refusal is remembered
// beyond the object that met it.
TEST(CImagrixPluginServices, PixelMapsRefusedOnceAreSentAsVersionOne)
{
    FormatHost host(NoEntry);
    HostServices& services = host.Services();
    TestPlugin plugin(host);
    QZPixelMap map {};
    map.version = 3;
    map.bounds = {0, 0, 10, 20};
    VRect const area {2, 3, 7, 13};
    int context = 0;

    // Without the procedure nothing is shown.
    plugin.ShowPixelsThroughHost(map, area, &context, 100, 50, 4, 6);
    EXPECT_TRUE(services.DisplayCalls().empty());

    // Expecting version 3 to arrive relies on no map having been refused earlier in this process.
    plugin.display = services.PixelDisplay();
    plugin.ShowPixelsThroughHost(map, area, &context, 100, 50, 4, 6);
    ASSERT_EQ(services.DisplayCalls().size(), 1u);
    auto const& shown = services.DisplayCalls()[0];
    EXPECT_EQ(shown.version, 3);
    // The last two arguments are column and row in that order, while the host's procedure tells
    // them apart by name.
    EXPECT_EQ(shown.row, 6);
    EXPECT_EQ(shown.column, 4);
    EXPECT_EQ(shown.context, &context);
    // The context's rectangle starts at the origin and is as large as the area.
    EXPECT_TRUE(shown.contextRect == (VRect {50, 100, 55, 110}));
    // The area runs from top 2, left 3 to bottom 7, right 13, so it is 5 high and 10 wide. At 100
    // across and 50 down this makes the rectangle 50, 100, 55, 110, while the area itself is
    // passed on unchanged.
    EXPECT_TRUE(shown.area == area);

    // Refused once, the map is sent again at once as version 1 ...
    services.RefusePixelMapsFrom(2);
    plugin.ShowPixelsThroughHost(map, area, &context, 0, 0, 0, 0);
    // One call from before plus two from this attempt: version 3 refused, then version 1 taken.
    // Only the version changes; the bounds are the same in both.
    ASSERT_EQ(services.DisplayCalls().size(), 3u);
    EXPECT_EQ(services.DisplayCalls()[1].version, 3);
    EXPECT_NE(services.DisplayCalls()[1].result, 0);
    EXPECT_EQ(services.DisplayCalls()[2].version, 1);
    EXPECT_TRUE(services.DisplayCalls()[2].bounds == map.bounds);

    // ... and from then on every new map goes as version 1, by any plug-in
    // object, even to a host that would take it now.
    services.RefusePixelMapsFrom(INT32_MAX);
    // The log is emptied so that the indexes below start at the calls of the second plug-in.
    services.ClearLogs();
    TestPlugin other(host);
    other.display = services.PixelDisplay();
    map.version = 2;
    other.ShowPixelsThroughHost(map, area, &context, 0, 0, 0, 0);
    // Version 0 stays 0: the fallback lowers newer versions to 1 but does not raise an older one.
    map.version = 0;
    other.ShowPixelsThroughHost(map, area, &context, 0, 0, 0, 0);
    ASSERT_EQ(services.DisplayCalls().size(), 2u);
    EXPECT_EQ(services.DisplayCalls()[0].version, 1);
    EXPECT_EQ(services.DisplayCalls()[1].version, 0);
    EXPECT_TRUE(services.Faults().empty());
}

// The plug-in gets the odd byte: 1001 splits into 500 and 501. The largest 32-bit total splits
// into 0x7FFFFFFF and 0x80000000, which add up to it again with no overflow.
TEST(CImagrixPluginServices, MemorySplitsInHalves)
{
    FormatHost host(NoEntry);
    TestPlugin plugin(host);
    unsigned int buffers = 0;
    unsigned int own = 0;
    EXPECT_TRUE(plugin.ConfigureMemory(1001, buffers, own));
    EXPECT_EQ(buffers, 500u);
    EXPECT_EQ(own, 501u);
    EXPECT_TRUE(plugin.ConfigureMemory(0xFFFFFFFF, buffers, own));
    EXPECT_EQ(buffers, 0x7FFFFFFFu);
    EXPECT_EQ(own, 0x80000000u);
    // Working out a split only fills the arguments; the object's own figures stay at 0.
    EXPECT_EQ(plugin.GetBufferBytes(), 0u);
    EXPECT_EQ(plugin.GetPluginBytes(), 0u);
}

using PluginVirtualHeap = testing_support::VirtualHeapTest;
using testing_support::kGiB;
using testing_support::kMiB;

// Half the physical memory, kept between 32 MiB and 1 GiB. 16 GiB would give 8 and is cut to 1
// GiB, 1.5 GiB gives 768 MiB, and 48 MiB would give 24 and is raised to 32 MiB.
TEST_F(PluginVirtualHeap, MaximumIsHalfTheMemoryWithinBounds)
{
    struct Case {
        unsigned long physical;
        unsigned long maximum;
    } const cases[] = {
        {16 * kGiB, kGiB},
        {2 * kGiB, kGiB},
        {kGiB + kGiB / 2, 768 * kMiB},
        {100 * kMiB + 1, 50 * kMiB + 1}, // half a byte rounds up
        {64 * kMiB, 32 * kMiB},
        {48 * kMiB, 32 * kMiB},
    };
    FormatHost host(NoEntry);
    TestPlugin plugin(host);
    // One plug-in serves all rows, so the maximum has to be worked out anew on each call.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.physical);
        plat::testing::SetPhysicalMemorySize(c.physical);
        plugin.ConfigureVirtualHeap();
        EXPECT_EQ(Heap().GetVirtualMaximum(), c.maximum);
    }
}

// The paths named by the host are matched to mounted volumes, and each of the two volumes receives
// a swap file.
TEST_F(PluginVirtualHeap, SwapGoesOnTheHostsScratchVolumesOnce)
{
    auto const small = Volume("small", 10 * kGiB);
    auto const large = Volume("large", 20 * kGiB);
    // The smaller volume comes first here and in the host's list, so the order found below is the
    // heap's own.
    UseVolumes({small, large});
    FormatHost host(NoEntry);
    HostServices& services = host.Services();
    services.SetSimpleProperty(kImagrixHostSignature, kPropNumberOfScratchVolumes, 0, 2);
    // Widens the path character by character, which is right as long as the root is plain ASCII.
    std::u16string const first(small.root.begin(), small.root.end());
    std::u16string const second(large.root.begin(), large.root.end());
    services.SetUnicodeProperty(kImagrixHostSignature, kPropScratchVolumePath, 0, first);
    services.SetUnicodeProperty(kImagrixHostSignature, kPropScratchVolumePath, 1, second);

    TestPlugin plugin(host);
    plugin.ConfigureVirtualHeap();
    ASSERT_TRUE(Heap().IsSwapSetUp());
    ASSERT_EQ(Heap().GetSwapCount(), 2u);
    // The volume with more room first.
    ASSERT_TRUE(Heap().GetSwap(0).GetVolume().has_value());
    EXPECT_EQ(Heap().GetSwap(0).GetVolume()->FreeSpace(), 20 * kGiB);
    EXPECT_EQ(Heap().GetSwap(1).GetVolume()->FreeSpace(), 10 * kGiB);
    EXPECT_EQ(services.LiveHandles(), 0u);

    // Once set up, the swap is not placed again.
    services.ClearLogs();
    plugin.ConfigureVirtualHeap();
    // No read of the volume count means that the second call stopped before asking the host
    // anything about scratch space.
    EXPECT_EQ(services.Reads(kPropNumberOfScratchVolumes), 0);
}

// A host that offers no volumes must not leave the heap without swap; it falls back to a single
// file.
TEST_F(PluginVirtualHeap, NoScratchVolumesFromTheHost)
{
    FormatHost host(NoEntry);
    host.Services().SetSimpleProperty(kImagrixHostSignature, kPropNumberOfScratchVolumes, 0, 0);
    TestPlugin plugin(host);
    plugin.ConfigureVirtualHeap();
    ASSERT_TRUE(Heap().IsSwapSetUp());
    // One swap file wherever the temporary directory is, on no volume of the
    // host's (nor of the mount table's).
    ASSERT_EQ(Heap().GetSwapCount(), 1u);
    EXPECT_FALSE(Heap().GetSwap(0).GetVolume().has_value());
}

// Opening and closing inside the host: what lies on the desktop, what the
// host was asked, and whose delegate the application has. Leaves no desktop
// and tooltips on.
class PluginOpening : public testing::Test {
protected:
    ~PluginOpening() override
    {
        // Disposing of the services also removes the desktop with any menu bar a failed test left
        // on it. Tips are switched on again because one test has the host turn them off.
        CService::DisposeAll();
        CTip::SetTipsEnabled(true);
    }

    static CMenuBar* InstalledBar()
    {
        // Asks for an existing desktop only, so that looking does not bring one into being.
        CDesktop* desktop = CDesktop::Get(false);
        return desktop != nullptr ? desktop->GetMenuBar() : nullptr;
    }
    static plat::ui::ApplicationDelegate* Delegate() { return plat::ui::Application::shared().delegate(); }
    // The host's palette and controller calls, in order.
    std::vector<std::string> InterfaceCalls() const
    {
        // Property reads and handle calls are left out, so the expected lists need not change with
        // them.
        std::vector<std::string> calls;
        for (std::string const& call : services.Calls()) {
            if (call.starts_with("palette") || call.starts_with("controller"))
                calls.push_back(call);
        }
        return calls;
    }

    // Must stay ahead of services, which is bound to it during construction.
    FormatHost host {NoEntry};
    HostServices& services = host.Services();
};

// With the flag set, opening hides the host's palettes first and then activates the controller;
// closing shows them again and deactivates it.
TEST_F(PluginOpening, OpenSetsTheInterfaceUpAndCloseTakesItDown)
{
    // Remembered so that closing can be checked to hand the application back to the very same
    // delegate.
    plat::ui::ApplicationDelegate* const before = Delegate();
    TestPlugin plugin(host, CImagrixPlugin::kFlagHidePalettes);
    plugin.Open();
    EXPECT_TRUE(plugin.IsOpen());
    EXPECT_NE(Delegate(), before);
    EXPECT_TRUE(CTip::TipsEnabled());
    CMenuBar* bar = InstalledBar();
    EXPECT_NE(dynamic_cast<CImagrixMenuBar*>(bar), nullptr);
    EXPECT_EQ(bar, plugin.GetMainMenuBar());
    EXPECT_EQ(InterfaceCalls(), (std::vector<std::string> {"palette 1", "controller activate 0 0 0"}));

    // From here the log holds only what closing asks of the host.
    services.ClearLogs();
    plugin.Close();
    EXPECT_FALSE(plugin.IsOpen());
    EXPECT_EQ(InstalledBar(), nullptr);
    EXPECT_EQ(Delegate(), before);
    EXPECT_EQ(InterfaceCalls(), (std::vector<std::string> {"palette 0", "controller deactivate"}));
    EXPECT_TRUE(services.Faults().empty());
}

// The destructor has to clean up without a Close, or the desktop would keep a pointer to a menu
// bar that is gone.
TEST_F(PluginOpening, AnObjectDeletedWhileOpenTakesItsMenuBarAlong)
{
    {
        TestPlugin plugin(host);
        plugin.Open();
        EXPECT_NE(InstalledBar(), nullptr);
    }
    EXPECT_EQ(InstalledBar(), nullptr);
}

TEST_F(PluginOpening, TheHostsPreferencesForTipsAndItsMenuBar)
{
    // A value of 0 in the host's preference turns tips off for the whole process.
    services.SetSimpleProperty(kImagrixHostSignature, kPropToolTips, 0, 0);
    services.SetSimpleProperty(kPluginAdapterSignature, kPluginAdapterHostSignatureKey, 0, kLinevoHostSignature);
    TestPlugin plugin(host);
    // With the adapter's signature the real host is learned from a property, here the vector host.
    // It has to be in place before Open, which decides about the menu bar.
    plugin.signature = kPluginAdapterSignature;
    plugin.Open();
    EXPECT_FALSE(CTip::TipsEnabled());
    // Under the vector host the host's menu bar stays.
    EXPECT_TRUE(plugin.KeepHostMenuBar());
    EXPECT_EQ(InstalledBar(), nullptr);
    // No palette call appears, because this object was made without the flag that hides them.
    EXPECT_EQ(InterfaceCalls(), (std::vector<std::string> {"controller activate 0 0 0"}));
    plugin.Close();
    EXPECT_EQ(InterfaceCalls().back(), "controller deactivate");
}

TEST_F(PluginOpening, TheAboutCallOpensOnlyTheProcess)
{
    plat::ui::ApplicationDelegate* const before = Delegate();
    TestPlugin plugin(host, CImagrixPlugin::kFlagHidePalettes | CImagrixPlugin::kFlagAboutCall);
    // Proves that the box was run; if it were skipped, the checks inside the lambda would be
    // skipped unnoticed.
    bool shown = false;
    plugin.aboutBox = [&] {
        shown = true;
        EXPECT_TRUE(plugin.IsOpen());
        EXPECT_NE(Delegate(), before);
    };
    plugin.DoAbout();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(plugin.IsOpen());
    EXPECT_EQ(Delegate(), before);
    EXPECT_EQ(InstalledBar(), nullptr);
    // Opening for the About call neither activates the controller nor touches the palettes, in
    // spite of the palette flag. Closing still sends a deactivate.
    EXPECT_EQ(InterfaceCalls(), (std::vector<std::string> {"controller deactivate"}));
}

// The error from the box reaches the caller with its code, but only after the plug-in has been
// closed.
TEST_F(PluginOpening, AnAboutBoxThatFailsStillCloses)
{
    TestPlugin plugin(host, CImagrixPlugin::kFlagAboutCall);
    plugin.aboutBox = [] { throw CImagrixError(-128); };
    EXPECT_EQ(ThrownHostCode([&] { plugin.DoAbout(); }), -128);
    EXPECT_FALSE(plugin.IsOpen());
}

TEST_F(PluginOpening, AFailureWhileOpeningUndoesWhatWasDone)
{
    plat::ui::ApplicationDelegate* const before = Delegate();
    // Kept so that the working procedure can be put back for the second attempt.
    auto const activate = services.ExternalController().Activate;
    services.ExternalController().Activate = [](SPPluginRef, std::int32_t, std::int32_t, std::int32_t,
                                               ExternalControllerCallback) -> SPErr { throw CImagrixError(-108); };
    TestPlugin plugin(host, CImagrixPlugin::kFlagHidePalettes);
    EXPECT_EQ(ThrownHostCode([&] { plugin.Open(); }), -108);
    EXPECT_FALSE(plugin.IsOpen());
    EXPECT_EQ(InstalledBar(), nullptr);
    EXPECT_EQ(Delegate(), before);
    // Activation comes after the palettes were hidden, so they are shown again. There is no
    // deactivate, since the controller never became active.
    EXPECT_EQ(InterfaceCalls(), (std::vector<std::string> {"palette 1", "palette 0"}));

    // Opened again once the host takes it, it is set up afresh.
    services.ExternalController().Activate = activate;
    services.ClearLogs();
    // The same object is used again: a failed opening must leave nothing behind that would make
    // this one skip a step.
    plugin.Open();
    EXPECT_NE(dynamic_cast<CImagrixMenuBar*>(InstalledBar()), nullptr);
    EXPECT_EQ(InterfaceCalls(), (std::vector<std::string> {"palette 1", "controller activate 0 0 0"}));
    plugin.Close();
}

// The pixel depth in each row is samples times sample depth, as in mode 13: 4 samples of 16 bits
// make 64. Modes 18 and -1 get the same answers as mode 2: one sample, 8 bits, colour space 0.
TEST(CImagrixPluginServices, ImageModes)
{
    struct Case {
        int mode, samples, sampleDepth, pixelDepth, colorSpace;
    } const cases[] = {
        {0, 1, 1, 1, 4},    {1, 1, 8, 8, 4},    {2, 1, 8, 8, 0},    {3, 3, 8, 24, 0},  {4, 4, 8, 32, 2},
        {5, 3, 8, 24, 5},   {6, 3, 8, 24, 1},   {7, 1, 8, 8, 4},    {8, 1, 8, 8, 4},   {9, 3, 8, 24, 3},
        {10, 1, 16, 16, 4}, {11, 3, 16, 48, 0}, {12, 3, 16, 48, 3}, {13, 4, 16, 64, 2}, {14, 1, 16, 16, 4},
        {15, 1, 16, 16, 4}, {16, 3, 32, 96, 0}, {17, 1, 32, 32, 4}, {18, 1, 8, 8, 0},  {-1, 1, 8, 8, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(CImagrixPlugin::ModeToSamples(c.mode), c.samples);
        EXPECT_EQ(CImagrixPlugin::ModeToSampleDepth(c.mode), c.sampleDepth);
        EXPECT_EQ(CImagrixPlugin::ModeToPixelDepth(c.mode), c.pixelDepth);
        EXPECT_EQ(CImagrixPlugin::ModeToColorSpace(c.mode), c.colorSpace);
    }
}

} // namespace
} // namespace Dravon
