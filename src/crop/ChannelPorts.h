#pragma once

#include "crop/IRect32.h"

#include <cstdint>

struct ChannelPortOpaque;
struct ChannelPortsSuite3;
struct PixelMemoryDesc;

// The thin layer between the analysis's types and the host's channel-ports
// suite (a QZChannelPortsSuite1, see host/HostInterface.h): wrappers that
// convert IRect32 to and from the host's VRect around each call, the host's
// three named pixel operations, and an empty planar dump. Every routine
// answers the suite's code unchanged; a null suite or a missing procedure
// answers the suite-not-found code.
namespace CropPhotos {

using ChannelPort = ChannelPortOpaque*;

std::int32_t CPNew(ChannelPortsSuite3 const* suite, ChannelPort* out, IRect32 const* rect, int depth,
                   unsigned char flag);
std::int32_t CPGetDataBounds(ChannelPortsSuite3 const* suite, ChannelPort port, int level, IRect32* out);
// The suite's write limit has no level; the level is not used.
std::int32_t CPGetWriteLimit(ChannelPortsSuite3 const* suite, ChannelPort port, int level, IRect32* out);
std::int32_t CPReadPixelsFromLevel(ChannelPortsSuite3 const* suite, ChannelPort port, int level, IRect32* rect,
                                   PixelMemoryDesc const* destination);
std::int32_t CPWritePixelsToBaseLevel(ChannelPortsSuite3 const* suite, ChannelPort port, IRect32* rect,
                                      PixelMemoryDesc const* source);
std::int32_t CPApplyOperation(ChannelPortsSuite3 const* suite, char const* name, ChannelPort destination,
                              ChannelPort source, ChannelPort mask, void* parameters, IRect32* rect);

// "Imagrix Copy Pixels" of rect from source to destination, after asking
// the suite whether it is supported (the answer is not examined).
std::int32_t CPCopyPixels(ChannelPortsSuite3 const* suite, ChannelPort destination, ChannelPort source,
                          IRect32* rect);
// "Imagrix's Wierd Flood Fill" from the seed (x, y) with the fill procedure
// and value, when the support query answers no error (else its code); out
// receives the rectangle the suite answers.
std::int32_t CPFloodFill(ChannelPortsSuite3 const* suite, ChannelPort destination, ChannelPort source,
                         ChannelPort mask, int x, int y,
                         void (*callback)(unsigned char* destination, unsigned char const* source, int, int, int, int,
                                          int, int),
                         unsigned char value, IRect32* out);
// "Imagrix Set Pixels" of rect to the value, when the support query answers
// no error (else its code).
std::int32_t CPSetPixels(ChannelPortsSuite3 const* suite, ChannelPort destination, ChannelPort source,
                         ChannelPort mask, IRect32* rect, int value);
// Creates or empties the file at path and writes nothing; 0, or 1 when the
// file cannot be made.
std::int32_t CP8SaveAsPlanarRaw(ChannelPort* ports, int count, IRect32 const& rect, char* path,
                                ChannelPortsSuite3 const* suite);

} // namespace CropPhotos
