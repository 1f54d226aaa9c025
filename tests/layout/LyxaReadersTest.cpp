/*
 * Checks the functions that turn layout parameters into values for building views: option flags,
 * rectangles, points, increments, colours, ids, fonts, tips and window states. Most tests evaluate
 * a parameter string through a probe and call the readers on the view while the evaluation is
 * active; others use an idle view, where metrics or defaults decide. A reader commonly takes a
 * default and looks for the most specific key first, then for more general ones. The expected
 * values therefore show which key won for each part of a result.
 */
#include "layout/LyxaReaders.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "TestBuilders.h"
#include "WithProbe.h"
#include "graphics/CDrawTools.h"
#include "layout/CExpressView.h"
#include "views/CPane.h"
#include "windows/CTip.h"

namespace Dravon {
namespace {

using test::WithProbe;

TEST(LyxaReaders, OptionFlags)
{
    // A row supplies the default flags, then the bits to set and to clear, in the order in which
    // the reader takes them.
    struct Case {
        char const* parameters;
        unsigned int defaults;
        unsigned int set;
        unsigned int clear;
        // A function pointer lets one table cover all the flag readers, since they share this
        // signature.
        LyxaFlags (*reader)(CExpressView const&, LyxaFlags, LyxaFlags, LyxaFlags);
        unsigned int expected;
    };
    // A whole-value key replaces the default, then single keys change bits, then the masks apply.
    // So view_options 3 with view_disabled false gives 0x1, and a set mask of 0x2 brings it back
    // to 0x3. "view_options: 0" yields 0 despite the default 0x40, because a given zero is not the
    // same as a missing key. The keys for zoom and maximize share one bit, and the maximize key
    // decides. text_framed works inversely: false sets the bit 0x4.
    Case const cases[] = {
        {"view_options: 3, view_disabled: false", 0, 0, 0, LyxaViewOptions, 0x1},
        {"view_options: 3, view_disabled: false", 0, 0x2, 0, LyxaViewOptions, 0x3},
        {"view_options: kView_Invisible + kView_TabStop", 0, 0, 0, LyxaViewOptions, 0x11},
        {"", 0x40, 0, 0, LyxaViewOptions, 0x40},
        {"view_options: 0", 0x40, 0, 0, LyxaViewOptions, 0x0},
        {"view_supress_surrenders: true, no_scale_ui_for_font: true", 0, 0, 0, LyxaViewOptions, 0x60000},
        // A bit both set and cleared ends set.
        {"view_target: true", 0, 0x4, 0x4, LyxaViewOptions, 0x4},
        {"view_target: true", 0, 0, 0x4, LyxaViewOptions, 0x0},
        {"text_options: kEdit_NoFrame, text_framed: true", 0, 0, 0, LyxaTextOptions, 0x0},
        {"text_framed: false", 0, 0, 0, LyxaTextOptions, 0x4},
        {"text_read_only: true, text_no_invalid_value_alert: true", 0, 0, 0, LyxaTextOptions, 0x208},
        {"window_can_zoom: true, window_can_maximize: false", 0, 0, 0, LyxaWindowFeatures, 0x0},
        {"window_can_maximize: true, window_can_zoom: false", 0, 0, 0, LyxaWindowFeatures, 0x20},
        {"window_features: kWin_AllFeatures, window_can_close: false", 0, 0, 0, LyxaWindowFeatures, 0x7E},
        {"view_binding: kBind_Sizeable, view_invisible: true", 0, 0x10, 0x1, LyxaViewBinding, 0x12},
        {"static_wrap: true", 0, 0, 0, LyxaStaticOptions, 0x1},
        {"scroller_autohide_scrollbars: true", 0x3, 0, 0, LyxaScrollerAttributes, 0x13},
        {"decimal_fixed: true, wrap_around: true", 0, 0, 0, LyxaNumberFormat, 0x12},
        {"radio_report_all: true", 0, 0, 0, LyxaRadioOptions, 0x2},
        {"combo_editable: true", 0, 0, 0, LyxaComboOptions, 0x1},
        {"list_deselect_outside: true", 0, 0, 0, LyxaListOptions, 0x10},
        {"angle_slider_pin_value: true", 0, 0, 0, LyxaAngleSliderOptions, 0x4},
        {"cell_deselect_outside: true, cell_flow_right: true", 0, 0, 0, LyxaCellOptions, 0x201},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.parameters);
        WithProbe(c.parameters, [&](CExpressView& view) {
            EXPECT_EQ(c.reader(view, c.defaults, c.set, c.clear).Get(), c.expected);
        });
    }
    // Outside an evaluation: the default with the masks applied.
    CExpressView idle;
    // The clear mask turns 0x3 into 0x2 and the set mask then adds 0x10, giving 0x12.
    EXPECT_EQ(LyxaViewOptions(idle, 0x3, 0x10, 0x1).Get(), 0x12u);
}

TEST(LyxaReaders, FallbackChains)
{
    // The string mixes general keys, axis keys and single sides, leaving gaps on purpose so that
    // some results have to come from the defaults.
    WithProbe("frame_size: 4, frame_size_x: 2, pad: 1, pad_top: 6, white_space_y: 3, scroller_gap_top: 5, "
              "icon_offset: 7, icon_offset_y: 8, cell_count: 3, cell_size_x: 10, scale: '0.5', "
              "resolution_y: 144, base_resolution: 300, text_align: kAlign_Right, number_maximum: 9",
              [](CExpressView& view) {
                  // Left and right come from frame_size_x, top and bottom from the general
                  // frame_size. Together they cover all sides, so nothing of the default 9
                  // remains.
                  EXPECT_EQ(LyxaFrameSize(view, CRectL(9, 9, 9, 9)), CRectL(2, 4, 2, 4));
                  EXPECT_EQ(LyxaFrameSizeLeft(view, 0), 2);
                  EXPECT_EQ(LyxaFrameSizeBottom(view, 0), 4);
                  EXPECT_EQ(LyxaPad(view, CRectL()), CRectL(1, 6, 1, 1));
                  // There is no general white_space key, so the y key replaces top and bottom
                  // while left and right keep the default 1.
                  EXPECT_EQ(LyxaWhiteSpace(view, CRectL(1, 1, 1, 2)), CRectL(1, 3, 1, 3));
                  EXPECT_EQ(LyxaScrollerGaps(view, CRectL(1, 1, 1, 1)), CRectL(1, 5, 1, 1));
                  EXPECT_EQ(LyxaIconOffset(view, CPointL()), CPointL(7, 8));
                  EXPECT_EQ(LyxaCellCount(view, CPointL(1, 1)), CPointL(3, 3));
                  EXPECT_EQ(LyxaCellCount(view, 1), 3);
                  // Just the x key is given, so the y part stays at the default 2.
                  EXPECT_EQ(LyxaCellSize(view, CPointL(1, 2)), CPointL(10, 2));
                  EXPECT_EQ(LyxaCellSpacing(view, CPointL(4, 5)), CPointL(4, 5));
                  // The scale is written as a quoted text and still read as the number 0.5, for
                  // both axes.
                  EXPECT_EQ(LyxaScaleX(view, 1), 0.5);
                  EXPECT_EQ(LyxaScaleY(view, 1), 0.5);
                  EXPECT_EQ(LyxaResolutionX(view, 72), 72.0);
                  EXPECT_EQ(LyxaResolutionY(view, 72), 144.0);
                  // The base resolution has a key of its own and does not feed the plain one:
                  // LyxaResolutionX above still returns its default 72. The local resolution, in
                  // contrast, takes the 144 of resolution_y.
                  EXPECT_EQ(LyxaBaseResolutionY(view, 72), 300.0);
                  EXPECT_EQ(LyxaLocalResolutionY(view, 72), 144.0);
                  EXPECT_EQ(LyxaLocalResolutionX(view, 72), 72.0);
                  EXPECT_EQ(LyxaTextAlignX(view, ETextAlign(0)), ETextAlign(3));
                  // The right alignment applies to the horizontal direction, so the vertical one
                  // keeps its default.
                  EXPECT_EQ(LyxaTextAlignY(view, ETextAlign(0)), ETextAlign(0));
                  // number_maximum also serves as the slider's maximum. No minimum is given, so
                  // that reader returns its default.
                  EXPECT_EQ(double(LyxaSliderMax(view, 1)), 9.0);
                  EXPECT_EQ(double(LyxaSliderMin(view, 1)), 1.0);
              });
}

TEST(LyxaReaders, Increments)
{
    struct Case {
        char const* parameters;
        double increment;
        double minor;
        double major;
    };
    // The increment and the minor increment stand in for each other when one is missing. A missing
    // major increment is ten times the minor one: 0.5 gives 5, and minor 2 with increment 3 gives
    // 20, not 30. With no key at all the result is 10, whatever defaults the other two readers
    // were passed.
    Case const cases[] = {
        {"increment: '0.5'", 0.5, 0.5, 5.0},
        {"", 2.0, 2.0, 10.0},
        {"minor_increment: 2, increment: 3", 3.0, 2.0, 20.0},
        {"minor_increment: 2, major_increment: 7", 2.0, 2.0, 7.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.parameters);
        WithProbe(c.parameters, [&](CExpressView& view) {
            EXPECT_EQ(double(LyxaIncrement(view, 2.0)), c.increment);
            EXPECT_EQ(double(LyxaMinorIncrement(view, 2.0)), c.minor);
            EXPECT_EQ(double(LyxaMajorIncrement(view)), c.major);
        });
    }
}

TEST(LyxaReaders, ButtonsColoursAndIDs)
{
    WithProbe("ok_button: true, color1_r: 300, color1_g: -5, color1_c: 9, color1_y: 16, color2_h: 1, "
              "view_id: 'Test/View', command_id: 7, menu_id: 'Test/Menu'",
              [](CExpressView& view) {
                  // An OK button counts as the default button unless default_button itself is
                  // given; the second probe below shows that its explicit false wins.
                  EXPECT_TRUE(LyxaDefaultButton(view, false));
                  EXPECT_TRUE(LyxaOKButton(view, false));
                  EXPECT_FALSE(LyxaCancelButton(view, false));
                  // 300 and -5 are limited to 0xFF and 0x00. color1_r takes precedence over
                  // color1_c, and color1_y fills the last byte with 16, which is 0x10. The top
                  // byte 0xFF has no key here and comes from the default.
                  EXPECT_EQ(LyxaColor1(view, CColor(0xFF123456)).Get(), 0xFFFF0010u);
                  // color2_h replaces the first colour byte, 0xAB, with 0x01. The other bytes, the
                  // zero top byte included, stay as in the default.
                  EXPECT_EQ(LyxaColor2(view, CColor(0x00ABCDEF)).Get(), 0x0001CDEFu);
                  EXPECT_EQ(LyxaViewID(view, CObjID()), CObjID("Test/View"));
                  // view_id does not stand in for an object id, so the default is returned.
                  EXPECT_EQ(LyxaObjectID(view, CObjID(5u)), CObjID(5u));
                  EXPECT_EQ(LyxaCommandID(view, CItemID()).Value(), 7u);
                  EXPECT_EQ(LyxaMenuID(view, CMenuID()).Value(), CMenuID("Test/Menu").Value());
              });
    WithProbe("default_button: false, ok_button: true", [](CExpressView& view) {
        EXPECT_FALSE(LyxaDefaultButton(view, true));
        EXPECT_TRUE(LyxaOKButton(view, false));
    });
}

TEST(LyxaReaders, FontsByTheirIndex)
{
    WithProbe("text_font: kFont_UISmallBold, control_font: kFont_UIBold, label_font: 'named'",
              [](CExpressView& view) {
                  EXPECT_EQ(LyxaTextFont(view).GetSize(), GetDrawToolsFont(kFont_UISmallBold).GetSize());
                  // There is no menu font key, so control_font supplies it.
                  EXPECT_EQ(LyxaMenuFont(view).GetStyle().Get(), GetDrawToolsFont(kFont_UIBold).GetStyle().Get());
                  // The text 'named' is not a font index and selects nothing. The label then gets
                  // the style of kFont_UI, although control_font asks for a bold font.
                  EXPECT_EQ(LyxaLabelFont(view).GetStyle().Get(), GetDrawToolsFont(kFont_UI).GetStyle().Get());
                  EXPECT_EQ(LyxaBoldLabelFont(view).GetStyle().Get(),
                            GetDrawToolsFont(kFont_UIBold).GetStyle().Get());
              });
}

TEST(LyxaReaders, TipsPreferTheMacKeys)
{
    WithProbe("view_tip_mac: 'mac', view_tip: 'plain', view_help_disabled: 'help', tip_placement: 3, "
              "view_tip_enabled: 5",
              [](CExpressView& view) {
                  // The tips are attached to this view, so it has to outlive the checks that walk
                  // its list.
                  CView target;
                  LyxaViewTips(view, target);
                  // Each tip goes to the head of the view's list.
                  CTip const* const help = target.GetTips();
                  // The help tip is at the head, which means that it was added after the ordinary
                  // tip.
                  ASSERT_NE(help, nullptr);
                  EXPECT_STREQ(help->GetText().AsUTF8(), "help");
                  EXPECT_EQ(help->GetOptions(), 12u);
                  CTip const* const mac = help->GetNext();
                  ASSERT_NE(mac, nullptr);
                  EXPECT_STREQ(mac->GetText().AsUTF8(), "mac");
                  EXPECT_EQ(mac->GetOptions(), 1u);
                  EXPECT_EQ(mac->GetPlacement(), kTip_PlaceBelow);
                  EXPECT_EQ(mac->GetView(), &target);
                  // The list ends after two tips: the plain view_tip was passed over because the
                  // Mac key is present, and it did not become a tip of its own.
                  EXPECT_EQ(mac->GetNext(), nullptr);
              });
}

TEST(LyxaReaders, GeometryFromTheMetrics)
{
    // The metrics as they stand, outside an evaluation.
    struct Case {
        char const* name;
        int width, left, cushion, cushionX, cushionLeft;
        int innerWidth, frameLeft, right;
    };
    // Marks a metric as not set, which is different from 0.
    constexpr int u = CExpressView::kUndefinedMetric;
    // First row: the left cushion 10 and the general 5 on the right leave 100 - 15 = 85, so the
    // frame runs from 10 to 95. Second row: the axis cushion 1 replaces the 5, giving 100 - 2 = 98
    // and 20 + 1 = 21. An undefined width reads as 0 and does not become -10 through the cushions.
    // An undefined left edge also reads as 0, without the cushion, while the width still loses 2 *
    // 5.
    Case const cases[] = {
        {"cushion and a left cushion", 100, 0, 5, u, 10, 85, 10, 95},
        {"axis cushion over the plain one", 100, 20, 5, 1, u, 98, 21, 119},
        {"undefined width", u, 3, 5, u, u, 0, 8, 8},
        {"undefined left takes no cushion", 40, u, 5, u, u, 30, 0, 30},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Metrics stay in a view once set, so each row starts with a new one.
        CExpressView view;
        view.SetMetric(CExpressView::kWidth, c.width);
        view.SetMetric(CExpressView::kLeft, c.left);
        view.SetMetric(CExpressView::kCushion, c.cushion);
        view.SetMetric(CExpressView::kCushionX, c.cushionX);
        view.SetMetric(CExpressView::kCushionLeft, c.cushionLeft);
        EXPECT_EQ(LyxaWidth(view), c.innerWidth);
        EXPECT_EQ(LyxaLeft(view), c.frameLeft);
        EXPECT_EQ(LyxaRight(view), c.right);
        EXPECT_EQ(LyxaFrame(view).left, c.frameLeft);
        EXPECT_EQ(LyxaFrame(view).right, c.right);
    }
    CExpressView view;
    view.SetMetric(CExpressView::kMargin, 4);
    view.SetMetric(CExpressView::kMarginHeight, 2);
    view.SetMetric(CExpressView::kMarginBottom, 9);
    // The margins resolve like the other rectangles: the general 4 for left and right, the height
    // key 2 for the top and the bottom key 9 for the bottom.
    EXPECT_EQ(LyxaMargin(view, CRectL(1, 1, 1, 1)), CRectL(4, 2, 4, 9));
    EXPECT_EQ(LyxaCushion(view, CRectL(1, 2, 3, 4)), CRectL(1, 2, 3, 4));
    EXPECT_EQ(LyxaHeight(view), 0);
}

TEST(LyxaReaders, GeometryInAParent)
{
    // A frame interior makes the parent's interior the frame; without one
    // the frame moves by the parent's bounds.
    WithProbe("frame_interior: kInterior_FrameInterior, width: 30, height: 20", [](CExpressView& view) {
        CView root;
        // The parent is 40 by 30 and offset by 5, so its interior in its own coordinates is 0, 0,
        // 40, 30. That replaces the layout's 30 by 20.
        CPane const parent(root, CRectL(5, 5, 45, 35), 0, 0, CObjID());
        EXPECT_EQ(LyxaFrame(view, &parent), CRectL(0, 0, 40, 30));
        EXPECT_EQ(LyxaWidth(view, &parent), 40);
        EXPECT_EQ(LyxaFrame(view, nullptr), CRectL(0, 0, 30, 20));
    });
}

TEST(LyxaReaders, WindowStateFromTheLayout)
{
    WithProbe("window_state: kWinState_Maximized, window_monitor: kMonitor_Wide, window_size_x: -50, "
              "window_slop_y: 70000, window_last_right: 640, window_user_top: 9, width: 320, height: 200",
              [](CExpressView& view) {
                  CWindowState const state = LyxaWindowState(view);
                  EXPECT_EQ(state.GetState(), EWindowState(3));
                  EXPECT_EQ(state.GetMonitor(), EMonitor(7));
                  // The given size, though negative, is taken as it stands and beats the width
                  // 320. No y size is given, so the height 200 of the layout is used.
                  EXPECT_EQ(state.GetSize(), CPointL(-50, 200));
                  EXPECT_EQ(state.GetPosition(), CPointL(0, 0));
                  // The slop is held in 16-bit values, so 70000 wraps to 70000 - 65536 = 4464. The
                  // x part keeps its default of 2.
                  EXPECT_EQ(state.GetSlop(), CPointS(2, static_cast<short>(70000)));
                  // Both remembered rectangles are read side by side from single keys, and a side
                  // without a key is 0.
                  EXPECT_EQ(state.LastBounds(), CRectL(0, 0, 640, 0));
                  EXPECT_EQ(state.UserBounds(), CRectL(0, 9, 0, 0));
              });
    // Outside an evaluation: the defaults, the size from undefined metrics 0.
    CExpressView idle;
    CWindowState const state(idle);
    EXPECT_EQ(state.GetSize(), CPointL(0, 0));
    EXPECT_EQ(state.GetSlop(), CPointS(2, 2));
}

} // namespace
} // namespace Dravon
