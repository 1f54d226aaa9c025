// The combo box's list through the window's routing: opened under the box
// by a quick click and kept open, committed by a click, a release or
// Return with one posted station message that arrives once the list has
// closed, restored by Escape (also while dragging), stepped by the arrow
// keys, Home and End over dividers, and sized by the maximum rows and the
// desktop.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CComboBox.h"
#include "controls/CComboPopdown.h"
#include "controls/CComboSheet.h"
#include "controls/ComboFixtures.h"
#include "controls/EditFixtures.h"
#include "controls/PopupFixtures.h"
#include "core/CMessage.h"
#include "plat/testing/Screens.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "support/WindowEvents.h"
#include "views/CPane.h"
#include "views/CScroller.h"
#include "windows/CDesktop.h"
#include "windows/CNonPollingTracker.h"
#include "windows/CPopup.h"
#include "windows/CWindow.h"
#include "windows/WindowFixtures.h"

namespace Dravon {
namespace {

using plat::testing::User;
using test::HeardCombo;
using test::Plain;
using test::Station;
using Items = std::vector<std::string>;

CObjID const kBoxID("Test/Combo");

// A pane that writes down the value messages reaching it, and whether the
// list was open as each came.
class Listener : public CPane {
public:
    Listener(CView& parent, CRectL const& frame) : CPane(parent, frame, CView::kView_Target, 0, CObjID()) {}

    bool HandleValue(CValueMessage const& message) override
    {
        if (auto const* station = dynamic_cast<CValMsg<unsigned int> const*>(&message)) {
            stations.push_back(Station(message.ID(), message.Value(), station->NewValue(), station->PreviousValue(),
                                       station->StartValue()));
            listOpen.push_back(CPopup::PopupsAreOpen());
        }
        return true;
    }
    // The committed ones (kind 2).
    std::vector<HeardCombo> Commits() const
    {
        std::vector<HeardCombo> commits;
        for (HeardCombo const& heard : stations)
            if (heard.kind == 2)
                commits.push_back(heard);
        return commits;
    }

    std::vector<HeardCombo> stations;
    std::vector<bool> listOpen;
};

// A document window with a listening pane and a box at (20, 20), 150 x 22
// (rows of 16); the popups close before it goes.
class ComboPopdownTest : public test::PopupWindowTest {
protected:
    void SetUp() override
    {
        PopupWindowTest::SetUp();
        listener = new Listener(window, CRectL(0, 0, 300, 200));
    }

    CComboBox* Box(Items const& items, int maxItems = 0, unsigned int options = 0)
    {
        box = new CComboBox(*listener, CRectL(20, 20, 170, 42), 0, 0, kBoxID, options, test::FieldFont(), maxItems,
                            0);
        test::Fill(*box, items);
        return box;
    }
    plat::ui::Point OnBox(double x, double y) const { return test::ScreenPointOf(*box, CPointD(20 + x, 20 + y)); }
    // The middle of a row of the open list.
    plat::ui::Point OnRow(unsigned int position) const
    {
        CComboSheet* const sheet = Sheet();
        CRectL shown;
        sheet->GetView(shown);
        return test::ScreenPointOf(*sheet, CPointD(shown.left + 30, shown.top + 16.0 * (position - 1) + 8));
    }
    CComboSheet* Sheet() const { return box->GetPopdown() ? box->GetPopdown()->GetSheet() : nullptr; }
    bool Open() const
    {
        bool const open = box->GetPopdown() && box->GetPopdown()->IsOpen();
        EXPECT_EQ(box->IsListDropped(), open) << "the button shows whether the list is open";
        return open;
    }

