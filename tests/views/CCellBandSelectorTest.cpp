// The band selector: the scripted user drags over a cell sheet in a window;
// the band selects what it touches, adds to the selection held at a
// shift-press, deselects what it leaves, and reports 6, 7 ..., 8 and 2 only
// when the selection ends up different.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "plat/testing/User.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "views/CCellBandSelector.h"
#include "views/CellSheetFixtures.h"
#include <algorithm>

namespace Dravon {
namespace {

using plat::testing::User;
using test::Uniform;
using test::WindowEvents;
using Cells = std::vector<int>;
using Codes = std::vector<int>;

// A sheet whose clicks start a band instead of selecting.
class BandSheet : public test::ItemSheet {
public:
    using ItemSheet::ItemSheet;

    void Click(CMouseClick const& click) override
    {
        CMouseClick const copy(click);
        CCoalescedTracker::Start([&] {
            auto tracker = std::make_shared<CCellBandSelector>(*this, 0u);
            tracker->SetOriginalClick(copy);
            return tracker;
        });
    }
};

// A window root that keeps the change codes.
class BandRoot : public test::WindowRoot {
public:
    BandRoot() : WindowRoot(200, 100) {}
    bool HandleValue(CValueMessage const& message) override
    {
        codes.push_back(message.Value());
        return true;
    }
    Codes codes;
};

// The root's window stands at (100, 100) of a main screen 900 high whose
// platform y runs up.
plat::ui::Point OnScreen(double x, double y) { return {100 + x, 900 - (100 + y)}; }

// Twelve cells of 20 × 20 in rows of six (view 120 × 40).
class CellBandSelectorTest : public test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        root.GetOSWindow()->makeKeyAndOrderFront();
        root.Activate();
        sheet = new BandSheet(root, CRectL(0, 0, 120, 40), kCellSheet_MultiSelect, CPointL(20, 20),
                              Uniform(12, {20, 20}));
        root.InitializeHierarchy();
        root.Display();
    }
    void TearDown() override
    {
        User::clear();
        UITest::TearDown();
    }

    // Presses at the first point of the sheet, moves through the others in
    // turn and lets go; answers the selections seen after each event, each
    // change once.
    std::vector<Cells> Drag(std::vector<plat::ui::Point> const& path)
    {
        std::vector<Cells> during;
        WindowEvents events(root);
        events.AfterEach([&](plat::ui::Event const&) {
            if (during.empty() || during.back() != sheet->SelectedCells())
                during.push_back(sheet->SelectedCells());
        });
        User::press(path.front());
        for (std::size_t i = 1; i < path.size(); ++i)
            User::moveTo(path[i]);
        User::release();
        WindowEvents::Run(1.0);
        return during;
    }

    CProcess process {true};
    BandRoot root;
    BandSheet* sheet = nullptr;
};

TEST_F(CellBandSelectorTest, AStillPressSelectsTheCellUnderIt)
{
    {
        WindowEvents events(root);
        User::click(OnScreen(30, 25));
        WindowEvents::Run(0.5);
    }
    EXPECT_EQ(sheet->SelectedCells(), Cells {7});
    EXPECT_EQ(root.codes, (Codes {6, 7, 8, 2}));
    EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr);
}

TEST_F(CellBandSelectorTest, TheBandSelectsWhatItTouchesAndDeselectsWhatItLeaves)
{
    std::vector<Cells> const during = Drag({OnScreen(5, 5), OnScreen(45, 25), OnScreen(25, 5)});
    EXPECT_EQ(during, (std::vector<Cells> {{}, {0}, {0, 1, 2, 6, 7, 8}, {0, 1}}));
    EXPECT_EQ(sheet->SelectedCells(), (Cells {0, 1}));
    EXPECT_EQ(root.codes.front(), 6);
    EXPECT_EQ(root.codes.back(), 2);
}

TEST_F(CellBandSelectorTest, ShiftAtThePressKeepsTheSelectionBefore)
{
    sheet->Select({4, 11});
    std::vector<Cells> during;
    WindowEvents events(root);
    events.AfterEach([&](plat::ui::Event const&) { during.push_back(sheet->SelectedCells()); });
    User::drag(OnScreen(5, 5), OnScreen(45, 5), plat::ui::kModifierShift, 3);
    WindowEvents::Run(1.0);
    for (Cells const& cells : during) {
        SCOPED_TRACE(cells.size());
        EXPECT_TRUE(std::count(cells.begin(), cells.end(), 4) == 1 && std::count(cells.begin(), cells.end(), 11) == 1);
    }
    EXPECT_EQ(sheet->SelectedCells(), (Cells {0, 1, 2, 4, 11}));
}

// A band that ends where the selection began changes nothing in the end.
TEST_F(CellBandSelectorTest, ABandEndingOnTheStartingSelectionSendsNo2)
{
    sheet->Select({0});
    std::vector<Cells> const during = Drag({OnScreen(5, 5), OnScreen(45, 5), OnScreen(5, 5)});
    EXPECT_EQ(during, (std::vector<Cells> {{0}, {0, 1, 2}, {0}}));
    EXPECT_EQ(sheet->SelectedCells(), Cells {0});
    ASSERT_GE(root.codes.size(), 3u);
    EXPECT_EQ(root.codes.front(), 6);
    EXPECT_EQ(root.codes.back(), 8);
    for (std::size_t i = 1; i + 1 < root.codes.size(); ++i)
        EXPECT_EQ(root.codes[i], 7);
}

// What used to read past the cells: the band's selections keep the length
// they had when it began while the sheet rebuilds fewer or more cells.
TEST_F(CellBandSelectorTest, CellsRebuiltUnderTheBandAreSafe)
{
    WindowEvents events(root);
    int moves = 0;
    events.AfterEach([&](plat::ui::Event const& event) {
        if (event.type != plat::ui::EventType::LeftMouseDragged)
            return;
        sheet->sizes = Uniform(++moves % 2 == 1 ? 3 : 30, {20, 20});
        sheet->RebuildCells(false);
    });
    User::drag(OnScreen(5, 5), OnScreen(115, 35), 0, 6);
    WindowEvents::Run(1.0);
    EXPECT_EQ(moves, 6);
    EXPECT_LE(sheet->SelectedCells().size(), 12u);
}

} // namespace
} // namespace Dravon
