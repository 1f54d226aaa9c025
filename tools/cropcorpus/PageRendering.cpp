#include "PageRendering.h"

#include "CorpusRandom.h"
#include "GlassDirt.h"
#include "JpegRoundTrip.h"
#include "PhotoShelf.h"
#include "PrintOutline.h"
#include "RectangleOverlap.h"

#include <cairo.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

namespace cropcorpus {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Level(int grey) { return grey / 255.0; }

struct SurfaceDelete {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDelete>;

// The page's samples while it is drawn: one plane of floats for a grey page,
// red, green and blue for a colour page.
using Planes = std::vector<std::vector<float>>;

// A grey page is drawn on 8-bit alpha surfaces whose alpha is the grey
// level, a colour page on RGB surfaces; every shape with the SOURCE
// operator, so that edges blend a print's tone with the paper by coverage.
cairo_format_t SurfaceFormat(bool colour) { return colour ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_A8; }

void SetTone(cairo_t* cr, Tone tone, bool colour)
{
    if (colour)
        cairo_set_source_rgb(cr, Level(tone.red), Level(tone.green), Level(tone.blue));
    else
        cairo_set_source_rgba(cr, 0, 0, 0, Level(tone));
}

// A number from 0 to 1 fixed by the print, so that a washed-out part's
// outline and shading differ from print to print but not from run to run.
double PrintPhase(LaidPrint const& print)
{
    std::uint32_t hash = 2166136261u;
    for (char const c : print.photo)
        hash = (hash ^ std::uint8_t(c)) * 16777619u;
    hash ^= std::uint32_t(std::lround((print.centreX * 7.0 + print.centreY * 13.0 + print.degrees) * 100.0));
    hash *= 16777619u;
    return (hash >> 8) / double(1u << 24);
}

// The picture's part washed out to the print's palest tone along one edge,
// drawn over the printed picture (its tones as on the page, `stride` bytes
// a row, one a sample on a grey page, four on a colour one): a burnt-out
// sky along the top, flat at its palest but for faint clouds and a little
// darker towards the horizon, which is the sea's, level, on a third of the
// prints, else hills; or snow along the bottom, its palest tone shaded by
// broad drifts a few levels darker, bluer in colour.
void WashOut(LaidPrint const& print, unsigned char* data, int width, int height, int stride, bool colour)
{
    if (!(print.washedDepth > 0.0))
        return;
    double const phase = PrintPhase(print);
    bool const sky = print.washed == LaidPrint::Washed::kSky;
    // The outline's blend, a hundredth of the picture's height.
    double const soft = 0.01;
    // How much of a drift's shade each channel takes: the shade of snow is
    // the sky's blue.
    double const drifted[3] = {1.0, 0.85, 0.5};
    auto blend = [](int sample, double tone, double t) {
        return std::uint8_t(std::clamp(std::lround(sample + (tone - sample) * t), 0l, 255l));
    };
    for (int y = 0; y < height; ++y) {
        double const v = (y + 0.5) / height;
        unsigned char* const row = data + std::size_t(y) * std::size_t(stride);
        for (int x = 0; x < width; ++x) {
            double const u = (x + 0.5) / width;
            double const hills = sky && phase < 1.0 / 3.0 ? 0.0 : 1.0;
            double const wobble = 1.0
                + hills * (0.08 * std::sin(2 * kPi * (1.7 * u + phase)) + 0.04 * std::sin(2 * kPi * (4.3 * u + 2 * phase)));
            double const reach = print.washedDepth * wobble;
            // How far into the washed part, in fractions of its depth.
            double const into = sky ? (reach - v) / reach : (v - (1.0 - reach)) / reach;
            double const t = std::clamp(into * reach / soft, 0.0, 1.0);
            if (t <= 0.0)
                continue;
            // Shading common to every channel, and a drift's.
            double shade = 0.0;
            double drift = 0.0;
            if (sky) {
                shade = -3.0 * (1.0 - into) * (1.0 - into)
                    + 1.2 * std::sin(2 * kPi * (2.1 * u + 0.7 * v + phase)) * std::sin(2 * kPi * (1.3 * v - phase));
            } else {
                drift = -5.0 * std::max(0.0, std::sin(2 * kPi * (1.1 * u + 0.9 * v + phase)) * std::sin(2 * kPi * (0.8 * u - 1.6 * v)));
                shade = -0.8 * std::sin(2 * kPi * 23.0 * (u + 0.3 * v));
            }
            if (!colour) {
                row[x] = blend(row[x], int(print.washedTone) + shade + drift, t);
                continue;
            }
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, row + 4 * x, sizeof pixel);
            std::uint32_t washed = 0;
            for (int c = 0; c < 3; ++c) {
                int const sample = int(pixel >> (16 - 8 * c) & 0xffu);
                washed = washed << 8 | blend(sample, print.washedTone.Channel(c) + shade + drifted[c] * drift, t);
            }
            std::memcpy(row + 4 * x, &washed, sizeof washed);
        }
    }
}

// The printed picture: the photograph's window, trimmed about its middle to
// the picture's `aspect` (width over height) as a print shop would, its tones
// mapped to the print's range and its band darkened; in colour when the page
// is (a grey photograph printed neutral), else its luminance.
Surface PictureSurface(LaidPrint const& print, Photograph const& photo, double aspect, bool colour)
{
    double left = print.cropLeft * photo.width;
    double top = print.cropTop * photo.height;
    double right = print.cropRight * photo.width;
    double bottom = print.cropBottom * photo.height;
    if ((right - left) > aspect * (bottom - top)) {
        double const trim = ((right - left) - aspect * (bottom - top)) / 2;
        left += trim;
        right -= trim;
    } else {
        double const trim = ((bottom - top) - (right - left) / aspect) / 2;
        top += trim;
        bottom -= trim;
    }
    int const x0 = std::clamp(int(std::lround(left)), 0, photo.width - 1);
    int const y0 = std::clamp(int(std::lround(top)), 0, photo.height - 1);
    int const width = std::clamp(int(std::lround(right)), x0 + 1, photo.width) - x0;
    int const height = std::clamp(int(std::lround(bottom)), y0 + 1, photo.height) - y0;
    Surface surface(cairo_image_surface_create(SurfaceFormat(colour), width, height));
    cairo_surface_flush(surface.get());
    unsigned char* const data = cairo_image_surface_get_data(surface.get());
    int const stride = cairo_image_surface_get_stride(surface.get());
    int const bandTop = int(std::lround(print.bandTop * height));
    int const bandBottom = int(std::lround(print.bandBottom * height));
    // The sample as printed from the photograph's `level` in a channel whose
    // band tone is `bandTone`.
    auto printed = [&](int level, int bandTone, bool band) {
        int const grey = band ? bandTone + level / 16 : level;
        return std::uint8_t(print.dark + ((print.light - print.dark) * grey + 127) / 255);
    };
    bool const rgb = colour && !photo.rgb.empty();
    for (int y = 0; y < height; ++y) {
        std::size_t const from = std::size_t(y0 + y) * std::size_t(photo.width) + std::size_t(x0);
        unsigned char* const to = data + std::size_t(y) * std::size_t(stride);
        bool const band = y >= bandTop && y < bandBottom;
        for (int x = 0; x < width; ++x) {
            std::size_t const at = from + std::size_t(x);
            if (!colour) {
                to[x] = printed(photo.grey[at], print.bandTone, band);
                continue;
            }
            std::uint32_t pixel = 0;
            for (int c = 0; c < 3; ++c)
                pixel = pixel << 8
                    | printed(rgb ? photo.rgb[3 * at + std::size_t(c)] : photo.grey[at], print.bandTone.Channel(c), band);
            std::memcpy(to + 4 * x, &pixel, sizeof pixel);
        }
    }
    WashOut(print, data, width, height, stride, colour);
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// The line along which an uneven lid's paper falls: its direction, and where
// the page's lightest and darkest corners lie along it.
struct PaperFallLine {
    double ux, uy, low, high;
};

PaperFallLine FallLine(ScanPage const& page, int width, int height)
{
    PaperFallLine line {std::cos(page.paperFallDegrees * kPi / 180), std::sin(page.paperFallDegrees * kPi / 180), 0.0, 0.0};
    for (double const x : {0.0, double(width)})
        for (double const y : {0.0, double(height)}) {
            line.low = std::min(line.low, x * line.ux + y * line.uy);
            line.high = std::max(line.high, x * line.ux + y * line.uy);
        }
    return line;
}

// The share of the paper's light left at `offset` (0 at the lightest corner,
// 1 at the darkest): each channel darkened in proportion, as a shadow darkens.
double PaperScale(ScanPage const& page, double offset)
{
    return 1.0 - offset * page.paperFall / std::max(1, int(page.paper));
}

// The paper, of one tone or, under an uneven lid, falling evenly across the
// page.
void PaintPaper(cairo_t* cr, ScanPage const& page, int width, int height)
{
    if (page.paperFall <= 0.0) {
        SetTone(cr, page.paper, page.colour);
        cairo_paint(cr);
        return;
    }
    PaperFallLine const line = FallLine(page, width, height);
    cairo_pattern_t* const fall
        = cairo_pattern_create_linear(line.low * line.ux, line.low * line.uy, line.high * line.ux, line.high * line.uy);
    for (double const offset : {0.0, 1.0}) {
        double const scale = PaperScale(page, offset);
        if (page.colour)
            cairo_pattern_add_color_stop_rgb(fall, offset, Level(page.paper.red) * scale,
                Level(page.paper.green) * scale, Level(page.paper.blue) * scale);
        else
            cairo_pattern_add_color_stop_rgba(fall, offset, 0, 0, 0, Level(page.paper) * scale);
    }
    cairo_set_source(cr, fall);
    cairo_paint(cr);
    cairo_pattern_destroy(fall);
}

void Path(cairo_t* cr, std::vector<CropPhotos::FPoint> const& polygon)
{
    cairo_new_path(cr);
    for (CropPhotos::FPoint const& p : polygon)
        cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}

// The tone `by` levels lighter (darker below 0) in every channel, or in its
// grey level on a grey page.
Tone Shifted(Tone tone, bool colour, int by)
{
    auto moved = [&](int level) { return std::uint8_t(std::clamp(level + by, 0, 255)); };
    if (!colour)
        return moved(tone);
    return Tone(moved(tone.red), moved(tone.green), moved(tone.blue));
}

// The lamp's lines along a print's sides, just outside them: its shadow
// along the bottom and right, its lit cut edge along the top and left.
void LampLines(cairo_t* cr, ScanPage const& page, LaidPrint const& print, double dpi)
{
    double const w = print.width * dpi / 2, h = print.height * dpi / 2;
    double const line = print.lampWidth * dpi;
    double const r = print.cornerRadius * dpi;
    cairo_save(cr);
    cairo_translate(cr, print.centreX * dpi, print.centreY * dpi);
    cairo_rotate(cr, print.degrees * kPi / 180.0);
    cairo_set_line_width(cr, line);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    SetTone(cr, Shifted(page.paper, page.colour, -print.lampShadow), page.colour);
    cairo_move_to(cr, -w + r, h + line / 2);
    cairo_line_to(cr, w + line, h + line / 2);
    cairo_move_to(cr, w + line / 2, -h + r);
    cairo_line_to(cr, w + line / 2, h + line);
    cairo_stroke(cr);
    SetTone(cr, Shifted(page.paper, page.colour, print.lampShadow / 2), page.colour);
    cairo_move_to(cr, w - r, -h - line / 2);
    cairo_line_to(cr, -w - line, -h - line / 2);
    cairo_move_to(cr, -w - line / 2, h - r);
    cairo_line_to(cr, -w - line / 2, -h - line);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Where a print's picture lies within it, in samples: its size, and how far
// its middle lies below the print's.
struct PictureArea {
    double width;
    double height;
    double down;
};

// The print's own paper about its picture, drawn in the print's frame of
// reference (its middle at the origin) at `dpi`: a margin alike all round,
// or an instant print's frame, wider at the top and the bottom; and where
// the picture lies within it.
PictureArea DrawOwnPaper(cairo_t* cr, LaidPrint const& print, double dpi, bool colour)
{
    double const w = print.width * dpi;
    double const h = print.height * dpi;
    if (!(print.margin > 0.0))
        return PictureArea {w, h, 0.0};
    double const sides = print.margin * dpi;
    double const top = (print.marginTop > 0.0 ? print.marginTop : print.margin) * dpi;
    double const bottom = (print.marginBottom > 0.0 ? print.marginBottom : print.margin) * dpi;
    SetTone(cr, print.marginTone, colour);
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    cairo_fill(cr);
    return PictureArea {w - 2 * sides, h - top - bottom, (top - bottom) / 2};
}

// The prints, the paper and the specks, antialiased.
Planes DrawShapes(ScanPage const& page, double dpi, int width, int height, PhotoShelf& shelf, CorpusRandom& random)
{
    Surface const surface(cairo_image_surface_create(SurfaceFormat(page.colour), width, height));
    cairo_t* const cr = cairo_create(surface.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    PaintPaper(cr, page, width, height);
    cairo_translate(cr, 0.5, 0.5);
    for (std::size_t index = 0; index < page.prints.size(); ++index) {
        LaidPrint const& print = page.prints[index];
        cairo_save(cr);
        cairo_translate(cr, print.centreX * dpi, print.centreY * dpi);
        cairo_rotate(cr, print.degrees * kPi / 180.0);
        if (Shaped(print)) {
            Path(cr, PrintOutline(print, dpi, page.seed * 31u + unsigned(index)));
            cairo_clip(cr);
        }
        PictureArea const area = DrawOwnPaper(cr, print, dpi, page.colour);
        cairo_translate(cr, 0.0, area.down);
        double const w = area.width;
        double const h = area.height;
        Surface const picture = PictureSurface(print, shelf.Get(print.photo), w / h, page.colour);
        double const pw = cairo_image_surface_get_width(picture.get());
        double const ph = cairo_image_surface_get_height(picture.get());
        cairo_pattern_t* const pattern = cairo_pattern_create_for_surface(picture.get());
        cairo_matrix_t matrix;
        cairo_matrix_init_scale(&matrix, pw / w, ph / h);
        cairo_matrix_translate(&matrix, w / 2, h / 2);
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_set_source(cr, pattern);
        cairo_rectangle(cr, -w / 2, -h / 2, w, h);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
        if (std::vector<CropPhotos::FPoint> const back = FoldedBack(print, dpi); !back.empty()) {
            SetTone(cr, print.backTone, page.colour);
            Path(cr, back);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    for (LaidPrint const& print : page.prints)
        if (print.lampShadow > 0)
            LampLines(cr, page, print, dpi);
    // Dust on the glass, at least a tenth of an inch off every print.
    std::vector<CropPhotos::RotatedFRectangle> keepOut;
    for (LaidPrint const& print : page.prints)
        keepOut.push_back(
            TurnedRectangle(print.centreX, print.centreY, print.width + 0.2, print.height + 0.2, print.degrees));
    auto onPrint = [&](double x, double y) {
        for (CropPhotos::RotatedFRectangle const& r : keepOut) {
            CropPhotos::FPoint const p[4] = {r.p0, r.p1, r.p2, r.p3};
            bool inside = true;
            for (int i = 0; i < 4 && inside; ++i) {
                CropPhotos::FPoint const a = p[i];
                CropPhotos::FPoint const b = p[(i + 1) % 4];
                inside = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) >= 0.0;
            }
            if (inside)
                return true;
        }
        return false;
    };
    SetTone(cr, 60, page.colour);
    for (int i = 0, placed = 0; i < 50 * page.specks && placed < page.specks; ++i) {
        double const x = random.Between(0.2, page.width - 0.2);
        double const y = random.Between(0.2, page.height - 0.2);
        double const radius = random.Between(0.003, 0.008);
        if (onPrint(x, y))
            continue;
        cairo_arc(cr, x * dpi, y * dpi, radius * dpi, 0, 2 * kPi);
        cairo_fill(cr);
        ++placed;
    }
    DrawHairsAndSpecks(cr, page, dpi, SetTone);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());

    unsigned char const* const data = cairo_image_surface_get_data(surface.get());
    int const stride = cairo_image_surface_get_stride(surface.get());
    std::size_t const count = std::size_t(width) * std::size_t(height);
    Planes planes(page.colour ? 3 : 1, std::vector<float>(count));
    for (int y = 0; y < height; ++y) {
        unsigned char const* const row = data + std::size_t(y) * std::size_t(stride);
        for (int x = 0; x < width; ++x) {
            std::size_t const at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            if (!page.colour) {
                planes[0][at] = row[x];
                continue;
            }
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, row + 4 * x, sizeof pixel);
            for (int c = 0; c < 3; ++c)
                planes[std::size_t(c)][at] = float((pixel >> (16 - 8 * c)) & 0xff);
        }
    }
    return planes;
}

// The tone's level in the page's channel `channel`: its grey level on a grey
// page.
int ChannelOf(Tone tone, bool colour, std::size_t channel)
{
    return colour ? tone.Channel(int(channel)) : int(tone);
}

// The light falling off towards the corners, and the lid's dark band with a
// soft inner edge.
void Light(ScanPage const& page, double dpi, int width, int height, Planes& planes)
{
    double const depth = page.lidDepth * dpi;
    double const ramp = 0.04 * dpi;
    for (int y = 0; y < height; ++y) {
        double const v = 2.0 * y / (height - 1) - 1.0;
        for (int x = 0; x < width; ++x) {
            double const u = 2.0 * x / (width - 1) - 1.0;
            std::size_t const at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            for (std::vector<float>& plane : planes)
                plane[at] = float(plane[at] * (1.0 - page.falloff * (u * u + v * v) / 2.0));
            double distance = 0.0;
            switch (page.lid) {
            case LidEdge::kNone:
                continue;
            case LidEdge::kTop:
                distance = y;
                break;
            case LidEdge::kBottom:
                distance = height - 1 - y;
                break;
            case LidEdge::kLeft:
                distance = x;
                break;
            case LidEdge::kRight:
                distance = width - 1 - x;
                break;
            }
            if (distance >= depth + ramp)
                continue;
            double const t = distance <= depth ? 0.0 : (distance - depth) / ramp;
            double const smooth = t * t * (3.0 - 2.0 * t);
            for (std::size_t c = 0; c < planes.size(); ++c) {
                // The lid is a little lighter towards the glass.
                double const lid
                    = ChannelOf(page.lidTone, page.colour, c) + 12.0 * std::min(distance, depth) / std::max(depth, 1.0);
                float& sample = planes[c][at];
                sample = float(lid + (sample - lid) * smooth);
            }
        }
    }
}

// The scanner's optics: a Gaussian of 0.6 samples at 150 dpi, as wide in
// inches at any resolution, across the rows and then down the columns.
void Blur(double dpi, int width, int height, std::vector<float>& samples)
{
    double const sigma = 0.6 * dpi / 150.0;
    int const radius = std::max(1, int(std::ceil(3.0 * sigma)));
    std::vector<float> kernel(std::size_t(2 * radius + 1));
    double sum = 0.0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[std::size_t(i + radius)] = float(std::exp(-0.5 * i * i / (sigma * sigma)));
    for (float& k : kernel)
        k = float(k / sum);
    std::vector<float> line(std::size_t(std::max(width, height) + 2 * radius));
    auto pass = [&](int count, int length, std::size_t along, std::size_t across) {
        for (int n = 0; n < count; ++n) {
            float* const start = samples.data() + std::size_t(n) * across;
            for (int i = -radius; i < length + radius; ++i)
                line[std::size_t(i + radius)] = start[std::size_t(std::clamp(i, 0, length - 1)) * along];
            for (int i = 0; i < length; ++i) {
                float const* const window = line.data() + i;
                float value = 0.0f;
                for (std::size_t k = 0; k < kernel.size(); ++k)
                    value += kernel[k] * window[k];
                start[std::size_t(i) * along] = value;
            }
        }
    };
    pass(height, width, 1, std::size_t(width));
    pass(width, height, std::size_t(width), 1);
}

} // namespace

RenderedPage Render(ScanPage const& page, double dpi, PhotoShelf& shelf)
{
    RenderedPage rendered;
    rendered.dpi = dpi;
    rendered.width = int(std::lround(page.width * dpi));
    rendered.height = int(std::lround(page.height * dpi));
    CorpusRandom random(page.seed);
    Planes planes = DrawShapes(page, dpi, rendered.width, rendered.height, shelf, random);
    for (std::vector<float>& samples : planes)
        Smear(page, dpi, rendered.width, rendered.height, samples);
    Light(page, dpi, rendered.width, rendered.height, planes);
    for (std::vector<float>& samples : planes)
        Blur(dpi, rendered.width, rendered.height, samples);
    std::size_t const count = planes[0].size();
    rendered.grey.resize(count);
    if (page.colour)
        rendered.rgb.resize(3 * count);
    int const span = 2 * page.noise + 1;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t levels[3] = {};
        for (std::size_t c = 0; c < planes.size(); ++c) {
            int level = int(std::lround(planes[c][i])) + int(random.Next() % std::uint32_t(span)) - page.noise;
            if (page.grain > 0.0)
                level += int(std::lround(page.grain * random.Normal()));
            levels[c] = std::uint8_t(std::clamp(level, 0, 255));
        }
        if (!page.colour) {
            rendered.grey[i] = levels[0];
            continue;
        }
        std::copy_n(levels, 3, rendered.rgb.begin() + std::ptrdiff_t(3 * i));
    }
    if (page.jpegQuality > 0)
        JpegRoundTrip(page.colour ? rendered.rgb : rendered.grey, rendered.width, rendered.height,
            page.colour ? 3 : 1, page.jpegQuality);
    if (page.colour)
        for (std::size_t i = 0; i < count; ++i)
            rendered.grey[i]
                = std::uint8_t(Tone(rendered.rgb[3 * i], rendered.rgb[3 * i + 1], rendered.rgb[3 * i + 2]));

    for (LaidPrint const& print : page.prints) {
        TruthPrint truth;
        truth.degrees = print.degrees;
        truth.corners = OnPage(
            TurnedRectangle(
                print.centreX * dpi, print.centreY * dpi, print.width * dpi, print.height * dpi, print.degrees),
            rendered.width, rendered.height);
        CropPhotos::RotatedFRectangleDims(truth.corners, truth.width, truth.height);
        truth.width = std::fabs(truth.width);
        truth.height = std::fabs(truth.height);
        // A margin is faint when it stands less than 4 levels off the lid
        // where the print lies: under an uneven lid, the paper about the
        // print, not the page's lightest paper.
        double paperScale = 1.0;
        if (page.paperFall > 0.0) {
            PaperFallLine const line = FallLine(page, rendered.width, rendered.height);
            double const along = print.centreX * dpi * line.ux + print.centreY * dpi * line.uy;
            paperScale = PaperScale(page, std::clamp((along - line.low) / std::max(line.high - line.low, 1.0), 0.0, 1.0));
        }
        double off = 0.0;
        for (std::size_t c = 0; c < (page.colour ? 3u : 1u); ++c)
            off = std::max(off,
                std::fabs(ChannelOf(print.marginTone, page.colour, c) - ChannelOf(page.paper, page.colour, c) * paperScale));
        truth.faintMargin = print.margin > 0.0 && off < 4.0;
        rendered.truth.push_back(truth);
    }
    return rendered;
}

namespace {

png_image PageImage(RenderedPage const& page)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(page.width);
    image.height = png_uint_32(page.height);
    image.format = page.rgb.empty() ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
    image.flags = PNG_IMAGE_FLAG_FAST;
    return image;
}

void PutBig(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(std::uint8_t(value >> shift));
}

} // namespace

