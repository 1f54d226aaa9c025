/*
 * Checks how a slider model keeps a value between two limits and when it reports a change. The
 * small models below implement the one virtual method that stores the numbers, SetValueAndLimits
 * or SetParameters, and record the arguments it gets. The setters pass through that method and
 * send nothing, while ChangeValue also sends a message to the root when the stored value differs
 * or the caller insists. A scroll bar model adds a page, which travels with the other numbers, and
 * two step sizes, which do not.
 */
#include "controls/CSliderControl.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CScrollbarControl.h"
#include "controls/SliderFixtures.h"
#include "views/CPane.h"

namespace Dravon {
namespace {

using test::Numbers;
using test::RecordingRoot;
using test::SentValue;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Triple {
    double value;
    double minimum;
    double maximum;
};

// A slider model in a pane that stores what it is given, checks it, and may
// snap values to whole numbers as a control that shows integers would.
class ModelPane : public CPane, public CSliderControl {
public:
    ModelPane(CView& parent, CNumber value, CNumber minimum, CNumber maximum)
        : CPane(parent, CRectL(0, 0, 10, 10), 0, 0, CObjID("test/model")), CSliderControl(value, minimum, maximum)
    {
    }
    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    // The call is recorded before rounding and clamping, so the list shows what the caller passed,
    // not what was kept.
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override
    {
        calls.push_back({value, minimum, maximum});
        // Rounding comes before CheckValues so that the limits have the last word on the stored
        // value.
        StoreNumbers(snap ? std::round(double(value)) : double(value), minimum, maximum);
        CheckValues();
    }

    bool snap = false;
    std::vector<Triple> calls;
};

// The same model, not a pane.
class LooseModel : public CSliderControl {
public:
    using CSliderControl::CSliderControl;
    // An empty ID is enough because this model, being no pane, sends no message that would carry
    // one.
    CObjID ID() const override { return CObjID(); }
    void ID(CObjID) override {}
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override
    {
        StoreNumbers(value, minimum, maximum);
        CheckValues();
    }
};

struct Parameters {
    double value;
    double minimum;
    double maximum;
    double page;
};

class ScrollbarModel : public CScrollbarControl {
public:
    using CScrollbarControl::CScrollbarControl;
    CObjID ID() const override { return CObjID(); }
    void ID(CObjID) override {}
    // Value, limits and page arrive in one call, so a setter that changes one of them must supply
    // the other three from what is stored.
    void SetParameters(CNumber value, CNumber minimum, CNumber maximum, CNumber page) override
    {
        calls.push_back({value, minimum, maximum, page});
        StoreNumbers(value, minimum, maximum);
        StorePage(page);
        CheckValues();
    }

