#pragma once

// The button, flyout and frame graphics' tests: graphics drawn through a
// recording canvas port, with the drawing tools over their fixture bundle,
// and a views layer of the test's own in place of the view library's, so
// that a test says what a view's eraser and visible part are and which port
// is a view tree's root.

#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/UpperLayers.h"
#include "graphics/CBrush.h"
#include "graphics/CDrawTools.h"
#include "graphics/DrawToolsFixture.h"
#include "graphics/PortFixture.h"
#include "plat/testing/Graphics.h"
#include "views/CView.h"

namespace Dravon::test {

// What the graphics ask of views. One view has an eraser of its own and,
// when set, a visible part; one port is a context's.
class TestViewsLayer final : public CViewsLayer {
public:
    bool ViewEraser(CView const& view, CBrush& eraser) const override
    {
        if (&view != erasingView)
            return false;
        eraser = CBrush(eraserColor, kDrawMode_Normal);
        return true;
    }
    bool ViewVisibleBounds(CView const& view, CRectL& bounds) const override
    {
        if (&view != erasingView || !visible)
            return false;
        bounds = *visible;
        return true;
    }
    bool IsContextPort(CSystemPort const& port) const override { return &port == contextPort; }

    CView const* erasingView = nullptr;
    CColor eraserColor {0xFF0000};
    std::optional<CRectL> visible;
    CSystemPort const* contextPort = nullptr;
};

// Each test starts with fresh services under theme 0, the test's views
// layer installed and a white canvas port that records (a canvas port draws
// once it has a clip: SetDefaults gives it its bounds).
class GraphicTest : public DrawToolsTest {
protected:
    void SetUp() override
    {
        DrawToolsTest::SetUp();
        plat::testing::ResetGraphics();
        process.SetColorTheme(0);
        mPrevious = CLayerHook<CViewsLayer>::Install(&layer);
        layer.erasingView = &view;
        port.SetDefaults();
        plat::testing::StartRecording(*port.canvas);
    }
    void TearDown() override
    {
        CLayerHook<CViewsLayer>::Install(mPrevious);
        DrawToolsTest::TearDown();
    }

    // The recorded lines that begin with the prefix.
    std::vector<std::string> Recorded(char const* prefix) const
    {
        std::vector<std::string> lines;
        for (std::string const& line : plat::testing::RecordedLog(*port.canvas))
            if (line.starts_with(prefix))
                lines.push_back(line);
        return lines;
    }

    // What was painted since recording started, one word a paint: "rect:",
    // "path:" or "image:" and a name, the colour's for a fill (Name) and
    // the icon set's for an image (the set's normal icon has a size of its
    // own in the fixture bundle).
    std::string Painted() const
    {
        std::string painted;
        for (std::string const& line : plat::testing::RecordedLog(*port.canvas)) {
            std::string word;
            if (line.starts_with("fill rect "))
                word = "rect:" + ColorName(line);
            else if (line.starts_with("fill "))
                word = "path:" + ColorName(line);
            else if (line.starts_with("image "))
                word = "image:" + IconName(line);
            else
                continue;
            painted += (painted.empty() ? "" : " ") + word;
        }
        return painted;
    }

    // The colour of a recorded fill by name: the view's eraser, the tools'
    // 3D face, the rounded button's fills, black; else its 24-bit value.
    std::string ColorName(std::string const& line) const
    {
        std::istringstream words(line.substr(line.find(" color ") + 7));
        double r = 0, g = 0, b = 0;
        words >> r >> g >> b;
        auto const byte = [](double c) { return static_cast<unsigned int>(std::lround(c * 255)); };
        unsigned int const rgb = byte(r) << 16 | byte(g) << 8 | byte(b);
        CDrawTools& tools = *CDrawTools::Get(true);
        struct Known {
            char const* name;
            unsigned int rgb;
        } const known[] = {
            {"eraser", layer.eraserColor.Get() & 0xFFFFFF},
            {"face", tools.Color_3DFace().Get() & 0xFFFFFF},
            {"box", tools.Color_DropDownFill().Get() & 0xFFFFFF},
            {"pressed", tools.Color_DropDownPressFill().Get() & 0xFFFFFF},
            {"disabled", tools.Color_DropDownDisabledFill().Get() & 0xFFFFFF},
        };
        for (Known const& k : known)
            if (k.rgb == rgb)
                return k.name;
        std::ostringstream hex;
        hex << std::hex << rgb;
        return hex.str();
    }

    // The icon set whose normal icon has the recorded image's size.
    std::string IconName(std::string const& line) const
    {
        std::string const size = line.substr(line.find(" size ") + 6, line.find(' ', line.find(" size ") + 6) -
                                                                          line.find(" size ") - 6);
        for (std::string const& name : kIconSetNames) {
            auto const found = bundle.Size('PICn', ResourceOf(name));
            if (found && std::to_string(found->first) + "x" + std::to_string(found->second) == size)
                return name;
        }
        return size;
    }

    DrawToolsBundle bundle;
    TestViewsLayer layer;
    CView view;
    dravon_graphics_test::CanvasPort port {64, 48};

private:
    CViewsLayer* mPrevious = nullptr;
};

} // namespace Dravon::test
