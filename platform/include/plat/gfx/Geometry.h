#pragma once

#include <cmath>

#include "plat/ui/Point.h"
#include "plat/ui/Rect.h"

// Geometry of the 2-D graphics: the platform's points and rectangles (one
// type for windows and drawing, as on the platform) and affine transforms.
namespace plat::gfx {

using Point = ui::Point;
using Rect = ui::Rect;

// The same rectangle with a size that is not negative, as the platform
// takes rectangles.
inline Rect Standardized(Rect r)
{
    if (r.width < 0) {
        r.origin.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.origin.y += r.height;
        r.height = -r.height;
    }
    return r;
}

struct Size {
    double width { 0.0 };
    double height { 0.0 };

    friend bool operator==(Size const&, Size const&) = default;
};

// The platform's affine transform: a point (x, y) maps to
// (a x + c y + tx, b x + d y + ty).
struct AffineTransform {
    double a { 1.0 };
    double b { 0.0 };
    double c { 0.0 };
    double d { 1.0 };
    double tx { 0.0 };
    double ty { 0.0 };

    Point Apply(Point p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    // This transform followed by `then`.
    AffineTransform Then(AffineTransform const& then) const
    {
        return { a * then.a + b * then.c,       a * then.b + b * then.d,
                 c * then.a + d * then.c,       c * then.b + d * then.d,
                 tx * then.a + ty * then.c + then.tx, tx * then.b + ty * then.d + then.ty };
    }
    double Determinant() const { return a * d - b * c; }
    // Finite and not flattening the plane.
    bool IsInvertible() const
    {
        double const det = Determinant();
        return std::isfinite(det) && det != 0.0 && std::isfinite(tx) && std::isfinite(ty);
    }

    static AffineTransform Translation(double x, double y) { return { 1, 0, 0, 1, x, y }; }
    static AffineTransform Scale(double x, double y) { return { x, 0, 0, y, 0, 0 }; }

    friend bool operator==(AffineTransform const&, AffineTransform const&) = default;
};

} // namespace plat::gfx
