// Paints that go straight into a 32-bit premultiplied store through pixman,
// without Cairo: a fill of whole-pixel boxes in one colour, and an image at a
// whole-pixel offset. Cairo itself hands exactly these to pixman (its colour
// taken to 16 bits a component the way it does below), so the pixels come out
// the same; what is saved is Cairo's work around each call and, for a store
// Cairo cannot draw in, the shadow's conversion in and out.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>

#include "gfx/Compositing.h"
#include "gfx/ContextImpl.h"
#include "gfx/ImageSurfaces.h"
#include "gfx/PixelConversion.h"

namespace plat::gfx {
namespace {

std::atomic<bool> gDirect { true };

// Cairo's image surfaces hold at most this many pixels a side; pixman takes
// what Cairo takes.
constexpr std::size_t kMaxImageSide = 32767;

// A raster coordinate on a whole pixel, taken to kCairoReach when it lies
// farther off.
bool Whole(double v, int& out)
{
    if (!std::isfinite(v) || v != std::floor(v))
        return false;
    out = static_cast<int>(std::clamp(v, double(-kCairoReach), double(kCairoReach)));
    return true;
}

pixman_box32_t Intersect(pixman_box32_t const& a, pixman_box32_t const& b)
{
    return { std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2) };
}

bool IsEmpty(pixman_box32_t const& b) { return b.x2 <= b.x1 || b.y2 <= b.y1; }

pixman_op_t PixmanOperator(int blendMode)
{
    switch (blendMode) {
    case kBlendModeCopy:
        return PIXMAN_OP_SRC;
    case kBlendModeXOR:
        return PIXMAN_OP_XOR;
    default:
        return PIXMAN_OP_OVER; // as Cairo draws the modes it does not know
    }
}

// A colour component as Cairo holds it: the nearest of 65536 steps.
std::uint16_t Short(double v) { return static_cast<std::uint16_t>(v * 65535.0 + 0.5); }

// The state's fill colour, premultiplied in 16 bits a component, as Cairo
// gives it to pixman (which keeps the top eight bits).
pixman_color_t FillColor(std::array<double, 4> const& c)
{
    return { Short(c[0] * c[3]), Short(c[1] * c[3]), Short(c[2] * c[3]), Short(c[3]) };
}

} // namespace

bool DirectPainting() { return gDirect.load(std::memory_order_relaxed); }
void SetDirectPainting(bool on) { gDirect.store(on, std::memory_order_relaxed); }

bool AlongAxes(std::array<Point, 4> const& c)
{
    // Each side along an axis, starting along either.
    return (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x)
        || (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y);
}

bool WholePixelBox(std::array<Point, 4> const& c, pixman_box32_t& box)
{
    int x1, y1, x2, y2;
    if (!AlongAxes(c) || !Whole(c[0].x, x1) || !Whole(c[0].y, y1) || !Whole(c[2].x, x2) || !Whole(c[2].y, y2))
        return false;
    box = { std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2) };
    return true;
}

