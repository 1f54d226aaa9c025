#pragma once

#include "host/HostInterface.h"
#include "testhost/ActionDescriptors.h"

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace plat::gfx {
class Context;
}

namespace testhost {

// What answers the channel-ports suite: the document of the host that
// serves the call (FilterHost), whose ports are only read, or a store of
// ports that are also written, made and operated on (ChannelPortStore).
class ChannelPortHandler {
public:
    virtual ~ChannelPortHandler() = default;
    virtual SPErr CountLevels(ChannelReadPort port, std::int32_t* count) = 0;
    virtual SPErr DataBounds(ChannelReadPort port, std::int32_t level, VRect* bounds) = 0;
    virtual SPErr ReadPixels(ChannelReadPort port, std::int32_t level, VRect* rect,
                             PixelMemoryDesc const* destination) = 0;
    // Ports that are only read answer paramErr to the rest.
    virtual SPErr WriteLimit(ChannelReadPort port, VRect* limit);
    virtual SPErr WritePixels(ChannelReadPort port, VRect* rect, PixelMemoryDesc const* source);
    virtual SPErr NewPort(ChannelReadPort* port, VRect const* rect, std::int32_t depth, unsigned char flag);
    virtual SPErr SupportsOperation(char const* name, bool* supported);
    virtual SPErr ApplyOperation(char const* name, ChannelReadPort destination, ChannelReadPort source,
                                 ChannelReadPort mask, void* parameters, VRect* rect);
};

// The editor's services that reach a plug-in whatever the kind of its call:
// handles, resources and properties through the record's tables, the About
// call's record, and the basic suite with every suite behind it. The records
// of FormatHost (and of any other kind of call) point at these tables.
//
// Handles are the memory manager's handles; the host remembers the ones it
// made, so that a test sees what the plug-in leaves behind or disposes twice.
// Properties are kept by signature, key and index: a simple one is a value, a
// complex one the bytes of a new handle made for each read (the reader
// disposes it), and a property may carry both. Each suite can be withheld or
// made to fail its next acquisitions; acquisitions and releases are logged.
// Calls of the other procedures and suites are logged as short texts
// ("palette 1", "controller activate 0 0 0"), in order.
//
// The procedures are plain functions, so one HostServices at a time serves
// them: making a second while one lives is a fault of the test. What the
// plug-in does wrong (a handle or Yarlet the host does not know, a suite
// released that it does not hold) is noted in Faults().
class HostServices {
public:
    HostServices();
    ~HostServices();
    HostServices(HostServices const&) = delete;
    HostServices& operator=(HostServices const&) = delete;

    // Tables with every procedure the system calls, and the counts it tests.
    HandleProcs& HandleTable() { return mHandleProcs; }
    ResourceProcs& ResourceTable() { return mResourceProcs; }
    PropertyProcs& PropertyTable() { return mPropertyProcs; }
    SPBasicSuite& BasicSuite() { return mBasicSuite; }
    SPPluginRef PluginRef() const;
    // The About call's record: no platform data, the basic suite and the
    // plug-in reference.
    AboutRecord& About() { return mAboutRecord; }

    // Handles.
    Handle MakeHandle(std::string const& bytes);
    std::string HandleBytes(Handle handle) const;
    std::size_t LiveHandles() const { return mHandles.size(); }
    bool IsLiveHandle(Handle handle) const { return mHandles.count(handle) != 0; }

    // Properties. Each setter replaces what the key held before.
    void SetSimpleProperty(std::uint32_t signature, std::uint32_t key, std::int32_t index, std::intptr_t value);
    void SetComplexProperty(std::uint32_t signature, std::uint32_t key, std::int32_t index, std::string const& bytes);
    // UTF-16 units in the machine's byte order, with a terminating zero.
    void SetUnicodeProperty(std::uint32_t signature, std::uint32_t key, std::int32_t index,
                            std::u16string const& text);
    // A simple value whose answer carries a handle of these bytes as well.
    void SetSimplePropertyWithHandle(std::uint32_t signature, std::uint32_t key, std::int32_t index,
                                     std::intptr_t value, std::string const& bytes);
    // Reads of the key answer `error` (and nothing else).
    void FailProperty(std::uint32_t signature, std::uint32_t key, std::int32_t index, short error);
    void RemoveProperty(std::uint32_t signature, std::uint32_t key, std::int32_t index);
    // The simple value the key holds (set by a test or by the plug-in).
    std::optional<std::intptr_t> SimpleValue(std::uint32_t signature, std::uint32_t key, std::int32_t index) const;
    std::optional<std::string> ComplexBytes(std::uint32_t signature, std::uint32_t key, std::int32_t index) const;