    Listener* listener = nullptr;
    CComboBox* box = nullptr;
};

// A quick click opens the list under the box and leaves it open, the box's
// station selected; a click on an item commits it and closes the list, the
// station's message arriving after.
TEST_F(ComboPopdownTest, AQuickClickOpensTheListAClickOnAnItemCommits)
{
    Box({"red", "green", "-", "blue"});
    box->SetStation(2, false);
    User::click(OnBox(40, 10));
    test::WindowEvents::Run(0.1);
    ASSERT_TRUE(Open());
    CComboPopdown* const popdown = box->GetPopdown();
    EXPECT_EQ(popdown->ID(), kID_ComboBoxPopdown);
    CRectL bounds;
    popdown->GetDesktopBounds(bounds);
    CPointL corner(20, 43);
    listener->LocalToGlobal(corner);
    EXPECT_EQ(CPointL(bounds.left, bounds.top), corner) << "the list's top left one under the box's bottom left";
    EXPECT_EQ(bounds.Width(), 150);
    EXPECT_EQ(bounds.Height(), 4 * 16);
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(Sheet()->ID(), kID_ComboPopdownSheet);
    EXPECT_EQ(popdown->GetScroller()->ID(), kID_ComboPopdownScroller);
    EXPECT_EQ(Sheet()->GetCellCount(), 4);
    EXPECT_EQ(box->GetStation(), 2u);
    EXPECT_TRUE(listener->stations.empty());

    User::click(OnRow(4));
    test::WindowEvents::Run(0.1);
    EXPECT_FALSE(Open());
    EXPECT_EQ(box->GetStation(), 4u);
    EXPECT_EQ(listener->Commits(), (std::vector<HeardCombo> {Station(kBoxID, 2, 4, 2, 2)}));
    ASSERT_FALSE(listener->listOpen.empty());
    EXPECT_FALSE(listener->listOpen.back()) << "the commit arrives after the list closed";
    EXPECT_EQ(box->GetPopdown(), popdown) << "made once, kept";

    // A second click on the box closes the list it opened.
    User::click(OnBox(40, 10));
    test::WindowEvents::Run(0.1);
    ASSERT_TRUE(Open());
    User::click(OnBox(40, 10));
    test::WindowEvents::Run(0.1);
    EXPECT_FALSE(Open());
}

// Two downs and Return: the station steps live with tracking messages and
// one kind-2 message is posted, (new, old, at open), after the list closed.
TEST_F(ComboPopdownTest, TwoDownsAndReturnPostOneCommit)
{
    Box({"one", "two", "-", "three", "four"});
    box->SetStation(1, false);
    User::click(OnBox(40, 10));
    User::pressKey(plat::ui::kKeyDownArrow);
    User::pressKey(plat::ui::kKeyDownArrow);
    User::pressKey(plat::ui::kKeyReturn);
    test::WindowEvents::Run(0.5);
    EXPECT_FALSE(Open());
    EXPECT_EQ(box->GetStation(), 4u);
    EXPECT_EQ(listener->stations, (std::vector<HeardCombo> {Station(kBoxID, 7, 2, 1, 1), Station(kBoxID, 7, 4, 2, 1),
                                                           Station(kBoxID, 2, 4, 1, 1)}));
    EXPECT_FALSE(listener->listOpen.back());
}

// Escape while dragging in the list brings back the station the list
// opened with, by a tracking message, and closes the list; the station
// followed the mouse before.
TEST_F(ComboPopdownTest, EscapeWhileDraggingRestoresTheStation)
{
    Box({"one", "two", "three"});
    box->SetStation(1, false);
    User::press(OnBox(40, 10));
    User::wait(0.8);
    User::moveTo(OnBox(40, 22 + 1 + 16 + 8));
    User::wait(0.1);
    unsigned int whileHeld = 0;
    test::After const look(0.85, [&] { whileHeld = box->GetStation(); });
    User::pressKey(plat::ui::kKeyEscape);
    User::wait(0.1);
    User::release();
    test::WindowEvents::Run(1.0);
    EXPECT_EQ(whileHeld, 2u) << "the station followed the mouse";
    EXPECT_FALSE(Open());
    EXPECT_EQ(box->GetStation(), 1u);
    ASSERT_FALSE(listener->stations.empty());
    EXPECT_EQ(listener->stations.back(), Station(kBoxID, 7, 1, 2, 1));
    EXPECT_TRUE(listener->Commits().empty());
}

// A press held past the double-click interval, dragged to an item and
// released there commits it and closes the list; off the items the
// station comes back to the one the tracking began with.
TEST_F(ComboPopdownTest, ALongPressReleasedOnAnItemCommits)
{
    Box({"one", "!two", "three"});
    User::press(OnBox(40, 10));
    User::wait(0.8);
    User::moveTo(OnBox(40, 22 + 1 + 16 + 8));
    User::moveTo(OnBox(40, 22 + 1 + 32 + 8));
    User::moveTo(OnBox(400, 22 + 1 + 32 + 8));
    User::moveTo(OnBox(40, 22 + 1 + 32 + 8));
    User::release();
    test::WindowEvents::Run(1.5);
    EXPECT_FALSE(Open());
    EXPECT_EQ(box->GetStation(), 3u);
    EXPECT_EQ(listener->stations,
              (std::vector<HeardCombo> {Station(kBoxID, 7, 3, 0, 0), Station(kBoxID, 7, 0, 3, 0),
                                        Station(kBoxID, 7, 3, 0, 0), Station(kBoxID, 2, 3, 0, 0)}))
        << "the disabled item is passed over; off the list the station goes back";
}

// Home and End go to the first and last selectable items over dividers;
// up on the first selectable item keeps it.
TEST_F(ComboPopdownTest, HomeAndEndSkipDividers)
{
    Box({"-", "-", "a", "b", "-", "c", "-"});
    box->SetStation(4, false);
    User::click(OnBox(40, 10));
    User::pressKey(plat::ui::kKeyEnd);
    User::pressKey(plat::ui::kKeyHome);
    User::pressKey(plat::ui::kKeyUpArrow);
    User::wait(0.2);
    unsigned int stationOpen = 0;
    bool stillOpen = false;
    test::After const look(0.5, [&] {
        stationOpen = box->GetStation();
        stillOpen = Open();
    });
    test::WindowEvents::Run(0.8);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(stationOpen, 3u);
    EXPECT_EQ(listener->stations, (std::vector<HeardCombo> {Station(kBoxID, 7, 6, 4, 4), Station(kBoxID, 7, 3, 6, 4)}));
}

// A box without items opens no list; a disabled one neither.
TEST_F(ComboPopdownTest, NoItemsNoList)
{
    Box({});
    User::click(OnBox(40, 10));
    test::WindowEvents::Run(0.1);
    EXPECT_EQ(box->GetPopdown(), nullptr);
    box->AppendTextItem(CString("a"), false, false);
    box->Disable();
    User::click(OnBox(40, 10));
    test::WindowEvents::Run(0.1);
    EXPECT_EQ(box->GetPopdown(), nullptr);
    EXPECT_FALSE(CPopup::PopupsAreOpen());
}

// On an editable box only the button opens the list.
TEST_F(ComboPopdownTest, AnEditableBoxOpensByItsButton)
{
    Box({"a", "b"}, 0, kCombo_Editable);
    User::click(OnBox(40, 10));
    test::WindowEvents::Run(0.1);
    EXPECT_EQ(box->GetPopdown(), nullptr);
    User::click(OnBox(140, 10));
    test::WindowEvents::Run(0.1);
    EXPECT_TRUE(Open());
}

// More items than the maximum show that many rows and scroll to follow
// the station; a list taller than the desktop less 50 is cut to it, and
// however small the desktop a row shows.
TEST_F(ComboPopdownTest, TheMaximumAndTheDesktopLimitTheRows)
{
    Items many;
    for (int i = 1; i <= 8; ++i)
        many.push_back("item " + std::to_string(i));
    Box(many, 3);
    box->SetStation(1, false);
    User::click(OnBox(40, 10));
    for (int i = 0; i < 6; ++i)
        User::pressKey(plat::ui::kKeyDownArrow);
    CRectL shown;
    test::After const look(0.5, [&] { Sheet()->GetView(shown); });
    test::WindowEvents::Run(0.8);
    ASSERT_TRUE(Open());
    EXPECT_EQ(box->GetPopdown()->PopupSize(), CPointL(150, 3 * 16));
    EXPECT_EQ(box->GetStation(), 7u);
    EXPECT_EQ(shown.top, 4 * 16) << "scrolled so that the seventh row is the last shown";
    CPopup::CloseAllPopups(false);

    // The desktop below the menu bar, 878 high, less 50.
    Items lots(80, "x");
    CComboBox* const tall = Box(lots, 100);
    CComboPopdown probe(*tall);
    EXPECT_EQ(probe.PopupSize().y, 828);
    {
        plat::testing::ScreenConfiguration const tiny({{{{0, 0}, 300, 40}, {{0, 0}, 300, 40}, 1.0, 1}});
        CDesktop::Get(true)->UpdateMonitors();
        EXPECT_EQ(probe.PopupSize().y, 16) << "one row at the least";
    }
    CDesktop::Get(true)->UpdateMonitors();
}

} // namespace
} // namespace Dravon
