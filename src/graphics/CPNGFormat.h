#pragma once

namespace Dravon {

// What a PNG file's header and tables say, as the decoder reads them: the
// header chunk's fields, the image and pass layouts derived from them, the
// palette and the transparency.
//
// Layout record 0 is the whole image; records 1 to 7 are the seven passes
// of Adam7 interlacing, each a sub-grid of the image:
//
//   record  x start  y start  x step  y step
//     1        0        0       8       8
//     2        4        0       8       8
//     3        0        4       4       8
//     4        2        0       4       4
//     5        0        2       2       4
//     6        1        0       2       2
//     7        0        1       1       2
//
// Pixel (i, j) of a record lies at column x start + i * x step and row
// y start + j * y step of the image. The pass sizes are set only for
// interlaced images.
class CPNGFormat {
public:
    struct LayoutInfo {
        int width;
        int height;
        // Bytes of a row: its pixel bytes and, with filter method 0, the
        // filter-type byte in front.
        int stride;
        // Stride times height.
        int total;
        int xStart;
        int yStart;
        int xStep;
        int yStep;
    };

    CPNGFormat();
    CPNGFormat(CPNGFormat const&) = default;
    CPNGFormat& operator=(CPNGFormat const&) = default;
    virtual ~CPNGFormat() = default;

    // The fresh state: sizes, palette and key zero, palette alpha 255, the
    // layout records' starts and steps as in the table.
    virtual void Reset();

    unsigned int width;
    unsigned int height;
    unsigned char bitDepth;
    unsigned char colourType;
    unsigned char compressionMethod;
    unsigned char filterMethod;
    unsigned char interlaceMethod;
    // Samples a pixel has: 1 grey, 3 RGB, 1 palette index, 2 grey and alpha,
    // 4 RGBA; 0 for any other colour type.
    unsigned char channels;
    LayoutInfo layout[8];
    // The bytes the image data must inflate to.
    unsigned int expectedSize;
    unsigned char paletteRed[256];
    unsigned char paletteGreen[256];
    unsigned char paletteBlue[256];
    // For a palette image the number of alpha entries read; otherwise 1 when
    // a colour key was read; 0 without a transparency chunk.
    int transparency;
    unsigned char paletteAlpha[256];
    // The colour key; a grey image's key is in all three.
    unsigned short keyRed;
    unsigned short keyGreen;
    unsigned short keyBlue;
};

} // namespace Dravon
