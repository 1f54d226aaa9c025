/*
 * Puts a page's dirt on in two stages, both scaling positions in inches by dpi. Hairs and specks
 * go onto the cairo drawing as shapes of one flat tone each; fingerprints work on float samples,
 * one plane a call, and darken what is there instead of replacing it, so hairs and specks under a
 * fingerprint darken with it.
 */
#include "GlassDirt.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace cropcorpus {

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

void DrawHairsAndSpecks(cairo_t* cr, ScanPage const& page, double dpi, ToneSetter setTone)
{
    GlassDirt const& dirt = page.dirt;
    if (dirt.hairs.empty() && dirt.specks.empty())
        return;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (Hair const& hair : dirt.hairs) {
        setTone(cr, hair.tone, page.colour);
        cairo_set_line_width(cr, hair.width * dpi);
        cairo_move_to(cr, hair.fromX * dpi, hair.fromY * dpi);
        cairo_curve_to(cr, hair.bendX[0] * dpi, hair.bendY[0] * dpi, hair.bendX[1] * dpi, hair.bendY[1] * dpi,
            hair.toX * dpi, hair.toY * dpi);
        cairo_stroke(cr);
    }
    for (Speck const& speck : dirt.specks) {
        setTone(cr, speck.tone, page.colour);
        cairo_arc(cr, speck.x * dpi, speck.y * dpi, speck.radius * dpi, 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void Smear(ScanPage const& page, double dpi, int width, int height, std::vector<float>& samples)
{
    for (Smudge const& smudge : page.dirt.smudges) {
        double const c = std::cos(smudge.degrees * kPi / 180), s = std::sin(smudge.degrees * kPi / 180);
        // The larger radius bounds the ellipse at any turn. Clamped to the page, the box comes out
        // empty when it lies wholly off it.
        double const reach = std::max(smudge.radiusX, smudge.radiusY) * dpi;
        int const x0 = std::max(0, int(std::floor(smudge.centreX * dpi - reach)));
        int const x1 = std::min(width - 1, int(std::ceil(smudge.centreX * dpi + reach)));
        int const y0 = std::max(0, int(std::floor(smudge.centreY * dpi - reach)));
        int const y1 = std::min(height - 1, int(std::ceil(smudge.centreY * dpi + reach)));
        double const mean = (smudge.radiusX + smudge.radiusY) / 2;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double const dx = x / dpi - smudge.centreX, dy = y / dpi - smudge.centreY;
                double const u = (dx * c + dy * s) / smudge.radiusX, v = (-dx * s + dy * c) / smudge.radiusY;
                double const r2 = u * u + v * v;
                if (r2 >= 1.0)
                    continue;
                // The ridges run about the middle, a whorl a little out of
                // round; the grease fades towards the rim.
                double const r = std::sqrt(r2);
                // `ridges` is a spacing in inches: with radii averaging 0.3 and a spacing of 0.02,
                // middle to rim runs through 15 ridges, shifted by up to 0.15 of a spacing in
                // three lobes.
                double const phase = (r * mean + 0.15 * smudge.ridges * std::sin(3.0 * std::atan2(v, u))) / smudge.ridges;
                double const ridge = 0.5 + 0.5 * std::cos(2 * kPi * phase);
                double const fade = 1.0 - r2 * r2;
                // Before the fade, a darkness of 51 takes 0.2 off a sample on a ridge's crest and
                // 0.08 between ridges.
                double const darkening = smudge.darkness / 255.0 * fade * (0.4 + 0.6 * ridge);
                float& sample = samples[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                sample = float(sample * (1.0 - darkening));
            }
    }
}

} // namespace cropcorpus
