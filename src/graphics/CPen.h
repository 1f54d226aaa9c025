#pragma once

#include <iosfwd>

#include "graphics/CDrawTool.h"
#include "graphics/CDrawToolData.h"

namespace Dravon {

class CBrush;
class CSystemPort;

// The shared record of a pen: besides what every drawing tool holds, its
// size and its theme stroke brush.
class CPenData : public CDrawToolData {
public:
    CPenData() = default;
    // A copy of the value, with a count of its own.
    CPenData(CPenData const& other);

    // The value of `other`; the count stays.
    void AssignValue(CPenData const& other);
    // The values; numbers that are not numbers never equal.
    bool Equals(CPenData const& other) const;

    // Makes the pen the stroke of the port's platform context: colour and
    // dash (kind 0) or theme colours (kind 2), then the line width (half the
    // larger size) and the blend mode. Nothing without a context. The scale
    // is not used.
    void Apply(CSystemPort& port, float scale) const;

    int width = 1;
    int height = 1;
    short themeStroke = 0; // theme brush number; 0 none
};

// The line attribute: a colour with a dash, a size and a draw mode, or the
// platform theme's stroke and text colours. A value over shared data, copied
// on write (CDrawDataHandle).
//
// Constructors and the setters Set come in pairs: each sets what its
// arguments name and leaves every other part of the value at its default
// (black on white, solid, no dash, 1 x 1, mode 0, colour kind 0, no theme
// numbers). A negative height is the width. Colours, texture and mode
// change one at a time through CDrawTool.
class CPen : public CDrawTool<CPenData> {
public:
    CPen(int width, int height, EDrawMode mode);
    CPen(CColor const& foreground, int width, int height, EDrawMode mode);
    CPen(CTexture const& texture, int width, int height, EDrawMode mode);
    CPen(CTexture const& texture, CColor const& foreground, CColor const& background, int width, int height,
         EDrawMode mode);
    CPen(EDrawTheme theme, short strokeBrush, short textColor, int width, int height, EDrawMode mode);
    // The brush's colours, pattern, mode and theme numbers (its theme brush
    // as the stroke brush), without its dash.
    CPen(CBrush const& brush, int width, int height);
    // The other pen's whole value, dash included, at another size.
    CPen(CPen const& pen, int width, int height);
    CPen(CPen const& other) = default;
    CPen& operator=(CPen const& other) = default;
    ~CPen() = default;

    void Set(int width, int height, EDrawMode mode);
    void Set(CColor const& foreground, int width, int height, EDrawMode mode);
    void Set(CTexture const& texture, int width, int height, EDrawMode mode);
    void Set(CTexture const& texture, CColor const& foreground, CColor const& background, int width, int height,
             EDrawMode mode);
    void Set(EDrawTheme theme, short strokeBrush, short textColor, int width, int height, EDrawMode mode);
    void Set(CBrush const& brush, int width, int height);
    void Set(CPen const& pen, int width, int height);

    // Each changes only what it names (as the setters of CDrawTool do).
    void SetSize(int width, int height);
    // Colour kind and theme numbers; colours and texture stay.
    void SetTheme(EDrawTheme theme, short strokeBrush, short textColor);

    int GetWidth() const { return GetData().width; }
    int GetHeight() const { return GetData().height; }
};

void PrintTo(CPen const& pen, std::ostream* out);

} // namespace Dravon
