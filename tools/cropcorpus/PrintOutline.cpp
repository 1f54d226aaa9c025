#include "PrintOutline.h"

#include "CorpusRandom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cropcorpus {

namespace {

using CropPhotos::FPoint;

constexpr double kPi = 3.14159265358979323846;

// The rectangle's corners, clockwise from the top-left.
void Corners(LaidPrint const& print, double dpi, FPoint corners[4])
{
    double const w = print.width * dpi / 2;
    double const h = print.height * dpi / 2;
    corners[0] = {-w, -h};
    corners[1] = {w, -h};
    corners[2] = {w, h};
    corners[3] = {-w, h};
}

// Where the cut across the lost corner meets its two sides: `from` on the
// side running into the corner, `to` on the side running out of it.
void LossLine(LaidPrint const& print, double dpi, FPoint& from, FPoint& to, FPoint& corner)
{
    FPoint corners[4];
    Corners(print, dpi, corners);
    int const k = ((print.lostCorner % 4) + 4) % 4;
    corner = corners[k];
    FPoint const before = corners[(k + 3) % 4];
    FPoint const after = corners[(k + 1) % 4];
    double const reach = print.lossSize * dpi;
    auto toward = [&](FPoint target) {
        double const length = std::hypot(target.x - corner.x, target.y - corner.y);
        return FPoint {corner.x + (target.x - corner.x) * reach / length, corner.y + (target.y - corner.y) * reach / length};
    };
    from = toward(before);
    to = toward(after);
}

// Signed distance from the line through a and b, positive on its right as
// the outline runs (inside the print for the cut from `from` to `to`).
double Side(FPoint a, FPoint b, FPoint p)
{
    double const length = std::hypot(b.x - a.x, b.y - a.y);
    return ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length;
}

} // namespace

bool Shaped(LaidPrint const& print)
{
    return print.cornerRadius > 0.0 || print.deckle > 0.0 || print.loss != LaidPrint::Loss::kNone;
}

std::vector<FPoint> PrintOutline(LaidPrint const& print, double dpi, unsigned seed)
{
    FPoint corners[4];
    Corners(print, dpi, corners);
    double const radius = std::min({print.cornerRadius * dpi, print.width * dpi / 2, print.height * dpi / 2});
    double const deckle = print.deckle * dpi;
    std::vector<FPoint> outline;
    for (int k = 0; k < 4; ++k) {
        FPoint const a = corners[k];
        FPoint const b = corners[(k + 1) % 4];
        double const length = std::hypot(b.x - a.x, b.y - a.y);
        double const ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
        // Inward: to the right of the way the side runs, y down.
        double const nx = -uy, ny = ux;
        // The corner's arc, from the side before to this one.
        if (radius > 0.0) {
            FPoint const centre {a.x + ux * radius + nx * radius, a.y + uy * radius + ny * radius};
            double const start = std::atan2(-uy, -ux);
            int const steps = std::max(4, int(std::ceil(radius)));
            for (int i = 0; i <= steps; ++i) {
                double const angle = start + (kPi / 2) * i / steps;
                outline.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
            }
        } else {
            outline.push_back(a);
        }
        // The side, in scallops of about 0.15 inch when deckled.
        if (deckle > 0.0) {
            double const span = length - 2 * radius;
            int const scallops = std::max(1, int(std::lround(span / (0.15 * dpi))));
            int const steps = scallops * 12;
            for (int i = 1; i < steps; ++i) {
                double const t = span * i / steps;
                double const in = deckle * std::fabs(std::sin(kPi * scallops * t / span));
                outline.push_back({a.x + ux * (radius + t) + nx * in, a.y + uy * (radius + t) + ny * in});
            }
        }
    }
    if (print.loss == LaidPrint::Loss::kNone)
        return outline;

    // The corner cut off: the outline clipped to the print's side of the
    // line across it, the line itself ragged where it is torn.
    FPoint from, to, corner;
    LossLine(print, dpi, from, to, corner);
    std::vector<FPoint> clipped;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        FPoint const p = outline[i];
        FPoint const q = outline[(i + 1) % outline.size()];
        double const dp = Side(from, to, p), dq = Side(from, to, q);
        if (dp >= 0.0)
            clipped.push_back(p);
        if ((dp >= 0.0) != (dq >= 0.0)) {
            double const t = dp / (dp - dq);
            FPoint const cut {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
            clipped.push_back(cut);
            // Leaving the print's side: the cut runs on to where the outline
            // comes back, torn into jags inward of the line.
            if (dp >= 0.0 && print.loss == LaidPrint::Loss::kTorn) {
                CorpusRandom random(seed);
                double const length = std::hypot(to.x - from.x, to.y - from.y);
                double const nx = -(to.y - from.y) / length, ny = (to.x - from.x) / length;
                int const jags = std::max(3, int(length / (0.02 * dpi)));
                for (int j = 1; j < jags; ++j) {
                    double const along = double(j) / jags;
                    double const in = random.Between(0.0, 0.03) * dpi;
                    clipped.push_back({from.x + (to.x - from.x) * along + nx * in, from.y + (to.y - from.y) * along + ny * in});
                }
            }
        }
    }
    return clipped;
}

std::vector<FPoint> FoldedBack(LaidPrint const& print, double dpi)
{
    if (print.loss != LaidPrint::Loss::kFolded)
        return {};
    FPoint from, to, corner;
    LossLine(print, dpi, from, to, corner);
    // The corner mirrored across the fold.
    double const dx = to.x - from.x, dy = to.y - from.y;
    double const t = ((corner.x - from.x) * dx + (corner.y - from.y) * dy) / (dx * dx + dy * dy);
    FPoint const foot {from.x + t * dx, from.y + t * dy};
    return {from, {2 * foot.x - corner.x, 2 * foot.y - corner.y}, to};
}

} // namespace cropcorpus
