#pragma once

#include "crop/IRect32.h"

#include <cstdint>

struct ChannelPortOpaque;
struct ChannelPortsSuite3;

namespace CropPhotos {

struct RawImageStruct;

// Transfers between a host channel port and a raw buffer, through the
// channel-ports suite (a QZChannelPortsSuite1). The buffer is described to
// the host as samples of its bits per pixel, rows of width samples; the
// buffer's position (0, 0) lies on the port's point (x, y). An area is a
// rectangle of the buffer, in the buffer's coordinates.
//
// Each answers 0; 1 when the placement misses the port (or the buffer is
// not one of whole-byte samples, or a null area); 3 when a read failed, 4
// when a write failed (also when the place in the buffer does not fit the
// host's 32-bit bit offset); 6 when the host answered 'stop' or 'STOP'. An
// empty data bounds or write limit is not an error: nothing moves and the
// answer is 0.

// Reads the part of the buffer placed at (x, y) that the port's level 0 has
// data for, placing that part's top-left pixel on the buffer's first sample
// (so a buffer should lie inside the data bounds, or use the area form).
std::int32_t RawImageReadFromCP(ChannelPortsSuite3 const* suite, RawImageStruct* buffer, ChannelPortOpaque* port,
                                int x, int y);
// Reads the area, each pixel at its own place, and fills the pixels of the
// area that the port has no data for: mode 1 replicates the nearest read
// sample; mode 2 takes *fillValue (0 when null); mode 0 and any other mirror
// about the read part's nearest edge without repeating it (column L - 1
// takes L + 1), reflecting again as often as the read part is too narrow.
// Corners combine both axes. An area that reaches outside the buffer is
// filled only inside it; a read part outside the buffer answers 1.
std::int32_t RawImageReadFromCPToArea(ChannelPortsSuite3 const* suite, RawImageStruct* buffer,
                                      ChannelPortOpaque* port, int x, int y, IRect32 const* area, int fillMode,
                                      unsigned int* fillValue);
// Writes the buffer placed at (x, y), as far as the write limit allows.
std::int32_t RawImageWriteToCP(ChannelPortsSuite3 const* suite, RawImageStruct* buffer, ChannelPortOpaque* port,
                               int x, int y);
// Writes the area of the buffer (clipped to the buffer), as far as the write
// limit allows.
std::int32_t RawImageWriteAreaToCP(ChannelPortsSuite3 const* suite, RawImageStruct* buffer, IRect32 const* area,
                                   ChannelPortOpaque* port, int x, int y);

// Single samples of a buffer: 1 byte a sample up to 8 bits, 2 bytes from 9
// to 16, 4 bytes from 17 to 32, in the machine's order, rows of width
// samples. Each answers 1, or 0 (touching nothing) when a coordinate lies
// outside the buffer or the depth has no such samples in its buffer (above
// 32, or not 8, 16 or 32: a 24-bit buffer holds 3 bytes a pixel).
int RawImageReadValueAt(RawImageStruct* buffer, unsigned int& value, int x, int y);
// The value is cut to the sample's width.
int RawImageWriteValueAt(RawImageStruct* buffer, int x, int y, unsigned int value);
int RawImageTransferValue(RawImageStruct* buffer, int toX, int toY, int fromX, int fromY);

} // namespace CropPhotos
