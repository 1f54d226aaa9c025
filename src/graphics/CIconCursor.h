#pragma once

#include "graphics/CCustomCursor.h"

namespace Dravon {

class CIcon;

// A cursor made from an icon. By number or name, the encoded icon data of
// the icon resource index comes first (both resolutions, with the index's
// hot spot); when there is none, or it does not decode, the framework icon
// of that number or name; an icon that is missing or does not decode leaves
// the cursor without a platform cursor. Number 26000 is the platform's own
// arrow, shared.
class CIconCursor : public CCustomCursor {
public:
    static constexpr short kArrowCursorID = 26000;

    // The icon's standard pixmap with the hot spot; no platform cursor
    // without one.
    CIconCursor(CIcon const& icon, int hotX, int hotY);
    // The icon's hot spot is its own.
    explicit CIconCursor(short number);
    // The icon's hot spot is (8, 8), whatever the icon says.
    explicit CIconCursor(char const* name);

    void BuildIconCursor(CIcon const& icon, int hotX, int hotY);

private:
    // Both pixmaps when the icon has them, else the standard one, else none.
    void BuildFromIcon(CIcon const& icon, int hotX, int hotY);
};

} // namespace Dravon
