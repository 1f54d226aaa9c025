// Every display preparation operation over small pixmaps of any depth, plane
// count, size and origin, with rectangles anywhere, chosen by the input:
//
//   [operation][source: bits, planes, x, y, width, height]
//   [display: bits, x, y, width, height][mask: bits, x, y, width, height]
//   [srcRect: 4 signed bytes][dstRect: 4 signed bytes][pixel bytes...]
//
// Nothing may be read or written outside the pixmaps (the sanitizers watch),
// and no byte of a display or mask outside its clipped destination rectangle
// may change.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/CRectL.h"
#include "pixels/CDisplayPixmap.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/DisplayPreparation.h"
#include "FuzzCheck.h"

namespace {

using Dravon::CDisplayPixmap;
using Dravon::CMemoryPixmap;
using Dravon::CRectL;

class Input {
public:
    Input(std::uint8_t const* data, std::size_t size) : mData(data), mSize(size) {}
    std::uint8_t Byte() { return mAt < mSize ? mData[mAt++] : 0; }
    int Signed() { return static_cast<std::int8_t>(Byte()) / 4; } // -32 to 31
    int Pick(int count) { return Byte() % count; }
    CRectL Rect()
    {
        int const left = Signed(), top = Signed(), right = Signed(), bottom = Signed();
        return CRectL(left, top, right, bottom);
    }
    // What is left, over and over, to fill pixels.
    void Fill(unsigned char* bytes, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            bytes[i] = mAt < mSize ? mData[mAt + i % (mSize - mAt)] : static_cast<unsigned char>(i);
    }

private:
    std::uint8_t const* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

int const kDisplayBits[] = {8, 32, 24, 16, 1};
int const kSourceBits[] = {8, 8, 8, 16};

struct Geometry {
    int x, y, width, height;
};

Geometry Place(Input& in)
{
    int const x = in.Signed() / 4, y = in.Signed() / 4;
    return {x, y, in.Pick(40), in.Pick(12)};
}

CDisplayPixmap MakeDisplay(Input& in)
{
    int const bits = kDisplayBits[in.Pick(5)];
    Geometry const g = Place(in);
    CDisplayPixmap display(bits, g.width, g.height);
    display.SetOrigin(Dravon::CPointL(g.x, g.y));
    return display;
}

std::size_t Bytes(CDisplayPixmap const& display)
{
    return static_cast<std::size_t>(display.GetRowBytes()) * static_cast<std::size_t>(display.GetHeight());
}

// Which bytes of the display belong to its pixels inside `rect`.
std::vector<bool> Inside(CDisplayPixmap const& display, CRectL const& rect)
{
    std::vector<bool> inside(Bytes(display), false);
    CRectL const b = display.Bounds();
    int const pixelBytes = display.GetPixBits() / 8; // no kernel writes below 8 bits
    for (int y = std::max(rect.top, b.top); y < std::min(rect.bottom, b.bottom); ++y)
        for (int x = std::max(rect.left, b.left); x < std::min(rect.right, b.right); ++x)
            for (int k = 0; k < pixelBytes; ++k)
                inside[static_cast<std::size_t>((y - b.top) * display.GetRowBytes() + (x - b.left) * pixelBytes + k)] =
                    true;
    return inside;
}

void CheckOutsideKept(CDisplayPixmap const& display, std::vector<unsigned char> const& before, CRectL const& rect)
{
    std::vector<bool> const inside = Inside(display, rect);
    for (std::size_t i = 0; i < before.size(); ++i)
        Check(inside[i] || display.Base()[i] == before[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    Input in(data, size);
    int const operation = in.Pick(9);
    int const sourceBits = kSourceBits[in.Pick(4)];
    int const planes = 1 + in.Pick(5);
    Geometry const g = Place(in);
    CMemoryPixmap source(sourceBits, g.x, g.y, g.width, g.height, planes, 1 + in.Pick(4), 0);
    CDisplayPixmap display = MakeDisplay(in);
    CDisplayPixmap mask = MakeDisplay(in);
    CRectL const srcRect = in.Rect();
    CRectL const dstRect = in.Rect();
    in.Fill(source.Base(), source.GetBlockSize());
    in.Fill(display.Base(), Bytes(display));
    in.Fill(mask.Base(), Bytes(mask));
    std::vector<unsigned char> const displayBefore(display.Base(), display.Base() + Bytes(display));
    std::vector<unsigned char> const maskBefore(mask.Base(), mask.Base() + Bytes(mask));

    switch (operation) {
    case 0:
        Dravon::PrepareDisplayGray(source, display, srcRect, dstRect);
        break;
    case 1:
        Dravon::PrepareDisplayGrayToRGBNoAlpha(source, display, srcRect, dstRect);
        break;
    case 2:
        Dravon::PrepareDisplayGrayAlpha(source, display, srcRect, dstRect);
        break;
    case 3:
        Dravon::PrepareDisplayGrayAlpha(source, display, mask, srcRect, dstRect);
        break;
    case 4:
        Dravon::PrepareDisplayRGB(source, display, srcRect, dstRect);
        break;
    case 5:
        Dravon::PrepareDisplayRGBAlphaNoBlend(source, display, srcRect, dstRect);
        break;
    case 6:
        Dravon::PrepareDisplayRGBAlpha(source, display, srcRect, dstRect);
        break;
    case 7:
        Dravon::PrepareDisplayRGBAlpha(source, display, mask, srcRect, dstRect);
        break;
    default:
        Dravon::MatDisplayRGBAlpha(source, display, srcRect, dstRect);
    }
    CheckOutsideKept(display, displayBefore, dstRect);
    CheckOutsideKept(mask, maskBefore, dstRect);
    return 0;
}
