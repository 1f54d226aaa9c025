// End to end: the frame-choice layout, read from the bundle's resource file,
// evaluated into a window filled in place as the plug-in's dialog is. Plain
// panes arrange it; the label, the number field and the push buttons are
// the real ones. Every view stands where the layout's numbers put it, and
// the window's picture is compared with the approved one
// (inputs/frame-choice.png).
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "controls/CEditNumber.h"
#include "controls/CPushButton.h"
#include "controls/CStaticText.h"
#include "core/CString.h"
#include "core/Framework.h"
#include "graphics/CRegion.h"
#include "graphics/CBrush.h"
#include "graphics/CDrawTools.h"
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
#include "plat/ui/Button.h"
#include "plat/ui/Window.h"
#include "support/ResourceFiles.h"
#include "support/WindowRoot.h"
#include "views/CPane.h"
#include "views/CViewState.h"
#include "windows/CWindow.h"

namespace Dravon {
namespace {

// The framework class a control of the layout was built as.
std::string KindOf(CPane const* pane)
{
    if (dynamic_cast<CEditNumber const*>(pane))
        return "CEditNumber";
    if (dynamic_cast<CStaticText const*>(pane))
        return "CStaticText";
    return dynamic_cast<CPushButton const*>(pane) ? "CPushButton" : "";
}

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

    // Margins of 16, rows 12 apart; the buttons 12 apart at the right. A
    // push button's pane reaches 6 beyond the button on every side, where
    // the platform draws its shadow: the row keeps that room.
    struct Placed {
        char const* id;
        CRectL frame; // the layout's frame, in the parent
        CPointL port; // its top left in the window
        char const* kind; // the class it is built as
    } const placed[] = {
        {"ElectricImage/NumberOfImages", {16, 16, 276, 32}, {16, 16}, "CStaticText"},
        {"ElectricImage/FrameNumber", {16, 44, 96, 66}, {16, 44}, "CEditNumber"},
        {"Project/Dialog/CancelButton", {6, 6, 86, 26}, {104, 78}, "CPushButton"},
        {"Project/Dialog/OKButton", {98, 6, 178, 26}, {196, 78}, "CPushButton"},
    };
    for (Placed const& p : placed) {
        SCOPED_TRACE(p.id);
        CPane* const pane = dialog.FindChildPane(CObjID(p.id), true);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(KindOf(pane), p.kind) << "built by the framework's own builder";
        CRectL frame;
        pane->GetEnclosureView(frame);
        EXPECT_EQ(frame, p.frame);
        CPointL topLeft(frame.left, frame.top);
        pane->GetParent()->LocalToPort(topLeft);
        EXPECT_EQ(topLeft, p.port);
        EXPECT_TRUE(pane->IsVisible());
        EXPECT_TRUE(pane->IsInitialized());
        EXPECT_TRUE(pane->IsFullyDrawable()) << "nothing of it is cut off";
    }
    CRectL frame;
    row->GetEnclosureView(frame);
    EXPECT_EQ(frame, CRectL(98, 72, 282, 104));

    // The push buttons are the platform's, placed over their frames, shown,
    // titled from the layout's keys, with their roles: OK takes Return,
    // Cancel Escape.
    struct Button {
        char const* id;
        char const* title;
        plat::ui::Rect place;
        bool ok;
        bool cancel;
    } const buttons[] = {
        {"Project/Dialog/CancelButton", "Cancel", {{104, 78}, 80, 20}, false, true},
        {"Project/Dialog/OKButton", "OK", {{196, 78}, 80, 20}, true, false},
    };
    for (Button const& b : buttons) {
        SCOPED_TRACE(b.id);
        auto* const button = dynamic_cast<CPushButton*>(dialog.FindChildPane(CObjID(b.id), true));
        ASSERT_NE(button, nullptr);
        EXPECT_STREQ(button->Title().AsUTF8(), b.title);
        EXPECT_EQ(button->IsOKButton(), b.ok);
        EXPECT_EQ(button->IsCancelButton(), b.cancel);
        plat::ui::Control* const control = button->GetControl();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->frame(), b.place);
        EXPECT_FALSE(control->isHidden());
        EXPECT_EQ(dialog.GetOSWindow()->defaultButtonCell() == control, b.ok);
    }

    // The label holds the layout's text, translated, with its count to fill
    // in; the dialog fills it in when its views are ready.
    auto* const label = dynamic_cast<CStaticText*>(dialog.FindChildPane(CObjID("ElectricImage/NumberOfImages"), true));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->GetText().AsUTF8(), "This file contains ^0 frames.");
    CString text = label->GetText();
    label->SetText(text.ReplaceHatParam(0, CString("3")), false);
    // The field has no value or limits of its own: the dialog gives it the
    // proposed frame within the file's frames.
    auto* const field = dynamic_cast<CEditNumber*>(dialog.FindChildPane(CObjID("ElectricImage/FrameNumber"), true));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetValue(), 0);
    field->SetValueAndLimits(1, 1, 3);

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
    auto const argb = [](CColor const& color) { return 0xFF000000u | (color.Get() & 0xFFFFFFu); };
    EXPECT_EQ(raster.At(18, 46), argb(CDrawTools::Get(true)->Color_DropDownFill())) << "inside the field";
    EXPECT_EQ(raster.At(16, 50), argb(CDrawTools::Get(true)->Color_DropDownBorder())) << "the field's frame";
    std::uint32_t const cancel = raster.At(112, 81);
    std::uint32_t const ok = raster.At(204, 81);
    EXPECT_NE(cancel, face) << "the Cancel button is drawn";
    EXPECT_NE(ok, face) << "the OK button is drawn";
    EXPECT_NE(ok, cancel) << "OK shows as the default button";
    for (CPointL const at : {CPointL(190, 88), CPointL(100, 88), CPointL(280, 88), CPointL(240, 102)})
        EXPECT_EQ(raster.At(at.x, at.y), face) << "around the buttons: the dialog's face, as in its margin";
    EXPECT_TRUE(test::MatchesApprovedPicture(raster, std::string(DRAVON_TEST_INPUTS) + "/frame-choice.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/frame-choice.png"));
}

} // namespace
} // namespace Dravon
