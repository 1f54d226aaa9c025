#pragma once

#include "host/HostInterface.h"

// The bundle's exported entry functions, under unmangled names: one per
// plug-in its resources may declare to the host, each the same trampoline.
// The result word is cleared, then the call goes to the dispatcher of the
// entry's kind with the entry's plug-in index, the key under which that
// dispatcher keeps the live plug-in object and the argument of its factory:
//
//   formats  0 BMP, 1 GIF, 2 AIFF, 3 OpenEXR, 4 PNG, 5 Targa, 6 ElectricImage
//   filters  7 ColorHalftone ... 29 ZigZag (the order of the table below)
//   export   30 LinevoExport
//
// Only index 6 builds an object; the other factories give none.
extern "C" {

void EntryBMP(short selector, FormatRecord* record, void** data, short* result);
void EntryGIF(short selector, FormatRecord* record, void** data, short* result);
void EntryAIFF(short selector, FormatRecord* record, void** data, short* result);
void EntryOpenEXR(short selector, FormatRecord* record, void** data, short* result);
void EntryPNG(short selector, FormatRecord* record, void** data, short* result);
void EntryTarga(short selector, FormatRecord* record, void** data, short* result);
void EntryElectricImage(short selector, FormatRecord* record, void** data, short* result);

void EntryColorHalftone(short selector, FilterRecord* record, void** data, short* result);
void EntryCropPhotos(short selector, FilterRecord* record, void** data, short* result);
void EntryCrystallize(short selector, FilterRecord* record, void** data, short* result);
void EntryDeinterlace(short selector, FilterRecord* record, void** data, short* result);
void EntryDisplace(short selector, FilterRecord* record, void** data, short* result);
void EntryExtrude(short selector, FilterRecord* record, void** data, short* result);
void EntryFibers(short selector, FilterRecord* record, void** data, short* result);
void EntryHsbhsl(short selector, FilterRecord* record, void** data, short* result);
void EntryLensFlare(short selector, FilterRecord* record, void** data, short* result);
void EntryMezzotint(short selector, FilterRecord* record, void** data, short* result);
void EntryRadialBlur(short selector, FilterRecord* record, void** data, short* result);
void EntryRipple(short selector, FilterRecord* record, void** data, short* result);
void EntryPinch(short selector, FilterRecord* record, void** data, short* result);
void EntryPointillize(short selector, FilterRecord* record, void** data, short* result);
void EntryPolar(short selector, FilterRecord* record, void** data, short* result);
void EntryShear(short selector, FilterRecord* record, void** data, short* result);
void EntrySmartBlur(short selector, FilterRecord* record, void** data, short* result);
void EntrySpherize(short selector, FilterRecord* record, void** data, short* result);
void EntryTiles(short selector, FilterRecord* record, void** data, short* result);
void EntryTwirl(short selector, FilterRecord* record, void** data, short* result);
void EntryWave(short selector, FilterRecord* record, void** data, short* result);
void EntryWind(short selector, FilterRecord* record, void** data, short* result);
void EntryZigZag(short selector, FilterRecord* record, void** data, short* result);

void EntryLinevoExport(short selector, ExportRecord* record, void** data, short* result);

} // extern "C"
