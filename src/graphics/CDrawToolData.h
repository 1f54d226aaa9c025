#pragma once

#include <iosfwd>

#include "graphics/CColor.h"
#include "graphics/CTexture.h"
#include "graphics/DrawModes.h"

namespace Dravon {

// What the shared records of pens and brushes hold alike: the count of the
// handles sharing the record, the colours, the texture, the draw mode, the
// colour kind and the theme text colour, and the platform fields derived
// from them by Update after every change (which take no part in
// comparison).
class CDrawToolData {
public:
    CDrawToolData& operator=(CDrawToolData const&) = delete;

    // Recomputes the platform fields.
    void Update();

    unsigned int refCount = 1;
    CColor foreground = 0x000000;
    CColor background = 0xFFFFFF;
    CTexture texture;
    EDrawMode mode = kDrawMode_Normal;
    EDrawTheme theme = kDrawTheme_Color;
    short themeText = 0; // theme text colour number; 0 none

    Pattern osPattern;
    RGBColor osForeground;
    RGBColor osBackground;
    int osMode = 0;

protected:
    CDrawToolData() { Update(); }
    // A copy of the value, with a count of its own.
    CDrawToolData(CDrawToolData const& other) { AssignToolValue(other); }
    ~CDrawToolData() = default;

    // The shared part of the value; the count stays. The caller updates.
    void AssignToolValue(CDrawToolData const& other);
    // The shared part compared; numbers that are not numbers never equal.
    bool ToolEquals(CDrawToolData const& other) const;
};

// The shared part of the value, for test failures.
void PrintTo(CDrawToolData const& data, std::ostream* out);

} // namespace Dravon
