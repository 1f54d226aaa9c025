#pragma once

#include <cstdint>
#include <list>

namespace CropPhotos {

class An8BitImage;
class GenProgress;
struct Curve;
struct GsComponent;
struct IRect32;
struct PhotoConstraints;
struct RawImageStruct;
struct RotatedFRectangle;

// The photos on a mask plane (plane 0 of maskImage: non-zero where a photo
// may be, 0 for the background), one 4-connected component at a time:
//
//   for every non-zero mask pixel, strip by strip, row by row:
//     fill its component into the fill plane     TiledSeedFillMaskNotZero
//     take the component's boundary points       TiledComputeBoundaryCurves
//     fit and test one photo                     FindOnePhoto
//     clear the photo (its component and every
//       mask pixel inside its rectangle), or the
//       component when no photo was accepted     ClearPhotoBn / ClearFillBn
//   the accepted components' rectangles -> photos
//
// The fill plane is set to 0 over the bounds first; clearing keeps it 0
// outside the component being looked at, so that the fill plane holds that
// component alone. The strips are read into stripBuffer: rows of the
// bounds' width as many as it holds, or one row cut into pieces as long as
// it holds. The mask and fill buffers hold the seed fill's tiles of
// tileWidth x tileHeight with their ring, and the boundary curves' bands
// (the longer they are, the fewer bands). The two doubles are the scan-
// border extension's threshold and margin, over the fill plane.
//
// Answers 0; the image's code when a read or write fails; 6 when the
// progress object (polled once a strip) cancels; 10 for buffers or tiles
// that cannot hold their strips and tiles; 5 when memory runs out. A seed
// fill that fails after filling part of a component has that part cleared
// and the search goes on; one that fails before filling anything leaves its
// code pending, which ends the search at the end of the strip unless a
// later seed fill of the strip replaced it. Whatever the result (but for a
// failure to clear the fill plane), the rectangles of `components` are
// appended to photos. The progress object hears each strip's pixel count.
std::int32_t TiledFindConnectedComps(An8BitImage* maskImage, IRect32 const& bounds, RawImageStruct* stripBuffer,
                                     RawImageStruct* maskBuffer, int tileWidth, int tileHeight, double threshold,
                                     double margin, PhotoConstraints const& constraints, An8BitImage* fillImage,
                                     RawImageStruct* fillBuffer, std::list<GsComponent>& components,
                                     std::list<RotatedFRectangle>& photos, GenProgress* progress);

// The one photo of a mask that holds a single photo: the bounding box of
// the non-zero mask pixels, their boundary points (the mask serving as its
// own fill plane, read into the second buffer), and FindOnePhoto over the
// mask. Answers the bounding box's, the boundary curves' or the photo's
// code; the rectangles of `components` are appended to photos in every
// case.
std::int32_t TiledFindSingleComponent(An8BitImage* maskImage, IRect32 const& bounds, RawImageStruct* maskBuffer,
                                      RawImageStruct* secondBuffer, int tileWidth, int tileHeight, double threshold,
                                      double margin, PhotoConstraints const& constraints,
                                      std::list<GsComponent>& components, std::list<RotatedFRectangle>& photos,
                                      GenProgress* progress);

// The boundary points of the component in the box left..right - 1, top..
// bottom - 1 (the fill plane non-zero on it): the four boundary scans in the
// order left, bottom, right, top, over bands of the box read into the two
// buffers (horizontal bands as many rows as both hold at the box's width
// for the left and right sides, vertical bands as many columns as both hold
// at its height for the others), walked so that the points go once round.
// counts[s] is the number of points after side s. The curves are made here
// with room for 2 x (width + height) points; whatever they held is freed.
// Answers 0; 1 for a box smaller than 2 x 2, no points, or no room for the
// curves; 10 when a buffer cannot hold one row or column of the box; the
// image's code when a read fails. The curves are released on every failure.
std::int32_t TiledComputeBoundaryCurves(An8BitImage* maskImage, std::int32_t left, std::int32_t top,
                                        std::int32_t right, std::int32_t bottom, RawImageStruct* maskBuffer,
                                        An8BitImage* fillImage, RawImageStruct* fillBuffer, Curve* xs, Curve* ys,
                                        std::int32_t counts[4]);

// Appends each component's rectangle to photos, in list order, without
// clearing photos first. 5, appending nothing, when the list cannot grow.
std::int32_t SetPhotoRectListFromComponentList(std::list<GsComponent> const& components,
                                               std::list<RotatedFRectangle>& photos);

// Over rows x cols pixels of two tile buffers: wherever the fill byte is
// not zero, the fill byte and the mask byte become 0.
void ClearFillBn(unsigned char* mask, std::int32_t rows, std::int32_t cols, unsigned char* fill,
                 std::int32_t maskStride, std::int32_t fillStride);
// The same, and besides every mask byte strictly inside the span of the
// photo on its row (RotatedFRectangleScanlinePixels) becomes 0. (x0, y0) is
// the image position of buffer position (0, 0).
void ClearPhotoBn(RotatedFRectangle const& rect, unsigned char* mask, std::int32_t x0, std::int32_t y0,
                  std::int32_t rows, std::int32_t cols, unsigned char* fill, std::int32_t maskStride,
                  std::int32_t fillStride);

} // namespace CropPhotos
