// End to end: panes in a window's view tree draw the button graphics in
// every state look and every frame style through the window root's port,
// and the window's raster is compared with the reviewed picture of it
// (inputs/graphic-sheet.png). The views layer is the view library's own: a
// bevel sees that it draws on a root's port, a button's face takes its
// pane's eraser.
//
//   rows:    CButtonGraphic, CToolButtonGraphic, CBevelButtonGraphic,
//            CDisclosureButtonGraphic (no icons: a flat face), each with
//            value Off, On and Neutral; then the frame styles 1 to 13, 50
//            to 55 and 60 to 63, seven a row
//   columns: Normal, Press, Rollover, Inactive, Disabled, Disactive and
//            defaulted
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "graphics/CBevelButtonGraphic.h"
#include "graphics/CButtonGraphic.h"
#include "graphics/CDisclosureButtonGraphic.h"
#include "graphics/CDrawTools.h"
#include "graphics/CFrameGraphic.h"
#include "graphics/CSystemPort.h"
#include "graphics/CToolButtonGraphic.h"
#include "support/WindowRoot.h"
#include "views/CPane.h"
#include "views/CViewState.h"

namespace Dravon {
namespace {

using test::ArgbRaster;
using test::WindowRoot;

constexpr int kCell = 32;
constexpr int kCellHeight = 26;
constexpr int kLooks = 7; // six states and defaulted
constexpr int kButtonRows = 4 * 3;
constexpr int kFrameStyles[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 50, 51, 52, 53, 54, 55, 60, 61, 62, 63};
constexpr int kFramesPerRow = kLooks;
constexpr int kFrameRows = (int(std::size(kFrameStyles)) + kFramesPerRow - 1) / kFramesPerRow;
constexpr int kWidth = kCell * kLooks;
constexpr int kHeight = kCellHeight * (kButtonRows + kFrameRows);

// A pane that draws what it is given into its view rectangle.
class DrawingPane : public CPane {
public:
    using Paint = std::function<void(CSystemPort&, CRectL const&, CPane&)>;

    DrawingPane(CView& parent, CRectL const& frame, Paint paint)
        : CPane(parent, frame, 0, 0, CObjID()), mPaint(std::move(paint))
    {
    }

    void Draw(CViewState const& state) override
    {
        CRectL view;
        GetView(view);
        mPaint(*state.GetPort(), view, *this);
    }

private:
    Paint mPaint;
};

// A control's flags for each look's column.
struct Look {
    bool enabled, active, pressed, rollover, defaulted;
};
constexpr Look kLookFlags[kLooks] = {
    {true, true, false, false, false}, {true, true, true, false, false},   {true, true, false, true, false},
    {true, false, false, false, false}, {false, true, false, false, false}, {false, false, false, false, false},
    {true, true, false, false, true},
};

std::unique_ptr<CButtonGraphic> MakeGraphic(int kind)
{
    switch (kind) {
    case 0:
        return std::make_unique<CButtonGraphic>();
    case 1:
        return std::make_unique<CToolButtonGraphic>();
    case 2:
        return std::make_unique<CBevelButtonGraphic>();
    default:
        return std::make_unique<CDisclosureButtonGraphic>();
    }
}

// The light colour theme.
class LightProcess : public CProcess {
public:
    LightProcess() : CProcess(false) {}
    int GetColorTheme() const override { return 0; }
};

class GraphicSheetEndToEndTest : public test::UITest {};

TEST_F(GraphicSheetEndToEndTest, EveryLookAndFrameInAWindow)
{
    LightProcess const process;
    WindowRoot root(kWidth, kHeight);
    for (int row = 0; row < kButtonRows; ++row) {
        int const kind = row / 3;
        EButtonValue const value = EButtonValue(row % 3);
        for (int look = 0; look < kLooks; ++look) {
            CRectL const frame(look * kCell, row * kCellHeight, (look + 1) * kCell, (row + 1) * kCellHeight);
            new DrawingPane(root, frame, [kind, value, look](CSystemPort& port, CRectL const& view, CPane& pane) {
                std::unique_ptr<CButtonGraphic> const graphic = MakeGraphic(kind);
                Look const& f = kLookFlags[look];
                graphic->SetView(&pane);
                graphic->SetBounds(CRectL(view.left + 3, view.top + 3, view.right - 3, view.bottom - 3));
                graphic->SetState(f.enabled, f.active, f.pressed, f.rollover, f.defaulted);
                graphic->SetValue(value);
                port.DrawGraphic(*graphic);
            });
        }
    }
    // The cells after the last style are empty frames, so the whole window
    // is painted.
    for (int i = 0; i < kFrameRows * kFramesPerRow; ++i) {
        int const column = i % kFramesPerRow;
        int const row = kButtonRows + i / kFramesPerRow;
        CRectL const frame(column * kCell, row * kCellHeight, (column + 1) * kCell, (row + 1) * kCellHeight);
        EFrameStyle const style = i < int(std::size(kFrameStyles)) ? EFrameStyle(kFrameStyles[i]) : kFrameEmpty;
        new DrawingPane(root, frame, [style](CSystemPort& port, CRectL const& view, CPane& pane) {
            port.FillRect(view, pane.GetEraser(nullptr));
            CRectL const inner(view.left + 6, view.top + 5, view.right - 6, view.bottom - 5);
            port.DrawGraphic(CFrameGraphic(CFrameGraphic::OuterFrame(inner, style), style));
        });
    }
    root.InitializeHierarchy();
    root.Display();
    ArgbRaster const raster = root.Raster();

    CDrawTools& tools = *CDrawTools::Get(true);
    std::uint32_t const face = 0xFF000000 | tools.Color_3DFace().Get();
    std::uint32_t const box = 0xFF000000 | tools.Color_DropDownFill().Get();
    std::uint32_t const pressedFill = 0xFF000000 | tools.Color_DropDownPressFill().Get();
    std::uint32_t const disabledFill = 0xFF000000 | tools.Color_DropDownDisabledFill().Get();
    // The middle of a look's cell in a row.
    auto const middle = [&raster](int look, int row) {
        return raster.At(look * kCell + kCell / 2, row * kCellHeight + kCellHeight / 2);
    };
    constexpr int kPlainOff = 0, kPlainOn = 1, kBevelOn = 7;
    EXPECT_EQ(middle(0, kPlainOff), face) << "a plain Off face: the pane's eraser";
    EXPECT_EQ(middle(0, kPlainOn), pressedFill);
    EXPECT_EQ(middle(4, kPlainOn), disabledFill) << "disabled";
    EXPECT_EQ(middle(6, kPlainOff), box) << "defaulted";
    EXPECT_EQ(middle(0, kBevelOn), pressedFill) << "a bevel draws on the root's port";
    EXPECT_EQ(middle(1, kBevelOn), box) << "an On bevel looks Off while pressed";
    // The solid dark frame (the third style) around its cell's inside.
    int const left = 2 * kCell + 5, top = kButtonRows * kCellHeight + 4;
    EXPECT_EQ(raster.At(left, top), 0xFF000000u);
    EXPECT_EQ(raster.At(left + 1, top + 1), face);
    EXPECT_TRUE(test::MatchesApprovedPicture(raster, std::string(DRAVON_TEST_INPUTS) + "/graphic-sheet.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/graphic-sheet.png"));
}

} // namespace
} // namespace Dravon
