// The drawing tools and the widget skins under a host whose interface
// brightness and highlight colour the fuzzer chooses. The plug-in object
// reads the two properties (or finds them missing) and becomes the current
// process; then every accessor of the tools is asked, and each skin draws
// once into an offscreen image at rectangles, arrow width, point and
// fraction the fuzzer chooses, from the ends of the coordinate range to a
// fraction that is not a number.
//
// Checked: the theme is one of the four and the themed colours are those of
// the host's choice (3DFace and 3DHighlight stand for the table); a value
// asked twice is the same object; every skin ends its drawing bracket and
// leaves the context's state as it found it. Nothing may crash or overflow.
//
// Input: the two property values (each may be left out), whether to start
// from fresh tools, whether to ask every accessor, then the skins' arguments.
// Fresh tools and every accessor are asked for now and then (one input in 16
// and in 8): making all the tools, icons and fonts among them, takes many
// times longer than the rest of an input, and a remake after a change of
// theme makes every tool that was asked for again.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "FuzzCheck.h"
#include "core/Framework.h"
#include "graphics/CDrawTools.h"
#include "graphics/CImage.h"
#include "graphics/CWidgetSkin.h"
#include "host/TestPlugin.h"
#include "plat/testing/Graphics.h"
#include "testhost/FormatHost.h"

namespace {

using namespace Dravon;
using test::TestPlugin;

constexpr unsigned int kFaces[] = {0xF0F0F0, 0xB8B8B8, 0x535353, 0x323232};
constexpr unsigned int kHighlights[2][4] = {{0xBFBFBF, 0x8F8F8F, 0x333333, 0x474747},
                                            {0xB3CBE7, 0x8AA3C1, 0x50667C, 0x314960}};

// A coordinate: mostly near the image, sometimes anywhere in the range.
int Coordinate(FuzzedDataProvider& input)
{
    if (input.ConsumeIntegralInRange(0, 7) == 0)
        return input.ConsumeIntegral<int>();
    return input.ConsumeIntegralInRange(-40, 120);
}

CRectL Rect(FuzzedDataProvider& input)
{
    int const left = Coordinate(input);
    int const top = Coordinate(input);
    return CRectL(left, top, Coordinate(input), Coordinate(input));
}

float Fraction(FuzzedDataProvider& input)
{
    std::uint32_t const bits = input.ConsumeIntegral<std::uint32_t>();
    float fraction;
    std::memcpy(&fraction, &bits, sizeof fraction);
    return fraction;
}

void AskEverything(CDrawTools& tools)
{
#define DRAVON_FUZZ_ASK(Kind, name) Check(&tools.Kind##_##name() == &tools.Kind##_##name());
#define DRAVON_FUZZ_COLOR(name, ...) DRAVON_FUZZ_ASK(Color, name)
#define DRAVON_FUZZ_BRUSH(name, ...) DRAVON_FUZZ_ASK(Brush, name)
#define DRAVON_FUZZ_PEN(name, ...) DRAVON_FUZZ_ASK(Pen, name)
#define DRAVON_FUZZ_FONT(name, ...) DRAVON_FUZZ_ASK(Font, name)
#define DRAVON_FUZZ_ICON(name, ...) DRAVON_FUZZ_ASK(Icon, name)
#define DRAVON_FUZZ_ICON_SET(name, ...) DRAVON_FUZZ_ASK(IconSet, name)
    DRAVON_DRAW_TOOLS_COLORS(DRAVON_FUZZ_COLOR)
    DRAVON_DRAW_TOOLS_BRUSHES(DRAVON_FUZZ_BRUSH)
    DRAVON_DRAW_TOOLS_PENS(DRAVON_FUZZ_PEN)
    DRAVON_DRAW_TOOLS_FONTS(DRAVON_FUZZ_FONT)
    DRAVON_DRAW_TOOLS_ICONS(DRAVON_FUZZ_ICON)
    DRAVON_DRAW_TOOLS_ICON_SETS(DRAVON_FUZZ_ICON_SET)
#undef DRAVON_FUZZ_ICON_SET
#undef DRAVON_FUZZ_ICON
#undef DRAVON_FUZZ_FONT
#undef DRAVON_FUZZ_PEN
#undef DRAVON_FUZZ_BRUSH
#undef DRAVON_FUZZ_COLOR
#undef DRAVON_FUZZ_ASK
}

void DrawEachSkin(FuzzedDataProvider& input, CImage& image)
{
    CWidgetSkin skin(nullptr, Rect(input), &image);
    auto const flag = [&] { return input.ConsumeBool(); };
    skin.DrawCapsuleButton(Rect(input), flag(), flag(), flag(), flag(), flag());
    skin.DrawRoundedRectButton(Rect(input), flag(), flag(), flag(), flag(), flag());
    skin.DrawCheckButton(Rect(input), CB_STATE(input.ConsumeIntegralInRange(0, 3)), flag(), flag(), flag());
    skin.DrawRadioButton(Rect(input), flag(), flag(), flag(), flag());
    skin.DrawDropDown(Rect(input), flag(), flag(), flag());
    skin.DrawPopDownWithFrame(Rect(input), input.ConsumeIntegral<int>(), flag(), flag(), flag());
    skin.DrawSliderTrack(Rect(input));
    skin.DrawSliderIndicator(Rect(input), flag(), flag());
    skin.DrawAngleControl(Rect(input), CPointL(Coordinate(input), Coordinate(input)));
    skin.DrawProgressBar(Rect(input), Fraction(input));
    Check(skin.GetDepth() == 0 && skin.GetContext() == nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    testhost::FormatHost host(test::NoEntry);
    std::intptr_t brightness = 2;
    std::intptr_t highlight = 0;
    if (input.ConsumeBool()) {
        brightness = input.ConsumeIntegral<std::intptr_t>();
        host.Services().SetSimpleProperty(kImagrixHostSignature, kPropUIBrightness, 0, brightness);
    }
    if (input.ConsumeBool()) {
        highlight = input.ConsumeIntegral<std::intptr_t>();
        host.Services().SetSimpleProperty(kImagrixHostSignature, kPropHighlightColor, 0, highlight);
    }
    if (input.ConsumeIntegralInRange(0, 15) == 0)
        DravonDispose();
    bool const askEverything = input.ConsumeIntegralInRange(0, 7) == 0;
    {
        TestPlugin plugin(host);
        plugin.InitializeUI(&host.Services().PropertyTable());
        int const theme = plugin.GetColorTheme();
        Check(theme == (brightness == 0 || brightness == 1 || brightness == 3 ? brightness : 2));

        CDrawTools& tools = *CDrawTools::Get(true);
        if (askEverything)
            AskEverything(tools);
        Check(tools.Color_3DFace() == CColor(kFaces[theme]));
        Check(tools.Color_3DHighlight() == CColor(kHighlights[highlight == 2][theme]));

        CImage image(kImageFormatRGB, 32, 96, 64);
        DrawEachSkin(input, image);
        Check(plat::testing::CurrentGraphicsState(*image.GetOSPort()->GraphicsPort()).savedStates == 0);
    }
    return 0;
}
