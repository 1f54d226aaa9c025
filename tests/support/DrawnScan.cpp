/*
 * Renders a synthetic scanned page with Cairo and derives sample planes, photo corners and image
 * files from it. The setters and the two add methods record parameters and clear the cached
 * samples; Grey() draws again when that cache is empty, and EdgePlane, PhotoMask and both writers
 * start from Grey(). Draw() lays down paper, light falloff, photos in the order added and then
 * specks, and finishes with blur and noise. Page layout, photo texture and noise each run their
 * own generator from the seed, so drawing one does not shift the numbers of another.
 */
#include "support/DrawnScan.h"

#include "support/MemoryImage.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace dravon_test {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Cairo takes components from 0 to 1 and stores them in an 8-bit surface scaled by 255, so grey
// 228 goes in as about 0.894 and comes back as 228.
double Level(int grey) { return grey / 255.0; }

// Turns between -10 and 10 degrees, the same on every platform for a seed.
class Turns {
public:
    // The multiplier is odd, so distinct 32-bit seeds start from distinct states, and neighbouring
    // seeds start far apart.
    explicit Turns(unsigned seed) : mState(seed * 2246822519u + 3266489917u) {}
    double Next() { return -10.0 + 20.0 * Fraction(); }
    // A number from 0 to 1.
    double Fraction()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        // The remainder runs from 0 to 20000, so both 0 and 1 can occur. Next() therefore moves in
        // steps of 0.001 degrees.
        return double(mState % 20001u) / 20000.0;
    }

private:
    std::uint32_t mState;
};

// Texture over a photo's picture (w x h about the origin, the photo's
// frame): a straight edge across it parallel to its short sides, darker
// beyond, with a few large shapes standing across it, and small patches of
// their own tones everywhere up to the edges.
template <class Tone>
void DrawTexture(cairo_t* cr, DrawnPhoto const& photo, double w, double h, Tone const& tone, Turns& random)
{
    // A Cairo clip can only be narrowed, so the save and restore pair is what lifts it again for
    // later drawing.
    cairo_save(cr);
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    cairo_clip(cr);
    bool const wide = w >= h;
    double const along = wide ? w : h;
    double const across = wide ? h : w;
    // The edge lies within a fifth of the long side from the middle: with along = 1000, a fraction
    // of 0 gives -200, 0.5 gives 0 and 1 gives 200.
    double const at = (0.3 + 0.4 * random.Fraction() - 0.5) * along;
    // The far part of the photo beyond the edge, in the photo's frame.
    if (wide)
        cairo_rectangle(cr, at, -h / 2, w / 2 - at, h);
    else
        cairo_rectangle(cr, -w / 2, at, w, h / 2 - at);
    // Draw() has set the SOURCE operator, so this replaces the slope and shapes beyond the edge
    // with one flat tone instead of shading them.
    cairo_set_source_rgba(cr, 0, 0, 0, tone(-45));
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        double const size = (0.04 + 0.06 * random.Fraction()) * across;
        // A shape can start at 0.45 and be 0.1 long, which passes the photo's side at 0.5; the
        // clip cuts off the excess.
        double const place = (-0.45 + 0.9 * random.Fraction()) * across;
        double const reach = (0.05 + 0.1 * random.Fraction()) * along;
        cairo_set_source_rgba(cr, 0, 0, 0, tone(-45 + 30 * random.Fraction()));
        if (wide)
            cairo_rectangle(cr, at - reach, place, 2 * reach, size);
        else
            cairo_rectangle(cr, place, at - reach, size, 2 * reach);
        cairo_fill(cr);
    }
    double const smaller = std::min(w, h);
    for (int i = 0; i < 300; ++i) {
        double const x = (random.Fraction() - 0.5) * w;
        double const y = (random.Fraction() - 0.5) * h;
        double const size = (0.005 + 0.03 * random.Fraction()) * smaller;
        cairo_set_source_rgba(cr, 0, 0, 0, tone(-50 + 100 * random.Fraction()));
        // Rectangles take one more random number than circles, for their proportions. Adding,
        // removing or reordering a draw changes the patches after it, including those of textured
        // photos drawn later.
        if (i % 2 == 0)
            cairo_rectangle(cr, x, y, size, size * (0.5 + random.Fraction()));
        else
            cairo_arc(cr, x, y, size / 2, 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Each sample the mean of its 3 x 3 neighbourhood, the border repeating.
void BoxBlur(unsigned char* data, int width, int height, int stride)
{
    // The sums need their own buffer: writing means straight back would feed already blurred
    // samples into their neighbours. It is packed by width, while data keeps the surface's stride.
    std::vector<int> sums(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int total = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int const sx = std::clamp(x + dx, 0, width - 1);
                    int const sy = std::clamp(y + dy, 0, height - 1);
                    total += data[std::size_t(sy) * std::size_t(stride) + std::size_t(sx)];
                }
            sums[std::size_t(y) * std::size_t(width) + std::size_t(x)] = total;
        }
    // Adding 4 before dividing by 9 rounds to the nearest level: a sum of 13 gives 1 and a sum of
    // 14 gives 2. Nine samples of 255 still give 255.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            data[std::size_t(y) * std::size_t(stride) + std::size_t(x)]
                = static_cast<unsigned char>((sums[std::size_t(y) * std::size_t(width) + std::size_t(x)] + 4) / 9);
}

} // namespace

