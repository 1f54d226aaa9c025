#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "core/UpperLayers.h"
#include "core/Framework.h"
#include "graphics/CDrawTools.h"
#include "graphics/CWidgetSkin.h"
#include "graphics/PortFixture.h"
#include "plat/testing/Graphics.h"
#include "views/CContext.h"
#include "views/CView.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using dravon_graphics_test::CanvasPort;

TEST(CView, AViewThatGoesAwayIsNoLongerTheMouseView)
{
    auto view = std::make_unique<CView>();
    CView::SetMouseView(view.get());
    EXPECT_EQ(CView::GetMouseView(), view.get());
    view.reset();
    EXPECT_EQ(CView::GetMouseView(), nullptr);
}

TEST(CView, TheProcessForgetsTheMouseViewWhenItGoesToTheBack)
{
    CProcess process(false);
    CView view;
    CView::SetMouseView(&view);
    process.Suspend();
    EXPECT_FALSE(process.IsFrontProcess());
    EXPECT_EQ(CView::GetMouseView(), nullptr);
}

// A view at the root of its tree, with no colours of its own, erases with
// the drawing tools' face brush from (0, 0).
TEST(CView, ARootViewErasesWithTheFaceBrush)
{
    CProcess process(false);
    CView const view;
    CPointL origin(9, 9);
    CBrush const eraser = view.GetEraser(&origin);
    EXPECT_EQ(origin, CPointL(0, 0));
    EXPECT_TRUE(eraser.SharesDataWith(CDrawTools::Get(true)->Brush_3DFace()));
    EXPECT_EQ(eraser.GetData().foreground, CColor(0x535353));
    EXPECT_TRUE(view.GetEraser(nullptr).SharesDataWith(eraser));
    DravonDispose();
}

// A view placed in its port, erasing with a brush of its own.
class PlacedView : public CView {
public:
    PlacedView(CPointL offset, CBrush eraser) : mOffset(offset), mEraser(std::move(eraser)) {}
    CPointL LocalToPortOffset() const override { return mOffset; }
    CBrush GetEraser(CPointL* origin) const override { return mEraser; }

private:
    CPointL mOffset;
    CBrush mEraser;
};

TEST(CView, LocalToPortAddsTheViewsOffset)
{
    CPointL point(3, -4);
    CView().LocalToPort(point);
    EXPECT_EQ(point, CPointL(3, -4));
    PlacedView(CPointL(10, 20), CBrush(kDrawMode_Normal)).LocalToPort(point);
    EXPECT_EQ(point, CPointL(13, 16));
}

// A skin drawing for a view moves to the view's place in its port and
// paints its background in the view's eraser colour, read as a skin colour:
// a top byte of 0xFF is fully transparent.
TEST(CView, SkinsDrawInTheViewsPlaceOnItsEraser)
{
    CProcess process(false);
    struct Row {
        char const* name;
        CColor eraser;
        std::uint32_t background; // the pixel painted, on a white canvas
    } const rows[] = {
        {"opaque red", 0x00FF0000, 0xFFFF0000},
        {"DimBorder, clear in a skin", 0xFFB9B9B9, 0xFFFFFFFF},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        pt::ResetGraphics();
        CanvasPort port(40, 40);
        PlacedView const view(CPointL(8, 4), CBrush(row.eraser, kDrawMode_Normal));
        CWidgetSkin skin(&view, CRectL(0, 0, 20, 20), &port);
        pt::StartRecording(*port.canvas);
        skin.DrawRadioButton(CRectL(0, 0, 20, 20), false, false, true, false);
        std::vector<std::string> const log = pt::RecordedLog(*port.canvas);
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(log[1], "translate 8 4");
        EXPECT_EQ(log[2], "clip rect 8 4 20 20");
        EXPECT_EQ(port.canvas.At(8 + 19, 4 + 19), row.background) << "the view's corner";
        EXPECT_EQ(port.canvas.At(8 + 21, 4 + 21), 0xFFFFFFFFu) << "outside the view's rectangle";
        EXPECT_EQ(port.canvas.At(4, 2), 0xFFFFFFFFu);
    }
    DravonDispose();
}

// The button graphics ask the view library whether a port is the drawing
// port of a view tree's root: only a port that is a context is.
TEST(CView, OnlyAContextsPortIsOne)
{
    pt::ResetGraphics();
    struct ContextPort : CContext, CanvasPort {
        ContextPort() : CanvasPort(4, 4) {}
    };
    CanvasPort const plain(4, 4);
    ContextPort const context;
    EXPECT_FALSE(ViewsLayer().IsContextPort(plain));
    EXPECT_TRUE(ViewsLayer().IsContextPort(context));
}

} // namespace
} // namespace Dravon
