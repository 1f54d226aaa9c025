/*
 * Searches a mask for photos and appends their rectangles to the caller's list. The search for
 * several photos reads the mask in strips and seeds a fill at each non-zero sample it meets; the
 * component goes into a second plane, its outline into two curves for FindOnePhoto, and then it is
 * cleared from both planes so that its pixels seed no further fill. Filling, tracing and clearing
 * reuse the mask and fill buffers, so the strip needs a buffer of its own. The search for a single
 * photo skips the filling and takes all non-zero samples as one component.
 */
#include "crop/ComponentSearch.h"

#include "crop/An8BitImage.h"
#include "crop/BoundaryScans.h"
#include "crop/CropNumeric.h"
#include "crop/CropResult.h"
#include "crop/Curve.h"
#include "crop/GsComponent.h"
#include "crop/IRect32.h"
#include "crop/ImagePlaneOperations.h"
#include "crop/PhotoFinding.h"
#include "crop/RawImageStruct.h"
#include "crop/RotatedFRectangle.h"
#include "crop/TilePass.h"
#include "crop/TiledSeedFill.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace CropPhotos {

namespace {

using detail::Points;

// The bytes a buffer holds, 0 for none.
std::int64_t BufferPixels(RawImageStruct const* buffer)
{
    if (buffer == nullptr || buffer->data == nullptr || buffer->width <= 0 || buffer->height <= 0)
        return 0;
    // Widened before multiplying, since the product of two 32-bit sizes can exceed 32 bits.
    return std::int64_t(buffer->width) * buffer->height;
}

void ReleaseCurves(Curve* xs, Curve* ys)
{
    deleteCurve(xs);
    deleteCurve(ys);
}

// One band of the component box read into both buffers: (left, top) to
// (right, bottom), each buffer laid with its stride and holding `rows` rows
// at it.
struct Band {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// One plane's share of a band. The stride and row count belong to the buffer, not to the band, so
// a last, smaller band is still laid out at the full stride and the scan must be given that
// stride.
struct BandBuffer {
    An8BitImage* image;
    unsigned char* data;
    std::int32_t stride;
    std::int32_t rows;

    std::int32_t Read(Band const& band) const
    {
        // Relative to the band's corner, so the band's first pixel lands at the start of the
        // buffer, where the scans expect it.
        IRect32 rect {0, 0, band.bottom - band.top, band.right - band.left};
        return image->read(0, &rect, band.left, band.top, data, stride, rows, 0, 0);
    }
};

using BoundaryScan = void (*)(unsigned char const*, int, int, int, int, unsigned char const*, int, int, Curve*,
                              Curve*);

// Clears an area of the mask and fill planes, tile by tile: the filled
// pixels, and with a photo, every mask pixel inside it too.
std::int32_t ClearArea(IRect32 const& area, RotatedFRectangle const* photo, An8BitImage* maskImage,
                       RawImageStruct* maskBuffer, An8BitImage* fillImage, RawImageStruct* fillBuffer,
                       int tileWidth, int tileHeight)
{
    // Both planes are read, changed and written back for each tile. The mask must be written so
    // that later seeds and fills do not meet this component again, and the fill plane so that the
    // next component does not find these pixels marked as its own. The first error ends the pass,
    // with earlier tiles already cleared.
    std::int32_t left, top, width, height;
    GeomUnpackIRect32LTWH(area, left, top, width, height);
    detail::TilePass pass;
    if (std::int32_t const code = pass.Lay(left, top, width, height, tileWidth, tileHeight, 0, {maskBuffer, fillBuffer}))
        return code;
    for (std::int32_t i = 0; i < pass.Count(); ++i) {
        Tile const& tile = pass[i];
        if (std::int32_t const code = detail::ReadTile(maskImage, 0, tile, maskBuffer))
            return code;
        if (std::int32_t const code = detail::ReadTile(fillImage, 0, tile, fillBuffer))
            return code;
        if (photo != nullptr)
            ClearPhotoBn(*photo, maskBuffer->data, tile.left, tile.top, tile.height, tile.width, fillBuffer->data,
                         maskBuffer->width, fillBuffer->width);
        else
            ClearFillBn(maskBuffer->data, tile.height, tile.width, fillBuffer->data, maskBuffer->width,
                        fillBuffer->width);
        if (std::int32_t const code = detail::WriteTile(maskImage, 0, tile, maskBuffer))
            return code;
        if (std::int32_t const code = detail::WriteTile(fillImage, 0, tile, fillBuffer))
            return code;
    }
    return kCropSuccess;
}

// The strips the search reads the mask in: as many whole rows as the buffer
// holds, else pieces of one row as long as it holds, else the buffer's own
// shape (which lays nothing).
struct Strips {
    detail::TilePass pass;
    std::int32_t width = 0;
    std::int32_t rows = 0;

