/*
 * Turns the boundary points of one component into a rotated rectangle and, when it meets the
 * constraints, into an entry of the photo list. The points are turned upright and fitted with an
 * axis-aligned rectangle, whose corners are then turned back into scan coordinates. The curves are
 * worked on in place, so the order of the steps matters. FindOnePhoto links its steps through
 * component.rect, which the fit writes, the extension may move and the acceptance test reads.
 */
#include "crop/PhotoFinding.h"

#include "crop/CropNumeric.h"
#include "crop/CropResult.h"
#include "crop/Curve.h"
#include "crop/CurveAngles.h"
#include "crop/GsComponent.h"
#include "crop/IRect32.h"
#include "crop/PhotoConstraints.h"
#include "crop/RotatedFRectangle.h"
#include "crop/ScanBoundaryExtension.h"

#include <algorithm>
#include <new>

namespace CropPhotos {

namespace {

// Whether any point lies on or beyond the left, top, right and bottom
// border of the bounds.
void BorderContact(Curve const& xs, Curve const& ys, IRect32 const& bounds, bool touches[4])
{
    // The bounds' right and bottom are exclusive: with right = 100, x = 99 is already a contact.
    // Subtracting in double keeps the smallest integers from overflowing.
    double const left = bounds.left;
    double const top = bounds.top;
    double const right = double(bounds.right) - 1.0;
    double const bottom = double(bounds.bottom) - 1.0;
    touches[0] = touches[1] = touches[2] = touches[3] = false;
    std::int32_t const n = std::min(detail::Points(&xs), detail::Points(&ys));
    for (std::int32_t i = 0; i < n; ++i) {
        double const x = xs.values[i];
        double const y = ys.values[i];
        touches[0] = touches[0] || x <= left;
        touches[1] = touches[1] || y <= top;
        touches[2] = touches[2] || x >= right;
        touches[3] = touches[3] || y >= bottom;
    }
}

} // namespace

std::int32_t FindSinglePhotoRectangle(Curve& xs, Curve& ys, int nAngleBins, Threshold threshold,
                                      IRect32 const& bounds, RotatedFRectangle& out, int* sideEnds)
{
    double angle = 0.0;
    bool const measured = sideEnds != nullptr ? findAngleFromRectangleCurves(&xs, &ys, sideEnds, nAngleBins, angle)
                                              : findAngleFromRectangleCurves(&xs, &ys, nAngleBins, angle);
    if (!measured)
        return kCropNothingUsable;
    bool touches[4];
    // Taken before the turn, because the bounds are axis-aligned only in scan coordinates.
    BorderContact(xs, ys, bounds, touches);
    FPoint const origin {0.0, 0.0};
    rotateCurves(&xs, &ys, angle, origin);
    bool noEdgeFound = false;
    RotatedFRectangle found = out;
    if (!FindAlignedRectangle(&xs, &ys, threshold, touches, noEdgeFound, &found))
        return kCropNothingUsable;
    if (noEdgeFound) {
        // Nothing in the turned points looks like a side: fit them as they
        // came.
        rotateCurves(&xs, &ys, -angle, origin);
        angle = 0.0;
        BorderContact(xs, ys, bounds, touches);
        if (!FindAlignedRectangle(&xs, &ys, threshold, touches, noEdgeFound, &found))
            return kCropNothingUsable;
    }
    FPoint centre = origin;
    // After the unturned fit angle is 0, so the corners stay where they are.
    double const radians = angle * detail::kRadiansPerDegree;
    for (FPoint* corner : {&found.p0, &found.p1, &found.p2, &found.p3})
        rotateFPoint(corner, radians, &centre);
    out = found;
    return kCropSuccess;
}

std::int32_t FindOnePhoto(GsComponent& component, Curve& xs, Curve& ys, IRect32 const& bounds, An8BitImage* image,
                          RawImageStruct* buffer, int tileWidth, int tileHeight, double threshold, double margin,
                          PhotoConstraints const& constraints, bool& accepted, std::list<GsComponent>& photos,
                          GenProgress* progress)
{
    accepted = false;
    IntWindow const& window = component.window;
    // The shorter side of the window, which SetOnEdgeParameters takes as s.
    std::int64_t const width = std::int64_t(window.x1) - window.x0 + 1;
    // Window ends are inclusive, so 10 to 19 counts 10 pixels. 64 bits keep the difference of
    // extreme ends from overflowing before Saturated narrows it.
    std::int64_t const height = std::int64_t(window.y1) - window.y0 + 1;
    std::int32_t const side = detail::Saturated(std::min(width, height));
    Threshold edges {};
    int nAngleBins = 0;
    SetOnEdgeParameters(side, side, constraints, edges, nAngleBins);
    if (std::int32_t const code = FindSinglePhotoRectangle(xs, ys, nAngleBins, edges, bounds, component.rect, nullptr))
        return code;
    // Needs component.rect from the fit above. A nonzero code from either step returns before the
    // list is touched.
    if (std::int32_t const code = ExtendToScanBoundaryIfNecessary(component, image, buffer, bounds, tileWidth,
                                                                  tileHeight, threshold, margin, progress))
        return code;
    // A rejected component keeps its new rect; only the list entry and the flag are withheld.
    if (!AcceptPhotoByDimensions(component.rect, constraints))
        return kCropSuccess;
    try {
        photos.push_back(component);
    } catch (std::bad_alloc const&) {
        return kCropMemoryExhausted;
    }
    // Set last, so that accepted is true only once the list holds its copy.
    accepted = true;
    return kCropSuccess;
}

} // namespace CropPhotos