std::vector<std::uint8_t> EncodePng(RenderedPage const& page)
{
    png_image image = PageImage(page);
    std::uint8_t const* const samples = page.rgb.empty() ? page.grey.data() : page.rgb.data();
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, samples, 0, nullptr) == 0)
        return {};
    std::vector<std::uint8_t> png(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, samples, 0, nullptr) == 0)
        return {};
    png.resize(size);
    if (page.dpi <= 0.0)
        return png;
    // The resolution, as a scanner writes it: a pHYs chunk of dots per
    // metre right after the header (the signature's 8 bytes and IHDR's 25).
    auto const perMetre = std::uint32_t(std::lround(page.dpi / 0.0254));
    std::vector<std::uint8_t> chunk;
    PutBig(chunk, 9);
    chunk.insert(chunk.end(), {'p', 'H', 'Y', 's'});
    PutBig(chunk, perMetre);
    PutBig(chunk, perMetre);
    chunk.push_back(1); // the metre
    PutBig(chunk, std::uint32_t(crc32(0, chunk.data() + 4, 13)));
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    return png;
}

bool WritePng(RenderedPage const& page, std::string const& path)
{
    std::vector<std::uint8_t> const png = EncodePng(page);
    if (png.empty())
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<char const*>(png.data()), std::streamsize(png.size()));
    return bool(file.flush());
}

bool DecodePng(std::vector<std::uint8_t> const& png, RenderedPage& page)
{
    Photograph photo;
    if (!DecodePhotograph(png, photo))
        return false;
    page = RenderedPage {};
    page.width = photo.width;
    page.height = photo.height;
    page.grey = std::move(photo.grey);
    page.rgb = std::move(photo.rgb);
    return true;
}

} // namespace cropcorpus
