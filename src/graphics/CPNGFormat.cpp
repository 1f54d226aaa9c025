/*
 * Holds the starting state of a PNG header record: the constructor and Reset share one routine
 * that clears the fields and takes each layout's starts and steps from a constant grid table.
 */
#include "graphics/CPNGFormat.h"

#include <cstring>

namespace Dravon {

namespace {

struct PassGrid {
    int xStart, yStart, xStep, yStep;
};

// Record 0, then the seven passes of Adam7.
constexpr PassGrid kGrids[8] = {
    {0, 0, 1, 1}, {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2},
};

} // namespace

// The qualified name fixes the call to this class's Reset, whatever a derived class overrides.
CPNGFormat::CPNGFormat() { CPNGFormat::Reset(); }

void CPNGFormat::Reset()
{
    width = height = 0;
    bitDepth = colourType = compressionMethod = filterMethod = interlaceMethod = channels = 0;
    for (int i = 0; i < 8; ++i)
        layout[i] = {0, 0, 0, 0, kGrids[i].xStart, kGrids[i].yStart, kGrids[i].xStep, kGrids[i].yStep};
    expectedSize = 0;
    std::memset(paletteRed, 0, sizeof paletteRed);
    std::memset(paletteGreen, 0, sizeof paletteGreen);
    std::memset(paletteBlue, 0, sizeof paletteBlue);
    transparency = 0;
    // Alpha starts at 255, so a palette index for which no alpha is read stays opaque.
    std::memset(paletteAlpha, 255, sizeof paletteAlpha);
    keyRed = keyGreen = keyBlue = 0;
}

} // namespace Dravon
