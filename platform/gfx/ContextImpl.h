#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "plat/gfx/Context.h"
#include "plat/gfx/Image.h"

namespace plat::font {
class Font;
}

// The inside of a Context: its state stack, its path, its raster and its
// recording, shared by the context's own sources, the theme drawing, the text
// drawing (plat/font) and the test controls.
namespace plat::gfx {

// A box of device pixels in raster coordinates (x right, y down from the first
// row); right and bottom are outside.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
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
    void Clear() { *this = DevicePath(); }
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
};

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
    bool antialias = true;
    Size patternPhase;
    std::vector<std::shared_ptr<ClipShape const>> clips;
    std::shared_ptr<ClipMask const> mask;
    PixelBox clipBox; // the raster pixels the clip may leave
    font::Font const* font = nullptr; // set by Font::SetInContext; text names its own font
};

struct Context::Impl {
    Impl(Context& owner, std::size_t width, std::size_t height);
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
    };
    void PaintShape(Paint const& paint);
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

    Context& owner;
    std::size_t width;
    std::size_t height;
    cairo_surface_t* surface; // the raster: premultiplied ARGB32
    cairo_t* cairo;
    GState state;
    std::vector<GState> saved;
    DevicePath path;
    std::unique_ptr<std::vector<std::string>> log;
    int muted = 0; // drawing on behalf of a recorded call: not recorded again
    std::size_t unbalancedRestores = 0;

private:
    // The clip `cairo` holds, valid while `clipsApplied`.
    std::vector<std::shared_ptr<ClipShape const>> appliedClips;
    bool clipsApplied = false;

    std::string PaintLine(Paint const& paint) const;
    // Gives `cairo`, outside any cairo_save, the state's clip; Cairo keeps it
    // between calls, so it is built again only when the clip changed.
    void ApplyClips();
    void SetShape(cairo_t* target, Paint const& paint) const;
    PixelBox Extents(Paint const& paint) const;
    // The last steps of every painting call, with the clip applied to
    // `cairo` and then a cairo_save: paints within `box` (nothing when it is
    // empty) what `cover` draws on a target whose source is set, with the
    // source `setSource` sets, through the mask when there is one; then
    // restores.
    void Composite(PixelBox box, std::function<void()> const& setSource, std::function<void(cairo_t*)> const& cover);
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

// A Cairo surface of an image's pixels, premultiplied ARGB32 (or, for a mask,
// A8 of its grey), made from the image's bytes as they are now. The caller
// destroys it.
cairo_surface_t* ImageSurface(Image const& image, bool greyAsAlpha);

} // namespace plat::gfx