    struct PropertyCall {
        bool set;
        std::uint32_t signature;
        std::uint32_t key;
        std::int32_t index;
        short result;
        bool operator==(PropertyCall const&) const = default;
    };
    std::vector<PropertyCall> const& PropertyCalls() const { return mPropertyCalls; }
    // How many times the plug-in read the key (any signature and index).
    int Reads(std::uint32_t key) const;

    // Resources, by four-character type and index from 1.
    void AddResource(std::uint32_t type, std::string const& bytes);
    std::vector<std::string> Resources(std::uint32_t type) const;
    void FailResourceAdds(short error) { mResourceAddError = error; }

    // Suites. Every suite the system acquires is offered unless withheld.
    void Withhold(char const* name, std::int32_t version);
    void WithholdAll();
    void Offer(char const* name, std::int32_t version);
    // The next `count` acquisitions of the suite fail.
    void FailAcquires(char const* name, std::int32_t version, int count);
    struct SuiteCall {
        bool acquire;
        std::string name;
        std::int32_t version;
        SPErr result;
        bool operator==(SuiteCall const&) const = default;
    };
    std::vector<SuiteCall> const& SuiteCalls() const { return mSuiteCalls; }
    int Acquisitions(char const* name, std::int32_t version) const;
    // Acquired and not yet given back, over all suites.
    int SuitesHeld() const;
    // The table the host hands out for a suite, whether offered or not.
    void const* SuiteTable(char const* name, std::int32_t version) const;
    // Tests that take a suite's procedures away change the tables in place.
    HelpSuite2& Help2() { return mHelp2; }
    VQYarletSuite1& Yarlet() { return mYarlet; }
    VQYarletDictionarySuite1& YarletDictionary() { return mYarletDictionary; }
    QZUtilitiesSuite1& Utilities() { return mUtilities; }
    ExpressViewSuite3& ExpressView() { return mExpressView; }
    PaletteSuite1& Palette() { return mPalette; }
    ExternalControllerSuite1& ExternalController() { return mExternalController; }
    GlimmarkSuite1& Glimmark() { return mGlimmark; }

    // The help suite's answer: whether the host is the consumer edition.
    void SetConsumerEdition(bool consumer) { mConsumerEdition = consumer; }

    // Translations, by the key before "=". The dictionary refuses a key it
    // does not know; the two other routes answer the default after "=", as
    // the editor does.
    void SetTranslation(std::string const& key, std::u16string const& text);
    // Misbehaving translators: the unit count the Yarlet suite reports, the
    // result of its copy, and what the translate-key procedures do (fill the
    // whole buffer with 'x' and answer this count).
    void SetYarletUnitCount(std::uint32_t units) { mYarletUnitCount = units; }
    void FailYarletCopy(SPErr error) { mYarletCopyError = error; }
    void AnswerTranslateKey(std::int32_t units) { mTranslateKeyAnswer = units; }
    std::size_t LiveYarlets() const { return mYarlets.size(); }
    // What the translate-key procedures received: the length byte, then the
    // zero-terminated text after it.
    struct KeyRequest {
        unsigned lengthByte;
        std::string text;
    };
    std::vector<KeyRequest> const& KeyRequests() const { return mKeyRequests; }

