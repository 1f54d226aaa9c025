#include "graphics/CIconCursor.h"

#include <string>

#include "core/CException.h"
#include "graphics/CIcon.h"
#include "graphics/PlatformCursors.h"
#include "pixels/CMemoryPixmap.h"
#include "plat/ui/Cursor.h"

namespace Dravon {
namespace {

// CIcon::Pixmap(1) falls back to the standard image: a high-resolution
// image of its own differs from it.
CMemoryPixmap const* HighOnly(CIcon const& icon)
{
    CMemoryPixmap const* const high = icon.Pixmap(kIconResolutionHigh);
    return high != icon.Pixmap(kIconResolutionStandard) ? high : nullptr;
}

} // namespace

CIconCursor::CIconCursor(CIcon const& icon, int hotX, int hotY) { BuildIconCursor(icon, hotX, hotY); }

CIconCursor::CIconCursor(short number)
{
    if (number == kArrowCursorID) {
        SetShared(plat::ui::Cursor::arrowCursor());
        return;
    }
    std::string const name = std::to_string(number);
    if (plat::ui::Cursor* const cursor = CreateMultiResolutionImage(name.c_str(), 0)) {
        SetOwned(cursor);
        return;
    }
    try {
        CIcon const icon(number);
        int hotX = 0, hotY = 0;
        icon.GetHotSpot(hotX, hotY);
        BuildFromIcon(icon, hotX, hotY);
    } catch (CException const&) {
        // An icon whose data does not decode leaves the cursor empty, as a
        // missing one does: a shared getter's cursor must not fail to exist.
    }
}

CIconCursor::CIconCursor(char const* name)
{
    if (plat::ui::Cursor* const cursor = CreateMultiResolutionImage(name, 0)) {
        SetOwned(cursor);
        return;
    }
    try {
        BuildFromIcon(CIcon(name), 8, 8);
    } catch (CException const&) {
        // As for a number: no cursor.
    }
}

void CIconCursor::BuildIconCursor(CIcon const& icon, int hotX, int hotY)
{
    if (CMemoryPixmap const* const standard = icon.Pixmap(kIconResolutionStandard))
        BuildFromPixmap(*standard, hotX, hotY, 1.0);
    else
        DisposeCursor();
}

void CIconCursor::BuildFromIcon(CIcon const& icon, int hotX, int hotY)
{
    CMemoryPixmap const* const standard = icon.Pixmap(kIconResolutionStandard);
    CMemoryPixmap const* const high = HighOnly(icon);
    if (standard && high)
        BuildFromMultiResPixmaps(*standard, *high, hotX, hotY, 1.0);
    else if (standard)
        BuildFromPixmap(*standard, hotX, hotY, 1.0);
}

} // namespace Dravon
