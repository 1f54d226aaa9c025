// Arbitrary text through a port's text operations:
// [width][trim][flags][align][size][text ...], with the metrics font when
// the size byte is odd. Whatever the bytes, measuring, trimming and drawing
// never fail, and:
//   - wrapped dimensions are whole lines high and no wider than unwrapped;
//   - a trimmed text is the text itself, or empty, or fewer characters and
//     the ellipsis within the limit;
//   - every line a text box draws has its baseline inside the box.
//
// The text is at most kLongestText bytes: the box takes a few lines of it,
// and a longer text only makes the measuring slower.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/CString.h"
#include "core/Framework.h"
#include "graphics/CSystemPort.h"
#include "graphics/CWrapperPort.h"
#include "plat/gfx/BitmapContext.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/testing/Fonts.h"
#include "plat/testing/Graphics.h"
#include "FuzzCheck.h"

using namespace Dravon;

namespace {

constexpr int kCanvasWidth = 64, kCanvasHeight = 40;
constexpr std::size_t kLongestText = 96;
// Lines of the metrics font are 9 + 3 + 1 high.
plat::testing::MetricsFont const kMetrics {7, 9, 3, 1};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size < 5)
        return 0;
    int const width = data[0] - 16;
    auto const trim = static_cast<ETextTrim>(data[1] % 5);
    CFlags<unsigned int> const flags(data[2] & 0x1F);
    auto const align = static_cast<ETextAlign>(data[3] % 6);
    bool const metricsFont = data[4] & 1;
    CString text;
    if (size > 5)
        text.AssignUTF8(data + 5, static_cast<unsigned int>(std::min(size - 5, kLongestText)));
    if (metricsFont)
        plat::testing::InstallMetricsFont(kMetrics);

    std::vector<std::uint8_t> bytes(kCanvasWidth * kCanvasHeight * 4, 0xFF);
    auto space = plat::gfx::ColorSpace::CreateDeviceRGB();
    auto canvas = plat::gfx::BitmapContext::Create(bytes.data(), kCanvasWidth, kCanvasHeight, 8, kCanvasWidth * 4,
                                                   space.Get(), plat::gfx::kImageAlphaPremultipliedFirst);
    canvas->TranslateCTM(0, kCanvasHeight);
    canvas->ScaleCTM(1, -1);
    auto osPort = plat::gfx::GraphicsContext::Create(canvas.Get(), true);
    {
        CWrapperPort port(osPort.Get(), nullptr);
        CRectL const box(4, 2, 60, 38);
        port.SetPortContext(osPort.Get(), CRectL(0, 0, kCanvasWidth, kCanvasHeight));
        port.SetClipRegion(CRegion(CRectL(0, 0, kCanvasWidth, kCanvasHeight)));
        port.SetFont(CFont(CString("DejaVu Sans"), 6 + data[4] % 20, data[2] >> 5, kTextMode_Transparent), false,
                     1.0f);

        int const unwrapped = port.StringWidth(text, flags);
        Check(unwrapped >= 0);
        CPointL const wrapped = port.TextDimensions(text, port.GetFont(), width, kText_Wrap);
        Check(wrapped.x <= unwrapped && wrapped.y >= 0);
        if (metricsFont)
            Check(wrapped.y % 13 == 0);

        CString trimmed(text);
        port.TrimStringToFit(trimmed, width, trim, flags);
        int const limit = std::max(width, 3) - 2;
        bool const same = trimmed.Equals(text);
        Check(same || trimmed.IsEmpty()
              || (trimmed.Count() < text.Count() + 3 && port.StringWidth(trimmed, flags) <= limit));
        Check(same || trim != kTrim_None);

        plat::testing::StartRecording(*canvas);
        port.DrawTextBox(text, box, align, flags);
        for (std::string const& line : plat::testing::RecordedLog(*canvas)) {
            if (line.rfind("text ", 0) != 0)
                continue;
            // "... at X Y color ...": the baseline of a whole line lies in the box.
            std::size_t const at = line.rfind(" at ");
            Check(at != std::string::npos);
            char* end = nullptr;
            std::strtod(line.c_str() + at + 4, &end);
            double const y = std::strtod(end, nullptr);
            Check(y > box.top && y <= box.bottom);
        }
        port.DrawString(text, box, port.GetFont(), align, align, flags);
    }
    plat::testing::RemoveMetricsFont();
    return 0;
}
