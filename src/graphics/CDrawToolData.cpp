/*
 * Keeps the value shared by pens and brushes in step with the platform fields derived from it.
 * Code that sets a colour, the texture or the mode must call Update afterwards, or those fields go
 * stale.
 */
#include "graphics/CDrawToolData.h"

#include <ostream>

namespace Dravon {

void CDrawToolData::Update()
{
    texture.GetOSTexture(osPattern);
    foreground.GetOSColor(osForeground);
    background.GetOSColor(osBackground);
    osMode = OSDrawMode(mode);
}

void CDrawToolData::AssignToolValue(CDrawToolData const& other)
{
    foreground = other.foreground;
    background = other.background;
    texture = other.texture;
    mode = other.mode;
    theme = other.theme;
    themeText = other.themeText;
    // Derived afresh, not copied from the other record; the copy constructor relies on this to
    // fill its platform fields.
    Update();
}

bool CDrawToolData::ToolEquals(CDrawToolData const& other) const
{
    return foreground == other.foreground && background == other.background && texture.Equals(other.texture)
        && mode == other.mode && theme == other.theme && themeText == other.themeText;
}

void PrintTo(CDrawToolData const& data, std::ostream* out)
{
    PrintTo(data.foreground, out);
    *out << " on ";
    PrintTo(data.background, out);
    *out << ", mode " << data.mode << ", colour kind " << data.theme << ", theme text " << data.themeText << ", ";
    PrintTo(data.texture, out);
}

} // namespace Dravon
