#pragma once

namespace CropPhotos {

// The caller's constraints on a photo, five doubles in this order.
struct PhotoConstraints {
    // Not read by the analysis.
    double reserved1;
    // The scan's resolution: resolution / 200, to the nearest integer, sets
    // the histogram smoothing width and the least edge separation.
    double resolution;
    // The largest accepted ratio of the long side to the short side.
    double maxAspect;
    // Not read by the analysis.
    double reserved4;
    // The smallest accepted area in square pixels.
    double minArea;
};

} // namespace CropPhotos