    std::vector<Parameters> calls;
};

class CSliderControlTest : public test::UITest {};

TEST_F(CSliderControlTest, CheckValuesRaisesTheMaximumAndClampsTheValue)
{
    struct Row {
        char const* name;
        Triple given;
        Triple checked;
    } const rows[] = {
        {"inside stays", {5, 0, 10}, {5, 0, 10}},
        {"the ends stay", {10, 0, 10}, {10, 0, 10}},
        {"above gives the maximum", {12, 0, 10}, {10, 0, 10}},
        {"below gives the minimum", {-3, 0, 10}, {0, 0, 10}},
        {"reversed limits: the maximum becomes the minimum", {7, 10, 5}, {10, 10, 10}},
        {"not a number gives the minimum", {kNaN, 2, 10}, {2, 2, 10}},
        {"infinite gives the maximum", {std::numeric_limits<double>::infinity(), 2, 10}, {10, 2, 10}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        LooseModel model(row.given.value, row.given.minimum, row.given.maximum);
        EXPECT_EQ(double(model.GetMaximum()), row.given.maximum) << "the constructor does not check";
        // The maximum is settled before the value: 7 in 10 to 5 first becomes a range of 10 to 10,
        // and then the value becomes 10.
        model.CheckValues();
        EXPECT_EQ(double(model.GetValue()), row.checked.value);
        EXPECT_EQ(double(model.GetMinimum()), row.checked.minimum);
        EXPECT_EQ(double(model.GetMaximum()), row.checked.maximum);
    }
}

TEST_F(CSliderControlTest, EachSetterPassesTheStoredNumbersItDoesNotChange)
{
    RecordingRoot root(40, 40);
    auto* const model = new ModelPane(root, 5, 0, 10);
    model->SetValue(7);
    model->SetMinimum(1);
    model->SetMaximum(9);
    model->SetLimits(2, 8);
    // An assertion that ends the test, since the loop below indexes four calls.
    ASSERT_EQ(model->calls.size(), 4u);
    // Each row builds on the calls before it: SetMinimum(1) passes the 7 that SetValue stored, not
    // the initial 5.
    double const expected[4][3] = {{7, 0, 10}, {7, 1, 10}, {7, 1, 9}, {7, 2, 8}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model->calls[i].value, expected[i][0]);
        EXPECT_EQ(model->calls[i].minimum, expected[i][1]);
        EXPECT_EQ(model->calls[i].maximum, expected[i][2]);
    }
    EXPECT_TRUE(root.values.empty()) << "setters report nothing";
}

TEST_F(CSliderControlTest, ChangeValueReportsOnlyARealChange)
{
    RecordingRoot root(40, 40);
    auto* const model = new ModelPane(root, 5, 0, 10);
    CObjID const id("test/model");
    struct Row {
        char const* name;
        double to;
        bool always;
        bool snap;
        std::vector<SentValue> sent;
    } const rows[] = {
        {"a change: new, previous, previous", 6, false, false, {Numbers(2, 6, 5, 5, id)}},
        {"the same value: nothing", 6, false, false, {}},
        {"the same value, always: equal numbers", 6, true, false, {Numbers(2, 6, 6, 6, id)}},
        {"clamped to the value it had: nothing", 10, false, false, {Numbers(2, 10, 6, 6, id)}},
        {"clamped again to the same: nothing", 25, false, false, {}},
        {"snapped by the control to the same: nothing", 10.2, false, true, {}},
        {"snapped to another: the snapped value", 3.4, false, true, {Numbers(2, 3, 10, 10, id)}},
    };
    // One model serves all rows, so their order matters: starting from 5, the value after each row
    // is 6, 6, 6, 10, 10, 10 and 3.
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        root.values.clear();
        model->snap = row.snap;
        // The comparison uses the value as stored, not as asked for: 10.2 rounds to the 10 already
        // there and sends nothing, while 3.4 is sent as 3.
        model->ChangeValue(row.to, row.always);
        EXPECT_EQ(root.values, row.sent);
    }
}

TEST_F(CSliderControlTest, AModelOutsideAPaneChangesSilently)
{
    LooseModel model(1, 0, 10);
    // Even when told to always report, the model has no pane to send from, so it must store 4 and
    // carry on.
    model.ChangeValue(4, true);
    EXPECT_EQ(double(model.GetValue()), 4);
}

TEST_F(CSliderControlTest, ScrollBarChangesReachSetParametersButTheStepsAreOnlyStored)
{
    // The value 40 is above the maximum of 20. The base constructor has to clamp it itself,
    // because a virtual call made there would not reach the override in ScrollbarModel.
    ScrollbarModel bar(40, 0, 20, 5, 1, 4);
    EXPECT_EQ(double(bar.GetValue()), 20) << "the constructor clamps";
    EXPECT_TRUE(bar.calls.empty());

    bar.SetButtonInc(2);
    bar.SetPageInc(8);
    EXPECT_TRUE(bar.calls.empty());
    EXPECT_EQ(double(bar.GetButtonInc()), 2);
    EXPECT_EQ(double(bar.GetPageInc()), 8);

    bar.SetPage(6);
    bar.SetValue(3);
    bar.SetLimits(1, 30);
    ASSERT_EQ(bar.calls.size(), 3u);
    // The first row carries 20, the clamped value rather than the 40 given, and the page of 6
    // stays in the two calls after it.
    Parameters const expected[] = {{20, 0, 20, 6}, {3, 0, 20, 6}, {3, 1, 30, 6}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bar.calls[i].value, expected[i].value);
        EXPECT_EQ(bar.calls[i].minimum, expected[i].minimum);
        EXPECT_EQ(bar.calls[i].maximum, expected[i].maximum);
        EXPECT_EQ(bar.calls[i].page, expected[i].page);
    }
}

} // namespace
} // namespace Dravon
