#pragma once

// The framework's shared cursors have no images in the tests, so setting
// any of them leaves the stand-in's cursor as it was. While a CursorImages
// lives, each cursor a zooming view or a size bar shows has a platform
// cursor of its own,
// and the stand-in's current cursor tells which was set.

#include <vector>

#include "graphics/CCustomCursor.h"
#include "graphics/Cursors.h"
#include "pixels/CMemoryPixmap.h"

namespace Dravon::test {

class CursorImages {
public:
    CursorImages()
    {
        CMemoryPixmap const pixmap(8, 4, 4, 4, 4, 0);
        for (CCursor* const cursor : Cursors())
            dynamic_cast<CCustomCursor&>(*cursor).BuildFromPixmap(pixmap, 0, 0, 1.0);
    }
    ~CursorImages()
    {
        for (CCursor* const cursor : Cursors())
            dynamic_cast<CCustomCursor&>(*cursor).DisposeCursor();
    }
    CursorImages(CursorImages const&) = delete;
    CursorImages& operator=(CursorImages const&) = delete;

    // The platform cursor the shared cursor sets.
    static plat::ui::Cursor const* Of(CCursor* cursor) { return dynamic_cast<CCustomCursor&>(*cursor).GetOSCursor(); }

private:
    static std::vector<CCursor*> Cursors()
    {
        return {CrossCursor(),    HandCursor(),     ClosedHandCursor(), PlusMagCursor(),
                MinusMagCursor(), BlankMagCursor(), ContextualCursor(), BarLtoRCursor(),
                BarTtoBCursor()};
    }
};

} // namespace Dravon::test