    // Pixel display: the procedure a record carries, what it was asked to
    // show, and a host that refuses pixel maps from a version on. With
    // drawing on (DrawPixelMaps), a map it takes is drawn into the context
    // (a plat::gfx::Context, user space y down) with its top left at
    // (column, row): grey (every mode but RGB reads plane 0) or RGB samples,
    // composited by its masks over the host's transparency checkerboard of
    // 8-pixel cells, kCheckerLight and kCheckerDark, counted from (column,
    // row). Off at first: the host then only records. Samples are 8-bit
    // before version 3; a version-3 map says its depth (8; 16, 0 to 32768;
    // 32, floating point 0 to 1; 0 counts as 8), and so do its masks where
    // their columns are as wide as its samples (8-bit otherwise). The masks
    // of the chain
    // multiply; an inverted mask (kPixelMaskInvertedOpacity) counts 255
    // less its sample. Another depth is a fault and answers paramErr.
    DisplayPixelsProc PixelDisplay() const { return ShowPixelsProc; }
    void RefusePixelMapsFrom(std::int32_t version) { mRefuseMapsFrom = version; }
    void DrawPixelMaps(bool on) { mDrawPixelMaps = on; }
    struct DisplayCall {
        std::int32_t version;
        VRect bounds;
        VRect area;
        std::int32_t row;
        std::int32_t column;
        void* context;
        VRect contextRect;
        short result;
        std::int32_t imageMode = 0;
        std::int32_t depth = 8;
        // The masks of the chain, by their kind.
        std::vector<std::int32_t> maskKinds;
    };
    std::vector<DisplayCall> const& DisplayCalls() const { return mDisplayCalls; }
    static constexpr unsigned char kCheckerLight = 0xFF;
    static constexpr unsigned char kCheckerDark = 0xCC;
    static constexpr int kCheckerCell = 8;

    // The result of the external controller's procedures.
    void SetControllerResult(SPErr result) { mControllerResult = result; }
    // The plug-in registered with the external controller (and has not
    // ended that).
    bool ControllerActive() const { return mControllerCallback != nullptr; }
    // Asks the registered controller about `event`, as the editor does: the
    // callback's answer, and the descriptor it handed back, which the host
    // then frees. Without a registration: 0 and none.
    struct ControllerAnswer {
        std::int32_t result = 0;
        std::optional<Descriptor> descriptor;
    };
    ControllerAnswer AskController(std::uint32_t event);
    // The same for "getViewInfo".
    ControllerAnswer AskViewInfo();

    // The action descriptor, list and control suites.
    ActionDescriptors& Actions() { return mActions; }
    // The plug-in's name as the interface hooks (version 4) give it.
    void SetPluginName(std::u16string const& name) { mPluginName = name; }
    UIHooksSuite4& UIHooks4() { return mUIHooks4; }

    // The buffer suite: buffers within a budget (which the host's space for
    // the plug-in would be), the nth request from now refused.
    void SetSuiteBufferBudget(std::uint64_t bytes) { mSuiteBufferBudget = bytes; }
    void FailSuiteBuffer(int nth) { mFailSuiteBufferAt = mSuiteBufferCalls + nth; }
    struct SuiteBufferRequest {
        bool hasSize;
        std::uint32_t size;
        std::uint32_t minimum;
        bool granted;
    };
    std::vector<SuiteBufferRequest> const& SuiteBufferRequests() const { return mSuiteBufferRequests; }
    std::size_t LiveSuiteBuffers() const { return mSuiteBuffers.size(); }
    std::uint64_t SuiteBufferBytes() const;
    BufferSuite1& BufferSuite() { return mBufferSuite; }

    // The channel-ports suite, answered by `handler` (null: every call
    // fails).
    void SetChannelPortHandler(ChannelPortHandler* handler) { mChannelPorts = handler; }
    ChannelPortsSuite3& ChannelPortsTable() { return mChannelPortsSuite; }

    // Calls of the other procedures and suites, in order.
    std::vector<std::string> const& Calls() const { return mCalls; }
    void ClearLogs();
    std::vector<std::string> const& Faults() const { return mFaults; }

private:
    struct Property {
        std::intptr_t simple = 0;
        std::optional<std::string> bytes;
        short error = 0;
    };
    using PropertyKey = std::tuple<std::uint32_t, std::uint32_t, std::int32_t>;
    struct Suite {
        std::string name;
        std::int32_t version;
        void const* table;
        bool offered = true;
        int failures = 0;
        int held = 0;
    };