// Turns each corner offset about the centre in the same sense as cairo_rotate in Draw(), so the
// result matches the drawing. For a 100 x 40 photo at 90 degrees, the top-left offset (-50, -20)
// becomes (20, -50).
CropPhotos::RotatedFRectangle DrawnPhoto::Corners() const
{
    double const radians = degrees * kPi / 180.0;
    double const c = std::cos(radians);
    double const s = std::sin(radians);
    auto corner = [&](double u, double v) {
        return CropPhotos::FPoint {centreX + u * c - v * s, centreY + u * s + v * c};
    };
    return CropPhotos::RotatedFRectangle {corner(-width / 2, -height / 2), corner(width / 2, -height / 2),
                                          corner(width / 2, height / 2), corner(-width / 2, height / 2)};
}

DrawnScan::DrawnScan(int width, int height, unsigned seed) : mWidth(width), mHeight(height), mSeed(seed) {}

DrawnScan DrawnScan::Page(int dpi, unsigned seed)
{
    // Positions and sizes below are in samples at 300 dpi and scaled by this factor; at 150 dpi
    // the page is 1275 x 1754.
    double const s = dpi / 300.0;
    DrawnScan page(int(std::lround(2550 * s)), int(std::lround(3508 * s)), seed);
    page.SetPaper(228, 4);
    Turns turns(seed);
    // Both turns are taken before the dust uses the same generator, so the order of these calls is
    // part of what a seed means.
    double const bordered = turns.Next();
    double const pair = turns.Next();

    // One object serves all four photos and Add() stores a copy, so a field not reassigned carries
    // over to the next. That keeps content on throughout, and is why the border has to be reset
    // after the first photo.
    DrawnPhoto photo;
    photo.content = true;
    photo.centreX = 1275 * s;
    photo.centreY = 690 * s;
    photo.width = 1400 * s;
    photo.height = 980 * s;
    photo.degrees = bordered;
    photo.tone = 120;
    photo.border = 12 * s;
    page.Add(photo);

    // The pair: 820 and 780 wide side by side, 1600 x 760 together.
    double const radians = pair * kPi / 180.0;
    double const pairX = 1275 * s;
    double const pairY = 1890 * s;
    photo.border = 0.0;
    photo.degrees = pair;
    photo.height = 760 * s;
    // Centres along the pair's own axis. The first spans -390 - 410 = -800 to 20 and the second
    // 410 - 390 = 20 to 800, so they meet at 20 and make 1600 together.
    double const along[2] = {-390 * s, 410 * s};
    double const widths[2] = {820 * s, 780 * s};
    std::uint8_t const tones[2] = {95, 150};
    for (int i = 0; i < 2; ++i) {
        // Stepping along the turned axis, not along x, keeps the shared side closed at any turn.
        photo.centreX = pairX + along[i] * std::cos(radians);
        photo.centreY = pairY + along[i] * std::sin(radians);
        photo.width = widths[i];
        photo.tone = tones[i];
        page.Add(photo);
    }

    // Spans x from -200 to 800 before scaling, so a fifth of its width lies off the page and
    // Truth() reports its left side at 0.
    photo.centreX = 300 * s;
    photo.centreY = 2950 * s;
    photo.width = 1000 * s;
    photo.height = 700 * s;
    photo.degrees = 0.0;
    photo.tone = 125;
    page.Add(photo);

    // Dust in the right margin and below the pair, right of the last photo.
    for (int i = 0; i < 12; ++i) {
        bool const margin = i % 2 == 0;
        // At 10 degrees the pair reaches about x = 2129 and y = 2403, so dust starting at x = 2200
        // in the margin, or y = 2450 below, stays clear of it.
        double const x = margin ? 2200 + 280 * turns.Fraction() : 900 + 1580 * turns.Fraction();
        double const y = margin ? 100 + 3300 * turns.Fraction() : 2450 + 1000 * turns.Fraction();
        page.AddSpeck(x * s, y * s, (0.7 + 1.3 * turns.Fraction()) * s);
    }
    return page;
}

