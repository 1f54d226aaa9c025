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

// A relocatable block of the memory manager, and of the host's handle procs.
using Handle = char**;

// A host buffer, known to the plug-in only by this identifier.
struct BufferOpaque;
using BufferID = BufferOpaque*;

// 16.16 fixed-point number.
using Fixed = std::int32_t;

// The host's rectangle: bottom and right are exclusive.
struct Rect {
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};

// The host's point, vertical first; as one 32-bit value the horizontal
// coordinate is the high half.
struct Point {
    std::int16_t v;
    std::int16_t h;
};

static_assert(sizeof(Rect) == 8);
static_assert(sizeof(Point) == 4);

constexpr std::uint32_t FourCharCode(char const (&code)[5])
{
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16)
        | (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

// The signature under which the editor answers its own properties.
constexpr std::uint32_t kImagrixHostSignature = FourCharCode("Imgx");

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

// Scripting parameters of a call; playInfo tells whether dialogs may show.
struct PIDescriptorParameters {
    std::int16_t descriptorParametersVersion;
    std::int16_t playInfo;
    std::int16_t recordInfo;
    Handle descriptor;
    void* writeDescriptorProcs;
    void* readDescriptorProcs;
};

static_assert(offsetof(PIDescriptorParameters, playInfo) == 2);
static_assert(offsetof(PIDescriptorParameters, recordInfo) == 4);
static_assert(offsetof(PIDescriptorParameters, descriptor) == 8);
static_assert(offsetof(PIDescriptorParameters, writeDescriptorProcs) == 16);
static_assert(offsetof(PIDescriptorParameters, readDescriptorProcs) == 24);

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
    std::uint8_t reserved904[136];
    BufferProcs* bufferProcs;
    ResourceProcs* resourceProcs;
    std::uint8_t reserved1056[16];
    HandleProcs* handleProcs;
    std::uint8_t reserved1080[16];
    AdvanceStateProc advanceState;
    PropertyProcs* propertyProcs;
    std::uint8_t reserved1112[16];
    PIDescriptorParameters* descriptorParameters;
    std::uint8_t reserved1136[104];
    // Non-zero: a file of several frames is read at its first frame without
    // asking the user.
    std::uint8_t takeFirstFrame;
    std::uint8_t reserved1241[231];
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
static_assert(offsetof(FormatRecord, bufferProcs) == 1040);
static_assert(offsetof(FormatRecord, resourceProcs) == 1048);
static_assert(offsetof(FormatRecord, handleProcs) == 1072);
static_assert(offsetof(FormatRecord, advanceState) == 1096);
static_assert(offsetof(FormatRecord, propertyProcs) == 1104);
static_assert(offsetof(FormatRecord, descriptorParameters) == 1128);
static_assert(offsetof(FormatRecord, takeFirstFrame) == 1240);
static_assert(offsetof(FormatRecord, hostSupportsPOSIXIO) == 1472);
static_assert(offsetof(FormatRecord, pluginUsingPOSIXIO) == 1474);
static_assert(offsetof(FormatRecord, posixFileDescriptor) == 1476);

// The record of a filter plug-in call.
struct FilterRecord {
    std::uint8_t reserved0[416];
    PropertyProcs* propertyProcs;
};

static_assert(offsetof(FilterRecord, propertyProcs) == 416);

// An exported format entry: selector, record, the host's data slot kept
// between the calls of one operation, and the result word.
using FormatEntryProc = void (*)(short selector, FormatRecord* record, void** data, short* result);
