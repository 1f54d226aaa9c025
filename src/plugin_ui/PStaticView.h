#pragma once

#include <cstdint>
#include <memory>

#include "pixels/CPixels.h"
#include "views/CFramePane.h"

namespace Dravon {
class CMemoryPixmap;
class CMouseClick;
} // namespace Dravon

namespace Project {

class PPreviewPane;

// A framed pane of a filter dialog whose drawing and clicks go to a client
// through two plain callbacks, with a small offscreen canvas for dark
// anti-aliased lines on white (graphs and curves):
//
//   BeginOffscreenDrawing   a white RGB canvas the size of the pane, in
//                           device pixels
//   ZMoveTo, ZLineTo,       the pen and one-pixel lines, in the pane's
//   SetPixel(Clipped)       logical units (pixels: device units)
//   EndOffscreenDrawing     the canvas shown in the pane by the current
//                           filter plug-in, in RGB mode
//
// Drawing touches only the canvas: every pixel written is checked against
// it, and outside a drawing pass the calls do nothing.
class PStaticView : public Dravon::CFramePane {
public:
    using Inherited = Dravon::CFramePane;

    using PaintCallback = void (*)(void* data, Dravon::CViewState const& state);
    using ClickCallback = void (*)(void* data, Dravon::CMouseClick const& click);

    PStaticView(Dravon::CView& parent, Dravon::CExpressView& view);
    // In code: no frame, the frame rectangle and id given.
    PStaticView(Dravon::CView& parent, Dravon::CRectL const& frame, Dravon::CObjID id);
    ~PStaticView() override;

    // The builder that layout texts reach as "PStaticView"; it measures as
    // the frame pane does.
    static Dravon::CPaneBuilder<PStaticView>* GetBuilder();

    // Either callback may be null; `data` goes to both.
    void SetStaticViewCallbacks(PaintCallback paint, ClickCallback click, void* data);

    // The paint callback draws the pane; the click callback takes clicks.
    void PaintContent(Dravon::CViewState const& state) override;
    void Click(Dravon::CMouseClick const& click) override;

    // The preview pane among the descendants, by its id; null when absent
    // or of another kind.
    PPreviewPane* GetPreviewPane() const;

    // A new white canvas (the previous one goes).
    void BeginOffscreenDrawing();
    // The canvas handed to the current filter plug-in to show in the pane;
    // the view keeps it.
    void EndOffscreenDrawing();
    // The pen to (x, y) in logical units, scaled to device pixels.
    void ZMoveTo(int x, int y);
    // A dark line from the pen to (x, y), which becomes the pen.
    void ZLineTo(int x, int y);
    // Darkens the pixel at column x, row y by `coverage` (0 leaves it, 1
    // makes it black); nothing off the canvas.
    void SetPixel(int x, int y, float coverage);
    // As SetPixel, the test made on the arguments as given.
    void SetPixelClipped(int x, int y, float coverage);

    // The canvas of the last drawing pass; null before the first.
    Dravon::CMemoryPixmap const* GetCanvas() const { return mCanvas.get(); }
    // The pen, in device pixels.
    std::int32_t GetPenX() const { return mPenX; }
    std::int32_t GetPenY() const { return mPenY; }

private:
    // The sample at column x, row y of the canvas darkened, the two
    // swapped while a steep line is walked; nothing off the canvas.
    void Darken(std::int64_t x, std::int64_t y, float coverage);
    void Blacken(std::int64_t x, std::int64_t y);

    unsigned char* mPlanes[3] = {nullptr, nullptr, nullptr};
    bool mSteep = false;
    std::int32_t mSegment[4] = {0, 0, 0, 0};
    std::int32_t mClipLeft = 0;
    std::int32_t mClipRight = 0;
    std::int32_t mClipTop = 0;
    std::int32_t mClipBottom = 0;
    std::int32_t mRowBytes = 0;
    std::unique_ptr<Dravon::CMemoryPixmap> mCanvas;
    Dravon::CPixels mCanvasPixels;
    std::int32_t mPenX = 0;
    std::int32_t mPenY = 0;
    PaintCallback mPaint = nullptr;
    ClickCallback mClick = nullptr;
    void* mClientData = nullptr;
};

} // namespace Project
