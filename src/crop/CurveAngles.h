#pragma once

namespace CropPhotos {

struct Curve;
struct FPoint;
struct IntegerCurve;

// The rotation of a photo from its boundary points (xs, ys: the x and y
// coordinates of a closed boundary, in walk order).
//
// The local direction of a run of consecutive points (indices wrap round the
// boundary) is that of their least-squares line: with the run's means of x,
// y, x^2 and xy, var = max(0, mean(x^2) - mean(x)^2), and the direction is
// atan2(mean(xy) - mean(x) mean(y), var) in degrees, or vertical (90) when
// var < 1e-5. Folded, a direction is taken modulo 90 into [-45, 45] (see
// transformAngleToBeInvariantTo90DegreeRotations), so that all four sides
// of a rectangle give the same angle.
//
// findAngleFromRectangleCurves: every point votes with the folded direction
// of the w = max(n >> 5, 4) points around it (from i - w/2) into one of
// nBins bins over [-45, 45), bin floor((a + 45) nBins / 90 + 0.5) (+45
// itself falls out). The answer is the negated count-weighted mean angle of
// the bins from five below to four above the first fullest bin p (or of p
// alone when they hold nothing): the turn that makes the sides upright.
// False, with angle 0, for fewer than 6 points, counts that differ, nBins <
// 1 or no room for the histogram.
bool findAngleFromRectangleCurves(Curve const* xs, Curve const* ys, int nBins, double& angle);
// The same, but only runs that stay on one side vote: sideEnds holds the
// cumulative point counts after the left, bottom, right and top sides, and
// side s's points run from its start + w/2 to before sideEnds[s] + w/2 - w.
// The mean is over p - r .. p + r, r = min(nBins - 1 - p, round(nBins / 90),
// p).
bool findAngleFromRectangleCurves(Curve const* xs, Curve const* ys, int const* sideEnds, int nBins, double& angle);
// The unfolded local direction of the `window` points from centre -
// window/2 (wrapping); 0 when window < 2 or there are no points.
double averageAngleFromCurves(Curve const* xs, Curve const* ys, int centre, int window);
// Folds an angle in degrees into [-45, 45] in place: into [-90, 90] by
// multiples of 180, then above 45 less 90 and below -45 plus 90 (vertical
// becomes 0).
void transformAngleToBeInvariantTo90DegreeRotations(double* angle);
// keep[i] = 1 where the folded direction of points i-1, i, i+1 lies within
// tolerance (strictly) of the folded -angle, else 0. keep is made here with
// the points' count. False for fewer than 6 points, counts that differ, or
// when keep cannot be made.
bool filterRectangleCurves(Curve const* xs, Curve const* ys, double angle, double tolerance, IntegerCurve* keep);

// Turns the first min(counts) points about centre by angleDegrees (with
// 0.017453293 radians a degree): x' = cx + (x - cx) cos a - (y - cy) sin a,
// y' = cy + (x - cx) sin a + (y - cy) cos a.
void rotateCurves(Curve* xs, Curve* ys, double angleDegrees, FPoint centre);

} // namespace CropPhotos
