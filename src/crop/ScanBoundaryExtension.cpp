/*
 * Pushes sides of a fitted rectangle out to the scan's border where the component's window gets
 * there and the rectangle does not. The work runs on a copy of the corners, side by side, so a
 * later side starts from corners an earlier one has moved. For each candidate the two new corners
 * are computed first, then the strips between old and new places are tested as edges, and only
 * then are the corners taken over. The component's rectangle is written once, at the end, so an
 * error return leaves it untouched.
 */
#include "crop/ScanBoundaryExtension.h"

#include "crop/CropResult.h"
#include "crop/GsComponent.h"
#include "crop/IRect32.h"
#include "crop/LineIntegrals.h"
#include "crop/PtVec2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace CropPhotos {

namespace {

constexpr double kMostTurnDegrees = 3.0;

// The border lines of a scan, as doubles.
struct Borders {
    // The right and bottom of the bounds are exclusive, so bounds from 0 to 100 give border lines
    // at 0 and 99.
    explicit Borders(IRect32 const& bounds)
        : left(bounds.left), top(bounds.top), right(double(bounds.right) - 1.0), bottom(double(bounds.bottom) - 1.0)
    {
    }
    double left;
    double top;
    double right;
    double bottom;
};

// The mean of plane 0 along the segment.
std::int32_t LineIntegral(An8BitImage* image, RawImageStruct* buffer, IRect32 const& bounds, int tileWidth,
                          int tileHeight, PtVec2 const& a, PtVec2 const& b, GenProgress* progress, double& mean)
{
    // The integrals are delivered through a table of row pointers; here it is one row holding the
    // single mean.
    double* row = &mean;
    return ComputeLineIntegrals(image, buffer, bounds.left, bounds.top, GeomIRect32Width(bounds),
                                GeomIRect32Height(bounds), tileWidth, tileHeight, a.x, a.y, b.x, b.y, 0, 0, 0, 0,
                                &row, progress);
}

// These values index kExtensions, touches, reaches and borderLines, and also set the order in
// which the sides are handled, so the tables must change together with them.
enum Side { kLeft, kTop, kRight, kBottom };

// How a side is pushed out: the line from corner `from` towards `towards`
// is carried on to the border line, giving the new corner `carried`; that
// point is projected onto the line from `ontoFrom` towards `ontoTowards`,
// giving the new corner `projected`. The segment of the lower-numbered of
// the two corners is tested first.
struct Extension {
    // The numbers index the corners p0 to p3. In a true rectangle the carried corner is the one
    // already nearest the border: at an angle <= 0, p0 lies further left than p3, so p0 goes to
    // the left border and p3 follows inside it. Carrying the other one would put its partner
    // beyond the border.
    int from;
    int towards;
    int carried;
    int ontoFrom;
    int ontoTowards;
    int projected;
};

// By side, for angles <= 0 and > 0.
constexpr Extension kExtensions[4][2] = {
    {{0, 1, 0, 2, 3, 3}, {2, 3, 3, 0, 1, 0}}, // left: p0 and p3
    {{1, 2, 1, 0, 3, 0}, {0, 3, 0, 1, 2, 1}}, // top: p0 and p1
    {{2, 3, 2, 0, 1, 1}, {0, 1, 1, 2, 3, 2}}, // right: p1 and p2
    {{0, 3, 3, 1, 2, 2}, {1, 2, 2, 0, 3, 3}}, // bottom: p2 and p3
};

} // namespace

std::int32_t ExtensionEdgesPresent(An8BitImage* image, RawImageStruct* buffer, IRect32 const& bounds, int tileWidth,
                                   int tileHeight, PtVec2 const& a1, PtVec2 const& b1, PtVec2 const& a2,
                                   PtVec2 const& b2, bool& present, GenProgress* progress, double threshold,
                                   double margin)
{
    present = false;
    Borders const borders(bounds);
    double const innerLeft = borders.left + margin;
    double const innerTop = borders.top + margin;
    double const innerRight = borders.right - margin;
    double const innerBottom = borders.bottom - margin;
    auto onBorder = [&](PtVec2 const& a, PtVec2 const& b) {
        // Both ends must be near the same line; a segment from the left border to the top one is
        // still measured.
        return (a.x <= innerLeft && b.x <= innerLeft) || (a.y <= innerTop && b.y <= innerTop)
            || (a.x >= innerRight && b.x >= innerRight) || (a.y >= innerBottom && b.y >= innerBottom);
    };
    double mean = 0.0;
    if (!onBorder(a1, b1)) {
        if (std::int32_t const code
            = LineIntegral(image, buffer, bounds, tileWidth, tileHeight, a1, b1, progress, mean))
            return code;
        // The negated test also counts a NaN mean as no edge.
        if (!(mean > threshold))
            return kCropSuccess;
    }
    if (onBorder(a2, b2)) {
        present = true;
        return kCropSuccess;
    }
    if (std::int32_t const code = LineIntegral(image, buffer, bounds, tileWidth, tileHeight, a2, b2, progress, mean))
        return code;
    present = mean > threshold;
    return kCropSuccess;
}

