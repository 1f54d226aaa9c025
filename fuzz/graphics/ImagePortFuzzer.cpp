// Arbitrary image operations on an offscreen image and a window's port:
//   [format/depth][origin x][origin y][clip 4 bytes][op][pixmap planes]
//   [pixmap w][pixmap h][source 4 bytes][dest 4 bytes][scroll dx][dy][fill...]
// Rectangles may be empty, reversed or outside the pixmap. Whatever the
// bytes, nothing reads or writes outside its memory (the sanitizers watch),
// and:
//   - pixels outside the port's clip keep their bytes;
//   - the area Scroll exposes lies inside the scrolled rectangle.
//
// The framework's services (the drawing tools and their shared images among
// them) are made by the first input that needs them and kept, as in a host
// that draws many times.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/CIcon.h"
#include "graphics/CImage.h"
#include "graphics/CWindowPort.h"
#include "pixels/CDisplayPixmap.h"
#include "pixels/CMemoryPixmap.h"
#include "plat/ui/Window.h"
#include "FuzzCheck.h"
#include "support/HarnessCode.h"

using namespace Dravon;

namespace {

constexpr int kSide = 24;

// A window's content port without a platform context: bounds, scrolling.
class WindowPort : public CWindowPort {
public:
    explicit WindowPort(plat::ui::Window* window) : mWindow(window) {}
    plat::ui::Window* GetOSWindow() const override { return mWindow; }
    plat::gfx::GraphicsContext* GetOSPort() const override { return nullptr; }

private:
    plat::ui::Window* mWindow;
};

DRAVON_HARNESS_CODE_BEGIN

// Whether every pixel outside the clip rectangle (in drawing coordinates,
// which are port coordinates plus the origin) has its bytes of before.
bool OutsideUnchanged(CDisplayPixmap const& pixels, std::uint8_t const* before, int pixelBytes, CRectL const& clip,
                      CPointL const& origin, bool clipped)
{
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            int const px = x + origin.x, py = y + origin.y;
            if (clipped && px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom)
                continue;
            std::size_t const at = static_cast<std::size_t>(y) * pixels.GetRowBytes() + std::size_t(x) * pixelBytes;
            if (std::memcmp(before + at, pixels.Base() + at, pixelBytes) != 0)
                return false;
        }
    return true;
}

DRAVON_HARNESS_CODE_END

struct Reader {
    std::uint8_t const* data;
    std::size_t size;
    std::size_t at = 0;
    int Byte() { return at < size ? data[at++] : 0; }
    // A coordinate a little outside the image on every side.
    int Coordinate() { return Byte() % (kSide + 16) - 8; }
    CRectL Rect()
    {
        int const left = Coordinate(), top = Coordinate(), right = Coordinate(), bottom = Coordinate();
        return CRectL(left, top, right, bottom);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    Reader in {data, size};
    int const kind = in.Byte() % 4;
    EImageFormat const format = kind == 3 ? kImageFormatGray : kImageFormatRGB;
    int const depth = kind == 0 ? 32 : kind == 1 ? 24 : kind == 2 ? 16 : 8;
    CImage image(format, depth, kSide, kSide);
    CPointL const origin(in.Byte() % 9 - 4, in.Byte() % 9 - 4);
    image.SetOrigin(origin);
    CRectL const clipRect = in.Rect();
    image.SetClipRegion(CRegion(clipRect));

    int const op = in.Byte() % 5;
    int const planes = in.Byte() % 6;
    int const width = in.Byte() % 20, height = in.Byte() % 20;
    CRectL const source = in.Rect(), dest = in.Rect();
    int const dx = in.Byte() % 41 - 20, dy = in.Byte() % 41 - 20;
    CMemoryPixmap pixmap(8, width, height, std::max(planes, 1), 4, 0);
    for (long i = 0; i < pixmap.GetPlaneBytes() * pixmap.GetPlanes(); ++i)
        pixmap.Base()[i] = static_cast<std::uint8_t>(in.Byte());

    CDisplayPixmap const& pixels = *image.GetPixmap();
    std::size_t const bytes = static_cast<std::size_t>(pixels.GetRowBytes()) * kSide;
    std::vector<std::uint8_t> const before(pixels.Base(), pixels.Base() + bytes);
    CBrush const brush(CColor(0x336699), kDrawMode_Normal);

    switch (op) {
    case 0:
        image.DrawPixmap(pixmap, source, dest, nullptr);
        break;
    case 1:
        image.FillPixmap(pixmap, source, dest, brush, dx & 1);
        break;
    case 2: {
        CImage other(kImageFormatRGB, 32, kSide, kSide);
        other.DrawPixmap(pixmap, pixmap.Bounds(), CRectL(0, 0, kSide, kSide), nullptr);
        image.Copy(other, source, dest);
        break;
    }
    case 3: {
        std::unique_ptr<CMemoryPixmap> standard =
            width && height ? std::make_unique<CMemoryPixmap>(pixmap) : nullptr;
        CIcon const icon(std::move(standard), nullptr);
        image.Plot(icon, CPointL(dest.left, dest.top), (dx & 7) / 4.0, (dy & 7) / 4.0, std::floor);
        image.Stamp(icon, dest, brush, dy & 1);
        break;
    }
    default: {
        plat::ui::Window window({{0, 0}, double(kSide), double(kSide)}, "Fuzz");
        WindowPort port(&window);
        CRegion exposed;
        port.Scroll(source, dx, dy, exposed);
        CRegion outside;
        CRegion::DifferenceF(exposed, CRegion(source), outside);
        Check(outside.IsEmpty());
        port.SetOrigin(origin);
        port.ScrollWindow(dest, dx, dy);
        Check(port.GetOrigin() == origin);
        break;
    }
    }

    Check(OutsideUnchanged(pixels, before.data(), depth / 8, clipRect, origin, image.GetOSPort() != nullptr));
    return 0;
}
