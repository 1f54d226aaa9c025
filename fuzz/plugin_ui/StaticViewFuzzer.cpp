// The static view's canvas under segments and pixels the fuzzer picks:
// canvases from 1 x 1 to 300 x 100 at backing scales up to 2, pens and end
// points anywhere in the integer range (huge, negative, steep), coverages
// of any float, NaN included; calls outside a drawing pass too.
//
// Nothing may be written outside the canvas (the block's bytes past each
// row's last pixel stay as they were, and nothing past the block), and a
// line's end point on the canvas is black.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "FuzzCheck.h"
#include "core/CObjID.h"
#include "host/CImagrixFilter.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"
#include "plugin_ui/PStaticView.h"
#include "views/CContext.h"

// The plug-in dialog library comes whole, with the filter's door: this
// program makes no filter.
Dravon::CImagrixFilter* Dravon::CImagrixFilter::Create(int) { return nullptr; }

namespace {

// A root at a backing scale.
class Root : public Dravon::CContext {
public:
    Root(double factor)
        : CContext(nullptr, Dravon::CRectL(0, 0, 400, 400), 0, Dravon::CObjID()),
          mFactor(factor)
    {
    }
    double GetBackingScaleFactor() const override { return mFactor; }

private:
    double mFactor;
};

// A coordinate: small, near the canvas, or anywhere.
int Coordinate(FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return input.ConsumeIntegralInRange(-4, 310);
    case 1:
        return input.ConsumeIntegralInRange(-100000, 100000);
    case 2:
        return input.PickValueInArray({std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -1, 0});
    default:
        return input.ConsumeIntegral<int>();
    }
}

// The canvas's bytes: every plane's block, whole.
std::vector<std::uint8_t> Bytes(Dravon::CMemoryPixmap const& canvas)
{
    Dravon::CPixels pixels;
    canvas.Pixels(pixels);
    std::size_t const plane = std::size_t(canvas.GetPlaneBytes());
    std::vector<std::uint8_t> bytes;
    for (int p = 0; p < 3; ++p)
        bytes.insert(bytes.end(), pixels.GetPtr(p), pixels.GetPtr(p) + plane);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    Root root(input.ConsumeBool() ? 2.0 : 1.0);
    int const width = input.ConsumeIntegralInRange(1, 300);
    int const height = input.ConsumeIntegralInRange(1, 100);
    auto* const view = new Project::PStaticView(root, Dravon::CRectL(0, 0, width, height), Dravon::CObjID());

    // Outside a pass the calls find no canvas.
    view->ZMoveTo(Coordinate(input), Coordinate(input));
    view->ZLineTo(Coordinate(input), Coordinate(input));
    view->SetPixel(Coordinate(input), Coordinate(input), 1.0f);

    view->BeginOffscreenDrawing();
    Dravon::CMemoryPixmap const& canvas = *view->GetCanvas();
    int const w = canvas.GetWidth();
    int const h = canvas.GetHeight();
    Dravon::CPixels pixels;
    canvas.Pixels(pixels);
    int const rowBytes = pixels.GetRowBytes();
    std::vector<std::uint8_t> const before = Bytes(canvas);
    std::size_t const plane = before.size() / 3;
    while (input.remaining_bytes() > 0) {
        int const x = Coordinate(input);
        int const y = Coordinate(input);
        switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
            view->ZMoveTo(x, y);
            break;
        case 1: {
            view->ZLineTo(x, y);
            int const px = view->GetPenX();
            int const py = view->GetPenY();
            if (px >= 0 && px < w && py >= 0 && py < h)
                for (int p = 0; p < 3; ++p)
                    Check(pixels.GetPtr(p)[std::ptrdiff_t(py) * rowBytes + px] == 0);
            break;
        }
        case 2:
            view->SetPixel(x, y, input.ConsumeFloatingPoint<float>());
            break;
        default:
            view->SetPixelClipped(x, y, input.ConsumeFloatingPoint<float>());
            break;
        }
    }
    std::vector<std::uint8_t> const after = Bytes(canvas);
    for (std::size_t i = 0; i < after.size(); ++i) {
        int const column = int((i % plane) % std::size_t(rowBytes));
        int const row = int((i % plane) / std::size_t(rowBytes));
        if (column >= w || row >= h)
            Check(after[i] == before[i]);
    }
    view->EndOffscreenDrawing();
    return 0;
}
