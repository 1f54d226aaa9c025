// How a Context paints with Cairo: the clip, the shape (or the glyphs), the
// source and the blend of one painting call, and the mask clip.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "gfx/ContextImpl.h"
#include "gfx/ImageSurfaces.h"
#include "gfx/LogText.h"

namespace plat::gfx {

using logtext::Num;
using logtext::Nums;

namespace {

// Aliased shapes are moved so that Cairo's test of each pixel's centre (edges
// on the left and top inside) becomes the platform's test of the pixel's
// bottom-left corner (edges on the left and bottom inside): half a pixel to
// the right and, less one step of Cairo's fixed point, half a pixel up.
constexpr double kAliasedShiftX = 0.5;
constexpr double kAliasedShiftY = -0.5 + 1.0 / 256.0;

cairo_matrix_t CairoMatrix(AffineTransform const& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// The corners of the rectangle along the axes that the elements from `i` make
// (a move, three lines and a close), if they make one.
std::optional<std::array<Point, 4>> RectangleAt(std::vector<DevicePath::Element> const& e, std::size_t i)
{
    using Op = DevicePath::Op;
    if (i + 5 > e.size() || e[i].op != Op::Move || e[i + 1].op != Op::Line || e[i + 2].op != Op::Line
        || e[i + 3].op != Op::Line || e[i + 4].op != Op::Close)
        return std::nullopt;
    std::array<Point, 4> const corners { e[i].points[0], e[i + 1].points[0], e[i + 2].points[0], e[i + 3].points[0] };
    if (!AlongAxes(corners))
        return std::nullopt;
    return corners;
}

// Adds the path to Cairo's. For a fill or a clip (`cut`), a rectangle along
// the axes that reaches past the coordinates Cairo holds is cut to
// kCairoReach first, which covers the raster's pixels as it did; anything
// else is given as it is.
void AppendPath(cairo_t* target, DevicePath const& path, bool aliased, bool cut = true)
{
    double const dx = aliased ? kAliasedShiftX : 0.0, dy = aliased ? kAliasedShiftY : 0.0;
    auto const reach = [](double v) { return std::clamp(v, double(-kCairoReach), double(kCairoReach)); };
    for (std::size_t i = 0; i < path.elements.size(); ++i) {
        if (std::optional<std::array<Point, 4>> const corners = cut ? RectangleAt(path.elements, i) : std::nullopt) {
            cairo_move_to(target, reach((*corners)[0].x) + dx, reach((*corners)[0].y) + dy);
            for (int k = 1; k < 4; ++k)
                cairo_line_to(target, reach((*corners)[k].x) + dx, reach((*corners)[k].y) + dy);
            cairo_close_path(target);
            i += 4;
            continue;
        }
        DevicePath::Element const& e = path.elements[i];
        auto const& p = e.points;
        switch (e.op) {
        case DevicePath::Op::Move:
            cairo_move_to(target, p[0].x + dx, p[0].y + dy);
            break;
        case DevicePath::Op::Line:
            cairo_line_to(target, p[0].x + dx, p[0].y + dy);
            break;
        case DevicePath::Op::Curve:
            cairo_curve_to(target, p[0].x + dx, p[0].y + dy, p[1].x + dx, p[1].y + dy, p[2].x + dx, p[2].y + dy);
            break;
        case DevicePath::Op::Close:
            cairo_close_path(target);
            break;
        }
    }
}

cairo_operator_t OperatorFor(int blendMode)
{
    switch (blendMode) {
    case kBlendModeCopy:
        return CAIRO_OPERATOR_SOURCE;
    case kBlendModeSourceOut:
        return CAIRO_OPERATOR_OUT;
    case kBlendModeXOR:
        return CAIRO_OPERATOR_XOR;
    default:
        return CAIRO_OPERATOR_OVER;
    }
}

// Nearest neighbour where the image lands at a whole-number scale, or where
// it does not ask for interpolation; bilinear elsewhere.
cairo_filter_t FilterFor(Image const& image, AffineTransform const& imageToRaster)
{
    if (!image.ShouldInterpolate())
        return CAIRO_FILTER_NEAREST;
    auto whole = [](double v) {
        double const a = std::fabs(v);
        return a > 0.5 && std::fabs(a - std::round(a)) < 1e-9;
    };
    AffineTransform const& t = imageToRaster;
    bool const alongAxes = std::fabs(t.b) < 1e-12 && std::fabs(t.c) < 1e-12;
    return alongAxes && whole(t.a) && whole(t.d) ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR;
}

cairo_pattern_t* ImagePattern(cairo_surface_t* pixels, Image const& image, AffineTransform const& imageToRaster)
{
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels);
    cairo_matrix_t m = CairoMatrix(imageToRaster);
    cairo_matrix_invert(&m); // the caller made sure it can be
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, FilterFor(image, imageToRaster));
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    return pattern;
}

std::string Switch(bool on) { return on ? "on" : "off"; }

// A surface Cairo could make (it answers an inert one when it cannot); an
// inert one is destroyed here, as using it would stop the context drawing.
bool Usable(cairo_surface_t*& surface)
{
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
        return true;
    cairo_surface_destroy(surface);
    surface = nullptr;
    return false;
}

} // namespace

