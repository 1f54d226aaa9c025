#pragma once

// Forward declarations of the photo-crop analysis's types, for headers of
// other libraries and of the analysis itself.
namespace CropPhotos {

class An8BitImage;
class GenProgress;
class Tiles;

struct Curve;
struct FPoint;
struct GsComponent;
struct IRect32;
struct IntWindow;
struct IntegerCurve;
struct PhotoAnalysis;
struct PhotoConstraints;
struct Point_;
struct ProjectionEdges;
struct PtVec2;
struct RawImageStruct;
struct Rectangle_;
struct RotatedFRectangle;
struct RotatedRectangle;
struct SeedFillData;
struct SignalNoiseAnalysis;
struct Threshold;
struct Tile;

} // namespace CropPhotos
