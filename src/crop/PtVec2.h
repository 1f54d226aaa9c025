#pragma once

namespace CropPhotos {

struct RotatedFRectangle;

// A point or vector of two doubles. Four of them in an array hold the
// corners of a rotated rectangle in RotatedFRectangle's order and layout.
struct PtVec2 {
    double x;
    double y;
};

double NormSquared(PtVec2 const& v);
double Norm(PtVec2 const& v);
double InnerProduct(PtVec2 const& a, PtVec2 const& b);
// out = a - b; out may be a or b.
void Minus(PtVec2 const& a, PtVec2 const& b, PtVec2& out);
// out = a + s * b; out may be a or b.
void LinearCombination(PtVec2 const& a, double s, PtVec2 const& b, PtVec2& out);
void SetComponents(PtVec2& v, double x, double y);
void SetPtVec2Quad(PtVec2 quad[4], PtVec2 const& p0, PtVec2 const& p1, PtVec2 const& p2, PtVec2 const& p3);
// The rectangle's corners p0 .. p3 into quad[0 .. 3], and back.
void PtVec2RectFromRotatedFRectangle(RotatedFRectangle const& rect, PtVec2 quad[4]);
void PtVec2RectToRotatedFRectangle(PtVec2 const quad[4], RotatedFRectangle& rect);

} // namespace CropPhotos
