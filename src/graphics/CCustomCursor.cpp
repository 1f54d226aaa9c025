/*
 * Holds one platform cursor, shared or owned, and builds cursors from pixmaps or an image.
 * SetShared, SetOwned and the Build functions drop the held cursor first, so after a build that
 * fails there is none and Set does nothing. The FromPixmap functions only return a cursor and
 * leave the held one alone.
 */
#include "graphics/CCustomCursor.h"

#include <cmath>

#include "core/CoordinateCast.h"
#include "graphics/CImage.h"
#include "graphics/PlatformCursors.h"
#include "graphics/PlatformImages.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixmapScaler.h"
#include "pixels/DisplayPixelMakers.h"

namespace Dravon {
namespace {

// The pixmap as a platform image of 32-bit display pixels; null without an
// area.
plat::gfx::Ref<plat::gfx::Image> ARGBImage(CPixmap const& pixmap)
{
    if (pixmap.GetWidth() <= 0 || pixmap.GetHeight() <= 0)
        return nullptr;
    CMemoryPixmap argb(32, pixmap.GetWidth(), pixmap.GetHeight(), 1, 4, 0);
    MakeARGBDisplayPixels(argb, pixmap);
    // A copy: the display pixels go with this scope.
    return CreateNSImageFromCGImage(MakeCGImageFromARGBPixmap(argb).Get());
}

} // namespace

CCustomCursor::~CCustomCursor() { DisposeCursor(); }

void CCustomCursor::Set()
{
    if (mCursor)
        SetCocoaCursor(mCursor);
}

void CCustomCursor::DisposeCursor()
{
    plat::ui::Cursor* const cursor = mCursor;
    mCursor = nullptr;
    if (cursor && !mShared)
        ReleaseCocoaCursor(cursor);
    // Left false for the next cursor, which is why SetOwned and the Build functions need not mark
    // theirs as owned.
    mShared = false;
}

void CCustomCursor::SetShared(plat::ui::Cursor* cursor)
{
    DisposeCursor();
    mCursor = cursor;
    mShared = true;
}

void CCustomCursor::SetOwned(plat::ui::Cursor* cursor)
{
    // A cursor already owned is released here, before the new pointer is stored, so the argument
    // must be a different one.
    DisposeCursor();
    mCursor = cursor;
}

plat::ui::Cursor* CCustomCursor::BuildFromPixmap(CPixmap const& pixmap, int hotX, int hotY, double)
{
    DisposeCursor();
    mCursor = CursorFromPixmap(pixmap, hotX, hotY, 1.0);
    return mCursor;
}

plat::ui::Cursor* CCustomCursor::BuildFromMultiResPixmaps(CPixmap const& standard, CPixmap const& high, int hotX,
                                                          int hotY, double)
{
    DisposeCursor();
    // Only the standard pixmap is required; a high one without an area is passed on as a null
    // image.
    if (standard.GetWidth() <= 0 || standard.GetHeight() <= 0)
        return nullptr;
    plat::gfx::Ref<plat::gfx::Image> const standardImage = ARGBImage(standard);
    plat::gfx::Ref<plat::gfx::Image> const highImage = ARGBImage(high);
    if (standardImage)
        mCursor = CreateMultiResCocoaCursor(standardImage.Get(), highImage.Get(), hotX, hotY);
    return mCursor;
}

plat::ui::Cursor* CCustomCursor::BuildFromCImage(CImage const& image, int hotX, int hotY, double scale)
{
    DisposeCursor();
    plat::gfx::Ref<plat::gfx::Image> const contents = image.GetOffscreenImage(false, nullptr);
    if (contents)
        mCursor = CreateCocoaCursor(contents.Get(), hotX, hotY, scale);
    return mCursor;
}

plat::ui::Cursor* CCustomCursor::CursorFromPixmap(CPixmap const& pixmap, int hotX, int hotY, double scale)
{
    plat::gfx::Ref<plat::gfx::Image> const image = ARGBImage(pixmap);
    return image ? CreateCocoaCursor(image.Get(), hotX, hotY, scale) : nullptr;
}

plat::ui::Cursor* CCustomCursor::WinCursorFromPixmap(CPixmap const&, int, int) { return nullptr; }

plat::ui::Cursor* CCustomCursor::ScaledWinCursorFromPixmap(CPixmap const& pixmap, int hotX, int hotY,
                                                           bool standardBase, double scale)
{
    // Rounds to a whole factor, with halves going up: 1.5 gives 2 and 1.25 gives 1.
    double const factor = std::floor(scale + 0.51);
    double const base = standardBase ? 1.0 : 2.0;
    int const width = TruncToInt32(pixmap.GetWidth() * factor / base);
    int const height = TruncToInt32(pixmap.GetHeight() * factor / base);
    // Pixels are only ever enlarged. A pixmap 32 wide at factor 2 needs 64 from a standard base
    // and is scaled, but from a double-size base it needs 32 and is used as it is, with its base
    // as the cursor's scale.
    if (pixmap.GetWidth() >= width && pixmap.GetHeight() >= height)
        return CursorFromPixmap(pixmap, hotX, hotY, base);
    CMemoryPixmap scaled(8, width, height, pixmap.GetPlanes(), 4, 0);
    ScalePixels(scaled, pixmap, kPixSampleU8, 0, -1, 0, -1);
    return CursorFromPixmap(scaled, hotX, hotY, factor);
}

} // namespace Dravon
