#pragma once

#include <iosfwd>

#include "graphics/CDrawTool.h"
#include "graphics/CDrawToolData.h"

namespace Dravon {

class CPen;
class CSystemPort;

// The shared record of a brush: besides what every drawing tool holds (its
// foreground is the fill colour), its theme brush and theme background.
class CBrushData : public CDrawToolData {
public:
    CBrushData() = default;
    // A copy of the value, with a count of its own.
    CBrushData(CBrushData const& other);

    // The value of `other`; the count stays.
    void AssignValue(CBrushData const& other);
    // The values; numbers that are not numbers never equal.
    bool Equals(CBrushData const& other) const;

    // Make the brush the fill of the port's platform context: for filling;
    // for erasing; for filling a shape the pen strokes as well.
    void Apply(CSystemPort& port) const { DoApply(port, true, nullptr); }
    void ApplyErase(CSystemPort& port) const { DoApply(port, false, nullptr); }
    void ApplyWithPen(CSystemPort& port, CPen const& pen) const { DoApply(port, true, &pen); }

    // Nothing without a context. Kind 2: the theme background over the
    // port's draw bounds (filling and erasing alike), the theme brush as fill
    // colour (when filling, or without a background), the theme text colour
    // as fill colour over it. Kind 0: the foreground as fill colour and the
    // dash. Then with a pen its line width (half its larger size), and when
    // filling the blend mode: erasing keeps the context's.
    void DoApply(CSystemPort& port, bool fill, CPen const* pen) const;

    short themeBrush = 0;             // theme brush number; 0 none
    unsigned int backgroundKind = 0;  // platform theme background; 0 none
    unsigned int backgroundState = 0; // its theme drawing state
};

// The fill attribute: a colour with a dash and a draw mode, or the platform
// theme's brush, text colour and background. A value over shared data,
// copied on write (CDrawDataHandle).
//
// Constructors and the setters Set come in pairs: each sets what its
// arguments name and leaves every other part of the value at its default
// (black on white, solid, no dash, mode 0, colour kind 0, no theme values).
class CBrush : public CDrawTool<CBrushData> {
public:
    explicit CBrush(EDrawMode mode);
    CBrush(CColor const& foreground, EDrawMode mode);
    CBrush(CTexture const& texture, EDrawMode mode);
    CBrush(CTexture const& texture, CColor const& foreground, CColor const& background, EDrawMode mode);
    CBrush(EDrawTheme theme, short themeBrush, short textColor, unsigned int backgroundKind,
           unsigned int backgroundState, EDrawMode mode);
    CBrush(CBrush const& other) = default;
    CBrush& operator=(CBrush const& other) = default;
    ~CBrush() = default;

    void Set(EDrawMode mode);
    void Set(CColor const& foreground, EDrawMode mode);
    void Set(CTexture const& texture, EDrawMode mode);
    void Set(CTexture const& texture, CColor const& foreground, CColor const& background, EDrawMode mode);
    void Set(EDrawTheme theme, short themeBrush, short textColor, unsigned int backgroundKind,
             unsigned int backgroundState, EDrawMode mode);

    // Colour kind and the four theme values; colours, texture and mode stay
    // (each changes alone through CDrawTool).
    void SetTheme(EDrawTheme theme, short themeBrush, short textColor, unsigned int backgroundKind,
                  unsigned int backgroundState);
};

void PrintTo(CBrush const& brush, std::ostream* out);

} // namespace Dravon
