// End to end: the frame-choice layout, read from the bundle's resource file,
// evaluated into a window filled in place as the plug-in's dialog is. Plain
// panes arrange it and the label is a real one; the number field and the
// push buttons are stood in for by panes that draw their frame and the last
// part of their id. Every view stands where the layout's numbers put it, and
// the window's picture is compared with the approved one
// (inputs/frame-choice.png).
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "controls/CStaticText.h"
#include "core/CString.h"
#include "core/Framework.h"
#include "graphics/CRegion.h"
#include "graphics/CBrush.h"
#include "graphics/CFont.h"
#include "graphics/CPen.h"
#include "graphics/CSystemPort.h"
#include "graphics/TextOptions.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "layout/CViewBuilderBase.h"
#include "layout/CWindowBuilder.h"
#include "layout/LyxaReaders.h"
#include "plat/res/Resources.h"
#include "plat/testing/Fonts.h"
#include "support/ResourceFiles.h"
#include "support/WindowRoot.h"
#include "views/CPane.h"
#include "views/CViewState.h"
#include "windows/CWindow.h"

namespace Dravon {
namespace {

// A control of the layout, drawn as its outline on its fill with the last
// part of its id in the middle.
class TestControl : public CPane {
public:
    TestControl(CView& parent, CExpressView& view, std::uint32_t fill)
        : CPane(parent, view), mFill(fill), mName(LastPart(LyxaViewID(view, CObjID())))
    {
    }

    void Draw(CViewState const& state) override
    {
        CSystemPort& port = *state.GetPort();
        CRectL view;
        GetView(view);
        port.FillRect(view, CBrush(CColor(mFill), kDrawMode_Normal));
        port.StrokeRect(view, CPen(CColor(0x202020), 1, -1, kDrawMode_Normal));
        port.DrawString(mName, view, CFont(LabelFont(), 10, 0, kTextMode_Transparent), kAlign_Center,
                        kAlign_Center, 0);
    }

private:
    static CString LastPart(CObjID id)
    {
        std::string const name = id.GetNameString().AsUTF8();
        return CString(name.substr(name.rfind('/') + 1).c_str());
    }

    std::uint32_t mFill;
    CString mName;
};

// A builder of test controls under a class name, in a fill of their own.
template <std::uint32_t Fill>
class ControlBuilder : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;
    CView* Build(CView& parent, CExpressView& view) override { return new TestControl(parent, view, Fill); }
};

ControlBuilder<0xFFFFFF> gEditNumber("CEditNumber");
ControlBuilder<0xD8E4F4> gPushButton("CPushButton");

// The plug-in's dialog is only ever filled in place: its builder makes no
// window of its own.
class DialogBuilder : public CWindowBuilder<CWindow> {
public:
    using CWindowBuilder<CWindow>::CWindowBuilder;
    CWindow* Build(CExecutable*, CExpressView&) override { return nullptr; }
};

DialogBuilder gDialog("PDialog");

class FrameChoiceEndToEndTest : public test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        ASSERT_GT(plat::res::OpenResFile(DRAVON_BUNDLE_RESOURCE_FILE), 0);
        ClearResourceRefNum();
    }
    void TearDown() override
    {
        ClearResourceRefNum();
        UITest::TearDown();
    }

    test::ResourceFiles mFiles;
    // Narrow letters, so that the ids fit their controls.
    plat::testing::ScopedMetricsFont mFont {plat::testing::MetricsFont {6, 9, 3, 1}};
};

TEST_F(FrameChoiceEndToEndTest, TheLayoutBuildsAndDrawsTheDialog)
{
    EXPECT_EQ(CViewBuilderBase::GetBuilder("PDialog"), &gDialog) << "the last registration of a name wins";
    // No size of its own: the layout's.
    CWindow dialog(nullptr, kWin_Dialog, kWin_CanMove, CWindowState(EMonitor(0), CPointL(0, 0), CPointL(0, 0)),
                   CObjID(), false);
    CExpressView view;
    view.BuildWindowFromResourceName("ElectricImage.lyxa", dialog);
    EXPECT_STREQ(dialog.Title().AsUTF8(), "ElectricImage");
    ASSERT_EQ(dialog.ChildCount(), 3u);
    CPane* const row = dialog.GetChild(2);
    EXPECT_EQ(typeid(*row), typeid(CPane)) << "the row is a plain pane";
    CRectL content;
    dialog.GetDesktopBounds(content);
    EXPECT_EQ(CPointL(content.Width(), content.Height()), CPointL(292, 114));
    dialog.Select();

    // Margins of 16, rows 12 apart; the buttons 8 apart at the right.
    struct Placed {
        char const* id;
        CRectL frame; // in the parent
        CPointL port; // the top left in the window
        bool real; // built by the framework's own builder
    } const placed[] = {
        {"ElectricImage/NumberOfImages", {16, 16, 276, 32}, {16, 16}, true},
        {"ElectricImage/FrameNumber", {16, 44, 96, 66}, {16, 44}, false},
        {"Project/Dialog/CancelButton", {0, 0, 80, 20}, {108, 78}, false},
        {"Project/Dialog/OKButton", {88, 0, 168, 20}, {196, 78}, false},
    };
    for (Placed const& p : placed) {
        SCOPED_TRACE(p.id);
        CPane* const pane = dialog.FindChildPane(CObjID(p.id), true);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(dynamic_cast<TestControl*>(pane) == nullptr, p.real);
        CRectL frame;
        pane->GetEnclosureView(frame);
        EXPECT_EQ(frame, p.frame);
        EXPECT_EQ(pane->LocalToPortOffset(), p.port);
        EXPECT_TRUE(pane->IsVisible());
        EXPECT_TRUE(pane->IsInitialized());
    }
    CRectL frame;
    row->GetEnclosureView(frame);
    EXPECT_EQ(frame, CRectL(108, 78, 276, 98));

    // The label holds the layout's text, translated, with its count to fill
    // in; the dialog fills it in when its views are ready.
    auto* const label = dynamic_cast<CStaticText*>(dialog.FindChildPane(CObjID("ElectricImage/NumberOfImages"), true));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->GetText().AsUTF8(), "This file contains ^0 frames.");
    CString text = label->GetText();
    label->SetText(text.ReplaceHatParam(0, CString("3")), false);

    // The whole content drawn at once, as the platform draws the content
    // view.
    CRectL port;
    dialog.GetPortBounds(port);
    dialog.UpdateNow(CRegion(port));
    test::ArgbRaster const raster = test::RasterOfView(*dialog.GetOSContentView());
    ASSERT_EQ(CPointL(raster.width, raster.height), CPointL(292, 114));
    std::uint32_t const face = raster.At(8, 8);
    int inked = 0;
    for (int y = 16; y < 32; ++y) {
        for (int x = 16; x < 276; ++x)
            inked += raster.At(x, y) != face;
    }
    EXPECT_GT(inked, 100) << "the label's text";
    EXPECT_EQ(raster.At(275, 16), face) << "the label draws no frame";
    EXPECT_EQ(raster.At(275, 31), face) << "the label draws no frame";
    EXPECT_EQ(raster.At(18, 46), 0xFFFFFFFFu) << "inside the field";
    EXPECT_EQ(raster.At(110, 80), 0xFFD8E4F4u) << "inside Cancel";
    EXPECT_EQ(raster.At(192, 88), face) << "between the buttons: the dialog's face, as in its margin";
    EXPECT_TRUE(test::MatchesApprovedPicture(raster, std::string(DRAVON_TEST_INPUTS) + "/frame-choice.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/frame-choice.png"));
}

} // namespace
} // namespace Dravon
