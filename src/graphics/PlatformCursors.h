#pragma once

#include "plat/gfx/Image.h"

namespace plat::ui {
class Cursor;
}

// The platform's cursor service as the cursor classes use it. Cursors made
// here belong to the caller (ReleaseCocoaCursor); every image a cursor
// keeps is a copy of its own, so the pixels it was made from may go.
namespace Dravon {

// A cursor of one image. Above a scale of 1.0 the image's pixel size and the
// hot spot are divided by the scale (points); at 1.0 or below they are kept.
// Null without an image.
plat::ui::Cursor* CreateCocoaCursor(plat::gfx::Image* image, int hotX, int hotY, double scale);
// A cursor of the standard image's pixel size holding both images, standard
// first, with the hot spot as given. Null without a standard image.
plat::ui::Cursor* CreateMultiResCocoaCursor(plat::gfx::Image* standard, plat::gfx::Image* high, int hotX,
                                            int hotY);
// The icon resource data of the name and state (the standard resolution
// and, when there is one, the double), decoded by the framework's PNG
// decoder, at the standard icon's size with its hot spot. Null when the
// standard data is missing or does not decode.
plat::ui::Cursor* CreateMultiResolutionImage(char const* name, int state);
// A copy of the image that owns its pixels (premultiplied A, R, G, B); null
// for null.
plat::gfx::Ref<plat::gfx::Image> CreateNSImageFromCGImage(plat::gfx::Image* image);

void SetCocoaCursor(plat::ui::Cursor* cursor);
void ReleaseCocoaCursor(plat::ui::Cursor* cursor);
void HideCocoaCursor();
void ShowCocoaCursor();

} // namespace Dravon
