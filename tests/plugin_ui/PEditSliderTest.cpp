// The plug-in edit slider: its units label right of the number field, the
// field (and, beside it, the slider) moved left for it, and how layouts
// measure it, in the metrics font (every character 7 wide).
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "controls/BundleArtwork.h"
#include "controls/CEditNumber.h"
#include "controls/CStaticText.h"
#include "controls/CVeltranoSlider.h"
#include "layout/CExpressView.h"
#include "layout/CViewBuilderBase.h"
#include "plugin_ui/PEditSlider.h"
#include "support/WindowRoot.h"

namespace Dravon {
namespace {

CRectL FrameOf(CView const* view)
{
    CRectL frame;
    if (view)
        view->GetEnclosureView(frame);
    return frame;
}

CRectL Moved(CRectL frame, int by) { return CRectL(frame.left - by, frame.top, frame.right - by, frame.bottom); }

class PEditSliderTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        root = std::make_unique<test::WindowRoot>(320, 120);
    }
    void TearDown() override
    {
        root.reset();
        test::UITest::TearDown();
    }

    template <class Slider>
    Slider* Build(std::string const& kind, std::string const& parameters)
    {
        std::string const layout = kind + "(" + parameters + ");";
        return dynamic_cast<Slider*>(MakeLyxaPane(layout.c_str(), *root, nullptr));
    }

    test::BundleArtwork artwork;
    std::unique_ptr<test::WindowRoot> root;
};

TEST_F(PEditSliderTest, LayoutsReachItByItsClassName)
{
    EXPECT_EQ(CViewBuilderBase::GetBuilder("PEditSlider"), PEditSlider::GetBuilder());
    EXPECT_NE(Build<PEditSlider>("PEditSlider", "slider_maximum: 100"), nullptr);
}

// The label ("%" unless the layout names another, translated) at the right
// edge as high as the field; the field left of it by the label's width + 2,
// and the slider too when it stands beside the field. Everything else is
// where the framework's edit slider puts it.
TEST_F(PEditSliderTest, TheLabelTakesRoomRightOfTheField)
{
    struct Case {
        char const* layout;
        char const* label;
        int labelWidth;
        bool sliderMoves;
    } const cases[] = {
        {"width: 200, height: 40", "%", 9, false},
        {"width: 200, height: 40, label: 'px'", "px", 16, false},
        {"width: 200, height: 40, label: '$$$/Test/Units/Degrees=deg'", "deg", 23, false},
        {"width: 240, height: 24, slider_edit_pos: kPosEdit_Right", "%", 9, true},
        {"width: 240, height: 24, slider_edit_pos: kPosEdit_Above", "%", 9, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        std::string const parameters
            = std::string("view_id: 'Test/Amount', slider_value: 30, slider_maximum: 100, ") + c.layout;
        auto* const plain = Build<CEditSlider>("CEditSlider", parameters);
        auto* const slider = Build<PEditSlider>("PEditSlider", parameters);
        ASSERT_TRUE(plain && slider);
        CStaticText* const label = slider->GetUnitsLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetParent(), slider);
        EXPECT_EQ(slider->FindChildPane(kID_EditSliderText, false), label);
        EXPECT_STREQ(label->GetText().AsUTF8(), c.label);

        CRectL const field = FrameOf(plain->GetEditField());
        CRectL bounds;
        slider->GetBounds(bounds);
        EXPECT_EQ(FrameOf(label), CRectL(bounds.right - c.labelWidth, 0, bounds.right, field.Height()));
        EXPECT_EQ(FrameOf(slider->GetEditField()), Moved(field, c.labelWidth));
        EXPECT_EQ(FrameOf(slider->GetSlider()),
                  c.sliderMoves ? Moved(FrameOf(plain->GetSlider()), c.labelWidth) : FrameOf(plain->GetSlider()));
        EXPECT_EQ(FrameOf(slider), FrameOf(plain));
        delete plain;
        delete slider;
    }
}

// Measured from the field's default size (one character: 7 + frame 4 +
// white space 2 + 2 = 15 wide, 20 high), the standard slider (12 thick,
// its indicator 12, 113 long at the least), the edit indent (10 unless
// given) and gap (2): the label counts only with the field beside the
// slider. Given sizes are kept.
TEST_F(PEditSliderTest, LayoutsMeasureTheLabelOnlyBesideTheSlider)
{
    struct Case {
        char const* layout;
        int width;
        int height;
    } const cases[] = {
        // max(113, 10 + 12 + 15); 12 + 2 + 20.
        {"", 113, 34},
        // max(113, 10 + 12 + 148).
        {"text_digits: 20", 170, 34},
        {"label: 'degrees'", 113, 34},
        {"edit_gap: 6", 113, 38},
        // 15 + 10 + 12 + 7 + 113 + 2; max(12, 20 + 2).
        {"slider_edit_pos: kPosEdit_Right", 159, 22},
        {"slider_edit_pos: kPosEdit_Right, label: 'px'", 166, 22},
        {"slider_edit_pos: kPosEdit_Right, edit_indent: 3", 152, 22},
        {"width: 150", 150, 34},
        {"height: 50", 113, 50},
        {"width: 90, height: 30, slider_edit_pos: kPosEdit_Right", 90, 30},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        std::string const more = *c.layout ? std::string(", ") + c.layout : std::string();
        auto* const slider = Build<PEditSlider>("PEditSlider", "slider_maximum: 100" + more);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(FrameOf(slider).Width(), c.width);
        EXPECT_EQ(FrameOf(slider).Height(), c.height);
        delete slider;
    }
}

} // namespace
} // namespace Dravon
