#pragma once

#include "graphics/CCursor.h"
#include "pixels/Forward.h"

namespace plat::ui {
class Cursor;
}

namespace Dravon {

class CImage;

// A cursor over a platform cursor made from pixels. The platform cursor is
// owned and released with the cursor, unless it is shared (the platform's
// own, never released). A cursor that has none sets nothing: the cursor on
// the screen stays. Every Build releases the platform cursor held before.
//
// Pixmaps are 8-bit planes (grey; grey and alpha; RGB; RGB and alpha), made
// 32-bit display pixels for the platform.
class CCustomCursor : public CCursor {
public:
    CCustomCursor() = default;
    ~CCustomCursor() override;

    void Set() override;

    plat::ui::Cursor* GetOSCursor() const { return mCursor; }
    bool IsShared() const { return mShared; }

    // Forgets the platform cursor, releasing it unless shared.
    void DisposeCursor();
    // CursorFromPixmap of the pixmap at scale 1.0 (the scale is not used).
    plat::ui::Cursor* BuildFromPixmap(CPixmap const& pixmap, int hotX, int hotY, double scale);
    // A cursor holding both pixmaps, when the standard one has an area (the
    // scale is not used).
    plat::ui::Cursor* BuildFromMultiResPixmaps(CPixmap const& standard, CPixmap const& high, int hotX, int hotY,
                                               double scale);
    // The image's current contents at the scale.
    plat::ui::Cursor* BuildFromCImage(CImage const& image, int hotX, int hotY, double scale);

    // A new platform cursor of the pixmap; null for a pixmap without an area.
    static plat::ui::Cursor* CursorFromPixmap(CPixmap const& pixmap, int hotX, int hotY, double scale);
    // Always null on this platform.
    static plat::ui::Cursor* WinCursorFromPixmap(CPixmap const& pixmap, int hotX, int hotY);
    // The pixmap as a cursor of factor f = floor(scale + 0.51) over a base
    // of 1.0 (`standardBase`) or 2.0: a pixmap at least (width, height) x
    // f / base serves as it is, at the base's scale; a smaller one is
    // scaled up to that size first, at scale f.
    static plat::ui::Cursor* ScaledWinCursorFromPixmap(CPixmap const& pixmap, int hotX, int hotY,
                                                       bool standardBase, double scale);

protected:
    // Takes a cursor of the platform's that is never released, or one of
    // its own, after disposing of the one held so far.
    void SetShared(plat::ui::Cursor* cursor);
    void SetOwned(plat::ui::Cursor* cursor);

private:
    plat::ui::Cursor* mCursor = nullptr;
    bool mShared = false;
};

} // namespace Dravon
