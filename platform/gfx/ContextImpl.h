#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>
#include <pixman.h>

#include "plat/gfx/Context.h"
#include "plat/gfx/Image.h"

namespace plat::font {
class Font;
}

// The inside of a Context: its state stack, its path, its raster and its
// recording, shared by the context's own sources, the theme drawing, the text
// drawing (plat/font) and the test controls.
namespace plat::gfx {

// Cairo holds coordinates as fixed-point numbers that wrap past 2^23 pixels;
// this far, with room to spare, it draws what it is given.
constexpr int kCairoReach = 1 << 22;

// A box of device pixels in raster coordinates (x right, y down from the first
// row); right and bottom are outside.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Whether the box reaches past the coordinates Cairo holds exactly
    // (fixed-point numbers that wrap past 2^23 pixels), with room to spare.
    bool FarOff() const
    {
        return left < -kCairoReach || top < -kCairoReach || right > kCairoReach || bottom > kCairoReach;
    }
    // The pixels the points span, rounded out.
    static PixelBox Around(Point const* points, std::size_t count);
    PixelBox Intersect(PixelBox const& other) const;
    PixelBox Union(PixelBox const& other) const;
};

// A path in raster coordinates, as Cairo takes it (quadratic curves become
// cubic ones), with its text for the recording when one is kept.
struct DevicePath {
    enum class Op : std::uint8_t { Move, Line, Curve, Close };
    struct Element {
        Op op;
        std::array<Point, 3> points; // Move and Line use the first; Curve all three
    };

    std::vector<Element> elements;
    std::string text;
    bool hasCurrent = false;
    Point current;
    Point subpathStart;

    bool IsEmpty() const { return elements.empty(); }
    // Empties the path and keeps its storage.
    void Clear();
    // Whether the two hold the same elements (the text aside).
    bool SameElements(DevicePath const& other) const;
    void MoveTo(Point p);
    void LineTo(Point p);
    void CurveTo(Point c1, Point c2, Point p);
    void Close();
    // The raster pixels the path's points span, rounded out.
    PixelBox Bounds() const;
};

// Clip of a state: rectangle paths (union within one, intersection across),
// and at most one mask of coverage, already intersected.
struct ClipShape {
    DevicePath path;
    bool antialias = true;
    // When every rectangle lies on whole pixels the clip is exact whatever
    // the anti-aliasing: `boxes` are then the raster pixels it leaves, boxes
    // that share none, in bands from the top.
    bool wholePixels = false;
    std::vector<pixman_box32_t> boxes;
    // Reaching past the coordinates Cairo holds (PixelBox::FarOff).
    bool farOff = false;
};

// Whether the corners, in order, make a rectangle along the axes.
bool AlongAxes(std::array<Point, 4> const& corners);

// The pixels a quad covers when it is a rectangle along the axes with
// whole-number corners (raster coordinates); false otherwise. Filled, such a
// rectangle covers exactly those pixels, aliased or not. Corners farther off
// than kCairoReach are taken to it, which leaves the raster's pixels as they
// are.
bool WholePixelBox(std::array<Point, 4> const& corners, pixman_box32_t& box);

struct ClipMask {
    explicit ClipMask(cairo_surface_t* surface) : surface(surface) { }
    ~ClipMask() { cairo_surface_destroy(surface); }
    ClipMask(ClipMask const&) = delete;
    ClipMask& operator=(ClipMask const&) = delete;
    cairo_surface_t* surface; // A8, the raster's size
};

struct GState {
    AffineTransform ctm;
    std::array<double, 4> fill { 0, 0, 0, 1 };
    std::array<double, 4> stroke { 0, 0, 0, 1 };
    double lineWidth = 1.0;
    double dashPhase = 0.0;
    std::vector<double> dash;
    int blendMode = kBlendModeNormal;
    double alpha = 1.0;
    bool antialias = true;
    Size patternPhase;
    std::vector<std::shared_ptr<ClipShape const>> clips;
    std::shared_ptr<ClipMask const> mask;
    PixelBox clipBox; // the raster pixels the clip may leave
    font::Font const* font = nullptr; // set by Font::SetInContext; text names its own font
};

