// Arbitrary shapes drawn by a port with an arbitrary origin and clip:
// [origin x][origin y][clip l t r b] then operations of six bytes
// [op][a][b][c][d][e]. A coordinate byte with its high bit set picks one of
// the far values (the ends of the 32-bit range, of the 16-bit range, of what
// a region can hold), any other byte a value near the canvas. Whatever the
// bytes, drawing never fails, and:
//   - no pixel outside the clip (moved by the origin onto the raster)
//     changes;
//   - with an empty clip nothing at all is painted;
//   - the clip moves with the origin;
//   - memory in A, R, G, B order and memory in Cairo's own layout (drawn in
//     place) end with the same pixels.
//
// An input draws at most kMostOperations operations: longer ones reach no
// other paths, only take longer.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/BRVRegion.h"
#include "graphics/CRegion.h"
#include "graphics/CWrapperPort.h"
#include "plat/gfx/BitmapContext.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/testing/Graphics.h"
#include "FuzzCheck.h"
#include "support/HarnessCode.h"

using namespace Dravon;

namespace {

constexpr int kSide = 24;
constexpr std::size_t kMostOperations = 32;

int Coordinate(std::uint8_t byte)
{
    static constexpr int kFar[] = {INT_MIN,  INT_MAX, -32768,    32767,     -65535,     65535,
                                   21474836, -21474836, 1 << 24, -(1 << 24), INT_MIN / 2, INT_MAX / 2};
    if (byte & 0x80)
        return kFar[(byte & 0x7F) % (sizeof kFar / sizeof *kFar)];
    return static_cast<int>(byte) - 40;
}

CRectL RectOf(std::uint8_t const* bytes)
{
    return CRectL(Coordinate(bytes[0]), Coordinate(bytes[1]), Coordinate(bytes[2]), Coordinate(bytes[3]));
}

DRAVON_HARNESS_CODE_BEGIN

// One flag a pixel of the canvas, row after row.
using Pixels = bool[kSide * kSide];

// Marks the pixels the port may paint with its clip and origin now: those
// under the clip's boxes (100 units a pixel), moved from drawing to raster
// coordinates by the origin.
void AddPaintable(CSystemPort const& port, Pixels& paintable)
{
    CRegion clip;
    port.GetClipRegion(clip);
    CPointL const origin = port.GetOrigin();
    BRVRegion const* const boxes = clip.Rgn();
    auto const pixel = [](int units, bool up) {
        std::int64_t const whole = units / 100, part = units % 100;
        return whole + (up && part > 0) - (!up && part < 0);
    };
    for (int k = 0; k < boxes->count; ++k) {
        BRVRegionBox const& box = boxes->boxes[k];
        std::int64_t const left = std::max<std::int64_t>(pixel(box.x1, false) - origin.x, 0);
        std::int64_t const right = std::min<std::int64_t>(pixel(box.x2, true) - origin.x, kSide);
        std::int64_t const top = std::max<std::int64_t>(pixel(box.y1, false) - origin.y, 0);
        std::int64_t const bottom = std::min<std::int64_t>(pixel(box.y2, true) - origin.y, kSide);
        for (std::int64_t y = top; y < bottom; ++y)
            for (std::int64_t x = left; x < right; ++x)
                paintable[y * kSide + x] = true;
    }
}

// Every pixel no clip so far let the port paint is still white.
void CheckOnlyPaintableChanged(Pixels const& paintable, std::uint8_t const* bytes)
{
    for (int i = 0; i < kSide * kSide; ++i) {
        if (!paintable[i])
            Check(bytes[i * 4] == 0xFF && bytes[i * 4 + 1] == 0xFF && bytes[i * 4 + 2] == 0xFF
                  && bytes[i * 4 + 3] == 0xFF);
    }
}

bool Painted(plat::gfx::Context& canvas)
{
    for (std::string const& line : plat::testing::RecordedLog(canvas)) {
        if (line.rfind("fill ", 0) == 0 || line.rfind("stroke ", 0) == 0)
            return true;
    }
    return false;
}

// The canvas's memory as premultiplied words: A, R, G, B bytes, or words in
// the machine's order.
std::vector<std::uint32_t> WordsOf(std::vector<std::uint8_t> const& bytes, bool nativeWords)
{
    std::vector<std::uint32_t> words(bytes.size() / 4);
    if (nativeWords) {
        std::memcpy(words.data(), bytes.data(), bytes.size());
        return words;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::uint8_t const* const b = &bytes[i * 4];
        words[i] = std::uint32_t { b[0] } << 24 | std::uint32_t { b[1] } << 16 | std::uint32_t { b[2] } << 8 | b[3];
    }
    return words;
}

DRAVON_HARNESS_CODE_END

void Draw(CSystemPort& port, std::uint8_t const* op)
{
    CRectL const rect = RectOf(op + 1);
    int const w = Coordinate(op[5]) % 16, h = Coordinate(op[5] >> 1) % 16;
    CBrush const blue(CColor(0x0000FF), kDrawMode_Normal);
    CPen const thick(CColor(0x00FF00), 1 + op[5] % 4, 1 + op[5] % 4, kDrawMode_Normal);
    CRectL const widths(op[5] & 3, op[5] >> 2 & 3, op[5] >> 4 & 3, op[5] >> 6);
    switch (op[0] % 20) {
    case 0: port.DrawLine(rect.left, rect.top, rect.right, rect.bottom, thick); break;
    case 1: port.MoveTo(rect.left, rect.top); port.LineTo(rect.right, rect.bottom); break;
    case 2: port.Line(rect.right, rect.bottom); break;
    case 3: port.FillRect(rect); break;
    case 4: port.DrawRect(rect, blue, thick); break;
    case 5: port.EraseRect(rect); break;
    case 6: port.StrokeOval(rect, thick); break;
    case 7: port.DrawOval(rect); break;
    case 8: port.EraseOval(rect); break;
    case 9: port.DrawRoundRect(rect, w, h, blue, thick); break;
    case 10: port.EraseRoundRect(rect, w, h); break;
    case 11: port.DrawRegion(CRegion(rect), blue, thick); break;
    case 12: port.EraseRegion(CRegion(CRegion(rect), CRegion(CRectL(0, 0, w, h)), CRegion::XOrF)); break;
    case 13: port.Frame(rect, widths, blue, false); break;
    case 14: port.Frame(rect, widths, &blue, nullptr, &port.GetBrush(), &blue, op[5] & 1); break;
    case 15:
        port.Frame(rect, widths, &blue, &port.GetBrush(), nullptr, &blue, &port.GetBrush(), &blue, nullptr, &blue);
        break;
    case 16: port.StrokeRect(rect, thick); break;
    case 17: port.AddOrigin(CPointL(Coordinate(op[1]), Coordinate(op[2]))); break;
    case 18: port.SetClipRegion(CRegion(rect)); break;
    default: port.FillRegion(CRegion(CRegion(rect), CRegion(RectOf(op + 2)), CRegion::UnionF)); break;
    }
}

// The bytes drawn into memory of the layout; the pixels as premultiplied
// words.
std::vector<std::uint32_t> DrawAll(std::uint8_t const* data, std::size_t size, std::uint32_t bitmapInfo)
{
    std::vector<std::uint8_t> bytes(kSide * kSide * 4, 0xFF);
    auto space = plat::gfx::ColorSpace::CreateDeviceRGB();
    auto canvas = plat::gfx::BitmapContext::Create(bytes.data(), kSide, kSide, 8, kSide * 4, space.Get(), bitmapInfo);
    canvas->TranslateCTM(0, kSide);
    canvas->ScaleCTM(1, -1);
    auto osPort = plat::gfx::GraphicsContext::Create(canvas.Get(), true);
    {
        CWrapperPort port(osPort.Get(), nullptr);
        port.SetPortContext(osPort.Get(), CRectL(0, 0, kSide, kSide));
        port.SetEraser(CBrush(CColor(0xFF0000), kDrawMode_Normal), false);

        CRegion const clip(RectOf(data + 2));
        port.SetClipRegion(clip);
        CPointL const origin(Coordinate(data[0]), Coordinate(data[1]));
        port.SetOrigin(origin);
        CRegion moved(clip);
        moved.Offset(origin.x, origin.y);
        CRegion held;
        port.GetClipRegion(held);
        Check(held.Equals(moved));

        Pixels paintable = {};
        bool clipMoved = true;
        for (std::size_t at = 6; at + 6 <= size && at / 6 <= kMostOperations; at += 6) {
            // Origin and clip change only between drawing operations, and
            // only by the operations that set them.
            if (clipMoved) {
                AddPaintable(port, paintable);
                port.GetClipRegion(held);
            }
            bool const empty = held.IsEmpty();
            std::uint8_t const op = data[at] % 20;
            clipMoved = op == 17 || op == 18;
            // The canvas's calls are written down only while the clip is
            // empty, when none may paint.
            if (empty)
                plat::testing::StartRecording(*canvas);
            Draw(port, data + at);
            if (empty) {
                Check(!Painted(*canvas));
                plat::testing::StopRecording(*canvas);
            }
            CheckOnlyPaintableChanged(paintable, bytes.data());
        }
    }
    return WordsOf(bytes, bitmapInfo & plat::gfx::kBitmapByteOrderMask);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size < 6)
        return 0;
    Check(DrawAll(data, size, plat::gfx::kImageAlphaPremultipliedFirst)
          == DrawAll(data, size, plat::gfx::kImageAlphaPremultipliedFirst | plat::gfx::kBitmapByteOrder32Host));
    return 0;
}