namespace {

// The pixels of the boxes together within the raster, as boxes that share
// none, in bands from the top (pixman's regions), intersected with `within`
// when given.
void Pixels(std::vector<pixman_box32_t> const& boxes, int width, int height, std::vector<pixman_box32_t> const* within,
            std::vector<pixman_box32_t>& into)
{
    pixman_region32_t region, bounds;
    pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
    if (within)
        pixman_region32_init_rects(&bounds, within->data(), static_cast<int>(within->size()));
    else
        pixman_region32_init_rect(&bounds, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    pixman_region32_intersect(&region, &region, &bounds);
    int count = 0;
    pixman_box32_t const* const pixels = pixman_region32_rectangles(&region, &count);
    into.assign(pixels, pixels + count);
    pixman_region32_fini(&bounds);
    pixman_region32_fini(&region);
}

} // namespace

std::shared_ptr<ClipShape const> Context::Impl::MakeClipShape(DevicePath const& shapePath, bool antialias) const
{
    auto shape = std::make_shared<ClipShape>();
    shape->path.elements = shapePath.elements;
    shape->antialias = antialias;
    shape->farOff = shapePath.Bounds().FarOff();
    // The path is quads: move, three lines, close.
    std::vector<pixman_box32_t> boxes;
    for (std::size_t i = 0; i + 5 <= shapePath.elements.size(); i += 5) {
        auto const& e = shapePath.elements;
        pixman_box32_t box;
        if (!WholePixelBox({ e[i].points[0], e[i + 1].points[0], e[i + 2].points[0], e[i + 3].points[0] }, box))
            return shape;
        if (!IsEmpty(box))
            boxes.push_back(box);
    }
    shape->wholePixels = true;
    Pixels(boxes, static_cast<int>(width), static_cast<int>(height), nullptr, shape->boxes);
    return shape;
}

bool Context::Impl::DirectClip()
{
    auto const& clips = state.clips;
    if (state.mask || !std::all_of(clips.begin(), clips.end(), [](auto const& c) { return c->wholePixels; }))
        return false;
    // One clip (or none) is its own pixels; narrower ones are worked out
    // once for as long as they stay.
    if (clips.size() <= 1) {
        directClip = clips.empty() ? &rasterPixels : &clips[0]->boxes;
        return true;
    }
    if (narrowedFor != clips) {
        narrowedFor = clips;
        Pixels(clips[0]->boxes, 0, 0, &clips[1]->boxes, narrowed);
        for (std::size_t i = 2; i < clips.size(); ++i)
            Pixels(narrowed, 0, 0, &clips[i]->boxes, narrowed);
    }
    directClip = &narrowed;
    return true;
}

void Context::Impl::ClipBoxes(pixman_box32_t const* boxes, std::size_t count)
{
    directBoxes.clear();
    // The clip's boxes are sorted by their tops, in bands that do not
    // overlap: those above a box end before it.
    for (std::size_t i = 0; i < count; ++i) {
        pixman_box32_t const& box = boxes[i];
        auto first = std::lower_bound(directClip->begin(), directClip->end(), box.y1,
                                      [](pixman_box32_t const& c, int top) { return c.y2 <= top; });
        for (auto c = first; c != directClip->end() && c->y1 < box.y2; ++c) {
            pixman_box32_t const cut = Intersect(box, *c);
            if (!IsEmpty(cut))
                directBoxes.push_back(cut);
        }
    }
}

void Context::Impl::SwapDirectBoxes()
{
    auto* const data = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(direct));
    auto const stride = static_cast<std::size_t>(pixman_image_get_stride(direct));
    for (pixman_box32_t const& b : directBoxes) {
        for (int y = b.y1; y < b.y2; ++y) {
            std::uint8_t* const row = data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(b.x1) * 4;
            pixels::SwapWords(row, row, static_cast<std::size_t>(b.x2 - b.x1));
        }
    }
}

bool Context::Impl::PaintDirect(Paint const& paint)
{
    // Pixman draws only within the shape, and at full coverage.
    if (!direct || !DirectPainting() || paint.kind == Paint::Kind::Stroke || state.alpha < 1.0
        || state.blendMode == kBlendModeSourceOut)
        return false;
    pixman_op_t op = PixmanOperator(state.blendMode);
    if (paint.kind == Paint::Kind::Image)
        return PaintImageDirect(*paint.image, paint.imageToRaster, op);
    if (!paint.boxes || !DirectClip())
        return false;
    ClipBoxes(paint.boxes->data(), paint.boxes->size());
    pixman_color_t color = FillColor(state.fill);
    if (op == PIXMAN_OP_OVER && color.alpha == 0xFFFF)
        op = PIXMAN_OP_SRC; // the same pixels, and pixman only stores them
    // The colour's pixel keeps the top eight bits of each component, as
    // pixman's does.
    std::uint32_t const pixel = std::uint32_t(color.alpha >> 8) << 24 | std::uint32_t(color.red >> 8) << 16
        | std::uint32_t(color.green >> 8) << 8 | std::uint32_t(color.blue >> 8);
    if (op == PIXMAN_OP_SRC) {
        // Stored as it is, or with its bytes reversed into a reversed store.
        auto* const bits = pixman_image_get_data(direct);
        int const stride = pixman_image_get_stride(direct) / 4;
        std::uint32_t const filler = directSwapped ? __builtin_bswap32(pixel) : pixel;
        for (pixman_box32_t const& b : directBoxes)
            pixman_fill(bits, stride, 32, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1, filler);
    } else {
        // A blend reads the store: a reversed one is turned round for the
        // time.
        *pixman_image_get_data(solid) = pixel;
        if (directSwapped)
            SwapDirectBoxes();
        for (pixman_box32_t const& b : directBoxes)
            pixman_image_composite32(op, solid, nullptr, direct, 0, 0, 0, 0, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1);
        if (directSwapped)
            SwapDirectBoxes();
    }
    MarkStale();
    return true;
}

