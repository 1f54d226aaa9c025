#pragma once

#include "crop/AlignedRectangle.h"
#include "crop/PhotoConstraints.h"
#include "crop/RotatedFRectangle.h"

// Shapes and parameters the crop analysis's tests build again and again.
namespace CropPhotos {

// The upright rectangle with these sides, corners from the top left,
// clockwise on the image.
inline RotatedFRectangle Upright(double left, double top, double right, double bottom)
{
    return RotatedFRectangle {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// The edge-search parameters of a photo of width x height at `resolution`.
inline Threshold ThresholdFor(int width, int height, double resolution = 150)
{
    PhotoConstraints constraints {};
    constraints.resolution = resolution;
    Threshold threshold {};
    int bins = 0;
    SetOnEdgeParameters(width, height, constraints, threshold, bins);
    return threshold;
}

} // namespace CropPhotos
