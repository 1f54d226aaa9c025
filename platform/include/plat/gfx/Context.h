#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "plat/gfx/Geometry.h"
#include "plat/gfx/Object.h"
#include "plat/gfx/PixelFormat.h"

namespace plat::gfx {

class Image;

// Blend modes by the platform's numbers. Other numbers are kept in the state
// (and in the recording) and drawn as normal.
enum : int {
    kBlendModeNormal = 0,
    kBlendModeCopy = 17,
    kBlendModeSourceOut = 19, // the source where the destination is clear
    kBlendModeXOR = 25, // Porter-Duff exclusive or
};

// A 2-D graphics context over a raster, drawn with Cairo.
//
// Coordinates. A fresh context has the platform's geometry: the origin at the
// bottom left of the raster, y up, one unit per device pixel; the current
// transform (CTM) maps user space to that device space. Whoever wants y down
// flips the context (translate by the height, scale by (1, -1)).
//
// The graphics state holds the CTM, the clip, the fill and stroke colours
// (device RGB with alpha; black at first), the line width (1), the line dash
// (none), the blend mode (normal), the alpha every paint is drawn with (1),
// anti-aliasing (on) and the pattern phase. Source-out paints the source
// where the destination is clear (nothing where it is opaque), within what
// it paints.
// SaveGState pushes a copy and RestoreGState pops it; a restore without a
// save is refused (the state stays) and counted.
//
// Paths. Points are taken through the CTM as they are added, so a later
// change of the CTM does not move them; a line or curve without a current
// point is ignored. FillPath (non-zero winding, open subpaths closed) and
// StrokePath consume the current path, whatever they paint; FillRect,
// StrokeRect and the ellipse forms leave it. The line width and dash of a
// stroke are measured in the user space current when it is drawn.
//
// Aliased drawing. With anti-aliasing off a pixel is painted when its
// bottom-left corner in device space (y up) lies inside the shape, edges on
// the left and bottom counting as inside, and an aliased stroke is at least
// one device pixel wide. So a shape with whole-number edges covers exactly
// the pixels between them, and a line along a whole-number x covers the column
// to its right, along a whole-number y the row above it (in device space).
// Anti-aliased drawing covers pixels by area, as Cairo does.
//
// Every call that paints marks the device pixels it may touch, so a context
// over foreign memory (BitmapContext) converts only that area.
//
// Paints simple enough to need no Cairo (fills of rectangles on whole device
// pixels in one colour, images at whole-pixel offsets and their own size,
// with a clip of whole pixels and no mask) go through pixman straight into a
// store of premultiplied 32-bit pixels, with the pixels Cairo would give.
class Context : public Object {
public:
    std::size_t RasterWidth() const;
    std::size_t RasterHeight() const;

    // Graphics state.
    void SaveGState();
    void RestoreGState();
    AffineTransform GetCTM() const;
    AffineTransform GetUserSpaceToDeviceSpaceTransform() const { return GetCTM(); }
    void ConcatCTM(AffineTransform const& transform);
    void TranslateCTM(double tx, double ty);
    void ScaleCTM(double sx, double sy);
    // Components outside 0...1 are taken to the nearest end.
    void SetRGBFillColor(double red, double green, double blue, double alpha);
    void SetRGBStrokeColor(double red, double green, double blue, double alpha);
    // 0 draws the thinnest line the device shows (one pixel); a negative or
    // non-finite width is ignored.
    void SetLineWidth(double width);
    // The lengths are copied. A count of 0 (or null lengths) is a solid line;
    // a negative or non-finite length, or lengths that are all 0, are refused
    // and leave the dash as it was.
    void SetLineDash(double phase, double const* lengths, std::size_t count);
    void SetBlendMode(int mode);
    // The fraction of its coverage each paint is drawn with, taken into
    // 0...1; a value that is not a number is ignored.
    void SetAlpha(double alpha);
    void SetShouldAntialias(bool antialias);
    void SetPatternPhase(Size phase);
    // What the state holds now: the fill and stroke colours (red, green,
    // blue, alpha, as taken into range) and the blend mode. Reading changes
    // nothing and records nothing.
    std::array<double, 4> GetRGBFillColor() const;
    std::array<double, 4> GetRGBStrokeColor() const;
    int GetBlendMode() const;
    double GetAlpha() const;

    // The current path.
    void BeginPath();
    void MoveToPoint(double x, double y);
    void AddLineToPoint(double x, double y);
    void AddQuadCurveToPoint(double cpx, double cpy, double x, double y);
    void AddCurveToPoint(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y);
    void ClosePath();
    void AddRect(Rect rect);
    void AddEllipseInRect(Rect rect);
    bool IsPathEmpty() const;

    // Painting.
    void FillPath();
    void StrokePath();
    void FillRect(Rect rect);
    // Fills each rectangle as FillRect would, in order, and records each so;
    // rectangles on whole device pixels that share none are painted in one
    // pass.
    void FillRects(Rect const* rects, std::size_t count);
    void StrokeRect(Rect rect);
    void FillEllipseInRect(Rect rect);
    void StrokeEllipseInRect(Rect rect);
    // The image fills `rect` with its first row at the top (the largest y);
    // null draws nothing.
    void DrawImage(Rect rect, Image* image);

    // Clipping narrows the clip for the rest of the state. Rectangles go
    // through the CTM; a count of 0 clips everything away.
    void ClipToRect(Rect rect);
    void ClipToRects(Rect const* rects, std::size_t count);
    // The image's grey samples, laid into `rect` as DrawImage lays an image,
    // become the coverage of everything drawn later: white paints, black
    // hides; outside `rect` nothing is painted. Only grey images serve.
    void ClipToMask(Rect rect, Image* mask);

    // Drawing is synchronous, so there is nothing to push; recorded.
    void Flush();

    struct Impl;

protected:
    // A context over a raster of its own.
    Context(std::size_t width, std::size_t height);
    // A context over the caller's memory in `format`. Cairo draws straight
    // into it when it is Cairo's own layout (kNativeARGB32Pre) on word
    // boundaries; otherwise into a raster of its own, which the subclass
    // keeps in step with the memory around each painting call.
    Context(std::size_t width, std::size_t height, void* data, std::size_t bytesPerRow, PixelFormat format);
    ~Context() override;

    // Whether Cairo draws straight into the caller's memory.
    bool DrawsInPlace() const;

    // Around each painting call that Cairo draws, with the device pixels it
    // may change (raster coordinates: x to the right, y down from the first
    // row). Paints that pixman puts straight into the caller's memory call
    // neither: they change that memory alone.
    struct Area {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    virtual void WillPaint(Area const& area) { }
    virtual void DidPaint(Area const& area) { }

    Impl& Internals() const { return *m_impl; }

private:
    friend struct ContextAccess;
    std::unique_ptr<Impl> m_impl;
};

} // namespace plat::gfx
