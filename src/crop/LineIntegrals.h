#pragma once

#include <cstdint>

namespace CropPhotos {

class An8BitImage;
class GenProgress;
struct RawImageStruct;

// Clips the segment (x0, y0)-(x1, y1) to the window xmin..xmax, ymin..ymax
// (bounds inclusive) by the Cohen-Sutherland method, with the region bits
// 8 above ymax, 4 below ymin, 2 right of xmax, 1 left of xmin. False when
// nothing of the segment lies in the window, or a coordinate or bound is
// not finite (or so large that clipping overflows), or the window is
// inverted; otherwise the clipped ends.
bool ClipLineToWindow(double* x0out, double* y0out, double* x1out, double* y1out, double x0, double y0, double x1,
                      double y1, double xmin, double ymin, double xmax, double ymax);

// Adds the 8-bit samples along the digital line from A to B over a plane
// whose first byte is the sample at (left, top), `stride` bytes a row. The
// walk starts at the end with the smaller y (the first given on a level),
// both ends rounded to the nearest integers (halves away from zero); it is
// y-major unless |dx| > dy. Each step moves the major coordinate by one and
// the minor one towards the ideal line (as it lies at the current major
// coordinate) when that brings it closer. It stops after the sample where
// the major coordinate reaches the end's, or before a step that would leave
// the rectangle of height x width samples; a start outside it sums nothing.
// sum and count are the sum and the number of the samples.
void SumAlongLine(unsigned char const* plane, int top, int left, int height, int width, int stride, double* sum,
                  int* count, double ax, double ay, double bx, double by);

// The line-integral matrix of one photo side A-B over the scan area (left,
// top, width, height) of plane 0: each entry is the mean sample along the
// side turned about its midpoint by a trial angle (degrees) and moved by a
// trial offset along its normal (positive away from the photo), 0 where a
// line has no sample in the area. Only the area those lines can reach (the
// edge neighbourhood, bounded by the first and the last offset) is read,
// tile by tile through the caller's buffer (tiles of tileA wide and tileB
// high; the buffer must hold one with its own width as stride), and every
// line is summed piece by piece in the tiles it crosses.
//
// Answers 0; 1 without an image or matrix; 5 when the count matrix cannot
// be had; 10 for tiles below 1 or a buffer that cannot hold one; the image's
// code when a read fails; 6 when the progress object cancels.
//
// Range form: the integer angles angleFirst..angleLast and offsets
// offsetFirst..offsetLast; matrix[angle][offset] is indexed by their values.
std::int32_t ComputeLineIntegrals(An8BitImage* image, RawImageStruct* buffer, int left, int top, int width,
                                  int height, int tileA, int tileB, double ax, double ay, double bx, double by,
                                  int offsetFirst, int offsetLast, int angleFirst, int angleLast, double** matrix,
                                  GenProgress* progress);
// Array form: matrix[i][j] belongs to angles[i] and offsets[j].
std::int32_t ComputeLineIntegrals(An8BitImage* image, RawImageStruct* buffer, int left, int top, int width,
                                  int height, int tileA, int tileB, double ax, double ay, double bx, double by,
                                  double const* angles, int nAngles, double const* offsets, int nOffsets,
                                  double** matrix, GenProgress* progress);

} // namespace CropPhotos