std::int32_t ExtendToScanBoundaryIfNecessary(GsComponent& component, An8BitImage* image, RawImageStruct* buffer,
                                             IRect32 const& bounds, int tileWidth, int tileHeight, double threshold,
                                             double margin, GenProgress* progress)
{
    double const theta = RotatedFRectangleAngleInDegrees(component.rect);
    if (theta > kMostTurnDegrees)
        return kCropSuccess;
    PtVec2 p[4];
    PtVec2RectFromRotatedFRectangle(component.rect, p);
    for (PtVec2 const& corner : p)
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y))
            return kCropSuccess;
    Borders const borders(bounds);
    // Taken from the rectangle as found and not updated in the loop, so pushing one side out does
    // not stop another from being considered.
    bool touches[4] = {false, false, false, false};
    for (PtVec2 const& corner : p) {
        touches[kLeft] = touches[kLeft] || corner.x <= borders.left;
        touches[kTop] = touches[kTop] || corner.y <= borders.top;
        touches[kRight] = touches[kRight] || corner.x >= borders.right;
        touches[kBottom] = touches[kBottom] || corner.y >= borders.bottom;
    }
    IntWindow const& window = component.window;
    // The window is inclusive and the bounds are not: with bounds.right at 100 the window must
    // reach column 99. The subtraction is done in 64 bits to avoid overflow.
    bool const reaches[4] = {window.x0 <= bounds.left, window.y0 <= bounds.top,
                             std::int64_t(window.x1) >= std::int64_t(bounds.right) - 1,
                             std::int64_t(window.y1) >= std::int64_t(bounds.bottom) - 1};
    double const borderLines[4] = {borders.left, borders.top, borders.right, borders.bottom};
    for (int side = kLeft; side <= kBottom; ++side) {
        if (!reaches[side] || touches[side])
            continue;
        Extension const& rule = kExtensions[side][theta <= 0.0 ? 0 : 1];
        bool const vertical = side == kLeft || side == kRight;
        // The neighbouring side carried on to the border line.
        PtVec2 const& from = p[rule.from];
        PtVec2 direction;
        Minus(p[rule.towards], from, direction);
        double const divisor = vertical ? direction.x : direction.y;
        // A neighbour running parallel to the border line never meets it, so the side stays where
        // it is.
        if (divisor == 0.0)
            continue;
        PtVec2 carried;
        // With p0 (10, 20), p1 (110, 15) and the left border at 0, the direction is (100, -5), the
        // factor -10 / 100 = -0.1 and the carried corner (0, 20.5).
        LinearCombination(from, (borderLines[side] - (vertical ? from.x : from.y)) / divisor, direction, carried);
        // Its projection onto the opposite neighbour.
        PtVec2 const& onto = p[rule.ontoFrom];
        PtVec2 along;
        PtVec2 toCarried;
        Minus(p[rule.ontoTowards], onto, along);
        Minus(carried, onto, toCarried);
        double const lengthSquared = NormSquared(along);
        // Continuing that case with p2 (112.5, 65) and p3 (12.5, 70), t is 11027.5 / 10025 = 1.1
        // and the projected corner (2.5, 70.5), square to the carried one.
        double const t = lengthSquared > 0.0 ? InnerProduct(toCarried, along) / lengthSquared : 0.0;
        PtVec2 projected;
        LinearCombination(onto, t, along, projected);

        PtVec2 moved[4] = {p[0], p[1], p[2], p[3]};
        moved[rule.carried] = carried;
        moved[rule.projected] = projected;
        // The order matters because a first segment that is no edge saves measuring the second,
        // and so decides which failure code can come back.
        int const first = std::min(rule.carried, rule.projected);
        int const second = std::max(rule.carried, rule.projected);
        bool present = false;
        if (std::int32_t const code
            = ExtensionEdgesPresent(image, buffer, bounds, tileWidth, tileHeight, p[first], moved[first], p[second],
                                    moved[second], present, progress, threshold, margin))
            return code;
        // Both corners move or neither does; moving one alone would skew the rectangle.
        if (present) {
            p[rule.carried] = carried;
            p[rule.projected] = projected;
        }
    }
    PtVec2RectToRotatedFRectangle(p, component.rect);
    return kCropSuccess;
}

} // namespace CropPhotos
