// Tool sets, tool buttons and tool grids: what a selection changes, how
// buttons follow their groups, and the sizes the grid measures.

#include "controls/CToolSet.h"

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "controls/ButtonFixtures.h"
#include "controls/CToolButton.h"
#include "controls/CToolGrid.h"
#include "controls/ToolFixtures.h"
#include "core/CProcess.h"
#include "layout/CExpressView.h"
#include "support/WindowEvents.h"
#include "windows/CMouseState.h"

namespace Dravon {
namespace {

using test::RecordingSet;
using test::TestGroup;
using test::TestTool;

CObjID const kSetID("test/tools/set");
CObjID const kShapes("test/tools/shapes");
CObjID const kLines("test/tools/lines");
CObjID const kBox("test/tools/box");
CObjID const kCircle("test/tools/circle");
CObjID const kPen("test/tools/pen");

class CToolSetTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        root = std::make_unique<test::CommandRoot>(200, 100);
        set.emplace(kSetID);
        box = shapes.Add(kBox);
        circle = shapes.Add(kCircle);
        pen = lines.Add(kPen);
        set->AddGroup(shapes);
        set->AddGroup(lines);
    }
    void TearDown() override
    {
        root.reset();
        set.reset();
        test::UITest::TearDown();
    }

    CToolButton* Button(CObjID id, int x)
    {
        return new CToolButton(*root, CRectL(x, 0, x + 26, 22), 0, 0, id, kSetID);
    }

    std::unique_ptr<test::CommandRoot> root;
    TestGroup shapes {kShapes};
    TestGroup lines {kLines};
    std::optional<RecordingSet> set;
    CTool* box = nullptr;
    CTool* circle = nullptr;
    CTool* pen = nullptr;
};

// Finding by id, and selecting: the tool's group becomes selected and
// every button recomputes its value, once per real change.
TEST_F(CToolSetTest, SelectingATellsTheButtonsOnlyOfChanges)
{
    EXPECT_EQ(CToolSet::FindSet(kSetID), &*set);
    CToolGroup* group = nullptr;
    CTool* tool = nullptr;
    EXPECT_EQ(set->Find(kCircle, group, tool), circle);
    EXPECT_EQ(group, &shapes);
    EXPECT_EQ(set->Find(kLines, group, tool), nullptr);
    EXPECT_EQ(group, &lines);
    EXPECT_EQ(tool, nullptr);
    EXPECT_EQ(set->SelectedGroup(), &shapes) << "the first group until one is selected";
    EXPECT_EQ(set->SelectedTool(), box);

    CToolButton* const boxButton = Button(kBox, 0);
    CToolButton* const circleButton = Button(kCircle, 30);
    CToolButton* const linesButton = Button(kLines, 60);
    EXPECT_TRUE(boxButton->IsToolButton());
    EXPECT_TRUE(linesButton->IsGroupButton());
    EXPECT_TRUE(boxButton->IsOn());
    EXPECT_FALSE(circleButton->IsOn());

    set->SelectTool(box);
    EXPECT_EQ(set->updates, 0) << "the selected tool again changes nothing";
    EXPECT_TRUE(set->changes.empty());

    set->SelectToolID(kPen);
    ASSERT_EQ(set->changes.size(), 1u);
    EXPECT_EQ(set->changes[0].newGroup, &lines);
    EXPECT_EQ(set->changes[0].newTool, pen);
    EXPECT_EQ(set->changes[0].oldGroup, &shapes);
    EXPECT_EQ(set->changes[0].oldTool, box);
    EXPECT_FALSE(boxButton->IsOn());
    EXPECT_TRUE(linesButton->IsOn()) << "a group button is on with its group";
    EXPECT_EQ(linesButton->GetTool(), pen);

    set->SelectTool(nullptr);
    TestTool orphan(nullptr, CObjID("test/tools/orphan"), CIconSet());
    set->SelectTool(&orphan);
    EXPECT_EQ(set->changes.size(), 1u) << "no tool, or one without a group, selects nothing";
}

