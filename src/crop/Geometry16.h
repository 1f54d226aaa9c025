#pragma once

#include <cstdint>

// The older 16-bit point and rectangle types that some profile routines use,
// and the analysis's small integer helpers.
namespace CropPhotos {

struct Point_ {
    std::int16_t v;
    std::int16_t h;
};

// Bottom and right inclusive where the routines below measure it.
struct Rectangle_ {
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};

// Corners top-left, top-right, bottom-right, bottom-left.
struct RotatedRectangle {
    Point_ p0;
    Point_ p1;
    Point_ p2;
    Point_ p3;
};

void setPoint(Point_* p, short h, short v);
// (a.v - b.v)^2 + (a.h - b.h)^2, exact: up to 2 * 65535^2.
double distanceSquared(Point_ a, Point_ b);
// Turns p about c, truncating each offset towards zero:
// h' = c.h + (int)((h - c.h) cos + (v - c.v) sin),
// v' = c.v + (int)((v - c.v) cos - (h - c.h) sin).
// An angle that gives no finite offset leaves p as it is.
void rotatePoint(Point_* p, double theta, Point_* c);
// r's top and left become at least bounds', its bottom and right at most
// bounds'.
void trimRectangle(Rectangle_* r, Rectangle_* bounds);
// right - left + 1 and bottom - top + 1.
short widthOfRectangle(Rectangle_* r);
short heightOfRectangle(Rectangle_* r);
// The mean of the corners, rounded: (int)(sum * 0.25 + 0.5) on each axis.
void findCenterOfRotatedRectangle(RotatedRectangle* r, Point_* c);
// Adds dh to every h and dv to every v, wrapping at 16 bits.
void shiftRectangle(RotatedRectangle* r, short dh, short dv);
// Snaps sides that end within 12 pixels inside the scan onto its border:
// left (both left corners), top, right (to scan.right - 1) and bottom (to
// scan.bottom - 1), each only when its first corner lies 1 to 12 pixels in
// and its second at most 12.
void extendEdgePointsToIncludeScannerBorder(RotatedRectangle* r, Rectangle_* scan);

// x when x > 0, else -x (the most negative int stays as it is).
int myabs(int x);
bool PatentNoticeP223();

} // namespace CropPhotos