namespace {

// A 32-bit store pixman can reach where it lies: whole words on word
// boundaries.
bool WordAligned(Store const& store)
{
    return reinterpret_cast<std::uintptr_t>(store.data) % 4 == 0 && store.bytesPerRow % 4 == 0
        && store.bytesPerRow <= static_cast<std::size_t>(INT32_MAX);
}

} // namespace

Context::Impl::Impl(Context& owner, std::size_t width, std::size_t height, Store const* store)
    : owner(owner), width(width), height(height), surface(nullptr)
{
    int const w = static_cast<int>(width), h = static_cast<int>(height);
    if (store && WordAligned(*store)) {
        if (store->format == kNativeARGB32Pre) {
            surface = cairo_image_surface_create_for_data(store->data, CAIRO_FORMAT_ARGB32, w, h,
                                                          static_cast<int>(store->bytesPerRow));
            if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
                inPlace = true;
            } else {
                cairo_surface_destroy(surface);
                surface = nullptr;
            }
        }
        // Premultiplied words, native or byte-reversed: pixman takes both
        // as its own a8r8g8b8 (see PaintDirect).
        if (store->format == PixelFormat::ARGB32Pre || store->format == PixelFormat::BGRA32Pre) {
            direct = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, reinterpret_cast<std::uint32_t*>(store->data),
                                              static_cast<int>(store->bytesPerRow));
            directSwapped = store->format != kNativeARGB32Pre;
            solid = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, nullptr, 0);
            if (solid)
                pixman_image_set_repeat(solid, PIXMAN_REPEAT_NORMAL);
            if (!direct || !solid) {
                // Without memory for them everything goes through Cairo.
                if (direct)
                    pixman_image_unref(direct);
                if (solid)
                    pixman_image_unref(solid);
                direct = solid = nullptr;
            }
        }
    }
    if (!surface)
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo = cairo_create(surface);
    state.clipBox = RasterBox();
    rasterPixels.push_back({ 0, 0, w, h });
    if (RecordNewContexts())
        log = std::make_unique<std::vector<std::string>>();
}

Context::Impl::~Impl()
{
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    if (direct)
        pixman_image_unref(direct);
    if (solid)
        pixman_image_unref(solid);
}

AffineTransform Context::Impl::UserToRaster() const
{
    return state.ctm.Then({ 1, 0, 0, -1, 0, static_cast<double>(height) });
}

namespace {

bool SameClip(ClipShape const& a, ClipShape const& b)
{
    return &a == &b || (a.antialias == b.antialias && a.path.SameElements(b.path));
}

} // namespace

void Context::Impl::ApplyClips()
{
    auto const& clips = state.clips;
    if (clipsApplied && appliedClips.size() == clips.size()
        && std::equal(clips.begin(), clips.end(), appliedClips.begin(),
                      [](auto const& a, auto const& b) { return SameClip(*a, *b); }))
        return;
    cairo_reset_clip(cairo);
    cairo_identity_matrix(cairo);
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_WINDING);
    for (auto const& clip : clips) {
        cairo_new_path(cairo);
        AppendPath(cairo, clip->path, !clip->antialias);
        cairo_set_antialias(cairo, clip->antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        cairo_clip(cairo);
    }
    appliedClips = clips;
    clipsApplied = true;
}