std::vector<CropPhotos::RotatedFRectangle> DrawnScan::Truth() const
{
    std::vector<CropPhotos::RotatedFRectangle> truth;
    for (DrawnPhoto const& photo : mPhotos) {
        CropPhotos::RotatedFRectangle r = photo.Corners();
        for (CropPhotos::FPoint* p : {&r.p0, &r.p1, &r.p2, &r.p3}) {
            // Coordinates name samples, so the limit is the last index, not the width: on a page
            // 2550 wide, x = 2600 becomes 2549.
            p->x = std::clamp(p->x, 0.0, mWidth - 1.0);
            p->y = std::clamp(p->y, 0.0, mHeight - 1.0);
        }
        truth.push_back(r);
    }
    return truth;
}

bool DrawnScan::WritePng(std::string const& path)
{
    std::vector<std::uint8_t> const& grey = Grey();
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(mWidth);
    image.height = png_uint_32(mHeight);
    image.format = PNG_FORMAT_GRAY;
    image.flags = PNG_IMAGE_FLAG_FAST;
    // The samples are already 8-bit and packed, hence no conversion and a row stride of mWidth.
    // libpng returns 0 on failure.
    return png_image_write_to_file(&image, path.c_str(), 0, grey.data(), mWidth, nullptr) != 0;
}