    std::int32_t Lay(IRect32 const& bounds, RawImageStruct const* buffer)
    {
        std::int32_t left, top, boundsWidth, boundsHeight;
        GeomUnpackIRect32LTWH(bounds, left, top, boundsWidth, boundsHeight);
        std::int64_t const n = BufferPixels(buffer);
        std::int32_t stripHeight;
        // Example: with 1000 bytes and bounds 300 wide, strips are 300 wide and 1000 / 300 = 3
        // rows high. With bounds 4000 wide, not even one row fits, so the pieces are 1000 samples
        // long and one row high.
        if (boundsWidth > 0 && n / boundsWidth >= 1) {
            width = boundsWidth;
            stripHeight = detail::Saturated(n / boundsWidth);
        } else if (n >= 1) {
            width = detail::Saturated(n);
            stripHeight = 1;
        } else {
            width = buffer != nullptr ? buffer->width : 0;
            stripHeight = buffer != nullptr ? buffer->height : 0;
        }
        // The rows the buffer can hold at this stride, passed to each read as its height; it stays
        // 0 when the buffer holds nothing.
        rows = width > 0 ? detail::Saturated(n / width) : 0;
        return pass.Lay(left, top, boundsWidth, boundsHeight, width, stripHeight, 0, {});
    }

    // Reads the part `rect` (image coordinates) of strip `tile` into the
    // buffer, at its place in the strip.
    std::int32_t Read(An8BitImage* image, Tile const& tile, IRect32 const& rect, RawImageStruct* buffer) const
    {
        // For a strip with its corner at (100, 40), a part starting at (110, 42) goes to column
        // 10, row 2 of the buffer. The samples around it stay as they were, which lets a small
        // area be refreshed in place.
        IRect32 relative {rect.top - tile.top, rect.left - tile.left, rect.bottom - tile.top, rect.right - tile.left};
        return image->read(0, &relative, tile.left, tile.top, buffer->data, width, rows, 0, 0);
    }
};

// The first column from `c` on of a row of `width` samples that is not 0,
// or `width`: the paper between prints is passed over eight samples at a
// time.
std::int32_t NextSet(unsigned char const* row, std::int32_t c, std::int32_t width)
{
    // A word that is not 0 only says that one of its eight samples is set; the loop below finds
    // which one, and also handles a tail shorter than eight. With width 20 and a set sample at 13,
    // the word at 0 is skipped, the word at 8 stops the loop, and single steps lead to 13.
    for (; c + 8 <= width; c += 8) {
        std::uint64_t word;
        // Copied rather than read through a wider pointer, because row + c need not be aligned for
        // 64 bits.
        std::memcpy(&word, row + c, sizeof word);
        if (word != 0)
            break;
    }
    while (c < width && row[c] == 0)
        ++c;
    return c;
}

IRect32 WholeTile(Tile const& tile)
{
    IRect32 rect;
    GeomSetIRect32(rect, tile.left, tile.top, tile.left + tile.width, tile.top + tile.height);
    return rect;
}

} // namespace

// Traces the box, whose right and bottom are exclusive, in bands that fit the buffers, always
// cutting along the scan lines so that each line lies whole within one band. Whatever the curves
// held is released first, and they are released again on every failure after that, so the caller
// gets points only with success.
std::int32_t TiledComputeBoundaryCurves(An8BitImage* maskImage, std::int32_t left, std::int32_t top,
                                        std::int32_t right, std::int32_t bottom, RawImageStruct* maskBuffer,
                                        An8BitImage* fillImage, RawImageStruct* fillBuffer, Curve* xs, Curve* ys,
                                        std::int32_t counts[4])
{
    if (xs == nullptr || ys == nullptr || counts == nullptr)
        return kCropNothingUsable;
    ReleaseCurves(xs, ys);
    std::fill(counts, counts + 4, 0);
    std::int64_t const w = std::int64_t(right) - left;
    std::int64_t const h = std::int64_t(bottom) - top;
    if (w < 2 || h < 2 || maskImage == nullptr || fillImage == nullptr)
        return kCropNothingUsable;
    // Each row is scanned from the left and from the right, each column from below and from above,
    // and a line adds at most one point. A box of 300 x 200 therefore needs room for 2 * (300 +
    // 200) = 1000 points, and the scans can append without checking.
    std::int64_t const room = 2 * (w + h);
    if (room > detail::kInt32Max || !createCurve(xs, int(room)) || !createCurve(ys, int(room))) {
        ReleaseCurves(xs, ys);
        return kCropNothingUsable;
    }
    xs->count = 0;
    ys->count = 0;

    std::int64_t const maskPixels = BufferPixels(maskBuffer);
    std::int64_t const fillPixels = BufferPixels(fillBuffer);
    // How many whole rows and whole columns of the box each buffer holds. A mask buffer of 10000
    // bytes and a 300 x 200 box give rowsM = 33 and colsM = 50.
    std::int64_t const rowsM = maskPixels / w;
    std::int64_t const colsM = maskPixels / h;
    std::int64_t const rowsF = fillPixels / w;
    std::int64_t const colsF = fillPixels / h;
    // Every scan line must fit whole, so each buffer needs room for at least one row and one
    // column of the box.
    if (rowsM < 1 || colsM < 1 || rowsF < 1 || colsF < 1) {
        ReleaseCurves(xs, ys);
        return kCropBufferTooSmall;
    }
    // The smaller capacity sets the band size, because both buffers must hold the same band at
    // once; the box itself is the upper limit.
    std::int32_t const rows = std::int32_t(std::min({rowsM, rowsF, h}));
    std::int32_t const cols = std::int32_t(std::min({colsM, colsF, w}));
    std::int32_t const width = std::int32_t(w);
    std::int32_t const height = std::int32_t(h);

    // Left and right: horizontal bands at stride w. Bottom and top: vertical
    // bands, each buffer at the stride of the columns it holds.
    BandBuffer const across[2] = {{maskImage, maskBuffer->data, width, detail::Saturated(rowsM)},
                                  {fillImage, fillBuffer->data, width, detail::Saturated(rowsF)}};
    // The stride here is the number of columns that fit, not w. In the example above it is 50, and
    // 10000 / 50 = 200 rows, which is never less than the height of the box because colsM was
    // rounded down.
    BandBuffer const down[2] = {
        {maskImage, maskBuffer->data, detail::Saturated(colsM), detail::Saturated(maskPixels / colsM)},
        {fillImage, fillBuffer->data, detail::Saturated(colsF), detail::Saturated(fillPixels / colsF)}};
    struct SideScan {
        BoundaryScan scan;
        bool horizontalBands;
        bool lastFirst;
    };
    // The order left, bottom, right, top matches the direction of each scan and makes the points
    // run once round the component.
    SideScan const sides[4] = {{FindLeftBoundaryBn, true, false},
                               {FindBottomBoundaryBn, false, false},
                               {FindRightBoundaryBn, true, true},
                               {FindTopBoundaryBn, false, true}};
    for (int s = 0; s < 4; ++s) {
        SideScan const& side = sides[s];
        BandBuffer const* const buffers = side.horizontalBands ? across : down;
        std::int32_t const step = side.horizontalBands ? rows : cols;
        std::int32_t const extent = side.horizontalBands ? height : width;
        // Rounded up so that the remainder gets a band too: 200 rows in steps of 33 make 7 bands,
        // the last covering rows 198 and 199.
        std::int32_t const bands = std::int32_t(detail::CeilQuotient(extent, step));
        for (std::int32_t k = 0; k < bands; ++k) {
            // The right scan runs upwards and the top scan leftwards, so their bands are taken
            // from the far end. The points then come in the same order as if the box had been
            // scanned in one piece.
            std::int32_t const band = side.lastFirst ? bands - 1 - k : k;
            std::int32_t const from = band * step;
            std::int32_t const to = std::min(extent, from + step);
            Band const b = side.horizontalBands ? Band {left, top + from, right, top + to}
                                                : Band {left + from, top, left + to, bottom};
            std::int32_t code = buffers[0].Read(b);
            if (code == kCropSuccess)
                code = buffers[1].Read(b);
            if (code != kCropSuccess) {
                ReleaseCurves(xs, ys);
                return code;
            }
            side.scan(buffers[0].data, b.left, b.top, b.right, b.bottom, buffers[1].data, buffers[0].stride,
                      buffers[1].stride, xs, ys);
        }
        // A running total, not the side's own number: the points of side s are those from counts[s
        // - 1], or 0 for the first side, up to counts[s] - 1.
        counts[s] = xs->count;
    }
    if (xs->count < 1) {
        ReleaseCurves(xs, ys);
        return kCropNothingUsable;
    }
    return kCropSuccess;
}

// Mask pixels that are not filled keep their value, so another component reaching into the same
// box is left to be found by its own seed.
void ClearFillBn(unsigned char* mask, std::int32_t rows, std::int32_t cols, unsigned char* fill,
                 std::int32_t maskStride, std::int32_t fillStride)
{
    for (std::int32_t r = 0; r < rows; ++r) {
        unsigned char* const maskRow = mask + std::ptrdiff_t(r) * maskStride;
        unsigned char* const fillRow = fill + std::ptrdiff_t(r) * fillStride;
        for (std::int32_t c = 0; c < cols; ++c)
            if (fillRow[c] != 0) {
                fillRow[c] = 0;
                maskRow[c] = 0;
            }
    }
}

// Beyond the filled pixels, this clears mask samples inside the photo that the fill did not reach,
// such as separate specks within the picture, which would otherwise seed components of their own.
void ClearPhotoBn(RotatedFRectangle const& rect, unsigned char* mask, std::int32_t x0, std::int32_t y0,
                  std::int32_t rows, std::int32_t cols, unsigned char* fill, std::int32_t maskStride,
                  std::int32_t fillStride)
{
    if (cols < 1)
        return;
    ClearFillBn(mask, rows, cols, fill, maskStride, fillStride);
    for (std::int32_t r = 0; r < rows; ++r) {
        // Formed in 64 bits and checked, since the scanline routine takes an int and y0 + r may
        // pass its range.
        std::int64_t const y = std::int64_t(y0) + r;
        if (y > detail::kInt32Max)
            break;
        // If these values stay as they are, the span below is empty for any x0: from is at least
        // -x0, while to is at most -2 - x0.
        int first = -1;
        int last = -1;
        RotatedFRectangleScanlinePixels(rect, int(y), first, last);
        // Strictly inside the span: first - x0 < c < last - x0.
        std::int64_t const from = std::max<std::int64_t>(std::int64_t(first) - x0 + 1, 0);
        // With x0 = 100, first = 110 and last = 120, from is 11 and to is 19: columns 111 to 119
        // are cleared and both end pixels stay. Clamping to 0 and cols - 1 keeps the fill inside
        // the tile.
        std::int64_t const to = std::min<std::int64_t>(std::int64_t(last) - x0 - 1, cols - 1);
        if (from <= to)
            std::fill(mask + std::ptrdiff_t(r) * maskStride + from, mask + std::ptrdiff_t(r) * maskStride + to + 1, 0);
    }
}

std::int32_t SetPhotoRectListFromComponentList(std::list<GsComponent> const& components,
                                               std::list<RotatedFRectangle>& photos)
{
    try {
        // Built aside and then spliced, which allocates nothing, so running out of memory leaves
        // photos unchanged. Every component in the list is copied, including any that were there
        // before the search, so passing the same list again would append their rectangles again.
        std::list<RotatedFRectangle> rectangles;
        for (GsComponent const& component : components)
            rectangles.push_back(component.rect);
        photos.splice(photos.end(), rectangles);
    } catch (std::bad_alloc const&) {
        return kCropMemoryExhausted;
    }
    return kCropSuccess;
}

std::int32_t TiledFindConnectedComps(An8BitImage* maskImage, IRect32 const& bounds, RawImageStruct* stripBuffer,
                                     RawImageStruct* maskBuffer, int tileWidth, int tileHeight, double threshold,
                                     double margin, PhotoConstraints const& constraints, An8BitImage* fillImage,
                                     RawImageStruct* fillBuffer, std::list<GsComponent>& components,
                                     std::list<RotatedFRectangle>& photos, GenProgress* progress)
{
    if (maskImage == nullptr || fillImage == nullptr)
        return kCropNothingUsable;
    std::int32_t left, top, width, height;
    GeomUnpackIRect32LTWH(bounds, left, top, width, height);
    // The fill plane has to start at 0, because the tracing and clearing steps take every non-zero
    // sample in it as part of the current component.
    if (std::int32_t const code
        = ImagePlaneSetPixels(fillImage, 0, fillBuffer, left, top, width, height, 0, tileWidth, tileHeight, nullptr))
        return code;

    std::int32_t result = kCropSuccess;
    detail::SeedFillWork work;
    Strips strips;
    result = strips.Lay(bounds, stripBuffer);
    for (std::int32_t i = 0; result == kCropSuccess && i < strips.pass.Count(); ++i) {
        Tile const& strip = strips.pass[i];
        IRect32 const whole = WholeTile(strip);
        if ((result = strips.Read(maskImage, strip, whole, stripBuffer)) != kCropSuccess)
            break;
        if (detail::Cancelled(progress)) {
            result = kCropCancelled;
            break;
        }
        // The code of the latest seed's fill if that fill left an empty box, else success. It is
        // taken over only at the end of the strip, so the seeds after it are still tried.
        std::int32_t pending = kCropSuccess;
        for (std::int32_t r = 0; r < strip.height && result == kCropSuccess; ++r) {
            // The strip's row as it stands: clearing a component reads it
            // again.
            auto next = [&](std::int32_t c) {
                return NextSet(stripBuffer->data + std::ptrdiff_t(r) * strips.width, c, strip.width);
            };
            // The next column is looked up only after the body has refreshed the buffer, so pixels
            // just cleared are passed over and do not start a second fill.
            for (std::int32_t c = next(0); c < strip.width && result == kCropSuccess; c = next(c + 1)) {
                std::int32_t const x = strip.left + c;
                std::int32_t const y = strip.top + r;
                bool accepted = false;
                IRect32 box;
                // The box starts as the seed pixel alone and is handed to the fill, whose result
                // decides what is traced and cleared.
                GeomSetIRect32(box, x, y, x + 1, y + 1);
                std::int32_t const filled
                    = detail::TiledSeedFillMaskNotZero(maskImage, maskBuffer, x, y, bounds, fillImage, fillBuffer,
                                                       tileWidth, tileHeight, progress, &box, work);
                bool const empty = GeomIRect32Empty(box);
                pending = empty ? filled : kCropSuccess;
                if (empty)
                    continue;
                GsComponent component {};
                // The box excludes its right and bottom edges while the window includes them: a
                // box from 10 to 20 gives a window from 10 to 19.
                SetIntWindow(component.window, box.left, box.top, box.right - 1, box.bottom - 1);
                // An unfinished fill is not examined as a photo, yet the pixels within its box are
                // still cleared below. The same holds when tracing or FindOnePhoto fails: only
                // accepted decides how much is cleared, and the search goes on.
                if (filled == kCropSuccess) {
                    detail::ScopedCurve<Curve> xs;
                    detail::ScopedCurve<Curve> ys;
                    // Not used further here, but the tracing refuses a null pointer for it.
                    std::int32_t counts[4];
                    if (TiledComputeBoundaryCurves(maskImage, box.left, box.top, box.right, box.bottom, maskBuffer,
                                                   fillImage, fillBuffer, &xs.curve, &ys.curve, counts)
                        == kCropSuccess)
                        FindOnePhoto(component, xs.curve, ys.curve, bounds, fillImage, fillBuffer, tileWidth,
                                     tileHeight, threshold, margin, constraints, accepted, components, progress);
                }
                IRect32 cleared = box;
                // An accepted photo replaces the component's box with bounds computed from its
                // rectangle and window, since the area to clear is then the photo and not just the
                // filled pixels.
                if (accepted)
                    ComputeClearPhotoBounds(component.rect, component.window, bounds, cleared);
                result = ClearArea(cleared, accepted ? &component.rect : nullptr, maskImage, maskBuffer, fillImage,
                                   fillBuffer, tileWidth, tileHeight);
                // The rest of the strip sees the cleared pixels as 0.
                IRect32 rest;
                // Rows above y have been scanned already and need no refresh. In a strip of rows
                // 40 to 42 with y = 41, clearing rows 41 to 90 makes only rows 41 and 42 be read
                // again.
                GeomSetIRect32(rest, strip.left, y, strip.left + strip.width, strip.top + strip.height);
                IRect32 overlap;
                if (result == kCropSuccess && GeomOverlapRects(cleared, rest, overlap))
                    result = strips.Read(maskImage, strip, overlap, stripBuffer);
            }
        }
        detail::Report(progress, detail::InnerPixels(strip));
        if (result == kCropSuccess)
            result = pending;
    }
    // Runs after an error or a cancelled search too, so the photos found until then still reach
    // the caller; the search's own code takes precedence over this one.
    std::int32_t const appended = SetPhotoRectListFromComponentList(components, photos);
    return result != kCropSuccess ? result : appended;
}

// Takes everything non-zero within the bounds as a single photo, so no fill plane is needed and
// nothing is cleared from the mask.
std::int32_t TiledFindSingleComponent(An8BitImage* maskImage, IRect32 const& bounds, RawImageStruct* maskBuffer,
                                      RawImageStruct* secondBuffer, int tileWidth, int tileHeight, double threshold,
                                      double margin, PhotoConstraints const& constraints,
                                      std::list<GsComponent>& components, std::list<RotatedFRectangle>& photos,
                                      GenProgress* progress)
{
    std::int32_t result = kCropNothingUsable;
    if (maskImage != nullptr) {
        std::int32_t left, top, width, height;
        GeomUnpackIRect32LTWH(bounds, left, top, width, height);
        IRect32 box;
        result = ImagePlaneBoundingBox(maskImage, maskBuffer, left, top, width, height, tileWidth, tileHeight, box,
                                       progress);
        // A mask with nothing set gives an empty box and ends in success without a new component.
        if (result == kCropSuccess && !GeomIRect32Empty(box)) {
            detail::ScopedCurve<Curve> xs;
            detail::ScopedCurve<Curve> ys;
            std::int32_t counts[4];
            // The mask also serves as the fill plane, read into the second buffer. Zero samples
            // are then skipped as not belonging to the component, so only a fall between two
            // non-zero values marks the boundary: in 3, 5, 0, 4 the walk stops at the 4.
            result = TiledComputeBoundaryCurves(maskImage, box.left, box.top, box.right, box.bottom, maskBuffer,
                                                maskImage, secondBuffer, &xs.curve, &ys.curve, counts);
            if (result == kCropSuccess) {
                GsComponent component {};
                SetIntWindow(component.window, box.left, box.top, box.right - 1, box.bottom - 1);
                bool accepted = false;
                // Unlike in the search for several components, the code from FindOnePhoto becomes
                // the result here, as there is no further seed to go on to.
                result = FindOnePhoto(component, xs.curve, ys.curve, bounds, maskImage, maskBuffer, tileWidth,
                                      tileHeight, threshold, margin, constraints, accepted, components, progress);
            }
        }
    }
    std::int32_t const appended = SetPhotoRectListFromComponentList(components, photos);
    return result != kCropSuccess ? result : appended;
}

} // namespace CropPhotos
