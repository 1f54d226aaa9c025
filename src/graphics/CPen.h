#pragma once

#include <iosfwd>

#include "graphics/CColor.h"
#include "graphics/CDrawDataHandle.h"
#include "graphics/CTexture.h"
#include "graphics/DrawModes.h"

namespace Dravon {

class CBrush;
class CSystemPort;

// The shared record of a pen. The value is the fields from `foreground` to
// `themeText`; the platform fields after them are derived from it by Update
// after every change and take no part in comparison.
class CPenData {
public:
    CPenData() { Update(); }
    // A copy of the value, with a count of its own.
    CPenData(CPenData const& other);
    CPenData& operator=(CPenData const&) = delete;

    // The value of `other`; the count stays.
    void AssignValue(CPenData const& other);
    // Recomputes the platform fields.
    void Update();
    // The values, in order; numbers that are not numbers never equal.
    bool Equals(CPenData const& other) const;

    // Makes the pen the stroke of the port's platform context: colour and
    // dash (kind 0) or theme colours (kind 2), then the line width (half the
    // larger size) and the blend mode. Nothing without a context. The scale
    // is not used.
    void Apply(CSystemPort& port, float scale) const;

    unsigned int refCount = 1;
    CColor foreground = 0x000000;
    CColor background = 0xFFFFFF;
    CTexture texture;
    int width = 1;
    int height = 1;
    EDrawMode mode = kDrawMode_Normal;
    EDrawTheme theme = kDrawTheme_Color;
    short themeStroke = 0; // theme brush number; 0 none
    short themeText = 0;   // theme text colour number; 0 none

    Pattern osPattern;
    RGBColor osForeground;
    RGBColor osBackground;
    int osMode = 0;
};

// The line attribute: a colour with a dash, a size and a draw mode, or the
// platform theme's stroke and text colours. A value over shared data, copied
// on write (CDrawDataHandle).
//
// Constructors and the setters Set come in pairs: each sets what its
// arguments name and leaves every other part of the value at its default
// (black on white, solid, no dash, 1 x 1, mode 0, colour kind 0, no theme
// numbers). A negative height is the width.
class CPen : public CDrawDataHandle<CPenData> {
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

    // Each changes only what it names.
    void SetForeground(CColor const& foreground);
    void SetBackground(CColor const& background);
    void SetColors(CColor const& foreground, CColor const& background);
    void SetTexture(CTexture const& texture);
    void SetSize(int width, int height);
    void SetMode(EDrawMode mode);
    // Colour kind and theme numbers; colours and texture stay.
    void SetTheme(EDrawTheme theme, short strokeBrush, short textColor);

    CColor GetForeground() const { return GetData().foreground; }
    CColor GetBackground() const { return GetData().background; }
    CTexture const& GetTexture() const { return GetData().texture; }
    int GetWidth() const { return GetData().width; }
    int GetHeight() const { return GetData().height; }
    EDrawMode GetMode() const { return GetData().mode; }

    // True at once for shared data, else the values compared.
    bool Equals(CPen const& other) const;
    using CDrawDataHandle::SharesDataWith;

    // Recomputes the derived platform fields.
    void InitializeData() { SharedData().Update(); }
};

void PrintTo(CPen const& pen, std::ostream* out);

} // namespace Dravon