bool DrawnScan::WritePam(std::string const& path)
{
    std::vector<std::uint8_t> const& grey = Grey();
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fprintf(file, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 1\nMAXVAL 255\nTUPLTYPE GRAYSCALE\nENDHDR\n", mWidth, mHeight);
    bool const written = std::fwrite(grey.data(), 1, grey.size(), file) == grey.size();
    // fclose comes first so that the file is closed even after a short write. It can also be the
    // first to report an error, since buffered bytes may only reach the disk here.
    return std::fclose(file) == 0 && written;
}

void DrawnScan::AddSpeck(double x, double y, double radius)
{
    mSpecks.push_back(Speck {x, y, radius});
    mGrey.clear();
}

void DrawnScan::SetPaper(std::uint8_t tone, int noise)
{
    mPaper = tone;
    mNoise = noise;
    mGrey.clear();
}

void DrawnScan::SetFalloff(double levels)
{
    mFalloff = levels;
    mGrey.clear();
}

void DrawnScan::SetBlur(int passes)
{
    mBlur = passes;
    mGrey.clear();
}

void DrawnScan::Add(DrawnPhoto const& photo)
{
    mPhotos.push_back(photo);
    mGrey.clear();
}

std::vector<std::uint8_t> const& DrawnScan::Grey()
{
    // An empty vector is the only sign that a redraw is due, so whatever changes the drawing must
    // clear it. Callers get a reference to this same vector, which a later setter empties under
    // them.
    if (mGrey.empty())
        Draw();
    return mGrey;
}

// The page is an 8-bit alpha surface whose alpha is the grey level: every
// shape is drawn with the SOURCE operator, so antialiased edges blend the
// photo's tone with what lies beneath by coverage. Drawing is offset by half
// a sample, so that a side along x = 10 in sample coordinates runs through
// the middle of sample 10.
void DrawnScan::Draw()
{
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_A8, mWidth, mHeight);
    cairo_t* const cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, Level(mPaper));
    cairo_paint(cr);
    if (mFalloff > 0.0) {
        // Darker towards the corners: the paper's level by the squared
        // distance from the middle, in steps of a quarter level.
        cairo_pattern_t* const light = cairo_pattern_create_radial(mWidth / 2.0, mHeight / 2.0, 0.0, mWidth / 2.0,
                                                                   mHeight / 2.0, std::hypot(mWidth, mHeight) / 2.0);
        // Cairo interpolates linearly between stops, so nine of them approximate the square. With
        // paper 238 and a falloff of 40, the middle stays 238, halfway out is 228 and the corners
        // are 198.
        for (int i = 0; i <= 8; ++i) {
            double const r = i / 8.0;
            cairo_pattern_add_color_stop_rgba(light, r, 0, 0, 0, Level(mPaper) - mFalloff * r * r / 255.0);
        }
        cairo_set_source(cr, light);
        cairo_paint(cr);
        cairo_pattern_destroy(light);
    }
    cairo_translate(cr, 0.5, 0.5);
    // One generator runs through all textured photos in the order they were added, so inserting
    // one changes the texture of those after it.
    Turns detail(mSeed * 7919u + 17u);
    for (DrawnPhoto const& photo : mPhotos) {
        cairo_save(cr);
        cairo_translate(cr, photo.centreX, photo.centreY);
        cairo_rotate(cr, photo.degrees * kPi / 180.0);
        double w = photo.width;
        double h = photo.height;
        if (photo.border > 0.0) {
            cairo_set_source_rgba(cr, 0, 0, 0, Level(photo.borderTone));
            cairo_rectangle(cr, -w / 2, -h / 2, w, h);
            cairo_fill(cr);
            // The wider bottom counts only when border is above 0. With border 10, borderBottom 50
            // and height 300, h becomes 240 and the origin moves up by 20, so the picture runs
            // from -140 to 100 within -150 to 150.
            double const bottom = std::max(photo.border, photo.borderBottom);
            w -= 2 * photo.border;
            h -= photo.border + bottom;
            cairo_translate(cr, 0.0, (photo.border - bottom) / 2);
        }
        // This path waits for the first cairo_fill of whichever branch runs. Filling clears it, so
        // later shapes start from an empty path.
        cairo_rectangle(cr, -w / 2, -h / 2, w, h);
        // A tone `step` levels from the photo's, scaled by its contrast.
        auto tone = [&](double step) {
            // With tone 110 and contrast 0.3, a step of 70 gives 131. Clamping keeps very light or
            // dark photos within the grey range.
            return Level(std::clamp(int(std::lround(photo.tone + step * photo.contrast)), 0, 255));
        };
        if (photo.content) {
            // A tonal slope across the photo, and shapes well inside it.
            cairo_pattern_t* const slope = cairo_pattern_create_linear(-w / 2, -h / 2, w / 2, h / 2);
            cairo_pattern_add_color_stop_rgba(slope, 0, 0, 0, 0, tone(-25));
            cairo_pattern_add_color_stop_rgba(slope, 1, 0, 0, 0, tone(25));
            cairo_set_source(cr, slope);
            cairo_fill(cr);
            cairo_pattern_destroy(slope);
            cairo_set_source_rgba(cr, 0, 0, 0, tone(-60));
            cairo_arc(cr, -w / 8, -h / 10, std::min(w, h) / 5, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_set_source_rgba(cr, 0, 0, 0, tone(70));
            // Ends at 0.35 of the width and 0.3 of the height from the middle, short of the sides
            // at 0.5.
            cairo_rectangle(cr, w / 10, h / 20, w / 4, h / 4);
            cairo_fill(cr);
        } else {
            cairo_set_source_rgba(cr, 0, 0, 0, Level(photo.tone));
            cairo_fill(cr);
        }
        // Runs last and with the size left inside the border, so patches cover the content but the
        // clip keeps them off the border.
        if (photo.texture)
            DrawTexture(cr, photo, w, h, tone, detail);
        cairo_restore(cr);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, Level(70));
    for (Speck const& speck : mSpecks) {
        cairo_arc(cr, speck.x, speck.y, speck.radius, 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    // The bytes belong to the surface, which must outlive the noise loop below. Rows may be
    // padded, so they are stepped by stride and copied into a packed buffer.
    unsigned char* const data = cairo_image_surface_get_data(surface);
    int const stride = cairo_image_surface_get_stride(surface);
    // Blurring before the noise is added leaves the noise at full strength from sample to sample.
    for (int pass = 0; pass < mBlur; ++pass)
        BoxBlur(data, mWidth, mHeight, stride);
    mGrey.assign(std::size_t(mWidth) * std::size_t(mHeight), 0);
    // Noise from a xorshift generator: cheap enough for large pages under
    // the sanitizers, the same on every platform.
    std::uint32_t state = mSeed * 2654435761u + 1u;
    // For mNoise = 3 the span is 7, so the remainder 0 to 6 less 3 gives -3 to 3. With mNoise = 0
    // the remainder is always 0 and samples pass unchanged.
    int const span = 2 * mNoise + 1;
    for (int y = 0; y < mHeight; ++y) {
        unsigned char const* const from = data + std::size_t(y) * std::size_t(stride);
        std::uint8_t* const to = mGrey.data() + std::size_t(y) * std::size_t(mWidth);
        for (int x = 0; x < mWidth; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            int const level = from[x] + int(state % std::uint32_t(span)) - mNoise;
            to[x] = std::uint8_t(level < 0 ? 0 : level > 255 ? 255 : level);
        }
    }
    cairo_surface_destroy(surface);
}

std::vector<std::uint8_t> DrawnScan::EdgePlane()
{
    std::vector<std::uint8_t> const& grey = Grey();
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, mWidth - 1);
        y = std::clamp(y, 0, mHeight - 1);
        return int(grey[std::size_t(y) * std::size_t(mWidth) + std::size_t(x)]);
    };
    std::vector<std::uint8_t> edges(grey.size(), 0);
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
            int const gx = at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1) - at(x - 1, y - 1)
                - 2 * at(x - 1, y) - at(x - 1, y + 1);
            int const gy = at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1) - at(x - 1, y - 1)
                - 2 * at(x, y - 1) - at(x + 1, y - 1);
            // The weights 1, 2, 1 add up to 4, so an upright step from 50 to 150 gives gx = 400
            // and a result of 100. At a corner both gradients can reach 765, which makes about
            // 270, hence the limit of 255.
            double const magnitude = std::sqrt(double(gx) * gx + double(gy) * gy) / 4.0;
            edges[std::size_t(y) * std::size_t(mWidth) + std::size_t(x)]
                = std::uint8_t(std::min(255.0, std::round(magnitude)));
        }
    return edges;
}

// Level 0 removes nothing, since the only darkness not above it is 0 itself.
std::vector<std::uint8_t> DrawnScan::Darkness() { return PhotoMask(0); }

std::vector<std::uint8_t> DrawnScan::PhotoMask(std::uint8_t level)
{
    std::vector<std::uint8_t> const& grey = Grey();
    std::vector<std::uint8_t> mask(grey.size());
    std::uint8_t const* from = grey.data();
    std::uint8_t* to = mask.data();
    for (std::size_t i = 0, n = grey.size(); i < n; ++i) {
        std::uint8_t const darkness = std::uint8_t(255 - from[i]);
        // With level 60, grey 195 has darkness 60 and becomes 0, while grey 194 has 61 and stays
        // 61.
        to[i] = darkness > level ? darkness : 0;
    }
    return mask;
}

void DrawnScan::Fill(MemoryImage& image, int plane, std::vector<std::uint8_t> const& samples)
{
    std::vector<std::uint8_t>& target = image.Plane(plane);
    // Copies only as much as both hold, so a shorter source leaves the rest of the plane as it
    // was. Rows line up only when the widths agree.
    std::copy_n(samples.begin(), std::min(samples.size(), target.size()), target.begin());
}

} // namespace dravon_test