// The caller's memory a context draws into, when it has one.
struct Store {
    std::uint8_t* data;
    std::size_t bytesPerRow;
    PixelFormat format;
};

struct Context::Impl {
    Impl(Context& owner, std::size_t width, std::size_t height, Store const* store);
    ~Impl();
    Impl(Impl const&) = delete;
    Impl& operator=(Impl const&) = delete;

    // User space to raster coordinates: the CTM, then device space (y up)
    // turned over onto the raster (y down).
    AffineTransform UserToRaster() const;
    PixelBox RasterBox() const { return { 0, 0, static_cast<int>(width), static_cast<int>(height) }; }

    // The recording: a line, or what makes one, which is only called while
    // the context records.
    bool Recording() const { return log && muted == 0; }
    void Record(char const* line)
    {
        if (Recording())
            log->emplace_back(line);
    }
    template <class MakeLine>
    void Record(MakeLine const& make)
    {
        if (Recording())
            log->push_back(make());
    }

    // What one painting call paints.
    struct Paint {
        enum class Kind { Fill, Stroke, Image } kind;
        DevicePath const* shape;
        Image* image = nullptr;
        AffineTransform imageToRaster; // image pixels to raster coordinates
        // A fill's shape as the whole pixels it covers, when it is made of
        // rectangles on whole pixels that share no pixel; null otherwise.
        std::vector<pixman_box32_t> const* boxes = nullptr;
    };
    // Records the paint (unless told not to) and paints it.
    void PaintShape(Paint const& paint, bool record = true);
    void RecordPaint(Paint const& paint) { Record([&] { return PaintLine(paint); }); }
    // Glyphs and underlines in raster coordinates, painted in their own
    // colour with the state's clip, mask and blend mode. The caller records
    // the run.
    struct GlyphRun {
        cairo_scaled_font_t* font; // its matrix maps glyph space to raster pixels
        std::vector<cairo_glyph_t> glyphs;
        std::vector<PixelBox> underlines;
        std::array<double, 4> color { 0, 0, 0, 1 };
    };
    void PaintGlyphs(GlyphRun const& run);
    // A grey image laid through `imageToRaster` narrows the clip mask.
    void AddMask(Image& image, AffineTransform const& imageToRaster, DevicePath const& shape);

    // The clip shape of rectangles already turned into `path`.
    std::shared_ptr<ClipShape const> MakeClipShape(DevicePath const& path, bool antialias) const;

    // The last few clips of rectangles made, and what made each: drawing
    // often goes back and forth between a few clips.
    struct ClipMemo {
        std::vector<Rect> rects;
        AffineTransform toRaster;
        bool antialias = true;
        PixelBox box;
        std::shared_ptr<ClipShape const> shape;
    };
    std::array<ClipMemo, 4> clipMemos;
    std::size_t nextClipMemo = 0;