    static HostServices* sCurrent;
    static HostServices& Current();

    // Handle procedures.
    static Handle NewHandleProc(std::int32_t size);
    static void DisposeHandleProc(Handle handle);
    static std::int32_t GetHandleSizeProc(Handle handle);
    static short SetHandleSizeProc(Handle handle, std::int32_t size);
    static void* LockHandleProc(Handle handle, bool moveHigh);
    static void UnlockHandleProc(Handle handle);
    static void RecoverSpaceProc(std::int32_t size);
    static void DisposeRegularHandleProc(Handle handle);
    // Resource procedures.
    static std::int16_t CountResourcesProc(std::uint32_t type);
    static Handle GetResourceProc(std::uint32_t type, std::int16_t index);
    static void DeleteResourceProc(std::uint32_t type, std::int16_t index);
    static short AddResourceProc(std::uint32_t type, Handle data);
    // Property procedures.
    static short GetPropertyProc(std::uint32_t signature, std::uint32_t key, std::int32_t index,
                                 std::intptr_t* simpleProperty, Handle* complexProperty);
    static short SetPropertyProc(std::uint32_t signature, std::uint32_t key, std::int32_t index,
                                 std::intptr_t simpleProperty, Handle complexProperty);
    // The basic suite.
    static SPErr AcquireSuiteProc(char const* name, std::int32_t version, void const** suite);
    static SPErr ReleaseSuiteProc(char const* name, std::int32_t version);
    // The suites the system calls into.
    static bool IsConsumerEditionProc();
    static SPErr MakeYarletProc(SPPluginRef plugin, char const* text, std::uint32_t length, YarletRef* yarlet);
    static void ReleaseYarletProc(YarletRef yarlet);
    static std::uint32_t YarletUnitCountProc(YarletRef yarlet);
    static SPErr CopyYarletUnitsProc(YarletRef yarlet, std::uint16_t* buffer, std::uint32_t count,
                                     std::uint32_t flags);
    static std::int32_t UtilitiesTranslateKeyProc(unsigned char const* key, std::int32_t capacity,
                                                  std::uint16_t* units);
    static std::int32_t ExpressViewTranslateKeyProc(unsigned char const* key, std::int32_t capacity,
                                                    std::uint16_t* units);
    static SPErr ShowHidePalettesProc(std::int32_t hide);
    static SPErr ActivateControllerProc(SPPluginRef plugin, std::int32_t kind, std::int32_t flags,
                                        std::int32_t pluginIndex, ExternalControllerCallback callback);
    static SPErr DeactivateControllerProc(SPPluginRef plugin);
    static short ShowPixelsProc(QZPixelMap const* source, VRect const* area, std::int32_t row, std::int32_t column,
                                void* platformContext);
    static SPErr GetPluginNameProc(SPPluginRef plugin, YarletRef* name);
    static std::u16string const* YarletTextProc(YarletRef yarlet);
    static void* NewSuiteBufferProc(std::uint32_t* requestedSize, std::uint32_t minimumSize);
    static void DisposeSuiteBufferProc(void** buffer);
    static SPErr CountLevelsProc(ChannelReadPort port, std::int32_t* count);
    static SPErr DataBoundsProc(ChannelReadPort port, std::int32_t level, VRect* bounds);
    static SPErr ReadPixelsFromLevelProc(ChannelReadPort port, std::int32_t level, VRect* rect,
                                         PixelMemoryDesc const* destination);
    static SPErr WriteLimitProc(ChannelReadPort port, VRect* limit);
    static SPErr WritePixelsToBaseLevelProc(ChannelReadPort port, VRect* rect, PixelMemoryDesc const* source);
    static SPErr NewPortProc(ChannelReadPort* port, VRect const* rect, std::int32_t depth, unsigned char flag);
    static SPErr SupportsOperationProc(char const* name, bool* supported);
    static SPErr ApplyOperationProc(char const* name, ChannelReadPort destination, ChannelReadPort source,
                                    ChannelReadPort mask, void* parameters, VRect* rect);
    static void DrawPixelMap(QZPixelMap const& map, VRect const& area, std::int32_t row, std::int32_t column,
                             plat::gfx::Context& context);
    static int MapDepth(QZPixelMap const& map);
    static SPErr LogEventProc(char const* area, char const* feature, char const* value, std::int32_t count);
    static SPErr NewDataGroupProc(char const* area, char const* feature, char const* value, std::int32_t* group);
    static SPErr AddToGroupProc(std::int32_t group, char const* name, char const* value);

