/*
 * Keeps one plane of pixels in a memory block and ties that block's life to an image port.
 * Attaching allocates zeroed pixels and hands the pixmap to the port through the graphics layer;
 * detaching undoes both, and the destructor, assignment and SetPort go through it.
 * MakePlatformImage wraps the same memory for drawing, so its result depends on the block staying
 * in place.
 */
#include "pixels/CDisplayPixmap.h"

#include "core/UpperLayers.h"
#include "plat/gfx/DataProvider.h"

namespace Dravon {
namespace {

constexpr int kPlanes = 1;
constexpr int kRowAlignment = 4;

} // namespace

CDisplayPixmap::CDisplayPixmap(CImagePort& port, int width, int height)
    : CDisplayPixmap(GraphicsLayer().ImagePortDepth(port), width, height)
{
    // The delegated constructor has already allocated the pixels, so the port receives a pixmap
    // that is ready to draw into.
    mPort = &port;
    GraphicsLayer().ImagePortSetPixmap(port, this);
}

CDisplayPixmap::CDisplayPixmap(int pixelBits, int width, int height)
    : CBasicPixmap(pixelBits, width, height, kPlanes, kRowAlignment)
{
    Construct();
}

CDisplayPixmap::CDisplayPixmap(CDisplayPixmap const& source) : CBasicPixmap(source), mPixels(source.mPixels) {}

CDisplayPixmap& CDisplayPixmap::operator=(CDisplayPixmap const& source)
{
    if (this == &source)
        return *this;
    // Detaching comes first because it frees the pixels; after the copy it would throw away the
    // new ones.
    Detach();
    mPixels = source.mPixels;
    CBasicPixmap::operator=(source);
    return *this;
}

CDisplayPixmap::~CDisplayPixmap() { Detach(); }

void CDisplayPixmap::SetPort(CImagePort* port)
{
    if (port == mPort)
        return;
    Detach();
    if (!port)
        return;
    // Detach frees the block but leaves the geometry, so the pixels come back at the same size,
    // cleared to zero.
    Construct();
    mPort = port;
    GraphicsLayer().ImagePortSetPixmap(*port, this);
}

void CDisplayPixmap::Detach()
{
    if (!mPort)
        return;
    CImagePort* const port = mPort;
    // Cleared before the port is told, so a nested call that detaches again finds no port and
    // returns.
    mPort = nullptr;
    // The port may have been given another pixmap since; that one must stay in place.
    if (GraphicsLayer().ImagePortPixmap(*port) == this)
        GraphicsLayer().ImagePortSetPixmap(*port, nullptr);
    Dispose();
}

unsigned char* CDisplayPixmap::Base() const { return const_cast<unsigned char*>(mPixels.Data()); }

// The block follows first: when it cannot grow, the geometry still says what
// the block holds.
void CDisplayPixmap::SetDimensions(int width, int height)
{
    if (width == GetWidth() && height == GetHeight())
        return;
    int const rowBytes = CheckedRowBytes(width, height);
    mPixels.Resize(GeometryBytes(kPlanes, height, rowBytes), 0);
    CBasicPixmap::SetDimensions(width, height);
}

// New storage reads as zeros: a fresh image is transparent black.
void CDisplayPixmap::Construct() { mPixels.Resize(PixelBytes(), 0); }

void CDisplayPixmap::Dispose() { mPixels.BaseFree(); }

plat::gfx::Ref<plat::gfx::Image> CDisplayPixmap::MakePlatformImage(bool alpha, plat::gfx::ColorSpace* space) const
{
    using namespace plat::gfx;
    if (GetPlanes() != 1)
        return nullptr;
    int const bits = GetPixBits();
    // At 8 bits the caller's colour space is ignored, because a grey sample has one component.
    Ref<ColorSpace> const imageSpace = bits < 9 ? ColorSpace::CreateDeviceGray()
                                       : space  ? Ref<ColorSpace>::RetainOf(space)
                                                : ColorSpace::CreateDeviceRGB();
    std::uint32_t alphaInfo = kImageAlphaNone;
    if (bits == 32)
        alphaInfo = alpha ? kImageAlphaFirst : kImageAlphaNoneSkipFirst;
    else if (bits != 8 && bits != 24)
        return nullptr;
    std::size_t const rowBytes = static_cast<std::size_t>(GetRowBytes());
    std::size_t const height = static_cast<std::size_t>(GetHeight());
    // The length covers whole rows, including the padding that aligns them to 4 bytes.
    Ref<DataProvider> const provider = DataProvider::CreateWithData(nullptr, Base(), rowBytes * height, nullptr);
    if (!provider)
        return nullptr;
    return Image::Create(static_cast<std::size_t>(GetWidth()), height, 8, static_cast<std::size_t>(bits), rowBytes,
                         imageSpace.Get(), alphaInfo, provider.Get(), nullptr, false, 0);
}

} // namespace Dravon