    Context& owner;
    std::size_t width;
    std::size_t height;
    // The raster Cairo draws into: premultiplied ARGB32 words in native byte
    // order. It is the caller's memory itself when the store has that layout
    // (`inPlace`), else a shadow of the store.
    cairo_surface_t* surface;
    bool inPlace = false;
    // The store as pixman reaches it, for paints simple enough to go
    // straight there (see PaintDirect); null when it cannot. Its words are
    // a8r8g8b8 with their bytes reversed when `directSwapped`.
    pixman_image_t* direct = nullptr;
    bool directSwapped = false;
    // One pixel repeated, the colour blended by direct fills.
    pixman_image_t* solid = nullptr;
    // The raster pixels painted straight into the store since the shadow
    // last read them.
    PixelBox staleShadow;
    cairo_t* cairo;
    GState state;
    // Saved states: the first `depth` are in use; the others keep their
    // storage for the next save.
    std::vector<GState> saved;
    std::size_t depth = 0;
    DevicePath path;
    // Paths of painting calls and clips, kept for their storage.
    DevicePath figure;
    DevicePath clipPath;
    std::vector<pixman_box32_t> figureBoxes;
    std::unique_ptr<std::vector<std::string>> log;
    int muted = 0; // drawing on behalf of a recorded call: not recorded again
    std::size_t unbalancedRestores = 0;

private:
    // The clip `cairo` holds, valid while `clipsApplied`.
    std::vector<std::shared_ptr<ClipShape const>> appliedClips;
    bool clipsApplied = false;
    // The pixels the clip leaves, for direct paints (see DirectClip): the
    // whole raster, one clip shape's own, or `narrowed`, worked out for the
    // shapes in `narrowedFor`.
    std::vector<pixman_box32_t> rasterPixels;
    std::vector<pixman_box32_t> const* directClip = nullptr;
    std::vector<std::shared_ptr<ClipShape const>> narrowedFor;
    std::vector<pixman_box32_t> narrowed;
    std::vector<pixman_box32_t> directBoxes; // scratch

    // Paints straight into the store, without Cairo, what needs no Cairo to
    // come out exactly as Cairo paints it: a fill of whole-pixel boxes in one
    // colour, or an image at a whole-pixel offset and its own size, through
    // a clip of whole pixels without a mask, with a blend mode pixman has.
    // Answers whether it painted.
    bool PaintDirect(Paint const& paint);
    // Points `directClip` at the pixels the clip leaves; whether direct
    // paints may use them (a clip of whole pixels without a mask).
    bool DirectClip();
    // `boxes` cut by the clip into `directBoxes`.
    void ClipBoxes(pixman_box32_t const* boxes, std::size_t count);
    // Reverses the bytes of the store's words in `directBoxes`.
    void SwapDirectBoxes();
    bool PaintImageDirect(Image const& image, AffineTransform const& imageToRaster, pixman_op_t op);
    // Whether the image's bytes lie in the store.
    bool InStore(Image const& image) const;
    // Notes that `directBoxes` changed in the store alone.
    void MarkStale();

    std::string PaintLine(Paint const& paint) const;
    // Gives `cairo`, outside any cairo_save, the state's clip; Cairo keeps it
    // between calls, so it is built again only when the clip changed.
    void ApplyClips();
    void SetShape(cairo_t* target, Paint const& paint) const;
    PixelBox Extents(Paint const& paint) const;
    // The last steps of every painting call, with the clip applied to
    // `cairo` and then a cairo_save: paints within the pixels `extents` may
    // touch that the clip and the raster leave (nothing when none are left)
    // what `cover` draws on a target whose source is set, with the source
    // `setSource` sets, through the mask when there is one; then restores.
    void Composite(PixelBox extents, std::function<void()> const& setSource,
                   std::function<void(cairo_t*)> const& cover);
    // A context that met an error is replaced by a fresh one over the raster.
    void RenewCairo();
};

// The test controls and the theme reach the inside through here.
struct ContextAccess {
    static Context::Impl& Of(Context const& context) { return context.Internals(); }
};

// Keeps a context's recording quiet while the platform draws on behalf of a
// call it recorded itself (a theme button, a theme background).
class MuteRecording {
public:
    explicit MuteRecording(Context& context) : m_impl(ContextAccess::Of(context)) { ++m_impl.muted; }
    ~MuteRecording() { --m_impl.muted; }
    MuteRecording(MuteRecording const&) = delete;
    MuteRecording& operator=(MuteRecording const&) = delete;

private:
    Context::Impl& m_impl;
};

// Whether contexts made from now on start recording (test control).
bool RecordNewContexts();
void SetRecordNewContexts(bool on);

// Whether simple paints go straight into 32-bit premultiplied stores (test
// control).
bool DirectPainting();
void SetDirectPainting(bool on);

} // namespace plat::gfx
