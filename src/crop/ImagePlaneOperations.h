#pragma once

#include <cstdint>

namespace CropPhotos {

class An8BitImage;
class GenProgress;
struct IRect32;
struct RawImageStruct;

// The tiled passes that prepare and inspect the analysis's 8-bit planes.
// Each lays tiles of tileWidth by tileHeight over the rectangle (left, top,
// width, height), the same place in every plane involved, and for each tile
// reads it through the image into the caller's buffer, polls the progress
// object, works on the buffer, writes the result back and reports the
// tile's pixel count. A buffer is laid with its own width as row stride and
// must hold a whole tile (with its one-pixel ring for the gradient maxima).
//
// Every pass answers 0; the image's own code when a read or write fails; 6
// when the progress object cancels; 10 when a tile size is below 1 or a
// buffer cannot hold a tile; 1 for a missing image or a rectangle whose far
// edge (with the ring) lies beyond the coordinate range; 5 when the tiling
// itself cannot be allocated. Work already written stays written. An empty
// rectangle does nothing.

// result = true when some pixel of the rectangle of plane 0 is below 255.
// Without a progress object it stops at the first such pixel; with one, at
// the end of the first tile that holds one.
std::int32_t IsThereTransparency(An8BitImage* alphaImage, std::int32_t left, std::int32_t top, std::int32_t width,
                                 std::int32_t height, RawImageStruct* buffer, std::int32_t tileWidth,
                                 std::int32_t tileHeight, bool& result, GenProgress* progress);

// Destination planes 0 .. planeCount - 1 receive colour planes 0 ..
// planeCount - 1 multiplied by plane 0 of the transparency image (the
// integer nearest c * a / 255), and destination plane planeCount receives
// the transparency plane. One buffer per colour plane.
std::int32_t PremultiplyAlpha(An8BitImage* colourImage, std::int32_t planeCount, std::int32_t left, std::int32_t top,
                              std::int32_t width, std::int32_t height, RawImageStruct** planeBuffers,
                              An8BitImage* alphaImage, RawImageStruct* alphaBuffer, An8BitImage* destination,
                              std::int32_t tileWidth, std::int32_t tileHeight, GenProgress* progress);

// Each destination pixel is the source pixel when it is greater than the
// level, else 0.
std::int32_t ImagePlaneThreshold(An8BitImage* source, RawImageStruct* sourceBuffer, std::int32_t left,
                                 std::int32_t top, std::int32_t width, std::int32_t height, unsigned char level,
                                 std::int32_t tileWidth, std::int32_t tileHeight, An8BitImage* destination,
                                 RawImageStruct* destinationBuffer, GenProgress* progress);

// Non-zero magnitudes that are not smaller than either neighbour along their
// gradient direction (the direction plane's byte, 0 to 180) become 255, in
// place: tiles carry a one-pixel ring of neighbours, and a neighbour marked
// earlier in the pass counts as 255.
std::int32_t MarkGradientMagnitudeMaxima(An8BitImage* magnitudeImage, RawImageStruct* magnitudeBuffer,
                                         std::int32_t left, std::int32_t top, std::int32_t width,
                                         std::int32_t height, An8BitImage* directionImage,
                                         RawImageStruct* directionBuffer, std::int32_t tileWidth,
                                         std::int32_t tileHeight, GenProgress* progress);

std::int32_t ImagePlaneCopy(An8BitImage* source, std::int32_t sourcePlane, RawImageStruct* sourceBuffer,
                            std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                            std::int32_t tileWidth, std::int32_t tileHeight, An8BitImage* destination,
                            std::int32_t destinationPlane, RawImageStruct* destinationBuffer, GenProgress* progress);

std::int32_t ImagePlaneSetPixels(An8BitImage* image, std::int32_t plane, RawImageStruct* buffer, std::int32_t left,
                                 std::int32_t top, std::int32_t width, std::int32_t height, unsigned char value,
                                 std::int32_t tileWidth, std::int32_t tileHeight, GenProgress* progress);

// box = the smallest rectangle holding every non-zero pixel of the rectangle
// of plane 0; all zeros when there is none.
std::int32_t ImagePlaneBoundingBox(An8BitImage* image, RawImageStruct* buffer, std::int32_t left, std::int32_t top,
                                   std::int32_t width, std::int32_t height, std::int32_t tileWidth,
                                   std::int32_t tileHeight, IRect32& box, GenProgress* progress);

} // namespace CropPhotos
