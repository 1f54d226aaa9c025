/*
 * Checks the layout constants from two sides: the table that LyxaGlobalConstants returns, and the
 * values a statement sees while it is evaluated. The checks sit in a probe callback that
 * MakeLyxaPane reaches through a TestProbe statement, so each such test also asserts that the
 * callback ran. The probe is shared state that captures locals by reference, and is therefore
 * cleared before those locals go away.
 */
#include "layout/LyxaSetGlobals.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "TestBuilders.h"
#include "layout/CExpressView.h"
#include "views/CView.h"

namespace Dravon {
namespace {

TEST(LyxaSetGlobals, TheConstantsReadFromTheGlobalScope)
{
    auto const constants = LyxaGlobalConstants();
    EXPECT_EQ(constants.size(), 325u);
    std::set<std::string> names;
    for (LyxaGlobalConstant const& constant : constants) {
        EXPECT_TRUE(names.insert(constant.name).second) << constant.name << " twice";
        EXPECT_EQ(constant.name[0], 'k') << constant.name;
    }

    bool ran = false;
    test::SetProbe([&](CExpressView& view) {
        ran = true;
        for (LyxaGlobalConstant const& constant : constants) {
            // Starts from a marker value, so a lookup that reports success without writing fails
            // the comparison below.
            unsigned int value = 0xDEADBEEF;
            EXPECT_TRUE(view.FindGlobal_unum32(constant.name, value)) << constant.name;
            EXPECT_EQ(value, constant.value) << constant.name;
        }
    });
    CView root;
    MakeLyxaPane("TestProbe();", root, nullptr);
    test::SetProbe(nullptr);
    EXPECT_TRUE(ran);
}

TEST(LyxaSetGlobals, ValuesTheTextSees)
{
    struct Case {
        char const* name;
        int value;
    };
    Case const cases[] = {
        {"kWin_DocumentSeamless", 12}, {"kWin_AllFeatures", 127},    {"kWin_AllTargeting", 0x380},
        {"kBind_ScrollBottomRight", 0x3300}, {"kDividerLeftUIB", 60}, {"kView_SupressSurrenders", 0x20000},
        {"kAlign_Left", 1},           {"kAlign_Top", 1},           {"kAlign_Right", 3},
        {"kAlign_Bottom", 3},         {"kWin_CanMaximize", 32},    {"kFont_UIMicroBoldItalic", 21},
        {"kPos_BottomRight", 8},      {"kListBox_DeselectOutside", 16}, {"kView_NoScaleUIForFont", 0x40000},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        bool ran = false;
        test::SetProbe([&](CExpressView& view) {
            ran = true;
            // The default of -1 is none of the expected values, so a missing parameter cannot
            // pass.
            EXPECT_EQ(view.Get_num32("value", -1), c.value);
        });
        CView root;
        MakeLyxaPane((std::string("TestProbe(value: ") + c.name + ");").c_str(), root, nullptr);
        test::SetProbe(nullptr);
        EXPECT_TRUE(ran);
    }
}

TEST(LyxaSetGlobals, NothingOutsideAnEvaluation)
{
    CExpressView view;
    // Even after this direct call the lookup below must fail, because no evaluation is under way
    // in this view.
    LyxaSetGlobals(view);
    int value = 0;
    EXPECT_FALSE(view.FindGlobal_num32("kWin_AllFeatures", value));
}

} // namespace
} // namespace Dravon
