#pragma once

// The host editor's side of the plug-in interface: its parameter records,
// callback procedure tables and the codes it understands, laid out exactly as
// the editor lays them out on 64-bit processors. The editor hands the bundle
// raw pointers to these structures, so every field the system touches sits at
// a fixed byte offset, checked below; the gaps hold fields of the editor's
// that nothing here reads and stay opaque padding.
//
// Procedure tables begin with a 16-bit version and a 16-bit count of the
// procedures that follow; a caller tests both, and the pointer it needs,
// before calling through a table (see the utility layer).

#include <cstddef>
#include <cstdint>

#include "plat/ui/OSRect.h"

// A relocatable block of the memory manager, and of the host's handle procs.
using Handle = char**;

// A host buffer, known to the plug-in only by this identifier.
struct BufferOpaque;
using BufferID = BufferOpaque*;
using QZBuffer = BufferOpaque;

// 16.16 fixed-point number.
using Fixed = std::int32_t;

constexpr std::uint32_t FourCharCode(char const (&code)[5])
{
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16)
        | (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

// The signature under which the editor answers its own properties.
constexpr std::uint32_t kImagrixHostSignature = FourCharCode("Imgx");

// Signatures of the host products the system tells apart. A record that
// names no product carries 0 or "????".
constexpr std::uint32_t kUnknownHostSignature = FourCharCode("????");
// The consumer edition, and its four companion applications, which the
// system treats as the consumer edition too.
constexpr std::uint32_t kLumettaHostSignature = FourCharCode("Lmta");
constexpr std::uint32_t kLumettaCompanionSignatures[4] = {FourCharCode("LmtE"), FourCharCode("LmtO"),
                                                          FourCharCode("LmtS"), FourCharCode("LmtV")};
// The web-graphics, vector-drawing and motion-graphics products.
constexpr std::uint32_t kSivvelHostSignature = FourCharCode("Svvl");
constexpr std::uint32_t kLinevoHostSignature = FourCharCode("Lnvo");
constexpr std::uint32_t kTramontHostSignature = FourCharCode("Trmt");
// The file browser, which answers its own version property.
constexpr std::uint32_t kFileBrowserHostSignature = FourCharCode("Fbrw");
// The adapter that runs plug-ins inside other applications: it answers the
// signature of the application it serves, and its own version, as
// properties under its own signature.
constexpr std::uint32_t kPluginAdapterSignature = FourCharCode("PiAd");
constexpr std::uint32_t kPluginAdapterHostSignatureKey = FourCharCode("aHst");
constexpr std::uint32_t kPluginAdapterVersionKey = FourCharCode("aVer");

// Keys of the host properties the system reads or sets (with the main host's
// signature unless said otherwise).
constexpr std::uint32_t kPropVersion = FourCharCode("vers");           // simple: major, minor, fix
constexpr std::uint32_t kPropTileSize = FourCharCode("TSiz");          // simple
constexpr std::uint32_t kPropUIBrightness = FourCharCode("UIBR");      // simple: 0 to 3
constexpr std::uint32_t kPropHighlightColor = FourCharCode("HLCR");    // simple
constexpr std::uint32_t kPropLargeTabs = FourCharCode("LGTB");         // simple
constexpr std::uint32_t kPropUIFontScale = FourCharCode("SUFZ");       // simple: percent
constexpr std::uint32_t kPropZoomWithScrollWheel = FourCharCode("WcSz"); // simple
constexpr std::uint32_t kPropMultiUndo = FourCharCode("umuu");         // simple
constexpr std::uint32_t kPropPlaying = FourCharCode("plip");           // simple
constexpr std::uint32_t kPropWatchSuspension = FourCharCode("wtch");   // simple, set
constexpr std::uint32_t kPropToolTips = FourCharCode("tltp");          // simple
constexpr std::uint32_t kPropNumberOfScratchVolumes = FourCharCode("nusv"); // simple
constexpr std::uint32_t kPropScratchVolumePath = FourCharCode("svlp");  // complex: UTF-16, by index
constexpr std::uint32_t kPropUnicodeName = FourCharCode("unnm");        // complex: UTF-16
constexpr std::uint32_t kPropTitle = FourCharCode("titl");              // complex: system encoding

// Result codes of the host interface (0 success, 1 failure already reported).
constexpr short kNoErr = 0;
constexpr short kEofErr = -39;
constexpr short kParamErr = -50;
constexpr short kMemFullErr = -108;
constexpr short kUserCanceledErr = -128;

// Image modes of the host's records.
constexpr short kImageModeBitmap = 0;
constexpr short kImageModeGrayScale = 1;
constexpr short kImageModeIndexedColor = 2;
constexpr short kImageModeRGBColor = 3;
constexpr short kImageModeCMYKColor = 4;

// Format selectors as the host sends them.
enum FormatSelector : short {
    kFormatSelectorAbout = 0,
    kFormatSelectorReadPrepare = 1,
    kFormatSelectorReadStart = 2,
    kFormatSelectorReadContinue = 3,
    kFormatSelectorReadFinish = 4,
    kFormatSelectorOptionsPrepare = 5,
    kFormatSelectorOptionsStart = 6,
    kFormatSelectorOptionsContinue = 7,
    kFormatSelectorOptionsFinish = 8,
    kFormatSelectorEstimatePrepare = 9,
    kFormatSelectorEstimateStart = 10,
    kFormatSelectorEstimateContinue = 11,
    kFormatSelectorEstimateFinish = 12,
    kFormatSelectorWritePrepare = 13,
    kFormatSelectorWriteStart = 14,
    kFormatSelectorWriteContinue = 15,
    kFormatSelectorWriteFinish = 16,
    kFormatSelectorFilterFile = 17,
    kFormatSelectorBulkSettings = 20,
    kFormatSelectorXMPRead = 21,
    kFormatSelectorXMPWrite = 22,
    kFormatSelectorBulkOpen = 23,
    // The plug-in object stays loaded from 24 until 25.
    kFormatSelectorMakePersistent = 24,
    kFormatSelectorEndPersistent = 25,
    kFormatSelectorPreferences = 26,
    kFormatSelectorRawSettingsFirst = 27,
    kFormatSelectorRawSettingsLast = 33,
    kFormatSelectorXMPAppend = 34,
    kFormatSelectorReadLayerStart = 35,
    kFormatSelectorReadLayerContinue = 36,
    kFormatSelectorReadLayerFinish = 37,
    kFormatSelectorWriteLayerStart = 38,
    kFormatSelectorWriteLayerContinue = 39,
    kFormatSelectorWriteLayerFinish = 40,
};

// Play information of the descriptor parameters.
constexpr short kPlayDialogDisplay = 1;
constexpr short kPlayDialogSilent = 2;

// Callback procedures of the record.
using TestAbortProc = bool (*)();
using ProgressProc = void (*)(std::int32_t done, std::int32_t total);
using AdvanceStateProc = short (*)();

// Buffer procs: version 2, and the host offers at least 8 slots.
using AllocateBufferProc = short (*)(std::int32_t size, BufferID* bufferID);
using LockBufferProc = void* (*)(BufferID bufferID, bool moveHigh);
using UnlockBufferProc = void (*)(BufferID bufferID);
using FreeBufferProc = void (*)(BufferID bufferID);
using BufferSpaceProc = std::int32_t (*)();

struct BufferProcs {
    std::int16_t bufferProcsVersion;
    std::int16_t numBufferProcs;
    AllocateBufferProc allocateProc;
    LockBufferProc lockProc;
    UnlockBufferProc unlockProc;
    FreeBufferProc freeProc;
    BufferSpaceProc spaceProc;
    void* reserved[3];
};

constexpr std::int16_t kCurrentBufferProcsVersion = 2;
constexpr std::int16_t kCurrentBufferProcsCount = 8;

// Handle procs: version 1.
using NewPIHandleProc = Handle (*)(std::int32_t size);
using DisposePIHandleProc = void (*)(Handle handle);
using GetPIHandleSizeProc = std::int32_t (*)(Handle handle);
using SetPIHandleSizeProc = short (*)(Handle handle, std::int32_t newSize);
using LockPIHandleProc = void* (*)(Handle handle, bool moveHigh);
using UnlockPIHandleProc = void (*)(Handle handle);
using RecoverSpaceProc = void (*)(std::int32_t size);
using DisposeRegularHandleProc = void (*)(Handle handle);

struct HandleProcs {
    std::int16_t handleProcsVersion;
    std::int16_t numHandleProcs;
    NewPIHandleProc newProc;
    DisposePIHandleProc disposeProc;
    GetPIHandleSizeProc getSizeProc;
    SetPIHandleSizeProc setSizeProc;
    LockPIHandleProc lockProc;
    UnlockPIHandleProc unlockProc;
    RecoverSpaceProc recoverSpaceProc;
    DisposeRegularHandleProc disposeRegularHandleProc;
};

constexpr std::int16_t kCurrentHandleProcsVersion = 1;
constexpr std::int16_t kCurrentHandleProcsCount = 8;

// Resource procs: version 3; resources are named by four-character type.
using CountPIResourcesProc = std::int16_t (*)(std::uint32_t type);
using GetPIResourceProc = Handle (*)(std::uint32_t type, std::int16_t index);
using DeletePIResourceProc = void (*)(std::uint32_t type, std::int16_t index);
using AddPIResourceProc = short (*)(std::uint32_t type, Handle data);

struct ResourceProcs {
    std::int16_t resourceProcsVersion;
    std::int16_t numResourceProcs;
    CountPIResourcesProc countProc;
    GetPIResourceProc getProc;
    DeletePIResourceProc deleteProc;
    AddPIResourceProc addProc;
};

constexpr std::int16_t kCurrentResourceProcsVersion = 3;
constexpr std::int16_t kCurrentResourceProcsCount = 4;

// Property procs: a property is named by the owner's signature, a key and an
// index; a simple one is a pointer-sized value, a complex one a host handle.
using GetPropertyProc = short (*)(std::uint32_t signature, std::uint32_t key, std::int32_t index,
                                  std::intptr_t* simpleProperty, Handle* complexProperty);
using SetPropertyProc = short (*)(std::uint32_t signature, std::uint32_t key, std::int32_t index,
                                  std::intptr_t simpleProperty, Handle complexProperty);

struct PropertyProcs {
    std::int16_t propertyProcsVersion;
    std::int16_t numPropertyProcs;
    GetPropertyProc getPropertyProc;
    SetPropertyProc setPropertyProc;
};

constexpr std::int16_t kCurrentPropertyProcsVersion = 1;
constexpr std::int16_t kCurrentPropertyProcsCount = 2;

// Descriptor procedure tables: reading and writing a call's scripting
// parameters. A descriptor travels as a handle; it is read and written
// through a token the host opens over it. Keys, types and classes are
// four-character codes. Procedures the system does not call are opaque
// slots.
struct PIOpaqueReadDescriptor;
struct PIOpaqueWriteDescriptor;
using PIReadDescriptor = PIOpaqueReadDescriptor*;
using PIWriteDescriptor = PIOpaqueWriteDescriptor*;

// Read: open over a descriptor handle (keys: a zero-ended list of the keys
// wanted, or null), close (the token's result), the next key (true while
// keys remain), a float and an object (its class, and its descriptor as a
// new handle that the reader disposes).
using OpenReadDescriptorProc = PIReadDescriptor (*)(Handle descriptor, std::uint32_t* keys);
using CloseReadDescriptorProc = short (*)(PIReadDescriptor token);
using GetKeyProc = bool (*)(PIReadDescriptor token, std::uint32_t* key, std::uint32_t* type, std::int32_t* flags);
using GetFloatProc = short (*)(PIReadDescriptor token, double* value);
using GetObjectProc = short (*)(PIReadDescriptor token, std::uint32_t* classID, Handle* descriptor);

struct ReadDescriptorProcs {
    std::int16_t readDescriptorProcsVersion;
    std::int16_t numReadDescriptorProcs;
    OpenReadDescriptorProc openReadDescriptorProc;
    CloseReadDescriptorProc closeReadDescriptorProc;
    GetKeyProc getKeyProc;
    void* getIntegerProc;
    GetFloatProc getFloatProc;
    void* reserved6[7];
    GetObjectProc getObjectProc;
};

static_assert(offsetof(ReadDescriptorProcs, openReadDescriptorProc) == 8);
static_assert(offsetof(ReadDescriptorProcs, getFloatProc) == 40);
static_assert(offsetof(ReadDescriptorProcs, getObjectProc) == 104);

// Write: open a new descriptor, close it into a new handle (the token's
// result), a float and an object (its class and its descriptor's handle,
// which the host copies) under a key.
using OpenWriteDescriptorProc = PIWriteDescriptor (*)();
using CloseWriteDescriptorProc = short (*)(PIWriteDescriptor token, Handle* descriptor);
using PutFloatProc = short (*)(PIWriteDescriptor token, std::uint32_t key, double const* value);
using PutObjectProc = short (*)(PIWriteDescriptor token, std::uint32_t key, std::uint32_t classID,
                                Handle descriptor);

struct WriteDescriptorProcs {
    std::int16_t writeDescriptorProcsVersion;
    std::int16_t numWriteDescriptorProcs;
    OpenWriteDescriptorProc openWriteDescriptorProc;
    CloseWriteDescriptorProc closeWriteDescriptorProc;
    void* putIntegerProc;
    PutFloatProc putFloatProc;
    void* reserved5[7];
    PutObjectProc putObjectProc;
};

static_assert(offsetof(WriteDescriptorProcs, openWriteDescriptorProc) == 8);
static_assert(offsetof(WriteDescriptorProcs, putFloatProc) == 32);
static_assert(offsetof(WriteDescriptorProcs, putObjectProc) == 96);

// Scripting parameters of a call; playInfo tells whether dialogs may show.
struct PIDescriptorParameters {
    std::int16_t descriptorParametersVersion;
    std::int16_t playInfo;
    std::int16_t recordInfo;
    Handle descriptor;
    WriteDescriptorProcs* writeDescriptorProcs;
    ReadDescriptorProcs* readDescriptorProcs;
};

static_assert(offsetof(PIDescriptorParameters, playInfo) == 2);
static_assert(offsetof(PIDescriptorParameters, recordInfo) == 4);
static_assert(offsetof(PIDescriptorParameters, descriptor) == 8);
static_assert(offsetof(PIDescriptorParameters, writeDescriptorProcs) == 16);
static_assert(offsetof(PIDescriptorParameters, readDescriptorProcs) == 24);

// 32-bit coordinates of documents too large for the record's 16-bit ones:
// vertical before horizontal, top, left, bottom, right, as in the record.
struct VPoint {
    std::int32_t v;
    std::int32_t h;
};

struct VRect {
    std::int32_t top;
    std::int32_t left;
    std::int32_t bottom;
    std::int32_t right;
};

// The host's image services: resampling of planes at fractional
// coordinates (16.16 fixed point, or 64-bit with the same scaling). An image
// is described by its first sample, the rectangle it covers (top, left,
// bottom, right) and its row and column steps in bytes; the several-planes
// forms add a plane count, the 32-bit-coordinate forms the record's
// imageServicesInfo. Each procedure resamples `area` of the destination from
// the source at the coordinates (one a sample along one axis; a vertical,
// horizontal pair a sample in two dimensions) by the method.
struct PSImagePlane {
    void* data;
    Rect bounds;
    std::int32_t rowBytes;
    std::int32_t colBytes;
};

struct PSImageMultiPlane {
    void* data;
    Rect bounds;
    std::int32_t rowBytes;
    std::int32_t colBytes;
    std::int16_t activeChannels;
};

struct PSImageMultiPlane32 {
    void* data;
    VRect bounds;
    std::int32_t rowBytes;
    std::int32_t colBytes;
    std::int16_t activeChannels;
    std::int16_t imageServicesInfo;
};

using Interpolate1DProc = short (*)(PSImagePlane* source, PSImagePlane* destination, Rect* area,
                                    Fixed* coords, std::int16_t method);
using Interpolate2DProc = Interpolate1DProc;
using Interpolate1DMultiProc = short (*)(PSImageMultiPlane* source, PSImageMultiPlane* destination, Rect* area,
                                         Fixed* coords, std::int16_t method);
using Interpolate2DMultiProc = Interpolate1DMultiProc;
using Interpolate32Proc = short (*)(PSImageMultiPlane32* source, PSImageMultiPlane32* destination,
                                    VRect* area, std::int64_t* coords,
                                    std::int16_t method);

struct ImageServicesProcs {
    std::int16_t imageServicesProcsVersion;
    std::int16_t numImageServicesProcs;
    Interpolate1DProc interpolate1DProc;
    Interpolate2DProc interpolate2DProc;
    Interpolate1DMultiProc interpolate1DMultiProc;
    Interpolate2DMultiProc interpolate2DMultiProc;
    Interpolate32Proc interpolate1DMulti32Proc;
    Interpolate32Proc interpolate2DMulti32Proc;
};

static_assert(offsetof(ImageServicesProcs, interpolate1DProc) == 8);
static_assert(offsetof(ImageServicesProcs, interpolate2DMulti32Proc) == 48);

// Parts of the records that the plug-in base only hands on to the kinds of
// plug-in that use them (the pixel map of the display procedure and the
// basic suite are declared further on).
struct ChannelPortProcs;
struct ReadImageDocumentDesc;
struct ColorServicesInfo;
struct QZPixelMap;
struct SPBasicSuite;
using HostProc = void (*)(std::int16_t selector, std::intptr_t* data);
using ColorServicesProc = short (*)(ColorServicesInfo* info);

// The host's process-event procedure, given a native event the plug-in does
// not handle itself.
using ProcessEventProc = void (*)(void* event);

// Pixel display through the host: the host draws a pixel map in its own
// colour handling into a platform drawing context.
using DisplayPixelsProc = short (*)(QZPixelMap const* source, VRect const* srcRect, std::int32_t dstRow,
                                    std::int32_t dstCol, void* platformContext);

// The plug-in as the host knows it, handed back to suites that want it.
struct SPPluginOpaque;
using SPPluginRef = SPPluginOpaque*;

// The monitor the host displays on: gamma, the primaries' and the white
// point's chromaticities and the ambient light, in 16.16 fixed point.
struct PlugInMonitor {
    Fixed gamma;
    Fixed redX;
    Fixed redY;
    Fixed greenX;
    Fixed greenY;
    Fixed blueX;
    Fixed blueY;
    Fixed whiteX;
    Fixed whiteY;
    Fixed ambient;
};

static_assert(sizeof(PlugInMonitor) == 40);

// The record of a format plug-in call.
struct FormatRecord {
    std::uint8_t reserved0[8];
    TestAbortProc abortProc;
    ProgressProc progressProc;
    std::int32_t maxData;
    std::int32_t minDataBytes;
    std::int32_t maxDataBytes;
    std::uint8_t reserved36[36];
    std::int16_t imageMode;
    std::int16_t imageHeight;
    std::int16_t imageWidth;
    std::int16_t depth;
    std::int16_t planes;
    Fixed imageHRes;
    Fixed imageVRes;
    std::uint8_t redLUT[256];
    std::uint8_t greenLUT[256];
    std::uint8_t blueLUT[256];
    void* data;
    Rect theRect;
    std::int16_t loPlane;
    std::int16_t hiPlane;
    std::int16_t colBytes;
    std::int32_t rowBytes;
    std::int32_t planeBytes;
    std::int16_t planeMap[4];
    std::uint8_t reserved904[28];
    std::uint32_t hostSig;
    HostProc hostProc;
    std::uint8_t reserved944[44];
    PlugInMonitor monitor;
    std::uint8_t reserved1028[4];
    void* platformData;
    BufferProcs* bufferProcs;
    ResourceProcs* resourceProcs;
    ProcessEventProc processEvent;
    DisplayPixelsProc displayPixels;
    HandleProcs* handleProcs;
    std::uint8_t reserved1080[8];
    ColorServicesProc colorServices;
    AdvanceStateProc advanceState;
    PropertyProcs* propertyProcs;
    ImageServicesProcs* imageServicesProcs;
    std::uint8_t reserved1120[8];
    PIDescriptorParameters* descriptorParameters;
    std::uint8_t reserved1136[16];
    SPBasicSuite* sSPBasic;
    SPPluginRef plugInRef;
    std::uint8_t reserved1168[56];
    ChannelPortProcs* channelPortProcs;
    ReadImageDocumentDesc* documentInfo;
    // Non-zero: a file of several frames is read at its first frame without
    // asking the user.
    std::uint8_t takeFirstFrame;
    std::uint8_t reserved1241[7];
    // Non-zero: the host handles documents with 32-bit coordinates, and the
    // plug-in works with them.
    std::int32_t bigDocumentSupported;
    std::int32_t bigDocumentUsed;
    std::uint8_t reserved1256[216];
    std::int16_t hostSupportsPOSIXIO;
    std::int16_t pluginUsingPOSIXIO;
    std::int32_t posixFileDescriptor;
};

static_assert(offsetof(FormatRecord, abortProc) == 8);
static_assert(offsetof(FormatRecord, progressProc) == 16);
static_assert(offsetof(FormatRecord, maxData) == 24);
static_assert(offsetof(FormatRecord, minDataBytes) == 28);
static_assert(offsetof(FormatRecord, maxDataBytes) == 32);
static_assert(offsetof(FormatRecord, imageMode) == 72);
static_assert(offsetof(FormatRecord, imageHeight) == 74);
static_assert(offsetof(FormatRecord, imageWidth) == 76);
static_assert(offsetof(FormatRecord, depth) == 78);
static_assert(offsetof(FormatRecord, planes) == 80);
static_assert(offsetof(FormatRecord, imageHRes) == 84);
static_assert(offsetof(FormatRecord, imageVRes) == 88);
static_assert(offsetof(FormatRecord, redLUT) == 92);
static_assert(offsetof(FormatRecord, greenLUT) == 348);
static_assert(offsetof(FormatRecord, blueLUT) == 604);
static_assert(offsetof(FormatRecord, data) == 864);
static_assert(offsetof(FormatRecord, theRect) == 872);
static_assert(offsetof(FormatRecord, loPlane) == 880);
static_assert(offsetof(FormatRecord, hiPlane) == 882);
static_assert(offsetof(FormatRecord, colBytes) == 884);
static_assert(offsetof(FormatRecord, rowBytes) == 888);
static_assert(offsetof(FormatRecord, planeBytes) == 892);
static_assert(offsetof(FormatRecord, planeMap) == 896);
static_assert(offsetof(FormatRecord, hostSig) == 932);
static_assert(offsetof(FormatRecord, hostProc) == 936);
static_assert(offsetof(FormatRecord, monitor) == 988);
static_assert(offsetof(FormatRecord, platformData) == 1032);
static_assert(offsetof(FormatRecord, bufferProcs) == 1040);
static_assert(offsetof(FormatRecord, resourceProcs) == 1048);
static_assert(offsetof(FormatRecord, processEvent) == 1056);
static_assert(offsetof(FormatRecord, displayPixels) == 1064);
static_assert(offsetof(FormatRecord, handleProcs) == 1072);
static_assert(offsetof(FormatRecord, colorServices) == 1088);
static_assert(offsetof(FormatRecord, advanceState) == 1096);
static_assert(offsetof(FormatRecord, propertyProcs) == 1104);
static_assert(offsetof(FormatRecord, imageServicesProcs) == 1112);
static_assert(offsetof(FormatRecord, descriptorParameters) == 1128);
static_assert(offsetof(FormatRecord, sSPBasic) == 1152);
static_assert(offsetof(FormatRecord, plugInRef) == 1160);
static_assert(offsetof(FormatRecord, channelPortProcs) == 1224);
static_assert(offsetof(FormatRecord, documentInfo) == 1232);
static_assert(offsetof(FormatRecord, takeFirstFrame) == 1240);
static_assert(offsetof(FormatRecord, bigDocumentSupported) == 1248);
static_assert(offsetof(FormatRecord, bigDocumentUsed) == 1252);
static_assert(offsetof(FormatRecord, hostSupportsPOSIXIO) == 1472);
static_assert(offsetof(FormatRecord, pluginUsingPOSIXIO) == 1474);
static_assert(offsetof(FormatRecord, posixFileDescriptor) == 1476);

// Filter selectors as the host sends them.
enum FilterSelector : short {
    kFilterSelectorAbout = 0,
    kFilterSelectorParameters = 1,
    kFilterSelectorPrepare = 2,
    kFilterSelectorStart = 3,
    kFilterSelectorContinue = 4,
    kFilterSelectorFinish = 5,
};

// The big-document block of a filter record: while the plug-in says it uses
// 32-bit coordinates, every rectangle and point of the record is read and
// written here instead.
struct BigDocumentData {
    std::int32_t PluginUsing32BitCoordinates;
    VPoint imageSize32;
    VRect filterRect32;
    VRect inRect32;
    VRect outRect32;
    VRect maskRect32;
    VPoint floatCoord32;
    VPoint wholeSize32;
};

static_assert(offsetof(BigDocumentData, imageSize32) == 4);
static_assert(offsetof(BigDocumentData, filterRect32) == 12);
static_assert(offsetof(BigDocumentData, inRect32) == 28);
static_assert(offsetof(BigDocumentData, outRect32) == 44);
static_assert(offsetof(BigDocumentData, maskRect32) == 60);
static_assert(offsetof(BigDocumentData, floatCoord32) == 76);
static_assert(offsetof(BigDocumentData, wholeSize32) == 84);

// The document as a filter may read it: linked lists of channel
// descriptions, each channel read through a port of the host's.
struct ChannelPortOpaque;
using ChannelReadPort = ChannelPortOpaque*;
// The name the host's interface gives the port type.
using _PIChannelPortDesc = ChannelPortOpaque;

struct ReadChannelDesc {
    std::int32_t version;
    ReadChannelDesc* next;
    ChannelReadPort port;
    // Where the channel has pixels, in document coordinates.
    VRect bounds;
    // Bits a sample: 1, 8, 16 or 32.
    std::int32_t depth;
    // Non-zero: the user targeted the channel.
    std::uint8_t target;
    std::uint8_t shown;
    std::int16_t channelType;
    // Zero-terminated: in the system encoding, and as UTF-16 units (null
    // when the host gives none).
    char const* name;
    std::uint16_t const* unicodeName;
};

static_assert(offsetof(ReadChannelDesc, next) == 8);
static_assert(offsetof(ReadChannelDesc, port) == 16);
static_assert(offsetof(ReadChannelDesc, bounds) == 24);
static_assert(offsetof(ReadChannelDesc, depth) == 40);
static_assert(offsetof(ReadChannelDesc, target) == 44);
static_assert(offsetof(ReadChannelDesc, name) == 48);
static_assert(offsetof(ReadChannelDesc, unicodeName) == 56);

struct ReadLayerDesc {
    // Above 0: the layer has a Unicode name.
    std::int32_t version;
    ReadLayerDesc* next;
    ReadChannelDesc* compositeChannelsList;
    ReadChannelDesc* transparency;
    ReadChannelDesc* layerMask;
    char const* name;
    std::uint16_t const* unicodeName;
};

static_assert(offsetof(ReadLayerDesc, next) == 8);
static_assert(offsetof(ReadLayerDesc, compositeChannelsList) == 16);
static_assert(offsetof(ReadLayerDesc, transparency) == 24);
static_assert(offsetof(ReadLayerDesc, layerMask) == 32);
static_assert(offsetof(ReadLayerDesc, name) == 40);
static_assert(offsetof(ReadLayerDesc, unicodeName) == 48);

// The document information of a filter call. The layers come with version 2,
// the target filter mask with version 4.
struct ReadImageDocumentDesc {
    std::int32_t version;
    std::int32_t imageMode;
    ReadChannelDesc* targetCompositeChannels;
    ReadChannelDesc* targetTransparency;
    ReadChannelDesc* targetLayerMask;
    ReadChannelDesc* mergedCompositeChannels;
    ReadChannelDesc* mergedTransparency;
    ReadChannelDesc* alphaChannels;
    ReadChannelDesc* selection;
    ReadLayerDesc* layersDescriptor;
    ReadChannelDesc* targetFilterMask;
};

static_assert(offsetof(ReadImageDocumentDesc, targetCompositeChannels) == 8);
static_assert(offsetof(ReadImageDocumentDesc, targetTransparency) == 16);
static_assert(offsetof(ReadImageDocumentDesc, targetLayerMask) == 24);
static_assert(offsetof(ReadImageDocumentDesc, mergedCompositeChannels) == 32);
static_assert(offsetof(ReadImageDocumentDesc, mergedTransparency) == 40);
static_assert(offsetof(ReadImageDocumentDesc, alphaChannels) == 48);
static_assert(offsetof(ReadImageDocumentDesc, selection) == 56);
static_assert(offsetof(ReadImageDocumentDesc, layersDescriptor) == 64);
static_assert(offsetof(ReadImageDocumentDesc, targetFilterMask) == 72);

// Memory that pixels are read into: the address of the first sample, the
// distance between rows and between columns in bits, the bit offset of the
// first sample, and the bits of a sample.
struct PixelMemoryDesc {
    void* data;
    std::int32_t rowBits;
    std::int32_t colBits;
    std::int32_t bitOffset;
    std::int32_t depth;
};

static_assert(offsetof(PixelMemoryDesc, rowBits) == 8);
static_assert(offsetof(PixelMemoryDesc, depth) == 20);

// A source rectangle read into a destination rectangle of another size.
struct PSScaling {
    VRect sourceRect;
    VRect destinationRect;
};

// The record's channel-port procedures: the first reads the write rectangle
// of a port (scaled from the source rectangle) into memory, answering 0 and
// the rectangle it really wrote.
using ReadPixelsProc = short (*)(ChannelReadPort port, PSScaling const* scaling, VRect const* writeRect,
                                 PixelMemoryDesc const* destination, VRect* wroteRect);

struct ChannelPortProcs {
    std::int16_t channelPortProcsVersion;
    std::int16_t numChannelPortProcs;
    ReadPixelsProc readPixelsProc;
    void* writeBasePixelsProc;
    void* readPortForWritePortProc;
};

constexpr std::int16_t kCurrentChannelPortProcsVersion = 1;
constexpr std::int16_t kCurrentChannelPortProcsCount = 3;

// The filter cases the host tells the plug-in about transparency with.
constexpr std::int16_t kFilterCaseEditableTransparencyNoSelection = 4;
constexpr std::int16_t kFilterCaseEditableTransparencyWithSelection = 5;
constexpr std::int16_t kFilterCaseProtectedTransparencyNoSelection = 6;
constexpr std::int16_t kFilterCaseProtectedTransparencyWithSelection = 7;

// The record of a filter plug-in call. Rectangles and points are 16-bit
// here, unless the plug-in uses the big-document block's 32-bit ones.
struct FilterRecord {
    std::uint8_t reserved0[8];
    TestAbortProc abortProc;
    ProgressProc progressProc;
    Handle parameters;
    Point imageSize;
    std::int16_t planes;
    Rect filterRect;
    std::uint8_t reserved46[2];
    // The host's space budget for the plug-in, and the part of it for host
    // buffers; both read as unsigned.
    std::int32_t maxSpace;
    std::int32_t bufferSpace;
    // Requests: the rectangles and planes the plug-in wants, and the data
    // the host hands over for them at the next advance state.
    Rect inRect;
    std::int16_t inLoPlane;
    std::int16_t inHiPlane;
    Rect outRect;
    std::int16_t outLoPlane;
    std::int16_t outHiPlane;
    void* inData;
    std::int32_t inRowBytes;
    std::uint8_t reserved92[4];
    void* outData;
    std::int32_t outRowBytes;
    std::uint8_t isFloating;
    std::uint8_t haveMask;
    std::uint8_t autoMask;
    std::uint8_t reserved111;
    Rect maskRect;
    void* maskData;
    std::int32_t maskRowBytes;
    std::uint8_t backColor[4];
    std::uint8_t foreColor[4];
    std::uint32_t hostSig;
    HostProc hostProc;
    std::int16_t imageMode;
    std::uint8_t reserved154[2];
    Fixed imageHRes;
    Fixed imageVRes;
    // The top-left of the floating selection, and the size of the whole
    // image with it; not floating, the floating coordinates are the filter
    // rectangle's top-left.
    Point floatCoord;
    Point wholeSize;
    PlugInMonitor monitor;
    std::uint8_t reserved212[4];
    void* platformData;
    BufferProcs* bufferProcs;
    ResourceProcs* resourceProcs;
    ProcessEventProc processEvent;
    DisplayPixelsProc displayPixels;
    HandleProcs* handleProcs;
    ColorServicesProc colorServices;
    AdvanceStateProc advanceState;
    Fixed inputRate;
    Fixed maskRate;
    std::int16_t inputPadding;
    std::int16_t outputPadding;
    std::int16_t maskPadding;
    std::int16_t filterCase;
    // Counts of the planes of the input and of the output, by kind.
    std::int16_t inLayerPlanes;
    std::int16_t inTransparencyMask;
    std::int16_t inLayerMasks;
    std::int16_t inInvertedLayerMasks;
    std::int16_t inNonLayerPlanes;
    std::int16_t outLayerPlanes;
    std::int16_t outTransparencyMask;
    std::int16_t outLayerMasks;
    std::int16_t outInvertedLayerMasks;
    std::int16_t outNonLayerPlanes;
    // Bits a sample: 8, 16 or 32.
    std::int32_t depth;
    std::uint8_t reserved320[88];
    ImageServicesProcs* imageServicesProcs;
    PropertyProcs* propertyProcs;
    std::uint8_t reserved424[8];
    PIDescriptorParameters* descriptorParameters;
    ChannelPortProcs* channelPortProcs;
    ReadImageDocumentDesc* documentInfo;
    SPBasicSuite* sSPBasic;
    SPPluginRef plugInRef;
    // The document's colour profile, when the host offers one.
    Handle iCCprofileData;
    std::int32_t iCCprofileSize;
    std::int32_t canUseICCProfiles;
    BigDocumentData* bigDocumentData;
    std::uint8_t reserved496[8];
    // A value of the host's that resampling with 32-bit coordinates hands
    // back in its image descriptions (see HostResampling.h).
    std::int16_t imageServicesInfo;
    std::uint8_t reserved506[6];
};

static_assert(offsetof(FilterRecord, abortProc) == 8);
static_assert(offsetof(FilterRecord, progressProc) == 16);
static_assert(offsetof(FilterRecord, parameters) == 24);
static_assert(offsetof(FilterRecord, imageSize) == 32);
static_assert(offsetof(FilterRecord, planes) == 36);
static_assert(offsetof(FilterRecord, filterRect) == 38);
static_assert(offsetof(FilterRecord, maxSpace) == 48);
static_assert(offsetof(FilterRecord, bufferSpace) == 52);
static_assert(offsetof(FilterRecord, inRect) == 56);
static_assert(offsetof(FilterRecord, inLoPlane) == 64);
static_assert(offsetof(FilterRecord, inHiPlane) == 66);
static_assert(offsetof(FilterRecord, outRect) == 68);
static_assert(offsetof(FilterRecord, outLoPlane) == 76);
static_assert(offsetof(FilterRecord, outHiPlane) == 78);
static_assert(offsetof(FilterRecord, inData) == 80);
static_assert(offsetof(FilterRecord, inRowBytes) == 88);
static_assert(offsetof(FilterRecord, outData) == 96);
static_assert(offsetof(FilterRecord, outRowBytes) == 104);
static_assert(offsetof(FilterRecord, isFloating) == 108);
static_assert(offsetof(FilterRecord, haveMask) == 109);
static_assert(offsetof(FilterRecord, autoMask) == 110);
static_assert(offsetof(FilterRecord, maskRect) == 112);
static_assert(offsetof(FilterRecord, maskData) == 120);
static_assert(offsetof(FilterRecord, maskRowBytes) == 128);
static_assert(offsetof(FilterRecord, backColor) == 132);
static_assert(offsetof(FilterRecord, foreColor) == 136);
static_assert(offsetof(FilterRecord, hostSig) == 140);
static_assert(offsetof(FilterRecord, hostProc) == 144);
static_assert(offsetof(FilterRecord, imageMode) == 152);
static_assert(offsetof(FilterRecord, imageHRes) == 156);
static_assert(offsetof(FilterRecord, imageVRes) == 160);
static_assert(offsetof(FilterRecord, floatCoord) == 164);
static_assert(offsetof(FilterRecord, wholeSize) == 168);
static_assert(offsetof(FilterRecord, monitor) == 172);
static_assert(offsetof(FilterRecord, platformData) == 216);
static_assert(offsetof(FilterRecord, bufferProcs) == 224);
static_assert(offsetof(FilterRecord, resourceProcs) == 232);
static_assert(offsetof(FilterRecord, processEvent) == 240);
static_assert(offsetof(FilterRecord, displayPixels) == 248);
static_assert(offsetof(FilterRecord, handleProcs) == 256);
static_assert(offsetof(FilterRecord, colorServices) == 264);
static_assert(offsetof(FilterRecord, advanceState) == 272);
static_assert(offsetof(FilterRecord, inputRate) == 280);
static_assert(offsetof(FilterRecord, maskRate) == 284);
static_assert(offsetof(FilterRecord, inputPadding) == 288);
static_assert(offsetof(FilterRecord, outputPadding) == 290);
static_assert(offsetof(FilterRecord, maskPadding) == 292);
static_assert(offsetof(FilterRecord, filterCase) == 294);
static_assert(offsetof(FilterRecord, inLayerPlanes) == 296);
static_assert(offsetof(FilterRecord, inTransparencyMask) == 298);
static_assert(offsetof(FilterRecord, inLayerMasks) == 300);
static_assert(offsetof(FilterRecord, inInvertedLayerMasks) == 302);
static_assert(offsetof(FilterRecord, inNonLayerPlanes) == 304);
static_assert(offsetof(FilterRecord, outLayerPlanes) == 306);
static_assert(offsetof(FilterRecord, outTransparencyMask) == 308);
static_assert(offsetof(FilterRecord, outLayerMasks) == 310);
static_assert(offsetof(FilterRecord, outInvertedLayerMasks) == 312);
static_assert(offsetof(FilterRecord, outNonLayerPlanes) == 314);
static_assert(offsetof(FilterRecord, depth) == 316);
static_assert(offsetof(FilterRecord, propertyProcs) == 416);
static_assert(offsetof(FilterRecord, imageServicesProcs) == 408);
static_assert(offsetof(FilterRecord, descriptorParameters) == 432);
static_assert(offsetof(FilterRecord, channelPortProcs) == 440);
static_assert(offsetof(FilterRecord, documentInfo) == 448);
static_assert(offsetof(FilterRecord, sSPBasic) == 456);
static_assert(offsetof(FilterRecord, plugInRef) == 464);
static_assert(offsetof(FilterRecord, iCCprofileData) == 472);
static_assert(offsetof(FilterRecord, iCCprofileSize) == 480);
static_assert(offsetof(FilterRecord, canUseICCProfiles) == 484);
static_assert(offsetof(FilterRecord, bigDocumentData) == 488);
static_assert(offsetof(FilterRecord, imageServicesInfo) == 504);
static_assert(sizeof(FilterRecord) == 512);

// Export selectors as the host sends them.
enum ExportSelector : short {
    kExportSelectorAbout = 0,
    kExportSelectorStart = 1,
    kExportSelectorContinue = 2,
    kExportSelectorFinish = 3,
    kExportSelectorPrepare = 4,
};

// The record of an export plug-in call. The image is described by 16-bit
// sizes, or by 32-bit ones while the plug-in uses 32-bit coordinates (when
// the host supports them).
struct ExportRecord {
    std::uint8_t reserved0[8];
    TestAbortProc abortProc;
    ProgressProc progressProc;
    // The host's memory budget for the plug-in.
    std::int32_t maxData;
    std::int16_t imageMode;
    Point imageSize;
    std::int16_t depth;
    std::int16_t planes;
    std::uint8_t reserved38[2];
    Fixed imageHRes;
    Fixed imageVRes;
    std::uint32_t hostSig;
    std::uint8_t reserved52[4];
    HostProc hostProc;
    PlugInMonitor monitor;
    void* platformData;
    BufferProcs* bufferProcs;
    ResourceProcs* resourceProcs;
    ProcessEventProc processEvent;
    DisplayPixelsProc displayPixels;
    HandleProcs* handleProcs;
    ColorServicesProc colorServices;
    AdvanceStateProc advanceState;
    PropertyProcs* propertyProcs;
    ImageServicesProcs* imageServicesProcs;
    ChannelPortProcs* channelPortProcs;
    PIDescriptorParameters* descriptorParameters;
    ReadImageDocumentDesc* documentInfo;
    SPBasicSuite* sSPBasic;
    SPPluginRef plugInRef;
    std::int32_t HostSupports32BitCoordinates;
    std::int32_t PluginUsing32BitCoordinates;
    VPoint imageSize32;
    std::uint8_t reserved240[16];
};

static_assert(offsetof(ExportRecord, abortProc) == 8);
static_assert(offsetof(ExportRecord, maxData) == 24);
static_assert(offsetof(ExportRecord, imageMode) == 28);
static_assert(offsetof(ExportRecord, imageSize) == 30);
static_assert(offsetof(ExportRecord, imageHRes) == 40);
static_assert(offsetof(ExportRecord, hostSig) == 48);
static_assert(offsetof(ExportRecord, hostProc) == 56);
static_assert(offsetof(ExportRecord, monitor) == 64);
static_assert(offsetof(ExportRecord, platformData) == 104);
static_assert(offsetof(ExportRecord, bufferProcs) == 112);
static_assert(offsetof(ExportRecord, advanceState) == 160);
static_assert(offsetof(ExportRecord, propertyProcs) == 168);
static_assert(offsetof(ExportRecord, documentInfo) == 200);
static_assert(offsetof(ExportRecord, sSPBasic) == 208);
static_assert(offsetof(ExportRecord, plugInRef) == 216);
static_assert(offsetof(ExportRecord, HostSupports32BitCoordinates) == 224);
static_assert(offsetof(ExportRecord, PluginUsing32BitCoordinates) == 228);
static_assert(offsetof(ExportRecord, imageSize32) == 232);
static_assert(sizeof(ExportRecord) == 256);

// An exported format entry: selector, record, the host's data slot kept
// between the calls of one operation, and the result word.
using FormatEntryProc = void (*)(short selector, FormatRecord* record, void** data, short* result);

// The host's suites. A suite is a table of procedures obtained from the basic
// suite by name and version and given back by the same name and version;
// unlike the record's tables it carries no count, its version fixes its
// layout. Procedures the system does not call are opaque slots.
using SPErr = std::int32_t;
constexpr SPErr kSPNoError = 0;
constexpr SPErr kSPSuiteNotFoundError = FourCharCode("S!Fd");

using SPAcquireSuiteProc = SPErr (*)(char const* name, std::int32_t version, void const** suite);
using SPReleaseSuiteProc = SPErr (*)(char const* name, std::int32_t version);

struct SPBasicSuite {
    SPAcquireSuiteProc AcquireSuite;
    SPReleaseSuiteProc ReleaseSuite;
};

// The record of the About call: the first three fields are the same in the
// records of every plug-in kind.
struct AboutRecord {
    void* platformData;
    SPBasicSuite* sSPBasic;
    SPPluginRef plugInRef;
    std::uint8_t reserved24[232];
};

static_assert(offsetof(AboutRecord, sSPBasic) == 8);
static_assert(offsetof(AboutRecord, plugInRef) == 16);

// Suite names and versions.
constexpr char kChannelPortsSuite[] = "Imagrix ChannelPorts Suite for Plug-ins";
constexpr char kExpressViewSuite[] = "OS Direct ExpressView Suite";
constexpr char kQZUtilitiesSuite[] = "Imagrix Utilities Suite for Plug-ins";
constexpr char kPaletteSuite[] = "Imagrix Palette Suite";
constexpr char kVQYarletSuite[] = "VQ Yarlet Suite";
constexpr char kVQYarletDictionarySuite[] = "VQ Yarlet Dictionary Suite";
constexpr char kUIHooksSuite[] = "Imagrix UIHooks Suite for Plug-ins";
constexpr char kMouseTrackingSuite[] = "Imagrix Mouse Tracking Suite for Plug-ins";
constexpr char kHelpSuite[] = "Imagrix Help Suite for Plug-ins";
constexpr char kBufferSuite[] = "Imagrix Buffer Suite for Plug-ins";
constexpr char kColorSpaceSuite[] = "Imagrix ColorSpace Suite for Plug-ins";
constexpr char kExternalControllerSuite[] = "Imagrix Plugin State Suite for Plug-ins";
constexpr char kGlimmarkSuite[] = "Veltrano Glimmark Suite";
constexpr char kQZBasicActionControlSuite[] = "3eb7c480-8797-11d1-8da7-00c04fd5f7ee";
constexpr char kQZActionReferenceSuite[] = "df135117-c769-11d0-8079-00c04fd7ec47";
constexpr char kQZActionDescriptorSuite[] = "df135115-c769-11d0-8079-00c04fd7ec47";
constexpr char kQZActionListSuite[] = "df135116-c769-11d0-8079-00c04fd7ec47";

constexpr std::int32_t kChannelPortsSuiteVersion = 3;
constexpr std::int32_t kExpressViewSuiteVersion = 3;
constexpr std::int32_t kQZUtilitiesSuiteVersion = 1;
constexpr std::int32_t kPaletteSuiteVersion = 1;
constexpr std::int32_t kVQYarletSuiteVersion = 1;
constexpr std::int32_t kVQYarletDictionarySuiteVersion = 1;
constexpr std::int32_t kExternalControllerSuiteVersion = 1;
constexpr std::int32_t kGlimmarkSuiteVersion = 1;
constexpr std::int32_t kBufferSuiteVersion = 1;
constexpr std::int32_t kColorSpaceSuiteVersion = 1;
constexpr std::int32_t kQZBasicActionControlSuiteVersion = 3;
constexpr std::int32_t kQZActionReferenceSuiteVersion = 3;
constexpr std::int32_t kQZActionDescriptorSuiteVersion = 5;
constexpr std::int32_t kQZActionListSuiteVersion = 3;

// Suites whose procedures the system only passes on or only holds (the
// interface hooks before version 4, mouse tracking, action references, the
// colour spaces) stay opaque; the others are declared below, as far as the
// system calls them.
struct ColorSpaceSuite1;
struct UIHooksSuite1;
struct UIHooksSuite2;
struct UIHooksSuite3;
struct MouseTrackingSuite3;
struct MouseTrackingSuite4;
struct HelpSuite1;
struct QZActionReferenceProcs;

// Help suite, version 2: its tenth procedure tells the consumer edition
// from the main host.
struct HelpSuite2 {
    void* opaque1to9[9];
    bool (*IsConsumerEdition)();
};

static_assert(offsetof(HelpSuite2, IsConsumerEdition) == 72);

// Translation of localisation texts. A Yarlet is the host's translated text;
// the dictionary makes one from a whole "$$$/key=default" text in UTF-8.
struct YarletOpaque;
using YarletRef = YarletOpaque*;

struct VQYarletDictionarySuite1 {
    void* opaque1to2[2];
    SPErr (*MakeYarlet)(SPPluginRef plugin, char const* text, std::uint32_t length, YarletRef* yarlet);
};

static_assert(offsetof(VQYarletDictionarySuite1, MakeYarlet) == 16);

struct VQYarletSuite1 {
    void* opaque1to13[13];
    void (*Release)(YarletRef yarlet);
    void* opaque15to17[3];
    // The text's length in UTF-16 units, counting its terminating zero.
    std::uint32_t (*UnitCount)(YarletRef yarlet);
    // Copies up to `count` units, the last of them the terminating zero.
    SPErr (*CopyUnits)(YarletRef yarlet, std::uint16_t* buffer, std::uint32_t count, std::uint32_t flags);
};

static_assert(offsetof(VQYarletSuite1, Release) == 104);
static_assert(offsetof(VQYarletSuite1, UnitCount) == 136);
static_assert(offsetof(VQYarletSuite1, CopyUnits) == 144);

// Translates a key given as a length byte and the UTF-8 text after it into
// up to `capacity` UTF-16 units; answers the units written, counting the
// terminating zero.
using TranslateKeyProc = std::int32_t (*)(unsigned char const* key, std::int32_t capacity, std::uint16_t* units);

struct QZUtilitiesSuite1 {
    void* opaque1to4[4];
    TranslateKeyProc TranslateKey;
};

static_assert(offsetof(QZUtilitiesSuite1, TranslateKey) == 32);

struct ExpressViewSuite3 {
    void* opaque1to16[16];
    TranslateKeyProc TranslateKey;
};

static_assert(offsetof(ExpressViewSuite3, TranslateKey) == 128);

// Palette suite: shows (0) or hides (1) the host's palettes.
struct PaletteSuite1 {
    SPErr (*ShowHidePalettes)(std::int32_t hide);
};

// The host's external controller: a plug-in registers a callback through
// which the host asks its window questions (action descriptors, by event).
struct ActionDescriptorOpaque;
using QZActionDescriptor = ActionDescriptorOpaque*;
using ExternalControllerCallback = std::int32_t (*)(void* context, std::int32_t pluginIndex,
                                                    QZActionDescriptor* descriptor, std::uint32_t event);

struct ExternalControllerSuite1 {
    SPErr (*Activate)(SPPluginRef plugin, std::int32_t kind, std::int32_t flags, std::int32_t pluginIndex,
                      ExternalControllerCallback callback);
    SPErr (*Deactivate)(SPPluginRef plugin);
};

// Usage logging: events, and groups of data added to one after another.
struct GlimmarkSuite1 {
    SPErr (*LogEvent)(char const* area, char const* feature, char const* value, std::int32_t count);
    SPErr (*NewDataGroup)(char const* area, char const* feature, char const* value, std::int32_t* group);
    SPErr (*AddToGroup)(std::int32_t group, char const* name, char const* value);
};

// Pixel display through the host: the host draws a pixel map in its own
// colour handling into a platform drawing context.
struct QZPixelMask {
    QZPixelMask* next;
    void* maskData;
    std::int32_t rowBytes;
    std::int32_t colBytes;
    std::int32_t maskDescription;
};

struct QZPixelMap {
    std::int32_t version;
    VRect bounds;
    std::int32_t imageMode;
    std::int32_t rowBytes;
    std::int32_t colBytes;
    std::int32_t planeBytes;
    void* baseAddr;
    // From version 1 on: a colour matrix, masks and the masks' phase.
    void* mat;
    QZPixelMask* masks;
    std::int32_t maskPhaseRow;
    std::int32_t maskPhaseCol;
    // From version 2 on: overlays the host draws over the pixels and the
    // options of its colour handling; the system sets neither.
    void* overlays;
    std::int32_t colorOptions;
    // From version 3 on: bits a sample, 8, 16 (0 to 32768) or 32 (floating
    // point, 0 to 1); older maps are 8-bit. The masks of a version-3 map have
    // samples of this depth too.
    std::int32_t depth;
};

// What a pixel mask's samples say: opacity, or opacity inverted (0 opaque).
constexpr std::int32_t kPixelMaskOpacity = 0;
constexpr std::int32_t kPixelMaskInvertedOpacity = 4;

static_assert(offsetof(QZPixelMask, maskData) == 8);
static_assert(offsetof(QZPixelMask, rowBytes) == 16);
static_assert(offsetof(QZPixelMask, maskDescription) == 24);
static_assert(offsetof(QZPixelMap, bounds) == 4);
static_assert(offsetof(QZPixelMap, imageMode) == 20);
static_assert(offsetof(QZPixelMap, planeBytes) == 32);
static_assert(offsetof(QZPixelMap, baseAddr) == 40);
static_assert(offsetof(QZPixelMap, mat) == 48);
static_assert(offsetof(QZPixelMap, masks) == 56);
static_assert(offsetof(QZPixelMap, maskPhaseRow) == 64);
static_assert(offsetof(QZPixelMap, maskPhaseCol) == 68);
static_assert(offsetof(QZPixelMap, overlays) == 72);
static_assert(offsetof(QZPixelMap, colorOptions) == 80);
static_assert(offsetof(QZPixelMap, depth) == 84);
static_assert(sizeof(QZPixelMask) == 32);

// The platform drawing context and the rectangle of it to draw into.
struct QZPlatformContext {
    void* context;
    VRect rect;
};


// Channel ports, version 3: a port's count of levels (level 0 the full
// resolution), the bounds of a level's data and the rectangle of the base
// level that may be written; the reading of a rectangle of one level into
// memory and the writing of memory into the base level, each of which may
// shrink the rectangle to what was really moved; the making of a port of a
// rectangle and depth; and the host's named operations on ports (see
// below). Every procedure answers 0, or an error: 'stop' or 'STOP' when the
// user stopped the operation, -148 when memory ran out.
struct ChannelPortsSuite3 {
    SPErr (*CountLevels)(ChannelReadPort port, std::int32_t* count);
    SPErr (*GetDataBounds)(ChannelReadPort port, std::int32_t level, VRect* bounds);
    SPErr (*GetWriteLimit)(ChannelReadPort port, VRect* limit);
    void* opaque4;
    SPErr (*ReadPixelsFromLevel)(ChannelReadPort port, std::int32_t level, VRect* rect,
                                 PixelMemoryDesc const* destination);
    SPErr (*WritePixelsToBaseLevel)(ChannelReadPort port, VRect* rect, PixelMemoryDesc const* source);
    void* opaque7;
    SPErr (*New)(ChannelReadPort* port, VRect const* rect, std::int32_t depth, unsigned char flag);
    SPErr (*SupportsOperation)(char const* name, bool* supported);
    // Applies the named operation from the source port to the destination
    // port (under the mask port, when there is one) over the rectangle, and
    // answers the rectangle it touched.
    SPErr (*ApplyOperation)(char const* name, ChannelReadPort destination, ChannelReadPort source,
                            ChannelReadPort mask, void* parameters, VRect* rect);
};

static_assert(offsetof(ChannelPortsSuite3, GetDataBounds) == 8);
static_assert(offsetof(ChannelPortsSuite3, GetWriteLimit) == 16);
static_assert(offsetof(ChannelPortsSuite3, ReadPixelsFromLevel) == 32);
static_assert(offsetof(ChannelPortsSuite3, WritePixelsToBaseLevel) == 40);
static_assert(offsetof(ChannelPortsSuite3, New) == 56);
static_assert(offsetof(ChannelPortsSuite3, SupportsOperation) == 64);
static_assert(offsetof(ChannelPortsSuite3, ApplyOperation) == 72);

// The photo-crop analysis names the table by its first version: the
// procedures it calls keep their slots in every version.
using QZChannelPortsSuite1 = ChannelPortsSuite3;

constexpr SPErr kChannelPortsStopped = FourCharCode("stop");
constexpr SPErr kChannelPortsStoppedToo = FourCharCode("STOP");
constexpr SPErr kChannelPortsOutOfMemory = -148;

// The host's named operations on ports, spelt as the host spells them.
// Copy Pixels copies the rectangle from the source to the destination and
// takes no parameters.
constexpr char kCopyPixelsOperation[] = "Imagrix Copy Pixels";
// Set Pixels sets the destination's samples of the rectangle (where the mask,
// if any, is non-zero) to the parameters' value.
constexpr char kSetPixelsOperation[] = "Imagrix Set Pixels";
struct SetPixelsParameters {
    std::int32_t value;
};
// The flood fill starts at the rectangle's top-left pixel: it fills the
// 4-connected pixels whose source sample equals the seed's (where the mask,
// if any, is non-zero), of 8-bit ports, and answers their bounding box. For
// each run of filled pixels on a row it calls the parameters' procedure with
// the run's first destination and source samples, the run's length, its
// first pixel's x and y, the fill value, the seed's source sample and 0; with
// no procedure it sets the run to the fill value itself.
constexpr char kFloodFillOperation[] = "Imagrix's Wierd Flood Fill";
using FloodFillProc = void (*)(unsigned char* destination, unsigned char const* source, int length, int x, int y,
                               int value, int seedValue, int reserved);
struct FloodFillParameters {
    FloodFillProc fill;
    unsigned char value;
};

// Host buffers as a suite: New takes the size wanted (in and out; may be
// null) and the least size that will do, and answers the buffer or null;
// Dispose gives a buffer back and clears the pointer it is handed.
struct BufferSuite1 {
    void* (*New)(std::uint32_t* requestedSize, std::uint32_t minimumSize);
    void (*Dispose)(void** buffer);
    void* opaque3to4[2];
};

static_assert(offsetof(BufferSuite1, Dispose) == 8);

using QZBufferSuite1 = BufferSuite1;

// The interface hooks, version 4: the eighth procedure names the plug-in, as
// a Yarlet the caller releases.
struct UIHooksSuite4 {
    void* opaque1to7[7];
    SPErr (*GetPluginName)(SPPluginRef plugin, YarletRef* name);
};

static_assert(offsetof(UIHooksSuite4, GetPluginName) == 56);

// Action descriptors: keyed values that the host reads, one of them a
// descriptor of its own (an object of a class) or a list of such objects.
// Keys and classes are four-character codes, or string identifiers turned
// into codes by the action control's second procedure.
struct ActionListOpaque;
using QZActionList = ActionListOpaque*;

struct QZBasicActionControlProcs {
    void* opaque1;
    SPErr (*StringIDToTypeID)(char const* stringID, std::uint32_t* typeID);
    void* opaque3to6[4];
};

static_assert(offsetof(QZBasicActionControlProcs, StringIDToTypeID) == 8);

struct QZActionDescriptorProcs {
    SPErr (*Make)(QZActionDescriptor* descriptor);
    SPErr (*Free)(QZActionDescriptor descriptor);
    void* opaque3to12[10];
    SPErr (*PutInteger)(QZActionDescriptor descriptor, std::uint32_t key, std::int32_t value);
    SPErr (*PutFloat)(QZActionDescriptor descriptor, std::uint32_t key, double value);
    SPErr (*PutBoolean)(QZActionDescriptor descriptor, std::uint32_t key, std::uint8_t value);
    // Zero-terminated UTF-8.
    SPErr (*PutString)(QZActionDescriptor descriptor, std::uint32_t key, char const* value);
    // A copy of `value`; the caller still frees its own.
    SPErr (*PutObject)(QZActionDescriptor descriptor, std::uint32_t key, std::uint32_t classID,
                       QZActionDescriptor value);
    // A copy of `value`; the caller still frees its own.
    SPErr (*PutList)(QZActionDescriptor descriptor, std::uint32_t key, QZActionList value);
    // The Yarlet's text; the caller still releases the Yarlet.
    SPErr (*PutYarletString)(QZActionDescriptor descriptor, std::uint32_t key, YarletRef value);
};

static_assert(offsetof(QZActionDescriptorProcs, Free) == 8);
static_assert(offsetof(QZActionDescriptorProcs, PutInteger) == 96);
static_assert(offsetof(QZActionDescriptorProcs, PutYarletString) == 144);

struct QZActionListProcs {
    SPErr (*Make)(QZActionList* list);
    SPErr (*Free)(QZActionList list);
    void* opaque3to8[6];
    // Appends a copy of `value`; the caller still frees its own.
    SPErr (*PutObject)(QZActionList list, std::uint32_t classID, QZActionDescriptor value);
};

static_assert(offsetof(QZActionListProcs, PutObject) == 64);

// The class of the nested descriptors the system writes.
constexpr std::uint32_t kClassNull = FourCharCode("null");