bool Context::Impl::PaintImageDirect(Image const& image, AffineTransform const& imageToRaster, pixman_op_t op)
{
    // Image pixels land one to one on raster pixels, no turn or flip.
    AffineTransform const& t = imageToRaster;
    int x, y;
    if (t.a != 1 || t.b != 0 || t.c != 0 || t.d != 1 || !Whole(t.tx, x) || !Whole(t.ty, y) || !DirectClip()
        || image.Width() > kMaxImageSide || image.Height() > kMaxImageSide)
        return false;
    pixman_box32_t const box { x, y, x + static_cast<int>(image.Width()), y + static_cast<int>(image.Height()) };
    ClipBoxes(&box, 1);
    // Over onto reversed words goes in one pass, reading each pixel once
    // where turning the boxes round and back would go over them three times:
    // from the image's own bytes the first time it is drawn (unless they lie
    // in the store, which the pass changes), else from its converted pixels.
    bool const overReversed = directSwapped && op == PIXMAN_OP_OVER;
    bool const ownBytes = overReversed && pixels::OverOntoReversedTakes(image.Format()) && !InStore(image)
        && ImageAccess::FirstDraw(image);
    pixman_image_t* const converted = ownBytes ? nullptr : ImageAccess::Pixels(image);
    if (!ownBytes && !converted)
        return false;
    if (overReversed && (ownBytes || pixels::OverOntoReversedTakes(kNativeARGB32Pre))) {
        auto* const store = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(direct));
        auto const storeStride = static_cast<std::size_t>(pixman_image_get_stride(direct));
        auto const* const source
            = ownBytes ? image.FirstRow() : reinterpret_cast<std::uint8_t const*>(pixman_image_get_data(converted));
        std::size_t const sourceStride
            = ownBytes ? image.BytesPerRow() : static_cast<std::size_t>(pixman_image_get_stride(converted));
        PixelFormat const format = ownBytes ? image.Format() : kNativeARGB32Pre;
        for (pixman_box32_t const& b : directBoxes) {
            for (int row = b.y1; row < b.y2; ++row)
                pixels::OverOntoReversed(format,
                                         source + static_cast<std::size_t>(row - y) * sourceStride
                                             + static_cast<std::size_t>(b.x1 - x) * 4,
                                         store + static_cast<std::size_t>(row) * storeStride
                                             + static_cast<std::size_t>(b.x1) * 4,
                                         static_cast<std::size_t>(b.x2 - b.x1));
        }
    } else {
        if (directSwapped)
            SwapDirectBoxes();
        for (pixman_box32_t const& b : directBoxes)
            pixman_image_composite32(op, converted, nullptr, direct, b.x1 - x, b.y1 - y, 0, 0, b.x1, b.y1,
                                     b.x2 - b.x1, b.y2 - b.y1);
        if (directSwapped)
            SwapDirectBoxes();
    }
    MarkStale();
    return true;
}

bool Context::Impl::InStore(Image const& image) const
{
    auto const* const store = reinterpret_cast<std::uint8_t const*>(pixman_image_get_data(direct));
    std::size_t const storeBytes = static_cast<std::size_t>(pixman_image_get_stride(direct)) * (height - 1) + width * 4;
    std::uint8_t const* const first = image.FirstRow();
    std::uint8_t const* const end
        = first + image.BytesPerRow() * (image.Height() - 1) + image.Width() * pixels::BytesPerPixel(image.Format());
    return std::less<>()(first, store + storeBytes) && std::less<>()(store, end);
}

// Cairo keeps nothing of a raster it draws in; a shadow must read the pixels
// painted straight into the store again before Cairo draws over them.
void Context::Impl::MarkStale()
{
    if (inPlace)
        return;
    for (pixman_box32_t const& b : directBoxes)
        staleShadow = staleShadow.Union({ b.x1, b.y1, b.x2, b.y2 });
}

} // namespace plat::gfx