void Context::Impl::SetShape(cairo_t* target, Paint const& paint) const
{
    bool const aliased = !state.antialias;
    cairo_identity_matrix(target);
    cairo_new_path(target);
    AppendPath(target, *paint.shape, aliased, paint.kind != Paint::Kind::Stroke);
    cairo_set_antialias(target, aliased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_fill_rule(target, CAIRO_FILL_RULE_WINDING);
    if (paint.kind != Paint::Kind::Stroke)
        return;
    // The pen is measured in the user space of the moment.
    AffineTransform const toRaster = UserToRaster();
    cairo_matrix_t const m = CairoMatrix(toRaster);
    cairo_set_matrix(target, &m);
    double const scale = std::sqrt(std::fabs(toRaster.Determinant()));
    double width = state.lineWidth;
    if (aliased || width == 0)
        width = std::fmax(width, 1.0 / scale);
    cairo_set_line_width(target, width);
    cairo_set_line_cap(target, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(target, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(target, 10.0);
    cairo_set_dash(target, state.dash.data(), static_cast<int>(state.dash.size()), state.dashPhase);
}

PixelBox Context::Impl::Extents(Paint const& paint) const
{
    double x1, y1, x2, y2;
    DevicePath box;
    if (paint.kind == Paint::Kind::Stroke) {
        cairo_stroke_extents(cairo, &x1, &y1, &x2, &y2);
        AffineTransform const t = UserToRaster();
        box.MoveTo(t.Apply({ x1, y1 }));
        box.LineTo(t.Apply({ x2, y1 }));
        box.LineTo(t.Apply({ x2, y2 }));
        box.LineTo(t.Apply({ x1, y2 }));
    } else {
        // A fill stays inside its path's points (curves inside their control
        // points); the margin below covers the aliased shift.
        PixelBox const b = paint.shape->Bounds();
        return { b.left - 1, b.top - 1, b.right + 1, b.bottom + 1 };
    }
    // One pixel of margin for the aliased shift and rounding.
    PixelBox const b = box.Bounds();
    return { b.left - 1, b.top - 1, b.right + 1, b.bottom + 1 };
}

std::string Context::Impl::PaintLine(Paint const& paint) const
{
    std::string line;
    double const scale = std::sqrt(std::fabs(UserToRaster().Determinant()));
    switch (paint.kind) {
    case Paint::Kind::Fill:
        line = "fill " + paint.shape->text + " color " + Nums({ state.fill[0], state.fill[1], state.fill[2], state.fill[3] });
        break;
    case Paint::Kind::Stroke:
        line = "stroke " + paint.shape->text + " color "
            + Nums({ state.stroke[0], state.stroke[1], state.stroke[2], state.stroke[3] }) + " width "
            + Num(state.lineWidth * scale) + " dash";
        if (state.dash.empty())
            line += " none";
        else
            line += ' ' + Num(state.dashPhase * scale);
        for (double length : state.dash)
            line += ' ' + Num(length * scale);
        break;
    case Paint::Kind::Image:
        line = "image " + paint.shape->text;
        break;
    }
    if (state.alpha < 1.0)
        line += " alpha " + Num(state.alpha);
    return line + " blend " + std::to_string(state.blendMode) + " aa " + Switch(state.antialias);
}

void Context::Impl::RenewCairo()
{
    // A Cairo context that met an error draws nothing ever after.
    if (cairo_status(cairo) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cairo);
        cairo = cairo_create(surface);
        clipsApplied = false;
    }
}

void Context::Impl::PaintShape(Paint const& paint, bool record)
{
    if (paint.shape->IsEmpty())
        return;
    if (record)
        RecordPaint(paint);
    if (state.clipBox.IsEmpty())
        return;
    if (paint.kind == Paint::Kind::Stroke && !UserToRaster().IsInvertible())
        return;

    if (PaintDirect(paint))
        return;
    // The image's pixels are read before anything is painted, so an image over
    // the context's own memory shows it as it was.
    cairo_surface_t* pixels = nullptr;
    if (paint.kind == Paint::Kind::Image && !(pixels = ImageSurface(*paint.image, false)))
        return;
    RenewCairo();
    ApplyClips();
    cairo_save(cairo);
    // A stroke's extents are Cairo's to measure; a fill's come from its path.
    if (paint.kind == Paint::Kind::Stroke)
        SetShape(cairo, paint);
    auto setSource = [&] {
        if (paint.kind == Paint::Kind::Image) {
            cairo_pattern_t* pattern = ImagePattern(pixels, *paint.image, paint.imageToRaster);
            cairo_set_source(cairo, pattern);
            cairo_pattern_destroy(pattern);
        } else {
            auto const& c = paint.kind == Paint::Kind::Fill ? state.fill : state.stroke;
            cairo_set_source_rgba(cairo, c[0], c[1], c[2], c[3]);
        }
    };
    Composite(Extents(paint), setSource, [&](cairo_t* target) {
        SetShape(target, paint);
        if (paint.kind == Paint::Kind::Stroke)
            cairo_stroke(target);
        else
            cairo_fill(target);
    });
}

void Context::Impl::PaintGlyphs(GlyphRun const& run)
{
    if (state.clipBox.IsEmpty() || (run.glyphs.empty() && run.underlines.empty()))
        return;
    PixelBox extents;
    if (!run.glyphs.empty()) {
        // Cairo measures the ink from the first glyph's origin.
        cairo_text_extents_t ink;
        cairo_scaled_font_glyph_extents(run.font, run.glyphs.data(), static_cast<int>(run.glyphs.size()), &ink);
        double const x = run.glyphs[0].x + ink.x_bearing, y = run.glyphs[0].y + ink.y_bearing;
        Point const corners[] = { { x, y }, { x + ink.width, y + ink.height } };
        PixelBox const b = PixelBox::Around(corners, 2);
        extents = { b.left - 1, b.top - 1, b.right + 1, b.bottom + 1 };
    }
    for (PixelBox const& line : run.underlines)
        extents = extents.Union(line);
    RenewCairo();
    ApplyClips();
    cairo_save(cairo);
    auto const& c = run.color;
    Composite(extents, [&] { cairo_set_source_rgba(cairo, c[0], c[1], c[2], c[3]); }, [&](cairo_t* target) {
        cairo_identity_matrix(target);
        cairo_new_path(target);
        if (!run.glyphs.empty()) {
            cairo_set_scaled_font(target, run.font);
            cairo_show_glyphs(target, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
        }
        for (PixelBox const& line : run.underlines)
            cairo_rectangle(target, line.left, line.top, line.right - line.left, line.bottom - line.top);
        cairo_set_antialias(target, CAIRO_ANTIALIAS_NONE);
        cairo_fill(target);
    });
}

void Context::Impl::Composite(PixelBox extents, std::function<void()> const& setSource,
                              std::function<void(cairo_t*)> const& cover)
{
    PixelBox const box = extents.Intersect(state.clipBox).Intersect(RasterBox());
    if (box.IsEmpty()) {
        cairo_new_path(cairo);
        cairo_restore(cairo);
        return;
    }
    Area const area { box.left, box.top, box.right - box.left, box.bottom - box.top };
    owner.WillPaint(area);
    // Cairo's coordinates are fixed-point numbers that wrap past 2^23 pixels,
    // so a shape or a clip reaching that far can come out anywhere. Cairo is
    // held to the pixels the call may touch, drawing in place or into a
    // shadow alike: a clip of its own changes how Cairo cuts such a shape, so
    // only the same clip both ways paints the same pixels.
    bool const farOff = extents.FarOff()
        || std::any_of(state.clips.begin(), state.clips.end(), [](auto const& clip) { return clip->farOff; });
    if (farOff) {
        cairo_new_path(cairo);
        cairo_identity_matrix(cairo);
        cairo_rectangle(cairo, box.left, box.top, box.right - box.left, box.bottom - box.top);
        cairo_clip(cairo);
    }
    cairo_set_operator(cairo, OperatorFor(state.blendMode));
    setSource();
    if (!state.mask && state.alpha >= 1.0) {
        cover(cairo);
    } else {
        // With a mask in the clip, or an alpha, the coverage is drawn apart,
        // multiplied by the mask and the alpha, and the source is painted
        // through the product.
        cairo_surface_t* coverage =
            cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(width), static_cast<int>(height));
        if (Usable(coverage)) {
            cairo_t* c = cairo_create(coverage);
            cairo_set_source_rgba(c, 0, 0, 0, 1);
            cover(c);
            cairo_identity_matrix(c);
            cairo_set_operator(c, CAIRO_OPERATOR_DEST_IN);
            if (state.mask) {
                cairo_set_source_surface(c, state.mask->surface, 0, 0);
                cairo_paint(c);
            }
            if (state.alpha < 1.0) {
                cairo_set_source_rgba(c, 0, 0, 0, state.alpha);
                cairo_paint(c);
            }
            cairo_destroy(c);

            cairo_new_path(cairo);
            cairo_identity_matrix(cairo);
            cairo_mask_surface(cairo, coverage, 0, 0);
            cairo_surface_destroy(coverage);
        }
    }
    cairo_surface_flush(surface);
    cairo_new_path(cairo);
    cairo_restore(cairo);
    owner.DidPaint(area);
}

void Context::Impl::AddMask(Image& image, AffineTransform const& imageToRaster, DevicePath const& shape)
{
    cairo_surface_t* mask =
        cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(width), static_cast<int>(height));
    if (!Usable(mask)) {
        // No memory for the mask: nothing may be drawn through it.
        state.clipBox = PixelBox();
        state.mask = nullptr;
        return;
    }
    cairo_surface_t* grey = shape.IsEmpty() ? nullptr : ImageSurface(image, true);
    if (grey) {
        cairo_t* c = cairo_create(mask);
        cairo_pattern_t* pattern = ImagePattern(grey, image, imageToRaster);
        AppendPath(c, shape, !state.antialias);
        cairo_set_antialias(c, state.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        cairo_set_source(c, pattern);
        cairo_fill(c);
        cairo_pattern_destroy(pattern);
        if (state.mask) {
            cairo_set_operator(c, CAIRO_OPERATOR_DEST_IN);
            cairo_set_source_surface(c, state.mask->surface, 0, 0);
            cairo_paint(c);
        }
        cairo_destroy(c);
    }
    cairo_surface_flush(mask);
    state.mask = std::make_shared<ClipMask const>(mask);
}

} // namespace plat::gfx