    Suite* FindSuite(char const* name, std::int32_t version);
    Suite const* FindSuite(char const* name, std::int32_t version) const;
    std::int32_t TranslateKey(char const* route, unsigned char const* key, std::int32_t capacity,
                              std::uint16_t* units);
    std::u16string const* Translation(std::string const& text) const;
    void Fault(std::string what);
    void Log(std::string call) { mCalls.push_back(std::move(call)); }

    HandleProcs mHandleProcs {};
    ResourceProcs mResourceProcs {};
    PropertyProcs mPropertyProcs {};
    SPBasicSuite mBasicSuite {};
    AboutRecord mAboutRecord {};

    HelpSuite2 mHelp2 {};
    VQYarletSuite1 mYarlet {};
    VQYarletDictionarySuite1 mYarletDictionary {};
    QZUtilitiesSuite1 mUtilities {};
    ExpressViewSuite3 mExpressView {};
    PaletteSuite1 mPalette {};
    ExternalControllerSuite1 mExternalController {};
    GlimmarkSuite1 mGlimmark {};
    UIHooksSuite4 mUIHooks4 {};
    BufferSuite1 mBufferSuite {};
    ChannelPortsSuite3 mChannelPortsSuite {};
    ActionDescriptors mActions;
    // Tables of the suites whose procedures only pass through the system:
    // distinct, never called.
    void* mOpaqueTables[13][32] {};
    std::vector<Suite> mSuites;

    std::set<Handle> mHandles;
    std::map<PropertyKey, Property> mProperties;
    std::map<std::uint32_t, std::vector<std::string>> mResources;
    short mResourceAddError = 0;

    bool mConsumerEdition = false;
    std::map<std::string, std::u16string> mTranslations;
    std::map<YarletRef, std::unique_ptr<std::u16string>> mYarlets;
    std::optional<std::uint32_t> mYarletUnitCount;
    SPErr mYarletCopyError = kSPNoError;
    std::optional<std::int32_t> mTranslateKeyAnswer;
    std::vector<KeyRequest> mKeyRequests;
    SPErr mControllerResult = kSPNoError;
    ExternalControllerCallback mControllerCallback = nullptr;
    std::int32_t mControllerIndex = 0;
    std::u16string mPluginName = u"Test Plug-in";
    std::uint64_t mSuiteBufferBudget = std::uint64_t(1) << 30;
    int mSuiteBufferCalls = 0;
    int mFailSuiteBufferAt = 0;
    std::map<void*, std::unique_ptr<unsigned char[]>> mSuiteBuffers;
    std::map<void*, std::uint32_t> mSuiteBufferSizes;
    std::vector<SuiteBufferRequest> mSuiteBufferRequests;
    ChannelPortHandler* mChannelPorts = nullptr;
    std::int32_t mRefuseMapsFrom = INT32_MAX;
    bool mDrawPixelMaps = false;
    std::vector<DisplayCall> mDisplayCalls;
    std::int32_t mNextGroup = 1;

    std::vector<PropertyCall> mPropertyCalls;
    std::vector<SuiteCall> mSuiteCalls;
    std::vector<std::string> mCalls;
    std::vector<std::string> mFaults;
};

// A four-character code as its text, for logs and failure messages.
std::string CodeText(std::uint32_t code);

} // namespace testhost
