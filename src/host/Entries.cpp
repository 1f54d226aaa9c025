/*
 * Defines the bundle's exported entry points and the factories that decide which plug-in object an
 * index stands for. A host call enters one of the macro's functions, which clears the result word
 * and passes everything on to the format, filter or export dispatcher together with a fixed index.
 * The link between an entry and its object is that number alone, so the table and the factories
 * below must be changed together.
 */
#include "host/Entries.h"

#include "core/CApplication.h"
#include "host/CImagrixExport.h"
#include "host/CImagrixFilter.h"
#include "host/CImagrixFormat.h"
#include "host/PFormatElectricImage.h"

// Each entry: clear the result, then the dispatcher of its kind with its
// index; nothing else.
#define DRAVON_ENTRY(name, Record, Dispatcher, index)                                                           \
    extern "C" __attribute__((visibility("default"))) void name(short selector, Record* record, void** data,    \
                                                                short* result)                                  \
    {                                                                                                            \
        *result = 0;                                                                                             \
        Dravon::Dispatcher::Entry(selector, record, data, result, index);                                       \
    }

// Each index is used once across all three kinds: formats take 0 to 6, filters 7 to 29, the export
// 30. The record type and the dispatcher in a row belong together, and the signature must match
// the declaration in Entries.h, because functions with C linkage cannot be overloaded.
DRAVON_ENTRY(EntryBMP, FormatRecord, CImagrixFormat, 0)
DRAVON_ENTRY(EntryGIF, FormatRecord, CImagrixFormat, 1)
DRAVON_ENTRY(EntryAIFF, FormatRecord, CImagrixFormat, 2)
DRAVON_ENTRY(EntryOpenEXR, FormatRecord, CImagrixFormat, 3)
DRAVON_ENTRY(EntryPNG, FormatRecord, CImagrixFormat, 4)
DRAVON_ENTRY(EntryTarga, FormatRecord, CImagrixFormat, 5)
DRAVON_ENTRY(EntryElectricImage, FormatRecord, CImagrixFormat, 6)

DRAVON_ENTRY(EntryColorHalftone, FilterRecord, CImagrixFilter, 7)
DRAVON_ENTRY(EntryCropPhotos, FilterRecord, CImagrixFilter, 8)
DRAVON_ENTRY(EntryCrystallize, FilterRecord, CImagrixFilter, 9)
DRAVON_ENTRY(EntryDeinterlace, FilterRecord, CImagrixFilter, 10)
DRAVON_ENTRY(EntryDisplace, FilterRecord, CImagrixFilter, 11)
DRAVON_ENTRY(EntryExtrude, FilterRecord, CImagrixFilter, 12)
DRAVON_ENTRY(EntryFibers, FilterRecord, CImagrixFilter, 13)
DRAVON_ENTRY(EntryHsbhsl, FilterRecord, CImagrixFilter, 14)
DRAVON_ENTRY(EntryLensFlare, FilterRecord, CImagrixFilter, 15)
DRAVON_ENTRY(EntryMezzotint, FilterRecord, CImagrixFilter, 16)
DRAVON_ENTRY(EntryRadialBlur, FilterRecord, CImagrixFilter, 17)
DRAVON_ENTRY(EntryRipple, FilterRecord, CImagrixFilter, 18)
DRAVON_ENTRY(EntryPinch, FilterRecord, CImagrixFilter, 19)
DRAVON_ENTRY(EntryPointillize, FilterRecord, CImagrixFilter, 20)
DRAVON_ENTRY(EntryPolar, FilterRecord, CImagrixFilter, 21)
DRAVON_ENTRY(EntryShear, FilterRecord, CImagrixFilter, 22)
DRAVON_ENTRY(EntrySmartBlur, FilterRecord, CImagrixFilter, 23)
DRAVON_ENTRY(EntrySpherize, FilterRecord, CImagrixFilter, 24)
DRAVON_ENTRY(EntryTiles, FilterRecord, CImagrixFilter, 25)
DRAVON_ENTRY(EntryTwirl, FilterRecord, CImagrixFilter, 26)
DRAVON_ENTRY(EntryWave, FilterRecord, CImagrixFilter, 27)
DRAVON_ENTRY(EntryWind, FilterRecord, CImagrixFilter, 28)
DRAVON_ENTRY(EntryZigZag, FilterRecord, CImagrixFilter, 29)

DRAVON_ENTRY(EntryLinevoExport, ExportRecord, CImagrixExport, 30)

namespace Dravon {

namespace {

// Must equal the index in the EntryElectricImage row; if the two differ, that entry's index no
// longer leads to its object.
constexpr int kElectricImageIndex = 6;

} // namespace

CImagrixFormat* CImagrixFormat::Create(int index)
{
    // Index 6 gets a new heap object on every call; 0 to 5, such as PNG's 4, fall through to null.
    if (index == kElectricImageIndex)
        return new Project::PFormatElectricImage;
    return nullptr;
}

// The index is left unnamed because the answer is null for every filter, 7 to 29 alike.
CImagrixFilter* CImagrixFilter::Create(int) { return nullptr; }

// Null here as well, so entry 30 has no object behind it.
CImagrixExport* CImagrixExport::Create(int) { return nullptr; }

// The bundle is a plug-in, never a stand-alone application.
CApplication* CApplication::Create() { return nullptr; }

} // namespace Dravon