// Removing the selected group falls back to the first; the buttons that
// showed it forget it instead of keeping a pointer into it.
TEST_F(CToolSetTest, RemovingAGroupLeavesNoButtonPointingIntoIt)
{
    CToolButton* const penButton = Button(kPen, 0);
    CToolButton* const linesButton = Button(kLines, 30);
    CToolButton* const boxButton = Button(kBox, 60);
    set->SelectTool(pen);
    ASSERT_TRUE(linesButton->IsOn());

    set->RemoveGroup(lines);
    EXPECT_EQ(set->SelectedGroup(), &shapes);
    EXPECT_EQ(set->SelectedTool(), box);
    for (CToolButton* const button : {penButton, linesButton}) {
        EXPECT_EQ(button->GetGroup(), nullptr);
        EXPECT_EQ(button->GetTool(), nullptr);
        EXPECT_EQ(button->GetIcon(), nullptr);
        EXPECT_FALSE(button->IsOn());
    }
    EXPECT_TRUE(boxButton->IsOn());
    EXPECT_EQ(boxButton->GetGroup(), &shapes);
}

// A set that goes before its buttons tells them and its groups; the
// buttons' teardown then leaves it alone, and a button of no set selects
// nothing.
TEST_F(CToolSetTest, ASetDyingBeforeItsButtons)
{
    CToolButton* const button = Button(kCircle, 0);
    set.reset();
    EXPECT_TRUE(shapes.setGone);
    EXPECT_EQ(button->GetSet(), nullptr);
    EXPECT_EQ(CToolSet::FindSet(kSetID), nullptr);
    button->ButtonClicked(CKeyboardMod(), CSystemTime());
    delete button;

    auto* const stray = new CToolButton(*root, CRectL(0, 0, 26, 22), 0, 0, kBox, CObjID("test/tools/none"));
    EXPECT_EQ(stray->GetSet(), nullptr);
    EXPECT_EQ(stray->GetIcon(), nullptr);
}

// The divider frames' sides, and a 3 x 2 grid with the left divider
// measuring 93 x 53 at a font scale of 1.
TEST_F(CToolSetTest, TheToolGridMeasuresCellsPlusOneAndItsFrame)
{
    EXPECT_EQ(CToolGrid::FrameSize(kToolFrame_LDiv), CRectL(4, 1, 0, 1));
    EXPECT_EQ(CToolGrid::FrameSize(kToolFrame_BDiv), CRectL(1, 0, 1, 3));
    EXPECT_EQ(CToolGrid::FrameSize(9), CRectL(0, 0, 0, 0));
    struct Case {
        char const* layout;
        CPointL size;
    } const cases[] = {
        {"CToolGrid(cell_count_x: 3, cell_count_y: 2, tool_frame: kToolFrame_LDiv, view_options: "
         "kView_NoScaleUIForFont);",
         CPointL(93, 53)},
        {"CToolGrid(view_options: kView_NoScaleUIForFont);", CPointL(29, 25)},
        {"CToolGrid(cell_count: 2, tool_frame: kToolFrame_BDiv, view_options: kView_NoScaleUIForFont);",
         CPointL(61, 54)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        CPane* const pane = MakeLyxaPane(c.layout, *root, nullptr);
        ASSERT_NE(dynamic_cast<CToolGrid*>(pane), nullptr);
        CRectL frame;
        pane->GetEnclosureView(frame);
        EXPECT_EQ(CPointL(frame.Width(), frame.Height()), c.size);
        delete pane;
    }
}

// A press on a tool button selects its tool at once, through the window's
// routing; the group hears of it first.
TEST_F(CToolSetTest, APressSelectsOnMouseDown)
{
    CProcess process(true);
    root->GetOSWindow()->makeKeyAndOrderFront();
    test::WindowEvents events(*root);
    CToolButton* const circleButton = Button(kCircle, 0);
    test::PostEvent(test::MouseEventAt(*circleButton, plat::ui::EventType::LeftMouseDown, CPointD(5, 5)));
    test::WindowEvents::Run(0.001);
    EXPECT_EQ(set->SelectedTool(), circle);
    EXPECT_EQ(shapes.clicks, 1);
    EXPECT_TRUE(circleButton->IsOn());
    EXPECT_TRUE(root->commands.empty()) << "nothing goes up the messenger chain";
    test::PostEvent(test::MouseEventAt(*circleButton, plat::ui::EventType::LeftMouseUp, CPointD(5, 5)));
    test::WindowEvents::Run(0.001);
}

} // namespace
} // namespace Dravon
