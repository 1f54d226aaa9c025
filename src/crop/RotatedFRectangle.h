#pragma once

namespace CropPhotos {

struct IRect32;
struct IntWindow;
struct PhotoConstraints;

struct FPoint {
    double x;
    double y;
};

// A photo: four corners. As the fitting builds it, p0 is top-left, p1
// top-right, p2 bottom-right and p3 bottom-left before rotation, so the
// corners run clockwise on the image (y grows downwards); side k runs from
// corner k to corner k + 1, side 3 from p3 back to p0. Its angle theta is
// the direction of its bottom side, atan2(p2.y - p3.y, p2.x - p3.x).
struct RotatedFRectangle {
    FPoint p0;
    FPoint p1;
    FPoint p2;
    FPoint p3;
};

double RotatedFRectangleAngleInRadians(RotatedFRectangle const& r);
// theta * 57.29577951.
double RotatedFRectangleAngleInDegrees(RotatedFRectangle const& r);
// With u = (cos theta, sin theta): width = |(p2 - p3) . u| and height =
// |(p2 - p1) . (-sin theta, cos theta)|.
void RotatedFRectangleDims(RotatedFRectangle const& r, double& width, double& height);
double RotatedFRectangleArea(RotatedFRectangle const& r);
// The longer side over the shorter; 1.0 when the shorter is not positive.
double RotatedFRectangleAspectRatio(RotatedFRectangle const& r);
// The axis-aligned rectangle inside r: for theta <= 0 the corners
// (p3.x, p0.y), (p1.x, p0.y), (p1.x, p2.y), (p3.x, p2.y); for theta > 0
// (p0.x, p1.y), (p2.x, p1.y), (p2.x, p3.y), (p0.x, p3.y). out may be r.
void RotatedFRectangleInnerAlignedToXY(RotatedFRectangle const& r, RotatedFRectangle& out);
// A rectangle turned by less than 3 degrees either way becomes its inner
// aligned rectangle.
void ForceSmallRotationToZeroRotation(RotatedFRectangle& r);
void RotatedFRectangleTranslate(RotatedFRectangle& r, FPoint const& d);
// The span of r on image row y: both -1 at first; every side whose ends
// differ in y and that reaches the row adds its crossing; with at least two
// crossings xFirst = floor(smallest) - 1 and xLast = ceil(largest) + 1
// (saturated; non-finite crossings are ignored).
void RotatedFRectangleScanlinePixels(RotatedFRectangle const& r, int y, int& xFirst, int& xLast);
// The area that clearing a found photo touches: the window as a rectangle
// united with r's integer bounding box (right and bottom one past the
// ceiling), clipped to limit. A rectangle with non-finite corners adds
// nothing but its window.
void ComputeClearPhotoBounds(RotatedFRectangle const& r, IntWindow const& window, IRect32 const& limit,
                             IRect32& out);
// Moves the sides outwards by b along p0 -> p1 and by a along p1 -> p2; no
// change unless both sides have a positive length that stays positive.
void growRotatedFRectangle(RotatedFRectangle& r, double a, double b);
// |p1 - p0| and |p3 - p0|.
double widthOfRotatedFRectangle(RotatedFRectangle const& r);
double heightOfRotatedFRectangle(RotatedFRectangle const& r);
// "name = [x0 y0; x1 y1; x2 y2; x3 y3];" through GenPrintf.
void GenPrintfRotatedFRectangle(char const* name, RotatedFRectangle const& r);

// The size and shape test of a photo: aspect ratio at most maxAspect and
// area at least minArea, both inclusive.
bool AcceptPhotoByDimensions(RotatedFRectangle const& r, PhotoConstraints const& constraints);

void setFPoint(FPoint* p, double x, double y);
// sqrt of the squared distance; 0 when that is not positive.
double distanceBetweenFPoints(FPoint const& a, FPoint const& b);
// The distance from p to the line through a and b (not only the segment).
double distanceOfFPointFromLineSegment(FPoint const& p, FPoint const& a, FPoint const& b);
// Turns p about c: x' = cx + (x - cx) cos + (y - cy) sin,
// y' = cy - (x - cx) sin + (y - cy) cos.
void rotateFPoint(FPoint* p, double theta, FPoint* c);
void rotateFPoint(FPoint* p, double cosTheta, double sinTheta, FPoint* c);

} // namespace CropPhotos
