#include "PageRendering.h"

#include "CorpusRandom.h"
#include "GlassDirt.h"
#include "PhotoShelf.h"
#include "RectangleOverlap.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace cropcorpus {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Level(int grey) { return grey / 255.0; }

struct SurfaceDelete {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDelete>;

// The printed picture: the photograph's window, trimmed about its middle to
// the picture's `aspect` (width over height) as a print shop would, its tones
// mapped to the print's range and its band darkened, as an alpha surface
// whose alpha is the grey level.
Surface PictureSurface(LaidPrint const& print, Photograph const& photo, double aspect)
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
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    cairo_surface_flush(surface.get());
    unsigned char* const data = cairo_image_surface_get_data(surface.get());
    int const stride = cairo_image_surface_get_stride(surface.get());
    int const bandTop = int(std::lround(print.bandTop * height));
    int const bandBottom = int(std::lround(print.bandBottom * height));
    for (int y = 0; y < height; ++y) {
        std::uint8_t const* const from = photo.grey.data() + std::size_t(y0 + y) * std::size_t(photo.width) + x0;
        unsigned char* const to = data + std::size_t(y) * std::size_t(stride);
        bool const band = y >= bandTop && y < bandBottom;
        for (int x = 0; x < width; ++x) {
            int const grey = band ? print.bandTone + from[x] / 16 : from[x];
            to[x] = std::uint8_t(print.dark + ((print.light - print.dark) * grey + 127) / 255);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// The prints, the paper and the specks, antialiased: an 8-bit alpha surface
// whose alpha is the grey level, every shape drawn with the SOURCE operator,
// so that edges blend a print's tone with the paper by coverage.
std::vector<float> DrawShapes(
    ScanPage const& page, double dpi, int width, int height, PhotoShelf& shelf, CorpusRandom& random)
{
    Surface const surface(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    cairo_t* const cr = cairo_create(surface.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, Level(page.paper));
    cairo_paint(cr);
    cairo_translate(cr, 0.5, 0.5);
    for (LaidPrint const& print : page.prints) {
        cairo_save(cr);
        cairo_translate(cr, print.centreX * dpi, print.centreY * dpi);
        cairo_rotate(cr, print.degrees * kPi / 180.0);
        double w = print.width * dpi;
        double h = print.height * dpi;
        if (print.margin > 0.0) {
            cairo_set_source_rgba(cr, 0, 0, 0, Level(print.marginTone));
            cairo_rectangle(cr, -w / 2, -h / 2, w, h);
            cairo_fill(cr);
            w -= 2 * print.margin * dpi;
            h -= 2 * print.margin * dpi;
        }
        Surface const picture = PictureSurface(print, shelf.Get(print.photo), w / h);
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
        cairo_restore(cr);
    }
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
    cairo_set_source_rgba(cr, 0, 0, 0, Level(60));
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
    DrawHairsAndSpecks(cr, page, dpi);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());

    unsigned char const* const data = cairo_image_surface_get_data(surface.get());
    int const stride = cairo_image_surface_get_stride(surface.get());
    std::vector<float> samples(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            samples[std::size_t(y) * std::size_t(width) + std::size_t(x)]
                = data[std::size_t(y) * std::size_t(stride) + std::size_t(x)];
    return samples;
}

// The light falling off towards the corners, and the lid's dark band with a
// soft inner edge.
void Light(ScanPage const& page, double dpi, int width, int height, std::vector<float>& samples)
{
    double const depth = page.lidDepth * dpi;
    double const ramp = 0.04 * dpi;
    for (int y = 0; y < height; ++y) {
        double const v = 2.0 * y / (height - 1) - 1.0;
        for (int x = 0; x < width; ++x) {
            double const u = 2.0 * x / (width - 1) - 1.0;
            float& sample = samples[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            sample = float(sample * (1.0 - page.falloff * (u * u + v * v) / 2.0));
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
            // The lid is a little lighter towards the glass.
            double const lid = page.lidTone + 12.0 * std::min(distance, depth) / std::max(depth, 1.0);
            sample = float(lid + (sample - lid) * smooth);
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
    rendered.width = int(std::lround(page.width * dpi));
    rendered.height = int(std::lround(page.height * dpi));
    CorpusRandom random(page.seed);
    std::vector<float> samples = DrawShapes(page, dpi, rendered.width, rendered.height, shelf, random);
    Smear(page, dpi, rendered.width, rendered.height, samples);
    Light(page, dpi, rendered.width, rendered.height, samples);
    Blur(dpi, rendered.width, rendered.height, samples);
    rendered.grey.resize(samples.size());
    int const span = 2 * page.noise + 1;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        int const level = int(std::lround(samples[i])) + int(random.Next() % std::uint32_t(span)) - page.noise;
        rendered.grey[i] = std::uint8_t(std::clamp(level, 0, 255));
    }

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
        truth.faintMargin = print.margin > 0.0 && std::abs(int(print.marginTone) - int(page.paper)) < 5;
        rendered.truth.push_back(truth);
    }
    return rendered;
}

namespace {

png_image GreyImage(RenderedPage const& page)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(page.width);
    image.height = png_uint_32(page.height);
    image.format = PNG_FORMAT_GRAY;
    image.flags = PNG_IMAGE_FLAG_FAST;
    return image;
}

} // namespace

std::vector<std::uint8_t> EncodePng(RenderedPage const& page)
{
    png_image image = GreyImage(page);
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, page.grey.data(), page.width, nullptr) == 0)
        return {};
    std::vector<std::uint8_t> png(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, page.grey.data(), page.width, nullptr) == 0)
        return {};
    png.resize(size);
    return png;
}

bool WritePng(RenderedPage const& page, std::string const& path)
{
    png_image image = GreyImage(page);
    return png_image_write_to_file(&image, path.c_str(), 0, page.grey.data(), page.width, nullptr) != 0;
}

bool DecodePng(std::vector<std::uint8_t> const& png, int& width, int& height, std::vector<std::uint8_t>& grey)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0)
        return false;
    image.format = PNG_FORMAT_GRAY;
    width = int(image.width);
    height = int(image.height);
    grey.resize(std::size_t(width) * std::size_t(height));
    if (png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace cropcorpus
